/*
 * Finishing steps that each take the job and edit its lists in place: one picture row per product,
 * bought bars appended as cut rows, cut rows and leftovers pruned, and per-product totals rebuilt.
 * They keep no state of their own between calls; everything goes through the Trabalho passed in.
 * TotaisPorProduto reads produtosVendas and acessoriosVendas as they stand when it runs, so its
 * totals see whatever rows the other steps have added or removed before it.
 */
#include "calc/finalizacao.h"

#include "platform/files/figuras.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

QByteArray lerImagem(const QString& nome)
{
    // The shared picture lookup: the picture folders, names in any case.
    const QString arquivo = files::acharFigura(nome);
    // The emptiness check comes before open, so an empty lookup result is never opened; an empty
    // return means no readable file was found.
    QFile f(arquivo);
    if (!arquivo.isEmpty() && f.open(QIODevice::ReadOnly))
        return f.readAll();
    return {};
}

} // namespace

void GravarFiguraDoItem(Trabalho& t, const Item& item)
{
    // Products are matched by chaveCodigo key, so two spellings with the same key share one figura
    // row.
    const QString chave = chaveCodigo(item.produto);
    for (const Figura& f : std::as_const(t.figuras))
        if (chaveCodigo(f.produto) == chave)
            return;
    QByteArray bytes = lerImagem(item.produto);
    // Even when the fallback is missing too, a row with empty bytes is appended, so the product is
    // not searched again.
    if (bytes.isEmpty())
        bytes = lerImagem(u"naodisponivel"_s);
    t.figuras.append(Figura{item.produto, bytes});
}

void AcrescentarBarrasAComprar(Trabalho& t)
{
    for (const BarraAdicional& b : std::as_const(t.barrasAdicionais)) {
        if (!b.comprar)
            continue;
        ProdutoVenda pv;
        pv.sequencia = t.cabecalho.numeroVenda;
        pv.barraAComprar = true;
        pv.perfil = b.perfil;
        pv.tmBarras = b.medida;
        pv.barras = b.qtde;
        // Without a catalogue profile the row keeps only perfil, length and count, and the weight
        // and price fields stay at their defaults.
        if (const Perfil* p = t.catalogo.perfil(b.perfil)) {
            pv.noCatalogo = true;
            // Both weights are grama × medida × qtde in a different order, e.g. 1.2 × 6 × 3 = 21.6
            // for each.
            pv.totalQuiloBarras = p->grama * b.medida * b.qtde;
            pv.codigoPerfil = p->codigo;
            pv.especie = p->especie;
            pv.medida = b.medida;
            pv.qtde = b.qtde;
            pv.totalQuilo = p->grama * b.qtde * b.medida;
            // Prices are set only when the aluminium table has one for the kind; totalQuiloBarras
            // was set just above, so dereferencing it here is valid.
            if (const auto preco = t.catalogo.aluminio.porEspecie(p->especie)) {
                pv.preco = *preco * *pv.totalQuiloBarras;
                pv.precoPerfil = *preco * pv.totalQuilo;
            }
        }
        t.produtosVendas.append(std::move(pv));
    }
}

void RemoverPerfisVazios(Trabalho& t)
{
    // An unset bar count counts as zero, so a row with qtde 0 and no barras is removed.
    t.produtosVendas.removeIf(
        [](const ProdutoVenda& p) { return p.qtde == 0 && p.barras.value_or(0) == 0; });
}

void RemoverSobrasMarcadas(Trabalho& t)
{
    t.sobras.removeIf([](const Sobra& s) { return s.usado; });
}

void TotaisPorProduto(Trabalho& t)
{
    struct Somas {
        // h, v, f hold profile prices by grau; ha, va hold accessory prices by tipo.
        double h = 0, v = 0, f = 0, ha = 0, va = 0;
    };
    QHash<QString, Somas> somas;
    // Rows come in runs of one product: its sums are looked up when the
    // product changes (a pointer into the hash holds until the next insert).
    const QString* produto = nullptr;
    Somas* doProduto = nullptr;
    const auto somasDe = [&](const QString& p) -> Somas& {
        // Compares the raw product text, not the key, so a change of spelling only repeats the
        // lookup of the same entry.
        if (!produto || p != *produto) {
            produto = &p;
            doProduto = &somas[chaveCodigo(p)];
        }
        return *doProduto;
    };
    for (const ProdutoVenda& p : std::as_const(t.produtosVendas)) {
        if (p.produto.isEmpty())
            continue;
        Somas& s = somasDe(p.produto);
        if (p.grau == u"Horizontal")
            s.h += p.precoPerfil;
        else if (p.grau == u"Vertical")
            s.v += p.precoPerfil;
        else if (p.grau == u"Fixo")
            s.f += p.precoPerfil;
    }
    for (const AcessorioVenda& a : std::as_const(t.acessoriosVendas)) {
        // Accessories to buy are left out of the totals.
        if (a.acessorioAComprar)
            continue;
        Somas& s = somasDe(a.produto);
        if (a.tipo == u"Horizontal")
            s.ha += a.totalPrecoEmbalagem;
        else if (a.tipo == u"Vertical")
            s.va += a.totalPrecoEmbalagem;
        else
            s.f += a.totalPrecoEmbalagem;
    }
    t.totaisProduto.clear();
    // Only the first produtosDoCatalogo products get a row, in catalogue order; value() gives zero
    // sums for those absent from the job. Example: h 10 and ha 2 give a b of 12.
    for (qsizetype i = 0; i < t.catalogo.produtosDoCatalogo; ++i) {
        const QString& produto = t.catalogo.produtos[i].produto;
        const Somas s = somas.value(chaveCodigo(produto));
        t.totaisProduto.append(TotaisProduto{produto, s.f, s.h + s.ha, s.v + s.va});
    }
}

} // namespace calc
