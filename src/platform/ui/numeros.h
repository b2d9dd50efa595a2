#pragma once
// Numbers as the user sees and types them: Brazilian format, decimal comma,
// no thousands separator ("0.00" shows 1234.5 as "1234,50").

#include <QString>

#include <optional>

namespace ui {

// v with exactly `casas` decimals and a decimal comma, rounded half away from zero.
QString numeroBr(double v, int casas);
// Amounts: "0.00".
inline QString dinheiroBr(double v)
{
    return numeroBr(v, 2);
}
// Money as the reports print it: "R$ 4.323,28" (thousands separated by ".").
QString moedaBr(double v);
// Lengths and weights: "0.000".
inline QString medidaBr(double v)
{
    return numeroBr(v, 3);
}

// v as a message shows a plain number: up to 15 significant digits, no
// trailing zeros, decimal comma (0.725 -> "0,725", 6 -> "6").
QString numeroBrLivre(double v);

// Reads a number typed with a decimal comma or point ("1,5", "1.5", " 2 ").
// Empty or invalid text gives nullopt.
std::optional<double> lerNumeroBr(const QString& texto);

// Number boxes of the catalogue turn a typed "." into ","; formula boxes the reverse.
inline QString pontoParaVirgula(QString s)
{
    return s.replace(u'.', u',');
}
inline QString virgulaParaPonto(QString s)
{
    return s.replace(u',', u'.');
}

} // namespace ui
