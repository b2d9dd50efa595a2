// The quote window's widgets: the header tab "    Dados da Obra", the items
// tab (the item editor over the calculate button), the tab of additional
// bars and accessories, the grid of quotes shown by Alternar, and their
// wiring to the window's commands and to its activation. What the commands
// do is in orcamentos.cpp.
#include "platform/ui/numeros.h"
#include "quotes/barracalculo.h"
#include "quotes/campos.h"
#include "quotes/editoritens.h"
#include "quotes/orcamentos.h"
#include "quotes/paineladicionais.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace quotes {

// ------------------------------------------------------------- layout

void Orcamentos::montarTela()
{
    // Builds the window in three tabs, plus the quote grid under them that starts hidden.
    // montarDados runs before montarProdutos because the item editor's callback reads
    // txtNumVenda_, which montarDados creates.
    auto* raiz = new QVBoxLayout(this);
    fraCampos_ = new QTabWidget(this);
    fraCampos_->setObjectName(u"fraCampos"_s);
    fraCampos_->addTab(montarDados(), u"    Dados da Obra"_s);
    fraCampos_->addTab(montarProdutos(), u"Escolher Produtos para Calcular"_s);
    // The panel gets no parent here; addTab reparents it into the tab widget. Its callback is
    // asked at each command, not at construction, so the panel always sees the current
    // inclusaoPendente_ and vendaAtual().
    painel_ = new PainelAdicionais([this] {
        return PainelAdicionais::VendaNaTela{inclusaoPendente_, vendaAtual()};
    });
    fraCampos_->addTab(painel_, u"Perfis e Acessórios Adicionais"_s);
    raiz->addWidget(fraCampos_);

    fraGrid_ = new QFrame(this);
    fraGrid_->setObjectName(u"fraGrid"_s);
    auto* lg = new QVBoxLayout(fraGrid_);
    DBGrid3_ = new QTableView(fraGrid_);
    DBGrid3_->setObjectName(u"DBGrid3"_s);
    // The grid is for choosing a quote only, so cells are not editable and a click selects the
    // whole row.
    DBGrid3_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid3_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The model belongs to the window and is refilled by the code that shows the grid.
    modeloGrade_ = new QStandardItemModel(this);
    DBGrid3_->setModel(modeloGrade_);
    lg->addWidget(DBGrid3_);
    fraGrid_->hide();
    raiz->addWidget(fraGrid_);
    // A row chosen by mouse or keyboard is the current quote, shown in the
    // (hidden) fields so that every command acts on the row the user sees.
    connect(DBGrid3_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // Rows are ignored while preenchendoGrade_ is set, so refilling the model does not
                // load quotes one after another. Rows past the list are ignored, and so is the row
                // that is already current, to avoid a reload. Example: with 3 quotes and current
                // 1, choosing row 2 calls definirAtual(2), then MostrarVenda.
                if (preenchendoGrade_ || !i.isValid() || i.row() >= lista_.tamanho() ||
                    i.row() == lista_.atual())
                    return;
                lista_.definirAtual(i.row());
                MostrarVenda();
            });

    // Ctrl+C outside text fields (a text box keeps Ctrl+C for copying).
    auto* calcular = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    // WidgetWithChildrenShortcut limits the key to times when the focus is inside this window, so
    // other MDI windows keep their own Ctrl+C.
    calcular->setContext(Qt::WidgetWithChildrenShortcut);
    connect(calcular, &QShortcut::activated, this, &Orcamentos::Calcular);
    // Inside an MDI area, Escape closes the subwindow so its frame goes too; outside one, it
    // closes the widget itself.
    auto* sair = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    sair->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sair, &QShortcut::activated, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

// The header tab. It is created without a parent and adopted by the tab widget in addTab.
QWidget* Orcamentos::montarDados()
{
    auto* aba = new QWidget;
    auto* g = new QGridLayout(aba);
    txtNumVenda_ = caixa(u"txtNumVenda"_s, aba);
    // Read-only, because the sale number is allocated by the save and never typed.
    txtNumVenda_->setReadOnly(true);
    txtData_ = caixa(u"txtData"_s, aba);
    txtnvenda_ = caixa(u"txtnvenda"_s, aba, 9);
    // Accepts only whole numbers from 0 to 999999999, so at most nine digits.
    txtnvenda_->setValidator(new QIntValidator(0, 999999999, txtnvenda_));
    cboCliente_ = new QComboBox(aba);
    cboCliente_->setObjectName(u"cboCliente"_s);
    // Editable so that a client can be typed, but NoInsert keeps typed text out of the list of
    // clients.
    cboCliente_->setEditable(true);
    cboCliente_->setInsertPolicy(QComboBox::NoInsert);
    cboCliente_->setMinimumWidth(320);
    txtObra_ = caixa(u"txtObra"_s, aba, 50);
    CBOCor_ = new QComboBox(aba);
    CBOCor_->setObjectName(u"CBOCor"_s);
    CBOCor_->setMinimumWidth(320);

    int r = 0;
    g->addWidget(new QLabel(u"Pedido"_s, aba), r, 0);
    g->addWidget(txtNumVenda_, r, 1);
    g->addWidget(new QLabel(u"Data Pedido"_s, aba), r, 2);
    g->addWidget(txtData_, r, 3);
    g->addWidget(new QLabel(u"N. Venda"_s, aba), r, 4);
    g->addWidget(txtnvenda_, r, 5);
    ++r;
    g->addWidget(new QLabel(u"Cliente"_s, aba), r, 0);
    g->addWidget(cboCliente_, r, 1, 1, 5);
    ++r;
    g->addWidget(new QLabel(u"Obra"_s, aba), r, 0);
    g->addWidget(txtObra_, r, 1, 1, 5);
    ++r;
    g->addWidget(new QLabel(u"Cor do Alumínio"_s, aba), r, 0);
    g->addWidget(CBOCor_, r, 1, 1, 5);
    ++r;

    auto* preco = new QFrame(aba);
    preco->setObjectName(u"fraPrecoQuilo"_s);
    preco->setFrameShape(QFrame::StyledPanel);
    auto* lp = new QGridLayout(preco);
    lp->addWidget(new QLabel(u"Preço/Quilo"_s, preco), 0, 0, 1, 2);
    OptPorcent_ = new QRadioButton(u"+ % sobre Gastos"_s, preco);
    OptPorcent_->setObjectName(u"OptPorcent"_s);
    txtPorcent_ = caixa(u"txtPorcent"_s, preco);
    txtPorcent_->setAlignment(Qt::AlignRight);
    // Both margin boxes start at zero in the Brazilian format with a decimal comma.
    txtPorcent_->setText(u"0,00"_s);
    OptReais_ = new QRadioButton(u"+ R$ Kg Líquido"_s, preco);
    OptReais_->setObjectName(u"OptReais"_s);
    txtReais_ = caixa(u"txtReais"_s, preco);
    txtReais_->setAlignment(Qt::AlignRight);
    txtReais_->setText(u"0,00"_s);
    // Only the percentage option is shown. The hidden R$ option and box stay wired below, so their
    // flags would still work if they were shown.
    OptReais_->hide();
    txtReais_->hide();
    lp->addWidget(OptPorcent_, 1, 0);
    lp->addWidget(txtPorcent_, 1, 1);
    lp->addWidget(OptReais_, 2, 0);
    lp->addWidget(txtReais_, 2, 1);
    g->addWidget(preco, r, 0, 1, 3);
    ++r;

    cboArmazenar_ = new QComboBox(aba);
    cboArmazenar_->setObjectName(u"cboArmazenar"_s);
    // Index 0 is "Ñ Armazenados" and index 1 is "Armazenados"; activated passes this index to
    // escolherLista.
    cboArmazenar_->addItems({u"Ñ Armazenados"_s, u"Armazenados"_s});
    cmdArmazenar_ = botao(u"cmdArmazenar"_s, u"Armazenar esta Obra"_s, aba);
    auto* novo = botao(u"Command6"_s, u"Novo Orçamento"_s, aba);
    g->addWidget(cboArmazenar_, r, 0, 1, 2);
    g->addWidget(cmdArmazenar_, r, 2, 1, 2);
    g->addWidget(novo, r, 4, 1, 2);
    ++r;
    g->setRowStretch(r, 1);
    g->setColumnStretch(6, 1);

    // When the user types a dot, ui::pontoParaVirgula rewrites the text. The cursor is then put
    // back, because setText moves it to the end. Example: typing "12.5" leaves "12,5" with the
    // cursor still after the 5. setText does not emit textEdited, so this does not loop.
    for (QLineEdit* e : {txtPorcent_, txtReais_}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            if (t.contains(u'.')) {
                const int p = e->cursorPosition();
                e->setText(ui::pontoParaVirgula(t));
                e->setCursorPosition(p);
            }
        });
    }
    // Choosing a margin kind sends the focus to its box. The box is the connection's context, so
    // the link ends if the box is deleted first.
    connect(OptPorcent_, &QRadioButton::clicked, txtPorcent_, [this] { txtPorcent_->setFocus(); });
    connect(OptReais_, &QRadioButton::clicked, txtReais_, [this] { txtReais_->setFocus(); });
    txtData_->installEventFilter(this);
    // textEdited is emitted only for the user's typing, not for setText. Reloading a quote
    // therefore leaves alterado_ false, and confirmarAlteracoes asks only about real edits.
    for (QLineEdit* e : {txtData_, txtnvenda_, txtObra_, txtPorcent_, txtReais_})
        connect(e, &QLineEdit::textEdited, this, [this] { alterado_ = true; });
    // Only typing a margin or picking its kind marks it as edited; other header edits leave the
    // stored margin in force at the save.
    for (QLineEdit* e : {txtPorcent_, txtReais_})
        connect(e, &QLineEdit::textEdited, this, [this] { maoObraEditada_ = true; });
    for (QRadioButton* o : {OptPorcent_, OptReais_})
        connect(o, &QRadioButton::clicked, this, [this] { maoObraEditada_ = true; });
    // Typed or picked by the user (not the text a reload puts there).
    connect(cboCliente_->lineEdit(), &QLineEdit::textEdited, this, [this] { alterado_ = true; });
    // activated fires only on the user's choice, not on setCurrentIndex from a reload, so filling
    // the lists does not mark the quote as changed.
    connect(cboCliente_, &QComboBox::activated, this, [this] { alterado_ = true; });
    connect(CBOCor_, &QComboBox::activated, this, [this] { alterado_ = true; });
    connect(OptPorcent_, &QRadioButton::clicked, this, [this] { alterado_ = true; });
    connect(cboArmazenar_, &QComboBox::activated, this, &Orcamentos::escolherLista);
    connect(cmdArmazenar_, &QPushButton::clicked, this, &Orcamentos::armazenar);
    connect(novo, &QPushButton::clicked, this, &Orcamentos::Incluir);
    return aba;
}

// The items tab: the item editor takes the stretch, and the calculate bar sits under it.
QWidget* Orcamentos::montarProdutos()
{
    auto* aba = new QWidget;
    auto* raiz = new QVBoxLayout(aba);
    // The editor asks this callback for the quote on screen each time it needs it. For a new
    // quote, txtNumVenda_ holds the provisional number that the save has not stored yet.
    editor_ = new EditorItens(
        [this] {
            return EditorItens::VendaNaTela{inclusaoPendente_, vendaAtual(), txtNumVenda_->text()};
        },
        aba);
    raiz->addWidget(editor_, 1);
    barra_ = new BarraCalculo(aba);
    raiz->addWidget(barra_);

    // The variables of an item settled: the quote is saved with it.
    connect(editor_, &EditorItens::gravacaoPedida, this, [this] { GravarVenda(); });
    // The bar's button and the Ctrl+C shortcut both lead to the same Calcular.
    connect(barra_, &BarraCalculo::calculoPedido, this, &Orcamentos::Calcular);
    return aba;
}

// The window is refreshed each time its MDI window becomes the active one.
void Orcamentos::showEvent(QShowEvent* evento)
{
    // The activation hook is connected once. ativacaoConectada_ is set only after an MDI area is
    // found, so a show outside one tries again on the next show.
    QWidget::showEvent(evento);
    if (ativacaoConectada_)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    ativacaoConectada_ = true;
    // eraAtiva is shared by the copies of the lambda and lets the non-mutable lambda change it. It
    // records whether this subwindow was the active one at the last signal, so ativar runs only on
    // a change from inactive to active. A null w, sent when the application loses focus, is
    // ignored, so coming back to the application does not count as a new activation. Example:
    // activating another subwindow sets it false, and coming back runs ativar once.
    auto eraAtiva = std::make_shared<bool>(false);
    connect(area, &QMdiArea::subWindowActivated, this, [this, sub, eraAtiva](QMdiSubWindow* w) {
        if (!w)
            return;
        const bool agora = w == sub;
        if (agora && !*eraAtiva)
            ativar();
        *eraAtiva = agora;
    });
}

} // namespace quotes
