// The per-item lists (profile cuts, glass, accessories), the glass labels,
// the counter-frame rule and the per-product totals, over an in-memory job.
#include "calc/finalizacao.h"
#include "calc/listas.h"
#include "calc/trabalho.h"
#include "platform/ui/dialogos.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace calc;

namespace {

// Builds the smallest job the list functions need, with one catalogue entry of each kind; the
// tests below derive their expected figures from these numbers.
Trabalho trabalhoBase()
{
    Trabalho t;
    t.cabecalho.numeroVenda = 1;
    t.cabecalho.chaveVenda = 1;
    t.cabecalho.precoAcabamento = 20;
    // From the assertions in perfis: code 10, 0.5 kg per metre, 2 per metre of length, species
    // SOL.
    Perfil p1{10, u"P1"_s, 0.5, 2, {}, u"SOL"_s};
    t.catalogo.perfis.insert(chaveCodigo(p1.perfil), p1);
    Acessorio a1;
    a1.alcan = u"A1"_s;
    a1.descricao = u"ROLDANA"_s;
    // Four units per package at cost 50 plus 10 % IPI, which the accessory tests expect as 55 per
    // package.
    a1.qtdeEmbalagem = 4;
    a1.precoCusto = 50;
    a1.ipi = 10;
    t.catalogo.acessorios.insert(chaveCodigo(a1.alcan), a1);
    // Price 100 and cost 60 per square metre: the vidros test gets 8.8 m² to 880 and 528.
    t.catalogo.precosVidro.insert(chaveCodigo(u"INCOLOR"_s), PrecoVidro{100, 60});
    Produto jan;
    jan.produto = u"JAN"_s;
    t.catalogo.produtos.append(jan);
    // The index holds the upper-case code, while itemBase asks for lower case, so every lookup
    // here exercises the case-insensitive match.
    t.catalogo.indiceProduto.insert(u"JAN"_s, 0);
    t.catalogo.produtosDoCatalogo = 1;
    return t;
}

// Sequence 7 is what the written rows are expected to carry back as their item key.
Item itemBase(double largura = 1.5, double altura = 2.1, double qtde = 3)
{
    Item i;
    i.sequencia = 7;
    i.codigoVenda = 1;
    i.produto = u"jan"_s; // codes are found whatever their case
    i.largura = largura;
    i.altura = altura;
    i.qtde = qtde;
    i.localizacao = u"Sala"_s;
    i.vidro = u"incolor"_s;
    return i;
}

Produto& jan(Trabalho& t)
{
    return t.catalogo.produtos[0];
}

} // namespace

class TestListas : public QObject {
    Q_OBJECT

private slots:
    void perfis_data();
    void perfis();
    void perfisParamComMensagem_data();
    void perfisParamComMensagem();
    void perfilForaDoCatalogo();
    void vidros();
    void acessorios_data();
    void acessorios();
    void acessorioAusentePulaORestoDoItem();
    void embalagemZeradaPara();
    void etiquetas_data();
    void etiquetas();
    void contramarcoEArremate();
    void totaisPorProduto();
    void progressoAcimaDeCem();
};

// Each row feeds perfis; the item is 1.5 x 2.1, quantity 3, with bandeira 1/2/3 set there.
void TestListas::perfis_data()
{
    QTest::addColumn<QString>("medida1");
    QTest::addColumn<double>("desconto");
    QTest::addColumn<double>("divisao");
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<double>("medidaEsperada");
    QTest::addColumn<double>("qtdeEsperada");

    // item 1,5 x 2,1, quantity 3; bandeira 1/2/3 = 0,5 / 0,25 / 4
    QTest::newRow("exemplo") << u"L"_s << 0.05 << 2.0 << u"2"_s << 0.725 << 6.0;
    // 1.5 - 2 is negative and is clamped to 0, while the count stays 3.
    QTest::newRow("desconto maior que a medida") << u"L"_s << 2.0 << 1.0 << u"1"_s << 0.0 << 3.0;
    // The rows from here show a cut longer than 6 being split into the fewest equal parts no
    // longer than 6, multiplying the count: exactly 6 stays whole, 6.01 becomes 2 x 3.005.
    QTest::newRow("6 não divide") << u"6"_s << 0.0 << 1.0 << u"1"_s << 6.0 << 3.0;
    QTest::newRow("6,01 em dois") << u"6,01"_s << 0.0 << 1.0 << u"1"_s << 3.005 << 6.0;
    // 8.002 - 2.002 lands on 6.0 within rounding, so it must not split.
    QTest::newRow("8,002 - 2,002 não divide") << u"8,002"_s << 2.002 << 1.0 << u"1"_s << 6.0 << 3.0;
    QTest::newRow("12 em dois") << u"12"_s << 0.0 << 1.0 << u"1"_s << 6.0 << 6.0;
    // 12.5 / 2 = 6.25 is still over 6, so three parts of 4.1667 and count 9.
    QTest::newRow("12,5 em três") << u"12,5"_s << 0.0 << 1.0 << u"1"_s << 12.5 / 3 << 9.0;
    // A fractional count is kept: 0.5 x 3 = 1.5.
    QTest::newRow("contagem fracionária") << u"1"_s << 0.0 << 1.0 << u"0,5"_s << 1.0 << 1.5;
    // The division values 11111, 22222 and 33333 divide by bandeira 1, 2 and 3: 1.5 / 0.5 = 3, 1.5
    // / 0.25 = 6, 1.5 / 4 = 0.375.
    QTest::newRow("divisão pela célula A") << u"L"_s << 0.0 << 11111.0 << u"1"_s << 3.0 << 3.0;
    QTest::newRow("divisão pela célula B") << u"L"_s << 0.0 << 22222.0 << u"1"_s << 6.0 << 3.0;
    QTest::newRow("divisão pela célula C") << u"L"_s << 0.0 << 33333.0 << u"1"_s << 0.375 << 3.0;
}

void TestListas::perfis()
{
    QFETCH(QString, medida1);
    QFETCH(double, desconto);
    QFETCH(double, divisao);
    QFETCH(QString, qtde);
    QFETCH(double, medidaEsperada);
    QFETCH(double, qtdeEsperada);

    // Dialogs raised while calculating go to d for as long as escopo lives.
    ui::DialogosRoteiro d;
    ui::DialogosNoEscopo escopo(&d);
    Trabalho t = trabalhoBase();
    jan(t).perfis.append(
        LinhaPerfil{u"JAN"_s, u"p1"_s, medida1, desconto, divisao, qtde, u"Vertical"_s, 6, u" "_s});
    Item item = itemBase();
    item.bandeira1 = 0.5;
    item.bandeira2 = 0.25;
    item.bandeira3 = 4;
    LetrasFormula letras;
    QVERIFY(CalcularPerfis(t, item, letras));
    QVERIFY(t.mensagens.isEmpty());
    QCOMPARE(t.produtosVendas.size(), 1);
    const ProdutoVenda& p = t.produtosVendas[0];
    QCOMPARE(p.medida, medidaEsperada);
    QCOMPARE(p.qtde, qtdeEsperada);
    // Weight and price follow the total metres, split or not. The price is
    // the profile by length only (2/m): the finish (20/kg in the header) is
    // charged once, in the totals.
    const double metros = medidaEsperada * qtdeEsperada;
    // Adding 1 on both sides lets QCOMPARE's relative fuzzy comparison of doubles work when the
    // expected value is 0, as in the row where the cut is clamped to 0.
    QCOMPARE(p.totalQuilo + 1, 0.5 * metros + 1);
    QCOMPARE(p.precoPerfil + 1, 2 * metros + 1);
    QVERIFY(p.noCatalogo);
    // The row takes its sequence from the item and its profile code from the catalogue.
    QCOMPARE(p.sequencia, qint64(7));
    QCOMPARE(p.codigoPerfil, qint64(10));
    QCOMPARE(p.especie, u"SOL"_s);
    QCOMPARE(p.grau, u"Vertical"_s);
    QCOMPARE(p.produto, u"JAN"_s);
    QCOMPARE(p.perfil, u"p1"_s);
    QCOMPARE(p.localizacao, u"Sala"_s);
    QCOMPARE(p.qtdeItem, 3.0);
}

// Each row makes CalcularPerfis fail with one message that contains trecho.
void TestListas::perfisParamComMensagem_data()
{
    QTest::addColumn<QString>("medida1");
    QTest::addColumn<std::optional<double>>("divisao");
    QTest::addColumn<QString>("trecho");

    // A zero division and an empty optional produce the same message.
    QTest::newRow("divisão zero") << u"L"_s << std::optional<double>(0.0)
                                  << u"divisão vazia ou zerada"_s;
    QTest::newRow("divisão vazia")
        << u"L"_s << std::optional<double>() << u"divisão vazia ou zerada"_s;
    // itemBase leaves bandeira 2 unset, so dividing by it is refused.
    QTest::newRow("célula B zerada")
        << u"L"_s << std::optional<double>(22222.0) << u"medida B do item, que está zerada"_s;
    // A formula that ends in an operator is rejected, and the message quotes it.
    QTest::newRow("fórmula rejeitada") << u"L-"_s << std::optional<double>(1.0) << u"L-"_s;
}

void TestListas::perfisParamComMensagem()
{
    QFETCH(QString, medida1);
    QFETCH(std::optional<double>, divisao);
    QFETCH(QString, trecho);

    ui::DialogosRoteiro d;
    ui::DialogosNoEscopo escopo(&d);
    Trabalho t = trabalhoBase();
    jan(t).perfis.append(
        LinhaPerfil{u"JAN"_s, u"P1"_s, medida1, 0, divisao, u"1"_s, u"Vertical"_s, 6, u" "_s});
    LetrasFormula letras;
    QVERIFY(!CalcularPerfis(t, itemBase(), letras));
    QCOMPARE(t.mensagens.size(), 1);
    QVERIFY2(t.mensagens[0].texto.contains(trecho), qPrintable(t.mensagens[0].texto));
    // The message must also name the product so the user can find the line.
    QVERIFY(t.mensagens[0].texto.contains(u"JAN"_s));
}

// A profile code the catalogue lacks still produces a row, but not one marked as in the catalogue.
void TestListas::perfilForaDoCatalogo()
{
    Trabalho t = trabalhoBase();
    jan(t).perfis.append(
        LinhaPerfil{u"JAN"_s, u"XX"_s, u"7"_s, 0, 1.0, u"1"_s, u"Vertical"_s, 6, u" "_s});
    LetrasFormula letras;
    QVERIFY(CalcularPerfis(t, itemBase(), letras));
    // value(0) yields a default row instead of failing if nothing was written.
    const ProdutoVenda& p = t.produtosVendas.value(0);
    // Still a row, not split, with no item key, weight or price.
    QVERIFY(!p.noCatalogo);
    // 7 is over 6 yet not split, and the sequence stays 0.
    QCOMPARE(p.medida, 7.0);
    QCOMPARE(p.qtde, 3.0);
    QCOMPARE(p.sequencia, qint64(0));
    QCOMPARE(p.precoPerfil, 0.0);
}

void TestListas::vidros()
{
    Trabalho t = trabalhoBase();
    // L-0,1 and H-0,1 on a 1.2 x 2.1 item give 1.1 x 2.0; count 2 x item quantity 2 = 4; 1.1 x 2.0
    // x 4 = 8.8 m², at 100 and 60 per m² gives 880 and 528.
    jan(t).vidros.append(LinhaVidro{u"JAN"_s, u"L-0,1"_s, u"H-0,1"_s, u"2"_s, u"Não padrão"_s});
    jan(t).vidros.append(LinhaVidro{u"JAN"_s, u"L"_s, u"H"_s, u"0"_s, {}});
    LetrasFormula letras;
    // The letters are bound to the same measures as the item passed below.
    letras.vincularItem(1.2, 2.1, 2, 0, 0);
    Item item = itemBase(1.2, 2.1, 2);
    QVERIFY(CalcularVidros(t, item, letras));
    QCOMPARE(t.vidrosVendas.size(), 2); // the driver removes the empty one later
    const VidroVenda& v = t.vidrosVendas[0];
    QCOMPARE(v.largura, 1.1);
    QCOMPARE(v.altura, 2.0);
    QCOMPARE(v.qtde, 4.0);
    QCOMPARE(v.m2, 8.8);
    QCOMPARE(v.total, 880.0);
    QCOMPARE(v.custo, 528.0);
    QCOMPARE(v.sequencia, qint64(7));
    QCOMPARE(v.vidroVendas, u"Não padrão"_s);
    QCOMPARE(t.vidrosVendas[1].qtde, 0.0);

    // A glass type without a price: price and cost 0, row still written.
    Trabalho t2 = trabalhoBase();
    jan(t2).vidros.append(LinhaVidro{u"JAN"_s, u"L"_s, u"H"_s, u"1"_s, {}});
    // No price is registered for FUME; item and letters are reused from above.
    item.vidro = u"FUME"_s;
    QVERIFY(CalcularVidros(t2, item, letras));
    QCOMPARE(t2.vidrosVendas.value(0).total, 0.0);
    QCOMPARE(t2.vidrosVendas.value(0).custo, 0.0);
}

void TestListas::acessorios_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("unidades");
    QTest::addColumn<double>("embalagens");

    // item quantity 3, packages of 4 at 50 + 10 % = 55
    QTest::newRow("2*Q") << u"2*Q"_s << 18.0 << 5.0;
    // A negative quantity is clamped to 0 units and 0 packages.
    QTest::newRow("negativa vira zero") << u"-1"_s << 0.0 << 0.0;
    // 4 x 3 = 12 units fill exactly 3 packages of 4.
    QTest::newRow("embalagens exatas") << u"4"_s << 12.0 << 3.0;
    // 0.5 x 3 = 1.5 units still need one whole package.
    QTest::newRow("fracionária") << u"0,5"_s << 1.5 << 1.0;
}

void TestListas::acessorios()
{
    QFETCH(QString, formula);
    QFETCH(double, unidades);
    QFETCH(double, embalagens);

    Trabalho t = trabalhoBase();
    jan(t).acessorios.append(LinhaAcessorio{u"JAN"_s, u"a1"_s, formula, u"Horizontal"_s});
    LetrasFormula letras;
    QVERIFY(CalcularAcessorios(t, itemBase(), letras));
    QCOMPARE(t.acessoriosVendas.size(), 1);
    const AcessorioVenda& a = t.acessoriosVendas[0];
    QCOMPARE(a.qtdeAcessorio, unidades);
    QCOMPARE(a.qtdeEmbalagem, embalagens);
    QCOMPARE(a.precoEmbalagem, 55.0);
    // Adding 1 on both sides keeps the fuzzy comparison valid for the zero row.
    QCOMPARE(a.totalPrecoEmbalagem + 1, embalagens * 55 + 1);
    QCOMPARE(a.qtdeEmbalagemVend, 4.0);
    QCOMPARE(a.descricao, u"ROLDANA"_s);
    QCOMPARE(a.sequencia, qint64(7));
    QCOMPARE(a.tipo, u"Horizontal"_s);
}

void TestListas::acessorioAusentePulaORestoDoItem()
{
    ui::DialogosRoteiro d;
    ui::DialogosNoEscopo escopo(&d);
    Trabalho t = trabalhoBase();
    // The unknown middle code ends the item's accessories: the third line, though valid, must not
    // be written.
    jan(t).acessorios = {LinhaAcessorio{u"JAN"_s, u"A1"_s, u"1"_s, u"Fixo"_s},
                         LinhaAcessorio{u"JAN"_s, u"FORMULA1"_s, u"1"_s, u"Fixo"_s},
                         LinhaAcessorio{u"JAN"_s, u"A1"_s, u"2"_s, u"Fixo"_s}};
    LetrasFormula letras;
    Item item = itemBase();
    item.produto = u"JAN"_s;
    // The call still succeeds; the missing accessory is reported as one message with no icon and
    // no title.
    QVERIFY(CalcularAcessorios(t, item, letras));
    QCOMPARE(t.acessoriosVendas.size(), 1);
    QCOMPARE(t.mensagens.size(), 1);
    QCOMPARE(
        t.mensagens[0].texto,
        u"o acessório FORMULA1 não está cadastrado. Cadastre-o antes de calcular o produto JAN"_s);
    QCOMPARE(t.mensagens[0].icone, Icone::Nenhum);
    QVERIFY(t.mensagens[0].titulo.isEmpty());
}

// A package size of 0 makes the call fail with a message, not divide by it.
void TestListas::embalagemZeradaPara()
{
    ui::DialogosRoteiro d;
    ui::DialogosNoEscopo escopo(&d);
    Trabalho t = trabalhoBase();
    t.catalogo.acessorios[u"A1"_s].qtdeEmbalagem = 0;
    jan(t).acessorios.append(LinhaAcessorio{u"JAN"_s, u"A1"_s, u"1"_s, u"Fixo"_s});
    LetrasFormula letras;
    QVERIFY(!CalcularAcessorios(t, itemBase(), letras));
    QCOMPARE(t.mensagens.size(), 1);
    QVERIFY(t.mensagens[0].texto.contains(u"quantidade por embalagem"_s));
}

// The label count is the glass count rounded up: 2.5 gives 3 and 0.2 gives 1, while zero, negative
// and NaN give none.
void TestListas::etiquetas_data()
{
    QTest::addColumn<double>("qtde");
    QTest::addColumn<int>("esperadas");
    QTest::newRow("três") << 3.0 << 3;
    QTest::newRow("fração arredonda para cima") << 2.5 << 3;
    QTest::newRow("menos de uma") << 0.2 << 1;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("negativa") << -1.5 << 0;
    QTest::newRow("não é número") << std::nan("") << 0;
}

void TestListas::etiquetas()
{
    QFETCH(double, qtde);
    QFETCH(int, esperadas);

    Trabalho t = trabalhoBase();
    // Width 1.2, height 2.1 and sequence 7, matching v.sequencia so the labels can find the item.
    t.itens.append(itemBase(1.2, 2.1, 1));
    VidroVenda v;
    v.sequencia = 7;
    v.produto = u"JAN"_s;
    v.vidroVendas = u"Obs"_s;
    v.largura = 1.1;
    v.altura = 2.0;
    v.qtde = qtde;
    // 99 and 98 are set only to show they are overwritten: each label's m2 and total are expected
    // to hold the item's height and width.
    v.m2 = 99;
    v.total = 98;
    t.vidrosVendas.append(v);
    QVERIFY(GerarEtiquetasVidro(t));
    QCOMPARE(t.etiquetas.size(), esperadas);
    for (const VidroVenda& e : std::as_const(t.etiquetas)) {
        QCOMPARE(e.qtde, qtde); // every label shows the whole count
        QCOMPARE(e.m2, 2.1);    // the item's height
        QCOMPARE(e.total, 1.2); // the item's width
        QCOMPARE(e.largura, 1.1);
        QCOMPARE(e.vidroVendas, u"Obs"_s);
    }
}

void TestListas::contramarcoEArremate()
{
    // Surrounding blanks are trimmed, and both -1 and True count as yes; any other text or empty
    // is no.
    QVERIFY(ehValorSim(u" -1 "_s));
    QVERIFY(ehValorSim(u"True"_s));
    QVERIFY(!ehValorSim(u"CROMADO"_s));
    QVERIFY(!ehValorSim(u"JANELA DE CORRER"_s));
    QVERIFY(!ehValorSim({}));

    Trabalho t = trabalhoBase();
    Item comCm = itemBase();
    comCm.sequencia = 1;
    comCm.cm = u"-1"_s;
    Item normal = itemBase();
    normal.sequencia = 2;
    normal.cm = u"CROMADO"_s;
    // Item 1 has a yes counter-frame flag and item 2 does not.
    t.itens = {comCm, normal};
    // Each item gets one profile and one accessory row of each type CM, Arr and blank, so each
    // list starts with 6 rows.
    for (qint64 seq : {1, 2}) {
        for (const QString& tipo : {u"CM"_s, u"Arr"_s, u" "_s}) {
            ProdutoVenda p;
            p.noCatalogo = true;
            p.sequencia = seq;
            p.cm = tipo;
            t.produtosVendas.append(p);
            AcessorioVenda a;
            a.sequencia = seq;
            a.tipo = tipo;
            t.acessoriosVendas.append(a);
        }
    }
    RemoverContramarcoEArremate(t);
    // Only the counter-frame lines of item 1 go.
    QCOMPARE(t.produtosVendas.size(), 5);
    QCOMPARE(t.acessoriosVendas.size(), 5);
    for (const ProdutoVenda& p : std::as_const(t.produtosVendas))
        QVERIFY(!(p.sequencia == 1 && p.cm == u"CM"));
    for (const AcessorioVenda& a : std::as_const(t.acessoriosVendas))
        QVERIFY(!(a.sequencia == 1 && a.tipo == u"CM"));
}

// One total per catalogue product, in catalogue order; POR has no rows and must total 0.
void TestListas::totaisPorProduto()
{
    Trabalho t = trabalhoBase();
    Produto por;
    por.produto = u"POR"_s;
    t.catalogo.produtos.append(por);
    t.catalogo.produtosDoCatalogo = 2;
    const auto perfil = [&](const QString& grau, double preco) {
        ProdutoVenda p;
        p.produto = u"JAN"_s;
        p.grau = grau;
        p.precoPerfil = preco;
        t.produtosVendas.append(p);
    };
    perfil(u"Horizontal"_s, 1);
    perfil(u"Vertical"_s, 2);
    perfil(u"Fixo"_s, 4);
    // Kit Fixo falls into no total.
    perfil(u"Kit Fixo"_s, 1000);
    const auto acessorio = [&](const QString& tipo, double total) {
        AcessorioVenda a;
        a.produto = u"JAN"_s;
        a.tipo = tipo;
        a.totalPrecoEmbalagem = total;
        t.acessoriosVendas.append(a);
    };
    acessorio(u"Horizontal"_s, 10);
    acessorio(u"Vertical"_s, 20);
    acessorio(u"Fixo"_s, 40);
    acessorio(u"CM"_s, 80);
    TotaisPorProduto(t);
    QCOMPARE(t.totaisProduto.size(), 2);
    // a = Fixo profile 4 + Fixo accessory 40 + CM accessory 80 = 124; b = Horizontal 1 + 10 = 11;
    // c = Vertical 2 + 20 = 22.
    QCOMPARE(t.totaisProduto[0].a, 124.0);
    QCOMPARE(t.totaisProduto[0].b, 11.0);
    QCOMPARE(t.totaisProduto[0].c, 22.0);
    QCOMPARE(t.totaisProduto[1].produto, u"POR"_s);
    QCOMPARE(t.totaisProduto[1].a + t.totaisProduto[1].b + t.totaisProduto[1].c, 0.0);
}

// Values above 100 reach the callback less 80, while values up to 100 pass unchanged.
void TestListas::progressoAcimaDeCem()
{
    Trabalho t;
    QList<double> mostrados;
    t.aoProgredir = [&](double v, const QString&) { mostrados << v; };
    t.definirProgresso(105);
    t.definirProgresso(99.95);
    t.avancar(0.1);
    // 105 is shown as 25, 99.95 as is, and advancing by 0.1 to 100.05 shows 20.05.
    QCOMPARE(mostrados, (QList<double>{25, 99.95, 99.95 + 0.1 - 80}));
}

QTEST_GUILESS_MAIN(TestListas)
#include "tst_listas.moc"
