/*
 * Computes a quote's money figures: the job-wide totals, each item's totals, and the extra rows
 * for bars and accessories bought outside any item, then writes one relTotal row per item followed
 * by those extra rows. Sums of several terms go through the exact rational Exato and are rounded
 * once, either into a Dinheiro by arredondar or to the centavo by centavos. calcularTotaisObra
 * runs first because every row repeats the job figures and each item's finishing uses the job's
 * finishing price. RegistrarGastos reads the first relTotal row, so it comes after CalcularTotais.
 */
#include "calc/totais.h"

#include "calc/compras.h"

#include <QHash>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

// An exact rational over held four-place values, for computing one stored
// value with a single rounding.
struct Exato {
    // reduzir keeps n/d in lowest terms with d positive. A default Exato is 0/1, the starting
    // value of every sum.
    Int128 n = 0;
    Int128 d = 1; // > 0
};

// Euclid's algorithm on |a| with remainders taken positive. mdc(-12, 8) goes 12,8 → 8,4 → 4,0 and
// gives 4; mdc(0, d) gives d, so 0/d reduces to 0/1.
Int128 mdc(Int128 a, Int128 b)
{
    if (a < 0)
        a = -a;
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r < 0 ? -r : r;
    }
    return a;
}

// Moves the sign to the numerator and divides out the gcd. reduzir(6, -4) becomes -6/4 and then
// -3/2.
Exato reduzir(Int128 n, Int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Int128 g = mdc(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    return {n, d};
}

Exato X(Dinheiro v)
{
    // A Dinheiro as its integer units over Dinheiro::kEscala, so it enters the arithmetic with no
    // rounding.
    return reduzir(v.unidades(), Dinheiro::kEscala);
}
Exato operator+(Exato a, Exato b)
{
    // Cross-multiplication in Int128; each result is reduced again before the next operation.
    return reduzir(a.n * b.d + b.n * a.d, a.d * b.d);
}
Exato operator-(Exato a, Exato b)
{
    return reduzir(a.n * b.d - b.n * a.d, a.d * b.d);
}
Exato operator*(Exato a, Exato b)
{
    return reduzir(a.n * b.n, a.d * b.d);
}
// b must not be 0.
Exato operator/(Exato a, Exato b)
{
    // Multiplies by the reciprocal. A negative b leaves the denominator negative, and reduzir
    // moves the sign back.
    return reduzir(a.n * b.d, a.d * b.n);
}
Dinheiro arredondar(Exato x)
{
    // Rounds the exact value once into a Dinheiro with deFracao; centavos below rounds to the
    // centavo instead.
    return Dinheiro::deFracao(x.n, x.d);
}
// The job's one rounding rule for a figure that is printed: to the centavo,
// ties to even, once.
Dinheiro centavos(Exato x)
{
    return Dinheiro::centavosDeFracao(x.n, x.d);
}

Dinheiro D(double v)
{
    return Dinheiro::deDouble(v);
}
const Exato kCem = {100, 1};

bool semAcabamento(const QString& especie)
{
    // Kinds compared case-insensitively. Their kilograms are left out of every kilogram total that
    // is multiplied by the finishing price F.
    for (const char16_t* k : {u"SOL/CM", u"NAT", u"SOLNAT"})
        if (especie.compare(QStringView(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A row of the quote's bars to buy: the sale number as its sequence and no
// product. It belongs to no item, even when the sale number equals an item
// key.
bool barraAComprar(const Cabecalho& cab, const ProdutoVenda& p)
{
    return p.sequencia == cab.numeroVenda && p.produto.isEmpty();
}

// Sums of the lists of one item.
struct SomasItem {
    // From where they are summed: pp profile prices, kg kilograms, kf kilograms that take
    // finishing, vp glass sale totals, vc glass costs, and ac the exact accessory value.
    double pp = 0, kg = 0, kf = 0, vp = 0, vc = 0;
    Exato ac;
};

// The units used at package price per unit. The list's figures are doubles:
// the term is computed from them as they stand and rounded once, never from
// operands cut to four places first. nullopt when the package size is 0.
std::optional<Dinheiro> precoDasUnidades(double qtde, double precoEmbalagem, double porEmbalagem)
{
    // Both 0 and NaN package sizes give nullopt. 10 units of a package priced 50 that holds 4 give
    // D(125).
    if (porEmbalagem == 0 || std::isnan(porEmbalagem))
        return std::nullopt;
    return D(qtde * precoEmbalagem / porEmbalagem);
}

void somarAcessorio(SomasItem& s, const AcessorioVenda& a)
{
    // An accessory with no package size adds nothing to the item.
    if (const auto v = precoDasUnidades(a.qtdeAcessorio, a.precoEmbalagem, a.qtdeEmbalagemVend))
        s.ac = s.ac + X(*v);
}

TotaisItem valoresItem(const Cabecalho& cab, const TotaisObra& o, const Item& item,
                       const SomasItem& s)
{
    const ModoMargem modo = modoMargem(cab);
    const Dinheiro pct = D(cab.porcent);
    TotaisItem r;
    r.Q = D(item.qtde);
    r.PP = D(s.pp);
    r.KG = D(s.kg);
    r.VP = D(s.vp);
    r.VC = D(s.vc);
    r.AC = arredondar(s.ac);
    r.KF = D(s.kf);
    // The item's finishing is its finishing kilograms times the job's price F, rounded once.
    r.acabamento = arredondar(X(r.KF) * X(o.F));
    // The unit cost takes the glass cost in Percentual mode and the glass sale total in the other
    // modes.
    const Dinheiro vidro = modo == ModoMargem::Percentual ? r.VC : r.VP;
    // With Q zero, U is not computed. pesoUnitario below is also skipped in that case.
    if (!r.Q.zero()) {
        const Exato custo = X(r.PP) + X(vidro) + X(r.AC) + X(r.acabamento);
        r.U = centavos(custo / X(r.Q));
    }
    // With U 200 and porcent 30, VU is 200 + 60 = 260 and, in Percentual mode, MaoObr is 60.
    r.VU = centavos(X(r.U) + X(r.U) * X(pct) / kCem);
    if (modo == ModoMargem::Percentual) {
        r.MaoObr = r.VU - r.U;
    } else {
        // In the other modes, labour is the glass margin VP − VC, never below zero.
        r.MaoObr = r.VP - r.VC;
        if (r.MaoObr <= Dinheiro())
            r.MaoObr = {};
    }
    // GstTot always counts the glass cost VC, whatever the mode.
    r.GstTot = r.PP + r.acabamento + r.AC + r.VC;
    if (!r.KG.zero() && !r.Q.zero())
        r.pesoUnitario = arredondar(X(r.KG) / X(r.Q));
    r.valorTotal = centavos(X(r.Q) * X(r.VU));
    return r;
}

// Price column of a leftover's kind, lower case: "tub", "sol", "solnat",
// "sol/cm", "uzin"; nullopt for any other kind.
std::optional<double> precoSobra(const PrecosAluminio& p, const QString& especie)
{
    // The kind is lower-cased before it is compared.
    const QString e = especie.toLower();
    if (e == u"tub")
        return p.tubolar;
    if (e == u"sol")
        return p.solido;
    if (e == u"solnat")
        return p.solMat;
    if (e == u"sol/cm")
        return p.cm2;
    if (e == u"uzin")
        return p.usinado;
    return std::nullopt;
}

} // namespace

// The first non-zero of porcent and reais picks the mode: porcent 10 with reais 5 gives
// Percentual, and both zero gives Simples. Zero is tested after conversion to Dinheiro.
ModoMargem modoMargem(const Cabecalho& c)
{
    if (!D(c.porcent).zero())
        return ModoMargem::Percentual;
    if (!D(c.reais).zero())
        return ModoMargem::PorQuilo;
    return ModoMargem::Simples;
}

// Sums the job's lists whole. Unlike the item sums, this includes the bars to buy, and accessories
// come from pedidoAcessorios.
TotaisObra calcularTotaisObra(const Trabalho& t)
{
    const Cabecalho& cab = t.cabecalho;
    const Catalogo& cat = t.catalogo;
    TotaisObra o;
    o.F = D(cab.precoAcabamento);

    double kf = 0, prcPer = 0, kgVen = 0, kgBar = 0, prcAlu = 0;
    for (const ProdutoVenda& p : t.produtosVendas) {
        if (!semAcabamento(p.especie))
            kf += p.totalQuilo;
        prcPer += p.precoPerfil;
        kgVen += p.totalQuilo;
        kgBar += p.totalQuiloBarras.value_or(0);
        prcAlu += p.preco.value_or(0);
    }
    o.KF = D(kf);
    // TotPrcPer, CV and PV are rounded to the centavo, like TotPrcAno and each accessory total, so
    // TotBrtObr adds centavo values only.
    o.TotPrcPer = D(prcPer).centavos();
    o.TotKgVen = D(kgVen);
    o.TotKgBarVen = D(kgBar);
    o.TotPrcAlu = D(prcAlu);

    double qtd = 0;
    for (const Item& i : t.itens)
        qtd += i.qtde;
    o.QtdPecCal = D(qtd);

    double cv = 0, pv = 0;
    for (const VidroVenda& v : t.vidrosVendas) {
        cv += v.custo;
        pv += v.total;
    }
    o.CV = D(cv).centavos();
    o.PV = D(pv).centavos();

    Exato sbrAce;
    for (const QVariantList& l : t.pedidoAcessorios) {
        const PedidoAcessorio p = PedidoAcessorio::deLinha(l);
        o.TotPrcAce += p.total.centavos();
        if (const auto usado = precoDasUnidades(p.qtde, p.precoEmbalagem, p.qtdeEmbalagemVend))
            sbrAce = sbrAce + X(p.total) - X(*usado);
    }
    o.TotPrcSbrAce = arredondar(sbrAce);

    o.TotPrcAno = centavos(X(o.F) * X(o.KF));
    o.TotBrtObr = o.TotPrcAno + o.TotPrcPer + o.TotPrcAce + o.CV;

    double kgSobras = 0, kgComAcabamento = 0;
    Exato valorSobras;
    // The price starts at the tubular price and carries over from the last leftover whose kind has
    // a price column. A leftover with no catalogue profile, or of another kind, takes the previous
    // leftover's price.
    double precoAnterior = cat.aluminio.tubolar;
    for (const Sobra& s : t.sobras) {
        kgSobras += s.quilos;
        const Perfil* p = cat.perfil(s.perfil);
        const QString especie = p ? p->especie : QString();
        if (const auto preco = precoSobra(cat.aluminio, especie))
            precoAnterior = *preco;
        // price x kilograms from the figures as they stand, rounded once.
        valorSobras = valorSobras + X(D(precoAnterior * s.quilos));
        if (!semAcabamento(especie))
            kgComAcabamento += s.quilos;
    }
    o.TotSbrAlu = D(kgSobras);
    // The value of the leftovers plus the finishing on their finishing-bearing kilograms, rounded
    // once.
    o.TotSbrAnoAlu = arredondar(valorSobras + X(o.F) * X(D(kgComAcabamento)));

    // In Percentual, labour is gross × porcent / 100. In PorQuilo it is glass sale + kilograms
    // sold × reais − gross, floored at 0: PV 1000, 200 kg and reais 10 against gross 2500 give
    // 500. In Simples it stays at its default.
    switch (modoMargem(cab)) {
    case ModoMargem::Percentual:
        o.totalmaoobra = centavos(X(o.TotBrtObr) * X(D(cab.porcent)) / kCem);
        break;
    case ModoMargem::PorQuilo: {
        const Dinheiro v = centavos(X(o.PV) + X(o.TotKgVen) * X(D(cab.reais)) - X(o.TotBrtObr));
        o.totalmaoobra = v > Dinheiro() ? v : Dinheiro();
        break;
    }
    case ModoMargem::Simples:
        break;
    }
    // Gross counts only the glass cost, so the glass margin PV − CV is added here.
    o.TotGeralObra = o.totalmaoobra + o.TotBrtObr + (o.PV - o.CV);

    // Each percentage is computed only when its divisor is non-zero and otherwise keeps its
    // default.
    if (!o.TotBrtObr.zero())
        o.percasTotais =
            arredondar((X(o.TotSbrAnoAlu) + X(o.TotPrcSbrAce)) * kCem / X(o.TotBrtObr));
    if (!o.TotPrcSbrAce.zero() && !o.TotPrcAce.zero())
        o.PorPerAce = arredondar(X(o.TotPrcSbrAce) * kCem / X(o.TotPrcAce));
    const Dinheiro divisorAlu = o.TotPrcAlu + o.TotPrcAno;
    if (!divisorAlu.zero())
        o.PorPerAlu = arredondar(X(o.TotSbrAnoAlu) * kCem / X(divisorAlu));
    return o;
}

// One item's totals. Bars and accessories to buy are left out, as in CalcularTotais' grouping.
TotaisItem calcularTotaisItem(const Trabalho& t, const TotaisObra& o, const Item& item)
{
    SomasItem s;
    for (const ProdutoVenda& p : t.produtosVendas)
        if (p.sequencia == item.sequencia && !barraAComprar(t.cabecalho, p)) {
            s.pp += p.precoPerfil;
            s.kg += p.totalQuilo;
            if (!semAcabamento(p.especie))
                s.kf += p.totalQuilo;
        }
    for (const VidroVenda& v : t.vidrosVendas)
        if (v.sequencia == item.sequencia) {
            s.vp += v.total;
            s.vc += v.custo;
        }
    for (const AcessorioVenda& a : t.acessoriosVendas)
        if (a.sequencia == item.sequencia && !a.acessorioAComprar)
            somarAcessorio(s, a);
    return valoresItem(t.cabecalho, o, item, s);
}

TotaisAdicionais calcularTotaisAdicionais(const Trabalho& t, const TotaisObra& o)
{
    const Cabecalho& cab = t.cabecalho;
    // Each is valued as an item of quantity 1 with no glass: the margin of
    // the quote applies to it as to any item.
    Item um;
    um.qtde = 1;
    TotaisAdicionais r;
    SomasItem barras;
    bool haBarras = false;
    for (const ProdutoVenda& p : t.produtosVendas)
        if (barraAComprar(cab, p)) {
            haBarras = true;
            barras.pp += p.precoPerfil;
            barras.kg += p.totalQuilo;
            if (!semAcabamento(p.especie))
                barras.kf += p.totalQuilo;
        }
    // Set whenever at least one bar row exists, even if its sums are zero.
    if (haBarras)
        r.barras = valoresItem(cab, o, um, barras);
    SomasItem acessorios;
    bool haAcessorios = false;
    for (const AcessorioVenda& a : t.acessoriosVendas)
        if (a.acessorioAComprar) {
            haAcessorios = true;
            // Bought in whole packages of their own.
            acessorios.ac = acessorios.ac + X(D(a.totalPrecoEmbalagem));
        }
    if (haAcessorios)
        r.acessorios = valoresItem(cab, o, um, acessorios);
    return r;
}

void CalcularTotais(Trabalho& t)
{
    // Cleared first, so a job with no items ends with no rows.
    t.relTotal.clear();
    if (t.itens.isEmpty())
        return;
    const Cabecalho& cab = t.cabecalho;
    const TotaisObra o = calcularTotaisObra(t);

    // The lists grouped by item once, in list order. An item's rows come
    // together: its sums are looked up when the item changes (a pointer into
    // the hash holds until the next insert).
    QHash<qint64, SomasItem> somas;
    somas.reserve(t.itens.size());
    std::optional<qint64> item;
    SomasItem* doItem = nullptr;
    // Looks up the hash only when the sequence differs from the previous call. operator[] can
    // insert and move entries, and an insert happens only on such a lookup, so the cached pointer
    // always points into the current table. Rows of an item split into separate runs land in the
    // same entry.
    const auto somasDe = [&](qint64 sequencia) -> SomasItem& {
        if (!item || *item != sequencia) {
            item = sequencia;
            doItem = &somas[sequencia];
        }
        return *doItem;
    };
    for (const ProdutoVenda& p : std::as_const(t.produtosVendas)) {
        if (barraAComprar(cab, p))
            continue;
        SomasItem& s = somasDe(p.sequencia);
        s.pp += p.precoPerfil;
        s.kg += p.totalQuilo;
        if (!semAcabamento(p.especie))
            s.kf += p.totalQuilo;
    }
    for (const VidroVenda& v : std::as_const(t.vidrosVendas)) {
        SomasItem& s = somasDe(v.sequencia);
        s.vp += v.total;
        s.vc += v.custo;
    }
    for (const AcessorioVenda& a : std::as_const(t.acessoriosVendas))
        if (!a.acessorioAComprar) // the quote's own: in the job's total only
            somarAcessorio(somasDe(a.sequencia), a);

    Dinheiro somaValorTotal, somaMaoObr;
    // Every money figure is stored in the row as a double.
    const auto dd = [](Dinheiro v) { return QVariant(v.paraDouble()); };
    // Fills one row with the job figures and the item's figures, and adds its valorTotal and
    // MaoObr to the running sums. The extra rows are included in those sums.
    const auto linha = [&](const TotaisItem& r) {
        somaValorTotal += r.valorTotal;
        somaMaoObr += r.MaoObr;
        QVariantList l(reltotal::kColunas);
        l[reltotal::numvenda] = cab.numeroVenda;
        l[reltotal::Pesounitario] = dd(r.pesoUnitario);
        l[reltotal::pesoTotal] = dd(r.KG);
        l[reltotal::valorUnitario] = dd(r.VU);
        l[reltotal::valorTotal] = dd(r.valorTotal);
        l[reltotal::qtdePcCalculada] = dd(o.QtdPecCal);
        l[reltotal::TotBrtObr] = dd(o.TotBrtObr);
        l[reltotal::MaoObr] = dd(r.MaoObr);
        l[reltotal::percasTotais] = dd(o.percasTotais);
        l[reltotal::precosAcessorio] = dd(r.AC);
        l[reltotal::TotKgBar] = dd(o.TotKgBarVen);
        l[reltotal::precoAluminio] = dd(r.PP);
        l[reltotal::precoAnodizacao] = dd(o.TotPrcAno);
        l[reltotal::TotSbrAlu] = dd(o.TotSbrAlu);
        l[reltotal::TotPrcSbrAce] = dd(o.TotPrcSbrAce);
        l[reltotal::TotSbrAnoAlu] = dd(o.TotSbrAnoAlu);
        l[reltotal::totalmaoobra] = dd(o.totalmaoobra);
        l[reltotal::TotGeralObra] = dd(o.TotGeralObra);
        l[reltotal::GstTot] = dd(r.GstTot);
        l[reltotal::TotPrcAlu] = dd(o.TotPrcAlu);
        l[reltotal::TotPrcAce] = dd(o.TotPrcAce);
        l[reltotal::TotPrcAno] = dd(o.TotPrcAno);
        l[reltotal::PorPerAce] = dd(o.PorPerAce);
        l[reltotal::PorPerAlu] = dd(o.PorPerAlu);
        l[reltotal::NCliente] = cab.cliente;
        l[reltotal::NObra] = cab.obra;
        l[reltotal::totpesoliquido] = dd(o.TotKgVen);
        l[reltotal::bandeira3] = dd(o.TotPrcPer);
        l[reltotal::cor] = cab.cor;
        l[reltotal::totvidro] = dd(o.PV);
        l[reltotal::totvidroUni] = dd(r.VP);
        return l;
    };
    for (const Item& item : t.itens) {
        // An item with no rows in the lists gets a default SomasItem through value(), so its sums
        // are zero.
        const TotaisItem r = valoresItem(cab, o, item, somas.value(item.sequencia));
        QVariantList l = linha(r);
        l[reltotal::produto] = item.produto;
        l[reltotal::AlturaProduto] = item.altura;
        l[reltotal::LarguraProduto] = item.largura;
        l[reltotal::qtdeProduto] = item.qtde;
        l[reltotal::Localizacao] = item.localizacao;
        l[reltotal::SeqVend] = item.sequencia;
        l[reltotal::bandeira1] = item.bandeira1;
        l[reltotal::bandeira2] = item.bandeira2;
        l[reltotal::produto2] = item.produto2;
        l[reltotal::obs] = item.arr;
        t.relTotal.append(std::move(l));
    }
    const TotaisAdicionais adicionais = calcularTotaisAdicionais(t, o);
    // Each extra row is written only when present, with blank product fields, quantity 1, SeqVend
    // 0 and its description in obs.
    for (const auto& [valores, descricao] :
         {std::pair{adicionais.barras, kLinhaBarrasAdicionais},
          std::pair{adicionais.acessorios, kLinhaAcessoriosAdicionais}}) {
        if (!valores)
            continue;
        QVariantList l = linha(*valores);
        l[reltotal::produto] = QString();
        l[reltotal::AlturaProduto] = 0.0;
        l[reltotal::LarguraProduto] = 0.0;
        l[reltotal::qtdeProduto] = 1.0;
        l[reltotal::Localizacao] = QString();
        l[reltotal::SeqVend] = 0;
        l[reltotal::bandeira1] = 0.0;
        l[reltotal::bandeira2] = 0.0;
        l[reltotal::produto2] = QString();
        l[reltotal::obs] = descricao.toString();
        t.relTotal.append(std::move(l));
    }

    // After all rows: in Simples, every row's totalmaoobra becomes the summed MaoObr. Otherwise,
    // when that sum is positive, every row's TotGeralObra becomes the summed valorTotal, e.g. 100
    // + 250 = 350 on each row.
    if (modoMargem(cab) == ModoMargem::Simples) {
        for (QVariantList& l : t.relTotal)
            l[reltotal::totalmaoobra] = dd(somaMaoObr);
    } else if (somaMaoObr > Dinheiro()) {
        for (QVariantList& l : t.relTotal)
            l[reltotal::TotGeralObra] = dd(somaValorTotal);
    }
}

void RegistrarGastos(Trabalho& t)
{
    // Reset first, so a job without relTotal rows records nothing.
    t.gastos.reset();
    if (t.relTotal.isEmpty())
        return;
    // Client, obra and piece count are the same on every row, as linha writes them from cab and o,
    // so the first row is enough.
    const QVariantList& l = t.relTotal.first();
    RegistroGastos g;
    g.clienteNovo = l.value(reltotal::NCliente).toString();
    // clienteAtualizado is the client text from its ninth character on.
    g.clienteAtualizado = g.clienteNovo.mid(8);
    g.obra = l.value(reltotal::NObra).toString();
    g.qtdePecaCalculada = l.value(reltotal::qtdePcCalculada).toDouble();
    t.gastos = g;
}

} // namespace calc
