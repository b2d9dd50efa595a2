// korvald-cli: the headless tool.
#include "db/conexao.h"
#include "main/cli/cli.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

const char kUso[] =
    "uso: korvald-cli COMANDO [OPÇÕES]\n"
    "\n"
    "  db create ARQUIVO [--demo]     cria um banco de dados vazio (ou de demonstração)\n"
    "                                 e copia os arquivos de relatório para a pasta dele\n"
    "                                 (ou, num endereço postgresql://, cria as tabelas\n"
    "                                 num banco vazio do servidor)\n"
    "  db check ARQUIVO               lista tabelas, colunas e índices que faltam\n"
    "  db copy ORIGEM DESTINO         copia todo o banco (figuras inclusive) para um arquivo\n"
    "                                 novo ou um banco vazio do servidor\n"
    "  calc --db ARQUIVO --venda N    calcula o orçamento N gravado no banco\n"
    "                                 (--orcamento N é o mesmo que --venda N)\n"
    "  report --db ARQUIVO REL.rpt --pdf SAIDA.pdf [--param NOME=VALOR]...\n"
    "                                 gera um relatório em PDF\n"
    "  corte --barra METROS [--serra METROS] [--sucata METROS] [--tempo SEGUNDOS] ARQUIVO.csv\n"
    "        [--json]\n"
    "                                 plano de corte otimizado das peças do arquivo\n"
    "                                 (linhas \"medida;qtde\"; seção \"sobras\" opcional)\n"
    "\n"
    "  -h, --help                     mostra esta ajuda; COMANDO --help mostra a do comando\n";

} // namespace

bool pedirSenhaCli(const QString& endereco, const QString& erro)
{
    if (!db::ehEnderecoServidor(endereco) || !db::erroDeSenha(erro) || !isatty(STDIN_FILENO))
        return false;
    std::fprintf(stderr, "Senha de %s: ", qPrintable(db::usuarioDoServidor(endereco)));
    std::fflush(stderr);
    termios antes{};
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
    volatile char* p = linha;
    for (std::size_t i = 0; i < sizeof linha; ++i)
        p[i] = 0;
    if (senha.isEmpty())
        return false;
    db::definirSenhaServidor(senha);
    return true;
}

db::Resultado abrirBancoCli(const QString& endereco)
{
    db::Resultado aberto = db::Resultado::falha({});
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        aberto = db::ConexaoBanco::abrir(endereco);
        if (aberto || !pedirSenhaCli(endereco, aberto.mensagem()))
            return aberto;
    }
    return aberto;
}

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
    QGuiApplication app(argc, argv);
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
    err << "comando desconhecido: " << cmd << "\n\n" << kUso;
    return 2;
}
