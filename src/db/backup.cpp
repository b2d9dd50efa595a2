/*
 * Makes, lists, prunes, checks and restores copies of the database. Each file copy goes through
 * copiarPaginas (SQLite's online backup) into a temporary name beside the target. The temporary is
 * renamed only after the copy, and for backups a quick check, succeeded; server addresses go to
 * copiarBanco instead. fazerBackup names a copy by timestamp and prunes the oldest, relying on
 * backupsDe's newest-first order; backupDiario adds the once-a-day rule. restaurarBackup validates
 * the backup through a separate connection, keeps the current file, then copies over it.
 */
#include "db/backup.h"

#include "db/conexao.h"
#include "db/copia.h"
#include "db/esquema.h"
#include "db/integridade.h"
#include "db/log.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace db {
namespace {

// The timestamp of backup names and of set-aside files is always 15 characters, which backupsDe's
// sort key depends on.
const QString kCarimbo = u"yyyyMMdd-HHmmss"_s;

// Reads one key of the [BANCO] section of the settings file, trimmed so stray spaces never reach a
// path or a number.
QString lerBanco(const char16_t* chave)
{
    return files::lerPerfil(files::arquivoConfiguracao(), QString::fromUtf16(files::kSecaoBanco),
                            QString::fromUtf16(chave))
        .trimmed();
}

QString nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// The temporary name a copy to `destino` is written under: in the same
// folder, so that the rename is one step of the file system.
QString temporarioDe(const QString& destino)
{
    return destino + u".parcial"_s;
}

void removerTemporario(const QString& temporario)
{
    QFile::remove(temporario);
    // Also removes a rollback journal that an interrupted copy may have left beside the temporary.
    QFile::remove(temporario + u"-journal"_s);
}

// The last SQLite error of `h` in a user's words.
QString erroSqlite(sqlite3* h, int rc)
{
    // Without a handle, only the generic text of the code is available.
    const QString texto = QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
    qCWarning(lcDb) << "sqlite backup step failed:" << rc << texto;
    return explicarErroDoBanco(texto);
}

// Copies the SQLite database `origem` page by page into the database file
// `destino` (created when absent) with the online backup API: a consistent
// picture of the source even while other connections write to it, written
// to the destination in one transaction. With `verificar`, the copy is
// checked (quick check) before it is kept.
Resultado copiarPaginas(const QString& origem, const QString& destino, bool verificar)
{
    sqlite3* fonte = nullptr;
    sqlite3* alvo = nullptr;
    // Closing a null handle does nothing in SQLite, so this one lambda serves every exit,
    // whichever handles were opened.
    auto fechar = [&] {
        sqlite3_close(alvo);
        sqlite3_close(fonte);
    };
    int rc = sqlite3_open_v2(QFile::encodeName(origem).constData(), &fonte, SQLITE_OPEN_READONLY,
                             nullptr);
    if (rc != SQLITE_OK) {
        const QString e = erroSqlite(fonte, rc);
        fechar();
        return Resultado::falha(u"Não foi possível ler o banco de dados " + nativo(origem) + u". " +
                                e);
    }
    // Waits up to five seconds for another connection's lock before reporting busy.
    sqlite3_busy_timeout(fonte, 5000);
    rc = sqlite3_open_v2(QFile::encodeName(destino).constData(), &alvo,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString e = erroSqlite(alvo, rc);
        fechar();
        return Resultado::falha(u"Não foi possível gravar o arquivo " + nativo(destino) + u". " +
                                e);
    }
    sqlite3_busy_timeout(alvo, 5000);
    sqlite3_backup* copia = sqlite3_backup_init(alvo, "main", fonte, "main");
    if (!copia) {
        const QString e = erroSqlite(alvo, sqlite3_errcode(alvo));
        fechar();
        return Resultado::falha(u"Não foi possível copiar o banco de dados " + nativo(origem) +
                                u". " + e);
    }
    // -1 copies every page in one step, so the source is read as one snapshot and the destination
    // is written in one pass.
    rc = sqlite3_backup_step(copia, -1);
    // The backup object is freed before the error is read; finishing leaves the step's error on
    // the destination handle, which the next line consults.
    sqlite3_backup_finish(copia);
    if (rc != SQLITE_DONE) {
        // The step's own code, or the destination's (a full disk is told there).
        const int codigo = sqlite3_errcode(alvo) != SQLITE_OK ? sqlite3_errcode(alvo) : rc;
        const QString e = explicarErroDoBanco(QString::fromUtf8(sqlite3_errstr(codigo)));
        qCWarning(lcDb) << "sqlite backup failed:" << rc << codigo;
        fechar();
        return Resultado::falha(u"Não foi possível copiar o banco de dados " + nativo(origem) +
                                u" para " + nativo(destino) + u". " + e);
    }
    if (verificar) {
        QString resposta;
        char* erro = nullptr;
        // quick_check(1) stops at the first problem, so at most one row comes back: "ok" for a
        // sound file, otherwise the first problem found.
        rc = sqlite3_exec(
            alvo, "PRAGMA quick_check(1)",
            [](void* r, int, char** valores, char**) {
                *static_cast<QString*>(r) = QString::fromUtf8(valores[0] ? valores[0] : "");
                return 0;
            },
            &resposta, &erro);
        const QString texto = erro ? QString::fromUtf8(erro) : resposta;
        sqlite3_free(erro);
        // No row at all leaves resposta empty, which also counts as damage.
        if (rc != SQLITE_OK || resposta != u"ok") {
            qCWarning(lcDb) << "backup copy is damaged:" << texto;
            fechar();
            return Resultado::falha(
                u"O banco de dados " + nativo(origem) +
                    u" está danificado: a cópia de segurança não foi guardada, para não tomar o "
                    u"lugar das boas. Restaure a cópia de segurança mais recente. (" +
                    texto + u')',
                kMotivoBancoDanificado);
        }
    }
    fechar();
    return {};
}

// `temporario` becomes `destino` in one step.
Resultado renomear(const QString& temporario, const QString& destino)
{
    if (std::rename(QFile::encodeName(temporario).constData(),
                    QFile::encodeName(destino).constData()) != 0) {
        // On a failed rename the temporary is removed, so no partial copy stays behind.
        removerTemporario(temporario);
        return Resultado::falha(u"Não foi possível dar o nome final à cópia " + nativo(destino) +
                                u". Verifique se a pasta permite gravação.");
    }
    return {};
}

bool ehBanco(const QString& arquivo)
{
    QFile f(arquivo);
    // Recognises an SQLite file by its 16-byte header, trailing zero byte included; an unreadable
    // or shorter file answers false.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArrayLiteral("SQLite format 3\0");
}

} // namespace

QString pastaBackup(const QString& arquivo)
{
    const QString configurada = lerBanco(kChavePastaBackup);
    // A server address has no folder of its own, so its backups are placed relative to the working
    // folder.
    const QString base =
        ehEnderecoServidor(arquivo) ? QDir::currentPath() : QFileInfo(arquivo).absolutePath();
    // A relative configured folder is resolved against base; an absolute one is used as given.
    if (!configurada.isEmpty())
        return QDir(base).absoluteFilePath(configurada);
    return QDir(base).filePath(u"backup"_s);
}

int backupsMantidos()
{
    bool ok = false;
    const int n = lerBanco(kChaveBackups).toInt(&ok);
    // Non-numbers, zero and negatives fall back to kBackupsPadrao.
    return ok && n >= 1 ? n : kBackupsPadrao;
}

QString nomeBackup(const QString& pasta, const QString& arquivo, const QDateTime& quando)
{
    const QString base =
        ehEnderecoServidor(arquivo) ? u"servidor"_s : QFileInfo(arquivo).completeBaseName();
    const QString raiz = QDir(pasta).filePath(base + u'-' + quando.toString(kCarimbo));
    QString nome = raiz + u".db"_s;
    // A second copy within the same second becomes "<base>-<stamp>-2.db", then -3, and so on until
    // the name is free.
    for (int i = 2; QFileInfo::exists(nome); ++i)
        nome = raiz + u'-' + QString::number(i) + u".db"_s;
    return nome;
}

QStringList backupsDe(const QString& arquivo)
{
    const QString base =
        ehEnderecoServidor(arquivo) ? u"servidor"_s : QFileInfo(arquivo).completeBaseName();
    const QDir pasta(pastaBackup(arquivo));
    // Eight digits, a dash, six digits, then anything before ".db", so numbered second copies
    // match too.
    QStringList nomes = pasta.entryList(
        {base + u"-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]*.db"_s},
        QDir::Files);
    // Newest first: by date and time, then by the number of a second copy
    // taken within the same second ("-2", "-3"; none is the first).
    const auto chave = [&base](const QString& nome) {
        // For base "loja" and "loja-AAAAMMDD-HHMMSS-2.db": dropping "loja-" and ".db" leaves the
        // 15-character stamp plus "-2", so n is 2. Without a suffix the size is 15 and n is 1,
        // which ranks the first copy of a second below its "-2".
        const QString resto = nome.mid(base.size() + 1).chopped(3);
        const QString carimbo = resto.left(15);
        const int n = resto.size() > 16 ? resto.mid(16).toInt() : 1;
        return std::pair(carimbo, n);
    };
    // Pairs compare the stamp text first, whose fixed-width digits sort like dates, then n; '>'
    // gives newest first.
    std::sort(nomes.begin(), nomes.end(),
              [&chave](const QString& a, const QString& b) { return chave(a) > chave(b); });
    QStringList lista;
    for (const QString& n : std::as_const(nomes))
        lista << pasta.filePath(n);
    return lista;
}

Resultado copiarParaBackup(const QString& origem, const QString& destino)
{
    // An existing file is never overwritten by a backup.
    if (QFileInfo::exists(destino))
        return Resultado::falha(u"O arquivo de destino já existe: " + nativo(destino));
    if (ehEnderecoServidor(origem)) {
        // The byte count copiarBanco answers is dropped; only success or failure is passed on.
        const ResultadoDe<qint64> n = copiarBanco(origem, destino);
        return n.estado();
    }
    if (!QFileInfo(origem).isFile())
        return Resultado::falha(u"O arquivo de banco de dados não foi encontrado: " +
                                nativo(origem));
    if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
        return Resultado::falha(u"Não foi possível criar a pasta " +
                                nativo(QFileInfo(destino).absolutePath()) +
                                u". Verifique se ela pode ser gravada.");
    const QString temporario = temporarioDe(destino);
    // A temporary left by a killed run is cleared before its name is reused.
    removerTemporario(temporario);
    if (Resultado r = copiarPaginas(origem, temporario, true); !r) {
        removerTemporario(temporario);
        return r;
    }
    // Only a complete, checked copy reaches the final name.
    return renomear(temporario, destino);
}

ResultadoDe<QString> fazerBackup(const QString& arquivo)
{
    const QString pasta = pastaBackup(arquivo);
    const QString destino = nomeBackup(pasta, arquivo, QDateTime::currentDateTime());
    if (Resultado r = copiarParaBackup(arquivo, destino); !r) {
        qCWarning(lcDb) << "backup failed:" << enderecoParaMensagem(arquivo) << r.mensagem();
        // The motive, for example kMotivoBancoDanificado, is kept so callers can tell a damaged
        // source apart.
        return Resultado::falha(u"A cópia de segurança não foi feita. " + r.mensagem(), r.motivo());
    }
    const QStringList existentes = backupsDe(arquivo);
    // backupsDe is newest first, so everything from index backupsMantidos() on is older. With 10
    // kept and 12 present, indexes 10 and 11 are removed. A failed removal is only logged; the new
    // backup still counts as made.
    for (qsizetype i = backupsMantidos(); i < existentes.size(); ++i)
        if (!QFile::remove(existentes.at(i)))
            qCWarning(lcDb) << "old backup not removed:" << existentes.at(i);
    qCInfo(lcDb) << "backup written:" << destino;
    return destino;
}

ResultadoDe<QString> backupDiario(const QString& arquivo, const QDateTime& agora)
{
    // An empty string means no backup was taken, the same answer as "already done today".
    if (ehEnderecoServidor(arquivo) || arquivo.isEmpty())
        return QString();
    const QStringList existentes = backupsDe(arquivo);
    if (!existentes.isEmpty()) {
        // Only the newest backup decides: its date is the 8 characters after "<base>-".
        const QString nome = QFileInfo(existentes.first()).completeBaseName();
        const QString base = QFileInfo(arquivo).completeBaseName();
        // A date that does not parse is invalid and never equals today, so a backup is then taken.
        const QDate dia = QDate::fromString(nome.mid(base.size() + 1, 8), u"yyyyMMdd"_s);
        if (dia == agora.date())
            return QString();
    }
    return fazerBackup(arquivo);
}

Resultado validarBackup(const QString& backup)
{
    if (!QFileInfo(backup).isFile())
        return Resultado::falha(u"A cópia de segurança não foi encontrada: " + nativo(backup));
    // A unique connection name, so the check never replaces the main connection or another check
    // running at the same time.
    const QString nome = u"korvald-validar-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Resultado r;
    {
        const ResultadoDe<QSqlDatabase> b = abrirArquivo(backup, nome);
        if (!b) {
            r = Resultado::falha(u"A cópia " + nativo(backup) + u" não pode ser restaurada. " +
                                 b.mensagem());
        } else {
            // 0 means no version table, that is, not a database of this program.
            const int versao = versaoDoBanco(*b);
            const ResultadoDe<QStringList> problemas =
                verificarIntegridade(*b, Verificacao::Rapida);
            if (versao <= 0)
                r = Resultado::falha(u"O arquivo " + nativo(backup) +
                                     u" não é um banco de dados do KORVALD: nada foi restaurado.");
            else if (versao > versaoEsquema())
                r = Resultado::falha(u"A cópia " + nativo(backup) +
                                         u" foi feita por uma versão mais nova do KORVALD: nada "
                                         u"foi restaurado.",
                                     kMotivoVersaoNova);
            else if (!problemas)
                r = problemas.estado();
            else if (!problemas->isEmpty())
                r = Resultado::falha(u"A cópia " + nativo(backup) +
                                         u" está danificada: nada foi restaurado. " +
                                         problemas->first(),
                                     kMotivoBancoDanificado);
        }
    }
    // Runs on every path, success or failure, so the check leaves no connection registered.
    fecharArquivo(nome);
    return r;
}

Resultado restaurarBackup(const QString& backup, const QString& arquivo, bool substituir)
{
    // Validation comes first, so a bad backup leaves arquivo as it was.
    if (Resultado r = validarBackup(backup); !r)
        return r;
    const QFileInfo fi(arquivo);
    if (fi.exists() && !fi.isFile())
        return Resultado::falha(u"O destino " + nativo(arquivo) + u" não é um arquivo.");
    // Canonical paths catch the same file reached through another path or a link; restoring a file
    // onto itself is refused.
    if (fi.exists() && QFileInfo(backup).canonicalFilePath() == fi.canonicalFilePath())
        return Resultado::falha(u"A cópia e o banco de dados são o mesmo arquivo."_s);
    if (!fi.exists())
        return copiarParaBackup(backup, arquivo);
    if (!substituir)
        return Resultado::falha(u"O arquivo " + nativo(arquivo) +
                                    u" já existe e não foi substituído.",
                                kMotivoDestinoExiste);
    // What is replaced is kept first: a copy in the backup folder, or, for a
    // file the copy cannot read, the file itself under another name.
    bool afastado = false;
    // A file without the SQLite header cannot be page-copied, so it goes straight to being renamed
    // aside.
    if (!ehBanco(arquivo)) {
        afastado = true;
    } else {
        const QString pasta = pastaBackup(arquivo);
        const QString guarda = nomeBackup(pasta, arquivo, QDateTime::currentDateTime());
        const QString temporario = temporarioDe(guarda);
        removerTemporario(temporario);
        // Checked: a damaged file kept among the backups would be offered
        // as the newest one next time.
        Resultado r = QDir().mkpath(pasta) ? copiarPaginas(arquivo, temporario, true)
                                           : Resultado::falha(u"pasta " + nativo(pasta));
        if (r)
            r = renomear(temporario, guarda);
        if (!r) {
            removerTemporario(temporario);
            afastado = true;
        } else {
            qCInfo(lcDb) << "database kept before restore:" << guarda;
        }
    }
    if (afastado) {
        // The set-aside name is "<arquivo>.danificado-<stamp>", beside the database and outside
        // the backup folder, so backupsDe never lists it.
        const QString guarda =
            arquivo + u".danificado-"_s + QDateTime::currentDateTime().toString(kCarimbo);
        if (!QFile::rename(arquivo, guarda))
            return Resultado::falha(u"Não foi possível guardar o arquivo atual " + nativo(arquivo) +
                                    u" antes de restaurar: nada foi restaurado.");
        // Removed so that a journal of the old file is not found beside the restored file under
        // the same name.
        QFile::remove(arquivo + u"-journal"_s);
        qCWarning(lcDb) << "unreadable database kept as" << guarda;
        // The name is free now, so the restore is an ordinary copy through a temporary.
        return copiarParaBackup(backup, arquivo);
    }
    // Into the existing file through the engine, in one transaction: its
    // journal and the other connections' locks are respected.
    if (Resultado r = copiarPaginas(backup, arquivo, false); !r)
        return Resultado::falha(u"A cópia de segurança não foi restaurada. " + r.mensagem());
    qCInfo(lcDb) << "backup restored:" << backup << "into" << arquivo;
    return {};
}

} // namespace db
