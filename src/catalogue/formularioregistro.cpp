/*
 * Drives a single-table record form. A subclass first maps widgets to columns and registers
 * required controls, then calls iniciar, which builds a table model, reads all rows and shows the
 * current one. The current record is the model row linha_, which the field frame and the grid
 * share; navigation, search and refresh move it, and Mostrar copies its values into the mapped
 * widgets. Writes never go through the model: Gravar validates, reads the widgets through
 * lerCampo, runs an explicit INSERT or UPDATE in a transaction, then reloads and finds the saved
 * key again. While an insertion is pending, moving, searching, deleting, switching views and
 * closing are refused.
 */
#include "catalogue/formularioregistro.h"

#include "db/conexao.h"
#include "db/esquema.h"
#include "platform/files/atualizacao.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"
#include "platform/ui/widgets/rotinas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace cadastro {

namespace {

// A number as a text box shows it: decimal comma, no superfluous zeros.
QString numeroParaTexto(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Values that are not numbers are shown as their text.
    if (!ok)
        return v.toString();
    // Whole values below 1e15 go through a 64-bit integer, so 12.0 shows as 12. Other values use
    // 15 significant digits with a decimal comma, so 2.5 shows as 2,5.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return ui::pontoParaVirgula(QString::number(d, 'g', 15));
}

bool ehNumerico(const QString& texto)
{
    // Uses the same Brazilian-format reader as lerCampo, so a text that passes here is also
    // accepted when saving.
    return ui::lerNumeroBr(texto).has_value();
}

} // namespace

FormularioRegistro::FormularioRegistro(Definicao definicao, QWidget* parent)
    : QWidget(parent), def_(std::move(definicao))
{
    // Without an ordering column the key orders the rows, so both navigation and search results
    // follow the key.
    if (def_.colunaOrdem.isEmpty())
        def_.colunaOrdem = def_.colunaChave;
    if (def_.mensagemMover.isEmpty())
        def_.mensagemMover = u"Para mover o registro, grave a inclusão pendente."_s;
    setWindowTitle(def_.titulo);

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
    grade_->verticalHeader()->setDefaultSectionSize(22);
    lay->addWidget(grade_);
    // The form starts in field view; Alternar swaps the visibility of the two frames.
    fraGrid_->hide();

    // The background picture is decoration: a missing file is ignored.
    // Any capitalisation of the name serves (updates bring "Fundo.jpg").
    const QPixmap fundo(arquivos::acharArquivo(arquivos::pastaPrograma(),
                                               QString::fromUtf16(arquivos::nomes::kFundo)));
    if (!fundo.isNull()) {
        QPalette p = palette();
        p.setBrush(QPalette::Window, fundo);
        setPalette(p);
        setAutoFillBackground(true);
    }
}

FormularioRegistro::~FormularioRegistro() = default;

FormularioRegistro::Campo& FormularioRegistro::mapear(QWidget* controle, const QString& coluna)
{
    Campo c;
    c.coluna = coluna;
    c.controle = controle;
    // Labels only display, for example pictures in mostrarCampo, so validar and transferirCampos
    // skip them.
    if (qobject_cast<QLabel*>(controle))
        c.somenteLeitura = true;
    campos_.append(c);
    // Returns the stored copy so the caller can set more members such as prefixo. The reference is
    // good only until the next append to campos_, which may reallocate the list.
    return campos_.last();
}

void FormularioRegistro::exigir(QWidget* controle, const QString& mensagem, bool naInclusao,
                                bool naEdicao)
{
    // validar checks the entries in registration order and stops at the first one that fails.
    exigidos_.append({controle, mensagem, naInclusao, naEdicao});
}

void FormularioRegistro::iniciar()
{
    modelo_ = new QSqlTableModel(this, db::ConexaoBanco::banco());
    // With manual submit the model never writes; it only reads rows for the fields and the grid.
    modelo_->setEditStrategy(QSqlTableModel::OnManualSubmit);
    modelo_->setTable(def_.tabela);
    const int ordem = modelo_->fieldIndex(def_.colunaOrdem);
    if (ordem >= 0)
        modelo_->setSort(ordem, Qt::AscendingOrder);
    grade_->setModel(modelo_);
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Grid selection moves the current record only while the grid is visible.
                // Selections made by selecionarNaGrade in field view point at a row already stored
                // in linha_.
                if (atual.isValid() && !fraGrid_->isHidden())
                    linha_ = atual.row();
            });

    fraCampos_->adjustSize();
    // Both frames get the same size, so they fill the same area when Alternar swaps them.
    fraGrid_->resize(fraCampos_->size());
    carregar();
    // Columns that hold pictures mean nothing in a grid.
    const db::Tabela* t = db::tabela(def_.tabela);
    if (t) {
        for (const db::Coluna& c : t->colunas) {
            const int i = modelo_->fieldIndex(c.nome);
            if (i >= 0 && c.tipo == db::Tipo::Binario)
                grade_->hideColumn(i);
        }
    }
    grade_->resizeColumnsToContents();
    // Clears the pending flag; the signal fires only if the flag was set.
    definirPendente(false);
    if (quantidade() > 0)
        Mostrar();
}

void FormularioRegistro::carregar()
{
    modelo_->select();
    // Fetches every batch so rowCount is the whole table. Otherwise quantidade, ultimo and
    // linhaDaChave would see only the rows a lazy driver had fetched so far.
    while (modelo_->canFetchMore())
        modelo_->fetchMore();
    const int n = modelo_->rowCount();
    // An in-range row is kept: row 5 of 10 stays 5. After a deletion that leaves 3 rows, row 5
    // falls back to 0, and an empty table gives -1.
    if (n == 0)
        linha_ = -1;
    else if (linha_ < 0 || linha_ >= n)
        linha_ = 0;
}

QSize FormularioRegistro::sizeHint() const
{
    constexpr int margem = 24;
    // The field frame's preferred size, never smaller than its current size, plus a 24-pixel
    // margin on each side.
    return fraCampos_->sizeHint().expandedTo(fraCampos_->size()) + QSize(2 * margem, 2 * margem);
}

int FormularioRegistro::quantidade() const
{
    return modelo_ ? modelo_->rowCount() : 0;
}

QVariant FormularioRegistro::chaveAtual() const
{
    return valorAtual(def_.colunaChave);
}

QVariant FormularioRegistro::valorAtual(const QString& coluna) const
{
    if (!modelo_ || linha_ < 0 || linha_ >= modelo_->rowCount())
        return {};
    return modelo_->record(linha_).value(coluna);
}

int FormularioRegistro::linhaDaChave(const QVariant& chave) const
{
    // Null, invalid or blank keys match no row.
    if (!modelo_ || !chave.isValid() || chave.isNull())
        return -1;
    const QString procurada = chave.toString().trimmed();
    if (procurada.isEmpty())
        return -1;
    const int col = modelo_->fieldIndex(def_.colunaChave);
    if (col < 0)
        return -1;
    // A key that reads as a number is compared numerically, so "12" matches a stored 12 or 12.0.
    // Any other key is compared as text, ignoring case.
    const bool numero = ehNumerico(procurada);
    const double n = numero ? *ui::lerNumeroBr(procurada) : 0.0;
    for (int r = 0; r < modelo_->rowCount(); ++r) {
        const QVariant v = modelo_->data(modelo_->index(r, col));
        if (numero) {
            bool ok = false;
            if (v.toDouble(&ok) == n && ok)
                return r;
        } else if (v.toString().compare(procurada, Qt::CaseInsensitive) == 0) {
            return r;
        }
    }
    return -1;
}

bool FormularioRegistro::irPara(const QVariant& chave)
{
    // The search is linear over the loaded rows.
    int r = linhaDaChave(chave);
    if (r < 0) {
        // Another workstation may have added it since the record set was read.
        carregar();
        r = linhaDaChave(chave);
    }
    if (r < 0)
        return false;
    mover(r);
    return true;
}

void FormularioRegistro::mover(int linha)
{
    linha_ = linha;
    selecionarNaGrade();
}

void FormularioRegistro::selecionarNaGrade()
{
    if (!grade_->selectionModel() || linha_ < 0)
        return;
    // Falls back to column 0 when the key column is unknown, so the row is still selected.
    const int col = std::max(0, modelo_->fieldIndex(def_.colunaChave));
    grade_->selectionModel()->setCurrentIndex(modelo_->index(linha_, col),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
}

void FormularioRegistro::definirPendente(bool pendente)
{
    const bool mudou = pendente != inclusaoPendente_;
    inclusaoPendente_ = pendente;
    if (mudou)
        Q_EMIT inclusaoPendenteChanged(pendente);
}

void FormularioRegistro::avisar(const QString& texto, const QString& titulo)
{
    ui::dialogos().mensagem(texto, ui::Icone::Aviso, titulo, ui::Botoes::Ok);
}

bool FormularioRegistro::ehNumero(const QString& coluna) const
{
    const db::Tabela* t = db::tabela(def_.tabela);
    const db::Coluna* c = t ? t->coluna(coluna) : nullptr;
    if (!c)
        return false;
    switch (c->tipo) {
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

bool FormularioRegistro::ehSimNao(const QString& coluna) const
{
    const db::Tabela* t = db::tabela(def_.tabela);
    const db::Coluna* c = t ? t->coluna(coluna) : nullptr;
    return c && c->tipo == db::Tipo::SimNao;
}

void FormularioRegistro::mostrarCampo(const Campo& campo, const QVariant& valor)
{
    QWidget* w = campo.controle;
    if (!w)
        return;
    const bool vazio = !valor.isValid() || valor.isNull();
    // Null shows as empty text. Numeric columns go through numeroParaTexto, so a stored 3.5
    // appears as 3,5.
    const QString texto = vazio                    ? QString()
                          : ehNumero(campo.coluna) ? numeroParaTexto(valor)
                                                   : valor.toString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(texto);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An empty value looks for the entry made of a single blank. For a fixed list, findText
        // returns -1 when the text is absent, and index -1 leaves the combo with no selection.
        const QString t = texto.isEmpty() ? u" "_s : texto;
        if (c->isEditable()) {
            c->setEditText(t);
        } else {
            c->setCurrentIndex(c->findText(t, Qt::MatchFixedString));
        }
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        // Any nonzero number checks the box, so both -1 and 1 show as checked.
        k->setChecked(!vazio && valor.toDouble() != 0.0);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(texto);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        QPixmap p;
        // A label shows the value as picture data; empty or unreadable data clears the label.
        if (!vazio)
            p.loadFromData(valor.toByteArray());
        if (p.isNull())
            l->clear();
        else
            l->setPixmap(p.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

QVariant FormularioRegistro::lerCampo(const Campo& campo, bool* ok) const
{
    *ok = true;
    QWidget* w = campo.controle;
    if (!w)
        return {};
    if (auto* k = qobject_cast<QCheckBox*>(w))
        return k->isChecked() ? -1 : 0;
    QString texto;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        texto = e->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        texto = c->currentText();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        texto = m->toPlainText();
    // Keeps only the first prefixo characters, so prefixo 3 turns "ABC - Nome" into "ABC".
    if (campo.prefixo > 0)
        texto = texto.left(campo.prefixo);
    if (ehNumero(campo.coluna)) {
        // A blank number becomes a null value and still counts as valid.
        if (texto.trimmed().isEmpty())
            return QVariant();
        const auto n = ui::lerNumeroBr(texto);
        // Unreadable text sets ok to false; validar reports it and stops the save.
        if (!n) {
            *ok = false;
            return {};
        }
        return *n;
    }
    if (ehSimNao(campo.coluna))
        return texto.trimmed().isEmpty() ? 0 : -1;
    return texto;
}

void FormularioRegistro::Mostrar()
{
    if (!modelo_)
        return;
    // With no current row only aoMostrar runs, so the subclass can still update its own controls.
    if (linha_ < 0 || linha_ >= modelo_->rowCount()) {
        aoMostrar();
        return;
    }
    const QSqlRecord r = modelo_->record(linha_);
    if (controleChave_)
        controleChave_->setText(numeroParaTexto(r.value(def_.colunaChave)));
    for (const Campo& c : std::as_const(campos_))
        mostrarCampo(c, r.value(c.coluna));
    selecionarNaGrade();
    aoMostrar();
}

bool FormularioRegistro::validar(bool inclusao)
{
    auto textoDe = [](QWidget* w) -> QString {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentText();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            return m->toPlainText();
        // Controls without text, such as check boxes, count as filled.
        return u"x"_s;
    };
    for (const Exigido& x : std::as_const(exigidos_)) {
        if (!x.controle || !(inclusao ? x.naInclusao : x.naEdicao))
            continue;
        bool valido = !textoDe(x.controle).trimmed().isEmpty();
        if (valido) {
            // A required control mapped to a numeric column must also read as a number; a blank
            // one has already failed above.
            for (const Campo& c : std::as_const(campos_)) {
                if (c.controle == x.controle && ehNumero(c.coluna))
                    valido = ehNumerico(textoDe(x.controle));
            }
        }
        if (!valido) {
            avisar(x.mensagem, u"Gravação"_s);
            x.controle->setFocus();
            return false;
        }
    }
    // A number field that is not required may stay blank but must not hold text.
    for (const Campo& c : std::as_const(campos_)) {
        if (c.somenteLeitura || !c.controle)
            continue;
        bool ok = true;
        // Only the ok flag matters here; the value read is discarded.
        lerCampo(c, &ok);
        if (!ok) {
            avisar(u"Digite um número válido."_s, u"Gravação"_s);
            c.controle->setFocus();
            return false;
        }
    }
    return true;
}

QVariantHash FormularioRegistro::transferirCampos(bool inclusao) const
{
    QVariantHash v;
    for (const Campo& c : std::as_const(campos_)) {
        if (c.somenteLeitura || !c.controle)
            continue;
        // A typed key is stored with a new record and never changed afterwards.
        if (c.coluna == def_.colunaChave && !(inclusao && def_.regraChave == RegraChave::Digitada))
            continue;
        bool ok = true;
        // ok is not checked here because validar has already rejected unreadable numbers.
        v.insert(c.coluna, lerCampo(c, &ok));
    }
    return v;
}

std::optional<QVariant> FormularioRegistro::armazenarNovo(const QVariantHash& valores,
                                                          QString* erro)
{
    QSqlDatabase banco = db::ConexaoBanco::banco();
    // The insert and the key lookup share one transaction; every early return happens before
    // confirmar.
    db::Transacao t(banco);
    if (!t.ativa()) {
        *erro = u"Não foi possível iniciar a transação."_s;
        return std::nullopt;
    }
    QVariant chave;
    switch (def_.regraChave) {
    case RegraChave::ProximaChave:
    case RegraChave::ProximaChaveAoGravar: {
        // Reuses the key that Incluir proposed under ProximaChave, so the record gets the number
        // the user saw. Under ProximaChaveAoGravar nothing was proposed, so the next key is
        // computed now.
        const qint64 proposta = chaveProposta_.isValid()
                                    ? chaveProposta_.toLongLong()
                                    : db::ProximaChave(banco, def_.tabela, def_.colunaChave);
        const qint64 k =
            db::inserirComChave(banco, def_.tabela, def_.colunaChave, proposta, valores, erro);
        // A negative key from inserirComChave means failure; erro has been filled by that call.
        if (k < 0)
            return std::nullopt;
        chave = k;
        break;
    }
    case RegraChave::Automatica: {
        if (!db::inserir(banco, def_.tabela, valores, erro))
            return std::nullopt;
        // The new automatic key is read as the largest key in the table, inside the same
        // transaction as the insert.
        chave = db::escalar(banco, u"SELECT MAX("_s + db::id(def_.colunaChave) + u") FROM "_s +
                                       db::id(def_.tabela));
        break;
    }
    case RegraChave::Digitada:
        if (!db::inserir(banco, def_.tabela, valores, erro))
            return std::nullopt;
        // A typed key is whatever transferirCampos read from the key's control.
        chave = valores.value(def_.colunaChave);
        break;
    }
    if (!t.confirmar(erro))
        return std::nullopt;
    return chave;
}

bool FormularioRegistro::armazenarAtual(const QVariant& chave, const QVariantHash& valores,
                                        QString* erro)
{
    // Nothing to update counts as success, and no transaction is opened.
    if (valores.isEmpty())
        return true;
    QStringList atribuicoes;
    QVariantList params;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        atribuicoes << db::id(it.key()) + u" = ?"_s;
        params << it.value();
    }
    // The key goes last, after the SET values, to match the WHERE placeholder. Column names and
    // values come from the same pass over the hash, so their orders agree.
    params << chave;
    QSqlDatabase banco = db::ConexaoBanco::banco();
    db::Transacao t(banco);
    if (!t.ativa()) {
        *erro = u"Não foi possível iniciar a transação."_s;
        return false;
    }
    // The record may have been deleted by another workstation meanwhile.
    const QVariant existe = db::escalar(banco,
                                        u"SELECT 1 FROM "_s + db::id(def_.tabela) + u" WHERE "_s +
                                            db::id(def_.colunaChave) + u" = ?"_s,
                                        {chave});
    // A null result means no row has this key, so nothing is updated.
    if (existe.isNull()) {
        *erro = u"o registro não existe mais."_s;
        return false;
    }
    const QString sql = u"UPDATE "_s + db::id(def_.tabela) + u" SET "_s +
                        atribuicoes.join(u", "_s) + u" WHERE "_s + db::id(def_.colunaChave) +
                        u" = ?"_s;
    if (!db::executar(banco, sql, params, erro))
        return false;
    return t.confirmar(erro);
}

bool FormularioRegistro::Gravar()
{
    if (!modelo_)
        return false;
    QVariant chave;
    QString erro;
    if (inclusaoPendente_) {
        if (!validar(true))
            return false;
        const auto k = armazenarNovo(transferirCampos(true), &erro);
        if (!k) {
            ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + erro,
                                    ui::Icone::Erro, u"Gravação"_s, ui::Botoes::Ok);
            return false;
        }
        chave = *k;
    } else {
        if (quantidade() == 0)
            return false;
        if (!validar(false))
            return false;
        chave = chaveAtual();
        if (!armazenarAtual(chave, transferirCampos(false), &erro)) {
            ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + erro,
                                    ui::Icone::Erro, u"Gravação"_s, ui::Botoes::Ok);
            return false;
        }
    }
    // The proposed key has been used; the next Incluir proposes a new one.
    chaveProposta_ = QVariant();
    carregar();
    // Points at the last row first, so linha_ stays on a real row even if the saved key cannot be
    // found.
    mover(quantidade() - 1);
    if (irPara(chave))
        Mostrar();
    definirPendente(false);
    aposAlteracao();
    return true;
}

void FormularioRegistro::Cancelar()
{
    if (!inclusaoPendente_)
        return;
    definirPendente(false);
    chaveProposta_ = QVariant();
    // Clears the widgets and goes back to the record that was current when Incluir started. That
    // record is shown only if its key still exists.
    ui::LimparCampos(this);
    if (quantidade() > 0) {
        mover(quantidade() - 1);
        if (irPara(chaveAnterior_))
            Mostrar();
    }
}

void FormularioRegistro::Incluir()
{
    // Inclusion works only in field view.
    if (!fraGrid_->isHidden())
        return;
    if (inclusaoPendente_) {
        avisar(u"Para incluir outro registro, grave a inclusão pendente."_s, u"Inclusão"_s);
        return;
    }
    definirPendente(true);
    if (primeiroCampo_)
        primeiroCampo_->setFocus();
    // Remembers the current key as text, so Cancelar can return to it.
    if (quantidade() > 0)
        chaveAnterior_ = chaveAtual().toString();
    ui::LimparCampos(this);
    chaveProposta_ = QVariant();
    if (def_.regraChave == RegraChave::ProximaChave) {
        // Under ProximaChave the next key is fetched and shown now; armazenarNovo then reuses it.
        chaveProposta_ = db::ProximaChave(db::ConexaoBanco::banco(), def_.tabela, def_.colunaChave);
        if (controleChave_)
            controleChave_->setText(chaveProposta_.toString());
    }
    aoMostrar();
}

bool FormularioRegistro::excluirRegistro(const QVariant& chave, QString* erro)
{
    QSqlDatabase banco = db::ConexaoBanco::banco();
    return db::executar(banco,
                        u"DELETE FROM "_s + db::id(def_.tabela) + u" WHERE "_s +
                            db::id(def_.colunaChave) + u" = ?"_s,
                        {chave}, erro);
}

void FormularioRegistro::Excluir()
{
    if (inclusaoPendente_) {
        avisar(u"Para excluir um registro, grave a inclusão pendente."_s, u"Exclusão"_s);
        return;
    }
    if (quantidade() == 0)
        return;
    const auto r = ui::dialogos().mensagem(perguntaExclusao(), ui::Icone::Pergunta, u"Exclusão"_s,
                                           ui::Botoes::SimNao);
    if (r != ui::Resposta::Sim)
        return;
    // The wait cursor is restored on both the failure path and the success path.
    ui::CursorEspera();
    QString erro;
    if (!excluirRegistro(chaveAtual(), &erro)) {
        ui::CursorNormal();
        ui::dialogos().mensagem(u"Não foi possível excluir o registro: "_s + erro, ui::Icone::Erro,
                                u"Exclusão"_s, ui::Botoes::Ok);
        return;
    }
    carregar();
    if (quantidade() > 0) {
        // After a deletion the form shows the first record.
        mover(0);
        Mostrar();
    } else {
        ui::LimparCampos(this);
        aoMostrar();
    }
    aposAlteracao();
    ui::CursorNormal();
}

std::optional<QVariant> FormularioRegistro::localizar(const QString& resposta)
{
    const QString texto = resposta.trimmed();
    QString condicao;
    QVariant valor;
    // A numeric answer searches the number column when one is defined. Any other answer, or a
    // numeric one with no number column, searches the text column.
    if (!def_.colunaPesquisaNumero.isEmpty() && ehNumerico(texto)) {
        condicao = db::id(def_.colunaPesquisaNumero) + u" = ?"_s;
        valor = *ui::lerNumeroBr(texto);
    } else if (!def_.colunaPesquisaTexto.isEmpty()) {
        if (def_.pesquisaPorPrefixo) {
            // The typed text is literal: its % and _ are no wildcards.
            QString padrao = resposta;
            // The escape character is doubled first, so "10%_a" becomes "10!%!_a" and then
            // "10!%!_a%".
            padrao.replace(u"!"_s, u"!!"_s).replace(u"%"_s, u"!%"_s).replace(u"_"_s, u"!_"_s);
            condicao =
                u"lower("_s + db::id(def_.colunaPesquisaTexto) + u") LIKE lower(?) ESCAPE '!'"_s;
            valor = QString(padrao + u'%');
        } else {
            condicao = u"lower("_s + db::id(def_.colunaPesquisaTexto) + u") = lower(?)"_s;
            valor = resposta;
        }
    } else {
        return std::nullopt;
    }
    const QString sql = u"SELECT "_s + db::id(def_.colunaChave) + u" FROM "_s +
                        db::id(def_.tabela) + u" WHERE "_s + condicao + u" ORDER BY "_s +
                        db::id(def_.colunaOrdem);
    QSqlQuery q = db::consultar(db::ConexaoBanco::banco(), sql, {valor});
    // Only the first match, in the order of the ordering column, is used.
    if (q.isActive() && q.next())
        return q.value(0);
    return std::nullopt;
}

void FormularioRegistro::Pesquisar()
{
    if (inclusaoPendente_) {
        avisar(u"Para pesquisar um registro, grave a inclusão pendente."_s, u"Pesquisa"_s);
        return;
    }
    if (quantidade() == 0)
        return;
    const auto resposta = ui::dialogos().entrada(def_.perguntaPesquisa, u"Pesquisa"_s);
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    // The current key is saved so the form can return to it when nothing is found.
    chaveAnterior_ = chaveAtual().toString();
    mover(quantidade() - 1);
    const auto chave = localizar(*resposta);
    if (chave && irPara(*chave)) {
        Mostrar();
        return;
    }
    // Returns to the earlier record. Its fields were never overwritten, so no Mostrar is needed.
    irPara(chaveAnterior_);
    ui::dialogos().mensagem(mensagemNaoEncontrado(*resposta), ui::Icone::Informacao, u"Pesquisa"_s,
                            ui::Botoes::Ok);
}

QString FormularioRegistro::mensagemNaoEncontrado(const QString&) const
{
    // The typed answer is ignored here; the defined message is returned as it is.
    return def_.naoEncontrado;
}

void FormularioRegistro::Alternar()
{
    if (inclusaoPendente_) {
        avisar(u"Para alternar o modo de exibição, grave a inclusão pendente."_s, u"Alternar"_s);
        return;
    }
    // True means the form is switching to the grid view.
    const bool grade = fraGrid_->isHidden();
    fraGrid_->setVisible(grade);
    fraCampos_->setVisible(!grade);
    if (grade)
        selecionarNaGrade();
    if (quantidade() > 0)
        Mostrar();
}

void FormularioRegistro::Primeiro()
{
    if (inclusaoPendente_) {
        avisar(def_.mensagemMover, u"Movimentação"_s);
        return;
    }
    if (quantidade() == 0)
        return;
    mover(0);
    Mostrar();
}

void FormularioRegistro::Anterior()
{
    if (inclusaoPendente_) {
        avisar(def_.mensagemMover, u"Movimentação"_s);
        return;
    }
    if (quantidade() == 0)
        return;
    // Clamped at the first row, so Anterior on row 0 stays on row 0.
    mover(std::max(0, linha_ - 1));
    Mostrar();
}

void FormularioRegistro::Proximo()
{
    if (inclusaoPendente_) {
        avisar(def_.mensagemMover, u"Movimentação"_s);
        return;
    }
    if (quantidade() == 0)
        return;
    // Clamped at the last row.
    mover(std::min(quantidade() - 1, linha_ + 1));
    Mostrar();
}

void FormularioRegistro::ultimo()
{
    if (inclusaoPendente_) {
        avisar(def_.mensagemMover, u"Movimentação"_s);
        return;
    }
    if (quantidade() == 0)
        return;
    mover(quantidade() - 1);
    Mostrar();
}

void FormularioRegistro::Atualizar()
{
    if (!modelo_ || inclusaoPendente_)
        return;
    const QVariant atual = chaveAtual();
    carregar();
    // After the reload the same record stays current if its key still exists; otherwise the row
    // chosen by carregar remains.
    const int r = linhaDaChave(atual);
    if (r >= 0)
        linha_ = r;
    if (quantidade() > 0)
        Mostrar();
}

void FormularioRegistro::closeEvent(QCloseEvent* event)
{
    if (inclusaoPendente_) {
        avisar(
            u"Existe uma inclusão pendente. Grave o registro ou cancele a operação antes de fechar."_s,
            u"Fechar"_s);
        event->ignore();
        return;
    }
    event->accept();
}

void FormularioRegistro::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ui::CentralizarQuadros(this);
}

void FormularioRegistro::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The MDI parent exists only once the form is shown; ativacaoConectada_ keeps the connection
    // to a single one.
    conectarAtivacao();
}

void FormularioRegistro::conectarAtivacao()
{
    if (ativacaoConectada_)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    ativacaoConectada_ = true;
    // Activation: when this window becomes the active child (not when the
    // program comes back from a message box), it is maximised and shows the
    // table afresh.
    auto eraAtiva = std::make_shared<bool>(false);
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

} // namespace cadastro
