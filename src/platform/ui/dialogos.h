#pragma once
// The dialog service: every message box, input box, file choice and wait
// cursor of the program goes through here. Windows and the engine never call
// QMessageBox directly. The widget implementation lives in ui/widgets; tests
// install DialogosRoteiro, which records each message and gives scripted
// answers.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ui {

enum class Icone { Nenhum, Informacao, Aviso, Pergunta, Erro };
enum class Botoes { Ok, OkCancelar, SimNao, SimNaoCancelar };
enum class Resposta { Ok, Cancelar, Sim, Nao };

// The program's name, shown as the title of messages that have none.
inline constexpr char16_t kNomePrograma[] = u"KORVALD";

class Dialogos {
public:
    virtual ~Dialogos() = default;

    // Shows a modal message. An empty title shows the program's name.
    // Returns the button pressed (Ok for a plain message).
    virtual Resposta mensagem(const QString& texto, Icone icone = Icone::Nenhum,
                              const QString& titulo = {}, Botoes botoes = Botoes::Ok) = 0;

    // A question whose default button (the answer of Enter) is `padrao`:
    // deletes default to Nao. Shown with the question icon. The default
    // implementation ignores `padrao`.
    virtual Resposta perguntar(const QString& texto, const QString& titulo, Botoes botoes,
                               Resposta padrao)
    {
        (void)padrao;
        return mensagem(texto, Icone::Pergunta, titulo, botoes);
    }

    // Input box: returns the typed text, or nullopt when the user cancels.
    virtual std::optional<QString> entrada(const QString& pergunta, const QString& titulo = {},
                                           const QString& padrao = {}) = 0;

    // Input box that hides what is typed (a password): the text, or nullopt
    // on cancel. By default an ordinary input box.
    virtual std::optional<QString> senha(const QString& pergunta, const QString& titulo = {})
    {
        return entrada(pergunta, titulo, {});
    }

    // File choosers: an empty result means the user cancelled.
    virtual QString abrirArquivo(const QString& titulo, const QString& pasta,
                                 const QString& filtro) = 0;
    virtual QString salvarArquivo(const QString& titulo, const QString& pasta,
                                  const QString& filtro) = 0;

    // Hourglass and default pointer (CursorEspera / CursorNormal).
    virtual void cursorEspera() {}
    virtual void cursorNormal() {}
};

// The service in use. Until one is installed, a DialogosRoteiro that answers
// every question with its safe choice (Não, Cancelar; Ok for a plain message)
// is used, so headless tools never block on a message and never confirm
// anything nobody was asked.
Dialogos& dialogos();
// Installs the service; ownership stays with the caller, who keeps it alive
// while installed. nullptr restores the default.
void definirDialogos(Dialogos* d);

// One recorded message.
struct MensagemRegistrada {
    QString texto;
    Icone icone = Icone::Nenhum;
    QString titulo;
    Botoes botoes = Botoes::Ok;
    std::optional<Resposta> padrao; // default button of a question asked with perguntar
};

// The scripted double: records every message and answers from a queue.
// When the queue is empty, questions are answered with Sim (SimNao...) or Ok
// and input boxes with their default text; when recusarPorPadrao, with Não
// (SimNao), Cancelar (OkCancelar, SimNaoCancelar) and a cancelled input box.
class DialogosRoteiro : public Dialogos {
public:
    DialogosRoteiro() = default;
    explicit DialogosRoteiro(bool recusar) : recusarPorPadrao(recusar) {}

    Resposta mensagem(const QString& texto, Icone icone, const QString& titulo,
                      Botoes botoes) override;
    // Recorded like mensagem, with the default button; the scripted answer
    // does not depend on it.
    Resposta perguntar(const QString& texto, const QString& titulo, Botoes botoes,
                       Resposta padrao) override;
    std::optional<QString> entrada(const QString& pergunta, const QString& titulo,
                                   const QString& padrao) override;
    QString abrirArquivo(const QString& titulo, const QString& pasta,
                         const QString& filtro) override;
    QString salvarArquivo(const QString& titulo, const QString& pasta,
                          const QString& filtro) override;

    // Answers for the next messages, in order.
    void responder(std::initializer_list<Resposta> r) { respostas.append(QList<Resposta>(r)); }
    // Answers for the next input boxes; nullopt is a cancel.
    void responderEntrada(const std::optional<QString>& t) { entradas.append(t); }
    // Answers for the next file choosers ("" is a cancel).
    void responderArquivo(const QString& caminho) { arquivos.append(caminho); }

    // The texts of the recorded messages, in order.
    QStringList textos() const;
    void limpar()
    {
        mensagens.clear();
        perguntas.clear();
    }

    QList<MensagemRegistrada> mensagens;
    QStringList perguntas; // prompts of input boxes
    QList<Resposta> respostas;
    QList<std::optional<QString>> entradas;
    QStringList arquivos;
    int esperas = 0; // cursorEspera calls not yet matched by cursorNormal
    bool recusarPorPadrao = false;
    void cursorEspera() override { ++esperas; }
    void cursorNormal() override
    {
        if (esperas > 0)
            --esperas;
    }
};

// Installs a service for the lifetime of a scope (tests), restoring the
// previous one on exit.
class DialogosNoEscopo {
public:
    explicit DialogosNoEscopo(Dialogos* d);
    ~DialogosNoEscopo();
    DialogosNoEscopo(const DialogosNoEscopo&) = delete;
    DialogosNoEscopo& operator=(const DialogosNoEscopo&) = delete;

private:
    Dialogos* anterior_;
};

} // namespace ui
