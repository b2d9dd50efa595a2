// A database busy with another program or workstation, and database
// addresses in messages: what the user is told, what goes to the log.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/verificar.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kOutro = u"outro-programa"_s;

QStringList g_log;
void capturar(QtMsgType, const QMessageLogContext&, const QString& texto)
{
    g_log << texto;
}

} // namespace

class TstOcupado : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void bancoTravadoAoAbrir();
    void bancoTravadoDepoisDeAberto();
    void enderecoSemSenha_data();
    void enderecoSemSenha();
};

void TstOcupado::cleanup()
{
    db::fecharArquivo(kOutro);
    db::ConexaoBanco::fechar();
}

void TstOcupado::bancoTravadoAoAbrir()
{
    if (db::testeEmPostgres())
        QSKIP("only a file can be locked against opening");
    db::BancoTemporario banco;
    QVERIFY(banco.ok());
    db::ConexaoBanco::fechar();
    {
        // Another program holds the file's exclusive lock.
        QSqlDatabase outro = db::abrirParaTeste(banco.arquivo(), kOutro);
        QVERIFY(outro.isValid());
        QVERIFY(QSqlQuery(outro).exec(u"BEGIN EXCLUSIVE"_s));

        const db::Resultado aberto = db::ConexaoBanco::abrir(banco.arquivo());
        QVERIFY(!aberto);
        QCOMPARE(aberto.mensagem(),
                 u"O banco de dados "_s + banco.arquivo() +
                     u" está em uso por outro programa. Tente novamente em instantes."_s);
        QVERIFY(QSqlQuery(outro).exec(u"ROLLBACK"_s));
    }
    // A healthy file it was: once free, it opens.
    QVERIFY(db::ConexaoBanco::abrir(banco.arquivo()));
}

void TstOcupado::bancoTravadoDepoisDeAberto()
{
    db::BancoTemporario banco;
    QVERIFY(banco.ok());
    QSqlDatabase outro = db::abrirParaTeste(banco.arquivo(), kOutro);
    QVERIFY(outro.isValid());
    // Another workstation holds the lock the insert needs.
    const bool servidor = db::testeEmPostgres();
    if (servidor) {
        QVERIFY(QSqlQuery(outro).exec(u"BEGIN"_s));
        QVERIFY(QSqlQuery(outro).exec(u"LOCK TABLE venda IN ACCESS EXCLUSIVE MODE"_s));
    } else {
        QVERIFY(QSqlQuery(outro).exec(u"BEGIN EXCLUSIVE"_s));
    }

    g_log.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(capturar);
    const db::Resultado feito =
        db::executar(banco.banco(), u"INSERT INTO venda (numerovenda) VALUES (?)"_s, {u"7"_s});
    const bool ok = feito.ok();
    const QString erro = feito.mensagem();
    qInstallMessageHandler(anterior);
    QVERIFY(!ok);
    QCOMPARE(erro, QString::fromUtf16(db::kMensagemBancoOcupado));
    // The driver's own text went to the log.
    QVERIFY2(
        g_log.join(u'\n').contains(servidor ? u"lock timeout"_s : u"locked"_s, Qt::CaseInsensitive),
        qPrintable(g_log.join(u'\n')));
    QVERIFY(QSqlQuery(outro).exec(u"ROLLBACK"_s));
    outro = QSqlDatabase();
}

void TstOcupado::enderecoSemSenha_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("postgresql com senha") << u"postgresql://oficina:segredo@127.0.0.1:1/korvald"_s
                                          << u"postgresql://oficina@127.0.0.1:1/korvald"_s;
    QTest::newRow("postgres com senha") << u"postgres://oficina:segredo@127.0.0.1:1/korvald"_s
                                        << u"postgres://oficina@127.0.0.1:1/korvald"_s;
    QTest::newRow("arquivo") << u"/dados/segredo.db"_s << u"/dados/segredo.db"_s;
}

void TstOcupado::enderecoSemSenha()
{
    QFETCH(QString, endereco);
    QFETCH(QString, mostrado);
    QCOMPARE(db::enderecoParaMensagem(endereco), mostrado);
    if (!endereco.startsWith(u"postgres"_s))
        return;

    // A server that cannot be reached: the message and the log name the
    // address without the password.
    g_log.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(capturar);
    const db::Resultado aberto = db::ConexaoBanco::abrir(endereco);
    const bool ok = aberto.ok();
    const QString erro = aberto.mensagem();
    qInstallMessageHandler(anterior);
    QVERIFY(!ok);
    QVERIFY2(erro.contains(mostrado), qPrintable(erro));
    QVERIFY2(!erro.contains(u"segredo"_s), qPrintable(erro));
    QVERIFY(!g_log.join(u'\n').contains(u"segredo"_s));
}

QTEST_GUILESS_MAIN(TstOcupado)
#include "tst_ocupado.moc"
