#pragma once
// The main window: the frame of every child window, with the menu bar, the
// record toolbar tbrManutencao, the second toolbar tbrManutencao2 and the
// status bar stbStatus, all built from the table of windows (app/janelas.h)
// and the main window's own entries. It never touches a record: record
// commands go to the active child window through Despachar.

#include "app/janelas.h"
#include "platform/ui/janelas.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace app {

class mdiPrincipal : public QMainWindow, public ui::Navegador {
    Q_OBJECT

public:
    explicit mdiPrincipal(QWidget* parent = nullptr);
    ~mdiPrincipal() override;

    // The main window of the program, while one exists.
    static mdiPrincipal* instancia();

    // The load step: takes updates from the update folder, prepares the
    // marker file and the background. Failures are ignored. Run once, before
    // the window is first shown.
    void carregar();

    // The window to close when this one is first activated (the splash).
    void definirJanelaAbertura(QWidget* splash) { splash_ = splash; }

    QMdiArea* areaMdi() const { return mdi_; }
    QMenu* menuRelatorios() const { return mnuRelatorios_; }
    // The child window named `nome` when it is open; nullptr otherwise.
    QWidget* janelaAberta(const QString& nome) const;
    QWidget* janelaAberta(ui::Janela janela) const override;
    // The active child window (the current one even while the program is not
    // the active application); nullptr when none.
    QWidget* janelaAtiva() const;

    // Opens (or restores) the child window and focuses it. Returns it, or
    // nullptr when it cannot be made. Failures are ignored. The windows ask
    // for one another this way, through ui::abrirJanela.
    QWidget* abrirJanela(ui::Janela janela) override;
    // abrirJanela by the window's name, for a name that comes from outside
    // the program's code (app::AbrirJanela); nullptr for a name the table of
    // windows does not have.
    QWidget* AbrirJanela(const QString& nome);
    // Sends a record command to the active child window.
    void despachar(Comando comando);

    // Enables the entries and buttons of the windows that are registered.
    void atualizarDisponiveis();
    // Enables the record commands (menu entries and toolbar buttons) that the
    // active child window answers; with no record window they are disabled.
    void atualizarComandos();

public Q_SLOTS:
    // despachar by the command's name ("salvar", ...); an unknown name does
    // nothing.
    void Despachar(const QString& comando);
    // Starts the system calculator.
    void AbrirCalculadora();
    // Asks "Deseja realmente sair do KORVALD ?"; any answer but No closes.
    void Sair();
    // The drawing editor: canvas 10000 x 5000, then the record toolbar hides.
    void AbrirEditorDesenhos();
    // The browser on its home page (toolbar button lvie).
    void AbrirSite();
    // The browser on the help start page ("KORVALD On Line").
    void AbrirAjuda();
    void AlternarBarraFerramentas();
    void AlternarBarraStatus();
    // The database (mdibanco.cpp): a backup now, a backup restored into the
    // open database (after a confirmation, the database reopened), the
    // backup folder in the file manager, another database opened or made.
    void FazerCopiaSeguranca();
    void RestaurarCopiaSeguranca();
    void AbrirPastaCopias();
    void AbrirOutroBanco();
    // The title bar names the open database.
    void atualizarTitulo();
    void Cascata();
    void LadoALadoVertical();
    void LadoALadoHorizontal();
    void OrganizarIcones();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // The shortcuts of the record commands (Ctrl+Z "Cancelar", ...) reach the
    // menu even while a text box of a child window has the focus: the box
    // does not take them for its own editing.
    bool eventFilter(QObject* alvo, QEvent* event) override;

private:
    // The window an entry opens (its name) and the record command it sends
    // (a Comando), as properties of the menu entries and toolbar actions.
    static constexpr const char* kPropJanela = "janela";
    static constexpr const char* kPropComando = "comando";

    // Menus and toolbars (mdimenus.cpp).
    void criarMenus();
    void criarBarras();
    void criarStatus();
    // Fills the menu bar or the menu named `menu` (and its submenus).
    void montarMenu(const char16_t* menu, QWidget* alvo);
    void montarBarra(Barra qual, QToolBar* barra);
    QAction* entradaJanela(QWidget* alvo, const QString& texto, ui::Janela janela,
                           const QString& nomeObjeto, Abertura abertura);
    QAction* entradaComando(QWidget* alvo, const QString& texto, Comando comando,
                            const QString& nomeObjeto);
    void abrir(ui::Janela janela, Abertura abertura);
    void montarMenuJanela();
    void carregarFundo();
    void atualizarHora();
    // Shows the CAPS and NUM panels lit or greyed; hides them where the
    // platform does not tell the state.
    void atualizarTeclas();
    QMdiSubWindow* subJanela(const QString& nome) const;
    // Closes every child window before the database changes; false when one
    // refused (a pending insert).
    bool fecharJanelasFilhas();

    QMdiArea* mdi_ = nullptr;
    QMenu* mnuRelatorios_ = nullptr;
    QList<QAction*> acoesComando_; // menu entries that send a record command
    QMenu* mnuJanela_ = nullptr;
    QToolBar* tbrManutencao_ = nullptr;
    QToolBar* tbrManutencao2_ = nullptr;
    QStatusBar* stbStatus_ = nullptr;
    QLabel* lblData_ = nullptr;
    QLabel* lblHora_ = nullptr;
    QPointer<QWidget> splash_;
};

} // namespace app
