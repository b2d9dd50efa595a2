/*
 * Maps a file name's extension to a Qt writer format, supplies the open and save dialog filters,
 * and reads and writes pictures with Qt's image reader and writer. gravarImagem first asks
 * formatoGravacao for a format and refuses the file when the answer is empty. It then writes
 * through a QSaveFile, so the target is replaced only when commit succeeds, and a failed encoding
 * cancels the temporary file.
 */
#include "drawings/imagens.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace drawings {

QString formatoGravacao(const QString& arquivo)
{
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    QString formato;
    if (ext == u"bmp" || ext == u"dib")
        formato = QStringLiteral("bmp");
    else if (ext == u"png")
        formato = QStringLiteral("png");
    else if (ext == u"jpg" || ext == u"jpeg")
        formato = QStringLiteral("jpg");
    else if (ext == u"ico")
        formato = QStringLiteral("ico");
    // A listed extension is still refused when this Qt build has no writer for it, so the caller
    // gets an empty format instead of a write that fails later.
    if (formato.isEmpty() || !QImageWriter::supportedImageFormats().contains(formato.toLatin1()))
        return {};
    return formato;
}

QString filtroAbrir()
{
    return QStringLiteral("Imagens (*.bmp *.dib *.gif *.jpg *.jpeg *.png *.ico *.cur);;"
                          "Bitmap (*.bmp *.dib);;GIF (*.gif);;JPEG (*.jpg *.jpeg);;PNG (*.png);;"
                          "Ícones (*.ico *.cur);;Todos os arquivos (*)");
}

QString filtroSalvar()
{
    return QStringLiteral("Bitmap (*.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg);;Ícone (*.ico)");
}

db::ResultadoDe<QImage> lerImagem(const QString& arquivo)
{
    QImageReader leitor(arquivo);
    // The content decides, so a bitmap named .jpg still opens.
    leitor.setDecideFormatFromContent(true);
    QImage img = leitor.read();
    if (img.isNull())
        return db::Resultado::falha(leitor.errorString());
    return img;
}

db::Resultado gravarImagem(const QImage& imagem, const QString& arquivo)
{
    const QString formato = formatoGravacao(arquivo);
    if (formato.isEmpty())
        return db::Resultado::falha(
            QStringLiteral("Este formato de arquivo não pode ser gravado: ") +
            QFileInfo(arquivo).suffix());
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return db::Resultado::falha(f.errorString());
    QImageWriter escritor(&f, formato.toLatin1());
    if (formato == u"jpg")
        escritor.setQuality(95);
    if (!escritor.write(imagem)) {
        // The writer's reason is taken before cancelWriting discards the temporary file, which
        // leaves the old file untouched.
        const QString motivo = escritor.errorString();
        f.cancelWriting();
        return db::Resultado::falha(motivo);
    }
    if (!f.commit())
        return db::Resultado::falha(f.errorString());
    return {};
}

} // namespace drawings
