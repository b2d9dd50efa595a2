#pragma once
// What the windows of this folder need from the main window's reports,
// given to them by the program when it registers its windows: opening a
// report file and the Reports menu. Each is a no-op (or nullptr) until set,
// so the windows also run alone (tests). Other windows are asked for with
// ui::abrirJanela.

#include <QString>
#include <QVariantHash>

#include <functional>

class QMenu;

namespace costing {

struct Servicos {
    std::function<void(const QString& arquivo)> abrirRelatorio;
    std::function<QMenu*()> menuRelatorios;
    // Opens a report with parameters for its data sources; "nomepdf" is the
    // file name offered for its PDF. When not set, abrirRelatorio is used
    // and the parameters are lost.
    std::function<void(const QString& arquivo, const QVariantHash& parametros)>
        abrirRelatorioComParametros;
};

void definirServicos(Servicos s);
const Servicos& servicos();

void abrirRelatorio(const QString& arquivo);
void abrirRelatorio(const QString& arquivo, const QVariantHash& parametros);
QMenu* menuRelatorios();

} // namespace costing
