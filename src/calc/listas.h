#pragma once
// The lists of one quote item — profile cuts (CalcularPerfis), glass pieces
// (CalcularVidros), accessories (CalcularAcessorios) — and the glass labels
// of the job (GerarEtiquetasVidro), over the in-memory job.
//
// Each list step appends to its list of `t` and returns true, or appends the
// message of a clean stop to t.mensagens and returns false: the calculation
// then ends without writing anything.

#include "calc/formulas.h"
#include "calc/trabalho.h"

namespace calc {

// The message of a formula stop (rejected formula or zero check).
Mensagem mensagemDeFormula(const ErroFormula& e);

// The catalogue entries of one product's composition lines (null where the
// code is not in the catalogue), looked up once for all the items of a job
// that use the product.
struct LinhasDoCatalogo {
    QList<const Perfil*> perfis;        // per profile line
    QList<const Acessorio*> acessorios; // per accessory line
};
LinhasDoCatalogo linhasDoCatalogo(const Catalogo& catalogo, const Produto& produto);

// Profile cut list of `item` into t.produtosVendas. Stops on a rejected
// formula, on a divisao perfil that is empty or 0, and on a division code
// 11111 / 22222 / 33333 whose item cell (bandeira 1 / 2 / 3) is 0.
// A row's preçoperfil is the profile priced by length (peso x count x
// length); the finish is not in it (see calc/totais.h).
// `linhas`, when given, are those of the item's product.
bool CalcularPerfis(Trabalho& t, const Item& item, LetrasFormula& letras,
                    const LinhasDoCatalogo* linhas = nullptr);

// Glass list of `item` into t.vidrosVendas, with the letters as the variable
// resolution left them. Stops on a rejected formula.
bool CalcularVidros(Trabalho& t, const Item& item, const LetrasFormula& letras);

// Accessory list of `item` into t.acessoriosVendas. A code missing from the
// catalogue appends its warning and skips the item's remaining lines (the
// calculation goes on). Stops on a rejected formula and on a package size
// (quantidade final emb/rolo) of 0, empty or below 0.
bool CalcularAcessorios(Trabalho& t, const Item& item, LetrasFormula& letras,
                        const LinhasDoCatalogo* linhas = nullptr);

// The quote's accessories to buy (Ace2 rows marked to buy with a quantity
// above 0), after the items' lists: one row each in t.acessoriosVendas under
// the sale number, flagged acessorioAComprar, with no product and no kind;
// packages and prices as for an item's line. A code missing from the
// catalogue, or with a package size of 0 or empty, stops (message, false).
bool AcrescentarAcessoriosAComprar(Trabalho& t);

// Number of labels of a glass row of `qtde` pieces: the count rounded up,
// none for 0 or below (or a count that is not a number).
qint64 etiquetasDaQuantidade(double qtde);

// Rebuilds t.etiquetas from t.vidrosVendas: one label per piece, each with
// the row's values and the item's height in m2 and width in total. Stops
// (message, false) when a row asks for more than kMaximoEtiquetas labels.
inline constexpr qint64 kMaximoEtiquetas = 100000;
bool GerarEtiquetasVidro(Trabalho& t);

// Counter-frame and trim lines (cm "CM" / "Arr"): removed from the cut list
// and the accessory list of every item whose `cm` (for "CM") or `arr` (for
// "Arr") column holds a yes value: "-1", "true" or "verdadeiro", blanks and
// letter case ignored. Hardware-finish codes and product descriptions, which
// the quote form stores in those columns, are never yes values, so ordinary
// items keep every line.
void RemoverContramarcoEArremate(Trabalho& t);
bool ehValorSim(const QString& texto);

} // namespace calc
