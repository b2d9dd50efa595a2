#pragma once
// Leftover stock and the profile catalogue it refers to: the headless reads
// behind the leftover form.

#include "db/resultado.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace db {

// Kilograms of leftovers (`Quilos sobras`) by the `especie` of their profile.
// Rows whose profile is missing or of another kind count only in `total`.
struct TotaisSobras {
    double tubular = 0;       // "TUB"
    double solido = 0;        // "SOL"
    double uzinado = 0;       // "UZIN"
    double solidoNatural = 0; // "SOLNAT"
    double cmCant = 0;        // "SOL/CM"
    double total = 0;         // every row
};
ResultadoDe<TotaisSobras> calcularTotaisSobras(QSqlDatabase banco);

// The picture (`figura`) of the first row of profile code `perfil` (case
// ignored); empty when the profile or its picture is missing.
ResultadoDe<QByteArray> figuraDoPerfil(QSqlDatabase banco, const QString& perfil);

// Whether the profile code `perfil` (case ignored) is in the catalogue.
ResultadoDe<bool> perfilCadastrado(QSqlDatabase banco, const QString& perfil);

} // namespace db
