// The optimised cutting plan on published bin-packing instances
// (bench/data/binpack1.txt): capacity C becomes a bar of C/100 m, an item of
// size s a piece of s/100 m, no saw allowance, no scrap threshold. One
// benchmark per instance; its counters give the bars of the plan, the best
// known number, the difference and the plan's own lower bound. A table of the
// results is printed at the end.
//
// BM_gerado/<class><n>/<k>: generated instances, 20 per size, fixed seeds:
// Falkenauer's uniform class (u: sizes 20-100, capacity 150; 250, 500 and
// 1,000 items) and triplets (t: capacity 1,000, every bar exactly three
// items with sizes in 250-500, optimum n/3; 60, 120, 249 and 501 items). Each
// is planned once with the budget of korvald-cli corte (1,5 s); a table gives,
// per class, how many reached the bound (uniform) or n/3 (triplets), the worst
// difference and the longest run. With --gerar FOLDER the instances are also
// written as korvald-cli corte files (u: bar 1,5 m, pieces s/100 m; t: bar
// 1 m, pieces s/1000 m; run with --serra 0 --sucata 0).
//
// BM_oficina/<items>: a generated workshop job (30 profiles, 20 products of
// 8 profile lines, 150 leftovers) planned with the optimised plan; counters
// give its new bars and kilograms against the written rule's.
// BM_oficinaRegra/<0|1>/<items>: the written rule alone (0) and the default
// step with the comparison (1).
//
//   corte_bench [--arquivo FILE] [--gerar FOLDER] [google benchmark flags]
#include "calc/otimizacorte.h"
#include "calc/planocorte.h"
#include "calc/trabalho.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Instancia {
    std::string nome;
    int capacidade = 0;
    int melhor = 0;
    std::vector<int> itens;
};

std::vector<Instancia> ler(const std::string& arquivo)
{
    std::ifstream in(arquivo);
    std::vector<Instancia> r;
    int n = 0;
    if (!(in >> n))
        return r;
    for (int k = 0; k < n; ++k) {
        Instancia i;
        int quantos = 0;
        if (!(in >> i.nome >> i.capacidade >> quantos >> i.melhor))
            break;
        i.itens.resize(static_cast<size_t>(quantos));
        for (int& x : i.itens)
            in >> x;
        r.push_back(std::move(i));
    }
    return r;
}

struct Resultado {
    int barras = 0, melhor = 0, limite = 0;
    double segundos = 0;
};
std::map<std::string, Resultado> resultados;

void BM_binpack(benchmark::State& state, const Instancia& inst)
{
    // Equal sizes grouped into one line each, as a cut list would hold them.
    std::map<int, int> contagem;
    for (int x : inst.itens)
        ++contagem[x];
    QList<calc::corte::Pedido> pecas;
    for (const auto& [tam, qtde] : contagem)
        pecas.append({tam / 100.0, qtde, tam});
    const double barra = inst.capacidade / 100.0;

    calc::corte::Plano plano;
    for (auto _ : state) {
        calc::corte::Parametros par;
        par.serra = 0;
        par.sucata = 0;
        // A safety cap only: on a loaded machine the wall clock says little,
        // so the plan must end by its own rules (CPU time is the measure).
        par.prazo = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        plano = calc::corte::otimizar(pecas, {}, barra, par);
        benchmark::DoNotOptimize(plano);
    }
    state.counters["barras"] = plano.barrasNovas;
    state.counters["melhor"] = inst.melhor;
    state.counters["dif"] = plano.barrasNovas - inst.melhor;
    state.counters["limite"] = plano.limiteInferior;
    Resultado& r = resultados[inst.nome];
    r.barras = plano.barrasNovas;
    r.melhor = inst.melhor;
    r.limite = plano.limiteInferior;
}

// Generated instances: a deterministic generator (xorshift64*), the same on
// every platform.
struct Gerado {
    std::string classe; // "u250", "t501", ...
    int capacidade = 0;
    int escala = 100; // an item of size s is a piece of s / escala m
    int otimo = 0;    // known optimum (triplets), 0 when only the bound is known
    std::vector<int> itens;
};

class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : s_(semente * 0x9E3779B97F4A7C15ULL + 1) {}
    int entre(int a, int b) // a..b
    {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return a + static_cast<int>((s_ * 2685821657736338717ULL >> 33) %
                                    static_cast<std::uint64_t>(b - a + 1));
    }

private:
    std::uint64_t s_;
};

std::vector<Gerado> gerados()
{
    std::vector<Gerado> r;
    for (int n : {250, 500, 1000})
        for (int k = 0; k < 20; ++k) {
            Sorteio s(static_cast<std::uint64_t>(n * 100 + k));
            Gerado g{"u" + std::to_string(n), 150, 100, 0, {}};
            for (int i = 0; i < n; ++i)
                g.itens.push_back(s.entre(20, 100));
            r.push_back(std::move(g));
        }
    for (int n : {60, 120, 249, 501})
        for (int k = 0; k < 20; ++k) {
            Sorteio s(static_cast<std::uint64_t>(700000 + n * 100 + k));
            Gerado g{"t" + std::to_string(n), 1000, 1000, n / 3, {}};
            for (int b = 0; b < n / 3; ++b) {
                const int a = s.entre(380, 490);
                const int c = s.entre(250, (1000 - a) / 2);
                g.itens.push_back(a);
                g.itens.push_back(c);
                g.itens.push_back(1000 - a - c);
            }
            r.push_back(std::move(g));
        }
    return r;
}

struct ResultadoGerado {
    int barras = 0, limite = 0, alvo = 0;
    double segundos = 0;
};
std::map<std::string, std::vector<ResultadoGerado>> resultadosGerados;

void BM_gerado(benchmark::State& state, const Gerado& g)
{
    std::map<int, int> contagem;
    for (int x : g.itens)
        ++contagem[x];
    QList<calc::corte::Pedido> pecas;
    for (const auto& [tam, qtde] : contagem)
        pecas.append({static_cast<double>(tam) / g.escala, qtde, tam});
    calc::corte::Plano plano;
    double segundos = 0;
    for (auto _ : state) {
        calc::corte::Parametros par;
        par.serra = 0;
        par.sucata = 0;
        const auto inicio = std::chrono::steady_clock::now();
        par.prazo = inicio + std::chrono::milliseconds(1500);
        plano = calc::corte::otimizar(pecas, {}, static_cast<double>(g.capacidade) / g.escala, par);
        segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        benchmark::DoNotOptimize(plano);
    }
    const int alvo = g.otimo > 0 ? g.otimo : plano.limiteInferior;
    state.counters["barras"] = plano.barrasNovas;
    state.counters["limite"] = plano.limiteInferior;
    state.counters["dif"] = plano.barrasNovas - alvo;
    resultadosGerados[g.classe].push_back(
        {plano.barrasNovas, plano.limiteInferior, alvo, segundos});
}

void gravarGerados(const std::vector<Gerado>& gs, const std::string& pasta)
{
    std::map<std::string, int> numero;
    for (const Gerado& g : gs) {
        std::map<int, int> contagem;
        for (int x : g.itens)
            ++contagem[x];
        const std::string nome =
            pasta + "/" + g.classe + "_" + std::to_string(numero[g.classe]++) + ".csv";
        std::ofstream f(nome);
        for (const auto& [tam, qtde] : contagem)
            f << static_cast<double>(tam) / g.escala << ";" << qtde << "\n";
    }
}

// The generated workshop: deterministic, in memory.
calc::Trabalho oficina(int itens)
{
    calc::Trabalho t;
    quint32 s = 2024;
    const auto sortear = [&](int n) {
        s = s * 1664525u + 1013904223u;
        return static_cast<int>((s >> 8) % static_cast<quint32>(n));
    };
    for (int p = 0; p < 30; ++p) {
        calc::Perfil x;
        x.codigo = p + 1;
        x.perfil = QStringLiteral("PF%1").arg(p + 1, 2, 10, QLatin1Char('0'));
        x.grama = 0.3 + sortear(120) / 100.0;
        x.especie = p % 2 ? QStringLiteral("SOL") : QStringLiteral("TUB");
        t.catalogo.perfis.insert(calc::chaveCodigo(x.perfil), x);
    }
    t.catalogo.aluminio.solido = 30;
    t.catalogo.aluminio.tubolar = 32;
    // Product lines: profile, width or height, discount, count per unit.
    struct Linha {
        int perfil;
        bool largura;
        double desconto;
        int qtde;
    };
    std::vector<std::vector<Linha>> produtos(20);
    for (auto& pr : produtos)
        for (int l = 0; l < 8; ++l)
            pr.push_back({sortear(30), l % 2 == 0, sortear(80) / 1000.0, 1 + sortear(2)});
    for (int i = 0; i < itens; ++i) {
        const auto& pr = produtos[static_cast<size_t>(sortear(20))];
        const double L = (500 + sortear(2000)) / 1000.0, H = (500 + sortear(2000)) / 1000.0;
        const int Q = 1 + sortear(3);
        for (const Linha& l : pr) {
            const calc::Perfil& x = *t.catalogo.perfil(
                QStringLiteral("PF%1").arg(l.perfil + 1, 2, 10, QLatin1Char('0')));
            calc::ProdutoVenda v;
            v.sequencia = i + 1;
            v.produto = QStringLiteral("P%1").arg(i % 20);
            v.perfil = x.perfil;
            v.noCatalogo = true;
            v.codigoPerfil = x.codigo;
            v.especie = x.especie;
            v.medida = (l.largura ? L : H) - l.desconto;
            v.qtde = l.qtde * Q;
            v.tmbarra = 6.0;
            t.produtosVendas.append(v);
        }
    }
    for (int k = 0; k < 150; ++k) {
        const QString perfil = QStringLiteral("PF%1").arg(sortear(30) + 1, 2, 10, QLatin1Char('0'));
        const double m = (200 + sortear(3000)) / 1000.0;
        t.sobras.append(calc::Sobra{k + 1, perfil, m, 1.0 + sortear(2), m, true});
    }
    t.maiorChaveSobras = 150;
    return t;
}

void BM_oficina(benchmark::State& state)
{
    const calc::Trabalho base = oficina(static_cast<int>(state.range(0)));
    calc::ConfiguracaoCorte c;
    c.otimizado = true;
    calc::ComparacaoCorte r;
    for (auto _ : state) {
        calc::Trabalho t = base;
        calc::CalcularPlanoDeCorte(t, c);
        r = calc::somarComparacao(t.resumoCorte);
    }
    state.counters["barras"] = r.barras;
    state.counters["barras_regra"] = r.barrasOutro;
    state.counters["kg"] = r.quilos;
    state.counters["kg_regra"] = r.quilosOutro;
    state.counters["limite"] = r.limite;
    std::printf("oficina %lld itens: barras %g (regra %g, limite %g), kg %.1f (regra %.1f), "
                "desperdicio %.2f m (regra %.2f m)\n",
                static_cast<long long>(state.range(0)), r.barras, r.barrasOutro, r.limite, r.quilos,
                r.quilosOutro, r.desperdicio, r.desperdicioOutro);
}
BENCHMARK(BM_oficina)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The cost of the default plan: the written rule alone, and the step that
// runs it and also computes the optimised figures for the comparison.
void BM_oficinaRegra(benchmark::State& state)
{
    const calc::Trabalho base = oficina(static_cast<int>(state.range(1)));
    const bool comComparacao = state.range(0) != 0;
    for (auto _ : state) {
        calc::Trabalho t = base;
        if (comComparacao)
            calc::CalcularPlanoDeCorte(t, calc::ConfiguracaoCorte{});
        else
            calc::CalcularBarras(t);
        benchmark::DoNotOptimize(t.relSobras.size());
    }
}
BENCHMARK(BM_oficinaRegra)
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    std::string arquivo = KORVALD_BENCH_DATA "/binpack1.txt";
    std::string pastaGerados;
    std::vector<char*> resto;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--arquivo" && i + 1 < argc)
            arquivo = argv[++i];
        else if (std::string(argv[i]) == "--gerar" && i + 1 < argc)
            pastaGerados = argv[++i];
        else
            resto.push_back(argv[i]);
    }
    const std::vector<Gerado> gs = gerados();
    if (!pastaGerados.empty())
        gravarGerados(gs, pastaGerados);
    std::map<std::string, int> numero;
    for (const Gerado& g : gs)
        benchmark::RegisterBenchmark(
            ("BM_gerado/" + g.classe + "/" + std::to_string(numero[g.classe]++)).c_str(), BM_gerado,
            g)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    int n = static_cast<int>(resto.size());
    const std::vector<Instancia> instancias = ler(arquivo);
    if (instancias.empty()) {
        std::fprintf(stderr, "sem instâncias em %s\n", arquivo.c_str());
        return 1;
    }
    for (const Instancia& i : instancias)
        benchmark::RegisterBenchmark(("BM_binpack/" + i.nome).c_str(), BM_binpack, i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&n, resto.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    int iguais = 0, piores = 0, pior = 0;
    std::printf("\n%-10s %6s %6s %6s %6s\n", "instancia", "barras", "melhor", "dif", "limite");
    for (const auto& [nome, r] : resultados) {
        std::printf("%-10s %6d %6d %+6d %6d\n", nome.c_str(), r.barras, r.melhor,
                    r.barras - r.melhor, r.limite);
        iguais += r.barras <= r.melhor ? 1 : 0;
        piores += r.barras > r.melhor ? 1 : 0;
        pior = std::max(pior, r.barras - r.melhor);
    }
    std::printf("melhor conhecido atingido: %d de %zu; acima: %d; maior diferença: %+d\n", iguais,
                resultados.size(), piores, pior);

    if (!resultadosGerados.empty())
        std::printf("\n%-6s %6s %10s %10s %10s\n", "classe", "n", "no alvo", "pior dif", "maior s");
    for (const auto& [classe, rs] : resultadosGerados) {
        int noAlvo = 0, piorDif = 0;
        double maior = 0;
        for (const ResultadoGerado& r : rs) {
            noAlvo += r.barras <= r.alvo ? 1 : 0;
            piorDif = std::max(piorDif, r.barras - r.alvo);
            maior = std::max(maior, r.segundos);
        }
        std::printf("%-6s %6zu %10d %+10d %10.3f\n", classe.c_str(), rs.size(), noAlvo, piorDif,
                    maior);
    }
    return 0;
}
