/*
 * Carries out the file steps of start-up and closing around an update folder: aplicarAtualizacao
 * copies reports, helper programs and help pages into the database and program folders, then
 * clears the read-only mark on database files. The closing clean-up deletes leftover helpers and
 * swaps in a newer updater. Every name lookup goes through acharArquivo, so names match without
 * regard to case. Outside programs start through iniciarPrograma, which uses the Iniciador
 * installed with definirIniciador in place of QProcess::startDetached when one is set.
 */
#include "platform/files/atualizacao.h"

#include "platform/files/log.h"
#include "platform/files/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace files {
namespace {

// Function-local static, built on first use and empty until definirIniciador stores a function, so
// iniciarPrograma tests it before calling.
Iniciador& iniciador()
{
    static Iniciador i;
    return i;
}

// Copies `origem` over `destino`, replacing a read-only destination.
bool copiarSobre(const QString& origem, const QString& destino)
{
    // A read-only destination would make the copy fail, so any existing file is first removed by
    // force; QFile::copy never overwrites.
    if (QFileInfo::exists(destino) && !removerForcado(destino)) {
        qCWarning(lcFiles) << "skipped: cannot replace" << destino;
        return false;
    }
    if (QFile::copy(origem, destino))
        return true;
    qCWarning(lcFiles) << "skipped: cannot copy" << origem << "to" << destino;
    return false;
}

bool existeEm(const QString& pasta, const QString& nome)
{
    return !acharArquivo(pasta, nome).isEmpty();
}

void copiarSeFaltar(const QString& nome, const QString& origem, const QString& destino)
{
    // Presence is checked without regard to case, so "fundo.JPG" in the destination counts as
    // present.
    if (existeEm(destino, nome))
        return;
    const QString fonte = acharArquivo(origem, nome);
    if (!fonte.isEmpty())
        copiarSobre(fonte, QDir(destino).filePath(QFileInfo(fonte).fileName()));
}

} // namespace

QString escolherPastaAtualizacao(const QStringList& candidatas)
{
    // Each existing folder overwrites the previous choice, so the last one wins: {"a", "b"} with
    // both present gives "b".
    QString escolhida;
    for (const QString& c : candidatas)
        if (QFileInfo(c).isDir())
            escolhida = c;
    return escolhida;
}

QString acharArquivo(const QString& pasta, const QString& nome)
{
    if (pasta.isEmpty())
        return {};
    const QString exato = QDir(pasta).filePath(nome);
    // The exact name is tried first, avoiding a directory listing in the common case.
    if (QFileInfo(exato).isFile())
        return exato;
    QDir dir(pasta);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    const QStringList achados = dir.entryList();
    // A case-insensitive scan, hidden and system files included; the first match in listing order
    // is returned.
    for (const QString& f : achados)
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

bool removerForcado(const QString& arquivo)
{
    QFile f(arquivo);
    // A file that is already absent counts as removed.
    if (!f.exists())
        return true;
    // Write permission is added first so a read-only file can be deleted.
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return f.remove();
}

int atributos(const QString& arquivo)
{
    const QFileInfo fi(arquivo);
    if (!fi.exists())
        return -1;
    int a = 0;
    // A file without owner write permission and named ".x" gives 1 | 2 = 3.
    if (!(fi.permissions() & QFileDevice::WriteOwner))
        a |= 1;
    if (fi.fileName().startsWith(u'.'))
        a |= 2;
    return a;
}

bool liberarSomenteLeitura(const QString& arquivo)
{
    const int a = atributos(arquivo);
    // A missing file (-1) and a writable one (0 or 2) are left alone and give false.
    if (a != 1 && a != 3 && a != 33 && a != 35)
        return false;
    QFile f(arquivo);
    return f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

void aplicarAtualizacao(const QString& pastaAtual, const QString& pastaBanco,
                        const QString& pastaProg, const QString& arquivoBanco)
{
    if (pastaAtual.isEmpty())
        return;

    // The report copy runs only while the marker report is missing from the database folder, so it
    // happens once per database folder.
    if (!existeEm(pastaBanco, QString::fromUtf16(nomes::kRelatorioMarco))) {
        QDir origem(pastaAtual);
        origem.setNameFilters({QStringLiteral("*.rpt")});
        origem.setFilter(QDir::Files);
        const QStringList rel = origem.entryList();
        for (const QString& f : rel)
            copiarSobre(origem.filePath(f), QDir(pastaBanco).filePath(f));
    }

    for (const char16_t* nome : {u"OrnaUpd.exe", u"Fundo.jpg", u"mensagem.txt"})
        copiarSeFaltar(QString::fromUtf16(nome), pastaAtual, pastaProg);

    if (!existeEm(pastaProg, QString::fromUtf16(nomes::kAjudaInicial))) {
        QDir ajuda(QDir(pastaAtual).filePath(QStringLiteral("ajuda")));
        ajuda.setFilter(QDir::Files);
        const QStringList paginas = ajuda.entryList();
        for (const QString& f : paginas)
            copiarSobre(ajuda.filePath(f), QDir(pastaProg).filePath(f));
    }

    QDir banco(pastaBanco);
    banco.setFilter(QDir::Files | QDir::Hidden);
    const QStringList arquivosBanco = banco.entryList();
    // The match is case-sensitive, so "dados.MDB" is not freed, while hidden database files are
    // included through the filter.
    for (const QString& f : arquivosBanco)
        if (f.endsWith(u"mdb", Qt::CaseSensitive))
            liberarSomenteLeitura(banco.filePath(f));
    // The named database file may lie outside pastaBanco, so it is freed on its own.
    if (!arquivoBanco.isEmpty())
        liberarSomenteLeitura(arquivoBanco);
}

void prepararMarcador(const QString& arquivo)
{
    if (arquivo.isEmpty() || QFileInfo::exists(arquivo))
        return;
    // The marker's folder is created first; QSaveFile writes a temporary file and renames it, so a
    // failed write leaves no partial marker.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QSaveFile f(arquivo);
    // Anything other than exactly the 2 bytes of "0\n" counts as a failure, and the file is then
    // not committed.
    if (!f.open(QIODevice::WriteOnly) || f.write("0\n") != 2 || !f.commit())
        qCWarning(lcFiles) << "skipped: marker file not written:" << arquivo << f.errorString();
}

void limparAuxiliares(const QString& pastaProg)
{
    for (const char16_t* nome : {u"ajuda.exe", u"relat.exe", u"ORNARAR.EXE"}) {
        const QString f = acharArquivo(pastaProg, QString::fromUtf16(nome));
        if (!f.isEmpty() && !removerForcado(f))
            qCWarning(lcFiles) << "skipped: cannot remove" << f;
    }
    const QString novo = acharArquivo(pastaProg, QStringLiteral("ornaupd2.exe"));
    if (novo.isEmpty())
        return;
    const QString antigo = acharArquivo(pastaProg, QStringLiteral("ORNAupd.exe"));
    // QFile::rename does not replace an existing file, so the old updater must be gone first; if
    // it cannot be deleted, the new one stays under its own name.
    if (!antigo.isEmpty() && !removerForcado(antigo)) {
        qCWarning(lcFiles) << "skipped: cannot remove" << antigo;
        return;
    }
    if (!QFile::rename(novo, QDir(pastaProg).filePath(QStringLiteral("ORNAupd.exe"))))
        qCWarning(lcFiles) << "skipped: cannot rename" << novo;
}

void removerAtualizador(const QString& pastaProg)
{
    const QString f = acharArquivo(pastaProg, QStringLiteral("atualiza.exe"));
    if (!f.isEmpty() && !removerForcado(f))
        qCWarning(lcFiles) << "skipped: cannot remove" << f;
}

bool iniciarPrograma(const QString& programa, const QStringList& argumentos,
                     const QString& pastaTrabalho)
{
    if (programa.isEmpty())
        return false;
    // A test-installed function takes the place of the real start.
    if (iniciador())
        return iniciador()(programa, argumentos, pastaTrabalho);
    return QProcess::startDetached(programa, argumentos, pastaTrabalho);
}

void definirIniciador(Iniciador i)
{
    iniciador() = std::move(i);
}

bool extrairArquivoInstalacao(const QString& pastaProg, const QString& arquivador)
{
    const QString arquivo = acharArquivo(pastaProg, QString::fromUtf16(nomes::kArquivoInstalacao));
    if (arquivo.isEmpty())
        return false;
    // Only the bare file name is passed, in its letter case as found on disk; it resolves because
    // the archiver runs with pastaProg as its working folder.
    return iniciarPrograma(arquivador, {QStringLiteral("e"), QFileInfo(arquivo).fileName()},
                           pastaProg);
}

} // namespace files
