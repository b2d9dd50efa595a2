#pragma once
// A write that fails on purpose, on either engine: a trigger that aborts the
// statement, for tests of what a failure in the middle of a transaction
// leaves behind.

#include <QSqlDatabase>
#include <QString>

namespace db {

// Makes every row `momento` ("INSERT", "UPDATE" or "DELETE") on `tabela`
// fail with `mensagem`; with `condicao` (an SQL test over NEW or OLD) only the
// rows that meet it. One such failure per table at a time.
bool criarFalha(const QSqlDatabase& banco, const QString& tabela, const QString& momento,
                const QString& mensagem, const QString& condicao = {});
// Removes the failure of `tabela`.
bool removerFalha(const QSqlDatabase& banco, const QString& tabela);

} // namespace db
