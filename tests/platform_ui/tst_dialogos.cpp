// The dialog service without a window: the answers a headless run gets.
#include "platform/ui/dialogos.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the answers that mensagem and entrada give when no dialog can be shown to a person.
class TstDialogos : public QObject {
    Q_OBJECT

private slots:
    void respostaPadrao_data();
    void respostaPadrao();
};

// Each row pairs a button set with two expected answers: the one from the fallback used when no
// service is installed, and the one from a DialogosRoteiro that has nothing scripted.
void TstDialogos::respostaPadrao_data()
{
    QTest::addColumn<ui::Botoes>("botoes");
    QTest::addColumn<ui::Resposta>("semServico");
    QTest::addColumn<ui::Resposta>("roteiro");

    QTest::newRow("ok") << ui::Botoes::Ok << ui::Resposta::Ok << ui::Resposta::Ok;
    QTest::newRow("ok/cancelar") << ui::Botoes::OkCancelar << ui::Resposta::Cancelar
                                 << ui::Resposta::Ok;
    QTest::newRow("sim/não") << ui::Botoes::SimNao << ui::Resposta::Nao << ui::Resposta::Sim;
    QTest::newRow("sim/não/cancelar")
        << ui::Botoes::SimNaoCancelar << ui::Resposta::Cancelar << ui::Resposta::Sim;
}

void TstDialogos::respostaPadrao()
{
    QFETCH(ui::Botoes, botoes);
    QFETCH(ui::Resposta, semServico);
    QFETCH(ui::Resposta, roteiro);

    // No service installed: a question nobody saw is never confirmed.
    ui::definirDialogos(nullptr);
    // Even after definirDialogos(nullptr), dialogos() returns a usable object. For any button set
    // with a negative choice it answers that choice (Cancelar or Nao); Ok alone gives Ok.
    QCOMPARE(ui::dialogos().mensagem(u"Excluir?"_s, ui::Icone::Pergunta, {}, botoes), semServico);
    // With no service an input box returns nullopt, even though a default "1" was offered.
    QCOMPARE(ui::dialogos().entrada(u"Quantidade"_s, {}, u"1"_s), std::nullopt);

    // A test's scripted double keeps its documented defaults.
    ui::DialogosRoteiro d;
    // While escopo lives, d answers every call. Left unscripted, it confirms (Ok or Sim) and
    // returns the offered default as the input.
    ui::DialogosNoEscopo escopo(&d);
    QCOMPARE(ui::dialogos().mensagem(u"Excluir?"_s, ui::Icone::Pergunta, {}, botoes), roteiro);
    QCOMPARE(ui::dialogos().entrada(u"Quantidade"_s, {}, u"1"_s), std::optional(u"1"_s));
}

QTEST_GUILESS_MAIN(TstDialogos)
#include "tst_dialogos.moc"
