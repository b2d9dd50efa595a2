// Backups of a database file: names, the kept number, a leftover of a killed
// run, restoring over a file, and the Portuguese words of the driver's
// failures (a full disk among them).
#include "db/backup.h"
#include "db/conexao.h"
#include "db/copia.h"
#include "db/criacao.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The number of customers of a database file.
int clientes(const QString& arquivo)
{
    int n = -1;
    {
        const db::ResultadoDe<QSqlDatabase> b = db::abrirArquivo(arquivo, u"contagem"_s);
        if (b) {
            const db::ResultadoDe<QVariant> v = db::escalar(*b, u"SELECT COUNT(*) FROM clientes"_s);
            n = v ? v->toInt() : -1;
        }
    }
    db::fecharArquivo(u"contagem"_s);
    return n;
}

void umCliente(const QString& arquivo)
{
    {
        const db::ResultadoDe<QSqlDatabase> b = db::abrirArquivo(arquivo, u"cliente"_s);
        QVERIFY(b.ok());
        QVERIFY(db::executar(
            *b, u"INSERT INTO clientes (\"sequencia cliente\", \"nome cliente\") VALUES (?, ?)"_s,
            {4242, u"Vidraçaria Teste"_s}));
    }
    db::fecharArquivo(u"cliente"_s);
}

} // namespace

class TstBackup : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;
    QString banco;

private Q_SLOTS:
    void init()
    {
        QVERIFY(pasta.isValid());
        files::definirPastaPrograma(pasta.path());
        QDir(pasta.path()).removeRecursively();
        QDir().mkpath(pasta.path());
        banco = pasta.filePath(u"loja.db"_s);
        QVERIFY(db::criarArquivoBanco(banco, nullptr));
    }
    void cleanupTestCase() { files::definirPastaPrograma({}); }

    // The setting keeps the newest N; the day's backup is taken once.
    void mantemAsUltimas()
    {
        QVERIFY(
            files::gravarPerfil(files::arquivoConfiguracao(), u"BANCO"_s, u"Backups"_s, u"2"_s));
        QStringList feitos;
        for (int i = 0; i < 3; ++i) {
            const db::ResultadoDe<QString> b = db::fazerBackup(banco);
            QVERIFY2(b.ok(), qPrintable(b.mensagem()));
            feitos << *b;
        }
        const QStringList restantes = db::backupsDe(banco);
        QCOMPARE(restantes.size(), 2);
        QVERIFY(!restantes.contains(feitos.first()));
        QVERIFY(QFileInfo(restantes.first()).fileName().startsWith(u"loja-"_s));
        QCOMPARE(QFileInfo(restantes.first()).absolutePath(), pasta.filePath(u"backup"_s));

        const db::ResultadoDe<QString> hoje = db::backupDiario(banco);
        QVERIFY(hoje.ok());
        QVERIFY(hoje->isEmpty()); // there is one from today already
        const db::ResultadoDe<QString> amanha =
            db::backupDiario(banco, QDateTime::currentDateTime().addDays(1));
        QVERIFY(amanha.ok());
        QVERIFY(!amanha->isEmpty());
    }

    // A run killed half-way left its temporary file and journal: the retry
    // writes the copy all the same, and a file under the final name is never
    // overwritten.
    void sobraDeUmaCopiaInterrompida()
    {
        umCliente(banco);
        for (const QString& destino :
             QStringList{pasta.filePath(u"copia.db"_s), pasta.filePath(u"dump.db"_s)}) {
            for (const QString& resto :
                 QStringList{destino + u".parcial"_s, destino + u".parcial-journal"_s}) {
                QFile f(resto);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("meia copia");
            }
            if (destino.endsWith(u"copia.db"_s))
                QVERIFY(db::copiarParaBackup(banco, destino));
            else
                QVERIFY(db::copiarBanco(banco, destino).ok());
            QCOMPARE(clientes(destino), 1);
            QVERIFY(!QFile::exists(destino + u".parcial"_s));
            QVERIFY(!db::copiarParaBackup(banco, destino));
        }
    }

    // Restoring: refused over an existing file unless asked, which is kept
    // first; a file that is not a sound database is never restored.
    void restauracao()
    {
        const QString copia = pasta.filePath(u"copia.db"_s);
        QVERIFY(db::copiarParaBackup(banco, copia));
        umCliente(banco);

        const db::Resultado recusa = db::restaurarBackup(copia, banco, false);
        QVERIFY(!recusa);
        QCOMPARE(recusa.motivo(), db::kMotivoDestinoExiste);
        QCOMPARE(clientes(banco), 1);

        QVERIFY(db::restaurarBackup(copia, banco, true));
        QCOMPARE(clientes(banco), 0);
        const QStringList guardados = db::backupsDe(banco);
        QCOMPARE(guardados.size(), 1);
        QCOMPARE(clientes(guardados.first()), 1);

        // A damaged file replaced is kept beside it, not among the backups.
        {
            QFile f(banco);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2 / 4096 * 4096);
            f.write(QByteArray(4096, '\x5a'));
        }
        QVERIFY(db::restaurarBackup(copia, banco, true));
        QCOMPARE(db::backupsDe(banco), guardados);
        QCOMPARE(QDir(pasta.path()).entryList({u"loja.db.danificado-*"_s}).size(), 1);
        QCOMPARE(clientes(banco), 0);

        const QString texto = pasta.filePath(u"notas.db"_s);
        QFile f(texto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("não sou um banco");
        f.close();
        const db::Resultado r = db::restaurarBackup(texto, banco, true);
        QVERIFY(!r);
        QVERIFY2(r.mensagem().contains(u"não é um banco de dados do KORVALD"_s),
                 qPrintable(r.mensagem()));
        QCOMPARE(clientes(banco), 0);
    }

    void errosDoDriverEmPortugues_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("danificado") << u"database disk image is malformed Unable to fetch row"_s
                                    << u"O banco de dados está danificado."_s;
        QTest::newRow("não é banco") << u"file is not a database"_s << u"O arquivo não é"_s;
        QTest::newRow("disco cheio")
            << u"database or disk is full"_s << u"Não há espaço em disco"_s;
        QTest::newRow("somente leitura")
            << u"attempt to write a readonly database"_s << u"O banco de dados está protegido"_s;
        QTest::newRow("não abre") << u"unable to open database file"_s
                                  << u"Não foi possível abrir o arquivo"_s;
        QTest::newRow("restrição")
            << u"UNIQUE constraint failed: clientes.codigo"_s << u"A gravação foi recusada"_s;
        QTest::newRow("servidor") << u"could not connect to server: Connection refused"_s
                                  << u"Não foi possível falar com o servidor"_s;
        QTest::newRow("desconhecido") << u"algo novo"_s << u"algo novo"_s;
    }
    void errosDoDriverEmPortugues()
    {
        QFETCH(QString, driver);
        QFETCH(QString, inicio);
        const QString t = db::explicarErroDoBanco(driver);
        QVERIFY2(t.startsWith(inicio), qPrintable(t));
        QVERIFY(t.contains(driver));             // kept for support
        QCOMPARE(db::explicarErroDoBanco(t), t); // said once
    }

    // A disk that fills up mid-write (the file may not grow past its pages)
    // reaches the caller as a Portuguese sentence.
    void discoCheio()
    {
        {
            const db::ResultadoDe<QSqlDatabase> b = db::abrirArquivo(banco, u"cheio"_s);
            QVERIFY(b.ok());
            const db::ResultadoDe<QVariant> paginas = db::escalar(*b, u"PRAGMA page_count"_s);
            QVERIFY(paginas.ok());
            QVERIFY(db::executar(*b, u"PRAGMA max_page_count = %1"_s.arg(paginas->toInt())));
            db::Resultado r;
            for (int i = 0; i < 2000 && r; ++i)
                r = db::executar(
                    *b,
                    u"INSERT INTO clientes (\"sequencia cliente\", \"nome cliente\") VALUES (?, ?)"_s,
                    {i + 1, QString(200, u'x')});
            QVERIFY(!r);
            QVERIFY2(r.mensagem().startsWith(u"Não há espaço em disco"_s),
                     qPrintable(r.mensagem()));
        }
        db::fecharArquivo(u"cheio"_s);
    }
};

QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
