/*
 * Data access for quotes (table vendas), their calculated items and item variables, the extra bars
 * (sobras2) and extra accessories (Ace2) of a sale, and the lists of clients, finishes, glass and
 * products. Each function builds its SQL from fixed column names passed through id(), puts every
 * value into a positional parameter, and answers a ResultadoDe carrying either the rows or the
 * failure of consultar, escalar or executar. Writes that touch several rows (a quote with its
 * items and variables, an item and its variables, an insert whose key is read back) run in one
 * Transacao, confirmed only after every step succeeded; any earlier return leaves it unconfirmed.
 */
#include "db/orcamentos.h"

#include "db/conexao.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace db {
namespace {

const QString kSemTransacao = u"Não foi possível iniciar a transação."_s;

Resultado vendaAusente(qint64 numero)
{
    return Resultado::falha(u"O orçamento "_s + QString::number(numero) + u" não existe mais."_s);
}

// Joins the names, each passed through id(), with commas, for SELECT column lists.
QString colunas(std::initializer_list<QStringView> nomes)
{
    QStringList cs;
    for (QStringView n : nomes)
        cs << id(n);
    return cs.join(u", "_s);
}

// The order here is the index order lerCabecalho reads, 0 to 10; changing one means changing the
// other.
const auto kColunasVenda = {QStringView(u"sequencia vendas"),
                            QStringView(u"data venda"),
                            QStringView(u"cliente vendas"),
                            QStringView(u"nome cliente"),
                            QStringView(u"obra"),
                            QStringView(u"txtnvenda"),
                            QStringView(u"Vidro"),
                            QStringView(u"tipo pintura"),
                            QStringView(u"mao obra porcent"),
                            QStringView(u"mao obra reais"),
                            QStringView(u"ajuda produto")};

QDate lerData(const QVariant& v)
{
    // Accepts a native date or date-time, otherwise text.
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // ISO is tried on the first 10 characters, so "yyyy-MM-dd hh:mm" text yields its date part;
    // then dd/MM/yyyy on the whole text; anything else gives an invalid QDate.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, u"dd/MM/yyyy"_s);
    return d;
}

CabecalhoVenda lerCabecalho(const QSqlQuery& q)
{
    CabecalhoVenda c;
    c.numero = q.value(0).toLongLong();
    c.data = lerData(q.value(1));
    c.cliente = q.value(2).toLongLong();
    c.nomeCliente = q.value(3).toString();
    c.obra = q.value(4).toString();
    c.nvenda = q.value(5).toLongLong();
    c.vidro = q.value(6).toString();
    // A NULL paint type leaves pintura unset instead of making it 0.
    if (!q.value(7).isNull())
        c.pintura = q.value(7).toLongLong();
    c.porcent = q.value(8).toDouble();
    c.reais = q.value(9).toDouble();
    c.ajuda = q.value(10).toString();
    return c;
}

QString selectVenda()
{
    return u"SELECT "_s + colunas(kColunasVenda) + u" FROM "_s + id(u"vendas");
}

// Every header column except the key; an invalid date and an unset paint type are stored as NULL.
QVariantHash valoresCabecalho(const CabecalhoVenda& c)
{
    QVariantHash v;
    v.insert(u"data venda"_s, c.data.isValid() ? QVariant(c.data) : QVariant());
    v.insert(u"cliente vendas"_s, c.cliente);
    v.insert(u"nome cliente"_s, c.nomeCliente);
    v.insert(u"obra"_s, c.obra);
    v.insert(u"txtnvenda"_s, c.nvenda);
    v.insert(u"Vidro"_s, c.vidro);
    v.insert(u"tipo pintura"_s, c.pintura ? QVariant(*c.pintura) : QVariant());
    v.insert(u"mao obra porcent"_s, c.porcent);
    v.insert(u"mao obra reais"_s, c.reais);
    v.insert(u"ajuda produto"_s, c.ajuda);
    return v;
}

// The SET values come first in params, in the hash's order, and the condition's parameters after
// them, so the placeholders in condicao must be the last ones in the statement.
Resultado atualizar(QSqlDatabase banco, const QString& tabela, const QVariantHash& valores,
                    const QString& condicao, const QVariantList& paramsCondicao)
{
    QStringList sets;
    QVariantList params;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        sets << id(it.key()) + u" = ?"_s;
        params << it.value();
    }
    params << paramsCondicao;
    return executar(banco,
                    u"UPDATE "_s + id(tabela) + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s +
                        condicao,
                    params);
}

// The item's own sequence is not in the hash, so the key is supplied by the caller. bandeira 3 is
// always 0, produto2 is always a single space, and arr is cut to its first 49 characters.
QVariantHash valoresItem(const ItemVenda& i, qint64 venda)
{
    QVariantHash v;
    v.insert(u"codigo venda"_s, venda);
    v.insert(u"produto"_s, i.produto);
    v.insert(u"largura produto"_s, i.largura);
    v.insert(u"altura produto"_s, i.altura);
    v.insert(u"qtde produto"_s, i.qtde);
    v.insert(u"bandeira 1"_s, i.bandeira1);
    v.insert(u"bandeira 2"_s, i.bandeira2);
    v.insert(u"bandeira 3"_s, 0);
    v.insert(u"localizacao"_s, i.localizacao);
    v.insert(u"cm"_s, i.cm);
    v.insert(u"arr"_s, i.arr.left(49));
    v.insert(u"produto2"_s, u" "_s);
    v.insert(u"vidro"_s, i.vidro);
    return v;
}

QVariantHash valoresVariavel(const VariavelItem& l, const QString& produto)
{
    QVariantHash v;
    v.insert(u"produto"_s, produto);
    v.insert(u"variavel"_s, l.variavel);
    v.insert(u"ligacao"_s, l.ligacao);
    v.insert(u"observacao"_s, l.observacao);
    v.insert(u"lminimo"_s, l.lminimo);
    v.insert(u"lmaximo"_s, l.lmaximo);
    v.insert(u"formula"_s, l.formula);
    return v;
}

// Matches the rows of one item: the first parameter is the sale, the second is the item.
const QString kCondicaoItem = u"\"codigo venda\" = ? AND \"codigo item venda\" = ?"_s;

Resultado gravarVariaveis(QSqlDatabase banco, qint64 venda, qint64 item,
                          const VariaveisPendentes& vp)
{
    // When the variables are already stored, each line is updated in place by its sequence. A line
    // with a sequence of 0 or less is skipped, so this mode never adds lines.
    if (vp.armazenadas) {
        for (const VariavelItem& l : vp.linhas) {
            if (l.sequencia <= 0)
                continue;
            if (Resultado r = atualizar(banco, u"itens variavel"_s, valoresVariavel(l, vp.produto),
                                        id(u"sequencia") + u" = ? AND "_s + kCondicaoItem,
                                        {l.sequencia, venda, item});
                !r)
                return r;
        }
        return {};
    }
    // Otherwise the item's variables are replaced: every row is deleted, then each line is
    // inserted with the sale and item keys added.
    if (Resultado r = executar(
            banco, u"DELETE FROM "_s + id(u"itens variavel") + u" WHERE "_s + kCondicaoItem,
            {venda, item});
        !r)
        return r;
    for (const VariavelItem& l : vp.linhas) {
        QVariantHash v = valoresVariavel(l, vp.produto);
        v.insert(u"codigo venda"_s, venda);
        v.insert(u"codigo item venda"_s, item);
        if (Resultado r = inserir(banco, u"itens variavel"_s, v); !r)
            return r;
    }
    return {};
}

// LIKE pattern of a prefix: the user's % and _ literal (escape "!"), a typed
// "*" a wildcard.
QString padraoPrefixo(const QString& prefixo)
{
    // Example: "A_b*" gives "A!_b%%": the underscore is escaped with "!", the star becomes a
    // wildcard, and a final % makes it a prefix match.
    QString p;
    for (QChar c : prefixo) {
        if (c == u'!' || c == u'%' || c == u'_')
            p += u'!';
        p += c == u'*' ? u'%' : c;
    }
    return p + u'%';
}

} // namespace

// ------------------------------------------------------------ headers

ResultadoDe<QList<qint64>> listarVendas(QSqlDatabase banco, ListaVendas lista)
{
    // The first character of ajuda produto is the stored flag that armazenarVenda sets: "0" lists
    // the active quotes, "1" the stored ones.
    ResultadoDe<QSqlQuery> q = consultar(banco,
                                         u"SELECT "_s + id(u"sequencia vendas") + u" FROM "_s +
                                             id(u"vendas") + u" WHERE "_s + id(u"ajuda produto") +
                                             u" LIKE ? ORDER BY "_s + id(u"sequencia vendas"),
                                         {lista == ListaVendas::Ativas ? u"0%"_s : u"1%"_s});
    if (!q)
        return q.estado();
    QList<qint64> r;
    while (q->next())
        r << q->value(0).toLongLong();
    return r;
}

ResultadoDe<QList<CabecalhoVenda>> cabecalhosVendas(QSqlDatabase banco,
                                                    const QList<qint64>& numeros)
{
    QList<CabecalhoVenda> r;
    // One query per number. A number with no row is skipped, so the result can be shorter than the
    // input but keeps its order.
    for (qint64 n : numeros) {
        const ResultadoDe<std::optional<CabecalhoVenda>> c = lerVenda(banco, n);
        if (!c)
            return c.estado();
        if (*c)
            r << **c;
    }
    return r;
}

ResultadoDe<std::optional<CabecalhoVenda>> lerVenda(QSqlDatabase banco, qint64 numero)
{
    ResultadoDe<QSqlQuery> q = consultar(
        banco, selectVenda() + u" WHERE "_s + id(u"sequencia vendas") + u" = ?"_s, {numero});
    if (!q)
        return q.estado();
    // No row is not a failure: it answers an empty optional.
    if (!q->next())
        return std::optional<CabecalhoVenda>();
    return std::optional<CabecalhoVenda>(lerCabecalho(*q));
}

ResultadoDe<bool> vendaExiste(QSqlDatabase banco, qint64 numero)
{
    const ResultadoDe<std::optional<CabecalhoVenda>> v = lerVenda(banco, numero);
    if (!v)
        return v.estado();
    return v->has_value();
}

qint64 proximaVenda(QSqlDatabase banco)
{
    return ProximaChave(banco, u"vendas"_s, u"sequencia vendas"_s);
}

qint64 proximoItem(QSqlDatabase banco)
{
    return ProximaChave(banco, u"itens vendas calculo"_s, u"sequencia item venda"_s);
}

// ------------------------------------------------------------- items

ResultadoDe<QList<ItemVenda>> itensDaVenda(QSqlDatabase banco, qint64 venda)
{
    ResultadoDe<QSqlQuery> q = consultar(
        banco,
        u"SELECT "_s +
            colunas({u"sequencia item venda", u"codigo venda", u"produto", u"largura produto",
                     u"altura produto", u"qtde produto", u"bandeira 1", u"bandeira 2",
                     u"localizacao", u"cm", u"arr", u"vidro"}) +
            u" FROM "_s + id(u"itens vendas calculo") + u" WHERE "_s + id(u"codigo venda") +
            u" = ? ORDER BY "_s + id(u"sequencia item venda"),
        {venda});
    if (!q)
        return q.estado();
    QList<ItemVenda> r;
    // The indexes follow the column list of the SELECT above, 0 to 11.
    while (q->next()) {
        ItemVenda i;
        i.sequencia = q->value(0).toLongLong();
        i.venda = q->value(1).toLongLong();
        i.produto = q->value(2).toString();
        i.largura = q->value(3).toDouble();
        i.altura = q->value(4).toDouble();
        i.qtde = q->value(5).toLongLong();
        i.bandeira1 = q->value(6).toDouble();
        i.bandeira2 = q->value(7).toDouble();
        i.localizacao = q->value(8).toString();
        i.cm = q->value(9).toString();
        i.arr = q->value(10).toString();
        i.vidro = q->value(11).toString();
        r << i;
    }
    return r;
}

ResultadoDe<VariaveisDoItem> variaveisDoItem(QSqlDatabase banco, qint64 venda, qint64 item)
{
    ResultadoDe<QSqlQuery> q =
        consultar(banco,
                  u"SELECT "_s +
                      colunas({u"sequencia", u"variavel", u"ligacao", u"observacao", u"lminimo",
                               u"lmaximo", u"formula", u"produto"}) +
                      u" FROM "_s + id(u"itens variavel") + u" WHERE "_s + kCondicaoItem +
                      u" ORDER BY "_s + id(u"sequencia"),
                  {venda, item});
    if (!q)
        return q.estado();
    VariaveisDoItem r;
    while (q->next()) {
        VariavelItem v;
        v.sequencia = q->value(0).toLongLong();
        v.variavel = q->value(1).toString();
        v.ligacao = q->value(2).toString();
        v.observacao = q->value(3).toString();
        v.lminimo = q->value(4).toDouble();
        v.lmaximo = q->value(5).toDouble();
        v.formula = q->value(6).toString();
        // The product is taken from the first row only; an item with no variables leaves it empty.
        if (r.linhas.isEmpty())
            r.produto = q->value(7).toString();
        r.linhas << v;
    }
    return r;
}

ResultadoDe<QList<VariavelItem>> variaveisDoItemDoProduto(QSqlDatabase banco,
                                                          const QString& produto)
{
    // Reads the catalogue variables of a product; the catalogue's formulav column fills the item's
    // formula, and no sequence is read.
    ResultadoDe<QSqlQuery> q = consultar(
        banco,
        u"SELECT "_s +
            colunas({u"variavel", u"ligacao", u"observacao", u"lminimo", u"lmaximo", u"formulav"}) +
            u" FROM "_s + id(u"variaveis") + u" WHERE "_s + id(u"produto") + u" = ? ORDER BY "_s +
            id(u"codigo"),
        {produto});
    if (!q)
        return q.estado();
    QList<VariavelItem> r;
    while (q->next()) {
        VariavelItem v;
        v.variavel = q->value(0).toString();
        v.ligacao = q->value(1).toString();
        v.observacao = q->value(2).toString();
        v.lminimo = q->value(3).toDouble();
        v.lmaximo = q->value(4).toDouble();
        v.formula = q->value(5).toString();
        r << v;
    }
    return r;
}

// -------------------------------------------------------------- save

namespace {

// Writes one item of quote `numero` and its variables; the caller holds the
// transaction. Answers the item number.
ResultadoDe<qint64> gravarItem(QSqlDatabase banco, qint64 numero, const ItemGravacao& ig)
{
    const QVariantHash v = valoresItem(ig.item, numero);
    bool existe = false;
    // A positive sequence is trusted only if that item row belongs to this quote. Otherwise a new
    // row is inserted, so an item of another quote is never overwritten.
    if (ig.item.sequencia > 0) {
        const ResultadoDe<QVariant> achado = escalar(
            banco,
            u"SELECT 1 FROM "_s + id(u"itens vendas calculo") + u" WHERE "_s +
                id(u"sequencia item venda") + u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
            {ig.item.sequencia, numero});
        if (!achado)
            return achado.estado();
        // A null value is taken as no matching row.
        existe = !achado->isNull();
    }
    qint64 item = 0;
    if (existe) {
        item = ig.item.sequencia;
        if (Resultado r = atualizar(banco, u"itens vendas calculo"_s, v,
                                    id(u"sequencia item venda") + u" = ? AND "_s +
                                        id(u"codigo venda") + u" = ?"_s,
                                    {item, numero});
            !r)
            return r;
    } else {
        // The next key, raised to at least 1, goes to inserirComChave; its answer is the key the
        // row actually got.
        const ResultadoDe<qint64> novo =
            inserirComChave(banco, u"itens vendas calculo"_s, u"sequencia item venda"_s,
                            qMax<qint64>(1, proximoItem(banco)), v);
        if (!novo)
            return novo.estado();
        item = *novo;
    }
    // Without variables, the item's existing variable rows are left as they are.
    if (ig.variaveis) {
        if (Resultado r = gravarVariaveis(banco, numero, item, *ig.variaveis); !r)
            return r;
    }
    return item;
}

} // namespace

ResultadoDe<VendaGravada> gravarVenda(QSqlDatabase banco, const GravacaoVenda& g)
{
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(kSemTransacao);
    qint64 numero = g.cabecalho.numero;
    if (g.nova) {
        CabecalhoVenda c = g.cabecalho;
        // A new quote always starts active, with flag "0", whatever the caller sent.
        c.ajuda = u"0"_s;
        const ResultadoDe<qint64> nova =
            inserirComChave(banco, u"vendas"_s, u"sequencia vendas"_s,
                            qMax<qint64>(1, proximaVenda(banco)), valoresCabecalho(c));
        if (!nova)
            return nova.estado();
        numero = *nova;
    } else {
        // The stored flag is kept: an edit of a stored-away quote stays stored.
        const ResultadoDe<std::optional<CabecalhoVenda>> atual = lerVenda(banco, numero);
        if (!atual)
            return atual.estado();
        if (!*atual)
            return vendaAusente(numero);
        QVariantHash v = valoresCabecalho(g.cabecalho);
        // Only exactly "1" counts as stored; any other stored text, including an empty one, is
        // saved back as "0".
        v.insert(u"ajuda produto"_s, (*atual)->ajuda == u"1"_s ? u"1"_s : u"0"_s);
        if (Resultado r =
                atualizar(banco, u"vendas"_s, v, id(u"sequencia vendas") + u" = ?"_s, {numero});
            !r)
            return r;
    }

    // The single item, with its variables, is written before the list, so its number is the first
    // in gravados.
    QList<ItemGravacao> itens;
    if (g.item)
        itens << ItemGravacao{*g.item, g.variaveis};
    itens << g.itens;
    QList<qint64> gravados;
    // std::as_const keeps the range-for from detaching the list.
    for (const ItemGravacao& ig : std::as_const(itens)) {
        const ResultadoDe<qint64> item = gravarItem(banco, numero, ig);
        if (!item)
            return item.estado();
        gravados << *item;
    }
    if (Resultado r = t.confirmar(); !r)
        return r;
    VendaGravada resultado;
    resultado.numero = numero;
    // The last item written, e.g. items saved as 7, 8 and 9 give 9; 0 when no item was written.
    resultado.item = gravados.isEmpty() ? 0 : gravados.last();
    resultado.itens = gravados;
    return resultado;
}

Resultado excluirItem(QSqlDatabase banco, qint64 venda, qint64 item)
{
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(kSemTransacao);
    // The item row and its variables are deleted in the same transaction, so neither is left
    // without the other.
    if (Resultado r = executar(banco,
                               u"DELETE FROM "_s + id(u"itens vendas calculo") + u" WHERE "_s +
                                   id(u"sequencia item venda") + u" = ? AND "_s +
                                   id(u"codigo venda") + u" = ?"_s,
                               {item, venda});
        !r)
        return r;
    if (Resultado r = executar(
            banco, u"DELETE FROM "_s + id(u"itens variavel") + u" WHERE "_s + kCondicaoItem,
            {venda, item});
        !r)
        return r;
    return t.confirmar();
}

Resultado armazenarVenda(QSqlDatabase banco, qint64 numero, bool armazenar)
{
    const ResultadoDe<std::optional<CabecalhoVenda>> c = lerVenda(banco, numero);
    if (!c)
        return c.estado();
    if (!*c)
        return vendaAusente(numero);
    // Only the first character changes: stored "0xyz" becomes "1xyz", and an empty flag becomes
    // just "1" or "0". This update is a single statement and runs without a Transacao.
    QString ajuda = (*c)->ajuda;
    const QString primeiro = armazenar ? u"1"_s : u"0"_s;
    ajuda = ajuda.isEmpty() ? primeiro : primeiro + ajuda.mid(1);
    return executar(banco,
                    u"UPDATE "_s + id(u"vendas") + u" SET "_s + id(u"ajuda produto") +
                        u" = ? WHERE "_s + id(u"sequencia vendas") + u" = ?"_s,
                    {ajuda, numero});
}

ResultadoDe<QList<CabecalhoVenda>> localizarVendas(QSqlDatabase banco, const QString& prefixo)
{
    // Names starting with the prefix; padraoPrefixo builds the pattern, and ESCAPE '!' matches its
    // escape character.
    ResultadoDe<QSqlQuery> q =
        consultar(banco,
                  selectVenda() + u" WHERE "_s + id(u"nome cliente") +
                      u" LIKE ? ESCAPE '!' ORDER BY "_s + id(u"sequencia vendas"),
                  {padraoPrefixo(prefixo)});
    if (!q)
        return q.estado();
    QList<CabecalhoVenda> r;
    while (q->next())
        r << lerCabecalho(*q);
    return r;
}

// -------------------------------------------------------------- lists

ResultadoDe<QList<ClienteLista>> listarClientes(QSqlDatabase banco)
{
    ResultadoDe<QSqlQuery> q = consultar(
        banco, u"SELECT "_s + colunas({u"sequencia cliente", u"nome cliente", u"empresa cliente"}) +
                   u" FROM "_s + id(u"clientes") + u" ORDER BY "_s + id(u"sequencia cliente"));
    if (!q)
        return q.estado();
    QList<ClienteLista> r;
    // Columns by index: sequence, name, company.
    while (q->next())
        r << ClienteLista{q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toString()};
    return r;
}

QString Acabamento::texto() const
{
    // Example: seq 3 with cor "A", ral "B" and tipo "C" gives "3 - A - B - C".
    return QString::number(seq) + u" - "_s + cor + u" - "_s + ral + u" - "_s + tipo;
}

ResultadoDe<QList<Acabamento>> listarAcabamentos(QSqlDatabase banco)
{
    ResultadoDe<QSqlQuery> q =
        consultar(banco, u"SELECT "_s + colunas({u"seq", u"cor", u"ral", u"Anodização/Pintura"}) +
                             u" FROM "_s + id(u"precos anodizacao") + u" ORDER BY "_s + id(u"seq"));
    if (!q)
        return q.estado();
    QList<Acabamento> r;
    while (q->next())
        r << Acabamento{q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toString(),
                        q->value(3).toString()};
    return r;
}

ResultadoDe<std::optional<Acabamento>> acabamento(QSqlDatabase banco, qint64 seq)
{
    // Reads the whole list and searches it in memory; nullopt when no seq matches.
    const ResultadoDe<QList<Acabamento>> todos = listarAcabamentos(banco);
    if (!todos)
        return todos.estado();
    for (const Acabamento& a : *todos)
        if (a.seq == seq)
            return std::optional<Acabamento>(a);
    return std::optional<Acabamento>();
}

ResultadoDe<QStringList> listarVidros(QSqlDatabase banco)
{
    // There is no ORDER BY, so the engine chooses the order.
    return textos(banco, u"SELECT "_s + id(u"vidro") + u" FROM "_s + id(u"precos vidros"));
}

namespace {
// Identifiers are quoted inline here instead of through id(); the three columns are what
// lerProduto reads by index.
const QString kSelectProduto =
    u"SELECT \"produto\", \"descricao produto\", \"descricao2 produto\" FROM \"produtos\""_s;

ProdutoLista lerProduto(const QSqlQuery& q)
{
    ProdutoLista p;
    p.produto = q.value(0).toString();
    p.descricao = q.value(1).toString();
    // temDescricao2 tells a NULL second description from an empty one, since descricao2 is an
    // empty string in both cases.
    p.temDescricao2 = !q.value(2).isNull();
    p.descricao2 = q.value(2).toString();
    return p;
}

// The first product the select answers; nullopt when none.
ResultadoDe<std::optional<ProdutoLista>> primeiroProduto(QSqlDatabase banco, const QString& sql,
                                                         const QVariantList& params)
{
    ResultadoDe<QSqlQuery> q = consultar(banco, sql, params);
    if (!q)
        return q.estado();
    // No matching product is not a failure: it answers nullopt.
    if (!q->next())
        return std::optional<ProdutoLista>();
    return std::optional<ProdutoLista>(lerProduto(*q));
}
} // namespace

ResultadoDe<QList<ProdutoLista>> listarProdutos(QSqlDatabase banco)
{
    ResultadoDe<QSqlQuery> q =
        consultar(banco, kSelectProduto + u" ORDER BY "_s + id(u"sequencia produto"));
    if (!q)
        return q.estado();
    QList<ProdutoLista> r;
    while (q->next())
        r << lerProduto(*q);
    return r;
}

ResultadoDe<std::optional<ProdutoLista>> acharProduto(QSqlDatabase banco, const QString& codigo)
{
    return primeiroProduto(banco, kSelectProduto + u" WHERE "_s + id(u"produto") + u" = ?"_s,
                           {codigo});
}

ResultadoDe<std::optional<ProdutoLista>> produtoPorDescricao(QSqlDatabase banco,
                                                             const QString& descricao)
{
    // Several products may share a description; the lowest sequence wins.
    return primeiroProduto(banco,
                           kSelectProduto + u" WHERE "_s + id(u"descricao produto") +
                               u" = ? ORDER BY "_s + id(u"sequencia produto"),
                           {descricao});
}

ResultadoDe<QByteArray> figuraProduto(QSqlDatabase banco, const QString& codigo)
{
    const ResultadoDe<QVariant> v =
        escalar(banco,
                u"SELECT "_s + id(u"Figura") + u" FROM "_s + id(u"produtos") + u" WHERE "_s +
                    id(u"produto") + u" = ?"_s,
                {codigo});
    if (!v)
        return v.estado();
    // A null value gives an empty byte array.
    return v->toByteArray();
}

ResultadoDe<std::optional<QString>> observacaoVariavel(QSqlDatabase banco, const QString& produto,
                                                       const QString& variavel)
{
    ResultadoDe<QSqlQuery> q =
        consultar(banco,
                  u"SELECT "_s + id(u"observacao") + u" FROM "_s + id(u"variaveis") + u" WHERE "_s +
                      id(u"produto") + u" = ? AND "_s + id(u"variavel") + u" = ?"_s,
                  {produto, variavel});
    if (!q)
        return q.estado();
    if (!q->next())
        return std::optional<QString>();
    // nullopt only when no row matches; a NULL observacao gives an empty string.
    return std::optional<QString>(q->value(0).toString());
}

// ------------------------------------------------------ additional bars

namespace {

// Runs the insert of a line of `tabela` for sale `venda` and answers the key
// it got: the driver's, or else this sale's newest, read inside the same
// transaction.
ResultadoDe<qint64> inserirLinhaDaVenda(QSqlDatabase banco, qint64 venda, const QString& sql,
                                        const QVariantList& params, const QString& tabela,
                                        const QString& chave)
{
    Transacao t(banco);
    if (!t.ativa())
        return Resultado::falha(kSemTransacao);
    // consultar is used instead of executar so that the query object is kept and lastInsertId can
    // be read from it.
    const ResultadoDe<QSqlQuery> q = consultar(banco, sql, params);
    if (!q)
        return q.estado();
    qint64 n = q->lastInsertId().toLongLong();
    // A missing id (toLongLong gives 0) or a non-positive one falls back to the largest key of
    // this sale, read before the transaction is confirmed.
    if (n <= 0) {
        const ResultadoDe<QVariant> maior =
            escalar(banco,
                    u"SELECT MAX("_s + id(chave) + u") FROM "_s + id(tabela) + u" WHERE "_s +
                        id(u"codigo venda") + u" = ?"_s,
                    {venda});
        if (!maior)
            return maior.estado();
        n = maior->toLongLong();
    }
    if (Resultado r = t.confirmar(); !r)
        return r;
    return n;
}

} // namespace

ResultadoDe<QList<BarraAdicional>> barrasDaVenda(QSqlDatabase banco, qint64 venda)
{
    ResultadoDe<QSqlQuery> q =
        consultar(banco,
                  u"SELECT "_s +
                      colunas({u"Sequencia sobras2", u"perfil sobras2", u"medida sobras2",
                               u"qtde sobras2", u"usado"}) +
                      u" FROM "_s + id(u"sobras2") + u" WHERE "_s + id(u"codigo venda") +
                      u" = ? ORDER BY "_s + id(u"Sequencia sobras2"),
                  {venda});
    if (!q)
        return q.estado();
    QList<BarraAdicional> r;
    while (q->next())
        r << BarraAdicional{q->value(0).toLongLong(), q->value(1).toString(),
                            q->value(2).toDouble(), q->value(3).toDouble(),
                            q->value(4).toInt() != 0};
    return r;
}

ResultadoDe<qint64> incluirBarra(QSqlDatabase banco, qint64 venda, const BarraAdicional& b)
{
    // The key column is left to the engine; inserirLinhaDaVenda reads back the key the row got.
    return inserirLinhaDaVenda(banco, venda,
                               u"INSERT INTO "_s + id(u"sobras2") + u" ("_s +
                                   colunas({u"perfil sobras2", u"medida sobras2", u"qtde sobras2",
                                            u"codigo venda", u"usado"}) +
                                   u") VALUES (?, ?, ?, ?, ?)"_s,
                               {b.perfil, b.medida, b.qtde, venda, b.comprar ? -1 : 0},
                               u"sobras2"_s, u"Sequencia sobras2"_s);
}

Resultado alterarBarra(QSqlDatabase banco, qint64 venda, const BarraAdicional& b)
{
    // The sale is in the WHERE clause as well, so a sequence belonging to another sale changes
    // nothing.
    return executar(banco,
                    u"UPDATE "_s + id(u"sobras2") + u" SET "_s + id(u"perfil sobras2") +
                        u" = ?, "_s + id(u"medida sobras2") + u" = ?, "_s + id(u"qtde sobras2") +
                        u" = ?, "_s + id(u"usado") + u" = ? WHERE "_s + id(u"Sequencia sobras2") +
                        u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
                    {b.perfil, b.medida, b.qtde, b.comprar ? -1 : 0, b.sequencia, venda});
}

Resultado excluirBarra(QSqlDatabase banco, qint64 venda, qint64 sequencia)
{
    // Scoped to the sale, as alterarBarra is; an unknown sequence deletes nothing and still
    // succeeds.
    return executar(banco,
                    u"DELETE FROM "_s + id(u"sobras2") + u" WHERE "_s + id(u"Sequencia sobras2") +
                        u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
                    {sequencia, venda});
}

// ------------------------------------------------ additional accessories

ResultadoDe<QList<AcessorioAdicional>> acessoriosDaVenda(QSqlDatabase banco, qint64 venda)
{
    ResultadoDe<QSqlQuery> q = consultar(
        banco,
        u"SELECT "_s + colunas({u"Sequencia Ace2", u"perfil Ace2", u"qtde Ace2", u"Usado"}) +
            u" FROM "_s + id(u"Ace2") + u" WHERE "_s + id(u"codigo venda") + u" = ? ORDER BY "_s +
            id(u"Sequencia Ace2"),
        {venda});
    if (!q)
        return q.estado();
    QList<AcessorioAdicional> r;
    while (q->next())
        r << AcessorioAdicional{q->value(0).toLongLong(), q->value(1).toString(),
                                q->value(2).toDouble(), q->value(3).toInt() != 0};
    return r;
}

ResultadoDe<bool> acessorioExiste(QSqlDatabase banco, const QString& codigo)
{
    // The code is looked up in the alcan column of acessorios; a null value means no such
    // accessory.
    const ResultadoDe<QVariant> v = escalar(
        banco, u"SELECT 1 FROM "_s + id(u"acessorios") + u" WHERE "_s + id(u"alcan") + u" = ?"_s,
        {codigo});
    if (!v)
        return v.estado();
    return !v->isNull();
}

ResultadoDe<qint64> incluirAcessorio(QSqlDatabase banco, qint64 venda, const AcessorioAdicional& a)
{
    // medida Ace2 is always 0 for accessories; the purchase flag is stored as -1 or 0, as for
    // bars.
    return inserirLinhaDaVenda(
        banco, venda,
        u"INSERT INTO "_s + id(u"Ace2") + u" ("_s +
            colunas({u"perfil Ace2", u"medida Ace2", u"qtde Ace2", u"codigo venda", u"Usado"}) +
            u") VALUES (?, 0, ?, ?, ?)"_s,
        {a.acessorio, a.qtde, venda, a.comprar ? -1 : 0}, u"Ace2"_s, u"Sequencia Ace2"_s);
}

Resultado alterarAcessorio(QSqlDatabase banco, qint64 venda, const AcessorioAdicional& a)
{
    // Also scoped to the sale, so a sequence from another sale changes nothing.
    return executar(banco,
                    u"UPDATE "_s + id(u"Ace2") + u" SET "_s + id(u"perfil Ace2") + u" = ?, "_s +
                        id(u"qtde Ace2") + u" = ?, "_s + id(u"Usado") + u" = ? WHERE "_s +
                        id(u"Sequencia Ace2") + u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
                    {a.acessorio, a.qtde, a.comprar ? -1 : 0, a.sequencia, venda});
}

Resultado excluirAcessorio(QSqlDatabase banco, qint64 venda, qint64 sequencia)
{
    // Scoped to the sale; an unknown sequence deletes nothing and still succeeds.
    return executar(banco,
                    u"DELETE FROM "_s + id(u"Ace2") + u" WHERE "_s + id(u"Sequencia Ace2") +
                        u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
                    {sequencia, venda});
}

} // namespace db
