// The file steps of start-up and closing: copies from the update folder, the
// read-only rule, the marker file, the clean-up and the archiver start.
#include "platform/files/atualizacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace files;
using namespace Qt::StringLiterals;

namespace {
// Writes a file after creating its folders. A failed open ends only this helper, with the failure
// recorded against the running test.
void escrever(const QString& arquivo, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Returns an empty array when the file cannot be opened, so a missing file never matches a
// non-empty expected content.
QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets exactly the four read bits, which clears every write permission.
void somenteLeitura(const QString& arquivo)
{
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// Writable here means writable by the owner; the other write bits are not checked.
bool gravavel(const QString& arquivo)
{
    return QFileInfo(arquivo).permissions() & QFileDevice::WriteOwner;
}

// An update folder, a database folder and a program folder.
struct Pastas {
    // raiz is declared first so that it exists before the three paths below are built from it.
    QTemporaryDir raiz;
    QString atual = raiz.filePath(u"G/atualiza/orna"_s);
    QString banco = raiz.filePath(u"dados"_s);
    QString prog = raiz.filePath(u"programa"_s);
    // All three folders exist from the start, so each test only adds files.
    Pastas()
    {
        QDir().mkpath(atual);
        QDir().mkpath(banco);
        QDir().mkpath(prog);
    }
};
} // namespace

class tst_Atualizacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Report files are matched by .rpt in any case and replace the database copies, even a
    // read-only one; other files are not copied there.
    void relatoriosCopiadosSemOMarco()
    {
        Pastas p;
        escrever(p.atual + u"/REL1.rpt"_s, "novo1");
        escrever(p.atual + u"/REL20.RPT"_s, "novo20");
        escrever(p.atual + u"/leiame.txt"_s, "x");
        escrever(p.banco + u"/REL1.rpt"_s, "velho1");
        somenteLeitura(p.banco + u"/REL1.rpt"_s);
        aplicarAtualizacao(p.atual, p.banco, p.prog);
        QCOMPARE(ler(p.banco + u"/REL1.rpt"_s), QByteArray("novo1"));
        QCOMPARE(ler(p.banco + u"/REL20.RPT"_s), QByteArray("novo20"));
        QVERIFY(!QFile::exists(p.banco + u"/leiame.txt"_s));
    }

    // A REL14.rpt already present in the database folder leaves every existing report untouched.
    void relatoriosIntocadosComOMarco()
    {
        Pastas p;
        escrever(p.atual + u"/REL1.rpt"_s, "novo1");
        escrever(p.banco + u"/REL14.rpt"_s, "marco");
        escrever(p.banco + u"/REL1.rpt"_s, "velho1");
        aplicarAtualizacao(p.atual, p.banco, p.prog);
        QCOMPARE(ler(p.banco + u"/REL1.rpt"_s), QByteArray("velho1"));
    }

    // Program files are copied only when absent, so mensagem.txt keeps the user's text, and the
    // help pages land flat in the program folder instead of in a subfolder.
    void arquivosDoProgramaSoQuandoFaltam()
    {
        Pastas p;
        escrever(p.atual + u"/OrnaUpd.exe"_s, "upd");
        escrever(p.atual + u"/Fundo.jpg"_s, "fundo");
        escrever(p.atual + u"/mensagem.txt"_s, "nova");
        escrever(p.prog + u"/mensagem.txt"_s, "minha");
        escrever(p.atual + u"/ajuda/index.html"_s, "indice");
        escrever(p.atual + u"/ajuda/pagina2.html"_s, "p2");
        aplicarAtualizacao(p.atual, p.banco, p.prog);
        QCOMPARE(ler(p.prog + u"/OrnaUpd.exe"_s), QByteArray("upd"));
        QCOMPARE(ler(p.prog + u"/Fundo.jpg"_s), QByteArray("fundo"));
        QCOMPARE(ler(p.prog + u"/mensagem.txt"_s), QByteArray("minha"));
        QCOMPARE(ler(p.prog + u"/index.html"_s), QByteArray("indice"));
        QCOMPARE(ler(p.prog + u"/pagina2.html"_s), QByteArray("p2"));

        // With the help start page present the help pages are not copied again.
        escrever(p.atual + u"/ajuda/pagina3.html"_s, "p3");
        aplicarAtualizacao(p.atual, p.banco, p.prog);
        QVERIFY(!QFile::exists(p.prog + u"/pagina3.html"_s));
    }

    // With no update folder, the database files keep their read-only state.
    void semPastaDeAtualizacaoNadaMuda()
    {
        Pastas p;
        escrever(p.banco + u"/produtos.mdb"_s, "db");
        somenteLeitura(p.banco + u"/produtos.mdb"_s);
        aplicarAtualizacao({}, p.banco, p.prog);
        QVERIFY(!gravavel(p.banco + u"/produtos.mdb"_s));
    }

    // Only names ending in lower-case .mdb have their read-only state cleared, including names
    // that begin with a dot; a writable file stays writable.
    void somenteLeituraDosBancos_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("leitura");
        QTest::addColumn<bool>("liberado");
        QTest::newRow("read-only mdb is freed") << u"produtos.mdb"_s << true << true;
        QTest::newRow("hidden read-only mdb is freed") << u".oculto.mdb"_s << true << true;
        QTest::newRow("writable mdb untouched") << u"produtos.mdb"_s << false << true;
        QTest::newRow("upper-case MDB is not matched") << u"PRODUTOS.MDB"_s << true << false;
        QTest::newRow("other file untouched") << u"notas.txt"_s << true << false;
    }
    void somenteLeituraDosBancos()
    {
        QFETCH(QString, nome);
        QFETCH(bool, leitura);
        QFETCH(bool, liberado);
        Pastas p;
        const QString arquivo = p.banco + u'/' + nome;
        escrever(arquivo, "x");
        if (leitura)
            somenteLeitura(arquivo);
        aplicarAtualizacao(p.atual, p.banco, p.prog);
        QCOMPARE(gravavel(arquivo), liberado);
        // Only the read-only attribute changes.
        QVERIFY(QFileInfo(arquivo).permissions() & QFileDevice::ReadOwner);
    }

    // The database named as the fourth argument is freed even without the .mdb suffix; atributos
    // reports 1 while it is read-only and 0 afterwards.
    void bancoEmUsoTambemLiberado()
    {
        Pastas p;
        const QString arquivo = p.banco + u"/oficina.db"_s;
        escrever(arquivo, "x");
        somenteLeitura(arquivo);
        QCOMPARE(atributos(arquivo), 1);
        aplicarAtualizacao(p.atual, p.banco, p.prog, arquivo);
        QVERIFY(gravavel(arquivo));
        QCOMPARE(atributos(arquivo), 0);
    }

    // The marker file and its missing folder are created, holding 0 and a newline; an existing
    // marker is left exactly as written.
    void marcador()
    {
        QTemporaryDir dir;
        const QString m = dir.filePath(u"sub/dravone.txt"_s);
        prepararMarcador(m);
        QCOMPARE(ler(m), QByteArray("0\n"));
        escrever(m, "7;Nao\n");
        prepararMarcador(m);
        QCOMPARE(ler(m), QByteArray("7;Nao\n"));
    }

    // Closing deletes ajuda, relat (even when read-only) and ornarar, keeps atualiza and other
    // programs, and moves ORNAupd2.exe over a read-only ORNAupd.exe.
    void limpezaAoFechar()
    {
        QTemporaryDir dir;
        const QString prog = dir.path();
        for (const char* n : {"ajuda.exe", "relat.exe", "ornarar.exe", "atualiza.exe", "outro.exe"})
            escrever(prog + u'/' + QString::fromLatin1(n), "x");
        somenteLeitura(prog + u"/relat.exe"_s);
        escrever(prog + u"/ORNAupd.exe"_s, "velho");
        somenteLeitura(prog + u"/ORNAupd.exe"_s);
        escrever(prog + u"/ORNAupd2.exe"_s, "novo");

        limparAuxiliares(prog);
        QVERIFY(!QFile::exists(prog + u"/ajuda.exe"_s));
        QVERIFY(!QFile::exists(prog + u"/relat.exe"_s));
        QVERIFY(!QFile::exists(prog + u"/ornarar.exe"_s));
        QVERIFY(QFile::exists(prog + u"/atualiza.exe"_s));
        QVERIFY(QFile::exists(prog + u"/outro.exe"_s));
        QVERIFY(!QFile::exists(prog + u"/ORNAupd2.exe"_s));
        QCOMPARE(ler(prog + u"/ORNAupd.exe"_s), QByteArray("novo"));

        // Without a replacement the updater stays.
        limparAuxiliares(prog);
        QCOMPARE(ler(prog + u"/ORNAupd.exe"_s), QByteArray("novo"));

        // The updater itself is deleted only through removerAtualizador.
        removerAtualizador(prog);
        QVERIFY(!QFile::exists(prog + u"/atualiza.exe"_s));
    }

    // The archiver is started through a replaceable starter; here it is a recorder that accepts
    // every call.
    void arquivadorComListaDeArgumentos()
    {
        QTemporaryDir dir;
        struct Chamada {
            QString programa;
            QStringList argumentos;
            QString pasta;
        };
        QList<Chamada> chamadas;
        definirIniciador([&](const QString& p, const QStringList& a, const QString& d) {
            chamadas.append({p, a, d});
            return true;
        });
        // Without ORNAARJ.ARJ in the folder, nothing is started and false is returned.
        QVERIFY(!extrairArquivoInstalacao(dir.path(), u"/usr/bin/arj"_s));
        QVERIFY(chamadas.isEmpty());

        escrever(dir.filePath(u"ORNAARJ.ARJ"_s), "arquivo");
        QVERIFY(extrairArquivoInstalacao(dir.path(), u"/usr/bin/arj"_s));
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas[0].programa, u"/usr/bin/arj"_s);
        // The program, its arguments and the working folder are passed separately, not joined into
        // a single command line.
        QCOMPARE(chamadas[0].argumentos, (QStringList{u"e"_s, u"ORNAARJ.ARJ"_s}));
        QCOMPARE(chamadas[0].pasta, dir.path());

        // No archiver found: nothing is started and nothing fails loudly.
        QVERIFY(!extrairArquivoInstalacao(dir.path(), QString()));
        QCOMPARE(chamadas.size(), 1);
        // The recorder captures a local list by reference, so it is cleared before this slot
        // returns.
        definirIniciador({});
    }
};

QTEST_GUILESS_MAIN(tst_Atualizacao)
#include "tst_atualizacao.moc"
