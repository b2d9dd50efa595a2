#pragma once
// Backups of a database file: consistent copies taken while the database is
// in use (SQLite's online backup), written under a temporary name in the
// target folder and renamed only when complete, so a copy interrupted
// half-way never stands under the final name. The automatic backups live in
// the "backup" folder beside the database (or [BANCO] PastaBackup of the
// settings file), named "<database name>-AAAAMMDD-HHMMSS.db"; the last
// [BANCO] Backups (10 by default) are kept.

#include "db/resultado.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {

// The settings keys of section [BANCO].
inline constexpr char16_t kChavePastaBackup[] = u"PastaBackup";
inline constexpr char16_t kChaveBackups[] = u"Backups";
inline constexpr int kBackupsPadrao = 10;

// The backup folder of the database file `arquivo`.
QString pastaBackup(const QString& arquivo);
// How many automatic backups are kept (at least 1).
int backupsMantidos();

// The name of a backup of `arquivo` taken at `quando`, inside `pasta`.
QString nomeBackup(const QString& pasta, const QString& arquivo, const QDateTime& quando);
// The backups of `arquivo` in its backup folder, newest first.
QStringList backupsDe(const QString& arquivo);

// Writes a consistent copy of the database `origem` (a file, or a server
// address: then a complete SQLite copy through copiarBanco) to `destino`,
// which must not exist. A leftover temporary file of a killed run is
// replaced.
[[nodiscard]] Resultado copiarParaBackup(const QString& origem, const QString& destino);

// A backup of `arquivo` into its backup folder now, then the oldest beyond
// backupsMantidos() removed. Answers the backup's file name.
[[nodiscard]] ResultadoDe<QString> fazerBackup(const QString& arquivo);

// The backup taken when the program closes: at most one a day (none when the
// newest backup is from today; an empty string then). Server databases are
// backed up by the server's own tools: nothing is done for them.
[[nodiscard]] ResultadoDe<QString>
backupDiario(const QString& arquivo, const QDateTime& agora = QDateTime::currentDateTime());

// Checks that `backup` is a sound database of this program that this version
// can open (not damaged, not newer).
[[nodiscard]] Resultado validarBackup(const QString& backup);

// Puts the contents of `backup` into `arquivo`. An existing `arquivo` is
// replaced only with `substituir`, and then a backup of it is taken first
// (a damaged file, or one the copy cannot read, is kept renamed beside it as
// "<name>.danificado-AAAAMMDD-HHMMSS", never among the backups). The backup is checked before
// anything is touched.
inline constexpr int kMotivoDestinoExiste = 201;
[[nodiscard]] Resultado restaurarBackup(const QString& backup, const QString& arquivo,
                                        bool substituir);

} // namespace db
