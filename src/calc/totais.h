#pragma once
// Price totals of a job (reltotal) and the registration of its costs.
//
// Money and weights are Dinheiro (four places). Every value read from the
// job's lists is held to four places when read (a column sum is summed first,
// then held); each value of the tables below is computed exactly from the
// held values it names and rounded once, ties to even, when it is stored.
// The money a report or window prints (the job's profile, finish, accessory
// and glass sums, the labour, an item's unit cost, unit value and line total)
// is rounded once to the centavo, ties to even, and the totals are sums of
// those rounded figures: a total equals the sum of the lines printed above it.
//
// The finish is charged once, by weight, only on the profile kinds that take
// one (not SOL/CM, NAT, SOLNAT): in the job as TotPrcAno = F x KF, in an item
// as F x its own finished kilograms. A cut row's preçoperfil is the profile by
// length and holds no finish.
//
// Margin mode, from the quote's two margin fields:
//   percent       porcent != 0
//   per kilogram  porcent == 0 and reais != 0
//   plain         both 0
// In the per-kilogram mode an item is valued as in the plain mode; only the
// job's labour (totalmaoobra) uses the amount per kilogram.

#include "calc/dinheiro.h"
#include "calc/trabalho.h"

#include <QString>

#include <optional>

namespace calc {

enum class ModoMargem { Percentual, PorQuilo, Simples };
ModoMargem modoMargem(const Cabecalho& c);

// The values of the whole job, the same on every reltotal row.
struct TotaisObra {
    Dinheiro F;            // finish price per kg (the quote's colour)
    Dinheiro KF;           // kg to be finished: cut rows of a kind other than SOL/CM, NAT, SOLNAT
    Dinheiro TotPrcPer;    // sum of the cut rows' profile prices
    Dinheiro TotKgVen;     // sum of the cut rows' net weights
    Dinheiro TotKgBarVen;  // sum of the weights of the bars to buy
    Dinheiro TotPrcAlu;    // sum of the prices of the bars to buy
    Dinheiro QtdPecCal;    // sum of the items' quantities
    Dinheiro CV, PV;       // glass cost and sale price
    Dinheiro TotPrcAce;    // accessory packages to buy
    Dinheiro TotPrcAno;    // F x KF
    Dinheiro TotBrtObr;    // TotPrcAno + TotPrcPer + TotPrcAce + CV
    Dinheiro TotSbrAlu;    // kg of leftover stock
    Dinheiro TotSbrAnoAlu; // value of the leftover stock (aluminium and finish)
    Dinheiro TotPrcSbrAce; // value of the accessory units bought but not used
    Dinheiro totalmaoobra;
    Dinheiro TotGeralObra;
    Dinheiro percasTotais; // % percas totais
    Dinheiro PorPerAce;
    Dinheiro PorPerAlu;
};

// The values of one item.
struct TotaisItem {
    Dinheiro Q, PP, KG, VP, VC, AC;
    Dinheiro KF;         // kg of the item's cuts that take the finish
    Dinheiro acabamento; // F x KF (four places): the item's finish
    Dinheiro U;          // unit cost: (PP + VC (plain: VP) + AC + acabamento) / Q, to the centavo
    Dinheiro VU;         // unit value: U + U x pct / 100, to the centavo
    Dinheiro MaoObr;
    Dinheiro GstTot;       // PP + F x KF + AC + VC: the item's own cost
    Dinheiro pesoUnitario; // KG / Q (0 when KG or Q is 0)
    Dinheiro valorTotal;   // Q x VU, to the centavo
};

// The job values from t (cut list, glass, accessory purchase list, leftover
// stock, items, header, catalogue).
TotaisObra calcularTotaisObra(const Trabalho& t);
// The values of `item` given the job values.
TotaisItem calcularTotaisItem(const Trabalho& t, const TotaisObra& o, const Item& item);

// The item values count the item's cut rows, glass rows and accessory rows;
// the rows of the quote's bars to buy (sale number as sequence, no product)
// and of its accessories to buy (acessorioAComprar) belong to no item, even
// when the sale number equals an item key.

// The quote's additional purchases, each valued as an item of quantity 1
// without glass, so the quote's margin applies to them as to an item:
//   barras      PP = Σ preçoperfil of the bars to buy, KF = their kilograms
//               of a kind that takes the finish (finish F x KF);
//   acessorios  AC = Σ packages x package price (cost + IPI) of the
//               accessories to buy, packages rounded up per row.
// nullopt when the quote has none of that kind.
struct TotaisAdicionais {
    std::optional<TotaisItem> barras;
    std::optional<TotaisItem> acessorios;
};
TotaisAdicionais calcularTotaisAdicionais(const Trabalho& t, const TotaisObra& o);

// Texts (column obs) of the reltotal lines of the additional purchases.
inline constexpr QStringView kLinhaBarrasAdicionais = u"Barras adicionais";
inline constexpr QStringView kLinhaAcessoriosAdicionais = u"Acessórios adicionais";

// CalcularTotais: t.relTotal rebuilt, one row per item of the quote (item
// order), then one row for the additional bars and one for the additional
// accessories when the quote has them (SeqVend 0, no product, quantity 1,
// sizes 0, obs kLinha...), in the column order of reltotal; then, in the
// plain mode, every row's totalmaoobra becomes the sum of the rows' MaoObr;
// in the other modes, when that sum is positive, every row's TotGeralObra
// becomes the sum of the rows' valor total, so the job's price is the sum of
// its lines, the additional ones included. No items: no rows. An item of
// quantity 0 gets unit values 0 (no division by zero).
void CalcularTotais(Trabalho& t);

// RegistrarGastos: sets t.gastos from the first reltotal row (customer text,
// the name without its code and " - " for a refresh, job name, pieces
// calculated); left unset when there is no row. The writer records the sale
// number in `venda` and inserts or refreshes the sale's gastos row (a
// refresh keeps the inputs typed in the cost detail). Opening the proposal
// and cost-detail windows is the caller's.
void RegistrarGastos(Trabalho& t);

// Column positions of a reltotal row as CalcularTotais writes it.
namespace reltotal {
enum Coluna : int {
    numvenda,
    produto,
    AlturaProduto,
    LarguraProduto,
    qtdeProduto,
    Localizacao,
    Pesounitario,
    pesoTotal,
    valorUnitario,
    valorTotal,
    qtdePcCalculada,
    TotBrtObr,
    MaoObr,
    percasTotais,
    precosAcessorio,
    TotKgBar,
    precoAluminio,
    precoAnodizacao,
    TotSbrAlu,
    TotPrcSbrAce,
    TotSbrAnoAlu,
    totalmaoobra,
    TotGeralObra,
    GstTot,
    TotPrcAlu,
    TotPrcAce,
    TotPrcAno,
    PorPerAce,
    PorPerAlu,
    NCliente,
    NObra,
    SeqVend,
    totpesoliquido,
    bandeira1,
    bandeira2,
    bandeira3,
    cor,
    produto2,
    obs,
    totvidro,
    totvidroUni,
    kColunas
};
} // namespace reltotal

} // namespace calc
