#pragma once
// The pixel filters of the drawing editor and its effects (flip, stretch,
// rotate, invert). Filters work pixel by pixel on a region of the picture:
// the whole canvas from the menu, the small square under the filter brush.
//
// Colours are split into red, green and blue (0-255); a channel outside
// 0-255 after a rule is first taken as its absolute value, and values above
// 255 count as 255. Rules that read neighbouring pixels read the picture as it
// was before the filter.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class QRandomGenerator;

namespace drawings {

enum class Filtro {
    BrancoPreto,         // white when any channel is 192 or more, else black
    Borrao,              // inner pixels: each channel = 3x3 sum / 10
    Brilho,              // + 32 (small region: + 2)
    Vinco,               // pixel (x, y) drawn at (x, y + sin(x) * 512)
    Escuridao,           // - 32 (small region: - 2), absolute value
    Difuso,              // channels taken from random neighbours (-2..2)
    Grave,               // abs(c - c(x + 1, y + 1) - 128)
    BrancoPretoCinzento, // the chained formula, then the mean
    EscalaCinzenta,      // 0.32 * (r + g + b) as single precision
    InverterCores,       // RGB inversion
    MudarCores,          // exact foreground colour -> fill colour
    Sharpen,             // c + 0.5 * (c - c(x - 1, y - 1))
    Neve,                // c + 24 * (c - c(x - 1, y - 1))
    Onda,                // as Vinco with 4
};

// A region with fewer pixels than this is "small": no progress is reported
// and the two light filters step by 2 instead of 32.
inline constexpr int kRegiaoPequena = 256;

struct OpcoesFiltro {
    QColor frente = Qt::black; // foreground colour (MudarCores)
    QColor fundo = Qt::white;  // fill colour (MudarCores)
    // Source of the random offsets of Difuso; the global generator when null.
    QRandomGenerator* aleatorio = nullptr;
    // Called with the percentage done (0-100) for regions that are not small.
    std::function<void(int)> progresso;
};

// Applies `filtro` to the pixels of `imagem` (RGB32) inside `regiao`
// (clipped to the picture). Pixels outside the region are never changed.
void aplicarFiltro(QImage& imagem, Filtro filtro, QRect regiao, const OpcoesFiltro& opcoes = {});

// A channel value after a rule: absolute value, then at most 255, rounded.
int limitarCanal(double valor);

// ---------------------------------------------------------------- effects

enum class Dimensao { Ambos, Largura, Altura };

// Mirror left-right (horizontal) or top-bottom.
QImage espelhar(const QImage& imagem, bool horizontal);
// Stretches the picture by `fator` in the chosen dimension(s); null when the
// result would be empty or wider or taller than `maximo` pixels.
QImage esticar(const QImage& imagem, double fator, Dimensao dimensao, int maximo);
// Turns the picture about its centre by `graus` (a multiple of 45), clockwise
// or not. 180 mirrors both ways; 90 and 270 swap width and height; the other
// angles keep the size and show `fundo` in the uncovered corners.
QImage girar(const QImage& imagem, int graus, bool horario, const QColor& fundo);

} // namespace drawings
