#pragma once
// The dialog service over Qt widgets: QMessageBox, QInputDialog, QFileDialog
// and the application's override cursor. Messages are modal over the active
// window; an empty title shows the program's name.

#include "platform/ui/dialogos.h"

class QMessageBox;
class QWidget;

namespace ui {

class DialogosWidgets : public Dialogos {
public:
    Resposta mensagem(const QString& texto, Icone icone, const QString& titulo,
                      Botoes botoes) override;
    Resposta perguntar(const QString& texto, const QString& titulo, Botoes botoes,
                       Resposta padrao) override;
    std::optional<QString> entrada(const QString& pergunta, const QString& titulo,
                                   const QString& padrao) override;
    std::optional<QString> senha(const QString& pergunta, const QString& titulo) override;
    QString abrirArquivo(const QString& titulo, const QString& pasta,
                         const QString& filtro) override;
    QString salvarArquivo(const QString& titulo, const QString& pasta,
                          const QString& filtro) override;
    // One hourglass for the whole program however often it is asked for;
    // cursorNormal restores the default pointer.
    void cursorEspera() override;
    void cursorNormal() override;
};

// Builds (does not show) the message box for a message: text, icon, title
// ("KORVALD" when empty) and buttons. The caller owns the box.
QMessageBox* criarCaixaMensagem(const QString& texto, Icone icone, const QString& titulo,
                                Botoes botoes, QWidget* pai = nullptr);
// The same with `padrao` as the default button.
QMessageBox* criarCaixaMensagem(const QString& texto, Icone icone, const QString& titulo,
                                Botoes botoes, QWidget* pai, Resposta padrao);

} // namespace ui
