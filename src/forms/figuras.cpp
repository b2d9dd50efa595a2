/*
 * Lets the user pick a picture file in the program folder and returns its bytes only after
 * checking that they decode as an image. Cancelling gives nullopt silently; a missing file or
 * bytes that do not decode give nullopt after an error message.
 */
#include "forms/figuras.h"

#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"

#include <QFile>
#include <QImage>

using namespace Qt::StringLiterals;

namespace forms {

std::optional<QByteArray> escolherArquivoFigura()
{
    const QString arquivo =
        ui::dialogos().abrirArquivo(u"Abrir Desenho"_s, files::pastaPrograma(),
                                    u"Imagens (*.jpg *.jpeg *.png *.bmp *.gif *.dib);;Todos (*)"_s);
    if (arquivo.isEmpty())
        return std::nullopt;
    QFile f(arquivo);
    if (!f.exists()) {
        ui::dialogos().mensagem(u"O arquivo de imagem não foi encontrado."_s, ui::Icone::Erro,
                                u"Inclusão"_s, ui::Botoes::Ok);
        return std::nullopt;
    }
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // A file that cannot be opened leaves bytes empty, so it gets the same message as bytes QImage
    // cannot decode.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        ui::dialogos().mensagem(u"Ocorreu um erro e a imagem não foi carregada."_s, ui::Icone::Erro,
                                u"Produtos"_s, ui::Botoes::Ok);
        return std::nullopt;
    }
    return bytes;
}

} // namespace forms
