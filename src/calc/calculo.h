#pragma once
// The one entry point of the calculation: what the quote window's calculate
// button does (checks, main calculation, finishing phase, glass labels), over
// the shared connection. The engine takes the quote's keys and numbers and
// answers with a result: it shows nothing and sets no pointer; the caller
// shows the result's messages and, on success, opens what follows.

#include "calc/dinheiro.h"
#include "calc/mensagem.h"
#include "db/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace calc {

// One entry of the quote window's in-memory list of additional bars, as typed.
struct BarraDigitada {
    bool comprar = false;
    QString perfil;
    QString tamanho; // length as typed ("1,5")
    QString qtde;    // quantity as typed
};

// One additional bar of the quote window's list with its numbers read:
// nullopt where the text typed is not a number.
struct BarraPedida {
    bool comprar = false;
    QString perfil;
    std::optional<double> tamanho;
    std::optional<double> qtde;
};

// The window's list with its numbers read (decimal comma).
QList<BarraPedida> lerBarrasDigitadas(const QList<BarraDigitada>& barras);

// What is calculated: the stored quote's keys and numbers.
struct PedidoCalculo {
    qint64 numeroVenda = 0; // the quote's number
    qint64 chaveVenda = 0;  // sequencia vendas of the quote (normally the same)
    // The customer's code; nullopt when the quote has none (the calculation
    // stops on Campo::Cliente).
    std::optional<qint64> codigoCliente;
    QString nomeCliente;              // the customer's name as stored on the quote
    QString obra;                     // the job; blank stops on Campo::Obra
    qint64 numeroPedido = 0;          // the order number (0: none)
    std::optional<qint64> acabamento; // seq of the finish (precos anodizacao); nullopt: none chosen
    double maoObraPorcento = 0;       // labour, % of the job's gross total
    Dinheiro maoObraReais;            // labour, money per kg of aluminium sold
    // The quote window's additional bars, checked before the calculation.
    QList<BarraPedida> barrasAdicionais;
};

// Progress sink: the bar's value (0..100) and the status caption.
using Progresso = std::function<void(double valor, const QString& legenda)>;

// The figures of a job that landed, taken from the job itself (not read back
// from the tables, which another workstation may have changed since).
struct ResumoCalculo {
    struct BarraAComprar {
        QString perfil;
        double tamanho = 0; // tm barras
        double barras = 0;
    };
    qsizetype itens = 0;                 // rows of itens vendas
    qsizetype linhasCorte = 0;           // rows of produtos/vendas
    QList<BarraAComprar> barrasAComprar; // pedidoprodutosvendas, by profile (case ignored), length
    double m2Vidros = 0;                 // sum of M2 of vidros/vendas
    double embalagens = 0;               // sum of qtde embalagem of pedidoacessoriosvendas
    double totalGeral = 0;               // TotGeralObra of the first reltotal row (0: none)
};

// The header field a stop is about, for the window to focus.
enum class Campo { Nenhum, Cliente, Obra };

struct ResultadoCalculo {
    bool sucesso = false;
    // Set on success.
    ResumoCalculo resumo;
    // Everything the calculation has to say, in order: warnings it went past
    // and, when it stopped, the stop's message(s) last. A stop may have none
    // (a quote that no longer exists ends silently).
    Mensagens mensagens;
    // When a header check stopped the calculation: the field to focus.
    Campo foco = Campo::Nenhum;
    // The order number used, for the window to show.
    qint64 numeroPedido = 0;
};

// The header of stored quote `venda`: customer code and name, job, order
// number, finish seq (nullopt when the quote has none or its finish is not in
// the finish prices), labour as the quote window shows it (two places); no
// additional bars. Fails when the quote does not exist or cannot be read.
[[nodiscard]] db::ResultadoDe<PedidoCalculo> pedidoDaVenda(QSqlDatabase banco, qint64 venda);

// VerSobras: checks the list of additional bars; fails with the warning of
// the first bad entry (shown with the title kTituloGravacao and the warning
// icon). An empty list is valid.
[[nodiscard]] db::Resultado VerSobras(const QList<BarraPedida>& barras);
inline constexpr char16_t kTituloGravacao[] = u"Gravação";

// How long a calculation waits for another workstation's calculation on the
// same database before it gives up with kMensagemOcupado.
inline constexpr int kEsperaCalculoMs = 15000;
inline constexpr char16_t kMensagemOcupado[] =
    u"Outra estação está calculando. Tente novamente em instantes.";

// Runs the whole calculation of a quote on `banco` (the shared connection
// when invalid). One calculation per database at a time: the job takes the
// database's write lock (waiting at most `esperaMs`), reads every input and
// writes every output inside that one transaction. On success every working
// and report table holds the new job; on any stop (a busy database included)
// the result carries the message and the database keeps the previous job
// whole.
[[nodiscard]] ResultadoCalculo calcularObra(const PedidoCalculo& pedido,
                                            const Progresso& progresso = {},
                                            QSqlDatabase banco = QSqlDatabase(),
                                            int esperaMs = kEsperaCalculoMs);

} // namespace calc
