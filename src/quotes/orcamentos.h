#pragma once
// The quote window Orcamentos: the header of a quote (tab "    Dados da
// Obra"), its items (tab "Escolher Produtos para Calcular", grid grdPro) and
// the calculate button. It answers the record commands of the main window by
// name (GravarVenda, Cancelar, Incluir, Excluir, Pesquisar, Alternar,
// Primeiro, Anterior, Proximo, ultimo). All reading and writing goes through
// the quote store (db/orcamentos.h) and the calculation (calc/calculo.h).
//
// Numbers are allocated by the save: the sale number shown for a new quote
// is provisional until the save stores it; a new item carries a negative
// provisional number until then. The pending items (added or changed and
// not stored yet, every one shown in the grid) belong to the quote on
// screen and are all written by the next save, in one transaction. Leaving
// a quote with pending items or typed header edits asks whether to save
// them; a cancelled variables dialog drops only the item it was opened for.

#include "calc/calculo.h"
#include "db/orcamentos.h"
#include "quotes/listavendas.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace quotes {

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
    bool temItemPendente() const { return !pendentes_.isEmpty() || emEdicao_.has_value(); }
    // The sale number of the quote shown (0 when none).
    qint64 vendaAtual() const;
    ModeloItens* modeloItens() const { return itens_; }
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
    // Item buttons: add (mode 1) / change (mode 2), delete.
    void IncluirItem();
    void AlterarItem();
    void ExcluirItem();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    using Consulta = ListaVendas::Consulta;

    struct ItemPendente {
        qint64 venda = 0; // the number on screen when it was captured
        db::ItemVenda item;
        std::optional<db::VariaveisPendentes> variaveis;
    };

    // Unsaved edits of the quote on screen: asks "Deseja gravar as
    // alterações?". True when the caller may leave the quote (saved, none,
    // or dropped on Não); false on Cancelar or a failed save.
    bool confirmarAlteracoes();
    // Shows the tab that holds `w` and gives it the focus.
    void focar(QWidget* w);
    // The item grid: the stored items of the quote on screen with the
    // pending ones over them (new ones on top).
    void mostrarItens();
    // Keeps `p` as pending (replacing the pending entry of the same item).
    void guardarPendente(const ItemPendente& p);

    void montarTela();
    QWidget* montarDados();
    QWidget* montarProdutos();
    void carregar();
    void ativar();
    void carregarListas();
    // The additional bars and accessories of the quote on screen.
    void carregarAdicionais();
    void CarregarClientes();
    void CarregarProdutos();
    void CarregarItens();
    void LimparOrcamento();
    void consultar(Consulta c);
    void escolherLista(int indice);
    void armazenar();
    void mover(int destino);
    void aviso(const QString& texto, const QString& titulo);
    void ConferirItem(int modo);
    void abrirVariaveis();
    void aoFecharVariaveis(int resultado);
    void produtoDigitado(const QString& texto);
    void descricaoEscolhida(const QString& texto);
    // A row of the item grid chosen: its item goes to the fields (the focus
    // to the product box when `focar`; a row walked by keyboard keeps it).
    void linhaEscolhida(const QModelIndex& indice, bool focar = true);
    void mostrarProduto(const std::optional<db::ProdutoLista>& p);
    void formatarMedida(QLineEdit* caixa);
    void formatarQtde();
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
    QList<ItemPendente> pendentes_;        // in the order they were typed
    std::optional<ItemPendente> emEdicao_; // the item of the open variables dialog
    qint64 provisorio_ = 0;                // last provisional number of a new item
    bool preenchendoGrade_ = false;
    bool escolhendoItem_ = false;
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

    QComboBox* cboDescricao_ = nullptr;
    QComboBox* cboProduto_ = nullptr;
    QLineEdit* txtLargura_ = nullptr;
    QLineEdit* txtAltura_ = nullptr;
    QLineEdit* txtQtde_ = nullptr;
    QLineEdit* txtA_ = nullptr;
    QLineEdit* txtB_ = nullptr;
    QLineEdit* txtLocalizacao_ = nullptr;
    QComboBox* CboCorF_ = nullptr;
    QComboBox* cboVidro_ = nullptr;
    QCheckBox* FERRAGE_ = nullptr;
    QLineEdit* txtAjuda_ = nullptr;
    QLabel* picProduto_ = nullptr;
    QPushButton* cmdIncluir_ = nullptr;
    QPushButton* cmdAlterar_ = nullptr;
    QPushButton* cmdExcluir2_ = nullptr;
    QPushButton* cmdCalcular_ = nullptr;
    QTableView* grdPro_ = nullptr;
    ModeloItens* itens_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* BarL_ = nullptr;

    PainelAdicionais* painel_ = nullptr;

    QTableView* DBGrid3_ = nullptr;
    QStandardItemModel* modeloGrade_ = nullptr;
    QPointer<FrmDesVidro> dialogo_;
};

} // namespace quotes
