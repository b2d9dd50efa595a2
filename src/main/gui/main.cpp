// korvald: the desktop program. Start-up is in app/.
#include "app/inicio.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVALD"));
    return app::Main(aplicacao, QApplication::arguments());
}
