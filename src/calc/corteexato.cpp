#include "calc/corteexato.h"

#include <CbcModel.hpp>
#include <ClpSimplex.hpp>
#include <CoinFinite.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

namespace calc::corte::exato {

namespace {

using i64 = std::int64_t;
using Relogio = std::chrono::steady_clock;

// Largest knapsack capacity, in units: lengths finer than capacity/this are
// rounded (pieces up and stock down for the patterns, so every pattern fits;
// pieces down for the bound, so the bound stays a bound).
constexpr i64 kMaiorCapacidade = 50000;
// More piece types, or knapsack cells, than this: a pricing step would not
// stay short (the deadline is checked between steps) nor its table small,
// and the caller's plan stands as it is.
constexpr size_t kMaisTipos = 2000;
constexpr double kMaisCelulas = 64.0 * 1024 * 1024; // 8 MB of choices
constexpr double kTolerancia = 1e-6;
constexpr double kInfinito = 1e300;

// The end of the engine's work: a deadline, and a flag another thread may set.
struct Fim {
    Relogio::time_point prazo;
    const std::atomic<bool>* parar = nullptr;
    bool chegou() const
    {
        return (parar && parar->load(std::memory_order_relaxed)) || Relogio::now() >= prazo;
    }
    // Seconds left (0 once it came).
    double resta() const
    {
        return chegou() ? 0.0 : std::chrono::duration<double>(prazo - Relogio::now()).count();
    }
};

// ceil of a bound computed in floating point: a value a hair above a whole
// number is taken as that number, so that rounding noise never lifts it.
i64 arredondarLimite(double v)
{
    return v <= 0 ? 0 : static_cast<i64>(std::ceil(v - kTolerancia));
}

// Bounded knapsacks over the stock capacities: for dual values y, the most
// valuable pattern of each stock kind.
class Mochila {
public:
    Mochila(const std::vector<Tipo>& tipos, const std::vector<Estoque>& estoque)
    {
        i64 g = 0, maior = 0;
        for (const Tipo& t : tipos)
            g = std::gcd(g, t.w);
        for (const Estoque& e : estoque) {
            g = std::gcd(g, e.cap);
            maior = std::max(maior, e.cap);
        }
        i64 u = std::max<i64>(1, g);
        exata_ = true;
        if (maior / u > kMaiorCapacidade) {
            u = std::max<i64>(1000, (maior + kMaiorCapacidade - 1) / kMaiorCapacidade);
            for (const Tipo& t : tipos)
                exata_ = exata_ && t.w % u == 0;
            for (const Estoque& e : estoque)
                exata_ = exata_ && e.cap % u == 0;
        }
        for (const Tipo& t : tipos) {
            seguro_.push_back((t.w + u - 1) / u);
            folgado_.push_back(t.w / u);
        }
        for (const Estoque& e : estoque) {
            cap_.push_back(e.cap / u);
            C_ = std::max(C_, cap_.back());
        }
        valor_.resize(static_cast<size_t>(C_) + 1);
    }

    bool exata() const { return exata_; }
    // Cells of the knapsack's table with at most lim[i] pieces of type i:
    // its work per pricing step and its memory in bits.
    double celulas(const std::vector<int>& lim) const
    {
        double partes = 0;
        for (size_t i = 0; i < seguro_.size(); ++i) {
            i64 n = lim[i];
            if (seguro_[i] > 0)
                n = std::min<i64>(n, C_ / seguro_[i]);
            partes += n > 0 ? std::floor(std::log2(static_cast<double>(n))) + 1 : 0;
        }
        return partes * static_cast<double>(C_ + 1);
    }
    i64 capacidade(size_t k) const { return cap_[k]; }
    i64 peso(size_t i) const { return seguro_[i]; }
    // Patterns must fill each stock length to within `u` units (-1: any fill).
    void janela(i64 u) { janela_ = u; }

    // Best values y.a per stock kind, with at most lim[i] pieces of type i,
    // in the sizes that always fit (seguro) or in those that never
    // understate what fits (for the bound). With `guardar`, the choices are
    // kept for padrao().
    std::vector<double> valores(const std::vector<double>& y, const std::vector<int>& lim,
                                bool seguro, bool guardar)
    {
        const std::vector<i64>& w = seguro ? seguro_ : folgado_;
        // With a window, only patterns that fill a stock length to within it
        // count: values are of exact fills, the unreachable ones -inf.
        std::fill(valor_.begin(), valor_.end(), janela_ < 0 ? 0.0 : -kInfinito);
        valor_[0] = 0.0;
        partes_.clear();
        const size_t largura = static_cast<size_t>(C_) + 1;
        for (size_t i = 0; i < w.size(); ++i) {
            if (!(y[i] > 1e-12) || lim[i] <= 0 || w[i] > C_)
                continue;
            i64 n = lim[i];
            if (w[i] > 0)
                n = std::min<i64>(n, C_ / w[i]);
            for (i64 k = 1; n > 0; k *= 2) {
                const i64 c = std::min(k, n);
                partes_.push_back({static_cast<int>(i), static_cast<int>(c), c * w[i],
                                   static_cast<double>(c) * y[i]});
                n -= c;
            }
        }
        if (guardar)
            escolhas_.assign((partes_.size() * largura + 63) / 64, 0);
        for (size_t j = 0; j < partes_.size(); ++j) {
            const Parte& p = partes_[j];
            for (i64 c = C_; c >= p.peso; --c) {
                const double v = valor_[static_cast<size_t>(c - p.peso)] + p.valor;
                if (v > valor_[static_cast<size_t>(c)] + 1e-12) {
                    valor_[static_cast<size_t>(c)] = v;
                    if (guardar) {
                        const size_t bit = j * largura + static_cast<size_t>(c);
                        escolhas_[bit / 64] |= std::uint64_t{1} << (bit % 64);
                    }
                }
            }
        }
        std::vector<double> r;
        fim_.clear();
        for (i64 c : cap_) {
            i64 melhor = c;
            if (janela_ >= 0)
                for (i64 d = std::max<i64>(0, c - janela_); d < c; ++d)
                    if (valor_[static_cast<size_t>(d)] > valor_[static_cast<size_t>(melhor)])
                        melhor = d;
            fim_.push_back(melhor);
            r.push_back(valor_[static_cast<size_t>(melhor)]);
        }
        return r;
    }

    // The pattern behind valores(.., guardar = true) for stock kind k.
    std::vector<int> padrao(size_t k, size_t tipos) const
    {
        std::vector<int> a(tipos, 0);
        const size_t largura = static_cast<size_t>(C_) + 1;
        i64 c = fim_[k];
        for (size_t j = partes_.size(); j-- > 0;) {
            const size_t bit = j * largura + static_cast<size_t>(c);
            if (escolhas_[bit / 64] >> (bit % 64) & 1) {
                a[static_cast<size_t>(partes_[j].tipo)] += partes_[j].n;
                c -= partes_[j].peso;
            }
        }
        return a;
    }

private:
    struct Parte {
        int tipo = 0;
        int n = 0;
        i64 peso = 0;
        double valor = 0;
    };
    bool exata_ = true;
    i64 janela_ = -1;
    std::vector<i64> fim_; // the fill each stock kind's value is read at
    std::vector<i64> seguro_, folgado_, cap_;
    i64 C_ = 0;
    std::vector<double> valor_;
    std::vector<Parte> partes_;
    std::vector<std::uint64_t> escolhas_;
};

class Mestre {
public:
    Mestre(const std::vector<Tipo>& tipos, const std::vector<Estoque>& estoque, Fim fim,
           const std::vector<Padrao>& inicio = {})
        : tipos_(tipos), estoque_(estoque), mochila_(tipos, estoque), fim_(fim)
    {
        n_ = tipos.size();
        resta_.resize(n_);
        for (size_t i = 0; i < n_; ++i)
            resta_[i] = tipos[i].qtde;
        linhaDoEstoque_.assign(estoque.size(), -1);
        int linhas = static_cast<int>(n_);
        for (size_t k = 0; k < estoque.size(); ++k) {
            if (estoque[k].qtde < 0)
                nova_ = k;
            else
                linhaDoEstoque_[k] = linhas++;
            disponivel_.push_back(estoque[k].qtde);
        }
        lp_.setLogLevel(0);
        lp_.resize(linhas, 0);
        limitesDasLinhas();
        // One pattern per type on a new bar, as many pieces as fit: the
        // relaxation is feasible from the start.
        const i64 cap = estoque[nova_].cap;
        for (size_t i = 0; i < n_; ++i) {
            std::vector<int> a(n_, 0);
            a[i] = static_cast<int>(std::min<i64>(tipos[i].qtde, cap / tipos[i].w));
            acrescentar(nova_, std::move(a));
        }
        std::set<std::pair<int, std::vector<int>>> vistos;
        for (const Padrao& p : inicio) {
            const size_t k = static_cast<size_t>(p.estoque);
            if (k >= estoque.size() || p.qtde.size() != n_ || (k != nova_ && estoque[k].qtde <= 0))
                continue;
            std::vector<int> a(n_, 0);
            for (size_t i = 0; i < n_; ++i)
                a[i] = std::clamp(p.qtde[i], 0, tipos[i].qtde);
            if (std::all_of(a.begin(), a.end(), [](int q) { return q == 0; }) ||
                !vistos.insert({p.estoque, a}).second)
                continue;
            acrescentar(k, std::move(a));
        }
    }

    // Solves the relaxation of what is still to cut, adding patterns until
    // none prices out, the rounded-up bound meets the relaxation's value, or
    // `parar` (the bound that makes further work useless) is reached; with
    // `convergir`, until none prices out (the rounding needs the optimum).
    // The bound of the residual problem in *limite. False when the deadline
    // came first (*limite is still a valid bound).
    bool resolver(i64 parar, bool convergir, i64* limite)
    {
        *limite = 0;
        for (int volta = 0; volta < 5000; ++volta) {
            const double resta = fim_.resta();
            if (resta <= 0)
                return false;
            lp_.setMaximumWallSeconds(resta);
            lp_.primal();
            if (lp_.status() != 0)
                return false;
            const double* duais = lp_.dualRowSolution();
            std::vector<double> y(n_);
            for (size_t i = 0; i < n_; ++i)
                y[i] = std::max(0.0, duais[i]);
            const std::vector<double> v = mochila_.valores(y, resta_, true, true);
            // The bound of these duals (Lagrangian): y scaled until every
            // new-bar pattern is worth at most one bar, each leftover kind
            // charged the best it can hold.
            if (!janela_) {
                const std::vector<double> vb =
                    mochila_.exata() ? v : mochila_.valores(y, resta_, false, false);
                *limite = std::max(*limite, arredondarLimite(limiteDual(y, vb)));
            }
            const i64 teto = arredondarLimite(lp_.objectiveValue());
            if (*limite >= parar || (!convergir && *limite >= teto))
                return true;
            bool novo = false;
            for (size_t k = 0; k < estoque_.size(); ++k) {
                if (k != nova_ && disponivel_[k] <= 0)
                    continue;
                const double mu = k == nova_ ? 0.0 : std::min(0.0, duais[linhaDoEstoque_[k]]);
                const double custo = k == nova_ ? 1.0 : 0.0;
                if (custo - v[k] - mu < -1e-7) {
                    acrescentar(k, mochila_.padrao(k, n_));
                    novo = true;
                }
            }
            if (!novo)
                return true;
        }
        return true;
    }

    // Residual rounding: the patterns the relaxation cuts whole are fixed
    // as many whole times as it cuts them; when there are none, the one it
    // cuts most, once. False when nothing is left to fix.
    bool fixar()
    {
        const double* x = lp_.primalColumnSolution();
        bool fixou = false;
        for (size_t j = 0; j < colunas_.size(); ++j)
            if (const int k = static_cast<int>(std::floor(x[j] + kTolerancia)); k > 0)
                fixou |= usar(j, k) > 0;
        if (fixou)
            return true;
        size_t melhor = colunas_.size();
        for (size_t j = 0; j < colunas_.size(); ++j)
            if (x[j] > kTolerancia && (melhor == colunas_.size() || x[j] > x[melhor]) && util(j))
                melhor = j;
        return melhor < colunas_.size() && usar(melhor, 1) > 0;
    }

    // The integer program over the patterns generated so far, on the whole
    // problem (price-and-branch), for a plan of fewer than `menosQue` new bars,
    // within `segundos`. The plan, or empty.
    std::vector<Padrao> inteiro(int menosQue, double segundos, int* barras) const
    {
        ClpSimplex copia(lp_);
        for (size_t i = 0; i < n_; ++i)
            copia.setRowBounds(static_cast<int>(i), tipos_[i].qtde, COIN_DBL_MAX);
        for (size_t k = 0; k < estoque_.size(); ++k)
            if (linhaDoEstoque_[k] >= 0)
                copia.setRowBounds(linhaDoEstoque_[k], -COIN_DBL_MAX, estoque_[k].qtde);
        OsiClpSolverInterface osi(&copia, false);
        osi.messageHandler()->setLogLevel(0);
        for (int j = 0; j < copia.numberColumns(); ++j)
            osi.setInteger(j);
        CbcModel cbc(osi);
        cbc.setLogLevel(0);
        cbc.messageHandler()->setLogLevel(0);
        cbc.setUseElapsedTime(true);
        cbc.setMaximumSeconds(segundos);
        // Whole bars: a plan must be at least one bar better to count.
        cbc.setCutoff(menosQue - 1 + 1e-3);
        cbc.setCutoffIncrement(1 - 1e-3);
        cbc.setAllowableGap(1 - 1e-3);
        cbc.branchAndBound();
        const double* x = cbc.bestSolution();
        std::vector<Padrao> r;
        if (!x || cbc.getObjValue() > menosQue - 1 + 1e-3)
            return r;
        *barras = 0;
        for (size_t j = 0; j < colunas_.size(); ++j) {
            const int vezes = static_cast<int>(std::lround(x[j]));
            if (vezes <= 0)
                continue;
            r.push_back({static_cast<int>(colunas_[j].estoque), vezes, colunas_[j].a});
            if (colunas_[j].estoque == nova_)
                *barras += vezes;
        }
        return *barras < menosQue ? r : std::vector<Padrao>{};
    }

    // Only patterns that fill the new bar to within `u` units are priced
    // (a plan at the bound wastes no more than its slack in any bar); the
    // relaxation's value is then no bound.
    void janela(i64 u)
    {
        mochila_.janela(u);
        janela_ = true;
    }
    // Units of the new bar left over when `barras` bars hold every piece
    // (negative: they cannot).
    i64 folga(i64 barras) const
    {
        i64 r = barras * mochila_.capacidade(nova_);
        for (size_t i = 0; i < n_; ++i)
            r -= tipos_[i].qtde * mochila_.peso(i);
        return r;
    }
    size_t tiposDeEstoque() const { return estoque_.size(); }
    i64 capacidadeNova() const { return mochila_.capacidade(nova_); }
    bool exata() const { return mochila_.exata(); }

    // What is still to cut, first-fit decreasing on new bars (in
    // micrometres): a rounding cut short by the deadline still ends in a plan.
    void completar()
    {
        std::vector<size_t> ordem;
        for (size_t i = 0; i < n_; ++i)
            if (resta_[i] > 0)
                ordem.push_back(i);
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&](size_t a, size_t b) { return tipos_[a].w > tipos_[b].w; });
        const i64 cap = estoque_[nova_].cap;
        std::vector<i64> livre;
        std::vector<std::vector<int>> barras;
        for (size_t i : ordem)
            for (; resta_[i] > 0; --resta_[i]) {
                size_t b = 0;
                while (b < livre.size() && livre[b] < tipos_[i].w)
                    ++b;
                if (b == livre.size()) {
                    livre.push_back(cap);
                    barras.emplace_back(n_, 0);
                }
                livre[b] -= tipos_[i].w;
                ++barras[b][i];
            }
        for (std::vector<int>& a : barras) {
            plano_.push_back({static_cast<int>(nova_), 1, std::move(a)});
            ++barras_;
        }
    }

    bool completo() const
    {
        return std::all_of(resta_.begin(), resta_.end(), [](int r) { return r <= 0; });
    }
    int barras() const { return barras_; }
    std::vector<Padrao> plano() const { return plano_; }

private:
    struct Coluna {
        size_t estoque = 0;
        std::vector<int> a;
    };

    void limitesDasLinhas()
    {
        for (size_t i = 0; i < n_; ++i)
            lp_.setRowBounds(static_cast<int>(i), std::max(0, resta_[i]), COIN_DBL_MAX);
        for (size_t k = 0; k < estoque_.size(); ++k)
            if (linhaDoEstoque_[k] >= 0)
                lp_.setRowBounds(linhaDoEstoque_[k], -COIN_DBL_MAX, std::max(0, disponivel_[k]));
    }

    void acrescentar(size_t k, std::vector<int> a)
    {
        std::vector<int> linhas;
        std::vector<double> valores;
        for (size_t i = 0; i < n_; ++i)
            if (a[i] > 0) {
                linhas.push_back(static_cast<int>(i));
                valores.push_back(a[i]);
            }
        if (linhaDoEstoque_[k] >= 0) {
            linhas.push_back(linhaDoEstoque_[k]);
            valores.push_back(1.0);
        }
        lp_.addColumn(static_cast<int>(linhas.size()), linhas.data(), valores.data(), 0.0,
                      COIN_DBL_MAX, k == nova_ ? 1.0 : 0.0);
        colunas_.push_back({k, std::move(a)});
    }

    bool util(size_t j) const
    {
        const Coluna& c = colunas_[j];
        if (c.estoque != nova_ && disponivel_[c.estoque] <= 0)
            return false;
        for (size_t i = 0; i < n_; ++i)
            if (c.a[i] > 0 && resta_[i] > 0)
                return true;
        return false;
    }

    // Cuts pattern j up to `vezes` times (while it still cuts something and
    // stock is left); the times it was cut.
    int usar(size_t j, int vezes)
    {
        const Coluna& c = colunas_[j];
        int feitas = 0;
        while (feitas < vezes && util(j)) {
            for (size_t i = 0; i < n_; ++i)
                resta_[i] -= std::min(std::max(0, resta_[i]), c.a[i]);
            if (c.estoque == nova_)
                ++barras_;
            else
                --disponivel_[c.estoque];
            ++feitas;
        }
        if (feitas > 0) {
            plano_.push_back({static_cast<int>(c.estoque), feitas, c.a});
            limitesDasLinhas();
        }
        return feitas;
    }

    double limiteDual(const std::vector<double>& y, const std::vector<double>& v) const
    {
        const double escala = std::max(1.0, v[nova_]);
        double r = 0;
        for (size_t i = 0; i < n_; ++i)
            r += y[i] * std::max(0, resta_[i]);
        for (size_t k = 0; k < estoque_.size(); ++k)
            if (k != nova_)
                r -= v[k] * std::max(0, disponivel_[k]);
        return r / escala;
    }

    const std::vector<Tipo>& tipos_;
    const std::vector<Estoque>& estoque_;
    Mochila mochila_;
    Fim fim_;
    size_t n_ = 0;
    size_t nova_ = 0;
    std::vector<int> resta_;
    std::vector<int> disponivel_;
    std::vector<int> linhaDoEstoque_;
    ClpSimplex lp_;
    bool janela_ = false;
    std::vector<Coluna> colunas_;
    std::vector<Padrao> plano_;
    int barras_ = 0;
};

// From the converged relaxation of `m`: residual rounding, then the integer
// program over every pattern made; a plan with fewer than `incumbente` new
// bars goes into r.
void tentar(Mestre& m, int incumbente, const Fim& fim, Solucao& r)
{
    int melhor = incumbente;
    bool semSaida = false; // the rounding cannot beat the incumbent
    while (!m.completo() && !fim.chegou()) {
        if (!m.fixar())
            break;
        if (m.completo())
            break;
        i64 resto = 0;
        const bool resolvido = m.resolver(incumbente - m.barras(), true, &resto);
        if (m.barras() + resto >= incumbente) {
            semSaida = true;
            break;
        }
        if (!resolvido)
            break;
    }
    if (!m.completo() && !semSaida)
        m.completar();
    if (m.completo() && m.barras() < melhor) {
        r.plano = m.plano();
        r.barras = melhor = m.barras();
    }
    // A quarter of what is left: the rest serves the caller's local search.
    const double resta = fim.resta() / 4;
    if (melhor > r.limite && resta > 0.01) {
        int barras = 0;
        std::vector<Padrao> p = m.inteiro(melhor, resta, &barras);
        if (!p.empty()) {
            r.plano = std::move(p);
            r.barras = barras;
        }
    }
}

} // namespace

Solucao resolver(const std::vector<Tipo>& tipos, const std::vector<Estoque>& estoque,
                 int incumbente, Relogio::time_point prazo, const std::vector<Padrao>& inicio,
                 bool soLimite, const std::atomic<bool>* parar)
{
    Solucao r;
    const Fim fim{prazo, parar};
    if (tipos.empty() || tipos.size() > kMaisTipos || fim.chegou())
        return r;
    const auto nova =
        std::find_if(estoque.begin(), estoque.end(), [](const Estoque& e) { return e.qtde < 0; });
    if (nova == estoque.end())
        return r;
    for (const Tipo& t : tipos)
        if (t.w <= 0 || t.w > nova->cap || t.qtde <= 0)
            return r;

    {
        std::vector<int> qtdes;
        for (const Tipo& t : tipos)
            qtdes.push_back(t.qtde);
        if (Mochila(tipos, estoque).celulas(qtdes) > kMaisCelulas)
            return r;
    }
    Mestre m(tipos, estoque, fim, inicio);
    i64 limite = 0;
    m.resolver(incumbente, false, &limite);
    r.limite = limite;
    if (limite >= incumbente || soLimite)
        return r;
    if (!m.resolver(incumbente, true, &limite))
        return r;
    tentar(m, incumbente, fim, r);
    // A plan at the bound wastes at most its slack: the search again over
    // the patterns that fill a bar that well.
    if (r.barras != r.limite && m.tiposDeEstoque() == 1 && m.exata() && !fim.chegou()) {
        const i64 folga = m.folga(r.limite);
        Mestre justo(tipos, estoque, fim);
        if (folga >= 0 && folga < justo.capacidadeNova()) {
            justo.janela(folga);
            i64 nada = 0;
            if (justo.resolver(incumbente, true, &nada))
                tentar(justo, r.plano.empty() ? incumbente : r.barras, fim, r);
        }
    }
    return r;
}

} // namespace calc::corte::exato
