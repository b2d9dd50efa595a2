// The comparison of the cutting plans under the written rule: while the rule
// cuts the job's own rows, a second thread searches the optimised plan of
// each profile from copies, and later draws the rule's diagram from the job's
// report rows once the writer has let the longer lists go. What that thread
// let go is given back to the system (devolverMemoriaAoSistema) so that it
// does not add to the job's memory while it is written.
#include "calc/barras.h"
#include "calc/memoria.h"
#include "calc/planocorte.h"
#include "calc/planocorte_interno.h"
#include "calc/trabalho.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <vector>

namespace calc {

namespace plano {

// The optimised plan of one profile as the comparison sees it: its figures
// (no rows, no stock) and the lower bound of its new bars.
struct Comparado {
    std::optional<PlanoDoPerfil> otimo;
    double limite = 0;
};

// The report rows the rule's diagram is drawn from: the job's own (shared,
// read only), and the positions of each profile's among them.
struct RelDaRegra {
    QList<LinhaRelSobras> rel;
    std::vector<std::vector<int>> doPerfil;
    double sucata = 0;
    // The diagram's list with room for every row, made by the thread that
    // hands the rows over: its memory is that thread's to give back.
    QList<BarraDiagrama> linhas;
};

// The rule's diagram rows of every profile in one list, numbered and drawn;
// the rows of profile g are [inicio[g], inicio[g + 1]). The profiles' totals
// are written on them once the comparison is known.
struct DiagramaDaRegra {
    QList<BarraDiagrama> linhas;
    std::vector<qsizetype> inicio;
};

DiagramaDaRegra desenharRegras(RelDaRegra e)
{
    DiagramaDaRegra d;
    d.linhas = std::move(e.linhas);
    std::vector<const LinhaRelSobras*> doPerfil;
    d.inicio.push_back(0);
    for (const std::vector<int>& posicoes : e.doPerfil) {
        doPerfil.clear();
        for (int i : posicoes)
            doPerfil.push_back(&e.rel[i]);
        diagramaDaRegra(doPerfil, e.sucata, d.linhas);
        d.inicio.push_back(d.linhas.size());
    }
    BarraDiagrama* b = d.linhas.data();
    for (size_t g = 0; g + 1 < d.inicio.size(); ++g)
        desenharDiagrama(b + d.inicio[g], b + d.inicio[g + 1], e.sucata);
    return d;
}

// What the second thread gives back: the optimised plans of the comparison.
struct Comparacao {
    std::vector<Comparado> outros;
};

} // namespace plano

using namespace plano;

struct CortePendente {
    std::future<Comparacao> tarefa;
    std::shared_ptr<std::atomic<bool>> parar = std::make_shared<std::atomic<bool>>(false);
    std::optional<Comparacao> pronto; // made without a thread
    // The rule's diagram, drawn on a thread of its own from the report rows
    // the writer hands over once it has let the longer lists go (or here,
    // when no thread is to be had).
    std::future<DiagramaDaRegra> desenho;
    std::optional<DiagramaDaRegra> desenhado;
    bool entregue = false;
    std::vector<PlanoDoPerfil> regras;         // figures
    std::vector<std::vector<int>> relDoPerfil; // positions in t.relSobras
    QStringList perfis;
    double sucata = 0;
    // Once concluded (a copy of the job shares this, and reads the same).
    bool concluido = false;
    QList<BarraDiagrama> diagrama;
    QList<ResumoCorte> resumo;

    CortePendente() = default;
    CortePendente(const CortePendente&) = delete;
    CortePendente& operator=(const CortePendente&) = delete;
    // The search ends at once; `tarefa` and `desenho` wait for their threads.
    ~CortePendente() { parar->store(true); }
};

namespace plano {

// What the second thread reads: copies only (the catalogue's are shared
// read-only with the job's until either side changes).
// What the comparison's search reads of one profile: the pieces' lengths,
// counts and bars (the rest of a row does not enter its figures), and the
// profile's stock.
struct PerfilComparado {
    struct Peca {
        double medida = 0, qtde = 0, tmbarra = 0;
    };
    QString perfil;
    std::vector<Peca> pecas;
    QList<Sobra> estoque;
};

struct EntradaDaComparacao {
    std::vector<PerfilComparado> perfis;
    Catalogo catalogo;
    ConfiguracaoCorte config;
    Relogio::time_point prazo;
    // Set when the calculation needs the comparison: the longer search of
    // the profiles left above their bound ends there.
    std::shared_ptr<std::atomic<bool>> parar;
};

// The optimised plans of the profiles, in three passes, the later two ended
// as soon as the calculation needs the figures:
// - every profile with the constructions, their polish and the quick bound
//   (most meet it there, in a millisecond or two), on two threads;
// - the profiles left above it: a short search for fewer bars and the
//   relaxation's bound, started from the plan found (a few pricing steps;
//   it often proves that plan optimal);
// - those still above their bound, in order, each given an equal share of
//   what is left of the budget.
// A profile whose later pass was cut short keeps its best plan and the bound
// proved so far, and the comparison shows the gap.
constexpr double kPecasDeUmPerfilPequeno = 200;

std::vector<Comparado> comparacao(EntradaDaComparacao& e)
{
    std::vector<Comparado> r(e.perfis.size());
    const size_t n = e.perfis.size();
    const auto buscar = [&](size_t g, Relogio::time_point prazo, bool curto,
                            const std::atomic<bool>* parar, bool soConstrucao) {
        QList<ProdutoVenda> linhas;
        linhas.reserve(qsizetype(e.perfis[g].pecas.size()));
        for (const PerfilComparado::Peca& p : e.perfis[g].pecas) {
            ProdutoVenda& l = linhas.emplace_back();
            l.perfil = e.perfis[g].perfil;
            l.medida = p.medida;
            l.qtde = p.qtde;
            l.tmbarra = p.tmbarra;
        }
        Comparado x;
        db::ResultadoDe<std::optional<PlanoDoPerfil>> otimo =
            otimizado(linhas, e.perfis[g].estoque, e.catalogo, e.config, prazo, &x.limite, false,
                      curto, parar, soConstrucao);
        if (!otimo)
            qCWarning(lcCorte) << "perfil" << e.perfis[g].perfil
                               << "sem comparação:" << otimo.mensagem();
        else
            x.otimo = std::move(*otimo);
        if (!x.otimo) {
            x.limite = 0;
        } else {
            x.otimo->linhas = {};
            x.otimo->estoque = {};
        }
        return x;
    };
    const auto acima = [&](size_t g) { return r[g].otimo && r[g].otimo->barras > r[g].limite; };
    const auto interrompida = [&] {
        return Relogio::now() >= e.prazo || (e.parar && e.parar->load());
    };
    // A later search starts where the earlier one did: its bound holds, and a
    // plan no better is one that ran out of time sooner.
    const auto juntar = [&](size_t g, Comparado x) {
        if (!x.otimo)
            return;
        const double limite = std::max(x.limite, r[g].limite);
        if (x.otimo->barras < r[g].otimo->barras)
            r[g] = std::move(x);
        r[g].limite = limite;
    };
    // The first pass on two threads: the calculation is done with its
    // own work soon after this starts, and then waits for these figures.
    // It reads only what no thread writes (no relaxation is solved here).
    std::atomic<size_t> proximo{0};
    const auto primeira = [&] {
        for (size_t g = proximo++; g < n; g = proximo++)
            r[g] = buscar(g, e.prazo, true, nullptr, true);
    };
    std::future<void> outra;
    try {
        outra = std::async(std::launch::async, primeira);
    } catch (const std::system_error&) {
        // no thread to be had: this one does it all
    }
    primeira();
    if (outra.valid())
        outra.get();
    std::vector<size_t> restam;
    for (size_t g = 0; g < n; ++g) {
        if (acima(g))
            restam.push_back(g);
        else
            e.perfis[g] = {};
    }
    // A small profile's second pass takes a few milliseconds and is never
    // cut short: the figures of a small job do not depend on how fast the
    // machine wrote its tables.
    const auto pequeno = [&](size_t g) {
        double pecas = 0;
        for (const PerfilComparado::Peca& p : e.perfis[g].pecas)
            pecas += p.qtde;
        return pecas <= kPecasDeUmPerfilPequeno;
    };
    std::vector<size_t> longos;
    for (const size_t g : restam) {
        const bool sempre = pequeno(g);
        if (interrompida() && !(sempre && Relogio::now() < e.prazo))
            continue;
        juntar(g, buscar(g, e.prazo, true, sempre ? nullptr : e.parar.get(), false));
        if (acima(g))
            longos.push_back(g);
    }
    for (size_t k = 0; k < longos.size(); ++k) {
        const size_t g = longos[k];
        const auto agora = Relogio::now();
        if (interrompida())
            break;
        const auto parte = (e.prazo - agora) / static_cast<int>(longos.size() - k);
        juntar(g, buscar(g, agora + parte, false, e.parar.get(), false));
    }
    for (const size_t g : restam)
        e.perfis[g] = {};
    return r;
}

// The written rule's plan of each profile, read off the job's own cutting
// (CalcularBarras cuts each profile alone: a profile's rows, its report rows
// and its stock come out as pelaRegra would cut them): its figures, and in
// *rel the positions of its report rows in t.relSobras (the diagram is drawn
// from them when the job is written, after the longer lists are let go).
std::vector<PlanoDoPerfil> regrasDoCorte(const Trabalho& t, const std::vector<Grupo>& grupos,
                                         const QList<Sobra>& estoqueAntes,
                                         std::vector<std::vector<int>>* rel)
{
    std::vector<PlanoDoPerfil> r(grupos.size());
    rel->assign(grupos.size(), {});
    QHash<QString, size_t> indice;
    for (size_t g = 0; g < grupos.size(); ++g)
        indice.insert(grupos[g].chave, g);
    // Report rows and leftovers come in runs of one code: the profile is
    // looked up when the code changes.
    auto doCodigo = [&indice, codigo = static_cast<const QString*>(nullptr),
                     grupo = std::optional<size_t>()](const QString& c) mutable {
        if (!codigo || c != *codigo) {
            codigo = &c;
            const auto it = indice.constFind(chaveCodigo(c));
            grupo = it == indice.cend() ? std::nullopt : std::optional(*it);
        }
        return grupo;
    };
    const QList<LinhaRelSobras>& relSobras = t.relSobras;
    for (qsizetype i = 0; i < relSobras.size(); ++i)
        if (const auto g = doCodigo(relSobras[i].perfil))
            (*rel)[*g].push_back(static_cast<int>(i));
    for (const Sobra& s : t.sobras)
        if (const auto g = doCodigo(s.perfil))
            r[*g].estoque.append(s);
    std::vector<const ProdutoVenda*> linhas;
    std::vector<const LinhaRelSobras*> doPerfil;
    for (size_t g = 0; g < grupos.size(); ++g) {
        PlanoDoPerfil& x = r[g];
        linhas.clear();
        for (int i : grupos[g].linhas)
            linhas.push_back(&t.produtosVendas[i]);
        doPerfil.clear();
        for (int i : (*rel)[g])
            doPerfil.push_back(&relSobras[i]);
        QList<Sobra> antes;
        for (int j : grupos[g].estoque)
            antes.append(estoqueAntes[j]);
        x.sobrasUsadas = sobrasUsadas(doPerfil);
        figuras(x, linhas, antes, t.catalogo.perfil(linhas.front()->perfil));
        x.estoque = {};
    }
    return r;
}

bool cortarPelaRegraComparando(Trabalho& t, const ConfiguracaoCorte& c, bool adiar,
                               QList<ProdutoVenda>& pecas, const QList<Sobra>& estoque,
                               const std::vector<Grupo>& grupos, Relogio::time_point fim)
{
    const Catalogo& cat = t.catalogo;
    // Under the written rule the optimised plans serve only the
    // comparison: they are searched on a second thread, from copies,
    // while the rule cuts the job's own rows.
    auto dados = std::make_shared<EntradaDaComparacao>();
    dados->perfis.reserve(grupos.size());
    for (const Grupo& g : grupos) {
        PerfilComparado& x = dados->perfis.emplace_back();
        x.perfil = std::as_const(pecas)[g.linhas.first()].perfil;
        x.pecas.reserve(g.linhas.size());
        for (int i : g.linhas) {
            const ProdutoVenda& p = std::as_const(pecas)[i];
            x.pecas.push_back({p.medida, p.qtde, p.tmbarra});
        }
        for (int j : g.estoque)
            x.estoque.append(estoque[j]);
    }
    dados->catalogo = cat;
    dados->config = c;
    dados->prazo = fim;
    auto pendente = std::make_shared<CortePendente>();
    dados->parar = pendente->parar;
    pendente->sucata = c.sucata;
    for (const Grupo& g : grupos)
        pendente->perfis.append(std::as_const(pecas)[g.linhas.first()].perfil);
    // The cutting changes the rows in place, in the same order: the copy
    // is let go first so that it is not duplicated.
    pecas = {};
    const auto buscar = [dados] {
        Comparacao r{comparacao(*dados)};
        *dados = {};
        // What the thread let go stays in its own heap; given back to the
        // system, it does not add to the job's memory while it is written.
        devolverMemoriaAoSistema();
        return r;
    };
    try {
        pendente->tarefa = std::async(std::launch::async, buscar);
    } catch (const std::system_error&) {
        pendente->pronto = buscar(); // no thread to be had: made here
    }
    // On a stop the search is waited for and dropped with `pendente`.
    if (!CalcularBarras(t))
        return false;
    pendente->regras = regrasDoCorte(t, grupos, estoque, &pendente->relDoPerfil);
    t.cortePendente = std::move(pendente);
    if (!adiar)
        concluirPlanoDeCorte(t);
    return true;
}

// The job's report rows for the rule's diagram, with the diagram's list made
// here with room for every row (this thread's memory, given back with the
// job). Moves the positions out of `p`.
RelDaRegra relDaRegra(const Trabalho& t, CortePendente& p)
{
    RelDaRegra e{t.relSobras, std::move(p.relDoPerfil), p.sucata, {}};
    p.relDoPerfil = {};
    qsizetype linhas = 0;
    std::vector<const LinhaRelSobras*> doPerfil;
    for (const std::vector<int>& posicoes : e.doPerfil) {
        doPerfil.clear();
        for (int i : posicoes)
            doPerfil.push_back(&e.rel[i]);
        linhas += linhasDoDiagrama(doPerfil);
    }
    e.linhas.reserve(linhas);
    return e;
}

} // namespace plano

void adiantarDiagramaDoCorte(Trabalho& t)
{
    if (!t.cortePendente || t.cortePendente->entregue)
        return;
    CortePendente& p = *t.cortePendente;
    p.entregue = true;
    // The search goes on while the other tables are written; the figures
    // are collected, and the search ended, when the writer needs them.
    // The diagram is drawn meanwhile, in its thread's own heap: what this
    // one let go is given back to the system first, so that the two do not
    // add up.
    devolverMemoriaAoSistema();
    auto rel = std::make_shared<RelDaRegra>(relDaRegra(t, p));
    try {
        p.desenho =
            std::async(std::launch::async, [rel] { return desenharRegras(std::move(*rel)); });
    } catch (const std::system_error&) {
        p.desenhado = desenharRegras(std::move(*rel)); // no thread to be had
    }
}

void concluirPlanoDeCorte(Trabalho& t)
{
    if (!t.cortePendente)
        return;
    CortePendente& p = *t.cortePendente;
    if (!p.concluido) {
        p.parar->store(true);
        adiantarDiagramaDoCorte(t);
        Comparacao c = p.tarefa.valid() ? p.tarefa.get() : std::move(*p.pronto);
        DiagramaDaRegra d = p.desenho.valid() ? p.desenho.get() : std::move(*p.desenhado);
        BarraDiagrama* linhas = d.linhas.data();
        for (size_t g = 0; g < p.regras.size(); ++g) {
            const PlanoDoPerfil& regra = p.regras[g];
            const Comparado& outro = c.outros[g];
            p.resumo.append(resumo(p.perfis[qsizetype(g)], kRegra, regra, kOtimizado,
                                   outro.otimo ? &*outro.otimo : nullptr, outro.limite));
            totaisNoDiagrama(linhas + d.inicio[g], linhas + d.inicio[g + 1], regra.barras,
                             outro.limite, regra.desperdicio);
        }
        p.diagrama = std::move(d.linhas);
        p.regras = {};
        p.relDoPerfil = {};
        p.concluido = true;
    }
    t.diagramaCorte = p.diagrama;
    t.resumoCorte = p.resumo;
    t.cortePendente.reset();
}

} // namespace calc
