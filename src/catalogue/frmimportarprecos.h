#pragma once
// The window "Importar Tabela de Preços": a supplier's price list (CSV or
// XLSX) is read, its code and price columns chosen (guessed from the header),
// the changes previewed with the lines that match nothing or hold an
// unreadable price, and applied in one transaction on confirmation.

#include "db/importacaoprecos.h"

#include <QVariantHash>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace catalogue {

// Opens a report file with parameters (the main window's report launcher).
using AbridorRelatorio =
    std::function<void(const QString& arquivo, const QVariantHash& parametros)>;

class frmImportarPrecos : public QWidget {
    Q_OBJECT
public:
    explicit frmImportarPrecos(AbridorRelatorio abrirRelatorio = {}, QWidget* pai = nullptr);

    // Reads the list and guesses its columns; false (and a message) when it
    // cannot be read.
    bool carregarArquivo(const QString& arquivo);
    const db::PreviaPrecos& previa() const { return previa_; }

public slots:
    void procurar();
    void visualizar();
    void aplicar();
    void imprimirImportacoes();

private:
    db::OpcoesImportacao opcoes() const;
    void mostrarPrevia();
    void adivinhar(); // the columns the list's header names

    AbridorRelatorio abrirRelatorio_;
    QLineEdit* txtArquivo_ = nullptr;
    QComboBox* cboTabela_ = nullptr;
    QComboBox* cboCodigoAcessorio_ = nullptr;
    QSpinBox* spnCodigo_ = nullptr;
    QSpinBox* spnPreco_ = nullptr;
    QSpinBox* spnCusto_ = nullptr;
    QTableWidget* grdPrevia_ = nullptr;
    QLabel* lblResumo_ = nullptr;
    QPushButton* cmdAplicar_ = nullptr;
    QString arquivo_;
    QList<QVariantList> linhas_;
    bool cabecalho_ = false;
    db::PreviaPrecos previa_;
    bool temPrevia_ = false;
};

// Adds "Importar Tabela de Preços..." to `menu`: it opens the window as a
// child of `principal`'s MDI area when it has one, else as a window of its
// own.
void adicionarImportarPrecos(QMenu* menu, QWidget* principal, AbridorRelatorio abrirRelatorio);

} // namespace catalogue
