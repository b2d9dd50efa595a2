/*
 * Implements a generic record store over one schema table, plus the largest-plus-one key helper.
 * Every public method except excluir first checks column names with verificarColunas. SQL is then
 * built with names quoted through id() and values bound positionally through rodar. Writes take
 * the connection from banco() and open a Transacao. They run their statement, then the optional
 * dependentes step with the row's key, and confirm last; any early return skips confirmar. listar
 * and localizar share ordem(), so a search returns the first match in the same order the list
 * shows.
 */
#include "db/registros.h"

#include "db/conexao.h"
#include "db/dialeto.h"
#include "db/esquema.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcRegistros, "korvald.db.registros")

namespace db {
namespace {

const QString kSemTransacao = u"Não foi possível iniciar a transação."_s;

// Runs a prepared statement with its values; the driver's text on failure.
Resultado rodar(QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    // Prepares the statement, binds the values in the order given and executes it. A failure at
    // either step passes the driver's text through explicarErroDoBanco. On success the query sits
    // before its first row, ready for next().
    if (!q.prepare(sql))
        return Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        return Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
    return {};
}

bool ehNumero(const QVariant& v)
{
    // Only these numeric types count as numbers. A number carried inside a QString is a text, and
    // localizar compares it as text.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

ResultadoDe<qint64> proximaChaveVerificada(const QSqlDatabase& banco, const QString& tabela,
                                           const QString& coluna)
{
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    const Resultado r =
        rodar(q, u"SELECT MAX("_s + id(coluna) + u") AS Maior FROM "_s + id(tabela), {});
    if (!r)
        return Resultado::falha(u"Não foi possível calcular a próxima chave de "_s + tabela +
                                u": "_s + r.mensagem());
    if (!q.next())
        return Resultado::falha(u"Não foi possível calcular a próxima chave de "_s + tabela +
                                u"."_s);
    const QVariant maior = q.value(0);
    // MAX over an empty table is NULL, which gives 1; a stored maximum of 7 gives 8. A non-numeric
    // maximum converts to 0 and also gives 1.
    return maior.isNull() ? qint64(1) : maior.toLongLong() + 1;
}

ArmazemRegistros::ArmazemRegistros(OrigemRegistros origem, const QSqlDatabase& banco)
    : origem_(std::move(origem))
{
    // An empty order column falls back to the key, so ordem() and verificarColunas always have a
    // name to use.
    if (origem_.colunaOrdem.isEmpty())
        origem_.colunaOrdem = origem_.colunaChave;
    // Only a valid connection is remembered, by name. The default invalid QSqlDatabase leaves
    // conexao_ empty, and banco() then fetches the shared connection on every call.
    if (banco.isValid())
        conexao_ = banco.connectionName();
}

QSqlDatabase ArmazemRegistros::banco() const
{
    if (conexao_.isEmpty())
        return ConexaoBanco::banco();
    // The false argument looks the connection up without opening it.
    return QSqlDatabase::database(conexao_, false);
}

Resultado ArmazemRegistros::verificarColuna(const QString& coluna) const
{
    const Tabela* t = tabela(origem_.tabela);
    // The extra name comparison requires the exact spelling and case of the schema, even when the
    // lookup itself accepted another form.
    if (!t || t->nome != origem_.tabela)
        return Resultado::falha(u"A tabela "_s + origem_.tabela + u" não existe no esquema."_s);
    const Coluna* c = t->coluna(coluna);
    if (!c || c->nome != coluna)
        return Resultado::falha(u"A coluna "_s + coluna + u" não existe na tabela "_s +
                                origem_.tabela + u"."_s);
    return {};
}

Resultado ArmazemRegistros::verificarColunas(const QStringList& colunas) const
{
    // The key and order columns are checked on every call, together with the requested columns.
    QStringList todas{origem_.colunaChave, origem_.colunaOrdem};
    todas += colunas;
    for (const QString& c : std::as_const(todas)) {
        if (Resultado r = verificarColuna(c); !r)
            return r;
    }
    return {};
}

// Records without a value in the order column come first on every engine
// (a server would put them last).
QString ArmazemRegistros::ordem() const
{
    QString r = id(origem_.colunaOrdem) + u" NULLS FIRST"_s;
    // Rows with the same order value fall back to key order, so two rows named "Ana" with keys 5
    // and 3 always list 3 first.
    if (origem_.colunaOrdem != origem_.colunaChave)
        r += u", "_s + id(origem_.colunaChave);
    return r;
}

ResultadoDe<QList<QVariantList>> ArmazemRegistros::listar(const QStringList& colunas) const
{
    if (Resultado r = verificarColunas(colunas); !r)
        return r;
    // The key is put first, so in each returned row index 0 is the key and the requested columns
    // start at index 1.
    QStringList nomes{id(origem_.colunaChave)};
    for (const QString& c : colunas)
        nomes << id(c);
    QSqlQuery q(banco());
    q.setForwardOnly(true);
    const QString sql = u"SELECT "_s + nomes.join(u", "_s) + u" FROM "_s + id(origem_.tabela) +
                        u" ORDER BY "_s + ordem();
    if (Resultado r = rodar(q, sql, {}); !r)
        return r;
    QList<QVariantList> linhas;
    const int n = int(nomes.size());
    while (q.next()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha << q.value(i);
        linhas << linha;
    }
    return linhas;
}

ResultadoDe<std::optional<QVariantHash>> ArmazemRegistros::ler(const QVariant& chave,
                                                               const QStringList& colunas) const
{
    if (Resultado r = verificarColunas(colunas); !r)
        return r;
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << id(c);
    // With no columns requested, only the key is selected. That still tells whether the row
    // exists, and an existing row yields an empty hash.
    if (nomes.isEmpty())
        nomes << id(origem_.colunaChave);
    QSqlQuery q(banco());
    q.setForwardOnly(true);
    const QString sql = u"SELECT "_s + nomes.join(u", "_s) + u" FROM "_s + id(origem_.tabela) +
                        u" WHERE "_s + id(origem_.colunaChave) + u" = ?"_s;
    if (Resultado r = rodar(q, sql, {chave}); !r)
        return r;
    if (!q.next())
        return std::optional<QVariantHash>();
    QVariantHash v;
    // Values are matched to names by position, which is why the SELECT lists the columns in the
    // order of `colunas`.
    for (int i = 0; i < colunas.size(); ++i)
        v.insert(colunas.at(i), q.value(i));
    return std::optional<QVariantHash>(v);
}

ResultadoDe<qint64> ArmazemRegistros::proximaChave() const
{
    return proximaChaveVerificada(banco(), origem_.tabela, origem_.colunaChave);
}

ResultadoDe<QVariant> ArmazemRegistros::inserir(const QVariantHash& valores,
                                                const PassoTransacao& dependentes) const
{
    if (Resultado r = verificarColunas(valores.keys()); !r)
        return r;
    QSqlDatabase b = banco();
    Transacao t(b);
    if (!t.ativa())
        return Resultado::falha(kSemTransacao);

    QVariantHash linha = valores;
    QVariant chave;
    // A row number the form does not show (a typed code is its key) is the
    // largest stored + 1 as well; no engine fills it by itself.
    QStringList numerosOcultos;
    // A MaximoMaisUm column counts only when the caller left it absent or null; value() on a
    // missing key gives a null QVariant.
    if (const Tabela* tab = tabela(origem_.tabela))
        for (const Coluna& c : tab->colunas)
            if (c.chave == Chave::MaximoMaisUm && c.nome != origem_.colunaChave &&
                linha.value(c.nome).isNull())
                numerosOcultos << c.nome;
    if (origem_.geracao == GeracaoChave::ProximaChave || !numerosOcultos.isEmpty()) {
        // Other connections add no row until this transaction ends, so the
        // key read here is still free when the row is stored.
        const QString bloqueio = dialetoDe(b).bloquearInclusoes(origem_.tabela);
        // The dialect returns an empty text when it has no lock statement, and then nothing is
        // run.
        if (!bloqueio.isEmpty())
            if (Resultado r = executar(b, bloqueio); !r)
                return r;
    }
    // Each hidden number is computed after the lock, independently, from its own column's maximum:
    // a maximum of 12 gives 13.
    for (const QString& coluna : std::as_const(numerosOcultos)) {
        const ResultadoDe<qint64> k = proximaChaveVerificada(b, origem_.tabela, coluna);
        if (!k)
            return k.estado();
        linha.insert(coluna, *k);
    }
    if (origem_.geracao == GeracaoChave::ProximaChave) {
        const ResultadoDe<qint64> k =
            proximaChaveVerificada(b, origem_.tabela, origem_.colunaChave);
        if (!k)
            return k.estado();
        chave = *k;
        linha.insert(origem_.colunaChave, chave);
    } else if (origem_.geracao == GeracaoChave::Automatica) {
        // The key is removed from the values so that the database fills it in.
        linha.remove(origem_.colunaChave);
    } else {
        chave = linha.value(origem_.colunaChave);
        // A key that is null or only whitespace is refused before any SQL runs.
        if (chave.isNull() || chave.toString().trimmed().isEmpty())
            return Resultado::falha(u"a chave do registro está em branco."_s);
    }

    QStringList colunas;
    QStringList marcas;
    QVariantList params;
    // Names, placeholders and values are filled in the same loop, so they stay aligned whatever
    // order the hash iterates in.
    for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
        colunas << id(it.key());
        marcas << u"?"_s;
        params << it.value();
    }
    QString sql = u"INSERT INTO "_s + id(origem_.tabela);
    // DEFAULT VALUES covers the case of nothing left to insert, such as an Automatica table whose
    // only value was the key.
    if (colunas.isEmpty())
        sql += u" DEFAULT VALUES"_s;
    else
        sql += u" ("_s + colunas.join(u", "_s) + u") VALUES ("_s + marcas.join(u", "_s) + u")"_s;
    // RETURNING reads back the generated key in the same statement.
    if (origem_.geracao == GeracaoChave::Automatica)
        sql += u" RETURNING "_s + id(origem_.colunaChave);
    QSqlQuery q(b);
    if (Resultado r = rodar(q, sql, params); !r)
        return r;
    if (origem_.geracao == GeracaoChave::Automatica) {
        if (!q.next())
            return Resultado::falha(u"o banco de dados não devolveu a chave do registro."_s);
        chave = q.value(0);
    }
    // finish releases the result set before the dependent step runs its own statements on the same
    // connection.
    q.finish();
    if (dependentes) {
        // A failing step returns before confirmar, so the new row is not confirmed.
        if (Resultado r = dependentes(b, chave); !r)
            return r;
    }
    if (Resultado r = t.confirmar(); !r)
        return r;
    return chave;
}

Resultado ArmazemRegistros::atualizar(const QVariant& chave, const QVariantHash& valores,
                                      const PassoTransacao& dependentes) const
{
    if (Resultado r = verificarColunas(valores.keys()); !r)
        return r;
    QSqlDatabase b = banco();
    Transacao t(b);
    if (!t.ativa())
        return Resultado::falha(kSemTransacao);
    QStringList atribuicoes;
    QVariantList params;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        atribuicoes << id(it.key()) + u" = ?"_s;
        params << it.value();
    }
    // The key goes last because its placeholder in the WHERE clause follows every placeholder in
    // SET.
    params << chave;
    QSqlQuery q(b);
    // With nothing to change, a no-op assignment still tells whether the row exists.
    if (atribuicoes.isEmpty())
        atribuicoes << id(origem_.colunaChave) + u" = "_s + id(origem_.colunaChave);
    const QString sql = u"UPDATE "_s + id(origem_.tabela) + u" SET "_s + atribuicoes.join(u", "_s) +
                        u" WHERE "_s + id(origem_.colunaChave) + u" = ?"_s;
    if (Resultado r = rodar(q, sql, params); !r)
        return r;
    // The no-op assignment above makes this count meaningful even when there is nothing to change:
    // zero means no row has this key.
    if (q.numRowsAffected() == 0)
        return Resultado::falha(u"o registro não existe mais."_s);
    q.finish();
    if (dependentes) {
        if (Resultado r = dependentes(b, chave); !r)
            return r;
    }
    if (Resultado r = t.confirmar(); !r)
        return r;
    return {};
}

Resultado ArmazemRegistros::excluir(const QVariant& chave, const PassoTransacao& dependentes) const
{
    QSqlDatabase b = banco();
    Transacao t(b);
    if (!t.ativa())
        return Resultado::falha(kSemTransacao);
    // The dependent step runs before the delete, so rows that hang on this key are removed first.
    if (dependentes) {
        if (Resultado r = dependentes(b, chave); !r)
            return r;
    }
    // The affected-row count is not checked, so deleting a row that is already gone succeeds.
    if (Resultado r = executar(b,
                               u"DELETE FROM "_s + id(origem_.tabela) + u" WHERE "_s +
                                   id(origem_.colunaChave) + u" = ?"_s,
                               {chave});
        !r)
        return r;
    if (Resultado r = t.confirmar(); !r)
        return r;
    return {};
}

ResultadoDe<std::optional<QVariant>>
ArmazemRegistros::localizar(const QString& coluna, const QVariant& valor, ModoBusca modo) const
{
    if (Resultado r = verificarColuna(coluna); !r)
        return r;
    QString condicao;
    QVariant parametro = valor;
    // Numeric values are compared with = whatever the mode is.
    if (ehNumero(valor)) {
        condicao = id(coluna) + u" = ?"_s;
    } else if (modo == ModoBusca::Prefixo) {
        // The typed text is literal: its % and _ are no wildcards.
        QString padrao = valor.toString();
        // '!' is doubled first so that the escapes added afterwards are not doubled again. "50%_a"
        // becomes "50!%!_a", and the trailing % makes it "50!%!_a%".
        padrao.replace(u"!"_s, u"!!"_s).replace(u"%"_s, u"!%"_s).replace(u"_"_s, u"!_"_s);
        condicao = u"lower("_s + id(coluna) + u") LIKE lower(?) ESCAPE '!'"_s;
        parametro = QString(padrao + u'%');
    } else {
        // The match ignores case because both sides go through lower().
        condicao = u"lower("_s + id(coluna) + u") = lower(?)"_s;
    }
    QSqlQuery q(banco());
    q.setForwardOnly(true);
    const QString sql = u"SELECT "_s + id(origem_.colunaChave) + u" FROM "_s + id(origem_.tabela) +
                        u" WHERE "_s + condicao + u" ORDER BY "_s + ordem();
    // A failed search is logged and also returned to the caller.
    if (Resultado r = rodar(q, sql, {parametro}); !r) {
        qCWarning(lcRegistros) << "search failed:" << r.mensagem();
        return r;
    }
    // Only the first row's key is returned, in list order.
    if (q.next())
        return std::optional<QVariant>(q.value(0));
    return std::optional<QVariant>();
}

} // namespace db
