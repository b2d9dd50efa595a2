/*
 * Holds the accessory-table writes. The price raise reads every key and non-null price first,
 * computes each new price in fixed point with Dinheiro, then updates the rows one by one. All of
 * this happens inside one Transacao that commits only after every update succeeded.
 */
#include "db/acessorios.h"

#include "db/conexao.h"
#include "db/dinheiro.h"

#include <QList>
#include <QSqlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace db {

Resultado definirMarcaAcessorios(QSqlDatabase banco, const QString& marca)
{
    // Opens no transaction of its own: the UPDATE has no WHERE, so it reaches every row, and a
    // failure is returned as it came.
    if (Resultado r = executar(
            banco, u"UPDATE "_s + id(u"acessorios") + u" SET "_s + id(u"marca") + u" = ?"_s,
            {marca});
        !r)
        return r;
    return {};
}

Resultado acrescerPrecosAcessorios(QSqlDatabase banco, double percentual)
{
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação."_s);
    const QString chave = id(u"código acessorio");
    const QString preco = id(u"precocusto");
    ResultadoDe<QSqlQuery> qLida =
        consultar(banco,
                  u"SELECT "_s + chave + u", "_s + preco + u" FROM "_s + id(u"acessorios") +
                      u" WHERE "_s + preco + u" IS NOT NULL"_s,
                  {});
    if (!qLida)
        return qLida.estado();
    QSqlQuery& q = *qLida;
    // price + price x percent / 100, exact, rounded once to four places.
    const Dinheiro p = Dinheiro::deDouble(percentual);
    QList<std::pair<QVariant, Dinheiro>> novos;
    while (q.next()) {
        const Dinheiro antigo = Dinheiro::deDouble(q.value(1).toDouble());
        // Both unidades values carry kEscala, so their product carries it twice; the divisor
        // removes both scales and the 100 of the percent. For example, a price of 10 and a percent
        // of 5 give an increment of 0.5, rounded once to four places.
        const Dinheiro acrescimo =
            Dinheiro::deFracao(static_cast<Int128>(antigo.unidades()) * p.unidades(),
                               static_cast<Int128>(Dinheiro::kEscala) * Dinheiro::kEscala * 100, 4,
                               Dinheiro::Desempate::par);
        novos.append({q.value(0), antigo + acrescimo});
    }
    // Releases the SELECT's result before the UPDATEs run on the same connection, which is why the
    // new prices are collected in novos first.
    q.finish();
    // Any failed UPDATE returns early; the Transacao destructor then rolls back, so no price is
    // left changed.
    for (const auto& [codigo, novo] : std::as_const(novos))
        if (Resultado r = executar(banco,
                                   u"UPDATE "_s + id(u"acessorios") + u" SET "_s + preco +
                                       u" = ? WHERE "_s + chave + u" = ?"_s,
                                   {novo.paraDouble(), codigo});
            !r)
            return r;
    if (Resultado r = t.confirmar(); !r)
        return r;
    return {};
}

} // namespace db
