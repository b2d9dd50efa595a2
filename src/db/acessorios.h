#pragma once
// The accessory catalogue (`acessorios`): the writes of the accessory form
// beyond the plain record store.

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// Writes `marca` (the supplier whose codes quotes use) into every row. Runs
// inside the caller's transaction.
Resultado definirMarcaAcessorios(QSqlDatabase banco, const QString& marca);

// Raises every cost price by `percentual` % in one transaction: all prices
// change or none. In fixed point: price + price x percent / 100 rounded to
// four places, ties to even.
Resultado acrescerPrecosAcessorios(QSqlDatabase banco, double percentual);

} // namespace db
