#pragma once
// Creating and checking databases of this program.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db {

// Creates every table and index of the schema and the version row on an open,
// empty connection, in one transaction.
bool criarTabelas(QSqlDatabase banco, QString* erro = nullptr);

// Brings a database of an older schema version up to this build's version:
// creates missing tables and indexes and adds the columns introduced since,
// in one transaction, then stores the new version.
bool atualizarEsquema(QSqlDatabase banco, QString* erro = nullptr);

// What the database lacks of the schema, one Portuguese line each
// ("Tabela ausente: vendas", "Coluna ausente: vendas.obra",
// "Índice ausente: vendas.Venda"). Empty when complete.
QStringList verificarBanco(QSqlDatabase banco);

// Creates a new database file (which must not exist) with every table, the
// demo data when `demo`, and the shipped report files copied next to it.
bool criarArquivoBanco(const QString& arquivo, bool demo, QString* erro = nullptr);

// Fills an empty database with the demonstration workshop.
bool preencherDemo(QSqlDatabase banco, QString* erro = nullptr);

} // namespace db
