/*
 * Checks the formula evaluator expr::avaliar through data-driven tables. valores pairs each text
 * with the exact value it must give, and erros pairs each text with the error class and number it
 * must report. arredondarPar calls the half-to-even rounding helper directly. qualquerTextoTermina
 * builds thousands of pseudo-random texts and requires only a finite value or a described error
 * for each. Each *_data slot fills the columns that its namesake reads with QFETCH, and QtTest
 * runs the test slot once per row.
 */
#include "platform/expr/avaliador.h"

#include <QTest>

#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;
using expr::ClasseErro;

class TstAvaliador : public QObject {
    Q_OBJECT

private slots:
    void valores_data();
    void valores();
    void erros_data();
    void erros();
    void arredondarPar_data();
    void arredondarPar();
    void qualquerTextoTermina();
};

void TstAvaliador::valores_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("esperado");

    // precedence and grouping
    QTest::newRow("mul antes de soma") << u"1+2*3"_s << 7.0;
    QTest::newRow("parenteses") << u"(1+2)*3"_s << 9.0;
    QTest::newRow("subtracao da esquerda") << u"10-4-3"_s << 3.0;
    // Powers group from the left: 2^3 gives 8, then 8^2 gives 64, not 2^9.
    QTest::newRow("potencia da esquerda") << u"2^3^2"_s << 64.0;
    // Unary minus binds tighter than ^, so this is (-2)^2.
    QTest::newRow("negacao antes de potencia") << u"-2^2"_s << 4.0;
    QTest::newRow("expoente negativo") << u"2^-1"_s << 0.5;
    QTest::newRow("vezes negativo") << u"2*-3"_s << -6.0;
    // The second minus is unary, giving 2 - (-1).
    QTest::newRow("duas negacoes") << u"2--1"_s << 3.0;
    QTest::newRow("mais unario") << u"+3"_s << 3.0;
    QTest::newRow("divisao") << u"1/4"_s << 0.25;
    QTest::newRow("ponto inicial") << u".5+1"_s << 1.5;
    QTest::newRow("expoente decimal") << u"1.5E2"_s << 150.0;
    QTest::newRow("brancos") << u"  3 \t"_s << 3.0;
    // An exponent too small for a double gives 0 rather than an error, so only the 1 is left.
    QTest::newRow("expoente minusculo vira 0") << u"1E-999+1"_s << 1.0;
    // A fraction with 400 leading zeros also becomes 0, leaving only the 2.
    QTest::newRow("decimal minusculo vira 0")
        << QString(u"0."_s + u"0"_s.repeated(400) + u"1+2"_s) << 2.0;
    // integer division and Mod: operands rounded half to even, result truncated
    QTest::newRow("barra") << u"7\\2"_s << 3.0;
    QTest::newRow("barra negativa") << u"-7\\2"_s << -3.0;
    QTest::newRow("barra 7,5 vira 8") << u"7.5\\2"_s << 4.0;
    QTest::newRow("barra 6,5 vira 6") << u"6.5\\2"_s << 3.0;
    // The divisor 6.7 rounds to 7, and 19 Mod 7 is 5.
    QTest::newRow("mod arredonda") << u"19 Mod 6.7"_s << 5.0;
    // The remainder takes the sign of the dividend: -7 Mod 3 is -1, while 7 Mod -3 is 1.
    QTest::newRow("mod sinal do dividendo") << u"-7 mod 3"_s << -1.0;
    QTest::newRow("mod divisor negativo") << u"7 MOD -3"_s << 1.0;
    // * binds before Mod: 3*2 is 6, 7 Mod 6 is 1, and adding 2 gives 3.
    QTest::newRow("mul antes de mod") << u"2+7 Mod 3*2"_s << 3.0;
    QTest::newRow("mul antes de barra") << u"10\\3*2"_s << 1.0;
    QTest::newRow("barra antes de mod") << u"10 Mod 4\\3"_s << 0.0;
    QTest::newRow("barra antes de soma") << u"1+10\\4"_s << 3.0;
    // functions, any case
    QTest::newRow("int negativo") << u"int(-8.4)"_s << -9.0;
    // Int rounds down, so int(-8.4) is -9, while Fix truncates toward zero to -8.
    QTest::newRow("fix negativo") << u"fix(-8.4)"_s << -8.0;
    QTest::newRow("INT") << u"INT(8.6)+1"_s << 9.0;
    QTest::newRow("Int com espaco") << u"Int (7/2)"_s << 3.0;
    QTest::newRow("SQR") << u"SQR(16)"_s << 4.0;
    QTest::newRow("abs") << u"Abs(-3)"_s << 3.0;
    QTest::newRow("sgn") << u"sgn(-0.5)"_s << -1.0;
    QTest::newRow("sgn zero") << u"SGN(0)"_s << 0.0;
    // Round and CInt send halves to the even neighbour, matching arredondarPar.
    QTest::newRow("round metade par") << u"round(2.5)"_s << 2.0;
    QTest::newRow("round metade impar") << u"ROUND(3.5)"_s << 4.0;
    QTest::newRow("round negativo") << u"Round(-2.5)"_s << -2.0;
    QTest::newRow("round casas") << u"round(1.2345, 2)"_s << 1.23;
    QTest::newRow("cint") << u"CInt(2.5)"_s << 2.0;
    QTest::newRow("aninhadas") << u"int(sqr(abs(-17)))"_s << 4.0;
    // comparisons give -1 / 0, left to right
    QTest::newRow("menor") << u"1<2"_s << -1.0;
    QTest::newRow("maior falso") << u"1>2"_s << 0.0;
    QTest::newRow("igual") << u"2=2"_s << -1.0;
    QTest::newRow("diferente") << u"2<>2"_s << 0.0;
    QTest::newRow("menor igual") << u"1<=1"_s << -1.0;
    QTest::newRow("maior igual") << u"3>=4"_s << 0.0;
    // A chain is evaluated left to right: 1<2 gives -1, and -1<3 gives -1 again.
    QTest::newRow("cadeia") << u"1 < 2 < 3"_s << -1.0;
    QTest::newRow("soma antes de comparar") << u"1+1=2"_s << -1.0;
    // A comparison result is an ordinary number in arithmetic, here 5 times -1.
    QTest::newRow("comparacao na conta") << u"5*(2>1)"_s << -5.0;
    // logical operators, bitwise on whole numbers
    QTest::newRow("not") << u"Not 0"_s << -1.0;
    // = binds before Not: 1 = 1 gives -1, and Not -1 is 0.
    QTest::newRow("not da comparacao") << u"Not 1 = 1"_s << 0.0;
    // And, Or and Xor work bit by bit: 101 with 011 gives 001, 111 and 110.
    QTest::newRow("and") << u"5 And 3"_s << 1.0;
    QTest::newRow("or") << u"5 or 3"_s << 7.0;
    QTest::newRow("xor") << u"5 XOR 3"_s << 6.0;
    QTest::newRow("and de comparacoes") << u"(1<2) And (2<3)"_s << -1.0;
    // True counts as -1, so adding 1 gives 0.
    QTest::newRow("true") << u"True + 1"_s << 0.0;
    // unknown names are empty: 0
    QTest::newRow("nome desconhecido") << u"x + 2"_s << 2.0;
    // Any name, whether letters alone or with digits and underscores, evaluates as 0 instead of
    // failing.
    QTest::newRow("W") << u"W+1"_s << 1.0;
    QTest::newRow("L2 nao substituido") << u"L2*2"_s << 0.0;
    QTest::newRow("nome com digito") << u"abc1_2 - 1"_s << -1.0;
}

void TstAvaliador::valores()
{
    QFETCH(QString, texto);
    QFETCH(double, esperado);
    const expr::Resultado r = expr::avaliar(texto);
    // On failure the message shows the evaluator's own description, or an empty text if it
    // returned no error object.
    QVERIFY2(r.ok(), qPrintable(r.erro ? r.erro->descricao : QString()));
    // QCOMPARE on doubles tolerates tiny rounding differences, so round(1.2345, 2) still matches
    // 1.23.
    QCOMPARE(r.valor, esperado);
}

// Each row names the error class and number that its text must produce; the numbers are compared
// exactly as given.
void TstAvaliador::erros_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("classe");
    QTest::addColumn<int>("numero");

    const int sintaxe = int(ClasseErro::Sintaxe);
    const int chamada = int(ClasseErro::ChamadaInvalida);
    const int outro = int(ClasseErro::Outro);

    // An empty or blank text is a syntax error, not a value of 0.
    QTest::newRow("vazio") << QString() << sintaxe << 1023;
    QTest::newRow("so brancos") << u"   "_s << sintaxe << 1023;
    QTest::newRow("operando faltando") << u"1+"_s << sintaxe << 1023;
    QTest::newRow("comeca com operador") << u"*3"_s << sintaxe << 1023;
    QTest::newRow("palavra sem operando") << u"And 1"_s << sintaxe << 1023;
    QTest::newRow("parentese aberto") << u"(1+2"_s << sintaxe << 1006;
    QTest::newRow("parentese sobrando") << u"1+2)"_s << sintaxe << 1025;
    QTest::newRow("dois numeros") << u"1 2"_s << sintaxe << 1025;
    // Only a dot marks decimals; a comma here is refused as syntax.
    QTest::newRow("virgula nao e decimal") << u"1,5"_s << sintaxe << 1025;
    QTest::newRow("dois pontos") << u"1.5.2"_s << sintaxe << 1025;
    QTest::newRow("round com virgula trocada") << u"ROUND(1.5.2)"_s << sintaxe << 1006;
    QTest::newRow("caractere invalido") << u"3 $ 4"_s << sintaxe << 1032;
    QTest::newRow("acento") << u"3 + é"_s << sintaxe << 1032;
    QTest::newRow("nova linha") << u"1\n+2"_s << sintaxe << 1025;
    // The whole text is checked for syntax before anything is computed, so the trailing + is
    // reported rather than the division by zero.
    QTest::newRow("sintaxe vence divisao por zero") << u"1/0 +"_s << sintaxe << 1023;

    QTest::newRow("raiz negativa") << u"sqr(-1)"_s << chamada << 5;
    QTest::newRow("divisao por zero") << u"1/0"_s << chamada << 11;
    QTest::newRow("zero sobre zero") << u"0/0"_s << chamada << 6;
    QTest::newRow("barra por zero") << u"5\\0.4"_s << chamada << 11;
    QTest::newRow("mod por zero") << u"5 Mod 0"_s << chamada << 11;
    // A negative base with a fractional exponent is refused rather than producing NaN.
    QTest::newRow("raiz impar de negativo") << u"(-8)^(1/3)"_s << chamada << 5;
    // Results and literals beyond the double range are errors, not infinities.
    QTest::newRow("estouro") << u"10^400"_s << chamada << 6;
    QTest::newRow("literal enorme") << u"1E999"_s << chamada << 6;
    QTest::newRow("literal enorme sem expoente") << u"9"_s.repeated(400) << chamada << 6;
    QTest::newRow("fracao com expoente enorme") << u"0.001E400"_s << chamada << 6;
    QTest::newRow("barra fora de Long") << u"3000000000\\1"_s << chamada << 6;
    QTest::newRow("menor Long por -1") << u"-2147483648\\-1"_s << chamada << 6;
    QTest::newRow("log de zero") << u"log(0)"_s << chamada << 5;
    // CInt results must fit 16 bits, and 40000 is beyond 32767.
    QTest::newRow("cint fora de 16 bits") << u"CInt(40000)"_s << chamada << 6;

    QTest::newRow("argumentos demais") << u"int(1, 2)"_s << outro << 450;
    QTest::newRow("funcao sem argumento") << u"int"_s << outro << 450;
    QTest::newRow("funcao vazia") << u"Sqr()"_s << outro << 450;
    QTest::newRow("funcao desconhecida") << u"foo(1)"_s << outro << 13;
    QTest::newRow("concatenacao") << u"1 & 2"_s << outro << 13;
    // Nesting 5000 deep, or 100000 unary minuses, ends in an error instead of exhausting the
    // stack.
    QTest::newRow("parenteses profundos")
        << QString(u"("_s.repeated(5000) + u"1"_s + u")"_s.repeated(5000)) << outro << 28;
    QTest::newRow("negacoes profundas") << QString(u"-"_s.repeated(100000) + u"1"_s) << outro << 28;
    QTest::newRow("nots profundos") << QString(u"Not "_s.repeated(5000) + u"1"_s) << outro << 28;
}

void TstAvaliador::erros()
{
    QFETCH(QString, texto);
    QFETCH(int, classe);
    QFETCH(int, numero);
    const expr::Resultado r = expr::avaliar(texto);
    // A text that wrongly succeeds prints the value it produced.
    QVERIFY2(!r.ok(), qPrintable(QString::number(r.valor)));
    // r.erro is dereferenced without a check, which relies on every failed result carrying an
    // error.
    QCOMPARE(int(r.erro->classe), classe);
    QCOMPARE(r.erro->numero, numero);
    QVERIFY(!r.erro->descricao.isEmpty());
}

void TstAvaliador::arredondarPar_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("esperado");
    // Halves go to the even neighbour for both signs: 0.5 to 0, 1.5 to 2, -1.5 to -2; values off
    // the half round normally.
    QTest::newRow("0,5") << 0.5 << 0.0;
    QTest::newRow("1,5") << 1.5 << 2.0;
    QTest::newRow("2,5") << 2.5 << 2.0;
    QTest::newRow("3,5") << 3.5 << 4.0;
    QTest::newRow("-2,5") << -2.5 << -2.0;
    QTest::newRow("-1,5") << -1.5 << -2.0;
    QTest::newRow("2,51") << 2.51 << 3.0;
    QTest::newRow("-2,49") << -2.49 << -2.0;
}

void TstAvaliador::arredondarPar()
{
    QFETCH(double, v);
    QFETCH(double, esperado);
    QCOMPARE(expr::arredondarPar(v), esperado);
}

// Texts put together from pieces of formulas, odd characters and extreme
// numbers: every one must come back with a finite value or a described error.
void TstAvaliador::qualquerTextoTermina()
{
    // The pieces mix valid tokens, numbers at the edges of the double and 32-bit ranges, and
    // characters that the evaluator refuses.
    static const QStringList pecas = {
        u"("_s,     u")"_s,      u"-"_s,          u"+"_s,    u"*"_s,    u"/"_s,      u"\\"_s,
        u"^"_s,     u" Mod "_s,  u"<"_s,          u">"_s,    u"="_s,    u"<>"_s,     u" And "_s,
        u" Or "_s,  u"Not "_s,   u" Xor "_s,      u"1"_s,    u"0"_s,    u"2.5"_s,    u".5"_s,
        u"1E308"_s, u"1E-320"_s, u"2147483648"_s, u"int("_s, u"SQR("_s, u"Round("_s, u"abs("_s,
        u","_s,     u"L"_s,      u"x"_s,          u"&"_s,    u"é"_s,    u"\t"_s,     u"\n"_s,
        u"E"_s,     u"."_s,      u"Imp "_s,       u"Eqv "_s, u"True"_s,
    };
    // A fixed seed produces the same 20000 texts on every run, so a failure can be reproduced from
    // the text it prints.
    std::uint32_t semente = 12345;
    auto proximo = [&semente] {
        semente = semente * 1103515245u + 12345u;
        // The low bits of this linear congruential generator repeat quickly, so they are shifted
        // away.
        return semente >> 8;
    };
    for (int caso = 0; caso < 20000; ++caso) {
        QString texto;
        // Each text has 0 to 23 pieces; zero gives the empty text, which must come back as a
        // described error.
        const int n = int(proximo() % 24);
        for (int i = 0; i < n; ++i)
            texto += pecas[int(proximo() % pecas.size())];
        const expr::Resultado r = expr::avaliar(texto);
        if (r.ok())
            QVERIFY2(std::isfinite(r.valor), qPrintable(texto));
        else
            QVERIFY2(!r.erro->descricao.isEmpty(), qPrintable(texto));
    }
}

QTEST_GUILESS_MAIN(TstAvaliador)
#include "tst_avaliador.moc"
