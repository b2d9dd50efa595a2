/*
 * Holds the drawing editor's picture and its undo history. Each change must call guardar first, so
 * the old picture goes into anteriores_; voltar and refazer then move single pictures between
 * anteriores_ and posteriores_. Every change emits alterado for the pixels and estadoAlterado for
 * the undo and modified state. novo and abrir reset both lists.
 */
#include "drawings/documento.h"

#include <QColor>

#include <algorithm>

namespace drawings {

QSize pixelsDeTwips(int largura, int altura)
{
    const auto px = [](int twips) {
        // Rounds to the nearest pixel: 10000 twips gives (10000 + 7) / 15 = 667, and 5000 gives
        // 333. Zero or negative sizes become 1.
        return std::max(1, (twips + kTwipsPorPixel / 2) / kTwipsPorPixel);
    };
    return {px(largura), px(altura)};
}

Documento::Documento(QObject* pai) : QObject(pai)
{
    novo(pixelsDeTwips(10000, 5000));
}

void Documento::novo(QSize tamanho, const QColor& fundo)
{
    imagem_ = QImage(tamanho, QImage::Format_RGB32);
    imagem_.fill(fundo);
    anteriores_.clear();
    posteriores_.clear();
    arquivo_.clear();
    modificado_ = false;
    Q_EMIT alterado();
    Q_EMIT estadoAlterado();
}

void Documento::abrir(const QImage& imagem, const QString& arquivo)
{
    if (imagem.hasAlphaChannel()) {
        // Transparent parts of icons and GIFs show as white, as on paper.
        QImage base(imagem.size(), QImage::Format_RGB32);
        base.fill(Qt::white);
        QImage comAlfa = imagem.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < base.height(); ++y) {
            auto* d = reinterpret_cast<QRgb*>(base.scanLine(y));
            const auto* s = reinterpret_cast<const QRgb*>(comAlfa.constScanLine(y));
            for (int x = 0; x < base.width(); ++x) {
                // The pixel is premultiplied, so adding the missing 255 - a to each channel
                // composites it over white: half-opaque red (128, 0, 0, alpha 128) becomes (255,
                // 127, 127).
                const int a = qAlpha(s[x]);
                d[x] =
                    qRgb(qRed(s[x]) + (255 - a), qGreen(s[x]) + (255 - a), qBlue(s[x]) + (255 - a));
            }
        }
        imagem_ = base;
    } else {
        imagem_ = imagem.convertToFormat(QImage::Format_RGB32);
    }
    anteriores_.clear();
    posteriores_.clear();
    arquivo_ = arquivo;
    modificado_ = false;
    Q_EMIT alterado();
    Q_EMIT estadoAlterado();
}

void Documento::guardar()
{
    anteriores_.append(imagem_);
    // Forces a copy now, so painting into imagem_ does not reach the stored one.
    imagem_.detach();
    // Keeps at most kBuffers - 1 = 10 earlier pictures and drops the oldest first.
    while (anteriores_.size() > kBuffers - 1)
        anteriores_.removeFirst();
    posteriores_.clear();
    modificado_ = true;
    Q_EMIT estadoAlterado();
}

void Documento::substituir(const QImage& nova)
{
    guardar();
    imagem_ = nova.convertToFormat(QImage::Format_RGB32);
    Q_EMIT alterado();
}

bool Documento::voltar()
{
    if (anteriores_.isEmpty())
        return false;
    // Undo and redo each move one picture between the two lists, so together they never hold more
    // than 10 and refazer needs no trimming.
    posteriores_.append(imagem_);
    imagem_ = anteriores_.takeLast();
    modificado_ = true;
    Q_EMIT alterado();
    Q_EMIT estadoAlterado();
    return true;
}

bool Documento::refazer()
{
    if (posteriores_.isEmpty())
        return false;
    anteriores_.append(imagem_);
    imagem_ = posteriores_.takeLast();
    modificado_ = true;
    Q_EMIT alterado();
    Q_EMIT estadoAlterado();
    return true;
}

void Documento::definirModificado(bool m)
{
    // Emits only when the flag really changes.
    if (m == modificado_)
        return;
    modificado_ = m;
    Q_EMIT estadoAlterado();
}

} // namespace drawings
