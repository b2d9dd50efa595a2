#pragma once
// frmcustodetalhe ("Custos para Obra"): the labour, expenses and taxes of the
// last calculated job, its final price and profit. The window remembers the
// sale it shows; its writes are refused when another calculation has
// replaced that job (the window then reloads).

#include "costing/calculodetalhes.h"
#include "db/custos.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace costing {

class frmcustodetalhe : public QWidget {
    Q_OBJECT

public:
    explicit frmcustodetalhe(QWidget* pai = nullptr);

    // The sale shown; empty when no job is calculated.
    QString venda() const { return venda_; }
    // The figures of the last recalculation.
    const db::DetalhesObra& detalhes() const { return detalhes_; }

public Q_SLOTS:
    // Reads the last calculated job afresh (steps of the load) and
    // recalculates; with no job the window stays empty.
    void Carregar();
    // Command1: the recalculation; stores the inputs and the figures.
    // False when nothing was stored. A number box whose text is not a number
    // (ui::lerNumeroDigitado) is refused with its message, naming the box,
    // before anything is figured or stored; an empty box counts as 0.
    bool Recalcular();
    void MostrarGastos();
    void CarregarObservacoes();
    // cmdAplicarMargem: the margin typed in txtPorcent (over 0, up to 1000 %,
    // kept to two decimals) is stored on the quote and the quote is
    // calculated again; the window then shows the new job. False, after a
    // message, when the margin is refused, the write is refused or the
    // calculation stops.
    bool AplicarMargem();
    // cmdPlanoOtimizado, shown when the job was cut by the written rule and
    // the optimised plan would have wasted less: after the user agrees, the
    // settings file's cutting plan becomes the optimised one ([CORTE] Plano)
    // and the quote is calculated again. False when the user declines, the
    // setting cannot be written or the calculation stops.
    bool RecalcularComPlanoOtimizado();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    bool entradasValidas();
    void montar();
    QLineEdit* campo(const QString& nome, bool somenteLeitura = false);
    void incluirNotaTrabalhadores();
    void incluirNotaGastos();
    void excluirNotaTrabalhadores();
    void excluirNotaGastos();
    // Handles a refused or failed write; true when it was stored.
    bool tratar(const db::Resultado& r);
    QString textoNota(QComboBox* lista) const;
    void restaurarPrompts();
    void aoAtivar();
    void voltarOrcamentos();
    // The base of the margin, the price of the margin typed and the margin
    // that gives the profit typed in txtLucroDesejado.
    void mostrarMargem();
    // The quote of the job shown calculated again; the messages of the
    // calculation are shown. False when it stopped.
    bool calcularDeNovo();

    QTabWidget* abas_ = nullptr;
    QHash<QString, QLineEdit*> campos_;
    QComboBox* cboEmpreita_ = nullptr;
    QComboBox* cboDiaHora_ = nullptr;
    QComboBox* cboGastos_ = nullptr;
    QComboBox* cboVidro_ = nullptr;
    QLabel* lblLucro_ = nullptr;
    QLabel* lblPlanoCorte_ = nullptr;
    QPushButton* cmdPlanoOtimizado_ = nullptr;
    QRadioButton* optPorcent_ = nullptr;
    QRadioButton* optReais_ = nullptr;
    QLabel* lblBaseMargem_ = nullptr;
    QLabel* lblPrecoMargem_ = nullptr;
    QLabel* lblMargemNecessaria_ = nullptr;
    std::optional<double> margemNecessaria_;
    QList<db::ItemDoCusto> itens_;
    EntradasCusto entradas_;
    QString venda_;
    QString assinatura_;
    db::TotaisObra totais_;
    std::optional<db::GastosVenda> gastos_;
    db::DetalhesObra detalhes_;
    double margemPorcent_ = 0;
    double margemReais_ = 0;
    bool ativacaoConectada_ = false;
};

} // namespace costing
