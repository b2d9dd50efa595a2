/*
 * Parses and evaluates a Basic-style numeric expression in a single pass, with no syntax tree.
 * Analisador reads the text by precedence climbing and computes each value as soon as its operands
 * are read. Truth values are -1 and 0, and the logical operators work bitwise on 32-bit integers.
 * Syntax and other fatal errors stop the parse at once. The first run-time error (overflow,
 * division by zero, bad argument) is recorded while parsing goes on, so a later syntax error still
 * wins. avaliar runs a fresh parser per call, while arredondarPar and ehFuncao are also offered to
 * callers.
 */
#include "platform/expr/avaliador.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace expr {

namespace {

// Precedence ranks of the binary operators; a higher rank binds tighter.
enum Rank : int {
    // Imp binds loosest. Mod ranks below \, which ranks below * and /. So "7 mod 2 * 3" reads as 7
    // mod (2*3) = 1.
    kImp = 1,
    kEqv,
    kXor,
    kOr,
    kAnd,
    kNot, // prefix operator; its operand is a comparison-rank expression
    // All six comparisons share one rank, so "1 < 2 = -1" is (1<2) = -1, which gives -1.
    kCompara,
    kSoma,
    kMod,
    kDivInteira,
    kMultiplica,
    kPotencia,
};

enum class Op {
    Nenhum,
    Imp,
    Eqv,
    Xor,
    Or,
    And,
    Igual,
    Diferente,
    Menor,
    Maior,
    MenorIgual,
    MaiorIgual,
    Mais,
    Menos,
    Mod,
    DivInteira,
    Vezes,
    Dividir,
    Potencia,
};

// Nenhum maps to 0, below every real rank, but expressao checks for Nenhum before it compares
// ranks.
int rank(Op op)
{
    switch (op) {
    case Op::Imp:
        return kImp;
    case Op::Eqv:
        return kEqv;
    case Op::Xor:
        return kXor;
    case Op::Or:
        return kOr;
    case Op::And:
        return kAnd;
    case Op::Igual:
    case Op::Diferente:
    case Op::Menor:
    case Op::Maior:
    case Op::MenorIgual:
    case Op::MaiorIgual:
        return kCompara;
    case Op::Mais:
    case Op::Menos:
        return kSoma;
    case Op::Mod:
        return kMod;
    case Op::DivInteira:
        return kDivInteira;
    case Op::Vezes:
    case Op::Dividir:
        return kMultiplica;
    case Op::Potencia:
        return kPotencia;
    case Op::Nenhum:
        break;
    }
    return 0;
}

enum class Funcao {
    Int,
    Fix,
    Sqr,
    Abs,
    Sgn,
    Round,
    CInt,
    CLng,
    CDbl,
    Exp,
    Log,
    Sin,
    Cos,
    Tan,
    Atn
};

struct DefFuncao {
    QStringView nome;
    Funcao f;
    int minArgs;
    int maxArgs;
};

// Looked up case-insensitively by acharFuncao. minArgs/maxArgs bound the argument count, and only
// Round accepts a second argument.
constexpr std::array<DefFuncao, 15> kFuncoes{{
    {u"int", Funcao::Int, 1, 1},
    {u"fix", Funcao::Fix, 1, 1},
    {u"sqr", Funcao::Sqr, 1, 1},
    {u"abs", Funcao::Abs, 1, 1},
    {u"sgn", Funcao::Sgn, 1, 1},
    {u"round", Funcao::Round, 1, 2},
    {u"cint", Funcao::CInt, 1, 1},
    {u"clng", Funcao::CLng, 1, 1},
    {u"cdbl", Funcao::CDbl, 1, 1},
    {u"exp", Funcao::Exp, 1, 1},
    {u"log", Funcao::Log, 1, 1},
    {u"sin", Funcao::Sin, 1, 1},
    {u"cos", Funcao::Cos, 1, 1},
    {u"tan", Funcao::Tan, 1, 1},
    {u"atn", Funcao::Atn, 1, 1},
}};

const DefFuncao* acharFuncao(QStringView nome)
{
    for (const DefFuncao& d : kFuncoes)
        if (nome.compare(d.nome, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

bool ehLetra(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}
bool ehDigito(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9';
}
bool ehEspaco(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Numbers not listed fall back to 1002 with the generic text, so a caller never sees an unknown
// syntax code.
Erro erroSintaxe(int numero, qsizetype pos)
{
    QString d;
    switch (numero) {
    case 1006:
        d = u"')' esperado"_s;
        break;
    case 1023:
        d = u"Expressão esperada"_s;
        break;
    case 1025:
        d = u"Fim de instrução esperado"_s;
        break;
    case 1032:
        d = u"Caractere inválido"_s;
        break;
    default:
        d = u"Erro de sintaxe"_s;
        numero = 1002;
        break;
    }
    return Erro{ClasseErro::Sintaxe, numero, d, pos};
}

// Codes 5, 6 and 11 are classed as an invalid call, and all other codes as Outro. A non-empty
// detail is appended quoted, as in "Tipo incompatível: 'foo'".
Erro erroExecucao(int numero, qsizetype pos, const QString& detalhe = {})
{
    ClasseErro classe = ClasseErro::ChamadaInvalida;
    QString d;
    switch (numero) {
    case 5:
        d = u"Chamada de procedimento ou argumento inválido"_s;
        break;
    case 6:
        d = u"Estouro"_s;
        break;
    case 11:
        d = u"Divisão por zero"_s;
        break;
    case 13:
        d = u"Tipo incompatível"_s;
        classe = ClasseErro::Outro;
        break;
    case 28:
        d = u"Espaço de pilha insuficiente"_s;
        classe = ClasseErro::Outro;
        break;
    case 450:
        d = u"Número de argumentos incorreto"_s;
        classe = ClasseErro::Outro;
        break;
    default:
        d = u"Operação não suportada"_s;
        classe = ClasseErro::Outro;
        break;
    }
    if (!detalhe.isEmpty())
        d += u": '"_s + detalhe + u"'"_s;
    return Erro{classe, numero, d, pos};
}

// Rounds half to even and converts to a signed whole number of `bits` bits.
// nullopt when the value (or NaN) does not fit: the caller reports overflow.
std::optional<std::int32_t> paraInteiro(double v, int bits)
{
    const double r = arredondarPar(v);
    // For 16 bits, lim is 32768, so the range is -32768..32767. 32767.5 rounds to 32768 and fails.
    // NaN fails both comparisons.
    const double lim = std::ldexp(1.0, bits - 1);
    if (!(r >= -lim && r <= lim - 1))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

class Analisador {
public:
    explicit Analisador(QStringView t) : t_(t) {}

    // Empty or blank text gives 1023, and text left after a whole expression gives 1025. A fatal
    // error is reported before a run-time error, and a value is set only when neither exists.
    Resultado executar()
    {
        pular();
        double v = 0;
        if (fim())
            falharSintaxe(1023, pos_);
        else
            v = expressao(kImp);
        pular();
        if (!fatal_ && !fim())
            falharSintaxe(1025, pos_);
        Resultado r;
        if (fatal_)
            r.erro = fatal_;
        else if (execucao_)
            r.erro = execucao_;
        else
            r.valor = v == 0.0 ? 0.0 : v; // no negative zero
        return r;
    }

private:
    // ---- scanning
    bool fim() const { return pos_ >= t_.size(); }
    QChar atual() const { return fim() ? QChar() : t_[pos_]; }
    // Past the end it yields a null QChar, which matches no character test.
    QChar proximo(qsizetype n = 1) const { return pos_ + n < t_.size() ? t_[pos_ + n] : QChar(); }
    void pular()
    {
        while (!fim() && ehEspaco(t_[pos_]))
            ++pos_;
    }
    // The identifier starting at pos_ (letters, digits, '_'), without consuming it.
    QStringView identificador() const
    {
        qsizetype p = pos_;
        if (p >= t_.size() || !ehLetra(t_[p]))
            return {};
        ++p;
        while (p < t_.size() && (ehLetra(t_[p]) || ehDigito(t_[p]) || t_[p] == u'_'))
            ++p;
        return t_.mid(pos_, p - pos_);
    }
    bool palavra(QStringView id, QStringView chave) const
    {
        return id.compare(chave, Qt::CaseInsensitive) == 0;
    }

    // The binary operator at pos_ (after blanks), without consuming it.
    Op operador(qsizetype* tam) const
    {
        const QChar c = atual();
        const QChar d = proximo();
        *tam = 1;
        switch (c.unicode()) {
        case u'+':
            return Op::Mais;
        case u'-':
            return Op::Menos;
        case u'*':
            return Op::Vezes;
        case u'/':
            return Op::Dividir;
        case u'\\':
            return Op::DivInteira;
        case u'^':
            return Op::Potencia;
        case u'=':
            return Op::Igual;
        case u'<':
            if (d == u'>') {
                *tam = 2;
                return Op::Diferente;
            }
            if (d == u'=') {
                *tam = 2;
                return Op::MenorIgual;
            }
            return Op::Menor;
        case u'>':
            if (d == u'=') {
                *tam = 2;
                return Op::MaiorIgual;
            }
            return Op::Maior;
        default:
            break;
        }
        // A word operator must be the whole identifier. In "2 mod3" the identifier is "mod3", so
        // no operator is found.
        const QStringView id = identificador();
        *tam = id.size();
        if (palavra(id, u"mod"))
            return Op::Mod;
        if (palavra(id, u"and"))
            return Op::And;
        if (palavra(id, u"or"))
            return Op::Or;
        if (palavra(id, u"xor"))
            return Op::Xor;
        if (palavra(id, u"eqv"))
            return Op::Eqv;
        if (palavra(id, u"imp"))
            return Op::Imp;
        return Op::Nenhum;
    }

    // ---- errors
    void falharSintaxe(int numero, qsizetype pos)
    {
        if (!fatal_)
            fatal_ = erroSintaxe(numero, pos);
    }
    void falharFatal(Erro e)
    {
        if (!fatal_)
            fatal_ = std::move(e);
    }
    // A run-time error: parsing goes on (a later syntax error wins, as a
    // compile error would); the first run-time error is kept. Returns 0.
    double falharExecucao(int numero, qsizetype pos, const QString& detalhe = {})
    {
        if (!execucao_)
            execucao_ = erroExecucao(numero, pos, detalhe);
        return 0.0;
    }
    double finito(double v, qsizetype pos) { return std::isfinite(v) ? v : falharExecucao(6, pos); }

    // ---- grammar
    double expressao(int minimo)
    {
        double esq = operando();
        for (;;) {
            if (fatal_)
                return 0;
            pular();
            qsizetype tam = 0;
            const Op op = operador(&tam);
            const int r = rank(op);
            // No operator here ends this level. A stray character is checked first, so it is not
            // reported later as a missing end of the statement.
            if (op == Op::Nenhum) {
                caractereSolto();
                return esq;
            }
            // A looser operator is left for an outer call with a lower minimo.
            if (r < minimo)
                return esq;
            const qsizetype posOp = pos_;
            pos_ += tam;
            // The right side needs a strictly higher rank, so equal ranks group to the left. For
            // "2^3^2", the inner call stops at the second ^, giving (2^3)^2 = 64.
            const double dir = expressao(r + 1);
            if (fatal_)
                return 0;
            esq = aplicar(op, esq, dir, posOp);
        }
    }

    // After an operand, a character that starts no token is reported as such
    // (rather than as a missing end of the expression).
    void caractereSolto()
    {
        // Letters, digits and the characters listed below are left for the caller to handle. For
        // example, in "1 2", executar then reports 1025.
        if (fim())
            return;
        const QChar c = atual();
        if (c == u'&')
            falharFatal(erroExecucao(13, pos_, u"&"_s));
        else if (!(ehLetra(c) || ehDigito(c) || c == u'.' || c == u'(' || c == u')' || c == u',' ||
                   c == u'\n' || c == u'\r'))
            falharSintaxe(1032, pos_);
    }

    double operando()
    {
        // Every operand, including each sign in "----1", counts toward the nesting limit. Going
        // past it is a fatal 28 instead of deep recursion.
        if (++profundidade_ > kProfundidadeMaxima) {
            falharFatal(erroExecucao(28, pos_));
            return 0;
        }
        const double v = operandoSemLimite();
        --profundidade_;
        return v;
    }

    double operandoSemLimite()
    {
        pular();
        if (fim()) {
            falharSintaxe(1023, pos_);
            return 0;
        }
        const QChar c = atual();
        const qsizetype inicio = pos_;
        // A sign applies to a single operand, not to a power. So "-2^2" is (-2)^2 = 4.
        if (c == u'-' || c == u'+') {
            ++pos_;
            const double v = operando();
            return c == u'-' ? -v : v;
        }
        if (c == u'(') {
            ++pos_;
            const double v = subexpressao();
            if (fatal_)
                return 0;
            pular();
            if (atual() != u')') {
                falharSintaxe(1006, pos_);
                return 0;
            }
            ++pos_;
            return v;
        }
        if (ehDigito(c) || (c == u'.' && ehDigito(proximo())))
            return numero();
        if (ehLetra(c)) {
            const QStringView id = identificador();
            if (palavra(id, u"not")) {
                pos_ += id.size();
                // Not takes a whole comparison-rank expression and stops at And/Or and the like.
                // "Not 1 = 2" is Not 0, which gives -1. "Not 1 And 0" is (Not 1) And 0, which
                // gives 0.
                const double v = expressaoAninhada(kCompara);
                if (fatal_)
                    return 0;
                const auto i = paraInteiro(v, 32);
                if (!i)
                    return falharExecucao(6, inicio);
                return static_cast<double>(~*i);
            }
            // A word operator where an operand is expected, as in "and 1", is an
            // expected-expression error.
            if (palavra(id, u"mod") || palavra(id, u"and") || palavra(id, u"or") ||
                palavra(id, u"xor") || palavra(id, u"eqv") || palavra(id, u"imp")) {
                falharSintaxe(1023, pos_);
                return 0;
            }
            pos_ += id.size();
            return nome(id, inicio);
        }
        // '&' is reported as a type mismatch, and the error is fatal.
        if (c == u'&') {
            falharFatal(erroExecucao(13, pos_, u"&"_s));
            return 0;
        }
        // An operator or closing character where an operand should be gives 1023. Any other
        // character gives 1032.
        if (c == u')' || c == u',' || c == u'*' || c == u'/' || c == u'\\' || c == u'^' ||
            c == u'=' || c == u'<' || c == u'>') {
            falharSintaxe(1023, pos_);
            return 0;
        }
        falharSintaxe(1032, pos_);
        return 0;
    }

    // An expression nested inside another (parentheses, arguments, Not): counts
    // toward the depth limit.
    double expressaoAninhada(int minimo)
    {
        if (++profundidade_ > kProfundidadeMaxima) {
            falharFatal(erroExecucao(28, pos_));
            return 0;
        }
        const double v = expressao(minimo);
        --profundidade_;
        return v;
    }
    double subexpressao() { return expressaoAninhada(kImp); }

    // The exponent is taken only when 'e' is followed by a digit, or by a sign and a digit. In
    // "1e", the 'e' is left in place, and executar then reports 1025.
    double numero()
    {
        const qsizetype inicio = pos_;
        while (ehDigito(atual()))
            ++pos_;
        if (atual() == u'.') {
            ++pos_;
            while (ehDigito(atual()))
                ++pos_;
        }
        if ((atual() == u'e' || atual() == u'E') &&
            (ehDigito(proximo()) ||
             ((proximo() == u'+' || proximo() == u'-') && ehDigito(proximo(2))))) {
            pos_ += 2;
            while (ehDigito(atual()))
                ++pos_;
        }
        // The literal holds only ASCII digits, '.', 'e', '+', '-'.
        const qsizetype n = pos_ - inicio;
        // Short literals are copied into a stack buffer. Longer ones go through a QByteArray.
        char curto[64];
        QByteArray longo;
        const char* ini = curto;
        if (n < qsizetype(sizeof curto)) {
            for (qsizetype k = 0; k < n; ++k)
                curto[k] = static_cast<char>(t_[inicio + k].unicode());
        } else {
            longo = t_.mid(inicio, n).toLatin1();
            ini = longo.constData();
        }
        double v = 0;
        const auto [fimLido, ec] = std::from_chars(ini, ini + n, v);
        // Out of range covers both ends. magnitudeGrande decides between overflow (error 6) and a
        // value too small, which reads as 0.
        if (ec == std::errc::result_out_of_range) {
            const QByteArray txt(ini, n);
            return magnitudeGrande(txt) ? falharExecucao(6, inicio) : 0.0;
        }
        // Anything from_chars cannot read completely is a generic syntax error at the literal's
        // start.
        if (ec != std::errc() || fimLido != ini + n) {
            falharSintaxe(1002, inicio);
            return 0;
        }
        return finito(v, inicio);
    }

    // For a literal out of the double range: true when it is too large (an
    // overflow), false when too small (it reads as 0). The decimal magnitude is
    // the position of the first significant digit plus the exponent.
    static bool magnitudeGrande(const QByteArray& txt)
    {
        // Worked examples: for "1e400", the first digit is at position 0, and 0+400 ≥ 0 means too
        // large. For "0.001e-400", the position is -3, and -3-400 < 0 means too small.
        const qsizetype e = std::max(txt.indexOf('e'), txt.indexOf('E'));
        const QByteArray mantissa = e >= 0 ? txt.left(e) : txt;
        long long expoente = 0;
        if (e >= 0) {
            const QByteArray ex = txt.mid(e + 1);
            const bool neg = ex.startsWith('-');
            const QByteArray digitos = (ex.startsWith('-') || ex.startsWith('+')) ? ex.mid(1) : ex;
            for (const char ch : digitos) {
                expoente = expoente * 10 + (ch - '0');
                // The cap keeps the sum from overflowing on very long exponent strings.
                if (expoente > 100000)
                    break; // far beyond either end of the range
            }
            if (neg)
                expoente = -expoente;
        }
        const qsizetype ponto = mantissa.indexOf('.');
        const QByteArray inteira = ponto >= 0 ? mantissa.left(ponto) : mantissa;
        const QByteArray fracao = ponto >= 0 ? mantissa.mid(ponto + 1) : QByteArray();
        long long posicao = 0; // decimal exponent of the first significant digit
        qsizetype k = 0;
        while (k < inteira.size() && inteira[k] == '0')
            ++k;
        if (k < inteira.size()) {
            posicao = inteira.size() - k - 1;
        } else {
            qsizetype z = 0;
            while (z < fracao.size() && fracao[z] == '0')
                ++z;
            posicao = -(z + 1);
        }
        return posicao + expoente >= 0;
    }

    // True is -1, while False and Empty are 0. A built-in function name without parentheses is a
    // fatal 450. Any other unknown name without parentheses is 0.
    double nome(QStringView id, qsizetype inicio)
    {
        if (palavra(id, u"true"))
            return -1;
        if (palavra(id, u"false") || palavra(id, u"empty"))
            return 0;
        const DefFuncao* f = acharFuncao(id);
        pular();
        if (atual() != u'(') {
            if (f) {
                falharFatal(erroExecucao(450, inicio, id.toString()));
                return 0;
            }
            return 0; // an undefined name is Empty
        }
        // Arguments.
        ++pos_;
        // Only the first two argument values are kept, but every argument is parsed and counted.
        // "abs(1,2,3)" counts n = 3 and fails the count check.
        double args[2] = {0, 0};
        int n = 0;
        pular();
        if (atual() != u')') {
            for (;;) {
                const double v = subexpressao();
                if (fatal_)
                    return 0;
                if (n < 2)
                    args[n] = v;
                ++n;
                pular();
                if (atual() == u',') {
                    ++pos_;
                    continue;
                }
                break;
            }
        }
        pular();
        if (atual() != u')') {
            falharSintaxe(1006, pos_);
            return 0;
        }
        ++pos_;
        // An unknown name with parentheses parses fully, then records a type mismatch naming it.
        if (!f)
            return falharExecucao(13, inicio, id.toString());
        // "sqr()" has n = 0, which is below minArgs, so it is a fatal 450.
        if (n < f->minArgs || n > f->maxArgs) {
            falharFatal(erroExecucao(450, inicio, id.toString()));
            return 0;
        }
        return chamar(*f, args, n, inicio);
    }

    double chamar(const DefFuncao& f, const double* a, int n, qsizetype pos)
    {
        const double x = a[0];
        switch (f.f) {
        // Int rounds down and Fix truncates, so Int(-2.5) is -3 and Fix(-2.5) is -2.
        case Funcao::Int:
            return std::floor(x);
        case Funcao::Fix:
            return std::trunc(x);
        case Funcao::Abs:
            return std::fabs(x);
        case Funcao::Sgn:
            return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
        case Funcao::Sqr:
            if (x < 0)
                return falharExecucao(5, pos);
            return std::sqrt(x);
        // A negative number of decimal places is error 5. More than 15 places, or a scaled value
        // that is not finite, returns x unchanged. For example, round(0.125, 2) scales to 12.5,
        // which rounds to even 12, giving 0.12.
        case Funcao::Round: {
            int casas = 0;
            if (n > 1) {
                const auto c = paraInteiro(a[1], 32);
                if (!c)
                    return falharExecucao(6, pos);
                if (*c < 0)
                    return falharExecucao(5, pos);
                casas = *c;
            }
            if (casas == 0)
                return arredondarPar(x);
            if (casas > 15)
                return x;
            const double escala = std::pow(10.0, casas);
            const double y = x * escala;
            if (!std::isfinite(y))
                return x;
            return arredondarPar(y) / escala;
        }
        // CInt is 16-bit and CLng is 32-bit, both rounding half to even: CInt(2.5) is 2, CInt(3.5)
        // is 4, and CInt(40000) overflows.
        case Funcao::CInt: {
            const auto i = paraInteiro(x, 16);
            return i ? static_cast<double>(*i) : falharExecucao(6, pos);
        }
        case Funcao::CLng: {
            const auto i = paraInteiro(x, 32);
            return i ? static_cast<double>(*i) : falharExecucao(6, pos);
        }
        case Funcao::CDbl:
            return x;
        case Funcao::Exp:
            return finito(std::exp(x), pos);
        case Funcao::Log:
            if (x <= 0)
                return falharExecucao(5, pos);
            return std::log(x);
        case Funcao::Sin:
            return std::sin(x);
        case Funcao::Cos:
            return std::cos(x);
        case Funcao::Tan:
            return finito(std::tan(x), pos);
        case Funcao::Atn:
            return std::atan(x);
        }
        return 0;
    }

    double aplicar(Op op, double a, double b, qsizetype pos)
    {
        // Once a run-time error exists, every later operator yields 0 without checking. Only the
        // first error is reported.
        if (execucao_)
            return 0; // the value no longer matters; avoid cascading errors
        switch (op) {
        case Op::Mais:
            return finito(a + b, pos);
        case Op::Menos:
            return finito(a - b, pos);
        case Op::Vezes:
            return finito(a * b, pos);
        case Op::Dividir:
            // 0/0 is an overflow (6), while any other x/0 is division by zero (11).
            if (b == 0)
                return falharExecucao(a == 0 ? 6 : 11, pos);
            return finito(a / b, pos);
        case Op::Potencia:
            if (a < 0 && std::trunc(b) != b)
                return falharExecucao(5, pos);
            if (a == 0 && b < 0)
                return falharExecucao(5, pos);
            return finito(std::pow(a, b), pos);
        case Op::DivInteira:
        case Op::Mod: {
            const auto x = paraInteiro(a, 32);
            const auto y = paraInteiro(b, 32);
            if (!x || !y)
                return falharExecucao(6, pos);
            if (*y == 0)
                return falharExecucao(11, pos);
            if (*y == -1) // avoids INT_MIN / -1
                return op == Op::Mod ? 0.0 : finitoLong(-static_cast<double>(*x), pos);
            return op == Op::Mod ? static_cast<double>(*x % *y) : static_cast<double>(*x / *y);
        }
        case Op::Igual:
            return a == b ? -1 : 0;
        case Op::Diferente:
            return a != b ? -1 : 0;
        case Op::Menor:
            return a < b ? -1 : 0;
        case Op::Maior:
            return a > b ? -1 : 0;
        case Op::MenorIgual:
            return a <= b ? -1 : 0;
        case Op::MaiorIgual:
            return a >= b ? -1 : 0;
        case Op::And:
        case Op::Or:
        case Op::Xor:
        case Op::Eqv:
        // Works bitwise on 32-bit integers, so with True = -1 the truth tables hold. Imp is ~x|y,
        // so True Imp False is ~(-1)|0 = 0.
        case Op::Imp: {
            const auto x = paraInteiro(a, 32);
            const auto y = paraInteiro(b, 32);
            if (!x || !y)
                return falharExecucao(6, pos);
            std::int32_t r = 0;
            switch (op) {
            case Op::And:
                r = *x & *y;
                break;
            case Op::Or:
                r = *x | *y;
                break;
            case Op::Xor:
                r = *x ^ *y;
                break;
            case Op::Eqv:
                r = ~(*x ^ *y);
                break;
            default:
                r = ~*x | *y;
                break;
            }
            return static_cast<double>(r);
        }
        case Op::Nenhum:
            break;
        }
        return 0;
    }

    // A Long result outside its range (only -(-2147483648)) overflows.
    double finitoLong(double v, qsizetype pos)
    {
        return v > 2147483647.0 ? falharExecucao(6, pos) : v;
    }

    // A view of the caller's text. The parser owns none of it, and it lives only for the avaliar
    // call.
    QStringView t_;
    qsizetype pos_ = 0;
    // Current nesting level, raised by operando and expressaoAninhada and lowered on return.
    int profundidade_ = 0;
    std::optional<Erro> fatal_;    // syntax and other compile-time errors: stop at once
    std::optional<Erro> execucao_; // first run-time error
};

} // namespace

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 (floor -3 is odd, so
// -3+1). Infinity and NaN are returned as they are.
double arredondarPar(double v)
{
    if (!std::isfinite(v))
        return v;
    const double baixo = std::floor(v);
    const double dif = v - baixo;
    if (dif < 0.5)
        return baixo;
    if (dif > 0.5)
        return baixo + 1;
    return std::fmod(baixo, 2.0) == 0 ? baixo : baixo + 1;
}

// A new parser for each call, so no state carries over between evaluations.
Resultado avaliar(QStringView texto)
{
    return Analisador(texto).executar();
}

// True only for the names in kFuncoes, compared without regard to case.
bool ehFuncao(QStringView nome)
{
    return acharFuncao(nome) != nullptr;
}

} // namespace expr
