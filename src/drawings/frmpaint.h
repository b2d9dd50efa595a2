#pragma once
// The drawing editor frmPaint: a child window that edits one picture with
// the tools of ferramentas.h, the filters and effects of filtros.h, and opens
// and saves picture files (imagens.h). Messages go through the dialog
// service; the closing question lets the user save, discard or stay.

#include "drawings/documento.h"
#include "drawings/ferramentas.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QToolButton;

namespace drawings {

class Tela;
class CaixaCor;

class frmPaint : public QWidget {
    Q_OBJECT

public:
    // A blank canvas of `tamanhoTwips` (width x height in twips).
    explicit frmPaint(QWidget* pai = nullptr, QSize tamanhoTwips = QSize(10000, 5000));
    ~frmPaint() override;

    Documento* documento() const { return doc_; }
    Contexto* contexto() { return &ctx_; }
    Ferramenta* ferramenta() const { return ferramentas_[atual_].get(); }
    IdFerramenta ferramentaAtual() const { return IdFerramenta(atual_); }
    Tela* tela() const { return tela_; }
    // The help text shown in the status bar.
    QString textoAjuda() const;

    // The status-bar help of a tool; `alternativa` is the text shown while
    // SHIFT is held or the action is in progress (the normal one when the
    // tool has none).
    static QString ajudaFerramenta(IdFerramenta id, bool alternativa);
    static QString dicaFerramenta(IdFerramenta id);
    // The 28 colours of the palette.
    static QList<QColor> paleta();

public Q_SLOTS:
    void selecionarFerramenta(int id);
    // "&Novo": asks to save a modified picture first; then a blank canvas of
    // the same size.
    void Novo();
    // "&Abrir": asks to save a modified picture, then shows the open dialog.
    bool Abrir();
    // Opens `arquivo` as the picture, without questions. False (with the
    // message shown) when it cannot be read.
    bool AbrirArquivo(const QString& arquivo);
    // "&Salvar": to the current file in its own format, or "Salvar como".
    // False when nothing was saved (cancelled, refused or failed).
    bool Salvar();
    bool SalvarComo();
    // Saves to `arquivo` (its extension names the format). Asks about a
    // read-only file; shows the failure message. False when not saved.
    bool SalvarEm(const QString& arquivo);
    void Imprimir();
    void Voltar();
    void Refazer();
    void Cortar();
    void Copiar();
    void Colar();
    void Excluir();
    void Ajustar();
    void ApagarTudo();
    // A canvas preset of the "&Ajuda" menu: asks to save a modified picture,
    // then a blank canvas of `largura` x `altura` twips.
    void NovaTela(int largura, int altura);
    void AplicarFiltro(drawings::Filtro filtro);
    void definirFrente(const QColor& cor);
    void definirFundo(const QColor& cor);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void criarMenus(QMenuBar* barra);
    QWidget* criarFerramentas();
    QWidget* criarPaleta();
    QAction* acao(QMenu* menu, const QString& texto, const char* nome,
                  const QKeySequence& tecla = {});
    // When the picture is modified, asks `pergunta` (Sim / Não / Cancelar):
    // true when the caller may go on (saved or discarded).
    bool podeDescartar(const QString& pergunta);
    void atualizarMenus();
    void atualizarAjuda();
    void atualizarCursor();
    void falha(const QString& causa, const QString& dica);
    FerramentaSelecao* selecao();
    void concluirFerramenta();
    void substituirImagem(const QImage& nova);

    Documento* doc_ = nullptr;
    Contexto ctx_;
    // Every tool, by number; the selection tool (0) keeps the selection for
    // the Edit menu while other tools are in use.
    std::array<std::unique_ptr<Ferramenta>, kNumFerramentas> ferramentas_;
    int atual_ = int(IdFerramenta::Lapis);
    Tela* tela_ = nullptr;
    QScrollArea* rolagem_ = nullptr;
    QButtonGroup* grupoFerramentas_ = nullptr;
    QComboBox* cboEspessura_ = nullptr;
    QComboBox* cboPincel_ = nullptr;
    QComboBox* cboPreenchimento_ = nullptr;
    QComboBox* cboFiltro_ = nullptr;
    CaixaCor* picFrente_ = nullptr;
    CaixaCor* picFundo_ = nullptr;
    QStatusBar* stbPaint_ = nullptr;
    QLabel* lblAjuda_ = nullptr;
    QLabel* lblPosicao_ = nullptr;
    QImage area_; // the clipboard picture when the system clipboard is not reachable
    QActionGroup* dimensaoZoom_ = nullptr;
    QAction* horario_ = nullptr;
    bool shift_ = false;
    bool fechando_ = false;
};

} // namespace drawings
