#pragma once
// What the calculation has to say: its messages come back to the caller, in
// the order they arose, and the caller shows them (the quote window and the
// cost detail through the dialog service, the command line on standard
// error). The engine shows nothing itself.

#include <QList>
#include <QString>

namespace calc {

// The icon of a message; the same icons, in the same order, as the dialog
// service's (the windows convert one to the other).
enum class Icone { Nenhum, Informacao, Aviso, Pergunta, Erro };

// A message shown with the single button Ok.
struct Mensagem {
    QString texto;
    Icone icone = Icone::Nenhum;
    QString titulo; // empty: the program's name
};

using Mensagens = QList<Mensagem>;

} // namespace calc
