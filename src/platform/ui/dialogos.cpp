/*
 * Keeps the installed dialog service in a file-local pointer and implements the scripted double.
 * dialogos() falls back to a function-local DialogosRoteiro built to refuse, created on first use
 * and never replaced. Each DialogosRoteiro call records first, then answers from its queue, then
 * from recusarPorPadrao.
 */
#include "platform/ui/dialogos.h"

namespace ui {
namespace {
Dialogos* g_atual = nullptr;

Dialogos& padrao()
{
    static DialogosRoteiro d(true);
    return d;
}
} // namespace

Dialogos& dialogos()
{
    return g_atual ? *g_atual : padrao();
}

void definirDialogos(Dialogos* d)
{
    g_atual = d;
}

Resposta DialogosRoteiro::mensagem(const QString& texto, Icone icone, const QString& titulo,
                                   Botoes botoes)
{
    // Recorded before answering, so scripted answers also appear in mensagens.
    mensagens.append({texto, icone, titulo, botoes, std::nullopt});
    // A queued answer is used whatever the buttons are, so a Sim can come back for a plain Ok
    // message.
    if (!respostas.isEmpty())
        return respostas.takeFirst();
    switch (botoes) {
    case Botoes::Ok:
        return Resposta::Ok;
    case Botoes::OkCancelar:
        return recusarPorPadrao ? Resposta::Cancelar : Resposta::Ok;
    case Botoes::SimNao:
        return recusarPorPadrao ? Resposta::Nao : Resposta::Sim;
    case Botoes::SimNaoCancelar:
        return recusarPorPadrao ? Resposta::Cancelar : Resposta::Sim;
    }
    return Resposta::Ok;
}

Resposta DialogosRoteiro::perguntar(const QString& texto, const QString& titulo, Botoes botoes,
                                    Resposta padrao)
{
    const Resposta r = mensagem(texto, Icone::Pergunta, titulo, botoes);
    // mensagem has just appended this question's record, so last() is it.
    mensagens.last().padrao = padrao;
    return r;
}

std::optional<QString> DialogosRoteiro::entrada(const QString& pergunta, const QString&,
                                                const QString& padrao)
{
    perguntas.append(pergunta);
    if (!entradas.isEmpty())
        return entradas.takeFirst();
    if (recusarPorPadrao)
        return std::nullopt;
    return padrao;
}

QString DialogosRoteiro::abrirArquivo(const QString&, const QString&, const QString&)
{
    // Both file choosers take from the same arrivals queue, in call order.
    return arquivos.isEmpty() ? QString() : arquivos.takeFirst();
}

QString DialogosRoteiro::salvarArquivo(const QString&, const QString&, const QString&)
{
    return arquivos.isEmpty() ? QString() : arquivos.takeFirst();
}

QStringList DialogosRoteiro::textos() const
{
    QStringList t;
    for (const auto& m : mensagens)
        t << m.texto;
    return t;
}

// Saves the current pointer, not the default, so nested scopes restore each other in reverse
// order.
DialogosNoEscopo::DialogosNoEscopo(Dialogos* d) : anterior_(g_atual)
{
    g_atual = d;
}
DialogosNoEscopo::~DialogosNoEscopo()
{
    g_atual = anterior_;
}

} // namespace ui
