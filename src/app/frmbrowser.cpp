/*
 * Shows the program's help pages in a QTextBrowser whose own link following is turned off. Every
 * clicked link and typed address goes through navegar, which keeps local and qrc pages inside and
 * hands other schemes to the external opener: the desktop by default, or a function set with
 * definirAbridorExterno. The browser's sourceChanged signal drives paginaMudou, which sets the
 * caption and moves the address to the top of a hidden combo box that serves as history. showEvent
 * loads the start page on the first show; later it does so only when pedidoAjuda is set, whether
 * the window is shown again or its MDI subwindow is activated.
 */
#include "app/frmbrowser.h"

#include "app/modkorvald.h"
#include "platform/files/atualizacao.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace app {
namespace {
AbridorExterno& abridor()
{
    // The opener is a function-local static, so it exists from its first use and
    // definirAbridorExterno replaces it in place.
    static AbridorExterno a;
    return a;
}

bool abrirFora(const QUrl& url)
{
    // An empty std::function tests false, so storing an empty one sends addresses back to
    // QDesktopServices.
    if (abridor())
        return abridor()(url);
    return QDesktopServices::openUrl(url);
}

bool paginaLocal(const QUrl& url)
{
    // An empty scheme covers relative links such as "page2.html#x", which navegar resolves against
    // the current page.
    return url.isLocalFile() || url.scheme().isEmpty() || url.scheme() == u"qrc";
}
} // namespace

QString enderecoSite()
{
    // The setting is read on each call, so home sees a changed site address; the tooltip is set
    // only once, at construction.
    return files::lerPerfil(files::arquivoConfiguracao(), QString::fromUtf16(files::kSecaoSistema),
                            QStringLiteral("SiteWeb"));
}

QString dicaSite()
{
    const QString site = enderecoSite();
    // Example: with no site set the tooltip is the bare text; with one, the address is added after
    // " - ".
    return site.isEmpty() ? QStringLiteral("Web Site KORVALD")
                          : QStringLiteral("Web Site KORVALD - ") + site;
}

QString paginaInicialAjuda()
{
    const QString nome = QString::fromUtf16(files::nomes::kAjudaInicial);
    QString p = files::acharArquivo(files::pastaPrograma(), nome);
    // The "ajuda" subfolder of the data folder is searched only when the program folder has no
    // start page.
    if (p.isEmpty())
        p = files::acharArquivo(QDir(files::pastaDados()).filePath(QStringLiteral("ajuda")), nome);
    return p;
}

void definirAbridorExterno(AbridorExterno a)
{
    abridor() = std::move(a);
}

frmBrowser::frmBrowser(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Browser"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrNavegacao"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Each row holds the label, the action's object name, the standard icon and the slot its
    // triggered signal calls. The array order is the toolbar order.
    const struct {
        const char16_t* texto;
        const char16_t* nome;
        QStyle::StandardPixmap icone;
        void (frmBrowser::*slot)();
    } botoes[] = {
        {u"Voltar", u"cmdVoltar", QStyle::SP_ArrowBack, &frmBrowser::back},
        {u"Avançar", u"cmdAvancar", QStyle::SP_ArrowForward, &frmBrowser::forward},
        {u"Início", u"cmdInicio", QStyle::SP_DirHomeIcon, &frmBrowser::ajuda},
        {u"Recarregar", u"cmdRecarregar", QStyle::SP_BrowserReload, &frmBrowser::update},
        {u"Localizar", u"cmdLocalizar", QStyle::SP_FileDialogContentsView, &frmBrowser::find},
        {u"Web Site", u"cmdSite", QStyle::SP_DriveNetIcon, &frmBrowser::home},
    };
    for (const auto& b : botoes) {
        QAction* a = barra->addAction(style()->standardIcon(b.icone), QString::fromUtf16(b.texto));
        a->setObjectName(QString::fromUtf16(b.nome));
        // triggered(bool) can feed the slots that take no argument because Qt drops the extra
        // argument.
        connect(a, &QAction::triggered, this, b.slot);
    }
    // addAction makes the toolbar the action's parent, so findChild finds the site action by its
    // object name.
    if (QAction* site = barra->findChild<QAction*>(QStringLiteral("cmdSite")))
        site->setToolTip(dicaSite());
    raiz->addWidget(barra);

    // The address list keeps the history; like its label it stays hidden.
    auto* lblEndereco = new QLabel(QStringLiteral("Endereço"), this);
    lblEndereco->setObjectName(QStringLiteral("lblEndereco"));
    lblEndereco->hide();
    cboEndereco_ = new QComboBox(this);
    cboEndereco_->setObjectName(QStringLiteral("cboEndereco"));
    cboEndereco_->setEditable(true);
    cboEndereco_->hide();
    // The flag that paginaMudou raises keeps its own history updates from being taken as a request
    // to navigate.
    connect(cboEndereco_, &QComboBox::textActivated, this, [this](const QString& t) {
        if (!atualizandoHistorico_)
            navegar(QUrl::fromUserInput(t));
    });

    brwWebBrowser_ = new QTextBrowser(this);
    brwWebBrowser_->setObjectName(QStringLiteral("brwWebBrowser"));
    // With link following off, every click reaches navegar, which decides between this view and
    // the outside opener.
    brwWebBrowser_->setOpenLinks(false);
    connect(brwWebBrowser_, &QTextBrowser::anchorClicked, this, &frmBrowser::navegar);
    connect(brwWebBrowser_, &QTextBrowser::sourceChanged, this, &frmBrowser::paginaMudou);
    raiz->addWidget(brwWebBrowser_, 1);

    barraLocalizar_ = new QWidget(this);
    barraLocalizar_->setObjectName(QStringLiteral("fraLocalizar"));
    auto* h = new QHBoxLayout(barraLocalizar_);
    h->setContentsMargins(4, 2, 4, 2);
    h->addWidget(new QLabel(QStringLiteral("Localizar:"), barraLocalizar_));
    txtLocalizar_ = new QLineEdit(barraLocalizar_);
    txtLocalizar_->setObjectName(QStringLiteral("txtLocalizar"));
    h->addWidget(txtLocalizar_, 1);
    auto* proximo = new QToolButton(barraLocalizar_);
    proximo->setObjectName(QStringLiteral("cmdLocalizarProximo"));
    proximo->setText(QStringLiteral("Próximo"));
    h->addWidget(proximo);
    lblLocalizar_ = new QLabel(barraLocalizar_);
    lblLocalizar_->setObjectName(QStringLiteral("lblLocalizar"));
    h->addWidget(lblLocalizar_);
    auto* fechar = new QToolButton(barraLocalizar_);
    fechar->setText(QStringLiteral("Fechar"));
    h->addWidget(fechar);
    // The found/not-found result is not needed here, because the label already reports it.
    connect(txtLocalizar_, &QLineEdit::returnPressed, this, [this] { (void)localizarProximo(); });
    connect(proximo, &QToolButton::clicked, this, [this] { (void)localizarProximo(); });
    // Closing only hides the bar; its text is kept for the next find.
    connect(fechar, &QToolButton::clicked, barraLocalizar_, &QWidget::hide);
    barraLocalizar_->hide();
    raiz->addWidget(barraLocalizar_);
}

QStringList frmBrowser::historico() const
{
    QStringList r;
    // The list follows the combo's order, newest first, because paginaMudou inserts at index 0.
    for (int i = 0; i < cboEndereco_->count(); ++i)
        r << cboEndereco_->itemText(i);
    return r;
}

void frmBrowser::back()
{
    brwWebBrowser_->backward();
}

void frmBrowser::forward()
{
    brwWebBrowser_->forward();
}

void frmBrowser::update()
{
    // With no source (nothing loaded yet, or the fallback HTML from ajuda) there is nothing to
    // reload.
    if (!brwWebBrowser_->source().isEmpty())
        brwWebBrowser_->reload();
}

void frmBrowser::stopm()
{
    const QString titulo = brwWebBrowser_->documentTitle();
    if (!titulo.isEmpty())
        setWindowTitle(titulo);
}

void frmBrowser::find()
{
    barraLocalizar_->show();
    txtLocalizar_->setFocus();
    txtLocalizar_->selectAll();
}

bool frmBrowser::localizarProximo()
{
    const QString texto = txtLocalizar_->text();
    if (texto.isEmpty())
        return false;
    // find searches forward from the text cursor. On a miss the cursor goes to the start and the
    // search runs once more, so after the last match the next one found is the first.
    bool achou = brwWebBrowser_->find(texto);
    if (!achou) {
        // From the top again.
        QTextCursor c = brwWebBrowser_->textCursor();
        c.movePosition(QTextCursor::Start);
        brwWebBrowser_->setTextCursor(c);
        achou = brwWebBrowser_->find(texto);
    }
    // An empty text clears an earlier "not found" notice.
    lblLocalizar_->setText(achou ? QString() : QStringLiteral("Não encontrado"));
    return achou;
}

void frmBrowser::home()
{
    const QString site = enderecoSite();
    // Without a site set, the button falls back to the help start page.
    if (site.isEmpty()) {
        ajuda();
        return;
    }
    abrirFora(QUrl::fromUserInput(site));
}

void frmBrowser::ajuda()
{
    const QString inicial = paginaInicialAjuda();
    if (inicial.isEmpty()) {
        // setHtml leaves the source empty, so update does nothing and relative links on this page
        // are not resolved.
        brwWebBrowser_->setHtml(
            QStringLiteral("<h2>Ajuda</h2><p>As páginas de ajuda não foram encontradas na pasta "
                           "do programa.</p>"));
        return;
    }
    navegar(QUrl::fromLocalFile(inicial));
}

void frmBrowser::navegar(const QUrl& endereco)
{
    // Invalid URLs are dropped without a message.
    if (!endereco.isValid())
        return;
    if (!paginaLocal(endereco)) {
        abrirFora(endereco);
        return;
    }
    QUrl url = endereco;
    if (url.isRelative() && !brwWebBrowser_->source().isEmpty())
        url = brwWebBrowser_->source().resolved(url);
    // A local URL with no file name, such as a folder, is not loaded.
    if (url.isLocalFile() && url.fileName().isEmpty())
        return;
    // A page of this help in the same document only scrolls.
    if (url.adjusted(QUrl::RemoveFragment) ==
            brwWebBrowser_->source().adjusted(QUrl::RemoveFragment) &&
        url.hasFragment()) {
        brwWebBrowser_->scrollToAnchor(url.fragment());
        return;
    }
    // setSource loads the page; a change of source emits sourceChanged, which reaches paginaMudou.
    brwWebBrowser_->setSource(url);
}

void frmBrowser::paginaMudou(const QUrl& url)
{
    const QString titulo = brwWebBrowser_->documentTitle();
    // A page without a title brings back the default caption.
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Browser") : titulo);
    const QString endereco = url.toDisplayString();
    atualizandoHistorico_ = true;
    // A repeated address is removed and put back at the top, so each address appears once, newest
    // first.
    const int i = cboEndereco_->findText(endereco);
    if (i >= 0)
        cboEndereco_->removeItem(i);
    cboEndereco_->insertItem(0, endereco);
    cboEndereco_->setCurrentIndex(0);
    atualizandoHistorico_ = false;
}

void frmBrowser::verificarPedido()
{
    if (!pedidoAjuda())
        return;
    // The request is cleared before the page loads, so one request shows the page once.
    definirPedidoAjuda(false);
    ajuda();
}

void frmBrowser::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // On the first show the activation hook is connected once and any pending request is dropped,
    // because the start page loads now anyway.
    if (!aberta_) {
        aberta_ = true;
        // A help request made while the window is open is answered when it
        // is activated again.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmBrowser::verificarPedido);
        definirPedidoAjuda(false);
        ajuda();
    } else {
        // Later shows load the start page only when a request is pending.
        verificarPedido();
    }
}

} // namespace app
