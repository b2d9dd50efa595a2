#pragma once
// frmPedido ("Pedidos"): loose orders of whole bars with their lines, the
// weights by kind of profile and their price with and without the finish.
// Answers the record commands routed from the main window. The order number
// shown while an order is being included is a proposal: the number is
// allocated when the order is stored.

#include "db/pedidos.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace costing {

class frmPedido : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool inclusaoPendente READ inclusaoPendente)

public:
    explicit frmPedido(QWidget* pai = nullptr);

    bool inclusaoPendente() const { return inclusao_; }
    // The order shown; 0 when none.
    qint64 numeroAtual() const { return atual_; }

public Q_SLOTS:
    void Mostrar();
    void Incluir();
    bool Gravar();
    void Cancelar();
    void Excluir();
    void Pesquisar();
    void Alternar();
    void Primeiro();
    void Anterior();
    void Proximo();
    void ultimo();
    // Recomputes the order's totals, stores them (with the finish chosen in
    // the list, when it is priced) and shows them with its lines. Run only
    // after the user changed the order; showing an order writes nothing.
    void AtualizarPedido();

    // The line buttons.
    void IncluirLinha();
    void AlterarLinha();
    void ExcluirLinha();
    void ImprimirPedido();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montar();
    void recarregarNumeros();
    bool podeMover();
    void irPara(qint64 numero);
    void limparCampos();
    void limparLinha();
    void mostrarTotais(const db::TotaisPedido& t);
    // Shows the lines and the totals computed from them; writes nothing.
    void mostrarLinhas();
    // The line typed in the fields, checked and weighed; nullopt after a
    // message.
    std::optional<db::LinhaPedido> linhaDigitada();
    void aoEscolherLinha(int linha);
    void aoSairTamanho();
    void aoSairPerfil();
    void preencherGradePedidos();

    QWidget* fraCampos_ = nullptr;
    QWidget* fraGrid_ = nullptr;
    QTableWidget* grdPedidos_ = nullptr;
    QLineEdit* txtnumpedido_ = nullptr;
    QComboBox* cboclientes_ = nullptr;
    QComboBox* cboCor_ = nullptr;
    QLabel* lblAcabamento_ = nullptr; // names a stored finish no longer in the list
    QLineEdit* txtperfil_ = nullptr;
    QLineEdit* txtqtde_ = nullptr;
    QLineEdit* txttamanho_ = nullptr;
    QLineEdit* txtkg_ = nullptr;
    QLineEdit* txtKgTotal_ = nullptr;
    QPushButton* cmdInc_ = nullptr;
    QTableWidget* grditens_ = nullptr;
    QHash<QString, QLineEdit*> totais_;

    QList<qint64> numeros_;
    qint64 atual_ = 0;
    qint64 lembrado_ = 0;       // the order shown before an include
    qint64 numeroProposto_ = 0; // proposal shown while including
    bool inclusao_ = false;
    qint64 linhaEscolhida_ = 0; // key of the line chosen in the grid; 0: none
    QString perfilEscolhido_;
    double gramaPerfil_ = 0;
};

} // namespace costing
