#pragma once
// Reading and writing the drawing editor's picture files. A picture is saved
// in the format its file name's extension names (bmp, png, jpg, ico); a file
// that cannot be written in its own format is refused, never filled with
// bytes of another format. Writing goes through a temporary file, so a failed
// save leaves the old file whole.

#include "db/resultado.h"

#include <QImage>
#include <QString>

namespace drawings {

// The writer format for the extension of `arquivo` ("bmp", "png", "jpg",
// "ico"); empty when the picture cannot be written in that format (gif, an
// unknown extension).
QString formatoGravacao(const QString& arquivo);

// The filters of the open and save dialogs.
QString filtroAbrir();
QString filtroSalvar();

// Reads a picture file of any format this system decodes; a failure carries
// the decoder's reason.
[[nodiscard]] db::ResultadoDe<QImage> lerImagem(const QString& arquivo);

// Writes `imagem` to `arquivo` in its extension's format. Fails when the
// format cannot be written or the file cannot be written.
[[nodiscard]] db::Resultado gravarImagem(const QImage& imagem, const QString& arquivo);

} // namespace drawings
