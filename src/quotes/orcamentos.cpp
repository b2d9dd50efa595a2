// What the quote window does: loading and showing a quote, the record
// commands, the header's save and the calculation. Its widgets are built in
// orcamentostela.cpp, the item editor is editoritens.cpp.
#include "quotes/orcamentos.h"

#include "db/conexao.h"
#include "db/exclusao.h"
#include "db/produtos.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/janelas.h"
#include "platform/ui/numeros.h"
#include "platform/ui/widgets/rotinas.h"
#include "quotes/barracalculo.h"
#include "quotes/campos.h"
#include "quotes/editoritens.h"
#include "quotes/frmlocalizar.h"
#include "quotes/leitura.h"
#include "quotes/paineladicionais.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quotes {
namespace {

// Each call fetches the connection from db::ConexaoBanco.
QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

const QString kFormatoData = u"dd/MM/yyyy"_s;

// The formats are tried in order, so a four-digit year wins. A two-digit year is read by Qt in the
// 1900s; years before 1950 move a century forward: "05/03/24" gives 2024 and "05/03/75" gives
// 1975. Text matching no format gives an invalid date.
QDate lerData(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const QString& f : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"dd/MM/yy"_s, u"d/M/yy"_s}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid()) {
            if (f.endsWith(u"/yy"_s) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

// The stored name of a customer entry of cboCliente.
constexpr int kPapelNome = Qt::UserRole + 1;

// Pads the code to five digits: 12 and "Maria" give "00012 - Maria". A longer code is not cut.
QString codigoCliente(qint64 codigo, const QString& nome)
{
    return QStringLiteral("%1").arg(codigo, 5, 10, QChar(u'0')) + u" - "_s + nome;
}

} // namespace

// The widgets must exist before carregar fills them.
Orcamentos::Orcamentos(QWidget* pai) : QWidget(pai)
{
    setObjectName(u"Orcamentos"_s);
    setWindowTitle(u"Orçamentos"_s);
    montarTela();
    carregar();
}

Orcamentos::~Orcamentos()
{
    // The children outlive this part of the object while QWidget deletes
    // them (a focus leaving them, a model reset): their signals must not
    // reach the slots of a window already half destroyed.
    const QList<QObject*> filhos = findChildren<QObject*>();
    for (QObject* f : filhos)
        QObject::disconnect(f, nullptr, this, nullptr);
}

ModeloItens* Orcamentos::modeloItens() const
{
    return editor_->modelo();
}

FrmDesVidro* Orcamentos::dialogoVariaveis() const
{
    return editor_->dialogoVariaveis();
}

bool Orcamentos::temItemPendente() const
{
    return editor_->temItemPendente();
}

qint64 Orcamentos::vendaAtual() const
{
    return lista_.vendaAtual();
}

// ------------------------------------------------------ load, activation

void Orcamentos::carregar()
{
    // Lists, customers and products are loaded before a quote is shown, because MostrarVenda
    // matches the quote's customer and finish against these combos.
    ui::CursorEspera();
    carregarListas();
    CarregarClientes();
    editor_->carregarProdutos();
    consultar(Consulta::Ativas);
    lista_.definirAtual(int(lista_.tamanho()) - 1);
    cboArmazenar_->setCurrentIndex(0);
    // Index 0 is the active list: this consults it again, makes its last quote current and shows
    // it, or clears the screen when the list is empty.
    escolherLista(0);
    ui::CursorNormal();
}

void Orcamentos::carregarListas()
{
    // The chosen finish survives the reload when its text is still listed; otherwise the blank
    // entry at index 0 is chosen.
    const QString cor = CBOCor_->currentText();
    CBOCor_->clear();
    CBOCor_->addItem(u" "_s);
    for (const db::Acabamento& a : lido(db::listarAcabamentos(banco())))
        CBOCor_->addItem(a.texto());
    const int ic = CBOCor_->findText(cor);
    CBOCor_->setCurrentIndex(ic >= 0 ? ic : 0);

    editor_->carregarVidros();
}

void Orcamentos::CarregarClientes()
{
    // The text on screen (a customer typed by hand too) survives the reload.
    const QString texto = cboCliente_->currentText();
    // Signals are blocked so clearing and refilling do not reach the combo's change handlers.
    const QSignalBlocker b(cboCliente_);
    cboCliente_->clear();
    // The company beside the contact; the entry carries the code and the name.
    for (const db::ClienteLista& c : lido(db::listarClientes(banco()))) {
        QString texto = codigoCliente(c.codigo, c.nome);
        const QString empresa = c.empresa.trimmed();
        // The company is added in parentheses only when it is not empty and differs from the name,
        // ignoring case.
        if (!empresa.isEmpty() && empresa.compare(c.nome.trimmed(), Qt::CaseInsensitive) != 0)
            texto += u" ("_s + empresa + u')';
        // The code is the item data and the bare name sits under kPapelNome, so the save can
        // recover both from the display text.
        cboCliente_->addItem(texto, c.codigo);
        cboCliente_->setItemData(cboCliente_->count() - 1, c.nome, kPapelNome);
    }
    // A final blank entry with no code data.
    cboCliente_->addItem(u" "_s);
    cboCliente_->setEditText(texto);
}

void Orcamentos::ativar()
{
    // During a calculation the window is disabled and activation changes nothing.
    if (calculando_)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        sub->showMaximized();
    ui::CursorEspera();
    CarregarClientes();
    carregarListas();
    // What is typed and not saved stays on screen.
    if (!inclusaoPendente_ && !editor_->temPendentes() && !alterado_ && !lista_.vazia()) {
        const qint64 n = vendaAtual();
        consultar(lista_.consulta());
        const int i = int(lista_.posicao(n));
        lista_.definirAtual(i >= 0 ? i : int(lista_.tamanho()) - 1);
        MostrarVenda();
    }
    ui::CursorNormal();
}

// ---------------------------------------------------------- Data1

void Orcamentos::consultar(Consulta c)
{
    // A failed read is shown and leaves the list empty.
    if (const db::Resultado lida = lista_.consultar(banco(), c); !lida)
        mostrarFalhaDeLeitura(lida.mensagem());
    // The grid is filled only while the grid view is visible. preenchendoGrade_ is true during the
    // fill and restored when the block ends, even on an early return.
    if (!fraGrid_->isHidden()) {
        const QScopedValueRollback guarda(preenchendoGrade_, true);
        if (const db::Resultado lida = lista_.preencherGrade(banco(), modeloGrade_); !lida)
            mostrarFalhaDeLeitura(lida.mensagem());
    }
}

// ------------------------------------------------------------ show

void Orcamentos::LimparOrcamento()
{
    ui::LimparCampos(this);
    // The margin boxes return to zero in the displayed format.
    txtReais_->setText(u"0,00"_s);
    txtPorcent_->setText(u"0,00"_s);
    editor_->limparProduto();
}

void Orcamentos::MostrarVenda()
{
    // Clearing, dropping pending items and the open edit, and resetting both flags come first, so
    // the screen shows only stored data.
    LimparOrcamento();
    editor_->descartarPendentes();
    editor_->descartarEdicao();
    alterado_ = false;
    maoObraEditada_ = false;
    const qint64 n = vendaAtual();
    // With no current quote (number 0) nothing is read; a failed read is shown and also gives no
    // quote. Items and extras are still loaded below.
    const auto v = n > 0 ? lido(db::lerVenda(banco(), n)) : std::nullopt;
    if (v) {
        txtNumVenda_->setText(QString::number(v->numero));
        txtData_->setText(v->data.isValid() ? v->data.toString(kFormatoData) : QString());
        {
            // The entry of the list when it is that customer under the same name.
            QString texto = codigoCliente(v->cliente, v->nomeCliente);
            for (int i = 0; i < cboCliente_->count(); ++i) {
                // The matching entry needs the same code and the same stored name: a stored 12
                // "Maria" picks "00012 - Maria (company)". A renamed customer or code 0 keeps the
                // text built from the stored values.
                if (cboCliente_->itemData(i).toLongLong() == v->cliente && v->cliente > 0 &&
                    cboCliente_->itemData(i, kPapelNome).toString() == v->nomeCliente) {
                    texto = cboCliente_->itemText(i);
                    break;
                }
            }
            const QSignalBlocker b(cboCliente_);
            cboCliente_->setEditText(texto);
        }
        txtObra_->setText(v->obra);
        txtnvenda_->setText(QString::number(v->nvenda));
        // A zero value leaves its box at "0,00" and its option as the clearing left it.
        if (v->reais != 0) {
            OptReais_->setChecked(true);
            txtReais_->setText(ui::dinheiroBr(v->reais));
        }
        if (v->porcent != 0) {
            OptPorcent_->setChecked(true);
            txtPorcent_->setText(ui::dinheiroBr(v->porcent));
        }
        if (v->pintura) {
            // The finish is looked up by its stored number and matched by text; no match keeps the
            // blank entry.
            if (const auto a = lido(db::acabamento(banco(), *v->pintura))) {
                const int i = CBOCor_->findText(a->texto());
                if (i >= 0)
                    CBOCor_->setCurrentIndex(i);
            }
        }
    }
    editor_->carregarItens();
    carregarAdicionais();
    // In grid view the current row is selected, inside the same fill guard.
    if (!fraGrid_->isHidden() && lista_.atual() >= 0) {
        const QScopedValueRollback guarda(preenchendoGrade_, true);
        DBGrid3_->selectRow(lista_.atual());
    }
}

void Orcamentos::MostrarVenda2(qint64 vendaEscolhida)
{
    // Refused while a new quote is pending or when the user cancels the save question; the list
    // then holds only the chosen quote.
    if (inclusaoPendente_ || !confirmarAlteracoes())
        return;
    lista_.escolher(vendaEscolhida);
    consultar(Consulta::Uma);
    MostrarVenda();
}

void Orcamentos::focar(QWidget* w)
{
    // The tab holding the widget is shown first, so focus never goes to a control on a hidden
    // page.
    for (int i = 0; i < fraCampos_->count(); ++i) {
        if (fraCampos_->widget(i)->isAncestorOf(w)) {
            fraCampos_->setCurrentIndex(i);
            break;
        }
    }
    w->setFocus();
}

bool Orcamentos::confirmarAlteracoes()
{
    // No question when a new quote is pending, when there is no current quote, or when nothing
    // changed.
    if (inclusaoPendente_ || lista_.atual() < 0 || (!alterado_ && !editor_->temPendentes()))
        return true;
    switch (ui::dialogos().mensagem(u"Deseja gravar as alterações?"_s, ui::Icone::Pergunta,
                                    u"Orçamentos"_s, ui::Botoes::SimNaoCancelar)) {
    case ui::Resposta::Sim:
        // Yes answers with the save's own result, so a failed save stops the caller too.
        return GravarVenda();
    case ui::Resposta::Nao:
        // No drops the changes without reloading the screen; the caller is expected to show
        // another quote.
        alterado_ = false;
        editor_->descartarPendentes();
        return true;
    default:
        // Cancel, or any other answer, stops the caller.
        return false;
    }
}

void Orcamentos::carregarAdicionais()
{
    barrasDigitadas_.clear();
    // A new quote has no stored extras, so the panel loads for 0.
    painel_->carregar(inclusaoPendente_ ? 0 : vendaAtual());
}

// ------------------------------------------------------------ commands

void Orcamentos::aviso(const QString& texto, const QString& titulo)
{
    ui::dialogos().mensagem(texto, ui::Icone::Aviso, titulo, ui::Botoes::Ok);
}

void Orcamentos::Incluir()
{
    // New quotes are added only in the form view.
    if (!fraGrid_->isHidden())
        return;
    if (inclusaoPendente_) {
        aviso(u"Para incluir outro registro, grave a inclusão pendente."_s, u"Inclusão"_s);
        return;
    }
    if (!confirmarAlteracoes())
        return;
    ui::CursorEspera();
    // The current number is kept so Cancelar can return to it.
    if (lista_.atual() >= 0)
        chaveAnterior_ = QString::number(vendaAtual());
    cboArmazenar_->setEnabled(false);
    // The second comment here covers the button; cboArmazenar_ is disabled for the same reason.
    cmdArmazenar_->setEnabled(false); // a quote not yet stored cannot be filed away
    LimparOrcamento();
    editor_->descartarPendentes();
    editor_->descartarEdicao();
    // A proposal: the save allocates the number it stores.
    txtNumVenda_->setText(QString::number(db::proximaVenda(banco())));
    editor_->limparGrade();
    barrasDigitadas_.clear();
    painel_->limpar();
    // The new quote is pending from here until GravarVenda or Cancelar clears the flag.
    inclusaoPendente_ = true;
    alterado_ = false;
    {
        // An empty box, so that a customer typed by hand has no leading blank.
        const QSignalBlocker b(cboCliente_);
        cboCliente_->setEditText(QString());
    }
    txtData_->setText(QDate::currentDate().toString(kFormatoData));
    ui::CursorNormal();
    fraCampos_->setCurrentIndex(0);
    cboCliente_->setFocus();
}

bool Orcamentos::dataValida() const
{
    return lerData(txtData_->text()).isValid();
}

bool Orcamentos::GravarVenda()
{
    // Nothing to save without a current quote or a pending new one.
    if (!inclusaoPendente_ && lista_.atual() < 0)
        return false;
    const QString titulo = u"Gravação"_s;
    // Checks run in screen order: date, customer, job, margin, typed bars. The first failure shows
    // its message, focuses its field and returns false with nothing written.
    if (!dataValida()) {
        aviso(u"Preencha corretamente a Data."_s, titulo);
        focar(txtData_);
        return false;
    }
    if (cboCliente_->currentText().trimmed().isEmpty()) {
        aviso(u"Preencha corretamente o Cliente."_s, titulo);
        focar(cboCliente_);
        return false;
    }
    // An empty sale number is stored as 0.
    if (txtnvenda_->text().trimmed().isEmpty())
        txtnvenda_->setText(u"0"_s);
    if (txtObra_->text().trimmed().isEmpty()) {
        aviso(u"Preencha corretamente a Obra."_s, titulo);
        focar(txtObra_);
        return false;
    }
    QLineEdit* maoObra = OptReais_->isChecked()     ? txtReais_
                         : OptPorcent_->isChecked() ? txtPorcent_
                                                    : nullptr;
    std::optional<double> valorMaoObra;
    if (maoObra) {
        // An empty margin box counts as 0.
        valorMaoObra = medida(maoObra->text().trimmed().isEmpty() ? u"0"_s : maoObra->text());
        if (!valorMaoObra) {
            aviso(recusa(u"Mão de Obra"_s, maoObra->text(),
                         u"Preencha corretamente a Mão de Obra."_s),
                  titulo);
            focar(maoObra);
            return false;
        }
    }
    // The typed bars are checked before anything is written.
    if (const db::Resultado barras = calc::VerSobras(calc::lerBarrasDigitadas(barrasDigitadas_));
        !barras) {
        aviso(barras.mensagem(), QString::fromUtf16(calc::kTituloGravacao));
        return false;
    }

    ui::CursorEspera();
    db::GravacaoVenda g;
    g.nova = inclusaoPendente_;
    db::CabecalhoVenda& c = g.cabecalho;
    // A failed read stops the save: the stored margin and finish must not be
    // written over with blanks.
    const auto falhaAoGravar = [&titulo](const QString& erro) {
        ui::CursorNormal();
        ui::dialogos().mensagem(u"Não foi possível gravar o orçamento. Nada foi gravado.\n"_s +
                                    erro,
                                ui::Icone::Erro, titulo, ui::Botoes::Ok);
        return false;
    };
    // An existing quote's stored header is read first, so values this screen does not edit keep
    // their stored contents; if the quote is no longer stored, the header keeps its defaults.
    if (!g.nova) {
        const auto atual = db::lerVenda(banco(), vendaAtual());
        if (!atual)
            return falhaAoGravar(atual.mensagem());
        if (*atual)
            c = **atual;
    }
    // A new quote goes with number 0; the number stored comes back in the result.
    c.numero = g.nova ? 0 : vendaAtual();
    c.data = lerData(txtData_->text());
    c.vidro = editor_->vidro();
    // "00012 - Maria": a customer of the list; anything else was typed by hand.
    static const QRegularExpression reCliente(u"^\\s*(\\d{1,9}) - (.*)$"_s,
                                              QRegularExpression::DotMatchesEverythingOption);
    const QString cliente = cboCliente_->currentText();
    // Three cases: a listed entry gives its code and bare name; text like "00012 - Maria" gives
    // code 12 and "Maria"; anything else is code 0 with the trimmed text as name.
    if (const int i = cboCliente_->findText(cliente);
        i >= 0 && cboCliente_->itemData(i).isValid()) {
        c.cliente = cboCliente_->itemData(i).toLongLong();
        c.nomeCliente = cboCliente_->itemData(i, kPapelNome).toString();
    } else if (const auto m = reCliente.match(cliente); m.hasMatch()) {
        c.cliente = m.captured(1).toLongLong();
        c.nomeCliente = m.captured(2);
    } else {
        c.cliente = 0;
        c.nomeCliente = cliente.trimmed();
    }
    c.obra = txtObra_->text();
    c.nvenda = txtnvenda_->text().trimmed().toLongLong();
    // An existing quote's margin is written only when edited here; a new quote with neither option
    // checked is stored with both at 0.
    if (!g.nova && !maoObraEditada_) {
        // Not touched here: the stored margin stays, also when another
        // window changed it after this quote was shown.
    } else if (maoObra == txtReais_) {
        c.reais = *valorMaoObra;
        c.porcent = 0;
    } else if (maoObra == txtPorcent_) {
        c.porcent = *valorMaoObra;
        c.reais = 0;
    } else if (g.nova) {
        c.porcent = 0;
        c.reais = 0;
    }
    static const QRegularExpression reSeq(u"^\\s*(\\d+)"_s);
    // The finish number is the entry's leading digits; the blank entry takes the first stored
    // finish, or none when there are no finishes.
    if (const auto m = reSeq.match(CBOCor_->currentText()); m.hasMatch()) {
        c.pintura = m.captured(1).toLongLong();
    } else {
        const auto acabamentos = db::listarAcabamentos(banco());
        if (!acabamentos)
            return falhaAoGravar(acabamentos.mensagem());
        c.pintura = acabamentos->isEmpty() ? std::nullopt : std::optional(acabamentos->first().seq);
    }
    // The pending items are written only into the quote they were typed for.
    for (const EditorItens::ItemPendente& p : editor_->pendentes()) {
        // Numbers are compared as text with the number box, which for a new quote holds the
        // proposed number.
        if (QString::number(p.venda) == txtNumVenda_->text().trimmed())
            g.itens << db::ItemGravacao{p.item, p.variaveis};
    }

    const db::ResultadoDe<db::VendaGravada> gravada = db::gravarVenda(banco(), g);
    if (!gravada)
        return falhaAoGravar(gravada.mensagem());
    ui::CursorNormal();
    const db::VendaGravada& r = *gravada;

    const bool eraInclusao = inclusaoPendente_;
    inclusaoPendente_ = false;
    editor_->descartarPendentes();
    cmdArmazenar_->setEnabled(true);
    // A new quote cannot be shown in a single-search list, so the active list is consulted
    // instead.
    Consulta c2 = lista_.consulta();
    if (eraInclusao && c2 == Consulta::Uma)
        c2 = Consulta::Ativas;
    consultar(c2);
    int i = int(lista_.posicao(r.numero));
    // When the saved quote is not in the current list, the active list is tried; if it is absent
    // there too, the position is -1 and no quote is shown.
    if (i < 0) {
        // A new quote is active: show the active list with it.
        consultar(Consulta::Ativas);
        i = int(lista_.posicao(r.numero));
    }
    lista_.definirAtual(i);
    // The list choice is enabled again after a new quote, and set to the active list whenever that
    // list is shown.
    if (eraInclusao || lista_.consulta() == Consulta::Ativas) {
        cboArmazenar_->setEnabled(true);
        if (lista_.consulta() == Consulta::Ativas) {
            cboArmazenar_->setCurrentIndex(0);
            cmdArmazenar_->setText(u"Armazenar"_s);
        }
    }
    MostrarVenda();
    return true;
}

void Orcamentos::Cancelar()
{
    // Without a pending new quote, Cancel reloads the current quote in form view, dropping edits.
    if (!inclusaoPendente_) {
        // The edits typed since the quote was shown are undone.
        if (lista_.atual() >= 0 && fraGrid_->isHidden())
            MostrarVenda();
        return;
    }
    inclusaoPendente_ = false;
    LimparOrcamento();
    editor_->descartarPendentes();
    consultar(lista_.consulta());
    // The quote shown before Incluir becomes current again; when it is gone or none was kept, the
    // last one is.
    const int i = int(lista_.posicao(chaveAnterior_.toLongLong()));
    lista_.definirAtual(i >= 0 ? i : int(lista_.tamanho()) - 1);
    MostrarVenda();
    cboArmazenar_->setEnabled(true);
    cmdArmazenar_->setEnabled(true);
}

void Orcamentos::Excluir()
{
    if (inclusaoPendente_) {
        aviso(u"Para excluir um registro, grave a inclusão pendente."_s, u"Exclusão"_s);
        return;
    }
    // With no current quote nothing is deleted; the list is just reloaded.
    if (lista_.atual() >= 0) {
        const qint64 n = vendaAtual();
        const ui::Resposta resp = ui::dialogos().mensagem(
            u"Deseja realmente excluir a venda código "_s + QString::number(n) + u" da obra "_s +
                txtObra_->text() + u"?"_s,
            ui::Icone::Pergunta, u"Exclusão"_s, ui::Botoes::SimNao);
        if (resp == ui::Resposta::Sim) {
            ui::CursorEspera();
            const db::Resultado excluida = db::excluirVenda(banco(), n);
            ui::CursorNormal();
            // A failed delete is reported and the list is still reloaded.
            if (!excluida)
                ui::dialogos().mensagem(
                    u"Não foi possível excluir o orçamento. Nada foi excluído.\n"_s +
                        excluida.mensagem(),
                    ui::Icone::Erro, u"Exclusão"_s, ui::Botoes::Ok);
        } else {
            return; // the quote stays on screen as it is
        }
    }
    // The list follows the combo, index 0 being the active list; after a delete the first quote
    // becomes current.
    consultar(cboArmazenar_->currentIndex() == 0 ? Consulta::Ativas : Consulta::Armazenadas);
    LimparOrcamento();
    lista_.definirAtual(lista_.vazia() ? -1 : 0);
    MostrarVenda();
}

void Orcamentos::mover(int destino)
{
    fraCampos_->setCurrentIndex(0);
    if (!fraGrid_->isHidden()) {
        aviso(u"Para mover um registro, alterne o modo de visualização."_s, u"Movimentação"_s);
        return;
    }
    // The typed header of a new quote stays on screen.
    if (inclusaoPendente_) {
        aviso(u"Para mover o registro, grave a inclusão pendente."_s, u"Movimentação"_s);
        return;
    }
    // The empty list is handled before the clamp, so its top end is at least 0.
    if (lista_.vazia()) {
        LimparOrcamento();
        editor_->limparGrade();
        return;
    }
    // Out-of-range targets are clamped: Anterior on the first quote stays there, and with 5 quotes
    // Proximo from position 4 asks for 5 and gets 4.
    const int alvo = qBound(0, destino, int(lista_.tamanho()) - 1);
    // The question comes after the checks, so a refused move never asks about saving.
    if (!confirmarAlteracoes())
        return;
    lista_.definirAtual(alvo);
    MostrarVenda();
}

void Orcamentos::Primeiro()
{
    mover(0);
}
void Orcamentos::Anterior()
{
    mover(lista_.atual() - 1);
}
void Orcamentos::Proximo()
{
    mover(lista_.atual() + 1);
}
void Orcamentos::ultimo()
{
    mover(int(lista_.tamanho()) - 1);
}

void Orcamentos::Pesquisar()
{
    if (inclusaoPendente_) {
        aviso(u"Para pesquisar um registro, grave a inclusão pendente."_s, u"Pesquisa"_s);
        return;
    }
    // Searching needs a current quote.
    if (lista_.atual() < 0)
        return;
    const auto resposta =
        ui::dialogos().entrada(u"Digite o número da venda ou o nome do Cliente:"_s, u"Pesquisa"_s);
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    const QString texto = resposta->trimmed();
    bool numero = false;
    const qint64 n = texto.toLongLong(&numero);
    // A number is looked for only in the list on screen; a quote stored in another list is
    // reported as not found.
    if (numero) {
        chaveAnterior_ = QString::number(vendaAtual());
        const int i = int(lista_.posicao(n));
        if (i >= 0) {
            if (!confirmarAlteracoes())
                return;
            lista_.definirAtual(i);
            MostrarVenda();
        } else {
            ui::dialogos().mensagem(u"Venda não encontrada"_s, ui::Icone::Informacao, u"Pesquisa"_s,
                                    ui::Botoes::Ok);
        }
        return;
    }
    // Any other text is a name search; a failed read is shown and yields an empty list.
    const QList<db::CabecalhoVenda> achadas = lido(db::localizarVendas(banco(), texto));
    if (achadas.isEmpty())
        return; // the search window closes itself when nothing matches
    // The window is parented to the top-level window and deletes itself on close; its choice
    // arrives in MostrarVenda2.
    auto* janela = new frmlocalizar(achadas, window());
    connect(janela, &frmlocalizar::escolhida, this, &Orcamentos::MostrarVenda2);
    janela->show();
    janela->raise();
}

void Orcamentos::Alternar()
{
    fraCampos_->setCurrentIndex(0);
    if (inclusaoPendente_) {
        aviso(u"Para alternar o modo de exibição, grave a inclusão pendente."_s, u"Alternar"_s);
        return;
    }
    if (!confirmarAlteracoes())
        return;
    // grade is true when switching to the grid view, which is visible before consultar so the grid
    // gets filled.
    const bool grade = fraGrid_->isHidden();
    fraCampos_->setVisible(!grade);
    fraGrid_->setVisible(grade);
    // The keyboard follows the view shown (never a hidden control).
    if (grade)
        DBGrid3_->setFocus();
    else
        focar(cboCliente_);
    const qint64 n = vendaAtual();
    consultar(lista_.consulta());
    const int i = int(lista_.posicao(n));
    // The same quote stays current by its number; if it vanished, the old position is kept.
    lista_.definirAtual(i >= 0 ? i : lista_.atual());
    if (lista_.atual() >= 0)
        MostrarVenda();
}

void Orcamentos::escolherLista(int indice)
{
    if (inclusaoPendente_)
        return;
    // On cancel the combo goes back to the list on screen, with signals blocked so this slot is
    // not entered again.
    if (!confirmarAlteracoes()) {
        const QSignalBlocker b(cboArmazenar_);
        cboArmazenar_->setCurrentIndex(lista_.consulta() == Consulta::Armazenadas ? 1 : 0);
        return;
    }
    // The stored list shows its first quote; the active list shows its last.
    if (indice == 1) {
        cmdArmazenar_->setText(u"Desarmazenar"_s);
        consultar(Consulta::Armazenadas);
        lista_.definirAtual(lista_.vazia() ? -1 : 0);
    } else {
        cmdArmazenar_->setText(u"Armazenar"_s);
        consultar(Consulta::Ativas);
        lista_.definirAtual(int(lista_.tamanho()) - 1);
    }
    if (lista_.vazia()) {
        LimparOrcamento();
        editor_->descartarPendentes();
        editor_->limparGrade();
        carregarAdicionais();
        return;
    }
    MostrarVenda();
}

void Orcamentos::armazenar()
{
    if (inclusaoPendente_ || lista_.atual() < 0)
        return;
    // The direction follows the button text set by escolherLista.
    const bool guardar = cmdArmazenar_->text() == u"Armazenar"_s;
    const QString pergunta =
        guardar
            ? u"Ao Armazenar o Orçamento ele será adicionado à lista 'Armazenados'. Deseja continuar?"_s
            : u"Ao Desarmazenar o Orçamento ele será adicionado à lista 'Ñ Armazenados'. Deseja continuar?"_s;
    if (ui::dialogos().mensagem(pergunta, ui::Icone::Pergunta, u"Orçamentos"_s,
                                ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    if (const db::Resultado feito = db::armazenarVenda(banco(), vendaAtual(), guardar); !feito) {
        ui::dialogos().mensagem(u"Não foi possível alterar o orçamento.\n"_s + feito.mensagem(),
                                ui::Icone::Erro, u"Orçamentos"_s, ui::Botoes::Ok);
        return;
    }
    // Reloading the same list makes the moved quote leave it.
    escolherLista(cboArmazenar_->currentIndex());
}

bool Orcamentos::eventFilter(QObject* alvo, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn) {
        // Entering a margin box picks its kind: a change the save writes.
        if (alvo == txtPorcent_ && !OptPorcent_->isChecked()) {
            OptPorcent_->setChecked(true);
            maoObraEditada_ = true;
        } else if (alvo == txtReais_ && !OptReais_->isChecked()) {
            OptReais_->setChecked(true);
            maoObraEditada_ = true;
        }
    } else if (tipo == QEvent::FocusOut) {
        // Leaving the date box with an invalid date puts in today's date, except during a
        // calculation.
        if (alvo == txtData_ && !dataValida() && !calculando_)
            txtData_->setText(QDate::currentDate().toString(kFormatoData));
    }
    return QWidget::eventFilter(alvo, evento);
}

// ----------------------------------------------------------- calculate

void Orcamentos::Calcular()
{
    if (calculando_)
        return;
    const QString salve = u"Salve o registro antes de Calcular."_s;
    // The engine calculates what is stored: a new quote must be saved first,
    // and edits typed since the quote was shown are saved or dropped first.
    if (inclusaoPendente_) {
        aviso(salve, u"Gravação"_s);
        return;
    }
    // Taken before confirmarAlteracoes, which clears the flags it reads.
    const bool tinhaEdicoes = alterado_ || editor_->temPendentes();
    if (!confirmarAlteracoes())
        return;
    if (tinhaEdicoes)
        MostrarVenda(); // saved or dropped: the stored quote is what is priced
    if (!dataValida()) {
        aviso(salve, u"Gravação"_s);
        focar(txtData_);
        return;
    }
    db::ResultadoDe<calc::PedidoCalculo> lido = calc::pedidoDaVenda(banco(), vendaAtual());
    if (!lido) {
        aviso(salve, u"Gravação"_s);
        return;
    }
    calc::PedidoCalculo pedido = std::move(lido.valor());
    pedido.barrasAdicionais = calc::lerBarrasDigitadas(barrasDigitadas_);

    // The window is disabled and the flag set for the whole calculation, so activation, closing
    // and a second Calcular are refused until it returns.
    calculando_ = true;
    setEnabled(false);
    const calc::ResultadoCalculo r = barra_->calcular(pedido);
    calculando_ = false;
    setEnabled(true);
    const QString nvenda = QString::number(r.numeroPedido);
    // The box is updated only when the calculation's order number differs from it.
    if (txtnvenda_->text().trimmed() != nvenda)
        txtnvenda_->setText(nvenda);
    // What the calculation had to say, as it says it: warnings it went past,
    // then why it stopped.
    for (const calc::Mensagem& m : r.mensagens)
        ui::dialogos().mensagem(m.texto, static_cast<ui::Icone>(m.icone), m.titulo, ui::Botoes::Ok);
    if (!r.sucesso) {
        barra_->esconderBarra();
        // The header field the stop is about.
        QWidget* campo = r.foco == calc::Campo::Cliente ? static_cast<QWidget*>(cboCliente_)
                         : r.foco == calc::Campo::Obra  ? txtObra_
                                                        : nullptr;
        if (campo)
            focar(campo);
        return;
    }
    aposCalculo();
}

void Orcamentos::aposCalculo()
{
    // The quote window closes; the proposal and the cost detail open, the
    // cost detail last so that it has the focus (a minimised one anew).
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The area is taken before closing, since closing the subwindow can delete it; QPointer
    // becomes null when the area is destroyed.
    QPointer<QMdiArea> area = sub ? sub->mdiArea() : nullptr;
    if (sub)
        sub->close();
    else
        close();
    if (!area)
        return;
    if (QWidget* custos = ui::janelaAberta(ui::Janela::CustoDetalhe)) {
        // A minimised cost detail is closed, so opening it below creates it again with the focus.
        if (auto* s = qobject_cast<QMdiSubWindow*>(custos->parentWidget()); s && s->isMinimized())
            s->close();
    }
    ui::abrirJanela(ui::Janela::OrcaProp);
    ui::abrirJanela(ui::Janela::CustoDetalhe);
}

void Orcamentos::closeEvent(QCloseEvent* evento)
{
    if (calculando_) {
        evento->ignore();
        return;
    }
    // A pending new quote blocks closing until it is saved or cancelled.
    if (inclusaoPendente_) {
        aviso(
            u"Existe uma inclusão pendente. Grave o registro ou cancele a operação antes de fechar."_s,
            u"Fechar"_s);
        evento->ignore();
        return;
    }
    if (!confirmarAlteracoes()) {
        evento->ignore();
        return;
    }
    // The variables dialog is closed only once the close is certain.
    editor_->fecharVariaveis();
    evento->accept();
}

} // namespace quotes
