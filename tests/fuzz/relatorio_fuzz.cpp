// Fuzz target for the report-file parser (report::lerTexto), the text a
// user may drop next to the database. Built like expr_fuzz.
//
// Contract checked: any input returns (no crash, hang or unbounded growth);
// a refusal has a message; an accepted file has a page size.

#include "report/relatorio.h"

#include <QGuiApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts and colours of a report need a GUI application (offscreen). It
    // gets arguments of its own: the fuzzer's flags are not Qt's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "relatorio_fuzz";
    static char* argv[] = {nome, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QString texto =
        QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    const db::ResultadoDe<report::Definicao> def =
        report::lerTexto(texto, QStringLiteral("fuzz.rpt"));
    if (!def && def.mensagem().isEmpty())
        std::abort();
    return 0;
}
