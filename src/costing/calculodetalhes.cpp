#include "costing/calculodetalhes.h"

#include "calc/dinheiro.h"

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
    d.KgLiquidoObra = arredondar(t.totKgBar - t.totSbrAlu, 3);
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

namespace {

using calc::Dinheiro;
using calc::Int128;

// U of one item: its cost / quantity, to the centavo; 0 for a quantity of 0.
Dinheiro custoUnitario(const db::ItemDoCusto& i)
{
    const Dinheiro q = Dinheiro::deDouble(i.qtde);
    if (q.zero())
        return {};
    return Dinheiro::centavosDeFracao(Dinheiro::deDouble(i.custo).unidades(), q.unidades());
}

// Price of the items with a margin of `centesimos` hundredths of a percent.
Dinheiro precoCentesimos(const QList<db::ItemDoCusto>& itens, std::int64_t centesimos)
{
    Dinheiro total;
    for (const db::ItemDoCusto& i : itens) {
        const Dinheiro u = custoUnitario(i);
        // U x (1 + c / 10000), exact, to the centavo.
        const Dinheiro vu = Dinheiro::centavosDeFracao(
            static_cast<Int128>(u.unidades()) * (10000 + centesimos), 10000 * Dinheiro::kEscala);
        const Dinheiro q = Dinheiro::deDouble(i.qtde);
        total +=
            Dinheiro::centavosDeFracao(static_cast<Int128>(q.unidades()) * vu.unidades(),
                                       static_cast<Int128>(Dinheiro::kEscala) * Dinheiro::kEscala);
    }
    return total;
}

} // namespace

double baseDaMargem(const QList<db::ItemDoCusto>& itens)
{
    return precoCentesimos(itens, 0).paraDouble();
}

double precoComMargem(const QList<db::ItemDoCusto>& itens, double porcent)
{
    return precoCentesimos(itens, std::llround(porcent * 100)).paraDouble();
}

std::optional<double> margemParaLucro(const QList<db::ItemDoCusto>& itens, const db::TotaisObra& t,
                                      const EntradasCusto& e, double lucro)
{
    const auto lucroCom = [&](std::int64_t c) {
        db::TotaisObra x = t;
        x.totGeralObra = precoCentesimos(itens, c).paraDouble();
        return calcularDetalhes(x, e).RSMaoObra;
    };
    std::int64_t baixo = 1, alto = 100000; // 0,01 % .. 1000 %
    if (lucroCom(alto) < lucro - 1e-9)
        return std::nullopt;
    while (baixo < alto) {
        const std::int64_t meio = baixo + (alto - baixo) / 2;
        if (lucroCom(meio) >= lucro - 1e-9)
            alto = meio;
        else
            baixo = meio + 1;
    }
    return static_cast<double>(baixo) / 100.0;
}

} // namespace custos
