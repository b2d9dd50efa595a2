#include "app/janelas.h"

#include <QHash>
#include <QWidget>

// Windows built by other parts of the program are wired here as their
// headers land.
#if __has_include("catalogue/frmclientes.h")
#include "catalogue/frmclientes.h"
#define KORVALD_TEM_FRMCLIENTES 1
#endif
#if __has_include("catalogue/frmsobras.h")
#include "catalogue/frmsobras.h"
#define KORVALD_TEM_FRMSOBRAS 1
#endif
#if __has_include("catalogue/frmprodutos.h")
#include "catalogue/frmprodutos.h"
#define KORVALD_TEM_FRMPRODUTOS 1
#endif
#if __has_include("drawings/frmdesamp.h")
#include "drawings/frmdesamp.h"
#define KORVALD_TEM_FRMDESAMP 1
#endif

namespace app {
namespace {
QHash<QString, DefinicaoJanela>& registro()
{
    static QHash<QString, DefinicaoJanela> r;
    return r;
}
}  // namespace

void registrarJanela(const QString& nome, FabricaJanela criar, bool maximizada)
{
    if (!criar) {
        registro().remove(nome);
        return;
    }
    registro().insert(nome, DefinicaoJanela{std::move(criar), maximizada});
}

const DefinicaoJanela* definicaoJanela(const QString& nome)
{
    const auto it = registro().constFind(nome);
    return it == registro().constEnd() ? nullptr : &it.value();
}

bool janelaDisponivel(const QString& nome) { return definicaoJanela(nome) != nullptr; }

void registrarJanelasDoPrograma()
{
#ifdef KORVALD_TEM_FRMCLIENTES
    registrarJanela(QStringLiteral("frmClientes"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmClientes(pai); });
#endif
#ifdef KORVALD_TEM_FRMSOBRAS
    registrarJanela(QStringLiteral("frmSobras"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmSobras(pai); });
#endif
#ifdef KORVALD_TEM_FRMPRODUTOS
    registrarJanela(QStringLiteral("frmProdutos"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmProdutos(pai); });
#endif
#ifdef KORVALD_TEM_FRMDESAMP
    registrarJanela(QStringLiteral("FrmDesAmp"),
                    [](QWidget* pai) -> QWidget* { return new desenhos::FrmDesAmp(pai); });
#endif
}

}  // namespace app
