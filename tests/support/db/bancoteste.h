#pragma once
// A fresh database for tests: every table of the schema, no rows, opened as
// the shared connection. A file in a temporary folder, or, when the test runs
// on the test suite's PostgreSQL server (KORVALD_TESTE_POSTGRESQL holds the
// address of its maintenance database), a new database on that server,
// dropped at the end.

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace db {

// True when the tests of this run use the PostgreSQL server.
bool testeEmPostgres();

class BancoTemporario {
public:
    // demo = true fills the demonstration data.
    explicit BancoTemporario(bool demo = false);
    ~BancoTemporario();
    BancoTemporario(const BancoTemporario&) = delete;
    BancoTemporario& operator=(const BancoTemporario&) = delete;
    bool ok() const { return ok_; }
    QString erro() const { return erro_; }
    // The database's address: the file's path, or the server address.
    QString arquivo() const { return arquivo_; }
    // A temporary folder of the test (beside the file on SQLite).
    QString pasta() const { return dir_.path(); }
    QSqlDatabase banco() const;

    // A new empty database with every table (or the demo), not opened:
    // its address, or "" with *erro. On the server it is dropped with the
    // BancoTemporario that made it.
    QString criarOutro(bool demo, QString* erro = nullptr);

    // The address of a database that does not exist yet (a file) or is
    // empty (a new server database, dropped with this one): a target for
    // db::copiarBanco. "" with *erro.
    QString enderecoVazio(QString* erro = nullptr);

private:
    // enderecoVazio, on the server a copy of the database `modelo` when given.
    QString novoBanco(const QString& modelo, QString* erro);

    QTemporaryDir dir_;
    QString arquivo_;
    QString erro_;
    QStringList criados_; // server databases to drop
    bool ok_ = false;
};

} // namespace db
