/*
 * Shows one product picture in a frameless tool window that stays on top. The constructor looks up
 * and loads the file and sizes the window to it. abrir keeps only one viewer open by closing the
 * one it last opened, and a click anywhere closes the window, which then deletes itself.
 */
#include "catalogue/desvis.h"

#include "platform/files/figuras.h"
#include "platform/ui/widgets/rotinas.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {
// Guarded pointer that turns null once the closed viewer has been deleted, so abrir never calls
// close on a destroyed window.
QPointer<DESVIS> g_aberto;
}

DESVIS::DESVIS(const QString& produto, QWidget* parent)
    : QLabel(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"DESVIS"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(produto);
    setFrameShape(QFrame::Box);
    setAlignment(Qt::AlignCenter);
    arquivo_ = files::acharFigura(produto.trimmed());
    QPixmap p;
    if (!arquivo_.isEmpty() && p.load(arquivo_)) {
        // Sized to the picture, within the screen.
        const QScreen* tela = QGuiApplication::primaryScreen();
        // The limit is 90% of the usable screen area, for example 1800x1000 gives 1620x900. With
        // no screen, 1600x1000 is used.
        const QSize limite = tela ? tela->availableSize() * 0.9 : QSize(1600, 1000);
        if (p.width() > limite.width() || p.height() > limite.height())
            p = p.scaled(limite, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        setPixmap(p);
        // Two extra pixels leave room for the box frame around the picture.
        resize(p.size() + QSize(2, 2));
    } else {
        // Also cleared when the file exists but fails to load, so arquivo() reports empty.
        arquivo_.clear();
        resize(160, 120);
    }
}

DESVIS* DESVIS::abrir(const QString& produto, QWidget* parent)
{
    if (g_aberto)
        g_aberto->close();
    auto* v = new DESVIS(produto, parent ? parent->window() : nullptr);
    g_aberto = v;
    ui::CentralizarTela(v);
    v->show();
    v->raise();
    return v;
}

void DESVIS::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

} // namespace catalogue
