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

// Reads a number written with a decimal comma or point by the program itself
// or a settings file ("1,5", "1.5", " 2 "): a point is always a decimal
// point. Empty or invalid text gives nullopt. A box a person types into
// uses lerNumeroDigitado below, which knows thousands separators.
std::optional<double> lerNumeroBr(const QString& texto);

// THE reader of every number box a person types into. Brazilian format:
//   "1.234,56" -> 1234,56    "1234,56" -> 1234,56    "1,5" -> 1,5
//   "1.500" -> 1500          "12.345.678" -> 12345678 (dots group thousands)
//   "1234.56" -> 1234,56     "0.725" -> 0,725 (a single point that cannot be
//                            a thousands separator is the decimal point)
//   "-2,5", "+3", " 7 ", "R$ 1.500,00" (a leading "R$" is allowed)
// Refused (nullopt): empty or blank text, letters, two commas, a point after
// the comma, thousands groups not of three digits ("1.50,00", "1.2.3"), NaN
// and infinities. A refused text is never taken as 0: the caller shows
// mensagemNumeroInvalido() and keeps the box as typed. A caller that takes
// an empty box as 0 tests texto.trimmed().isEmpty() first.
std::optional<double> lerNumeroDigitado(const QString& texto);

// The message for a box whose text lerNumeroDigitado refused, naming the box
// by its caption: 'O valor "1.50,0" em "R$ por dia" não é um número. Digite,
// por exemplo, 1.234,56 ou 1234,56.'
QString mensagemNumeroInvalido(const QString& rotulo, const QString& texto);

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
