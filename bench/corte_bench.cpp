// The optimised cutting plan on published bin-packing instances
// (bench/data/binpack1.txt): capacity C becomes a bar of C/100 m, an item of
// size s a piece of s/100 m, no saw allowance, no scrap threshold. One
// benchmark per instance; its counters give the bars of the plan, the best
// known number, the difference and the plan's own lower bound. A table of the
// results is printed at the end.
//
// BM_oficina/<items>: a generated workshop job (30 profiles, 20 products of
// 8 profile lines, 150 leftovers) planned with the optimised plan; counters
// give its new bars and kilograms against the written rule's.
// BM_oficinaRegra/<0|1>/<items>: the written rule alone (0) and the default
// step with the comparison (1).
//
//   corte_bench [--arquivo FILE] [google benchmark flags]
#include "calc/otimizacorte.h"
#include "calc/planocorte.h"
#include "calc/trabalho.h"

#include <benchmark/benchmark.h>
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
    std::vector<char*> resto;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--arquivo" && i + 1 < argc)
            arquivo = argv[++i];
        else
            resto.push_back(argv[i]);
    }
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
    return 0;
}
