// Longer than the 800 lines a file should have: the quote's header, its
// pending items and the item editor share one state (the items typed and not
// stored yet, the item of the open variables dialog, the provisional
// numbers) that the save writes in one transaction and the calculation
// reads; the item editor stays here until that state has its own owner. The
// additional bars and accessories are in paineladicionais.cpp, the list of
// quotes in listavendas.cpp.
#include "quotes/orcamentos.h"

#include "db/conexao.h"
#include "db/exclusao.h"
#include "db/produtos.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"
#include "platform/ui/widgets/rotinas.h"
#include "quotes/campos.h"
#include "quotes/frmdesvidro.h"
#include "quotes/frmlocalizar.h"
#include "quotes/modeloitens.h"
#include "quotes/paineladicionais.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace quotes {
namespace {

QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

const QString kFormatoData = u"dd/MM/yyyy"_s;

QDate lerData(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const QString& f : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"dd/MM/yy"_s, u"d/M/yy"_s}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid()) {
            if (f.endsWith(u"/yy"_s) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

// The stored name of a customer entry of cboCliente.
constexpr int kPapelNome = Qt::UserRole + 1;

QString codigoCliente(qint64 codigo, const QString& nome)
{
    return QStringLiteral("%1").arg(codigo, 5, 10, QChar(u'0')) + u" - "_s + nome;
}

// Texts of the grid columns for an item: lengths in metres with three
// decimals.
QStringList linhaItem(const db::ItemVenda& i)
{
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

Orcamentos::Orcamentos(QWidget* pai) : QWidget(pai)
{
    setObjectName(u"Orcamentos"_s);
    setWindowTitle(u"Orçamentos"_s);
    montarTela();
    carregar();
}

Orcamentos::~Orcamentos()
{
    if (dialogo_)
        delete dialogo_.data();
    // The children outlive this part of the object while QWidget deletes
    // them (a focus leaving them, a model reset): their signals must not
    // reach the slots of a window already half destroyed.
    const QList<QObject*> filhos = findChildren<QObject*>();
    for (QObject* f : filhos)
        QObject::disconnect(f, nullptr, this, nullptr);
}

FrmDesVidro* Orcamentos::dialogoVariaveis() const
{
    return dialogo_.data();
}

qint64 Orcamentos::vendaAtual() const
{
    return lista_.vendaAtual();
}

// ------------------------------------------------------------- layout

void Orcamentos::montarTela()
{
    auto* raiz = new QVBoxLayout(this);
    fraCampos_ = new QTabWidget(this);
    fraCampos_->setObjectName(u"fraCampos"_s);
    fraCampos_->addTab(montarDados(), u"    Dados da Obra"_s);
    fraCampos_->addTab(montarProdutos(), u"Escolher Produtos para Calcular"_s);
    painel_ = new PainelAdicionais([this] {
        return PainelAdicionais::VendaNaTela{inclusaoPendente_, vendaAtual()};
    });
    fraCampos_->addTab(painel_, u"Perfis e Acessórios Adicionais"_s);
    raiz->addWidget(fraCampos_);

    fraGrid_ = new QFrame(this);
    fraGrid_->setObjectName(u"fraGrid"_s);
    auto* lg = new QVBoxLayout(fraGrid_);
    DBGrid3_ = new QTableView(fraGrid_);
    DBGrid3_->setObjectName(u"DBGrid3"_s);
    DBGrid3_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid3_->setSelectionBehavior(QAbstractItemView::SelectRows);
    modeloGrade_ = new QStandardItemModel(this);
    DBGrid3_->setModel(modeloGrade_);
    lg->addWidget(DBGrid3_);
    fraGrid_->hide();
    raiz->addWidget(fraGrid_);
    // A row chosen by mouse or keyboard is the current quote, shown in the
    // (hidden) fields so that every command acts on the row the user sees.
    connect(DBGrid3_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (preenchendoGrade_ || !i.isValid() || i.row() >= lista_.tamanho() ||
                    i.row() == lista_.atual())
                    return;
                lista_.definirAtual(i.row());
                MostrarVenda();
            });

    // Ctrl+C outside text fields (a text box keeps Ctrl+C for copying).
    auto* calcular = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    calcular->setContext(Qt::WidgetWithChildrenShortcut);
    connect(calcular, &QShortcut::activated, this, &Orcamentos::Calcular);
    auto* sair = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    sair->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sair, &QShortcut::activated, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

QWidget* Orcamentos::montarDados()
{
    auto* aba = new QWidget;
    auto* g = new QGridLayout(aba);
    txtNumVenda_ = caixa(u"txtNumVenda"_s, aba);
    txtNumVenda_->setReadOnly(true);
    txtData_ = caixa(u"txtData"_s, aba);
    txtnvenda_ = caixa(u"txtnvenda"_s, aba, 9);
    txtnvenda_->setValidator(new QIntValidator(0, 999999999, txtnvenda_));
    cboCliente_ = new QComboBox(aba);
    cboCliente_->setObjectName(u"cboCliente"_s);
    cboCliente_->setEditable(true);
    cboCliente_->setInsertPolicy(QComboBox::NoInsert);
    cboCliente_->setMinimumWidth(320);
    txtObra_ = caixa(u"txtObra"_s, aba, 50);
    CBOCor_ = new QComboBox(aba);
    CBOCor_->setObjectName(u"CBOCor"_s);
    CBOCor_->setMinimumWidth(320);

    int r = 0;
    g->addWidget(new QLabel(u"Pedido"_s, aba), r, 0);
    g->addWidget(txtNumVenda_, r, 1);
    g->addWidget(new QLabel(u"Data Pedido"_s, aba), r, 2);
    g->addWidget(txtData_, r, 3);
    g->addWidget(new QLabel(u"N. Venda"_s, aba), r, 4);
    g->addWidget(txtnvenda_, r, 5);
    ++r;
    g->addWidget(new QLabel(u"Cliente"_s, aba), r, 0);
    g->addWidget(cboCliente_, r, 1, 1, 5);
    ++r;
    g->addWidget(new QLabel(u"Obra"_s, aba), r, 0);
    g->addWidget(txtObra_, r, 1, 1, 5);
    ++r;
    g->addWidget(new QLabel(u"Cor do Alumínio"_s, aba), r, 0);
    g->addWidget(CBOCor_, r, 1, 1, 5);
    ++r;

    auto* preco = new QFrame(aba);
    preco->setObjectName(u"fraPrecoQuilo"_s);
    preco->setFrameShape(QFrame::StyledPanel);
    auto* lp = new QGridLayout(preco);
    lp->addWidget(new QLabel(u"Preço/Quilo"_s, preco), 0, 0, 1, 2);
    OptPorcent_ = new QRadioButton(u"+ % sobre Gastos"_s, preco);
    OptPorcent_->setObjectName(u"OptPorcent"_s);
    txtPorcent_ = caixa(u"txtPorcent"_s, preco);
    txtPorcent_->setAlignment(Qt::AlignRight);
    txtPorcent_->setText(u"0,00"_s);
    OptReais_ = new QRadioButton(u"+ R$ Kg Líquido"_s, preco);
    OptReais_->setObjectName(u"OptReais"_s);
    txtReais_ = caixa(u"txtReais"_s, preco);
    txtReais_->setAlignment(Qt::AlignRight);
    txtReais_->setText(u"0,00"_s);
    OptReais_->hide();
    txtReais_->hide();
    lp->addWidget(OptPorcent_, 1, 0);
    lp->addWidget(txtPorcent_, 1, 1);
    lp->addWidget(OptReais_, 2, 0);
    lp->addWidget(txtReais_, 2, 1);
    g->addWidget(preco, r, 0, 1, 3);
    ++r;

    cboArmazenar_ = new QComboBox(aba);
    cboArmazenar_->setObjectName(u"cboArmazenar"_s);
    cboArmazenar_->addItems({u"Ñ Armazenados"_s, u"Armazenados"_s});
    cmdArmazenar_ = botao(u"cmdArmazenar"_s, u"Armazenar esta Obra"_s, aba);
    auto* novo = botao(u"Command6"_s, u"Novo Orçamento"_s, aba);
    g->addWidget(cboArmazenar_, r, 0, 1, 2);
    g->addWidget(cmdArmazenar_, r, 2, 1, 2);
    g->addWidget(novo, r, 4, 1, 2);
    ++r;
    g->setRowStretch(r, 1);
    g->setColumnStretch(6, 1);

    for (QLineEdit* e : {txtPorcent_, txtReais_}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            if (t.contains(u'.')) {
                const int p = e->cursorPosition();
                e->setText(ui::pontoParaVirgula(t));
                e->setCursorPosition(p);
            }
        });
    }
    connect(OptPorcent_, &QRadioButton::clicked, txtPorcent_, [this] { txtPorcent_->setFocus(); });
    connect(OptReais_, &QRadioButton::clicked, txtReais_, [this] { txtReais_->setFocus(); });
    txtData_->installEventFilter(this);
    for (QLineEdit* e : {txtData_, txtnvenda_, txtObra_, txtPorcent_, txtReais_})
        connect(e, &QLineEdit::textEdited, this, [this] { alterado_ = true; });
    for (QLineEdit* e : {txtPorcent_, txtReais_})
        connect(e, &QLineEdit::textEdited, this, [this] { maoObraEditada_ = true; });
    for (QRadioButton* o : {OptPorcent_, OptReais_})
        connect(o, &QRadioButton::clicked, this, [this] { maoObraEditada_ = true; });
    // Typed or picked by the user (not the text a reload puts there).
    connect(cboCliente_->lineEdit(), &QLineEdit::textEdited, this, [this] { alterado_ = true; });
    connect(cboCliente_, &QComboBox::activated, this, [this] { alterado_ = true; });
    connect(CBOCor_, &QComboBox::activated, this, [this] { alterado_ = true; });
    connect(OptPorcent_, &QRadioButton::clicked, this, [this] { alterado_ = true; });
    connect(cboArmazenar_, &QComboBox::activated, this, &Orcamentos::escolherLista);
    connect(cmdArmazenar_, &QPushButton::clicked, this, &Orcamentos::armazenar);
    connect(novo, &QPushButton::clicked, this, &Orcamentos::Incluir);
    return aba;
}

QWidget* Orcamentos::montarProdutos()
{
    auto* aba = new QWidget;
    auto* raiz = new QVBoxLayout(aba);
    auto* g = new QGridLayout;
    cboDescricao_ = new QComboBox(aba);
    cboDescricao_->setObjectName(u"cboDescricao"_s);
    cboDescricao_->setEditable(true);
    cboDescricao_->setInsertPolicy(QComboBox::NoInsert);
    cboDescricao_->setMinimumWidth(300);
    cboProduto_ = new QComboBox(aba);
    cboProduto_->setObjectName(u"cboProduto"_s);
    cboProduto_->setEditable(true);
    cboProduto_->setInsertPolicy(QComboBox::NoInsert);
    txtLargura_ = caixa(u"txtLargura"_s, aba);
    txtAltura_ = caixa(u"txtAltura"_s, aba);
    txtQtde_ = caixa(u"txtQtde"_s, aba, 5);
    txtA_ = caixa(u"txtA"_s, aba);
    txtB_ = caixa(u"txtB"_s, aba);
    txtLocalizacao_ = caixa(u"txtLocalizacao"_s, aba, 50);
    CboCorF_ = new QComboBox(aba);
    CboCorF_->setObjectName(u"CboCorF"_s);
    CboCorF_->addItems(
        {u"BZE-EP"_s, u"BZE-OX"_s, u"CRO"_s, u"DDO"_s, u"EPX"_s, u"PTO"_s, u"BCO"_s, u" "_s});
    CboCorF_->setCurrentIndex(CboCorF_->count() - 1);
    cboVidro_ = new QComboBox(aba);
    cboVidro_->setObjectName(u"cboVidro"_s);
    cboVidro_->setMinimumWidth(160);
    FERRAGE_ = new QCheckBox(u"SM"_s, aba);
    FERRAGE_->setObjectName(u"FERRAGE"_s);
    FERRAGE_->setToolTip(u"Se a ferragem for santa marina deixe selecionada essa caixa."_s);
    txtAjuda_ = caixa(u"txtAjuda"_s, aba);
    txtAjuda_->setReadOnly(true);
    txtAjuda_->setToolTip(u"Ajuda do Produto Para o Preenchimento das Células A, B e C"_s);
    picProduto_ = new QLabel(aba);
    picProduto_->setObjectName(u"picProduto"_s);
    picProduto_->setFixedSize(140, 110);
    picProduto_->setFrameShape(QFrame::Box);
    picProduto_->setAlignment(Qt::AlignCenter);

    g->addWidget(new QLabel(u"Descrição"_s, aba), 0, 0);
    g->addWidget(cboDescricao_, 1, 0, 1, 3);
    g->addWidget(FERRAGE_, 1, 3);
    g->addWidget(new QLabel(u"Produto"_s, aba), 0, 4);
    g->addWidget(cboProduto_, 1, 4);
    const std::pair<const char16_t*, QWidget*> medidas[] = {{u"L - Larg", txtLargura_},
                                                            {u"H - Alt", txtAltura_},
                                                            {u"Q - Qtde", txtQtde_},
                                                            {u"Larg 2", txtA_},
                                                            {u"Alt 2", txtB_}};
    int c = 0;
    for (const auto& [rotulo, w] : medidas) {
        g->addWidget(new QLabel(QString::fromUtf16(rotulo), aba), 2, c);
        g->addWidget(w, 3, c);
        ++c;
    }
    g->addWidget(new QLabel(u"Descrição"_s, aba), 4, 0);
    g->addWidget(txtLocalizacao_, 5, 0, 1, 3);
    g->addWidget(new QLabel(u"Ferragem"_s, aba), 4, 3);
    g->addWidget(CboCorF_, 5, 3);
    g->addWidget(new QLabel(u"Vidro"_s, aba), 4, 4);
    g->addWidget(cboVidro_, 5, 4);
    g->addWidget(new QLabel(u"Ajuda"_s, aba), 6, 0);
    g->addWidget(txtAjuda_, 7, 0, 1, 5);
    g->addWidget(
        new QLabel(u"Preencha somente a Larg 2 e Altura 2 se a linha azul de Ajuda acima pedir."_s,
                   aba),
        8, 0, 1, 5);
    g->addWidget(picProduto_, 0, 5, 6, 1);

    cmdIncluir_ = botao(u"cmdIncluir"_s, u"Incluir"_s, aba);
    cmdIncluir_->setToolTip(u"Incluir Produtos na grade"_s);
    cmdAlterar_ = botao(u"cmdAlterar"_s, u"Alterar"_s, aba);
    cmdAlterar_->setToolTip(u"Alterar produtos na Grade"_s);
    cmdExcluir2_ = botao(u"cmdExcluir2"_s, u"Excluir"_s, aba);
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
    grdPro_ = new QTableView(aba);
    grdPro_->setObjectName(u"grdPro"_s);
    grdPro_->setModel(itens_);
    grdPro_->verticalHeader()->hide();
    grdPro_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPro_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPro_->setSelectionMode(QAbstractItemView::SingleSelection);
    const int larguras[] = {0, 90, 80, 80, 50, 80, 80, 112, 70, 109, 0, 200};
    for (int i = 0; i < ModeloItens::NumColunas; ++i)
        grdPro_->setColumnWidth(i, larguras[i]);
    grdPro_->setColumnHidden(ModeloItens::Vazia, true);
    grdPro_->setColumnHidden(ModeloItens::Item, true);
    grdPro_->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(grdPro_, 1);

    auto* baixo = new QHBoxLayout;
    cmdCalcular_ = botao(u"cmdCalcular"_s, u"CALCULAR ESTA OBRA"_s, aba);
    QFont f = cmdCalcular_->font();
    f.setBold(true);
    cmdCalcular_->setFont(f);
    bar_ = new QProgressBar(aba);
    bar_->setObjectName(u"bar"_s);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->hide();
    BarL_ = new QLabel(aba);
    BarL_->setObjectName(u"BarL"_s);
    baixo->addWidget(cmdCalcular_);
    baixo->addWidget(bar_, 1);
    baixo->addWidget(BarL_, 1);
    raiz->addLayout(baixo);

    // Enter walks the item fields in this order.
    for (QWidget* w : std::initializer_list<QWidget*>{cboDescricao_, cboProduto_, txtLargura_,
                                                      txtAltura_, txtQtde_, txtA_, txtB_,
                                                      txtLocalizacao_, CboCorF_, cboVidro_})
        w->installEventFilter(this);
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

    connect(cboProduto_, &QComboBox::editTextChanged, this, &Orcamentos::produtoDigitado);
    connect(cboDescricao_, &QComboBox::textActivated, this, &Orcamentos::descricaoEscolhida);
    connect(FERRAGE_, &QCheckBox::clicked, this, &Orcamentos::CarregarProdutos);
    connect(cmdIncluir_, &QPushButton::clicked, this, &Orcamentos::IncluirItem);
    connect(cmdAlterar_, &QPushButton::clicked, this, &Orcamentos::AlterarItem);
    connect(cmdExcluir2_, &QPushButton::clicked, this, &Orcamentos::ExcluirItem);
    connect(cmdCalcular_, &QPushButton::clicked, this, &Orcamentos::Calcular);
    connect(grdPro_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { linhaEscolhida(i, true); });
    connect(grdPro_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (!escolhendoItem_)
                    linhaEscolhida(i, false);
            });
    return aba;
}

// ------------------------------------------------------ load, activation

void Orcamentos::carregar()
{
    ui::CursorEspera();
    carregarListas();
    CarregarClientes();
    CarregarProdutos();
    consultar(Consulta::Ativas);
    lista_.definirAtual(int(lista_.tamanho()) - 1);
    cboArmazenar_->setCurrentIndex(0);
    escolherLista(0);
    ui::CursorNormal();
}

void Orcamentos::carregarListas()
{
    const QString cor = CBOCor_->currentText();
    CBOCor_->clear();
    CBOCor_->addItem(u" "_s);
    for (const db::Acabamento& a : db::listarAcabamentos(banco()))
        CBOCor_->addItem(a.texto());
    const int ic = CBOCor_->findText(cor);
    CBOCor_->setCurrentIndex(ic >= 0 ? ic : 0);

    const QString vidro = cboVidro_->currentText();
    cboVidro_->clear();
    cboVidro_->addItem(u" "_s);
    cboVidro_->addItems(db::listarVidros(banco()));
    const int iv = cboVidro_->findText(vidro);
    cboVidro_->setCurrentIndex(iv >= 0 ? iv : 0);
}

void Orcamentos::CarregarClientes()
{
    // The text on screen (a customer typed by hand too) survives the reload.
    const QString texto = cboCliente_->currentText();
    const QSignalBlocker b(cboCliente_);
    cboCliente_->clear();
    // The company beside the contact; the entry carries the code and the name.
    for (const db::ClienteLista& c : db::listarClientes(banco())) {
        QString texto = codigoCliente(c.codigo, c.nome);
        const QString empresa = c.empresa.trimmed();
        if (!empresa.isEmpty() && empresa.compare(c.nome.trimmed(), Qt::CaseInsensitive) != 0)
            texto += u" ("_s + empresa + u')';
        cboCliente_->addItem(texto, c.codigo);
        cboCliente_->setItemData(cboCliente_->count() - 1, c.nome, kPapelNome);
    }
    cboCliente_->addItem(u" "_s);
    cboCliente_->setEditText(texto);
}

void Orcamentos::CarregarProdutos()
{
    const QString codigo = cboProduto_->currentText();
    const QString descricao = cboDescricao_->currentText();
    const QSignalBlocker b1(cboProduto_);
    const QSignalBlocker b2(cboDescricao_);
    cboDescricao_->clear();
    cboProduto_->clear();
    const bool sm = FERRAGE_->isChecked();
    for (const db::ProdutoLista& p : db::listarProdutos(banco())) {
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

void Orcamentos::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (ativacaoConectada_)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    ativacaoConectada_ = true;
    auto eraAtiva = std::make_shared<bool>(false);
    connect(area, &QMdiArea::subWindowActivated, this, [this, sub, eraAtiva](QMdiSubWindow* w) {
        if (!w)
            return;
        const bool agora = w == sub;
        if (agora && !*eraAtiva)
            ativar();
        *eraAtiva = agora;
    });
}

void Orcamentos::ativar()
{
    if (calculando_)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        sub->showMaximized();
    ui::CursorEspera();
    CarregarClientes();
    carregarListas();
    // What is typed and not saved stays on screen.
    if (!inclusaoPendente_ && pendentes_.isEmpty() && !alterado_ && !lista_.vazia()) {
        const qint64 n = vendaAtual();
        consultar(lista_.consulta());
        const int i = int(lista_.posicao(n));
        lista_.definirAtual(i >= 0 ? i : int(lista_.tamanho()) - 1);
        MostrarVenda();
    }
    ui::CursorNormal();
}

// ---------------------------------------------------------- Data1

void Orcamentos::consultar(Consulta c)
{
    lista_.consultar(banco(), c);
    if (!fraGrid_->isHidden()) {
        const QScopedValueRollback guarda(preenchendoGrade_, true);
        lista_.preencherGrade(banco(), modeloGrade_);
    }
}

// ------------------------------------------------------------ show

void Orcamentos::LimparOrcamento()
{
    ui::LimparCampos(this);
    txtReais_->setText(u"0,00"_s);
    txtPorcent_->setText(u"0,00"_s);
    cboProduto_->setEditText(QString());
}

void Orcamentos::MostrarVenda()
{
    LimparOrcamento();
    pendentes_.clear();
    emEdicao_.reset();
    alterado_ = false;
    maoObraEditada_ = false;
    const qint64 n = vendaAtual();
    const auto v = n > 0 ? db::lerVenda(banco(), n) : std::nullopt;
    if (v) {
        txtNumVenda_->setText(QString::number(v->numero));
        txtData_->setText(v->data.isValid() ? v->data.toString(kFormatoData) : QString());
        {
            // The entry of the list when it is that customer under the same name.
            QString texto = codigoCliente(v->cliente, v->nomeCliente);
            for (int i = 0; i < cboCliente_->count(); ++i) {
                if (cboCliente_->itemData(i).toLongLong() == v->cliente && v->cliente > 0 &&
                    cboCliente_->itemData(i, kPapelNome).toString() == v->nomeCliente) {
                    texto = cboCliente_->itemText(i);
                    break;
                }
            }
            const QSignalBlocker b(cboCliente_);
            cboCliente_->setEditText(texto);
        }
        txtObra_->setText(v->obra);
        txtnvenda_->setText(QString::number(v->nvenda));
        if (v->reais != 0) {
            OptReais_->setChecked(true);
            txtReais_->setText(ui::dinheiroBr(v->reais));
        }
        if (v->porcent != 0) {
            OptPorcent_->setChecked(true);
            txtPorcent_->setText(ui::dinheiroBr(v->porcent));
        }
        if (v->pintura) {
            if (const auto a = db::acabamento(banco(), *v->pintura)) {
                const int i = CBOCor_->findText(a->texto());
                if (i >= 0)
                    CBOCor_->setCurrentIndex(i);
            }
        }
    }
    CarregarItens();
    carregarAdicionais();
    if (!fraGrid_->isHidden() && lista_.atual() >= 0) {
        const QScopedValueRollback guarda(preenchendoGrade_, true);
        DBGrid3_->selectRow(lista_.atual());
    }
}

void Orcamentos::MostrarVenda2(qint64 vendaEscolhida)
{
    if (inclusaoPendente_ || !confirmarAlteracoes())
        return;
    lista_.escolher(vendaEscolhida);
    consultar(Consulta::Uma);
    MostrarVenda();
}

void Orcamentos::CarregarItens()
{
    ui::CursorEspera();
    mostrarItens();
    CarregarProdutos();
    ui::CursorNormal();
}

void Orcamentos::mostrarItens()
{
    const QScopedValueRollback guarda(escolhendoItem_, true);
    itens_->limpar();
    // The items of the quote on screen (a new quote has none stored), each
    // as its pending change shows it, and the new pending items on top.
    const qint64 n = inclusaoPendente_ ? 0 : vendaAtual();
    QList<db::ItemVenda> lista;
    if (n > 0)
        lista = db::itensDaVenda(banco(), n);
    for (db::ItemVenda& i : lista) {
        for (const ItemPendente& p : std::as_const(pendentes_))
            if (p.item.sequencia == i.sequencia)
                i = p.item;
    }
    for (auto it = lista.crbegin(); it != lista.crend(); ++it)
        itens_->definirLinha(itens_->inserirNoTopo(), linhaItem(*it));
    for (const ItemPendente& p : std::as_const(pendentes_))
        if (p.item.sequencia <= 0)
            itens_->definirLinha(itens_->inserirNoTopo(), linhaItem(p.item));
}

void Orcamentos::guardarPendente(const ItemPendente& p)
{
    for (ItemPendente& x : pendentes_) {
        if (x.item.sequencia == p.item.sequencia) {
            x = p;
            return;
        }
    }
    pendentes_ << p;
}

void Orcamentos::focar(QWidget* w)
{
    for (int i = 0; i < fraCampos_->count(); ++i) {
        if (fraCampos_->widget(i)->isAncestorOf(w)) {
            fraCampos_->setCurrentIndex(i);
            break;
        }
    }
    w->setFocus();
}

bool Orcamentos::confirmarAlteracoes()
{
    if (inclusaoPendente_ || lista_.atual() < 0 || (!alterado_ && pendentes_.isEmpty()))
        return true;
    switch (ui::dialogos().mensagem(u"Deseja gravar as alterações?"_s, ui::Icone::Pergunta,
                                    u"Orçamentos"_s, ui::Botoes::SimNaoCancelar)) {
    case ui::Resposta::Sim:
        return GravarVenda();
    case ui::Resposta::Nao:
        alterado_ = false;
        pendentes_.clear();
        return true;
    default:
        return false;
    }
}

void Orcamentos::carregarAdicionais()
{
    barrasDigitadas_.clear();
    painel_->carregar(inclusaoPendente_ ? 0 : vendaAtual());
}

// ------------------------------------------------------------ commands

void Orcamentos::aviso(const QString& texto, const QString& titulo)
{
    ui::dialogos().mensagem(texto, ui::Icone::Aviso, titulo, ui::Botoes::Ok);
}

void Orcamentos::Incluir()
{
    if (!fraGrid_->isHidden())
        return;
    if (inclusaoPendente_) {
        aviso(u"Para incluir outro registro, grave a inclusão pendente."_s, u"Inclusão"_s);
        return;
    }
    if (!confirmarAlteracoes())
        return;
    ui::CursorEspera();
    if (lista_.atual() >= 0)
        chaveAnterior_ = QString::number(vendaAtual());
    cboArmazenar_->setEnabled(false);
    cmdArmazenar_->setEnabled(false); // a quote not yet stored cannot be filed away
    LimparOrcamento();
    pendentes_.clear();
    emEdicao_.reset();
    // A proposal: the save allocates the number it stores.
    txtNumVenda_->setText(QString::number(db::proximaVenda(banco())));
    itens_->limpar();
    barrasDigitadas_.clear();
    painel_->limpar();
    inclusaoPendente_ = true;
    alterado_ = false;
    {
        // An empty box, so that a customer typed by hand has no leading blank.
        const QSignalBlocker b(cboCliente_);
        cboCliente_->setEditText(QString());
    }
    txtData_->setText(QDate::currentDate().toString(kFormatoData));
    ui::CursorNormal();
    fraCampos_->setCurrentIndex(0);
    cboCliente_->setFocus();
}

bool Orcamentos::dataValida() const
{
    return lerData(txtData_->text()).isValid();
}

bool Orcamentos::GravarVenda()
{
    if (!inclusaoPendente_ && lista_.atual() < 0)
        return false;
    const QString titulo = u"Gravação"_s;
    if (!dataValida()) {
        aviso(u"Preencha corretamente a Data."_s, titulo);
        focar(txtData_);
        return false;
    }
    if (cboCliente_->currentText().trimmed().isEmpty()) {
        aviso(u"Preencha corretamente o Cliente."_s, titulo);
        focar(cboCliente_);
        return false;
    }
    if (txtnvenda_->text().trimmed().isEmpty())
        txtnvenda_->setText(u"0"_s);
    if (txtObra_->text().trimmed().isEmpty()) {
        aviso(u"Preencha corretamente a Obra."_s, titulo);
        focar(txtObra_);
        return false;
    }
    QLineEdit* maoObra = OptReais_->isChecked()     ? txtReais_
                         : OptPorcent_->isChecked() ? txtPorcent_
                                                    : nullptr;
    std::optional<double> valorMaoObra;
    if (maoObra) {
        valorMaoObra = medida(maoObra->text().trimmed().isEmpty() ? u"0"_s : maoObra->text());
        if (!valorMaoObra) {
            aviso(recusa(u"Mão de Obra"_s, maoObra->text(),
                         u"Preencha corretamente a Mão de Obra."_s),
                  titulo);
            focar(maoObra);
            return false;
        }
    }
    if (const db::Resultado barras = calc::VerSobras(calc::lerBarrasDigitadas(barrasDigitadas_));
        !barras) {
        aviso(barras.mensagem(), QString::fromUtf16(calc::kTituloGravacao));
        return false;
    }

    ui::CursorEspera();
    db::GravacaoVenda g;
    g.nova = inclusaoPendente_;
    db::CabecalhoVenda& c = g.cabecalho;
    if (!g.nova) {
        if (const auto atual = db::lerVenda(banco(), vendaAtual()))
            c = *atual;
    }
    c.numero = g.nova ? 0 : vendaAtual();
    c.data = lerData(txtData_->text());
    c.vidro = cboVidro_->currentText();
    // "00012 - Maria": a customer of the list; anything else was typed by hand.
    static const QRegularExpression reCliente(u"^\\s*(\\d{1,9}) - (.*)$"_s,
                                              QRegularExpression::DotMatchesEverythingOption);
    const QString cliente = cboCliente_->currentText();
    if (const int i = cboCliente_->findText(cliente);
        i >= 0 && cboCliente_->itemData(i).isValid()) {
        c.cliente = cboCliente_->itemData(i).toLongLong();
        c.nomeCliente = cboCliente_->itemData(i, kPapelNome).toString();
    } else if (const auto m = reCliente.match(cliente); m.hasMatch()) {
        c.cliente = m.captured(1).toLongLong();
        c.nomeCliente = m.captured(2);
    } else {
        c.cliente = 0;
        c.nomeCliente = cliente.trimmed();
    }
    c.obra = txtObra_->text();
    c.nvenda = txtnvenda_->text().trimmed().toLongLong();
    if (!g.nova && !maoObraEditada_) {
        // Not touched here: the stored margin stays, also when another
        // window changed it after this quote was shown.
    } else if (maoObra == txtReais_) {
        c.reais = *valorMaoObra;
        c.porcent = 0;
    } else if (maoObra == txtPorcent_) {
        c.porcent = *valorMaoObra;
        c.reais = 0;
    } else if (g.nova) {
        c.porcent = 0;
        c.reais = 0;
    }
    static const QRegularExpression reSeq(u"^\\s*(\\d+)"_s);
    if (const auto m = reSeq.match(CBOCor_->currentText()); m.hasMatch()) {
        c.pintura = m.captured(1).toLongLong();
    } else {
        const QList<db::Acabamento> acabamentos = db::listarAcabamentos(banco());
        c.pintura = acabamentos.isEmpty() ? std::nullopt : std::optional(acabamentos.first().seq);
    }
    // The pending items are written only into the quote they were typed for.
    for (const ItemPendente& p : std::as_const(pendentes_)) {
        if (QString::number(p.venda) == txtNumVenda_->text().trimmed())
            g.itens << db::ItemGravacao{p.item, p.variaveis};
    }

    db::ResultadoGravacao r;
    QString erro;
    const bool ok = db::gravarVenda(banco(), g, &r, &erro);
    ui::CursorNormal();
    if (!ok) {
        ui::dialogos().mensagem(u"Não foi possível gravar o orçamento. Nada foi gravado.\n"_s +
                                    erro,
                                ui::Icone::Erro, titulo, ui::Botoes::Ok);
        return false;
    }

    const bool eraInclusao = inclusaoPendente_;
    inclusaoPendente_ = false;
    pendentes_.clear();
    cmdArmazenar_->setEnabled(true);
    Consulta c2 = lista_.consulta();
    if (eraInclusao && c2 == Consulta::Uma)
        c2 = Consulta::Ativas;
    consultar(c2);
    int i = int(lista_.posicao(r.numero));
    if (i < 0) {
        // A new quote is active: show the active list with it.
        consultar(Consulta::Ativas);
        i = int(lista_.posicao(r.numero));
    }
    lista_.definirAtual(i);
    if (eraInclusao || lista_.consulta() == Consulta::Ativas) {
        cboArmazenar_->setEnabled(true);
        if (lista_.consulta() == Consulta::Ativas) {
            cboArmazenar_->setCurrentIndex(0);
            cmdArmazenar_->setText(u"Armazenar"_s);
        }
    }
    MostrarVenda();
    return true;
}

void Orcamentos::Cancelar()
{
    if (!inclusaoPendente_) {
        // The edits typed since the quote was shown are undone.
        if (lista_.atual() >= 0 && fraGrid_->isHidden())
            MostrarVenda();
        return;
    }
    inclusaoPendente_ = false;
    LimparOrcamento();
    pendentes_.clear();
    consultar(lista_.consulta());
    const int i = int(lista_.posicao(chaveAnterior_.toLongLong()));
    lista_.definirAtual(i >= 0 ? i : int(lista_.tamanho()) - 1);
    MostrarVenda();
    cboArmazenar_->setEnabled(true);
    cmdArmazenar_->setEnabled(true);
}

void Orcamentos::Excluir()
{
    if (inclusaoPendente_) {
        aviso(u"Para excluir um registro, grave a inclusão pendente."_s, u"Exclusão"_s);
        return;
    }
    if (lista_.atual() >= 0) {
        const qint64 n = vendaAtual();
        const ui::Resposta resp = ui::dialogos().mensagem(
            u"Deseja realmente excluir a venda código "_s + QString::number(n) + u" da obra "_s +
                txtObra_->text() + u"?"_s,
            ui::Icone::Pergunta, u"Exclusão"_s, ui::Botoes::SimNao);
        if (resp == ui::Resposta::Sim) {
            ui::CursorEspera();
            const db::Resultado excluida = db::excluirVenda(banco(), n);
            ui::CursorNormal();
            if (!excluida)
                ui::dialogos().mensagem(
                    u"Não foi possível excluir o orçamento. Nada foi excluído.\n"_s +
                        excluida.mensagem(),
                    ui::Icone::Erro, u"Exclusão"_s, ui::Botoes::Ok);
        } else {
            return; // the quote stays on screen as it is
        }
    }
    consultar(cboArmazenar_->currentIndex() == 0 ? Consulta::Ativas : Consulta::Armazenadas);
    LimparOrcamento();
    lista_.definirAtual(lista_.vazia() ? -1 : 0);
    MostrarVenda();
}

void Orcamentos::mover(int destino)
{
    fraCampos_->setCurrentIndex(0);
    if (!fraGrid_->isHidden()) {
        aviso(u"Para mover um registro, alterne o modo de visualização."_s, u"Movimentação"_s);
        return;
    }
    // The typed header of a new quote stays on screen.
    if (inclusaoPendente_) {
        aviso(u"Para mover o registro, grave a inclusão pendente."_s, u"Movimentação"_s);
        return;
    }
    if (lista_.vazia()) {
        LimparOrcamento();
        itens_->limpar();
        return;
    }
    const int alvo = qBound(0, destino, int(lista_.tamanho()) - 1);
    if (!confirmarAlteracoes())
        return;
    lista_.definirAtual(alvo);
    MostrarVenda();
}

void Orcamentos::Primeiro()
{
    mover(0);
}
void Orcamentos::Anterior()
{
    mover(lista_.atual() - 1);
}
void Orcamentos::Proximo()
{
    mover(lista_.atual() + 1);
}
void Orcamentos::ultimo()
{
    mover(int(lista_.tamanho()) - 1);
}

void Orcamentos::Pesquisar()
{
    if (inclusaoPendente_) {
        aviso(u"Para pesquisar um registro, grave a inclusão pendente."_s, u"Pesquisa"_s);
        return;
    }
    if (lista_.atual() < 0)
        return;
    const auto resposta =
        ui::dialogos().entrada(u"Digite o número da venda ou o nome do Cliente:"_s, u"Pesquisa"_s);
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    const QString texto = resposta->trimmed();
    bool numero = false;
    const qint64 n = texto.toLongLong(&numero);
    if (numero) {
        chaveAnterior_ = QString::number(vendaAtual());
        const int i = int(lista_.posicao(n));
        if (i >= 0) {
            if (!confirmarAlteracoes())
                return;
            lista_.definirAtual(i);
            MostrarVenda();
        } else {
            ui::dialogos().mensagem(u"Venda não encontrada"_s, ui::Icone::Informacao, u"Pesquisa"_s,
                                    ui::Botoes::Ok);
        }
        return;
    }
    const QList<db::CabecalhoVenda> achadas = db::localizarVendas(banco(), texto);
    if (achadas.isEmpty())
        return; // the search window closes itself when nothing matches
    auto* janela = new frmlocalizar(achadas, window());
    connect(janela, &frmlocalizar::escolhida, this, &Orcamentos::MostrarVenda2);
    janela->show();
    janela->raise();
}

void Orcamentos::Alternar()
{
    fraCampos_->setCurrentIndex(0);
    if (inclusaoPendente_) {
        aviso(u"Para alternar o modo de exibição, grave a inclusão pendente."_s, u"Alternar"_s);
        return;
    }
    if (!confirmarAlteracoes())
        return;
    const bool grade = fraGrid_->isHidden();
    fraCampos_->setVisible(!grade);
    fraGrid_->setVisible(grade);
    // The keyboard follows the view shown (never a hidden control).
    if (grade)
        DBGrid3_->setFocus();
    else
        focar(cboCliente_);
    const qint64 n = vendaAtual();
    consultar(lista_.consulta());
    const int i = int(lista_.posicao(n));
    lista_.definirAtual(i >= 0 ? i : lista_.atual());
    if (lista_.atual() >= 0)
        MostrarVenda();
}

void Orcamentos::escolherLista(int indice)
{
    if (inclusaoPendente_)
        return;
    if (!confirmarAlteracoes()) {
        const QSignalBlocker b(cboArmazenar_);
        cboArmazenar_->setCurrentIndex(lista_.consulta() == Consulta::Armazenadas ? 1 : 0);
        return;
    }
    if (indice == 1) {
        cmdArmazenar_->setText(u"Desarmazenar"_s);
        consultar(Consulta::Armazenadas);
        lista_.definirAtual(lista_.vazia() ? -1 : 0);
    } else {
        cmdArmazenar_->setText(u"Armazenar"_s);
        consultar(Consulta::Ativas);
        lista_.definirAtual(int(lista_.tamanho()) - 1);
    }
    if (lista_.vazia()) {
        LimparOrcamento();
        pendentes_.clear();
        itens_->limpar();
        carregarAdicionais();
        return;
    }
    MostrarVenda();
}

void Orcamentos::armazenar()
{
    if (inclusaoPendente_ || lista_.atual() < 0)
        return;
    const bool guardar = cmdArmazenar_->text() == u"Armazenar"_s;
    const QString pergunta =
        guardar
            ? u"Ao Armazenar o Orçamento ele será adicionado à lista 'Armazenados'. Deseja continuar?"_s
            : u"Ao Desarmazenar o Orçamento ele será adicionado à lista 'Ñ Armazenados'. Deseja continuar?"_s;
    if (ui::dialogos().mensagem(pergunta, ui::Icone::Pergunta, u"Orçamentos"_s,
                                ui::Botoes::SimNao) != ui::Resposta::Sim)
        return;
    QString erro;
    if (!db::armazenarVenda(banco(), vendaAtual(), guardar, &erro)) {
        ui::dialogos().mensagem(u"Não foi possível alterar o orçamento.\n"_s + erro,
                                ui::Icone::Erro, u"Orçamentos"_s, ui::Botoes::Ok);
        return;
    }
    escolherLista(cboArmazenar_->currentIndex());
}

// ----------------------------------------------------------------- items

void Orcamentos::mostrarProduto(const std::optional<db::ProdutoLista>& p)
{
    if (!p)
        return;
    if (p->temDescricao2)
        txtAjuda_->setText(p->descricao2);
    const QByteArray bytes = db::figuraProduto(banco(), p->produto);
    QPixmap figura;
    if (!bytes.isEmpty() && figura.loadFromData(bytes))
        picProduto_->setPixmap(
            figura.scaled(picProduto_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        picProduto_->clear();
}

void Orcamentos::produtoDigitado(const QString& texto)
{
    txtAjuda_->clear();
    const QString maiusculo = texto.toUpper();
    if (maiusculo != texto) {
        const QSignalBlocker b(cboProduto_);
        cboProduto_->setEditText(maiusculo);
        cboProduto_->lineEdit()->setCursorPosition(int(maiusculo.size()));
    }
    if (maiusculo.trimmed().isEmpty())
        return;
    const auto p = db::acharProduto(banco(), maiusculo.trimmed());
    if (!p)
        return;
    {
        const QSignalBlocker b(cboDescricao_);
        cboDescricao_->setEditText(p->descricao);
    }
    mostrarProduto(p);
}

void Orcamentos::descricaoEscolhida(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return;
    auto p = db::produtoPorDescricao(banco(), texto);
    if (!p)
        return;
    const bool sm = FERRAGE_->isChecked();
    const bool ehSm = p->produto.toUpper().startsWith(u"SM"_s);
    QString codigo = p->produto;
    if (!sm && ehSm)
        codigo = p->produto.mid(3);
    else if (sm && !ehSm)
        codigo = u"SM-"_s + p->produto;
    if (codigo != p->produto)
        p = db::acharProduto(banco(), codigo);
    {
        const QSignalBlocker b(cboProduto_);
        cboProduto_->setEditText(codigo);
    }
    txtAjuda_->clear();
    mostrarProduto(p);
}

void Orcamentos::formatarMedida(QLineEdit* e)
{
    if (const auto v = medida(e->text()))
        e->setText(ui::medidaBr(*v));
}

void Orcamentos::formatarQtde()
{
    // The leading number (a point allowed, a comma ends it), whole, empty for 0.
    // A text that is no number stays as typed: including the item refuses it.
    const auto numero = medida(txtQtde_->text());
    if (numero) {
        const qint64 q = qint64(std::trunc(*numero));
        txtQtde_->setText(q == 0 ? QString() : QString::number(q));
    }
    QPalette p = txtAjuda_->palette();
    p.setColor(QPalette::Text, Qt::red);
    txtAjuda_->setPalette(p);
}

bool Orcamentos::eventFilter(QObject* alvo, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            const QList<QWidget*> ordem = {cboDescricao_, cboProduto_, txtLargura_, txtAltura_,
                                           txtQtde_,      txtA_,       txtB_,       txtLocalizacao_,
                                           CboCorF_,      cboVidro_};
            const int i = int(ordem.indexOf(static_cast<QWidget*>(alvo)));
            if (i >= 0) {
                if (alvo == cboVidro_) {
                    cmdIncluir_->setFocus();
                    IncluirItem();
                } else {
                    ordem.at(i + 1)->setFocus();
                }
                return true;
            }
        }
    } else if (tipo == QEvent::FocusIn) {
        // Entering a margin box picks its kind: a change the save writes.
        if (alvo == txtPorcent_ && !OptPorcent_->isChecked()) {
            OptPorcent_->setChecked(true);
            maoObraEditada_ = true;
        } else if (alvo == txtReais_ && !OptReais_->isChecked()) {
            OptReais_->setChecked(true);
            maoObraEditada_ = true;
        } else if (alvo == txtA_ || alvo == txtB_) {
            QPalette p = txtAjuda_->palette();
            p.setColor(QPalette::Text, Qt::red);
            txtAjuda_->setPalette(p);
        }
        if (auto* e = qobject_cast<QLineEdit*>(alvo);
            e && (e == txtLargura_ || e == txtAltura_ || e == txtQtde_ || e == txtA_ ||
                  e == txtB_ || e == txtLocalizacao_))
            QMetaObject::invokeMethod(e, "selectAll", Qt::QueuedConnection);
    } else if (tipo == QEvent::FocusOut) {
        if (alvo == txtData_ && !dataValida() && !calculando_)
            txtData_->setText(QDate::currentDate().toString(kFormatoData));
        else if (alvo == txtLargura_ || alvo == txtAltura_)
            formatarMedida(static_cast<QLineEdit*>(alvo));
        else if (alvo == txtQtde_)
            formatarQtde();
        else if (alvo == txtA_ || alvo == txtB_)
            txtAjuda_->setPalette(QPalette());
    }
    return QWidget::eventFilter(alvo, evento);
}

void Orcamentos::IncluirItem()
{
    ConferirItem(1);
}
void Orcamentos::AlterarItem()
{
    ConferirItem(2);
}

void Orcamentos::ConferirItem(int modo)
{
    const QString codigo = cboProduto_->currentText().trimmed().toUpper();
    const QString descricao = cboDescricao_->currentText();
    const QString vidro = cboVidro_->currentText();
    if (vidro.trimmed().isEmpty()) {
        ui::dialogos().mensagem(u"Escolha o Vidro para prosseguir."_s);
        cboVidro_->setFocus();
        return;
    }
    if (txtA_->text().trimmed().isEmpty())
        txtA_->setText(u"0"_s);
    if (txtB_->text().trimmed().isEmpty())
        txtB_->setText(u"0"_s);
    if (txtNumVenda_->text().trimmed().isEmpty())
        return;
    const QModelIndex atual = grdPro_->currentIndex();
    const int linhaAtual = atual.isValid() ? atual.row() : -1;
    if (modo == 2 && (itens_->quantidadeItens() == 0 || itens_->ehLinhaVazia(linhaAtual)))
        return;

    const QString invalido = u"Produto inválido. Preencha corretamente o Produto"_s;
    if (codigo.isEmpty()) {
        ui::dialogos().mensagem(invalido, ui::Icone::Aviso);
        cboProduto_->setFocus();
        return;
    }
    if (db::listarProdutos(banco()).isEmpty())
        return;
    const auto produto = db::acharProduto(banco(), codigo);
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
    const QScopedValueRollback guarda(escolhendoItem_, true);
    if (modo == 1) {
        item.sequencia = --provisorio_; // provisional: the save allocates
        linha = itens_->inserirNoTopo();
        grdPro_->setCurrentIndex(itens_->index(linha, ModeloItens::Produto));
        cmdIncluir_->setDefault(false);
    } else {
        linha = linhaAtual;
        item.sequencia = itens_->texto(linha, ModeloItens::Item).toLongLong();
    }
    item.venda = txtNumVenda_->text().trimmed().toLongLong();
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
    item.arr = (d.isEmpty() || d == u"0"_s) ? produto->descricao : descricao;
    item.arr = item.arr.left(49);
    itens_->definirLinha(linha, linhaItem(item));
    emEdicao_ = ItemPendente{item.venda, item, std::nullopt};

    cboProduto_->setFocus();
    for (QLineEdit* e : {txtLargura_, txtAltura_, txtQtde_, txtA_, txtB_, txtLocalizacao_})
        e->clear();
    abrirVariaveis();
}

void Orcamentos::abrirVariaveis()
{
    if (!emEdicao_)
        return;
    const qint64 venda = emEdicao_->venda;
    const qint64 item = emEdicao_->item.sequencia;
    const QString produto = emEdicao_->item.produto;
    QString produtoArmazenado;
    QList<db::VariavelItem> linhas;
    if (item > 0)
        linhas = db::variaveisDoItem(banco(), venda, item, &produtoArmazenado);
    db::VariaveisPendentes vp;
    vp.produto = produto;
    // An item typed again before its save starts from the measures typed
    // (stored or replacing, as that pending entry was).
    const ItemPendente* anterior = nullptr;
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
        linhas = db::variaveisDoItemDoProduto(banco(), produto);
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
        GravarVenda();
        return;
    }
    emEdicao_->variaveis = vp; // completed when the dialog is accepted
    dialogo_ = new FrmDesVidro(produto, std::move(prep), window());
    dialogo_->setAttribute(Qt::WA_DeleteOnClose);
    dialogo_->setWindowModality(Qt::ApplicationModal);
    connect(dialogo_, &QDialog::finished, this, &Orcamentos::aoFecharVariaveis);
    dialogo_->open();
}

void Orcamentos::aoFecharVariaveis(int resultado)
{
    FrmDesVidro* d = dialogo_;
    if (resultado == QDialog::Accepted && d && emEdicao_ && emEdicao_->variaveis) {
        emEdicao_->variaveis->linhas = d->linhas();
        guardarPendente(*emEdicao_);
        emEdicao_.reset();
        GravarVenda();
        return;
    }
    // Cancelled: nothing stored changes; only the item of this dialog is
    // dropped (the header typed and the other pending items stay).
    emEdicao_.reset();
    mostrarItens();
}

void Orcamentos::linhaEscolhida(const QModelIndex& indice, bool focar)
{
    const int r = indice.row();
    if (!indice.isValid() || itens_->ehLinhaVazia(r))
        return;
    cboProduto_->setEditText(itens_->texto(r, ModeloItens::Produto));
    txtLargura_->setText(itens_->texto(r, ModeloItens::Largura));
    txtAltura_->setText(itens_->texto(r, ModeloItens::Altura));
    txtQtde_->setText(itens_->texto(r, ModeloItens::Qtde));
    txtA_->setText(itens_->texto(r, ModeloItens::A));
    txtB_->setText(itens_->texto(r, ModeloItens::B));
    txtLocalizacao_->setText(itens_->texto(r, ModeloItens::Localizacao));
    const int f = CboCorF_->findText(itens_->texto(r, ModeloItens::Ferragem));
    CboCorF_->setCurrentIndex(f >= 0 ? f : CboCorF_->count() - 1);
    // Old rows may carry a trailing blank after the glass name.
    const int v = cboVidro_->findText(itens_->texto(r, ModeloItens::Vidro).trimmed());
    cboVidro_->setCurrentIndex(v >= 0 ? v : 0);
    QString descricao = itens_->texto(r, ModeloItens::Descricao);
    if (descricao.trimmed().isEmpty() || descricao.trimmed() == u"0"_s) {
        if (const auto p = db::acharProduto(banco(), itens_->texto(r, ModeloItens::Produto)))
            descricao = p->descricao;
    }
    const QSignalBlocker b(cboDescricao_);
    cboDescricao_->setEditText(descricao);
    if (focar)
        cboProduto_->setFocus();
}

void Orcamentos::ExcluirItem()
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
    QString erro;
    if (item > 0 && !inclusaoPendente_ && vendaAtual() > 0 &&
        !db::excluirItem(banco(), vendaAtual(), item, &erro)) {
        ui::dialogos().mensagem(u"Não foi possível excluir o produto.\n"_s + erro, ui::Icone::Erro,
                                u"Exclusão"_s, ui::Botoes::Ok);
        return;
    }
    // Only this item goes: the header typed and the other pending items stay.
    pendentes_.removeIf([item](const ItemPendente& p) { return p.item.sequencia == item; });
    const QScopedValueRollback guarda(escolhendoItem_, true);
    itens_->removerLinha(r);
}

// ----------------------------------------------------------- calculate

void Orcamentos::Calcular()
{
    if (calculando_)
        return;
    const QString salve = u"Salve o registro antes de Calcular."_s;
    // The engine calculates what is stored: a new quote must be saved first,
    // and edits typed since the quote was shown are saved or dropped first.
    if (inclusaoPendente_) {
        aviso(salve, u"Gravação"_s);
        return;
    }
    const bool tinhaEdicoes = alterado_ || !pendentes_.isEmpty();
    if (!confirmarAlteracoes())
        return;
    if (tinhaEdicoes)
        MostrarVenda(); // saved or dropped: the stored quote is what is priced
    if (!dataValida()) {
        aviso(salve, u"Gravação"_s);
        focar(txtData_);
        return;
    }
    db::ResultadoDe<calc::PedidoCalculo> lido = calc::pedidoDaVenda(banco(), vendaAtual());
    if (!lido) {
        aviso(salve, u"Gravação"_s);
        return;
    }
    calc::PedidoCalculo pedido = std::move(lido.valor());
    pedido.barrasAdicionais = calc::lerBarrasDigitadas(barrasDigitadas_);

    calculando_ = true;
    setEnabled(false);
    bar_->setValue(0);
    bar_->show();
    BarL_->clear();
    QElapsedTimer relogio;
    relogio.start();
    QString ultimaLegenda;
    // The window stays painted: the sink moves the bar and lets the event loop
    // paint, without user input, at most every 40 ms and whenever the caption
    // changes (a large job reports every line it computes; a bar repainted
    // for each would take longer than the job).
    const calc::Progresso progresso = [&](double valor, const QString& legenda) {
        const bool novaLegenda = legenda != ultimaLegenda;
        if (!novaLegenda && relogio.elapsed() < 40)
            return;
        bar_->setValue(qBound(0, int(std::lround(valor)), 100));
        if (novaLegenda) {
            BarL_->setText(legenda);
            ultimaLegenda = legenda;
        }
        relogio.restart();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ui::dialogos().cursorEspera();
    const calc::ResultadoCalculo r = calc::calcularObra(pedido, progresso);
    ui::dialogos().cursorNormal();
    calculando_ = false;
    setEnabled(true);
    const QString nvenda = QString::number(r.numeroPedido);
    if (txtnvenda_->text().trimmed() != nvenda)
        txtnvenda_->setText(nvenda);
    // What the calculation had to say, as it says it: warnings it went past,
    // then why it stopped.
    for (const calc::Mensagem& m : r.mensagens)
        ui::dialogos().mensagem(m.texto, static_cast<ui::Icone>(m.icone), m.titulo, ui::Botoes::Ok);
    if (!r.sucesso) {
        bar_->hide();
        // The header field the stop is about.
        const char16_t* campo = r.foco == calc::Campo::Cliente ? u"cboCliente"
                                : r.foco == calc::Campo::Obra  ? u"txtObra"
                                                               : nullptr;
        if (campo) {
            if (auto* w = findChild<QWidget*>(QString::fromUtf16(campo)))
                focar(w);
        }
        return;
    }
    aposCalculo();
}

void Orcamentos::aposCalculo()
{
    // The quote window closes; the proposal and the cost detail open, the
    // cost detail last so that it has the focus (a minimised one anew).
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QPointer<QMdiArea> area = sub ? sub->mdiArea() : nullptr;
    QPointer<QWidget> principal = area ? area->window() : nullptr;
    if (sub)
        sub->close();
    else
        close();
    if (!area || !principal)
        return;
    const QList<QMdiSubWindow*> abertas = area->subWindowList();
    for (QMdiSubWindow* s : abertas) {
        if (s->widget() && s->widget()->objectName() == u"frmcustodetalhe"_s && s->isMinimized())
            s->close();
    }
    for (const QString& nome : {u"frmOrcaProp"_s, u"frmcustodetalhe"_s}) {
        QWidget* aberta = nullptr;
        QMetaObject::invokeMethod(principal.data(), "AbrirJanela", Qt::DirectConnection,
                                  Q_RETURN_ARG(QWidget*, aberta), Q_ARG(QString, nome));
    }
}

void Orcamentos::closeEvent(QCloseEvent* evento)
{
    if (calculando_) {
        evento->ignore();
        return;
    }
    if (inclusaoPendente_) {
        aviso(
            u"Existe uma inclusão pendente. Grave o registro ou cancele a operação antes de fechar."_s,
            u"Fechar"_s);
        evento->ignore();
        return;
    }
    if (!confirmarAlteracoes()) {
        evento->ignore();
        return;
    }
    if (dialogo_)
        dialogo_->reject();
    evento->accept();
}

} // namespace quotes
