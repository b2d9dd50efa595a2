#pragma once
// The cost detail of the last calculated job: what the calculation left in
// the report tables, the sale's inputs (`gastos`), its note lines, and the
// one transaction that stores a recalculation. Headless; no widget.

#include "db/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace db {

// Text shown when a window refuses to write because another calculation has
// replaced its job.
inline constexpr char16_t kTrabalhoSubstituido[] =
    u"Outra obra foi calculada depois que esta tela foi aberta. Nada foi gravado: a tela foi "
    u"recarregada com o último cálculo.";

// The writes of the windows that work on the last calculated job answer a
// Resultado; a refusal (nothing written) carries the message above and one
// of these motivos, a failed statement (rolled back) the driver's text.
enum class RecusaEscrita : int {
    Nenhuma = 0,
    // The job the window shows is no longer the last calculated one.
    TrabalhoSubstituido = 1,
    // No calculated job at all.
    SemTrabalho = 2,
};
inline RecusaEscrita recusaDaEscrita(const Resultado& r)
{
    return static_cast<RecusaEscrita>(r.motivo());
}
// The refusal `motivo` (not Nenhuma) with its message.
Resultado recusarEscrita(RecusaEscrita motivo);

// Sale number of the last calculated job (`numvenda` of the first `reltotal`
// row) as text; empty when no job is calculated.
ResultadoDe<QString> ultimaVendaCalculada(QSqlDatabase banco);
// A text that changes when a new calculation lands (the sale number and the
// job's totals); empty when no job is calculated.
ResultadoDe<QString> assinaturaUltimoCalculo(QSqlDatabase banco);

// Figures the calculation left for the job.
struct TotaisObra {
    double totPrcAce = 0; // TotPrcAce
    double totKgBar = 0;  // TotKgBar
    double totPrcAno = 0; // TotPrcAno
    double totSbrAlu = 0; // TotSbrAlu
    double totBrtObr = 0; // TotBrtObr
    double totGeralObra = 0;
    double totPrcAlu = 0;
    double m2Caixilharia = 0; // Σ qtde × largura × altura over every reltotal row
    double precoPerfis = 0;   // the profiles by length: TotPrcPer of the job (reltotal)
    bool temVidro = false;    // some item of the sale has a glass
    double gastoVidro = 0;    // Σ total vidro vendas
    double m2Vidro = 0;       // Σ M2
    double custoVidro = 0;    // glass at cost: the part of TotBrtObr that is glass
};

// One item of the job as the calculation priced it (a reltotal row).
struct ItemDoCusto {
    double qtde = 0;
    double custo = 0;      // GstTot: the item's own cost (profiles, finish, accessories used,
                           // glass at cost), the base its margin applies to
    double valorTotal = 0; // valor total
};

// The sale's row of `gastos` (the window's inputs).
struct GastosVenda {
    double reaisdia = 0;
    double dia = 0;
    double reaishora = 0;
    double hora = 0;
    double gastosoutros = 0;
    double kgbruto = 0;
    double kgliquido = 0;
    double m2obra = 0;
    double icm = 0;
    double gastodiversos = 0;
    double rsm2vidro = 0;
    double qtdepecacalculada = 0;
    QString obs;
    QString txtdiverso;
    QString cliente;
    QString obra;
};

// The three note lists of a sale.
enum class ListaNotas { Empreita = 0, Hora = 1, Gastos = 2 };

// A cut row of kind "ACESS" that still counts bars.
struct PerfilAcessorioEmBarras {
    double barras = 0;
    QString perfil;
    QString produto;
};

struct DadosCustoObra {
    QString venda; // sale number as text
    TotaisObra totais;
    std::optional<GastosVenda> gastos; // nullopt when the sale has no row
    QString clienteObra;               // NCliente, NObra and pieces of the job,
    QString nomeObra;                  // shown when the sale has no gastos row
    double pecas = 0;
    double margemPorcent = 0; // vendas.mao obra porcent
    double margemReais = 0;   // vendas.mao obra reais
    QList<ItemDoCusto> itens; // the job's items, in reltotal order
    QStringList vidros;       // every glass of the price table
    std::optional<PerfilAcessorioEmBarras> acessorioEmBarras;
    std::array<QStringList, 3> notas; // by ListaNotas
};

// Everything the cost-detail window shows for the last calculated job;
// nullopt when no job is calculated. Any read that fails fails the whole.
ResultadoDe<std::optional<DadosCustoObra>> carregarCustoObra(QSqlDatabase banco);

// Notes of one list for a sale, in stored order.
ResultadoDe<QStringList> notasDaVenda(QSqlDatabase banco, ListaNotas lista, const QString& venda);
ResultadoDe<bool> notaExiste(QSqlDatabase banco, ListaNotas lista, const QString& venda,
                             const QString& texto);

// Adds a note line to the sale `venda`, which must still be the last
// calculated job.
[[nodiscard]] Resultado incluirNota(QSqlDatabase banco, ListaNotas lista, const QString& venda,
                                    const QString& texto);
// Deletes the note lines of `lista` with that text for the sale `venda` only.
[[nodiscard]] Resultado excluirNota(QSqlDatabase banco, ListaNotas lista, const QString& venda,
                                    const QString& texto);

// The figures of one recalculation, stored in the one-row `detalhesobra`.
struct DetalhesObra {
    double GastoTotalAce = 0;
    double somagastos = 0;
    double totalintermediario = 0;
    double KgTotalBarras = 0;
    double GastoTotalAlu = 0;
    double GastoTotalAno = 0;
    double KgPercaEstoque = 0;
    double KgLiquidoObra = 0;
    double M2Caixilharia = 0;
    double GastosDiasHoras = 0;
    double Confeccao = 0;
    double GastosMateriapPrima = 0;
    double PrcTotObr = 0;
    double GastosIcm = 0;
    double RSMaoObra = 0;
    double gastovidrocusto = 0;
};

// Sets the sale's margin on the quote (`mao obra porcent` = porcent,
// `mao obra reais` = 0), in one transaction. Refused when `venda` is not the
// last calculated job. The job is not recalculated here.
[[nodiscard]] Resultado gravarMargemDaVenda(QSqlDatabase banco, const QString& venda,
                                            double porcent);

// Stores a recalculation in one transaction: the inputs into the sale's
// `gastos` row (inserted with the job's customer, job name and pieces when
// the row is missing) and `detalhesobra` replaced by `detalhes`. Refused
// (nothing written) when `venda` is not the last calculated job.
[[nodiscard]] Resultado gravarCustoObra(QSqlDatabase banco, const QString& venda,
                                        const GastosVenda& entradas, const DetalhesObra& detalhes);

} // namespace db
