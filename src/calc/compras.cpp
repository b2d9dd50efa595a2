/*
 * Builds a job's two purchase lists and converts their rows to and from the flat value lists kept
 * in t.pedidoAcessorios and t.pedidoProdutos. Accessory rows are sorted by case-folded code, and
 * one purchase row is written at the end of each run of equal codes. Cut rows are grouped by
 * profile and bar length through a hash index, and the groups are then sorted.
 */
#include "calc/compras.h"

#include "calc/barras.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

// An index past the end reads as 0 (txt: empty), so short rows still parse.
double num(const QVariantList& l, int i)
{
    return i < l.size() ? l[i].toDouble() : 0.0;
}
QString txt(const QVariantList& l, int i)
{
    return i < l.size() ? l[i].toString() : QString();
}

} // namespace

QVariantList PedidoAcessorio::linha() const
{
    return {codigo,  descricao,      qtde,
            unidade, descricaoUn,    qtdeEmbalagemVend,
            pacotes, precoEmbalagem, total.paraDouble(),
            produto};
}

PedidoAcessorio PedidoAcessorio::deLinha(const QVariantList& l)
{
    PedidoAcessorio p;
    p.codigo = txt(l, 0);
    p.descricao = txt(l, 1);
    p.qtde = num(l, 2);
    p.unidade = txt(l, 3);
    p.descricaoUn = txt(l, 4);
    p.qtdeEmbalagemVend = num(l, 5);
    p.pacotes = num(l, 6);
    p.precoEmbalagem = num(l, 7);
    p.total = Dinheiro::deDouble(num(l, 8));
    p.produto = txt(l, 9);
    return p;
}

QVariantList PedidoBarra::linha() const
{
    // The sixth and seventh values are written as 0.0; deLinha does not read them back.
    return {venda, perfil, barras, tmBarras, peso, 0.0, 0.0, cliente, obra, especie, cor};
}

PedidoBarra PedidoBarra::deLinha(const QVariantList& l)
{
    PedidoBarra p;
    // QList::value past the end gives an invalid QVariant, which reads as 0.
    p.venda = l.value(0).toLongLong();
    p.perfil = txt(l, 1);
    p.barras = num(l, 2);
    p.tmBarras = num(l, 3);
    p.peso = num(l, 4);
    p.cliente = txt(l, 7);
    p.obra = txt(l, 8);
    p.especie = l.value(9);
    p.cor = txt(l, 10);
    return p;
}

double pacotesNecessarios(double unidades, double porEmbalagem)
{
    // Written as !(x > 0) so that a NaN package size also gives 0 packages.
    if (!(porEmbalagem > 0))
        return 0;
    return std::ceil(aparar(unidades / porEmbalagem));
}

void GerarPedidoAcessorios(Trabalho& t)
{
    t.pedidoAcessorios.clear();
    const QList<AcessorioVenda>& av = t.acessoriosVendas;
    std::vector<int> ordem;
    ordem.reserve(static_cast<size_t>(av.size()));
    for (int i = 0; i < av.size(); ++i)
        if (av[i].qtdeAcessorio != 0)
            ordem.push_back(i);
    // Keys are indexed by row position so the comparator reads precomputed keys; rows with zero
    // quantity are not in ordem and keep empty keys.
    std::vector<QString> chaves(static_cast<size_t>(av.size()));
    for (int i : ordem)
        chaves[static_cast<size_t>(i)] = chaveCodigo(av[i].codigo);
    // A stable sort keeps each code's rows in list order, so the row whose fields are copied below
    // is that code's last row in the list.
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        return chaves[static_cast<size_t>(a)] < chaves[static_cast<size_t>(b)];
    });

    double soma = 0;
    for (size_t k = 0; k < ordem.size(); ++k) {
        const AcessorioVenda& a = av[ordem[k]];
        soma += a.qtdeAcessorio;
        // Example: keys a, a, b write one row at k = 1 with the sum of both a rows, and one at k =
        // 2.
        const bool ultimoDoCodigo =
            k + 1 == ordem.size() ||
            chaves[static_cast<size_t>(ordem[k + 1])] != chaves[static_cast<size_t>(ordem[k])];
        if (!ultimoDoCodigo)
            continue;
        PedidoAcessorio p;
        p.codigo = a.codigo;
        p.descricao = a.descricao;
        p.qtde = aparar(soma);
        p.unidade = a.unidade;
        p.descricaoUn = a.descricaoUn;
        p.qtdeEmbalagemVend = a.qtdeEmbalagemVend;
        // Packages come from the summed units before trimming; for example, 25 units in packages
        // of 10 give 3 packages.
        p.pacotes = pacotesNecessarios(soma, a.qtdeEmbalagemVend);
        p.precoEmbalagem = a.precoEmbalagem;
        p.total = Dinheiro::deDouble(p.pacotes * a.precoEmbalagem);
        p.produto = a.produto;
        t.pedidoAcessorios.append(p.linha());
        soma = 0;
    }
}

void CalculaAlgumaCoisa(Trabalho& t)
{
    t.pedidoProdutos.clear();
    struct Grupo {
        QString chave;  // profile, ignoring case
        QString perfil; // as first met
        double tm = 0;
        double barras = 0;
    };
    std::vector<Grupo> grupos;
    // Lengths are compared as exact doubles, so nearly equal lengths form separate groups.
    QHash<QString, QHash<double, size_t>> indice; // chave -> length -> group
    for (const ProdutoVenda& p : std::as_const(t.produtosVendas)) {
        // A missing bar count counts as zero, and zero rows buy nothing.
        if (p.barras.value_or(0) == 0)
            continue;
        const QString chave = chaveCodigo(p.perfil);
        // A missing length is grouped as length 0.
        const double tm = p.tmBarras.value_or(0);
        auto& porTm = indice[chave];
        const auto it = porTm.constFind(tm);
        if (it == porTm.cend()) {
            porTm.insert(tm, grupos.size());
            grupos.push_back(Grupo{chave, p.perfil, tm, *p.barras});
        } else {
            grupos[*it].barras += *p.barras;
        }
    }
    std::stable_sort(grupos.begin(), grupos.end(), [](const Grupo& a, const Grupo& b) {
        if (a.chave != b.chave)
            return a.chave < b.chave;
        return a.tm < b.tm;
    });

    const Cabecalho& c = t.cabecalho;
    for (const Grupo& g : grupos) {
        PedidoBarra b;
        b.venda = c.chaveVenda;
        b.perfil = g.perfil;
        b.barras = g.barras;
        b.tmBarras = g.tm;
        // A profile missing from the catalogue keeps a null kind and weight 0.
        if (const Perfil* p = t.catalogo.perfil(g.perfil)) {
            b.especie = p->especie;
            // Example: grama 1.2, length 6 and 10 bars give a weight of 72.
            b.peso = p->grama * g.tm * g.barras;
        }
        b.cliente = c.cliente;
        b.obra = c.obra;
        b.cor = c.cor;
        t.pedidoProdutos.append(b.linha());
    }
}

} // namespace calc
