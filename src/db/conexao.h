#pragma once
// The shared connection and the engine operations every window and the
// calculation use: statements with bound parameters, read cursors, the
// next-key rule and transactions.

#include "db/resultado.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <QVariantList>

namespace db {

// Quotes an identifier for SQL: id(u"produtos/perfil") -> "\"produtos/perfil\"".
// Only for names from the schema or constants, never for outside text.
QString id(QStringView nome);

class ConexaoBanco {
public:
    // Opens `arquivo` as the shared connection after checking that it is a
    // database of this program with every table of the schema. On failure
    // nothing stays open and the message names what is wrong (file missing,
    // not a database, tables lacking).
    [[nodiscard]] static Resultado abrir(const QString& arquivo);
    // The same for a reader that must not write (a report): a database of an
    // older version is refused, with the command that upgrades it, instead
    // of being upgraded. motivo kMotivoVersaoAntiga.
    [[nodiscard]] static Resultado abrirSemAtualizar(const QString& arquivo);
    // The shared connection; an invalid QSqlDatabase when none is open.
    static QSqlDatabase banco();
    static bool aberta();
    static QString arquivo();
    static void fechar();

private:
    static Resultado abrirBanco(const QString& arquivo, bool atualizar);
};

// Opens a connection of its own name on a database file (no schema check).
[[nodiscard]] ResultadoDe<QSqlDatabase> abrirArquivo(const QString& arquivo,
                                                     const QString& nomeConexao);
// The database's schema version; 0 when the version table is missing.
int versaoDoBanco(const QSqlDatabase& banco);

// Closes and removes a connection opened with abrirArquivo.
void fecharArquivo(const QString& nomeConexao);

// Each operation below answers a Resultado / ResultadoDe.

// Runs one statement with positional (?) parameters bound in order; a failure
// carries the driver's text.
[[nodiscard]] Resultado executar(QSqlDatabase banco, const QString& sql,
                                 const QVariantList& params = {});

// Runs a select; the query is positioned before the first row and read
// forward only. A failure carries the driver's text (never an empty query).
[[nodiscard]] ResultadoDe<QSqlQuery> consultar(QSqlDatabase banco, const QString& sql,
                                               const QVariantList& params = {});

// The first column of every row, as text.
[[nodiscard]] ResultadoDe<QStringList> textos(const QSqlDatabase& banco, const QString& sql,
                                              const QVariantList& params = {});

// First column of the first row; a null QVariant when there is no row or the
// value is null (MAX or SUM over no rows). A failure is a failure, not null.
[[nodiscard]] ResultadoDe<QVariant> escalar(const QSqlDatabase& banco, const QString& sql,
                                            const QVariantList& params = {});

// The next-key rule: largest key + 1, 1 for an empty table.
qint64 ProximaChave(const QSqlDatabase& banco, const QString& tabela, const QString& coluna);

// Inserts a row: `valores` maps column names (from the schema) to values.
[[nodiscard]] Resultado inserir(const QSqlDatabase& banco, const QString& tabela,
                                const QVariantHash& valores);

// Inserts a row whose key was proposed by ProximaChave. When another
// workstation took the key meanwhile, the row is stored under the next free
// key instead of overwriting. Answers the key stored.
[[nodiscard]] ResultadoDe<qint64> inserirComChave(const QSqlDatabase& banco, const QString& tabela,
                                                  const QString& colunaChave, qint64 chaveProposta,
                                                  QVariantHash valores);

// A transaction for a scope: rolled back on destruction unless confirmar()
// succeeded. Not nestable.
class Transacao {
public:
    explicit Transacao(const QSqlDatabase& banco);
    // An exclusive transaction: it holds the database's write lock from its
    // start (Dialeto::iniciarExclusiva), so that reads and writes inside it
    // are one step for every other connection. Waits at most `esperaMs` for a
    // lock another connection holds; then it is not active and ocupado().
    struct Exclusiva {
        int esperaMs = 0;
    };
    Transacao(const QSqlDatabase& banco, Exclusiva exclusiva);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    bool ativa() const { return ativa_; }
    // The transaction could not start because another connection held the
    // lock longer than the wait.
    bool ocupado() const { return ocupado_; }
    // The driver's text when the transaction could not start.
    QString erro() const { return erro_; }
    [[nodiscard]] Resultado confirmar();
    void desfazer();

private:
    Resultado encerrar(bool confirmar);

    QSqlDatabase banco_;
    bool ativa_ = false;
    bool exclusiva_ = false;
    bool ocupado_ = false;
    QString erro_;
};

// True when `e` says that the database is locked by another connection or
// program (any engine).
bool erroDeOcupado(const QSqlDatabase& banco, const QSqlError& e);

// What a user is told of a driver error: for a busy database the Portuguese
// kMensagemBancoOcupado (the driver's own text goes to the log), otherwise
// the driver's text. executar, consultar, escalar and Transacao report errors
// through it.
inline constexpr char16_t kMensagemBancoOcupado[] =
    u"O banco de dados está em uso por outra estação ou programa. Tente novamente em instantes.";
QString textoDoErro(const QSqlDatabase& banco, const QSqlError& e);

// A driver's text made fit for a user: the common failures of both engines
// (a damaged file, not a database, a full disk, a locked or read-only
// database, a file that cannot be opened, a refused constraint, a server out
// of reach) get a Portuguese sentence saying what happened and what to do,
// followed by the driver's own text in parentheses for support. A text that
// already starts with one of those sentences, or that names none of those
// failures, is returned as it is.
QString explicarErroDoBanco(const QString& textoDriver);

// Motivos of a failed abrirArquivo / ConexaoBanco::abrir.
inline constexpr int kMotivoBancoDanificado = 101; // SQLite says the file is damaged
inline constexpr int kMotivoVersaoNova = 102;      // written by a newer version
inline constexpr int kMotivoVersaoAntiga = 103;    // older, and not to be upgraded here

// True for a database server address (postgresql:// or postgres://) rather
// than a file name.
bool ehEnderecoServidor(const QString& endereco);

// The password for server addresses that carry none, kept in memory for the
// program's run only (asked at start-up). Without it the server's client
// library looks in PGPASSWORD and ~/.pgpass.
void definirSenhaServidor(const QString& senha);

// True when an error of abrirArquivo / ConexaoBanco::abrir says the server
// wants a password it did not get or did not accept.
bool erroDeSenha(const QString& erro);

// The user name and host of a server address, as a password prompt names them
// ("korvald em 10.0.0.5").
QString usuarioDoServidor(const QString& endereco);

// A database address as messages and logs show it: a PostgreSQL address
// without its password; a file name as it is.
QString enderecoParaMensagem(const QString& arquivo);

} // namespace db
