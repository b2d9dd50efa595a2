// Reading and painting the data-drawn elements: stock bars and barcodes.
#include "report/elementos.h"

#include "report/relatorio.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <zint.h>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// A length of a bar value: digits with an optional decimal point.
db::ResultadoDe<double> lerMedida(const QString& texto, const QString& oque)
{
    // The pattern accepts "12", "12.", "12.5" and ".5", and refuses a sign, an exponent, a comma
    // or a thousands separator. It is static, so it is built only once.
    static const QRegularExpression re(u"^(\\d+(\\.\\d*)?|\\.\\d+)$"_s);
    // Surrounding blanks are dropped, so " 12 " reads as 12. An all-blank text then fails as
    // having no length rather than as unreadable.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return db::Resultado::falha(u"%1 sem medida"_s.arg(oque));
    // A minus sign before an otherwise valid number gets its own message, so "-3" is reported as
    // negative. "-x" falls through to the unreadable case below.
    if (t.startsWith(u'-') && re.match(t.mid(1)).hasMatch())
        return db::Resultado::falha(u"%1 com medida negativa \"%2\""_s.arg(oque, t));
    if (!re.match(t).hasMatch())
        return db::Resultado::falha(u"%1 com medida ilegível \"%2\""_s.arg(oque, t));
    // The text has already matched the pattern, so it is read here as a plain decimal number.
    return t.toDouble();
}

// Splits at the semicolons that are not escaped; `\;` and `\\` become `;`
// and `\`.
QStringList dividir(const QString& valor)
{
    // Splits `6000;P:500:A\;B` into two parts, `6000` and `P:500:A;B`. The escaped semicolon stays
    // inside the piece's label.
    QStringList partes;
    QString atual;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        // A backslash escapes only `;` or another backslash. Before any other character, or at the
        // very end, it is kept as it is, so `a\b` stays `a\b`.
        if (c == u'\\' && i + 1 < valor.size() && (valor[i + 1] == u';' || valor[i + 1] == u'\\')) {
            // The pre-increment consumes the escaped character, so it is never looked at again as
            // a separator.
            atual.append(valor[++i]);
        } else if (c == u';') {
            partes.append(atual);
            atual.clear();
        } else {
            atual.append(c);
        }
    }
    // The last part is appended even when empty. So `a;` gives `a` and an empty part, and an empty
    // value gives one empty part. lerBarra relies on there being at least one.
    partes.append(atual);
    return partes;
}

// Lengths in messages and labels go through the report's shared value formatting, so they print
// like the report's other numbers.
QString mm(double v)
{
    return formatarValor(QVariant(v));
}

// Parallel lines at 45° (and at -45° with `cruzado`) every `passo` pixels,
// inside `r`.
void hachurar(QPainter& p, const QRectF& r, double passo, bool cruzado)
{
    // An empty box draws nothing. A step of zero or less would never advance the loop below, so it
    // also draws nothing.
    if (r.width() <= 0 || r.height() <= 0 || passo <= 0)
        return;
    p.save();
    // The clip is intersected with any clip already set and undone by restore(), so lines running
    // past the box are cut at its edges.
    p.setClipRect(r, Qt::IntersectClip);
    const double h = r.height();
    // Each line rises the box height over an equal run. Starting one height left of the box covers
    // its lower-left corner. Example: a box from x 0 to 10 and 4 tall, with step 2, starts lines
    // at -4, -2, 0 … 10.
    for (double s = r.left() - h; s <= r.right(); s += passo) {
        p.drawLine(QPointF(s, r.bottom()), QPointF(s + h, r.top()));
        if (cruzado)
            p.drawLine(QPointF(s, r.top()), QPointF(s + h, r.bottom()));
    }
    p.restore();
}

// The piece's label and length inside `r`: both (on two lines when the
// block is tall enough, else on one), shrinking down to 60 %; then the
// length alone; then nothing.
void rotularPeca(QPainter& p, const QRectF& r, const QString& rotulo, const QString& medida,
                 const QFont& base)
{
    // A one-pixel inset keeps the text off the piece's outline.
    const QRectF area = r.adjusted(1, 1, -1, -1);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QStringList candidatos;
    if (!rotulo.trimmed().isEmpty()) {
        // Candidates are tried in order. The two-line form wins whenever it fits at any size from
        // 100 % down to 60 %, before the one-line form is measured.
        candidatos << rotulo + u'\n' + medida << rotulo + u"  "_s + medida;
    }
    // The length alone is always the last candidate. A blank label skips straight to it.
    candidatos << medida;
    QFont f = base;
    // A font sized in pixels reports no point size (Qt gives -1), so 9 pt is assumed as the base.
    const double original = base.pointSizeF() > 0 ? base.pointSizeF() : 9;
    for (const QString& t : std::as_const(candidatos)) {
        // Steps 20 down to 12, times 5 %, give 100 % down to 60 %. Example: a 10 pt font is tried
        // at 10, 9.5, 9 … 6 pt.
        for (int passo = 20; passo >= 12; --passo) {
            f.setPointSizeF(original * passo * 0.05);
            // Metrics come from the painter's own device, so the measured size matches what
            // drawText produces on that printer or image.
            const QFontMetricsF fm(f, p.device());
            // A practically unbounded rectangle measures the text's natural size, newline included
            // for the two-line candidate.
            const QRectF precisa = fm.boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::AlignLeft, t);
            if (precisa.width() <= area.width() && precisa.height() <= area.height()) {
                p.setFont(f);
                p.setPen(Qt::black);
                p.drawText(area, Qt::AlignCenter, t);
                // The first candidate and size that fit are drawn. If none fits, not even the
                // length at 60 %, the piece stays unlabelled.
                return;
            }
        }
    }
}

} // namespace

// The first part is the stock length. Each further part is a segment whose type is the text before
// its first colon.
db::ResultadoDe<BarraLida> lerBarra(const QString& valor)
{
    QStringList partes = dividir(valor);
    // A value that ends in `;` has no empty segment after it.
    if (partes.size() > 1 && partes.last().trimmed().isEmpty())
        partes.removeLast();
    BarraLida b;
    // dividir always returns at least one part, so first() exists. An empty value fails here as
    // having no length.
    const db::ResultadoDe<double> comprimento = lerMedida(partes.first(), u"comprimento"_s);
    if (!comprimento)
        return comprimento.estado();
    // Zero passes the number pattern, so a zero length is refused separately.
    if (*comprimento <= 0)
        return db::Resultado::falha(u"o comprimento da barra deve ser maior que zero"_s);
    b.comprimento = *comprimento;
    double soma = 0;
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QString& s = partes.at(i);
        const QString desc = u"segmento \"%1\""_s.arg(s.trimmed());
        // The type ignores case and blanks, so " p :200" is a piece.
        const QString tipo = s.section(u':', 0, 0).trimmed().toUpper();
        BarraLida::Segmento seg;
        if (tipo == u"P")
            seg.tipo = BarraLida::Segmento::Tipo::Peca;
        else if (tipo == u"C")
            seg.tipo = BarraLida::Segmento::Tipo::Corte;
        else if (tipo == u"S")
            seg.tipo = BarraLida::Segmento::Tipo::Sobra;
        else if (tipo == u"D")
            seg.tipo = BarraLida::Segmento::Tipo::Descarte;
        else
            return db::Resultado::falha(
                u"%1 de tipo desconhecido \"%2\" (use P, C, S ou D)"_s.arg(desc, tipo));
        // The type is checked first. So "X" reports an unknown type, while "P" with no colon
        // reports a missing length.
        const qsizetype dois = s.indexOf(u':');
        if (dois < 0)
            return db::Resultado::falha(u"%1 sem medida"_s.arg(desc));
        QString resto = s.mid(dois + 1);
        // Only pieces take a label, after a second colon, and the label keeps any further colons.
        // "P:500:Side A" gives 500 and "Side A". For other types a second colon stays in the
        // length text and makes it unreadable.
        if (seg.tipo == BarraLida::Segmento::Tipo::Peca) {
            const qsizetype outro = resto.indexOf(u':');
            if (outro >= 0) {
                seg.rotulo = resto.mid(outro + 1).trimmed();
                resto = resto.left(outro);
            }
        }
        const db::ResultadoDe<double> m = lerMedida(resto, desc);
        if (!m)
            return m.estado();
        seg.medida = *m;
        soma += seg.medida;
        b.segmentos.append(seg);
    }
    // Half a millimetre of slack absorbs decimal rounding. A 6000 mm bar accepts segments summing
    // 6000.4 and refuses 6000.6. Segments summing less than the length are accepted; the uncovered
    // end shows only the stock's outline.
    if (soma > b.comprimento + 0.5)
        return db::Resultado::falha(
            u"os segmentos somam %1 mm e passam do comprimento da barra (%2 mm)"_s.arg(
                mm(soma), mm(b.comprimento)));
    return b;
}

void pintarBarra(QPainter& p, const QRectF& caixa, const BarraLida& barra, double escala,
                 const QFont& fonte, double pxMm)
{
    // The box width stands for `escala` millimetres unless the bar is longer. With escala 6000, a
    // 3000 mm bar fills half the box and a 7000 mm bar fills all of it. An escala of 0 uses the
    // bar's own length.
    const double e = std::max(escala, barra.comprimento);
    if (e <= 0 || caixa.width() <= 0 || caixa.height() <= 0)
        return;
    // k is pixels per millimetre.
    const double k = caixa.width() / e;
    // Thin pens are 0.15 mm wide but never thinner than one device pixel.
    const double fina = std::max(1.0, 0.15 * pxMm);
    p.save();
    p.setBrush(Qt::NoBrush);
    // The stock's own length: its end shows when a shorter bar is drawn at
    // a scale common to longer ones.
    p.setPen(QPen(Qt::black, fina));
    p.drawRect(QRectF(caixa.left(), caixa.top(), barra.comprimento * k, caixa.height()));
    // Segments are laid end to end from the left in the order they were read. pos accumulates
    // millimetres and is turned into pixels only for each rectangle.
    double pos = 0;
    for (const BarraLida::Segmento& s : barra.segmentos) {
        const QRectF r(caixa.left() + pos * k, caixa.top(), s.medida * k, caixa.height());
        pos += s.medida;
        switch (s.tipo) {
        case BarraLida::Segmento::Tipo::Peca:
            // The white fill hides the stock outline under the piece. The piece's own outline is
            // then drawn with a heavier 0.2 mm pen.
            p.fillRect(r, Qt::white);
            p.setPen(QPen(Qt::black, std::max(1.0, 0.2 * pxMm)));
            p.drawRect(r);
            rotularPeca(p, r, s.rotulo, mm(s.medida), fonte);
            break;
        case BarraLida::Segmento::Tipo::Corte:
            // A kerf is a few millimetres: never thinner than a pixel.
            p.fillRect(QRectF(r.left(), r.top(), std::max(r.width(), 1.0), r.height()), Qt::black);
            break;
        case BarraLida::Segmento::Tipo::Sobra:
            p.setPen(QPen(Qt::black, fina));
            // Remnants are hatched one way at 1.6 mm. Waste is cross-hatched at half that spacing,
            // so the two stay apart in black and white.
            hachurar(p, r, 1.6 * pxMm, false);
            p.drawRect(r);
            break;
        case BarraLida::Segmento::Tipo::Descarte:
            p.setPen(QPen(Qt::black, fina));
            hachurar(p, r, 0.8 * pxMm, true);
            p.drawRect(r);
            break;
        }
    }
    p.restore();
}

db::ResultadoDe<SimboloLido> gerarCodigo(Simbologia tipo, const QString& valor, double larguraMm,
                                         double alturaMm)
{
    // ZBarcode_Delete frees the symbol on every return path, the early failures included.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
    if (!z)
        return db::Resultado::falha(u"sem memória para o código"_s);
    // Any symbology other than Code128 or Qr is encoded as Data Matrix.
    z->symbology = tipo == Simbologia::Code128 ? BARCODE_CODE128
                   : tipo == Simbologia::Qr    ? BARCODE_QRCODE
                                               : BARCODE_DATAMATRIX;
    // The encoder draws no human-readable text, border or quiet zones. The quiet zones are added
    // below in module units, and pintarCodigo draws the text itself.
    z->input_mode = UNICODE_MODE;
    z->show_hrt = 0;
    z->whitespace_width = 0;
    z->border_width = 0;
    z->output_options = BARCODE_NO_QUIET_ZONES;
    if (tipo == Simbologia::DataMatrix)
        z->option_3 = DM_SQUARE; // a label's square box; rectangular sizes read worse
    const QByteArray bytes = valor.toUtf8();
    // A 2-D code of accented text says it is UTF-8 (ECI 26): without it
    // readers guess the character set, and guess it wrong.
    if (tipo != Simbologia::Code128 && bytes.size() != valor.size())
        z->eci = 26;
    // Results below ZINT_ERROR are warnings and are accepted. Only errors fail, with the encoder's
    // own message.
    const int r = ZBarcode_Encode(
        z.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    if (r >= ZINT_ERROR)
        return db::Resultado::falha(QString::fromUtf8(z->errtxt));
    // The vector output is rendered without rotation. An empty symbol is refused too, so the
    // module unit below never divides by zero.
    if (ZBarcode_Buffer_Vector(z.get(), 0) >= ZINT_ERROR || !z->vector || z->width <= 0 ||
        z->vector->width <= 0)
        return db::Resultado::falha(QString::fromUtf8(z->errtxt));

    // Rectangles in modules: the symbol without quiet zones is `width`
    // modules wide; the quiet zones are added around it.
    const double unidade = double(z->vector->width) / z->width;
    // Quiet-zone width on each side, in modules. A Code 128 symbol 90 modules wide becomes 110
    // with both margins.
    const double margem = tipo == Simbologia::Code128 ? 10 : tipo == Simbologia::Qr ? 4 : 2;
    const bool linear = tipo == Simbologia::Code128;
    SimboloLido s;
    s.tipo = tipo;
    s.texto = valor;
    s.largura = z->width + 2 * margem;
    // A linear code counts as one module tall. Its bars are stretched to the area's height when
    // painted, so only its width matters.
    s.altura = linear ? 1 : z->vector->height / unidade + 2 * margem;
    for (const zint_vector_rect* v = z->vector->rectangles; v; v = v->next) {
        if (v->colour > 0 && v->colour != 7) // white or a colour other than black
            continue;
        if (linear)
            s.barras.append(QRectF(v->x / unidade + margem, 0, v->width / unidade, 1));
        else
            s.barras.append(QRectF(v->x / unidade + margem, v->y / unidade + margem,
                                   v->width / unidade, v->height / unidade));
    }
    // The module size in millimetres is limited by the width alone for a linear code, and by both
    // sides for a 2-D code. Example: 110 modules in 30 mm give about 0.27 mm and are accepted; in
    // 20 mm they give about 0.18 mm and are refused.
    const double modulo =
        linear ? larguraMm / s.largura : std::min(larguraMm / s.largura, alturaMm / s.altura);
    if (modulo < kModuloMinimoMm)
        return db::Resultado::falha(
            u"não cabe na caixa: com %1 módulos (margens incluídas) em %2 mm cada módulo teria "
            u"%3 mm, menos que o mínimo de %4 mm"_s.arg(s.largura)
                .arg(mm(linear ? larguraMm : std::min(larguraMm, alturaMm)),
                     formatarValor(std::round(modulo * 1000) / 1000), mm(kModuloMinimoMm)));
    return s;
}

void pintarCodigo(QPainter& p, const QRectF& caixa, const SimboloLido& s, bool legivel,
                  const QFont& fonte)
{
    // An empty box or an empty symbol draws nothing.
    if (caixa.width() <= 0 || caixa.height() <= 0 || s.largura <= 0 || s.altura <= 0)
        return;
    const bool linear = s.tipo == Simbologia::Code128;
    QRectF area = caixa;
    QFont f = fonte;
    if (legivel && linear) {
        const QFontMetricsF fm0(f, p.device());
        const double original = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
        // The loop runs only while the text at full size is too wide, trying 95 % down to 60 %. If
        // no size fits, the 60 % font stays and elidedText below cuts the rest.
        for (int passo = 19; passo >= 12 && fm0.horizontalAdvance(s.texto) > caixa.width();
             --passo) {
            f.setPointSizeF(original * passo * 0.05);
            if (QFontMetricsF(f, p.device()).horizontalAdvance(s.texto) <= caixa.width())
                break;
        }
        // The text takes at most half the box, so the bars always keep at least half of its
        // height.
        const double alturaTexto =
            std::min(QFontMetricsF(f, p.device()).height(), caixa.height() / 2);
        area.setHeight(caixa.height() - alturaTexto);
    }
    // Modules of whole pixels keep the bars sharp on a raster device.
    double modulo = linear ? area.width() / s.largura
                           : std::min(area.width() / s.largura, area.height() / s.altura);
    // Below two pixels the module keeps its fraction, since flooring 1.5 to 1 would lose a third
    // of the width. From two pixels up it is floored, e.g. 2.7 becomes 2.
    if (modulo >= 2)
        modulo = std::floor(modulo);
    const double w = s.largura * modulo;
    const double h = linear ? area.height() : s.altura * modulo;
    // The symbol is centred and its origin rounded to a whole pixel, so with whole-pixel modules
    // every bar edge lands on a pixel boundary. A linear code stays at the top of its area, above
    // the text.
    const QPointF origem(std::round(area.left() + (area.width() - w) / 2),
                         linear ? area.top() : std::round(area.top() + (area.height() - h) / 2));
    p.save();
    // Antialiasing is turned off only for the bars, inside save/restore, so their edges are not
    // blurred into grey.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF& b : s.barras) {
        const QRectF r =
            linear ? QRectF(origem.x() + b.x() * modulo, origem.y(), b.width() * modulo, h)
                   : QRectF(origem.x() + b.x() * modulo, origem.y() + b.y() * modulo,
                            b.width() * modulo, b.height() * modulo);
        p.fillRect(r, Qt::black);
    }
    p.restore();
    if (legivel && linear) {
        // The text band is the strip under the bars and spans the full width of the box.
        const QRectF texto(caixa.left(), area.bottom(), caixa.width(),
                           caixa.bottom() - area.bottom());
        const QFontMetricsF fm(f, p.device());
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(texto, Qt::AlignHCenter | Qt::AlignTop,
                   fm.elidedText(s.texto, Qt::ElideRight, caixa.width()));
    }
}

} // namespace report
