/*
 * Shows the sale headers it is given in a read-only grid, one row each, with the sale number in
 * column 0, and lets the user pick one. Abrir reads the number back from column 0 of the current
 * row, closes the dialog and emits escolhida. It is reached three ways: the Abrir button, a double
 * click on any cell, and Return or Enter in the grid through eventFilter. The dialog deletes
 * itself on close, and Qt defers that deletion, so the signal emitted after close() still reaches
 * its receivers.
 */
#include "quotes/frmlocalizar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quotes {

frmlocalizar::frmlocalizar(const QList<db::CabecalhoVenda>& vendas, QWidget* pai) : QDialog(pai)
{
    setObjectName(u"frmlocalizar"_s);
    setWindowTitle(u"Localizar"_s);
    // CustomizeWindowHint with only WindowTitleHint shows a bare title bar, so the dialog is left
    // through Sair or Abrir.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    // One row per sale, in the order given; six columns, matching the six values filled per row
    // below.
    grade_ = new QTableWidget(int(vendas.size()), 6, this);
    grade_->setObjectName(u"C"_s);
    grade_->setHorizontalHeaderLabels({u"sequencia vendas"_s, u"txtnvenda"_s, u"data venda"_s,
                                       u"Vidro"_s, u"Nome cliente"_s, u"Obra"_s});
    grade_->verticalHeader()->hide();
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < vendas.size(); ++r) {
        const db::CabecalhoVenda& v = vendas.at(r);
        // The column order here must match the header labels above, and column 0 must hold the
        // sale number, because Abrir parses it from there.
        const QString valores[] = {QString::number(v.numero),
                                   QString::number(v.nvenda),
                                   v.data.toString(u"dd/MM/yyyy"_s),
                                   v.vidro,
                                   v.nomeCliente,
                                   v.obra};
        for (int c = 0; c < 6; ++c)
            grade_->setItem(r, c, new QTableWidgetItem(valores[c]));
    }
    // Widths in twips / 15.
    grade_->setColumnWidth(1, 80);
    grade_->setColumnWidth(2, 80);
    grade_->setColumnWidth(3, 167);
    grade_->setColumnWidth(4, 200);
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setMinimumSize(760, 300);
    // Selecting the first row lets Enter or Abrir work at once; with no sales there is no current
    // row and Abrir does nothing.
    if (!vendas.isEmpty())
        grade_->selectRow(0);
    // The filter lets Return and Enter typed in the grid open the chosen sale instead of reaching
    // the grid.
    grade_->installEventFilter(this);
    raiz->addWidget(grade_);

    auto* botoes = new QHBoxLayout;
    auto* abrir = new QPushButton(u"Abrir"_s, this);
    abrir->setObjectName(u"cmdAbrir"_s);
    abrir->setFlat(true);
    auto* sair = new QPushButton(u"Sair"_s, this);
    sair->setObjectName(u"cmdSair"_s);
    sair->setFlat(true);
    sair->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(abrir);
    botoes->addWidget(sair);
    raiz->addLayout(botoes);
    connect(abrir, &QPushButton::clicked, this, &frmlocalizar::Abrir);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    // cellDoubleClicked carries a row and a column, which Abrir ignores; it uses the current row,
    // which the double click has just set.
    connect(grade_, &QTableWidget::cellDoubleClicked, this, &frmlocalizar::Abrir);
}

void frmlocalizar::Abrir()
{
    const int linha = grade_->currentRow();
    // No current row, or an empty cell, leaves the dialog open with nothing emitted.
    if (linha < 0 || !grade_->item(linha, 0))
        return;
    // The cell text is parsed back to a number; a text that is not a number would give 0.
    const qint64 venda = grade_->item(linha, 0)->text().toLongLong();
    close();
    Q_EMIT escolhida(venda);
}

bool frmlocalizar::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == grade_ && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Abrir();
            // Returning true consumes the key, so it is not also handled by the grid.
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

} // namespace quotes
