// The whole road of a job through the windows, offscreen, by objectName: a
// quote is written for a customer, three items of three kinds of product are
// added with their variables, the quote is calculated from its button, the
// working tables and two reports are checked, and the figures equal those of
// korvald-cli on a copy of the same database.

#include "app/janelas.h"
#include "app/mdiprincipal.h"
#include "app/relatorios.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/copia.h"
#include "db/pastateste.h"
#include "db/verificar.h"
#include "platform/ui/dialogos.h"
#include "quotes/frmdesvidro.h"
#include "quotes/modeloitens.h"
#include "quotes/oficina.h"
#include "quotes/orcamentos.h"
#include "report/relatorio.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

template <typename T> T* achar(QObject* raiz, const QString& nome)
{
    auto* w = raiz->findChild<T*>(nome);
    if (!w)
        qFatal("control %s missing", qPrintable(nome));
    return w;
}

// Every table a calculation writes, one text line per row, to compare jobs.
QStringList instantaneo(const QSqlDatabase& banco)
{
    static const char16_t* const tabelas[] = {u"variavel venda",
                                              u"figura",
                                              u"produtos/vendas",
                                              u"vidros/vendas",
                                              u"acessorio/vendas",
                                              u"etiqueta",
                                              u"itens vendas",
                                              u"relsobras",
                                              u"pedidoacessoriosvendas",
                                              u"pedidoprodutosvendas",
                                              u"reltotal",
                                              u"sobras",
                                              u"venda",
                                              u"gastos",
                                              u"configurações",
                                              u"produtos",
                                              u"impressao"};
    QStringList linhas;
    for (const char16_t* t : tabelas) {
        const QString nome = QString::fromUtf16(t);
        QSqlQuery q = db::consultar(banco, u"SELECT * FROM "_s + db::id(nome)).valor();
        QStringList daTabela;
        while (q.next()) {
            QStringList valores;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                if (nome == u"sobras"_s &&
                    r.fieldName(i).compare(u"sequencia sobras", Qt::CaseInsensitive) == 0)
                    continue;
                valores << (q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
            }
            daTabela << nome + u": "_s + valores.join(u" | "_s);
        }
        // A server keeps no order of insertion (a changed row moves), nor
        // does its copy: there the rows of a table are compared as a set.
        if (db::testeEmPostgres())
            daTabela.sort();
        linhas << daTabela;
    }
    return linhas;
}

QString textoPdf(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstOrcamentoCompleto : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void obraDoInicioAoFim();
};

void TstOrcamentoCompleto::obraDoInicioAoFim()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    QSqlDatabase b = db::ConexaoBanco::banco();
    QVERIFY(oficina::preencher(b));
    // The report files stand next to the database (in the report folder of
    // a server).
    QVERIFY(db::relatoriosNaPastaDoTeste(banco));
    for (const QString& rel : {u"REL60.rpt"_s, u"REL22.rpt"_s})
        QVERIFY(QFile::exists(banco.pasta() + u'/' + rel) ||
                QFile::copy(QStringLiteral(KORVALD_SOURCE_DIR "/reports/") + rel,
                            banco.pasta() + u'/' + rel));
    ui::DialogosRoteiro dialogos;
    ui::DialogosNoEscopo escopo(&dialogos);

    // The windows that follow a calculation, when their own code is not here.
    app::registrarJanelasDoPrograma();
    for (const QString& nome : {u"frmOrcaProp"_s, u"frmcustodetalhe"_s}) {
        if (!app::janelaDisponivel(nome))
            app::registrarJanela(nome, [nome](QWidget* pai) -> QWidget* {
                auto* w = new QWidget(pai);
                w->setObjectName(nome);
                return w;
            });
    }
    app::mdiPrincipal principal;
    principal.atualizarDisponiveis();
    principal.resize(1200, 800);
    principal.show();
    QVERIFY(QTest::qWaitForWindowActive(&principal));

    // F5 and "Fazer Orçamento" are available and open the quote window.
    auto* f5 = achar<QAction>(&principal, u"mnuCadOrcamentos"_s);
    QVERIFY(f5->isEnabled());
    QCOMPARE(f5->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(achar<QAction>(&principal, u"btnOrcamentoAcao"_s)->isEnabled());
    f5->trigger();
    auto* orc = qobject_cast<quotes::Orcamentos*>(principal.janelaAberta(u"Orcamentos"_s));
    QVERIFY(orc);
    QCOMPARE(orc->windowTitle(), u"Orçamentos"_s);

    // 1. A new quote: proposed number, today's date.
    principal.Despachar(u"incluir"_s);
    QVERIFY(orc->inclusaoPendente());
    QCOMPARE(achar<QLineEdit>(orc, u"txtNumVenda"_s)->text(), u"1"_s);
    QCOMPARE(achar<QLineEdit>(orc, u"txtData"_s)->text(),
             QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    auto* cliente = achar<QComboBox>(orc, u"cboCliente"_s);
    const int iCliente = cliente->findText(u"00012 - Maria"_s, Qt::MatchStartsWith);
    QVERIFY(iCliente >= 0);
    cliente->setCurrentIndex(iCliente);
    QTest::keyClicks(achar<QLineEdit>(orc, u"txtObra"_s), u"Casa d'Teste"_s);
    auto* cor = achar<QComboBox>(orc, u"CBOCor"_s);
    cor->setCurrentIndex(cor->findText(u"1 - Natural - - - Anodizado"_s));
    QCOMPARE(cor->currentIndex(), 1);
    achar<QRadioButton>(orc, u"OptPorcent"_s)->click();
    auto* porcent = achar<QLineEdit>(orc, u"txtPorcent"_s);
    porcent->selectAll();
    QTest::keyClicks(porcent, u"10.5"_s);
    QCOMPARE(porcent->text(), u"10,5"_s);

    // 2. Items.
    achar<QTabWidget>(orc, u"fraCampos"_s)->setCurrentIndex(1);
    auto* produto = achar<QComboBox>(orc, u"cboProduto"_s);
    auto* descricao = achar<QComboBox>(orc, u"cboDescricao"_s);
    auto* largura = achar<QLineEdit>(orc, u"txtLargura"_s);
    auto* altura = achar<QLineEdit>(orc, u"txtAltura"_s);
    auto* qtde = achar<QLineEdit>(orc, u"txtQtde"_s);
    auto* local = achar<QLineEdit>(orc, u"txtLocalizacao"_s);
    auto* vidro = achar<QComboBox>(orc, u"cboVidro"_s);
    auto* incluir = achar<QPushButton>(orc, u"cmdIncluir"_s);
    auto item = [&](const QString& codigo, const QString& l, const QString& h, const QString& q,
                    const QString& onde) {
        produto->setFocus();
        produto->lineEdit()->clear();
        QTest::keyClicks(produto->lineEdit(), codigo);
        for (QLineEdit* e : {largura, altura, qtde, local})
            e->clear();
        largura->setFocus();
        QTest::keyClicks(largura, l);
        QTest::keyClick(largura, Qt::Key_Return); // Enter walks on; leaving formats
        QTest::keyClicks(altura, h);
        QTest::keyClick(altura, Qt::Key_Return);
        QTest::keyClicks(qtde, q);
        local->setFocus();
        QTest::keyClicks(local, onde);
        vidro->setCurrentIndex(vidro->findText(u"INCOLOR 8"_s));
        incluir->click();
    };

    // JAN has no variables: adding it saves the new quote at once.
    produto->setFocus();
    QTest::keyClicks(produto->lineEdit(), u"jan"_s);
    QCOMPARE(produto->currentText(), u"JAN"_s);
    QCOMPARE(descricao->currentText(), u"JANELA DE CORRER"_s);
    QCOMPARE(achar<QLineEdit>(orc, u"txtAjuda"_s)->text(), u"Sem medidas auxiliares"_s);
    largura->setFocus();
    QTest::keyClicks(largura, u"1.2"_s);
    QCOMPARE(largura->text(), u"1,2"_s);
    QTest::keyClick(largura, Qt::Key_Return);
    QCOMPARE(largura->text(), u"1,200"_s);
    produto->lineEdit()->clear();
    item(u"jan"_s, u"1,2"_s, u"2,1"_s, u"2"_s, u"Sala d'estar"_s);
    QVERIFY(!orc->dialogoVariaveis());
    QVERIFY2(!orc->inclusaoPendente(), qPrintable(dialogos.textos().join(u" / "_s)));
    QCOMPARE(orc->vendaAtual(), 1);
    QCOMPARE(orc->modeloItens()->quantidadeItens(), 1);

    // POR asks E only; F is a formula of E.
    item(u"POR"_s, u"0,9"_s, u"2,1"_s, u"1"_s, u"Entrada"_s);
    quotes::FrmDesVidro* dlg = orc->dialogoVariaveis();
    QVERIFY(dlg);
    auto* grade = achar<QTableWidget>(dlg, u"DBGrid1"_s);
    QCOMPARE(grade->rowCount(), 2); // E and the empty last row
    QCOMPARE(grade->item(0, 1)->text(), u"E"_s);
    QCOMPARE(grade->item(0, 6)->text(), u"0"_s);
    achar<QPushButton>(dlg, u"Command2"_s)->click();
    QCOMPARE(dialogos.mensagens.size(), 1);
    QVERIFY(dialogos.mensagens.first().texto.startsWith(
        u"Existem valores 0 na MEDIDA da VARIÁVEL ( E )"_s));
    QVERIFY(orc->dialogoVariaveis());
    grade->setCurrentCell(0, 1);
    auto* medVar = achar<QLineEdit>(dlg, u"medVar"_s);
    QCOMPARE(medVar->text(), u"0"_s);
    medVar->setText(u"0,8"_s);
    achar<QPushButton>(dlg, u"cmdAltAce"_s)->click();
    QCOMPARE(grade->item(0, 6)->text(), u"0.8"_s);
    achar<QPushButton>(dlg, u"Command2"_s)->click();
    QTRY_VERIFY(!orc->dialogoVariaveis());
    QCOMPARE(orc->modeloItens()->quantidadeItens(), 2);

    // BOX: the group members stay 0 and take their share; Z is typed.
    item(u"BOX"_s, u"1,6"_s, u"1,9"_s, u"1"_s, u"Banheiro"_s);
    dlg = orc->dialogoVariaveis();
    QVERIFY(dlg);
    grade = achar<QTableWidget>(dlg, u"DBGrid1"_s);
    QCOMPARE(grade->rowCount(), 4);
    grade->setCurrentCell(2, 1);
    QCOMPARE(grade->item(2, 1)->text(), u"Z"_s);
    achar<QLineEdit>(dlg, u"medVar"_s)->setText(u"0,1"_s);
    achar<QPushButton>(dlg, u"cmdAltAce"_s)->click();
    achar<QPushButton>(dlg, u"Command2"_s)->click();
    QTRY_VERIFY(!orc->dialogoVariaveis());

    // What the save stored.
    QCOMPARE(db::escalar(b, u"SELECT COUNT(*) FROM vendas"_s).valor().toInt(), 1);
    QSqlQuery v =
        db::consultar(b,
                      u"SELECT \"cliente vendas\", \"nome cliente\", obra, \"mao obra porcent\", "
                      u"\"ajuda produto\", \"tipo pintura\" FROM vendas"_s)
            .valor();
    QVERIFY(v.next());
    QCOMPARE(v.value(0).toInt(), 12);
    QCOMPARE(v.value(1).toString(), u"Maria"_s);
    QCOMPARE(v.value(2).toString(), u"Casa d'Teste"_s);
    QCOMPARE(v.value(3).toDouble(), 10.5);
    QCOMPARE(v.value(4).toString(), u"0"_s);
    QCOMPARE(v.value(5).toInt(), 1);
    QSqlQuery it =
        db::consultar(
            b, u"SELECT produto, \"largura produto\", localizacao, vidro, \"codigo venda\" FROM "
               u"\"itens vendas calculo\" ORDER BY \"sequencia item venda\""_s)
            .valor();
    QStringList itens;
    while (it.next())
        itens << it.value(0).toString() + u'|' + it.value(1).toString() + u'|' +
                     it.value(2).toString() + u'|' + it.value(3).toString() + u'|' +
                     it.value(4).toString();
    QCOMPARE(itens,
             (QStringList{u"JAN|1.2|Sala d'estar|INCOLOR 8|1"_s, u"POR|0.9|Entrada|INCOLOR 8|1"_s,
                          u"BOX|1.6|Banheiro|INCOLOR 8|1"_s}));
    QCOMPARE(db::escalar(b, u"SELECT formula FROM \"itens variavel\" WHERE variavel = 'E'"_s)
                 .valor()
                 .toString(),
             u"0.8"_s);
    QCOMPARE(db::escalar(b, u"SELECT formula FROM \"itens variavel\" WHERE variavel = 'F'"_s)
                 .valor()
                 .toString(),
             u"E*2"_s);
    QCOMPARE(orc->modeloItens()->texto(0, quotes::ModeloItens::Produto), u"JAN"_s);
    QCOMPARE(orc->modeloItens()->texto(2, quotes::ModeloItens::Produto), u"BOX"_s);

    // The same database, before the calculation, for korvald-cli.
    // A server database is copied into a file: the command line then
    // calculates on the other engine, which must give the same job.
    const QString copia = banco.pasta() + u"/copia.kvd"_s;
    if (db::testeEmPostgres()) {
        QString erro;
        {
            const db::ResultadoDe<qint64> copiadas = db::copiarBanco(banco.arquivo(), copia);
            VERIFICAR_OK(copiadas);
            QVERIFY(*copiadas > 0);
        }
    } else {
        QVERIFY(QFile::copy(banco.arquivo(), copia));
    }

    // 3. Calculate from the button: the bar moves, the window is disabled,
    // a second start and a close are refused meanwhile.
    auto* bar = achar<QProgressBar>(orc, u"bar"_s);
    auto* barL = achar<QLabel>(orc, u"BarL"_s);
    QList<int> valores;
    QStringList legendas;
    bool sempreDesabilitada = true;
    bool recusouFechar = false;
    connect(bar, &QProgressBar::valueChanged, orc, [&](int valor) {
        valores << valor;
        sempreDesabilitada = sempreDesabilitada && !orc->isEnabled() && orc->calculando();
        if (valores.size() == 3) {
            orc->Calcular(); // ignored while running
            recusouFechar = !orc->close();
        }
    });
    // The window is painted while it runs: the event loop turns (timers fire).
    QTimer amostra;
    connect(&amostra, &QTimer::timeout, orc, [&] {
        if (legendas.isEmpty() || legendas.last() != barL->text())
            legendas << barL->text();
    });
    amostra.start(0);
    QPointer<QWidget> janelaOrc = orc;
    achar<QPushButton>(orc, u"cmdCalcular"_s)->click();
    amostra.stop();
    QCOMPARE(dialogos.mensagens.size(), 1); // only the zero-measure warning of before
    QVERIFY(valores.size() > 3);
    QVERIFY(sempreDesabilitada);
    QVERIFY(recusouFechar);
    QCOMPARE(valores.last(), 100);
    for (int x : std::as_const(valores))
        QVERIFY(x >= 0 && x <= 100);
    QVERIFY2(legendas.contains(u"(Finalizando...)"_s), qPrintable(legendas.join(u", "_s)));

    // The quote window closes; the proposal and the cost detail open, the
    // cost detail last.
    QTRY_VERIFY(!janelaOrc);
    QVERIFY(principal.janelaAberta(u"frmOrcaProp"_s));
    QVERIFY(principal.janelaAberta(u"frmcustodetalhe"_s));
    QCOMPARE(principal.janelaAtiva()->objectName(), u"frmcustodetalhe"_s);

    // 4. The job.
    QSqlQuery rt = db::consultar(b, u"SELECT numvenda, produto FROM reltotal"_s).valor();
    QStringList produtos;
    while (rt.next()) {
        QCOMPARE(rt.value(0).toInt(), 1);
        produtos << rt.value(1).toString();
    }
    produtos.sort();
    QCOMPARE(produtos, (QStringList{u"BOX"_s, u"JAN"_s, u"POR"_s}));
    QCOMPARE(
        db::escalar(b, u"SELECT \"valorFormula\" FROM \"variavel venda\" WHERE variavel = 'F'"_s)
            .valor()
            .toDouble(),
        1.6);
    QCOMPARE(
        db::escalar(b, u"SELECT \"valorFormula\" FROM \"variavel venda\" WHERE variavel = 'M'"_s)
            .valor()
            .toDouble(),
        0.75);
    QVERIFY(db::escalar(b, u"SELECT COUNT(*) FROM \"vidros/vendas\""_s).valor().toInt() >= 4);
    {
        QStringList semPreco;
        QSqlQuery vv =
            db::consultar(
                b, u"SELECT \"Produto vidro vendas\", \"Vidro\", \"Largura vidro vendas\", "
                   u"\"altura vidro vendas\", \"Total vidro vendas\" FROM \"vidros/vendas\""_s)
                .valor();
        while (vv.next())
            if (!(vv.value(4).toDouble() > 0))
                semPreco << vv.value(0).toString() + u' ' + vv.value(1).toString() + u' ' +
                                vv.value(2).toString() + u'x' + vv.value(3).toString();
        QVERIFY2(semPreco.isEmpty(), qPrintable(semPreco.join(u", "_s)));
    }
    QCOMPARE(
        db::escalar(b, u"SELECT COUNT(*) FROM gastos WHERE numerovenda = '1'"_s).valor().toInt(),
        1);
    QCOMPARE(db::escalar(b, u"SELECT numerovenda FROM venda"_s).valor().toString(), u"1"_s);

    // 5. Two reports render a page holding the job's name.
    for (const QString& rel : {u"REL60.rpt"_s, u"REL22.rpt"_s}) {
        app::AbrirRelatorio(rel);
        QVERIFY(app::janelaRelatorios());
        QCOMPARE(app::janelaRelatorios()->arquivoAtual(), rel);
        QVERIFY(app::janelaRelatorios()->paginas() >= 1);
        report::Relatorio r;
        QString erro;
        VERIFICAR_OK(r.carregar(banco.pasta() + u'/' + rel));
        VERIFICAR_OK(r.executar(b, {}));
        const QString pdf = banco.pasta() + u"/saida.pdf"_s;
        VERIFICAR_OK(r.exportarPdf(pdf));
        QVERIFY(r.paginas() >= 1);
        QVERIFY2(textoPdf(pdf).contains(u"Casa d'Teste"_s), qPrintable(rel));
    }
    QCOMPARE(dialogos.mensagens.size(), 1);

    // 6. korvald-cli on the copy gives the same job.
    const QStringList doGui = instantaneo(b);
    QProcess cli;
    cli.start(QStringLiteral(KORVALD_CLI), {u"calc"_s, u"--db"_s, copia, u"--venda"_s, u"1"_s});
    QVERIFY(cli.waitForFinished(120000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    {
        QString erro;
        QSqlDatabase outra = db::abrirParaTeste(copia, u"copia"_s);
        QVERIFY2(outra.isValid(), qPrintable(erro));
        const QStringList doCli = instantaneo(outra);
        outra = QSqlDatabase();
        db::fecharArquivo(u"copia"_s);
        // The gastos row is the engine's until the cost-detail window, which
        // the window calculation opens, stores its own figures in it; the
        // engine's part of it is checked above.
        const auto semGastos = [](QStringList linhas) {
            linhas.removeIf([](const QString& l) { return l.startsWith(u"gastos:"_s); });
            return linhas;
        };
        const QStringList gui = semGastos(doGui);
        const QStringList cli = semGastos(doCli);
        QCOMPARE(gui.size(), cli.size());
        QVERIFY(gui.size() < doGui.size());
        for (int i = 0; i < gui.size(); ++i)
            QCOMPARE(gui.at(i), cli.at(i));
    }
    principal.close();
}

QTEST_MAIN(TstOrcamentoCompleto)
#include "tst_orcamento_completo.moc"
