// Spreadsheets through korvald-cli: the cut list and the bar purchase list of
// the demo's calculated quote exported to .xlsx and read back by openpyxl and
// xlsx2csv (numbers as numbers, sums equal to the report's), the CSV bytes,
// the outputs refused, and a supplier's price list previewed, applied and
// used by the next calculation.
#include "db/criacao.h"
#include "db/verificar.h"
#include "demo/demo.h"
#include "rodarcli.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reads the sheet: the header row (the row whose first cell is `primeira`),
// the type of the first data cell of `coluna`, the sum of that column, the
// frozen cell and the filter's range.
const char* const kLeitor = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
linhas = list(ws.iter_rows())
cab = next(i for i, l in enumerate(linhas) if l[0].value == sys.argv[2])
nomes = [c.value for c in linhas[cab]]
col = nomes.index(sys.argv[3])
dados = [l[col] for l in linhas[cab + 1:] if l[col].value is not None]
print(json.dumps({"titulo": linhas[0][0].value, "tipos": sorted({c.data_type for c in dados}),
                  "formato": dados[0].number_format, "soma": sum(c.value for c in dados),
                  "linhas": len(dados), "congelado": ws.freeze_panes,
                  "filtro": ws.auto_filter.ref}))
)";

// Runs sql on banco and returns the first column of the first row as a double. Gives -1 when the
// file does not open or there is no row. A NULL SUM converts to 0, which the callers' "> 0" checks
// reject.
double somaSql(const QString& banco, const QString& sql)
{
    double soma = -1;
    {
        QSqlDatabase b = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"tst_planilhas"_s);
        b.setDatabaseName(banco);
        if (b.open()) {
            QSqlQuery q(b);
            if (q.exec(sql) && q.next())
                soma = q.value(0).toDouble();
        }
        // Closing inside the block, before b is destroyed, lets removeDatabase free the name for
        // the next call.
        b.close();
    }
    QSqlDatabase::removeDatabase(u"tst_planilhas"_s);
    return soma;
}

} // namespace

class tst_CliPlanilhas : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;
    // The demo database with quote 1 calculated, shared by the report and refusal tests.
    // importacaoUsadaNoCalculo builds a database of its own.
    QString banco;

private Q_SLOTS:
    void initTestCase()
    {
        banco = pasta.filePath(u"demo.db"_s);
        VERIFICAR_OK(db::criarArquivoBanco(banco, &demo::preencherDemo));
        // Quote 1 is calculated before any export, so the reports have a calculated quote to show.
        const Saida s = rodar({u"calc"_s, u"--db"_s, banco, u"--venda"_s, u"1"_s});
        QVERIFY2(s.status == 0, qPrintable(s.err));
    }

    void relatorioEmPlanilha_data()
    {
        QTest::addColumn<QString>("relatorio");
        QTest::addColumn<QString>("primeira"); // caption of the first column
        QTest::addColumn<QString>("coluna");   // a numeric column, by its caption
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("soma"); // SQL: the report's total of that column
        // Only rows with a nonzero quantity and a non-empty product are summed, as the report's
        // total of this column.
        QTest::newRow("corte simples")
            << u"REL60.rpt"_s << u"Perfil"_s << u"Peso (kg)"_s << u"0.000"_s
            << u"SELECT SUM(\"total quilo vendas\") FROM \"produtos/vendas\" WHERE \"qtde vendas\" "
               u"<> 0 AND COALESCE(\"produto vendas\", '') <> ''"_s;
        // "General" is the spreadsheet's default number format, so this column's cells carry no
        // explicit format.
        QTest::newRow("controle de barras")
            << u"REL6.rpt"_s << u"Espécie"_s << u"Barras"_s << u"General"_s
            << u"SELECT SUM(barras) FROM pedidoprodutosvendas"_s;
    }
    void relatorioEmPlanilha()
    {
        QFETCH(QString, relatorio);
        QFETCH(QString, primeira);
        QFETCH(QString, coluna);
        QFETCH(QString, formato);
        QFETCH(QString, soma);
        const QString xlsx = pasta.filePath(relatorio + u".xlsx"_s);
        const QString csv = pasta.filePath(relatorio + u".csv"_s);
        const Saida s =
            rodar({u"report"_s, u"--db"_s, banco, relatorio, u"--xlsx"_s, xlsx, u"--csv"_s, csv});
        QVERIFY2(s.status == 0, qPrintable(s.err));
        QVERIFY2(s.out.contains(u"linhas na planilha"_s), qPrintable(s.out));

        QProcess py;
        // Needs /usr/bin/python3 with openpyxl. The script takes the xlsx path, the header caption
        // and the column caption, and prints one JSON object.
        py.start(u"/usr/bin/python3"_s,
                 {u"-c"_s, QString::fromUtf8(kLeitor), xlsx, primeira, coluna});
        QVERIFY(py.waitForFinished(60000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        const QJsonObject r = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
        QVERIFY(r.value(u"linhas"_s).toInt() > 0);
        // Every data cell of the column has openpyxl's type "n", numeric. A single "s" would mean
        // a number was exported as text.
        QCOMPARE(r.value(u"tipos"_s).toVariant().toStringList(), QStringList{u"n"_s});
        QCOMPARE(r.value(u"formato"_s).toString(), formato);
        const double esperado = somaSql(banco, soma);
        QVERIFY(esperado > 0);
        // Compared within 1e-6 rather than exactly, since Python's sum and SQLite's SUM may add
        // the doubles in different orders.
        QVERIFY2(std::abs(r.value(u"soma"_s).toDouble() - esperado) < 1e-6,
                 qPrintable(u"%1 <> %2"_s.arg(r.value(u"soma"_s).toDouble()).arg(esperado)));
        // A frozen pane and an autofilter starting at column A must both be set.
        QVERIFY(!r.value(u"congelado"_s).toString().isEmpty());
        QVERIFY(r.value(u"filtro"_s).toString().startsWith(u"A"_s));

        // xlsx2csv reads it too.
        QProcess x;
        // Needs xlsx2csv on PATH. With -d ";" the header row shows the first caption followed by
        // ";".
        x.start(u"xlsx2csv"_s, {u"-d"_s, u";"_s, xlsx});
        QVERIFY2(x.waitForFinished(60000) && x.exitCode() == 0,
                 x.readAllStandardError().constData());
        QVERIFY(QString::fromUtf8(x.readAllStandardOutput()).contains(primeira + u';'));

        // CSV: BOM, ";", decimal comma.
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // mid(3) drops the three UTF-8 BOM bytes, and rows are split on CRLF.
        const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s);
        // Looks for the header row by its first caption. It must not be the first line, and a data
        // line must follow it.
        qsizetype cab = 0;
        while (cab < linhas.size() && !linhas.at(cab).startsWith(primeira + u';'))
            ++cab;
        QVERIFY(cab > 0 && cab + 1 < linhas.size());
        QVERIFY(linhas.at(cab).split(u';').contains(coluna));
        // The first data row must hold a whole cell with a decimal comma and exactly three
        // decimals, such as ";12,345;" or the same at the row's end.
        QVERIFY(linhas.at(cab + 1).contains(QRegularExpression(u";\\d+,\\d{3}(;|$)"_s)));
    }

    void saidaRecusada_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QByteArray>("conteudo"); // written first when not empty
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sobre o banco")
            << u"--xlsx"_s << u"demo.db"_s << QByteArray() << u"banco de dados aberto"_s;
        QTest::newRow("sobre o relatório")
            << u"--csv"_s << u"REL60.rpt"_s << QByteArray() << u"arquivo do relatório"_s;
        // These two rows write the target first. A file with a fitting name but other content is
        // refused rather than overwritten.
        QTest::newRow("texto com nome de xlsx")
            << u"--xlsx"_s << u"notas.xlsx"_s << QByteArray("notas importantes")
            << u"não é uma planilha"_s;
        // The length 10 is given explicitly so the trailing zero bytes stay in the QByteArray.
        QTest::newRow("figura como csv")
            << u"--csv"_s << u"foto.png"_s << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
            << u"não é um arquivo CSV"_s;
    }
    void saidaRecusada()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, destino);
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mensagem);
        const QString alvo = pasta.filePath(destino);
        if (!conteudo.isEmpty()) {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        // The target's bytes are read before the run and compared after it, proving the refused
        // output left the file untouched.
        QFile antes(alvo);
        QVERIFY(antes.open(QIODevice::ReadOnly));
        const QByteArray bytes = antes.readAll();
        antes.close();
        const Saida s = rodar({u"report"_s, u"--db"_s, banco, u"REL60.rpt"_s, opcao, alvo});
        QCOMPARE(s.status, 1);
        QVERIFY2(s.err.contains(mensagem), qPrintable(s.err));
        QVERIFY(antes.open(QIODevice::ReadOnly));
        QCOMPARE(antes.readAll(), bytes);
    }

    // A list that doubles every accessory's cost: the preview writes
    // nothing, --aplicar writes it, and the quote calculated afterwards
    // costs more than before.
    void importacaoUsadaNoCalculo()
    {
        const QString outro = pasta.filePath(u"precos.db"_s);
        VERIFICAR_OK(db::criarArquivoBanco(outro, &demo::preencherDemo));
        // The supplier list uses ";" and a decimal comma, with a header row naming code,
        // description and price.
        QString lista = u"Código;Descrição;Preço\n"_s;
        {
            QSqlDatabase b = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"tst_planilhas"_s);
            b.setDatabaseName(outro);
            QVERIFY(b.open());
            // Every other accessory gets twice its cost with two decimals and a comma: a cost of
            // 12.5 becomes "25,00".
            QSqlQuery q(u"SELECT alcan, precocusto FROM acessorios"_s, b);
            // KA-100 only with an unreadable price.
            while (q.next())
                if (q.value(0).toString() != u"KA-100"_s)
                    lista += u"%1;x;%2\n"_s.arg(
                        q.value(0).toString(),
                        QString::number(q.value(1).toDouble() * 2, 'f', 2).replace(u'.', u','));
            b.close();
        }
        QSqlDatabase::removeDatabase(u"tst_planilhas"_s);
        // Two rows the import must report. NAO-EXISTE is a code absent from the table, and KA-100
        // has text for a price, which leaves its old cost in place.
        lista += u"NAO-EXISTE;x;1,00\nKA-100;x;sob consulta\n"_s;
        const QString arquivo = pasta.filePath(u"fornecedor.csv"_s);
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(lista.toLatin1()); // a Latin-1 file, as old spreadsheets save it
        }
        // Every price doubles except KA-100's, so after applying, the sum must be 2 × antes −
        // ka100. For example, costs 10, 20 and KA-100 at 5 sum to 35 before and 20 + 40 + 5 = 65
        // after, which is 70 − 5.
        const double antes = somaSql(outro, u"SELECT SUM(precocusto) FROM acessorios"_s);
        const double ka100 =
            somaSql(outro, u"SELECT precocusto FROM acessorios WHERE alcan = 'KA-100'"_s);
        const QStringList args{u"precos"_s,   u"importar"_s,   u"--db"_s, outro,
                               u"--tabela"_s, u"acessorios"_s, arquivo};
        // Without --aplicar the import only previews. It lists the problem rows, and the stored
        // sum must stay unchanged.
        Saida s = rodar(args);
        QVERIFY2(s.status == 0, qPrintable(s.err));
        QVERIFY2(s.out.contains(u"código não encontrado: NAO-EXISTE"_s), qPrintable(s.out));
        QVERIFY2(s.out.contains(u"preço ilegível: KA-100 \"sob consulta\""_s), qPrintable(s.out));
        QCOMPARE(somaSql(outro, u"SELECT SUM(precocusto) FROM acessorios"_s), antes);

        // Unchanged prices still give the untouched demo's total.
        s = rodar({u"calc"_s, u"--db"_s, outro, u"--venda"_s, u"1"_s});
        QVERIFY2(s.out.contains(u"Total geral do orçamento: R$ 4.054,81"_s), qPrintable(s.out));

        // --aplicar stores the import, numbered 1 as the first one in this fresh database.
        s = rodar(args + QStringList{u"--aplicar"_s});
        QVERIFY2(s.status == 0, qPrintable(s.err));
        QVERIFY2(s.out.contains(u"Importação 1 gravada"_s), qPrintable(s.out));
        QCOMPARE(somaSql(outro, u"SELECT SUM(precocusto) FROM acessorios"_s), 2 * antes - ka100);

        // With the doubled accessory costs, quote 1 no longer totals R$ 4.054,81.
        s = rodar({u"calc"_s, u"--db"_s, outro, u"--venda"_s, u"1"_s});
        QVERIFY2(s.status == 0, qPrintable(s.err));
        QVERIFY2(!s.out.contains(u"R$ 4.054,81"_s), qPrintable(s.out));

        // The record prints and exports.
        s = rodar({u"report"_s, u"--db"_s, outro, u"REL62.rpt"_s, u"--pdf"_s,
                   pasta.filePath(u"imp.pdf"_s), u"--csv"_s, pasta.filePath(u"imp.csv"_s)});
        QVERIFY2(s.status == 0, qPrintable(s.err));
        // The CSV of the import record carries both the previous and the new price columns.
        QFile f(pasta.filePath(u"imp.csv"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(u"Preço anterior;Preço novo"_s));
    }
};

QTEST_GUILESS_MAIN(tst_CliPlanilhas)
#include "tst_cli_planilhas.moc"
