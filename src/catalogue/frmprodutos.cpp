// Longer than the 800 lines a file should have: the product record and its
// four composition tabs (profiles, accessories, glass, variables), each with
// its entry boxes, checks and stored lines, and the formula test that works
// across them. The grids themselves are GradeComposicao (gradecomposicao.cpp).
#include "catalogue/frmprodutos.h"

#include "calc/testeformula.h"
#include "catalogue/desvis.h"
#include "catalogue/gradecomposicao.h"
#include "catalogue/log.h"
#include "db/conexao.h"
#include "db/produtos.h"
#include "platform/files/figuras.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/janelas.h"
#include "platform/ui/numeros.h"
#include "platform/ui/widgets/rotinas.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace catalogue {

using forms::FormularioRegistro;
using forms::RegraChave;

namespace {

// Record definition for the product form. Table produtos is keyed by the typed code in column
// produto, which also orders the records. A search matches that column by its whole text, not by
// prefix.
FormularioRegistro::Definicao definicaoProdutos()
{
    FormularioRegistro::Definicao d;
    d.tabela = u"produtos"_s;
    d.colunaChave = u"produto"_s;
    d.regraChave = RegraChave::Digitada;
    d.colunaOrdem = u"produto"_s;
    d.titulo = u"Produtos"_s;
    d.perguntaPesquisa = u"Digite o Produto:"_s;
    d.colunaPesquisaTexto = u"produto"_s;
    d.pesquisaPorPrefixo = false;
    return d;
}

// The shared connection, fetched again at each use.
QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// largura is a width in average characters, e.g. 14 gives 14 × averageCharWidth pixels; 0 keeps
// Qt's default width.
QLineEdit* caixa(QWidget* pai, const char16_t* nome, int largura = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromUtf16(nome));
    if (largura > 0)
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * largura);
    return e;
}

// Not auto-default, so Enter in a box is not taken as a click on a button of the tab; eventFilter
// moves the focus instead.
QPushButton* botao(QWidget* pai, const char16_t* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromUtf16(nome));
    b->setAutoDefault(false);
    return b;
}

// Every change turns the text to capitals, the caret staying where it was.
void maiusculas(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString m = t.toUpper();
        // An unchanged text returns at once, so a key that is already a capital does not reset the
        // text and caret. setText does not emit textEdited, so the handler is not re-entered.
        if (m == t)
            return;
        const int pos = e->cursorPosition();
        e->setText(m);
        e->setCursorPosition(pos);
    });
}

// A typed "," becomes "." (formula boxes and the boxes of metres).
void virgulaViraPonto(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // As in maiusculas: nothing happens unless a comma is present, and the caret keeps its
        // position.
        if (!t.contains(u','))
            return;
        const int pos = e->cursorPosition();
        e->setText(ui::virgulaParaPonto(t));
        e->setCursorPosition(pos);
    });
}

QString textoCombo(const QComboBox* c)
{
    return c->currentText();
}

// Refills a combo and appends a " " item as its blank choice. An editable combo keeps the text it
// showed, or " " when that was empty; a fixed one selects the blank item. Signals are blocked
// during the refill, so no currentTextChanged fires, and that signal is what refreshes the profile
// panel.
void preencherLista(QComboBox* c, const QStringList& itens)
{
    const QString atual = c->currentText();
    c->blockSignals(true);
    c->clear();
    c->addItems(itens);
    c->addItem(u" "_s);
    if (c->isEditable())
        c->setEditText(atual.isEmpty() ? u" "_s : atual);
    else
        c->setCurrentIndex(c->count() - 1);
    c->blockSignals(false);
}

// The product variables a formula uses: its capital letters outside function
// names and operator words, without the letters the sample boxes give (H, L,
// Q, A, B, C) and, where the test fixes it, T. Sorted, each once.
QList<QChar> variaveisDaFormula(const QString& f, bool semT)
{
    static const QStringList palavras{u"MOD"_s, u"AND"_s, u"OR"_s, u"NOT"_s,
                                      u"XOR"_s, u"EQV"_s, u"IMP"_s};
    static const QString amostras = u"HLQABC"_s;
    QList<QChar> r;
    // Scans whole runs of letters. E.g. "L*2+D+SQR(E)+k" gives D, E and K: L is a sample letter,
    // SQR is a function name and k is taken in capitals.
    for (qsizetype i = 0; i < f.size();) {
        if (!f.at(i).isLetter()) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < f.size() && f.at(j).isLetter())
            ++j;
        qsizetype k = j;
        while (k < f.size() && f.at(k).isSpace())
            ++k;
        const QString palavra = f.mid(i, j - i).toUpper();
        // A function is a word of two or more letters followed, after any spaces, by '('. A single
        // letter before '(' still counts as a variable, so "D (L+1)" keeps D.
        const bool funcao = palavra.size() >= 2 && k < f.size() && f.at(k) == u'(';
        // Within a kept word, only letters A to Z count; accented letters are skipped.
        if (!funcao && !palavras.contains(palavra))
            for (const QChar c : palavra)
                if (c >= u'A' && c <= u'Z' && !amostras.contains(c) && !(semT && c == u'T') &&
                    !r.contains(c))
                    r << c;
        i = j;
    }
    // Sorted, so the test boxes appear in alphabetical order.
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

frmProdutos::frmProdutos(QWidget* parent) : FormularioRegistro(definicaoProdutos(), parent)
{
    setObjectName(u"frmProdutos"_s);
    // The left column holds the tabs over the test box; the profile panel is added on the right
    // further down.
    auto* principal = new QHBoxLayout(fraCampos());
    SSTab1_ = new QTabWidget(fraCampos());
    SSTab1_->setObjectName(u"SSTab1"_s);
    auto* coluna = new QVBoxLayout;
    principal->addLayout(coluna, 1);
    coluna->addWidget(SSTab1_, 1);
    // The outcome of the last formula test, seen from every tab, with a box
    // for each product variable the formula uses.
    auto* teste = new QGroupBox(u"Teste da fórmula"_s, fraCampos());
    teste->setObjectName(u"fraTeste"_s);
    auto* lt = new QHBoxLayout(teste);
    lblResultadoTeste_ = new QLabel(teste);
    lblResultadoTeste_->setObjectName(u"lblResultadoTeste"_s);
    lblResultadoTeste_->setText(u"Saia de um campo de fórmula para ver o resultado."_s);
    fraVariaveisTeste_ = new QWidget(teste);
    fraVariaveisTeste_->setObjectName(u"fraVariaveisTeste"_s);
    auto* lv = new QHBoxLayout(fraVariaveisTeste_);
    lv->setContentsMargins(0, 0, 0, 0);
    fraVariaveisTeste_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    lt->addWidget(lblResultadoTeste_, 1);
    lt->addWidget(fraVariaveisTeste_);
    coluna->addWidget(teste);

    auto* abaProduto = new QWidget;
    auto* abaPerfis = new QWidget;
    auto* abaAcessorios = new QWidget;
    auto* abaVidros = new QWidget;
    auto* abaVariaveis = new QWidget;
    SSTab1_->addTab(abaProduto, u"Produto"_s);
    SSTab1_->addTab(abaPerfis, u"Perfis"_s);
    SSTab1_->addTab(abaAcessorios, u"Acessórios"_s);
    SSTab1_->addTab(abaVidros, u"Vidros"_s);
    SSTab1_->addTab(abaVariaveis, u"Variáveis"_s);
    // The montar* calls create the fields that the connections and list fills below refer to, so
    // they come first.
    montarProduto(abaProduto);
    montarPerfis(abaPerfis);
    montarAcessorios(abaAcessorios);
    montarVidros(abaVidros);
    montarVariaveis(abaVariaveis);

    // The profile panel beside the tabs, shown with tab "Perfis" only.
    fraPerfil_ = new QGroupBox(u"Perfil"_s, fraCampos());
    fraPerfil_->setObjectName(u"fraPerfil"_s);
    auto* gp = new QGridLayout(fraPerfil_);
    picPerfil_ = new QLabel(fraPerfil_);
    picPerfil_->setObjectName(u"picPerfil"_s);
    picPerfil_->setFixedSize(160, 120);
    picPerfil_->setFrameShape(QFrame::Box);
    picPerfil_->setAlignment(Qt::AlignCenter);
    gp->addWidget(picPerfil_, 0, 0, 1, 2);
    int lp = 1;
    // The three read-only panel boxes carry the manterAoLimpar property, as the sample boxes and
    // Text4 do.
    for (auto [ptr, nome, rotulo] : {std::tuple{&txtGrama_, u"txtGrama", u"Peso (kg/m)"},
                                     std::tuple{&txtPeso_, u"txtPeso", u"Preço por metro (R$/m)"},
                                     std::tuple{&txtAntigo_, u"txtPerfilAntigo", u"Descrição"}}) {
        *ptr = caixa(fraPerfil_, nome, 10);
        (*ptr)->setReadOnly(true);
        (*ptr)->setProperty("manterAoLimpar", true);
        auto* rotuloPainel = new QLabel(QString::fromUtf16(rotulo), fraPerfil_);
        rotuloPainel->setBuddy(*ptr);
        gp->addWidget(rotuloPainel, lp, 0);
        gp->addWidget(*ptr, lp, 1);
        ++lp;
    }
    principal->addWidget(fraPerfil_, 0, Qt::AlignTop);
    fraPerfil_->hide();

    connect(SSTab1_, &QTabWidget::currentChanged, this, &frmProdutos::aoTrocarAba);
    // The panel follows the profile code while it is visible and the code is not blank.
    // atualizarPainelPerfil also runs on focus out and on entering the tab.
    connect(cboPerfil_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!t.trimmed().isEmpty() && !fraPerfil_->isHidden())
            atualizarPainelPerfil();
    });
    // The code can be typed only during a pending insert; otherwise ClickFocus keeps Tab from
    // stopping on it.
    connect(this, &FormularioRegistro::inclusaoPendenteChanged, this, [this](bool pendente) {
        txtProduto_->setReadOnly(!pendente);
        txtProduto_->setFocusPolicy(pendente ? Qt::StrongFocus : Qt::ClickFocus);
    });
    // Read-only at the start, since no insert is pending yet.
    txtProduto_->setReadOnly(true);

    const QSqlDatabase b = banco();
    QString falhaListas;
    // A failed list gives an empty one, leaving only the blank item. Only the first failure
    // message is kept, so one box reports all three lists.
    const auto listaDe = [&falhaListas](const db::ResultadoDe<QStringList>& l) {
        if (!l && falhaListas.isEmpty())
            falhaListas = l.mensagem();
        return l ? *l : QStringList();
    };
    preencherLista(cboPerfil_, listaDe(db::codigosPerfis(b)));
    preencherLista(cboAcessorio_, listaDe(db::codigosAcessorios(b)));
    preencherLista(Variavel_, listaDe(db::nomesVariaveis(b)));
    if (!falhaListas.isEmpty())
        mostrarFalha(falhaListas, u"Produtos"_s);

    // definirPrimeiroCampo and iniciar run only after every field has been built and mapped.
    definirPrimeiroCampo(txtProduto_);
    iniciar();
}

void frmProdutos::montarProduto(QWidget* aba)
{
    auto* g = new QGridLayout(aba);
    txtProduto_ = caixa(aba, u"txtProduto", 14);
    txtProduto_->setMaxLength(10);
    maiusculas(txtProduto_);
    g->addWidget(new QLabel(u"Produto"_s, aba), 0, 0);
    g->addWidget(txtProduto_, 0, 1);
    mapear(txtProduto_, u"produto"_s);

    txtDescricao_ = new QPlainTextEdit(aba);
    txtDescricao_->setObjectName(u"txtDescricao"_s);
    txtDescricao_->setFixedHeight(70);
    // Forces capitals as text is typed or pasted. Signals are blocked during setPlainText so the
    // handler does not run again. The caret goes back to its old position, clamped to the old
    // text's length.
    connect(txtDescricao_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = txtDescricao_->toPlainText();
        if (t == t.toUpper())
            return;
        QTextCursor c = txtDescricao_->textCursor();
        const int pos = c.position();
        txtDescricao_->blockSignals(true);
        txtDescricao_->setPlainText(t.toUpper());
        txtDescricao_->blockSignals(false);
        c = txtDescricao_->textCursor();
        c.setPosition(std::min(pos, int(t.size())));
        txtDescricao_->setTextCursor(c);
    });
    g->addWidget(new QLabel(u"Descrição"_s, aba), 1, 0, Qt::AlignTop);
    g->addWidget(txtDescricao_, 1, 1);
    // mapear links the box to its column of the record, as for the code and Obs. boxes.
    mapear(txtDescricao_, u"descricao produto"_s);

    txtajuda_ = caixa(aba, u"txtajuda", 40);
    g->addWidget(new QLabel(u"Obs."_s, aba), 2, 0);
    g->addWidget(txtajuda_, 2, 1);
    mapear(txtajuda_, u"descricao2 produto"_s);

    picProduto_ = new QLabel(aba);
    picProduto_->setObjectName(u"picProduto"_s);
    picProduto_->setFixedSize(260, 190);
    picProduto_->setFrameShape(QFrame::Box);
    picProduto_->setAlignment(Qt::AlignCenter);
    picProduto_->setCursor(Qt::PointingHandCursor);
    // A click on the picture opens the drawing, through eventFilter.
    picProduto_->installEventFilter(this);
    g->addWidget(picProduto_, 0, 2, 4, 1);
    // The picture label is mapped to column Figura, and EscolherFigura fills it.
    mapear(picProduto_, u"Figura"_s);

    auto* botoes = new QHBoxLayout;
    QPushButton* cmdPic = botao(aba, u"cmdPic", u"Abrir Desenho"_s);
    cmdCopia_ = botao(aba, u"cmdCopia", u"Duplicar produto"_s);
    QPushButton* pesq = botao(aba, u"lvlocalizar", u"Pesq"_s);
    botoes->addWidget(cmdPic);
    botoes->addWidget(cmdCopia_);
    botoes->addWidget(pesq);
    botoes->addStretch();
    g->addLayout(botoes, 3, 0, 1, 2);
    g->setRowStretch(4, 1);
    connect(cmdPic, &QPushButton::clicked, this, &frmProdutos::EscolherFigura);
    connect(cmdCopia_, &QPushButton::clicked, this, &frmProdutos::CopiarProduto);
    connect(pesq, &QPushButton::clicked, this, &frmProdutos::Pesquisar);
}

void frmProdutos::montarPerfis(QWidget* aba)
{
    auto* v = new QVBoxLayout(aba);
    auto* g = new QGridLayout;
    v->addLayout(g);
    cboPerfil_ = new QComboBox(aba);
    cboPerfil_->setObjectName(u"cboPerfil"_s);
    cboPerfil_->setEditable(true);
    cboPerfil_->setInsertPolicy(QComboBox::NoInsert);
    cboPerfil_->setMinimumWidth(110);
    txtLA_ = caixa(aba, u"txtLA", 16);
    txtDescontos_ = caixa(aba, u"txtDescontos", 7);
    txtDividido_ = caixa(aba, u"txtDividido", 6);
    txtQtdePer_ = caixa(aba, u"txtQtdePer", 10);
    cboGrau_ = new QComboBox(aba);
    cboGrau_->setObjectName(u"cboGrau"_s);
    // The " " item at index 3 is the blank choice; limparPerfil and linhaPerfilParaCampos select
    // it by its text.
    cboGrau_->addItems({u"Vertical"_s, u"Horizontal"_s, u"Kit Fixo"_s, u" "_s});
    cboGrau_->setCurrentIndex(3);
    txtTamBarra_ = caixa(aba, u"txtTamBarra", 7);
    // A comma becomes a dot in the formula and metre boxes. txtDividido_ is left out, because
    // eventFilter turns a typed A, B or C there into a code on focus out.
    for (QLineEdit* e : {txtLA_, txtQtdePer_, txtDescontos_, txtTamBarra_})
        virgulaViraPonto(e);
    const std::pair<const char16_t*, QWidget*> colunas[] = {
        {u"Perfil", cboPerfil_},     {u"L ou A", txtLA_},    {u"Descontos", txtDescontos_},
        {u"Dividido", txtDividido_}, {u"Qtde", txtQtdePer_}, {u"Grau do Perfil", cboGrau_},
        {u"Tam Barra", txtTamBarra_}};
    // The tooltips are set before the labels are made, since each label copies its field's tooltip
    // when it is created.
    txtLA_->setToolTip(u"Fórmula do comprimento do corte, em metros, sobre L (largura), H "
                       u"(altura), Q (quantidade) e as variáveis do produto. Ex.: L/2-0.02"_s);
    txtDescontos_->setToolTip(u"Medida em metros descontada do resultado da fórmula 'L ou A' "
                              u"antes da divisão (0 quando vazio). Ex.: 0.005"_s);
    txtDividido_->setToolTip(u"Em quantas partes iguais o comprimento é dividido (1 quando "
                             u"vazio). Digite A, B ou C para dividir pela medida auxiliar A, B ou "
                             u"C do item."_s);
    cboGrau_->setToolTip(u"Posição do perfil no produto: Vertical, Horizontal ou Kit Fixo. O preço "
                         u"do produto é somado separado por posição no relatório de preços."_s);
    int c = 0;
    for (const auto& [rotulo, w] : colunas) {
        auto* l = new QLabel(QString::fromUtf16(rotulo), aba);
        l->setToolTip(w->toolTip());
        l->setBuddy(w);
        g->addWidget(l, 0, c);
        g->addWidget(w, 1, c);
        ++c;
    }
    auto* botoes = new QHBoxLayout;
    cmdIncPer_ = botao(aba, u"cmdIncPer", u"Incluir"_s);
    QPushButton* alt = botao(aba, u"cmdAltPer", u"Alterar"_s);
    QPushButton* exc = botao(aba, u"cmdExcPer", u"Excluir"_s);
    QPushButton* ver = botao(aba, u"cmdVerFiguraPer", u"Ver Figura"_s);
    for (QPushButton* b : {cmdIncPer_, alt, exc, ver})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);
    connect(cmdIncPer_, &QPushButton::clicked, this, &frmProdutos::IncluirPerfil);
    connect(alt, &QPushButton::clicked, this, &frmProdutos::AlterarPerfil);
    connect(exc, &QPushButton::clicked, this, &frmProdutos::ExcluirPerfil);
    connect(ver, &QPushButton::clicked, this, &frmProdutos::VerFigura);

    // Nine columns. 6 is the index of 'sequencia', the value AlterarPerfil takes from
    // chaveSelecionada as the line's key.
    grdPer_ =
        new GradeComposicao(u"grdPer"_s,
                            {u"Perfil"_s, u"L ou A"_s, u"Descontos (m)"_s, u"Dividido"_s, u"Qtde"_s,
                             u"Grau do perfil"_s, u"sequencia"_s, u"Tam Barra (m)"_s, u"tipo"_s},
                            6, aba);
    grdPer_->hideColumn(8); // always blank for a profile line
    v->addWidget(grdPer_, 1);
    // Choosing a grid line copies it into the entry fields, ready for Alterar.
    connect(grdPer_, &GradeComposicao::linhaEscolhida, this, &frmProdutos::linhaPerfilParaCampos);

    // Sample values for the test evaluation of the formulas.
    auto* amostras = new QGroupBox(aba);
    amostras->setObjectName(u"fraAmostras"_s);
    auto* ga = new QGridLayout(amostras);
    // Sample values for H, L, Q, A, B and C. eventFilter turns a comma into a dot when they lose
    // focus. Blank ones get 3 on entering the tab, or when a test asks for it.
    const char16_t* nomes[6] = {u"H1", u"L1", u"Q1", u"A1", u"B1", u"C1"};
    const char16_t* rotulos[6] = {u"H - Alt", u"L - Larg", u"Q - Qtde", u"A", u"B", u"C"};
    for (int i = 0; i < 6; ++i) {
        amostras_[i] = caixa(amostras, nomes[i], 6);
        amostras_[i]->setProperty("manterAoLimpar", true);
        amostras_[i]->installEventFilter(this);
        ga->addWidget(new QLabel(QString::fromUtf16(rotulos[i]), amostras), 0, i);
        ga->addWidget(amostras_[i], 1, i);
    }
    auto* explica = new QLabel(
        u"Só para teste de fórmulas. Ex.: nos campos 'L ou H' e 'Qtde' vc pode fazer formulas "
        u"e, se quiser saber o resultado imediato preencha os campos ao lado para uma "
        u"simulação."_s,
        amostras);
    explica->setWordWrap(true);
    explica->setMinimumWidth(320);
    amostras->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    ga->addWidget(explica, 0, 6, 2, 1);
    ga->setColumnStretch(6, 1);
    v->addWidget(amostras);

    // Enter moves through the entry; the formulas are tested on leaving them.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cboPerfil_, txtLA_, txtDescontos_, txtDividido_, txtQtdePer_, cboGrau_, txtTamBarra_})
        w->installEventFilter(this);
}

void frmProdutos::montarAcessorios(QWidget* aba)
{
    auto* v = new QVBoxLayout(aba);
    auto* g = new QGridLayout;
    v->addLayout(g);
    cboAcessorio_ = new QComboBox(aba);
    cboAcessorio_->setObjectName(u"cboAcessorio"_s);
    cboAcessorio_->setEditable(true);
    cboAcessorio_->setInsertPolicy(QComboBox::NoInsert);
    cboAcessorio_->setMinimumWidth(120);
    TxtQtdeAce_ = caixa(aba, u"TxtQtdeAce", 12);
    virgulaViraPonto(TxtQtdeAce_);
    optAce1_ = new QRadioButton(u"HZ"_s, aba);
    optAce1_->setToolTip(u"HZ: acessório da parte horizontal do produto. Sem HZ nem VTC, o "
                         u"acessório conta como fixo."_s);
    optAce1_->setObjectName(u"optAce1"_s);
    optAce2_ = new QRadioButton(u"VTC"_s, aba);
    optAce2_->setToolTip(u"VTC: acessório da parte vertical do produto. Sem HZ nem VTC, o "
                         u"acessório conta como fixo."_s);
    optAce2_->setObjectName(u"optAce2"_s);
    // Either, or neither: a click on the chosen button clears it.
    for (QRadioButton* o : {optAce1_, optAce2_}) {
        // Not auto-exclusive, so a checked button can be unchecked; the handler below unchecks the
        // other button when either one is checked.
        o->setAutoExclusive(false);
        connect(o, &QRadioButton::toggled, this, [this, o](bool ligado) {
            if (ligado)
                (o == optAce1_ ? optAce2_ : optAce1_)->setChecked(false);
        });
    }
    // Read-only description of the accessory code, refreshed on focus out and when a line is
    // chosen.
    Text4_ = caixa(aba, u"Text4", 40);
    Text4_->setReadOnly(true);
    Text4_->setProperty("manterAoLimpar", true);
    g->addWidget(new QLabel(u"Acessório"_s, aba), 0, 0);
    g->addWidget(cboAcessorio_, 1, 0);
    g->addWidget(new QLabel(u"Qtde"_s, aba), 0, 1);
    g->addWidget(TxtQtdeAce_, 1, 1);
    g->addWidget(optAce1_, 1, 2);
    g->addWidget(optAce2_, 1, 3);
    g->addWidget(Text4_, 2, 0, 1, 4);
    g->setColumnStretch(4, 1);
    auto* botoes = new QHBoxLayout;
    cmdIncAce_ = botao(aba, u"cmdIncAce", u"Incluir"_s);
    QPushButton* alt = botao(aba, u"cmdAltAce", u"Alterar"_s);
    QPushButton* exc = botao(aba, u"cmdExcAce", u"Excluir"_s);
    QPushButton* ver = botao(aba, u"cmdVerFiguraAce", u"Ver Figura"_s);
    for (QPushButton* b : {cmdIncAce_, alt, exc, ver})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);
    connect(cmdIncAce_, &QPushButton::clicked, this, &frmProdutos::IncluirAcessorio);
    connect(alt, &QPushButton::clicked, this, &frmProdutos::AlterarAcessorio);
    connect(exc, &QPushButton::clicked, this, &frmProdutos::ExcluirAcessorio);
    connect(ver, &QPushButton::clicked, this, &frmProdutos::VerFigura);

    // Four columns; 2 is the index of 'codigo acessorio', the key of the selected line.
    grdAce_ = new GradeComposicao(
        u"grdAce"_s, {u"Acessório"_s, u"Qtde"_s, u"codigo acessorio"_s, u"Posição (HZ/VTC)"_s}, 2,
        aba);
    v->addWidget(grdAce_, 1);
    connect(grdAce_, &GradeComposicao::linhaEscolhida, this,
            &frmProdutos::linhaAcessorioParaCampos);
    // Focus out refreshes the description and tests the quantity formula; Enter moves along the
    // entry.
    for (QWidget* w : std::initializer_list<QWidget*>{cboAcessorio_, TxtQtdeAce_})
        w->installEventFilter(this);
}

void frmProdutos::montarVidros(QWidget* aba)
{
    auto* v = new QVBoxLayout(aba);
    auto* g = new QGridLayout;
    v->addLayout(g);
    txtL_ = caixa(aba, u"txtL", 14);
    txtA_ = caixa(aba, u"txtA", 14);
    txtQtdeVid_ = caixa(aba, u"txtQtdeVid", 8);
    // The width and height formulas, and the glass note below, are kept in capitals.
    for (QLineEdit* e : {txtL_, txtA_})
        maiusculas(e);
    cboVidro_ = new QComboBox(aba);
    cboVidro_->setObjectName(u"cboVidro"_s);
    cboVidro_->setEditable(true);
    cboVidro_->setInsertPolicy(QComboBox::NoInsert);
    // A blank choice and "Não padrão"; other text can be typed.
    cboVidro_->addItems({u" "_s, u"Não padrão"_s});
    maiusculas(cboVidro_->lineEdit());
    const std::pair<const char16_t*, QWidget*> campos[] = {{u"L - Largura Formula", txtL_},
                                                           {u"H - Altura Formula", txtA_},
                                                           {u"Qtde", txtQtdeVid_},
                                                           {u"Obs. para o Vidro", cboVidro_}};
    int c = 0;
    for (const auto& [rotulo, w] : campos) {
        g->addWidget(new QLabel(QString::fromUtf16(rotulo), aba), 0, c);
        g->addWidget(w, 1, c);
        // Every glass field gets the filter, so leaving a formula box tests it; the glass fields
        // are not part of an Enter chain.
        w->installEventFilter(this);
        ++c;
    }
    auto* botoes = new QHBoxLayout;
    QPushButton* inc = botao(aba, u"Command2", u"Incluir"_s);
    QPushButton* alt = botao(aba, u"Command3", u"Alterar"_s);
    QPushButton* exc = botao(aba, u"Command5", u"Excluir"_s);
    for (QPushButton* b : {inc, alt, exc})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);
    connect(inc, &QPushButton::clicked, this, &frmProdutos::IncluirVidro);
    connect(alt, &QPushButton::clicked, this, &frmProdutos::AlterarVidro);
    connect(exc, &QPushButton::clicked, this, &frmProdutos::ExcluirVidro);

    // Five columns; 4 is the index of 'codigo vidro'.
    grdVid_ = new GradeComposicao(
        u"grdVid"_s,
        {u"L (fórmula)"_s, u"A (fórmula)"_s, u"Qtde"_s, u"Obs. para o Vidro"_s, u"codigo vidro"_s},
        4, aba);
    v->addWidget(grdVid_, 1);
    grdVid_->setMinimumHeight(90);
    connect(grdVid_, &GradeComposicao::linhaEscolhida, this, &frmProdutos::linhaVidroParaCampos);
}

void frmProdutos::montarVariaveis(QWidget* aba)
{
    auto* v = new QVBoxLayout(aba);
    int c = 0;
    // The product's variables.
    auto* fv = new QGroupBox(u"Variáveis"_s, aba);
    fv->setObjectName(u"fraVariaveis"_s);
    auto* gv = new QGridLayout(fv);
    Variavel_ = new QComboBox(fv);
    Variavel_->setObjectName(u"Variavel"_s);
    Variavel_->setEditable(true);
    Variavel_->setInsertPolicy(QComboBox::NoInsert);
    // Variable names are typed in capitals, as are the link group, the note and the formula; the
    // limits are not.
    maiusculas(Variavel_->lineEdit());
    Ligacao_ = caixa(fv, u"Ligacao", 12);
    Ligacao_->setToolTip(u"Se preenchida esta célula, as demais com ligação a ela (iguais no "
                         u"preenchimento)  terão o resultado do 'Grupo Ligação' repartido "
                         u"entre elas."_s);
    txtobs_ = caixa(fv, u"txtobs", 20);
    txtminimo_ = caixa(fv, u"txtminimo", 6);
    txtmaximo_ = caixa(fv, u"txtmaximo", 6);
    txtformula_ = caixa(fv, u"txtformula", 14);
    txtformula_->setToolTip(u"Coloque a mesma Variável do campo variável se acaso não tiver uma "
                            u"fórmula específica, ou seja, se for somente uma medida simples ou "
                            u"deixe em branco."_s);
    for (QLineEdit* e : {Ligacao_, txtobs_, txtformula_})
        maiusculas(e);
    const std::pair<const char16_t*, QWidget*> cv[] = {
        {u"Variável", Variavel_},       {u"Grupo Ligação", Ligacao_},   {u"Observação", txtobs_},
        {u"Limite mínimo", txtminimo_}, {u"Limite máximo", txtmaximo_}, {u"Fórmula", txtformula_}};
    c = 0;
    for (const auto& [rotulo, w] : cv) {
        gv->addWidget(new QLabel(QString::fromUtf16(rotulo), fv), 0, c);
        gv->addWidget(w, 1, c);
        ++c;
    }
    auto* bv = new QHBoxLayout;
    QPushButton* incv = botao(fv, u"cmdIncVar", u"Incluir"_s);
    QPushButton* altv = botao(fv, u"Command7", u"Alterar"_s);
    QPushButton* excv = botao(fv, u"Command6", u"Excluir"_s);
    QPushButton* ver = botao(fv, u"Command4", u"Ver Figura"_s);
    for (QPushButton* b : {incv, altv, excv, ver})
        bv->addWidget(b);
    bv->addStretch();
    gv->addLayout(bv, 2, 0, 1, 6);
    connect(incv, &QPushButton::clicked, this, &frmProdutos::IncluirVariavel);
    connect(altv, &QPushButton::clicked, this, &frmProdutos::AlterarVariavel);
    connect(excv, &QPushButton::clicked, this, &frmProdutos::ExcluirVariavel);
    connect(ver, &QPushButton::clicked, this, &frmProdutos::VerFigura);
    // Seven columns; 6 is the index of 'codigo', the variable's key.
    Gravari_ = new GradeComposicao(u"Gravari"_s,
                                   {u"Variável"_s, u"Grupo Ligação"_s, u"Observação"_s, u"Mínimo"_s,
                                    u"Máximo"_s, u"Fórmula"_s, u"codigo"_s},
                                   6, fv);
    Gravari_->setMinimumHeight(110);
    gv->addWidget(Gravari_, 3, 0, 1, 6);
    connect(Gravari_, &GradeComposicao::linhaEscolhida, this,
            &frmProdutos::linhaVariavelParaCampos);
    const QString notas[] = {
        u"Observações para se preencher fórmulas dentro dos próprios campos. (os campos maiores "
        u"Vertical) do tipo: (Q*5) ou (L*3)..."_s,
        u"Obs.: o código 'INT' significa Inteiro. Uma vez colocado antes do parênteses o valor "
        u"será arredondado para baixo. mas uma vez colocado '+1' no final, depois do parênteses, "
        u"o valor será arredondado para cima."_s,
        u"Obs.2: o Código  ' ^ ' significa 'Exponenciação'"_s,
        u"Obs.2: o Código  ' SQR ' significa 'Calcula a raiz quadrada '"_s};
    // The notes take the rows below the grid, from row 4 on.
    int ln = 4;
    for (const QString& n : notas) {
        auto* l = new QLabel(n, fv);
        l->setWordWrap(true);
        gv->addWidget(l, ln++, 0, 1, 6);
    }
    v->addWidget(fv, 1);
}

// ------------------------------------------------------------ record commands

QString frmProdutos::produtoGravado() const
{
    // Empty during a pending insert, so no line can be stored under a code that has not been
    // saved.
    if (inclusaoPendente())
        return {};
    return valorAtual(u"produto"_s).toString();
}

// trocandoAba_ makes aoTrocarAba ignore this switch, so going back saves nothing and refills no
// grid. The profile panel is hidden here because that handler is skipped.
void frmProdutos::voltarAoProduto()
{
    trocandoAba_ = true;
    SSTab1_->setCurrentIndex(AbaProduto);
    fraPerfil_->hide();
    trocandoAba_ = false;
}

// Goes back to the product tab before the base insert, so the code box is visible. Focus goes to
// it only when the insert actually started.
void frmProdutos::Incluir()
{
    voltarAoProduto();
    FormularioRegistro::Incluir();
    if (inclusaoPendente())
        txtProduto_->setFocus();
}

void frmProdutos::Cancelar()
{
    voltarAoProduto();
    FormularioRegistro::Cancelar();
}

void frmProdutos::Excluir()
{
    voltarAoProduto();
    // Deleting is refused while the grid view is shown.
    if (!fraGrid()->isHidden()) {
        ui::dialogos().mensagem(u"Para excluir algum Produto, alterne o modo de visualização."_s,
                                ui::Icone::Aviso, u"Exclusão"_s, ui::Botoes::Ok);
        return;
    }
    FormularioRegistro::Excluir();
}

void frmProdutos::Pesquisar()
{
    voltarAoProduto();
    FormularioRegistro::Pesquisar();
}

void frmProdutos::Alternar()
{
    voltarAoProduto();
    FormularioRegistro::Alternar();
}

// Each navigation command first returns to the product tab without saving, so the next record's
// grids are filled only when a line tab is opened again.
void frmProdutos::Primeiro()
{
    voltarAoProduto();
    FormularioRegistro::Primeiro();
}

void frmProdutos::Anterior()
{
    voltarAoProduto();
    FormularioRegistro::Anterior();
}

void frmProdutos::Proximo()
{
    voltarAoProduto();
    FormularioRegistro::Proximo();
}

void frmProdutos::ultimo()
{
    voltarAoProduto();
    FormularioRegistro::ultimo();
}

bool frmProdutos::validar(bool inclusao)
{
    // Every refusal goes back to the product tab, where the checked fields are, shows the warning,
    // focuses the field and returns false.
    auto recusar = [this](const QString& texto, QWidget* foco) {
        voltarAoProduto();
        ui::dialogos().mensagem(texto, ui::Icone::Aviso, u"Gravação"_s, ui::Botoes::Ok);
        foco->setFocus();
        return false;
    };
    if (!FormularioRegistro::validar(inclusao))
        return false;
    // Only a new record checks its code: a blank code, or one already stored, is refused. A failed
    // check shows the error and refuses too.
    if (inclusao) {
        const QString codigo = txtProduto_->text().trimmed();
        if (codigo.isEmpty())
            return recusar(u"Preencha corretamente o Produto."_s, txtProduto_);
        const db::ResultadoDe<bool> existe = db::produtoExiste(banco(), codigo);
        if (!existe) {
            voltarAoProduto();
            mostrarFalha(existe.mensagem(), u"Gravação"_s);
            return false;
        }
        if (*existe)
            return recusar(
                u"Este produto já está cadastrado. Digite outro ou Cancele a operação."_s,
                txtProduto_);
    }
    // The description is required on every save.
    if (txtDescricao_->toPlainText().trimmed().isEmpty())
        return recusar(u"Preencha corretamente a Descrição."_s, txtDescricao_);
    return true;
}

QVariantHash frmProdutos::transferirCampos(bool inclusao) const
{
    QVariantHash v = FormularioRegistro::transferirCampos(inclusao);
    if (inclusao) {
        // The stored code is trimmed and in capitals, whatever the box holds.
        v.insert(u"produto"_s, txtProduto_->text().trimmed().toUpper());
        // On insert, a blank Obs. is stored as a single space.
        if (txtajuda_->text().isEmpty())
            v.insert(u"descricao2 produto"_s, u" "_s);
    }
    return v;
}

void frmProdutos::aoMostrar()
{
    // The copy button's tooltip names the stored product and is empty during an insert.
    const QString codigo = produtoGravado();
    cmdCopia_->setToolTip(codigo.isEmpty()
                              ? QString()
                              : u"Copia o Produto "_s + codigo + u" e salva com um novo nome"_s);
    // While trocandoAba_ is set, the caller refills the grids itself, so this skips them.
    if (trocandoAba_)
        return;
    // The composition grids follow the product shown.
    switch (SSTab1_->currentIndex()) {
    // Only the current tab's grid is refilled; the glass tab also refills the variables.
    case AbaPerfis:
        preencherPerfis();
        break;
    case AbaAcessorios:
        preencherAcessorios();
        break;
    case AbaVidros:
        preencherVidros();
        preencherVariaveis();
        break;
    case AbaVariaveis:
        preencherVariaveis();
        break;
    default:
        break;
    }
}

QString frmProdutos::mensagemNaoEncontrado(const QString& resposta) const
{
    // The reply is shown in capitals, as codes are stored.
    return u"O produto "_s + resposta.toUpper() + u" não foi encontrado"_s;
}

QString frmProdutos::perguntaExclusao() const
{
    return u"Deseja realmente excluir o Produto "_s + txtProduto_->text() + u"?"_s;
}

// Called with the product's key when the record is deleted; removes its composition lines, using
// the key as text.
db::Resultado frmProdutos::excluirDependentes(QSqlDatabase banco, const QVariant& chave)
{
    return db::excluirComposicaoProduto(banco, chave.toString());
}

// ------------------------------------------------------------ tabs

void frmProdutos::aoTrocarAba(int aba)
{
    // Ignores switches made by the code itself, from voltarAoProduto or from a save started here.
    if (trocandoAba_)
        return;
    fraPerfil_->setVisible(aba == AbaPerfis);
    if (aba == AbaProduto)
        return;
    // Lines belong to a stored product: a pending insert is stored first,
    // and so are changes of the header.
    if (inclusaoPendente() || alterado()) {
        // trocandoAba_ is set around Gravar, so any aoMostrar the save causes does not refill
        // grids that are refilled below.
        ui::CursorEspera();
        trocandoAba_ = true;
        const bool gravou = Gravar();
        trocandoAba_ = false;
        ui::CursorNormal();
        // A failed save of a new product goes back to its tab, since it has no lines yet. A failed
        // save of changes to a stored product still opens the tab with its stored lines.
        if (!gravou && inclusaoPendente()) {
            voltarAoProduto();
            return;
        }
    }
    switch (aba) {
    case AbaPerfis:
        // Blank samples get 3, so a formula test has values at once.
        for (QLineEdit* a : amostras_)
            if (a->text().isEmpty())
                a->setText(u"3"_s);
        preencherPerfis();
        cboPerfil_->setFocus();
        // The panel shows whatever profile code is left in the combo.
        atualizarPainelPerfil();
        break;
    case AbaAcessorios:
        preencherAcessorios();
        cboAcessorio_->setFocus();
        break;
    case AbaVidros:
        preencherVidros();
        preencherVariaveis();
        break;
    case AbaVariaveis:
        preencherVariaveis();
        Variavel_->setFocus();
        break;
    default:
        break;
    }
}

// Returns the stored code, or an empty one with a warning during an insert; each line command
// stops on empty.
QString frmProdutos::produtoParaLinhas()
{
    const QString codigo = produtoGravado();
    if (codigo.isEmpty()) {
        ui::dialogos().mensagem(u"Grave o produto antes de alterar suas listas."_s,
                                ui::Icone::Aviso, u"Inclusão"_s, ui::Botoes::Ok);
    }
    return codigo;
}

// Fills the grid in the order of its columns, with lengths shown by medidaBr. A failed read shows
// the error and leaves the grid empty. selecionar is passed on to the grid.
void frmProdutos::preencherPerfis(qint64 selecionar)
{
    QList<QStringList> linhas;
    const auto lidas = db::linhasPerfilDoProduto(banco(), produtoGravado());
    if (!lidas)
        mostrarFalha(lidas.mensagem(), u"Produtos"_s);
    for (const db::LinhaPerfilProduto& l : lidas ? *lidas : QList<db::LinhaPerfilProduto>())
        linhas << QStringList{
            l.perfil, l.medida1, ui::medidaBr(l.medida2),      ui::numeroBrLivre(l.divisao),
            l.qtde,   l.grau,    QString::number(l.sequencia), ui::medidaBr(l.tmbarra),
            l.tipo};
    grdPer_->preencher(linhas, selecionar);
}

void frmProdutos::preencherAcessorios(qint64 selecionar)
{
    QList<QStringList> linhas;
    const auto lidas = db::linhasAcessorioDoProduto(banco(), produtoGravado());
    if (!lidas)
        mostrarFalha(lidas.mensagem(), u"Produtos"_s);
    for (const db::LinhaAcessorioProduto& l : lidas ? *lidas : QList<db::LinhaAcessorioProduto>())
        linhas << QStringList{l.acessorio, l.qtde, QString::number(l.codigo), l.tipo};
    grdAce_->preencher(linhas, selecionar);
}

void frmProdutos::preencherVidros(qint64 selecionar)
{
    QList<QStringList> linhas;
    const auto lidas = db::linhasVidroDoProduto(banco(), produtoGravado());
    if (!lidas)
        mostrarFalha(lidas.mensagem(), u"Produtos"_s);
    for (const db::LinhaVidroProduto& l : lidas ? *lidas : QList<db::LinhaVidroProduto>())
        linhas << QStringList{l.largura, l.altura, l.qtde, l.tela, QString::number(l.codigo)};
    grdVid_->preencher(linhas, selecionar);
}

// porNome is passed on to the read; IncluirVariavel refills with it set.
void frmProdutos::preencherVariaveis(bool porNome, qint64 selecionar)
{
    QList<QStringList> linhas;
    const auto lidas = db::variaveisDoProduto(banco(), produtoGravado(), porNome);
    if (!lidas)
        mostrarFalha(lidas.mensagem(), u"Produtos"_s);
    for (const db::VariavelProduto& v : lidas ? *lidas : QList<db::VariavelProduto>())
        linhas << QStringList{v.variavel,
                              v.ligacao,
                              v.observacao,
                              ui::numeroBrLivre(v.lminimo),
                              ui::numeroBrLivre(v.lmaximo),
                              v.formula,
                              QString::number(v.codigo)};
    Gravari_->preencher(linhas, selecionar);
}

// ------------------------------------------------------------ rows -> fields

void frmProdutos::limparPerfil()
{
    // Uses the blank " " text, not an empty one, to match the combos' blank item.
    cboPerfil_->setEditText(u" "_s);
    for (QLineEdit* e : {txtLA_, txtDescontos_, txtDividido_, txtQtdePer_, txtTamBarra_})
        e->clear();
    cboGrau_->setCurrentIndex(cboGrau_->findText(u" "_s));
}

void frmProdutos::limparAcessorio()
{
    cboAcessorio_->setEditText(u" "_s);
    TxtQtdeAce_->clear();
    optAce1_->setChecked(false);
    optAce2_->setChecked(false);
}

void frmProdutos::limparVidro()
{
    txtL_->clear();
    txtA_->clear();
    txtQtdeVid_->clear();
    cboVidro_->setEditText(u" "_s);
}

void frmProdutos::limparVariavel()
{
    Variavel_->setEditText(u" "_s);
    // The link group is reset to a single space rather than emptied.
    Ligacao_->setText(u" "_s);
    for (QLineEdit* e : {txtobs_, txtminimo_, txtmaximo_, txtformula_})
        e->clear();
}

void frmProdutos::linhaPerfilParaCampos(int linha)
{
    // Cleared first, so an out-of-range line leaves empty fields.
    limparPerfil();
    if (linha < 0 || linha >= grdPer_->rowCount())
        return;
    cboPerfil_->setEditText(grdPer_->texto(linha, 0));
    txtLA_->setText(grdPer_->texto(linha, 1));
    // The grid shows decimal commas and the boxes use dots, e.g. "0,005" becomes "0.005".
    txtDescontos_->setText(ui::virgulaParaPonto(grdPer_->texto(linha, 2)));
    txtDividido_->setText(ui::virgulaParaPonto(grdPer_->texto(linha, 3)));
    txtQtdePer_->setText(grdPer_->texto(linha, 4));
    // Matched ignoring case; an unknown position selects the blank item.
    const int grau = cboGrau_->findText(grdPer_->texto(linha, 5), Qt::MatchFixedString);
    cboGrau_->setCurrentIndex(grau >= 0 ? grau : cboGrau_->findText(u" "_s));
    txtTamBarra_->setText(ui::virgulaParaPonto(grdPer_->texto(linha, 7)));
}

void frmProdutos::linhaAcessorioParaCampos(int linha)
{
    limparAcessorio();
    if (linha < 0 || linha >= grdAce_->rowCount())
        return;
    cboAcessorio_->setEditText(grdAce_->texto(linha, 0));
    TxtQtdeAce_->setText(grdAce_->texto(linha, 1));
    const QString tipo = grdAce_->texto(linha, 3);
    // "Horizontal" checks HZ and "Vertical" checks VTC. Anything else, a fixed accessory, leaves
    // both off.
    optAce1_->setChecked(tipo == u"Horizontal");
    optAce2_->setChecked(tipo == u"Vertical");
    atualizarDescricaoAcessorio(grdAce_->texto(linha, 0));
}

void frmProdutos::linhaVidroParaCampos(int linha)
{
    limparVidro();
    if (linha < 0 || linha >= grdVid_->rowCount())
        return;
    txtL_->setText(grdVid_->texto(linha, 0));
    txtA_->setText(grdVid_->texto(linha, 1));
    txtQtdeVid_->setText(grdVid_->texto(linha, 2));
    cboVidro_->setEditText(grdVid_->texto(linha, 3));
}

void frmProdutos::linhaVariavelParaCampos(int linha)
{
    limparVariavel();
    if (linha < 0 || linha >= Gravari_->rowCount())
        return;
    Variavel_->setEditText(Gravari_->texto(linha, 0));
    Ligacao_->setText(Gravari_->texto(linha, 1));
    txtobs_->setText(Gravari_->texto(linha, 2));
    txtminimo_->setText(Gravari_->texto(linha, 3));
    txtmaximo_->setText(Gravari_->texto(linha, 4));
    txtformula_->setText(Gravari_->texto(linha, 5));
}

void frmProdutos::atualizarPainelPerfil()
{
    const QString codigo = cboPerfil_->currentText().trimmed();
    if (codigo.isEmpty())
        return;
    // The fields are cleared after the read, so an unknown code or a failure leaves the panel
    // empty.
    const db::ResultadoDe<std::optional<db::ResumoPerfil>> lido = db::resumoPerfil(banco(), codigo);
    picPerfil_->clear();
    txtGrama_->clear();
    txtPeso_->clear();
    txtAntigo_->clear();
    // Refreshed as the code is typed: a failed read goes to the log, not to
    // a box at every key.
    if (!lido)
        qCWarning(lcCatalogue) << "profile panel:" << lido.mensagem();
    if (!lido || !*lido)
        return;
    const db::ResumoPerfil* p = &**lido;
    QPixmap img;
    // A figure that does not decode leaves the picture blank. One that does is scaled to the
    // 160×120 label, keeping its proportions.
    if (img.loadFromData(p->figura))
        picPerfil_->setPixmap(
            img.scaled(picPerfil_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    txtGrama_->setText(ui::medidaBr(p->grama));
    txtPeso_->setText(ui::dinheiroBr(p->peso));
    txtAntigo_->setText(p->perfilAntigo);
}

void frmProdutos::atualizarDescricaoAcessorio(const QString& codigo)
{
    // A formula name or an unknown code leaves the description as it was.
    const db::ResultadoDe<std::optional<QString>> d =
        db::descricaoAcessorio(banco(), codigo.trimmed());
    if (!d)
        qCWarning(lcCatalogue) << "accessory description:" << d.mensagem();
    else if (*d)
        Text4_->setText(**d);
}

// ------------------------------------------------------------ messages

void frmProdutos::avisarInclusao(const QString& texto, QWidget* foco)
{
    ui::dialogos().mensagem(texto, ui::Icone::Aviso, u"Inclusão"_s, ui::Botoes::Ok);
    if (foco)
        foco->setFocus();
}

void frmProdutos::mostrarFalha(const QString& texto, const QString& titulo)
{
    ui::dialogos().mensagem(texto, ui::Icone::Erro, titulo, ui::Botoes::Ok);
}

// Maps the kind of refusal from a check to the field that gets focus. Nenhuma is a plain failure,
// shown as an error. An unknown profile or accessory offers to open its catalogue. An observation
// or formula refusal uses the plain box. The rest warn under "Inclusão" and focus their field.
void frmProdutos::mostrarRecusa(const db::Resultado& recusa)
{
    using R = db::Recusa;
    const QString& texto = recusa.mensagem();
    QWidget* campo = nullptr;
    switch (db::recusa(recusa)) {
    case R::Nenhuma:
        mostrarFalha(texto, u"Inclusão"_s);
        return;
    case R::PerfilDesconhecido:
        oferecerCadastro(ui::Janela::Perfis, texto, cboPerfil_);
        return;
    case R::AcessorioDesconhecido:
        oferecerCadastro(ui::Janela::Acessorios, texto, cboAcessorio_);
        return;
    case R::Observacao:
    case R::Formula:
        // These two are told in the plain box with the program's name.
        ui::dialogos().mensagem(texto, ui::Icone::Nenhum, {}, ui::Botoes::Ok);
        (db::recusa(recusa) == R::Observacao ? txtobs_ : txtformula_)->setFocus();
        return;
    case R::Perfil:
        campo = cboPerfil_;
        break;
    case R::LA:
        campo = txtLA_;
        break;
    case R::Descontos:
        campo = txtDescontos_;
        break;
    case R::Dividido:
        campo = txtDividido_;
        break;
    case R::Grau:
        campo = cboGrau_;
        break;
    case R::TamBarra:
        campo = txtTamBarra_;
        break;
    case R::Acessorio:
        campo = cboAcessorio_;
        break;
    case R::L:
        campo = txtL_;
        break;
    case R::A:
        campo = txtA_;
        break;
    case R::Variavel:
        campo = Variavel_;
        break;
    case R::Minimo:
        campo = txtminimo_;
        break;
    case R::Maximo:
        campo = txtmaximo_;
        break;
    }
    // A kind not listed leaves campo null, and the warning is shown with no change of focus.
    avisarInclusao(texto, campo);
}

void frmProdutos::oferecerCadastro(ui::Janela janela, const QString& pergunta, QWidget* foco)
{
    // The catalogue window of the code, opened by the main window when it
    // has one; a window already open is left open on No.
    QList<QWidget*> abertas;
    // The MDI windows open before the call are noted, to tell afterwards whether abrirJanela
    // opened a new one.
    if (auto* area = window() ? window()->findChild<QMdiArea*>() : nullptr) {
        const auto subs = area->subWindowList();
        for (QMdiSubWindow* s : subs)
            abertas << s->widget();
    }
    // Nothing is opened when this form is its own top-level window. The QPointer turns null if the
    // opened window is deleted while the question is shown.
    QPointer<QWidget> aberta = window() != this ? ui::abrirJanela(janela) : nullptr;
    const bool jaAberta = aberta && abertas.contains(aberta.data());
    const ui::Resposta r =
        ui::dialogos().mensagem(pergunta, ui::Icone::Aviso, u"Inclusão"_s, ui::Botoes::SimNao);
    // Yes starts an insert in the catalogue window when it is a record form, and the focus stays
    // there.
    if (r == ui::Resposta::Sim) {
        if (auto* registro = qobject_cast<FormularioRegistro*>(aberta.data()))
            registro->Incluir();
        return;
    }
    // No closes only a window this call opened, through its MDI subwindow when it has one, then
    // returns focus to the field.
    if (aberta && !jaAberta) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(aberta->parentWidget()))
            sub->close();
        else
            aberta->close();
    }
    if (foco)
        foco->setFocus();
}

// ------------------------------------------------------------ profile lines

void frmProdutos::IncluirPerfil()
{
    // Path shared by the line commands: take the stored code, check the entry, store the line,
    // refill the grid, clear the fields and focus the first one. db::conferirLinhaPerfil either
    // builds the line or returns the refusal that mostrarRecusa shows. A failed insert keeps the
    // fields for another try.
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    const db::ResultadoDe<db::LinhaPerfilProduto> c = db::conferirLinhaPerfil(
        banco(),
        {cboPerfil_->currentText(), txtLA_->text(), txtDescontos_->text(), txtDividido_->text(),
         txtQtdePer_->text(), textoCombo(cboGrau_), txtTamBarra_->text()});
    if (!c) {
        mostrarRecusa(c.estado());
        return;
    }
    db::LinhaPerfilProduto l = *c;
    const db::ResultadoDe<db::LinhaGravada> r = db::incluirLinhaPerfil(banco(), produto, l);
    if (!r) {
        mostrarFalha(u"Não foi possível incluir o perfil: "_s + r.mensagem(), u"Inclusão"_s);
        return;
    }
    preencherPerfis();
    limparPerfil();
    cboPerfil_->setFocus();
}

void frmProdutos::AlterarPerfil()
{
    // 0 means no line is selected.
    const qint64 chave = grdPer_->chaveSelecionada();
    if (chave == 0)
        return;
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    const db::ResultadoDe<db::LinhaPerfilProduto> c = db::conferirLinhaPerfil(
        banco(),
        {cboPerfil_->currentText(), txtLA_->text(), txtDescontos_->text(), txtDividido_->text(),
         txtQtdePer_->text(), textoCombo(cboGrau_), txtTamBarra_->text()});
    if (!c) {
        mostrarRecusa(c.estado());
        return;
    }
    db::LinhaPerfilProduto l = *c;
    // The selected line's sequence makes the change replace that line.
    l.sequencia = chave;
    const db::ResultadoDe<db::LinhaGravada> r = db::alterarLinhaPerfil(banco(), produto, l);
    if (!r) {
        mostrarFalha(u"Não foi possível alterar o perfil: "_s + r.mensagem(), u"Inclusão"_s);
        // On failure the grid is refilled with the stored lines, while the fields keep the typed
        // values.
        preencherPerfis();
        return;
    }
    preencherPerfis();
    limparPerfil();
    cboPerfil_->setFocus();
}

void frmProdutos::ExcluirPerfil()
{
    const qint64 chave = grdPer_->chaveSelecionada();
    if (chave == 0)
        return;
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    const QString perfil = grdPer_->texto(grdPer_->currentRow(), 0);
    if (ui::dialogos().mensagem(u"Confirma exclusão do Perfil '"_s + perfil + u"' ?"_s,
                                ui::Icone::Pergunta, u"Exclusão"_s,
                                ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    // The grid is refilled and the fields are cleared whether or not the delete succeeded.
    const db::Resultado r = db::excluirLinhaPerfil(banco(), produto, chave);
    if (!r)
        mostrarFalha(u"Não foi possível excluir o perfil: "_s + r.mensagem(), u"Exclusão"_s);
    preencherPerfis();
    limparPerfil();
    cboPerfil_->setFocus();
}

// ------------------------------------------------------------ accessory lines

namespace {
// HZ is checked first; with neither button on, the accessory is fixed.
db::TipoAcessorio tipoDe(const QRadioButton* hz, const QRadioButton* vtc)
{
    if (hz->isChecked())
        return db::TipoAcessorio::Horizontal;
    if (vtc->isChecked())
        return db::TipoAcessorio::Vertical;
    return db::TipoAcessorio::Fixo;
}
} // namespace

void frmProdutos::IncluirAcessorio()
{
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    const db::ResultadoDe<db::LinhaAcessorioProduto> c = db::conferirLinhaAcessorio(
        banco(), cboAcessorio_->currentText(), TxtQtdeAce_->text(), tipoDe(optAce1_, optAce2_));
    if (!c) {
        mostrarRecusa(c.estado());
        return;
    }
    db::LinhaAcessorioProduto l = *c;
    const db::ResultadoDe<db::LinhaGravada> r = db::incluirLinhaAcessorio(banco(), produto, l);
    if (!r) {
        mostrarFalha(u"Não foi possível incluir o acessório: "_s + r.mensagem(), u"Inclusão"_s);
        return;
    }
    preencherAcessorios();
    limparAcessorio();
    cboAcessorio_->setFocus();
}

void frmProdutos::AlterarAcessorio()
{
    const qint64 chave = grdAce_->chaveSelecionada();
    if (chave == 0)
        return;
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    const db::ResultadoDe<db::LinhaAcessorioProduto> c = db::conferirLinhaAcessorio(
        banco(), cboAcessorio_->currentText(), TxtQtdeAce_->text(), tipoDe(optAce1_, optAce2_));
    if (!c) {
        mostrarRecusa(c.estado());
        return;
    }
    db::LinhaAcessorioProduto l = *c;
    l.codigo = chave;
    const db::ResultadoDe<db::LinhaGravada> r = db::alterarLinhaAcessorio(banco(), produto, l);
    if (!r)
        mostrarFalha(u"Não foi possível alterar o acessório: "_s + r.mensagem(), u"Inclusão"_s);
    // The grid is refilled either way; the fields are cleared and focused only after a success.
    preencherAcessorios();
    if (r) {
        limparAcessorio();
        cboAcessorio_->setFocus();
    }
}

void frmProdutos::ExcluirAcessorio()
{
    const qint64 chave = grdAce_->chaveSelecionada();
    if (chave == 0)
        return;
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    const QString texto = grdAce_->texto(grdAce_->currentRow(), 0);
    if (ui::dialogos().mensagem(u"Confirma exclusão do Acessório '"_s + texto + u"' ?"_s,
                                ui::Icone::Pergunta, u"Exclusão"_s,
                                ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    const db::Resultado r = db::excluirLinhaAcessorio(banco(), produto, chave);
    if (!r)
        mostrarFalha(u"Não foi possível excluir o acessório: "_s + r.mensagem(), u"Exclusão"_s);
    preencherAcessorios();
    limparAcessorio();
    cboAcessorio_->setFocus();
}

// ------------------------------------------------------------ glass panes

void frmProdutos::IncluirVidro()
{
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    // The glass check takes no connection; it works from the typed texts only.
    const db::ResultadoDe<db::LinhaVidroProduto> c = db::conferirLinhaVidro(
        txtL_->text(), txtA_->text(), txtQtdeVid_->text(), cboVidro_->currentText());
    if (!c) {
        mostrarRecusa(c.estado());
        return;
    }
    db::LinhaVidroProduto l = *c;
    const db::ResultadoDe<db::LinhaGravada> r = db::incluirLinhaVidro(banco(), produto, l);
    if (!r) {
        mostrarFalha(u"Não foi possível incluir o vidro: "_s + r.mensagem(), u"Inclusão"_s);
        return;
    }
    preencherVidros();
    limparVidro();
    txtL_->setFocus();
}

void frmProdutos::AlterarVidro()
{
    const qint64 chave = grdVid_->chaveSelecionada();
    if (chave == 0)
        return;
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    const db::ResultadoDe<db::LinhaVidroProduto> c = db::conferirLinhaVidro(
        txtL_->text(), txtA_->text(), txtQtdeVid_->text(), cboVidro_->currentText());
    if (!c) {
        mostrarRecusa(c.estado());
        return;
    }
    db::LinhaVidroProduto l = *c;
    l.codigo = chave;
    const db::ResultadoDe<db::LinhaGravada> r = db::alterarLinhaVidro(banco(), produto, l);
    if (!r)
        mostrarFalha(u"Não foi possível alterar o vidro: "_s + r.mensagem(), u"Inclusão"_s);
    preencherVidros();
    if (r) {
        limparVidro();
        txtL_->setFocus();
    }
}

void frmProdutos::ExcluirVidro()
{
    const qint64 chave = grdVid_->chaveSelecionada();
    if (chave == 0)
        return;
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    if (ui::dialogos().mensagem(u"Confirma exclusão do Vidro selecionado?"_s, ui::Icone::Pergunta,
                                u"Exclusão"_s, ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    const db::Resultado r = db::excluirLinhaVidro(banco(), produto, chave);
    if (!r)
        mostrarFalha(u"Não foi possível excluir o vidro: "_s + r.mensagem(), u"Exclusão"_s);
    preencherVidros();
    limparVidro();
    txtL_->setFocus();
}

// ------------------------------------------------------------ variables

void frmProdutos::IncluirVariavel()
{
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    // Checked from the six typed texts, without the database.
    const db::ResultadoDe<db::VariavelProduto> c =
        db::conferirVariavel({Variavel_->currentText(), Ligacao_->text(), txtobs_->text(),
                              txtminimo_->text(), txtmaximo_->text(), txtformula_->text()});
    if (!c) {
        mostrarRecusa(c.estado());
        return;
    }
    db::VariavelProduto v = *c;
    const db::ResultadoDe<db::LinhaGravada> r = db::incluirVariavel(banco(), produto, v);
    if (!r) {
        mostrarFalha(u"Não foi possível incluir a variável: "_s + r.mensagem(), u"Inclusão"_s);
        return;
    }
    // Refilled with porNome set after an insert.
    preencherVariaveis(true);
    limparVariavel();
    Variavel_->setFocus();
}

void frmProdutos::AlterarVariavel()
{
    const qint64 chave = Gravari_->chaveSelecionada();
    if (chave == 0)
        return;
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    const db::ResultadoDe<db::VariavelProduto> c =
        db::conferirVariavel({Variavel_->currentText(), Ligacao_->text(), txtobs_->text(),
                              txtminimo_->text(), txtmaximo_->text(), txtformula_->text()});
    if (!c) {
        mostrarRecusa(c.estado());
        return;
    }
    db::VariavelProduto v = *c;
    v.codigo = chave;
    const db::ResultadoDe<db::LinhaGravada> r = db::alterarVariavel(banco(), produto, v);
    if (!r)
        mostrarFalha(u"Não foi possível alterar a variável: "_s + r.mensagem(), u"Inclusão"_s);
    preencherVariaveis();
    if (r)
        limparVariavel();
}

void frmProdutos::ExcluirVariavel()
{
    const qint64 chave = Gravari_->chaveSelecionada();
    if (chave == 0)
        return;
    const QString produto = produtoParaLinhas();
    if (produto.isEmpty())
        return;
    if (ui::dialogos().mensagem(u"Confirma exclusão da fórmula selecionada?"_s, ui::Icone::Pergunta,
                                u"Exclusão"_s, ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    const db::Resultado r = db::excluirVariavel(banco(), produto, chave);
    if (!r)
        mostrarFalha(u"Não foi possível excluir a variável: "_s + r.mensagem(), u"Exclusão"_s);
    preencherVariaveis();
    limparVariavel();
}

// ------------------------------------------------------------ picture, copy

void frmProdutos::EscolherFigura()
{
    // The record is saved first, and nothing happens if it cannot be, so the picture belongs to a
    // stored product.
    if (!Gravar())
        return;
    ui::dialogos().mensagem(u"Para melhor visualização da figura no relatório, a figura terá que "
                            u"ser do tamanho da tela de desenho do programa."_s);
    // Starts in the folder pictures are saved to, else the first picture folder, else the dialog's
    // own default when both are empty.
    QString pasta = files::pastaFigurasGravacao();
    if (pasta.isEmpty() && !files::pastasFiguras().isEmpty())
        pasta = files::pastasFiguras().constFirst();
    const QString arquivo = ui::dialogos().abrirArquivo(
        u"Abrir Desenho"_s, pasta,
        u"Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos os arquivos (*)"_s);
    if (arquivo.isEmpty())
        return;
    if (!QFileInfo(arquivo).isFile()) {
        mostrarFalha(u"O arquivo de imagem não foi encontrado."_s, u"Inclusão"_s);
        return;
    }
    QFile f(arquivo);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // A file that cannot be read, is empty or does not decode as an image is refused before the
    // label changes.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        mostrarFalha(u"Ocorreu um erro e a imagem não foi carregada."_s, u"Produtos"_s);
        return;
    }
    // The bytes go to the mapped picture, and a second save stores them.
    definirFigura(picProduto_, bytes);
    Gravar();
}

void frmProdutos::VerFigura()
{
    // During an insert the typed code is used, since produtoGravado is empty then.
    const QString codigo = inclusaoPendente() ? txtProduto_->text().trimmed() : produtoGravado();
    if (!codigo.isEmpty())
        DESVIS::abrir(codigo, this);
}

void frmProdutos::CopiarProduto()
{
    if (inclusaoPendente()) {
        ui::dialogos().mensagem(u"Para copiar um produto, grave a inclusão pendente."_s,
                                ui::Icone::Aviso, u"Copiar"_s, ui::Botoes::Ok);
        return;
    }
    const QString origem = produtoGravado();
    // Nothing to copy from an empty table or without a stored code.
    if (quantidade() == 0 || origem.isEmpty())
        return;
    std::optional<QString> resposta =
        ui::dialogos().entrada(u"Digite o novo código para a cópia do produto:"_s, u"Copiar"_s);
    // Asks again until the trimmed code has at most 10 characters, the limit of the code box, so
    // an 11-character reply is asked again. Cancel stops at any point.
    while (resposta && resposta->trimmed().size() > 10)
        resposta = ui::dialogos().entrada(
            u"Digite o novo código para a cópia do produto com no máximo 10 caracteres:"_s,
            u"Copiar"_s);
    if (!resposta)
        return;
    // The copy's code is in capitals; a blank reply copies nothing.
    const QString novo = resposta->trimmed().toUpper();
    if (novo.isEmpty())
        return;
    ui::CursorEspera();
    const db::Resultado r =
        db::duplicarProduto(banco(), origem, novo, txtDescricao_->toPlainText(), txtajuda_->text());
    ui::CursorNormal();
    // A code already in use is checked before the general failure, so it gets its own warning.
    if (db::falhaProduto(r) == db::FalhaProduto::CodigoExiste) {
        ui::dialogos().mensagem(u"Este código já está cadastrado."_s, ui::Icone::Aviso, u"Copiar"_s,
                                ui::Botoes::Ok);
        return;
    }
    if (!r) {
        mostrarFalha(u"Não foi possível duplicar o produto: "_s + r.mensagem(), u"Copiar"_s);
        return;
    }
    ui::dialogos().mensagem(
        u"Seu Produto foi duplicado com sucesso com o nome de '"_s + novo +
            u"'. Entre no Menu 'Cadastro' abra a tela 'Cadastro de Peças', Escolha a figura e "
            u"troque as informações necessárias."_s,
        ui::Icone::Informacao, u"Cópia de Produto"_s, ui::Botoes::Ok);
    // After a copy the table is reloaded and the form closes, through its MDI subwindow when it is
    // in one.
    Atualizar();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// ------------------------------------------------------------ focus and keys

void frmProdutos::testarFormula(QLineEdit* campo)
{
    // Picks the kind of test from the field. Any other line edit, e.g. a sample box or
    // txtDescontos_, returns without testing.
    calc::CampoTeste tipo = calc::CampoTeste::MedidaPerfil;
    if (campo == txtLA_)
        tipo = calc::CampoTeste::MedidaPerfil;
    else if (campo == txtQtdePer_)
        tipo = calc::CampoTeste::QtdePerfil;
    else if (campo == TxtQtdeAce_)
        tipo = calc::CampoTeste::QtdeAcessorio;
    else if (campo == txtL_)
        tipo = calc::CampoTeste::LarguraVidro;
    else if (campo == txtA_)
        tipo = calc::CampoTeste::AlturaVidro;
    else if (campo == txtQtdeVid_)
        tipo = calc::CampoTeste::QtdeVidro;
    else
        return;
    // A message box shown during a test takes focus and sends another FocusOut through
    // eventFilter; this flag drops that nested call.
    if (testando_)
        return;
    testando_ = true;
    const calc::AmostrasTeste a{amostras_[0]->text(), amostras_[1]->text(), amostras_[2]->text(),
                                amostras_[3]->text(), amostras_[4]->text(), amostras_[5]->text()};
    calc::TesteFormula t = calc::TestarFormula(tipo, campo->text(), a);
    // TestarFormula may rewrite the text, but it is written back only when it differs, so an
    // unchanged field keeps its caret.
    if (t.textoCampo != campo->text())
        campo->setText(t.textoCampo);
    if (t.preencherAmostrasVazias)
        for (QLineEdit* e : amostras_)
            if (e->text().isEmpty())
                e->setText(u"3"_s);
    // Remembered so that a new value in a variable box can test this field again.
    ultimoTestado_ = campo;
    // The product's own variables: 0 unless a value is typed in their box.
    const bool semT =
        tipo == calc::CampoTeste::QtdeAcessorio || tipo == calc::CampoTeste::AlturaVidro;
    // An untested field shows no variable boxes.
    const QList<QChar> variaveis = t.situacao == calc::TesteFormula::Situacao::NaoTestada
                                       ? QList<QChar>()
                                       : variaveisDaFormula(t.textoCampo, semT);
    mostrarCaixasTeste(variaveis);
    // Letters are set from the samples first. Then any variable box holding a number overrides its
    // letter; a blank box leaves the letter as LetrasDoTeste set it.
    calc::LetrasFormula letras =
        calc::LetrasDoTeste(tipo, calc::AmostrasTeste{amostras_[0]->text(), amostras_[1]->text(),
                                                      amostras_[2]->text(), amostras_[3]->text(),
                                                      amostras_[4]->text(), amostras_[5]->text()});
    bool comValores = false;
    for (const QChar c : variaveis)
        if (const auto v = ui::lerNumeroBr(caixasTeste_.value(c)->text())) {
            letras.definir(c, *v);
            comValores = true;
        }
    // The formula is evaluated again here only when a variable box holds a value; otherwise the
    // outcome from TestarFormula stands.
    if (comValores) {
        using S = calc::TesteFormula::Situacao;
        const expr::Resultado r = calc::CalcularFormula(t.textoCampo, letras);
        t.erro = r.erro;
        t.valor = r.valor;
        if (r.ok()) {
            t.situacao = S::Ok;
            // A profile quantity of 0 or more and a glass quantity above 0 must be whole, within
            // 1e-9. So 2.5 gives NaoInteiro, while 3.0000000001 counts as whole.
            const bool confere = (tipo == calc::CampoTeste::QtdePerfil && r.valor >= 0) ||
                                 (tipo == calc::CampoTeste::QtdeVidro && r.valor > 0);
            if (confere && std::abs(r.valor - std::round(r.valor)) > 1e-9)
                t.situacao = S::NaoInteiro;
        } else {
            // Error classes map to the test outcomes; any class other than syntax or invalid call
            // becomes OutroErro.
            t.situacao = r.erro->classe == expr::ClasseErro::Sintaxe           ? S::ErroSintaxe
                         : r.erro->classe == expr::ClasseErro::ChamadaInvalida ? S::ChamadaInvalida
                                                                               : S::OutroErro;
        }
    }
    // The label shows the result, the result marked as not whole, or that the formula has an
    // error; an untested field clears it.
    switch (t.situacao) {
    case calc::TesteFormula::Situacao::NaoTestada:
        lblResultadoTeste_->clear();
        break;
    case calc::TesteFormula::Situacao::Ok:
        lblResultadoTeste_->setText(u"Resultado de "_s + t.textoCampo + u": "_s +
                                    ui::numeroBrLivre(t.valor));
        break;
    case calc::TesteFormula::Situacao::NaoInteiro:
        lblResultadoTeste_->setText(u"Resultado de "_s + t.textoCampo + u": "_s +
                                    ui::numeroBrLivre(t.valor) + u" (não é um número inteiro)"_s);
        break;
    default:
        lblResultadoTeste_->setText(u"A fórmula "_s + t.textoCampo + u" tem erro."_s);
        break;
    }
    // A box is shown only when MensagemDoTeste returns a message for this outcome.
    if (const std::optional<calc::MensagemTeste> m = calc::MensagemDoTeste(t))
        ui::dialogos().mensagem(m->texto, static_cast<ui::Icone>(m->icone), m->titulo,
                                ui::Botoes::Ok);
    testando_ = false;
}

// Boxes are made once per letter and after that only shown or hidden, so a value typed for a
// letter survives later tests.
void frmProdutos::mostrarCaixasTeste(const QList<QChar>& variaveis)
{
    for (auto it = caixasTeste_.cbegin(); it != caixasTeste_.cend(); ++it)
        it.value()->parentWidget()->setVisible(variaveis.contains(it.key()));
    for (const QChar c : variaveis) {
        if (caixasTeste_.contains(c))
            continue;
        auto* par = new QWidget(fraVariaveisTeste_);
        auto* l = new QHBoxLayout(par);
        l->setContentsMargins(0, 0, 0, 0);
        auto* rotulo = new QLabel(u"Valor de "_s + c + u":"_s, par);
        rotulo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        auto* valor = new QLineEdit(par);
        valor->setObjectName(u"txtTeste"_s + c);
        valor->setMaximumWidth(valor->fontMetrics().averageCharWidth() * 8);
        valor->setToolTip(u"Valor da variável "_s + c +
                          u" do produto, só para o teste da fórmula (0 quando vazio)."_s);
        rotulo->setBuddy(valor);
        l->addWidget(rotulo);
        l->addWidget(valor);
        fraVariaveisTeste_->layout()->addWidget(par);
        par->show();
        caixasTeste_.insert(c, valor);
        // A new value tests the last formula again.
        connect(valor, &QLineEdit::editingFinished, this, [this] {
            if (ultimoTestado_)
                testarFormula(ultimoTestado_);
        });
    }
}

bool frmProdutos::eventFilter(QObject* alvo, QEvent* evento)
{
    // A press on the picture opens the drawing and is consumed.
    if (alvo == picProduto_ && evento->type() == QEvent::MouseButtonPress) {
        VerFigura();
        return true;
    }
    if (evento->type() == QEvent::FocusOut) {
        if (auto* e = qobject_cast<QLineEdit*>(alvo)) {
            // A sample box gets a dot for a comma when it loses focus.
            for (QLineEdit* a : amostras_)
                if (a == e && e->text().contains(u','))
                    e->setText(ui::virgulaParaPonto(e->text()));
            // An A, B or C in txtDividido_, in either case, is replaced by 11111, 22222 or 33333
            // before the test.
            if (e == txtDividido_) {
                const QString t = e->text().trimmed();
                if (t.compare(u"A"_s, Qt::CaseInsensitive) == 0)
                    e->setText(u"11111"_s);
                else if (t.compare(u"B"_s, Qt::CaseInsensitive) == 0)
                    e->setText(u"22222"_s);
                else if (t.compare(u"C"_s, Qt::CaseInsensitive) == 0)
                    e->setText(u"33333"_s);
            }
            // Every line edit is handed to testarFormula, which ignores fields that are not
            // formulas.
            testarFormula(e);
        } else if (alvo == cboPerfil_) {
            cboPerfil_->setEditText(cboPerfil_->currentText().toUpper());
            atualizarPainelPerfil();
        } else if (alvo == cboAcessorio_) {
            cboAcessorio_->setEditText(cboAcessorio_->currentText().toUpper());
            atualizarDescricaoAcessorio(cboAcessorio_->currentText());
        }
    }
    if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        // Enter moves to the next widget of the profile or accessory entry and is consumed. On the
        // last one, the Incluir button, it is passed on.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const QList<QWidget*> perfis{cboPerfil_,  txtLA_,   txtDescontos_, txtDividido_,
                                         txtQtdePer_, cboGrau_, txtTamBarra_,  cmdIncPer_};
            const QList<QWidget*> acessorios{cboAcessorio_, TxtQtdeAce_, cmdIncAce_};
            for (const QList<QWidget*>& cadeia : {perfis, acessorios}) {
                const qsizetype i = cadeia.indexOf(qobject_cast<QWidget*>(alvo));
                if (i >= 0 && i + 1 < cadeia.size()) {
                    cadeia[i + 1]->setFocus();
                    return true;
                }
            }
        }
    }
    // FocusOut and every other event still reach the base filter.
    return FormularioRegistro::eventFilter(alvo, evento);
}

} // namespace catalogue
