/*
 * Fills a test database with a small workshop fixture inside one transaction. First come the
 * reference rows: profiles, prices, an accessory, a customer, company settings and print flags.
 * Then come four products with their profile, glass, accessory and variable lines. Every row goes
 * through inserir, which logs the table and the store's message on failure. The private helpers
 * fill fixed columns with constants, so each call gives only the values that differ.
 */
#include "quotes/oficina.h"

#include "db/conexao.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace oficina {

// Prefixes the warning with the table name, so a broken fixture shows which insert failed.
bool inserir(QSqlDatabase banco, const QString& tabela, const QVariantHash& valores)
{
    const db::Resultado r = db::inserir(banco, tabela, valores);
    if (!r)
        qWarning("%s: %s", qPrintable(tabela), qPrintable(r.mensagem()));
    return r.ok();
}

namespace {

// Adds one profile line of a product. medida and qtde are stored as text expressions such as "L/2"
// or "H+F". The second measure is always 0, the division 1 and tmbarra 6.
bool perfilLinha(QSqlDatabase b, const QString& produto, const QString& perfil,
                 const QString& medida, const QString& qtde, const QString& grau)
{
    return inserir(b, u"produtos/perfil"_s,
                   {{u"produto perfil"_s, produto},
                    {u"perfil produto"_s, perfil},
                    {u"medida1 perfil"_s, medida},
                    {u"medida2 perfil"_s, 0},
                    {u"divisao perfil"_s, 1},
                    {u"qtde perfil"_s, qtde},
                    {u"grau perfil"_s, grau},
                    {u"tmbarra"_s, 6},
                    {u"tipo"_s, u" "_s}});
}

// Adds a glass line whose width and height are text expressions, e.g. "(L-0,1)/2" and "H-0,1". The
// numeric largura and altura columns stay 0 and both divisors are 1.
bool vidroLinha(QSqlDatabase b, const QString& produto, const QString& largura,
                const QString& altura, const QString& qtde)
{
    return inserir(b, u"produtos/vidros"_s,
                   {{u"produto vidro"_s, produto},
                    {u"medida1 vidro"_s, largura},
                    {u"largura vidro"_s, 0},
                    {u"divisaolargura vidro"_s, 1},
                    {u"medida2 vidro"_s, altura},
                    {u"altura vidro"_s, 0},
                    {u"divisaoaltura vidro"_s, 1},
                    {u"qtde vidro"_s, qtde},
                    {u"tela"_s, u"Não padrão"_s}});
}

// Adds a product variable with limits fixed at 0 to 10. formula may build on another variable, as
// F does with "E*2".
bool variavel(QSqlDatabase b, const QString& produto, const QString& nome, const QString& ligacao,
              const QString& observacao, const QString& formula)
{
    return inserir(b, u"variaveis"_s,
                   {{u"produto"_s, produto},
                    {u"variavel"_s, nome},
                    {u"ligacao"_s, ligacao},
                    {u"observacao"_s, observacao},
                    {u"lminimo"_s, 0},
                    {u"lmaximo"_s, 10},
                    {u"formulav"_s, formula}});
}

// seq goes into sequencia produto, and the help text goes into descricao2 produto.
bool produto(QSqlDatabase b, int seq, const QString& codigo, const QString& descricao,
             const QString& ajuda)
{
    return inserir(b, u"produtos"_s,
                   {{u"sequencia produto"_s, seq},
                    {u"produto"_s, codigo},
                    {u"descricao produto"_s, descricao},
                    {u"descricao2 produto"_s, ajuda}});
}

} // namespace

bool preencher(QSqlDatabase b)
{
    // The transaction is confirmed only at the end, and only when every insert returned true.
    db::Transacao t(b);
    // With && the first failed insert skips every later one. Reference rows such as P1, P2, A1 and
    // the prices are written before the product lines that name them.
    const bool ok =
        inserir(b, u"perfil"_s,
                {{u"codigo perfil"_s, 1},
                 {u"perfil"_s, u"P1"_s},
                 {u"grama"_s, 0.5},
                 {u"peso"_s, 2},
                 {u"especie"_s, u"SOL"_s},
                 {u"usarantigo"_s, 0}}) &&
        inserir(b, u"perfil"_s,
                {{u"codigo perfil"_s, 2},
                 {u"perfil"_s, u"P2"_s},
                 {u"grama"_s, 0.8},
                 {u"peso"_s, 3},
                 {u"especie"_s, u"TUB"_s},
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
                {{u"vidro"_s, u"INCOLOR 8"_s}, {u"Preco"_s, 120}, {u"Preco de custo"_s, 70}}) &&
        inserir(b, u"precos vidros"_s,
                {{u"vidro"_s, u"FUME 8"_s}, {u"Preco"_s, 150}, {u"Preco de custo"_s, 90}}) &&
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
        inserir(b, u"clientes"_s,
                {{u"sequencia cliente"_s, 12},
                 {u"nome cliente"_s, u"Maria"_s},
                 {u"empresa cliente"_s, u"Casa"_s}}) &&
        produto(b, 1, u"JAN"_s, u"JANELA DE CORRER"_s, u"Sem medidas auxiliares"_s) &&
        produto(b, 2, u"POR"_s, u"PORTA PIVOTANTE"_s, u"A: folga"_s) &&
        produto(b, 3, u"BOX"_s, u"BOX FRONTAL"_s, u"Z: rebaixo"_s) &&
        produto(b, 4, u"SM-JAN"_s, u"JANELA DE CORRER SM"_s, u"Ferragem SM"_s) &&
        perfilLinha(b, u"JAN"_s, u"P1"_s, u"L/2"_s, u"2"_s, u"Horizontal"_s) &&
        perfilLinha(b, u"JAN"_s, u"P2"_s, u"H"_s, u"2"_s, u"Vertical"_s) &&
        vidroLinha(b, u"JAN"_s, u"(L-0,1)/2"_s, u"H-0,1"_s, u"2"_s) &&
        inserir(b, u"produtos/acessorio"_s,
                {{u"produto acessorio"_s, u"JAN"_s},
                 {u"descricao acessorio"_s, u"A1"_s},
                 {u"qtde acessorio"_s, u"2*Q"_s},
                 {u"tipo"_s, u"Horizontal"_s}}) &&
        variavel(b, u"POR"_s, u"E"_s, u" "_s, u"Folga da porta"_s, u"E"_s) &&
        variavel(b, u"POR"_s, u"F"_s, u" "_s, u"Dobro da folga"_s, u"E*2"_s) &&
        perfilLinha(b, u"POR"_s, u"P1"_s, u"H+F"_s, u"1"_s, u"Vertical"_s) &&
        vidroLinha(b, u"POR"_s, u"L-0,1"_s, u"H-E"_s, u"1"_s) &&
        variavel(b, u"BOX"_s, u"M"_s, u"L-0,1"_s, u"Folha fixa"_s, u"M"_s) &&
        variavel(b, u"BOX"_s, u"N"_s, u"L-0,1"_s, u"Folha móvel"_s, u"N"_s) &&
        variavel(b, u"BOX"_s, u"Z"_s, u" "_s, u"Rebaixo"_s, u"Z"_s) &&
        perfilLinha(b, u"BOX"_s, u"P2"_s, u"L"_s, u"1"_s, u"Horizontal"_s) &&
        vidroLinha(b, u"BOX"_s, u"M"_s, u"H-Z"_s, u"1"_s) &&
        vidroLinha(b, u"BOX"_s, u"N"_s, u"H-Z"_s, u"1"_s) &&
        perfilLinha(b, u"SM-JAN"_s, u"P1"_s, u"L"_s, u"1"_s, u"Horizontal"_s) &&
        inserir(b, u"configurações"_s, {{u"nome da empresa"_s, u"Vidraçaria Teste"_s}}) &&
        inserir(
            b, u"impressao"_s,
            {{u"ace_enviado"_s, u"S"_s}, {u"alu_enviado"_s, u"S"_s}, {u"ano_enviado"_s, u"S"_s}});
    // The result is true only when all inserts succeeded and the commit also succeeded.
    return ok && t.confirmar();
}

} // namespace oficina
