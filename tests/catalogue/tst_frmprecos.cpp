// The price tables and the workshop's settings: a mistyped price is refused
// and nothing changes, a save into an empty table creates the row, the grids
// store each cell and can add rows; the settings row holds the pictures.

#include "apoio.h"
#include "catalogue/frmconfig.h"
#include "catalogue/frmprecos.h"
#include "db/bancoteste.h"
#include "platform/ui/dialogos.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace cadastro;

class TestFrmPrecos : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

    static QLineEdit* caixa(QWidget& f, const QString& nome)
    {
        auto* e = f.findChild<QLineEdit*>(nome);
        if (!e)
            qFatal("control %s missing", qPrintable(nome));
        return e;
    }
    static QVariant preco(const QString& coluna)
    {
        return db::escalar(db::ConexaoBanco::banco(),
                           u"SELECT "_s + db::id(coluna) + u" FROM \"precos aluminio\""_s);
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

    void aluminio_data()
    {
        QTest::addColumn<QString>("uzin"); // typed cash price of "Uzin"
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("ponto vira vírgula") << u"12.5"_s << QString();
        QTest::newRow("vazio") << u""_s << u"Preencha corretamente o preço Usinado à vista."_s;
        QTest::newRow("letras") << u"12,5x"_s
                                << u"Preencha corretamente o preço Usinado à vista."_s;
    }
    void aluminio()
    {
        QFETCH(QString, uzin);
        QFETCH(QString, mensagem);
        frmPrcAluminios f;
        f.show();
        QVERIFY(!caixa(f, u"txtTUB02"_s)->isEnabled());
        for (const char16_t* c : {u"txtTUB01", u"txtSOL01", u"txtSOLN01", u"txtCM01"})
            caixa(f, QString::fromUtf16(c))->setText(u"10"_s);
        QTest::keyClicks(caixa(f, u"txtUZ01"_s), uzin);
        const bool gravou = f.Gravar();
        if (!mensagem.isEmpty()) {
            QVERIFY(!gravou);
            QCOMPARE(dialogos_->textos(), QStringList{mensagem});
            QCOMPARE(f.focusWidget(), caixa(f, u"txtUZ01"_s));
            QCOMPARE(apoio::contar(u"precos aluminio"_s), 0);
            return;
        }
        // An empty table gets its row; term prices left empty are 0.
        QVERIFY(gravou);
        QCOMPARE(caixa(f, u"txtUZ01"_s)->text(), u"12,5"_s);
        QCOMPARE(apoio::contar(u"precos aluminio"_s), 1);
        QCOMPARE(preco(u"usinado"_s).toDouble(), 12.5);
        QCOMPARE(preco(u"Cm2_5"_s).toDouble(), 0.0);
        QCOMPARE(caixa(f, u"txtCM05"_s)->text(), u"0"_s);
        caixa(f, u"txtTUB01"_s)->setText(u"11"_s);
        QVERIFY(f.Gravar());
        QCOMPARE(apoio::contar(u"precos aluminio"_s), 1);
        frmPrcAluminios outra;
        QCOMPARE(caixa(outra, u"txtTUB01"_s)->text(), u"11"_s);
    }

    // Glass grid: a new type can be added; a price with letters is refused
    // and nothing changes; a price typed with a comma is stored.
    void gradeDeVidros()
    {
        apoio::inserir(u"precos vidros"_s, {{u"vidro"_s, u"Comum 4"_s}, {u"Preco"_s, 30.0}});
        frmPrcVidros f;
        QAbstractItemModel* m = f.grade()->model();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->data(m->index(0, 1)).toString(), u"30"_s);
        QVERIFY(!m->setData(m->index(0, 1), u"3O,5"_s));
        QCOMPARE(dialogos_->textos(), QStringList{u"Digite um número válido."_s});
        QCOMPARE(apoio::valor(u"precos vidros"_s, u"Preco"_s, u"vidro"_s, u"Comum 4"_s).toDouble(),
                 30.0);
        QVERIFY(m->setData(m->index(0, 1), u"31,5"_s));
        QCOMPARE(apoio::valor(u"precos vidros"_s, u"Preco"_s, u"vidro"_s, u"Comum 4"_s).toDouble(),
                 31.5);

        dialogos_->responderEntrada(u"Temperado 8"_s);
        f.Incluir();
        QCOMPARE(apoio::contar(u"precos vidros"_s), 2);
        QCOMPARE(m->rowCount(), 2);
        dialogos_->limpar();
        dialogos_->responderEntrada(u"comum 4"_s);
        f.Incluir();
        QCOMPARE(dialogos_->textos(), QStringList{u"O vidro comum 4 já está cadastrado."_s});
        QCOMPARE(apoio::contar(u"precos vidros"_s), 2);
    }

    void gradeDeAcabamentos()
    {
        frmPrcAnodiz f;
        f.Incluir();
        f.Incluir();
        QAbstractItemModel* m = f.grade()->model();
        QCOMPARE(m->rowCount(), 2);
        QVERIFY(m->setData(m->index(1, 1), u"Preto"_s));
        QCOMPARE(
            apoio::valor(u"precos anodizacao"_s, u"Anodização/Pintura"_s, u"seq"_s, 2).toString(),
            u"Preto"_s);
        f.grade()->setCurrentIndex(m->index(0, 0));
        dialogos_->responder({ui::Resposta::Sim});
        f.Excluir();
        QCOMPARE(dialogos_->mensagens.first().padrao, std::optional(ui::Resposta::Nao));
        QCOMPARE(apoio::contar(u"precos anodizacao"_s), 1);
    }

    void configuracoes()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(u"logo.png"_s);
        QImage img(6, 3, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(arquivo));

        frmConfig f;
        f.show();
        QCOMPARE(f.windowTitle(), u"Configurações"_s);
        caixa(f, u"txtNomeEmpresa"_s)->setText(u"Vidraçaria D'Oeste"_s);
        caixa(f, u"txtEndereco"_s)->setText(u"Rua 1"_s);
        caixa(f, u"txtCidade"_s)->setText(u"Campinas"_s);
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->textos(), QStringList{u"Preencha corretamente o Telefone."_s});
        QCOMPARE(apoio::contar(u"configurações"_s), 0);

        caixa(f, u"txtTelefone"_s)->setText(u"19 3333-0000"_s);
        caixa(f, u"txtFax"_s)->setText(u"19 3333-0001"_s);
        dialogos_->responderArquivo(arquivo);
        QVERIFY(QMetaObject::invokeMethod(f.findChild<QObject*>(u"cmdPic"_s), "click"));
        QVERIFY(f.Gravar()); // the first save creates the row
        QVERIFY(f.Gravar());
        QCOMPARE(apoio::contar(u"configurações"_s), 1);
        const QVariant logo =
            db::escalar(db::ConexaoBanco::banco(), u"SELECT logotipo FROM \"configurações\""_s);
        QCOMPARE(QImage::fromData(logo.toByteArray()).size(), QSize(6, 3));

        frmConfig outra;
        QCOMPARE(caixa(outra, u"txtNomeEmpresa"_s)->text(), u"Vidraçaria D'Oeste"_s);
        QCOMPARE(outra.findChild<QComboBox*>(u"cboEstado"_s)->currentText(), u"SP"_s);
        QVERIFY(!outra.findChild<QLabel*>(u"picLogo"_s)->pixmap().isNull());
    }
};

QTEST_MAIN(TestFrmPrecos)
#include "tst_frmprecos.moc"
