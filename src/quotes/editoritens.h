#pragma once
// The item editor of the quote window (the upper part of the tab "Escolher
// Produtos para Calcular"): the item's description and product code, its
// measures (L, H, Q, Larg 2, Alt 2), location, hardware finish and glass,
// the buttons cmdIncluir, cmdAlterar and cmdExcluir2, the item grid grdPro
// and the item-variables dialog FrmDesVidro.
//
// It keeps the pending items: added or changed and not stored yet, every one
// shown in the grid, each tagged with the sale number on screen when it was
// typed. A new item carries a negative provisional number; the quote's save
// (the window's, which reads pendentes()) allocates the real one. When an
// item's variables are settled (the dialog accepted, or nothing to ask) the
// editor asks the window to save the quote (gravacaoPedida); a cancelled
// dialog drops only the item it was opened for. Deleting an item of a
// stored quote deletes it from the store at once.

#include "db/orcamentos.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

namespace quotes {

class FrmDesVidro;
class ModeloItens;

class EditorItens : public QWidget {
    Q_OBJECT

public:
    // The quote on screen, as the editor needs it.
    struct VendaNaTela {
        bool inclusaoPendente = false; // a new quote, not stored yet
        qint64 venda = 0;              // the stored quote shown (0 when none)
        QString numero;                // the text of the box Pedido (provisional for a new quote)
    };

    // An item typed and not stored yet.
    struct ItemPendente {
        qint64 venda = 0; // the number on screen when it was captured
        db::ItemVenda item;
        std::optional<db::VariaveisPendentes> variaveis;
    };

    explicit EditorItens(std::function<VendaNaTela()> venda, QWidget* pai = nullptr);
    ~EditorItens() override;

    ModeloItens* modelo() const { return itens_; }
    // The item-variables dialog while it is open.
    FrmDesVidro* dialogoVariaveis() const;
    // Pending items in the order they were typed.
    const QList<ItemPendente>& pendentes() const { return pendentes_; }
    bool temPendentes() const { return !pendentes_.isEmpty(); }
    // A pending item, or the item of the open variables dialog.
    bool temItemPendente() const { return !pendentes_.isEmpty() || emEdicao_.has_value(); }
    // The glass chosen in the box Vidro (the quote's save stores it too).
    QString vidro() const;

    // Forgets the pending items (the item of an open variables dialog stays).
    void descartarPendentes();
    // Forgets the item of the open variables dialog (the dialog stays open;
    // its answer then changes nothing).
    void descartarEdicao();
    // Closes the variables dialog as cancelled, when it is open.
    void fecharVariaveis();

    // Reloads the glass list, keeping the glass chosen.
    void carregarVidros();
    // Reloads the product lists (codes starting with SM only while the
    // box SM is checked), keeping what is typed.
    void carregarProdutos();
    // The item grid and the product lists, with the wait cursor.
    void carregarItens();
    // The item grid: the stored items of the quote on screen with the
    // pending ones over them (new ones on top).
    void mostrarItens();
    // The grid back to its single empty row.
    void limparGrade();
    // An empty product code box (after the window's fields were cleared).
    void limparProduto();

Q_SIGNALS:
    // The variables of an item are settled: the quote on screen is to be
    // saved now, with its pending items.
    void gravacaoPedida();

public Q_SLOTS:
    // Item buttons: add (mode 1) / change (mode 2), delete.
    void IncluirItem();
    void AlterarItem();
    void ExcluirItem();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool inclusaoPendente() const;
    qint64 vendaAtual() const;
    // Keeps `p` as pending (replacing the pending entry of the same item).
    void guardarPendente(const ItemPendente& p);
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

    std::function<VendaNaTela()> vendaNaTela_;
    QList<ItemPendente> pendentes_;        // in the order they were typed
    std::optional<ItemPendente> emEdicao_; // the item of the open variables dialog
    qint64 provisorio_ = 0;                // last provisional number of a new item
    bool escolhendoItem_ = false;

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
    QTableView* grdPro_ = nullptr;
    ModeloItens* itens_ = nullptr;
    QPointer<FrmDesVidro> dialogo_;
};

} // namespace quotes
