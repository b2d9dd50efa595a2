#pragma once
// Product pictures on disk: one file per product code, "<code>.jpg", in the
// picture folder "jpg" (any letter case: the names come from a system that
// ignores case), and "naodisponivel.jpg" for a product without one.
//
// Where the picture folder is, in the order looked at:
//   1. the setting: environment KORVALD_PASTA_FIGURAS, else [SISTEMA]
//      PastaFiguras of the settings file (a folder shared by every
//      workstation, needed when the database is a server);
//   2. the "jpg" folder beside the database file;
//   3. the "jpg" folder of the program folder;
//   4. the "jpg" folder of the program's data folder (the pictures shipped
//      with the program).

#include <QString>
#include <QStringList>

namespace files {

// The existing picture folders, in the order above (no duplicates).
QStringList pastasFiguras();

// The folder new standard pictures are written to: the setting when set,
// else the database folder's picture folder (created as "jpg" when absent),
// else the program folder's. Empty when none can be made.
QString pastaFigurasGravacao();

// A product code made into a file name that stays in its folder: every
// character that separates folders or is not allowed in a file name ("/",
// "\\", ":", "*", "?", "\"", "<", ">", "|" and control characters) becomes "_"
// ("AB-../../X" -> "AB-.._.._X"). Writing and reading pictures by code both
// go through it, so a code always finds the picture made for it.
QString nomeArquivoDoCodigo(const QString& codigo);

// The file of the picture `nome` (without extension, ".jpg" added; the name
// made safe by nomeArquivoDoCodigo), found without regard to case in the
// folders above; empty when there is none.
QString acharFigura(const QString& nome);

// The file name a chosen picture takes as the standard drawing of an
// enlarged-drawing row: the product code from its 4th character on when its
// 3rd is "-", else from its 5th on, made safe by nomeArquivoDoCodigo; then
// the whole parts of a, b and c one after the other; then ".jpg" ("SM-12",
// 2, 0, 1 -> "12201.jpg"; "ABCD7", 0, 0, 0 -> "7000.jpg"). Empty when the
// code gives no characters, so that products do not share a name like
// "000.jpg".
QString nomeFiguraPadrao(const QString& produto, double a, double b, double c);

// Makes `destino` a copy of `origem`: the bytes are written to a temporary
// file in destino's folder and renamed over destino only when complete, so a
// failure leaves destino as it was. Copying a file onto itself changes
// nothing. Answers why it failed (Portuguese); empty when done. (This floor
// stands below the store and its Resultado.)
[[nodiscard]] QString substituirPorCopia(const QString& origem, const QString& destino);

} // namespace files
