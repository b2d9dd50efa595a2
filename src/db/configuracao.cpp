/*
 * Reads and writes the single settings row by passing the `configurações` table name and its fixed
 * column list to the shared single-row helpers lerLinhaUnica and gravarLinhaUnica.
 */
#include "db/configuracao.h"

#include "db/linhaunica.h"

using namespace Qt::StringLiterals;

namespace db {

namespace {
const QString kTabela = u"configurações"_s;
}

QStringList colunasConfiguracao()
{
    return {u"nome da empresa"_s,  u"endereço empresa"_s, u"cidade empresa"_s, u"uf empresa"_s,
            u"telefone empresa"_s, u"fax empresa"_s,      u"logotipo"_s,       u"roda"_s};
}

ResultadoDe<std::optional<QVariantHash>> lerConfiguracao(QSqlDatabase banco)
{
    return lerLinhaUnica(banco, kTabela, colunasConfiguracao());
}

Resultado gravarConfiguracao(QSqlDatabase banco, const QVariantHash& valores)
{
    return gravarLinhaUnica(banco, kTabela, valores);
}

} // namespace db
