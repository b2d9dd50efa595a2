/*
 * Keeps the program-wide state: the help-page request and the drawing canvas size, held in globals
 * with getters and setters. Also gives a free function that opens a child window through the main
 * window, and one that writes a file's bytes into a database column.
 */
#include "app/modkorvald.h"

#include "app/mdiprincipal.h"
#include "db/conexao.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace app {
namespace {
bool g_pedidoAjuda = false;
// Starts from the struct defaults, 10000 x 5000, until definirTamanhoDesenho replaces it.
TamanhoDesenho g_desenho;
} // namespace

bool pedidoAjuda()
{
    return g_pedidoAjuda;
}
void definirPedidoAjuda(bool pedido)
{
    g_pedidoAjuda = pedido;
}

TamanhoDesenho tamanhoDesenho()
{
    return g_desenho;
}
void definirTamanhoDesenho(TamanhoDesenho t)
{
    g_desenho = t;
}

QWidget* AbrirJanela(const QString& nome)
{
    mdiPrincipal* principal = mdiPrincipal::instancia();
    // Returns nullptr when no main window exists, for example when no mdiPrincipal has been made.
    return principal ? principal->AbrirJanela(nome) : nullptr;
}

db::Resultado GravarArquivoNoCampo(const QString& tabela, const QString& colunaChave,
                                   const QVariant& chave, const QString& coluna,
                                   const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return db::Resultado::falha(QStringLiteral("Não foi possível ler o arquivo ") + arquivo +
                                    u'.');
    // The whole file is held in memory and bound as a single value.
    const QByteArray conteudo = f.readAll();
    // Table and column names go into the SQL text through db::id. The file content and the key are
    // bound as parameters.
    const QString sql = QStringLiteral("UPDATE ") + db::id(tabela) + QStringLiteral(" SET ") +
                        db::id(coluna) + QStringLiteral(" = ? WHERE ") + db::id(colunaChave) +
                        QStringLiteral(" = ?");
    QSqlQuery q(db::ConexaoBanco::banco());
    if (!q.prepare(sql))
        return db::Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    q.addBindValue(conteudo);
    q.addBindValue(chave);
    if (!q.exec())
        return db::Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    // An update that matches no row is a failure, not a silent success.
    if (q.numRowsAffected() == 0)
        return db::Resultado::falha(QStringLiteral("O registro não foi encontrado."));
    return {};
}

} // namespace app
