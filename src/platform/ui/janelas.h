#pragma once
// The child windows of the program, by a typed id, and the one way a window
// asks the main window for another: ui::abrirJanela(ui::Janela::Orcamentos).
// The main window implements Navegador and installs itself; without one
// (tools, tests of a single window) a request opens nothing.

class QWidget;

namespace ui {

// Every child window the main window can open. The main window's table of
// windows (app/janelas.cpp) gives each its name, title, menu entries and
// factory; a test fails when an id has no entry there.
enum class Janela {
    Acessorios,
    Clientes,
    Config,
    Corte,
    Orcamentos,
    Pedido,
    Perfis,
    PrcAluminios,
    PrcAnodiz,
    PrcVidros,
    Produtos,
    Sobras,
    CustoDetalhe,
    OrcaProp,
    DesAmp,
    Paint,
    Browser,
    Avisos,
    Relatorios,
};
// How many ids Janela has (the last one plus one).
inline constexpr int kQuantidadeJanelas = static_cast<int>(Janela::Relatorios) + 1;

// What the main window does for the windows it holds.
class Navegador {
public:
    virtual ~Navegador() = default;
    // Opens (or restores) the window and focuses it; nullptr when it cannot
    // be made.
    virtual QWidget* abrirJanela(Janela janela) = 0;
    // The window when it is open (minimised too); nullptr otherwise.
    virtual QWidget* janelaAberta(Janela janela) const = 0;
};

// Installs the main window (nullptr removes it).
void definirNavegador(Navegador* navegador);
Navegador* navegador();

// Opens `janela` through the main window; nullptr when there is none.
QWidget* abrirJanela(Janela janela);
// `janela` when the main window holds it open; nullptr otherwise.
QWidget* janelaAberta(Janela janela);

} // namespace ui
