#pragma once
// Sub-commands of korvald-cli. Each takes the arguments after its own name
// and returns the process exit status: 0 done, 1 failed, 2 wrong usage.
// "--help" or "-h" among the arguments prints the sub-command's usage on
// standard output and returns 0.

#include "db/resultado.h"

#include <QStringList>

int cliDb(const QStringList& args);     // db create|check ADDRESS, db copy FROM TO
int cliCalc(const QStringList& args);   // calc --db FILE --venda N
int cliReport(const QStringList& args); // report --db FILE NAME.rpt --pdf OUT.pdf
int cliCorte(const QStringList& args);  // corte --barra M ... FILE.csv [--json]
int cliPrecos(const QStringList& args); // precos importar --db FILE --tabela T LIST [--aplicar]

// Opens `endereco` as the shared connection. When a server refuses for want
// of a password and standard input is a terminal, the password is asked
// there (not echoed) and kept in memory only. A reader that must not write
// (a report) passes Atualizar::Nao: a database of an older version is then
// refused with the command that upgrades it (db::kMotivoVersaoAntiga).
enum class Atualizar { Sim, Nao };
[[nodiscard]] db::Resultado abrirBancoCli(const QString& endereco,
                                          Atualizar atualizar = Atualizar::Sim);

// Text from the database or the user made safe for a terminal: every control
// character but the line break and the tab is printed escaped ("\x1b",
// "\u009b"), so that a stored name cannot move the cursor, clear the screen
// or retitle the window. Every CLI print of such text goes through it.
QString textoParaTerminal(const QString& texto);
// The same question for a command that opens its own connection: true when a
// password was typed and the opening should be tried again.
bool pedirSenhaCli(const QString& endereco, const QString& erro);

// True when the arguments ask for the usage.
bool pedeAjuda(const QStringList& args);
