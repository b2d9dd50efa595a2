/*
 * Edits the company settings on a plain widget outside the record protocol. The constructor builds
 * one tab of captioned boxes, a state list and two picture panels, then calls Mostrar to fill them
 * from the database. Mostrar and Gravar read and write the settings as a column-to-value hash. The
 * logo and footer bytes are kept in members with one changed flag each, so Gravar sends a picture
 * only after a new file was chosen. resizeEvent keeps the tab widget centred at its preferred
 * size.
 */
#include "catalogue/frmconfig.h"

#include "db/conexao.h"
#include "db/configuracao.h"
#include "forms/figuras.h"
#include "platform/ui/dialogos.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace catalogue {

using forms::escolherArquivoFigura;

namespace {

// Empty bytes and bytes that fail to load both leave the pixmap null and clear the label;
// otherwise the picture is scaled to the label keeping its proportions, so a 1208 x 194 image
// fills the 604 x 97 panel.
void mostrarFigura(QLabel* l, const QByteArray& bytes)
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

frmConfig::frmConfig(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"frmConfig"_s);
    setWindowTitle(u"Configurações"_s);
    sstConfig_ = new QTabWidget(this);
    sstConfig_->setObjectName(u"sstConfig"_s);
    auto* aba = new QWidget(sstConfig_);
    sstConfig_->addTab(aba, u"Dados da Empresa"_s);
    auto* grade = new QGridLayout(aba);
    int linha = 0;
    // Every box is at least 40 average characters wide whatever its length limit, with its caption
    // as buddy in the column to its left.
    auto caixa = [&](const char16_t* nome, const QString& rotulo, int tamanho) {
        auto* e = new QLineEdit(aba);
        e->setObjectName(QString::fromUtf16(nome));
        e->setMaxLength(tamanho);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40);
        auto* l = new QLabel(rotulo, aba);
        l->setBuddy(e);
        grade->addWidget(l, linha, 0);
        grade->addWidget(e, linha, 1);
        ++linha;
        return e;
    };
    txtNomeEmpresa_ = caixa(u"txtNomeEmpresa", u"Nome da Empresa"_s, 100);
    txtEndereco_ = caixa(u"txtEndereco", u"Endereço"_s, 100);
    txtCidade_ = caixa(u"txtCidade", u"Cidade"_s, 50);
    cboEstado_ = new QComboBox(aba);
    cboEstado_->setObjectName(u"cboEstado"_s);
    cboEstado_->setEditable(true);
    // NoInsert keeps typed text out of the list; the trailing " " item is the blank choice that
    // Mostrar selects when no state is stored.
    cboEstado_->setInsertPolicy(QComboBox::NoInsert);
    cboEstado_->addItems({u"AC"_s, u"AL"_s, u"AM"_s, u"AP"_s, u"BA"_s, u"CE"_s, u"DF"_s,
                          u"ES"_s, u"GO"_s, u"MA"_s, u"MG"_s, u"MS"_s, u"MT"_s, u"PA"_s,
                          u"PB"_s, u"PE"_s, u"PI"_s, u"PR"_s, u"RJ"_s, u"RN"_s, u"RO"_s,
                          u"RR"_s, u"RS"_s, u"SC"_s, u"SE"_s, u"SP"_s, u"TO"_s, u" "_s});
    cboEstado_->setEditText(u"SP"_s);
    auto* lUf = new QLabel(u"UF"_s, aba);
    lUf->setBuddy(cboEstado_);
    grade->addWidget(lUf, linha, 0);
    grade->addWidget(cboEstado_, linha++, 1);
    // Room for a mobile number with its area code and an extension.
    txtTelefone_ = caixa(u"txtTelefone", u"Telefone"_s, 30);
    txtFax_ = caixa(u"txtFax", u"Fax"_s, 30);

    // Each panel has a fixed size, so a loaded picture is scaled to it instead of resizing the
    // grid.
    auto figura = [&](const char16_t* nome, const QString& rotulo, QSize tamanho) {
        auto* l = new QLabel(aba);
        l->setObjectName(QString::fromUtf16(nome));
        l->setFixedSize(tamanho);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        grade->addWidget(new QLabel(rotulo, aba), linha, 0);
        grade->addWidget(l, linha++, 1);
        return l;
    };
    picLogo_ = figura(u"picLogo", u"Logotipo"_s, QSize(604, 97));
    auto* cmdPic = new QPushButton(u"Carregar Imagem de Logotipo   (604 x 97 pixels)"_s, aba);
    cmdPic->setObjectName(u"cmdPic"_s);
    grade->addWidget(cmdPic, linha++, 1);
    Picture1_ = figura(u"Picture1", u"Rodapé"_s, QSize(604, 97));
    auto* picroda = new QPushButton(u"Carregar Imagem de Rodapé"_s, aba);
    picroda->setObjectName(u"picroda"_s);
    grade->addWidget(picroda, linha++, 1);
    // Cancelling the file choice leaves the old picture and its flag as they were; a chosen file
    // replaces the bytes and marks them to be sent by Gravar.
    connect(cmdPic, &QPushButton::clicked, this, [this] {
        if (const auto b = escolherArquivoFigura()) {
            logo_ = *b;
            logoTrocado_ = true;
            mostrarFigura(picLogo_, logo_);
        }
    });
    connect(picroda, &QPushButton::clicked, this, [this] {
        if (const auto b = escolherArquivoFigura()) {
            rodape_ = *b;
            rodapeTrocado_ = true;
            mostrarFigura(Picture1_, rodape_);
        }
    });
    sstConfig_->adjustSize();
    Mostrar();
}

void frmConfig::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tab widget keeps its preferred size and is centred, and std::max pins it to the top-left
    // when the window is smaller. Example: width 800 with a hint of 700 gives x = 50, while width
    // 600 gives -50, clamped to 0.
    const QSize t = sstConfig_->sizeHint();
    sstConfig_->setGeometry(std::max(0, (width() - t.width()) / 2),
                            std::max(0, (height() - t.height()) / 2), t.width(), t.height());
}

void frmConfig::Mostrar()
{
    const auto r = db::lerConfiguracao(db::ConexaoBanco::banco());
    // On a read error the fields keep what they held, and when there is no settings row Mostrar
    // returns without a message, leaving the fields as they are.
    if (!r) {
        ui::dialogos().mensagem(u"Não foi possível ler as configurações: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Configurações"_s, ui::Botoes::Ok);
        return;
    }
    if (!r->has_value())
        return;
    const QVariantHash& v = **r;
    // A null column shows as an empty box.
    auto texto = [&](const QString& c) {
        const QVariant x = v.value(c);
        return x.isNull() ? QString() : x.toString();
    };
    txtNomeEmpresa_->setText(texto(u"nome da empresa"_s));
    txtEndereco_->setText(texto(u"endereço empresa"_s));
    txtCidade_->setText(texto(u"cidade empresa"_s));
    // An empty stored state selects the " " item instead of leaving "SP" in the box.
    cboEstado_->setEditText(texto(u"uf empresa"_s).isEmpty() ? u" "_s : texto(u"uf empresa"_s));
    txtTelefone_->setText(texto(u"telefone empresa"_s));
    txtFax_->setText(texto(u"fax empresa"_s));
    logo_ = v.value(u"logotipo"_s).toByteArray();
    rodape_ = v.value(u"roda"_s).toByteArray();
    // The pictures now match the stored row, so the next Gravar sends neither until a new file is
    // chosen.
    logoTrocado_ = rodapeTrocado_ = false;
    mostrarFigura(picLogo_, logo_);
    mostrarFigura(Picture1_, rodape_);
}

bool frmConfig::Gravar()
{
    const std::pair<QWidget*, QString> exigidos[] = {
        {txtNomeEmpresa_, u"Preencha corretamente a Empresa."_s},
        {txtEndereco_, u"Preencha corretamente o Endereço."_s},
        {txtCidade_, u"Preencha corretamente a Cidade."_s},
        {cboEstado_, u"Preencha corretamente o Estado."_s},
        {txtTelefone_, u"Preencha corretamente o Telefone."_s},
    };
    // A workshop may have no fax. Every blank field is named at once.
    QStringList faltas;
    QWidget* primeiro = nullptr;
    for (const auto& [controle, mensagem] : exigidos) {
        // The state is read from the list's current text; every other required control is a
        // QLineEdit.
        const QString t = controle == cboEstado_ ? cboEstado_->currentText()
                                                 : static_cast<QLineEdit*>(controle)->text();
        if (t.trimmed().isEmpty()) {
            faltas << mensagem;
            if (!primeiro)
                primeiro = controle;
        }
    }
    // Example: with Empresa and Cidade blank, one warning lists both messages on separate lines
    // and the focus goes to Empresa.
    if (!faltas.isEmpty()) {
        ui::dialogos().mensagem(faltas.join(u'\n'), ui::Icone::Aviso, u"Gravação"_s,
                                ui::Botoes::Ok);
        primeiro->setFocus();
        return false;
    }
    // The fax is stored even when blank, and the state is cut to its first two characters.
    QVariantHash v{{u"nome da empresa"_s, txtNomeEmpresa_->text()},
                   {u"endereço empresa"_s, txtEndereco_->text()},
                   {u"cidade empresa"_s, txtCidade_->text()},
                   {u"uf empresa"_s, cboEstado_->currentText().left(2)},
                   {u"telefone empresa"_s, txtTelefone_->text()},
                   {u"fax empresa"_s, txtFax_->text()}};
    // An unchanged picture is left out of the hash, so gravarConfiguracao is not given its bytes.
    if (logoTrocado_)
        v.insert(u"logotipo"_s, logo_);
    if (rodapeTrocado_)
        v.insert(u"roda"_s, rodape_);
    const db::Resultado r = db::gravarConfiguracao(db::ConexaoBanco::banco(), v);
    // On failure the changed flags stay set, so another Gravar still sends the new pictures.
    if (!r) {
        ui::dialogos().mensagem(u"Não foi possível gravar o registro: "_s + r.mensagem(),
                                ui::Icone::Erro, u"Gravação"_s, ui::Botoes::Ok);
        return false;
    }
    logoTrocado_ = rodapeTrocado_ = false;
    return true;
}

} // namespace catalogue
