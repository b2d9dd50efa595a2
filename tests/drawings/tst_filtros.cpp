// The filters against hand-computed pixels, and the effects.
#include "arte.h"
#include "drawings/filtros.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using drawings::Filtro;

namespace {
// Builds a square RGB32 picture of side `lado` filled with one colour. Side 1 gives the "small"
// case in porPixel, and side 16 (256 pixels) the large one.
QImage cheia(int lado, QRgb cor)
{
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(cor);
    return img;
}
} // namespace

class tst_Filtros : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Filters of one pixel: a 1 x 1 picture is a small region, a 16 x 16
    // one (256 pixels) is not.
    void porPixel_data()
    {
        // The filter travels as an int because the lambda below converts each Filtro for the row,
        // and porPixel casts it back with Filtro(filtro).
        QTest::addColumn<int>("filtro");
        QTest::addColumn<bool>("pequena");
        QTest::addColumn<QColor>("antes");
        QTest::addColumn<QColor>("depois");
        const auto f = [](Filtro x) { return int(x); };

        // Taken together, the three black-and-white rows put the threshold between 191 and 192 on
        // any single channel: one channel at 192 is enough for white, while all three at 191 still
        // give black.
        QTest::newRow("b&w: one channel of 192 is white")
            << f(Filtro::BrancoPreto) << false << QColor(0, 0, 192) << QColor(255, 255, 255);
        QTest::newRow("b&w: (200, 10, 10) white")
            << f(Filtro::BrancoPreto) << false << QColor(200, 10, 10) << QColor(255, 255, 255);
        QTest::newRow("b&w: (191, 191, 191) black")
            << f(Filtro::BrancoPreto) << false << QColor(191, 191, 191) << QColor(0, 0, 0);
        // Over a large region light adds 32 and clips at 255: 240 + 32 = 272 -> 255, 100 -> 132, 0
        // -> 32. The small row below adds only 2.
        QTest::newRow("light: 240 becomes 255")
            << f(Filtro::Brilho) << false << QColor(240, 100, 0) << QColor(255, 132, 32);
        QTest::newRow("light small: + 2")
            << f(Filtro::Brilho) << true << QColor(240, 100, 0) << QColor(242, 102, 2);
        // Dark subtracts 32 and keeps the absolute value: 20 - 32 = -12 -> 12, 100 -> 68, 255 ->
        // 223. The small row subtracts 2, so 1 - 2 = -1 -> 1.
        QTest::newRow("dirty: - 32, absolute value")
            << f(Filtro::Escuridao) << false << QColor(20, 100, 255) << QColor(12, 68, 223);
        QTest::newRow("dirty small: - 2, absolute value")
            << f(Filtro::Escuridao) << true << QColor(1, 100, 255) << QColor(1, 98, 253);
        // Every grayscale row expects three equal channels a little below the input level, for
        // example 100 -> 96 and 255 -> 245.
        QTest::newRow("grayscale 100")
            << f(Filtro::EscalaCinzenta) << false << QColor(100, 100, 100) << QColor(96, 96, 96);
        QTest::newRow("grayscale white")
            << f(Filtro::EscalaCinzenta) << false << QColor(255, 255, 255) << QColor(245, 245, 245);
        QTest::newRow("grayscale mixed")
            << f(Filtro::EscalaCinzenta) << false << QColor(10, 20, 30) << QColor(19, 19, 19);
        // r' = 18000/256 -> 70; g' = 70*60/256 -> 16; b' = 16*94/256 -> 6; (70+16+6)/3 -> 31
        QTest::newRow("gray black & white")
            << f(Filtro::BrancoPretoCinzento) << false << QColor(100, 50, 20) << QColor(31, 31, 31);
        // White in must come out white, so the result stays clamped at 255 even where the row name
        // says the computation goes past it.
        QTest::newRow("gray black & white: above 255")
            << f(Filtro::BrancoPretoCinzento) << false << QColor(255, 255, 255)
            << QColor(255, 255, 255);
        // Invert is 255 minus each channel: 255 - 10 = 245, 255 - 200 = 55, 255 - 255 = 0.
        QTest::newRow("invert") << f(Filtro::InverterCores) << false << QColor(10, 200, 255)
                                << QColor(245, 55, 0);
        // porPixel sets frente to black and fundo to red. So a pixel exactly equal to the
        // foreground takes the background colour, and (1, 0, 0), one step off, is left alone.
        QTest::newRow("replace: the foreground colour")
            << f(Filtro::MudarCores) << false << QColor(0, 0, 0) << QColor(255, 0, 0);
        QTest::newRow("replace: only exactly it")
            << f(Filtro::MudarCores) << false << QColor(1, 0, 0) << QColor(1, 0, 0);
    }
    void porPixel()
    {
        QFETCH(int, filtro);
        QFETCH(bool, pequena);
        QFETCH(QColor, antes);
        QFETCH(QColor, depois);
        // The whole picture is the region, so its size alone decides between the small and the
        // large path.
        QImage img = cheia(pequena ? 1 : 16, antes.rgb());
        drawings::OpcoesFiltro o;
        o.frente = Qt::black;
        o.fundo = Qt::red;
        // Counts the progress calls so the test can check that the small path makes none and the
        // large path makes at least one.
        int relatos = 0;
        o.progresso = [&relatos](int) { ++relatos; };
        drawings::aplicarFiltro(img, Filtro(filtro), img.rect(), o);
        QCOMPARE(img.pixelColor(0, 0), depois);
        // Progress only for regions that are not small.
        QCOMPARE(relatos > 0, !pequena);
    }

    void vizinhanca()
    {
        // Blur: inner pixel = sum of the 3 x 3 / 10; the edge stays.
        QImage b(3, 3, QImage::Format_RGB32);
        // Pixel (x, y) gets red 10 * (3y + x + 1), so the centre holds 50 and the nine reds add up
        // to 450. The blur of the centre is therefore 450 / 10 = 45.
        for (int i = 0; i < 9; ++i)
            b.setPixel(i % 3, i / 3, qRgb(10 * (i + 1), 0, 0));
        drawings::aplicarFiltro(b, Filtro::Borrao, b.rect());
        QCOMPARE(qRed(b.pixel(1, 1)), 45);
        QCOMPARE(qRed(b.pixel(0, 0)), 10);
        QCOMPARE(qRed(b.pixel(2, 2)), 90);

        // Emboss, sharpen and snow compare with a diagonal neighbour.
        const auto par = [](QRgb a, QRgb d) {
            // Only (0, 0) and (1, 1) differ from the grey background, so the diagonal pair is the
            // one thing each filter can react to.
            QImage img(2, 2, QImage::Format_RGB32);
            img.fill(qRgb(9, 9, 9));
            img.setPixel(0, 0, a);
            img.setPixel(1, 1, d);
            return img;
        };
        QImage g = par(qRgb(200, 100, 50), qRgb(50, 100, 255));
        drawings::aplicarFiltro(g, Filtro::Grave, g.rect());
        QCOMPARE(g.pixel(0, 0), qRgb(22, 128, 255)); // |200-50-128|, |-128|, |50-255-128| > 255
        QCOMPARE(g.pixel(1, 1), qRgb(50, 100, 255)); // no neighbour below: unchanged

        QImage s = par(qRgb(100, 100, 100), qRgb(200, 50, 100));
        drawings::aplicarFiltro(s, Filtro::Sharpen, s.rect());
        // Sharpen changes (1, 1) from its upper-left neighbour as d + (d - a) / 2: 200 + 50 = 250,
        // 50 - 25 = 25, and blue has no difference. (0, 0) has no upper-left neighbour.
        QCOMPARE(s.pixel(1, 1), qRgb(250, 25, 100));
        QCOMPARE(s.pixel(0, 0), qRgb(100, 100, 100));
        // The numbers in the comment below fit d + 24 * (d - a): 200 + 2400 = 2600 and 50 - 1200 =
        // -1150, both of which end at 255, while blue stays 100.
        QImage n = par(qRgb(100, 100, 100), qRgb(200, 50, 100));
        drawings::aplicarFiltro(n, Filtro::Neve, n.rect());
        QCOMPARE(n.pixel(1, 1), qRgb(255, 255, 100)); // 2600 -> 255; |-1150| -> 255

        // Wave: column x moves by round(sin(x) * 4): x = 1 -> 3, x = 4 -> -3.
        QImage o = arte::imagem(
            {u"....."_s, u"....."_s, u".#..#"_s, u"....."_s, u"....."_s, u"....."_s, u"....."_s});
        // Row 2 holds '#' at x = 1 and x = 4. Column 1 shifts it down 3 to row 5, and column 4
        // shifts it up 3 to row -1, which is outside the picture.
        drawings::aplicarFiltro(o, Filtro::Onda, o.rect());
        QCOMPARE(arte::letraDe(o.pixel(1, 5)), u'#');
        QCOMPARE(arte::letraDe(o.pixel(1, 6)), u'.');
        QCOMPARE(arte::letraDe(o.pixel(4, 5)), u'.'); // moved up out of its row
        // Crease moves by sin(x) * 512: everything leaves a small picture
        // except column 0, so it looks unchanged.
        QImage v = arte::imagem({u"#...."_s, u"....."_s});
        drawings::aplicarFiltro(v, Filtro::Vinco, v.rect());
        QCOMPARE(arte::texto(v), (QStringList{u"#...."_s, u"....."_s}));

        // Diffuse: each channel comes from a pixel at most 2 away, in the
        // direction its rule says; pixels nearer than 2 to the edge stay.
        QImage d(7, 7, QImage::Format_RGB32);
        // Each channel encodes the source position: red / 30 is y, green / 30 is x, and blue / 5
        // is 7x + y. The checks can therefore tell which pixel each channel came from.
        const auto cor = [](int x, int y) { return qRgb(30 * y, 30 * x, 5 * (7 * x + y)); };
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                d.setPixel(x, y, cor(x, y));
        // A fixed seed makes the random offsets the same on every run.
        QRandomGenerator gerador(7);
        drawings::OpcoesFiltro op;
        op.aleatorio = &gerador;
        drawings::aplicarFiltro(d, Filtro::Difuso, d.rect(), op);
        // Only the inner 3 x 3 block is at least 2 pixels from every edge of the 7 x 7 picture.
        for (int y = 2; y <= 4; ++y)
            for (int x = 2; x <= 4; ++x) {
                const QRgb p = d.pixel(x, y);
                QVERIFY(std::abs(qRed(p) / 30 - y) <= 2);
                QVERIFY(std::abs(qGreen(p) / 30 - x) <= 2);
                const int bx = qBlue(p) / 5 / 7, by = qBlue(p) / 5 % 7;
                QVERIFY(std::abs(bx - x) <= 2 && std::abs(by - y) <= 2);
            }
        // (1, 3) is 1 from the left edge and (3, 5) is 1 from the bottom edge, so both must keep
        // their original colour.
        QCOMPARE(d.pixel(1, 3), cor(1, 3));
        QCOMPARE(d.pixel(3, 5), cor(3, 5));
    }

    // A region is clipped to the picture and nothing outside it changes.
    void regiao()
    {
        QImage img = cheia(20, qRgb(100, 100, 100));
        // The region runs from 15 to 24 and is clipped to 15..19. Pixels inside become 255 - 100 =
        // 155.
        drawings::aplicarFiltro(img, Filtro::InverterCores, QRect(15, 15, 10, 10));
        QCOMPARE(img.pixel(15, 15), qRgb(155, 155, 155));
        QCOMPARE(img.pixel(19, 19), qRgb(155, 155, 155));
        // (14, 19) and (19, 14) sit just left of and just above the clipped region, so they keep
        // 100.
        QCOMPARE(img.pixel(14, 19), qRgb(100, 100, 100));
        QCOMPARE(img.pixel(19, 14), qRgb(100, 100, 100));
    }

    void efeitos()
    {
        const QImage img = arte::imagem({u"#.."_s, u"..r"_s});
        // By the expected text, true mirrors left to right and false mirrors top to bottom.
        QCOMPARE(arte::texto(drawings::espelhar(img, true)), (QStringList{u"..#"_s, u"r.."_s}));
        QCOMPARE(arte::texto(drawings::espelhar(img, false)), (QStringList{u"..r"_s, u"#.."_s}));
        // 90 and 270 swap width and height.
        QCOMPARE(arte::texto(drawings::girar(img, 90, true, Qt::white)),
                 (QStringList{u".#"_s, u".."_s, u"r."_s}));
        // With true the 2 x 3 picture turns clockwise, with its first column read bottom to top
        // becoming ".#". With false it turns the other way.
        QCOMPARE(arte::texto(drawings::girar(img, 90, false, Qt::white)),
                 (QStringList{u".r"_s, u".."_s, u"#."_s}));
        QCOMPARE(arte::texto(drawings::girar(img, 270, true, Qt::white)),
                 arte::texto(drawings::girar(img, 90, false, Qt::white)));
        QCOMPARE(arte::texto(drawings::girar(img, 180, true, Qt::white)),
                 (QStringList{u"r.."_s, u"..#"_s}));
        // 45 keeps the size; the uncovered corners take the fill colour.
        const QImage g = drawings::girar(cheia(20, qRgb(0, 0, 0)), 45, true, Qt::red);
        QCOMPARE(g.size(), QSize(20, 20));
        QCOMPARE(g.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(g.pixel(10, 10), qRgb(0, 0, 0));

        const QImage grande = cheia(40, qRgb(0, 0, 0));
        // Ambos scales both sides (40 * 0.5 = 20), while Largura and Altura scale only width (60)
        // or height (10).
        QCOMPARE(drawings::esticar(grande, 0.5, drawings::Dimensao::Ambos, 1000).size(),
                 QSize(20, 20));
        QCOMPARE(drawings::esticar(grande, 1.5, drawings::Dimensao::Largura, 1000).size(),
                 QSize(60, 40));
        QCOMPARE(drawings::esticar(grande, 0.25, drawings::Dimensao::Altura, 1000).size(),
                 QSize(40, 10));
        // Doubling gives 80, which exceeds the limit of 79 given as the last argument, so esticar
        // returns a null image.
        QVERIFY(drawings::esticar(grande, 2.0, drawings::Dimensao::Ambos, 79).isNull());
    }
};

QTEST_MAIN(tst_Filtros)
#include "tst_filtros.moc"
