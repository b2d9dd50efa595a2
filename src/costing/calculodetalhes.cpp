#include "costing/calculodetalhes.h"

#include <algorithm>
#include <cmath>

namespace custos {

double arredondar(double v, int casas)
{
    const double f = std::pow(10.0, casas);
    // The small nudge keeps binary noise (2.675 stored as 2.67499...) from
    // rounding down.
    const double x = std::abs(v) * f;
    const double r = std::floor(x + 0.5 + 1e-9 * std::max(1.0, x)) / f;
    return v < 0 ? -r : r;
}

db::DetalhesObra calcularDetalhes(const db::TotaisObra& t, const EntradasCusto& e)
{
    auto rs = [](double v) { return arredondar(v, 2); };
    db::DetalhesObra d;
    d.GastoTotalAce = rs(t.totPrcAce);
    d.KgTotalBarras = arredondar(t.totKgBar, 3);
    d.GastoTotalAno = rs(t.totPrcAno);
    d.KgLiquidoObra = rs(t.totKgBar - t.totSbrAlu);
    d.GastoTotalAlu = rs(t.precoPerfis);
    d.M2Caixilharia = rs(t.m2Caixilharia);
    d.gastovidrocusto = t.temVidro ? rs(t.custoVidro) : 0;
    d.GastosDiasHoras = rs(e.reaisdia * e.dia + e.reaishora * e.hora);

    double peso = 0;
    if (e.kgliquido == 0 && e.kgbruto > 0)
        peso = t.totKgBar * e.kgbruto;
    else if (e.kgbruto == 0 && e.kgliquido > 0)
        peso = (t.totKgBar - t.totSbrAlu) * e.kgliquido;
    d.Confeccao = rs(d.M2Caixilharia * e.m2obra + peso);

    d.GastosMateriapPrima = rs(t.totBrtObr);
    d.somagastos = rs(e.gastosoutros + e.gastodiversos);
    d.totalintermediario = rs(d.somagastos + d.Confeccao + d.GastosDiasHoras);
    d.PrcTotObr = rs(t.totGeralObra);
    d.GastosIcm = rs(d.PrcTotObr * e.icm / 100.0);
    d.RSMaoObra = rs(d.PrcTotObr - d.GastosIcm - d.GastosMateriapPrima - d.totalintermediario);
    d.KgPercaEstoque = 0;
    return d;
}

} // namespace custos
