// Several workstations on one database: numbers handed out at the same
// moment, and what the address of a server database shows of its password.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/orcamentos.h"
#include "db/verificar.h"

#include <QMutex>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Text of each message seen while capturar is installed; the mutex guards it because any thread
// can log, and g_anterior keeps the handler that was there before so it can be chained and put
// back.
QStringList g_log;
QtMessageHandler g_anterior = nullptr;
QMutex g_mutexLog;

// Stores the text under the lock and releases the lock before passing the message on to the
// previous handler, so normal output still appears while messages are captured.
void capturar(QtMsgType tipo, const QMessageLogContext& ctx, const QString& texto)
{
    {
        QMutexLocker l(&g_mutexLog);
        g_log << texto;
    }
    if (g_anterior)
        g_anterior(tipo, ctx, texto);
}

// One workstation saving `quantas` new quotes, each with one item, on its own
// connection; a save refused because the other held the database is tried
// again, as a user would.
class Estacao : public QThread {
public:
    Estacao(QString endereco, int quantas, QString nome)
        : endereco_(std::move(endereco)), quantas_(quantas), nome_(std::move(nome))
    {
    }
    // Numbers of each saved quote and of its item, in save order; read only after wait() has
    // returned.
    QList<qint64> vendas;
    QList<qint64> itens;
    // Empty when every save succeeded; otherwise the first error that was not the busy message, or
    // the busy message after the retries ran out.
    QString falha;

protected:
    // Each station opens its own named connection, "estacao-A" or "estacao-B", because the two
    // threads run at the same time on one database.
    void run() override
    {
        const QString conexao = u"estacao-"_s + nome_;
        {
            QString erro;
            const db::ResultadoDe<QSqlDatabase> aberta = db::abrirArquivo(endereco_, conexao);
            if (!aberta) {
                falha = aberta.mensagem();
                return;
            }
            QSqlDatabase b = *aberta;
            // The loop stops at the first failure, so vendas and itens hold only quotes that were
            // really saved.
            for (int i = 0; i < quantas_ && falha.isEmpty(); ++i) {
                db::GravacaoVenda g;
                g.nova = true;
                g.cabecalho.nomeCliente = nome_;
                g.cabecalho.obra = u"obra %1"_s.arg(i);
                db::ItemVenda item;
                item.produto = u"JAN"_s;
                item.largura = 1;
                item.altura = 1;
                item.qtde = 1;
                g.item = item;
                // Only the busy message is retried. tentativas is raised before it is compared, so
                // a quote gets 1 attempt plus at most 50 retries 5 ms apart before the message is
                // stored in falha.
                int tentativas = 0;
                db::ResultadoDe<db::VendaGravada> r = db::gravarVenda(b, g);
                while (!r) {
                    if (r.mensagem() != QString::fromUtf16(db::kMensagemBancoOcupado) ||
                        ++tentativas > 50) {
                        falha = r.mensagem();
                        break;
                    }
                    QThread::msleep(5);
                    r = db::gravarVenda(b, g);
                }
                if (falha.isEmpty()) {
                    vendas << r->numero;
                    itens << r->item;
                }
            }
        }
        db::fecharArquivo(conexao);
    }

private:
    QString endereco_;
    int quantas_;
    QString nome_;
};

} // namespace

class TstEstacoes : public QObject {
    Q_OBJECT
private slots:
    void numerosAoMesmoTempoNuncaSeRepetem();
    void senhaNuncaApareceNasMensagens();
};

// Two stations save 15 quotes each (30 in all). A duplicated number would shrink the sets below
// 30, and a lost save would lower the row count.
void TstEstacoes::numerosAoMesmoTempoNuncaSeRepetem()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    constexpr int kCada = 15;
    Estacao a(banco.arquivo(), kCada, u"A"_s);
    Estacao b(banco.arquivo(), kCada, u"B"_s);
    a.start();
    b.start();
    // Two minutes for each thread; a thread that is still running fails the test.
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY2(a.falha.isEmpty(), qPrintable(a.falha));
    QVERIFY2(b.falha.isEmpty(), qPrintable(b.falha));

    const QList<qint64> vendas = a.vendas + b.vendas;
    const QList<qint64> itens = a.itens + b.itens;
    QCOMPARE(QSet<qint64>(vendas.cbegin(), vendas.cend()).size(), 2 * kCada);
    QCOMPARE(QSet<qint64>(itens.cbegin(), itens.cend()).size(), 2 * kCada);
    QCOMPARE(db::escalar(banco.banco(), u"SELECT COUNT(*) FROM vendas"_s).valor().toInt(),
             2 * kCada);
    // Each quote holds its own item only.
    QCOMPARE(db::escalar(banco.banco(),
                         u"SELECT COUNT(DISTINCT \"codigo venda\") FROM \"itens vendas calculo\""_s)
                 .valor()
                 .toInt(),
             2 * kCada);
}

// The secret holds a fresh UUID so it cannot show up by chance. Messages are captured only around
// the open and the address formatting, and the handler and PGPASSWORD are put back before any
// QVERIFY, because a failed check returns at once.
void TstEstacoes::senhaNuncaApareceNasMensagens()
{
    if (!db::testeEmPostgres())
        QSKIP("a file has no password");
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    db::ConexaoBanco::fechar();
    const QString segredo = u"Segredo-"_s + QUuid::createUuid().toString(QUuid::Id128);
    QUrl url(banco.arquivo());
    url.setPassword(segredo);
    const QString endereco = url.toString();

    // The server refuses the wrong password without PGPASSWORD to fall back on.
    const QByteArray senhaDoAmbiente = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    g_log.clear();
    g_anterior = qInstallMessageHandler(capturar);
    db::Resultado aberto = db::ConexaoBanco::abrir(endereco);
    const bool abriu = aberto.ok();
    const QString erro = aberto.mensagem();
    const QString mostrado = db::enderecoParaMensagem(endereco);
    qInstallMessageHandler(g_anterior);
    qputenv("PGPASSWORD", senhaDoAmbiente);

    // The open must fail, be recognized as a password error, leave out the secret and still
    // contain the address as enderecoParaMensagem shows it.
    QVERIFY(!abriu);
    QVERIFY2(db::erroDeSenha(erro), qPrintable(erro));
    QVERIFY2(!erro.contains(segredo), qPrintable(erro));
    QVERIFY2(erro.contains(mostrado), qPrintable(erro));
    QVERIFY(!mostrado.contains(segredo));
    // Every message logged while capture was on, from any thread, must also leave out the secret.
    for (const QString& linha : std::as_const(g_log))
        QVERIFY2(!linha.contains(segredo), qPrintable(linha));

    // With the password asked at start-up, the address alone opens.
    db::definirSenhaServidor(QString::fromLocal8Bit(senhaDoAmbiente));
    // With PGPASSWORD unset and the password removed from the URL, only the value given to
    // definirSenhaServidor can open the server; it is cleared again before the check so later
    // tests do not inherit it.
    qunsetenv("PGPASSWORD");
    url.setPassword({});
    aberto = db::ConexaoBanco::abrir(url.toString());
    qputenv("PGPASSWORD", senhaDoAmbiente);
    db::definirSenhaServidor({});
    QVERIFY2(aberto, qPrintable(aberto.mensagem()));
    db::ConexaoBanco::fechar();
}

QTEST_GUILESS_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
