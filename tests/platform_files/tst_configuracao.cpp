// Settings file reading and writing, the database folder, the update-folder
// choice and the mapping of the system's names.
#include "platform/files/atualizacao.h"
#include "platform/files/ini.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace files;
using namespace Qt::StringLiterals;

namespace {
// Writes the bytes over any earlier content. A QVERIFY inside a void helper returns only from the
// helper, so a failed open marks the test failed while the caller keeps running.
void escrever(const QString& arquivo, const QByteArray& conteudo)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Returns the whole file, or an empty array when it cannot be opened, so a comparison against a
// missing file fails on its value instead of stopping the test.
QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_Configuracao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs raw file bytes with what lerPerfil must return for key Caminho in section
    // BANCO. An empty QString means "not found", and it covers a key in another section, a key
    // before any section and an empty value alike.
    void lerPerfil_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("plain") << QByteArray("[BANCO]\nCaminho=C:\\dados\\produtos.mdb\n")
                               << u"C:\\dados\\produtos.mdb"_s;
        QTest::newRow("blanks trimmed")
            << QByteArray("[BANCO]\nCaminho =   /srv/a b.db  \n") << u"/srv/a b.db"_s;
        QTest::newRow("names ignore case") << QByteArray("[banco]\ncaminho=x.db\n") << u"x.db"_s;
        // The key under [OUTRA] and the ";Caminho=" line inside BANCO must both be passed over, so
        // only the last line of the file counts.
        QTest::newRow("CRLF and comments")
            << QByteArray("; "
                          "comment\r\n[OUTRA]\r\nCaminho=nao\r\n\r\n[BANCO]\r\n;Caminho="
                          "nao\r\nCaminho=sim.db\r\n")
            << u"sim.db"_s;
        QTest::newRow("key in another section")
            << QByteArray("[OUTRA]\nCaminho=nao\n") << QString();
        QTest::newRow("no section") << QByteArray("Caminho=nao\n") << QString();
        QTest::newRow("empty value") << QByteArray("[BANCO]\nCaminho=\n") << QString();
        // Only the first '=' splits key from value; any later '=' stays in the value.
        QTest::newRow("equals inside value")
            << QByteArray("[BANCO]\nCaminho=/a=b/c.db\n") << u"/a=b/c.db"_s;
        // A '*' in the value is returned as written, not expanded.
        QTest::newRow("placeholder kept")
            << QByteArray("[BANCO]\nCaminho=produtos*.mdb\n") << u"produtos*.mdb"_s;
        QTest::newRow("utf-8 accents")
            << QByteArray("[BANCO]\nCaminho=/dados/orçamentos.db\n") << u"/dados/orçamentos.db"_s;
        // The literal is cut right after the escaped byte because a following 'a' would otherwise
        // be read as one more hex digit of the escape. The expected value shows that a file that
        // is not UTF-8 still yields the accented name.
        QTest::newRow("latin-1 file") << QByteArray("[BANCO]\nCaminho=/dados/or\xe7"
                                                    "amentos.db\n")
                                      << u"/dados/orçamentos.db"_s;
        // A 255-character buffer: 254 characters, then trimmed again.
        QTest::newRow("cut to the buffer")
            << (QByteArray("[BANCO]\nCaminho=") + QByteArray(253, 'a') + QByteArray("  bbb\n"))
            << QString(253, u'a');
    }
    // Every row writes to its own fresh temporary folder, so no row sees the file of another.
    void lerPerfil()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, esperado);
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"KORVALD.ini"_s);
        escrever(ini, conteudo);
        QCOMPARE(files::lerPerfil(ini, u"BANCO"_s, u"Caminho"_s), esperado);
    }

    // A file that does not exist gives the same empty result as a missing key.
    void lerPerfilSemArquivo()
    {
        QTemporaryDir dir;
        QCOMPARE(files::lerPerfil(dir.filePath(u"nada.ini"_s), u"BANCO"_s, u"Caminho"_s),
                 QString());
    }

    // Writing to a file that does not exist creates it with LF endings: a section header line,
    // then the key line. Reading the same key back must return the written value.
    void gravarPerfilCriaArquivoSecaoEChave()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"KORVALD.ini"_s);
        QVERIFY(gravarPerfil(ini, u"BANCO"_s, u"Caminho"_s, u"/dados/produtos.mdb"_s));
        QCOMPARE(ler(ini), QByteArray("[BANCO]\nCaminho=/dados/produtos.mdb\n"));
        QCOMPARE(files::lerPerfil(ini, u"BANCO"_s, u"Caminho"_s), u"/dados/produtos.mdb"_s);
    }

    // Section and key are matched without regard to case. The old line is replaced where it
    // stands, and the file keeps its own "[banco]" spelling while the key is written as given
    // ("Caminho"). The comment, the other section, the CRLF endings and the blank line survive
    // byte for byte.
    void gravarPerfilPreservaOResto()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"KORVALD.ini"_s);
        escrever(ini, "; feito a "
                      "mao\r\n[SISTEMA]\r\nMarcador=/tmp/"
                      "m.txt\r\n\r\n[banco]\r\ncaminho=velho.db\r\nOutra=1\r\n");
        QVERIFY(gravarPerfil(ini, u"BANCO"_s, u"Caminho"_s, u"novo.db"_s));
        QCOMPARE(ler(ini), QByteArray("; feito a mao\r\n[SISTEMA]\r\nMarcador=/tmp/m.txt\r\n\r\n"
                                      "[banco]\r\nCaminho=novo.db\r\nOutra=1\r\n"));

        // A section without the key gets it at its end, before the next section.
        escrever(ini, "[BANCO]\nOutra=1\n\n[SISTEMA]\nMarcador=x\n");
        QVERIFY(gravarPerfil(ini, u"BANCO"_s, u"Caminho"_s, u"a.db"_s));
        QCOMPARE(ler(ini), QByteArray("[BANCO]\nOutra=1\nCaminho=a.db\n\n[SISTEMA]\nMarcador=x\n"));
        // Reading the following section afterwards proves that the inserted line left [SISTEMA]
        // intact.
        QCOMPARE(files::lerPerfil(ini, u"SISTEMA"_s, u"Marcador"_s), u"x"_s);
    }

    // The folder is the text before the last separator, '\' or '/'. A path with no separator, or
    // an empty one, returns the second argument unchanged; here that is "ANTERIOR".
    void pastaBancoDe_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("pasta");
        QTest::newRow("windows") << u"C:\\dados\\produtos.mdb"_s << u"C:\\dados"_s;
        // Cutting "C:\produtos.mdb" at its only backslash leaves "C:", with no trailing separator.
        QTest::newRow("drive root") << u"C:\\produtos.mdb"_s << u"C:"_s;
        // A share path keeps its two leading backslashes; only the final file name is cut.
        QTest::newRow("network share")
            << u"\\\\servidor\\obras\\produtos.mdb"_s << u"\\\\servidor\\obras"_s;
        QTest::newRow("linux") << u"/home/oficina/korvald/banco.db"_s << u"/home/oficina/korvald"_s;
        QTest::newRow("no separator keeps previous") << u"produtos.mdb"_s << u"ANTERIOR"_s;
        QTest::newRow("empty keeps previous") << QString() << u"ANTERIOR"_s;
    }
    void pastaBancoDe()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, pasta);
        QCOMPARE(files::pastaBancoDe(caminho, u"ANTERIOR"_s), pasta);
    }

    // definirCaminhoBanco stores the path and derives pastaBanco from it. A bare file name leaves
    // the earlier folder "/srv/dados" in place, while caminhoBanco still reports the bare name.
    void definirCaminhoBancoDerivaAPasta()
    {
        definirCaminhoBanco(u"/srv/dados/produtos.db"_s);
        QCOMPARE(pastaBanco(), u"/srv/dados"_s);
        definirCaminhoBanco(u"solto.db"_s);
        QCOMPARE(pastaBanco(), u"/srv/dados"_s);
        QCOMPARE(caminhoBanco(), u"solto.db"_s);
    }

    // Each row lists which letter folders, among D to I, exist. When several exist, the one later
    // in the candidate list wins, e.g. E and G give G. With none the result is an empty string.
    void escolherPastaAtualizacao_data()
    {
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("escolhida");
        QTest::newRow("E and G: the last wins") << QStringList{u"E"_s, u"G"_s} << u"G"_s;
        QTest::newRow("only D") << QStringList{u"D"_s} << u"D"_s;
        QTest::newRow("all") << QStringList{u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s, u"I"_s}
                             << u"I"_s;
        QTest::newRow("none") << QStringList{} << QString();
    }
    void escolherPastaAtualizacao()
    {
        QFETCH(QStringList, existentes);
        QFETCH(QString, escolhida);
        QTemporaryDir dir;
        QStringList candidatas;
        for (const char16_t* letra : {u"D", u"E", u"F", u"G", u"H", u"I"})
            candidatas << dir.filePath(QString::fromUtf16(letra) + u"/atualiza/orna"_s);
        for (const QString& e : existentes)
            QVERIFY(QDir().mkpath(dir.filePath(e + u"/atualiza/orna"_s)));
        // A plain file where a candidate folder would be is no update folder.
        QVERIFY(QDir().mkpath(dir.filePath(u"I/atualiza"_s)));
        if (!existentes.contains(u"I"_s))
            escrever(dir.filePath(u"I/atualiza/orna"_s), "x");
        // The expected path is built exactly like the candidates, so plain string equality is
        // enough.
        const QString esperado =
            escolhida.isEmpty() ? QString() : dir.filePath(escolhida + u"/atualiza/orna"_s);
        QCOMPARE(files::escolherPastaAtualizacao(candidatas), esperado);
    }

    // The mapped names: environment first, then [SISTEMA], then the defaults.
    void mapeamentoDoSistema()
    {
        // Points the program folder at a temporary one and clears the three variables, so the
        // first checks see the built-in defaults.
        QTemporaryDir dir;
        definirPastaPrograma(dir.path());
        qunsetenv("KORVALD_PASTAS_ATUALIZACAO");
        qunsetenv("KORVALD_MARCADOR");
        qunsetenv("KORVALD_CALCULADORA");

        QCOMPARE(arquivoConfiguracao(), dir.path() + u"/KORVALD.ini"_s);
        const QStringList padrao = pastasAtualizacaoCandidatas();
        QCOMPARE(padrao.size(), 6);
        QVERIFY(padrao.first().contains(u"d"_s, Qt::CaseInsensitive));
        QVERIFY(padrao.last().contains(u"i/atualiza/orna"_s, Qt::CaseInsensitive));
        QVERIFY(arquivoMarcador().endsWith(u"dravone.txt"_s));

        const QString ini = arquivoConfiguracao();
        // The stored list is split on ';', each part is trimmed and empty parts are dropped, so
        // "/a ; /b;;/c" gives three folders.
        QVERIFY(gravarPerfil(ini, u"SISTEMA"_s, u"PastasAtualizacao"_s, u"/a ; /b;;/c"_s));
        QVERIFY(gravarPerfil(ini, u"SISTEMA"_s, u"Marcador"_s, u"/m/dravone.txt"_s));
        QVERIFY(gravarPerfil(ini, u"SISTEMA"_s, u"Calculadora"_s, u"/usr/bin/calc"_s));
        QCOMPARE(pastasAtualizacaoCandidatas(), (QStringList{u"/a"_s, u"/b"_s, u"/c"_s}));
        QCOMPARE(arquivoMarcador(), u"/m/dravone.txt"_s);
        QCOMPARE(programaCalculadora(), u"/usr/bin/calc"_s);

        // A variable that is set but empty still overrides [SISTEMA]: the candidate list becomes
        // empty instead of falling back to the settings file.
        qputenv("KORVALD_PASTAS_ATUALIZACAO", "");
        qputenv("KORVALD_MARCADOR", "/env/dravone.txt");
        QCOMPARE(pastasAtualizacaoCandidatas(), QStringList());
        QCOMPARE(arquivoMarcador(), u"/env/dravone.txt"_s);
        // The environment and the program folder are process-wide, so both are reset for whatever
        // runs after this test.
        qunsetenv("KORVALD_PASTAS_ATUALIZACAO");
        qunsetenv("KORVALD_MARCADOR");
        definirPastaPrograma({});
    }
};

// Only a core application is created, since nothing here needs widgets.
QTEST_GUILESS_MAIN(tst_Configuracao)
#include "tst_configuracao.moc"
