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
}

mdiPrincipal* mdiPrincipal::instancia()
{
    return g_instancia;
}

// ---------------------------------------------------------------- menus

QAction* mdiPrincipal::entradaJanela(QMenu* menu, const QString& rotulo, const QString& janela,
                                     const QString& nomeObjeto)
{
    QAction* a = menu->addAction(rotulo);
    a->setObjectName(nomeObjeto);
    a->setProperty(kPropJanela, janela);
    connect(a, &QAction::triggered, this, [this, janela] { AbrirJanela(janela); });
    return a;
}

QAction* mdiPrincipal::entradaComando(QMenu* menu, const QString& rotulo, const QString& comando,
                                      const QString& nomeObjeto)
{
    QAction* a = menu->addAction(rotulo);
    a->setObjectName(nomeObjeto);
    a->setProperty(kPropComando, comando);
    connect(a, &QAction::triggered, this, [this, comando] { Despachar(comando); });
    acoesComando_.append(a);
    return a;
}

void mdiPrincipal::criarMenus()
{
    QMenuBar* barra = menuBar();

    // &Cadastro
    QMenu* cad = barra->addMenu(QStringLiteral("&Cadastro"));
    cad->setObjectName(QStringLiteral("mnuCadastro"));
    entradaJanela(cad, QStringLiteral("Acessórios"), QStringLiteral("frmAcessorios"),
                  QStringLiteral("mnuCadAcessorios"));
    entradaJanela(cad, QStringLiteral("Clientes"), QStringLiteral("frmClientes"),
                  QStringLiteral("mnuCadClientes"))
        ->setShortcut(QKeySequence(Qt::Key_F4));
    entradaJanela(cad, QStringLiteral("Configurações"), QStringLiteral("frmConfig"),
                  QStringLiteral("mnuCadConfig"));
    entradaJanela(cad, QStringLiteral("Corte"), QStringLiteral("frmCorte"),
                  QStringLiteral("mnuCadCorte"));
    entradaJanela(cad, QStringLiteral("Orçamentos"), QStringLiteral("Orcamentos"),
                  QStringLiteral("mnuCadOrcamentos"))
        ->setShortcut(QKeySequence(Qt::Key_F5));
    QMenu* pedidos = cad->addMenu(QStringLiteral("Pedidos avulsos"));
    pedidos->setObjectName(QStringLiteral("mnuCadPedidos"));
    pedidos->menuAction()->setObjectName(QStringLiteral("mnuCadPedidosEntrada"));
    entradaJanela(pedidos, QStringLiteral("Pedido Avulso de barras"), QStringLiteral("frmPedido"),
                  QStringLiteral("mnuCadPedidoBarras"));
    entradaJanela(cad, QStringLiteral("Perfis"), QStringLiteral("frmPerfis"),
                  QStringLiteral("mnuCadPerfis"));
    QMenu* precos = cad->addMenu(QStringLiteral("Preços"));
    precos->setObjectName(QStringLiteral("mnuCadPrecos"));
    entradaJanela(precos, QStringLiteral("Acessórios"), QStringLiteral("frmAcessorios"),
                  QStringLiteral("mnuPrcAcessorios"));
    entradaJanela(precos, QStringLiteral("Alumínio"), QStringLiteral("frmPrcAluminios"),
                  QStringLiteral("mnuPrcAluminio"));
    entradaJanela(precos, QStringLiteral("Acabamento"), QStringLiteral("frmPrcAnodiz"),
                  QStringLiteral("mnuPrcAcabamento"));
    entradaJanela(precos, QStringLiteral("Vidro"), QStringLiteral("frmPrcVidros"),
                  QStringLiteral("mnuPrcVidro"));
    entradaJanela(cad, QStringLiteral("Produtos"), QStringLiteral("frmProdutos"),
                  QStringLiteral("mnuCadProdutos"));
    entradaJanela(cad, QStringLiteral("Sobras"), QStringLiteral("frmSobras"),
                  QStringLiteral("mnuCadSobras"));

    // &Editar
    QMenu* ed = barra->addMenu(QStringLiteral("&Editar"));
    ed->setObjectName(QStringLiteral("mnuEditar"));
    entradaComando(ed, QStringLiteral("Gravar"), QStringLiteral("salvar"),
                   QStringLiteral("mnuEdGravar"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    entradaComando(ed, QStringLiteral("Cancelar"), QStringLiteral("cancelar"),
                   QStringLiteral("mnuEdCancelar"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    entradaComando(ed, QStringLiteral("Incluir"), QStringLiteral("incluir"),
                   QStringLiteral("mnuEdIncluir"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    entradaComando(ed, QStringLiteral("Excluir"), QStringLiteral("apagar"),
                   QStringLiteral("mnuEdExcluir"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ed->addSeparator();
    entradaComando(ed, QStringLiteral("Pesquisar"), QStringLiteral("pesquisar"),
                   QStringLiteral("mnuEdPesquisar"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    ed->addSeparator();
    entradaComando(ed, QStringLiteral("Primeiro"), QStringLiteral("primeiro"),
                   QStringLiteral("mnuEdPrimeiro"));
    entradaComando(ed, QStringLiteral("Anterior"), QStringLiteral("anterior"),
                   QStringLiteral("mnuEdAnterior"))
        ->setShortcut(QKeySequence(Qt::Key_F11));
    entradaComando(ed, QStringLiteral("Próximo"), QStringLiteral("proximo"),
                   QStringLiteral("mnuEdProximo"))
        ->setShortcut(QKeySequence(Qt::Key_F12));
    entradaComando(ed, QStringLiteral("Último"), QStringLiteral("ultimo"),
                   QStringLiteral("mnuEdUltimo"));

    // E&xibir
    QMenu* ex = barra->addMenu(QStringLiteral("E&xibir"));
    ex->setObjectName(QStringLiteral("mnuExibir"));
    entradaComando(ex, QStringLiteral("Alternar Modo"), QStringLiteral("alternar"),
                   QStringLiteral("mnuExAlternar"))
        ->setShortcut(QKeySequence(Qt::Key_F8));
    QAction* barraFerr = ex->addAction(QStringLiteral("Barra de Ferramentas"));
    barraFerr->setObjectName(QStringLiteral("mnuExBarraFerramentas"));
    connect(barraFerr, &QAction::triggered, this, &mdiPrincipal::AlternarBarraFerramentas);
    QAction* barraStatus = ex->addAction(QStringLiteral("Barra de Status"));
    barraStatus->setObjectName(QStringLiteral("mnuExBarraStatus"));
    connect(barraStatus, &QAction::triggered, this, &mdiPrincipal::AlternarBarraStatus);
    ex->addSeparator();
    entradaJanela(ex, QStringLiteral("Mais Detalhes para o Último Cálculo"),
                  QStringLiteral("frmcustodetalhe"), QStringLiteral("mnuExDetalhes"));
    ex->addSeparator();
    QAction* editor = ex->addAction(QStringLiteral("Editor de Desenhos"));
    editor->setObjectName(QStringLiteral("mnuExEditorDesenhos"));
    editor->setProperty(kPropJanela, QStringLiteral("frmPaint"));
    connect(editor, &QAction::triggered, this, &mdiPrincipal::AbrirEditorDesenhos);

    // "Desenhos Ampliados": an entry of the menu bar itself.
    QAction* desAmp = barra->addAction(QStringLiteral("Desenhos Ampliados"));
    desAmp->setObjectName(QStringLiteral("mnuDesenhosAmpliados"));
    desAmp->setProperty(kPropJanela, QStringLiteral("FrmDesAmp"));
    connect(desAmp, &QAction::triggered, this,
            [this] { AbrirJanela(QStringLiteral("FrmDesAmp")); });

    // &Relatórios: the report entries are added by the report launcher.
    mnuRelatorios_ = barra->addMenu(QStringLiteral("&Relatórios"));
    mnuRelatorios_->setObjectName(QStringLiteral("mnuRelatorios"));
    preencherMenuRelatorios(mnuRelatorios_);

    // &Janela: arrangements, then the open child windows.
    mnuJanela_ = barra->addMenu(QStringLiteral("&Janela"));
    mnuJanela_->setObjectName(QStringLiteral("mnuJanela"));
    connect(mnuJanela_, &QMenu::aboutToShow, this, &mdiPrincipal::montarMenuJanela);
    montarMenuJanela();

    // &Ajuda
    QMenu* aj = barra->addMenu(QStringLiteral("&Ajuda"));
    aj->setObjectName(QStringLiteral("mnuAjuda"));
    QAction* online = aj->addAction(QStringLiteral("KORVALD On Line"));
    online->setObjectName(QStringLiteral("mnuAjOnLine"));
    online->setShortcut(QKeySequence(Qt::Key_F1));
    online->setProperty(kPropJanela, QStringLiteral("frmBrowser"));
    connect(online, &QAction::triggered, this, &mdiPrincipal::AbrirAjuda);
    entradaJanela(aj, QStringLiteral("Mensagens do Dia"), QStringLiteral("Avisos"),
                  QStringLiteral("mnuAjMensagens"));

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

void mdiPrincipal::criarBarras()
{
    tbrManutencao_ = addToolBar(QStringLiteral("Manutenção"));
    tbrManutencao_->setObjectName(QStringLiteral("tbrManutencao"));
    tbrManutencao_->setMovable(false);
    tbrManutencao_->setIconSize(QSize(24, 24));
    tbrManutencao_->setMinimumHeight(40); // 600 twips

    const struct {
        const char16_t* nome;
        const char16_t* dica;
        const char16_t* comando; // routed through Despachar; nullptr: own action
        QStyle::StandardPixmap icone;
    } botoes[] = {
        {u"lvSalvar", u"Salvar o Registro em Aberto", u"salvar", QStyle::SP_DialogSaveButton},
        {u"lvcancelar", u"Cancelar a inclusão", u"cancelar", QStyle::SP_DialogCancelButton},
        {u"lvincluir", u"Incluir novo Registro", u"incluir", QStyle::SP_FileIcon},
        {u"lvexcluir", u"Excluir registro Aparente", u"apagar", QStyle::SP_TrashIcon},
        {u"lvlocalizar", u"Localizar Registro", u"pesquisar", QStyle::SP_FileDialogContentsView},
        {u"lvgrade", u"Ver dados em Grade", u"alternar", QStyle::SP_FileDialogDetailedView},
        {u"lvprimeiro", u"Primeiro", u"primeiro", QStyle::SP_MediaSkipBackward},
        {u"lvanterior", u"Anterior", u"anterior", QStyle::SP_MediaSeekBackward},
        {u"lvproximo", u"Proximo", u"proximo", QStyle::SP_MediaSeekForward},
        {u"lvultimo", u"Ultimo", u"ultimo", QStyle::SP_MediaSkipForward},
        {u"lvie", u"Web Site Dravone", nullptr, QStyle::SP_DriveNetIcon},
        {u"lvcalculadora", u"Calculadora", u"Calculadora", QStyle::SP_ComputerIcon},
        {u"lvsair", u"Sair do Sistema", nullptr, QStyle::SP_DialogCloseButton},
    };
    for (const auto& b : botoes) {
        QAction* a = tbrManutencao_->addAction(style()->standardIcon(b.icone), texto(b.dica));
        a->setObjectName(texto(b.nome));
        a->setToolTip(texto(b.dica));
        if (auto* w = tbrManutencao_->widgetForAction(a))
            w->setObjectName(texto(b.nome) + QStringLiteral("Botao"));
        if (b.comando) {
            const QString comando = texto(b.comando);
            a->setProperty(kPropComando, comando);
            connect(a, &QAction::triggered, this, [this, comando] { Despachar(comando); });
        }
    }
    QAction* ie = tbrManutencao_->findChild<QAction*>(QStringLiteral("lvie"));
    ie->setProperty(kPropJanela, QStringLiteral("frmBrowser"));
    ie->setToolTip(dicaSite()); // names the site set in KORVALD.ini
    connect(ie, &QAction::triggered, this, &mdiPrincipal::AbrirSite);
    connect(tbrManutencao_->findChild<QAction*>(QStringLiteral("lvsair")), &QAction::triggered,
            this, &mdiPrincipal::Sair);

    addToolBarBreak();
    tbrManutencao2_ = addToolBar(QStringLiteral("Atalhos"));
    tbrManutencao2_->setObjectName(QStringLiteral("tbrManutencao2"));
    tbrManutencao2_->setMovable(false);
    tbrManutencao2_->setMinimumHeight(20); // 300 twips
    tbrManutencao2_->setToolButtonStyle(Qt::ToolButtonTextOnly);

    const struct {
        const char16_t* nome;
        const char16_t* rotulo;
        const char16_t* dica;
        const char16_t* janela; // nullptr: the reports menu
    } atalhos[] = {
        {u"btnOrcamento", u"Fazer Orçamento", u"Abre a tela de Orçamento", u"Orcamentos"},
        {u"btnRelatorios", u"Abrir Relatórios para Impressão", u"Abre relatórios após o Cálculo...",
         nullptr},
        {u"btnProposta", u"Proposta",
         u"Proposta do orçamento - para imprimir entre no menu relatório !", u"frmOrcaProp"},
        {u"btnDetalhes", u"Mais Detalhes", u"Mais detalhes do último Cálculo...",
         u"frmcustodetalhe"},
    };
    for (const auto& b : atalhos) {
        auto* botao = new QToolButton(tbrManutencao2_);
        botao->setObjectName(texto(b.nome));
        botao->setAutoRaise(true);
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QAction* a = new QAction(texto(b.rotulo), botao);
        a->setObjectName(texto(b.nome) + QStringLiteral("Acao"));
        a->setToolTip(texto(b.dica));
        botao->setDefaultAction(a);
        if (b.janela) {
            const QString janela = texto(b.janela);
            a->setProperty(kPropJanela, janela);
            connect(a, &QAction::triggered, this, [this, janela] { AbrirJanela(janela); });
        } else {
            botao->setMenu(mnuRelatorios_);
            botao->setPopupMode(QToolButton::InstantPopup);
        }
        tbrManutencao2_->addWidget(botao);
    }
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
    // A record command is offered only when someone answers it: the main
    // window itself, or the active child window through the routing table.
    const QWidget* ativa = janelaAtiva();
    const QString nome = ativa ? ativa->objectName() : QString();
    const auto acoes = findChildren<QAction*>();
    for (QAction* a : acoes) {
        const QVariant comando = a->property(kPropComando);
        if (!comando.isValid())
            continue;
        const QString c = comando.toString();
        a->setEnabled(acharRota(c, {}) || (!nome.isEmpty() && acharRota(c, nome)));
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
    CursorEspera();
    QMdiSubWindow* sub = subJanela(nome);
    if (sub) {
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
    } else if (const DefinicaoJanela* def = definicaoJanela(nome)) {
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
            if (def->maximizada)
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
    app::Despachar(comando, janelaAtiva(), this);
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
    if (QWidget* editor = AbrirJanela(QStringLiteral("frmPaint"))) {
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
