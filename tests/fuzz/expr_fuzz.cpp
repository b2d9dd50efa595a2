// Fuzz target for the formula evaluator and the letter substitution
// (tests/fuzz/CMakeLists.txt builds it with libFuzzer in the fuzz preset, and
// with the corpus replay driver in every other build).
//
// Contract checked: any input returns (no crash, hang or unbounded
// recursion); a success is a finite number; an error has a description.

#include "calc/formulas.h"
#include "platform/expr/avaliador.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void conferir(const expr::Resultado& r)
{
    if (r.ok() ? !std::isfinite(r.valor) : r.erro->descricao.isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QString texto =
        QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    conferir(expr::avaliar(texto));

    calc::LetrasFormula letras;
    letras.vincularItem(1.5, 2.25, 3.0, std::nullopt, -0.1);
    letras.definir(u'A', 1e-9);
    letras.definir(u'E', -123456789.125);
    letras.definir(u'I', 7.5);
    conferir(calc::CalcularFormula(texto, letras));
    return 0;
}
