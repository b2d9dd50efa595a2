// The accessory form: its checks (an invalid value stores nothing), the
// supplier option stored in every row with the codes shown under its caption,
// and the raise of every price in one transaction.

#include "catalogue/frmacessorios.h"
#include "db/bancoteste.h"
#include "forms/apoio.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using catalogue::frmAcessorios;

namespace {

// Seeds one accessory row straight into the table before any form opens, so the form's first load
// shows it. The description is always "Puxador" and the IPI 5, so only the key, the Alcan code and
// the cost price vary between tests.
void acessorio(qint64 chave, const QString& alcan, double preco)
{
    apoio::inserir(u"acessorios"_s, {{u"código acessorio"_s, chave},
                                     {u"alcan"_s, alcan},
                                     {u"descrição"_s, u"Puxador"_s},
                                     {u"un/pç/pr/Mt"_s, u"UN"_s},
                                     {u"pç/rolo/embg/pr"_s, u"PÇ"_s},
                                     {u"quantidade final emb/rolo"_s, 1},
                                     {u"precocusto"_s, preco},
                                     {u"ipi"_s, 5}});
}

// Reads one stored column of the accessory with this key from the database, so the checks see what
// was written, not what the form still displays.
QVariant coluna(qint64 chave, const QString& c)
{
    return apoio::valor(u"acessorios"_s, c, u"código acessorio"_s, chave);
}

} // namespace

class TestFrmAcessorios : public QObject {
    Q_OBJECT

private:
    // Each test gets its own temporary database and dialog script in init(). cleanup() destroys
    // the scope first, because it holds a raw pointer to the script. Then the script, then the
    // database.
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

    // Looks a child up by object name, as a QLineEdit unless another type is given. A missing
    // control aborts the whole run with its name, instead of dereferencing null later.
    template <class T = QLineEdit> static T* controle(QWidget& f, const QString& nome)
    {
        auto* e = f.findChild<T*>(nome);
        if (!e)
            qFatal("control %s missing", qPrintable(nome));
        return e;
    }
    // Fills only the required text and combo fields. Price and IPI stay empty, and
    // marcaEmTodasAsLinhas checks that an empty price and IPI are stored as 0.
    static void preencher(frmAcessorios& f)
    {
        controle(f, u"txtAlcan"_s)->setText(u"K-100"_s);
        controle(f, u"txtDescricao"_s)->setText(u"Fechadura"_s);
        controle<QComboBox>(f, u"cboUN"_s)->setCurrentText(u"PÇ"_s);
        controle<QComboBox>(f, u"cboPC"_s)->setCurrentText(u"EMBG"_s);
        controle(f, u"txtQtd"_s)->setText(u"10"_s);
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

    // Every check refuses the whole save: nothing is stored.
    void verificacoes_data()
    {
        // Each row spoils one control of an otherwise valid form and names the single message
        // expected. Numeric fields expect the wording built by ui::mensagemNumeroInvalido from the
        // caption and the raw text, so "2,5a" is refused as a whole rather than read as 2.5.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("código") << u"txtAlcan"_s << u" "_s
                                << u"Preencha corretamente o código do acessório Alcan."_s;
        QTest::newRow("descrição")
            << u"txtDescricao"_s << u""_s << u"Preencha corretamente a Descrição."_s;
        QTest::newRow("un") << u"cboUN"_s << u" "_s
                            << u"Preencha corretamente o campo Un/Pç/Par/Mt."_s;
        QTest::newRow("pç") << u"cboPC"_s << u" "_s
                            << u"Preencha corretamente o campo Pç/Rolo/Emb/Par."_s;
        QTest::newRow("qtd") << u"txtQtd"_s << u"x"_s
                             << ui::mensagemNumeroInvalido(u"Qtd final Emb/Rolo"_s, u"x"_s);
        QTest::newRow("preço") << u"txtPrcCusto"_s << u"2,5a"_s
                               << ui::mensagemNumeroInvalido(u"Preço Custo"_s, u"2,5a"_s);
        QTest::newRow("ipi") << u"txtIPI"_s << u"abc"_s
                             << ui::mensagemNumeroInvalido(u"IPI"_s, u"abc"_s);
    }
    void verificacoes()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        frmAcessorios f;
        f.show();
        f.Incluir();
        preencher(f);
        // cboUN and cboPC are combo boxes and take the text through setCurrentText. Every other
        // named control is reached as a QLineEdit.
        if (auto* c = f.findChild<QComboBox*>(campo))
            c->setCurrentText(texto);
        else
            controle(f, campo)->setText(texto);
        // After the refusal there must be exactly that one message and an empty table. The insert
        // must still be pending, so the user can correct the field and save again.
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->textos(), QStringList{mensagem});
        QCOMPARE(apoio::contar(u"acessorios"_s), 0);
        QVERIFY(f.inclusaoPendente());
    }

    // Each option stores its value in every row; the value names the code
    // column of the box with the same caption.
    void marcaEmTodasAsLinhas_data()
    {
        QTest::addColumn<int>("opcao");
        QTest::addColumn<QString>("marca");
        QTest::newRow("KORVALD") << 0 << u"Alcan"_s;
        QTest::newRow("Santa Marina") << 1 << u"Alcoa"_s;
        QTest::newRow("Blindex") << 2 << u"Udineze"_s;
        QTest::newRow("Outro") << 3 << u"Fermax"_s;
    }
    void marcaEmTodasAsLinhas()
    {
        QFETCH(int, opcao);
        QFETCH(QString, marca);
        // A pre-existing row makes Incluir propose key 2. The count of 2 under the chosen marca
        // then proves the option was also written over the older row, not only the new one.
        acessorio(1, u"A-1"_s, 2);
        frmAcessorios f;
        f.Incluir();
        QCOMPARE(controle(f, u"txtCodigo"_s)->text(), u"2"_s);
        preencher(f);
        controle<QRadioButton>(f, u"optMarca"_s + QString::number(opcao))->setChecked(true);
        QVERIFY(f.Gravar());
        QCOMPARE(apoio::contar(u"acessorios"_s, u"marca = ?"_s, {marca}), 2);
        QCOMPARE(coluna(2, u"precocusto"_s).toDouble(), 0.0); // empty price
        QCOMPARE(coluna(2, u"ipi"_s).toDouble(), 0.0);        // empty IPI
        // Going back to the seeded first row must still show the chosen option checked, so the
        // option is read back from the stored rows.
        f.Primeiro();
        QVERIFY(controle<QRadioButton>(f, u"optMarca"_s + QString::number(opcao))->isChecked());
    }

    // Row 1 costs 2 and row 2 costs 10. Row 2 is checked as preco1 / 2 x 10, the same factor
    // applied to both. "2,5" takes a decimal comma: 2 x 1.025 = 2.05. "1.000" takes a thousands
    // dot: 2 x 11 = 22. A refused text still shows the confirmation first, then the invalid-number
    // message, and changes nothing.
    void acrescerPrecos_data()
    {
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<ui::Resposta>("resposta");
        QTest::addColumn<double>("preco1");
        QTest::addColumn<QStringList>("mensagens");
        const QString pergunta = u"Você está prestes a alterar todos os preços dos acessórios. "
                                 u"Deseja continuar ? "_s;
        QTest::newRow("10%") << u"10"_s << ui::Resposta::Sim << 2.2
                             << QStringList{pergunta,
                                            u"Suas alterações foram feitas com sucesso."_s};
        QTest::newRow("2,5%") << u"2,5"_s << ui::Resposta::Sim << 2.05
                              << QStringList{pergunta,
                                             u"Suas alterações foram feitas com sucesso."_s};
        QTest::newRow("não") << u"10"_s << ui::Resposta::Nao << 2.0 << QStringList{pergunta};
        QTest::newRow("vazio") << u""_s << ui::Resposta::Sim << 2.0 << QStringList{pergunta};
        QTest::newRow("milhar") << u"1.000"_s << ui::Resposta::Sim << 22.0
                                << QStringList{pergunta,
                                               u"Suas alterações foram feitas com sucesso."_s};
        for (const QString& t : {u"dez"_s, u"1.0,5"_s})
            QTest::newRow(qPrintable(u"recusado "_s + t))
                << t << ui::Resposta::Sim << 2.0
                << QStringList{pergunta, ui::mensagemNumeroInvalido(u"Acrescer em %"_s, t)};
    }
    void acrescerPrecos()
    {
        QFETCH(QString, percentual);
        QFETCH(ui::Resposta, resposta);
        QFETCH(double, preco1);
        QFETCH(QStringList, mensagens);
        acessorio(1, u"A-1"_s, 2);
        acessorio(2, u"A-2"_s, 10);
        frmAcessorios f;
        controle(f, u"txtAlterar"_s)->setText(percentual);
        dialogos_->responder({resposta});
        f.AlteraP();
        QCOMPARE(dialogos_->textos(), mensagens);
        // esperas counts busy-pointer waits still open, and it must be back to 0 on every path,
        // the refused ones included.
        QCOMPARE(dialogos_->esperas, 0);
        QCOMPARE(coluna(1, u"precocusto"_s).toDouble(), preco1);
        QCOMPARE(coluna(2, u"precocusto"_s).toDouble(), preco1 / 2.0 * 10.0);
    }

    // Unsaved fields meet the raise first: saved (Sim) or dropped (Não)
    // before any price moves, never written back over the raised price when
    // the window closes; Cancelar raises nothing.
    void acrescerComAlteracoesNaoGravadas_data()
    {
        // Sim stores the typed price 5 and then raises it by 10 % to 5.5. Não drops the typed
        // price, so the stored 2 becomes 2.2. Cancelar leaves both rows as they were.
        QTest::addColumn<ui::Resposta>("gravar");
        QTest::addColumn<double>("preco1");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("Sim grava e acresce") << ui::Resposta::Sim << 5.5 << u"Trinco"_s;
        QTest::newRow("Não descarta e acresce") << ui::Resposta::Nao << 2.2 << u"Puxador"_s;
        QTest::newRow("Cancelar não acresce") << ui::Resposta::Cancelar << 2.0 << u"Puxador"_s;
    }
    void acrescerComAlteracoesNaoGravadas()
    {
        QFETCH(ui::Resposta, gravar);
        QFETCH(double, preco1);
        QFETCH(QString, descricao);
        acessorio(1, u"A-1"_s, 2);
        acessorio(2, u"A-2"_s, 10);
        frmAcessorios f;
        f.show();
        controle(f, u"txtPrcCusto"_s)->setText(u"5"_s);
        controle(f, u"txtDescricao"_s)->setText(u"Trinco"_s);
        controle(f, u"txtAlterar"_s)->setText(u"10"_s);
        // The first scripted answer goes to the save question. The others cover the raise
        // confirmation and the dialogs after it. The save question must appear only once, so the
        // pending edit is settled before the raise and not asked about again.
        dialogos_->responder({gravar, ui::Resposta::Sim, ui::Resposta::Ok, ui::Resposta::Sim});
        f.AlteraP();
        const QStringList textos = dialogos_->textos();
        QCOMPARE(textos.first(), u"Deseja gravar as alterações?"_s);
        QCOMPARE(textos.count(u"Deseja gravar as alterações?"_s), 1);
        // After a Sim or Não the form has closed; only Cancelar leaves it open.
        QVERIFY(!f.isVisible() || gravar == ui::Resposta::Cancelar);
        QCOMPARE(coluna(1, u"precocusto"_s).toDouble(), preco1);
        QCOMPARE(coluna(1, u"descrição"_s).toString(), descricao);
        QCOMPARE(coluna(2, u"precocusto"_s).toDouble(),
                 gravar == ui::Resposta::Cancelar ? 10.0 : 11.0);
    }

    // The lowercase entry "b-2" finds the row whose Alcan code is "B-2", key 2. The delete
    // question names that Alcan code, and answering Sim leaves one row.
    void pesquisarEExcluir()
    {
        acessorio(1, u"A-1"_s, 2);
        acessorio(2, u"B-2"_s, 3);
        frmAcessorios f;
        dialogos_->responderEntrada(u"b-2"_s);
        f.Pesquisar();
        QCOMPARE(controle(f, u"txtCodigo"_s)->text(), u"2"_s);
        dialogos_->responder({ui::Resposta::Sim});
        f.Excluir();
        QCOMPARE(dialogos_->textos(),
                 QStringList{u"Deseja realmente excluir o acessório Alcan código B-2?"_s});
        QCOMPARE(apoio::contar(u"acessorios"_s), 1);
    }
};

// QTEST_MAIN rather than the GUI-less variant, because the form and its widgets need a
// QApplication.
QTEST_MAIN(TestFrmAcessorios)
#include "tst_frmacessorios.moc"
