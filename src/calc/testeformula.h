#pragma once
// The test evaluation of the product form: a formula typed in one of the
// composition fields is evaluated with sample values as soon as the field
// loses the focus, so that a mistake is seen while typing.
//
// The test goes through the calculation's own substitution and evaluation
// (CalcularFormula): function names followed by "(" stay whole, L2 and H2 are
// replaced whole, and every comma becomes a decimal point in the tested copy.
// A formula that passes the test therefore does not stop the calculation for
// a syntax reason, and a formula that stops the calculation fails the test.

#include "calc/formulas.h"
#include "calc/mensagem.h"
#include "platform/expr/avaliador.h"

#include <QString>

#include <optional>

namespace calc {

// The formula fields of the product form that are tested.
enum class CampoTeste {
    MedidaPerfil,  // txtLA: length of a profile cut
    QtdePerfil,    // txtQtdePer: number of profile pieces (integer check)
    QtdeAcessorio, // TxtQtdeAce: accessory quantity
    LarguraVidro,  // txtL: glass width
    AlturaVidro,   // txtA: glass height
    QtdeVidro,     // txtQtdeVid: number of panes (integer check above 0)
};

// The texts of the sample boxes H1, L1, Q1, A1, B1, C1 as typed. An empty box,
// or one that holds no number, takes the field's default: H and L 3, Q, A, B
// and C 1; for QtdePerfil 3 for every box.
struct AmostrasTeste {
    QString h, l, q, a, b, c;
};

struct TesteFormula {
    enum class Situacao {
        NaoTestada, // skipped: empty field, or a profile length starting with T or M
        Ok,
        NaoInteiro,      // a count that is not a whole number
        ErroSintaxe,     // the text is not an expression
        ChamadaInvalida, // invalid call or argument, overflow, division by zero
        OutroErro,       // any other failure of the evaluator
    };
    Situacao situacao = Situacao::NaoTestada;
    // The field's text after the clean-up (upper case; in the profile and
    // accessory fields every "," turned into "."). The window writes it back.
    QString textoCampo;
    double valor = 0;
    std::optional<expr::Erro> erro;
    // QtdePerfil only: the empty sample boxes receive "3".
    bool preencherAmostrasVazias = false;
};

// The letters a test runs with: every letter 0, then H, L, Q, A, B, C from
// the samples (defaults as above), L2 and H2 equal to the L and H samples, and
// T = 1.05 for QtdeAcessorio and AlturaVidro.
LetrasFormula LetrasDoTeste(CampoTeste campo, const AmostrasTeste& amostras);

// Cleans up and evaluates `texto` for `campo`. Never fails: the outcome is in
// situacao. The field keeps its (cleaned) text whatever the outcome.
TesteFormula TestarFormula(CampoTeste campo, const QString& texto, const AmostrasTeste& amostras);

// The message a test outcome shows; nullopt for NaoTestada and Ok.
using MensagemTeste = Mensagem;
std::optional<MensagemTeste> MensagemDoTeste(const TesteFormula& teste);

} // namespace calc
