#pragma once
// Routing of the record commands ("salvar", "cancelar", ...) to the operation
// of the active child window: one table of command x window -> operation.
// Commands and window names compare case-sensitively; a command that is not
// in the table, or a window not listed for it, does nothing and reports
// nothing.

#include <QString>

#include <span>

class QObject;
class QWidget;

namespace app {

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

struct Rota {
    const char16_t* comando;
    // The window's objectName; nullptr: the command is the main window's own.
    const char16_t* janela;
    // A public slot or Q_INVOKABLE of the window, without arguments.
    const char* operacao;
    AposOperacao apos = AposOperacao::Nada;
};

// The whole table, in the order commands and windows are compared.
std::span<const Rota> tabelaRotas();

// The route of `comando` for the window named `janela` (nullptr when none);
// with an empty `janela`, the command's window-less route.
const Rota* acharRota(const QString& comando, const QString& janela);

// Texts of the save notices.
inline constexpr char16_t kSalvoComSucesso[] = u"Salvo com sucesso!";
inline constexpr char16_t kSalvoFiguraNova[] =
    u"Salvo com sucesso. Abra novamente esse formulário e salve a figura no produto que você "
    u"acabou de incluir.";

// Calls the operation routed for `comando` on `janela` (the active child
// window, or nullptr), and for commands without a window on `principal`.
// A save whose operation returns bool is confirmed only when it returned
// true; a save that returns nothing is confirmed as it always was. Returns
// true when an operation was called.
bool Despachar(const QString& comando, QWidget* janela, QObject* principal);

} // namespace app
