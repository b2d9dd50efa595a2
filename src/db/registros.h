#pragma once
// The record store: the headless queries behind a record form and behind the
// sub-lists of later windows (insert, update, delete, search and the ordered
// list of records), over one table of the schema. No widget code; every value
// is a bound parameter and every column name is checked against the schema.
//
// Keys. A store makes the key of a new row in one of three ways:
//  - ProximaChave: largest key + 1, computed by the INSERT statement itself
//    inside the insert's transaction (two workstations never get the same
//    key; a failing query is an error, never "1");
//  - Automatica: the database gives it; it is read back from the insert
//    (RETURNING), never with a SELECT MAX afterwards;
//  - Digitada: the caller passes it among the values.
//
// Dependent rows. inserir, atualizar and excluir take an optional step that
// runs inside the same transaction with the row's key (a product's lines, a
// quote's items): when it fails, nothing of the operation is stored. The step
// must not open a transaction of its own.

#include "db/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <QVariantList>

#include <functional>
#include <optional>

namespace db {

enum class GeracaoChave { ProximaChave, Automatica, Digitada };

// How a search answer is compared with a text column (case ignored).
enum class ModoBusca {
    Igual,   // whole text
    Prefixo, // the column starts with the answer; % and _ in it are literal
};

struct OrigemRegistros {
    QString tabela;
    QString colunaChave;
    GeracaoChave geracao = GeracaoChave::ProximaChave;
    QString colunaOrdem; // order of the list; the key when empty
};

// A step run inside a store's transaction: the open connection and the key
// of the row concerned.
using PassoTransacao = std::function<Resultado(QSqlDatabase banco, const QVariant& chave)>;

class ArmazemRegistros {
public:
    // `banco` invalid: the shared connection (ConexaoBanco) at each call.
    explicit ArmazemRegistros(OrigemRegistros origem, const QSqlDatabase& banco = {});

    const OrigemRegistros& origem() const { return origem_; }
    QSqlDatabase banco() const;

    // Fails, naming the first one, when a column (or the table, key or order
    // column) is not in the schema. Case and spelling must match the schema.
    Resultado verificarColunas(const QStringList& colunas) const;

    // Every row in order: each entry holds the key, then `colunas` in order.
    ResultadoDe<QList<QVariantList>> listar(const QStringList& colunas) const;
    // The row of that key: column -> value for `colunas`; nullopt when the
    // row does not exist.
    ResultadoDe<std::optional<QVariantHash>> ler(const QVariant& chave,
                                                 const QStringList& colunas) const;
    // The key a new row would get now (ProximaChave rule), to show while
    // the insert is typed; the row may get another one.
    ResultadoDe<qint64> proximaChave() const;

    // Stores a new row; returns its key. `valores` maps columns to values;
    // under Digitada it must hold the key.
    ResultadoDe<QVariant> inserir(const QVariantHash& valores,
                                  const PassoTransacao& dependentes = {}) const;
    // Changes the row of `chave`; fails with "o registro não existe mais."
    // when another workstation deleted it. Empty `valores`: only the step runs.
    Resultado atualizar(const QVariant& chave, const QVariantHash& valores,
                        const PassoTransacao& dependentes = {}) const;
    // Deletes the row of `chave` after `dependentes` (run first, for rows
    // that hang on it). A row already gone is no error.
    Resultado excluir(const QVariant& chave, const PassoTransacao& dependentes = {}) const;

    // The key of the first row, in list order, whose `coluna` matches
    // `valor`: numbers compare as numbers, texts as `modo` says. nullopt
    // when none matches.
    ResultadoDe<std::optional<QVariant>> localizar(const QString& coluna, const QVariant& valor,
                                                   ModoBusca modo = ModoBusca::Igual) const;

private:
    Resultado verificarColuna(const QString& coluna) const;
    QString ordem() const; // the ORDER BY of the list

    OrigemRegistros origem_;
    QString conexao_; // empty: the shared connection
};

// Largest value of `coluna` + 1 (1 for an empty table); a failing query is
// an error.
ResultadoDe<qint64> proximaChaveVerificada(const QSqlDatabase& banco, const QString& tabela,
                                           const QString& coluna);

} // namespace db
