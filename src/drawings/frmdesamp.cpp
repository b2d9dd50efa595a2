/*
 * Sets up the enlarged-drawings record form on the figura table and adapts the shared record-form
 * flow. definicaoFiguras gives the table, key, order and search texts. The constructor maps the
 * fields, and the overrides adjust inclusion, deletion, navigation, validation and the values
 * written. The three hidden cell fields hold the row's A, B and C item values: validar requires
 * them numeric, transferirCampos writes them (zero on inclusion), and Renomear uses them for the
 * standard file name. Pictures come from frmDes: trocarDesenho goes to cmdPic_Click, which puts
 * the file into the mapped picture label, and fazerPadrao goes to Renomear.
 */
#include "drawings/frmdesamp.h"

#include "db/conexao.h"
#include "db/figuras.h"
#include "drawings/frmdes.h"
#include "platform/files/atualizacao.h"
#include "platform/files/figuras.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace drawings {

namespace {

// Describes the figura table to the record form. The numero key is generated automatically. Rows
// are ordered and searched by produto, and the search matches the whole text, not just a prefix.
forms::FormularioRegistro::Definicao definicaoFiguras()
{
    forms::FormularioRegistro::Definicao d;
    d.tabela = u"figura"_s;
    d.colunaChave = u"numero"_s;
    d.regraChave = forms::RegraChave::Automatica;
    d.colunaOrdem = u"produto"_s;
    d.titulo = u"Formulário de desenhos para relatórios ampliados"_s;
    d.perguntaPesquisa = u"Digite o perfil:"_s;
    d.colunaPesquisaTexto = u"produto"_s;
    d.pesquisaPorPrefixo = false;
    d.mensagemMover = u"Para mover o registro, grave ou cancele a inclusão pendente."_s;
    return d;
}

// Letters naming the three cells, used in their object names, accessible names and validation
// messages. Index i pairs with column a2, b2 or c2 in that order.
const char16_t* const kLetras[3] = {u"A", u"B", u"C"};

} // namespace

FrmDesAmp::FrmDesAmp(QWidget* parent) : FormularioRegistro(definicaoFiguras(), parent)
{
    setObjectName(u"FrmDesAmp"_s);
    auto* g = new QGridLayout(fraCampos());

    Text1_ = new QLineEdit(fraCampos());
    Text1_->setObjectName(u"Text1"_s);
    Text1_->setReadOnly(true);
    Text1_->setProperty("manterAoLimpar", true);
    Text1_->setMinimumWidth(420);
    g->addWidget(Text1_, 0, 0, 1, 3);

    num_ = new QLineEdit(fraCampos());
    num_->setObjectName(u"num"_s);
    num_->setReadOnly(true);
    num_->setFocusPolicy(Qt::ClickFocus);
    g->addWidget(new QLabel(u"Número Controle"_s, fraCampos()), 1, 0);
    g->addWidget(num_, 1, 1);
    // num_ only shows the key: it is read-only because the key rule is Automatica.
    definirControleChave(num_);

    produto_ = new QLineEdit(fraCampos());
    produto_->setObjectName(u"produto"_s);
    produto_->setMaxLength(10);
    // The field starts read-only. The inclusaoPendenteChanged connection below makes it editable
    // only while an inclusion is pending, so an existing row's product cannot be retyped.
    produto_->setReadOnly(true);
    connect(produto_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typed text is upper-cased at once. The cursor position is saved and restored because
        // setText would move the cursor to the end.
        const int pos = produto_->cursorPosition();
        produto_->setText(t.toUpper());
        produto_->setCursorPosition(pos);
    });
    g->addWidget(new QLabel(u"Produto"_s, fraCampos()), 2, 0);
    g->addWidget(produto_, 2, 1);
    mapear(produto_, u"produto"_s);

    // The item cells the drawing applies to: kept with the row, not shown.
    const char16_t* colunas[3] = {u"a2", u"b2", u"c2"};
    for (int i = 0; i < 3; ++i) {
        cel_[i] = new QLineEdit(fraCampos());
        cel_[i]->setObjectName(u"cel"_s + QString::fromUtf16(kLetras[i]));
        cel_[i]->setAccessibleName(u"Célula "_s + QString::fromUtf16(kLetras[i]));
        cel_[i]->setVisible(false);
        // Shown from the row; validar and transferirCampos read them.
        forms::OpcoesCampo o;
        o.somenteLeitura = true;
        o.naGrade = false;
        mapear(cel_[i], QString::fromUtf16(colunas[i]), o);
    }

    PicProduto_ = new QLabel(fraCampos());
    PicProduto_->setObjectName(u"PicProduto"_s);
    PicProduto_->setFixedSize(420, 300);
    PicProduto_->setFrameShape(QFrame::Box);
    PicProduto_->setAlignment(Qt::AlignCenter);
    g->addWidget(PicProduto_, 3, 0, 1, 3);
    mapear(PicProduto_, u"figura"_s);

    auto* cmdPic = new QPushButton(u"Trocar Imagem"_s, fraCampos());
    cmdPic->setObjectName(u"cmdPic"_s);
    cmdPic->setAutoDefault(false);
    g->addWidget(cmdPic, 4, 0);
    connect(cmdPic, &QPushButton::clicked, this, &FrmDesAmp::TrocarImagem);

    connect(this, &FormularioRegistro::inclusaoPendenteChanged, this,
            [this](bool pendente) { produto_->setReadOnly(!pendente); });
    definirPrimeiroCampo(produto_);
    // iniciar runs only after every field is mapped and the first field is set; the header line is
    // read after that.
    iniciar();
    mostrarCabecalho();
}

void FrmDesAmp::mostrarCabecalho()
{
    const db::ResultadoDe<QString> cabecalho = db::cabecalhoFiguras(db::ConexaoBanco::banco());
    // On a failed read the line is cleared and the error shown, so no header from an earlier read
    // stays on screen.
    if (!cabecalho) {
        Text1_->clear();
        ui::dialogos().mensagem(cabecalho.mensagem(), ui::Icone::Erro, {}, ui::Botoes::Ok);
        return;
    }
    Text1_->setText(*cabecalho);
}

void FrmDesAmp::Incluir()
{
    FormularioRegistro::Incluir();
    // The base class may not start an inclusion. Only once one is pending are the cells set to
    // "0", so the new row passes validar's numeric check.
    if (!inclusaoPendente())
        return;
    for (QLineEdit* c : cel_)
        c->setText(u"0"_s);
    produto_->setFocus();
}

void FrmDesAmp::Excluir()
{
    // With no pending inclusion and an empty product there is no row to delete, so nothing
    // happens.
    if (!inclusaoPendente() && produto_->text().trimmed().isEmpty())
        return;
    FormularioRegistro::Excluir();
}

void FrmDesAmp::Anterior()
{
    // Moving is ignored while an inclusion is pending; the row must be saved or cancelled first.
    if (!inclusaoPendente())
        FormularioRegistro::Anterior();
}

void FrmDesAmp::Proximo()
{
    if (!inclusaoPendente())
        FormularioRegistro::Proximo();
}

bool FrmDesAmp::validar(bool inclusao)
{
    if (!FormularioRegistro::validar(inclusao))
        return false;
    // The base checks run first. Then each cell must parse with db::valorCelula, and the first one
    // that fails stops the save and names its letter.
    for (int i = 0; i < 3; ++i) {
        if (!db::valorCelula(cel_[i]->text())) {
            ui::dialogos().mensagem(u"Preencha corretamente a Célula "_s +
                                        QString::fromUtf16(kLetras[i]) +
                                        u" com um valor numérico."_s,
                                    ui::Icone::Aviso, {}, ui::Botoes::Ok);
            return false;
        }
    }
    if (produto_->text().trimmed().isEmpty()) {
        ui::dialogos().mensagem(u"Coloque o código do Produto."_s, ui::Icone::Erro, {},
                                ui::Botoes::Ok);
        // Focus moves to the product only when adding, since the field is read-only otherwise.
        if (inclusao)
            produto_->setFocus();
        return false;
    }
    return true;
}

QVariantHash FrmDesAmp::transferirCampos(bool inclusao) const
{
    // The code is trimmed and upper-cased and written to both produto and produto2.
    const QString codigo = produto_->text().trimmed().toUpper();
    QVariantHash v{{u"produto"_s, codigo}, {u"produto2"_s, codigo}};
    const char16_t* colunas[3] = {u"a2", u"b2", u"c2"};
    // A new row always stores 0 in each cell. An edited row stores the parsed value, or 0 when the
    // text does not parse.
    for (int i = 0; i < 3; ++i)
        v.insert(QString::fromUtf16(colunas[i]),
                 inclusao ? 0.0 : db::valorCelula(cel_[i]->text()).value_or(0.0));
    // A picture chosen with "Trocar Imagem" goes with the row.
    const QVariantHash base = FormularioRegistro::transferirCampos(inclusao);
    // Of the base values only figura is kept; every other value written is the one built here.
    if (base.contains(u"figura"_s))
        v.insert(u"figura"_s, base.value(u"figura"_s));
    return v;
}

void FrmDesAmp::aoMostrar()
{
    // The header is read again each time the form is shown, so it follows the current table.
    mostrarCabecalho();
}

QString FrmDesAmp::mensagemNaoEncontrado(const QString& resposta) const
{
    return u"O perfil "_s + resposta + u" não foi encontrado"_s;
}

QString FrmDesAmp::perguntaExclusao() const
{
    return u"Deseja realmente excluir o perfil "_s + produto_->text() + u"?"_s;
}

void FrmDesAmp::TrocarImagem()
{
    auto* d = new frmDes(this);
    // The chooser deletes itself when closed. open() shows it window-modal and returns at once, so
    // the two slots run later, when a button emits.
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &frmDes::trocarDesenho, this, &FrmDesAmp::cmdPic_Click);
    connect(d, &frmDes::fazerPadrao, this, &FrmDesAmp::Renomear);
    d->open();
}

void FrmDesAmp::cmdPic_Click(const QString& arquivo)
{
    QFile f(arquivo);
    QByteArray bytes;
    // The bytes are read once and test-loaded into a pixmap, so only data that decodes as a
    // picture is taken. The same bytes then go to definirFigura, keeping the file's own encoding.
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    QPixmap p;
    if (bytes.isEmpty() || !p.loadFromData(bytes))
        return; // a missing or unreadable picture leaves the image as it was
    definirFigura(PicProduto_, bytes);
}

void FrmDesAmp::Renomear(const QString& arquivo)
{
    // The name comes from the trimmed, upper-cased code and the three cell values, with 0 for any
    // cell that does not parse. An empty name is reported as a code too short.
    const QString nome = files::nomeFiguraPadrao(
        produto_->text().trimmed().toUpper(), db::valorCelula(cel_[0]->text()).value_or(0),
        db::valorCelula(cel_[1]->text()).value_or(0), db::valorCelula(cel_[2]->text()).value_or(0));
    const QString pasta = files::pastaFigurasGravacao();
    if (nome.isEmpty()) {
        ui::dialogos().mensagem(u"O código do produto é curto demais para dar nome a uma figura "
                                u"padrão."_s,
                                ui::Icone::Aviso, {}, ui::Botoes::Ok);
    } else if (pasta.isEmpty()) {
        ui::dialogos().mensagem(u"A pasta de figuras não foi encontrada."_s, ui::Icone::Erro, {},
                                ui::Botoes::Ok);
    } else {
        // An existing file is found through acharArquivo, so its current name is the one replaced.
        // Otherwise the copy goes into the picture folder under the new name. The question asked
        // depends on which case applies.
        QString destino = files::acharArquivo(pasta, nome);
        const bool existe = !destino.isEmpty();
        if (!existe)
            destino = QDir(pasta).filePath(nome);
        const QString pergunta =
            existe
                ? u"Já existe uma figura com esse nome no diretório 'JPG' dentro de ORNA, deseja "
                  u"apagá-la e fazer desta figura uma figura padrão?"_s
                : u"Deseja aproveitar essa Imagem de agora em diante para o sistema sempre for "
                  u"calculado esse produto ?"_s;
        if (ui::dialogos().mensagem(pergunta, ui::Icone::Nenhum, {}, ui::Botoes::SimNao) ==
            ui::Resposta::Sim) {
            // substituirPorCopia returns its error text, and an empty string means the copy
            // succeeded.
            if (const QString erro = files::substituirPorCopia(arquivo, destino); !erro.isEmpty())
                ui::dialogos().mensagem(u"A figura padrão não foi gravada. "_s + erro,
                                        ui::Icone::Erro, {}, ui::Botoes::Ok);
        }
    }
    // Whether or not a standard picture was written, the chosen file also becomes the row's
    // picture.
    cmdPic_Click(arquivo);
}

} // namespace drawings
