#pragma once
// The child windows the main window can open, by their window name
// (objectName): frmClientes, frmSobras, Orcamentos, ... A window whose
// factory is not registered keeps its menu entries and buttons disabled.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace app {

// Makes a new window (parented later by the main window's MDI area).
using FabricaJanela = std::function<QWidget*(QWidget* pai)>;

struct DefinicaoJanela {
    FabricaJanela criar;
    // New windows open maximised; windows of a fixed size open at their size.
    bool maximizada = true;
};

// Registers (or replaces) the factory of a window. An empty factory removes it.
void registrarJanela(const QString& nome, FabricaJanela criar, bool maximizada = true);
// The registration of a window; nullptr when it is not registered.
const DefinicaoJanela* definicaoJanela(const QString& nome);
bool janelaDisponivel(const QString& nome);

// Registers the windows this program has. Called once by the start-up and by
// tests that want the real windows; idempotent.
void registrarJanelasDoPrograma();

} // namespace app
