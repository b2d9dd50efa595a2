#pragma once
// The file steps of start-up and closing: the update folder and the copies
// taken from it, the read-only rule for database files, the marker file, the
// archive extraction, the clean-up of auxiliary programs, and the starting of
// outside programs. Every step ignores failures: a missing folder, file or
// program is skipped and nothing is reported.
//
// File names of the program folder are matched without regard to case, as
// the system they come from does.

#include <QString>
#include <QStringList>

#include <functional>

namespace files {

// The last existing folder of `candidatas` ("" when none exists).
QString escolherPastaAtualizacao(const QStringList& candidatas);

// Path of the file named `nome` in `pasta`, matched without regard to case;
// "" when there is none.
QString acharArquivo(const QString& pasta, const QString& nome);

// Deletes a file even when it is read-only. True when it is gone.
bool removerForcado(const QString& arquivo);

// Windows-style attribute value of a file (1 read-only, 2 hidden, 32 archive;
// on this system: read-only when the owner may not write, hidden when the name
// starts with "."; archive never). -1 when the file does not exist.
int atributos(const QString& arquivo);

// Clears the read-only attribute of `arquivo` when its attribute value is
// exactly 1, 3, 33 or 35; other files are not touched. True when it changed.
bool liberarSomenteLeitura(const QString& arquivo);

// Takes the updates of `pastaAtual` (the update folder) into the database
// folder and the program folder:
//  - without "REL14.rpt" in pastaBanco, every "*.rpt" of the update folder is
//    copied into pastaBanco (existing files overwritten);
//  - "OrnaUpd.exe", "Fundo.jpg" and "mensagem.txt" are copied into the program
//    folder when missing there;
//  - without "index.html" in the program folder, every file of the update
//    folder's "ajuda" subfolder is copied into the program folder;
//  - every file of pastaBanco whose name ends with "mdb" (case-sensitive), and
//    the database file `arquivoBanco`, loses a read-only attribute as
//    liberarSomenteLeitura says.
// Does nothing when pastaAtual is empty.
void aplicarAtualizacao(const QString& pastaAtual, const QString& pastaBanco,
                        const QString& pastaProg, const QString& arquivoBanco = {});

// Creates the marker file with the single line "0" when it does not exist
// (and its folder when needed); an existing marker is not changed.
void prepararMarcador(const QString& arquivo);

// The closing clean-up of the program folder: deletes "ajuda.exe",
// "relat.exe" and "ORNARAR.EXE"; when "ornaupd2.exe" exists, deletes
// "ORNAupd.exe" and moves "ORNAupd2.exe" to that name.
void limparAuxiliares(const QString& pastaProg);

// Deletes "atualiza.exe" from the program folder (main window activation).
void removerAtualizador(const QString& pastaProg);

// Starts an outside program detached, with an argument list (never through a
// shell), in `pastaTrabalho`; nothing waits for it. False when it could not
// be started or `programa` is empty.
bool iniciarPrograma(const QString& programa, const QStringList& argumentos,
                     const QString& pastaTrabalho = {});

// Replaces how outside programs are started (tests record the calls instead).
// An empty function restores QProcess::startDetached.
using Iniciador = std::function<bool(const QString& programa, const QStringList& argumentos,
                                     const QString& pastaTrabalho)>;
void definirIniciador(Iniciador iniciador);

// When "ORNAARJ.ARJ" exists in the program folder, starts the archiver with
// the arguments "e ORNAARJ.ARJ" in the program folder. True when started.
bool extrairArquivoInstalacao(const QString& pastaProg, const QString& arquivador);

} // namespace files
