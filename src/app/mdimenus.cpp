// The main window's menu bar and toolbars, built from its own entries and
// the entries of the table of windows (app/janelas.cpp), and the "&Janela"
// menu of the open windows.
#include "app/frmbrowser.h"
#include "app/janelas.h"
#include "app/log.h"
#include "app/mdiprincipal.h"
#include "app/menurelatorios.h"
#include "app/modkorvald.h"
#include "app/relatorios.h"
#include "app/rotas.h"
#include "catalogue/frmimportarprecos.h"
#include "db/conexao.h"
#include "platform/files/atualizacao.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"
#include "platform/ui/widgets/teclas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace app {
namespace {

QString texto(const char16_t* t)
{
    return QString::fromUtf16(t);
}

} // namespace

// ---------------------------------------------------------------- menus

namespace {

// The main window's own menus and entries. The windows' entries come from
// the table of windows; both are ordered in each menu by `posicao`.
enum class TipoItem { Submenu, EntradaComando, EntradaAcao, Separador };
// One row of the main window's own menu table; which fields are read depends on tipo: Submenu
// reads texto, nomeObjeto and nomeEntrada, EntradaComando reads texto, nomeObjeto, atalho and
// comando, EntradaAcao reads texto, nomeObjeto and slot, and Separador only menu and posicao.
struct ItemProprio {
    const char16_t* menu; // objectName of the menu it goes in; nullptr: the menu bar
    // Sort key shared with the window table's entries for the same menu; the gaps in the
    // numbering, such as 40 in the menu bar, are where those entries land.
    int posicao;
    TipoItem tipo;
    const char16_t* texto = nullptr;
    const char16_t* nomeObjeto = nullptr;
    QKeyCombination atalho = {};
    // Read only for EntradaComando rows; the Salvar default in other rows has no effect.
    Comando comando = Comando::Salvar;
    // Connected to triggered for EntradaAcao rows; each such row in kItensMenu sets it.
    void (mdiPrincipal::*slot)() = nullptr;
    const char16_t* nomeEntrada = nullptr; // a submenu's entry in its menu
};

// Short aliases so that each table row fits on a line.
constexpr auto Submenu = TipoItem::Submenu;
constexpr auto EntradaComando = TipoItem::EntradaComando;
constexpr auto EntradaAcao = TipoItem::EntradaAcao;
constexpr auto Separador = TipoItem::Separador;
using C = Comando;

// clang-format off
const ItemProprio kItensMenu[] = {
    {nullptr, 10, Submenu, u"&Cadastro", u"mnuCadastro"},
    {nullptr, 20, Submenu, u"&Editar", u"mnuEditar"},
    {nullptr, 30, Submenu, u"E&xibir", u"mnuExibir"},
    // 40: "Desenhos Ampliados", an entry of the menu bar itself
    // &Relatórios: the report entries are added by the report launcher.
    {nullptr, 50, Submenu, u"&Relatórios", u"mnuRelatorios"},
    // &Janela: arrangements, then the open child windows.
    {nullptr, 60, Submenu, u"&Janela", u"mnuJanela"},
    {nullptr, 70, Submenu, u"&Ajuda", u"mnuAjuda"},

    {u"mnuCadastro", 60, Submenu, u"Pedidos avulsos", u"mnuCadPedidos", {}, C::Salvar, nullptr,
     u"mnuCadPedidosEntrada"},
    {u"mnuCadastro", 80, Submenu, u"Preços", u"mnuCadPrecos"},

    // The database: its backups and another database.
    {u"mnuCadastro", 900, Separador},
    {u"mnuCadastro", 910, Submenu, u"Cópia de Segurança", u"mnuCadBackup"},
    {u"mnuCadastro", 920, EntradaAcao, u"Abrir Outro Banco de Dados...", u"mnuCadOutroBanco", {},
     C::Salvar, &mdiPrincipal::AbrirOutroBanco},
    {u"mnuCadBackup", 10, EntradaAcao, u"Fazer Cópia Agora", u"mnuBkFazer", {}, C::Salvar,
     &mdiPrincipal::FazerCopiaSeguranca},
    {u"mnuCadBackup", 20, EntradaAcao, u"Restaurar Cópia...", u"mnuBkRestaurar", {}, C::Salvar,
     &mdiPrincipal::RestaurarCopiaSeguranca},
    {u"mnuCadBackup", 30, EntradaAcao, u"Abrir Pasta das Cópias", u"mnuBkPasta", {}, C::Salvar,
     &mdiPrincipal::AbrirPastaCopias},

    {u"mnuEditar", 10, EntradaComando, u"Gravar", u"mnuEdGravar", Qt::CTRL | Qt::Key_S, C::Salvar},
    {u"mnuEditar", 20, EntradaComando, u"Cancelar", u"mnuEdCancelar", Qt::CTRL | Qt::Key_Z, C::Cancelar},
    {u"mnuEditar", 30, EntradaComando, u"Incluir", u"mnuEdIncluir", Qt::CTRL | Qt::Key_N, C::Incluir},
    {u"mnuEditar", 40, EntradaComando, u"Excluir", u"mnuEdExcluir", Qt::CTRL | Qt::Key_D, C::Apagar},
    {u"mnuEditar", 45, Separador},
    {u"mnuEditar", 50, EntradaComando, u"Pesquisar", u"mnuEdPesquisar", Qt::CTRL | Qt::Key_L, C::Pesquisar},
    {u"mnuEditar", 55, Separador},
    {u"mnuEditar", 60, EntradaComando, u"Primeiro", u"mnuEdPrimeiro", {}, C::Primeiro},
    {u"mnuEditar", 70, EntradaComando, u"Anterior", u"mnuEdAnterior", Qt::Key_F11, C::Anterior},
    {u"mnuEditar", 80, EntradaComando, u"Próximo", u"mnuEdProximo", Qt::Key_F12, C::Proximo},
    {u"mnuEditar", 90, EntradaComando, u"Último", u"mnuEdUltimo", {}, C::Ultimo},

    {u"mnuExibir", 10, EntradaComando, u"Alternar Modo", u"mnuExAlternar", Qt::Key_F8, C::Alternar},
    {u"mnuExibir", 20, EntradaAcao, u"Barra de Ferramentas", u"mnuExBarraFerramentas", {}, C::Salvar,
     &mdiPrincipal::AlternarBarraFerramentas},
    {u"mnuExibir", 30, EntradaAcao, u"Barra de Status", u"mnuExBarraStatus", {}, C::Salvar,
     &mdiPrincipal::AlternarBarraStatus},
    {u"mnuExibir", 35, Separador},
    // 40: "Mais Detalhes para o Último Cálculo"
    {u"mnuExibir", 45, Separador},
    // 50: "Editor de Desenhos"
};
// clang-format on

bool mesmoMenu(const char16_t* a, const char16_t* b)
{
    // Menu names are compared by content, not by pointer; a null name, which stands for the menu
    // bar, equals only another null.
    if (!a || !b)
        return a == b;
    return QStringView(a) == QStringView(b);
}

} // namespace

// The kPropJanela property carries the window's name so that atualizarDisponiveis can enable the
// entry by whether that window is available; triggering it goes through abrir, which picks how the
// window opens.
QAction* mdiPrincipal::entradaJanela(QWidget* alvo, const QString& rotulo, ui::Janela janela,
                                     const QString& nomeObjeto, Abertura abertura)
{
    auto* a = new QAction(rotulo, alvo);
    alvo->addAction(a);
    a->setObjectName(nomeObjeto);
    a->setProperty(kPropJanela, nomeJanela(janela));
    connect(a, &QAction::triggered, this, [this, janela, abertura] { abrir(janela, abertura); });
    return a;
}

// Command entries are tagged with kPropComando for atualizarComandos and kept in acoesComando_,
// the list eventFilter checks for shortcut clashes with the child windows.
QAction* mdiPrincipal::entradaComando(QWidget* alvo, const QString& rotulo, Comando comando,
                                      const QString& nomeObjeto)
{
    auto* a = new QAction(rotulo, alvo);
    alvo->addAction(a);
    a->setObjectName(nomeObjeto);
    a->setProperty(kPropComando, static_cast<int>(comando));
    connect(a, &QAction::triggered, this, [this, comando] { despachar(comando); });
    acoesComando_.append(a);
    return a;
}

// Builds one menu: gathers the own rows and the window table's entries whose menu name equals
// menu, sorts them by posicao and creates each action; a submenu recurses with its own objectName.
// For mnuCadastro, for example, own rows 60, 80, 900, 910 and 920 are interleaved with the window
// entries by their numbers.
void mdiPrincipal::montarMenu(const char16_t* menu, QWidget* alvo)
{
    struct Item {
        int posicao;
        const ItemProprio* proprio;
        const DefinicaoJanela* janela;
        const EntradaMenuJanela* entrada;
    };
    std::vector<Item> itens;
    for (const ItemProprio& p : kItensMenu)
        if (mesmoMenu(p.menu, menu))
            itens.push_back({p.posicao, &p, nullptr, nullptr});
    for (const DefinicaoJanela& d : tabelaJanelas())
        for (const EntradaMenuJanela& e : d.menus)
            if (mesmoMenu(e.menu, menu))
                itens.push_back({e.posicao, nullptr, &d, &e});
    // A stable sort keeps the gathering order when two items share a posicao: own rows before
    // window entries, each in table order.
    std::stable_sort(itens.begin(), itens.end(),
                     [](const Item& a, const Item& b) { return a.posicao < b.posicao; });

    for (const Item& i : itens) {
        if (i.janela) {
            QAction* a = entradaJanela(alvo, texto(i.entrada->texto), i.janela->id,
                                       texto(i.entrada->nomeObjeto), i.entrada->abertura);
            // A default-constructed QKeyCombination means no shortcut.
            if (i.entrada->atalho != QKeyCombination())
                a->setShortcut(QKeySequence(i.entrada->atalho));
            continue;
        }
        const ItemProprio& p = *i.proprio;
        switch (p.tipo) {
        case TipoItem::Submenu: {
            auto* m = new QMenu(texto(p.texto), alvo);
            m->setObjectName(texto(p.nomeObjeto));
            if (p.nomeEntrada)
                m->menuAction()->setObjectName(texto(p.nomeEntrada));
            alvo->addAction(m->menuAction());
            // The submenu's contents are the rows whose menu names this submenu's objectName.
            montarMenu(p.nomeObjeto, m);
            break;
        }
        case TipoItem::EntradaComando: {
            QAction* a = entradaComando(alvo, texto(p.texto), p.comando, texto(p.nomeObjeto));
            if (p.atalho != QKeyCombination())
                a->setShortcut(QKeySequence(p.atalho));
            break;
        }
        case TipoItem::EntradaAcao: {
            auto* a = new QAction(texto(p.texto), alvo);
            alvo->addAction(a);
            a->setObjectName(texto(p.nomeObjeto));
            connect(a, &QAction::triggered, this, p.slot);
            break;
        }
        case TipoItem::Separador: {
            auto* s = new QAction(alvo);
            s->setSeparator(true);
            alvo->addAction(s);
            break;
        }
        }
    }
}

// The menu bar is built from the tables first; the reports and prices menus are then found by
// objectName and filled from elsewhere, with the price import's reports opened through
// AbrirRelatorio.
void mdiPrincipal::criarMenus()
{
    QMenuBar* barra = menuBar();
    montarMenu(nullptr, barra);

    // These lookups depend on the objectNames in kItensMenu; renaming a row there makes findChild
    // return null.
    mnuRelatorios_ = barra->findChild<QMenu*>(QStringLiteral("mnuRelatorios"));
    preencherMenuRelatorios(mnuRelatorios_);
    catalogue::adicionarImportarPrecos(
        barra->findChild<QMenu*>(QStringLiteral("mnuCadPrecos")), this,
        [](const QString& a, const QVariantHash& p) { AbrirRelatorio(a, p); });

    // The Janela menu is rebuilt each time it is about to show, so its list of open windows is
    // current, and once now so it is filled before it is first shown.
    mnuJanela_ = barra->findChild<QMenu*>(QStringLiteral("mnuJanela"));
    connect(mnuJanela_, &QMenu::aboutToShow, this, &mdiPrincipal::montarMenuJanela);
    montarMenuJanela();

    // findChildren searches recursively, so submenus also refresh the enabling of every action
    // when they open.
    const auto menus = barra->findChildren<QMenu*>();
    for (QMenu* m : menus)
        connect(m, &QMenu::aboutToShow, this, &mdiPrincipal::atualizarDisponiveis);
}

// Rebuilt from scratch each time: the four arrangement entries, then, when any child is open, a
// separator and one checkable entry per child in subWindowList order, with the current one
// checked.
void mdiPrincipal::montarMenuJanela()
{
    mnuJanela_->clear();
    const struct {
        const char16_t* rotulo;
        const char16_t* nome;
        void (mdiPrincipal::*slot)();
    } arranjos[] = {
        {u"Cascata", u"mnuJanCascata", &mdiPrincipal::Cascata},
        {u"Lado a lado Vertical", u"mnuJanVertical", &mdiPrincipal::LadoALadoVertical},
        {u"Lado a lado Horizontal", u"mnuJanHorizontal", &mdiPrincipal::LadoALadoHorizontal},
        {u"Organizar ícones", u"mnuJanIcones", &mdiPrincipal::OrganizarIcones},
    };
    for (const auto& a : arranjos) {
        QAction* acao = mnuJanela_->addAction(texto(a.rotulo));
        acao->setObjectName(texto(a.nome));
        connect(acao, &QAction::triggered, this, a.slot);
    }
    const QList<QMdiSubWindow*> abertas = mdi_->subWindowList();
    if (abertas.isEmpty())
        return;
    mnuJanela_->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : abertas) {
        ++n;
        QString rotulo = sub->windowTitle();
        // A child without a title is listed by its widget's objectName.
        if (rotulo.isEmpty() && sub->widget())
            rotulo = sub->widget()->objectName();
        // Only the first nine entries get an & mnemonic: the third reads "&3 title", the twelfth
        // "12 title".
        QAction* acao = mnuJanela_->addAction(
            (n < 10 ? QStringLiteral("&") + QString::number(n) : QString::number(n)) + u' ' +
            rotulo);
        acao->setCheckable(true);
        acao->setChecked(sub == mdi_->currentSubWindow());
        // A guarded pointer, so an entry whose window closed after the menu was built does
        // nothing.
        QPointer<QMdiSubWindow> alvo(sub);
        connect(acao, &QAction::triggered, this, [this, alvo] {
            if (!alvo)
                return;
            // A minimised child is restored before it is activated.
            if (alvo->isMinimized())
                alvo->showNormal();
            mdi_->setActiveSubWindow(alvo);
        });
    }
}

// -------------------------------------------------------------- toolbars

namespace {

// The main window's own toolbar buttons; the windows' buttons come from the
// table of windows, ordered with these by `posicao`.
struct BotaoProprio {
    Barra barra;
    int posicao;
    const char16_t* nome;
    const char16_t* texto;
    const char16_t* dica;
    std::optional<Comando> comando = std::nullopt; // routed to the active window
    // Called directly on click; a row with neither comando nor slot is the reports button, which
    // montarBarra gives the reports menu instead.
    void (mdiPrincipal::*slot)() = nullptr;
    // A QStyle::StandardPixmap value; -1 appears only on the Atalhos row, where montarBarra draws
    // no icon.
    int icone = -1;
};

// clang-format off
const BotaoProprio kBotoes[] = {
    {Barra::Manutencao, 10, u"lvSalvar", u"Salvar o Registro em Aberto", u"Salvar o Registro em Aberto", C::Salvar, nullptr, QStyle::SP_DialogSaveButton},
    {Barra::Manutencao, 20, u"lvcancelar", u"Cancelar a inclusão", u"Cancelar a inclusão", C::Cancelar, nullptr, QStyle::SP_DialogCancelButton},
    {Barra::Manutencao, 30, u"lvincluir", u"Incluir novo Registro", u"Incluir novo Registro", C::Incluir, nullptr, QStyle::SP_FileIcon},
    {Barra::Manutencao, 40, u"lvexcluir", u"Excluir registro Aparente", u"Excluir registro Aparente", C::Apagar, nullptr, QStyle::SP_TrashIcon},
    {Barra::Manutencao, 50, u"lvlocalizar", u"Localizar Registro", u"Localizar Registro", C::Pesquisar, nullptr, QStyle::SP_FileDialogContentsView},
    {Barra::Manutencao, 60, u"lvgrade", u"Ver dados em Grade", u"Ver dados em Grade", C::Alternar, nullptr, QStyle::SP_FileDialogDetailedView},
    {Barra::Manutencao, 70, u"lvprimeiro", u"Primeiro", u"Primeiro", C::Primeiro, nullptr, QStyle::SP_MediaSkipBackward},
    {Barra::Manutencao, 80, u"lvanterior", u"Anterior", u"Anterior", C::Anterior, nullptr, QStyle::SP_MediaSeekBackward},
    {Barra::Manutencao, 90, u"lvproximo", u"Proximo", u"Proximo", C::Proximo, nullptr, QStyle::SP_MediaSeekForward},
    {Barra::Manutencao, 100, u"lvultimo", u"Ultimo", u"Ultimo", C::Ultimo, nullptr, QStyle::SP_MediaSkipForward},
    // 110: lvie, the browser on its home page
    {Barra::Manutencao, 120, u"lvcalculadora", u"Calculadora", u"Calculadora", std::nullopt, &mdiPrincipal::AbrirCalculadora, QStyle::SP_ComputerIcon},
    {Barra::Manutencao, 130, u"lvsair", u"Sair do Sistema", u"Sair do Sistema", std::nullopt, &mdiPrincipal::Sair, QStyle::SP_DialogCloseButton},
    // the reports menu
    {Barra::Atalhos, 20, u"btnRelatorios", u"Abrir Relatórios para Impressão", u"Abre relatórios após o Cálculo..."},
};
// clang-format on

} // namespace

// Builds a toolbar the same way montarMenu builds a menu: own buttons and the window table's
// buttons for the bar qual, stable-sorted by posicao, then each made into an action and wired
// according to where it came from.
void mdiPrincipal::montarBarra(Barra qual, QToolBar* barra)
{
    struct Item {
        int posicao;
        const BotaoProprio* proprio;
        const DefinicaoJanela* janela;
        const BotaoJanela* botao;
    };
    std::vector<Item> itens;
    for (const BotaoProprio& b : kBotoes)
        if (b.barra == qual)
            itens.push_back({b.posicao, &b, nullptr, nullptr});
    for (const DefinicaoJanela& d : tabelaJanelas())
        for (const BotaoJanela& b : d.botoes)
            if (b.barra == qual)
                itens.push_back({b.posicao, nullptr, &d, &b});
    std::stable_sort(itens.begin(), itens.end(),
                     [](const Item& a, const Item& b) { return a.posicao < b.posicao; });

    for (const Item& i : itens) {
        const QString nome = texto(i.proprio ? i.proprio->nome : i.botao->nomeObjeto);
        const QString rotulo = texto(i.proprio ? i.proprio->texto : i.botao->texto);
        const QString dica = texto(i.proprio ? i.proprio->dica : i.botao->dica);
        // The icon is read here but used only on the Manutencao bar.
        const int icone = i.proprio ? i.proprio->icone : i.botao->icone;
        QAction* a = nullptr;
        if (qual == Barra::Manutencao) {
            // On the Manutencao bar each entry is an icon action; the button the toolbar creates
            // for it is named after it with the suffix "Botao".
            a = barra->addAction(style()->standardIcon(QStyle::StandardPixmap(icone)), rotulo);
            a->setObjectName(nome);
            a->setToolTip(dica);
            if (auto* w = barra->widgetForAction(a))
                w->setObjectName(nome + QStringLiteral("Botao"));
        } else {
            // On the other bar each entry is a text-only QToolButton owning its action, which
            // takes the suffix "Acao" so it does not share the button's objectName.
            auto* botao = new QToolButton(barra);
            botao->setObjectName(nome);
            botao->setAutoRaise(true);
            botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
            a = new QAction(rotulo, botao);
            a->setObjectName(nome + QStringLiteral("Acao"));
            a->setToolTip(dica);
            botao->setDefaultAction(a);
            // An own row with neither command nor slot opens the reports menu on a plain click;
            // this needs mnuRelatorios_, so criarMenus has to run before criarBarras.
            if (i.proprio && !i.proprio->comando && !i.proprio->slot) {
                botao->setMenu(mnuRelatorios_);
                botao->setPopupMode(QToolButton::InstantPopup);
            }
            barra->addWidget(botao);
        }
        // Window buttons are tagged with the window's name and open it through abrir; own command
        // buttons are tagged for atualizarComandos and go to the active window; own slot buttons
        // call the slot; the reports button gets no connection, since its menu does the work.
        if (i.janela) {
            const ui::Janela janela = i.janela->id;
            const Abertura abertura = i.botao->abertura;
            a->setProperty(kPropJanela, nomeJanela(janela));
            // The site button names the site set in KORVALD.ini.
            if (abertura == Abertura::Site)
                a->setToolTip(dicaSite());
            connect(a, &QAction::triggered, this,
                    [this, janela, abertura] { abrir(janela, abertura); });
        } else if (i.proprio->comando) {
            const Comando comando = *i.proprio->comando;
            a->setProperty(kPropComando, static_cast<int>(comando));
            connect(a, &QAction::triggered, this, [this, comando] { despachar(comando); });
        } else if (i.proprio->slot) {
            connect(a, &QAction::triggered, this, i.proprio->slot);
        }
    }
}

// Two fixed toolbars, the second on a row of its own through addToolBarBreak; neither can be
// moved.
void mdiPrincipal::criarBarras()
{
    tbrManutencao_ = addToolBar(QStringLiteral("Manutenção"));
    tbrManutencao_->setObjectName(QStringLiteral("tbrManutencao"));
    tbrManutencao_->setMovable(false);
    tbrManutencao_->setIconSize(QSize(24, 24));
    tbrManutencao_->setMinimumHeight(40); // 600 twips
    montarBarra(Barra::Manutencao, tbrManutencao_);

    addToolBarBreak();
    tbrManutencao2_ = addToolBar(QStringLiteral("Atalhos"));
    tbrManutencao2_->setObjectName(QStringLiteral("tbrManutencao2"));
    tbrManutencao2_->setMovable(false);
    tbrManutencao2_->setMinimumHeight(20); // 300 twips
    tbrManutencao2_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    montarBarra(Barra::Atalhos, tbrManutencao2_);
}

} // namespace app
