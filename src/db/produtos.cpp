/*
 * Reads, checks and writes the four composition lists of a product: profile, accessory and glass
 * lines, and variables. Each list is a table whose rows name the product in one column and are
 * keyed by another. Composicao describes those two columns, so incluirLinha, alterarLinha and
 * excluirLinha serve all four tables, and the public wrappers first turn a typed line into a
 * column hash. The conferir functions validate form text and build a line before any write,
 * tagging each refusal with a Recusa code. Every public write except excluirComposicaoProduto runs
 * in its own transaction.
 */
#include "db/produtos.h"

#include "db/conexao.h"
#include "db/esquema.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantHash>

#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcProdutos, "korvald.db.produtos")

namespace db {

namespace {

// A composition table: its key and the column that names the product.
struct Composicao {
    // Table name, key column and product column, used to build every statement of the generic
    // helpers.
    const char16_t* tabela;
    const char16_t* chave;
    const char16_t* produto;
};
constexpr Composicao kPerfis{u"produtos/perfil", u"sequencia", u"produto perfil"};
constexpr Composicao kAcessorios{u"produtos/acessorio", u"codigo acessorio", u"produto acessorio"};
constexpr Composicao kVidros{u"produtos/vidros", u"codigo vidro", u"produto vidro"};
constexpr Composicao kVariaveis{u"variaveis", u"codigo", u"produto"};
// The order in which excluirComposicaoProduto deletes the lists and duplicarProduto copies them.
constexpr Composicao kComposicoes[] = {kPerfis, kAcessorios, kVariaveis, kVidros};

// Turns the char16_t literals of Composicao into QString for id() and for hash keys.
QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// A NULL cell becomes a null QString instead of being converted.
QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Logs every failure and carries the FalhaProduto code as the Resultado's int code, so callers can
// tell the cases apart. The code is Nenhuma when none is given.
Resultado falha(const QString& erro, FalhaProduto motivo = FalhaProduto::Nenhuma)
{
    qCWarning(lcProdutos) << erro;
    return Resultado::falha(erro, static_cast<int>(motivo));
}

const QString kSemTransacao = u"Não foi possível iniciar a transação."_s;

// The code of the stored product, spelled as stored; nullopt when absent.
ResultadoDe<std::optional<QString>> codigoGuardado(QSqlDatabase banco, const QString& produto)
{
    // A blank code answers "absent" without a query. The stored spelling is returned so that the
    // writes put into the composition tables the product exactly as stored.
    if (produto.trimmed().isEmpty())
        return std::optional<QString>();
    ResultadoDe<QSqlQuery> q =
        consultar(banco,
                  u"SELECT "_s + id(u"produto") + u" FROM "_s + id(u"produtos") + u" WHERE "_s +
                      id(u"produto") + u" = ?"_s,
                  {produto});
    if (!q)
        return q.estado();
    if (!q->next())
        return std::optional<QString>();
    return std::optional<QString>(q->value(0).toString());
}

// SemProduto tells the caller that the product row itself is missing, not just one line.
Resultado semProduto(const QString& produto)
{
    return falha(u"O produto "_s + produto +
                     u" não está gravado. Grave o produto antes de alterar suas listas."_s,
                 FalhaProduto::SemProduto);
}

// Runs one statement and gives the number of rows it changed.
ResultadoDe<int> executarContando(QSqlDatabase banco, const QString& sql,
                                  const QVariantList& params)
{
    // Unlike executar, this keeps the query so it can read numRowsAffected. alterarLinha and
    // excluirLinha use that count to detect a row deleted in the meantime.
    QSqlQuery q(banco);
    if (!q.prepare(sql))
        return Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        return Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    return q.numRowsAffected();
}

// Inserts one row for a product that is still stored and answers the new key. The product column
// is overwritten with the stored spelling, and any key in valores is dropped so the database picks
// the key.
ResultadoDe<LinhaGravada> incluirLinha(QSqlDatabase banco, const Composicao& c,
                                       const QString& produto, QVariantHash valores)
{
    Transacao t(banco);
    if (!t.ativa())
        return falha(kSemTransacao);
    const ResultadoDe<std::optional<QString>> codigo = codigoGuardado(banco, produto);
    if (!codigo)
        return falha(codigo.mensagem());
    if (!*codigo)
        return semProduto(produto);
    const QString& guardado = **codigo;
    valores.insert(s(c.produto), guardado);
    valores.remove(s(c.chave));
    if (const Resultado r = inserir(banco, s(c.tabela), valores); !r)
        return falha(r.mensagem());
    // The key the database gave: the largest of this product, read inside the
    // transaction that stored it.
    const ResultadoDe<QVariant> chave =
        escalar(banco,
                u"SELECT MAX("_s + id(s(c.chave)) + u") FROM "_s + id(s(c.tabela)) + u" WHERE "_s +
                    id(s(c.produto)) + u" = ?"_s,
                {guardado});
    if (!chave)
        return falha(chave.mensagem());
    // A NULL MAX means no row of this product was found right after one was inserted.
    if (chave->isNull())
        return falha(u"A linha gravada não foi encontrada."_s);
    // Confirmation comes only after the key is read, so a failure at either step leaves nothing
    // confirmed.
    if (const Resultado r = t.confirmar(); !r)
        return falha(r.mensagem());
    return LinhaGravada{chave->toLongLong()};
}

Resultado linhaAusente(const QString& produto)
{
    return falha(u"A linha selecionada não existe mais no produto "_s + produto +
                     u". A lista foi atualizada."_s,
                 FalhaProduto::SemLinha);
}

// The WHERE needs both the key and the stored product, so a key taken from another product's list
// updates nothing and is reported as a missing line.
ResultadoDe<LinhaGravada> alterarLinha(QSqlDatabase banco, const Composicao& c,
                                       const QString& produto, qint64 chave,
                                       const QVariantHash& valores)
{
    Transacao t(banco);
    if (!t.ativa())
        return falha(kSemTransacao);
    const ResultadoDe<std::optional<QString>> codigo = codigoGuardado(banco, produto);
    if (!codigo)
        return falha(codigo.mensagem());
    if (!*codigo)
        return semProduto(produto);
    QStringList atribuicoes;
    QVariantList params;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        atribuicoes << id(it.key()) + u" = ?"_s;
        params << it.value();
    }
    // Bindings follow the placeholders: the SET values in hash iteration order, then the key, then
    // the stored product.
    params << chave << **codigo;
    const ResultadoDe<int> n = executarContando(
        banco,
        u"UPDATE "_s + id(s(c.tabela)) + u" SET "_s + atribuicoes.join(u", "_s) + u" WHERE "_s +
            id(s(c.chave)) + u" = ? AND "_s + id(s(c.produto)) + u" = ?"_s,
        params);
    if (!n)
        return falha(n.mensagem());
    // Zero rows changed means the line is gone, reported as SemLinha with the stored product name.
    if (*n == 0)
        return linhaAusente(**codigo);
    if (const Resultado r = t.confirmar(); !r)
        return falha(r.mensagem());
    return LinhaGravada{chave};
}

// Unlike alterarLinha, this does not look up the stored spelling; the row must match produto
// exactly as given.
Resultado excluirLinha(QSqlDatabase banco, const Composicao& c, const QString& produto,
                       qint64 chave)
{
    Transacao t(banco);
    if (!t.ativa())
        return falha(kSemTransacao);
    const ResultadoDe<int> n =
        executarContando(banco,
                         u"DELETE FROM "_s + id(s(c.tabela)) + u" WHERE "_s + id(s(c.chave)) +
                             u" = ? AND "_s + id(s(c.produto)) + u" = ?"_s,
                         {chave, produto});
    if (!n)
        return falha(n.mensagem());
    // Deleting zero rows is reported as SemLinha, not as success.
    if (*n == 0)
        return linhaAusente(produto);
    if (const Resultado r = t.confirmar(); !r)
        return falha(r.mensagem());
    return {};
}

// ordem is placed raw after ORDER BY, so callers pass identifiers already quoted with id().
ResultadoDe<QSqlQuery> consultarLinhas(QSqlDatabase banco, const Composicao& c,
                                       const QStringList& colunas, const QString& ordem,
                                       const QString& produto)
{
    QStringList ids;
    for (const QString& col : colunas)
        ids << id(col);
    return consultar(banco,
                     u"SELECT "_s + ids.join(u", "_s) + u" FROM "_s + id(s(c.tabela)) +
                         u" WHERE "_s + id(s(c.produto)) + u" = ? ORDER BY "_s + ordem,
                     {produto});
}

// Skips blank values and any value equal, case ignored, to the one just added. Because the select
// is ordered, this removes adjacent duplicates: rows "AB", "ab", " ", "AC" give "AB", "AC".
ResultadoDe<QStringList> lista(QSqlDatabase banco, const QString& sql)
{
    ResultadoDe<QSqlQuery> q = consultar(banco, sql);
    if (!q)
        return q.estado();
    QStringList l;
    while (q->next()) {
        const QString v = texto(q->value(0));
        if (!v.trimmed().isEmpty() &&
            (l.isEmpty() || l.constLast().compare(v, Qt::CaseInsensitive)))
            l << v;
    }
    return l;
}

// True when the select answers a row.
ResultadoDe<bool> haLinha(QSqlDatabase banco, const QString& sql, const QVariantList& params)
{
    // A non-null first value counts as a row. The callers select the constant 1, so a row that is
    // found never reads as null.
    const ResultadoDe<QVariant> v = escalar(banco, sql, params);
    if (!v)
        return v.estado();
    return !v->isNull();
}

// total quilo perfil is written as 0 on insert. alterarLinhaPerfil removes it, so a change keeps
// the stored total.
QVariantHash valoresPerfil(const LinhaPerfilProduto& l)
{
    return {{u"perfil produto"_s, l.perfil},
            {u"medida1 perfil"_s, l.medida1},
            {u"medida2 perfil"_s, l.medida2},
            {u"divisao perfil"_s, l.divisao},
            {u"qtde perfil"_s, l.qtde},
            {u"total quilo perfil"_s, 0.0},
            {u"grau perfil"_s, l.grau},
            {u"tmbarra"_s, l.tmbarra},
            {u"tipo"_s, l.tipo}};
}

QVariantHash valoresAcessorio(const LinhaAcessorioProduto& l)
{
    return {{u"descricao acessorio"_s, l.acessorio},
            {u"qtde acessorio"_s, l.qtde},
            {u"tipo"_s, l.tipo}};
}

QVariantHash valoresVidro(const LinhaVidroProduto& l)
{
    // The form's L and A go into medida1 and medida2; largura and altura are written as 0, and
    // both divisions as 1.
    return {{u"medida1 vidro"_s, l.largura},  {u"largura vidro"_s, 0.0},
            {u"divisaolargura vidro"_s, 1.0}, {u"medida2 vidro"_s, l.altura},
            {u"altura vidro"_s, 0.0},         {u"divisaoaltura vidro"_s, 1.0},
            {u"qtde vidro"_s, l.qtde},        {u"tela"_s, l.tela}};
}

QVariantHash valoresVariavel(const VariavelProduto& v)
{
    return {{u"variavel"_s, v.variavel}, {u"ligacao"_s, v.ligacao}, {u"observacao"_s, v.observacao},
            {u"lminimo"_s, v.lminimo},   {u"lmaximo"_s, v.lmaximo}, {u"formulav"_s, v.formula}};
}

} // namespace

// ------------------------------------------------------------ reading

ResultadoDe<QList<LinhaPerfilProduto>> linhasPerfilDoProduto(QSqlDatabase banco,
                                                             const QString& produto)
{
    ResultadoDe<QSqlQuery> q = consultarLinhas(
        banco, kPerfis,
        {u"sequencia"_s, u"perfil produto"_s, u"medida1 perfil"_s, u"medida2 perfil"_s,
         u"divisao perfil"_s, u"qtde perfil"_s, u"grau perfil"_s, u"tmbarra"_s, u"tipo"_s},
        id(u"perfil produto") + u", "_s + id(u"sequencia"), produto);
    if (!q)
        return q.estado();
    QList<LinhaPerfilProduto> r;
    while (q->next()) {
        LinhaPerfilProduto l;
        l.sequencia = q->value(0).toLongLong();
        l.perfil = texto(q->value(1));
        l.medida1 = texto(q->value(2));
        l.medida2 = q->value(3).toDouble();
        // A NULL division reads as 1, the same default conferirLinhaPerfil gives a blank Dividido.
        l.divisao = q->value(4).isNull() ? 1 : q->value(4).toDouble();
        l.qtde = texto(q->value(5));
        l.grau = texto(q->value(6));
        l.tmbarra = q->value(7).toDouble();
        l.tipo = texto(q->value(8));
        r << l;
    }
    return r;
}

ResultadoDe<QList<LinhaAcessorioProduto>> linhasAcessorioDoProduto(QSqlDatabase banco,
                                                                   const QString& produto)
{
    ResultadoDe<QSqlQuery> q = consultarLinhas(
        banco, kAcessorios,
        {u"codigo acessorio"_s, u"descricao acessorio"_s, u"qtde acessorio"_s, u"tipo"_s},
        id(u"descricao acessorio") + u", "_s + id(u"codigo acessorio"), produto);
    if (!q)
        return q.estado();
    QList<LinhaAcessorioProduto> r;
    while (q->next())
        r << LinhaAcessorioProduto{q->value(0).toLongLong(), texto(q->value(1)), texto(q->value(2)),
                                   texto(q->value(3))};
    return r;
}

ResultadoDe<QList<LinhaVidroProduto>> linhasVidroDoProduto(QSqlDatabase banco,
                                                           const QString& produto)
{
    ResultadoDe<QSqlQuery> q = consultarLinhas(
        banco, kVidros,
        {u"codigo vidro"_s, u"medida1 vidro"_s, u"medida2 vidro"_s, u"qtde vidro"_s, u"tela"_s},
        id(u"codigo vidro"), produto);
    if (!q)
        return q.estado();
    QList<LinhaVidroProduto> r;
    while (q->next())
        r << LinhaVidroProduto{q->value(0).toLongLong(), texto(q->value(1)), texto(q->value(2)),
                               texto(q->value(3)), texto(q->value(4))};
    return r;
}

ResultadoDe<QList<VariavelProduto>> variaveisDoProduto(QSqlDatabase banco, const QString& produto,
                                                       bool porNome)
{
    ResultadoDe<QSqlQuery> q = consultarLinhas(
        banco, kVariaveis,
        {u"codigo"_s, u"variavel"_s, u"ligacao"_s, u"observacao"_s, u"lminimo"_s, u"lmaximo"_s,
         u"formulav"_s},
        porNome ? id(u"variavel") + u", "_s + id(u"codigo") : id(u"codigo"), produto);
    if (!q)
        return q.estado();
    QList<VariavelProduto> r;
    while (q->next()) {
        VariavelProduto v;
        v.codigo = q->value(0).toLongLong();
        v.variavel = texto(q->value(1));
        v.ligacao = texto(q->value(2));
        v.observacao = texto(q->value(3));
        v.lminimo = q->value(4).toDouble();
        v.lmaximo = q->value(5).toDouble();
        v.formula = texto(q->value(6));
        r << v;
    }
    return r;
}

ResultadoDe<bool> produtoExiste(QSqlDatabase banco, const QString& produto)
{
    // This reuses codigoGuardado, so a blank code answers false without a query.
    const ResultadoDe<std::optional<QString>> c = codigoGuardado(banco, produto);
    if (!c)
        return c.estado();
    return c->has_value();
}

ResultadoDe<bool> perfilExiste(QSqlDatabase banco, const QString& perfil)
{
    // Matches with = rather than lower(); conferirLinhaPerfil passes the code upper-cased.
    return haLinha(banco,
                   u"SELECT 1 FROM "_s + id(u"perfil") + u" WHERE "_s + id(u"perfil") + u" = ?"_s,
                   {perfil});
}

ResultadoDe<bool> acessorioOuFormulaExiste(QSqlDatabase banco, const QString& texto)
{
    const ResultadoDe<bool> acessorio = haLinha(
        banco, u"SELECT 1 FROM "_s + id(u"acessorios") + u" WHERE "_s + id(u"alcan") + u" = ?"_s,
        {texto});
    // The formula table is queried only when the accessory check answered no; a failure of the
    // first query is returned as it is.
    if (!acessorio || *acessorio)
        return acessorio;
    return haLinha(banco,
                   u"SELECT 1 FROM "_s + id(u"FormAce") + u" WHERE "_s + id(u"Formula") + u" = ?"_s,
                   {texto});
}

ResultadoDe<std::optional<QString>> descricaoAcessorio(QSqlDatabase banco, const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return std::optional<QString>();
    // The code may match any of four columns. When several rows match, the one with the lowest
    // código acessorio wins.
    ResultadoDe<QSqlQuery> q =
        consultar(banco,
                  u"SELECT "_s + id(u"descrição") + u" FROM "_s + id(u"acessorios") + u" WHERE "_s +
                      id(u"alcan") + u" = ? OR "_s + id(u"alcoa") + u" = ? OR "_s + id(u"udineze") +
                      u" = ? OR "_s + id(u"fermax") + u" = ? ORDER BY "_s + id(u"código acessorio"),
                  {codigo, codigo, codigo, codigo});
    if (!q)
        return q.estado();
    if (!q->next())
        return std::optional<QString>();
    return std::optional<QString>(texto(q->value(0)));
}

ResultadoDe<std::optional<ResumoPerfil>> resumoPerfil(QSqlDatabase banco, const QString& perfil)
{
    // Several rows may share a code; the first one by key supplies the figure, the weights and the
    // old code.
    ResultadoDe<QSqlQuery> q =
        consultar(banco,
                  u"SELECT "_s + id(u"figura") + u", "_s + id(u"grama") + u", "_s + id(u"peso") +
                      u", "_s + id(u"perfilantigo") + u" FROM "_s + id(u"perfil") + u" WHERE "_s +
                      id(u"perfil") + u" = ? ORDER BY "_s + id(u"codigo perfil"),
                  {perfil});
    if (!q)
        return q.estado();
    if (!q->next())
        return std::optional<ResumoPerfil>();
    return std::optional<ResumoPerfil>(ResumoPerfil{q->value(0).toByteArray(),
                                                    q->value(1).toDouble(), q->value(2).toDouble(),
                                                    texto(q->value(3))});
}

ResultadoDe<QStringList> codigosPerfis(QSqlDatabase banco)
{
    // The rows of one code, one per bar length, collapse into one entry through lista's skipping
    // of adjacent duplicates.
    return lista(banco, u"SELECT "_s + id(u"perfil") + u" FROM "_s + id(u"perfil") +
                            u" ORDER BY "_s + id(u"perfil"));
}

ResultadoDe<QStringList> codigosAcessorios(QSqlDatabase banco)
{
    return lista(banco, u"SELECT "_s + id(u"alcan") + u" FROM "_s + id(u"acessorios") +
                            u" ORDER BY "_s + id(u"alcan"));
}

ResultadoDe<QStringList> nomesVariaveis(QSqlDatabase banco)
{
    ResultadoDe<QSqlQuery> q =
        consultar(banco, u"SELECT "_s + id(u"listvariavel") + u" FROM "_s + id(u"listvariavel") +
                             u" ORDER BY "_s + id(u"listvariavel"));
    if (!q)
        return q.estado();
    QStringList l;
    // The list always starts with the 22 letters A to V, then X and Z, then the table's names in
    // order. The table's names are not checked against the letters.
    for (char16_t c = u'A'; c <= u'V'; ++c)
        l << QString(QChar(c));
    l << u"X"_s << u"Z"_s;
    while (q->next())
        l << texto(q->value(0));
    return l;
}

// ------------------------------------------------------------ entry checks

namespace {

// Refusals are not logged, unlike falha. The Recusa code tells which field was refused.
Resultado recusar(const QString& mensagem, Recusa motivo)
{
    return Resultado::falha(mensagem, static_cast<int>(motivo));
}

bool branco(const QString& t)
{
    return t.trimmed().isEmpty();
}

// Accepts a decimal comma, so "2,5" becomes 2.5. Refuses text that does not parse as a whole, and
// any infinite or NaN result.
std::optional<double> numero(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

ResultadoDe<LinhaPerfilProduto> conferirLinhaPerfil(QSqlDatabase banco, const EntradaPerfil& e)
{
    const QString perfil = e.perfil.trimmed().toUpper();
    // Blank fields take defaults before any check: Descontos 0, Dividido 1 and bar size 6. The
    // Dividido letters A, B and C (case ignored) become 11111, 22222 and 33333.
    const QString descontos = branco(e.descontos) ? u"0"_s : e.descontos;
    QString dividido = branco(e.dividido) ? u"1"_s : e.dividido.trimmed();
    const QString tamBarra = branco(e.tamBarra) ? u"6"_s : e.tamBarra;
    if (dividido.compare(u"A"_s, Qt::CaseInsensitive) == 0)
        dividido = u"11111"_s;
    else if (dividido.compare(u"B"_s, Qt::CaseInsensitive) == 0)
        dividido = u"22222"_s;
    else if (dividido.compare(u"C"_s, Qt::CaseInsensitive) == 0)
        dividido = u"33333"_s;

    // Checks run in form order and stop at the first refusal. A database error while looking up
    // the profile is a plain failure, not a Recusa.
    if (perfil.isEmpty())
        return recusar(u"Preencha corretamente o campo Perfil."_s, Recusa::Perfil);
    const ResultadoDe<bool> existe = perfilExiste(banco, perfil);
    if (!existe)
        return falha(existe.mensagem());
    if (!*existe)
        return recusar(u"Perfil não encontrado no Cadastro de Perfis. Deseja cadastrá-lo agora?"_s,
                       Recusa::PerfilDesconhecido);
    if (branco(e.medida1))
        return recusar(u"Preencha corretamente o campo L ou A."_s, Recusa::LA);
    const std::optional<double> medida2 = numero(descontos);
    if (!medida2)
        return recusar(u"Preencha corretamente o campo Descontos com um valor numérico."_s,
                       Recusa::Descontos);
    const std::optional<double> divisao = numero(dividido);
    // Zero and negative divisions are refused.
    if (!divisao || !(*divisao > 0))
        return recusar(
            u"Preencha corretamente o campo Dividido com um valor numérico maior que Zero."_s,
            Recusa::Dividido);
    if (branco(e.grau))
        return recusar(u"Preencha corretamente o campo Grau do Perfil."_s, Recusa::Grau);
    const std::optional<double> tmbarra = numero(tamBarra);
    // Bar sizes above 0 and up to 9 pass: 6 and 9 pass, while 0 and 9.5 are refused.
    if (!tmbarra || !(*tmbarra > 0) || *tmbarra > 9)
        return recusar(u"Preencha corretamente o campo Qtde com um valor numérico maior que Zero "
                       u"e menor que 9."_s,
                       Recusa::TamBarra);
    LinhaPerfilProduto linha;
    linha.perfil = perfil;
    // medida1 and qtde are stored as typed; only medida1 is checked, and only for being non-blank.
    linha.medida1 = e.medida1;
    linha.medida2 = *medida2;
    linha.divisao = *divisao;
    linha.qtde = e.qtde;
    linha.grau = e.grau.trimmed();
    linha.tmbarra = *tmbarra;
    linha.tipo = u" "_s;
    return linha;
}

ResultadoDe<LinhaAcessorioProduto> conferirLinhaAcessorio(QSqlDatabase banco,
                                                          const QString& acessorio,
                                                          const QString& qtde, TipoAcessorio tipo)
{
    // The code is upper-cased before the lookup and stored upper-cased; qtde is not checked.
    const QString codigo = acessorio.trimmed().toUpper();
    if (codigo.isEmpty())
        return recusar(u"Preencha corretamente o campo Acessório."_s, Recusa::Acessorio);
    const ResultadoDe<bool> existe = acessorioOuFormulaExiste(banco, codigo);
    if (!existe)
        return falha(existe.mensagem());
    if (!*existe)
        return recusar(u"Não existe Acessório com este Código. Se for uma Fórmula, "
                       u"digite-a corretamente, se for um Acessório, cadastre-o agora.   "
                       u"Deseja cadastrá-lo ?"_s,
                       Recusa::AcessorioDesconhecido);
    LinhaAcessorioProduto linha;
    linha.acessorio = codigo;
    linha.qtde = qtde;
    // Any TipoAcessorio other than Horizontal and Vertical is stored as Fixo.
    linha.tipo = tipo == TipoAcessorio::Horizontal ? u"Horizontal"_s
                 : tipo == TipoAcessorio::Vertical ? u"Vertical"_s
                                                   : u"Fixo"_s;
    return linha;
}

ResultadoDe<LinhaVidroProduto> conferirLinhaVidro(const QString& largura, const QString& altura,
                                                  const QString& qtde, const QString& tela)
{
    if (branco(largura))
        return recusar(u"Preencha corretamente o campo L."_s, Recusa::L);
    if (branco(altura))
        return recusar(u"Preencha corretamente o campo A."_s, Recusa::A);
    LinhaVidroProduto linha;
    linha.largura = largura;
    linha.altura = altura;
    linha.qtde = qtde;
    // A blank tela is stored as "Não padrão"; the L and A fields are checked only for being
    // non-blank.
    linha.tela = branco(tela) ? u"Não padrão"_s : tela;
    return linha;
}

ResultadoDe<VariavelProduto> conferirVariavel(const EntradaVariavel& e)
{
    const QString variavel = e.variavel.trimmed().toUpper();
    // Only a zero-length ligacao becomes one space, and the group check below treats a single
    // space as "no link group". A blank formula takes the variable's own name.
    const QString ligacao = e.ligacao.isEmpty() ? u" "_s : e.ligacao;
    const QString formula = branco(e.formula) ? variavel : e.formula;
    if (variavel.isEmpty())
        return recusar(u"Preencha corretamente o campo Variável."_s, Recusa::Variavel);
    if (branco(e.observacao))
        return recusar(u"Você tem que preencher uma observação para a fórmula a ser cadastrada."_s,
                       Recusa::Observacao);
    // A blank limit counts as 0; a non-blank limit must parse as a number.
    const std::optional<double> minimo = branco(e.minimo) ? 0.0 : numero(e.minimo);
    if (!minimo)
        return recusar(u"Preencha corretamente o campo Limite mínimo com um valor numérico."_s,
                       Recusa::Minimo);
    const std::optional<double> maximo = branco(e.maximo) ? 0.0 : numero(e.maximo);
    if (!maximo)
        return recusar(u"Preencha corretamente o campo Limite máximo com um valor numérico."_s,
                       Recusa::Maximo);
    // A variable in a link group may have only itself as its formula. With variable L in group G1,
    // the formula "L" passes and "L*2" is refused.
    if (ligacao != u" " && formula.trimmed() != variavel)
        return recusar(u"Você não pode colocar valor ou fórmula que não seja a própria célula de "
                       u"preenchimento, "_s +
                           variavel +
                           u", pois essa variável já pertence a um Grupo de ligação, "_s + ligacao +
                           u"."_s,
                       Recusa::Formula);
    VariavelProduto v;
    v.variavel = variavel;
    v.ligacao = ligacao;
    v.observacao = e.observacao;
    v.lminimo = *minimo;
    v.lmaximo = *maximo;
    v.formula = formula;
    return v;
}

// ------------------------------------------------------------ writing

ResultadoDe<LinhaGravada> incluirLinhaPerfil(QSqlDatabase banco, const QString& produto,
                                             const LinhaPerfilProduto& linha)
{
    return incluirLinha(banco, kPerfis, produto, valoresPerfil(linha));
}

ResultadoDe<LinhaGravada> alterarLinhaPerfil(QSqlDatabase banco, const QString& produto,
                                             const LinhaPerfilProduto& linha)
{
    QVariantHash v = valoresPerfil(linha);
    // Leaves total quilo perfil out, so a change does not reset the stored total to 0.
    v.remove(u"total quilo perfil"_s);
    return alterarLinha(banco, kPerfis, produto, linha.sequencia, v);
}

Resultado excluirLinhaPerfil(QSqlDatabase banco, const QString& produto, qint64 sequencia)
{
    return excluirLinha(banco, kPerfis, produto, sequencia);
}

ResultadoDe<LinhaGravada> incluirLinhaAcessorio(QSqlDatabase banco, const QString& produto,
                                                const LinhaAcessorioProduto& linha)
{
    return incluirLinha(banco, kAcessorios, produto, valoresAcessorio(linha));
}

ResultadoDe<LinhaGravada> alterarLinhaAcessorio(QSqlDatabase banco, const QString& produto,
                                                const LinhaAcessorioProduto& linha)
{
    return alterarLinha(banco, kAcessorios, produto, linha.codigo, valoresAcessorio(linha));
}

Resultado excluirLinhaAcessorio(QSqlDatabase banco, const QString& produto, qint64 codigo)
{
    return excluirLinha(banco, kAcessorios, produto, codigo);
}

ResultadoDe<LinhaGravada> incluirLinhaVidro(QSqlDatabase banco, const QString& produto,
                                            const LinhaVidroProduto& linha)
{
    return incluirLinha(banco, kVidros, produto, valoresVidro(linha));
}

ResultadoDe<LinhaGravada> alterarLinhaVidro(QSqlDatabase banco, const QString& produto,
                                            const LinhaVidroProduto& linha)
{
    return alterarLinha(banco, kVidros, produto, linha.codigo, valoresVidro(linha));
}

Resultado excluirLinhaVidro(QSqlDatabase banco, const QString& produto, qint64 codigo)
{
    return excluirLinha(banco, kVidros, produto, codigo);
}

ResultadoDe<LinhaGravada> incluirVariavel(QSqlDatabase banco, const QString& produto,
                                          const VariavelProduto& v)
{
    return incluirLinha(banco, kVariaveis, produto, valoresVariavel(v));
}

ResultadoDe<LinhaGravada> alterarVariavel(QSqlDatabase banco, const QString& produto,
                                          const VariavelProduto& v)
{
    return alterarLinha(banco, kVariaveis, produto, v.codigo, valoresVariavel(v));
}

Resultado excluirVariavel(QSqlDatabase banco, const QString& produto, qint64 codigo)
{
    return excluirLinha(banco, kVariaveis, produto, codigo);
}

Resultado excluirComposicaoProduto(QSqlDatabase banco, const QString& produto)
{
    // Runs without a transaction of its own (excluirProduto wraps it in one) and stops at the
    // first table whose delete fails.
    for (const Composicao& c : kComposicoes) {
        if (const Resultado r = executar(banco,
                                         u"DELETE FROM "_s + id(s(c.tabela)) + u" WHERE "_s +
                                             id(s(c.produto)) + u" = ?"_s,
                                         {produto});
            !r)
            return falha(r.mensagem());
    }
    return {};
}

Resultado excluirProduto(QSqlDatabase banco, const QString& produto)
{
    Transacao t(banco);
    if (!t.ativa())
        return falha(kSemTransacao);
    // Returned as it is, because excluirComposicaoProduto has already logged it through falha.
    if (const Resultado r = excluirComposicaoProduto(banco, produto); !r)
        return r;
    // The product row is deleted only after its lists, all inside the same transaction.
    if (const Resultado r = executar(
            banco, u"DELETE FROM "_s + id(u"produtos") + u" WHERE "_s + id(u"produto") + u" = ?"_s,
            {produto});
        !r)
        return falha(r.mensagem());
    if (const Resultado r = t.confirmar(); !r)
        return falha(r.mensagem());
    return {};
}

Resultado duplicarProduto(QSqlDatabase banco, const QString& origem, const QString& novo,
                          const QString& descricao, const QString& descricao2)
{
    // Logs with a duplication prefix and carries no FalhaProduto code.
    auto falhou = [](const QString& erro) {
        qCWarning(lcProdutos) << "duplicação:" << erro;
        return Resultado::falha(erro);
    };
    Transacao t(banco);
    if (!t.ativa())
        return falhou(kSemTransacao);
    const ResultadoDe<std::optional<QString>> existente = codigoGuardado(banco, novo);
    if (!existente)
        return falhou(existente.mensagem());
    // An existing target code is refused with CodigoExiste and is not logged.
    if (*existente)
        return Resultado::falha(u"Este código já está cadastrado."_s,
                                static_cast<int>(FalhaProduto::CodigoExiste));
    // The row number: largest + 1, taken inside the transaction that stores it.
    const qint64 sequencia = ProximaChave(banco, u"produtos"_s, u"sequencia produto"_s);
    // Only these four columns are written; any other column of the source product row is not
    // copied.
    if (const Resultado r = inserir(banco, u"produtos"_s,
                                    {{u"sequencia produto"_s, sequencia},
                                     {u"produto"_s, novo},
                                     {u"descricao produto"_s, descricao},
                                     {u"descricao2 produto"_s, descricao2}});
        !r)
        return falhou(r.mensagem());
    // Every line and variable, each column copied as stored (the key is new).
    for (const Composicao& c : kComposicoes) {
        // The columns come from the schema description in esquema.h, so a table missing there
        // stops the copy before confirmar.
        const Tabela* tab = tabela(s(c.tabela));
        if (!tab)
            return falhou(u"Tabela ausente: "_s + s(c.tabela));
        // Leaves out the key, so each copy gets a new one, and the product column, which takes
        // novo through the first placeholder.
        QStringList colunas;
        for (const Coluna& col : tab->colunas)
            if (col.nome != s(c.chave) && col.nome != s(c.produto))
                colunas << id(col.nome);
        const QString lista = colunas.join(u", "_s);
        // One INSERT … SELECT copies every row of the source product in this table. ORDER BY
        // inserts them in the source's key order.
        if (const Resultado r = executar(
                banco,
                u"INSERT INTO "_s + id(s(c.tabela)) + u" ("_s + id(s(c.produto)) + u", "_s + lista +
                    u") SELECT ?, "_s + lista + u" FROM "_s + id(s(c.tabela)) + u" WHERE "_s +
                    id(s(c.produto)) + u" = ? ORDER BY "_s + id(s(c.chave)),
                {novo, origem});
            !r)
            return falhou(r.mensagem());
    }
    if (const Resultado r = t.confirmar(); !r)
        return falhou(r.mensagem());
    return {};
}

} // namespace db
