/*
 * Reads and writes the rows of the profile catalogue that share one profile code, matching the
 * code with lower() on both sides after trimming. somarEstoque opens its own transaction and
 * updates one row by key. It then calls igualarDescricaoPerfil on the same connection, before
 * confirmar, so the descriptive columns reach the sibling rows in the same transaction as the
 * stock change. igualarDescricaoPerfil and excluirCodigoPerfil open no transaction and run inside
 * the caller's.
 */
#include "db/perfis.h"

#include "db/conexao.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace db {

ResultadoDe<QList<BarraPerfil>> barrasDoPerfil(QSqlDatabase banco, const QString& perfil)
{
    // The code is trimmed, and lower() on both sides ignores case, so " ABC " and "abc" select the
    // same rows. Ordering by key gives the same list on every read.
    ResultadoDe<QSqlQuery> qLida =
        consultar(banco,
                  u"SELECT "_s + id(u"codigo perfil") + u", "_s + id(u"medida") + u", "_s +
                      id(u"qtatual") + u" FROM "_s + id(u"perfil") + u" WHERE lower("_s +
                      id(u"perfil") + u") = lower(?) ORDER BY "_s + id(u"codigo perfil"),
                  {perfil.trimmed()});
    if (!qLida)
        return qLida.estado();
    QSqlQuery& q = *qLida;
    QList<BarraPerfil> barras;
    while (q.next())
        barras.append({q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble()});
    return barras;
}

Resultado somarEstoque(QSqlDatabase banco, qint64 chave, double qtde, const QVariantHash& valores)
{
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação."_s);
    QStringList atribuicoes;
    QVariantList params;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        // qtatual is set below as an increment, not overwritten from the form. The key column is
        // never reassigned, because it addresses the row in the WHERE.
        if (it.key() == u"qtatual" || it.key() == u"codigo perfil")
            continue;
        atribuicoes << id(it.key()) + u" = ?"_s;
        params << it.value();
    }
    // COALESCE makes an empty stock count as 0. Without it, NULL plus 3 would stay NULL; with it,
    // a NULL stock plus 3 bars gives 3.
    atribuicoes << id(u"qtatual") + u" = COALESCE("_s + id(u"qtatual") + u", 0) + ?"_s;
    // Bindings must follow the placeholders left to right: the SET values in hash iteration order,
    // then qtde for the increment, then chave for the WHERE.
    params << qtde << chave;
    QSqlQuery q(banco);
    if (!q.prepare(u"UPDATE "_s + id(u"perfil") + u" SET "_s + atribuicoes.join(u", "_s) +
                   u" WHERE "_s + id(u"codigo perfil") + u" = ?"_s))
        return Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    for (const QVariant& p : std::as_const(params))
        q.addBindValue(p);
    if (!q.exec())
        return Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    // Zero affected rows means no row has this key any more. The function returns before
    // confirmar, so the stock change is never confirmed.
    if (q.numRowsAffected() == 0)
        return Resultado::falha(u"o registro não existe mais."_s);
    q.finish();
    // This runs before confirmar, so a failure while spreading the description also keeps the
    // stock change from being confirmed.
    if (Resultado r = igualarDescricaoPerfil(banco, chave); !r)
        return r;
    if (Resultado r = t.confirmar(); !r)
        return r;
    return {};
}

Resultado igualarDescricaoPerfil(const QSqlDatabase& banco, qint64 chave)
{
    static const QStringList kDescricao{u"grama"_s, u"peso"_s, u"perfilantigo"_s, u"especie"_s,
                                        u"usarantigo"_s};
    QStringList nomes{id(u"perfil")};
    for (const QString& c : kDescricao)
        nomes << id(c);
    ResultadoDe<QSqlQuery> linhaLida =
        consultar(banco,
                  u"SELECT "_s + nomes.join(u", "_s) + u" FROM "_s + id(u"perfil") + u" WHERE "_s +
                      id(u"codigo perfil") + u" = ?"_s,
                  {chave});
    if (!linhaLida)
        return linhaLida.estado();
    QSqlQuery& linha = *linhaLida;
    if (!linha.next())
        return Resultado::falha(u"o registro não existe mais."_s);
    QStringList atribuicoes;
    QVariantList params;
    // Value i + 1 of the select belongs to column i of kDescricao, because value 0 is the profile
    // code.
    for (int i = 0; i < kDescricao.size(); ++i) {
        atribuicoes << id(kDescricao.at(i)) + u" = ?"_s;
        params << linha.value(i + 1);
    }
    // The code is read before finish, because the query's values are not available once it is
    // finished.
    const QString codigo = linha.value(0).toString().trimmed();
    linha.finish();
    params << codigo << chave;
    // The update matches every row of the same code (case ignored) except the source row itself.
    // When the code has no other rows, it touches nothing and still succeeds.
    if (Resultado r = executar(banco,
                               u"UPDATE "_s + id(u"perfil") + u" SET "_s +
                                   atribuicoes.join(u", "_s) + u" WHERE lower("_s + id(u"perfil") +
                                   u") = lower(?) AND "_s + id(u"codigo perfil") + u" <> ?"_s,
                               params);
        !r)
        return r;
    return {};
}

Resultado excluirCodigoPerfil(QSqlDatabase banco, const QString& perfil)
{
    // Every bar length of the code is deleted at once. Deleting zero rows is not treated as a
    // failure.
    if (Resultado r = executar(banco,
                               u"DELETE FROM "_s + id(u"perfil") + u" WHERE lower("_s +
                                   id(u"perfil") + u") = lower(?)"_s,
                               {perfil.trimmed()});
        !r)
        return r;
    return {};
}

} // namespace db
