#pragma once
// A generated workshop and quote of any size, the same on every run, for the
// calculation's benchmarks and for the test that keeps its tables unchanged.
//
// Workshop: 20 products, each with 8 profile lines, 2 glass lines, 6
// accessory lines and 4 variables; 30 profiles, 40 accessories, aluminium,
// finish and glass prices. Quote 1 (customer 7, finish 1) holds `itens`
// items over the 20 products with 4 item variables each. Leftover stock:
// 150 confirmed rows, put back by restaurarSobras before every calculation.

#include <QSqlDatabase>
#include <QString>

namespace obragerada {

// Fills the workshop and quote 1 into an empty database, in one transaction.
// False with the driver's text in *erro on any failure.
bool gerar(const QSqlDatabase& banco, int itens, QString* erro = nullptr);

// Replaces the leftover stock with the generated 150 rows.
bool restaurarSobras(const QSqlDatabase& banco, QString* erro = nullptr);

} // namespace obragerada
