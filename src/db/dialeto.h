#pragma once
// Every difference between the SQL engines the program runs on, in one place.

#include "db/esquema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db {

class Dialeto {
public:
    virtual ~Dialeto() = default;
    // Column definition for CREATE TABLE (name quoted, type, collation, key).
    virtual QString definicaoColuna(const Coluna& c) const = 0;
    // The physical name of an index. Index names are global in both engines,
    // while the schema's names are per table ("Perfil" on two tables).
    virtual QString nomeIndice(const Tabela& t, const Indice& i) const;
    // Physical names of the existing indexes of a table.
    virtual QStringList indicesExistentes(QSqlDatabase banco, const QString& tabela) const = 0;
    // Statements run right after a connection opens.
    virtual QStringList aoAbrir() const { return {}; }
    // Makes the connection refuse writes until the end of the current
    // transaction (report data sources).
    virtual QString somenteLeitura() const = 0;
    // A statement, run first inside a transaction, that keeps other
    // connections from adding rows to `tabela` until the transaction ends, so
    // that a largest-key-plus-one key read in it stays free. Empty when the
    // engine's own write lock already serialises the insert.
    virtual QString bloquearInclusoes(const QString& tabela) const
    {
        (void)tabela;
        return {};
    }
};

// The dialect of an open connection (by its driver name).
const Dialeto& dialetoDe(const QSqlDatabase& banco);

}  // namespace db
