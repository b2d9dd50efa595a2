#pragma once
// Steps of the finishing phase that belong to no list: the product pictures
// of the job, the bars to buy of the quote, the clean-up of the cut list and
// of the leftover stock, and the per-product totals.

#include "calc/trabalho.h"

namespace calc {

// cmdgravar: one figura row per product of the job, in the order the items
// first name it, holding the bytes of jpg/<produto>.jpg of the program
// folder (else of the data folder), or of jpg/naodisponivel.jpg when that
// file is missing (empty when neither exists). Read once per product.
void GravarFiguraDoItem(Trabalho& t, const Item& item);

// Bars to buy of the quote (sobras2 rows marked to buy): appended to the cut
// list under the sale number, priced by the kind of their profile; a profile
// missing from the catalogue gives a row with length and count only.
void AcrescentarBarrasAComprar(Trabalho& t);

// Removes the cut rows with neither pieces nor bars.
void RemoverPerfisVazios(Trabalho& t);

// Removes the leftover rows still marked usado (the cutting's placeholder).
void RemoverSobrasMarcadas(Trabalho& t);

// TotaisPorProduto: for every catalogue product, A = the profile price of
// its "Fixo" cuts plus its accessories of any kind but "Horizontal" and
// "Vertical", b = "Horizontal" cuts and accessories, c = "Vertical" ones;
// 0, 0, 0 for products absent from the job.
void TotaisPorProduto(Trabalho& t);

} // namespace calc
