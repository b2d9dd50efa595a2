/*
 * Keeps one process-wide set of report services in a function-local static and forwards each call
 * to it. An unset service does nothing or answers nullptr.
 */
#include "costing/servicos.h"

namespace costing {
namespace {
Servicos& atuais()
{
    // Built on the first call, so definirServicos works no matter when other statics were
    // initialised.
    static Servicos s;
    return s;
}
} // namespace

void definirServicos(Servicos s)
{
    atuais() = std::move(s);
}

const Servicos& servicos()
{
    return atuais();
}

void abrirRelatorio(const QString& arquivo)
{
    if (atuais().abrirRelatorio)
        atuais().abrirRelatorio(arquivo);
}

void abrirRelatorio(const QString& arquivo, const QVariantHash& parametros)
{
    if (atuais().abrirRelatorioComParametros)
        atuais().abrirRelatorioComParametros(arquivo, parametros);
    else
        abrirRelatorio(arquivo);
}

QMenu* menuRelatorios()
{
    return atuais().menuRelatorios ? atuais().menuRelatorios() : nullptr;
}

} // namespace costing
