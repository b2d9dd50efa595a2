// The fixed-point money type: conversion from the decimal a double stands
// for, products and quotients rounded to four places with ties to even,
// exact sums, reading typed numbers and showing all four places.

#include "calc/dinheiro.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using calc::Dinheiro;

// Every check goes through unidades(), the integer count of ten-thousandths a Dinheiro holds, so
// 12.0 must become 120000 and 1.2345 must become 12345.
class TstDinheiro : public QObject {
    Q_OBJECT

private slots:
    void deDouble_data();
    void deDouble();
    void operacoes_data();
    void operacoes();
    void somaExata();
    void divisaoPorZero();
    void centavos();
    void deTexto_data();
    void deTexto();
    void texto();
};

void TstDinheiro::deDouble_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<qint64>("unidades");
    QTest::newRow("whole") << 12.0 << qint64(120000);
    QTest::newRow("four places") << 1.2345 << qint64(12345);
    // 1.23455 lies halfway between 12345 and 12346 units, so the tie goes to the even 12346. The
    // next row, 1.23465, lies halfway between 12346 and 12347 and also goes to the even 12346.
    QTest::newRow("tie up to even") << 1.23455 << qint64(12346);
    QTest::newRow("tie down to even") << 1.23465 << qint64(12346);
    QTest::newRow("above the tie") << 1.234651 << qint64(12347);
    // The double 0.1 + 0.2 is not exactly 0.3, yet the expected result is 3000 units. The
    // conversion therefore works from the decimal the double stands for, not from its binary
    // value.
    QTest::newRow("binary noise") << 0.1 + 0.2 << qint64(3000);
    // 0.00005 is half a unit and rounds to the even 0. 0.00015 is one and a half units and rounds
    // up to the even 2.
    QTest::newRow("half a unit") << 0.00005 << qint64(0);
    QTest::newRow("one and a half units") << 0.00015 << qint64(2);
    // Negative ties are also settled by the even digit: -2.50005 gives -25000, not -25001.
    QTest::newRow("negative tie") << -2.50005 << qint64(-25000);
    QTest::newRow("negative") << -0.00016 << qint64(-2);
    QTest::newRow("tiny") << 1e-30 << qint64(0);
    QTest::newRow("large") << 123456789.12345 << qint64(1234567891234);
    // NaN has no decimal value and is expected to give 0 units rather than fail.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TstDinheiro::deDouble()
{
    QFETCH(double, valor);
    QFETCH(qint64, unidades);
    QCOMPARE(Dinheiro::deDouble(valor).unidades(), unidades);
}

// Both operands pass through deDouble first, so these rows test only how the product or quotient
// is rounded to four places.
void TstDinheiro::operacoes_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<qint64>("unidades");
    QTest::newRow("product exact") << 1.5 << 2.25 << QChar(u'*') << qint64(33750);
    // 0.0125 × 0.5 = 0.00625 falls between 62 and 63 units and rounds to the even 62. In the next
    // row, 0.0175 × 0.5 = 0.00875 rounds to the even 88.
    QTest::newRow("product tie to even (down)")
        << 0.0125 << 0.5 << QChar(u'*') << qint64(62); // 0.00625
    QTest::newRow("product tie to even (up)")
        << 0.0175 << 0.5 << QChar(u'*') << qint64(88); // 0.00875
    QTest::newRow("product rounds")
        << 1.2345 << 1.2345 << QChar(u'*') << qint64(15240); // 1.52399025
    QTest::newRow("product negative tie") << -0.0125 << 0.5 << QChar(u'*') << qint64(-62);
    // 10/3 = 3.33333… is below the half and stays at 33333. 20/3 = 6.66666… is above the half and
    // goes up to 66667.
    QTest::newRow("quotient") << 10.0 << 3.0 << QChar(u'/') << qint64(33333);
    QTest::newRow("quotient rounds up") << 20.0 << 3.0 << QChar(u'/') << qint64(66667);
    QTest::newRow("quotient tie to even") << 0.0001 << 2.0 << QChar(u'/') << qint64(0); // 0.00005
    QTest::newRow("quotient tie to even (up)")
        << 0.0003 << 2.0 << QChar(u'/') << qint64(2); // 0.00015
    // A negative divisor carries its sign into the result: 1 / -8 = -0.125, which is -1250 units.
    QTest::newRow("quotient negative divisor") << 1.0 << -8.0 << QChar(u'/') << qint64(-1250);
}

void TstDinheiro::operacoes()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QChar, op);
    QFETCH(qint64, unidades);
    const Dinheiro x = Dinheiro::deDouble(a);
    const Dinheiro y = Dinheiro::deDouble(b);
    // Only '*' selects the product; any other op character falls through to division.
    const Dinheiro r = op == u'*' ? x * y : x / y;
    QCOMPARE(r.unidades(), unidades);
}

void TstDinheiro::somaExata()
{
    // Ten thousand additions of 0.0001 land on exactly 1 (a double would not).
    Dinheiro s;
    const Dinheiro u = Dinheiro::deUnidades(1);
    for (int i = 0; i < 10000; ++i)
        s += u;
    QCOMPARE(s, Dinheiro::deInteiro(1));
    // 1 - 0.3 is exactly 0.7, which is 7000 units. Unary minus flips the sign of the 10000 units.
    QCOMPARE((s - Dinheiro::deDouble(0.3)).unidades(), 7000);
    QCOMPARE((-s).unidades(), -10000);
}

void TstDinheiro::divisaoPorZero()
{
    // dividir reports division by zero as an empty optional. The / operator and deFracao give a
    // zero Dinheiro instead, and deFracao(1, 3) keeps four places (3333).
    QVERIFY(!Dinheiro::dividir(Dinheiro::deInteiro(5), Dinheiro()).has_value());
    QCOMPARE(Dinheiro::deInteiro(5) / Dinheiro(), Dinheiro());
    QCOMPARE(Dinheiro::deFracao(1, 0), Dinheiro());
    QCOMPARE(Dinheiro::deFracao(1, 3).unidades(), 3333);
    QCOMPARE(Dinheiro::deFracao(1, 20000).unidades(), 0); // 0.00005: tie to even
}

// The printed figures' rule: to the centavo, ties to even, from the exact value.
void TstDinheiro::centavos()
{
    QCOMPARE(Dinheiro::deUnidades(20050).centavos().unidades(), 20000);   // 2,005 -> 2,00
    QCOMPARE(Dinheiro::deUnidades(20150).centavos().unidades(), 20200);   // 2,015 -> 2,02
    QCOMPARE(Dinheiro::deUnidades(20051).centavos().unidades(), 20100);   // 2,0051 -> 2,01
    QCOMPARE(Dinheiro::deUnidades(-20150).centavos().unidades(), -20200); // symmetric
    // centavosDeFracao rounds 1/3 to the centavo, 0,33 or 3300 units, and gives zero for a zero
    // denominator.
    QCOMPARE(Dinheiro::centavosDeFracao(1, 3).unidades(), 3300);
    QCOMPARE(Dinheiro::centavosDeFracao(1, 0), Dinheiro());
}

void TstDinheiro::deTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("unidades");
    // A comma and a point are both read as the decimal separator, and surrounding blanks are
    // ignored. An empty string or letters give no value, and "-0,00015" is a tie that rounds to
    // the even -2.
    QTest::newRow("comma") << u"12,5"_s << true << qint64(125000);
    QTest::newRow("point") << u"12.5"_s << true << qint64(125000);
    QTest::newRow("blanks") << u" 7 "_s << true << qint64(70000);
    QTest::newRow("negative") << u"-0,00015"_s << true << qint64(-2);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("letters") << u"abc"_s << false << qint64(0);
}

void TstDinheiro::deTexto()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(qint64, unidades);
    const auto v = Dinheiro::deTexto(texto);
    QCOMPARE(v.has_value(), valido);
    // The units are compared only when parsing succeeded; the 0 in the invalid rows only fills the
    // column.
    if (v)
        QCOMPARE(v->unidades(), unidades);
}

void TstDinheiro::texto()
{
    // texto always prints four decimal places with a comma by default. The separator argument
    // replaces the comma, as u'.' does for zero below.
    QCOMPARE(Dinheiro::deDouble(1234.56).texto(), u"1234,5600"_s);
    QCOMPARE(Dinheiro::deDouble(-0.05).texto(), u"-0,0500"_s);
    QCOMPARE(Dinheiro().texto(u'.'), u"0.0000"_s);
}

QTEST_GUILESS_MAIN(TstDinheiro)
#include "tst_dinheiro.moc"
