// The quote window under random sequences of user actions, checked against a
// small model of what a user expects stored. Every action goes through the
// window's own widgets (or the command the main window routes by name);
// after each one the database (quotes, items, item variables, additional
// bars and accessories) is compared row by row with the model, and the
// fields on screen with the quote the window says is current.
//
// KORVALD_MODELO_ACOES sets the number of actions of a run (spread over the
// fixed seeds); a difference prints the seed, the actions so far and what
// differs.

#include "db/bancoteste.h"
#include "db/conexao.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"
#include "quotes/frmdesvidro.h"
#include "quotes/modeloitens.h"
#include "quotes/oficina.h"
#include "quotes/orcamentos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;
using quotes::ModeloItens;
using quotes::Orcamentos;

namespace {

// The database of the current connection, which both the window and these checks use.
QSqlDatabase b()
{
    return db::ConexaoBanco::banco();
}

// Compares with an absolute tolerance of 1e-6, since measures pass through typed text and the
// database before they are compared.
bool mesmo(double a, double c)
{
    return std::fabs(a - c) < 1e-6;
}

// Formats through ui::numeroBrLivre, so that the model and screen texts write numbers the same
// way.
QString num(double v)
{
    return ui::numeroBrLivre(v);
}

// ------------------------------------------------------------------ model

struct ItemM {
    QString produto;
    double l = 0, h = 0;
    qint64 q = 0;
    QString vidro;
    QStringList vars; // "VAR=formula", sorted
    // A one-line form of the item, used in the difference reports.
    QString texto() const
    {
        return produto + u' ' + num(l) + u'x' + num(h) + u" q"_s + QString::number(q) + u' ' +
               vidro + u" [" + vars.join(u',') + u']';
    }
    // QList equality in conferirBanco relies on this. Measures use the tolerance, every other
    // field is exact, and vars must match in order, which is why both sides are sorted.
    bool operator==(const ItemM& o) const
    {
        return produto == o.produto && mesmo(l, o.l) && mesmo(h, o.h) && q == o.q &&
               vidro == o.vidro && vars == o.vars;
    }
};

// Accessory lines keep medida at 0. comprar mirrors a nonzero "usado"/"Usado" column.
struct LinhaM { // additional bar (sobras2) or accessory (Ace2)
    QString codigo;
    double medida = 0, qtde = 0;
    bool comprar = false;
    QString texto() const
    {
        return codigo + u' ' + num(medida) + u'x' + num(qtde) + (comprar ? u" C"_s : u""_s);
    }
    bool operator==(const LinhaM& o) const
    {
        return codigo == o.codigo && mesmo(medida, o.medida) && mesmo(qtde, o.qtde) &&
               comprar == o.comprar;
    }
};

// cliente is 0 when the header text was not of the "number - name" form.
struct VendaM {
    qint64 cliente = 0;
    QString nome;
    QString obra;
    QList<ItemM> itens; // ascending item number
    // barras holds sobras2 rows and aces holds Ace2 rows, each in stored sequence order.
    QList<LinhaM> barras, aces;
};

// A row of the item grid as the user expects it: an item and where it came
// from (the index of the stored item, -1 for a new one), and whether it
// waits for a save.
struct LinhaGrade {
    ItemM item;
    // An index into VendaM::itens of the current quote. excluirItem lowers it when an earlier
    // stored item goes, so pending edits still land on the right stored item.
    int origem = -1;
    // Only pending rows are written into the stored quote by gravarModelo.
    bool pendente = false;
    int ordem = 0; // order in which pending rows were typed
};

// "00012 - Maria": a customer of the list; anything else typed by hand.
std::pair<qint64, QString> clienteDe(const QString& texto, const QComboBox* lista)
{
    // Captures up to nine digits, " - ", then the rest as the name. DotMatchesEverythingOption
    // lets the name span line breaks. The expression is static, so it is compiled once.
    static const QRegularExpression re(u"^\\s*(\\d{1,9}) - (.*)$"_s,
                                       QRegularExpression::DotMatchesEverythingOption);
    // Text that is an entry of the combo list takes its name from the clientes table for the
    // captured number. For example, "00012 - " followed by a name gives customer 12 with the
    // stored name.
    if (lista && lista->findText(texto) >= 0) {
        if (const auto m = re.match(texto); m.hasMatch()) {
            const qint64 c = m.captured(1).toLongLong();
            const QVariant nome =
                db::escalar(
                    b(), u"SELECT \"nome cliente\" FROM clientes WHERE \"sequencia cliente\" = ?"_s,
                    {c})
                    .valor();
            if (!nome.isNull())
                return {c, nome.toString()};
        }
    }
    // Text of the same form that is not in the list, or whose number has no customer, takes number
    // and name from the text itself.
    if (const auto m = re.match(texto); m.hasMatch())
        return {m.captured(1).toLongLong(), m.captured(2)};
    // Anything else is a name typed by hand: customer 0 and the trimmed text.
    return {0, texto.trimmed()};
}

// One run under one seed. It owns the window, the expected model (banco_ for what is stored, the
// remaining fields for what the screen should show) and the action log. Every dialog is answered
// through the shared scripted double dlg_.
class Rodada {
public:
    // sem holds action names left out of the draw.
    Rodada(quint32 semente, ui::DialogosRoteiro* d, QStringList sem)
        : rng_(semente), semente_(semente), dlg_(d), sem_(std::move(sem))
    {
    }

    // Runs n actions; false (with the report printed) on the first difference.
    bool executar(int n);

private:
    // -------------------------------------------------------- helpers
    int sorteio(int n) { return int(rng_.bounded(quint32(n))); }
    // A fair coin.
    bool moeda() { return sorteio(2) == 0; }
    // Picks a uniformly random element; callers always pass non-empty lists.
    template <typename T> T um(const QList<T>& l) { return l.at(sorteio(int(l.size()))); }
    // Finds a named child under raiz, or under the window when raiz is null. A missing control
    // stops the whole run through qFatal, so no caller ever receives null.
    template <typename T> T* w(const QString& nome, QObject* raiz = nullptr) const
    {
        auto* x = (raiz ? raiz : static_cast<QObject*>(o_.get()))->findChild<T*>(nome);
        if (!x)
            qFatal("control %s missing", qPrintable(nome));
        return x;
    }
    void abrirJanela();
    // The window is in grid mode while fraGrid is not hidden. Several actions are refused or
    // ignored there.
    bool emGrade() const { return !w<QWidget>(u"fraGrid"_s)->isHidden(); }
    bool alcancar(QWidget* x);
    void digitar(QLineEdit* e, const QString& texto);
    // Invokes a slot of the window by name, the way the main window routes commands. A name with
    // no such slot does nothing, because the result of invokeMethod is ignored.
    void comando(const char* nome) { QMetaObject::invokeMethod(o_.get(), nome); }
    void clicarLinha(QTableView* v, int linha);
    // Draws the user's answer to the question the window should ask next, scripts it on dlg_,
    // counts it and adds it to the action text. executar later checks that the window asked
    // exactly that many Sim/Não questions.
    ui::Resposta perguntar(bool comCancelar)
    {
        const QList<ui::Resposta> r =
            comCancelar ? QList{ui::Resposta::Sim, ui::Resposta::Nao, ui::Resposta::Cancelar}
                        : QList{ui::Resposta::Sim, ui::Resposta::Nao};
        const ui::Resposta x = um(r);
        dlg_->responder({x});
        ++perguntasEsperadas_;
        acao_ += x == ui::Resposta::Sim   ? u" [Sim]"_s
                 : x == ui::Resposta::Nao ? u" [Não]"_s
                                          : u" [Cancelar]"_s;
        return x;
    }
    // Keeps only the first difference found, so the report names the earliest point of divergence.
    void diferenca(const QString& d)
    {
        if (falha_.isEmpty())
            falha_ = d;
    }

    // -------------------------------------------------------- model
    void mostrarDoBanco();
    // A quote is on screen while inserting or while atual_ is positive.
    bool haVenda() const { return inserindo_ || atual_ > 0; }
    // Unsaved edits mean a changed header or any pending grid row. Without a quote there is
    // nothing to lose.
    bool sujo() const
    {
        if (!haVenda())
            return false;
        if (alterado_)
            return true;
        for (const LinhaGrade& l : grade_)
            if (l.pendente)
                return true;
        return false;
    }
    bool gravarModelo();
    bool sairModelo();
    // The number after the highest stored one, or 1 when none is stored. With quotes 1 and 2 a new
    // quote becomes 3; after 3 is deleted, the next one is 3 again.
    qint64 proximaVenda() const { return banco_.isEmpty() ? 1 : banco_.lastKey() + 1; }

    // -------------------------------------------------------- actions
    void navegar();
    void gravar();
    void cancelar();
    void incluir();
    void excluir();
    void pesquisar();
    void alternar();
    void cliqueGrade();
    void digitarCabecalho();
    void incluirItem();
    void alterarItem();
    void excluirItem();
    // The open variables dialog: cancelled or filled and saved. True when
    // saved; the typed values go to item->vars.
    bool variaveis(ItemM* item);
    // acessorio picks the Ace2 panel; otherwise the bars panel is used.
    void linhaAdicional(bool acessorio);
    void calcular();
    void fechar();

    // -------------------------------------------------------- checks
    QString conferirBanco() const;
    // Returns every difference between the window's fields and grids and the expected screen, one
    // per line.
    QString conferirTela() const;

    QRandomGenerator rng_;
    quint32 semente_;
    ui::DialogosRoteiro* dlg_;
    QStringList sem_;
    // Recreated by abrirJanela after a calculation or after closing.
    std::unique_ptr<Orcamentos> o_;
    QStringList log_;
    // Text of the current action for the log; perguntar and variaveis append to it.
    QString acao_;
    QString falha_;
    // Reset before each action and compared with the questions dlg_ recorded.
    int perguntasEsperadas_ = 0;

    // Expected stored quotes by number. QMap keeps the keys sorted, so they compare directly with
    // the numbers read from the database.
    QMap<qint64, VendaM> banco_;
    // A new quote is being typed; the model gives it no number until it is saved.
    bool inserindo_ = false;
    // The current stored quote; 0 means none.
    qint64 atual_ = 0;
    std::pair<qint64, QString> cliente_;
    // The raw combo text. gravarModelo only checks whether it is blank.
    QString clienteTexto_;
    QString obra_;
    bool alterado_ = false;
    // Rows in screen order, with new rows added at the top.
    QList<LinhaGrade> grade_;
    // Counter that gives pending rows their typing order.
    int ordem_ = 0;
};

// Replaces any previous window, which the unique_ptr deletes. It then shows the new window and
// waits until it is exposed, so that clicks reach it. The model adopts whatever quote the window
// opens on.
void Rodada::abrirJanela()
{
    o_ = std::make_unique<Orcamentos>();
    o_->resize(1200, 900);
    o_->show();
    o_->activateWindow();
    if (!QTest::qWaitForWindowExposed(o_.get()))
        diferenca(u"a janela não apareceu"_s);
    atual_ = o_->vendaAtual();
    inserindo_ = false;
    mostrarDoBanco();
}

// Switches to the tab that holds x, as a user would before clicking. Returns false when the tabs
// are hidden (grid mode), or when x is still hidden or disabled after the switch.
bool Rodada::alcancar(QWidget* x)
{
    auto* abas = w<QTabWidget>(u"fraCampos"_s);
    if (abas->isHidden())
        return false;
    for (int i = 0; i < abas->count(); ++i)
        if (abas->widget(i)->isAncestorOf(x))
            abas->setCurrentIndex(i);
    return x->isVisible() && x->isEnabled();
}

// Focuses the field and selects all, so typing replaces the old text. Empty text becomes one
// Backspace on the selection, skipped when the field is already empty.
void Rodada::digitar(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    if (texto.isEmpty()) {
        if (!e->text().isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
    } else {
        // One key per character, accented letters included.
        for (const QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks the cell in the first visible column, because hidden columns have no visible rect. It
// scrolls there first, so the rect's center lies in the viewport.
void Rodada::clicarLinha(QTableView* v, int linha)
{
    int coluna = 0;
    while (coluna < v->model()->columnCount() && v->isColumnHidden(coluna))
        ++coluna;
    const QModelIndex i = v->model()->index(linha, coluna);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

// Resets the expected screen to the stored quote: the header comes from banco_, and each stored
// item becomes a non-pending row whose origem is its index. When not inserting and the quote is
// unknown, atual_ drops to 0. While inserting, the header is blank.
void Rodada::mostrarDoBanco()
{
    alterado_ = false;
    grade_.clear();
    if (!inserindo_ && banco_.contains(atual_)) {
        const VendaM& v = banco_[atual_];
        cliente_ = {v.cliente, v.nome};
        // clienteTexto_ is only checked for blankness, so a stored quote with an empty name is
        // still counted as filled.
        clienteTexto_ = v.nome.isEmpty() ? u"?"_s : v.nome;
        obra_ = v.obra;
        for (int i = 0; i < v.itens.size(); ++i)
            grade_ << LinhaGrade{v.itens.at(i), i, false, 0};
    } else {
        if (!inserindo_)
            atual_ = 0;
        cliente_ = {0, QString()};
        clienteTexto_.clear();
        obra_.clear();
    }
}

// Applies the window's saving rule. A save is refused with no quote, or with a blank customer or
// job text. Pending rows are applied in typing order: an edited stored row replaces the item at
// origem, and a new row is appended. Rows typed X then Y are stored X, Y, although the grid shows
// Y above X. Afterwards the screen is reloaded from the model.
bool Rodada::gravarModelo()
{
    if (!haVenda())
        return false;
    if (clienteTexto_.trimmed().isEmpty() || obra_.trimmed().isEmpty())
        return false;
    VendaM v = inserindo_ ? VendaM{} : banco_.value(atual_);
    v.cliente = cliente_.first;
    v.nome = cliente_.second;
    v.obra = obra_;
    QList<LinhaGrade> pendentes;
    for (const LinhaGrade& l : std::as_const(grade_))
        if (l.pendente)
            pendentes << l;
    // A stable sort on ordem restores typing order from the screen order.
    std::stable_sort(pendentes.begin(), pendentes.end(),
                     [](const LinhaGrade& a, const LinhaGrade& c) { return a.ordem < c.ordem; });
    for (const LinhaGrade& l : std::as_const(pendentes)) {
        if (l.origem >= 0)
            v.itens[l.origem] = l.item;
        else
            v.itens << l.item;
    }
    // An insert takes the next number; an edited quote keeps its own.
    const qint64 n = inserindo_ ? proximaVenda() : atual_;
    banco_[n] = v;
    atual_ = n;
    inserindo_ = false;
    mostrarDoBanco();
    return true;
}

// Leaving a quote with unsaved edits asks Sim/Não/Cancelar. Sim saves and still refuses to leave
// if the save is refused. Não drops the edits. Cancelar stays. The result says whether the user
// may leave.
bool Rodada::sairModelo()
{
    if (!sujo())
        return true;
    switch (perguntar(true)) {
    case ui::Resposta::Sim:
        return gravarModelo();
    case ui::Resposta::Nao:
        mostrarDoBanco();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- actions

void Rodada::navegar()
{
    static const char* const nomes[] = {"Primeiro", "Anterior", "Proximo", "ultimo"};
    const char* nome = nomes[sorteio(4)];
    acao_ = QString::fromLatin1(nome);
    // In grid mode or while inserting, the window must refuse and the model stays as it is. The
    // command is still sent, so the refusal itself is exercised.
    if (emGrade() || inserindo_) {
        comando(nome); // refused with a message
        return;
    }
    // After Cancelar, the command is still sent and the window must not obey it.
    if (!sairModelo()) {
        comando(nome);
        return;
    }
    // After a permitted move the model adopts the window's current quote, since banco_ keeps no
    // notion of browse order.
    comando(nome);
    atual_ = o_->vendaAtual();
    mostrarDoBanco();
}

// The window is told to save, and the model applies the same rule. conferirBanco catches any
// disagreement.
void Rodada::gravar()
{
    acao_ = u"Gravar"_s;
    comando("GravarVenda");
    gravarModelo();
}

// Cancel drops unsaved edits. An insert is abandoned, and the model adopts the window's current
// quote.
void Rodada::cancelar()
{
    acao_ = u"Cancelar"_s;
    comando("Cancelar");
    if (inserindo_) {
        inserindo_ = false;
        atual_ = o_->vendaAtual();
    }
    mostrarDoBanco();
}

void Rodada::incluir()
{
    // Outside grid mode, half the time the Novo Orçamento button is clicked, falling back to the
    // routed Incluir command when the button cannot be reached.
    const bool botao = !emGrade() && moeda();
    acao_ = botao ? u"Novo Orçamento (botão)"_s : u"Incluir"_s;
    auto fazer = [&] {
        auto* b = w<QPushButton>(u"Command6"_s);
        if (botao && alcancar(b))
            b->click();
        else
            comando("Incluir");
    };
    // Refused in grid mode or during an insert; the model is left unchanged.
    if (emGrade() || inserindo_) {
        fazer();
        return;
    }
    if (!sairModelo()) {
        fazer();
        return;
    }
    fazer();
    // Once the user may leave, the window starts a new quote and the model blanks the header and
    // the grid.
    inserindo_ = true;
    mostrarDoBanco();
}

void Rodada::excluir()
{
    acao_ = u"Excluir"_s;
    // With no stored quote on screen, the command asks nothing; outside an insert, the model
    // adopts whatever quote the window then shows.
    if (inserindo_ || atual_ == 0) {
        comando("Excluir");
        if (!inserindo_) {
            atual_ = o_->vendaAtual();
            mostrarDoBanco();
        }
        return;
    }
    // A Sim/Não confirmation is scripted. Sim removes the quote and adopts the window's next
    // current quote; Não keeps everything.
    if (perguntar(false) == ui::Resposta::Sim) {
        comando("Excluir");
        banco_.remove(atual_);
        atual_ = o_->vendaAtual();
        mostrarDoBanco();
    } else {
        comando("Excluir");
    }
}

void Rodada::pesquisar()
{
    acao_ = u"Pesquisar"_s;
    if (inserindo_ || atual_ == 0) {
        comando("Pesquisar");
        return;
    }
    // One draw in four cancels the search box, one searches 999, and two search an existing
    // number.
    const int escolha = sorteio(4);
    if (escolha == 0) {
        dlg_->responderEntrada(std::nullopt);
        acao_ += u" (cancelada)"_s;
        comando("Pesquisar");
        return;
    }
    const QList<qint64> numeros = banco_.keys();
    const qint64 n = escolha == 1 ? 999 : um(numeros);
    dlg_->responderEntrada(QString::number(n));
    acao_ += u' ' + QString::number(n);
    // For a number not stored, the window finds nothing and must not ask about leaving.
    if (!banco_.contains(n)) {
        comando("Pesquisar");
        return;
    }
    // The leave question is scripted before the command, since the window asks it while Pesquisar
    // runs.
    const bool sai = sairModelo();
    comando("Pesquisar");
    if (sai) {
        atual_ = n;
        mostrarDoBanco();
    }
}

// Switches between form and grid. It is refused while inserting; otherwise unsaved edits are asked
// about first and the window's current quote is adopted.
void Rodada::alternar()
{
    acao_ = u"Alternar"_s;
    if (inserindo_) {
        comando("Alternar");
        return;
    }
    const bool sai = sairModelo();
    comando("Alternar");
    if (sai) {
        atual_ = o_->vendaAtual();
        mostrarDoBanco();
    }
}

void Rodada::cliqueGrade()
{
    // Reached only in grid mode, because executar skips this action elsewhere.
    auto* g = w<QTableView>(u"DBGrid3"_s);
    const int linhas = g->model()->rowCount();
    if (linhas == 0) {
        acao_ = u"grade vazia"_s;
        return;
    }
    if (moeda()) {
        const int r = sorteio(linhas);
        acao_ = u"clique na linha "_s + QString::number(r) + u" da grade"_s;
        clicarLinha(g, r);
    } else {
        const QList<std::pair<int, const char16_t*>> teclas = {
            {Qt::Key_Down, u"Seta abaixo"}, {Qt::Key_Up, u"Seta acima"},
            {Qt::Key_PageDown, u"PgDn"},    {Qt::Key_PageUp, u"PgUp"},
            {Qt::Key_Home, u"Ctrl+Home"},   {Qt::Key_End, u"Ctrl+End"}};
        const auto [tecla, nome] = um(teclas);
        acao_ = u"tecla "_s + QString::fromUtf16(nome) + u" na grade"_s;
        g->setFocus();
        // Home and End are sent with Ctrl, the combination that moves to the first and last rows.
        const bool ctrl = tecla == Qt::Key_Home || tecla == Qt::Key_End;
        QTest::keyClick(g, Qt::Key(tecla), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    const QModelIndex i = g->currentIndex();
    // With no current row the model is left unchanged.
    if (!i.isValid())
        return;
    // The quote number is read from column 0 of the current row. No question is expected, and the
    // model reloads that quote.
    atual_ = g->model()->index(i.row(), 0).data().toLongLong();
    mostrarDoBanco();
}

void Rodada::digitarCabecalho()
{
    auto* obra = w<QLineEdit>(u"txtObra"_s);
    // Ignored without a quote, or when Obra cannot be reached because the tabs are hidden.
    if (!haVenda() || !alcancar(obra)) {
        acao_ = u"digitar cabeçalho (ignorada)"_s;
        return;
    }
    auto* cliente = w<QComboBox>(u"cboCliente"_s);
    const int o = sorteio(3);
    if (o == 0) {
        // The blank and empty choices make the header incomplete, which gravarModelo then refuses
        // to save.
        const QString t =
            um(QList{u"Obra A"_s, u"Casa nova"_s, u"Reforma d'Ávila"_s, u" "_s, QString()});
        acao_ = u"digitar Obra '"_s + t + u"'"_s;
        digitar(obra, t);
        obra_ = t;
    } else if (o == 1) {
        const QString t = um(QList{u"00012 - Maria"_s, u"José"_s, u"Ana Souza"_s, QString()});
        acao_ = u"digitar Cliente '"_s + t + u"'"_s;
        cliente->setFocus();
        digitar(cliente->lineEdit(), t);
        // The model takes the combo's resulting text rather than t, and decodes it with the same
        // clienteDe the screen check uses.
        clienteTexto_ = cliente->currentText();
        cliente_ = clienteDe(clienteTexto_, cliente);
    } else {
        acao_ = u"escolher o primeiro Cliente da lista"_s;
        cliente->setFocus();
        cliente->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so it is emitted by hand to run the window's
        // handler as a user pick would.
        Q_EMIT cliente->activated(0);
        clienteTexto_ = cliente->currentText();
        cliente_ = clienteDe(clienteTexto_, cliente);
    }
    // Every header action marks the quote changed, even when the text typed equals the old one.
    alterado_ = true;
}

bool Rodada::variaveis(ItemM* item)
{
    // The dialog must already be open after the item click; if it is not, that is a difference.
    quotes::FrmDesVidro* d = o_->dialogoVariaveis();
    if (!d || !d->isVisible()) {
        diferenca(u"o diálogo de variáveis não abriu"_s);
        return false;
    }
    // One draw in four cancels the dialog, leaving the item's variables unchanged.
    if (sorteio(4) == 0) {
        acao_ += u", Cancelar no diálogo"_s;
        w<QPushButton>(u"Command4"_s, d)->click();
        return false;
    }
    auto* g = w<QTableWidget>(u"DBGrid1"_s, d);
    auto* med = w<QLineEdit>(u"medVar"_s, d);
    QStringList vars;
    bool salvo = false;
    // Every row except the table's last is filled.
    const int linhas = g->rowCount() - 1;
    for (int r = 0; r < linhas; ++r) {
        clicarLinha(g, r);
        const QString nome = g->item(r, 1)->text();
        const bool grupo = !g->item(r, 2)->text().trimmed().isEmpty();
        // Rows with text in column 2 get 0 or 0,4; the others get 0,25 or 1,5.
        const QString v = grupo ? um(QList{u"0"_s, u"0,4"_s}) : um(QList{u"0,25"_s, u"1,5"_s});
        digitar(med, v);
        // The model stores the formula with the comma turned into a point, e.g. typing 0,25 for E
        // gives "E=0.25".
        vars << nome + u'=' + ui::virgulaParaPonto(v);
        // On the last row, half the time Enter in the measure field must both accept the value and
        // save, closing the dialog.
        if (r == linhas - 1 && moeda()) {
            acao_ += u", "_s + nome + u"="_s + v + u" Enter"_s;
            QTest::keyClick(med, Qt::Key_Return);
            salvo = true;
        } else {
            acao_ += u", "_s + nome + u"="_s + v;
            w<QPushButton>(u"cmdAltAce"_s, d)->click();
        }
    }
    // Salvar is clicked only when Enter has not already closed the dialog.
    if (!salvo && d->isVisible()) {
        acao_ += u", Salvar"_s;
        w<QPushButton>(u"Command2"_s, d)->click();
    }
    if (d->isVisible()) {
        diferenca(u"o diálogo de variáveis não fechou ao salvar medidas válidas"_s);
        return false;
    }
    // For POR the model also expects an F=E*2 row, as in the seeded quote 2, although the loop
    // does not type it.
    if (item->produto == u"POR"_s)
        vars << u"F=E*2"_s;
    // Sorted, matching the order conferirBanco gives the stored variables.
    vars.sort();
    item->vars = vars;
    return true;
}

void Rodada::incluirItem()
{
    // Ignored when Incluir cannot be reached.
    auto* botao = w<QPushButton>(u"cmdIncluir"_s);
    if (!alcancar(botao)) {
        acao_ = u"incluir item (ignorada)"_s;
        return;
    }
    ItemM it;
    it.produto = um(QList{u"JAN"_s, u"POR"_s, u"BOX"_s});
    const QString l = um(QList{u"1,2"_s, u"0,8"_s, u"2"_s});
    const QString h = um(QList{u"2,1"_s, u"1"_s});
    it.q = sorteio(2) + 1;
    it.vidro = um(QList{u"INCOLOR 8"_s, u"FUME 8"_s});
    // value() needs a parse; each offered text parses, e.g. "1,2" gives 1.2.
    it.l = ui::lerNumeroBr(l).value();
    it.h = ui::lerNumeroBr(h).value();
    acao_ = u"incluir item "_s + it.produto + u' ' + l + u'x' + h + u" q"_s +
            QString::number(it.q) + u' ' + it.vidro;
    auto* produto = w<QComboBox>(u"cboProduto"_s);
    produto->setFocus();
    digitar(produto->lineEdit(), it.produto);
    digitar(w<QLineEdit>(u"txtLargura"_s), l);
    digitar(w<QLineEdit>(u"txtAltura"_s), h);
    digitar(w<QLineEdit>(u"txtQtde"_s), QString::number(it.q));
    auto* vidro = w<QComboBox>(u"cboVidro"_s);
    vidro->setCurrentIndex(vidro->findText(it.vidro));
    botao->click();
    // Without a quote the window adds nothing and the model stays unchanged.
    if (!haVenda())
        return;
    // A new row goes to the top of the grid with the next typing order.
    LinhaGrade linha{it, -1, true, ++ordem_};
    grade_.prepend(linha);
    // JAN items have no variables. POR and BOX open the variables dialog, and cancelling it drops
    // the new row.
    if (it.produto != u"JAN"_s) {
        if (!variaveis(&it)) {
            grade_.removeFirst();
            return;
        }
        // Row 0 is still the new item, since nothing else was prepended meanwhile.
        grade_[0].item = it;
    }
    // The window saves right after an item; with an incomplete header the save is refused and the
    // row stays pending.
    gravarModelo();
}

void Rodada::alterarItem()
{
    auto* grade = w<QTableView>(u"grdPro"_s);
    if (grade_.isEmpty() || !alcancar(grade)) {
        acao_ = u"alterar item (ignorada)"_s;
        return;
    }
    // r indexes grade_, which is in screen order, so the click hits the same row the model edits.
    const int r = sorteio(int(grade_.size()));
    clicarLinha(grade, r);
    ItemM it = grade_.at(r).item;
    const QString l = um(QList{u"1,5"_s, u"0,9"_s, u"2,25"_s});
    it.l = ui::lerNumeroBr(l).value();
    acao_ = u"alterar item da linha "_s + QString::number(r) + u" (" + it.produto +
            u"): largura "_s + l;
    digitar(w<QLineEdit>(u"txtLargura"_s), l);
    w<QPushButton>(u"cmdAlterar"_s)->click();
    // A copy taken before any change, restored if the variables dialog is cancelled.
    const LinhaGrade antes = grade_.at(r);
    grade_[r].item = it;
    // A row that is already pending keeps its first typing order.
    if (!grade_[r].pendente) {
        grade_[r].pendente = true;
        grade_[r].ordem = ++ordem_;
    }
    if (it.produto != u"JAN"_s) {
        if (!variaveis(&it)) {
            grade_[r] = antes;
            return;
        }
        grade_[r].item = it;
    }
    gravarModelo();
}

void Rodada::excluirItem()
{
    auto* grade = w<QTableView>(u"grdPro"_s);
    if (grade_.isEmpty() || !alcancar(grade)) {
        acao_ = u"excluir item (ignorada)"_s;
        return;
    }
    const int r = sorteio(int(grade_.size()));
    clicarLinha(grade, r);
    acao_ = u"excluir item da linha "_s + QString::number(r);
    // The answer is scripted before the click that asks for it.
    const bool sim = perguntar(false) == ui::Resposta::Sim;
    w<QPushButton>(u"cmdExcluir2"_s)->click();
    if (!sim)
        return;
    // New rows (origem -1) exist only on screen. A stored row is removed from banco_ at once, and
    // later rows' origem values shift down: deleting origem 1 of three turns origem 2 into 1.
    const int origem = grade_.at(r).origem;
    if (origem >= 0 && !inserindo_) {
        banco_[atual_].itens.removeAt(origem);
        for (LinhaGrade& l : grade_)
            if (l.origem > origem)
                --l.origem;
    }
    grade_.removeAt(r);
}

void Rodada::linhaAdicional(bool acessorio)
{
    const QString painel = acessorio ? u"Ace2"_s : u"fraBarras"_s;
    auto* p = w<QWidget>(painel);
    const QString nome = acessorio ? u"acessórios adicionais"_s : u"perfis adicionais"_s;
    // Ignored in grid mode. Outside it, a panel the user cannot reach is itself a difference.
    if (emGrade()) {
        acao_ = nome + u" (ignorada)"_s;
        return;
    }
    if (!alcancar(p)) {
        acao_ = nome;
        diferenca(u"o painel de "_s + nome + u" não está à vista do usuário"_s);
        return;
    }
    auto* grade = w<QTableWidget>(acessorio ? u"grdAce"_s : u"grdBar"_s);
    auto* codigo = w<QLineEdit>(acessorio ? u"txtAce"_s : u"txtBar"_s);
    auto* qtde = w<QLineEdit>(acessorio ? u"txtQtdAce"_s : u"txtQtdBar"_s);
    auto* tam = acessorio ? nullptr : w<QLineEdit>(u"txtTamBar"_s);
    auto* comprar = w<QCheckBox>(acessorio ? u"chkAce"_s : u"chkBAR"_s);
    // Null during an insert or without a stored quote; the window is still driven, but nothing is
    // expected stored.
    QList<LinhaM>* lista = !inserindo_ && banco_.contains(atual_)
                               ? (acessorio ? &banco_[atual_].aces : &banco_[atual_].barras)
                               : nullptr;
    const int linhas = lista ? int(lista->size()) : 0;
    // With rows present, the action deletes, alters or adds with equal odds; with none it always
    // adds.
    const int tipo = linhas == 0 ? 0 : sorteio(3);
    int r = -1;
    if (tipo > 0) {
        r = sorteio(linhas);
        clicarLinha(grade, r);
    }
    if (tipo == 2) {
        acao_ = u"excluir linha "_s + QString::number(r) + u" de "_s + nome;
        const bool sim = perguntar(false) == ui::Resposta::Sim;
        w<QPushButton>(acessorio ? u"cmdExcAce"_s : u"cmdExcBar"_s)->click();
        if (sim)
            lista->removeAt(r);
        return;
    }
    LinhaM l;
    l.codigo =
        acessorio ? um(QList{u"A1"_s, u"a1"_s, u"ZZ"_s}) : um(QList{u"P1"_s, u"p2"_s, u"XX"_s});
    const QString t = acessorio ? QString() : um(QList{u"6"_s, u"9"_s, u"2,5"_s, u"9,5"_s, u"0"_s});
    const QString q = um(QList{u"2"_s, u"1,5"_s, u"0"_s, u"-1"_s, u"abc"_s});
    l.comprar = moeda();
    // Codes are upper-cased before typing, so "a1" is typed and expected as "A1".
    l.codigo = l.codigo.toUpper();
    l.medida = acessorio ? 0 : ui::lerNumeroBr(t).value();
    acao_ = (tipo == 0 ? u"incluir em "_s : u"alterar linha "_s + QString::number(r) + u" de "_s) +
            nome + u": "_s + l.codigo + u' ' + t + u" x "_s + q +
            (l.comprar ? u" comprar"_s : u""_s);
    digitar(codigo, l.codigo);
    if (tam)
        digitar(tam, t);
    digitar(qtde, q);
    comprar->setChecked(l.comprar);
    w<QPushButton>(acessorio ? (tipo == 0 ? u"cmdIncAce"_s : u"cmdAltAce2"_s)
                             : (tipo == 0 ? u"cmdIncBar"_s : u"cmdAltBar"_s))
        ->click();
    const auto qv = ui::lerNumeroBr(q);
    // The expected rule: an accessory code must be A1, and a bar code anything but XX with a
    // length above 0 up to 9 and a whole quantity. Every quantity must parse and be positive. So
    // bar P1 9,5 x 2 is refused for its length, and accessory A1 x 1,5 is accepted.
    const bool valido = (acessorio ? l.codigo == u"A1"_s : l.codigo != u"XX"_s) &&
                        (acessorio || (l.medida > 0 && l.medida <= 9)) && qv && *qv > 0 &&
                        (acessorio || *qv == std::trunc(*qv));
    // Refused entries change nothing. Valid ones take effect at once, with no save step.
    if (!valido || !lista)
        return;
    l.qtde = *qv;
    if (tipo == 0)
        lista->append(l);
    else
        (*lista)[r] = l;
}

void Rodada::calcular()
{
    auto* botao = w<QPushButton>(u"cmdCalcular"_s);
    if (!alcancar(botao)) {
        acao_ = u"calcular (ignorada)"_s;
        return;
    }
    acao_ = u"CALCULAR ESTA OBRA"_s;
    // Without a stored quote the click must do nothing the model sees.
    if (inserindo_ || atual_ == 0) {
        botao->click();
        return;
    }
    if (!sairModelo()) {
        botao->click();
        return;
    }
    const qint64 calculada = atual_;
    botao->click();
    // A successful calculation hides the window. If it stays visible, some message must say why.
    if (o_->isVisible()) {
        // A job the engine refuses (a glass of negative area ...) says why.
        if (dlg_->mensagens.isEmpty())
            diferenca(u"a obra não foi calculada e nada foi dito"_s);
        return;
    }
    // After a calculation the configuration row must name the calculated quote and its stored job
    // text. A fresh window is then opened to go on.
    const QString obra =
        db::escalar(b(), u"SELECT \"RelObra\" FROM \"configurações\""_s).valor().toString();
    const qint64 numero =
        db::escalar(b(), u"SELECT relnumvenda FROM \"configurações\""_s).valor().toLongLong();
    if (numero != calculada || obra != banco_.value(calculada).obra)
        diferenca(u"o cálculo usou a obra "_s + QString::number(numero) + u" '"_s + obra +
                  u"', gravada: "_s + QString::number(calculada) + u" '"_s +
                  banco_.value(calculada).obra + u"'"_s);
    abrirJanela();
}

void Rodada::fechar()
{
    acao_ = u"fechar a janela"_s;
    // Closing must be refused during an insert, or after Cancelar on the leave question. Otherwise
    // the window must close, and a new one is opened to continue the run.
    if (inserindo_) {
        if (o_->close())
            diferenca(u"a janela fechou com uma inclusão pendente"_s);
        return;
    }
    if (!sairModelo()) {
        if (o_->close())
            diferenca(u"a janela fechou depois de Cancelar"_s);
        return;
    }
    if (!o_->close()) {
        diferenca(u"a janela não fechou"_s);
        return;
    }
    abrirJanela();
}

// ---------------------------------------------------------------- checks

QString Rodada::conferirBanco() const
{
    // The model rebuilt from the database, so that it compares with banco_ field by field.
    QMap<qint64, VendaM> real;
    QStringList erros;
    QSqlQuery q = db::consultar(b(), u"SELECT \"sequencia vendas\", \"cliente vendas\", "
                                     u"\"nome cliente\", obra FROM vendas ORDER BY 1"_s)
                      .valor();
    while (q.next()) {
        VendaM& v = real[q.value(0).toLongLong()];
        v.cliente = q.value(1).toLongLong();
        v.nome = q.value(2).toString();
        v.obra = q.value(3).toString();
    }
    QMap<qint64, QStringList> vars;
    // Variables are keyed by item sequence and kept as "VAR=formula", the form ItemM uses.
    q = db::consultar(b(), u"SELECT \"codigo venda\", \"codigo item venda\", variavel, formula "
                           u"FROM \"itens variavel\""_s)
            .valor();
    while (q.next())
        vars[q.value(1).toLongLong()] << q.value(2).toString() + u'=' + q.value(3).toString();
    QSet<qint64> itensVistos;
    // Ordering by item sequence lists each quote's items in ascending item number, the order
    // VendaM::itens keeps.
    q = db::consultar(b(), u"SELECT \"codigo venda\", \"sequencia item venda\", produto, "
                           u"\"largura produto\", \"altura produto\", \"qtde produto\", vidro "
                           u"FROM \"itens vendas calculo\" ORDER BY 2"_s)
            .valor();
    while (q.next()) {
        const qint64 n = q.value(0).toLongLong();
        const qint64 s = q.value(1).toLongLong();
        itensVistos << s;
        // An item whose quote is gone is reported and not attached to any quote.
        if (!real.contains(n)) {
            erros << u"item "_s + QString::number(s) + u" do orçamento inexistente "_s +
                         QString::number(n);
            continue;
        }
        ItemM i;
        i.produto = q.value(2).toString();
        i.l = q.value(3).toDouble();
        i.h = q.value(4).toDouble();
        i.q = q.value(5).toLongLong();
        i.vidro = q.value(6).toString();
        i.vars = vars.value(s);
        i.vars.sort();
        real[n].itens << i;
    }
    // Variables left behind by an item that no longer exists are reported.
    for (auto it = vars.cbegin(); it != vars.cend(); ++it)
        if (!itensVistos.contains(it.key()))
            erros << u"variáveis do item inexistente "_s + QString::number(it.key());
    for (const bool ace : {false, true}) {
        const QString t = ace ? u"Ace2"_s : u"sobras2"_s;
        // One query serves both tables; only the case of the "usado" column name differs.
        q = db::consultar(b(), u"SELECT \"codigo venda\", \"perfil "_s + t + u"\", \"medida "_s +
                                   t + u"\", \"qtde "_s + t + u"\", \""_s +
                                   (ace ? u"Usado"_s : u"usado"_s) + u"\" FROM \""_s + t +
                                   u"\" ORDER BY \"Sequencia "_s + t + u"\""_s)
                .valor();
        while (q.next()) {
            const qint64 n = q.value(0).toLongLong();
            if (!real.contains(n)) {
                erros << t + u" do orçamento inexistente "_s + QString::number(n);
                continue;
            }
            // A nonzero "usado" value means comprar; the seeded bar stores -1 and reads as true.
            LinhaM l{q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble(),
                     q.value(4).toInt() != 0};
            (ace ? real[n].aces : real[n].barras) << l;
        }
    }
    const auto lista = [](const auto& l) -> QString {
        QStringList r;
        for (const auto& x : l)
            r << x.texto();
        return u"("_s + r.join(u"; "_s) + u")"_s;
    };
    // QMap keys come sorted, so the two key lists compare directly.
    if (real.keys() != banco_.keys()) {
        QStringList a, e;
        for (qint64 k : real.keys())
            a << QString::number(k);
        for (qint64 k : banco_.keys())
            e << QString::number(k);
        erros << u"orçamentos gravados "_s + a.join(u',') + u", esperados "_s + e.join(u',');
    }
    // Only quotes present on both sides are compared field by field; a missing one is already
    // reported above.
    for (auto it = banco_.cbegin(); it != banco_.cend(); ++it) {
        if (!real.contains(it.key()))
            continue;
        const VendaM& e = it.value();
        const VendaM& g = real[it.key()];
        const QString n = u"orçamento "_s + QString::number(it.key()) + u": "_s;
        if (g.cliente != e.cliente || g.nome != e.nome || g.obra != e.obra)
            erros << n + u"cabeçalho gravado "_s + QString::number(g.cliente) + u" '"_s + g.nome +
                         u"' '"_s + g.obra + u"', esperado "_s + QString::number(e.cliente) +
                         u" '"_s + e.nome + u"' '"_s + e.obra + u"'"_s;
        if (g.itens != e.itens)
            erros << n + u"itens gravados "_s + lista(g.itens) + u", esperados "_s + lista(e.itens);
        if (g.barras != e.barras)
            erros << n + u"perfis adicionais gravados "_s + lista(g.barras) + u", esperados "_s +
                         lista(e.barras);
        if (g.aces != e.aces)
            erros << n + u"acessórios adicionais gravados "_s + lista(g.aces) + u", esperados "_s +
                         lista(e.aces);
    }
    return erros.join(u"\n"_s);
}

QString Rodada::conferirTela() const
{
    QStringList erros;
    // The variables dialog must never be left open after an action.
    if (auto* d = o_->dialogoVariaveis(); d && d->isVisible())
        erros << u"o diálogo de variáveis ficou aberto"_s;
    // The window and the model must agree on whether an insert is pending.
    if (o_->inclusaoPendente() != inserindo_)
        erros << u"inclusão pendente na janela: "_s +
                     (o_->inclusaoPendente() ? u"sim"_s : u"não"_s);
    // While inserting the model has no number, so only a non-empty proposed number is checked.
    if (!inserindo_ && o_->vendaAtual() != atual_)
        erros << u"a janela diz que o orçamento atual é "_s + QString::number(o_->vendaAtual()) +
                     u", o usuário escolheu "_s + QString::number(atual_);
    const QString numero = w<QLineEdit>(u"txtNumVenda"_s)->text();
    if (!inserindo_ && numero != (atual_ > 0 ? QString::number(atual_) : QString()))
        erros << u"o campo Pedido mostra '"_s + numero + u"', o orçamento atual é "_s +
                     QString::number(atual_);
    if (inserindo_ && numero.trimmed().isEmpty())
        erros << u"um orçamento novo sem número proposto"_s;
    const QString obra = w<QLineEdit>(u"txtObra"_s)->text();
    if (obra != obra_)
        erros << u"o campo Obra mostra '"_s + obra + u"', esperado '"_s + obra_ + u"'"_s;
    auto* cbo = w<QComboBox>(u"cboCliente"_s);
    // The combo text is decoded the same way the model decoded what was typed.
    const auto cliente = clienteDe(cbo->currentText(), cbo);
    if (cliente != cliente_)
        erros << u"o campo Cliente mostra '"_s + cbo->currentText() + u"', esperado "_s +
                     QString::number(cliente_.first) + u" '"_s + cliente_.second + u"'"_s;
    const ModeloItens* m = o_->modeloItens();
    QStringList tela, esperado;
    // Widths and heights are read back from screen text and printed with num, so "1,50" on screen
    // and 1.5 in the model compare equal; an unreadable text gives -1. Variables are not compared
    // here.
    for (int r = 0; r < m->quantidadeItens(); ++r)
        tela << m->texto(r, ModeloItens::Produto) + u' ' +
                    num(ui::lerNumeroBr(m->texto(r, ModeloItens::Largura)).value_or(-1)) + u'x' +
                    num(ui::lerNumeroBr(m->texto(r, ModeloItens::Altura)).value_or(-1)) + u" q"_s +
                    m->texto(r, ModeloItens::Qtde) + u' ' +
                    m->texto(r, ModeloItens::Vidro).trimmed();
    for (const LinhaGrade& l : grade_)
        esperado << l.item.produto + u' ' + num(l.item.l) + u'x' + num(l.item.h) + u" q"_s +
                        QString::number(l.item.q) + u' ' + l.item.vidro;
    if (tela != esperado)
        erros << u"a grade de itens mostra ("_s + tela.join(u"; "_s) + u"), esperado ("_s +
                     esperado.join(u"; "_s) + u")"_s;
    // The bar and accessory grids are compared by their code column only, skipping empty cells.
    if (!inserindo_ && banco_.contains(atual_)) {
        for (const bool ace : {false, true}) {
            auto* g = o_->findChild<QTableWidget*>(ace ? u"grdAce"_s : u"grdBar"_s);
            if (!g)
                continue;
            const QList<LinhaM>& l = ace ? banco_[atual_].aces : banco_[atual_].barras;
            QStringList t, e;
            for (int r = 0; r < g->rowCount(); ++r) {
                const auto* c = g->item(r, 1);
                if (c && !c->text().isEmpty())
                    t << c->text();
            }
            for (const LinhaM& x : l)
                e << x.codigo;
            if (t != e)
                erros << (ace ? u"a grade de acessórios adicionais mostra ("_s
                              : u"a grade de perfis adicionais mostra ("_s) +
                             t.join(u"; "_s) + u"), esperado ("_s + e.join(u"; "_s) + u")"_s;
        }
    }
    // Outside grid mode, focus must not rest on a hidden field.
    if (QWidget* f = o_->focusWidget(); f && !f->isVisible() && !emGrade())
        erros << u"o foco está no campo escondido "_s + f->objectName();
    return erros.join(u"\n"_s);
}

bool Rodada::executar(int n)
{
    // Two quotes stored before the window opens: one with a customer of the
    // list and an item without variables, one typed by hand with an item
    // with variables, a bar and an accessory.
    const bool ok = oficina::inserir(b(), u"vendas"_s,
                                     {{u"sequencia vendas"_s, 1},
                                      {u"data venda"_s, QDate(2026, 12, 1)},
                                      {u"cliente vendas"_s, 12},
                                      {u"nome cliente"_s, u"Maria"_s},
                                      {u"obra"_s, u"Obra 1"_s},
                                      {u"txtnvenda"_s, 0},
                                      {u"tipo pintura"_s, 1},
                                      {u"mao obra porcent"_s, 10},
                                      {u"mao obra reais"_s, 0},
                                      {u"ajuda produto"_s, u"0"_s}}) &&
                    oficina::inserir(b(), u"vendas"_s,
                                     {{u"sequencia vendas"_s, 2},
                                      {u"data venda"_s, QDate(2026, 12, 2)},
                                      {u"cliente vendas"_s, 0},
                                      {u"nome cliente"_s, u"José"_s},
                                      {u"obra"_s, u"Obra 2"_s},
                                      {u"txtnvenda"_s, 0},
                                      {u"tipo pintura"_s, 1},
                                      {u"mao obra porcent"_s, 0},
                                      {u"mao obra reais"_s, 0},
                                      {u"ajuda produto"_s, u"0"_s}}) &&
                    oficina::inserir(b(), u"itens vendas calculo"_s,
                                     {{u"sequencia item venda"_s, 1},
                                      {u"codigo venda"_s, 1},
                                      {u"produto"_s, u"JAN"_s},
                                      {u"largura produto"_s, 1.5},
                                      {u"altura produto"_s, 2.1},
                                      {u"qtde produto"_s, 1},
                                      {u"bandeira 1"_s, 0},
                                      {u"bandeira 2"_s, 0},
                                      {u"localizacao"_s, u" "_s},
                                      {u"cm"_s, u" "_s},
                                      {u"arr"_s, u"JANELA DE CORRER"_s},
                                      {u"vidro"_s, u"INCOLOR 8"_s}}) &&
                    oficina::inserir(b(), u"itens vendas calculo"_s,
                                     {{u"sequencia item venda"_s, 2},
                                      {u"codigo venda"_s, 2},
                                      {u"produto"_s, u"POR"_s},
                                      {u"largura produto"_s, 0.9},
                                      {u"altura produto"_s, 2.1},
                                      {u"qtde produto"_s, 2},
                                      {u"bandeira 1"_s, 0},
                                      {u"bandeira 2"_s, 0},
                                      {u"localizacao"_s, u" "_s},
                                      {u"cm"_s, u" "_s},
                                      {u"arr"_s, u"PORTA PIVOTANTE"_s},
                                      {u"vidro"_s, u"FUME 8"_s}}) &&
                    oficina::inserir(b(), u"itens variavel"_s,
                                     {{u"codigo venda"_s, 2},
                                      {u"codigo item venda"_s, 2},
                                      {u"produto"_s, u"POR"_s},
                                      {u"variavel"_s, u"E"_s},
                                      {u"ligacao"_s, u" "_s},
                                      {u"formula"_s, u"0.1"_s}}) &&
                    oficina::inserir(b(), u"itens variavel"_s,
                                     {{u"codigo venda"_s, 2},
                                      {u"codigo item venda"_s, 2},
                                      {u"produto"_s, u"POR"_s},
                                      {u"variavel"_s, u"F"_s},
                                      {u"ligacao"_s, u" "_s},
                                      {u"formula"_s, u"E*2"_s}}) &&
                    oficina::inserir(b(), u"sobras2"_s,
                                     {{u"perfil sobras2"_s, u"P1"_s},
                                      {u"medida sobras2"_s, 6},
                                      {u"qtde sobras2"_s, 2},
                                      {u"codigo venda"_s, 2},
                                      {u"usado"_s, -1}}) &&
                    oficina::inserir(b(), u"Ace2"_s,
                                     {{u"perfil Ace2"_s, u"A1"_s},
                                      {u"medida Ace2"_s, 0},
                                      {u"qtde Ace2"_s, 4},
                                      {u"codigo venda"_s, 2},
                                      {u"Usado"_s, 0}});
    // Without the two seeded quotes the run cannot start.
    if (!ok) {
        qWarning("semente %u: o banco inicial não foi montado", semente_);
        return false;
    }
    // The model mirrors the seeded rows: the bar's -1 becomes comprar true, the accessory's 0
    // false, and formulas are kept as stored.
    VendaM v1{12, u"Maria"_s, u"Obra 1"_s, {}, {}, {}};
    v1.itens << ItemM{u"JAN"_s, 1.5, 2.1, 1, u"INCOLOR 8"_s, {}};
    VendaM v2{0, u"José"_s, u"Obra 2"_s, {}, {}, {}};
    v2.itens << ItemM{u"POR"_s, 0.9, 2.1, 2, u"FUME 8"_s, {u"E=0.1"_s, u"F=E*2"_s}};
    v2.barras << LinhaM{u"P1"_s, 6, 2, true};
    v2.aces << LinhaM{u"A1"_s, 0, 4, false};
    banco_[1] = v1;
    banco_[2] = v2;
    abrirJanela();

    // f is null for barra and acessorio, which both call linhaAdicional with a flag.
    struct Acao {
        const char* nome;
        int peso;
        void (Rodada::*f)();
    };
    // The chance of an action is its weight over the total, which is 101 with all enabled; e.g.
    // cabecalho is drawn 14 times in 101.
    static const Acao acoes[] = {
        {"navegar", 12, &Rodada::navegar},
        {"gravar", 8, &Rodada::gravar},
        {"cancelar", 4, &Rodada::cancelar},
        {"incluir", 5, &Rodada::incluir},
        {"excluir", 3, &Rodada::excluir},
        {"pesquisar", 4, &Rodada::pesquisar},
        {"alternar", 4, &Rodada::alternar},
        {"grade", 8, &Rodada::cliqueGrade},
        {"cabecalho", 14, &Rodada::digitarCabecalho},
        {"item", 12, &Rodada::incluirItem},
        {"alteraritem", 7, &Rodada::alterarItem},
        {"excluiritem", 4, &Rodada::excluirItem},
        {"barra", 6, nullptr},
        {"acessorio", 5, nullptr},
        {"calcular", 2, &Rodada::calcular},
        {"fechar", 3, &Rodada::fechar},
    };
    // Actions named in sem_ are dropped, and their weight leaves the total.
    QList<const Acao*> possiveis;
    int total = 0;
    for (const Acao& a : acoes)
        if (!sem_.contains(QString::fromLatin1(a.nome))) {
            possiveis << &a;
            total += a.peso;
        }
    for (int i = 0; i < n && falha_.isEmpty(); ++i) {
        // The weighted pick subtracts weights until s falls inside one. For example, s = 15 passes
        // navegar (12) and lands in gravar, since 3 < 8.
        int s = sorteio(total);
        const Acao* a = possiveis.first();
        for (const Acao* x : std::as_const(possiveis)) {
            if (s < x->peso) {
                a = x;
                break;
            }
            s -= x->peso;
        }
        // Outside grid mode the grade action is skipped without a log line, but it still counts
        // toward n.
        if (qstrcmp(a->nome, "grade") == 0 && !emGrade())
            continue;
        // Per-action state and the scripted answers are cleared, so leftovers from the previous
        // action cannot answer this one.
        acao_.clear();
        perguntasEsperadas_ = 0;
        dlg_->limpar();
        dlg_->respostas.clear();
        dlg_->entradas.clear();
        if (a->f)
            (this->*(a->f))();
        else
            linhaAdicional(qstrcmp(a->nome, "acessorio") == 0);
        // What the event loop would do between two clicks: closed dialogs go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        log_ << QString::number(i + 1) + u". "_s + acao_;
        int perguntas = 0;
        // Only Sim/Não and Sim/Não/Cancelar messages count as questions.
        for (const ui::MensagemRegistrada& m : std::as_const(dlg_->mensagens))
            if (m.botoes == ui::Botoes::SimNao || m.botoes == ui::Botoes::SimNaoCancelar)
                ++perguntas;
        if (falha_.isEmpty() && perguntas != perguntasEsperadas_)
            diferenca(u"a janela fez "_s + QString::number(perguntas) + u" pergunta(s), "_s +
                      u"o usuário esperava "_s + QString::number(perguntasEsperadas_) +
                      u" (mensagens: "_s + dlg_->textos().join(u" / "_s) + u")"_s);
        // The database is checked before the screen, and checking stops at the first difference.
        if (falha_.isEmpty())
            falha_ = conferirBanco();
        if (falha_.isEmpty())
            falha_ = conferirTela();
    }
    if (falha_.isEmpty())
        return true;
    // The report gives the seed and the numbered actions, so the failing run can be repeated with
    // KORVALD_MODELO_SEMENTE.
    qWarning().noquote() << u"\nsemente %1, depois de %2 ações:\n"_s.arg(semente_).arg(
                                log_.size()) +
                                log_.join(u'\n') + u"\nDIFERENÇA:\n"_s + falha_;
    return false;
}

} // namespace

class TstModeloOrcamentos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rodada_data()
    {
        QTest::addColumn<quint32>("semente");
        // KORVALD_MODELO_SEMENTE replaces the four fixed seeds with a single one.
        const QByteArray fixa = qgetenv("KORVALD_MODELO_SEMENTE");
        if (!fixa.isEmpty()) {
            QTest::newRow(fixa.constData()) << quint32(fixa.toUInt());
            return;
        }
        for (quint32 s : {11u, 23u, 37u, 41u})
            QTest::newRow(QByteArray::number(s).constData()) << s;
    }
    void rodada()
    {
        QFETCH(quint32, semente);
        const int total = qEnvironmentVariableIsSet("KORVALD_MODELO_ACOES")
                              ? qEnvironmentVariableIntValue("KORVALD_MODELO_ACOES")
                              : 1200;
        // The total is split over four seeds, rounded up: 1200 gives 300 each, 1201 gives 301.
        // With a fixed seed, that seed runs the whole total.
        const int porSemente =
            qgetenv("KORVALD_MODELO_SEMENTE").isEmpty() ? (total + 3) / 4 : total;
        // KORVALD_MODELO_SEM is a comma list of action names to leave out, e.g. "calcular,fechar".
        const QStringList sem =
            QString::fromUtf8(qgetenv("KORVALD_MODELO_SEM")).split(u',', Qt::SkipEmptyParts);
        // Each seed gets its own temporary database, filled by oficina::preencher before the
        // window opens.
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        QVERIFY(oficina::preencher(b()));
        ui::DialogosRoteiro dialogos;
        // The scripted dialogs stay installed for the whole run, so no real box ever opens.
        ui::DialogosNoEscopo escopo(&dialogos);
        Rodada r(semente, &dialogos, sem);
        QVERIFY2(r.executar(porSemente), "a janela e o modelo divergiram (veja acima)");
    }
};

int main(int argc, char** argv)
{
    // The long run (make soak) takes longer than Qt Test's five minutes per
    // function; CTest's own timeout still holds.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "7200000");
    // A QApplication is needed because the quote window is made of widgets.
    QApplication app(argc, argv);
    TstModeloOrcamentos t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_modelo_orcamentos.moc"
