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

} // namespace obrateste
