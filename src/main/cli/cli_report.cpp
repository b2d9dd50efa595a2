// korvald-cli report --db FILE NAME.rpt --pdf OUT.pdf [--param NAME=VALUE]...
// Renders a report file of the database's folder to PDF without a display.
#include "main/cli/cli.h"

#include "db/conexao.h"
#include "platform/report/relatorio.h"

#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

int cliReport(const QStringList& args)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    QString banco, nome, pdf;
    QVariantHash parametros;
    if (pedeAjuda(args)) {
        out << "uso: korvald-cli report --db ARQUIVO NOME.rpt --pdf SAIDA.pdf [--param NOME=VALOR]...\n"
               "     gera o relatório NOME.rpt (da pasta do banco) em PDF; --param dá valor a um\n"
               "     parâmetro do relatório e pode ser repetido\n";
        return 0;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--db" && i + 1 < args.size()) {
            banco = args.at(++i);
        } else if (a == u"--pdf" && i + 1 < args.size()) {
            pdf = args.at(++i);
        } else if (a == u"--param" && i + 1 < args.size()) {
            const QString p = args.at(++i);
            const qsizetype igual = p.indexOf(u'=');
            if (igual <= 0) {
                err << "report: --param NOME=VALOR\n";
                return 2;
            }
            parametros.insert(p.left(igual), p.mid(igual + 1));
        } else if (!a.startsWith(u"--") && nome.isEmpty()) {
            nome = a;
        } else {
            err << "uso: korvald-cli report --db ARQUIVO NOME.rpt --pdf SAIDA.pdf [--param NOME=VALOR]\n";
            return 2;
        }
    }
    if (banco.isEmpty() || nome.isEmpty() || pdf.isEmpty()) {
        err << "uso: korvald-cli report --db ARQUIVO NOME.rpt --pdf SAIDA.pdf [--param NOME=VALOR]\n";
        return 2;
    }

    QString erro;
    if (!db::ConexaoBanco::abrir(banco, &erro)) {
        err << erro << "\n";
        return 1;
    }
    const QString pasta = QFileInfo(db::ConexaoBanco::arquivo()).absolutePath();
    const QString caminho = relatorio::localizarArquivo(pasta, nome);
    int status = 0;
    if (caminho.isEmpty()) {
        err << "Relatório não encontrado. Entre em contato com suporte.\n";
        status = 1;
    } else {
        relatorio::Relatorio r;
        if (!r.carregar(caminho, &erro) || !r.executar(db::ConexaoBanco::banco(), parametros, &erro)
            || !r.exportarPdf(pdf, &erro)) {
            err << erro << "\n";
            status = 1;
        } else {
            out << r.paginas() << (r.paginas() == 1 ? " página\n" : " páginas\n");
        }
    }
    db::ConexaoBanco::fechar();
    return status;
}
