// korvald: the desktop program. Start-up is in app/.
#include "app/inicio.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    // The icon lives in the app library's resources; a static library's
    // resources are registered by hand.
    Q_INIT_RESOURCE(icone);
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVALD"));
    QApplication::setDesktopFileName(QStringLiteral("korvald"));
    // The program's own icon for the main window and every child window.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/korvald/korvald.svg")));
    return app::Main(aplicacao, QApplication::arguments());
}
