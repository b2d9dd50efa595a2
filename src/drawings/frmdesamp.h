#pragma once
// The enlarged-drawings form FrmDesAmp: a record form over `figura`, the rows
// that pair a product (and the item cells A, B, C) with the picture the
// enlarged-drawing reports print. The calculation writes the rows of the
// last job; here they are browsed, added, changed and deleted, a row's
// picture is replaced by one chosen in frmDes, and a chosen picture can be
// made the standard drawing of the code (Renomear).

#include "forms/formularioregistro.h"

class QLabel;
class QLineEdit;

namespace drawings {

class FrmDesAmp : public forms::FormularioRegistro {
    Q_OBJECT

public:
    explicit FrmDesAmp(QWidget* parent = nullptr);

public Q_SLOTS:
    void Incluir() override;
    void Excluir() override;
    void Anterior() override;
    void Proximo() override;

    // "Trocar Imagem": opens the chooser frmDes.
    void TrocarImagem();
    // Takes `arquivo` as the picture of the current row: shown at once and
    // stored by the next Gravar.
    void cmdPic_Click(const QString& arquivo);
    // Makes `arquivo` the standard drawing of the row's code and cells: a
    // copy named by files::nomeFiguraPadrao in the picture folder, after
    // the user's consent. The old file is replaced only by a complete copy;
    // a failure is reported and leaves it as it was. The picture is taken
    // for the row (cmdPic_Click) in every case.
    void Renomear(const QString& arquivo);

protected:
    bool validar(bool inclusao) override;
    QVariantHash transferirCampos(bool inclusao) const override;
    void aoMostrar() override;
    QString mensagemNaoEncontrado(const QString& resposta) const override;
    QString perguntaExclusao() const override;

private:
    // The job line above the table; a failed read is told.
    void mostrarCabecalho();
    QLineEdit* Text1_ = nullptr;
    QLineEdit* num_ = nullptr;
    QLineEdit* produto_ = nullptr;
    QLineEdit* cel_[3] = {};
    QLabel* PicProduto_ = nullptr;
};

} // namespace drawings
