// The cost detail over a job calculated by the engine: the figures against a
// hand computation, the note lists, and the writes it refuses.
#include "apoio.h"
#include "calc/planocorte.h"
#include "costing/frmcustodetalhe.h"
#include "db/bancoteste.h"
#include "db/custos.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using apoio::campo;
using apoio::contar;
using apoio::digitar;
using apoio::valor;

// Each test runs on a fresh temporary database filled with the example workshop, with quote 1
// already calculated by the engine, so the cost window always opens on sale 1 with the same
// figures. Dialogs go to a script that records what would have been shown and answers questions
// from a queue.
class TestCustoDetalhe : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the database is made and filled, the dialog scope is installed, and only
    // then is the example calculated. This way the calculation's messages are caught by the script
    // and never pop up.
    void init();
    // Undoes init in reverse order, dropping the dialog scope before the database it may still
    // touch.
    void cleanup();

    void figurasDaObra_data();
    void figurasDaObra();
    void carregaOsGastosGravadosDaVenda();
    void linhaDeGastosPerdidaEIncluida();
    void excluirNotaSoDaVenda();
    void notasIguaisEPrompt();
    void recusaGravarQuandoOutraObraFoiCalculada();
    void semObraCalculadaNadaGrava();
    void numeroIlegivelRecusado_data();
    void numeroIlegivelRecusado();
    void planoOtimizadoOferecidoQuandoARegraDesperdicaMais();

private:
    // Finds a button by object name and clicks it. If the button is missing, a failure naming it
    // is recorded and there is no click.
    void clicar(QWidget* w, const QString& botao)
    {
        auto* b = w->findChild<QPushButton*>(botao);
        QVERIFY2(b, qPrintable(botao));
        b->click();
    }

    // Held by pointer so that init builds a new database for every test and cleanup destroys it.
    std::unique_ptr<db::BancoTemporario> banco_;
    // Records each message as text, title and icon, and gives the answers queued with responder to
    // questions in order.
    ui::DialogosRoteiro dialogos_;
    // Built from the address of dialogos_ after that member is reset, so the scope never points at
    // a script left over from an earlier test.
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;
};

void TestCustoDetalhe::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(obrateste::preencher(banco_->banco()));
    // A new script, so no queued answer or recorded message carries over from the previous test.
    dialogos_ = ui::DialogosRoteiro();
    escopo_ = std::make_unique<ui::DialogosNoEscopo>(&dialogos_);
    // The calculation writes reltotal, gastos and the cut summary that the window later loads.
    QVERIFY(apoio::calcularExemplo());
    // Messages from the calculation are dropped, so each test sees only the ones its own clicks
    // cause.
    dialogos_.limpar();
}

void TestCustoDetalhe::cleanup()
{
    escopo_.reset();
    banco_.reset();
}

void TestCustoDetalhe::figurasDaObra_data()
{
    // The example job as the calculation leaves it: TotGeralObra 911,68,
    // TotBrtObr 836,80, TotKgBar 9,000, TotSbrAlu 3,33 (net 5,67), frames
    // 1,5 x 2,1 x 2 = 6,30 m2. With no inputs the profit is 911,68 - 836,80
    // = 74,88.
    // inputs: kgbruto kgliquido m2obra reaisdia dia reaishora hora outros diversos icm
    QTest::addColumn<QStringList>("entradas");
    // txtdiaHora txtConfeccao Text1 Text2 GastosIcm txtRSMaoObra
    QTest::addColumn<QStringList>("esperado");
    // Whether lblLucro ends up visible. It is true in every row whose profit is zero or negative,
    // the 0,00 row included.
    QTest::addColumn<bool>("semLucro");
    // True only in the row that fills both weight prices, the one case that must raise the
    // warning.
    QTest::addColumn<bool>("avisoPesos");

    // An empty entry leaves its box empty, which the window reads as nothing typed.
    const QString z = u""_s;
    // 100 x 2,5 + 20 x 3 = 310; 74,88 - 310 = -235,12.
    QTest::newRow("dias com vírgula e horas")
        << QStringList{z, z, z, u"100"_s, u"2,5"_s, u"20"_s, u"3"_s, z, z, z}
        << QStringList{u"310,00"_s, u"0,00"_s, u"0,00"_s, u"310,00"_s, u"0,00"_s, u"-235,12"_s}
        << true << false;
    // 6,30 m2 x 10 + 9 kg x 2 = 81; 74,88 - 81 = -6,12.
    QTest::newRow("peso bruto e m²")
        << QStringList{u"2"_s, z, u"10"_s, z, z, z, z, z, z, z}
        << QStringList{u"0,00"_s, u"81,00"_s, u"0,00"_s, u"81,00"_s, u"0,00"_s, u"-6,12"_s} << true
        << false;
    // (9 - 3,33) x 3 = 17,01; 74,88 - 17,01 = 57,87.
    QTest::newRow("peso líquido") << QStringList{z, u"3"_s, z, z, z, z, z, z, z, z}
                                  << QStringList{u"0,00"_s,  u"17,01"_s, u"0,00"_s,
                                                 u"17,01"_s, u"0,00"_s,  u"57,87"_s}
                                  << false << false;
    // Both: the message, the net field cleared, 9 x 2 = 18 counts.
    QTest::newRow("os dois pesos: só o bruto conta")
        << QStringList{u"2"_s, u"3"_s, z, z, z, z, z, z, z, z}
        << QStringList{u"0,00"_s, u"18,00"_s, u"0,00"_s, u"18,00"_s, u"0,00"_s, u"56,88"_s} << false
        << true;
    // 5 + 7,5 = 12,50; ICM 1 % of 911,68 = 9,12;
    // 911,68 - 9,12 - 836,80 - 12,50 = 53,26.
    QTest::newRow("ICM e gastos") << QStringList{z, z, z, z, z, z, z, u"5"_s, u"7,5"_s, u"1"_s}
                                  << QStringList{u"0,00"_s,  u"0,00"_s, u"12,50"_s,
                                                 u"12,50"_s, u"9,12"_s, u"53,26"_s}
                                  << false << false;
    // Thousands typed as a person writes them: 1.500 is fifteen hundred.
    // 74,88 - 1500 = -1425,12.
    QTest::newRow("milhar digitado")
        << QStringList{z, z, z, z, z, z, z, u"1.500"_s, z, z}
        << QStringList{u"0,00"_s, u"0,00"_s, u"1500,00"_s, u"1500,00"_s, u"0,00"_s, u"-1425,12"_s}
        << true << false;
    // 1.000,50 x 2 = 2001; 74,88 - 2001 = -1926,12.
    QTest::newRow("milhar com centavos")
        << QStringList{z, z, z, u"1.000,50"_s, u"2"_s, z, z, z, z, z}
        << QStringList{u"2001,00"_s, u"0,00"_s, u"0,00"_s, u"2001,00"_s, u"0,00"_s, u"-1926,12"_s}
        << true << false;
    // 74,88 - 74,88 = 0,00. A profit of exactly zero still shows the no-profit label.
    QTest::newRow("lucro exatamente zero")
        << QStringList{z, z, z, z, z, z, z, u"74,88"_s, z, z}
        << QStringList{u"0,00"_s, u"0,00"_s, u"74,88"_s, u"74,88"_s, u"0,00"_s, u"0,00"_s} << true
        << false;
}

// Opens the window, checks the figures it loads from the calculation, types the ten inputs of the
// row, and clicks Command1. It then compares the six result boxes, the label, the warning, and
// what was stored.
void TestCustoDetalhe::figurasDaObra()
{
    QFETCH(QStringList, entradas);
    QFETCH(QStringList, esperado);
    QFETCH(bool, semLucro);
    QFETCH(bool, avisoPesos);

    costing::frmcustodetalhe janela;
    QCOMPARE(janela.venda(), u"1"_s);
    QCOMPARE(campo(&janela, u"cliente"_s)->text(), u"00012 - Maria"_s);
    QCOMPARE(campo(&janela, u"txtKgTotal"_s)->text(), u"9,000"_s);
    // Net weight is gross minus offcuts: 9,000 - 3,33 = 5,670.
    QCOMPARE(campo(&janela, u"txtkgliquido"_s)->text(), u"5,670"_s);
    QCOMPARE(campo(&janela, u"M2caiilharia"_s)->text(), u"6,30"_s);
    QCOMPARE(campo(&janela, u"Rliquido"_s)->text(), u"5,80"_s);
    QCOMPARE(campo(&janela, u"Text3"_s)->text(), u"672,00"_s);
    QCOMPARE(campo(&janela, u"M2VidroCal"_s)->text(), u"11,20"_s);
    QCOMPARE(campo(&janela, u"txtPrcTotObr"_s)->text(), u"911,68"_s);
    QCOMPARE(campo(&janela, u"txtRSBrutosObra"_s)->text(), u"836,80"_s);
    QCOMPARE(campo(&janela, u"txtPorcent"_s)->text(), u"10,00"_s);
    // Dropped so that only messages raised by Command1 are compared below.
    dialogos_.limpar();

    // Same order as the entradas column, so entry i goes into box i.
    const QStringList nomes{u"kgbruto"_s,       u"kgliquido"_s, u"m2obra"_s, u"reaisdia"_s,
                            u"dia"_s,           u"reaishora"_s, u"hora"_s,   u"gastosoutros"_s,
                            u"gastodiversos"_s, u"icm"_s};
    // digitar clears the box before setting it, so no loaded value is mixed with the typed one.
    for (int i = 0; i < nomes.size(); ++i)
        digitar(&janela, nomes.at(i), entradas.at(i));
    // Command1 computes the results and stores the inputs and figures.
    clicar(&janela, u"Command1"_s);

    const QStringList resultados{u"txtdiaHora"_s, u"txtConfeccao"_s, u"Text1"_s,
                                 u"Text2"_s,      u"GastosIcm"_s,    u"txtRSMaoObra"_s};
    for (int i = 0; i < resultados.size(); ++i)
        QCOMPARE(campo(&janela, resultados.at(i))->text(), esperado.at(i));
    // The window is never shown, so isVisible would be false for everything. isVisibleTo checks
    // the label's own visibility within the window.
    QCOMPARE(janela.findChild<QLabel*>(u"lblLucro"_s)->isVisibleTo(&janela), semLucro);
    if (avisoPesos) {
        QCOMPARE(dialogos_.textos(),
                 QStringList{u"não preencha 'R$ do peso bruto' e 'R$ do peso líquido'. Preencha "
                             u"um ou outro!"_s});
        // After the warning the net box holds 0, so only the gross weight counts: 9 x 2 = 18,00.
        QCOMPARE(campo(&janela, u"kgliquido"_s)->text(), u"0"_s);
    } else {
        // Any message at all fails here, and the failure lists their texts.
        QVERIFY2(dialogos_.mensagens.isEmpty(), qPrintable(dialogos_.textos().join(u'\n')));
    }

    // Stored: the inputs with a decimal point, and one row of figures.
    QCOMPARE(contar(u"gastos"_s), 1);
    // Example: "2,5" is read as 2.5 and stored as 2.5. An empty entry gives no value, and value_or
    // turns that into 0.
    const double dia = ui::lerNumeroDigitado(entradas.at(4)).value_or(0);
    QCOMPARE(valor(u"SELECT dia FROM gastos WHERE numerovenda = '1'"_s).toDouble(), dia);
    QCOMPARE(contar(u"detalhesobra"_s), 1);
    QCOMPARE(valor(u"SELECT \"RSMaoObra\" FROM detalhesobra"_s).toDouble(),
             ui::lerNumeroBr(esperado.last()).value());
    QCOMPARE(valor(u"SELECT \"Confeccao\" FROM detalhesobra"_s).toDouble(),
             ui::lerNumeroBr(esperado.at(1)).value());
}

// Three texts that cannot be read as a number, each in a different box with the label the message
// must name.
void TestCustoDetalhe::numeroIlegivelRecusado_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("rotulo");
    // The group after a thousands point must have three digits, so "1.50,00" cannot be read.
    QTest::newRow("grupo de dois") << u"reaisdia"_s << u"1.50,00"_s << u"R$ por dia"_s;
    QTest::newRow("letras") << u"gastosoutros"_s << u"mil"_s << u"Gastos, Luz ou outros"_s;
    QTest::newRow("duas vírgulas") << u"icm"_s << u"1,5,0"_s << u"ICM da nota"_s;
}

// A text that is not a number is refused with a message naming the box: it
// is never taken as 0, the box keeps it, and nothing is stored.
void TestCustoDetalhe::numeroIlegivelRecusado()
{
    QFETCH(QString, caixa);
    QFETCH(QString, texto);
    QFETCH(QString, rotulo);
    // Known non-zero values are stored first, so a refusal can be seen to leave them as they were
    // instead of writing 0.
    apoio::executar(u"UPDATE gastos SET reaisdia = 80, gastosoutros = 5, icm = 2 "
                    u"WHERE numerovenda = '1'"_s);
    costing::frmcustodetalhe janela;
    // Taken before typing, so the checks below can prove the click changed neither the box nor the
    // stored figure.
    const QString lucro = campo(&janela, u"txtRSMaoObra"_s)->text();
    const QVariant detalhes = valor(u"SELECT \"RSMaoObra\" FROM detalhesobra"_s);
    dialogos_.limpar();
    digitar(&janela, caixa, texto);
    clicar(&janela, u"Command1"_s);
    QCOMPARE(dialogos_.textos(),
             QStringList{u"O valor \""_s + texto + u"\" em \""_s + rotulo +
                         u"\" não é um número. Digite, por exemplo, 1.234,56 ou 1234,56."_s});
    // The refusal is shown with the warning icon.
    QCOMPARE(dialogos_.mensagens[0].icone, ui::Icone::Aviso);
    // The box keeps the unreadable text so it can be corrected.
    QCOMPARE(campo(&janela, caixa)->text(), texto);
    QCOMPARE(campo(&janela, u"txtRSMaoObra"_s)->text(), lucro);
    QCOMPARE(valor(u"SELECT reaisdia FROM gastos WHERE numerovenda = '1'"_s).toDouble(), 80.0);
    QCOMPARE(valor(u"SELECT gastosoutros FROM gastos WHERE numerovenda = '1'"_s).toDouble(), 5.0);
    QCOMPARE(valor(u"SELECT icm FROM gastos WHERE numerovenda = '1'"_s).toDouble(), 2.0);
    QCOMPARE(valor(u"SELECT \"RSMaoObra\" FROM detalhesobra"_s), detalhes);
}

// Stored inputs are loaded into the boxes and their results computed on opening: 80 x 1,5 = 120,00
// in txtdiaHora, and gastodiversos 40 appears in Text1.
void TestCustoDetalhe::carregaOsGastosGravadosDaVenda()
{
    apoio::executar(u"UPDATE gastos SET reaisdia = 80, dia = 1.5, txtdiverso = 'Frete', "
                    u"gastodiversos = 40 WHERE numerovenda = '1'"_s);
    costing::frmcustodetalhe janela;
    QCOMPARE(campo(&janela, u"reaisdia"_s)->text(), u"80,00"_s);
    QCOMPARE(campo(&janela, u"dia"_s)->text(), u"1,5"_s);
    QCOMPARE(campo(&janela, u"diversos"_s)->text(), u"Frete"_s);
    QCOMPARE(campo(&janela, u"txtdiaHora"_s)->text(), u"120,00"_s);
    QCOMPARE(campo(&janela, u"Text1"_s)->text(), u"40,00"_s);
}

void TestCustoDetalhe::linhaDeGastosPerdidaEIncluida()
{
    // The quote was deleted after its calculation: its gastos row is gone.
    apoio::executar(u"DELETE FROM gastos"_s);
    costing::frmcustodetalhe janela;
    // The job name still comes from the calculation, so the row rebuilt by Command1 gets obra
    // "Casa".
    QCOMPARE(campo(&janela, u"obra"_s)->text(), u"Casa"_s);
    digitar(&janela, u"reaisdia"_s, u"50"_s);
    digitar(&janela, u"dia"_s, u"2"_s);
    clicar(&janela, u"Command1"_s);
    // The missing row is inserted again, not silently skipped.
    QCOMPARE(contar(u"gastos"_s), 1);
    QCOMPARE(valor(u"SELECT reaisdia FROM gastos WHERE numerovenda = '1'"_s).toDouble(), 50.0);
    QCOMPARE(valor(u"SELECT obra FROM gastos WHERE numerovenda = '1'"_s).toString(), u"Casa"_s);
}

void TestCustoDetalhe::excluirNotaSoDaVenda()
{
    // The same notes are stored for sales 1 and 2, so a delete that ignored the sale would be seen
    // on sale 2.
    for (const char16_t* venda : {u"1", u"2"}) {
        apoio::executar(u"INSERT INTO \"ObsEmpreita\" (venda, obs) VALUES (?, 'Pedreiro')"_s,
                        {QString::fromUtf16(venda)});
        apoio::executar(u"INSERT INTO \"ObsDosgastos\" (venda, obs) VALUES (?, 'Frete')"_s,
                        {QString::fromUtf16(venda)});
    }
    costing::frmcustodetalhe janela;
    auto* empreita = janela.findChild<QComboBox*>(u"CboEmpreita"_s);
    // Only sale 1's note is listed.
    QCOMPARE(empreita->count(), 1);
    empreita->setEditText(u"Pedreiro"_s);
    clicar(&janela, u"cmdExcluirEmpreita"_s);
    auto* gastos = janela.findChild<QComboBox*>(u"CboGastos"_s);
    gastos->setEditText(u"Frete"_s);
    clicar(&janela, u"cmdExcluirGastos"_s);

    QCOMPARE(contar(u"ObsEmpreita"_s, u"venda = '1'"_s), 0);
    QCOMPARE(contar(u"ObsEmpreita"_s, u"venda = '2'"_s), 1);
    QCOMPARE(contar(u"ObsDosgastos"_s, u"venda = '1'"_s), 0);
    QCOMPARE(contar(u"ObsDosgastos"_s, u"venda = '2'"_s), 1);
    // Sale 2 keeps its rows, and the emptied list falls back to its prompt text.
    QCOMPARE(empreita->count(), 0);
    QCOMPARE(empreita->currentText(), u"Descreva aqui detalhes dos funcionários empreiteiros"_s);
}

void TestCustoDetalhe::notasIguaisEPrompt()
{
    costing::frmcustodetalhe janela;
    auto* empreita = janela.findChild<QComboBox*>(u"CboEmpreita"_s);
    auto* hora = janela.findChild<QComboBox*>(u"CboDiaHora"_s);
    auto* gastos = janela.findChild<QComboBox*>(u"CboGastos"_s);

    // A text with an apostrophe is stored as typed.
    hora->setEditText(u"Montador d'Ávila"_s);
    clicar(&janela, u"cmdIncluirDiaHora"_s);
    // Counted with a bound parameter, so the apostrophe needs no quoting in the check.
    QCOMPARE(contar(u"Obshora"_s, u"venda = '1' AND obs = ?"_s, {u"Montador d'Ávila"_s}), 1);

    // The same text again: asked, and No stores nothing.
    hora->setEditText(u"Montador d'Ávila"_s);
    dialogos_.responder({ui::Resposta::Nao});
    // The text typed in the hour list is checked against Obshora and found there, so the question
    // is asked, and No leaves the count at 1.
    clicar(&janela, u"cmdIncluirEmpreita"_s);
    QCOMPARE(dialogos_.mensagens.last().texto,
             u"Essa linha já está cadastrada. Deseja cadastrar outra igual?"_s);
    QCOMPARE(dialogos_.mensagens.last().titulo, u"Inclusão"_s);
    QCOMPARE(contar(u"Obshora"_s), 1);

    // Both worker lists typed: one line at a time.
    empreita->setEditText(u"A"_s);
    hora->setEditText(u"B"_s);
    // Both lists typed at once: refused with a message.
    clicar(&janela, u"cmdIncluirEmpreita"_s);
    QCOMPARE(dialogos_.mensagens.last().texto,
             u"Preencha uma linha de cada vez para ser incluído corretamente."_s);
    // The total stays 1, the row stored earlier, so neither line was added.
    QCOMPARE(contar(u"ObsEmpreita"_s) + contar(u"Obshora"_s), 1);

    // The expense prompt itself is never stored.
    gastos->setEditText(u"Detalhe os gastos que você colocar no campo anterior"_s);
    // The prompt text of the expense list counts as nothing typed.
    clicar(&janela, u"cmdIncluirGastos"_s);
    QCOMPARE(contar(u"ObsDosgastos"_s), 0);
}

// Saves are refused once reltotal names a different sale than the one the window opened on, and
// the window then moves to that sale.
void TestCustoDetalhe::recusaGravarQuandoOutraObraFoiCalculada()
{
    costing::frmcustodetalhe janela;
    QCOMPARE(janela.venda(), u"1"_s);
    // Another workstation calculates sale 7 meanwhile.
    apoio::executar(u"UPDATE reltotal SET numvenda = 7"_s);
    // detalhesobra is emptied so a later count would show whether Command1 wrote there.
    apoio::executar(u"DELETE FROM detalhesobra"_s);
    dialogos_.limpar();
    digitar(&janela, u"reaisdia"_s, u"999"_s);
    clicar(&janela, u"Command1"_s);

    QCOMPARE(dialogos_.mensagens.first().texto, QString::fromUtf16(db::kTrabalhoSubstituido));
    // The 999 typed on sale 1 was never written.
    QCOMPARE(valor(u"SELECT reaisdia FROM gastos WHERE numerovenda = '1'"_s).toDouble(), 0.0);
    // Reloaded on the new job (which then stores its own figures).
    QCOMPARE(janela.venda(), u"7"_s);
    QCOMPARE(campo(&janela, u"numerovenda"_s)->text(), u"7"_s);
    // Reloading on sale 7 creates that sale's gastos row.
    QCOMPARE(contar(u"gastos"_s, u"numerovenda = '7'"_s), 1);

    // Notes are refused the same way.
    apoio::executar(u"UPDATE reltotal SET numvenda = 8"_s);
    janela.findChild<QComboBox*>(u"CboGastos"_s)->setEditText(u"Frete"_s);
    clicar(&janela, u"cmdIncluirGastos"_s);
    QCOMPARE(contar(u"ObsDosgastos"_s), 0);
    QCOMPARE(janela.venda(), u"8"_s);
}

// With no row in reltotal there is no sale, and both the figures and the notes are skipped without
// any message.
void TestCustoDetalhe::semObraCalculadaNadaGrava()
{
    apoio::executar(u"DELETE FROM reltotal"_s);
    // Counted before the window opens, to prove nothing is added later.
    const qint64 gastos = contar(u"gastos"_s);
    costing::frmcustodetalhe janela;
    QVERIFY(janela.venda().isEmpty());
    QVERIFY(campo(&janela, u"numerovenda"_s)->text().isEmpty());
    digitar(&janela, u"reaisdia"_s, u"10"_s);
    clicar(&janela, u"Command1"_s);
    janela.findChild<QComboBox*>(u"CboGastos"_s)->setEditText(u"Frete"_s);
    clicar(&janela, u"cmdIncluirGastos"_s);
    QCOMPARE(contar(u"detalhesobra"_s), 0);
    QCOMPARE(contar(u"gastos"_s), gastos);
    QCOMPARE(contar(u"ObsDosgastos"_s), 0);
    QVERIFY(dialogos_.mensagens.isEmpty());
}

void TestCustoDetalhe::planoOtimizadoOferecidoQuandoARegraDesperdicaMais()
{
    QTemporaryDir pasta;
    // The program folder is a temporary directory, so the ini file read and written here is thrown
    // away. It is reset at the end of the test.
    files::definirPastaPrograma(pasta.path());
    const QString ini = files::arquivoConfiguracao();
    // The example job as cut by the rule, the optimised plan wasting less.
    const auto desperdicios = [](double regra, double otimizado) {
        apoio::executar(u"UPDATE resumocorte SET plano = 'regra', \"outro plano\" = 'otimizado', "
                        u"desperdicio = ?, \"desperdicio outro\" = ?, \"barras outro\" = 1"_s,
                        {regra, otimizado});
    };
    // The rule wastes less (0,5 against 0,8), so no button is offered. The block closes that
    // window before the next one opens.
    desperdicios(0.5, 0.8);
    {
        costing::frmcustodetalhe janela;
        QVERIFY(!janela.findChild<QPushButton*>(u"cmdPlanoOtimizado"_s)->isVisibleTo(&janela));
    }
    // The rule now wastes more (0,8 against 0,5), so the optimised plan is offered.
    desperdicios(0.8, 0.5);
    costing::frmcustodetalhe janela;
    auto* botao = janela.findChild<QPushButton*>(u"cmdPlanoOtimizado"_s);
    QVERIFY(botao->isVisibleTo(&janela));

    // Declined: nothing written, nothing calculated.
    dialogos_.responder({ui::Resposta::Nao});
    botao->click();
    QCOMPARE(files::lerPerfil(ini, u"CORTE"_s, u"Plano"_s), QString());
    // The other plan's waste is still the 0,5 set above, showing that no recalculation ran.
    QCOMPARE(apoio::valor(u"SELECT MAX(\"desperdicio outro\") FROM resumocorte"_s).toDouble(), 0.5);

    dialogos_.responder({ui::Resposta::Sim});
    botao->click();
    // Yes writes the plan to section CORTE, and the comparison read back names "otimizado", which
    // hides the button.
    QCOMPARE(files::lerPerfil(ini, u"CORTE"_s, u"Plano"_s), u"otimizado"_s);
    const auto c = calc::lerComparacaoCorte();
    QVERIFY(c && *c);
    QCOMPARE((*c)->plano, u"otimizado"_s);
    QVERIFY(!botao->isVisibleTo(&janela));
    files::definirPastaPrograma(QString());
}

// A full application object is created, since the tests build widgets.
QTEST_MAIN(TestCustoDetalhe)
#include "tst_custodetalhe.moc"
