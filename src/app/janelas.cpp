/*
 * Builds the table of child windows once and keeps a registry beside it of the windows that can be
 * made now. montarTabela fills each entry with the window's id, its objectName, whether it opens
 * maximised, a factory, the record commands routed to its methods, and its menu entries and
 * toolbar buttons; tabela() keeps the result for the program's lifetime. definicao, nomeJanela and
 * janelaPeloNome search that table in order. registrarJanela writes factories and operations into
 * a hash keyed by the id's integer value, which registroJanela and janelaDisponivel read back.
 * registrarJanelasDoPrograma hands the costing module its report services, then registers each
 * entry's own factory.
 */
#include "app/janelas.h"

#include "app/avisos.h"
#include "app/frmbrowser.h"
#include "app/frmcorte.h"
#include "app/log.h"
#include "app/mdiprincipal.h"
#include "app/modkorvald.h"
#include "app/relatorios.h"
#include "catalogue/frmacessorios.h"
#include "catalogue/frmclientes.h"
#include "catalogue/frmconfig.h"
#include "catalogue/frmperfis.h"
#include "catalogue/frmprecos.h"
#include "catalogue/frmprodutos.h"
#include "catalogue/frmsobras.h"
#include "costing/frmcustodetalhe.h"
#include "costing/frmorcaprop.h"
#include "costing/frmpedido.h"
#include "costing/servicos.h"
#include "drawings/frmdesamp.h"
#include "drawings/frmpaint.h"
#include "forms/formularioregistro.h"
#include "quotes/orcamentos.h"

#include <QHash>
#include <QStyle>
#include <QWidget>

namespace app {
namespace {

using enum AposOperacao;
using ui::Janela;
using C = Comando;

// An operation named after the method it calls.
#define KORVALD_OP(comando, Classe, metodo, ...)                                                   \
    operacao<&Classe::metodo>(comando, #metodo __VA_OPT__(, ) __VA_ARGS__)

// Each call of the returned factory allocates a new T under the given parent; nothing is cached,
// so opening a window twice makes two objects.
template <class T> FabricaJanela fabrica()
{
    return [](QWidget* pai) -> QWidget* { return new T(pai); };
}

// The record forms answer every record command, saving with `Gravar`.
template <class T> std::vector<Operacao> comandosDeRegistro()
{
    // Ten operations, one per record command, with Apagar calling Excluir and Ultimo calling
    // ultimo; every class T used here must have all ten methods or the template does not compile.
    return {
        KORVALD_OP(C::Salvar, T, Gravar, SalvoComSucesso),
        KORVALD_OP(C::Cancelar, T, Cancelar),
        KORVALD_OP(C::Incluir, T, Incluir),
        KORVALD_OP(C::Apagar, T, Excluir),
        KORVALD_OP(C::Alternar, T, Alternar),
        KORVALD_OP(C::Pesquisar, T, Pesquisar),
        KORVALD_OP(C::Primeiro, T, Primeiro),
        KORVALD_OP(C::Anterior, T, Anterior),
        KORVALD_OP(C::Proximo, T, Proximo),
        KORVALD_OP(C::Ultimo, T, ultimo),
    };
}

// Each aggregate follows DefinicaoJanela's field order: id, name, maximizada, factory, operations,
// menu entries, buttons. An empty operations list means the window answers no record command;
// empty menu and button lists mean no entry of the main window opens it.
std::vector<DefinicaoJanela> montarTabela()
{
    using drawings::FrmDesAmp;
    using drawings::frmPaint;
    using forms::FormularioRegistro;
    using quotes::Orcamentos;
    // A default QKeyCombination, needed because the Paint entry must fill atalho positionally
    // before it can set its Abertura.
    const QKeyCombination semAtalho;

    std::vector<DefinicaoJanela> t;
    // One window can be reached from several menus: both entries open Acessorios, each at position
    // 10 of its own menu.
    t.push_back({Janela::Acessorios,
                 u"frmAcessorios",
                 true,
                 fabrica<catalogue::frmAcessorios>(),
                 comandosDeRegistro<FormularioRegistro>(),
                 {{u"mnuCadastro", 10, u"Acessórios", u"mnuCadAcessorios"},
                  {u"mnuCadPrecos", 10, u"Acessórios", u"mnuPrcAcessorios"}},
                 {}});
    t.push_back({Janela::Clientes,
                 u"frmClientes",
                 true,
                 fabrica<catalogue::frmClientes>(),
                 comandosDeRegistro<FormularioRegistro>(),
                 {{u"mnuCadastro", 20, u"Clientes", u"mnuCadClientes", Qt::Key_F4}},
                 {}});
    // Only Salvar is routed here, so the other record commands reach no method of frmConfig.
    t.push_back({Janela::Config,
                 u"frmConfig",
                 true,
                 fabrica<catalogue::frmConfig>(),
                 {KORVALD_OP(C::Salvar, catalogue::frmConfig, Gravar, SalvoComSucesso)},
                 {{u"mnuCadastro", 30, u"Configurações", u"mnuCadConfig"}},
                 {}});
    // Not maximised: the cutting window opens at its own size and answers no record command.
    t.push_back({Janela::Corte,
                 u"frmCorte",
                 false,
                 fabrica<frmCorte>(),
                 {},
                 {{u"mnuCadastro", 40, u"Corte", u"mnuCadCorte"}},
                 {}});
    {
        // A list of its own rather than comandosDeRegistro, because saving a quote calls
        // GravarVenda, not Gravar.
        std::vector<Operacao> ops{
            KORVALD_OP(C::Salvar, Orcamentos, GravarVenda, SalvoComSucesso),
            KORVALD_OP(C::Cancelar, Orcamentos, Cancelar),
            KORVALD_OP(C::Incluir, Orcamentos, Incluir),
            KORVALD_OP(C::Apagar, Orcamentos, Excluir),
            KORVALD_OP(C::Alternar, Orcamentos, Alternar),
            KORVALD_OP(C::Pesquisar, Orcamentos, Pesquisar),
            KORVALD_OP(C::Primeiro, Orcamentos, Primeiro),
            KORVALD_OP(C::Anterior, Orcamentos, Anterior),
            KORVALD_OP(C::Proximo, Orcamentos, Proximo),
            KORVALD_OP(C::Ultimo, Orcamentos, ultimo),
        };
        t.push_back({Janela::Orcamentos,
                     u"Orcamentos",
                     true,
                     fabrica<Orcamentos>(),
                     std::move(ops),
                     {{u"mnuCadastro", 50, u"Orçamentos", u"mnuCadOrcamentos", Qt::Key_F5}},
                     {{Barra::Atalhos, 10, u"btnOrcamento", u"Fazer Orçamento",
                       u"Abre a tela de Orçamento"}}});
    }
    // Instantiated with frmPedido itself, so the commands call frmPedido's methods rather than
    // FormularioRegistro's.
    t.push_back({Janela::Pedido,
                 u"frmPedido",
                 true,
                 fabrica<costing::frmPedido>(),
                 comandosDeRegistro<costing::frmPedido>(),
                 {{u"mnuCadPedidos", 10, u"Pedido Avulso de barras", u"mnuCadPedidoBarras"}},
                 {}});
    t.push_back({Janela::Perfis,
                 u"frmPerfis",
                 true,
                 fabrica<catalogue::frmPerfis>(),
                 comandosDeRegistro<FormularioRegistro>(),
                 {{u"mnuCadastro", 70, u"Perfis", u"mnuCadPerfis"}},
                 {}});
    t.push_back({Janela::PrcAluminios,
                 u"frmPrcAluminios",
                 true,
                 fabrica<catalogue::frmPrcAluminios>(),
                 {KORVALD_OP(C::Salvar, catalogue::frmPrcAluminios, Gravar, SalvoComSucesso)},
                 {{u"mnuCadPrecos", 20, u"Alumínio", u"mnuPrcAluminio"}},
                 {}});
    // No operations: the record commands do nothing while this price window is active.
    t.push_back({Janela::PrcAnodiz,
                 u"frmPrcAnodiz",
                 true,
                 fabrica<catalogue::frmPrcAnodiz>(),
                 {},
                 {{u"mnuCadPrecos", 30, u"Acabamento", u"mnuPrcAcabamento"}},
                 {}});
    t.push_back({Janela::PrcVidros,
                 u"frmPrcVidros",
                 true,
                 fabrica<catalogue::frmPrcVidros>(),
                 {},
                 {{u"mnuCadPrecos", 40, u"Vidro", u"mnuPrcVidro"}},
                 {}});
    t.push_back({Janela::Produtos,
                 u"frmProdutos",
                 true,
                 fabrica<catalogue::frmProdutos>(),
                 comandosDeRegistro<FormularioRegistro>(),
                 {{u"mnuCadastro", 90, u"Produtos", u"mnuCadProdutos"}},
                 {}});
    t.push_back({Janela::Sobras,
                 u"frmSobras",
                 true,
                 fabrica<catalogue::frmSobras>(),
                 comandosDeRegistro<FormularioRegistro>(),
                 {{u"mnuCadastro", 100, u"Sobras", u"mnuCadSobras"}},
                 {}});
    t.push_back({Janela::CustoDetalhe,
                 u"frmcustodetalhe",
                 true,
                 fabrica<costing::frmcustodetalhe>(),
                 {},
                 {{u"mnuExibir", 40, u"Mais Detalhes para o Último Cálculo", u"mnuExDetalhes"}},
                 {{Barra::Atalhos, 40, u"btnDetalhes", u"Mais Detalhes",
                   u"Mais detalhes do último Cálculo..."}}});
    t.push_back({Janela::OrcaProp,
                 u"frmOrcaProp",
                 true,
                 fabrica<costing::frmOrcaProp>(),
                 {KORVALD_OP(C::Salvar, costing::frmOrcaProp, Gravar, SalvoComSucesso)},
                 {},
                 {{Barra::Atalhos, 30, u"btnProposta", u"Proposta",
                   u"Proposta do orçamento - para imprimir entre no menu relatório !"}}});
    // No Alternar here; saving reports SalvoFigura instead of SalvoComSucesso, and the nullptr
    // menu puts the entry on the menu bar itself.
    t.push_back({Janela::DesAmp,
                 u"FrmDesAmp",
                 true,
                 fabrica<FrmDesAmp>(),
                 {
                     KORVALD_OP(C::Salvar, FrmDesAmp, Gravar, SalvoFigura),
                     KORVALD_OP(C::Cancelar, FrmDesAmp, Cancelar),
                     KORVALD_OP(C::Incluir, FrmDesAmp, Incluir),
                     KORVALD_OP(C::Apagar, FrmDesAmp, Excluir),
                     KORVALD_OP(C::Pesquisar, FrmDesAmp, Pesquisar),
                     KORVALD_OP(C::Primeiro, FrmDesAmp, Primeiro),
                     KORVALD_OP(C::Anterior, FrmDesAmp, Anterior),
                     KORVALD_OP(C::Proximo, FrmDesAmp, Proximo),
                     KORVALD_OP(C::Ultimo, FrmDesAmp, ultimo),
                 },
                 {{nullptr, 40, u"Desenhos Ampliados", u"mnuDesenhosAmpliados"}},
                 {}});
    // The drawing editor: the main menu's Ctrl+S, Ctrl+Z, Ctrl+N and Ctrl+D
    // save, undo, start a new drawing and delete the selection. It opens on
    // the canvas size the main window set.
    t.push_back({Janela::Paint,
                 u"frmPaint",
                 true,
                 [](QWidget* pai) -> QWidget* {
                     // Read when the window is made, not when the table is built, so the canvas
                     // has the size set at the moment of opening.
                     const TamanhoDesenho d = tamanhoDesenho();
                     return new frmPaint(pai, QSize(d.largura, d.altura));
                 },
                 {
                     KORVALD_OP(C::Salvar, frmPaint, Salvar),
                     KORVALD_OP(C::Cancelar, frmPaint, Voltar),
                     KORVALD_OP(C::Incluir, frmPaint, Novo),
                     KORVALD_OP(C::Apagar, frmPaint, Excluir),
                 },
                 {{u"mnuExibir", 50, u"Editor de Desenhos", u"mnuExEditorDesenhos", semAtalho,
                   Abertura::EditorDesenhos}},
                 {}});
    // Primeiro and Anterior both go back and Proximo and Ultimo both go forward; Inicio is
    // answered only by this entry. SP_DriveNetIcon fills the button's int icone.
    t.push_back(
        {Janela::Browser,
         u"frmBrowser",
         true,
         fabrica<frmBrowser>(),
         {
             KORVALD_OP(C::Incluir, frmBrowser, update),
             KORVALD_OP(C::Apagar, frmBrowser, stopm),
             KORVALD_OP(C::Pesquisar, frmBrowser, find),
             KORVALD_OP(C::Primeiro, frmBrowser, back),
             KORVALD_OP(C::Anterior, frmBrowser, back),
             KORVALD_OP(C::Proximo, frmBrowser, forward),
             KORVALD_OP(C::Ultimo, frmBrowser, forward),
             KORVALD_OP(C::Inicio, frmBrowser, home),
         },
         {{u"mnuAjuda", 10, u"KORVALD On Line", u"mnuAjOnLine", Qt::Key_F1, Abertura::Ajuda}},
         {{Barra::Manutencao, 110, u"lvie", u"Web Site Dravone", u"Web Site Dravone",
           QStyle::SP_DriveNetIcon, Abertura::Site}}});
    // Opens at its own size and answers no record command.
    t.push_back({Janela::Avisos,
                 u"Avisos",
                 false,
                 fabrica<Avisos>(),
                 {},
                 {{u"mnuAjuda", 20, u"Mensagens do Dia", u"mnuAjMensagens"}},
                 {}});
    // The report viewer: opened by the report entries, loaded once and reused.
    t.push_back({Janela::Relatorios, u"frmRelatorios", true, fabrica<frmRelatorios>(), {}, {}, {}});
    return t;
}

#undef KORVALD_OP

// A function-local static: built on the first call, initialised once even if first calls race, and
// returned unchanged afterwards, so references and spans handed out stay valid.
const std::vector<DefinicaoJanela>& tabela()
{
    static const std::vector<DefinicaoJanela> t = montarTabela();
    return t;
}

// Starts empty, so until something registers, every window counts as unavailable and its entries
// stay disabled.
QHash<int, RegistroJanela>& registro()
{
    static QHash<int, RegistroJanela> r;
    return r;
}

} // namespace

std::span<const DefinicaoJanela> tabelaJanelas()
{
    return tabela();
}

const DefinicaoJanela& definicao(ui::Janela janela)
{
    // Linear scan, first match. An id with no entry ends the program through qFatal instead of
    // returning.
    for (const DefinicaoJanela& d : tabela())
        if (d.id == janela)
            return d;
    // Every id has its entry (checked by the tests of the table).
    qFatal("window %d has no entry in the table of windows", static_cast<int>(janela));
}

QString nomeJanela(ui::Janela janela)
{
    // The name is a UTF-16 literal, read up to its terminating zero.
    return QString::fromUtf16(definicao(janela).nome);
}

std::optional<ui::Janela> janelaPeloNome(const QString& nome)
{
    // Exact, case-sensitive comparison: "frmClientes" gives Janela::Clientes, while "frmclientes"
    // finds nothing.
    for (const DefinicaoJanela& d : tabela())
        if (nome == QStringView(d.nome))
            return d.id;
    return std::nullopt;
}

void registrarJanela(ui::Janela janela, FabricaJanela criar,
                     std::optional<std::vector<Operacao>> operacoes)
{
    const int chave = static_cast<int>(janela);
    // An empty std::function means removal; removing an id never registered changes nothing.
    if (!criar) {
        registro().remove(chave);
        return;
    }
    RegistroJanela r;
    r.criar = std::move(criar);
    // Without explicit operations the entry's list is copied: registering Janela::Clientes this
    // way gives the ten operations of comandosDeRegistro<FormularioRegistro>. An explicit empty
    // vector is kept as given and leaves the window answering no command.
    r.operacoes = operacoes ? std::move(*operacoes) : definicao(janela).operacoes;
    registro().insert(chave, std::move(r));
}

bool registrarJanela(const QString& nome, FabricaJanela criar,
                     std::optional<std::vector<Operacao>> operacoes)
{
    // The name is resolved through the table first; an unknown name is only logged, and the
    // registry is left untouched.
    const std::optional<ui::Janela> j = janelaPeloNome(nome);
    if (!j) {
        qCWarning(lcApp) << "no window named" << nome << "in the table of windows";
        return false;
    }
    registrarJanela(*j, std::move(criar), std::move(operacoes));
    return true;
}

const RegistroJanela* registroJanela(ui::Janela janela)
{
    // The returned pointer points into the hash; a later registration or removal can invalidate
    // it, so callers should not keep it.
    const auto it = registro().constFind(static_cast<int>(janela));
    return it == registro().constEnd() ? nullptr : &it.value();
}

const RegistroJanela* registroJanela(const QString& nome)
{
    const std::optional<ui::Janela> j = janelaPeloNome(nome);
    return j ? registroJanela(*j) : nullptr;
}

bool janelaDisponivel(ui::Janela janela)
{
    return registroJanela(janela) != nullptr;
}

bool janelaDisponivel(const QString& nome)
{
    return registroJanela(nome) != nullptr;
}

void registrarJanelasDoPrograma()
{
    // Three callables for the costing module: open a report file, find the main window's report
    // menu (nullptr while there is no main window instance), and open a report with parameters.
    // mdiPrincipal is reached only when they are called.
    costing::definirServicos({
        [](const QString& arquivo) { AbrirRelatorio(arquivo); },
        []() -> QMenu* {
            mdiPrincipal* m = mdiPrincipal::instancia();
            return m ? m->menuRelatorios() : nullptr;
        },
        [](const QString& arquivo, const QVariantHash& p) { AbrirRelatorio(arquivo, p); },
    });
    for (const DefinicaoJanela& d : tabela())
        registrarJanela(d.id, d.criar);
}

} // namespace app
