#pragma once
// The message of the day: the window Avisos shows the tips of "mensagem.txt"
// one at a time; the marker file remembers which comes next and whether the
// user wants them at start-up.
//
// "mensagem.txt": its first line holds the messages separated by ";" (empty
// ones are skipped; at most kMaxMensagens). Read as UTF-8, or Latin-1 when it
// is not valid UTF-8. It lives in the program folder (updates replace it),
// otherwise in the shipped data folder.
//
// Marker file: one line "N" or "N;Nao" or "N;Iniciar": the next message
// number and the start-up mark. The start-up writes "0". After the last
// message present the numbering wraps to 0, and a number past the messages is
// read as 0, so there is always a message to show.

#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QToolButton;

namespace app {

inline constexpr int kMaxMensagens = 124;

struct Marcador {
    int proxima = 0;
    QString marca; // "", "Nao" or "Iniciar"
};

// The messages of `arquivo`; empty when it is missing or has none.
QStringList lerMensagens(const QString& arquivo);
// The marker file; a missing or empty file reads as {0, ""}.
Marcador lerMarcador(const QString& arquivo);
// False when the file cannot be written.
bool gravarMarcador(const QString& arquivo, const Marcador& m);
// Where the messages are read from: "mensagem.txt" of the program folder,
// else of the data folder; empty when neither exists.
QString arquivoMensagens();
// The message to show now, advancing the marker's number. Empty (and nothing
// changed) when there are no messages.
QString proximaMensagem(const QString& mensagens, const QString& marcador);
// The tips open at start-up unless the user marked "Não mostrar mais na
// abertura" and there are messages to show.
bool mostrarNaAbertura();

// The option "Não mostrar mais na abertura": a click marks it, a double
// click (press, release, double click, release) clears it.
class OpcaoAbertura : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
Q_SIGNALS:
    void marcada(bool marcada);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool soltarDoDuplo_ = false; // the next release ends a double click
};

class Avisos : public QWidget {
    Q_OBJECT

public:
    explicit Avisos(QWidget* pai = nullptr);
    QString texto() const;

public Q_SLOTS:
    // Shows the next message (the arrow Image5).
    void ProximaMensagem();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void marcar(bool marcada);

    QPlainTextEdit* Text1_ = nullptr;
    QToolButton* Image5_ = nullptr;
    OpcaoAbertura* Option1_ = nullptr;
};

} // namespace app
