// The main window's database entries: backups and another database.
#include "app/inicio.h"
#include "app/log.h"
#include "app/mdiprincipal.h"
#include "db/backup.h"
#include "db/conexao.h"
#include "platform/files/ini.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/widgets/rotinas.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace app {
namespace {

// Default title of every message box raised through avisar in this file; only AbrirOutroBanco
// passes a title of its own.
const QString kTitulo = u"Cópia de Segurança"_s;

// True only when the connection names a path that is not empty and that db::ehEnderecoServidor
// does not take for a server address; each backup entry checks this first and, when it is false,
// only informs the user and returns.
bool bancoEmArquivo()
{
    const QString caminho = db::ConexaoBanco::arquivo();
    return !caminho.isEmpty() && !db::ehEnderecoServidor(caminho);
}

// The cursor goes back to normal before the box opens, so a CursorEspera set earlier in the action
// does not stay on while the dialog waits for the user.
void avisar(const QString& texto, ui::Icone icone, const QString& titulo = kTitulo)
{
    ui::CursorNormal();
    ui::dialogos().mensagem(texto, icone, titulo);
}

} // namespace

// With no database path, the title is the fixed base alone; otherwise the base, " - ", and either
// the server address as db::enderecoParaMensagem words it or the file's absolute path with native
// separators.
void mdiPrincipal::atualizarTitulo()
{
    const QString base = u"KORVALD - Sistema de Cálculo para Tempera"_s;
    const QString caminho = db::ConexaoBanco::arquivo();
    if (caminho.isEmpty()) {
        setWindowTitle(base);
        return;
    }
    const QString nome = db::ehEnderecoServidor(caminho)
                             ? db::enderecoParaMensagem(caminho)
                             : QDir::toNativeSeparators(QFileInfo(caminho).absoluteFilePath());
    setWindowTitle(base + u" - "_s + nome);
}

// Each child may refuse to close, so success is judged by whether any subwindow is left; callers
// stop their action when one is.
bool mdiPrincipal::fecharJanelasFilhas()
{
    mdi_->closeAllSubWindows();
    return mdi_->subWindowList().isEmpty();
}

void mdiPrincipal::FazerCopiaSeguranca()
{
    if (!bancoEmArquivo()) {
        avisar(u"O banco de dados está num servidor: as cópias dele são feitas no servidor "
               u"(pg_dump) ou com korvald-cli db backup."_s,
               ui::Icone::Informacao);
        return;
    }
    ui::CursorEspera();
    // On success the result holds the path of the copy written, which the final message shows; on
    // failure its message is logged and shown and nothing else happens.
    const db::ResultadoDe<QString> feito = db::fazerBackup(db::ConexaoBanco::arquivo());
    if (!feito) {
        qCWarning(lcApp) << "backup failed:" << feito.mensagem();
        avisar(feito.mensagem(), ui::Icone::Aviso);
        return;
    }
    avisar(u"Cópia de segurança gravada em "_s + QDir::toNativeSeparators(*feito) + u'.',
           ui::Icone::Informacao);
}

// Order matters: the file is chosen, confirmed and validated while the windows are still open, and
// only then are the children closed and the connection closed under the file being replaced.
void mdiPrincipal::RestaurarCopiaSeguranca()
{
    if (!bancoEmArquivo()) {
        avisar(u"O banco de dados está num servidor: restaure-o com as ferramentas do servidor."_s,
               ui::Icone::Informacao);
        return;
    }
    const QString arquivo = db::ConexaoBanco::arquivo();
    const QString backup = ui::dialogos().abrirArquivo(
        u"Escolha a cópia de segurança a restaurar"_s, db::pastaBackup(arquivo),
        u"Cópias de segurança (*.db);;Todos os arquivos (*)"_s);
    if (backup.isEmpty())
        return;
    if (ui::dialogos().mensagem(
            u"Restaurar a cópia "_s + QDir::toNativeSeparators(backup) +
                u"?\n\nO banco de dados atual será substituído por ela (ele é guardado antes na "
                u"pasta das cópias). As janelas abertas serão fechadas."_s,
            ui::Icone::Pergunta, kTitulo, ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    // A backup that fails validation is reported before any window closes, so a bad file leaves
    // the session as it was.
    if (const db::Resultado valida = db::validarBackup(backup); !valida) {
        avisar(valida.mensagem(), ui::Icone::Aviso);
        return;
    }
    // If a child refuses to close, the restore is abandoned with the connection still open.
    if (!fecharJanelasFilhas())
        return;
    ui::CursorEspera();
    db::ConexaoBanco::fechar();
    const db::Resultado restaurado = db::restaurarBackup(backup, arquivo, true);
    // The same path is reopened whatever the restore returned, so the program tries to keep a
    // database open even after a failed restore.
    const db::Resultado reaberto = db::ConexaoBanco::abrir(arquivo);
    atualizarTitulo();
    // A restore failure is reported as a warning; a failed reopen is reported as an error only
    // when the restore itself succeeded.
    if (!restaurado) {
        qCWarning(lcApp) << "restore failed:" << restaurado.mensagem();
        avisar(restaurado.mensagem(), ui::Icone::Aviso);
    } else if (!reaberto) {
        avisar(reaberto.mensagem(), ui::Icone::Erro);
    } else {
        avisar(u"Cópia de segurança restaurada."_s, ui::Icone::Informacao);
    }
}

void mdiPrincipal::AbrirPastaCopias()
{
    if (!bancoEmArquivo()) {
        avisar(u"O banco de dados está num servidor: não há pasta de cópias nesta estação."_s,
               ui::Icone::Informacao);
        return;
    }
    const QString pasta = db::pastaBackup(db::ConexaoBanco::arquivo());
    // mkpath creates the folder when it is missing so there is something to open; a failure of
    // either step gives the same warning.
    if (!QDir().mkpath(pasta) || !QDesktopServices::openUrl(QUrl::fromLocalFile(pasta)))
        avisar(u"Não foi possível abrir a pasta das cópias: "_s + QDir::toNativeSeparators(pasta) +
                   u'.',
               ui::Icone::Aviso);
}

// The children close first; the current path and the value stored in the configuration file are
// kept so that a failed open can put both back.
void mdiPrincipal::AbrirOutroBanco()
{
    if (!fecharJanelasFilhas())
        return;
    const QString anterior = db::ConexaoBanco::arquivo();
    const QString ini = files::arquivoConfiguracao();
    const QString chave = QString::fromUtf16(files::kChaveCaminho);
    const QString secao = QString::fromUtf16(files::kSecaoBanco);
    const QString gravadoAntes = files::lerPerfil(ini, secao, chave);
    // EscolherBanco is tried first and CriarBancoNovo only when it returns false; if neither does,
    // the old connection, never closed here, stays in use.
    if (!EscolherBanco() && !CriarBancoNovo())
        return;
    // The path to open is read back from files::caminhoBanco after the choice.
    const QString novo = files::caminhoBanco();
    ui::CursorEspera();
    const db::Resultado aberto = db::ConexaoBanco::abrir(novo);
    if (!aberto) {
        // The database in use stays the one that was open.
        files::definirCaminhoBanco(anterior);
        // The stored value is written back only when there was one before.
        if (!gravadoAntes.isEmpty())
            (void)files::gravarPerfil(ini, secao, chave, gravadoAntes);
        const db::Resultado reaberto = db::ConexaoBanco::abrir(anterior);
        avisar(aberto.mensagem(), ui::Icone::Aviso, u"Banco de dados"_s);
        if (!reaberto)
            avisar(reaberto.mensagem(), ui::Icone::Erro, u"Banco de dados"_s);
    }
    // The title is refreshed on both outcomes, naming the new database or the previous one that
    // was reopened.
    ui::CursorNormal();
    atualizarTitulo();
}

} // namespace app
