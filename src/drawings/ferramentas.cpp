// Longer than the 800 lines a file should have: every drawing tool of the
// editor is a small class here, unnamed outside this file, made only by
// criarFerramenta() at its end and sharing the painting helpers at its top;
// one tool is rarely more than 60 lines, and apart they would need a header
// of their own to reach the factory.
#include "drawings/ferramentas.h"

#include "drawings/documento.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <vector>

namespace drawings {
namespace {

// Painter on the document's picture, without smoothing, so the pixels are
// exactly the chosen colours.
class Pintor : public QPainter {
public:
    // Paints straight into the document's picture. Pintor stores nothing for undo, so the caller
    // must call guardar before creating one.
    explicit Pintor(Documento* d) : QPainter(&d->imagemEditavel()), doc_(d)
    {
        setRenderHint(QPainter::Antialiasing, false);
    }
    ~Pintor()
    {
        // Painting ends before the notice so the views see finished pixels; each Pintor scope
        // sends exactly one alterado.
        end();
        doc_->avisarAlteracao();
    }

private:
    Documento* doc_;
};

QColor corDoBotao(const Contexto* c, Qt::MouseButton b)
{
    // The right button paints with the background colour. Any other button, the middle one
    // included, paints with the foreground.
    return b == Qt::RightButton ? c->fundo : c->frente;
}

QPen canetaTraco(const QColor& cor, int largura)
{
    return QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The points from `a` to `b`, one per pixel step.
std::vector<QPoint> pontosEntre(QPoint a, QPoint b)
{
    std::vector<QPoint> r;
    // n is the larger of the two distances, giving n + 1 points with no gaps: (0, 0) to (4, 2)
    // yields (0, 0), (1, 1), (2, 1), (3, 2), (4, 2). Equal ends give the single point.
    const int n = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    if (n == 0) {
        r.push_back(a);
        return r;
    }
    for (int i = 0; i <= n; ++i)
        r.emplace_back(a.x() + int(std::lround(double(b.x() - a.x()) * i / n)),
                       a.y() + int(std::lround(double(b.y() - a.y()) * i / n)));
    return r;
}

// Sets pen and brush for a closed shape from the context's options.
void prepararForma(QPainter& p, const Contexto* c, const QColor& contorno, const QColor& recheio)
{
    QPen pen(contorno, c->espessura, c->estiloBorda, Qt::SquareCap, Qt::MiterJoin);
    // In the fill-only case the brush takes the outline colour, so a fill-only shape drawn with
    // the left button is filled with the foreground colour.
    switch (c->preenchimento) {
    case Preenchimento::Contorno:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        break;
    case Preenchimento::ContornoEPreenchimento:
        p.setPen(pen);
        p.setBrush(QBrush(recheio, c->estiloPreenchimento));
        break;
    case Preenchimento::SoPreenchimento:
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(contorno, c->estiloPreenchimento));
        break;
    }
}

enum class Forma { Retangulo, Elipse, Arredondado };

// A rectangle, ellipse or rounded rectangle whose outline passes through the
// pixels of `r`'s edges.
void desenharForma(QPainter& p, const Contexto* c, Forma forma, const QRect& r, bool inverter)
{
    // inverter, set for a right-button drag, swaps the roles of foreground and background.
    const QColor contorno = inverter ? c->fundo : c->frente;
    const QColor recheio = inverter ? c->frente : c->fundo;
    prepararForma(p, c, contorno, recheio);
    const bool semContorno = c->preenchimento == Preenchimento::SoPreenchimento;
    // With a pen the outline runs through the centres of the edge pixels; a
    // fill alone covers the pixels of r.
    const QRectF area = semContorno ? QRectF(r) : QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    // For r = (0, 0, 10, 10) with a 1-pixel pen, area runs from 0.5 to 9.5, so the stroke covers
    // exactly pixels 0 to 9.
    switch (forma) {
    case Forma::Retangulo:
        p.drawRect(area);
        break;
    case Forma::Elipse:
        p.drawEllipse(area);
        break;
    case Forma::Arredondado:
        // Corners of 10 x 10 pixels.
        p.drawRoundedRect(area, 5, 5, Qt::AbsoluteSize);
        break;
    }
}

void desenharSeta(QPainter& p, QPoint a, QPoint b, const QColor& cor, int largura)
{
    p.setPen(QPen(cor, largura, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double comp = std::hypot(dx, dy);
    // Head length and half-width grow with the pen: width 1 gives a head 9 pixels long and 9
    // pixels wide.
    const double ponta = 3.0 * largura + 6.0;
    const double meia = 1.5 * largura + 3.0;
    // A line shorter than a pixel has no direction to point, so only a dot is drawn.
    if (comp < 1.0) {
        p.drawPoint(a);
        return;
    }
    const double ux = dx / comp, uy = dy / comp;
    // The shaft stops at the base of the head. When the line is shorter than the head, the base
    // falls on a and only the head shows.
    const QPointF base(b.x() - ux * std::min(ponta, comp), b.y() - uy * std::min(ponta, comp));
    p.drawLine(QPointF(a), base);
    QPolygonF cabeca;
    // (-uy, ux) is perpendicular to the line, so the two back corners sit meia pixels on either
    // side of the base.
    cabeca << QPointF(b) << QPointF(base.x() - uy * meia, base.y() + ux * meia)
           << QPointF(base.x() + uy * meia, base.y() - ux * meia);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawPolygon(cabeca);
}

// --------------------------------------------------------------- tools

class PegarCor : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    IdFerramenta id() const override { return IdFerramenta::PegarCor; }
    void pressionar(const EventoPonteiro& e) override
    {
        const QImage& img = ctx_->documento->imagem();
        // Clicks outside the canvas pick nothing.
        if (!img.rect().contains(e.ponto))
            return;
        const QColor cor = img.pixelColor(e.ponto);
        if (e.botao == Qt::RightButton) {
            ctx_->fundo = cor;
            // Besides updating the context, the callbacks, when set, pass the picked colour on.
            if (ctx_->definirFundo)
                ctx_->definirFundo(cor);
        } else {
            ctx_->frente = cor;
            if (ctx_->definirFrente)
                ctx_->definirFrente(cor);
        }
    }
};

// Tools that stamp or stroke while the button is held: one undo step per stroke.
class Tracejada : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    void pressionar(const EventoPonteiro& e) override
    {
        // One guardar per press makes the whole stroke a single undo step. The press itself is
        // drawn as a zero-length stroke, so a click alone leaves a mark.
        ctx_->documento->guardar();
        ativo_ = true;
        botao_ = e.botao;
        ultimo_ = e.ponto;
        traco(e.ponto, e.ponto);
    }
    void mover(const EventoPonteiro& e) override
    {
        // Moves with no stroke in progress draw nothing.
        if (!ativo_)
            return;
        traco(ultimo_, e.ponto);
        ultimo_ = e.ponto;
    }
    void soltar(const EventoPonteiro&) override { ativo_ = false; }
    bool ocupada() const override { return ativo_; }

protected:
    virtual void traco(QPoint de, QPoint ate) = 0;
    bool ativo_ = false;
    Qt::MouseButton botao_ = Qt::LeftButton;
    QPoint ultimo_;
};

class Lapis : public Tracejada {
public:
    using Tracejada::Tracejada;
    IdFerramenta id() const override { return IdFerramenta::Lapis; }

protected:
    void traco(QPoint de, QPoint ate) override
    {
        Pintor p(ctx_->documento);
        p.setPen(canetaTraco(corDoBotao(ctx_, botao_), ctx_->espessura));
        // A press alone arrives with equal ends and is drawn as a point of the pen's width.
        if (de == ate)
            p.drawPoint(de);
        else
            p.drawLine(de, ate);
    }
};

class Borracha : public Tracejada {
public:
    using Tracejada::Tracejada;
    IdFerramenta id() const override { return IdFerramenta::Borracha; }
    // Side of the eraser square for a dot size.
    static int lado(int espessura) { return 2 * espessura + 2; }

protected:
    void traco(QPoint de, QPoint ate) override
    {
        // Dot size 1 gives a 4 x 4 square covering x - 2 to x + 1. The eraser always paints the
        // background colour, whichever button is held.
        const int l = lado(ctx_->espessura);
        Pintor p(ctx_->documento);
        // Stamping at every point between the two positions keeps fast moves from leaving gaps.
        for (const QPoint& pt : pontosEntre(de, ate))
            p.fillRect(QRect(pt.x() - l / 2, pt.y() - l / 2, l, l), ctx_->fundo);
    }
};

class Spray : public Tracejada {
public:
    using Tracejada::Tracejada;
    IdFerramenta id() const override { return IdFerramenta::Spray; }

protected:
    void traco(QPoint, QPoint ate) override
    {
        // A generator set in the context makes the spray repeatable; without one the global
        // generator is used.
        QRandomGenerator* g = ctx_->aleatorio ? ctx_->aleatorio : QRandomGenerator::global();
        // Dot size 1 gives radius 6 and 12 tries per move. Tries outside the circle or the canvas
        // are skipped, so fewer dots may land. Only the newest position is sprayed.
        const int raio = 3 * ctx_->espessura + 3;
        QImage& img = ctx_->documento->imagemEditavel();
        const QRgb cor = corDoBotao(ctx_, botao_).rgb();
        for (int i = 0; i < 2 * raio; ++i) {
            const int dx = int(g->bounded(2 * raio + 1)) - raio;
            const int dy = int(g->bounded(2 * raio + 1)) - raio;
            if (dx * dx + dy * dy > raio * raio)
                continue;
            const QPoint pt = ate + QPoint(dx, dy);
            if (img.rect().contains(pt))
                img.setPixel(pt, cor);
        }
        // Pixels are set without a Pintor, so the views are told here.
        ctx_->documento->avisarAlteracao();
    }
};

class Pincel : public Tracejada {
public:
    using Tracejada::Tracejada;
    IdFerramenta id() const override { return IdFerramenta::Pincel; }

    // The pixels of brush shape `forma` around (0, 0).
    static std::vector<QPoint> marca(int forma)
    {
        std::vector<QPoint> r;
        const auto disco = [&r](int d) {
            // disco(d) keeps the points with 4 * (x*x + y*y) <= d*d. d = 7 spans -3 to 3 and keeps
            // x*x + y*y <= 12.25; d = 4 spans -1 to 2, so it sits off centre.
            for (int y = -(d - 1) / 2; y <= d / 2; ++y)
                for (int x = -(d - 1) / 2; x <= d / 2; ++x)
                    if (4 * (x * x + y * y) <= d * d)
                        r.emplace_back(x, y);
        };
        const auto quadrado = [&r](int l) {
            // quadrado(l) spans -l/2 to l - l/2 - 1: l = 8 gives -4 to 3, and l = 2 gives -1 to 0.
            for (int y = -l / 2; y < l - l / 2; ++y)
                for (int x = -l / 2; x < l - l / 2; ++x)
                    r.emplace_back(x, y);
        };
        const auto barra = [&r](int l, bool subindo) {
            // barra(l, true) is a diagonal rising to the right on screen, because y grows
            // downward; with false it falls to the right.
            for (int i = -l / 2; i < l - l / 2; ++i)
                r.emplace_back(i, subindo ? -i : i);
        };
        // Shapes 0 to 8 are listed here; 9 and any other value give the short falling bar.
        switch (forma) {
        case 0:
            disco(7);
            break;
        case 1:
            disco(4);
            break;
        case 2:
            r.emplace_back(0, 0);
            break;
        case 3:
            quadrado(8);
            break;
        case 4:
            quadrado(5);
            break;
        case 5:
            quadrado(2);
            break;
        case 6:
            barra(8, true);
            break;
        case 7:
            barra(5, true);
            break;
        case 8:
            barra(8, false);
            break;
        default:
            barra(5, false);
            break;
        }
        return r;
    }

protected:
    void traco(QPoint de, QPoint ate) override
    {
        QImage& img = ctx_->documento->imagemEditavel();
        const QRgb cor = corDoBotao(ctx_, botao_).rgb();
        const std::vector<QPoint> m = marca(ctx_->formaPincel);
        // Each point along the move gets the whole mark, clipped pixel by pixel to the canvas.
        for (const QPoint& pt : pontosEntre(de, ate))
            for (const QPoint& d : m) {
                const QPoint q = pt + d;
                if (img.rect().contains(q))
                    img.setPixel(q, cor);
            }
        // Pixels are set without a Pintor, so the change is announced here.
        ctx_->documento->avisarAlteracao();
    }
};

class PincelFiltro : public Tracejada {
public:
    using Tracejada::Tracejada;
    IdFerramenta id() const override { return IdFerramenta::PincelFiltro; }
    // The square under the brush: small (fewer than 256 pixels).
    static constexpr int kLado = 15;

protected:
    void traco(QPoint, QPoint ate) override
    {
        // The filter gets both colours and the context's generator. Only the kLado square centred
        // on the newest position is passed, which is 225 pixels per move.
        OpcoesFiltro o;
        o.frente = ctx_->frente;
        o.fundo = ctx_->fundo;
        o.aleatorio = ctx_->aleatorio;
        aplicarFiltro(ctx_->documento->imagemEditavel(), ctx_->filtroPincel,
                      QRect(ate.x() - kLado / 2, ate.y() - kLado / 2, kLado, kLado), o);
        ctx_->documento->avisarAlteracao();
    }
};

class Preencher : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    IdFerramenta id() const override { return IdFerramenta::Preencher; }
    void pressionar(const EventoPonteiro& e) override
    {
        QImage& img = ctx_->documento->imagemEditavel();
        if (!img.rect().contains(e.ponto))
            return;
        const QRgb alvo = img.pixel(e.ponto);
        // The alpha byte is forced to 0xff so the colour compares equal with the opaque RGB32
        // pixels.
        const QRgb nova = corDoBotao(ctx_, e.botao).rgb() | 0xff000000u;
        // Filling with the clicked colour would change nothing, so the tool returns before guardar
        // and no empty undo step is made.
        if (alvo == nova)
            return;
        ctx_->documento->guardar();
        QImage& im = ctx_->documento->imagemEditavel();
        // Scan-line flood fill over the 4-connected area of the clicked colour.
        std::vector<QPoint> pilha{e.ponto};
        const int w = im.width(), h = im.height();
        while (!pilha.empty()) {
            const QPoint p = pilha.back();
            pilha.pop_back();
            auto* linha = reinterpret_cast<QRgb*>(im.scanLine(p.y()));
            // A seed may already have been filled from another span; if so it is skipped.
            if (linha[p.x()] != alvo)
                continue;
            // The run of the target colour is widened across this row and filled, then the rows
            // above and below are seeded.
            int esq = p.x(), dir = p.x();
            while (esq > 0 && linha[esq - 1] == alvo)
                --esq;
            while (dir < w - 1 && linha[dir + 1] == alvo)
                ++dir;
            for (int x = esq; x <= dir; ++x)
                linha[x] = nova;
            for (int ny : {p.y() - 1, p.y() + 1}) {
                if (ny < 0 || ny >= h)
                    continue;
                const auto* outra = reinterpret_cast<const QRgb*>(im.constScanLine(ny));
                bool dentro = false;
                // One seed is pushed per run of target pixels directly above or below the filled
                // span, which keeps the stack small. Diagonal neighbours are never reached, so the
                // fill stays 4-connected.
                for (int x = esq; x <= dir; ++x) {
                    if (outra[x] == alvo) {
                        if (!dentro)
                            pilha.emplace_back(x, ny);
                        dentro = true;
                    } else {
                        dentro = false;
                    }
                }
            }
        }
        ctx_->documento->avisarAlteracao();
    }
};

// Tools drawn from a press to a release, shown while dragging.
class Arrastada : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    void pressionar(const EventoPonteiro& e) override
    {
        // Nothing is painted on press; the shape shows only as an overlay until release.
        ativo_ = true;
        botao_ = e.botao;
        a_ = b_ = e.ponto;
        mods_ = e.modificadores;
    }
    void mover(const EventoPonteiro& e) override
    {
        if (!ativo_)
            return;
        b_ = e.ponto;
        // Modifiers are reread on every event, so pressing or releasing Shift or Ctrl mid-drag
        // reshapes the preview at once.
        mods_ = e.modificadores;
    }
    void soltar(const EventoPonteiro& e) override
    {
        if (!ativo_)
            return;
        b_ = e.ponto;
        mods_ = e.modificadores;
        ativo_ = false;
        // Release stores the picture, then paints the same shape the overlay showed. It paints
        // through a Pintor so the views update.
        ctx_->documento->guardar();
        Pintor p(ctx_->documento);
        desenhar(p);
    }
    void desenharSobreposicao(QPainter& p) const override
    {
        // The preview is drawn with the view's painter, so the picture stays untouched while
        // dragging.
        if (ativo_)
            desenhar(p);
    }
    // Cancels the drag: nothing reaches the picture and no undo step is stored.
    void descartar() override { ativo_ = false; }
    bool ocupada() const override { return ativo_; }

protected:
    virtual void desenhar(QPainter& p) const = 0;
    bool ativo_ = false;
    Qt::MouseButton botao_ = Qt::LeftButton;
    Qt::KeyboardModifiers mods_;
    QPoint a_, b_;
};

class Linha : public Arrastada {
public:
    using Arrastada::Arrastada;
    IdFerramenta id() const override { return IdFerramenta::Linha; }

protected:
    void desenhar(QPainter& p) const override
    {
        QPen pen(corDoBotao(ctx_, botao_), ctx_->espessura, ctx_->estiloBorda, Qt::RoundCap);
        p.setPen(pen);
        // Ctrl and Shift constrain the end point through pontaDaLinha.
        p.drawLine(a_, pontaDaLinha(a_, b_, mods_));
    }
};

class Seta : public Arrastada {
public:
    using Arrastada::Arrastada;
    IdFerramenta id() const override { return IdFerramenta::Seta; }

protected:
    void desenhar(QPainter& p) const override
    {
        desenharSeta(p, a_, pontaDaLinha(a_, b_, mods_), corDoBotao(ctx_, botao_), ctx_->espessura);
    }
};

class FormaFechada : public Arrastada {
public:
    FormaFechada(Contexto* c, IdFerramenta id, Forma f) : Arrastada(c), id_(id), forma_(f) {}
    IdFerramenta id() const override { return id_; }

protected:
    void desenhar(QPainter& p) const override
    {
        // Shift makes the box square, and a right-button drag swaps the outline and fill colours.
        desenharForma(p, ctx_, forma_, retanguloEntre(a_, b_, mods_ & Qt::ShiftModifier),
                      botao_ == Qt::RightButton);
    }

private:
    IdFerramenta id_;
    Forma forma_;
};

class Texto : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    IdFerramenta id() const override { return IdFerramenta::Texto; }
    void pressionar(const EventoPonteiro& e) override
    {
        // A new click first paints any text in progress, then starts an empty text at the click.
        concluir();
        ativo_ = true;
        pos_ = e.ponto;
        texto_.clear();
    }
    bool tecla(int t, const QString& s) override
    {
        // Returns false for keys it does not use, so they can be handled elsewhere. While no text
        // is active it takes no key at all.
        if (!ativo_)
            return false;
        if (t == Qt::Key_Return || t == Qt::Key_Enter) {
            concluir();
        } else if (t == Qt::Key_Escape) {
            descartar();
        } else if (t == Qt::Key_Backspace) {
            texto_.chop(1);
        } else if (!s.isEmpty() && s.at(0).isPrint()) {
            texto_ += s;
        } else {
            return false;
        }
        return true;
    }
    void desenharSobreposicao(QPainter& p) const override
    {
        if (!ativo_)
            return;
        desenhar(p);
        const QFontMetrics fm(ctx_->fonte);
        // The caret is a grey dotted line at the end of the text, one line tall.
        const int x = pos_.x() + fm.horizontalAdvance(texto_);
        p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
        p.drawLine(x, pos_.y(), x, pos_.y() + fm.height());
    }
    void concluir() override
    {
        if (!ativo_)
            return;
        ativo_ = false;
        // Empty text ends the tool without an undo step.
        if (texto_.isEmpty())
            return;
        ctx_->documento->guardar();
        Pintor p(ctx_->documento);
        desenhar(p);
        texto_.clear();
    }
    void descartar() override
    {
        ativo_ = false;
        texto_.clear();
    }
    bool ocupada() const override { return ativo_; }

private:
    void desenhar(QPainter& p) const
    {
        p.setFont(ctx_->fonte);
        p.setPen(ctx_->frente);
        const QFontMetrics fm(ctx_->fonte);
        // pos_ is the top-left of the text, so the baseline sits ascent pixels below the click.
        // Text is always drawn in the foreground colour.
        p.drawText(QPoint(pos_.x(), pos_.y() + fm.ascent()), texto_);
    }

    bool ativo_ = false;
    QPoint pos_;
    QString texto_;
};

class Poligono : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    IdFerramenta id() const override { return IdFerramenta::Poligono; }
    void pressionar(const EventoPonteiro& e) override
    {
        // The first press adds two points: the fixed first vertex and a last one that follows the
        // pointer. Each later press fixes the moving vertex and starts a new one.
        if (pontos_.isEmpty())
            pontos_ << e.ponto;
        pontos_ << e.ponto;
    }
    void mover(const EventoPonteiro& e) override
    {
        if (!pontos_.isEmpty())
            pontos_.last() = e.ponto;
    }
    bool tecla(int t, const QString&) override
    {
        if (pontos_.isEmpty())
            return false;
        if (t == Qt::Key_Return || t == Qt::Key_Enter)
            concluir();
        else if (t == Qt::Key_Escape)
            descartar();
        else
            return false;
        return true;
    }
    void desenharSobreposicao(QPainter& p) const override
    {
        if (pontos_.isEmpty())
            return;
        p.setPen(QPen(ctx_->frente, ctx_->espessura, ctx_->estiloBorda));
        p.drawPolyline(pontos_);
    }
    void concluir() override
    {
        QPolygon pts;
        // Consecutive duplicates are dropped, since a press repeats the moving vertex. Pressing at
        // A, moving to B and pressing there leaves A, B, B, which becomes A, B.
        for (const QPoint& q : std::as_const(pontos_))
            if (pts.isEmpty() || pts.last() != q)
                pts << q;
        pontos_.clear();
        // Fewer than two distinct points draw nothing, and the points are cleared anyway.
        if (pts.size() < 2)
            return;
        ctx_->documento->guardar();
        Pintor p(ctx_->documento);
        // The closed polygon uses the shape fill options with the foreground as outline, while the
        // overlay showed only the open outline.
        prepararForma(p, ctx_, ctx_->frente, ctx_->fundo);
        p.drawPolygon(pts);
    }
    void descartar() override { pontos_.clear(); }
    bool ocupada() const override { return !pontos_.isEmpty(); }

private:
    QPolygon pontos_;
};

class Curva : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    IdFerramenta id() const override { return IdFerramenta::Curva; }
    void pressionar(const EventoPonteiro& e) override
    {
        // In Pronta, a press within 4 pixels (Manhattan distance) of a point grabs that point as a
        // handle. A press anywhere else paints the current curve and starts a new one.
        if (estado_ == Estado::Pronta) {
            for (int i = 0; i < 4; ++i) {
                if ((pontos_[i] - e.ponto).manhattanLength() <= 4) {
                    alca_ = i;
                    return;
                }
            }
            concluir();
        }
        // A new curve starts with all four points at the press.
        estado_ = Estado::Arrastando;
        pontos_ = {e.ponto, e.ponto, e.ponto, e.ponto};
    }
    void mover(const EventoPonteiro& e) override
    {
        if (estado_ == Estado::Arrastando) {
            pontos_[3] = e.ponto;
            // While dragging, the curve is a straight line with control points at the thirds: from
            // (0, 0) to (10, 0) they are (3, 0) and (7, 0).
            pontos_[1] = pontos_[0] + (pontos_[3] - pontos_[0]) / 3;
            pontos_[2] = pontos_[0] + (pontos_[3] - pontos_[0]) * 2 / 3;
        } else if (alca_ >= 0) {
            pontos_[alca_] = e.ponto;
        }
    }
    void soltar(const EventoPonteiro& e) override
    {
        if (estado_ == Estado::Arrastando) {
            mover(e);
            estado_ = Estado::Pronta;
        }
        // Releasing always lets go of a grabbed handle.
        alca_ = -1;
    }
    bool tecla(int t, const QString&) override
    {
        // Keys are used only while a curve is being drawn or edited.
        if (estado_ == Estado::Nenhuma)
            return false;
        if (t == Qt::Key_Return || t == Qt::Key_Enter)
            concluir();
        else if (t == Qt::Key_Escape)
            descartar();
        else
            return false;
        return true;
    }
    void desenharSobreposicao(QPainter& p) const override
    {
        if (estado_ == Estado::Nenhuma)
            return;
        desenhar(p);
        p.setPen(QPen(Qt::gray, 0));
        p.setBrush(Qt::white);
        // A 4 x 4 handle box is drawn around each of the four points.
        for (const QPoint& q : pontos_)
            p.drawRect(QRect(q.x() - 2, q.y() - 2, 4, 4));
    }
    void concluir() override
    {
        if (estado_ == Estado::Nenhuma)
            return;
        estado_ = Estado::Nenhuma;
        alca_ = -1;
        // The curve is painted even when its four points coincide.
        ctx_->documento->guardar();
        Pintor p(ctx_->documento);
        desenhar(p);
    }
    void descartar() override
    {
        estado_ = Estado::Nenhuma;
        alca_ = -1;
    }
    bool ocupada() const override { return estado_ != Estado::Nenhuma; }

private:
    void desenhar(QPainter& p) const
    {
        QPainterPath c(pontos_[0]);
        // Points 1 and 2 are the Bezier control points; the curve passes only through points 0 and
        // 3.
        c.cubicTo(pontos_[1], pontos_[2], pontos_[3]);
        p.setPen(QPen(ctx_->frente, ctx_->espessura, ctx_->estiloBorda, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(c);
    }

    enum class Estado { Nenhuma, Arrastando, Pronta };
    Estado estado_ = Estado::Nenhuma;
    std::array<QPoint, 4> pontos_{};
    int alca_ = -1;
};

class Zoom : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    IdFerramenta id() const override { return IdFerramenta::Zoom; }
    void pressionar(const EventoPonteiro& e) override
    {
        if (!ctx_->visao)
            return;
        const bool reduzir = e.modificadores & Qt::ControlModifier;
        // Each click multiplies the scale by 1.25, or divides by it with Ctrl. Reducing has no
        // limit here.
        const double nova = reduzir ? ctx_->visao->escala() / 1.25 : ctx_->visao->escala() * 1.25;
        if (!reduzir) {
            // Refused when the zoomed picture, twice over, exceeds 100000 twips.
            const QSize t = ctx_->documento->tamanho();
            // For a 667 x 333 canvas at scale 3.81, the next step to 4.77 gives 667 x 4.77 x 15 x
            // 2 ≈ 95400 and is taken. The step after, to 5.96, gives about 119000 and is refused.
            const double maior = std::max(t.width(), t.height()) * nova * kTwipsPorPixel * 2;
            if (maior > 100000.0)
                return;
        }
        // The click point is passed on in picture coordinates.
        ctx_->visao->definirEscala(nova, QPointF(e.ponto));
    }
};

class Mao : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    IdFerramenta id() const override { return IdFerramenta::Mao; }
    void pressionar(const EventoPonteiro& e) override
    {
        ativo_ = true;
        // e.tela is used instead of the picture point, because the picture point shifts as the
        // view scrolls. Each move scrolls by the difference from the previous position.
        ultimo_ = e.tela;
    }
    void mover(const EventoPonteiro& e) override
    {
        if (!ativo_ || !ctx_->visao)
            return;
        ctx_->visao->rolar(ultimo_ - e.tela);
        ultimo_ = e.tela;
    }
    void soltar(const EventoPonteiro&) override { ativo_ = false; }
    bool ocupada() const override { return ativo_; }

private:
    bool ativo_ = false;
    QPoint ultimo_;
};

} // namespace

// ------------------------------------------------------------ selection

void FerramentaSelecao::avisar()
{
    if (ctx_->selecaoAlterada)
        ctx_->selecaoAlterada();
}

void FerramentaSelecao::pressionar(const EventoPonteiro& e)
{
    // A press inside an existing selection starts moving it. A selection not yet lifted is lifted
    // first: cut, or copied with Ctrl.
    if (temSelecao() && retangulo_.contains(e.ponto)) {
        const bool copiar = e.modificadores & Qt::ControlModifier;
        if (flutuante_.isNull()) {
            levantar(copiar);
        } else if (copiar) {
            // CTRL on a floating selection leaves a copy behind.
            ctx_->documento->guardar();
            Pintor p(ctx_->documento);
            p.drawImage(retangulo_.topLeft(), flutuante_);
        }
        movendo_ = true;
        origemMovimento_ = e.ponto;
        return;
    }
    // A press outside the selection commits any floating part and starts a new rubber band.
    concluir();
    arrastando_ = true;
    inicio_ = e.ponto;
    retangulo_ = QRect();
}

void FerramentaSelecao::mover(const EventoPonteiro& e)
{
    if (movendo_) {
        retangulo_.translate(e.ponto - origemMovimento_);
        origemMovimento_ = e.ponto;
    } else if (arrastando_) {
        // The rubber band is clipped to the canvas but a moved selection is not, so a floating
        // part can be dragged past the edges.
        retangulo_ = retanguloEntre(inicio_, e.ponto, e.modificadores & Qt::ShiftModifier)
                         .intersected(ctx_->documento->imagem().rect());
    }
}

void FerramentaSelecao::soltar(const EventoPonteiro& e)
{
    if (arrastando_) {
        mover(e);
        arrastando_ = false;
        // A click without a drag gives a 1 x 1 box, which clears the selection instead of
        // selecting one pixel.
        if (retangulo_.width() < 2 && retangulo_.height() < 2)
            retangulo_ = QRect();
        avisar();
    }
    movendo_ = false;
}

void FerramentaSelecao::levantar(bool copiar)
{
    // The picture is stored before the cut, so undo restores the area. The lifted pixels are a
    // copy of the rectangle.
    ctx_->documento->guardar();
    flutuante_ = ctx_->documento->imagem().copy(retangulo_);
    if (!copiar) {
        Pintor p(ctx_->documento);
        // A cut leaves the background colour behind; a copy leaves the picture as it was.
        p.fillRect(retangulo_, ctx_->fundo);
    }
}

void FerramentaSelecao::desenharSobreposicao(QPainter& p) const
{
    if (!flutuante_.isNull())
        p.drawImage(retangulo_.topLeft(), flutuante_);
    if (temSelecao()) {
        p.setPen(QPen(Qt::black, 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(retangulo_));
    }
}

void FerramentaSelecao::concluir()
{
    if (!flutuante_.isNull()) {
        // The lift already stored the picture in the undo ring.
        Pintor p(ctx_->documento);
        p.drawImage(retangulo_.topLeft(), flutuante_);
        flutuante_ = QImage();
    }
    // Listeners are told only when a selection existed.
    const bool tinha = temSelecao();
    retangulo_ = QRect();
    arrastando_ = movendo_ = false;
    if (tinha)
        avisar();
}

void FerramentaSelecao::descartar()
{
    // Cancelling also commits: a floating part is painted where it stands, not thrown away.
    concluir();
}

QImage FerramentaSelecao::conteudo() const
{
    // A floating part is returned as it is, since the picture under it may differ. Without a
    // selection the result is a null image.
    if (!flutuante_.isNull())
        return flutuante_;
    return temSelecao() ? ctx_->documento->imagem().copy(retangulo_) : QImage();
}

void FerramentaSelecao::excluir()
{
    if (!temSelecao())
        return;
    // Only a selection that was never lifted is erased here. A floating part is just dropped,
    // leaving the picture as the lift left it.
    if (flutuante_.isNull()) {
        ctx_->documento->guardar();
        Pintor p(ctx_->documento);
        p.fillRect(retangulo_, ctx_->fundo);
    }
    flutuante_ = QImage();
    retangulo_ = QRect();
    avisar();
}

void FerramentaSelecao::colar(const QImage& imagem, QPoint onde)
{
    if (imagem.isNull())
        return;
    // Any floating part is committed first. The pasted picture then floats at onde, with an undo
    // step stored before it.
    concluir();
    ctx_->documento->guardar();
    flutuante_ = imagem.convertToFormat(QImage::Format_RGB32);
    retangulo_ = QRect(onde, flutuante_.size());
    avisar();
    // The pasted part is only an overlay and the picture itself is unchanged, so this notice is
    // what repaints the views.
    ctx_->documento->avisarAlteracao();
}

void FerramentaSelecao::ajustar()
{
    if (!temSelecao())
        return;
    // The picture is cropped to the selection's contents, floating part included. Cropping goes
    // through substituir, so the old picture and its size can be undone.
    const QImage parte = conteudo();
    flutuante_ = QImage();
    retangulo_ = QRect();
    ctx_->documento->substituir(parte);
    avisar();
}

void FerramentaSelecao::limpar()
{
    // Drops the selection and any floating part without painting it back and without an undo step.
    flutuante_ = QImage();
    retangulo_ = QRect();
    arrastando_ = movendo_ = false;
    avisar();
}

// -------------------------------------------------------------- helpers

QRect retanguloEntre(QPoint a, QPoint b, bool quadrado)
{
    // Shift squares the box, with its side equal to the larger distance, keeping the drag
    // direction. a = (10, 10), b = (4, 13) gives d = 6 and b = (4, 16), so the box runs from (4,
    // 10) to (10, 16). That is 7 x 7 pixels, since both corners are included.
    if (quadrado) {
        const int d = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        b = QPoint(a.x() + (b.x() < a.x() ? -d : d), a.y() + (b.y() < a.y() ? -d : d));
    }
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QPoint pontaDaLinha(QPoint a, QPoint b, Qt::KeyboardModifiers m)
{
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    // Ctrl keeps the line horizontal or vertical along the larger distance and takes precedence
    // over Shift; Shift makes a 45-degree line. From (0, 0) towards (5, -2), Ctrl gives (5, 0) and
    // Shift gives (5, -5).
    if (m & Qt::ControlModifier)
        return std::abs(dx) >= std::abs(dy) ? QPoint(b.x(), a.y()) : QPoint(a.x(), b.y());
    if (m & Qt::ShiftModifier) {
        const int d = std::max(std::abs(dx), std::abs(dy));
        return QPoint(a.x() + (dx < 0 ? -d : d), a.y() + (dy < 0 ? -d : d));
    }
    return b;
}

std::unique_ptr<Ferramenta> criarFerramenta(IdFerramenta id, Contexto* c)
{
    switch (id) {
    case IdFerramenta::Selecao:
        return std::make_unique<FerramentaSelecao>(c);
    case IdFerramenta::PegarCor:
        return std::make_unique<PegarCor>(c);
    case IdFerramenta::Borracha:
        return std::make_unique<Borracha>(c);
    case IdFerramenta::Preencher:
        return std::make_unique<Preencher>(c);
    case IdFerramenta::Lapis:
        return std::make_unique<Lapis>(c);
    case IdFerramenta::Linha:
        return std::make_unique<Linha>(c);
    case IdFerramenta::Retangulo:
        // The three box shapes share FormaFechada, each keeping its own id.
        return std::make_unique<FormaFechada>(c, id, Forma::Retangulo);
    case IdFerramenta::Elipse:
        return std::make_unique<FormaFechada>(c, id, Forma::Elipse);
    case IdFerramenta::Texto:
        return std::make_unique<Texto>(c);
    case IdFerramenta::Seta:
        return std::make_unique<Seta>(c);
    case IdFerramenta::Spray:
        return std::make_unique<Spray>(c);
    case IdFerramenta::RetanguloArredondado:
        return std::make_unique<FormaFechada>(c, id, Forma::Arredondado);
    case IdFerramenta::Poligono:
        return std::make_unique<Poligono>(c);
    case IdFerramenta::Curva:
        return std::make_unique<Curva>(c);
    case IdFerramenta::PincelFiltro:
        return std::make_unique<PincelFiltro>(c);
    case IdFerramenta::Zoom:
        return std::make_unique<Zoom>(c);
    case IdFerramenta::Pincel:
        return std::make_unique<Pincel>(c);
    case IdFerramenta::Mao:
        return std::make_unique<Mao>(c);
    }
    // Reached only for a value outside the listed identifiers; the caller then gets a null tool.
    return nullptr;
}

} // namespace drawings
