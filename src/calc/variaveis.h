#pragma once
// Per-item resolution of the product variables (the item's `itens variavel`
// rows) into formula letters and `variavel venda` rows.
//
// Call order for each item, after letras.vincularItem(...) of the item:
//   ResolverVariaveisDoItem (= ResolverConstantes, ResolverConstantesDeGrupo,
//   RepartirGrupos, ResolverExpressoes), then the item's glass list, then
//   ConferirVariaveisZeradas.
// All functions are headless and touch no database: `item` is the quote item
// (its codigoVenda, sequencia, produto, largura, altura are used), `linhas` are the item's
// `itens variavel` rows in stored order (only those of this item), `saida`
// receives the item's `variavel venda` rows (pass an empty list per item and
// append it to the job afterwards). A returned ErroFormula stops the
// calculation: show its mensagem; the letters and `saida` are then
// meaningless.
//
// Rules shared by the stages:
// - a row belongs to no link group when its `ligacao` is blank (a single
//   blank as stored, or empty);
// - a formula "counts as a number" by FormulaEhNumero; the text "0" exactly
//   marks a member that takes a share of its group; a number is read as it
//   stands, with a decimal comma or point (its exponent "E" is no letter);
// - assigning sets the letter and appends a row only for the names
//   A B C D E F G I J K M N O P R S T U V X Z; other names are passed over.

#include "calc/formulas.h"
#include "calc/trabalho.h"

#include <QList>

#include <functional>
#include <optional>

namespace calc {

// The resolution's own progress counter: every visited row adds 2.5, after
// dropping back to 0 when the value is above 97; `mostrar` (may be empty)
// receives each new value for the progress bar. Keep one per calculation.
struct ProgressoVariaveis {
    double valor = 0;
    std::function<void(double)> mostrar;
    void passo();
};

using ResultadoEtapa = std::optional<ErroFormula>; // nullopt: the stage ran whole

// No rows at all: appends L ("Largura vão", item width) and H ("Altura vão",
// item height), limits 0, no group. Otherwise evaluates and assigns every
// no-group row whose formula is a number other than "0".
ResultadoEtapa ResolverConstantes(const Item& item, const QList<ItemVariavel>& linhas,
                                  LetrasFormula& letras, QList<VariavelVenda>& saida,
                                  ProgressoVariaveis* progresso = nullptr);

// Every group row whose formula is a number other than "0": evaluate, assign.
ResultadoEtapa ResolverConstantesDeGrupo(const Item& item, const QList<ItemVariavel>& linhas,
                                         LetrasFormula& letras, QList<VariavelVenda>& saida,
                                         ProgressoVariaveis* progresso = nullptr);

// Every group row with formula "0" receives (ligacao)/n, evaluated with the n
// zero-formula members of its group at 0; then the letters of the item's
// group rows written so far are reloaded from `saida`.
ResultadoEtapa RepartirGrupos(const Item& item, const QList<ItemVariavel>& linhas,
                              LetrasFormula& letras, QList<VariavelVenda>& saida,
                              ProgressoVariaveis* progresso = nullptr);

// Every no-group row whose formula is not a number, in stored order: evaluate,
// assign (a letter resolved later in this stage is seen with its earlier value).
ResultadoEtapa ResolverExpressoes(const Item& item, const QList<ItemVariavel>& linhas,
                                  LetrasFormula& letras, QList<VariavelVenda>& saida,
                                  ProgressoVariaveis* progresso = nullptr);

// The four stages in order; stops at the first error.
ResultadoEtapa ResolverVariaveisDoItem(const Item& item, const QList<ItemVariavel>& linhas,
                                       LetrasFormula& letras, QList<VariavelVenda>& saida,
                                       ProgressoVariaveis* progresso = nullptr);

// The zero check, run after the item's glass list over the item's rows
// `saida`. A group row (non-blank ligacao) whose value is 0 stops the
// calculation with "O cadastro da sua formula do produto <produto> está
// incorreto antes de calcular visualize." (VariavelDeGrupoZerada). A no-group
// row whose value is 0 is evaluated once more from the formula of the item's
// first `itens variavel` row of the same name; the new value replaces the
// row's value and is assigned to the letter too (same rules as the stages),
// so the lists computed afterwards agree with the stored row. A formula the
// evaluator rejects there stops the calculation as in the stages.
ResultadoEtapa ConferirVariaveisZeradas(const Item& item, const QList<ItemVariavel>& linhas,
                                        LetrasFormula& letras, QList<VariavelVenda>& saida);

} // namespace calc
