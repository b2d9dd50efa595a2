#include "calc/barras.h"

#include "calc/trabalho.h"
#include "platform/ui/numeros.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace calc {

double aparar(double x)
{
    if (!std::isfinite(x))
        return x;
    return std::round(x * 1e9) / 1e9;
}

std::optional<double> PrecosAluminio::porEspecie(const QString& especie) const
{
    const auto eh = [&](QStringView k) { return especie.compare(k, Qt::CaseInsensitive) == 0; };
    if (eh(u"SOL"))
        return solido;
    if (eh(u"TUB"))
        return tubolar;
    if (eh(u"SOL/CM"))
        return cm2;
    if (eh(u"UZIN"))
        return usinado;
    if (eh(u"SOLNAT"))
        return solMat;
    return std::nullopt;
}

Encaixe calcularEncaixe(double S, double P, double N)
{
    Encaixe e;
    e.slot = (P > aparar(S - kFolgaSerra)) ? P : aparar(P + kFolgaSerra);
    e.n = std::floor(aparar(S / e.slot));
    e.m = std::ceil(aparar(N / e.n));
    e.r1 = aparar(S - e.n * e.slot);
    const double folgas = aparar(e.m * e.n - N);
    e.r2 = aparar(e.r1 + folgas * e.slot);
    e.cheio = folgas == 0;
    return e;
}

QString mensagemPecaMaiorQueBarra(const QString& perfil, double medida, double tmbarra)
{
    return u"O perfil "_s + perfil +
           u" não pode ser calculado! O tamanho da peça a ser cortada de medida '"_s +
           ui::numeroBrLivre(medida) + u"' é maior que a barra cadastrada de medida '"_s +
           ui::numeroBrLivre(tmbarra) + u"'."_s;
}

namespace {

// The rows of one profile in stock order, for "the first row at least so
// long that holds pieces": a tree of the longest such row over each range of
// positions finds it in logarithmic time (a job adds thousands of leftovers
// to a profile while it is cut).
class ListaDoPerfil {
public:
    void acrescentar(int linha, double medida, bool serve)
    {
        const size_t k = linhas_.size();
        linhas_.push_back(linha);
        if (k >= folhas_) {
            // Twice the room: the leaves are copied and the tree made again.
            const std::vector<double> antes = std::move(arvore_);
            const size_t folhasAntes = folhas_;
            folhas_ = std::max<size_t>(64, 2 * folhas_);
            arvore_.assign(2 * folhas_, kNenhuma);
            for (size_t j = 0; j < k; ++j)
                arvore_[folhas_ + j] = antes[folhasAntes + j];
            for (size_t n = folhas_ - 1; n >= 1; --n)
                arvore_[n] = std::max(arvore_[2 * n], arvore_[2 * n + 1]);
        }
        // A length that is not a number never serves.
        definir(k, serve && !std::isnan(medida) ? medida : kNenhuma);
    }

    // Takes the row out (it no longer serves).
    void remover(int linha)
    {
        const auto it = std::lower_bound(linhas_.begin(), linhas_.end(), linha);
        definir(static_cast<size_t>(it - linhas_.begin()), kNenhuma);
    }

    // The first row (stock order) that serves and is at least `minimo` long;
    // -1 when none.
    int primeira(double minimo) const
    {
        if (arvore_.empty() || !(arvore_[1] >= minimo))
            return -1;
        size_t n = 1;
        while (n < folhas_)
            n = arvore_[2 * n] >= minimo ? 2 * n : 2 * n + 1;
        return linhas_[n - folhas_];
    }

private:
    static constexpr double kNenhuma = -std::numeric_limits<double>::infinity();

    void definir(size_t k, double valor)
    {
        size_t n = folhas_ + k;
        arvore_[n] = valor;
        for (n /= 2; n >= 1; n /= 2)
            arvore_[n] = std::max(arvore_[2 * n], arvore_[2 * n + 1]);
    }

    std::vector<int> linhas_;    // rows of the profile ever added, stock order
    std::vector<double> arvore_; // 1-based; the leaves from folhas_ on
    size_t folhas_ = 0;
};

// The leftover stock while cutting: rows in stock order, found per profile.
// Each profile (codes compared without regard to case) has a list of its
// active rows in stock order, named by a number.
class Estoque {
public:
    explicit Estoque(QList<Sobra> linhas)
    {
        linhas_.reserve(static_cast<size_t>(linhas.size()) + 64);
        for (Sobra& s : linhas) {
            const int k = lista(s.perfil);
            acrescentar(std::move(s), k);
        }
    }

    // The list of the profile `perfil`; a new empty one the first time.
    int lista(const QString& perfil)
    {
        // Leftovers come in runs of one profile.
        if (ultima_ >= 0 && perfil == ultimoCodigo_)
            return ultima_;
        const QString chave = perfil.toUpper();
        auto it = indice_.constFind(chave);
        if (it == indice_.cend()) {
            it = indice_.insert(chave, static_cast<int>(listas_.size()));
            listas_.emplace_back();
        }
        ultimoCodigo_ = perfil;
        ultima_ = *it;
        return ultima_;
    }

    // First row of list `k` (stock order) at least `minimo` long that holds
    // pieces; -1 when none.
    int primeiraQueServe(int k, double minimo) const
    {
        return listas_[static_cast<size_t>(k)].primeira(minimo);
    }

    const Sobra& linha(int i) const { return linhas_[static_cast<size_t>(i)]; }

    void remover(int i)
    {
        ativa_[static_cast<size_t>(i)] = false;
        listas_[static_cast<size_t>(listaDa_[static_cast<size_t>(i)])].remover(i);
    }

    // A row at the end of the stock, in list `k` (that of its profile).
    void acrescentar(Sobra s, int k)
    {
        const int i = static_cast<int>(linhas_.size());
        listas_[static_cast<size_t>(k)].acrescentar(i, s.medida, s.qtde > 0);
        linhas_.push_back(std::move(s));
        ativa_.push_back(true);
        listaDa_.push_back(k);
    }

    QList<Sobra> restantes() const
    {
        QList<Sobra> r;
        r.reserve(static_cast<qsizetype>(linhas_.size()));
        for (size_t i = 0; i < linhas_.size(); ++i)
            if (ativa_[i])
                r.append(linhas_[i]);
        return r;
    }

private:
    std::vector<Sobra> linhas_;
    std::vector<bool> ativa_;
    std::vector<int> listaDa_;
    std::vector<ListaDoPerfil> listas_;
    QHash<QString, int> indice_;
    QString ultimoCodigo_; // the code last asked for and its list
    int ultima_ = -1;
};

class Corte {
public:
    Corte(Estoque& estoque, const Catalogo& catalogo, PlanoBarras& plano)
        : estoque_(estoque), catalogo_(catalogo), plano_(plano)
    {
    }

    // Cuts one piece row. Returns false when its piece is longer than its bar.
    bool cortar(ProdutoVenda& peca)
    {
        const double P = peca.medida;
        double N = peca.qtde;
        if (!(N > 0) || !(P > 0))
            return true;
        // Rows come in runs of one profile: its catalogue entry is looked up
        // when the code changes.
        lista_ = estoque_.lista(peca.perfil);
        if (!buscado_ || peca.perfil != codigo_) {
            codigo_ = peca.perfil;
            buscado_ = true;
            perfil_ = catalogo_.perfil(codigo_);
        }
        const Perfil* perfil = perfil_;
        const double minimo = aparar(P + kFolgaSerra);

        while (N > 0) {
            const int i = estoque_.primeiraQueServe(lista_, minimo);
            if (i < 0)
                return deBarrasNovas(peca, N, perfil);

            const Sobra usada = estoque_.linha(i);
            const double S = usada.medida;
            const double A = usada.qtde;
            const Encaixe e = calcularEncaixe(S, P, N);
            LinhaRelSobras rel = inicioRel(peca, S, A, N);
            estoque_.remover(i);

            if (A > e.m) {
                const double sobram = A - e.m;
                // The pieces not needed go back whole, even for a profile
                // missing from the catalogue (then with their share of the
                // consumed row's weight).
                Sobra volta{0,
                            peca.perfil,
                            S,
                            sobram,
                            perfil ? perfil->grama * sobram * S : usada.quilos * sobram / A,
                            false};
                estoque_.acrescentar(volta, lista_);
                rel.sobra1 = S;
                rel.qtde1 = sobram;
                guardarRestos(peca, e, perfil, rel, 2);
                N = 0;
            } else if (A == e.m) {
                guardarRestos(peca, e, perfil, rel, 1);
                N = 0;
            } else {
                if (e.r1 > kLimiteSobra) {
                    guardar(peca, e.r1, A, perfil);
                    rel.sobra2 = e.r1;
                    rel.qtde2 = A;
                }
                N = aparar(N - e.n * A);
                rel.falta = N;
            }
            plano_.relsobras.append(std::move(rel));
        }
        return true;
    }

private:
    bool deBarrasNovas(ProdutoVenda& peca, double N, const Perfil* perfil)
    {
        const double T = peca.tmbarra;
        const double P = peca.medida;
        if (!(aparar(T) >= aparar(P)))
            return false;
        const Encaixe e = calcularEncaixe(T, P, N);
        peca.barras = e.m;
        peca.tmBarras = T;
        if (perfil) {
            const double quilos = T * perfil->grama * e.m;
            peca.totalQuiloBarras = quilos;
            if (const auto preco = catalogo_.aluminio.porEspecie(peca.especie))
                peca.preco = *preco * quilos;
        }
        LinhaRelSobras rel = inicioRel(peca, T, e.m, N);
        rel.barraNova = true;
        guardarRestos(peca, e, perfil, rel, 1);
        plano_.relsobras.append(std::move(rel));
        return true;
    }

    static LinhaRelSobras inicioRel(const ProdutoVenda& peca, double medida, double qtde, double N)
    {
        LinhaRelSobras rel;
        rel.perfil = peca.perfil;
        rel.produto = peca.produto;
        rel.medida = medida;
        rel.qtde = qtde;
        rel.corte = peca.medida;
        rel.qtdecorte = N;
        return rel;
    }

    // The remainders of the stock lengths used, into slots `primeiro` and
    // `primeiro` + 1 of the report row.
    void guardarRestos(const ProdutoVenda& peca, const Encaixe& e, const Perfil* perfil,
                       LinhaRelSobras& rel, int primeiro)
    {
        std::optional<std::pair<double, double>> a, b; // (length, count) for the two slots
        if (!e.cheio) {
            if (e.m > 1 && e.r1 > kLimiteSobra)
                a = std::pair{e.r1, e.m - 1};
            if (e.r2 > kLimiteSobra)
                b = std::pair{e.r2, 1.0};
        } else {
            if (e.m > 1 && e.r1 > kLimiteSobra)
                a = std::pair{e.r1, e.m};
            if (e.m == 1 && e.r1 > kLimiteSobra)
                b = std::pair{e.r1, 1.0};
        }
        const auto escrever = [&](int slot, const std::pair<double, double>& v) {
            guardar(peca, v.first, v.second, perfil);
            std::optional<double>* campos[][2] = {
                {&rel.sobra1, &rel.qtde1}, {&rel.sobra2, &rel.qtde2}, {&rel.sobra3, &rel.qtde3}};
            *campos[slot - 1][0] = v.first;
            *campos[slot - 1][1] = v.second;
        };
        if (a)
            escrever(primeiro, *a);
        if (b)
            escrever(primeiro + 1, *b);
    }

    // A new leftover row; none for a profile missing from the catalogue.
    void guardar(const ProdutoVenda& peca, double medida, double qtde, const Perfil* perfil)
    {
        if (!perfil)
            return;
        estoque_.acrescentar(
            Sobra{0, peca.perfil, medida, qtde, perfil->grama * qtde * medida, false}, lista_);
    }

    Estoque& estoque_;
    int lista_ = -1; // the stock list of the profile of the piece being cut
    QString codigo_; // that profile's code as the row spells it
    const Perfil* perfil_ = nullptr;
    bool buscado_ = false;
    const Catalogo& catalogo_;
    PlanoBarras& plano_;
};

} // namespace

std::vector<int> ordemDeCorte(const QList<ProdutoVenda>& pecas)
{
    // The keys side by side: sorting them beats reaching into the rows.
    struct Chave {
        qint64 codigo;
        double medida;
        int linha;
    };
    std::vector<Chave> chaves;
    chaves.reserve(static_cast<size_t>(pecas.size()));
    for (qsizetype i = 0; i < pecas.size(); ++i) {
        const double m = pecas[i].medida;
        chaves.push_back({pecas[i].codigoPerfil, std::isnan(m) ? -HUGE_VAL : m, int(i)});
    }
    std::stable_sort(chaves.begin(), chaves.end(), [](const Chave& a, const Chave& b) {
        if (a.codigo != b.codigo)
            return a.codigo > b.codigo;
        return a.medida > b.medida;
    });
    std::vector<int> ordem;
    ordem.reserve(chaves.size());
    for (const Chave& c : chaves)
        ordem.push_back(c.linha);
    return ordem;
}

PlanoBarras cortarBarras(QList<ProdutoVenda>& pecas, QList<Sobra>& estoque,
                         const Catalogo& catalogo, const AvancoCorte& avanco)
{
    PlanoBarras plano;
    Estoque est(std::move(estoque));
    Corte corte(est, catalogo, plano);

    for (int i : ordemDeCorte(pecas)) {
        if (avanco)
            avanco();
        if (!corte.cortar(pecas[i])) {
            plano.interrompidaEm = i;
            break;
        }
    }
    estoque = est.restantes();
    return plano;
}

bool CalcularBarras(Trabalho& t)
{
    const Catalogo& cat = t.catalogo;
    // Leftovers the user did not confirm are dropped; the confirmed ones
    // become ordinary stock for this job.
    t.sobras.removeIf([](const Sobra& s) { return !s.usado; });
    t.relSobras.clear();
    for (Sobra& s : t.sobras)
        s.usado = false;
    // The placeholder: shorter than any piece plus the allowance, never used;
    // the finishing phase removes it (the only row still marked usado).
    t.sobras.append(Sobra{0, QString::fromUtf16(kPerfilMarcador), kMedidaMarcador, 1, 0, true});
    // Bars of the sale that are already available serve as leftover stock.
    for (const BarraAdicional& b : std::as_const(t.barrasAdicionais)) {
        if (b.comprar)
            continue;
        const Perfil* p = cat.perfil(b.perfil);
        t.sobras.append(
            Sobra{0, b.perfil, b.medida, b.qtde, p ? p->grama * b.qtde * b.medida : 0, false});
    }

    PlanoBarras plano = cortarBarras(t.produtosVendas, t.sobras, cat, [&t] { t.avancar(0.1); });
    t.relSobras = std::move(plano.relsobras); // emptied above
    if (plano.interrompidaEm) {
        const ProdutoVenda& p = t.produtosVendas[*plano.interrompidaEm];
        t.mensagens.append(
            {mensagemPecaMaiorQueBarra(p.perfil, p.medida, p.tmbarra), Icone::Nenhum, {}});
        return false;
    }
    return true;
}

} // namespace calc
