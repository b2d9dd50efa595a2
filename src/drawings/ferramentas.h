#pragma once
// The tools of the drawing editor. Each tool is a small class behind one
// interface: it receives pointer and key events in picture coordinates, paints
// committed changes into the document (storing the picture in the undo ring
// first) and draws its pending state (rubber band, floating selection, curve
// handles, text caret) as an overlay. A tool never touches a widget: the view
// operations (zoom, pan) and the colour changes go through the context.

#include "drawings/filtros.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QPainter;
class QRandomGenerator;

namespace drawings {

class Documento;

// Tool numbers, as on the tool bar.
enum class IdFerramenta {
    Selecao = 0,
    PegarCor,
    Borracha,
    Preencher,
    Lapis,
    Linha,
    Retangulo,
    Elipse,
    Texto,
    Seta,
    Spray,
    RetanguloArredondado,
    Poligono,
    Curva,
    PincelFiltro,
    Zoom,
    Pincel,
    Mao,
};
inline constexpr int kNumFerramentas = 18;

// How closed shapes are drawn.
enum class Preenchimento { Contorno, ContornoEPreenchimento, SoPreenchimento };

// The 8 dot sizes (pixels): pencil, eraser, lines, outlines.
inline constexpr std::array<int, 8> kEspessuras = {1, 2, 3, 4, 5, 6, 8, 10};
// The 10 brush shapes.
inline constexpr int kFormasPincel = 10;

// The view the tools act on (zoom and hand tools).
class Visao {
public:
    virtual ~Visao() = default;
    virtual double escala() const = 0;
    // Sets the scale keeping the picture point `centro` under the pointer.
    virtual void definirEscala(double escala, QPointF centro) = 0;
    // Scrolls by `deslocamento` screen pixels.
    virtual void rolar(QPoint deslocamento) = 0;
};

// What the tools read and the few things they may change besides the picture.
struct Contexto {
    Documento* documento = nullptr;
    Visao* visao = nullptr;
    QColor frente = Qt::black; // foreground colour
    QColor fundo = Qt::white;  // fill (background) colour
    int espessura = 1;         // dot size, pixels
    int formaPincel = 0;       // 0 .. kFormasPincel - 1
    Preenchimento preenchimento = Preenchimento::Contorno;
    Qt::PenStyle estiloBorda = Qt::SolidLine;
    Qt::BrushStyle estiloPreenchimento = Qt::SolidPattern;
    QFont fonte;
    Filtro filtroPincel = Filtro::Brilho;
    QRandomGenerator* aleatorio = nullptr; // airbrush, diffuse; global when null
    std::function<void(const QColor&)> definirFrente;
    std::function<void(const QColor&)> definirFundo;
    // The selection changed (the window enables cut, copy, delete, crop).
    std::function<void()> selecaoAlterada;
    // Progress of long filters (percentage); may be empty.
    std::function<void(int)> progresso;
};

struct EventoPonteiro {
    QPoint ponto; // picture pixel
    Qt::MouseButton botao = Qt::LeftButton;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
    QPoint tela; // screen position (hand tool)
};

class Ferramenta {
public:
    explicit Ferramenta(Contexto* contexto) : ctx_(contexto) {}
    virtual ~Ferramenta() = default;
    Ferramenta(const Ferramenta&) = delete;
    Ferramenta& operator=(const Ferramenta&) = delete;

    virtual IdFerramenta id() const = 0;
    virtual void pressionar(const EventoPonteiro&) {}
    virtual void mover(const EventoPonteiro&) {}
    virtual void soltar(const EventoPonteiro&) {}
    virtual void duploClique(const EventoPonteiro&) { concluir(); }
    // A key while the tool is current; true when the tool used it.
    virtual bool tecla(int /*tecla*/, const QString& /*texto*/) { return false; }
    // Paints the pending state over the picture (painter in picture pixels).
    virtual void desenharSobreposicao(QPainter&) const {}
    // Commits pending work (text, polygon, curve, floating selection).
    virtual void concluir() {}
    // Drops pending work without painting it.
    virtual void descartar() { concluir(); }
    // True while a drag or a multi-step drawing is in progress.
    virtual bool ocupada() const { return false; }

protected:
    Contexto* ctx_;
};

// Makes the tool `id` working on `contexto` (which must outlive it).
std::unique_ptr<Ferramenta> criarFerramenta(IdFerramenta id, Contexto* contexto);

// ------------------------------------------------------------- selection

// The selection tool also serves the Edit menu: cut, copy, paste, delete and
// crop act on its rectangle.
class FerramentaSelecao : public Ferramenta {
public:
    using Ferramenta::Ferramenta;
    IdFerramenta id() const override { return IdFerramenta::Selecao; }
    void pressionar(const EventoPonteiro& e) override;
    void mover(const EventoPonteiro& e) override;
    void soltar(const EventoPonteiro& e) override;
    void desenharSobreposicao(QPainter& p) const override;
    void concluir() override;
    void descartar() override;
    bool ocupada() const override { return arrastando_ || movendo_; }

    bool temSelecao() const { return !retangulo_.isEmpty(); }
    QRect retangulo() const { return retangulo_; }
    // The selected pixels (the floating picture when lifted).
    QImage conteudo() const;
    // Clears the selected area to the fill colour and drops the selection.
    void excluir();
    // Places `imagem` floating at the top left corner of the visible area.
    void colar(const QImage& imagem, QPoint onde = {0, 0});
    // The canvas becomes the selected part.
    void ajustar();
    // Drops the selection without changing the picture.
    void limpar();

private:
    void levantar(bool copiar);
    void avisar();

    QRect retangulo_;
    QImage flutuante_; // lifted pixels, drawn at retangulo_
    bool arrastando_ = false;
    bool movendo_ = false;
    QPoint inicio_;
    QPoint origemMovimento_;
};

// Geometry helpers shared by the shape tools (exposed for tests).
// The rectangle from `a` to `b` (both included); with `quadrado` a square
// towards `b`.
QRect retanguloEntre(QPoint a, QPoint b, bool quadrado);
// The end of a line from `a` towards `b`: CTRL horizontal or vertical,
// SHIFT at 45 degrees.
QPoint pontaDaLinha(QPoint a, QPoint b, Qt::KeyboardModifiers m);

} // namespace drawings
