// The cutting plan of a job: the written rule's and the optimised plan of each
// profile (figures, report rows, diagram) and the choice between them. The
// comparison with the other plan, searched on a second thread, lives in
// planocorte_comparacao.cpp; the storage of the diagram and of the comparison
// in planocorte_gravacao.cpp.
#include "calc/planocorte.h"

#include "calc/barras.h"
#include "calc/otimizacorte.h"
#include "calc/planocorte_interno.h"
#include "calc/trabalho.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"
#include "platform/ui/numeros.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace calc {

Q_LOGGING_CATEGORY(lcCorte, "korvald.calc.corte")

namespace plano {

const QString kBarraNova = u"Barra nova"_s;
const QString kSobra = u"Sobra"_s;
const QString kSucata = u"Sucata"_s;

// Budget of the optimised plan computed only for the comparison, under the
// written rule: it must not slow the default calculation noticeably.
constexpr double kTempoComparacao = 0.3;
// Width of the drawing of the longest stock length of a profile, characters.
constexpr int kLarguraDesenho = 100;

bool cortavel(const ProdutoVenda& p)
{
    return p.qtde > 0 && p.medida > 0;
}

// The leftover stock as CalcularBarras prepares it (without running it).
QList<Sobra> estoquePreparado(const Trabalho& t)
{
    QList<Sobra> s = t.sobras;
    s.removeIf([](const Sobra& x) { return !x.usado; });
    for (Sobra& x : s)
        x.usado = false;
    s.append(Sobra{0, QString::fromUtf16(kPerfilMarcador), kMedidaMarcador, 1, 0, true});
    for (const BarraAdicional& b : std::as_const(t.barrasAdicionais)) {
        if (b.comprar)
            continue;
        const Perfil* p = t.catalogo.perfil(b.perfil);
        s.append(Sobra{0, b.perfil, b.medida, b.qtde, p ? p->grama * b.qtde * b.medida : 0, false});
    }
    return s;
}

double comprimento(const QList<Sobra>& s)
{
    double r = 0;
    for (const Sobra& x : s)
        if (!x.usado && x.qtde > 0)
            r += x.qtde * x.medida;
    return r;
}

// One stock length drawn to scale: pieces as blocks (alternating shades),
// a bar between pieces for each saw cut, the remainder as "░" (leftover) or
// "·" (scrap).
QString desenhar(const QList<double>& pecas, double sobra, bool guardada, double escala)
{
    const auto largura = [&](double m) {
        return std::max(1, static_cast<int>(std::lround(m / escala * kLarguraDesenho)));
    };
    qsizetype tamanho = sobra > 0 ? largura(sobra) + 1 : 0;
    for (qsizetype i = 0; i < pecas.size(); ++i)
        tamanho += largura(pecas[i]) + (i > 0 ? 1 : 0);
    QString r;
    r.reserve(tamanho);
    for (qsizetype i = 0; i < pecas.size(); ++i) {
        if (i > 0)
            r += u'|';
        r += QString(largura(pecas[i]), i % 2 == 0 ? QChar(0x2588) : QChar(0x2593));
    }
    if (sobra > 0) {
        r += u'|';
        r += QString(largura(sobra), guardada ? QChar(0x2591) : QChar(0x00B7));
    }
    return r;
}

QString textoPecas(const QList<std::pair<double, QString>>& pecas)
{
    QStringList r;
    for (const auto& [m, produto] : pecas)
        r << (produto.isEmpty() ? ui::medidaBr(m) : ui::medidaBr(m) + u" ("_s + produto + u')');
    return r.join(u" + "_s);
}

// An element of a list of rows or of pointers to rows.
template <typename T> const T& ref(const T& x)
{
    return x;
}
template <typename T> const T& ref(const T* x)
{
    return *x;
}

// Leftover pieces the written rule's report rows consumed.
template <typename Rel> double sobrasUsadas(const Rel& rel)
{
    double n = 0;
    for (const auto& e : rel) {
        const LinhaRelSobras& x = ref(e);
        if (x.barraNova)
            continue;
        n += x.falta ? x.qtde
                     : (x.sobra1 && *x.sobra1 == x.medida ? x.qtde - x.qtde1.value_or(0) : x.qtde);
    }
    return n;
}

// n pieces of one length of one product, each taking `slot` of the stock.
struct PecasIguais {
    double medida = 0;
    int n = 0;
    QString produto;
    double slot = 0;
    bool operator==(const PecasIguais& o) const
    {
        return medida == o.medida && n == o.n && produto == o.produto && slot == o.slot;
    }
};
size_t qHash(const PecasIguais& k, size_t semente = 0)
{
    return qHashMulti(semente, k.medida, k.n, k.produto, k.slot);
}

// One drawing: the pieces' lengths, the remainder and whether it is kept.
struct DesenhoIgual {
    QList<double> medidas;
    double sobra = 0;
    bool guardada = false;
    bool operator==(const DesenhoIgual& o) const
    {
        return sobra == o.sobra && guardada == o.guardada && medidas == o.medidas;
    }
};
size_t qHash(const DesenhoIgual& k, size_t semente = 0)
{
    return qHashMulti(semente, k.medidas, k.sobra, k.guardada);
}

// The label of the k-th piece (1..) of a stock length.
QString rotuloPeca(qsizetype k, const QString& produto)
{
    return produto.isEmpty() ? QString::number(k) : QString::number(k) + u' ' + produto;
}

// n pieces of length p appended to `partes`, each followed by the saw cut
// its slot leaves (none when the slot is the piece alone); numbered from
// `primeira`.
void partesIguais(QList<SegmentoBarra>& partes, double p, int n, double slot,
                  const QString& produto, qsizetype primeira)
{
    const double corte = aparar(slot - p);
    for (int i = 0; i < n; ++i) {
        partes.append({SegmentoBarra::Peca, p, rotuloPeca(primeira + i, produto)});
        if (corte > 0)
            partes.append({SegmentoBarra::Corte, corte, {}});
    }
}

// The diagram rows of the written rule's cutting: each report row is m stock
// lengths (or A leftovers when they were not enough) of n pieces, the last
// with what remained.
bool diagramavel(const LinhaRelSobras& x)
{
    return x.medida > 0 && x.corte > 0 && x.qtdecorte > 0;
}

// The diagram rows of the written rule's report rows `rel`: one per stock
// length they use (at most: a remainder cut again joins its bar's row).
template <typename Rel> qsizetype linhasDoDiagrama(const Rel& rel)
{
    qsizetype total = 0;
    for (const auto& item : rel)
        if (const LinhaRelSobras& x = ref(item); diagramavel(x))
            total += std::max(
                0, static_cast<int>(x.falta ? x.qtde
                                            : calcularEncaixe(x.medida, x.corte, x.qtdecorte).m));
    return total;
}

// A length as a key (micrometres).
qint64 chaveMedida(double m)
{
    return qRound64(m * 1e6);
}

// Appended to `r`, which the caller makes with room for them
// (linhasDoDiagrama). `rel` holds the rows of one profile, in cutting order.
// A remainder the rule kept is stock for the rows after it: when a later
// row cuts a leftover of that length, the pieces are drawn on the bar the
// remainder came from, so that each row is one physical length at the saw.
// (Leftovers of one profile and length are alike: the one the rule took
// from the stock may have been another of the same length.)
template <typename Rel> void diagramaDaRegra(const Rel& rel, double sucata, QList<BarraDiagrama>& r)
{
    struct Feitas {
        QString texto;
        QList<double> medidas;
        QList<SegmentoBarra> partes;
    };
    QHash<PecasIguais, Feitas> feitas;
    // Kept remainders not cut again yet: length -> rows of r, oldest first.
    QHash<qint64, QList<qsizetype>> abertas;
    for (const auto& item : rel) {
        const LinhaRelSobras& x = ref(item);
        if (!diagramavel(x))
            continue;
        const Encaixe e = calcularEncaixe(x.medida, x.corte, x.qtdecorte);
        const bool faltou = x.falta.has_value();
        const int usadas = static_cast<int>(faltou ? x.qtde : e.m);
        // The remainders this row put back into the stock.
        QList<qint64> guardadas;
        for (const auto& s : {x.sobra1, x.sobra2, x.sobra3})
            if (s && *s > kLimiteSobra)
                guardadas.append(chaveMedida(*s));
        const auto abrir = [&](qsizetype linha) {
            const BarraDiagrama& b = r[linha];
            if (b.sobra > kLimiteSobra && guardadas.contains(chaveMedida(b.sobra)))
                abertas[chaveMedida(b.sobra)].append(linha);
        };
        // The stock lengths of a row hold the same pieces (the last one
        // fewer): their texts and lengths are made once and shared.
        int nAnterior = -1;
        const Feitas* anterior = nullptr;
        for (int k = 0; k < usadas; ++k) {
            const bool ultima = !faltou && k == usadas - 1;
            const int n = static_cast<int>(ultima ? x.qtdecorte - (e.m - 1) * e.n : e.n);
            if (n != nAnterior) {
                // Rows of the same pieces (a profile repeats few of them)
                // share one text and one list of lengths.
                Feitas& f = feitas[PecasIguais{x.corte, n, x.produto, e.slot}];
                if (f.medidas.isEmpty()) {
                    QList<std::pair<double, QString>> pecas;
                    for (int i = 0; i < n; ++i) {
                        pecas.append({x.corte, x.produto});
                        f.medidas.append(x.corte);
                    }
                    f.texto = textoPecas(pecas);
                    partesIguais(f.partes, x.corte, n, e.slot, x.produto, 1);
                }
                anterior = &f;
                nAnterior = n;
            }
            const double sobra = std::max(0.0, aparar(x.medida - n * e.slot));
            const int cortes = n - (sobra > 0 ? 0 : 1);
            const QString destino = sobra > sucata ? kSobra : sobra > 0 ? kSucata : QString();
            if (!x.barraNova) {
                auto it = abertas.find(chaveMedida(x.medida));
                if (it != abertas.end() && !it->isEmpty()) {
                    // The remainder of a bar cut before: its row goes on.
                    const qsizetype linha = it->takeFirst();
                    BarraDiagrama& b = r[linha];
                    partesIguais(b.partes, x.corte, n, e.slot, x.produto, b.qtdePecas + 1);
                    b.medidas.append(anterior->medidas);
                    b.pecas += u" + "_s + anterior->texto;
                    b.qtdePecas += n;
                    b.cortes += cortes;
                    b.sobra = sobra;
                    b.destino = destino;
                    abrir(linha);
                    continue;
                }
            }
            BarraDiagrama b;
            b.perfil = x.perfil;
            b.origem = x.barraNova ? kBarraNova : kSobra;
            b.medida = x.medida;
            b.medidas = anterior->medidas;
            b.partes = anterior->partes;
            b.pecas = anterior->texto;
            b.qtdePecas = n;
            b.sobra = sobra;
            b.cortes = cortes;
            b.destino = destino;
            r.append(std::move(b));
            abrir(r.size() - 1);
        }
    }
}

// Numbers the diagram rows [b, e) of a profile and draws them to one scale.
void desenharDiagrama(BarraDiagrama* b, BarraDiagrama* e, double sucata)
{
    double maior = 0;
    for (const BarraDiagrama* x = b; x != e; ++x)
        maior = std::max(maior, x->medida);
    int n = 0;
    const BarraDiagrama* anterior = nullptr;
    // Stock lengths cut alike share one drawing (a profile has few of them).
    QHash<DesenhoIgual, QString> feitos;
    for (BarraDiagrama* x = b; x != e; ++x) {
        x->barra = ++n;
        if (anterior && anterior->medida == x->medida && anterior->sobra == x->sobra &&
            anterior->destino == x->destino && anterior->partes == x->partes)
            x->segmentos = anterior->segmentos;
        else
            x->segmentos = textoSegmentos(x->medida, x->partes, x->sobra, x->destino);
        if (anterior && anterior->sobra == x->sobra && anterior->medidas == x->medidas) {
            x->desenho = anterior->desenho;
        } else {
            const bool guardada = x->sobra > sucata;
            QString& desenho = feitos[DesenhoIgual{x->medidas, x->sobra, guardada}];
            if (desenho.isNull())
                desenho = desenhar(x->medidas, x->sobra, guardada, maior > 0 ? maior : 1);
            x->desenho = desenho;
        }
        anterior = x;
    }
}

// Writes the profile's totals on its diagram rows [b, e).
void totaisNoDiagrama(BarraDiagrama* b, BarraDiagrama* e, double barras, double limite,
                      double desperdicio)
{
    double estoque = 0;
    for (const BarraDiagrama* x = b; x != e; ++x)
        estoque += x->medida;
    for (BarraDiagrama* x = b; x != e; ++x) {
        x->barrasPerfil = barras;
        x->limite = limite;
        x->perdaPerfil = estoque > 0 ? std::round(desperdicio / estoque * 10000) / 100 : 0;
    }
}

// Numbers the diagram rows of a profile, draws them to one scale and writes
// the profile's totals on each.
void concluirDiagrama(QList<BarraDiagrama>& d, double barras, double limite, double desperdicio,
                      double sucata)
{
    BarraDiagrama* b = d.data();
    desenharDiagrama(b, b + d.size(), sucata);
    totaisNoDiagrama(b, b + d.size(), barras, limite, desperdicio);
}

// Figures of a profile's cutting: new bars and their weight from the rows,
// waste by conservation of length.
// `linhas` are the profile's rows after the cutting, r.estoque its stock.
template <typename Linhas>
void figuras(PlanoDoPerfil& r, const Linhas& linhas, const QList<Sobra>& estoqueAntes,
             const Perfil* perfil)
{
    double pecas = 0, barras = 0, compradas = 0;
    for (const auto& e : linhas) {
        const ProdutoVenda& p = ref(e);
        pecas += p.qtde * p.medida;
        if (p.barras) {
            barras += *p.barras;
            compradas += *p.barras * p.tmBarras.value_or(0);
            r.tmBarra = std::max(r.tmBarra, p.tmBarras.value_or(0));
        }
    }
    r.barras = barras;
    r.quilos = perfil ? compradas * perfil->grama : 0;
    r.desperdicio = std::max(
        0.0, aparar(comprimento(estoqueAntes) + compradas - comprimento(r.estoque) - pecas));
}

PlanoDoPerfil pelaRegra(const QList<ProdutoVenda>& linhas, const QList<Sobra>& estoque,
                        const Catalogo& cat, double sucata)
{
    PlanoDoPerfil r;
    r.linhas = linhas;
    r.estoque = estoque;
    PlanoBarras pb = cortarBarras(r.linhas, r.estoque, cat);
    r.rel = pb.relsobras;
    r.sobrasUsadas = sobrasUsadas(r.rel);
    r.diagrama.reserve(linhasDoDiagrama(r.rel));
    diagramaDaRegra(r.rel, sucata, r.diagrama);
    figuras(r, r.linhas, estoque, linhas.isEmpty() ? nullptr : cat.perfil(linhas.first().perfil));
    return r;
}

// The optimised plan of one profile; nullopt when it cannot be made (a count
// that is not whole, a piece that fits no stock); a failure when the input is
// beyond the plan's limits, saying which. Without `detalhe` only the
// rows' bars, the stock after the cutting and the figures are made (the plan
// serves only as the other plan of the comparison): no report rows, no
// diagram.
db::ResultadoDe<std::optional<PlanoDoPerfil>>
otimizado(const QList<ProdutoVenda>& linhas, const QList<Sobra>& estoque, const Catalogo& cat,
          const ConfiguracaoCorte& c, Relogio::time_point prazo, double* limite, bool detalhe,
          bool curto, const std::atomic<bool>* parar, bool soConstrucao)
{
    PlanoDoPerfil r;
    r.linhas = linhas;
    const Perfil* perfil = cat.perfil(linhas.first().perfil);
    QList<double> restante; // leftover pieces still available, per stock row
    for (const Sobra& s : estoque)
        restante.append(s.usado ? 0 : std::floor(s.qtde + 1e-9));

    // Bar lengths of the profile, longest first; each is planned on the stock
    // the previous ones left.
    std::vector<double> tamanhos;
    for (const ProdutoVenda& p : linhas) {
        if (p.qtde != std::floor(p.qtde))
            return std::optional<PlanoDoPerfil>();
        if (std::find(tamanhos.begin(), tamanhos.end(), p.tmbarra) == tamanhos.end())
            tamanhos.push_back(p.tmbarra);
    }
    std::sort(tamanhos.begin(), tamanhos.end(), std::greater<>());

    QList<Sobra> novas;
    *limite = 0;
    QList<BarraDiagrama> diagrama;
    for (double T : tamanhos) {
        QList<corte::Pedido> pedidos;
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (linhas[i].tmbarra == T)
                // A count beyond the limit is passed as just over it, so that
                // the plan refuses it rather than an int overflows.
                pedidos.append({linhas[i].medida,
                                static_cast<int>(std::min<double>(
                                    linhas[i].qtde, static_cast<double>(corte::kMaisPecas + 1))),
                                static_cast<int>(i)});
        QList<corte::Estoque> disp;
        for (qsizetype j = 0; j < estoque.size(); ++j)
            if (restante[j] > 0)
                disp.append({estoque[j].medida,
                             static_cast<int>(std::min<double>(
                                 restante[j], static_cast<double>(corte::kMaisSobras + 1))),
                             static_cast<int>(j)});
        corte::Parametros par;
        par.serra = c.serra;
        par.sucata = c.sucata;
        par.prazo = prazo;
        par.curto = curto;
        par.parar = parar;
        par.soConstrucao = soConstrucao;
        const corte::Plano plano = corte::otimizar(pedidos, disp, T, par);
        if (!plano.erro.isEmpty()) {
            return db::Resultado::falha(plano.erro);
        }
        if (!plano.semLugar.isEmpty())
            return std::optional<PlanoDoPerfil>();
        *limite += plano.limiteInferior;

        // Stock lengths grouped into identical patterns for the report rows.
        struct Padrao {
            const corte::BarraNoPlano* barra = nullptr;
            int vezes = 0;
        };
        std::vector<Padrao> padroes;
        const auto mesmo = [](const corte::BarraNoPlano& a, const corte::BarraNoPlano& b) {
            if (a.medida != b.medida || (a.estoque < 0) != (b.estoque < 0) ||
                a.pecas.size() != b.pecas.size())
                return false;
            for (qsizetype k = 0; k < a.pecas.size(); ++k)
                if (a.pecas[k].medida != b.pecas[k].medida ||
                    a.pecas[k].origem != b.pecas[k].origem)
                    return false;
            return true;
        };
        QHash<int, double> barrasDaLinha;
        std::map<double, double> restos; // new leftovers: length -> count
        for (const corte::BarraNoPlano& b : plano.barras) {
            if (b.estoque < 0)
                barrasDaLinha[b.pecas.first().origem] += 1;
            else
                restante[b.estoque] -= 1;
            if (b.restoSobra && perfil)
                restos[b.resto] += 1;
            if (!detalhe)
                continue;
            auto it = std::find_if(padroes.begin(), padroes.end(),
                                   [&](const Padrao& p) { return mesmo(*p.barra, b); });
            if (it == padroes.end())
                padroes.push_back({&b, 1});
            else
                ++it->vezes;

            BarraDiagrama d;
            d.perfil = linhas.first().perfil;
            d.origem = b.estoque < 0 ? kBarraNova : kSobra;
            d.medida = b.medida;
            QList<std::pair<double, QString>> pecas;
            for (const corte::PecaNoPlano& p : b.pecas) {
                pecas.append({p.medida, linhas[p.origem].produto});
                d.medidas.append(p.medida);
            }
            d.pecas = textoPecas(pecas);
            d.qtdePecas = static_cast<int>(b.pecas.size());
            d.sobra = b.resto;
            d.cortes = d.qtdePecas - (b.resto > 0 ? 0 : 1);
            // The saw's width is what the stock length holds beyond the
            // pieces and the remainder, shared by the cuts.
            const double serra =
                d.cortes > 0
                    ? std::max(0.0, (d.medida -
                                     std::accumulate(d.medidas.cbegin(), d.medidas.cend(), 0.0) -
                                     d.sobra) /
                                        d.cortes)
                    : 0.0;
            for (qsizetype k = 0; k < pecas.size(); ++k) {
                d.partes.append(
                    {SegmentoBarra::Peca, pecas[k].first, rotuloPeca(k + 1, pecas[k].second)});
                if (k < d.cortes && serra > 0)
                    d.partes.append({SegmentoBarra::Corte, serra, {}});
            }
            d.destino = b.restoSobra ? kSobra : b.resto > 0 ? kSucata : QString();
            diagrama.append(d);
        }
        for (auto it = barrasDaLinha.cbegin(); it != barrasDaLinha.cend(); ++it) {
            ProdutoVenda& p = r.linhas[it.key()];
            const double m = it.value();
            p.barras = m;
            p.tmBarras = T;
            if (perfil) {
                const double quilos = T * perfil->grama * m;
                p.totalQuiloBarras = quilos;
                if (const auto preco = cat.aluminio.porEspecie(p.especie))
                    p.preco = *preco * quilos;
            }
        }
        for (const Padrao& pd : padroes) {
            // One report row per piece length and row of the pattern; the
            // stock count and the remainder on the first row only.
            QList<std::pair<int, double>> grupos; // (row, length) -> count, in cut order
            QList<double> contagens;
            for (const corte::PecaNoPlano& p : pd.barra->pecas) {
                const qsizetype k = grupos.indexOf(std::pair{p.origem, p.medida});
                if (k < 0) {
                    grupos.append({p.origem, p.medida});
                    contagens.append(1);
                } else {
                    contagens[k] += 1;
                }
            }
            for (qsizetype k = 0; k < grupos.size(); ++k) {
                LinhaRelSobras x;
                x.perfil = linhas[grupos[k].first].perfil;
                x.produto = linhas[grupos[k].first].produto;
                x.medida = pd.barra->medida;
                x.qtde = k == 0 ? pd.vezes : 0;
                x.corte = grupos[k].second;
                x.qtdecorte = contagens[k] * pd.vezes;
                x.barraNova = pd.barra->estoque < 0;
                if (k == 0 && pd.barra->restoSobra && perfil) {
                    x.sobra1 = pd.barra->resto;
                    x.qtde1 = pd.vezes;
                }
                r.rel.append(x);
            }
        }
        for (const auto& [medida, qtde] : restos)
            novas.append(Sobra{0, linhas.first().perfil, medida, qtde,
                               perfil->grama * qtde * medida, false});
        r.sobrasUsadas += plano.sobrasUsadas;
    }
    for (qsizetype j = 0; j < estoque.size(); ++j) {
        Sobra s = estoque[j];
        if (s.usado) {
            r.estoque.append(s);
            continue;
        }
        const double usados = std::floor(s.qtde + 1e-9) - restante[j];
        if (usados <= 0) {
            r.estoque.append(s);
            continue;
        }
        const double antes = s.qtde;
        s.qtde = aparar(s.qtde - usados);
        if (s.qtde <= 0)
            continue;
        s.quilos = antes > 0 ? s.quilos * s.qtde / antes : 0;
        r.estoque.append(s);
    }
    r.estoque.append(novas);
    r.diagrama = diagrama;
    figuras(r, r.linhas, estoque, perfil);
    return std::optional<PlanoDoPerfil>(std::move(r));
}

// The profiles of the job in cutting order, with their rows and stock.
std::vector<Grupo> agrupar(const QList<ProdutoVenda>& pecas, const QList<Sobra>& estoque)
{
    std::vector<Grupo> g;
    QHash<QString, size_t> indice;
    // Rows and leftovers come in runs of one code: the group is looked up
    // when the code changes.
    const QString* codigo = nullptr;
    size_t grupo = 0;
    for (int i : ordemDeCorte(pecas)) {
        if (!cortavel(pecas[i]))
            continue;
        if (!codigo || pecas[i].perfil != *codigo) {
            codigo = &pecas[i].perfil;
            const QString k = chaveCodigo(*codigo);
            auto it = indice.constFind(k);
            if (it == indice.cend()) {
                it = indice.insert(k, g.size());
                g.push_back(Grupo{k, {}, {}});
            }
            grupo = *it;
        }
        g[grupo].linhas.append(i);
    }
    codigo = nullptr;
    std::optional<size_t> doCodigo;
    for (qsizetype j = 0; j < estoque.size(); ++j) {
        if (estoque[j].usado)
            continue;
        if (!codigo || estoque[j].perfil != *codigo) {
            codigo = &estoque[j].perfil;
            const auto it = indice.constFind(chaveCodigo(*codigo));
            doCodigo = it == indice.cend() ? std::nullopt : std::optional(*it);
        }
        if (doCodigo)
            g[*doCodigo].estoque.append(static_cast<int>(j));
    }
    return g;
}

ResumoCorte resumo(const QString& perfil, const QString& plano, const PlanoDoPerfil& usado,
                   const QString& outroPlano, const PlanoDoPerfil* outro, double limite)
{
    ResumoCorte r;
    r.perfil = perfil;
    r.plano = plano;
    r.tmBarra = usado.tmBarra;
    r.barras = usado.barras;
    r.quilos = usado.quilos;
    r.desperdicio = usado.desperdicio;
    r.sobrasUsadas = usado.sobrasUsadas;
    r.limite = limite;
    r.outroPlano = outroPlano;
    if (outro) {
        r.barrasOutro = outro->barras;
        r.quilosOutro = outro->quilos;
        r.desperdicioOutro = outro->desperdicio;
        r.sobrasUsadasOutro = outro->sobrasUsadas;
        if (r.tmBarra == 0)
            r.tmBarra = outro->tmBarra;
    }
    return r;
}

// The lists of pointers to rows the comparison hands over.
template void figuras(PlanoDoPerfil&, const std::vector<const ProdutoVenda*>&, const QList<Sobra>&,
                      const Perfil*);
template double sobrasUsadas(const std::vector<const LinhaRelSobras*>&);
template qsizetype linhasDoDiagrama(const std::vector<const LinhaRelSobras*>&);
template void diagramaDaRegra(const std::vector<const LinhaRelSobras*>&, double,
                              QList<BarraDiagrama>&);

bool cortar(Trabalho& t, const ConfiguracaoCorte& c, bool adiar)
{
    t.cortePendente.reset();
    t.diagramaCorte.clear();
    t.resumoCorte.clear();
    // A copy of the rows as they are before the cutting (shared with
    // t.produtosVendas until either changes).
    QList<ProdutoVenda> pecas = t.produtosVendas;
    const QList<Sobra> estoque = estoquePreparado(t);
    const Catalogo& cat = t.catalogo;

    // A piece longer than its bar: the written rule shows the message and
    // stops; no comparison.
    const bool pecaMaior = std::any_of(pecas.cbegin(), pecas.cend(), [](const ProdutoVenda& p) {
        return cortavel(p) && !(aparar(p.tmbarra) >= aparar(p.medida));
    });

    const std::vector<Grupo> grupos = agrupar(pecas, estoque);
    const double tempo = c.otimizado ? c.tempo : std::min(c.tempo, kTempoComparacao);
    const Relogio::time_point inicio = Relogio::now();
    const Relogio::time_point fim =
        inicio + std::chrono::microseconds(static_cast<qint64>(tempo * 1e6));

    if (pecaMaior) {
        // The written rule shows the message and stops.
        pecas = {};
        return CalcularBarras(t);
    }

    const auto entradas = [&](size_t g) {
        std::pair<QList<ProdutoVenda>, QList<Sobra>> e;
        e.first.reserve(grupos[g].linhas.size());
        for (int i : grupos[g].linhas)
            e.first.append(std::as_const(pecas)[i]);
        for (int j : grupos[g].estoque)
            e.second.append(estoque[j]);
        return e;
    };
    if (!c.otimizado) {
        // Under the written rule the optimised plans serve only the
        // comparison, searched on a second thread.
        return cortarPelaRegraComparando(t, c, adiar, pecas, estoque, grupos, fim);
    }

    // The optimised plan, profile by profile; the written rule's cutting of a
    // profile is kept where the optimised one would buy more bars.
    struct Perfilado {
        PlanoDoPerfil regra;
        std::optional<PlanoDoPerfil> otimo;
        double limite = 0;
    };
    std::vector<Perfilado> porPerfil(grupos.size());
    // First every profile with the search that ends by its own rules (most
    // meet their bound there, in milliseconds); then the profiles left above
    // their bound, in order, each given an equal share of what is left of
    // the budget. A longer search keeps the bound proved before it, and its
    // plan only when it buys fewer bars.
    const auto planejar = [&](size_t g, Relogio::time_point prazo, bool curto) {
        const auto [linhas, est] = entradas(g);
        Perfilado& p = porPerfil[g];
        double limite = 0;
        db::ResultadoDe<std::optional<PlanoDoPerfil>> otimo =
            otimizado(linhas, est, cat, c, prazo, &limite, c.otimizado, curto);
        if (!otimo) {
            // Input the plan cannot hold: the calculation stops, as on a
            // piece longer than its bar.
            t.mensagens.append({u"O perfil "_s + linhas.first().perfil +
                                    u" não pode ser cortado pelo plano otimizado: "_s +
                                    otimo.mensagem(),
                                Icone::Nenhum,
                                {}});
            return false;
        }
        if (!*otimo)
            return true;
        if (!p.otimo || (*otimo)->barras < p.otimo->barras)
            p.otimo = std::move(*otimo);
        p.limite = std::max(p.limite, limite);
        return true;
    };
    std::vector<size_t> acima;
    for (size_t g = 0; g < grupos.size(); ++g) {
        const auto [linhas, est] = entradas(g);
        porPerfil[g].regra = pelaRegra(linhas, est, cat, c.sucata);
        if (!planejar(g, fim, true))
            return false;
        if (porPerfil[g].otimo && porPerfil[g].otimo->barras > porPerfil[g].limite)
            acima.push_back(g);
    }
    for (size_t k = 0; k < acima.size(); ++k) {
        const auto agora = Relogio::now();
        if (agora >= fim)
            break;
        if (!planejar(acima[k], agora + (fim - agora) / static_cast<int>(acima.size() - k), false))
            return false;
    }

    QList<Sobra> estoqueFinal;
    QList<bool> doGrupo(estoque.size(), false);
    for (const Grupo& g : grupos)
        for (int j : g.estoque)
            doGrupo[j] = true;
    for (qsizetype j = 0; j < estoque.size(); ++j)
        if (!doGrupo[j])
            estoqueFinal.append(estoque[j]);
    t.relSobras.clear();
    for (size_t g = 0; g < grupos.size(); ++g) {
        const Perfilado& p = porPerfil[g];
        const bool usarOtimo = p.otimo && p.otimo->barras <= p.regra.barras;
        const PlanoDoPerfil& r = usarOtimo ? *p.otimo : p.regra;
        if (!usarOtimo)
            qCInfo(lcCorte) << "perfil" << grupos[g].chave << "cortado pela regra";
        for (qsizetype k = 0; k < grupos[g].linhas.size(); ++k) {
            ProdutoVenda& destino = t.produtosVendas[grupos[g].linhas[k]];
            const ProdutoVenda& origem = r.linhas[k];
            destino.barras = origem.barras;
            destino.tmBarras = origem.tmBarras;
            destino.totalQuiloBarras = origem.totalQuiloBarras;
            destino.preco = origem.preco;
            t.avancar(0.1);
        }
        t.relSobras.append(r.rel);
        estoqueFinal.append(r.estoque);
        const QString perfil = pecas[grupos[g].linhas.first()].perfil;
        t.resumoCorte.append(
            resumo(perfil, usarOtimo ? kOtimizado : kRegra, r, usarOtimo ? kRegra : kOtimizado,
                   usarOtimo ? &p.regra : (p.otimo ? &*p.otimo : nullptr), p.limite));
        QList<BarraDiagrama> d = r.diagrama;
        concluirDiagrama(d, r.barras, p.limite, r.desperdicio, c.sucata);
        t.diagramaCorte.append(d);
    }
    t.sobras = estoqueFinal;
    return true;
}

} // namespace plano

using plano::kOtimizado;
using plano::kRegra;

namespace {
// A length in millimetres, to a thousandth, without trailing zeros.
QString milimetros(double m)
{
    const double mm = std::round(m * 1e6) / 1e3 + 0.0;
    return QString::number(mm, 'g', 15);
}
} // namespace

QString textoSegmentos(double medida, const QList<SegmentoBarra>& partes, double sobra,
                       const QString& destino)
{
    QString r = milimetros(medida);
    for (const SegmentoBarra& p : partes) {
        r += u';';
        r += QChar(p.tipo);
        r += u':';
        r += milimetros(p.medida);
        if (p.tipo == SegmentoBarra::Peca) {
            r += u':';
            for (QChar c : p.rotulo) {
                if (c == u';' || c == u'\\')
                    r += u'\\';
                r += c;
            }
        }
    }
    if (sobra > 0) {
        r += destino == plano::kSobra ? u";S:"_s : u";D:"_s;
        r += milimetros(sobra);
    }
    return r;
}

ConfiguracaoCorte lerConfiguracaoCorte()
{
    ConfiguracaoCorte c;
    const QString arquivo = files::arquivoConfiguracao();
    const QString secao = u"CORTE"_s;
    c.otimizado = files::lerPerfil(arquivo, secao, u"Plano"_s, kRegra)
                      .compare(kOtimizado, Qt::CaseInsensitive) == 0;
    const auto numero = [&](const QString& chave, double padrao, double maximo) {
        const QString texto = files::lerPerfil(arquivo, secao, chave);
        const auto v = ui::lerNumeroBr(texto);
        if (!v || !std::isfinite(*v) || *v < 0 || *v > maximo) {
            if (!texto.trimmed().isEmpty())
                qCWarning(lcCorte) << "[CORTE]" << chave << "=" << texto << "fora da faixa de 0 a"
                                   << maximo << "; vale o padrão" << padrao;
            return padrao;
        }
        return *v;
    };
    c.serra = numero(u"Serra"_s, c.serra, corte::kMaiorSerra);
    c.sucata = numero(u"Sucata"_s, c.sucata, corte::kMaiorSucata);
    c.tempo = numero(u"Tempo"_s, c.tempo, corte::kMaiorTempo);
    return c;
}

bool CalcularPlanoDeCorte(Trabalho& t)
{
    return plano::cortar(t, lerConfiguracaoCorte(), true);
}

bool CalcularPlanoDeCorte(Trabalho& t, const ConfiguracaoCorte& c)
{
    return plano::cortar(t, c, false);
}

} // namespace calc
