#pragma once
// The recalculation of the cost detail: from the job's totals and the typed
// inputs to the figures of the "Preços Finais" tab. Money figures are rounded
// to cents as they are shown, and the rounded values feed the next steps.

#include "db/custos.h"

#include <QList>

#include <optional>

namespace costing {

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
// when exactly one of kgbruto and kgliquido is positive. KgLiquidoObra is
// the kilograms of the bars bought less the leftovers kept in stock (to the
// gram); the material lines (profiles, finish, accessories, glass at cost)
// add up to GastosMateriapPrima.
db::DetalhesObra calcularDetalhes(const db::TotaisObra& t, const EntradasCusto& e);

// The margin of the quote, as the calculation applies it in the percent mode:
// an item's unit cost U = its cost / quantity, to the centavo; its unit price
// U + U x margin / 100, to the centavo; its line quantity x unit price, to the
// centavo; the job's price the sum of the lines.
//
// The base the margin applies to: the sum of quantity x U over the items.
double baseDaMargem(const QList<db::ItemDoCusto>& itens);
// The job's price with `porcent` (> 0) over the items' cost.
double precoComMargem(const QList<db::ItemDoCusto>& itens, double porcent);
// The smallest margin, in hundredths of a percent from 0,01 to 1000, whose
// price gives at least `lucro` of profit in the cost detail with the same
// costs and inputs (ICM, materials, intermediate costs as in `t`, `e`);
// nullopt when no margin in that range does.
std::optional<double> margemParaLucro(const QList<db::ItemDoCusto>& itens, const db::TotaisObra& t,
                                      const EntradasCusto& e, double lucro);

} // namespace costing
