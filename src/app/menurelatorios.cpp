/*
 * Builds the report menu from a fixed catalogue of entries. catalogoRelatorios makes the list
 * once, in menu order, and works out for each entry whether its submenu has anything to show.
 * preencherMenuRelatorios turns the list into nested QMenus, creating each submenu the first time
 * a path names it. Each report entry is wired to a callback with its file name, and each window
 * entry to ui::abrirJanela. relatorioDaObra uses the same catalogue to decide whether a report
 * prints the last calculated job.
 */
#include "app/menurelatorios.h"

#include "app/janelas.h"
#include "app/relatorios.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Report entry: a file to open and no window; `visivel` false keeps the action in the menu but
// hidden.
EntradaRelatorio rel(QStringList sub, QString texto, QString arquivo, bool visivel = true)
{
    EntradaRelatorio e;
    e.submenus = std::move(sub);
    e.texto = std::move(texto);
    e.arquivo = std::move(arquivo);
    e.visivel = visivel;
    return e;
}

// Window entry: no file, so preencherMenuRelatorios takes the window branch; `atalho` is a key
// sequence text such as "F6".
EntradaRelatorio jan(QStringList sub, QString texto, ui::Janela janela, QString atalho = {})
{
    EntradaRelatorio e;
    e.submenus = std::move(sub);
    e.texto = std::move(texto);
    e.janela = janela;
    e.atalho = std::move(atalho);
    return e;
}

} // namespace

const QList<EntradaRelatorio>& catalogoRelatorios()
{
    // Built by the lambda on the first call only; later calls return the same list, so the order
    // below is the order of the menu.
    static const QList<EntradaRelatorio> c = [] {
        const QStringList tempera{u"Tempera"_s};
        const QStringList etiqueta{u"Tempera"_s, u"Etiqueta"_s};
        const QStringList especiais{u"Relatórios Especiais"_s};
        const QStringList controle{u"Controle"_s};
        const QStringList cadastros{u"Cadastros"_s};
        const QStringList precos{u"Preços e desenhos"_s};
        const QStringList corte{u"Corte/Montagem"_s};
        const QStringList materia{u"Valores de Matéria Prima"_s};
        // Passed as `visivel`, so the entries given `oculto` exist in the menu but are hidden.
        const bool oculto = false;
        QList<EntradaRelatorio> l;
        l << rel(tempera, u"Relatório para Tempera"_s, u"REL1-1.rpt"_s)
          << rel(tempera, u"Valor dividido em Kit"_s, u"REL4-1.rpt"_s)
          << rel(etiqueta, u"Etiqueta para Vidro"_s, u"REL2-1.rpt"_s)
          << rel(etiqueta, u"Etiqueta para vidro - Controle Interno"_s, u"REL9-1.rpt"_s)
          << rel(etiqueta, u"Etiqueta para perfil"_s, u"REL7-1.rpt"_s)
          << rel(etiqueta, u"Etiqueta para Ferragem"_s, u"REL6-1.rpt"_s)
          << rel(etiqueta, u"Todas em um só relatório"_s, u"REL8-1.rpt"_s)
          << jan({}, u"Apresentação do Orçamento "_s, ui::Janela::OrcaProp)
          << jan(especiais, u"Visualizar ou trocar Figuras para Impressão"_s, ui::Janela::DesAmp,
                 u"F6"_s)
          << rel(especiais, u"Somente Apresentação"_s, u"REL3.rpt"_s)
          << rel(especiais, u"Somente Totalizador"_s, u"REL33.rpt"_s)
          << rel(especiais, u"Proposta Simples"_s, u"REL55.rpt"_s)
          << rel(especiais, u"Desenho sem preços embutidos"_s, u"REL32.rpt"_s, oculto)
          << rel(especiais, u"Desenhos com preços embutidos"_s, u"REL31.rpt"_s, oculto)
          << rel(especiais, u"Desenhos com proposta e totalizadores sem preço"_s, u"REL11.rpt"_s,
                 oculto)
          << rel(especiais, u"Desenhos com proposta e totalizadores com preço"_s, u"REL29.rpt"_s,
                 oculto)
          << rel({u"Pedidos avulsos"_s}, u"Pedido avulso de barras"_s, u"REL14.rpt"_s)
          << rel(controle, u"Preços líquidos detalhados de cada peça."_s, u"REL45.rpt"_s)
          << rel(controle, u"Controle de Gastos e M.O."_s, u"REL24.rpt"_s)
          << rel(controle, u"Controle de Acessórios"_s, u"REL5.rpt"_s)
          << rel(controle, u"Controle de Barras"_s, u"REL6.rpt"_s)
          << rel(controle, u"Controle de Sobras em barras"_s, u"REL27.rpt"_s)
          << rel(cadastros, u"Cadastro do Último Cálculo"_s, u"REL16.rpt"_s)
          << rel(cadastros, u"Clientes Cadastrados"_s, u"REL4.rpt"_s)
          << rel(cadastros, u"Orçamentos cadastrados"_s, u"REL13.rpt"_s)
          << rel(cadastros, u"Produtos Cadastrados"_s, u"REL18.rpt"_s)
          << rel(cadastros, u"Perfis Cadastrados"_s, u"REL15.rpt"_s)
          << rel(cadastros, u"Acessórios Cadastrados"_s, u"REL1.rpt"_s)
          << rel(precos, u"Desenhos da Obra"_s, u"REL42.rpt"_s)
          << rel(precos, u"Desenhos da Obra 2"_s, u"REL10.rpt"_s)
          << rel(precos, u"Preços para o Cliente"_s, u"REL22.rpt"_s)
          << rel(precos, u"Preços para o Cliente 2"_s, u"REL2.rpt"_s, oculto)
          << rel(precos, u"Preços para desenho 3"_s, u"REL43.rpt"_s)
          << rel(precos, u"Preços detalhados para Controle"_s, u"REL23.rpt"_s)
          << rel(precos, u"Preços detalhados para Controle 2"_s, u"REL9.rpt"_s)
          << rel(corte, u"Corte Simples"_s, u"REL60.rpt"_s)
          << rel(corte, u"Corte para Montagem"_s, u"REL20.RPT"_s)
          << rel(corte, u"Como Aproveitar o corte"_s, u"REL7.rpt"_s)
          << rel(corte, u"Plano de Corte - Diagrama"_s, u"REL61.rpt"_s)
          << rel(corte, u"Acessório para Montagem"_s, u"REL25.rpt"_s)
          << rel(materia, u"Preço por MT Lineares"_s, u"REL44.rpt"_s)
          << rel(materia, u"Listagem de Barras"_s, u"REL19.rpt"_s)
          << rel(materia, u"Acessórios"_s, u"REL17.rpt"_s)
          << rel(materia, u"Vidros ou telas "_s, u"REL28.rpt"_s);
        // A submenu none of whose entries is shown is hidden as well.
        for (EntradaRelatorio& e : l) {
            // Entries at the top level of the menu keep the default submenuVisivel of true.
            if (e.submenus.isEmpty())
                continue;
            // The prefix test also counts visible entries of nested submenus. For e in
            // ["Tempera"], an entry in ["Tempera", "Etiqueta"] gives mid(0, 1) == ["Tempera"] and
            // marks it. In "Preços e desenhos", REL2.rpt is hidden but REL42.rpt is shown, so that
            // submenu stays visible.
            bool algum = false;
            for (const EntradaRelatorio& o : std::as_const(l))
                if (o.visivel && o.submenus.mid(0, e.submenus.size()) == e.submenus)
                    algum = true;
            e.submenuVisivel = algum;
        }
        return l;
    }();
    return c;
}

// The order of the checks matters. "rel4.RPT" is in the catalogue but returns false in the first
// loop. "rel37.rpt" is not in the catalogue but returns true in the second. A hidden entry such as
// REL32.rpt still returns true in the third.
bool relatorioDaObra(const QString& arquivo)
{
    for (const char16_t* outro :
         {u"REL4.rpt", u"REL13.rpt", u"REL18.rpt", u"REL15.rpt", u"REL1.rpt", u"REL14.rpt"})
        if (arquivo.compare(QStringView(outro), Qt::CaseInsensitive) == 0)
            return false;
    for (const char16_t* proposta : {u"rel37.rpt", u"rel38.rpt"})
        if (arquivo.compare(QStringView(proposta), Qt::CaseInsensitive) == 0)
            return true;
    // The comparison ignores case, so "REL20.rpt" matches the catalogue's "REL20.RPT".
    for (const EntradaRelatorio& e : catalogoRelatorios())
        if (!e.arquivo.isEmpty() && e.arquivo.compare(arquivo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void preencherMenuRelatorios(QMenu* menu, std::function<void(const QString&)> abrir)
{
    // With no callback given, a report entry opens its file through AbrirRelatorio with no
    // parameters.
    if (!abrir)
        abrir = [](const QString& arquivo) { AbrirRelatorio(arquivo); };
    // Maps a submenu path to the QMenu made for it, so entries that share a path land in one
    // submenu.
    QHash<QString, QMenu*> submenus;
    auto submenu = [&](const QStringList& caminho) {
        QMenu* atual = menu;
        for (qsizetype i = 0; i < caminho.size(); ++i) {
            // The path up to level i is joined with U+001F, so ["Tempera"] and ["Tempera",
            // "Etiqueta"] get distinct keys and the outer submenu is reused.
            const QString chave = caminho.mid(0, i + 1).join(u'\x1f');
            QMenu* m = submenus.value(chave);
            if (!m) {
                // A submenu is added when its path first appears, so submenus keep the catalogue
                // order of their first entry.
                m = atual->addMenu(caminho.at(i));
                m->setObjectName(u"mnuRel_"_s + caminho.at(i));
                submenus.insert(chave, m);
            }
            atual = m;
        }
        return atual;
    };
    for (const EntradaRelatorio& e : catalogoRelatorios()) {
        QMenu* m = submenu(e.submenus);
        // Only the innermost submenu's action is shown or hidden here. Every entry of a path
        // carries the same submenuVisivel, so the last one written agrees with the rest.
        if (!e.submenus.isEmpty())
            m->menuAction()->setVisible(e.submenuVisivel);
        QAction* a = m->addAction(e.texto);
        a->setVisible(e.visivel);
        if (!e.atalho.isEmpty())
            a->setShortcut(QKeySequence(e.atalho));
        // An entry with a file is treated as a report even if it also names a window.
        if (!e.arquivo.isEmpty()) {
            a->setObjectName(u"mnuRel_"_s + QFileInfo(e.arquivo).completeBaseName());
            a->setProperty("arquivo", e.arquivo);
            const QString arquivo = e.arquivo;
            // The file name is copied into the lambda, and the action is the context object, so
            // the connection ends when the action is deleted.
            QObject::connect(a, &QAction::triggered, a, [abrir, arquivo] { abrir(arquivo); });
        } else if (e.janela) {
            const ui::Janela janela = *e.janela;
            a->setObjectName(u"mnuRel_"_s + nomeJanela(janela));
            a->setProperty("janela", nomeJanela(janela));
            // Availability is read when the menu is filled.
            a->setEnabled(janelaDisponivel(janela));
            QObject::connect(a, &QAction::triggered, a, [janela] { ui::abrirJanela(janela); });
        }
    }
}

QMenu* montarMenuRelatorios(QMainWindow* janela, std::function<void(const QString&)> abrir)
{
    // addMenu appends, so the menu goes after any menus already on the bar.
    QMenu* menu = janela->menuBar()->addMenu(u"&Relatórios"_s);
    menu->setObjectName(u"mnuRelatorios"_s);
    preencherMenuRelatorios(menu, std::move(abrir));
    return menu;
}

} // namespace app
