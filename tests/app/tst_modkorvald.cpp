// The shared routines of the application module.
#include "app/modkorvald.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/verificar.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each private slot is one QtTest case, run in declaration order by the test main below, and each
// builds its own widgets or temporary database.
class tst_ModKorvald : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void limparCampos()
    {
        QWidget janela;
        auto* texto = new QLineEdit(u"PARTICULAR"_s, &janela);
        auto* somenteLeitura = new QLineEdit(u"12"_s, &janela);
        // A read-only field is still emptied, so the read-only flag gives no protection from
        // clearing.
        somenteLeitura->setReadOnly(true);
        auto* total = new QLineEdit(u"3,500"_s, &janela);
        // Only this property keeps a line edit's text through the clearing, as the check of
        // "3,500" shows.
        total->setProperty("manterAoLimpar", true);
        auto* obs = new QPlainTextEdit(u"nota"_s, &janela);
        auto* uf = new QComboBox(&janela);
        // The blank " " entry is what clearing selects, moving the combo from "SP" (index 0) to
        // index 1.
        uf->addItems({u"SP"_s, u" "_s, u"RJ"_s});
        uf->setCurrentIndex(0);
        auto* editavel = new QComboBox(&janela);
        // An editable combo is expected to show " " after clearing even though none of its items
        // is blank.
        editavel->setEditable(true);
        editavel->addItems({u"A"_s, u"B"_s});
        // With no blank item, the combo keeps its current index 1 ("TUB").
        auto* semBranco = new QComboBox(&janela);
        semBranco->addItems({u"SOL"_s, u"TUB"_s});
        semBranco->setCurrentIndex(1);

        app::LimparCampos(&janela);
        QCOMPARE(texto->text(), QString());
        QCOMPARE(somenteLeitura->text(), QString());
        QCOMPARE(total->text(), u"3,500"_s);
        QCOMPARE(obs->toPlainText(), QString());
        QCOMPARE(uf->currentText(), u" "_s);
        QCOMPARE(editavel->currentText(), u" "_s);
        QCOMPARE(semBranco->currentText(), u"TUB"_s); // refuses the blank, left as it was
    }

    void centralizarQuadros()
    {
        QWidget janela;
        janela.resize(800, 600);
        auto* campos = new QFrame(&janela);
        campos->setObjectName(u"fraCampos"_s);
        campos->resize(200, 100);
        auto* grade = new QFrame(&janela);
        grade->setObjectName(u"fraGrid"_s);
        grade->resize(300, 300);
        app::CentralizarQuadros(&janela);
        // Window 800x600 and frame 200x100 give ((800-200)/2, (600-100)/2) = (300, 250).
        QCOMPARE(campos->pos(), QPoint(300, 250));
        // The 300x300 grid frame is expected at the fields frame's point, not centred on its own
        // size, which would give (250, 150).
        QCOMPARE(grade->pos(), QPoint(300, 250));

        // A window without the panels is left alone.
        QWidget vazia;
        app::CentralizarQuadros(&vazia);
    }

    void gravarArquivoNoCampo()
    {
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        QVERIFY(db::inserir(banco.banco(), u"perfil"_s,
                            {{u"codigo perfil"_s, 7}, {u"perfil"_s, u"SU-001"_s}}));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(u"figura.png"_s);
        QByteArray conteudo("\x89PNG\r\n\x1a\n", 8);
        // NUL bytes and quote-bearing text make the content check that the field stores binary
        // byte for byte and treats the text as data, not SQL.
        conteudo += QByteArray(3000, '\0') + QByteArray("'; DROP TABLE perfil; --");
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        QString erro;
        VERIFICAR_OK(
            app::GravarArquivoNoCampo(u"perfil"_s, u"codigo perfil"_s, 7, u"figura"_s, arquivo));
        QCOMPARE(db::escalar(banco.banco(),
                             u"SELECT \"figura\" FROM \"perfil\" WHERE \"codigo perfil\" = ?"_s,
                             {7})
                     .valor()
                     .toByteArray(),
                 conteudo);

        // A missing row or file is an error, not a silent success.
        const db::Resultado semLinha =
            app::GravarArquivoNoCampo(u"perfil"_s, u"codigo perfil"_s, 8, u"figura"_s, arquivo);
        QVERIFY(!semLinha);
        QVERIFY(!semLinha.mensagem().isEmpty());
        const db::Resultado semArquivo = app::GravarArquivoNoCampo(
            u"perfil"_s, u"codigo perfil"_s, 7, u"figura"_s, dir.filePath(u"nada.png"_s));
        QVERIFY(!semArquivo);
        QVERIFY(!semArquivo.mensagem().isEmpty());
    }
};

QTEST_MAIN(tst_ModKorvald)
#include "tst_modkorvald.moc"
