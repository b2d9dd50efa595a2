/*
 * Implements the dialog service over Qt widgets. criarCaixaMensagem builds a QMessageBox with its
 * icon, button set, default button and Portuguese captions. mensagem and perguntar pass that box
 * to exibir, which runs it modally, deletes it and maps the button clicked to a Resposta. Input,
 * password and file dialogs use Qt's static helpers, each parented to the window active at the
 * time of the call. The wait cursor is kept to a single level on the application's override-cursor
 * stack.
 */
#include "platform/ui/widgets/dialogoswidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace ui {
namespace {

QString tituloOuPrograma(const QString& titulo)
{
    // An empty title becomes the program's name; any other title, even one made only of blanks, is
    // used as given.
    return titulo.isEmpty() ? QString::fromUtf16(kNomePrograma) : titulo;
}

QWidget* paiAtual()
{
    // With no active window this is null, and the dialog opens without a parent.
    return QApplication::activeWindow();
}

} // namespace

QMessageBox* criarCaixaMensagem(const QString& texto, Icone icone, const QString& titulo,
                                Botoes botoes, QWidget* pai)
{
    // The box is built but not shown; the caller runs and deletes it, as exibir does.
    auto* caixa = new QMessageBox(pai);
    caixa->setText(texto);
    caixa->setWindowTitle(tituloOuPrograma(titulo));
    switch (icone) {
    case Icone::Nenhum:
        caixa->setIcon(QMessageBox::NoIcon);
        break;
    case Icone::Informacao:
        caixa->setIcon(QMessageBox::Information);
        break;
    case Icone::Aviso:
        caixa->setIcon(QMessageBox::Warning);
        break;
    case Icone::Pergunta:
        caixa->setIcon(QMessageBox::Question);
        break;
    case Icone::Erro:
        caixa->setIcon(QMessageBox::Critical);
        break;
    }
    // Each button set makes its first button the default: Ok for the Ok sets, Yes for the Yes/No
    // sets.
    switch (botoes) {
    case Botoes::Ok:
        caixa->setStandardButtons(QMessageBox::Ok);
        caixa->setDefaultButton(QMessageBox::Ok);
        break;
    case Botoes::OkCancelar:
        caixa->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        caixa->setDefaultButton(QMessageBox::Ok);
        break;
    case Botoes::SimNao:
        caixa->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        caixa->setDefaultButton(QMessageBox::Yes);
        break;
    case Botoes::SimNaoCancelar:
        caixa->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        caixa->setDefaultButton(QMessageBox::Yes);
        break;
    }
    // Portuguese captions whatever translation is installed.
    if (auto* b = caixa->button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Sim"));
    if (auto* b = caixa->button(QMessageBox::No))
        b->setText(QStringLiteral("&Não"));
    if (auto* b = caixa->button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Cancelar"));
    if (auto* b = caixa->button(QMessageBox::Ok))
        b->setText(QStringLiteral("OK"));
    return caixa;
}

QMessageBox* criarCaixaMensagem(const QString& texto, Icone icone, const QString& titulo,
                                Botoes botoes, QWidget* pai, Resposta padrao)
{
    QMessageBox* caixa = criarCaixaMensagem(texto, icone, titulo, botoes, pai);
    // Each Resposta maps to the standard button with the same meaning; any other value maps to
    // Cancel.
    const QMessageBox::StandardButton b = padrao == Resposta::Sim   ? QMessageBox::Yes
                                          : padrao == Resposta::Nao ? QMessageBox::No
                                          : padrao == Resposta::Ok  ? QMessageBox::Ok
                                                                    : QMessageBox::Cancel;
    // A default that names a button the set lacks is ignored and the first overload's default
    // stays: SimNao with padrao Cancelar keeps Yes.
    if (caixa->button(b))
        caixa->setDefaultButton(b);
    return caixa;
}

namespace {

Resposta exibir(QMessageBox* criada, Botoes botoes)
{
    // A wait cursor must not hide the pointer over a question.
    const bool espera = QApplication::overrideCursor() != nullptr;
    // Setting the arrow pushes a new level onto the override stack, and the restore after the box
    // pops only that level, so the hourglass comes back when the box closes.
    if (espera)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    // Held through a QPointer because the box can be destroyed while exec runs its event loop, for
    // instance together with its parent; the pointer is then null and the delete below does
    // nothing.
    QPointer<QMessageBox> caixa = criada;
    const int r = caixa->exec();
    delete caixa.data();
    if (espera)
        QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Yes:
        return Resposta::Sim;
    case QMessageBox::No:
        return Resposta::Nao;
    case QMessageBox::Cancel:
        return Resposta::Cancelar;
    case QMessageBox::Ok:
        return Resposta::Ok;
    default:
        // Escape on a box without Cancel: the box's escape button decides.
        return botoes == Botoes::SimNao ? Resposta::Nao
               : botoes == Botoes::Ok   ? Resposta::Ok
                                        : Resposta::Cancelar;
    }
}

} // namespace

Resposta DialogosWidgets::mensagem(const QString& texto, Icone icone, const QString& titulo,
                                   Botoes botoes)
{
    // Every dialog here takes as its parent whatever window is active when the call is made.
    return exibir(criarCaixaMensagem(texto, icone, titulo, botoes, paiAtual()), botoes);
}

Resposta DialogosWidgets::perguntar(const QString& texto, const QString& titulo, Botoes botoes,
                                    Resposta padrao)
{
    // perguntar always shows the question icon; the caller picks only the buttons and the default
    // one.
    return exibir(criarCaixaMensagem(texto, Icone::Pergunta, titulo, botoes, paiAtual(), padrao),
                  botoes);
}

std::optional<QString> DialogosWidgets::entrada(const QString& pergunta, const QString& titulo,
                                                const QString& padrao)
{
    bool ok = false;
    const QString t = QInputDialog::getText(paiAtual(), tituloOuPrograma(titulo), pergunta,
                                            QLineEdit::Normal, padrao, &ok);
    // ok is false when the dialog is cancelled or closed, which gives nullopt; an accepted empty
    // text still comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return t;
}

std::optional<QString> DialogosWidgets::senha(const QString& pergunta, const QString& titulo)
{
    bool ok = false;
    // Password echo mode hides the characters typed, and no default text is offered.
    const QString t = QInputDialog::getText(paiAtual(), tituloOuPrograma(titulo), pergunta,
                                            QLineEdit::Password, {}, &ok);
    if (!ok)
        return std::nullopt;
    return t;
}

QString DialogosWidgets::abrirArquivo(const QString& titulo, const QString& pasta,
                                      const QString& filtro)
{
    // A cancelled file dialog returns an empty string, the only sign of a cancel that callers get.
    return QFileDialog::getOpenFileName(paiAtual(), titulo, pasta, filtro);
}

QString DialogosWidgets::salvarArquivo(const QString& titulo, const QString& pasta,
                                       const QString& filtro)
{
    return QFileDialog::getSaveFileName(paiAtual(), titulo, pasta, filtro);
}

void DialogosWidgets::cursorEspera()
{
    // At most one level is pushed here: if a cursor is already overridden, its top level is
    // changed in place, so two calls in a row still need only one restore.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void DialogosWidgets::cursorNormal()
{
    // Pops every level, including levels pushed elsewhere, so the default pointer returns however
    // many were set.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace ui
