/*
 * Builds the program's fixed schema description: every table with its columns (type, text length,
 * key kind, the schema version that added it) and its named indexes. Small builder functions turn
 * UTF-16 literals into Coluna, Indice and Tabela values. montar assembles the whole list once:
 * first the base tables, then version 2 and version 3 additions, either as new tables or as
 * columns appended to existing ones. tabelas() keeps that list in a function-local static, and the
 * lookups by table or column name compare without regard to case. versaoEsquema reports the
 * highest version that any column carries.
 */
#include "db/esquema.h"

namespace db {
namespace {

// Short builders keep the table list below readable as a schema listing.
Coluna txt(const char16_t* n, int tam = 255)
{
    // With no length given a text column gets 255, so txt(u"cm") is a 255-character text; the
    // catalogue and sales tables pass smaller lengths where the field is a code or a short name.
    return {QString::fromUtf16(n), Tipo::Texto, tam};
}
Coluna memo(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::Memo};
}
Coluna num(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::Duplo};
}
Coluna longo(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::Longo};
}
Coluna moeda(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::Moeda};
}
Coluna data(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::Data};
}
Coluna simnao(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::SimNao};
}
Coluna figura(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::Binario};
}
// The engine generates this key. Per dialeto.h, a table with such a key may need its counter moved
// past the largest stored key after rows are written with their keys given.
Coluna chaveAuto(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::Longo, 0, Chave::Automatica};
}
// The program assigns this key as the largest stored key plus one, inside a transaction. Per
// dialeto.h, the dialect may lock inclusions on the table so that the chosen value stays free
// until commit.
Coluna chaveMax(const char16_t* n)
{
    return {QString::fromUtf16(n), Tipo::Longo, 0, Chave::MaximoMaisUm};
}

// The index name is only unique within its table. "Perfil" names an index on both "perfil" and
// "sobras", and Dialeto::nomeIndice derives the global physical name. Columns keep the order
// listed, which is the key order of a composite index.
Indice indice(const char16_t* nome, std::initializer_list<const char16_t*> cols)
{
    Indice i;
    i.nome = QString::fromUtf16(nome);
    for (const char16_t* c : cols)
        i.colunas << QString::fromUtf16(c);
    return i;
}

// Tables built without an index list get none; several working tables below rely on that.
Tabela tab(const char16_t* nome, QList<Coluna> cols, QList<Indice> idx = {})
{
    return {QString::fromUtf16(nome), std::move(cols), std::move(idx)};
}

// Shared by "itens vendas calculo" and "itens vendas" so both keep the same 14 columns in the same
// order. The caller supplies only the first key column's name, and the two tables pass it with
// different capitalisation.
QList<Coluna> colunasItensVenda(const char16_t* primeira)
{
    return {chaveMax(primeira),
            longo(u"codigo venda"),
            txt(u"produto", 10),
            num(u"largura produto"),
            num(u"altura produto"),
            longo(u"qtde produto"),
            num(u"bandeira 1"),
            num(u"bandeira 2"),
            num(u"bandeira 3"),
            txt(u"localizacao", 50),
            txt(u"cm"),
            txt(u"arr", 100),
            txt(u"vidro"),
            txt(u"produto2", 10)};
}

// The two proposal tables share these columns: 10 texts, then 4 memos, then 12 memos named Text1
// to Text12. With comVenda a leading largest-plus-one "Venda" key is added, giving 27 columns for
// "RelPropostaArmazena" against 26 for "relproposta".
QList<Coluna> colunasProposta(bool comVenda)
{
    QList<Coluna> c;
    if (comVenda)
        c << chaveMax(u"Venda");
    for (const char16_t* n : {u"cidade", u"cliente", u"obra", u"Telefone", u"qtpecas", u"proposta",
                              u"obs1", u"Preco", u"prazo", u"validade"})
        c << txt(n);
    for (const char16_t* n : {u"condicoes", u"descricao", u"obs2", u"apresentacao"})
        c << memo(n);
    for (const char16_t* n : {u"Text1", u"Text2", u"Text3", u"Text4", u"Text5", u"Text6", u"Text7",
                              u"Text8", u"Text9", u"Text10", u"Text11", u"Text12"})
        c << memo(n);
    return c;
}

// Five base money columns, one per kind, then the same five for each term 2 to 5 with the term as
// a suffix ("tubolar_2" through "Cm2_5"). That gives 5 + 4 × 5 = 25 columns, grouped by term
// rather than by kind.
QList<Coluna> colunasPrecoAluminio()
{
    QList<Coluna> c;
    // This one array drives both loops, so adding a kind adds its base column and all four term
    // columns together.
    const char16_t* especies[] = {u"tubolar", u"solido", u"sol/mat", u"usinado", u"Cm2"};
    for (const char16_t* e : especies)
        c << moeda(e);
    for (int prazo = 2; prazo <= 5; ++prazo)
        for (const char16_t* e : especies)
            c << Coluna{QString::fromUtf16(e) + u'_' + QString::number(prazo), Tipo::Moeda};
    return c;
}

// Produces the tables in the order tabelas() returns them. Base tables come first, each column
// keeping its default version; later blocks set versao 2 or 3 only on what they add.
QList<Tabela> montar()
{
    QList<Tabela> t;

    // ---- catalogue ----
    t << tab(u"perfil",
             {chaveMax(u"codigo perfil"), txt(u"perfil", 30), num(u"grama"), num(u"peso"),
              txt(u"perfilantigo", 50), txt(u"especie", 10), num(u"medida"), num(u"qtatual"),
              simnao(u"usarantigo"), figura(u"figura")},
             {indice(u"Perfil", {u"perfil"})});
    t << tab(u"acessorios",
             {chaveMax(u"código acessorio"), txt(u"alcan", 20), txt(u"alcoa", 10),
              txt(u"udineze", 10), txt(u"fermax", 10), txt(u"descrição", 50),
              txt(u"un/pç/pr/Mt", 10), txt(u"pç/rolo/embg/pr", 10),
              num(u"quantidade final emb/rolo"), moeda(u"precocusto"), num(u"ipi"),
              figura(u"desenho"), txt(u"marca", 20)},
             {indice(u"Alcan", {u"alcan"})});
    // Column order matters: readers take the code from the 2nd and the
    // description from the 4th column of "select *".
    t << tab(u"produtos",
             {chaveMax(u"sequencia produto"), txt(u"produto", 10), figura(u"Figura"),
              txt(u"descricao produto"), txt(u"descricao2 produto"), num(u"A"), num(u"B"),
              num(u"C")},
             {indice(u"Produto", {u"produto"})});
    t << tab(u"produtos/perfil",
             {chaveAuto(u"sequencia"), txt(u"produto perfil", 10), txt(u"perfil produto", 30),
              txt(u"medida1 perfil"), num(u"medida2 perfil"), num(u"divisao perfil"),
              txt(u"qtde perfil"), num(u"total quilo perfil"), txt(u"grau perfil", 20),
              num(u"tmbarra"), txt(u"tipo", 20)},
             {indice(u"Produto perfil", {u"produto perfil"})});
    t << tab(u"produtos/vidros",
             {chaveAuto(u"codigo vidro"), txt(u"produto vidro", 10), txt(u"medida1 vidro"),
              num(u"largura vidro"), num(u"divisaolargura vidro"), txt(u"medida2 vidro"),
              num(u"altura vidro"), num(u"divisaoaltura vidro"), txt(u"qtde vidro"), txt(u"tela")},
             {indice(u"Produto vidro", {u"produto vidro"})});
    t << tab(u"produtos/acessorio",
             {chaveAuto(u"codigo acessorio"), txt(u"produto acessorio", 10),
              txt(u"descricao acessorio", 50), txt(u"qtde acessorio"), txt(u"tipo", 20)},
             {indice(u"Produto acessorio", {u"produto acessorio"})});
    t << tab(u"variaveis",
             {chaveAuto(u"codigo"), txt(u"produto", 10), txt(u"variavel", 2), txt(u"ligacao"),
              txt(u"observacao"), num(u"lminimo"), num(u"lmaximo"), txt(u"formulav")},
             {indice(u"Produto variavel", {u"produto"})});
    // These small tables and many working tables below have no key and no index, so they can hold
    // duplicate rows.
    t << tab(u"listvariavel", {txt(u"listvariavel")});
    t << tab(u"FormAce", {txt(u"Formula")});
    t << tab(u"precos aluminio", colunasPrecoAluminio());
    t << tab(u"precos anodizacao", {chaveMax(u"seq"), txt(u"Anodização/Pintura", 50),
                                    txt(u"cor", 50), txt(u"ral", 30), moeda(u"Preço")});
    t << tab(u"precos vidros", {txt(u"vidro", 100), moeda(u"Preco"), moeda(u"Preco de custo")});
    t << tab(u"vidros", {txt(u"vidro", 100)});
    t << tab(u"Ajuda", {longo(u"codigo"), memo(u"texto")});
    // The composite index puts the profile first and the key second, so rows of one profile can be
    // read in key order.
    t << tab(u"sobras",
             {chaveAuto(u"sequencia sobras"), txt(u"perfil sobras", 30), num(u"medida sobra"),
              num(u"Qtde sobras"), num(u"Quilos sobras"), simnao(u"usado")},
             {indice(u"Perfil", {u"perfil sobras", u"sequencia sobras"})});
    t << tab(u"clientes",
             {chaveMax(u"sequencia cliente"), txt(u"empresa cliente", 40), txt(u"cgc empresa", 18),
              txt(u"ie empresa", 19), txt(u"nome cliente", 40), txt(u"endereco cliente", 40),
              txt(u"bairro cliente", 30), txt(u"cidade cliente", 30), txt(u"uf cliente", 2),
              // Telephones take a mobile number and an extension. Neither
              // engine bounds a text's length, so older files need no change.
              txt(u"cep cliente", 9), txt(u"telefone cliente", 30), txt(u"fax cliente", 30),
              txt(u"rg cliente", 14), txt(u"cpf cliente", 14), txt(u"e-mail cliente", 40)},
             {indice(u"Nome cliente", {u"nome cliente"})});
    t << tab(u"configurações",
             {txt(u"nome da empresa", 100), txt(u"endereço empresa", 100),
              txt(u"cidade empresa", 50), txt(u"uf empresa", 2), txt(u"telefone empresa", 30),
              txt(u"fax empresa", 30), figura(u"logotipo"), figura(u"roda"), longo(u"relnumvenda"),
              txt(u"relcliente", 100), txt(u"RelObra", 100), txt(u"Relped", 30)});
    t << tab(u"contaemail", {txt(u"conta"), txt(u"endeletronico"), txt(u"smtp"), txt(u"pop3"),
                             txt(u"senha"), txt(u"emailforn"), txt(u"emailace"), txt(u"emailano")});
    t << tab(u"figura", {chaveAuto(u"numero"), txt(u"produto", 10), txt(u"produto2", 10),
                         figura(u"figura"), num(u"a2"), num(u"b2"), num(u"c2")});

    // ---- quotes ----
    t << tab(u"vendas",
             {chaveMax(u"sequencia vendas"), data(u"data venda"), longo(u"cliente vendas"),
              txt(u"nome cliente", 100), txt(u"obra", 50), longo(u"txtnvenda"), txt(u"Vidro", 100),
              longo(u"tipo pintura"), num(u"mao obra porcent"), num(u"mao obra reais"),
              txt(u"ajuda produto", 10)},
             {indice(u"Cliente vendas", {u"cliente vendas"})});
    t << tab(u"itens vendas calculo", colunasItensVenda(u"sequencia item venda"),
             {indice(u"Venda", {u"codigo venda"})});
    t << tab(u"itens variavel",
             {chaveAuto(u"sequencia"), longo(u"codigo venda"), longo(u"codigo item venda"),
              txt(u"produto", 10), txt(u"variavel", 2), txt(u"ligacao"), txt(u"observacao"),
              num(u"lminimo"), num(u"lmaximo"), txt(u"formula")},
             {indice(u"Item variavel", {u"codigo item venda"}),
              indice(u"Venda variavel", {u"codigo venda"})});
    t << tab(u"sobras2",
             {chaveAuto(u"Sequencia sobras2"), txt(u"perfil sobras2", 30), num(u"medida sobras2"),
              num(u"qtde sobras2"), longo(u"codigo venda"), simnao(u"usado")},
             {indice(u"Codigo venda", {u"codigo venda"})});
    t << tab(u"Ace2",
             {chaveAuto(u"Sequencia Ace2"), txt(u"perfil Ace2", 30), num(u"medida Ace2"),
              num(u"qtde Ace2"), longo(u"codigo venda"), simnao(u"Usado")},
             {indice(u"Ace2 venda", {u"codigo venda"})});
    // The sale number here is text of up to 20 characters, while other tables keep the sale number
    // as a long.
    t << tab(u"gastos",
             {txt(u"numerovenda", 20), num(u"reaisdia"), num(u"dia"), num(u"reaishora"),
              num(u"hora"), num(u"gastosoutros"), num(u"kgbruto"), num(u"kgliquido"),
              num(u"m2obra"), num(u"icm"), num(u"gastodiversos"), num(u"rsm2vidro"),
              num(u"qtdepecacalculada"), txt(u"txtdiverso"), memo(u"obs"), txt(u"cliente", 100),
              txt(u"obra", 100)},
             {indice(u"Gastos venda", {u"numerovenda"})});
    // The three observation tables are identical except for their names: each holds a sale number
    // as text and a memo.
    for (const char16_t* n : {u"ObsEmpreita", u"Obshora", u"ObsDosgastos"})
        t << tab(n, {txt(u"venda", 20), memo(u"obs")});
    t << tab(u"RelPropostaArmazena", colunasProposta(true));
    t << tab(u"pedido",
             {chaveMax(u"numero pedido"), txt(u"nome cliente", 100), txt(u"total solido", 20),
              txt(u"total tubolar", 20), txt(u"total usinado", 20), txt(u"total cmnatural", 20),
              txt(u"total geral", 20), txt(u"cor anodizacao", 100),
              txt(u"valor total anodizacao", 20)});
    t << tab(u"itens pedido",
             {chaveAuto(u"sequencia itens pedido"), longo(u"numero pedido"), txt(u"Perfil", 50),
              num(u"quantidade"), num(u"tamanho"), num(u"kg/b"), num(u"kg total")},
             {indice(u"Pedido", {u"numero pedido"})});

    // ---- working tables of the last calculation ----
    t << tab(u"variavel venda",
             {longo(u"codigo venda"), longo(u"codigo item venda"), txt(u"produto", 10),
              txt(u"variavel", 2), txt(u"ligacao"), txt(u"observacao"), num(u"lminimo"),
              num(u"lmaximo"), num(u"valorFormula")});
    t << tab(u"produtos/vendas", {longo(u"sequencia vendas"),
                                  txt(u"produto vendas", 10),
                                  txt(u"perfil vendas", 50),
                                  longo(u"Codigo perfil vendas"),
                                  txt(u"Especie perfil vendas", 10),
                                  txt(u"grau perfil vendas", 20),
                                  num(u"medida vendas"),
                                  num(u"qtde vendas"),
                                  num(u"total quilo vendas"),
                                  num(u"preçoperfil"),
                                  num(u"tmbarra"),
                                  txt(u"cm", 20),
                                  num(u"Largura"),
                                  num(u"Altura"),
                                  num(u"Qtde"),
                                  txt(u"Localizacao", 50),
                                  num(u"barras vendas"),
                                  num(u"tm barras"),
                                  num(u"total quilo barras vendas"),
                                  num(u"preço")});
    t << tab(u"vidros/vendas",
             {longo(u"sequencia vidros vendas"), txt(u"Produto vidro vendas", 10),
              txt(u"localizacao", 50), txt(u"Vidro", 100), txt(u"Vidro vendas", 100),
              num(u"Largura vidro vendas"), num(u"altura vidro vendas"), num(u"qtde vidro vendas"),
              num(u"M2"), num(u"Total vidro vendas"), num(u"prccusto")});
    t << tab(u"acessorio/vendas",
             {longo(u"Sequencia acessorio vend"), txt(u"codigo acessorio vend", 20),
              txt(u"descricao acessorio", 50), txt(u"unidade acessorio vend", 10),
              txt(u"descricao un vend", 10), txt(u"produto acessorio vendas", 10), txt(u"tipo", 20),
              num(u"qtde embalagem vend"), num(u"qtde acessorio vend"), num(u"qtde embalagem"),
              num(u"preco embalagem"), num(u"Total preco embalagem")});
    t << tab(u"etiqueta",
             {longo(u"Sequencia vidros vendas"), txt(u"Vidro vendas", 100),
              num(u"Altura vidro vendas"), num(u"Largura vidro vendas"), num(u"Qtde vidro vendas"),
              num(u"M2"), num(u"Total vidro vendas"), txt(u"Produto vidro vendas", 10),
              txt(u"localizacao", 50), txt(u"vidro", 100)});
    t << tab(u"etiquetacorte", {longo(u"sequencia vendas"), txt(u"perfil", 50), num(u"medida"),
                                num(u"qtde"), txt(u"localizacao", 50)});
    t << tab(u"etiquetaacess", {longo(u"sequencia vendas"), txt(u"acessorio", 20),
                                txt(u"descricao", 50), num(u"qtde"), txt(u"localizacao", 50)});
    t << tab(u"itens vendas", colunasItensVenda(u"Sequencia item venda"));
    t << tab(u"relsobras",
             {txt(u"Perfil", 50), txt(u"produto", 10), num(u"Medida"), num(u"Qtde"), num(u"corte"),
              num(u"qtdecorte"), num(u"sobra1"), num(u"qtde1"), num(u"sobra2"), num(u"qtde2"),
              num(u"sobra3"), num(u"qtde3"), num(u"falta")});
    t << tab(u"pedidoprodutosvendas",
             {longo(u"numvenda"), txt(u"perfil", 50), num(u"barras"), num(u"tm barras"),
              num(u"peso"), num(u"valor1"), num(u"valor2"), txt(u"cliente", 100), txt(u"obra", 100),
              txt(u"especie", 10), txt(u"cor", 100)});
    t << tab(u"pedidoacessoriosvendas",
             {txt(u"Codigo acessorio vend", 20), txt(u"descricao acessorio", 50),
              num(u"qtde acessorio vend"), txt(u"unidade acessorio vend", 10),
              txt(u"descricao un vend", 10), num(u"qtde embalagem vend"), num(u"qtde embalagem"),
              num(u"preco embalagem"), num(u"Total preco embalagem"),
              txt(u"produto acessorio vendas", 10)});
    {
        // Built step by step because the long runs of numeric totals are easier to list in loops.
        // The column order is the order of the appends below.
        QList<Coluna> c;
        c << longo(u"numvenda") << txt(u"produto", 10);
        for (const char16_t* n : {u"Altura produto", u"Largura produto", u"qtde produto"})
            c << num(n);
        c << txt(u"Localizacao", 50);
        for (const char16_t* n :
             {u"Pesounitario",      u"peso total",   u"valor unitario", u"valor total",
              u"qtde pc calculada", u"TotBrtObr",    u"MaoObr",         u"% percas totais",
              u"precos acessorio",  u"TotKgBar",     u"preco aluminio", u"preco anodizacao",
              u"TotSbrAlu",         u"TotPrcSbrAce", u"TotSbrAnoAlu",   u"totalmaoobra",
              u"TotGeralObra",      u"GstTot",       u"TotPrcAlu",      u"TotPrcAce",
              u"TotPrcAno",         u"PorPerAce",    u"PorPerAlu"})
            c << num(n);
        c << txt(u"NCliente", 100) << txt(u"NObra", 100) << longo(u"SeqVend")
          << num(u"totpesoliquido") << num(u"bandeira 1") << num(u"bandeira 2")
          << num(u"bandeira 3") << txt(u"cor", 100) << txt(u"produto2", 10) << memo(u"obs")
          << num(u"totvidro") << num(u"totvidroUni");
        t << tab(u"reltotal", c);
    }
    {
        QList<Coluna> c;
        for (const char16_t* n :
             {u"GastoTotalAce", u"somagastos", u"totalintermediario", u"KgTotalBarras",
              u"GastoTotalAlu", u"GastoTotalAno", u"KgPercaEstoque", u"KgLiquidoObra",
              u"M2Caixilharia", u"GastosDiasHoras", u"Confeccao", u"GastosMateriapPrima",
              u"PrcTotObr", u"GastosIcm", u"RSMaoObra", u"gastovidrocusto"})
            c << num(n);
        t << tab(u"detalhesobra", c);
    }
    t << tab(u"relproposta", colunasProposta(false));
    t << tab(u"venda", {txt(u"numerovenda", 20)});
    t << tab(u"impressao",
             {txt(u"ace_enviado", 1), txt(u"alu_enviado", 1), txt(u"ano_enviado", 1)});
    t << tab(u"Ped", {longo(u"numero pedido")});
    t << tab(u"rel", {txt(u"produto", 10)});
    // Version 2: the cutting diagram (one row per stock length cut) and the
    // cutting summary per profile (plan used against the other plan).
    {
        // Both tables are built first with default versions. The loop below then stamps every
        // column with 2 before the table is appended, so the stored copy carries the new version.
        Tabela d = tab(u"relcorte",
                       {txt(u"Perfil", 50), longo(u"barra"), txt(u"origem", 20), num(u"Medida"),
                        memo(u"pecas"), num(u"qtde pecas"), num(u"cortes"), num(u"sobra"),
                        txt(u"destino", 20), memo(u"desenho"), num(u"limite inferior"),
                        num(u"barras perfil"), num(u"perda perfil")});
        Tabela r =
            tab(u"resumocorte",
                {txt(u"Perfil", 50), txt(u"plano", 20), num(u"tm barra"), num(u"barras"),
                 num(u"quilos"), num(u"desperdicio"), num(u"sobras usadas"),
                 num(u"limite inferior"), txt(u"outro plano", 20), num(u"barras outro"),
                 num(u"quilos outro"), num(u"desperdicio outro"), num(u"sobras usadas outro")});
        // Loops over pointers so that versao is set on the local tables themselves. Stamping a
        // copy would leave the appended tables unmarked.
        for (Tabela* x : {&d, &r}) {
            for (Coluna& c : x->colunas)
                c.versao = 2;
            t << *x;
        }
    }
    // Version 3: the parts of each cut stock length (the diagram draws the
    // bar from them), and on the labels' rows the piece's identity (printed
    // as a barcode) and its sizes in millimetres.
    {
        // Appends columns at the end of a table already in t and stamps each with version 3. The
        // table name is compared with ==, case-sensitively, unlike tabela(). A name that matches
        // no table adds nothing, with no error. `novas` is taken by value, so stamping it does not
        // touch the caller's list.
        const auto acrescentar = [&t](QStringView tabela, QList<Coluna> novas) {
            for (Tabela& x : t)
                if (x.nome == tabela)
                    for (Coluna& c : novas) {
                        c.versao = 3;
                        x.colunas << c;
                    }
        };
        // The segments are stored as one memo column on each cut-bar row of the diagram.
        acrescentar(u"relcorte", {memo(u"segmentos")});
        // On the label rows, "identidade" is the piece's identity printed as a barcode, and
        // "medidas mm" holds its sizes in millimetres.
        acrescentar(u"etiqueta", {txt(u"identidade", 40), txt(u"medidas mm", 40)});
        acrescentar(u"produtos/vendas", {txt(u"identidade", 40), txt(u"medida mm", 20)});
        acrescentar(u"acessorio/vendas", {txt(u"identidade", 40)});
    }
    // Version 3: the record of the supplier price lists brought in, one row
    // per price changed.
    {
        // A whole new table, so every column, including the indexed import number, is stamped with
        // version 3 before the table is appended.
        Tabela imp = tab(u"importacoes precos",
                         {longo(u"numero"), data(u"data"), txt(u"arquivo"), txt(u"tabela", 20),
                          txt(u"codigo", 100), txt(u"descricao", 100), txt(u"campo", 30),
                          moeda(u"preco anterior"), moeda(u"preco novo")},
                         {indice(u"Importacao", {u"numero"})});
        for (Coluna& c : imp.colunas)
            c.versao = 3;
        t << imp;
    }
    return t;
}

} // namespace

// Returns the first column whose name matches without regard to case ("PERFIL" finds "perfil"), or
// nullptr when none does. The pointer refers into this Tabela's list.
const Coluna* Tabela::coluna(QStringView n) const
{
    for (const Coluna& c : colunas)
        if (c.nome.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<Tabela>& tabelas()
{
    // The static list is built on the first call only, and C++ initialises it once even if threads
    // race. Pointers handed out by tabela() and coluna() therefore stay valid for the rest of the
    // program.
    static const QList<Tabela> t = montar();
    return t;
}

// Scans in list order and returns the first table whose name matches without regard to case, or
// nullptr for an unknown name. For example, "Vendas" and "vendas" both find the sales table.
const Tabela* tabela(QStringView nome)
{
    for (const Tabela& t : tabelas())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// 3 is the highest versao that montar assigns to any column. The two values are kept in step by
// hand, so a new version block above also needs this number raised.
int versaoEsquema()
{
    return 3;
}

} // namespace db
