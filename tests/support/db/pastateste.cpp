/*
 * On a QPSQL test, names the test's temporary folder as the report folder and copies the .rpt
 * files from files::pastaRelatoriosEnviados() into it, keeping existing ones.
 */
#include "db/pastateste.h"

#include "db/bancoteste.h"
#include "platform/files/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace db {

bool relatoriosNaPastaDoTeste(const BancoTemporario& banco)
{
    if (!testeEmPostgres())
        return true;
    qputenv("KORVALD_PASTA_RELATORIOS", QFile::encodeName(banco.pasta()));
    const QDir origem(files::pastaRelatoriosEnviados());
    if (!origem.exists())
        return false;
    bool ok = true;
    const QStringList nomes =
        origem.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files);
    for (const QString& nome : nomes) {
        const QString destino = QDir(banco.pasta()).filePath(nome);
        // `ok` collects failures, so one failed copy does not stop the rest.
        if (!QFileInfo::exists(destino))
            ok = QFile::copy(origem.filePath(nome), destino) && ok;
    }
    return ok;
}

} // namespace db
