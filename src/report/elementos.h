#pragma once
// The report elements drawn from data rather than from text: a stock bar to
// scale (`barra`) and a barcode (`codigo`). Each has a reading step, which
// turns the row's value into something to draw or says in Portuguese why it
// cannot, and a painting step in device pixels.

#include "db/resultado.h"

#include <QList>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;

namespace report {

// One stock bar: `COMPRIMENTO;SEG;SEG;...` in millimetres (docs/report-files.md).
struct BarraLida {
    struct Segmento {
        enum class Tipo { Peca, Corte, Sobra, Descarte };
        Tipo tipo = Tipo::Peca;
        double medida = 0; // mm
        QString rotulo;    // pieces only
    };
    double comprimento = 0; // mm
    QList<Segmento> segmentos;
};

// Reads a bar value. A failure is the reason alone (no file or line).
[[nodiscard]] db::ResultadoDe<BarraLida> lerBarra(const QString& valor);

// Paints `barra` inside `caixa` (device pixels): `escala` millimetres span
// the box's width (a bar longer than that spans it by its own length).
// `pxMm` converts the few fixed sizes (hatching, pens) to device pixels.
void pintarBarra(QPainter& p, const QRectF& caixa, const BarraLida& barra, double escala,
                 const QFont& fonte, double pxMm);

enum class Simbologia { Code128, Qr, DataMatrix };

// An encoded symbol, as dark rectangles in module units over the whole
// symbol (quiet zones included).
struct SimboloLido {
    Simbologia tipo = Simbologia::Code128;
    QString texto;
    double largura = 0, altura = 0; // modules, quiet zones included
    QList<QRectF> barras;           // modules
};

// The smallest module printed; a code that would need narrower modules to
// fit its box is refused (scanners miss it).
inline constexpr double kModuloMinimoMm = 0.19;

// Encodes `valor` for a box `larguraMm` x `alturaMm`. A failure is the
// reason alone: the encoder's own for a value it refuses, or the module
// width when the symbol does not fit the box.
[[nodiscard]] db::ResultadoDe<SimboloLido> gerarCodigo(Simbologia tipo, const QString& valor,
                                                       double larguraMm, double alturaMm);

// Paints a symbol inside `caixa` (device pixels): a linear code across the
// whole width (modules snapped to whole pixels when they are at least two
// pixels wide), the text under it when `legivel`; a 2-D code square,
// centred, as large as fits.
void pintarCodigo(QPainter& p, const QRectF& caixa, const SimboloLido& s, bool legivel,
                  const QFont& fonte);

} // namespace report
