/*
 * Evaluates a formula typed in a product-form field against sample letter values and classifies
 * the outcome. LetrasDoTeste builds the letters from the sample texts. TestarFormula cleans the
 * text for its field, returns early for texts the field lets through without evaluation, runs
 * CalcularFormula with those letters, and maps the evaluator's error class, or a count that is not
 * whole, to a Situacao. MensagemDoTeste then turns that Situacao into the message shown.
 */
#include "calc/testeformula.h"

#include "calc/barras.h"
#include "platform/ui/numeros.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

// Text that lerNumeroBr cannot read, or that reads as infinite or NaN, gives padrao instead.
double amostra(const QString& texto, double padrao)
{
    const std::optional<double> v = ui::lerNumeroBr(texto);
    return v && std::isfinite(*v) ? *v : padrao;
}

// Only QtdeAcessorio and AlturaVidro get the letter T.
bool usaT(CampoTeste campo)
{
    return campo == CampoTeste::QtdeAcessorio || campo == CampoTeste::AlturaVidro;
}

// The profile and accessory fields keep their formulas with a decimal point;
// the glass fields keep what was typed (the tested copy converts commas).
bool convertePontoNoCampo(CampoTeste campo)
{
    return campo == CampoTeste::MedidaPerfil || campo == CampoTeste::QtdePerfil ||
           campo == CampoTeste::QtdeAcessorio;
}

// Fields skipped when they hold one blank as well as when empty.
bool ignoraBranco(CampoTeste campo)
{
    return campo == CampoTeste::MedidaPerfil || campo == CampoTeste::LarguraVidro ||
           campo == CampoTeste::AlturaVidro;
}

} // namespace

LetrasFormula LetrasDoTeste(CampoTeste campo, const AmostrasTeste& amostras)
{
    // QtdePerfil alone raises the default of Q, A, B and C from 1 to 3. With empty boxes, "Q*A"
    // gives 9 there and 1 in the other fields.
    const bool tudo3 = campo == CampoTeste::QtdePerfil;
    const double h = amostra(amostras.h, 3);
    const double l = amostra(amostras.l, 3);
    const double q = amostra(amostras.q, tudo3 ? 3 : 1);
    LetrasFormula letras;
    letras.zerar();
    letras.vincularItem(l, h, q, l, h);
    letras.definir(u'A', amostra(amostras.a, tudo3 ? 3 : 1));
    letras.definir(u'B', amostra(amostras.b, tudo3 ? 3 : 1));
    letras.definir(u'C', amostra(amostras.c, tudo3 ? 3 : 1));
    if (usaT(campo))
        letras.definir(u'T', 1.05);
    return letras;
}

TesteFormula TestarFormula(CampoTeste campo, const QString& texto, const AmostrasTeste& amostras)
{
    TesteFormula t;
    t.textoCampo = texto;
    // An empty text, or a single blank in the fields of ignoraBranco, returns NaoTestada with
    // textoCampo exactly as typed.
    if (texto.isEmpty() || (ignoraBranco(campo) && texto == u" "))
        return t;
    // Commas are replaced before upper-casing and only in the fields of convertePontoNoCampo. The
    // glass fields return their commas unchanged.
    if (convertePontoNoCampo(campo))
        t.textoCampo.replace(u',', u'.');
    t.textoCampo = t.textoCampo.toUpper();
    // The check runs after upper-casing, so "t" and "m" are skipped as well. textoCampo still
    // comes back cleaned.
    if (campo == CampoTeste::MedidaPerfil &&
        (t.textoCampo.startsWith(u'T') || t.textoCampo.startsWith(u'M')))
        return t;
    // Set only when the text is actually evaluated; skipped texts leave it false.
    t.preencherAmostrasVazias = campo == CampoTeste::QtdePerfil;

    const expr::Resultado r = CalcularFormula(t.textoCampo, LetrasDoTeste(campo, amostras));
    if (!r.ok()) {
        // The evaluator's error is kept so that OutroErro can show its number and description.
        t.erro = r.erro;
        switch (r.erro->classe) {
        case expr::ClasseErro::Sintaxe:
            t.situacao = TesteFormula::Situacao::ErroSintaxe;
            break;
        case expr::ClasseErro::ChamadaInvalida:
            t.situacao = TesteFormula::Situacao::ChamadaInvalida;
            break;
        case expr::ClasseErro::Outro:
            t.situacao = TesteFormula::Situacao::OutroErro;
            break;
        }
        return t;
    }
    t.valor = r.valor;
    t.situacao = TesteFormula::Situacao::Ok;
    // A count must be whole. Binary noise of decimal products (3 * 1.1 * 10)
    // is no fraction.
    const bool confere = (campo == CampoTeste::QtdePerfil && r.valor >= 0) ||
                         (campo == CampoTeste::QtdeVidro && r.valor > 0);
    // QtdePerfil checks values from 0 up and QtdeVidro only values above 0. A pane count of 0 or
    // less, and every other field, stays Ok. 2.5 floors to 2 < 2.5 and is NaoInteiro; valor keeps
    // the unrounded result either way.
    if (confere && std::floor(aparar(r.valor)) < aparar(r.valor))
        t.situacao = TesteFormula::Situacao::NaoInteiro;
    return t;
}

std::optional<MensagemTeste> MensagemDoTeste(const TesteFormula& teste)
{
    using S = TesteFormula::Situacao;
    switch (teste.situacao) {
    case S::NaoTestada:
    case S::Ok:
        return std::nullopt;
    case S::NaoInteiro:
        // Shows valor through numeroBrLivre, with no icon and an empty caption.
        return MensagemTeste{u"TEM ALGUMA COISA ERRADA NA FÓRMULA. Valor: "_s +
                                 ui::numeroBrLivre(teste.valor) +
                                 u". O número tem que ser Inteiro. Tente acoplar o código "
                                 u"'(INT(***)+1)' na fórmula. obs. 'Int' significa 'Inteiro'"_s,
                             Icone::Nenhum,
                             {}};
    case S::ErroSintaxe:
        return MensagemTeste{u"Erro na fórmula. Sintaxe na expressão , verifique a colocação dos "
                             u"parênteses '( )' !"_s,
                             Icone::Erro, u"Erro na expressão"_s};
    case S::ChamadaInvalida:
        return MensagemTeste{u"Fórmula errada. Verifique-a novamente!"_s, Icone::Erro,
                             u"Erro na expressão"_s};
    case S::OutroErro: {
        // With no stored error, the message falls back to a default expr::Erro's number and
        // description.
        const expr::Erro e = teste.erro.value_or(expr::Erro{});
        return MensagemTeste{
            QString::number(e.numero) + u" - \n"_s + e.descricao, Icone::Nenhum, {}};
    }
    }
    // Reached only with a Situacao value outside the listed enumerators.
    return std::nullopt;
}

} // namespace calc
