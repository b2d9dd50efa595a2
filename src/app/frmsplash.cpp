/*
 * Draws a frameless splash window whose progress bar stays hidden until pausa runs. pausa then
 * fills the bar against elapsed wall-clock time while serving pending events. Because the window
 * deletes itself on close and a click closes it, the bar can vanish during those events, which
 * ends the loop.
 */
#include "app/frmsplash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Closing deletes the window, so anything holding it must use a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto* nome = new QLabel(QStringLiteral("Korvald - 3.0"), this);
    nome->setObjectName(QStringLiteral("lblProduto"));
    QFont f = nome->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    nome->setFont(f);
    auto* lema = new QLabel(QStringLiteral("Técnico e Objetivo"), this);
    lema->setObjectName(QStringLiteral("lblLema"));
    barra_ = new QProgressBar(this);
    barra_->setObjectName(QStringLiteral("prgCarga"));
    barra_->setTextVisible(false);
    barra_->setVisible(false);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(32, 32, 32, 24);
    l->addStretch();
    l->addWidget(nome, 0, Qt::AlignCenter);
    l->addWidget(lema, 0, Qt::AlignCenter);
    l->addStretch();
    l->addWidget(barra_);
    resize(420, 240);
}

int frmSplash::duracaoPadrao()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KORVALD_PAUSA_SPLASH_MS", &ok);
    // An unset, non-numeric or negative variable gives 1500 ms; 0 is accepted and fills the bar at
    // once.
    return ok && ms >= 0 ? ms : 1500;
}

void frmSplash::pausa(int duracaoMs)
{
    constexpr int kPassos = 2000;
    // A click may close (and delete) the splash while events run.
    QPointer<QProgressBar> barra(barra_);
    barra->setRange(0, kPassos);
    barra->setVisible(true);
    QElapsedTimer relogio;
    relogio.start();
    while (barra) {
        const qint64 passado = relogio.elapsed();
        // Example: for 1500 ms, after 750 ms the value is 750*2000/1500 = 1000, half the bar;
        // std::min caps it at 2000 once the time is up. A zero or negative duration skips the
        // division.
        const int valor = duracaoMs <= 0
                              ? kPassos
                              : int(std::min<qint64>(kPassos, passado * kPassos / duracaoMs));
        barra->setValue(valor);
        // Events run for up to 20 ms each round, and that is where a click can close the splash.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The test comes after the last setValue and event round, so the full bar has been shown
        // before the pause returns.
        if (valor >= kPassos)
            break;
        // The short sleep keeps the loop from spinning between updates.
        QThread::msleep(15);
    }
}

void frmSplash::mousePressEvent(QMouseEvent*)
{
    close();
}

} // namespace app
