#include "main/cli/cli.h"

#include <QTextStream>

int cliReport(const QStringList&)
{
    QTextStream(stderr) << "report: ainda não disponível\n";
    return 2;
}
