/*
 * Holds the database path, its folder and the update folder as file-wide strings. The setters
 * overwrite these strings and the getters return them as they stand. definirCaminhoBanco is the
 * one setter that also derives the folder. For a server address it takes the reports folder from
 * the environment or the settings file. Otherwise it takes the part of the path before its last
 * separator.
 */
#include "platform/files/localbanco.h"

#include "platform/files/ini.h"
#include "platform/files/pastas.h"

namespace files {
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
    // Passing g_pastaBanco as the fallback means a bare file name such as "produtos.mdb" keeps the
    // folder that was already set.
    g_pastaBanco = ehEnderecoServidor(caminho) ? pastaRelatoriosServidor()
                                               : pastaBancoDe(caminho, g_pastaBanco);
}

bool ehEnderecoServidor(const QString& caminho)
{
    return caminho.startsWith(u"postgresql://") || caminho.startsWith(u"postgres://");
}

QString pastaRelatoriosServidor()
{
    if (qEnvironmentVariableIsSet("KORVALD_PASTA_RELATORIOS"))
        return qEnvironmentVariable("KORVALD_PASTA_RELATORIOS").trimmed();
    return lerPerfil(arquivoConfiguracao(), QString::fromUtf16(kSecaoBanco),
                     QString::fromUtf16(kChavePastaRelatorios))
        .trimmed();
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

} // namespace files
