#pragma once
// The help browser frmBrowser: the program's help pages (local HTML files) in
// a QTextBrowser, with back, forward, home, reload and find in the page. Links
// to other sites and the program's web site open in the system's browser.
//
// The help start page is "index.html" of the program folder (where updates
// put the help pages), otherwise the "ajuda" folder of the shipped data. It
// is shown when the window first opens and when "KORVALD On Line" asks for it
// (pedidoAjuda), not on every activation.

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace app {

// The program's web site: [SISTEMA] "SiteWeb" of KORVALD.ini; empty when
// none is set.
QString enderecoSite();
// Tooltip of the web-site button: names the site when one is set.
QString dicaSite();
// The help start page; empty when no help pages are found.
QString paginaInicialAjuda();

// How addresses outside the help pages are opened (the system's browser by
// default). Tests record them instead; an empty function restores it.
using AbridorExterno = std::function<bool(const QUrl&)>;
void definirAbridorExterno(AbridorExterno abridor);

class frmBrowser : public QWidget {
    Q_OBJECT

public:
    explicit frmBrowser(QWidget* pai = nullptr);

    QTextBrowser* navegador() const { return brwWebBrowser_; }
    // The address history, most recent first, each address once.
    QStringList historico() const;

public Q_SLOTS:
    void back();
    void forward();
    // Reloads the page.
    void update();
    // Pages load at once here: only the caption is brought up to date.
    void stopm();
    // Shows the find bar (find in the page).
    void find();
    // The program's web site in the system's browser; without one, the help
    // start page.
    void home();
    // Shows the help start page.
    void ajuda();
    // Goes to `endereco`: help pages here, other addresses outside.
    void navegar(const QUrl& endereco);
    // Finds the next occurrence of the find bar's text (wrapping round).
    // False when the page does not contain it.
    bool localizarProximo();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void paginaMudou(const QUrl& url);
    void verificarPedido();

    QTextBrowser* brwWebBrowser_ = nullptr;
    QComboBox* cboEndereco_ = nullptr;
    QWidget* barraLocalizar_ = nullptr;
    QLineEdit* txtLocalizar_ = nullptr;
    QLabel* lblLocalizar_ = nullptr;
    bool atualizandoHistorico_ = false;
    bool aberta_ = false;
};

} // namespace app
