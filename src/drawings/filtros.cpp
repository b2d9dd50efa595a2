/*
 * Changes the pixels of a picture region in place for the brush filter and builds new pictures for
 * flip, stretch and rotate. aplicarFiltro converts the picture to 32-bit RGB, clips the region and
 * keeps an untouched copy so that neighbour-reading filters see the original pixels. Each filter
 * walks the region row by row through porLinhas, which reports progress for large regions. Channel
 * results go through limitarCanal, so negative values fold to their magnitude and anything above
 * 255 is capped.
 */
#include "drawings/filtros.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <cmath>

namespace drawings {
namespace {

int canal(double v)
{
    return limitarCanal(v);
}

QRgb rgb(double r, double g, double b)
{
    return qRgb(canal(r), canal(g), canal(b));
}

// Whole rows of a region with the progress reported every few rows.
template <typename Linha> void porLinhas(const QRect& r, const OpcoesFiltro& o, Linha&& linha)
{
    // Small regions report no progress at all, neither per row nor the final 100.
    const bool pequena = qint64(r.width()) * r.height() < kRegiaoPequena;
    int ultimo = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        linha(y);
        if (!pequena && o.progresso) {
            // Percentage of rows done, rounded down and sent only when it changes; with a height
            // of 200 the first row gives 0 and the last gives 100.
            const int pct = int(qint64(y - r.top() + 1) * 100 / r.height());
            if (pct != ultimo) {
                ultimo = pct;
                o.progresso(pct);
            }
        }
    }
}

// The casts rely on the picture being Format_RGB32, which aplicarFiltro enforces, so each pixel is
// exactly one QRgb.
QRgb* linhaDe(QImage& img, int y)
{
    return reinterpret_cast<QRgb*>(img.scanLine(y));
}
const QRgb* linhaDe(const QImage& img, int y)
{
    return reinterpret_cast<const QRgb*>(img.constScanLine(y));
}

// Vinco and Onda: each pixel of the region is drawn again lower or higher by
// sin(x) * amplitude; what lands outside the region is dropped.
void deslocarPorSeno(QImage& img, const QImage& orig, const QRect& r, double amplitude,
                     const OpcoesFiltro& o)
{
    porLinhas(r, o, [&](int y) {
        const QRgb* s = linhaDe(orig, y);
        for (int x = r.left(); x <= r.right(); ++x) {
            // The offset depends only on the column, so a whole column moves together; pixels it
            // leaves behind keep their old value.
            const int ny = y + int(std::lround(std::sin(double(x)) * amplitude));
            if (ny >= r.top() && ny <= r.bottom())
                linhaDe(img, ny)[x] = s[x];
        }
    });
}

} // namespace

int limitarCanal(double valor)
{
    const double a = std::fabs(valor);
    // Folds negatives rather than clamping them to zero: -40 gives 40, 300 gives 255, 12.5 rounds
    // to 13.
    return a > 255.0 ? 255 : int(std::lround(a));
}

void aplicarFiltro(QImage& img, Filtro filtro, QRect regiao, const OpcoesFiltro& o)
{
    // Converts before the row pointers are taken, so every filter can index pixels as QRgb.
    if (img.format() != QImage::Format_RGB32)
        img = img.convertToFormat(QImage::Format_RGB32);
    // A region partly outside the picture is cut to it; one wholly outside does nothing.
    const QRect r = regiao.intersected(img.rect());
    if (r.isEmpty())
        return;
    const bool pequena = qint64(r.width()) * r.height() < kRegiaoPequena;
    // Neighbour filters (blur, diffuse, emboss, sharpen, the sine shifts) read from this copy so
    // pixels already rewritten in this pass do not feed into later ones.
    const QImage orig = img.copy();
    const int w = img.width();
    const int h = img.height();

    switch (filtro) {
    case Filtro::BrancoPreto:
        porLinhas(r, o, [&](int y) {
            QRgb* p = linhaDe(img, y);
            for (int x = r.left(); x <= r.right(); ++x) {
                // A pixel becomes white if any one channel reaches 192, so pure red (255,0,0)
                // turns white.
                const bool branco = qRed(p[x]) >= 192 || qGreen(p[x]) >= 192 || qBlue(p[x]) >= 192;
                p[x] = branco ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            }
        });
        break;
    case Filtro::Borrao:
        porLinhas(r, o, [&](int y) {
            // The outer row and column of the picture are skipped so the 3x3 neighbourhood stays
            // inside it.
            if (y < 1 || y > h - 2)
                return;
            QRgb* p = linhaDe(img, y);
            for (int x = std::max(r.left(), 1); x <= std::min(r.right(), w - 2); ++x) {
                int sr = 0, sg = 0, sb = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const QRgb* s = linhaDe(orig, y + dy);
                    for (int dx = -1; dx <= 1; ++dx) {
                        sr += qRed(s[x + dx]);
                        sg += qGreen(s[x + dx]);
                        sb += qBlue(s[x + dx]);
                    }
                }
                p[x] = rgb(sr / 10.0, sg / 10.0, sb / 10.0);
            }
        });
        break;
    case Filtro::Brilho:
    case Filtro::Escuridao: {
        // The step is ±2 per channel for small regions and ±32 for large ones.
        const int passo = (pequena ? 2 : 32) * (filtro == Filtro::Brilho ? 1 : -1);
        porLinhas(r, o, [&](int y) {
            QRgb* p = linhaDe(img, y);
            for (int x = r.left(); x <= r.right(); ++x)
                p[x] = rgb(qRed(p[x]) + passo, qGreen(p[x]) + passo, qBlue(p[x]) + passo);
        });
        break;
    }
    case Filtro::Vinco:
        deslocarPorSeno(img, orig, r, 512.0, o);
        break;
    case Filtro::Onda:
        deslocarPorSeno(img, orig, r, 4.0, o);
        break;
    case Filtro::Difuso: {
        QRandomGenerator* g = o.aleatorio ? o.aleatorio : QRandomGenerator::global();
        // Each call gives an offset from -2 to 2, drawn separately for every channel of every
        // pixel.
        const auto d = [g] { return int(g->bounded(5)) - 2; };
        porLinhas(r, o, [&](int y) {
            // The 2-pixel picture border is skipped because the random offsets can reach two rows
            // or columns away.
            if (y < 2 || y > h - 3)
                return;
            QRgb* p = linhaDe(img, y);
            for (int x = std::max(r.left(), 2); x <= std::min(r.right(), w - 3); ++x) {
                const int d1 = d(), d2 = d(), d3 = d(), d4 = d();
                const int red = qRed(linhaDe(orig, y + d1)[x]);
                const int green = qGreen(linhaDe(orig, y)[x + d2]);
                const int blue = qBlue(linhaDe(orig, y + d4)[x + d3]);
                p[x] = qRgb(red, green, blue);
            }
        });
        break;
    }
    case Filtro::Grave:
        porLinhas(r, o, [&](int y) {
            // The last row and last column are skipped because the down-right neighbour is read.
            if (y > h - 2)
                return;
            QRgb* p = linhaDe(img, y);
            const QRgb* abaixo = linhaDe(orig, y + 1);
            for (int x = r.left(); x <= std::min(r.right(), w - 2); ++x) {
                // Subtracting the down-right neighbour and 128, then folding through limitarCanal,
                // gives a relief: two equal pixels of 100 give |100-100-128| = 128.
                const QRgb v = abaixo[x + 1];
                p[x] = rgb(qRed(p[x]) - qRed(v) - 128, qGreen(p[x]) - qGreen(v) - 128,
                           qBlue(p[x]) - qBlue(v) - 128);
            }
        });
        break;
    case Filtro::BrancoPretoCinzento:
        porLinhas(r, o, [&](int y) {
            QRgb* p = linhaDe(img, y);
            for (int x = r.left(); x <= r.right(); ++x) {
                const double cr = qRed(p[x]), cg = qGreen(p[x]), cb = qBlue(p[x]);
                const double r1 = std::lround(std::fabs(cr * (2 * cg + cr - cb)) / 256.0);
                const double g1 = std::lround(std::fabs(r1 * (2 * cb + r1 - cg)) / 256.0);
                const double b1 = std::lround(std::fabs(g1 * (2 * cb + r1 - g1)) / 256.0);
                const int cinza = canal((r1 + g1 + b1) / 3.0);
                p[x] = qRgb(cinza, cinza, cinza);
            }
        });
        break;
    case Filtro::EscalaCinzenta:
        porLinhas(r, o, [&](int y) {
            QRgb* p = linhaDe(img, y);
            for (int x = r.left(); x <= r.right(); ++x) {
                const float k = 0.32f;
                const float v =
                    k * float(qRed(p[x])) + k * float(qGreen(p[x])) + k * float(qBlue(p[x]));
                const int cinza = canal(double(v));
                p[x] = qRgb(cinza, cinza, cinza);
            }
        });
        break;
    case Filtro::InverterCores:
        porLinhas(r, o, [&](int y) {
            QRgb* p = linhaDe(img, y);
            for (int x = r.left(); x <= r.right(); ++x)
                p[x] = qRgb(255 - qRed(p[x]), 255 - qGreen(p[x]), 255 - qBlue(p[x]));
        });
        break;
    case Filtro::MudarCores: {
        // Alpha is forced on both sides so only RGB decides a match; each exact foreground pixel
        // becomes the fill colour.
        const QRgb de = o.frente.rgb() | 0xff000000u;
        const QRgb para = o.fundo.rgb() | 0xff000000u;
        porLinhas(r, o, [&](int y) {
            QRgb* p = linhaDe(img, y);
            for (int x = r.left(); x <= r.right(); ++x)
                if ((p[x] | 0xff000000u) == de)
                    p[x] = para;
        });
        break;
    }
    case Filtro::Sharpen:
    case Filtro::Neve: {
        // The same sharpen formula with a much larger gain: the difference from the up-left
        // neighbour is multiplied by 0.5 or by 24.
        const double k = filtro == Filtro::Sharpen ? 0.5 : 24.0;
        porLinhas(r, o, [&](int y) {
            // The first row and first column have no up-left neighbour and stay unchanged.
            if (y < 1)
                return;
            QRgb* p = linhaDe(img, y);
            const QRgb* acima = linhaDe(orig, y - 1);
            for (int x = std::max(r.left(), 1); x <= r.right(); ++x) {
                const QRgb c = linhaDe(orig, y)[x];
                const QRgb v = acima[x - 1];
                p[x] =
                    rgb(qRed(c) + k * (qRed(c) - qRed(v)), qGreen(c) + k * (qGreen(c) - qGreen(v)),
                        qBlue(c) + k * (qBlue(c) - qBlue(v)));
            }
        });
        break;
    }
    }
    // Ensures a final 100 is reported even when the last row's percentage was already sent.
    if (!pequena && o.progresso)
        o.progresso(100);
}

QImage espelhar(const QImage& imagem, bool horizontal)
{
    // horizontal true swaps left and right; false swaps top and bottom.
    return imagem.mirrored(horizontal, !horizontal);
}

QImage esticar(const QImage& imagem, double fator, Dimensao dimensao, int maximo)
{
    // Only the chosen dimension is scaled; Largura keeps the height, Altura keeps the width,
    // anything else scales both.
    const double fx = dimensao == Dimensao::Altura ? 1.0 : fator;
    const double fy = dimensao == Dimensao::Largura ? 1.0 : fator;
    const int w = int(std::lround(imagem.width() * fx));
    const int h = int(std::lround(imagem.height() * fy));
    // A size under 1 or above `maximo` yields a null picture; 100x50 stretched by 1.5 in width
    // gives 150x50.
    if (w < 1 || h < 1 || w > maximo || h > maximo)
        return {};
    return imagem.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QImage girar(const QImage& imagem, int graus, bool horario, const QColor& fundo)
{
    // On screen (y downwards) a positive angle of QTransform turns clockwise.
    int a = ((horario ? graus : 360 - graus) % 360 + 360) % 360;
    // Anticlockwise turns become their clockwise equivalent: 90 anticlockwise gives 270, and 450
    // clockwise gives 90.
    switch (a) {
    case 0:
        return imagem;
    case 180:
        return imagem.mirrored(true, true);
    case 90:
    case 270:
        // Right angles go through QTransform, which swaps width and height for 90 and 270.
        return imagem.transformed(QTransform().rotate(a)).convertToFormat(QImage::Format_RGB32);
    default: {
        // Other angles keep the original size: the picture turns about its centre, uncovered
        // corners take the fill colour and parts beyond the edges are cut off.
        QImage r(imagem.size(), QImage::Format_RGB32);
        r.fill(fundo);
        QPainter p(&r);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(r.width() / 2.0, r.height() / 2.0);
        p.rotate(a);
        p.translate(-imagem.width() / 2.0, -imagem.height() / 2.0);
        p.drawImage(0, 0, imagem);
        return r;
    }
    }
}

} // namespace drawings
