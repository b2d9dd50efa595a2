/*
 * Edits the items of the quote on screen: a form for product, measures, hardware colour and glass,
 * above a grid fed by ModeloItens. The quote's number and state are read from the vendaNaTela_
 * callback each time they are needed. Item changes stay in memory until the quote is saved:
 * ConferirItem checks the form and writes a grid row, and abrirVariaveis gathers the item's
 * variable rows from a pending entry, the stored item or the product. It then either queues the
 * item in pendentes_ at once or opens FrmDesVidro, and both paths end in gravacaoPedida.
 * mostrarItens rebuilds the grid from the stored items overlaid with pendentes_, and
 * escolhendoItem_ stops row changes made by code from refilling the form.
 */
#include "quotes/editoritens.h"

#include "db/conexao.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"
#include "platform/ui/widgets/rotinas.h"
#include "quotes/campos.h"
#include "quotes/frmdesvidro.h"
#include "quotes/leitura.h"
#include "quotes/modeloitens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quotes {
namespace {

QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// Texts of the grid columns for an item: lengths in metres with three
// decimals.
QStringList linhaItem(const db::ItemVenda& i)
{
    // Texts go in grid column order; the sequence number is what the hidden Item column gives back
    // to AlterarItem and ExcluirItem.
    return {QString(),
            i.produto,
            ui::medidaBr(i.largura),
            ui::medidaBr(i.altura),
            QString::number(i.qtde),
            ui::medidaBr(i.bandeira1),
            ui::medidaBr(i.bandeira2),
            i.localizacao,
            i.cm,
            i.vidro,
            QString::number(i.sequencia),
            i.arr};
}

} // namespace

// The callback is stored, not called, so each later read sees the quote as it is at that moment.
EditorItens::EditorItens(std::function<VendaNaTela()> venda, QWidget* pai)
    : QWidget(pai), vendaNaTela_(std::move(venda))
{
    setObjectName(u"editorItens"_s);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGridLayout;
    cboDescricao_ = new QComboBox(this);
    cboDescricao_->setObjectName(u"cboDescricao"_s);
    cboDescricao_->setEditable(true);
    // Typed text is never added as an entry; the lists hold only what carregarProdutos loads.
    cboDescricao_->setInsertPolicy(QComboBox::NoInsert);
    cboDescricao_->setMinimumWidth(300);
    cboProduto_ = new QComboBox(this);
    cboProduto_->setObjectName(u"cboProduto"_s);
    cboProduto_->setEditable(true);
    cboProduto_->setInsertPolicy(QComboBox::NoInsert);
    txtLargura_ = caixa(u"txtLargura"_s, this);
    txtAltura_ = caixa(u"txtAltura"_s, this);
    txtQtde_ = caixa(u"txtQtde"_s, this, 5);
    txtA_ = caixa(u"txtA"_s, this);
    txtB_ = caixa(u"txtB"_s, this);
    txtLocalizacao_ = caixa(u"txtLocalizacao"_s, this, 50);
    CboCorF_ = new QComboBox(this);
    CboCorF_->setObjectName(u"CboCorF"_s);
    CboCorF_->addItems(
        {u"BZE-EP"_s, u"BZE-OX"_s, u"CRO"_s, u"DDO"_s, u"EPX"_s, u"PTO"_s, u"BCO"_s, u" "_s});
    // The trailing one-blank entry starts selected; LimparCampos and linhaEscolhida fall back to
    // the same entry.
    CboCorF_->setCurrentIndex(CboCorF_->count() - 1);
    cboVidro_ = new QComboBox(this);
    cboVidro_->setObjectName(u"cboVidro"_s);
    cboVidro_->setMinimumWidth(160);
    FERRAGE_ = new QCheckBox(u"SM"_s, this);
    FERRAGE_->setObjectName(u"FERRAGE"_s);
    FERRAGE_->setToolTip(u"Se a ferragem for santa marina deixe selecionada essa caixa."_s);
    txtAjuda_ = caixa(u"txtAjuda"_s, this);
    // Read-only: it is written only by produtoDigitado, descricaoEscolhida and mostrarProduto.
    txtAjuda_->setReadOnly(true);
    txtAjuda_->setToolTip(u"Ajuda do Produto Para o Preenchimento das Células A, B e C"_s);
    picProduto_ = new QLabel(this);
    picProduto_->setObjectName(u"picProduto"_s);
    picProduto_->setFixedSize(140, 110);
    picProduto_->setFrameShape(QFrame::Box);
    picProduto_->setAlignment(Qt::AlignCenter);

    g->addWidget(new QLabel(u"Descrição"_s, this), 0, 0);
    g->addWidget(cboDescricao_, 1, 0, 1, 3);
    g->addWidget(FERRAGE_, 1, 3);
    g->addWidget(new QLabel(u"Produto"_s, this), 0, 4);
    g->addWidget(cboProduto_, 1, 4);
    // Captions go in row 2 and their boxes in row 3, one column each from 0 to 4.
    const std::pair<const char16_t*, QWidget*> medidas[] = {{u"L - Larg", txtLargura_},
                                                            {u"H - Alt", txtAltura_},
                                                            {u"Q - Qtde", txtQtde_},
                                                            {u"Larg 2", txtA_},
                                                            {u"Alt 2", txtB_}};
    int c = 0;
    for (const auto& [rotulo, w] : medidas) {
        g->addWidget(new QLabel(QString::fromUtf16(rotulo), this), 2, c);
        g->addWidget(w, 3, c);
        ++c;
    }
    g->addWidget(new QLabel(u"Descrição"_s, this), 4, 0);
    g->addWidget(txtLocalizacao_, 5, 0, 1, 3);
    g->addWidget(new QLabel(u"Ferragem"_s, this), 4, 3);
    g->addWidget(CboCorF_, 5, 3);
    g->addWidget(new QLabel(u"Vidro"_s, this), 4, 4);
    g->addWidget(cboVidro_, 5, 4);
    g->addWidget(new QLabel(u"Ajuda"_s, this), 6, 0);
    g->addWidget(txtAjuda_, 7, 0, 1, 5);
    g->addWidget(
        new QLabel(u"Preencha somente a Larg 2 e Altura 2 se a linha azul de Ajuda acima pedir."_s,
                   this),
        8, 0, 1, 5);
    // The picture spans rows 0 to 5 of column 5, the buttons take column 6, and column 7 takes the
    // spare width so the form stays to the left.
    g->addWidget(picProduto_, 0, 5, 6, 1);

    cmdIncluir_ = botao(u"cmdIncluir"_s, u"Incluir"_s, this);
    cmdIncluir_->setToolTip(u"Incluir Produtos na grade"_s);
    cmdAlterar_ = botao(u"cmdAlterar"_s, u"Alterar"_s, this);
    cmdAlterar_->setToolTip(u"Alterar produtos na Grade"_s);
    cmdExcluir2_ = botao(u"cmdExcluir2"_s, u"Excluir"_s, this);
    cmdExcluir2_->setToolTip(u"Excluir Produtos da grade"_s);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(cmdIncluir_);
    botoes->addWidget(cmdAlterar_);
    botoes->addWidget(cmdExcluir2_);
    botoes->addStretch();
    g->addLayout(botoes, 0, 6, 8, 1);
    g->setColumnStretch(7, 1);
    raiz->addLayout(g);

    itens_ = new ModeloItens(this);
    grdPro_ = new QTableView(this);
    grdPro_->setObjectName(u"grdPro"_s);
    grdPro_->setModel(itens_);
    grdPro_->verticalHeader()->hide();
    // The grid is read-only and selects single rows; items are edited only through the form.
    grdPro_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPro_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPro_->setSelectionMode(QAbstractItemView::SingleSelection);
    // One width per grid column, read for i below ModeloItens::NumColunas, so NumColunas must not
    // exceed these twelve entries.
    const int larguras[] = {0, 90, 80, 80, 50, 80, 80, 112, 70, 109, 0, 200};
    for (int i = 0; i < ModeloItens::NumColunas; ++i)
        grdPro_->setColumnWidth(i, larguras[i]);
    grdPro_->setColumnHidden(ModeloItens::Vazia, true);
    grdPro_->setColumnHidden(ModeloItens::Item, true);
    grdPro_->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(grdPro_, 1);

    // Enter walks the item fields in this order.
    for (QWidget* w : std::initializer_list<QWidget*>{cboDescricao_, cboProduto_, txtLargura_,
                                                      txtAltura_, txtQtde_, txtA_, txtB_,
                                                      txtLocalizacao_, CboCorF_, cboVidro_})
        w->installEventFilter(this);
    // Only typed edits emit textEdited, so the swap happens as the user types: "1.5" becomes
    // "1,5", and a typed "1.500" means 1,5, not 1500. The swap keeps the length, so the saved
    // cursor position still fits.
    for (QLineEdit* e : {txtLargura_, txtAltura_, txtA_, txtB_}) {
        connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            if (t.contains(u'.')) {
                const int p = e->cursorPosition();
                e->setText(ui::pontoParaVirgula(t));
                e->setCursorPosition(p);
            }
        });
    }
    for (QLineEdit* e : {txtLargura_, txtAltura_, txtQtde_, txtA_, txtB_, txtLocalizacao_})
        e->installEventFilter(this);

    // editTextChanged also fires when code sets the text, which is why code that must not trigger
    // a product lookup blocks this combo's signals.
    connect(cboProduto_, &QComboBox::editTextChanged, this, &EditorItens::produtoDigitado);
    // textActivated fires only when the user picks an entry, never on setEditText.
    connect(cboDescricao_, &QComboBox::textActivated, this, &EditorItens::descricaoEscolhida);
    // Ticking or clearing the SM box reloads both lists, filtered for that kind of hardware.
    connect(FERRAGE_, &QCheckBox::clicked, this, &EditorItens::carregarProdutos);
    connect(cmdIncluir_, &QPushButton::clicked, this, &EditorItens::IncluirItem);
    connect(cmdAlterar_, &QPushButton::clicked, this, &EditorItens::AlterarItem);
    connect(cmdExcluir2_, &QPushButton::clicked, this, &EditorItens::ExcluirItem);
    // A click fills the form and moves the focus to the product.
    connect(grdPro_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { linhaEscolhida(i, true); });
    // Moving with the keyboard also fills the form, except while code changes the row with
    // escolhendoItem_ set.
    connect(grdPro_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (!escolhendoItem_)
                    linhaEscolhida(i, false);
            });
}

EditorItens::~EditorItens()
{
    // The dialog's parent is the top-level window, so it is deleted here if it is still open.
    if (dialogo_)
        delete dialogo_.data();
    // The children outlive this part of the object while QWidget deletes
    // them (a focus leaving them, a model reset): their signals must not
    // reach the slots of an editor already half destroyed.
    const QList<QObject*> filhos = findChildren<QObject*>();
    for (QObject* f : filhos)
        QObject::disconnect(f, nullptr, this, nullptr);
}

FrmDesVidro* EditorItens::dialogoVariaveis() const
{
    // Null when no variables dialog is open: the QPointer is cleared when the dialog deletes
    // itself on close.
    return dialogo_.data();
}

bool EditorItens::inclusaoPendente() const
{
    // Read through the callback on every call, never cached.
    return vendaNaTela_().inclusaoPendente;
}

qint64 EditorItens::vendaAtual() const
{
    return vendaNaTela_().venda;
}

QString EditorItens::vidro() const
{
    return cboVidro_->currentText();
}

void EditorItens::descartarPendentes()
{
    // Drops every unsaved item change; the grid keeps showing those changes until mostrarItens
    // runs.
    pendentes_.clear();
}

void EditorItens::descartarEdicao()
{
    // A variables dialog still open afterwards finishes as if cancelled, because aoFecharVariaveis
    // finds no item in edit.
    emEdicao_.reset();
}

void EditorItens::fecharVariaveis()
{
    // reject emits finished, so aoFecharVariaveis runs its cancelled branch.
    if (dialogo_)
        dialogo_->reject();
}

void EditorItens::limparGrade()
{
    itens_->limpar();
}

void EditorItens::limparProduto()
{
    // Not signal-blocked, so produtoDigitado runs and clears the help box.
    cboProduto_->setEditText(QString());
}

// ------------------------------------------------------------- lists

void EditorItens::carregarVidros()
{
    // The chosen glass survives the reload when the new list still has it; otherwise index 0, the
    // one-blank entry, is selected.
    const QString vidro = cboVidro_->currentText();
    cboVidro_->clear();
    cboVidro_->addItem(u" "_s);
    cboVidro_->addItems(lido(db::listarVidros(banco())));
    const int iv = cboVidro_->findText(vidro);
    cboVidro_->setCurrentIndex(iv >= 0 ? iv : 0);
}

void EditorItens::carregarProdutos()
{
    // The texts typed so far are saved and put back after the refill, with both combos blocked so
    // that clearing and refilling start no lookups.
    const QString codigo = cboProduto_->currentText();
    const QString descricao = cboDescricao_->currentText();
    const QSignalBlocker b1(cboProduto_);
    const QSignalBlocker b2(cboDescricao_);
    cboDescricao_->clear();
    cboProduto_->clear();
    const bool sm = FERRAGE_->isChecked();
    // Both combos are filled in the same order, so an index names the same product in each.
    for (const db::ProdutoLista& p : lido(db::listarProdutos(banco()))) {
        // A checked box keeps only codes that start with SM, in any case, and an unchecked box
        // keeps only the others: unchecked, "SM-12" is left out.
        if (p.produto.toUpper().startsWith(u"SM"_s) != sm)
            continue;
        cboDescricao_->addItem(p.descricao);
        cboProduto_->addItem(p.produto);
    }
    cboDescricao_->addItem(u" "_s);
    cboProduto_->addItem(u" "_s);
    cboProduto_->setEditText(codigo);
    cboDescricao_->setEditText(descricao);
}

// ------------------------------------------------------------- grid

void EditorItens::carregarItens()
{
    ui::CursorEspera();
    mostrarItens();
    carregarProdutos();
    ui::CursorNormal();
}

void EditorItens::mostrarItens()
{
    // Restored on return; while it is true, the row changes caused by clearing and inserting do
    // not refill the form.
    const QScopedValueRollback guarda(escolhendoItem_, true);
    itens_->limpar();
    // The items of the quote on screen (a new quote has none stored), each
    // as its pending change shows it, and the new pending items on top.
    const qint64 n = inclusaoPendente() ? 0 : vendaAtual();
    QList<db::ItemVenda> lista;
    if (n > 0)
        lista = lido(db::itensDaVenda(banco(), n));
    // A pending change to a stored item replaces that item's data, matched by sequence number.
    for (db::ItemVenda& i : lista) {
        for (const ItemPendente& p : std::as_const(pendentes_))
            if (p.item.sequencia == i.sequencia)
                i = p.item;
    }
    // Walking backwards and inserting each item at the top keeps the stored order: a, b, c go in
    // as c, b, a and read a, b, c.
    for (auto it = lista.crbegin(); it != lista.crend(); ++it)
        itens_->definirLinha(itens_->inserirNoTopo(), linhaItem(*it));
    // New items, whose provisional sequence is 0 or below, go above the stored ones, with the
    // latest pending entry on top.
    for (const ItemPendente& p : std::as_const(pendentes_))
        if (p.item.sequencia <= 0)
            itens_->definirLinha(itens_->inserirNoTopo(), linhaItem(p.item));
}

// One entry per sequence: a second change to the same item replaces the first, so an item altered
// twice before the save is stored once, with its last values.
void EditorItens::guardarPendente(const ItemPendente& p)
{
    for (ItemPendente& x : pendentes_) {
        if (x.item.sequencia == p.item.sequencia) {
            x = p;
            return;
        }
    }
    pendentes_ << p;
}

// ----------------------------------------------------------------- items

void EditorItens::mostrarProduto(const std::optional<db::ProdutoLista>& p)
{
    if (!p)
        return;
    // The help text is replaced only when the product has one; callers clear it beforehand.
    if (p->temDescricao2)
        txtAjuda_->setText(p->descricao2);
    const QByteArray bytes = lido(db::figuraProduto(banco(), p->produto));
    QPixmap figura;
    // An empty or unreadable picture clears the label; a picture that loads is scaled into the
    // label's fixed 140 by 110 size, keeping its proportions.
    if (!bytes.isEmpty() && figura.loadFromData(bytes))
        picProduto_->setPixmap(
            figura.scaled(picProduto_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        picProduto_->clear();
}

void EditorItens::produtoDigitado(const QString& texto)
{
    txtAjuda_->clear();
    const QString maiusculo = texto.toUpper();
    // The text is forced to upper case with the combo blocked, so this slot does not run again for
    // its own change, and the cursor goes to the end.
    if (maiusculo != texto) {
        const QSignalBlocker b(cboProduto_);
        cboProduto_->setEditText(maiusculo);
        cboProduto_->lineEdit()->setCursorPosition(int(maiusculo.size()));
    }
    if (maiusculo.trimmed().isEmpty())
        return;
    // Looked up by the trimmed code; when found, the description is filled without firing its own
    // signals, then the help and picture follow.
    const auto p = lido(db::acharProduto(banco(), maiusculo.trimmed()));
    if (!p)
        return;
    {
        const QSignalBlocker b(cboDescricao_);
        cboDescricao_->setEditText(p->descricao);
    }
    mostrarProduto(p);
}

void EditorItens::descricaoEscolhida(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return;
    auto p = lido(db::produtoPorDescricao(banco(), texto));
    if (!p)
        return;
    const bool sm = FERRAGE_->isChecked();
    const bool ehSm = p->produto.toUpper().startsWith(u"SM"_s);
    QString codigo = p->produto;
    // The code is put into the form the SM box asks for: unchecked turns "SM-AB" into "AB",
    // checked turns "AB" into "SM-AB", and the product is then looked up again under the new code.
    if (!sm && ehSm)
        codigo = p->produto.mid(3);
    else if (sm && !ehSm)
        codigo = u"SM-"_s + p->produto;
    if (codigo != p->produto)
        p = lido(db::acharProduto(banco(), codigo));
    {
        const QSignalBlocker b(cboProduto_);
        // The code goes into the box even when no product has it; mostrarProduto then leaves the
        // picture as it was.
        cboProduto_->setEditText(codigo);
    }
    txtAjuda_->clear();
    mostrarProduto(p);
}

void EditorItens::formatarMedida(QLineEdit* e)
{
    // Only a readable number is rewritten, with three decimals: "1,5" becomes "1,500". Any other
    // text stays for ConferirItem to refuse.
    if (const auto v = medida(e->text()))
        e->setText(ui::medidaBr(*v));
}

void EditorItens::formatarQtde()
{
    // The leading number (a point allowed, a comma ends it), whole, empty for 0.
    // A text that is no number stays as typed: including the item refuses it.
    const auto numero = medida(txtQtde_->text());
    if (numero) {
        // The fraction is cut, not rounded: "2,7" gives "2", "-1,5" gives "-1", and 0 leaves the
        // box empty.
        const qint64 q = qint64(std::trunc(*numero));
        txtQtde_->setText(q == 0 ? QString() : QString::number(q));
    }
    // On leaving the quantity, the help text turns red, as it does on entering Larg 2, the box
    // Enter moves to next.
    QPalette p = txtAjuda_->palette();
    p.setColor(QPalette::Text, Qt::red);
    txtAjuda_->setPalette(p);
}

bool EditorItens::eventFilter(QObject* alvo, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter moves to the next field in this list; the glass is last and handled apart, so
            // i + 1 always stays in range.
            const QList<QWidget*> ordem = {cboDescricao_, cboProduto_, txtLargura_, txtAltura_,
                                           txtQtde_,      txtA_,       txtB_,       txtLocalizacao_,
                                           CboCorF_,      cboVidro_};
            const int i = int(ordem.indexOf(static_cast<QWidget*>(alvo)));
            if (i >= 0) {
                // Enter on the glass includes the item, after moving the focus to Incluir.
                if (alvo == cboVidro_) {
                    cmdIncluir_->setFocus();
                    IncluirItem();
                } else {
                    ordem.at(i + 1)->setFocus();
                }
                // The key is consumed, so the combo or box never sees this Enter.
                return true;
            }
        }
    } else if (tipo == QEvent::FocusIn) {
        if (alvo == txtA_ || alvo == txtB_) {
            QPalette p = txtAjuda_->palette();
            p.setColor(QPalette::Text, Qt::red);
            txtAjuda_->setPalette(p);
        }
        // Queued so that the selection is made after the box finishes its own focus handling,
        // which would otherwise replace it with the cursor placed by a mouse click.
        if (auto* e = qobject_cast<QLineEdit*>(alvo);
            e && (e == txtLargura_ || e == txtAltura_ || e == txtQtde_ || e == txtA_ ||
                  e == txtB_ || e == txtLocalizacao_))
            QMetaObject::invokeMethod(e, "selectAll", Qt::QueuedConnection);
    } else if (tipo == QEvent::FocusOut) {
        // Leaving a measure box formats it; leaving Larg 2 or Alt 2 gives the help text its normal
        // palette back.
        if (alvo == txtLargura_ || alvo == txtAltura_)
            formatarMedida(static_cast<QLineEdit*>(alvo));
        else if (alvo == txtQtde_)
            formatarQtde();
        else if (alvo == txtA_ || alvo == txtB_)
            txtAjuda_->setPalette(QPalette());
    }
    // All other events, and the focus events handled above, still reach their target.
    return QWidget::eventFilter(alvo, evento);
}

void EditorItens::IncluirItem()
{
    // Mode 1 adds a new row; mode 2, from AlterarItem, rewrites the selected row.
    ConferirItem(1);
}
void EditorItens::AlterarItem()
{
    ConferirItem(2);
}

// The checks run in a fixed order and stop at the first failure, usually with the focus on the box
// at fault; some stops show no message.
void EditorItens::ConferirItem(int modo)
{
    const QString codigo = cboProduto_->currentText().trimmed().toUpper();
    const QString descricao = cboDescricao_->currentText();
    const QString vidro = cboVidro_->currentText();
    if (vidro.trimmed().isEmpty()) {
        ui::dialogos().mensagem(u"Escolha o Vidro para prosseguir."_s);
        cboVidro_->setFocus();
        return;
    }
    // Blank Larg 2 and Alt 2 boxes are set to 0 before any check, and keep that 0 even if a later
    // check stops.
    if (txtA_->text().trimmed().isEmpty())
        txtA_->setText(u"0"_s);
    if (txtB_->text().trimmed().isEmpty())
        txtB_->setText(u"0"_s);
    // With no quote number on screen, the call stops without a message.
    if (vendaNaTela_().numero.trimmed().isEmpty())
        return;
    const QModelIndex atual = grdPro_->currentIndex();
    const int linhaAtual = atual.isValid() ? atual.row() : -1;
    // Altering needs a selected row that holds an item; without one, the call stops silently.
    if (modo == 2 && (itens_->quantidadeItens() == 0 || itens_->ehLinhaVazia(linhaAtual)))
        return;

    const QString invalido = u"Produto inválido. Preencha corretamente o Produto"_s;
    if (codigo.isEmpty()) {
        ui::dialogos().mensagem(invalido, ui::Icone::Aviso);
        cboProduto_->setFocus();
        return;
    }
    // An empty product list stops the call here with no message of its own.
    if (lido(db::listarProdutos(banco())).isEmpty())
        return;
    // The result tells a failed read, which is false and carries a message, from a product that
    // does not exist, which is an empty optional inside.
    const auto achado = db::acharProduto(banco(), codigo);
    if (!achado) {
        mostrarFalhaDeLeitura(achado.mensagem());
        return;
    }
    const auto& produto = *achado;
    if (!produto) {
        ui::dialogos().mensagem(invalido, ui::Icone::Aviso);
        cboProduto_->setFocus();
        cboProduto_->setEditText(QString());
        return;
    }
    const auto qtde = medida(txtQtde_->text());
    if (!qtde) {
        ui::dialogos().mensagem(
            recusa(u"Quantidade"_s, txtQtde_->text(), u"Preencha corretamente Quantidade."_s),
            ui::Icone::Aviso);
        txtQtde_->setFocus();
        return;
    }
    // Measures are numbers before anything is stored.
    const std::tuple<QLineEdit*, const char16_t*, const char16_t*> medidas[] = {
        {txtLargura_, u"Largura", u"Preencha corretamente a Largura."},
        {txtAltura_, u"Altura", u"Preencha corretamente a Altura."},
        {txtA_, u"Larg 2", u"Preencha corretamente a Larg 2."},
        {txtB_, u"Alt 2", u"Preencha corretamente a Alt 2."}};
    // All four measures must read as numbers before the grid is touched, so a refused measure
    // leaves the grid as it was.
    double valores[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto& [caixaMedida, rotulo, dica] = medidas[i];
        const auto v = medida(caixaMedida->text());
        if (!v) {
            ui::dialogos().mensagem(
                recusa(QString::fromUtf16(rotulo), caixaMedida->text(), QString::fromUtf16(dica)),
                ui::Icone::Aviso);
            caixaMedida->setFocus();
            return;
        }
        valores[i] = *v;
    }

    db::ItemVenda item;
    int linha = 0;
    // The guard also covers the current-index change made below for a new row.
    const QScopedValueRollback guarda(escolhendoItem_, true);
    if (modo == 1) {
        // Decremented before use, so each inclusion gets a sequence below the previous one, and
        // mostrarItens treats it as a new item.
        item.sequencia = --provisorio_; // provisional: the save allocates
        linha = itens_->inserirNoTopo();
        grdPro_->setCurrentIndex(itens_->index(linha, ModeloItens::Produto));
        cmdIncluir_->setDefault(false);
    } else {
        linha = linhaAtual;
        // Altering keeps the row's own sequence, read back from the hidden Item column.
        item.sequencia = itens_->texto(linha, ModeloItens::Item).toLongLong();
    }
    // Parsed from the typed quote number; text that is not a number gives 0 through toLongLong.
    item.venda = vendaNaTela_().numero.trimmed().toLongLong();
    item.produto = produto->produto;
    item.largura = valores[0];
    item.altura = valores[1];
    item.qtde = qint64(std::trunc(*qtde));
    item.bandeira1 = valores[2];
    item.bandeira2 = valores[3];
    item.localizacao = txtLocalizacao_->text();
    item.cm = CboCorF_->currentText();
    item.vidro = vidro.trimmed();
    const QString d = descricao.trimmed();
    // A blank or "0" description falls back to the product's description, and the result is cut to
    // 49 characters.
    item.arr = (d.isEmpty() || d == u"0"_s) ? produto->descricao : descricao;
    item.arr = item.arr.left(49);
    itens_->definirLinha(linha, linhaItem(item));
    // Held without variables until abrirVariaveis settles them; nothing has entered pendentes_
    // yet.
    emEdicao_ = ItemPendente{item.venda, item, std::nullopt};

    cboProduto_->setFocus();
    // Measures and location are cleared for the next item, while product, description, colour and
    // glass stay.
    for (QLineEdit* e : {txtLargura_, txtAltura_, txtQtde_, txtA_, txtB_, txtLocalizacao_})
        e->clear();
    abrirVariaveis();
}

void EditorItens::abrirVariaveis()
{
    // Acts only on an item that ConferirItem has just prepared.
    if (!emEdicao_)
        return;
    const qint64 venda = emEdicao_->venda;
    const qint64 item = emEdicao_->item.sequencia;
    const QString produto = emEdicao_->item.produto;
    // A failed read stops here: the item's stored measures must not be
    // replaced by the product's blanks.
    const auto falhaAoLer = [this](const QString& erro) {
        mostrarFalhaDeLeitura(erro);
        emEdicao_.reset();
        mostrarItens();
    };
    QString produtoArmazenado;
    QList<db::VariavelItem> linhas;
    // Only a stored item, with a sequence above 0, has rows in the database; a new item starts
    // from its product's rows.
    if (item > 0) {
        const auto guardadas = db::variaveisDoItem(banco(), venda, item);
        if (!guardadas)
            return falhaAoLer(guardadas.mensagem());
        produtoArmazenado = guardadas->produto;
        linhas = guardadas->linhas;
    }
    db::VariaveisPendentes vp;
    vp.produto = produto;
    // An item typed again before its save starts from the measures typed
    // (stored or replacing, as that pending entry was).
    const ItemPendente* anterior = nullptr;
    // A pending entry for the same item with the same product, compared in any case, wins over the
    // database.
    for (const ItemPendente& p : std::as_const(pendentes_)) {
        if (p.item.sequencia == item && p.variaveis &&
            p.variaveis->produto.compare(produto, Qt::CaseInsensitive) == 0)
            anterior = &p;
    }
    if (anterior) {
        linhas = anterior->variaveis->linhas;
        vp.armazenadas = anterior->variaveis->armazenadas;
    } else if (linhas.isEmpty() || produtoArmazenado.compare(produto, Qt::CaseInsensitive) != 0) {
        vp.armazenadas = false;
        const auto doProduto = db::variaveisDoItemDoProduto(banco(), produto);
        if (!doProduto)
            return falhaAoLer(doProduto.mensagem());
        linhas = *doProduto;
    } else {
        vp.armazenadas = true;
    }
    PreparacaoVariaveis prep = prepararVariaveis(linhas);
    if (prep.entradas.isEmpty()) {
        // Nothing to ask: the rows go as they are and the quote is saved.
        vp.linhas = prep.todas;
        emEdicao_->variaveis = vp;
        guardarPendente(*emEdicao_);
        emEdicao_.reset();
        Q_EMIT gravacaoPedida();
        return;
    }
    emEdicao_->variaveis = vp; // completed when the dialog is accepted
    // ApplicationModal but opened with open(), so this call returns at once and the item is
    // finished in aoFecharVariaveis. WA_DeleteOnClose frees the dialog after it closes, which
    // clears dialogo_.
    dialogo_ = new FrmDesVidro(produto, std::move(prep), window());
    dialogo_->setAttribute(Qt::WA_DeleteOnClose);
    dialogo_->setWindowModality(Qt::ApplicationModal);
    connect(dialogo_, &QDialog::finished, this, &EditorItens::aoFecharVariaveis);
    dialogo_->open();
}

void EditorItens::aoFecharVariaveis(int resultado)
{
    FrmDesVidro* d = dialogo_;
    // When accepted with an item still in edit, the dialog's rows complete the variables, the item
    // is queued in pendentes_, and the save is requested.
    if (resultado == QDialog::Accepted && d && emEdicao_ && emEdicao_->variaveis) {
        emEdicao_->variaveis->linhas = d->linhas();
        guardarPendente(*emEdicao_);
        emEdicao_.reset();
        Q_EMIT gravacaoPedida();
        return;
    }
    // Cancelled: nothing stored changes; only the item of this dialog is
    // dropped (the header typed and the other pending items stay).
    emEdicao_.reset();
    // Redrawing removes the row ConferirItem inserted, or shows the altered row's earlier values
    // again.
    mostrarItens();
}

void EditorItens::linhaEscolhida(const QModelIndex& indice, bool focar)
{
    const int r = indice.row();
    // A row that holds no item is ignored.
    if (!indice.isValid() || itens_->ehLinhaVazia(r))
        return;
    // Setting the product code is not signal-blocked, so produtoDigitado looks it up and fills
    // description, help and picture; the row's own description is set last so that it wins.
    cboProduto_->setEditText(itens_->texto(r, ModeloItens::Produto));
    txtLargura_->setText(itens_->texto(r, ModeloItens::Largura));
    txtAltura_->setText(itens_->texto(r, ModeloItens::Altura));
    txtQtde_->setText(itens_->texto(r, ModeloItens::Qtde));
    txtA_->setText(itens_->texto(r, ModeloItens::A));
    txtB_->setText(itens_->texto(r, ModeloItens::B));
    txtLocalizacao_->setText(itens_->texto(r, ModeloItens::Localizacao));
    const int f = CboCorF_->findText(itens_->texto(r, ModeloItens::Ferragem));
    // A hardware colour not in the list falls back to the trailing blank entry.
    CboCorF_->setCurrentIndex(f >= 0 ? f : CboCorF_->count() - 1);
    // Old rows may carry a trailing blank after the glass name.
    const int v = cboVidro_->findText(itens_->texto(r, ModeloItens::Vidro).trimmed());
    cboVidro_->setCurrentIndex(v >= 0 ? v : 0);
    QString descricao = itens_->texto(r, ModeloItens::Descricao);
    // A blank or "0" description shows the product's description instead, the same fallback
    // ConferirItem applies when storing.
    if (descricao.trimmed().isEmpty() || descricao.trimmed() == u"0"_s) {
        if (const auto p = lido(db::acharProduto(banco(), itens_->texto(r, ModeloItens::Produto))))
            descricao = p->descricao;
    }
    const QSignalBlocker b(cboDescricao_);
    cboDescricao_->setEditText(descricao);
    // The focus moves only on a click; keyboard row changes leave it in the grid.
    if (focar)
        cboProduto_->setFocus();
}

void EditorItens::ExcluirItem()
{
    const QModelIndex atual = grdPro_->currentIndex();
    const int r = atual.isValid() ? atual.row() : -1;
    if (itens_->quantidadeItens() == 0 || itens_->ehLinhaVazia(r))
        return;
    const QString codigo = itens_->texto(r, ModeloItens::Produto);
    const ui::Resposta resp =
        ui::dialogos().mensagem(u"Confirma exclusão do Produto '"_s + codigo + u"' ?"_s,
                                ui::Icone::Pergunta, u"Exclusão"_s, ui::Botoes::SimNao);
    if (resp != ui::Resposta::Sim)
        return;
    const qint64 item = itens_->texto(r, ModeloItens::Item).toLongLong();
    // Only a stored item of a stored quote is deleted from the database; for a new item or a new
    // quote no call is made, and a default Resultado is tested.
    const db::Resultado excluido = item > 0 && !inclusaoPendente() && vendaAtual() > 0
                                       ? db::excluirItem(banco(), vendaAtual(), item)
                                       : db::Resultado();
    // A failed delete leaves both the grid and the pending items unchanged.
    if (!excluido) {
        ui::dialogos().mensagem(u"Não foi possível excluir o produto.\n"_s + excluido.mensagem(),
                                ui::Icone::Erro, u"Exclusão"_s, ui::Botoes::Ok);
        return;
    }
    // Only this item goes: the header typed and the other pending items stay.
    pendentes_.removeIf([item](const ItemPendente& p) { return p.item.sequencia == item; });
    const QScopedValueRollback guarda(escolhendoItem_, true);
    // Guarded so that the row change caused by the removal does not refill the form with the next
    // item.
    itens_->removerLinha(r);
}

} // namespace quotes
