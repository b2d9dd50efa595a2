/*
 * Canvas widget that draws the document's picture scaled by escala_, with the current tool's
 * overlay on top, and turns mouse events into picture pixels for that tool. The widget's size is
 * the picture size times the scale. It is recomputed whenever the document emits alterado and
 * whenever the scale changes. Scrolling and zoom centring go through the enclosing QScrollArea
 * when one was given, and do nothing without one. Each press, release and double-click emits usada
 * after the tool has run.
 */
#include "drawings/tela.h"

#include "drawings/documento.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace drawings {

Tela::Tela(Documento* documento, QScrollArea* rolagem, QWidget* pai)
    : QWidget(pai), doc_(documento), rolagem_(rolagem)
{
    setObjectName(QStringLiteral("picTela"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Declaring the widget opaque holds only because paintEvent fills its whole update rect before
    // it draws the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(doc_, &Documento::alterado, this, [this] {
        ajustarTamanho();
        update();
    });
    ajustarTamanho();
}

QSize Tela::sizeHint() const
{
    const QSize t = doc_->tamanho();
    // ceil keeps a partly covered last pixel: a 3-pixel-wide picture at scale 1.5 gives a width of
    // ceil(4.5) = 5.
    return {int(std::ceil(t.width() * escala_)), int(std::ceil(t.height() * escala_))};
}

void Tela::ajustarTamanho()
{
    const QSize s = sizeHint();
    if (s != size())
        resize(s);
    updateGeometry();
}

void Tela::definirEscala(double escala, QPointF centro)
{
    if (escala <= 0.0)
        return;
    // naTela is where picture point centro sits in the viewport before the change. Example: point
    // x 10 at scale 2 with scroll 5 sits at 15; at scale 4 the scroll becomes 40 − 15 = 25, so the
    // point stays at 15.
    const QPointF naTela =
        centro * escala_ - QPointF(rolagem_ ? rolagem_->horizontalScrollBar()->value() : 0,
                                   rolagem_ ? rolagem_->verticalScrollBar()->value() : 0);
    escala_ = escala;
    ajustarTamanho();
    if (rolagem_) {
        // Keeps the clicked picture point under the pointer.
        rolagem_->horizontalScrollBar()->setValue(int(centro.x() * escala_ - naTela.x()));
        rolagem_->verticalScrollBar()->setValue(int(centro.y() * escala_ - naTela.y()));
    }
    update();
}

void Tela::rolar(QPoint d)
{
    if (!rolagem_)
        return;
    rolagem_->horizontalScrollBar()->setValue(rolagem_->horizontalScrollBar()->value() + d.x());
    rolagem_->verticalScrollBar()->setValue(rolagem_->verticalScrollBar()->value() + d.y());
}

QPoint Tela::paraImagem(QPointF pos) const
{
    // floor rather than truncation, so a position just left of the picture (x −0.5 at scale 1)
    // maps to pixel −1, not 0.
    return {int(std::floor(pos.x() / escala_)), int(std::floor(pos.y() / escala_))};
}

void Tela::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), palette().color(QPalette::Dark));
    p.scale(escala_, escala_);
    p.drawImage(0, 0, doc_->imagem());
    if (ferramenta_)
        ferramenta_->desenharSobreposicao(p);
}

EventoPonteiro Tela::evento(QMouseEvent* e) const
{
    EventoPonteiro ev;
    ev.ponto = paraImagem(e->position());
    // A move has no button of its own, so the held buttons decide: right when right is held,
    // otherwise left.
    ev.botao = e->button() == Qt::NoButton
                   ? Qt::MouseButton(
                         int(e->buttons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton))
                   : e->button();
    ev.modificadores = e->modifiers();
    ev.tela = e->globalPosition().toPoint();
    return ev;
}

void Tela::mousePressEvent(QMouseEvent* e)
{
    if (ferramenta_ && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton))
        ferramenta_->pressionar(evento(e));
    update();
    Q_EMIT usada();
}

void Tela::mouseMoveEvent(QMouseEvent* e)
{
    const EventoPonteiro ev = evento(e);
    Q_EMIT posicao(ev.ponto);
    if (ferramenta_ && (e->buttons() & (Qt::LeftButton | Qt::RightButton)))
        ferramenta_->mover(ev);
    else if (ferramenta_ && ferramenta_->ocupada())
        ferramenta_->mover(ev); // polygon rubber line follows the pointer
    update();
}

void Tela::mouseReleaseEvent(QMouseEvent* e)
{
    if (ferramenta_ && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton))
        ferramenta_->soltar(evento(e));
    update();
    Q_EMIT usada();
}

void Tela::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (ferramenta_)
        ferramenta_->duploClique(evento(e));
    update();
    Q_EMIT usada();
}

} // namespace drawings
