#pragma once
// The record form: a child window over one table that shows one record at a
// time and answers the record commands of the main window (Gravar, Cancelar,
// Incluir, Excluir, Pesquisar, Alternar, Primeiro, Anterior, Proximo,
// ultimo). The commands are public slots, so the main window calls them by
// name on whichever form is active.
//
// A derived form builds its controls inside fraCampos(), maps each control
// to a column with mapear(), names its required fields with exigir(), and
// calls iniciar() at the end of its constructor. The grid panel fraGrid shows
// the same records as the fields panel, through the same model. Incluir and
// Cancelar clear every text box and list of the form (ui::LimparCampos);
// boxes that are no record fields (totals) carry the dynamic property
// "manterAoLimpar" = true.
//
// While an insert is pending, moving, searching, deleting, switching the
// view, a second Incluir and closing the form are refused with a warning;
// only Gravar (when it stores) and Cancelar end it. Inside an MDI area, the
// form is maximised and reads its table afresh each time it becomes the
// active child, unless an insert is pending.
//
// Every value typed reaches SQL as a bound parameter.

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QWidget>

#include <optional>

class QFrame;
class QSqlTableModel;
class QTableView;

namespace cadastro {

// How the key of a new record is made.
enum class RegraChave {
    ProximaChave,         // largest key + 1, proposed when the insert starts
    ProximaChaveAoGravar, // largest key + 1, taken when the new record is stored
    Automatica,           // given by the database when the row is stored
    Digitada,             // typed by the user in a mapped field; the derived form's
                          // validar() checks that it is free
};

class FormularioRegistro : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool inclusaoPendente READ inclusaoPendente NOTIFY inclusaoPendenteChanged)
    Q_PROPERTY(QString chaveAnterior READ chaveAnterior)

public:
    // The table the form shows and how it behaves.
    struct Definicao {
        QString tabela;
        QString colunaChave;
        RegraChave regraChave = RegraChave::ProximaChave;
        QString colunaOrdem; // order of the record set; the key when empty
        QString titulo;      // window caption

        // Search: the prompt, the message when nothing matches, and how the
        // answer is matched. A numeric answer is compared with
        // colunaPesquisaNumero when set; otherwise the answer is matched
        // against colunaPesquisaTexto, by prefix when pesquisaPorPrefixo, else
        // whole. Text comparisons ignore case.
        QString perguntaPesquisa;
        QString naoEncontrado;
        QString colunaPesquisaNumero;
        QString colunaPesquisaTexto;
        bool pesquisaPorPrefixo = false;

        // Refusal of movement while an insert is pending (one form words it
        // differently).
        QString mensagemMover;
    };

    ~FormularioRegistro() override;

    bool inclusaoPendente() const { return inclusaoPendente_; }
    QString chaveAnterior() const { return chaveAnterior_; }

    QFrame* fraCampos() const { return fraCampos_; }
    QFrame* fraGrid() const { return fraGrid_; }
    QTableView* grade() const { return grade_; }
    QSqlTableModel* modelo() const { return modelo_; }

    // Records in the record set, and the current one (-1 when empty).
    int quantidade() const;
    int linhaAtual() const { return linha_; }
    // The key of the current record; null when the record set is empty.
    QVariant chaveAtual() const;
    // The value of `coluna` in the current record; null when empty.
    QVariant valorAtual(const QString& coluna) const;

    // Room for the fields panel with a margin: the size the form takes when
    // it is not maximised (cascaded child windows).
    QSize sizeHint() const override;

public Q_SLOTS:
    void Mostrar();
    // Stores the fields: a new record while an insert is pending, else the
    // current record. True when a record was stored; false when validation
    // refused (its message shown), the record set is empty on an edit, or the
    // database refused (an error message shown).
    bool Gravar();
    void Cancelar();
    void Incluir();
    void Excluir();
    void Pesquisar();
    void Alternar();
    void Primeiro();
    void Anterior();
    void Proximo();
    void ultimo();

    // Reads the table afresh, keeping the current record when it still
    // exists, and shows it unless an insert is pending.
    void Atualizar();

Q_SIGNALS:
    void inclusaoPendenteChanged(bool pendente);

protected:
    FormularioRegistro(Definicao definicao, QWidget* parent);

    // A mapped field: control <-> column.
    struct Campo {
        QString coluna;
        QPointer<QWidget> controle;
        int prefixo = 0;             // store only the first `prefixo` characters (0: all)
        bool somenteLeitura = false; // shown, never stored
    };
    // Maps a control (QLineEdit, QComboBox, QCheckBox, QPlainTextEdit or a
    // QLabel for a picture) to a column of the table. The conversion follows
    // the column's type in the schema: numbers are shown and read with a
    // decimal comma, yes/no as a check box (-1 / 0). The reference returned
    // is valid until the next call.
    Campo& mapear(QWidget* controle, const QString& coluna);
    // A field that must not be blank (trimmed) on insert and/or on edit;
    // checked in the order of the calls. Number fields must also hold a
    // number. The message is a warning titled "Gravação".
    void exigir(QWidget* controle, const QString& mensagem, bool naInclusao = true,
                bool naEdicao = true);
    // The read-only box that shows the key (ProximaChave and Automatica rules).
    void definirControleChave(QLineEdit* controle) { controleChave_ = controle; }
    // The field that receives the focus when an insert starts.
    void definirPrimeiroCampo(QWidget* controle) { primeiroCampo_ = controle; }
    // Opens the record set and the grid and shows the first record. Call at
    // the end of the derived constructor.
    void iniciar();

    // Hooks for the derived forms.
    // Validates the fields before storing; shows its own message and puts the
    // focus on the offending field when it refuses.
    virtual bool validar(bool inclusao);
    // The values to store, column -> value (the key excluded).
    virtual QVariantHash transferirCampos(bool inclusao) const;
    // Called after Mostrar has filled the mapped fields (and after the fields
    // were cleared for an insert, with an empty record set too).
    virtual void aoMostrar() {}
    // Called after a record was stored or deleted (totals and the like).
    virtual void aposAlteracao() {}
    // The key of the first record matching a search answer; nullopt if none.
    virtual std::optional<QVariant> localizar(const QString& resposta);
    // The message of a search that found nothing (information, "Pesquisa").
    virtual QString mensagemNaoEncontrado(const QString& resposta) const;
    // The confirmation question of Excluir for the current record.
    virtual QString perguntaExclusao() const = 0;
    // Deletes the current record (key given) with whatever belongs to it, in
    // one transaction. False with *erro on failure.
    virtual bool excluirRegistro(const QVariant& chave, QString* erro);

    const Definicao& definicao() const { return def_; }
    const QList<Campo>& campos() const { return campos_; }
    // Moves to the record with that key; false (and no move) when absent.
    bool irPara(const QVariant& chave);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Exigido {
        QPointer<QWidget> controle;
        QString mensagem;
        bool naInclusao;
        bool naEdicao;
    };

    void definirPendente(bool pendente);
    void carregar();
    int linhaDaChave(const QVariant& chave) const;
    void mover(int linha);
    void selecionarNaGrade();
    void mostrarCampo(const Campo& campo, const QVariant& valor);
    QVariant lerCampo(const Campo& campo, bool* ok) const;
    bool ehNumero(const QString& coluna) const;
    bool ehSimNao(const QString& coluna) const;
    std::optional<QVariant> armazenarNovo(const QVariantHash& valores, QString* erro);
    bool armazenarAtual(const QVariant& chave, const QVariantHash& valores, QString* erro);
    void avisar(const QString& texto, const QString& titulo);
    void conectarAtivacao();

    Definicao def_;
    QList<Campo> campos_;
    QList<Exigido> exigidos_;
    QFrame* fraCampos_ = nullptr;
    QFrame* fraGrid_ = nullptr;
    QTableView* grade_ = nullptr;
    QSqlTableModel* modelo_ = nullptr;
    QPointer<QLineEdit> controleChave_;
    QPointer<QWidget> primeiroCampo_;
    int linha_ = -1;
    bool inclusaoPendente_ = false;
    bool ativacaoConectada_ = false;
    QString chaveAnterior_;
    QVariant chaveProposta_;
};

} // namespace cadastro
