#pragma once
// The item-variables dialog FrmDesVidro: asks the measures of an item's input
// variables. It edits in memory only; the quote window writes the rows with
// the item when it saves the quote. Accepted: linhas() holds every row to
// store (formula rows and the typed measures, with a decimal point);
// rejected: nothing changes anywhere.

#include "db/orcamentos.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quotes {

// The rows of an item, split as the dialog uses them.
struct PreparacaoVariaveis {
    QList<db::VariavelItem> todas; // every row, in order, with its initial measure
    QList<int> entradas;           // positions in `todas` of the input rows (shown)
};

// The initial measure of every row ("0" for a plain input, whose formula is
// its own name; the formula text otherwise), split into formula and input rows.
PreparacaoVariaveis prepararVariaveis(QList<db::VariavelItem> linhas);

// A measure counts as a number as the calculation reads it ("1.5", "1,5", "0").
bool ehMedidaNumerica(const QString& medida);

class FrmDesVidro : public QDialog {
    Q_OBJECT
public:
    // `produto`: the item's product; `preparacao`: from prepararVariaveis.
    FrmDesVidro(const QString& produto, PreparacaoVariaveis preparacao, QWidget* pai = nullptr);

    // Every row to store after an accept, in the order received.
    QList<db::VariavelItem> linhas() const;

public Q_SLOTS:
    // "OK !!! Inserir Medida"
    void inserirMedida();
    // "Salvar e Encerrar Operação": checks every row; accepts when they pass.
    void salvar();
    // "Visualizar a Figura"
    void visualizarFigura();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void selecionarLinha(int linha);
    // Puts the measure typed into the current row; false (with the
    // message) when it is not a number.
    bool inserir();
    int linhasVariaveis() const;
    void aviso(const QString& texto, const QString& titulo);

    QString produto_;
    QList<db::VariavelItem> todas_;
    QList<int> indices_;               // position in todas_ of each grid row
    QList<db::VariavelItem> entradas_; // the grid rows
    QTableWidget* grade_ = nullptr;
    QComboBox* cbovar_ = nullptr;
    QLineEdit* txtdesVar_ = nullptr;
    QLineEdit* medVar_ = nullptr;
    QPushButton* salvar_ = nullptr;
};

} // namespace quotes
