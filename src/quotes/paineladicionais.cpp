/*
 * Keeps the additional bars and accessories of the quote on screen in two grids, each loaded from
 * the store with one blank row after the stored ones. Each grid has boxes above it for one row.
 * Selecting a row copies it into the boxes, and Incluir, Alterar and Excluir write through the db
 * functions and then reload the grid. This keeps barras_ and acessorios_ indexed by the same rows
 * as the grids. The window passes a callback that reports the quote on screen, and the panel asks
 * it at each command. Nothing is written while a new quote is pending or when the sale number is
 * not positive.
 */
#include "quotes/paineladicionais.h"

#include "db/conexao.h"
#include "db/produtos.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"
#include "quotes/campos.h"
#include "quotes/leitura.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quotes {
namespace {

// Returns the shared connection from db::ConexaoBanco, fetched anew at each call.
QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// A warning with an OK button only, used for input the user must correct.
void aviso(const QString& texto, const QString& titulo)
{
    ui::dialogos().mensagem(texto, ui::Icone::Aviso, titulo, ui::Botoes::Ok);
}

} // namespace

// The callback is stored and asked at each command, so the panel follows whichever quote the
// window shows at that moment.
PainelAdicionais::PainelAdicionais(std::function<VendaNaTela()> venda, QWidget* pai)
    : QFrame(pai), vendaNaTela_(std::move(venda))
{
    auto* painel = this;
    setObjectName(u"fraAdicionais"_s);
    auto* raiz = new QVBoxLayout(painel);
    raiz->addWidget(new QLabel(u"As duas tabelas a seguir servem para incluisão de acessórios e "
                               u"perfis, além dos que já serão calculados neste orçamento."_s,
                               painel));
    auto* linha = new QHBoxLayout;
    fraBarras_ = new QFrame(painel);
    fraBarras_->setObjectName(u"fraBarras"_s);
    auto* lb = new QGridLayout(fraBarras_);
    txtBar_ = caixa(u"txtBar"_s, fraBarras_);
    txtTamBar_ = caixa(u"txtTamBar"_s, fraBarras_);
    txtQtdBar_ = caixa(u"txtQtdBar"_s, fraBarras_);
    chkBAR_ = new QCheckBox(u"Comprar"_s, fraBarras_);
    chkBAR_->setObjectName(u"chkBAR"_s);
    lb->addWidget(new QLabel(u"Perfil"_s, fraBarras_), 0, 0);
    lb->addWidget(new QLabel(u"Tamanho (m)"_s, fraBarras_), 0, 1);
    lb->addWidget(new QLabel(u"Qtde"_s, fraBarras_), 0, 2);
    lb->addWidget(txtBar_, 1, 0);
    lb->addWidget(txtTamBar_, 1, 1);
    lb->addWidget(txtQtdBar_, 1, 2);
    lb->addWidget(chkBAR_, 1, 3);
    auto* inc = botao(u"cmdIncBar"_s, u"Incluir"_s, fraBarras_);
    auto* alt = botao(u"cmdAltBar"_s, u"Alterar"_s, fraBarras_);
    auto* exc = botao(u"cmdExcBar"_s, u"Excluir"_s, fraBarras_);
    lb->addWidget(inc, 2, 0);
    lb->addWidget(alt, 2, 1);
    lb->addWidget(exc, 2, 2);
    // Starts with one row, the blank entry row. Column 5 holds each bar's sequence number and,
    // like the empty column 0, is hidden.
    grdBar_ = new QTableWidget(1, 6, fraBarras_);
    grdBar_->setObjectName(u"grdBar"_s);
    grdBar_->setHorizontalHeaderLabels(
        {QString(), u"Perfil"_s, u"Tamanho (m)"_s, u"Qtde"_s, u"Comprar"_s, QString()});
    grdBar_->verticalHeader()->hide();
    grdBar_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBar_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBar_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBar_->setColumnHidden(0, true);
    grdBar_->setColumnHidden(5, true);
    lb->addWidget(grdBar_, 3, 0, 1, 4);
    linha->addWidget(fraBarras_);

    linha->addWidget(montarAcessorios());
    raiz->addLayout(linha);
    raiz->addStretch();

    // Only the three bar boxes are filtered, so Enter moves between them (see eventFilter); the
    // accessory boxes keep the default Enter.
    for (QWidget* w : std::initializer_list<QWidget*>{txtBar_, txtTamBar_, txtQtdBar_})
        w->installEventFilter(this);
    // Upper-cases on leaving the box; validarBarra upper-cases again, so a code typed and saved
    // without leaving the box is still stored upper-cased.
    connect(txtBar_, &QLineEdit::editingFinished, this,
            [this] { txtBar_->setText(txtBar_->text().toUpper()); });
    connect(inc, &QPushButton::clicked, this, &PainelAdicionais::incluirBarra);
    connect(alt, &QPushButton::clicked, this, &PainelAdicionais::alterarBarra);
    connect(exc, &QPushButton::clicked, this, &PainelAdicionais::excluirBarra);
    // Only the new row is used. The boxes are cleared first, so choosing the blank last row leaves
    // them empty for a new bar. Example: with 2 bars, rows 0 and 1 fill the boxes, and row 2
    // clears them.
    connect(grdBar_, &QTableWidget::currentCellChanged, this, [this](int r) {
        limparBarra();
        if (r < 0 || r >= barras_.size())
            return;
        const db::BarraAdicional& b = barras_.at(r);
        txtBar_->setText(b.perfil);
        // The box gets ui::numeroBrLivre, while the grid column uses ui::medidaBr for the same
        // size.
        txtTamBar_->setText(ui::numeroBrLivre(b.medida));
        txtQtdBar_->setText(ui::numeroBrLivre(b.qtde));
        chkBAR_->setChecked(b.comprar);
    });
}

// Builds the accessory frame on the same pattern as the bars, without a size column.
QWidget* PainelAdicionais::montarAcessorios()
{
    fraAce2_ = new QFrame(this);
    fraAce2_->setObjectName(u"Ace2"_s);
    auto* la = new QGridLayout(fraAce2_);
    la->addWidget(new QLabel(u"Acessórios Adicionais"_s, fraAce2_), 0, 0, 1, 3);
    txtAce_ = caixa(u"txtAce"_s, fraAce2_);
    txtQtdAce_ = caixa(u"txtQtdAce"_s, fraAce2_);
    chkAce_ = new QCheckBox(u"Comprar"_s, fraAce2_);
    chkAce_->setObjectName(u"chkAce"_s);
    la->addWidget(new QLabel(u"Acessório"_s, fraAce2_), 1, 0);
    la->addWidget(new QLabel(u"Qtde"_s, fraAce2_), 1, 1);
    la->addWidget(txtAce_, 2, 0);
    la->addWidget(txtQtdAce_, 2, 1);
    la->addWidget(chkAce_, 2, 2);
    auto* inc = botao(u"cmdIncAce"_s, u"Incluir"_s, fraAce2_);
    auto* alt = botao(u"cmdAltAce2"_s, u"Alterar"_s, fraAce2_);
    auto* exc = botao(u"cmdExcAce"_s, u"Excluir"_s, fraAce2_);
    la->addWidget(inc, 3, 0);
    la->addWidget(alt, 3, 1);
    la->addWidget(exc, 3, 2);
    // Five columns with the sequence in hidden column 4; it starts with the single blank entry
    // row.
    grdAce_ = new QTableWidget(1, 5, fraAce2_);
    grdAce_->setObjectName(u"grdAce"_s);
    grdAce_->setHorizontalHeaderLabels(
        {QString(), u"Acessório"_s, u"Qtde"_s, u"Comprar"_s, QString()});
    grdAce_->verticalHeader()->hide();
    grdAce_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAce_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAce_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAce_->setColumnHidden(0, true);
    grdAce_->setColumnHidden(4, true);
    la->addWidget(grdAce_, 4, 0, 1, 3);

    connect(txtAce_, &QLineEdit::editingFinished, this,
            [this] { txtAce_->setText(txtAce_->text().toUpper()); });
    connect(inc, &QPushButton::clicked, this, &PainelAdicionais::incluirAcessorio);
    connect(alt, &QPushButton::clicked, this, &PainelAdicionais::alterarAcessorio);
    connect(exc, &QPushButton::clicked, this, &PainelAdicionais::excluirAcessorio);
    // Same rule as the bar grid: clear the boxes, then fill them only for a stored row, not for
    // the blank last one.
    connect(grdAce_, &QTableWidget::currentCellChanged, this, [this](int r) {
        limparAcessorio();
        if (r < 0 || r >= acessorios_.size())
            return;
        const db::AcessorioAdicional& a = acessorios_.at(r);
        txtAce_->setText(a.acessorio);
        txtQtdAce_->setText(ui::numeroBrLivre(a.qtde));
        chkAce_->setChecked(a.comprar);
    });
    return fraAce2_;
}

PainelAdicionais::~PainelAdicionais()
{
    // The children outlive this part of the object while QWidget deletes
    // them: their signals must not reach a panel already half destroyed.
    const QList<QObject*> filhos = findChildren<QObject*>();
    // findChildren searches recursively, so every descendant is cut off, including lambdas that
    // were connected with this panel as their context.
    for (QObject* f : filhos)
        QObject::disconnect(f, nullptr, this, nullptr);
}

// Fills both grids for sale n. A sale number of zero or below gives two empty grids with just the
// blank row.
void PainelAdicionais::carregar(qint64 venda)
{
    carregarBarras(venda);
    carregarAcessorios(venda);
}

// Empties both lists and grids without reading the store, leaving each grid with only its blank
// entry row.
void PainelAdicionais::limpar()
{
    barras_.clear();
    grdBar_->clearContents();
    grdBar_->setRowCount(1);
    acessorios_.clear();
    grdAce_->clearContents();
    grdAce_->setRowCount(1);
}

// Enter in a bar box goes on to the next one.
bool PainelAdicionais::eventFilter(QObject* alvo, QEvent* evento)
{
    // Enter moves the focus along txtBar_, txtTamBar_, txtQtdBar_ and then chkBAR_, and the event
    // is consumed. Other keys and other objects go on to QFrame.
    if (evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            const QList<QWidget*> barras = {txtBar_, txtTamBar_, txtQtdBar_, chkBAR_};
            // indexOf gives -1 for a watched object outside the list, which the next test rejects.
            const int j = int(barras.indexOf(static_cast<QWidget*>(alvo)));
            if (j >= 0 && j + 1 < barras.size()) {
                barras.at(j + 1)->setFocus();
                return true;
            }
        }
    }
    return QFrame::eventFilter(alvo, evento);
}

void PainelAdicionais::carregarBarras(qint64 n)
{
    barras_.clear();
    // Only a positive sale is read, so a new quote or no quote shows an empty grid with nothing to
    // write against.
    if (n > 0)
        barras_ = lido(db::barrasDaVenda(banco(), n));
    grdBar_->clearContents();
    // One extra row for entering a new bar. Example: 3 stored bars give 4 rows, the last one
    // blank.
    grdBar_->setRowCount(int(barras_.size()) + 1);
    for (int r = 0; r < barras_.size(); ++r) {
        const db::BarraAdicional& b = barras_.at(r);
        // Column 5 shows the sequence, but the commands take it from barras_ at the same row, not
        // from the cell.
        const QString v[] = {QString(),
                             b.perfil,
                             ui::medidaBr(b.medida),
                             ui::numeroBrLivre(b.qtde),
                             b.comprar ? u"X"_s : QString(),
                             QString::number(b.sequencia)};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(v[c]);
            if (c == 2 || c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdBar_->setItem(r, c, item);
        }
    }
}

void PainelAdicionais::carregarAcessorios(qint64 n)
{
    acessorios_.clear();
    if (n > 0)
        acessorios_ = lido(db::acessoriosDaVenda(banco(), n));
    grdAce_->clearContents();
    grdAce_->setRowCount(int(acessorios_.size()) + 1);
    for (int r = 0; r < acessorios_.size(); ++r) {
        const db::AcessorioAdicional& a = acessorios_.at(r);
        const QString v[] = {QString(), a.acessorio, ui::numeroBrLivre(a.qtde),
                             a.comprar ? u"X"_s : QString(), QString::number(a.sequencia)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(v[c]);
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdAce_->setItem(r, c, item);
        }
    }
}

// ---------------------------------------------------- additional bars

void PainelAdicionais::limparBarra()
{
    txtBar_->clear();
    txtTamBar_->clear();
    txtQtdBar_->clear();
    chkBAR_->setChecked(false);
}

// Checks the name, the register, the size and then the quantity, stopping at the first failure
// with a message and, for bad input, the focus on the box at fault. *b is filled only when all
// checks pass. Its sequence is left for the caller to set.
bool PainelAdicionais::validarBarra(db::BarraAdicional* b)
{
    const QString titulo = u"Inclusão"_s;
    const QString perfil = txtBar_->text().trimmed().toUpper();
    if (perfil.isEmpty()) {
        aviso(u"Preencha corretamente o campo Perfil."_s, titulo);
        txtBar_->setFocus();
        return false;
    }
    // A failed lookup is an error from the store and is reported as such without moving the focus;
    // a lookup that runs but finds nothing is a typing error.
    const db::ResultadoDe<bool> perfilExiste = db::perfilExiste(banco(), perfil);
    if (!perfilExiste) {
        ui::dialogos().mensagem(perfilExiste.mensagem(), ui::Icone::Erro, titulo, ui::Botoes::Ok);
        return false;
    }
    if (!*perfilExiste) {
        aviso(u"O Perfil '"_s + perfil + u"' não  foi encontrado no Cadastro de Perfis."_s, titulo);
        txtBar_->setFocus();
        return false;
    }
    const auto tam = medida(txtTamBar_->text());
    // The size must be readable, above 0 and at most 9. Example: 9 and 0,5 pass, while 0 or 9,5
    // are refused. An empty result means medida could not read the text.
    if (!tam || *tam <= 0 || *tam > 9) {
        aviso(recusa(u"Tamanho"_s, txtTamBar_->text(),
                     u"Preencha corretamente o campo Tamanho com um valor maior que 0,000 e menor "
                     u"que 9,000."_s),
              titulo);
        txtTamBar_->setFocus();
        return false;
    }
    // Whole bars only: the purchase list counts them.
    const auto qtd = medida(txtQtdBar_->text());
    // Example: 3 passes, while 2,5 is refused because its truncation is 2.
    if (!qtd || *qtd <= 0 || *qtd != std::trunc(*qtd)) {
        aviso(recusa(u"Qtde"_s, txtQtdBar_->text(),
                     u"Preencha corretamente o campo Qtde com um valor numérico maior que 0."_s),
              titulo);
        txtQtdBar_->setFocus();
        return false;
    }
    b->perfil = perfil;
    b->medida = *tam;
    b->qtde = *qtd;
    b->comprar = chkBAR_->isChecked();
    return true;
}

// A pending new quote gets a warning. A sale number of zero or below is refused without one.
bool PainelAdicionais::podeIncluirAdicional()
{
    const VendaNaTela v = vendaNaTela_();
    if (v.inclusaoPendente) {
        aviso(u"Grave o orçamento antes de incluir perfis ou acessórios adicionais."_s,
              u"Inclusão"_s);
        return false;
    }
    return v.venda > 0;
}

void PainelAdicionais::incluirBarra()
{
    if (!podeIncluirAdicional())
        return;
    // Asked again after the checks, so the sale written is the one shown when the command runs.
    const qint64 venda = vendaNaTela_().venda;
    db::BarraAdicional b;
    if (!validarBarra(&b))
        return;
    // On failure the boxes keep what was typed, so the user can correct it and try again.
    if (const auto incluida = db::incluirBarra(banco(), venda, b); !incluida) {
        ui::dialogos().mensagem(u"Não foi possível incluir o perfil.\n"_s + incluida.mensagem(),
                                ui::Icone::Erro, u"Inclusão"_s, ui::Botoes::Ok);
        return;
    }
    // Reloads from the store so the grid shows the new row with the sequence the store gave it.
    limparBarra();
    carregarBarras(venda);
}

void PainelAdicionais::alterarBarra()
{
    // Needs a stored row; the blank last row has no entry in barras_ and is refused.
    const int r = grdBar_->currentRow();
    if (!podeIncluirAdicional() || r < 0 || r >= barras_.size())
        return;
    const qint64 venda = vendaNaTela_().venda;
    db::BarraAdicional b;
    if (!validarBarra(&b))
        return;
    // The stored row is matched by the sequence of the selected row; the validated values replace
    // the rest.
    b.sequencia = barras_.at(r).sequencia;
    if (const db::Resultado feito = db::alterarBarra(banco(), venda, b); !feito) {
        ui::dialogos().mensagem(u"Não foi possível alterar o perfil.\n"_s + feito.mensagem(),
                                ui::Icone::Erro, u"Inclusão"_s, ui::Botoes::Ok);
        return;
    }
    limparBarra();
    carregarBarras(venda);
}

void PainelAdicionais::excluirBarra()
{
    const int r = grdBar_->currentRow();
    const VendaNaTela v = vendaNaTela_();
    // Excluir does not call podeIncluirAdicional: a pending new quote is only treated as sale 0,
    // which stops here without a warning.
    const qint64 venda = v.inclusaoPendente ? 0 : v.venda;
    if (venda <= 0 || r < 0 || r >= barras_.size())
        return;
    // Asked with an empty title; only Sim goes on.
    if (ui::dialogos().mensagem(u"Confirma exclusão do Perfil '"_s + barras_.at(r).perfil +
                                    u"' ?"_s,
                                ui::Icone::Pergunta, {}, ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    if (const db::Resultado feito = db::excluirBarra(banco(), venda, barras_.at(r).sequencia);
        !feito)
        ui::dialogos().mensagem(u"Não foi possível excluir o perfil.\n"_s + feito.mensagem(),
                                ui::Icone::Erro, u"Exclusão"_s, ui::Botoes::Ok);
    // Reloads even after a failed delete, so the grid shows what the store really holds.
    limparBarra();
    carregarBarras(venda);
}

// ------------------------------------------------ additional accessories

void PainelAdicionais::limparAcessorio()
{
    txtAce_->clear();
    txtQtdAce_->clear();
    chkAce_->setChecked(false);
}

// Same order as validarBarra, without a size. The quantity only has to be above 0, so fractions
// pass; for example, 0,5 is accepted.
bool PainelAdicionais::validarAcessorio(db::AcessorioAdicional* a)
{
    const QString titulo = u"Inclusão"_s;
    const QString codigo = txtAce_->text().trimmed().toUpper();
    if (codigo.isEmpty()) {
        aviso(u"Preencha corretamente o campo Acessório."_s, titulo);
        txtAce_->setFocus();
        return false;
    }
    const db::ResultadoDe<bool> acessorioExiste = db::acessorioExiste(banco(), codigo);
    if (!acessorioExiste) {
        ui::dialogos().mensagem(acessorioExiste.mensagem(), ui::Icone::Erro, titulo,
                                ui::Botoes::Ok);
        return false;
    }
    if (!*acessorioExiste) {
        aviso(u"O Acessório '"_s + codigo + u"' não foi encontrado no Cadastro de Acessórios."_s,
              titulo);
        txtAce_->setFocus();
        return false;
    }
    const auto qtd = medida(txtQtdAce_->text());
    if (!qtd || *qtd <= 0) {
        aviso(recusa(u"Qtde"_s, txtQtdAce_->text(),
                     u"Preencha corretamente o campo Qtde com um valor numérico maior que 0."_s),
              titulo);
        txtQtdAce_->setFocus();
        return false;
    }
    a->acessorio = codigo;
    a->qtde = *qtd;
    a->comprar = chkAce_->isChecked();
    return true;
}

void PainelAdicionais::incluirAcessorio()
{
    if (!podeIncluirAdicional())
        return;
    db::AcessorioAdicional a;
    if (!validarAcessorio(&a))
        return;
    // The sale comes straight from the callback, which podeIncluirAdicional has just checked.
    if (const auto incluido = db::incluirAcessorio(banco(), vendaNaTela_().venda, a); !incluido) {
        ui::dialogos().mensagem(u"Não foi possível incluir o acessório.\n"_s + incluido.mensagem(),
                                ui::Icone::Erro, u"Inclusão"_s, ui::Botoes::Ok);
        return;
    }
    limparAcessorio();
    carregarAcessorios(vendaNaTela_().venda);
}

void PainelAdicionais::alterarAcessorio()
{
    const int r = grdAce_->currentRow();
    if (!podeIncluirAdicional() || r < 0 || r >= acessorios_.size())
        return;
    db::AcessorioAdicional a;
    if (!validarAcessorio(&a))
        return;
    a.sequencia = acessorios_.at(r).sequencia;
    if (const db::Resultado feito = db::alterarAcessorio(banco(), vendaNaTela_().venda, a);
        !feito) {
        ui::dialogos().mensagem(u"Não foi possível alterar o acessório.\n"_s + feito.mensagem(),
                                ui::Icone::Erro, u"Inclusão"_s, ui::Botoes::Ok);
        return;
    }
    limparAcessorio();
    carregarAcessorios(vendaNaTela_().venda);
}

void PainelAdicionais::excluirAcessorio()
{
    const int r = grdAce_->currentRow();
    const VendaNaTela v = vendaNaTela_();
    // A pending new quote counts as sale 0, so the delete is skipped silently, as for bars.
    const qint64 venda = v.inclusaoPendente ? 0 : v.venda;
    if (venda <= 0 || r < 0 || r >= acessorios_.size())
        return;
    if (ui::dialogos().mensagem(
            u"Confirma exclusão do Acessório '"_s + acessorios_.at(r).acessorio + u"' ?"_s,
            ui::Icone::Pergunta, u"Exclusão"_s, ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    if (const db::Resultado feito =
            db::excluirAcessorio(banco(), venda, acessorios_.at(r).sequencia);
        !feito)
        ui::dialogos().mensagem(u"Não foi possível excluir o acessório.\n"_s + feito.mensagem(),
                                ui::Icone::Erro, u"Exclusão"_s, ui::Botoes::Ok);
    // Reloaded even after a failure, as for bars.
    limparAcessorio();
    carregarAcessorios(vendaNaTela_().venda);
}

} // namespace quotes
