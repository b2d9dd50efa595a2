#pragma once
// The colour boxes of the drawing editor.

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace drawings {

// A colour box of the palette or the current colours: a click sets the
// foreground, a right-click the background; the current-colour boxes open
// the colour dialog on a double-click.
class CaixaCor : public QLabel {
public:
    CaixaCor(const QColor& cor, QWidget* pai, std::function<void(Qt::MouseButton, QColor)> clique,
             std::function<void()> duplo = {})
        : QLabel(pai), clique_(std::move(clique)), duplo_(std::move(duplo))
    {
        setFixedSize(18, 18);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setAutoFillBackground(true);
        definirCor(cor);
    }
    QColor cor() const { return cor_; }
    void definirCor(const QColor& c)
    {
        cor_ = c;
        QPalette p = palette();
        p.setColor(QPalette::Window, c);
        setPalette(p);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (clique_)
            clique_(e->button(), cor_);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (duplo_)
            duplo_();
    }

private:
    QColor cor_;
    std::function<void(Qt::MouseButton, QColor)> clique_;
    std::function<void()> duplo_;
};

} // namespace drawings
