// The product form offscreen: a product built from its tabs, lines only under
// a stored product, the formula test on leaving a field, duplication and
// delete through the window.

#include "catalogue/frmprodutos.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/produtos.h"
#include "forms/apoio.h"
#include "platform/ui/dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using catalogue::frmProdutos;

namespace {

// Looks up a child of the given type by object name, searching the whole widget tree. A missing
// control stops the whole run through qFatal, so a renamed widget shows up here and not later as a
// null dereference.
template <typename T> T* filho(QWidget& f, const QString& nome)
{
    auto* w = f.findChild<T*>(nome);
    if (!w)
        qFatal("control %s missing", qPrintable(nome));
    return w;
}

QLineEdit* caixa(QWidget& f, const QString& nome)
{
    return filho<QLineEdit>(f, nome);
}

// click() emits clicked synchronously, so the form's handler has finished, including any scripted
// dialogs, before the next test line runs.
void clicar(QWidget& f, const QString& botao)
{
    filho<QPushButton>(f, botao)->click();
}

// Sends a synthetic FocusOut straight to the field with sendEvent, which is synchronous and does
// not move real focus. The form reacts as if the user had tabbed away, which is how the formula
// tests below trigger validation.
void sair(QWidget* campo)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &e);
}

// Seeds two profiles and one accessory. Only P-10 carries grama 0.8 and peso 4.8, which
// painelAbasEDicas expects to see as "0,800" and "4,80". Column names with spaces and accents must
// match the schema exactly.
void catalogo()
{
    apoio::inserir(
        u"perfil"_s,
        {{u"codigo perfil"_s, 1}, {u"perfil"_s, u"P-10"_s}, {u"grama"_s, 0.8}, {u"peso"_s, 4.8}});
    apoio::inserir(u"perfil"_s, {{u"codigo perfil"_s, 2}, {u"perfil"_s, u"P-20"_s}});
    apoio::inserir(
        u"acessorios"_s,
        {{u"código acessorio"_s, 1}, {u"alcan"_s, u"RD01"_s}, {u"descrição"_s, u"ROLDANA"_s}});
}

// Stores a minimal product with only its code and description, so that a form opened afterwards
// has a stored product to attach lines to.
void produtoGravado(const QString& codigo)
{
    apoio::inserir(u"produtos"_s, {{u"produto"_s, codigo}, {u"descricao produto"_s, u"JANELA"_s}});
}

} // namespace

// Each test gets a fresh temporary database plus a dialog recorder that logs every message and
// question and hands out answers queued in advance.
class TestFrmProdutos : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    // While alive, this routes the form's dialogs to dialogos_. It holds a raw pointer to
    // dialogos_, so it is created after dialogos_ and destroyed before it.
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

private Q_SLOTS:
    // Runs before every test. QVERIFY2 fails the test with the database's error text if the
    // temporary database did not open, and the catalogue is seeded only after that check.
    void init()
    {
        banco_ = std::make_unique<db::BancoTemporario>();
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
        dialogos_ = std::make_unique<ui::DialogosRoteiro>();
        escopo_ = std::make_unique<ui::DialogosNoEscopo>(dialogos_.get());
        catalogo();
    }
    // Resets in reverse order of creation: the dialog scope first, because it points at dialogos_,
    // then the recorder, and the database last.
    void cleanup()
    {
        escopo_.reset();
        dialogos_.reset();
        banco_.reset();
    }

    // A new product with two profile lines, a glass pane, an accessory and a
    // link group, built through the window.
    void produtoNovoPelasAbas()
    {
        frmProdutos f;
        f.show();
        auto* abas = filho<QTabWidget>(f, u"SSTab1"_s);
        // Incluir starts a pending insert, which is why the product code is editable at this
        // point.
        f.Incluir();
        QVERIFY(!caixa(f, u"txtProduto"_s)->isReadOnly());
        caixa(f, u"txtProduto"_s)->setText(u"JC2F"_s);
        filho<QPlainTextEdit>(f, u"txtDescricao"_s)->setPlainText(u"JANELA DE CORRER"_s);

        // Opening a composition tab stores the pending product first.
        abas->setCurrentIndex(frmProdutos::AbaPerfis);
        // Confirms that storing the product raised no dialog. On failure the recorded texts are
        // joined with '|' into the failure message.
        QVERIFY2(dialogos_->mensagens.isEmpty(), qPrintable(dialogos_->textos().join(u'|')));
        QVERIFY(!f.inclusaoPendente());
        // Once stored, the code field turns read-only, so the key its lines hang on cannot change
        // under them.
        QCOMPARE(f.produtoGravado(), u"JC2F"_s);
        QVERIFY(caixa(f, u"txtProduto"_s)->isReadOnly());
        // A second description that was left blank is stored as a single space.
        QCOMPARE(apoio::valor(u"produtos"_s, u"descricao2 produto"_s, u"produto"_s, u"JC2F"_s)
                     .toString(),
                 u" "_s);
        QCOMPARE(caixa(f, u"H1"_s)->text(), u"3"_s);

        // Fills the profile entry and clicks add. Quantity is always 2 and the first angle option
        // is selected.
        auto perfil = [&](const QString& codigo, const QString& la, const QString& dividido) {
            filho<QComboBox>(f, u"cboPerfil"_s)->setEditText(codigo);
            caixa(f, u"txtLA"_s)->setText(la);
            caixa(f, u"txtDividido"_s)->setText(dividido);
            caixa(f, u"txtQtdePer"_s)->setText(u"2"_s);
            filho<QComboBox>(f, u"cboGrau"_s)->setCurrentIndex(0);
            clicar(f, u"cmdIncPer"_s);
        };
        // The lower-case "p-10" is stored as the catalogue's "P-10". Per the checks below, an
        // empty dividido gives divisao 1.0 and "b" gives 22222.0.
        perfil(u"p-10"_s, u"L/2"_s, u""_s);
        perfil(u"P-20"_s, u"H-0.02"_s, u"b"_s);
        QVERIFY2(dialogos_->mensagens.isEmpty(), qPrintable(dialogos_->textos().join(u'|')));
        auto* grdPer = filho<QTableWidget>(f, u"grdPer"_s);
        QCOMPARE(grdPer->rowCount(), 2);
        const QList<db::LinhaPerfilProduto> linhas =
            db::linhasPerfilDoProduto(banco_->banco(), u"JC2F"_s).valor();
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[0].perfil, u"P-10"_s);
        QCOMPARE(linhas[0].divisao, 1.0);
        QCOMPARE(linhas[0].tmbarra, 6.0);
        QCOMPARE(linhas[1].divisao, 22222.0);
        // The entry is cleared after an add.
        QVERIFY(caixa(f, u"txtLA"_s)->text().isEmpty());

        // Change the selected line: the row of that key, as the database has it.
        grdPer->selectRow(1);
        // Selecting a row loads that line's fields back into the entry boxes, which is what
        // cmdAltPer then stores.
        QCOMPARE(caixa(f, u"txtLA"_s)->text(), u"H-0.02"_s);
        caixa(f, u"txtLA"_s)->setText(u"H-0.03"_s);
        clicar(f, u"cmdAltPer"_s);
        QCOMPARE(db::linhasPerfilDoProduto(banco_->banco(), u"JC2F"_s).valor()[1].medida1,
                 u"H-0.03"_s);

        abas->setCurrentIndex(frmProdutos::AbaAcessorios);
        // The lower-case code is resolved to the catalogue's RD01. Checking optAce2 gives the
        // stored type "Vertical".
        filho<QComboBox>(f, u"cboAcessorio"_s)->setEditText(u"rd01"_s);
        caixa(f, u"TxtQtdeAce"_s)->setText(u"Q*4"_s);
        filho<QAbstractButton>(f, u"optAce2"_s)->setChecked(true);
        clicar(f, u"cmdIncAce"_s);
        QCOMPARE(filho<QTableWidget>(f, u"grdAce"_s)->rowCount(), 1);
        const auto ace = db::linhasAcessorioDoProduto(banco_->banco(), u"JC2F"_s).valor();
        QCOMPARE(ace.size(), 1);
        QCOMPARE(ace[0].acessorio, u"RD01"_s);
        QCOMPARE(ace[0].tipo, u"Vertical"_s);

        abas->setCurrentIndex(frmProdutos::AbaVidros);
        // The width is stored exactly as typed, decimal comma included. The glass box holds a
        // single space, and the stored screen value is expected to be "Não padrão".
        caixa(f, u"txtL"_s)->setText(u"L-0,1"_s);
        caixa(f, u"txtA"_s)->setText(u"H"_s);
        caixa(f, u"txtQtdeVid"_s)->setText(u"Q*2"_s);
        filho<QComboBox>(f, u"cboVidro"_s)->setEditText(u" "_s);
        clicar(f, u"Command2"_s);
        const auto vid = db::linhasVidroDoProduto(banco_->banco(), u"JC2F"_s).valor();
        QCOMPARE(vid.size(), 1);
        QCOMPARE(vid[0].largura, u"L-0,1"_s);
        QCOMPARE(vid[0].tela, u"Não padrão"_s);

        // A link group: both members keep their own letter as formula.
        for (const QString& letra : {u"A"_s, u"B"_s}) {
            filho<QComboBox>(f, u"Variavel"_s)->setEditText(letra);
            caixa(f, u"Ligacao"_s)->setText(u"L-0.1"_s);
            caixa(f, u"txtobs"_s)->setText(u"FOLHA D'ÁGUA"_s);
            clicar(f, u"cmdIncVar"_s);
        }
        QVERIFY2(dialogos_->mensagens.isEmpty(), qPrintable(dialogos_->textos().join(u'|')));
        const auto vars = db::variaveisDoProduto(banco_->banco(), u"JC2F"_s).valor();
        QCOMPARE(vars.size(), 2);
        // The second member stores its own letter "B" as its formula, not the "L-0.1" typed into
        // Ligacao.
        QCOMPARE(vars[1].formula, u"B"_s);
        QCOMPARE(vars[1].observacao, u"FOLHA D'ÁGUA"_s);
        QCOMPARE(filho<QTableWidget>(f, u"Gravari"_s)->rowCount(), 2);

        // Delete a line after the question.
        abas->setCurrentIndex(frmProdutos::AbaPerfis);
        grdPer->selectRow(0);
        // The answer must be queued before the click, because the confirmation is asked inside the
        // click handler.
        dialogos_->responder({ui::Resposta::Sim});
        clicar(f, u"cmdExcPer"_s);
        // The question names the profile of the selected row, P-10, which confirms that row 0 is
        // the one removed.
        QCOMPARE(dialogos_->textos(), QStringList{u"Confirma exclusão do Perfil 'P-10' ?"_s});
        QCOMPARE(grdPer->rowCount(), 1);
        QCOMPARE(db::linhasPerfilDoProduto(banco_->banco(), u"JC2F"_s).valor().size(), 1);
    }

    // A code in use: the tab goes back to "Produto" and nothing is stored.
    void abaComCodigoExistenteVoltaAoProduto()
    {
        // PP01 already exists, and the code typed below in lower case is still caught as a
        // duplicate.
        produtoGravado(u"PP01"_s);
        frmProdutos f;
        f.show();
        f.Incluir();
        caixa(f, u"txtProduto"_s)->setText(u"pp01"_s);
        filho<QPlainTextEdit>(f, u"txtDescricao"_s)->setPlainText(u"OUTRA"_s);
        // Changing tab is what triggers the attempt to store the pending product.
        filho<QTabWidget>(f, u"SSTab1"_s)->setCurrentIndex(frmProdutos::AbaVidros);
        QCOMPARE(
            dialogos_->textos(),
            QStringList{u"Este produto já está cadastrado. Digite outro ou Cancele a operação."_s});
        QCOMPARE(filho<QTabWidget>(f, u"SSTab1"_s)->currentIndex(), int(frmProdutos::AbaProduto));
        QVERIFY(f.inclusaoPendente());
        // Still one product, with its original description, so the refused insert wrote nothing.
        QCOMPARE(apoio::contar(u"produtos"_s), 1);
        QCOMPARE(
            apoio::valor(u"produtos"_s, u"descricao produto"_s, u"produto"_s, u"PP01"_s).toString(),
            u"JANELA"_s);
        // Ends the pending insert before the form is destroyed.
        f.Cancelar();
    }

    // Without a stored product the line buttons store nothing.
    void semProdutoGravadoNadaEntra()
    {
        // No product is seeded and Incluir is never called, so the form has no stored product for
        // its lines.
        frmProdutos f;
        f.show();
        filho<QTabWidget>(f, u"SSTab1"_s)->setCurrentIndex(frmProdutos::AbaVidros);
        caixa(f, u"txtL"_s)->setText(u"L"_s);
        caixa(f, u"txtA"_s)->setText(u"H"_s);
        clicar(f, u"Command2"_s);
        QCOMPARE(dialogos_->textos(),
                 QStringList{u"Grave o produto antes de alterar suas listas."_s});
        QCOMPARE(apoio::contar(u"produtos/vidros"_s), 0);
    }

    // Unknown profile: the catalogue is offered; No keeps the entry, stores nothing.
    void perfilDesconhecidoNaoEntra()
    {
        produtoGravado(u"PP01"_s);
        frmProdutos f;
        f.show();
        filho<QTabWidget>(f, u"SSTab1"_s)->setCurrentIndex(frmProdutos::AbaPerfis);
        // Discards whatever was recorded while the form opened and switched tabs, so only the
        // add's messages are counted.
        dialogos_->limpar();
        filho<QComboBox>(f, u"cboPerfil"_s)->setEditText(u"XX-99"_s);
        caixa(f, u"txtLA"_s)->setText(u"L"_s);
        // Declining the offer to register the unknown profile must leave the entry intact and
        // store nothing.
        dialogos_->responder({ui::Resposta::Nao});
        clicar(f, u"cmdIncPer"_s);
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->mensagens[0].texto,
                 u"Perfil não encontrado no Cadastro de Perfis. Deseja cadastrá-lo agora?"_s);
        QCOMPARE(dialogos_->mensagens[0].botoes, ui::Botoes::SimNao);
        QCOMPARE(apoio::contar(u"produtos/perfil"_s), 0);
        QCOMPARE(caixa(f, u"txtLA"_s)->text(), u"L"_s);
    }

    // A catalogue that cannot be read is an error, not an unknown profile:
    // nothing is offered for registration and nothing is stored.
    void perfilIlegivelNaoEntra()
    {
        produtoGravado(u"PP01"_s);
        frmProdutos f;
        f.show();
        filho<QTabWidget>(f, u"SSTab1"_s)->setCurrentIndex(frmProdutos::AbaPerfis);
        dialogos_->limpar();
        // Dropping the profile table makes the lookup fail outright, as opposed to finding no
        // match.
        QVERIFY(db::executar(banco_->banco(), u"DROP TABLE "_s + db::id(u"perfil")).ok());
        filho<QComboBox>(f, u"cboPerfil"_s)->setEditText(u"P-10"_s);
        caixa(f, u"txtLA"_s)->setText(u"L"_s);
        clicar(f, u"cmdIncPer"_s);
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->mensagens[0].icone, ui::Icone::Erro);
        QCOMPARE(dialogos_->mensagens[0].botoes, ui::Botoes::Ok);
        QVERIFY(!dialogos_->mensagens[0].texto.contains(u"Deseja"_s));
        QCOMPARE(apoio::contar(u"produtos/perfil"_s), 0);
        QCOMPARE(caixa(f, u"txtLA"_s)->text(), u"L"_s);
    }

    // Leaving a formula field tests it with the samples and cleans it up.
    void formulaTestadaAoSair()
    {
        produtoGravado(u"PP01"_s);
        frmProdutos f;
        f.show();
        QLineEdit* qtde = caixa(f, u"txtQtdePer"_s);
        // The lower-case letter and decimal comma are normalised to Q*1.5. With the sample
        // quantity 3 shown in C1, the test value is 3*1.5 = 4.5, reported as "4,5".
        qtde->setText(u"q*1,5"_s);
        sair(qtde);
        QCOMPARE(qtde->text(), u"Q*1.5"_s);
        QCOMPARE(caixa(f, u"C1"_s)->text(), u"3"_s);
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QVERIFY(dialogos_->mensagens[0].texto.contains(u"Valor: 4,5."));

        dialogos_->limpar();
        QLineEdit* altura = caixa(f, u"txtA"_s);
        // An unbalanced parenthesis gives the error title. The text is not rewritten, so the user
        // can fix it.
        altura->setText(u"(H-T"_s);
        sair(altura);
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->mensagens[0].titulo, u"Erro na expressão"_s);
        QCOMPARE(altura->text(), u"(H-T"_s); // the field keeps its text
    }

    // A valid formula shows its value under the tabs; a formula that uses
    // a variable of the product gets a value box for it, and a value typed
    // there tests the formula again.
    void testeMostraOValorComAsVariaveis()
    {
        produtoGravado(u"PP01"_s);
        frmProdutos f;
        f.show();
        auto* resultado = filho<QLabel>(f, u"lblResultadoTeste"_s);
        QLineEdit* largura = caixa(f, u"txtL"_s);
        largura->setText(u"L-0,1"_s);
        sair(largura);
        // With the sample width 3, L-0,1 evaluates to 2,9. The result label keeps the formula as
        // typed, with its comma.
        QCOMPARE(resultado->text(), u"Resultado de L-0,1: 2,9"_s);

        QLineEdit* altura = caixa(f, u"txtA"_s);
        // X is a product variable with no fixed sample, so it gets a value box. Going from the
        // blank box to 0,5 lowers the result by 2*0.5 = 1, from 4 to 3.
        altura->setText(u"H-X*2+INT(T)"_s);
        sair(altura);
        QVERIFY2(dialogos_->mensagens.isEmpty(), qPrintable(dialogos_->textos().join(u'|')));
        QLineEdit* x = caixa(f, u"txtTesteX"_s);
        QVERIFY(x->isVisibleTo(&f));
        QVERIFY(!f.findChild<QLineEdit*>(u"txtTesteT"_s)); // T is fixed by the test
        QVERIFY(!f.findChild<QLineEdit*>(u"txtTesteN"_s)); // INT is a function
        QCOMPARE(resultado->text(), u"Resultado de H-X*2+INT(T): 4"_s);
        x->setText(u"0,5"_s);
        // setText does not emit editingFinished, so it is emitted directly to make the form
        // re-test the formula.
        Q_EMIT x->editingFinished();
        QCOMPARE(resultado->text(), u"Resultado de H-X*2+INT(T): 3"_s);

        // A formula without the variable hides its box; a bad one says so.
        QLineEdit* qtde = caixa(f, u"txtQtdeVid"_s);
        // This formula has no X, so the box hides. The parse error both replaces the result label
        // and raises a single dialog.
        qtde->setText(u"Q*(2"_s);
        sair(qtde);
        QVERIFY(!x->isVisibleTo(&f));
        QCOMPARE(resultado->text(), u"A fórmula Q*(2 tem erro."_s);
        QCOMPARE(dialogos_->mensagens.size(), 1);
    }

    // The profile panel names what it shows; the variables have their own
    // tab; the less obvious fields explain themselves.
    void painelAbasEDicas()
    {
        produtoGravado(u"PP01"_s);
        frmProdutos f;
        f.show();
        auto* abas = filho<QTabWidget>(f, u"SSTab1"_s);
        abas->setCurrentIndex(frmProdutos::AbaPerfis);
        filho<QComboBox>(f, u"cboPerfil"_s)->setEditText(u"P-10"_s);
        // Returns the text of the label whose buddy is the given field, or an empty string if none
        // is found.
        auto rotuloDe = [&f](QWidget* campo) {
            for (QLabel* l : f.findChildren<QLabel*>())
                if (l->buddy() == campo)
                    return l->text();
            return QString();
        };
        QCOMPARE(rotuloDe(caixa(f, u"txtGrama"_s)), u"Peso (kg/m)"_s);
        // The selected profile's stored values are shown formatted with decimal commas: grama 0.8
        // as three decimals and peso 4.8 as two.
        QCOMPARE(caixa(f, u"txtGrama"_s)->text(), u"0,800"_s);
        QCOMPARE(rotuloDe(caixa(f, u"txtPeso"_s)), u"Preço por metro (R$/m)"_s);
        QCOMPARE(caixa(f, u"txtPeso"_s)->text(), u"4,80"_s);
        QCOMPARE(rotuloDe(caixa(f, u"txtPerfilAntigo"_s)), u"Descrição"_s);

        QCOMPARE(abas->tabText(frmProdutos::AbaVariaveis), u"Variáveis"_s);
        // The variables frame sits under its own tab and is not nested in the glass tab.
        QVERIFY(abas->widget(frmProdutos::AbaVariaveis)
                    ->isAncestorOf(filho<QWidget>(f, u"fraVariaveis"_s)));
        QVERIFY(!abas->widget(frmProdutos::AbaVidros)
                     ->isAncestorOf(filho<QWidget>(f, u"fraVariaveis"_s)));

        // Each listed control must carry a non-empty tooltip. The failure message names the
        // control.
        for (const QString& nome : {u"txtLA"_s, u"txtDescontos"_s, u"txtDividido"_s, u"cboGrau"_s,
                                    u"optAce1"_s, u"optAce2"_s})
            QVERIFY2(!filho<QWidget>(f, nome)->toolTip().isEmpty(), qPrintable(nome));
    }

    void duplicarPelaJanela()
    {
        produtoGravado(u"PP01"_s);
        // Seeds one glass line, the only line the copy is then checked for.
        QVERIFY(
            db::incluirLinhaVidro(banco_->banco(), u"PP01"_s, {0, u"L"_s, u"H"_s, u"Q*2"_s, u"x"_s})
                .ok());
        frmProdutos f;
        f.show();
        // Two entries are queued. "CODIGO-LONGO" has 12 characters and is refused with a second
        // prompt stating the 10-character limit; "pp02" then becomes PP02.
        dialogos_->responderEntrada(u"CODIGO-LONGO"_s);
        dialogos_->responderEntrada(u"pp02"_s);
        clicar(f, u"cmdCopia"_s);
        QCOMPARE(dialogos_->perguntas,
                 (QStringList{u"Digite o novo código para a cópia do produto:"_s,
                              u"Digite o novo código para a cópia do produto com no máximo 10 "
                              u"caracteres:"_s}));
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->mensagens[0].titulo, u"Cópia de Produto"_s);
        QCOMPARE(db::linhasVidroDoProduto(banco_->banco(), u"PP02"_s).valor().size(), 1);
        QCOMPARE(db::linhasVidroDoProduto(banco_->banco(), u"PP02"_s).valor()[0].qtde, u"Q*2"_s);
        // Closing only hides the widget, so f remains valid until the end of the scope.
        QVERIFY(!f.isVisible()); // the form closes after the copy
        QCOMPARE(dialogos_->esperas, 0);

        // An existing code is refused before anything is written.
        frmProdutos g;
        g.show();
        dialogos_->limpar();
        dialogos_->responderEntrada(u"PP02"_s);
        clicar(g, u"cmdCopia"_s);
        QCOMPARE(dialogos_->textos(), QStringList{u"Este código já está cadastrado."_s});
        QCOMPARE(apoio::contar(u"produtos"_s), 2);
    }

    void excluirProdutoComTudo()
    {
        produtoGravado(u"PP01"_s);
        produtoGravado(u"PP02"_s);
        // Both products get one glass line and one variable, so the delete can be checked to leave
        // PP02's rows alone.
        for (const QString& p : {u"PP01"_s, u"PP02"_s}) {
            QVERIFY(db::incluirLinhaVidro(banco_->banco(), p, {0, u"L"_s, u"H"_s, u"1"_s, u"x"_s})
                        .ok());
            QVERIFY(
                db::incluirVariavel(banco_->banco(), p, {0, u"A"_s, u" "_s, u"A"_s, 0, 0, u"A"_s})
                    .ok());
        }
        frmProdutos f;
        f.show();
        // The form opens on PP01.
        QCOMPARE(f.produtoGravado(), u"PP01"_s);
        dialogos_->responder({ui::Resposta::Sim});
        // Excluir removes the product together with its glass lines and variables, then moves the
        // form on to PP02.
        f.Excluir();
        QCOMPARE(dialogos_->textos(), QStringList{u"Deseja realmente excluir o Produto PP01?"_s});
        QCOMPARE(apoio::contar(u"produtos"_s), 1);
        QCOMPARE(apoio::contar(u"produtos/vidros"_s), 1);
        QCOMPARE(apoio::contar(u"variaveis"_s), 1);
        QCOMPARE(f.produtoGravado(), u"PP02"_s);
    }
};

QTEST_MAIN(TestFrmProdutos)
#include "tst_frmprodutos.moc"
