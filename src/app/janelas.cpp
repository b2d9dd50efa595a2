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

#if __has_include("catalogue/frmperfis.h")
#include "catalogue/frmacessorios.h"
#include "catalogue/frmconfig.h"
#include "catalogue/frmperfis.h"
#include "catalogue/frmprecos.h"
#define KORVALD_TEM_CATALOGO 1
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
#ifdef KORVALD_TEM_CATALOGO
    registrarJanela(QStringLiteral("frmPerfis"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmPerfis(pai); });
    registrarJanela(QStringLiteral("frmAcessorios"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmAcessorios(pai); });
    registrarJanela(QStringLiteral("frmConfig"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmConfig(pai); });
    registrarJanela(QStringLiteral("frmPrcAluminios"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmPrcAluminios(pai); });
    registrarJanela(QStringLiteral("frmPrcAnodiz"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmPrcAnodiz(pai); });
    registrarJanela(QStringLiteral("frmPrcVidros"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmPrcVidros(pai); });
#endif
}

}  // namespace app
