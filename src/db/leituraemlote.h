#pragma once
// The rows of one SELECT read cell by cell, for the long reads of the
// calculation.
//
// The engine's dialect chooses how the rows travel: on SQLite they are read
// straight from the engine's own statement (no row cache, no QVariant per
// cell); elsewhere they come through a forward-only QSqlQuery.
//
// Whatever the engine, a cell reads as the QVariant the Qt driver gives for it
// would convert: valor() is that QVariant, and texto(), real() and inteiro()
// equal its toString(), toDouble() and toLongLong() (texto() of a NULL is a
// null string, real() and inteiro() of a NULL are 0).

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;

namespace db {

class LeituraEmLote {
public:
    virtual ~LeituraEmLote() = default;
    LeituraEmLote(const LeituraEmLote&) = delete;
    LeituraEmLote& operator=(const LeituraEmLote&) = delete;

    // Runs `sql` (built only from schema names; values go in `parametros`) on
    // `banco`; a failure with the driver's text when it cannot run
    // (kMensagemBancoOcupado when another connection holds the database, as
    // db::consultar reports it).
    static ResultadoDe<std::unique_ptr<LeituraEmLote>>
    abrir(const QSqlDatabase& banco, const QString& sql, const QVariantList& parametros);

    // Moves to the next row: true on a row, false after the last one, and a
    // failure with the driver's text (as above) when the engine fails.
    virtual ResultadoDe<bool> proxima() = 0;

    // Cells of the current row, by 0-based column.
    virtual bool nulo(int coluna) const = 0;
    virtual QVariant valor(int coluna) const = 0;
    virtual QString texto(int coluna) const = 0;
    virtual double real(int coluna) const = 0;
    virtual qint64 inteiro(int coluna) const = 0;

protected:
    LeituraEmLote() = default;
};

// The QSqlQuery implementation (any engine), and the one of the engine's own
// statement on an open SQLite connection; for the dialects and the tests.
ResultadoDe<std::unique_ptr<LeituraEmLote>>
leituraPorQSqlQuery(const QSqlDatabase& banco, const QString& sql, const QVariantList& parametros);
ResultadoDe<std::unique_ptr<LeituraEmLote>> leituraSqlite(sqlite3* h, const QString& sql,
                                                          const QVariantList& parametros);

} // namespace db
