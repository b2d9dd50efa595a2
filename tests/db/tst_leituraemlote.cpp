// Reading cell by cell: on SQLite every cell reads as the QVariant QSqlQuery
// gives for it converts (valor, texto, real, inteiro, nulo), whatever its
// storage class and the column's affinity, texts that are not valid UTF-8
// included; parameters select as QSqlQuery binds them; a statement the engine
// refuses reports the engine's text.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/leituraemlote.h"
#include "db/verificar.h"

#include <QSqlQuery>
#include <QTest>

#include <bit>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

bool mesmoReal(double x, double y)
{
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

// Same value, same type; reals compared bit for bit (NaN included).
bool mesmo(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (a.typeId() == QMetaType::Double)
        return mesmoReal(a.toDouble(), b.toDouble());
    if (a.typeId() == QMetaType::QString)
        return a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
    return a == b;
}

} // namespace

class TestLeituraEmLote : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void comoQSqlQuery();
    void parametros();
    void recusa();

private:
    std::unique_ptr<db::BancoTemporario> banco_;
};

void TestLeituraEmLote::initTestCase()
{
    if (db::testeEmPostgres())
        QSKIP("compares with the storage classes of SQLite; elsewhere the rows come through "
              "QSqlQuery itself");
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(db::executar(banco(),
                         u"CREATE TABLE v (k INTEGER, a, t TEXT, r REAL, i INTEGER, n NUMERIC)"_s));
    // Every storage class in every affinity, by literals (no conversion on
    // the way in): integers, reals, numbers written as text, texts with
    // accents, embedded zero and bytes that are not UTF-8, blobs, NULL.
    const QStringList valores = {u"NULL"_s,
                                 u"0"_s,
                                 u"-7"_s,
                                 u"9007199254740993"_s,
                                 u"2.5"_s,
                                 u"-0.0"_s,
                                 u"1e308 * 10"_s,
                                 u"'1,5'"_s,
                                 u"' 2.5 '"_s,
                                 u"'12abc'"_s,
                                 u"''"_s,
                                 u"'régua ██'"_s,
                                 u"'a' || char(0) || 'b'"_s,
                                 u"CAST(x'61FF62' AS TEXT)"_s,
                                 u"CAST(x'C3' AS TEXT)"_s,
                                 u"x'00C3A9'"_s,
                                 u"x''"_s,
                                 u"'-1'"_s,
                                 u"'true'"_s,
                                 u"'9223372036854775808'"_s};
    // The expressions are this test's constants (binding would convert
    // them on the way in); the key is bound.
    qint64 k = 0;
    for (const QString& v : valores)
        QVERIFY2(
            db::executar(banco(),
                         u"INSERT INTO v SELECT ?, x, x, x, x, x FROM (SELECT "_s + v + u" AS x)"_s,
                         {k++}),
            qPrintable(v));
}

void TestLeituraEmLote::comoQSqlQuery()
{
    const QString sql = u"SELECT a, t, r, i, n FROM v ORDER BY k"_s;
    QSqlQuery q = db::consultar(banco(), sql).valor();
    auto aberta = db::LeituraEmLote::abrir(banco(), sql, {});
    VERIFICAR_OK(aberta);
    const std::unique_ptr<db::LeituraEmLote> l = std::move(*aberta);
    int linhas = 0;
    while (q.next()) {
        const db::ResultadoDe<bool> lida = l->proxima();
        VERIFICAR_OK(lida);
        QVERIFY(*lida);
        for (int c = 0; c < 5; ++c) {
            const QVariant v = q.value(c);
            const QString onde = u"linha "_s + QString::number(linhas) + u" coluna "_s +
                                 QString::number(c) + u": "_s + v.toString();
            QVERIFY2(mesmo(l->valor(c), v), qPrintable(onde));
            QCOMPARE(l->nulo(c), v.isNull());
            const QString texto = v.isNull() ? QString() : v.toString();
            QVERIFY2(l->texto(c) == texto && l->texto(c).isNull() == texto.isNull(),
                     qPrintable(onde));
            QVERIFY2(mesmoReal(l->real(c), v.isNull() ? 0.0 : v.toDouble()), qPrintable(onde));
            QCOMPARE(l->inteiro(c), v.toLongLong());
        }
        ++linhas;
    }
    QCOMPARE(linhas, 20);
    for (int k = 0; k < 2; ++k) { // past the end stays there
        const db::ResultadoDe<bool> fim = l->proxima();
        VERIFICAR_OK(fim);
        QVERIFY(!*fim);
    }
}

void TestLeituraEmLote::parametros()
{
    const QString sql = u"SELECT k FROM v WHERE i = ? OR t = ? ORDER BY k"_s;
    const auto ler = [&](const QVariantList& p) {
        QStringList r;
        const auto l = db::LeituraEmLote::abrir(banco(), sql, p);
        if (!l)
            return QStringList{l.mensagem()};
        for (;;) {
            const db::ResultadoDe<bool> lida = (*l)->proxima();
            if (!lida)
                return QStringList{lida.mensagem()};
            if (!*lida)
                return r;
            r << QString::number((*l)->inteiro(0));
        }
    };
    const auto porQt = [&](const QVariantList& p) {
        QStringList r;
        QSqlQuery q = db::consultar(banco(), sql, p).valor();
        while (q.next())
            r << QString::number(q.value(0).toLongLong());
        return r;
    };
    const QList<QVariantList> casos = {{Q_INT64_C(9007199254740993), u"régua ██"_s},
                                       {-7, QString()}, // a null string is NULL
                                       {2.5, u"1,5"_s},
                                       {QVariant(), u""_s},
                                       {true, u"true"_s}};
    for (const QVariantList& p : casos)
        QCOMPARE(ler(p), porQt(p));
    QCOMPARE(ler(casos[0]), (QStringList{u"3"_s, u"11"_s}));
}

void TestLeituraEmLote::recusa()
{
    const auto l = db::LeituraEmLote::abrir(banco(), u"SELECT nada FROM v"_s, {});
    QVERIFY(!l);
    QVERIFY2(l.mensagem().contains(u"nada"_s), qPrintable(l.mensagem()));
}

QTEST_GUILESS_MAIN(TestLeituraEmLote)
#include "tst_leituraemlote.moc"
