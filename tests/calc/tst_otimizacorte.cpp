// The optimised cutting plan of one profile: known optima of tiny instances,
// the allowance model, the order of the objective with leftovers, and the
// invariants every plan keeps (no stock length overfilled, every piece cut
// exactly once, no leftover used more often than it exists, never below the
// lower bound, the same plan on every run).

#include "calc/otimizacorte.h"

#include <QTest>

#include <algorithm>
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
        QCOMPARE(a.limiteInferior, limiteInferior(pedidos, estoque, barra, 0.005));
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

QTEST_GUILESS_MAIN(TstOtimizaCorte)
#include "tst_otimizacorte.moc"
