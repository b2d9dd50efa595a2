// The drawing tools on a small canvas, pixel by pixel.
#include "arte.h"
#include "drawings/documento.h"
#include "drawings/ferramentas.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using drawings::IdFerramenta;

namespace {

// An 8 by 8 all-white canvas; most rows of pixels_data start from it, and pixels() compares the
// undone image back to it.
const QStringList kBranco = {
    u"........"_s, u"........"_s, u"........"_s, u"........"_s,
    u"........"_s, u"........"_s, u"........"_s, u"........"_s,
};

// A view that records what the zoom and hand tools ask of it.
class VisaoFalsa : public drawings::Visao {
public:
    // The scale starts at 1.0 and is whatever definirEscala last stored, so the zoom checks can
    // multiply and divide from known numbers.
    double escala() const override { return escala_; }
    // Records both the new scale and the point it was asked about; the zoom check expects that
    // point to be the clicked pixel.
    void definirEscala(double e, QPointF c) override
    {
        escala_ = e;
        centro = c;
    }
    // Offsets add up, so several hand moves would sum into one total; the hand check reads it
    // after a single move.
    void rolar(QPoint d) override { rolado += d; }
    // The fields are public so a check can preset escala_ (30.0 in the zoom limit case) and read
    // centro and rolado directly.
    double escala_ = 1.0;
    QPointF centro;
    QPoint rolado;
};

// Each check builds one of these: a document opened on a text picture and a context that points at
// that document, the fake view and a seeded generator. Tools made from &ctx are declared after it,
// so they are destroyed before the objects they point to.
struct Bancada {
    drawings::Documento doc;
    drawings::Contexto ctx;
    VisaoFalsa visao;
    // A fixed seed makes the spray dots the same on every run; the spray check still tests only
    // their radius and count.
    QRandomGenerator gerador{42};
    explicit Bancada(const QStringList& inicial)
    {
        doc.abrir(arte::imagem(inicial), {});
        // ctx holds raw pointers into this same object, so copying a Bancada would leave the
        // copy's context pointing at the original's document, view and generator.
        ctx.documento = &doc;
        ctx.visao = &visao;
        ctx.aleatorio = &gerador;
    }
};

// Press at the first point, move through the others, release at the last.
void arrastar(drawings::Ferramenta& f, const QList<QPoint>& trajeto, Qt::MouseButton botao,
              Qt::KeyboardModifiers mods)
{
    // One event is reused: its button and modifiers are set once and held for the press, every
    // move and the release, while only the point changes.
    drawings::EventoPonteiro e;
    e.botao = botao;
    e.modificadores = mods;
    // The path must hold at least one point. With a single point the tool gets a press and a
    // release at the same spot and no move.
    e.ponto = trajeto.first();
    f.pressionar(e);
    for (qsizetype i = 1; i < trajeto.size(); ++i) {
        e.ponto = trajeto[i];
        f.mover(e);
    }
    // The release repeats the last point. A path {A, B} therefore sends press A, move B, release
    // B.
    e.ponto = trajeto.last();
    f.soltar(e);
}

} // namespace

class tst_Ferramentas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row names a tool, a thickness, a fill mode, a brush shape, whether the right button is
    // used, the modifiers, a path, a start picture and the expected picture. pixels() sets black
    // as foreground and red as fill, so '#' marks left-button paint and 'r' marks right-button or
    // fill paint.
    void pixels_data()
    {
        QTest::addColumn<int>("ferramenta");
        QTest::addColumn<int>("espessura");
        QTest::addColumn<int>("preenchimento");
        QTest::addColumn<int>("forma"); // brush shape
        QTest::addColumn<bool>("direito");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QList<QPoint>>("trajeto");
        QTest::addColumn<QStringList>("inicial");
        QTest::addColumn<QStringList>("esperado");

        const int nada = Qt::NoModifier;
        // The columns are plain ints, so the enum is cast here and cast back in pixels().
        const auto id = [](IdFerramenta f) { return int(f); };
        using P = drawings::Preenchimento;

        // The path (1,1)→(3,1)→(4,1) paints x 1 to 4 on row 1, both ends included, giving four
        // '#'.
        QTest::newRow("pencil stroke")
            << id(IdFerramenta::Lapis) << 1 << 0 << 0 << false << nada
            << QList<QPoint>{{1, 1}, {3, 1}, {4, 1}} << kBranco
            << QStringList{u"........"_s, u".####..."_s, u"........"_s, u"........"_s,
                           u"........"_s, u"........"_s, u"........"_s, u"........"_s};
        // The right button paints with the fill colour: the column at x=2 from y 2 to 4 is red.
        QTest::newRow("pencil right button: fill colour")
            << id(IdFerramenta::Lapis) << 1 << 0 << 0 << true << nada
            << QList<QPoint>{{2, 2}, {2, 4}} << kBranco
            << QStringList{u"........"_s, u"........"_s, u"..r....."_s, u"..r....."_s,
                           u"..r....."_s, u"........"_s, u"........"_s, u"........"_s};
        // Only the press and release points count. The move to (5,3) leaves no mark, and the line
        // runs from (0,0) to the release at (3,3).
        QTest::newRow("line") << id(IdFerramenta::Linha) << 1 << 0 << 0 << false << nada
                              << QList<QPoint>{{0, 0}, {5, 3}, {3, 3}} << kBranco
                              << QStringList{u"#......."_s, u".#......"_s, u"..#....."_s,
                                             u"...#...."_s, u"........"_s, u"........"_s,
                                             u"........"_s, u"........"_s};
        // With CTRL the longer axis wins. From (1,1) to (6,3), dx=5 beats dy=2, so y stays 1 and x
        // runs 1 to 6.
        QTest::newRow("line CTRL: horizontal")
            << id(IdFerramenta::Linha) << 1 << 0 << 0 << false << int(Qt::ControlModifier)
            << QList<QPoint>{{1, 1}, {6, 3}} << kBranco
            << QStringList{u"........"_s, u".######."_s, u"........"_s, u"........"_s,
                           u"........"_s, u"........"_s, u"........"_s, u"........"_s};
        // Here dx=1 and dy=3, so x stays 2 and the line is vertical from y 1 to 4.
        QTest::newRow("line CTRL: vertical")
            << id(IdFerramenta::Linha) << 1 << 0 << 0 << false << int(Qt::ControlModifier)
            << QList<QPoint>{{2, 1}, {3, 4}} << kBranco
            << QStringList{u"........"_s, u"..#....."_s, u"..#....."_s, u"..#....."_s,
                           u"..#....."_s, u"........"_s, u"........"_s, u"........"_s};
        // With SHIFT, (1,1) to (4,2) gives dx=3 and dy=1. The larger value, 3, is used on both
        // axes, so the line ends at (4,4).
        QTest::newRow("line SHIFT: 45 degrees")
            << id(IdFerramenta::Linha) << 1 << 0 << 0 << false << int(Qt::ShiftModifier)
            << QList<QPoint>{{1, 1}, {4, 2}} << kBranco
            << QStringList{u"........"_s, u".#......"_s, u"..#....."_s, u"...#...."_s,
                           u"....#..."_s, u"........"_s, u"........"_s, u"........"_s};
        // The corners are inclusive: (1,1) to (5,4) is a 5 wide, 4 tall outline.
        QTest::newRow("rectangle outline")
            << id(IdFerramenta::Retangulo) << 1 << int(P::Contorno) << 0 << false << nada
            << QList<QPoint>{{1, 1}, {5, 4}} << kBranco
            << QStringList{u"........"_s, u".#####.."_s, u".#...#.."_s, u".#...#.."_s,
                           u".#####.."_s, u"........"_s, u"........"_s, u"........"_s};
        // Dragging from the bottom-right to the top-left gives the same box as the forward drag.
        QTest::newRow("rectangle drawn backwards")
            << id(IdFerramenta::Retangulo) << 1 << int(P::Contorno) << 0 << false << nada
            << QList<QPoint>{{5, 4}, {1, 1}} << kBranco
            << QStringList{u"........"_s, u".#####.."_s, u".#...#.."_s, u".#...#.."_s,
                           u".#####.."_s, u"........"_s, u"........"_s, u"........"_s};
        // The outline is in the foreground (black) and the inside in the fill colour (red).
        QTest::newRow("rectangle outline and fill")
            << id(IdFerramenta::Retangulo) << 1 << int(P::ContornoEPreenchimento) << 0 << false
            << nada << QList<QPoint>{{1, 1}, {5, 4}} << kBranco
            << QStringList{u"........"_s, u".#####.."_s, u".#rrr#.."_s, u".#rrr#.."_s,
                           u".#####.."_s, u"........"_s, u"........"_s, u"........"_s};
        // With fill only, the whole box, edges included, is expected in the foreground colour.
        QTest::newRow("rectangle fill only")
            << id(IdFerramenta::Retangulo) << 1 << int(P::SoPreenchimento) << 0 << false << nada
            << QList<QPoint>{{1, 1}, {5, 4}} << kBranco
            << QStringList{u"........"_s, u".#####.."_s, u".#####.."_s, u".#####.."_s,
                           u".#####.."_s, u"........"_s, u"........"_s, u"........"_s};
        // SHIFT turns (1,1)→(5,3), a 4 by 2 drag, into a 4 by 4 drag. The box spans rows 1 to 5.
        QTest::newRow("rectangle SHIFT: square")
            << id(IdFerramenta::Retangulo) << 1 << int(P::Contorno) << 0 << false
            << int(Qt::ShiftModifier) << QList<QPoint>{{1, 1}, {5, 3}} << kBranco
            << QStringList{u"........"_s, u".#####.."_s, u".#...#.."_s, u".#...#.."_s,
                           u".#...#.."_s, u".#####.."_s, u"........"_s, u"........"_s};
        // A single click at (4,4) with thickness 1 turns x 2 to 5 and y 2 to 5 into the fill
        // colour on an all-black canvas.
        QTest::newRow("eraser: square of the fill colour")
            << id(IdFerramenta::Borracha) << 1 << 0 << 0 << false << nada << QList<QPoint>{{4, 4}}
            << QStringList{u"########"_s, u"########"_s, u"########"_s, u"########"_s,
                           u"########"_s, u"########"_s, u"########"_s, u"########"_s}
            << QStringList{u"########"_s, u"########"_s, u"##rrrr##"_s, u"##rrrr##"_s,
                           u"##rrrr##"_s, u"##rrrr##"_s, u"########"_s, u"########"_s};
        // The flood starts at (2,2) inside the 2 by 2 pocket and stays there; the white outside
        // the frame is untouched. The left button fills with black.
        QTest::newRow("fill: closed area only")
            << id(IdFerramenta::Preencher) << 1 << 0 << 0 << false << nada << QList<QPoint>{{2, 2}}
            << QStringList{u"........"_s, u".####..."_s, u".#..#..."_s, u".#..#..."_s,
                           u".####..."_s, u"........"_s, u"........"_s, u"........"_s}
            << QStringList{u"........"_s, u".####..."_s, u".####..."_s, u".####..."_s,
                           u".####..."_s, u"........"_s, u"........"_s, u"........"_s};
        // The right button fills with red. The fill covers only the 3 by 2 pocket bounded by
        // column 3 and row 2, and the white area to the right stays white.
        QTest::newRow("fill: leaks through a gap, not diagonally")
            << id(IdFerramenta::Preencher) << 1 << 0 << 0 << true << nada << QList<QPoint>{{0, 0}}
            << QStringList{u"...#...."_s, u"...#...."_s, u"####...."_s, u"....#..."_s,
                           u"........"_s, u"........"_s, u"........"_s, u"........"_s}
            << QStringList{u"rrr#...."_s, u"rrr#...."_s, u"####...."_s, u"....#..."_s,
                           u"........"_s, u"........"_s, u"........"_s, u"........"_s};
        // Shape 5 is expected to stamp x-1..x, y-1..y. Dragging from (3,3) to (5,3) therefore
        // covers x 2 to 5 on rows 2 and 3.
        QTest::newRow("brush small square")
            << id(IdFerramenta::Pincel) << 1 << 0 << 5 << false << nada
            << QList<QPoint>{{3, 3}, {5, 3}} << kBranco
            << QStringList{u"........"_s, u"........"_s, u"..####.."_s, u"..####.."_s,
                           u"........"_s, u"........"_s, u"........"_s, u"........"_s};
        // Shape 7 with one click at (3,3) gives a diagonal from (1,5) to (5,1), two pixels on each
        // side of the click.
        QTest::newRow("brush slash")
            << id(IdFerramenta::Pincel) << 1 << 0 << 7 << false << nada << QList<QPoint>{{3, 3}}
            << kBranco << QStringList{u"........"_s, u".....#.."_s, u"....#..."_s, u"...#...."_s,
                                      u"..#....."_s, u".#......"_s, u"........"_s, u"........"_s};
    }

    void pixels()
    {
        QFETCH(int, ferramenta);
        QFETCH(int, espessura);
        QFETCH(int, preenchimento);
        QFETCH(int, forma);
        QFETCH(bool, direito);
        QFETCH(int, modificadores);
        QFETCH(QList<QPoint>, trajeto);
        QFETCH(QStringList, inicial);
        QFETCH(QStringList, esperado);

        Bancada b(inicial);
        b.ctx.frente = Qt::black;
        b.ctx.fundo = Qt::red;
        b.ctx.espessura = espessura;
        b.ctx.formaPincel = forma;
        b.ctx.preenchimento = drawings::Preenchimento(preenchimento);
        // The tool is built from the numeric id in the row and works on the document through
        // b.ctx.
        auto f = drawings::criarFerramenta(IdFerramenta(ferramenta), &b.ctx);
        arrastar(*f, trajeto, direito ? Qt::RightButton : Qt::LeftButton,
                 Qt::KeyboardModifiers(modificadores));
        // The image is compared as text, so a failure shows the whole picture row by row.
        QCOMPARE(arte::texto(b.doc.imagem()), esperado);
        // Every change can be undone in one step.
        QVERIFY(b.doc.modificado());
        // A single voltar must bring back the start picture, so a whole drag has to be recorded as
        // one undo step.
        QVERIFY(b.doc.voltar());
        QCOMPARE(arte::texto(b.doc.imagem()), inicial);
    }

    // Shapes whose edges the rasteriser decides: the pixels that matter.
    void elipseEArredondado()
    {
        // A 20 by 20 white canvas. Only pixels well inside, outside or on the middle of an edge
        // are checked, not the anti-aliasing-prone curve.
        Bancada b(QStringList(20, QString(20, u'.')));
        b.ctx.preenchimento = drawings::Preenchimento::ContornoEPreenchimento;
        b.ctx.fundo = Qt::red;
        auto elipse = drawings::criarFerramenta(IdFerramenta::Elipse, &b.ctx);
        // The ellipse box runs from (0,0) to (19,9), so (10,5) is its centre and (10,12) lies
        // below it.
        arrastar(*elipse, {{0, 0}, {19, 9}}, Qt::LeftButton, Qt::NoModifier);
        const QImage& img = b.doc.imagem();
        QCOMPARE(arte::letraDe(img.pixel(0, 0)), u'.');   // outside, corner
        QCOMPARE(arte::letraDe(img.pixel(10, 5)), u'r');  // inside
        QCOMPARE(arte::letraDe(img.pixel(10, 0)), u'#');  // top of the outline
        QCOMPARE(arte::letraDe(img.pixel(0, 5)), u'#');   // left of the outline
        QCOMPARE(arte::letraDe(img.pixel(10, 12)), u'.'); // below the box

        Bancada c(QStringList(20, QString(20, u'.')));
        // This bench keeps the context's default colours. The checks expect a black outline and a
        // white inside, so the default fill mode is expected to draw no interior.
        auto arredondado = drawings::criarFerramenta(IdFerramenta::RetanguloArredondado, &c.ctx);
        arrastar(*arredondado, {{0, 0}, {19, 19}}, Qt::LeftButton, Qt::NoModifier);
        const QImage& r = c.doc.imagem();
        QCOMPARE(arte::letraDe(r.pixel(0, 0)), u'.');  // a rounded corner
        QCOMPARE(arte::letraDe(r.pixel(10, 0)), u'#'); // straight edges
        QCOMPARE(arte::letraDe(r.pixel(0, 10)), u'#');
        QCOMPARE(arte::letraDe(r.pixel(19, 10)), u'#');
        QCOMPARE(arte::letraDe(r.pixel(10, 10)), u'.');
    }

    void corTextoSetaSpray()
    {
        // Pick colour: click -> foreground, right-click -> background.
        Bancada b({u"rb"_s, u".."_s});
        QColor frente, fundo;
        // The callbacks only record what the picker reports. ctx.frente is checked separately
        // below.
        b.ctx.definirFrente = [&](const QColor& c) { frente = c; };
        b.ctx.definirFundo = [&](const QColor& c) { fundo = c; };
        auto pegar = drawings::criarFerramenta(IdFerramenta::PegarCor, &b.ctx);
        arrastar(*pegar, {{0, 0}}, Qt::LeftButton, Qt::NoModifier);
        arrastar(*pegar, {{1, 0}}, Qt::RightButton, Qt::NoModifier);
        QCOMPARE(frente, QColor(Qt::red));
        QCOMPARE(fundo, QColor(Qt::blue));
        // The picker is expected to update the context's foreground itself as well as calling
        // definirFrente.
        QCOMPARE(b.ctx.frente, QColor(Qt::red));
        // Picking a colour must not count as a change to the document.
        QVERIFY(!b.doc.modificado());

        // Text: typed, shown only as an overlay until ENTER draws it.
        Bancada t(QStringList(30, QString(60, u'.')));
        // A fixed font size keeps the text big enough to produce more than 10 dark pixels.
        t.ctx.fonte = QFont(u"Sans Serif"_s, 14);
        auto texto = drawings::criarFerramenta(IdFerramenta::Texto, &t.ctx);
        arrastar(*texto, {{2, 2}}, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(texto->tecla(Qt::Key_H, u"H"_s));
        QVERIFY(texto->tecla(Qt::Key_I, u"I"_s));
        QVERIFY(texto->tecla(Qt::Key_X, u"X"_s));
        // Backspace removes the X, leaving "HI". Each tecla call returns true when the tool uses
        // the key.
        QVERIFY(texto->tecla(Qt::Key_Backspace, {}));
        QVERIFY(texto->ocupada());
        // The pending text is only an overlay, so the canvas itself is still white.
        QCOMPARE(t.doc.imagem().pixel(0, 0), qRgb(255, 255, 255));
        QVERIFY(!t.doc.modificado());
        QVERIFY(texto->tecla(Qt::Key_Return, {}));
        QVERIFY(!texto->ocupada());
        // Glyph shapes depend on the font, so only loose properties are checked: the dark pixel
        // count and that every dark pixel lies at or right of and below the click at (2,2).
        int escuros = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x)
                if (qGray(t.doc.imagem().pixel(x, y)) < 128) {
                    ++escuros;
                    QVERIFY(x >= 2 && y >= 2); // nothing above or left of the click
                }
        QVERIFY(escuros > 10);
        QVERIFY(t.doc.modificado());

        // Arrow: the shaft and a head wider than the shaft at the end.
        Bancada s(QStringList(20, QString(30, u'.')));
        auto seta = drawings::criarFerramenta(IdFerramenta::Seta, &s.ctx);
        // The arrow is horizontal along row 10 from x=2 to x=27.
        arrastar(*seta, {{2, 10}, {27, 10}}, Qt::LeftButton, Qt::NoModifier);
        const QImage& si = s.doc.imagem();
        // The shaft is on row 10 at x=5 but does not reach row 8 there.
        QCOMPARE(arte::letraDe(si.pixel(5, 10)), u'#');
        QCOMPARE(arte::letraDe(si.pixel(5, 8)), u'.');
        // Six pixels back from the tip, the head covers rows 8 and 12, which makes it wider than
        // the shaft.
        QCOMPARE(arte::letraDe(si.pixel(21, 8)), u'#');
        QCOMPARE(arte::letraDe(si.pixel(21, 12)), u'#');

        // Airbrush: dots in the foreground colour, all within its radius.
        Bancada a(QStringList(40, QString(40, u'.')));
        auto spray = drawings::criarFerramenta(IdFerramenta::Spray, &a.ctx);
        // Three events at the same point: press, move and release. All dots must fall within
        // radius 6 of (20,20), since 6*6 = 36 bounds dx²+dy².
        arrastar(*spray, {{20, 20}, {20, 20}, {20, 20}}, Qt::LeftButton, Qt::NoModifier);
        int pontos = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (a.doc.imagem().pixel(x, y) == qRgb(0, 0, 0)) {
                    ++pontos;
                    QVERIFY((x - 20) * (x - 20) + (y - 20) * (y - 20) <= 6 * 6);
                }
        QVERIFY(pontos > 3);
    }

    void poligonoECurva()
    {
        Bancada b(QStringList(12, QString(12, u'.')));
        auto pol = drawings::criarFerramenta(IdFerramenta::Poligono, &b.ctx);
        // Each click adds one vertex. The triangle is (1,1), (9,1), (1,9).
        arrastar(*pol, {{1, 1}}, Qt::LeftButton, Qt::NoModifier);
        arrastar(*pol, {{9, 1}}, Qt::LeftButton, Qt::NoModifier);
        arrastar(*pol, {{1, 9}}, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(!b.doc.modificado()); // nothing drawn before ENTER
        // Return closes and draws the polygon, which is why nothing was modified before.
        QVERIFY(pol->tecla(Qt::Key_Return, {}));
        const QImage& img = b.doc.imagem();
        // These are the three vertices and the midpoints of all three edges. (1,5) lies on the
        // closing edge from (1,9) back to (1,1), and (5,5) lies on the diagonal.
        for (const QPoint p :
             {QPoint(1, 1), QPoint(5, 1), QPoint(9, 1), QPoint(1, 5), QPoint(5, 5), QPoint(1, 9)})
            QVERIFY2(img.pixel(p) == qRgb(0, 0, 0), qPrintable(u"%1,%2"_s.arg(p.x()).arg(p.y())));
        // (3,3) is inside the triangle and stays white because the default fill draws only the
        // outline; (9,9) is outside it.
        QCOMPARE(img.pixel(3, 3), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(9, 9), qRgb(255, 255, 255));

        // Curve: a drag places the ends; dragging a handle bends it; ENTER draws.
        Bancada c(QStringList(20, QString(20, u'.')));
        auto curva = drawings::criarFerramenta(IdFerramenta::Curva, &c.ctx);
        // The first drag sets the ends at (2,10) and (17,10). The curve then stays pending
        // (ocupada) while it waits for handle drags.
        arrastar(*curva, {{2, 10}, {17, 10}}, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(curva->ocupada());
        // These drags start on the straight line at x=7 and x=12 and pull the handles up to y=1.
        arrastar(*curva, {{7, 10}, {7, 1}}, Qt::LeftButton, Qt::NoModifier);   // first handle up
        arrastar(*curva, {{12, 10}, {12, 1}}, Qt::LeftButton, Qt::NoModifier); // second handle up
        // Key_Enter is accepted here just as Key_Return is elsewhere.
        QVERIFY(curva->tecla(Qt::Key_Enter, {}));
        const QImage& ci = c.doc.imagem();
        QCOMPARE(ci.pixel(2, 10), qRgb(0, 0, 0));
        QCOMPARE(ci.pixel(17, 10), qRgb(0, 0, 0));
        // The bend pulled the middle off row 10, so some pixel in column 10 between y 0 and 7 must
        // be black.
        QCOMPARE(ci.pixel(10, 10), qRgb(255, 255, 255)); // the middle was bent away
        bool acima = false;
        for (int y = 0; y < 8; ++y)
            acima = acima || ci.pixel(10, y) == qRgb(0, 0, 0);
        QVERIFY(acima);
    }

    void selecao()
    {
        // A selection moved leaves the fill colour behind; with CTRL a copy.
        const QStringList inicial{u"##......"_s, u"##......"_s, u"........"_s, u"........"_s};
        // Each mode gets a fresh bench, so the undo check in one pass cannot affect the other.
        for (bool copiar : {false, true}) {
            Bancada b(inicial);
            b.ctx.fundo = Qt::red;
            int avisos = 0;
            b.ctx.selecaoAlterada = [&] { ++avisos; };
            drawings::FerramentaSelecao sel(&b.ctx);
            // Both drag corners are inclusive, so (0,0) to (1,1) makes a 2 by 2 rectangle.
            arrastar(sel, {{0, 0}, {1, 1}}, Qt::LeftButton, Qt::NoModifier);
            QVERIFY(sel.temSelecao());
            QCOMPARE(sel.retangulo(), QRect(0, 0, 2, 2));
            QVERIFY(avisos > 0);
            // A drag that starts inside the selection moves it: (0,0) to (4,0) shifts it 4 right.
            // CTRL leaves the source in place.
            arrastar(sel, {{0, 0}, {4, 0}}, Qt::LeftButton,
                     copiar ? Qt::ControlModifier : Qt::NoModifier);
            // concluir stamps the floating selection. Without CTRL the old spot shows the red fill
            // colour.
            sel.concluir();
            QCOMPARE(arte::texto(b.doc.imagem()),
                     (QStringList{copiar ? u"##..##.."_s : u"rr..##.."_s,
                                  copiar ? u"##..##.."_s : u"rr..##.."_s, u"........"_s,
                                  u"........"_s}));
            // The move and the stamp undo together in one voltar.
            QVERIFY(b.doc.voltar());
            QCOMPARE(arte::texto(b.doc.imagem()), inicial);
        }

        // Delete, paste and crop.
        Bancada b(inicial);
        drawings::FerramentaSelecao sel(&b.ctx);
        // (0,0) to (2,1) selects 3 by 2, so the contents include a white third column.
        arrastar(sel, {{0, 0}, {2, 1}}, Qt::LeftButton, Qt::NoModifier);
        const QImage parte = sel.conteudo();
        QCOMPARE(arte::texto(parte), (QStringList{u"##."_s, u"##."_s}));
        // Deleting drops the selection and clears its area. With the default fill colour the top
        // row reads all white.
        sel.excluir();
        QVERIFY(!sel.temSelecao());
        QCOMPARE(arte::texto(b.doc.imagem()).first(), u"........"_s);
        // The pasted 3 by 2 image goes with its top-left at (5,2), so "##." covers x 5 to 7 on
        // rows 2 and 3.
        sel.colar(parte, {5, 2});
        sel.concluir();
        QCOMPARE(arte::texto(b.doc.imagem()),
                 (QStringList{u"........"_s, u"........"_s, u".....##."_s, u".....##."_s}));
        // (4,1) to (7,3) is 4 by 3. ajustar crops the document to it, and one undo brings back 8
        // by 4.
        arrastar(sel, {{4, 1}, {7, 3}}, Qt::LeftButton, Qt::NoModifier);
        sel.ajustar();
        QCOMPARE(b.doc.tamanho(), QSize(4, 3));
        QCOMPARE(arte::texto(b.doc.imagem()), (QStringList{u"...."_s, u".##."_s, u".##."_s}));
        QVERIFY(b.doc.voltar());
        QCOMPARE(b.doc.tamanho(), QSize(8, 4));
    }

    void pincelFiltroZoomMao()
    {
        // The filter brush lightens the small square under it by 2.
        QStringList cinza(20, QString(20, u'?'));
        Bancada b(cinza);
        b.ctx.filtroPincel = drawings::Filtro::Brilho;
        auto pincel = drawings::criarFerramenta(IdFerramenta::PincelFiltro, &b.ctx);
        arrastar(*pincel, {{10, 10}}, Qt::LeftButton, Qt::NoModifier);
        // The brush raises 128 to 130 at the click and at (3,3), but leaves (2,2) and (18,18) as
        // they were. The affected area reaches 7 pixels up-left of (10,10), but not 8.
        QCOMPARE(b.doc.imagem().pixel(10, 10), qRgb(130, 130, 130));
        QCOMPARE(b.doc.imagem().pixel(3, 3), qRgb(130, 130, 130));
        QCOMPARE(b.doc.imagem().pixel(2, 2), qRgb(128, 128, 128));
        QCOMPARE(b.doc.imagem().pixel(18, 18), qRgb(128, 128, 128));

        // Zoom: 1.25x about the point, CTRL divides; refused past 100000 twips x 2.
        Bancada z(QStringList(100, QString(100, u'.')));
        auto zoom = drawings::criarFerramenta(IdFerramenta::Zoom, &z.ctx);
        // One left click multiplies the scale by 1.25 and centres on the clicked point.
        arrastar(*zoom, {{30, 40}}, Qt::LeftButton, Qt::NoModifier);
        QCOMPARE(z.visao.escala_, 1.25);
        QCOMPARE(z.visao.centro, QPointF(30, 40));
        // With CTRL the scale is divided by 1.25, which is exactly 1.0 again.
        arrastar(*zoom, {{30, 40}}, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(z.visao.escala_, 1.0);
        // 100 px = 1500 twips; twice over, the limit is a scale of 33.3.
        z.visao.escala_ = 30.0;
        // 30 × 1.25 = 37.5 is above the limit of 100000 / (1500 × 2) ≈ 33.3, so the zoom is
        // refused and the scale stays 30.
        arrastar(*zoom, {{0, 0}}, Qt::LeftButton, Qt::NoModifier);
        QCOMPARE(z.visao.escala_, 30.0);
        QVERIFY(!z.doc.modificado());

        // Hand: dragging right scrolls left.
        auto mao = drawings::criarFerramenta(IdFerramenta::Mao, &z.ctx);
        drawings::EventoPonteiro e;
        // The hand reads tela, not ponto. A pointer move of (+10,−5) is expected to scroll by
        // (−10,+5).
        e.tela = {100, 100};
        mao->pressionar(e);
        e.tela = {110, 95};
        mao->mover(e);
        mao->soltar(e);
        QCOMPARE(z.visao.rolado, QPoint(-10, 5));
    }

    // The rows are end points for pontaDaLinha from (0,0) under each modifier, with the expected
    // tip.
    void geometria_data()
    {
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QPoint>("ponta");
        QTest::newRow("free") << QPoint(7, 3) << int(Qt::NoModifier) << QPoint(7, 3);
        // |7| > |3|, so CTRL keeps x and sets y to 0.
        QTest::newRow("CTRL mostly across")
            << QPoint(7, 3) << int(Qt::ControlModifier) << QPoint(7, 0);
        // |−9| > |−2|, so CTRL keeps y and sets x to 0.
        QTest::newRow("CTRL mostly down")
            << QPoint(-2, -9) << int(Qt::ControlModifier) << QPoint(0, -9);
        // SHIFT uses the larger size, 9, on both axes and keeps each sign, giving (−9,−9).
        QTest::newRow("SHIFT up-left")
            << QPoint(-2, -9) << int(Qt::ShiftModifier) << QPoint(-9, -9);
    }
    void geometria()
    {
        QFETCH(QPoint, b);
        QFETCH(int, mods);
        QFETCH(QPoint, ponta);
        QCOMPARE(drawings::pontaDaLinha({0, 0}, b, Qt::KeyboardModifiers(mods)), ponta);
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_Ferramentas)
#include "tst_ferramentas.moc"
