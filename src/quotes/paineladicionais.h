#pragma once
// The quote window's tab "Perfis e Acessórios Adicionais" (frame
// fraAdicionais): bars (fraBarras, grid grdBar) and accessories (Ace2, grid
// grdAce) added to a stored quote beyond those its products need. Each
// Incluir, Alterar and Excluir writes at once to the quote store; nothing of
// this tab waits for the quote's save.

#include "db/orcamentos.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace quotes {

class PainelAdicionais : public QFrame {
    Q_OBJECT

public:
    // The quote on screen, as the panel needs it.
    struct VendaNaTela {
        bool inclusaoPendente = false; // a new quote, not stored yet
        qint64 venda = 0;              // its sale number (0 when none)
    };

    PainelAdicionais(std::function<VendaNaTela()> venda, QWidget* pai = nullptr);
    ~PainelAdicionais() override;

    // Shows the bars and accessories stored for `venda` (none for 0).
    void carregar(qint64 venda);
    // Empties both grids (a new quote).
    void limpar();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QWidget* montarAcessorios();
    void carregarBarras(qint64 venda);
    void carregarAcessorios(qint64 venda);
    bool podeIncluirAdicional();
    void incluirBarra();
    void alterarBarra();
    void excluirBarra();
    bool validarBarra(db::BarraAdicional* b);
    void limparBarra();
    void incluirAcessorio();
    void alterarAcessorio();
    void excluirAcessorio();
    bool validarAcessorio(db::AcessorioAdicional* a);
    void limparAcessorio();

    std::function<VendaNaTela()> vendaNaTela_;
    QList<db::BarraAdicional> barras_;
    QList<db::AcessorioAdicional> acessorios_;

    QFrame* fraBarras_ = nullptr;
    QLineEdit* txtBar_ = nullptr;
    QLineEdit* txtTamBar_ = nullptr;
    QLineEdit* txtQtdBar_ = nullptr;
    QCheckBox* chkBAR_ = nullptr;
    QTableWidget* grdBar_ = nullptr;
    QFrame* fraAce2_ = nullptr;
    QLineEdit* txtAce_ = nullptr;
    QLineEdit* txtQtdAce_ = nullptr;
    QCheckBox* chkAce_ = nullptr;
    QTableWidget* grdAce_ = nullptr;
};

} // namespace quotes
