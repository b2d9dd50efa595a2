/*
 * Reads and writes keys in INI-style settings files, matching section and key names without regard
 * to case. Both functions read the whole file into lines through lerLinhas. Writing changes or
 * inserts a single line, keeps every other line and the file's line-ending style, and saves
 * through QSaveFile so a failed write leaves the old file.
 */
#include "platform/files/ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace files {
namespace {

// The file's lines without their terminators; `crlf` tells whether the file
// used CR LF, so a rewrite keeps its style.
bool lerLinhas(const QString& arquivo, QStringList* linhas, bool* crlf)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bruto = f.readAll();
    QString texto = QString::fromUtf8(bruto);
    // Bytes that are not valid UTF-8 are read again as Latin-1, so older settings files keep their
    // accented characters.
    if (texto.contains(QChar::ReplacementCharacter))
        texto = QString::fromLatin1(bruto);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    if (crlf)
        *crlf = texto.contains(u"\r\n");
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    *linhas = texto.split(u'\n');
    // The empty piece after the final newline is dropped, so a rewrite that adds one terminator
    // does not grow the file by a blank line.
    if (!linhas->isEmpty() && linhas->last().isEmpty())
        linhas->removeLast();
    return true;
}

// Section name when `linha` is a section header, else a null string.
QString secaoDa(const QString& linha)
{
    const QString t = linha.trimmed();
    if (t.size() >= 2 && t.startsWith(u'[')) {
        // A line such as "[abc" with no "]" is not a header.
        const qsizetype fim = t.indexOf(u']');
        if (fim > 0)
            return t.mid(1, fim - 1).trimmed();
    }
    return {};
}

// Key name when `linha` is a key line, else a null string.
QString chaveDa(const QString& linha)
{
    const QString t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return {};
    const qsizetype igual = t.indexOf(u'=');
    // A line starting with "=" has no key name and is skipped.
    if (igual <= 0)
        return {};
    return t.left(igual).trimmed();
}

bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString lerPerfil(const QString& arquivo, const QString& secao, const QString& chave,
                  const QString& padrao)
{
    QStringList linhas;
    if (!lerLinhas(arquivo, &linhas, nullptr))
        return padrao;
    bool naSecao = false;
    for (const QString& linha : linhas) {
        const QString s = secaoDa(linha);
        if (!s.isNull()) {
            // Each header switches the state, so a section repeated later in the file is searched
            // again.
            naSecao = mesmoNome(s, secao);
            continue;
        }
        if (!naSecao)
            continue;
        const QString k = chaveDa(linha);
        if (k.isNull() || !mesmoNome(k, chave))
            continue;
        // Only the first "=" splits, so "a=b=c" gives "b=c"; the value is cut to the buffer size
        // less one and trimmed again in case the cut leaves trailing blanks.
        QString valor = linha.mid(linha.indexOf(u'=') + 1).trimmed();
        valor.truncate(kTamanhoBufferPerfil - 1);
        return valor.trimmed();
    }
    return padrao;
}

bool gravarPerfil(const QString& arquivo, const QString& secao, const QString& chave,
                  const QString& valor)
{
    QStringList linhas;
    bool crlf = false;
    // A missing or unreadable file leaves the list empty and the style LF, so the file is written
    // from scratch.
    lerLinhas(arquivo, &linhas, &crlf); // a missing file is created below

    const QString novaLinha = chave + u'=' + valor;
    qsizetype inicioSecao = -1;   // index of the section header
    qsizetype ultimaDaSecao = -1; // last non-blank line of the section
    bool gravado = false;
    for (qsizetype i = 0; i < linhas.size() && !gravado; ++i) {
        const QString s = secaoDa(linhas[i]);
        if (!s.isNull()) {
            // Only the first matching section is considered; the next header ends the search.
            if (inicioSecao >= 0)
                break; // the section ended without the key
            if (mesmoNome(s, secao))
                inicioSecao = ultimaDaSecao = i;
            continue;
        }
        if (inicioSecao < 0)
            continue;
        if (!linhas[i].trimmed().isEmpty())
            ultimaDaSecao = i;
        const QString k = chaveDa(linhas[i]);
        if (!k.isNull() && mesmoNome(k, chave)) {
            linhas[i] = novaLinha;
            gravado = true;
        }
    }
    if (!gravado) {
        if (inicioSecao >= 0) {
            // Inserting after the last non-blank line keeps the blank separator before the next
            // section: "[S]", "A=1", "", "[T]" becomes "[S]", "A=1", "B=2", "", "[T]".
            linhas.insert(ultimaDaSecao + 1, novaLinha);
        } else {
            if (!linhas.isEmpty() && !linhas.last().trimmed().isEmpty())
                linhas << QString();
            linhas << (u'[' + secao + u']') << novaLinha;
        }
    }

    const QString fimLinha = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((linhas.join(fimLinha) + fimLinha).toUtf8());
    return f.commit();
}

} // namespace files
