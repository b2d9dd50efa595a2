// korvald-cli: the headless tool.
#include "db/conexao.h"
#include "main/cli/cli.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Printed on stderr with exit code 2 when no command is given or the command is unknown, and on
// stdout with exit code 0 for help.
const char kUso[] =
    "uso: korvald-cli COMANDO [OPÇÕES]\n"
    "\n"
    "  db create ARQUIVO [--demo]     cria um banco de dados vazio (ou de demonstração)\n"
    "                                 e copia os arquivos de relatório para a pasta dele\n"
    "                                 (ou, num endereço postgresql://, cria as tabelas\n"
    "                                 num banco vazio do servidor)\n"
    "  db check ARQUIVO               verifica os dados (integridade) e lista tabelas,\n"
    "                                 colunas e índices que faltam\n"
    "  db upgrade ARQUIVO             atualiza um banco de uma versão anterior do programa\n"
    "  db backup ARQUIVO [DESTINO]    cópia de segurança (na pasta backup ao lado do banco,\n"
    "                                 ou em DESTINO)\n"
    "  db restore COPIA ARQUIVO [--substituir]\n"
    "                                 restaura uma cópia de segurança (um ARQUIVO existente\n"
    "                                 só com --substituir, e é guardado antes)\n"
    "  db copy ORIGEM DESTINO         copia todo o banco (figuras inclusive) para um arquivo\n"
    "                                 novo ou um banco vazio do servidor\n"
    "  calc --db ARQUIVO --venda N    calcula o orçamento N gravado no banco\n"
    "                                 (--orcamento N é o mesmo que --venda N)\n"
    "  report --db ARQUIVO REL.rpt [--pdf SAIDA.pdf] [--xlsx SAIDA.xlsx] [--csv SAIDA.csv]\n"
    "         [--param NOME=VALOR]...\n"
    "                                 gera um relatório em PDF e/ou a tabela dele em\n"
    "                                 planilha (.xlsx) ou CSV\n"
    "  precos importar --db ARQUIVO --tabela perfis|acessorios|vidros TABELA.csv|.xlsx\n"
    "         [--coluna-codigo N] [--coluna-preco N] [--aplicar]\n"
    "                                 mostra (e, com --aplicar, grava) os preços novos de\n"
    "                                 uma tabela de fornecedor\n"
    "  corte --barra METROS [--serra METROS] [--sucata METROS] [--tempo SEGUNDOS] ARQUIVO.csv\n"
    "        [--json]\n"
    "                                 plano de corte otimizado das peças do arquivo\n"
    "                                 (linhas \"medida;qtde\"; seção \"sobras\" opcional)\n"
    "\n"
    "  -h, --help                     mostra esta ajuda; COMANDO --help mostra a do comando\n";

// The program's log lines and Qt's own warnings go to the log file, never to
// the terminal: the CLI prints its output and its errors only. The file is
// KORVALD_LOG_CLI when set, else korvald-cli.log in the user's cache folder
// (started afresh past 1 MB).
QString g_arquivoLog;

// Installed as Qt's message handler, so every qDebug/qWarning line ends here. With no log path,
// the message is dropped rather than printed.
void registrarNoLog(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (g_arquivoLog.isEmpty())
        return;
    QFile f(g_arquivoLog);
    // Measured before opening: size() on a closed QFile reads the file on disk and gives 0 for a
    // missing file. The file is reopened for every message.
    const bool grande = f.size() > 1024 * 1024;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append |
                (grande ? QIODevice::Truncate : QIODevice::NotOpen)))
        return;
    // Indexed by QtMsgType: debug 0, warning 1, critical 2, fatal 3, info 4. Any other value
    // prints "?".
    static const char* const kTipos[] = {"debug", "warning", "critical", "fatal", "info"};
    const char* nomeTipo = tipo >= 0 && tipo <= QtInfoMsg ? kTipos[tipo] : "?";
    // One line per message: ISO timestamp, kind, category (or "default"), then the text.
    f.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + nomeTipo + ' ' +
            (contexto.category ? contexto.category : "default") + ": " + texto.toUtf8() + '\n');
}

// Called before QGuiApplication is built, so warnings raised during Qt's start-up also go to the
// file.
void desviarMensagensParaLog()
{
    g_arquivoLog = qEnvironmentVariable("KORVALD_LOG_CLI");
    if (g_arquivoLog.isEmpty()) {
        QString pasta = qEnvironmentVariable("XDG_CACHE_HOME");
        if (pasta.isEmpty() && !qEnvironmentVariableIsEmpty("HOME"))
            pasta = qEnvironmentVariable("HOME") + u"/.cache"_s;
        // If the folder cannot be made, no path is set. The handler is still installed, so
        // messages are silently dropped.
        if (!pasta.isEmpty() && QDir().mkpath(pasta + u"/korvald"_s))
            g_arquivoLog = pasta + u"/korvald/korvald-cli.log"_s;
    }
    qInstallMessageHandler(&registrarNoLog);
}

} // namespace

// Returns true only when a new password was stored. A local file, an error that is not about the
// password, stdin that is not a terminal, end of input or an empty line all return false, which
// ends abrirBancoCli's retries.
bool pedirSenhaCli(const QString& endereco, const QString& erro)
{
    if (!db::ehEnderecoServidor(endereco) || !db::erroDeSenha(erro) || !isatty(STDIN_FILENO))
        return false;
    std::fprintf(stderr, "Senha de %s: ", qPrintable(db::usuarioDoServidor(endereco)));
    std::fflush(stderr);
    termios antes{};
    // Echo is turned off only while the line is read, and the saved settings are put back right
    // after fgets.
    const bool terminal = tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sem = antes;
        sem.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
    }
    char linha[512] = {};
    const bool lida = std::fgets(linha, sizeof linha, stdin) != nullptr;
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    std::fputc('\n', stderr);
    if (!lida)
        return false;
    QString senha = QString::fromLocal8Bit(linha);
    while (senha.endsWith(u'\n') || senha.endsWith(u'\r'))
        senha.chop(1);
    // The buffer that held the password is cleared through a volatile pointer, so the compiler
    // cannot drop the stores as dead writes.
    volatile char* p = linha;
    for (std::size_t i = 0; i < sizeof linha; ++i)
        p[i] = 0;
    if (senha.isEmpty())
        return false;
    db::definirSenhaServidor(senha);
    return true;
}

// At most three opens. After each failure, the loop tries again only if pedirSenhaCli stored a new
// password; otherwise the failure is returned at once. After a third failure, that failure is
// returned.
db::Resultado abrirBancoCli(const QString& endereco, Atualizar atualizar)
{
    db::Resultado aberto = db::Resultado::falha({});
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        aberto = atualizar == Atualizar::Sim ? db::ConexaoBanco::abrir(endereco)
                                             : db::ConexaoBanco::abrirSemAtualizar(endereco);
        if (aberto || !pedirSenhaCli(endereco, aberto.mensagem()))
            return aberto;
    }
    return aberto;
}

QString textoParaTerminal(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        const bool controle = (u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7f && u < 0xa0) ||
                              u == 0x2028 || u == 0x2029;
        if (!controle)
            r += c;
        else if (u < 0x100)
            r += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            r += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return r;
}

// Looks at every argument, so a "-h" given where an option expects a value also counts as a help
// request.
bool pedeAjuda(const QStringList& args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

int main(int argc, char** argv)
{
    // Reports paint text, so a GUI application on the offscreen platform is
    // needed even without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set up before the application object exists, so nothing Qt prints during start-up reaches
    // the terminal.
    desviarMensagensParaLog();
    QGuiApplication app(argc, argv);
    // Drops the program name. After the command word is taken off, each subcommand receives only
    // its own arguments.
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.isEmpty()) {
        err << kUso;
        return 2;
    }
    const QString cmd = args.takeFirst();
    if (cmd == u"--help" || cmd == u"-h" || cmd == u"help") {
        QTextStream(stdout) << kUso;
        return 0;
    }
    if (cmd == u"db")
        return cliDb(args);
    if (cmd == u"calc")
        return cliCalc(args);
    if (cmd == u"report")
        return cliReport(args);
    if (cmd == u"corte")
        return cliCorte(args);
    if (cmd == u"precos")
        return cliPrecos(args);
    // The unknown word is escaped before printing, since it comes straight from the command line.
    err << "comando desconhecido: " << textoParaTerminal(cmd) << "\n\n" << kUso;
    return 2;
}
