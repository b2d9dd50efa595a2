/*
 * Turns the variable rows of one sale item into formula letters and `variavel venda` rows.
 * ResolverVariaveisDoItem makes four passes over the same rows, in this order: plain numeric
 * constants, then numeric constants of groups, then the split of each group's ligação among its
 * members whose formula is "0", and last the ungrouped formulas. All passes share one
 * LetrasFormula and append to one output list, so each pass reads the letters that earlier passes
 * assigned. ConferirVariaveisZeradas then works over that output list: it re-evaluates ungrouped
 * zeros and stops on a grouped zero.
 */
#include "calc/variaveis.h"

using namespace Qt::StringLiterals;

namespace calc {

namespace {

// A row belongs to a group when its ligação has any non-blank text. That text is the group's key,
// and RepartirGrupos compares it exactly.
bool semGrupo(const QString& ligacao)
{
    return ligacao.trimmed().isEmpty();
}

// Only the exact text "0" marks a group member to be filled by the split. Any other spelling of
// zero, such as "0.0", is not this mark.
bool ehZeroDeGrupo(const QString& formula)
{
    return formula == u"0";
}

// The letter a name assigns to: one of A B C D E F G I J K M N O P R S T U V X Z.
std::optional<QChar> letraAtribuivel(const QString& nome)
{
    // Only single-character names qualify. H, L, Q, W and Y are outside the range, so rows with
    // those names are evaluated but write nothing.
    if (nome.size() != 1)
        return std::nullopt;
    const QChar c = nome[0];
    if (c < u'A' || c > u'Z' || c == u'H' || c == u'L' || c == u'Q' || c == u'W' || c == u'Y')
        return std::nullopt;
    return c;
}

// The letter a group member's name stands for when the group is zeroed or
// reloaded: any capital letter, and b f n s v (and i on reload) as capitals.
std::optional<QChar> letraDeGrupo(const QString& nome, bool recarga)
{
    if (nome.size() != 1)
        return std::nullopt;
    const QChar c = nome[0];
    if (c >= u'A' && c <= u'Z')
        return c;
    switch (c.unicode()) {
    case u'b':
    case u'f':
    case u'n':
    case u's':
    case u'v':
        return c.toUpper();
    case u'i':
        if (recarga)
            return QChar(u'I');
        break;
    default:
        break;
    }
    return std::nullopt;
}

QString ondeVariavel(const ItemVariavel& l)
{
    return u"variável "_s + l.variavel;
}

// Sets the row's letter and appends its `variavel venda` row; a name outside
// the assignable letters does nothing. Returns the letter assigned.
std::optional<QChar> atribuir(const Item& item, const ItemVariavel& linha, double valor,
                              LetrasFormula& letras, QList<VariavelVenda>& saida)
{
    // A name with no letter returns before anything changes: no letter is set and no output row is
    // written.
    const std::optional<QChar> letra = letraAtribuivel(linha.variavel);
    if (!letra)
        return std::nullopt;
    letras.definir(*letra, valor); // I out of its range stays as it was; the row is still written
    VariavelVenda v;
    v.codigoVenda = item.codigoVenda;
    v.codigoItem = item.sequencia;
    v.produto = item.produto;
    v.variavel = linha.variavel;
    v.ligacao = linha.ligacao;
    v.observacao = linha.observacao;
    v.lminimo = linha.lminimo;
    v.lmaximo = linha.lmaximo;
    v.valor = valor;
    saida.append(std::move(v));
    return letra;
}

// A typed number is read as it stands: its exponent letter ("1E3") is not a variable.
expr::Resultado avaliarLinha(const QString& formula, const LetrasFormula& letras)
{
    // A comma decimal becomes a point and the letters are not consulted. For example, "1,5" is
    // evaluated as 1.5.
    if (FormulaEhNumero(formula))
        return AvaliarFormula(QString(formula).replace(u',', u'.'));
    return CalcularFormula(formula, letras);
}

// Evaluates the row's own formula and assigns it.
ResultadoEtapa avaliarEAtribuir(const Item& item, const ItemVariavel& linha, LetrasFormula& letras,
                                QList<VariavelVenda>& saida)
{
    // On failure nothing is assigned. The error names the product, the variable and the formula.
    const expr::Resultado r = avaliarLinha(linha.formula, letras);
    if (!r.ok())
        return ErroDeFormula(item.produto, ondeVariavel(linha), linha.formula, *r.erro);
    atribuir(item, linha, r.valor, letras, saida);
    return std::nullopt;
}

void passo(ProgressoVariaveis* p)
{
    if (p)
        p->passo();
}

} // namespace

void ProgressoVariaveis::passo()
{
    // The value climbs by 2.5 and wraps: after 97.5 the next step restarts at 0 and shows 2.5, so
    // the bar cycles rather than stopping at 100.
    if (valor > 97)
        valor = 0;
    valor += 2.5;
    if (mostrar)
        mostrar(valor);
}

ResultadoEtapa ResolverConstantes(const Item& item, const QList<ItemVariavel>& linhas,
                                  LetrasFormula& letras, QList<VariavelVenda>& saida,
                                  ProgressoVariaveis* progresso)
{
    // With no rows, the item gets only two rows: L holds the width and H the height, each with a
    // one-blank ligação that counts as ungrouped. No letter is set, and the later passes find
    // nothing to do.
    if (linhas.isEmpty()) {
        const auto medida = [&](const QString& nome, const QString& obs, double valor) {
            VariavelVenda v;
            v.codigoVenda = item.codigoVenda;
            v.codigoItem = item.sequencia;
            v.produto = item.produto;
            v.variavel = nome;
            v.ligacao = u" "_s;
            v.observacao = obs;
            v.valor = valor;
            saida.append(std::move(v));
        };
        medida(u"L"_s, u"Largura vão"_s, item.largura);
        medida(u"H"_s, u"Altura vão"_s, item.altura);
        return std::nullopt;
    }
    for (const ItemVariavel& l : linhas) {
        if (!semGrupo(l.ligacao))
            continue;
        // Progress advances for every ungrouped row, including those skipped below. Formulas that
        // are not numbers wait for ResolverExpressoes.
        passo(progresso);
        if (FormulaEhNumero(l.formula) && !ehZeroDeGrupo(l.formula))
            if (auto erro = avaliarEAtribuir(item, l, letras, saida))
                return erro;
    }
    return std::nullopt;
}

ResultadoEtapa ResolverConstantesDeGrupo(const Item& item, const QList<ItemVariavel>& linhas,
                                         LetrasFormula& letras, QList<VariavelVenda>& saida,
                                         ProgressoVariaveis* progresso)
{
    for (const ItemVariavel& l : linhas) {
        if (semGrupo(l.ligacao))
            continue;
        passo(progresso);
        // Members whose formula is "0" are left for RepartirGrupos.
        if (FormulaEhNumero(l.formula) && !ehZeroDeGrupo(l.formula))
            if (auto erro = avaliarEAtribuir(item, l, letras, saida))
                return erro;
    }
    return std::nullopt;
}

ResultadoEtapa RepartirGrupos(const Item& item, const QList<ItemVariavel>& linhas,
                              LetrasFormula& letras, QList<VariavelVenda>& saida,
                              ProgressoVariaveis* progresso)
{
    for (const ItemVariavel& l : linhas) {
        if (semGrupo(l.ligacao) || !ehZeroDeGrupo(l.formula))
            continue;
        passo(progresso);

        // Counts this group's members whose formula is "0", this row included, and clears their
        // letters first. Each member reaching this point computes the same share.
        qsizetype n = 0;
        for (const ItemVariavel& m : linhas) {
            if (m.ligacao != l.ligacao || !ehZeroDeGrupo(m.formula))
                continue;
            ++n;
            if (const auto letra = letraDeGrupo(m.variavel, false))
                letras.definir(*letra, 0.0);
        }
        if (n == 0)
            n = 1;

        // For example, ligação "L-0.1" with three zero members gives "(L-0.1)/3", so each member
        // gets a third of the ligação's value.
        const QString texto = u"("_s + l.ligacao + u")/"_s + QString::number(n);
        const expr::Resultado r = CalcularFormula(texto, letras);
        if (!r.ok())
            return ErroDeFormula(item.produto, u"grupo de ligação da variável "_s + l.variavel,
                                 l.ligacao, *r.erro);
        // The new letter is cleared again unless it is I. The loop below then reloads the letter
        // of every grouped row written so far, this one included, from its stored value.
        if (const auto letra = atribuir(item, l, r.valor, letras, saida); letra && *letra != u'I')
            letras.definir(*letra, 0.0);

        // The reload calls letraDeGrupo with recarga, so the lower-case names b, f, n, s, v and i
        // restore their capital letters.
        for (const VariavelVenda& v : std::as_const(saida))
            if (!semGrupo(v.ligacao))
                if (const auto letra = letraDeGrupo(v.variavel, true))
                    letras.definir(*letra, v.valor);
    }
    return std::nullopt;
}

ResultadoEtapa ResolverExpressoes(const Item& item, const QList<ItemVariavel>& linhas,
                                  LetrasFormula& letras, QList<VariavelVenda>& saida,
                                  ProgressoVariaveis* progresso)
{
    for (const ItemVariavel& l : linhas) {
        // Takes only ungrouped rows that are real formulas, in list order. A formula can read only
        // letters set by earlier passes or by earlier rows of this pass.
        if (!semGrupo(l.ligacao) || FormulaEhNumero(l.formula))
            continue;
        passo(progresso);
        if (auto erro = avaliarEAtribuir(item, l, letras, saida))
            return erro;
    }
    return std::nullopt;
}

ResultadoEtapa ResolverVariaveisDoItem(const Item& item, const QList<ItemVariavel>& linhas,
                                       LetrasFormula& letras, QList<VariavelVenda>& saida,
                                       ProgressoVariaveis* progresso)
{
    // The first pass that returns an error stops the item, and the passes after it append nothing.
    if (auto e = ResolverConstantes(item, linhas, letras, saida, progresso))
        return e;
    if (auto e = ResolverConstantesDeGrupo(item, linhas, letras, saida, progresso))
        return e;
    if (auto e = RepartirGrupos(item, linhas, letras, saida, progresso))
        return e;
    return ResolverExpressoes(item, linhas, letras, saida, progresso);
}

ResultadoEtapa ConferirVariaveisZeradas(const Item& item, const QList<ItemVariavel>& linhas,
                                        LetrasFormula& letras, QList<VariavelVenda>& saida)
{
    // A zero in a grouped row stops the item with a message about the product's registration. An
    // ungrouped zero is recomputed from the first ungrouped source row with the same name, using
    // the letters as they now stand, and both the stored value and the letter are updated.
    for (VariavelVenda& v : saida) {
        if (v.valor != 0)
            continue;
        if (!semGrupo(v.ligacao)) {
            ErroFormula e;
            e.tipo = ErroFormula::Tipo::VariavelDeGrupoZerada;
            e.produto = v.produto;
            e.onde = u"variável "_s + v.variavel;
            e.formula = v.ligacao;
            e.mensagem = u"O cadastro da sua formula do produto "_s + v.produto +
                         u" está incorreto antes de calcular visualize."_s;
            return e;
        }
        const ItemVariavel* origem = nullptr;
        for (const ItemVariavel& l : linhas)
            if (l.variavel == v.variavel && semGrupo(l.ligacao)) {
                origem = &l;
                break;
            }
        // Rows with no source row keep their zero, such as the L and H rows written for an item
        // without variables.
        if (!origem)
            continue;
        const expr::Resultado r = avaliarLinha(origem->formula, letras);
        if (!r.ok())
            return ErroDeFormula(item.produto, ondeVariavel(*origem), origem->formula, *r.erro);
        v.valor = r.valor;
        if (const auto letra = letraAtribuivel(v.variavel))
            letras.definir(*letra, r.valor);
    }
    return std::nullopt;
}

} // namespace calc
