#pragma once
// Tables that hold one row (the workshop's settings, the aluminium price
// table): read it, and store it, creating it when the table is empty.

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace db {

// column -> value for `colunas`; nullopt when the table is empty.
ResultadoDe<std::optional<QVariantHash>> lerLinhaUnica(QSqlDatabase banco, const QString& tabela,
                                                       const QStringList& colunas);

// Stores `valores` into the row, inserting it when the table is empty; one
// transaction under the table's write lock, so two first saves never make
// two rows. Every column must be in the schema's table.
Resultado gravarLinhaUnica(QSqlDatabase banco, const QString& tabela, const QVariantHash& valores);

} // namespace db
