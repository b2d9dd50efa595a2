#pragma once
// The data's own soundness, beyond the schema: SQLite's integrity check (the
// full one for `db check`, the quick one at start-up) and its foreign-key
// check. A server keeps its own data sound: there both answer no problem.

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QStringList>

namespace db {

enum class Verificacao {
    Rapida,  // PRAGMA quick_check: pages and records, no index contents
    Completa // PRAGMA integrity_check and PRAGMA foreign_key_check
};

// The problems found, one Portuguese line each (the engine's own words
// follow for support); empty when the data is sound. A check that cannot
// even run on a damaged file is one problem, not a failure. Only a
// connection that cannot run statements at all (locked) fails.
[[nodiscard]] ResultadoDe<QStringList> verificarIntegridade(const QSqlDatabase& banco,
                                                            Verificacao tipo);

} // namespace db
