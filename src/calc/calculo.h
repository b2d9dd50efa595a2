#pragma once
// The one entry point of the calculation: what the quote window's calculate
// button does (checks, main calculation, finishing phase, glass labels), over
// the shared connection. Messages go through ui::dialogos(); opening the
// proposal and cost-detail windows is left to the caller on success.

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

struct PedidoCalculo {
    qint64 numeroVenda = 0; // txtNumVenda
    qint64 chaveVenda = 0;  // sequencia vendas of the quote shown (normally the same)
    QString cliente;        // text of cboCliente ("00012 - Maria")
    QString obra;           // txtObra
    QString nvenda;         // txtnvenda as typed
    QString cor;            // text of CBOCor ("2 - Branco - 9010 - Pintura")
    QString porcent;        // txtPorcent as typed ("10,00")
    QString reais;          // txtReais as typed
    QList<BarraDigitada> barrasDigitadas;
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

struct ResultadoCalculo {
    bool sucesso = false;
    // Set on success.
    ResumoCalculo resumo;
    // When a header check failed: the objectName of the field to focus
    // ("cboCliente", "txtObra"), empty otherwise.
    QString campoFoco;
    // The txtnvenda value used ("0" when it was blank or not numeric), for
    // the window to show.
    QString nvenda;
};

// The header of stored quote `venda` as the quote window shows it: customer
// text "00000 - name", job, order number, colour text "seq - cor - ral -
// tipo" (" " when the finish is not found), margins with a decimal comma; no
// additional bars typed. nullopt with *erro when the quote does not exist or
// cannot be read.
std::optional<PedidoCalculo> pedidoDaVenda(QSqlDatabase banco, qint64 venda,
                                           QString* erro = nullptr);

// VerSobras: checks the in-memory list of additional bars; on the first bad
// entry shows its warning and returns false. An empty list is valid.
bool VerSobras(const QList<BarraDigitada>& barras);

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
// the message has been shown and the database keeps the previous job whole.
ResultadoCalculo calcularObra(const PedidoCalculo& pedido, const Progresso& progresso = {},
                              QSqlDatabase banco = QSqlDatabase(), int esperaMs = kEsperaCalculoMs);

} // namespace calc
