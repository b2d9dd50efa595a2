/*
 * Builds the drawing editor window and routes menus, keys and files through one shared tool
 * context, ctx_. Every tool is created with a pointer to it, and its callbacks let tools set the
 * colours, refresh the menus and report filter progress. The Documento holds the picture, file
 * name, modified flag and undo steps, and Tela shows it and hands input to the current tool.
 * Before the picture is read or replaced (saving, printing, filters, switching tool),
 * concluirFerramenta lands pending text, shapes and any floating selection. Before a new or opened
 * picture, undo or redo, every tool discards its state so nothing of the old image is drawn onto
 * the new one.
 */
#include "drawings/frmpaint.h"

#include "drawings/caixacor.h"
#include "drawings/imagens.h"
#include "drawings/tela.h"
#include "platform/files/atualizacao.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/widgets/rotinas.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>

namespace drawings {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

const char16_t kAjudaSelecaoMover[] =
    u"Press and hold down CTRL before moving the selection to copy it";

// Cursor files of the "Cursors" folder, by tool; the fallback shape when the
// file is missing.
struct CursorFerramenta {
    const char16_t* arquivo;
    Qt::CursorShape forma;
};
// One entry per tool, read by the current tool number atual_ in atualizarCursor, so the entry
// order must match the tool numbering.
const CursorFerramenta kCursores[kNumFerramentas] = {
    {u"cross.cur", Qt::CrossCursor},    {u"pick.cur", Qt::PointingHandCursor},
    {u"eraser.cur", Qt::CrossCursor},   {u"fill.cur", Qt::PointingHandCursor},
    {u"pencil.cur", Qt::CrossCursor},   {u"cross.cur", Qt::CrossCursor},
    {u"cross.cur", Qt::CrossCursor},    {u"cross.cur", Qt::CrossCursor},
    {u"text.cur", Qt::IBeamCursor},     {u"cross.cur", Qt::CrossCursor},
    {u"airbrush.cur", Qt::CrossCursor}, {u"cross.cur", Qt::CrossCursor},
    {u"cross.cur", Qt::CrossCursor},    {u"cross.cur", Qt::CrossCursor},
    {u"filter.cur", Qt::CrossCursor},   {u"zoom.cur", Qt::CrossCursor},
    {u"brush.cur", Qt::CrossCursor},    {u"handflat.cur", Qt::OpenHandCursor},
};

const char16_t kPerguntaSalvar[] = u"Deseja salvar as alterações?";

} // namespace

// ---------------------------------------------------------------- window

frmPaint::frmPaint(QWidget* pai, QSize tamanhoTwips) : QWidget(pai)
{
    setObjectName(QStringLiteral("frmPaint"));
    setWindowTitle(QStringLiteral("Editor de Desenhos"));
    doc_ = new Documento(this);
    // The size comes in twips and pixelsDeTwips turns it into pixels.
    doc_->novo(pixelsDeTwips(tamanhoTwips.width(), tamanhoTwips.height()));
    ctx_.documento = doc_;
    ctx_.fonte = QFont(QStringLiteral("Sans Serif"), 12);
    ctx_.definirFrente = [this](const QColor& c) { definirFrente(c); };
    ctx_.definirFundo = [this](const QColor& c) { definirFundo(c); };
    ctx_.selecaoAlterada = [this] { atualizarMenus(); };
    ctx_.progresso = [this](int pct) {
        // repaint() draws the label at once, because the filter runs to its end before the event
        // loop can paint.
        lblAjuda_->setText(QStringLiteral("Filtering... (") + QString::number(pct) +
                           QStringLiteral("% complete)"));
        lblAjuda_->repaint();
    };
    // Every tool lives as long as the window; switching tools only changes which one Tela uses and
    // which help and cursor show.
    for (int i = 0; i < kNumFerramentas; ++i)
        ferramentas_[i] = criarFerramenta(IdFerramenta(i), &ctx_);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* barra = new QMenuBar(this);
    barra->setObjectName(QStringLiteral("mnuPaint"));
    raiz->setMenuBar(barra);

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(2, 2, 2, 2);
    meio->addWidget(criarFerramentas());
    rolagem_ = new QScrollArea(this);
    rolagem_->setObjectName(QStringLiteral("rolTela"));
    rolagem_->setBackgroundRole(QPalette::Dark);
    tela_ = new Tela(doc_, rolagem_);
    // The tools were created before the Tela existed, so they reach it through ctx_.visao, which
    // is set here.
    ctx_.visao = tela_;
    rolagem_->setWidget(tela_);
    setFocusProxy(tela_);
    // The canvas keeps its own size, so a picture larger than the view scrolls.
    rolagem_->setWidgetResizable(false);
    meio->addWidget(rolagem_, 1);
    raiz->addLayout(meio, 1);
    raiz->addWidget(criarPaleta());

    stbPaint_ = new QStatusBar(this);
    stbPaint_->setObjectName(QStringLiteral("stbPaint"));
    stbPaint_->setSizeGripEnabled(false);
    lblAjuda_ = new QLabel(stbPaint_);
    lblAjuda_->setObjectName(QStringLiteral("lblAjuda"));
    lblPosicao_ = new QLabel(stbPaint_);
    lblPosicao_->setObjectName(QStringLiteral("lblPosicao"));
    lblPosicao_->setMinimumWidth(80);
    stbPaint_->addWidget(lblAjuda_, 1);
    stbPaint_->addPermanentWidget(lblPosicao_);
    raiz->addWidget(stbPaint_);

    criarMenus(barra);

    connect(tela_, &Tela::posicao, this, [this](QPoint p) {
        lblPosicao_->setText(QString::number(p.x()) + u',' + QString::number(p.y()));
    });
    connect(tela_, &Tela::usada, this, [this] {
        atualizarMenus();
        atualizarAjuda();
    });
    connect(doc_, &Documento::estadoAlterado, this, &frmPaint::atualizarMenus);

    // Pencil is the starting tool; selecionarFerramenta also sets the button, cursor, help text
    // and menus.
    selecionarFerramenta(int(IdFerramenta::Lapis));
    atualizarMenus();
    resize(800, 560);
}

frmPaint::~frmPaint()
{
    // The tools paint into the document from their destructors' callers only;
    // clear the callbacks that reach this window first.
    ctx_.selecaoAlterada = {};
    ctx_.progresso = {};
}

// --------------------------------------------------------------- state

FerramentaSelecao* frmPaint::selecao()
{
    // The selection tool sits in its fixed slot, and the cast relies on criarFerramenta putting a
    // FerramentaSelecao there.
    return static_cast<FerramentaSelecao*>(ferramentas_[int(IdFerramenta::Selecao)].get());
}

void frmPaint::concluirFerramenta()
{
    // The current tool is finished first. The selection is landed too when another tool is
    // current, since a floating selection may remain from before.
    ferramenta()->concluir();
    if (atual_ != int(IdFerramenta::Selecao))
        selecao()->concluir();
    tela_->update();
}

void frmPaint::selecionarFerramenta(int id)
{
    // Numbers outside the tool range are ignored.
    if (id < 0 || id >= kNumFerramentas)
        return;
    if (id != atual_) {
        // Pending text, polygon or curve is drawn; a floating selection lands.
        ferramenta()->concluir();
        // Choosing the selection tool keeps its floating selection instead of landing it.
        if (id != int(IdFerramenta::Selecao))
            selecao()->concluir();
    }
    atual_ = id;
    // The toolbar button is checked here so it follows switches made in code, such as those in
    // Colar or AbrirArquivo.
    if (auto* b = grupoFerramentas_->button(id))
        b->setChecked(true);
    tela_->definirFerramenta(ferramenta());
    atualizarCursor();
    atualizarAjuda();
    atualizarMenus();
}

void frmPaint::atualizarCursor()
{
    const CursorFerramenta& c = kCursores[atual_];
    const QString pasta = QDir(files::pastaPrograma()).filePath(QStringLiteral("Cursors"));
    // Cursor files are looked up in the program's Cursors folder. A missing or unreadable file
    // falls back to the table's shape.
    const QString arquivo = files::acharArquivo(pasta, t(c.arquivo));
    if (!arquivo.isEmpty()) {
        const QPixmap p(arquivo);
        if (!p.isNull()) {
            tela_->setCursor(QCursor(p));
            return;
        }
    }
    tela_->setCursor(QCursor(c.forma));
}

QString frmPaint::textoAjuda() const
{
    return lblAjuda_->text();
}

void frmPaint::atualizarAjuda()
{
    const auto id = IdFerramenta(atual_);
    QString texto;
    // With the selection tool current, Shift up and a selection present, the hint explains how to
    // copy while moving. Otherwise the tool's own hint is used, in its second form while Shift is
    // held or the tool is busy.
    if (id == IdFerramenta::Selecao && !shift_ &&
        const_cast<frmPaint*>(this)->selecao()->temSelecao())
        texto = t(kAjudaSelecaoMover);
    else
        texto = ajudaFerramenta(id, shift_ || ferramenta()->ocupada());
    lblAjuda_->setText(texto);
}

void frmPaint::atualizarMenus()
{
    // Actions are found by object name among the window's children, and a name with no action is
    // skipped.
    const auto ativar = [this](const char* nome, bool ligado) {
        if (auto* a = findChild<QAction*>(QString::fromLatin1(nome)))
            a->setEnabled(ligado);
    };
    const bool sel = selecao()->temSelecao();
    ativar("mnuVoltar", doc_->podeVoltar());
    ativar("mnuRefazer", doc_->podeRefazer());
    ativar("mnuCortar", sel);
    ativar("mnuCopiar", sel);
    ativar("mnuExcluir", sel);
    ativar("mnuAjustar", sel);
    // The title adds the file name and then a trailing * while there are unsaved changes.
    QString titulo = QStringLiteral("Editor de Desenhos");
    if (!doc_->arquivo().isEmpty())
        titulo += QStringLiteral(" - ") + QFileInfo(doc_->arquivo()).fileName();
    if (doc_->modificado())
        titulo += u'*';
    setWindowTitle(titulo);
}

void frmPaint::definirFrente(const QColor& cor)
{
    ctx_.frente = cor;
    picFrente_->definirCor(cor);
}

void frmPaint::definirFundo(const QColor& cor)
{
    ctx_.fundo = cor;
    picFundo_->definirCor(cor);
}

void frmPaint::substituirImagem(const QImage& nova)
{
    doc_->substituir(nova);
    tela_->update();
}

void frmPaint::falha(const QString& causa, const QString& dica)
{
    ui::dialogos().mensagem(causa + u'\n' + dica, ui::Icone::Erro);
}

// ----------------------------------------------------------------- files

bool frmPaint::podeDescartar(const QString& pergunta)
{
    // The tool is finished first so pending work counts as a change. Yes continues only if saving
    // succeeded, No discards, and Cancel or closing the box keeps the picture.
    concluirFerramenta();
    if (!doc_->modificado())
        return true;
    switch (ui::dialogos().mensagem(pergunta, ui::Icone::Aviso, {}, ui::Botoes::SimNaoCancelar)) {
    case ui::Resposta::Sim:
        return Salvar();
    case ui::Resposta::Nao:
        return true;
    default:
        return false;
    }
}

void frmPaint::Novo()
{
    if (!podeDescartar(QStringLiteral("Você deseja salvar as alterações?")))
        return;
    selecao()->limpar();
    for (auto& f : ferramentas_)
        f->descartar();
    // A new picture keeps the current size and is filled with the background colour.
    doc_->novo(doc_->tamanho(), ctx_.fundo);
    atualizarMenus();
}

void frmPaint::NovaTela(int largura, int altura)
{
    if (!podeDescartar(t(kPerguntaSalvar)))
        return;
    selecao()->limpar();
    for (auto& f : ferramentas_)
        f->descartar();
    doc_->novo(pixelsDeTwips(largura, altura), ctx_.fundo);
    tela_->definirEscala(1.0, {});
    atualizarMenus();
}

bool frmPaint::Abrir()
{
    if (!podeDescartar(t(kPerguntaSalvar)))
        return false;
    // The open dialog starts in the current file's folder, or in the program folder for a picture
    // never saved.
    const QString pasta = doc_->arquivo().isEmpty() ? files::pastaPrograma()
                                                    : QFileInfo(doc_->arquivo()).absolutePath();
    const QString arquivo =
        ui::dialogos().abrirArquivo(QStringLiteral("Abrir"), pasta, filtroAbrir());
    if (arquivo.isEmpty())
        return false;
    return AbrirArquivo(arquivo);
}

bool frmPaint::AbrirArquivo(const QString& arquivo)
{
    // The wait cursor is put back before any message is shown.
    ui::CursorEspera();
    const db::ResultadoDe<QImage> lida = lerImagem(arquivo);
    ui::CursorNormal();
    if (!lida) {
        falha(QStringLiteral("Cannot open the file."),
              QStringLiteral("The file may be corrupt or not a valid picture file."));
        return false;
    }
    selecao()->limpar();
    for (auto& f : ferramentas_)
        f->descartar();
    // The absolute path is kept so Salvar writes back to the same file.
    doc_->abrir(*lida, QFileInfo(arquivo).absoluteFilePath());
    tela_->definirEscala(1.0, {});
    // After opening, the view returns to scale 1 and the zoom tool is chosen.
    selecionarFerramenta(int(IdFerramenta::Zoom));
    atualizarMenus();
    return true;
}

bool frmPaint::Salvar()
{
    concluirFerramenta();
    // A file this system cannot write in its own format (a GIF) is saved
    // under a new name instead.
    if (doc_->arquivo().isEmpty() || formatoGravacao(doc_->arquivo()).isEmpty())
        return SalvarComo();
    return SalvarEm(doc_->arquivo());
}

bool frmPaint::SalvarComo()
{
    concluirFerramenta();
    QString sugestao = doc_->arquivo();
    // A name in a format that cannot be written is offered with its base name and .bmp instead;
    // for example, folder/a.gif becomes folder/a.bmp.
    if (!sugestao.isEmpty() && formatoGravacao(sugestao).isEmpty())
        sugestao = QFileInfo(sugestao).dir().filePath(QFileInfo(sugestao).completeBaseName() +
                                                      QStringLiteral(".bmp"));
    if (sugestao.isEmpty())
        sugestao = files::pastaPrograma();
    QString arquivo =
        ui::dialogos().salvarArquivo(QStringLiteral("Salvar como"), sugestao, filtroSalvar());
    if (arquivo.isEmpty())
        return false;
    // A name typed without an extension is saved as BMP.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".bmp");
    return SalvarEm(arquivo);
}

bool frmPaint::SalvarEm(const QString& arquivo)
{
    concluirFerramenta();
    // formatoGravacao returns empty for names it cannot write, and those are refused before the
    // file is touched.
    if (formatoGravacao(arquivo).isEmpty()) {
        ui::dialogos().mensagem(
            QStringLiteral("O formato do arquivo ") + QFileInfo(arquivo).fileName() +
                QStringLiteral(" não pode ser gravado.\nUse um nome terminado em .bmp, .png, "
                               ".jpg ou .ico."),
            ui::Icone::Erro);
        return false;
    }
    const QFileInfo info(arquivo);
    // An existing read-only or hidden file is written only with consent. Only the owner's write
    // permission is added.
    if (info.exists() && (!info.isWritable() || info.isHidden())) {
        const ui::Resposta r = ui::dialogos().mensagem(
            QStringLiteral("The file is read-only/hidden. \nAre you sure you want to write into "
                           "the file and remove the read-only/hidden property?"),
            ui::Icone::Aviso, {}, ui::Botoes::SimNao);
        if (r != ui::Resposta::Sim)
            return false;
        QFile::setPermissions(arquivo, QFile::permissions(arquivo) | QFileDevice::WriteOwner);
    }
    ui::CursorEspera();
    const db::Resultado gravada = gravarImagem(doc_->imagem(), arquivo);
    ui::CursorNormal();
    if (!gravada) {
        falha(QStringLiteral("Cannot write to the disk."),
              QStringLiteral("Make sure the disk is not full or write-protected."));
        return false;
    }
    // The file name and the clean state change only after the write succeeds.
    doc_->definirArquivo(QFileInfo(arquivo).absoluteFilePath());
    doc_->definirModificado(false);
    atualizarMenus();
    return true;
}

void frmPaint::Imprimir()
{
    concluirFerramenta();
    QPrinter impressora;
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QPainter p;
    if (!p.begin(&impressora)) {
        falha(QStringLiteral("Cannot print the file."),
              QStringLiteral("Make sure the printer is ready."));
        return;
    }
    const QImage& img = doc_->imagem();
    // The picture is scaled to fit the printable area while keeping its proportions. For example,
    // 400x300 on a 4000x6000 viewport becomes 4000x3000. The window maps picture pixels onto that
    // area.
    const QRect pagina = p.viewport();
    QSize t = img.size();
    t.scale(pagina.size(), Qt::KeepAspectRatio);
    p.setViewport(pagina.x(), pagina.y(), t.width(), t.height());
    p.setWindow(img.rect());
    p.drawImage(0, 0, img);
    p.end();
}

void frmPaint::closeEvent(QCloseEvent* e)
{
    if (!podeDescartar(t(kPerguntaSalvar))) {
        e->ignore();
        return;
    }
    e->accept();
}

// ------------------------------------------------------------------ edit

void frmPaint::Voltar()
{
    // Tool state and the selection are dropped before stepping back, so no pending drawing lands
    // on the restored image. Refazer follows the same order.
    for (auto& f : ferramentas_)
        f->descartar();
    selecao()->limpar();
    doc_->voltar();
    atualizarMenus();
}

void frmPaint::Refazer()
{
    for (auto& f : ferramentas_)
        f->descartar();
    selecao()->limpar();
    doc_->refazer();
    atualizarMenus();
}

void frmPaint::Copiar()
{
    const QImage parte = selecao()->conteudo();
    if (parte.isNull())
        return;
    // area_ keeps a copy inside the window, used by Colar when the clipboard holds no image.
    area_ = parte;
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setImage(parte);
}

void frmPaint::Cortar()
{
    // Copying first keeps the cut pixels available to Colar.
    Copiar();
    selecao()->excluir();
    tela_->update();
}

void frmPaint::Colar()
{
    QImage img;
    // The system clipboard comes first; area_ is used only when the clipboard has no image.
    if (QClipboard* c = QGuiApplication::clipboard())
        img = c->image();
    if (img.isNull())
        img = area_;
    if (img.isNull())
        return;
    selecionarFerramenta(int(IdFerramenta::Selecao));
    // The paste lands at the top-left of the visible part of the canvas, converted to picture
    // coordinates and clamped to at least 0.
    const QPoint canto = tela_->paraImagem(tela_->visibleRegion().boundingRect().topLeft());
    selecao()->colar(img, QPoint(std::max(0, canto.x()), std::max(0, canto.y())));
    tela_->update();
    atualizarMenus();
}

void frmPaint::Excluir()
{
    selecao()->excluir();
    tela_->update();
}

void frmPaint::Ajustar()
{
    selecao()->ajustar();
    tela_->update();
}

void frmPaint::ApagarTudo()
{
    concluirFerramenta();
    selecao()->limpar();
    // An undo step is stored before the whole canvas is filled with the background colour.
    doc_->guardar();
    doc_->imagemEditavel().fill(ctx_.fundo);
    doc_->avisarAlteracao();
}

void frmPaint::AplicarFiltro(Filtro filtro)
{
    concluirFerramenta();
    // An undo step is stored first. Then the whole picture is filtered with the current colours,
    // random source and progress callback.
    doc_->guardar();
    OpcoesFiltro o;
    o.frente = ctx_.frente;
    o.fundo = ctx_.fundo;
    o.aleatorio = ctx_.aleatorio;
    o.progresso = ctx_.progresso;
    ui::CursorEspera();
    aplicarFiltro(doc_->imagemEditavel(), filtro, doc_->imagem().rect(), o);
    ui::CursorNormal();
    doc_->avisarAlteracao();
    // The help text replaces the progress text the filter left in the label.
    atualizarAjuda();
}

// ------------------------------------------------------------------ keys

void frmPaint::keyPressEvent(QKeyEvent* e)
{
    // Shift only changes the help text; the key still goes on to the tool.
    if (e->key() == Qt::Key_Shift) {
        shift_ = true;
        atualizarAjuda();
    }
    // A key the tool handles is used up here; any other goes on to QWidget.
    if (ferramenta()->tecla(e->key(), e->text())) {
        tela_->update();
        atualizarMenus();
        atualizarAjuda();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmPaint::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Shift) {
        shift_ = false;
        atualizarAjuda();
    }
    QWidget::keyReleaseEvent(e);
}

} // namespace drawings
