#pragma once
// Creating and checking databases of this program.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db {

// Creates every table and index of the schema and the version row on an open,
// empty connection, in one transaction.
bool criarTabelas(const QSqlDatabase& banco, QString* erro = nullptr);
// The same inside the caller's transaction.
bool criarTabelasNaTransacao(const QSqlDatabase& banco, QString* erro = nullptr);

// Brings a database of an older schema version up to this build's version:
// creates missing tables and indexes and adds the columns introduced since,
// in one transaction, then stores the new version.
bool atualizarEsquema(const QSqlDatabase& banco, QString* erro = nullptr);

// What the database lacks of the schema, one Portuguese line each
// ("Tabela ausente: vendas", "Coluna ausente: vendas.obra",
// "Índice ausente: vendas.Venda"). Empty when complete.
QStringList verificarBanco(const QSqlDatabase& banco);

// What fills a new database once its tables exist, on the same connection
// (the demonstration workshop, demo::preencherDemo); nullptr leaves the
// database empty.
using Preenchimento = bool (*)(QSqlDatabase banco, QString* erro);

// Creates a new database file (which must not exist) with every table, the
// rows of `preencher` when given, and the shipped report files copied next to
// it. A server address (postgresql://) goes to criarBancoServidor.
bool criarArquivoBanco(const QString& arquivo, Preenchimento preencher, QString* erro = nullptr);

// Creates every table (and the rows of `preencher`) on an existing, empty
// server database; refuses a database that already has tables. The report
// files are not copied: a server's report folder is a setting of each
// workstation.
bool criarBancoServidor(const QString& endereco, Preenchimento preencher, QString* erro = nullptr);

// True when the connection's database has no table at all.
bool bancoSemTabelas(const QSqlDatabase& banco);

} // namespace db
