/*
 * Opens and checks the program's database, either an SQLite file or a PostgreSQL server address.
 * It also provides the helpers other database code uses: name quoting, statements with positional
 * parameters, single-value and text-list queries, inserts that look for a free key, and plain or
 * exclusive transactions. It also turns driver error texts into sentences for the user.
 * ConexaoBanco keeps one process-wide main connection under a fixed name and the opened path in
 * file-level state. abrirArquivo serves both it and callers needing their own named connection,
 * such as backup validation.
 */
#include "db/conexao.h"

#include "db/criacao.h"
#include "db/dialeto.h"
#include "db/esquema.h"
#include "db/log.h"
#include "platform/files/localbanco.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;
#include <sqlite3.h>

namespace db {
namespace {

// The name the main connection is registered under in Qt's connection list; every ConexaoBanco
// method finds it by this name.
const QString kConexaoPrincipal = QStringLiteral("korvald");
// Set only after a full successful open; cleared by fechar.
QString g_arquivo;
// Used only for server addresses that carry no password of their own.
QString g_senhaServidor;

// SQLite takes a double-quoted name it does not know for a text literal, so a
// misspelled column would silently read as text. Turn that off: an unknown
// name is an error, as in every other engine.
void recusarTextoEntreAspasDuplas(QSqlDatabase& banco)
{
    const QVariant v = banco.driver()->handle();
    // Only the SQLite driver hands out a sqlite3* handle; any other engine returns here untouched.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* h = *static_cast<sqlite3* const*>(v.data());
    if (!h)
        return;
    // Turned off for both data statements and schema statements.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

// Runs `sql` in `q` with `params` bound in order; a failure carries
// textoDoErro. A statement without parameters is run directly: the
// PostgreSQL driver prepares on the server, which refuses to prepare
// statements such as COMMIT, SET or CREATE EXTENSION.
Resultado rodar(QSqlDatabase& banco, QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    if (params.isEmpty()) {
        if (q.exec(sql))
            return {};
        return Resultado::falha(textoDoErro(banco, q.lastError()));
    }
    // Values are bound by position, in list order, to the '?' marks.
    if (!q.prepare(sql))
        return Resultado::falha(textoDoErro(banco, q.lastError()));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        return Resultado::falha(textoDoErro(banco, q.lastError()));
    return {};
}

} // namespace

int versaoDoBanco(const QSqlDatabase& banco)
{
    // The version table is looked up by name, ignoring case, before any query, so a foreign file
    // answers 0 without an error.
    if (!banco.tables().contains(QString::fromUtf16(kTabelaVersao), Qt::CaseInsensitive))
        return 0;
    const ResultadoDe<QVariant> v = escalar(banco, u"SELECT MAX(versao) FROM " + id(kTabelaVersao));
    if (!v)
        qCWarning(lcDb) << "schema version unreadable:" << v.mensagem();
    // An unreadable version also answers 0, after the warning.
    return v ? v->toInt() : 0;
}

QString id(QStringView nome)
{
    QString s = nome.toString();
    // Inner quotes are doubled, so 'ab"c' becomes '"ab""c"', which is always read as one
    // identifier; with the SQLite change above, an unknown name is an error.
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

ResultadoDe<QSqlDatabase> abrirArquivo(const QString& arquivo, const QString& nomeConexao)
{
    // The old connection under this name is closed and removed before addDatabase takes the name
    // again.
    if (QSqlDatabase::contains(nomeConexao))
        fecharArquivo(nomeConexao);

    QSqlDatabase banco;
    if (ehEnderecoServidor(arquivo)) {
        const QUrl url(arquivo);
        banco = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao);
        banco.setHostName(url.host());
        // 5432 when the address gives no port.
        banco.setPort(url.port(5432));
        banco.setUserName(url.userName());
        // A password in the address wins; else the one asked at start-up;
        // else none, and the client library reads PGPASSWORD or ~/.pgpass.
        banco.setPassword(url.password().isEmpty() ? g_senhaServidor : url.password());
        // The path without its leading slash: "/loja" names the database "loja".
        banco.setDatabaseName(url.path().mid(1));
        // Options of the address (?sslmode=require&...) go to the client
        // library; a server that does not answer is given up after a while.
        QStringList opcoes;
        const QUrlQuery consulta(url);
        // Fully decoded, so percent-escapes reach the client library as plain characters.
        for (const auto& [chave, valor] : consulta.queryItems(QUrl::FullyDecoded))
            opcoes << chave + u'=' + valor;
        // A timeout given in the address is kept; otherwise 10 seconds is added.
        if (!consulta.hasQueryItem(QStringLiteral("connect_timeout")))
            opcoes << QStringLiteral("connect_timeout=10");
        banco.setConnectOptions(opcoes.join(u';'));
    } else {
        const QFileInfo fi(arquivo);
        // A folder is reported first with its own message; the next check covers missing files and
        // other non-files.
        if (fi.isDir())
            return Resultado::falha(u"O caminho " + arquivo +
                                    u" é uma pasta, não um arquivo de banco de dados. Indique o "
                                    u"arquivo do banco.");
        if (!fi.exists() || !fi.isFile())
            return Resultado::falha(u"O arquivo de banco de dados não foi encontrado: " + arquivo);
        banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
        banco.setDatabaseName(fi.absoluteFilePath());
        // The same five seconds of waiting for a lock as the backup copy uses.
        banco.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    const QString endereco = enderecoParaMensagem(arquivo);
    // Every failure after addDatabase goes through here: the local handle is dropped before
    // removeDatabase, so the name is free for the next open.
    auto falhar = [&](const QString& texto, int motivo = 0) -> ResultadoDe<QSqlDatabase> {
        if (banco.isOpen())
            banco.close();
        banco = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConexao);
        return Resultado::falha(texto, motivo);
    };
    if (!banco.open()) {
        if (erroDeOcupado(banco, banco.lastError())) {
            qCWarning(lcDb) << "database busy at open:" << banco.lastError().text();
            return falhar(u"O banco de dados " + endereco +
                          u" está em uso por outro programa. "
                          u"Tente novamente em instantes.");
        }
        qCWarning(lcDb) << "database not opened:" << endereco << banco.lastError().text();
        return falhar(u"Não foi possível abrir o banco de dados " + endereco + u". " +
                      explicarErroDoBanco(banco.lastError().text()));
    }
    // SQLite opens any file lazily: read its catalogue to know whether it is a
    // database at all. A file locked by another program is busy, not foreign.
    if (banco.driverName() == u"QSQLITE") {
        QSqlQuery q(banco);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            if (erroDeOcupado(banco, q.lastError())) {
                qCWarning(lcDb) << "database busy at open:" << q.lastError().text();
                // The query is released before falhar removes the connection, so no query still
                // uses it.
                q = QSqlQuery();
                return falhar(u"O banco de dados " + endereco +
                              u" está em uso por outro programa. "
                              u"Tente novamente em instantes.");
            }
            qCInfo(lcDb) << "not a database:" << q.lastError().text();
            // Only "malformed" counts as damage; any other failure here means a foreign file.
            const bool danificado = q.lastError().text().contains(u"malformed"_s);
            q = QSqlQuery();
            if (danificado)
                return falhar(u"O banco de dados " + endereco +
                                  u" está danificado. Restaure a cópia de segurança mais recente "
                                  u"(menu Cópia de Segurança, ou korvald-cli db restore).",
                              kMotivoBancoDanificado);
            return falhar(u"O arquivo " + endereco + u" não é um banco de dados do KORVALD.");
        }
    }
    recusarTextoEntreAspasDuplas(banco);
    // The dialect's statements run on every open; the first failure closes the connection.
    for (const QString& s : dialetoDe(banco).aoAbrir()) {
        if (Resultado r = executar(banco, s); !r) {
            qCWarning(lcDb) << "statement at open failed:" << s << r.mensagem();
            return falhar(u"Não foi possível preparar o banco de dados " + endereco + u": " +
                          r.mensagem());
        }
    }
    return banco;
}

void fecharArquivo(const QString& nomeConexao)
{
    {
        QSqlDatabase banco = QSqlDatabase::database(nomeConexao, false);
        if (banco.isOpen())
            banco.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao);
}

Resultado ConexaoBanco::abrir(const QString& arquivo)
{
    return abrirBanco(arquivo, true);
}

Resultado ConexaoBanco::abrirSemAtualizar(const QString& arquivo)
{
    return abrirBanco(arquivo, false);
}

Resultado ConexaoBanco::abrirBanco(const QString& arquivo, bool atualizar)
{
    fechar();
    // abrirArquivo closes any connection still registered under the main name.
    ResultadoDe<QSqlDatabase> aberto = abrirArquivo(arquivo, kConexaoPrincipal);
    if (!aberto)
        return aberto.estado();
    QSqlDatabase banco = *aberto;
    aberto = Resultado::falha({}); // no second handle left to keep the connection in use

    const QString endereco = enderecoParaMensagem(arquivo);
    auto recusar = [&](const QString& texto, int motivo = 0) {
        banco = QSqlDatabase();
        fecharArquivo(kConexaoPrincipal);
        return Resultado::falha(texto, motivo);
    };

    // A newer version is refused before anything is written. An older one is upgraded only when
    // atualizar is set; version 0 skips both checks and is judged by verificarBanco.
    const int versao = versaoDoBanco(banco);
    if (versao > versaoEsquema())
        return recusar(u"O banco de dados " + endereco +
                           u" foi criado por uma versão mais nova do KORVALD. Instale a versão "
                           u"mais recente do programa para usá-lo.",
                       kMotivoVersaoNova);
    if (versao > 0 && versao < versaoEsquema() && !atualizar)
        return recusar(u"O banco de dados " + endereco +
                           u" é de uma versão anterior do KORVALD e precisa ser atualizado antes: "
                           u"rode korvald-cli db upgrade " +
                           endereco + u" (ou abra-o no programa).",
                       kMotivoVersaoAntiga);
    if (versao > 0 && versao < versaoEsquema())
        if (Resultado r = atualizarEsquema(banco); !r)
            return recusar(u"Não foi possível atualizar o banco de dados " + endereco + u": " +
                           r.mensagem());

    const QStringList faltas = verificarBanco(banco);
    if (!faltas.isEmpty()) {
        const auto tabelasAusentes =
            std::count_if(faltas.cbegin(), faltas.cend(),
                          [](const QString& f) { return f.startsWith(u"Tabela ausente"); });
        // Every table missing means a foreign file rather than an incomplete one: with N tables
        // expected and N "Tabela ausente" lines, the file is refused as not the program's.
        const bool nenhumaTabela = tabelasAusentes == tabelas().size();
        if (nenhumaTabela)
            return recusar(u"O arquivo " + endereco + u" não é um banco de dados do KORVALD.");
        // At most 12 lines are shown: 20 problems give 12 lines and then "...".
        QStringList mostrar = faltas.mid(0, 12);
        if (faltas.size() > mostrar.size())
            mostrar << QStringLiteral("...");
        return recusar(u"O banco de dados " + endereco +
                       u" não é um banco de dados completo do "
                       u"KORVALD. Falta:\n" +
                       mostrar.join(u'\n'));
    }
    // Set only here, so after any refusal arquivo() stays empty, because fechar cleared it at the
    // start.
    g_arquivo = arquivo;
    return {};
}

QSqlDatabase ConexaoBanco::banco()
{
    // An unknown name answers an invalid database; database() is told not to open a closed one.
    if (!QSqlDatabase::contains(kConexaoPrincipal))
        return {};
    return QSqlDatabase::database(kConexaoPrincipal, false);
}

bool ConexaoBanco::aberta()
{
    return banco().isOpen();
}

QString ConexaoBanco::arquivo()
{
    return g_arquivo;
}

void ConexaoBanco::fechar()
{
    g_arquivo.clear();
    if (QSqlDatabase::contains(kConexaoPrincipal))
        fecharArquivo(kConexaoPrincipal);
}

Resultado executar(QSqlDatabase banco, const QString& sql, const QVariantList& params)
{
    QSqlQuery q(banco);
    return rodar(banco, q, sql, params);
}

ResultadoDe<QSqlQuery> consultar(QSqlDatabase banco, const QString& sql, const QVariantList& params)
{
    QSqlQuery q(banco);
    // Forward-only: rows are read once, in order, with next().
    q.setForwardOnly(true);
    if (Resultado r = rodar(banco, q, sql, params); !r)
        return r;
    return q;
}

ResultadoDe<QStringList> textos(const QSqlDatabase& banco, const QString& sql,
                                const QVariantList& params)
{
    ResultadoDe<QSqlQuery> q = consultar(banco, sql, params);
    if (!q)
        return q.estado();
    QStringList r;
    while (q->next())
        r << q->value(0).toString();
    return r;
}

ResultadoDe<QVariant> escalar(const QSqlDatabase& banco, const QString& sql,
                              const QVariantList& params)
{
    ResultadoDe<QSqlQuery> q = consultar(banco, sql, params);
    if (!q)
        return q.estado();
    // No row and a NULL first column both answer an empty QVariant.
    if (!q->next())
        return QVariant();
    const QVariant v = q->value(0);
    return v.isNull() ? QVariant() : v;
}

qint64 ProximaChave(const QSqlDatabase& banco, const QString& tabela, const QString& coluna)
{
    // Only a proposal (inserirComChave settles a key taken meanwhile): an
    // unreadable table proposes 1 and says so in the log.
    const ResultadoDe<QVariant> maior =
        escalar(banco, u"SELECT MAX(" + id(coluna) + u") AS Maior FROM " + id(tabela));
    if (!maior)
        qCWarning(lcDb) << "ProximaChave" << tabela << maior.mensagem();
    // A maximum of 41 proposes 42; an empty table (MAX is NULL) or a failed read proposes 1.
    return !maior || maior->isNull() ? 1 : maior->toLongLong() + 1;
}

namespace {

// One row into `tabela`; the driver's error in *e. With `ponto`, a failure
// goes back to that savepoint while the statement still exists (the server
// refuses to free a statement in a spoilt transaction).
bool inserirLinha(const QSqlDatabase& banco, const QString& tabela, const QVariantHash& valores,
                  QSqlError* e, const QString& ponto = {})
{
    QStringList colunas;
    QStringList marcas;
    QVariantList params;
    // Columns, marks and values are built in the same pass, so each value lines up with its column
    // whatever order the hash iterates in.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        colunas << id(it.key());
        marcas << QStringLiteral("?");
        params << it.value();
    }
    QString sql = u"INSERT INTO " + id(tabela);
    // An empty hash inserts a row of default values.
    if (colunas.isEmpty())
        sql += u" DEFAULT VALUES";
    else
        sql += u" (" + colunas.join(u", ") + u") VALUES (" + marcas.join(u", ") + u')';
    QSqlQuery q(banco);
    if (!q.prepare(sql)) {
        *e = q.lastError();
        return false;
    }
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (q.exec())
        return true;
    *e = q.lastError();
    // The rollback to the savepoint runs while q still exists.
    if (!ponto.isEmpty())
        (void)executar(banco, u"ROLLBACK TO SAVEPOINT " + ponto);
    return false;
}

} // namespace

Resultado inserir(const QSqlDatabase& banco, const QString& tabela, const QVariantHash& valores)
{
    QSqlError e;
    if (inserirLinha(banco, tabela, valores, &e))
        return {};
    return Resultado::falha(textoDoErro(banco, e));
}

ResultadoDe<qint64> inserirComChave(const QSqlDatabase& banco, const QString& tabela,
                                    const QString& colunaChave, qint64 chaveProposta,
                                    QVariantHash valores)
{
    const Dialeto& d = dialetoDe(banco);
    const QString existe = u"SELECT 1 FROM " + id(tabela) + u" WHERE " + id(colunaChave) + u" = ?";
    qint64 chave = chaveProposta;
    QString falha;
    // At most 20 keys are tried before giving up.
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        const ResultadoDe<QVariant> tomada = escalar(banco, existe, {chave});
        if (!tomada)
            return tomada.estado();
        if (!tomada->isNull()) {
            // The next candidate is one past the taken key, or past the current maximum if that is
            // higher: proposal 5 taken with a maximum of 9 tries 10.
            chave = qMax(chave + 1, ProximaChave(banco, tabela, colunaChave));
            continue;
        }
        valores.insert(colunaChave, chave);
        // Where a failed insert spoils the transaction, it runs behind a
        // savepoint, so that the transaction goes on under the next key.
        const bool ponto =
            d.falhaEstragaTransacao() && executar(banco, QStringLiteral("SAVEPOINT korvald_chave"));
        QSqlError e;
        if (inserirLinha(banco, tabela, valores, &e,
                         ponto ? QStringLiteral("korvald_chave") : QString())) {
            if (ponto)
                (void)executar(banco, QStringLiteral("RELEASE SAVEPOINT korvald_chave"));
            return chave;
        }
        falha = textoDoErro(banco, e);
        // Another workstation took the key between the check and the insert
        // (a unique violation, or the key present now): try the next one.
        if (!d.chaveRepetida(e)) {
            const ResultadoDe<QVariant> agora = escalar(banco, existe, {chave});
            if (!agora || agora->isNull())
                break;
        }
        qCInfo(lcDb) << "key" << chave << "of" << tabela << "taken meanwhile, trying the next";
        chave = qMax(chave + 1, ProximaChave(banco, tabela, colunaChave));
    }
    // Reached after 20 tries or that break; the last driver error is preferred over the generic
    // sentence.
    return Resultado::falha(
        falha.isEmpty() ? QStringLiteral("Não foi possível obter uma chave livre.") : falha);
}

Transacao::Transacao(const QSqlDatabase& banco) : banco_(banco)
{
    // A plain transaction is begun through the driver.
    ativa_ = banco_.transaction();
    if (!ativa_)
        erro_ = textoDoErro(banco_, banco_.lastError());
}

Transacao::Transacao(const QSqlDatabase& banco, Exclusiva exclusiva)
    : banco_(banco), exclusiva_(true)
{
    QSqlError e;
    // The dialect waits up to esperaMs; busy is kept apart from other failures in ocupado_.
    switch (dialetoDe(banco_).iniciarExclusiva(banco_, exclusiva.esperaMs, &e)) {
    case Dialeto::Inicio::Iniciada:
        ativa_ = true;
        break;
    case Dialeto::Inicio::Ocupado:
        ocupado_ = true;
        erro_ = e.text();
        qCInfo(lcDb) << "exclusive transaction not started, database busy:" << erro_;
        break;
    case Dialeto::Inicio::Falhou:
        erro_ = e.text();
        break;
    }
}

Transacao::~Transacao()
{
    // An unconfirmed transaction is rolled back when it goes out of scope, so an early return
    // undoes its writes.
    if (ativa_)
        (void)encerrar(false);
}

Resultado Transacao::encerrar(bool confirmar)
{
    // Cleared first, so even a failed end is never attempted twice.
    ativa_ = false;
    if (!exclusiva_) {
        if (confirmar ? banco_.commit() : banco_.rollback())
            return {};
        const Resultado falha = Resultado::falha(textoDoErro(banco_, banco_.lastError()));
        // A failed commit is rolled back, so the connection is not left inside a transaction.
        if (confirmar)
            banco_.rollback();
        return falha;
    }
    // An exclusive transaction was begun by a statement of the dialect, which
    // the driver does not track: it ends the same way.
    const Resultado r =
        executar(banco_, confirmar ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    if (!r && confirmar)
        (void)executar(banco_, QStringLiteral("ROLLBACK"));
    return r;
}

Resultado Transacao::confirmar()
{
    if (!ativa_)
        return Resultado::falha(QStringLiteral("Nenhuma transação ativa."));
    return encerrar(true);
}

void Transacao::desfazer()
{
    if (ativa_)
        (void)encerrar(false);
}

bool erroDeOcupado(const QSqlDatabase& banco, const QSqlError& e)
{
    // A NoError value never counts as busy, whatever its text.
    return e.type() != QSqlError::NoError && dialetoDe(banco).ocupado(e);
}

namespace {

struct Explicacao {
    // Matched as substrings of the lower-cased driver text.
    QStringList sinais; // driver texts (lower case) that mean this failure
    const char16_t* frase;
};

const QList<Explicacao>& explicacoes()
{
    // Checked in order and the first matching entry wins: a text holding both "malformed" and
    // "constraint" gets the damage sentence.
    static const QList<Explicacao> lista{
        {{u"malformed"_s, u"disk image"_s, u"invalid page number"_s, u"corrupt"_s},
         u"O banco de dados está danificado. Restaure a cópia de segurança mais recente (menu "
         u"Cópia de Segurança, ou korvald-cli db restore) e verifique o disco."},
        {{u"not a database"_s, u"file is encrypted"_s},
         u"O arquivo não é um banco de dados do KORVALD. Escolha o arquivo do banco de dados."},
        {{u"disk is full"_s, u"no space left"_s, u"could not extend file"_s,
          u"database or disk is full"_s},
         u"Não há espaço em disco para gravar no banco de dados. Libere espaço no disco e tente "
         u"novamente."},
        {{u"database is locked"_s, u"table is locked"_s, u"database table is locked"_s},
         kMensagemBancoOcupado},
        {{u"readonly"_s, u"read-only"_s, u"read only"_s},
         u"O banco de dados está protegido contra gravação. Verifique as permissões do arquivo e "
         u"da pasta dele, ou abra uma cópia que possa ser gravada."},
        {{u"unable to open"_s, u"cannot open"_s},
         u"Não foi possível abrir o arquivo do banco de dados. Verifique se ele existe e se a "
         u"pasta permite leitura e gravação."},
        {{u"disk i/o error"_s},
         u"O disco falhou ao ler ou gravar o banco de dados. Verifique o disco e restaure a cópia "
         u"de segurança se o problema continuar."},
        {{u"constraint"_s, u"duplicate key"_s},
         u"A gravação foi recusada por uma regra do banco de dados (um registro repetido ou um "
         u"dado obrigatório ausente). Confira os dados e tente novamente."},
        {{u"could not connect"_s, u"connection refused"_s, u"could not translate host"_s,
          u"server closed the connection"_s, u"timeout expired"_s,
          u"no connection to the server"_s},
         u"Não foi possível falar com o servidor do banco de dados. Verifique a rede e se o "
         u"servidor está ligado."},
    };
    return lista;
}

} // namespace

QString explicarErroDoBanco(const QString& textoDriver)
{
    const QString t = textoDriver.trimmed();
    // An empty or blank text is returned unchanged.
    if (t.isEmpty())
        return textoDriver;
    const QString minusculo = t.toLower();
    for (const Explicacao& e : explicacoes()) {
        const QString frase = QString::fromUtf16(e.frase);
        // A text that already starts with this sentence is returned as is, so explaining twice
        // does not wrap it again.
        if (t.startsWith(frase))
            return textoDriver;
        for (const QString& sinal : e.sinais)
            if (minusculo.contains(sinal))
                return frase + u" (" + t + u')';
    }
    return textoDriver;
}

QString textoDoErro(const QSqlDatabase& banco, const QSqlError& e)
{
    // Busy errors answer the fixed busy message without the driver text; other errors are
    // explained, and the raw text is logged only when it was replaced.
    if (!erroDeOcupado(banco, e)) {
        const QString explicado = explicarErroDoBanco(e.text());
        if (explicado != e.text())
            qCWarning(lcDb) << "database error:" << e.text();
        return explicado;
    }
    qCWarning(lcDb) << "database busy:" << e.text();
    return QString::fromUtf16(kMensagemBancoOcupado);
}

void definirSenhaServidor(const QString& senha)
{
    g_senhaServidor = senha;
}

bool erroDeSenha(const QString& erro)
{
    // Matches both the English and the Portuguese texts of the PostgreSQL client.
    return erro.contains(u"no password supplied") ||
           erro.contains(u"password authentication failed") ||
           erro.contains(u"autenticação do tipo senha falhou") ||
           erro.contains(u"nenhuma senha foi fornecida");
}

QString usuarioDoServidor(const QString& endereco)
{
    const QUrl url(endereco);
    QString usuario = url.userName();
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    return usuario + u" em " + (url.host().isEmpty() ? QStringLiteral("localhost") : url.host());
}

bool ehEnderecoServidor(const QString& endereco)
{
    return files::ehEnderecoServidor(endereco);
}

QString enderecoParaMensagem(const QString& arquivo)
{
    if (!ehEnderecoServidor(arquivo))
        return arquivo;
    // The password is removed, so messages and logs never show it.
    return QUrl(arquivo).toString(QUrl::RemovePassword);
}

} // namespace db
