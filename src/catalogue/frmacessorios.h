#pragma once
// The accessory form: one row of `acessorios` at a time, with the supplier
// whose codes quotes use (`marca`, one value for the whole catalogue) and the
// raise of every cost price by a percentage (AlteraP).

#include "forms/formularioregistro.h"

class QButtonGroup;
class QLabel;

namespace catalogue {

using forms::FormularioRegistro;

class frmAcessorios : public FormularioRegistro {
    Q_OBJECT

public:
    explicit frmAcessorios(QWidget* parent = nullptr);

    // The value stored in `marca` for each option, in the order shown.
    static QStringList valoresMarca();

public Q_SLOTS:
    // Raises every cost price by the percentage in txtAlterar after asking.
    void AlteraP();

protected:
    QVariantHash transferirCampos(bool inclusao) const override;
    db::Resultado gravarDependentes(QSqlDatabase banco, const QVariant& chave,
                                    bool inclusao) override;
    void aoMostrar() override;
    QString perguntaExclusao() const override;

private:
    QLineEdit* txtAlcan_ = nullptr;
    QLineEdit* txtMarca_ = nullptr; // hidden: the option chosen, as stored
    QLineEdit* txtAlterar_ = nullptr;
    QButtonGroup* optMarca_ = nullptr;
    QLabel* picFigura_ = nullptr;
};

} // namespace catalogue
