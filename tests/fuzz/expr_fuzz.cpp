// libFuzzer target for the formula evaluator and the letter substitution.
// Not part of the CMake build. Build and run it from the repository root with
// clang (Debian package clang-14 or newer):
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
//       -fno-sanitize-recover=undefined -fPIC -Isrc \
//       -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY -DQT_USE_QSTRINGBUILDER \
//       $(pkg-config --cflags Qt6Core) \
//       tests/fuzz/expr_fuzz.cpp src/platform/expr/avaliador.cpp src/calc/formulas.cpp \
//       $(pkg-config --libs Qt6Core) -o /tmp/expr_fuzz
//   mkdir -p /tmp/expr_corpus && /tmp/expr_fuzz -max_total_time=300 -max_len=512 /tmp/expr_corpus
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

}  // namespace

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
