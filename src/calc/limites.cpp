/*
 * Checks one item's measures and quantity, and a job's summed quantities, against the limits of
 * limites.h. Each check returns the Portuguese reason for the first limit passed, or an empty
 * string when everything fits.
 */
#include "calc/limites.h"

#include "calc/trabalho.h"
#include "platform/ui/numeros.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace calc {
namespace {

// NaN and infinities always count as out of range. Otherwise the magnitude is compared, so with a
// maximum of 100, -150 is out and exactly 100 is in.
bool foraDe(double v, double maximo)
{
    return !std::isfinite(v) || std::fabs(v) > maximo;
}

} // namespace

QString itemForaDosLimites(const Item& item)
{
    const struct {
        double valor;
        const char16_t* nome;
    } medidas[] = {{item.largura, u"a largura"},
                   {item.altura, u"a altura"},
                   {item.bandeira1, u"a bandeira 1"},
                   {item.bandeira2, u"a bandeira 2"},
                   {item.bandeira3, u"a bandeira 3"}};
    // The measures are checked in table order, so only the first one past the limit is named. The
    // quantity is checked only once all five measures pass.
    for (const auto& m : medidas)
        if (foraDe(m.valor, kMedidaMaxima))
            return QString::fromUtf16(m.nome) + u" passa do limite de "_s +
                   ui::numeroBr(kMedidaMaxima, 0) + u" m"_s;
    if (foraDe(item.qtde, kQuantidadeMaxima))
        return u"a quantidade passa do limite de "_s + ui::numeroBr(kQuantidadeMaxima, 0) +
               u" peças por item"_s;
    return {};
}

QString obraForaDosLimites(const QList<Item>& itens)
{
    // The total adds absolute quantities, so a negative quantity never offsets another. For
    // example, 600000 and -500000 total 1100000, which is over the limit.
    double total = 0;
    for (const Item& item : itens)
        total += std::fabs(item.qtde);
    if (total > kTotalPecasMaximo)
        return u"Não foi possível calcular: a obra soma "_s + ui::numeroBr(total, 0) +
               u" peças, acima do limite de "_s + ui::numeroBr(kTotalPecasMaximo, 0) +
               u" peças por obra. Divida a obra em orçamentos menores. Nada foi gravado."_s;
    return {};
}

} // namespace calc
