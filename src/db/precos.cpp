/*
 * Carries a rename of a glass name or a finish number in the price grid into the quote and
 * bar-order rows that refer to it. Both functions run plain statements on the caller's connection
 * and open no transaction, so the caller's transaction decides whether earlier updates stay after
 * a later one fails. Every failure is wrapped by falhou with one common Portuguese prefix.
 */
#include "db/precos.h"

#include "db/conexao.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace db {
namespace {

Resultado falhou(const QString& erro)
{
    return Resultado::falha(u"Não foi possível atualizar os orçamentos e pedidos: "_s + erro);
}

} // namespace

Resultado levarNomeVidro(const QSqlDatabase& banco, const QString& antigo, const QString& novo)
{
    // Each table that names a glass, paired with its column; in vendas the column is spelled with
    // a capital V.
    const struct {
        const char16_t* tabela;
        const char16_t* coluna;
    } usos[] = {
        {u"vendas", u"Vidro"}, {u"itens vendas", u"vidro"}, {u"itens vendas calculo", u"vidro"}};
    for (const auto& u : usos) {
        if (Resultado r = executar(banco,
                                   u"UPDATE "_s + id(u.tabela) + u" SET "_s + id(u.coluna) +
                                       u" = ? WHERE "_s + id(u.coluna) + u" = ?"_s,
                                   {novo, antigo});
            !r)
            return falhou(r.mensagem());
    }
    return {};
}

Resultado levarNumeroAcabamento(const QSqlDatabase& banco, qint64 antigo, qint64 novo)
{
    if (Resultado r = executar(banco,
                               u"UPDATE "_s + id(u"vendas") + u" SET "_s + id(u"tipo pintura") +
                                   u" = ? WHERE "_s + id(u"tipo pintura") + u" = ?"_s,
                               {novo, antigo});
        !r)
        return falhou(r.mensagem());
    // The order keeps the list text it was saved with: its leading number.
    static const QRegularExpression numero(u"^(\\s*)(\\d+)"_s);
    // The matches are collected first and written after the loop, so no update runs while the
    // select is still being read on the same connection.
    QList<std::pair<qint64, QString>> mudar;
    ResultadoDe<QSqlQuery> qLida =
        consultar(banco,
                  u"SELECT "_s + id(u"numero pedido") + u", "_s + id(u"cor anodizacao") +
                      u" FROM "_s + id(u"pedido"),
                  {});
    if (!qLida)
        return falhou(qLida.mensagem());
    QSqlQuery& q = *qLida;
    while (q.next()) {
        const QString cor = q.value(1).toString();
        const auto m = numero.match(cor);
        // With antigo 3 and novo 12, " 3 - Preto" keeps its leading spaces and becomes " 12 -
        // Preto". "30 - Branco" captures 30, which is not 3, so it is left alone.
        if (m.hasMatch() && m.captured(2).toLongLong() == antigo)
            mudar.append({q.value(0).toLongLong(),
                          m.captured(1) + QString::number(novo) + cor.mid(m.capturedEnd(2))});
    }
    for (const auto& [pedido, cor] : std::as_const(mudar))
        if (Resultado r =
                executar(banco,
                         u"UPDATE "_s + id(u"pedido") + u" SET "_s + id(u"cor anodizacao") +
                             u" = ? WHERE "_s + id(u"numero pedido") + u" = ?"_s,
                         {cor, pedido});
            !r)
            return falhou(r.mensagem());
    return {};
}

} // namespace db
