// korvald-cli calc --db FILE --venda N
#include "calc/calculo.h"
#include "calc/planocorte.h"
#include "db/conexao.h"
#include "main/cli/cli.h"
#include "platform/ui/numeros.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The summary of the job that landed, from the job's own figures: another
// workstation may calculate right after the commit.
void resumo(const calc::ResumoCalculo& r, qint64 venda, QTextStream& out)
{
    // Every figure comes from the summary that calcularObra returned for this run, not from a
    // fresh read of the database.
    out << "Orçamento " << venda << " calculado.\n";
    out << "Itens: " << r.itens << "\n";
    out << "Linhas de corte: " << r.linhasCorte << "\n";
    out << "Barras a comprar:\n";
    for (const calc::ResumoCalculo::BarraAComprar& b : r.barrasAComprar)
        out << "  " << textoParaTerminal(b.perfil) << "  " << ui::medidaBr(b.tamanho) << " m  x "
            << ui::numeroBr(b.barras, 0) << "\n";
    // The heading above is always printed, so an empty list still gets a line of its own.
    if (r.barrasAComprar.isEmpty())
        out << "  (nenhuma)\n";
    out << "Vidros: " << ui::medidaBr(r.m2Vidros) << " m²\n";
    out << "Embalagens de acessórios: " << ui::numeroBr(r.embalagens, 0) << "\n";
    out << "Total geral do orçamento: " << ui::moedaBr(r.totalGeral) << "\n";
}

} // namespace

int cliCalc(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    static const char kUso[] =
        "uso: korvald-cli calc --db ARQUIVO --venda N\n"
        "     calcula o orçamento N gravado no banco (--orcamento N é o mesmo que --venda N)\n";
    if (pedeAjuda(args)) {
        out << kUso;
        return 0;
    }
    QString arquivo;
    QString vendaTexto;
    // Arguments are read as flag and value pairs, so a flag's value is the next argument; unknown
    // flags are skipped here and caught by the size check below.
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == u"--db")
            arquivo = args.at(i + 1);
        else if (args.at(i) == u"--venda" || args.at(i) == u"--orcamento")
            vendaTexto = args.at(i + 1);
    }
    bool ok = false;
    const qint64 venda = vendaTexto.toLongLong(&ok);
    // Exactly four arguments are accepted, one --db pair and one --venda (or --orcamento) pair;
    // "--db a.db --db b.db" fails because no sale number parses, and "--venda 1 --venda 2" fails
    // because no file is named.
    if (arquivo.isEmpty() || !ok || args.size() != 4) {
        err << kUso;
        return 2;
    }
    if (const db::Resultado aberto = abrirBancoCli(arquivo); !aberto) {
        err << textoParaTerminal(aberto.mensagem()) << "\n";
        return 1;
    }
    // The status stays 1 unless the calculation succeeded and the cutting comparison was read.
    int status = 1;
    {
        QSqlDatabase banco = db::ConexaoBanco::banco();
        const auto pedido = calc::pedidoDaVenda(banco, venda);
        if (!pedido) {
            err << textoParaTerminal(pedido.mensagem()) << "\n";
        } else {
            // The calculation's messages (warnings it went past, or why it
            // stopped) go to standard error, in order.
            const calc::ResultadoCalculo r = calc::calcularObra(*pedido, {}, banco);
            for (const calc::Mensagem& m : r.mensagens) {
                err << textoParaTerminal(m.texto) << "\n";
                err.flush();
            }
            if (r.sucesso) {
                resumo(r.resumo, venda, out);
                // This runs after the summary is printed, so a failed read still prints the
                // summary but returns 1.
                const auto c = calc::lerComparacaoCorte(banco);
                if (!c) {
                    err << textoParaTerminal(c.mensagem()) << "\n";
                } else {
                    // The read can succeed with no comparison at all; then nothing is printed and
                    // the status is still 0.
                    if (*c)
                        out << textoParaTerminal(calc::textoComparacaoCorte(**c)) << "\n";
                    status = 0;
                }
            } else if (r.mensagens.isEmpty()) {
                // This generic line is printed only when the calculation failed without giving any
                // message of its own.
                err << "O cálculo do orçamento " << venda << " não foi concluído.\n";
            }
        }
    }
    db::ConexaoBanco::fechar();
    return status;
}
