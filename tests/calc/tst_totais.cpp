// Price totals: a small job priced by hand into reltotal, the three margin
// modes with the final update of step 5, and the registration of costs.

#include "calc/compras.h"
#include "calc/totais.h"
#include "calc/trabalho.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace calc;
namespace rt = calc::reltotal;

namespace {

ProdutoVenda corte(qint64 seq, const QString& perfil, const QString& especie, double kg,
                   double preco, std::optional<double> kgBarras = {},
                   std::optional<double> precoBarras = {})
{
    ProdutoVenda p;
    p.sequencia = seq;
    p.produto = seq == 7 ? QString() : u"JAN"_s; // the sale's bars to buy have no product
    p.perfil = perfil;
    p.especie = especie;
    p.totalQuilo = kg;
    p.precoPerfil = preco;
    p.totalQuiloBarras = kgBarras;
    p.preco = precoBarras;
    return p;
}

VidroVenda vidro(qint64 seq, double total, double custo)
{
    VidroVenda v;
    v.sequencia = seq;
    v.total = total;
    v.custo = custo;
    return v;
}

AcessorioVenda acessorio(qint64 seq, double qtde, double porEmbalagem, double preco)
{
    AcessorioVenda a;
    a.sequencia = seq;
    a.qtdeAcessorio = qtde;
    a.qtdeEmbalagemVend = porEmbalagem;
    a.precoEmbalagem = preco;
    return a;
}

QVariantList pedido(double qtde, double porEmbalagem, double pacotes, double preco)
{
    PedidoAcessorio p;
    p.qtde = qtde;
    p.qtdeEmbalagemVend = porEmbalagem;
    p.pacotes = pacotes;
    p.precoEmbalagem = preco;
    p.total = Dinheiro::deDouble(pacotes * preco);
    return p.linha();
}

// Sale 7, finish at 12.50/kg. Item 101 (2 units): profile P1 (TUB) and P2
// (SOLNAT), glass 50 (cost 30), 3 of 10 units of a 7.00 package. Item 102
// (1 unit): glass only, 80 (cost 55.55), 5 of 4 units of a 1.00 package.
// A bar to buy of the sale (P1), leftovers of P1, P2 and an unknown profile.
Trabalho obra(double porcent, double reais)
{
    Trabalho t;
    Cabecalho& c = t.cabecalho;
    c.numeroVenda = 7;
    c.chaveVenda = 7;
    c.cliente = u"00012 - Maria Silva"_s;
    c.obra = u"Casa da praia"_s;
    c.cor = u"3 - Bronze - 1036 - Anodizado"_s;
    c.porcent = porcent;
    c.reais = reais;
    c.precoAcabamento = 12.5;
    PrecosAluminio& al = t.catalogo.aluminio;
    al.tubolar = 20;
    al.solido = 18;
    al.solMat = 15;
    al.cm2 = 25;
    al.usinado = 30;
    for (const auto& [cod, esp] : {std::pair{u"P1"_s, u"TUB"_s}, std::pair{u"P2"_s, u"SOLNAT"_s}}) {
        Perfil p;
        p.perfil = cod;
        p.especie = esp;
        t.catalogo.perfis.insert(chaveCodigo(cod), p);
    }
    Item a;
    a.sequencia = 101;
    a.produto = u"JAN"_s;
    a.produto2 = u"JAN"_s;
    a.largura = 1.2;
    a.altura = 1.0;
    a.qtde = 2;
    a.bandeira1 = 0.3;
    a.bandeira2 = 0.4;
    a.localizacao = u"Sala"_s;
    a.arr = u"JANELA DE CORRER"_s;
    Item b = a;
    b.sequencia = 102;
    b.produto = u"VID"_s;
    b.qtde = 1;
    t.itens = {a, b};
    t.produtosVendas = {corte(101, u"P1"_s, u"TUB"_s, 3.2, 64.0, 6.0, 120.0),
                        corte(101, u"P2"_s, u"SOLNAT"_s, 1.1, 16.5),
                        corte(7, u"P1"_s, u"TUB"_s, 2.0, 40.0, 2.0, 40.0)};
    t.vidrosVendas = {vidro(101, 50, 30), vidro(102, 80, 55.55)};
    t.acessoriosVendas = {acessorio(101, 3, 10, 7), acessorio(102, 5, 4, 1)};
    t.pedidoAcessorios = {pedido(3, 10, 1, 7), pedido(5, 4, 2, 1)};
    t.sobras = {Sobra{1, u"P1"_s, 1, 1, 0.5, false}, Sobra{2, u"P2"_s, 1, 1, 0.3, false},
                Sobra{3, u"ZZ"_s, 1, 1, 0.2, false}};
    return t;
}

double v(const QVariantList& l, int coluna)
{
    return l.at(coluna).toDouble();
}

} // namespace

class TstTotais : public QObject {
    Q_OBJECT

private slots:
    void obraCalculadaAMao();
    void modosDeMargem_data();
    void modosDeMargem();
    void semItens();
    void semAcessoriosNemDivisores();
    void registrarGastos();
    void barrasAComprarNaoSaoDeItem();
    void figurasDasListasNaoSaoCortadasAntes();
};

// Every value worked out by hand (percent mode, 10 %).
void TstTotais::obraCalculadaAMao()
{
    Trabalho t = obra(10, 0);
    const TotaisObra o = calcularTotaisObra(t);
    QCOMPARE(o.KF.texto(), u"5,2000"_s);          // SOLNAT left out
    QCOMPARE(o.TotPrcAno.texto(), u"65,0000"_s);  // 12.5 x 5.2
    QCOMPARE(o.TotBrtObr.texto(), u"280,0500"_s); // 65 + 120.5 + 9 + 85.55
    QCOMPARE(o.TotSbrAlu.texto(), u"1,0000"_s);
    // 20 x 0.5 + 15 x 0.3 + 15 x 0.2 (unknown kind: the column before) + 12.5 x (0.5 + 0.2)
    QCOMPARE(o.TotSbrAnoAlu.texto(), u"26,2500"_s);
    QCOMPARE(o.TotPrcSbrAce.texto(), u"5,6500"_s);   // (7 - 2.1) + (2 - 1.25)
    QCOMPARE(o.totalmaoobra.texto(), u"28,0000"_s);  // 28,005 to the centavo, ties to even
    QCOMPARE(o.TotGeralObra.texto(), u"352,5000"_s); // 28 + 280.05 + (130 - 85.55)
    QCOMPARE(o.percasTotais.texto(), u"11,3908"_s);  // 31.9 / 280.05 x 100 = 11.390823...
    QCOMPARE(o.PorPerAce.texto(), u"62,7778"_s);     // 5.65 / 9 x 100
    QCOMPARE(o.PorPerAlu.texto(), u"11,6667"_s);     // 26.25 / (160 + 65) x 100

    CalcularTotais(t);
    QCOMPARE(t.relTotal.size(), 3);
    const QVariantList& a = t.relTotal[0];
    QCOMPARE(a.size(), int(rt::kColunas));
    QCOMPARE(a[rt::numvenda].toLongLong(), 7);
    QCOMPARE(a[rt::produto].toString(), u"JAN"_s);
    QCOMPARE(v(a, rt::LarguraProduto), 1.2);
    QCOMPARE(v(a, rt::qtdeProduto), 2.0);
    QCOMPARE(a[rt::Localizacao].toString(), u"Sala"_s);
    QCOMPARE(v(a, rt::Pesounitario), 2.15); // 4.3 / 2
    QCOMPARE(v(a, rt::pesoTotal), 4.3);
    // The finish once, on the TUB kilograms only (the SOLNAT 1.1 kg take none):
    // U = (80.5 + 30 + 2.1 + 3.2 x 12.5) / 2 = 76.30; VU = 76.30 + 10 % = 83.93
    QCOMPARE(v(a, rt::valorUnitario), 83.93);
    QCOMPARE(v(a, rt::valorTotal), 167.86);
    QCOMPARE(v(a, rt::MaoObr), 7.63); // VU - U as printed
    QCOMPARE(v(a, rt::precosAcessorio), 2.1);
    QCOMPARE(v(a, rt::precoAluminio), 80.5);
    QCOMPARE(v(a, rt::GstTot), 152.6); // 80.5 + 40 + 2.1 + 30: the item's own finish
    QCOMPARE(v(a, rt::qtdePcCalculada), 3.0);
    QCOMPARE(v(a, rt::TotKgBar), 8.0);
    QCOMPARE(v(a, rt::TotPrcAlu), 160.0);
    QCOMPARE(v(a, rt::TotPrcAce), 9.0);
    QCOMPARE(v(a, rt::totpesoliquido), 6.3);
    QCOMPARE(v(a, rt::bandeira1), 0.3);
    QCOMPARE(v(a, rt::bandeira3), 120.5); // TotPrcPer
    QCOMPARE(v(a, rt::totvidro), 130.0);
    QCOMPARE(v(a, rt::totvidroUni), 50.0);
    QCOMPARE(a[rt::SeqVend].toLongLong(), 101);
    QCOMPARE(a[rt::NCliente].toString(), u"00012 - Maria Silva"_s);
    QCOMPARE(a[rt::NObra].toString(), u"Casa da praia"_s);
    QCOMPARE(a[rt::cor].toString(), u"3 - Bronze - 1036 - Anodizado"_s);
    QCOMPARE(a[rt::obs].toString(), u"JANELA DE CORRER"_s);

    const QVariantList& b = t.relTotal[1];
    QCOMPARE(v(b, rt::Pesounitario), 0.0);
    QCOMPARE(v(b, rt::valorUnitario), 62.48); // (55.55 + 1.25) / 1 + 10 %: no aluminium
    QCOMPARE(v(b, rt::MaoObr), 5.68);
    QCOMPARE(v(b, rt::GstTot), 56.8); // no aluminium, no finish

    // The sale's bar to buy, a line of its own after the items: 2 kg of TUB,
    // 40 by length + 12.5 x 2 of finish = 65.00; + 10 % = 71.50.
    const QVariantList& barras = t.relTotal[2];
    QCOMPARE(barras[rt::SeqVend].toLongLong(), 0);
    QCOMPARE(barras[rt::produto].toString(), QString());
    QCOMPARE(barras[rt::obs].toString(), kLinhaBarrasAdicionais.toString());
    QCOMPARE(v(barras, rt::qtdeProduto), 1.0);
    QCOMPARE(v(barras, rt::precoAluminio), 40.0);
    QCOMPARE(v(barras, rt::pesoTotal), 2.0);
    QCOMPARE(v(barras, rt::GstTot), 65.0);
    QCOMPARE(v(barras, rt::valorUnitario), 71.5);
    QCOMPARE(v(barras, rt::valorTotal), 71.5);
    QCOMPARE(v(barras, rt::MaoObr), 6.5);
    // Sum of MaoObr > 0: TotGeralObra becomes the sum of valor total on every
    // row, 167.86 + 62.48 + 71.50: the printed lines add up to the total, the
    // bar bought on top included.
    for (const QVariantList& l : std::as_const(t.relTotal)) {
        QCOMPARE(v(l, rt::TotGeralObra), 301.84);
        QCOMPARE(v(l, rt::totalmaoobra), 28.0);
    }
}

void TstTotais::modosDeMargem_data()
{
    QTest::addColumn<double>("porcent");
    QTest::addColumn<double>("reais");
    QTest::addColumn<bool>("margemNoVidro");
    QTest::addColumn<double>("valorUnitario"); // item 101
    QTest::addColumn<double>("maoObr");        // item 101
    QTest::addColumn<double>("totalmaoobra");  // every row, after step 5
    QTest::addColumn<double>("totGeralObra");  // every row, after step 5
    // Plain: U with the glass sale price; labour = glass margin, summed in step 5.
    // U = (80.5 + 50 + 2.1 + 3.2 x 12.5) / 2 = 86.30 with the glass sale price.
    QTest::newRow("plain") << 0.0 << 0.0 << true << 86.3 << 20.0 << 44.45 << 324.5;
    QTest::newRow("plain, no glass margin") << 0.0 << 0.0 << false << 76.3 << 0.0 << 0.0 << 280.05;
    // Per kg: 130 + 6.3 x 50 - 280.05; TotGeralObra replaced by the sum of
    // valor total, 2 x 86.30 + 81.25 + the bar to buy at cost, 65.00.
    QTest::newRow("per kg") << 0.0 << 50.0 << true << 86.3 << 20.0 << 164.95 << 318.85;
    QTest::newRow("per kg, not positive") << 0.0 << 10.0 << true << 86.3 << 20.0 << 0.0 << 318.85;
    QTest::newRow("per kg, no glass margin")
        << 0.0 << 50.0 << false << 76.3 << 0.0 << 164.95 - 44.45 << 280.05 + 164.95 - 44.45;
}

void TstTotais::modosDeMargem()
{
    QFETCH(double, porcent);
    QFETCH(double, reais);
    QFETCH(bool, margemNoVidro);
    QFETCH(double, valorUnitario);
    QFETCH(double, maoObr);
    QFETCH(double, totalmaoobra);
    QFETCH(double, totGeralObra);
    Trabalho t = obra(porcent, reais);
    if (!margemNoVidro)
        for (VidroVenda& vv : t.vidrosVendas)
            vv.total = vv.custo;
    CalcularTotais(t);
    QCOMPARE(t.relTotal.size(), 3); // the two items and the bar to buy
    QCOMPARE(v(t.relTotal[0], rt::valorUnitario), valorUnitario);
    QCOMPARE(v(t.relTotal[0], rt::MaoObr), maoObr);
    for (const QVariantList& l : std::as_const(t.relTotal)) {
        QCOMPARE(Dinheiro::deDouble(v(l, rt::totalmaoobra)), Dinheiro::deDouble(totalmaoobra));
        QCOMPARE(Dinheiro::deDouble(v(l, rt::TotGeralObra)), Dinheiro::deDouble(totGeralObra));
    }
}

void TstTotais::semItens()
{
    Trabalho t = obra(10, 0);
    t.itens.clear();
    t.relTotal = {QVariantList{1}};
    CalcularTotais(t);
    QVERIFY(t.relTotal.isEmpty());
    RegistrarGastos(t);
    QVERIFY(!t.gastos);
}

// No package bought: PorPerAce 0; an empty job divides by nothing; an item
// of quantity 0 is valued 0 instead of failing.
void TstTotais::semAcessoriosNemDivisores()
{
    Trabalho t = obra(10, 0);
    t.pedidoAcessorios.clear();
    const TotaisObra o = calcularTotaisObra(t);
    QCOMPARE(o.PorPerAce, Dinheiro());
    QCOMPARE(o.TotPrcSbrAce, Dinheiro());

    Trabalho vazio;
    const TotaisObra z = calcularTotaisObra(vazio);
    QCOMPARE(z.percasTotais, Dinheiro());
    QCOMPARE(z.PorPerAlu, Dinheiro());

    t.itens[0].qtde = 0;
    const TotaisItem i = calcularTotaisItem(t, o, t.itens[0]);
    QCOMPARE(i.U, Dinheiro());
    QCOMPARE(i.pesoUnitario, Dinheiro());
    QCOMPARE(i.KG.texto(), u"4,3000"_s);
}

void TstTotais::registrarGastos()
{
    Trabalho t = obra(10, 0);
    CalcularTotais(t);
    RegistrarGastos(t);
    QVERIFY(t.gastos);
    QCOMPARE(t.gastos->clienteNovo, u"00012 - Maria Silva"_s);
    QCOMPARE(t.gastos->clienteAtualizado, u"Maria Silva"_s);
    QCOMPARE(t.gastos->obra, u"Casa da praia"_s);
    QCOMPARE(t.gastos->qtdePecaCalculada, 3.0);
}

// The sale's bars to buy carry the sale number, which may equal an item key:
// they still count in the job's totals and in no item.
void TstTotais::barrasAComprarNaoSaoDeItem()
{
    Trabalho t = obra(10, 0);
    t.itens[0].sequencia = 7;
    for (ProdutoVenda& p : t.produtosVendas)
        if (p.sequencia == 101)
            p.sequencia = 7;
    for (AcessorioVenda& a : t.acessoriosVendas)
        if (a.sequencia == 101)
            a.sequencia = 7;
    for (VidroVenda& vv : t.vidrosVendas)
        if (vv.sequencia == 101)
            vv.sequencia = 7;
    CalcularTotais(t);
    QCOMPARE(v(t.relTotal[0], rt::precoAluminio), 80.5); // not 120.5
    QCOMPARE(v(t.relTotal[0], rt::pesoTotal), 4.3);
    QCOMPARE(v(t.relTotal[0], rt::valorUnitario), 83.93);
    QCOMPARE(v(t.relTotal[0], rt::bandeira3), 120.5); // the job total still has them
}

// Unit counts and leftover weights are doubles with more than four places:
// price x figure is rounded once, the figure itself is not cut to four places
// first (0.123456 kg x 15 = 1.85184, not 0.1235 x 15 = 1.8525).
void TstTotais::figurasDasListasNaoSaoCortadasAntes()
{
    Trabalho t = obra(10, 0);
    t.sobras = {Sobra{1, u"P2"_s, 1, 1, 0.123456, false}}; // SOLNAT: no finish part
    t.acessoriosVendas = {acessorio(101, 10.0 / 3, 1, 55)};
    t.pedidoAcessorios = {pedido(10.0 / 3, 1, 4, 55)};
    const TotaisObra o = calcularTotaisObra(t);
    QCOMPARE(o.TotSbrAnoAlu.texto(), u"1,8518"_s);
    QCOMPARE(o.TotPrcSbrAce.texto(), u"36,6667"_s); // 220 - 183.3333
    CalcularTotais(t);
    QCOMPARE(v(t.relTotal[0], rt::precosAcessorio), 183.3333);
}

QTEST_GUILESS_MAIN(TstTotais)
#include "tst_totais.moc"
