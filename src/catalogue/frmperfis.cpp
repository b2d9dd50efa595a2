/*
 * Builds the profile form on the generic record form. definicaoPerfis names the table and its key
 * and search rules, the constructor maps each control to a column and lists the required ones, and
 * the overrides adjust validation, the values written, and the steps around saving and deleting. A
 * new profile goes through Gravar, which looks up the code's existing bars and either adds stock
 * to the row with the same bar length or stores a further row. gravarDependentes and
 * excluirDependentes act on every row of the code during the base form's save and delete.
 */
#include "catalogue/frmperfis.h"

#include "db/perfis.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace catalogue {

using forms::FormularioRegistro;
using forms::OpcoesCampo;
using forms::RegraChave;

namespace {

// The key column codigo perfil follows the ProximaChaveAoGravar rule. Searches on perfil match the
// whole typed text, not a prefix.
FormularioRegistro::Definicao definicaoPerfis()
{
    FormularioRegistro::Definicao d;
    d.tabela = u"perfil"_s;
    d.colunaChave = u"codigo perfil"_s;
    d.regraChave = RegraChave::ProximaChaveAoGravar;
    d.colunaOrdem = u"perfil"_s;
    d.titulo = u"Perfis de Alumínio"_s;
    d.perguntaPesquisa = u"Digite o perfil:"_s;
    d.colunaPesquisaTexto = u"perfil"_s;
    d.pesquisaPorPrefixo = false;
    return d;
}

// The bar length used for the bar weight while it is still empty or 0.
constexpr double kMedidaPadrao = 6.0;

} // namespace

frmPerfis::frmPerfis(QWidget* parent) : FormularioRegistro(definicaoPerfis(), parent)
{
    setObjectName(u"frmPerfis"_s);
    auto* grade = new QGridLayout(fraCampos());
    int linha = 0;
    // Puts a label and its control in the next grid row. The buddy lets the label's mnemonic move
    // focus to the control.
    auto rotulo = [&](const QString& texto, QWidget* controle) {
        auto* l = new QLabel(texto, fraCampos());
        l->setBuddy(controle);
        grade->addWidget(l, linha, 0);
        grade->addWidget(controle, linha, 1);
        ++linha;
    };
    // A size of 0 leaves the length unlimited. Every box is at least 24 average characters wide.
    auto caixa = [&](const char16_t* nome, const QString& texto, int tamanho) {
        auto* e = new QLineEdit(fraCampos());
        e->setObjectName(QString::fromUtf16(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 24);
        rotulo(texto, e);
        return e;
    };
    // Options for a numeric field: the message for an invalid value, an optional unit, and a
    // decimal count that defaults to -1.
    auto numero = [](const QString& mensagem, const QString& unidade = {}, int decimais = -1) {
        OpcoesCampo o;
        o.mensagemInvalido = mensagem;
        o.unidade = unidade;
        o.decimais = decimais;
        return o;
    };
    // Shared by the code and the description, both mapped with uppercase on.
    OpcoesCampo maiusculas;
    maiusculas.maiusculas = true;

    txtPerfil_ = caixa(u"txtPerfil", u"Perfil"_s, 30);
    mapear(txtPerfil_, u"perfil"_s, maiusculas);

    cboEspecie_ = new QComboBox(fraCampos());
    cboEspecie_->setObjectName(u"cboEspecie"_s);
    cboEspecie_->addItems(
        {u"SOL"_s, u"SOL/CM"_s, u"SOLNAT"_s, u"TUB"_s, u"UZIN"_s, u"ACESS"_s, u" "_s});
    // The last item, a single space, is selected, so the species starts blank.
    cboEspecie_->setCurrentIndex(cboEspecie_->count() - 1);
    rotulo(u"Espécie"_s, cboEspecie_);
    mapear(cboEspecie_, u"especie"_s);

    txtGrama_ = caixa(u"txtGrama", u"Grama"_s, 0);
    mapear(txtGrama_, u"grama"_s, numero(u"Preencha corretamente o Grama"_s, u"kg/m"_s));
    txtmedida_ = caixa(u"txtmedida", u"Medida da barra"_s, 0);
    mapear(txtmedida_, u"medida"_s, numero(u"Preencha corretamente a Medida"_s, u"m"_s));

    lblPeso_ = new QLabel(fraCampos());
    lblPeso_->setObjectName(u"lblPeso"_s);
    lblPeso_->setFrameShape(QFrame::Panel);
    lblPeso_->setFrameShadow(QFrame::Sunken);
    rotulo(u"Peso/Barra"_s, lblPeso_);

    txtAntigo_ = caixa(u"txtAntigo", u"Descrição"_s, 50);
    mapear(txtAntigo_, u"perfilantigo"_s, maiusculas);
    txtQtde_ = caixa(u"txtQtde", u"Qtde. Atual"_s, 0);
    mapear(txtQtde_, u"qtatual"_s, numero(u"Preencha corretamente a Qtde. atual"_s));
    // The price per metre is stored in the column peso, with two decimals and the unit R$/m.
    txtprcmtbarra_ = caixa(u"txtprcmtbarra", u"Preço por Metro"_s, 0);
    mapear(txtprcmtbarra_, u"peso"_s,
           numero(u"Preencha corretamente o Preço por Metro."_s, u"R$/m"_s, 2));

    auto* obs = new QLabel(
        u"O Preço por metro terá por função onerar cada perfil, independentemente do seu peso, "
        u"por isso o cadastramento de preço de todos os códigos é necessário. Obs.: o cadastro "
        u"do valor do acabamento diferenciará o valor do mesmo perfil em outras cores. (Menu: "
        u"Cadastro / Preços / Acabamento)"_s,
        fraCampos());
    obs->setObjectName(u"lblObs"_s);
    obs->setWordWrap(true);
    obs->setFixedWidth(440);
    // The height is computed for the fixed 440 width so the wrapped text is not cut off.
    obs->setMinimumHeight(obs->heightForWidth(440));
    grade->addWidget(obs, linha++, 0, 1, 3);

    picFigura_ = new QLabel(fraCampos());
    picFigura_->setObjectName(u"picFigura"_s);
    picFigura_->setFixedSize(200, 160);
    picFigura_->setAlignment(Qt::AlignCenter);
    picFigura_->setFrameShape(QFrame::Box);
    // The picture sits in column 2, spanning rows 0 to 5 beside the first fields. Its mapping has
    // naGrade off.
    grade->addWidget(picFigura_, 0, 2, 6, 1);
    OpcoesCampo figura;
    figura.naGrade = false;
    mapear(picFigura_, u"figura"_s, figura);
    auto* cmdImg = new QPushButton(u"Abrir Desenho"_s, fraCampos());
    cmdImg->setObjectName(u"cmdImg"_s);
    grade->addWidget(cmdImg, 6, 2);
    connect(cmdImg, &QPushButton::clicked, this, [this] { escolherFigura(picFigura_); });
    // Abrir Desenho is disabled while no record is shown.
    desativarSemRegistro(cmdImg);

    // A change in either field recomputes the bar weight shown in lblPeso_.
    connect(txtGrama_, &QLineEdit::textChanged, this, &frmPerfis::atualizarPesoBarra);
    connect(txtmedida_, &QLineEdit::textChanged, this, &frmPerfis::atualizarPesoBarra);

    // The description and the price per metre are not required; transferirCampos fills them when
    // they are empty.
    exigir(txtPerfil_, u"Preencha corretamente o Perfil"_s);
    exigir(txtGrama_, u"Preencha corretamente o Grama"_s);
    exigir(cboEspecie_, u"Preencha corretamente a Espécie"_s);
    exigir(txtmedida_, u"Preencha corretamente a Medida"_s);
    // The stock may be unknown: an empty one is stored as 0 (a typed one
    // must still be a number).
    definirPrimeiroCampo(txtPerfil_);

    // iniciar runs last, after every control is mapped and every rule is set.
    iniciar();
}

// Shows grama times the bar length. An unreadable grama clears the label. An unreadable or zero
// length falls back to kMedidaPadrao, so grama 1,2 with an empty length shows 7,2 (1.2 × 6).
void frmPerfis::atualizarPesoBarra()
{
    const auto grama = ui::lerNumeroDigitado(txtGrama_->text());
    if (!grama) {
        lblPeso_->clear();
        return;
    }
    auto medida = ui::lerNumeroDigitado(txtmedida_->text());
    if (!medida || *medida == 0)
        medida = kMedidaPadrao;
    lblPeso_->setText(ui::numeroBrLivre(*grama * *medida));
}

bool frmPerfis::validar(bool inclusao)
{
    // The base checks run first. A new profile then passes, because Gravar decides between adding
    // stock and storing a further row.
    if (!FormularioRegistro::validar(inclusao))
        return false;
    if (inclusao)
        return true;
    // An edit keeps to the codes of the catalogue: renaming the shown row to
    // a code that does not exist needs Incluir.
    const QString codigo = txtPerfil_->text().trimmed().toUpper();
    // The typed code is compared with the shown row's code ignoring case, so retyping the same
    // code in lowercase still counts as the same row.
    if (codigo.compare(valorAtual(u"perfil"_s).toString().trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    const auto barras = db::barrasDoPerfil(armazem().banco(), codigo);
    // A failed lookup is reported as a save error and stops the save.
    if (!barras) {
        ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + barras.mensagem(),
                                ui::Icone::Erro, u"Gravação"_s, ui::Botoes::Ok);
        return false;
    }
    if (barras->isEmpty()) {
        avisar(u"O perfil "_s + codigo +
                   u" não foi salvo pois não está cadastrado. Para cadastrá-lo clique em Novo "
                   u"Perfil, preencha os campos e em seguida clique Salvar Perfil."_s,
               u"Gravação"_s);
    } else {
        // The row would silently join another profile's bars.
        avisar(u"O perfil "_s + codigo +
                   u" já está cadastrado e o código desta barra não pode ser trocado por ele. "
                   u"Para cadastrar outra medida de barra do perfil "_s +
                   codigo + u", clique em Incluir."_s,
               u"Gravação"_s);
    }
    // Both refusals leave the form as it is, with focus back on the code.
    txtPerfil_->setFocus();
    return false;
}

QVariantHash frmPerfis::transferirCampos(bool inclusao) const
{
    QVariantHash v = FormularioRegistro::transferirCampos(inclusao);
    // The code is stored trimmed and uppercased, so "  ab12 " becomes "AB12", whatever the mapped
    // field gave.
    const QString codigo = txtPerfil_->text().trimmed().toUpper();
    v.insert(u"perfil"_s, codigo);
    // A blank description takes the code; an empty price is 0.
    if (txtAntigo_->text().trimmed().isEmpty())
        v.insert(u"perfilantigo"_s, codigo);
    // A null value means the field was empty; such columns get 0 instead.
    if (v.value(u"peso"_s).isNull())
        v.insert(u"peso"_s, 0.0);
    if (v.value(u"qtatual"_s).isNull())
        v.insert(u"qtatual"_s, 0.0);
    return v;
}

// Runs during the save with the row's key as a number. The third argument is ignored, so new and
// edited rows alike copy their description to the rest of the code.
db::Resultado frmPerfis::gravarDependentes(QSqlDatabase banco, const QVariant& chave, bool)
{
    // What describes the profile is the same in every bar length of its code.
    return db::igualarDescricaoPerfil(banco, chave.toLongLong());
}

bool frmPerfis::Gravar()
{
    // An edit takes the base save unchanged.
    if (!inclusaoPendente())
        return FormularioRegistro::Gravar();
    // Validation runs here with inclusao true, before the database lookup.
    if (!validar(true))
        return false;
    const QString codigo = txtPerfil_->text().trimmed().toUpper();
    const auto barras = db::barrasDoPerfil(armazem().banco(), codigo);
    if (!barras) {
        ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + barras.mensagem(),
                                ui::Icone::Erro, u"Gravação"_s, ui::Botoes::Ok);
        return false;
    }
    // An unknown code is saved as a plain new row.
    if (barras->isEmpty())
        return FormularioRegistro::Gravar();

    // "Same length" compares numbers: "6,0" is the stored 6.
    const double medida = *ui::lerNumeroDigitado(txtmedida_->text());
    // Only the first row with the same length is used. With 10 bars stored and 5 typed, the
    // question offers a total of 15.
    for (const db::BarraPerfil& b : *barras) {
        if (b.medida != medida)
            continue;
        // An empty quantity adds 0.
        const double qtde = ui::lerNumeroDigitado(txtQtde_->text()).value_or(0);
        const auto r = ui::dialogos().mensagem(
            u"O Perfil "_s + codigo + u" cuja medida da barra é "_s + ui::numeroBrLivre(medida) +
                u" tem atualmente "_s + ui::numeroBrLivre(b.qtatual) +
                u" barras. Deseja adicionar mais "_s + ui::numeroBrLivre(qtde) +
                u" e totalizar "_s + ui::numeroBrLivre(b.qtatual + qtde) + u" barras?"_s,
            ui::Icone::Pergunta, QString(), ui::Botoes::SimNao);
        if (r != ui::Resposta::Sim) {
            // Declining drops the new record entirely; no second row with the same length is
            // saved.
            abandonarInclusao();
            return false;
        }
        // somarEstoque gets the existing row's key, the quantity, and the values
        // transferirCampos(true) produces for the form.
        const db::Resultado feito =
            db::somarEstoque(armazem().banco(), b.chave, qtde, transferirCampos(true));
        if (!feito) {
            ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + feito.mensagem(),
                                    ui::Icone::Erro, u"Gravação"_s, ui::Botoes::Ok);
            return false;
        }
        // The form finishes on the existing row's key, since no new row was created.
        concluirGravacao(b.chave);
        ui::dialogos().mensagem(u"Perfil salvo e quantidade de barras atualizada"_s,
                                ui::Icone::Informacao, u"Gravação"_s, ui::Botoes::Ok);
        return true;
    }
    // The code with another bar length: a further row.
    if (!FormularioRegistro::Gravar())
        return false;
    ui::dialogos().mensagem(u"Perfil salvo"_s, ui::Icone::Informacao, u"Gravação"_s,
                            ui::Botoes::Ok);
    return true;
}

void frmPerfis::Excluir()
{
    // Deletion is refused while the grid view is shown.
    if (!fraGrid()->isHidden()) {
        avisar(u"Para excluir algum perfil, alterne o modo de visualização."_s, u"Exclusão"_s);
        return;
    }
    // The call does nothing when no new record is pending, the current code is blank and rows
    // exist.
    if (!inclusaoPendente() && valorAtual(u"perfil"_s).toString().trimmed().isEmpty() &&
        quantidade() > 0)
        return;
    FormularioRegistro::Excluir();
}

db::Resultado frmPerfis::excluirDependentes(QSqlDatabase banco, const QVariant&)
{
    // Every row of the code goes, whatever its bar length.
    return db::excluirCodigoPerfil(banco, valorAtual(u"perfil"_s).toString());
}

QString frmPerfis::perguntaExclusao() const
{
    return u"Deseja realmente excluir o perfil "_s + valorAtual(u"perfil"_s).toString() + u"?"_s;
}

QString frmPerfis::mensagemNaoEncontrado(const QString& resposta) const
{
    // resposta is the searched text, echoed back in the message.
    return u"O perfil "_s + resposta + u" não foi encontrado"_s;
}

} // namespace catalogue
