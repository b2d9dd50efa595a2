#pragma once
// The program-wide location of the database (one instance for the whole
// program): the database path, its folder (where the report files live) and
// the update folder found when the main window loaded.

#include <QString>

namespace files {

// Full path of the database file; never empty once the main window is shown.
QString caminhoBanco();
void definirCaminhoBanco(const QString& caminho);

// Folder of the database file, without a trailing separator: the folder of
// the report files and of the "jpg" picture folder. Set by definirCaminhoBanco
// with pastaBancoDe; for a server address, pastaRelatoriosServidor().
QString pastaBanco();
void definirPastaBanco(const QString& pasta);

// True for a database server address (postgresql://) rather than a file.
bool ehEnderecoServidor(const QString& caminho);

// The shared folder of report files and pictures of a database on a server:
// KORVALD_PASTA_RELATORIOS, else KORVALD.ini [BANCO] PastaRelatorios; "" when
// neither is set.
QString pastaRelatoriosServidor();

// The update folder found when the main window loaded; "" when none.
QString pastaAtualizacao();
void definirPastaAtualizacao(const QString& pasta);

// The folder of `caminho`: everything before its last separator ("\" or "/").
// A path without any separator gives `anterior` unchanged.
//   pastaBancoDe("C:\\dados\\produtos.mdb") == "C:\\dados"
QString pastaBancoDe(const QString& caminho, const QString& anterior = {});

} // namespace files
