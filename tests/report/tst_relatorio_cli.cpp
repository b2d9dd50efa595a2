// `korvald-cli report`, run as a user runs it: where the report file is
// looked for and what the message says when it is not there, and the output
// files it refuses or fails to write (exit status 1, nothing overwritten).
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/pastateste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Result of one run of the tool. The status stays -1 when the process times out or does not exit
// normally, so it can never match an expected 0 or 1.
struct Saida {
    int status = -1;
    QString out, err;
};

// Puts "report" before the given arguments and waits up to two minutes. Both output streams are
// read as UTF-8, and only after the process has finished.
Saida rodar(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the tool run where no display is available.
    amb.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral(KORVALD_CLI), QStringList{u"report"_s} + args);
    Saida s;
    if (!p.waitForFinished(120000))
        return s;
    s.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// SHA-256 of the file's contents, or an empty array when the file cannot be opened. A file that is
// absent both before and after a run therefore still compares equal.
QByteArray resumo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// The smallest report these tests need: a title and a page header with one text element, enough to
// print a single page.
const char* const kRelatorio = "[relatorio]\n"
                               "titulo = Teste\n"
                               "[cabecalho pagina]\n"
                               "texto 0 0 100 8 | Relatório de teste\n";

} // namespace

class TstRelatorioCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saidas_data();
    void saidas();

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    QString pasta_;
};

// Qt Test calls this before every data row. Each row therefore starts from a new temporary
// database and folder, with TESTE.rpt freshly written beside it.
void TstRelatorioCli::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    pasta_ = banco_->pasta();
    QVERIFY(db::relatoriosNaPastaDoTeste(*banco_));
    QFile f(pasta_ + u"/TESTE.rpt"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kRelatorio);
    f.close();
    // The tool opens the file itself.
    db::ConexaoBanco::fechar();
}

// Destroys the row's temporary database before the next row's init creates another one.
void TstRelatorioCli::cleanup()
{
    banco_.reset();
}

void TstRelatorioCli::saidas_data()
{
    // "@" stands for the database folder, "@banco" for the database file.
    QTest::addColumn<QString>("relatorio");
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("mensagem"); // parts of stderr (1) or stdout (0)

    // On success the tool reports the page count on stdout. A bare name and a full path into the
    // database folder must both find the file.
    QTest::newRow("nome na pasta do banco")
        << u"TESTE.rpt"_s << u"@/a.pdf"_s << 0 << QStringList{u"1 página"_s};
    QTest::newRow("caminho de um relatório")
        << u"@/TESTE.rpt"_s << u"@/b.pdf"_s << 0 << QStringList{u"1 página"_s};
    // For a bare name, the message names the database folder as the place searched. That is why
    // "@" is also expanded inside the expected texts.
    QTest::newRow("não encontrado: nomeia o arquivo e a pasta")
        << u"REL99.rpt"_s << u"@/c.pdf"_s << 1
        << QStringList{u"Relatório não encontrado. Entre em contato com suporte."_s,
                       u"arquivo: REL99.rpt"_s, u"procurado em: @"_s};
    // For a path that does not exist, the folder named as searched is the path's own directory,
    // not the database folder.
    QTest::newRow("caminho que não existe")
        << u"/tmp/nada-aqui/REL1.rpt"_s << u"@/d.pdf"_s << 1
        << QStringList{u"arquivo: REL1.rpt"_s, u"procurado em: /tmp/nada-aqui"_s};
    QTest::newRow("PDF sobre o banco")
        << u"TESTE.rpt"_s << u"@banco"_s << 1
        << QStringList{u"O PDF não pode ser gravado sobre o banco de dados aberto"_s};
    QTest::newRow("PDF sobre o relatório")
        << u"TESTE.rpt"_s << u"@/TESTE.rpt"_s << 1
        << QStringList{u"O PDF não pode ser gravado sobre o arquivo do relatório"_s};
    // /dev/full opens for writing but fails every write. This row therefore checks a failure
    // during writing rather than a refusal before it.
    QTest::newRow("disco cheio") << u"TESTE.rpt"_s << u"/dev/full"_s << 1
                                 << QStringList{u"Não foi possível gravar o PDF /dev/full"_s};
}

void TstRelatorioCli::saidas()
{
    QFETCH(QString, relatorio);
    QFETCH(QString, pdf);
    QFETCH(int, status);
    QFETCH(QStringList, mensagem);
    const QString banco = banco_->arquivo();
    // A server database has no file that the PDF could be aimed at, so only this row is skipped
    // there.
    if (pdf == u"@banco" && db::testeEmPostgres())
        QSKIP("o banco em servidor não é um arquivo: só para arquivo");
    // Takes its argument by value, so the replace works on a copy. "@banco" is tested first
    // because replacing "@" alone would turn it into the folder path followed by "banco".
    auto local = [&](QString s) {
        if (s == u"@banco")
            return banco;
        return s.replace(u"@"_s, pasta_);
    };
    relatorio = local(relatorio);
    pdf = local(pdf);
    const QByteArray bancoAntes = resumo(banco);
    const QByteArray relatorioAntes = resumo(pasta_ + u"/TESTE.rpt"_s);

    const Saida s = rodar({u"--db"_s, banco, relatorio, u"--pdf"_s, pdf});
    QVERIFY2(s.status == status, qPrintable(s.err + s.out));
    // Each part is copied so that it can be expanded. It is looked for in stdout on success and in
    // stderr on failure, and a mismatch prints both streams.
    for (QString m : std::as_const(mensagem)) {
        m = local(m);
        QVERIFY2((status == 0 ? s.out : s.err).contains(m), qPrintable(s.err + s.out));
    }
    // Neither the database nor the report file changed.
    QCOMPARE(resumo(banco), bancoAntes);
    QCOMPARE(resumo(pasta_ + u"/TESTE.rpt"_s), relatorioAntes);
    // Only a successful run is required to leave a non-empty PDF behind.
    if (status == 0)
        QVERIFY(QFile(pdf).size() > 0);
}

QTEST_MAIN(TstRelatorioCli)
#include "tst_relatorio_cli.moc"
