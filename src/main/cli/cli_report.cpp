// korvald-cli report --db FILE NAME.rpt|PATH [--pdf OUT.pdf] [--xlsx OUT.xlsx] [--csv OUT.csv]
//                   [--param NAME=VALUE]...
// Renders a report file to PDF and/or its table to a spreadsheet without a
// display: a plain name is looked up in the database's folder, a path (with
// a folder) is taken as it is.
#include "db/conexao.h"
#include "main/cli/cli.h"
#include "platform/files/localbanco.h"
#include "report/planilha.h"
#include "report/relatorio.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Printed on stderr for every misuse and on stdout for --help. It documents the path form and the
// refusal rule for an existing output file, which the shorter help text printed by pedeAjuda's
// branch leaves out.
const char* const kUso =
    "uso: korvald-cli report --db ARQUIVO NOME.rpt|CAMINHO.rpt [--pdf SAIDA.pdf] [--xlsx "
    "SAIDA.xlsx]\n"
    "                         [--csv SAIDA.csv] [--param NOME=VALOR]...\n"
    "  NOME.rpt     relatório da pasta do banco de dados\n"
    "  CAMINHO.rpt  arquivo de relatório em outra pasta (com a pasta no nome)\n"
    "  --pdf        arquivo PDF a gravar (um PDF existente é substituído; outros arquivos são "
    "recusados)\n"
    "  --xlsx       planilha do Excel com a tabela do relatório\n"
    "  --csv        a mesma tabela em CSV (separador ;, vírgula decimal, UTF-8)\n"
    "  --param      valor de um parâmetro das fontes do relatório\n";

// A slash or a backslash anywhere in the name makes it a path. For example, "x/vendas.rpt" and
// "..\\vendas.rpt" are taken as they stand, while "vendas.rpt" is looked up in the reports folder.
bool ehCaminho(const QString& nome)
{
    return nome.contains(u'/') || nome.contains(u'\\');
}

} // namespace

int cliReport(const QStringList& args)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    QString banco, nome, pdf, xlsx, csv;
    QVariantHash parametros;
    // Any --help or -h among the arguments prints the short help and exits with 0, before any
    // option is read.
    if (pedeAjuda(args)) {
        out << "uso: korvald-cli report --db ARQUIVO NOME.rpt [--pdf SAIDA.pdf] [--xlsx "
               "SAIDA.xlsx] [--csv SAIDA.csv]\n"
               "                         [--param NOME=VALOR]...\n"
               "     gera o relatório NOME.rpt (da pasta do banco) em PDF e/ou a tabela dele em\n"
               "     planilha (.xlsx) ou CSV; --param dá valor a um parâmetro do relatório e pode\n"
               "     ser repetido\n";
        return 0;
    }
    // Each option that takes a value consumes the next argument. An option given last with no
    // value, an unknown option, or a second plain name falls into the final branch and exits with
    // 2. A repeated --db, --pdf, --xlsx or --csv keeps the last value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--help" || a == u"-h") {
            out << kUso;
            return 0;
        }
        if (a == u"--db" && i + 1 < args.size()) {
            banco = args.at(++i);
        } else if (a == u"--pdf" && i + 1 < args.size()) {
            pdf = args.at(++i);
        } else if (a == u"--xlsx" && i + 1 < args.size()) {
            xlsx = args.at(++i);
        } else if (a == u"--csv" && i + 1 < args.size()) {
            csv = args.at(++i);
        } else if (a == u"--param" && i + 1 < args.size()) {
            const QString& p = args.at(++i);
            // The split is at the first '=', so the value may itself hold '='. "--param a=b=c"
            // gives a → "b=c", while "=x" (index 0) and "ax" (index -1) are refused.
            const qsizetype igual = p.indexOf(u'=');
            if (igual <= 0) {
                err << "report: --param NOME=VALOR\n";
                return 2;
            }
            // A name given twice keeps the later value, since the hash insert replaces it.
            parametros.insert(p.left(igual), p.mid(igual + 1));
        } else if (!a.startsWith(u"--") && nome.isEmpty()) {
            nome = a;
        } else {
            err << kUso;
            return 2;
        }
    }
    // A database, a report name and at least one output are all required. Otherwise the exit is 2,
    // the usage-error code, as opposed to 1 for failures.
    if (banco.isEmpty() || nome.isEmpty() || (pdf.isEmpty() && xlsx.isEmpty() && csv.isEmpty())) {
        err << kUso;
        return 2;
    }

    // Opened without upgrading. A password prompt may happen inside abrirBancoCli when the address
    // is a server.
    if (const db::Resultado aberto = abrirBancoCli(banco, Atualizar::Nao); !aberto) {
        err << textoParaTerminal(aberto.mensagem()) << "\n";
        return 1;
    }
    // A database file keeps its report files beside it; a server's are in the
    // shared folder the workstation's settings name.
    const bool servidor = db::ehEnderecoServidor(db::ConexaoBanco::arquivo());
    const QString pasta = servidor ? files::pastaRelatoriosServidor()
                                   : QFileInfo(db::ConexaoBanco::arquivo()).absolutePath();
    // An empty folder matters only for a plain name. A name with a folder never uses it.
    if (pasta.isEmpty() && !ehCaminho(nome)) {
        err << "A pasta dos relatórios de um banco em servidor não foi definida: indique-a em "
               "KORVALD.ini, seção [BANCO], chave PastaRelatorios (ou na variável "
               "KORVALD_PASTA_RELATORIOS).\n";
        // The connection is open from here on, so every return path must close it.
        db::ConexaoBanco::fechar();
        return 1;
    }
    QString caminho;
    QString procurado;
    if (ehCaminho(nome)) {
        const QFileInfo fi(nome);
        // caminho stays empty when the path is not an existing file, which leads to the not-found
        // message below.
        if (fi.isFile())
            caminho = fi.absoluteFilePath();
        procurado = QDir::toNativeSeparators(fi.absolutePath());
    } else {
        // An empty result means no file was found in the folder.
        caminho = report::localizarArquivo(pasta, nome);
        procurado = QDir::toNativeSeparators(pasta);
    }
    int status = 0;
    if (caminho.isEmpty()) {
        err << "Relatório não encontrado. Entre em contato com suporte.\n"
            << "  arquivo: " << QFileInfo(nome).fileName() << "\n"
            << "  procurado em: " << procurado << "\n";
        status = 1;
    } else {
        // Checked before the sources run: a refused output costs nothing.
        report::Relatorio r;
        // The report file itself, plus, for a database file, that file and its -journal and -wal
        // companions. This list goes to every output check and to both spreadsheet exports.
        QStringList protegidos{caminho};
        if (!servidor) {
            const QString arquivoBanco = QFileInfo(db::ConexaoBanco::arquivo()).absoluteFilePath();
            protegidos << arquivoBanco << arquivoBanco + u"-journal"_s << arquivoBanco + u"-wal"_s;
        }
        // Every output is checked before the sources run: a refused output
        // costs nothing.
        QString recusa = pdf.isEmpty() ? QString() : report::recusaSaidaPdf(pdf, protegidos);
        // Checks stop at the first refusal, so only one reason is shown even if several outputs
        // would be refused.
        if (recusa.isEmpty() && !xlsx.isEmpty())
            recusa = report::recusaSaidaPlanilha(xlsx, report::FormatoPlanilha::Xlsx, protegidos);
        if (recusa.isEmpty() && !csv.isEmpty())
            recusa = report::recusaSaidaPlanilha(csv, report::FormatoPlanilha::Csv, protegidos);
        if (!recusa.isEmpty()) {
            err << recusa << "\n";
            status = 1;
        } else if (db::Resultado feito =
                       [&] {
                           // Steps run in order and the first failure is returned. An output
                           // written before the failure stays on disk: for example, the PDF is
                           // already there when the xlsx export fails.
                           if (db::Resultado c = r.carregar(caminho); !c)
                               return c;
                           if (db::Resultado e = r.executar(db::ConexaoBanco::banco(), parametros);
                               !e)
                               return e;
                           if (!pdf.isEmpty())
                               if (db::Resultado p = r.exportarPdf(pdf); !p)
                                   return p;
                           // With only --pdf, the table is never built.
                           if (xlsx.isEmpty() && csv.isEmpty())
                               return db::Resultado();
                           // Built once and shared by the xlsx and csv exports, with the same
                           // parameters the report ran with.
                           const db::ResultadoDe<report::Planilha> tabela =
                               report::montarPlanilha(r, parametros);
                           if (!tabela)
                               return tabela.estado();
                           if (!xlsx.isEmpty())
                               if (db::Resultado p = report::exportarPlanilha(
                                       *tabela, xlsx, report::FormatoPlanilha::Xlsx, protegidos);
                                   !p)
                                   return p;
                           if (!csv.isEmpty())
                               return report::exportarPlanilha(
                                   *tabela, csv, report::FormatoPlanilha::Csv, protegidos);
                           return db::Resultado();
                       }();
                   !feito) {
            err << textoParaTerminal(feito.mensagem()) << "\n";
            status = 1;
        } else {
            if (!pdf.isEmpty())
                out << r.paginas() << (r.paginas() == 1 ? " página\n" : " páginas\n");
            if (!xlsx.isEmpty() || !csv.isEmpty()) {
                // The count is the rows of the report's data table, read from the report rather
                // than from the exported sheet. It is 0 when the definition names no such table.
                const report::Tabela* t = r.tabela(r.definicao().dados);
                const qsizetype n = t ? t->linhas.size() : 0;
                out << n << (n == 1 ? " linha na planilha\n" : " linhas na planilha\n");
            }
        }
    }
    // Reached by every path after the open succeeded, including the not-found and refusal paths.
    db::ConexaoBanco::fechar();
    return status;
}
