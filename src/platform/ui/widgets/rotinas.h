#pragma once
// The shared window routines every window uses (the module modKORVALD; the
// application's chief header app/modkorvald.h brings them in with the rest).

class QWidget;

namespace ui {

// Hourglass pointer for the whole program / the default pointer, through the
// dialog service.
void CursorEspera();
void CursorNormal();

// Centres `janela` on its screen: left = (screen width - window width) / 2,
// top likewise.
void CentralizarTela(QWidget* janela);

// Unless `janela` is minimised, centres its child panel "fraCampos" in the
// window (left = width / 2 - panel width / 2, top likewise) and moves its
// panel "fraGrid" to the same left and top. Missing panels are skipped.
void CentralizarQuadros(QWidget* janela);

// Every text box of `janela` gets the empty text and every list box the text
// " " (one blank); a list that cannot take that text is left as it was, and
// so is a control whose dynamic property "manterAoLimpar" is true.
void LimparCampos(QWidget* janela);

// Keeps `janela` above the other windows without moving or resizing it.
void ManterNoTopo(QWidget* janela);

} // namespace ui
