// A generated job of a few hundred items, calculated and compared, table by
// table and value by value, with the tables the calculation gave when the
// fixture was recorded: any change in a figure, a stored type, a NULL or a
// row of any table the calculation writes changes the checksum.
//
// The checksum is over every row of every table below, rows in a canonical
// order (sorted by their printed values), each value printed with its
// storage class: integers as written, reals with 17 significant digits,
// text as stored, blobs in hex, NULL as NULL.
//
// Left out: the figures of the other cutting plan in resumocorte. That plan
// is only computed for the comparison, under a time cap, and a slow build
// (sanitizers, a busy machine) may stop its search at a different point.
#include "calc/calculo.h"
#include "calc/obragerada.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "platform/ui/dialogos.h"

#include <QCryptographicHash>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Every table the calculation empties, fills or updates.
const char16_t* const kTabelas[] = {u"variavel venda",
                                    u"etiquetacorte",
                                    u"etiquetaacess",
                                    u"figura",
                                    u"produtos/vendas",
                                    u"vidros/vendas",
                                    u"acessorio/vendas",
                                    u"etiqueta",
                                    u"itens vendas",
                                    u"itens vendas calculo",
                                    u"relsobras",
                                    u"pedidoacessoriosvendas",
                                    u"pedidoprodutosvendas",
                                    u"reltotal",
                                    u"sobras",
                                    u"venda",
                                    u"relcorte",
                                    u"resumocorte",
                                    u"configurações",
                                    u"produtos",
                                    u"impressao",
                                    u"gastos"};

bool comparacaoComTempo(const QString& tabela, const QString& coluna)
{
    static const QStringList outro = {u"barras outro"_s, u"quilos outro"_s, u"desperdicio outro"_s,
                                      u"sobras usadas outro"_s};
    return tabela == u"resumocorte" && outro.contains(coluna, Qt::CaseInsensitive);
}

// The rows of one table as text lines, sorted: "table: type value | ...".
QStringList linhasCanonicas(const QSqlDatabase& banco, const QString& tabela)
{
    QSqlRecord rec = banco.record(tabela);
    for (int i = rec.count() - 1; i >= 0; --i)
        if (comparacaoComTempo(tabela, rec.fieldName(i)))
            rec.remove(i);
    QStringList cs;
    for (int i = 0; i < rec.count(); ++i) {
        const QString c = db::id(rec.fieldName(i));
        cs << u"typeof("_s + c + u')' << c;
    }
    db::ResultadoDe<QSqlQuery> lida =
        db::consultar(banco, u"SELECT "_s + cs.join(u", "_s) + u" FROM "_s + db::id(tabela));
    if (!lida)
        return {tabela + u": "_s + lida.mensagem()};
    QSqlQuery& q = *lida;
    QStringList linhas;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < rec.count(); ++i) {
            const QString tipo = q.value(2 * i).toString();
            const QVariant v = q.value(2 * i + 1);
            QString texto;
            if (tipo == u"integer")
                texto = QString::number(v.toLongLong());
            else if (tipo == u"real")
                texto = QString::asprintf("%.17g", v.toDouble());
            else if (tipo == u"text")
                texto = v.toString();
            else if (tipo == u"blob")
                texto = QString::fromLatin1(v.toByteArray().toHex());
            valores << tipo + u' ' + texto;
        }
        linhas << tabela + u": "_s + valores.join(u" | "_s);
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

QStringList tabelasCanonicas(const QSqlDatabase& banco)
{
    QStringList r;
    for (const char16_t* t : kTabelas)
        r << linhasCanonicas(banco, QString::fromUtf16(t));
    return r;
}

} // namespace

class TestCalculoGerado : public QObject {
    Q_OBJECT

private slots:
    void tabelasDoTrabalhoGerado();
};

void TestCalculoGerado::tabelasDoTrabalhoGerado()
{
    if (db::testeEmPostgres())
        QSKIP("the checksum is of the tables as SQLite stores them (storage classes)");
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    QString erro;
    QVERIFY2(obragerada::gerar(banco.banco(), 300, &erro), qPrintable(erro));
    const auto pedido = calc::pedidoDaVenda(banco.banco(), 1);
    QVERIFY2(pedido, qPrintable(pedido.mensagem()));

    ui::DialogosRoteiro d;
    ui::DialogosNoEscopo escopo(&d);
    const calc::ResultadoCalculo r = calc::calcularObra(*pedido, {}, banco.banco());
    QVERIFY(r.sucesso);
    QVERIFY(r.mensagens.isEmpty());
    QVERIFY2(d.mensagens.isEmpty(), qPrintable(d.textos().join(u'\n')));

    const QStringList linhas = tabelasCanonicas(banco.banco());
    // Every output table of the job holds rows (the fixture exercises them).
    for (const char16_t* t :
         {u"variavel venda", u"produtos/vendas", u"vidros/vendas", u"acessorio/vendas", u"etiqueta",
          u"relsobras", u"pedidoacessoriosvendas", u"pedidoprodutosvendas", u"reltotal", u"sobras",
          u"relcorte", u"resumocorte", u"gastos"}) {
        const QString prefixo = QString::fromUtf16(t) + u": "_s;
        QVERIFY2(std::any_of(linhas.cbegin(), linhas.cend(),
                             [&](const QString& l) { return l.startsWith(prefixo); }),
                 qPrintable(prefixo));
    }
    const QByteArray soma =
        QCryptographicHash::hash(linhas.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex();
    // KORVALD_DESPEJO=1 prints the canonical rows, to compare two builds.
    if (qEnvironmentVariableIsSet("KORVALD_DESPEJO")) {
        for (const QString& l : linhas)
            std::fprintf(stderr, "%s\n", qPrintable(l));
    }
    QCOMPARE(soma, QByteArray("47b8983ad518b54db268b5bb14c40a29882e6f9464a13eb8cd3ba6c23c24e8c8"));
}

QTEST_GUILESS_MAIN(TestCalculoGerado)
#include "tst_calculo_gerado.moc"
