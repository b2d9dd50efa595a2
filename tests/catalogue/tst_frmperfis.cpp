// The profile form: its checks, the stock rules of a code saved again (same
// length adds bars to that row only, another length adds a row), edits that
// touch one row, the bar weight, the picture stored with a new row, delete.

#include "catalogue/frmperfis.h"
#include "db/bancoteste.h"
#include "forms/apoio.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using apoio::caixa;
using catalogue::frmPerfis;

namespace {

// Inserts a profile row straight into the table with a chosen key, code, bar length, stock and
// weight. The species is always "SOL", so a later "TUB" in a row shows that the form rewrote it.
void perfil(qint64 chave, const QString& codigo, double medida, double qtatual, double grama = 1)
{
    apoio::inserir(u"perfil"_s, {{u"codigo perfil"_s, chave},
                                 {u"perfil"_s, codigo},
                                 {u"medida"_s, medida},
                                 {u"qtatual"_s, qtatual},
                                 {u"grama"_s, grama},
                                 {u"especie"_s, u"SOL"_s}});
}

// Reads one column of the profile row with the given key, so checks look at what was stored and
// not at what the form shows.
QVariant coluna(qint64 chave, const QString& c)
{
    return apoio::valor(u"perfil"_s, c, u"codigo perfil"_s, chave);
}

} // namespace

class TestFrmPerfis : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init and dropped by cleanup, so each test function and data row starts from an
    // empty profile table. In novoPerfil the seeded key 4 makes the new row key 5.
    std::unique_ptr<db::BancoTemporario> banco_;
    // Holds the scripted answers and records every message the form shows. The tests read the
    // record through textos() and mensagens.
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    // While this object lives, the form's dialogs go to dialogos_. It must be dropped before
    // dialogos_, which it points at.
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

    // Fills the fields of a new profile.
    static void preencher(frmPerfis& f, const QString& codigo, const QString& medida,
                          const QString& qtde, const QString& grama = u"1,5"_s)
    {
        // Only code, weight, length, stock and species are filled. Price and description stay
        // empty, which novoPerfil relies on.
        caixa(f, u"txtPerfil"_s)->setText(codigo);
        caixa(f, u"txtGrama"_s)->setText(grama);
        caixa(f, u"txtmedida"_s)->setText(medida);
        caixa(f, u"txtQtde"_s)->setText(qtde);
        // The species is a combo box, so it is set by its text. "TUB" differs from the seeded
        // "SOL", so rows this form wrote can be told apart.
        f.findChild<QComboBox*>(u"cboEspecie"_s)->setCurrentText(u"TUB"_s);
    }

private Q_SLOTS:
    // The database comes first, then the script, then the scope that points at the script.
    void init()
    {
        banco_ = std::make_unique<db::BancoTemporario>();
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
        dialogos_ = std::make_unique<ui::DialogosRoteiro>();
        escopo_ = std::make_unique<ui::DialogosNoEscopo>(dialogos_.get());
    }
    // Teardown runs in reverse order of init, so the scope never outlives the script it points at.
    void cleanup()
    {
        escopo_.reset();
        dialogos_.reset();
        banco_.reset();
    }

    // Each row starts from a valid form, breaks one field and gives the only message that must
    // appear.
    void verificacoes_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // A code of one space counts as unfilled.
        QTest::newRow("perfil") << u"txtPerfil"_s << u" "_s << u"Preencha corretamente o Perfil"_s;
        QTest::newRow("grama") << u"txtGrama"_s << u"x"_s
                               << ui::mensagemNumeroInvalido(u"Grama"_s, u"x"_s);
        QTest::newRow("espécie") << u"cboEspecie"_s << u" "_s
                                 << u"Preencha corretamente a Espécie"_s;
        QTest::newRow("medida") << u"txtmedida"_s << u""_s << u"Preencha corretamente a Medida"_s;
        QTest::newRow("qtde") << u"txtQtde"_s << u"dez"_s
                              << ui::mensagemNumeroInvalido(u"Qtde. Atual"_s, u"dez"_s);
        // The price may stay empty, but typed text must be a whole number. "1,2x" has trailing
        // letters.
        QTest::newRow("preço com letras")
            << u"txtprcmtbarra"_s << u"1,2x"_s
            << ui::mensagemNumeroInvalido(u"Preço por Metro"_s, u"1,2x"_s);
    }
    // A refused save must do four things: show one message titled "Gravação", put focus on the bad
    // field, keep the insert pending and write no row.
    void verificacoes()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        frmPerfis f;
        f.show();
        f.Incluir();
        preencher(f, u"SU-12"_s, u"6"_s, u"2"_s);
        // The species is the one combo box among the fields, so it can't go through caixa.
        if (campo == u"cboEspecie")
            f.findChild<QComboBox*>(campo)->setCurrentText(texto);
        else
            caixa(f, campo)->setText(texto);
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->textos(), QStringList{mensagem});
        QCOMPARE(dialogos_->mensagens.first().titulo, u"Gravação"_s);
        QCOMPARE(f.focusWidget(), f.findChild<QWidget*>(campo));
        QVERIFY(f.inclusaoPendente());
        QCOMPARE(apoio::contar(u"perfil"_s), 0);
    }

    void novoPerfil()
    {
        perfil(4, u"AB-01"_s, 6, 1);
        frmPerfis f;
        QCOMPARE(f.objectName(), u"frmPerfis"_s);
        QCOMPARE(f.windowTitle(), u"Perfis de Alumínio"_s);
        f.Incluir();
        QTest::keyClicks(caixa(f, u"txtPerfil"_s), u"su-12"_s);
        // Typed letters come out in upper case while the user types, not only when the row is
        // saved.
        QCOMPARE(caixa(f, u"txtPerfil"_s)->text(), u"SU-12"_s);
        preencher(f, u"SU-12"_s, u"6"_s, u"3"_s);
        QVERIFY(f.Gravar());
        // The new row takes key 5, the key after the seeded row 4.
        QCOMPARE(coluna(5, u"perfil"_s).toString(), u"SU-12"_s);
        // With the description left blank, perfilantigo takes the code.
        QCOMPARE(coluna(5, u"perfilantigo"_s).toString(), u"SU-12"_s); // blank description
        QCOMPARE(coluna(5, u"peso"_s).toDouble(), 0.0);                // empty price
        QCOMPARE(coluna(5, u"grama"_s).toDouble(), 1.5);
        QCOMPARE(coluna(5, u"especie"_s).toString(), u"TUB"_s);
        QVERIFY(dialogos_->mensagens.isEmpty());
        QVERIFY(!f.inclusaoPendente());
    }

    // Saving a code again: same length (compared as numbers) adds bars to
    // that row only; another length stores a further row.
    void regrasDeEstoque_data()
    {
        QTest::addColumn<QString>("medida");
        QTest::addColumn<ui::Resposta>("resposta");
        QTest::addColumn<double>("estoque6"); // stock of the 6 m row afterwards
        QTest::addColumn<int>("linhas");      // rows of the code afterwards
        QTest::addColumn<QStringList>("mensagens");
        // Worked numbers: the 6 m row has 4 bars and 2,5 more are typed, so the total is 6,5. The
        // question quotes the stored length 6 however the length was typed.
        const QString pergunta = u"O Perfil SU-12 cuja medida da barra é 6 tem atualmente 4 "
                                 u"barras. Deseja adicionar mais 2,5 e totalizar 6,5 barras?"_s;
        QTest::newRow("mesma medida, Sim")
            << u"6,0"_s << ui::Resposta::Sim << 6.5 << 2
            << QStringList{pergunta, u"Perfil salvo e quantidade de barras atualizada"_s};
        // "6.00" with a dot still matches the stored 6.
        QTest::newRow("mesma medida com ponto, Sim")
            << u"6.00"_s << ui::Resposta::Sim << 6.5 << 2
            << QStringList{pergunta, u"Perfil salvo e quantidade de barras atualizada"_s};
        // "Não" adds no bars and stores no row. Only the question is shown.
        QTest::newRow("mesma medida, Não")
            << u"6"_s << ui::Resposta::Nao << 4.0 << 2 << QStringList{pergunta};
        // Length 5 matches no row of SU-12, so a third row is stored without a question.
        QTest::newRow("outra medida")
            << u"5"_s << ui::Resposta::Sim << 4.0 << 3 << QStringList{u"Perfil salvo"_s};
    }
    void regrasDeEstoque()
    {
        QFETCH(QString, medida);
        QFETCH(ui::Resposta, resposta);
        QFETCH(double, estoque6);
        QFETCH(int, linhas);
        QFETCH(QStringList, mensagens);
        // Two rows of one code: 6 m with 4 bars and 3 m with 7 bars, both weighing 1.0. The form
        // then saves "su-12" in lower case and weight 2.
        perfil(1, u"SU-12"_s, 6, 4, 1.0);
        perfil(2, u"SU-12"_s, 3, 7, 1.0);
        frmPerfis f;
        f.Incluir();
        preencher(f, u"su-12"_s, medida, u"2,5"_s, u"2"_s);
        dialogos_->responder({resposta});
        // The result of Gravar is not checked. Each case is judged by its messages and by what the
        // rows hold afterwards.
        f.Gravar();
        QCOMPARE(dialogos_->textos(), mensagens);
        QVERIFY(!f.inclusaoPendente());
        QCOMPARE(apoio::contar(u"perfil"_s), linhas);
        QCOMPARE(coluna(1, u"qtatual"_s).toDouble(), estoque6);
        // The other row of the code keeps its length and stock; what
        // describes the profile follows the saved row.
        QCOMPARE(coluna(2, u"qtatual"_s).toDouble(), 7.0);
        QCOMPARE(coluna(2, u"medida"_s).toDouble(), 3.0);
        // The weight and species reach the 3 m row whenever something was saved, either a merge
        // answered "Sim" or a new row. After "Não" they keep the seeded 1.0 and "SOL".
        const bool gravou = resposta == ui::Resposta::Sim || linhas == 3;
        QCOMPARE(coluna(2, u"grama"_s).toDouble(), gravou ? 2.0 : 1.0);
        QCOMPARE(coluna(2, u"especie"_s).toString(), gravou ? u"TUB"_s : u"SOL"_s);
        // After a merge, the stock box shows the new total, not the typed 2,5.
        if (resposta == ui::Resposta::Sim && linhas == 2)
            QCOMPARE(caixa(f, u"txtQtde"_s)->text(), u"6,5"_s);
    }

    // A code kept in several bar lengths: an edit writes what describes the
    // profile (the calculation reads it from any row of the code) into every
    // row, in one save; the length, the stock and the picture stay per row.
    void edicaoDescreveTodasAsMedidas()
    {
        perfil(1, u"SU-12"_s, 6, 4);
        perfil(2, u"SU-12"_s, 3, 7);
        perfil(3, u"TU-40"_s, 6, 1);
        // The flag is set on row 2 only. The loop below expects -1 on both rows, so an edit copies
        // this flag to every row of the code.
        QVERIFY(db::executar(db::ConexaoBanco::banco(),
                             u"UPDATE perfil SET usarantigo = -1 WHERE \"codigo perfil\" = 2"_s));
        frmPerfis f;
        f.Proximo();
        // The checks below depend on row 2, the 3 m row, being the one edited.
        QCOMPARE(f.chaveAtual().toLongLong(), 2);
        caixa(f, u"txtQtde"_s)->setText(u"9"_s);
        caixa(f, u"txtGrama"_s)->setText(u"0,8"_s);
        caixa(f, u"txtprcmtbarra"_s)->setText(u"12,5"_s);
        caixa(f, u"txtAntigo"_s)->setText(u"U 12"_s);
        f.findChild<QComboBox*>(u"cboEspecie"_s)->setCurrentText(u"TUB"_s);
        QVERIFY(f.Gravar());
        for (qint64 k : {1, 2}) {
            QCOMPARE(coluna(k, u"grama"_s).toDouble(), 0.8);
            QCOMPARE(coluna(k, u"peso"_s).toDouble(), 12.5);
            QCOMPARE(coluna(k, u"perfilantigo"_s).toString(), u"U 12"_s);
            QCOMPARE(coluna(k, u"especie"_s).toString(), u"TUB"_s);
            QCOMPARE(coluna(k, u"usarantigo"_s).toInt(), -1);
        }
        // Only the edited row takes the typed stock of 9. Row 1 keeps its 4 bars and its 6 m
        // length.
        QCOMPARE(coluna(2, u"qtatual"_s).toDouble(), 9.0);
        QCOMPARE(coluna(1, u"qtatual"_s).toDouble(), 4.0);
        QCOMPARE(coluna(1, u"medida"_s).toDouble(), 6.0);
        QCOMPARE(coluna(3, u"grama"_s).toDouble(), 1.0); // another code
        QCOMPARE(coluna(3, u"especie"_s).toString(), u"SOL"_s);
    }

    // An edit never moves a row to another code: a code not in the catalogue
    // needs Incluir, and one in it is refused rather than joined silently.
    void edicaoNaoTrocaOCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("código novo")
            << u"NOVO-1"_s << u"O perfil NOVO-1 não foi salvo pois não está cadastrado."_s;
        QTest::newRow("código cadastrado")
            << u"tu-40"_s << u"O perfil TU-40 já está cadastrado e o código desta barra"_s;
    }
    void edicaoNaoTrocaOCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, inicio);
        perfil(1, u"SU-12"_s, 6, 4);
        perfil(2, u"SU-12"_s, 3, 7);
        perfil(3, u"TU-40"_s, 6, 1);
        frmPerfis f;
        // The edited row is one of the two SU-12 rows. The counts below show that both still
        // belong to SU-12 after the refusal.
        f.Proximo();
        caixa(f, u"txtPerfil"_s)->setText(codigo);
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QVERIFY2(dialogos_->textos().first().startsWith(inicio),
                 qPrintable(dialogos_->textos().first()));
        QCOMPARE(f.focusWidget(), caixa(f, u"txtPerfil"_s));
        // The refused save moved no row, so SU-12 still has both rows and TU-40 still has one.
        QCOMPARE(apoio::contar(u"perfil"_s, u"perfil = ?"_s, {u"SU-12"_s}), 2);
        QCOMPARE(apoio::contar(u"perfil"_s, u"perfil = ?"_s, {u"TU-40"_s}), 1);
    }

    // The stock may be unknown: an empty one is 0, a typed one a number; the
    // missing fields are named in one message.
    void estoqueOpcionalEFaltasDeUmaVez()
    {
        frmPerfis f;
        f.show();
        f.Incluir();
        // The stock is left empty. The save still succeeds and stores 0.
        preencher(f, u"SU-12"_s, u"6"_s, u""_s);
        QVERIFY(f.Gravar());
        QCOMPARE(coluna(1, u"qtatual"_s).toDouble(), 0.0);
        QVERIFY(dialogos_->mensagens.isEmpty());

        // A second Incluir starts from empty fields. Only the code is typed, so weight, species
        // and length are all named, while the empty stock is not.
        f.Incluir();
        caixa(f, u"txtPerfil"_s)->setText(u"SU-13"_s);
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->textos(),
                 QStringList{u"Preencha corretamente o Grama\nPreencha corretamente a "
                             u"Espécie\nPreencha corretamente a Medida"_s});
        // Focus goes to the first field named in the message.
        QCOMPARE(f.focusWidget(), caixa(f, u"txtGrama"_s));
    }

    // The grid shows units and money with two decimals.
    void gradeComUnidades()
    {
        perfil(1, u"SU-12"_s, 6, 4, 0.8);
        // No WHERE clause, so every row gets the price 12.5.
        QVERIFY(db::executar(db::ConexaoBanco::banco(), u"UPDATE perfil SET peso = 12.5"_s));
        frmPerfis f;
        // Alternar switches to the grid view, whose model is read below.
        f.Alternar();
        const QAbstractItemModel* m = f.modelo();
        QStringList legendas;
        for (int c = 0; c < m->columnCount(); ++c)
            legendas << m->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(legendas.contains(u"Grama (kg/m)"_s), qPrintable(legendas.join(u'|')));
        QVERIFY(legendas.contains(u"Medida da barra (m)"_s));
        // The value must be above 0, so the column exists and is not the first one.
        const int preco = int(legendas.indexOf(u"Preço por Metro (R$/m)"_s));
        QVERIFY(preco > 0);
        // The stored 12.5 is shown with a comma and two decimals.
        QCOMPARE(m->data(m->index(0, preco)).toString(), u"12,50"_s);
    }

    void pesoDaBarra_data()
    {
        QTest::addColumn<QString>("grama");
        QTest::addColumn<QString>("medida");
        QTest::addColumn<QString>("peso");
        // The label shows the bar weight as weight times length: 0,8 x 6 = 4,8.
        QTest::newRow("0,8 x 6") << u"0,8"_s << u"6"_s << u"4,8"_s;
        // An empty length or a length of 0 gives the same 4,8 as a 6 m bar.
        QTest::newRow("sem medida") << u"0,8"_s << u""_s << u"4,8"_s;
        QTest::newRow("medida 0") << u"0,8"_s << u"0"_s << u"4,8"_s;
        // "1.25" is typed with a dot and still reads as 1,25, so 1,25 x 5 = 6,25.
        QTest::newRow("1,25 x 5") << u"1.25"_s << u"5"_s << u"6,25"_s;
        // Without a weight the label stays empty.
        QTest::newRow("sem grama") << u""_s << u"5"_s << QString();
    }
    void pesoDaBarra()
    {
        QFETCH(QString, grama);
        QFETCH(QString, medida);
        QFETCH(QString, peso);
        frmPerfis f;
        f.show();
        f.Incluir();
        QTest::keyClicks(caixa(f, u"txtGrama"_s), grama);
        // A dot typed into the box is shown as a comma, as pontoParaVirgula gives.
        QCOMPARE(caixa(f, u"txtGrama"_s)->text(), ui::pontoParaVirgula(grama));
        QTest::keyClicks(caixa(f, u"txtmedida"_s), medida);
        // The label follows the keys as they are typed, with no save.
        QCOMPARE(f.findChild<QLabel*>(u"lblPeso"_s)->text(), peso);
    }

    // The picture chosen during an insert goes into the new row, not into
    // the row shown before.
    void figuraGravadaComONovoPerfil()
    {
        perfil(1, u"AB-01"_s, 6, 1);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(u"p.png"_s);
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(arquivo));
        frmPerfis f;
        f.Incluir();
        preencher(f, u"SU-12"_s, u"6"_s, u"1"_s);
        dialogos_->responderArquivo(arquivo);
        // The button is clicked through its meta-object by name, so only its object name is
        // needed.
        QVERIFY(QMetaObject::invokeMethod(f.findChild<QObject*>(u"cmdImg"_s), "click"));
        QVERIFY(!f.findChild<QLabel*>(u"picFigura"_s)->pixmap().isNull());
        QVERIFY(f.Gravar());
        // Row 1, which existed before the insert, gets no picture. Row 2 is the new row.
        QVERIFY(coluna(1, u"figura"_s).isNull());
        QVERIFY(!QImage::fromData(coluna(2, u"figura"_s).toByteArray()).isNull());

        // The file dialog is answered with a path where nothing was written.
        dialogos_->responderArquivo(pasta.filePath(u"falta.png"_s));
        QVERIFY(QMetaObject::invokeMethod(f.findChild<QObject*>(u"cmdImg"_s), "click"));
        QCOMPARE(dialogos_->textos(), QStringList{u"O arquivo de imagem não foi encontrado."_s});
    }

    void excluirLevaTodasAsMedidasDoCodigo()
    {
        perfil(1, u"SU-12"_s, 6, 4);
        perfil(2, u"SU-12"_s, 3, 7);
        perfil(3, u"TU-40"_s, 6, 1);
        frmPerfis f;
        f.Alternar();
        // Delete is refused in the grid view, with a message telling the user to switch views.
        f.Excluir();
        QCOMPARE(dialogos_->textos(),
                 QStringList{u"Para excluir algum perfil, alterne o modo de visualização."_s});
        f.Alternar();
        // Old messages are cleared, so the next check sees only the delete question.
        dialogos_->limpar();
        dialogos_->responder({ui::Resposta::Sim});
        f.Excluir();
        QCOMPARE(dialogos_->textos(), QStringList{u"Deseja realmente excluir o perfil SU-12?"_s});
        // The question defaults to "Não". The "Sim" comes from the script.
        QCOMPARE(dialogos_->mensagens.first().padrao, std::optional(ui::Resposta::Nao));
        // Both rows of SU-12 are gone and only TU-40 is left.
        QCOMPARE(apoio::contar(u"perfil"_s), 1);
        // After the delete the form shows the remaining profile.
        QCOMPARE(caixa(f, u"txtPerfil"_s)->text(), u"TU-40"_s);
    }

    void pesquisar()
    {
        perfil(1, u"SU-12"_s, 6, 4);
        perfil(2, u"TU-40"_s, 6, 1);
        frmPerfis f;
        // The search is typed in lower case and still finds TU-40.
        dialogos_->responderEntrada(u"tu-40"_s);
        f.Pesquisar();
        QCOMPARE(caixa(f, u"txtPerfil"_s)->text(), u"TU-40"_s);
        dialogos_->responderEntrada(u"XX"_s);
        f.Pesquisar();
        QCOMPARE(dialogos_->textos(), QStringList{u"O perfil XX não foi encontrado"_s});
        // A search that finds nothing leaves the form on the profile it showed before.
        QCOMPARE(caixa(f, u"txtPerfil"_s)->text(), u"TU-40"_s);
    }
};

// Runs every private slot as a test, with init and cleanup around each function and each data row.
QTEST_MAIN(TestFrmPerfis)
#include "tst_frmperfis.moc"
