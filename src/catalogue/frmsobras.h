#pragma once
// The leftover-stock form: one row of `sobras` at a time, the picture of the
// leftover's profile and the stock of leftovers in kilograms by profile kind.

#include "catalogue/formularioregistro.h"

#include <QSqlDatabase>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace cadastro {

// Kilograms of leftovers (`Quilos sobras`) by the `especie` of their profile.
// Rows whose profile is missing or of another kind count only in `total`.
struct TotaisSobras {
    double tubular = 0;       // "TUB"
    double solido = 0;        // "SOL"
    double uzinado = 0;       // "UZIN"
    double solidoNatural = 0; // "SOLNAT"
    double cmCant = 0;        // "SOL/CM"
    double total = 0;         // every row
};
TotaisSobras calcularTotaisSobras(QSqlDatabase banco);

class frmSobras : public FormularioRegistro {
    Q_OBJECT

public:
    explicit frmSobras(QWidget* parent = nullptr);

    // Recomputes the kilogram boxes from the table.
    void atualizarTotais();

protected:
    QString perguntaExclusao() const override;
    void aoMostrar() override;
    void aposAlteracao() override;

private:
    QLineEdit* txtCodigo_ = nullptr;
    QLineEdit* txtPerfil_ = nullptr;
    QLabel* picPerfil_ = nullptr;
    QLineEdit* totais_[6] = {};
};

} // namespace cadastro
