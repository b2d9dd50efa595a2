/*
 * Reads the cost detail of the last calculated job and stores edits to it. The reads come from the
 * report tables the calculation fills (`reltotal`, `vidros/vendas`, `produtos/vendas`), plus the
 * sale's `vendas` and `gastos` rows, the glass price list and three note tables. Every write
 * (notes, margin, recalculation) goes through `naVendaAtual`. It opens a transaction, compares the
 * caller's sale number with `ultimaVendaCalculada` and only then runs the statement and commits.
 * `ler` turns the null of an aggregate over no rows into a caller-chosen default, so totals of an
 * empty job read as zero instead of failing.
 */
#include "db/custos.h"

#include "db/conexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace db {
namespace {

// Maps a note list to its table; `Gastos`, and any value outside the three enumerators, falls out
// of the switch into `ObsDosgastos`.
const char16_t* tabelaNotas(ListaNotas l)
{
    switch (l) {
    case ListaNotas::Empreita:
        return u"ObsEmpreita";
    case ListaNotas::Hora:
        return u"Obshora";
    case ListaNotas::Gastos:
        break;
    }
    return u"ObsDosgastos";
}

// One value, or `padrao` when it is null (SUM or MAX over no rows).
ResultadoDe<QVariant> ler(QSqlDatabase b, const QString& sql, const QVariantList& p = {},
                          const QVariant& padrao = {})
{
    // A failed query is returned unchanged; only a successful null is replaced. For example, SUM
    // over an empty `vidros/vendas` gives `padrao` 0.0.
    ResultadoDe<QVariant> v = escalar(b, sql, p);
    if (v && v->isNull())
        return padrao;
    return v;
}

QString soma(QStringView coluna, QStringView tabela)
{
    // Builds `SELECT SUM(col) FROM table` with both names passed through `id`, so names with
    // blanks or slashes such as `vidros/vendas` can be used.
    return u"SELECT SUM("_s + id(coluna) + u") FROM "_s + id(tabela);
}

// The sale's `gastos` row written in one statement; `existe` selects update
// or insert.
Resultado escreverGastos(QSqlDatabase b, const QString& venda, const GastosVenda& g, bool existe)
{
    // `colunas` and `valores` are parallel: position i of each names and holds the same field, and
    // both statements below rely on that pairing.
    const QStringList colunas{
        u"reaisdia"_s, u"dia"_s,        u"reaishora"_s, u"hora"_s, u"gastosoutros"_s,
        u"kgbruto"_s,  u"kgliquido"_s,  u"m2obra"_s,    u"icm"_s,  u"gastodiversos"_s,
        u"obs"_s,      u"txtdiverso"_s, u"rsm2vidro"_s};
    const QVariantList valores{g.reaisdia, g.dia,        g.reaishora, g.hora, g.gastosoutros,
                               g.kgbruto,  g.kgliquido,  g.m2obra,    g.icm,  g.gastodiversos,
                               g.obs,      g.txtdiverso, g.rsm2vidro};
    if (existe) {
        QStringList sets;
        for (const QString& c : colunas)
            sets << id(c) + u" = ?"_s;
        // The thirteen SET placeholders are bound first, then `venda` for the WHERE placeholder,
        // matching their order in the statement.
        QVariantList p = valores;
        p << venda;
        return executar(b,
                        u"UPDATE "_s + id(u"gastos") + u" SET "_s + sets.join(u", "_s) +
                            u" WHERE "_s + id(u"numerovenda") + u" = ?"_s,
                        p);
    }
    // Only an insert also writes `numerovenda`, `cliente`, `obra` and `qtdepecacalculada`; an
    // update leaves those four columns as they are.
    QVariantHash linha;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        linha.insert(colunas.at(i), valores.at(i));
    linha.insert(u"numerovenda"_s, venda);
    linha.insert(u"cliente"_s, g.cliente);
    linha.insert(u"obra"_s, g.obra);
    linha.insert(u"qtdepecacalculada"_s, g.qtdepecacalculada);
    return inserir(b, u"gastos"_s, linha);
}

} // namespace

Resultado recusarEscrita(RecusaEscrita motivo)
{
    // Every refusal carries the same message; callers tell the reasons apart by the numeric
    // motivo, read back with `recusaDaEscrita`.
    return Resultado::falha(QString::fromUtf16(kTrabalhoSubstituido), static_cast<int>(motivo));
}

ResultadoDe<QString> ultimaVendaCalculada(QSqlDatabase banco)
{
    const ResultadoDe<QVariant> v = escalar(banco, u"SELECT "_s + id(u"numvenda") + u" FROM "_s +
                                                       id(u"reltotal") + u" LIMIT 1"_s);
    if (!v)
        return v.estado();
    // No `reltotal` row, or a null `numvenda`, means no job is calculated and yields an empty
    // string, not an error.
    if (v->isNull())
        return QString();
    // Read as an integer before turning it into text, so a stored 42 becomes "42".
    return QString::number(v->toLongLong());
}

ResultadoDe<QString> assinaturaUltimoCalculo(QSqlDatabase b)
{
    // The fifth column counts the `reltotal` rows, so adding or removing an item changes the
    // signature even when the totals stay the same.
    ResultadoDe<QSqlQuery> q = consultar(
        b, u"SELECT "_s + id(u"numvenda") + u", "_s + id(u"TotGeralObra") + u", "_s +
               id(u"TotBrtObr") + u", "_s + id(u"TotKgBar") + u", (SELECT COUNT(*) FROM "_s +
               id(u"reltotal") + u") FROM "_s + id(u"reltotal") + u" LIMIT 1"_s);
    if (!q)
        return q.estado();
    if (!q->next())
        return QString();
    QStringList partes;
    for (int i = 0; i < 5; ++i)
        partes << q->value(i).toString();
    // Five values joined by '|', e.g. "17|1500|1200|80.5|3"; any changed value gives a different
    // text.
    return partes.join(u'|');
}

ResultadoDe<std::optional<DadosCustoObra>> carregarCustoObra(QSqlDatabase b)
{
    const ResultadoDe<QString> venda = ultimaVendaCalculada(b);
    if (!venda)
        return venda.estado();
    // No calculated job is a success with an empty optional, which callers handle apart from a
    // failed read.
    if (venda->isEmpty())
        return std::optional<DadosCustoObra>();
    DadosCustoObra d;
    d.venda = *venda;
    TotaisObra& t = d.totais;

    {
        ResultadoDe<QSqlQuery> q = consultar(
            b, u"SELECT "_s + id(u"TotPrcAce") + u", "_s + id(u"TotKgBar") + u", "_s +
                   id(u"TotPrcAno") + u", "_s + id(u"TotSbrAlu") + u", "_s + id(u"TotBrtObr") +
                   u", "_s + id(u"TotGeralObra") + u", "_s + id(u"TotPrcAlu") + u", "_s +
                   id(u"NCliente") + u", "_s + id(u"NObra") + u", "_s + id(u"qtde pc calculada") +
                   u" FROM "_s + id(u"reltotal") + u" LIMIT 1"_s);
        if (!q)
            return q.estado();
        // Without a row, the totals, customer, job name and pieces keep their zero or empty
        // defaults.
        if (q->next()) {
            t.totPrcAce = q->value(0).toDouble();
            t.totKgBar = q->value(1).toDouble();
            t.totPrcAno = q->value(2).toDouble();
            t.totSbrAlu = q->value(3).toDouble();
            t.totBrtObr = q->value(4).toDouble();
            t.totGeralObra = q->value(5).toDouble();
            t.totPrcAlu = q->value(6).toDouble();
            d.clienteObra = q->value(7).toString();
            d.nomeObra = q->value(8).toString();
            d.pecas = q->value(9).toDouble();
        }
    }
    // Area summed over items, e.g. rows 2 × 1.0 × 1.5 and 1 × 0.8 × 1.2 give 3.0 + 0.96 = 3.96.
    const ResultadoDe<QVariant> m2 =
        ler(b,
            u"SELECT SUM("_s + id(u"qtde produto") + u" * "_s + id(u"Largura produto") + u" * "_s +
                id(u"Altura produto") + u") FROM "_s + id(u"reltotal"),
            {}, 0.0);
    if (!m2)
        return m2.estado();
    t.m2Caixilharia = m2->toDouble();
    // The job's own figures, so that the material lines add up to TotBrtObr
    // (TotPrcAno + TotPrcPer + TotPrcAce + glass at cost), each to the centavo.
    const ResultadoDe<QVariant> perfis =
        ler(b, u"SELECT "_s + id(u"bandeira 3") + u" FROM "_s + id(u"reltotal") + u" LIMIT 1"_s, {},
            0.0);
    if (!perfis)
        return perfis.estado();
    t.precoPerfis = perfis->toDouble();
    {
        ResultadoDe<QSqlQuery> q =
            consultar(b, u"SELECT "_s + id(u"qtde produto") + u", "_s + id(u"GstTot") + u", "_s +
                             id(u"valor total") + u" FROM "_s + id(u"reltotal") + u" ORDER BY "_s +
                             id(u"SeqVend"));
        if (!q)
            return q.estado();
        while (q->next())
            d.itens.append(
                {q->value(0).toDouble(), q->value(1).toDouble(), q->value(2).toDouble()});
    }
    // A glass of a single blank (or none) means the item has no glass.
    const ResultadoDe<QVariant> comVidro =
        ler(b,
            u"SELECT COUNT(*) FROM "_s + id(u"itens vendas") + u" WHERE "_s + id(u"codigo venda") +
                u" = ? AND TRIM(COALESCE("_s + id(u"vidro") + u", '')) <> ''"_s,
            {d.venda.toLongLong()}, 0);
    if (!comVidro)
        return comVidro.estado();
    // The count is filtered by the sale's number, so glass in other sales does not set `temVidro`.
    t.temVidro = comVidro->toLongLong() > 0;
    if (t.temVidro) {
        const ResultadoDe<QVariant> gasto =
            ler(b, soma(u"Total vidro vendas", u"vidros/vendas"), {}, 0.0);
        if (!gasto)
            return gasto.estado();
        const ResultadoDe<QVariant> m2Vidro = ler(b, soma(u"M2", u"vidros/vendas"), {}, 0.0);
        if (!m2Vidro)
            return m2Vidro.estado();
        t.gastoVidro = gasto->toDouble();
        t.m2Vidro = m2Vidro->toDouble();
        // Glass at cost is what remains of the gross total after the other materials, e.g. 1000 −
        // 200 − 500 − 100 = 200. It is only computed when an item has glass; otherwise it stays 0.
        t.custoVidro = t.totBrtObr - t.totPrcAno - t.precoPerfis - t.totPrcAce;
    }

    {
        ResultadoDe<QSqlQuery> q = consultar(
            b,
            u"SELECT "_s + id(u"mao obra porcent") + u", "_s + id(u"mao obra reais") + u" FROM "_s +
                id(u"vendas") + u" WHERE "_s + id(u"sequencia vendas") + u" = ?"_s,
            {d.venda.toLongLong()});
        if (!q)
            return q.estado();
        // A sale without a `vendas` row leaves both margin figures at 0.
        if (q->next()) {
            d.margemPorcent = q->value(0).toDouble();
            d.margemReais = q->value(1).toDouble();
        }
    }
    {
        // The last row of the sale, as the window always showed it.
        ResultadoDe<QSqlQuery> q = consultar(
            b, u"SELECT * FROM "_s + id(u"gastos") + u" WHERE "_s + id(u"numerovenda") + u" = ?"_s,
            {d.venda});
        if (!q)
            return q.estado();
        while (q->next()) {
            const QSqlRecord r = q->record();
            GastosVenda g;
            // Columns are read by name from the record; a column the row lacks gives an invalid
            // value, read as 0 or an empty text.
            auto n = [&](const char16_t* c) { return r.value(QString::fromUtf16(c)).toDouble(); };
            auto s = [&](const char16_t* c) { return r.value(QString::fromUtf16(c)).toString(); };
            g.reaisdia = n(u"reaisdia");
            g.dia = n(u"dia");
            g.reaishora = n(u"reaishora");
            g.hora = n(u"hora");
            g.gastosoutros = n(u"gastosoutros");
            g.kgbruto = n(u"kgbruto");
            g.kgliquido = n(u"kgliquido");
            g.m2obra = n(u"m2obra");
            g.icm = n(u"icm");
            g.gastodiversos = n(u"gastodiversos");
            g.rsm2vidro = n(u"rsm2vidro");
            g.qtdepecacalculada = n(u"qtdepecacalculada");
            g.obs = s(u"obs");
            g.txtdiverso = s(u"txtdiverso");
            g.cliente = s(u"cliente");
            g.obra = s(u"obra");
            // Each row overwrites `d.gastos`; with no row the optional stays empty, which the
            // window uses to show `clienteObra`, `nomeObra` and `pecas` instead.
            d.gastos = g;
        }
    }
    {
        ResultadoDe<QSqlQuery> q =
            consultar(b, u"SELECT "_s + id(u"vidro") + u" FROM "_s + id(u"precos vidros") +
                             u" ORDER BY "_s + id(u"vidro"));
        if (!q)
            return q.estado();
        while (q->next())
            d.vidros << q->value(0).toString();
    }
    {
        ResultadoDe<QSqlQuery> q =
            consultar(b, u"SELECT "_s + id(u"barras vendas") + u", "_s + id(u"perfil vendas") +
                             u", "_s + id(u"produto vendas") + u" FROM "_s +
                             id(u"produtos/vendas") + u" WHERE "_s + id(u"Especie perfil vendas") +
                             u" = 'ACESS' AND "_s + id(u"barras vendas") + u" <> 0"_s);
        if (!q)
            return q.estado();
        // Only the first matching cut row is kept, even when several ACESS rows still count bars.
        if (q->next())
            d.acessorioEmBarras = PerfilAcessorioEmBarras{
                q->value(0).toDouble(), q->value(1).toString(), q->value(2).toString()};
    }
    // The enumerator values 0, 1 and 2 index the three-element `notas` array directly.
    for (ListaNotas l : {ListaNotas::Empreita, ListaNotas::Hora, ListaNotas::Gastos}) {
        ResultadoDe<QStringList> notas = notasDaVenda(b, l, d.venda);
        if (!notas)
            return notas.estado();
        // A failure reading any of the three lists fails the whole load, like every other read
        // above.
        d.notas[static_cast<size_t>(l)] = std::move(*notas);
    }
    return std::optional<DadosCustoObra>(std::move(d));
}

ResultadoDe<QStringList> notasDaVenda(QSqlDatabase b, ListaNotas lista, const QString& venda)
{
    return textos(b,
                  u"SELECT "_s + id(u"obs") + u" FROM "_s + id(tabelaNotas(lista)) + u" WHERE "_s +
                      id(u"venda") + u" = ?"_s,
                  {venda});
}

ResultadoDe<bool> notaExiste(QSqlDatabase b, ListaNotas lista, const QString& venda,
                             const QString& texto)
{
    // Counts exact text matches for that sale; any count above zero answers true.
    const ResultadoDe<QVariant> n =
        ler(b,
            u"SELECT COUNT(*) FROM "_s + id(tabelaNotas(lista)) + u" WHERE "_s + id(u"venda") +
                u" = ? AND "_s + id(u"obs") + u" = ?"_s,
            {venda, texto}, 0);
    if (!n)
        return n.estado();
    return n->toLongLong() > 0;
}

namespace {

// Runs `escrever` in one transaction when `venda` is still the last job.
template <typename F> Resultado naVendaAtual(QSqlDatabase b, const QString& venda, F escrever)
{
    // The check of the current job and the write happen inside one transaction, and every early
    // return below comes before `confirmar`, so a refusal or a failed write commits nothing.
    Transacao tr(b);
    if (!tr.ativa())
        return Resultado::falha(db::textoDoErro(b, b.lastError()));
    const ResultadoDe<QString> atual = ultimaVendaCalculada(b);
    if (!atual)
        return atual.estado();
    // Empty means nothing is calculated (`SemTrabalho`); a different number means another
    // calculation replaced the window's job (`TrabalhoSubstituido`).
    if (atual->isEmpty())
        return recusarEscrita(RecusaEscrita::SemTrabalho);
    if (*atual != venda)
        return recusarEscrita(RecusaEscrita::TrabalhoSubstituido);
    if (Resultado r = escrever(); !r)
        return r;
    return tr.confirmar();
}

} // namespace

Resultado incluirNota(QSqlDatabase b, ListaNotas lista, const QString& venda, const QString& texto)
{
    return naVendaAtual(b, venda, [&]() -> Resultado {
        // Duplicate texts are not checked here; `notaExiste` is a separate read.
        return inserir(b, QString::fromUtf16(tabelaNotas(lista)),
                       {{u"venda"_s, venda}, {u"obs"_s, texto}});
    });
}

Resultado excluirNota(QSqlDatabase b, ListaNotas lista, const QString& venda, const QString& texto)
{
    return naVendaAtual(b, venda, [&]() -> Resultado {
        // Removes every line of that sale with exactly this text, so duplicates go together.
        return executar(b,
                        u"DELETE FROM "_s + id(tabelaNotas(lista)) + u" WHERE "_s + id(u"venda") +
                            u" = ? AND "_s + id(u"obs") + u" = ?"_s,
                        {venda, texto});
    });
}

Resultado gravarMargemDaVenda(QSqlDatabase b, const QString& venda, double porcent)
{
    return naVendaAtual(b, venda, [&]() -> Resultado {
        // The margin in reais is zeroed along with setting the percentage, so the percentage is
        // the margin stored afterwards.
        return executar(b,
                        u"UPDATE "_s + id(u"vendas") + u" SET "_s + id(u"mao obra porcent") +
                            u" = ?, "_s + id(u"mao obra reais") + u" = 0 WHERE "_s +
                            id(u"sequencia vendas") + u" = ?"_s,
                        {porcent, venda.toLongLong()});
    });
}

Resultado gravarCustoObra(QSqlDatabase b, const QString& venda, const GastosVenda& entradas,
                          const DetalhesObra& x)
{
    return naVendaAtual(b, venda, [&]() -> Resultado {
        // The count decides between update and insert in `escreverGastos`.
        const ResultadoDe<QVariant> n = escalar(b,
                                                u"SELECT COUNT(*) FROM "_s + id(u"gastos") +
                                                    u" WHERE "_s + id(u"numerovenda") + u" = ?"_s,
                                                {venda});
        if (!n)
            return n.estado();
        GastosVenda g = entradas;
        const bool existe = n->toLongLong() > 0;
        if (!existe) {
            // A row lost with its quote: made anew from the job, as the
            // calculation makes it.
            ResultadoDe<QSqlQuery> q = consultar(
                b, u"SELECT "_s + id(u"NCliente") + u", "_s + id(u"NObra") + u", "_s +
                       id(u"qtde pc calculada") + u" FROM "_s + id(u"reltotal") + u" LIMIT 1"_s);
            if (!q)
                return q.estado();
            // If `reltotal` has no row, the customer, job name and pieces come from `entradas` as
            // given.
            if (q->next()) {
                g.cliente = q->value(0).toString();
                g.obra = q->value(1).toString();
                g.qtdepecacalculada = q->value(2).toDouble();
            }
        }
        if (Resultado r = escreverGastos(b, venda, g, existe); !r)
            return r;
        // `detalhesobra` is emptied completely, then one row is inserted, so it only ever holds
        // the latest recalculation, whatever sale wrote it before.
        if (Resultado r = executar(b, u"DELETE FROM "_s + id(u"detalhesobra")); !r)
            return r;
        return inserir(b, u"detalhesobra"_s,
                       {{u"GastoTotalAce"_s, x.GastoTotalAce},
                        {u"somagastos"_s, x.somagastos},
                        {u"totalintermediario"_s, x.totalintermediario},
                        {u"KgTotalBarras"_s, x.KgTotalBarras},
                        {u"GastoTotalAlu"_s, x.GastoTotalAlu},
                        {u"GastoTotalAno"_s, x.GastoTotalAno},
                        {u"KgPercaEstoque"_s, x.KgPercaEstoque},
                        {u"KgLiquidoObra"_s, x.KgLiquidoObra},
                        {u"M2Caixilharia"_s, x.M2Caixilharia},
                        {u"GastosDiasHoras"_s, x.GastosDiasHoras},
                        {u"Confeccao"_s, x.Confeccao},
                        {u"GastosMateriapPrima"_s, x.GastosMateriapPrima},
                        {u"PrcTotObr"_s, x.PrcTotObr},
                        {u"GastosIcm"_s, x.GastosIcm},
                        {u"RSMaoObra"_s, x.RSMaoObra},
                        {u"gastovidrocusto"_s, x.gastovidrocusto}});
    });
}

} // namespace db
