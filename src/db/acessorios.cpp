#include "db/acessorios.h"

#include "db/conexao.h"

using namespace Qt::StringLiterals;

namespace db {

Resultado definirMarcaAcessorios(QSqlDatabase banco, const QString& marca)
{
    QString erro;
    if (!executar(banco, u"UPDATE "_s + id(u"acessorios") + u" SET "_s + id(u"marca") + u" = ?"_s,
                  {marca}, &erro))
        return Resultado::falha(erro);
    return {};
}

Resultado acrescerPrecosAcessorios(QSqlDatabase banco, double percentual)
{
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação."_s);
    QString erro;
    if (!executar(banco,
                  u"UPDATE "_s + id(u"acessorios") + u" SET "_s + id(u"precocusto") + u" = "_s +
                      id(u"precocusto") + u" * ? / 100 + "_s + id(u"precocusto"),
                  {percentual}, &erro))
        return Resultado::falha(erro);
    if (!t.confirmar(&erro))
        return Resultado::falha(erro);
    return {};
}

} // namespace db
