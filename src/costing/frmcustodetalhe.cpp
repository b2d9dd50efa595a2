// One file for the window: a third of it is montar(), the layout of its three
// tabs built in code; what remains is the behaviour of those same controls.
#include "costing/frmcustodetalhe.h"

#include "calc/calculo.h"
#include "calc/planocorte.h"
#include "costing/servicos.h"
#include "db/conexao.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/janelas.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace costing {
namespace {

// A read of the job that failed: the user hears the store's message. True
// when `r` is ok.
bool lido(const db::Resultado& r)
{
    // Shows the store's message only on failure and returns whether the read succeeded. Callers
    // chain it with && (as in Carregar), so only the first failing read of a chain is reported.
    if (!r)
        ui::dialogos().mensagem(r.mensagem(), ui::Icone::Erro);
    return r.ok();
}

// Each prompt is put in its combo's edit field as a hint. textoNota treats a text equal to any of
// the three prompts as empty, so a prompt is never stored as a note.
const QString kPromptEmpreita = u"Descreva aqui detalhes dos funcionários empreiteiros"_s;
const QString kPromptDiaHora = u"Detalhes dos funcionários diários - Cada detalhe Salve ao lado"_s;
const QString kPromptGastos = u"Detalhe os gastos que você colocar no campo anterior"_s;

// Every read and write in this window goes through this one connection.
QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// A number typed in the user's format; an empty box is 0. Only for boxes
// already checked by entradasValidas (a refused text never reaches here).
double numero(const QLineEdit* c)
{
    // lerNumeroDigitado yields no value for an empty or unreadable text; value_or turns both into
    // 0.
    return ui::lerNumeroDigitado(c->text()).value_or(0.0);
}

// The input boxes of the recalculation with the captions the user sees.
struct CaixaNumero {
    // nome is the object name the box was created with in montar, and rotulo is the caption used
    // in the warning for a bad number.
    const char16_t* nome;
    const char16_t* rotulo;
};
// entradasValidas walks this table in order, so when several boxes are wrong, the first one listed
// here is reported and focused. The captions repeat the labels of the second tab.
constexpr CaixaNumero kEntradas[] = {
    {u"kgbruto", u"R$ do peso bruto"},
    {u"kgliquido", u"R$ do peso líquido"},
    {u"m2obra", u"R$ por M² de caixilhos"},
    {u"reaisdia", u"R$ por dia"},
    {u"dia", u"Dias de trabalho"},
    {u"reaishora", u"R$ por hora"},
    {u"hora", u"Hs. de trabalho"},
    {u"gastosoutros", u"Gastos, Luz ou outros"},
    {u"gastodiversos", u"Gastos Diversos R$"},
    {u"icm", u"ICM da nota"},
};

} // namespace

// montar must run before Carregar, because Carregar looks up the boxes in campos_ and uses the
// labels and combos that montar creates.
frmcustodetalhe::frmcustodetalhe(QWidget* pai) : QWidget(pai)
{
    setObjectName(u"frmcustodetalhe"_s);
    setWindowTitle(u"Custos para Obra"_s);
    montar();
    Carregar();
}

// Registers the box in campos_ under its object name. Every later lookup of campos_ by name relies
// on the box having been created through here.
QLineEdit* frmcustodetalhe::campo(const QString& nome, bool somenteLeitura)
{
    auto* c = new QLineEdit(this);
    c->setObjectName(nome);
    c->setReadOnly(somenteLeitura);
    campos_.insert(nome, c);
    return c;
}

namespace {
// The line under the tabs that compares the cutting plans of the job.
QString textoPlanoCorte(const std::optional<calc::ComparacaoCorte>& c)
{
    // Gives empty text when the job has no stored comparison, which leaves the label blank.
    return c ? calc::textoComparacaoCorte(*c) : QString();
}
} // namespace

// Builds the three tabs and, below them, the cutting-plan line. Behaviour lives in the connected
// slots and lambdas. A box created with somenteLeitura only shows figures, while the editable ones
// are read back by Recalcular and the margin code.
void frmcustodetalhe::montar()
{
    auto* raiz = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    abas_->setObjectName(u"tabDetalhes"_s);
    raiz->addWidget(abas_);
    // The cutting plan of the job: bars bought and waste of the plan used, and
    // what the other plan would have bought.
    lblPlanoCorte_ = new QLabel(this);
    lblPlanoCorte_->setObjectName(u"lblPlanoCorte"_s);
    lblPlanoCorte_->setWordWrap(true);
    // Starts hidden. Carregar shows it only when the stored comparison says the optimised plan
    // would have wasted less.
    cmdPlanoOtimizado_ = new QPushButton(u"Recalcular com o plano otimizado"_s, this);
    cmdPlanoOtimizado_->setObjectName(u"cmdPlanoOtimizado"_s);
    cmdPlanoOtimizado_->setVisible(false);
    connect(cmdPlanoOtimizado_, &QPushButton::clicked, this,
            [this] { (void)RecalcularComPlanoOtimizado(); });
    auto* plano = new QHBoxLayout;
    plano->addWidget(lblPlanoCorte_, 1);
    plano->addWidget(cmdPlanoOtimizado_, 0, Qt::AlignTop);
    raiz->addLayout(plano);

    // The label becomes the widget's buddy, so its mnemonic moves focus to the box. The label goes
    // in column c and the widget in c + 1.
    auto linha = [this](QGridLayout* g, int r, int c, const QString& rotulo, QWidget* w) {
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(w);
        g->addWidget(l, r, c);
        g->addWidget(w, r, c + 1);
    };

    // Tab 0
    {
        auto* aba = new QWidget(this);
        auto* g = new QGridLayout(aba);
        linha(g, 0, 0, u"Venda"_s, campo(u"numerovenda"_s, true));
        linha(g, 1, 0, u"Cliente"_s, campo(u"cliente"_s, true));
        linha(g, 2, 0, u"Obra"_s, campo(u"obra"_s, true));
        linha(g, 3, 0, u"Qtde de peças calculadas"_s, campo(u"qtdepecacalculada"_s, true));
        auto* ver = new QPushButton(u"Ver Preços Finais"_s, aba);
        ver->setObjectName(u"cmdArmazenar"_s);
        // Only switches to the figures tab. Nothing is recalculated or stored here, unlike the
        // "Avançar" button of the second tab.
        connect(ver, &QPushButton::clicked, this, [this] { abas_->setCurrentIndex(2); });
        auto* diversos = new QPushButton(u"Acrescentar Valores Diversos"_s, aba);
        diversos->setObjectName(u"Command9"_s);
        connect(diversos, &QPushButton::clicked, this, [this] { abas_->setCurrentIndex(1); });
        auto* relatorios = new QPushButton(u"Abrir Relatórios para Impressão"_s, aba);
        relatorios->setObjectName(u"cmdRelatorios"_s);
        // menuRelatorios may give no menu, and then the click does nothing. The menu opens at the
        // bottom-left corner of the button.
        connect(relatorios, &QPushButton::clicked, this, [relatorios] {
            if (QMenu* m = menuRelatorios())
                m->popup(relatorios->mapToGlobal(QPoint(0, relatorios->height())));
        });
        g->addWidget(ver, 4, 0, 1, 2);
        g->addWidget(diversos, 5, 0, 1, 2);
        g->addWidget(relatorios, 6, 0, 1, 2);
        g->setRowStretch(7, 1);
        g->setColumnStretch(2, 1);
        // These names must match the boxes created just above.
        for (const char16_t* n : {u"numerovenda", u"cliente", u"obra", u"qtdepecacalculada"})
            campos_.value(QString::fromUtf16(n))->setMaximumWidth(480);
        for (QPushButton* b : {ver, diversos, relatorios})
            b->setMaximumWidth(360);
        abas_->addTab(aba, u"Mais Detalhes do Último Cálculo"_s);
    }

    // Tab 1
    {
        auto* aba = new QWidget(this);
        auto* g = new QGridLayout(aba);
        linha(g, 0, 0, u"R$ do peso bruto"_s, campo(u"kgbruto"_s));
        linha(g, 1, 0, u"R$ do peso líquido"_s, campo(u"kgliquido"_s));
        linha(g, 2, 0, u"R$ por M² de caixilhos"_s, campo(u"m2obra"_s));
        linha(g, 3, 0, u"R$ por dia"_s, campo(u"reaisdia"_s));
        linha(g, 4, 0, u"Dias de trabalho"_s, campo(u"dia"_s));
        linha(g, 5, 0, u"R$ por hora"_s, campo(u"reaishora"_s));
        linha(g, 6, 0, u"Hs. de trabalho"_s, campo(u"hora"_s));
        linha(g, 7, 0, u"Gastos, Luz ou outros"_s, campo(u"gastosoutros"_s));
        // An editable box that serves as the caption of the row. Its text is stored as txtdiverso,
        // and Carregar puts the default caption back instead of clearing it.
        QLineEdit* diversos = campo(u"diversos"_s);
        diversos->setText(u"Gastos Diversos R$"_s);
        g->addWidget(diversos, 8, 0);
        g->addWidget(campo(u"gastodiversos"_s), 8, 1);
        linha(g, 9, 0, u"ICM da nota"_s, campo(u"icm"_s));
        linha(g, 10, 0, u"Preencha como preferir a cor da Pintura"_s, campo(u"obs"_s));

        // Editable combos with NoInsert: pressing Enter never adds the typed text as an item.
        // Items are added only by the Incluir handlers, after the store accepts the note.
        auto lista = [this, g](int r, const QString& nome, const QString& sufixo) {
            auto* c = new QComboBox(this);
            c->setObjectName(nome);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            auto* inc = new QPushButton(u"Incluir"_s, this);
            inc->setObjectName(u"cmdIncluir"_s + sufixo);
            auto* exc = new QPushButton(u"Excluir"_s, this);
            exc->setObjectName(u"cmdExcluir"_s + sufixo);
            g->addWidget(c, r, 2);
            g->addWidget(inc, r, 3);
            g->addWidget(exc, r, 4);
            return std::tuple{c, inc, exc};
        };
        auto [e, incE, excE] = lista(0, u"CboEmpreita"_s, u"Empreita"_s);
        auto [h, incH, excH] = lista(1, u"CboDiaHora"_s, u"DiaHora"_s);
        auto [x, incG, excG] = lista(2, u"CboGastos"_s, u"Gastos"_s);
        cboEmpreita_ = e;
        cboDiaHora_ = h;
        cboGastos_ = x;
        // The contract-work and day/hour lists share one pair of handlers. Each handler works out
        // which list is meant from which combo holds a real note.
        for (QPushButton* b : {incE, incH})
            connect(b, &QPushButton::clicked, this, &frmcustodetalhe::incluirNotaTrabalhadores);
        for (QPushButton* b : {excE, excH})
            connect(b, &QPushButton::clicked, this, &frmcustodetalhe::excluirNotaTrabalhadores);
        connect(incG, &QPushButton::clicked, this, &frmcustodetalhe::incluirNotaGastos);
        connect(excG, &QPushButton::clicked, this, &frmcustodetalhe::excluirNotaGastos);

        // Hidden. Carregar fills it with a blank entry followed by the glass names of the job.
        cboVidro_ = new QComboBox(this);
        cboVidro_->setObjectName(u"cboVidro"_s);
        cboVidro_->hide();

        auto* avancar = new QPushButton(u"Avançar para Tela de Preços Finais"_s, aba);
        avancar->setObjectName(u"Command1"_s);
        // Recalcular reports its own failures, so its result is not needed here.
        connect(avancar, &QPushButton::clicked, this, [this] { (void)Recalcular(); });
        g->addWidget(avancar, 11, 0, 1, 2);
        g->setRowStretch(12, 1);
        g->setColumnStretch(2, 1);
        abas_->addTab(aba, u"Informações de Preços Diversos"_s);
    }

    // Tab 2: what the job costs, what it is sold for, and the profit.
    {
        auto* aba = new QWidget(this);
        auto* g = new QGridLayout(aba);
        struct CampoDoGrupo {
            const char16_t* nome;
            const char16_t* rotulo;
        };
        // Each group holds read-only, right-aligned boxes that Recalcular fills by name. The local
        // linha is captured by reference, which is fine because every call of grupo happens while
        // montar is still running.
        auto grupo = [this, aba, &linha](const QString& titulo, const QString& nome,
                                         std::initializer_list<CampoDoGrupo> campos) {
            auto* caixa = new QGroupBox(titulo, aba);
            caixa->setObjectName(nome);
            auto* gg = new QGridLayout(caixa);
            int r = 0;
            for (const CampoDoGrupo& c : campos) {
                QLineEdit* e = campo(QString::fromUtf16(c.nome), true);
                e->setMaximumWidth(160);
                e->setAlignment(Qt::AlignRight);
                linha(gg, r++, 0, QString::fromUtf16(c.rotulo), e);
            }
            gg->setColumnStretch(2, 1);
            return caixa;
        };
        // The object names, including M2caiilharia and Text1 to Text3, must stay exactly as
        // written: Recalcular looks up the boxes by these names.
        g->addWidget(
            grupo(u"Quantidades"_s, u"fraQuantidades"_s,
                  {{u"txtKgTotal", u"Kg Total (em Barras)"},
                   {u"txtkgliquido", u"Kg Líquido da Obra (barras menos sobras guardadas)"},
                   {u"M2caiilharia", u"M² de caixilhos"},
                   {u"M2VidroCal", u"M² de Vidros"}}),
            0, 0);
        g->addWidget(grupo(u"Custo do material (soma das linhas)"_s, u"fraMaterial"_s,
                           {{u"Rliquido", u"R$ Alumínio (perfis pelo preço por metro)"},
                            {u"txtTotalAnodiz", u"R$ Total de Anodização (acabamento por kg)"},
                            {u"txtRSTotalAcessorios", u"R$ Totais de Acessórios (embalagens)"},
                            {u"Text3", u"R$ Total de Vidro (preço de custo)"},
                            {u"txtRSBrutosObra", u"= R$ Matéria Prima"}}),
                     0, 1);
        g->addWidget(grupo(u"Custo de mão de obra e despesas (digitados na aba anterior)"_s,
                           u"fraGastos"_s,
                           {{u"txtdiaHora", u"R$ dias + horas trabalhadas"},
                            {u"txtConfeccao", u"R$ confecção e montagem"},
                            {u"Text1", u"Gastos Outros e diversos"},
                            {u"Text2", u"= Gastos Intermediários"}}),
                     1, 0);
        g->addWidget(grupo(u"Preço e lucro"_s, u"fraPreco"_s,
                           {{u"txtPrcTotObr", u"Preço total da obra (do orçamento)"},
                            {u"GastosIcm", u"− ICM do total"},
                            {u"txtRSMaoObra", u"= Lucro (preço − ICM − matéria prima − gastos)"}}),
                     1, 1);
        // Recalcular shows this label when the profit is zero or negative.
        lblLucro_ = new QLabel(u"Não há lucro nesta obra!"_s, aba);
        lblLucro_->setObjectName(u"lblLucro"_s);
        lblLucro_->setStyleSheet(u"color: red; font-weight: bold;"_s);
        lblLucro_->hide();
        g->addWidget(lblLucro_, 2, 0, 1, 2);
        auto* explicacao = new QLabel(
            u"O preço vem do orçamento: o custo dos itens e das barras e acessórios adicionais "
            u"mais a margem do orçamento. A mão de "
            u"obra e as despesas digitadas nesta tela são custos: elas diminuem o lucro, mas não "
            u"mudam o preço. Para cobrá-las do cliente, aumente a margem abaixo e aplique-a ao "
            u"orçamento."_s,
            aba);
        explicacao->setObjectName(u"lblExplicacao"_s);
        explicacao->setWordWrap(true);
        g->addWidget(explicacao, 3, 0, 1, 2);

        auto* margem = new QGroupBox(u"Margem do orçamento"_s, aba);
        margem->setObjectName(u"fraMargem"_s);
        auto* gm = new QGridLayout(margem);
        lblBaseMargem_ = new QLabel(margem);
        lblBaseMargem_->setObjectName(u"lblBaseMargem"_s);
        lblBaseMargem_->setWordWrap(true);
        gm->addWidget(lblBaseMargem_, 0, 0, 1, 4);
        optPorcent_ = new QRadioButton(u"+ % sobre Gastos"_s, margem);
        optPorcent_->setObjectName(u"OptPorcent"_s);
        // The reais option and its box stay hidden, but Carregar and eventFilter still set them
        // when the sale's margin is in reais.
        optReais_ = new QRadioButton(margem);
        optReais_->setObjectName(u"OptReais"_s);
        optReais_->hide();
        QLineEdit* porcent = campo(u"txtPorcent"_s);
        QLineEdit* reais = campo(u"txtReais"_s);
        porcent->setMaximumWidth(120);
        reais->hide();
        lblPrecoMargem_ = new QLabel(margem);
        lblPrecoMargem_->setObjectName(u"lblPrecoMargem"_s);
        auto* aplicar = new QPushButton(u"Aplicar esta margem ao orçamento e recalcular"_s, margem);
        aplicar->setObjectName(u"cmdAplicarMargem"_s);
        connect(aplicar, &QPushButton::clicked, this, [this] { (void)AplicarMargem(); });
        gm->addWidget(optPorcent_, 1, 0);
        gm->addWidget(porcent, 1, 1);
        gm->addWidget(lblPrecoMargem_, 1, 2);
        gm->addWidget(aplicar, 1, 3);
        gm->addWidget(optReais_, 2, 0);
        gm->addWidget(reais, 2, 1);
        auto* rotuloLucro = new QLabel(u"Lucro desejado (R$)"_s, margem);
        QLineEdit* desejado = campo(u"txtLucroDesejado"_s);
        desejado->setMaximumWidth(120);
        rotuloLucro->setBuddy(desejado);
        lblMargemNecessaria_ = new QLabel(margem);
        lblMargemNecessaria_->setObjectName(u"lblMargemNecessaria"_s);
        auto* usar = new QPushButton(u"Usar esta margem"_s, margem);
        usar->setObjectName(u"cmdUsarMargem"_s);
        // Copies the margin found by mostrarMargem into txtPorcent. This fires textChanged, which
        // reruns mostrarMargem and shows the price at that margin. The quote itself changes only
        // through cmdAplicarMargem.
        connect(usar, &QPushButton::clicked, this, [this] {
            if (margemNecessaria_)
                campos_.value(u"txtPorcent"_s)->setText(ui::dinheiroBr(*margemNecessaria_));
        });
        gm->addWidget(rotuloLucro, 3, 0);
        gm->addWidget(desejado, 3, 1);
        gm->addWidget(lblMargemNecessaria_, 3, 2);
        gm->addWidget(usar, 3, 3);
        gm->setColumnStretch(2, 1);
        g->addWidget(margem, 4, 0, 1, 2);
        // Each keystroke in either box reruns mostrarMargem. With a desired profit typed, that
        // means a binary search over 1 to 100000 hundredths: up to 17 halvings plus the first
        // check, so 18 runs of calcularDetalhes.
        connect(porcent, &QLineEdit::textChanged, this, &frmcustodetalhe::mostrarMargem);
        connect(desejado, &QLineEdit::textChanged, this, &frmcustodetalhe::mostrarMargem);
        // The margin of the sale is shown on focus; a margin typed here goes
        // to the quote only through cmdAplicarMargem.
        porcent->installEventFilter(this);
        reais->installEventFilter(this);

        auto* voltar = new QPushButton(u"Voltar para Tela de Orçamentos"_s, aba);
        voltar->setObjectName(u"CalculaDetalhes"_s);
        connect(voltar, &QPushButton::clicked, this, &frmcustodetalhe::voltarOrcamentos);
        g->addWidget(voltar, 5, 0, 1, 2);
        g->setRowStretch(6, 1);
        abas_->addTab(aba, u"Preços Finais"_s);
    }
}

// Clears every box (except the caption box "diversos"), the note lists and the loaded state, then
// reads the job and the signature of the last calculation. If either read fails, or no job is
// stored, the window stays empty with venda_ cleared. Otherwise it fills the boxes and
// recalculates, which also stores the costs.
void frmcustodetalhe::Carregar()
{
    ui::dialogos().cursorEspera();
    // std::as_const keeps the loop from detaching the Qt container.
    for (QLineEdit* c : std::as_const(campos_))
        if (c->objectName() != u"diversos"_s)
            c->clear();
    campos_.value(u"diversos"_s)->setText(u"Gastos Diversos R$"_s);
    for (QComboBox* c : {cboEmpreita_, cboDiaHora_, cboGastos_})
        c->clear();
    lblLucro_->hide();
    detalhes_ = {};
    gastos_.reset();
    totais_ = {};

    // d holds a job only when both reads succeed and the store has a job. A failed read and "no
    // job stored" both leave it empty.
    const auto carregado = db::carregarCustoObra(banco());
    const auto assinatura = db::assinaturaUltimoCalculo(banco());
    const std::optional<db::DadosCustoObra> d =
        carregado && assinatura ? *carregado : std::optional<db::DadosCustoObra>();
    // Kept even when the job read fails; aoAtivar compares the store's signature against it to
    // decide whether to reload.
    assinatura_ = assinatura ? *assinatura : QString();
    // The comparison is read only when a job is loaded. Otherwise an ok result holding no
    // comparison is built, so nothing is read and no error is shown.
    const auto comparacao = d ? calc::lerComparacaoCorte(banco())
                              : db::ResultadoDe<std::optional<calc::ComparacaoCorte>>(
                                    std::optional<calc::ComparacaoCorte>());
    lblPlanoCorte_->setText(d && comparacao ? textoPlanoCorte(*comparacao) : QString());
    // The written rule wasted more than the optimised plan would have.
    const calc::ComparacaoCorte* c = d && comparacao && *comparacao ? &**comparacao : nullptr;
    // Shown only when the plan used was the rule, the other plan is the optimised one, that plan
    // bought at least one bar, and it would have wasted less than the plan used.
    cmdPlanoOtimizado_->setVisible(c && c->plano == u"regra"_s && c->outroPlano == u"otimizado"_s &&
                                   c->barrasOutro > 0 && c->desperdicioOutro < c->desperdicio);
    // A failed comparison read is reported but does not stop the load.
    if (!comparacao)
        (void)lido(comparacao.estado());
    // With venda_ empty, Recalcular, AplicarMargem and the note handlers return at once, and
    // mostrarMargem clears its labels.
    if (!d) {
        venda_.clear();
        ui::dialogos().cursorNormal();
        (void)(lido(carregado.estado()) && lido(assinatura.estado()));
        abas_->setCurrentIndex(0);
        return;
    }
    // These copies feed the later recalculation and the margin figures. eventFilter shows
    // margemPorcent_ and margemReais_ when their boxes receive focus.
    venda_ = d->venda;
    totais_ = d->totais;
    itens_ = d->itens;
    margemPorcent_ = d->margemPorcent;
    margemReais_ = d->margemReais;

    // L1
    if (d->acessorioEmBarras) {
        // Only a warning: the load goes on after the user closes it.
        const db::PerfilAcessorioEmBarras& a = *d->acessorioEmBarras;
        ui::dialogos().mensagem(
            u"Existe 'Perfis/Acessório' na listagem de barras. "_s + ui::numeroBrLivre(a.barras) +
                u" barras do perfil "_s + a.perfil + u" para o produto "_s + a.produto +
                u", e outros que podem estar inclusos na listagem de barras. Aumente este gasto "
                u"na planilha de gastos"_s,
            ui::Icone::Erro);
    }
    // L2
    cboVidro_->clear();
    cboVidro_->addItem(u" "_s);
    cboVidro_->addItems(d->vidros);
    // L4
    if (d->margemReais != 0) {
        campos_.value(u"txtReais"_s)->setText(ui::dinheiroBr(d->margemReais));
        optReais_->setChecked(true);
    } else {
        campos_.value(u"txtPorcent"_s)->setText(ui::dinheiroBr(d->margemPorcent));
        optPorcent_->setChecked(true);
    }
    // L6, L7
    gastos_ = d->gastos;
    campos_.value(u"cliente"_s)->setText(d->clienteObra);
    campos_.value(u"obra"_s)->setText(d->nomeObra);
    campos_.value(u"qtdepecacalculada"_s)->setText(ui::numeroBrLivre(d->pecas));
    MostrarGastos();
    campos_.value(u"numerovenda"_s)->setText(venda_);
    CarregarObservacoes();
    // L8
    ui::dialogos().cursorNormal();
    (void)Recalcular();
    abas_->setCurrentIndex(0);
}

// Does nothing when no costs are stored for the sale, leaving the boxes as Carregar cleared them.
// Money goes through dinheiroBr and counts through numeroBrLivre.
void frmcustodetalhe::MostrarGastos()
{
    if (!gastos_)
        return;
    const db::GastosVenda& g = *gastos_;
    auto por = [this](const QString& n, const QString& t) { campos_.value(n)->setText(t); };
    por(u"reaisdia"_s, ui::dinheiroBr(g.reaisdia));
    por(u"dia"_s, ui::numeroBrLivre(g.dia));
    por(u"reaishora"_s, ui::dinheiroBr(g.reaishora));
    por(u"hora"_s, ui::numeroBrLivre(g.hora));
    por(u"gastosoutros"_s, ui::dinheiroBr(g.gastosoutros));
    por(u"kgbruto"_s, ui::dinheiroBr(g.kgbruto));
    por(u"kgliquido"_s, ui::dinheiroBr(g.kgliquido));
    por(u"m2obra"_s, ui::dinheiroBr(g.m2obra));
    por(u"icm"_s, ui::dinheiroBr(g.icm));
    por(u"gastodiversos"_s, ui::dinheiroBr(g.gastodiversos));
    por(u"obs"_s, g.obs.trimmed());
    por(u"cliente"_s, g.cliente);
    por(u"obra"_s, g.obra);
    por(u"qtdepecacalculada"_s, ui::numeroBrLivre(g.qtdepecacalculada));
    // A blank stored caption keeps the default "Gastos Diversos R$" that Carregar set.
    if (!g.txtdiverso.trimmed().isEmpty())
        por(u"diversos"_s, g.txtdiverso);
}

// Each list is cleared and then refilled from the store. With no sale the lists stay empty. On the
// first failed read the loop stops: the failing list is left empty and later lists keep their
// previous items. The prompts are put back in every case.
void frmcustodetalhe::CarregarObservacoes()
{
    const struct {
        QComboBox* lista;
        db::ListaNotas tipo;
    } listas[] = {{cboEmpreita_, db::ListaNotas::Empreita},
                  {cboDiaHora_, db::ListaNotas::Hora},
                  {cboGastos_, db::ListaNotas::Gastos}};
    for (const auto& l : listas) {
        l.lista->clear();
        if (venda_.isEmpty())
            continue;
        const db::ResultadoDe<QStringList> notas = db::notasDaVenda(banco(), l.tipo, venda_);
        if (!lido(notas.estado()))
            break;
        l.lista->addItems(*notas);
    }
    restaurarPrompts();
}

void frmcustodetalhe::restaurarPrompts()
{
    // setEditText on an editable combo only sets the edit field; no item is added.
    cboEmpreita_->setEditText(kPromptEmpreita);
    cboDiaHora_->setEditText(kPromptDiaHora);
    cboGastos_->setEditText(kPromptGastos);
}

// A blank box passes here and is read as 0 later. The first unreadable box, in kEntradas order,
// brings up the second tab and a warning; it is then focused with its text selected, ready to be
// typed over.
bool frmcustodetalhe::entradasValidas()
{
    for (const CaixaNumero& e : kEntradas) {
        QLineEdit* c = campos_.value(QString::fromUtf16(e.nome));
        const QString t = c->text();
        if (t.trimmed().isEmpty() || ui::lerNumeroDigitado(t))
            continue;
        abas_->setCurrentIndex(1);
        ui::dialogos().mensagem(ui::mensagemNumeroInvalido(QString::fromUtf16(e.rotulo), t),
                                ui::Icone::Aviso, u"Gravação"_s, ui::Botoes::Ok);
        c->setFocus();
        c->selectAll();
        return false;
    }
    return true;
}

// Checks the inputs, reloads the job's totals, computes the figures with calcularDetalhes, shows
// them with the margin labels, then stores the inputs and figures together. It returns true only
// when the write succeeds, and only then moves to tab 2.
bool frmcustodetalhe::Recalcular()
{
    if (venda_.isEmpty())
        return false;
    // A box whose text is not a number stops here: nothing is figured or
    // stored, the box keeps what was typed.
    if (!entradasValidas())
        return false;
    ui::dialogos().cursorEspera();
    auto c = [this](const char16_t* n) { return campos_.value(QString::fromUtf16(n)); };

    // R1
    for (const char16_t* n : {u"kgbruto", u"kgliquido"})
        if (c(n)->text().trimmed().isEmpty())
            c(n)->setText(u"0"_s);
    // Worked case: kgbruto 5 and kgliquido 3 give the warning, and kgliquido is cleared. The loop
    // further down then sets it to "0", so e.kgliquido is 0 and calcularDetalhes pays on gross
    // weight only.
    if (numero(c(u"kgbruto")) > 0 && numero(c(u"kgliquido")) > 0) {
        ui::dialogos().mensagem(
            u"não preencha 'R$ do peso bruto' e 'R$ do peso líquido'. Preencha um ou outro!"_s);
        c(u"kgliquido")->clear();
    }
    // The job's totals are read afresh: a new calculation of the same sale
    // changes them.
    if (const auto d = db::carregarCustoObra(banco()); d && *d && (*d)->venda == venda_) {
        totais_ = (*d)->totais;
        itens_ = (*d)->itens;
    } else if (!d) {
        ui::dialogos().cursorNormal();
        (void)lido(d.estado());
        return false;
    }

    EntradasCusto e;
    // gastosoutros, gastodiversos and icm are left blank here; numero still reads them as 0.
    for (const char16_t* n :
         {u"reaisdia", u"dia", u"reaishora", u"hora", u"m2obra", u"kgbruto", u"kgliquido"})
        if (c(n)->text().trimmed().isEmpty())
            c(n)->setText(u"0"_s);
    e.reaisdia = numero(c(u"reaisdia"));
    e.dia = numero(c(u"dia"));
    e.reaishora = numero(c(u"reaishora"));
    e.hora = numero(c(u"hora"));
    e.kgbruto = numero(c(u"kgbruto"));
    e.kgliquido = numero(c(u"kgliquido"));
    e.m2obra = numero(c(u"m2obra"));
    e.gastosoutros = numero(c(u"gastosoutros"));
    e.gastodiversos = numero(c(u"gastodiversos"));
    e.icm = numero(c(u"icm"));

    // Kept in detalhes_ and stored below, alongside the inputs.
    detalhes_ = calcularDetalhes(totais_, e);
    const db::DetalhesObra& d = detalhes_;
    // A job without glass shows "Não Optou" and a cost of 0, matching calcularDetalhes, which sets
    // the glass cost to 0 in that case.
    if (totais_.temVidro) {
        c(u"M2VidroCal")->setText(ui::dinheiroBr(arredondar(totais_.m2Vidro, 3)));
        c(u"Text3")->setText(ui::dinheiroBr(totais_.custoVidro));
    } else {
        c(u"M2VidroCal")->setText(u"Não Optou"_s);
        c(u"Text3")->setText(ui::dinheiroBr(0));
    }
    c(u"Rliquido")->setText(ui::dinheiroBr(d.GastoTotalAlu));
    c(u"txtRSTotalAcessorios")->setText(ui::dinheiroBr(d.GastoTotalAce));
    c(u"txtKgTotal")->setText(ui::medidaBr(d.KgTotalBarras));
    c(u"txtTotalAnodiz")->setText(ui::dinheiroBr(d.GastoTotalAno));
    c(u"txtkgliquido")->setText(ui::medidaBr(d.KgLiquidoObra));
    c(u"M2caiilharia")->setText(ui::dinheiroBr(d.M2Caixilharia));
    c(u"txtdiaHora")->setText(ui::dinheiroBr(d.GastosDiasHoras));
    c(u"txtConfeccao")->setText(ui::dinheiroBr(d.Confeccao));
    c(u"txtRSBrutosObra")->setText(ui::dinheiroBr(d.GastosMateriapPrima));
    c(u"Text1")->setText(ui::dinheiroBr(d.somagastos));
    c(u"Text2")->setText(ui::dinheiroBr(d.totalintermediario));
    c(u"txtPrcTotObr")->setText(ui::dinheiroBr(d.PrcTotObr));
    c(u"GastosIcm")->setText(ui::dinheiroBr(d.GastosIcm));
    c(u"txtRSMaoObra")->setText(ui::dinheiroBr(d.RSMaoObra));
    lblLucro_->setVisible(d.RSMaoObra <= 0);
    // Saved before mostrarMargem runs, because margemParaLucro computes the profit from these
    // inputs.
    entradas_ = e;
    mostrarMargem();

    // R13, R14: the inputs and the figures, in one transaction.
    db::GastosVenda g;
    g.reaisdia = e.reaisdia;
    g.dia = e.dia;
    g.reaishora = e.reaishora;
    g.hora = e.hora;
    g.gastosoutros = e.gastosoutros;
    g.kgbruto = e.kgbruto;
    g.kgliquido = e.kgliquido;
    g.m2obra = e.m2obra;
    g.icm = e.icm;
    g.gastodiversos = e.gastodiversos;
    g.obs = c(u"obs")->text();
    g.txtdiverso = c(u"diversos")->text();
    g.cliente = c(u"cliente")->text();
    g.obra = c(u"obra")->text();
    // This box is not in kEntradas, so it is never checked; text that does not parse is stored as
    // 0.
    g.qtdepecacalculada = numero(c(u"qtdepecacalculada"));
    // tratar reports a failure. When the store refuses the write as one from a replaced job,
    // tratar reloads the whole window.
    const db::Resultado r = db::gravarCustoObra(banco(), venda_, g, d);
    ui::dialogos().cursorNormal();
    const bool ok = tratar(r);
    if (ok)
        abas_->setCurrentIndex(2);
    return ok;
}

// margemNecessaria_ is reset first, so "Usar esta margem" does nothing unless this call finds a
// margin.
void frmcustodetalhe::mostrarMargem()
{
    margemNecessaria_.reset();
    if (venda_.isEmpty()) {
        lblBaseMargem_->clear();
        lblPrecoMargem_->clear();
        lblMargemNecessaria_->clear();
        return;
    }
    lblBaseMargem_->setText(
        u"A margem se aplica ao custo dos itens (perfis, acabamento, acessórios usados e vidro a "
        u"preço de custo, por unidade, arredondado ao centavo) e das barras e acessórios "
        u"adicionais do orçamento: R$ "_s +
        ui::dinheiroBr(baseDaMargem(itens_)) + u"."_s);
    // The price is shown only for a positive margin. A blank box or 0 clears the label, while
    // unreadable text or a negative number shows "Margem ilegível."
    const QString pct = campos_.value(u"txtPorcent"_s)->text();
    const auto m = ui::lerNumeroDigitado(pct);
    if (m && *m > 0)
        lblPrecoMargem_->setText(u"Preço com esta margem: R$ "_s +
                                 ui::dinheiroBr(precoComMargem(itens_, *m)));
    else
        lblPrecoMargem_->setText(pct.trimmed().isEmpty() || (m && *m == 0) ? QString()
                                                                           : u"Margem ilegível."_s);
    const QString desejado = campos_.value(u"txtLucroDesejado"_s)->text();
    if (desejado.trimmed().isEmpty()) {
        lblMargemNecessaria_->clear();
        return;
    }
    const auto lucro = ui::lerNumeroDigitado(desejado);
    if (!lucro) {
        lblMargemNecessaria_->setText(u"Valor ilegível."_s);
        return;
    }
    // The search uses itens_, totais_ and entradas_ as left by the last recalculation that got
    // past the input checks.
    margemNecessaria_ = margemParaLucro(itens_, totais_, entradas_, *lucro);
    lblMargemNecessaria_->setText(
        margemNecessaria_
            ? u"Margem necessária: "_s + ui::dinheiroBr(*margemNecessaria_) + u" % (preço R$ "_s +
                  ui::dinheiroBr(precoComMargem(itens_, *margemNecessaria_)) + u")"_s
            : u"Nenhuma margem até 1000 % dá esse lucro."_s);
}

// Accepts a margin above 0 and up to 1000 %, the same range margemParaLucro searches. It stores
// the margin, runs the job's calculation again, and shows the rounded margin on tab 2. If storing
// fails, nothing is recalculated; if the calculation fails, the new margin stays stored.
bool frmcustodetalhe::AplicarMargem()
{
    if (venda_.isEmpty())
        return false;
    QLineEdit* porcent = campos_.value(u"txtPorcent"_s);
    const auto m = ui::lerNumeroDigitado(porcent->text());
    if (!m || *m <= 0 || *m > 1000) {
        ui::dialogos().mensagem(
            m ? u"Digite uma margem maior que 0 e até 1000 %."_s
              : ui::mensagemNumeroInvalido(u"+ % sobre Gastos"_s, porcent->text()),
            ui::Icone::Aviso, u"Cálculo"_s, ui::Botoes::Ok);
        porcent->setFocus();
        return false;
    }
    // Rounded to hundredths of a percent: 12.3456 becomes 1234.56, then 1235 after std::round,
    // then 12.35.
    const double margem = std::round(*m * 100) / 100;
    if (!tratar(db::gravarMargemDaVenda(banco(), venda_, margem)))
        return false;
    if (!calcularDeNovo())
        return false;
    abas_->setCurrentIndex(2);
    // Set after calcularDeNovo, whose Carregar has already reloaded both the margin and the box;
    // this writes the rounded value into both again.
    margemPorcent_ = margem;
    porcent->setText(ui::dinheiroBr(margem));
    return true;
}

// Builds the calculation request from the sale number. QString::toLongLong gives 0 for a text that
// is not a number. A successful calculation ends in Carregar, which also picks up the new
// signature, so aoAtivar does not reload a second time.
bool frmcustodetalhe::calcularDeNovo()
{
    const auto pedido = calc::pedidoDaVenda(banco(), venda_.toLongLong());
    if (!pedido) {
        ui::dialogos().mensagem(pedido.mensagem(), ui::Icone::Erro, u"Cálculo"_s, ui::Botoes::Ok);
        return false;
    }
    ui::dialogos().cursorEspera();
    const calc::ResultadoCalculo r = calc::calcularObra(*pedido, {}, banco());
    ui::dialogos().cursorNormal();
    // What the calculation had to say: warnings it went past, or why it
    // stopped.
    for (const calc::Mensagem& m : r.mensagens)
        ui::dialogos().mensagem(m.texto, static_cast<ui::Icone>(m.icone), m.titulo, ui::Botoes::Ok);
    if (!r.sucesso)
        return false;
    Carregar();
    return true;
}

// Asks first, with No as the default. It then writes the plan choice "otimizado" to the
// configuration file and runs the calculation again. If the file write fails, no calculation is
// run.
bool frmcustodetalhe::RecalcularComPlanoOtimizado()
{
    if (venda_.isEmpty())
        return false;
    if (ui::dialogos().perguntar(
            u"O corte pela regra desperdiçou mais do que o plano otimizado desperdiçaria. "
            u"Usar o plano otimizado a partir de agora e recalcular esta obra?"_s,
            u"Plano de corte"_s, ui::Botoes::SimNao, ui::Resposta::Nao) != ui::Resposta::Sim)
        return false;
    if (!files::gravarPerfil(files::arquivoConfiguracao(), u"CORTE"_s, u"Plano"_s,
                             u"otimizado"_s)) {
        ui::dialogos().mensagem(u"Não foi possível gravar o plano de corte no arquivo de "
                                u"configuração "_s +
                                    files::arquivoConfiguracao() + u'.',
                                ui::Icone::Erro, u"Plano de corte"_s, ui::Botoes::Ok);
        return false;
    }
    return calcularDeNovo();
}

// True when the write succeeded. A write refused by the store shows kTrabalhoSubstituido and
// reloads the window. Any other failure shows the store's text. Both failure cases return false.
bool frmcustodetalhe::tratar(const db::Resultado& r)
{
    if (r)
        return true;
    if (db::recusaDaEscrita(r) != db::RecusaEscrita::Nenhuma) {
        ui::dialogos().mensagem(QString::fromUtf16(db::kTrabalhoSubstituido), ui::Icone::Informacao,
                                u"Gravação"_s);
        Carregar();
        return false;
    }
    ui::dialogos().mensagem(u"Não foi possível gravar os custos da obra: "_s + r.mensagem(),
                            ui::Icone::Erro, u"Gravação"_s);
    return false;
}

// Empty for a blank text or for any of the three prompts, so a prompt left in the box counts as no
// note.
QString frmcustodetalhe::textoNota(QComboBox* lista) const
{
    const QString t = lista->currentText();
    if (t.trimmed().isEmpty() || t == kPromptEmpreita || t == kPromptDiaHora || t == kPromptGastos)
        return {};
    return t;
}

// Exactly one of the two combos must hold a note. With both filled, the user is asked to enter one
// line at a time; with neither, nothing happens. A duplicate is stored only if the user confirms.
// After storing, the note is appended to its combo without re-reading the list.
void frmcustodetalhe::incluirNotaTrabalhadores()
{
    if (venda_.isEmpty())
        return;
    const QString e = textoNota(cboEmpreita_);
    const QString h = textoNota(cboDiaHora_);
    if (!e.isEmpty() && !h.isEmpty()) {
        ui::dialogos().mensagem(
            u"Preencha uma linha de cada vez para ser incluído corretamente."_s);
        restaurarPrompts();
        return;
    }
    if (e.isEmpty() && h.isEmpty())
        return;
    const bool empreita = !e.isEmpty();
    const QString texto = empreita ? e : h;
    const db::ListaNotas lista = empreita ? db::ListaNotas::Empreita : db::ListaNotas::Hora;
    const db::ResultadoDe<bool> existe = db::notaExiste(banco(), lista, venda_, texto);
    if (!lido(existe.estado()))
        return;
    // The Yes/No choice comes back from mensagem; only an explicit No cancels the insertion.
    if (*existe &&
        ui::dialogos().mensagem(u"Essa linha já está cadastrada. Deseja cadastrar outra igual?"_s,
                                ui::Icone::Informacao, u"Inclusão"_s,
                                ui::Botoes::SimNao) == ui::Resposta::Nao) {
        restaurarPrompts();
        return;
    }
    if (!tratar(db::incluirNota(banco(), lista, venda_, texto)))
        return;
    (empreita ? cboEmpreita_ : cboDiaHora_)->addItem(texto);
    restaurarPrompts();
}

// Same flow as the worker notes, but with one list. An empty note just puts the prompts back.
void frmcustodetalhe::incluirNotaGastos()
{
    if (venda_.isEmpty())
        return;
    const QString texto = textoNota(cboGastos_);
    if (texto.isEmpty()) {
        restaurarPrompts();
        return;
    }
    const db::ResultadoDe<bool> existe =
        db::notaExiste(banco(), db::ListaNotas::Gastos, venda_, texto);
    if (!lido(existe.estado()))
        return;
    if (*existe &&
        ui::dialogos().mensagem(u"Essa linha já está cadastrada. Deseja cadastrar outra igual?"_s,
                                ui::Icone::Informacao, u"Inclusão"_s,
                                ui::Botoes::SimNao) == ui::Resposta::Nao) {
        restaurarPrompts();
        return;
    }
    if (!tratar(db::incluirNota(banco(), db::ListaNotas::Gastos, venda_, texto)))
        return;
    cboGastos_->addItem(texto);
    restaurarPrompts();
}

// Exactly one combo must name the note to delete. After a successful delete, all three lists are
// re-read from the store. After a failure, the lists and prompts stay as they are.
void frmcustodetalhe::excluirNotaTrabalhadores()
{
    if (venda_.isEmpty())
        return;
    const QString e = textoNota(cboEmpreita_);
    const QString h = textoNota(cboDiaHora_);
    if (!e.isEmpty() && !h.isEmpty()) {
        ui::dialogos().mensagem(u"Para deletar escolha uma linha de cada vez."_s);
        restaurarPrompts();
        return;
    }
    if (e.isEmpty() && h.isEmpty())
        return;
    const bool empreita = !e.isEmpty();
    if (tratar(db::excluirNota(banco(), empreita ? db::ListaNotas::Empreita : db::ListaNotas::Hora,
                               venda_, empreita ? e : h)))
        CarregarObservacoes();
}

// Deletes the note whose text is in the edit field. On success, the lists are re-read from the
// store.
void frmcustodetalhe::excluirNotaGastos()
{
    if (venda_.isEmpty())
        return;
    const QString texto = textoNota(cboGastos_);
    if (texto.isEmpty())
        return;
    if (tratar(db::excluirNota(banco(), db::ListaNotas::Gastos, venda_, texto)))
        CarregarObservacoes();
}

// Connects to the MDI area's activation signal only once. The flag is set only after an area is
// found, so showing the window outside an MDI area leaves the connection to a later show.
void frmcustodetalhe::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (ativacaoConectada_)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    ativacaoConectada_ = true;
    connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
        if (w == sub)
            aoAtivar();
    });
}

// Reloads only when the signature of the last calculation differs from the one seen by Carregar,
// for example after a calculation run elsewhere. A failed read is reported and nothing is
// reloaded.
void frmcustodetalhe::aoAtivar()
{
    // A new calculation since the window was loaded: show the new job.
    const db::ResultadoDe<QString> assinatura = db::assinaturaUltimoCalculo(banco());
    if (lido(assinatura.estado()) && *assinatura != assinatura_)
        Carregar();
}

// When the percent box gains focus, it shows the sale's stored margin if that is nonzero, selects
// its option and zeroes the reais box; the reais box works the other way round. A typed but
// unapplied margin is therefore replaced on the next focus. The event is always passed on, never
// consumed.
bool frmcustodetalhe::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        QLineEdit* porcent = campos_.value(u"txtPorcent"_s);
        QLineEdit* reais = campos_.value(u"txtReais"_s);
        if (alvo == porcent) {
            if (margemPorcent_ != 0)
                porcent->setText(ui::dinheiroBr(margemPorcent_));
            optPorcent_->setChecked(true);
            reais->setText(u"0"_s);
        } else if (alvo == reais) {
            if (margemReais_ != 0)
                reais->setText(ui::dinheiroBr(margemReais_));
            optReais_->setChecked(true);
            porcent->setText(u"0"_s);
        }
    }
    return QWidget::eventFilter(alvo, e);
}

// Escape closes the MDI frame when the window is hosted in one, otherwise the widget itself.
void frmcustodetalhe::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Closes this window first, then opens the quotes window.
void frmcustodetalhe::voltarOrcamentos()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
    ui::abrirJanela(ui::Janela::Orcamentos);
}

} // namespace costing
