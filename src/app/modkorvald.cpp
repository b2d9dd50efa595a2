#include "app/modkorvald.h"

#include "app/mdiprincipal.h"
#include "db/conexao.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace app {
namespace {
bool g_pedidoAjuda = false;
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
    return principal ? principal->AbrirJanela(nome) : nullptr;
}

bool GravarArquivoNoCampo(const QString& tabela, const QString& colunaChave, const QVariant& chave,
                          const QString& coluna, const QString& arquivo, QString* erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível ler o arquivo ") + arquivo + u'.';
        return false;
    }
    const QByteArray conteudo = f.readAll();
    const QString sql = QStringLiteral("UPDATE ") + db::id(tabela) + QStringLiteral(" SET ") +
                        db::id(coluna) + QStringLiteral(" = ? WHERE ") + db::id(colunaChave) +
                        QStringLiteral(" = ?");
    QSqlQuery q(db::ConexaoBanco::banco());
    if (!q.prepare(sql)) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    q.addBindValue(conteudo);
    q.addBindValue(chave);
    if (!q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    if (q.numRowsAffected() == 0) {
        if (erro)
            *erro = QStringLiteral("O registro não foi encontrado.");
        return false;
    }
    return true;
}

} // namespace app
