#pragma once
// Start-up: from the program's start to the main window on the screen. Reads
// the database path from the settings file, makes the user choose the
// database when none is known or the known one is missing or unusable, and
// opens it as the shared connection.

#include "db/resultado.h"

#include <QString>
#include <QStringList>

class QApplication;

namespace app {

// The value of [BANCO] "Caminho" that stands for a database never chosen.
inline constexpr char16_t kBancoNaoEscolhido[] = u"produtos*.mdb";

// The chooser's starting name pattern; returned unchanged it means "cancelled".
inline constexpr char16_t kNomeInicialEscolha[] = u"S*.mdb";

namespace mensagens {
inline constexpr char16_t kSelecioneBanco[] =
    u"Selecione o arquivo de banco de dados. Selecione produtos e clique em 'Abrir'.";
inline constexpr char16_t kBancoNaoEncontrado[] =
    u"O arquivo de banco de dados não foi encontrado. Selecione produtos e clique em 'Abrir'. Se o "
    u"seu programa está funcionando em rede, escolha o diretório certo.";
inline constexpr char16_t kTituloBanco[] = u"Banco de dados";
// %1: the settings file.
inline constexpr char16_t kIniNaoGravado[] =
    u"Não foi possível gravar a escolha do banco de dados no arquivo de configuração %1. O banco "
    u"escolhido será usado agora, mas será pedido de novo na próxima abertura. Verifique se a "
    u"pasta do programa permite gravação.";
inline constexpr char16_t kTituloEscolha[] =
    u"Selecione o banco de dados 'produtos' e clique em abrir.";
inline constexpr char16_t kCriarBanco[] =
    u"Nenhum banco de dados foi escolhido. Deseja criar um banco de dados novo?";
inline constexpr char16_t kTituloNovoBanco[] = u"Criar banco de dados";
inline constexpr char16_t kIncluirDemo[] =
    u"Incluir no banco novo os dados de demonstração (perfis, acessórios, produtos, clientes e "
    u"orçamentos de exemplo)?";
} // namespace mensagens

// Locates and opens the database (all messages and choosers through the
// dialog service):
//  - an empty value, or "produtos*.mdb", asks the user to choose;
//  - while no file exists at the path, the not-found warning, then: with the
//    placeholder (or nothing) stored the start ends; otherwise the warning
//    offers OK and Cancelar: Cancelar ends the start, OK the chooser again;
//  - a file that opens but is not a database of this program shows the
//    connection's message and goes back to the chooser; cancelling it there
//    ends the start.
// On success the path is in files::caminhoBanco() (and pastaBanco()), the
// shared connection is open, and true is returned. False: the program ends.
bool localizarBanco();

// A first start with no database chosen: when the chooser is cancelled, asks
// whether to create a new database; if so, the save dialog names the file
// (".db" is added when it has no suffix), a second question decides whether
// the demonstration data goes in, and the database is created with the report
// files copied next to it. True when a new database was created and stored as
// the database path (settings file included); false when the user declined or
// cancelled, or the creation failed (its message shown).
bool CriarBancoNovo();

// The chooser: shows the open-file dialog until a file (not a "*.mdb" name
// pattern) is chosen, then stores it as the database path and in the
// settings file (a settings file that cannot be written is told, and the
// choice holds for this run). Cancelling (an empty answer, or the starting
// name "S*.mdb" unchanged) changes nothing. True when a file was chosen.
bool EscolherBanco();

// The demonstration set-up for a newcomer: when the settings file is missing,
// creates the demo database in the program folder's "demo/korvald-demo.db"
// (unless it exists) and a settings file pointing at it. When the settings
// file points at that demo database and it was deleted, it is made again.
// Anything else is left alone. Fails when the demo cannot be made.
[[nodiscard]] db::Resultado prepararDemo();
// Where prepararDemo puts the demo database.
QString caminhoBancoDemo();

// The whole start: the splash, the database, the main window. Returns the
// program's exit code. `argumentos` are the command-line arguments; "--demo"
// (or KORVALD_DEMO=1 in the environment) runs prepararDemo first.
int Main(QApplication& aplicacao, const QStringList& argumentos);

} // namespace app
