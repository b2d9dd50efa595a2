#pragma once
// Sub-commands of korvald-cli. Each takes the arguments after its own name
// and returns the process exit status: 0 done, 1 failed, 2 wrong usage.
// "--help" or "-h" among the arguments prints the sub-command's usage on
// standard output and returns 0.

#include <QStringList>

int cliDb(const QStringList& args);     // db create FILE [--demo] | db check FILE
int cliCalc(const QStringList& args);   // calc --db FILE --venda N
int cliReport(const QStringList& args); // report --db FILE NAME.rpt --pdf OUT.pdf
int cliCorte(const QStringList& args);  // corte --barra M ... FILE.csv [--json]

// True when the arguments ask for the usage.
bool pedeAjuda(const QStringList& args);
