/*
 * Builds the customer record form on the shared record base. The definition sets the table, a
 * proposed next key and a search by code or by name prefix. The constructor lays out captioned
 * boxes, a state list and filtered CEP and phone boxes, maps each one to a column, and calls
 * iniciar. Deleting a customer also deletes its quotes through excluirDependentes.
 */
#include "catalogue/frmclientes.h"

#include "db/exclusao.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace catalogue {

using forms::Filtro;
using forms::FormularioRegistro;
using forms::OpcoesCampo;
using forms::RegraChave;

namespace {

// A numeric answer is compared with the key, any other by prefix of the name, ignoring case: "12"
// finds customer 12, and "sil" finds the first name beginning with "Sil".
FormularioRegistro::Definicao definicaoClientes()
{
    FormularioRegistro::Definicao d;
    d.tabela = u"clientes"_s;
    d.colunaChave = u"sequencia cliente"_s;
    d.regraChave = RegraChave::ProximaChave;
    d.titulo = u"Clientes"_s;
    d.perguntaPesquisa = u"Digite o nome ou o código do cliente:"_s;
    d.naoEncontrado = u"Cliente não encontrado"_s;
    d.colunaPesquisaNumero = u"sequencia cliente"_s;
    d.colunaPesquisaTexto = u"nome cliente"_s;
    d.pesquisaPorPrefixo = true;
    return d;
}

} // namespace

frmClientes::frmClientes(QWidget* parent) : FormularioRegistro(definicaoClientes(), parent)
{
    setObjectName(u"frmClientes"_s);
    auto* grade = new QGridLayout(fraCampos());
    int linha = 0;
    auto rotulo = [&](const QString& texto, QWidget* controle) {
        auto* l = new QLabel(texto, fraCampos());
        l->setBuddy(controle);
        grade->addWidget(l, linha, 0);
        grade->addWidget(controle, linha, 1);
        ++linha;
    };
    // The box accepts at most `tamanho` characters and is drawn 4 characters wider than that, so
    // the 40-character name box gets room for 44.
    auto caixa = [&](const char16_t* nome, const QString& texto, const char16_t* coluna,
                     int tamanho, const OpcoesCampo& opcoes = {}) {
        auto* e = new QLineEdit(fraCampos());
        e->setObjectName(QString::fromUtf16(nome));
        e->setMaxLength(tamanho);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * (tamanho + 4));
        rotulo(texto, e);
        mapear(e, QString::fromUtf16(coluna), opcoes);
        return e;
    };
    auto filtrado = [](Filtro f, const QString& mensagem) {
        OpcoesCampo o;
        o.filtro = f;
        o.mensagemInvalido = mensagem;
        return o;
    };

    txtCodigo_ = new QLineEdit(fraCampos());
    txtCodigo_->setObjectName(u"txtCodigo"_s);
    txtCodigo_->setReadOnly(true);
    txtCodigo_->setFocusPolicy(Qt::ClickFocus);
    rotulo(u"Código"_s, txtCodigo_);
    definirControleChave(txtCodigo_);

    QLineEdit* empresa = caixa(u"txtEmpresa", u"Empresa"_s, u"empresa cliente", 40);
    caixa(u"txtCGC", u"CGC"_s, u"cgc empresa", 18);
    caixa(u"txtIE", u"Inscrição Estadual"_s, u"ie empresa", 19);
    QLineEdit* nome = caixa(u"txtNome", u"Nome"_s, u"nome cliente", 40);
    caixa(u"txtEndereco", u"Endereço"_s, u"endereco cliente", 40);
    caixa(u"txtBairro", u"Bairro"_s, u"bairro cliente", 30);
    caixa(u"txtCidade", u"Cidade"_s, u"cidade cliente", 30);

    // NoInsert keeps a typed state out of the list; "SP" is the default, and the trailing " " item
    // gives a blank choice.
    auto* estado = new QComboBox(fraCampos());
    estado->setObjectName(u"cboEstado"_s);
    estado->setEditable(true);
    estado->setInsertPolicy(QComboBox::NoInsert);
    estado->addItems({u"AC"_s, u"AL"_s, u"AM"_s, u"AP"_s, u"BA"_s, u"CE"_s, u"DF"_s,
                      u"ES"_s, u"GO"_s, u"MA"_s, u"MG"_s, u"MS"_s, u"MT"_s, u"PA"_s,
                      u"PB"_s, u"PE"_s, u"PI"_s, u"PR"_s, u"RJ"_s, u"RN"_s, u"RO"_s,
                      u"RR"_s, u"RS"_s, u"SC"_s, u"SE"_s, u"SP"_s, u"TO"_s, u" "_s});
    estado->setEditText(u"SP"_s);
    rotulo(u"UF"_s, estado);
    OpcoesCampo uf;
    // Only the first two characters are stored, so a typed "SPX" is stored as "SP".
    uf.prefixo = 2;
    mapear(estado, u"uf cliente"_s, uf);

    // Telephone numbers and the CEP take no letters.
    caixa(u"txtCEP", u"CEP"_s, u"cep cliente", 9,
          filtrado(Filtro::Cep, u"Preencha corretamente o CEP."_s));
    // Room for a mobile number with its area code and an extension.
    QLineEdit* telefone = caixa(u"txtTelefone", u"Telefone"_s, u"telefone cliente", 30,
                                filtrado(Filtro::Telefone, u"Preencha corretamente o Telefone."_s));
    caixa(u"txtFAX", u"FAX"_s, u"fax cliente", 30,
          filtrado(Filtro::Telefone, u"Preencha corretamente o FAX."_s));
    caixa(u"txtRG", u"RG"_s, u"rg cliente", 14);
    caixa(u"txtCPF", u"CPF"_s, u"cpf cliente", 14);
    caixa(u"txtEmail", u"E-mail"_s, u"e-mail cliente", 40);

    // A private customer has no company: a new customer needs a name, and an
    // existing one keeps a name or a company.
    exigirQuando(nome, u"Preencha corretamente o Nome."_s, [empresa](bool inclusao) {
        // Example: an edit with company "ACME" and a blank name is accepted, but an edit with both
        // blank shows the name message; a new customer needs a name whatever the company.
        return inclusao || empresa->text().trimmed().isEmpty();
    });
    // The telephone is required on both insert and edit, and it is checked after the name.
    exigir(telefone, u"Preencha corretamente o Telefone."_s);
    // An insert puts the focus on Empresa, the first box after the read-only code.
    definirPrimeiroCampo(empresa);

    iniciar();
}

QString frmClientes::perguntaExclusao() const
{
    // The code in the question is the key read as an integer; a null key would show as 0.
    return u"ATENÇÃO: Ao excluir este cliente, todos os orçamentos relacionados ao mesmo serão "
           u"excluídos automaticamente. Deseja realmente excluir o cliente código "_s +
           QString::number(chaveAtual().toLongLong()) + u"?"_s;
}

db::Resultado frmClientes::excluirDependentes(QSqlDatabase banco, const QVariant& chave)
{
    // The key is converted to an integer for the deletion of the quotes, and the routine's result
    // is returned unchanged.
    return db::excluirVendasDoCliente(banco, chave.toLongLong());
}

} // namespace catalogue
