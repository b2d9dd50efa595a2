// korvald-cli run as a user runs it: the usage, the words of its messages,
// money as the reports print it.
#include "db/criacao.h"
#include "db/verificar.h"
#include "demo/demo.h"
#include "rodarcli.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_Cli : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;

private Q_SLOTS:
    void ajuda_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("trecho");
        // Each row pairs one way of asking for help, at the top level or for one command, with a
        // phrase that the usage text on stdout must contain.
        QTest::newRow("--help") << QStringList{u"--help"_s} << u"calc --db ARQUIVO --venda N"_s;
        QTest::newRow("-h") << QStringList{u"-h"_s} << u"--param NOME=VALOR"_s;
        QTest::newRow("db --help") << QStringList{u"db"_s, u"--help"_s} << u"db check ARQUIVO"_s;
        QTest::newRow("calc -h") << QStringList{u"calc"_s, u"-h"_s} << u"--orcamento N"_s;
        QTest::newRow("report --help")
            << QStringList{u"report"_s, u"--help"_s} << u"--pdf SAIDA.pdf"_s;
    }
    void ajuda()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, trecho);
        // Help is a success with status 0. The stderr check makes sure help is not handled as a
        // usage error, which prints "uso:" on stderr as comandoDesconhecidoMostraOUso shows.
        const Saida s = rodar(args);
        QCOMPARE(s.status, 0);
        QVERIFY2(s.out.contains(trecho), qPrintable(s.out));
        QVERIFY(!s.err.contains(u"uso:"_s));
    }

    void comandoDesconhecidoMostraOUso()
    {
        const Saida s = rodar({u"calcular"_s});
        // Status 2 marks a usage error, apart from the status 1 of an operation that fails.
        QCOMPARE(s.status, 2);
        QVERIFY(s.err.contains(u"comando desconhecido: calcular"_s));
        QVERIFY(s.err.contains(u"uso: korvald-cli"_s));
    }

    // One word for a quote, --orcamento as a synonym, money with thousands.
    void calculoDoOrcamento_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::newRow("--venda") << u"--venda"_s;
        QTest::newRow("--orcamento") << u"--orcamento"_s;
    }
    void calculoDoOrcamento()
    {
        QFETCH(QString, opcao);
        // Each row gets its own database file, named from the option without its dashes: --venda
        // gives venda.db. This way the two rows share no state.
        const QString banco = pasta.filePath(opcao.mid(2) + u".db"_s);
        QString erro;
        // The demo data is what makes quote 1 total R$ 4.054,81. The expected text also checks the
        // dot as thousands separator and the decimal comma.
        VERIFICAR_OK(db::criarArquivoBanco(banco, &demo::preencherDemo));
        Saida s = rodar({u"calc"_s, u"--db"_s, banco, opcao, u"1"_s});
        QCOMPARE(s.status, 0);
        QVERIFY2(s.out.startsWith(u"Orçamento 1 calculado.\n"_s), qPrintable(s.out));
        QVERIFY2(s.out.contains(u"Total geral do orçamento: R$ 4.054,81\n"_s), qPrintable(s.out));

        // A quote number absent from the database is a failed operation with status 1, not a usage
        // error.
        s = rodar({u"calc"_s, u"--db"_s, banco, opcao, u"999"_s});
        QCOMPARE(s.status, 1);
        QVERIFY2(s.err.contains(u"Orçamento 999 não encontrado."_s), qPrintable(s.err));
    }

    // An item that cannot be priced stops the calculation with its message
    // and exit status 1: no total is printed.
    void itemSemProdutoParaOCalculo()
    {
        const QString banco = pasta.filePath(u"semproduto.db"_s);
        QString erro;
        VERIFICAR_OK(db::criarArquivoBanco(banco, &demo::preencherDemo));
        {
            // A named connection keeps this edit apart from any default connection.
            QSqlDatabase b = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"tst_cli"_s);
            b.setDatabaseName(banco);
            QVERIFY(b.open());
            QSqlQuery q(b);
            // Clears the product of the first item of quote 1, the one with the lowest sequence
            // number. Exactly one item is left without a product, which numRowsAffected confirms.
            QVERIFY(
                q.exec(u"UPDATE \"itens vendas calculo\" SET produto = '' "
                       u"WHERE \"sequencia item venda\" = (SELECT MIN(\"sequencia item venda\") "
                       u"FROM \"itens vendas calculo\" WHERE \"codigo venda\" = 1)"_s));
            QCOMPARE(q.numRowsAffected(), 1);
            b.close();
        }
        // Called after the block has destroyed b, so the connection is no longer in use when it is
        // removed.
        QSqlDatabase::removeDatabase(u"tst_cli"_s);
        const Saida s = rodar({u"calc"_s, u"--db"_s, banco, u"--orcamento"_s, u"1"_s});
        QCOMPARE(s.status, 1);
        // The message names both the item number and the reason it cannot be priced.
        QVERIFY2(s.err.contains(u"Não foi possível calcular o item 1"_s), qPrintable(s.err));
        QVERIFY2(s.err.contains(u"o item não tem produto"_s), qPrintable(s.err));
        QVERIFY(!s.out.contains(u"Total geral"_s));
    }
};

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
