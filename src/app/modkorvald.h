#pragma once
// The shared module of the application: the program-wide state and the small
// routines every window uses. Windows of the app layer include this one
// header; lower layers use the headers it gathers.

#include "db/resultado.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/widgets/rotinas.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace app {

using files::caminhoBanco;
using files::pastaAtualizacao;
using files::pastaBanco;
using ui::CentralizarQuadros;
using ui::CentralizarTela;
using ui::CursorEspera;
using ui::CursorNormal;
using ui::LimparCampos;
using ui::ManterNoTopo;

// The help browser shows the help start page on its next activation (and on
// every one after, once set). Set by "KORVALD On Line" and by the browser.
bool pedidoAjuda();
void definirPedidoAjuda(bool pedido);

// Canvas size of the drawing editor, set before it opens (twips).
struct TamanhoDesenho {
    int largura = 10000;
    int altura = 5000;
};
TamanhoDesenho tamanhoDesenho();
void definirTamanhoDesenho(TamanhoDesenho t);

// Opens a child window of the main window by its name (at most one of each;
// a minimised one is restored) and gives it the focus. Returns the window,
// or nullptr when there is no main window or the window is not available.
QWidget* AbrirJanela(const QString& nome);

// Stores the whole content of `arquivo` in the picture column `coluna` of the
// row of `tabela` whose `colunaChave` equals `chave`, on the shared
// connection. Table and column names come from the schema. Fails (message in
// Portuguese) when the file cannot be read or the row cannot be written.
[[nodiscard]] db::Resultado GravarArquivoNoCampo(const QString& tabela, const QString& colunaChave,
                                                 const QVariant& chave, const QString& coluna,
                                                 const QString& arquivo);

} // namespace app
