#pragma once
// The purchase lists of a job: accessory packages grouped by code
// (pedidoacessoriosvendas) and bars grouped by profile and bar length
// (pedidoprodutosvendas). Both are rebuilt from the job's lists on every
// calculation; the accessory list runs first, then the bar list, then the
// totals, which read the accessory list.

#include "calc/dinheiro.h"
#include "calc/trabalho.h"

#include <QString>
#include <QVariantList>

namespace calc {

// One row of pedidoacessoriosvendas; linha() gives the values in the table's
// column order.
struct PedidoAcessorio {
    QString codigo;               // Codigo acessorio vend
    QString descricao;            // descricao acessorio
    double qtde = 0;              // qtde acessorio vend: units needed (sum of the code's rows)
    QString unidade;              // unidade acessorio vend
    QString descricaoUn;          // descricao un vend
    double qtdeEmbalagemVend = 0; // units per package
    double pacotes = 0;           // qtde embalagem: packages to buy
    double precoEmbalagem = 0;    // price of one package
    Dinheiro total;               // Total preco embalagem: packages x package price
    QString produto;              // produto acessorio vendas

    QVariantList linha() const;
    // Reads a row written by linha(); missing values read as 0 / "".
    static PedidoAcessorio deLinha(const QVariantList& l);
};

// One row of pedidoprodutosvendas.
struct PedidoBarra {
    qint64 venda = 0; // numvenda
    QString perfil;
    double barras = 0;   // bars to buy
    double tmBarras = 0; // bar length
    double peso = 0;     // grama x length x bars (0 for a profile missing from the catalogue)
    QString cliente;     // customer text of the quote
    QString obra;
    QVariant especie; // the profile's kind; null for a profile missing from the catalogue
    QString cor;      // colour text of the quote

    QVariantList linha() const;
    static PedidoBarra deLinha(const QVariantList& l);
};

// Packages for `unidades` units in packages of `porEmbalagem`: the quotient
// rounded up when not whole (20 in 10s -> 2, 25 in 10s -> 3); 0 when the
// package size is not positive.
double pacotesNecessarios(double unidades, double porEmbalagem);

// Accessory purchase list: t.pedidoAcessorios rebuilt from the rows of
// t.acessoriosVendas with a non-zero quantity, grouped by code (ignoring
// case, codes in ascending order, rows of a code in list order): units
// summed; description, unit, package, package size, package price and
// product from the last row of the code; packages rounded up; total =
// packages x package price to four places, ties to even.
void GerarPedidoAcessorios(Trabalho& t);

// Bar purchase list: t.pedidoProdutos rebuilt, one row per profile and bar
// length of the cut rows with bars to buy (barras non-zero), in profile order
// (ignoring case) then bar length ascending: bars summed over the cut rows of
// that profile and length, kind and weight from the catalogue. A profile
// missing from the catalogue still gets its row (kind null, weight 0), since
// its bars are still to be bought.
void CalculaAlgumaCoisa(Trabalho& t);

} // namespace calc
