#pragma once
// The demonstration workshop as plain data, written into a database by
// demo::preencherDemo. Formulas use a decimal point, as the product form
// stores them.

#include <QList>

namespace demo {

// Shape of a profile's cross-section, for its catalogue picture.
enum class Secao { U, Cantoneira, Trilho, Chata, TuboRedondo, TuboRetangular, Especial };

struct PerfilDemo {
    const char16_t* codigo;
    const char16_t* descricao;
    const char16_t* especie;
    double grama;      // kg per metre
    double precoMetro; // price per metre
    double barra;      // bar length, metres
    double estoque;    // bars in stock
    Secao secao;
};

struct AcessorioDemo {
    const char16_t* codigo;      // the shop's own code
    const char16_t* santaMarina; // supplier codes
    const char16_t* blindex;
    const char16_t* outro;
    const char16_t* descricao;
    const char16_t* unidade;
    const char16_t* embalagem;
    double porEmbalagem; // units per package, > 0
    double custo;        // price of one package
    double ipi;          // percent
};

struct VidroDemo {
    const char16_t* nome;
    double venda; // per square metre
    double custo;
};

struct AcabamentoDemo {
    int seq;
    const char16_t* tipo;
    const char16_t* cor;
    const char16_t* ral;
    double preco; // per kilogram
};

struct PrecoAluminioDemo {
    double tubolar, solido, solNat, usinado, contraMarco; // cash price per kilogram
};

struct SobraDemo {
    const char16_t* perfil;
    double medida;
    double qtde;
    bool disponivel;
};

struct LinhaPerfilDemo {
    const char16_t* perfil;
    const char16_t* medida; // formula of the cut length
    double desconto;
    double divisao;
    const char16_t* qtde; // formula of the number of cuts
    const char16_t* grau;
    double barra;
};

struct LinhaVidroDemo {
    const char16_t* largura;
    const char16_t* altura;
    const char16_t* qtde;
    const char16_t* tela;
};

struct LinhaAcessorioDemo {
    const char16_t* codigo;
    const char16_t* qtde;
    const char16_t* tipo;
};

struct VariavelDemo {
    const char16_t* nome;
    const char16_t* ligacao; // " " outside any link group
    const char16_t* observacao;
    double minimo;
    double maximo;
    const char16_t* formula; // its own name for a measure typed per item
};

struct ProdutoDemo {
    const char16_t* codigo;
    const char16_t* descricao;
    const char16_t* ajuda;
    QList<LinhaPerfilDemo> perfis;
    QList<LinhaVidroDemo> vidros;
    QList<LinhaAcessorioDemo> acessorios;
    QList<VariavelDemo> variaveis;
    int desenhoPaineis;   // panes in the product picture
    bool desenhoBandeira; // transom in the product picture
};

struct ClienteDemo {
    const char16_t* empresa;
    const char16_t* cnpj;
    const char16_t* ie;
    const char16_t* nome;
    const char16_t* endereco;
    const char16_t* bairro;
    const char16_t* cidade;
    const char16_t* uf;
    const char16_t* cep;
    const char16_t* telefone;
    const char16_t* fax;
    const char16_t* rg;
    const char16_t* cpf;
    const char16_t* email;
};

struct EmpresaDemo {
    const char16_t* nome;
    const char16_t* endereco;
    const char16_t* cidade;
    const char16_t* uf;
    const char16_t* telefone;
    const char16_t* fax;
};

struct CampoTextoDemo {
    const char16_t* coluna;
    const char16_t* texto;
};

// A value typed for a plain-input variable or a link-group member of an item.
struct MedidaDemo {
    const char16_t* variavel;
    const char16_t* valor; // decimal point
};

struct ItemDemo {
    const char16_t* produto;
    double largura;
    double altura;
    int qtde;
    double larg2;
    double alt2;
    const char16_t* localizacao;
    const char16_t* ferragem;
    const char16_t* vidro;
    QList<MedidaDemo> medidas; // group members not listed take their share ("0")
};

struct OrcamentoDemo {
    int numero;
    int ano, mes, dia;
    int cliente; // 1-based position in clientes()
    const char16_t* obra;
    int pedidoCliente;
    const char16_t* vidro;
    int acabamento; // seq of the finish
    double maoObraPorcento;
    QList<ItemDemo> itens;
};

const QList<PerfilDemo>& perfis();
const QList<AcessorioDemo>& acessorios();
const QList<VidroDemo>& vidros();
const QList<AcabamentoDemo>& acabamentos();
PrecoAluminioDemo precoAluminio();
const QList<SobraDemo>& sobras();
const QList<ProdutoDemo>& produtos();
const QList<ClienteDemo>& clientes();
EmpresaDemo empresa();
const QList<CampoTextoDemo>& propostaModelo();
const QList<OrcamentoDemo>& orcamentos();

} // namespace demo
