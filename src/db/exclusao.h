#pragma once
// Deleting quotes and customers with everything that belongs to them.
// Each call is one transaction: it either removes every row or none.

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// Removes the quote `numero` and its rows: the `vendas` row, its items in
// `itens vendas calculo`, the item variables (`itens variavel`), the
// additional bars (`sobras2`), the stored proposal (`RelPropostaArmazena`)
// and the expense tables (`gastos`, `ObsDosgastos`, `ObsEmpreita`,
// `Obshora`). The working and report tables of the last calculation are left
// alone. A quote that does not exist is not an error (nothing is removed).
// A failure carries the driver's text; then nothing was removed.
[[nodiscard]] Resultado excluirVenda(QSqlDatabase banco, qint64 numero);

// Removes every quote of the customer `codigo` (`cliente vendas`) exactly as
// excluirVenda does, then the customer row, all in one transaction.
[[nodiscard]] Resultado excluirCliente(QSqlDatabase banco, qint64 codigo);

// Removes every quote of the customer `codigo` as excluirVenda does, without
// a transaction of its own: the caller holds one (the customer form deletes
// the customer row in the same transaction).
[[nodiscard]] Resultado excluirVendasDoCliente(QSqlDatabase banco, qint64 codigo);

} // namespace db
