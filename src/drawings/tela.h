#pragma once
// The canvas widget of the drawing editor: paints the picture at the view
// scale with the current tool's overlay, and turns pointer events into
// picture coordinates for the tool. Sits in a QScrollArea.

#include "drawings/ferramentas.h"

#include <QWidget>

#include <functional>

class QScrollArea;

namespace drawings {

class Documento;

class Tela : public QWidget, public Visao {
    Q_OBJECT

public:
    Tela(Documento* documento, QScrollArea* rolagem, QWidget* pai = nullptr);

    // The tool that receives the events (not owned).
    void definirFerramenta(Ferramenta* f)
    {
        ferramenta_ = f;
        update();
    }

    double escala() const override { return escala_; }
    void definirEscala(double escala, QPointF centro) override;
    void rolar(QPoint deslocamento) override;

    // Picture pixel under a widget position.
    QPoint paraImagem(QPointF pos) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The pointer is over picture pixel `p`.
    void posicao(QPoint p);
    // A pointer event reached the tool (the window refreshes menus and help).
    void usada();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    EventoPonteiro evento(QMouseEvent* e) const;
    void ajustarTamanho();

    Documento* doc_;
    QScrollArea* rolagem_;
    Ferramenta* ferramenta_ = nullptr;
    double escala_ = 1.0;
};

} // namespace drawings
