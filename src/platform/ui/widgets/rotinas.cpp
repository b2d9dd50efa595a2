/*
 * Window helpers shared by the forms. The wait-cursor calls forward to the dialog service, two
 * functions move a window or its named child panels by plain centring arithmetic, LimparCampos
 * walks a window's descendants to blank their inputs, and ManterNoTopo sets the stay-on-top flag.
 * Each helper returns at once when given a null window.
 */
#include "platform/ui/widgets/rotinas.h"

#include "platform/ui/dialogos.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace ui {

void CursorEspera()
{
    dialogos().cursorEspera();
}
void CursorNormal()
{
    dialogos().cursorNormal();
}

void CentralizarTela(QWidget* janela)
{
    if (!janela)
        return;
    QScreen* tela = janela->screen();
    if (!tela)
        return;
    // Uses the full screen geometry against the frame, so the title bar counts: a 1920 by 1080
    // screen and an 800 by 600 frame give 560, 240.
    const QRect area = tela->geometry();
    const QRect moldura = janela->frameGeometry();
    janela->move(area.left() + (area.width() - moldura.width()) / 2,
                 area.top() + (area.height() - moldura.height()) / 2);
}

void CentralizarQuadros(QWidget* janela)
{
    if (!janela || janela->isMinimized())
        return;
    auto* campos = janela->findChild<QWidget*>(QStringLiteral("fraCampos"));
    if (!campos)
        return;
    // The panel is centred within its own parent, which need not be the window: a 1000-wide parent
    // and a 400-wide panel give a left of 300.
    QWidget* area = campos->parentWidget() ? campos->parentWidget() : janela;
    const int esquerda = area->width() / 2 - campos->width() / 2;
    const int topo = area->height() / 2 - campos->height() / 2;
    campos->move(esquerda, topo);
    // fraGrid is moved to the same point as fraCampos, not centred by its own size.
    if (auto* grade = janela->findChild<QWidget*>(QStringLiteral("fraGrid")))
        grade->move(esquerda, topo);
}

void LimparCampos(QWidget* janela)
{
    if (!janela)
        return;
    // A control opts out by setting this dynamic property to true; an unset property reads as
    // false.
    const auto manter = [](const QWidget* w) { return w->property("manterAoLimpar").toBool(); };
    const auto linhas = janela->findChildren<QLineEdit*>();
    for (QLineEdit* e : linhas) {
        if (manter(e))
            continue;
        // The line edit inside an editable combo box or spin box belongs to it.
        if (qobject_cast<QComboBox*>(e->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        e->clear();
    }
    const auto textos = janela->findChildren<QTextEdit*>();
    for (QTextEdit* e : textos)
        if (!manter(e))
            e->clear();
    const auto planos = janela->findChildren<QPlainTextEdit*>();
    for (QPlainTextEdit* e : planos)
        if (!manter(e))
            e->clear();
    const auto listas = janela->findChildren<QComboBox*>();
    for (QComboBox* c : listas) {
        if (manter(c))
            continue;
        const QString branco = QStringLiteral(" ");
        // An editable list takes the blank as typed text; a fixed list only moves to an entry
        // whose text is one blank, and stays where it was when there is none.
        if (c->isEditable()) {
            c->setEditText(branco);
        } else {
            const int i = c->findText(branco);
            if (i >= 0)
                c->setCurrentIndex(i);
        }
    }
}

void ManterNoTopo(QWidget* janela)
{
    if (!janela)
        return;
    const QRect geometria = janela->geometry();
    const bool visivel = janela->isVisible();
    // Changing window flags hides a shown widget in Qt, so the geometry is saved before and set
    // back after, and a window that was visible is shown again.
    janela->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    janela->setGeometry(geometria);
    if (visivel)
        janela->show();
}

} // namespace ui
