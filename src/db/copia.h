#pragma once
// Copying a whole database between engines (a workstation's file onto a
// server and back).

#include <QSqlDatabase>
#include <QString>

namespace db {

// Moves every automatic key past the largest key stored (after rows were
// written with their keys given). False with *erro on failure.
bool acertarChavesAutomaticas(const QSqlDatabase& banco, QString* erro = nullptr);

// Copies every table of the database at `origem` (a complete database of this
// version) to `destino`: a file that must not exist yet, or an empty server
// database. The destination's tables and rows (pictures included) are
// written in one transaction, so a failure leaves no half copy behind.
// Returns the number of rows copied, or -1 with *erro.
qint64 copiarBanco(const QString& origem, const QString& destino, QString* erro = nullptr);

} // namespace db
