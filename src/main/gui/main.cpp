// korvald: the desktop program. Start-up is in app/.
#include "app/inicio.h"
#include "app/janelas.h"
#include "app/modkorvald.h"
#include "drawings/frmpaint.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVALD"));
    // The drawing editor opens on the canvas size the main window set.
    app::registrarJanela(QStringLiteral("frmPaint"), [](QWidget* pai) -> QWidget* {
        const app::TamanhoDesenho t = app::tamanhoDesenho();
        return new desenhos::frmPaint(pai, QSize(t.largura, t.altura));
    });
    return app::Main(aplicacao, QApplication::arguments());
}
