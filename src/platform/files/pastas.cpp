/*
 * Resolves the paths of the program's own files and of the helper programs it runs. Each
 * configurable lookup goes through configurado, which checks an environment variable and then the
 * [SISTEMA] section of the settings file. When neither is set, a per-platform default is used.
 * Everything is anchored on pastaPrograma, which an override from definirPastaPrograma replaces. A
 * set override also keeps arquivoConfiguracao and pastaDadosUsuario in the program folder.
 */
#include "platform/files/pastas.h"

#include "platform/files/ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

using namespace Qt::StringLiterals;

namespace files {
namespace {
QString g_pasta;

// Returns the subfolder of the program folder when it is a directory. Otherwise, in builds that
// define KORVALD_SOURCE_DIR, it returns the same name under the source tree without checking that
// it exists there.
QString primeiraExistente(const QString& nome)
{
    const QString local = QDir(pastaPrograma()).filePath(nome);
    if (QFileInfo(local).isDir())
        return local;
#ifdef KORVALD_SOURCE_DIR
    return QDir(QStringLiteral(KORVALD_SOURCE_DIR)).filePath(nome);
#else
    return local;
#endif
}

// Environment first, then [SISTEMA] of the settings file; nullopt when neither sets it.
std::optional<QString> configurado(const char* variavel, const QString& chave)
{
    // A variable that is set but empty yields an empty string rather than nullopt, so it still
    // overrides the settings file.
    if (qEnvironmentVariableIsSet(variavel))
        return qEnvironmentVariable(variavel).trimmed();
    const QString v = lerPerfil(arquivoConfiguracao(), QString::fromUtf16(kSecaoSistema), chave);
    // An empty settings value counts as unset, since lerPerfil has already trimmed it.
    if (v.isEmpty())
        return std::nullopt;
    return v;
}

QString executavel(const QString& nome)
{
    return QStandardPaths::findExecutable(nome);
}
} // namespace

// Order of precedence: an explicit override, then the executable's folder once a QCoreApplication
// exists, then the working directory before one does.
QString pastaPrograma()
{
    if (!g_pasta.isEmpty())
        return g_pasta;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void definirPastaPrograma(const QString& pasta)
{
    g_pasta = pasta;
}

QString pastaRelatoriosEnviados()
{
    return primeiraExistente(QStringLiteral("reports"));
}

QString pastaDados()
{
    return primeiraExistente(QStringLiteral("data"));
}

QString arquivoConfiguracao()
{
    // The program folder, a separator unless it already ends with one, then the name.
    QString pasta = pastaPrograma();
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += u'/';
    const QString local = pasta + QString::fromUtf16(nomes::kConfiguracao);
    // An installed program cannot write its own folder: the settings then
    // live in the user's configuration folder. A file beside the program
    // still wins where it exists.
    if (!g_pasta.isEmpty() || QFileInfo::exists(local) || QFileInfo(pastaPrograma()).isWritable())
        return local;
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With no user configuration folder known, the program-folder path is returned even though
    // that folder was found not writable.
    if (usuario.isEmpty())
        return local;
    return usuario + u"/korvald/"_s + QString::fromUtf16(nomes::kConfiguracao);
}

QString pastaDadosUsuario()
{
    // Follows the same rule as arquivoConfiguracao but without the check for an existing file: an
    // override or a writable program folder keeps the user's files beside the program.
    if (!g_pasta.isEmpty() || QFileInfo(pastaPrograma()).isWritable())
        return pastaPrograma();
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return usuario.isEmpty() ? pastaPrograma() : usuario + u"/korvald"_s;
}

QStringList pastasAtualizacaoCandidatas()
{
    // A configured list replaces the defaults entirely. Blank entries are dropped, so "D:/a;
    // ;E:/b" gives two folders, and a variable set to "" gives an empty list.
    const auto c = configurado("KORVALD_PASTAS_ATUALIZACAO", QStringLiteral("PastasAtualizacao"));
    if (c) {
        QStringList lista;
        const QStringList partes = c->split(u';', Qt::SkipEmptyParts);
        for (const QString& p : partes)
            if (!p.trimmed().isEmpty())
                lista << p.trimmed();
        return lista;
    }
    QStringList lista;
    // Gives six default candidates, drive letters D through I: "D:/atualiza/orna" on Windows and
    // "/mnt/d/atualiza/orna" elsewhere.
    for (char16_t letra = u'D'; letra <= u'I'; ++letra) {
#ifdef Q_OS_WIN
        lista << QString(QChar(letra)) + QStringLiteral(":/atualiza/orna");
#else
        lista << QStringLiteral("/mnt/") + QString(QChar(letra)).toLower() +
                     QStringLiteral("/atualiza/orna");
#endif
    }
    return lista;
}

QString arquivoMarcador()
{
    const auto c = configurado("KORVALD_MARCADOR", QStringLiteral("Marcador"));
    if (c)
        return *c;
#ifdef Q_OS_WIN
    return QStringLiteral("c:/") + QString::fromUtf16(nomes::kMarcador);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/korvald/") + QString::fromUtf16(nomes::kMarcador);
#endif
}

QString programaArquivador()
{
    const auto c = configurado("KORVALD_ARQUIVADOR", QStringLiteral("Arquivador"));
    if (c)
        return *c;
#ifdef Q_OS_WIN
    const QString local = QDir(pastaPrograma()).filePath(QStringLiteral("arj.exe"));
#else
    const QString local = QDir(pastaPrograma()).filePath(QStringLiteral("arj"));
#endif
    // An archiver in the program folder is preferred; otherwise the PATH is searched, which gives
    // "" when arj is absent.
    if (QFileInfo(local).isExecutable())
        return local;
    return executavel(QStringLiteral("arj"));
}

QStringList calculadorasCandidatas()
{
    const auto c = configurado("KORVALD_CALCULADORAS", QStringLiteral("Calculadoras"));
    QStringList lista;
    if (c) {
        const QStringList partes = c->split(u';', Qt::SkipEmptyParts);
        for (const QString& p : partes)
            if (!p.trimmed().isEmpty())
                lista << p.trimmed();
        return lista;
    }
#ifdef Q_OS_WIN
    lista << QStringLiteral("calc");
#else
    lista << QStringLiteral("gnome-calculator") << QStringLiteral("kcalc")
          << QStringLiteral("galculator") << QStringLiteral("qalculate-gtk")
          << QStringLiteral("mate-calc") << QStringLiteral("xcalc");
#endif
    return lista;
}

QString programaCalculadora()
{
    // A program named outright wins; otherwise the first candidate found on the PATH.
    const auto c = configurado("KORVALD_CALCULADORA", QStringLiteral("Calculadora"));
    if (c)
        return *c;
#ifdef Q_OS_WIN
    // On Windows, before the PATH search, the system calculator under SystemRoot (or windir) is
    // used when that file exists.
    QString windows = qEnvironmentVariable("SystemRoot");
    if (windows.isEmpty())
        windows = qEnvironmentVariable("windir");
    if (!windows.isEmpty()) {
        const QString sistema = windows + QStringLiteral("/system32/calc.exe");
        if (QFileInfo::exists(sistema))
            return sistema;
    }
#endif
    // Candidates are tried in list order and the first one findExecutable resolves wins, so an
    // empty configured list yields "".
    const QStringList candidatos = calculadorasCandidatas();
    for (const QString& nome : candidatos) {
        const QString p = executavel(nome);
        if (!p.isEmpty())
            return p;
    }
    return {};
}

} // namespace files
