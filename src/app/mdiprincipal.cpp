#include "app/mdiprincipal.h"

#include "app/frmbrowser.h"
#include "app/janelas.h"
#include "app/log.h"
#include "app/menurelatorios.h"
#include "app/modkorvald.h"
#include "app/rotas.h"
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

mdiPrincipal* g_instancia = nullptr;

const char* const kPropJanela = "janela";
const char* const kPropComando = "comando";

QString texto(const char16_t* t)
{
    return QString::fromUtf16(t);
}

} // namespace

mdiPrincipal::mdiPrincipal(QWidget* parent) : QMainWindow(parent)
{
    g_instancia = this;
    ui::definirNavegador(this);
    setObjectName(QStringLiteral("mdiPrincipal"));
    setWindowTitle(QStringLiteral("KORVALD - Sistema de Cálculo para Tempera"));

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);

    criarMenus();
    criarBarras();
    criarStatus();
    atualizarDisponiveis();
    connect(mdi_, &QMdiArea::subWindowActivated, this, &mdiPrincipal::atualizarComandos);
    qApp->installEventFilter(this);
}

mdiPrincipal::~mdiPrincipal()
{
    // The area closes its windows while the base classes are destroyed.
    disconnect(mdi_, nullptr, this, nullptr);
    if (g_instancia == this)
        g_instancia = nullptr;
    if (ui::navegador() == this)
        ui::definirNavegador(nullptr);
}

mdiPrincipal* mdiPrincipal::instancia()
{
    return g_instancia;
}

// ---------------------------------------------------------------- menus

namespace {

// The main window's own menus and entries. The windows' entries come from
// the table of windows; both are ordered in each menu by `posicao`.
enum class TipoItem { Submenu, EntradaComando, EntradaAcao, Separador };
struct ItemProprio {
    const char16_t* menu; // objectName of the menu it goes in; nullptr: the menu bar
    int posicao;
    TipoItem tipo;
    const char16_t* texto = nullptr;
    const char16_t* nomeObjeto = nullptr;
    QKeyCombination atalho = {};
    Comando comando = Comando::Salvar;
    void (mdiPrincipal::*slot)() = nullptr;
    const char16_t* nomeEntrada = nullptr; // a submenu's entry in its menu
};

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
    if (!a || !b)
        return a == b;
    return QStringView(a) == QStringView(b);
}

} // namespace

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
    std::stable_sort(itens.begin(), itens.end(),
                     [](const Item& a, const Item& b) { return a.posicao < b.posicao; });

    for (const Item& i : itens) {
        if (i.janela) {
            QAction* a = entradaJanela(alvo, texto(i.entrada->texto), i.janela->id,
                                       texto(i.entrada->nomeObjeto), i.entrada->abertura);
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

void mdiPrincipal::criarMenus()
{
    QMenuBar* barra = menuBar();
    montarMenu(nullptr, barra);

    mnuRelatorios_ = barra->findChild<QMenu*>(QStringLiteral("mnuRelatorios"));
    preencherMenuRelatorios(mnuRelatorios_);

    mnuJanela_ = barra->findChild<QMenu*>(QStringLiteral("mnuJanela"));
    connect(mnuJanela_, &QMenu::aboutToShow, this, &mdiPrincipal::montarMenuJanela);
    montarMenuJanela();

    const auto menus = barra->findChildren<QMenu*>();
    for (QMenu* m : menus)
        connect(m, &QMenu::aboutToShow, this, &mdiPrincipal::atualizarDisponiveis);
}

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
        if (rotulo.isEmpty() && sub->widget())
            rotulo = sub->widget()->objectName();
        QAction* acao = mnuJanela_->addAction(
            (n < 10 ? QStringLiteral("&") + QString::number(n) : QString::number(n)) + u' ' +
            rotulo);
        acao->setCheckable(true);
        acao->setChecked(sub == mdi_->currentSubWindow());
        QPointer<QMdiSubWindow> alvo(sub);
        connect(acao, &QAction::triggered, this, [this, alvo] {
            if (!alvo)
                return;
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
    void (mdiPrincipal::*slot)() = nullptr;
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
        const int icone = i.proprio ? i.proprio->icone : i.botao->icone;
        QAction* a = nullptr;
        if (qual == Barra::Manutencao) {
            a = barra->addAction(style()->standardIcon(QStyle::StandardPixmap(icone)), rotulo);
            a->setObjectName(nome);
            a->setToolTip(dica);
            if (auto* w = barra->widgetForAction(a))
                w->setObjectName(nome + QStringLiteral("Botao"));
        } else {
            auto* botao = new QToolButton(barra);
            botao->setObjectName(nome);
            botao->setAutoRaise(true);
            botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
            a = new QAction(rotulo, botao);
            a->setObjectName(nome + QStringLiteral("Acao"));
            a->setToolTip(dica);
            botao->setDefaultAction(a);
            if (i.proprio && !i.proprio->comando && !i.proprio->slot) {
                botao->setMenu(mnuRelatorios_);
                botao->setPopupMode(QToolButton::InstantPopup);
            }
            barra->addWidget(botao);
        }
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

void mdiPrincipal::criarStatus()
{
    stbStatus_ = new QStatusBar(this);
    stbStatus_->setObjectName(QStringLiteral("stbStatus"));
    setStatusBar(stbStatus_);
    const struct {
        const char16_t* nome;
        const char16_t* rotulo;
        const char16_t* dica;
    } teclas[] = {
        {u"pnlCaps", u"CAPS", u"Status da Tecla Caps Lock"},
        {u"pnlNum", u"NUM", u"Status da Tecla Num Lock"},
        {u"pnlIns", u"INS", u"Status da Tecla Insert"},
    };
    for (const auto& t : teclas) {
        auto* l = new QLabel(texto(t.rotulo), stbStatus_);
        l->setObjectName(texto(t.nome));
        l->setToolTip(texto(t.dica));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        stbStatus_->addPermanentWidget(l);
    }
    lblData_ = new QLabel(stbStatus_);
    lblData_->setObjectName(QStringLiteral("pnlData"));
    lblData_->setToolTip(QStringLiteral("Data do Sistema"));
    lblHora_ = new QLabel(stbStatus_);
    lblHora_->setObjectName(QStringLiteral("pnlHora"));
    lblHora_->setToolTip(QStringLiteral("Hora do Sistema"));
    for (QLabel* l : {lblData_, lblHora_}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        stbStatus_->addPermanentWidget(l);
    }
    // INS has no state that the platform reports; CAPS and NUM only where the
    // platform tells them. A panel that could only show a constant is hidden.
    findChild<QLabel*>(QStringLiteral("pnlIns"))->hide();
    atualizarTeclas();
    atualizarHora();
    auto* relogio = new QTimer(this);
    relogio->setObjectName(QStringLiteral("tmrRelogio"));
    connect(relogio, &QTimer::timeout, this, &mdiPrincipal::atualizarHora);
    relogio->start(1000);
    stbStatus_->hide();
}

void mdiPrincipal::atualizarTeclas()
{
    auto* caps = findChild<QLabel*>(QStringLiteral("pnlCaps"));
    auto* num = findChild<QLabel*>(QStringLiteral("pnlNum"));
    const std::optional<ui::EstadoTeclas> estado = ui::estadoTeclas();
    caps->setVisible(estado.has_value());
    num->setVisible(estado.has_value());
    if (estado) {
        caps->setEnabled(estado->caps);
        num->setEnabled(estado->num);
    }
}

void mdiPrincipal::atualizarHora()
{
    atualizarTeclas();
    lblData_->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblHora_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void mdiPrincipal::atualizarDisponiveis()
{
    const auto acoes = findChildren<QAction*>();
    for (QAction* a : acoes) {
        const QVariant janela = a->property(kPropJanela);
        if (janela.isValid())
            a->setEnabled(janelaDisponivel(janela.toString()));
    }
    atualizarComandos();
}

void mdiPrincipal::atualizarComandos()
{
    // A record command is offered only when the active child window answers
    // it.
    const QWidget* ativa = janelaAtiva();
    const QString nome = ativa ? ativa->objectName() : QString();
    const auto acoes = findChildren<QAction*>();
    for (QAction* a : acoes) {
        const QVariant comando = a->property(kPropComando);
        if (!comando.isValid())
            continue;
        const auto c = static_cast<Comando>(comando.toInt());
        a->setEnabled(!nome.isEmpty() && acharOperacao(c, nome));
    }
}

// ------------------------------------------------------------- lifecycle

void mdiPrincipal::carregar()
{
    const QString prog = arquivos::pastaPrograma();
    if (QFileInfo(arquivos::caminhoBanco()).isFile())
        arquivos::definirPastaAtualizacao(
            arquivos::escolherPastaAtualizacao(arquivos::pastasAtualizacaoCandidatas()));
    arquivos::aplicarAtualizacao(arquivos::pastaAtualizacao(), arquivos::pastaBanco(), prog,
                                 arquivos::caminhoBanco());
    arquivos::prepararMarcador(arquivos::arquivoMarcador());
    carregarFundo();
}

void mdiPrincipal::carregarFundo()
{
    const QString fundo = arquivos::acharArquivo(arquivos::pastaPrograma(),
                                                 QString::fromUtf16(arquivos::nomes::kFundo));
    if (fundo.isEmpty())
        return;
    const QPixmap imagem(fundo);
    if (!imagem.isNull())
        mdi_->setBackground(QBrush(imagem));
}

bool mdiPrincipal::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        if (splash_)
            splash_->close();
        arquivos::removerAtualizador(arquivos::pastaPrograma());
        CursorNormal();
        carregarFundo();
    }
    return QMainWindow::event(e);
}

bool mdiPrincipal::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyRelease) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_CapsLock || tecla == Qt::Key_NumLock)
            atualizarTeclas();
    }
    if (e->type() == QEvent::ShortcutOverride && alvo->isWidgetType() &&
        mdi_->isAncestorOf(static_cast<QWidget*>(alvo))) {
        const QKeySequence tecla(static_cast<QKeyEvent*>(e)->keyCombination());
        for (const QAction* a : std::as_const(acoesComando_)) {
            if (a->isEnabled() && a->shortcut() == tecla) {
                // Left unaccepted, the key goes on to the menu's shortcut.
                e->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(alvo, e);
}

void mdiPrincipal::closeEvent(QCloseEvent* e)
{
    arquivos::limparAuxiliares(arquivos::pastaPrograma());

    // A child with a pending insert refuses (and says so) before any other
    // window is closed.
    const QList<QMdiSubWindow*> abertas = mdi_->subWindowList();
    for (QMdiSubWindow* sub : abertas) {
        if (sub->widget() && sub->widget()->property("inclusaoPendente").toBool()) {
            mdi_->setActiveSubWindow(sub);
            if (!sub->close()) {
                e->ignore();
                return;
            }
        }
    }
    QList<QPointer<QMdiSubWindow>> fechadas;
    for (QMdiSubWindow* sub : abertas)
        fechadas << sub;
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    // The windows are unloaded now, so that none still reads the connection.
    for (const QPointer<QMdiSubWindow>& sub : std::as_const(fechadas))
        delete sub.data();
    db::ConexaoBanco::fechar();
    e->accept();
}

// ---------------------------------------------------------------- windows

QMdiSubWindow* mdiPrincipal::subJanela(const QString& nome) const
{
    const QList<QMdiSubWindow*> abertas = mdi_->subWindowList();
    for (QMdiSubWindow* sub : abertas)
        if (sub->widget() && sub->widget()->objectName() == nome)
            return sub;
    return nullptr;
}

QWidget* mdiPrincipal::janelaAberta(const QString& nome) const
{
    QMdiSubWindow* sub = subJanela(nome);
    return sub ? sub->widget() : nullptr;
}

QWidget* mdiPrincipal::janelaAtiva() const
{
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

QWidget* mdiPrincipal::AbrirJanela(const QString& nome)
{
    const std::optional<ui::Janela> janela = janelaPeloNome(nome);
    return janela ? abrirJanela(*janela) : nullptr;
}

QWidget* mdiPrincipal::abrirJanela(ui::Janela id)
{
    const QString nome = nomeJanela(id);
    CursorEspera();
    QMdiSubWindow* sub = subJanela(nome);
    if (sub) {
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
    } else if (const RegistroJanela* def = registroJanela(id)) {
        QWidget* janela = nullptr;
        QString falha;
        try {
            janela = def->criar(nullptr);
        } catch (const std::exception& e) {
            falha = QString::fromLocal8Bit(e.what());
        } catch (...) {
            falha = QStringLiteral("unknown exception");
        }
        if (!falha.isNull()) {
            janela = nullptr;
            qCWarning(lcApp) << "window" << nome << "not opened:" << falha;
            ui::dialogos().mensagem(u"Não foi possível abrir a janela " + nome + u'.',
                                    ui::Icone::Erro, {}, ui::Botoes::Ok);
        }
        if (janela) {
            if (janela->objectName().isEmpty())
                janela->setObjectName(nome);
            sub = mdi_->addSubWindow(janela);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            if (definicao(id).maximizada)
                sub->showMaximized();
            else
                sub->show();
        }
    }
    if (sub) {
        mdi_->setActiveSubWindow(sub);
        sub->widget()->setFocus();
    }
    CursorNormal();
    return sub ? sub->widget() : nullptr;
}

void mdiPrincipal::Despachar(const QString& comando)
{
    if (const std::optional<Comando> c = comandoPeloNome(comando))
        despachar(*c);
}

void mdiPrincipal::despachar(Comando comando)
{
    app::Despachar(comando, janelaAtiva());
}

void mdiPrincipal::abrir(ui::Janela janela, Abertura abertura)
{
    switch (abertura) {
    case Abertura::Normal:
        abrirJanela(janela);
        break;
    case Abertura::EditorDesenhos:
        AbrirEditorDesenhos();
        break;
    case Abertura::Ajuda:
        AbrirAjuda();
        break;
    case Abertura::Site:
        AbrirSite();
        break;
    }
}

void mdiPrincipal::AbrirCalculadora()
{
    const QString calculadora = arquivos::programaCalculadora();
    if (calculadora.isEmpty()) {
        ui::dialogos().mensagem(
            QStringLiteral("Nenhuma calculadora foi encontrada neste computador. Procurei: ") +
                arquivos::calculadorasCandidatas().join(QStringLiteral(", ")) +
                QStringLiteral(". Instale uma delas ou indique o programa em KORVALD.ini, "
                               "seção [SISTEMA], chave Calculadora."),
            ui::Icone::Informacao, QStringLiteral("Calculadora"));
        return;
    }
    arquivos::iniciarPrograma(calculadora, {});
    QCoreApplication::processEvents();
}

void mdiPrincipal::Sair()
{
    const ui::Resposta r =
        ui::dialogos().mensagem(QStringLiteral("Deseja realmente sair do KORVALD ?"),
                                ui::Icone::Pergunta, {}, ui::Botoes::SimNao);
    if (r != ui::Resposta::Nao)
        close();
}

void mdiPrincipal::AbrirEditorDesenhos()
{
    definirTamanhoDesenho({10000, 5000});
    if (QWidget* editor = abrirJanela(ui::Janela::Paint)) {
        tbrManutencao_->hide();
        // Closing the editor shows the record toolbar again.
        connect(editor, &QObject::destroyed, tbrManutencao_, &QWidget::show, Qt::UniqueConnection);
    }
}

void mdiPrincipal::AbrirSite()
{
    const QString nome = QStringLiteral("frmBrowser");
    CursorEspera();
    QWidget* ativa = janelaAtiva();
    if (ativa && ativa->objectName() == nome) {
        QMetaObject::invokeMethod(ativa, "home");
    } else if (QMdiSubWindow* sub = subJanela(nome); sub && sub->isMinimized()) {
        sub->showNormal();
        mdi_->setActiveSubWindow(sub);
    } else if (QWidget* w = AbrirJanela(nome)) {
        QMetaObject::invokeMethod(w, "home");
    }
    if (QWidget* w = janelaAberta(nome))
        w->setFocus();
    CursorNormal();
}

void mdiPrincipal::AbrirAjuda()
{
    const QString nome = QStringLiteral("frmBrowser");
    QWidget* ativa = janelaAtiva();
    if (ativa && ativa->objectName() == nome) {
        if (QMdiSubWindow* sub = subJanela(nome))
            sub->close();
    }
    definirPedidoAjuda(true);
    AbrirJanela(nome);
}

void mdiPrincipal::AlternarBarraFerramentas()
{
    tbrManutencao_->setVisible(!tbrManutencao_->isVisibleTo(this));
}

void mdiPrincipal::AlternarBarraStatus()
{
    stbStatus_->setVisible(!stbStatus_->isVisibleTo(this));
}

void mdiPrincipal::Cascata()
{
    mdi_->cascadeSubWindows();
}

namespace {
// The child windows to arrange: visible and not minimised.
QList<QMdiSubWindow*> arranjaveis(QMdiArea* mdi)
{
    QList<QMdiSubWindow*> lista;
    const QList<QMdiSubWindow*> abertas = mdi->subWindowList();
    for (QMdiSubWindow* s : abertas)
        if (s->isVisible() && !s->isMinimized())
            lista << s;
    return lista;
}
} // namespace

// Side by side, each window gets an equal share of the area but never less
// than what its form needs; the area then scrolls to the ones beyond it.
void mdiPrincipal::LadoALadoVertical()
{
    const QList<QMdiSubWindow*> lista = arranjaveis(mdi_);
    if (lista.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int largura = area.width() / int(lista.size());
    int x = 0;
    for (QMdiSubWindow* s : lista) {
        s->showNormal();
        const QSize minimo = s->minimumSizeHint().expandedTo(s->minimumSize());
        const int w = std::max(largura, minimo.width());
        s->setGeometry(x, 0, w, std::max(area.height(), minimo.height()));
        x += w;
    }
}

void mdiPrincipal::LadoALadoHorizontal()
{
    const QList<QMdiSubWindow*> lista = arranjaveis(mdi_);
    if (lista.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int altura = area.height() / int(lista.size());
    int y = 0;
    for (QMdiSubWindow* s : lista) {
        s->showNormal();
        const QSize minimo = s->minimumSizeHint().expandedTo(s->minimumSize());
        const int h = std::max(altura, minimo.height());
        s->setGeometry(0, y, std::max(area.width(), minimo.width()), h);
        y += h;
    }
}

void mdiPrincipal::OrganizarIcones()
{
    const QRect area = mdi_->viewport()->rect();
    int x = 0;
    int y = area.bottom();
    const QList<QMdiSubWindow*> abertas = mdi_->subWindowList();
    for (QMdiSubWindow* s : abertas) {
        if (!s->isMinimized())
            continue;
        const QSize t = s->size();
        if (x > 0 && x + t.width() > area.width()) {
            x = 0;
            y -= t.height();
        }
        s->move(x, y - t.height() + 1);
        x += t.width();
    }
}

} // namespace app
