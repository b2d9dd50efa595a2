/*
 * Runs the loose-orders window, which shows either one order in fields with its lines and totals
 * or a grid of all orders, switched by Alternar. `atual_` names the order shown and `numeros_` the
 * stored order numbers; `numeros_` is reloaded before each move, search or delete. Mostrar
 * rebuilds the view from the database and calls mostrarLinhas for the lines and computed totals;
 * the save, delete, line and print commands write, then redraw. Incluir sets `inclusao_`, which
 * blocks moving, searching, deleting, switching views and closing until Gravar stores the order or
 * Cancelar returns to the one shown before. Reads go through `lido`, so a failed read appears as
 * no rows or no order.
 */
#include "costing/frmpedido.h"

#include "costing/log.h"
#include "db/conexao.h"
#include "db/pedidos.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace costing {
namespace {

// Every query in this window runs on this shared connection.
QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// A warning box, titled only when a title is given; every validation refusal below goes through
// it.
void avisar(const QString& texto, const QString& titulo = {})
{
    ui::dialogos().mensagem(texto, ui::Icone::Aviso, titulo);
}

// The value of a read the window shows as it comes, or an empty one after the
// failure is logged (the window then shows no rows, as it always did, and the
// log says why).
template <class T> T lido(db::ResultadoDe<T> r, const char* onde)
{
    // `r` is taken by value, so the value can be moved out instead of copied.
    if (r)
        return std::move(*r);
    qCWarning(lcCosting) << "frmPedido:" << onde << r.mensagem();
    // For an optional T (an order header, a profile), failure yields nullopt, which callers treat
    // exactly like "not found".
    return T();
}

// Grid widths in twips -> pixels (15 twips a pixel).
int px(int twips)
{
    // Integer division: 1590 twips give 106 pixels, and 1675 give 111 (the remainder is dropped).
    return twips / 15;
}

} // namespace

frmPedido::frmPedido(QWidget* pai) : QWidget(pai)
{
    setObjectName(u"frmPedido"_s);
    setWindowTitle(u"Pedidos"_s);
    // The order matters: Mostrar needs the widgets built by montar and the number list loaded by
    // recarregarNumeros. An empty list leaves `atual_` at 0, so the window opens blank.
    montar();
    recarregarNumeros();
    atual_ = numeros_.isEmpty() ? 0 : numeros_.first();
    Mostrar();
}

void frmPedido::montar()
{
    auto* raiz = new QVBoxLayout(this);
    fraCampos_ = new QWidget(this);
    fraCampos_->setObjectName(u"fraCampos"_s);
    fraGrid_ = new QWidget(this);
    fraGrid_->setObjectName(u"fraGrid"_s);
    raiz->addWidget(fraCampos_);
    raiz->addWidget(fraGrid_);
    // The window starts in field view; Alternar swaps the two frames.
    fraGrid_->hide();

    auto* vg = new QVBoxLayout(fraGrid_);
    grdPedidos_ = new QTableWidget(0, 3, fraGrid_);
    grdPedidos_->setObjectName(u"grdPedidos"_s);
    grdPedidos_->setHorizontalHeaderLabels({u"Pedido"_s, u"Cliente"_s, u"Total (kg)"_s});
    grdPedidos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos_->horizontalHeader()->setStretchLastSection(true);
    connect(grdPedidos_, &QTableWidget::cellClicked, this, [this](int linha, int) {
        // Column 0 holds the order number; irPara refuses while an include is pending.
        if (QTableWidgetItem* it = grdPedidos_->item(linha, 0))
            irPara(it->text().toLongLong());
    });
    vg->addWidget(grdPedidos_);

    auto* g = new QGridLayout(fraCampos_);
    auto editor = [this](const QString& nome, bool somenteLeitura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setReadOnly(somenteLeitura);
        return e;
    };
    auto rotulo = [this](const QString& t) { return new QLabel(t, this); };

    txtnumpedido_ = editor(u"txtnumpedido"_s, true);
    cboclientes_ = new QComboBox(this);
    cboclientes_->setObjectName(u"cboclientes"_s);
    cboclientes_->setEditable(true);
    // NoInsert: a typed customer name is kept as edit text and is not added to the list.
    cboclientes_->setInsertPolicy(QComboBox::NoInsert);
    cboCor_ = new QComboBox(this);
    cboCor_->setObjectName(u"CBOCor"_s);
    // Choosing a finish is an edit of the order: its totals and finish are
    // stored.
    connect(cboCor_, &QComboBox::activated, this, [this] {
        lblAcabamento_->hide();
        // Nothing is stored for an order still being included; Gravar stores the finish with its
        // first save.
        if (atual_ > 0 && !inclusao_)
            AtualizarPedido();
    });
    lblAcabamento_ = new QLabel(this);
    lblAcabamento_->setObjectName(u"lblAcabamento"_s);
    lblAcabamento_->setWordWrap(true);
    lblAcabamento_->setStyleSheet(u"color: red;"_s);
    lblAcabamento_->hide();
    g->addWidget(rotulo(u"Pedido"_s), 0, 0);
    g->addWidget(txtnumpedido_, 0, 1);
    g->addWidget(rotulo(u"Cliente"_s), 0, 2);
    g->addWidget(cboclientes_, 0, 3, 1, 3);
    g->addWidget(rotulo(u"Escolher Anodização"_s), 1, 0);
    g->addWidget(cboCor_, 1, 1, 1, 2);
    g->addWidget(lblAcabamento_, 1, 3, 1, 3);

    txtperfil_ = editor(u"txtperfil"_s, false);
    txtqtde_ = editor(u"txtqtde"_s, false);
    txttamanho_ = editor(u"txttamanho"_s, false);
    txtkg_ = editor(u"txtkg"_s, true);
    txtKgTotal_ = editor(u"txtKgTotal"_s, true);
    g->addWidget(rotulo(u"Perfil"_s), 2, 0);
    g->addWidget(rotulo(u"Quantidade"_s), 2, 1);
    g->addWidget(rotulo(u"Tamanho"_s), 2, 2);
    g->addWidget(rotulo(u"Kg/B"_s), 2, 3);
    g->addWidget(rotulo(u"Kg Total"_s), 2, 4);
    g->addWidget(txtperfil_, 3, 0);
    g->addWidget(txtqtde_, 3, 1);
    g->addWidget(txttamanho_, 3, 2);
    g->addWidget(txtkg_, 3, 3);
    g->addWidget(txtKgTotal_, 3, 4);

    auto botao = [this](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        return b;
    };
    cmdInc_ = botao(u"cmdInc"_s, u"Incluir"_s);
    QPushButton* alt = botao(u"cmdAlt"_s, u"Alterar"_s);
    QPushButton* exc = botao(u"cmdExc"_s, u"Excluir"_s);
    QPushButton* rel = botao(u"cmdRel"_s, u"Imprimir"_s);
    connect(cmdInc_, &QPushButton::clicked, this, &frmPedido::IncluirLinha);
    connect(alt, &QPushButton::clicked, this, &frmPedido::AlterarLinha);
    connect(exc, &QPushButton::clicked, this, &frmPedido::ExcluirLinha);
    connect(rel, &QPushButton::clicked, this, &frmPedido::ImprimirPedido);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {cmdInc_, alt, exc, rel})
        botoes->addWidget(b);
    g->addLayout(botoes, 4, 0, 1, 6);

    grditens_ = new QTableWidget(0, 6, this);
    grditens_->setObjectName(u"grditenspedido"_s);
    grditens_->setHorizontalHeaderLabels({u"Perfil"_s, u"Quantidade"_s, u"Tamanho (m)"_s,
                                          u"Kg/B (kg)"_s, u"Kg Total (kg)"_s, QString()});
    grditens_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grditens_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grditens_->setSelectionMode(QAbstractItemView::SingleSelection);
    const int larguras[] = {1590, 1665, 1675, 1800, 1925};
    for (int i = 0; i < 5; ++i)
        grditens_->setColumnWidth(i, px(larguras[i]));
    // The hidden sixth column carries each line's key, read back by aoEscolherLinha.
    grditens_->setColumnHidden(5, true);
    connect(grditens_, &QTableWidget::cellClicked, this,
            [this](int linha, int) { aoEscolherLinha(linha); });
    g->addWidget(grditens_, 5, 0, 1, 6);

    auto* caixa = new QGroupBox(this);
    auto* gt = new QGridLayout(caixa);
    const struct {
        const char16_t* nome;
        const char16_t* rotulo;
    } totais[] = {
        {u"txtsolido", u"Total Sólido"},
        {u"txtValorSolido", u"R$ Sólido"},
        {u"txttubolar", u"Total Tubular"},
        {u"txtValorTubular", u"R$ Tubular"},
        {u"CMNarutal", u"CM e Sólido Natural"},
        {u"TxtCMNatural", u"R$ CM e Natural"},
        {u"txtusinado", u"Total Usinado"},
        {u"txtValorUsinado", u"R$ Usinado"},
        {u"txttotal", u"Total"},
        {u"txtValorTotal", u"R$ Total"},
        {u"RAlAno", u"R$ Anodização"},
        {u"TxtPrecoAnodizacao", u"R$ Alumínio + Anodização"},
    };
    // Two entries per grid row: `i / 2` is the row and `(i % 2) * 2` the label column, so `i` = 3
    // puts its label at row 1, column 2, and its box at column 3. The names here are the keys of
    // `totais_`; any name looked up there elsewhere must be one of them, since value() returns
    // null otherwise.
    int i = 0;
    for (const auto& t : totais) {
        QLineEdit* e = editor(QString::fromUtf16(t.nome), true);
        totais_.insert(e->objectName(), e);
        gt->addWidget(rotulo(QString::fromUtf16(t.rotulo)), i / 2, (i % 2) * 2);
        gt->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    g->addWidget(caixa, 6, 0, 1, 6);
    g->setRowStretch(5, 1);

    // Enter-to-advance and the decimal key are handled in eventFilter; FocusOut on the profile and
    // length boxes triggers their lookups.
    for (QWidget* w : {static_cast<QWidget*>(cboclientes_), static_cast<QWidget*>(txtperfil_),
                       static_cast<QWidget*>(txtqtde_), static_cast<QWidget*>(txttamanho_)})
        w->installEventFilter(this);
    // An editable combo's keys reach its inner line edit, so the filter is installed there as
    // well.
    cboclientes_->lineEdit()->installEventFilter(this);
    cmdInc_->installEventFilter(this);

    cboclientes_->addItems(lido(db::nomesClientesPedido(banco()), "customers"));
    cboCor_->addItems(lido(db::acabamentosPedido(banco()), "finishes"));
    if (cboCor_->count() > 0)
        cboCor_->setCurrentIndex(0);
    // No customer is preselected; Gravar refuses an empty customer.
    cboclientes_->setCurrentIndex(-1);
}

bool frmPedido::eventFilter(QObject* alvo, QEvent* e)
{
    // Returning true consumes the key, so the default handling (and the typed "." itself) does not
    // happen as well.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter walks customer -> profile -> quantity -> length -> include.
            if (alvo == cboclientes_ || alvo == cboclientes_->lineEdit())
                txtperfil_->setFocus();
            else if (alvo == txtperfil_)
                txtqtde_->setFocus();
            else if (alvo == txtqtde_)
                txttamanho_->setFocus();
            else if (alvo == txttamanho_)
                cmdInc_->setFocus();
            else if (alvo == cmdInc_)
                cmdInc_->click();
            else
                return QWidget::eventFilter(alvo, e);
            return true;
        }
        // In the entry boxes a typed "." is a decimal comma.
        if ((alvo == txtqtde_ || alvo == txttamanho_) && k->text() == u"."_s) {
            static_cast<QLineEdit*>(alvo)->insert(u","_s);
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // Uppercasing and the profile lookup happen when the box loses focus, before the length is
        // typed.
        if (alvo == txtperfil_)
            aoSairPerfil();
        else if (alvo == txttamanho_)
            aoSairTamanho();
    }
    return QWidget::eventFilter(alvo, e);
}

void frmPedido::aoSairPerfil()
{
    txtperfil_->setText(txtperfil_->text().toUpper());
    const auto p = lido(db::acharPerfilPedido(banco(), txtperfil_->text()), "profile");
    // An unknown profile leaves the weight at 0, so the Kg/B previewed by aoSairTamanho shows 0
    // until a valid profile is typed.
    gramaPerfil_ = p ? p->grama : 0;
}

void frmPedido::aoSairTamanho()
{
    const QString t = txttamanho_->text().trimmed();
    // Leaving an empty length box gives no warning; linhaDigitada rejects it later.
    if (t.isEmpty())
        return;
    const auto tamanho = ui::lerNumeroDigitado(t);
    if (!tamanho) {
        avisar(ui::mensagemNumeroInvalido(u"Tamanho"_s, t), u"Inclusão"_s);
        txttamanho_->setFocus();
        return;
    }
    // Length times the profile weight: length 6 with `gramaPerfil_` 1.2 gives 7.2 in Kg/B. With
    // quantity 10, Kg Total shows 72. If the quantity is not a number, Kg Total is left unchanged.
    txtkg_->setText(ui::medidaBr(*tamanho * gramaPerfil_));
    if (const auto q = ui::lerNumeroDigitado(txtqtde_->text()))
        txtKgTotal_->setText(ui::medidaBr(*tamanho * gramaPerfil_ * *q));
}

void frmPedido::recarregarNumeros()
{
    numeros_ = lido(db::numerosPedidos(banco()), "order numbers");
}

void frmPedido::limparLinha()
{
    for (QLineEdit* e : {txtperfil_, txtqtde_, txttamanho_, txtkg_, txtKgTotal_})
        e->clear();
    // 0 means "no line chosen", which AlterarLinha and ExcluirLinha refuse.
    linhaEscolhida_ = 0;
    perfilEscolhido_.clear();
    grditens_->clearSelection();
}

void frmPedido::limparCampos()
{
    txtnumpedido_->clear();
    cboclientes_->setCurrentIndex(-1);
    cboclientes_->setEditText({});
    limparLinha();
    // This clears only the totals and lines on screen; `atual_` and the stored order are
    // untouched.
    for (QLineEdit* e : std::as_const(totais_))
        e->clear();
    grditens_->setRowCount(0);
}

void frmPedido::Mostrar()
{
    limparLinha();
    // A failed read and a missing order both give nullopt here.
    const std::optional<db::CabecalhoPedido> c =
        atual_ > 0 ? lido(db::lerPedido(banco(), atual_), "order") : std::nullopt;
    if (!c) {
        // The view falls back to "no order"; the order grid is still redrawn so it matches the
        // stored list.
        atual_ = 0;
        limparCampos();
        preencherGradePedidos();
        return;
    }
    txtnumpedido_->setText(QString::number(c->numero));
    cboclientes_->setEditText(c->cliente);
    totais_.value(u"txtsolido"_s)->setText(c->totalSolido);
    totais_.value(u"txttubolar"_s)->setText(c->totalTubolar);
    totais_.value(u"txtusinado"_s)->setText(c->totalUsinado);
    totais_.value(u"CMNarutal"_s)->setText(c->totalCmNatural);
    // The stored finish is shown as it is: one no longer in the list leaves
    // the list without a choice and is named under it, and the order keeps it
    // (and its stored value) until the user chooses another.
    lblAcabamento_->hide();
    // An empty stored finish leaves the list's current choice as it was.
    if (!c->corAnodizacao.trimmed().isEmpty()) {
        const int i = cboCor_->findText(c->corAnodizacao);
        // findText returns -1 for a finish no longer listed, which clears the list's choice.
        cboCor_->setCurrentIndex(i);
        if (i < 0) {
            lblAcabamento_->setText(u"O acabamento gravado neste pedido (%1) não está mais na "
                                    u"lista de preços. Escolha outro acabamento para recalcular "
                                    u"o valor."_s.arg(c->corAnodizacao));
            lblAcabamento_->show();
        }
    }
    // The lines are drawn after the finish is set, because the totals are computed with
    // `cboCor_`'s current text.
    mostrarLinhas();
    preencherGradePedidos();
}

void frmPedido::mostrarTotais(const db::TotaisPedido& t)
{
    auto por = [this](const char16_t* n, const QString& v) {
        totais_.value(QString::fromUtf16(n))->setText(v);
    };
    por(u"txtsolido", ui::medidaBr(t.solido));
    por(u"txttubolar", ui::medidaBr(t.tubular));
    por(u"txtusinado", ui::medidaBr(t.usinado));
    por(u"CMNarutal", ui::medidaBr(t.cmNatural));
    por(u"txttotal", ui::medidaBr(t.geral));
    por(u"txtValorSolido", ui::dinheiroBr(t.rsSolido.paraDouble()));
    por(u"txtValorTubular", ui::dinheiroBr(t.rsTubular.paraDouble()));
    por(u"txtValorUsinado", ui::dinheiroBr(t.rsUsinado.paraDouble()));
    por(u"TxtCMNatural", ui::dinheiroBr(t.rsCmNatural.paraDouble()));
    por(u"txtValorTotal", ui::dinheiroBr(t.rsTotal.paraDouble()));
    // Without a priced finish, both finish boxes keep their previous text; mostrarLinhas then
    // fills TxtPrecoAnodizacao from the stored order.
    if (t.comAcabamento) {
        por(u"RAlAno", ui::dinheiroBr(t.rsAnodizacao.paraDouble()));
        por(u"TxtPrecoAnodizacao", ui::dinheiroBr(t.rsAluminioAnodizacao.paraDouble()));
    }
}

void frmPedido::AtualizarPedido()
{
    // With no stored order there is nothing to update, so only the line grid is emptied.
    if (atual_ <= 0 || inclusao_) {
        grditens_->setRowCount(0);
        return;
    }
    const db::ResultadoDe<db::TotaisPedido> r =
        db::atualizarPedido(banco(), atual_, cboCor_->currentText());
    if (!r)
        ui::dialogos().mensagem(u"Não foi possível gravar os totais do pedido: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Gravação"_s);
    // The lines and totals are redrawn even after a failed save, so the screen shows what is
    // computed from the stored lines.
    mostrarLinhas();
}

void frmPedido::mostrarLinhas()
{
    grditens_->setRowCount(0);
    if (atual_ <= 0 || inclusao_)
        return;
    // Cells are built in column order, with the line key going to the hidden last column.
    const QList<db::LinhaPedido> linhas = lido(db::linhasPedido(banco(), atual_), "lines");
    grditens_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const db::LinhaPedido& l = linhas.at(i);
        const QStringList valores{l.perfil,
                                  ui::numeroBrLivre(l.quantidade),
                                  ui::medidaBr(l.tamanho),
                                  ui::medidaBr(l.kgBarra),
                                  ui::medidaBr(l.kgTotal),
                                  QString::number(l.chave)};
        for (int c = 0; c < valores.size(); ++c)
            grditens_->setItem(i, c, new QTableWidgetItem(valores.at(c)));
    }
    const db::TotaisPedido t =
        lido(db::calcularTotaisPedido(banco(), atual_, cboCor_->currentText()), "totals");
    mostrarTotais(t);
    // Without a priced finish the stored value stands, shown as money.
    if (const auto c = lido(db::lerPedido(banco(), atual_), "order"); c && !t.comAcabamento) {
        // The stored value is text. When it parses as a number it is shown as money; otherwise the
        // raw text is shown.
        const auto v = ui::lerNumeroBr(c->valorTotalAnodizacao);
        totais_.value(u"TxtPrecoAnodizacao"_s)
            ->setText(v ? ui::dinheiroBr(*v) : c->valorTotalAnodizacao);
    }
}

void frmPedido::preencherGradePedidos()
{
    grdPedidos_->setRowCount(0);
    // One header read per stored number; numbers whose read fails or finds nothing are left out of
    // the grid.
    for (qint64 n : std::as_const(numeros_)) {
        const auto c = lido(db::lerPedido(banco(), n), "order");
        if (!c)
            continue;
        const int i = grdPedidos_->rowCount();
        grdPedidos_->insertRow(i);
        grdPedidos_->setItem(i, 0, new QTableWidgetItem(QString::number(n)));
        grdPedidos_->setItem(i, 1, new QTableWidgetItem(c->cliente));
        grdPedidos_->setItem(i, 2, new QTableWidgetItem(c->totalGeral));
        if (n == atual_)
            grdPedidos_->selectRow(i);
    }
}

void frmPedido::Incluir()
{
    // In grid view, with the fields hidden, an include is silently ignored.
    if (!fraCampos_->isVisible() && fraGrid_->isVisible())
        return;
    if (inclusao_) {
        avisar(u"Para incluir outro registro, grave a inclusão pendente."_s, u"Inclusão"_s);
        return;
    }
    inclusao_ = true;
    // Remembered so that Cancelar can return to this order.
    lembrado_ = atual_;
    limparCampos();
    lblAcabamento_->hide();
    // After Mostrar cleared the choice for an unlisted finish, a new order still starts with the
    // first finish.
    if (cboCor_->currentIndex() < 0 && cboCor_->count() > 0)
        cboCor_->setCurrentIndex(0);
    // Shown only; the order's real number is the one criarPedido returns.
    numeroProposto_ = db::numeroPedidoProposto(banco());
    txtnumpedido_->setText(QString::number(numeroProposto_));
    cboclientes_->setFocus();
}

bool frmPedido::Gravar()
{
    const QString cliente = cboclientes_->currentText().trimmed();
    // Outside an include, there must be a stored order to update.
    if (!inclusao_ && atual_ <= 0) {
        avisar(u"Não há pedido para gravar. Clique em Incluir para começar um pedido."_s,
               u"Gravação"_s);
        return false;
    }
    if (cliente.isEmpty()) {
        avisar(u"Preencha corretamente o cliente."_s, u"Gravação"_s);
        cboclientes_->setFocus();
        return false;
    }
    if (inclusao_) {
        const db::ResultadoDe<qint64> r = db::criarPedido(banco(), cliente, numeroProposto_);
        if (!r) {
            ui::dialogos().mensagem(u"Não foi possível gravar o pedido: "_s + r.mensagem(),
                                    ui::Icone::Erro, u"Gravação"_s);
            return false;
        }
        // `inclusao_` must be cleared before AtualizarPedido, which does nothing while an include
        // is pending. The numbers are reloaded so the grid drawn by Mostrar lists the new order.
        inclusao_ = false;
        recarregarNumeros();
        // The number the database returned, which may differ from the proposal shown.
        atual_ = *r;
        // The new order's totals and finish, as its first save shows them.
        AtualizarPedido();
        Mostrar();
        return true;
    }
    const db::Resultado r = db::gravarClientePedido(banco(), atual_, cliente);
    if (!r) {
        ui::dialogos().mensagem(u"Não foi possível gravar o pedido: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Gravação"_s);
        return false;
    }
    // The customer may have changed, so the totals are recomputed and the order grid redrawn with
    // the new name.
    AtualizarPedido();
    preencherGradePedidos();
    return true;
}

void frmPedido::Cancelar()
{
    if (!inclusao_)
        return;
    inclusao_ = false;
    limparCampos();
    // If the remembered order is 0 or was deleted meanwhile, Mostrar shows an empty window.
    atual_ = lembrado_;
    Mostrar();
}

void frmPedido::Excluir()
{
    if (inclusao_) {
        avisar(u"Para excluir um registro, grave a inclusão pendente."_s, u"Exclusão"_s);
        return;
    }
    if (atual_ <= 0)
        return;
    if (ui::dialogos().mensagem(u"Deseja realmente excluir o pedido "_s + QString::number(atual_) +
                                    u" ? "_s,
                                ui::Icone::Pergunta, {}, ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    const db::Resultado r = db::excluirPedido(banco(), atual_);
    if (!r) {
        ui::dialogos().mensagem(u"Não foi possível excluir o pedido: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Exclusão"_s);
        return;
    }
    recarregarNumeros();
    // After a delete the window moves to the first stored order, or empties when none is left.
    atual_ = numeros_.isEmpty() ? 0 : numeros_.first();
    Mostrar();
}

void frmPedido::Pesquisar()
{
    if (inclusao_) {
        avisar(u"Para pesquisar um registro, grave a inclusão pendente."_s, u"Pesquisa"_s);
        return;
    }
    const std::optional<QString> resposta =
        ui::dialogos().entrada(u"Digite o número do pedido:"_s, u"Pesquisa"_s);
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    bool ok = false;
    const qint64 n = resposta->trimmed().toLongLong(&ok);
    // The numbers are reloaded before the check, so an order stored since the last load is found.
    recarregarNumeros();
    if (ok && numeros_.contains(n)) {
        atual_ = n;
        Mostrar();
        return;
    }
    // A non-numeric or unknown number keeps the current order, redraws it, then says it was not
    // found.
    Mostrar();
    ui::dialogos().mensagem(u"Pedido não encontrado"_s, ui::Icone::Informacao, u"Pesquisa"_s);
}

void frmPedido::Alternar()
{
    if (inclusao_) {
        avisar(u"Para alternar o modo de exibição, grave a inclusão pendente."_s, u"Alternar"_s);
        return;
    }
    // isVisibleTo(this) gives the frame's own visibility, which is correct even while the window
    // itself is hidden.
    const bool grade = !fraGrid_->isVisibleTo(this);
    fraGrid_->setVisible(grade);
    fraCampos_->setVisible(!grade);
    Mostrar();
}

bool frmPedido::podeMover()
{
    if (inclusao_) {
        avisar(u"Para mover o registro, grave a inclusão pendente."_s, u"Movimentação"_s);
        return false;
    }
    // Each move first reloads the stored numbers, so it sees orders added or deleted since the
    // last load.
    recarregarNumeros();
    return true;
}

void frmPedido::irPara(qint64 numero)
{
    if (!podeMover())
        return;
    atual_ = numero;
    Mostrar();
}

void frmPedido::Primeiro()
{
    if (podeMover() && !numeros_.isEmpty()) {
        atual_ = numeros_.first();
        Mostrar();
    }
}

void frmPedido::ultimo()
{
    if (podeMover() && !numeros_.isEmpty()) {
        atual_ = numeros_.last();
        Mostrar();
    }
}

void frmPedido::Anterior()
{
    if (!podeMover() || numeros_.isEmpty())
        return;
    // Scans from the end and takes the first number below `atual_`: with {3, 7, 12} and `atual_` 7
    // this gives 3. With `atual_` 3 nothing matches, and the same order is shown again.
    for (qsizetype i = numeros_.size() - 1; i >= 0; --i) {
        if (numeros_.at(i) < atual_) {
            atual_ = numeros_.at(i);
            break;
        }
    }
    Mostrar();
}

void frmPedido::Proximo()
{
    if (!podeMover() || numeros_.isEmpty())
        return;
    // Takes the first number above `atual_`: with {3, 7, 12} and `atual_` 7 this gives 12. From
    // `atual_` 0 it gives 3.
    for (qint64 n : std::as_const(numeros_)) {
        if (n > atual_) {
            atual_ = n;
            break;
        }
    }
    Mostrar();
}

void frmPedido::aoEscolherLinha(int linha)
{
    auto texto = [this, linha](int c) {
        const QTableWidgetItem* it = grditens_->item(linha, c);
        // A missing cell reads as empty, so an empty key converts to 0, meaning no line is chosen.
        return it ? it->text() : QString();
    };
    txtperfil_->setText(texto(0));
    txtqtde_->setText(texto(1));
    txttamanho_->setText(texto(2));
    txtkg_->setText(texto(3));
    txtKgTotal_->setText(texto(4));
    linhaEscolhida_ = texto(5).toLongLong();
    perfilEscolhido_ = texto(0);
}

std::optional<db::LinhaPedido> frmPedido::linhaDigitada()
{
    const QString perfil = txtperfil_->text().trimmed();
    const QString qtde = txtqtde_->text().trimmed();
    const QString tam = txttamanho_->text().trimmed();
    const auto q = ui::lerNumeroDigitado(qtde);
    const auto t = ui::lerNumeroDigitado(tam);
    // An empty box asks to be filled; a text that is no number is named.
    auto recusa = [](const QString& rotulo, const QString& texto, const QString& dica) {
        return texto.isEmpty() ? dica : ui::mensagemNumeroInvalido(rotulo, texto);
    };
    auto falhar = [](const QString& msg, const QString& titulo, QLineEdit* foco) {
        avisar(msg, titulo);
        foco->setFocus();
        return std::optional<db::LinhaPedido>();
    };
    // Only the first failing check is reported. The order is: length and quantity must be numbers,
    // the profile must be filled, the quantity above 0, the length above 0 and below 9, and the
    // profile must exist.
    if (!t)
        return falhar(recusa(u"Tamanho"_s, tam,
                             u"Preencha corretamente o campo Tamanho com um valor numérico."_s),
                      u"Inclusão"_s, txttamanho_);
    if (!q)
        return falhar(
            recusa(u"Qtde"_s, qtde, u"Preencha corretamente o campo Qtde com um valor numérico."_s),
            u"Inclusão"_s, txtqtde_);
    if (perfil.isEmpty())
        return falhar(u"Preencha um Perfil."_s, {}, txtperfil_);
    if (*q <= 0)
        return falhar(u"A quantidade deve ser maior que zero."_s, u"Inclusão"_s, txtqtde_);
    if (*t <= 0)
        return falhar(u"O tamanho deve ser maior que zero."_s, u"Inclusão"_s, txttamanho_);
    // A length of 8.99 passes and 9 is refused.
    if (*t >= 9)
        return falhar(u"O tamanho deve ser menor que 9."_s, {}, txttamanho_);
    const auto p = lido(db::acharPerfilPedido(banco(), perfil), "profile");
    if (!p)
        return falhar(u"Digite um perfil válido."_s, {}, txtperfil_);
    db::LinhaPedido l;
    // The line is stored uppercase. Weights, for example: length 6 and profile weight 1.2 give 7.2
    // per bar; with 10 bars the total is 72.
    l.perfil = perfil.toUpper();
    l.quantidade = *q;
    l.tamanho = *t;
    l.kgBarra = *t * p->grama;
    l.kgTotal = l.kgBarra * *q;
    txtperfil_->setText(l.perfil);
    txtkg_->setText(ui::medidaBr(l.kgBarra));
    txtKgTotal_->setText(ui::medidaBr(l.kgTotal));
    return l;
}

void frmPedido::IncluirLinha()
{
    // The line is checked before anything is stored, so a bad line never creates an order.
    std::optional<db::LinhaPedido> l = linhaDigitada();
    if (!l)
        return;
    // The order is stored first; a line never goes to an order not stored.
    if (inclusao_ && !Gravar())
        return;
    // Reached when no include is pending and no order is shown.
    if (atual_ <= 0) {
        avisar(u"Inclua e grave um pedido antes de incluir perfis."_s, u"Inclusão"_s);
        return;
    }
    const db::Resultado r = db::incluirLinhaPedido(banco(), atual_, *l, cboCor_->currentText());
    if (!r) {
        ui::dialogos().mensagem(u"Não foi possível incluir o perfil: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Inclusão"_s);
        return;
    }
    // After a successful insert the boxes are emptied and the focus returns to the profile for the
    // next line.
    mostrarLinhas();
    limparLinha();
    txtperfil_->setFocus();
}

void frmPedido::AlterarLinha()
{
    // A line must first be chosen in the grid, which sets `linhaEscolhida_`.
    if (linhaEscolhida_ <= 0 || atual_ <= 0) {
        avisar(u"Escolha o perfil a ser alterado !!!"_s);
        return;
    }
    std::optional<db::LinhaPedido> l = linhaDigitada();
    if (!l)
        return;
    // The chosen line's key tells alterarLinhaPedido which stored line to replace.
    l->chave = linhaEscolhida_;
    const db::Resultado r = db::alterarLinhaPedido(banco(), atual_, *l, cboCor_->currentText());
    if (!r)
        ui::dialogos().mensagem(u"Não foi possível alterar o perfil: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Gravação"_s);
    // Redrawn and cleared whether or not the change succeeded.
    mostrarLinhas();
    limparLinha();
}

void frmPedido::ExcluirLinha()
{
    if (linhaEscolhida_ <= 0 || atual_ <= 0) {
        avisar(u"Escolha o perfil a ser excluído !!!"_s);
        return;
    }
    if (ui::dialogos().mensagem(u"Deseja realmente excluir o perfil "_s + perfilEscolhido_ +
                                    u" ? "_s,
                                ui::Icone::Pergunta, {}, ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    const db::Resultado r =
        db::excluirLinhaPedido(banco(), atual_, linhaEscolhida_, cboCor_->currentText());
    if (!r)
        ui::dialogos().mensagem(u"Não foi possível excluir o perfil: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Exclusão"_s);
    // Redrawn and cleared whether or not the delete succeeded, so a stale key is not reused.
    mostrarLinhas();
    limparLinha();
}

void frmPedido::ImprimirPedido()
{
    // Only a stored order with no include pending can be marked for printing.
    if (inclusao_ || atual_ <= 0) {
        avisar(u"Grave o pedido antes de imprimir."_s, u"Impressão"_s);
        return;
    }
    const db::Resultado r = db::marcarPedidoParaImpressao(banco(), atual_);
    if (!r) {
        ui::dialogos().mensagem(u"Não foi possível preparar a impressão: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Impressão"_s);
        return;
    }
    // Inside an MDI area the subwindow is closed; `inclusao_` is false here, so closeEvent lets
    // the close through.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
    // The window prints nothing itself; the marked order is opened through the reports menu.
    ui::dialogos().mensagem(
        u"Abra esse relatório no menu 'Relatórios'/'Pedidos avulsos'/'Pedido avulso de Barras'"_s);
}

void frmPedido::closeEvent(QCloseEvent* e)
{
    // While an include is pending the close is refused; ignore() keeps the window open with its
    // fields.
    if (inclusao_) {
        avisar(u"Existe uma inclusão pendente. Grave o registro ou cancele a "
               u"operação antes de "
               u"fechar."_s,
               u"Fechar"_s);
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace costing
