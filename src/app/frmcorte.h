#pragma once
// The "Corte" settings window frmCorte: the cutting plan of the calculation
// (the written rule or the optimised plan), the saw allowance, the scrap
// threshold and the ceiling of the search time, as [CORTE] of KORVALD.ini
// keeps them (see calc/planocorte.h). It opens with the values in force and
// writes them back with Gravar; a value out of its range is refused with a
// message and nothing is written.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

class frmCorte : public QWidget {
    Q_OBJECT

public:
    explicit frmCorte(QWidget* pai = nullptr);

    // Reads [CORTE] into the controls.
    void Mostrar();
    // Writes the controls into [CORTE]; false (with the message shown) when
    // a value is out of range or the file cannot be written.
    bool Gravar();

private:
    QComboBox* cboPlano_ = nullptr;
    QLineEdit* txtSerra_ = nullptr;
    QLineEdit* txtSucata_ = nullptr;
    QLineEdit* txtTempo_ = nullptr;
    QPushButton* cmdGravar_ = nullptr;
    QPushButton* cmdFechar_ = nullptr;
};

} // namespace app
