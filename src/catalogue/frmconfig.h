#pragma once
// The settings form: the workshop's own data in the single row of
// `configurações`, with the logo and the footer picture that the reports
// show. Two commands: Mostrar and Gravar.

#include <QByteArray>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace catalogue {

class frmConfig : public QWidget {
    Q_OBJECT

public:
    explicit frmConfig(QWidget* parent = nullptr);

public Q_SLOTS:
    // Shows the row (empty fields when there is none).
    void Mostrar();
    // Checks the six fields and stores them with the pictures; the first
    // save creates the row. False when a check refused (its message shown)
    // or the database failed (an error shown).
    bool Gravar();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void escolher(QLabel* destino, QByteArray* bytes);

    QTabWidget* sstConfig_ = nullptr;
    QLineEdit* txtNomeEmpresa_ = nullptr;
    QLineEdit* txtEndereco_ = nullptr;
    QLineEdit* txtCidade_ = nullptr;
    QComboBox* cboEstado_ = nullptr;
    QLineEdit* txtTelefone_ = nullptr;
    QLineEdit* txtFax_ = nullptr;
    QLabel* picLogo_ = nullptr;
    QLabel* Picture1_ = nullptr;
    QByteArray logo_;
    QByteArray rodape_;
    bool logoTrocado_ = false;
    bool rodapeTrocado_ = false;
};

} // namespace catalogue
