// Start-up: finding the database through the settings file and the chooser,
// the messages on the way, and the demonstration set-up.
#include "app/inicio.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/criacao.h"
#include "db/verificar.h"
#include "platform/files/ini.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString kSelecione =
    u"Selecione o arquivo de banco de dados. Selecione produtos e clique em 'Abrir'."_s;
const QString kCriar =
    u"Nenhum banco de dados foi escolhido. Deseja criar um banco de dados novo?"_s;
const QString kNaoEncontrado =
    u"O arquivo de banco de dados não foi encontrado. Selecione produtos e clique em 'Abrir'. Se o seu programa está funcionando em rede, escolha o diretório certo."_s;
} // namespace

class tst_Inicio : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> prog; // the program folder of one test
    QTemporaryDir dados;                 // databases shared by the tests
    QString banco;                       // a valid, empty database
    ui::DialogosRoteiro roteiro;
    std::unique_ptr<ui::DialogosNoEscopo> escopo;

    QString ini() const { return prog->filePath(u"KORVALD.ini"_s); }
    QString caminhoNoIni() const { return files::lerPerfil(ini(), u"BANCO"_s, u"Caminho"_s); }
    void gravarIni(const QString& caminho)
    {
        QVERIFY(files::gravarPerfil(ini(), u"BANCO"_s, u"Caminho"_s, caminho));
    }

private Q_SLOTS:
    void initTestCase()
    {
        banco = dados.filePath(u"produtos.db"_s);
        QString erro;
        VERIFICAR_OK(db::criarArquivoBanco(banco, nullptr));
        escopo = std::make_unique<ui::DialogosNoEscopo>(&roteiro);
    }
    void init()
    {
        prog = std::make_unique<QTemporaryDir>();
        files::definirPastaPrograma(prog->path());
        files::definirCaminhoBanco({});
        db::ConexaoBanco::fechar();
        roteiro = ui::DialogosRoteiro();
    }
    void cleanupTestCase()
    {
        db::ConexaoBanco::fechar();
        files::definirPastaPrograma({});
    }

    void primeiroInicioSemIni()
    {
        roteiro.responderArquivo(banco);
        QVERIFY(app::localizarBanco());
        QCOMPARE(roteiro.mensagens.size(), 1);
        QCOMPARE(roteiro.mensagens[0].texto, kSelecione);
        QCOMPARE(roteiro.mensagens[0].icone, ui::Icone::Pergunta);
        QCOMPARE(roteiro.mensagens[0].botoes, ui::Botoes::Ok);
        QCOMPARE(roteiro.mensagens[0].titulo, u"Banco de dados"_s);
        QCOMPARE(caminhoNoIni(), banco);
        QCOMPARE(files::caminhoBanco(), banco);
        QCOMPARE(files::pastaBanco(), dados.path());
        QVERIFY(db::ConexaoBanco::aberta());
    }

    // A server database: the report folder comes from the settings, and a
    // missing password is asked, used, and written nowhere.
    void servidorPedeSenhaENaoGuarda()
    {
        if (!db::testeEmPostgres())
            QSKIP("a database file has no password");
        db::BancoTemporario servidor;
        QVERIFY2(servidor.ok(), qPrintable(servidor.erro()));
        db::ConexaoBanco::fechar();
        gravarIni(servidor.arquivo());
        QVERIFY(files::gravarPerfil(ini(), u"BANCO"_s, u"PastaRelatorios"_s, dados.path()));
        const QByteArray senha = qgetenv("PGPASSWORD");
        qunsetenv("PGPASSWORD");

        // Cancelling the question gives up without another message.
        roteiro.responderEntrada(std::nullopt);
        const bool semSenha = app::localizarBanco();
        // A wrong password is asked again; the right one opens.
        roteiro = ui::DialogosRoteiro();
        roteiro.responderEntrada(u"errada"_s);
        roteiro.responderEntrada(QString::fromLocal8Bit(senha));
        const bool aberto = app::localizarBanco();
        qputenv("PGPASSWORD", senha);
        db::definirSenhaServidor({});

        QVERIFY(!semSenha);
        QVERIFY(aberto);
        QCOMPARE(roteiro.perguntas.size(), 2);
        QVERIFY2(roteiro.perguntas.at(0).startsWith(u"Digite a senha de korvald em 127.0.0.1"_s),
                 qPrintable(roteiro.perguntas.at(0)));
        QVERIFY(roteiro.perguntas.at(1).startsWith(u"A senha não foi aceita. "_s));
        QVERIFY(roteiro.mensagens.isEmpty());
        QCOMPARE(files::pastaBanco(), dados.path());
        QFile f(ini());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains(senha));
        db::ConexaoBanco::fechar();
    }

    void iniValidoAbreSemPerguntar()
    {
        gravarIni(u"  "_s + banco + u"  "_s);
        QVERIFY(app::localizarBanco());
        QVERIFY(roteiro.mensagens.isEmpty());
        QCOMPARE(files::caminhoBanco(), banco);
    }

    void semEscolhaOProgramaTermina_data()
    {
        QTest::addColumn<QString>("valor");    // null: no settings file
        QTest::addColumn<QString>("resposta"); // what the cancelled chooser returns
        QTest::newRow("placeholder") << u"produtos*.mdb"_s << QString();
        QTest::newRow("empty value") << u""_s << QString();
        QTest::newRow("no settings file") << QString() << QString();
        QTest::newRow("starting name unchanged") << u"produtos*.mdb"_s << u"S*.mdb"_s;
    }
    void semEscolhaOProgramaTermina()
    {
        QFETCH(QString, valor);
        QFETCH(QString, resposta);
        if (!valor.isNull())
            gravarIni(valor);
        roteiro.responderArquivo(resposta); // cancel
        roteiro.responderArquivo(banco);    // a chooser shown again would take this
        roteiro.responder({ui::Resposta::Ok, ui::Resposta::Nao}); // no new database either
        QVERIFY(!app::localizarBanco());
        QCOMPARE(roteiro.textos(), (QStringList{kSelecione, kCriar, kNaoEncontrado}));
        QCOMPARE(roteiro.mensagens[1].icone, ui::Icone::Pergunta);
        QCOMPARE(roteiro.mensagens[1].botoes, ui::Botoes::SimNao);
        QCOMPARE(roteiro.mensagens[2].icone, ui::Icone::Aviso);
        QCOMPARE(roteiro.mensagens[2].titulo, u"Banco de dados"_s);
        QCOMPARE(roteiro.arquivos, QStringList{banco});
        // Cancelling leaves the settings file as it was.
        QCOMPARE(QFile::exists(ini()), !valor.isNull());
        if (!valor.isNull())
            QCOMPARE(caminhoNoIni(), valor);
        QVERIFY(!db::ConexaoBanco::aberta());
    }

    // A stored path to a missing file: the warning and the chooser come back
    // until a file is chosen.
    void bancoApagadoInsisteAteEscolher()
    {
        gravarIni(dados.filePath(u"apagado.mdb"_s));
        roteiro.responderArquivo({});
        roteiro.responderArquivo({});
        roteiro.responderArquivo(banco);
        QVERIFY(app::localizarBanco());
        QCOMPARE(roteiro.textos(), (QStringList{kNaoEncontrado, kNaoEncontrado, kNaoEncontrado}));
        QVERIFY(roteiro.arquivos.isEmpty());
        QCOMPARE(caminhoNoIni(), banco);
    }

    // A share that stays down: Cancelar on the warning ends the start,
    // without a chooser and without touching the settings file.
    void bancoNaRedeForaCancelarSai()
    {
        const QString rede = dados.filePath(u"rede-fora/produtos.db"_s);
        gravarIni(rede);
        roteiro.responder({ui::Resposta::Ok, ui::Resposta::Cancelar});
        roteiro.responderArquivo({}); // the first chooser is cancelled
        roteiro.responderArquivo(banco);
        QVERIFY(!app::localizarBanco());
        QCOMPARE(roteiro.textos(), (QStringList{kNaoEncontrado, kNaoEncontrado}));
        QCOMPARE(roteiro.mensagens[0].botoes, ui::Botoes::OkCancelar);
        QCOMPARE(roteiro.arquivos, QStringList{banco});
        QCOMPARE(caminhoNoIni(), rede);
        QVERIFY(!db::ConexaoBanco::aberta());
    }

    // A settings file that cannot be written (a read-only program folder;
    // here a folder stands where the file should be): the choice is used now
    // and the user is told it will not be remembered.
    void iniQueNaoGravaAvisa()
    {
        QVERIFY(QDir(prog->path()).mkdir(u"KORVALD.ini"_s));
        roteiro.responderArquivo(banco);
        QVERIFY(app::localizarBanco());
        QCOMPARE(files::caminhoBanco(), banco);
        QVERIFY(db::ConexaoBanco::aberta());
        QCOMPARE(roteiro.mensagens.size(), 2);
        const ui::MensagemRegistrada& m = roteiro.mensagens[1];
        QVERIFY2(m.texto.startsWith(u"Não foi possível gravar a escolha do banco de dados"_s),
                 qPrintable(m.texto));
        QVERIFY(m.texto.contains(QDir::toNativeSeparators(ini())));
        QCOMPARE(m.icone, ui::Icone::Aviso);
        QCOMPARE(m.titulo, u"Banco de dados"_s);
    }

    void padraoDeNomeReabreOSeletor()
    {
        roteiro.responderArquivo(prog->filePath(u"*.MDB"_s));
        roteiro.responderArquivo(dados.filePath(u"S*.mdb"_s));
        roteiro.responderArquivo(banco);
        QVERIFY(app::localizarBanco());
        QVERIFY(roteiro.arquivos.isEmpty());
        QCOMPARE(roteiro.textos(), QStringList{kSelecione});
        QCOMPARE(caminhoNoIni(), banco);
    }

    // A file that is not a database of this program: the connection's own
    // message, then the chooser again; cancelling there ends the start.
    void arquivoQueNaoEBanco_data()
    {
        QTest::addColumn<bool>("escolheValido");
        QTest::newRow("then a valid one") << true;
        QTest::newRow("then cancel") << false;
    }
    void arquivoQueNaoEBanco()
    {
        QFETCH(bool, escolheValido);
        const QString lixo = prog->filePath(u"planilha.mdb"_s);
        {
            QFile f(lixo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é um banco de dados");
        }
        gravarIni(lixo);
        roteiro.responderArquivo(escolheValido ? banco : QString());
        QCOMPARE(app::localizarBanco(), escolheValido);
        QCOMPARE(roteiro.mensagens.size(), 1);
        QVERIFY(!roteiro.mensagens[0].texto.isEmpty());
        QCOMPARE(roteiro.mensagens[0].icone, ui::Icone::Aviso);
        QCOMPARE(roteiro.mensagens[0].titulo, u"Banco de dados"_s);
        QCOMPARE(db::ConexaoBanco::aberta(), escolheValido);
        QCOMPARE(caminhoNoIni(), escolheValido ? banco : lixo);
    }

    // A database that lacks tables is refused the same way.
    void bancoIncompleto()
    {
        const QString incompleto = prog->filePath(u"incompleto.db"_s);
        {
            QFile vazio(incompleto);
            QVERIFY(vazio.open(QIODevice::WriteOnly));
        }
        {
            QSqlDatabase b = db::abrirParaTeste(incompleto, u"incompleto"_s);
            QVERIFY(b.isValid());
            QVERIFY(db::executar(b, u"CREATE TABLE clientes (x INTEGER)"_s));
            b.close();
            b = QSqlDatabase();
            db::fecharArquivo(u"incompleto"_s);
        }
        gravarIni(incompleto);
        roteiro.responderArquivo({});
        QVERIFY(!app::localizarBanco());
        QCOMPARE(roteiro.mensagens.size(), 1);
        QVERIFY(!roteiro.mensagens[0].texto.isEmpty());
    }

    // First start, chooser cancelled: a new database is created where the
    // user says, with or without the demonstration data, and opened.
    void criarBancoNovo_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("empty") << false;
        QTest::newRow("demonstration") << true;
    }
    void criarBancoNovo()
    {
        QFETCH(bool, demo);
        const QString novo = prog->filePath(u"oficina/novo"_s); // ".db" is added
        roteiro.responderArquivo({});                           // the chooser is cancelled
        roteiro.responderArquivo(novo); // the save dialog names the new file
        roteiro.responder(
            {ui::Resposta::Ok, ui::Resposta::Sim, demo ? ui::Resposta::Sim : ui::Resposta::Nao});
        QVERIFY(app::localizarBanco());
        QCOMPARE(roteiro.mensagens.size(), 3);
        const QString arquivo = novo + u".db"_s;
        QCOMPARE(files::caminhoBanco(), arquivo);
        QCOMPARE(caminhoNoIni(), arquivo);
        QVERIFY(db::ConexaoBanco::aberta());
        QCOMPARE(db::verificarBanco(db::ConexaoBanco::banco()), QStringList());
        const qint64 produtos =
            db::escalar(db::ConexaoBanco::banco(), u"SELECT COUNT(*) FROM produtos"_s)
                .valor()
                .toLongLong();
        QCOMPARE(produtos > 0, demo);
        db::ConexaoBanco::fechar();
    }

    void demonstracao()
    {
        VERIFICAR_OK(app::prepararDemo());
        const QString demo = app::caminhoBancoDemo();
        QCOMPARE(demo, prog->filePath(u"demo/korvald-demo.db"_s));
        QVERIFY(QFile::exists(demo));
        QCOMPARE(caminhoNoIni(), demo);
        QVERIFY(app::localizarBanco());
        QVERIFY(roteiro.mensagens.isEmpty());
        db::ConexaoBanco::fechar();

        // A settings file of the user's own is left alone.
        gravarIni(banco);
        VERIFICAR_OK(app::prepararDemo());
        QCOMPARE(caminhoNoIni(), banco);

        // The demo database deleted under a settings file that names it is made again.
        gravarIni(demo);
        QVERIFY(QFile::remove(demo));
        VERIFICAR_OK(app::prepararDemo());
        QVERIFY(QFile::exists(demo));
    }
};

QTEST_MAIN(tst_Inicio)
#include "tst_inicio.moc"
