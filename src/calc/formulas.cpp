/*
 * Stores formula letter values, turns a formula into evaluator text and builds the stop messages.
 * LetrasFormula keeps optional values for A..Z plus L2 and H2, and caches each one's text behind
 * the bitmask textoValido_; every change clears that letter's bit. SubstituirVariaveis collects
 * the letters present in the text, fetches their text through textoDaLetra and replaces them in a
 * fixed order, then swaps commas for dots. AvaliarFormula then hands the result to expr::avaliar.
 * When a known function name stands before "(" or a letter has no value, the text is split into
 * Pedaco pieces so that those parts stay untouched; otherwise plain string replacement is used.
 */
#include "calc/formulas.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

int indiceLetra(QChar c)
{
    // Only capitals map to 0..25; lowercase letters give -1 and are never substituted.
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? int(u - u'A') : -1;
}

bool ehLetraAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Letters, digits and underscore continue a name; they mark word boundaries for function
// detection.
bool ehCaractereDeNome(QChar c)
{
    const char16_t u = c.unicode();
    return ehLetraAscii(c) || (u >= u'0' && u <= u'9') || u == u'_';
}

// A piece of the formula during substitution. Fixed pieces (a protected
// function name, a letter without value) are never touched by later letters.
struct Pedaco {
    QString texto;
    // Fixed pieces are skipped by every later substitution.
    bool fixo = false;
};

// Splits the formula so that every known function name followed by "(" is a
// fixed piece.
QList<Pedaco> separarFuncoes(const QString& f)
{
    QList<Pedaco> pedacos;
    QString livre;
    qsizetype i = 0;
    const qsizetype n = f.size();
    while (i < n) {
        // A name starts only at a letter not preceded by a name character, so in "XINT(" the whole
        // word "XINT" is tested, never "INT" alone.
        if (ehLetraAscii(f[i]) && (i == 0 || !ehCaractereDeNome(f[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && ehCaractereDeNome(f[j]))
                ++j;
            qsizetype k = j;
            // Blanks and tabs may stand between the name and "(", as in "Sqr (".
            while (k < n && (f[k] == u' ' || f[k] == u'\t'))
                ++k;
            const QStringView nome = QStringView(f).mid(i, j - i);
            if (k < n && f[k] == u'(' && expr::ehFuncao(nome)) {
                if (!livre.isEmpty())
                    pedacos.append({livre, false});
                livre.clear();
                pedacos.append({nome.toString(), true});
            } else {
                // Names that are not functions go into the free text whole and are still subject
                // to letter replacement.
                livre += nome;
            }
            // Jumping past the whole name keeps its inner letters from being rescanned as name
            // starts.
            i = j;
            continue;
        }
        livre += f[i];
        ++i;
    }
    if (!livre.isEmpty())
        pedacos.append({livre, false});
    return pedacos;
}

// Replaces `nome` in every free piece by `valor`; without a value, each
// occurrence becomes a fixed piece holding the name itself.
void substituir(QList<Pedaco>& pedacos, const QString& nome, const std::optional<QString>& valor)
{
    // With a value, a case-sensitive replace in free pieces only, so function names and earlier
    // valueless letters stay intact.
    if (valor) {
        for (Pedaco& p : pedacos)
            if (!p.fixo)
                p.texto.replace(nome, *valor, Qt::CaseSensitive);
        return;
    }
    // Without a value, each free piece is cut around every occurrence: "2*H+1" with H empty
    // becomes free "2*", fixed "H", free "+1".
    QList<Pedaco> novos;
    novos.reserve(pedacos.size());
    for (Pedaco& p : pedacos) {
        if (p.fixo || !p.texto.contains(nome)) {
            novos.append(std::move(p));
            continue;
        }
        qsizetype inicio = 0;
        for (;;) {
            const qsizetype at = p.texto.indexOf(nome, inicio);
            if (at < 0)
                break;
            if (at > inicio)
                novos.append({p.texto.mid(inicio, at - inicio), false});
            novos.append({nome, true});
            // The search resumes after the occurrence, so occurrences never overlap.
            inicio = at + nome.size();
        }
        if (inicio < p.texto.size())
            novos.append({p.texto.mid(inicio), false});
    }
    pedacos = std::move(novos);
}

} // namespace

// ------------------------------------------------------------ LetrasFormula

LetrasFormula::LetrasFormula()
{
    // All 26 letters hold 0 rather than no value; L2 and H2 start at 0 by their member defaults.
    letras_.fill(0.0);
}

void LetrasFormula::zerar()
{
    letras_.fill(0.0);
    // Only the L2 and H2 cache bits survive, because their values are untouched; the text of A..Z
    // is rebuilt on demand.
    textoValido_ &= (1u << kIndiceL2) | (1u << kIndiceH2);
}

void LetrasFormula::vincularItem(std::optional<double> largura, std::optional<double> altura,
                                 std::optional<double> qtde, std::optional<double> bandeira1,
                                 std::optional<double> bandeira2)
{
    definir(u'L', largura);
    definir(u'H', altura);
    definir(u'Q', qtde);
    definirL2(bandeira1);
    definirH2(bandeira2);
}

bool LetrasFormula::definir(QChar letra, std::optional<double> v)
{
    const int i = indiceLetra(letra);
    if (i < 0)
        return false;
    if (letra == u'I' && v) {
        const double r = expr::arredondarPar(*v);
        if (!(r >= -32768.0 && r <= 32767.0))
            return false;
        // Stores a negative zero, e.g. from rounding -0.4, as plain 0.
        v = r == 0.0 ? 0.0 : r;
    }
    // Only a real change clears the cached text; no value and 0 count as different.
    if (letras_[i] != v) {
        letras_[i] = v;
        invalidar(i);
    }
    return true;
}

std::optional<double> LetrasFormula::valor(QChar letra) const
{
    const int i = indiceLetra(letra);
    return i < 0 ? std::nullopt : letras_[i];
}

const QString* LetrasFormula::textoDaLetra(int indice) const
{
    // Indexes outside 0..27 give nullptr.
    if (indice < 0 || indice > kIndiceH2)
        return nullptr;
    const std::optional<double>& v =
        indice == kIndiceL2 ? l2_ : (indice == kIndiceH2 ? h2_ : letras_[indice]);
    if (!v)
        return nullptr;
    // Text is built once per value and kept in the mutable cache, so this const call can fill it.
    if (!(textoValido_ & (1u << indice))) {
        textos_[indice] =
            indice == u'I' - u'A' ? QString::number(static_cast<qint64>(*v)) : TextoDoValor(*v);
        textoValido_ |= 1u << indice;
    }
    return &textos_[indice];
}

// ------------------------------------------------------------ substitution

QString TextoDoValor(double v)
{
    if (!std::isfinite(v))
        return u"0"_s; // a letter never holds one; keep the text an expression
    if (v == 0.0)
        return u"0"_s;
    // The shortest text that reads back as v is also its rounding to 15
    // significant digits when it has no more than 15; otherwise round.
    char buf[64];
    // Shortest round-trip form, e.g. 0.05 gives "5e-02" and 1234.5 gives "1.2345e+03".
    auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (ec != std::errc())
        return u"0"_s;
    int significativos = 0;
    for (const char* q = buf; q < fim && *q != 'e'; ++q)
        if (*q >= '0' && *q <= '9')
            ++significativos;
    // Precision 14 after the point means 15 significant digits: 0.1+0.2 has 17 in its shortest
    // form "3.0000000000000004e-01" and is rewritten as "3.00000000000000e-01", later trimmed to
    // "0,3".
    if (significativos > 15) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
        if (r.ec != std::errc())
            return u"0"_s;
        fim = r.ptr;
    }
    // buf: [-]d[.ddd]e[+-]xx
    const char* p = buf;
    const bool negativo = *p == '-';
    if (negativo)
        ++p;
    // A shortest double mantissa has at most 17 digits, so 24 slots hold every case.
    char digitos[24];
    int nd = 0;
    while (p < fim && *p != 'e') {
        if (*p != '.' && nd < int(sizeof digitos))
            digitos[nd++] = *p;
        ++p;
    }
    int expoente = 0;
    if (p < fim && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), fim, expoente);
    // Trailing zeros are dropped, but one digit is always kept.
    while (nd > 1 && digitos[nd - 1] == '0')
        --nd;
    if (nd == 1 && digitos[0] == '0')
        return u"0"_s;

    // Plain decimal: at most 15 digits, plus the zeros the exponent asks for.
    QString s;
    s.reserve(nd + std::abs(expoente) + 4);
    if (negativo)
        s += u'-';
    // Digits fill the places up to the exponent, padded with zeros: digits "12345" with exponent 3
    // give "1234,5", and "5" with exponent 2 gives "500".
    if (expoente >= 0) {
        for (int k = 0; k <= expoente; ++k)
            s += QChar(k < nd ? char16_t(digitos[k]) : u'0');
        if (nd > expoente + 1) {
            s += u',';
            for (int k = expoente + 1; k < nd; ++k)
                s += QChar(char16_t(digitos[k]));
        }
    } else {
        // "0," then -exponent-1 zeros, then the digits: "5" with exponent -2 gives "0,05".
        s += u"0,"_s;
        for (int k = 0; k < -expoente - 1; ++k)
            s += u'0';
        for (int k = 0; k < nd; ++k)
            s += QChar(char16_t(digitos[k]));
    }
    return s;
}

namespace {

// True when a known function name stands before a "(" somewhere in the text.
bool temFuncao(const QString& f)
{
    // For each "(", walks back over blanks and then over name characters; "2*Sqr (L)" yields
    // "Sqr".
    qsizetype at = f.indexOf(u'(');
    while (at >= 0) {
        qsizetype fimNome = at;
        while (fimNome > 0 && (f[fimNome - 1] == u' ' || f[fimNome - 1] == u'\t'))
            --fimNome;
        qsizetype ini = fimNome;
        while (ini > 0 && ehCaractereDeNome(f[ini - 1]))
            --ini;
        if (ini < fimNome && expr::ehFuncao(QStringView(f).mid(ini, fimNome - ini)))
            return true;
        at = f.indexOf(u'(', at + 1);
    }
    return false;
}

} // namespace

QString SubstituirVariaveis(const QString& formula, const LetrasFormula& letras)
{
    // Letters present in the text. Values never hold letters, so a letter
    // absent from the formula cannot appear during the replacement.
    std::uint32_t presentes = 0;
    // Bitmask of the capitals in the text; only those letters take a step.
    for (const QChar c : formula) {
        const int i = indiceLetra(c);
        if (i >= 0)
            presentes |= 1u << i;
    }
    // Without capitals only the comma swap applies: "1,5*2" becomes "1.5*2".
    if (presentes == 0)
        return QString(formula).replace(u',', u'.');

    // The order of the replacement; '2' stands for H2 and '3' for L2.
    static constexpr char16_t kOrdem[] = u"ABCEDFG2HIJ3LMNOPQRSTUVXYKZ";
    struct Passo {
        QString nome;
        const QString* texto;
    };
    // The order holds 27 names (W is absent), within the 28 slots.
    Passo passos[28];
    int nPassos = 0;
    bool fixos = temFuncao(formula); // a function name needs protection
    for (const QChar letra : QStringView(kOrdem)) {
        const char16_t c = letra.unicode();
        if (c == u'2' || c == u'3') {
            const char16_t base = c == u'2' ? u'H' : u'L';
            // H2 and L2 come before H and L, and they are tried only when their base capital
            // appears, since the two-character name contains it.
            if (!(presentes & (1u << (base - u'A'))))
                continue;
            const QString* t = letras.textoDaLetra(c == u'2' ? LetrasFormula::kIndiceH2
                                                             : LetrasFormula::kIndiceL2);
            passos[nPassos++] = {QString(QChar(base)) + u'2', t};
            // A null text means no value, which forces the piece path so that letter stays in
            // place.
            fixos = fixos || !t;
            continue;
        }
        if (!(presentes & (1u << (c - u'A'))))
            continue;
        const QString* t = letras.textoDaLetra(c - u'A');
        passos[nPassos++] = {QString(letra), t};
        fixos = fixos || !t;
    }

    // Fast path: a plain replace in order; single-character names use the QChar overload.
    if (!fixos) {
        QString r = formula;
        for (int k = 0; k < nPassos; ++k) {
            if (passos[k].nome.size() == 1)
                r.replace(passos[k].nome[0], *passos[k].texto);
            else
                r.replace(passos[k].nome, *passos[k].texto);
        }
        return r.replace(u',', u'.');
    }

    // Piece path: functions are protected first, then each letter is substituted or fixed in the
    // same order.
    QList<Pedaco> pedacos = separarFuncoes(formula);
    for (int k = 0; k < nPassos; ++k)
        substituir(pedacos, passos[k].nome,
                   passos[k].texto ? std::optional<QString>(*passos[k].texto) : std::nullopt);
    QString r;
    for (const Pedaco& p : pedacos)
        r += p.texto;
    return r.replace(u',', u'.');
}

expr::Resultado AvaliarFormula(const QString& texto)
{
    // Blank text gives the default result without calling the evaluator.
    if (texto.trimmed().isEmpty())
        return {};
    return expr::avaliar(texto);
}

expr::Resultado CalcularFormula(const QString& formula, const LetrasFormula& letras)
{
    return AvaliarFormula(SubstituirVariaveis(formula, letras));
}

bool FormulaEhNumero(const QString& formula)
{
    const QString t = formula.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digito = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype digitos = 0;
    while (digito(i)) {
        ++i;
        ++digitos;
    }
    // Either separator is accepted once; the digits before and after it are counted together, so
    // ",5" passes and "." fails.
    if (i < n && (t[i] == u',' || t[i] == u'.')) {
        ++i;
        while (digito(i)) {
            ++i;
            ++digitos;
        }
    }
    if (digitos == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        // An exponent mark needs at least one digit, so "1e" is rejected.
        if (!digito(i))
            return false;
        while (digito(i))
            ++i;
    }
    // Any leftover character rejects the text: "1,2,3" stops at the second comma.
    return i == n;
}

QString formulaParaMensagem(const QString& formula)
{
    // A 250-character formula is quoted as its first 200 characters followed by "...".
    if (formula.size() <= kMaximoFormulaNaMensagem)
        return formula;
    return formula.left(kMaximoFormulaNaMensagem) + u"..."_s;
}

QString mensagemResultadoInvalido(const QString& problema, const QString& produto,
                                  const QString& linha, const QString& formula)
{
    return u"O cálculo foi interrompido: "_s + problema + u" (produto "_s + produto + u", "_s +
           linha + u", fórmula \""_s + formulaParaMensagem(formula) + u"\")."_s;
}

ErroFormula ErroDeFormula(const QString& produto, const QString& onde, const QString& formula,
                          const expr::Erro& erro)
{
    ErroFormula e;
    // Always the FormulaRejeitada kind, with erroExpressao set to the evaluator's error.
    e.tipo = ErroFormula::Tipo::FormulaRejeitada;
    e.produto = produto;
    e.onde = onde;
    e.formula = formula;
    e.erroExpressao = erro;
    e.mensagem = u"Não foi possível calcular a fórmula \""_s + formulaParaMensagem(formula) +
                 u"\" ("_s + onde + u") do produto "_s + produto + u": "_s + erro.descricao +
                 u". O cálculo foi interrompido."_s;
    return e;
}

} // namespace calc
