// Where a report's PDF may be written, and the file name offered for it.
#include "report/relatorio.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace report {

// Returns an empty string when destino may take the PDF, otherwise the message to show. The checks
// run in order: a blank name, a folder, a path listed in protegidos, an rpt suffix, and then an
// existing file's content.
QString recusaSaidaPdf(const QString& destino, const QStringList& protegidos)
{
    if (destino.trimmed().isEmpty())
        return u"Informe o arquivo PDF de saída."_s;
    const QFileInfo fi(destino);
    if (fi.isDir())
        return u"%1 é uma pasta; informe o nome do arquivo PDF."_s.arg(destino);
    // Existing files are compared by canonical path, which resolves links and "..". New ones are
    // compared by absolute path, so a relative and an absolute spelling of one protected file
    // still match.
    const QString real = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    for (const QString& p : protegidos) {
        const QFileInfo pi(p);
        const QString outro = pi.exists() ? pi.canonicalFilePath() : pi.absoluteFilePath();
        if (!p.isEmpty() && real == outro) {
            // A protected path with the rpt suffix is taken as the report itself, and any other
            // match as the open database.
            if (pi.suffix().compare(u"rpt"_s, Qt::CaseInsensitive) == 0)
                return u"O PDF não pode ser gravado sobre o arquivo do relatório (%1)."_s.arg(
                    destino);
            return u"O PDF não pode ser gravado sobre o banco de dados aberto (%1)."_s.arg(destino);
        }
    }
    if (fi.suffix().compare(u"rpt"_s, Qt::CaseInsensitive) == 0)
        return u"O PDF não pode ser gravado sobre um arquivo de relatório (%1)."_s.arg(destino);
    // An existing non-empty file may be replaced only if its first five bytes are the PDF header.
    // Empty files and new names pass.
    if (fi.exists() && fi.isFile() && fi.size() > 0) {
        QFile f(destino);
        if (!f.open(QIODevice::ReadOnly))
            return u"Não foi possível ler %1: %2"_s.arg(destino, f.errorString());
        if (f.read(5) != QByteArrayLiteral("%PDF-"))
            return u"O arquivo %1 já existe e não é um PDF; escolha outro nome."_s.arg(destino);
    }
    return {};
}

QString nomeArquivoSugerido(const QString& titulo)
{
    QString r;
    for (const QChar c : titulo) {
        // Control characters, path separators, wildcards, quotes and the dot become spaces.
        // simplified then collapses and trims them, so a title made only of these falls back to
        // "Relatório".
        if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|.").contains(c))
            r.append(u' ');
        else
            r.append(c);
    }
    r = r.simplified();
    return r.isEmpty() ? u"Relatório"_s : r;
}

} // namespace report
