#pragma once
// What hangs on the keys of the finish and glass price tables: a quote names
// its glass (`Vidro` of `vendas`, `vidro` of its items) and its finish by
// number (`tipo pintura` of `vendas`; the text of `cor anodizacao` of a bar
// order starts with it). A rename of a key in the price grid is carried to
// those rows, so no quote or order is left without its price. Headless.

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// Gives the quotes and items that name the glass `antigo` the name `novo`.
// Runs inside the caller's transaction (the rename of the price row) and
// opens none itself.
Resultado levarNomeVidro(const QSqlDatabase& banco, const QString& antigo, const QString& novo);

// Gives the quotes and bar orders of the finish number `antigo` the number
// `novo` (an order's finish text keeps everything after the number). Runs
// inside the caller's transaction and opens none itself.
Resultado levarNumeroAcabamento(const QSqlDatabase& banco, qint64 antigo, qint64 novo);

} // namespace db
