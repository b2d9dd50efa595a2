// The reader of the number boxes: Brazilian thousands and decimals, a point
// read as a decimal point only where it cannot group thousands, and every
// text it cannot read refused (never taken as 0).
#include "platform/ui/numeros.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstNumeros : public QObject {
    Q_OBJECT

private slots:
    void lerNumeroDigitado_data();
    void lerNumeroDigitado();
    void mensagemNomeiaOCampo();
};

// Rows give the text, whether it is accepted and, when it is, its value. Refused rows carry 0.0,
// which is never compared.
void TstNumeros::lerNumeroDigitado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<double>("valor");
    QTest::newRow("milhar e centavos") << u"1.234,56"_s << true << 1234.56;
    QTest::newRow("sem milhar") << u"1234,56"_s << true << 1234.56;
    // A point followed by exactly three digits groups thousands, so "1.500" is 1500. In "1.5" and
    // "1234.56" the point cannot group, so it is read as a decimal point.
    QTest::newRow("milhar sem decimais") << u"1.500"_s << true << 1500.0;
    QTest::newRow("milhar com zeros") << u"1.500,00"_s << true << 1500.0;
    QTest::newRow("milhões") << u"12.345.678,9"_s << true << 12345678.9;
    QTest::newRow("ponto decimal inequívoco") << u"1234.56"_s << true << 1234.56;
    QTest::newRow("ponto decimal curto") << u"1.5"_s << true << 1.5;
    QTest::newRow("zero ponto") << u"0.725"_s << true << 0.725;
    QTest::newRow("vírgula inicial") << u",5"_s << true << 0.5;
    QTest::newRow("negativo") << u"-2,5"_s << true << -2.5;
    // Blanks and the "R$" sign around the number are ignored.
    QTest::newRow("espaços e reais") << u"  R$ 1.500,00 "_s << true << 1500.0;
    QTest::newRow("vazio") << u""_s << false << 0.0;
    QTest::newRow("brancos") << u"   "_s << false << 0.0;
    QTest::newRow("letras") << u"abc"_s << false << 0.0;
    QTest::newRow("duas vírgulas") << u"1,5,0"_s << false << 0.0;
    // A group after a thousands point needs three digits, so "1.50,00" is refused.
    QTest::newRow("grupo de dois") << u"1.50,00"_s << false << 0.0;
    QTest::newRow("pontos soltos") << u"1.2.3"_s << false << 0.0;
    // A comma before a point is refused instead of being read in the other convention.
    QTest::newRow("formato americano") << u"1,234.56"_s << false << 0.0;
    QTest::newRow("só vírgula") << u","_s << false << 0.0;
    // "inf" is refused, so no infinite value can reach a number box.
    QTest::newRow("infinito") << u"inf"_s << false << 0.0;
}

void TstNumeros::lerNumeroDigitado()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(double, valor);
    const auto v = ui::lerNumeroDigitado(texto);
    QCOMPARE(v.has_value(), valido);
    // The value is compared only for accepted texts, since a refused one has none.
    if (v)
        QCOMPARE(*v, valor);
}

void TstNumeros::mensagemNomeiaOCampo()
{
    // The message trims the typed text, quotes it together with the field name and ends with two
    // examples of accepted input.
    QCOMPARE(ui::mensagemNumeroInvalido(u"R$ por dia"_s, u" 1.50,0 "_s),
             u"O valor \"1.50,0\" em \"R$ por dia\" não é um número. Digite, por exemplo, "
             u"1.234,56 ou 1234,56."_s);
}

QTEST_GUILESS_MAIN(TstNumeros)
#include "tst_numeros.moc"
