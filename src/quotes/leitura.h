#pragma once
// A read of the quote store as the quote windows take it: the value, or, when
// the read failed, an empty one after the user was shown why, in the error box
// the windows use for their failed saves.

#include "db/resultado.h"
#include "platform/ui/dialogos.h"

#include <utility>

namespace quotes {

inline void mostrarFalhaDeLeitura(const QString& mensagem)
{
    ui::dialogos().mensagem(mensagem, ui::Icone::Erro, QStringLiteral("Orçamentos"),
                            ui::Botoes::Ok);
}

template <class T> T lido(db::ResultadoDe<T> leitura)
{
    if (leitura)
        return std::move(*leitura);
    mostrarFalhaDeLeitura(leitura.mensagem());
    return T{};
}

} // namespace quotes
