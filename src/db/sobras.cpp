/*
 * Reads leftover stock and the profile catalogue. calcularTotaisSobras first maps each uppercased
 * profile code to its kind, then adds each leftover's weight to the total and to the bucket for
 * its kind. figuraDoPerfil and perfilCadastrado look a profile code up case-insensitively, using
 * lower() on both sides.
 */
#include "db/sobras.h"

#include "db/conexao.h"

#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace db {

ResultadoDe<TotaisSobras> calcularTotaisSobras(QSqlDatabase banco)
{
    TotaisSobras t;
    // The kind of each profile code; the first row of a code counts.
    QHash<QString, QString> especies;
    // Ordering by codigo perfil makes the first row of a repeated code the one with the lowest
    // number.
    ResultadoDe<QSqlQuery> perfis =
        consultar(banco, u"SELECT "_s + id(u"perfil") + u", "_s + id(u"especie") + u" FROM "_s +
                             id(u"perfil") + u" ORDER BY "_s + id(u"codigo perfil"));
    if (!perfis)
        return perfis.estado();
    QSqlQuery& p = *perfis;
    while (p.next()) {
        // Codes are uppercased here and again for the leftovers, so "ab-1" and "AB-1" are the same
        // profile.
        const QString codigo = p.value(0).toString().toUpper();
        if (!especies.contains(codigo))
            especies.insert(codigo, p.value(1).toString());
    }
    ResultadoDe<QSqlQuery> sobras =
        consultar(banco, u"SELECT "_s + id(u"perfil sobras") + u", "_s + id(u"Quilos sobras") +
                             u" FROM "_s + id(u"sobras"));
    if (!sobras)
        return sobras.estado();
    QSqlQuery& s = *sobras;
    while (s.next()) {
        const double kg = s.value(1).toDouble(); // an empty weight counts as 0
        t.total += kg;
        const QString especie = especies.value(s.value(0).toString().toUpper());
        // Kinds are compared exactly, case included. Any other kind, or a profile not in the
        // catalogue, adds only to the total.
        if (especie == u"TUB")
            t.tubular += kg;
        else if (especie == u"SOL")
            t.solido += kg;
        else if (especie == u"UZIN")
            t.uzinado += kg;
        else if (especie == u"SOLNAT")
            t.solidoNatural += kg;
        else if (especie == u"SOL/CM")
            t.cmCant += kg;
    }
    return t;
}

ResultadoDe<QByteArray> figuraDoPerfil(QSqlDatabase banco, const QString& perfil)
{
    ResultadoDe<QSqlQuery> qLida =
        consultar(banco,
                  u"SELECT "_s + id(u"figura") + u" FROM "_s + id(u"perfil") + u" WHERE lower("_s +
                      id(u"perfil") + u") = lower(?) ORDER BY "_s + id(u"codigo perfil"),
                  {perfil});
    if (!qLida)
        return qLida.estado();
    QSqlQuery& q = *qLida;
    // A missing profile or a null picture is a success with an empty array, not a failure.
    if (!q.next() || q.value(0).isNull())
        return QByteArray();
    return q.value(0).toByteArray();
}

ResultadoDe<bool> perfilCadastrado(QSqlDatabase banco, const QString& perfil)
{
    ResultadoDe<QSqlQuery> qLida =
        consultar(banco,
                  u"SELECT 1 FROM "_s + id(u"perfil") + u" WHERE lower("_s + id(u"perfil") +
                      u") = lower(?)"_s,
                  {perfil.trimmed()});
    if (!qLida)
        return qLida.estado();
    QSqlQuery& q = *qLida;
    // True as soon as any row matches.
    return q.next();
}

} // namespace db
