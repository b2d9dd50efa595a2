/*
 * The foot of the calculation: a bold button that only emits calculoPedido, and a progress bar
 * with a caption that calcular drives. calcular resets both, passes calc::calcularObra a progress
 * callback that repaints under a throttle, and wraps the run in the wait cursor. The bar stays
 * visible afterwards until esconderBarra hides it.
 */
#include "quotes/barracalculo.h"

#include "platform/ui/dialogos.h"
#include "quotes/campos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quotes {

BarraCalculo::BarraCalculo(QWidget* pai) : QWidget(pai)
{
    auto* baixo = new QHBoxLayout(this);
    baixo->setContentsMargins(0, 0, 0, 0);
    cmdCalcular_ = botao(u"cmdCalcular"_s, u"CALCULAR ESTA OBRA"_s, this);
    QFont f = cmdCalcular_->font();
    f.setBold(true);
    cmdCalcular_->setFont(f);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(u"bar"_s);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->hide();
    BarL_ = new QLabel(this);
    BarL_->setObjectName(u"BarL"_s);
    baixo->addWidget(cmdCalcular_);
    baixo->addWidget(bar_, 1);
    baixo->addWidget(BarL_, 1);
    connect(cmdCalcular_, &QPushButton::clicked, this, &BarraCalculo::calculoPedido);
}

calc::ResultadoCalculo BarraCalculo::calcular(const calc::PedidoCalculo& pedido)
{
    bar_->setValue(0);
    bar_->show();
    BarL_->clear();
    QElapsedTimer relogio;
    relogio.start();
    QString ultimaLegenda;
    const calc::Progresso progresso = [&](double valor, const QString& legenda) {
        const bool novaLegenda = legenda != ultimaLegenda;
        // A report with the same caption, within 40 ms of the last repaint, is dropped; a new
        // caption always gets through.
        if (!novaLegenda && relogio.elapsed() < 40)
            return;
        // Values are rounded and held to 0..100: 99.6 shows as 100, and -2 shows as 0.
        bar_->setValue(qBound(0, int(std::lround(valor)), 100));
        if (novaLegenda) {
            BarL_->setText(legenda);
            ultimaLegenda = legenda;
        }
        relogio.restart();
        // User input is left queued rather than handled, so clicks made during the run are
        // processed only after it ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ui::dialogos().cursorEspera();
    calc::ResultadoCalculo r = calc::calcularObra(pedido, progresso);
    ui::dialogos().cursorNormal();
    return r;
}

void BarraCalculo::esconderBarra()
{
    bar_->hide();
}

} // namespace quotes
