#pragma once
// The record commands of the main window (Gravar, Cancelar, Incluir, ...),
// and the home page of the browser, and how they reach the active child
// window: each window's entry in the
// table of windows (app/janelas.cpp) lists the commands it answers with the
// method of its class that answers each, checked by the compiler. A command
// the active window does not list does nothing and reports nothing.

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

namespace app {

enum class Comando {
    Salvar,
    Cancelar,
    Incluir,
    Apagar,
    Alternar,
    Pesquisar,
    Primeiro,
    Anterior,
    Proximo,
    Ultimo,
    // The browser's home page (toolbar button lvie); no menu entry sends it.
    Inicio,
};
// How many commands there are (the last one plus one).
inline constexpr int kQuantidadeComandos = static_cast<int>(Comando::Inicio) + 1;

// The command's name ("salvar", "cancelar", ..., "inicio"), and back; names compare
// case-sensitively.
QString nomeComando(Comando c);
std::optional<Comando> comandoPeloNome(const QString& nome);

// What follows a save.
enum class AposOperacao {
    Nada,
    // "Salvo com sucesso!" (information, "Gravação") when the save stored.
    SalvoComSucesso,
    // The enlarged-drawing window: nothing when the save refused; when it
    // stored a new record (its box "num" was empty) the longer notice and the
    // window closes; otherwise "Salvo com sucesso!".
    SalvoFigura,
};

// How a window answers one command.
struct Operacao {
    Comando comando;
    // The window's method, as written in its class (for tests and logs).
    const char* metodo;
    // Calls the method on the window; false when the window is not of the
    // class the operation was made for. *retorno receives a bool result, or
    // stays nullopt for a method that returns nothing.
    std::function<bool(QWidget*, std::optional<bool>* retorno)> chamar;
    AposOperacao apos = AposOperacao::Nada;
};

// An operation calling the no-argument member `Metodo` (of a QWidget class)
// on a window of its class: operacao<&frmPedido::Gravar>(Comando::Salvar, "Gravar").
template <auto Metodo>
Operacao operacao(Comando c, const char* metodo, AposOperacao apos = AposOperacao::Nada);

// The operation of `comando` for the window named `janela` in the windows
// registered now (nullptr when none).
const Operacao* acharOperacao(Comando comando, const QString& janela);

// Texts of the save notices.
inline constexpr char16_t kSalvoComSucesso[] = u"Salvo com sucesso!";
inline constexpr char16_t kSalvoFiguraNova[] =
    u"Salvo com sucesso. Abra novamente esse formulário e salve a figura no produto que você "
    u"acabou de incluir.";

// Calls the operation of `comando` on `janela` (the active child window, or
// nullptr). A save whose operation returns bool is confirmed only when it
// returned true; a save that returns nothing is confirmed as it always was.
// Returns true when an operation was called.
bool Despachar(Comando comando, QWidget* janela);

// ------------------------------------------------------------------ details

namespace detalhe {
template <class T> struct ClasseDe;
template <class C, class R> struct ClasseDe<R (C::*)()> {
    using Classe = C;
    using Retorno = R;
};
} // namespace detalhe

template <auto Metodo> Operacao operacao(Comando c, const char* metodo, AposOperacao apos)
{
    using Info = detalhe::ClasseDe<decltype(Metodo)>;
    using Classe = typename Info::Classe;
    return Operacao{c, metodo,
                    [](QWidget* w, std::optional<bool>* retorno) {
                        auto* alvo = dynamic_cast<Classe*>(w);
                        if (!alvo)
                            return false;
                        if constexpr (std::is_same_v<typename Info::Retorno, bool>)
                            *retorno = (alvo->*Metodo)();
                        else
                            (alvo->*Metodo)();
                        return true;
                    },
                    apos};
}

} // namespace app
