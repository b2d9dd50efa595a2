#pragma once
// The exact engine behind the optimised cutting plan: the linear relaxation of
// the cutting problem solved by column generation (patterns priced by a
// bounded knapsack), whose value is a lower bound of the new bars of any
// plan, and an integer plan read off it by residual rounding (a few patterns
// fixed at a time, the rest solved again).
//
// Stock: one length of new bars, without limit, each costing one bar, and
// leftovers of several lengths with their counts, costing nothing. Lengths are
// whole micrometres, pieces and stock with one saw allowance added (see
// otimizacorte.h). Pure: touches nothing but its arguments.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace calc::corte::exato {

// `qtde` pieces of `w` micrometres (length plus one saw allowance); w > 0.
struct Tipo {
    std::int64_t w = 0;
    int qtde = 0;
};

// A stock length: `cap` micrometres (length plus one saw allowance). `qtde`
// pieces available, or -1 for the new bars (unlimited, one bar each).
struct Estoque {
    std::int64_t cap = 0;
    int qtde = -1;
};

// `vezes` stock lengths of kind `estoque` cut alike: `qtde[i]` pieces of type i.
struct Padrao {
    int estoque = 0;
    int vezes = 0;
    std::vector<int> qtde;
};

struct Solucao {
    // No plan buys fewer new bars than this (0 when nothing could be proved).
    std::int64_t limite = 0;
    // A plan with fewer new bars than the incumbent, or empty. It may hold
    // more pieces of a type than asked: the caller drops the surplus.
    std::vector<Padrao> plano;
    int barras = 0; // new bars of `plano`
};

// Solves the relaxation and, while the incumbent (new bars of the best plan
// known) is above its bound and the deadline allows, looks for a plan with
// fewer new bars. Every piece must fit a new bar; at most one stock kind has
// qtde -1. Ends as soon as the bound is met; the deadline bounds the whole
// call (the bound found so far is still valid when it is reached).
// `inicio`: patterns the relaxation starts from besides one of each type
// (the incumbent's, so that its bound is proved in few pricing steps). With
// `soLimite`, only the bound: no plan is looked for. `parar`, when set (by
// another thread), ends the call as the deadline does.
Solucao resolver(const std::vector<Tipo>& tipos, const std::vector<Estoque>& estoque,
                 int incumbente, std::chrono::steady_clock::time_point prazo,
                 const std::vector<Padrao>& inicio = {}, bool soLimite = false,
                 const std::atomic<bool>* parar = nullptr);

} // namespace calc::corte::exato
