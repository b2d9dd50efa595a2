/*
 * Deletes a quote or a customer together with every row that refers to it, using DELETE statements
 * with a bound value. excluirVenda and excluirCliente each open a Transacao, run the deletes and
 * confirm only when all of them succeeded. excluirVendasDoCliente and the internal
 * excluirVendaSemTransacao run inside whatever transaction the caller holds. A quote's rows go
 * from vendas first and then from each table of kDependentes in turn, stopping at the first
 * failure. The sale number is bound as text or as an integer, depending on the column's type in
 * the schema.
 */
#include "db/exclusao.h"

#include "db/conexao.h"
#include "db/esquema.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace db {
namespace {

// The tables that hang on a sale number, with the column that carries it, in
// the order they are emptied.
struct Dependente {
    const char16_t* tabela;
    const char16_t* coluna;
};
// Each entry pairs a table with the column that holds the sale number there. The column names
// differ from table to table and must match the schema spelling, because numeroPara looks them up
// to choose the bound type.
constexpr Dependente kDependentes[] = {
    {u"itens vendas calculo", u"codigo venda"},
    {u"itens variavel", u"codigo venda"},
    {u"sobras2", u"codigo venda"},
    {u"Ace2", u"codigo venda"},
    {u"RelPropostaArmazena", u"Venda"},
    {u"gastos", u"numerovenda"},
    {u"ObsDosgastos", u"venda"},
    {u"ObsEmpreita", u"venda"},
    {u"Obshora", u"venda"},
};

// The sale number as the column stores it: some tables keep it as text.
QVariant numeroPara(const QString& tabela, const QString& coluna, qint64 numero)
{
    // An unknown table or column falls back to the integer, as does any type other than text. For
    // example, 42 is bound as "42" for a Texto column and as 42 otherwise.
    const Tabela* t = db::tabela(tabela);
    const Coluna* c = t ? t->coluna(coluna) : nullptr;
    if (c && (c->tipo == Tipo::Texto || c->tipo == Tipo::Memo))
        return QString::number(numero);
    return numero;
}

Resultado apagar(const QSqlDatabase& banco, const QString& tabela, const QString& coluna,
                 qint64 numero)
{
    // Names are quoted through id() and the number goes through a placeholder. A number that
    // matches no row simply deletes nothing.
    const QString sql = u"DELETE FROM "_s + id(tabela) + u" WHERE "_s + id(coluna) + u" = ?"_s;
    return executar(banco, sql, {numeroPara(tabela, coluna, numero)});
}

// The quote's rows; the caller holds the transaction.
Resultado excluirVendaSemTransacao(const QSqlDatabase& banco, qint64 numero)
{
    // The vendas row goes first. Any failure returns at once, and the deletes already made are
    // left for the caller's transaction to undo.
    if (Resultado r = apagar(banco, u"vendas"_s, u"sequencia vendas"_s, numero); !r)
        return r;
    for (const Dependente& d : kDependentes)
        if (Resultado r =
                apagar(banco, QString::fromUtf16(d.tabela), QString::fromUtf16(d.coluna), numero);
            !r)
            return r;
    return {};
}

} // namespace

Resultado excluirVenda(QSqlDatabase banco, qint64 numero)
{
    // Every early return below leaves t unconfirmed, so only a full run reaches confirmar(), whose
    // result is what the caller gets.
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação."_s);
    if (Resultado r = excluirVendaSemTransacao(banco, numero); !r)
        return r;
    return t.confirmar();
}

Resultado excluirVendasDoCliente(QSqlDatabase banco, qint64 codigo)
{
    // The numbers are collected inside a block, so the SELECT's QSqlQuery is destroyed before any
    // quote is deleted.
    QList<qint64> vendas;
    {
        ResultadoDe<QSqlQuery> q =
            consultar(banco,
                      u"SELECT "_s + id(u"sequencia vendas") + u" FROM "_s + id(u"vendas") +
                          u" WHERE "_s + id(u"cliente vendas") + u" = ?"_s,
                      {codigo});
        if (!q)
            return q.estado();
        while (q->next())
            vendas << q->value(0).toLongLong();
    }
    // Stops at the first quote that fails. Quotes deleted before it stay deleted unless the
    // caller's transaction is rolled back.
    for (qint64 v : vendas)
        if (Resultado r = excluirVendaSemTransacao(banco, v); !r)
            return r;
    return {};
}

Resultado excluirCliente(QSqlDatabase banco, qint64 codigo)
{
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação."_s);
    // The quotes are deleted before the customer row and in the same transaction, so a failure at
    // either step leaves both in place.
    if (Resultado r = excluirVendasDoCliente(banco, codigo); !r)
        return r;
    if (Resultado r = apagar(banco, u"clientes"_s, u"sequencia cliente"_s, codigo); !r)
        return r;
    return t.confirmar();
}

} // namespace db
