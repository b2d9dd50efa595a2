#include "platform/ui/numeros.h"

#include <cmath>

namespace ui {

QString numeroBr(double v, int casas)
{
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
    for (qsizetype i = virgula - 3; i > inicio; i -= 3)
        s.insert(i, u'.');
    return u"R$ " + s;
}

QString numeroBrLivre(double v)
{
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

} // namespace ui
