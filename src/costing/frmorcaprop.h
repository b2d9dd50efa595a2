#pragma once
// frmOrcaProp ("Proposta"): the customer proposal of the last calculated
// job. Texts are stored per sale; the proposal printed last is the template
// of a sale without one. The window remembers its sale: a save after another
// calculation has replaced the job is refused and the window reloads.

#include "db/proposta.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

namespace costing {

class frmOrcaProp : public QWidget {
    Q_OBJECT

public:
    explicit frmOrcaProp(QWidget* pai = nullptr);

    QString venda() const { return venda_; }
    // Text of the field `nome` (objectName), whatever its kind.
    QString texto(const QString& nome) const;
    void definirTexto(const QString& nome, const QString& valor);

public Q_SLOTS:
    // Validates and stores the proposal for the sale (both tables, one
    // transaction). False, with the message shown, when nothing was stored.
    bool Gravar();
    // Fills the fields from the stored proposal (or the template) and the job.
    void CarregarProposta();
    // cmdImpressao: validate, store, ask whether the company presentation
    // goes along, and open the proposal report ("rel37.rpt") once, with the
    // presentation as its last page when wanted. The report's parameters:
    // precos (chkPrecoItem), apresentacao, and nomepdf, the file name offered
    // for the PDF ("Proposta <sale> - <customer>", to which ".pdf" is added).
    void Imprimir();

    // The file name offered when the proposal is exported to PDF, without
    // its extension: "Proposta 12 - João da Silva".
    QString nomeArquivoPdf() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void montar();
    // Only what the printed proposal cannot do without is required: the
    // city/date, the job and the customer. Every missing field is listed in
    // one message (warning, title `titulo`: "Gravação" for a save, "Impressão"
    // for a print) and the first one gets the focus; true when none is
    // missing. `avisar` false checks silently.
    bool validar(bool avisar, const QString& titulo);
    bool gravar(bool avisar, const QString& titulo);
    void preencherDaObra();
    void aoAtivar();
    void aoTrocarAba(int indice);
    void atualizarCabecalho();

    QTabWidget* abas_ = nullptr;
    QHash<QString, QWidget*> campos_; // objectName -> editor
    QLabel* lblCabecalho_ = nullptr;
    QCheckBox* chkPrecoItem_ = nullptr;
    QString venda_;
    QString assinatura_;
    bool ativacaoConectada_ = false;
    bool trocandoAba_ = false;
};

} // namespace costing
