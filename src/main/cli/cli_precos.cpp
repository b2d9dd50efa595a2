// korvald-cli precos importar --db FILE --tabela perfis|acessorios|vidros LIST.csv|.xlsx
//                    [--coluna-codigo N] [--coluna-preco N] [--coluna-custo N]
//                    [--codigo alcan|alcoa|udineze|fermax] [--aplicar]
// Prints what a supplier's price list changes; with --aplicar writes it.
#include "db/conexao.h"
#include "db/importacaoprecos.h"
#include "main/cli/cli.h"
#include "platform/ui/numeros.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The usage is printed on standard output for --help and on standard error for every usage error.
const char* const kUso =
    "uso: korvald-cli precos importar --db ARQUIVO --tabela perfis|acessorios|vidros "
    "LISTA.csv|LISTA.xlsx\n"
    "       [--coluna-codigo N] [--coluna-preco N] [--coluna-custo N]\n"
    "       [--codigo alcan|alcoa|udineze|fermax] [--aplicar]\n"
    "  mostra os preços que a tabela do fornecedor muda; com --aplicar grava todos\n"
    "  --coluna-codigo, --coluna-preco  colunas da lista (a partir de 1); sem elas, pelo "
    "cabeçalho\n"
    "  --coluna-custo   vidros: coluna do preço de custo\n"
    "  --codigo         acessórios: código próprio (alcan) ou do fabricante\n";

// Prices are printed with two decimals in the Brazilian number format.
QString preco(double x)
{
    return ui::numeroBr(x, 2);
}

} // namespace

int cliPrecos(const QStringList& args)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (pedeAjuda(args)) {
        out << kUso;
        return 0;
    }
    // "importar" must be the first argument; option parsing starts after it.
    if (args.isEmpty() || args.first() != u"importar") {
        err << kUso;
        return 2;
    }
    QString banco, arquivo;
    db::OpcoesImportacao opcoes;
    std::optional<db::TabelaPrecos> tabela;
    bool aplicar = false;
    int colCodigo = 0, colPreco = 0, colCusto = 0;
    // A column must be a whole number of 1 or more; when it is not, the target is left as it was
    // and false comes back.
    auto coluna = [&](const QString& texto, int* destino) {
        bool ok = false;
        const int n = texto.toInt(&ok);
        if (!ok || n < 1)
            return false;
        *destino = n;
        return true;
    };
    // An option given without a value skips its branch and reaches the final else, so a trailing
    // "--db" is a usage error.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool temValor = i + 1 < args.size();
        if (a == u"--db" && temValor) {
            banco = args.at(++i);
        } else if (a == u"--tabela" && temValor) {
            tabela = db::tabelaPrecosDeNome(args.at(++i));
            if (!tabela) {
                err << "precos: --tabela perfis, acessorios ou vidros\n";
                return 2;
            }
        } else if (a == u"--coluna-codigo" && temValor) {
            if (!coluna(args.at(++i), &colCodigo)) {
                err << "precos: --coluna-codigo N (a partir de 1)\n";
                return 2;
            }
        } else if (a == u"--coluna-preco" && temValor) {
            if (!coluna(args.at(++i), &colPreco)) {
                err << "precos: --coluna-preco N (a partir de 1)\n";
                return 2;
            }
        } else if (a == u"--coluna-custo" && temValor) {
            if (!coluna(args.at(++i), &colCusto)) {
                err << "precos: --coluna-custo N (a partir de 1)\n";
                return 2;
            }
        } else if (a == u"--codigo" && temValor) {
            // The name is lower-cased first, so "ALCOA" and "alcoa" are the same choice.
            const QString c = args.at(++i).toLower();
            if (c == u"alcan")
                opcoes.codigoAcessorio = db::CodigoAcessorio::Proprio;
            else if (c == u"alcoa")
                opcoes.codigoAcessorio = db::CodigoAcessorio::Alcoa;
            else if (c == u"udineze")
                opcoes.codigoAcessorio = db::CodigoAcessorio::Udineze;
            else if (c == u"fermax")
                opcoes.codigoAcessorio = db::CodigoAcessorio::Fermax;
            else {
                err << "precos: --codigo alcan, alcoa, udineze ou fermax\n";
                return 2;
            }
        } else if (a == u"--aplicar") {
            aplicar = true;
        } else if (!a.startsWith(u"--") && arquivo.isEmpty()) {
            arquivo = a;
        } else {
            err << kUso;
            return 2;
        }
    }
    if (banco.isEmpty() || arquivo.isEmpty() || !tabela) {
        err << kUso;
        return 2;
    }
    opcoes.tabela = *tabela;

    const db::ResultadoDe<QList<QVariantList>> linhas = db::lerListaPrecos(arquivo);
    if (!linhas) {
        err << linhas.mensagem() << "\n";
        return 1;
    }
    // Columns not given are taken from the header's names.
    opcoes.colunas = db::adivinharColunas(*linhas, opcoes.tabela);
    if (colCodigo > 0)
        opcoes.colunas.codigo = colCodigo - 1;
    if (colPreco > 0)
        opcoes.colunas.preco = colPreco - 1;
    if (colCusto > 0)
        opcoes.colunas.custo = colCusto - 1;
    // A negative index means the column was found neither in the header nor on the command line;
    // the cost column is not required here.
    if (opcoes.colunas.codigo < 0 || opcoes.colunas.preco < 0) {
        err << "As colunas do código e do preço não foram reconhecidas pelo cabeçalho: indique-as "
               "com --coluna-codigo e --coluna-preco.\n";
        return 2;
    }

    // The list is read and its columns resolved before the database is opened, so a bad list never
    // opens the database.
    if (const db::Resultado aberto = abrirBancoCli(banco); !aberto) {
        err << aberto.mensagem() << "\n";
        return 1;
    }
    // From here on, every path reaches the close at the end, whatever the status.
    int status = 0;
    const db::ResultadoDe<db::PreviaPrecos> previa =
        db::preverImportacao(db::ConexaoBanco::banco(), *linhas, opcoes);
    if (!previa) {
        err << previa.mensagem() << "\n";
        status = 1;
    } else {
        // The preview is printed as semicolon-separated lines; the variation column is empty when
        // variacao() has no value.
        out << "código;descrição;campo;preço anterior;preço novo;variação %\n";
        for (const db::MudancaPreco& m : previa->mudancas) {
            const auto v = m.variacao();
            out << m.codigo << ";" << m.descricao << ";" << m.campo << ";" << preco(m.anterior)
                << ";" << preco(m.novo) << ";" << (v ? ui::numeroBr(*v, 1) : QString()) << "\n";
        }
        for (const db::LinhaRecusada& l : previa->desconhecidas)
            out << "linha " << l.linhaArquivo << ": código não encontrado: " << l.codigo << "\n";
        for (const db::LinhaRecusada& l : previa->ilegiveis)
            out << "linha " << l.linhaArquivo << ": preço ilegível: " << l.codigo << " \""
                << l.valor << "\"\n";
        out << previa->mudancas.size() << " preço(s) mudam, " << previa->iguais
            << " sem alteração, " << previa->desconhecidas.size()
            << " código(s) não encontrado(s), " << previa->ilegiveis.size()
            << " preço(s) ilegível(is)\n";
        // Writing happens only after the whole preview has been printed; if the write fails, the
        // preview stays on screen and the status becomes 1.
        if (aplicar) {
            const db::ResultadoDe<qint64> n =
                db::aplicarImportacao(db::ConexaoBanco::banco(), *previa, arquivo);
            if (!n) {
                err << n.mensagem() << "\n";
                status = 1;
            } else {
                // The number printed first is the value that aplicarImportacao returned; the count
                // that follows is the number of changes in the preview.
                out << "Importação " << *n << " gravada: " << previa->mudancas.size()
                    << " preço(s) alterado(s).\n";
            }
        }
    }
    db::ConexaoBanco::fechar();
    return status;
}
