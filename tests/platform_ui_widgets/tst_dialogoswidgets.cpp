// The dialog service over widgets: what each message box shows, and the
// wait cursor.
#include "platform/ui/widgets/dialogoswidgets.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// Registers the two enums as metatypes, which QTest::addColumn and QFETCH need to carry them in
// data rows.
Q_DECLARE_METATYPE(ui::Icone)
Q_DECLARE_METATYPE(ui::Botoes)

namespace {
// Collects the button texts and sorts them, so the comparison does not depend on the order in
// which QMessageBox lays out its buttons.
QStringList rotulos(QMessageBox* caixa)
{
    QStringList t;
    const auto botoes = caixa->buttons();
    for (QAbstractButton* b : botoes)
        t << b->text();
    t.sort();
    return t;
}
} // namespace

class tst_DialogosWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row maps a ui::Icone to the QMessageBox icon (kept as int for the column), a title to
    // the title shown and a button set to its labels. An empty title shows the program's name. The
    // Sim and Não labels carry '&' for their keyboard mnemonic.
    void caixa_data()
    {
        QTest::addColumn<ui::Icone>("icone");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<ui::Botoes>("botoes");
        QTest::addColumn<int>("iconeQt");
        QTest::addColumn<QString>("tituloMostrado");
        QTest::addColumn<QStringList>("rotulos");
        QTest::newRow("no title shows the program")
            << ui::Icone::Nenhum << QString() << ui::Botoes::Ok << int(QMessageBox::NoIcon)
            << u"KORVALD"_s << QStringList{u"OK"_s};
        QTest::newRow("warning") << ui::Icone::Aviso << u"Gravação"_s << ui::Botoes::Ok
                                 << int(QMessageBox::Warning) << u"Gravação"_s
                                 << QStringList{u"OK"_s};
        QTest::newRow("question") << ui::Icone::Pergunta << u"Exclusão"_s << ui::Botoes::SimNao
                                  << int(QMessageBox::Question) << u"Exclusão"_s
                                  << QStringList{u"&Não"_s, u"&Sim"_s};
        QTest::newRow("information") << ui::Icone::Informacao << u"Pesquisa"_s
                                     << ui::Botoes::OkCancelar << int(QMessageBox::Information)
                                     << u"Pesquisa"_s << QStringList{u"Cancelar"_s, u"OK"_s};
        QTest::newRow("error") << ui::Icone::Erro << u"Erro"_s << ui::Botoes::SimNaoCancelar
                               << int(QMessageBox::Critical) << u"Erro"_s
                               << QStringList{u"&Não"_s, u"&Sim"_s, u"Cancelar"_s};
    }
    void caixa()
    {
        QFETCH(ui::Icone, icone);
        QFETCH(QString, titulo);
        QFETCH(ui::Botoes, botoes);
        QFETCH(int, iconeQt);
        QFETCH(QString, tituloMostrado);
        QFETCH(QStringList, rotulos);
        // The unique_ptr owns the returned box, so each row deletes the box it created.
        std::unique_ptr<QMessageBox> c(
            ui::criarCaixaMensagem(u"Cliente não encontrado"_s, icone, titulo, botoes));
        QCOMPARE(c->text(), u"Cliente não encontrado"_s);
        QCOMPARE(int(c->icon()), iconeQt);
        QCOMPARE(c->windowTitle(), tituloMostrado);
        // The expected labels are sorted as well, because the helper sorts the actual ones.
        QStringList esperado = rotulos;
        esperado.sort();
        QCOMPARE(::rotulos(c.get()), esperado);
    }

    // The answer is the button pressed.
    void resposta()
    {
        ui::DialogosWidgets d;
        // The timer fires only after mensagem has entered the modal box's own event loop. By then
        // activeModalWidget is that box, and clicking its No button ends the loop.
        QTimer::singleShot(0, this, [] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(caixa);
            caixa->button(QMessageBox::No)->click();
        });
        // The pressed No button must come back as Resposta::Nao.
        QCOMPARE(d.mensagem(u"Deseja realmente sair do KORVALD ?"_s, ui::Icone::Pergunta, {},
                            ui::Botoes::SimNao),
                 ui::Resposta::Nao);
    }

    void cursor()
    {
        ui::DialogosWidgets d;
        // Two cursorEspera calls followed by one cursorNormal must leave no override cursor at
        // all, so repeated waits do not leave a cursor stacked behind.
        d.cursorEspera();
        d.cursorEspera();
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        d.cursorNormal();
        QVERIFY(!QApplication::overrideCursor());
    }
};

// Needs a full QApplication, because message boxes and cursors are widget features.
QTEST_MAIN(tst_DialogosWidgets)
#include "tst_dialogoswidgets.moc"
