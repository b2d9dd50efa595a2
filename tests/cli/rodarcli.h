/*
 * Runs the program named by the KORVALD_CLI macro once, with the given arguments and environment,
 * and returns its exit status and both outputs decoded as UTF-8.
 */
#pragma once
// korvald-cli run as a user runs it: exit status and both outputs.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Saida {
    int status = -1;
    QString out;
    QString err;
};

inline Saida rodar(const QStringList& args,
                   const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(KORVALD_CLI), args);
    p.waitForFinished(120000);
    // A crash yields status -1 instead of an exit code, so it never passes for the 0, 1 or 2 that
    // the tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
