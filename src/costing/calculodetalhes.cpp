#include "costing/calculodetalhes.h"

#include "db/dinheiro.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace costing {

double arredondar(double v, int casas)
{
    const double f = std::pow(10.0, casas);
    // The small nudge keeps binary noise (2.675 stored as 2.67499...) from
    // rounding down.
    const double x = std::abs(v) * f;
    const double r = std::floor(x + 0.5 + 1e-9 * std::max(1.0, x)) / f;
    return v < 0 ? -r : r;
}

namespace {

using db::Dinheiro;
using db::Int128;
constexpr auto kLonge = Dinheiro::Desempate::longeDoZero;

// A figure read from the job's totals or typed by the user.
Dinheiro dd(double v)
{
    return Dinheiro::deDouble(v);
}

// The sum of exact products a x b, rounded once to `casas` places, halves away
// from zero (as the figures are shown).
Dinheiro somaDeProdutos(std::initializer_list<std::pair<Dinheiro, Dinheiro>> termos, int casas)
{
    Int128 soma = 0;
    for (const auto& [a, b] : termos)
        soma += static_cast<Int128>(a.unidades()) * b.unidades();
    return Dinheiro::deFracao(soma, static_cast<Int128>(Dinheiro::kEscala) * Dinheiro::kEscala,
                              casas, kLonge);
}

} // namespace

db::DetalhesObra calcularDetalhes(const db::TotaisObra& t, const EntradasCusto& e)
{
    // Every figure in fixed point, rounded to cents (weights to grams) halves
    // away from zero as it is shown; the rounded figures feed the next steps.
    const auto rs = [](Dinheiro v) { return v.arredondado(2, kLonge); };
    const Dinheiro kgBarras = dd(t.totKgBar);
    const Dinheiro kgLiquido = kgBarras - dd(t.totSbrAlu);

    const Dinheiro m2Caixilharia = rs(dd(t.m2Caixilharia));
    const Dinheiro diasHoras =
        somaDeProdutos({{dd(e.reaisdia), dd(e.dia)}, {dd(e.reaishora), dd(e.hora)}}, 2);
    // Pay per kilogram: of the gross weight or of the net one, never both.
    std::pair<Dinheiro, Dinheiro> peso;
    if (e.kgliquido == 0 && e.kgbruto > 0)
        peso = {kgBarras, dd(e.kgbruto)};
    else if (e.kgbruto == 0 && e.kgliquido > 0)
        peso = {kgLiquido, dd(e.kgliquido)};
    const Dinheiro confeccao = somaDeProdutos({{m2Caixilharia, dd(e.m2obra)}, peso}, 2);
    const Dinheiro materiaPrima = rs(dd(t.totBrtObr));
    const Dinheiro somaGastos = rs(dd(e.gastosoutros) + dd(e.gastodiversos));
    const Dinheiro intermediario = somaGastos + confeccao + diasHoras;
    const Dinheiro precoObra = rs(dd(t.totGeralObra));
    // PrcTotObr x icm / 100, once rounded.
    const Dinheiro icm = Dinheiro::deFracao(
        static_cast<Int128>(precoObra.unidades()) * dd(e.icm).unidades(),
        static_cast<Int128>(Dinheiro::kEscala) * Dinheiro::kEscala * 100, 2, kLonge);

    db::DetalhesObra d;
    d.GastoTotalAce = rs(dd(t.totPrcAce)).paraDouble();
    d.KgTotalBarras = kgBarras.arredondado(3, kLonge).paraDouble();
    d.GastoTotalAno = rs(dd(t.totPrcAno)).paraDouble();
    d.KgLiquidoObra = kgLiquido.arredondado(3, kLonge).paraDouble();
    d.GastoTotalAlu = rs(dd(t.precoPerfis)).paraDouble();
    d.M2Caixilharia = m2Caixilharia.paraDouble();
    d.gastovidrocusto = t.temVidro ? rs(dd(t.custoVidro)).paraDouble() : 0;
    d.GastosDiasHoras = diasHoras.paraDouble();
    d.Confeccao = confeccao.paraDouble();
    d.GastosMateriapPrima = materiaPrima.paraDouble();
    d.somagastos = somaGastos.paraDouble();
    d.totalintermediario = intermediario.paraDouble();
    d.PrcTotObr = precoObra.paraDouble();
    d.GastosIcm = icm.paraDouble();
    d.RSMaoObra = (precoObra - icm - materiaPrima - intermediario).paraDouble();
    d.KgPercaEstoque = 0;
    return d;
}

namespace {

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

} // namespace costing
