#pragma once
// Formula letters and the evaluation of one formula.
//
// A formula is text in VBScript expression syntax over the letters: `L`, `H`,
// `Q`, `L2`, `H2` (the item's width, height, quantity and auxiliary measures,
// `bandeira 1` and `bandeira 2`) and the item's resolved product variables
// `A`..`Z` (not `W`; `Y` is always 0). Evaluating a formula means
// SubstituirVariaveis, then AvaliarFormula. A rejected formula is an error
// value; the caller stops the calculation and shows ErroFormula::mensagem.

#include "platform/expr/avaliador.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace calc {

// The letter values of one calculation. They persist from item to item: a
// letter the current item's product does not define keeps an earlier item's
// value. A letter without a value (nullopt: an empty database field) stays in
// the formula text and the evaluator reads it as 0.
class LetrasFormula {
public:
    // Every letter, L2 and H2 at 0.
    LetrasFormula();

    // Start of a calculation: every letter but L2 and H2 (I and Y included) to 0.
    void zerar();

    // Binds L, H, Q, L2, H2 to the item's largura, altura, qtde, bandeira 1,
    // bandeira 2 (before the variables of an item are resolved, and again
    // before every profile and accessory line).
    void vincularItem(std::optional<double> largura, std::optional<double> altura,
                      std::optional<double> qtde, std::optional<double> bandeira1,
                      std::optional<double> bandeira2);

    // Sets a single capital letter A..Z. `I` holds a 16-bit whole number: the
    // value is rounded half to even, and a value outside -32768..32767 leaves
    // I unchanged (returns false). Any other letter stores v as it is.
    // Returns false (and changes nothing) for a character that is not A..Z.
    bool definir(QChar letra, std::optional<double> v);
    void definirL2(std::optional<double> v)
    {
        l2_ = v;
        invalidar(kIndiceL2);
    }
    void definirH2(std::optional<double> v)
    {
        h2_ = v;
        invalidar(kIndiceH2);
    }

    // The value of a capital letter A..Z (nullopt for no value or another character).
    std::optional<double> valor(QChar letra) const;
    std::optional<double> l2() const { return l2_; }
    std::optional<double> h2() const { return h2_; }

    // The text a value takes in a formula (TextoDoValor; `I` as a whole
    // number), kept until the value changes. indice: 0..25 for A..Z,
    // kIndiceL2, kIndiceH2. nullptr when the letter has no value.
    static constexpr int kIndiceL2 = 26;
    static constexpr int kIndiceH2 = 27;
    const QString* textoDaLetra(int indice) const;

private:
    void invalidar(int indice) { textoValido_ &= ~(1u << indice); }

    std::array<std::optional<double>, 26> letras_{};
    std::optional<double> l2_ = 0.0;
    std::optional<double> h2_ = 0.0;
    mutable std::array<QString, 28> textos_;
    mutable std::uint32_t textoValido_ = 0;
};

// The text of a letter's value inside a formula: up to 15 significant digits,
// decimal comma, no exponent, no trailing zeros ("1,2", "-0,05", "3").
QString TextoDoValor(double v);

// Replaces the letters of `formula` by the text of their values, in the order
// A B C E D F G H2 H I J L2 L M N O P Q R S T U V X Y K Z (case-sensitive,
// also inside longer words; `I` written as a whole number), then every ","
// by ".". A function name the evaluator knows (any case) followed by "("
// (`INT(`, `Sqr (`) is kept as it is, not replaced letter by letter. A letter
// without a value stays in place and is not touched by later letters (an
// empty L2 does not turn into L followed by 2).
QString SubstituirVariaveis(const QString& formula, const LetrasFormula& letras);

// Evaluates an already substituted text. An empty or blank text is the empty
// value, 0. A comparison gives -1 or 0.
expr::Resultado AvaliarFormula(const QString& texto);

// SubstituirVariaveis followed by AvaliarFormula.
expr::Resultado CalcularFormula(const QString& formula, const LetrasFormula& letras);

// True when the whole text is a number, written with a decimal comma or a
// decimal point (optional sign and exponent, blanks around allowed):
// "0,8", "1.5", "-2", " 3 ". Not "", "L", "1,2,3".
bool FormulaEhNumero(const QString& formula);

// A stop of the calculation caused by a formula or by the zero check.
struct ErroFormula {
    enum class Tipo {
        FormulaRejeitada,      // the evaluator rejected a formula (erroExpressao set)
        VariavelDeGrupoZerada, // zero check: a link-group variable resolved to 0
    };
    Tipo tipo = Tipo::FormulaRejeitada;
    QString produto;
    QString onde;    // "variável A", "perfil 20-045 (comprimento)" ...
    QString formula; // the formula as stored (before substitution)
    std::optional<expr::Erro> erroExpressao;
    // The complete text to show. FormulaRejeitada: suggested icon Erro and
    // title "Erro na expressão". VariavelDeGrupoZerada: the fixed text of the
    // zero check, no icon, the program's title, OK only.
    QString mensagem;
};

// A formula as a stop message quotes it: the first kMaximoFormulaNaMensagem
// characters, followed by "..." when it is longer.
inline constexpr qsizetype kMaximoFormulaNaMensagem = 200;
QString formulaParaMensagem(const QString& formula);

// The stop for a result that makes no sense (not a finite number, a glass of
// negative area, a profile piece of negative length, money beyond the
// fixed-point range): names the product, the line and the formula, e.g.
// "O cálculo foi interrompido: o resultado não é um número finito (produto
//  P01, perfil 20-045 (linha 1), comprimento, fórmula \"L*1E300*1E300\")."
QString mensagemResultadoInvalido(const QString& problema, const QString& produto,
                                  const QString& linha, const QString& formula);

// The stop for a rejected formula: the message names the product, `onde`,
// the formula text and the evaluator's description, e.g.
// "Não foi possível calcular a fórmula \"L-\" (variável A) do produto P01:
//  Expressão esperada. O cálculo foi interrompido."
ErroFormula ErroDeFormula(const QString& produto, const QString& onde, const QString& formula,
                          const expr::Erro& erro);

} // namespace calc
