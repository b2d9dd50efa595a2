/*
 * Sets up and removes a trigger named falha that makes writes to one table abort with a chosen
 * message. Both functions choose the SQL by whether the connection's driver is QPSQL. On QPSQL a
 * shared plpgsql function raises the message. On the other engine a RAISE(ABORT) trigger body
 * carries it.
 */
#include "db/falhateste.h"

#include "db/conexao.h"

using namespace Qt::StringLiterals;

namespace db {
namespace {

bool servidor(const QSqlDatabase& banco)
{
    return banco.driverName() == u"QPSQL";
}

// Doubles each single quote and wraps the text in quotes, e.g. it's becomes 'it''s'.
QString literal(QString texto)
{
    texto.replace(u'\'', QStringLiteral("''"));
    return u'\'' + texto + u'\'';
}

} // namespace

bool criarFalha(const QSqlDatabase& banco, const QString& tabela, const QString& momento,
                const QString& mensagem, const QString& condicao)
{
    if (!servidor(banco)) {
        return static_cast<bool>(
            executar(banco, u"CREATE TRIGGER falha BEFORE " + momento + u" ON " + id(tabela) +
                                (condicao.isEmpty() ? QString() : u" WHEN " + condicao) +
                                u" BEGIN SELECT RAISE(ABORT, " + literal(mensagem) + u"); END"));
    }
    // The message reaches the function as TG_ARGV[0], so one function serves every message, and
    // CREATE OR REPLACE lets later calls reuse it.
    return executar(banco, u"CREATE OR REPLACE FUNCTION korvald_falha() RETURNS trigger "
                           u"LANGUAGE plpgsql AS $f$ BEGIN RAISE EXCEPTION '%', TG_ARGV[0]; "
                           u"END $f$"_s) &&
           executar(banco, u"CREATE TRIGGER falha BEFORE " + momento + u" ON " + id(tabela) +
                               u" FOR EACH ROW" +
                               (condicao.isEmpty() ? QString() : u" WHEN (" + condicao + u')') +
                               u" EXECUTE FUNCTION korvald_falha(" + literal(mensagem) + u')');
}

bool removerFalha(const QSqlDatabase& banco, const QString& tabela)
{
    // Here DROP TRIGGER names no table, while the server form below needs ON with the table name.
    if (!servidor(banco))
        return static_cast<bool>(executar(banco, QStringLiteral("DROP TRIGGER falha")));
    return static_cast<bool>(executar(banco, u"DROP TRIGGER falha ON " + id(tabela)));
}

} // namespace db
