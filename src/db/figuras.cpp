/*
 * Reads and writes the enlarged-drawing table figura and the header shown above it, through the
 * connection helpers (consultar, escalar, inserir, executar) or a prepared QSqlQuery.
 * incluirFigura and alterarFigura work inside a Transacao that is confirmed only after every step
 * succeeded, and they return the row's number in FiguraGravada. excluirFigura runs a single DELETE
 * with no transaction of its own. Every failure passes through the local falha, which logs it
 * under korvald.db.figuras before wrapping it in a Resultado.
 */
#include "db/figuras.h"

#include "db/conexao.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFiguras, "korvald.db.figuras")

namespace db {

namespace {

// The caller receives the same text that was written to the log.
Resultado falha(const QString& erro)
{
    qCWarning(lcFiguras) << erro;
    return Resultado::falha(erro);
}

const QString kSemTransacao = u"Não foi possível iniciar a transação."_s;

} // namespace

std::optional<double> valorCelula(const QString& texto)
{
    // A blank box means 0, so clearing a box stores zero instead of failing.
    QString t = texto.trimmed();
    if (t.isEmpty())
        return 0.0;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text such as "inf" or "nan" may parse, but isfinite turns it into nullopt.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

ResultadoDe<QString> cabecalhoFiguras(const QSqlDatabase& banco)
{
    ResultadoDe<QSqlQuery> q = consultar(banco, u"SELECT "_s + id(u"NCliente") + u", "_s +
                                                    id(u"NObra") + u" FROM "_s + id(u"reltotal"));
    if (!q)
        return q.estado();
    // No reltotal row means no calculated job, and that gives an empty header, not a failure.
    if (!q->next())
        return QString();
    // Only the first row is read. A customer name of seven characters or fewer leaves nothing
    // after "Cliente: ".
    return QString(u"Cliente: "_s + q->value(0).toString().mid(7) + u" - Obra:  "_s +
                   q->value(1).toString());
}

ResultadoDe<QByteArray> imagemFigura(const QSqlDatabase& banco, qint64 numero)
{
    const ResultadoDe<QVariant> v =
        escalar(banco,
                u"SELECT "_s + id(u"figura") + u" FROM "_s + id(u"figura") + u" WHERE "_s +
                    id(u"numero") + u" = ?"_s,
                {numero});
    if (!v)
        return v.estado();
    // A NULL picture converts to an empty byte array.
    return v->toByteArray();
}

ResultadoDe<FiguraGravada> incluirFigura(const QSqlDatabase& banco, const QString& produto,
                                         const QByteArray& imagem)
{
    Transacao t(banco);
    if (!t.ativa())
        return falha(kSemTransacao);
    // numero is left out so that the database assigns it. produto2 repeats produto, and the three
    // cells start at 0.
    QVariantHash v{{u"produto"_s, produto},
                   {u"produto2"_s, produto},
                   {u"a2"_s, 0.0},
                   {u"b2"_s, 0.0},
                   {u"c2"_s, 0.0}};
    // With no bytes given, the figura column is not set at all and keeps whatever the database
    // puts there.
    if (!imagem.isEmpty())
        v.insert(u"figura"_s, imagem);
    if (Resultado r = inserir(banco, u"figura"_s, v); !r)
        return falha(r.mensagem());
    // The new number is read back as the largest numero inside the same transaction, before
    // confirming. A NULL maximum means no row is visible even after the insert.
    const ResultadoDe<QVariant> lido =
        escalar(banco, u"SELECT MAX("_s + id(u"numero") + u") FROM "_s + id(u"figura"));
    if (!lido)
        return falha(lido.mensagem());
    const QVariant& numero = *lido;
    if (numero.isNull())
        return falha(u"A figura gravada não foi encontrada."_s);
    if (Resultado r = t.confirmar(); !r)
        return falha(r.mensagem());
    return FiguraGravada{numero.toLongLong()};
}

ResultadoDe<FiguraGravada> alterarFigura(const QSqlDatabase& banco, const LinhaFigura& linha,
                                         const QByteArray& imagem)
{
    Transacao t(banco);
    if (!t.ativa())
        return falha(kSemTransacao);
    // The placeholders are positional and follow the order params is built in: the five SET
    // values, then the optional picture, then numero for the WHERE.
    QString sql = u"UPDATE "_s + id(u"figura") + u" SET "_s + id(u"a2") + u" = ?, "_s + id(u"b2") +
                  u" = ?, "_s + id(u"c2") + u" = ?, "_s + id(u"produto") + u" = ?, "_s +
                  id(u"produto2") + u" = ?"_s;
    QVariantList params{linha.a, linha.b, linha.c, linha.produto, linha.produto};
    if (!imagem.isEmpty()) {
        sql += u", "_s + id(u"figura") + u" = ?"_s;
        params << imagem;
    }
    sql += u" WHERE "_s + id(u"numero") + u" = ?"_s;
    params << linha.numero;
    QSqlQuery q(banco);
    if (!q.prepare(sql))
        return falha(db::explicarErroDoBanco(q.lastError().text()));
    for (const QVariant& p : std::as_const(params))
        q.addBindValue(p);
    if (!q.exec())
        return falha(db::explicarErroDoBanco(q.lastError().text()));
    // Zero affected rows means the number no longer exists. Returning here leaves the transaction
    // unconfirmed, so nothing is written.
    if (q.numRowsAffected() == 0)
        return falha(u"A figura número "_s + QString::number(linha.numero) +
                     u" não existe mais."_s);
    if (Resultado r = t.confirmar(); !r)
        return falha(r.mensagem());
    return FiguraGravada{linha.numero};
}

ResultadoDe<FiguraGravada> excluirFigura(const QSqlDatabase& banco, qint64 numero)
{
    // A single DELETE with no Transacao. A number that matches no row still returns that number.
    if (Resultado r = executar(
            banco, u"DELETE FROM "_s + id(u"figura") + u" WHERE "_s + id(u"numero") + u" = ?"_s,
            {numero});
        !r)
        return falha(r.mensagem());
    return FiguraGravada{numero};
}

} // namespace db
