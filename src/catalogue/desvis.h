#pragma once
// The picture viewer DESVIS: a small window without frame that shows the
// standard picture of a product (its "<code>.jpg" in the picture folder),
// stays above the other windows and closes when the picture is clicked. A
// missing picture leaves it empty, without a message.

#include <QLabel>
#include <QString>

namespace catalogue {

class DESVIS : public QLabel {
    Q_OBJECT

public:
    // Loads the standard picture of `produto` and sizes the window to it.
    explicit DESVIS(const QString& produto, QWidget* parent = nullptr);

    // Opens the viewer of `produto` (one at a time: an open viewer is
    // replaced). Returns it; it deletes itself when closed.
    static DESVIS* abrir(const QString& produto, QWidget* parent = nullptr);

    // The picture file shown; empty when none was found.
    QString arquivo() const { return arquivo_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString arquivo_;
};

} // namespace catalogue
