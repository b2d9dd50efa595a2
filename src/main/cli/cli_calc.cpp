#include "main/cli/cli.h"

#include <QTextStream>

int cliCalc(const QStringList&)
{
    QTextStream(stderr) << "calc: ainda não disponível\n";
    return 2;
}
