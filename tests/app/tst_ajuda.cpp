// The help browser and the message of the day.
#include "app/avisos.h"
#include "app/frmbrowser.h"
#include "app/janelas.h"
#include "app/mdiprincipal.h"
#include "app/modkorvald.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Creates missing parent folders first. A failed open stops the whole run through qFatal, since
// the checks that follow depend on the file.
void escrever(const QString& arquivo, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(arquivo));
    f.write(conteudo);
}

// An unreadable file gives an empty array, so a comparison against the expected marker fails
// instead of crashing.
QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The title is what the browser copies into its caption in the checks below.
QByteArray pagina(const char* titulo, const char* corpo)
{
    return QByteArray("<html><head><title>") + titulo + "</title></head><body>" + corpo +
           "</body></html>";
}
} // namespace

class tst_Ajuda : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;
    // URLs given to the external opener installed in initTestCase. The list is cleared before each
    // test.
    QList<QUrl> abertas;
    ui::DialogosRoteiro roteiro;
    // While escopo lives, dialogs go to roteiro instead of the screen. marcaNaoGravadaAvisa reads
    // the messages recorded there.
    std::unique_ptr<ui::DialogosNoEscopo> escopo;

    QString prog(const QString& nome) const { return pasta.filePath(nome); }

private Q_SLOTS:
    // Runs once before all tests. The program folder becomes the temporary folder, and external
    // links are recorded instead of launched. Two pages are written: index links to b.html and to
    // an outside address, and b links back.
    void initTestCase()
    {
        escopo = std::make_unique<ui::DialogosNoEscopo>(&roteiro);
        files::definirPastaPrograma(pasta.path());
        // The marker file read and written by the message-of-the-day code, checked directly in the
        // mensagens tests.
        qputenv("KORVALD_MARCADOR", prog(u"dravone.txt"_s).toLocal8Bit());
        app::definirAbridorExterno([this](const QUrl& u) {
            abertas << u;
            return true;
        });
        escrever(prog(u"index.html"_s),
                 pagina("Ajuda do KORVALD", "<p>Comece <a href='b.html'>aqui</a> ou no <a "
                                            "href='https://exemplo.org/x'>site</a>. "
                                            "Palavra rara: tempera.</p>"));
        escrever(prog(u"b.html"_s), pagina("Página B", "<p>B <a href='index.html'>volta</a></p>"));
    }
    void init()
    {
        abertas.clear();
        // Resets the help-request flag so that f1MostraAjuda's check does not depend on earlier
        // tests.
        app::definirPedidoAjuda(false);
    }
    void cleanupTestCase() { app::definirAbridorExterno({}); }

    // The shipped help has a start page whose links all lead to pages that exist.
    void paginasEnviadas()
    {
        const QDir ajuda(QDir(QStringLiteral(KORVALD_SOURCE_DIR)).filePath(u"data/ajuda"_s));
        QVERIFY(ajuda.exists(u"index.html"_s));
        const QStringList paginas = ajuda.entryList({u"*.html"_s});
        QVERIFY(paginas.size() >= 7);
        // Captures only relative .html targets. Excluding '#' and ':' leaves out anchors and
        // addresses with a scheme.
        const QRegularExpression link(u"href=\"([^\"#:]+\\.html)"_s);
        for (const QString& p : paginas) {
            const QString texto = QString::fromUtf8(ler(ajuda.filePath(p)));
            QVERIFY2(texto.contains(u"<title>"_s), qPrintable(p));
            auto it = link.globalMatch(texto);
            while (it.hasNext()) {
                const QString alvo = it.next().captured(1);
                QVERIFY2(ajuda.exists(alvo), qPrintable(p + u" -> "_s + alvo));
            }
        }
        // Without pages in the program folder, the shipped ones are used.
        files::definirPastaPrograma(pasta.filePath(u"vazia"_s));
        QCOMPARE(QFileInfo(app::paginaInicialAjuda()).canonicalFilePath(),
                 QFileInfo(ajuda.filePath(u"index.html"_s)).canonicalFilePath());
        files::definirPastaPrograma(pasta.path());
        QCOMPARE(app::paginaInicialAjuda(), prog(u"index.html"_s));
    }

    void navegacao()
    {
        app::frmBrowser w;
        QCOMPARE(w.windowTitle(), u"Browser"_s);
        w.show();
        // First opening: the help start page, and its title as caption.
        QCOMPARE(w.navegador()->source(), QUrl::fromLocalFile(prog(u"index.html"_s)));
        QCOMPARE(w.windowTitle(), u"Ajuda do KORVALD"_s);
        // "Próximo" with no later page does nothing.
        w.forward();
        QCOMPARE(w.windowTitle(), u"Ajuda do KORVALD"_s);

        // Relative addresses resolve against the help folder, as the history entries below show.
        w.navegar(QUrl(u"b.html"_s));
        QCOMPARE(w.windowTitle(), u"Página B"_s);
        w.back();
        QCOMPARE(w.windowTitle(), u"Ajuda do KORVALD"_s);
        w.forward();
        QCOMPARE(w.windowTitle(), u"Página B"_s);
        w.navegar(QUrl(u"index.html"_s));
        // The same address twice leaves one entry, at the top.
        const QStringList h = w.historico();
        QCOMPARE(h.size(), 2);
        QVERIFY(h.first().endsWith(u"index.html"_s));
        QVERIFY(h.last().endsWith(u"b.html"_s));

        // Links outside the help go to the system's browser.
        w.navegar(QUrl(u"https://exemplo.org/x"_s));
        QCOMPARE(abertas, QList<QUrl>{QUrl(u"https://exemplo.org/x"_s)});
        // The outside link does not change the shown page, so the caption stays that of the
        // current page.
        QCOMPARE(w.windowTitle(), u"Ajuda do KORVALD"_s);

        // Find in the page.
        w.find();
        auto* txt = w.findChild<QLineEdit*>(u"txtLocalizar"_s);
        QVERIFY(txt->isVisibleTo(&w));
        txt->setText(u"tempera"_s);
        QVERIFY(w.localizarProximo());
        QCOMPARE(w.navegador()->textCursor().selectedText(), u"tempera"_s);
        QVERIFY(w.localizarProximo()); // wraps round to the same one
        txt->setText(u"inexistente"_s);
        QVERIFY(!w.localizarProximo());
    }

    // The web-site button: the site of KORVALD.ini in the system's browser,
    // named in its tooltip; without one, the help start page.
    void site()
    {
        // With no SiteWeb entry in the configuration, the tooltip is the bare label.
        QCOMPARE(app::dicaSite(), u"Web Site KORVALD"_s);
        {
            app::frmBrowser w;
            w.show();
            w.navegar(QUrl(u"b.html"_s));
            // Without a site, home shows the help start page and opens nothing outside.
            w.home();
            QVERIFY(abertas.isEmpty());
            QCOMPARE(w.windowTitle(), u"Ajuda do KORVALD"_s);
        }
        // Writes the site under SISTEMA/SiteWeb. The file is removed at the end so that later
        // tests see no site.
        QVERIFY(files::gravarPerfil(files::arquivoConfiguracao(), u"SISTEMA"_s, u"SiteWeb"_s,
                                    u"https://korvald.example.com"_s));
        QCOMPARE(app::dicaSite(), u"Web Site KORVALD - https://korvald.example.com"_s);
        app::frmBrowser w;
        w.show();
        w.home();
        QCOMPARE(abertas, QList<QUrl>{QUrl(u"https://korvald.example.com"_s)});
        // The main window's web-site action shows the same tooltip as dicaSite.
        app::mdiPrincipal principal;
        QCOMPARE(principal.findChild<QAction*>(u"lvie"_s)->toolTip(),
                 u"Web Site KORVALD - https://korvald.example.com"_s);
        QFile::remove(files::arquivoConfiguracao());
    }

    // F1 shows the help start page even after another page was shown; other
    // activations leave the page alone.
    void f1MostraAjuda()
    {
        // Registers the program's windows so that the main window can open the browser and the
        // notices by their Janela value.
        app::registrarJanelasDoPrograma();
        app::mdiPrincipal principal;
        principal.show();
        QVERIFY(principal.findChild<QAction*>(u"mnuAjOnLine"_s)->isEnabled());
        principal.findChild<QAction*>(u"mnuAjOnLine"_s)->trigger();
        auto* w = qobject_cast<app::frmBrowser*>(principal.janelaAberta(u"frmBrowser"_s));
        QVERIFY(w);
        // Opening through the menu action leaves no help request pending afterwards.
        QVERIFY(!app::pedidoAjuda());
        w->navegar(QUrl(u"b.html"_s));
        // Another window becomes active, then the browser again: the page stays.
        QWidget* avisos = principal.abrirJanela(ui::Janela::Avisos);
        QVERIFY(avisos);
        principal.abrirJanela(ui::Janela::Browser);
        QCOMPARE(w->windowTitle(), u"Página B"_s);
        // F1 while another window is active: back to the start page.
        principal.abrirJanela(ui::Janela::Avisos);
        principal.findChild<QAction*>(u"mnuAjOnLine"_s)->trigger();
        QCOMPARE(principal.janelaAberta(u"frmBrowser"_s), w);
        QCOMPARE(w->windowTitle(), u"Ajuda do KORVALD"_s);
        // F1 while the browser is active opens it anew on the start page.
        principal.findChild<QAction*>(u"mnuAjOnLine"_s)->trigger();
        // Retried while events are processed, since the reopened window need not exist right after
        // the trigger.
        QTRY_VERIFY(principal.janelaAberta(u"frmBrowser"_s));
        QCOMPARE(principal.janelaAberta(u"frmBrowser"_s)->windowTitle(), u"Ajuda do KORVALD"_s);
        QVERIFY(principal.findChild<QAction*>(u"mnuAjMensagens"_s)->isEnabled());
        QVERIFY(principal.findChild<QAction*>(u"lvie"_s)->isEnabled());
    }

    // The messages of the day, one at a time, wrapping after the last one.
    void mensagens_data()
    {
        // Each row gives the contents of the messages file and of the marker, the three texts
        // seen, and the marker expected afterwards.
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QByteArray>("marcador");
        QTest::addColumn<QStringList>("vistas"); // the window, then two arrow clicks
        QTest::addColumn<QByteArray>("marcadorDepois");
        // The marker's number is the index of the next message to show, and any ";" suffix is
        // kept. Starting at 1 shows "dois", "tres", then wraps to "um", leaving 1, the index after
        // "um".
        QTest::newRow("next number 1 of three")
            << "um;dois;tres\n"_ba
            << "1\n"_ba << QStringList{u"dois"_s, u"tres"_s, u"um"_s} << "1\n"_ba;
        QTest::newRow("start-up marker 0")
            << "um;dois;tres"_ba
            << "0"_ba << QStringList{u"um"_s, u"dois"_s, u"tres"_s} << "0\n"_ba;
        // An index past the last message restarts at 0. The ";Nao" flag survives the update.
        QTest::newRow("number past the messages reads as 0")
            << "um;dois"_ba
            << "7;Nao\n"_ba << QStringList{u"um"_s, u"dois"_s, u"um"_s} << "1;Nao\n"_ba;
        QTest::newRow("empty fields and blanks skipped")
            << " um ; ;dois;\r\n"_ba
            << ""_ba << QStringList{u"um"_s, u"dois"_s, u"um"_s} << "1\n"_ba;
        QTest::newRow("Latin-1 file")
            << "ol\xe1;sal\xe3o"_ba
            << "0"_ba << QStringList{u"olá"_s, u"salão"_s, u"olá"_s} << "1\n"_ba;
        // Only the first line is read, so "um" is the single message and each click shows it
        // again.
        QTest::newRow("only the first line")
            << "um\ndois;tres"_ba
            << "0"_ba << QStringList{u"um"_s, u"um"_s, u"um"_s} << "0\n"_ba;
        // An empty messages file shows empty text and leaves the marker exactly as it was.
        QTest::newRow("no messages: nothing shown, nothing changed")
            << ""_ba
            << "2;Nao\n"_ba << QStringList{QString(), QString(), QString()} << "2;Nao\n"_ba;
    }
    void mensagens()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QByteArray, marcador);
        QFETCH(QStringList, vistas);
        QFETCH(QByteArray, marcadorDepois);
        escrever(prog(u"mensagem.txt"_s), arquivo);
        escrever(prog(u"dravone.txt"_s), marcador);
        app::Avisos w;
        QCOMPARE(w.windowTitle(), u"Mensagem do dia. KORVALD"_s);
        // The first text is what the window shows on opening; each click on Image5 then shows the
        // next.
        QStringList vistasAgora{w.texto()};
        for (int i = 0; i < 2; ++i) {
            w.findChild<QToolButton*>(u"Image5"_s)->click();
            vistasAgora << w.texto();
        }
        QCOMPARE(vistasAgora, vistas);
        QCOMPARE(ler(prog(u"dravone.txt"_s)), marcadorDepois);
    }

    // The last of 124 messages is followed by the first.
    void cemEVinteQuatro()
    {
        QStringList lista;
        // Writes 130 messages so that the wrap after m123 shows that only the first 124 are used.
        for (int i = 0; i < 130; ++i)
            lista << u"m%1"_s.arg(i);
        escrever(prog(u"mensagem.txt"_s), lista.join(u';').toUtf8());
        escrever(prog(u"dravone.txt"_s), "123");
        QCOMPARE(app::proximaMensagem(prog(u"mensagem.txt"_s), prog(u"dravone.txt"_s)), u"m123"_s);
        QCOMPARE(app::proximaMensagem(prog(u"mensagem.txt"_s), prog(u"dravone.txt"_s)), u"m0"_s);
    }

    void naoMostrarNaAbertura()
    {
        escrever(prog(u"mensagem.txt"_s), "um;dois");
        escrever(prog(u"dravone.txt"_s), "1\n");
        // A marker with no ";" suffix means the messages show at start-up.
        QVERIFY(app::mostrarNaAbertura());
        app::Avisos w;
        w.show();
        auto* opcao = w.findChild<QRadioButton*>(u"Option1"_s);
        QVERIFY(!opcao->isChecked());
        QTest::mouseClick(opcao, Qt::LeftButton);
        QVERIFY(opcao->isChecked());
        // The number 0 is the index after "dois", which the window showed on opening and which
        // wraps with two messages. The click adds ";Nao".
        QCOMPARE(ler(prog(u"dravone.txt"_s)), "0;Nao\n"_ba);
        QVERIFY(!app::mostrarNaAbertura());
        QTest::mouseClick(opcao, Qt::LeftButton); // a second click keeps the mark
        QVERIFY(opcao->isChecked());
        // A real mouse: press, release, double click, release.
        QTest::mousePress(opcao, Qt::LeftButton);
        QTest::mouseRelease(opcao, Qt::LeftButton);
        const QPointF meio = QRectF(opcao->rect()).center();
        QMouseEvent duplo(QEvent::MouseButtonDblClick, meio, opcao->mapToGlobal(meio),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(opcao, &duplo);
        QTest::mouseRelease(opcao, Qt::LeftButton);
        QVERIFY(!opcao->isChecked());
        QCOMPARE(ler(prog(u"dravone.txt"_s)), "0;Iniciar\n"_ba);
        QVERIFY(app::mostrarNaAbertura());
        // A new window shows the mark as stored.
        escrever(prog(u"dravone.txt"_s), "0;Nao\n");
        app::Avisos outra;
        QVERIFY(outra.findChild<QRadioButton*>(u"Option1"_s)->isChecked());
    }

    // A mark that cannot be written is said, not taken for done.
    void marcaNaoGravadaAvisa()
    {
        escrever(prog(u"mensagem.txt"_s), "um;dois");
        const QByteArray antes = qgetenv("KORVALD_MARCADOR");
        // The marker path runs through mensagem.txt, which is a file, so its folders cannot be
        // created and the write fails.
        qputenv("KORVALD_MARCADOR", prog(u"mensagem.txt/sub/dravone.txt"_s).toLocal8Bit());
        // Drops the messages recorded by earlier tests, so the count below sees only this one.
        roteiro.limpar();
        app::Avisos w;
        w.show();
        QTest::mouseClick(w.findChild<QRadioButton*>(u"Option1"_s), Qt::LeftButton);
        // Restored before the checks, since a failed QCOMPARE returns early and would leave the
        // bad path for later tests.
        qputenv("KORVALD_MARCADOR", antes);
        QCOMPARE(roteiro.mensagens.size(), 1);
        QVERIFY2(roteiro.textos().first().startsWith(u"Não foi possível gravar a escolha"_s),
                 qPrintable(roteiro.textos().join(u'|')));
    }
};

// Creates the application and runs the private slots in declaration order: initTestCase once, init
// before each test, and cleanupTestCase at the end.
QTEST_MAIN(tst_Ajuda)
#include "tst_ajuda.moc"
