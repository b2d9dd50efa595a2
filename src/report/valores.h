#pragma once
// Number reading and writing shared by the report engine's files.

#include <QString>
#include <QVariant>

#include <optional>

namespace report {

// A value held as a number type (not a text that reads as one).
bool ehNumero(const QVariant& v);

// A value as a number: numbers, yes/no, and texts written the Brazilian way;
// nothing for null, dates and other texts.
std::optional<double> comoNumero(const QVariant& v);

// "1234567,5" -> "1.234.567,5".
QString comMilhar(const QString& numero);

} // namespace report
