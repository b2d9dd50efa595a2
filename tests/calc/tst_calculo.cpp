// The whole calculation over a database: a small job priced by hand through
// reltotal, the header checks, stops that leave the previous job whole, and
// a second calculation that gives the same tables.
#include "calc/calculo.h"
#include "calc/obra_exemplo.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/falhateste.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace calc;

Q_DECLARE_METATYPE(calc::Campo)
Q_DECLARE_METATYPE(calc::Icone)

namespace {

using obrateste::calcularMostrando;
using obrateste::pedidoExemplo;

QVariant valor(const QString& sql, const QVariantList& params = {})
{
    return db::escalar(db::ConexaoBanco::banco(), sql, params).valor();
}

double soma(QStringView tabela, QStringView coluna, const QString& onde = {})
{
    return valor(u"SELECT SUM("_s + db::id(coluna) + u") FROM "_s + db::id(tabela) +
                 (onde.isEmpty() ? QString() : u" WHERE "_s + onde))
        .toDouble();
}

qint64 contar(QStringView tabela)
{
    return valor(u"SELECT COUNT(*) FROM "_s + db::id(tabela)).toLongLong();
}

} // namespace

class TestCalculo : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void obraCalculadaAMao();
    void segundoCalculoIgual();
    void bancoSemConfiguracoes();
    void barrasAdicionais();
    void acessoriosAdicionais_data();
    void acessoriosAdicionais();
    void acessorioAdicionalForaDoCadastro();
    void adicionaisNoPrecoDoCliente_data();
    void adicionaisNoPrecoDoCliente();
    void figurasDosProdutos();
    void paradaPreservaTrabalhoAnterior_data();
    void paradaPreservaTrabalhoAnterior();
    void formulaLongaNaMensagem();
    void verificacoesDoCabecalho_data();
    void verificacoesDoCabecalho();
    void obraSemItens();
    void pedidoDaVendaMontaOCabecalho();
    void progressoNuncaPassaDeCem();
    void motorNaoMostraNada_data();
    void motorNaoMostraNada();

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    ui::DialogosRoteiro dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;
};

void TestCalculo::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(obrateste::preencher(banco_->banco()));
    dialogos_ = ui::DialogosRoteiro();
    escopo_ = std::make_unique<ui::DialogosNoEscopo>(&dialogos_);
}

void TestCalculo::cleanup()
{
    escopo_.reset();
    banco_.reset();
}

void TestCalculo::obraCalculadaAMao()
{
    // Confirmed leftover of P1 too short for the pieces, and an unconfirmed one.
    QVERIFY(obrateste::inserir(banco_->banco(), u"sobras"_s,
                               {{u"perfil sobras"_s, u"P1"_s},
                                {u"medida sobra"_s, 0.5},
                                {u"Qtde sobras"_s, 1},
                                {u"Quilos sobras"_s, 0.25},
                                {u"usado"_s, -1}}));
    QVERIFY(obrateste::inserir(banco_->banco(), u"sobras"_s,
                               {{u"perfil sobras"_s, u"P1"_s},
                                {u"medida sobra"_s, 5},
                                {u"Qtde sobras"_s, 1},
                                {u"Quilos sobras"_s, 2.5},
                                {u"usado"_s, 0}}));

    const ResultadoCalculo r = calcularMostrando(pedidoExemplo());
    QVERIFY2(r.sucesso, qPrintable(dialogos_.textos().join(u'\n')));
    QVERIFY(dialogos_.mensagens.isEmpty());
    QCOMPARE(r.numeroPedido, 0);
    QCOMPARE(dialogos_.esperas, 0);

    // Cut list: P1 (L-0,05)/2 x 2 per unit; P2 H x 1 per unit; quantity 2.
    QCOMPARE(contar(u"produtos/vendas"), 2);
    QCOMPARE(soma(u"produtos/vendas", u"medida vendas", u"\"perfil vendas\" = 'P1'"_s), 0.725);
    QCOMPARE(soma(u"produtos/vendas", u"qtde vendas", u"\"perfil vendas\" = 'P1'"_s), 4.0);
    // The profile by length only: P1 2,9 m x 2 = 5,8; P2 costs 0 per metre.
    QCOMPARE(soma(u"produtos/vendas", u"preçoperfil"), 5.8);
    QCOMPARE(soma(u"produtos/vendas", u"barras vendas"), 2.0);
    QCOMPARE(soma(u"produtos/vendas", u"preço"), 30.0); // P1: 6 m x 0,5 kg x 10; P2 NAT: none
    // Glass: 1,4 x 2,0 x 4 pieces at 100 (cost 60); four labels.
    QCOMPARE(soma(u"vidros/vendas", u"M2"), 11.2);
    QCOMPARE(soma(u"vidros/vendas", u"Total vidro vendas"), 1120.0);
    QCOMPARE(soma(u"vidros/vendas", u"prccusto"), 672.0);
    QCOMPARE(contar(u"etiqueta"), 4);
    QCOMPARE(soma(u"etiqueta", u"M2"), 4 * 2.1);
    // Accessories: A1 2*Q*Q = 8 units, 2 packages of 55; A2 L*2*Q = 6 units, 1 roll of 20.
    QCOMPARE(soma(u"acessorio/vendas", u"Total preco embalagem"), 130.0);
    QCOMPARE(soma(u"pedidoacessoriosvendas", u"qtde embalagem"), 3.0);
    // Variables: the item's L and H.
    QCOMPARE(contar(u"variavel venda"), 2);
    // Leftovers: the unconfirmed row gone, the confirmed one kept (too short),
    // the remainders 1,79 of P2 and 3,08 of P1, no placeholder.
    QCOMPARE(contar(u"sobras"), 3);
    QCOMPARE(soma(u"sobras", u"medida sobra"), 0.5 + 1.79 + 3.08);
    QCOMPARE(soma(u"sobras", u"usado"), 0.0);
    QCOMPARE(contar(u"relsobras"), 2);
    // Report copies and fields.
    QCOMPARE(contar(u"itens vendas"), 1);
    QCOMPARE(valor(u"SELECT \"relcliente\" FROM \"configurações\""_s).toString(), u"Maria"_s);
    QCOMPARE(valor(u"SELECT \"relnumvenda\" FROM \"configurações\""_s).toInt(), 1);
    QCOMPARE(valor(u"SELECT \"alu_enviado\" FROM \"impressao\""_s).toString(), u"N"_s);
    QCOMPARE(valor(u"SELECT \"produto2\" FROM \"itens vendas calculo\""_s).toString(), u"JAN"_s);
    QCOMPARE(contar(u"figura"), 1);
    // Per product: A = Fixo accessories 20; b = Horizontal 5,8 + 110; c = Vertical 0.
    QCOMPARE(valor(u"SELECT \"A\" FROM produtos WHERE produto = 'JAN'"_s).toDouble(), 20.0);
    QCOMPARE(valor(u"SELECT \"B\" FROM produtos WHERE produto = 'JAN'"_s).toDouble(), 115.8);
    QCOMPARE(valor(u"SELECT \"C\" FROM produtos WHERE produto = 'JAN'"_s).toDouble(), 0.0);
    QCOMPARE(valor(u"SELECT \"A\" FROM produtos WHERE produto = 'POR'"_s).toDouble(), 0.0);

    // Totals, 10 % over costs. The finish is charged once, on P1's 1,45 kg
    // only (P2 is NAT): 20 x 1,45 = 29. TotBrtObr = finish 29 + profiles 5,8
    // + accessories 130 + glass cost 672. Unit cost (5,8 + 672 + 122 + 29) / 2
    // = 414,40; unit value 455,84; total 911,68, which replaces the job's
    // grand total since the labour is positive.
    QCOMPARE(contar(u"reltotal"), 1);
    QCOMPARE(soma(u"reltotal", u"TotPrcAno"), 29.0);
    QCOMPARE(soma(u"reltotal", u"TotBrtObr"), 836.8);
    QCOMPARE(soma(u"reltotal", u"precos acessorio"), 122.0);
    QCOMPARE(soma(u"reltotal", u"valor unitario"), 455.84);
    QCOMPARE(soma(u"reltotal", u"valor total"), 911.68);
    QCOMPARE(soma(u"reltotal", u"MaoObr"), 41.44);
    QCOMPARE(soma(u"reltotal", u"TotGeralObra"), 911.68);
    QCOMPARE(valor(u"SELECT \"NCliente\" FROM reltotal"_s).toString(), u"00012 - Maria"_s);
    // Costs registered for the sale.
    QCOMPARE(valor(u"SELECT numerovenda FROM venda"_s).toString(), u"1"_s);
    QCOMPARE(valor(u"SELECT cliente FROM gastos WHERE numerovenda = '1'"_s).toString(),
             u"00012 - Maria"_s);
}

void TestCalculo::bancoSemConfiguracoes()
{
    // A new database has no company data yet: the job is still recorded in
    // the settings' row, or the proposal prints no number, customer or job.
    QVERIFY(db::executar(banco_->banco(), u"DELETE FROM \"configurações\""_s));
    const ResultadoCalculo r = calcularMostrando(pedidoExemplo());
    QVERIFY2(r.sucesso, qPrintable(dialogos_.textos().join(u'\n')));
    QCOMPARE(contar(u"configurações"), 1);
    QCOMPARE(valor(u"SELECT \"relcliente\" FROM \"configurações\""_s).toString(), u"Maria"_s);
    QCOMPARE(valor(u"SELECT \"relnumvenda\" FROM \"configurações\""_s).toInt(), 1);
    QCOMPARE(valor(u"SELECT \"RelObra\" FROM \"configurações\""_s).toString(), u"Casa"_s);
    // A second calculation keeps the one row.
    QVERIFY(calcularMostrando(pedidoExemplo()).sucesso);
    QCOMPARE(contar(u"configurações"), 1);
}

void TestCalculo::segundoCalculoIgual()
{
    QVERIFY(calcularMostrando(pedidoExemplo()).sucesso);
    const QStringList primeira = obrateste::instantaneo(banco_->banco());
    QVERIFY(calcularMostrando(pedidoExemplo()).sucesso);
    const QStringList segunda = obrateste::instantaneo(banco_->banco());
    QCOMPARE(segunda.size(), primeira.size());
    for (qsizetype i = 0; i < primeira.size(); ++i) {
        // The sale's cost row is refreshed, not rebuilt: its customer becomes
        // the name without the code.
        if (primeira[i].startsWith(u"gastos:"_s))
            continue;
        QVERIFY2(segunda[i] == primeira[i], qPrintable(primeira[i] + u"\n"_s + segunda[i]));
    }
    QCOMPARE(valor(u"SELECT cliente FROM gastos WHERE numerovenda = '1'"_s).toString(), u"Maria"_s);
}

void TestCalculo::barrasAdicionais()
{
    // One bar of P2 already available (3 m) and three bars of P1 to buy (6 m).
    QVERIFY(obrateste::inserir(banco_->banco(), u"sobras2"_s,
                               {{u"perfil sobras2"_s, u"P2"_s},
                                {u"medida sobras2"_s, 3.0},
                                {u"qtde sobras2"_s, 1},
                                {u"codigo venda"_s, 1},
                                {u"usado"_s, 0}}));
    QVERIFY(obrateste::inserir(banco_->banco(), u"sobras2"_s,
                               {{u"perfil sobras2"_s, u"P1"_s},
                                {u"medida sobras2"_s, 6.0},
                                {u"qtde sobras2"_s, 3},
                                {u"codigo venda"_s, 1},
                                {u"usado"_s, -1}}));
    QVERIFY(obrateste::inserir(banco_->banco(), u"sobras2"_s,
                               {{u"perfil sobras2"_s, u"P1"_s},
                                {u"medida sobras2"_s, 6.0},
                                {u"qtde sobras2"_s, 5},
                                {u"codigo venda"_s, 2},
                                {u"usado"_s, -1}}));
    QVERIFY(calcularMostrando(pedidoExemplo()).sucesso);

    // P2: 2 pieces of 2,1; the available 3 m bar gives one (remainder 0,895),
    // one new bar gives the other.
    QCOMPARE(soma(u"produtos/vendas", u"barras vendas", u"\"perfil vendas\" = 'P2'"_s), 1.0);
    QCOMPARE(valor(u"SELECT COUNT(*) FROM sobras WHERE \"medida sobra\" = 0.895"_s).toInt(), 1);
    // The bars to buy: a row under the sale number, priced 10 x 0,5 x 6 x 3.
    QCOMPARE(valor(u"SELECT \"preço\" FROM \"produtos/vendas\" WHERE \"tm barras\" = 6 "
                   u"AND \"barras vendas\" = 3"_s)
                 .toDouble(),
             90.0);
    QCOMPARE(valor(u"SELECT barras FROM pedidoprodutosvendas WHERE perfil = 'P1'"_s).toDouble(),
             4.0);
    // They belong to no item, although item 1 and sale 1 share the number.
    QCOMPARE(soma(u"reltotal", u"preco aluminio", u"\"SeqVend\" <> 0"_s), 5.8);
}

void TestCalculo::acessoriosAdicionais_data()
{
    QTest::addColumn<int>("usado");
    QTest::addColumn<int>("venda");
    QTest::addColumn<double>("qtde");
    QTest::addColumn<double>("pacotesA1");

    // The item needs 8 units of A1 (packages of 4 at 55): 2 packages. Three
    // units more to buy make 11: 3 packages, 55 more on the job.
    QTest::newRow("a comprar") << -1 << 1 << 3.0 << 3.0;
    QTest::newRow("ja disponivel") << 0 << 1 << 3.0 << 2.0;
    QTest::newRow("de outra venda") << -1 << 2 << 3.0 << 2.0;
    QTest::newRow("quantidade zero") << -1 << 1 << 0.0 << 2.0;
}

void TestCalculo::acessoriosAdicionais()
{
    QFETCH(int, usado);
    QFETCH(int, venda);
    QFETCH(double, qtde);
    QFETCH(double, pacotesA1);
    QVERIFY(obrateste::inserir(banco_->banco(), u"Ace2"_s,
                               {{u"perfil Ace2"_s, u"A1"_s},
                                {u"medida Ace2"_s, 0},
                                {u"qtde Ace2"_s, qtde},
                                {u"codigo venda"_s, venda},
                                {u"Usado"_s, usado}}));
    const ResultadoCalculo r = calcularMostrando(pedidoExemplo());
    QVERIFY2(r.sucesso, qPrintable(dialogos_.textos().join(u'\n')));
    QVERIFY(dialogos_.mensagens.isEmpty());

    const double extra = (pacotesA1 - 2) * 55;
    QCOMPARE(valor(u"SELECT \"qtde embalagem\" FROM pedidoacessoriosvendas "
                   u"WHERE \"Codigo acessorio vend\" = 'A1'"_s)
                 .toDouble(),
             pacotesA1);
    QCOMPARE(valor(u"SELECT \"Total preco embalagem\" FROM pedidoacessoriosvendas "
                   u"WHERE \"Codigo acessorio vend\" = 'A1'"_s)
                 .toDouble(),
             pacotesA1 * 55);
    QCOMPARE(soma(u"acessorio/vendas", u"Total preco embalagem"), 130.0 + extra);
    // The job's accessories and gross cost carry them.
    const QString item = u"\"SeqVend\" = 1"_s;
    QCOMPARE(soma(u"reltotal", u"TotPrcAce", item), 130.0 + extra);
    QCOMPARE(soma(u"reltotal", u"TotBrtObr", item), 836.8 + extra);
    // No item does, although item 1 and sale 1 share the number; nor does
    // any product's per-product sum.
    QCOMPARE(soma(u"reltotal", u"precos acessorio", item), 122.0);
    QCOMPARE(soma(u"reltotal", u"valor unitario", item), 455.84);
    QCOMPARE(soma(u"reltotal", u"valor total", item), 911.68);
    // A line of their own when there is something to buy: 1 package of 4
    // for 3 units, 55 + 10 % = 60,50.
    QCOMPARE(contar(u"reltotal"), extra > 0 ? 2 : 1);
    QCOMPARE(soma(u"reltotal", u"valor total", u"\"SeqVend\" = 0"_s), extra > 0 ? 60.5 : 0.0);
    QCOMPARE(valor(u"SELECT \"A\" FROM produtos WHERE produto = 'JAN'"_s).toDouble(), 20.0);
    QCOMPARE(valor(u"SELECT \"B\" FROM produtos WHERE produto = 'JAN'"_s).toDouble(), 115.8);
}

void TestCalculo::acessorioAdicionalForaDoCadastro()
{
    QVERIFY(calcularMostrando(pedidoExemplo()).sucesso);
    const QStringList antes = obrateste::instantaneo(banco_->banco());
    QVERIFY(obrateste::inserir(banco_->banco(), u"Ace2"_s,
                               {{u"perfil Ace2"_s, u"ZZ9"_s},
                                {u"medida Ace2"_s, 0},
                                {u"qtde Ace2"_s, 2},
                                {u"codigo venda"_s, 1},
                                {u"Usado"_s, -1}}));
    QVERIFY(!calcularMostrando(pedidoExemplo()).sucesso);
    QCOMPARE(dialogos_.mensagens.size(), 1);
    QVERIFY2(dialogos_.textos().first().contains(u"acessório adicional \"ZZ9\""_s),
             qPrintable(dialogos_.textos().first()));
    // The previous job stays whole.
    QCOMPARE(obrateste::instantaneo(banco_->banco()), antes);
}

void TestCalculo::adicionaisNoPrecoDoCliente_data()
{
    QTest::addColumn<double>("porcent");
    QTest::addColumn<double>("reais");
    QTest::addColumn<double>("linhaItem");       // valor total of item 1 (2 units)
    QTest::addColumn<double>("linhaBarras");     // valor total of the bars line
    QTest::addColumn<double>("linhaAcessorios"); // valor total of the accessories line
    QTest::addColumn<double>("totGeralObra");

    // Three bars of P1, 6 m, to buy: 0,5 x 6 x 3 = 9 kg; 9 x 10 by length +
    // 9 x 20 of finish (SOL takes one) = 270,00. Three units of A1 to buy:
    // 1 package of 4 at 50 + 10 % IPI = 55,00. The item: 414,40 a unit at
    // glass cost, 638,40 at glass price (see obraCalculadaAMao).
    // Percent, 10 %: 455,84 x 2 + 297,00 + 60,50: the total is the lines' sum.
    QTest::newRow("percentual") << 10.0 << 0.0 << 911.68 << 297.0 << 60.5 << 1269.18;
    // Per kilogram: items at glass price, the purchases at cost; the glass
    // margin is positive, so the total is the lines' sum again.
    QTest::newRow("por quilo") << 0.0 << 5.0 << 1276.8 << 270.0 << 55.0 << 1601.8;
    // Plain: the total is the job's cost with the glass at its price,
    // 1.161,80 + 1.120 - 672, where the purchases are already counted; the
    // 8,00 over the lines are A1's and A2's units bought but not used by the
    // item (11 units of A1 in 3 packages, 6 of A2 in a roll of 10).
    QTest::newRow("simples") << 0.0 << 0.0 << 1276.8 << 270.0 << 55.0 << 1609.8;
}

void TestCalculo::adicionaisNoPrecoDoCliente()
{
    QFETCH(double, porcent);
    QFETCH(double, reais);
    QFETCH(double, linhaItem);
    QFETCH(double, linhaBarras);
    QFETCH(double, linhaAcessorios);
    QFETCH(double, totGeralObra);
    QVERIFY(obrateste::inserir(banco_->banco(), u"sobras2"_s,
                               {{u"perfil sobras2"_s, u"P1"_s},
                                {u"medida sobras2"_s, 6.0},
                                {u"qtde sobras2"_s, 3},
                                {u"codigo venda"_s, 1},
                                {u"usado"_s, -1}}));
    QVERIFY(obrateste::inserir(banco_->banco(), u"Ace2"_s,
                               {{u"perfil Ace2"_s, u"A1"_s},
                                {u"medida Ace2"_s, 0},
                                {u"qtde Ace2"_s, 3},
                                {u"codigo venda"_s, 1},
                                {u"Usado"_s, -1}}));
    PedidoCalculo p = pedidoExemplo();
    p.maoObraPorcento = porcent;
    p.maoObraReais = Dinheiro::deDouble(reais);
    const ResultadoCalculo r = calcularMostrando(p);
    QVERIFY2(r.sucesso, qPrintable(dialogos_.textos().join(u'\n')));

    // The job's cost carries both purchases: finish 29 + 180, profiles
    // 5,80 + 90, accessories 3 x 55 + 20, glass 672.
    QCOMPARE(valor(u"SELECT MAX(\"TotBrtObr\") FROM reltotal"_s).toDouble(), 1161.8);
    // One line each, after the item, in no item.
    QCOMPARE(contar(u"reltotal"), 3);
    const auto linha = [](const QString& onde) {
        return valor(u"SELECT \"valor total\" FROM reltotal WHERE "_s + onde).toDouble();
    };
    QCOMPARE(linha(u"\"SeqVend\" = 1"_s), linhaItem);
    QCOMPARE(linha(u"obs = 'Barras adicionais' AND \"SeqVend\" = 0"_s), linhaBarras);
    QCOMPARE(linha(u"obs = 'Acessórios adicionais' AND \"SeqVend\" = 0"_s), linhaAcessorios);
    QCOMPARE(valor(u"SELECT COUNT(DISTINCT \"TotGeralObra\") FROM reltotal"_s).toInt(), 1);
    QCOMPARE(valor(u"SELECT MAX(\"TotGeralObra\") FROM reltotal"_s).toDouble(), totGeralObra);
    QCOMPARE(r.resumo.totalGeral, totGeralObra);
    // The purchase lists buy them: 3 + 1 bars of P1, 11 units of A1.
    QCOMPARE(valor(u"SELECT barras FROM pedidoprodutosvendas WHERE perfil = 'P1'"_s).toDouble(),
             4.0);
    QCOMPARE(valor(u"SELECT \"qtde acessorio vend\" FROM pedidoacessoriosvendas "
                   u"WHERE \"Codigo acessorio vend\" = 'A1'"_s)
                 .toDouble(),
             11.0);
    // The item's own figures do not move; the pieces counted are the item's.
    QCOMPARE(valor(u"SELECT \"preco aluminio\" FROM reltotal WHERE \"SeqVend\" = 1"_s).toDouble(),
             5.8);
    QCOMPARE(valor(u"SELECT MAX(\"qtde pc calculada\") FROM reltotal"_s).toDouble(), 2.0);
    QCOMPARE(valor(u"SELECT cliente FROM gastos WHERE numerovenda = '1'"_s).toString(),
             u"00012 - Maria"_s);
}

void TestCalculo::figurasDosProdutos()
{
    // Items JAN, POR, JAN: one picture per product, naodisponivel for POR.
    QTemporaryDir pasta;
    QVERIFY(QDir(pasta.path()).mkpath(u"jpg"_s));
    const auto gravar = [&](const QString& nome, const QByteArray& bytes) {
        QFile f(QDir(pasta.path()).filePath(u"jpg/"_s + nome));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(gravar(u"JAN.jpg"_s, "jan"));
    QVERIFY(gravar(u"naodisponivel.jpg"_s, "nada"));
    files::definirPastaPrograma(pasta.path());
    for (int seq : {2, 3}) {
        QVERIFY(obrateste::inserir(banco_->banco(), u"itens vendas calculo"_s,
                                   {{u"sequencia item venda"_s, seq},
                                    {u"codigo venda"_s, 1},
                                    {u"produto"_s, seq == 2 ? u"POR"_s : u"jan"_s},
                                    {u"largura produto"_s, 1.0},
                                    {u"altura produto"_s, 1.0},
                                    {u"qtde produto"_s, 1},
                                    {u"vidro"_s, u"INCOLOR 6"_s}}));
    }
    const bool ok = calcularMostrando(pedidoExemplo()).sucesso;
    files::definirPastaPrograma({});
    QVERIFY(ok);
    QCOMPARE(contar(u"figura"), 2);
    QCOMPARE(valor(u"SELECT figura FROM figura WHERE produto = 'JAN'"_s).toByteArray(),
             QByteArray("jan"));
    QCOMPARE(valor(u"SELECT figura FROM figura WHERE produto = 'POR'"_s).toByteArray(),
             QByteArray("nada"));
}

void TestCalculo::paradaPreservaTrabalhoAnterior_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("acabamento"); // seq of the finish; 0: none chosen
    QTest::addColumn<QString>("trecho");

    const QString semMudanca = u"SELECT 1"_s;
    QTest::newRow("fórmula rejeitada")
        << u"UPDATE \"produtos/perfil\" SET \"medida1 perfil\" = 'L-' WHERE \"perfil produto\" = 'P2'"_s
        << 1 << u"L-"_s;
    QTest::newRow("divisão zero") << u"UPDATE \"produtos/perfil\" SET \"divisao perfil\" = 0"_s << 1
                                  << u"divisão"_s;
    QTest::newRow("embalagem vazia")
        << u"UPDATE acessorios SET \"quantidade final emb/rolo\" = NULL"_s << 1 << u"embalagem"_s;
    QTest::newRow("falha ao gravar")
        << u"falha: INSERT reltotal"_s << 1 << u"Não foi possível gravar o cálculo"_s;
    QTest::newRow("cor em branco") << semMudanca << 0 << u"cor do alumínio"_s;
    QTest::newRow("cor sem preço") << semMudanca << 9 << u"não está cadastrada"_s;
    // A partial cutting plan is never stored.
    QTest::newRow("peça maior que a barra")
        << u"UPDATE \"produtos/perfil\" SET tmbarra = 1 WHERE \"perfil produto\" = 'P2'"_s << 1
        << u"O perfil P2 não pode ser calculado!"_s;
    // Results that make no sense stop, naming product, line and formula.
    QTest::newRow("vidro de área negativa")
        << u"UPDATE \"produtos/vidros\" SET \"medida1 vidro\" = '0,2-L'"_s << 1
        << u"m²) (produto JAN, vidro (linha 1), fórmula \"0,2-L × "_s;
    QTest::newRow("comprimento negativo")
        << u"UPDATE \"produtos/perfil\" SET \"medida1 perfil\" = '1-H' WHERE \"perfil produto\" = 'P2'"_s
        << 1
        << u"comprimento negativo (-1,1) (produto JAN, perfil P2 (linha 2), comprimento, fórmula \"1-H\")"_s;
    QTest::newRow("resultado não finito")
        << u"UPDATE \"produtos/vidros\" SET \"medida1 vidro\" = '10^200', \"medida2 vidro\" = '10^200'"_s
        << 1 << u"o resultado não é um número finito (produto JAN, vidro (linha 1)"_s;
    // An item that cannot be priced stops the job and is named; it never
    // drops out of the price silently.
    QTest::newRow("item sem produto")
        << u"UPDATE \"itens vendas calculo\" SET produto = ''"_s << 1
        << u"Não foi possível calcular o item 1, local \"Sala\": o item não tem produto."_s;
    QTest::newRow("produto fora do cadastro")
        << u"UPDATE \"itens vendas calculo\" SET produto = 'XPTO'"_s << 1
        << u"item 1 (XPTO), local \"Sala\": o produto \"XPTO\" não está cadastrado."_s;
    QTest::newRow("linhas de perfil sem produto no cadastro")
        << u"UPDATE \"produtos/perfil\" SET \"produto perfil\" = '' WHERE \"perfil produto\" = 'P2'"_s
        << 1 << u"o cadastro de produtos tem linhas sem código de produto (perfil P2)"_s;
    QTest::newRow("dinheiro além do limite")
        << u"UPDATE \"produtos/vidros\" SET \"medida1 vidro\" = '10^7', \"medida2 vidro\" = '10^7'"_s
        << 1 << u"um valor em dinheiro passa do limite do sistema (produto JAN"_s;
}

void TestCalculo::paradaPreservaTrabalhoAnterior()
{
    QFETCH(QString, sql);
    QFETCH(int, acabamento);
    QFETCH(QString, trecho);

    QVERIFY(calcularMostrando(pedidoExemplo()).sucesso);
    const QStringList antes = obrateste::instantaneo(banco_->banco());

    // "falha: MOMENTO tabela" makes that write fail ("disco cheio").
    if (sql.startsWith(u"falha: "_s)) {
        const QStringList partes = sql.mid(7).split(u' ');
        QVERIFY(db::criarFalha(banco_->banco(), partes.at(1), partes.at(0), u"disco cheio"_s));
    } else {
        QVERIFY(db::executar(banco_->banco(), sql));
    }
    PedidoCalculo p = pedidoExemplo();
    p.acabamento = acabamento ? std::optional<qint64>(acabamento) : std::nullopt;
    dialogos_.limpar();
    const ResultadoCalculo r = calcularMostrando(p);
    QVERIFY(!r.sucesso);
    QCOMPARE(dialogos_.mensagens.size(), 1);
    QVERIFY2(dialogos_.mensagens[0].texto.contains(trecho),
             qPrintable(dialogos_.mensagens[0].texto));
    QCOMPARE(dialogos_.esperas, 0);
    QCOMPARE(obrateste::instantaneo(banco_->banco()), antes);
}

void TestCalculo::formulaLongaNaMensagem()
{
    // A stop message quotes the first 200 characters of a formula.
    const QString formula = u"L+"_s.repeated(150) + u'*';
    QVERIFY(db::executar(banco_->banco(),
                         u"UPDATE \"produtos/perfil\" SET \"medida1 perfil\" = ?"_s, {formula}));
    QVERIFY(!calcularMostrando(pedidoExemplo()).sucesso);
    QCOMPARE(dialogos_.mensagens.size(), 1);
    const QString texto = dialogos_.mensagens[0].texto;
    QVERIFY2(texto.contains(u'"' + formula.left(200) + u"...\""_s), qPrintable(texto));
    QVERIFY(!texto.contains(formula.left(201)));
}

void TestCalculo::verificacoesDoCabecalho_data()
{
    QTest::addColumn<bool>("semCliente");
    QTest::addColumn<QString>("obra");
    QTest::addColumn<QString>("medidaBarra");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<Campo>("foco");

    const QString salve = u"Salve o registro antes de Calcular."_s;
    QTest::newRow("cliente em branco")
        << true << u"Casa"_s << u"1"_s << QStringList{salve} << Campo::Cliente;
    QTest::newRow("obra em branco")
        << false << u""_s << u"1"_s << QStringList{salve} << Campo::Obra;
    QTest::newRow("barra adicional inválida")
        << false << u"Casa"_s << u"abc"_s
        << QStringList{u"Perfil P1 está com a Medida incorreta. Preencha corretamente antes de salvar."_s,
                       salve}
        << Campo::Nenhum;
}

void TestCalculo::verificacoesDoCabecalho()
{
    QFETCH(bool, semCliente);
    QFETCH(QString, obra);
    QFETCH(QString, medidaBarra);
    QFETCH(QStringList, mensagens);
    QFETCH(Campo, foco);

    const QStringList antes = obrateste::instantaneo(banco_->banco());
    PedidoCalculo p = pedidoExemplo();
    if (semCliente)
        p.codigoCliente.reset();
    p.obra = obra;
    p.barrasAdicionais = lerBarrasDigitadas({BarraDigitada{true, u"P1"_s, medidaBarra, u"2"_s},
                                             BarraDigitada{false, u" "_s, u"x"_s, u"x"_s}});
    const ResultadoCalculo r = calcularMostrando(p);
    QVERIFY(!r.sucesso);
    QCOMPARE(dialogos_.textos(), mensagens);
    for (const ui::MensagemRegistrada& m : std::as_const(dialogos_.mensagens)) {
        QCOMPARE(m.icone, ui::Icone::Aviso);
        QCOMPARE(m.titulo, u"Gravação"_s);
    }
    QCOMPARE(r.foco, foco);
    QCOMPARE(obrateste::instantaneo(banco_->banco()), antes);
}

void TestCalculo::obraSemItens()
{
    QVERIFY(calcularMostrando(pedidoExemplo()).sucesso);
    const QStringList antes = obrateste::instantaneo(banco_->banco());
    QVERIFY(db::executar(banco_->banco(), u"DELETE FROM \"itens vendas calculo\""_s));
    dialogos_.limpar();
    QVERIFY(!calcularMostrando(pedidoExemplo()).sucesso);
    QCOMPARE(dialogos_.textos(), QStringList{u"Não é possível calcular uma obra sem produtos!"_s});
    QCOMPARE(dialogos_.mensagens[0].icone, ui::Icone::Nenhum);
    QCOMPARE(obrateste::instantaneo(banco_->banco()), antes);

    // A quote row that does not exist ends without a message.
    dialogos_.limpar();
    PedidoCalculo p = pedidoExemplo();
    p.chaveVenda = p.numeroVenda = 99;
    QVERIFY(!calcularMostrando(p).sucesso);
    QVERIFY(dialogos_.mensagens.isEmpty());
}

void TestCalculo::pedidoDaVendaMontaOCabecalho()
{
    const auto p = pedidoDaVenda(banco_->banco(), 1);
    QVERIFY(p);
    QCOMPARE(p->codigoCliente, std::optional<qint64>(12));
    QCOMPARE(p->nomeCliente, u"Maria"_s);
    QCOMPARE(p->obra, u"Casa"_s);
    QCOMPARE(p->numeroPedido, 0);
    QCOMPARE(p->acabamento, std::optional<qint64>(1));
    QCOMPARE(p->maoObraPorcento, 10.0);
    QVERIFY(p->maoObraReais.zero());
    const ResultadoCalculo r = calcularMostrando(*p);
    QVERIFY(r.sucesso);
    // The job's rows name the customer and the finish as the quote window
    // shows them.
    QCOMPARE(valor(u"SELECT \"NCliente\" FROM reltotal LIMIT 1"_s).toString(), u"00012 - Maria"_s);
    QCOMPARE(valor(u"SELECT cor FROM reltotal LIMIT 1"_s).toString(),
             u"1 - Natural - - - Anodizado"_s);

    const auto falta = pedidoDaVenda(banco_->banco(), 42);
    QVERIFY(!falta);
    QVERIFY(falta.mensagem().contains(u"42"_s));
}

void TestCalculo::progressoNuncaPassaDeCem()
{
    QList<double> valores;
    QStringList legendas;
    const auto r = calcularMostrando(pedidoExemplo(), [&](double v, const QString& l) {
        valores << v;
        if (legendas.isEmpty() || legendas.last() != l)
            legendas << l;
    });
    QVERIFY(r.sucesso);
    QVERIFY(!valores.isEmpty());
    for (double v : std::as_const(valores))
        QVERIFY2(v >= 0 && v <= 100, qPrintable(QString::number(v)));
    QCOMPARE(valores.last(), 100.0);
    QVERIFY(legendas.contains(u"(Calculando Barras)"_s));
    QVERIFY(legendas.contains(u"(Finalizando...)"_s));
}

void TestCalculo::motorNaoMostraNada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("sucesso");
    // The last message: its text (a part of it), icon and title.
    QTest::addColumn<QString>("trecho");
    QTest::addColumn<Icone>("icone");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("mensagens");
    QTest::addColumn<Campo>("foco");

    const QString salve = u"Salve o registro antes de Calcular."_s;
    const QString gravacao = u"Gravação"_s;
    QTest::newRow("sem cliente") << u"cliente"_s << false << salve << Icone::Aviso << gravacao << 1
                                 << Campo::Cliente;
    QTest::newRow("sem obra") << u"obra"_s << false << salve << Icone::Aviso << gravacao << 1
                              << Campo::Obra;
    QTest::newRow("barra adicional ilegível")
        << u"barra"_s << false << salve << Icone::Aviso << gravacao << 2 << Campo::Nenhum;
    QTest::newRow("sem cor") << u"cor"_s << false << u"Escolha a cor do alumínio"_s << Icone::Aviso
                             << QString() << 1 << Campo::Nenhum;
    QTest::newRow("fórmula rejeitada") << u"formula"_s << false << u"L-"_s << Icone::Erro
                                       << u"Erro na expressão"_s << 1 << Campo::Nenhum;
    QTest::newRow("sem produtos") << u"itens"_s << false << u"obra sem produtos"_s << Icone::Nenhum
                                  << QString() << 1 << Campo::Nenhum;
    // A warning the calculation goes past comes back with the job.
    QTest::newRow("acessório fora do cadastro")
        << u"acessorio"_s << true << u"o acessório XX não está cadastrado"_s << Icone::Nenhum
        << QString() << 1 << Campo::Nenhum;
}

void TestCalculo::motorNaoMostraNada()
{
    QFETCH(QString, caso);
    QFETCH(bool, sucesso);
    QFETCH(QString, trecho);
    QFETCH(Icone, icone);
    QFETCH(QString, titulo);
    QFETCH(int, mensagens);
    QFETCH(Campo, foco);

    // The engine's icons are the dialog service's, in the same order.
    static_assert(int(Icone::Nenhum) == int(ui::Icone::Nenhum) &&
                  int(Icone::Informacao) == int(ui::Icone::Informacao) &&
                  int(Icone::Aviso) == int(ui::Icone::Aviso) &&
                  int(Icone::Pergunta) == int(ui::Icone::Pergunta) &&
                  int(Icone::Erro) == int(ui::Icone::Erro));

    PedidoCalculo p = pedidoExemplo();
    if (caso == u"cliente")
        p.codigoCliente.reset();
    else if (caso == u"obra")
        p.obra = u"  "_s;
    else if (caso == u"barra")
        p.barrasAdicionais = lerBarrasDigitadas({BarraDigitada{true, u"P1"_s, u"x"_s, u"1"_s}});
    else if (caso == u"cor")
        p.acabamento.reset();
    else if (caso == u"formula")
        QVERIFY(db::executar(banco_->banco(),
                             u"UPDATE \"produtos/perfil\" SET \"medida1 perfil\" = 'L-'"_s));
    else if (caso == u"itens")
        QVERIFY(db::executar(banco_->banco(), u"DELETE FROM \"itens vendas calculo\""_s));
    else if (caso == u"acessorio")
        QVERIFY(db::executar(
            banco_->banco(),
            u"UPDATE \"produtos/acessorio\" SET \"descricao acessorio\" = 'XX' WHERE \"descricao acessorio\" = 'A2'"_s));

    // A double that counts the pointer changes too.
    struct Contador : ui::DialogosRoteiro {
        int cursores = 0;
        void cursorEspera() override { ++cursores; }
        void cursorNormal() override { ++cursores; }
    } contador;
    ui::DialogosNoEscopo escopo(&contador);
    const ResultadoCalculo r = calcularObra(p);
    QCOMPARE(r.sucesso, sucesso);
    QVERIFY2(contador.mensagens.isEmpty(), qPrintable(contador.textos().join(u'\n')));
    QCOMPARE(contador.cursores, 0);
    QCOMPARE(r.mensagens.size(), mensagens);
    const Mensagem& ultima = r.mensagens.last();
    QVERIFY2(ultima.texto.contains(trecho, Qt::CaseInsensitive), qPrintable(ultima.texto));
    QCOMPARE(ultima.icone, icone);
    QCOMPARE(ultima.titulo, titulo);
    QCOMPARE(r.foco, foco);
}

QTEST_GUILESS_MAIN(TestCalculo)
#include "tst_calculo.moc"
