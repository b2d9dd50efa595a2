// Bar cutting with leftovers: the quantities of one stock length, first fit
// over the leftover stock, the three ways a leftover row is consumed, new
// bars and their price, the report rows, and the preparation of the stock.

#include "calc/barras.h"
#include "calc/trabalho.h"
#include "platform/ui/dialogos.h"

#include <QTest>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using namespace calc;

namespace {

Catalogo catalogo()
{
    Catalogo c;
    const auto perfil = [&](const QString& cod, qint64 codigo, double grama,
                            const QString& especie) {
        Perfil p;
        p.perfil = cod;
        p.codigo = codigo;
        p.grama = grama;
        p.especie = especie;
        c.perfis.insert(chaveCodigo(cod), p);
    };
    perfil(u"P1"_s, 1, 1.0, u"SOL"_s);
    perfil(u"P2"_s, 2, 0.5, u"TUB"_s);
    c.aluminio.solido = 10;
    c.aluminio.tubolar = 20;
    c.aluminio.cm2 = 30;
    c.aluminio.usinado = 40;
    c.aluminio.solMat = 50;
    return c;
}

ProdutoVenda peca(const QString& perfil, double medida, double qtde, double tmbarra = 6.0,
                  qint64 codigo = 1, const QString& especie = u"SOL"_s)
{
    ProdutoVenda p;
    p.perfil = perfil;
    p.produto = u"JAN"_s;
    p.codigoPerfil = codigo;
    p.especie = especie;
    p.medida = medida;
    p.qtde = qtde;
    p.tmbarra = tmbarra;
    return p;
}

Sobra sobra(const QString& perfil, double medida, double qtde, qint64 chave = 0)
{
    return Sobra{chave, perfil, medida, qtde, medida * qtde, false};
}

// "1.18x1 4.795x1": the stock as length x count, in stock order.
QString descrever(const QList<Sobra>& s)
{
    QStringList r;
    for (const Sobra& x : s)
        r << QString::number(x.medida) + u'x' + QString::number(x.qtde);
    return r.join(u' ');
}

// "sobra1 qtde1 | sobra2 qtde2 | sobra3 qtde3 | falta", "-" for a null slot.
QString vagas(const LinhaRelSobras& r)
{
    const auto v = [](const std::optional<double>& o) { return o ? QString::number(*o) : u"-"_s; };
    return v(r.sobra1) + u' ' + v(r.qtde1) + u" | "_s + v(r.sobra2) + u' ' + v(r.qtde2) + u" | "_s +
           v(r.sobra3) + u' ' + v(r.qtde3) + u" | "_s + v(r.falta);
}

} // namespace

class TstBarras : public QObject {
    Q_OBJECT

private slots:
    void encaixe_data();
    void encaixe();
    void exemploTrabalhado();
    void limiteDaSobra_data();
    void limiteDaSobra();
    void restoDeExatamente15cm();
    void sobraComPecasDeMais();
    void sobraInsuficienteContinuaNaProxima();
    void primeiroEncaixeNaOrdemDoEstoque();
    void ordemDasLinhas();
    void linhasSemPecasOuSemPerfilNoCatalogo();
    void precoPorEspecie_data();
    void precoPorEspecie();
    void pecaMaiorQueBarraPara();
    void pecaDoTamanhoDaBarraComRuidoBinario();
    void entradasDegeneradas();
    void preparacaoDoEstoque();
};

void TstBarras::encaixe_data()
{
    QTest::addColumn<double>("S");
    QTest::addColumn<double>("P");
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("slot");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<bool>("cheio");
    QTest::newRow("bar 6, 5 x 1.2")
        << 6.0 << 1.2 << 5.0 << 1.205 << 4.0 << 2.0 << 1.18 << 4.795 << false;
    QTest::newRow("leftover 4.795, 3 x 1.5")
        << 4.795 << 1.5 << 3.0 << 1.505 << 3.0 << 1.0 << 0.28 << 0.28 << true;
    QTest::newRow("piece as long as the bar")
        << 6.0 << 6.0 << 1.0 << 6.0 << 1.0 << 1.0 << 0.0 << 0.0 << true;
    QTest::newRow("no room for the allowance")
        << 6.0 << 5.998 << 2.0 << 5.998 << 1.0 << 2.0 << 0.002 << 0.002 << true;
    QTest::newRow("exact multiple")
        << 6.03 << 1.0 << 6.0 << 1.005 << 6.0 << 1.0 << 0.0 << 0.0 << true;
    QTest::newRow("full, several bars")
        << 6.0 << 1.2 << 8.0 << 1.205 << 4.0 << 2.0 << 1.18 << 1.18 << true;
}

void TstBarras::encaixe()
{
    QFETCH(double, S);
    QFETCH(double, P);
    QFETCH(double, N);
    QFETCH(double, slot);
    QFETCH(double, n);
    QFETCH(double, m);
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(bool, cheio);
    const Encaixe e = calcularEncaixe(S, P, N);
    QCOMPARE(e.slot, slot);
    QCOMPARE(e.n, n);
    QCOMPARE(e.m, m);
    QCOMPARE(e.r1, r1);
    QCOMPARE(e.r2, r2);
    QCOMPARE(e.cheio, cheio);
}

// Bar 6.0, five pieces of 1.2: two bars, leftovers 1.18 (slot 1) and 4.795
// (slot 2). A following row of three pieces of 1.5 cannot use 1.18 but uses
// 4.795 whole (A = m = 1), leaving 0.28 in slot 2 and buying no bar.
void TstBarras::exemploTrabalhado()
{
    const Catalogo cat = catalogo();
    QList<Sobra> estoque;
    QList<ProdutoVenda> primeira{peca(u"P1"_s, 1.2, 5)};
    PlanoBarras plano = cortarBarras(primeira, estoque, cat);
    QVERIFY(!plano.interrompidaEm);
    QCOMPARE(primeira[0].barras, 2.0);
    QCOMPARE(primeira[0].tmBarras, 6.0);
    QCOMPARE(primeira[0].totalQuiloBarras, 12.0); // 6 m x 1 kg/m x 2 bars
    QCOMPARE(primeira[0].preco, 120.0);           // solido 10 per kg
    QCOMPARE(descrever(estoque), u"1.18x1 4.795x1"_s);
    QCOMPARE(estoque[1].quilos, 4.795);
    QCOMPARE(plano.relsobras.size(), 1);
    const LinhaRelSobras& r = plano.relsobras[0];
    QCOMPARE(r.perfil, u"P1"_s);
    QCOMPARE(r.produto, u"JAN"_s);
    QCOMPARE(r.medida, 6.0);
    QCOMPARE(r.qtde, 2.0);
    QCOMPARE(r.corte, 1.2);
    QCOMPARE(r.qtdecorte, 5.0);
    QCOMPARE(vagas(r), u"1.18 1 | 4.795 1 | - - | -"_s);

    QList<ProdutoVenda> segunda{peca(u"P1"_s, 1.5, 3)};
    plano = cortarBarras(segunda, estoque, cat);
    QVERIFY(!segunda[0].barras);
    QVERIFY(!segunda[0].preco);
    QCOMPARE(descrever(estoque), u"1.18x1 0.28x1"_s);
    QCOMPARE(plano.relsobras.size(), 1);
    QCOMPARE(plano.relsobras[0].medida, 4.795);
    QCOMPARE(plano.relsobras[0].qtde, 1.0);
    QCOMPARE(plano.relsobras[0].qtdecorte, 3.0);
    QCOMPARE(vagas(plano.relsobras[0]), u"- - | 0.28 1 | - - | -"_s);
}

void TstBarras::limiteDaSobra_data()
{
    QTest::addColumn<double>("medidaSobra");
    QTest::addColumn<bool>("usada");
    QTest::newRow("exactly P + allowance") << 1.205 << true;
    QTest::newRow("just below") << 1.2049 << false;
    QTest::newRow("exactly P") << 1.2 << false;
}

// A leftover is a candidate only when it holds the piece plus the saw
// allowance, although the piece alone would fit.
void TstBarras::limiteDaSobra()
{
    QFETCH(double, medidaSobra);
    QFETCH(bool, usada);
    QList<Sobra> estoque{sobra(u"P1"_s, medidaSobra, 1, 7)};
    QList<ProdutoVenda> pecas{peca(u"P1"_s, 1.2, 1)};
    cortarBarras(pecas, estoque, catalogo());
    QCOMPARE(!pecas[0].barras.has_value(), usada);
    const bool ficou =
        std::any_of(estoque.cbegin(), estoque.cend(), [](const Sobra& s) { return s.chave == 7; });
    QCOMPARE(ficou, !usada);
}

void TstBarras::restoDeExatamente15cm()
{
    // 2.16 - 2 x 1.005 = 0.15: not kept; 2.161 leaves 0.151: kept.
    QList<Sobra> estoque;
    QList<ProdutoVenda> pecas{peca(u"P1"_s, 1.0, 2, 2.16),
                              peca(u"P2"_s, 1.0, 2, 2.161, 2, u"TUB"_s)};
    const PlanoBarras plano = cortarBarras(pecas, estoque, catalogo());
    QCOMPARE(descrever(estoque), u"0.151x1"_s);
    QCOMPARE(estoque[0].perfil, u"P2"_s);
    QCOMPARE(estoque[0].quilos, 0.0755);                               // 0.5 kg/m
    QCOMPARE(vagas(plano.relsobras[0]), u"- - | 0.151 1 | - - | -"_s); // P2 (code 2) first
    QCOMPARE(vagas(plano.relsobras[1]), u"- - | - - | - - | -"_s);
}

// A row of 5 leftovers of 2.5 for 3 pieces of 1.0 (2 per leftover, m = 2):
// the 3 leftovers not needed go back as a row of their own (slot 1), the
// remainders of the used ones take slots 2 and 3.
void TstBarras::sobraComPecasDeMais()
{
    QList<Sobra> estoque{sobra(u"P1"_s, 2.5, 5, 3)};
    QList<ProdutoVenda> pecas{peca(u"P1"_s, 1.0, 3)};
    const PlanoBarras plano = cortarBarras(pecas, estoque, catalogo());
    QVERIFY(!pecas[0].barras);
    // slot 1.005, n 2, r1 0.49, one spare slot: r2 1.495
    QCOMPARE(descrever(estoque), u"2.5x3 0.49x1 1.495x1"_s);
    QCOMPARE(estoque[0].chave, 0); // stored anew, after the older rows
    QCOMPARE(estoque[0].quilos, 7.5);
    QCOMPARE(plano.relsobras.size(), 1);
    QCOMPARE(plano.relsobras[0].qtde, 5.0);
    QCOMPARE(vagas(plano.relsobras[0]), u"2.5 3 | 0.49 1 | 1.495 1 | -"_s);
}

// 7 pieces of 1.0: a row of 2 leftovers of 2.2 (2 pieces each) is used up,
// its remainders 0.19 kept; the 3 lacking pieces come from the next row of
// 1.1 (one piece, A < m again), then from new bars; one report row each.
void TstBarras::sobraInsuficienteContinuaNaProxima()
{
    QList<Sobra> estoque{sobra(u"P1"_s, 2.2, 2, 1), sobra(u"P2"_s, 3.0, 1, 2),
                         sobra(u"P1"_s, 1.1, 1, 3)};
    QList<ProdutoVenda> pecas{peca(u"P1"_s, 1.0, 7)};
    const PlanoBarras plano = cortarBarras(pecas, estoque, catalogo());
    QCOMPARE(plano.relsobras.size(), 3);
    QCOMPARE(plano.relsobras[0].medida, 2.2);
    QCOMPARE(plano.relsobras[0].qtdecorte, 7.0);
    QCOMPARE(vagas(plano.relsobras[0]), u"- - | 0.19 2 | - - | 3"_s);
    QCOMPARE(plano.relsobras[1].medida, 1.1);
    QCOMPARE(plano.relsobras[1].qtdecorte, 3.0);
    QCOMPARE(vagas(plano.relsobras[1]), u"- - | - - | - - | 2"_s); // remainder 0.095 not kept
    QCOMPARE(plano.relsobras[2].medida, 6.0);
    QCOMPARE(plano.relsobras[2].qtde, 1.0);
    QCOMPARE(plano.relsobras[2].qtdecorte, 2.0);
    QCOMPARE(pecas[0].barras, 1.0);
    // new bar: slot 1.005, n 5, m 1, r1 0.975, 3 spare slots: r2 3.99
    QCOMPARE(vagas(plano.relsobras[2]), u"- - | 3.99 1 | - - | -"_s);
    QCOMPARE(descrever(estoque), u"3x1 0.19x2 3.99x1"_s);
}

// First fit over the stock of the profile in stock order, the profile
// compared without regard to case; remainders created by one row serve the
// rows after it.
void TstBarras::primeiroEncaixeNaOrdemDoEstoque()
{
    QList<Sobra> estoque{sobra(u"P2"_s, 5.0, 1, 1), sobra(u"p1"_s, 3.0, 1, 2),
                         sobra(u"P1"_s, 5.0, 1, 3)};
    QList<ProdutoVenda> pecas{peca(u"P1"_s, 2.0, 1), peca(u"P1"_s, 0.9, 1)};
    const PlanoBarras plano = cortarBarras(pecas, estoque, catalogo());
    QCOMPARE(plano.relsobras.size(), 2);
    QCOMPARE(plano.relsobras[0].medida, 3.0); // first of P1 that fits, not the longer one
    QCOMPARE(plano.relsobras[1].medida, 5.0); // 0.995 left by the first is newer than 5.0
    QCOMPARE(descrever(estoque), u"5x1 0.995x1 4.095x1"_s);
    QVERIFY(!pecas[0].barras && !pecas[1].barras);
}

// Rows are cut by profile code descending, then piece length descending;
// ties keep list order.
void TstBarras::ordemDasLinhas()
{
    QList<ProdutoVenda> pecas{peca(u"P1"_s, 0.5, 1), peca(u"P1"_s, 2.0, 1),
                              peca(u"P2"_s, 0.3, 1, 6.0, 2, u"TUB"_s), peca(u"P1"_s, 2.0, 1)};
    pecas[1].produto = u"A"_s;
    pecas[3].produto = u"B"_s;
    QList<Sobra> estoque;
    const PlanoBarras plano = cortarBarras(pecas, estoque, catalogo());
    QStringList ordem;
    for (const LinhaRelSobras& r : plano.relsobras)
        ordem << r.perfil + u':' + QString::number(r.corte) + u':' + r.produto;
    QCOMPARE(ordem.join(u' '), u"P2:0.3:JAN P1:2:A P1:2:B P1:0.5:JAN"_s);
}

// N = 0 (or less) produces nothing; a profile missing from the catalogue is
// still cut and its bars counted, without weight, price or leftovers.
void TstBarras::linhasSemPecasOuSemPerfilNoCatalogo()
{
    QList<ProdutoVenda> pecas{peca(u"P1"_s, 1.0, 0), peca(u"XX"_s, 1.2, 5, 6.0, 0, u"SOL"_s)};
    QList<Sobra> estoque;
    const PlanoBarras plano = cortarBarras(pecas, estoque, catalogo());
    QVERIFY(!pecas[0].barras);
    QCOMPARE(pecas[1].barras, 2.0);
    QCOMPARE(pecas[1].tmBarras, 6.0);
    QVERIFY(!pecas[1].totalQuiloBarras);
    QVERIFY(!pecas[1].preco);
    QVERIFY(estoque.isEmpty());
    QCOMPARE(plano.relsobras.size(), 1);
    QCOMPARE(vagas(plano.relsobras[0]), u"1.18 1 | 4.795 1 | - - | -"_s);
}

void TstBarras::precoPorEspecie_data()
{
    QTest::addColumn<QString>("especie");
    QTest::addColumn<double>("preco"); // -1: no price
    QTest::newRow("SOL") << u"SOL"_s << 10.0;
    QTest::newRow("TUB") << u"TUB"_s << 20.0;
    QTest::newRow("SOL/CM") << u"SOL/CM"_s << 30.0;
    QTest::newRow("UZIN") << u"UZIN"_s << 40.0;
    QTest::newRow("SOLNAT") << u"SOLNAT"_s << 50.0;
    QTest::newRow("lower case") << u"tub"_s << 20.0;
    QTest::newRow("NAT") << u"NAT"_s << -1.0;
    QTest::newRow("blank") << QString() << -1.0;
}

void TstBarras::precoPorEspecie()
{
    QFETCH(QString, especie);
    QFETCH(double, preco);
    QList<ProdutoVenda> pecas{peca(u"P1"_s, 1.9, 3, 6.0, 1, especie)};
    QList<Sobra> estoque;
    cortarBarras(pecas, estoque, catalogo());
    QCOMPARE(pecas[0].barras, 1.0);
    QCOMPARE(pecas[0].totalQuiloBarras, 6.0);
    if (preco < 0)
        QVERIFY(!pecas[0].preco);
    else
        QCOMPARE(pecas[0].preco, preco * 6.0);
}

// A piece longer than its bar: the message, and this row and the rows after
// it are not cut; what was cut before stays.
void TstBarras::pecaMaiorQueBarraPara()
{
    ui::DialogosRoteiro roteiro;
    ui::DialogosNoEscopo escopo(&roteiro);
    Trabalho t;
    t.catalogo = catalogo();
    t.produtosVendas = {peca(u"P2"_s, 1.0, 1, 6.0, 2, u"TUB"_s), peca(u"P1"_s, 6.5, 1, 6.0),
                        peca(u"P1"_s, 1.0, 1)};
    QVERIFY(!CalcularBarras(t));
    QCOMPARE(t.mensagens.size(), 1);
    const Mensagem& m = t.mensagens[0];
    QCOMPARE(m.texto,
             u"O perfil P1 não pode ser calculado! O tamanho da peça a ser cortada de medida "
             u"'6,5' é maior que a barra cadastrada de medida '6'."_s);
    QCOMPARE(m.icone, Icone::Nenhum);
    QVERIFY(m.titulo.isEmpty());
    QCOMPARE(t.produtosVendas[0].barras, 1.0);
    QVERIFY(!t.produtosVendas[1].barras);
    QVERIFY(!t.produtosVendas[2].barras);
    QCOMPARE(t.relSobras.size(), 1);
}

// 8.002 - 2.002 is 6.000000000000001 in binary: still a piece as long as a
// 6 m bar (one bar, no remainder), not a piece longer than its bar.
void TstBarras::pecaDoTamanhoDaBarraComRuidoBinario()
{
    ui::DialogosRoteiro roteiro;
    ui::DialogosNoEscopo escopo(&roteiro);
    Trabalho t;
    t.catalogo = catalogo();
    t.produtosVendas = {peca(u"P1"_s, 8.002 - 2.002, 2, 6.0)};
    QVERIFY(CalcularBarras(t));
    QVERIFY(t.mensagens.isEmpty());
    QCOMPARE(t.produtosVendas[0].barras, 2.0);
    QCOMPARE(t.relSobras.size(), 1);
    QCOMPARE(vagas(t.relSobras[0]), u"- - | - - | - - | -"_s);
}

// Values a formula can produce never hang or divide by zero: no length or
// no pieces (negative, NaN) cut nothing; stock rows holding no pieces are not
// candidates; a bar of length 0 is shorter than any piece; a fractional
// count is cut by the whole and fractional slots calcularEncaixe gives it.
void TstBarras::entradasDegeneradas()
{
    const Catalogo cat = catalogo();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QList<Sobra> estoque{sobra(u"P1"_s, 5.0, 0, 1), sobra(u"P1"_s, 5.0, -2, 2),
                         sobra(u"P1"_s, nan, 1, 3)};
    QList<ProdutoVenda> pecas{peca(u"P1"_s, -1.0, 3), peca(u"P1"_s, 0.0, 3),
                              peca(u"P1"_s, 1.0, nan), peca(u"P1"_s, nan, 2),
                              peca(u"P1"_s, 1.0, 2.5)};
    PlanoBarras plano = cortarBarras(pecas, estoque, cat);
    QVERIFY(!plano.interrompidaEm);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(!pecas[i].barras, qPrintable(QString::number(i)));
    QCOMPARE(pecas[4].barras, 1.0); // n = 5, m = 1, 2.5 spare slots
    QCOMPARE(plano.relsobras.size(), 1);
    QCOMPARE(vagas(plano.relsobras[0]), u"- - | 3.4875 1 | - - | -"_s); // 0.975 + 2.5 x 1.005
    QCOMPARE(estoque.size(), 4);

    QList<ProdutoVenda> semBarra{peca(u"P1"_s, 1.0, 1, 0.0)};
    QList<Sobra> nenhuma;
    plano = cortarBarras(semBarra, nenhuma, cat);
    QCOMPARE(plano.interrompidaEm, 0);
}

// Unconfirmed leftovers are dropped, confirmed ones become ordinary stock,
// the placeholder and the sale's available bars are added (bars to buy are
// not), and the progress advances by 0.1 per piece row.
void TstBarras::preparacaoDoEstoque()
{
    ui::DialogosRoteiro roteiro;
    ui::DialogosNoEscopo escopo(&roteiro);
    Trabalho t;
    t.catalogo = catalogo();
    Sobra confirmada = sobra(u"P1"_s, 2.0, 1, 4);
    confirmada.usado = true;
    t.sobras = {sobra(u"P1"_s, 3.0, 1, 3), confirmada};
    t.barrasAdicionais = {BarraAdicional{u"P2"_s, 6.0, 2, false},
                          BarraAdicional{u"P1"_s, 6.0, 5, true}};
    t.relSobras = {LinhaRelSobras{}};
    t.produtosVendas = {peca(u"P1"_s, 0.1, 0), peca(u"P1"_s, 0.1, 0)};
    t.definirProgresso(10);
    QVERIFY(CalcularBarras(t));
    QCOMPARE(descrever(t.sobras), u"2x1 0.001x1 6x2"_s);
    QCOMPARE(t.sobras[0].chave, 4);
    QVERIFY(!t.sobras[0].usado);
    QCOMPARE(t.sobras[1].perfil, u"20-045"_s);
    QVERIFY(t.sobras[1].usado);
    QCOMPARE(t.sobras[2].quilos, 6.0); // 0.5 kg/m x 2 x 6
    QVERIFY(!t.sobras[2].usado);
    QVERIFY(t.relSobras.isEmpty());
    QCOMPARE(t.progresso, 10.2);
    QVERIFY(t.mensagens.isEmpty());
}

QTEST_GUILESS_MAIN(TstBarras)
#include "tst_barras.moc"
