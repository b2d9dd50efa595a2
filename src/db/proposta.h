#pragma once
// The customer proposal of the last calculated job: one stored proposal per
// sale (`RelPropostaArmazena`) and the one-row copy that the proposal reports
// print (`relproposta`). Headless; no widget.

#include "db/custos.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {

// The text columns of a proposal, in the order of the schema (without Venda).
const QStringList& colunasProposta();

// A proposal: column name -> text. Missing columns are null.
using TextosProposta = QHash<QString, QString>;

// What the job itself fills in.
struct ObraDaProposta {
    QString venda;         // numvenda of the first reltotal row
    QString obra;          // NObra
    QString cliente;       // NCliente
    double pecas = 0;      // qtde pc calculada
    double precoTotal = 0; // TotGeralObra
    QString cor;           // cor of the job
    // From the customer's record (the sale's `cliente vendas`); empty when
    // the record is gone: the name falls back to the name on the quote.
    QString nomeCliente;
    QString telefoneCliente;
    QString cidadeEmpresa; // `cidade empresa` of the company settings
};

// The job data of the last calculated job; nullopt when none.
ResultadoDe<std::optional<ObraDaProposta>> obraDaProposta(QSqlDatabase banco);

// Where the texts to show came from.
enum class OrigemProposta { DaVenda, Modelo, Nenhuma };

// The sale's stored proposal; without one, the proposal printed last
// (`relproposta`) as the template; without either, nothing. Null values stay
// absent from the hash.
struct PropostaCarregada {
    TextosProposta textos;
    OrigemProposta origem = OrigemProposta::Nenhuma;
};
ResultadoDe<PropostaCarregada> carregarProposta(QSqlDatabase banco, const QString& venda);

// Stores the proposal for `venda` in one transaction: the sale's row of
// `RelPropostaArmazena` (one row per sale, replaced) and the one row of
// `relproposta`. Refused when `venda` is not the last calculated job.
[[nodiscard]] Resultado gravarProposta(QSqlDatabase banco, const QString& venda,
                                       const TextosProposta& textos);

} // namespace db
