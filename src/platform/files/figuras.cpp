/*
 * Finds and writes product picture files. pastasFiguras builds the ordered, duplicate-free list of
 * existing picture folders from the setting and the "jpg" subfolders of the database, program and
 * data folders. acharFigura turns a code into a safe file name and returns the first
 * case-insensitive match across those folders. pastaFigurasGravacao picks or creates the folder
 * for new pictures, and substituirPorCopia replaces a file only after a complete copy.
 */
#include "platform/files/figuras.h"

#include "platform/files/ini.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace files {

namespace {

QString pastaConfigurada()
{
    // An environment variable that is set wins even when empty; the settings file is then not read
    // and the setting counts as absent.
    if (qEnvironmentVariableIsSet("KORVALD_PASTA_FIGURAS"))
        return qEnvironmentVariable("KORVALD_PASTA_FIGURAS").trimmed();
    return lerPerfil(arquivoConfiguracao(), QString::fromUtf16(kSecaoSistema), u"PastaFiguras"_s);
}

// The picture folder inside `base`: "jpg" in any letter case; empty when absent.
QString subpastaJpg(const QString& base)
{
    if (base.isEmpty())
        return {};
    const QDir dir(base);
    // The exact "jpg" is tried before scanning for another letter case such as "JPG".
    if (QFileInfo(dir.filePath(u"jpg"_s)).isDir())
        return dir.filePath(u"jpg"_s);
    const QStringList pastas = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& p : pastas)
        if (p.compare(u"jpg"_s, Qt::CaseInsensitive) == 0)
            return dir.filePath(p);
    return {};
}

QString acharSemCaixa(const QString& pasta, const QString& nome)
{
    const QString exato = QDir(pasta).filePath(nome);
    if (QFileInfo(exato).isFile())
        return exato;
    QDir dir(pasta);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    const QStringList achados = dir.entryList();
    for (const QString& f : achados)
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

QString inteiro(double v)
{
    // NaN and infinities become "0"; finite values are floored, so -1.5 gives "-2" and 2.9 gives
    // "2".
    if (!std::isfinite(v))
        return u"0"_s;
    return QString::number(static_cast<qint64>(std::floor(v)));
}

} // namespace

QStringList pastasFiguras()
{
    QStringList lista;
    auto acrescentar = [&lista](const QString& pasta) {
        if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
            return;
        // Duplicates are compared by canonical path, so the same folder reached through a symbolic
        // link or a ".." path is listed only once, at its first position.
        const QString canonica = QFileInfo(pasta).canonicalFilePath();
        for (const QString& p : std::as_const(lista))
            if (QFileInfo(p).canonicalFilePath() == canonica)
                return;
        lista << pasta;
    };
    acrescentar(pastaConfigurada());
    acrescentar(subpastaJpg(pastaBanco()));
    acrescentar(subpastaJpg(pastaPrograma()));
    acrescentar(subpastaJpg(pastaDados()));
    return lista;
}

QString pastaFigurasGravacao()
{
    const QString configurada = pastaConfigurada();
    // When a setting exists and cannot be created, the answer is empty; the database and program
    // folders are not tried.
    if (!configurada.isEmpty())
        return QDir().mkpath(configurada) ? configurada : QString();
    for (const QString& base : {pastaBanco(), pastaPrograma()}) {
        if (base.isEmpty() || !QFileInfo(base).isDir())
            continue;
        const QString existente = subpastaJpg(base);
        if (!existente.isEmpty())
            return existente;
        // The program folder is used only when the database folder is missing or its "jpg" cannot
        // be created.
        if (QDir(base).mkpath(u"jpg"_s))
            return QDir(base).filePath(u"jpg"_s);
    }
    return {};
}

QString nomeArquivoDoCodigo(const QString& codigo)
{
    static const QString proibidos = u"/\\:*?\"<>|"_s;
    QString r = codigo;
    // Each character is replaced in place, so the name keeps its length; a tab, for instance,
    // becomes "_".
    for (QChar& c : r)
        if (c.category() == QChar::Other_Control || proibidos.contains(c))
            c = u'_';
    return r;
}

QString acharFigura(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return {};
    const QString arquivo = nomeArquivoDoCodigo(nome) + u".jpg"_s;
    // Folders are searched in priority order, so a picture under the configured folder hides one
    // with the same name under "jpg".
    for (const QString& pasta : pastasFiguras()) {
        const QString achado = acharSemCaixa(pasta, arquivo);
        if (!achado.isEmpty())
            return achado;
    }
    return {};
}

QString nomeFiguraPadrao(const QString& produto, double a, double b, double c)
{
    // Codes shorter than 3 characters take mid(4), which is empty, so "AB" gives an empty name.
    const QString raiz =
        produto.size() >= 3 && produto[2] == u'-' ? produto.mid(3) : produto.mid(4);
    if (raiz.trimmed().isEmpty())
        return {};
    return nomeArquivoDoCodigo(raiz) + inteiro(a) + inteiro(b) + inteiro(c) + u".jpg"_s;
}

QString substituirPorCopia(const QString& origem, const QString& destino)
{
    auto falha = [](const QString& texto) { return texto; };
    const QFileInfo infoOrigem(origem);
    const QFileInfo infoDestino(destino);
    // Canonical paths are empty for missing files, so this check needs both files to exist;
    // copying "a/../x.jpg" onto "x.jpg" then returns success untouched.
    if (infoDestino.exists() && infoOrigem.exists() &&
        infoOrigem.canonicalFilePath() == infoDestino.canonicalFilePath())
        return {};

    QFile entrada(origem);
    if (!infoOrigem.isFile() || !entrada.open(QIODevice::ReadOnly))
        return falha(u"Não foi possível ler o arquivo "_s + QDir::toNativeSeparators(origem) +
                     u"."_s);
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly))
        return falha(u"Não foi possível gravar o arquivo "_s + QDir::toNativeSeparators(destino) +
                     u": "_s + saida.errorString());
    // The copy streams in 64 KiB chunks, so large pictures never sit wholly in memory.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 lidos = entrada.read(buffer, sizeof buffer);
        if (lidos < 0) {
            // cancelWriting makes the later destruction discard the temporary file, so destino
            // stays as it was.
            saida.cancelWriting();
            return falha(u"Não foi possível ler o arquivo "_s + QDir::toNativeSeparators(origem) +
                         u"."_s);
        }
        if (lidos == 0)
            break;
        if (saida.write(buffer, lidos) != lidos) {
            saida.cancelWriting();
            return falha(u"Não foi possível gravar o arquivo "_s +
                         QDir::toNativeSeparators(destino) + u": "_s + saida.errorString());
        }
    }
    // Only commit renames the temporary file over destino; its failure is reported with the save
    // file's error text.
    if (!saida.commit())
        return falha(u"Não foi possível gravar o arquivo "_s + QDir::toNativeSeparators(destino) +
                     u": "_s + saida.errorString());
    return {};
}

} // namespace files
