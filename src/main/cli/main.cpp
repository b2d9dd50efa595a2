// korvald-cli: the headless tool.
#include "main/cli/cli.h"

#include <QGuiApplication>
#include <QTextStream>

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
        err << "uso: korvald-cli db create ARQUIVO [--demo] | db check ARQUIVO\n"
               "     korvald-cli calc --db ARQUIVO --venda N\n"
               "     korvald-cli report --db ARQUIVO NOME.rpt --pdf SAIDA.pdf\n"
               "     korvald-cli corte --barra METROS [--serra M] [--sucata M] ARQUIVO.csv [--json]\n";
        return 2;
    }
    const QString cmd = args.takeFirst();
    if (cmd == u"db")
        return cliDb(args);
    if (cmd == u"calc")
        return cliCalc(args);
    if (cmd == u"report")
        return cliReport(args);
    if (cmd == u"corte")
        return cliCorte(args);
    err << "comando desconhecido: " << cmd << "\n";
    return 2;
}
