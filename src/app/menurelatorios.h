#pragma once
// The "&Relatórios" menu: which entry opens which report file, in the order
// and with the submenus the user sees.

#include "platform/ui/janelas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMainWindow;
class QMenu;

namespace app {

// One entry of the report menu.
struct EntradaRelatorio {
    QStringList submenus;       // path of submenus, outermost first; empty = the menu itself
    QString texto;              // the entry's text
    QString arquivo;            // report file in the database folder; empty for a window entry
    bool visivel = true;        // hidden entries exist in the menu but are not shown
    bool submenuVisivel = true; // false when the entry's innermost submenu is hidden
    QString atalho;             // key sequence, e.g. "F6"
    // The window opened instead of a report (the proposal, the figures).
    std::optional<ui::Janela> janela;
};

// The report menu in order.
const QList<EntradaRelatorio>& catalogoRelatorios();

// True when the report file `arquivo` (case ignored) prints the last
// calculated job: every report of the menu except the catalogue listings
// (customers, quotes, products, profiles, accessories) and the loose bar
// orders, plus the proposal's "rel37.rpt" and "rel38.rpt". A report file the
// program does not know of is not one.
bool relatorioDaObra(const QString& arquivo);

// Fills `menu` with the catalogue. A report entry calls `abrir` with its file
// name (AbrirRelatorio when `abrir` is empty); a window entry opens its window
// through ui::abrirJanela and stays disabled while that window is not
// available.
// Each action carries its file name in the property "arquivo" and, for window
// entries, the window name in the property "janela".
void preencherMenuRelatorios(QMenu* menu, std::function<void(const QString&)> abrir = {});

// Creates the "&Relatórios" menu (objectName "mnuRelatorios") filled as above,
// adds it at the end of the window's menu bar, and returns it.
QMenu* montarMenuRelatorios(QMainWindow* janela, std::function<void(const QString&)> abrir = {});

} // namespace app
