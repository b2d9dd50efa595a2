#pragma once
// The customer form: one row of `clientes` at a time.

#include "catalogue/formularioregistro.h"

class QComboBox;
class QLineEdit;

namespace cadastro {

class frmClientes : public FormularioRegistro {
    Q_OBJECT

public:
    explicit frmClientes(QWidget* parent = nullptr);

protected:
    QString perguntaExclusao() const override;
    // The customer with every quote of its own, as deleting a quote does.
    bool excluirRegistro(const QVariant& chave, QString* erro) override;

private:
    QLineEdit* txtCodigo_ = nullptr;
};

} // namespace cadastro
