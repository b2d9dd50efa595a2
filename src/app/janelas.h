#pragma once
// The table of the child windows: for each window its id, its name
// (objectName: frmClientes, Orcamentos, ...), its menu entries and toolbar
// buttons, its factory and the record commands it answers. The main
// window's menus and toolbars, the registry of windows and the routing of
// the record commands are all built from this one table: a window removed
// from it is gone from all of them.
//
// A window whose factory is not registered keeps its menu entries and
// buttons disabled; registrarJanelasDoPrograma() registers every window of
// the table, and tests register stand-ins.

#include "app/rotas.h"
#include "platform/ui/janelas.h"

#include <QKeyCombination>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QWidget;

namespace app {

// Makes a new window (parented later by the main window's MDI area).
using FabricaJanela = std::function<QWidget*(QWidget* pai)>;

// How the main window opens a window from its entry.
enum class Abertura {
    Normal,
    // The drawing editor: canvas 10000 x 5000, and the record toolbar hides.
    EditorDesenhos,
    // The browser on the help start page.
    Ajuda,
    // The browser on its home page.
    Site,
};

// One menu entry that opens the window. Entries of a menu are ordered by
// `posicao` together with the main window's own entries and submenus (see
// mdiprincipal.cpp).
struct EntradaMenuJanela {
    const char16_t* menu; // the menu's objectName; nullptr: the menu bar itself
    int posicao;
    const char16_t* texto;
    const char16_t* nomeObjeto;
    QKeyCombination atalho = {};
    Abertura abertura = Abertura::Normal;
};

// One toolbar button that opens the window.
enum class Barra { Manutencao, Atalhos };
struct BotaoJanela {
    Barra barra;
    int posicao;
    const char16_t* nomeObjeto;
    const char16_t* texto;
    const char16_t* dica;
    int icone = -1; // QStyle::StandardPixmap of a record-toolbar button
    Abertura abertura = Abertura::Normal;
};

struct DefinicaoJanela {
    ui::Janela id;
    const char16_t* nome;
    // New windows open maximised; windows of a fixed size open at their size.
    bool maximizada = true;
    FabricaJanela criar;
    std::vector<Operacao> operacoes;
    std::vector<EntradaMenuJanela> menus;
    std::vector<BotaoJanela> botoes;
};

// The program's windows, in the order of ui::Janela.
std::span<const DefinicaoJanela> tabelaJanelas();
// The entry of a window in the table.
const DefinicaoJanela& definicao(ui::Janela janela);
// The window's name (objectName).
QString nomeJanela(ui::Janela janela);
// The id of the window named `nome` (case-sensitive); nullopt for a name the
// table does not have.
std::optional<ui::Janela> janelaPeloNome(const QString& nome);

// What is registered now for a window: its factory and the commands it
// answers.
struct RegistroJanela {
    FabricaJanela criar;
    std::vector<Operacao> operacoes;
};

// Registers (or replaces) the factory of a window, with the operations of
// its table entry, or `operacoes` when given. An empty factory removes the
// window. A name the table does not have registers nothing (and says so in
// the log); false then.
void registrarJanela(ui::Janela janela, FabricaJanela criar,
                     std::optional<std::vector<Operacao>> operacoes = std::nullopt);
bool registrarJanela(const QString& nome, FabricaJanela criar,
                     std::optional<std::vector<Operacao>> operacoes = std::nullopt);
// The registration of a window; nullptr when it is not registered.
const RegistroJanela* registroJanela(ui::Janela janela);
const RegistroJanela* registroJanela(const QString& nome);
bool janelaDisponivel(ui::Janela janela);
bool janelaDisponivel(const QString& nome);

// Registers every window of the table. Called once by the start-up and by
// tests that want the real windows; idempotent.
void registrarJanelasDoPrograma();

} // namespace app
