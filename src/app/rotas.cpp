/*
 * Maps command names to and from the Comando enum by position in a fixed table, finds the
 * operation a window lists for a command by the window's object name, and runs it. Despachar
 * copies the follow-up and the callable out of the registry before calling, because the call may
 * close the window or replace its registration. It then shows the save notice that the follow-up
 * and the bool result select. For the enlarged-drawing window, it reads the "num" box before the
 * call to tell whether the record was new.
 */
#include "app/rotas.h"

#include "app/janelas.h"
#include "platform/ui/dialogos.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <array>

namespace app {
namespace {

using enum AposOperacao;

// The order must match the Comando enumerators, because both lookups use the enum value as the
// index.
constexpr std::array<const char16_t*, kQuantidadeComandos> kNomesComandos = {
    u"salvar",   u"cancelar", u"incluir", u"apagar", u"alternar", u"pesquisar",
    u"primeiro", u"anterior", u"proximo", u"ultimo", u"inicio",
};

void informarGravacao(const QString& texto)
{
    ui::dialogos().mensagem(texto, ui::Icone::Informacao, QStringLiteral("Gravação"));
}

} // namespace

QString nomeComando(Comando c)
{
    return QString::fromUtf16(kNomesComandos[static_cast<std::size_t>(c)]);
}

// Linear scan with an exact match; "Salvar" gives nullopt.
std::optional<Comando> comandoPeloNome(const QString& nome)
{
    for (std::size_t i = 0; i < kNomesComandos.size(); ++i)
        if (nome == QStringView(kNomesComandos[i]))
            return static_cast<Comando>(i);
    return std::nullopt;
}

// Returns the first matching operation. The pointer points into the registry entry, so it holds
// only until that window is registered anew.
const Operacao* acharOperacao(Comando comando, const QString& janela)
{
    const RegistroJanela* r = registroJanela(janela);
    if (!r)
        return nullptr;
    for (const Operacao& op : r->operacoes)
        if (op.comando == comando)
            return &op;
    return nullptr;
}

bool Despachar(Comando comando, QWidget* janela)
{
    if (!janela)
        return false;
    const Operacao* op = acharOperacao(comando, janela->objectName());
    if (!op)
        return false;
    // Kept by value: the operation may close the window, and a window
    // registered anew replaces the operations.
    const AposOperacao apos = op->apos;
    const auto chamar = op->chamar;

    // The enlarged-drawing window tells a new record by its empty number box.
    bool novaFigura = false;
    if (apos == SalvoFigura) {
        if (auto* num = janela->findChild<QLineEdit*>(QStringLiteral("num")))
            novaFigura = num->text().trimmed().isEmpty();
    }

    // Watches the window so the close below is skipped if the call destroyed it.
    QPointer<QWidget> vivo(janela);
    std::optional<bool> resultado;
    if (!chamar(janela, &resultado))
        return false;

    switch (apos) {
    case Nada:
        break;
    case SalvoComSucesso:
        // nullopt comes from a method that returns nothing, and it counts as stored.
        if (resultado.value_or(true))
            informarGravacao(QString::fromUtf16(kSalvoComSucesso));
        break;
    case SalvoFigura:
        if (!resultado.value_or(true))
            break;
        if (novaFigura) {
            informarGravacao(QString::fromUtf16(kSalvoFiguraNova));
            if (QWidget* w = vivo.data()) {
                // Inside an MDI area, closing the subwindow frame removes the whole child.
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                    sub->close();
                else
                    w->close();
            }
        } else {
            informarGravacao(QString::fromUtf16(kSalvoComSucesso));
        }
        break;
    }
    return true;
}

} // namespace app
