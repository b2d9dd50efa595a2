#include "app/frmsplash.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace app {

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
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

void frmSplash::pausa(int passos)
{
    // A click may close (and delete) the splash while events run.
    QPointer<QProgressBar> barra(barra_);
    barra->setRange(0, passos);
    barra->setVisible(true);
    for (int i = 0; i <= passos && barra; ++i) {
        barra->setValue(i);
        QCoreApplication::processEvents();
    }
}

void frmSplash::mousePressEvent(QMouseEvent*) { close(); }

}  // namespace app
