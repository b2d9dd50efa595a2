#pragma once
// The splash window shown while the database is located. A click closes it.

#include <QWidget>

class QProgressBar;

namespace app {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // The visible pause after the database was found: the progress bar runs
    // from 0 to `passos`, letting pending events run after every step.
    void pausa(int passos = 2000);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QProgressBar* barra_ = nullptr;
};

}  // namespace app
