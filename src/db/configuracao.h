#pragma once
// The workshop's own data: the single row of `configurações` (name,
// address, telephones, the logo and the footer picture shown in reports).

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace db {

// The columns the settings form keeps, in the order of its fields.
QStringList colunasConfiguracao();

// The row: column -> value for colunasConfiguracao(); nullopt when the table
// is empty.
ResultadoDe<std::optional<QVariantHash>> lerConfiguracao(QSqlDatabase banco);

// Stores `valores` (columns of colunasConfiguracao()) into the single row,
// creating it when the table is empty. One transaction under the table's
// write lock, so two first saves never make two rows.
Resultado gravarConfiguracao(QSqlDatabase banco, const QVariantHash& valores);

} // namespace db
