#pragma once
// The leftover-stock form: one row of `sobras` at a time, the picture of the
// leftover's profile and the stock of leftovers in kilograms by profile kind.

#include "db/sobras.h"
#include "forms/formularioregistro.h"

#include <QSqlDatabase>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace catalogue {

using forms::FormularioRegistro;

using db::calcularTotaisSobras;
using db::TotaisSobras;

class frmSobras : public FormularioRegistro {
    Q_OBJECT

public:
    explicit frmSobras(QWidget* parent = nullptr);

    // Recomputes the kilogram boxes from the table.
    void atualizarTotais();

protected:
    QString perguntaExclusao() const override;
    // The profile must be in the catalogue.
    bool validar(bool inclusao) override;
    void aoMostrar() override;
    void aposAlteracao() override;

private:
    QLineEdit* txtCodigo_ = nullptr;
    QLineEdit* txtPerfil_ = nullptr;
    QLabel* picPerfil_ = nullptr;
    QLineEdit* totais_[6] = {};
};

} // namespace catalogue
