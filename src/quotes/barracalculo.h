#pragma once
// The foot of the quote window's items tab: the button "CALCULAR ESTA OBRA"
// (cmdCalcular) and, while a job is calculated, its progress bar (bar) and
// caption (BarL).

#include "calc/calculo.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quotes {

class BarraCalculo : public QWidget {
    Q_OBJECT

public:
    explicit BarraCalculo(QWidget* pai = nullptr);

    // Calculates `pedido` with the wait cursor, the bar shown and moving.
    // The window stays painted: the bar moves and the event loop paints,
    // without user input, at most every 40 ms and whenever the caption
    // changes (a large job reports every line it computes; a bar repainted
    // for each would take longer than the job).
    calc::ResultadoCalculo calcular(const calc::PedidoCalculo& pedido);
    // Hides the bar (after a calculation that stopped).
    void esconderBarra();

Q_SIGNALS:
    // "CALCULAR ESTA OBRA" clicked.
    void calculoPedido();

private:
    QPushButton* cmdCalcular_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* BarL_ = nullptr;
};

} // namespace quotes
