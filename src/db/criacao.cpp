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
    return (i.unico ? u"CREATE UNIQUE INDEX " : u"CREATE INDEX ") + id(d.nomeIndice(t, i)) +
           u" ON " + id(t.nome) + u" (" + cols.join(u", ") + u')';
}

bool criarVersao(const QSqlDatabase& banco, QString* erro)
{
    return executar(banco,
                    u"CREATE TABLE IF NOT EXISTS " + id(kTabelaVersao) + u" (versao INTEGER)", {},
                    erro) &&
           executar(banco, u"DELETE FROM " + id(kTabelaVersao), {}, erro) &&
           executar(banco, u"INSERT INTO " + id(kTabelaVersao) + u" (versao) VALUES (?)",
                    {versaoEsquema()}, erro);
}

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
        if (!QFileInfo::exists(destino) && !QFile::copy(origem.filePath(nome), destino))
            qCWarning(lcDb) << "skipped: report file not copied to" << destino;
    }
}

} // namespace

bool criarTabelas(const QSqlDatabase& banco, QString* erro)
{
    Transacao tr(banco);
    if (!tr.ativa()) {
        if (erro)
            *erro = u"Não foi possível iniciar a transação: " + tr.erro();
        return false;
    }
    return criarTabelasNaTransacao(banco, erro) && tr.confirmar(erro);
}

bool criarTabelasNaTransacao(const QSqlDatabase& banco, QString* erro)
{
    const Dialeto& d = dialetoDe(banco);
    for (const Tabela& t : tabelas()) {
        if (!executar(banco, sqlCriarTabela(d, t), {}, erro))
            return false;
        for (const Indice& i : t.indices)
            if (!executar(banco, sqlCriarIndice(d, t, i), {}, erro))
                return false;
    }
    return criarVersao(banco, erro);
}

bool atualizarEsquema(const QSqlDatabase& banco, QString* erro)
{
    const Dialeto& d = dialetoDe(banco);
    const QStringList existentes = banco.tables();
    Transacao tr(banco);
    if (!tr.ativa()) {
        if (erro)
            *erro = u"Não foi possível iniciar a transação: " + tr.erro();
        return false;
    }
    for (const Tabela& t : tabelas()) {
        if (!contemSemCaixa(existentes, t.nome)) {
            if (!executar(banco, sqlCriarTabela(d, t), {}, erro))
                return false;
        } else {
            const QSqlRecord rec = banco.record(t.nome);
            for (const Coluna& c : t.colunas) {
                if (rec.indexOf(c.nome) >= 0)
                    continue;
                if (!executar(banco,
                              u"ALTER TABLE " + id(t.nome) + u" ADD COLUMN " + d.definicaoColuna(c),
                              {}, erro))
                    return false;
            }
        }
        const QStringList indices = d.indicesExistentes(banco, t.nome);
        for (const Indice& i : t.indices)
            if (!contemSemCaixa(indices, d.nomeIndice(t, i)) &&
                !executar(banco, sqlCriarIndice(d, t, i), {}, erro))
                return false;
    }
    if (!criarVersao(banco, erro))
        return false;
    return tr.confirmar(erro);
}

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
        const QStringList indices = d.indicesExistentes(banco, t.nome);
        for (const Indice& i : t.indices)
            if (!contemSemCaixa(indices, d.nomeIndice(t, i)))
                faltas << u"Índice ausente: " + t.nome + u'.' + i.nome;
    }
    return faltas;
}

bool criarBancoServidor(const QString& endereco, Preenchimento preencher, QString* erro)
{
    const QString nome = u"korvald-criacao-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase banco = abrirArquivo(endereco, nome, erro);
        if (banco.isValid()) {
            if (!bancoSemTabelas(banco)) {
                if (erro)
                    *erro = u"O banco de dados " + enderecoParaMensagem(endereco) +
                            u" já tem tabelas. Use um banco vazio.";
            } else {
                ok = criarTabelas(banco, erro) && (!preencher || preencher(banco, erro)) &&
                     acertarChavesAutomaticas(banco, erro);
            }
        }
    }
    fecharArquivo(nome);
    return ok;
}

bool bancoSemTabelas(const QSqlDatabase& banco)
{
    return banco.tables(QSql::Tables).isEmpty();
}

bool criarArquivoBanco(const QString& arquivo, Preenchimento preencher, QString* erro)
{
    if (ehEnderecoServidor(arquivo))
        return criarBancoServidor(arquivo, preencher, erro);
    const QFileInfo fi(arquivo);
    if (fi.exists()) {
        if (erro)
            *erro = u"O arquivo já existe: " + arquivo;
        return false;
    }
    if (!QDir().mkpath(fi.absolutePath())) {
        if (erro)
            *erro = u"Não foi possível criar a pasta " + fi.absolutePath();
        return false;
    }
    // An empty file is an empty SQLite database.
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) {
            if (erro)
                *erro = u"Não foi possível criar o arquivo " + arquivo + u": " + f.errorString();
            return false;
        }
    }
    const QString nome = u"korvald-criacao-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase banco = abrirArquivo(arquivo, nome, erro);
        ok = banco.isValid() && criarTabelas(banco, erro) && (!preencher || preencher(banco, erro));
    }
    fecharArquivo(nome);
    if (!ok) {
        QFile::remove(arquivo);
        return false;
    }
    copiarRelatorios(fi.absolutePath());
    return true;
}

} // namespace db
