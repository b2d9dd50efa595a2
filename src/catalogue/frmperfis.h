#pragma once
// The profile form: the catalogue of aluminium profiles (`perfil`), one row
// per profile code and bar length. Saving a new profile whose code already
// exists with the same bar length adds the typed bars to that row's stock;
// with another length it stores a further row of the same code. What
// describes the profile (weight and price per metre, description, species,
// old-code flag) is written to every row of the code in the save's
// transaction; the bar length, the stock and the picture stay per row. An
// edit never moves a row to another code.

#include "forms/formularioregistro.h"

class QComboBox;
class QLabel;

namespace catalogue {

using forms::FormularioRegistro;

class frmPerfis : public FormularioRegistro {
    Q_OBJECT

public:
    explicit frmPerfis(QWidget* parent = nullptr);

public Q_SLOTS:
    bool Gravar() override;
    void Excluir() override;

protected:
    bool validar(bool inclusao) override;
    QVariantHash transferirCampos(bool inclusao) const override;
    db::Resultado gravarDependentes(QSqlDatabase banco, const QVariant& chave,
                                    bool inclusao) override;
    db::Resultado excluirDependentes(QSqlDatabase banco, const QVariant& chave) override;
    QString perguntaExclusao() const override;
    QString mensagemNaoEncontrado(const QString& resposta) const override;

private:
    void atualizarPesoBarra();

    QLineEdit* txtPerfil_ = nullptr;
    QComboBox* cboEspecie_ = nullptr;
    QLineEdit* txtGrama_ = nullptr;
    QLineEdit* txtmedida_ = nullptr;
    QLineEdit* txtAntigo_ = nullptr;
    QLineEdit* txtQtde_ = nullptr;
    QLineEdit* txtprcmtbarra_ = nullptr;
    QLabel* lblPeso_ = nullptr;
    QLabel* picFigura_ = nullptr;
};

} // namespace catalogue
