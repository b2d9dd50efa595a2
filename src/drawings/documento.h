#pragma once
// The picture being edited in the drawing editor: one RGB32 image, its file
// name, the modified flag and the undo ring.
//
// The undo ring keeps 11 pictures: the current one and up to 10 earlier ones.
// Each stored picture carries its own size, so undoing a change of the canvas
// size restores the size too. Every change (guardar) clears what could be
// redone; undoing never wraps from the oldest picture round to newer ones.

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

namespace drawings {

// The editor measures canvases in twips, at a fixed 15 twips per pixel.
inline constexpr int kTwipsPorPixel = 15;
// Pixels of a canvas given in twips (rounded, at least 1).
QSize pixelsDeTwips(int largura, int altura);

class Documento : public QObject {
    Q_OBJECT

public:
    // Pictures the ring holds, the current one included.
    static constexpr int kBuffers = 11;

    explicit Documento(QObject* pai = nullptr);

    const QImage& imagem() const { return imagem_; }
    QSize tamanho() const { return imagem_.size(); }

    // Starts over: a blank canvas of `tamanho` pixels filled with `fundo`,
    // no file name, not modified, an empty ring.
    void novo(QSize tamanho, const QColor& fundo = Qt::white);
    // Takes `imagem` (converted to RGB32) as a freshly opened picture named
    // `arquivo`: not modified, an empty ring.
    void abrir(const QImage& imagem, const QString& arquivo);

    // Stores the current picture in the ring before a change: clears the
    // redo side and marks the picture modified.
    void guardar();
    // The picture to paint a change into; call guardar first.
    QImage& imagemEditavel() { return imagem_; }
    // Replaces the whole picture (an effect, a crop); stores the old one.
    void substituir(const QImage& nova);
    // Tells the views that the picture changed (after painting into it).
    void avisarAlteracao() { Q_EMIT alterado(); }

    bool podeVoltar() const { return !anteriores_.isEmpty(); }
    bool podeRefazer() const { return !posteriores_.isEmpty(); }
    // Undo / redo one change. False when there is nothing to walk to.
    bool voltar();
    bool refazer();

    bool modificado() const { return modificado_; }
    void definirModificado(bool m);
    QString arquivo() const { return arquivo_; }
    void definirArquivo(const QString& a) { arquivo_ = a; }

Q_SIGNALS:
    // The picture (or its size) changed.
    void alterado();
    // What can be undone or redone, or the modified flag, changed.
    void estadoAlterado();

private:
    QImage imagem_;
    QList<QImage> anteriores_;  // oldest first
    QList<QImage> posteriores_; // next redo last
    QString arquivo_;
    bool modificado_ = false;
};

} // namespace drawings
