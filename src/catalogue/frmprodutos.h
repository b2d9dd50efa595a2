#pragma once
// The product form: a record form over `produtos` whose code is typed once
// and never changed, with four tabs: "Produto" (code, description, note,
// picture, duplication), "Perfis", "Acessórios" and "Vidros" (the three
// composition lists) and "Variáveis" (the product's variables). Each line or variable is
// written at once by its own buttons and only under a stored product;
// opening a composition tab while an insert is pending stores the product
// first. Every formula field is test-evaluated with the sample values when it
// loses the focus (calc::TestarFormula); the test never blocks the entry.

#include "forms/formularioregistro.h"
#include "platform/ui/janelas.h"

#include <QHash>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace db {
class Resultado;
}

namespace catalogue {

using forms::FormularioRegistro;

class GradeComposicao;

class frmProdutos : public FormularioRegistro {
    Q_OBJECT

public:
    explicit frmProdutos(QWidget* parent = nullptr);

    // The tab indexes of SSTab1.
    enum Aba { AbaProduto = 0, AbaPerfis = 1, AbaAcessorios = 2, AbaVidros = 3, AbaVariaveis = 4 };

    // The stored code of the current product; empty during an insert or on
    // an empty table.
    QString produtoGravado() const;

public Q_SLOTS:
    // The record commands that first bring tab "Produto" to the front.
    void Incluir() override;
    void Cancelar() override;
    void Excluir() override;
    void Pesquisar() override;
    void Alternar() override;
    void Primeiro() override;
    void Anterior() override;
    void Proximo() override;
    void ultimo() override;

    // "Duplicar produto": copies the current product under a new code.
    void CopiarProduto();

    // The composition buttons.
    void IncluirPerfil();    // cmdIncPer
    void AlterarPerfil();    // cmdAltPer
    void ExcluirPerfil();    // cmdExcPer
    void IncluirAcessorio(); // cmdIncAce
    void AlterarAcessorio(); // cmdAltAce
    void ExcluirAcessorio(); // cmdExcAce
    void IncluirVidro();     // Command2
    void AlterarVidro();     // Command3
    void ExcluirVidro();     // Command5
    void IncluirVariavel();  // cmdIncVar
    void AlterarVariavel();  // Command7
    void ExcluirVariavel();  // Command6

    // "Abrir Desenho": chooses the product's picture and stores it.
    void EscolherFigura();
    // "Ver Figura": the viewer DESVIS on the product's standard picture.
    void VerFigura();

protected:
    bool validar(bool inclusao) override;
    QVariantHash transferirCampos(bool inclusao) const override;
    void aoMostrar() override;
    QString mensagemNaoEncontrado(const QString& resposta) const override;
    QString perguntaExclusao() const override;
    db::Resultado excluirDependentes(QSqlDatabase banco, const QVariant& chave) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void montarProduto(QWidget* aba);
    void montarPerfis(QWidget* aba);
    void montarAcessorios(QWidget* aba);
    void montarVidros(QWidget* aba);
    void montarVariaveis(QWidget* aba);
    void aoTrocarAba(int aba);
    void voltarAoProduto();
    // The product the lines belong to; shows the refusal and returns empty
    // while no stored product is current.
    QString produtoParaLinhas();
    void preencherPerfis(qint64 selecionar = 0);
    void preencherAcessorios(qint64 selecionar = 0);
    void preencherVidros(qint64 selecionar = 0);
    void preencherVariaveis(bool porNome = false, qint64 selecionar = 0);
    void linhaPerfilParaCampos(int linha);
    void linhaAcessorioParaCampos(int linha);
    void linhaVidroParaCampos(int linha);
    void linhaVariavelParaCampos(int linha);
    void limparPerfil();
    void limparAcessorio();
    void limparVidro();
    void limparVariavel();
    void atualizarPainelPerfil();
    void atualizarDescricaoAcessorio(const QString& codigo);
    // The profile / accessory is not in the catalogue: offers its window in
    // insert mode.
    void oferecerCadastro(ui::Janela janela, const QString& pergunta, QWidget* foco);
    // Tests the formula of `campo` with the samples and the values typed for
    // the product variables it uses; shows the value (or the error) under the
    // tabs and the message of a failed test.
    void testarFormula(QLineEdit* campo);
    // Shows a value box for each of `variaveis` (kept with their values).
    void mostrarCaixasTeste(const QList<QChar>& variaveis);
    void avisarInclusao(const QString& texto, QWidget* foco);
    // An entry the check refused (its field focused, an unknown code offered
    // for registration), or the catalogue look-up that failed.
    void mostrarRecusa(const db::Resultado& recusa);
    void mostrarFalha(const QString& texto, const QString& titulo);

    QTabWidget* SSTab1_ = nullptr;
    // Produto
    QLineEdit* txtProduto_ = nullptr;
    QPlainTextEdit* txtDescricao_ = nullptr;
    QLineEdit* txtajuda_ = nullptr;
    QLabel* picProduto_ = nullptr;
    QPushButton* cmdCopia_ = nullptr;
    // Perfis
    QWidget* fraPerfil_ = nullptr;
    QLabel* picPerfil_ = nullptr;
    QLineEdit* txtGrama_ = nullptr;
    QLineEdit* txtPeso_ = nullptr;
    QLineEdit* txtAntigo_ = nullptr;
    QComboBox* cboPerfil_ = nullptr;
    QLineEdit* txtLA_ = nullptr;
    QLineEdit* txtDescontos_ = nullptr;
    QLineEdit* txtDividido_ = nullptr;
    QLineEdit* txtQtdePer_ = nullptr;
    QComboBox* cboGrau_ = nullptr;
    QLineEdit* txtTamBarra_ = nullptr;
    QPushButton* cmdIncPer_ = nullptr;
    GradeComposicao* grdPer_ = nullptr;
    QLineEdit* amostras_[6] = {}; // H1 L1 Q1 A1 B1 C1
    // Acessórios
    QComboBox* cboAcessorio_ = nullptr;
    QLineEdit* TxtQtdeAce_ = nullptr;
    QRadioButton* optAce1_ = nullptr;
    QRadioButton* optAce2_ = nullptr;
    QLineEdit* Text4_ = nullptr;
    QPushButton* cmdIncAce_ = nullptr;
    GradeComposicao* grdAce_ = nullptr;
    // Vidros and variables
    QLineEdit* txtL_ = nullptr;
    QLineEdit* txtA_ = nullptr;
    QLineEdit* txtQtdeVid_ = nullptr;
    QComboBox* cboVidro_ = nullptr;
    GradeComposicao* grdVid_ = nullptr;
    QComboBox* Variavel_ = nullptr;
    QLineEdit* Ligacao_ = nullptr;
    QLineEdit* txtobs_ = nullptr;
    QLineEdit* txtminimo_ = nullptr;
    QLineEdit* txtmaximo_ = nullptr;
    QLineEdit* txtformula_ = nullptr;
    GradeComposicao* Gravari_ = nullptr;

    QLabel* lblResultadoTeste_ = nullptr;
    QWidget* fraVariaveisTeste_ = nullptr;
    QHash<QChar, QLineEdit*> caixasTeste_; // txtTeste + letter
    QPointer<QLineEdit> ultimoTestado_;
    bool testando_ = false;
    bool trocandoAba_ = false;
};

} // namespace catalogue
