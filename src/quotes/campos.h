#pragma once
// Small helpers the parts of the quote window share: reading a typed number,
// wording a refused box, and making a named button or text box.

#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace quotes {

// A number typed in a box ("1,5", "1.500" = 1500); nullopt when it is not one.
std::optional<double> medida(const QString& texto);

// What to say about a box that was refused: text that is no number is named
// as such; an empty box or a number out of range gets the box's own hint.
QString recusa(const QString& rotulo, const QString& texto, const QString& dica);

// A push button that Enter does not press, named `nome`.
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai);

// A text box named `nome`, at most `maximo` characters when given.
QLineEdit* caixa(const QString& nome, QWidget* pai, int maximo = 0);

} // namespace quotes
