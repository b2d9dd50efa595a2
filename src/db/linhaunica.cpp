/*
 * Reads and writes single-row tables by name, after checking the table and every column against
 * the schema, so only schema names ever reach the SQL text. Reading selects the listed columns and
 * takes the first row. Writing runs in one transaction: it takes the dialect's insertion lock,
 * counts the rows, then inserts when the count is zero and otherwise updates every row.
 */
#include "db/linhaunica.h"

#include "db/conexao.h"
#include "db/dialeto.h"
#include "db/esquema.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace db {

namespace {

Resultado verificar(const QString& tabela, const QStringList& colunas)
{
    const Tabela* t = db::tabela(tabela);
    // A schema hit whose stored name differs from the one asked for is rejected, so only the exact
    // schema spelling passes.
    if (!t || t->nome != tabela)
        return Resultado::falha(u"A tabela "_s + tabela + u" não existe no esquema."_s);
    for (const QString& c : colunas) {
        const Coluna* col = t->coluna(c);
        if (!col || col->nome != c)
            return Resultado::falha(u"A coluna "_s + c + u" não existe na tabela "_s + tabela +
                                    u"."_s);
    }
    return {};
}

} // namespace

ResultadoDe<std::optional<QVariantHash>> lerLinhaUnica(QSqlDatabase banco, const QString& tabela,
                                                       const QStringList& colunas)
{
    if (Resultado r = verificar(tabela, colunas); !r)
        return r;
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << id(c);
    ResultadoDe<QSqlQuery> qLida =
        consultar(banco, u"SELECT "_s + nomes.join(u", "_s) + u" FROM "_s + id(tabela), {});
    if (!qLida)
        return qLida.estado();
    QSqlQuery& q = *qLida;
    // An empty table is not a failure: it answers an empty optional.
    if (!q.next())
        return std::optional<QVariantHash>();
    QVariantHash v;
    for (int i = 0; i < colunas.size(); ++i)
        v.insert(colunas.at(i), q.value(i));
    return std::optional<QVariantHash>(v);
}

Resultado gravarLinhaUnica(QSqlDatabase banco, const QString& tabela, const QVariantHash& valores)
{
    if (Resultado r = verificar(tabela, valores.keys()); !r)
        return r;
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação."_s);
    // An empty string means the dialect needs no separate lock statement. Otherwise the lock is
    // taken before counting, so two concurrent first saves cannot both see an empty table.
    const QString bloqueio = dialetoDe(banco).bloquearInclusoes(tabela);
    if (!bloqueio.isEmpty())
        if (Resultado r = executar(banco, bloqueio); !r)
            return r;
    ResultadoDe<QSqlQuery> contagem = consultar(banco, u"SELECT COUNT(*) FROM "_s + id(tabela));
    if (!contagem)
        return contagem.estado();
    QSqlQuery& q = *contagem;
    if (!q.next())
        return Resultado::falha(u"A tabela "_s + tabela + u" não pôde ser contada."_s);
    const bool vazia = q.value(0).toLongLong() == 0;
    // The count query is released before the write runs on the same connection.
    q.finish();
    QStringList colunas;
    QStringList marcas;
    QVariantList params;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        colunas << id(it.key());
        // An insert uses bare placeholders and an update uses "col = ?". colunas, marcas and
        // params are filled in the same pass over the hash, so their orders always agree.
        marcas << (vazia ? u"?"_s : id(it.key()) + u" = ?"_s);
        params << it.value();
    }
    // An empty hash writes nothing, but the transaction is still confirmed.
    if (!colunas.isEmpty()) {
        // The table holds one row: an update applies to it.
        const QString sql =
            vazia ? QString(u"INSERT INTO "_s + id(tabela) + u" ("_s + colunas.join(u", "_s) +
                            u") VALUES ("_s + marcas.join(u", "_s) + u")"_s)
                  : QString(u"UPDATE "_s + id(tabela) + u" SET "_s + marcas.join(u", "_s));
        if (Resultado r = executar(banco, sql, params); !r)
            return r;
    }
    if (Resultado r = t.confirmar(); !r)
        return r;
    return {};
}

} // namespace db
