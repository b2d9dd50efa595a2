#pragma once
// Creating and checking databases of this program.

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db {

// Creates every table and index of the schema and the version row on an open,
// empty connection, in one transaction.
[[nodiscard]] Resultado criarTabelas(const QSqlDatabase& banco);
// The same inside the caller's transaction.
[[nodiscard]] Resultado criarTabelasNaTransacao(const QSqlDatabase& banco);

// Brings a database of an older schema version up to this build's version:
// creates missing tables and indexes and adds the columns introduced since,
// in one transaction, then stores the new version.
[[nodiscard]] Resultado atualizarEsquema(const QSqlDatabase& banco);

// What the database lacks of the schema, one Portuguese line each
// ("Tabela ausente: vendas", "Coluna ausente: vendas.obra",
// "Índice ausente: vendas.Venda", "Índices ilegíveis: vendas (...)"). Empty
// when complete.
QStringList verificarBanco(const QSqlDatabase& banco);

// What fills a new database once its tables exist, on the same connection
// (the demonstration workshop, demo::preencherDemo); nullptr leaves the
// database empty.
using Preenchimento = Resultado (*)(QSqlDatabase banco);

// Creates a new database file (which must not exist) with every table, the
// rows of `preencher` when given, and the shipped report files copied next to
// it. A server address (postgresql://) goes to criarBancoServidor.
[[nodiscard]] Resultado criarArquivoBanco(const QString& arquivo, Preenchimento preencher);

// Creates every table (and the rows of `preencher`) on an existing, empty
// server database; refuses a database that already has tables. The report
// files are not copied: a server's report folder is a setting of each
// workstation.
[[nodiscard]] Resultado criarBancoServidor(const QString& endereco, Preenchimento preencher);

// True when the connection's database has no table at all.
bool bancoSemTabelas(const QSqlDatabase& banco);

} // namespace db
