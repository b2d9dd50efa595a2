#pragma once
// A small workshop for the quote-window tests: profiles P1 (SOL) and P2
// (TUB), aluminium, one finish "1 - Natural", glass "INCOLOR 8" and
// "FUME 8", accessory A1, customer 12 "Maria", and three products:
//   JAN  "JANELA DE CORRER"  no variables (profiles, glass, accessory);
//   POR  "PORTA PIVOTANTE"   E a plain input, F = E*2 (the profile uses F, the glass E);
//   BOX  "BOX FRONTAL"       M and N in the link group "L-0,1", Z a plain input;
// plus SM-JAN, the "SM" variant of JAN. The company row and the order flags
// exist, so a calculation has every table it writes.

#include <QSqlDatabase>
#include <QString>
#include <QVariantHash>

namespace oficina {

bool preencher(QSqlDatabase banco);
bool inserir(QSqlDatabase banco, const QString& tabela, const QVariantHash& valores);

} // namespace oficina
