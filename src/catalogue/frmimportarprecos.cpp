/*
 * Builds the price-import window and drives its steps. A chosen file is read into linhas_ by
 * carregarArquivo, and adivinhar fills the column spin boxes from the guessed header. visualizar
 * asks the database layer for a preview, which mostrarPrevia lays out as a grid, and aplicar
 * writes that preview after a confirmation. Every change of table, accessory code or column runs
 * invalidar, which drops temPrevia_ and disables Aplicar, so a write needs a new Visualizar over
 * the current options. adicionarImportarPrecos adds a menu action that opens a new window on each
 * trigger.
 */
#include "catalogue/frmimportarprecos.h"

#include "db/conexao.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {

const QString kTitulo = u"Importar Tabela de Preços"_s;

// Makes a read-only preview cell. Numeric cells are right-aligned so the values line up by their
// last digit.
QTableWidgetItem* celula(const QString& texto, bool numero = false)
{
    auto* i = new QTableWidgetItem(texto);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

frmImportarPrecos::frmImportarPrecos(AbridorRelatorio abrirRelatorio, QWidget* pai)
    : QWidget(pai), abrirRelatorio_(std::move(abrirRelatorio))
{
    setObjectName(u"frmImportarPrecos"_s);
    setWindowTitle(kTitulo);
    // Closing the window deletes it. This frees each window that adicionarImportarPrecos creates
    // with new.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* grade = new QGridLayout;
    // linha counts grid rows. The post-increment on the last widget of a row moves the next
    // addWidget calls to the following row.
    int linha = 0;
    txtArquivo_ = new QLineEdit(this);
    txtArquivo_->setObjectName(u"txtArquivo"_s);
    txtArquivo_->setReadOnly(true);
    auto* cmdProcurar = new QPushButton(u"Procurar..."_s, this);
    cmdProcurar->setObjectName(u"cmdProcurar"_s);
    connect(cmdProcurar, &QPushButton::clicked, this, &frmImportarPrecos::procurar);
    grade->addWidget(new QLabel(u"Arquivo (CSV ou XLSX):"_s, this), linha, 0);
    grade->addWidget(txtArquivo_, linha, 1, 1, 3);
    grade->addWidget(cmdProcurar, linha++, 4);

    cboTabela_ = new QComboBox(this);
    cboTabela_->setObjectName(u"cboTabela"_s);
    // Each item carries its db::TabelaPrecos value as data, which opcoes(), adivinhar and
    // invalidar read back with currentData. The first item, Perfis, is the table shown at start.
    cboTabela_->addItem(u"Perfis (preço por metro)"_s, int(db::TabelaPrecos::Perfis));
    cboTabela_->addItem(u"Acessórios (preço de custo)"_s, int(db::TabelaPrecos::Acessorios));
    cboTabela_->addItem(u"Vidros (preço e preço de custo)"_s, int(db::TabelaPrecos::Vidros));
    cboCodigoAcessorio_ = new QComboBox(this);
    cboCodigoAcessorio_->setObjectName(u"cboCodigoAcessorio"_s);
    // Only the db::CodigoAcessorio stored as each item's data reaches opcoes(); the shown label
    // plays no part in the import.
    cboCodigoAcessorio_->addItem(u"KORVALD"_s, int(db::CodigoAcessorio::Proprio));
    cboCodigoAcessorio_->addItem(u"Santa Marina"_s, int(db::CodigoAcessorio::Alcoa));
    cboCodigoAcessorio_->addItem(u"Blindex"_s, int(db::CodigoAcessorio::Udineze));
    cboCodigoAcessorio_->addItem(u"Outro"_s, int(db::CodigoAcessorio::Fermax));
    grade->addWidget(new QLabel(u"Tabela:"_s, this), linha, 0);
    grade->addWidget(cboTabela_, linha, 1);
    grade->addWidget(new QLabel(u"Código do acessório:"_s, this), linha, 2);
    grade->addWidget(cboCodigoAcessorio_, linha++, 3);

    // Builds one column spin box beside its label in the current grid row. The value is one-based,
    // and 0 shows the dash instead of a number. opcoes() subtracts 1, so 0 becomes -1 (no column)
    // and 3 becomes column index 2.
    auto spin = [&](const QString& nome, const QString& rotulo, int col) {
        auto* s = new QSpinBox(this);
        s->setObjectName(nome);
        s->setRange(0, 999);
        s->setSpecialValueText(u"—"_s);
        auto* caixa = new QHBoxLayout;
        caixa->addWidget(new QLabel(rotulo, this));
        caixa->addWidget(s);
        grade->addLayout(caixa, linha, col);
        return s;
    };
    spnCodigo_ = spin(u"spnColunaCodigo"_s, u"Coluna do código:"_s, 1);
    spnPreco_ = spin(u"spnColunaPreco"_s, u"Coluna do preço:"_s, 2);
    spnCusto_ = spin(u"spnColunaCusto"_s, u"Coluna do custo (vidros):"_s, 3);
    auto* cmdVisualizar = new QPushButton(u"Visualizar"_s, this);
    cmdVisualizar->setObjectName(u"cmdVisualizar"_s);
    connect(cmdVisualizar, &QPushButton::clicked, this, &frmImportarPrecos::visualizar);
    grade->addWidget(cmdVisualizar, linha++, 4);

    // Seven columns, matching the header labels below. Changed rows and refused rows both fill all
    // seven, which lets mostrarPrevia colour every cell.
    grdPrevia_ = new QTableWidget(0, 7, this);
    grdPrevia_->setObjectName(u"grdPrevia"_s);
    grdPrevia_->setHorizontalHeaderLabels({u"Linha"_s, u"Código"_s, u"Descrição"_s, u"Campo"_s,
                                           u"Preço anterior"_s, u"Preço novo"_s, u"Variação %"_s});
    grdPrevia_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdPrevia_->verticalHeader()->hide();
    grdPrevia_->setSelectionBehavior(QAbstractItemView::SelectRows);

    lblResumo_ = new QLabel(this);
    lblResumo_->setObjectName(u"lblResumo"_s);
    cmdAplicar_ = new QPushButton(u"Aplicar"_s, this);
    cmdAplicar_->setObjectName(u"cmdAplicar"_s);
    // Aplicar stays off until mostrarPrevia finds at least one price that changes.
    cmdAplicar_->setEnabled(false);
    connect(cmdAplicar_, &QPushButton::clicked, this, &frmImportarPrecos::aplicar);
    auto* cmdImprimir = new QPushButton(u"Imprimir Importações"_s, this);
    cmdImprimir->setObjectName(u"cmdImprimirImportacoes"_s);
    // Without a report opener the button is disabled, and imprimirImportacoes checks the opener
    // again.
    cmdImprimir->setEnabled(bool(abrirRelatorio_));
    connect(cmdImprimir, &QPushButton::clicked, this, &frmImportarPrecos::imprimirImportacoes);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lblResumo_, 1);
    rodape->addWidget(cmdImprimir);
    rodape->addWidget(cmdAplicar_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addWidget(grdPrevia_, 1);
    layout->addLayout(rodape);

    // A change of table or column makes the preview stale.
    auto invalidar = [this] {
        temPrevia_ = false;
        cmdAplicar_->setEnabled(false);
        // The accessory code matters only for the accessories table, and the cost column only for
        // glass. Each control is therefore enabled just for its own table.
        cboCodigoAcessorio_->setEnabled(cboTabela_->currentData().toInt() ==
                                        int(db::TabelaPrecos::Acessorios));
        spnCusto_->setEnabled(cboTabela_->currentData().toInt() == int(db::TabelaPrecos::Vidros));
    };
    // Qt runs slots in connection order, so this invalidar runs before the re-guess connected
    // next.
    connect(cboTabela_, &QComboBox::currentIndexChanged, this, invalidar);
    // Another table may read other columns of the same list (glass: the cost).
    connect(cboTabela_, &QComboBox::currentIndexChanged, this, [this] {
        // With no loaded file there are no rows to guess from.
        if (!arquivo_.isEmpty())
            adivinhar();
    });
    connect(cboCodigoAcessorio_, &QComboBox::currentIndexChanged, this, invalidar);
    // adivinhar's setValue calls also come through here, so a re-guess that moves a column also
    // invalidates the preview.
    for (QSpinBox* s : {spnCodigo_, spnPreco_, spnCusto_})
        connect(s, &QSpinBox::valueChanged, this, invalidar);
    // Runs once so the enabled state of the accessory code and cost controls matches the initial
    // table.
    invalidar();
    resize(900, 560);
}

// Turns the controls into import options. Spin values are one-based, so subtracting 1 gives
// zero-based column indexes, and an empty spin gives -1. The cost column is forced to -1 unless
// the table is glass, whatever its spin holds.
db::OpcoesImportacao frmImportarPrecos::opcoes() const
{
    db::OpcoesImportacao o;
    o.tabela = db::TabelaPrecos(cboTabela_->currentData().toInt());
    o.codigoAcessorio = db::CodigoAcessorio(cboCodigoAcessorio_->currentData().toInt());
    o.colunas.codigo = spnCodigo_->value() - 1;
    o.colunas.preco = spnPreco_->value() - 1;
    o.colunas.custo = o.tabela == db::TabelaPrecos::Vidros ? spnCusto_->value() - 1 : -1;
    o.colunas.cabecalho = cabecalho_;
    return o;
}

bool frmImportarPrecos::carregarArquivo(const QString& arquivo)
{
    const db::ResultadoDe<QList<QVariantList>> lidas = db::lerListaPrecos(arquivo);
    // On a read failure nothing is replaced: arquivo_, linhas_ and the shown file name keep their
    // earlier values.
    if (!lidas) {
        ui::dialogos().mensagem(lidas.mensagem(), ui::Icone::Erro, kTitulo);
        return false;
    }
    arquivo_ = arquivo;
    linhas_ = *lidas;
    txtArquivo_->setText(QDir::toNativeSeparators(arquivo));
    // The guess uses the table chosen at this moment. Changing the table later guesses again over
    // the same in-memory rows.
    adivinhar();
    lblResumo_->setText(
        u"%1 linha(s) lida(s). Confira as colunas e clique em Visualizar."_s.arg(linhas_.size()));
    return true;
}

void frmImportarPrecos::adivinhar()
{
    // Guessed indexes are zero-based, with -1 for a column not found. Adding 1 turns -1 into 0,
    // which the spin shows as its dash.
    const db::ColunasPrecos c =
        db::adivinharColunas(linhas_, db::TabelaPrecos(cboTabela_->currentData().toInt()));
    cabecalho_ = c.cabecalho;
    spnCodigo_->setValue(c.codigo + 1);
    spnPreco_->setValue(c.preco + 1);
    spnCusto_->setValue(c.custo + 1);
    // Only the shown grid rows are cleared. previa_ keeps its contents until the next successful
    // Visualizar.
    grdPrevia_->setRowCount(0);
}

void frmImportarPrecos::procurar()
{
    const QString arquivo = ui::dialogos().abrirArquivo(
        kTitulo, QDir::homePath(), u"Tabelas de preços (*.csv *.xlsx *.txt);;Todos (*)"_s);
    // A cancelled dialog returns an empty path and leaves the loaded list as it was.
    if (!arquivo.isEmpty())
        carregarArquivo(arquivo);
}

void frmImportarPrecos::visualizar()
{
    // Nothing has been loaded yet, so the user is warned and the preview state is left as it is.
    if (arquivo_.isEmpty()) {
        ui::dialogos().mensagem(u"Escolha o arquivo da tabela de preços."_s, ui::Icone::Aviso,
                                kTitulo);
        return;
    }
    ui::dialogos().cursorEspera();
    // Compares the in-memory rows linhas_ with the current database prices, using the options as
    // the controls stand now. The cursor is restored before the result is checked, so every path
    // ends with the normal cursor.
    const db::ResultadoDe<db::PreviaPrecos> p =
        db::preverImportacao(db::ConexaoBanco::banco(), linhas_, opcoes());
    ui::dialogos().cursorNormal();
    // A failed preview leaves previa_ and temPrevia_ untouched.
    if (!p) {
        ui::dialogos().mensagem(p.mensagem(), ui::Icone::Aviso, kTitulo);
        return;
    }
    previa_ = *p;
    // temPrevia_ is set here and cleared by invalidar; aplicar writes only while it is true.
    temPrevia_ = true;
    mostrarPrevia();
}

void frmImportarPrecos::mostrarPrevia()
{
    // Rows are laid out in three blocks: changes, then unknown codes, then unreadable prices. With
    // 3 changes, 2 unknown and 1 unreadable, total is 6, and rows 0–2, 3–4 and 5 hold the three
    // blocks.
    const qsizetype total =
        previa_.mudancas.size() + previa_.desconhecidas.size() + previa_.ilegiveis.size();
    grdPrevia_->setRowCount(int(total));
    int r = 0;
    for (const db::MudancaPreco& m : previa_.mudancas) {
        const auto v = m.variacao();
        grdPrevia_->setItem(r, 0, celula(QString::number(m.linhaArquivo), true));
        grdPrevia_->setItem(r, 1, celula(m.codigo));
        grdPrevia_->setItem(r, 2, celula(m.descricao));
        grdPrevia_->setItem(r, 3, celula(m.campo));
        grdPrevia_->setItem(r, 4, celula(ui::moedaBr(m.anterior), true));
        grdPrevia_->setItem(r, 5, celula(ui::moedaBr(m.novo), true));
        // The variation column is left blank when variacao() gives no value; otherwise it shows
        // one decimal.
        grdPrevia_->setItem(r, 6, celula(v ? ui::numeroBr(*v, 1) : QString(), true));
        ++r;
    }
    // A refused line shows its reason under Descrição and its raw price text under Preço novo.
    // Every column gets an item, even an empty one, because the colouring loop calls item(r, c) on
    // all seven.
    auto recusada = [&](const db::LinhaRecusada& l, const QString& motivo) {
        grdPrevia_->setItem(r, 0, celula(QString::number(l.linhaArquivo), true));
        grdPrevia_->setItem(r, 1, celula(l.codigo));
        grdPrevia_->setItem(r, 2, celula(motivo));
        grdPrevia_->setItem(r, 3, celula(QString()));
        grdPrevia_->setItem(r, 4, celula(QString()));
        grdPrevia_->setItem(r, 5, celula(l.valor, true));
        grdPrevia_->setItem(r, 6, celula(QString()));
        for (int c = 0; c < 7; ++c)
            grdPrevia_->item(r, c)->setForeground(QColor(0xB0, 0x20, 0x20));
        ++r;
    };
    for (const db::LinhaRecusada& l : previa_.desconhecidas)
        recusada(l, u"Código não encontrado"_s);
    for (const db::LinhaRecusada& l : previa_.ilegiveis)
        recusada(l, u"Preço ilegível"_s);
    grdPrevia_->resizeColumnsToContents();
    // Unchanged prices are only counted, never listed, so this summary is the only place they
    // appear.
    lblResumo_->setText(u"%1 preço(s) mudam, %2 sem alteração, %3 código(s) não encontrado(s), "
                        u"%4 preço(s) ilegível(is)."_s.arg(previa_.mudancas.size())
                            .arg(previa_.iguais)
                            .arg(previa_.desconhecidas.size())
                            .arg(previa_.ilegiveis.size()));
    cmdAplicar_->setEnabled(!previa_.mudancas.isEmpty());
}

void frmImportarPrecos::aplicar()
{
    // temPrevia_ is false after any option change, so a preview built with other columns or
    // another table is not written.
    if (!temPrevia_ || previa_.mudancas.isEmpty())
        return;
    // The default answer is Não, so pressing Enter without choosing does not write.
    const ui::Resposta r = ui::dialogos().perguntar(
        u"Gravar %1 preço(s) novo(s) da tabela %2?"_s.arg(previa_.mudancas.size())
            .arg(QFileInfo(arquivo_).fileName()),
        kTitulo, ui::Botoes::SimNao, ui::Resposta::Nao);
    if (r != ui::Resposta::Sim)
        return;
    ui::dialogos().cursorEspera();
    // The returned value is shown as the import's number. The count of changed prices comes from
    // previa_, not from the database.
    const db::ResultadoDe<qint64> n =
        db::aplicarImportacao(db::ConexaoBanco::banco(), previa_, arquivo_);
    ui::dialogos().cursorNormal();
    if (!n) {
        ui::dialogos().mensagem(u"Nenhum preço foi alterado.\n"_s + n.mensagem(), ui::Icone::Erro,
                                kTitulo);
        return;
    }
    ui::dialogos().mensagem(
        u"Importação %1 gravada: %2 preço(s) alterado(s)."_s.arg(*n).arg(previa_.mudancas.size()),
        ui::Icone::Informacao, kTitulo);
    // The list is read again over the new prices: nothing is left to change.
    visualizar();
}

void frmImportarPrecos::imprimirImportacoes()
{
    // Does nothing without an opener. The report gets the parameter numero set to 0.
    if (abrirRelatorio_)
        abrirRelatorio_(u"REL62.rpt"_s, {{u"numero"_s, 0}});
}

void adicionarImportarPrecos(QMenu* menu, QWidget* principal, AbridorRelatorio abrirRelatorio)
{
    // A null menu gets no action.
    if (!menu)
        return;
    QAction* a = menu->addAction(u"Importar Tabela de Preços..."_s);
    a->setObjectName(u"mnuImportarPrecos"_s);
    // The lambda holds copies of principal and the opener, and the connection's context is menu,
    // so the action lives as long as the menu. Each trigger builds a new window with no parent.
    QObject::connect(a, &QAction::triggered, menu, [principal, abrirRelatorio] {
        auto* janela = new frmImportarPrecos(abrirRelatorio);
        // The MDI area is the first QMdiArea found among principal's descendants. Without
        // principal or an area, the window opens as a top-level window.
        auto* mdi = principal ? principal->findChild<QMdiArea*>() : nullptr;
        if (mdi) {
            QMdiSubWindow* sub = mdi->addSubWindow(janela);
            // The subwindow gets the same 900×560 size the constructor gives the form.
            sub->resize(900, 560);
            sub->show();
        } else {
            janela->show();
        }
        janela->activateWindow();
    });
}

} // namespace catalogue
