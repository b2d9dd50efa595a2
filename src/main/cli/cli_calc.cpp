// korvald-cli calc --db FILE --venda N
#include "calc/calculo.h"
#include "db/conexao.h"
#include "main/cli/cli.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Messages of a headless calculation go to standard error.
class DialogosTerminal : public ui::DialogosRoteiro {
public:
    ui::Resposta mensagem(const QString& texto, ui::Icone icone, const QString& titulo,
                          ui::Botoes botoes) override
    {
        QTextStream(stderr) << texto << "\n";
        return ui::DialogosRoteiro::mensagem(texto, icone, titulo, botoes);
    }
};

QString sel(std::initializer_list<QStringView> colunas, QStringView tabela,
            const QString& resto = {})
{
    QStringList cs;
    for (QStringView c : colunas)
        cs << db::id(c);
    return u"SELECT "_s + cs.join(u", "_s) + u" FROM "_s + db::id(tabela) +
           (resto.isEmpty() ? QString() : u' ' + resto);
}

double soma(QSqlDatabase b, QStringView tabela, QStringView coluna)
{
    return db::escalar(b, u"SELECT SUM("_s + db::id(coluna) + u") FROM "_s + db::id(tabela))
        .toDouble();
}

qint64 contagem(QSqlDatabase b, QStringView tabela)
{
    return db::escalar(b, u"SELECT COUNT(*) FROM "_s + db::id(tabela)).toLongLong();
}

void resumo(QSqlDatabase b, qint64 venda, QTextStream& out)
{
    out << "Orçamento " << venda << " calculado.\n";
    out << "Itens: " << contagem(b, u"itens vendas") << "\n";
    out << "Linhas de corte: " << contagem(b, u"produtos/vendas") << "\n";
    out << "Barras a comprar:\n";
    QSqlQuery q =
        db::consultar(b, sel({u"perfil", u"tm barras", u"barras"}, u"pedidoprodutosvendas",
                             u"ORDER BY "_s + db::id(u"perfil") + u", "_s + db::id(u"tm barras")));
    int linhas = 0;
    while (q.next()) {
        out << "  " << q.value(0).toString() << "  " << ui::medidaBr(q.value(1).toDouble())
            << " m  x " << ui::numeroBr(q.value(2).toDouble(), 0) << "\n";
        ++linhas;
    }
    if (linhas == 0)
        out << "  (nenhuma)\n";
    out << "Vidros: " << ui::medidaBr(soma(b, u"vidros/vendas", u"M2")) << " m²\n";
    out << "Embalagens de acessórios: "
        << ui::numeroBr(soma(b, u"pedidoacessoriosvendas", u"qtde embalagem"), 0) << "\n";
    const QVariant total = db::escalar(b, sel({u"TotGeralObra"}, u"reltotal", u"LIMIT 1"_s));
    out << "Total geral do orçamento: " << ui::moedaBr(total.toDouble()) << "\n";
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
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == u"--db")
            arquivo = args.at(i + 1);
        else if (args.at(i) == u"--venda" || args.at(i) == u"--orcamento")
            vendaTexto = args.at(i + 1);
    }
    bool ok = false;
    const qint64 venda = vendaTexto.toLongLong(&ok);
    if (arquivo.isEmpty() || !ok || args.size() != 4) {
        err << kUso;
        return 2;
    }
    QString erro;
    if (!db::ConexaoBanco::abrir(arquivo, &erro)) {
        err << erro << "\n";
        return 1;
    }
    int status = 1;
    {
        QSqlDatabase banco = db::ConexaoBanco::banco();
        DialogosTerminal dialogos;
        ui::DialogosNoEscopo escopo(&dialogos);
        const auto pedido = calc::pedidoDaVenda(banco, venda, &erro);
        if (!pedido) {
            err << erro << "\n";
        } else {
            const calc::ResultadoCalculo r = calc::calcularObra(*pedido, {}, banco);
            if (r.sucesso) {
                resumo(banco, venda, out);
                status = 0;
            } else if (dialogos.mensagens.isEmpty()) {
                err << "O cálculo do orçamento " << venda << " não foi concluído.\n";
            }
        }
    }
    db::ConexaoBanco::fechar();
    return status;
}
