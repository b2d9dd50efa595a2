/*
 * Tests how product formulas are turned into numbers for a sale item, and how an item's variable
 * rows are resolved into output rows. LetrasFormula holds the letters A to Z plus L2 and H2, bound
 * from an item by vincularItem. SubstituirVariaveis writes those values into a formula's text, and
 * CalcularFormula evaluates the text. ResolverVariaveisDoItem fills a list of VariavelVenda rows
 * in stages, and ConferirVariaveisZeradas then re-checks the rows that came out zero; each returns
 * an ErroFormula only on failure. The same LetrasFormula is carried from item to item, so letters
 * an item does not set keep earlier values.
 */
#include "calc/formulas.h"
#include "calc/variaveis.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace calc;

namespace {

// Builds an item of sale 7 with quantity 1. Its width and height become L and H once bound; the
// two auxiliary measures stay at Item's defaults.
Item item(qint64 seq, double largura, double altura = 1.0, const QString& produto = u"P01"_s)
{
    Item i;
    i.sequencia = seq;
    i.codigoVenda = 7;
    i.produto = produto;
    i.largura = largura;
    i.altura = altura;
    i.qtde = 1;
    return i;
}

// Builds a variable row. The default ligacao of one blank marks a row outside any group, while a
// non-blank ligacao is the group's expression. The limits 0.1 and 9 and the "obs X" text let tests
// see these fields copied into the output.
ItemVariavel linha(const QString& variavel, const QString& formula, const QString& ligacao = u" "_s)
{
    ItemVariavel l;
    l.variavel = variavel;
    l.formula = formula;
    l.ligacao = ligacao;
    l.observacao = u"obs "_s + variavel;
    l.lminimo = 0.1;
    l.lmaximo = 9;
    return l;
}

// Binds the item's width, height, quantity and auxiliary measures as L, H, Q, L2 and H2, in that
// order.
void vincular(LetrasFormula& letras, const Item& i)
{
    letras.vincularItem(i.largura, i.altura, i.qtde, i.bandeira1, i.bandeira2);
}

// The returned pointer points into linhas and is valid only while that list lives; null means no
// row had that name.
const VariavelVenda* achar(const QList<VariavelVenda>& linhas, const QString& nome)
{
    for (const VariavelVenda& v : linhas)
        if (v.variavel == nome)
            return &v;
    return nullptr;
}

} // namespace

class TstFormulas : public QObject {
    Q_OBJECT

private slots:
    void textoDoValor_data();
    void textoDoValor();
    void substituir_data();
    void substituir();
    void letraSemValorFicaNoLugar();
    void funcoesEmQualquerCaixaAvaliam();
    void formulaEhNumero_data();
    void formulaEhNumero();
    void letraIInteiraDe16Bits_data();
    void letraIInteiraDe16Bits();
    void zerarPreservaL2H2();

    void itemSemVariaveis();
    void exemploMedidaEExpressao();
    void grupoRepartido();
    void membroDeGrupoComLetraDoItem();
    void letrasPersistemEntreItens();
    void expressaoVeValorAnteriorEConferenciaCorrige();
    void grupoZeradoPara();
    void formulaRejeitadaPara();
    void atribuirIArredonda(); // and typed numbers read as they stand
    void progressoVoltaAZero();
};

void TstFormulas::textoDoValor_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("texto");
    // TextoDoValor writes a decimal comma and keeps at most 15 significant digits, so 0.1+0.2
    // prints 0,3 and 2/3 ends in 7. It never uses an exponent, even for 1e-7 or 1e20.
    QTest::newRow("inteiro") << 3.0 << u"3"_s;
    QTest::newRow("decimal") << 1.2 << u"1,2"_s;
    QTest::newRow("negativo") << -0.05 << u"-0,05"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("15 digitos limpam o binario") << 0.1 + 0.2 << u"0,3"_s;
    QTest::newRow("dizima") << 1.0 / 3.0 << u"0,333333333333333"_s;
    QTest::newRow("arredonda o 15o") << 2.0 / 3.0 << u"0,666666666666667"_s;
    QTest::newRow("grande com fracao") << 123456789.123456789 << u"123456789,123457"_s;
    QTest::newRow("pequeno sem expoente") << 1e-7 << u"0,0000001"_s;
    QTest::newRow("grande sem expoente") << 1e20 << u"100000000000000000000"_s;
}

void TstFormulas::textoDoValor()
{
    QFETCH(double, v);
    QFETCH(QString, texto);
    QCOMPARE(TextoDoValor(v), texto);
}

void TstFormulas::substituir_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("texto");
    // Letters of the fixture: L 2, H 1,5, Q 3, L2 0,4, H2 0,25, A 0,8, E 1, I 2, others 0.
    QTest::newRow("virgula vira ponto") << u"L-0,05"_s << u"2-0.05"_s;
    QTest::newRow("L2 inteiro") << u"L2*2"_s << u"0.4*2"_s;
    QTest::newRow("H2 antes de H") << u"H2+H"_s << u"0.25+1.5"_s;
    QTest::newRow("I inteiro") << u"I*Q"_s << u"2*3"_s;
    QTest::newRow("W nunca, Y zero") << u"W+Y"_s << u"W+0"_s;
    QTest::newRow("minuscula fica") << u"a+L"_s << u"a+2"_s;
    // Letters are replaced one by one even inside a word, so AE becomes 0.8 followed by 1.
    QTest::newRow("letra a letra dentro da palavra") << u"AE"_s << u"0.81"_s;
    // MAX is not a kept function name, so M, A and X are each replaced: M and X are unset and give
    // 0, A gives 0.8.
    QTest::newRow("nome que nao e funcao") << u"MAX(L)"_s << u"00.80(2)"_s;
    QTest::newRow("INT protegido") << u"INT(L/2)+1"_s << u"INT(2/2)+1"_s;
    QTest::newRow("Int protegido") << u"Int(L/2)"_s << u"Int(2/2)"_s;
    QTest::newRow("SQR com espaco") << u"SQR (L)"_s << u"SQR (2)"_s;
    QTest::newRow("int minusculo") << u"int(L/2)"_s << u"int(2/2)"_s;
    QTest::newRow("INT sem parentese e letra") << u"INT"_s << u"200"_s;
    QTest::newRow("funcao dentro de palavra") << u"AINT(1)"_s << u"0.8200(1)"_s;
}

void TstFormulas::substituir()
{
    QFETCH(QString, formula);
    QFETCH(QString, texto);
    LetrasFormula letras;
    // The same letter set is rebuilt for every row, so the rows do not depend on each other.
    letras.vincularItem(2.0, 1.5, 3.0, 0.4, 0.25);
    letras.definir(u'A', 0.8);
    letras.definir(u'E', 1.0);
    letras.definir(u'I', 2.0);
    letras.definir(u'N', 0.0);
    letras.definir(u'T', 0.0);
    QCOMPARE(SubstituirVariaveis(formula, letras), texto);
}

// An empty auxiliary measure leaves L2 in place; L must not eat its first letter.
void TstFormulas::letraSemValorFicaNoLugar()
{
    LetrasFormula letras;
    letras.vincularItem(2.0, 1.5, 3.0, std::nullopt, 0.25);
    QCOMPARE(SubstituirVariaveis(u"L2*2+L"_s, letras), u"L2*2+2"_s);
    // The unset L2 contributes nothing to the evaluation, so the result is just L = 2.
    const expr::Resultado r = CalcularFormula(u"L2*2+L"_s, letras);
    QVERIFY(r.ok());
    QCOMPARE(r.valor, 2.0);
}

void TstFormulas::funcoesEmQualquerCaixaAvaliam()
{
    LetrasFormula letras;
    // With L = 3, L/2 is 1.5 and truncates to 1 in any case. INT(L*1,5)+1 takes 4.5 to 4, then
    // adds 1. SQR is a square root, and an empty formula evaluates to 0.
    letras.vincularItem(3.0, 1.0, 1.0, 0.0, 0.0);
    for (const QString& f : {u"int(L/2)"_s, u"INT(L/2)"_s, u"Int(L/2)"_s}) {
        const expr::Resultado r = CalcularFormula(f, letras);
        QVERIFY2(r.ok(), qPrintable(f));
        QCOMPARE(r.valor, 1.0);
    }
    const expr::Resultado raiz = CalcularFormula(u"SQR(L^2+9)"_s, letras);
    QVERIFY(raiz.ok());
    QCOMPARE(raiz.valor, std::sqrt(18.0));
    QCOMPARE(CalcularFormula(u"INT(L*1,5)+1"_s, letras).valor, 5.0);
    QCOMPARE(CalcularFormula(QString(), letras).valor, 0.0);
}

void TstFormulas::formulaEhNumero_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("numero");
    // Only a single number counts: an optional sign, a comma or point, and blanks around it. A
    // lone sign, two commas or any operator do not count.
    QTest::newRow("virgula") << u"0,8"_s << true;
    QTest::newRow("ponto") << u"1.5"_s << true;
    QTest::newRow("zero") << u"0"_s << true;
    QTest::newRow("negativo") << u"-2"_s << true;
    QTest::newRow("brancos") << u" 3 "_s << true;
    QTest::newRow("vazio") << QString() << false;
    QTest::newRow("letra") << u"L"_s << false;
    QTest::newRow("conta") << u"1+2"_s << false;
    QTest::newRow("duas virgulas") << u"1,2,3"_s << false;
    QTest::newRow("so sinal") << u"-"_s << false;
}

void TstFormulas::formulaEhNumero()
{
    QFETCH(QString, formula);
    QFETCH(bool, numero);
    QCOMPARE(FormulaEhNumero(formula), numero);
}

void TstFormulas::letraIInteiraDe16Bits_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<double>("fica");
    QTest::newRow("2,5 vira 2") << 2.5 << true << 2.0;
    QTest::newRow("3,5 vira 4") << 3.5 << true << 4.0;
    QTest::newRow("-2,5 vira -2") << -2.5 << true << -2.0;
    QTest::newRow("limite") << 32767.4 << true << 32767.0;
    QTest::newRow("fora de 16 bits") << 40000.0 << false << 7.0;
    QTest::newRow("abaixo de 16 bits") << -32769.0 << false << 7.0;
}

void TstFormulas::letraIInteiraDe16Bits()
{
    QFETCH(double, v);
    QFETCH(bool, aceito);
    QFETCH(double, fica);
    LetrasFormula letras;
    letras.definir(u'I', 7.0);
    QCOMPARE(letras.definir(u'I', v), aceito);
    QCOMPARE(letras.valor(u'I'), std::optional<double>(fica));
    QCOMPARE(SubstituirVariaveis(u"I"_s, letras), QString::number(qint64(fica)));
}

void TstFormulas::zerarPreservaL2H2()
{
    LetrasFormula letras;
    letras.vincularItem(2.0, 1.5, 3.0, 0.4, 0.25);
    letras.definir(u'A', 5);
    letras.definir(u'I', 9);
    letras.definir(u'Y', 4);
    // zerar sets every letter from A to Z to 0, including L, H and Q, but keeps the auxiliary
    // measures L2 and H2.
    letras.zerar();
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        QCOMPARE(letras.valor(QChar(c)), std::optional<double>(0.0));
    QCOMPARE(letras.l2(), std::optional<double>(0.4));
    QCOMPARE(letras.h2(), std::optional<double>(0.25));
}

void TstFormulas::itemSemVariaveis()
{
    const Item it = item(11, 1.2, 2.1);
    LetrasFormula letras;
    QList<VariavelVenda> saida;
    // Even with no variable rows, the item yields L and H rows with fixed observations, a blank
    // ligacao and zero limits. An empty return means no error.
    QVERIFY(!ResolverVariaveisDoItem(it, {}, letras, saida));
    QCOMPARE(saida.size(), 2);
    const struct {
        QString nome, obs;
        double valor;
    } esperado[] = {
        {u"L"_s, u"Largura vão"_s, 1.2},
        {u"H"_s, u"Altura vão"_s, 2.1},
    };
    for (int k = 0; k < 2; ++k) {
        const VariavelVenda& v = saida[k];
        QCOMPARE(v.variavel, esperado[k].nome);
        QCOMPARE(v.observacao, esperado[k].obs);
        QCOMPARE(v.valor, esperado[k].valor);
        QCOMPARE(v.ligacao, u" "_s);
        QCOMPARE(v.lminimo, 0.0);
        QCOMPARE(v.lmaximo, 0.0);
        QCOMPARE(v.codigoVenda, 7);
        QCOMPARE(v.codigoItem, 11);
        QCOMPARE(v.produto, u"P01"_s);
    }
    // A width of 0 gives a zero row outside any group: the check passes.
    QList<VariavelVenda> zero;
    const Item estreito = item(12, 0.0, 2.0);
    QVERIFY(!ResolverVariaveisDoItem(estreito, {}, letras, zero));
    QVERIFY(!ConferirVariaveisZeradas(estreito, {}, letras, zero));
}

// Item 2,0 wide: plain input A typed 0,8 and B = L-A; a profile length B/2 gives 0,6.
void TstFormulas::exemploMedidaEExpressao()
{
    const Item it = item(1, 2.0);
    const QList<ItemVariavel> linhas = {linha(u"A"_s, u"0,8"_s), linha(u"B"_s, u"L-A"_s)};
    LetrasFormula letras;
    vincular(letras, it);
    QList<VariavelVenda> saida;
    // The zero check runs after the resolution has filled saida and letras; both must return no
    // error.
    QVERIFY(!ResolverVariaveisDoItem(it, linhas, letras, saida));
    QVERIFY(!ConferirVariaveisZeradas(it, linhas, letras, saida));

    QCOMPARE(saida.size(), 2);
    QCOMPARE(saida[0].variavel, u"A"_s);
    QCOMPARE(saida[0].valor, 0.8);
    QCOMPARE(saida[0].observacao, u"obs A"_s);
    QCOMPARE(saida[0].lminimo, 0.1);
    QCOMPARE(saida[0].lmaximo, 9.0);
    QCOMPARE(saida[1].variavel, u"B"_s);
    // B = L - A = 2,0 - 0,8, read with the letters the resolution has just set.
    QCOMPARE(saida[1].valor, 1.2);

    // Binding again resets only the item's letters; B keeps the 1,2 that the resolution stored.
    vincular(letras, it);
    QCOMPARE(CalcularFormula(u"B/2"_s, letras).valor, 0.6);
}

// Group L-0,1 with three zero-formula members for an item 1,5 wide: each gets
// (1,5 - 0,1) / 3; a fourth member typed 0,3 keeps 0,3 and is not counted.
void TstFormulas::grupoRepartido()
{
    const Item it = item(1, 1.5);
    const QString grupo = u"L-0,1"_s;
    const QList<ItemVariavel> linhas = {
        linha(u"A"_s, u"0"_s, grupo), linha(u"B"_s, u"0"_s, grupo), linha(u"C"_s, u"0,3"_s, grupo),
        linha(u"D"_s, u"0"_s, grupo), linha(u"E"_s, u"A+B+C+D"_s),
    };
    LetrasFormula letras;
    vincular(letras, it);
    QList<VariavelVenda> saida;
    QVERIFY(!ResolverVariaveisDoItem(it, linhas, letras, saida));
    QVERIFY(!ConferirVariaveisZeradas(it, linhas, letras, saida));

    const double parte = (1.5 - 0.1) / 3;
    QCOMPARE(achar(saida, u"C"_s)->valor, 0.3);
    for (const QString& n : {u"A"_s, u"B"_s, u"D"_s}) {
        QCOMPARE(achar(saida, n)->valor, parte);
        QCOMPARE(achar(saida, n)->ligacao, grupo);
        QCOMPARE(letras.valor(n[0]), std::optional<double>(parte));
    }
    QCOMPARE(letras.valor(u'C'), std::optional<double>(0.3));
    // E is outside the group and resolved last, so it sees the final value of every member.
    QCOMPARE(achar(saida, u"E"_s)->valor, 3 * parte + 0.3);
    // Stage order: C (stage 2), then A, B, D (stage 3), then E.
    QStringList ordem;
    for (const VariavelVenda& v : saida)
        ordem << v.variavel;
    QCOMPARE(ordem, (QStringList{u"C"_s, u"A"_s, u"B"_s, u"D"_s, u"E"_s}));
}

// A group member named L sets L to 0 for the rest of the resolution and gets no row.
void TstFormulas::membroDeGrupoComLetraDoItem()
{
    const Item it = item(1, 2.0, 1.2);
    const QList<ItemVariavel> linhas = {
        linha(u"L"_s, u"0"_s, u"H"_s),
        linha(u"A"_s, u"0"_s, u"H"_s),
        linha(u"B"_s, u"L+1"_s),
    };
    LetrasFormula letras;
    vincular(letras, it);
    QList<VariavelVenda> saida;
    QVERIFY(!ResolverVariaveisDoItem(it, linhas, letras, saida));
    QVERIFY(!achar(saida, u"L"_s));
    QCOMPARE(achar(saida, u"A"_s)->valor, 0.6); // H / 2 members
    QCOMPARE(letras.valor(u'L'), std::optional<double>(0.0));
    // B = L + 1 sees the zeroed L, not the item's width of 2,0.
    QCOMPARE(achar(saida, u"B"_s)->valor, 1.0);
}

// Two items define A, a third does not: the third sees the second item's A.
void TstFormulas::letrasPersistemEntreItens()
{
    LetrasFormula letras;
    letras.zerar();
    const double valores[] = {5, 7};
    for (int k = 0; k < 2; ++k) {
        const Item it = item(k + 1, 1.0);
        vincular(letras, it);
        QList<VariavelVenda> saida;
        // Each item sets A from a typed number, so the second item's 7 overwrites the first item's
        // 5.
        QVERIFY(!ResolverVariaveisDoItem(it, {linha(u"A"_s, QString::number(valores[k]))}, letras,
                                         saida));
    }
    const Item terceiro = item(3, 1.0, 1.0, u"P02"_s);
    vincular(letras, terceiro);
    QList<VariavelVenda> saida;
    // The third item, of another product, has no A row and reads the A left by the second item.
    QVERIFY(!ResolverVariaveisDoItem(terceiro, {linha(u"B"_s, u"A*2"_s)}, letras, saida));
    QCOMPARE(achar(saida, u"B"_s)->valor, 14.0);
    QCOMPARE(CalcularFormula(u"A"_s, letras).valor, 7.0);
}

// C = D is resolved before D: it sees D's earlier value (0) and its row is 0;
// the zero check evaluates it again and stores D's value in row and letter.
void TstFormulas::expressaoVeValorAnteriorEConferenciaCorrige()
{
    const Item it = item(1, 2.0);
    const QList<ItemVariavel> linhas = {linha(u"C"_s, u"D"_s), linha(u"D"_s, u"L*2"_s)};
    LetrasFormula letras;
    vincular(letras, it);
    QList<VariavelVenda> saida;
    QVERIFY(!ResolverVariaveisDoItem(it, linhas, letras, saida));
    QCOMPARE(achar(saida, u"C"_s)->valor, 0.0);
    QCOMPARE(achar(saida, u"D"_s)->valor, 4.0);
    // Only after this check does C's row hold D's value; before it, C's row held 0.
    QVERIFY(!ConferirVariaveisZeradas(it, linhas, letras, saida));
    QCOMPARE(achar(saida, u"C"_s)->valor, 4.0);
    QCOMPARE(letras.valor(u'C'), std::optional<double>(4.0));
}

void TstFormulas::grupoZeradoPara()
{
    // The group expression is 0 for an item as wide as the discount.
    const Item it = item(1, 0.1, 1.0, u"JAN-01"_s);
    const QList<ItemVariavel> linhas = {linha(u"A"_s, u"0"_s, u"L-0,1"_s),
                                        linha(u"B"_s, u"0"_s, u"L-0,1"_s)};
    LetrasFormula letras;
    vincular(letras, it);
    QList<VariavelVenda> saida;
    QVERIFY(!ResolverVariaveisDoItem(it, linhas, letras, saida));
    // The resolution itself succeeds; the error comes from the zero check and names the item's
    // product.
    const auto erro = ConferirVariaveisZeradas(it, linhas, letras, saida);
    QVERIFY(erro);
    QCOMPARE(erro->tipo, ErroFormula::Tipo::VariavelDeGrupoZerada);
    QCOMPARE(
        erro->mensagem,
        u"O cadastro da sua formula do produto JAN-01 está incorreto antes de calcular visualize."_s);
}

void TstFormulas::formulaRejeitadaPara()
{
    const Item it = item(1, 2.0, 1.0, u"JAN-01"_s);
    struct Caso {
        QList<ItemVariavel> linhas;
        QString onde;
        QString formula;
        expr::ClasseErro classe;
    };
    // A rejected formula returns FormulaRejeitada with the expression's error class. The message
    // names the product, where the formula sits (the variable or its group) and the formula in
    // quotes, and saida stays empty.
    const QList<Caso> casos = {
        {{linha(u"A"_s, u"L-"_s)}, u"variável A"_s, u"L-"_s, expr::ClasseErro::Sintaxe},
        {{linha(u"A"_s, u"SQR(-L)"_s)},
         u"variável A"_s,
         u"SQR(-L)"_s,
         expr::ClasseErro::ChamadaInvalida},
        {{linha(u"B"_s, u"0"_s, u"L/(H-1)"_s)},
         u"grupo de ligação da variável B"_s,
         u"L/(H-1)"_s,
         expr::ClasseErro::ChamadaInvalida},
    };
    for (const Caso& c : casos) {
        LetrasFormula letras;
        vincular(letras, it);
        QList<VariavelVenda> saida;
        const auto erro = ResolverVariaveisDoItem(it, c.linhas, letras, saida);
        QVERIFY2(erro, qPrintable(c.formula));
        QCOMPARE(erro->tipo, ErroFormula::Tipo::FormulaRejeitada);
        QCOMPARE(erro->erroExpressao->classe, c.classe);
        QVERIFY(erro->mensagem.contains(u"JAN-01"_s));
        QVERIFY(erro->mensagem.contains(c.onde));
        QVERIFY(erro->mensagem.contains(u"\""_s + c.formula + u"\""_s));
        QVERIFY(saida.isEmpty());
    }
}

void TstFormulas::atribuirIArredonda()
{
    const Item it = item(1, 2.0);
    const QList<ItemVariavel> linhas = {linha(u"E"_s, u"7"_s), linha(u"I"_s, u"2,5"_s),
                                        linha(u"K"_s, u"1E3"_s), linha(u"J"_s, u"I*10"_s)};
    LetrasFormula letras;
    vincular(letras, it);
    QList<VariavelVenda> saida;
    QVERIFY(!ResolverVariaveisDoItem(it, linhas, letras, saida));
    QCOMPARE(letras.valor(u'I'), std::optional<double>(2.0));
    QCOMPARE(achar(saida, u"J"_s)->valor, 20.0);
    QCOMPARE(achar(saida, u"I"_s)->valor, 2.5);    // the row keeps the result
    QCOMPARE(achar(saida, u"K"_s)->valor, 1000.0); // a typed exponent is not the letter E
}

void TstFormulas::progressoVoltaAZero()
{
    const Item it = item(1, 2.0);
    const QList<ItemVariavel> linhas = {linha(u"A"_s, u"1"_s), linha(u"B"_s, u"2"_s),
                                        linha(u"C"_s, u"A+B"_s)};
    QList<double> mostrados;
    ProgressoVariaveis progresso;
    // Starting from 95, the four row visits are expected to show 97.5, 2.5, 5 and 7.5, so the
    // value passes 100 and starts again near zero.
    progresso.valor = 95;
    progresso.mostrar = [&](double v) { mostrados << v; };
    LetrasFormula letras;
    QList<VariavelVenda> saida;
    QVERIFY(!ResolverVariaveisDoItem(it, linhas, letras, saida, &progresso));
    // Stage 1 visits every row outside a group (A, B and C), stage 4 visits C again.
    QCOMPARE(mostrados, (QList<double>{97.5, 2.5, 5.0, 7.5}));
}

QTEST_GUILESS_MAIN(TstFormulas)
#include "tst_formulas.moc"
