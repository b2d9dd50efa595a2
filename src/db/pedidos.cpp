/*
 * The order store: reads and writes order headers in `pedido` and their profile lines in `itens
 * pedido`, lists the customers and finishes the order window offers, and works out the order's
 * weight and money totals. Every write runs inside one transaction, and each change to a line
 * recomputes the totals and stores them in the header inside that same transaction, so the lines
 * and the stored totals change together or not at all. Totals group the lines' kilograms by the
 * catalogue kind of each profile, price them by the first row of `precos aluminio` and, when the
 * finish choice begins with a priced `seq`, add the finish price. A read that fails answers its
 * failure rather than an empty list.
 */
#include "db/pedidos.h"

#include "db/conexao.h"
#include "platform/ui/numeros.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace db {
namespace {

// Names of the order table, its line table and the order-number column they share, built through
// id() like every name in this file.
QString tPedido()
{
    return id(u"pedido");
}
QString tItens()
{
    return id(u"itens pedido");
}
QString cNumero()
{
    return id(u"numero pedido");
}

// The `seq` at the head of a finish choice ("12 - Branco - ..." -> 12).
std::optional<qint64> seqDoAcabamento(const QString& acabamento)
{
    // Compiled once and reused; leading spaces are allowed. "  7 - Preto" gives 7, while "Branco"
    // or an empty choice gives nullopt. A digit run too long for qint64 makes toLongLong answer 0.
    static const QRegularExpression re(u"^\\s*(\\d+)"_s);
    const auto m = re.match(acabamento);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong();
}

ResultadoDe<bool> pedidoExiste(QSqlDatabase b, qint64 numero)
{
    // The query selects the constant 1, so the answer is null only when no row has that number.
    const ResultadoDe<QVariant> v = escalar(
        b, u"SELECT 1 FROM "_s + tPedido() + u" WHERE "_s + cNumero() + u" = ?"_s, {numero});
    if (!v)
        return v.estado();
    return !v->isNull();
}

// Totals of the order stored in its row (inside the caller's transaction).
Resultado gravarTotais(QSqlDatabase b, qint64 numero, const QString& acabamento,
                       const TotaisPedido& t)
{
    // The weights are bound as text formatted by ui::medidaBr, not as numbers; lerPedido reads
    // them back as strings.
    QString sql = u"UPDATE "_s + tPedido() + u" SET "_s + id(u"total solido") + u" = ?, "_s +
                  id(u"total tubolar") + u" = ?, "_s + id(u"total usinado") + u" = ?, "_s +
                  id(u"total geral") + u" = ?, "_s + id(u"total cmnatural") + u" = ?"_s;
    QVariantList p{ui::medidaBr(t.solido), ui::medidaBr(t.tubular), ui::medidaBr(t.usinado),
                   ui::medidaBr(t.geral), ui::medidaBr(t.cmNatural)};
    // The two finish columns are written only when a priced finish was found; otherwise the stored
    // finish value and name are left as they were.
    if (t.comAcabamento) {
        sql += u", "_s + id(u"valor total anodizacao") + u" = ?, "_s + id(u"cor anodizacao") +
               u" = ?"_s;
        // The stored finish value is aluminium plus finish, not the finish alone.
        p << ui::medidaBr(t.rsAluminioAnodizacao.paraDouble()) << acabamento;
    }
    sql += u" WHERE "_s + cNumero() + u" = ?"_s;
    // The order number is bound last so it meets the WHERE placeholder after the optional finish
    // pair.
    p << numero;
    return executar(b, sql, p);
}

// The totals of the order recomputed and stored (inside the caller's
// transaction).
ResultadoDe<TotaisPedido> regravarTotais(QSqlDatabase b, qint64 numero, const QString& acabamento)
{
    // Recomputed from the lines as stored now, which inside the caller's transaction already
    // includes the line just inserted, changed or deleted.
    ResultadoDe<TotaisPedido> t = calcularTotaisPedido(b, numero, acabamento);
    if (!t)
        return t;
    // A failed write answers the write's failure and drops the computed totals.
    if (Resultado r = gravarTotais(b, numero, acabamento, *t); !r)
        return r;
    return t;
}

// `escrever` (answering a Resultado) in one transaction.
template <typename F> Resultado naTransacao(QSqlDatabase b, F escrever)
{
    // `escrever` runs only once the transaction is active, and confirmar is reached only when it
    // succeeded; on failure its Resultado is answered without confirming.
    Transacao tr(b);
    if (!tr.ativa())
        return Resultado::falha(db::textoDoErro(b, b.lastError()));
    if (Resultado r = escrever(); !r)
        return r;
    return tr.confirmar();
}

} // namespace

ResultadoDe<QList<qint64>> numerosPedidos(QSqlDatabase b)
{
    QList<qint64> r;
    ResultadoDe<QSqlQuery> c = consultar(b, u"SELECT "_s + cNumero() + u" FROM "_s + tPedido() +
                                                u" ORDER BY "_s + cNumero());
    if (!c)
        return c.estado();
    QSqlQuery& q = *c;
    while (q.next())
        r << q.value(0).toLongLong();
    return r;
}

ResultadoDe<std::optional<CabecalhoPedido>> lerPedido(QSqlDatabase b, qint64 numero)
{
    // The totals are read as stored text, without conversion.
    ResultadoDe<QSqlQuery> r =
        consultar(b,
                  u"SELECT "_s + id(u"nome cliente") + u", "_s + id(u"total solido") + u", "_s +
                      id(u"total tubolar") + u", "_s + id(u"total usinado") + u", "_s +
                      id(u"total cmnatural") + u", "_s + id(u"total geral") + u", "_s +
                      id(u"cor anodizacao") + u", "_s + id(u"valor total anodizacao") +
                      u" FROM "_s + tPedido() + u" WHERE "_s + cNumero() + u" = ?"_s,
                  {numero});
    if (!r)
        return r.estado();
    QSqlQuery& q = *r;
    // No row is not a failure: it answers nullopt.
    if (!q.next())
        return std::optional<CabecalhoPedido>();
    CabecalhoPedido c;
    c.numero = numero;
    c.cliente = q.value(0).toString();
    c.totalSolido = q.value(1).toString();
    c.totalTubolar = q.value(2).toString();
    c.totalUsinado = q.value(3).toString();
    c.totalCmNatural = q.value(4).toString();
    c.totalGeral = q.value(5).toString();
    c.corAnodizacao = q.value(6).toString();
    c.valorTotalAnodizacao = q.value(7).toString();
    return std::optional<CabecalhoPedido>(c);
}

ResultadoDe<QList<LinhaPedido>> linhasPedido(QSqlDatabase b, qint64 numero)
{
    QList<LinhaPedido> r;
    ResultadoDe<QSqlQuery> c =
        consultar(b,
                  u"SELECT "_s + id(u"sequencia itens pedido") + u", "_s + id(u"Perfil") + u", "_s +
                      id(u"quantidade") + u", "_s + id(u"tamanho") + u", "_s + id(u"kg/b") +
                      u", "_s + id(u"kg total") + u" FROM "_s + tItens() + u" WHERE "_s +
                      cNumero() + u" = ? ORDER BY "_s + id(u"sequencia itens pedido") + u" DESC"_s,
                  {numero});
    if (!c)
        return c.estado();
    QSqlQuery& q = *c;
    while (q.next())
        r << LinhaPedido{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(),
                         q.value(3).toDouble(),   q.value(4).toDouble(), q.value(5).toDouble()};
    return r;
}

qint64 numeroPedidoProposto(QSqlDatabase b)
{
    // Only a proposal: criarPedido stores the number.
    return ProximaChave(b, u"pedido"_s, u"numero pedido"_s);
}

ResultadoDe<std::optional<PerfilPedido>> acharPerfilPedido(QSqlDatabase b, const QString& codigo)
{
    // Trimmed first; an empty code answers nullopt without a query.
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return std::optional<PerfilPedido>();
    // Matches the current code or the old code; when several rows match, only the first row
    // returned is used.
    ResultadoDe<QSqlQuery> r =
        consultar(b,
                  u"SELECT "_s + id(u"perfil") + u", "_s + id(u"grama") + u", "_s + id(u"especie") +
                      u" FROM "_s + id(u"perfil") + u" WHERE "_s + id(u"perfil") + u" = ? OR "_s +
                      id(u"perfilantigo") + u" = ?"_s,
                  {c, c});
    if (!r)
        return r.estado();
    QSqlQuery& q = *r;
    if (!q.next())
        return std::optional<PerfilPedido>();
    return std::optional<PerfilPedido>(
        PerfilPedido{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString()});
}

ResultadoDe<QStringList> nomesClientesPedido(QSqlDatabase b)
{
    QStringList r;
    ResultadoDe<QSqlQuery> c =
        consultar(b, u"SELECT "_s + id(u"nome cliente") + u" FROM "_s + id(u"clientes") +
                         u" ORDER BY "_s + id(u"nome cliente"));
    if (!c)
        return c.estado();
    QSqlQuery& q = *c;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

ResultadoDe<QStringList> acabamentosPedido(QSqlDatabase b)
{
    QStringList r;
    ResultadoDe<QSqlQuery> c =
        consultar(b, u"SELECT "_s + id(u"seq") + u", "_s + id(u"cor") + u", "_s + id(u"ral") +
                         u", "_s + id(u"Anodização/Pintura") + u" FROM "_s +
                         id(u"precos anodizacao") + u" ORDER BY "_s + id(u"seq"));
    if (!c)
        return c.estado();
    QSqlQuery& q = *c;
    // Each entry reads "seq - cor - ral - kind", the shape whose leading seq seqDoAcabamento reads
    // back.
    while (q.next())
        r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString()}
                 .join(u" - "_s);
    return r;
}

ResultadoDe<TotaisPedido> calcularTotaisPedido(QSqlDatabase b, qint64 numero,
                                               const QString& acabamento)
{
    TotaisPedido t;
    // The kind of each line from the catalogue, by code or old code.
    ResultadoDe<QSqlQuery> linhas = consultar(
        b,
        u"SELECT i."_s + id(u"kg total") + u", (SELECT p."_s + id(u"especie") + u" FROM "_s +
            id(u"perfil") + u" p WHERE p."_s + id(u"perfil") + u" = i."_s + id(u"Perfil") +
            u" OR p."_s + id(u"perfilantigo") + u" = i."_s + id(u"Perfil") + u" LIMIT 1) FROM "_s +
            tItens() + u" i WHERE i."_s + cNumero() + u" = ?"_s,
        {numero});
    if (!linhas)
        return linhas.estado();
    QSqlQuery& q = *linhas;
    while (q.next()) {
        const double kg = q.value(0).toDouble();
        // Trimmed and uppercased, so " sol" counts as SOL. Lines of 10 kg SOL, 4 kg TUB and 2 kg
        // with no kind give solido 10, tubular 4 and geral 16.
        const QString especie = q.value(1).toString().trimmed().toUpper();
        if (especie == u"SOL"_s)
            t.solido += kg;
        else if (especie == u"TUB"_s)
            t.tubular += kg;
        else if (especie == u"UZIN"_s)
            t.usinado += kg;
        else if (especie == u"SOLNAT"_s || especie == u"SOL/CM"_s)
            t.cmNatural += kg;
        t.geral += kg;
    }
    ResultadoDe<QSqlQuery> precos = consultar(
        b, u"SELECT "_s + id(u"solido") + u", "_s + id(u"tubolar") + u", "_s + id(u"usinado") +
               u", "_s + id(u"sol/mat") + u" FROM "_s + id(u"precos aluminio") + u" LIMIT 1"_s);
    if (!precos)
        return precos.estado();
    QSqlQuery& p = *precos;
    // Kilograms are turned into Dinheiro so they can be multiplied by a Dinheiro price.
    const auto kg = [](double v) { return Dinheiro::deDouble(v); };
    // With no price row every money total stays zero, and rsTotal is zero.
    if (p.next()) {
        t.rsSolido = Dinheiro::deDouble(p.value(0).toDouble()) * kg(t.solido);
        t.rsTubular = Dinheiro::deDouble(p.value(1).toDouble()) * kg(t.tubular);
        t.rsUsinado = Dinheiro::deDouble(p.value(2).toDouble()) * kg(t.usinado);
        t.rsCmNatural = Dinheiro::deDouble(p.value(3).toDouble()) * kg(t.cmNatural);
    }
    t.rsTotal = t.rsSolido + t.rsTubular + t.rsUsinado + t.rsCmNatural;
    // The finish is priced only when the choice begins with digits; otherwise comAcabamento stays
    // false and gravarTotais leaves the finish columns alone.
    if (const auto seq = seqDoAcabamento(acabamento)) {
        const ResultadoDe<QVariant> lido =
            escalar(b,
                    u"SELECT "_s + id(u"Preço") + u" FROM "_s + id(u"precos anodizacao") +
                        u" WHERE "_s + id(u"seq") + u" = ?"_s,
                    {*seq});
        if (!lido)
            return lido.estado();
        const QVariant& preco = *lido;
        // A seq with no row or a null price leaves comAcabamento false as well.
        if (!preco.isNull()) {
            t.comAcabamento = true;
            // The natural and CM kilograms get no finish.
            t.rsAnodizacao = Dinheiro::deDouble(preco.toDouble()) *
                             (kg(t.solido) + kg(t.tubular) + kg(t.usinado));
            t.rsAluminioAnodizacao = t.rsAnodizacao + t.rsTotal;
        }
    }
    return t;
}

ResultadoDe<qint64> criarPedido(QSqlDatabase b, const QString& cliente, qint64 numeroProposto)
{
    Transacao tr(b);
    if (!tr.ativa())
        return Resultado::falha(db::textoDoErro(b, b.lastError()));
    // A proposal of zero or less is raised to 1 before the insert.
    const ResultadoDe<qint64> numero =
        inserirComChave(b, u"pedido"_s, u"numero pedido"_s, qMax<qint64>(1, numeroProposto),
                        {{u"nome cliente"_s, cliente}});
    if (!numero)
        return numero;
    // When the commit fails, the failure is answered and the number is dropped.
    if (Resultado r = tr.confirmar(); !r)
        return r;
    return numero;
}

Resultado gravarClientePedido(QSqlDatabase b, qint64 numero, const QString& cliente)
{
    return naTransacao(b, [&] {
        return executar(b,
                        u"UPDATE "_s + tPedido() + u" SET "_s + id(u"nome cliente") +
                            u" = ? WHERE "_s + cNumero() + u" = ?"_s,
                        {cliente, numero});
    });
}

ResultadoDe<TotaisPedido> atualizarPedido(QSqlDatabase b, qint64 numero, const QString& acabamento)
{
    TotaisPedido totais;
    // The lambda copies the totals out; they are answered only when the transaction committed.
    const Resultado r = naTransacao(b, [&]() -> Resultado {
        ResultadoDe<TotaisPedido> t = regravarTotais(b, numero, acabamento);
        if (!t)
            return t.estado();
        totais = *t;
        return {};
    });
    if (!r)
        return r;
    return totais;
}

namespace {

QVariantList valoresLinha(const LinhaPedido& l)
{
    // The code is uppercased. The value order matches the column lists of both the insert and the
    // update.
    return {l.perfil.toUpper(), l.quantidade, l.tamanho, l.kgBarra, l.kgTotal};
}

} // namespace

Resultado incluirLinhaPedido(QSqlDatabase b, qint64 numero, const LinhaPedido& linha,
                             const QString& acabamento)
{
    return naTransacao(b, [&]() -> Resultado {
        // The header must exist, so no line is stored for an order that has no row.
        const ResultadoDe<bool> existe = pedidoExiste(b, numero);
        if (!existe)
            return existe.estado();
        if (!*existe)
            return Resultado::falha(u"O pedido "_s + QString::number(numero) +
                                    u" não está gravado."_s);
        QVariantList p{numero};
        p << valoresLinha(linha);
        if (Resultado r = executar(b,
                                   u"INSERT INTO "_s + tItens() + u" ("_s + cNumero() + u", "_s +
                                       id(u"Perfil") + u", "_s + id(u"quantidade") + u", "_s +
                                       id(u"tamanho") + u", "_s + id(u"kg/b") + u", "_s +
                                       id(u"kg total") + u") VALUES (?, ?, ?, ?, ?, ?)"_s,
                                   p);
            !r)
            return r;
        // estado() keeps only success or failure; the recomputed totals are not answered here.
        return regravarTotais(b, numero, acabamento).estado();
    });
}

Resultado alterarLinhaPedido(QSqlDatabase b, qint64 numero, const LinhaPedido& linha,
                             const QString& acabamento)
{
    return naTransacao(b, [&]() -> Resultado {
        QVariantList p = valoresLinha(linha);
        // The key and then the order number fill the two WHERE placeholders, after the five
        // values.
        p << linha.chave << numero;
        // Prepared directly rather than through executar so numRowsAffected can be read after the
        // exec.
        QSqlQuery q(b);
        q.prepare(u"UPDATE "_s + tItens() + u" SET "_s + id(u"Perfil") + u" = ?, "_s +
                  id(u"quantidade") + u" = ?, "_s + id(u"tamanho") + u" = ?, "_s + id(u"kg/b") +
                  u" = ?, "_s + id(u"kg total") + u" = ? WHERE "_s + id(u"sequencia itens pedido") +
                  u" = ? AND "_s + cNumero() + u" = ?"_s);
        for (const QVariant& v : std::as_const(p))
            q.addBindValue(v);
        if (!q.exec())
            return Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
        // Zero rows means the line is gone or belongs to another order; failing here abandons the
        // transaction, so the totals are not rewritten either.
        if (q.numRowsAffected() != 1)
            return Resultado::falha(u"A linha escolhida não pertence mais a este pedido."_s);
        return regravarTotais(b, numero, acabamento).estado();
    });
}

Resultado excluirLinhaPedido(QSqlDatabase b, qint64 numero, qint64 chave, const QString& acabamento)
{
    return naTransacao(b, [&]() -> Resultado {
        // A delete that matches no row is not a failure; the totals are still recomputed and
        // stored.
        if (Resultado r =
                executar(b,
                         u"DELETE FROM "_s + tItens() + u" WHERE "_s +
                             id(u"sequencia itens pedido") + u" = ? AND "_s + cNumero() + u" = ?"_s,
                         {chave, numero});
            !r)
            return r;
        return regravarTotais(b, numero, acabamento).estado();
    });
}

Resultado excluirPedido(QSqlDatabase b, qint64 numero)
{
    return naTransacao(b, [&]() -> Resultado {
        // Lines are deleted before the header, in the same transaction.
        if (Resultado r = executar(
                b, u"DELETE FROM "_s + tItens() + u" WHERE "_s + cNumero() + u" = ?"_s, {numero});
            !r)
            return r;
        return executar(b, u"DELETE FROM "_s + tPedido() + u" WHERE "_s + cNumero() + u" = ?"_s,
                        {numero});
    });
}

Resultado marcarPedidoParaImpressao(QSqlDatabase b, qint64 numero)
{
    return naTransacao(b, [&]() -> Resultado {
        // `Ped` is emptied first, so afterwards it holds only this order's number.
        if (Resultado r = executar(b, u"DELETE FROM "_s + id(u"Ped")); !r)
            return r;
        return executar(b, u"INSERT INTO "_s + id(u"Ped") + u" ("_s + cNumero() + u") VALUES (?)"_s,
                        {numero});
    });
}

} // namespace db
