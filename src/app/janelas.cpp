#include "app/janelas.h"

#include "app/avisos.h"
#include "app/frmbrowser.h"
#include "app/frmcorte.h"

#include <QHash>
#include <QWidget>

// Windows built by other parts of the program are wired here as their
// headers land.
#if __has_include("catalogue/frmclientes.h")
#include "catalogue/frmclientes.h"
#define KORVALD_TEM_FRMCLIENTES 1
#endif
#if __has_include("quotes/orcamentos.h")
#include "quotes/orcamentos.h"
#define KORVALD_TEM_ORCAMENTOS 1
#endif
#if __has_include("catalogue/frmsobras.h")
#include "catalogue/frmsobras.h"
#define KORVALD_TEM_FRMSOBRAS 1
#endif
#if __has_include("costing/frmcustodetalhe.h")
#include "app/mdiprincipal.h"
#include "app/modkorvald.h"
#include "app/relatorios.h"
#include "costing/frmcustodetalhe.h"
#include "costing/frmorcaprop.h"
#include "costing/frmpedido.h"
#include "costing/servicos.h"
#define KORVALD_TEM_CUSTOS 1
#endif
#if __has_include("catalogue/frmprodutos.h")
#include "catalogue/frmprodutos.h"
#define KORVALD_TEM_FRMPRODUTOS 1
#endif
#if __has_include("drawings/frmdesamp.h")
#include "drawings/frmdesamp.h"
#define KORVALD_TEM_FRMDESAMP 1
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
} // namespace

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

bool janelaDisponivel(const QString& nome)
{
    return definicaoJanela(nome) != nullptr;
}

void registrarJanelasDoPrograma()
{
    registrarJanela(QStringLiteral("frmBrowser"),
                    [](QWidget* pai) -> QWidget* { return new frmBrowser(pai); });
    registrarJanela(
        QStringLiteral("Avisos"), [](QWidget* pai) -> QWidget* { return new Avisos(pai); }, false);
    registrarJanela(
        QStringLiteral("frmCorte"), [](QWidget* pai) -> QWidget* { return new frmCorte(pai); },
        false);
#ifdef KORVALD_TEM_FRMCLIENTES
    registrarJanela(QStringLiteral("frmClientes"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmClientes(pai); });
#endif
#ifdef KORVALD_TEM_ORCAMENTOS
    registrarJanela(QStringLiteral("Orcamentos"),
                    [](QWidget* pai) -> QWidget* { return new orcamento::Orcamentos(pai); });
#endif
#ifdef KORVALD_TEM_FRMSOBRAS
    registrarJanela(QStringLiteral("frmSobras"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmSobras(pai); });
#endif
#ifdef KORVALD_TEM_CUSTOS
    custos::definirServicos({
        [](const QString& arquivo) { AbrirRelatorio(arquivo); },
        [](const QString& janela) -> QWidget* { return AbrirJanela(janela); },
        []() -> QMenu* {
            mdiPrincipal* m = mdiPrincipal::instancia();
            return m ? m->menuRelatorios() : nullptr;
        },
        [](const QString& arquivo, const QVariantHash& p) { AbrirRelatorio(arquivo, p); },
    });
    registrarJanela(QStringLiteral("frmcustodetalhe"),
                    [](QWidget* pai) -> QWidget* { return new custos::frmcustodetalhe(pai); });
    registrarJanela(QStringLiteral("frmOrcaProp"),
                    [](QWidget* pai) -> QWidget* { return new custos::frmOrcaProp(pai); });
    registrarJanela(QStringLiteral("frmPedido"),
                    [](QWidget* pai) -> QWidget* { return new custos::frmPedido(pai); });
#endif
#ifdef KORVALD_TEM_FRMPRODUTOS
    registrarJanela(QStringLiteral("frmProdutos"),
                    [](QWidget* pai) -> QWidget* { return new cadastro::frmProdutos(pai); });
#endif
#ifdef KORVALD_TEM_FRMDESAMP
    registrarJanela(QStringLiteral("FrmDesAmp"),
                    [](QWidget* pai) -> QWidget* { return new desenhos::FrmDesAmp(pai); });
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

} // namespace app
