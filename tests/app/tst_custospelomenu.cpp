// The windows of a calculated job through the main window: the toolbar
// buttons open them by name (the cost detail last, focused), the Reports
// menu shows the order report, and the record commands reach the order
// window.
#include "app/janelas.h"
#include "app/mdiprincipal.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "platform/ui/dialogos.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TstCustosPeloMenu : public QObject {
    Q_OBJECT

private slots:
    void janelasAbertasPeloNome()
    {
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        ui::DialogosRoteiro dialogos;
        ui::DialogosNoEscopo escopo(&dialogos);
        app::registrarJanelasDoPrograma();
        app::mdiPrincipal w;
        w.show();

        auto botao = [&](const char16_t* nome) {
            return w.findChild<QToolButton*>(QString::fromUtf16(nome));
        };
        QVERIFY(botao(u"btnProposta")->isEnabled());
        QVERIFY(botao(u"btnDetalhes")->isEnabled());
        botao(u"btnProposta")->defaultAction()->trigger();
        botao(u"btnDetalhes")->defaultAction()->trigger();
        QCOMPARE(w.areaMdi()->subWindowList().size(), 2);
        QCOMPARE(w.janelaAtiva()->objectName(), u"frmcustodetalhe"_s);
        QVERIFY(w.janelaAberta(u"frmOrcaProp"_s));

        // The order entries are shown, and so is their report.
        auto* pedidos = w.findChild<QMenu*>(u"mnuCadPedidos"_s);
        QVERIFY(pedidos->menuAction()->isVisible());
        QAction* entrada = w.findChild<QAction*>(u"mnuCadPedidoBarras"_s);
        QVERIFY(entrada->isEnabled());
        QAction* relatorio = w.menuRelatorios()->findChild<QAction*>(u"mnuRel_REL14"_s);
        QVERIFY(relatorio && relatorio->isVisible());

        // Record commands reach the order window.
        entrada->trigger();
        QWidget* pedido = w.janelaAtiva();
        QCOMPARE(pedido->objectName(), u"frmPedido"_s);
        w.Despachar(u"incluir"_s);
        QVERIFY(pedido->property("inclusaoPendente").toBool());
        pedido->findChild<QComboBox*>(u"cboclientes"_s)->setEditText(u"Ana"_s);
        w.Despachar(u"salvar"_s);
        QVERIFY(!pedido->property("inclusaoPendente").toBool());
        QCOMPARE(dialogos.textos(), QStringList{u"Salvo com sucesso!"_s});
        QCOMPARE(db::escalar(db::ConexaoBanco::banco(), u"SELECT COUNT(*) FROM pedido"_s)
                     .valor()
                     .toInt(),
                 1);
        w.areaMdi()->closeAllSubWindows();
    }
};

QTEST_MAIN(TstCustosPeloMenu)
#include "tst_custospelomenu.moc"
