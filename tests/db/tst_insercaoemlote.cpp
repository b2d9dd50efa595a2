// Batch insertion: on SQLite every value is stored exactly as QSqlQuery stores
// the same QVariant (storage class, value, NULL), under every column affinity;
// the QSqlQuery implementation (other engines) stores the same rows across its
// batches; a refused row or statement reports the engine's text.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/insercaoemlote.h"
#include "db/verificar.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QVariant)

namespace {

QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// Columns of every affinity: none, text, real, integer, numeric.
const QStringList kColunas = {u"a"_s, u"t"_s, u"r"_s, u"i"_s, u"n"_s};

void criar(const QString& tabela)
{
    QVERIFY(db::executar(banco(), u"CREATE TABLE "_s + db::id(tabela) +
                                      u" (a, t TEXT, r REAL, i INTEGER, n NUMERIC)"_s));
}

// Storage class, SQL literal and bytes of every value, row by row in insertion order.
QStringList conteudo(const QString& tabela)
{
    QStringList cs;
    for (const QString& c : kColunas)
        cs << u"typeof("_s + c + u") || ':' || quote("_s + c + u") || ':' || hex("_s + c + u')';
    QSqlQuery q = db::consultar(banco(), u"SELECT "_s + cs.join(u" || ' ' || "_s) + u" FROM "_s +
                                             db::id(tabela) + u" ORDER BY rowid"_s)
                      .valor();
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

} // namespace

class TestInsercaoEmLote : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void valorComoQSqlQuery_data();
    void valorComoQSqlQuery();
    void metodosTipados();
    void lotesDoQSqlQuery();
    void recusas();

private:
    std::unique_ptr<db::BancoTemporario> banco_;
};

void TestInsercaoEmLote::initTestCase()
{
    if (db::testeEmPostgres())
        QSKIP("compares with the storage classes of SQLite; elsewhere the rows go through "
              "QSqlQuery itself");
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    criar(u"qt"_s);
    criar(u"lote"_s);
}

void TestInsercaoEmLote::cleanupTestCase()
{
    banco_.reset();
}

void TestInsercaoEmLote::init()
{
    QVERIFY(db::executar(banco(), u"DROP TRIGGER IF EXISTS falha"_s));
    QVERIFY(db::executar(banco(), u"DELETE FROM qt"_s));
    QVERIFY(db::executar(banco(), u"DELETE FROM lote"_s));
}

void TestInsercaoEmLote::valorComoQSqlQuery_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::newRow("inválido") << QVariant();
    QTest::newRow("texto nulo") << QVariant(QString());
    QTest::newRow("texto vazio") << QVariant(u""_s);
    QTest::newRow("texto") << QVariant(u"Vão útil ção"_s);
    QTest::newRow("texto número") << QVariant(u"12,5"_s);
    QTest::newRow("texto ponto") << QVariant(u"0.1"_s);
    QTest::newRow("texto inteiro") << QVariant(u"00042"_s);
    QTest::newRow("texto fora do BMP") << QVariant(u"a\U0001F600b"_s);
    QTest::newRow("texto surrogate solto")
        << QVariant(u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00));
    QTest::newRow("texto surrogate no fim") << QVariant(u"fim"_s + QChar(0xD83D));
    QTest::newRow("texto longo") << QVariant(QString(5000, u'ç'));
    QTest::newRow("int") << QVariant(-7);
    QTest::newRow("bool sim") << QVariant(true);
    QTest::newRow("bool não") << QVariant(false);
    QTest::newRow("uint") << QVariant(4000000000u);
    QTest::newRow("longlong") << QVariant(Q_INT64_C(-1234567890123456789));
    QTest::newRow("double inteiro") << QVariant(2.0);
    QTest::newRow("double") << QVariant(0.1 + 0.2);
    QTest::newRow("double pequeno") << QVariant(5e-324);
    QTest::newRow("double NaN") << QVariant(std::nan(""));
    QTest::newRow("double infinito") << QVariant(std::numeric_limits<double>::infinity());
    QTest::newRow("bytes nulos") << QVariant(QByteArray());
    QTest::newRow("bytes vazios") << QVariant(QByteArray(""));
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xff", 3));
    QTest::newRow("data") << QVariant(QDate(2024, 2, 29));
    QTest::newRow("data nula") << QVariant(QDate());
    QTest::newRow("float") << QVariant(1.25f);
    QTest::newRow("ulonglong") << QVariant(Q_UINT64_C(18446744073709551615));
}

// The same value through QSqlQuery and through the batch into every column.
void TestInsercaoEmLote::valorComoQSqlQuery()
{
    QFETCH(QVariant, valor);
    QVariantList linha(kColunas.size(), valor);
    VERIFICAR_OK(
        db::executar(banco(), u"INSERT INTO qt (a, t, r, i, n) VALUES (?, ?, ?, ?, ?)"_s, linha));

    auto ins = db::InsercaoEmLote::preparar(banco(), u"lote", kColunas);
    VERIFICAR_OK(ins);
    for (int k = 0; k < 2; ++k) { // a second row: the statement is reused
        for (const QVariant& v : linha)
            (*ins)->valor(v);
        VERIFICAR_OK((*ins)->fimDaLinha());
    }
    VERIFICAR_OK((*ins)->concluir());
    ins->reset();

    const QStringList esperado = conteudo(u"qt"_s);
    QCOMPARE(esperado.size(), 1);
    QCOMPARE(conteudo(u"lote"_s), QStringList({esperado[0], esperado[0]}));
}

// The typed values are stored as the QVariant of the same type; a row given
// short is completed with NULL, values past the last column are ignored.
void TestInsercaoEmLote::metodosTipados()
{
    const QVariantList valores = {QVariant(Q_INT64_C(9007199254740993)), QVariant(-0.5),
                                  QVariant(u"x"_s), QVariant(QByteArray("b")), QVariant()};
    VERIFICAR_OK(
        db::executar(banco(), u"INSERT INTO qt (a, t, r, i, n) VALUES (?, ?, ?, ?, ?)"_s, valores));
    VERIFICAR_OK(
        db::executar(banco(), u"INSERT INTO qt (a, t, r, i, n) VALUES (?, ?, ?, ?, ?)"_s,
                     {QVariant(QString()), QVariant(2.0), QVariant(), QVariant(), QVariant()}));
    auto preparada = db::InsercaoEmLote::preparar(banco(), u"lote", kColunas);
    VERIFICAR_OK(preparada);
    std::unique_ptr<db::InsercaoEmLote> ins = std::move(*preparada);
    ins->inteiro(Q_INT64_C(9007199254740993));
    ins->real(-0.5);
    ins->texto(u"x"_s);
    ins->bytes(QByteArray("b"));
    ins->nulo();
    ins->inteiro(1); // past the last column
    VERIFICAR_OK(ins->fimDaLinha());
    ins->texto(QString());
    ins->real(std::optional<double>(2.0));
    ins->real(std::optional<double>());
    VERIFICAR_OK(ins->fimDaLinha());
    VERIFICAR_OK(ins->concluir());
    ins.reset();
    QCOMPARE(conteudo(u"lote"_s), conteudo(u"qt"_s));
}

// The QSqlQuery implementation (the other engines' path), over more rows than
// one of its batches, gives the same table as the engine's own path.
void TestInsercaoEmLote::lotesDoQSqlQuery()
{
    const QString sql =
        u"INSERT INTO \"qt\" (\"a\", \"t\", \"r\", \"i\", \"n\") VALUES (?, ?, ?, ?, ?)"_s;
    auto porQtPreparada = db::insercaoPorQSqlQuery(banco(), sql, kColunas.size());
    VERIFICAR_OK(porQtPreparada);
    auto nativaPreparada = db::InsercaoEmLote::preparar(banco(), u"lote", kColunas);
    VERIFICAR_OK(nativaPreparada);
    std::unique_ptr<db::InsercaoEmLote> porQt = std::move(*porQtPreparada);
    std::unique_ptr<db::InsercaoEmLote> nativa = std::move(*nativaPreparada);
    db::Transacao tr(banco());
    for (int i = 0; i < 5000; ++i)
        for (db::InsercaoEmLote* w : {porQt.get(), nativa.get()}) {
            w->inteiro(i);
            w->texto(i % 3 ? QString::number(i) : QString());
            w->real(i / 8.0);
            if (i % 5)
                w->bytes(QByteArray::number(i));
            VERIFICAR_OK(w->fimDaLinha());
        }
    VERIFICAR_OK(porQt->concluir());
    VERIFICAR_OK(nativa->concluir());
    porQt.reset();
    nativa.reset();
    QVERIFY(tr.confirmar());
    const QStringList qt = conteudo(u"qt"_s);
    QCOMPARE(qt.size(), 5000);
    QCOMPARE(conteudo(u"lote"_s), qt);
}

// A row the engine refuses ends the batch with the engine's text; the rows
// before it stay for the caller to roll back; an unknown table is refused
// when preparing.
void TestInsercaoEmLote::recusas()
{
    QVERIFY(db::executar(banco(), u"CREATE TRIGGER falha BEFORE INSERT ON lote WHEN NEW.a = 2 "
                                  u"BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"_s));
    const QString sql = u"INSERT INTO \"lote\" (\"a\") VALUES (?)"_s;
    auto nativaPreparada = db::InsercaoEmLote::preparar(banco(), u"lote", {u"a"_s});
    VERIFICAR_OK(nativaPreparada);
    auto porQtPreparada = db::insercaoPorQSqlQuery(banco(), sql, 1);
    VERIFICAR_OK(porQtPreparada);
    std::unique_ptr<db::InsercaoEmLote> nativa = std::move(*nativaPreparada);
    std::unique_ptr<db::InsercaoEmLote> porQt = std::move(*porQtPreparada);
    nativa->inteiro(1);
    VERIFICAR_OK(nativa->fimDaLinha());
    nativa->inteiro(2);
    const db::Resultado recusada = nativa->fimDaLinha();
    QVERIFY(!recusada);
    QVERIFY2(recusada.mensagem().contains(u"disco cheio"), qPrintable(recusada.mensagem()));

    porQt->inteiro(2);
    VERIFICAR_OK(porQt->fimDaLinha()); // held for the batch
    const db::Resultado loteRecusado = porQt->concluir();
    QVERIFY(!loteRecusado);
    QVERIFY2(loteRecusado.mensagem().contains(u"disco cheio"), qPrintable(loteRecusado.mensagem()));
    nativa.reset();
    porQt.reset();
    QCOMPARE(db::escalar(banco(), u"SELECT COUNT(*) FROM lote"_s).valor().toInt(), 1);

    QVERIFY(!db::InsercaoEmLote::preparar(banco(), u"não existe", {u"a"_s}));
    QVERIFY(!db::insercaoPorQSqlQuery(banco(), u"INSERT INTO \"não existe\" (a) VALUES (?)"_s, 1));
}

QTEST_GUILESS_MAIN(TestInsercaoEmLote)
#include "tst_insercaoemlote.moc"
