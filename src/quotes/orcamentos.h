#pragma once
// The quote window Orcamentos: the header of a quote (tab "    Dados da
// Obra"), its items (tab "Escolher Produtos para Calcular": the item editor,
// editoritens.h, over the calculate button) and its additional bars and
// accessories (paineladicionais.h). It answers the record commands of the main window by
// name (GravarVenda, Cancelar, Incluir, Excluir, Pesquisar, Alternar,
// Primeiro, Anterior, Proximo, ultimo). All reading and writing goes through
// the quote store (db/orcamentos.h) and the calculation (calc/calculo.h).
//
// Numbers are allocated by the save: the sale number shown for a new quote
// is provisional until the save stores it; a new item carries a negative
// provisional number until then. The pending items of the item editor
// belong to the quote on screen and are all written by the next save, with
// the header, in one transaction. Leaving a quote with pending items or
// typed header edits asks whether to save them.

#include "calc/calculo.h"
#include "db/orcamentos.h"
#include "quotes/listavendas.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace quotes {

class BarraCalculo;
class EditorItens;
class FrmDesVidro;
class ModeloItens;
class PainelAdicionais;

class Orcamentos : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool inclusaoPendente READ inclusaoPendente)
    Q_PROPERTY(bool calculando READ calculando)

public:
    explicit Orcamentos(QWidget* pai = nullptr);
    ~Orcamentos() override;

    bool inclusaoPendente() const { return inclusaoPendente_; }
    bool calculando() const { return calculando_; }
    // An item typed and not stored yet, or one in the variables dialog.
    bool temItemPendente() const;
    // The sale number of the quote shown (0 when none).
    qint64 vendaAtual() const;
    ModeloItens* modeloItens() const;
    // The item-variables dialog while it is open.
    FrmDesVidro* dialogoVariaveis() const;

public Q_SLOTS:
    void MostrarVenda();
    void MostrarVenda2(qint64 vendaEscolhida);
    void Incluir();
    // Validates and saves the header with the pending item and its
    // variables, in one transaction. True when it stored.
    bool GravarVenda();
    void Cancelar();
    void Excluir();
    void Primeiro();
    void Anterior();
    void Proximo();
    void ultimo();
    void Pesquisar();
    void Alternar();
    // "CALCULAR ESTA OBRA" (and Ctrl+C outside text fields).
    void Calcular();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    using Consulta = ListaVendas::Consulta;

    // Unsaved edits of the quote on screen: asks "Deseja gravar as
    // alterações?". True when the caller may leave the quote (saved, none,
    // or dropped on Não); false on Cancelar or a failed save.
    bool confirmarAlteracoes();
    // Shows the tab that holds `w` and gives it the focus.
    void focar(QWidget* w);

    void montarTela();
    QWidget* montarDados();
    QWidget* montarProdutos();
    void carregar();
    void ativar();
    void carregarListas();
    // The additional bars and accessories of the quote on screen.
    void carregarAdicionais();
    void CarregarClientes();
    void LimparOrcamento();
    void consultar(Consulta c);
    void escolherLista(int indice);
    void armazenar();
    void mover(int destino);
    void aviso(const QString& texto, const QString& titulo);
    void aposCalculo();
    bool dataValida() const;
    QFrame* fraGrid_ = nullptr;

    // Data1: the sale numbers of the query in use and the current one.
    ListaVendas lista_;

    bool inclusaoPendente_ = false;
    bool calculando_ = false;
    bool alterado_ = false; // header typed since it was shown
    // The labour margin typed or its kind picked since the quote was shown;
    // otherwise a save keeps the stored one (which the cost detail may have
    // changed meanwhile).
    bool maoObraEditada_ = false;
    bool ativacaoConectada_ = false;
    QString chaveAnterior_;
    bool preenchendoGrade_ = false;
    QList<calc::BarraDigitada> barrasDigitadas_;

    QTabWidget* fraCampos_ = nullptr;
    QLineEdit* txtNumVenda_ = nullptr;
    QLineEdit* txtData_ = nullptr;
    QLineEdit* txtnvenda_ = nullptr;
    QComboBox* cboCliente_ = nullptr;
    QLineEdit* txtObra_ = nullptr;
    QComboBox* CBOCor_ = nullptr;
    QRadioButton* OptPorcent_ = nullptr;
    QLineEdit* txtPorcent_ = nullptr;
    QRadioButton* OptReais_ = nullptr;
    QLineEdit* txtReais_ = nullptr;
    QComboBox* cboArmazenar_ = nullptr;
    QPushButton* cmdArmazenar_ = nullptr;

    EditorItens* editor_ = nullptr;
    BarraCalculo* barra_ = nullptr;

    PainelAdicionais* painel_ = nullptr;

    QTableView* DBGrid3_ = nullptr;
    QStandardItemModel* modeloGrade_ = nullptr;
};

} // namespace quotes
