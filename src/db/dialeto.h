#pragma once
// Every difference between the SQL engines the program runs on, in one place.

#include "db/esquema.h"
#include "db/resultado.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace db {

class InsercaoEmLote;
class LeituraEmLote;

class Dialeto {
public:
    virtual ~Dialeto() = default;
    // Column definition for CREATE TABLE (name quoted, type, collation, key).
    virtual QString definicaoColuna(const Coluna& c) const = 0;
    // The physical name of an index. Index names are global in both engines,
    // while the schema's names are per table ("Perfil" on two tables).
    virtual QString nomeIndice(const Tabela& t, const Indice& i) const;
    // Physical names of the existing indexes of a table.
    virtual ResultadoDe<QStringList> indicesExistentes(QSqlDatabase banco,
                                                       const QString& tabela) const = 0;
    // Statements run right after a connection opens.
    virtual QStringList aoAbrir() const { return {}; }
    // Makes the connection refuse writes until the end of the current
    // transaction (report data sources).
    virtual QString somenteLeitura() const = 0;
    // Opens `copia` (a clone of an open connection, not yet open) as a
    // read-only connection inside a read-only transaction: report data
    // sources run there. Fails when the engine cannot promise that nothing
    // is written; `copia` is then closed.
    virtual Resultado abrirSomenteLeitura(QSqlDatabase& copia) const = 0;
    // Taken in the thread that owns `leitura` (opened by abrirSomenteLeitura):
    // a function that stops the statement running on it and may be called
    // from any thread while `leitura` stays open.
    virtual std::function<void()> interruptor(QSqlDatabase leitura) const = 0;

    // True when `e` says that another connection holds a lock the statement
    // waited for (SQLite busy or locked, PostgreSQL lock not available).
    virtual bool ocupado(const QSqlError& e) const = 0;

    // Starts a transaction that holds the database's write lock from its first
    // statement on, so that every read inside it sees the data no other writer
    // can change before the commit. Waits at most `esperaMs` for the lock.
    // Ends with COMMIT or ROLLBACK sent as statements (see Transacao).
    enum class Inicio { Iniciada, Ocupado, Falhou };
    virtual Inicio iniciarExclusiva(QSqlDatabase banco, int esperaMs, QSqlError* erro) const = 0;
    // A statement, run first inside a transaction, that keeps other
    // connections from adding rows to `tabela` until the transaction ends, so
    // that a largest-key-plus-one key read in it stays free. Empty when the
    // engine's own write lock already serialises the insert.
    virtual QString bloquearInclusoes(const QString& tabela) const
    {
        (void)tabela;
        return {};
    }
    // True when `e` says that the row's unique key is taken.
    virtual bool chaveRepetida(const QSqlError& e) const = 0;
    // True when a failed statement spoils the whole transaction (PostgreSQL):
    // a statement that may fail runs behind a savepoint there.
    virtual bool falhaEstragaTransacao() const { return false; }

    // A statement that moves the automatic key of `t` past the largest key
    // stored, after rows were written with their keys given (demo data, a
    // copy). Empty when the engine always continues from the largest key.
    virtual QString acertarChaveAutomatica(const Tabela& t, const Coluna& chave) const
    {
        (void)t;
        (void)chave;
        return {};
    }

    // The batch INSERT of db/insercaoemlote.h: `sql` has `colunas` positional
    // parameters; a failure when it cannot be prepared. The default goes
    // through QSqlQuery.
    virtual ResultadoDe<std::unique_ptr<InsercaoEmLote>>
    insercaoEmLote(const QSqlDatabase& banco, const QString& sql, qsizetype colunas) const;

    // The rows of a SELECT for db/leituraemlote.h; a failure when it cannot
    // run. The default goes through QSqlQuery.
    virtual ResultadoDe<std::unique_ptr<LeituraEmLote>>
    leituraEmLote(const QSqlDatabase& banco, const QString& sql,
                  const QVariantList& parametros) const;
};

// The dialect of an open connection (by its driver name).
const Dialeto& dialetoDe(const QSqlDatabase& banco);

} // namespace db
