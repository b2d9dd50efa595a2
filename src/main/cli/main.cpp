// korvald-cli: the headless tool.
#include "main/cli/cli.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

const char kUso[] =
    "uso: korvald-cli COMANDO [OPÇÕES]\n"
    "\n"
    "  db create ARQUIVO [--demo]     cria um banco de dados vazio (ou de demonstração)\n"
    "                                 e copia os arquivos de relatório para a pasta dele\n"
    "  db check ARQUIVO               lista tabelas, colunas e índices que faltam\n"
    "  calc --db ARQUIVO --venda N    calcula o orçamento N gravado no banco\n"
    "                                 (--orcamento N é o mesmo que --venda N)\n"
    "  report --db ARQUIVO REL.rpt --pdf SAIDA.pdf [--param NOME=VALOR]...\n"
    "                                 gera um relatório em PDF\n"
    "  corte --barra METROS [--serra METROS] [--sucata METROS] ARQUIVO.csv [--json]\n"
    "                                 plano de corte otimizado das peças do arquivo\n"
    "                                 (linhas \"medida;qtde\"; seção \"sobras\" opcional)\n"
    "\n"
    "  -h, --help                     mostra esta ajuda; COMANDO --help mostra a do comando\n";

} // namespace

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
    err << "comando desconhecido: " << cmd << "\n\n" << kUso;
    return 2;
}
