#pragma once
// A small workshop and one quote, priced by hand, for the calculation tests.
//
// Catalogue: profiles P1 (SOL, 0,5 kg/m, 2 per metre) and P2 (NAT, 1 kg/m);
// aluminium 10 (solido) / 12 (tubolar) per kg; finish 1 "Natural" at 20 per
// kg; glass "INCOLOR 6" at 100 (cost 60) per m2; accessories A1 (packages of
// 4 at 50 + 10 % IPI) and A2 (rolls of 10 at 20); product JAN with two profile
// lines, one glass line and two accessory lines; product POR unused.
// Quote 1: customer 12 "Maria", job "Casa", 10 % labour, one item JAN
// 1,5 x 2,1, quantity 2.

#include "calc/calculo.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantHash>

namespace obrateste {

// Fills the workshop and quote 1 into an empty database. False on any failure.
bool preencher(QSqlDatabase banco);

// Inserts one row; QVERIFY-friendly.
bool inserir(QSqlDatabase banco, const QString& tabela, const QVariantHash& valores);

// Every working and report table the calculation writes, as text lines
// (one per row, stored order; the keys of sobras left out), to compare jobs.
QStringList instantaneo(QSqlDatabase banco);

// Quote 1 as the calculation takes it (customer 12 "Maria", job "Casa",
// finish 1, 10 % labour); `venda` 2 is the second quote some tests add
// (customer 13 "João", job "Loja").
calc::PedidoCalculo pedidoExemplo(qint64 venda = 1);

// Calculates as the quote window does: the result's messages are then shown,
// in order, through the dialog service, so that a test reads them off its
// scripted double as the user sees them.
calc::ResultadoCalculo calcularMostrando(const calc::PedidoCalculo& pedido,
                                         const calc::Progresso& progresso = {},
                                         QSqlDatabase banco = QSqlDatabase(),
                                         int esperaMs = calc::kEsperaCalculoMs);

} // namespace obrateste
