/*
 * Builds the leftover form over table `sobras`: a read-only key box, a profile code kept in
 * capitals, a positive length in metres, a positive piece count, a "Usar" check box, the profile's
 * picture and six read-only kilogram totals. FormularioRegistro drives navigation and storage
 * through the overrides here. aoMostrar reloads the picture for the shown row. validar adds a
 * catalogue check after the base checks. aposAlteracao recomputes the totals, which the
 * constructor also fills once before calling iniciar().
 */
#include "catalogue/frmsobras.h"

#include "db/conexao.h"
#include "platform/ui/numeros.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalogue {

using forms::FormularioRegistro;
using forms::OpcoesCampo;
using forms::RegraChave;

namespace {

// The key column is filled by the next-key rule, and the search question asks for the profile and
// looks in "perfil sobras" with prefix search turned off.
FormularioRegistro::Definicao definicaoSobras()
{
    FormularioRegistro::Definicao d;
    d.tabela = u"sobras"_s;
    d.colunaChave = u"sequencia sobras"_s;
    d.regraChave = RegraChave::ProximaChave;
    d.titulo = u"Sobras"_s;
    d.perguntaPesquisa = u"Digite o Perfil:"_s;
    d.naoEncontrado = u"Perfil não encontrado"_s;
    d.colunaPesquisaTexto = u"perfil sobras"_s;
    d.pesquisaPorPrefixo = false;
    return d;
}

} // namespace

frmSobras::frmSobras(QWidget* parent) : FormularioRegistro(definicaoSobras(), parent)
{
    setObjectName(u"frmSobras"_s);
    auto* grade = new QGridLayout(fraCampos());
    int linha = 0;
    // Each call puts its label and control on the current grid row and then advances `linha`, so
    // the order of the calls below sets the order of the rows; the buddy lets the label's mnemonic
    // move the focus to the control.
    auto rotulo = [&](const QString& texto, QWidget* controle) {
        auto* l = new QLabel(texto, fraCampos());
        l->setBuddy(controle);
        grade->addWidget(l, linha, 0);
        grade->addWidget(controle, linha, 1);
        ++linha;
    };
    auto caixa = [&](const char16_t* nome, const QString& texto) {
        auto* e = new QLineEdit(fraCampos());
        e->setObjectName(QString::fromUtf16(nome));
        rotulo(texto, e);
        return e;
    };

    // The code box is read-only and takes the focus only by a click, so Tab skips it;
    // definirControleChave hands it to the base form as the key control.
    txtCodigo_ = caixa(u"txtCodigo", u"Código"_s);
    txtCodigo_->setReadOnly(true);
    txtCodigo_->setFocusPolicy(Qt::ClickFocus);
    definirControleChave(txtCodigo_);

    txtPerfil_ = caixa(u"txtPerfil", u"Perfil"_s);
    txtPerfil_->setMaxLength(30);
    // Profile codes are kept in capitals.
    OpcoesCampo maiusculas;
    maiusculas.maiusculas = true;
    mapear(txtPerfil_, u"perfil sobras"_s, maiusculas);

    // A length and a number of pieces: positive numbers, "." typed as ",".
    QLineEdit* medida = caixa(u"txtMedida", u"Medida"_s);
    OpcoesCampo opMedida;
    opMedida.positivo = true;
    opMedida.unidade = u"m"_s;
    opMedida.mensagemInvalido = u"Preencha corretamente a Medida."_s;
    mapear(medida, u"medida sobra"_s, opMedida);

    QLineEdit* qtde = caixa(u"txtQtde", u"Qtde"_s);
    OpcoesCampo opQtde;
    opQtde.positivo = true;
    opQtde.mensagemInvalido = u"Preencha corretamente a Qtde."_s;
    mapear(qtde, u"Qtde sobras"_s, opQtde);

    auto* usar = new QCheckBox(u"Usar"_s, fraCampos());
    usar->setObjectName(u"chkUsar"_s);
    grade->addWidget(usar, linha++, 0, 1, 2);
    mapear(usar, u"usado"_s);
    auto* explicacao = new QLabel(
        u"Ao clicar nesta caixa de seleção, este perfil, que para esta obra já calculada, é um "
        u"perfil sobra,  será aproveitado para o cálculo da próxima obra. Mas Atenção!! Esteja "
        u"certo de que todos perfis selecionados estarão disponíveis para o próximo cálculo."_s,
        fraCampos());
    explicacao->setObjectName(u"lblUsar"_s);
    explicacao->setWordWrap(true);
    explicacao->setMaximumWidth(360);
    grade->addWidget(explicacao, linha++, 0, 1, 2);

    picPerfil_ = new QLabel(fraCampos());
    picPerfil_->setObjectName(u"picPerfil"_s);
    picPerfil_->setFixedSize(160, 120);
    picPerfil_->setAlignment(Qt::AlignCenter);
    picPerfil_->setFrameShape(QFrame::Box);
    // The picture sits in column 2 and spans rows 0–4, which are code, profile, length, pieces and
    // "Usar".
    grade->addWidget(picPerfil_, 0, 2, 5, 1);

    auto* quadro = new QGroupBox(u"Sobras em estoque (kg)"_s, fraCampos());
    auto* gt = new QGridLayout(quadro);
    const char16_t* nomes[6] = {u"txtTubular",       u"txtSolido", u"txtUzinado",
                                u"txtSolidoNatural", u"txtCmCant", u"txtTotalSobras"};
    const QString rotulos[6] = {u"Tubular"_s,   u"Sólido"_s,
                                u"Usinado"_s,   u"Sólido Natural"_s,
                                u"CM e Cant"_s, u"Total Sobras sem pedaços e sem cavacos."_s};
    // Index i links three lists: nomes, rotulos and the order of valores in atualizarTotais. For
    // example, index 5 is txtTotalSobras and shows t.total. Every box is read-only, right-aligned
    // and marked with the property manterAoLimpar.
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(quadro);
        e->setObjectName(QString::fromUtf16(nomes[i]));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setProperty("manterAoLimpar", true);
        auto* l = new QLabel(rotulos[i], quadro);
        l->setBuddy(e);
        gt->addWidget(l, i, 0);
        gt->addWidget(e, i, 1);
        totais_[i] = e;
    }
    grade->addWidget(quadro, linha++, 0, 1, 3);

    exigir(txtPerfil_, u"Preencha corretamente o Perfil."_s);
    exigir(medida, u"Preencha corretamente a Medida."_s);
    exigir(qtde, u"Preencha corretamente a Qtde."_s);
    definirPrimeiroCampo(txtPerfil_);

    // The totals are read before iniciar(), so the kilogram boxes are already filled when the form
    // first opens.
    atualizarTotais();
    iniciar();
}

void frmSobras::atualizarTotais()
{
    const db::ResultadoDe<TotaisSobras> lidos = calcularTotaisSobras(armazem().banco());
    // If the read fails, the message is shown and the boxes keep their previous text.
    if (!lidos) {
        avisar(lidos.mensagem(), u"Erro"_s);
        return;
    }
    const TotaisSobras& t = *lidos;
    const double valores[6] = {t.tubular, t.solido, t.uzinado, t.solidoNatural, t.cmCant, t.total};
    for (int i = 0; i < 6; ++i)
        totais_[i]->setText(ui::medidaBr(valores[i]));
}

QString frmSobras::perguntaExclusao() const
{
    return u"Deseja realmente excluir a sobra do perfil "_s +
           valorAtual(u"perfil sobras"_s).toString() + u"?"_s;
}

void frmSobras::aoMostrar()
{
    // The picture is cleared first, so an insert, a row without a profile or a profile without a
    // usable picture never shows the previous row's image.
    picPerfil_->clear();
    if (inclusaoPendente())
        return;
    const QVariant perfil = valorAtual(u"perfil sobras"_s);
    if (perfil.isNull())
        return;
    const auto figura = db::figuraDoPerfil(armazem().banco(), perfil.toString());
    QPixmap p;
    // A failed look-up, empty data or bytes that QPixmap cannot decode all leave the box blank; a
    // loaded image is scaled into the 160×120 box and keeps its aspect ratio.
    if (figura && !figura->isEmpty() && p.loadFromData(*figura))
        picPerfil_->setPixmap(
            p.scaled(picPerfil_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool frmSobras::validar(bool inclusao)
{
    // The base checks (required fields, positive numbers) run first, and the catalogue is queried
    // only when they pass.
    if (!FormularioRegistro::validar(inclusao))
        return false;
    const auto existe = db::perfilCadastrado(armazem().banco(), txtPerfil_->text());
    // A failed query is treated the same as an unregistered profile: the save is refused and the
    // focus returns to the profile box.
    if (!existe || !*existe) {
        avisar(u"O perfil "_s + txtPerfil_->text().trimmed() + u" não está cadastrado em Perfis."_s,
               u"Gravação"_s);
        txtPerfil_->setFocus();
        return false;
    }
    return true;
}

void frmSobras::aposAlteracao()
{
    atualizarTotais();
}

} // namespace catalogue
