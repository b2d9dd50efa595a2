// The report launcher: the report menu against its catalogue, the missing-file
// message, one reused report window, navigation and PDF export.
#include "app/mdiprincipal.h"
#include "app/menurelatorios.h"
#include "app/relatorios.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/pastateste.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// One flattened menu entry as listar records it; menuSegueOCatalogo compares each of its four
// fields against the expected catalogue, position by position.
struct Linha {
    QString caminho; // submenus joined by " > "
    QString texto;
    // Report file taken from the action's "arquivo" property; it is empty for the entries that
    // open a window instead of a file.
    QString arquivo;
    // True only when the action and every submenu action above it are visible, so a hidden submenu
    // marks everything under it as hidden.
    bool visivel;
};

// Every action of `menu` in order, with the visibility the user gets.
void listar(QMenu* menu, const QString& caminho, bool visivel, QList<Linha>* saida)
{
    const auto acoes = menu->actions();
    for (QAction* a : acoes) {
        // Separators carry no entry and are skipped so they do not shift the positional comparison
        // against the expected table.
        if (a->isSeparator())
            continue;
        // A submenu is walked depth-first instead of being recorded itself: its title extends the
        // path and its visibility is ANDed into what its children inherit. For example, "Etiqueta"
        // under "Tempera" gives its entries the path "Tempera > Etiqueta".
        if (QMenu* sub = a->menu()) {
            const QString c = caminho.isEmpty() ? sub->title() : caminho + u" > " + sub->title();
            listar(sub, c, visivel && a->isVisible(), saida);
            continue;
        }
        saida->append(
            {caminho, a->text(), a->property("arquivo").toString(), visivel && a->isVisible()});
    }
}

// Extracts the text of a PDF with the external pdftotext tool, keeping the layout and writing to
// standard output ("-"). If the process does not finish within 60 seconds it returns an empty
// string, so the content check in exportarPdf fails instead of hanging.
QString textoPdf(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Minimal report written under several file names. Source c reads the company names, the page
// header prints the title and the page number over the page count, and there is one detail band
// per row. The detail height decides how many rows fit on a page, and the page counts asserted
// below depend on it.
const char* const kRelatorio = "[relatorio]\n"
                               "titulo = Clientes\n"
                               "dados = c\n"
                               "[fonte c]\n"
                               "SELECT \"nome da empresa\" AS nome FROM \"configurações\"\n"
                               "[cabecalho pagina]\n"
                               "altura = 10\n"
                               "texto 0 0 190 8 negrito | {titulo} {pagina}/{paginas}\n"
                               "[detalhe]\n"
                               "altura = 100\n"
                               "texto 0 0 190 8 | Empresa <{nome}>\n";

} // namespace

// init and cleanup run around every test function, so each test gets a fresh temporary database,
// program folder and dialog recorder.
class TstRelatorios : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuSegueOCatalogo();
    void entradasDoMenu();
    void arquivoAusenteMesmoSeHouverOutro();
    void janelaReutilizadaEPaginas();
    void exportarPdf();
    void erroDoArquivoAparece();
    void cancelarFonteDemorada();
    void janelaFilhaDaPrincipal();
    void semObraCalculada_data();
    void semObraCalculada();

private:
    void escrever(const QString& nome, const QByteArray& conteudo);

    // Temporary database; report files are written into its folder, and the tests show that this
    // folder is where AbrirRelatorio finds them.
    std::unique_ptr<db::BancoTemporario> banco_;
    // Separate program folder. arquivoAusenteMesmoSeHouverOutro uses it to show that a report
    // placed there is not picked up.
    std::unique_ptr<QTemporaryDir> programa_;
    // Records every message shown and supplies scripted answers, such as the file-chooser result,
    // while escopo_ is alive.
    ui::DialogosRoteiro dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;
};

void TstRelatorios::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(db::relatoriosNaPastaDoTeste(*banco_));
    // Report lookup follows the database path set here, so files written into banco_->pasta() are
    // the ones AbrirRelatorio opens.
    files::definirCaminhoBanco(banco_->arquivo());
    programa_ = std::make_unique<QTemporaryDir>();
    files::definirPastaPrograma(programa_->path());
    // A calculated job, so the job's reports have something to print.
    QVERIFY(db::inserir(banco_->banco(), u"reltotal"_s, {{u"numvenda"_s, 1}}));
    // The recorder is reset before the scope is installed, so messages and waits from the previous
    // test cannot leak into this one.
    dialogos_ = ui::DialogosRoteiro();
    escopo_ = std::make_unique<ui::DialogosNoEscopo>(&dialogos_);
}

void TstRelatorios::cleanup()
{
    // The report window is reused across AbrirRelatorio calls. Deleting it here means the next
    // test starts without one, and it happens before the database and folders it used are removed.
    delete app::janelaRelatorios();
    escopo_.reset();
    // The program folder setting is cleared so nothing later looks into the temporary directory
    // that is about to be deleted.
    files::definirPastaPrograma(QString());
    banco_.reset();
    programa_.reset();
}

// Creates or truncates the file and writes the bytes. A file that cannot be opened fails the check
// here.
void TstRelatorios::escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

void TstRelatorios::menuSegueOCatalogo()
{
    QMainWindow janela;
    // The open-file callback does nothing here, because only the structure of the menu is checked.
    QMenu* menu = app::montarMenuRelatorios(&janela, [](const QString&) {});
    QCOMPARE(menu->title(), u"&Relatórios"_s);
    // The reports menu must be the last entry of the window's menu bar.
    QCOMPARE(janela.menuBar()->actions().last()->menu(), menu);

    QList<Linha> l;
    listar(menu, QString(), true, &l);
    // Short names for the paths in the expected table; E is a nested path built with the same " >
    // " separator that listar uses.
    const QString T = u"Tempera"_s, E = u"Tempera > Etiqueta"_s, RE = u"Relatórios Especiais"_s,
                  PA = u"Pedidos avulsos"_s, C = u"Controle"_s, CA = u"Cadastros"_s,
                  PD = u"Preços e desenhos"_s, CM = u"Corte/Montagem"_s,
                  MP = u"Valores de Matéria Prima"_s;
    // The two entries with an empty file are the window entries. The trailing spaces in some texts
    // and the upper-case "REL20.RPT" must be kept, because each field is compared exactly.
    const QList<Linha> esperado = {
        {T, u"Relatório para Tempera"_s, u"REL1-1.rpt"_s, true},
        {T, u"Valor dividido em Kit"_s, u"REL4-1.rpt"_s, true},
        {E, u"Etiqueta para Vidro"_s, u"REL2-1.rpt"_s, true},
        {E, u"Etiqueta para vidro - Controle Interno"_s, u"REL9-1.rpt"_s, true},
        {E, u"Etiqueta para perfil"_s, u"REL7-1.rpt"_s, true},
        {E, u"Etiqueta para Ferragem"_s, u"REL6-1.rpt"_s, true},
        {E, u"Todas em um só relatório"_s, u"REL8-1.rpt"_s, true},
        {QString(), u"Apresentação do Orçamento "_s, QString(), true},
        {RE, u"Visualizar ou trocar Figuras para Impressão"_s, QString(), true},
        {RE, u"Somente Apresentação"_s, u"REL3.rpt"_s, true},
        {RE, u"Somente Totalizador"_s, u"REL33.rpt"_s, true},
        {RE, u"Proposta Simples"_s, u"REL55.rpt"_s, true},
        {RE, u"Desenho sem preços embutidos"_s, u"REL32.rpt"_s, false},
        {RE, u"Desenhos com preços embutidos"_s, u"REL31.rpt"_s, false},
        {RE, u"Desenhos com proposta e totalizadores sem preço"_s, u"REL11.rpt"_s, false},
        {RE, u"Desenhos com proposta e totalizadores com preço"_s, u"REL29.rpt"_s, false},
        {PA, u"Pedido avulso de barras"_s, u"REL14.rpt"_s, true},
        {C, u"Preços líquidos detalhados de cada peça."_s, u"REL45.rpt"_s, true},
        {C, u"Controle de Gastos e M.O."_s, u"REL24.rpt"_s, true},
        {C, u"Controle de Acessórios"_s, u"REL5.rpt"_s, true},
        {C, u"Controle de Barras"_s, u"REL6.rpt"_s, true},
        {C, u"Controle de Sobras em barras"_s, u"REL27.rpt"_s, true},
        {CA, u"Cadastro do Último Cálculo"_s, u"REL16.rpt"_s, true},
        {CA, u"Clientes Cadastrados"_s, u"REL4.rpt"_s, true},
        {CA, u"Orçamentos cadastrados"_s, u"REL13.rpt"_s, true},
        {CA, u"Produtos Cadastrados"_s, u"REL18.rpt"_s, true},
        {CA, u"Perfis Cadastrados"_s, u"REL15.rpt"_s, true},
        {CA, u"Acessórios Cadastrados"_s, u"REL1.rpt"_s, true},
        {PD, u"Desenhos da Obra"_s, u"REL42.rpt"_s, true},
        {PD, u"Desenhos da Obra 2"_s, u"REL10.rpt"_s, true},
        {PD, u"Preços para o Cliente"_s, u"REL22.rpt"_s, true},
        {PD, u"Preços para o Cliente 2"_s, u"REL2.rpt"_s, false},
        {PD, u"Preços para desenho 3"_s, u"REL43.rpt"_s, true},
        {PD, u"Preços detalhados para Controle"_s, u"REL23.rpt"_s, true},
        {PD, u"Preços detalhados para Controle 2"_s, u"REL9.rpt"_s, true},
        {CM, u"Corte Simples"_s, u"REL60.rpt"_s, true},
        {CM, u"Corte para Montagem"_s, u"REL20.RPT"_s, true},
        {CM, u"Como Aproveitar o corte"_s, u"REL7.rpt"_s, true},
        {CM, u"Plano de Corte - Diagrama"_s, u"REL61.rpt"_s, true},
        {CM, u"Acessório para Montagem"_s, u"REL25.rpt"_s, true},
        {MP, u"Preço por MT Lineares"_s, u"REL44.rpt"_s, true},
        {MP, u"Listagem de Barras"_s, u"REL19.rpt"_s, true},
        {MP, u"Acessórios"_s, u"REL17.rpt"_s, true},
        {MP, u"Vidros ou telas "_s, u"REL28.rpt"_s, true},
    };
    // The sizes are compared first, so the indexed loop cannot read past the end of either list.
    QCOMPARE(l.size(), esperado.size());
    for (qsizetype i = 0; i < l.size(); ++i) {
        // Each failure is labelled with the index and text of the entry, so a mismatch points at
        // the exact menu item.
        const QByteArray onde = QByteArray::number(i) + ": " + l[i].texto.toUtf8();
        QVERIFY2(l[i].caminho == esperado[i].caminho, onde.constData());
        QVERIFY2(l[i].texto == esperado[i].texto, onde.constData());
        QVERIFY2(l[i].arquivo == esperado[i].arquivo, onde.constData());
        QVERIFY2(l[i].visivel == esperado[i].visivel, onde.constData());
    }
}

void TstRelatorios::entradasDoMenu()
{
    QMainWindow janela;
    QStringList abertos;
    // Triggering a file entry passes its "arquivo" value to this callback; the test collects the
    // values in trigger order.
    QMenu* menu = app::montarMenuRelatorios(&janela, [&](const QString& f) { abertos << f; });

    auto acao = [&](const QString& texto) -> QAction* {
        // findChildren searches recursively, so actions in submenus and hidden actions are found
        // too. The lambda returns the first exact text match, or nullptr when none matches.
        const auto todas = menu->findChildren<QAction*>();
        for (QAction* a : todas)
            if (a->text() == texto)
                return a;
        return nullptr;
    };
    QAction* corte = acao(u"Corte para Montagem"_s);
    QVERIFY(corte);
    corte->trigger();
    acao(u"Etiqueta para Vidro"_s)->trigger(); // hidden entries still open their file
    QCOMPARE(abertos, (QStringList{u"REL20.RPT"_s, u"REL2-1.rpt"_s}));

    // The window entries wait for their windows; F6 is the figures entry.
    QAction* figuras = acao(u"Visualizar ou trocar Figuras para Impressão"_s);
    QAction* proposta = acao(u"Apresentação do Orçamento "_s);
    QVERIFY(figuras && proposta);
    QCOMPARE(figuras->shortcut(), QKeySequence(Qt::Key_F6));
    QCOMPARE(figuras->property("janela").toString(), u"FrmDesAmp"_s);
    QCOMPARE(proposta->property("janela").toString(), u"frmOrcaProp"_s);
    // Both window entries start disabled.
    QVERIFY(!figuras->isEnabled());
    QVERIFY(!proposta->isEnabled());
}

void TstRelatorios::arquivoAusenteMesmoSeHouverOutro()
{
    // A file of that name in the program folder does not count.
    QFile::remove(banco_->pasta() + u"/REL60.rpt"_s);
    escrever(programa_->filePath(u"REL60.rpt"_s), kRelatorio);
    app::AbrirRelatorio(u"REL60.rpt"_s);

    // Exactly one error message is shown, even though a file with that name exists in the program
    // folder.
    QCOMPARE(dialogos_.mensagens.size(), 1);
    const ui::MensagemRegistrada m = dialogos_.mensagens.first();
    QCOMPARE(m.texto, u"Relatório não encontrado. Entre em contato com suporte."_s);
    QCOMPARE(m.icone, ui::Icone::Erro);
    QCOMPARE(m.titulo, u"Erro"_s);
    // The window stays open and empty; the pointer is back to normal.
    app::frmRelatorios* j = app::janelaRelatorios();
    QVERIFY(j && j->isVisible());
    QCOMPARE(j->windowTitle(), u"Relatório"_s);
    QVERIFY(j->arquivoAtual().isEmpty());
    QCOMPARE(j->paginas(), 0);
    QCOMPARE(dialogos_.esperas, 0);
}

void TstRelatorios::janelaReutilizadaEPaginas()
{
    // Two companies, each on a page of its own (100 mm details on A4: two per page, headers aside).
    escrever(banco_->pasta() + u"/REL4.rpt"_s, kRelatorio);
    // The same layout with 5 mm details, so all five rows fit on one page.
    escrever(banco_->pasta() + u"/REL20.RPT"_s,
             QByteArray(kRelatorio).replace("altura = 100", "altura = 5"));
    for (int i = 0; i < 5; ++i)
        QVERIFY(db::inserir(banco_->banco(), u"configurações"_s,
                            {{u"nome da empresa"_s, u"Empresa%1"_s.arg(i)}}));

    app::AbrirRelatorio(u"REL4.rpt"_s);
    app::frmRelatorios* primeira = app::janelaRelatorios();
    QVERIFY(primeira);
    QCOMPARE(primeira->arquivoAtual(), u"REL4.rpt"_s);
    QCOMPARE(primeira->paginas(), 3);
    QCOMPARE(primeira->paginaAtual(), 1);
    // Navigation trace: last page goes to 3, previous to 2, first to 1.
    primeira->ultimaPagina();
    QCOMPARE(primeira->paginaAtual(), 3);
    primeira->paginaAnterior();
    QCOMPARE(primeira->paginaAtual(), 2);
    primeira->primeiraPagina();
    QCOMPARE(primeira->paginaAtual(), 1);
    // Going back from page 1 stays on page 1 instead of reaching 0.
    primeira->paginaAnterior();
    QCOMPARE(primeira->paginaAtual(), 1);
    const qreal zoom = primeira->visualizacao()->zoomFactor();
    primeira->ampliar();
    // Zoom is only checked to grow relative to the previous factor, not to reach a particular
    // value.
    QVERIFY(primeira->visualizacao()->zoomFactor() > zoom);

    // Upper-case "REL20.RPT" as the menu names it; the same window shows it.
    app::AbrirRelatorio(u"REL20.RPT"_s);
    // The second call must return the same window object and replace its content, not open a new
    // window.
    QCOMPARE(app::janelaRelatorios(), primeira);
    QCOMPARE(primeira->arquivoAtual(), u"REL20.RPT"_s);
    QCOMPARE(primeira->paginas(), 1);
    QVERIFY(dialogos_.mensagens.isEmpty());
    QCOMPARE(dialogos_.esperas, 0);
}

void TstRelatorios::semObraCalculada_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("daObra");
    // daObra says whether relatorioDaObra classes the file as a report of the job. The lower-case
    // "rel37.rpt" must still count as one.
    QTest::newRow("corte") << u"REL60.rpt"_s << true;
    QTest::newRow("diagrama") << u"REL61.rpt"_s << true;
    QTest::newRow("proposta") << u"rel37.rpt"_s << true;
    QTest::newRow("clientes") << u"REL4.rpt"_s << false;
    QTest::newRow("pedido avulso") << u"REL14.rpt"_s << false;
}

// Before the first calculation a report of the job says so instead of
// printing an empty page; the catalogue listings still print.
void TstRelatorios::semObraCalculada()
{
    QFETCH(QString, arquivo);
    QFETCH(bool, daObra);
    // Emptying reltotal removes the calculated job that init inserted.
    QVERIFY(db::executar(banco_->banco(), u"DELETE FROM reltotal"_s));
    // Every row writes the same content, so only the file name decides the outcome.
    escrever(banco_->pasta() + u'/' + arquivo, kRelatorio);
    app::AbrirRelatorio(arquivo);
    QCOMPARE(app::relatorioDaObra(arquivo), daObra);
    if (daObra) {
        QCOMPARE(dialogos_.textos(), QStringList{u"Nenhuma obra foi calculada."_s});
        QCOMPARE(dialogos_.mensagens[0].icone, ui::Icone::Informacao);
        // For a job report, either no window exists or the window shows nothing.
        QVERIFY(!app::janelaRelatorios() || app::janelaRelatorios()->arquivoAtual().isEmpty());
    } else {
        // On failure the recorded messages are printed, so an unexpected dialog shows up in the
        // test output.
        QVERIFY2(dialogos_.mensagens.isEmpty(), qPrintable(dialogos_.textos().join(u'\n')));
        QVERIFY(app::janelaRelatorios());
        QCOMPARE(app::janelaRelatorios()->arquivoAtual(), arquivo);
    }
    QCOMPARE(dialogos_.esperas, 0);
}

void TstRelatorios::exportarPdf()
{
    escrever(banco_->pasta() + u"/REL1.rpt"_s, kRelatorio);
    QVERIFY(db::inserir(banco_->banco(), u"configurações"_s,
                        {{u"nome da empresa"_s, u"Vidros Sul"_s}}));
    app::AbrirRelatorio(u"rel1.rpt"_s); // case differs: found inside the database folder
    app::frmRelatorios* j = app::janelaRelatorios();
    // Only one company row was inserted, so the report fits on a single page.
    QVERIFY(j && j->paginas() == 1);

    QTemporaryDir saida;
    const QString pdf = saida.filePath(u"clientes"_s); // ".pdf" is added
    // The scripted answer is what the file chooser returns on the next export.
    dialogos_.responderArquivo(pdf);
    QAction* exportar = j->findChild<QAction*>(u"cmdExportarPdf"_s);
    QVERIFY(exportar && exportar->isEnabled());
    exportar->trigger();
    QVERIFY(dialogos_.mensagens.isEmpty());
    const QString t = textoPdf(pdf + u".pdf"_s);
    // The detail line must show the company name inside angle brackets, and the header must show
    // the title followed by page 1 of 1.
    QVERIFY2(t.contains(u"Empresa <Vidros Sul>"_s) && t.contains(u"Clientes 1/1"_s), qPrintable(t));

    // Cancelling the file chooser writes nothing and says nothing.
    dialogos_.responderArquivo(QString());
    exportar->trigger();
    QVERIFY(dialogos_.mensagens.isEmpty());

    // The title names the file, for export and printing alike.
    QCOMPARE(j->nomeSugerido(), u"Clientes.pdf"_s);

    // A document that is not a PDF is never overwritten ("x.pdf" holding text).
    const QString notas = saida.filePath(u"notas.pdf"_s);
    escrever(notas, "notas da obra");
    dialogos_.responderArquivo(notas);
    exportar->trigger();
    // The refusal is a single message; the text is matched on a fragment and the title exactly.
    QCOMPARE(dialogos_.mensagens.size(), 1);
    QVERIFY2(dialogos_.mensagens.first().texto.contains(u"já existe e não é um PDF"_s),
             qPrintable(dialogos_.mensagens.first().texto));
    QCOMPARE(dialogos_.mensagens.first().titulo, u"Exportar para PDF"_s);
    QFile f(notas);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // After the refused export the file still holds its original bytes.
    QCOMPARE(f.readAll(), QByteArray("notas da obra"));
}

void TstRelatorios::erroDoArquivoAparece()
{
    escrever(banco_->pasta() + u"/REL5.rpt"_s, "[relatorio]\n[fonte f]\nDELETE FROM \"vendas\"\n");
    app::AbrirRelatorio(u"REL5.rpt"_s);
    QCOMPARE(dialogos_.mensagens.size(), 1);
    QVERIFY2(dialogos_.mensagens.first().texto.startsWith(u"REL5.rpt, linha 3: "_s),
             qPrintable(dialogos_.mensagens.first().texto));
    QCOMPARE(dialogos_.mensagens.first().icone, ui::Icone::Erro);
    // After the error no report is loaded and PDF export stays disabled.
    QVERIFY(app::janelaRelatorios()->arquivoAtual().isEmpty());
    QVERIFY(!app::janelaRelatorios()->findChild<QAction*>(u"cmdExportarPdf"_s)->isEnabled());
}

void TstRelatorios::cancelarFonteDemorada()
{
    // A count that never ends; "Cancelar" stops it and the window stays usable.
    escrever(banco_->pasta() + u"/REL5.rpt"_s,
             "[relatorio]\n[fonte f]\nSELECT count(*) AS n FROM (WITH RECURSIVE c(x) AS "
             "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c) AS t\n"
             "[cabecalho pagina]\ntexto 0 0 100 8 | {f.n}\n");
    escrever(banco_->pasta() + u"/REL4.rpt"_s, kRelatorio);
    // Every 50 ms until the running report's "Cancelar" shows, then once.
    QTimer relogio;
    relogio.setInterval(50);
    // The timer itself is the context object, so the lambda cannot run after relogio is destroyed.
    QObject::connect(&relogio, &QTimer::timeout, &relogio, [&relogio] {
        app::frmRelatorios* j = app::janelaRelatorios();
        auto* cancelar = j ? j->findChild<QPushButton*>(u"cmdCancelarRelatorio"_s) : nullptr;
        // The button is clicked only while the report is running and the button is visible. The
        // timer is stopped first so the click happens once.
        if (j && j->executando() && cancelar && cancelar->isVisible()) {
            relogio.stop();
            cancelar->click();
        }
    });
    relogio.start();
    // The query never ends on its own, so the timer has to fire while this call is still
    // processing events for the cancel to take effect.
    app::AbrirRelatorio(u"REL5.rpt"_s);
    // Stops the timer in case the button never appeared.
    relogio.stop();
    app::frmRelatorios* j = app::janelaRelatorios();
    QVERIFY(j && !j->executando());
    QCOMPARE(dialogos_.textos(), QStringList{u"O relatório foi cancelado."_s});
    QVERIFY(j->arquivoAtual().isEmpty());
    // Once cancelled, the report is no longer running and the cancel button is hidden again.
    QVERIFY(!j->findChild<QPushButton*>(u"cmdCancelarRelatorio"_s)->isVisible());

    // Clears the recorded messages so the next check sees only the second report's messages.
    dialogos_.limpar();
    app::AbrirRelatorio(u"REL4.rpt"_s);
    // The same window j loads the next report after the cancel.
    QCOMPARE(j->arquivoAtual(), u"REL4.rpt"_s);
    QVERIFY(dialogos_.mensagens.isEmpty());
}

void TstRelatorios::janelaFilhaDaPrincipal()
{
    escrever(banco_->pasta() + u"/REL4.rpt"_s, kRelatorio);
    app::mdiPrincipal principal;
    principal.show();
    // Report subwindows are identified by their widget's objectName "frmRelatorios".
    auto relatorios = [&] {
        QList<QMdiSubWindow*> r;
        const auto subs = principal.areaMdi()->subWindowList();
        for (QMdiSubWindow* s : subs)
            if (s->widget() && s->widget()->objectName() == u"frmRelatorios"_s)
                r << s;
        return r;
    };
    app::AbrirRelatorio(u"REL4.rpt"_s);
    // Opening a report twice must leave a single report subwindow.
    app::AbrirRelatorio(u"REL4.rpt"_s);
    QCOMPARE(relatorios().size(), 1);
    QMdiSubWindow* sub = relatorios().first();
    QCOMPARE(sub->widget(), app::janelaRelatorios());
    QVERIFY(sub->isMaximized());
    QCOMPARE(principal.areaMdi()->activeSubWindow(), sub);

    // Closing unloads it; the next report loads it again.
    sub->close();
    // Runs the pending deferred deletions, so a close that deletes later takes effect before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(relatorios().isEmpty());
    QVERIFY(!app::janelaRelatorios());
    // After the window is gone, the next report creates it again inside the main window.
    app::AbrirRelatorio(u"REL4.rpt"_s);
    QCOMPARE(relatorios().size(), 1);
    QCOMPARE(app::janelaRelatorios()->arquivoAtual(), u"REL4.rpt"_s);
    QVERIFY(dialogos_.mensagens.isEmpty());
}

QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
