// The optimised cutting plan of one profile: known optima of tiny instances,
// the allowance model, the order of the objective with leftovers, and the
// invariants every plan keeps (no stock length overfilled, every piece cut
// exactly once, no leftover used more often than it exists, never below the
// lower bound, the same plan on every run).

#include "calc/corteexato.h"
#include "calc/otimizacorte.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;
using namespace calc::corte;

namespace {

// "0,46x1 0,4x2": length x count, blank-separated.
template <typename T> QList<T> ler(const QString& texto)
{
    QList<T> r;
    int origem = 0;
    for (const QString& parte : texto.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList mq = parte.split(u'x');
        r.append(T{QString(mq[0]).replace(u',', u'.').toDouble(), mq[1].toInt(), origem++});
    }
    return r;
}

Parametros parametros(double serra, double sucata)
{
    Parametros p;
    p.serra = serra;
    p.sucata = sucata;
    // Far enough never to bind: the plan ends by its own rules, so two runs
    // must agree.
    p.prazo = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    return p;
}

// Checks the invariants of a plan; returns the first fault, empty when none.
QString conferir(const Plano& plano, const QList<Pedido>& pedidos, const QList<Estoque>& estoque,
                 double barra, double serra)
{
    std::map<std::pair<int, double>, int> faltam;
    for (const Pedido& p : pedidos)
        faltam[{p.origem, p.medida}] += p.qtde;
    std::map<int, int> usadas;
    int novas = 0;
    for (const BarraNoPlano& b : plano.barras) {
        if (b.pecas.isEmpty())
            return u"barra sem peças"_s;
        double soma = 0;
        for (const PecaNoPlano& p : b.pecas) {
            soma += p.medida;
            if (--faltam[{p.origem, p.medida}] < 0)
                return u"peça cortada a mais: "_s + QString::number(p.medida);
        }
        soma += serra * static_cast<double>(b.pecas.size() - 1);
        if (soma > b.medida + 1e-9)
            return u"barra de %1 com %2"_s.arg(b.medida).arg(soma);
        if (b.estoque < 0) {
            ++novas;
            if (b.medida != barra)
                return u"barra nova de outra medida"_s;
        } else {
            ++usadas[b.estoque];
        }
    }
    for (const auto& [k, n] : faltam)
        if (n != 0)
            return u"peça de %1 não cortada"_s.arg(k.second);
    for (const Estoque& e : estoque)
        if (usadas[e.origem] > e.qtde)
            return u"sobra usada mais vezes que existe"_s;
    if (novas != plano.barrasNovas)
        return u"contagem de barras"_s;
    if (plano.barrasNovas < plano.limiteInferior)
        return u"abaixo do limite inferior"_s;
    return {};
}

QString descrever(const Plano& p)
{
    QStringList r;
    for (const BarraNoPlano& b : p.barras) {
        QStringList pecas;
        for (const PecaNoPlano& x : b.pecas)
            pecas << QString::number(x.medida);
        r << QString::number(b.estoque) + u':' + pecas.join(u'+');
    }
    return r.join(u' ');
}

} // namespace

class TstOtimizaCorte : public QObject {
    Q_OBJECT

private slots:
    void otimosConhecidos_data();
    void otimosConhecidos();
    void invariantesEmInstanciasSorteadas();
    void pecaQueNaoCabeFicaDeFora();
    void prazoVencidoDeixaAConstrucao();
    void relaxacaoProvaOOtimo();
    void buscaCurta_data();
    void buscaCurta();
    void motorExatoEmInstanciasSorteadas();
    void entradaForaDosLimites_data();
    void entradaForaDosLimites();
    void textoDaProva_data();
    void textoDaProva();
};

void TstOtimizaCorte::otimosConhecidos_data()
{
    QTest::addColumn<QString>("pecas");
    QTest::addColumn<QString>("sobras");
    QTest::addColumn<double>("barra");
    QTest::addColumn<double>("serra");
    QTest::addColumn<int>("barras");
    QTest::addColumn<int>("sobrasUsadas");

    // Best-fit decreasing alone needs 3 and 4 bars for these two.
    QTest::newRow("melhor que o decrescente 2")
        << u"0,46x1 0,40x2 0,30x1 0,17x1 0,16x1"_s << QString() << 1.0 << 0.0 << 2 << 0;
    QTest::newRow("melhor que o decrescente 3")
        << u"0,52x1 0,50x1 0,41x1 0,39x1 0,36x1 0,35x1 0,16x1 0,15x1"_s << QString() << 1.0 << 0.0
        << 3 << 0;
    // The last piece may end at the bar's end: n pieces need n - 1 allowances.
    QTest::newRow("serra entre as peças") << u"1,995x3"_s << QString() << 6.0 << 0.005 << 1 << 0;
    QTest::newRow("serra que não cabe") << u"2x3"_s << QString() << 6.0 << 0.005 << 2 << 0;
    QTest::newRow("peça do tamanho da barra") << u"6x2"_s << QString() << 6.0 << 0.005 << 2 << 0;
    // Leftovers are free stock: used before buying.
    QTest::newRow("sobras antes de barras") << u"0,9x2"_s << u"1x2"_s << 6.0 << 0.005 << 0 << 2;
    // A leftover that leaves only scrap is not consumed when the bar bought
    // anyway holds the piece and keeps a usable remainder.
    QTest::newRow("sobra poupada") << u"5x1 0,5x1"_s << u"0,6x1"_s << 6.0 << 0.005 << 1 << 0;
    // Of two leftovers, the one whose remainder is kept wastes less.
    QTest::newRow("sobra com resto aproveitável")
        << u"0,9x1"_s << u"1x1 2x1"_s << 6.0 << 0.005 << 0 << 1;
    QTest::newRow("sem peças") << QString() << u"1x1"_s << 6.0 << 0.005 << 0 << 0;
}

void TstOtimizaCorte::otimosConhecidos()
{
    QFETCH(QString, pecas);
    QFETCH(QString, sobras);
    QFETCH(double, barra);
    QFETCH(double, serra);
    QFETCH(int, barras);
    QFETCH(int, sobrasUsadas);
    const QList<Pedido> pedidos = ler<Pedido>(pecas);
    const QList<Estoque> estoque = ler<Estoque>(sobras);
    const Plano p = otimizar(pedidos, estoque, barra, parametros(serra, 0.15));
    QCOMPARE(conferir(p, pedidos, estoque, barra, serra), QString());
    QCOMPARE(p.barrasNovas, barras);
    QCOMPARE(p.sobrasUsadas, sobrasUsadas);
    QVERIFY(p.semLugar.isEmpty());
    if (sobrasUsadas == 1 && estoque.size() == 2)
        QCOMPARE(p.barras.first().medida, 2.0);
}

void TstOtimizaCorte::invariantesEmInstanciasSorteadas()
{
    // Workshop-like lists: lengths in millimetres, a few leftovers, a saw
    // allowance, several sizes of bar.
    quint32 s = 12345;
    const auto sortear = [&](int n) {
        s = s * 1664525u + 1013904223u;
        return static_cast<int>((s >> 8) % static_cast<quint32>(n));
    };
    for (int caso = 0; caso < 16; ++caso) {
        const double barra = caso % 2 ? 6.0 : 3.0 + sortear(4);
        QList<Pedido> pedidos;
        const int linhas = 1 + sortear(6);
        for (int i = 0; i < linhas; ++i)
            pedidos.append({(200 + sortear(static_cast<int>(barra * 1000) - 200)) / 1000.0,
                            1 + sortear(5), i});
        QList<Estoque> estoque;
        for (int i = 0, n = sortear(4); i < n; ++i)
            estoque.append({(300 + sortear(4000)) / 1000.0, 1 + sortear(3), 100 + i});
        const Parametros par = parametros(0.005, 0.15);
        const Plano a = otimizar(pedidos, estoque, barra, par);
        QVERIFY(a.semLugar.isEmpty());
        const QString falha = conferir(a, pedidos, estoque, barra, 0.005);
        QVERIFY2(falha.isEmpty(), qPrintable(u"caso %1: %2"_s.arg(caso).arg(falha)));
        // The relaxation's bound is never weaker than the quick bounds.
        QVERIFY(a.limiteInferior >= limiteInferior(pedidos, estoque, barra, 0.005));
        const Plano b = otimizar(pedidos, estoque, barra, par);
        QCOMPARE(descrever(b), descrever(a));
    }
}

void TstOtimizaCorte::pecaQueNaoCabeFicaDeFora()
{
    // 7 m pieces: one fits the 8 m leftover, the other fits nothing.
    const QList<Pedido> pedidos = ler<Pedido>(u"7x2 1x1"_s);
    const QList<Estoque> estoque = ler<Estoque>(u"8x1"_s);
    const Plano p = otimizar(pedidos, estoque, 6.0, parametros(0.005, 0.15));
    QCOMPARE(p.semLugar.size(), 1);
    QCOMPARE(p.semLugar.first().medida, 7.0);
    QCOMPARE(p.sobrasUsadas, 1);
}

void TstOtimizaCorte::prazoVencidoDeixaAConstrucao()
{
    // Best-fit decreasing needs 3 bars here, the search finds 2. A search
    // whose budget is spent before it starts (the last profiles of a very
    // large job) gives the construction back at once, a valid plan.
    const QList<Pedido> pedidos = ler<Pedido>(u"0,46x1 0,40x2 0,30x1 0,17x1 0,16x1"_s);
    Parametros vencido = parametros(0.0, 0.15);
    vencido.prazo = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const Plano p = otimizar(pedidos, {}, 1.0, vencido);
    QCOMPARE(conferir(p, pedidos, {}, 1.0, 0.0), QString());
    QCOMPARE(p.barrasNovas, 3);
    QCOMPARE(p.limiteInferior, 2);
    QCOMPARE(otimizar(pedidos, {}, 1.0, parametros(0.0, 0.15)).barrasNovas, 2);
}

void TstOtimizaCorte::relaxacaoProvaOOtimo()
{
    // Ten pieces of 0,26 m: three fit a 1 m bar, four do not. The quick
    // bounds say 3 (2,6 m of pieces); the relaxation says 10/3, hence 4,
    // which the plan meets: its optimum is proved.
    const QList<Pedido> pedidos = ler<Pedido>(u"0,26x10"_s);
    QCOMPARE(limiteInferior(pedidos, {}, 1.0, 0.0), 3);
    const Plano p = otimizar(pedidos, {}, 1.0, parametros(0.0, 0.0));
    QCOMPARE(conferir(p, pedidos, {}, 1.0, 0.0), QString());
    QCOMPARE(p.barrasNovas, 4);
    QCOMPARE(p.limiteInferior, 4);
    QVERIFY(p.otimo());
}

void TstOtimizaCorte::buscaCurta_data()
{
    QTest::addColumn<QString>("pecas");
    QTest::addColumn<QString>("sobras");
    QTest::addColumn<bool>("parado");
    QTest::addColumn<int>("barras");
    QTest::addColumn<int>("limite");

    // The short search (the comparison's first pass) ends at the bound:
    // the quick one, the relaxation's (10 x 0,26 m: 4 bars, the quick
    // bounds say 3), or with leftovers.
    QTest::newRow("limite rápido")
        << u"0,46x1 0,40x2 0,30x1 0,17x1 0,16x1"_s << QString() << false << 2 << 2;
    QTest::newRow("limite da relaxação") << u"0,26x10"_s << QString() << false << 4 << 4;
    QTest::newRow("com sobras") << u"0,62x2 0,3x3"_s << u"0,65x1"_s << false << 2 << 2;
    // Asked to stop before it starts: the construction (3 bars), a valid
    // plan above its bound.
    QTest::newRow("parada pedida")
        << u"0,46x1 0,40x2 0,30x1 0,17x1 0,16x1"_s << QString() << true << 3 << 2;
}

void TstOtimizaCorte::buscaCurta()
{
    QFETCH(QString, pecas);
    QFETCH(QString, sobras);
    QFETCH(bool, parado);
    QFETCH(int, barras);
    QFETCH(int, limite);
    const QList<Pedido> pedidos = ler<Pedido>(pecas);
    const QList<Estoque> estoque = ler<Estoque>(sobras);
    const std::atomic<bool> parar{parado};
    Parametros par = parametros(0.0, 0.0);
    par.curto = true;
    par.parar = &parar;
    const Plano p = otimizar(pedidos, estoque, 1.0, par);
    QCOMPARE(conferir(p, pedidos, estoque, 1.0, 0.0), QString());
    QCOMPARE(p.barrasNovas, barras);
    QCOMPARE(p.limiteInferior, limite);
    QCOMPARE(p.otimo(), barras == limite);
}

void TstOtimizaCorte::motorExatoEmInstanciasSorteadas()
{
    // The engine alone, asked to beat a plan of one bar per piece, on lists
    // with leftovers of several lengths (some in short supply), a saw
    // allowance and lengths not whole millimetres (the knapsack's rounding):
    // no stock overfilled, every piece covered, no leftover kind used more
    // often than it exists, never fewer new bars than its own bound.
    quint32 s = 777;
    const auto sortear = [&](int n) {
        s = s * 1664525u + 1013904223u;
        return static_cast<int>((s >> 8) % static_cast<quint32>(n));
    };
    for (int caso = 0; caso < 8; ++caso) {
        const std::int64_t serra = caso % 3 == 0 ? 0 : 5000;
        const std::int64_t fino = caso % 4 == 1 ? 1 : 1000; // micrometres or millimetres
        std::vector<exato::Estoque> estoque{{6000000 + serra, -1}};
        for (int k = 0, n = sortear(4); k < n; ++k)
            estoque.push_back({(500 + sortear(4000)) * 1000 + serra, 1 + sortear(3)});
        std::vector<exato::Tipo> tipos;
        int pecas = 0;
        for (int i = 0, n = 1 + sortear(12); i < n; ++i) {
            const int q = 1 + sortear(8);
            tipos.push_back(
                {(200000 + sortear(2800000 / static_cast<int>(fino)) * static_cast<int>(fino)) +
                     serra,
                 q});
            pecas += q;
        }
        const exato::Solucao r = exato::resolver(
            tipos, estoque, pecas, std::chrono::steady_clock::now() + std::chrono::seconds(2));
        const QString nome = u"caso %1"_s.arg(caso);
        QVERIFY2(!r.plano.empty(), qPrintable(nome));
        std::vector<int> cortadas(tipos.size(), 0), usadas(estoque.size(), 0);
        int novas = 0;
        for (const exato::Padrao& p : r.plano) {
            std::int64_t soma = 0;
            for (size_t i = 0; i < tipos.size(); ++i) {
                soma += p.qtde[i] * tipos[i].w;
                cortadas[i] += p.qtde[i] * p.vezes;
            }
            QVERIFY2(soma <= estoque[static_cast<size_t>(p.estoque)].cap, qPrintable(nome));
            usadas[static_cast<size_t>(p.estoque)] += p.vezes;
            novas += p.estoque == 0 ? p.vezes : 0;
        }
        for (size_t i = 0; i < tipos.size(); ++i)
            QVERIFY2(cortadas[i] >= tipos[i].qtde, qPrintable(nome));
        for (size_t k = 1; k < estoque.size(); ++k)
            QVERIFY2(usadas[k] <= estoque[k].qtde, qPrintable(nome));
        QCOMPARE(novas, r.barras);
        QVERIFY2(r.barras >= r.limite, qPrintable(nome));
        QVERIFY2(r.limite > 0, qPrintable(nome));
    }
}

void TstOtimizaCorte::entradaForaDosLimites_data()
{
    QTest::addColumn<QString>("pecas");
    QTest::addColumn<QString>("sobras");
    QTest::addColumn<double>("barra");
    QTest::addColumn<double>("serra");
    QTest::addColumn<double>("sucata");

    // Below the arithmetic's resolution (with no saw a piece would weigh
    // nothing), beyond what micrometres in 64 bits hold, beyond the counts a
    // plan can hold in memory and time.
    QTest::newRow("peça abaixo da resolução") << u"1e-10x1"_s << QString() << 6.0 << 0.0 << 0.15;
    QTest::newRow("peça enorme") << u"9.3e12x1"_s << QString() << 6.0 << 0.005 << 0.15;
    QTest::newRow("sobra enorme") << u"1x2"_s << u"1e13x1"_s << 2.0 << 0.005 << 0.15;
    QTest::newRow("barra enorme") << u"1x1"_s << QString() << 1e13 << 0.005 << 0.15;
    QTest::newRow("barra abaixo da resolução") << u"1x1"_s << QString() << 1e-9 << 0.0 << 0.15;
    QTest::newRow("serra enorme") << u"1x1"_s << QString() << 6.0 << 1e13 << 0.15;
    QTest::newRow("serra negativa") << u"1x1"_s << QString() << 6.0 << -0.005 << 0.15;
    QTest::newRow("sucata enorme") << u"1x1"_s << QString() << 6.0 << 0.005 << 1e13;
    QTest::newRow("peças demais") << u"1x60000 2x60000"_s << QString() << 6.0 << 0.005 << 0.15;
    QTest::newRow("sobras demais") << u"1x1"_s << u"2x1000000"_s << 6.0 << 0.005 << 0.15;
    QTest::newRow("serra não numérica")
        << u"1x1"_s << QString() << 6.0 << std::numeric_limits<double>::quiet_NaN() << 0.15;
}

void TstOtimizaCorte::entradaForaDosLimites()
{
    QFETCH(QString, pecas);
    QFETCH(QString, sobras);
    QFETCH(double, barra);
    QFETCH(double, serra);
    QFETCH(double, sucata);
    const QList<Pedido> pedidos = ler<Pedido>(pecas);
    const QList<Estoque> estoque = ler<Estoque>(sobras);
    const QString erro = validar(pedidos, estoque, barra, serra, sucata);
    QVERIFY(!erro.isEmpty());
    const Plano p = otimizar(pedidos, estoque, barra, parametros(serra, sucata));
    QCOMPARE(p.erro, erro);
    QVERIFY(p.barras.isEmpty());
    QCOMPARE(p.barrasNovas, 0);
    QVERIFY(!p.otimo());
}

void TstOtimizaCorte::textoDaProva_data()
{
    QTest::addColumn<double>("barras");
    QTest::addColumn<double>("limite");
    QTest::addColumn<QString>("texto");
    QTest::newRow("no limite") << 41.0 << 41.0 << u"ótimo comprovado"_s;
    QTest::newRow("uma acima") << 42.0 << 41.0 << u"1 barra acima do limite inferior"_s;
    QTest::newRow("três acima") << 44.0 << 41.0 << u"3 barras acima do limite inferior"_s;
}

void TstOtimizaCorte::textoDaProva()
{
    QFETCH(double, barras);
    QFETCH(double, limite);
    QFETCH(QString, texto);
    QCOMPARE(textoProva(barras, limite), texto);
}

QTEST_GUILESS_MAIN(TstOtimizaCorte)
#include "tst_otimizacorte.moc"
