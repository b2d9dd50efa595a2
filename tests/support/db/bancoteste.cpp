/*
 * Creates the test database in one of two places: an SQLite file in the object's temporary folder,
 * or, when KORVALD_TESTE_POSTGRESQL is set, a fresh database on that server. It then opens that
 * database as the shared ConexaoBanco connection. Server databases are made by CREATE DATABASE
 * statements run through a short-lived maintenance connection. Their names are kept in criados_
 * and dropped in the destructor after the shared connection is closed.
 */
#include "db/bancoteste.h"

#include "db/conexao.h"
#include "db/criacao.h"
#include "demo/demo.h"

#include <QDir>
#include <QUrl>
#include <QUuid>

namespace db {
namespace {

QString enderecoManutencao()
{
    return qEnvironmentVariable("KORVALD_TESTE_POSTGRESQL");
}

// Runs one statement on the server's maintenance database.
bool noServidor(const QString& sql, QString* erro)
{
    // A new UUID name per call keeps this short connection apart from the shared one and from any
    // other open connection.
    const QString nome = u"korvald-teste-manutencao-" + QUuid::createUuid().toString(QUuid::Id128);
    Resultado feito;
    {
        const ResultadoDe<QSqlDatabase> m = abrirArquivo(enderecoManutencao(), nome);
        feito = m ? executar(*m, sql) : m.estado();
    }
    fecharArquivo(nome);
    if (!feito && erro)
        *erro = feito.mensagem();
    return feito.ok();
}

} // namespace

bool testeEmPostgres()
{
    return !enderecoManutencao().isEmpty();
}

BancoTemporario::BancoTemporario(bool demo)
{
    if (!dir_.isValid()) {
        erro_ = QStringLiteral("pasta temporária indisponível");
        return;
    }
    // arquivo_ is still empty at this point, so on SQLite novoBanco names this first file
    // teste.db.
    arquivo_ = criarOutro(demo, &erro_);
    if (arquivo_.isEmpty())
        return;
    const Resultado aberto = ConexaoBanco::abrir(arquivo_);
    // erro_ takes the message whether or not opening succeeded; only ok_ tells the outcome.
    erro_ = aberto.mensagem();
    ok_ = aberto.ok();
}

QString BancoTemporario::enderecoVazio(QString* erro)
{
    return novoBanco(QString(), erro);
}

QString BancoTemporario::novoBanco(const QString& modelo, QString* erro)
{
    if (!testeEmPostgres())
        return QDir(dir_.path())
            .filePath(criados_.isEmpty() && arquivo_.isEmpty()
                          ? QStringLiteral("teste.db")
                          : u"outro-" + QUuid::createUuid().toString(QUuid::Id128) + u".db");
    // Id128 yields 32 hex characters with no braces or dashes, so the base name needs no quoting;
    // the template name still goes through id.
    const QString base = u"korvald_teste_" + QUuid::createUuid().toString(QUuid::Id128);
    QString sql = u"CREATE DATABASE " + base;
    if (!modelo.isEmpty())
        sql += u" TEMPLATE " + id(modelo);
    if (!noServidor(sql, erro))
        return {};
    criados_ << base;
    QUrl url(enderecoManutencao());
    url.setPath(u'/' + base);
    return url.toString();
}

QString BancoTemporario::criarOutro(bool demo, QString* erro)
{
    // On the server, a copy of the model the test cluster made once with this
    // build's schema (scripts/pg-teste.sh) is the same database, made without
    // running the schema's statements again for every test.
    const QString modelo =
        qEnvironmentVariable(demo ? "KORVALD_TESTE_MODELO_DEMO" : "KORVALD_TESTE_MODELO");
    if (testeEmPostgres() && !modelo.isEmpty())
        return novoBanco(modelo, erro);
    const QString endereco = enderecoVazio(erro);
    if (endereco.isEmpty())
        return {};
    const Resultado criado = criarArquivoBanco(endereco, demo ? &demo::preencherDemo : nullptr);
    if (!criado && erro)
        *erro = criado.mensagem();
    return criado ? endereco : QString();
}

BancoTemporario::~BancoTemporario()
{
    // The shared connection is closed before the drops. WITH (FORCE) still ends any other session
    // on each database, and a failed drop only produces a warning.
    ConexaoBanco::fechar();
    for (const QString& base : std::as_const(criados_)) {
        QString falha;
        if (!noServidor(u"DROP DATABASE IF EXISTS " + base + u" WITH (FORCE)", &falha))
            qWarning("test database %s not dropped: %s", qPrintable(base), qPrintable(falha));
    }
}

QSqlDatabase BancoTemporario::banco() const
{
    return ConexaoBanco::banco();
}

} // namespace db
