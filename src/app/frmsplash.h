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
    // from 0 to 2000 over `duracaoMs` milliseconds whatever the machine's
    // speed, letting pending events run meanwhile. A click on the splash
    // ends it early. The default time can be set with KORVALD_PAUSA_SPLASH_MS.
    void pausa(int duracaoMs = duracaoPadrao());
    static int duracaoPadrao();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QProgressBar* barra_ = nullptr;
};

} // namespace app
