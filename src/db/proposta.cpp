/*
 * Reads and stores the customer proposal of the last calculated job. obraDaProposta builds the job
 * data in three reads: the first reltotal row, then the customer's name and phone from that sale
 * and its client record, then the company city. carregarProposta chooses between the sale's stored
 * proposal and the relproposta template. gravarProposta confirms that the sale is still the last
 * calculated one, then replaces both copies in one transaction. Reading and writing share the
 * column list from colunasProposta, so both tables are handled under the same names.
 */
#include "db/proposta.h"

#include "db/conexao.h"
#include "db/esquema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace db {

const QStringList& colunasProposta()
{
    // The list is built from the schema on the first call and then reused. If the schema has no
    // relproposta table, it stays empty for the whole run, and carregarProposta then returns empty
    // texts.
    static const QStringList c = [] {
        QStringList l;
        if (const Tabela* t = tabela(u"relproposta"))
            for (const Coluna& col : t->colunas)
                l << col.nome;
        return l;
    }();
    return c;
}

ResultadoDe<std::optional<ObraDaProposta>> obraDaProposta(QSqlDatabase b)
{
    ResultadoDe<QSqlQuery> q = consultar(
        b, u"SELECT "_s + id(u"numvenda") + u", "_s + id(u"NObra") + u", "_s + id(u"NCliente") +
               u", "_s + id(u"qtde pc calculada") + u", "_s + id(u"TotGeralObra") + u", "_s +
               id(u"cor") + u" FROM "_s + id(u"reltotal") + u" LIMIT 1"_s);
    if (!q)
        return q.estado();
    // An empty reltotal means no job has been calculated; that is a successful nullopt, not a
    // failure.
    if (!q->next())
        return std::optional<ObraDaProposta>();
    ObraDaProposta o;
    // The sale number is read as an integer and formatted back, so a stored 42 or 42.0 becomes
    // "42". It is then turned back into an integer for the sale lookup below.
    o.venda = QString::number(q->value(0).toLongLong());
    o.obra = q->value(1).toString();
    o.cliente = q->value(2).toString();
    o.pecas = q->value(3).toDouble();
    o.precoTotal = q->value(4).toDouble();
    o.cor = q->value(5).toString();
    // COALESCE(NULLIF(TRIM(...), '')) takes the name from the client record unless that name is
    // missing or blank, and otherwise the name stored on the sale. The LEFT JOIN keeps the sale
    // row when the client record is gone, which leaves the phone null.
    ResultadoDe<QSqlQuery> c =
        consultar(b,
                  u"SELECT COALESCE(NULLIF(TRIM(k."_s + id(u"nome cliente") + u"), ''), v."_s +
                      id(u"nome cliente") + u"), k."_s + id(u"telefone cliente") + u" FROM "_s +
                      id(u"vendas") + u" v LEFT JOIN "_s + id(u"clientes") + u" k ON k."_s +
                      id(u"sequencia cliente") + u" = v."_s + id(u"cliente vendas") +
                      u" WHERE v."_s + id(u"sequencia vendas") + u" = ?"_s,
                  {o.venda.toLongLong()});
    if (!c)
        return c.estado();
    // When the sale row is missing, name and phone stay empty instead of the call failing.
    if (c->next()) {
        o.nomeCliente = c->value(0).toString().trimmed();
        o.telefoneCliente = c->value(1).toString().trimmed();
    }
    const ResultadoDe<QVariant> cidade =
        escalar(b, u"SELECT "_s + id(u"cidade empresa") + u" FROM "_s + id(u"configurações"));
    if (!cidade)
        return cidade.estado();
    // A null city becomes an empty text through toString.
    o.cidadeEmpresa = cidade->toString().trimmed();
    return std::optional<ObraDaProposta>(std::move(o));
}

namespace {

TextosProposta lerLinha(QSqlQuery& q)
{
    TextosProposta t;
    const QSqlRecord r = q.record();
    for (const QString& c : colunasProposta()) {
        // QSqlRecord::value gives a null QVariant both for a column missing from the result and
        // for a NULL value. Either way the column is left out, so callers can tell "no text" from
        // an empty text.
        const QVariant v = r.value(c);
        if (!v.isNull())
            t.insert(c, v.toString());
    }
    return t;
}

} // namespace

ResultadoDe<PropostaCarregada> carregarProposta(QSqlDatabase b, const QString& venda)
{
    // An empty sale number skips the per-sale lookup and goes straight to the template.
    if (!venda.isEmpty()) {
        ResultadoDe<QSqlQuery> q = consultar(b,
                                             u"SELECT * FROM "_s + id(u"RelPropostaArmazena") +
                                                 u" WHERE "_s + id(u"Venda") + u" = ?"_s,
                                             {venda.toLongLong()});
        if (!q)
            return q.estado();
        // When the sale has no stored row, the code falls through to the template instead of
        // returning nothing.
        if (q->next())
            return PropostaCarregada{lerLinha(*q), OrigemProposta::DaVenda};
    }
    ResultadoDe<QSqlQuery> q =
        consultar(b, u"SELECT * FROM "_s + id(u"relproposta") + u" LIMIT 1"_s);
    if (!q)
        return q.estado();
    if (q->next())
        return PropostaCarregada{lerLinha(*q), OrigemProposta::Modelo};
    // When neither table has a row, the struct defaults give empty texts with origin Nenhuma.
    return PropostaCarregada{};
}

Resultado gravarProposta(QSqlDatabase b, const QString& venda, const TextosProposta& textos)
{
    // Every statement from here up to confirmar runs inside this one transaction.
    Transacao tr(b);
    if (!tr.ativa())
        return Resultado::falha(db::textoDoErro(b, b.lastError()));
    // The last calculated job is read again inside the transaction. The save is refused when there
    // is no job, or when another job has replaced the one the proposal was written for.
    const ResultadoDe<QString> atual = ultimaVendaCalculada(b);
    if (!atual)
        return atual.estado();
    if (atual->isEmpty())
        return recusarEscrita(RecusaEscrita::SemTrabalho);
    if (*atual != venda)
        return recusarEscrita(RecusaEscrita::TrabalhoSubstituido);

    QVariantHash linha;
    // Every proposal column is set, absent texts as null, so the new rows hold exactly the given
    // texts.
    for (const QString& c : colunasProposta())
        linha.insert(c, textos.contains(c) ? QVariant(textos.value(c)) : QVariant());
    const qint64 numero = venda.toLongLong();
    // Deleting before inserting keeps one RelPropostaArmazena row per sale, so a second save for
    // the same sale replaces the first.
    if (Resultado r = executar(b,
                               u"DELETE FROM "_s + id(u"RelPropostaArmazena") + u" WHERE "_s +
                                   id(u"Venda") + u" = ?"_s,
                               {numero});
        !r)
        return r;
    // Only the per-sale row gets the Venda column; relproposta gets the same texts without it.
    QVariantHash comVenda = linha;
    comVenda.insert(u"Venda"_s, numero);
    if (Resultado r = inserir(b, u"RelPropostaArmazena"_s, comVenda); !r)
        return r;
    // relproposta is emptied before its insert, so it holds just the latest saved proposal, which
    // carregarProposta reads as the template.
    if (Resultado r = executar(b, u"DELETE FROM "_s + id(u"relproposta")); !r)
        return r;
    if (Resultado r = inserir(b, u"relproposta"_s, linha); !r)
        return r;
    return tr.confirmar();
}

} // namespace db
