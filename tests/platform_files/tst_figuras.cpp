// Product pictures on disk: the case-insensitive lookup, the standard name of
// an enlarged drawing, and replacing a picture without ever losing the old one.
#include "platform/files/figuras.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace files;

namespace {

bool gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFiguras : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nomePadrao_data();
    void nomePadrao();
    void leituraNaoSaiDaPasta();
    void achaSemCaixaNaPastaDoBanco();
    void copiaSubstitui();
    void falhaGuardaAFiguraAntiga();
    void copiaSobreSiMesmaNaoApaga();

private:
    QTemporaryDir programa_;
    QTemporaryDir banco_;
};

void TestFiguras::init()
{
    qunsetenv("KORVALD_PASTA_FIGURAS");
    definirPastaPrograma(programa_.path());
    definirPastaBanco(banco_.path());
}

void TestFiguras::cleanup()
{
    definirPastaPrograma({});
    definirPastaBanco({});
}

void TestFiguras::nomePadrao_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<QString>("nome");
    QTest::newRow("traço na 3ª") << u"SM-12"_s << 2.0 << 0.0 << 1.0 << u"12201.jpg"_s;
    QTest::newRow("sem traço") << u"ABCD7"_s << 0.0 << 0.0 << 0.0 << u"7000.jpg"_s;
    QTest::newRow("partes inteiras") << u"JC-4F"_s << 2.7 << 1.0 << 0.5 << u"4F210.jpg"_s;
    QTest::newRow("código curto") << u"ABCD"_s << 1.0 << 2.0 << 3.0 << QString();
    QTest::newRow("só o traço") << u"AB-"_s << 1.0 << 2.0 << 3.0 << QString();
    // A code never makes a path: folder separators and characters no file
    // name may hold become "_".
    QTest::newRow("código com pastas")
        << u"AB-../../X"_s << 1.0 << 2.0 << 3.0 << u".._.._X123.jpg"_s;
    QTest::newRow("código com \\ e :")
        << u"AB-..\\C:X"_s << 0.0 << 0.0 << 0.0 << u".._C_X000.jpg"_s;
    QTest::newRow("código absoluto") << u"ABCD/etc/x"_s << 0.0 << 0.0 << 0.0 << u"_etc_x000.jpg"_s;
}

void TestFiguras::nomePadrao()
{
    QFETCH(QString, produto);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(QString, nome);
    QCOMPARE(nomeFiguraPadrao(produto, a, b, c), nome);
    // The file it names lies in the picture folder itself.
    if (!nome.isEmpty()) {
        const QString pasta = banco_.filePath(u"jpg"_s);
        QCOMPARE(QFileInfo(QDir(pasta).filePath(nome)).absolutePath(), pasta);
    }
}

void TestFiguras::leituraNaoSaiDaPasta()
{
    // A picture beside the folder and one in the folder under the safe name:
    // a code that climbs out finds only the second.
    QTemporaryDir banco;
    definirPastaBanco(banco.path());
    QVERIFY(QDir(banco.path()).mkpath(u"jpg"_s));
    QVERIFY(gravar(banco.filePath(u"X.jpg"_s), "fora"));
    QVERIFY(acharFigura(u"../X"_s).isEmpty());
    QVERIFY(acharFigura(banco.filePath(u"X"_s)).isEmpty());
    QVERIFY(gravar(banco.filePath(u"jpg/.._X.jpg"_s), "dentro"));
    QCOMPARE(ler(acharFigura(u"../X"_s)), QByteArray("dentro"));
}

void TestFiguras::achaSemCaixaNaPastaDoBanco()
{
    QVERIFY(QDir(banco_.path()).mkpath(u"JPG"_s));
    QVERIFY(QDir(programa_.path()).mkpath(u"jpg"_s));
    QVERIFY(gravar(banco_.filePath(u"JPG/Jc2F.JPG"_s), "banco"));
    QVERIFY(gravar(programa_.filePath(u"jpg/JC2F.jpg"_s), "programa"));
    QVERIFY(gravar(programa_.filePath(u"jpg/PG01.jpg"_s), "pg"));
    QCOMPARE(ler(acharFigura(u"jc2f"_s)), QByteArray("banco"));
    QCOMPARE(ler(acharFigura(u"PG01"_s)), QByteArray("pg"));
    QVERIFY(acharFigura(u"NADA"_s).isEmpty());
    // New pictures go to the database's picture folder, whatever its case.
    QCOMPARE(pastaFigurasGravacao(), banco_.filePath(u"JPG"_s));
}

void TestFiguras::copiaSubstitui()
{
    const QString origem = programa_.filePath(u"escolhida.jpg"_s);
    const QString destino = banco_.filePath(u"12201.jpg"_s);
    QVERIFY(gravar(origem, "nova"));
    QVERIFY(gravar(destino, "antiga"));
    const QString erro = substituirPorCopia(origem, destino);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QCOMPARE(ler(destino), QByteArray("nova"));
    QCOMPARE(ler(origem), QByteArray("nova"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(banco_.path()).entryList(QDir::Files), QStringList{u"12201.jpg"_s});
}

void TestFiguras::falhaGuardaAFiguraAntiga()
{
    const QString destino = banco_.filePath(u"12201.jpg"_s);
    QVERIFY(gravar(destino, "antiga"));
    // The chosen file vanished, or is a folder: the old picture stays.
    const QString erro = substituirPorCopia(programa_.filePath(u"sumiu.jpg"_s), destino);
    QVERIFY(erro.contains(u"sumiu.jpg"));
    QVERIFY(!substituirPorCopia(programa_.path(), destino).isEmpty());
    QCOMPARE(ler(destino), QByteArray("antiga"));
    QCOMPARE(QDir(banco_.path()).entryList(QDir::Files), QStringList{u"12201.jpg"_s});
}

void TestFiguras::copiaSobreSiMesmaNaoApaga()
{
    const QString arquivo = banco_.filePath(u"7000.jpg"_s);
    QVERIFY(gravar(arquivo, "padrao"));
    QVERIFY(substituirPorCopia(arquivo, QDir(banco_.path()).filePath(u"./7000.jpg"_s)).isEmpty());
    QCOMPARE(ler(arquivo), QByteArray("padrao"));
}

QTEST_GUILESS_MAIN(TestFiguras)
#include "tst_figuras.moc"
