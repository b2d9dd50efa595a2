/*
 * Read-only table for a composition list, with whole-row single selection and a hidden column that
 * holds each row's numeric key. preencher reloads all rows and can reselect one by its key.
 * chaveSelecionada reads the key of the selected row. linhaEscolhida carries the current row
 * whenever the selection changes.
 */
#include "catalogue/gradecomposicao.h"

#include <QHeaderView>

namespace catalogue {

GradeComposicao::GradeComposicao(const QString& nome, const QStringList& colunas, int colunaChave,
                                 QWidget* pai)
    : QTableWidget(0, int(colunas.size()), pai), colunaChave_(colunaChave)
{
    setObjectName(nome);
    setHorizontalHeaderLabels(colunas);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setStretchLastSection(true);
    setMinimumHeight(150);
    hideColumn(colunaChave);
    connect(this, &QTableWidget::itemSelectionChanged, this,
            [this] { Q_EMIT linhaEscolhida(currentRow()); });
}

void GradeComposicao::preencher(const QList<QStringList>& linhas, qint64 selecionar)
{
    // Refilled without the row selection copying anything into the fields.
    blockSignals(true);
    clearSelection();
    setRowCount(0);
    setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < linhas[r].size(); ++c)
            setItem(r, c, new QTableWidgetItem(linhas[r][c]));
    // A value of 0 or less selects nothing. A value of 42 selects the row whose key text is "42".
    // Key text that is not a number converts to 0 and never matches.
    if (selecionar > 0) {
        for (int r = 0; r < rowCount(); ++r)
            if (texto(r, colunaChave_).toLongLong() == selecionar)
                selectRow(r);
    }
    blockSignals(false);
}

QString GradeComposicao::texto(int linha, int coluna) const
{
    const QTableWidgetItem* i = item(linha, coluna);
    return i ? i->text() : QString();
}

qint64 GradeComposicao::chaveSelecionada() const
{
    const int linha = currentRow();
    // The result is 0 when there is no current row or nothing is selected, because currentRow can
    // stay set after the selection is cleared.
    if (linha < 0 || linha >= rowCount() || selectedItems().isEmpty())
        return 0;
    return texto(linha, colunaChave_).toLongLong();
}

} // namespace catalogue
