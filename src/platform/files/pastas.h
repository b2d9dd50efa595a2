#pragma once
// Where the program finds its own files. The program folder, settings file,
// update folders, marker file, archiver and calculator the windows ask for by
// their Windows names map to this platform's files here and nowhere else.
//
// Each mapped name can be set, in this order of precedence, by an environment
// variable, by the [SISTEMA] section of the settings file, or falls back to a
// default for the platform:
//
//   what                   environment                  [SISTEMA] key       Linux default
//   update folders         KORVALD_PASTAS_ATUALIZACAO   PastasAtualizacao   /mnt/d/atualiza/orna ..
//   /mnt/i/atualiza/orna marker file            KORVALD_MARCADOR             Marcador <user
//   data>/korvald/dravone.txt archiver               KORVALD_ARQUIVADOR           Arquivador
//   program folder's "arj", else "arj" on PATH calculator             KORVALD_CALCULADORA
//   Calculadora         first calculator found on PATH
//
// Lists of update folders are separated by ";".

#include <QString>
#include <QStringList>

namespace files {

// Folder of the running executable (the "program folder"); the settings file
// KORVALD.ini, the picture folders and the help pages live there.
// Overridable for tests with definirPastaPrograma ("" restores the default).
QString pastaPrograma();
void definirPastaPrograma(const QString& pasta);

// Folder holding the report files shipped with the program: "reports" in the
// program folder when present, otherwise the source tree's reports/ folder.
QString pastaRelatoriosEnviados();

// Folder holding the program's data (pictures, help pages, message file):
// "data" in the program folder when present, otherwise the source tree's data/.
QString pastaDados();

// The settings file: "KORVALD.ini" in the program folder; for an installed
// program whose folder cannot be written and has no such file,
// "korvald/KORVALD.ini" in the user's configuration folder (XDG).
QString arquivoConfiguracao();
// Where the user's own files go by default (the demo database, new
// databases): the program folder, or for an installed program
// "korvald" in the user's data folder (XDG).
QString pastaDadosUsuario();
// Settings file section and key of the database path.
inline constexpr char16_t kSecaoBanco[] = u"BANCO";
inline constexpr char16_t kChaveCaminho[] = u"Caminho";
inline constexpr char16_t kChavePastaRelatorios[] = u"PastaRelatorios";
// Settings file section of the mapped names above.
inline constexpr char16_t kSecaoSistema[] = u"SISTEMA";

// The update-folder candidates, in the order they are tested (the last
// existing one wins).
QStringList pastasAtualizacaoCandidatas();
// The marker file "dravone.txt" read and rewritten by the message of the day.
QString arquivoMarcador();
// The archiver that extracts "ORNAARJ.ARJ"; empty when none is found.
QString programaArquivador();
// The desktop calculators looked for, in order: [SISTEMA] Calculadoras of the
// settings file (names separated by ";"), else gnome-calculator, kcalc,
// galculator, qalculate-gtk, mate-calc, xcalc.
QStringList calculadorasCandidatas();
// The calculator program: [SISTEMA] Calculadora when set, else the first
// candidate found on the PATH; empty when none is installed.
QString programaCalculadora();

// File names of the program folder and the update folder, exactly as the
// system names them.
namespace nomes {
inline constexpr char16_t kConfiguracao[] = u"KORVALD.ini";
inline constexpr char16_t kArquivoInstalacao[] = u"ORNAARJ.ARJ";
inline constexpr char16_t kFundo[] = u"fundo.jpg";
inline constexpr char16_t kMensagem[] = u"mensagem.txt";
inline constexpr char16_t kAjudaInicial[] = u"index.html";
inline constexpr char16_t kMarcador[] = u"dravone.txt";
inline constexpr char16_t kRelatorioMarco[] = u"REL14.rpt";
} // namespace nomes

} // namespace files
