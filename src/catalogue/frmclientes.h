#pragma once
// The customer form: one row of `clientes` at a time.

#include "forms/formularioregistro.h"

class QComboBox;
class QLineEdit;

namespace catalogue {

using forms::FormularioRegistro;

class frmClientes : public FormularioRegistro {
    Q_OBJECT

public:
    explicit frmClientes(QWidget* parent = nullptr);

protected:
    QString perguntaExclusao() const override;
    // Every quote of the customer goes with it, as deleting a quote does.
    db::Resultado excluirDependentes(QSqlDatabase banco, const QVariant& chave) override;

private:
    QLineEdit* txtCodigo_ = nullptr;
};

} // namespace catalogue
