#pragma once
// Many rows into one table inside the caller's transaction: one prepared
// INSERT, the values of each row given one by one in column order.
//
// The engine's dialect chooses how the rows travel: on SQLite they are bound
// straight to the engine's own statement (no QVariant per value, no copy of
// the rows); elsewhere they go through QSqlQuery in batches.
//
// Whatever the engine, a value is stored as QSqlQuery stores the same value in
// a QVariant: integers as integers, doubles as reals, a string as text and a
// null string as NULL, a byte array as a blob and a null one as NULL.

#include "db/resultado.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

struct sqlite3;

namespace db {

class InsercaoEmLote {
public:
    virtual ~InsercaoEmLote() = default;
    InsercaoEmLote(const InsercaoEmLote&) = delete;
    InsercaoEmLote& operator=(const InsercaoEmLote&) = delete;

    // The INSERT of `colunas` (schema names) into `tabela` (a schema name),
    // prepared on `banco`; a failure with the driver's text when it cannot be
    // prepared.
    static ResultadoDe<std::unique_ptr<InsercaoEmLote>>
    preparar(const QSqlDatabase& banco, QStringView tabela, const QStringList& colunas);

    // The next value of the current row.
    virtual void nulo() = 0;
    virtual void inteiro(qint64 v) = 0;
    virtual void real(double v) = 0;
    virtual void texto(const QString& v) = 0;
    virtual void bytes(const QByteArray& v) = 0;
    virtual void valor(const QVariant& v) = 0;
    void real(const std::optional<double>& v) { v ? real(*v) : nulo(); }

    // Ends the current row; the values not given are NULL, values beyond the
    // columns are ignored. A failure with the driver's text when the row (or
    // a batch it completes) is refused: the caller rolls back.
    virtual Resultado fimDaLinha() = 0;
    // Writes the rows still pending; a failure as above.
    virtual Resultado concluir() = 0;

protected:
    InsercaoEmLote() = default;
};

// One row of `tabela` per element of `lista`, its values given by
// `linha(insercao, elemento)` in the order of `colunas`; nothing for an empty
// list. A failure with the driver's text: the caller rolls back.
template <typename Lista, typename Linha>
[[nodiscard]] Resultado inserirTodas(const QSqlDatabase& banco, QStringView tabela,
                                     const QStringList& colunas, const Lista& lista, Linha linha)
{
    if (lista.isEmpty())
        return {};
    const ResultadoDe<std::unique_ptr<InsercaoEmLote>> preparada =
        InsercaoEmLote::preparar(banco, tabela, colunas);
    if (!preparada)
        return preparada.estado();
    InsercaoEmLote& ins = **preparada;
    for (const auto& e : lista) {
        linha(ins, e);
        if (Resultado r = ins.fimDaLinha(); !r)
            return r;
    }
    return ins.concluir();
}

// The implementations the dialects choose from: `sql` is an INSERT with
// `colunas` positional parameters; a failure when it cannot be prepared.
ResultadoDe<std::unique_ptr<InsercaoEmLote>>
insercaoPorQSqlQuery(const QSqlDatabase& banco, const QString& sql, qsizetype colunas);
// Through the engine's own statement on the open SQLite connection `h`.
ResultadoDe<std::unique_ptr<InsercaoEmLote>> insercaoSqlite(sqlite3* h, const QString& sql,
                                                            qsizetype colunas);

} // namespace db
