// Supplier price lists: numbers read the Brazilian way, a list of 2,000 lines
// (CSV and XLSX, unknown codes, unreadable prices) changes exactly the rows
// it matches, every bar length of a profile and both glass prices, and a
// failure half-way leaves every price as it was.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/falhateste.h"
#include "db/importacaoprecos.h"
#include "db/verificar.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// 1500 known codes, A0000 to A1499; the last 200 of them (i from 1300 to 1499) get an unreadable
// price, and 300 codes, X0 to X299, are not in the table.
constexpr int kConhecidos = 1500; // accessories in the table and in the list
constexpr int kIlegiveis = 200;   // the last known lines: price unreadable
constexpr int kDesconhecidos = 300;

// i = 0 gives 10 and i = 1499 gives 1509.
double precoAntigo(int i)
{
    return 10 + i;
}
// Every tenth line repeats the price.
double precoNovo(int i)
{
    // A 7% rise rounded to cents: i = 1 gives round(11 × 107) / 100 = 11.77, while i = 10 keeps
    // 20.
    return i % 10 == 0 ? precoAntigo(i) : std::round(precoAntigo(i) * 107.0) / 100.0;
}

// Adds a single thousands dot: 1234.5 becomes "1234,50" (size 7), and a dot goes in at position 1,
// giving "1.234,50". One dot is enough here, because the prices stay under 2,000.
QString brasileiro(double x)
{
    QString s = QString::number(x, 'f', 2).replace(u'.', u',');
    if (x >= 1000)
        s.insert(s.size() - 6, u'.');
    return s;
}

// The accessories A0000..A1499 priced 10 + i, in one transaction.
void criarAcessorios(const QSqlDatabase& banco)
{
    // All 1500 inserts share one transaction. Each row gets key i + 1, code "A" plus i padded to
    // four digits, maker code "F" plus i, and price 10 + i.
    db::Transacao tr(banco);
    QVERIFY(tr.ativa());
    for (int i = 0; i < kConhecidos; ++i)
        VERIFICAR_OK(db::executar(banco,
                                  u"INSERT INTO acessorios (\"código acessorio\", alcan, alcoa, "
                                  u"\"descrição\", precocusto) "
                                  u"VALUES (?, ?, ?, ?, ?)"_s,
                                  {i + 1, u"A%1"_s.arg(i, 4, 10, QChar(u'0')), u"F%1"_s.arg(i),
                                   u"Acessório %1"_s.arg(i), precoAntigo(i)}));
    VERIFICAR_OK(tr.confirmar());
}

// The list: a header, the known codes (the last ones with an unreadable
// price), then unknown codes. Prices in both written forms.
QByteArray listaCsv()
{
    // The header words let adivinharColunas choose column 0 for the code and column 2 for the
    // price.
    QString s = u"Código;Descrição;Preço R$\r\n"_s;
    for (int i = 0; i < kConhecidos; ++i) {
        // Every seventh line uses a decimal point, "11.77" for i = 1, and the others use the comma
        // form from brasileiro.
        QString preco =
            i % 7 == 0 ? QString::number(precoNovo(i), 'f', 2) : brasileiro(precoNovo(i));
        // Odd i gets "consultar" and even i gets "12,3,4". The first unreadable line, i = 1300, is
        // even, so the preview's first unreadable value is "12,3,4".
        if (i >= kConhecidos - kIlegiveis)
            preco = i % 2 ? u"consultar"_s : u"12,3,4"_s;
        // Codes are written in lower case, "a0000" against "A0000" in the table, so matching must
        // ignore case. The description holds a quoted semicolon that the reader must not split on.
        s += u"a%1;\"Item; %1\";%2\r\n"_s.arg(i, 4, 10, QChar(u'0')).arg(preco);
    }
    for (int i = 0; i < kDesconhecidos; ++i)
        s += u"X%1;Novo;5,00\r\n"_s.arg(i);
    return QByteArrayLiteral("\xEF\xBB\xBF") + s.toUtf8();
}

// Maps each alcan code to its precocusto; the map is empty if the query fails.
QMap<QString, double> precos(const QSqlDatabase& banco)
{
    QMap<QString, double> r;
    auto q = db::consultar(banco, u"SELECT alcan, precocusto FROM acessorios"_s);
    if (!q)
        return r;
    while (q->next())
        r.insert(q->value(0).toString(), q->value(1).toDouble());
    return r;
}

// Gives -1 when the count query fails, so the check against 0 cannot pass by accident.
qint64 registros(const QSqlDatabase& banco)
{
    const auto n = db::escalar(banco, u"SELECT COUNT(*) FROM \"importacoes precos\""_s);
    return n ? n->toLongLong() : -1;
}

// The CSV rewritten as .xlsx by openpyxl: numbers as number cells, the rest
// as (shared) strings.
bool paraXlsx(const QString& csv, const QString& xlsx)
{
    // A cell with a comma loses its dots and turns its comma into a point: "1.234,50" becomes
    // 1234.5. A cell starting with a digit is read as is, and anything else stays text. "12,3,4"
    // becomes "12.3.4", which fails float(), so it stays text; "consultar" stays text.
    QProcess p;
    p.start(u"/usr/bin/python3"_s,
            {u"-c"_s,
             u"import csv, sys, openpyxl\n"
             u"wb = openpyxl.Workbook(); ws = wb.active\n"
             u"for linha in csv.reader(open(sys.argv[1], encoding='utf-8-sig'), "
             u"delimiter=';'):\n"
             u"    cels = []\n"
             u"    for c in linha:\n"
             u"        try: cels.append(float(c.replace('.', '').replace(',', '.')) "
             u"if ',' in c else float(c) if c[:1].isdigit() else c)\n"
             u"        except ValueError: cels.append(c)\n"
             u"    ws.append(cels)\n"
             u"wb.save(sys.argv[2])\n"_s,
             csv, xlsx});
    // Waits up to 60 s, logs stderr on a non-zero exit, and counts only a normal exit with code 0
    // as success.
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestImportacaoPrecos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numeros_data()
    {
        QTest::addColumn<QVariant>("celula");
        // -1 means lerNumeroBr must return no value. The rows show a dot read as a thousands mark
        // before three digits ("1.234" gives 1234) but as a decimal point otherwise ("12.50" gives
        // 12.5).
        QTest::addColumn<double>("esperado"); // -1: unreadable
        QTest::newRow("milhar e vírgula") << QVariant(u"1.234,56"_s) << 1234.56;
        QTest::newRow("com R$") << QVariant(u"R$ 12,50"_s) << 12.5;
        QTest::newRow("vírgula") << QVariant(u"0,125"_s) << 0.125;
        QTest::newRow("milhões") << QVariant(u"1.234.567"_s) << 1234567.0;
        QTest::newRow("milhar sem decimais") << QVariant(u"1.234"_s) << 1234.0;
        QTest::newRow("ponto decimal") << QVariant(u"12.50"_s) << 12.5;
        QTest::newRow("ponto com zero") << QVariant(u"0.125"_s) << 0.125;
        QTest::newRow("milhar inglês") << QVariant(u"1,234.56"_s) << -1.0;
        QTest::newRow("inteiro") << QVariant(u"42"_s) << 42.0;
        QTest::newRow("célula numérica") << QVariant(3.75) << 3.75;
        QTest::newRow("vazio") << QVariant(u""_s) << -1.0;
        QTest::newRow("texto") << QVariant(u"consultar"_s) << -1.0;
        QTest::newRow("duas vírgulas") << QVariant(u"12,3,4"_s) << -1.0;
        QTest::newRow("negativo") << QVariant(u"-5,00"_s) << -1.0;
        QTest::newRow("lixo no fim") << QVariant(u"12,5x"_s) << -1.0;
        QTest::newRow("grupo errado") << QVariant(u"1.23,45"_s) << -1.0;
    }
    void numeros()
    {
        QFETCH(QVariant, celula);
        QFETCH(double, esperado);
        // value_or(0) only feeds the failure message with whatever was wrongly read.
        const std::optional<double> lido = db::lerNumeroBr(celula);
        if (esperado < 0) {
            QVERIFY2(!lido, qPrintable(QString::number(lido.value_or(0))));
        } else {
            QVERIFY(lido);
            QCOMPARE(*lido, esperado);
        }
    }

    // The same list and the same checks run once as CSV and once converted to XLSX.
    void listaDeDoisMilLinhas_data()
    {
        QTest::addColumn<bool>("xlsx");
        QTest::newRow("csv") << false;
        QTest::newRow("xlsx") << true;
    }
    void listaDeDoisMilLinhas()
    {
        QFETCH(bool, xlsx);
        db::BancoTemporario t;
        QVERIFY2(t.ok(), qPrintable(t.erro()));
        criarAcessorios(t.banco());
        const QString csv = t.pasta() + u"/lista.csv"_s;
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(listaCsv());
        }
        QString arquivo = csv;
        if (xlsx) {
            arquivo = t.pasta() + u"/lista.xlsx"_s;
            QVERIFY(paraXlsx(csv, arquivo));
        }
        const auto linhas = db::lerListaPrecos(arquivo);
        VERIFICAR_OK(linhas);
        db::OpcoesImportacao o;
        o.tabela = db::TabelaPrecos::Acessorios;
        o.colunas = db::adivinharColunas(*linhas, o.tabela);
        QCOMPARE(o.colunas.codigo, 0);
        QCOMPARE(o.colunas.preco, 2);
        const auto previa = db::preverImportacao(t.banco(), *linhas, o);
        VERIFICAR_OK(previa);
        // The readable lines are i from 0 to 1299. Multiples of 10 keep their price: (1300 + 9) /
        // 10 = 130 lines, which leaves 1170 changes.
        const int iguais = (kConhecidos - kIlegiveis + 9) / 10;
        QCOMPARE(previa->mudancas.size(), kConhecidos - kIlegiveis - iguais);
        QCOMPARE(previa->iguais, iguais);
        QCOMPARE(previa->desconhecidas.size(), kDesconhecidos);
        QCOMPARE(previa->ilegiveis.size(), kIlegiveis);
        QCOMPARE(previa->ilegiveis.first().valor, u"12,3,4"_s);
        QCOMPARE(previa->desconhecidas.first().linhaArquivo, kConhecidos + 2);

        const QMap<QString, double> antes = precos(t.banco());
        const auto numero = db::aplicarImportacao(t.banco(), *previa, arquivo);
        VERIFICAR_OK(numero);
        // The first import applied to a fresh database gets number 1.
        QCOMPARE(*numero, 1);
        const QMap<QString, double> depois = precos(t.banco());
        QCOMPARE(depois.size(), kConhecidos);
        for (int i = 0; i < kConhecidos; ++i) {
            const QString codigo = u"A%1"_s.arg(i, 4, 10, QChar(u'0'));
            // Lines with unreadable prices must keep their old price; the snapshot taken before
            // shows that every row started at 10 + i.
            const double esperado = i >= kConhecidos - kIlegiveis ? precoAntigo(i) : precoNovo(i);
            QVERIFY2(
                std::fabs(depois.value(codigo) - esperado) < 1e-6,
                qPrintable(
                    u"%1: %2, esperado %3"_s.arg(codigo).arg(depois.value(codigo)).arg(esperado)));
            QCOMPARE(antes.value(codigo), precoAntigo(i));
        }
        // One log row per changed price, 1170 here.
        QCOMPARE(registros(t.banco()), qint64(previa->mudancas.size()));
    }

    // A row refused half-way through: the transaction leaves every price
    // and the record as they were.
    void falhaNoMeioNaoMudaNada()
    {
        db::BancoTemporario t;
        QVERIFY2(t.ok(), qPrintable(t.erro()));
        criarAcessorios(t.banco());
        // By the maker's code this time.
        QList<QVariantList> linhas;
        for (int i = 0; i < kConhecidos; ++i)
            linhas << QVariantList{u"F%1"_s.arg(i), brasileiro(precoAntigo(i) + 1)};
        db::OpcoesImportacao o;
        o.tabela = db::TabelaPrecos::Acessorios;
        o.codigoAcessorio = db::CodigoAcessorio::Alcoa;
        o.colunas.codigo = 0;
        o.colunas.preco = 1;
        const auto previa = db::preverImportacao(t.banco(), linhas, o);
        VERIFICAR_OK(previa);
        QCOMPARE(previa->mudancas.size(), kConhecidos);
        // The refusal is set for the row whose code is A0700, in the middle of the list; its
        // message must reach the caller.
        QVERIFY(db::criarFalha(t.banco(), u"acessorios"_s, u"UPDATE"_s, u"falha de teste"_s,
                               u"NEW.\"alcan\" = 'A0700'"_s));
        const QMap<QString, double> antes = precos(t.banco());
        const auto numero = db::aplicarImportacao(t.banco(), *previa, u"lista.csv"_s);
        QVERIFY(!numero);
        QVERIFY2(numero.mensagem().contains(u"falha de teste"_s), qPrintable(numero.mensagem()));
        // The whole price map must be unchanged and the import log empty.
        QCOMPARE(precos(t.banco()), antes);
        QCOMPARE(registros(t.banco()), 0);
    }

    // Profiles: the price per metre of every bar length of the code; glass:
    // price and cost price; codes match without regard to case.
    void perfisEVidros()
    {
        db::BancoTemporario t;
        QVERIFY2(t.ok(), qPrintable(t.erro()));
        // KP-1 has two bars, 6.0 m and 3.0 m, and KP-2 has one; peso starts at 10 for all three
        // and holds the price per metre.
        const QSqlDatabase b = t.banco();
        for (const auto& [chave, perfil, medida] :
             {std::tuple{1, u"KP-1"_s, 6.0}, std::tuple{2, u"KP-1"_s, 3.0},
              std::tuple{3, u"KP-2"_s, 6.0}})
            VERIFICAR_OK(db::executar(
                b,
                u"INSERT INTO perfil (\"codigo perfil\", perfil, medida, peso) VALUES (?, ?, ?, 10)"_s,
                {chave, perfil, medida}));
        VERIFICAR_OK(db::executar(
            b,
            u"INSERT INTO \"precos vidros\" (vidro, \"Preco\", \"Preco de custo\") VALUES (?, 100, 60)"_s,
            {u"INCOLOR 8MM"_s}));

        // o keeps the table it has by default for this first import.
        db::OpcoesImportacao o;
        // "kp-1" at 12,50 matches KP-1 and counts as one change although two bars are updated, a
        // rise from 10 to 12.5, which is 25%. KP-2 at 10 equals the stored value, so it counts as
        // unchanged.
        const QList<QVariantList> perfis{
            {u"Referência"_s, u"Preço/m"_s}, {u"kp-1"_s, u"12,50"_s}, {u"KP-2"_s, u"10"_s}};
        o.colunas = db::adivinharColunas(perfis, o.tabela);
        auto previa = db::preverImportacao(b, perfis, o);
        VERIFICAR_OK(previa);
        QCOMPARE(previa->mudancas.size(), 1);
        QCOMPARE(previa->iguais, 1);
        QCOMPARE(previa->mudancas.first().codigo, u"KP-1"_s);
        QCOMPARE(previa->mudancas.first().variacao().value_or(0), 25.0);
        VERIFICAR_OK(db::aplicarImportacao(b, *previa, u"perfis.csv"_s));
        // Both KP-1 bars read "12.5" after the import, and KP-2 stays "10".
        auto pesos = db::textos(b, u"SELECT peso FROM perfil ORDER BY \"codigo perfil\""_s);
        VERIFICAR_OK(pesos);
        QCOMPARE(*pesos, (QStringList{u"12.5"_s, u"12.5"_s, u"10"_s}));

        o.tabela = db::TabelaPrecos::Vidros;
        const QList<QVariantList> vidros{{u"Vidro"_s, u"Preço de venda"_s, u"Custo"_s},
                                         {u"incolor 8mm"_s, u"110,00"_s, u"66"_s}};
        // The third header, "Custo", is guessed as the cost column. The sale price (100 to 110)
        // and the cost price (60 to 66) count as two separate changes.
        o.colunas = db::adivinharColunas(vidros, o.tabela);
        QCOMPARE(o.colunas.custo, 2);
        previa = db::preverImportacao(b, vidros, o);
        VERIFICAR_OK(previa);
        QCOMPARE(previa->mudancas.size(), 2);
        VERIFICAR_OK(db::aplicarImportacao(b, *previa, u"vidros.xlsx"_s));
        auto q = db::consultar(b, u"SELECT \"Preco\", \"Preco de custo\" FROM \"precos vidros\""_s);
        VERIFICAR_OK(q);
        QVERIFY(q->next());
        QCOMPARE(q->value(0).toDouble(), 110.0);
        QCOMPARE(q->value(1).toDouble(), 66.0);
        // Two imports, numbered in order.
        const auto maior = db::escalar(b, u"SELECT MAX(numero) FROM \"importacoes precos\""_s);
        VERIFICAR_OK(maior);
        QCOMPARE(maior->toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestImportacaoPrecos)
#include "tst_importacaoprecos.moc"
