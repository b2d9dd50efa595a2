#include "app/inicio.h"

#include "app/avisos.h"
#include "app/frmsplash.h"
#include "app/janelas.h"
#include "app/log.h"
#include "app/mdiprincipal.h"
#include "db/backup.h"
#include "db/conexao.h"
#include "db/criacao.h"
#include "db/integridade.h"
#include "demo/demo.h"
#include "platform/files/atualizacao.h"
#include "platform/files/ini.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/widgets/dialogoswidgets.h"
#include "platform/ui/widgets/rotinas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace app {
namespace {

QString secaoBanco()
{
    return QString::fromUtf16(files::kSecaoBanco);
}
QString chaveCaminho()
{
    return QString::fromUtf16(files::kChaveCaminho);
}

bool naoEscolhido(const QString& caminho)
{
    return caminho.isEmpty() || caminho == QStringView(kBancoNaoEscolhido);
}

// A database file exists at `caminho`; a database server address (the
// connection understands postgresql:// addresses) is taken as present and
// judged when it is opened.
bool bancoExiste(const QString& caminho)
{
    if (db::ehEnderecoServidor(caminho))
        return true;
    return QFileInfo(caminho).isFile();
}

void avisoBanco(const QString& texto, ui::Icone icone)
{
    ui::dialogos().mensagem(texto, icone, QString::fromUtf16(mensagens::kTituloBanco));
}

// Opens the database. A server that refuses for want of a password gets it
// asked here (hidden while typed, kept in memory only, never written to
// KORVALD.ini). A failure of motivo kSenhaNaoDada when the user gives up
// asking.
constexpr int kSenhaNaoDada = 1;
db::Resultado abrirPedindoSenha(const QString& endereco)
{
    for (int tentativa = 0;; ++tentativa) {
        db::Resultado aberto = db::ConexaoBanco::abrir(endereco);
        if (aberto || !db::ehEnderecoServidor(endereco) || !db::erroDeSenha(aberto.mensagem()) ||
            tentativa >= 3)
            return aberto;
        ui::CursorNormal();
        const std::optional<QString> senha = ui::dialogos().senha(
            (tentativa == 0 ? QString() : QStringLiteral("A senha não foi aceita. ")) +
                u"Digite a senha de " + db::usuarioDoServidor(endereco) + u" para abrir o banco " +
                db::enderecoParaMensagem(endereco) + u':',
            QString::fromUtf16(mensagens::kTituloBanco));
        if (!senha || senha->isEmpty())
            return db::Resultado::falha(aberto.mensagem(), kSenhaNaoDada);
        db::definirSenhaServidor(*senha);
        ui::CursorEspera();
    }
}

// Stores the chosen database in the settings file. A file that cannot be
// written (a read-only program folder) is told: the database is used now,
// but the next start will ask for it again.
void lembrarBanco(const QString& caminho)
{
    const QString ini = files::arquivoConfiguracao();
    if (files::gravarPerfil(ini, secaoBanco(), chaveCaminho(), caminho))
        return;
    avisoBanco(QString::fromUtf16(mensagens::kIniNaoGravado).arg(QDir::toNativeSeparators(ini)),
               ui::Icone::Aviso);
}

// A damaged database file is said plainly, with the latest backup offered.
// True when the backup was restored and the database is open again.
bool oferecerCopiaDeSeguranca(const QString& caminho, const QString& detalhe)
{
    const QStringList copias = db::backupsDe(caminho);
    QString texto = u"O banco de dados " + QDir::toNativeSeparators(caminho) +
                    u" está danificado: partes dele não podem ser lidas.";
    if (copias.isEmpty()) {
        qCWarning(lcApp) << "damaged database, no backup:" << detalhe;
        avisoBanco(texto + u"\n\nNão há cópia de segurança dele na pasta " +
                       QDir::toNativeSeparators(db::pastaBackup(caminho)) +
                       u". Procure o suporte antes de continuar a usá-lo.",
                   ui::Icone::Erro);
        return false;
    }
    const QFileInfo copia(copias.first());
    texto += u"\n\nA cópia de segurança mais recente é " +
             QDir::toNativeSeparators(copia.absoluteFilePath()) + u", de " +
             QLocale(QLocale::Portuguese, QLocale::Brazil)
                 .toString(copia.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm")) +
             u". Deseja restaurá-la agora? O arquivo danificado é guardado antes.";
    ui::CursorNormal();
    if (ui::dialogos().mensagem(texto, ui::Icone::Erro, QString::fromUtf16(mensagens::kTituloBanco),
                                ui::Botoes::SimNao) != ui::Resposta::Sim)
        return false;
    db::ConexaoBanco::fechar();
    ui::CursorEspera();
    const db::Resultado r = db::restaurarBackup(copia.absoluteFilePath(), caminho, true);
    if (!r) {
        avisoBanco(r.mensagem(), ui::Icone::Erro);
        return false;
    }
    const db::Resultado aberto = db::ConexaoBanco::abrir(caminho);
    if (!aberto)
        avisoBanco(aberto.mensagem(), ui::Icone::Erro);
    return aberto.ok();
}

// The quick check of a database just opened; a damaged one offers its
// latest backup (declined, the program goes on with the file as it is).
void verificarAoAbrir(const QString& caminho)
{
    if (db::ehEnderecoServidor(caminho))
        return;
    const db::ResultadoDe<QStringList> problemas =
        db::verificarIntegridade(db::ConexaoBanco::banco(), db::Verificacao::Rapida);
    if (problemas && !problemas->isEmpty())
        oferecerCopiaDeSeguranca(caminho, problemas->first());
}

} // namespace

bool EscolherBanco()
{
    ui::CursorNormal();
    const QString filtro =
        QStringLiteral("Banco de dados (*.mdb *.db *.sqlite *.sqlite3);;Todos os arquivos (*)");
    for (;;) {
        const QString nome = ui::dialogos().abrirArquivo(
            QString::fromUtf16(mensagens::kTituloEscolha), files::pastaPrograma(), filtro);
        // The chooser's own starting name coming back unchanged is a cancel too.
        if (nome.isEmpty() || nome == QStringView(kNomeInicialEscolha))
            return false;
        if (nome.toLower().endsWith(u"*.mdb"))
            continue;
        files::definirCaminhoBanco(nome);
        lembrarBanco(nome);
        return true;
    }
}

bool CriarBancoNovo()
{
    for (;;) {
        if (ui::dialogos().mensagem(QString::fromUtf16(mensagens::kCriarBanco), ui::Icone::Pergunta,
                                    QString::fromUtf16(mensagens::kTituloBanco),
                                    ui::Botoes::SimNao) != ui::Resposta::Sim)
            return false;
        QString nome = ui::dialogos().salvarArquivo(QString::fromUtf16(mensagens::kTituloNovoBanco),
                                                    files::pastaPrograma(),
                                                    QStringLiteral("Banco de dados (*.db)"));
        if (nome.isEmpty())
            return false;
        if (QFileInfo(nome).suffix().isEmpty())
            nome += QStringLiteral(".db");
        const bool demo = ui::dialogos().mensagem(QString::fromUtf16(mensagens::kIncluirDemo),
                                                  ui::Icone::Pergunta,
                                                  QString::fromUtf16(mensagens::kTituloNovoBanco),
                                                  ui::Botoes::SimNao) == ui::Resposta::Sim;
        ui::CursorEspera();
        const db::Resultado criado =
            db::criarArquivoBanco(nome, demo ? &demo::preencherDemo : nullptr);
        ui::CursorNormal();
        if (!criado) {
            ui::dialogos().mensagem(criado.mensagem(), ui::Icone::Erro,
                                    QString::fromUtf16(mensagens::kTituloNovoBanco));
            continue;
        }
        files::definirCaminhoBanco(nome);
        lembrarBanco(nome);
        return true;
    }
}

bool localizarBanco()
{
    QString caminho = files::lerPerfil(files::arquivoConfiguracao(), secaoBanco(), chaveCaminho());
    files::definirCaminhoBanco(caminho);
    if (naoEscolhido(caminho)) {
        avisoBanco(QString::fromUtf16(mensagens::kSelecioneBanco), ui::Icone::Pergunta);
        if (!EscolherBanco())
            CriarBancoNovo();
    }
    for (;;) {
        while (!bancoExiste(files::caminhoBanco())) {
            // A stored path on a share that is down: Cancelar ends the start.
            const bool escolhido = !naoEscolhido(files::caminhoBanco());
            const ui::Resposta r = ui::dialogos().mensagem(
                QString::fromUtf16(mensagens::kBancoNaoEncontrado), ui::Icone::Aviso,
                QString::fromUtf16(mensagens::kTituloBanco),
                escolhido ? ui::Botoes::OkCancelar : ui::Botoes::Ok);
            if (!escolhido || r == ui::Resposta::Cancelar)
                return false;
            EscolherBanco();
        }
        const db::Resultado aberto = abrirPedindoSenha(files::caminhoBanco());
        if (aberto) {
            verificarAoAbrir(files::caminhoBanco());
            return true;
        }
        if (aberto.motivo() == kSenhaNaoDada)
            return false; // the password was not given
        if (aberto.motivo() == db::kMotivoBancoDanificado &&
            oferecerCopiaDeSeguranca(files::caminhoBanco(), aberto.mensagem()))
            return true;
        avisoBanco(aberto.mensagem(), ui::Icone::Aviso);
        if (!EscolherBanco())
            return false;
    }
}

QString caminhoBancoDemo()
{
    return QDir(files::pastaDadosUsuario()).filePath(QStringLiteral("demo/korvald-demo.db"));
}

db::Resultado prepararDemo()
{
    const QString ini = files::arquivoConfiguracao();
    const QString demo = caminhoBancoDemo();
    if (QFileInfo::exists(ini)) {
        const QString atual = files::lerPerfil(ini, secaoBanco(), chaveCaminho());
        if (QFileInfo(atual) != QFileInfo(demo) || QFileInfo::exists(demo))
            return {};
    }
    if (!QFileInfo::exists(demo)) {
        QDir().mkpath(QFileInfo(demo).absolutePath());
        if (db::Resultado r = db::criarArquivoBanco(demo, &demo::preencherDemo); !r)
            return r;
    }
    QDir().mkpath(QFileInfo(ini).absolutePath());
    if (!QFileInfo::exists(ini) && !files::gravarPerfil(ini, secaoBanco(), chaveCaminho(), demo))
        return db::Resultado::falha(QStringLiteral("Não foi possível gravar ") + ini + u'.');
    return {};
}

int Main(QApplication& aplicacao, const QStringList& argumentos)
{
    // Qt's own dialogs (file chooser buttons) in Portuguese when the
    // translations are installed.
    static QTranslator traducao;
    if (traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducao);

    static ui::DialogosWidgets servico;
    ui::definirDialogos(&servico);
    registrarJanelasDoPrograma();

    if (argumentos.contains(QStringLiteral("--demo")) ||
        qEnvironmentVariable("KORVALD_DEMO") == u"1") {
        if (const db::Resultado r = prepararDemo(); !r)
            std::fprintf(stderr, "korvald: %s\n", qPrintable(r.mensagem()));
    }

    // Splash load and activation.
    QPointer<frmSplash> splash = new frmSplash;
    ui::CursorEspera();
    ui::CentralizarTela(splash);
    splash->show();
    QCoreApplication::processEvents();

    const QString prog = files::pastaPrograma();
    files::extrairArquivoInstalacao(prog, files::programaArquivador());

    if (!localizarBanco()) {
        ui::CursorNormal();
        if (splash)
            splash->close();
        return 0;
    }

    ui::CursorEspera();
    if (splash)
        splash->pausa();
    files::definirPastaAtualizacao({});

    auto* principal = new mdiPrincipal;
    principal->setAttribute(Qt::WA_DeleteOnClose);
    principal->definirJanelaAbertura(splash);
    principal->carregar();
    // Without a window manager to maximise it, the window still fills the screen.
    if (QScreen* tela = principal->screen())
        principal->setGeometry(tela->availableGeometry());
    principal->showMaximized();
    // The tips, unless the user asked not to see them at start-up.
    if (mostrarNaAbertura())
        principal->abrirJanela(ui::Janela::Avisos);
    // The main window's first activation closes the splash; where no window
    // manager activates it, the splash goes once the main window is up.
    if (splash)
        QTimer::singleShot(0, splash.data(), &QWidget::close);
    aplicacao.setQuitOnLastWindowClosed(true);
    const int codigo = aplicacao.exec();
    ui::definirDialogos(nullptr);
    return codigo;
}

} // namespace app
