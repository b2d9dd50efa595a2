#pragma once
// The quote store: everything the quote window reads and writes (quote
// headers in `vendas`, items in `itens vendas calculo`, item variables in
// `itens variavel`, the additional bars in `sobras2` and accessories in
// `Ace2`) and the lists it offers
// (customers, finishes, glass, products). Headless: no widget includes.
//
// Every value is a bound parameter. A save is one transaction that allocates
// the sale number and the item number inside it, so two workstations starting
// a quote at the same time never share a number.

#include "db/resultado.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace db {

// The row of `vendas` as the quote window shows and saves it.
struct CabecalhoVenda {
    qint64 numero = 0;                   // sequencia vendas
    QDate data;                          // data venda
    qint64 cliente = 0;                  // cliente vendas (0: typed by hand)
    QString nomeCliente;                 // nome cliente
    QString obra;                        // obra
    qint64 nvenda = 0;                   // txtnvenda
    QString vidro;                       // Vidro
    std::optional<qint64> pintura;       // tipo pintura (null: none stored)
    double porcent = 0;                  // mao obra porcent
    double reais = 0;                    // mao obra reais
    QString ajuda = QStringLiteral("0"); // ajuda produto: first character "1" = stored away
};

// One row of `itens vendas calculo`.
struct ItemVenda {
    qint64 sequencia = 0; // sequencia item venda
    qint64 venda = 0;     // codigo venda
    QString produto;
    double largura = 0;
    double altura = 0;
    qint64 qtde = 0;
    double bandeira1 = 0;
    double bandeira2 = 0;
    QString localizacao;
    QString cm;  // hardware finish code
    QString arr; // product description (first 49 characters stored)
    QString vidro;
};

// One variable of an item (`itens variavel`) or of a product (`variaveis`).
struct VariavelItem {
    qint64 sequencia = 0; // key in `itens variavel`; 0 for a product definition
    QString variavel;
    QString ligacao;
    QString observacao;
    double lminimo = 0;
    double lmaximo = 0;
    QString formula; // the measure or formula as stored
};

// The variables to write with an item.
struct VariaveisPendentes {
    // true: `linhas` are the item's stored rows (updated by their key);
    // false: the item's stored rows are replaced by `linhas`.
    bool armazenadas = false;
    QString produto;
    QList<VariavelItem> linhas;
};

// One item to write with its variables.
struct ItemGravacao {
    ItemVenda item; // sequencia 0 or less: a new item (its number is allocated here)
    std::optional<VariaveisPendentes> variaveis;
};

// What one save of the quote window writes.
struct GravacaoVenda {
    bool nova = false; // insert a new quote (its number is allocated here)
    CabecalhoVenda cabecalho;
    // The item added or changed since the last save. A new item carries
    // sequencia 0 (allocated here); a changed one its stored number.
    std::optional<ItemVenda> item;
    // Its variables; nullopt leaves the stored ones alone.
    std::optional<VariaveisPendentes> variaveis;
    // Further items, written after `item`, in this order.
    QList<ItemGravacao> itens;
};

// What a save stored.
struct VendaGravada {
    qint64 numero = 0;   // the sale number stored
    qint64 item = 0;     // the item number stored last (0 when no item)
    QList<qint64> itens; // the item numbers stored, in the order written
};

enum class ListaVendas { Ativas, Armazenadas };

// A read that fails answers its failure, never an empty list or "not found".

// Sale numbers of the active or stored-away quotes, ascending.
[[nodiscard]] ResultadoDe<QList<qint64>> listarVendas(QSqlDatabase banco, ListaVendas lista);
// Headers of the same list, ascending (the grid view).
[[nodiscard]] ResultadoDe<QList<CabecalhoVenda>> cabecalhosVendas(QSqlDatabase banco,
                                                                  const QList<qint64>& numeros);
// nullopt when no quote has that number.
[[nodiscard]] ResultadoDe<std::optional<CabecalhoVenda>> lerVenda(QSqlDatabase banco,
                                                                  qint64 numero);
[[nodiscard]] ResultadoDe<bool> vendaExiste(QSqlDatabase banco, qint64 numero);
// The number a new quote would get now (largest + 1, 1 when none). Only a
// proposal: the save allocates the number.
qint64 proximaVenda(QSqlDatabase banco);
qint64 proximoItem(QSqlDatabase banco);

// Items of a quote, ascending item number.
[[nodiscard]] ResultadoDe<QList<ItemVenda>> itensDaVenda(QSqlDatabase banco, qint64 venda);
// The stored variables of an item (sale AND item), key order, with the
// product of the first row (empty when none).
struct VariaveisDoItem {
    QString produto;
    QList<VariavelItem> linhas;
};
[[nodiscard]] ResultadoDe<VariaveisDoItem> variaveisDoItem(QSqlDatabase banco, qint64 venda,
                                                           qint64 item);
// A product's variable definitions (`variaveis`), stored order; the formula
// is `formulav`.
[[nodiscard]] ResultadoDe<QList<VariavelItem>> variaveisDoItemDoProduto(QSqlDatabase banco,
                                                                        const QString& produto);

// Saves the header, the pending item and its variables in one transaction.
// On failure nothing is stored and the failure tells why.
[[nodiscard]] ResultadoDe<VendaGravada> gravarVenda(QSqlDatabase banco, const GravacaoVenda& g);

// Deletes one item of a quote and its variables (sale AND item), one
// transaction.
[[nodiscard]] Resultado excluirItem(QSqlDatabase banco, qint64 venda, qint64 item);

// Replaces the first character of `ajuda produto` by "1" (armazenar) or "0".
[[nodiscard]] Resultado armazenarVenda(QSqlDatabase banco, qint64 numero, bool armazenar);

// Quotes whose customer name begins with `prefixo` (case ignored; `%` and
// `_` typed by the user are taken literally; a `*` is a wildcard as users
// of the old search typed it), active and stored alike, ascending number.
[[nodiscard]] ResultadoDe<QList<CabecalhoVenda>> localizarVendas(QSqlDatabase banco,
                                                                 const QString& prefixo);

// ------------------------------------------------------------- lists
struct ClienteLista {
    qint64 codigo = 0;
    QString nome;
    QString empresa; // empresa cliente (empty when none)
};
[[nodiscard]] ResultadoDe<QList<ClienteLista>> listarClientes(QSqlDatabase banco);

struct Acabamento {
    qint64 seq = 0;
    QString cor, ral, tipo;
    // "seq - cor - ral - tipo", the entry of the finish lists.
    QString texto() const;
};
[[nodiscard]] ResultadoDe<QList<Acabamento>> listarAcabamentos(QSqlDatabase banco);
// nullopt when no finish has that seq.
[[nodiscard]] ResultadoDe<std::optional<Acabamento>> acabamento(QSqlDatabase banco, qint64 seq);

// Glass names of `precos vidros`, stored order.
[[nodiscard]] ResultadoDe<QStringList> listarVidros(QSqlDatabase banco);

struct ProdutoLista {
    QString produto;
    QString descricao;
    QString descricao2; // null -> empty
    bool temDescricao2 = false;
};
[[nodiscard]] ResultadoDe<QList<ProdutoLista>> listarProdutos(QSqlDatabase banco);
// nullopt when no product matches.
[[nodiscard]] ResultadoDe<std::optional<ProdutoLista>> acharProduto(QSqlDatabase banco,
                                                                    const QString& codigo);
[[nodiscard]] ResultadoDe<std::optional<ProdutoLista>>
produtoPorDescricao(QSqlDatabase banco, const QString& descricao);
// Empty when the product has no picture (or is not stored).
[[nodiscard]] ResultadoDe<QByteArray> figuraProduto(QSqlDatabase banco, const QString& codigo);
// The observation of a product's variable; nullopt when not found.
[[nodiscard]] ResultadoDe<std::optional<QString>>
observacaoVariavel(QSqlDatabase banco, const QString& produto, const QString& variavel);

// ------------------------------------------------- additional bars (sobras2)
struct BarraAdicional {
    qint64 sequencia = 0;
    QString perfil;
    double medida = 0;
    double qtde = 0;
    bool comprar = false;
};
[[nodiscard]] ResultadoDe<QList<BarraAdicional>> barrasDaVenda(QSqlDatabase banco, qint64 venda);
// perfilExiste (whether a profile code is in the catalogue) is in db/produtos.h.
// Inserts a bar; answers its key (from the insert itself).
[[nodiscard]] ResultadoDe<qint64> incluirBarra(QSqlDatabase banco, qint64 venda,
                                               const BarraAdicional& b);
// Changes / deletes the bar of that key only when it belongs to `venda`.
[[nodiscard]] Resultado alterarBarra(QSqlDatabase banco, qint64 venda, const BarraAdicional& b);
[[nodiscard]] Resultado excluirBarra(QSqlDatabase banco, qint64 venda, qint64 sequencia);

// ------------------------------------------ additional accessories (Ace2)
// `perfil Ace2` holds the accessory code (`alcan`), `qtde Ace2` the quantity
// and `Usado` -1 when it is to be bought; `medida Ace2` is written 0.
struct AcessorioAdicional {
    qint64 sequencia = 0;
    QString acessorio;
    double qtde = 0;
    bool comprar = false;
};
[[nodiscard]] ResultadoDe<QList<AcessorioAdicional>> acessoriosDaVenda(QSqlDatabase banco,
                                                                       qint64 venda);
// Whether an accessory code is in the catalogue (`alcan`).
[[nodiscard]] ResultadoDe<bool> acessorioExiste(QSqlDatabase banco, const QString& codigo);
// Inserts an accessory line; answers its key.
[[nodiscard]] ResultadoDe<qint64> incluirAcessorio(QSqlDatabase banco, qint64 venda,
                                                   const AcessorioAdicional& a);
// Changes / deletes the line of that key only when it belongs to `venda`.
[[nodiscard]] Resultado alterarAcessorio(QSqlDatabase banco, qint64 venda,
                                         const AcessorioAdicional& a);
[[nodiscard]] Resultado excluirAcessorio(QSqlDatabase banco, qint64 venda, qint64 sequencia);

} // namespace db
