#pragma once
// Choosing a picture file for a picture field ("Abrir Desenho" and the
// settings form's logo and footer buttons).

#include <QByteArray>

#include <optional>

namespace forms {

// Asks for a picture file in the program folder and returns its bytes.
// nullopt when the user cancels, or after showing "O arquivo de imagem não
// foi encontrado." (missing file) or "Ocorreu um erro e a imagem não foi
// carregada." (unreadable, or not a picture).
std::optional<QByteArray> escolherArquivoFigura();

} // namespace forms
