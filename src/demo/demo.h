#pragma once
// The demonstration workshop (`korvald --demo`, `korvald-cli db create
// --demo`): a small tempered-glass and aluminium catalogue with drawn
// pictures, three customers, the company data and two quotes ready to be
// calculated. The store creates the tables; this writes the rows (and is the
// only part that needs Qt Gui, for the pictures).

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QString>

namespace demo {

// Fills an empty database with the demonstration workshop. Given to
// db::criarArquivoBanco / db::criarBancoServidor as their Preenchimento to
// create a demo database.
[[nodiscard]] db::Resultado preencherDemo(QSqlDatabase banco);

} // namespace demo
