#pragma once
// Loose bar orders (`pedido`, `itens pedido`, `Ped`): reading, the weights
// and prices of an order, and its writes, each one transaction. Headless.

#include "db/dinheiro.h"
#include "db/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {

struct CabecalhoPedido {
    qint64 numero = 0;
    QString cliente;
    QString totalSolido, totalTubolar, totalUsinado, totalCmNatural, totalGeral; // as stored
    QString corAnodizacao;
    QString valorTotalAnodizacao;
};

struct LinhaPedido {
    qint64 chave = 0; // sequencia itens pedido; 0 for a line not stored
    QString perfil;
    double quantidade = 0;
    double tamanho = 0;
    double kgBarra = 0;
    double kgTotal = 0;
};

struct PerfilPedido {
    QString perfil;
    double grama = 0;
    QString especie;
};

// The money in fixed point: each kind's kilograms (to the tenth of a gram)
// times its price per kilogram, rounded to four places, ties to even.
struct TotaisPedido {
    double solido = 0, tubular = 0, usinado = 0, cmNatural = 0, geral = 0; // kg
    Dinheiro rsSolido, rsTubular, rsUsinado, rsCmNatural, rsTotal;
    bool comAcabamento = false; // a finish was chosen and priced
    Dinheiro rsAnodizacao;
    Dinheiro rsAluminioAnodizacao;
};

// Every read answers its value or the failure that kept it from being read
// (never an empty list for an unreadable table); every write answers its
// Resultado with a Portuguese message or the driver's text.

// Order numbers, ascending.
ResultadoDe<QList<qint64>> numerosPedidos(QSqlDatabase banco);
// nullopt: no such order.
ResultadoDe<std::optional<CabecalhoPedido>> lerPedido(QSqlDatabase banco, qint64 numero);
// The order's lines, newest first (as the grid shows them).
ResultadoDe<QList<LinhaPedido>> linhasPedido(QSqlDatabase banco, qint64 numero);
// The number a new order would get now (largest + 1); only a proposal: the
// number is allocated when the order is stored.
qint64 numeroPedidoProposto(QSqlDatabase banco);

// The catalogue profile whose `perfil` or `perfilantigo` equals `codigo`
// (case ignored); nullopt when none.
ResultadoDe<std::optional<PerfilPedido>> acharPerfilPedido(QSqlDatabase banco,
                                                           const QString& codigo);

// Names of the catalogue's customers, for the customer list.
ResultadoDe<QStringList> nomesClientesPedido(QSqlDatabase banco);

// The finish choices "seq - cor - ral - tipo", in `seq` order.
ResultadoDe<QStringList> acabamentosPedido(QSqlDatabase banco);

// The weights by kind and prices of `numero` with the finish `acabamento`
// (a text of acabamentosPedido; blank for none).
ResultadoDe<TotaisPedido> calcularTotaisPedido(QSqlDatabase banco, qint64 numero,
                                               const QString& acabamento);

// Stores a new order under the first free number from `numeroProposto`;
// answers the number allocated.
ResultadoDe<qint64> criarPedido(QSqlDatabase banco, const QString& cliente, qint64 numeroProposto);
// Changes the customer of a stored order.
Resultado gravarClientePedido(QSqlDatabase banco, qint64 numero, const QString& cliente);
// Recomputes the totals and stores them (with the finish) in the order row;
// answers the totals stored.
ResultadoDe<TotaisPedido> atualizarPedido(QSqlDatabase banco, qint64 numero,
                                          const QString& acabamento);
// Adds a line to a stored order and stores its new totals, in one transaction.
Resultado incluirLinhaPedido(QSqlDatabase banco, qint64 numero, const LinhaPedido& linha,
                             const QString& acabamento);
// Rewrites line `linha.chave` of the order, and its totals, in one transaction.
Resultado alterarLinhaPedido(QSqlDatabase banco, qint64 numero, const LinhaPedido& linha,
                             const QString& acabamento);
// Deletes line `chave` of the order, and stores its totals, in one transaction.
Resultado excluirLinhaPedido(QSqlDatabase banco, qint64 numero, qint64 chave,
                             const QString& acabamento);
// Deletes the order and its lines in one transaction.
Resultado excluirPedido(QSqlDatabase banco, qint64 numero);
// Makes `numero` the order to print (the one row of `Ped`).
Resultado marcarPedidoParaImpressao(QSqlDatabase banco, qint64 numero);

} // namespace db
