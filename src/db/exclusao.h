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
// Returns false with the driver's text in *erro when any statement fails;
// then nothing was removed.
bool excluirVenda(QSqlDatabase banco, qint64 numero, QString* erro = nullptr);

// Removes every quote of the customer `codigo` (`cliente vendas`) exactly as
// excluirVenda does, then the customer row, all in one transaction.
bool excluirCliente(QSqlDatabase banco, qint64 codigo, QString* erro = nullptr);

// Removes every quote of the customer `codigo` as excluirVenda does, without
// a transaction of its own: the caller holds one (the customer form deletes
// the customer row in the same transaction).
Resultado excluirVendasDoCliente(QSqlDatabase banco, qint64 codigo);

} // namespace db
