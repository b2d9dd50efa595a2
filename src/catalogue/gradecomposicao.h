#pragma once
// One composition grid of the product window (grdPer, grdAce, grdVid,
// Gravari): the lines of a product in read-only rows, one selected at a
// time, each carrying its stored key in a hidden column. A refill keeps the
// fields quiet (no row signal) and selects the row of a given key.

#include <QTableWidget>

namespace catalogue {

class GradeComposicao : public QTableWidget {
    Q_OBJECT

public:
    // `colunaChave` holds the stored key of each row and is hidden.
    GradeComposicao(const QString& nome, const QStringList& colunas, int colunaChave,
                    QWidget* pai = nullptr);

    // Replaces the rows with `linhas` (one text per column) and selects the
    // row whose key is `selecionar` (none when 0), without linhaEscolhida.
    void preencher(const QList<QStringList>& linhas, qint64 selecionar = 0);
    // The text of a cell; empty for a cell that has none.
    QString texto(int linha, int coluna) const;
    // The key of the selected row; 0 when no row is selected.
    qint64 chaveSelecionada() const;

Q_SIGNALS:
    // The user moved the selection to `linha` (-1: none).
    void linhaEscolhida(int linha);

private:
    int colunaChave_;
};

} // namespace catalogue
