#pragma once
// The in-memory job of one calculation.
//
// A calculation reads everything it needs once (carregarTrabalho), computes
// every list in memory over the structures below, and then writes every
// working and report table (gravarTrabalho), all inside ONE transaction that
// holds the database's write lock from before the first read: the job lands
// whole or the previous job stays whole, and two calculations never interleave. Steps are plain
// functions over a Trabalho&; none of them touches the database.
//
// Conventions:
// - Codes (products, profiles, accessories, glass types) compare without
//   regard to case: the hashes of Catalogo are keyed by chaveCodigo(code).
// - Lengths in metres, weights in kilograms, double precision.
// - Lists keep the order in which the database returned them (stored order,
//   i.e. key order, unless a comment says otherwise); output lists are written
//   in list order, so list order is the stored order of the new job.
// - Progress and the status caption go through Trabalho::avancar / legenda;
//   messages are appended to Trabalho::mensagens, in order, for the caller
//   to show: a step that stops appends its message and returns false.

#include "calc/barras.h" // PrecosAluminio, Sobra, LinhaRelSobras
#include "calc/mensagem.h"
#include "calc/planocorte.h" // BarraDiagrama, ResumoCorte
#include "db/resultado.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace calc {

struct CortePendente;

// The form under which codes are compared (case-insensitive).
inline QString chaveCodigo(const QString& codigo)
{
    return codigo.toUpper();
}

// ---------------------------------------------------------------- catalogue

struct Perfil {        // table perfil
    qint64 codigo = 0; // codigo perfil
    QString perfil;
    double grama = 0;     // kg per metre
    double peso = 0;      // price per metre
    QString perfilAntigo; // perfilantigo
    QString especie;
};

struct Acessorio { // table acessorios
    QString alcan, alcoa, udineze, fermax;
    QString descricao;        // descrição
    QString unidade;          // un/pç/pr/Mt
    QString embalagem;        // pç/rolo/embg/pr
    double qtdeEmbalagem = 0; // quantidade final emb/rolo; an empty value reads as 0
    double precoCusto = 0;
    double ipi = 0;
};

struct LinhaPerfil {               // table produtos/perfil
    QString produto;               // produto perfil
    QString perfil;                // perfil produto
    QString medida1;               // formula of the length
    double medida2 = 0;            // discount
    std::optional<double> divisao; // divisao perfil; nullopt when empty
    QString qtde;                  // formula of the count
    QString grau;
    double tmbarra = 0;
    QString tipo;
};

struct LinhaVidro { // table produtos/vidros
    QString produto, medida1, medida2, qtde, tela;
};

struct LinhaAcessorio { // table produtos/acessorio
    QString produto;
    QString codigo; // descricao acessorio: the accessory's alcan code
    QString qtde;   // formula
    QString tipo;
};

struct Produto { // table produtos with its composition, lines in index/stored order
    QString produto;
    QList<LinhaPerfil> perfis;
    QList<LinhaVidro> vidros;
    QList<LinhaAcessorio> acessorios;
};

struct PrecoVidro {   // table precos vidros
    double preco = 0; // Preco, per m2
    double custo = 0; // Preco de custo, per m2
};

struct Acabamento { // table precos anodizacao
    qint64 seq = 0;
    QString tipo; // Anodização/Pintura
    QString cor, ral;
    double preco = 0; // Preço per kg
};

struct Catalogo {
    QHash<QString, Perfil> perfis;        // by chaveCodigo(perfil)
    QHash<QString, Acessorio> acessorios; // by chaveCodigo(alcan)
    // Catalogue products in stored order, followed (from index
    // produtosDoCatalogo on) by entries for codes that only the composition
    // tables name.
    QList<Produto> produtos;
    qsizetype produtosDoCatalogo = 0;
    QHash<QString, int> indiceProduto;      // chaveCodigo(produto) -> index in produtos
    QHash<QString, PrecoVidro> precosVidro; // by chaveCodigo(vidro without trailing blanks)
    QHash<qint64, Acabamento> acabamentos;  // by seq
    PrecosAluminio aluminio;                // first row of precos aluminio
    QString marca;                          // marca of the first acessorios row ("" when none)
    bool usarAntigo = false;                // usarantigo of the first perfil row

    const Perfil* perfil(const QString& codigo) const;
    const Acessorio* acessorio(const QString& codigo) const;
    const Produto* produto(const QString& codigo) const;
    const PrecoVidro* precoVidro(const QString& vidro) const;
};

// ------------------------------------------------------------ quote inputs

struct Item {             // itens vendas calculo (the sale's items, stored order)
    qint64 sequencia = 0; // sequencia item venda
    qint64 codigoVenda = 0;
    QString produto;
    double largura = 0, altura = 0, qtde = 0;
    double bandeira1 = 0, bandeira2 = 0, bandeira3 = 0;
    QString localizacao, cm, arr, vidro, produto2;
};

struct ItemVariavel { // itens variavel (the sale's rows, stored order)
    qint64 sequencia = 0;
    qint64 codigoVenda = 0;
    qint64 codigoItem = 0; // codigo item venda
    QString produto, variavel, ligacao, observacao;
    double lminimo = 0, lmaximo = 0;
    QString formula;
};

struct BarraAdicional { // sobras2 row of the sale
    QString perfil;
    double medida = 0;
    double qtde = 0;
    bool comprar = false; // usado -1: to be bought; 0: already available
};

struct AcessorioAdicional { // Ace2 row of the sale
    QString codigo;         // perfil Ace2: the accessory's alcan
    double qtde = 0;        // qtde Ace2: units
    bool comprar = false;   // Usado -1: to be bought; 0: already available
};

// The header values the quote window supplies.
struct Cabecalho {
    qint64 numeroVenda = 0;     // txtNumVenda (current quote number)
    qint64 chaveVenda = 0;      // sequencia vendas of the current quote row
    QString cliente;            // text of cboCliente: "00012 - Maria"
    QString obra;               // txtObra
    QString nvenda;             // txtnvenda ("0" when blank or not numeric)
    QString cor;                // text of CBOCor: seq - cor - ral - tipo
    double porcent = 0;         // txtPorcent
    double reais = 0;           // txtReais
    qint64 seqAcabamento = 0;   // seq read from cor
    double precoAcabamento = 0; // Preço of that finish
};

// ------------------------------------------------------------ job outputs

struct VariavelVenda { // variavel venda
    qint64 codigoVenda = 0, codigoItem = 0;
    QString produto, variavel, ligacao, observacao;
    double lminimo = 0, lmaximo = 0;
    double valor = 0; // valorFormula
};

struct ProdutoVenda {     // produtos/vendas
    qint64 sequencia = 0; // sequencia vendas: item key (sale number for bars to
                          // buy); 0 is written as null
    // A bar to buy of the quote (sobras2): it belongs to no item, even when
    // the sale number equals some item's key.
    bool barraAComprar = false;
    QString produto;                              // produto vendas
    QString perfil;                               // perfil vendas
    bool noCatalogo = false;                      // profile found in perfil: the columns marked (c)
                                                  // are written only when true, else null
    qint64 codigoPerfil = 0;                      // (c) Codigo perfil vendas
    QString especie;                              // (c) Especie perfil vendas
    QString grau;                                 // grau perfil vendas
    double medida = 0;                            // medida vendas
    double qtde = 0;                              // qtde vendas
    double totalQuilo = 0;                        // (c) total quilo vendas
    double precoPerfil = 0;                       // (c) preçoperfil
    double tmbarra = 0;                           // (c)
    QString cm;                                   // (c) the line's tipo
    double largura = 0, altura = 0, qtdeItem = 0; // (c) Largura, Altura, Qtde
    QString localizacao;                          // (c) only when not empty
    // Written by the bar cutting / additional bars; null while not set.
    std::optional<double> barras;           // barras vendas
    std::optional<double> tmBarras;         // tm barras
    std::optional<double> totalQuiloBarras; // total quilo barras vendas
    std::optional<double> preco;            // preço
};

struct VidroVenda {       // vidros/vendas (and, with other meanings, etiqueta)
    qint64 sequencia = 0; // item key
    QString produto, localizacao, vidro;
    QString vidroVendas; // the line's tela
    double largura = 0, altura = 0, qtde = 0;
    double m2 = 0;    // etiqueta: item height
    double total = 0; // etiqueta: item width
    double custo = 0; // prccusto (not in etiqueta)
    int linha = 0;    // etiqueta: the row's number among the item's glass rows (1..)
    int peca = 0;     // etiqueta: the piece's number within its row (1..)
};

struct AcessorioVenda {   // acessorio/vendas
    qint64 sequencia = 0; // Sequencia acessorio vend: item key (sale number for
                          // the quote's accessories to buy)
    // An accessory to buy of the quote (Ace2): it belongs to no item, even
    // when the sale number equals some item's key.
    bool acessorioAComprar = false;
    QString codigo, descricao, unidade, descricaoUn, produto, tipo;
    double qtdeEmbalagemVend = 0; // units per package
    double qtdeAcessorio = 0;     // units needed
    double qtdeEmbalagem = 0;     // packages
    double precoEmbalagem = 0;
    double totalPrecoEmbalagem = 0;
};

struct Figura { // figura
    QString produto;
    QByteArray bytes;
};

struct TotaisProduto { // produtos columns A, b, c
    QString produto;
    double a = 0, b = 0, c = 0;
};

struct RegistroGastos {        // the sale's gastos row (insert when absent, else refresh)
    QString clienteNovo;       // cliente on insert (NCliente)
    QString clienteAtualizado; // cliente on refresh (name without the code)
    QString obra;
    double qtdePecaCalculada = 0;
};

// Rows written by position: values in the column order of the schema's table
// (db::tabela(name)->colunas), one QVariant per column; a null QVariant is NULL.
using LinhasPorPosicao = QList<QVariantList>;

struct Trabalho {
    // -- read by carregarTrabalho
    Cabecalho cabecalho;
    Catalogo catalogo;
    QList<Item> itens;
    QList<ItemVariavel> itensVariavel;              // taken over (emptied) by the main calculation
    QList<BarraAdicional> barrasAdicionais;         // sobras2 of the sale, stored order
    QList<AcessorioAdicional> acessoriosAdicionais; // Ace2 of the sale, stored order
    // Leftover stock. At load: the whole table in key order. The bar cutting
    // replaces it (rows it creates have chave 0); the writer replaces the
    // table with this list, giving rows with chave 0 keys after
    // maiorChaveSobras in list order.
    QList<Sobra> sobras;
    qint64 maiorChaveSobras = 0;

    // -- produced by the steps
    QList<VariavelVenda> variaveisVenda;
    QList<ProdutoVenda> produtosVendas;
    QList<VidroVenda> vidrosVendas;
    QList<AcessorioVenda> acessoriosVendas;
    QList<LinhaRelSobras> relSobras;    // relsobras
    QList<BarraDiagrama> diagramaCorte; // relcorte
    QList<ResumoCorte> resumoCorte;     // resumocorte
    // The two above while a second thread still makes them (see
    // CalcularPlanoDeCorte); concluirPlanoDeCorte waits and fills them.
    std::shared_ptr<CortePendente> cortePendente;
    QList<Figura> figuras;
    QList<VidroVenda> etiquetas;
    LinhasPorPosicao pedidoAcessorios;    // pedidoacessoriosvendas
    LinhasPorPosicao pedidoProdutos;      // pedidoprodutosvendas
    LinhasPorPosicao relTotal;            // reltotal
    QList<TotaisProduto> totaisProduto;   // every product of the catalogue
    std::optional<RegistroGastos> gastos; // set by RegistrarGastos

    // -- progress (value shown on the bar; above 100 it is first lowered by 80)
    std::function<void(double valor, const QString& legenda)> aoProgredir;
    double progresso = 0;
    QString legendaAtual;
    void definirProgresso(double valor);
    void avancar(double passo);
    void legenda(const QString& texto);

    // -- what the job has to say, in order: warnings it went past and, last,
    // the message of a stop
    Mensagens mensagens;
};

// Reads the catalogue and the rows of sale `cab.chaveVenda` into `t`
// (t.cabecalho := cab). Fails with a Portuguese message when a table cannot
// be read.
[[nodiscard]] db::Resultado carregarTrabalho(const QSqlDatabase& banco, const Cabecalho& cab,
                                             Trabalho& t);

// Writes the job inside the caller's transaction (calcularObra's, which also
// covered the reads): empties and refills variavel venda,
// etiquetacorte, etiquetaacess, figura, produtos/vendas, vidros/vendas,
// acessorio/vendas, etiqueta, itens vendas (copy of t.itens), relsobras,
// pedidoacessoriosvendas, pedidoprodutosvendas, reltotal, sobras, venda;
// updates produto2 of the items, the report fields of configurações, the
// columns A, b, c of produtos, the impressao flags and the sale's gastos row.
// On failure the message holds the driver's text and the caller rolls back.
// The cutting diagram and comparison are written last: a second thread may
// still be making them (concluirPlanoDeCorte waits for it). The long lists are
// let go as soon as they are written (the job's memory at its peak).
[[nodiscard]] db::Resultado gravarTrabalho(const QSqlDatabase& banco, Trabalho& t);

} // namespace calc

// The rows of the job's lists hold only strings and numbers: a list that grows
// moves them as memory.
Q_DECLARE_TYPEINFO(calc::Item, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(calc::ItemVariavel, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(calc::VariavelVenda, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(calc::ProdutoVenda, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(calc::VidroVenda, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(calc::AcessorioVenda, Q_RELOCATABLE_TYPE);
