// The proposal of a job calculated by the engine: the template of a first
// proposal, one stored row per sale, the printout holding the latest edit,
// validation, refused writes, and activation that keeps what is typed.
#include "apoio.h"
#include "costing/frmorcaprop.h"
#include "costing/servicos.h"
#include "db/bancoteste.h"
#include "db/proposta.h"
#include "platform/ui/dialogos.h"
#include "report/relatorio.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using apoio::contar;
using apoio::valor;

namespace {

// Runs pdftotext with -layout and "-" as the output, so the text arrives on standard output. If
// the process fails or does not finish within 30 s, the function returns a marker string instead,
// so the contains() checks that follow fail and print that marker.
QString textoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000))
        return u"<pdftotext falhou>"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fills the texts of a complete proposal.
void preencher(costing::frmOrcaProp& j)
{
    // Fills the city/date and every free text, so a test can blank only the fields it checks.
    // Customer and job are not set here; they come from the calculated job when the form loads.
    j.definirTexto(u"txtCidadeData"_s, u"Campinas, 12 de dezembro"_s);
    j.definirTexto(u"txtObs1"_s, u"Conforme projeto"_s);
    j.definirTexto(u"txtPrazoEntrega"_s, u"20 dias"_s);
    j.definirTexto(u"txtValidadeProposta"_s, u"10 dias"_s);
    j.definirTexto(u"txtCondicoes"_s, u"À vista"_s);
    j.definirTexto(u"txtDescricao"_s, u"Janelas de correr"_s);
    j.definirTexto(u"txtObs2"_s, u"Atenciosamente"_s);
    j.definirTexto(u"txtApresentacao"_s, u"Prezados senhores"_s);
}

} // namespace

// Each test runs on a new temporary database holding the example job. That job is already
// calculated, and every dialog goes to a scripted recorder instead of the screen.
class TestOrcaProp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void primeiraPropostaUsaOModeloEAObra();
    void gravarUmaLinhaPorVenda();
    void validacao_data();
    void validacao();
    void impressaoLevaAUltimaEdicao();
    void recusaGravarQuandoOutraObraFoiCalculada();
    void ativacaoNaoApagaODigitado();

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    ui::DialogosRoteiro dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;
};

void TestOrcaProp::init()
{
    // The database must open before it is filled. The dialog scope is installed before the
    // calculation so any message raised there is captured. The recorder is then cleared so each
    // test starts with no messages.
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(obrateste::preencher(banco_->banco()));
    dialogos_ = ui::DialogosRoteiro();
    escopo_ = std::make_unique<ui::DialogosNoEscopo>(&dialogos_);
    QVERIFY(apoio::calcularExemplo());
    dialogos_.limpar();
}

void TestOrcaProp::cleanup()
{
    // Resets the services before the database goes away. The capturing lambdas installed by a test
    // refer to that test's local variables and must not run once it has returned.
    costing::definirServicos({});
    escopo_.reset();
    banco_.reset();
}

void TestOrcaProp::primeiraPropostaUsaOModeloEAObra()
{
    // The proposal printed last (another job) is the template.
    apoio::executar(
        u"INSERT INTO relproposta (cidade, cliente, obra, condicoes, \"Text1\", \"Text4\") "
        u"VALUES ('Santos', 'Outro', 'Outra obra', '50% de entrada', 'Sem preço', "
        u"'Branco')"_s);
    // The form loads on construction. The stored relproposta row from another job supplies the
    // template texts (city, conditions, Text1), while the identity, pieces, price and finish come
    // from the calculated sale 1.
    costing::frmOrcaProp j;
    QCOMPARE(j.venda(), u"1"_s);
    QCOMPARE(j.texto(u"txtCidadeData"_s), u"Santos"_s);
    QCOMPARE(j.texto(u"txtCondicoes"_s), u"50% de entrada"_s);
    QCOMPARE(j.texto(u"Text1"_s), u"Sem preço"_s);
    // The job's own identity, pieces, price and colour; the customer's name
    // without the internal code and no placeholder phone (no record here).
    QCOMPARE(j.texto(u"txtCliente"_s), u"Maria"_s);
    QCOMPARE(j.texto(u"txtObra"_s), u"Casa"_s);
    QCOMPARE(j.texto(u"txtQtPecas"_s), u"2"_s);
    // The item line later prints at 455,84 for each of the 2 pieces, so 2 x 455,84 = 911,68.
    QCOMPARE(j.texto(u"txtPrecoVista"_s), u"R$ 911,68"_s);
    QCOMPARE(j.texto(u"Text4"_s), u"1 - Natural - - - Anodizado"_s);
    QCOMPARE(j.texto(u"txtTelefone"_s), u""_s);
    // Empty free texts: the prompt, or a blank for Obs. 2 and 3.
    QCOMPARE(j.texto(u"Text2"_s),
             u"Preencha este campo corretamente no 'Menu Relatórios / Apresentação da Empresa'"_s);
    // Obs. 2 and Obs. 3 left empty become a single space, not the prompt that Text2 shows.
    QCOMPARE(j.texto(u"Text10"_s), u" "_s);
    QCOMPARE(j.texto(u"Text11"_s), u" "_s);
}

void TestOrcaProp::gravarUmaLinhaPorVenda()
{
    costing::frmOrcaProp j;
    preencher(j);
    // An empty Text5 is stored as a single space, as the check on relproposta below shows.
    j.definirTexto(u"Text5"_s, u""_s);
    QVERIFY(j.Gravar());
    j.definirTexto(u"txtObs2"_s, u"Obrigado"_s);
    // A second save of the same sale rewrites its stored row instead of adding one. Both tables
    // still hold a single row, with the later Obs. 2.
    QVERIFY(j.Gravar());
    QVERIFY2(dialogos_.mensagens.isEmpty(), qPrintable(dialogos_.textos().join(u'\n')));

    QCOMPARE(contar(u"RelPropostaArmazena"_s), 1);
    QCOMPARE(contar(u"relproposta"_s), 1);
    QCOMPARE(valor(u"SELECT obs2 FROM \"RelPropostaArmazena\" WHERE \"Venda\" = 1"_s).toString(),
             u"Obrigado"_s);
    QCOMPARE(valor(u"SELECT obs2 FROM relproposta"_s).toString(), u"Obrigado"_s);
    QCOMPARE(valor(u"SELECT \"Text5\" FROM relproposta"_s).toString(), u" "_s);
    // The customer as the proposal prints it: without the internal code.
    QCOMPARE(valor(u"SELECT cliente FROM \"RelPropostaArmazena\""_s).toString(), u"Maria"_s);

    // Reopened: the sale's own proposal.
    costing::frmOrcaProp outra;
    // A form built after the save loads the stored proposal of sale 1, not the template from
    // relproposta.
    QCOMPARE(outra.texto(u"txtObs2"_s), u"Obrigado"_s);
}

void TestOrcaProp::validacao_data()
{
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<bool>("imprimir");
    // An empty message means the save succeeds with no dialog and one stored row. In that case the
    // title is unused.
    QTest::addColumn<QString>("mensagem"); // empty: stored without a word
    QTest::addColumn<QString>("titulo");
    // What a workshop may not have is optional.
    QTest::newRow("textos livres em branco")
        << QStringList{u"txtTelefone"_s,     u"txtObs1"_s,
                       u"txtPrazoEntrega"_s, u"txtValidadeProposta"_s,
                       u"txtCondicoes"_s,    u"txtDescricao"_s,
                       u"txtObs2"_s,         u"txtApresentacao"_s}
        << false << QString() << QString();
    // Everything missing in one message, titled for the button pressed.
    QTest::newRow("cidade ao salvar")
        << QStringList{u"txtCidadeData"_s} << false
        << u"Preencha antes de salvar a proposta:\n- Cidade/Data"_s << u"Gravação"_s;
    QTest::newRow("cidade, cliente e obra ao imprimir")
        << QStringList{u"txtObra"_s, u"txtCidadeData"_s, u"txtCliente"_s} << true
        << u"Preencha antes de imprimir a proposta:\n- Cidade/Data\n- Cliente\n- Obra"_s
        << u"Impressão"_s;
}

void TestOrcaProp::validacao()
{
    QFETCH(QStringList, campos);
    QFETCH(bool, imprimir);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    QStringList abertos;
    costing::Servicos s;
    // Records which report files would be opened, so a refused print can be shown to open nothing.
    s.abrirRelatorioComParametros = [&](const QString& arquivo, const QVariantHash&) {
        abertos << arquivo;
    };
    costing::definirServicos(s);
    costing::frmOrcaProp j;
    preencher(j);
    for (const QString& c : std::as_const(campos))
        j.definirTexto(c, u"   "_s);
    // The print button gives no return value, so that path is judged only by dialogs and tables.
    // The save path also compares Gravar's result.
    if (imprimir)
        j.findChild<QPushButton*>(u"cmdImpressao"_s)->click();
    else
        QCOMPARE(j.Gravar(), mensagem.isEmpty());
    if (mensagem.isEmpty()) {
        QVERIFY2(dialogos_.mensagens.isEmpty(), qPrintable(dialogos_.textos().join(u'\n')));
        QCOMPARE(contar(u"RelPropostaArmazena"_s), 1);
        return;
    }
    QCOMPARE(dialogos_.textos(), QStringList{mensagem});
    QCOMPARE(dialogos_.mensagens.first().titulo, titulo);
    QCOMPARE(dialogos_.mensagens.first().icone, ui::Icone::Aviso);
    // After a refusal the form is back on its first tab.
    QCOMPARE(j.findChild<QTabWidget*>()->currentIndex(), 0);
    QVERIFY(abertos.isEmpty());
    QCOMPARE(contar(u"RelPropostaArmazena"_s), 0);
    QCOMPARE(contar(u"relproposta"_s), 0);
}

void TestOrcaProp::impressaoLevaAUltimaEdicao()
{
    QTemporaryDir saida;
    QStringList abertos;
    QString pdf;
    int paginas = 0;
    QVariantHash usados;
    costing::Servicos s;
    // Renders the report to a real PDF in the temporary folder. nomepdf is removed from the copy
    // passed to executar, and the rest go in as its parameters. The page count is read even when a
    // step failed, which a warning reports.
    s.abrirRelatorioComParametros = [&](const QString& arquivo, const QVariantHash& p) {
        abertos << arquivo;
        usados = p;
        QVariantHash fontes = p;
        fontes.remove(u"nomepdf"_s);
        report::Relatorio r;
        pdf = QDir(saida.path()).filePath(arquivo + u".pdf"_s);
        db::Resultado feito = r.carregar(QStringLiteral(KORVALD_SOURCE_DIR "/reports/") + arquivo);
        if (feito)
            feito = r.executar(db::ConexaoBanco::banco(), fontes);
        if (feito)
            feito = r.exportarPdf(pdf);
        if (!feito)
            qWarning("%s", qPrintable(feito.mensagem()));
        paginas = r.paginas();
    };
    costing::definirServicos(s);

    costing::frmOrcaProp j;
    preencher(j);
    QVERIFY(j.Gravar());
    // Edited and printed without another save.
    j.definirTexto(u"txtCondicoes"_s, u"Entrada de 30% e saldo na entrega"_s);
    // Answers No to the question about adding the company presentation, so only the proposal page
    // is printed.
    dialogos_.responder({ui::Resposta::Nao});
    j.findChild<QPushButton*>(u"cmdImpressao"_s)->click();

    QCOMPARE(abertos, QStringList{u"rel37.rpt"_s});
    QCOMPARE(dialogos_.mensagens.last().texto, u"Imprimir também a apresentação da empresa?"_s);
    const QString texto = textoDoPdf(pdf);
    QVERIFY2(texto.contains(u"Entrada de 30% e saldo na entrega"_s), qPrintable(texto));
    // Printing also stored the edited conditions, even without another press of save.
    QCOMPARE(
        valor(u"SELECT condicoes FROM \"RelPropostaArmazena\" WHERE \"Venda\" = 1"_s).toString(),
        u"Entrada de 30% e saldo na entrega"_s);

    QCOMPARE(paginas, 1);
    // The PDF name is built from the sale number and the customer's name.
    QCOMPARE(usados.value(u"nomepdf"_s).toString(), u"Proposta 1 - Maria"_s);
    // The item line with its price, and a total equal to it.
    QVERIFY2(texto.contains(u"455,84"_s) && texto.contains(u"911,68"_s), qPrintable(texto));
    // The printout contains neither of these strings.
    QVERIFY2(!texto.contains(u"0xx"_s) && !texto.contains(u"00012"_s), qPrintable(texto));

    // Yes adds the company presentation as the last page of the same document.
    dialogos_.responder({ui::Resposta::Sim});
    j.findChild<QPushButton*>(u"cmdImpressao"_s)->click();
    QCOMPARE(abertos.mid(1), QStringList{u"rel37.rpt"_s});
    QCOMPARE(paginas, 2);
    QVERIFY2(textoDoPdf(pdf).contains(u"Prezados senhores"_s), qPrintable(textoDoPdf(pdf)));
}

void TestOrcaProp::recusaGravarQuandoOutraObraFoiCalculada()
{
    costing::frmOrcaProp j;
    preencher(j);
    // Changing the sale number in reltotal stands for another job calculated while the form was
    // open.
    apoio::executar(u"UPDATE reltotal SET numvenda = 7"_s);
    // The save is refused with the db::kTrabalhoSubstituido text, nothing is stored, and the form
    // switches to sale 7.
    QVERIFY(!j.Gravar());
    QCOMPARE(dialogos_.textos(), QStringList{QString::fromUtf16(db::kTrabalhoSubstituido)});
    QCOMPARE(contar(u"RelPropostaArmazena"_s), 0);
    QCOMPARE(contar(u"relproposta"_s), 0);
    QCOMPARE(j.venda(), u"7"_s);
}

void TestOrcaProp::ativacaoNaoApagaODigitado()
{
    QMdiArea area;
    auto* j = new costing::frmOrcaProp;
    auto* outra = new QWidget;
    // addSubWindow gives the area ownership of both widgets, so the raw new needs no delete.
    QMdiSubWindow* sj = area.addSubWindow(j);
    QMdiSubWindow* so = area.addSubWindow(outra);
    area.show();
    // Waits until the area is exposed, so the later activation changes really happen.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Activating before filling makes the later switch away and back a real deactivation and
    // reactivation.
    area.setActiveSubWindow(sj);
    preencher(*j);
    j->definirTexto(u"txtTelefone"_s, u"(019) 3232-0000"_s);

    area.setActiveSubWindow(so);
    // Re-activation must not reload over what was typed. Because the proposal is complete, it is
    // stored on this reactivation without any dialog.
    area.setActiveSubWindow(sj);
    QCOMPARE(j->texto(u"txtTelefone"_s), u"(019) 3232-0000"_s);
    QCOMPARE(j->texto(u"txtCidadeData"_s), u"Campinas, 12 de dezembro"_s);
    // A complete proposal is stored on activation, silently.
    QCOMPARE(
        valor(u"SELECT \"Telefone\" FROM \"RelPropostaArmazena\" WHERE \"Venda\" = 1"_s).toString(),
        u"(019) 3232-0000"_s);
    QVERIFY(dialogos_.mensagens.isEmpty());

    // A new calculation of another sale: the window shows the new job.
    apoio::executar(u"UPDATE reltotal SET numvenda = 9, \"NObra\" = 'Galpão'"_s);
    // After reltotal names sale 9, the same reactivation reloads the form with the new job.
    area.setActiveSubWindow(so);
    area.setActiveSubWindow(sj);
    QCOMPARE(j->venda(), u"9"_s);
    QCOMPARE(j->texto(u"txtObra"_s), u"Galpão"_s);
}

QTEST_MAIN(TestOrcaProp)
#include "tst_orcaprop.moc"
