/*
 * Builds the accessory record form on the shared record base. definicaoAcessorios names the table,
 * its key rule and the text search. The constructor lays out captioned boxes and lists in a grid
 * on the fields panel, maps each one to a column, and calls iniciar last. The supplier is chosen
 * with four radio buttons whose choice is copied into a hidden mapped box, and aoMostrar copies
 * the shown record's value back into the buttons. transferirCampos and gravarDependentes shape
 * what is stored, and AlteraP raises every cost price in the database, then shows the record again
 * and closes the window.
 */
#include "catalogue/frmacessorios.h"

#include "db/acessorios.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"
#include "platform/ui/widgets/rotinas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalogue {

using forms::FormularioRegistro;
using forms::OpcoesCampo;
using forms::RegraChave;

namespace {

// No numeric search column is set and pesquisaPorPrefixo stays false, so every answer, digits
// included, is matched whole against the `alcan` column; the record set is ordered by the key
// because colunaOrdem is empty.
FormularioRegistro::Definicao definicaoAcessorios()
{
    FormularioRegistro::Definicao d;
    d.tabela = u"acessorios"_s;
    d.colunaChave = u"código acessorio"_s;
    d.regraChave = RegraChave::ProximaChave;
    d.titulo = u"Acessórios"_s;
    d.perguntaPesquisa = u"Digite o código original da Alcan:"_s;
    d.naoEncontrado = u"Perfil Alcan não encontrado"_s;
    d.colunaPesquisaTexto = u"alcan"_s;
    return d;
}

} // namespace

QStringList frmAcessorios::valoresMarca()
{
    // Each option switches quotes to the codes typed in the box of the same
    // caption: "Blindex" is the `udineze` box, "Outro" the `fermax` box.
    return {u"Alcan"_s, u"Alcoa"_s, u"Udineze"_s, u"Fermax"_s};
}

frmAcessorios::frmAcessorios(QWidget* parent) : FormularioRegistro(definicaoAcessorios(), parent)
{
    setObjectName(u"frmAcessorios"_s);
    auto* grade = new QGridLayout(fraCampos());
    int linha = 0;
    // Puts the caption in column 0 and its control in column 1 of the current row, then advances
    // the row, so controls appear top to bottom in the order they are created.
    auto rotulo = [&](const QString& texto, QWidget* controle) {
        auto* l = new QLabel(texto, fraCampos());
        l->setBuddy(controle);
        grade->addWidget(l, linha, 0);
        grade->addWidget(controle, linha, 1);
        ++linha;
    };
    // A size of 0 leaves the box without a length limit, as for the price and IPI boxes; every box
    // is at least 30 average characters wide whatever its limit.
    auto caixa = [&](const char16_t* nome, const QString& texto, int tamanho, const QString& col,
                     const OpcoesCampo& o = {}) {
        auto* e = new QLineEdit(fraCampos());
        e->setObjectName(QString::fromUtf16(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 30);
        rotulo(texto, e);
        mapear(e, col, o);
        return e;
    };
    // The last item is selected at start; both lists here end with a single space, so a fresh form
    // shows the blank choice (index 4 of 5).
    auto lista = [&](const char16_t* nome, const QString& texto, const QStringList& itens,
                     const QString& col) {
        auto* c = new QComboBox(fraCampos());
        c->setObjectName(QString::fromUtf16(nome));
        c->addItems(itens);
        c->setCurrentIndex(int(itens.size()) - 1);
        rotulo(texto, c);
        mapear(c, col);
        return c;
    };
    // Builds the options given to mapear for the numeric boxes: the message of an invalid entry
    // and, for price and IPI, a unit.
    auto numero = [](const QString& mensagem, const QString& unidade = {}) {
        OpcoesCampo o;
        o.mensagemInvalido = mensagem;
        o.unidade = unidade;
        return o;
    };

    // The key box is read-only and takes focus only by a click, so Tab passes over it; it becomes
    // the key control that shows the key proposed under the ProximaChave rule.
    auto* txtCodigo = new QLineEdit(fraCampos());
    txtCodigo->setObjectName(u"txtCodigo"_s);
    txtCodigo->setReadOnly(true);
    txtCodigo->setFocusPolicy(Qt::ClickFocus);
    rotulo(u"Código"_s, txtCodigo);
    definirControleChave(txtCodigo);

    // The Alcan code is required on insert only (see the exigir calls below), and this box gets
    // the focus when an insert starts.
    txtAlcan_ = caixa(u"txtAlcan", u"KORVALD"_s, 20, u"alcan"_s);
    QLineEdit* descricao = caixa(u"txtDescricao", u"Descrição"_s, 50, u"descrição"_s);
    caixa(u"txtAlcoa", u"Santa Marina"_s, 10, u"alcoa"_s);
    caixa(u"txtUdineze", u"Blindex"_s, 10, u"udineze"_s);
    caixa(u"txtFermax", u"Outro"_s, 10, u"fermax"_s);
    QComboBox* un = lista(u"cboUN", u"UN/PÇ/PR/MT"_s, {u"UN"_s, u"PÇ"_s, u"PR"_s, u"MT"_s, u" "_s},
                          u"un/pç/pr/Mt"_s);
    QComboBox* pc = lista(u"cboPC", u"PÇ/ROLO/EMBG/PR"_s,
                          {u"PÇ"_s, u"ROLO"_s, u"EMBG"_s, u"PR"_s, u" "_s}, u"pç/rolo/embg/pr"_s);
    // Qtd, price and IPI carry number options, but only Qtd is also required; a price or IPI left
    // out of the stored values becomes 0 in transferirCampos.
    QLineEdit* qtd = caixa(u"txtQtd", u"Qtd final Emb/Rolo"_s, 10, u"quantidade final emb/rolo"_s,
                           numero(u"Preencha corretamente o campo Qtd final Emb/Rolo."_s));
    caixa(u"txtPrcCusto", u"Preço Custo"_s, 0, u"precocusto"_s,
          numero(u"Preencha corretamente o valor."_s, u"R$"_s));
    caixa(u"txtIPI", u"IPI"_s, 0, u"ipi"_s,
          numero(u"Preencha corretamente o preço de IPI com um valor numérico"_s, u"%"_s));

    // The supplier in use: four options over a hidden box that holds the
    // stored value, so the record protocol shows, compares and stores it.
    auto* quadro = new QGroupBox(u"No orçamento, optar pelo acessório:"_s, fraCampos());
    auto* lq = new QVBoxLayout(quadro);
    // Button ids follow the legend order 0..3, so an id indexes valoresMarca directly: id 2
    // ("Blindex") stores "Udineze".
    optMarca_ = new QButtonGroup(this);
    const QStringList legendas{u"KORVALD"_s, u"Santa Marina"_s, u"Blindex"_s, u"Outro"_s};
    for (int i = 0; i < legendas.size(); ++i) {
        auto* o = new QRadioButton(legendas.at(i), quadro);
        o->setObjectName(u"optMarca"_s + QString::number(i));
        optMarca_->addButton(o, i);
        lq->addWidget(o);
    }
    // Button 0 starts checked and the hidden box starts with the first value of valoresMarca, so
    // the two agree before any record is shown.
    optMarca_->button(0)->setChecked(true);
    grade->addWidget(quadro, linha++, 0, 1, 2);
    txtMarca_ = new QLineEdit(fraCampos());
    txtMarca_->setObjectName(u"txtMarca"_s);
    txtMarca_->hide();
    txtMarca_->setText(valoresMarca().constFirst());
    OpcoesCampo marca;
    marca.naGrade = false;
    mapear(txtMarca_, u"marca"_s, marca);
    // idToggled fires for the button losing its check as well as for the one gaining it; only the
    // gaining one writes, so the hidden box ends with the checked option's value.
    connect(optMarca_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            txtMarca_->setText(valoresMarca().value(id));
    });

    // The picture occupies column 2 over the first six rows, with its button on row 6 and the
    // raise box from row 7, to the right of the fields.
    picFigura_ = new QLabel(fraCampos());
    picFigura_->setObjectName(u"picFigura"_s);
    picFigura_->setFixedSize(200, 160);
    picFigura_->setAlignment(Qt::AlignCenter);
    picFigura_->setFrameShape(QFrame::Box);
    grade->addWidget(picFigura_, 0, 2, 6, 1);
    mapear(picFigura_, u"desenho"_s);
    auto* cmdPic = new QPushButton(u"Abrir Desenho"_s, fraCampos());
    cmdPic->setObjectName(u"cmdPic"_s);
    grade->addWidget(cmdPic, 6, 2);
    connect(cmdPic, &QPushButton::clicked, this, [this] { escolherFigura(picFigura_); });

    auto* altera = new QGroupBox(fraCampos());
    auto* la = new QGridLayout(altera);
    auto* explica =
        new QLabel(u"Altera todos os preços dos acessórios em um único clique."_s, altera);
    txtAlterar_ = new QLineEdit(altera);
    txtAlterar_->setObjectName(u"txtAlterar"_s);
    // Kept when Incluir and Cancelar clear the form, since the percentage is not a record field.
    txtAlterar_->setProperty("manterAoLimpar", true);
    auto* botao = new QPushButton(u"Acrescer em %"_s, altera);
    botao->setObjectName(u"AlteraP"_s);
    la->addWidget(explica, 0, 0, 1, 2);
    la->addWidget(txtAlterar_, 1, 0);
    la->addWidget(botao, 1, 1);
    grade->addWidget(altera, 7, 2, 3, 1);
    connect(botao, &QPushButton::clicked, this, &frmAcessorios::AlteraP);
    // textEdited is raised for typing but not for setText, so replacing a typed dot with a comma
    // does not run this slot again.
    connect(txtAlterar_, &QLineEdit::textEdited, this, [this](const QString& s) {
        if (s.contains(u'.'))
            txtAlterar_->setText(ui::pontoParaVirgula(s));
    });

    for (QAbstractButton* b : optMarca_->buttons())
        desativarSemRegistro(b);
    desativarSemRegistro(cmdPic);
    desativarSemRegistro(botao);
    desativarSemRegistro(txtAlterar_);
    // Checked in this order when storing: the Alcan code on insert only, the other four on both
    // insert and edit.
    exigir(txtAlcan_, u"Preencha corretamente o código do acessório Alcan."_s, true, false);
    exigir(descricao, u"Preencha corretamente a Descrição."_s);
    exigir(un, u"Preencha corretamente o campo Un/Pç/Par/Mt."_s);
    exigir(pc, u"Preencha corretamente o campo Pç/Rolo/Emb/Par."_s);
    exigir(qtd, u"Preencha corretamente o campo Qtd final Emb/Rolo."_s);
    definirPrimeiroCampo(txtAlcan_);

    iniciar();
}

void frmAcessorios::aoMostrar()
{
    // On insert the fields are cleared; the catalogue's supplier stays.
    if (txtMarca_->text().trimmed().isEmpty()) {
        // checkedId gives -1 when no button is checked, and std::max turns that into option 0
        // ("Alcan").
        const int id = std::max(0, optMarca_->checkedId());
        txtMarca_->setText(valoresMarca().value(id));
    }
    // Matches the stored value to its option: "Alcoa" gives 1 and checks "Santa Marina"; a value
    // not in valoresMarca gives -1, and the buttons stay as they were.
    const int i = int(valoresMarca().indexOf(txtMarca_->text().trimmed(), 0));
    if (i >= 0)
        optMarca_->button(i)->setChecked(true);
}

QVariantHash frmAcessorios::transferirCampos(bool inclusao) const
{
    // QHash::value also returns a null QVariant for an absent key, so the loop below adds price or
    // IPI as 0.0 even when the base left them out of the hash.
    QVariantHash v = FormularioRegistro::transferirCampos(inclusao);
    // An empty price or IPI is 0.
    for (const QString& c : {u"precocusto"_s, u"ipi"_s})
        if (v.value(c).isNull())
            v.insert(c, 0.0);
    return v;
}

// The key and the insert flag are not used: the same supplier value is written on every store,
// whether of a new record or of an edit.
db::Resultado frmAcessorios::gravarDependentes(QSqlDatabase banco, const QVariant&, bool)
{
    // One supplier for the whole catalogue, in the same transaction as the row.
    return db::definirMarcaAcessorios(banco, txtMarca_->text());
}

QString frmAcessorios::perguntaExclusao() const
{
    // Names the record by its Alcan code; a null code shows as an empty string in the question.
    return u"Deseja realmente excluir o acessório Alcan código "_s +
           valorAtual(u"alcan"_s).toString() + u"?"_s;
}

void frmAcessorios::AlteraP()
{
    // The raise must not meet unsaved fields: they are saved or dropped
    // first, or their old price would be written back over the raised one.
    if (inclusaoPendente()) {
        avisar(u"Para alterar os preços, grave ou cancele a inclusão pendente."_s, u"Inclusão"_s);
        return;
    }
    // The raise stops here when confirmarAlteracoes returns false, before the user is asked about
    // the raise.
    if (!confirmarAlteracoes())
        return;
    // The wait cursor is set before the question, and each early return below restores it with
    // CursorNormal before any further message.
    ui::CursorEspera();
    const auto r = ui::dialogos().mensagem(
        u"Você está prestes a alterar todos os preços dos acessórios. Deseja continuar ? "_s,
        ui::Icone::Informacao, u"Inclusão"_s, ui::Botoes::SimNao);
    // A "No" answer and a blank percentage both end here without a message.
    if (r != ui::Resposta::Sim || txtAlterar_->text().trimmed().isEmpty()) {
        ui::CursorNormal();
        return;
    }
    // When the text is not a number, the warning names the field and the text typed, and the focus
    // goes back to the box.
    const auto p = ui::lerNumeroDigitado(txtAlterar_->text());
    if (!p) {
        ui::CursorNormal();
        avisar(ui::mensagemNumeroInvalido(u"Acrescer em %"_s, txtAlterar_->text()), u"Inclusão"_s);
        txtAlterar_->setFocus();
        return;
    }
    const db::Resultado feito = db::acrescerPrecosAcessorios(armazem().banco(), *p);
    ui::CursorNormal();
    // On failure the box keeps its text so the raise can be tried again, and the database's
    // message is appended to the error.
    if (!feito) {
        ui::dialogos().mensagem(u"Não foi possível alterar os preços: "_s + feito.mensagem(),
                                ui::Icone::Erro, u"Inclusão"_s, ui::Botoes::Ok);
        return;
    }
    // Clearing the percentage means a second click stops at the blank check above instead of
    // repeating the raise.
    txtAlterar_->clear();
    Mostrar(); // the raised price
    ui::dialogos().mensagem(u"Suas alterações foram feitas com sucesso."_s);
    // The form closes; the parent sub-window goes with it.
    if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
        sub->close();
    else
        close();
}

} // namespace catalogue
