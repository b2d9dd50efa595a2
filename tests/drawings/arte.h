#pragma once
// Small pictures written as text for the drawing tests: one character per
// pixel, '.' white, '#' black, 'r' red, 'b' blue; anything else is grey.

#include <QImage>
#include <QStringList>

namespace arte {

inline QRgb corDe(QChar c)
{
    switch (c.unicode()) {
    case '.':
        return qRgb(255, 255, 255);
    case '#':
        return qRgb(0, 0, 0);
    case 'r':
        return qRgb(255, 0, 0);
    case 'b':
        return qRgb(0, 0, 255);
    default:
        return qRgb(128, 128, 128);
    }
}

inline QChar letraDe(QRgb c)
{
    c |= 0xff000000u;
    if (c == qRgb(255, 255, 255))
        return u'.';
    if (c == qRgb(0, 0, 0))
        return u'#';
    if (c == qRgb(255, 0, 0))
        return u'r';
    if (c == qRgb(0, 0, 255))
        return u'b';
    return u'?';
}

inline QImage imagem(const QStringList& linhas)
{
    QImage img(int(linhas.value(0).size()), int(linhas.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, corDe(linhas[y].at(x)));
    return img;
}

inline QStringList texto(const QImage& img)
{
    QStringList r;
    for (int y = 0; y < img.height(); ++y) {
        QString l;
        for (int x = 0; x < img.width(); ++x)
            l += letraDe(img.pixel(x, y));
        r << l;
    }
    return r;
}

} // namespace arte
