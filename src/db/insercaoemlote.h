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
    // prepared on `banco`. nullptr with the driver's text in *erro when it
    // cannot be prepared.
    [[nodiscard]] static std::unique_ptr<InsercaoEmLote> preparar(const QSqlDatabase& banco,
                                                                  QStringView tabela,
                                                                  const QStringList& colunas,
                                                                  QString* erro);

    // The next value of the current row.
    virtual void nulo() = 0;
    virtual void inteiro(qint64 v) = 0;
    virtual void real(double v) = 0;
    virtual void texto(const QString& v) = 0;
    virtual void bytes(const QByteArray& v) = 0;
    virtual void valor(const QVariant& v) = 0;
    void real(const std::optional<double>& v) { v ? real(*v) : nulo(); }

    // Ends the current row; the values not given are NULL, values beyond the
    // columns are ignored. False with the driver's text in *erro when the row
    // (or a batch it completes) is refused: the caller rolls back.
    [[nodiscard]] virtual bool fimDaLinha(QString* erro) = 0;
    // Writes the rows still pending. False with *erro as above.
    [[nodiscard]] virtual bool concluir(QString* erro) = 0;

protected:
    InsercaoEmLote() = default;
};

// One row of `tabela` per element of `lista`, its values given by
// `linha(insercao, elemento)` in the order of `colunas`; nothing for an empty
// list. False with the driver's text in *erro: the caller rolls back.
template <typename Lista, typename Linha>
[[nodiscard]] bool inserirTodas(const QSqlDatabase& banco, QStringView tabela,
                                const QStringList& colunas, const Lista& lista, Linha linha,
                                QString* erro)
{
    if (lista.isEmpty())
        return true;
    const auto ins = InsercaoEmLote::preparar(banco, tabela, colunas, erro);
    if (!ins)
        return false;
    for (const auto& e : lista) {
        linha(*ins, e);
        if (!ins->fimDaLinha(erro))
            return false;
    }
    return ins->concluir(erro);
}

// The implementations the dialects choose from: `sql` is an INSERT with
// `colunas` positional parameters. nullptr with *erro when it cannot be
// prepared.
std::unique_ptr<InsercaoEmLote> insercaoPorQSqlQuery(const QSqlDatabase& banco, const QString& sql,
                                                     qsizetype colunas, QString* erro);
// Through the engine's own statement on the open SQLite connection `h`.
std::unique_ptr<InsercaoEmLote> insercaoSqlite(sqlite3* h, const QString& sql, qsizetype colunas,
                                               QString* erro);

} // namespace db
