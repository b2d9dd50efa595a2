/*
 * Runs the MDI main window: the constructor builds the menus, the toolbars and a status bar that
 * starts hidden, then keeps each action's enabled state in step with which windows are available
 * and which child is active. Child windows are opened by id or by name, reused when already open
 * and otherwise created through the window registry; record commands go to the active child
 * through app::Despachar. A global pointer gives access to the current instance, and an
 * application-wide event filter follows Caps and Num Lock and settles shortcut clashes between the
 * children and the command actions. Closing checks the children, closes the connection and then
 * takes the day's backup.
 */
#include "app/mdiprincipal.h"

#include "app/frmbrowser.h"
#include "app/janelas.h"
#include "app/log.h"
#include "app/menurelatorios.h"
#include "app/modkorvald.h"
#include "app/rotas.h"
#include "db/backup.h"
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

// Set by the constructor and cleared by the destructor; instancia returns null when no main window
// exists.
mdiPrincipal* g_instancia = nullptr;

QString texto(const char16_t* t)
{
    return QString::fromUtf16(t);
}

} // namespace

// The order matters: the menus come before the toolbars because the reports button takes
// mnuRelatorios_, and everything is built before atualizarDisponiveis scans the actions.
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
    // Installed on the whole application so that key events for any widget, including the
    // children, reach eventFilter.
    qApp->installEventFilter(this);
}

mdiPrincipal::~mdiPrincipal()
{
    // The area closes its windows while the base classes are destroyed.
    disconnect(mdi_, nullptr, this, nullptr);
    // Cleared only while it still points here, so a newer instance is not unset.
    if (g_instancia == this)
        g_instancia = nullptr;
    if (ui::navegador() == this)
        ui::definirNavegador(nullptr);
}

mdiPrincipal* mdiPrincipal::instancia()
{
    return g_instancia;
}

void mdiPrincipal::criarStatus()
{
    // Three lock panels, then date and time, all permanent widgets on the right; INS is hidden at
    // once, and the bar starts hidden until AlternarBarraStatus shows it.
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
    // The one-second timer refreshes the clock and, through atualizarHora, the lock panels.
    relogio->start(1000);
    stbStatus_->hide();
}

// The panels are visible only when ui::estadoTeclas returns a value; their enabled state mirrors
// the lock, so a greyed CAPS means the lock is off.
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
    // Day/month/four-digit year, and 24-hour hours and minutes without seconds.
    lblData_->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblHora_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// Every action of the window with a kPropJanela property is enabled by whether that window is
// available; command actions are then settled by atualizarComandos.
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
        // With no active child the name is empty, so every command action is disabled.
        a->setEnabled(!nome.isEmpty() && acharOperacao(c, nome));
    }
}

// ------------------------------------------------------------- lifecycle

void mdiPrincipal::carregar()
{
    const QString prog = files::pastaPrograma();
    // The update folder is chosen only when the database file exists; aplicarAtualizacao runs in
    // either case.
    if (QFileInfo(files::caminhoBanco()).isFile())
        files::definirPastaAtualizacao(
            files::escolherPastaAtualizacao(files::pastasAtualizacaoCandidatas()));
    files::aplicarAtualizacao(files::pastaAtualizacao(), files::pastaBanco(), prog,
                              files::caminhoBanco());
    files::prepararMarcador(files::arquivoMarcador());
    carregarFundo();
    atualizarTitulo();
}

void mdiPrincipal::carregarFundo()
{
    const QString fundo =
        files::acharArquivo(files::pastaPrograma(), QString::fromUtf16(files::nomes::kFundo));
    // A missing or unreadable image leaves the area's background as it was.
    if (fundo.isEmpty())
        return;
    const QPixmap imagem(fundo);
    if (!imagem.isNull())
        mdi_->setBackground(QBrush(imagem));
}

bool mdiPrincipal::event(QEvent* e)
{
    // Runs on every activation of the window, not only the first: the splash is closed, the
    // updater is removed, the cursor is reset and the background is reloaded.
    if (e->type() == QEvent::WindowActivate) {
        if (splash_)
            splash_->close();
        files::removerAtualizador(files::pastaPrograma());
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
    // Only for keys sent to widgets inside the MDI area: when an enabled command action has the
    // same shortcut, the override is left unaccepted and the event is filtered out, so the child
    // does not take the key.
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

// A refusal at any step ignores the event and leaves the program open; the connection is closed
// only after every child has been destroyed.
void mdiPrincipal::closeEvent(QCloseEvent* e)
{
    files::limparAuxiliares(files::pastaPrograma());

    // A child with a pending insert refuses (and says so) before any other
    // window is closed.
    const QList<QMdiSubWindow*> abertas = mdi_->subWindowList();
    // Children with a pending insert are asked first, each activated so the user sees which one is
    // asking.
    for (QMdiSubWindow* sub : abertas) {
        if (sub->widget() && sub->widget()->property("inclusaoPendente").toBool()) {
            mdi_->setActiveSubWindow(sub);
            if (!sub->close()) {
                e->ignore();
                return;
            }
        }
    }
    // Guarded pointers, so a child already destroyed becomes null and its delete below does
    // nothing.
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
    // The path is taken before the connection closes, and the backup runs only on an existing
    // file.
    const QString arquivo = db::ConexaoBanco::arquivo();
    db::ConexaoBanco::fechar();
    // The day's backup, taken as the program closes. A failure is told and
    // logged; the database itself is never touched by it.
    if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile()) {
        const db::ResultadoDe<QString> copia = db::backupDiario(arquivo);
        if (!copia) {
            qCWarning(lcApp) << "daily backup failed:" << copia.mensagem();
            ui::dialogos().mensagem(copia.mensagem(), ui::Icone::Aviso,
                                    QStringLiteral("Cópia de Segurança"));
        }
    }
    e->accept();
}

// ---------------------------------------------------------------- windows

QMdiSubWindow* mdiPrincipal::subJanela(const QString& nome) const
{
    // The first child whose widget's objectName equals nome; with two of the same name, the later
    // one is never found.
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

QWidget* mdiPrincipal::janelaAberta(ui::Janela janela) const
{
    return janelaAberta(nomeJanela(janela));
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

// An open child is shown again or restored; otherwise the registry's factory creates it. Any
// exception is caught, logged and shown, and the window is left unopened. An id with no registry
// entry yields null.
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
            // A window without an objectName takes nome, which is what subJanela and
            // atualizarComandos match on.
            if (janela->objectName().isEmpty())
                janela->setObjectName(nome);
            sub = mdi_->addSubWindow(janela);
            // Closing the child destroys it, so the next open builds a new one.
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

// A name that comandoPeloNome does not know is ignored.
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
    const QString calculadora = files::programaCalculadora();
    if (calculadora.isEmpty()) {
        ui::dialogos().mensagem(
            QStringLiteral("Nenhuma calculadora foi encontrada neste computador. Procurei: ") +
                files::calculadorasCandidatas().join(QStringLiteral(", ")) +
                QStringLiteral(". Instale uma delas ou indique o programa em KORVALD.ini, "
                               "seção [SISTEMA], chave Calculadora."),
            ui::Icone::Informacao, QStringLiteral("Calculadora"));
        return;
    }
    files::iniciarPrograma(calculadora, {});
    QCoreApplication::processEvents();
}

void mdiPrincipal::Sair()
{
    const ui::Resposta r =
        ui::dialogos().mensagem(QStringLiteral("Deseja realmente sair do KORVALD ?"),
                                ui::Icone::Pergunta, {}, ui::Botoes::SimNao);
    // Only an explicit Nao keeps the program open.
    if (r != ui::Resposta::Nao)
        close();
}

void mdiPrincipal::AbrirEditorDesenhos()
{
    definirTamanhoDesenho({10000, 5000});
    if (QWidget* editor = abrirJanela(ui::Janela::Paint)) {
        // The record toolbar is hidden while the editor is open; UniqueConnection keeps a reopen
        // from adding a second connection.
        tbrManutencao_->hide();
        // Closing the editor shows the record toolbar again.
        connect(editor, &QObject::destroyed, tbrManutencao_, &QWidget::show, Qt::UniqueConnection);
    }
}

// If the browser is active it goes to its home page; if it is open and minimised it is only
// restored and activated; otherwise it is opened or brought forward and sent home.
void mdiPrincipal::AbrirSite()
{
    const QString nome = nomeJanela(ui::Janela::Browser);
    CursorEspera();
    QWidget* ativa = janelaAtiva();
    if (ativa && ativa->objectName() == nome) {
        app::Despachar(Comando::Inicio, ativa);
    } else if (QMdiSubWindow* sub = subJanela(nome); sub && sub->isMinimized()) {
        sub->showNormal();
        mdi_->setActiveSubWindow(sub);
    } else if (QWidget* w = abrirJanela(ui::Janela::Browser)) {
        app::Despachar(Comando::Inicio, w);
    }
    if (QWidget* w = janelaAberta(nome))
        w->setFocus();
    CursorNormal();
}

void mdiPrincipal::AbrirAjuda()
{
    const QString nome = nomeJanela(ui::Janela::Browser);
    QWidget* ativa = janelaAtiva();
    // An active browser is closed first; any open browser is then shown again or created with the
    // help request set.
    if (ativa && ativa->objectName() == nome) {
        if (QMdiSubWindow* sub = subJanela(nome))
            sub->close();
    }
    definirPedidoAjuda(true);
    abrirJanela(ui::Janela::Browser);
}

void mdiPrincipal::AlternarBarraFerramentas()
{
    // isVisibleTo(this), not isVisible, so the toggle reads the bar's own state even while the
    // main window is hidden.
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
    // Equal share by integer division, widened to each window's minimum: a 900-pixel viewport with
    // three windows gives 300 each, and if the middle one needs 400 the widths are 300, 400 and
    // 300, ending at 1000, beyond the viewport.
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
    // The same rule on heights: each child spans at least the viewport's width, and the next one
    // starts below the previous child's actual height.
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

// Minimised children are laid out in rows from the bottom-left corner, a new row starting above
// when the next one would pass the right edge; the first in a row is always placed, however wide.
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
        // bottom() is height minus one, so the + 1 puts each icon's lower edge on the viewport's
        // last row.
        s->move(x, y - t.height() + 1);
        x += t.width();
    }
}

} // namespace app
