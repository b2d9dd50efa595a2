#pragma once
// Copying a whole database between engines (a workstation's file onto a
// server and back).

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// Moves every automatic key past the largest key stored (after rows were
// written with their keys given).
[[nodiscard]] Resultado acertarChavesAutomaticas(const QSqlDatabase& banco);

// Copies every table of the database at `origem` (a complete database of this
// version) to `destino`: a file that must not exist yet, or an empty server
// database. The destination's tables and rows (pictures included) are
// written in one transaction, so a failure leaves no half copy behind; a file
// is written under the temporary name "<destino>.parcial" and renamed when
// complete (a leftover of a killed run is replaced).
// Answers the number of rows copied.
[[nodiscard]] ResultadoDe<qint64> copiarBanco(const QString& origem, const QString& destino);

} // namespace db
