#pragma once
// For the reads of this layer whose functions answer no failure yet: the
// failure is written to the log (korvald.db) with the place that lost it,
// and the read goes on as empty. New reads answer ResultadoDe instead.

#include "db/conexao.h"
#include "db/log.h"

namespace db {

// The query, or an inactive one (no rows) after logging the failure.
inline QSqlQuery consultarLogando(const char* onde, QSqlDatabase banco, const QString& sql,
                                  const QVariantList& params = {})
{
    ResultadoDe<QSqlQuery> q = consultar(banco, sql, params);
    if (q)
        return *q;
    qCWarning(lcDb) << onde << "read failed:" << q.mensagem();
    return QSqlQuery(banco);
}

// The value, or a null QVariant after logging the failure.
inline QVariant escalarLogando(const char* onde, const QSqlDatabase& banco, const QString& sql,
                               const QVariantList& params = {})
{
    const ResultadoDe<QVariant> v = escalar(banco, sql, params);
    if (v)
        return *v;
    qCWarning(lcDb) << onde << "read failed:" << v.mensagem();
    return {};
}

} // namespace db
