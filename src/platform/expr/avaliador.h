#pragma once
// Evaluator of the VBScript arithmetic subset used by product formulas.
//
// Accepted text: decimal numbers written with a point (`1.5`, `.5`, `2E3`),
// names, blanks and tabs; the operators, from the highest precedence to the
// lowest:
//   unary `-` / `+`, `^`, `*` `/`, `\`, `Mod`, binary `+` `-`,
//   comparisons `=` `<>` `<` `>` `<=` `>=` (one rank), `Not`, `And`, `Or`,
//   `Xor`, `Eqv`, `Imp`.
// Binary operators of one rank group left to right (`2^3^2` is 64). Negation
// binds tighter than `^`: `-2^2` is 4, as VBScript's precedence table says.
// `Not` may also open an operand (`1 + Not 0` is 0).
// Comparisons give -1 (true) or 0 (false). `\` and `Mod` round both operands
// to 32-bit whole numbers (halves to the even neighbour) and give a whole
// result; `Mod` takes the sign of the dividend (19 Mod 6.7 is 5). `Not`,
// `And`, `Or`, `Xor`, `Eqv`, `Imp` are bitwise on the operands rounded the
// same way. `/` and `^` give a floating result.
// Functions, in any letter case: Int (downward), Fix (toward zero), Sqr, Abs,
// Sgn, Round(x[, casas]) (halves to even), CInt, CLng, CDbl, Exp, Log, Sin,
// Cos, Tan, Atn. `True` is -1, `False` and `Empty` are 0, any other name is an
// empty value: 0. Strings, `&` and other statements are not part of the subset.
// Run-time errors (division by zero...) are reported only when the whole text
// is a valid expression: a syntax error anywhere wins, as VBScript compiles
// before it runs. `0/0` is an overflow (6), `x/0` a division by zero (11).
//
// Errors are values (Resultado::erro), never exceptions. Any text, of any
// length or nesting, returns; nesting deeper than kProfundidadeMaxima levels
// (each parenthesis or prefix operator counts about two) is the error 28 of
// class Outro.

#include <QString>
#include <QStringView>

#include <optional>

namespace expr {

// The three classes the formula tests and the calculation tell apart.
enum class ClasseErro {
    Sintaxe,         // the text is not an expression (1002, 1006, 1023, 1025, 1032)
    ChamadaInvalida, // invalid call or argument: 5, overflow 6, division by zero 11
    Outro,           // wrong number of arguments 450, type mismatch 13, out of stack 28
};

struct Erro {
    ClasseErro classe = ClasseErro::Outro;
    int numero = 0;         // VBScript's number for the same error
    QString descricao;      // Portuguese, e.g. "Divisão por zero"
    qsizetype posicao = -1; // offset in the text where it was found, -1 unknown
};

struct Resultado {
    double valor = 0; // meaningful only when ok()
    std::optional<Erro> erro;
    bool ok() const { return !erro.has_value(); }
};

inline constexpr int kProfundidadeMaxima = 200;

// Evaluates one expression. Never throws; a finite value or an error.
Resultado avaliar(QStringView texto);

// True when `nome` (any letter case) is a function the evaluator knows.
bool ehFuncao(QStringView nome);

// Rounds half to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
double arredondarPar(double v);

} // namespace expr
