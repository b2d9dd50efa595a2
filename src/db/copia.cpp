/*
 * Copies a whole database from one address to another. copiarBanco opens both ends under
 * connection names of their own, creates a temporary file when the destination is a file, and
 * refuses a destination that already has tables. copiarAbertos then checks the source against the
 * schema, creates the tables and copies every table with copiarTabela inside one destination
 * transaction, moves automatic keys past the copied rows and commits. The connections are closed
 * before the temporary file gets its final name, and on failure the temporary file is deleted.
 */
#include "db/copia.h"

#include "db/conexao.h"
#include "db/criacao.h"
#include "db/dialeto.h"
#include "db/esquema.h"
#include "db/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTime>
#include <QUuid>

#include <cstdio>

namespace db {
namespace {

// A UUID makes each call's name unique, e.g. "korvald-copia-origem-<uuid>", so two copies, or a
// copy beside the shared connection, never share a connection name.
QString nomeConexao(const char* papel)
{
    return u"korvald-copia-" + QString::fromLatin1(papel) + u'-' +
           QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Copies the rows of `t`; the number copied.
ResultadoDe<qint64> copiarTabela(const QSqlDatabase& origem, const QSqlDatabase& destino,
                                 const Tabela& t)
{
    // One column list from the schema serves both the SELECT and the INSERT, so value i read
    // always goes to placeholder i of the same column.
    QStringList colunas, marcas;
    for (const Coluna& c : t.colunas) {
        colunas << id(c.nome);
        marcas << QStringLiteral("?");
    }
    const QString lista = colunas.join(u", ");
    ResultadoDe<QSqlQuery> lida = consultar(origem, u"SELECT " + lista + u" FROM " + id(t.nome));
    if (!lida)
        return Resultado::falha(u"Não foi possível ler a tabela " + t.nome + u": " +
                                lida.mensagem());
    QSqlQuery& leitura = *lida;
    QSqlQuery escrita(destino);
    if (!escrita.prepare(u"INSERT INTO " + id(t.nome) + u" (" + lista + u") VALUES (" +
                         marcas.join(u", ") + u')')) {
        return Resultado::falha(u"Não foi possível gravar na tabela " + t.nome + u": " +
                                textoDoErro(destino, escrita.lastError()));
    }
    qint64 linhas = 0;
    const int n = static_cast<int>(t.colunas.size());
    while (leitura.next()) {
        for (int i = 0; i < n; ++i) {
            QVariant v = leitura.value(i);
            // The program stores dates as dates; a server hands them back
            // as a timestamp at midnight, which a file would keep with a time.
            if (t.colunas.at(i).tipo == Tipo::Data && v.metaType().id() == QMetaType::QDateTime &&
                !v.isNull() && v.toDateTime().time() == QTime(0, 0))
                v = QVariant(v.toDateTime().date());
            escrita.bindValue(i, v);
        }
        if (!escrita.exec()) {
            return Resultado::falha(u"Não foi possível gravar na tabela " + t.nome + u": " +
                                    textoDoErro(destino, escrita.lastError()));
        }
        ++linhas;
    }
    // next() returns false both at the last row and on a read error; this check tells them apart
    // so a broken read is not taken for a complete table.
    if (leitura.lastError().isValid()) {
        return Resultado::falha(u"Não foi possível ler a tabela " + t.nome + u": " +
                                textoDoErro(origem, leitura.lastError()));
    }
    return linhas;
}

ResultadoDe<qint64> copiarAbertos(const QSqlDatabase& origem, const QSqlDatabase& destino)
{
    // Only the first missing item is shown to the user.
    const QStringList faltas = verificarBanco(origem);
    if (!faltas.isEmpty()) {
        return Resultado::falha(u"O banco de origem não está completo (" + faltas.first() +
                                u"). Abra-o antes no programa para atualizá-lo.");
    }
    // Everything up to confirmar runs in this one transaction; any early return destroys tr, which
    // rolls back and leaves the destination without tables.
    Transacao tr(destino);
    if (!tr.ativa()) {
        return Resultado::falha(u"Não foi possível iniciar a transação: " + tr.erro());
    }
    if (Resultado r = criarTabelasNaTransacao(destino); !r)
        return r;
    qint64 total = 0;
    for (const Tabela& t : tabelas()) {
        const ResultadoDe<qint64> n = copiarTabela(origem, destino, t);
        if (!n)
            return n.estado();
        total += *n;
    }
    // Rows kept the keys they had in the source, so automatic keys must be moved past them before
    // commit or the next insert could reuse a copied key.
    if (Resultado r = acertarChavesAutomaticas(destino); !r)
        return r;
    if (Resultado r = tr.confirmar(); !r)
        return r;
    return total;
}

} // namespace

// Only columns marked Chave::Automatica are handled; an empty statement from the dialect means
// nothing is run for that column. The first failing statement stops the loop.
Resultado acertarChavesAutomaticas(const QSqlDatabase& banco)
{
    const Dialeto& d = dialetoDe(banco);
    for (const Tabela& t : tabelas())
        for (const Coluna& c : t.colunas) {
            if (c.chave != Chave::Automatica)
                continue;
            const QString sql = d.acertarChaveAutomatica(t, c);
            if (sql.isEmpty())
                continue;
            if (Resultado r = executar(banco, sql); !r)
                return r;
        }
    return {};
}

ResultadoDe<qint64> copiarBanco(const QString& origem, const QString& destino)
{
    const bool destinoServidor = ehEnderecoServidor(destino);
    // A server destination is not refused here; its emptiness is checked after opening, with
    // bancoSemTabelas.
    if (!destinoServidor && QFileInfo::exists(destino))
        return Resultado::falha(u"O arquivo de destino já existe: " + destino);
    // A file is written under a temporary name beside it and renamed when
    // complete: a run killed half-way leaves no file under the final name,
    // and its leftover temporary is replaced by the next run.
    const QString temporario = destino + QStringLiteral(".parcial");
    // The "-journal" name is SQLite's rollback journal beside the file, removed together with it.
    auto removerTemporario = [&temporario] {
        QFile::remove(temporario);
        QFile::remove(temporario + QStringLiteral("-journal"));
    };
    const QString alvo = destinoServidor ? destino : temporario;
    const QString nomeOrigem = nomeConexao("origem");
    const QString nomeDestino = nomeConexao("destino");
    bool arquivoCriado = false;
    // Every path below assigns total, so this initial failure is never returned as it is.
    ResultadoDe<qint64> total = Resultado::falha({});
    {
        const ResultadoDe<QSqlDatabase> a = abrirArquivo(origem, nomeOrigem);
        if (!a) {
            total = a.estado();
        } else {
            if (!destinoServidor) {
                const QFileInfo fi(destino);
                // A leftover temporary of a killed run is deleted first; opening WriteOnly then
                // creates an empty file, which SQLite opens as an empty database.
                removerTemporario();
                QFile f(temporario);
                if (!QDir().mkpath(fi.absolutePath()) || !f.open(QIODevice::WriteOnly))
                    total = Resultado::falha(u"Não foi possível criar o arquivo " + destino +
                                             u". Verifique se a pasta existe e permite gravação.");
                else
                    arquivoCriado = true;
            }
            if (destinoServidor || arquivoCriado) {
                const ResultadoDe<QSqlDatabase> b = abrirArquivo(alvo, nomeDestino);
                if (!b)
                    total = b.estado();
                else if (!bancoSemTabelas(*b))
                    total =
                        Resultado::falha(u"O banco de destino " + enderecoParaMensagem(destino) +
                                         u" não está vazio: a cópia só é feita para um "
                                         u"banco sem tabelas.");
                else
                    total = copiarAbertos(*a, *b);
            }
        }
    }
    fecharArquivo(nomeDestino);
    fecharArquivo(nomeOrigem);
    // The rename runs only for a successful copy to a file, and only after both connections are
    // closed.
    if (total && arquivoCriado &&
        std::rename(QFile::encodeName(temporario).constData(),
                    QFile::encodeName(destino).constData()) != 0)
        total = Resultado::falha(u"Não foi possível dar o nome final ao arquivo " + destino +
                                 u". Verifique se a pasta permite gravação.");
    // Any failure, including a failed rename, deletes the temporary file and its journal.
    if (!total && arquivoCriado)
        removerTemporario();
    if (total)
        qCInfo(lcDb) << "database copied:" << *total << "rows to" << enderecoParaMensagem(destino);
    return total;
}

} // namespace db
