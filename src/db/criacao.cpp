/*
 * Builds and upgrades the schema described by tabelas(), with SQL text shaped by the engine's
 * Dialeto. criarTabelas wraps criarTabelasNaTransacao in its own transaction, while copiarAbertos
 * calls the latter inside its copy transaction. atualizarEsquema only adds tables, columns and
 * indices that are missing, and verificarBanco reports them without changing anything.
 * criarArquivoBanco and criarBancoServidor make a new database, optionally fill it through the
 * Preenchimento callback, and a new file also gets the shipped report files copied beside it.
 */
#include "db/criacao.h"

#include "db/conexao.h"
#include "db/copia.h"
#include "db/dialeto.h"
#include "db/esquema.h"
#include "db/log.h"
#include "platform/files/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QUuid>

namespace db {
namespace {

// Column definitions come from the dialect, so types and key clauses differ per engine; the result
// looks like CREATE TABLE "t" (def1, def2).
QString sqlCriarTabela(const Dialeto& d, const Tabela& t)
{
    QStringList defs;
    for (const Coluna& c : t.colunas)
        defs << d.definicaoColuna(c);
    return u"CREATE TABLE " + id(t.nome) + u" (" + defs.join(u", ") + u')';
}

QString sqlCriarIndice(const Dialeto& d, const Tabela& t, const Indice& i)
{
    QStringList cols;
    for (const QString& c : i.colunas)
        cols << id(c);
    // The dialect names the index from table and index; atualizarEsquema and verificarBanco look
    // for this same name among indicesExistentes.
    return (i.unico ? u"CREATE UNIQUE INDEX " : u"CREATE INDEX ") + id(d.nomeIndice(t, i)) +
           u" ON " + id(t.nome) + u" (" + cols.join(u", ") + u')';
}

// The version table ends with exactly one row holding versaoEsquema(): created if absent, emptied,
// then filled. It runs inside the caller's transaction, and the first failing step stops the rest.
Resultado criarVersao(const QSqlDatabase& banco)
{
    if (Resultado r = executar(banco, u"CREATE TABLE IF NOT EXISTS " + id(kTabelaVersao) +
                                          u" (versao INTEGER)");
        !r)
        return r;
    if (Resultado r = executar(banco, u"DELETE FROM " + id(kTabelaVersao)); !r)
        return r;
    return executar(banco, u"INSERT INTO " + id(kTabelaVersao) + u" (versao) VALUES (?)",
                    {versaoEsquema()});
}

// Names are compared without case, so a table listed as "Produtos" matches a schema name
// "produtos".
bool contemSemCaixa(const QStringList& lista, const QString& nome)
{
    return lista.contains(nome, Qt::CaseInsensitive);
}

// Copies the shipped report files into `pasta`, keeping files already there.
void copiarRelatorios(const QString& pasta)
{
    const QDir origem(files::pastaRelatoriosEnviados());
    if (!origem.exists())
        return;
    const QStringList arquivosRel =
        origem.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files);
    for (const QString& nome : arquivosRel) {
        const QString destino = QDir(pasta).filePath(nome);
        // A file already in the folder is never overwritten; a failed copy is only logged and does
        // not fail the creation.
        if (!QFileInfo::exists(destino) && !QFile::copy(origem.filePath(nome), destino))
            qCWarning(lcDb) << "skipped: report file not copied to" << destino;
    }
}

} // namespace

Resultado criarTabelas(const QSqlDatabase& banco)
{
    Transacao tr(banco);
    if (!tr.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação: " + tr.erro());
    if (Resultado r = criarTabelasNaTransacao(banco); !r)
        return r;
    return tr.confirmar();
}

// Begins and commits nothing; the caller owns the transaction, so a failure part-way leaves the
// rollback to it.
Resultado criarTabelasNaTransacao(const QSqlDatabase& banco)
{
    const Dialeto& d = dialetoDe(banco);
    for (const Tabela& t : tabelas()) {
        if (Resultado r = executar(banco, sqlCriarTabela(d, t)); !r)
            return r;
        for (const Indice& i : t.indices)
            if (Resultado r = executar(banco, sqlCriarIndice(d, t, i)); !r)
                return r;
    }
    return criarVersao(banco);
}

Resultado atualizarEsquema(const QSqlDatabase& banco)
{
    const Dialeto& d = dialetoDe(banco);
    const QStringList existentes = banco.tables();
    Transacao tr(banco);
    if (!tr.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação: " + tr.erro());
    for (const Tabela& t : tabelas()) {
        // A missing table is created whole; an existing one only receives ADD COLUMN for columns
        // its record lacks. Columns are never removed or altered.
        if (!contemSemCaixa(existentes, t.nome)) {
            if (Resultado r = executar(banco, sqlCriarTabela(d, t)); !r)
                return r;
        } else {
            const QSqlRecord rec = banco.record(t.nome);
            for (const Coluna& c : t.colunas) {
                if (rec.indexOf(c.nome) >= 0)
                    continue;
                if (Resultado r = executar(banco, u"ALTER TABLE " + id(t.nome) + u" ADD COLUMN " +
                                                      d.definicaoColuna(c));
                    !r)
                    return r;
            }
        }
        // Indices are checked for new and old tables alike, so a table created just above gets its
        // indices in the same pass.
        const ResultadoDe<QStringList> indices = d.indicesExistentes(banco, t.nome);
        if (!indices)
            return indices.estado();
        for (const Indice& i : t.indices)
            if (!contemSemCaixa(*indices, d.nomeIndice(t, i)))
                if (Resultado r = executar(banco, sqlCriarIndice(d, t, i)); !r)
                    return r;
    }
    // The version is rewritten in the same transaction, so a failed upgrade keeps the old version
    // number.
    if (Resultado r = criarVersao(banco); !r)
        return r;
    return tr.confirmar();
}

// Collects every fault instead of stopping at the first; an empty list means the database is
// complete. A table whose indices cannot be read has that recorded and its index checks skipped.
QStringList verificarBanco(const QSqlDatabase& banco)
{
    QStringList faltas;
    const Dialeto& d = dialetoDe(banco);
    const QStringList existentes = banco.tables();
    for (const Tabela& t : tabelas()) {
        if (!contemSemCaixa(existentes, t.nome)) {
            faltas << u"Tabela ausente: " + t.nome;
            continue;
        }
        const QSqlRecord rec = banco.record(t.nome);
        QStringList campos;
        for (int i = 0; i < rec.count(); ++i)
            campos << rec.fieldName(i);
        for (const Coluna& c : t.colunas)
            if (!contemSemCaixa(campos, c.nome))
                faltas << u"Coluna ausente: " + t.nome + u'.' + c.nome;
        const ResultadoDe<QStringList> indices = d.indicesExistentes(banco, t.nome);
        if (!indices) {
            faltas << u"Índices ilegíveis: " + t.nome + u" (" + indices.mensagem() + u')';
            continue;
        }
        for (const Indice& i : t.indices)
            if (!contemSemCaixa(*indices, d.nomeIndice(t, i)))
                faltas << u"Índice ausente: " + t.nome + u'.' + i.nome;
    }
    return faltas;
}

// Refuses a server database that already has tables. The tables are committed by criarTabelas
// before preencher runs, so a later failure leaves them in place; nothing here drops them.
Resultado criarBancoServidor(const QString& endereco, Preenchimento preencher)
{
    const QString nome = u"korvald-criacao-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Resultado r;
    {
        const ResultadoDe<QSqlDatabase> banco = abrirArquivo(endereco, nome);
        if (!banco)
            r = banco.estado();
        else if (!bancoSemTabelas(*banco))
            r = Resultado::falha(u"O banco de dados " + enderecoParaMensagem(endereco) +
                                 u" já tem tabelas. Use um banco vazio.");
        else if (r = criarTabelas(*banco); r && preencher)
            r = preencher(*banco);
        // Keys are moved past the largest stored key whether or not preencher was given, and only
        // when every step so far succeeded.
        if (r)
            r = acertarChavesAutomaticas(*banco);
    }
    fecharArquivo(nome);
    return r;
}

bool bancoSemTabelas(const QSqlDatabase& banco)
{
    // Only ordinary tables count; QSql::Tables leaves out views and system tables.
    return banco.tables(QSql::Tables).isEmpty();
}

// Server addresses go to criarBancoServidor; a file must not exist yet, and its folder is created
// when missing.
Resultado criarArquivoBanco(const QString& arquivo, Preenchimento preencher)
{
    if (ehEnderecoServidor(arquivo))
        return criarBancoServidor(arquivo, preencher);
    const QFileInfo fi(arquivo);
    if (fi.exists())
        return Resultado::falha(u"O arquivo já existe: " + arquivo);
    if (!QDir().mkpath(fi.absolutePath()))
        return Resultado::falha(u"Não foi possível criar a pasta " + fi.absolutePath());
    // An empty file is an empty SQLite database.
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            return Resultado::falha(u"Não foi possível criar o arquivo " + arquivo + u": " +
                                    f.errorString());
    }
    const QString nome = u"korvald-criacao-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Resultado r;
    {
        const ResultadoDe<QSqlDatabase> banco = abrirArquivo(arquivo, nome);
        if (!banco)
            r = banco.estado();
        else if (r = criarTabelas(*banco); r && preencher)
            r = preencher(*banco);
    }
    fecharArquivo(nome);
    // A failed creation deletes the file, so the next attempt is not refused as "already exists".
    if (!r) {
        QFile::remove(arquivo);
        return r;
    }
    // The report files go into the new database's folder, only after a successful creation.
    copiarRelatorios(fi.absolutePath());
    return {};
}

} // namespace db
