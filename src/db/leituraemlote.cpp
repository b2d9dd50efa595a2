/*
 * Implements the two readers behind LeituraEmLote::abrir: one over a forward-only QSqlQuery, and
 * one that steps an sqlite3 statement directly. Each factory builds a reader and calls its
 * executar, which prepares, binds and (for QSqlQuery) runs the statement. The reader is handed out
 * only if that succeeded; otherwise the failure is returned and the reader is destroyed. After
 * that, proxima advances one row and the typed reads look at the current row only. The base
 * Dialeto::leituraEmLote always picks the QSqlQuery reader.
 */
#include "db/leituraemlote.h"

#include "db/conexao.h"
#include "db/dialeto.h"

#include <QByteArray>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace db {

namespace {

class LeituraQt final : public LeituraEmLote {
public:
    // Keeps its own handle to the connection so textoDoErro can word errors for this engine;
    // forward-only means rows already read are not cached.
    explicit LeituraQt(const QSqlDatabase& banco) : banco_(banco), q_(banco)
    {
        q_.setForwardOnly(true);
    }

    Resultado executar(const QString& sql, const QVariantList& parametros)
    {
        // A failed prepare skips binding and exec; either failure is reported through textoDoErro
        // with the driver's error.
        bool ok = q_.prepare(sql);
        if (ok) {
            for (const QVariant& p : parametros)
                q_.addBindValue(p);
            ok = q_.exec();
        }
        if (!ok)
            return Resultado::falha(textoDoErro(banco_, q_.lastError()));
        return {};
    }

    ResultadoDe<bool> proxima() override
    {
        if (q_.next())
            return true;
        // QSqlQuery::next answers false both at the end and on an error; a valid lastError is what
        // tells them apart.
        if (q_.lastError().isValid())
            return Resultado::falha(textoDoErro(banco_, q_.lastError()));
        return false;
    }
    bool nulo(int c) const override { return q_.isNull(c); }
    QVariant valor(int c) const override { return q_.value(c); }
    QString texto(int c) const override
    {
        const QVariant v = q_.value(c);
        // A NULL cell gives a null QString, not an empty one, as the interface promises.
        return v.isNull() ? QString() : v.toString();
    }
    double real(int c) const override
    {
        const QVariant v = q_.value(c);
        return v.isNull() ? 0.0 : v.toDouble();
    }
    qint64 inteiro(int c) const override { return q_.value(c).toLongLong(); }

private:
    QSqlDatabase banco_;
    QSqlQuery q_;
};

// The engine's statement, stepped row by row. A cell is what the Qt driver
// makes of it: an integer as qint64, a real as double, a blob as a byte array,
// a text (read as UTF-16, as the driver reads it) as a string, NULL as null;
// the typed reads take the short way for the cell types they are asked for in
// practice and convert that QVariant otherwise.
class LeituraSqlite final : public LeituraEmLote {
public:
    explicit LeituraSqlite(sqlite3* h) : h_(h) {}
    // st_ stays null when prepare failed, and sqlite3_finalize of a null statement does nothing,
    // so destruction is fine in every state.
    ~LeituraSqlite() override { sqlite3_finalize(st_); }

    Resultado executar(const QString& sql, const QVariantList& parametros)
    {
        const QByteArray utf8 = sql.toUtf8();
        // The byte length is passed so SQLite need not scan for a terminator. Binding stops at the
        // first non-OK code. Parameters are 1-based: parametros[0] binds to the first "?".
        int rc = sqlite3_prepare_v2(h_, utf8.constData(), int(utf8.size()), &st_, nullptr);
        for (qsizetype i = 0; rc == SQLITE_OK && i < parametros.size(); ++i)
            rc = vincular(int(i) + 1, parametros[i]);
        if (rc == SQLITE_OK)
            return {};
        return Resultado::falha(textoDoErro(rc));
    }

    ResultadoDe<bool> proxima() override
    {
        // Once DONE or an error has been seen, fim_ stops further steps so later calls answer
        // false. A null st_ (a statement that compiled to nothing) also answers false.
        if (!st_ || fim_)
            return false;
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        fim_ = true;
        if (rc != SQLITE_DONE)
            return Resultado::falha(textoDoErro(rc));
        return false;
    }

    bool nulo(int c) const override { return sqlite3_column_type(st_, c) == SQLITE_NULL; }

    QVariant valor(int c) const override
    {
        switch (sqlite3_column_type(st_, c)) {
        case SQLITE_NULL:
            // A NULL becomes a null QVariant typed as QString, so valor(c).toString() is a null
            // string, like texto().
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(st_, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st_, c));
        case SQLITE_BLOB:
            // The blob is copied into a QByteArray because the engine's pointer is valid only
            // until the next step or finalize.
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, c)),
                                       sqlite3_column_bytes(st_, c)));
        default:
            // SQLITE_TEXT lands here.
            return QVariant(textoDe(c));
        }
    }
    QString texto(int c) const override
    {
        switch (sqlite3_column_type(st_, c)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_TEXT:
            return textoDe(c);
        default:
            // Integers, reals and blobs go through valor, so their text is exactly QVariant's
            // toString of the same value.
            return valor(c).toString();
        }
    }
    double real(int c) const override
    {
        switch (sqlite3_column_type(st_, c)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return double(qint64(sqlite3_column_int64(st_, c)));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st_, c);
        default:
            // Text and blob cells convert as the QVariant would, e.g. a text "2.5" gives 2.5.
            return valor(c).toDouble();
        }
    }
    qint64 inteiro(int c) const override
    {
        switch (sqlite3_column_type(st_, c)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return sqlite3_column_int64(st_, c);
        default:
            // Reals, text and blobs convert through QVariant::toLongLong, so the result matches
            // the QSqlQuery reader on any engine.
            return valor(c).toLongLong();
        }
    }

private:
    // The engine's text, or the busy message every read reports.
    QString textoDoErro(int rc) const
    {
        // Extended result codes keep the primary code in the low byte, so busy and locked variants
        // also map to the shared busy message.
        const int basico = rc & 0xff;
        if (basico == SQLITE_BUSY || basico == SQLITE_LOCKED)
            return QString::fromUtf16(kMensagemBancoOcupado);
        return QString::fromUtf8(sqlite3_errmsg(h_));
    }

    QString textoDe(int c) const
    {
        // A text of ASCII letters only (most of them) is the same read either
        // way, without the engine's translation into a buffer of its own.
        const auto* u = sqlite3_column_text(st_, c);
        const int n = sqlite3_column_bytes(st_, c);
        // Pure ASCII UTF-8 is byte for byte the same as Latin-1, so fromLatin1 skips the engine's
        // UTF-16 conversion; e.g. "abc" (3 bytes) becomes 3 QChars. A null pointer falls through
        // to the UTF-16 path.
        if (u && std::all_of(u, u + n, [](unsigned char x) { return x < 0x80; }))
            return QString::fromLatin1(reinterpret_cast<const char*>(u), n);
        const void* p = sqlite3_column_text16(st_, c);
        const int bytes = sqlite3_column_bytes16(st_, c);
        // sqlite3_column_bytes16 counts bytes and must be read after text16, the call that does
        // the conversion; halving the count gives QChar units.
        return QString(static_cast<const QChar*>(p), bytes / qsizetype(sizeof(QChar)));
    }

    // Parameters of the types the callers pass (others go through QSqlQuery,
    // see leituraEmLote of the SQLite dialect).
    int vincular(int i, const QVariant& v)
    {
        // NULL as the driver binds it: no value, or a null string.
        if (v.isNull() || (v.typeId() == QMetaType::QString &&
                           static_cast<const QString*>(v.constData())->isNull()))
            return sqlite3_bind_null(st_, i);
        switch (v.typeId()) {
        case QMetaType::Int:
        // A bool binds as 0 or 1.
        case QMetaType::Bool:
            return sqlite3_bind_int(st_, i, v.toInt());
        // UInt widens to 64 bits so values above INT_MAX stay positive.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(st_, i, v.toLongLong());
        case QMetaType::Double:
            return sqlite3_bind_double(st_, i, v.toDouble());
        default: {
            // Any other type binds as its toString text; SQLITE_TRANSIENT makes the engine take
            // its own copy, since s is destroyed when this function returns.
            const QString s = v.toString();
            return sqlite3_bind_text16(st_, i, s.utf16(), int(s.size() * qsizetype(sizeof(QChar))),
                                       SQLITE_TRANSIENT);
        }
        }
    }

    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    // Set once the engine has answered DONE or an error.
    bool fim_ = false;
};

} // namespace

ResultadoDe<std::unique_ptr<LeituraEmLote>>
leituraPorQSqlQuery(const QSqlDatabase& banco, const QString& sql, const QVariantList& parametros)
{
    auto r = std::make_unique<LeituraQt>(banco);
    // On failure the reader goes out of scope here, which finalizes any statement it prepared.
    if (Resultado aberta = r->executar(sql, parametros); !aberta)
        return aberta;
    return std::unique_ptr<LeituraEmLote>(std::move(r));
}

ResultadoDe<std::unique_ptr<LeituraEmLote>> leituraSqlite(sqlite3* h, const QString& sql,
                                                          const QVariantList& parametros)
{
    auto r = std::make_unique<LeituraSqlite>(h);
    if (Resultado aberta = r->executar(sql, parametros); !aberta)
        return aberta;
    return std::unique_ptr<LeituraEmLote>(std::move(r));
}

ResultadoDe<std::unique_ptr<LeituraEmLote>>
Dialeto::leituraEmLote(const QSqlDatabase& banco, const QString& sql,
                       const QVariantList& parametros) const
{
    return leituraPorQSqlQuery(banco, sql, parametros);
}

ResultadoDe<std::unique_ptr<LeituraEmLote>>
LeituraEmLote::abrir(const QSqlDatabase& banco, const QString& sql, const QVariantList& parametros)
{
    // The connection's dialect decides which reader serves this engine.
    return dialetoDe(banco).leituraEmLote(banco, sql, parametros);
}

} // namespace db
