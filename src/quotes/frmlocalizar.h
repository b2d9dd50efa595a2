#pragma once
// The search window frmlocalizar: the quotes whose customer name begins with
// the text typed in the quote window's search, active and stored alike.
// "Abrir" (or Enter in the grid) hands the chosen sale number back and closes.

#include "db/orcamentos.h"

#include <QDialog>

class QTableWidget;

namespace quotes {

class frmlocalizar : public QDialog {
    Q_OBJECT
public:
    frmlocalizar(const QList<db::CabecalhoVenda>& vendas, QWidget* pai = nullptr);

public Q_SLOTS:
    void Abrir();

Q_SIGNALS:
    // vendaEscolhida: the sale number of the row chosen.
    void escolhida(qint64 vendaEscolhida);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QTableWidget* grade_ = nullptr;
};

} // namespace quotes
