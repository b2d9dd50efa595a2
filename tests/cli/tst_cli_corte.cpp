// korvald-cli corte run as a user runs it: the plan in text and JSON with its
// proof, a piece that fits no stock, and input that the plan cannot hold
// refused with a message (exit status 1) instead of a crash or a plan made of
// something else.
#include "rodarcli.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_CliCorte : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;

    // Writes conteudo under nome in the temporary folder and returns its path. A failed write
    // aborts the whole run with qFatal, because no test can go on without its input file.
    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = pasta.filePath(nome);
        // Opening WriteOnly truncates the file, so every recusa row can reuse r.csv without
        // leftovers from the previous row.
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
            qFatal("não foi possível escrever %s", qPrintable(caminho));
        return caminho;
    }

private Q_SLOTS:
    void textoComProva()
    {
        // Ten pieces of 0,26 m on 1 m bars: three to a bar, hence 4 bars,
        // which only the relaxation proves (the pieces' length says 3).
        const Saida s = rodar({u"corte"_s, u"--barra"_s, u"1"_s, u"--serra"_s, u"0"_s,
                               arquivo(u"p.csv"_s, "medida;qtde\n0,26;10\n")});
        QCOMPARE(s.status, 0);
        QVERIFY2(s.out.contains(u"Barras novas: 4\n"_s), qPrintable(s.out));
        QVERIFY2(s.out.contains(u"Limite inferior: 4 barras (ótimo comprovado)\n"_s),
                 qPrintable(s.out));
    }

    void json()
    {
        // This file has no header line, and the line after "sobras" describes a 1,3 m leftover.
        // The pieces total 3×0,5 + 2×0,7 = 2,9 m, which fits one 6 m bar. The lower bound of 1
        // meets it, so the plan is proved optimal.
        const Saida s = rodar({u"corte"_s, u"--barra"_s, u"6"_s, u"--json"_s,
                               arquivo(u"j.csv"_s, "0,5;3\n0,7;2\nsobras\n1,3;1\n")});
        QCOMPARE(s.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(s.out.toUtf8()).object();
        QCOMPARE(o[u"barras"_s].toInt(), 1);
        QCOMPARE(o[u"limite_inferior"_s].toInt(), 1);
        QCOMPARE(o[u"otimo"_s].toBool(), true);
        QCOMPARE(o[u"sem_lugar"_s].toArray().size(), 0);
        // Adds up the pieces over every bar plan. All 3 + 2 = 5 requested pieces must appear
        // somewhere.
        int pecas = 0;
        for (const QJsonValue& b : o[u"planos"_s].toArray())
            pecas += static_cast<int>(b.toObject()[u"pecas"_s].toArray().size());
        QCOMPARE(pecas, 5);
    }

    void pecaSemLugar()
    {
        // 7 m fits neither the 6 m bar nor the 2 m leftover: the rest is
        // planned, the piece reported, the status says it failed.
        const Saida s = rodar({u"corte"_s, u"--barra"_s, u"6"_s, u"--json"_s,
                               arquivo(u"g.csv"_s, "0,5;3\n7;1\nsobras\n2;1\n")});
        QCOMPARE(s.status, 1);
        QVERIFY2(s.err.contains(u"Peças maiores que a barra e que as sobras (1): 7 m"_s),
                 qPrintable(s.err));
        // Despite status 1, stdout still holds a parseable JSON plan for the pieces that did fit.
        const QJsonObject o = QJsonDocument::fromJson(s.out.toUtf8()).object();
        // The unplaced piece is listed by its length, and a plan with an unplaced piece is never
        // reported as optimal.
        QCOMPARE(o[u"sem_lugar"_s].toArray(), QJsonArray{7});
        QCOMPARE(o[u"otimo"_s].toBool(), false);
    }

    void recusa_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("mensagem");
        // Each row gives extra options, the file content and the message expected on stderr.
        // recusa always adds a 2 m bar in front of them.
        QTest::newRow("linha ruim") << QStringList{} << QByteArray("0,5;3\nmeio metro;2\n")
                                    << u"linha 2: esperado \"medida;qtde\""_s;
        // A fractional quantity fails the same line format that text does.
        QTest::newRow("qtde fracionária")
            << QStringList{} << QByteArray("0,5;1,5\n") << u"linha 1: esperado"_s;
        // With a zero saw width, this tiny length is refused rather than planned.
        QTest::newRow("peça abaixo da resolução sem serra")
            << QStringList{u"--serra"_s, u"0"_s} << QByteArray("1e-10;1\n")
            << u"Peça de medida inválida: 1e-10 m"_s;
        QTest::newRow("peça enorme") << QStringList{} << QByteArray("9.3e12;1\n")
                                     << u"Uma peça deve medir de 0,000001 a 1000 m."_s;
        // The length check still refuses the pieces when a leftover section is present.
        QTest::newRow("peças enormes numa sobra")
            << QStringList{} << QByteArray("10000000000000;2\nsobras\n2;1\n")
            << u"Peça de medida inválida"_s;
        QTest::newRow("serra enorme")
            << QStringList{u"--serra"_s, u"1e13"_s} << QByteArray("1;1\n") << u"Serra inválida"_s;
        QTest::newRow("sucata enorme")
            << QStringList{u"--sucata"_s, u"1e13"_s} << QByteArray("1;1\n") << u"Sucata inválida"_s;
        QTest::newRow("tempo enorme")
            << QStringList{u"--tempo"_s, u"9e12"_s} << QByteArray("1;1\n") << u"Tempo inválido"_s;
        QTest::newRow("um milhão de peças e de sobras")
            << QStringList{} << QByteArray("1;1000000\nsobras\n2;1000000\n")
            << u"linha 1: peças demais (o limite é 100000 peças)."_s;
        QTest::newRow("muitas linhas de muitas peças")
            << QStringList{} << QByteArray("1;60000\n2;60000\n3;60000\n")
            << u"linha 2: peças demais"_s;
        QTest::newRow("barra enorme") << QStringList{u"--barra"_s, u"1e13"_s} << QByteArray("1;1\n")
                                      << u"Barra de medida inválida"_s;
    }
    void recusa()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mensagem);
        QStringList args{u"corte"_s, u"--barra"_s, u"2"_s};
        args << opcoes << arquivo(u"r.csv"_s, conteudo);
        const Saida s = rodar(args);
        QCOMPARE(s.status, 1);
        QVERIFY2(s.err.contains(mensagem), qPrintable(s.err));
        // A refusal prints nothing on stdout, so no partial plan reaches anyone reading that
        // output.
        QVERIFY2(s.out.isEmpty(), qPrintable(s.out));
    }
};

QTEST_GUILESS_MAIN(tst_CliCorte)
#include "tst_cli_corte.moc"
