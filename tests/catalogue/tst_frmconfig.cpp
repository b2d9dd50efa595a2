// The company settings: what a workshop may lack is optional, telephones
// are kept whole, and every missing field is named in one message.

#include "catalogue/frmconfig.h"
#include "db/bancoteste.h"
#include "forms/apoio.h"
#include "platform/ui/dialogos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using apoio::caixa;
using catalogue::frmConfig;

class TestFrmConfig : public QObject {
    Q_OBJECT

private:
    // Each test gets a fresh temporary database from init, so rows saved by one test never reach
    // the next.
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    // Holds a raw pointer to dialogos_, which is why cleanup resets it before dialogos_.
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

    // Reads one column of the configurações table through a scalar query; the column and table
    // names are passed through db::id because they contain spaces and accented letters.
    static QVariant valor(const QString& coluna)
    {
        return db::escalar(db::ConexaoBanco::banco(),
                           u"SELECT "_s + db::id(coluna) + u" FROM "_s + db::id(u"configurações"))
            .valor();
    }

private Q_SLOTS:
    void init()
    {
        banco_ = std::make_unique<db::BancoTemporario>();
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
        dialogos_ = std::make_unique<ui::DialogosRoteiro>();
        escopo_ = std::make_unique<ui::DialogosNoEscopo>(dialogos_.get());
    }
    void cleanup()
    {
        escopo_.reset();
        dialogos_.reset();
        banco_.reset();
    }

    void semFaxComCelularERamal()
    {
        frmConfig f;
        f.show();
        caixa(f, u"txtNomeEmpresa"_s)->setText(u"Vidraçaria D'Oeste"_s);
        caixa(f, u"txtEndereco"_s)->setText(u"Rua 1"_s);
        caixa(f, u"txtCidade"_s)->setText(u"Campinas"_s);
        const QString telefone = u"(19) 99876-5432 ramal 210"_s;
        // Typed key by key rather than set, so the check below shows the field accepted the whole
        // mobile number with its extension, nothing cut off.
        QTest::keyClicks(caixa(f, u"txtTelefone"_s), telefone);
        QCOMPARE(caixa(f, u"txtTelefone"_s)->text(), telefone);
        QVERIFY(f.Gravar());
        QVERIFY(dialogos_->mensagens.isEmpty());
        QCOMPARE(valor(u"telefone empresa"_s).toString(), telefone);
        // The fax box was never filled, yet the save succeeded and stored it empty.
        QVERIFY(valor(u"fax empresa"_s).toString().isEmpty());
    }

    void faltasDeUmaVez()
    {
        frmConfig f;
        f.show();
        caixa(f, u"txtNomeEmpresa"_s)->setText(u"Vidraçaria"_s);
        // Only the name is filled, so the save must fail.
        QVERIFY(!f.Gravar());
        // All three missing fields arrive in one message, one per line, in the order Endereço,
        // Cidade, Telefone.
        QCOMPARE(dialogos_->textos(),
                 QStringList{u"Preencha corretamente o Endereço.\nPreencha corretamente a "
                             u"Cidade.\nPreencha corretamente o Telefone."_s});
        QCOMPARE(dialogos_->mensagens.first().titulo, u"Gravação"_s);
        // Focus lands on the first missing field.
        QCOMPARE(f.focusWidget(), caixa(f, u"txtEndereco"_s));
        // A failed save writes no row.
        QCOMPARE(apoio::contar(u"configurações"_s), 0);
    }
};

QTEST_MAIN(TestFrmConfig)
#include "tst_frmconfig.moc"
