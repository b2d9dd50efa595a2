/*
 * Builds the two batch inserters behind InsercaoEmLote and the INSERT statement they run. A caller
 * passes one row's values in column order, then calls fimDaLinha, and calls concluir after the
 * last row. Missing trailing values become NULL and values past the last column are dropped.
 * InsercaoQt gathers values per column and sends them through QSqlQuery::execBatch. InsercaoSqlite
 * binds each value straight to one prepared engine statement and steps it once per row.
 * InsercaoEmLote::preparar builds the statement and takes the inserter from the connection's
 * dialect.
 */
#include "db/insercaoemlote.h"

#include "db/conexao.h"
#include "db/dialeto.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTime>

#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// Rows gathered per column and sent with QSqlQuery::execBatch every kLote
// rows, so that a long table never sits whole in QVariants.
class InsercaoQt final : public InsercaoEmLote {
public:
    // porColuna_ starts with one empty list per column, so por can index it by column number.
    InsercaoQt(const QSqlDatabase& banco, const QString& sql, qsizetype colunas)
        : banco_(banco), sql_(sql), porColuna_(colunas)
    {
    }

    // Only checks that the statement prepares, so a bad SQL text fails when the inserter is
    // created. The query is thrown away, and enviar prepares its own for each batch.
    Resultado preparar()
    {
        QSqlQuery q(banco_);
        if (q.prepare(sql_))
            return {};
        return Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    }

    void nulo() override { por(QVariant()); }
    void inteiro(qint64 v) override { por(QVariant(v)); }
    void real(double v) override { por(QVariant(v)); }
    void texto(const QString& v) override { por(QVariant(v)); }
    void bytes(const QByteArray& v) override { por(QVariant(v)); }
    void valor(const QVariant& v) override { por(v); }

    // Pads a short row with NULLs so that every column list stays the same length. For example,
    // 10000 rows send batches of 4096 and 4096 here, and concluir sends the last 1808.
    Resultado fimDaLinha() override
    {
        while (coluna_ < porColuna_.size())
            por(QVariant());
        coluna_ = 0;
        if (++linhas_ < kLote)
            return {};
        return enviar();
    }
    // Sends the rows still held, or does nothing when the last row closed a full batch.
    Resultado concluir() override
    {
        if (linhas_ == 0)
            return {};
        return enviar();
    }

private:
    static constexpr qsizetype kLote = 4096;

    // A value past the last column is not stored, but it still moves coluna_, so the row's later
    // values never shift into other columns.
    void por(QVariant v)
    {
        if (coluna_ < porColuna_.size())
            porColuna_[coluna_].append(std::move(v));
        ++coluna_;
    }

    Resultado enviar()
    {
        QSqlQuery q(banco_);
        bool ok = q.prepare(sql_);
        if (ok) {
            for (const QVariantList& c : std::as_const(porColuna_))
                q.addBindValue(c);
            ok = q.execBatch();
        }
        Resultado r =
            ok ? Resultado() : Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
        // Cleared whether or not the batch succeeded, so a failed batch's rows are dropped and the
        // next batch starts empty.
        for (QVariantList& c : porColuna_)
            c.clear();
        linhas_ = 0;
        return r;
    }

    QSqlDatabase banco_;
    QString sql_;
    QList<QVariantList> porColuna_;
    qsizetype coluna_ = 0;
    qsizetype linhas_ = 0;
};

// A value QSqlQuery binds as NULL.
bool nuloParaOQt(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    default:
        return false;
    }
}

// One statement of the engine, stepped and reset once per row. Texts (as
// UTF-8) and byte arrays are held per column until the row is stepped, so
// they are bound without a further copy.
class InsercaoSqlite final : public InsercaoEmLote {
public:
    // The three buffer vectors hold one slot per column, indexed by parameter number minus 1.
    InsercaoSqlite(sqlite3* h, qsizetype colunas)
        : h_(h), n_(static_cast<int>(colunas)), textos_(static_cast<size_t>(colunas)),
          textos16_(static_cast<size_t>(colunas)), blobs_(static_cast<size_t>(colunas))
    {
    }
    // st_ stays null when preparation fails, and finalizing a null statement is harmless.
    ~InsercaoSqlite() override { sqlite3_finalize(st_); }

    Resultado preparar(const QString& sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(h_, utf8.constData(), int(utf8.size()), &st_, nullptr) == SQLITE_OK)
            return {};
        return Resultado::falha(QString::fromUtf8(sqlite3_errmsg(h_)));
    }

    void nulo() override
    {
        if (const int i = proxima())
            anotar(sqlite3_bind_null(st_, i));
    }
    void inteiro(qint64 v) override
    {
        if (const int i = proxima())
            anotar(sqlite3_bind_int64(st_, i, v));
    }
    void real(double v) override
    {
        if (const int i = proxima())
            anotar(sqlite3_bind_double(st_, i, v));
    }
    void texto(const QString& v) override
    {
        if (const int i = proxima())
            bindTexto(i, v);
    }
    // A null byte array binds NULL, while an empty one binds an empty blob. The copy kept in
    // blobs_ must outlive the step because SQLITE_STATIC tells the engine not to copy it.
    void bytes(const QByteArray& v) override
    {
        const int i = proxima();
        if (!i)
            return;
        if (v.isNull()) {
            anotar(sqlite3_bind_null(st_, i));
            return;
        }
        QByteArray& guardado = blobs_[size_t(i - 1)];
        guardado = v;
        anotar(
            sqlite3_bind_blob(st_, i, guardado.constData(), int(guardado.size()), SQLITE_STATIC));
    }
    // As the Qt SQLite driver binds a QVariant.
    void valor(const QVariant& v) override
    {
        // Texts and byte arrays are handed to texto and bytes before proxima is called here,
        // because those call proxima themselves; calling it twice would use up two columns.
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            nulo();
            return;
        case QMetaType::QString:
            texto(*static_cast<const QString*>(v.constData()));
            return;
        case QMetaType::QByteArray:
            bytes(*static_cast<const QByteArray*>(v.constData()));
            return;
        default:
            break;
        }
        const int i = proxima();
        if (!i)
            return;
        if (nuloParaOQt(v)) {
            anotar(sqlite3_bind_null(st_, i));
            return;
        }
        // Int and Bool bind as 32-bit integers, UInt and LongLong as 64-bit. A date-time binds as
        // ISO text with milliseconds. Any other type binds as its toString text.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::Bool:
            anotar(sqlite3_bind_int(st_, i, v.toInt()));
            break;
        case QMetaType::Double:
            anotar(sqlite3_bind_double(st_, i, v.toDouble()));
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
            anotar(sqlite3_bind_int64(st_, i, v.toLongLong()));
            break;
        case QMetaType::QDateTime:
            bindTexto(i, v.toDateTime().toString(Qt::ISODateWithMs));
            break;
        case QMetaType::QTime:
            bindTexto(i, v.toTime().toString(u"hh:mm:ss.zzz"));
            break;
        default:
            bindTexto(i, v.toString());
            break;
        }
    }

    // The padding rebinds every column, so no value bound for the previous row survives the reset.
    Resultado fimDaLinha() override
    {
        while (coluna_ < n_)
            nulo();
        coluna_ = 0;
        // A bind error recorded in rc_ skips the step, and the engine's last error message is
        // reported instead.
        if (rc_ == SQLITE_OK && sqlite3_step(st_) == SQLITE_DONE) {
            sqlite3_reset(st_);
            return {};
        }
        Resultado r = Resultado::falha(QString::fromUtf8(sqlite3_errmsg(h_)));
        sqlite3_reset(st_);
        // Cleared so that one failed row does not fail every row after it.
        rc_ = SQLITE_OK;
        return r;
    }
    Resultado concluir() override { return {}; }

private:
    // The 1-based parameter of the next value; 0 past the last column.
    int proxima()
    {
        ++coluna_;
        return coluna_ <= n_ ? coluna_ : 0;
    }
    void anotar(int rc)
    {
        // Keeps only the first failing code of the row.
        if (rc != SQLITE_OK && rc_ == SQLITE_OK)
            rc_ = rc;
    }
    void bindTexto(int i, const QString& v)
    {
        if (v.isNull()) {
            anotar(sqlite3_bind_null(st_, i));
            return;
        }
        // Converted here into the column's buffer (the engine would otherwise
        // translate every UTF-16 text itself); a text that is not valid
        // UTF-16 goes as it is, as the Qt driver sends it.
        QByteArray& utf8 = textos_[size_t(i - 1)];
        // An upper bound on the UTF-8 bytes. The buffer only ever grows, so it is reused across
        // rows, and the real length comes from fim.
        const qsizetype maximo = utf8Codificador_.requiredSpace(v.size());
        if (utf8.size() < maximo)
            utf8.resize(maximo);
        const char* fim = utf8Codificador_.appendToBuffer(utf8.data(), v);
        // A text that is not valid UTF-16, such as one with a lone surrogate, sets the encoder's
        // error.
        if (!utf8Codificador_.hasError()) {
            anotar(sqlite3_bind_text(st_, i, utf8.constData(), int(fim - utf8.constData()),
                                     SQLITE_STATIC));
            return;
        }
        // Clears the error so that the next text is checked on its own; the encoder is stateless,
        // so no partial character carries over.
        utf8Codificador_.resetState();
        QString& guardado = textos16_[size_t(i - 1)];
        guardado = v;
        anotar(sqlite3_bind_text16(st_, i, guardado.utf16(),
                                   int(guardado.size() * qsizetype(sizeof(QChar))), SQLITE_STATIC));
    }

    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    int n_;
    int coluna_ = 0;
    // The first failing bind code of the current row; SQLITE_OK when every bind so far succeeded.
    int rc_ = SQLITE_OK;
    std::vector<QByteArray> textos_; // UTF-8
    std::vector<QString> textos16_;
    std::vector<QByteArray> blobs_;
    QStringEncoder utf8Codificador_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace

ResultadoDe<std::unique_ptr<InsercaoEmLote>>
insercaoPorQSqlQuery(const QSqlDatabase& banco, const QString& sql, qsizetype colunas)
{
    // When preparation fails, the failure is answered and the inserter is destroyed with its
    // unique_ptr.
    auto r = std::make_unique<InsercaoQt>(banco, sql, colunas);
    if (Resultado preparada = r->preparar(); !preparada)
        return preparada;
    return std::unique_ptr<InsercaoEmLote>(std::move(r));
}

ResultadoDe<std::unique_ptr<InsercaoEmLote>> insercaoSqlite(sqlite3* h, const QString& sql,
                                                            qsizetype colunas)
{
    auto r = std::make_unique<InsercaoSqlite>(h, colunas);
    if (Resultado preparada = r->preparar(sql); !preparada)
        return preparada;
    return std::unique_ptr<InsercaoEmLote>(std::move(r));
}

// This default answers the QSqlQuery inserter.
ResultadoDe<std::unique_ptr<InsercaoEmLote>>
Dialeto::insercaoEmLote(const QSqlDatabase& banco, const QString& sql, qsizetype colunas) const
{
    return insercaoPorQSqlQuery(banco, sql, colunas);
}

ResultadoDe<std::unique_ptr<InsercaoEmLote>>
InsercaoEmLote::preparar(const QSqlDatabase& banco, QStringView tabela, const QStringList& colunas)
{
    // Each table and column name passes through id. Table t with columns a and b gives "INSERT
    // INTO id(t) (id(a), id(b)) VALUES (?, ?)", one placeholder per column.
    QString sql = u"INSERT INTO "_s + id(tabela) + u" ("_s;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        sql += (i ? u", "_s : QString()) + id(colunas[i]);
    sql += u") VALUES ("_s;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        sql += i ? u", ?"_s : u"?"_s;
    sql += u')';
    return dialetoDe(banco).insercaoEmLote(banco, sql, colunas.size());
}

} // namespace db
