/*
 * Lets a person type the numeric measures of a product's item variables. prepararVariaveis splits
 * the variable lines into all lines and the indexes of those whose formula is a plain number. The
 * dialog lists only those editable lines in a grid, one row each, plus a trailing empty row. A
 * chosen row fills the variable, observation and measure boxes; inserir writes the typed measure
 * back into both the grid and entradas_. salvar checks every editable line before accepting, and
 * linhas() then merges the edited measures into the full list at their original positions.
 */
#include "quotes/frmdesvidro.h"

#include "db/conexao.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"
#include "quotes/leitura.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quotes {
namespace {

// Grid columns in the order of the per-row values, widths and captions below; the first and last
// columns are hidden.
enum ColunaGrade {
    CVazia,
    CVariavel,
    CLigacao,
    CObservacao,
    CMinimo,
    CMaximo,
    CMedida,
    CSequencia
};

// A line with a blank LIGAÇÃO belongs to no group, and salvar then requires a non-zero measure.
bool semGrupo(const QString& ligacao)
{
    return ligacao.trimmed().isEmpty();
}

} // namespace

bool ehMedidaNumerica(const QString& medida)
{
    return ui::lerNumeroBr(medida).has_value();
}

// A formula that only repeats its own variable name (say "L" for variable "l", compared trimmed
// and case-insensitive) becomes "0", which then parses as a number. That makes the line editable.
// Only lines with a numeric formula get their position in todas recorded in entradas.
PreparacaoVariaveis prepararVariaveis(QList<db::VariavelItem> linhas)
{
    PreparacaoVariaveis p;
    for (db::VariavelItem& l : linhas) {
        if (l.formula.trimmed().compare(l.variavel.trimmed(), Qt::CaseInsensitive) == 0)
            l.formula = u"0"_s;
        if (ehMedidaNumerica(l.formula))
            p.entradas << int(p.todas.size());
        p.todas << l;
    }
    return p;
}

// indices_[i] is the position in todas_ of entradas_[i]; linhas() relies on this pairing to write
// the edited measures back.
FrmDesVidro::FrmDesVidro(const QString& produto, PreparacaoVariaveis preparacao, QWidget* pai)
    : QDialog(pai), produto_(produto), todas_(std::move(preparacao.todas)),
      indices_(std::move(preparacao.entradas))
{
    for (int i : std::as_const(indices_))
        entradas_ << todas_.at(i);
    setObjectName(u"FrmDesVidro"_s);
    setWindowTitle(u"Variáveis do Produto "_s + produto);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* raiz = new QVBoxLayout(this);
    auto* caixas = new QGridLayout;
    cbovar_ = new QComboBox(this);
    cbovar_->setObjectName(u"cbovar"_s);
    cbovar_->setEditable(true);
    for (const db::VariavelItem& l : std::as_const(entradas_))
        cbovar_->addItem(l.variavel);
    // Starts with a single space, which the edit-text handler treats as blank, so no observation
    // lookup runs for it.
    cbovar_->setEditText(u" "_s);
    txtdesVar_ = new QLineEdit(this);
    txtdesVar_->setObjectName(u"txtdesVar"_s);
    txtdesVar_->setReadOnly(true);
    medVar_ = new QLineEdit(this);
    medVar_->setObjectName(u"medVar"_s);
    medVar_->installEventFilter(this);
    caixas->addWidget(new QLabel(u"VARIÁVEL"_s, this), 0, 0);
    caixas->addWidget(new QLabel(u"Observação"_s, this), 0, 1);
    caixas->addWidget(new QLabel(u"MEDIDA"_s, this), 0, 2);
    caixas->addWidget(cbovar_, 1, 0);
    caixas->addWidget(txtdesVar_, 1, 1);
    caixas->addWidget(medVar_, 1, 2);
    auto* cmdAltAce = new QPushButton(u"OK !!! Inserir Medida"_s, this);
    cmdAltAce->setObjectName(u"cmdAltAce"_s);
    cmdAltAce->setAutoDefault(false);
    caixas->addWidget(cmdAltAce, 1, 3);
    raiz->addLayout(caixas);

    // Column labels stand above the grid as captions of their own.
    auto* rotulos = new QHBoxLayout;
    // The widths are shared by the caption row and the grid columns, so the captions line up over
    // the visible columns. Width 0 goes to the two hidden columns.
    const int larguras[] = {0, 53, 80, 267, 73, 73, 167, 0};
    const char16_t* titulos[] = {
        u"",       u"VARIÁVEL", u"LIGAÇÃO", u"Observação", u"Limite Mínimo", u"Limite Máximo",
        u"MEDIDA", u""};
    for (int c = CVariavel; c <= CMedida; ++c) {
        auto* l = new QLabel(QString::fromUtf16(titulos[c]), this);
        l->setFixedWidth(larguras[c]);
        rotulos->addWidget(l);
    }
    rotulos->addStretch();
    raiz->addLayout(rotulos);

    // One row per editable line plus an extra empty row at the bottom. linhasVariaveis() subtracts
    // that extra row.
    grade_ = new QTableWidget(int(entradas_.size()) + 1, 8, this);
    grade_->setObjectName(u"DBGrid1"_s);
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < 8; ++c)
        grade_->setColumnWidth(c, larguras[c]);
    grade_->setColumnHidden(CVazia, true);
    grade_->setColumnHidden(CSequencia, true);
    for (int r = 0; r < entradas_.size(); ++r) {
        const db::VariavelItem& l = entradas_.at(r);
        const QString valores[] = {QString(),
                                   l.variavel,
                                   l.ligacao,
                                   l.observacao,
                                   ui::numeroBrLivre(l.lminimo),
                                   ui::numeroBrLivre(l.lmaximo),
                                   l.formula,
                                   QString::number(l.sequencia)};
        for (int c = 0; c < 8; ++c)
            grade_->setItem(r, c, new QTableWidgetItem(valores[c]));
    }
    grade_->setMinimumWidth(740);
    raiz->addWidget(grade_);

    auto* botoes = new QHBoxLayout;
    salvar_ = new QPushButton(u"Salvar e Encerrar Operação"_s, this);
    salvar_->setObjectName(u"Command2"_s);
    auto* figura = new QPushButton(u"Visualizar a Figura"_s, this);
    figura->setObjectName(u"Command3"_s);
    figura->setAutoDefault(false);
    auto* cancelar = new QPushButton(u"Cancelar"_s, this);
    cancelar->setObjectName(u"Command4"_s);
    cancelar->setAutoDefault(false);
    auto* fechar = new QPushButton(u"FECHAR"_s, this);
    fechar->setObjectName(u"Command1"_s);
    fechar->hide();
    botoes->addWidget(salvar_);
    botoes->addWidget(figura);
    botoes->addStretch();
    botoes->addWidget(cancelar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    // Both a click and a keyboard move load the row into the edit boxes.
    connect(grade_, &QTableWidget::cellClicked, this, [this](int r, int) { selecionarLinha(r); });
    connect(grade_, &QTableWidget::currentCellChanged, this,
            [this](int r, int, int, int) { selecionarLinha(r); });
    connect(cmdAltAce, &QPushButton::clicked, this, &FrmDesVidro::inserirMedida);
    connect(salvar_, &QPushButton::clicked, this, &FrmDesVidro::salvar);
    connect(figura, &QPushButton::clicked, this, &FrmDesVidro::visualizarFigura);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Typing a variable name looks up its observation in the store. The box is left unchanged when
    // the lookup yields nothing.
    connect(cbovar_, &QComboBox::editTextChanged, this, [this](const QString& nome) {
        if (nome.trimmed().isEmpty())
            return;
        if (const auto obs =
                lido(db::observacaoVariavel(db::ConexaoBanco::banco(), produto_, nome.trimmed())))
            txtdesVar_->setText(*obs);
    });
    // Enter outside the measure box saves, because the other buttons are not auto-default.
    salvar_->setDefault(true);
    salvar_->setFocus();
}

int FrmDesVidro::linhasVariaveis() const
{
    return grade_->rowCount() - 1;
}

// Clears the boxes first, so choosing the empty last row, no row (-1) or a row with a non-numeric
// measure leaves them blank.
void FrmDesVidro::selecionarLinha(int linha)
{
    cbovar_->setEditText(u" "_s);
    txtdesVar_->setText(u" "_s);
    medVar_->clear();
    if (linha < 0 || linha >= linhasVariaveis())
        return;
    const QString medida = grade_->item(linha, CMedida)->text();
    if (!ehMedidaNumerica(medida))
        return;
    // This triggers the store lookup for the observation, and the next line then replaces it with
    // the grid's own observation.
    cbovar_->setEditText(grade_->item(linha, CVariavel)->text());
    txtdesVar_->setText(grade_->item(linha, CObservacao)->text());
    medVar_->setText(ui::numeroBrLivre(ui::lerNumeroBr(medida).value_or(0)));
    medVar_->setFocus();
}

bool FrmDesVidro::eventFilter(QObject* alvo, QEvent* evento)
{
    // The box shows the measure as a person writes it ("1500", "0,25"); the
    // line keeps it with a decimal point, as the calculation reads it.
    if (alvo == medVar_ && evento->type() == QEvent::FocusOut) {
        // On focus-out, a readable number is rewritten in display form; text that cannot be read
        // stays as typed.
        if (const auto v = ui::lerNumeroDigitado(medVar_->text()))
            medVar_->setText(ui::numeroBrLivre(*v));
    }
    // Enter in the measure box inserts the measure typed, then saves.
    if (alvo == medVar_ && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // An empty box saves straight away, and a failed insert keeps the dialog open for
            // correction. The key is consumed either way, so the dialog's default button does not
            // also fire.
            if (medVar_->text().trimmed().isEmpty() || inserir())
                salvar();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

void FrmDesVidro::aviso(const QString& texto, const QString& titulo)
{
    ui::dialogos().mensagem(texto, ui::Icone::Aviso, titulo, ui::Botoes::Ok);
}

void FrmDesVidro::inserirMedida()
{
    inserir();
}

bool FrmDesVidro::inserir()
{
    const int linha = grade_->currentRow();
    // Reports success when there is no valid current row, so Enter still saves in that case.
    if (linhasVariaveis() <= 0 || linha < 0 || linha >= linhasVariaveis())
        return true; // nothing to insert into
    const QString digitado = medVar_->text();
    const auto valor = ui::lerNumeroDigitado(digitado);
    if (!valor) {
        // An empty box and an unreadable number get different warnings, and focus returns to the
        // box in both cases.
        aviso(digitado.trimmed().isEmpty() ? u"Preencha corretamente a medida da variável."_s
                                           : ui::mensagemNumeroInvalido(u"MEDIDA"_s, digitado),
              u"Inclusão"_s);
        medVar_->setFocus();
        return false;
    }
    // Stored with a decimal point and up to 15 significant digits; for example 0,25 typed becomes
    // "0.25" and 1500 stays "1500".
    const QString medida = QString::number(*valor, 'g', 15);
    grade_->item(linha, CMedida)->setText(medida);
    entradas_[linha].formula = medida;
    cbovar_->setEditText(u" "_s);
    txtdesVar_->clear();
    medVar_->clear();
    return true;
}

// Stops at the first failing line and shows its message; accept() is reached only when every
// editable line passes.
void FrmDesVidro::salvar()
{
    for (const db::VariavelItem& l : std::as_const(entradas_)) {
        const QString medida = l.formula.trimmed();
        if (semGrupo(l.ligacao)) {
            // The test is on the text "0" exactly, as prepararVariaveis writes it for a formula
            // that only names its own variable.
            if (ehMedidaNumerica(medida) && medida == u"0"_s) {
                ui::dialogos().mensagem(
                    u"Existem valores 0 na MEDIDA da VARIÁVEL ( "_s + l.variavel +
                    u" ) . Quando a linha não tem fórmula de LIGAÇÃO é Obrigatório o "
                    u"preenchimento da MEDIDA. Preencha corretamente para continuar."_s);
                return;
            }
        } else if (!ehMedidaNumerica(medida)) {
            ui::dialogos().mensagem(
                u"Você preencheu valores do Grupo "_s + l.ligacao +
                u" errado. Preencha Corretamente com um valor numérico, maior ou igual a 0 para "
                u"continuar."_s);
            return;
        }
    }
    accept();
}

// Returns every line in its original order, with each editable line's formula replaced by its
// current measure. For example, if indices_ is {2, 5}, entradas_[1] goes to position 5. Commas are
// turned into points there.
QList<db::VariavelItem> FrmDesVidro::linhas() const
{
    QList<db::VariavelItem> r = todas_;
    for (int i = 0; i < entradas_.size(); ++i)
        r[indices_.at(i)].formula = ui::virgulaParaPonto(entradas_.at(i).formula.trimmed());
    return r;
}

// Opens a modal viewer of the product's stored figure, scaled to fit 600×450 while keeping its
// proportions.
void FrmDesVidro::visualizarFigura()
{
    const QByteArray bytes = lido(db::figuraProduto(db::ConexaoBanco::banco(), produto_));
    QDialog visor(this);
    visor.setObjectName(u"DESVIS"_s);
    visor.setWindowTitle(produto_);
    auto* l = new QVBoxLayout(&visor);
    auto* figura = new QLabel(&visor);
    figura->setObjectName(u"picFigura"_s);
    QPixmap p;
    // Empty bytes or data that does not decode as an image show a text instead of the figure.
    if (!bytes.isEmpty() && p.loadFromData(bytes))
        figura->setPixmap(p.scaled(600, 450, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        figura->setText(u"Figura não disponível."_s);
    l->addWidget(figura);
    visor.exec();
}

} // namespace quotes
