// The main window offscreen: menus, toolbars, status bar, opening child
// windows once, routing to the active child, toggles and exit.
#include "app/janelas.h"
#include "app/mdiprincipal.h"
#include "app/modkorvald.h"
#include "db/bancoteste.h"
#include "janelafalsa.h"
#include "platform/files/atualizacao.h"
#include "platform/ui/dialogos.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Registers a stand-in window under `nome` and returns the last one made.
QPointer<JanelaFalsa> g_ultima;
void registrarFalsa(const QString& nome)
{
    registrarJanelaFalsa(nome, [nome](QWidget*) -> QWidget* {
        g_ultima = new JanelaFalsa(nome);
        return g_ultima;
    });
}

// Searches the whole object tree under janela, menus and toolbars included, by object name. It
// returns null when nothing matches.
QAction* acao(QObject* janela, const QString& nome)
{
    return janela->findChild<QAction*>(nome);
}

// Top-level entries of the menu bar, with their visibility.
QStringList entradas(const QMenu* menu)
{
    QStringList t;
    const auto lista = menu->actions();
    // Separators become "-" and hidden actions get " (oculto)" added. The expected lists therefore
    // also pin where the separators fall and which entries are hidden; a hidden "Corte" would read
    // "Corte (oculto)".
    for (QAction* a : lista)
        t << (a->isSeparator() ? u"-"_s : a->text() + (a->isVisible() ? u""_s : u" (oculto)"_s));
    return t;
}

} // namespace

class tst_MdiPrincipal : public QObject {
    Q_OBJECT

    ui::DialogosRoteiro roteiro;
    // The scope lives from initTestCase to the end of the run, so every dialog of every test goes
    // to roteiro. init clears the record, so each test sees only its own messages.
    std::unique_ptr<ui::DialogosNoEscopo> escopo;
    // Serves as the program folder for the whole run; limpezaAoFechar creates relat.exe in it.
    QTemporaryDir pasta;

private Q_SLOTS:
    void initTestCase()
    {
        files::definirPastaPrograma(pasta.path());
        escopo = std::make_unique<ui::DialogosNoEscopo>(&roteiro);
    }
    void init() { roteiro.limpar(); }
    void cleanup()
    {
        for (const char* n : {"frmClientes", "frmSobras", "Orcamentos", "frmPaint", "frmBrowser"})
            app::registrarJanela(QString::fromLatin1(n), {});
    }

    void menus()
    {
        app::mdiPrincipal w;
        QCOMPARE(w.objectName(), u"mdiPrincipal"_s);
        QCOMPARE(w.windowTitle(), u"KORVALD - Sistema de Cálculo para Tempera"_s);
        QStringList barra;
        const auto topo = w.menuBar()->actions();
        for (QAction* a : topo)
            barra << a->text();
        // Captions are compared with their ampersands, so the mnemonic letter of each top-level
        // menu is also fixed.
        QCOMPARE(barra,
                 (QStringList{u"&Cadastro"_s, u"&Editar"_s, u"E&xibir"_s, u"Desenhos Ampliados"_s,
                              u"&Relatórios"_s, u"&Janela"_s, u"&Ajuda"_s}));

        auto* cad = w.findChild<QMenu*>(u"mnuCadastro"_s);
        // No entry carries " (oculto)", so every Cadastro entry is visible at start. Some are
        // still disabled, as entradasSemJanelaDesabilitadas checks.
        QCOMPARE(entradas(cad),
                 (QStringList{u"Acessórios"_s, u"Clientes"_s, u"Configurações"_s, u"Corte"_s,
                              u"Orçamentos"_s, u"Pedidos avulsos"_s, u"Perfis"_s, u"Preços"_s,
                              u"Produtos"_s, u"Sobras"_s, u"-"_s, u"Cópia de Segurança"_s,
                              u"Abrir Outro Banco de Dados..."_s}));
        QCOMPARE(entradas(w.findChild<QMenu*>(u"mnuCadBackup"_s)),
                 (QStringList{u"Fazer Cópia Agora"_s, u"Restaurar Cópia..."_s,
                              u"Abrir Pasta das Cópias"_s}));
        QCOMPARE(entradas(w.findChild<QMenu*>(u"mnuCadPrecos"_s)),
                 (QStringList{u"Acessórios"_s, u"Alumínio"_s, u"Acabamento"_s, u"Vidro"_s,
                              u"Importar Tabela de Preços..."_s}));
        QCOMPARE(entradas(w.findChild<QMenu*>(u"mnuCadPedidos"_s)),
                 QStringList{u"Pedido Avulso de barras"_s});
        QCOMPARE(entradas(w.findChild<QMenu*>(u"mnuEditar"_s)),
                 (QStringList{u"Gravar"_s, u"Cancelar"_s, u"Incluir"_s, u"Excluir"_s, u"-"_s,
                              u"Pesquisar"_s, u"-"_s, u"Primeiro"_s, u"Anterior"_s, u"Próximo"_s,
                              u"Último"_s}));
        QCOMPARE(entradas(w.findChild<QMenu*>(u"mnuExibir"_s)),
                 (QStringList{u"Alternar Modo"_s, u"Barra de Ferramentas"_s, u"Barra de Status"_s,
                              u"-"_s, u"Mais Detalhes para o Último Cálculo"_s, u"-"_s,
                              u"Editor de Desenhos"_s}));
        QCOMPARE(entradas(w.findChild<QMenu*>(u"mnuJanela"_s)),
                 (QStringList{u"Cascata"_s, u"Lado a lado Vertical"_s, u"Lado a lado Horizontal"_s,
                              u"Organizar ícones"_s}));
        QCOMPARE(entradas(w.findChild<QMenu*>(u"mnuAjuda"_s)),
                 (QStringList{u"KORVALD On Line"_s, u"Mensagens do Dia"_s}));
    }

    void atalhos_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QKeySequence>("tecla");
        QTest::newRow("Clientes") << u"mnuCadClientes"_s << QKeySequence(Qt::Key_F4);
        QTest::newRow("Orçamentos") << u"mnuCadOrcamentos"_s << QKeySequence(Qt::Key_F5);
        QTest::newRow("Gravar") << u"mnuEdGravar"_s << QKeySequence(u"Ctrl+S"_s);
        QTest::newRow("Cancelar") << u"mnuEdCancelar"_s << QKeySequence(u"Ctrl+Z"_s);
        QTest::newRow("Incluir") << u"mnuEdIncluir"_s << QKeySequence(u"Ctrl+N"_s);
        QTest::newRow("Excluir") << u"mnuEdExcluir"_s << QKeySequence(u"Ctrl+D"_s);
        QTest::newRow("Pesquisar") << u"mnuEdPesquisar"_s << QKeySequence(u"Ctrl+L"_s);
        // An empty QKeySequence states that Primeiro has no shortcut. Último has no row, so its
        // shortcut is not checked.
        QTest::newRow("Primeiro") << u"mnuEdPrimeiro"_s << QKeySequence();
        QTest::newRow("Anterior") << u"mnuEdAnterior"_s << QKeySequence(Qt::Key_F11);
        QTest::newRow("Próximo") << u"mnuEdProximo"_s << QKeySequence(Qt::Key_F12);
        QTest::newRow("Alternar Modo") << u"mnuExAlternar"_s << QKeySequence(Qt::Key_F8);
        QTest::newRow("KORVALD On Line") << u"mnuAjOnLine"_s << QKeySequence(Qt::Key_F1);
    }
    void atalhos()
    {
        QFETCH(QString, entrada);
        QFETCH(QKeySequence, tecla);
        app::mdiPrincipal w;
        QAction* a = acao(&w, entrada);
        QVERIFY(a);
        QCOMPARE(a->shortcut(), tecla);
    }

    void barrasEStatus()
    {
        app::mdiPrincipal w;
        // isVisible on the toolbar and status bar can only be true once the top-level window is
        // shown. Without show() the toggle checks below would read false every time.
        w.show();
        auto* tbr = w.findChild<QToolBar*>(u"tbrManutencao"_s);
        QVERIFY(tbr);
        QStringList dicas;
        const auto botoes = tbr->actions();
        // Object names are checked along with the tooltips, so both the order of the toolbar
        // actions and the exact text of each tip are fixed, e.g. "Proximo" without an accent.
        for (QAction* a : botoes)
            dicas << a->objectName() + u": "_s + a->toolTip();
        QCOMPARE(
            dicas,
            (QStringList{
                u"lvSalvar: Salvar o Registro em Aberto"_s, u"lvcancelar: Cancelar a inclusão"_s,
                u"lvincluir: Incluir novo Registro"_s, u"lvexcluir: Excluir registro Aparente"_s,
                u"lvlocalizar: Localizar Registro"_s, u"lvgrade: Ver dados em Grade"_s,
                u"lvprimeiro: Primeiro"_s, u"lvanterior: Anterior"_s, u"lvproximo: Proximo"_s,
                u"lvultimo: Ultimo"_s, u"lvie: Web Site KORVALD"_s, u"lvcalculadora: Calculadora"_s,
                u"lvsair: Sair do Sistema"_s}));

        QStringList segunda;
        for (const char* n : {"btnOrcamento", "btnRelatorios", "btnProposta", "btnDetalhes"}) {
            auto* b = w.findChild<QToolButton*>(QString::fromLatin1(n));
            QVERIFY2(b, n);
            segunda << b->text() + u" | "_s + b->toolTip();
        }
        QCOMPARE(
            segunda,
            (QStringList{
                u"Fazer Orçamento | Abre a tela de Orçamento"_s,
                u"Abrir Relatórios para Impressão | Abre relatórios após o Cálculo..."_s,
                u"Proposta | Proposta do orçamento - para imprimir entre no menu relatório !"_s,
                u"Mais Detalhes | Mais detalhes do último Cálculo..."_s}));
        // The Relatórios button pops up the very menu returned by menuRelatorios, compared by
        // pointer.
        QCOMPARE(w.findChild<QToolButton*>(u"btnRelatorios"_s)->menu(), w.menuRelatorios());

        auto* stb = w.findChild<QStatusBar*>(u"stbStatus"_s);
        QVERIFY(stb);
        // The status bar starts hidden even though the window is shown.
        QVERIFY(!stb->isVisible());
        QStringList paineis;
        for (const char* n : {"pnlCaps", "pnlNum", "pnlIns", "pnlData", "pnlHora"})
            paineis << w.findChild<QLabel*>(QString::fromLatin1(n))->toolTip();
        QCOMPARE(paineis, (QStringList{u"Status da Tecla Caps Lock"_s,
                                       u"Status da Tecla Num Lock"_s, u"Status da Tecla Insert"_s,
                                       u"Data do Sistema"_s, u"Hora do Sistema"_s}));

        // The view toggles.
        acao(&w, u"mnuExBarraStatus"_s)->trigger();
        QVERIFY(stb->isVisible());
        acao(&w, u"mnuExBarraStatus"_s)->trigger();
        QVERIFY(!stb->isVisible());
        QVERIFY(tbr->isVisible());
        acao(&w, u"mnuExBarraFerramentas"_s)->trigger();
        QVERIFY(!tbr->isVisible());
        acao(&w, u"mnuExBarraFerramentas"_s)->trigger();
        QVERIFY(tbr->isVisible());
    }

    // Entries of windows the program does not have yet stay disabled.
    void entradasSemJanelaDesabilitadas()
    {
        app::mdiPrincipal w;
        // No factory is registered for Orcamentos here, so both its menu entry and its button
        // start disabled.
        QVERIFY(!acao(&w, u"mnuCadOrcamentos"_s)->isEnabled());
        QVERIFY(!w.findChild<QToolButton*>(u"btnOrcamento"_s)->isEnabled());
        // No record window: the record commands are off, the calculator is not.
        QVERIFY(!acao(&w, u"mnuEdGravar"_s)->isEnabled());
        QVERIFY(!acao(&w, u"lvSalvar"_s)->isEnabled());
        QVERIFY(acao(&w, u"lvcalculadora"_s)->isEnabled());
        registrarFalsa(u"Orcamentos"_s);
        // The main window was built before the registration, so atualizarDisponiveis is called
        // before the entries are checked again.
        w.atualizarDisponiveis();
        QVERIFY(acao(&w, u"mnuCadOrcamentos"_s)->isEnabled());
        QVERIFY(w.findChild<QToolButton*>(u"btnOrcamento"_s)->isEnabled());
    }

    void abrirJanelaUmaVez()
    {
        // The registration comes before w is built. The entry must be enabled, because triggering
        // a disabled QAction does nothing.
        registrarFalsa(u"Orcamentos"_s);
        app::mdiPrincipal w;
        w.show();
        acao(&w, u"mnuCadOrcamentos"_s)->trigger();
        QPointer<JanelaFalsa> primeira = g_ultima;
        QVERIFY(primeira);
        QCOMPARE(w.areaMdi()->subWindowList().size(), 1);

        QMdiSubWindow* sub = w.areaMdi()->subWindowList().first();
        // Opening by name again must return the same window, restore it from minimized and make it
        // active, without adding a second subwindow.
        sub->showMinimized();
        QVERIFY(sub->isMinimized());
        // The free function app::AbrirJanela reaches the same main window w and gives the same
        // result as its member.
        QCOMPARE(app::AbrirJanela(u"Orcamentos"_s), primeira.data());
        QCOMPARE(w.areaMdi()->subWindowList().size(), 1);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(w.janelaAtiva(), primeira.data());
        QCOMPARE(roteiro.esperas, 0); // the hourglass was put back

        // A window that is not available opens nothing.
        QCOMPARE(w.abrirJanela(ui::Janela::Perfis), nullptr);
        // Nor does a name the table of windows does not have.
        QCOMPARE(w.AbrirJanela(u"Orcamento"_s), nullptr);
        QCOMPARE(w.areaMdi()->subWindowList().size(), 1);

        // Closed, it is made anew on the next opening.
        sub->close();
        QTRY_VERIFY(primeira.isNull());
        QVERIFY(w.abrirJanela(ui::Janela::Orcamentos));
        QCOMPARE(w.areaMdi()->subWindowList().size(), 1);
    }

    void comandosVaoParaAJanelaAtiva()
    {
        registrarFalsa(u"frmClientes"_s);
        registrarFalsa(u"frmSobras"_s);
        app::mdiPrincipal w;
        w.show();
        acao(&w, u"mnuCadClientes"_s)->trigger();
        QPointer<JanelaFalsa> clientes = g_ultima;
        acao(&w, u"mnuCadSobras"_s)->trigger();
        QPointer<JanelaFalsa> sobras = g_ultima;
        // The window opened last is the active one, so commands are expected to go to sobras.
        QCOMPARE(w.janelaAtiva(), sobras.data());

        acao(&w, u"mnuEdProximo"_s)->trigger();
        acao(&w, u"lvgrade"_s)->trigger();
        QCOMPARE(sobras->chamadas, (QStringList{u"Proximo"_s, u"Alternar"_s}));
        QVERIFY(clientes->chamadas.isEmpty());

        // Opening an already open window only activates it, so lvSalvar now reaches clientes as
        // "Gravar", followed by the confirmation message.
        w.abrirJanela(ui::Janela::Clientes);
        acao(&w, u"lvSalvar"_s)->trigger();
        QCOMPARE(clientes->chamadas, QStringList{u"Gravar"_s});
        QCOMPARE(roteiro.textos(), QStringList{u"Salvo com sucesso!"_s});
    }

    void sair_data()
    {
        QTest::addColumn<ui::Resposta>("resposta");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("Sim closes") << ui::Resposta::Sim << true;
        QTest::newRow("Não keeps running") << ui::Resposta::Nao << false;
    }
    void sair()
    {
        QFETCH(ui::Resposta, resposta);
        QFETCH(bool, fecha);
        app::mdiPrincipal w;
        w.show();
        // Queues the answer the exit question receives; Sim hides the main window and Não leaves
        // it visible.
        roteiro.responder({resposta});
        acao(&w, u"lvsair"_s)->trigger();
        QCOMPARE(roteiro.mensagens.size(), 1);
        QCOMPARE(roteiro.mensagens[0].texto, u"Deseja realmente sair do KORVALD ?"_s);
        QCOMPARE(roteiro.mensagens[0].icone, ui::Icone::Pergunta);
        QCOMPARE(roteiro.mensagens[0].titulo, QString());
        QCOMPARE(roteiro.mensagens[0].botoes, ui::Botoes::SimNao);
        QCOMPARE(w.isVisible(), !fecha);
    }

    // Closing by other means asks nothing; a child with a pending insert
    // stops the exit and every window stays open.
    void fecharComInclusaoPendente()
    {
        registrarFalsa(u"frmClientes"_s);
        registrarFalsa(u"frmSobras"_s);
        app::mdiPrincipal w;
        w.show();
        w.abrirJanela(ui::Janela::Sobras);
        w.abrirJanela(ui::Janela::Clientes);
        QPointer<JanelaFalsa> clientes = g_ultima;
        clientes->pendente = true;
        // close() returns false while any child reports a pending insert. Both subwindows stay
        // open and no message is recorded in this case.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(w.areaMdi()->subWindowList().size(), 2);
        QVERIFY(roteiro.mensagens.isEmpty());

        clientes->pendente = false;
        QVERIFY(w.close());
        QVERIFY(roteiro.mensagens.isEmpty());
    }

    void limpezaAoFechar()
    {
        const QString prog = pasta.path();
        // An empty relat.exe is created in the program folder; closing the main window must delete
        // it.
        QFile f(prog + u"/relat.exe"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        app::mdiPrincipal w;
        w.show();
        QVERIFY(w.close());
        QVERIFY(!QFile::exists(prog + u"/relat.exe"_s));
    }

    void calculadora()
    {
        app::mdiPrincipal w;
        QStringList iniciados;
        // The starter is replaced, so no program actually runs; it records each path and reports
        // success. It is reset to empty at the end of the test.
        files::definirIniciador([&](const QString& p, const QStringList&, const QString&) {
            iniciados << p;
            return true;
        });
        // KORVALD_CALCULADORA names the program to start, and it is started with exactly that
        // path.
        qputenv("KORVALD_CALCULADORA", "/opt/calc/calculadora");
        acao(&w, u"lvcalculadora"_s)->trigger();
        QCOMPARE(iniciados, QStringList{u"/opt/calc/calculadora"_s});
        QVERIFY(roteiro.mensagens.isEmpty());
        qunsetenv("KORVALD_CALCULADORA");

        // A PATH of our own: the first candidate of the configured order that
        // is installed is started.
        QTemporaryDir bin;
        auto instalar = [&](const QString& nome) {
            QFile f(bin.path() + u'/' + nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeUser);
        };
        // Only galculator and kcalc are installed, as executable shell files. With the order
        // gnome-calculator;galculator;kcalc, the first installed one is galculator, so galculator
        // is started even though kcalc is present too.
        instalar(u"galculator"_s);
        instalar(u"kcalc"_s);
        const QByteArray path = qgetenv("PATH");
        // PATH holds only bin, so calculators installed on the machine running the test cannot be
        // found. The old value is restored near the end.
        qputenv("PATH", QFile::encodeName(bin.path()));
        qputenv("KORVALD_CALCULADORAS", "gnome-calculator;galculator;kcalc");
        acao(&w, u"lvcalculadora"_s)->trigger();
        QCOMPARE(iniciados.size(), 2);
        QCOMPARE(QFileInfo(iniciados.at(1)).fileName(), u"galculator"_s);

        // None installed: a plain message naming what was looked for.
        qputenv("KORVALD_CALCULADORAS", "gnome-calculator;qalculate-gtk");
        // Neither listed name is in bin, so nothing starts and the count stays 2. One
        // informational message lists the searched names in order, separated by ", ".
        acao(&w, u"lvcalculadora"_s)->trigger();
        QCOMPARE(iniciados.size(), 2);
        QCOMPARE(roteiro.mensagens.size(), 1);
        QVERIFY(roteiro.mensagens[0].texto.startsWith(
            u"Nenhuma calculadora foi encontrada neste computador. Procurei: gnome-calculator, "
            u"qalculate-gtk."_s));
        QCOMPARE(roteiro.mensagens[0].icone, ui::Icone::Informacao);
        qputenv("PATH", path);
        qunsetenv("KORVALD_CALCULADORAS");
        files::definirIniciador({});
    }

    void editorDeDesenhosEscondeABarra()
    {
        registrarFalsa(u"frmPaint"_s);
        app::mdiPrincipal w;
        w.show();
        // Setting 1 x 1 first proves that the 10000 x 5000 read after opening comes from the
        // editor entry and not from an earlier value.
        app::definirTamanhoDesenho({1, 1});
        acao(&w, u"mnuExEditorDesenhos"_s)->trigger();
        QVERIFY(w.janelaAberta(u"frmPaint"_s));
        QCOMPARE(app::tamanhoDesenho().largura, 10000);
        QCOMPARE(app::tamanhoDesenho().altura, 5000);
        // While the drawing editor is open, the maintenance toolbar is hidden.
        QVERIFY(!w.findChild<QToolBar*>(u"tbrManutencao"_s)->isVisible());
    }

    void navegador()
    {
        registrarFalsa(u"frmBrowser"_s);
        app::mdiPrincipal w;
        w.show();
        // Starts as false, so the true value read after F1 can only have been set by the help
        // entry.
        app::definirPedidoAjuda(false);
        // lvie: shown, then its home page; active already: home page again.
        acao(&w, u"lvie"_s)->trigger();
        QPointer<JanelaFalsa> browser = g_ultima;
        QCOMPARE(browser->chamadas, QStringList{u"home"_s});
        // The browser is already active, so the trigger calls home again instead of opening
        // another window.
        acao(&w, u"lvie"_s)->trigger();
        QCOMPARE(browser->chamadas, (QStringList{u"home"_s, u"home"_s}));
        // Próximo while the browser is active moves it forward.
        acao(&w, u"mnuEdProximo"_s)->trigger();
        QCOMPARE(browser->chamadas.last(), u"forward"_s);

        // F1 with the browser active closes it and opens it for help.
        acao(&w, u"mnuAjOnLine"_s)->trigger();
        QVERIFY(app::pedidoAjuda());
        // The old browser is destroyed and a new one is open under frmBrowser.
        QTRY_VERIFY(browser.isNull());
        QVERIFY(w.janelaAberta(u"frmBrowser"_s));
    }

    // The real customer form through the menu: F4 opens it, the edit menu
    // drives it, and a save that refused is not confirmed.
    void clientesPeloMenu()
    {
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        app::registrarJanelasDoPrograma();
        app::mdiPrincipal w;
        w.show();
        QVERIFY(acao(&w, u"mnuCadClientes"_s)->isEnabled());
        acao(&w, u"mnuCadClientes"_s)->trigger();
        QWidget* clientes = w.janelaAtiva();
        QVERIFY(clientes);
        QCOMPARE(clientes->objectName(), u"frmClientes"_s);
        // Triggering F4 a second time reuses the open form; the subwindow count stays 1.
        acao(&w, u"mnuCadClientes"_s)->trigger();
        QCOMPARE(w.areaMdi()->subWindowList().size(), 1);

        acao(&w, u"mnuEdIncluir"_s)->trigger();
        QVERIFY(clientes->property("inclusaoPendente").toBool());
        clientes->findChild<QLineEdit*>(u"txtEmpresa"_s)->setText(u"Vidraçaria D'Ávila"_s);
        clientes->findChild<QLineEdit*>(u"txtNome"_s)->setText(u"Ana"_s);
        // With the phone empty, the save is refused with its own message and no "Salvo com
        // sucesso!", and the insert stays pending.
        acao(&w, u"mnuEdGravar"_s)->trigger();
        QCOMPARE(roteiro.textos(), QStringList{u"Preencha corretamente o Telefone."_s});
        QVERIFY(clientes->property("inclusaoPendente").toBool());

        // The pending insert keeps the program open.
        roteiro.limpar();
        QVERIFY(!w.close());
        QCOMPARE(
            roteiro.textos(),
            QStringList{
                u"Existe uma inclusão pendente. Grave o registro ou cancele a operação antes de fechar."_s});

        roteiro.limpar();
        clientes->findChild<QLineEdit*>(u"txtTelefone"_s)->setText(u"11 5555-0000"_s);
        acao(&w, u"lvSalvar"_s)->trigger();
        QCOMPARE(roteiro.textos(), QStringList{u"Salvo com sucesso!"_s});
        QVERIFY(!clientes->property("inclusaoPendente").toBool());

        // Ctrl+Z in a text box is the menu's "Cancelar", not the box's undo.
        w.activateWindow();
        // The window must be active for the key event to act as a shortcut. Ctrl+Z then reaches
        // mnuEdCancelar: the insert is cancelled, and the box shows the saved record again rather
        // than the text without "Nova".
        QVERIFY(QTest::qWaitForWindowActive(&w));
        acao(&w, u"mnuEdIncluir"_s)->trigger();
        auto* empresa = clientes->findChild<QLineEdit*>(u"txtEmpresa"_s);
        empresa->setFocus();
        QTest::keyClicks(empresa, u"Nova"_s);
        QTest::keyClick(empresa, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!clientes->property("inclusaoPendente").toBool());
        QCOMPARE(empresa->text(), u"Vidraçaria D'Ávila"_s);
        QVERIFY(w.close());
        app::registrarJanela(u"frmSobras"_s, {});
    }

    void arranjosDeJanelas()
    {
        registrarFalsa(u"frmClientes"_s);
        registrarFalsa(u"frmSobras"_s);
        app::mdiPrincipal w;
        // The size leaves room for both subwindows. Vertical places them side by side with the
        // same top and no overlap; Horizontal stacks them with the same left edge.
        w.resize(1000, 800);
        w.show();
        w.abrirJanela(ui::Janela::Clientes);
        w.abrirJanela(ui::Janela::Sobras);
        const auto subs = w.areaMdi()->subWindowList();
        acao(&w, u"mnuJanVertical"_s)->trigger();
        QCOMPARE(subs[0]->geometry().top(), subs[1]->geometry().top());
        QVERIFY(subs[0]->geometry().right() < subs[1]->geometry().left());
        acao(&w, u"mnuJanHorizontal"_s)->trigger();
        QCOMPARE(subs[0]->geometry().left(), subs[1]->geometry().left());
        QVERIFY(subs[0]->geometry().bottom() < subs[1]->geometry().top());

        // The window menu lists the open windows.
        auto* janela = w.findChild<QMenu*>(u"mnuJanela"_s);
        // The signal is emitted by hand because the menu is never opened. The handler fills in the
        // list: four arrangement entries, one more at index 4, then one entry per open window in
        // opening order.
        Q_EMIT janela->aboutToShow();
        const QStringList lista = entradas(janela);
        QCOMPARE(lista.size(), 7);
        QVERIFY(lista[5].endsWith(u"frmClientes"_s));
        QVERIFY(lista[6].endsWith(u"frmSobras"_s));
    }
};

QTEST_MAIN(tst_MdiPrincipal)
#include "tst_mdiprincipal.moc"
