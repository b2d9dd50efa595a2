// One file on purpose: the field adapters, the grid model, the record
// cycle (show, validate, transfer, save with dependents, delete) and the
// search all work on the same private state of FormularioRegistro (the
// current key, the mapped controls, the insert flag); split apart they would
// need that state in a shared header that every derived form then sees.
#include "forms/formularioregistro.h"

#include "db/esquema.h"
#include "forms/figuras.h"
#include "platform/files/atualizacao.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"
#include "platform/ui/widgets/rotinas.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

// Logging category for definition errors and database failures of the record forms.
Q_LOGGING_CATEGORY(lcCadastro, "korvald.cadastro")

namespace forms {

namespace {

// A number as a text box shows it: decimal comma, no superfluous zeros.
QString numeroParaTexto(const QVariant& v)
{
    // Invalid and null values show as an empty box.
    if (!v.isValid() || v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that does not convert to a number, such as free text, is shown as its own string.
    if (!ok)
        return v.toString();
    // Whole numbers below 1e15 print without decimals, so 12.0 shows "12"; the bound keeps the
    // qint64 conversion in range and exact.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    // Other values get up to 15 significant digits with a decimal comma, so 2.5 shows as "2,5".
    return ui::pontoParaVirgula(QString::number(d, 'g', 15));
}

// These types get number boxes, number parsing on save, right alignment in the grid and the
// required-number message in validar.
bool tipoNumerico(db::Tipo t)
{
    switch (t) {
    case db::Tipo::Byte:
    case db::Tipo::Inteiro:
    case db::Tipo::Longo:
    case db::Tipo::Simples:
    case db::Tipo::Duplo:
    case db::Tipo::Moeda:
        return true;
    default:
        return false;
    }
}

// An unknown table or column is treated as text, so mapear never fails on it here; iniciar's
// column check reports it instead.
db::Tipo tipoDaColuna(const QString& tabela, const QString& coluna)
{
    const db::Tabela* t = db::tabela(tabela);
    const db::Coluna* c = t ? t->coluna(coluna) : nullptr;
    return c ? c->tipo : db::Tipo::Texto;
}

// Both ProximaChave rules give the store the same generation; they differ only in Incluir, which
// proposes a key to the user only for ProximaChave.
db::GeracaoChave geracaoDe(RegraChave r)
{
    switch (r) {
    case RegraChave::ProximaChave:
    case RegraChave::ProximaChaveAoGravar:
        return db::GeracaoChave::ProximaChave;
    case RegraChave::Automatica:
        return db::GeracaoChave::Automatica;
    case RegraChave::Digitada:
        return db::GeracaoChave::Digitada;
    }
    return db::GeracaoChave::ProximaChave;
}

// Keys compare as numbers when both convert, so "7" matches 7.0; otherwise as trimmed text,
// ignoring case.
bool mesmaChave(const QVariant& a, const QVariant& b)
{
    bool okA = false;
    bool okB = false;
    const double na = a.toDouble(&okA);
    const double nb = b.toDouble(&okB);
    if (okA && okB)
        return na == nb;
    return a.toString().trimmed().compare(b.toString().trimmed(), Qt::CaseInsensitive) == 0;
}

// The pattern of a filtered text box.
QString padraoDe(Filtro f)
{
    switch (f) {
    case Filtro::Telefone:
        // A number with 8 or 9 digits, its area code and an extension
        // ("(19) 3232-1234 ramal 21", "r. 21").
        return u"[0-9 ()+./-]*((r|ramal)\\.?[ 0-9-]*)?"_s;
    case Filtro::Cep:
        // A postal code box accepts only digits, dots and hyphens.
        return u"[0-9.-]*"_s;
    case Filtro::Nenhum:
        break;
    }
    return {};
}

// The picture is scaled to the label's current size, keeping its proportions; empty bytes or bytes
// that do not decode clear the label.
void mostrarFiguraEm(QLabel* l, const QByteArray& bytes)
{
    QPixmap p;
    if (!bytes.isEmpty())
        p.loadFromData(bytes);
    if (p.isNull())
        l->clear();
    else
        l->setPixmap(p.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

// ---- the grid: only the listed columns, captioned and formatted ----

class ModeloGrade : public QAbstractTableModel {
public:
    // One grid column: the store column it shows, its header caption, the type that decides
    // formatting and alignment, and fixed decimals.
    struct ColunaGrade {
        QString nome;
        QString legenda;
        db::Tipo tipo;
        int decimais = -1; // fixed decimals; -1: as typed
    };

    ModeloGrade(QList<ColunaGrade> colunas, QObject* pai)
        : QAbstractTableModel(pai), colunas_(std::move(colunas))
    {
    }

    // Names after column 0, which holds the key; carregar asks the store for these, and the rows
    // that come back are read with the key at index 0.
    QStringList nomesSemChave() const
    {
        QStringList n;
        for (qsizetype i = 1; i < colunas_.size(); ++i)
            n << colunas_.at(i).nome;
        return n;
    }
    // Replaces all rows in one reset, so attached views drop their selection and current index.
    void definir(QList<QVariantList> linhas)
    {
        beginResetModel();
        linhas_ = std::move(linhas);
        endResetModel();
    }
    // A row out of range gives an invalid value, so chaveAtual with linha_ at −1 yields an invalid
    // key.
    QVariant chave(int linha) const
    {
        return linha >= 0 && linha < linhas_.size() ? linhas_.at(linha).value(0) : QVariant();
    }

    int rowCount(const QModelIndex& pai = {}) const override
    {
        return pai.isValid() ? 0 : int(linhas_.size());
    }
    int columnCount(const QModelIndex& pai = {}) const override
    {
        return pai.isValid() ? 0 : int(colunas_.size());
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 &&
            secao < colunas_.size())
            return colunas_.at(secao).legenda;
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (!i.isValid() || i.row() >= linhas_.size() || i.column() >= colunas_.size())
            return {};
        const QVariant v = linhas_.at(i.row()).value(i.column());
        const db::Tipo tipo = colunas_.at(i.column()).tipo;
        // Yes/no columns show only a check mark: any non-zero value, such as −1, is checked, and
        // no text is shown.
        if (tipo == db::Tipo::SimNao) {
            if (papel == Qt::CheckStateRole)
                return !v.isNull() && v.toDouble() != 0.0 ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (papel == Qt::DisplayRole) {
            if (!tipoNumerico(tipo))
                return v.toString();
            const int casas = colunas_.at(i.column()).decimais;
            // Fixed decimals apply only to non-null values; other values use the text-box
            // formatting.
            if (casas >= 0 && !v.isNull() && v.isValid())
                return ui::numeroBr(v.toDouble(), casas);
            return numeroParaTexto(v);
        }
        if (papel == Qt::TextAlignmentRole && tipoNumerico(tipo))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // Rows can be selected but never edited in the grid.
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    QList<ColunaGrade> colunas_;
    QList<QVariantList> linhas_;
};

// ---- adapters: one per control kind ----

class FormularioRegistro::Adaptador {
public:
    // Couples one control to one table column, with its options and column type, and hides the
    // control's kind behind mostrar, texto and ler.
    Adaptador(QWidget* c, QString col, OpcoesCampo o, db::Tipo t)
        : controle(c), coluna(std::move(col)), opcoes(std::move(o)), tipo(t)
    {
    }
    virtual ~Adaptador() = default;

    // Shows a column value (null: empty).
    virtual void mostrar(const QVariant& v) = 0;
    // The text as typed (required check and change detection).
    virtual QString texto() const = 0;
    // The value to store; nullopt when the typed value is refused.
    virtual std::optional<QVariant> ler() const = 0;
    // Whether the value goes into the row on an insert / an edit.
    virtual bool gravavel(bool /*inclusao*/) const { return !opcoes.somenteLeitura; }
    virtual QString mensagemPadrao() const { return u"Digite um valor válido."_s; }
    QString mensagemInvalido() const
    {
        return opcoes.mensagemInvalido.isEmpty() ? mensagemPadrao() : opcoes.mensagemInvalido;
    }

    // Guarded pointer: it becomes null when the control is destroyed, which the form's loops test
    // before using the adapter.
    QPointer<QWidget> controle;
    QString coluna;
    OpcoesCampo opcoes;
    db::Tipo tipo;
};

class FormularioRegistro::AdaptadorTexto : public Adaptador {
public:
    AdaptadorTexto(QLineEdit* e, QString col, OpcoesCampo o, db::Tipo t)
        : Adaptador(e, std::move(col), std::move(o), t), caixa_(e)
    {
        // Uppercases as the user types and restores the cursor, since setText moves it to the end;
        // textEdited fires only for user edits, so the setText here and in mostrar does not
        // trigger it again.
        if (opcoes.maiusculas) {
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& s) {
                const QString m = s.toUpper();
                if (m == s)
                    return;
                const int pos = e->cursorPosition();
                e->setText(m);
                e->setCursorPosition(pos);
            });
        }
        // The validator stops disallowed characters while typing; case-insensitive, so "Ramal"
        // passes as well as "ramal".
        const QString padrao = padraoDe(opcoes.filtro);
        if (!padrao.isEmpty())
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(padrao, QRegularExpression::CaseInsensitiveOption), e));
    }
    void mostrar(const QVariant& v) override
    {
        caixa_->setText(v.isNull() ? QString() : v.toString());
        caixa_->setCursorPosition(0); // a long text shows its beginning
    }
    QString texto() const override { return caixa_ ? caixa_->text() : QString(); }
    std::optional<QVariant> ler() const override
    {
        QString t = texto();
        const QString padrao = padraoDe(opcoes.filtro);
        // The anchored check runs again on read, because text put in by mostrar never passes the
        // validator; the whole text must match or the value is refused.
        if (!padrao.isEmpty() && !QRegularExpression(QRegularExpression::anchoredPattern(padrao),
                                                     QRegularExpression::CaseInsensitiveOption)
                                      .match(t)
                                      .hasMatch())
            return std::nullopt;
        // Only the first prefixo characters are stored: with prefixo 2, "SP - São Paulo" stores
        // "SP".
        if (opcoes.prefixo > 0)
            t = t.left(opcoes.prefixo);
        if (opcoes.maiusculas)
            t = t.toUpper();
        return QVariant(t);
    }

private:
    QPointer<QLineEdit> caixa_;
};

class FormularioRegistro::AdaptadorNumero : public Adaptador {
public:
    AdaptadorNumero(QLineEdit* e, QString col, OpcoesCampo o, db::Tipo t)
        : Adaptador(e, std::move(col), std::move(o), t), caixa_(e)
    {
        // A typed point is turned into a comma at once, keeping the cursor where it was.
        if (opcoes.pontoVirgula) {
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& s) {
                if (!s.contains(u'.'))
                    return;
                const int pos = e->cursorPosition();
                e->setText(ui::pontoParaVirgula(s));
                e->setCursorPosition(pos);
            });
        }
    }
    void mostrar(const QVariant& v) override { caixa_->setText(numeroParaTexto(v)); }
    QString texto() const override { return caixa_ ? caixa_->text() : QString(); }
    std::optional<QVariant> ler() const override
    {
        const QString t = texto();
        if (t.trimmed().isEmpty())
            return QVariant(); // an optional number stays empty
        const auto n = ui::lerNumeroDigitado(t);
        // Text that is no number is refused, and with positivo so are zero and negatives: "0" in a
        // positive field gives nullopt.
        if (!n || (opcoes.positivo && *n <= 0))
            return std::nullopt;
        return QVariant(*n);
    }
    QString mensagemPadrao() const override { return u"Digite um número válido."_s; }

private:
    QPointer<QLineEdit> caixa_;
};

class FormularioRegistro::AdaptadorSimNao : public Adaptador {
public:
    AdaptadorSimNao(QCheckBox* k, QString col, OpcoesCampo o, db::Tipo t)
        : Adaptador(k, std::move(col), std::move(o), t), caixa_(k)
    {
    }
    void mostrar(const QVariant& v) override
    {
        // Stored as −1 or 0; any non-zero value checks the box and null leaves it unchecked.
        caixa_->setChecked(!v.isNull() && v.isValid() && v.toDouble() != 0.0);
    }
    // The text mirrors the stored value, so change detection compares "-1" with "0".
    QString texto() const override { return caixa_ && caixa_->isChecked() ? u"-1"_s : u"0"_s; }
    std::optional<QVariant> ler() const override
    {
        return QVariant(caixa_ && caixa_->isChecked() ? -1 : 0);
    }

private:
    QPointer<QCheckBox> caixa_;
};

class FormularioRegistro::AdaptadorCombo : public Adaptador {
public:
    AdaptadorCombo(QComboBox* c, QString col, OpcoesCampo o, db::Tipo t)
        : Adaptador(c, std::move(col), std::move(o), t), caixa_(c)
    {
    }
    // Numbers use the text-box formatting; an empty value becomes one space so a list's blank
    // entry is selected. findText with MatchFixedString ignores case, and when nothing matches the
    // index is −1, leaving no entry selected.
    void mostrar(const QVariant& v) override
    {
        QString t =
            tipoNumerico(tipo) ? numeroParaTexto(v) : (v.isNull() ? QString() : v.toString());
        if (t.isEmpty())
            t = u" "_s;
        if (caixa_->isEditable())
            caixa_->setEditText(t);
        else
            caixa_->setCurrentIndex(caixa_->findText(t, Qt::MatchFixedString));
    }
    QString texto() const override { return caixa_ ? caixa_->currentText() : QString(); }
    std::optional<QVariant> ler() const override
    {
        QString t = texto();
        // The prefix is cut before parsing, so with prefixo 1 the entry "3 - Ativo" stores the
        // number 3.
        if (opcoes.prefixo > 0)
            t = t.left(opcoes.prefixo);
        if (tipoNumerico(tipo)) {
            if (t.trimmed().isEmpty())
                return QVariant();
            const auto n = ui::lerNumeroDigitado(t);
            if (!n || (opcoes.positivo && *n <= 0))
                return std::nullopt;
            return QVariant(*n);
        }
        if (opcoes.maiusculas)
            t = t.toUpper();
        return QVariant(t);
    }

private:
    QPointer<QComboBox> caixa_;
};

class FormularioRegistro::AdaptadorMemo : public Adaptador {
public:
    AdaptadorMemo(QPlainTextEdit* m, QString col, OpcoesCampo o, db::Tipo t)
        : Adaptador(m, std::move(col), std::move(o), t), caixa_(m)
    {
    }
    void mostrar(const QVariant& v) override
    {
        caixa_->setPlainText(v.isNull() ? QString() : v.toString());
    }
    QString texto() const override { return caixa_ ? caixa_->toPlainText() : QString(); }
    std::optional<QVariant> ler() const override { return QVariant(texto()); }

private:
    QPointer<QPlainTextEdit> caixa_;
};

class FormularioRegistro::AdaptadorFigura : public Adaptador {
public:
    AdaptadorFigura(QLabel* l, QString col, OpcoesCampo o, db::Tipo t)
        : Adaptador(l, std::move(col), std::move(o), t), rotulo_(l)
    {
        // A picture is never a grid column, whatever the options say.
        opcoes.naGrade = false;
    }
    void mostrar(const QVariant& v) override
    {
        // Showing a record clears trocada_, so the picture just read is not written back unless
        // the user replaces it.
        bytes_ = v.isNull() ? QByteArray() : v.toByteArray();
        trocada_ = false;
        mostrarFiguraEm(rotulo_, bytes_);
    }
    // versao_ grows on every choice, so texto changes and alterado notices a new picture even when
    // the same bytes were chosen again.
    void trocar(const QByteArray& bytes)
    {
        bytes_ = bytes;
        trocada_ = true;
        ++versao_;
        mostrarFiguraEm(rotulo_, bytes_);
    }
    // Changes only when the user chose a picture.
    QString texto() const override { return QString::number(versao_); }
    std::optional<QVariant> ler() const override
    {
        // An empty picture reads as a null byte-array value, which stores null.
        return bytes_.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes_);
    }
    // An unchanged picture is not written back on an edit.
    bool gravavel(bool inclusao) const override
    {
        // On an insert the picture is written only when it has bytes; on an edit only when the
        // user replaced it, so an untouched picture is not rewritten.
        return !opcoes.somenteLeitura && (inclusao ? !bytes_.isEmpty() : trocada_);
    }

private:
    QPointer<QLabel> rotulo_;
    QByteArray bytes_;
    bool trocada_ = false;
    int versao_ = 0;
};

// ---- the form ----

FormularioRegistro::FormularioRegistro(Definicao definicao, QWidget* parent)
    : QWidget(parent), def_(std::move(definicao))
{
    // Without an order column, records are listed in key order.
    if (def_.colunaOrdem.isEmpty())
        def_.colunaOrdem = def_.colunaChave;
    if (def_.mensagemMover.isEmpty())
        def_.mensagemMover = u"Para mover o registro, grave a inclusão pendente."_s;
    setWindowTitle(def_.titulo);
    // Every read and write of records goes through this store, built from the table, key column,
    // key generation and order column.
    armazem_ = std::make_unique<db::ArmazemRegistros>(db::OrigemRegistros{
        def_.tabela, def_.colunaChave, geracaoDe(def_.regraChave), def_.colunaOrdem});

    fraCampos_ = new QFrame(this);
    fraCampos_->setObjectName(u"fraCampos"_s);
    fraCampos_->setFrameShape(QFrame::StyledPanel);

    fraGrid_ = new QFrame(this);
    fraGrid_->setObjectName(u"fraGrid"_s);
    fraGrid_->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(fraGrid_);
    lay->setContentsMargins(0, 0, 0, 0);
    grade_ = new QTableView(fraGrid_);
    grade_->setObjectName(u"DBGrid1"_s);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setAlternatingRowColors(true);
    grade_->verticalHeader()->setDefaultSectionSize(22);
    grade_->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(grade_);
    // The grid starts hidden; Alternar swaps it with the fields panel.
    fraGrid_->hide();

    // The background picture is decoration: a missing file is ignored.
    // Any capitalisation of the name serves (updates bring "Fundo.jpg").
    const QPixmap fundo(
        files::acharArquivo(files::pastaPrograma(), QString::fromUtf16(files::nomes::kFundo)));
    if (!fundo.isNull()) {
        QPalette p = palette();
        p.setBrush(QPalette::Window, fundo);
        setPalette(p);
        setAutoFillBackground(true);
    }
}

// Defaulted here, where Adaptador is a complete type, because destroying the unique_ptr adapters
// needs its full definition.
FormularioRegistro::~FormularioRegistro() = default;

QAbstractItemModel* FormularioRegistro::modelo() const
{
    return modelo_;
}

// Picks the adapter by the control's class; line edits are split by column type, so a numeric
// column gets number parsing and a text column gets filters and case rules.
void FormularioRegistro::mapear(QWidget* controle, const QString& coluna, const OpcoesCampo& opcoes)
{
    const db::Tipo tipo = tipoDaColuna(def_.tabela, coluna);
    std::unique_ptr<Adaptador> a;
    if (auto* k = qobject_cast<QCheckBox*>(controle))
        a = std::make_unique<AdaptadorSimNao>(k, coluna, opcoes, tipo);
    else if (auto* c = qobject_cast<QComboBox*>(controle))
        a = std::make_unique<AdaptadorCombo>(c, coluna, opcoes, tipo);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(controle))
        a = std::make_unique<AdaptadorMemo>(m, coluna, opcoes, tipo);
    else if (auto* l = qobject_cast<QLabel*>(controle))
        a = std::make_unique<AdaptadorFigura>(l, coluna, opcoes, tipo);
    else if (auto* e = qobject_cast<QLineEdit*>(controle)) {
        if (tipoNumerico(tipo))
            a = std::make_unique<AdaptadorNumero>(e, coluna, opcoes, tipo);
        else
            a = std::make_unique<AdaptadorTexto>(e, coluna, opcoes, tipo);
    }
    if (!a) {
        qCCritical(lcCadastro) << "unsupported control for column" << coluna;
        // The error is only recorded, and a later unsupported control overwrites it; pronto stays
        // false, and iniciar reports the message and disables the fields.
        erroDefinicao_ = u"O controle da coluna "_s + coluna + u" não é suportado."_s;
        return;
    }
    adaptadores_.push_back(std::move(a));
}

// The control is checked by validar for emptiness on inserts when naInclusao is set and on edits
// when naEdicao is set.
void FormularioRegistro::exigir(QWidget* controle, const QString& mensagem, bool naInclusao,
                                bool naEdicao)
{
    exigidos_.append({controle, mensagem, naInclusao, naEdicao, {}});
}

// quando decides at each save, given whether it is an insert; the two flags stored with it are
// then unused.
void FormularioRegistro::exigirQuando(QWidget* controle, const QString& mensagem,
                                      std::function<bool(bool inclusao)> quando)
{
    exigidos_.append({controle, mensagem, true, true, std::move(quando)});
}

// A linear search; the first adapter mapped to the control wins, and an unmapped control gives
// null.
FormularioRegistro::Adaptador* FormularioRegistro::adaptadorDe(const QWidget* controle) const
{
    for (const auto& a : adaptadores_)
        if (a->controle == controle)
            return a.get();
    return nullptr;
}

// Mapped columns without repeats, in mapping order; used to read the record and to verify the
// columns.
QStringList FormularioRegistro::colunasMapeadas() const
{
    QStringList c;
    for (const auto& a : adaptadores_)
        if (!c.contains(a->coluna))
            c << a->coluna;
    return c;
}

void FormularioRegistro::definirFigura(QWidget* controle, const QByteArray& bytes)
{
    // Only picture adapters take bytes; any other control is ignored.
    if (auto* a = dynamic_cast<AdaptadorFigura*>(adaptadorDe(controle)))
        a->trocar(bytes);
}

// Every command checks this first and does nothing until iniciar has run without a definition
// error.
bool FormularioRegistro::pronto() const
{
    return iniciado_ && erroDefinicao_.isEmpty();
}

// Runs after all mapear and exigir calls: it verifies the columns, builds the grid from the
// adapters, then loads the records and shows the current one.
void FormularioRegistro::iniciar()
{
    QStringList verificar = colunasMapeadas();
    for (const QString& c : {def_.colunaPesquisaNumero, def_.colunaPesquisaTexto})
        if (!c.isEmpty())
            verificar << c;
    // The store check runs only when mapping succeeded, so a mapping error is not replaced by a
    // column error.
    if (erroDefinicao_.isEmpty()) {
        const db::Resultado r = armazem_->verificarColunas(verificar);
        if (!r)
            erroDefinicao_ = r.mensagem();
    }
    if (!erroDefinicao_.isEmpty()) {
        qCCritical(lcCadastro) << "form" << def_.tabela << "cannot work:" << erroDefinicao_;
        fraCampos_->setEnabled(false);
        ui::dialogos().mensagem(u"Erro na definição do formulário "_s + def_.titulo + u": "_s +
                                    erroDefinicao_,
                                ui::Icone::Erro, def_.titulo, ui::Botoes::Ok);
        return;
    }

    // The grid: the key, then every listed field, captioned by its label.
    QList<ModeloGrade::ColunaGrade> colunas{
        {def_.colunaChave, def_.legendaChave, tipoDaColuna(def_.tabela, def_.colunaChave)}};
    const QList<QLabel*> rotulos = fraCampos_->findChildren<QLabel*>();
    for (const auto& a : adaptadores_) {
        // Skips fields kept out of the grid, binary columns, and the key, which is already column
        // 0.
        if (!a->opcoes.naGrade || a->tipo == db::Tipo::Binario || a->coluna == def_.colunaChave)
            continue;
        bool repetida = false;
        for (const auto& c : std::as_const(colunas))
            repetida = repetida || c.nome == a->coluna;
        if (repetida)
            continue;
        QString legenda = a->opcoes.legenda;
        // Caption order: the field's own caption, the text of a buddy label without & (the last
        // matching label wins), a check box's text, then the column name; colons are removed and a
        // unit appended, so "Preço:" with unit "R$" becomes "Preço (R$)".
        if (legenda.isEmpty()) {
            for (QLabel* l : rotulos)
                if (l->buddy() == a->controle)
                    legenda = l->text().remove(u'&');
        }
        if (legenda.isEmpty())
            if (auto* k = qobject_cast<QCheckBox*>(a->controle.data()))
                legenda = k->text().remove(u'&');
        if (legenda.isEmpty())
            legenda = a->coluna;
        legenda.remove(u':');
        if (!a->opcoes.unidade.isEmpty())
            legenda += u" ("_s + a->opcoes.unidade + u")"_s;
        int decimais = a->opcoes.decimais;
        // Currency shows 2 decimals unless the options set another count.
        if (decimais < 0 && a->tipo == db::Tipo::Moeda)
            decimais = 2;
        colunas.append({a->coluna, legenda, a->tipo, decimais});
    }
    modelo_ = new ModeloGrade(colunas, this);
    grade_->setModel(modelo_);
    // A row picked in the grid (mouse or keyboard) is the current record at
    // once: the hidden fields show it, so Gravar and Excluir act on it.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Ignored while the grid is hidden, during a pending insert, or when the row is
                // already current; selecionarNaGrade sets linha_ before selecting, so its own
                // selection returns here without a second read.
                if (!atual.isValid() || fraGrid_->isHidden() || inclusaoPendente_ ||
                    atual.row() == linha_)
                    return;
                linha_ = atual.row();
                Mostrar();
            });

    // This notice appears over the fields while the table has no record.
    lblSemRegistro_ = new QLabel(
        u"Nenhum registro cadastrado. Clique em Incluir (Ctrl+N) para cadastrar o primeiro."_s,
        this);
    lblSemRegistro_->setObjectName(u"lblSemRegistro"_s);
    lblSemRegistro_->setWordWrap(true);
    lblSemRegistro_->setAlignment(Qt::AlignCenter);
    lblSemRegistro_->setAutoFillBackground(true);
    lblSemRegistro_->hide();

    fraCampos_->adjustSize();
    // iniciado_ is set before carregar so that pronto already holds inside
    // atualizarDisponibilidade; Mostrar then reads the row carregar chose.
    iniciado_ = true;
    carregar();
    definirPendente(false);
    Mostrar();
}

// Logs the failure and shows "Não foi possível <acao>: <reason>" in the form's title.
void FormularioRegistro::erroBanco(const QString& acao, const db::Resultado& r)
{
    qCWarning(lcCadastro) << def_.tabela << acao << r.mensagem();
    ui::dialogos().mensagem(u"Não foi possível "_s + acao + u": "_s + r.mensagem(), ui::Icone::Erro,
                            def_.titulo, ui::Botoes::Ok);
}

void FormularioRegistro::carregar()
{
    auto r = armazem_->listar(modelo_->nomesSemChave());
    if (!r) {
        erroBanco(u"ler os registros"_s, r.estado());
        // On a read failure the grid is emptied, so quantidade is 0 and the commands treat the
        // table as empty.
        modelo_->definir({});
    } else {
        modelo_->definir(std::move(r.valor()));
    }
    // linha_ is kept when it is still a valid row, otherwise reset to the first row, or to −1 when
    // empty: linha_ 5 after a reload with 3 rows becomes 0.
    const int n = modelo_->rowCount();
    if (n == 0)
        linha_ = -1;
    else if (linha_ < 0 || linha_ >= n)
        linha_ = 0;
    // Columns are sized only while the grid is visible; Alternar sizes them when it shows the
    // grid.
    if (!fraGrid_->isHidden())
        grade_->resizeColumnsToContents();
    atualizarDisponibilidade();
}

void FormularioRegistro::atualizarDisponibilidade()
{
    // Before iniciar the notice does not exist yet, so there is nothing to update.
    if (!pronto() || !lblSemRegistro_)
        return;
    const bool semRegistro = !inclusaoPendente_ && quantidade() == 0;
    // With no record and no pending insert, each mapped editable control and each extra control is
    // disabled, except read-only line edits and controls already disabled; only those are
    // recorded, so re-enabling later restores exactly them.
    if (semRegistro && desativados_.isEmpty()) {
        QList<QWidget*> controles;
        for (const auto& a : adaptadores_)
            if (a->controle && !a->opcoes.somenteLeitura && !qobject_cast<QLabel*>(a->controle))
                controles << a->controle;
        for (const QPointer<QWidget>& w : std::as_const(extrasSemRegistro_))
            if (w)
                controles << w;
        for (QWidget* w : std::as_const(controles)) {
            const auto* e = qobject_cast<QLineEdit*>(w);
            if ((e && e->isReadOnly()) || !w->isEnabled())
                continue;
            w->setEnabled(false);
            desativados_.append(w);
        }
    } else if (!semRegistro && !desativados_.isEmpty()) {
        for (const QPointer<QWidget>& w : std::as_const(desativados_))
            if (w)
                w->setEnabled(true);
        desativados_.clear();
    }
    // The notice shows only while the fields panel is visible, not in grid mode.
    const bool mostrar = semRegistro && !fraCampos_->isHidden();
    if (mostrar != lblSemRegistro_->isVisibleTo(this)) {
        lblSemRegistro_->setVisible(mostrar);
        posicionarAviso();
    }
}

// The control joins the set disabled while the table is empty from the next
// atualizarDisponibilidade on.
void FormularioRegistro::desativarSemRegistro(QWidget* controle)
{
    extrasSemRegistro_.append(controle);
}

void FormularioRegistro::posicionarAviso()
{
    if (!lblSemRegistro_ || lblSemRegistro_->isHidden())
        return;
    // Under the fields panel when there is room, else over its top.
    const QRect campos = fraCampos_->geometry();
    // At least 300 pixels wide, 8 below the fields; when that overflows the window it goes above
    // the panel's top, clamped at 0. Example: bottom 400, height 40, window 430 gives 448 > 430,
    // so y is top − 48.
    const int largura = std::max(campos.width(), 300);
    const int altura = lblSemRegistro_->heightForWidth(largura);
    int y = campos.bottom() + 8;
    if (y + altura > height())
        y = std::max(0, campos.top() - altura - 8);
    lblSemRegistro_->setGeometry(campos.left(), y, largura, std::max(altura, 20));
    lblSemRegistro_->raise();
}

QSize FormularioRegistro::sizeHint() const
{
    constexpr int margem = 24;
    // The larger of the panel's hint and its current size, plus a 24-pixel margin on every side.
    return fraCampos_->sizeHint().expandedTo(fraCampos_->size()) + QSize(2 * margem, 2 * margem);
}

int FormularioRegistro::quantidade() const
{
    return modelo_ ? modelo_->rowCount() : 0;
}

QVariant FormularioRegistro::chaveAtual() const
{
    return modelo_ ? modelo_->chave(linha_) : QVariant();
}

QVariant FormularioRegistro::valorAtual(const QString& coluna) const
{
    // Values come from the last record read by Mostrar, so an unmapped column or no current row
    // gives an invalid value.
    if (!modelo_ || linha_ < 0)
        return {};
    const QVariant v = registro_.value(coluna);
    return v.isValid() ? v : QVariant();
}

int FormularioRegistro::linhaDaChave(const QVariant& chave) const
{
    // An empty, null or blank key never matches, so the search is skipped.
    if (!modelo_ || !chave.isValid() || chave.isNull() || chave.toString().trimmed().isEmpty())
        return -1;
    for (int r = 0; r < modelo_->rowCount(); ++r)
        if (mesmaChave(modelo_->chave(r), chave))
            return r;
    return -1;
}

bool FormularioRegistro::irPara(const QVariant& chave)
{
    int r = linhaDaChave(chave);
    if (r < 0) {
        // Another workstation may have added it since the record set was read.
        carregar();
        r = linhaDaChave(chave);
    }
    if (r < 0)
        return false;
    mover(r);
    Mostrar();
    return true;
}

// Only selects the row; callers call Mostrar afterwards to read and show the record.
void FormularioRegistro::mover(int linha)
{
    linha_ = linha;
    selecionarNaGrade();
}

void FormularioRegistro::selecionarNaGrade()
{
    // The selection fires currentRowChanged, whose handler returns because the row already equals
    // linha_.
    if (!modelo_ || !grade_->selectionModel() || linha_ < 0)
        return;
    grade_->selectionModel()->setCurrentIndex(
        modelo_->index(linha_, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FormularioRegistro::definirPendente(bool pendente)
{
    const bool mudou = pendente != inclusaoPendente_;
    inclusaoPendente_ = pendente;
    // Availability is refreshed on every call; the signal is sent only on a real change.
    atualizarDisponibilidade();
    if (mudou)
        Q_EMIT inclusaoPendenteChanged(pendente);
}

void FormularioRegistro::avisar(const QString& texto, const QString& titulo)
{
    ui::dialogos().mensagem(texto, ui::Icone::Aviso, titulo, ui::Botoes::Ok);
}

void FormularioRegistro::guardarInstantaneo()
{
    // One text per adapter in adapter order; alterado compares the current texts against this
    // list.
    instantaneo_.clear();
    for (const auto& a : adaptadores_)
        instantaneo_ << a->texto();
}

bool FormularioRegistro::alterado() const
{
    // Before the first snapshot the sizes differ, so the form counts as unchanged.
    if (!pronto() || instantaneo_.size() != qsizetype(adaptadores_.size()))
        return false;
    for (size_t i = 0; i < adaptadores_.size(); ++i)
        if (adaptadores_[i]->texto() != instantaneo_.at(qsizetype(i)))
            return true;
    return false;
}

bool FormularioRegistro::confirmarAlteracoes()
{
    // A pending insert is not asked about here; the caller may go on. Sim continues only if the
    // save succeeds, and Cancelar stops the caller.
    if (inclusaoPendente_ || !alterado())
        return true;
    const ui::Resposta r = ui::dialogos().perguntar(u"Deseja gravar as alterações?"_s, def_.titulo,
                                                    ui::Botoes::SimNaoCancelar, ui::Resposta::Sim);
    if (r == ui::Resposta::Sim)
        return Gravar();
    if (r != ui::Resposta::Nao)
        return false;
    // The changes are dropped: the fields show the stored record again, so
    // a later Gravar cannot store what the user refused.
    Mostrar();
    return true;
}

// Reads the current key's record from the store for the mapped columns, fills the controls,
// selects the grid row, calls aoMostrar, and takes a snapshot so a freshly shown record counts as
// unchanged.
void FormularioRegistro::Mostrar()
{
    if (!pronto())
        return;
    // No current row: the record is cleared and a snapshot taken without touching the controls.
    if (linha_ < 0 || linha_ >= quantidade()) {
        registro_.clear();
        aoMostrar();
        guardarInstantaneo();
        return;
    }
    const QVariant chave = chaveAtual();
    const auto r = armazem_->ler(chave, colunasMapeadas());
    // On a read error the controls keep their previous values and no snapshot is taken.
    if (!r) {
        erroBanco(u"ler o registro"_s, r.estado());
        return;
    }
    if (!r->has_value()) {
        // Deleted by another workstation: show what is left.
        carregar();
        // If rows remain and the vanished key is not among them, Mostrar runs again for the row
        // carregar kept or reset; otherwise (empty table, or the key still listed) the fields are
        // emptied.
        if (quantidade() > 0 && linhaDaChave(chave) < 0) {
            Mostrar();
        } else {
            ui::LimparCampos(this);
            for (const auto& a : adaptadores_)
                a->mostrar({});
            registro_.clear();
            aoMostrar();
            guardarInstantaneo();
        }
        return;
    }
    // The whole record read is kept for valorAtual.
    registro_ = **r;
    if (controleChave_)
        controleChave_->setText(numeroParaTexto(chave));
    for (const auto& a : adaptadores_)
        if (a->controle)
            a->mostrar(registro_.value(a->coluna));
    selecionarNaGrade();
    aoMostrar();
    guardarInstantaneo();
}

// Checks the required fields first, then every writable field's ler; each control is reported
// once, repeated messages are merged, and all failures are shown in one warning.
bool FormularioRegistro::validar(bool inclusao)
{
    // A box is named by its caption, as the user reads it beside the box.
    const QList<QLabel*> rotulos = fraCampos_->findChildren<QLabel*>();
    auto rotuloDe = [&rotulos](const Adaptador* a) {
        QString legenda = a->opcoes.legenda;
        for (QLabel* l : rotulos)
            if (legenda.isEmpty() && l->buddy() == a->controle)
                legenda = l->text().remove(u'&');
        if (legenda.isEmpty())
            legenda = a->coluna;
        return legenda.remove(u':').trimmed();
    };
    // Every field that fails is named at once; the focus goes to the first.
    QStringList falhas;
    QPointer<QWidget> primeiro;
    QList<const QWidget*> citados;
    auto falhar = [&](QWidget* controle, const QString& mensagem) {
        if (citados.contains(controle))
            return;
        citados << controle;
        if (!falhas.contains(mensagem))
            falhas << mensagem;
        if (!primeiro)
            primeiro = controle;
    };
    for (const Exigido& x : std::as_const(exigidos_)) {
        if (!x.controle)
            continue;
        // A quando test decides when present; otherwise the flag for the current mode does.
        if (x.quando ? !x.quando(inclusao) : !(inclusao ? x.naInclusao : x.naEdicao))
            continue;
        const Adaptador* a = adaptadorDe(x.controle);
        // A required control that is neither mapped nor a line edit counts as "x", so it never
        // fails as empty.
        QString texto = u"x"_s;
        if (a)
            texto = a->texto();
        else if (auto* e = qobject_cast<QLineEdit*>(x.controle.data()))
            texto = e->text();
        bool valido = !texto.trimmed().isEmpty();
        // A required number box holding text that is no number gets the number message instead of
        // the required message.
        if (valido && a && tipoNumerico(a->tipo) && !ui::lerNumeroDigitado(texto)) {
            falhar(x.controle, ui::mensagemNumeroInvalido(rotuloDe(a), texto));
            continue;
        }
        if (!valido)
            falhar(x.controle, x.mensagem);
    }
    // Every stored field must hold a value it accepts (a number box no text,
    // a telephone no letters).
    for (const auto& a : adaptadores_) {
        // Read-only fields are never written, so their values are not checked.
        if (!a->controle || a->opcoes.somenteLeitura)
            continue;
        if (a->ler())
            continue;
        // A number box whose text is no number says so; other refusals
        // (a zero where only positives go) keep the box's own message.
        const QString texto = a->texto();
        if (dynamic_cast<const AdaptadorNumero*>(a.get()) && !texto.trimmed().isEmpty() &&
            !ui::lerNumeroDigitado(texto))
            falhar(a->controle, ui::mensagemNumeroInvalido(rotuloDe(a.get()), texto));
        else
            falhar(a->controle, a->mensagemInvalido());
    }
    if (falhas.isEmpty())
        return true;
    avisar(falhas.join(u'\n'), u"Gravação"_s);
    if (primeiro)
        primeiro->setFocus();
    return false;
}

// Builds the column-to-value map for the store; fields that are not writable in this mode, and
// values ler refuses, are left out.
QVariantHash FormularioRegistro::transferirCampos(bool inclusao) const
{
    QVariantHash v;
    for (const auto& a : adaptadores_) {
        if (!a->controle || !a->gravavel(inclusao))
            continue;
        // A typed key is stored with a new record and never changed afterwards.
        if (a->coluna == def_.colunaChave && !(inclusao && def_.regraChave == RegraChave::Digitada))
            continue;
        if (const auto valor = a->ler())
            v.insert(a->coluna, *valor);
    }
    return v;
}

// Hook given to the store with the record's key; the base form has no dependents and succeeds.
db::Resultado FormularioRegistro::gravarDependentes(QSqlDatabase, const QVariant&, bool)
{
    return {};
}

db::Resultado FormularioRegistro::excluirDependentes(QSqlDatabase, const QVariant&)
{
    return {};
}

bool FormularioRegistro::Gravar()
{
    if (!pronto())
        return false;
    // The pending flag decides between insert and edit.
    const bool inclusao = inclusaoPendente_;
    if (!inclusao && quantidade() == 0) {
        avisar(
            u"Não há registro para gravar. Clique em Incluir (Ctrl+N) para cadastrar um novo registro."_s,
            u"Gravação"_s);
        return false;
    }
    if (!validar(inclusao))
        return false;
    // The step captures inclusao so the hook knows which kind of save it is part of.
    const db::PassoTransacao dependentes = [this, inclusao](QSqlDatabase b, const QVariant& k) {
        return gravarDependentes(b, k, inclusao);
    };
    QVariant chave;
    db::Resultado gravado;
    if (inclusao) {
        // An insert returns the new key, which concluirGravacao uses to show the saved record.
        const auto r = armazem_->inserir(transferirCampos(true), dependentes);
        if (r)
            chave = *r;
        else
            gravado = r.estado();
    } else {
        // An edit updates the current key's row; transferirCampos leaves the key column out.
        chave = chaveAtual();
        gravado = armazem_->atualizar(chave, transferirCampos(false), dependentes);
    }
    if (!gravado) {
        ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + gravado.mensagem(),
                                ui::Icone::Erro, u"Gravação"_s, ui::Botoes::Ok);
        return false;
    }
    concluirGravacao(chave);
    return true;
}

// Reloads, ends the pending insert, and moves to the saved key; if the key is not found after the
// reload, the last row is shown. aposAlteracao runs last, after the new row is shown.
void FormularioRegistro::concluirGravacao(const QVariant& chave)
{
    carregar();
    definirPendente(false);
    if (!irPara(chave)) {
        mover(quantidade() - 1);
        Mostrar();
    }
    aposAlteracao();
}

bool FormularioRegistro::escolherFigura(QWidget* controle)
{
    const auto bytes = escolherArquivoFigura();
    if (!bytes)
        return false;
    definirFigura(controle, *bytes);
    return true;
}

void FormularioRegistro::Cancelar()
{
    // Only a pending insert can be cancelled; otherwise nothing happens.
    if (!inclusaoPendente_)
        return;
    abandonarInclusao();
}

void FormularioRegistro::abandonarInclusao()
{
    definirPendente(false);
    ui::LimparCampos(this);
    for (const auto& a : adaptadores_)
        a->mostrar({});
    // Returns to the record that was current before Incluir; if it is gone, the last row; with an
    // empty table the record is cleared and a snapshot taken.
    if (quantidade() > 0 && !irPara(chaveAnterior_)) {
        mover(quantidade() - 1);
        Mostrar();
    } else if (quantidade() == 0) {
        registro_.clear();
        aoMostrar();
        guardarInstantaneo();
    }
}

void FormularioRegistro::Incluir()
{
    // Inserting is only possible from the fields view.
    if (!pronto() || !fraGrid_->isHidden())
        return;
    if (inclusaoPendente_) {
        avisar(u"Para incluir outro registro, grave a inclusão pendente."_s, u"Inclusão"_s);
        return;
    }
    if (!confirmarAlteracoes())
        return;
    QString proposta;
    // Only ProximaChave proposes a key in the key box; ProximaChaveAoGravar shows none even though
    // the store gets the same generation.
    if (def_.regraChave == RegraChave::ProximaChave) {
        const auto k = armazem_->proximaChave();
        if (!k) {
            erroBanco(u"calcular o próximo código"_s, k.estado());
            return;
        }
        proposta = QString::number(*k);
    }
    // The pending flag is set before focusing, so controls disabled for an empty table are enabled
    // again and the first field can take focus.
    definirPendente(true);
    if (primeiroCampo_)
        primeiroCampo_->setFocus();
    // Remembered so Cancelar can return to this record.
    if (quantidade() > 0)
        chaveAnterior_ = chaveAtual().toString();
    ui::LimparCampos(this);
    for (const auto& a : adaptadores_)
        a->mostrar({});
    registro_.clear();
    if (controleChave_)
        controleChave_->setText(proposta);
    aoMostrar();
    guardarInstantaneo();
}

void FormularioRegistro::Excluir()
{
    if (!pronto())
        return;
    if (inclusaoPendente_) {
        avisar(u"Para excluir um registro, grave a inclusão pendente."_s, u"Exclusão"_s);
        return;
    }
    if (quantidade() == 0)
        return;
    // The default answer is Não, so an accidental Enter keeps the record.
    const auto r = ui::dialogos().perguntar(perguntaExclusao(), u"Exclusão"_s, ui::Botoes::SimNao,
                                            ui::Resposta::Nao);
    if (r != ui::Resposta::Sim)
        return;
    // The wait cursor is restored on both the failure and the success path.
    ui::CursorEspera();
    const db::Resultado feito =
        armazem_->excluir(chaveAtual(), [this](QSqlDatabase b, const QVariant& k) {
            return excluirDependentes(b, k);
        });
    if (!feito) {
        ui::CursorNormal();
        ui::dialogos().mensagem(u"Não foi possível excluir o registro: "_s + feito.mensagem(),
                                ui::Icone::Erro, u"Exclusão"_s, ui::Botoes::Ok);
        return;
    }
    carregar();
    // After a delete the first row is shown; with an empty table Mostrar takes its no-row path
    // after the fields are emptied.
    if (quantidade() > 0) {
        mover(0);
        Mostrar();
    } else {
        ui::LimparCampos(this);
        for (const auto& a : adaptadores_)
            a->mostrar({});
        Mostrar();
    }
    aposAlteracao();
    ui::CursorNormal();
}

std::optional<QVariant> FormularioRegistro::localizar(const QString& resposta)
{
    const QString texto = resposta.trimmed();
    // Starts as a success with no key, so an answer with no matching search column becomes "not
    // found" without any error.
    db::ResultadoDe<std::optional<QVariant>> r = std::optional<QVariant>();
    const auto numero = ui::lerNumeroDigitado(texto);
    // A numeric answer searches the number column when one is defined; otherwise the text column,
    // by prefix or exact match, receives the untrimmed answer.
    if (!def_.colunaPesquisaNumero.isEmpty() && numero)
        r = armazem_->localizar(def_.colunaPesquisaNumero, *numero);
    else if (!def_.colunaPesquisaTexto.isEmpty())
        r = armazem_->localizar(def_.colunaPesquisaTexto, resposta,
                                def_.pesquisaPorPrefixo ? db::ModoBusca::Prefixo
                                                        : db::ModoBusca::Igual);
    if (!r) {
        erroBanco(u"pesquisar"_s, r.estado());
        return std::nullopt;
    }
    return *r;
}

void FormularioRegistro::Pesquisar()
{
    if (!pronto())
        return;
    if (inclusaoPendente_) {
        avisar(u"Para pesquisar um registro, grave a inclusão pendente."_s, u"Pesquisa"_s);
        return;
    }
    if (quantidade() == 0)
        return;
    if (!confirmarAlteracoes())
        return;
    const auto resposta = ui::dialogos().entrada(def_.perguntaPesquisa, u"Pesquisa"_s);
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    // After a miss the previous record is shown again, since irPara may have reloaded the list.
    chaveAnterior_ = chaveAtual().toString();
    const auto chave = localizar(*resposta);
    if (chave && irPara(*chave))
        return;
    irPara(chaveAnterior_);
    ui::dialogos().mensagem(mensagemNaoEncontrado(*resposta), ui::Icone::Informacao, u"Pesquisa"_s,
                            ui::Botoes::Ok);
}

QString FormularioRegistro::mensagemNaoEncontrado(const QString&) const
{
    // The answer is unused here; the message is the definition's fixed text.
    return def_.naoEncontrado;
}

void FormularioRegistro::Alternar()
{
    if (!pronto())
        return;
    if (inclusaoPendente_) {
        avisar(u"Para alternar o modo de exibição, grave a inclusão pendente."_s, u"Alternar"_s);
        return;
    }
    if (!confirmarAlteracoes())
        return;
    // True when switching to the grid.
    const bool grade = fraGrid_->isHidden();
    fraGrid_->setVisible(grade);
    fraCampos_->setVisible(!grade);
    atualizarDisponibilidade();
    if (grade) {
        const QVariant atual = chaveAtual();
        carregar();
        // The grid opens on the current key's row after a fresh read.
        const int r = linhaDaChave(atual);
        if (r >= 0)
            linha_ = r;
        grade_->resizeColumnsToContents();
        selecionarNaGrade();
        grade_->setFocus();
    }
    if (quantidade() > 0)
        Mostrar();
}

void FormularioRegistro::Primeiro()
{
    if (!pronto())
        return;
    if (inclusaoPendente_) {
        avisar(def_.mensagemMover, u"Movimentação"_s);
        return;
    }
    if (quantidade() == 0 || !confirmarAlteracoes())
        return;
    mover(0);
    Mostrar();
}

void FormularioRegistro::Anterior()
{
    if (!pronto())
        return;
    if (inclusaoPendente_) {
        avisar(def_.mensagemMover, u"Movimentação"_s);
        return;
    }
    if (quantidade() == 0 || !confirmarAlteracoes())
        return;
    // Anterior stops at the first row and Proximo at the last, so moving past an end shows the
    // same record again.
    mover(std::max(0, linha_ - 1));
    Mostrar();
}

void FormularioRegistro::Proximo()
{
    if (!pronto())
        return;
    if (inclusaoPendente_) {
        avisar(def_.mensagemMover, u"Movimentação"_s);
        return;
    }
    if (quantidade() == 0 || !confirmarAlteracoes())
        return;
    mover(std::min(quantidade() - 1, linha_ + 1));
    Mostrar();
}

void FormularioRegistro::ultimo()
{
    if (!pronto())
        return;
    if (inclusaoPendente_) {
        avisar(def_.mensagemMover, u"Movimentação"_s);
        return;
    }
    if (quantidade() == 0 || !confirmarAlteracoes())
        return;
    mover(quantidade() - 1);
    Mostrar();
}

void FormularioRegistro::Atualizar()
{
    // Skipped during an insert or with unsaved edits, so a refresh never overwrites typing.
    if (!pronto() || inclusaoPendente_ || alterado())
        return;
    if (quantidade() == 0)
        carregar(); // another workstation may have added the first record
    Mostrar();
}

void FormularioRegistro::closeEvent(QCloseEvent* event)
{
    if (inclusaoPendente_) {
        avisar(
            u"Existe uma inclusão pendente. Grave o registro ou cancele a operação antes de fechar."_s,
            u"Fechar"_s);
        // Closing is refused while an insert is pending or when the user cancels the question
        // about unsaved changes.
        event->ignore();
        return;
    }
    if (!confirmarAlteracoes()) {
        event->ignore();
        return;
    }
    event->accept();
}

void FormularioRegistro::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ui::CentralizarQuadros(this);
    // The grid takes the whole window, with a margin.
    constexpr int margem = 8;
    // The grid fills the window minus an 8-pixel margin; the fields panel is centred by
    // CentralizarQuadros.
    fraGrid_->setGeometry(rect().adjusted(margem, margem, -margem, -margem));
    posicionarAviso();
}

void FormularioRegistro::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    conectarAtivacao();
}

void FormularioRegistro::conectarAtivacao()
{
    // Runs from showEvent because the MDI sub-window is found as the parent widget; without one
    // nothing is connected and the next show tries again.
    if (ativacaoConectada_)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    ativacaoConectada_ = true;
    // Activation: when this window becomes the active child (not when the
    // program comes back from a message box), it is maximised and shows its
    // current record afresh.
    auto eraAtiva = std::make_shared<bool>(false);
    // eraAtiva remembers the last activation, so the refresh runs only on a change from inactive
    // to active; a null activation returns without changing the flag, so coming back from a
    // message box does not refresh.
    connect(area, &QMdiArea::subWindowActivated, this, [this, sub, eraAtiva](QMdiSubWindow* w) {
        if (!w)
            return;
        const bool agora = w == sub;
        if (agora && !*eraAtiva) {
            if (!sub->isMaximized())
                sub->showMaximized();
            Atualizar();
        }
        *eraAtiva = agora;
    });
}

} // namespace forms
