// The table of windows: one entry per window id, names that lead back to
// their id, every menu entry and button of the main window built from it,
// and every window made by its factory carrying the table's name.
#include "app/janelas.h"
#include "app/mdiprincipal.h"
#include "app/menurelatorios.h"
#include "app/modkorvald.h"
#include "db/bancoteste.h"
#include "platform/ui/dialogos.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

class tst_Janelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void umaEntradaPorJanela()
    {
        const auto tabela = app::tabelaJanelas();
        QCOMPARE(int(tabela.size()), ui::kQuantidadeJanelas);
        QSet<QString> nomes;
        for (int i = 0; i < ui::kQuantidadeJanelas; ++i) {
            const auto id = static_cast<ui::Janela>(i);
            QCOMPARE(tabela[std::size_t(i)].id, id);
            const QString nome = app::nomeJanela(id);
            QVERIFY(!nome.isEmpty());
            QVERIFY2(!nomes.contains(nome), qPrintable(nome));
            nomes.insert(nome);
            QCOMPARE(app::janelaPeloNome(nome), std::optional(id));
        }
    }

    void nomeErradoNaoExiste_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("case") << u"frmclientes"_s;
        QTest::newRow("missing letter") << u"Orcamento"_s;
        QTest::newRow("empty") << QString();
    }
    void nomeErradoNaoExiste()
    {
        QFETCH(QString, nome);
        QVERIFY(!app::janelaPeloNome(nome));
        QVERIFY(!app::registrarJanela(nome, [](QWidget*) -> QWidget* { return nullptr; }));
        QVERIFY(!app::janelaDisponivel(nome));
    }

    // The report menu's window entries carry the window's name, and only
    // they do.
    void janelasDoMenuDeRelatorios()
    {
        QMainWindow principal;
        QMenu* menu = app::montarMenuRelatorios(&principal, [](const QString&) {});
        int janelas = 0;
        for (const app::EntradaRelatorio& e : app::catalogoRelatorios()) {
            if (!e.janela)
                continue;
            ++janelas;
            const QString nome = app::nomeJanela(*e.janela);
            auto* a = menu->findChild<QAction*>(u"mnuRel_"_s + nome);
            QVERIFY2(a, qPrintable(nome));
            QCOMPARE(a->property("janela").toString(), nome);
            QVERIFY(e.arquivo.isEmpty());
        }
        QCOMPARE(janelas, 2);
    }

    // Each menu entry and button of the table is in the main window, in the
    // menu or toolbar it names, and opens its window.
    void entradasNaJanelaPrincipal()
    {
        app::mdiPrincipal w;
        for (const app::DefinicaoJanela& d : app::tabelaJanelas()) {
            for (const app::EntradaMenuJanela& e : d.menus) {
                const QString objeto = QString::fromUtf16(e.nomeObjeto);
                auto* a = w.findChild<QAction*>(objeto);
                QVERIFY2(a, qPrintable(objeto));
                QCOMPARE(a->text(), QString::fromUtf16(e.texto));
                QCOMPARE(a->property("janela").toString(), QString::fromUtf16(d.nome));
                QWidget* dono = nullptr;
                if (e.menu)
                    dono = w.findChild<QMenu*>(QString::fromUtf16(e.menu));
                else
                    dono = w.menuBar();
                QVERIFY2(dono && dono->actions().contains(a), qPrintable(objeto));
            }
            for (const app::BotaoJanela& b : d.botoes) {
                const QString objeto = QString::fromUtf16(b.nomeObjeto);
                QAction* a =
                    b.barra == app::Barra::Manutencao
                        ? w.findChild<QToolBar*>(u"tbrManutencao"_s)->findChild<QAction*>(objeto)
                        : w.findChild<QToolButton*>(objeto)->defaultAction();
                QVERIFY2(a, qPrintable(objeto));
                QCOMPARE(a->property("janela").toString(), QString::fromUtf16(d.nome));
            }
        }
    }

    // Made by its factory, each window is named as in the table (the main
    // window finds open windows and routes commands by that name).
    void fabricasDaoONomeDaTabela()
    {
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        ui::DialogosRoteiro roteiro;
        ui::DialogosNoEscopo escopo(&roteiro);
        app::definirTamanhoDesenho({100, 100});
        for (const app::DefinicaoJanela& d : app::tabelaJanelas()) {
            std::unique_ptr<QWidget> janela(d.criar(nullptr));
            QVERIFY(janela);
            QCOMPARE(janela->objectName(), QString::fromUtf16(d.nome));
        }
    }
};

QTEST_MAIN(tst_Janelas)
#include "tst_janelas.moc"
