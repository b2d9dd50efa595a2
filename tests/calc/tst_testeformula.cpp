// The product form's test evaluation and the calculation agree: a formula
// that passes the test does not stop the calculation, one that fails it does,
// and both compute the same value with the same letters.
#include "calc/listas.h"
#include "calc/testeformula.h"
#include "calc/trabalho.h"
#include "platform/ui/dialogos.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace calc;

// Registering both enums as metatypes lets QTest::addColumn and QFETCH carry them as data columns
// below.
Q_DECLARE_METATYPE(calc::CampoTeste)
Q_DECLARE_METATYPE(calc::TesteFormula::Situacao)

namespace {

using S = TesteFormula::Situacao;

// Runs `formula` as the line of `campo` of a product through the
// calculation's lists, with the item and letters the test uses. nullopt when
// the calculation stops.
std::optional<double> pelaCalculo(CampoTeste campo, const QString& formula)
{
    ui::DialogosRoteiro d;
    ui::DialogosNoEscopo escopo(&d);
    // The letters come from the test's defaults with no typed samples, so the item built from them
    // has the same L, H, Q, L2 and H2 the test evaluates with; a missing letter becomes 0.
    const LetrasFormula base = LetrasDoTeste(campo, {});
    Trabalho t;
    t.cabecalho.numeroVenda = 1;
    Perfil p{10, u"P1"_s, 0.5, 2, {}, u"SOL"_s};
    t.catalogo.perfis.insert(chaveCodigo(p.perfil), p);
    Acessorio a;
    a.alcan = u"A1"_s;
    a.qtdeEmbalagem = 1;
    t.catalogo.acessorios.insert(chaveCodigo(a.alcan), a);
    Produto prod;
    prod.produto = u"TESTE"_s;
    Item item;
    item.sequencia = 1;
    item.codigoVenda = 1;
    item.produto = u"TESTE"_s;
    item.largura = base.valor(u'L').value_or(0);
    item.altura = base.valor(u'H').value_or(0);
    item.qtde = base.valor(u'Q').value_or(0);
    item.bandeira1 = base.l2().value_or(0);
    item.bandeira2 = base.h2().value_or(0);
    // Counts are divided by this on return to compare with the formula's own value; a missing Q
    // gives 0 here and an infinite or NaN result.
    const double qtdeItem = item.qtde;

    // Each case builds a product with one line of the field's kind, registers it at index 0 under
    // "TESTE", and runs only that list's calculation.
    switch (campo) {
    case CampoTeste::MedidaPerfil:
    case CampoTeste::QtdePerfil: {
        const bool medida = campo == CampoTeste::MedidaPerfil;
        // The tested formula goes into the measure or the count slot; the other slot holds "1" so
        // it cannot itself stop the calculation.
        prod.perfis.append(LinhaPerfil{u"TESTE"_s, u"P1"_s, medida ? formula : u"1"_s, 0, 1.0,
                                       medida ? u"1"_s : formula, u"Vertical"_s, 6, u" "_s});
        t.catalogo.produtos.append(prod);
        t.catalogo.indiceProduto.insert(u"TESTE"_s, 0);
        LetrasFormula letras = base;
        // A false return means the calculation stopped, reported as nullopt and matched against
        // the rejected situations.
        if (!CalcularPerfis(t, item, letras))
            return std::nullopt;
        const ProdutoVenda& pv = t.produtosVendas.at(0);
        return medida ? pv.medida : pv.qtde / qtdeItem;
    }
    case CampoTeste::QtdeAcessorio: {
        prod.acessorios.append(LinhaAcessorio{u"TESTE"_s, u"A1"_s, formula, u"Fixo"_s});
        t.catalogo.produtos.append(prod);
        t.catalogo.indiceProduto.insert(u"TESTE"_s, 0);
        LetrasFormula letras = base;
        if (!CalcularAcessorios(t, item, letras))
            return std::nullopt;
        return t.acessoriosVendas.at(0).qtdeAcessorio / qtdeItem;
    }
    case CampoTeste::LarguraVidro:
    case CampoTeste::AlturaVidro:
    case CampoTeste::QtdeVidro: {
        // Every glass field starts as "1" and only the field under test is replaced by the
        // formula.
        LinhaVidro v{u"TESTE"_s, u"1"_s, u"1"_s, u"1"_s, u"Não padrão"_s};
        if (campo == CampoTeste::LarguraVidro)
            v.medida1 = formula;
        else if (campo == CampoTeste::AlturaVidro)
            v.medida2 = formula;
        else
            v.qtde = formula;
        prod.vidros.append(v);
        t.catalogo.produtos.append(prod);
        t.catalogo.indiceProduto.insert(u"TESTE"_s, 0);
        // Unlike the profile and accessory cases, the glass calculation is given the base letters
        // directly rather than a copy.
        if (!CalcularVidros(t, item, base))
            return std::nullopt;
        const VidroVenda& vv = t.vidrosVendas.at(0);
        return campo == CampoTeste::LarguraVidro  ? vv.largura
               : campo == CampoTeste::AlturaVidro ? vv.altura
                                                  : vv.qtde / qtdeItem;
    }
    }
    // Reached only for a field the switch does not list, which then counts as a stop.
    return std::nullopt;
}

} // namespace

// Each _data slot supplies rows to the slot of the same name; `pelaCalculo` sets the calculation's
// result beside the form test's.
class TestTesteFormula : public QObject {
    Q_OBJECT

private slots:
    void testeECalculoConcordam_data();
    void testeECalculoConcordam();
    void ignoradas_data();
    void ignoradas();
    void amostras();
    void mensagens_data();
    void mensagens();
    void mensagemOutroErro();
};

// The value column is ignored for rejected rows, so those carry 0.
void TestTesteFormula::testeECalculoConcordam_data()
{
    QTest::addColumn<CampoTeste>("campo");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("textoCampo");
    QTest::addColumn<S>("situacao");
    QTest::addColumn<double>("valor");

    // Samples left empty: H and L 3, Q A B C 1 (all 3 for the profile count).
    using C = CampoTeste;
    // Lower case is raised and the comma becomes a point in the stored text; with L 3 the value is
    // 3 - 0.05 = 2.95.
    QTest::newRow("perfil, vírgula vira ponto no campo")
        << C::MedidaPerfil << u"l-0,05"_s << u"L-0.05"_s << S::Ok << 2.95;
    // INT(3/2)+1 = 1 + 1 = 2.
    QTest::newRow("perfil, INT inteiro")
        << C::MedidaPerfil << u"INT(L/2)+1"_s << u"INT(L/2)+1"_s << S::Ok << 2.0;
    // SQR(3*3) = 3.
    QTest::newRow("perfil, SQR") << C::MedidaPerfil << u"SQR(L*3)"_s << u"SQR(L*3)"_s << S::Ok
                                 << 3.0;
    QTest::newRow("perfil, L2 inteiro")
        << C::MedidaPerfil << u"L2/2"_s << u"L2/2"_s << S::Ok << 1.5;
    QTest::newRow("perfil, parêntese aberto")
        << C::MedidaPerfil << u"(L+H"_s << u"(L+H"_s << S::ErroSintaxe << 0.0;
    QTest::newRow("vidro L, nome que não é função")
        << C::LarguraVidro << u"MAX(L)"_s << u"MAX(L)"_s << S::ErroSintaxe << 0.0;
    // 3 * 1.5 = 4.5 is only flagged, not rejected, so the calculation still runs and yields 4.5.
    QTest::newRow("qtde perfil, fração")
        << C::QtdePerfil << u"Q*1.5"_s << u"Q*1.5"_s << S::NaoInteiro << 4.5;
    // INT(4.5)+1 = 5 clears the flag.
    QTest::newRow("qtde perfil, INT()+1")
        << C::QtdePerfil << u"INT(Q*1.5)+1"_s << u"INT(Q*1.5)+1"_s << S::Ok << 5.0;
    // 3 * 1.1 * 10 is not exactly 33 in binary arithmetic, yet is judged whole.
    QTest::newRow("qtde perfil, ruído binário não é fração")
        << C::QtdePerfil << u"Q*1,1*10"_s << u"Q*1.1*10"_s << S::Ok << 33.0;
    QTest::newRow("acessório, T não quebra INT")
        << C::QtdeAcessorio << u"INT(T*10)"_s << u"INT(T*10)"_s << S::Ok << 10.0;
    // A rejected row: the calculation must stop too.
    QTest::newRow("acessório, divisão por zero")
        << C::QtdeAcessorio << u"Q/0"_s << u"Q/0"_s << S::ChamadaInvalida << 0.0;
    QTest::newRow("acessório, função sem argumento")
        << C::QtdeAcessorio << u"SQR()"_s << u"SQR()"_s << S::OutroErro << 0.0;
    // Unlike the profile field, the glass field's stored text keeps its comma.
    QTest::newRow("vidro L, vírgula só na cópia testada")
        << C::LarguraVidro << u"L-0,1"_s << u"L-0,1"_s << S::Ok << 2.9;
    QTest::newRow("vidro L, int minúsculo vira maiúsculo")
        << C::LarguraVidro << u"int(L/2)"_s << u"INT(L/2)"_s << S::Ok << 1.0;
    QTest::newRow("vidro H, T vale 1,05")
        << C::AlturaVidro << u"H-T"_s << u"H-T"_s << S::Ok << 1.95;
    QTest::newRow("vidro H, raiz de negativo")
        << C::AlturaVidro << u"SQR(-H)"_s << u"SQR(-H)"_s << S::ChamadaInvalida << 0.0;
    QTest::newRow("vidro qtde, Q*2") << C::QtdeVidro << u"Q*2"_s << u"Q*2"_s << S::Ok << 2.0;
    // With L 3, 3/2 = 1.5 is flagged as not whole.
    QTest::newRow("vidro qtde, fração")
        << C::QtdeVidro << u"L/2"_s << u"L/2"_s << S::NaoInteiro << 1.5;
    // The test judges the formula, not the sign of its value: a negative glass
    // count passes it, and the calculation stops later on the negative area
    // (a figure that makes no sense, not a formula fault).
    QTest::newRow("vidro qtde, zero não é conferido")
        << C::QtdeVidro << u"Q*0"_s << u"Q*0"_s << S::Ok << 0.0;
}

// Both paths read the cleaned text; a rejection must stop the calculation, and otherwise both must
// give the row's value.
void TestTesteFormula::testeECalculoConcordam()
{
    QFETCH(CampoTeste, campo);
    QFETCH(QString, formula);
    QFETCH(QString, textoCampo);
    QFETCH(S, situacao);
    QFETCH(double, valor);

    const TesteFormula t = TestarFormula(campo, formula, {});
    QCOMPARE(t.textoCampo, textoCampo);
    QCOMPARE(t.situacao, situacao);
    // The window stores the cleaned text; the calculation reads that.
    const std::optional<double> calculo = pelaCalculo(campo, t.textoCampo);
    const bool rejeitada =
        situacao == S::ErroSintaxe || situacao == S::ChamadaInvalida || situacao == S::OutroErro;
    QCOMPARE(calculo.has_value(), !rejeitada);
    if (!rejeitada) {
        // One is added to each side, so the double comparison's relative tolerance is taken around
        // one, which also covers the zero of the Q*0 row.
        QCOMPARE(t.valor + 1, valor + 1);
        QCOMPARE(*calculo + 1, valor + 1);
    }
}

// Rows the test leaves untested: empty, a single blank, or a text starting with T or M.
void TestTesteFormula::ignoradas_data()
{
    QTest::addColumn<CampoTeste>("campo");
    QTest::addColumn<QString>("formula");
    using C = CampoTeste;
    QTest::newRow("perfil vazio") << C::MedidaPerfil << QString();
    QTest::newRow("perfil um branco") << C::MedidaPerfil << u" "_s;
    QTest::newRow("perfil começa com T") << C::MedidaPerfil << u"t(("_s;
    QTest::newRow("perfil começa com M") << C::MedidaPerfil << u"M+"_s;
    QTest::newRow("qtde perfil vazia") << C::QtdePerfil << QString();
    QTest::newRow("vidro L um branco") << C::LarguraVidro << u" "_s;
}

void TestTesteFormula::ignoradas()
{
    QFETCH(CampoTeste, campo);
    QFETCH(QString, formula);
    const TesteFormula t = TestarFormula(campo, formula, {});
    QCOMPARE(t.situacao, S::NaoTestada);
    // An untested formula produces no message.
    QVERIFY(!MensagemDoTeste(t));
}

// With "x" in the box for Q, Q takes the default 1, as do the two empty boxes; both "2.5" and
// "1,5" are read as numbers.
void TestTesteFormula::amostras()
{
    // Typed samples are used; a box that holds no number takes the default.
    AmostrasTeste a{u"2.5"_s, u"1,5"_s, u"x"_s, u"4"_s, {}, {}};
    QCOMPARE(TestarFormula(CampoTeste::LarguraVidro, u"H+L+Q+A+B+C"_s, a).valor,
             2.5 + 1.5 + 1 + 4 + 1 + 1);
    // Under the profile count the defaults are 3, so the unreadable Q and the empty B give 3 + 3 =
    // 6.
    QCOMPARE(TestarFormula(CampoTeste::QtdePerfil, u"Q+B"_s, a).valor, 6.0);
    // Only the profile count asks the form to fill the empty sample boxes.
    QVERIFY(TestarFormula(CampoTeste::QtdePerfil, u"Q"_s, a).preencherAmostrasVazias);
    QVERIFY(!TestarFormula(CampoTeste::QtdeVidro, u"Q"_s, a).preencherAmostrasVazias);
}

void TestTesteFormula::mensagens_data()
{
    QTest::addColumn<CampoTeste>("campo");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QString>("titulo");
    using C = CampoTeste;
    // The whole-number message has no icon and no title, while the two error rows use the error
    // icon and a shared title.
    QTest::newRow("inteiro") << C::QtdePerfil << u"Q*1.5"_s
                             << u"TEM ALGUMA COISA ERRADA NA FÓRMULA. Valor: 4,5. O número tem que "
                                u"ser Inteiro. Tente acoplar o código '(INT(***)+1)' na fórmula. "
                                u"obs. 'Int' significa 'Inteiro'"_s
                             << int(ui::Icone::Nenhum) << QString();
    QTest::newRow("sintaxe") << C::LarguraVidro << u"(L"_s
                             << u"Erro na fórmula. Sintaxe na expressão , verifique a colocação "
                                u"dos parênteses '( )' !"_s
                             << int(ui::Icone::Erro) << u"Erro na expressão"_s;
    QTest::newRow("chamada inválida")
        << C::AlturaVidro << u"SQR(-1)"_s << u"Fórmula errada. Verifique-a novamente!"_s
        << int(ui::Icone::Erro) << u"Erro na expressão"_s;
}

void TestTesteFormula::mensagens()
{
    QFETCH(CampoTeste, campo);
    QFETCH(QString, formula);
    QFETCH(QString, texto);
    QFETCH(int, icone);
    QFETCH(QString, titulo);
    const std::optional<MensagemTeste> m = MensagemDoTeste(TestarFormula(campo, formula, {}));
    QVERIFY(m);
    QCOMPARE(m->texto, texto);
    QCOMPARE(int(m->icone), icone);
    QCOMPARE(m->titulo, titulo);
}

void TestTesteFormula::mensagemOutroErro()
{
    // Any other failure: the evaluator's number, " - ", a line break, its description.
    const TesteFormula outro = TestarFormula(CampoTeste::QtdeAcessorio, u"SQR()"_s, {});
    const std::optional<MensagemTeste> mo = MensagemDoTeste(outro);
    QVERIFY(mo);
    // The description must be non-empty, so the message is more than the number and separator.
    QCOMPARE(mo->texto, u"450 - \n"_s + outro.erro->descricao);
    QVERIFY(!outro.erro->descricao.isEmpty());
}

QTEST_GUILESS_MAIN(TestTesteFormula)
#include "tst_testeformula.moc"
