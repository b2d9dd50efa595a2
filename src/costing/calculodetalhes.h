#pragma once
// The recalculation of the cost detail: from the job's totals and the typed
// inputs to the figures of the "Preços Finais" tab. Money figures are rounded
// to cents as they are shown, and the rounded values feed the next steps.

#include "db/custos.h"

namespace custos {

struct EntradasCusto {
    double reaisdia = 0;
    double dia = 0;
    double reaishora = 0;
    double hora = 0;
    double gastosoutros = 0;
    double gastodiversos = 0;
    double kgbruto = 0;   // pay per kilogram of gross weight
    double kgliquido = 0; // pay per kilogram of net weight
    double m2obra = 0;
    double icm = 0; // percent
};

// Rounds half away from zero to `casas` decimals.
double arredondar(double v, int casas);

// The figures, in the columns of `detalhesobra`. Pay per kilogram counts only
// when exactly one of kgbruto and kgliquido is positive.
db::DetalhesObra calcularDetalhes(const db::TotaisObra& t, const EntradasCusto& e);

} // namespace custos
