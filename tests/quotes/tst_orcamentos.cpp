// The quote window offscreen, by objectName, with scripted dialogs and a
// fresh database per test: header lifecycle, lists, search, items, the
// item-variables dialog, and the refusals around saving and calculating.

#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/orcamentos.h"
#include "db/verificar.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/janelas.h"
#include "platform/ui/numeros.h"
#include "quotes/frmdesvidro.h"
#include "quotes/frmlocalizar.h"
#include "quotes/modeloitens.h"
#include "quotes/oficina.h"
#include "quotes/orcamentos.h"
#include "report/relatorio.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using quotes::ModeloItens;
using quotes::Orcamentos;

namespace {

// Looks a descendant up by type and objectName. A missing control aborts the whole run with qFatal
// instead of returning null, so every caller may dereference the result at once. A renamed widget
// therefore shows up as one named failure rather than as a crash somewhere later.
template <typename T> T* achar(QObject* raiz, const QString& nome)
{
    auto* w = raiz->findChild<T*>(nome);
    if (!w)
        qFatal("control %s missing", qPrintable(nome));
    return w;
}

// The single connection that every helper, fixture and check in this file goes through. It is the
// same database the quote window reads, so rows inserted here are what the window loads.
QSqlDatabase b()
{
    return db::ConexaoBanco::banco();
}

// Runs a one-value query with positional parameters and reads the first value as an integer.
// Nearly every check of stored rows goes through it, mostly as a COUNT(*).
qint64 contar(const QString& sql, const QVariantList& p = {})
{
    return db::escalar(b(), sql, p).valor().toLongLong();
}

// A stored quote with one item of JAN and its customer text.
void venda(qint64 numero, const QString& ajuda = u"0"_s, const QString& cliente = u"Maria"_s)
{
    // Header row: customer code 12 with a plain name, job "Obra N", labour 10 %, and "ajuda
    // produto" as given. "0" puts the quote in the active list and "1" in the stored one, as
    // carregaEMostra shows. The item's sequence is numero * 10, so quote 1 owns item 10 and quote
    // 2 owns item 20. Later tests rely on those numbers. The glass text keeps a trailing blank,
    // which calcular checks is still priced.
    const bool cab = oficina::inserir(b(), u"vendas"_s,
                                      {{u"sequencia vendas"_s, QVariant(numero)},
                                       {u"data venda"_s, QDate(2026, 12, 1)},
                                       {u"cliente vendas"_s, 12},
                                       {u"nome cliente"_s, cliente},
                                       {u"obra"_s, QString(u"Obra "_s + QString::number(numero))},
                                       {u"txtnvenda"_s, 0},
                                       {u"tipo pintura"_s, 1},
                                       {u"mao obra porcent"_s, 10},
                                       {u"mao obra reais"_s, 0},
                                       {u"ajuda produto"_s, ajuda}});
    // QVERIFY returns from the function it sits in, which is why this helper returns void. A
    // failed insert is recorded, but only this helper stops; the caller carries on.
    QVERIFY(cab);
    const bool it = oficina::inserir(b(), u"itens vendas calculo"_s,
                                     {{u"sequencia item venda"_s, QVariant(numero * 10)},
                                      {u"codigo venda"_s, QVariant(numero)},
                                      {u"produto"_s, u"JAN"_s},
                                      {u"largura produto"_s, 1.5},
                                      {u"altura produto"_s, 2.1},
                                      {u"qtde produto"_s, 1},
                                      {u"bandeira 1"_s, 0},
                                      {u"bandeira 2"_s, 0},
                                      {u"bandeira 3"_s, 0},
                                      {u"localizacao"_s, u"Sala"_s},
                                      {u"cm"_s, u" "_s},
                                      {u"arr"_s, u"JANELA DE CORRER"_s},
                                      {u"vidro"_s, u"INCOLOR 8 "_s},
                                      {u"produto2"_s, u" "_s}});
    QVERIFY(it);
}

// A line edit of that name wins. Otherwise the name must be a combo box, and its current text is
// returned; for an editable combo that is what the user typed. If neither exists, achar aborts the
// run.
QString texto(QWidget* w, const QString& nome)
{
    if (auto* e = w->findChild<QLineEdit*>(nome))
        return e->text();
    return achar<QComboBox>(w, nome)->currentText();
}

// The main window as the quote window sees it: records what it is asked to
// open and holds the cost detail given.
struct NavegadorFalso : ui::Navegador {
    // Each window the quote window asked to open, in the order asked.
    // aposCalcularAbreAPropostaEOsCustos compares the whole list, so both the order and any extra
    // request matter.
    QList<ui::Janela> abertas;
    // A QPointer, so it reads null once the widget is deleted. From then on janelaAberta reports
    // that no cost detail is open.
    QPointer<QWidget> custos;
    // Only records the request. It returns nullptr, so no window is ever created and the quote
    // window gets nothing to work on.
    QWidget* abrirJanela(ui::Janela janela) override
    {
        abertas << janela;
        return nullptr;
    }
    // Only the cost detail is reported as open, and only while custos still points at a live
    // widget. Every other window reads as closed.
    QWidget* janelaAberta(ui::Janela janela) const override
    {
        return janela == ui::Janela::CustoDetalhe ? custos.data() : nullptr;
    }
};

} // namespace

// The failure's text of a read of the quote store, "" when it worked.
using LeituraVenda = std::function<QString(QSqlDatabase)>;
// Lets QTest::addColumn and QFETCH carry the std::function in a data row, so one test body can run
// every read listed in leituraQueFalhaNaoEhVazia_data.
Q_DECLARE_METATYPE(LeituraVenda)

class TstOrcamentos : public QObject {
    Q_OBJECT

    std::unique_ptr<db::BancoTemporario> banco_;
    // Records each message shown (mensagens, textos()) and answers questions and prompts from the
    // queues filled by responder and responderEntrada. Tests assert on what it recorded and clear
    // it with limpar between steps.
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    // Holds a raw pointer to dialogos_, which is why cleanup resets it before dialogos_ is
    // destroyed.
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

    // Fills a new quote's header (customer, job) after Incluir.
    static void cabecalho(Orcamentos& o, const QString& cliente, const QString& obra)
    {
        // Sets the combo's edit text as typing would. A text matching a list entry such as "00012
        // - Maria" is saved as that customer, code 12. Any other text is saved as the name with
        // code 0, as gravarNovaVenda checks.
        achar<QComboBox>(&o, u"cboCliente"_s)->setEditText(cliente);
        achar<QLineEdit>(&o, u"txtObra"_s)->setText(obra);
    }
    // Types an item and presses add.
    static void item(Orcamentos& o, const QString& produto, const QString& l, const QString& h,
                     const QString& q, const QString& vidro = u"INCOLOR 8"_s)
    {
        // The product goes in as edit text, like a typed code. Width, height and quantity go in
        // exactly as a person would write them, comma decimals included.
        achar<QComboBox>(&o, u"cboProduto"_s)->setEditText(produto);
        achar<QLineEdit>(&o, u"txtLargura"_s)->setText(l);
        achar<QLineEdit>(&o, u"txtAltura"_s)->setText(h);
        achar<QLineEdit>(&o, u"txtQtde"_s)->setText(q);
        auto* v = achar<QComboBox>(&o, u"cboVidro"_s);
        // findText gives -1 for an absent glass. qMax turns that into the first entry instead of
        // an index of -1, which would clear the selection.
        v->setCurrentIndex(qMax(0, v->findText(vidro)));
        // Clicking add runs the window's item checks. When they pass, it may also save the quote,
        // or open the variables dialog for a product that has variables.
        achar<QPushButton>(&o, u"cmdIncluir"_s)->click();
    }

private Q_SLOTS:
    // Runs before every test function and before every data row, so each case starts from a new
    // temporary database and an empty message record.
    void init()
    {
        banco_ = std::make_unique<db::BancoTemporario>();
        // On failure the database's own error text is printed, and the test stops before any
        // window is built on a broken store.
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
        // Fills the reference data the assertions name, such as customer 12 shown as "Maria
        // (Casa)", products JAN and POR, profile P1 and accessory A1. The quote tables are left
        // empty.
        QVERIFY(oficina::preencher(b()));
        dialogos_ = std::make_unique<ui::DialogosRoteiro>();
        // Built after dialogos_ and handed its pointer, so from here on the quote window's dialogs
        // are recorded and answered by the script.
        escopo_ = std::make_unique<ui::DialogosNoEscopo>(dialogos_.get());
    }
    // Tears down in the reverse order of init: the scope that points at the script first, then the
    // script, then the database.
    void cleanup()
    {
        escopo_.reset();
        dialogos_.reset();
        banco_.reset();
    }

    // The item model always ends with one empty row for typing. A fresh model therefore has one
    // row, and two inserted items give three.
    void modeloDaGrade()
    {
        ModeloItens m;
        // Checks the model's signals and indexes against the Qt model rules on every change. Any
        // breach is reported as a QtTest failure.
        QAbstractItemModelTester t(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m.rowCount(), 1);
        // inserirNoTopo adds above the existing items. B, inserted last, ends up at row 0 and A
        // moves to row 1.
        m.definirLinha(m.inserirNoTopo(), {QString(), u"A"_s});
        m.definirLinha(m.inserirNoTopo(), {QString(), u"B"_s});
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.texto(0, ModeloItens::Produto), u"B"_s);
        QVERIFY(m.ehLinhaVazia(2));
        m.definirLinha(2, {QString(), u"X"_s}); // the empty last row stays empty
        QCOMPARE(m.texto(2, ModeloItens::Produto), QString());
        // Removing row 0 shifts A back up to row 0. The empty last row is not touched.
        m.removerLinha(0);
        QCOMPARE(m.texto(0, ModeloItens::Produto), u"A"_s);
        // Clearing leaves only the trailing empty row, so the count is 1, not 0.
        m.limpar();
        QCOMPARE(m.rowCount(), 1);
    }

    // Load shows the last active quote; the lists and the header read back.
    void carregaEMostra()
    {
        // Quotes 3 and 5 are active and 7 is stored. The window opens on 5, the highest active
        // one, and 7 is reachable only through the stored list.
        venda(3);
        venda(5);
        venda(7, u"1"_s);
        Orcamentos o;
        QCOMPARE(o.vendaAtual(), 5);
        QCOMPARE(texto(&o, u"txtNumVenda"_s), u"5"_s);
        // The date is stored as 2026-12-01 and shown day first with slashes.
        QCOMPARE(texto(&o, u"txtData"_s), u"01/12/2026"_s);
        QCOMPARE(texto(&o, u"cboCliente"_s), u"00012 - Maria (Casa)"_s);
        QCOMPARE(texto(&o, u"CBOCor"_s), u"1 - Natural - - - Anodizado"_s);
        // The stored 10 is shown with a comma and two decimals, and the percent option is the one
        // selected.
        QCOMPARE(texto(&o, u"txtPorcent"_s), u"10,00"_s);
        QVERIFY(achar<QRadioButton>(&o, u"OptPorcent"_s)->isChecked());
        QCOMPARE(achar<QPushButton>(&o, u"cmdArmazenar"_s)->text(), u"Armazenar"_s);
        QCOMPARE(o.modeloItens()->quantidadeItens(), 1);
        // A stored width of 1.5 is shown as metres with three decimals: "1,500".
        QCOMPARE(o.modeloItens()->texto(0, ModeloItens::Largura), u"1,500"_s);
        // The previous quote in the active list is 3. A second Anterior leaves it at 3, the first
        // one, without wrapping round.
        o.Anterior();
        QCOMPARE(o.vendaAtual(), 3);
        o.Anterior();
        QCOMPARE(o.vendaAtual(), 3);
        o.ultimo();
        // From the last active quote, Proximo stays on 5. Quote 7 is never reached this way
        // because it is in the other list.
        o.Proximo();
        QCOMPARE(o.vendaAtual(), 5);
        // The stored list holds 7 only.
        auto* lista = achar<QComboBox>(&o, u"cboArmazenar"_s);
        // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
        // Entry 1 switches to the stored list and loads 7.
        lista->setCurrentIndex(1);
        Q_EMIT lista->activated(1);
        QCOMPARE(o.vendaAtual(), 7);
        QCOMPARE(achar<QPushButton>(&o, u"cmdArmazenar"_s)->text(), u"Desarmazenar"_s);
        QVERIFY(dialogos_->mensagens.isEmpty());
    }

    // Save: checks in order, with their focus; then the header as stored.
    void gravarConfereCampos_data()
    {
        // Each row leaves exactly one header field bad. The window checks date, then customer,
        // then job, and the single message names the first failure.
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("obra");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("data") << u""_s << u"00012 - Maria"_s << u"Casa"_s
                              << u"Preencha corretamente a Data."_s;
        // A customer made only of blanks counts as empty. The job row likewise uses a single
        // blank.
        QTest::newRow("cliente") << u"02/12/2026"_s << u"  "_s << u"Casa"_s
                                 << u"Preencha corretamente o Cliente."_s;
        QTest::newRow("obra") << u"02/12/2026"_s << u"João"_s << u" "_s
                              << u"Preencha corretamente a Obra."_s;
    }
    void gravarConfereCampos()
    {
        QFETCH(QString, data);
        QFETCH(QString, cliente);
        QFETCH(QString, obra);
        QFETCH(QString, mensagem);
        Orcamentos o;
        // Starts a new pending quote. This is what the checks run against.
        o.Incluir();
        achar<QLineEdit>(&o, u"txtData"_s)->setText(data);
        cabecalho(o, cliente, obra);
        // The refusal shows one warning titled Gravação, keeps the quote pending and writes no
        // header row.
        QVERIFY(!o.GravarVenda());
        QCOMPARE(dialogos_->textos(), QStringList{mensagem});
        QCOMPARE(dialogos_->mensagens.first().titulo, u"Gravação"_s);
        QCOMPARE(dialogos_->mensagens.first().icone, ui::Icone::Aviso);
        QVERIFY(o.inclusaoPendente());
        QCOMPARE(contar(u"SELECT COUNT(*) FROM vendas"_s), 0);
    }

    void gravarNovaVenda_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<qint64>("codigo");
        QTest::addColumn<QString>("nome");
        // A list entry is saved as its code 12 and the bare name. Typed text is saved as code 0
        // with the name exactly as typed, apostrophe and accents included.
        QTest::newRow("da lista") << u"00012 - Maria"_s << qint64(12) << u"Maria"_s;
        QTest::newRow("digitado") << u"José d'Ávila"_s << qint64(0) << u"José d'Ávila"_s;
    }
    void gravarNovaVenda()
    {
        QFETCH(QString, cliente);
        QFETCH(qint64, codigo);
        QFETCH(QString, nome);
        // Quote 4 is in the stored list, yet the proposed number still counts it: 4 + 1 = 5.
        venda(4, u"1"_s);
        Orcamentos o;
        o.Incluir();
        QCOMPARE(texto(&o, u"txtNumVenda"_s), u"5"_s); // highest + 1, whichever list
        // Not stored yet: nothing to file away.
        QVERIFY(!achar<QPushButton>(&o, u"cmdArmazenar"_s)->isEnabled());
        QCOMPARE(texto(&o, u"txtData"_s), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        cabecalho(o, cliente, u"Casa"_s);
        achar<QRadioButton>(&o, u"OptPorcent"_s)->setChecked(true);
        // A dot followed by one digit reads as a decimal. 12.5 is stored and then shown back as
        // "12,50".
        achar<QLineEdit>(&o, u"txtPorcent"_s)->setText(u"12.5"_s);
        QVERIFY(o.GravarVenda());
        QVERIFY(!o.inclusaoPendente());
        QVERIFY(achar<QPushButton>(&o, u"cmdArmazenar"_s)->isEnabled());
        QSqlQuery q = db::consultar(b(), u"SELECT \"cliente vendas\", \"nome cliente\", "
                                         u"\"mao obra porcent\", \"tipo pintura\", "
                                         u"\"ajuda produto\", txtnvenda FROM vendas WHERE "
                                         u"\"sequencia vendas\" = 5"_s)
                          .valor();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), codigo);
        QCOMPARE(q.value(1).toString(), nome);
        QCOMPARE(q.value(2).toDouble(), 12.5);
        QCOMPARE(q.value(3).toInt(), 1); // no finish chosen: the first one
        // A new quote is saved into the active list, and its txtnvenda is 0.
        QCOMPARE(q.value(4).toString(), u"0"_s);
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(texto(&o, u"txtPorcent"_s), u"12,50"_s);
        QCOMPARE(o.vendaAtual(), 5);
    }

    // The labour box reads numbers as a person writes them; a text that is no
    // number is refused by name and the quote is not stored.
    void maoDeObraDigitada_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        // Rows with -1 expect a refusal. Any other value is what must land in the chosen column.
        QTest::addColumn<double>("gravado"); // -1: refused
        QTest::newRow("reais milhar")
            << u"OptReais"_s << u"txtReais"_s << u"mao obra reais"_s << u"1.500"_s << 1500.0;
        QTest::newRow("reais milhar e centavos")
            << u"OptReais"_s << u"txtReais"_s << u"mao obra reais"_s << u"1.234,56"_s << 1234.56;
        // Two commas make the text no number at all. A bare "12%" is refused too.
        QTest::newRow("reais recusado")
            << u"OptReais"_s << u"txtReais"_s << u"mao obra reais"_s << u"1.500,0,0"_s << -1.0;
        QTest::newRow("porcento recusado")
            << u"OptPorcent"_s << u"txtPorcent"_s << u"mao obra porcent"_s << u"12%"_s << -1.0;
    }
    void maoDeObraDigitada()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, caixa);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(double, gravado);
        Orcamentos o;
        o.Incluir();
        cabecalho(o, u"Maria"_s, u"Casa"_s);
        achar<QRadioButton>(&o, opcao)->setChecked(true);
        achar<QLineEdit>(&o, caixa)->setText(digitado);
        // The save reports false exactly for the refused rows and true for the rest.
        const bool recusado = gravado < 0;
        QCOMPARE(o.GravarVenda(), !recusado);
        // The row is looked up by its job "Casa" because only that header was typed here.
        QSqlQuery q = db::consultar(b(),
                                    u"SELECT \"mao obra reais\", \"mao obra porcent\" FROM "
                                    u"vendas WHERE obra = ?"_s,
                                    {u"Casa"_s})
                          .valor();
        if (recusado) {
            QVERIFY(!q.next());
            // The expected text comes from ui::mensagemNumeroInvalido with the label "Mão de Obra"
            // and the raw typed text. The check therefore follows that function's wording.
            QCOMPARE(dialogos_->textos(),
                     QStringList{ui::mensagemNumeroInvalido(u"Mão de Obra"_s, digitado)});
            return;
        }
        QVERIFY(q.next());
        // Reais rows read column 0 and percent rows read column 1 of the query.
        QCOMPARE(q.value(coluna == u"mao obra reais"_s ? 0 : 1).toDouble(), gravado);
    }

    // The number shown by Incluir is a proposal: another workstation that
    // stores it first makes this save take the next one, items included.
    void numeroAlocadoNaGravacao()
    {
        Orcamentos o;
        o.Incluir();
        // On an empty store the first proposal is 1.
        QCOMPARE(texto(&o, u"txtNumVenda"_s), u"1"_s);
        cabecalho(o, u"00012 - Maria"_s, u"Casa"_s);
        venda(1); // the other workstation; its item is number 10
        achar<QTabWidget>(&o, u"fraCampos"_s)->setCurrentIndex(1);
        // JAN has no variables, so adding it goes straight to saving the pending quote, header and
        // item together.
        item(o, u"JAN"_s, u"1,2"_s, u"2,1"_s, u"1"_s); // no variables: saves
        QVERIFY(!o.inclusaoPendente());
        // Number 1 is now taken, so the save stores the quote as 2 and the number field follows.
        QCOMPARE(o.vendaAtual(), 2);
        QCOMPARE(texto(&o, u"txtNumVenda"_s), u"2"_s);
        QCOMPARE(
            contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\" WHERE \"codigo venda\" = 1"_s),
            1);
        QCOMPARE(
            contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\" WHERE \"codigo venda\" = 2"_s),
            1);
        // The glass picked from the list is stored without the trailing blank that venda's item
        // carries.
        QCOMPARE(
            db::escalar(b(),
                        u"SELECT vidro FROM \"itens vendas calculo\" WHERE \"codigo venda\" = 2"_s)
                .valor()
                .toString(),
            u"INCOLOR 8"_s);
        // The other station's item holds sequence 10, so the new item takes the next one, 11.
        QCOMPARE(
            db::escalar(
                b(),
                u"SELECT \"sequencia item venda\" FROM \"itens vendas calculo\" WHERE \"codigo venda\" = 2"_s)
                .valor()
                .toLongLong(),
            11);
        QVERIFY(dialogos_->mensagens.isEmpty());
    }

    // Refusals while a new quote is pending keep what is typed.
    void inclusaoPendenteRecusa()
    {
        venda(1);
        Orcamentos o;
        o.Incluir();
        cabecalho(o, u"Ana"_s, u"Obra nova"_s);
        // Six actions are tried while the new quote is pending. Each is refused with its own
        // message, in the order listed below, and none of them clears the typed header.
        o.Proximo();
        o.Pesquisar();
        o.Excluir();
        o.Alternar();
        o.Incluir();
        o.Calcular();
        QCOMPARE(dialogos_->textos(),
                 (QStringList{u"Para mover o registro, grave a inclusão pendente."_s,
                              u"Para pesquisar um registro, grave a inclusão pendente."_s,
                              u"Para excluir um registro, grave a inclusão pendente."_s,
                              u"Para alternar o modo de exibição, grave a inclusão pendente."_s,
                              u"Para incluir outro registro, grave a inclusão pendente."_s,
                              u"Salve o registro antes de Calcular."_s}));
        QCOMPARE(texto(&o, u"cboCliente"_s), u"Ana"_s);
        QCOMPARE(texto(&o, u"txtObra"_s), u"Obra nova"_s);
        // Closing is refused too: close returns false and a message titled Fechar is shown.
        QVERIFY(!o.close());
        QCOMPARE(dialogos_->mensagens.last().titulo, u"Fechar"_s);
        // Cancelar drops the pending quote and goes back to stored quote 1, with its job read back
        // from the store.
        o.Cancelar();
        QVERIFY(!o.inclusaoPendente());
        QCOMPARE(o.vendaAtual(), 1);
        QCOMPARE(texto(&o, u"txtObra"_s), u"Obra 1"_s);
        QCOMPARE(contar(u"SELECT COUNT(*) FROM vendas"_s), 1);
    }

    void excluirVenda()
    {
        venda(1);
        venda(2);
        // A variable row tied to quote 2's item 20. Deleting the quote must remove it as well.
        const bool ok = oficina::inserir(b(), u"itens variavel"_s,
                                         {{u"codigo venda"_s, 2}, {u"codigo item venda"_s, 20}});
        QVERIFY(ok);
        Orcamentos o;
        QCOMPARE(o.vendaAtual(), 2);
        // The queued Não answers the next question only. Later questions get the script's default.
        dialogos_->responder({ui::Resposta::Nao});
        o.Excluir();
        QCOMPARE(contar(u"SELECT COUNT(*) FROM vendas"_s), 2);
        // Back on quote 2 before the second delete, which gets the default answer.
        o.ultimo();
        o.Excluir(); // the default answer is Sim
        QCOMPARE(dialogos_->mensagens.last().texto,
                 u"Deseja realmente excluir a venda código 2 da obra Obra 2?"_s);
        QCOMPARE(contar(u"SELECT COUNT(*) FROM vendas"_s), 1);
        // Quote 1's item survives. Quote 2's item and its variable row are both gone.
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\""_s), 1);
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens variavel\""_s), 0);
        // After the delete the window shows the remaining quote, 1.
        QCOMPARE(o.vendaAtual(), 1);
    }

    // Storing a quote while the active list is shown takes it off the list.
    void armazenarEDesarmazenar()
    {
        venda(1);
        venda(2);
        Orcamentos o;
        // The window opened on quote 2. The click asks first, the default answer goes ahead, and
        // "ajuda produto" becomes "1".
        achar<QPushButton>(&o, u"cmdArmazenar"_s)->click();
        QCOMPARE(
            dialogos_->mensagens.last().texto,
            u"Ao Armazenar o Orçamento ele será adicionado à lista 'Armazenados'. Deseja continuar?"_s);
        QCOMPARE(db::escalar(
                     b(), u"SELECT \"ajuda produto\" FROM vendas WHERE \"sequencia vendas\" = 2"_s)
                     .valor()
                     .toString(),
                 u"1"_s);
        // Quote 2 has left the active list, so the window moves to quote 1.
        QCOMPARE(o.vendaAtual(), 1);
        // An edit of a stored quote keeps it stored.
        auto* lista = achar<QComboBox>(&o, u"cboArmazenar"_s);
        lista->setCurrentIndex(1);
        Q_EMIT lista->activated(1);
        QCOMPARE(o.vendaAtual(), 2);
        achar<QLineEdit>(&o, u"txtObra"_s)->setText(u"Outra"_s);
        // Saving a quote opened from the stored list leaves "ajuda produto" at "1".
        QVERIFY(o.GravarVenda());
        QCOMPARE(db::escalar(
                     b(), u"SELECT \"ajuda produto\" FROM vendas WHERE \"sequencia vendas\" = 2"_s)
                     .valor()
                     .toString(),
                 u"1"_s);
        // In the stored list the same button unstores the quote: "ajuda produto" goes back to "0".
        achar<QPushButton>(&o, u"cmdArmazenar"_s)->click();
        QCOMPARE(db::escalar(
                     b(), u"SELECT \"ajuda produto\" FROM vendas WHERE \"sequencia vendas\" = 2"_s)
                     .valor()
                     .toString(),
                 u"0"_s);
        // The stored list is now empty, so the window holds no quote and vendaAtual reads 0.
        QCOMPARE(o.vendaAtual(), 0);
    }

    void pesquisar()
    {
        venda(1, u"0"_s, u"Maria"_s);
        // Quote 2 sits in the stored list and its customer name contains a literal percent sign.
        venda(2, u"1"_s, u"Mar%co"_s);
        venda(3, u"0"_s, u"Marcos"_s);
        Orcamentos o;
        // The queued text answers the search prompt. A number that matches no quote gives one
        // message and leaves quote 3 on screen.
        dialogos_->responderEntrada(u"9"_s);
        o.Pesquisar();
        QCOMPARE(dialogos_->textos(), QStringList{u"Venda não encontrada"_s});
        QCOMPARE(o.vendaAtual(), 3);
        // A number that exists opens that quote directly, with no result list.
        dialogos_->responderEntrada(u"1"_s);
        o.Pesquisar();
        QCOMPARE(o.vendaAtual(), 1);
        // A % typed is a literal: only "Mar%co" (stored) matches.
        QCOMPARE(db::localizarVendas(b(), u"mar%"_s).valor().size(), 1);
        QCOMPARE(db::localizarVendas(b(), u"Mar"_s).valor().size(), 3);
        dialogos_->responderEntrada(u"Mar%"_s);
        o.Pesquisar();
        // A text search opens a separate frmlocalizar window under the same top-level window,
        // which is where the test looks for it.
        auto* busca = o.window()->findChild<quotes::frmlocalizar*>(u"frmlocalizar"_s);
        QVERIFY(busca);
        QCOMPARE(achar<QTableWidget>(busca, u"C"_s)->rowCount(), 1);
        // Opening the single result shows quote 2. It is the only quote in the stored list, so
        // Proximo and Anterior both stay on it.
        achar<QPushButton>(busca, u"cmdAbrir"_s)->click();
        QCOMPARE(o.vendaAtual(), 2);
        o.Proximo();
        QCOMPARE(o.vendaAtual(), 2);
        o.Anterior();
        QCOMPARE(o.vendaAtual(), 2);
    }

    // Items: checks before anything is stored; delete by sale and item.
    void itemConfereCampos_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("largura");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("vidro");
        QTest::addColumn<QString>("mensagem");
        // Each row has exactly one bad field. The height is always "2" and never the cause.
        QTest::newRow("sem vidro")
            << u"JAN"_s << u"1"_s << u"1"_s << u" "_s << u"Escolha o Vidro para prosseguir."_s;
        QTest::newRow("produto vazio") << u""_s << u"1"_s << u"1"_s << u"INCOLOR 8"_s
                                       << u"Produto inválido. Preencha corretamente o Produto"_s;
        QTest::newRow("produto inexistente")
            << u"XYZ"_s << u"1"_s << u"1"_s << u"INCOLOR 8"_s
            << u"Produto inválido. Preencha corretamente o Produto"_s;
        QTest::newRow("quantidade vazia") << u"JAN"_s << u"1"_s << u""_s << u"INCOLOR 8"_s
                                          << u"Preencha corretamente Quantidade."_s;
        QTest::newRow("quantidade") << u"JAN"_s << u"1"_s << u"x"_s << u"INCOLOR 8"_s
                                    << ui::mensagemNumeroInvalido(u"Quantidade"_s, u"x"_s);
        QTest::newRow("largura") << u"JAN"_s << u"1,2,3"_s << u"1"_s << u"INCOLOR 8"_s
                                 << ui::mensagemNumeroInvalido(u"Largura"_s, u"1,2,3"_s);
        // After a grouping dot only three digits are accepted. "1.50,0" is therefore refused as a
        // width.
        QTest::newRow("largura milhar mal agrupada")
            << u"JAN"_s << u"1.50,0"_s << u"1"_s << u"INCOLOR 8"_s
            << ui::mensagemNumeroInvalido(u"Largura"_s, u"1.50,0"_s);
    }
    void itemConfereCampos()
    {
        QFETCH(QString, produto);
        QFETCH(QString, largura);
        QFETCH(QString, qtde);
        QFETCH(QString, vidro);
        QFETCH(QString, mensagem);
        venda(1);
        Orcamentos o;
        // The window shows quote 1 with its one item. A refused add must leave both the grid and
        // the table at that one item.
        item(o, produto, largura, u"2"_s, qtde, vidro);
        QCOMPARE(dialogos_->textos(), QStringList{mensagem});
        QCOMPARE(o.modeloItens()->quantidadeItens(), 1);
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\""_s), 1);
    }

    void produtoPorCodigoEDescricao()
    {
        Orcamentos o;
        auto* produto = achar<QComboBox>(&o, u"cboProduto"_s);
        auto* descricao = achar<QComboBox>(&o, u"cboDescricao"_s);
        // Typed in lower case, the code turns into "POR", the description follows it, and txtAjuda
        // shows the product's help text.
        QTest::keyClicks(produto->lineEdit(), u"por"_s);
        QCOMPARE(produto->currentText(), u"POR"_s);
        QCOMPARE(descricao->currentText(), u"PORTA PIVOTANTE"_s);
        QCOMPARE(texto(&o, u"txtAjuda"_s), u"A: folga"_s);
        // With "SM" marked the description of JAN selects SM-JAN.
        achar<QCheckBox>(&o, u"FERRAGE"_s)->click();
        QCOMPARE(descricao->findText(u"JANELA DE CORRER"_s), -1);
        // textActivated is emitted directly, because setting the text by code does not emit it.
        Q_EMIT descricao->textActivated(u"JANELA DE CORRER"_s);
        QCOMPARE(produto->currentText(), u"SM-JAN"_s);
        achar<QCheckBox>(&o, u"FERRAGE"_s)->click();
        // Once FERRAGE is unchecked, activating the "SM" description picks JAN.
        Q_EMIT descricao->textActivated(u"JANELA DE CORRER SM"_s);
        QCOMPARE(produto->currentText(), u"JAN"_s);
    }

    void excluirItem()
    {
        venda(1);
        venda(2);
        Orcamentos o;
        QCOMPARE(o.vendaAtual(), 2);
        auto* grade = achar<QTableView>(&o, u"grdPro"_s);
        // Row 1 is the model's empty last row. Deleting it asks nothing and changes nothing.
        grade->setCurrentIndex(o.modeloItens()->index(1, 1)); // the empty last row
        achar<QPushButton>(&o, u"cmdExcluir2"_s)->click();
        QVERIFY(dialogos_->mensagens.isEmpty());
        grade->setCurrentIndex(o.modeloItens()->index(0, 1));
        // Row 0 is quote 2's item. The question names the product, the default answer deletes it,
        // and quote 1's item stays.
        achar<QPushButton>(&o, u"cmdExcluir2"_s)->click();
        QCOMPARE(dialogos_->textos(), QStringList{u"Confirma exclusão do Produto 'JAN' ?"_s});
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\""_s), 1);
        QCOMPARE(
            contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\" WHERE \"codigo venda\" = 1"_s),
            1);
        QCOMPARE(o.modeloItens()->quantidadeItens(), 0);
    }

    // The dialog edits in memory: a cancel stores nothing and drops the
    // item; the item never lands in another quote.
    void variaveisCanceladasNaoGravam()
    {
        venda(1);
        venda(2);
        Orcamentos o;
        // POR has variables, so adding it opens the variables dialog and holds the item as pending
        // instead of storing it.
        item(o, u"POR"_s, u"1"_s, u"2"_s, u"1"_s);
        QVERIFY(o.dialogoVariaveis());
        QVERIFY(o.temItemPendente());
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens variavel\""_s), 0);
        // Command4 cancels the dialog. QTRY_VERIFY processes events and retries until the window
        // no longer holds a dialog.
        achar<QPushButton>(o.dialogoVariaveis(), u"Command4"_s)->click();
        QTRY_VERIFY(!o.dialogoVariaveis());
        QVERIFY(!o.temItemPendente());
        QCOMPARE(o.modeloItens()->quantidadeItens(), 1);
        // Moving to quote 1 and saving it must not carry the dropped item along: there is one item
        // per quote and no variable rows.
        o.Anterior();
        QVERIFY(o.GravarVenda());
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\""_s), 2);
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens variavel\""_s), 0);
    }

    // Changing a stored item's product keeps its stored rows until the save.
    void variaveisDoItemAlterado()
    {
        venda(1);
        Orcamentos o;
        auto* grade = achar<QTableView>(&o, u"grdPro"_s);
        // Selects quote 1's item, sequence 10. The fields typed next replace its product, size and
        // glass.
        grade->setCurrentIndex(o.modeloItens()->index(0, 1));
        achar<QComboBox>(&o, u"cboProduto"_s)->setEditText(u"POR"_s);
        achar<QLineEdit>(&o, u"txtLargura"_s)->setText(u"1"_s);
        achar<QLineEdit>(&o, u"txtAltura"_s)->setText(u"2"_s);
        achar<QLineEdit>(&o, u"txtQtde"_s)->setText(u"1"_s);
        auto* v = achar<QComboBox>(&o, u"cboVidro"_s);
        v->setCurrentIndex(v->findText(u"FUME 8"_s));
        // cmdAlterar opens the variables dialog for POR before anything is written.
        achar<QPushButton>(&o, u"cmdAlterar"_s)->click();
        auto* d = o.dialogoVariaveis();
        QVERIFY(d);
        auto* g = achar<QTableWidget>(d, u"DBGrid1"_s);
        // Row 0 of the dialog's grid is variable E. The typed "0,25" is taken by cmdAltAce, and
        // Command2 then saves and closes.
        g->setCurrentCell(0, 1);
        achar<QLineEdit>(d, u"medVar"_s)->setText(u"0,25"_s);
        achar<QPushButton>(d, u"cmdAltAce"_s)->click();
        achar<QPushButton>(d, u"Command2"_s)->click();
        QTRY_VERIFY(!o.dialogoVariaveis());
        QCOMPARE(
            db::escalar(
                b(),
                u"SELECT produto || '|' || vidro FROM \"itens vendas calculo\" WHERE \"sequencia item venda\" = 10"_s)
                .valor()
                .toString(),
            u"POR|FUME 8"_s);
        QStringList variaveis;
        QSqlQuery q = db::consultar(b(), u"SELECT variavel, formula FROM \"itens variavel\" "
                                         u"WHERE \"codigo item venda\" = 10 ORDER BY sequencia"_s)
                          .valor();
        while (q.next())
            variaveis << q.value(0).toString() + u'=' + q.value(1).toString();
        // The comma measure is stored with a dot. F keeps its formula E*2 from the product, and
        // the rows are ordered by sequencia.
        QCOMPARE(variaveis.join(u','), u"E=0.25,F=E*2"_s);
    }

    // The calculate button: the date check first; an old item whose glass
    // carries a trailing blank is still priced.
    void calcular()
    {
        venda(1);
        Orcamentos o;
        // Shown, so that the close after a successful calculation can be read from isVisible.
        o.show();
        auto* data = achar<QLineEdit>(&o, u"txtData"_s);
        // An impossible date gives the same refusal as an unsaved quote, and nothing reaches
        // reltotal.
        data->setText(u"31/02/2026"_s);
        o.Calcular();
        QCOMPARE(dialogos_->textos(), QStringList{u"Salve o registro antes de Calcular."_s});
        QCOMPARE(contar(u"SELECT COUNT(*) FROM reltotal"_s), 0);
        // Clears the recorded messages so the next check sees only what the valid calculation
        // shows.
        dialogos_->limpar();
        data->setText(u"01/12/2026"_s);
        achar<QPushButton>(&o, u"cmdCalcular"_s)->click();
        QVERIFY2(dialogos_->mensagens.isEmpty(), qPrintable(dialogos_->textos().join(u" / "_s)));
        QCOMPARE(contar(u"SELECT COUNT(*) FROM reltotal"_s), 1);
        QVERIFY(contar(u"SELECT COUNT(*) FROM \"vidros/vendas\""_s) > 0);
        // Every glass row must have a positive total. This includes venda's item, whose glass text
        // ends in a blank.
        QCOMPARE(
            contar(
                u"SELECT COUNT(*) FROM \"vidros/vendas\" WHERE NOT (\"Total vidro vendas\" > 0)"_s),
            0);
        QVERIFY(!o.isVisible()); // the window closes after a calculation
        // Besides closing, the calculation leaves the window enabled.
        QVERIFY(o.isEnabled());
    }

    // After a calculation in the main window the proposal opens, then the
    // cost detail (last, so that it has the focus); a cost detail still
    // minimised then is closed first so that it opens anew.
    void aposCalcularAbreAPropostaEOsCustos()
    {
        venda(1);
        QMdiArea area;
        auto* o = new Orcamentos;
        // The quote window sits in an MDI area, the setting in which the window asks the navigator
        // to open the proposal and the cost detail.
        QMdiSubWindow* subOrc = area.addSubWindow(o);
        area.resize(1000, 700);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.setActiveSubWindow(subOrc);
        // The cost detail where closing the quote window does not restore it.
        QMdiArea areaCustos;
        auto* custos = new QWidget;
        QPointer<QMdiSubWindow> subCustos = areaCustos.addSubWindow(custos);
        // With WA_DeleteOnClose, closing the minimised cost detail deletes it. The QPointer then
        // reads null.
        subCustos->setAttribute(Qt::WA_DeleteOnClose);
        areaCustos.show();
        subCustos->showMinimized();
        NavegadorFalso navegador;
        navegador.custos = custos;
        // The fake navigator is installed only around the click and removed right after, so no
        // later code keeps a pointer to this stack object.
        ui::definirNavegador(&navegador);
        achar<QPushButton>(o, u"cmdCalcular"_s)->click();
        ui::definirNavegador(nullptr);
        QVERIFY2(dialogos_->mensagens.isEmpty(), qPrintable(dialogos_->textos().join(u" / "_s)));
        // The proposal is requested first and the cost detail last, as in the comment above.
        QCOMPARE(navegador.abertas,
                 (QList<ui::Janela>{ui::Janela::OrcaProp, ui::Janela::CustoDetalhe}));
        QVERIFY(!subOrc->isVisible());
        // The deletion is deferred to the event loop, hence the retrying check.
        QTRY_VERIFY(subCustos.isNull());
    }

    // Coming back to the window keeps what is typed and refreshes the lists.
    void ativacaoMantemODigitado()
    {
        venda(1);
        QMdiArea area;
        auto* o = new Orcamentos;
        QMdiSubWindow* subOrc = area.addSubWindow(o);
        QMdiSubWindow* outra = area.addSubWindow(new QWidget);
        area.resize(1000, 700);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.setActiveSubWindow(subOrc);
        auto* obra = achar<QLineEdit>(o, u"txtObra"_s);
        // Real key clicks mark the job as edited, which is what makes reactivation keep it.
        QTest::keyClicks(obra, u" B"_s);
        area.setActiveSubWindow(outra);
        // A customer is added while another subwindow is active. Coming back must show it in the
        // list without dropping the typed job or the selected customer.
        const bool novo = oficina::inserir(
            b(), u"clientes"_s, {{u"sequencia cliente"_s, 13}, {u"nome cliente"_s, u"Rui"_s}});
        QVERIFY(novo);
        area.setActiveSubWindow(subOrc);
        QCOMPARE(obra->text(), u"Obra 1 B"_s);
        auto* cliente = achar<QComboBox>(o, u"cboCliente"_s);
        QVERIFY(cliente->findText(u"00013 - Rui"_s) >= 0);
        QCOMPARE(cliente->currentText(), u"00012 - Maria (Casa)"_s);
        // A new quote with a customer typed by hand.
        o->Incluir();
        // A typed customer on a pending new quote also survives leaving and returning.
        cliente->setEditText(u"Fulano"_s);
        area.setActiveSubWindow(outra);
        area.setActiveSubWindow(subOrc);
        QVERIFY(o->inclusaoPendente());
        QCOMPARE(cliente->currentText(), u"Fulano"_s);
        o->Cancelar();
        // Nothing typed: the stored quote is shown afresh.
        QVERIFY(db::executar(b(), u"UPDATE vendas SET obra = 'Mudou'"_s));
        area.setActiveSubWindow(outra);
        area.setActiveSubWindow(subOrc);
        QCOMPARE(obra->text(), u"Mudou"_s);
    }

    // A margin stored by another window (the cost detail's "apply this
    // margin") while this quote has other edits is not written back by its
    // save; a margin typed here is.
    void margemDeOutraJanelaFica()
    {
        venda(1);
        Orcamentos o;
        QCOMPARE(texto(&o, u"txtPorcent"_s), u"10,00"_s);
        // The job is edited but the margin box is not. This is the case where the save must leave
        // the stored margin alone.
        QTest::keyClicks(achar<QLineEdit>(&o, u"txtObra"_s), u" B"_s);
        QVERIFY(db::executar(b(), u"UPDATE vendas SET \"mao obra porcent\" = 40"_s));
        // The save keeps 40 in the store, writes the job, and refreshes the box to show "40,00".
        QVERIFY(o.GravarVenda());
        const auto margem = [this] {
            return db::escalar(b(), u"SELECT \"mao obra porcent\" FROM vendas"_s)
                .valor()
                .toDouble();
        };
        QCOMPARE(margem(), 40.0);
        QCOMPARE(texto(&o, u"txtObra"_s), u"Obra 1 B"_s);
        QCOMPARE(texto(&o, u"txtPorcent"_s), u"40,00"_s);

        auto* porcent = achar<QLineEdit>(&o, u"txtPorcent"_s);
        porcent->selectAll();
        // This time the margin is typed, so the save writes 45.
        QTest::keyClicks(porcent, u"45"_s);
        QVERIFY(o.GravarVenda());
        QCOMPARE(margem(), 45.0);
    }

    // The grid view: a row reached by keyboard is the current quote, as a
    // click makes it, and a save there writes the row shown.
    void gradeComTeclado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::addColumn<qint64>("escolhida");
        // The grid opens on quote 3. Up reaches 2; Ctrl+Home and PgUp both reach 1, the first of
        // three rows.
        QTest::newRow("seta acima") << int(Qt::Key_Up) << 0 << qint64(2);
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << qint64(1);
        QTest::newRow("PgUp") << int(Qt::Key_PageUp) << 0 << qint64(1);
    }
    void gradeComTeclado()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        QFETCH(qint64, escolhida);
        venda(1);
        venda(2);
        venda(3);
        Orcamentos o;
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        // Alternar switches from the fields to the grid DBGrid3.
        o.Alternar();
        auto* grade = achar<QTableView>(&o, u"DBGrid3"_s);
        QCOMPARE(o.vendaAtual(), 3);
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        QCOMPARE(o.vendaAtual(), escolhida);
        QCOMPARE(texto(&o, u"txtNumVenda"_s), QString::number(escolhida));
        QCOMPARE(texto(&o, u"txtObra"_s), u"Obra "_s + QString::number(escolhida));
        // The save writes the header of the row shown. The loop below checks that no quote's job
        // was replaced by another's.
        QVERIFY(o.GravarVenda());
        // Back to the fields, the keyboard is on a control the user sees.
        o.Alternar();
        QVERIFY(o.focusWidget() && o.focusWidget()->isVisible());
        for (qint64 n : {1, 2, 3})
            QCOMPARE(
                db::escalar(b(), u"SELECT obra FROM vendas WHERE \"sequencia vendas\" = ?"_s, {n})
                    .valor()
                    .toString(),
                u"Obra "_s + QString::number(n));
    }

    // Cancelling the variables dialog of a new quote keeps the new quote on
    // screen: the save stores what was typed, never another quote's header.
    void cancelarVariaveisNaInclusao()
    {
        venda(1);
        Orcamentos o;
        // A new pending quote whose first item, POR, opens the variables dialog.
        o.Incluir();
        cabecalho(o, u"Ana"_s, u"Obra nova"_s);
        item(o, u"POR"_s, u"1"_s, u"2"_s, u"1"_s);
        QVERIFY(o.dialogoVariaveis());
        // Cancelling drops the item but keeps the quote pending with the typed header. Saving then
        // stores it as 2, and the only item in the table is quote 1's.
        achar<QPushButton>(o.dialogoVariaveis(), u"Command4"_s)->click();
        QVERIFY(o.inclusaoPendente());
        QCOMPARE(texto(&o, u"txtObra"_s), u"Obra nova"_s);
        QCOMPARE(texto(&o, u"cboCliente"_s), u"Ana"_s);
        QCOMPARE(o.modeloItens()->quantidadeItens(), 0);
        QVERIFY(o.GravarVenda());
        QCOMPARE(db::escalar(b(), u"SELECT \"nome cliente\" || '|' || obra FROM vendas WHERE "
                                  u"\"sequencia vendas\" = 2"_s)
                     .valor()
                     .toString(),
                 u"Ana|Obra nova"_s);
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\""_s), 1);
    }

    // Items added while the save is refused all wait for the next save,
    // which stores every one of them.
    void itensPendentesGravadosJuntos()
    {
        Orcamentos o;
        o.Incluir();
        achar<QLineEdit>(&o, u"txtObra"_s)->setText(u"Casa"_s);
        achar<QTabWidget>(&o, u"fraCampos"_s)->setCurrentIndex(1);
        // With no customer each add triggers a save that is refused, one message per add. The
        // items still wait in the grid.
        item(o, u"JAN"_s, u"1,2"_s, u"2,1"_s, u"1"_s);
        item(o, u"JAN"_s, u"0,8"_s, u"1"_s, u"2"_s);
        QCOMPARE(dialogos_->textos(), QStringList(2, u"Preencha corretamente o Cliente."_s));
        QCOMPARE(o.modeloItens()->quantidadeItens(), 2);
        QCOMPARE(contar(u"SELECT COUNT(*) FROM vendas"_s), 0);
        achar<QComboBox>(&o, u"cboCliente"_s)->setEditText(u"Ana"_s);
        // Once the customer is typed, one save stores the header and both waiting items under
        // quote 1. Their widths are stored as 1.2 and 0.8.
        QVERIFY(o.GravarVenda());
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\" WHERE \"codigo venda\" = 1 "
                        u"AND \"largura produto\" IN (1.2, 0.8)"_s),
                 2);
        QCOMPARE(o.modeloItens()->quantidadeItens(), 2);
        QVERIFY(!o.temItemPendente());
    }

    // A refused save shows the header tab with the field at fault.
    void recusaMostraOCampo()
    {
        venda(1);
        Orcamentos o;
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        achar<QLineEdit>(&o, u"txtObra"_s)->setText(u" "_s);
        auto* abas = achar<QTabWidget>(&o, u"fraCampos"_s);
        // The item tab is shown. The add below triggers a save that fails on the blank job.
        abas->setCurrentIndex(1);
        item(o, u"JAN"_s, u"1"_s, u"1"_s, u"1"_s);
        QCOMPARE(dialogos_->textos(), QStringList{u"Preencha corretamente a Obra."_s});
        // The refusal switches back to tab 0 and puts the focus on txtObra, so the field at fault
        // is visible.
        QCOMPARE(abas->currentIndex(), 0);
        QCOMPARE(o.focusWidget(), achar<QLineEdit>(&o, u"txtObra"_s));
        QVERIFY(o.focusWidget()->isVisible());
    }

    // Leaving a quote with unsaved edits asks: Sim saves, Não drops,
    // Cancelar stays with the edits. Calculating asks the same, and prices
    // only what is stored.
    void edicoesAoSair_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("gravada");
        QTest::addColumn<QString>("tela");
        // Every action gets all three answers. gravada is the job stored for quote 2, and tela is
        // the job left on screen.
        for (const QString& acao : {u"Anterior"_s, u"Calcular"_s, u"fechar"_s}) {
            // Sim stores "Nova". Não keeps "Obra 2" in the store. Cancelar keeps "Obra 2" stored
            // and "Nova" typed.
            QTest::addRow("%s Sim", qPrintable(acao))
                << acao << int(ui::Resposta::Sim) << u"Nova"_s << u"Nova"_s;
            QTest::addRow("%s Não", qPrintable(acao))
                << acao << int(ui::Resposta::Nao) << u"Obra 2"_s << u"Obra 1"_s;
            QTest::addRow("%s Cancelar", qPrintable(acao))
                << acao << int(ui::Resposta::Cancelar) << u"Obra 2"_s << u"Nova"_s;
        }
    }
    void edicoesAoSair()
    {
        QFETCH(QString, acao);
        QFETCH(int, resposta);
        QFETCH(QString, gravada);
        QFETCH(QString, tela);
        venda(1);
        venda(2);
        Orcamentos o;
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        auto* obra = achar<QLineEdit>(&o, u"txtObra"_s);
        obra->selectAll();
        // Real typing, so the window sees an unsaved edit and asks before leaving.
        QTest::keyClicks(obra, u"Nova"_s);
        dialogos_->responder({ui::Resposta(resposta)});
        if (acao == u"Anterior"_s)
            o.Anterior();
        else if (acao == u"Calcular"_s)
            achar<QPushButton>(&o, u"cmdCalcular"_s)->click();
        else
            o.close();
        QCOMPARE(dialogos_->textos().value(0), u"Deseja gravar as alterações?"_s);
        QCOMPARE(dialogos_->mensagens.first().botoes, ui::Botoes::SimNaoCancelar);
        QCOMPARE(db::escalar(b(), u"SELECT obra FROM vendas WHERE \"sequencia vendas\" = 2"_s)
                     .valor()
                     .toString(),
                 gravada);
        const bool cancelou = resposta == int(ui::Resposta::Cancelar);
        // The window stays open only after Cancelar or after Anterior. Calculating and closing
        // both hide it once the question is answered.
        QCOMPARE(o.isVisible(), cancelou || acao == u"Anterior"_s);
        if (o.isVisible())
            QCOMPARE(obra->text(), acao == u"Anterior"_s && !cancelou ? u"Obra 1"_s : tela);
        if (acao == u"Calcular"_s) {
            // The job priced is the quote stored, never edits left unsaved.
            QCOMPARE(contar(u"SELECT COUNT(*) FROM reltotal"_s), cancelou ? 0 : 1);
            if (!cancelou)
                QCOMPARE(db::escalar(b(), u"SELECT \"RelObra\" FROM \"configurações\""_s)
                             .valor()
                             .toString(),
                         gravada);
        }
    }

    // A refusal or a removal of one item keeps everything else typed.
    void recusasMantemODigitado_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("itens");
        // Deleting the item with Sim leaves 0 items and with Não leaves 1. Refusing the quote's
        // delete leaves its item.
        QTest::newRow("excluir item") << u"excluir item"_s << int(ui::Resposta::Sim) << 0;
        QTest::newRow("não excluir item") << u"excluir item"_s << int(ui::Resposta::Nao) << 1;
        QTest::newRow("não excluir a venda") << u"excluir venda"_s << int(ui::Resposta::Nao) << 1;
    }
    void recusasMantemODigitado()
    {
        QFETCH(QString, acao);
        QFETCH(int, resposta);
        QFETCH(int, itens);
        venda(1);
        venda(2);
        Orcamentos o;
        achar<QLineEdit>(&o, u"txtObra"_s)->setText(u"Nova"_s);
        dialogos_->responder({ui::Resposta(resposta)});
        if (acao == u"excluir item"_s) {
            // Row 0 is quote 2's item. The job is typed again after the selection, before the
            // delete.
            achar<QTableView>(&o, u"grdPro"_s)->setCurrentIndex(o.modeloItens()->index(0, 1));
            achar<QLineEdit>(&o, u"txtObra"_s)->setText(u"Nova"_s);
            achar<QPushButton>(&o, u"cmdExcluir2"_s)->click();
        } else {
            o.Excluir();
        }
        // In every row the quote, the typed job and the quote count stay as they were. Only the
        // item count depends on the answer.
        QCOMPARE(o.vendaAtual(), 2);
        QCOMPARE(texto(&o, u"txtObra"_s), u"Nova"_s);
        QCOMPARE(o.modeloItens()->quantidadeItens(), itens);
        QCOMPARE(
            contar(u"SELECT COUNT(*) FROM \"itens vendas calculo\" WHERE \"codigo venda\" = 2"_s),
            itens);
        QCOMPARE(contar(u"SELECT COUNT(*) FROM vendas"_s), 2);
    }

    // Readable grids: captions, lengths in metres with three decimals; the
    // customer list shows the company; the commands are buttons.
    void apresentacao()
    {
        venda(1);
        Orcamentos o;
        auto* grade = achar<QTableView>(&o, u"grdPro"_s);
        // The item grid shows its header, and the width column's caption gives the unit.
        QVERIFY(!grade->horizontalHeader()->isHidden());
        QCOMPARE(o.modeloItens()->headerData(ModeloItens::Largura, Qt::Horizontal).toString(),
                 u"L - Larg (m)"_s);
        QCOMPARE(o.modeloItens()->texto(0, ModeloItens::Largura), u"1,500"_s);
        // The item stores no value for column A, and it is shown as "0,000".
        QCOMPARE(o.modeloItens()->texto(0, ModeloItens::A), u"0,000"_s);
        auto* cliente = achar<QComboBox>(&o, u"cboCliente"_s);
        // The list entry adds the company in parentheses. The save below stores only code 12 and
        // "Maria".
        QCOMPARE(cliente->itemText(0), u"00012 - Maria (Casa)"_s);
        QCOMPARE(cliente->currentText(), u"00012 - Maria (Casa)"_s);
        // The list entry stores the customer's code and name.
        achar<QLineEdit>(&o, u"txtObra"_s)->setText(u"Outra"_s);
        QVERIFY(o.GravarVenda());
        QCOMPARE(
            db::escalar(b(), u"SELECT \"cliente vendas\" || '|' || \"nome cliente\" FROM vendas"_s)
                .valor()
                .toString(),
            u"12|Maria"_s);
        // These four commands must be raised buttons, not flat ones.
        for (const QString& nome :
             {u"cmdIncluir"_s, u"cmdCalcular"_s, u"Command6"_s, u"cmdIncBar"_s})
            QVERIFY2(!achar<QPushButton>(&o, nome)->isFlat(), qPrintable(nome));
    }

    // Additional bars and accessories: a tab of the window, numbers checked,
    // each change stored at once; a quote's delete takes them along.
    void adicionais_data()
    {
        QTest::addColumn<QString>("painel");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("mensagem");
        const QString tamanho =
            u"Preencha corretamente o campo Tamanho com um valor maior que 0,000 e menor que 9,000."_s;
        const QString qtde =
            u"Preencha corretamente o campo Qtde com um valor numérico maior que 0."_s;
        // A lower-case code is accepted and stored in upper case. A length of 9 passes, while
        // 9,001 and 0 are refused.
        QTest::newRow("barra") << u"barra"_s << u"p1"_s << u"9"_s << u"2"_s << QString();
        QTest::newRow("barra longa") << u"barra"_s << u"P1"_s << u"9,001"_s << u"2"_s << tamanho;
        QTest::newRow("barra zero") << u"barra"_s << u"P1"_s << u"0"_s << u"2"_s << tamanho;
        // A bar quantity must be a positive whole number, so -2 and 1,5 are refused. An accessory
        // takes 2,5 but not 0.
        QTest::newRow("barras negativas") << u"barra"_s << u"P1"_s << u"6"_s << u"-2"_s << qtde;
        QTest::newRow("meia barra") << u"barra"_s << u"P1"_s << u"6"_s << u"1,5"_s << qtde;
        // An unknown code is refused by name, with its own message for each panel.
        QTest::newRow("perfil desconhecido")
            << u"barra"_s << u"PX"_s << u"6"_s << u"1"_s
            << u"O Perfil 'PX' não  foi encontrado no Cadastro de Perfis."_s;
        QTest::newRow("acessório") << u"ace"_s << u"a1"_s << QString() << u"2,5"_s << QString();
        QTest::newRow("acessório zero") << u"ace"_s << u"A1"_s << QString() << u"0"_s << qtde;
        QTest::newRow("acessório desconhecido")
            << u"ace"_s << u"ZZ"_s << QString() << u"1"_s
            << u"O Acessório 'ZZ' não foi encontrado no Cadastro de Acessórios."_s;
    }
    void adicionais()
    {
        QFETCH(QString, painel);
        QFETCH(QString, codigo);
        QFETCH(QString, tamanho);
        QFETCH(QString, qtde);
        QFETCH(QString, mensagem);
        const bool barra = painel == u"barra"_s;
        venda(1);
        Orcamentos o;
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        auto* abas = achar<QTabWidget>(&o, u"fraCampos"_s);
        // Tab 2 holds both panels. The check below asks that the one used is visible.
        abas->setCurrentIndex(2);
        QVERIFY(achar<QWidget>(&o, barra ? u"fraBarras"_s : u"Ace2"_s)->isVisible());
        achar<QLineEdit>(&o, barra ? u"txtBar"_s : u"txtAce"_s)->setText(codigo);
        if (barra)
            achar<QLineEdit>(&o, u"txtTamBar"_s)->setText(tamanho);
        achar<QLineEdit>(&o, barra ? u"txtQtdBar"_s : u"txtQtdAce"_s)->setText(qtde);
        // The checked box is stored as usado = -1.
        achar<QCheckBox>(&o, barra ? u"chkBAR"_s : u"chkAce"_s)->setChecked(true);
        achar<QPushButton>(&o, barra ? u"cmdIncBar"_s : u"cmdIncAce"_s)->click();
        const QString tabela = barra ? u"sobras2"_s : u"Ace2"_s;
        // An accepted line shows no message and is stored at once. A refused one shows its message
        // and stores nothing.
        QCOMPARE(dialogos_->textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \""_s + tabela + u"\""_s),
                 mensagem.isEmpty() ? 1 : 0);
        if (!mensagem.isEmpty())
            return;
        auto* grade = achar<QTableWidget>(&o, barra ? u"grdBar"_s : u"grdAce"_s);
        QCOMPARE(grade->item(0, 1)->text(), codigo.toUpper());
        // The grid shows a bar's length with three decimals, "9,000", and an accessory's quantity
        // as typed, "2,5".
        QCOMPARE(grade->item(0, 2)->text(), barra ? u"9,000"_s : u"2,5"_s);
        // The column names are built from the table name, such as "qtde sobras2". The used column
        // is spelt "usado" in sobras2 and "Usado" in Ace2.
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \""_s + tabela +
                            u"\" WHERE \"codigo venda\" = 1 AND "
                            u"\"perfil "_s +
                            tabela + u"\" = ? AND \"qtde "_s + tabela + u"\" = ? AND "_s +
                            (barra ? u"usado"_s : u"\"Usado\""_s) + u" = -1"_s,
                        {codigo.toUpper(), barra ? 2.0 : 2.5}),
                 1);
        // Change: the row chosen, its quantity typed again.
        grade->setCurrentCell(0, 1);
        achar<QLineEdit>(&o, barra ? u"txtQtdBar"_s : u"txtQtdAce"_s)->setText(u"3"_s);
        achar<QPushButton>(&o, barra ? u"cmdAltBar"_s : u"cmdAltAce2"_s)->click();
        // Choosing the row and typing 3 replaces the quantity, so the sum over the table is 3.
        QCOMPARE(contar(u"SELECT SUM(\"qtde "_s + tabela + u"\") FROM \""_s + tabela + u"\""_s), 3);
        // Delete asks; the quote's delete takes the rest along.
        grade->setCurrentCell(0, 1);
        // Não keeps the line. The quote delete that follows, with the default answer, removes it
        // along with the quote.
        dialogos_->responder({ui::Resposta::Nao});
        achar<QPushButton>(&o, barra ? u"cmdExcBar"_s : u"cmdExcAce"_s)->click();
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \""_s + tabela + u"\""_s), 1);
        o.Excluir();
        QCOMPARE(contar(u"SELECT COUNT(*) FROM \""_s + tabela + u"\""_s), 0);
    }

    // A new quote is saved before its additional lines.
    void adicionaisNaInclusao()
    {
        Orcamentos o;
        o.Incluir();
        achar<QLineEdit>(&o, u"txtBar"_s)->setText(u"P1"_s);
        achar<QLineEdit>(&o, u"txtTamBar"_s)->setText(u"6"_s);
        achar<QLineEdit>(&o, u"txtQtdBar"_s)->setText(u"1"_s);
        // While the quote is still pending the bar is refused and no line is stored.
        achar<QPushButton>(&o, u"cmdIncBar"_s)->click();
        QCOMPARE(
            dialogos_->textos(),
            QStringList{u"Grave o orçamento antes de incluir perfis ou acessórios adicionais."_s});
        QCOMPARE(contar(u"SELECT COUNT(*) FROM sobras2"_s), 0);
    }

    // The list of the last calculation prints the additional bars and
    // accessories of the quote after its items.
    void relatorioDosAdicionais()
    {
        venda(1);
        // A bar marked used (-1) and an accessory not used (0). The report prints them as "Sim"
        // and "Não".
        QVERIFY(oficina::inserir(b(), u"sobras2"_s,
                                 {{u"perfil sobras2"_s, u"P1"_s},
                                  {u"medida sobras2"_s, 6},
                                  {u"qtde sobras2"_s, 2},
                                  {u"codigo venda"_s, 1},
                                  {u"usado"_s, -1}}));
        QVERIFY(oficina::inserir(b(), u"Ace2"_s,
                                 {{u"perfil Ace2"_s, u"A1"_s},
                                  {u"medida Ace2"_s, 0},
                                  {u"qtde Ace2"_s, 3},
                                  {u"codigo venda"_s, 1},
                                  {u"Usado"_s, 0}}));
        {
            // The window lives in this inner scope only, so it is gone before the report reads the
            // store.
            Orcamentos o;
            o.show();
            achar<QPushButton>(&o, u"cmdCalcular"_s)->click();
            // A hidden window means the calculation went through. Otherwise the recorded messages
            // are printed.
            QVERIFY2(!o.isVisible(), qPrintable(dialogos_->textos().join(u" / "_s)));
        }
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(u"REL16.pdf"_s);
        report::Relatorio r;
        // KORVALD_SOURCE_DIR is a build-time path to the source tree, where the report definition
        // is kept.
        VERIFICAR_OK(r.carregar(QStringLiteral(KORVALD_SOURCE_DIR "/reports/REL16.rpt")));
        VERIFICAR_OK(r.executar(b(), {}));
        VERIFICAR_OK(r.exportarPdf(pdf));
        QProcess p;
        // pdftotext must be on PATH. With "-layout" and "-" it writes the page text, in page
        // order, to standard output.
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(p.waitForFinished(60000));
        // The PDF may carry the typographic ligatures of the font.
        const QString texto = QString::fromUtf8(p.readAllStandardOutput())
                                  .replace(QChar(0xFB01), u"fi"_s)
                                  .simplified();
        for (const QString& s :
             {u"Item 1"_s, u"JAN - JANELA DE CORRER"_s, u"Perfis e Acessórios Adicionais"_s,
              u"Perfil P1 6,000 2 Sim"_s, u"Acessório A1 3 Não"_s, u"Itens calculados: 1"_s})
            QVERIFY2(texto.contains(s), qPrintable(u"falta \""_s + s + u"\" em: "_s + texto));
    }

    // Enter in the measure box keeps the measure just typed and saves.
    void enterNaMedida()
    {
        db::VariavelItem l;
        l.variavel = u"E"_s;
        l.ligacao = u" "_s;
        l.formula = u"E"_s;
        // A single variable with no link and formula E, which makes it a measure the user must
        // enter.
        quotes::FrmDesVidro d(u"POR"_s, quotes::prepararVariaveis({l}));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        achar<QTableWidget>(&d, u"DBGrid1"_s)->setCurrentCell(0, 1);
        auto* medida = achar<QLineEdit>(&d, u"medVar"_s);
        medida->selectAll();
        QTest::keyClicks(medida, u"0,3"_s);
        // Return in the measure box both takes the typed "0,3" and accepts the dialog. The measure
        // is kept with a dot, "0.3".
        QTest::keyClick(medida, Qt::Key_Return);
        QVERIFY2(dialogos_->mensagens.isEmpty(), qPrintable(dialogos_->textos().join(u" / "_s)));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.linhas().first().formula, u"0.3"_s);
    }

    void prepararVariaveis()
    {
        QList<db::VariavelItem> linhas(4);
        linhas[0].variavel = u"E"_s;
        linhas[0].formula = u"E"_s;
        linhas[1].variavel = u"F"_s;
        linhas[1].formula = u"E*2"_s;
        linhas[2].variavel = u"G"_s;
        linhas[2].formula = u"1,5"_s;
        linhas[3].variavel = u"K"_s;
        linhas[3].formula = u"0.3"_s;
        const auto p = quotes::prepararVariaveis(linhas);
        // Lines whose formula is their own name, or a plain number such as "1,5" or "0.3", are
        // entries: 0, 2 and 3. F's "E*2" is not.
        QCOMPARE(p.entradas, (QList<int>{0, 2, 3}));
        // An entry named by itself starts at "0". A computed line keeps its formula.
        QCOMPARE(p.todas.at(0).formula, u"0"_s);
        QCOMPARE(p.todas.at(1).formula, u"E*2"_s);
    }

    // "OK !!! Inserir Medida" and "Salvar e Encerrar Operação".
    void conferenciaDasMedidas_data()
    {
        QTest::addColumn<QString>("ligacao");
        QTest::addColumn<QString>("medida");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("guardada");
        // Without a link a zero measure is refused and the dialog is not accepted. With the link
        // "L-0,1" a zero is allowed.
        QTest::newRow("zero sem grupo")
            << u" "_s << u"0"_s
            << QStringList{u"Existem valores 0 na MEDIDA da VARIÁVEL ( E ) . Quando a linha não tem fórmula de LIGAÇÃO é Obrigatório o preenchimento da MEDIDA. Preencha corretamente para continuar."_s}
            << false << u"0"_s;
        QTest::newRow("zero no grupo") << u"L-0,1"_s << u"0"_s << QStringList{} << true << u"0"_s;
        // A blank measure is refused when inserted, yet the save still accepts, keeping the
        // earlier "0".
        QTest::newRow("vazio recusado")
            << u"L-0,1"_s << u" "_s << QStringList{u"Preencha corretamente a medida da variável."_s}
            << true << u"0"_s;
        // A text that is no number is refused by name and nothing is stored.
        for (const QString& t : {u"abc"_s, u"1.50,0"_s})
            QTest::newRow(qPrintable(u"recusado "_s + t))
                << u"L-0,1"_s << t << QStringList{ui::mensagemNumeroInvalido(u"MEDIDA"_s, t)}
                << true << u"0"_s;
        // A comma is stored as a dot. A dot followed by three digits groups thousands ("1.500" →
        // 1500), while "0.25" stays a decimal.
        QTest::newRow("virgula") << u" "_s << u"0,5"_s << QStringList{} << true << u"0.5"_s;
        // Dots group thousands, as everywhere a person types a number.
        QTest::newRow("milhar") << u" "_s << u"1.500"_s << QStringList{} << true << u"1500"_s;
        QTest::newRow("milhar e decimais")
            << u" "_s << u"1.234,5"_s << QStringList{} << true << u"1234.5"_s;
        QTest::newRow("ponto decimal") << u" "_s << u"0.25"_s << QStringList{} << true << u"0.25"_s;
    }
    void conferenciaDasMedidas()
    {
        QFETCH(QString, ligacao);
        QFETCH(QString, medida);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, aceito);
        QFETCH(QString, guardada);
        db::VariavelItem l;
        l.variavel = u"E"_s;
        l.ligacao = ligacao;
        l.formula = u"E"_s;
        quotes::FrmDesVidro d(u"POR"_s, quotes::prepararVariaveis({l}));
        achar<QTableWidget>(&d, u"DBGrid1"_s)->setCurrentCell(0, 1);
        achar<QLineEdit>(&d, u"medVar"_s)->setText(medida);
        // cmdAltAce inserts the measure into the selected line, and Command2 saves and closes.
        achar<QPushButton>(&d, u"cmdAltAce"_s)->click();
        achar<QPushButton>(&d, u"Command2"_s)->click();
        QCOMPARE(dialogos_->textos(), mensagens);
        QCOMPARE(d.result() == QDialog::Accepted, aceito);
        QCOMPARE(d.linhas().first().formula, guardada);
    }

    // A read of the quote store whose table is gone answers a failure: never
    // an empty list, "not found" or "the quote no longer exists".
    void leituraQueFalhaNaoEhVazia_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<LeituraVenda>("ler");
        // A result that tests true gives an empty string. Otherwise the result's own message is
        // returned.
        const auto falha = [](const auto& r) { return r ? QString() : r.mensagem(); };
        // Adds one row: the table to drop, and the read that must fail once it is gone.
        const auto linha = [](const char* tag, const char16_t* tabela, LeituraVenda ler) {
            QTest::newRow(tag) << QString::fromUtf16(tabela) << std::move(ler);
        };
        linha("listarVendas", u"vendas",
              [=](QSqlDatabase b) { return falha(db::listarVendas(b, db::ListaVendas::Ativas)); });
        linha("cabecalhosVendas", u"vendas",
              [=](QSqlDatabase b) { return falha(db::cabecalhosVendas(b, {1})); });
        linha("lerVenda", u"vendas", [=](QSqlDatabase b) { return falha(db::lerVenda(b, 1)); });
        linha("vendaExiste", u"vendas",
              [=](QSqlDatabase b) { return falha(db::vendaExiste(b, 1)); });
        linha("itensDaVenda", u"itens vendas calculo",
              [=](QSqlDatabase b) { return falha(db::itensDaVenda(b, 1)); });
        linha("variaveisDoItem", u"itens variavel",
              [=](QSqlDatabase b) { return falha(db::variaveisDoItem(b, 1, 1)); });
        linha("variaveisDoItemDoProduto", u"variaveis",
              [=](QSqlDatabase b) { return falha(db::variaveisDoItemDoProduto(b, u"JC2F"_s)); });
        linha("localizarVendas", u"vendas",
              [=](QSqlDatabase b) { return falha(db::localizarVendas(b, u"M"_s)); });
        linha("listarClientes", u"clientes",
              [=](QSqlDatabase b) { return falha(db::listarClientes(b)); });
        linha("listarAcabamentos", u"precos anodizacao",
              [=](QSqlDatabase b) { return falha(db::listarAcabamentos(b)); });
        linha("acabamento", u"precos anodizacao",
              [=](QSqlDatabase b) { return falha(db::acabamento(b, 1)); });
        linha("listarVidros", u"precos vidros",
              [=](QSqlDatabase b) { return falha(db::listarVidros(b)); });
        linha("listarProdutos", u"produtos",
              [=](QSqlDatabase b) { return falha(db::listarProdutos(b)); });
        linha("acharProduto", u"produtos",
              [=](QSqlDatabase b) { return falha(db::acharProduto(b, u"JC2F"_s)); });
        linha("produtoPorDescricao", u"produtos",
              [=](QSqlDatabase b) { return falha(db::produtoPorDescricao(b, u"X"_s)); });
        linha("figuraProduto", u"produtos",
              [=](QSqlDatabase b) { return falha(db::figuraProduto(b, u"JC2F"_s)); });
        linha("observacaoVariavel", u"variaveis",
              [=](QSqlDatabase b) { return falha(db::observacaoVariavel(b, u"JC2F"_s, u"A"_s)); });
        linha("barrasDaVenda", u"sobras2",
              [=](QSqlDatabase b) { return falha(db::barrasDaVenda(b, 1)); });
        linha("acessoriosDaVenda", u"Ace2",
              [=](QSqlDatabase b) { return falha(db::acessoriosDaVenda(b, 1)); });
        linha("acessorioExiste", u"acessorios",
              [=](QSqlDatabase b) { return falha(db::acessorioExiste(b, u"X"_s)); });
        // The writes that read first: a failed read is not "gone", and an
        // item is not stored again as new because its look-up failed.
        linha("armazenarVenda", u"vendas",
              [=](QSqlDatabase b) { return falha(db::armazenarVenda(b, 1, true)); });
        // A new quote with item 1. Dropping the items table makes the write's look-up of that item
        // fail.
        linha("gravarVenda", u"itens vendas calculo", [=](QSqlDatabase b) {
            db::GravacaoVenda g;
            g.nova = true;
            g.cabecalho.nomeCliente = u"X"_s;
            db::ItemVenda i;
            i.sequencia = 1;
            g.item = i;
            return falha(db::gravarVenda(b, g));
        });
    }
    void leituraQueFalhaNaoEhVazia()
    {
        QFETCH(QString, tabela);
        QFETCH(LeituraVenda, ler);
        const QByteArray tag(QTest::currentDataTag());
        // Only reads run against the intact schema. The two writes run once, after the drop, so
        // nothing is written before the failure is checked.
        if (tag != "armazenarVenda" && tag != "gravarVenda")
            QVERIFY(ler(b()).isEmpty()); // the read works on the whole schema
        // db::id quotes the table name, as names such as "itens vendas calculo" contain blanks.
        QVERIFY(db::executar(b(), u"DROP TABLE "_s + db::id(tabela)).ok());
        const QString erro = ler(b());
        QVERIFY(!erro.isEmpty());
        // The failure must carry the database's error, never the wording used when a quote has
        // simply been deleted.
        QVERIFY2(!erro.contains(u"não existe mais"_s), qPrintable(erro));
    }
};

// QTEST_MAIN builds the application object and runs every private slot in turn, with init and
// cleanup around each one and around each data row.
QTEST_MAIN(TstOrcamentos)
#include "tst_orcamentos.moc"
