#include "platform/ui/numeros.h"

#include <QRegularExpression>

#include <cmath>

namespace ui {

QString numeroBr(double v, int casas)
{
    // Rounding happens here with std::round rather than in QString::number, so halves go away from
    // zero: 0.125 with casas 2 becomes round(12.5) = 13, then 0.13, shown as "0,13".
    const double escala = std::pow(10.0, casas);
    double arredondado = std::round(v * escala) / escala;
    if (arredondado == 0.0)
        arredondado = 0.0; // no "-0,00"
    QString s = QString::number(arredondado, 'f', casas);
    return s.replace(u'.', u',');
}

QString moedaBr(double v)
{
    QString s = numeroBr(v, 2);
    const qsizetype virgula = s.indexOf(u',');
    const qsizetype inicio = s.startsWith(u'-') ? 1 : 0;
    // Dots go in every three digits leftwards from the comma and stop before the first digit or
    // the minus sign: "-1234567,00" has its comma at 8, so dots land at 5 and then 2, giving
    // "-1.234.567,00".
    for (qsizetype i = virgula - 3; i > inicio; i -= 3)
        s.insert(i, u'.');
    return u"R$ " + s;
}

QString numeroBrLivre(double v)
{
    // Very large or very small values come out in exponent form, so 1e20 gives "1e+20".
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

std::optional<double> lerNumeroBr(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // "nan" and "inf" are read by toDouble, but are no number a person types.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> lerNumeroDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    // A leading currency sign and the blanks after it are dropped, and the sign is split off next,
    // so the patterns below see only digits, dots and commas.
    if (t.startsWith(u"R$"))
        t = t.mid(2).trimmed();
    QString sinal;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        sinal = t.left(1);
        t = t.mid(1);
    }
    // Static, so each pattern is compiled once and shared by every later call.
    static const QRegularExpression milhares(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression pontoDecimal(QStringLiteral("^[0-9]*\\.[0-9]+$"));
    QString inteira, fracao;
    const qsizetype virgula = t.indexOf(u',');
    // With a comma, the left part must be digits or dot-grouped thousands and the right part
    // digits or nothing: "1.234,56" splits into 1234 and 56, and ",5" into an empty whole part and
    // 5.
    if (virgula >= 0) {
        inteira = t.left(virgula);
        fracao = t.mid(virgula + 1);
        if (!fracao.isEmpty() && !digitos.match(fracao).hasMatch())
            return std::nullopt; // a second comma, a point or a letter after the comma
        if (inteira.contains(u'.')) {
            if (!milhares.match(inteira).hasMatch())
                return std::nullopt;
            inteira.remove(u'.');
        } else if (!inteira.isEmpty() && !digitos.match(inteira).hasMatch()) {
            return std::nullopt;
        }
        if (inteira.isEmpty() && fracao.isEmpty())
            return std::nullopt;
    } else if (digitos.match(t).hasMatch()) {
        inteira = t;
    } else if (milhares.match(t).hasMatch() && !t.startsWith(u'0')) {
        inteira = t;
        inteira.remove(u'.');
    } else if (pontoDecimal.match(t).hasMatch()) {
        const qsizetype ponto = t.indexOf(u'.');
        inteira = t.left(ponto);
        fracao = t.mid(ponto + 1);
    } else {
        return std::nullopt;
    }
    // The parts are rebuilt in Qt's form: sign "-", empty whole part and fraction "5" give "-0.5".
    const QString normal = sinal + (inteira.isEmpty() ? QStringLiteral("0") : inteira) +
                           (fracao.isEmpty() ? QString() : u'.' + fracao);
    bool ok = false;
    const double v = normal.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString mensagemNumeroInvalido(const QString& rotulo, const QString& texto)
{
    return QStringLiteral("O valor \"%1\" em \"%2\" não é um número. Digite, por exemplo, "
                          "1.234,56 ou 1234,56.")
        .arg(texto.trimmed(), rotulo.trimmed());
}

} // namespace ui
