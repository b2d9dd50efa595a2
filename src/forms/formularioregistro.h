#pragma once
// The record form: a child window over one table that shows one record at a
// time and answers the record commands of the main window (Gravar, Cancelar,
// Incluir, Excluir, Pesquisar, Alternar, Primeiro, Anterior, Proximo,
// ultimo). The commands are public slots, so the main window calls them by
// name on whichever form is active. The form holds no SQL: it talks to a
// record store (db::ArmazemRegistros) over its table.
//
// How a derived form uses it:
//  1. Pass a Definicao (table, key and how it is made, order, search) to the
//     constructor; set objectName and build the controls inside fraCampos().
//  2. Map each control to a column with mapear(controle, coluna, opcoes).
//     The control's kind picks its adapter (text box, number box with a
//     decimal comma, check box for yes/no, combo, memo, QLabel for a
//     picture); OpcoesCampo declares per field what the box does while typing
//     (capitals, "." becomes ",", digits only for a telephone or CEP), the
//     checks at save (positive number, at most N characters stored) and how
//     the grid shows it. The label whose buddy is the control gives the grid
//     header.
//  3. Name the required fields with exigir(), the key box with
//     definirControleChave(), the first field with definirPrimeiroCampo(), and
//     call iniciar() at the end of the constructor. iniciar() checks every
//     mapped column against the schema: a misspelt one disables the form with
//     an error message (erroDefinicao()).
//  4. Override what differs:
//     - validar(inclusao): extra checks after the base's (call it first);
//     - transferirCampos(inclusao): the values to store (add or change some);
//     - gravarDependentes(banco, chave, inclusao): child rows (a product's
//       lines, a quote's items), run inside the transaction that stores the
//       record, with its final key; a failure rolls everything back;
//     - excluirDependentes(banco, chave): rows to delete with the record, in
//       the same transaction;
//     - aoMostrar() / aposAlteracao(): side panels, totals, sub-lists;
//     - localizar(resposta): a search other than by one column;
//     - perguntaExclusao(): the delete question (it defaults to "Não").
//     Sub-lists of a derived form use their own ArmazemRegistros over the
//     child table (the same class the base uses).
//  5. A picture field keeps the bytes it was given with definirFigura() and
//     stores them with the record being saved, also during an insert.
//
// Behaviour: while an insert is pending, moving, searching, deleting,
// switching the view, a second Incluir and closing the form are refused with
// a warning; only Gravar (when it stores) and Cancelar end it. When the
// fields of the current record were changed, moving, searching, starting an
// insert, switching the view and closing ask "Deseja gravar as alterações?"
// (Sim stores first, Não drops the changes, Cancelar stays). In the grid
// (F8), a row picked by mouse or keyboard becomes the current record at once
// and the hidden fields show it, so Gravar and Excluir act on the row the
// grid shows as current. Over an empty table, with no insert pending, the
// fields take no typing and a line says to press Incluir; a Gravar then says
// why nothing was stored. The grid (F8,
// Alternar) lists only the mapped columns, captioned, with check marks for
// yes/no and decimal commas; a picture is read only for the record shown.
// Inside an MDI area the form is maximised and, when it becomes the active
// child, shows its current record afresh (unless changed or inserting).

#include "db/registros.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemModel;
class QFrame;
class QLabel;
class QTableView;

namespace forms {

class ModeloGrade;

// How the key of a new record is made.
enum class RegraChave {
    ProximaChave,         // largest key + 1: proposed when the insert starts, taken
                          // again inside the transaction that stores the record
    ProximaChaveAoGravar, // largest key + 1, taken when the new record is stored
    Automatica,           // given by the database when the row is stored
    Digitada,             // typed by the user in a mapped field; the derived form's
                          // validar() checks that it is free
};

// What a text box accepts (typing is filtered and the save checks it).
enum class Filtro {
    Nenhum,
    Telefone, // digits, blanks and ( ) - + . /
    Cep,      // digits, "-" and "."
};

// Per-field options of mapear().
struct OpcoesCampo {
    bool maiusculas = false;  // text turned to capitals while typing
    bool pontoVirgula = true; // number boxes: a typed "." becomes ","
    Filtro filtro = Filtro::Nenhum;
    bool positivo = false;       // number boxes: must be greater than 0 when filled
    int prefixo = 0;             // store only the first `prefixo` characters (0: all)
    bool somenteLeitura = false; // shown, never stored
    bool naGrade = true;         // listed in the grid (pictures never are)
    QString legenda;             // grid header; empty: the text of the control's label
    QString unidade;             // grid header suffix, e.g. "R$/m" gives "Preço (R$/m)"
    int decimais = -1;           // grid: fixed decimals; -1: as typed (money: 2)
    QString mensagemInvalido;    // warning when the value is refused; empty: a default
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
        QString legendaChave = QStringLiteral("Código"); // grid header of the key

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
    QAbstractItemModel* modelo() const;

    // Records in the record set, and the current one (-1 when empty).
    int quantidade() const;
    int linhaAtual() const { return linha_; }
    // The key of the current record; null when the record set is empty.
    QVariant chaveAtual() const;
    // The value of `coluna` (a mapped column) in the current record as last
    // read from the database; null when empty or not mapped.
    QVariant valorAtual(const QString& coluna) const;
    // True when a mapped field differs from what was last shown.
    bool alterado() const;
    // Empty, or why the form cannot work (a mapped column not in the schema).
    QString erroDefinicao() const { return erroDefinicao_; }

    // Room for the fields panel with a margin: the size the form takes when
    // it is not maximised (cascaded child windows).
    QSize sizeHint() const override;

public Q_SLOTS:
    // The commands are virtual: a derived form may add a step and call the
    // base (frmPerfis adds stock on Gravar).
    virtual void Mostrar();
    // Stores the fields: a new record while an insert is pending, else the
    // current record. True when a record was stored; false when validation
    // refused (its message shown), the record set is empty on an edit, or the
    // database refused (an error message shown).
    virtual bool Gravar();
    virtual void Cancelar();
    virtual void Incluir();
    virtual void Excluir();
    virtual void Pesquisar();
    virtual void Alternar();
    virtual void Primeiro();
    virtual void Anterior();
    virtual void Proximo();
    virtual void ultimo();

    // Reads the record set afresh, keeping the current record when it still
    // exists, and shows it unless an insert is pending or fields were changed.
    void Atualizar();

Q_SIGNALS:
    void inclusaoPendenteChanged(bool pendente);

protected:
    FormularioRegistro(Definicao definicao, QWidget* parent);

    // Maps a control (QLineEdit, QComboBox, QCheckBox, QPlainTextEdit or a
    // QLabel for a picture) to a column of the table. Numbers are shown and
    // read with a decimal comma, yes/no as a check box (-1 / 0), following the
    // column's type in the schema.
    void mapear(QWidget* controle, const QString& coluna, const OpcoesCampo& opcoes = {});
    // A field that must not be blank (trimmed) on insert and/or on edit;
    // checked in the order of the calls. Number fields must also hold a
    // number. Every field that fails is named in one warning titled
    // "Gravação" (its message, one line each); the focus goes to the first.
    void exigir(QWidget* controle, const QString& mensagem, bool naInclusao = true,
                bool naEdicao = true);
    // A field required only when `quando(inclusao)` holds at save time.
    void exigirQuando(QWidget* controle, const QString& mensagem,
                      std::function<bool(bool inclusao)> quando);
    // The read-only box that shows the key (ProximaChave and Automatica rules).
    void definirControleChave(QLineEdit* controle) { controleChave_ = controle; }
    // A control that acts on the current record (a picture button, an
    // option group) and so is switched off, like the mapped fields, while
    // there is no record and no insert. Call before iniciar().
    void desativarSemRegistro(QWidget* controle);
    // The field that receives the focus when an insert starts.
    void definirPrimeiroCampo(QWidget* controle) { primeiroCampo_ = controle; }
    // Gives a picture field new bytes (a file the user chose); they are stored
    // with the record at the next Gravar. Empty bytes clear the picture.
    void definirFigura(QWidget* controle, const QByteArray& bytes);
    // Opens the record set and the grid and shows the first record. Call at
    // the end of the derived constructor.
    void iniciar();

    // Hooks for the derived forms.
    // Validates the fields before storing; shows its own message and puts the
    // focus on the offending field when it refuses. The base checks the
    // required fields and every mapped field's value.
    virtual bool validar(bool inclusao);
    // The values to store, column -> value (the key excluded unless typed).
    virtual QVariantHash transferirCampos(bool inclusao) const;
    // Child rows stored in the record's transaction; `chave` is the final key.
    virtual db::Resultado gravarDependentes(QSqlDatabase banco, const QVariant& chave,
                                            bool inclusao);
    // Rows deleted with the record, in its transaction, before it.
    virtual db::Resultado excluirDependentes(QSqlDatabase banco, const QVariant& chave);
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

    const Definicao& definicao() const { return def_; }
    const db::ArmazemRegistros& armazem() const { return *armazem_; }
    // Moves to the record with that key and shows it; false (and no move)
    // when absent.
    bool irPara(const QVariant& chave);
    // Ends a save that a derived Gravar did its own way: clears the pending
    // insert, reads the record set, shows the record of `chave` and calls
    // aposAlteracao().
    void concluirGravacao(const QVariant& chave);
    // Ends a pending insert without storing and shows the record that was
    // current before it (Cancelar without its checks).
    void abandonarInclusao();
    // Lets the user choose a picture file for a picture field ("Abrir
    // Desenho"); a file that is missing or no picture is refused with its
    // message. True when the field got the picture.
    bool escolherFigura(QWidget* controle);
    // Asks "Deseja gravar as alterações?" when fields were changed; true when
    // the caller may go on (stored, or changes dropped and the stored record
    // shown again).
    bool confirmarAlteracoes();
    void avisar(const QString& texto, const QString& titulo);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Adaptador;
    class AdaptadorTexto;
    class AdaptadorNumero;
    class AdaptadorSimNao;
    class AdaptadorCombo;
    class AdaptadorMemo;
    class AdaptadorFigura;

    struct Exigido {
        QPointer<QWidget> controle;
        QString mensagem;
        bool naInclusao;
        bool naEdicao;
        std::function<bool(bool)> quando; // empty: naInclusao / naEdicao decide
    };

    Adaptador* adaptadorDe(const QWidget* controle) const;
    QStringList colunasMapeadas() const;
    void definirPendente(bool pendente);
    void carregar();
    int linhaDaChave(const QVariant& chave) const;
    void mover(int linha);
    void selecionarNaGrade();
    void guardarInstantaneo();
    bool pronto() const;
    void conectarAtivacao();
    void erroBanco(const QString& acao, const db::Resultado& r);
    // Fields take typing only with a record shown or an insert pending.
    void atualizarDisponibilidade();
    void posicionarAviso();

    Definicao def_;
    std::unique_ptr<db::ArmazemRegistros> armazem_;
    std::vector<std::unique_ptr<Adaptador>> adaptadores_;
    QList<Exigido> exigidos_;
    QFrame* fraCampos_ = nullptr;
    QFrame* fraGrid_ = nullptr;
    QTableView* grade_ = nullptr;
    ModeloGrade* modelo_ = nullptr;
    QPointer<QLineEdit> controleChave_;
    QLabel* lblSemRegistro_ = nullptr;
    QList<QPointer<QWidget>> desativados_; // switched off while there is no record
    QList<QPointer<QWidget>> extrasSemRegistro_;
    QPointer<QWidget> primeiroCampo_;
    int linha_ = -1;
    bool inclusaoPendente_ = false;
    bool ativacaoConectada_ = false;
    bool iniciado_ = false;
    QString erroDefinicao_;
    QString chaveAnterior_;
    QVariantHash registro_;   // the current record as read
    QStringList instantaneo_; // the fields as shown, for alterado()
};

} // namespace forms
