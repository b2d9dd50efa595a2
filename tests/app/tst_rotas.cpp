// The routing of record commands: command x window -> operation, and what
// follows a save.
#include "app/janelas.h"
#include "app/rotas.h"
#include "janelafalsa.h"
#include "platform/ui/dialogos.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The window named `nome` answers with the table's operations, on a stand-in.
void registrar(const QString& nome)
{
    // Names that janelaPeloNome does not resolve are left unregistered. The registered factory
    // returns nullptr, so each test constructs its own JanelaFalsa.
    if (app::janelaPeloNome(nome))
        registrarJanelaFalsa(nome, [](QWidget*) -> QWidget* { return nullptr; });
}

// The command named `nome` sent to `janela`; false when no such command.
bool despachar(const QString& nome, QWidget* janela)
{
    // An unknown or differently cased name gives no Comando, so Despachar is not called and the
    // result is false.
    const std::optional<app::Comando> c = app::comandoPeloNome(nome);
    return c && app::Despachar(*c, janela);
}
} // namespace

class tst_Rotas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rota_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("operacao"); // "" : nothing is called
        // True only where a successful save must be followed by the "Salvo com sucesso!" notice.
        QTest::addColumn<bool>("salvoComSucesso");

        QTest::newRow("salvar clientes") << u"salvar"_s << u"frmClientes"_s << u"Gravar"_s << true;
        QTest::newRow("salvar config") << u"salvar"_s << u"frmConfig"_s << u"Gravar"_s << true;
        QTest::newRow("salvar proposta") << u"salvar"_s << u"frmOrcaProp"_s << u"Gravar"_s << true;
        // "Orcamentos" saves through GravarVenda rather than Gravar.
        QTest::newRow("salvar orcamentos")
            << u"salvar"_s << u"Orcamentos"_s << u"GravarVenda"_s << true;
        QTest::newRow("cancelar sobras")
            << u"cancelar"_s << u"frmSobras"_s << u"Cancelar"_s << false;
        QTest::newRow("cancelar config: not listed")
            << u"cancelar"_s << u"frmConfig"_s << QString() << false;
        QTest::newRow("incluir pedido") << u"incluir"_s << u"frmPedido"_s << u"Incluir"_s << false;
        QTest::newRow("apagar produtos")
            << u"apagar"_s << u"frmProdutos"_s << u"Excluir"_s << false;
        QTest::newRow("alternar perfis")
            << u"alternar"_s << u"frmPerfis"_s << u"Alternar"_s << false;
        QTest::newRow("alternar desenhos: not listed")
            << u"alternar"_s << u"FrmDesAmp"_s << QString() << false;
        QTest::newRow("pesquisar desenhos")
            << u"pesquisar"_s << u"FrmDesAmp"_s << u"Pesquisar"_s << false;
        QTest::newRow("ultimo acessorios")
            << u"ultimo"_s << u"frmAcessorios"_s << u"ultimo"_s << false;
        // The browser maps record commands to navigation: incluir reloads, apagar stops, pesquisar
        // finds, primeiro and anterior go back, proximo and ultimo go forward, and inicio goes
        // home.
        QTest::newRow("browser incluir reloads")
            << u"incluir"_s << u"frmBrowser"_s << u"update"_s << false;
        QTest::newRow("browser apagar stops")
            << u"apagar"_s << u"frmBrowser"_s << u"stopm"_s << false;
        QTest::newRow("browser pesquisar")
            << u"pesquisar"_s << u"frmBrowser"_s << u"find"_s << false;
        QTest::newRow("browser primeiro") << u"primeiro"_s << u"frmBrowser"_s << u"back"_s << false;
        QTest::newRow("browser anterior") << u"anterior"_s << u"frmBrowser"_s << u"back"_s << false;
        QTest::newRow("browser proximo")
            << u"proximo"_s << u"frmBrowser"_s << u"forward"_s << false;
        QTest::newRow("browser ultimo") << u"ultimo"_s << u"frmBrowser"_s << u"forward"_s << false;
        QTest::newRow("browser inicio: home page")
            << u"inicio"_s << u"frmBrowser"_s << u"home"_s << false;
        QTest::newRow("inicio clientes: not listed")
            << u"inicio"_s << u"frmClientes"_s << QString() << false;
        QTest::newRow("browser salvar: not listed")
            << u"salvar"_s << u"frmBrowser"_s << QString() << false;
        QTest::newRow("browser alternar: not listed")
            << u"alternar"_s << u"frmBrowser"_s << QString() << false;
        // The editor's save calls Salvar but gets no confirmation, unlike the record windows.
        QTest::newRow("editor salvar: no notice")
            << u"salvar"_s << u"frmPaint"_s << u"Salvar"_s << false;
        QTest::newRow("editor cancelar undoes")
            << u"cancelar"_s << u"frmPaint"_s << u"Voltar"_s << false;
        QTest::newRow("editor incluir: new drawing")
            << u"incluir"_s << u"frmPaint"_s << u"Novo"_s << false;
        QTest::newRow("editor proximo: not listed")
            << u"proximo"_s << u"frmPaint"_s << QString() << false;
        QTest::newRow("unknown command") << u"imprimir"_s << u"frmClientes"_s << QString() << false;
        QTest::newRow("commands are case-sensitive")
            << u"Salvar"_s << u"frmClientes"_s << QString() << false;
        QTest::newRow("window names are case-sensitive")
            << u"salvar"_s << u"frmclientes"_s << QString() << false;
        QTest::newRow("unknown window") << u"proximo"_s << u"frmRelatorios"_s << QString() << false;
    }
    void rota()
    {
        QFETCH(QString, comando);
        QFETCH(QString, janela);
        QFETCH(QString, operacao);
        QFETCH(bool, salvoComSucesso);
        ui::DialogosRoteiro roteiro;
        ui::DialogosNoEscopo escopo(&roteiro);
        // The window name is registered before the JanelaFalsa with that name is built, so
        // dispatch can find its operations.
        registrar(janela);
        JanelaFalsa w(janela);

        // The result of dispatch must be true exactly when the row names an operation.
        QCOMPARE(despachar(comando, &w), !operacao.isEmpty());
        // Exactly one call is expected when the row names an operation, and none otherwise.
        QCOMPARE(w.chamadas, operacao.isEmpty() ? QStringList() : QStringList{operacao});
        if (salvoComSucesso) {
            QCOMPARE(roteiro.mensagens.size(), 1);
            QCOMPARE(roteiro.mensagens[0].texto, u"Salvo com sucesso!"_s);
            QCOMPARE(roteiro.mensagens[0].icone, ui::Icone::Informacao);
            QCOMPARE(roteiro.mensagens[0].titulo, u"Gravação"_s);
            QCOMPARE(roteiro.mensagens[0].botoes, ui::Botoes::Ok);
        } else {
            QVERIFY(roteiro.mensagens.isEmpty());
        }
    }

    void semJanelaNadaAcontece()
    {
        ui::DialogosRoteiro roteiro;
        ui::DialogosNoEscopo escopo(&roteiro);
        // Dispatching to no window returns false and shows nothing.
        QVERIFY(!app::Despachar(app::Comando::Salvar, nullptr));
        QVERIFY(roteiro.mensagens.isEmpty());
    }

    // The calculator is the main window's own button (whatever window is
    // active), not a record command.
    void calculadora()
    {
        QVERIFY(!app::comandoPeloNome(u"Calculadora"_s));
        QVERIFY(!app::comandoPeloNome(u"calculadora"_s));
    }

    // Every command's name leads back to it.
    void nomesDosComandos()
    {
        // Each index from 0 to kQuantidadeComandos - 1 is cast to Comando. Its name must then map
        // back to the same value through comandoPeloNome.
        for (int i = 0; i < app::kQuantidadeComandos; ++i) {
            const auto c = static_cast<app::Comando>(i);
            QCOMPARE(app::comandoPeloNome(app::nomeComando(c)), std::optional(c));
        }
    }

    // A save that refused is not confirmed; one that stored is.
    void gravacaoRecusadaNaoEConfirmada()
    {
        ui::DialogosRoteiro roteiro;
        ui::DialogosNoEscopo escopo(&roteiro);
        registrar(u"frmClientes"_s);
        registrar(u"frmPerfis"_s);
        JanelaFalsa w(u"frmClientes"_s);
        // With resultadoGravar false, Gravar reports a refused save, so no notice may appear.
        w.resultadoGravar = false;
        QVERIFY(despachar(u"salvar"_s, &w));
        QCOMPARE(w.chamadas, QStringList{u"Gravar"_s});
        QVERIFY(roteiro.mensagens.isEmpty());

        // A save that reports nothing keeps the old confirmation.
        JanelaGravarSemRetorno antiga(u"frmPerfis"_s);
        QVERIFY(despachar(u"salvar"_s, &antiga));
        QCOMPARE(antiga.gravacoes, 1);
        QCOMPARE(roteiro.textos(), QStringList{u"Salvo com sucesso!"_s});
    }

    void gravacaoDeFigura_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("gravou");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("fechada");
        // An empty number means a new record. Saving it shows the long notice and closes the
        // window; an existing number gives the usual notice and leaves the window open.
        QTest::newRow("new record")
            << QString() << true
            << u"Salvo com sucesso. Abra novamente esse formulário e salve a figura no produto que você acabou de incluir."_s
            << true;
        QTest::newRow("existing record") << u"12"_s << true << u"Salvo com sucesso!"_s << false;
        // A refused save shows nothing and leaves the window open.
        QTest::newRow("refused") << QString() << false << QString() << false;
    }
    void gravacaoDeFigura()
    {
        QFETCH(QString, numero);
        QFETCH(bool, gravou);
        QFETCH(QString, mensagem);
        QFETCH(bool, fechada);
        ui::DialogosRoteiro roteiro;
        ui::DialogosNoEscopo escopo(&roteiro);
        registrar(u"FrmDesAmp"_s);
        QMdiArea area;
        auto* figura = new JanelaFigura;
        figura->num->setText(numero);
        figura->resultadoGravar = gravou;
        QMdiSubWindow* sub = area.addSubWindow(figura);
        // WA_DeleteOnClose makes closing destroy the subwindow, so the QPointer below turns null,
        // which is what fechada measures.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        sub->show();
        QPointer<QMdiSubWindow> vivo(sub);

        QVERIFY(despachar(u"salvar"_s, figura));
        QCOMPARE(roteiro.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(roteiro.mensagens[0].icone, ui::Icone::Informacao);
            QCOMPARE(roteiro.mensagens[0].titulo, u"Gravação"_s);
        }
        // QTRY_COMPARE keeps processing events up to its timeout, which gives a deferred close
        // time to happen before the comparison.
        QTRY_COMPARE(vivo.isNull(), fechada);
    }
};

QTEST_MAIN(tst_Rotas)
#include "tst_rotas.moc"
