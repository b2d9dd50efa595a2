// The "Corte" settings window: it shows the [CORTE] values in force, writes
// what is typed (decimal comma) so that the calculation reads it, and refuses
// a value out of its range with a message, writing nothing.
#include "app/frmcorte.h"
#include "calc/planocorte.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_FrmCorte : public QObject {
    Q_OBJECT

    QTemporaryDir pasta_;

    // Replaces the whole text of the named line edit with typed keystrokes, so the form receives
    // the value as a user would type it. If the field is missing, QVERIFY marks the test failed
    // and returns only from this helper, not from the calling test.
    static void digitar(app::frmCorte& f, const QString& nome, const QString& texto)
    {
        auto* t = f.findChild<QLineEdit*>(nome);
        QVERIFY(t);
        // Selecting first makes the keystrokes replace the current value instead of being added to
        // it; without this, typing "0,004" into "0,005" would leave a longer, different number.
        t->selectAll();
        QTest::keyClicks(t, texto);
    }

private Q_SLOTS:
    void init()
    {
        // pasta_ is one folder shared by every test of the class, so the file written by
        // mostraEGrava is removed here. Otherwise recusaForaDaFaixa would find it, and it checks
        // that no settings file exists.
        QFile::remove(pasta_.filePath(u"KORVALD.ini"_s));
        // The program folder points at the temporary folder, so files::arquivoConfiguracao()
        // resolves inside it; cleanup sets it back to an empty path.
        files::definirPastaPrograma(pasta_.path());
    }
    void cleanup() { files::definirPastaPrograma({}); }

    void mostraEGrava()
    {
        // Only Sucata is stored before the form is built, so the form shows this stored "0,2"
        // together with regra, 0,005 and 2 for the fields the file lacks.
        QVERIFY(
            files::gravarPerfil(files::arquivoConfiguracao(), u"CORTE"_s, u"Sucata"_s, u"0,2"_s));
        app::frmCorte f;
        QCOMPARE(f.findChild<QComboBox*>(u"cboPlano"_s)->currentData().toString(), u"regra"_s);
        QCOMPARE(f.findChild<QLineEdit*>(u"txtSerra"_s)->text(), u"0,005"_s);
        QCOMPARE(f.findChild<QLineEdit*>(u"txtSucata"_s)->text(), u"0,2"_s);
        QCOMPARE(f.findChild<QLineEdit*>(u"txtTempo"_s)->text(), u"2"_s);

        // Index 1 of cboPlano is read back below as otimizado true. recusaForaDaFaixa picks the
        // same index, so its final check shows that a refused save left otimizado false.
        f.findChild<QComboBox*>(u"cboPlano"_s)->setCurrentIndex(1);
        digitar(f, u"txtSerra"_s, u"0,004"_s);
        digitar(f, u"txtTempo"_s, u"1,5"_s);
        ui::DialogosRoteiro roteiro;
        {
            // The scope exists only in the inner block, so roteiro records just the dialogs raised
            // by the click.
            ui::DialogosNoEscopo escopo(&roteiro);
            QTest::mouseClick(f.findChild<QPushButton*>(u"cmdGravar"_s), Qt::LeftButton);
        }
        QCOMPARE(roteiro.mensagens.size(), 1);
        QCOMPARE(roteiro.mensagens.first().texto, u"Configurações de corte gravadas."_s);
        const calc::ConfiguracaoCorte c = calc::lerConfiguracaoCorte();
        QVERIFY(c.otimizado);
        // The typed "0,004" comes back as 0.004, so the comma is read as the decimal separator.
        QCOMPARE(c.serra, 0.004);
        QCOMPARE(c.sucata, 0.2);
        QCOMPARE(c.tempo, 1.5);
    }

    // Each row types one bad value into one field. "1e13" and "9e12" lie far above the range and
    // "-0,1" lies below it. "dois" is not a number at all, yet it gets the same message as an
    // out-of-range time.
    void recusaForaDaFaixa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("serra enorme")
            << u"txtSerra"_s << u"1e13"_s << u"A folga de serra deve ser um número de 0 a 1 m."_s;
        QTest::newRow("sucata negativa")
            << u"txtSucata"_s << u"-0,1"_s << u"A sucata deve ser um número de 0 a 10 m."_s;
        QTest::newRow("tempo enorme")
            << u"txtTempo"_s << u"9e12"_s
            << u"O tempo máximo da busca deve ser um número de 0 a 600 s."_s;
        QTest::newRow("tempo não numérico")
            << u"txtTempo"_s << u"dois"_s
            << u"O tempo máximo da busca deve ser um número de 0 a 600 s."_s;
    }
    void recusaForaDaFaixa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        app::frmCorte f;
        f.findChild<QComboBox*>(u"cboPlano"_s)->setCurrentIndex(1);
        digitar(f, campo, texto);
        ui::DialogosRoteiro roteiro;
        {
            ui::DialogosNoEscopo escopo(&roteiro);
            QVERIFY(!f.Gravar());
        }
        QCOMPARE(roteiro.mensagens.size(), 1);
        QCOMPARE(roteiro.mensagens.first().texto, mensagem);
        // The refusal writes nothing: the file removed in init is still missing, and otimizado
        // stays false even though index 1 was chosen on the form.
        QVERIFY(!QFile::exists(files::arquivoConfiguracao()));
        QVERIFY(!calc::lerConfiguracaoCorte().otimizado);
    }
};

QTEST_MAIN(tst_FrmCorte)
#include "tst_frmcorte.moc"
