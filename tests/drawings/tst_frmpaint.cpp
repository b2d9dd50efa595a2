// The drawing editor window: undo and redo, open and save per format, the
// questions before a drawing is dropped, and failures that keep it open.
#include "arte.h"
#include "drawings/frmpaint.h"
#include "drawings/imagens.h"
#include "drawings/tela.h"
#include "platform/ui/dialogos.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using drawings::frmPaint;
using drawings::IdFerramenta;

namespace {

QAction* acao(QWidget* w, const char* nome)
{
    // Finds the action by object name and stops the run with qFatal if it is missing, so no test
    // goes on with a null action.
    auto* a = w->findChild<QAction*>(QString::fromLatin1(nome));
    if (!a)
        qFatal("no action %s", nome);
    return a;
}

// Draws a rectangle with the mouse on the canvas (scale 1).
void retanguloComMouse(frmPaint& w, QPoint a, QPoint b)
{
    // Press, move and release are sent in canvas coordinates. At scale 1 these match picture
    // pixels directly.
    w.selecionarFerramenta(int(IdFerramenta::Retangulo));
    QTest::mousePress(w.tela(), Qt::LeftButton, {}, a);
    QTest::mouseMove(w.tela(), b);
    QTest::mouseRelease(w.tela(), Qt::LeftButton, {}, b);
}

QByteArray inicio(const QString& arquivo, int n)
{
    QFile f(arquivo);
    // Returns at most the first n bytes, or an empty array when the file cannot be opened. Used to
    // check format headers.
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// A 1 x 1 GIF whose only pixel is red.
const QByteArray kGifVermelho = QByteArray::fromHex(
    "474946383961010001008000 00ff0000 0000ff 2c00000000010001000002024401003b"_ba.replace(' ',
                                                                                           ""));

} // namespace

class tst_FrmPaint : public QObject {
    Q_OBJECT

    ui::DialogosRoteiro roteiro;
    // Created once in initTestCase and kept for every test, so all dialogs run through roteiro.
    std::unique_ptr<ui::DialogosNoEscopo> escopo;
    // One temporary folder serves all tests, so each test writes under its own file names.
    QTemporaryDir pasta;

    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }

private Q_SLOTS:
    void initTestCase() { escopo = std::make_unique<ui::DialogosNoEscopo>(&roteiro); }
    void init()
    {
        // Recorded messages, queued answers and queued file names are all emptied so no test sees
        // what the previous one left behind.
        roteiro.limpar();
        roteiro.respostas.clear();
        roteiro.arquivos.clear();
    }

    void tamanhoEFerramentaInicial()
    {
        frmPaint w;
        QCOMPARE(w.objectName(), u"frmPaint"_s);
        // 10000 x 5000 twips at 15 twips a pixel.
        QCOMPARE(w.documento()->tamanho(), QSize(667, 333));
        QCOMPARE(w.ferramentaAtual(), IdFerramenta::Lapis);
        QCOMPARE(w.textoAjuda(), u"Draws using a pencil with the selected dot size"_s);
        w.selecionarFerramenta(int(IdFerramenta::Retangulo));
        QCOMPARE(w.textoAjuda(),
                 u"Draws a rectangle with the selected outline width and fill style"_s);
        QCOMPARE(frmPaint::dicaFerramenta(IdFerramenta::Spray), u"Air Brush"_s);
        // Palette: 28 boxes; the colours are given blue-green-red.
        const QList<QColor> cores = frmPaint::paleta();
        QCOMPARE(cores.size(), 28);
        QCOMPARE(cores[4], QColor(128, 0, 0));    // &H000080
        QCOMPARE(cores[25], QColor(255, 128, 0)); // &H0080FF
        // A new drawing has no selection and nothing to undo or redo, so these actions start
        // disabled while paste does not.
        for (const char* nome :
             {"mnuCortar", "mnuCopiar", "mnuExcluir", "mnuAjustar", "mnuVoltar", "mnuRefazer"})
            QVERIFY2(!acao(&w, nome)->isEnabled(), nome);
        QVERIFY(acao(&w, "mnuColar")->isEnabled());
    }

    void voltarERefazer()
    {
        // The size argument is in twips: 300 / 15 = 20, giving a 20 x 20 canvas.
        frmPaint w(nullptr, QSize(300, 300));
        drawings::Documento* doc = w.documento();
        QAction* voltar = acao(&w, "mnuVoltar");
        QAction* refazer = acao(&w, "mnuRefazer");
        // Twelve changes: the ring of 11 pictures undoes the last 10.
        for (int i = 1; i <= 12; ++i) {
            // guardar records the picture before the change; without it there would be no undo
            // step for that change.
            doc->guardar();
            doc->imagemEditavel().setPixel(0, 0, qRgb(i, 0, 0));
            QVERIFY(voltar->isEnabled());
            QVERIFY(!refazer->isEnabled());
        }
        // The first undo restores the state before change 12, so red reads 11. Ten undos reach 2,
        // and then undo is disabled.
        for (int i = 11; i >= 2; --i) {
            voltar->trigger();
            QCOMPARE(qRed(doc->imagem().pixel(0, 0)), i);
            QVERIFY(refazer->isEnabled());
        }
        QVERIFY(!voltar->isEnabled());
        refazer->trigger();
        refazer->trigger();
        // Two redos after reaching 2 bring red back to 4.
        QCOMPARE(qRed(doc->imagem().pixel(0, 0)), 4);
        // A change drops what could be redone.
        acao(&w, "mnuApagarTudo")->trigger();
        QVERIFY(!refazer->isEnabled());
        QVERIFY(voltar->isEnabled());

        // Undo restores the canvas size with the picture.
        QCOMPARE(doc->tamanho(), QSize(20, 20));
        acao(&w, "mnuZoom50")->trigger();
        QCOMPARE(doc->tamanho(), QSize(10, 10));
        acao(&w, "mnuRotacao90")->trigger();
        voltar->trigger();
        // The first undo reverts the rotation and the second the 50% zoom, which brings back 20 x
        // 20.
        voltar->trigger();
        QCOMPARE(doc->tamanho(), QSize(20, 20));
    }

    void menusDeFiltroEEfeito()
    {
        // 300 x 150 twips at 15 twips a pixel.
        frmPaint w(nullptr, QSize(300, 150)); // 20 x 10
        w.documento()->imagemEditavel().fill(qRgb(10, 20, 30));
        acao(&w, "mnuFiltroInverter")->trigger();
        // Each channel is inverted: 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225.
        QCOMPARE(w.documento()->imagem().pixel(3, 3), qRgb(245, 235, 225));
        QVERIFY(w.documento()->modificado());
        acao(&w, "mnuRotacao90")->trigger();
        // A quarter turn swaps 20 x 10 to 10 x 20, while the horizontal flip below keeps the size.
        QCOMPARE(w.documento()->tamanho(), QSize(10, 20));
        acao(&w, "mnuAletaHorizontal")->trigger();
        QCOMPARE(w.documento()->tamanho(), QSize(10, 20));
    }

    void idaEVolta_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("cabecalho");
        QTest::addColumn<bool>("exato");
        // `exato` is false only for the JPEG rows, whose lossy compression rules out a pixel-exact
        // comparison. The upper-case .JPEG row checks that the extension is recognised regardless
        // of case.
        QTest::newRow("bmp") << u"d.bmp"_s << "BM"_ba << true;
        QTest::newRow("png") << u"d.png"_s << "\x89PNG"_ba << true;
        QTest::newRow("jpg") << u"d.jpg"_s << "\xff\xd8\xff"_ba << false;
        QTest::newRow("jpeg") << u"d.JPEG"_s << "\xff\xd8\xff"_ba << false;
        QTest::newRow("ico") << u"d.ico"_s << QByteArray("\0\0\1\0", 4) << true;
    }
    // A rectangle drawn with the mouse, saved and opened again.
    void idaEVolta()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, cabecalho);
        QFETCH(bool, exato);
        frmPaint w(nullptr, QSize(900, 600)); // 60 x 40
        w.definirFrente(Qt::blue);
        w.findChild<QComboBox*>(u"cboPreenchimento"_s)->setCurrentIndex(2); // fill only
        retanguloComMouse(w, {5, 5}, {30, 20});
        // The rectangle spans x 5..30. (5, 12) lies on its left edge and takes the fill colour,
        // and (31, 12), just outside, stays white.
        QCOMPARE(w.documento()->imagem().pixel(5, 12), qRgb(0, 0, 255));
        QCOMPARE(w.documento()->imagem().pixel(31, 12), qRgb(255, 255, 255));
        QVERIFY(w.documento()->modificado());
        const QString caminho = arquivo(nome);
        QVERIFY(w.SalvarEm(caminho));
        QVERIFY(roteiro.mensagens.isEmpty());
        QVERIFY(!w.documento()->modificado());
        QCOMPARE(w.documento()->arquivo(), caminho);
        QCOMPARE(inicio(caminho, int(cabecalho.size())), cabecalho);

        frmPaint outra;
        QVERIFY(outra.AbrirArquivo(caminho));
        QCOMPARE(outra.documento()->tamanho(), QSize(60, 40));
        // Opening a file switches the tool to Zoom.
        QCOMPARE(outra.ferramentaAtual(), IdFerramenta::Zoom);
        QVERIFY(!outra.documento()->modificado());
        const QImage& img = outra.documento()->imagem();
        if (exato) {
            QCOMPARE(img, w.documento()->imagem());
        } else {
            // (15, 12) lies inside the blue fill and (50, 35) in the white area outside it, so
            // loose bounds absorb the compression error.
            QVERIFY(qBlue(img.pixel(15, 12)) > 200 && qRed(img.pixel(15, 12)) < 50);
            QVERIFY(qGray(img.pixel(50, 35)) > 230);
        }
    }

    // GIF opens; "Salvar" cannot write a GIF, so it asks for a new name
    // and leaves the GIF untouched.
    void gifSoLeitura()
    {
        const QString gif = arquivo(u"v.gif"_s);
        QFile f(gif);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kGifVermelho);
        f.close();
        frmPaint w;
        QVERIFY(w.AbrirArquivo(gif));
        QCOMPARE(w.documento()->tamanho(), QSize(1, 1));
        QCOMPARE(w.documento()->imagem().pixel(0, 0), qRgb(255, 0, 0));
        w.documento()->guardar();
        w.documento()->imagemEditavel().setPixel(0, 0, qRgb(0, 0, 0));
        // The name has no extension, so the copy is written as a bitmap with .bmp appended, which
        // the next checks confirm.
        roteiro.responderArquivo(arquivo(u"v-copia"_s)); // no extension: a bitmap
        QVERIFY(w.Salvar());
        QCOMPARE(inicio(gif, int(kGifVermelho.size())), kGifVermelho);
        QCOMPARE(inicio(arquivo(u"v-copia.bmp"_s), 2), "BM"_ba);
        QCOMPARE(w.documento()->arquivo(), arquivo(u"v-copia.bmp"_s));
        // Asking for a GIF explicitly fails with exactly one message and creates no file.
        QVERIFY(!w.SalvarEm(arquivo(u"w.gif"_s)));
        QCOMPARE(roteiro.mensagens.size(), 1);
        QVERIFY(!QFile::exists(arquivo(u"w.gif"_s)));
    }

    // An opened JPEG is saved as JPEG again, never as bitmap bytes.
    void jpgContinuaJpg()
    {
        const QString jpg = arquivo(u"foto.jpg"_s);
        QImage base(40, 30, QImage::Format_RGB32);
        base.fill(Qt::green);
        QVERIFY(base.save(jpg, "JPG"));
        frmPaint w;
        QVERIFY(w.AbrirArquivo(jpg));
        acao(&w, "mnuFiltroInverter")->trigger();
        QVERIFY(w.Salvar());
        QCOMPARE(inicio(jpg, 3), "\xff\xd8\xff"_ba);
        // No file name was requested, so Salvar wrote straight to the opened JPEG.
        QVERIFY(roteiro.arquivos.isEmpty());
    }

    void abrirArquivoInvalido()
    {
        const QString falso = arquivo(u"falso.png"_s);
        QFile f(falso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma imagem");
        f.close();
        frmPaint w(nullptr, QSize(300, 150));
        // guardar runs before the failed open, and the checks below show that the 20 x 10 drawing
        // and its modified state both survive it.
        w.documento()->guardar();
        QVERIFY(!w.AbrirArquivo(falso));
        QCOMPARE(
            roteiro.textos(),
            QStringList{
                u"Cannot open the file.\nThe file may be corrupt or not a valid picture file."_s});
        QCOMPARE(roteiro.mensagens[0].icone, ui::Icone::Erro);
        QCOMPARE(w.documento()->tamanho(), QSize(20, 10));
        QVERIFY(w.documento()->modificado());
    }

    // The closing question and what each answer does.
    void fechar_data()
    {
        QTest::addColumn<int>("resposta");
        // An unwritable destination is made by pointing into a folder that does not exist.
        QTest::addColumn<bool>("gravavel"); // the file can be written
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("gravou");
        QTest::newRow("Sim saves and closes") << int(ui::Resposta::Sim) << true << true << true;
        QTest::newRow("Não closes without saving")
            << int(ui::Resposta::Nao) << true << true << false;
        QTest::newRow("Cancelar stays") << int(ui::Resposta::Cancelar) << true << false << false;
        QTest::newRow("Sim with a failed save stays")
            << int(ui::Resposta::Sim) << false << false << false;
    }
    void fechar()
    {
        QFETCH(int, resposta);
        QFETCH(bool, gravavel);
        QFETCH(bool, fecha);
        QFETCH(bool, gravou);
        const QString destino =
            gravavel ? arquivo(u"fechar.png"_s) : arquivo(u"nao-existe/fechar.png"_s);
        // The file is removed first because rows share the same path in the shared temporary
        // folder.
        QFile::remove(destino);
        frmPaint w(nullptr, QSize(300, 150));
        w.documento()->definirArquivo(destino);
        w.show();
        // Unmodified: closes without a question.
        {
            frmPaint limpo;
            limpo.show();
            QVERIFY(limpo.close());
            QVERIFY(roteiro.mensagens.isEmpty());
        }
        // Clearing the drawing marks it modified, which is what makes close ask the question.
        acao(&w, "mnuApagarTudo")->trigger();
        roteiro.responder({ui::Resposta(resposta)});
        // close returns whether the window actually closed: false for Cancelar and for a Sim whose
        // save fails.
        QCOMPARE(w.close(), fecha);
        QCOMPARE(roteiro.mensagens[0].texto, u"Deseja salvar as alterações?"_s);
        QCOMPARE(roteiro.mensagens[0].botoes, ui::Botoes::SimNaoCancelar);
        QCOMPARE(roteiro.mensagens[0].icone, ui::Icone::Aviso);
        QCOMPARE(QFile::exists(destino), gravou);
        if (!gravavel) {
            QCOMPARE(
                roteiro.textos().last(),
                u"Cannot write to the disk.\nMake sure the disk is not full or write-protected."_s);
            // A failed save keeps the drawing modified, so its changes are not silently lost.
            QVERIFY(w.documento()->modificado());
        }
    }

    // A hidden (or read-only) file is written only after the question.
    void arquivoOculto()
    {
        // The leading dot makes the file hidden on Unix-like systems.
        const QString caminho = arquivo(u".oculto.bmp"_s);
        frmPaint w(nullptr, QSize(300, 150));
        // The first save creates the file, so no question is asked.
        QVERIFY(w.SalvarEm(caminho));
        QVERIFY(roteiro.mensagens.isEmpty());
        const QByteArray antes = inicio(caminho, 100000);
        acao(&w, "mnuFiltroInverter")->trigger();
        roteiro.responder({ui::Resposta::Nao});
        // Answering No refuses the save, leaving the earlier bytes and the modified state
        // untouched.
        QVERIFY(!w.Salvar());
        QCOMPARE(inicio(caminho, 100000), antes);
        QCOMPARE(roteiro.textos(),
                 QStringList{u"The file is read-only/hidden. \nAre you sure you want to write into "
                             u"the file and remove the read-only/hidden property?"_s});
        QCOMPARE(roteiro.mensagens[0].botoes, ui::Botoes::SimNao);
        QVERIFY(w.documento()->modificado());
        roteiro.responder({ui::Resposta::Sim});
        QVERIFY(w.Salvar());
        QVERIFY(inicio(caminho, 100000) != antes);
        QVERIFY(!w.documento()->modificado());
    }

    // Presets and "Novo" ask before dropping a modified drawing.
    void novaTela()
    {
        frmPaint w;
        acao(&w, "mnuApagarTudo")->trigger();
        roteiro.responder({ui::Resposta::Cancelar});
        // Cancelar keeps the current 667 x 333 drawing. Nao then drops it for the 167 x 167
        // preset.
        acao(&w, "mnuFigurasProdutos")->trigger();
        QCOMPARE(w.documento()->tamanho(), QSize(667, 333));
        roteiro.responder({ui::Resposta::Nao});
        acao(&w, "mnuFigurasProdutos")->trigger();
        QCOMPARE(w.documento()->tamanho(), QSize(167, 167));
        QVERIFY(!w.documento()->modificado());
        QCOMPARE(roteiro.textos(), (QStringList{u"Deseja salvar as alterações?"_s,
                                                u"Deseja salvar as alterações?"_s}));
        // The drawing is unmodified now, so the message count stays at two.
        acao(&w, "mnuRodape")->trigger(); // unmodified: no question
        QCOMPARE(w.documento()->tamanho(), QSize(700, 53));
        QCOMPARE(roteiro.mensagens.size(), 2);

        acao(&w, "mnuApagarTudo")->trigger();
        roteiro.responder({ui::Resposta::Nao});
        // Novo asks with its own wording, and it also clears the undo history.
        w.Novo();
        QCOMPARE(roteiro.textos().last(), u"Você deseja salvar as alterações?"_s);
        QVERIFY(!w.documento()->modificado());
        QVERIFY(!acao(&w, "mnuVoltar")->isEnabled());
    }

    // Text typed on the canvas, finished by ENTER, and the Edit menu on a
    // selection made with the mouse.
    void textoESelecaoNaJanela()
    {
        // 1500 x 900 twips at 15 twips a pixel gives 100 x 60.
        frmPaint w(nullptr, QSize(1500, 900)); // 100 x 60
        w.show();
        // Key clicks below go to the canvas, so the window must be shown and exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.selecionarFerramenta(int(IdFerramenta::Texto));
        QTest::mouseClick(w.tela(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClicks(w.tela(), u"Ok"_s);
        // Typed text is not committed until Return, so the drawing stays unmodified until then.
        QVERIFY(!w.documento()->modificado());
        QTest::keyClick(w.tela(), Qt::Key_Return);
        QVERIFY(w.documento()->modificado());

        w.selecionarFerramenta(int(IdFerramenta::Selecao));
        QTest::mousePress(w.tela(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(w.tela(), QPoint(50, 40));
        QTest::mouseRelease(w.tela(), Qt::LeftButton, {}, QPoint(50, 40));
        QVERIFY(acao(&w, "mnuCortar")->isEnabled());
        QVERIFY(acao(&w, "mnuAjustar")->isEnabled());
        acao(&w, "mnuAjustar")->trigger();
        // The selection from (5, 5) to (50, 40) includes both ends: 50 - 5 + 1 = 46 and 40 - 5 + 1
        // = 36.
        QCOMPARE(w.documento()->tamanho(), QSize(46, 36));
        // After the crop, Ajustar is no longer enabled.
        QVERIFY(!acao(&w, "mnuAjustar")->isEnabled());
    }
};

QTEST_MAIN(tst_FrmPaint)
#include "tst_frmpaint.moc"
