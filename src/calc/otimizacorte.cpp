// The optimised cutting of one profile (see otimizacorte.h): the local search
// over the stock lengths (Otimizador), the lower bounds, the hand-over to the
// exact engine of corteexato.h and the entry points. Kept as one file
// although it is a little over 800 lines: every part works on the same
// private units (whole micrometres), pieces, stock boxes, cost and random
// source of the anonymous namespace below, and the search reads top to
// bottom; split, all of that would become an internal header shared by files
// that only make sense together.
#include "calc/otimizacorte.h"

#include "calc/corteexato.h"
#include "platform/ui/numeros.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace calc::corte {

namespace {

using i64 = std::int64_t;
using Relogio = std::chrono::steady_clock;

constexpr double kUnidade = 1e6; // micrometres per metre

// A length as whole micrometres, rounded up (pieces) or down (stock); the
// tolerance absorbs the binary noise of decimal metres.
i64 acima(double metros)
{
    return static_cast<i64>(std::ceil(metros * kUnidade - 1e-4));
}
i64 abaixo(double metros)
{
    return static_cast<i64>(std::floor(metros * kUnidade + 1e-4));
}
double metros(i64 u)
{
    return static_cast<double>(u) / kUnidade;
}

// Deterministic generator (xorshift64*), the same sequence on every platform.
class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : s_(semente ? semente : 0x9E3779B97F4A7C15ULL) {}
    std::uint64_t proximo()
    {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ULL;
    }
    // 0 .. n-1; n > 0.
    int ate(int n) { return static_cast<int>(proximo() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t s_;
};

struct Item {
    i64 w = 0; // piece + allowance, micrometres
    double medida = 0;
    int origem = 0;
};

struct Caixa {
    i64 cap = 0;       // stock + allowance
    i64 fill = 0;      // sum of the items' w
    int estoque = -1;  // leftover origin; -1 for a new bar
    double medida = 0; // stock length, metres
    std::vector<int> itens;
    bool nova() const { return estoque < 0; }
};

// The objective, compared in order: new bars, waste, leftovers consumed.
struct Custo {
    i64 barras = 0;
    i64 perda = 0; // micrometres
    i64 sobras = 0;
    auto chave() const { return std::tie(barras, perda, sobras); }
    bool operator<(const Custo& o) const { return chave() < o.chave(); }
    Custo& operator+=(const Custo& o)
    {
        barras += o.barras;
        perda += o.perda;
        sobras += o.sobras;
        return *this;
    }
    Custo& operator-=(const Custo& o)
    {
        barras -= o.barras;
        perda -= o.perda;
        sobras -= o.sobras;
        return *this;
    }
};

class Otimizador {
public:
    Otimizador(std::vector<Item> itens, std::vector<Caixa> sobras, i64 capBarra, double barra,
               i64 serra, i64 sucata, Relogio::time_point prazo)
        : itens_(std::move(itens)), sobrasVazias_(std::move(sobras)), capBarra_(capBarra),
          barra_(barra), serra_(serra), sucata_(sucata)
    {
        definirPrazo(prazo);
    }

    // The cost of one stock length with `fill` and `n` pieces.
    Custo custo(const Caixa& c) const
    {
        return custoDe(c, c.fill, static_cast<i64>(c.itens.size()));
    }
    Custo custoDe(const Caixa& c, i64 fill, i64 n) const
    {
        if (n == 0)
            return {};
        Custo r;
        r.barras = c.nova() ? 1 : 0;
        r.sobras = c.nova() ? 0 : 1;
        const i64 estoque = c.cap - serra_;
        const i64 pecas = fill - n * serra_;
        const i64 resto = c.cap - fill - serra_;
        const i64 guardado = resto > sucata_ ? resto : 0;
        r.perda = estoque - pecas - guardado;
        return r;
    }
    Custo custoTotal(const std::vector<Caixa>& s) const
    {
        Custo r;
        for (const Caixa& c : s)
            r += custo(c);
        return r;
    }

    // The moment the search stops; the clock is read anew.
    void definirPrazo(Relogio::time_point prazo)
    {
        prazo_ = prazo;
        venceu_ = Relogio::now() >= prazo_;
    }

    // Read at every call: the callers' steps are long enough (a pass over
    // the stock lengths) that the clock costs nothing beside them, and short
    // enough that the budget is kept.
    bool esgotado()
    {
        venceu_ = venceu_ || (parar_ && parar_->load(std::memory_order_relaxed)) ||
                  Relogio::now() >= prazo_;
        return venceu_;
    }
    void definirParada(const std::atomic<bool>* parar) { parar_ = parar; }

    // Best-fit decreasing. maiorSobra: an empty leftover is chosen largest
    // first (else smallest that fits). Items that fit nowhere go to semLugar.
    std::vector<Caixa> construir(bool maiorSobra, std::vector<int>& semLugar) const
    {
        std::vector<Caixa> s = sobrasVazias_;
        semLugar.clear();
        // Stock lengths holding pieces by (room left, position): the best fit
        // is the first with room for the piece, the first of equals.
        std::set<std::pair<i64, int>> emUso;
        // Stock lengths without pieces by (length, position).
        std::set<std::pair<i64, int>> vazias;
        for (int b = 0; b < static_cast<int>(s.size()); ++b) {
            const Caixa& c = s[static_cast<size_t>(b)];
            if (c.itens.empty())
                vazias.insert({c.cap, b});
            else
                emUso.insert({c.cap - c.fill, b});
        }
        for (int i = 0; i < static_cast<int>(itens_.size()); ++i) {
            const i64 w = itens_[static_cast<size_t>(i)].w;
            int melhor = -1;
            if (const auto it = emUso.lower_bound({w, std::numeric_limits<int>::min()});
                it != emUso.end()) {
                melhor = it->second;
                emUso.erase(it);
            } else if (!vazias.empty() && vazias.rbegin()->first >= w) {
                // The smallest that fits, or the first of the largest.
                const auto v = vazias.lower_bound(
                    {maiorSobra ? vazias.rbegin()->first : w, std::numeric_limits<int>::min()});
                melhor = v->second;
                vazias.erase(v);
            }
            if (melhor < 0 && w <= capBarra_) {
                s.push_back(Caixa{capBarra_, 0, -1, barra_, {}});
                melhor = static_cast<int>(s.size()) - 1;
            }
            if (melhor < 0) {
                semLugar.push_back(i);
                continue;
            }
            Caixa& c = s[static_cast<size_t>(melhor)];
            c.itens.push_back(i);
            c.fill += w;
            emUso.insert({c.cap - c.fill, melhor});
        }
        return s;
    }

    // Tries to empty one new bar: its pieces go to a pool, the other stock
    // lengths are refilled with swaps that raise their fill, and the pool's
    // pieces are put where they fit. True when the pool emptied (s then has
    // one new bar fewer); s is unchanged otherwise.
    bool reduzir(std::vector<Caixa>& s, int tentativa, Sorteio& sorteio)
    {
        std::vector<int> novas;
        for (int b = 0; b < static_cast<int>(s.size()); ++b)
            if (s[static_cast<size_t>(b)].nova() && !s[static_cast<size_t>(b)].itens.empty())
                novas.push_back(b);
        if (novas.empty())
            return false;
        std::stable_sort(novas.begin(), novas.end(), [&](int a, int b) {
            return s[static_cast<size_t>(a)].fill < s[static_cast<size_t>(b)].fill;
        });
        const int alvo = novas[static_cast<size_t>(
            tentativa % std::min<int>(3, static_cast<int>(novas.size())))];

        std::vector<Caixa> t = s;
        std::vector<int> pool = t[static_cast<size_t>(alvo)].itens;
        t.erase(t.begin() + alvo);

        const int voltas = 300;
        for (int volta = 0; volta < voltas && !esgotado(); ++volta) {
            encaixarPool(t, pool);
            if (pool.empty()) {
                s = std::move(t);
                return true;
            }
            bool melhorou = false;
            const int n = static_cast<int>(t.size());
            const int inicio = sorteio.ate(n);
            for (int k = 0; k < n; ++k)
                melhorou |= trocarComPool(t[static_cast<size_t>((inicio + k) % n)], pool);
            if (!melhorou)
                perturbar(t, pool, sorteio);
        }
        return false;
    }

    // Moves and swaps between stock lengths that lower the cost (waste and
    // leftovers consumed; a new bar emptied this way is dropped); at most 50
    // passes, within the budget.
    //
    // A pair that found nothing finds nothing again until one of the two
    // changes: from the second pass on, a pair is tried only when one of its
    // stock lengths changed in the previous pass or in this one (the plan is
    // the same as trying every pair, in far less time).
    void polir(std::vector<Caixa>& s)
    {
        std::vector<int> mudou(s.size(), 0); // the pass of the last change
        bool melhorou = true;
        for (int passe = 1; melhorou && passe <= 50 && !esgotado(); ++passe) {
            melhorou = false;
            for (size_t a = 0; a < s.size() && !esgotado(); ++a) {
                if (s[a].itens.empty())
                    continue;
                for (size_t b = 0; b < s.size(); ++b) {
                    if (a == b || (mudou[a] < passe - 1 && mudou[b] < passe - 1))
                        continue;
                    if (moverOuTrocar(s[a], s[b])) {
                        melhorou = true;
                        mudou[a] = mudou[b] = passe;
                        if (s[a].itens.empty())
                            break;
                    }
                }
            }
            size_t fica = 0;
            for (size_t k = 0; k < s.size(); ++k)
                if (!s[k].nova() || !s[k].itens.empty()) {
                    if (fica != k) {
                        s[fica] = std::move(s[k]);
                        mudou[fica] = mudou[k];
                    }
                    ++fica;
                }
            s.resize(fica);
            mudou.resize(fica);
        }
    }

    const std::vector<Item>& itens() const { return itens_; }
    Relogio::time_point prazo() const { return prazo_; }

private:
    // Pool pieces, longest first, into the stock length where they leave the
    // least room (empty leftovers included; no new bar is opened).
    void encaixarPool(std::vector<Caixa>& t, std::vector<int>& pool) const
    {
        std::stable_sort(pool.begin(), pool.end(), [&](int a, int b) {
            return itens_[static_cast<size_t>(a)].w > itens_[static_cast<size_t>(b)].w;
        });
        std::vector<int> resta;
        for (int i : pool) {
            const i64 w = itens_[static_cast<size_t>(i)].w;
            int melhor = -1;
            i64 folga = 0;
            for (int b = 0; b < static_cast<int>(t.size()); ++b) {
                const i64 f = t[static_cast<size_t>(b)].cap - t[static_cast<size_t>(b)].fill - w;
                if (f >= 0 && (melhor < 0 || f < folga)) {
                    melhor = b;
                    folga = f;
                }
            }
            if (melhor < 0) {
                resta.push_back(i);
                continue;
            }
            t[static_cast<size_t>(melhor)].itens.push_back(i);
            t[static_cast<size_t>(melhor)].fill += w;
        }
        pool = std::move(resta);
    }

    // The swap of up to two pieces of `c` for up to two pool pieces (at
    // least one) that raises c's fill the most. True when one was made.
    bool trocarComPool(Caixa& c, std::vector<int>& pool) const
    {
        if (pool.empty())
            return false;
        const i64 livre = c.cap - c.fill;
        // Pool sorted by size ascending for the searches below.
        std::vector<int> p = pool;
        std::stable_sort(p.begin(), p.end(), [&](int a, int b) { return w(a) < w(b); });
        const int np = static_cast<int>(p.size());

        i64 ganho = 0;
        int saiA = -1, saiB = -1, entraA = -1, entraB = -1;
        const auto avaliar = [&](i64 tira, int sa, int sb) {
            const i64 limite = livre + tira; // largest sum that may come in
            // one pool piece: the largest <= limite
            int lo = 0, hi = np - 1, j = -1;
            while (lo <= hi) {
                const int m = (lo + hi) / 2;
                if (w(p[static_cast<size_t>(m)]) <= limite) {
                    j = m;
                    lo = m + 1;
                } else {
                    hi = m - 1;
                }
            }
            if (j >= 0) {
                const i64 g = w(p[static_cast<size_t>(j)]) - tira;
                if (g > ganho) {
                    ganho = g;
                    saiA = sa;
                    saiB = sb;
                    entraA = p[static_cast<size_t>(j)];
                    entraB = -1;
                }
            }
            // two pool pieces: the largest pair sum <= limite
            int i = 0, k = np - 1;
            while (i < k) {
                const i64 soma = w(p[static_cast<size_t>(i)]) + w(p[static_cast<size_t>(k)]);
                if (soma > limite) {
                    --k;
                    continue;
                }
                const i64 g = soma - tira;
                if (g > ganho) {
                    ganho = g;
                    saiA = sa;
                    saiB = sb;
                    entraA = p[static_cast<size_t>(i)];
                    entraB = p[static_cast<size_t>(k)];
                }
                ++i;
            }
        };
        const int n = static_cast<int>(c.itens.size());
        avaliar(0, -1, -1);
        for (int a = 0; a < n; ++a) {
            avaliar(w(c.itens[static_cast<size_t>(a)]), a, -1);
            for (int b = a + 1; b < n; ++b)
                avaliar(w(c.itens[static_cast<size_t>(a)]) + w(c.itens[static_cast<size_t>(b)]), a,
                        b);
        }
        if (ganho <= 0)
            return false;

        std::vector<int> saem;
        if (saiB >= 0) {
            saem.push_back(c.itens[static_cast<size_t>(saiB)]);
            c.itens.erase(c.itens.begin() + saiB);
        }
        if (saiA >= 0) {
            saem.push_back(c.itens[static_cast<size_t>(saiA)]);
            c.itens.erase(c.itens.begin() + saiA);
        }
        for (int e : {entraA, entraB}) {
            if (e < 0)
                continue;
            pool.erase(std::find(pool.begin(), pool.end(), e));
            c.itens.push_back(e);
        }
        for (int x : saem)
            pool.push_back(x);
        c.fill += ganho;
        return true;
    }

    // A few random swaps between stock pieces and pool pieces that still
    // fit, to leave a local optimum.
    void perturbar(std::vector<Caixa>& t, std::vector<int>& pool, Sorteio& sorteio) const
    {
        for (int k = 0; k < 2 && !pool.empty(); ++k) {
            const int b = sorteio.ate(static_cast<int>(t.size()));
            Caixa& c = t[static_cast<size_t>(b)];
            if (c.itens.empty())
                continue;
            const int a = sorteio.ate(static_cast<int>(c.itens.size()));
            const int j = sorteio.ate(static_cast<int>(pool.size()));
            const int sai = c.itens[static_cast<size_t>(a)];
            const int entra = pool[static_cast<size_t>(j)];
            const i64 novo = c.fill - w(sai) + w(entra);
            if (novo > c.cap || w(sai) == w(entra))
                continue;
            c.itens[static_cast<size_t>(a)] = entra;
            pool[static_cast<size_t>(j)] = sai;
            c.fill = novo;
        }
    }

    // The first move of a piece of a into b, or swap of one piece of a with
    // one of b, that lowers the cost of the two. True when one was made.
    bool moverOuTrocar(Caixa& a, Caixa& b) const
    {
        // Without a stock length emptied (a's only piece moved), the pair's
        // pieces, cuts and remainders add up to the same, and the cost falls
        // only when a remainder comes to be kept. None can when the two
        // remainders together, with the last cut's allowance (a remainder
        // is at least minus one allowance), are not over the scrap length.
        if (a.itens.size() != 1 &&
            (a.cap - a.fill - serra_) + (b.cap - b.fill - serra_) + serra_ <= sucata_)
            return false;
        const Custo antes = [&] {
            Custo c = custo(a);
            c += custo(b);
            return c;
        }();
        const i64 na = static_cast<i64>(a.itens.size());
        const i64 nb = static_cast<i64>(b.itens.size());
        for (size_t i = 0; i < a.itens.size(); ++i) {
            const i64 wi = w(a.itens[i]);
            if (b.fill + wi <= b.cap) {
                Custo depois = custoDe(a, a.fill - wi, na - 1);
                depois += custoDe(b, b.fill + wi, nb + 1);
                if (depois < antes) {
                    b.itens.push_back(a.itens[i]);
                    b.fill += wi;
                    a.fill -= wi;
                    a.itens.erase(a.itens.begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
            }
            for (size_t j = 0; j < b.itens.size(); ++j) {
                const i64 wj = w(b.itens[j]);
                if (wi == wj || a.fill - wi + wj > a.cap || b.fill - wj + wi > b.cap)
                    continue;
                Custo depois = custoDe(a, a.fill - wi + wj, na);
                depois += custoDe(b, b.fill - wj + wi, nb);
                if (depois < antes) {
                    std::swap(a.itens[i], b.itens[j]);
                    a.fill += wj - wi;
                    b.fill += wi - wj;
                    return true;
                }
            }
        }
        return false;
    }

    i64 w(int i) const { return itens_[static_cast<size_t>(i)].w; }

    std::vector<Item> itens_;
    std::vector<Caixa> sobrasVazias_;
    i64 capBarra_;
    double barra_;
    i64 serra_;
    i64 sucata_;
    Relogio::time_point prazo_ = Relogio::time_point::max();
    const std::atomic<bool>* parar_ = nullptr;
    bool venceu_ = false;
};

// Martello-Toth L2 over item sizes `w` with capacity `cap`.
i64 limiteL2(std::vector<i64> w, i64 cap)
{
    if (w.empty() || cap <= 0)
        return 0;
    std::sort(w.begin(), w.end());
    std::vector<i64> soma(w.size() + 1, 0); // soma[k]: the k smallest
    for (size_t k = 0; k < w.size(); ++k)
        soma[k + 1] = soma[k] + w[k];
    const auto acima = [&](i64 x) { // first position of a size > x
        return static_cast<size_t>(std::upper_bound(w.begin(), w.end(), x) - w.begin());
    };
    const size_t meio = acima(cap / 2); // sizes from here are over half the capacity
    const i64 n = static_cast<i64>(w.size());
    i64 melhor = 0;
    for (size_t k = 0; k <= meio; ++k) {
        const i64 alfa = k == 0 ? 0 : w[k - 1];
        if (k > 1 && alfa == w[k - 2])
            continue;
        const size_t grandes = acima(cap - alfa); // sizes over cap - alfa: one bar each
        const i64 n1 = n - static_cast<i64>(grandes);
        const i64 n2 = static_cast<i64>(grandes - meio);
        const i64 s2 = soma[grandes] - soma[meio];
        const size_t desde = k == 0 ? 0 : k - 1; // sizes of at least alfa
        const i64 s3 = soma[meio] - soma[desde];
        const i64 sobra = s3 - (n2 * cap - s2);
        const i64 extra = sobra > 0 ? (sobra + cap - 1) / cap : 0;
        melhor = std::max(melhor, n1 + n2 + extra);
    }
    return melhor;
}

struct Entrada {
    std::vector<Item> itens;
    std::vector<Caixa> sobras;
    i64 capBarra = 0;
    i64 serra = 0;
};

Entrada preparar(const QList<Pedido>& pedidos, const QList<Estoque>& estoque, double barra,
                 double serra)
{
    Entrada e;
    e.serra = std::max<i64>(0, std::llround(serra * kUnidade));
    e.capBarra = barra > 0 ? abaixo(barra) + e.serra : 0;
    for (const Pedido& p : pedidos) {
        if (!(p.medida > 0) || p.qtde <= 0)
            continue;
        const i64 w = acima(p.medida) + e.serra;
        for (int k = 0; k < p.qtde; ++k)
            e.itens.push_back(Item{w, p.medida, p.origem});
    }
    std::stable_sort(e.itens.begin(), e.itens.end(),
                     [](const Item& a, const Item& b) { return a.w > b.w; });
    const i64 menor = e.itens.empty() ? 0 : e.itens.back().w;
    for (const Estoque& s : estoque) {
        if (!(s.medida > 0) || s.qtde <= 0)
            continue;
        const i64 cap = abaixo(s.medida) + e.serra;
        if (e.itens.empty() || cap < menor)
            continue;
        // No more pieces of a row than there are pieces that fit it (the
        // pieces are sorted longest first).
        const auto cabem =
            e.itens.end() - std::partition_point(e.itens.begin(), e.itens.end(),
                                                 [&](const Item& it) { return it.w > cap; });
        const int n = static_cast<int>(std::min<qsizetype>(s.qtde, cabem));
        for (int k = 0; k < n; ++k)
            e.sobras.push_back(Caixa{cap, 0, s.origem, s.medida, {}});
    }
    return e;
}

i64 limiteDe(const Entrada& e)
{
    if (e.itens.empty())
        return 0;
    if (e.capBarra <= 0)
        return 0;
    i64 estoque = 0;
    i64 maiorSobra = 0;
    for (const Caixa& c : e.sobras) {
        estoque += c.cap;
        maiorSobra = std::max(maiorSobra, c.cap);
    }
    // Pieces that fit no stock are left out of the plan, and of its bound.
    i64 total = 0;
    for (const Item& it : e.itens)
        if (it.w <= std::max(e.capBarra, maiorSobra))
            total += it.w;
    const i64 falta = total - estoque;
    const i64 continuo = falta > 0 ? (falta + e.capBarra - 1) / e.capBarra : 0;
    std::vector<i64> soBarra;
    for (const Item& it : e.itens)
        if (it.w > maiorSobra && it.w <= e.capBarra)
            soBarra.push_back(it.w);
    return std::max(continuo, limiteL2(std::move(soBarra), e.capBarra));
}

struct Exato {
    i64 limite = 0;
    std::vector<Caixa> plano; // empty when the engine found none better
};

// The exact engine on the pieces `itens` (longest first) and the empty
// leftovers `sobras`, started from the plan `incumbente`; its plan as stock
// lengths (the leftovers it does not use among them, empty), or none when it
// found none with fewer new bars than `incumbente` (or, with `soLimite`, did
// not look for one).
Exato planoExato(const std::vector<Item>& itens, const std::vector<Caixa>& sobras, i64 capBarra,
                 double barra, const std::vector<Caixa>& incumbente, Relogio::time_point prazo,
                 bool soLimite, const std::atomic<bool>* parar)
{
    Exato r;
    std::vector<exato::Tipo> tipos;
    std::vector<std::vector<int>> doTipo; // the pieces of each type
    std::vector<size_t> tipoDe(itens.size());
    for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
        const i64 w = itens[static_cast<size_t>(i)].w;
        if (tipos.empty() || tipos.back().w != w) {
            tipos.push_back({w, 0});
            doTipo.emplace_back();
        }
        ++tipos.back().qtde;
        doTipo.back().push_back(i);
        tipoDe[static_cast<size_t>(i)] = tipos.size() - 1;
    }
    std::vector<exato::Estoque> estoque{{capBarra, -1}};
    std::vector<std::vector<int>> doEstoque{{}}; // the leftovers of each kind
    std::map<i64, size_t> porCap;
    for (int b = 0; b < static_cast<int>(sobras.size()); ++b) {
        const i64 cap = sobras[static_cast<size_t>(b)].cap;
        auto [it, novo] = porCap.try_emplace(cap, estoque.size());
        if (novo) {
            estoque.push_back({cap, 0});
            doEstoque.emplace_back();
        }
        ++estoque[it->second].qtde;
        doEstoque[it->second].push_back(b);
    }
    // The incumbent's stock lengths as the relaxation's first patterns.
    std::vector<exato::Padrao> inicio;
    int barras = 0;
    for (const Caixa& c : incumbente) {
        if (c.itens.empty())
            continue;
        exato::Padrao p{0, 1, std::vector<int>(tipos.size(), 0)};
        if (c.nova()) {
            ++barras;
        } else if (const auto it = porCap.find(c.cap); it != porCap.end()) {
            p.estoque = static_cast<int>(it->second);
        } else {
            continue;
        }
        for (int i : c.itens)
            ++p.qtde[tipoDe[static_cast<size_t>(i)]];
        inicio.push_back(std::move(p));
    }
    // Only the bound: started from the incumbent's patterns, its proof
    // takes few pricing steps. Else from the patterns of one type each, as
    // the rounding and the integer program over the patterns work best.
    if (!soLimite)
        inicio.clear();
    const exato::Solucao x =
        exato::resolver(tipos, estoque, barras, prazo, inicio, soLimite, parar);
    r.limite = x.limite;
    if (x.plano.empty())
        return r;
    std::vector<Caixa> s = sobras;
    std::vector<size_t> proximo(tipos.size(), 0), proximaSobra(estoque.size(), 0);
    for (const exato::Padrao& p : x.plano) {
        const size_t k = static_cast<size_t>(p.estoque);
        for (int v = 0; v < p.vezes; ++v) {
            Caixa* c = nullptr;
            if (k == 0) {
                s.push_back(Caixa{capBarra, 0, -1, barra, {}});
                c = &s.back();
            } else if (proximaSobra[k] < doEstoque[k].size()) {
                c = &s[static_cast<size_t>(doEstoque[k][proximaSobra[k]++])];
            } else {
                return r; // more leftovers than there are: not a plan
            }
            for (size_t i = 0; i < tipos.size(); ++i)
                for (int q = 0; q < p.qtde[i] && proximo[i] < doTipo[i].size(); ++q) {
                    c->itens.push_back(doTipo[i][proximo[i]++]);
                    c->fill += tipos[i].w;
                }
            if (c->fill > c->cap)
                return r; // not a plan
        }
    }
    for (size_t i = 0; i < tipos.size(); ++i)
        if (proximo[i] != doTipo[i].size())
            return r; // pieces left out: not a plan
    s.erase(std::remove_if(s.begin(), s.end(),
                           [](const Caixa& c) { return c.nova() && c.itens.empty(); }),
            s.end());
    r.plano = std::move(s);
    return r;
}

} // namespace

QString validar(const QList<Pedido>& pedidos, const QList<Estoque>& estoque, double barra,
                double serra, double sucata)
{
    const auto medidaValida = [](double m) {
        return std::isfinite(m) && m >= kMenorMedida && m <= kMaiorMedida;
    };
    const QString faixa = u" de "_s + ui::numeroBr(kMenorMedida, 6) + u" a "_s +
                          ui::numeroBrLivre(kMaiorMedida) + u" m."_s;
    if (!medidaValida(barra))
        return u"Barra de medida inválida: "_s + ui::numeroBrLivre(barra) +
               u" m. A barra deve medir"_s + faixa;
    if (!std::isfinite(serra) || serra < 0 || serra > kMaiorSerra)
        return u"Serra inválida: "_s + ui::numeroBrLivre(serra) + u" m (de 0 a "_s +
               ui::numeroBrLivre(kMaiorSerra) + u" m)."_s;
    if (!std::isfinite(sucata) || sucata < 0 || sucata > kMaiorSucata)
        return u"Sucata inválida: "_s + ui::numeroBrLivre(sucata) + u" m (de 0 a "_s +
               ui::numeroBrLivre(kMaiorSucata) + u" m)."_s;
    qint64 pecas = 0;
    for (const Pedido& p : pedidos) {
        if (std::isnan(p.medida) || (p.medida > 0 && p.qtde > 0 && !medidaValida(p.medida)))
            return u"Peça de medida inválida: "_s + ui::numeroBrLivre(p.medida) +
                   u" m. Uma peça deve medir"_s + faixa;
        pecas += std::max(0, p.qtde);
    }
    if (pecas > kMaisPecas)
        return u"Peças demais: "_s + QString::number(pecas) + u" (o limite é "_s +
               QString::number(kMaisPecas) + u" peças por plano)."_s;
    qint64 sobras = 0;
    for (const Estoque& s : estoque) {
        if (std::isnan(s.medida) || (s.medida > 0 && s.qtde > 0 && !medidaValida(s.medida)))
            return u"Sobra de medida inválida: "_s + ui::numeroBrLivre(s.medida) +
                   u" m. Uma sobra deve medir"_s + faixa;
        sobras += std::max(0, s.qtde);
    }
    if (sobras > kMaisSobras)
        return u"Sobras demais: "_s + QString::number(sobras) + u" (o limite é "_s +
               QString::number(kMaisSobras) + u" sobras por plano)."_s;
    return {};
}

QString textoProva(double barras, double limite)
{
    const double falta = std::round(barras - limite);
    if (falta <= 0)
        return u"ótimo comprovado"_s;
    return ui::numeroBrLivre(falta) + (falta == 1 ? u" barra acima"_s : u" barras acima"_s) +
           u" do limite inferior"_s;
}

int limiteInferior(const QList<Pedido>& pedidos, const QList<Estoque>& estoque, double barra,
                   double serra)
{
    return static_cast<int>(limiteDe(preparar(pedidos, estoque, barra, serra)));
}

Plano otimizar(const QList<Pedido>& pedidos, const QList<Estoque>& estoque, double barra,
               const Parametros& parametros)
{
    if (QString erro = validar(pedidos, estoque, barra, parametros.serra, parametros.sucata);
        !erro.isEmpty()) {
        Plano p;
        p.erro = std::move(erro);
        return p;
    }
    Entrada e = preparar(pedidos, estoque, barra, parametros.serra);
    i64 limite = limiteDe(e);
    const i64 sucata = std::max<i64>(0, std::llround(parametros.sucata * kUnidade));
    const std::vector<Caixa> sobrasVazias = e.sobras;
    Otimizador o(std::move(e.itens), std::move(e.sobras), e.capBarra, barra, e.serra, sucata,
                 parametros.prazo);
    o.definirParada(parametros.parar);

    // Constructions: keep the cheapest.
    std::vector<int> semLugar;
    std::vector<Caixa> melhor = o.construir(false, semLugar);
    {
        std::vector<int> s2;
        std::vector<Caixa> outra = o.construir(true, s2);
        if (s2.size() <= semLugar.size() && o.custoTotal(outra) < o.custoTotal(melhor)) {
            melhor = std::move(outra);
            semLugar = std::move(s2);
        }
    }

    // Fewer new bars while above the lower bound and the search makes
    // progress: a fixed number of failed attempts ends it.
    Sorteio sorteio(0x4B4F5256414C44ULL);
    const auto barrasNovas = [](const std::vector<Caixa>& s) {
        return std::count_if(s.begin(), s.end(),
                             [](const Caixa& c) { return c.nova() && !c.itens.empty(); });
    };
    // The bar reduction gets three quarters of the budget, the polish the rest.
    // A budget already spent leaves the constructions as they are.
    const auto inicio = Relogio::now();
    if (parametros.prazo != Relogio::time_point::max())
        o.definirPrazo(parametros.prazo > inicio ? inicio + (parametros.prazo - inicio) * 3 / 4
                                                 : parametros.prazo);
    constexpr int kFalhasIniciais = 2;
    constexpr int kFalhasMaximas = 400;
    int falhas = 0;
    int tentativa = 0;
    const auto reduzir = [&](int falhasMaximas) {
        while (barrasNovas(melhor) > limite && falhas < falhasMaximas && !o.esgotado()) {
            if (o.reduzir(melhor, tentativa++, sorteio))
                falhas = 0;
            else
                ++falhas;
        }
    };
    if (barrasNovas(melhor) > limite && semLugar.empty() && !parametros.soConstrucao) {
        // Short: a brief local search first; it often reaches the
        // relaxation's bound, which the engine, started from its plan, then
        // proves in a few pricing steps.
        if (parametros.curto)
            reduzir(kFalhasIniciais);
        falhas = 0;
        if (barrasNovas(melhor) > limite) {
            // The exact engine: its bound, and its plan when it buys fewer bars.
            Exato x = planoExato(o.itens(), sobrasVazias, e.capBarra, barra, melhor, o.prazo(),
                                 parametros.curto, parametros.parar);
            limite = std::max(limite, x.limite);
            if (!x.plano.empty() && barrasNovas(x.plano) < barrasNovas(melhor))
                melhor = std::move(x.plano);
        }
    }
    if (!parametros.curto)
        reduzir(kFalhasMaximas);
    o.definirPrazo(parametros.prazo);
    o.polir(melhor);

    // The plan, in metres.
    Plano p;
    p.limiteInferior = static_cast<int>(limite);
    const i64 serraU = std::max<i64>(0, std::llround(parametros.serra * kUnidade));
    std::vector<const Caixa*> ordem;
    for (const Caixa& c : melhor)
        if (!c.itens.empty())
            ordem.push_back(&c);
    std::stable_sort(ordem.begin(), ordem.end(), [](const Caixa* a, const Caixa* b) {
        if (a->nova() != b->nova())
            return a->nova();
        return a->fill > b->fill;
    });
    for (const Caixa* c : ordem) {
        BarraNoPlano b;
        b.medida = c->medida;
        b.estoque = c->estoque;
        std::vector<int> itens = c->itens;
        std::stable_sort(itens.begin(), itens.end(), [&](int x, int y) {
            return o.itens()[static_cast<size_t>(x)].w > o.itens()[static_cast<size_t>(y)].w;
        });
        for (int i : itens) {
            const Item& it = o.itens()[static_cast<size_t>(i)];
            b.pecas.append(PecaNoPlano{it.medida, it.origem});
        }
        const i64 resto = c->cap - c->fill - serraU;
        double pecas = 0;
        for (const PecaNoPlano& x : std::as_const(b.pecas))
            pecas += x.medida + parametros.serra;
        const double r = std::round((b.medida - pecas) * 1e9) / 1e9;
        b.resto = resto > 0 && r > 0 ? r : 0;
        b.restoSobra = resto > sucata;
        p.barras.append(b);
        const Custo k = o.custo(*c);
        p.barrasNovas += static_cast<int>(k.barras);
        p.sobrasUsadas += static_cast<int>(k.sobras);
        p.desperdicio += metros(k.perda);
    }
    for (int i : semLugar) {
        const Item& it = o.itens()[static_cast<size_t>(i)];
        p.semLugar.append(PecaNoPlano{it.medida, it.origem});
    }
    return p;
}

} // namespace calc::corte
