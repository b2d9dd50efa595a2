// The price tables and the workshop's settings: a mistyped price is refused
// and nothing changes, a save into an empty table creates the row, the grids
// store each cell and can add rows; the settings row holds the pictures.

#include "catalogue/frmconfig.h"
#include "catalogue/frmprecos.h"
#include "db/bancoteste.h"
#include "forms/apoio.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using apoio::caixa;
using namespace catalogue;

// Each test builds its own form against a fresh database, and every dialog is scripted through
// dialogos_.
class TestFrmPrecos : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

    // Reads one column of the aluminium price table, which has no key. The checks hold it to one
    // row, and this reads that row.
    static QVariant preco(const QString& coluna)
    {
        return db::escalar(db::ConexaoBanco::banco(),
                           u"SELECT "_s + db::id(coluna) + u" FROM \"precos aluminio\""_s)
            .valor();
    }

private Q_SLOTS:
    void init()
    {
        // A new empty database for each test function and data row.
        banco_ = std::make_unique<db::BancoTemporario>();
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
        dialogos_ = std::make_unique<ui::DialogosRoteiro>();
        escopo_ = std::make_unique<ui::DialogosNoEscopo>(dialogos_.get());
    }
    void cleanup()
    {
        // Reverse order of init, so the scope is dropped before the script it points at.
        escopo_.reset();
        dialogos_.reset();
        banco_.reset();
    }

    void aluminio_data()
    {
        QTest::addColumn<QString>("uzin"); // typed cash price of "Uzin"
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("colado"); // pasted: the box keeps its dots
        QTest::addColumn<double>("gravado");
        // The dot is typed key by key and turns into a comma. After the save the box shows "12,5"
        // and 12.5 is stored.
        QTest::newRow("ponto vira vírgula") << u"12.5"_s << QString() << false << 12.5;
        // When pasted, the box keeps "1.212,5". The dot groups thousands, so 1212.5 is stored.
        QTest::newRow("colado com milhar") << u"1.212,5"_s << QString() << true << 1212.5;
        // An empty cash price has its own message, not the one for an invalid number.
        QTest::newRow("vazio") << u""_s << u"Preencha corretamente o preço Usinado à vista."_s
                               << false << 0.0;
        QTest::newRow("letras") << u"12,5x"_s
                                << ui::mensagemNumeroInvalido(u"Uzin - R$ à vista"_s, u"12,5x"_s)
                                << false << 0.0;
        // Pasted "1.21,5" has two digits after the thousands dot, so it is refused.
        QTest::newRow("colado mal agrupado")
            << u"1.21,5"_s << ui::mensagemNumeroInvalido(u"Uzin - R$ à vista"_s, u"1.21,5"_s)
            << true << 0.0;
    }
    void aluminio()
    {
        QFETCH(QString, uzin);
        QFETCH(QString, mensagem);
        QFETCH(bool, colado);
        QFETCH(double, gravado);
        frmPrcAluminios f;
        f.show();
        // The first term price box starts disabled.
        QVERIFY(!caixa(f, u"txtTUB02"_s)->isEnabled());
        // The other cash prices are filled, so only the Uzin price decides the result.
        for (const char16_t* c : {u"txtTUB01", u"txtSOL01", u"txtSOLN01", u"txtCM01"})
            caixa(f, QString::fromUtf16(c))->setText(u"10"_s);
        // setText stands for pasting and keyClicks for typing. Only typed keys turn a dot into a
        // comma.
        if (colado)
            caixa(f, u"txtUZ01"_s)->setText(uzin);
        else
            QTest::keyClicks(caixa(f, u"txtUZ01"_s), uzin);
        const bool gravou = f.Gravar();
        if (!mensagem.isEmpty()) {
            QVERIFY(!gravou);
            QCOMPARE(dialogos_->textos(), QStringList{mensagem});
            QCOMPARE(f.focusWidget(), caixa(f, u"txtUZ01"_s));
            // A refused save leaves the table empty.
            QCOMPARE(apoio::contar(u"precos aluminio"_s), 0);
            return;
        }
        // An empty table gets its row; term prices left empty are 0.
        QVERIFY(gravou);
        QCOMPARE(caixa(f, u"txtUZ01"_s)->text(), colado ? uzin : u"12,5"_s);
        QCOMPARE(apoio::contar(u"precos aluminio"_s), 1);
        QCOMPARE(preco(u"usinado"_s).toDouble(), gravado);
        // A term price left empty is stored as 0 and the box then shows "0".
        QCOMPARE(preco(u"Cm2_5"_s).toDouble(), 0.0);
        QCOMPARE(caixa(f, u"txtCM05"_s)->text(), u"0"_s);
        // A second save updates the same row and adds none. A new form then loads the saved value.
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
        // The stored 30.0 is shown as "30,00" under a header with its unit.
        QCOMPARE(m->data(m->index(0, 1)).toString(), u"30,00"_s);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), u"Preço (R$/m²)"_s);
        // "3O,5" has a letter O in place of a zero. setData fails, one message is shown and the
        // stored price stays 30.
        QVERIFY(!m->setData(m->index(0, 1), u"3O,5"_s));
        QCOMPARE(dialogos_->textos(),
                 QStringList{ui::mensagemNumeroInvalido(u"Preço (R$/m²)"_s, u"3O,5"_s)});
        QCOMPARE(apoio::valor(u"precos vidros"_s, u"Preco"_s, u"vidro"_s, u"Comum 4"_s).toDouble(),
                 30.0);
        QVERIFY(m->setData(m->index(0, 1), u"31,5"_s));
        QCOMPARE(apoio::valor(u"precos vidros"_s, u"Preco"_s, u"vidro"_s, u"Comum 4"_s).toDouble(),
                 31.5);

        // Incluir asks for the glass name and adds it to both the table and the grid.
        dialogos_->responderEntrada(u"Temperado 8"_s);
        f.Incluir();
        QCOMPARE(apoio::contar(u"precos vidros"_s), 2);
        QCOMPARE(m->rowCount(), 2);
        dialogos_->limpar();
        // Names are compared without case, and the message quotes the name as it was typed.
        dialogos_->responderEntrada(u"comum 4"_s);
        f.Incluir();
        QCOMPARE(dialogos_->textos(), QStringList{u"O vidro comum 4 já está cadastrado."_s});
        QCOMPARE(apoio::contar(u"precos vidros"_s), 2);
    }

    void gradeDeAcabamentos()
    {
        frmPrcAnodiz f;
        // Two inserts into an empty table. Row 1 of the grid is the row with seq 2, as the check
        // below shows.
        f.Incluir();
        f.Incluir();
        QAbstractItemModel* m = f.grade()->model();
        QCOMPARE(m->rowCount(), 2);
        QVERIFY(m->setData(m->index(1, 1), u"Preto"_s));
        QCOMPARE(
            apoio::valor(u"precos anodizacao"_s, u"Anodização/Pintura"_s, u"seq"_s, 2).toString(),
            u"Preto"_s);
        f.grade()->setCurrentIndex(m->index(0, 0));
        // The delete question defaults to "Não" and the script answers "Sim", so one of the two
        // rows is left.
        dialogos_->responder({ui::Resposta::Sim});
        f.Excluir();
        QCOMPARE(dialogos_->mensagens.first().padrao, std::optional(ui::Resposta::Nao));
        QCOMPARE(apoio::contar(u"precos anodizacao"_s), 1);
    }

    // The key cells: never blank, 0, a fraction or another row's key; the
    // grid and the table keep the old key after the message.
    void chavesDasGrades_data()
    {
        // false selects the finish grid and true the glass grid.
        QTest::addColumn<bool>("vidros");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        const QString numero =
            u"O número do acabamento deve ser um número inteiro maior que zero."_s;
        QTest::newRow("acabamento em branco")
            << false << u"  "_s << u"Preencha corretamente o número do acabamento."_s;
        // A key of 0, a negative key and a fraction all get the same message.
        QTest::newRow("acabamento 0") << false << u"0"_s << numero;
        QTest::newRow("acabamento negativo") << false << u"-3"_s << numero;
        QTest::newRow("acabamento fração") << false << u"1,5"_s << numero;
        // 2 is the key of the other finish row.
        QTest::newRow("acabamento repetido")
            << false << u"2"_s << u"O número do acabamento 2 já está cadastrado."_s;
        QTest::newRow("vidro em branco") << true << u""_s << u"Preencha corretamente o vidro."_s;
        // The name is checked without case against "Temperado 8".
        QTest::newRow("vidro repetido")
            << true << u"temperado 8"_s << u"O vidro temperado 8 já está cadastrado."_s;
    }
    void chavesDasGrades()
    {
        QFETCH(bool, vidros);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        apoio::inserir(u"precos vidros"_s, {{u"vidro"_s, u"Comum 4"_s}, {u"Preco"_s, 30.0}});
        apoio::inserir(u"precos vidros"_s, {{u"vidro"_s, u"Temperado 8"_s}, {u"Preco"_s, 90.0}});
        apoio::inserir(u"precos anodizacao"_s, {{u"seq"_s, 1}, {u"cor"_s, u"Natural"_s}});
        apoio::inserir(u"precos anodizacao"_s, {{u"seq"_s, 2}, {u"cor"_s, u"Preto"_s}});
        // One pointer to the shared base type lets the same test body drive either grid.
        std::unique_ptr<FormularioTabelaPrecos> f;
        if (vidros)
            f = std::make_unique<frmPrcVidros>();
        else
            f = std::make_unique<frmPrcAnodiz>();
        QAbstractItemModel* m = f->grade()->model();
        const QString antes = m->data(m->index(0, 0)).toString();
        // Cell (0,0) is the key of the first row, which the counts below show was not moved.
        QVERIFY(!m->setData(m->index(0, 0), digitado));
        QCOMPARE(dialogos_->textos(), QStringList{mensagem});
        // The grid shows the old key again, not the refused text.
        QCOMPARE(m->data(m->index(0, 0)).toString(), antes);
        QCOMPARE(apoio::contar(u"precos vidros"_s, u"vidro = 'Comum 4'"_s), 1);
        QCOMPARE(apoio::contar(u"precos anodizacao"_s, u"seq IN (1, 2)"_s), 2);
    }

    // A glass renamed or a finish renumbered in the grid: the quotes and
    // orders that name it follow, so they keep their price.
    void chaveMudadaVaiAosOrcamentos()
    {
        apoio::inserir(u"precos vidros"_s, {{u"vidro"_s, u"Comum 4"_s}, {u"Preco"_s, 30.0}});
        apoio::inserir(u"precos anodizacao"_s, {{u"seq"_s, 2}, {u"cor"_s, u"Preto"_s}});
        // One sale names the glass "Comum 4" and finish 2.
        apoio::inserir(
            u"vendas"_s,
            {{u"sequencia vendas"_s, 1}, {u"Vidro"_s, u"Comum 4"_s}, {u"tipo pintura"_s, 2}});
        for (const QString& t : {u"itens vendas"_s, u"itens vendas calculo"_s})
            apoio::inserir(
                t, {{t == u"itens vendas"_s ? u"Sequencia item venda"_s : u"sequencia item venda"_s,
                     1},
                    {u"codigo venda"_s, 1},
                    {u"vidro"_s, u"comum 4"_s}});
        apoio::inserir(u"pedido"_s,
                       {{u"numero pedido"_s, 1}, {u"cor anodizacao"_s, u"2 - Preto - - - A"_s}});
        // The colour text of order 2 starts with "21". Only order 1, whose text starts with "2 -
        // ", follows the change.
        apoio::inserir(u"pedido"_s,
                       {{u"numero pedido"_s, 2}, {u"cor anodizacao"_s, u"21 - Azul - - - A"_s}});
        {
            frmPrcVidros f;
            QAbstractItemModel* m = f.grade()->model();
            QVERIFY(m->setData(m->index(0, 0), u"Incolor 4"_s));
        }
        QCOMPARE(apoio::contar(u"precos vidros"_s, u"vidro = 'Incolor 4'"_s), 1);
        QCOMPARE(apoio::contar(u"vendas"_s, u"\"Vidro\" = 'Incolor 4'"_s), 1);
        QCOMPARE(apoio::contar(u"itens vendas"_s, u"vidro = 'Incolor 4'"_s), 1);
        QCOMPARE(apoio::contar(u"itens vendas calculo"_s, u"vidro = 'Incolor 4'"_s), 1);
        {
            frmPrcAnodiz f;
            QAbstractItemModel* m = f.grade()->model();
            QVERIFY(m->setData(m->index(0, 0), u"5"_s));
            // The grid shows the new key once it is accepted.
            QCOMPARE(m->data(m->index(0, 0)).toString(), u"5"_s);
        }
        QVERIFY(dialogos_->mensagens.isEmpty());
        QCOMPARE(apoio::contar(u"vendas"_s, u"\"tipo pintura\" = 5"_s), 1);
        // Only the leading number of the colour text changes; the rest stays as it was.
        QCOMPARE(apoio::valor(u"pedido"_s, u"cor anodizacao"_s, u"numero pedido"_s, 1).toString(),
                 u"5 - Preto - - - A"_s);
        QCOMPARE(apoio::valor(u"pedido"_s, u"cor anodizacao"_s, u"numero pedido"_s, 2).toString(),
                 u"21 - Azul - - - A"_s);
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
        // Without a phone the save is refused and no settings row is created.
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->textos(), QStringList{u"Preencha corretamente o Telefone."_s});
        QCOMPARE(apoio::contar(u"configurações"_s), 0);

        caixa(f, u"txtTelefone"_s)->setText(u"19 3333-0000"_s);
        caixa(f, u"txtFax"_s)->setText(u"19 3333-0001"_s);
        dialogos_->responderArquivo(arquivo);
        // The logo is chosen through the scripted file dialog.
        QVERIFY(QMetaObject::invokeMethod(f.findChild<QObject*>(u"cmdPic"_s), "click"));
        QVERIFY(f.Gravar()); // the first save creates the row
        QVERIFY(f.Gravar());
        // Two saves still leave one settings row.
        QCOMPARE(apoio::contar(u"configurações"_s), 1);
        const QVariant logo =
            db::escalar(db::ConexaoBanco::banco(), u"SELECT logotipo FROM \"configurações\""_s)
                .valor();
        // The logo is stored as image bytes that load back at their 6x3 size.
        QCOMPARE(QImage::fromData(logo.toByteArray()).size(), QSize(6, 3));

        frmConfig outra;
        QCOMPARE(caixa(outra, u"txtNomeEmpresa"_s)->text(), u"Vidraçaria D'Oeste"_s);
        // The state was never set in this test, yet a fresh form shows "SP".
        QCOMPARE(outra.findChild<QComboBox*>(u"cboEstado"_s)->currentText(), u"SP"_s);
        // A fresh form loads the stored logo into its picture label.
        QVERIFY(!outra.findChild<QLabel*>(u"picLogo"_s)->pixmap().isNull());
    }
};

// Runs every private slot as a test, with init and cleanup around each function and each data row.
QTEST_MAIN(TestFrmPrecos)
#include "tst_frmprecos.moc"
