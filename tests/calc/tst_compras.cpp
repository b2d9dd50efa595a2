// Purchase lists: accessory packages grouped by code, bars grouped by
// profile and bar length.

#include "calc/compras.h"
#include "calc/trabalho.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace calc;

namespace {

AcessorioVenda acessorio(qint64 item, const QString& codigo, double qtde, double porEmbalagem,
                         double preco, const QString& descricao = {})
{
    AcessorioVenda a;
    a.sequencia = item;
    a.codigo = codigo;
    a.descricao = descricao.isEmpty() ? u"Desc "_s + codigo : descricao;
    a.unidade = u"UN"_s;
    a.descricaoUn = u"EMBG"_s;
    a.produto = u"JAN"_s;
    a.qtdeAcessorio = qtde;
    a.qtdeEmbalagemVend = porEmbalagem;
    a.precoEmbalagem = preco;
    return a;
}

ProdutoVenda barras(const QString& perfil, std::optional<double> n, std::optional<double> tm)
{
    ProdutoVenda p;
    p.perfil = perfil;
    p.barras = n;
    p.tmBarras = tm;
    return p;
}

} // namespace

class TstCompras : public QObject {
    Q_OBJECT

private slots:
    void pacotes_data();
    void pacotes();
    void acessoriosAgrupadosPorCodigo();
    void semAcessorios();
    void barrasPorPerfilEComprimento();
};

void TstCompras::pacotes_data()
{
    QTest::addColumn<double>("unidades");
    QTest::addColumn<double>("porEmbalagem");
    QTest::addColumn<double>("pacotes");
    QTest::newRow("25 in tens") << 25.0 << 10.0 << 3.0;
    QTest::newRow("20 in tens: exact") << 20.0 << 10.0 << 2.0;
    QTest::newRow("fraction of a unit") << 2.5 << 1.0 << 3.0;
    QTest::newRow("sum with binary noise") << (0.1 + 0.2 + 0.7) << 1.0 << 1.0;
    QTest::newRow("package size 0") << 5.0 << 0.0 << 0.0;
}

void TstCompras::pacotes()
{
    QFETCH(double, unidades);
    QFETCH(double, porEmbalagem);
    QFETCH(double, pacotes);
    QCOMPARE(pacotesNecessarios(unidades, porEmbalagem), pacotes);
}

// Rows of one code from different items (code case ignored) become one row
// with the summed units; the other values come from the code's last row;
// rows with no units are left out; codes in ascending order.
void TstCompras::acessoriosAgrupadosPorCodigo()
{
    Trabalho t;
    t.acessoriosVendas = {
        acessorio(1, u"B20"_s, 15, 10, 3.33335), acessorio(1, u"A10"_s, 20, 10, 1.5),
        acessorio(2, u"b20"_s, 10, 10, 3.33335, u"Última"_s), acessorio(2, u"C30"_s, 0, 10, 9)};
    GerarPedidoAcessorios(t);
    QCOMPARE(t.pedidoAcessorios.size(), 2);
    const PedidoAcessorio a = PedidoAcessorio::deLinha(t.pedidoAcessorios[0]);
    QCOMPARE(a.codigo, u"A10"_s);
    QCOMPARE(a.qtde, 20.0);
    QCOMPARE(a.pacotes, 2.0);
    QCOMPARE(a.total, Dinheiro::deDouble(3.0));
    const PedidoAcessorio b = PedidoAcessorio::deLinha(t.pedidoAcessorios[1]);
    QCOMPARE(b.codigo, u"b20"_s);
    QCOMPARE(b.descricao, u"Última"_s);
    QCOMPARE(b.qtde, 25.0);
    QCOMPARE(b.qtdeEmbalagemVend, 10.0);
    QCOMPARE(b.pacotes, 3.0);
    QCOMPARE(b.precoEmbalagem, 3.33335);
    QCOMPARE(b.total.unidades(), 100000); // 3 x 3.33335, to four places
    QCOMPARE(b.produto, u"JAN"_s);
    // The row as stored: ten values in the table's column order.
    const QVariantList l = t.pedidoAcessorios[1];
    QCOMPARE(l.size(), 10);
    QCOMPARE(l[6].toDouble(), 3.0);
    QCOMPARE(l[8].toDouble(), 10.0);
}

void TstCompras::semAcessorios()
{
    Trabalho t;
    t.pedidoAcessorios = {QVariantList{u"OLD"_s}};
    t.acessoriosVendas = {acessorio(1, u"A10"_s, 0, 10, 1)};
    GerarPedidoAcessorios(t);
    QVERIFY(t.pedidoAcessorios.isEmpty());
}

// One row per profile and bar length with bars to buy, bars summed, kind
// and weight from the catalogue; a profile missing from the catalogue keeps
// its row without kind or weight.
void TstCompras::barrasPorPerfilEComprimento()
{
    Trabalho t;
    t.cabecalho.chaveVenda = 42;
    t.cabecalho.cliente = u"00012 - Maria"_s;
    t.cabecalho.obra = u"Casa"_s;
    t.cabecalho.cor = u"2 - Branco - 9010 - Pintura"_s;
    Perfil p;
    p.perfil = u"P1"_s;
    p.grama = 0.5;
    p.especie = u"TUB"_s;
    t.catalogo.perfis.insert(chaveCodigo(p.perfil), p);
    t.produtosVendas = {barras(u"P1"_s, 2, 6.0), barras(u"ZZ"_s, 1, 6.0), barras(u"P1"_s, 1, 3.0),
                        barras(u"p1"_s, 3, 6.0), barras(u"P1"_s, 0, 5.0), barras(u"P1"_s, {}, 4.0)};
    t.pedidoProdutos = {QVariantList{u"OLD"_s}};
    CalculaAlgumaCoisa(t);
    QCOMPARE(t.pedidoProdutos.size(), 3);
    const PedidoBarra a = PedidoBarra::deLinha(t.pedidoProdutos[0]);
    QCOMPARE(a.venda, 42);
    QCOMPARE(a.perfil, u"P1"_s);
    QCOMPARE(a.tmBarras, 3.0);
    QCOMPARE(a.barras, 1.0);
    QCOMPARE(a.peso, 1.5);
    QCOMPARE(a.especie.toString(), u"TUB"_s);
    QCOMPARE(a.cliente, u"00012 - Maria"_s);
    QCOMPARE(a.obra, u"Casa"_s);
    QCOMPARE(a.cor, u"2 - Branco - 9010 - Pintura"_s);
    const PedidoBarra b = PedidoBarra::deLinha(t.pedidoProdutos[1]);
    QCOMPARE(b.tmBarras, 6.0);
    QCOMPARE(b.barras, 5.0);
    QCOMPARE(b.peso, 15.0);
    const PedidoBarra z = PedidoBarra::deLinha(t.pedidoProdutos[2]);
    QCOMPARE(z.perfil, u"ZZ"_s);
    QCOMPARE(z.barras, 1.0);
    QCOMPARE(z.peso, 0.0);
    QVERIFY(z.especie.isNull());
    const QVariantList l = t.pedidoProdutos[0];
    QCOMPARE(l.size(), 11);
    QCOMPARE(l[5].toDouble(), 0.0);
    QCOMPARE(l[6].toDouble(), 0.0);
}

QTEST_GUILESS_MAIN(TstCompras)
#include "tst_compras.moc"
