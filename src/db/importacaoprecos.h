#pragma once
// A supplier's price list brought into the catalogue: the list is read from a
// CSV or XLSX file, its lines are matched to profiles (price per metre, on
// every bar length of the code), accessories (cost price, by the own code or
// a maker's code) or glass (price and cost price), the changes are shown
// before anything is written, and applying writes them all in one
// transaction with a record of the import. Headless.

#include "db/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {

// The table of the rows a list prices.
enum class TabelaPrecos { Perfis, Acessorios, Vidros };

// Which code of an accessory the list gives: the workshop's own ("alcan")
// or one of the makers' columns.
enum class CodigoAcessorio { Proprio, Alcoa, Udineze, Fermax };

// "perfis", "acessorios", "vidros"; nullopt for anything else.
std::optional<TabelaPrecos> tabelaPrecosDeNome(const QString& nome);
QString nomeTabelaPrecos(TabelaPrecos t);

// A number written the Brazilian way ("1.234,56", "R$ 12,50", "12,5") or
// with a decimal point where that cannot be read otherwise ("12.50"), as
// ui::lerNumeroDigitado reads a typed box. A number cell of a spreadsheet (a
// double) is taken as it is.
// nullopt for anything else, for an empty cell and for a negative value: an
// unreadable price is never read as 0.
std::optional<double> lerNumeroBr(const QVariant& celula);

// The cells of the first sheet of a .xlsx or of a CSV file (the separator
// ";", "," or tab is found from the first lines; UTF-8 with or without BOM,
// Latin-1 when the bytes are not UTF-8). Text cells are QString, number
// cells of a spreadsheet double.
[[nodiscard]] ResultadoDe<QList<QVariantList>> lerListaPrecos(const QString& arquivo);

// Columns (from 0) of a list. -1 = none.
struct ColunasPrecos {
    int codigo = -1;
    int preco = -1;
    int custo = -1;         // glass only: "Preco de custo"
    bool cabecalho = false; // the first line names the columns
};

// The columns a list's header names suggest ("Código", "Referência",
// "Preço", "Valor", "Custo" ...). Columns not found stay -1.
ColunasPrecos adivinharColunas(const QList<QVariantList>& linhas, TabelaPrecos tabela);

// One price that changes.
struct MudancaPreco {
    int linhaArquivo = 0; // from 1
    QString codigo;       // as the database spells it
    QString descricao;
    QString campo; // column written: "peso", "precocusto", "Preco", "Preco de custo"
    double anterior = 0;
    double novo = 0;
    QVariantList chaves; // rows written (every bar length of a profile)
    // Change in per cent; nullopt when the old price was 0.
    std::optional<double> variacao() const;
};

// A line of the list that changes nothing.
struct LinhaRecusada {
    int linhaArquivo = 0;
    QString codigo;
    QString valor; // the price cell as written
};

struct PreviaPrecos {
    TabelaPrecos tabela = TabelaPrecos::Perfis;
    QList<MudancaPreco> mudancas;
    QList<LinhaRecusada> desconhecidas; // code not in the table
    QList<LinhaRecusada> ilegiveis;     // price cell not a number
    int iguais = 0;                     // matched, same price
};

struct OpcoesImportacao {
    TabelaPrecos tabela = TabelaPrecos::Perfis;
    ColunasPrecos colunas;
    CodigoAcessorio codigoAcessorio = CodigoAcessorio::Proprio;
};

// Matches the list's lines to the table. Fails when the code or price
// column is not given or lies outside every line. Reads only.
[[nodiscard]] ResultadoDe<PreviaPrecos> preverImportacao(const QSqlDatabase& banco,
                                                         const QList<QVariantList>& linhas,
                                                         const OpcoesImportacao& opcoes);

// Writes every change of `previa` and the record of the import (table
// "importacoes precos": number, date, file name, each change) in one
// transaction: on any failure nothing is written. Answers the import's
// number.
[[nodiscard]] ResultadoDe<qint64>
aplicarImportacao(const QSqlDatabase& banco, const PreviaPrecos& previa, const QString& arquivo);

// Name of the record table.
inline constexpr char16_t kTabelaImportacoes[] = u"importacoes precos";

} // namespace db
