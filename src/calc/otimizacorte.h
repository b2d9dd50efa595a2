#pragma once
// The optimised cutting plan of one profile: which pieces are cut from which
// stock length (a leftover of the stock, or a new bar), chosen to buy the
// fewest new bars, then to waste the least material, then to consume the
// fewest leftovers. Pure: touches nothing but its arguments.
//
// Model. Every piece costs its length plus one saw allowance, and a stock
// length S holds pieces p1..pn when p1 + .. + pn + (n - 1) x allowance <= S:
// the last piece may end at the stock's end. What is left after the last cut
// (S - sum(p) - n x allowance, when positive) is a remainder; a remainder
// longer than the scrap threshold is a new leftover, anything else is scrap.
// Waste = stock lengths used - pieces - new leftovers (saw cuts and scrap).
//
// Method: best-fit decreasing (leftovers before new bars), then a local
// search that empties the least filled new bar into a pool of free pieces and
// refills the other stock lengths with swaps of up to two pieces for up to
// two (the pool shrinks to small pieces that then fit the gaps), with
// deterministic perturbations when it stalls; then a pass of moves and swaps
// between stock lengths that lowers waste and leftovers consumed without
// adding a bar. Lengths are handled in whole micrometres (pieces rounded up,
// stock rounded down), so a plan that fits in micrometres fits in metres.
//
// Deterministic: the same input gives the same plan, as long as the search
// ends by its own rules (lower bound reached, or a fixed amount of work
// without progress) before the time budget; the time budget is a safety cap.

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>

namespace calc::corte {

// What a plan takes. Lengths are whole micrometres in 64 bits, which hold far
// more; these bounds keep the search's time and memory within a workstation's
// and every sum exact. Beyond them otimizar() refuses (Plano::erro).
inline constexpr double kMenorMedida = 1e-6;  // metres: the arithmetic's resolution
inline constexpr double kMaiorMedida = 1000;  // metres: a piece, a bar, a leftover
inline constexpr double kMaiorSerra = 1;      // metres
inline constexpr double kMaiorSucata = 10;    // metres
inline constexpr double kMaiorTempo = 600;    // seconds
inline constexpr qint64 kMaisPecas = 100000;  // pieces of one plan
inline constexpr qint64 kMaisSobras = 100000; // leftover pieces of one plan

struct Parametros {
    double serra = 0.005; // saw allowance per cut, metres
    double sucata = 0.15; // a remainder at or under this is scrap
    // Budget of the search for this call; the best plan found is returned
    // when it runs out.
    std::chrono::steady_clock::time_point prazo = std::chrono::steady_clock::time_point::max();
    // Only the part of the search that ends by its own rules: the
    // constructions, a short local search and the bound of the relaxation
    // (most plans meet it there); not the long search of a plan left above
    // its bound, which runs until a bar is saved or the budget is spent.
    bool curto = false;
    // Only the constructions and their polish, with the quick bound: no
    // search for fewer bars and no relaxation (left to a later call).
    bool soConstrucao = false;
    // When set (by another thread that needs the plan now), the search ends
    // as at its deadline.
    const std::atomic<bool>* parar = nullptr;
};

// Pieces of one length: `qtde` pieces of `medida` metres. `origem` is the
// caller's reference (e.g. the piece row), carried into the plan.
struct Pedido {
    double medida = 0;
    int qtde = 0;
    int origem = 0;
};

// Leftovers in stock: `qtde` pieces of `medida` metres; `origem` as above.
struct Estoque {
    double medida = 0;
    int qtde = 0;
    int origem = 0;
};

struct PecaNoPlano {
    double medida = 0;
    int origem = 0; // Pedido::origem
};

// One stock length of the plan and the pieces cut from it, longest first.
struct BarraNoPlano {
    double medida = 0; // stock length
    int estoque = -1;  // Estoque::origem of the leftover used; -1 for a new bar
    QList<PecaNoPlano> pecas;
    double resto = 0;        // remainder after the last cut (0 when none)
    bool restoSobra = false; // the remainder is kept as a leftover (longer than the threshold)
};

struct Plano {
    QList<BarraNoPlano> barras; // new bars first, then leftovers; fullest first
    int barrasNovas = 0;
    double desperdicio = 0; // metres
    int sobrasUsadas = 0;   // leftover pieces consumed
    int limiteInferior = 0; // no plan buys fewer new bars than this
    // Pieces that fit neither a bar nor any leftover (longer than both):
    // they are left out of the plan.
    QList<PecaNoPlano> semLugar;
    // Not empty when the input was refused (see validar); the plan is empty.
    QString erro;
    // Every piece is in the plan and it buys no more new bars than its lower
    // bound: no plan buys fewer.
    bool otimo() const
    {
        return erro.isEmpty() && semLugar.isEmpty() && barrasNovas <= limiteInferior;
    }
};

// Empty when the pieces, leftovers, bar and allowances are within the limits
// above; else the message of the first fault, in Portuguese. Pieces or
// leftovers with no length (0 or less) or no count are not faults: the plan
// ignores them.
QString validar(const QList<Pedido>& pedidos, const QList<Estoque>& estoque, double barra,
                double serra, double sucata);

// What a plan proves, for the user: "ótimo comprovado" when its new bars meet
// the lower bound, else how many bars it stands above it.
QString textoProva(double barras, double limite);

// Plans the pieces `pedidos` from the leftovers `estoque` and from new bars
// of `barra` metres. Pieces or leftovers with no length or no count are
// ignored; input beyond the limits is refused (Plano::erro). The lower bound
// is the larger of the quick bounds below and the linear relaxation of the
// exact engine (corteexato.h), whose integer plan competes with the
// heuristic's; the search ends when the bound is met.
Plano otimizar(const QList<Pedido>& pedidos, const QList<Estoque>& estoque, double barra,
               const Parametros& parametros);

// The lower bound alone (new bars): the larger of the continuous bound
// (pieces with allowances less what the leftovers can hold, over a bar) and
// the Martello-Toth bound L2 over the pieces that fit no leftover.
int limiteInferior(const QList<Pedido>& pedidos, const QList<Estoque>& estoque, double barra,
                   double serra);

} // namespace calc::corte
