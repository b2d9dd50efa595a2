/*
 * Edits the price tables. The aluminium panel holds 25 boxes, five species by five payment terms,
 * in the same order as colunas(): Mostrar loads the one stored row into them, ZeraTudo fills the
 * term boxes and Gravar checks all 25 and writes them back through db::gravarLinhaUnica. The
 * finish and glass forms share FormularioTabelaPrecos, a QTableView over ModeloPrecos. The model
 * loads the rows from a db::ArmazemRegistros and writes each edited cell at once. In each loaded
 * row, field 0 is the record key and field c + 1 is the value of grid column c.
 */
#include "catalogue/frmprecos.h"

#include "db/conexao.h"
#include "db/esquema.h"
#include "db/linhaunica.h"
#include "db/precos.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {

// Table of the single aluminium row, used both by the read in Mostrar and by the write in Gravar.
const QString kAluminio = u"precos aluminio"_s;

// One species row of the aluminium panel: its caption, the prefix of its box names, the base
// column of its five prices, and the message shown when its cash price is blank.
struct Especie {
    const char16_t* rotulo;
    const char16_t* caixa;
    const char16_t* coluna;
    const char16_t* mensagem;
};
// The order here fixes the panel rows, the column order of colunas() and the species index i / 5
// used in Gravar.
constexpr Especie kEspecies[] = {
    {u"Tubular", u"txtTUB", u"tubolar", u"Preencha corretamente o preço Tubular à vista."},
    {u"Sólido", u"txtSOL", u"solido", u"Preencha corretamente o preço Sólido à vista."},
    {u"Sol/Nat", u"txtSOLN", u"sol/mat", u"Preencha corretamente o preço Sólido Natural à vista."},
    {u"Cm", u"txtCM", u"Cm2", u"Preencha corretamente o preço Contra Marco à vista."},
    {u"Uzin", u"txtUZ", u"usinado", u"Preencha corretamente o preço Usinado à vista."},
};
// Captions of the five terms. Index 0 is the cash term, the only box that can be typed in. Gravar
// also uses these, with spaces collapsed, to name a box in its messages.
constexpr const char16_t* kPrazos[] = {u"R$  à vista", u"R$ Entr/30", u"R$ 0/30", u"R$ Entr/30/60",
                                       u"R$ 0/30/60"};

// An invalid or null value gives an empty text, so an unset price shows as a blank box rather than
// as 0.
QString numeroParaTexto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return ui::numeroBrLivre(v.toDouble());
}

// textEdited fires only for user edits, not for setText, so the rewrite does not run the handler
// again; the caret goes back to where it was.
void pontoViraVirgula(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& s) {
        if (!s.contains(u'.'))
            return;
        const int pos = e->cursorPosition();
        e->setText(ui::pontoParaVirgula(s));
        e->setCursorPosition(pos);
    });
}

} // namespace

// ---- aluminium ----

QStringList frmPrcAluminios::colunas()
{
    // The cash term uses the base column and the other terms add '_' and the term number:
    // "tubolar" gives tubolar, tubolar_2 … tubolar_5, so five species give 25 names in box order.
    QStringList c;
    for (const Especie& e : kEspecies)
        for (int prazo = 1; prazo <= 5; ++prazo)
            c << (prazo == 1 ? QString::fromUtf16(e.coluna)
                             : QString::fromUtf16(e.coluna) + u'_' + QString::number(prazo));
    return c;
}

// Term captions go on row 0 from column 1, and each species gets a row from row 1 with its label
// in column 0. Box names join the prefix, '0' and the term, e.g. txtTUB01 to txtTUB05. Boxes are
// appended to caixas_ species by species, then term by term, matching colunas(), and Mostrar loads
// the stored prices once everything exists.
frmPrcAluminios::frmPrcAluminios(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"frmPrcAluminios"_s);
    setWindowTitle(u"Preços de Alumínio"_s);
    painel_ = new QWidget(this);
    painel_->setObjectName(u"fraCampos"_s);
    auto* grade = new QGridLayout(painel_);
    for (int p = 0; p < 5; ++p)
        grade->addWidget(new QLabel(QString::fromUtf16(kPrazos[p]), painel_), 0, p + 1);
    int linha = 1;
    for (const Especie& e : kEspecies) {
        grade->addWidget(new QLabel(QString::fromUtf16(e.rotulo), painel_), linha, 0);
        for (int p = 1; p <= 5; ++p) {
            auto* c = new QLineEdit(painel_);
            c->setObjectName(QString::fromUtf16(e.caixa) + u'0' + QString::number(p));
            c->setToolTip(u"Para atualizar um preço, basta digitá-lo e salvar o registro"_s);
            c->setAlignment(Qt::AlignRight);
            c->setMaximumWidth(110);
            // Only the cash price is typed; the terms are shown.
            c->setEnabled(p == 1);
            pontoViraVirgula(c);
            grade->addWidget(c, linha, p);
            caixas_ << c;
        }
        ++linha;
    }
    // The note spans all six columns below the last species row.
    grade->addWidget(
        new QLabel(u"Obs.: O preço nesta tabela deverá estar com o IPI incluso"_s, painel_), linha,
        0, 1, 6);
    // The panel is placed by hand in resizeEvent, not by a layout of the form, so it is sized to
    // its contents here.
    painel_->adjustSize();
    Mostrar();
}

// Centres the panel at its size hint. When the form is smaller than the hint, the offset is
// clamped to 0 and the panel sticks to the top-left. E.g. width 800 and hint width 500 give x =
// 150.
void frmPrcAluminios::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize t = painel_->sizeHint();
    painel_->setGeometry(std::max(0, (width() - t.width()) / 2),
                         std::max(0, (height() - t.height()) / 2), t.width(), t.height());
}

void frmPrcAluminios::Mostrar()
{
    // r holds either a failure or an optional row. A failed read only shows the message and leaves
    // the boxes as they are.
    const auto r = db::lerLinhaUnica(db::ConexaoBanco::banco(), kAluminio, colunas());
    if (!r) {
        ui::dialogos().mensagem(u"Não foi possível ler os preços: "_s + r.mensagem(),
                                ui::Icone::Erro, windowTitle(), ui::Botoes::Ok);
        return;
    }
    // An empty table has no row, and the boxes keep their text.
    if (!r->has_value())
        return;
    const QStringList c = colunas();
    // Box i takes the value of column i, so caixas_ and colunas() must stay in the same order.
    for (int i = 0; i < c.size(); ++i)
        caixas_.at(i)->setText(numeroParaTexto((**r).value(c.at(i))));
}

void frmPrcAluminios::ZeraTudo()
{
    // Only the disabled term boxes are touched: a blank or unreadable term price becomes "0",
    // while the cash boxes keep what was typed.
    for (QLineEdit* c : std::as_const(caixas_))
        if (!c->isEnabled() && !ui::lerNumeroDigitado(c->text()))
            c->setText(u"0"_s);
}

bool frmPrcAluminios::Gravar()
{
    // A cash price must be a number and any price typed must be one: a
    // mistyped one is refused, never stored as 0. An empty term price is 0.
    for (int i = 0; i < caixas_.size(); ++i) {
        QLineEdit* c = caixas_.at(i);
        // Box index to species and term: i = 7 gives species 1 (Sólido) and term 2 ("R$ 0/30").
        const int especie = i / 5;
        const int prazo = i % 5;
        const QString t = c->text();
        // A readable number passes in any box; a blank passes only in a term box, prazo 0 being
        // the cash price.
        if (ui::lerNumeroDigitado(t) || (prazo > 0 && t.trimmed().isEmpty()))
            continue;
        // A blank cash price gets the species' own message. Anything else unreadable names the
        // species and the term, e.g. "Sólido - R$ 0/30", together with the text typed.
        const QString msg = t.trimmed().isEmpty()
                                ? QString::fromUtf16(kEspecies[especie].mensagem)
                                : ui::mensagemNumeroInvalido(
                                      QString::fromUtf16(kEspecies[especie].rotulo) + u" - "_s +
                                          QString::fromUtf16(kPrazos[prazo]).simplified(),
                                      t);
        ui::dialogos().mensagem(msg, ui::Icone::Aviso, u"Gravação"_s, ui::Botoes::Ok);
        // The first bad box gets focus and nothing is stored.
        c->setFocus();
        return false;
    }
    // The term boxes are zeroed on screen before the values are taken; value_or(0.0) covers any
    // box that is still unreadable.
    ZeraTudo();
    const QStringList c = colunas();
    QVariantHash v;
    for (int i = 0; i < c.size(); ++i)
        v.insert(c.at(i), ui::lerNumeroDigitado(caixas_.at(i)->text()).value_or(0.0));
    // All 25 columns go in one call.
    const db::Resultado r = db::gravarLinhaUnica(db::ConexaoBanco::banco(), kAluminio, v);
    if (!r) {
        ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Gravação"_s, ui::Botoes::Ok);
        return false;
    }
    return true;
}

// ---- the grids ----

class ModeloPrecos : public QAbstractTableModel {
public:
    // For each grid column, numero_ marks a column whose schema type is neither text nor memo, and
    // moeda_ marks a money column. A table or column missing from the schema gives false for both,
    // so that column is shown and stored as text.
    ModeloPrecos(const db::ArmazemRegistros* armazem, const QList<ColunaPreco>& colunas,
                 QString nomeChave, QString titulo, QObject* pai)
        : QAbstractTableModel(pai), armazem_(armazem), nomeChave_(std::move(nomeChave)),
          titulo_(std::move(titulo))
    {
        const db::Tabela* t = db::tabela(armazem_->origem().tabela);
        for (const ColunaPreco& c : colunas) {
            colunas_ << c.coluna;
            rotulos_ << c.rotulo;
            const db::Coluna* col = t ? t->coluna(c.coluna) : nullptr;
            numero_ << (col && col->tipo != db::Tipo::Texto && col->tipo != db::Tipo::Memo);
            moeda_ << (col && col->tipo == db::Tipo::Moeda);
        }
    }

    // The model is reset even when the read fails, leaving an empty grid. The message comes after
    // endResetModel, so the view is consistent while the box is open.
    void carregar()
    {
        const auto r = armazem_->listar(colunas_);
        beginResetModel();
        linhas_ = r ? *r : QList<QVariantList>();
        endResetModel();
        if (!r)
            ui::dialogos().mensagem(u"Não foi possível ler os preços: "_s + r.mensagem(),
                                    ui::Icone::Erro, titulo_, ui::Botoes::Ok);
    }
    // Field 0 of the row, or an invalid QVariant for a row out of range.
    QVariant chave(int linha) const
    {
        return linha >= 0 && linha < linhas_.size() ? linhas_.at(linha).value(0) : QVariant();
    }
    // Linear search by QVariant equality. Returns -1 when no loaded row has the key, e.g. after a
    // failed reload.
    int linhaDaChave(const QVariant& k) const
    {
        for (int i = 0; i < linhas_.size(); ++i)
            if (linhas_.at(i).value(0) == k)
                return i;
        return -1;
    }

    // A flat table: a valid parent has no children.
    int rowCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() ? 0 : int(linhas_.size());
    }
    int columnCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() ? 0 : int(colunas_.size());
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && s >= 0 && s < rotulos_.size())
            return rotulos_.at(s);
        return QAbstractTableModel::headerData(s, o, papel);
    }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (!i.isValid())
            return {};
        // Field 0 is the key, so grid column c reads field c + 1.
        const QVariant v = linhas_.at(i.row()).value(i.column() + 1);
        if (papel == Qt::DisplayRole || papel == Qt::EditRole) {
            if (!numero_.at(i.column()))
                return v.toString();
            // Money is formatted as currency for display only. The editor gets the plain number,
            // so currency text never comes back through setData. A null money value falls through
            // and shows blank.
            if (moeda_.at(i.column()) && papel == Qt::DisplayRole && !v.isNull())
                return ui::dinheiroBr(v.toDouble());
            return numeroParaTexto(v);
        }
        // Number columns are right-aligned.
        if (papel == Qt::TextAlignmentRole && numero_.at(i.column()))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        // Every valid cell, the key included, is editable; setData decides what is stored.
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags;
    }
    // Stores the cell at once; a price with letters, or a key that is blank,
    // not a whole number above 0 (a finish number) or another row's, is
    // refused and nothing changes.
    bool setData(const QModelIndex& i, const QVariant& valor, int papel) override
    {
        // Only edits coming from the editor are handled.
        if (!i.isValid() || papel != Qt::EditRole)
            return false;
        const QString coluna = colunas_.at(i.column());
        const bool ehChave = coluna == armazem_->origem().colunaChave;
        // A column that is neither numeric nor the key is stored as the typed text.
        QVariant novo = valor.toString();
        // Stays empty unless the key changes.
        db::PassoTransacao levarAosUsos;
        if (ehChave) {
            const std::optional<QVariant> k = chaveDigitada(i.row(), valor.toString());
            if (!k)
                return false;
            const QVariant antiga = chave(i.row());
            novo = *k;
            // The same key as text, e.g. "5" retyped over 5, leaves nothing to store, and the edit
            // counts as done.
            if (novo.toString() == antiga.toString())
                return true;
            const bool numerica = numero_.at(i.column());
            // Runs inside the update's transaction and carries the old value to the new one. A
            // numeric key is carried as a finish number, a text key as a glass name.
            levarAosUsos = [antiga, novo, numerica](const QSqlDatabase& b, const QVariant&) {
                return numerica
                           ? db::levarNumeroAcabamento(b, antiga.toLongLong(), novo.toLongLong())
                           : db::levarNomeVidro(b, antiga.toString(), novo.toString());
            };
        } else if (numero_.at(i.column())) {
            const QString t = valor.toString();
            // A blank number is stored as 0; text with letters is refused with its message and
            // nothing changes.
            if (t.trimmed().isEmpty()) {
                novo = 0.0;
            } else if (const auto n = ui::lerNumeroDigitado(t)) {
                novo = *n;
            } else {
                ui::dialogos().mensagem(
                    ui::mensagemNumeroInvalido(
                        headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString(), t),
                    ui::Icone::Aviso, titulo_, ui::Botoes::Ok);
                return false;
            }
        }
        // The row is found by its key before the cached row changes, so during a key edit this is
        // still the old key.
        const db::Resultado r = armazem_->atualizar(chave(i.row()), {{coluna, novo}}, levarAosUsos);
        if (!r) {
            ui::dialogos().mensagem(u"Não foi possível gravar o preço: "_s + r.mensagem(),
                                    ui::Icone::Erro, titulo_, ui::Botoes::Ok);
            return false;
        }
        // The cache changes only after a successful write. On a key edit field 0 changes too, so
        // chave() and linhaDaChave see the new key.
        linhas_[i.row()][i.column() + 1] = novo;
        if (ehChave)
            linhas_[i.row()][0] = novo;
        Q_EMIT dataChanged(i, i);
        return true;
    }

private:
    void avisar(const QString& texto) const
    {
        ui::dialogos().mensagem(texto, ui::Icone::Aviso, titulo_, ui::Botoes::Ok);
    }
    // The key typed for row `linha`, checked; nullopt after its message.
    std::optional<QVariant> chaveDigitada(int linha, const QString& texto) const
    {
        const QString t = texto.trimmed();
        if (t.isEmpty()) {
            avisar(u"Preencha corretamente o "_s + nomeChave_ + u"."_s);
            return std::nullopt;
        }
        const QString coluna = armazem_->origem().colunaChave;
        QVariant k = t;
        // When the key column is a number column, the text must read as a whole number from 1 to
        // 2e9, and it is kept as qint64. "12" passes as 12, while 0 and 3.5 are refused.
        if (numero_.at(int(colunas_.indexOf(coluna)))) {
            const auto n = ui::lerNumeroDigitado(t);
            if (!n || *n < 1 || *n != std::floor(*n) || *n > 2e9) {
                avisar(u"O "_s + nomeChave_ + u" deve ser um número inteiro maior que zero."_s);
                return std::nullopt;
            }
            k = static_cast<qint64>(*n);
        }
        // Looks for any row holding this key; a failed lookup refuses the edit with its message.
        const auto existe = armazem_->localizar(coluna, k);
        if (!existe) {
            avisar(u"Não foi possível conferir o "_s + nomeChave_ + u": "_s + existe.mensagem());
            return std::nullopt;
        }
        // The row itself matches when only the case of a name changes.
        if (existe->has_value() && (**existe).toString() != chave(linha).toString()) {
            avisar(u"O "_s + nomeChave_ + u" "_s + t + u" já está cadastrado."_s);
            return std::nullopt;
        }
        return k;
    }

    // Owned by the form, which creates the store before building the model.
    const db::ArmazemRegistros* armazem_;
    QStringList colunas_;
    QStringList rotulos_;
    QString nomeChave_;
    QString titulo_;
    QList<bool> numero_;
    QList<bool> moeda_;
    // Cached rows as read by carregar: the key, then one field per column.
    QList<QVariantList> linhas_;
};

// The store is created from origem and owned here; the model gets a plain pointer to it.
FormularioTabelaPrecos::FormularioTabelaPrecos(db::OrigemRegistros origem,
                                               const QList<ColunaPreco>& colunas,
                                               const QString& nomeChave, QString titulo,
                                               QWidget* parent)
    : QWidget(parent), armazem_(std::make_unique<db::ArmazemRegistros>(std::move(origem))),
      titulo_(std::move(titulo))
{
    setWindowTitle(titulo_);
    painel_ = new QWidget(this);
    painel_->setObjectName(u"fraGrid"_s);
    painel_->setToolTip(u"Para atualizar um preço, basta digitá-lo"_s);
    auto* lay = new QVBoxLayout(painel_);
    grade_ = new QTableView(painel_);
    grade_->setObjectName(u"DBGrid1"_s);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell starts editing, as a double-click and the edit key do.
    grade_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    grade_->horizontalHeader()->setMinimumSectionSize(110);
    lay->addWidget(grade_);
    auto* botoes = new QHBoxLayout;
    auto* incluir = new QPushButton(u"Incluir"_s, painel_);
    incluir->setObjectName(u"cmdIncluir"_s);
    auto* excluir = new QPushButton(u"Excluir"_s, painel_);
    excluir->setObjectName(u"cmdExcluir"_s);
    botoes->addStretch();
    botoes->addWidget(incluir);
    botoes->addWidget(excluir);
    lay->addLayout(botoes);
    connect(incluir, &QPushButton::clicked, this, &FormularioTabelaPrecos::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FormularioTabelaPrecos::Excluir);

    // The model is set on the view before carregar, so resizeColumnsToContents sizes the columns
    // to the loaded rows.
    modelo_ = new ModeloPrecos(armazem_.get(), colunas, nomeChave, titulo_, this);
    grade_->setModel(modelo_);
    modelo_->carregar();
    grade_->resizeColumnsToContents();
}

void FormularioTabelaPrecos::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel fills the form, less an 8-pixel margin on each side.
    painel_->setGeometry(rect().adjusted(8, 8, -8, -8));
}

// A typed-key table asks for the name, trims it and refuses a name already stored. A generated-key
// table inserts with no values, and the store supplies the key. After the insert the grid is
// reloaded, and the new row, found by the returned key, becomes current and is scrolled into view.
void FormularioTabelaPrecos::Incluir()
{
    QVariantHash valores;
    const db::OrigemRegistros& o = armazem_->origem();
    if (o.geracao == db::GeracaoChave::Digitada) {
        const auto nome =
            ui::dialogos().entrada(u"Digite o nome do "_s + o.colunaChave + u":"_s, titulo_);
        // Cancel or a blank name adds nothing.
        if (!nome || nome->trimmed().isEmpty())
            return;
        const auto existe = armazem_->localizar(o.colunaChave, nome->trimmed());
        if (existe && existe->has_value()) {
            ui::dialogos().mensagem(u"O "_s + o.colunaChave + u" "_s + nome->trimmed() +
                                        u" já está cadastrado."_s,
                                    ui::Icone::Aviso, titulo_, ui::Botoes::Ok);
            return;
        }
        valores.insert(o.colunaChave, nome->trimmed());
    }
    const auto k = armazem_->inserir(valores);
    if (!k) {
        ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + k.mensagem(),
                                ui::Icone::Erro, titulo_, ui::Botoes::Ok);
        return;
    }
    modelo_->carregar();
    // -1 leaves the selection as it was.
    const int r = modelo_->linhaDaChave(*k);
    if (r >= 0) {
        grade_->setCurrentIndex(modelo_->index(r, 0));
        grade_->scrollTo(modelo_->index(r, 0));
    }
}

void FormularioTabelaPrecos::Excluir()
{
    // -1 when no cell is current.
    const int r = grade_->currentIndex().row();
    if (r < 0)
        return;
    if (ui::dialogos().perguntar(u"Deseja realmente excluir esta linha?"_s, u"Exclusão"_s,
                                 ui::Botoes::SimNao, ui::Resposta::Nao) != ui::Resposta::Sim)
        return;
    // The row is deleted by its key; the grid is reloaded only after a success.
    const db::Resultado feito = armazem_->excluir(modelo_->chave(r));
    if (!feito) {
        ui::dialogos().mensagem(u"Não foi possível excluir o registro: "_s + feito.mensagem(),
                                ui::Icone::Erro, u"Exclusão"_s, ui::Botoes::Ok);
        return;
    }
    modelo_->carregar();
}

// Anodising prices, with key seq generated as the next number. If seq has a number type in the
// schema, setData carries a changed key with levarNumeroAcabamento.
frmPrcAnodiz::frmPrcAnodiz(QWidget* parent)
    : FormularioTabelaPrecos(
          db::OrigemRegistros{u"precos anodizacao"_s, u"seq"_s, db::GeracaoChave::ProximaChave, {}},
          {{u"seq"_s, u"Nº"_s},
           {u"Anodização/Pintura"_s, u"Anodização/Pintura"_s},
           {u"cor"_s, u"Cor"_s},
           {u"ral"_s, u"RAL"_s},
           {u"Preço"_s, u"Preço (R$/kg)"_s}},
          u"número do acabamento"_s, u"Preços de Anodização"_s, parent)
{
    setObjectName(u"frmPrcAnodiz"_s);
}

// Glass prices. The name in column vidro is the typed key that Incluir asks for; a changed name is
// carried with levarNomeVidro when the column is text.
frmPrcVidros::frmPrcVidros(QWidget* parent)
    : FormularioTabelaPrecos(
          db::OrigemRegistros{u"precos vidros"_s, u"vidro"_s, db::GeracaoChave::Digitada, {}},
          {{u"vidro"_s, u"Vidro"_s},
           {u"Preco"_s, u"Preço (R$/m²)"_s},
           {u"Preco de custo"_s, u"Preço de custo (R$/m²)"_s}},
          u"vidro"_s, u"Preços de Vidros"_s, parent)
{
    setObjectName(u"frmPrcVidros"_s);
}

} // namespace catalogue
