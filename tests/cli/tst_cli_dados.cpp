// korvald-cli on databases in bad states: each state gets one Portuguese
// sentence and exit status 1 from every command, a report never writes to the
// database, and a backup restored by the CLI calculates as the original did.
#include "db/esquema.h"
#include "rodarcli.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A statement on a database file through a connection of its own.
void executarSql(const QString& arquivo, const QString& sql)
{
    {
        // QVERIFY here returns only from this helper on failure. The calling test goes on unless
        // it checks for the failure itself.
        QSqlDatabase b = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"preparo"_s);
        b.setDatabaseName(arquivo);
        QVERIFY(b.open());
        QSqlQuery q(b);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    // Runs after the block has destroyed b, so the name "preparo" is free again for the next call.
    QSqlDatabase::removeDatabase(u"preparo"_s);
}

// Reads the schema version stored in the file. Gives -1 when the file does not open or the query
// yields no row.
int versaoGravada(const QString& arquivo)
{
    int v = -1;
    {
        QSqlDatabase b = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"versao"_s);
        b.setDatabaseName(arquivo);
        if (b.open()) {
            QSqlQuery q(u"SELECT MAX(versao) FROM korvald_versao"_s, b);
            if (q.next())
                v = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(u"versao"_s);
    return v;
}

// The text a user reads before any driver detail in parentheses.
QString semDetalhe(const QString& texto)
{
    // indexOf returns -1 when there is no parenthesis, and left(-1) returns the whole text. A
    // message without driver detail is therefore checked in full.
    return texto.left(texto.indexOf(u'('));
}

} // namespace

class tst_CliDados : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;
    // Path of the demo database built once by initTestCase. Tests work on copies of it, never on
    // the file itself.
    QString demo;

    QString copiaDoDemo(const QString& nome)
    {
        const QString c = pasta.filePath(nome);
        // QFile::copy does not overwrite an existing file, hence the remove. An empty return marks
        // a failed copy.
        QFile::remove(c);
        if (!QFile::copy(demo, c))
            return {};
        return c;
    }

    // The file of state `estado`, made from the demo database.
    QString prepararEstado(const QString& estado)
    {
        const QString arquivo = pasta.filePath(estado + u".db"_s);
        // Removing the file first means each row rebuilds its state, even when an earlier row left
        // this file changed.
        QFile::remove(arquivo);
        if (estado == u"ausente")
            return arquivo;
        // A directory where the database file is expected.
        if (estado == u"pasta") {
            QDir().mkpath(arquivo);
            return arquivo;
        }
        QFile f(arquivo);
        // "vazio" leaves a zero-length file. The other two fill it with random bytes or with plain
        // text.
        if (estado == u"vazio" || estado == u"aleatorio" || estado == u"texto") {
            f.open(QIODevice::WriteOnly);
            if (estado == u"aleatorio") {
                QByteArray b(8192, Qt::Uninitialized);
                for (char& c : b)
                    c = static_cast<char>(QRandomGenerator::global()->bounded(256));
                f.write(b);
            } else if (estado == u"texto") {
                f.write("Lista de compras\nperfis, vidros\n");
            }
            return arquivo;
        }
        // copiaDoDemo joins the same folder and name, so the copy lands exactly at arquivo. The
        // branches below then damage that copy.
        copiaDoDemo(estado + u".db"_s);
        if (estado == u"truncado") {
            // size and resize work through the file name, so f need not be open. Halving cuts off
            // the second half of the database.
            f.resize(f.size() / 2);
        } else if (estado == u"pagina") {
            // A page in the middle of the file overwritten with noise.
            f.open(QIODevice::ReadWrite);
            // The offset is rounded down to a multiple of 4096 near the middle. For example, a
            // 40960-byte file gives 40960/4096/2 = 5, so bytes 20480 to 24575 are overwritten.
            f.seek((f.size() / 4096 / 2) * 4096);
            QByteArray b(4096, Qt::Uninitialized);
            for (char& c : b)
                c = static_cast<char>(QRandomGenerator::global()->bounded(256));
            f.write(b);
        } else if (estado == u"nova") {
            // A version above the one this build knows, which must be refused as coming from a
            // newer program.
            executarSql(arquivo,
                        u"UPDATE korvald_versao SET versao = %1"_s.arg(db::versaoEsquema() + 5));
        } else if (estado == u"antiga") {
            // One version below the current one. The table tries only report on it, and expects
            // the message to point to db upgrade.
            executarSql(arquivo,
                        u"UPDATE korvald_versao SET versao = %1"_s.arg(db::versaoEsquema() - 1));
        }
        return arquivo;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        demo = pasta.filePath(u"demo.db"_s);
        // The shared demo database is made through the CLI's own db create --demo.
        const Saida s = rodar({u"db"_s, u"create"_s, demo, u"--demo"_s});
        QVERIFY2(s.status == 0, qPrintable(s.err));
    }

    // Every state against the commands; an empty expected text skips the pair.
    void estadosRuins_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("frase");
        const QString naoKorvald = u"não é um banco de dados do KORVALD"_s;
        // One row per state gives the expected status and phrase, and up to three commands.
        // nullptr marks an unused slot.
        const struct {
            const char* estado;
            int status;
            QString frase;
            const char* comandos[3];
        } tabela[] = {
            {"truncado", 1, u"danificado"_s, {"check", "calc", "report"}},
            {"pagina", 1, u"danificado"_s, {"check", nullptr, nullptr}},
            {"vazio", 1, naoKorvald, {"check", "calc", "report"}},
            {"aleatorio", 1, naoKorvald, {"check", "calc", "report"}},
            {"texto", 1, naoKorvald, {"check", "calc", "report"}},
            {"nova", 1, u"versão mais nova do KORVALD"_s, {"check", "calc", "report"}},
            {"antiga", 1, u"korvald-cli db upgrade"_s, {"report", nullptr, nullptr}},
            {"ausente", 1, u"não foi encontrado"_s, {"check", "calc", "report"}},
            {"pasta", 1, u"é uma pasta"_s, {"check", "calc", "report"}},
        };
        // Expands each state into one data row per command, named like "truncado calc".
        for (const auto& l : tabela)
            for (const char* c : l.comandos)
                if (c)
                    QTest::addRow("%s %s", l.estado, c)
                        << QString::fromLatin1(l.estado) << QString::fromLatin1(c) << l.status
                        << l.frase;
    }
    void estadosRuins()
    {
        QFETCH(QString, estado);
        QFETCH(QString, comando);
        QFETCH(int, status);
        QFETCH(QString, frase);
        const QString arquivo = prepararEstado(estado);
        const QString pdf = pasta.filePath(u"saida.pdf"_s);
        QStringList args;
        // check goes through db check. calc and report open the file through --db, and report also
        // writes a PDF to a fixed path in the folder.
        if (comando == u"check")
            args = {u"db"_s, u"check"_s, arquivo};
        else if (comando == u"calc")
            args = {u"calc"_s, u"--db"_s, arquivo, u"--venda"_s, u"1"_s};
        else
            args = {u"report"_s, u"--db"_s, arquivo, u"REL1.rpt"_s, u"--pdf"_s, pdf};
        // Without XDG_RUNTIME_DIR, Qt warns through QStandardPaths. The word check below requires
        // that such a warning never shows on stderr ahead of any parenthesis. The log is also
        // redirected into the temporary folder.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(u"XDG_RUNTIME_DIR"_s);
        ambiente.insert(u"KORVALD_LOG_CLI"_s, pasta.filePath(u"cli.log"_s));
        const Saida s = rodar(args, ambiente);
        // The expected phrase may appear on either stream, so both are searched together.
        const QString tudo = s.out + s.err;
        QCOMPARE(s.status, status);
        QVERIFY2(tudo.contains(frase), qPrintable(tudo));
        // Portuguese only, the driver's words at most after it in parentheses.
        for (const char* ingles : {"database", "Unable", "malformed", "QStandardPaths", "QSql"})
            QVERIFY2(!semDetalhe(s.err).contains(QLatin1String(ingles)), qPrintable(s.err));
        if (estado == u"antiga")
            QCOMPARE(versaoGravada(arquivo), db::versaoEsquema() - 1); // the report wrote nothing
    }

    // A backup taken by the CLI and restored over a changed database
    // calculates the quote to the same total; the replaced file is kept.
    void backupERestauracao()
    {
        // A fresh copy, so deleting its items below never touches the shared demo.
        const QString banco = copiaDoDemo(u"loja.db"_s);
        const Saida antes = rodar({u"calc"_s, u"--db"_s, banco, u"--venda"_s, u"1"_s});
        QCOMPARE(antes.status, 0);
        const QString copia = pasta.filePath(u"loja-copia.db"_s);
        QCOMPARE(rodar({u"db"_s, u"backup"_s, banco, copia}).status, 0);
        // Emptying the items changes the database, so the restore has something to undo.
        executarSql(banco, u"DELETE FROM \"itens vendas calculo\""_s);

        // Without --substituir, a restore over an existing file is refused, and the error names
        // the option.
        const Saida recusa = rodar({u"db"_s, u"restore"_s, copia, banco});
        QCOMPARE(recusa.status, 1);
        QVERIFY2(recusa.err.contains(u"--substituir"_s), qPrintable(recusa.err));

        const Saida feito = rodar({u"db"_s, u"restore"_s, copia, banco, u"--substituir"_s});
        QVERIFY2(feito.status == 0, qPrintable(feito.err));
        // The replaced file is kept in a backup folder beside the database. Exactly one file there
        // matches loja-*.db.
        QCOMPARE(QDir(pasta.filePath(u"backup"_s)).entryList({u"loja-*.db"_s}).size(), 1);
        const Saida depois = rodar({u"calc"_s, u"--db"_s, banco, u"--venda"_s, u"1"_s});
        QCOMPARE(depois.status, 0);
        // Keeps the text from "Total geral do orçamento" to the end of that line, such as "Total
        // geral do orçamento: R$ 4.054,81".
        const auto total = [](const QString& t) {
            return t.mid(t.indexOf(u"Total geral do orçamento"_s)).section(u'\n', 0, 0);
        };
        QCOMPARE(total(depois.out), total(antes.out));

        // A file that is not a database is never restored.
        const QString texto = prepararEstado(u"texto"_s);
        // prepararEstado rebuilds texto.db right here, so this check does not depend on
        // estadosRuins having run.
        QCOMPARE(rodar({u"db"_s, u"restore"_s, texto, banco, u"--substituir"_s}).status, 1);
    }

    // A stored code with terminal control sequences is printed escaped.
    void codigoComEscapes()
    {
        const QString banco = copiaDoDemo(u"escapes.db"_s);
        // The control bytes are built with SQLite's char(27) and char(7), so the raw bytes end up
        // in the stored product code.
        executarSql(banco, u"UPDATE \"itens vendas calculo\" SET produto = "
                           u"char(27) || ']0;titulo' || char(7) || char(27) || '[2J' "
                           u"WHERE \"sequencia item venda\" = 1"_s);
        const Saida s = rodar({u"calc"_s, u"--db"_s, banco, u"--venda"_s, u"1"_s});
        QCOMPARE(s.status, 1);
        // The calculation fails on this item. Its message must show each control byte as a \x
        // escape and must contain no raw escape character.
        QVERIFY2(s.err.contains(u"\\x1b]0;titulo\\x07\\x1b[2J"_s), qPrintable(s.err));
        QVERIFY(!s.err.contains(QChar(0x1b)));
    }

    // Sizes past the limits are refused and nothing is stored.
    void medidasForaDosLimites()
    {
        const QString banco = copiaDoDemo(u"grande.db"_s);
        executarSql(banco, u"UPDATE \"itens vendas calculo\" SET \"largura produto\" = 1e6 "
                           u"WHERE \"sequencia item venda\" = 1"_s);
        const Saida s = rodar({u"calc"_s, u"--db"_s, banco, u"--venda"_s, u"1"_s});
        QCOMPARE(s.status, 1);
        QVERIFY2(s.err.contains(u"passa do limite de 100 m"_s), qPrintable(s.err));
        // The whole calculation is refused, and the message confirms that no partial result was
        // stored.
        QVERIFY(s.err.contains(u"Nada foi gravado"_s));
    }
};

QTEST_GUILESS_MAIN(tst_CliDados)
#include "tst_cli_dados.moc"
