#pragma once
// Private-profile settings files ("KORVALD.ini"): section names in square
// brackets, then one "key=value" line per key. Section and key names compare
// without regard to case; the file is read as UTF-8 (Latin-1 when it is not
// valid UTF-8).

#include <QString>

namespace files {

// Longest value returned by lerPerfil: a 255-character buffer holds 254
// characters and the terminator.
inline constexpr int kTamanhoBufferPerfil = 255;

// Reads [secao] chave from `arquivo`. A missing file, section or key gives
// `padrao`. The value is cut to kTamanhoBufferPerfil - 1 characters and then
// trimmed of blanks on both sides.
QString lerPerfil(const QString& arquivo, const QString& secao, const QString& chave,
                  const QString& padrao = {});

// Writes [secao] chave=valor into `arquivo`, creating the file, the section and
// the key when missing and keeping every other line as it was. Returns false
// when the file cannot be written.
bool gravarPerfil(const QString& arquivo, const QString& secao, const QString& chave,
                  const QString& valor);

} // namespace files
