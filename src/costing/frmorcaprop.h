#pragma once
// frmOrcaProp ("Proposta"): the customer proposal of the last calculated
// job. Texts are stored per sale; the proposal printed last is the template
// of a sale without one. The window remembers its sale: a save after another
// calculation has replaced the job is refused and the window reloads.

#include "db/proposta.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QTabWidget;

namespace custos {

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
    // cmdImpressao: validate, store, open the proposal report and, when the
    // user wants it, the company presentation.
    void Imprimir();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void montar();
    // The first blank required field: its message shown and focused; true
    // when every field is filled. `avisar` false checks silently.
    bool validar(bool avisar);
    bool gravar(bool avisar);
    void preencherDaObra();
    void aoAtivar();
    void aoTrocarAba(int indice);
    void atualizarCabecalho();

    QTabWidget* abas_ = nullptr;
    QHash<QString, QWidget*> campos_; // objectName -> editor
    QLabel* lblCabecalho_ = nullptr;
    QString venda_;
    QString assinatura_;
    bool ativacaoConectada_ = false;
    bool trocandoAba_ = false;
};

} // namespace custos
