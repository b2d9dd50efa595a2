/*
 * Helpers for the quote window's boxes: medida reads a typed number, recusa picks the message for
 * a refused box, and botao and caixa create named widgets.
 */
#include "quotes/campos.h"

#include "platform/ui/numeros.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace quotes {

std::optional<double> medida(const QString& texto)
{
    const auto v = ui::lerNumeroDigitado(texto);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

QString recusa(const QString& rotulo, const QString& texto, const QString& dica)
{
    // Blank text or a valid number means the box was refused for some other reason, so its hint is
    // used: "-3" gets the hint, "1.50,0" the invalid-number message.
    if (texto.trimmed().isEmpty() || medida(texto))
        return dica;
    return ui::mensagemNumeroInvalido(rotulo, texto);
}

QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* caixa(const QString& nome, QWidget* pai, int maximo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

} // namespace quotes
