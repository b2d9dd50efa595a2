#include "db/dialeto.h"

#include "db/conexao.h"
#include "db/insercaoemlote.h"
#include "db/leituraemlote.h"
#include "db/log.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace db {
namespace {

Resultado recusar(QSqlDatabase& copia, const QString& motivo)
{
    copia.close();
    return Resultado::falha(motivo);
}

sqlite3* handleSqlite(const QSqlDatabase& banco)
{
    const QVariant v = banco.driver() ? banco.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

// The wait for another connection's lock every connection keeps outside an
// exclusive start (SQLite's busy timeout, PostgreSQL's lock timeout).
constexpr int kEsperaPadrao = 5000;

// Runs one statement without parameters; the driver's error in *erro.
bool rodar(const QSqlDatabase& banco, const QString& sql, QSqlError* erro)
{
    QSqlQuery q(banco);
    if (q.exec(sql))
        return true;
    if (erro)
        *erro = q.lastError();
    return false;
}

class DialetoSqlite final : public Dialeto {
public:
    QString definicaoColuna(const Coluna& c) const override
    {
        QString tipo;
        switch (c.tipo) {
        case Tipo::Texto:
        case Tipo::Memo:
            tipo = QStringLiteral("TEXT COLLATE NOCASE");
            break;
        case Tipo::Byte:
        case Tipo::Inteiro:
        case Tipo::Longo:
            tipo = QStringLiteral("INTEGER");
            break;
        case Tipo::SimNao:
            tipo = QStringLiteral("INTEGER NOT NULL DEFAULT 0");
            break;
        case Tipo::Simples:
        case Tipo::Duplo:
        case Tipo::Moeda:
            tipo = QStringLiteral("REAL");
            break;
        case Tipo::Data:
            tipo = QStringLiteral("TEXT");
            break;
        case Tipo::Binario:
            tipo = QStringLiteral("BLOB");
            break;
        }
        if (c.chave != Chave::Nenhuma)
            tipo = QStringLiteral("INTEGER PRIMARY KEY");
        return id(c.nome) + u' ' + tipo;
    }

    ResultadoDe<QStringList> indicesExistentes(QSqlDatabase banco,
                                               const QString& tabela) const override
    {
        return textos(banco,
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                     "AND tbl_name = ? COLLATE NOCASE"),
                      {tabela});
    }

    QStringList aoAbrir() const override
    {
        return {QStringLiteral("PRAGMA foreign_keys = OFF"),
                QStringLiteral("PRAGMA case_sensitive_like = OFF")};
    }

    QString somenteLeitura() const override { return QStringLiteral("PRAGMA query_only = ON"); }

    // The file is opened read-only by SQLite itself, query_only is set and
    // read back, and one transaction gives every source the same snapshot.
    Resultado abrirSomenteLeitura(QSqlDatabase& copia) const override
    {
        QString opcoes = copia.connectOptions();
        if (!opcoes.contains(QStringLiteral("QSQLITE_OPEN_READONLY")))
            opcoes += (opcoes.isEmpty() ? QString() : QStringLiteral(";")) +
                      QStringLiteral("QSQLITE_OPEN_READONLY");
        copia.setConnectOptions(opcoes);
        if (!copia.open())
            return recusar(copia, textoDoErro(copia, copia.lastError()));
        sqlite3* h = handleSqlite(copia);
        if (!h || sqlite3_db_readonly(h, "main") != 1)
            return recusar(copia, QStringLiteral("o arquivo não foi aberto somente para leitura"));
        // As on the shared connection: a double-quoted unknown name is an error.
        sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        if (Resultado r = executar(copia, somenteLeitura()); !r)
            return recusar(copia, r.mensagem());
        const ResultadoDe<QVariant> ativo = escalar(copia, QStringLiteral("PRAGMA query_only"));
        if (!ativo)
            return recusar(copia, ativo.mensagem());
        if (ativo->toInt() != 1)
            return recusar(copia, QStringLiteral("query_only não foi aceito"));
        if (!copia.transaction())
            return recusar(copia, textoDoErro(copia, copia.lastError()));
        return {};
    }

    std::function<void()> interruptor(QSqlDatabase leitura) const override
    {
        sqlite3* h = handleSqlite(leitura);
        return [h] {
            if (h)
                sqlite3_interrupt(h);
        };
    }

    bool ocupado(const QSqlError& e) const override
    {
        // SQLITE_BUSY (5) and SQLITE_LOCKED (6), plain or extended codes.
        bool ok = false;
        const int codigo = e.nativeErrorCode().toInt(&ok);
        if (ok && ((codigo & 0xff) == 5 || (codigo & 0xff) == 6))
            return true;
        return e.databaseText().contains(u"database is locked"_s, Qt::CaseInsensitive) ||
               e.databaseText().contains(u"database table is locked"_s, Qt::CaseInsensitive);
    }

    bool chaveRepetida(const QSqlError& e) const override
    {
        // SQLITE_CONSTRAINT_UNIQUE (2067) and SQLITE_CONSTRAINT_PRIMARYKEY (1555).
        const QString c = e.nativeErrorCode();
        return c == u"2067"_s || c == u"1555"_s ||
               e.databaseText().contains(u"UNIQUE constraint failed"_s);
    }

    // BEGIN IMMEDIATE takes the write lock at once (a plain BEGIN would take it
    // only at the first write, after the reads).
    Inicio iniciarExclusiva(QSqlDatabase banco, int esperaMs, QSqlError* erro) const override
    {
        if (!rodar(banco, u"PRAGMA busy_timeout = "_s + QString::number(qMax(0, esperaMs)), erro))
            return Inicio::Falhou;
        QSqlError e;
        const bool iniciada = rodar(banco, u"BEGIN IMMEDIATE"_s, &e);
        QSqlError ignorado;
        (void)rodar(banco, u"PRAGMA busy_timeout = "_s + QString::number(kEsperaPadrao), &ignorado);
        if (iniciada)
            return Inicio::Iniciada;
        if (erro)
            *erro = e;
        return ocupado(e) ? Inicio::Ocupado : Inicio::Falhou;
    }

    // A write that changes nothing still takes the database's write lock.
    QString bloquearInclusoes(const QString& tabela) const override
    {
        return u"DELETE FROM " + id(tabela) + u" WHERE 0 = 1";
    }

    // Rows bound straight to the engine's statement.
    ResultadoDe<std::unique_ptr<InsercaoEmLote>>
    insercaoEmLote(const QSqlDatabase& banco, const QString& sql, qsizetype colunas) const override
    {
        if (sqlite3* h = handleSqlite(banco))
            return insercaoSqlite(h, sql, colunas);
        return Dialeto::insercaoEmLote(banco, sql, colunas);
    }

    // Rows read straight from the engine's statement, when the parameters are
    // of the types it binds as the Qt driver does.
    ResultadoDe<std::unique_ptr<LeituraEmLote>>
    leituraEmLote(const QSqlDatabase& banco, const QString& sql,
                  const QVariantList& parametros) const override
    {
        const bool simples =
            std::all_of(parametros.cbegin(), parametros.cend(), [](const QVariant& v) {
                switch (v.typeId()) {
                case QMetaType::UnknownType:
                case QMetaType::Int:
                case QMetaType::Bool:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::Double:
                case QMetaType::QString:
                    return true;
                default:
                    return false;
                }
            });
        if (sqlite3* h = handleSqlite(banco); h && simples)
            return leituraSqlite(h, sql, parametros);
        return Dialeto::leituraEmLote(banco, sql, parametros);
    }
};

class DialetoPostgres final : public Dialeto {
public:
    QString definicaoColuna(const Coluna& c) const override
    {
        QString tipo;
        switch (c.tipo) {
        case Tipo::Texto:
        case Tipo::Memo:
            tipo = QStringLiteral("citext");
            break;
        case Tipo::Byte:
        case Tipo::Inteiro:
            tipo = QStringLiteral("smallint");
            break;
        case Tipo::Longo:
            tipo = QStringLiteral("integer");
            break;
        case Tipo::SimNao:
            tipo = QStringLiteral("smallint NOT NULL DEFAULT 0");
            break;
        case Tipo::Simples:
        case Tipo::Duplo:
            tipo = QStringLiteral("double precision");
            break;
        case Tipo::Moeda:
            tipo = QStringLiteral("numeric(19,4)");
            break;
        case Tipo::Data:
            tipo = QStringLiteral("timestamp");
            break;
        case Tipo::Binario:
            tipo = QStringLiteral("bytea");
            break;
        }
        if (c.chave == Chave::Automatica)
            tipo = QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        else if (c.chave == Chave::MaximoMaisUm)
            tipo = QStringLiteral("integer PRIMARY KEY");
        return id(c.nome) + u' ' + tipo;
    }

    ResultadoDe<QStringList> indicesExistentes(QSqlDatabase banco,
                                               const QString& tabela) const override
    {
        return textos(banco, QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = ?"),
                      {tabela});
    }

    QStringList aoAbrir() const override
    {
        // The server's notices ("extension already exists") are not for users.
        // A statement waiting for another workstation's lock gives up after
        // the same wait as on a file, and reports the database busy.
        return {QStringLiteral("SET client_min_messages TO warning"),
                u"SET lock_timeout = "_s + QString::number(kEsperaPadrao),
                QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")};
    }

    QString somenteLeitura() const override { return QStringLiteral("SET TRANSACTION READ ONLY"); }

    // A read-only transaction, checked by reading the setting back.
    Resultado abrirSomenteLeitura(QSqlDatabase& copia) const override
    {
        if (!copia.open())
            return recusar(copia, textoDoErro(copia, copia.lastError()));
        if (!copia.transaction())
            return recusar(copia, textoDoErro(copia, copia.lastError()));
        if (Resultado r = executar(copia, somenteLeitura()); !r)
            return recusar(copia, r.mensagem());
        const ResultadoDe<QVariant> ativo =
            escalar(copia, QStringLiteral("SHOW transaction_read_only"));
        if (!ativo)
            return recusar(copia, ativo.mensagem());
        if (ativo->toString() != u"on")
            return recusar(copia, QStringLiteral("a transação não ficou somente leitura"));
        return {};
    }

    // The server stops the statement when asked from another session.
    std::function<void()> interruptor(QSqlDatabase leitura) const override
    {
        // Nobody waits for these answers: a failure goes to the log, and a
        // connection whose server process is unknown is left to finish.
        const ResultadoDe<QVariant> lido =
            escalar(leitura, QStringLiteral("SELECT pg_backend_pid()"));
        if (!lido)
            qCWarning(lcDb) << "server process of the report connection unknown:"
                            << lido.mensagem();
        const QVariant pid = lido ? *lido : QVariant();
        const QString origem = leitura.connectionName();
        return [pid, origem] {
            if (pid.isNull())
                return;
            const QString nome =
                u"korvald-cancela-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
            {
                QSqlDatabase outra = QSqlDatabase::cloneDatabase(origem, nome);
                if (outra.open()) {
                    const ResultadoDe<QVariant> cancelado =
                        escalar(outra, QStringLiteral("SELECT pg_cancel_backend(?)"), {pid});
                    if (!cancelado)
                        qCWarning(lcDb)
                            << "report statement not cancelled:" << cancelado.mensagem();
                }
                outra.close();
            }
            QSqlDatabase::removeDatabase(nome);
        };
    }

    bool ocupado(const QSqlError& e) const override
    {
        // lock_not_available (lock_timeout passed), deadlock_detected.
        return e.nativeErrorCode() == u"55P03"_s || e.nativeErrorCode() == u"40P01"_s;
    }

    bool chaveRepetida(const QSqlError& e) const override
    {
        return e.nativeErrorCode() == u"23505"_s; // unique_violation
    }
    bool falhaEstragaTransacao() const override { return true; }

    // Every workstation takes the same advisory lock first; it is released
    // with the transaction. The wait is bounded by a local lock_timeout, set
    // back to the usual wait once the lock is held.
    Inicio iniciarExclusiva(QSqlDatabase banco, int esperaMs, QSqlError* erro) const override
    {
        if (!rodar(banco, u"BEGIN"_s, erro))
            return Inicio::Falhou;
        QSqlError e;
        const bool ok =
            rodar(banco, u"SET LOCAL lock_timeout = "_s + QString::number(qMax(1, esperaMs)), &e) &&
            rodar(banco, u"SELECT pg_advisory_xact_lock("_s + QString::number(kChaveCalculo) + u')',
                  &e) &&
            rodar(banco, u"SET LOCAL lock_timeout = "_s + QString::number(kEsperaPadrao), &e);
        if (ok)
            return Inicio::Iniciada;
        QSqlError ignorado;
        (void)rodar(banco, u"ROLLBACK"_s, &ignorado);
        if (erro)
            *erro = e;
        return ocupado(e) ? Inicio::Ocupado : Inicio::Falhou;
    }

    QString bloquearInclusoes(const QString& tabela) const override
    {
        return u"LOCK TABLE " + id(tabela) + u" IN SHARE ROW EXCLUSIVE MODE";
    }

    // An identity column's sequence does not see keys written explicitly.
    QString acertarChaveAutomatica(const Tabela& t, const Coluna& chave) const override
    {
        QString nomeTabela = id(t.nome);
        nomeTabela.replace(u'\'', u"''"_s);
        QString nomeColuna = chave.nome;
        nomeColuna.replace(u'\'', u"''"_s);
        return u"SELECT setval(pg_get_serial_sequence('"_s + nomeTabela + u"', '"_s + nomeColuna +
               u"'), COALESCE(MAX("_s + id(chave.nome) + u"), 0) + 1, false) FROM "_s + nomeTabela;
    }

private:
    // The advisory lock key of the calculation ("KORVALD" in ASCII).
    static constexpr qint64 kChaveCalculo = 0x4B4F5256414C44;
};

} // namespace

QString Dialeto::nomeIndice(const Tabela& t, const Indice& i) const
{
    return t.nome + u'.' + i.nome;
}

const Dialeto& dialetoDe(const QSqlDatabase& banco)
{
    static const DialetoSqlite sqlite;
    static const DialetoPostgres postgres;
    if (banco.driverName() == u"QPSQL")
        return postgres;
    return sqlite;
}

} // namespace db
