/*
 * Builds the small sample workshop and quote in one transaction, reads the calculation's tables
 * back as comparable text, and wraps the calculation so its messages go through the dialog
 * service. preencher opens a db::Transacao and runs every row of preencherLinhas through inserir,
 * which logs the failing table with the store's message. Confirmation happens only when every
 * insert succeeded. instantaneo turns each listed table into one text line per row, so two states
 * of the database compare as plain string lists. pedidoExemplo(1) returns the request that matches
 * the quote row preencherLinhas stores: customer 12, Maria, Casa, finish 1, 10 % labour.
 */
#include "calc/obra_exemplo.h"

#include "db/conexao.h"
#include "platform/ui/dialogos.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace obrateste {

// Declared ahead so that preencher, which is defined first, can call it.
bool preencherLinhas(QSqlDatabase b);

bool inserir(QSqlDatabase banco, const QString& tabela, const QVariantHash& valores)
{
    const db::Resultado r = db::inserir(banco, tabela, valores);
    // A failed insert is only logged here, with the table name so the failing fixture row can be
    // found; the caller sees false.
    if (!r)
        qWarning("%s: %s", qPrintable(tabela), qPrintable(r.mensagem()));
    return r.ok();
}

bool preencher(QSqlDatabase b)
{
    // Every insert below runs inside this transaction. When preencherLinhas returns false, the &&
    // skips confirmar, so nothing is confirmed.
    db::Transacao tr(b);
    return preencherLinhas(b) && tr.confirmar();
}

bool preencherLinhas(QSqlDatabase b)
{
    // A single space, used as the tipo value of both JAN profile lines.
    const QString s = u" "_s;
    // The inserts are joined with &&, so the first failure stops the chain: later rows are not
    // attempted and the function returns false. Catalogue rows come first and the quote last. For
    // example, the JAN profile lines name P1 and P2, and the item names product JAN and glass
    // INCOLOR 6, all inserted earlier in the chain.
    return inserir(b, u"perfil"_s,
                   {{u"codigo perfil"_s, 1},
                    {u"perfil"_s, u"P1"_s},
                    {u"grama"_s, 0.5},
                    {u"peso"_s, 2},
                    {u"especie"_s, u"SOL"_s},
                    {u"usarantigo"_s, 0}}) &&
           inserir(b, u"perfil"_s,
                   {{u"codigo perfil"_s, 2},
                    {u"perfil"_s, u"P2"_s},
                    {u"grama"_s, 1.0},
                    {u"peso"_s, 0},
                    {u"especie"_s, u"NAT"_s},
                    {u"usarantigo"_s, 0}}) &&
           inserir(b, u"precos aluminio"_s,
                   {{u"solido"_s, 10},
                    {u"tubolar"_s, 12},
                    {u"sol/mat"_s, 8},
                    {u"usinado"_s, 15},
                    {u"Cm2"_s, 9}}) &&
           inserir(b, u"precos anodizacao"_s,
                   {{u"seq"_s, 1},
                    {u"Anodização/Pintura"_s, u"Anodizado"_s},
                    {u"cor"_s, u"Natural"_s},
                    {u"ral"_s, u"-"_s},
                    {u"Preço"_s, 20}}) &&
           inserir(b, u"precos vidros"_s,
                   {{u"vidro"_s, u"INCOLOR 6"_s}, {u"Preco"_s, 100}, {u"Preco de custo"_s, 60}}) &&
           inserir(b, u"acessorios"_s,
                   {{u"código acessorio"_s, 1},
                    {u"alcan"_s, u"A1"_s},
                    {u"descrição"_s, u"ROLDANA"_s},
                    {u"un/pç/pr/Mt"_s, u"UN"_s},
                    {u"pç/rolo/embg/pr"_s, u"PÇ"_s},
                    {u"quantidade final emb/rolo"_s, 4},
                    {u"precocusto"_s, 50},
                    {u"ipi"_s, 10},
                    {u"marca"_s, u"Alcan"_s}}) &&
           inserir(b, u"acessorios"_s,
                   {{u"código acessorio"_s, 2},
                    {u"alcan"_s, u"A2"_s},
                    {u"descrição"_s, u"ESCOVA"_s},
                    {u"un/pç/pr/Mt"_s, u"MT"_s},
                    {u"pç/rolo/embg/pr"_s, u"ROLO"_s},
                    {u"quantidade final emb/rolo"_s, 10},
                    {u"precocusto"_s, 20},
                    {u"ipi"_s, 0},
                    {u"marca"_s, u"Alcan"_s}}) &&
           inserir(b, u"produtos"_s,
                   {{u"sequencia produto"_s, 1},
                    {u"produto"_s, u"JAN"_s},
                    {u"descricao produto"_s, u"JANELA"_s},
                    {u"A"_s, 7}}) &&
           inserir(b, u"produtos"_s,
                   {{u"sequencia produto"_s, 2},
                    {u"produto"_s, u"POR"_s},
                    {u"descricao produto"_s, u"PORTA"_s},
                    {u"A"_s, 7}}) &&
           inserir(b, u"produtos/perfil"_s,
                   {{u"produto perfil"_s, u"JAN"_s},
                    {u"perfil produto"_s, u"P1"_s},
                    {u"medida1 perfil"_s, u"L"_s},
                    {u"medida2 perfil"_s, 0.05},
                    {u"divisao perfil"_s, 2},
                    {u"qtde perfil"_s, u"2"_s},
                    {u"grau perfil"_s, u"Horizontal"_s},
                    {u"tmbarra"_s, 6},
                    {u"tipo"_s, s}}) &&
           inserir(b, u"produtos/perfil"_s,
                   {{u"produto perfil"_s, u"JAN"_s},
                    {u"perfil produto"_s, u"P2"_s},
                    {u"medida1 perfil"_s, u"H"_s},
                    {u"medida2 perfil"_s, 0},
                    {u"divisao perfil"_s, 1},
                    {u"qtde perfil"_s, u"1"_s},
                    {u"grau perfil"_s, u"Vertical"_s},
                    {u"tmbarra"_s, 6},
                    {u"tipo"_s, s}}) &&
           inserir(b, u"produtos/vidros"_s,
                   {{u"produto vidro"_s, u"JAN"_s},
                    {u"medida1 vidro"_s, u"L-0,1"_s},
                    {u"largura vidro"_s, 0},
                    {u"divisaolargura vidro"_s, 1},
                    {u"medida2 vidro"_s, u"H-0,1"_s},
                    {u"altura vidro"_s, 0},
                    {u"divisaoaltura vidro"_s, 1},
                    {u"qtde vidro"_s, u"2"_s},
                    {u"tela"_s, u"Não padrão"_s}}) &&
           inserir(b, u"produtos/acessorio"_s,
                   {{u"produto acessorio"_s, u"JAN"_s},
                    {u"descricao acessorio"_s, u"A1"_s},
                    {u"qtde acessorio"_s, u"2*Q"_s},
                    {u"tipo"_s, u"Horizontal"_s}}) &&
           inserir(b, u"produtos/acessorio"_s,
                   {{u"produto acessorio"_s, u"JAN"_s},
                    {u"descricao acessorio"_s, u"A2"_s},
                    {u"qtde acessorio"_s, u"L*2"_s},
                    {u"tipo"_s, u"Fixo"_s}}) &&
           inserir(b, u"vendas"_s,
                   {{u"sequencia vendas"_s, 1},
                    {u"data venda"_s, QDate(2026, 12, 1)},
                    {u"cliente vendas"_s, 12},
                    {u"nome cliente"_s, u"Maria"_s},
                    {u"obra"_s, u"Casa"_s},
                    {u"txtnvenda"_s, 0},
                    {u"tipo pintura"_s, 1},
                    {u"mao obra porcent"_s, 10},
                    {u"mao obra reais"_s, 0},
                    {u"ajuda produto"_s, u"0"_s}}) &&
           inserir(b, u"itens vendas calculo"_s,
                   {{u"sequencia item venda"_s, 1},
                    {u"codigo venda"_s, 1},
                    {u"produto"_s, u"JAN"_s},
                    {u"largura produto"_s, 1.5},
                    {u"altura produto"_s, 2.1},
                    {u"qtde produto"_s, 2},
                    {u"bandeira 1"_s, 0},
                    {u"bandeira 2"_s, 0},
                    {u"bandeira 3"_s, 0},
                    {u"localizacao"_s, u"Sala"_s},
                    {u"cm"_s, u""_s},
                    {u"arr"_s, u"JANELA"_s},
                    {u"vidro"_s, u"INCOLOR 6"_s},
                    {u"produto2"_s, u""_s}}) &&
           inserir(b, u"configurações"_s, {{u"nome da empresa"_s, u"Vidraçaria Teste"_s}}) &&
           inserir(b, u"impressao"_s,
                   {{u"ace_enviado"_s, u"S"_s},
                    {u"alu_enviado"_s, u"S"_s},
                    {u"ano_enviado"_s, u"S"_s}});
}

QStringList instantaneo(QSqlDatabase banco)
{
    // The tables read, in this order. Each becomes a run of lines prefixed with its name, so this
    // order is the order of the returned list.
    static const char16_t* const tabelas[] = {u"variavel venda",
                                              u"figura",
                                              u"produtos/vendas",
                                              u"vidros/vendas",
                                              u"acessorio/vendas",
                                              u"etiqueta",
                                              u"itens vendas",
                                              u"relsobras",
                                              u"pedidoacessoriosvendas",
                                              u"pedidoprodutosvendas",
                                              u"reltotal",
                                              u"sobras",
                                              u"venda",
                                              u"gastos",
                                              u"configurações",
                                              u"produtos",
                                              u"impressao"};
    QStringList linhas;
    for (const char16_t* t : tabelas) {
        const QString nome = QString::fromUtf16(t);
        // There is no ORDER BY, so rows come in whatever order the database returns them. db::id
        // quotes the name, which matters because several names hold spaces, slashes or accents.
        QSqlQuery q = db::consultar(banco, u"SELECT * FROM "_s + db::id(nome)).valor();
        while (q.next()) {
            QStringList valores;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                // The sobras column sequencia sobras, matched case-insensitively, is dropped so
                // its values never enter the comparison.
                if (nome == u"sobras" &&
                    r.fieldName(i).compare(u"sequencia sobras", Qt::CaseInsensitive) == 0)
                    continue;
                // NULL is written as <null> so it differs from an empty string; other values go
                // through QVariant::toString.
                valores << (q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
            }
            // A row of table gastos with values 1, NULL and x becomes "gastos: 1 | <null> | x".
            linhas << nome + u": "_s + valores.join(u" | "_s);
        }
    }
    return linhas;
}

calc::PedidoCalculo pedidoExemplo(qint64 venda)
{
    calc::PedidoCalculo p;
    // The same number fills both numeroVenda and chaveVenda.
    p.numeroVenda = venda;
    p.chaveVenda = venda;
    // Only venda 2 selects the second customer; every other number, 1 or any other, gets the data
    // of quote 1. Finish 1 and 10 % labour are the same for both.
    p.codigoCliente = venda == 2 ? 13 : 12;
    p.nomeCliente = venda == 2 ? u"João"_s : u"Maria"_s;
    p.obra = venda == 2 ? u"Loja"_s : u"Casa"_s;
    p.acabamento = 1;
    p.maoObraPorcento = 10;
    return p;
}

calc::ResultadoCalculo calcularMostrando(const calc::PedidoCalculo& pedido,
                                         const calc::Progresso& progresso, QSqlDatabase banco,
                                         int esperaMs)
{
    // The calculation runs to completion first; its messages are shown afterwards, not during the
    // run.
    calc::ResultadoCalculo r = calc::calcularObra(pedido, progresso, banco, esperaMs);
    // Each message goes out in stored order with an Ok button only. The icon is a static_cast of
    // the message's icone value, so the two enumerations' values must line up.
    for (const calc::Mensagem& m : r.mensagens)
        ui::dialogos().mensagem(m.texto, static_cast<ui::Icone>(m.icone), m.titulo, ui::Botoes::Ok);
    // The result is returned unchanged, messages included.
    return r;
}

} // namespace obrateste
