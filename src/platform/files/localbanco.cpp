#include "platform/files/localbanco.h"

namespace arquivos {
namespace {
QString g_caminho;
QString g_pastaBanco;
QString g_pastaAtualizacao;
} // namespace

QString caminhoBanco()
{
    return g_caminho;
}

void definirCaminhoBanco(const QString& caminho)
{
    g_caminho = caminho;
    g_pastaBanco = pastaBancoDe(caminho, g_pastaBanco);
}

QString pastaBanco()
{
    return g_pastaBanco;
}
void definirPastaBanco(const QString& pasta)
{
    g_pastaBanco = pasta;
}

QString pastaAtualizacao()
{
    return g_pastaAtualizacao;
}
void definirPastaAtualizacao(const QString& pasta)
{
    g_pastaAtualizacao = pasta;
}

QString pastaBancoDe(const QString& caminho, const QString& anterior)
{
    for (qsizetype i = caminho.size() - 1; i >= 0; --i) {
        if (caminho[i] == u'\\' || caminho[i] == u'/')
            return caminho.left(i);
    }
    return anterior;
}

} // namespace arquivos
