// The drawing editor's layout: the tool box, the palette and the menus,
// with the texts of the tools. What the window does is in frmpaint.cpp.
#include "drawings/caixacor.h"
#include "drawings/frmpaint.h"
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

// Turns a null-terminated UTF-16 literal into a QString, reading up to the terminator. Every
// caller passes a non-null pointer; ajudaFerramenta checks before picking the alternative text.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// One row of kTextos per tool, indexed by tool number, so the row order must match the
// IdFerramenta numbering and the ferramentas_ array.
struct TextoFerramenta {
    // Tooltip of the tool button, also returned by dicaFerramenta.
    const char16_t* dica;
    const char16_t* rotulo; // caption of the tool button
    // The normal status-bar help, and the fallback when the tool has no alternative text.
    const char16_t* ajuda;
    const char16_t* alternativa; // nullptr: none
};

// Tooltips and status-bar help of the tools, by number.
const TextoFerramenta kTextos[kNumFerramentas] = {
    {u"Select Area", u"Sel", u"Selects a rectangular part of the picture to move or delete",
     u"Press and hold down SHIFT to select a square part"},
    {u"Pick Color", u"Cor",
     u"Picks up a foreground color (click) or background color (right-click) from the picture "
     u"for drawing",
     nullptr},
    {u"Eraser", u"Borr", u"Erases a portion of the picture using the selected eraser width",
     nullptr},
    {u"Fill", u"Balde", u"Fills an area", nullptr},
    {u"Pencil", u"Lápis", u"Draws using a pencil with the selected dot size", nullptr},
    {u"Line", u"Linha", u"Draws a straight line with the selected line width",
     u"Press and hold down CTRL to draw a horizontal or vertical line; SHIFT to draw a 45-degree "
     u"line"},
    {u"Rectangle", u"Ret", u"Draws a rectangle with the selected outline width and fill style",
     u"Press and hold down SHIFT to draw a square"},
    {u"Ellipse", u"Elip", u"Draws an ellipse with the selected outline width and fill style",
     u"Press and hold down SHIFT to draw a circle"},
    {u"Text", u"A", u"Insert text into the picture",
     u"Press ENTER or double-click to finish inserting the text"},
    {u"Arrow", u"Seta", u"Draws an arrow with the selected arrow width",
     u"Press and hold down CTRL to draw a horizontal or vertical arrow; SHIFT to draw a 45-degree "
     u"arrow"},
    {u"Air Brush", u"Spray", u"Draws using an airbrush with the selected airbrush size", nullptr},
    {u"Rounded Rectangle", u"RetA",
     u"Draws a rounded rectangle with the selected outline width and fill style",
     u"Press and hold down SHIFT to draw a rounded-square"},
    {u"Polygon", u"Políg", u"Draws a polygon with the selected outline width and fill area",
     u"Press ENTER or double-click to finish drawing the polygon"},
    {u"Curve", u"Curva", u"Draws a bezier curve with the selected curve width",
     u"Press ENTER or double-click to finish drawing the curve"},
    {u"Filter Brush", u"Filtro", u"Apply the selected filter to the image", nullptr},
    {u"Zoom", u"Zoom",
     u"Zoom in or zoom out the image 1.25x (press and hold down CTRL to zoom out)", nullptr},
    {u"Brush", u"Pincel", u"Draws using a brush with the selected shape", nullptr},
    {u"Hand", u"Mão", u"Pan to see other part of the picture", nullptr},
};

// The palette, given as blue-green-red values.
const unsigned kPaletaBgr[] = {
    0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000080, 0x0000FF, 0x008080, 0x00FFFF, 0x008000,
    0x00FF00, 0x808000, 0xFFFF00, 0x800000, 0xFF0000, 0x800080, 0xFF00FF, 0x004040, 0xC0FFFF,
    0x004000, 0x80FF80, 0xFF8080, 0xFFFFC0, 0x400040, 0xFF80FF, 0x004080, 0x0080FF,
};

// Largest canvas side an effect may make: 100000 twips.
constexpr int kMaiorLado = 100000 / kTwipsPorPixel;

} // namespace

// Unpacks each packed value with red in the low byte, green in the middle and blue in the high
// byte. For example, 0x123456 gives red 0x56, green 0x34, blue 0x12.
QList<QColor> frmPaint::paleta()
{
    QList<QColor> cores;
    for (unsigned bgr : kPaletaBgr)
        cores << QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    // Pads the list with white up to 28 entries, so the palette grid always has 28 boxes even when
    // the table holds fewer values.
    while (cores.size() < 28)
        cores << QColor(Qt::white);
    return cores;
}

QString frmPaint::dicaFerramenta(IdFerramenta id)
{
    // kTextos is indexed without a bounds check, so `id` must be a tool number below
    // kNumFerramentas.
    return t(kTextos[int(id)].dica);
}

QString frmPaint::ajudaFerramenta(IdFerramenta id, bool alternativa)
{
    const TextoFerramenta& x = kTextos[int(id)];
    // The alternative text is used only when it is asked for and the row has one. For example,
    // Fill has none, so asking with `alternativa` true still returns its normal help.
    return t(alternativa && x.alternativa ? x.alternativa : x.ajuda);
}

QWidget* frmPaint::criarFerramentas()
{
    // Builds the tool box: a two-column grid of checkable tool buttons, then the option combos
    // stacked below it, then a stretch.
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("fraFerramentas"));
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* grade = new QGridLayout;
    grade->setSpacing(1);
    grupoFerramentas_ = new QButtonGroup(this);
    // Exclusive, so checking one tool button unchecks the others and at most one tool shows as
    // selected.
    grupoFerramentas_->setExclusive(true);
    for (int i = 0; i < kNumFerramentas; ++i) {
        auto* b = new QToolButton(painel);
        b->setObjectName(QStringLiteral("optFerramenta") + QString::number(i));
        b->setText(t(kTextos[i].rotulo));
        b->setToolTip(t(kTextos[i].dica));
        b->setCheckable(true);
        b->setFixedSize(44, 26);
        // NoFocus keeps a click on a tool button from taking keyboard focus, so the key handlers
        // that track SHIFT keep receiving keys.
        b->setFocusPolicy(Qt::NoFocus);
        // The button id is the tool number, and idClicked hands it straight to
        // selecionarFerramenta.
        grupoFerramentas_->addButton(b, i);
        // Row i/2 and column i%2 give two columns. For example, tool 5 lands in row 2, column 1.
        grade->addWidget(b, i / 2, i % 2);
    }
    connect(grupoFerramentas_, &QButtonGroup::idClicked, this, &frmPaint::selecionarFerramenta);
    v->addLayout(grade);

    // Shared builder for the option combos. Each combo is appended to `v` in call order, so the
    // order of the calls below is their top-to-bottom order. The starting index is set before any
    // connect, so it is never pushed into ctx_. ctx_ keeps its own defaults until the user changes
    // a combo.
    const auto combo = [this, painel, v](const char* nome, const QStringList& itens, int atual) {
        auto* c = new QComboBox(painel);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        c->setCurrentIndex(atual);
        c->setFocusPolicy(Qt::NoFocus);
        c->setMaximumWidth(90);
        v->addWidget(c);
        return c;
    };
    QStringList espessuras;
    for (int e : kEspessuras)
        espessuras << QString::number(e) + QStringLiteral(" px");
    cboEspessura_ = combo("cboEspessura", espessuras, 0);
    connect(cboEspessura_, &QComboBox::currentIndexChanged, this,
            [this](int i) { ctx_.espessura = kEspessuras[std::clamp(i, 0, 7)]; });
    cboPincel_ =
        combo("cboPincel",
              {QStringLiteral("● grande"), QStringLiteral("● médio"), QStringLiteral("● ponto"),
               QStringLiteral("■ grande"), QStringLiteral("■ médio"), QStringLiteral("■ pequeno"),
               QStringLiteral("/ grande"), QStringLiteral("/ pequena"), QStringLiteral("\\ grande"),
               QStringLiteral("\\ pequena")},
              0);
    connect(cboPincel_, &QComboBox::currentIndexChanged, this,
            [this](int i) { ctx_.formaPincel = i; });
    cboPreenchimento_ = combo("cboPreenchimento",
                              {QStringLiteral("Contorno"), QStringLiteral("Contorno e fundo"),
                               QStringLiteral("Só fundo")},
                              0);
    connect(cboPreenchimento_, &QComboBox::currentIndexChanged, this,
            [this](int i) { ctx_.preenchimento = Preenchimento(i); });
    // The filters the filter brush applies.
    cboFiltro_ =
        combo("cboFiltroPincel",
              {QStringLiteral("Black & White"), QStringLiteral("Light"), QStringLiteral("Dirty"),
               QStringLiteral("Diffuse"), QStringLiteral("Gray Black & White"),
               QStringLiteral("Grayscale"), QStringLiteral("Wave")},
              1);
    connect(cboFiltro_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Maps combo items to filters by position, so this list must follow the item order of
        // cboFiltroPincel exactly. Index 1 (the initial one) is Brilho.
        static const Filtro filtros[] = {
            Filtro::BrancoPreto,         Filtro::Brilho,         Filtro::Escuridao, Filtro::Difuso,
            Filtro::BrancoPretoCinzento, Filtro::EscalaCinzenta, Filtro::Onda};
        ctx_.filtroPincel = filtros[std::clamp(i, 0, 6)];
    });
    // The stretch pushes the grid and the combos to the top of the panel.
    v->addStretch(1);
    return painel;
}

QWidget* frmPaint::criarPaleta()
{
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("fraPaleta"));
    auto* h = new QHBoxLayout(painel);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(2);

    // Opens the colour dialog starting at the current foreground or background colour.
    // QColorDialog returns an invalid colour on cancel, and that case leaves both colours
    // unchanged.
    const auto escolher = [this](bool frente) {
        const QColor atual = frente ? ctx_.frente : ctx_.fundo;
        const QColor c = QColorDialog::getColor(atual, this);
        if (!c.isValid())
            return;
        if (frente)
            definirFrente(c);
        else
            definirFundo(c);
    };
    // A fixed 40x36 area with no layout. The foreground and background boxes are placed in it by
    // hand so they overlap.
    auto* atuais = new QWidget(painel);
    atuais->setFixedSize(40, 36);
    // The lambda holds a copy of `escolher`, so the handler stays usable after criarPaleta
    // returns. No button handler is given, only the parameterless one.
    picFrente_ = new CaixaCor(ctx_.frente, atuais, {}, [escolher] { escolher(true); });
    picFrente_->setObjectName(QStringLiteral("picFrente"));
    picFrente_->setToolTip(
        QStringLiteral("Double-click to set the foreground color with custom color"));
    picFundo_ = new CaixaCor(ctx_.fundo, atuais, {}, [escolher] { escolher(false); });
    picFundo_->setObjectName(QStringLiteral("picFundo"));
    picFundo_->setToolTip(
        QStringLiteral("Double-click to set the background color with custom color"));
    picFundo_->move(16, 14);
    picFrente_->move(4, 2);
    // Raised so that, where the two boxes overlap, the foreground box is drawn on top of the
    // background box.
    picFrente_->raise();
    h->addWidget(atuais);

    auto* grade = new QGridLayout;
    grade->setSpacing(1);
    const QList<QColor> cores = paleta();
    for (int i = 0; i < cores.size(); ++i) {
        // A right click sets the background colour. Any other button sets the foreground colour.
        auto* c = new CaixaCor(cores[i], painel, [this](Qt::MouseButton b, const QColor& cor) {
            if (b == Qt::RightButton)
                definirFundo(cor);
            else
                definirFrente(cor);
        });
        c->setObjectName(QStringLiteral("picCor") + QString::number(i));
        c->setToolTip(QStringLiteral(
            "Click to set the foreground color; Right-click to set the background color"));
        // Row i%2 and column i/2 fill two rows, column by column. For example, colour 5 goes to
        // row 1, column 2, and the 28 colours take 14 columns.
        grade->addWidget(c, i % 2, i / 2);
    }
    h->addLayout(grade);
    h->addStretch(1);
    return painel;
}

QAction* frmPaint::acao(QMenu* menu, const QString& texto, const char* nome,
                        const QKeySequence& tecla)
{
    // Creates a named menu action. A shortcut, when given, is also registered with this window
    // unless the main window routes it here.
    QAction* a = menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nome));
    if (!tecla.isEmpty()) {
        a->setShortcut(tecla);
        // The main window owns Ctrl+S, Ctrl+Z and Ctrl+N and sends them here
        // through its command routing; the others belong to this window.
        const bool doPrincipal = tecla == QKeySequence(Qt::CTRL | Qt::Key_S) ||
                                 tecla == QKeySequence(Qt::CTRL | Qt::Key_Z) ||
                                 tecla == QKeySequence(Qt::CTRL | Qt::Key_N);
        // Those stay with the menu entry alone (shown there, never ambiguous).
        a->setShortcutContext(doPrincipal ? Qt::WidgetShortcut : Qt::WidgetWithChildrenShortcut);
        // A WidgetWithChildrenShortcut fires only for an action attached to a widget in the focus
        // chain. Adding the action to this window makes Ctrl+O, Ctrl+C and the others work while
        // focus is anywhere inside the editor.
        if (!doPrincipal)
            addAction(a);
    }
    return a;
}

void frmPaint::criarMenus(QMenuBar* barra)
{
    // &Arquivo
    QMenu* arq = barra->addMenu(QStringLiteral("&Arquivo"));
    arq->setObjectName(QStringLiteral("mnuArquivo"));
    connect(acao(arq, QStringLiteral("&Novo"), "mnuNovo", QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &frmPaint::Novo);
    connect(acao(arq, QStringLiteral("&Abrir"), "mnuAbrir", QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { (void)Abrir(); });
    connect(acao(arq, QStringLiteral("&Salvar"), "mnuSalvar", QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { (void)Salvar(); });
    connect(acao(arq, QStringLiteral("Salvar &como"), "mnuSalvarComo"), &QAction::triggered, this,
            [this] { (void)SalvarComo(); });
    connect(
        acao(arq, QStringLiteral("&Imprimir"), "mnuImprimir", QKeySequence(Qt::CTRL | Qt::Key_P)),
        &QAction::triggered, this, &frmPaint::Imprimir);
    arq->addSeparator();
    connect(acao(arq, QStringLiteral("&Sair"), "mnuSair"), &QAction::triggered, this, [this] {
        // Inside an MDI subwindow this closes the whole subwindow, not only the editor inside its
        // frame. Otherwise the editor closes itself.
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->close();
        else
            close();
    });

    // &Editar
    QMenu* ed = barra->addMenu(QStringLiteral("&Editar"));
    ed->setObjectName(QStringLiteral("mnuEditarPaint"));
    connect(acao(ed, QStringLiteral("&Voltar"), "mnuVoltar", QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, this, &frmPaint::Voltar);
    connect(acao(ed, QStringLiteral("&Refazer"), "mnuRefazer", QKeySequence(Qt::CTRL | Qt::Key_Y)),
            &QAction::triggered, this, &frmPaint::Refazer);
    ed->addSeparator();
    connect(acao(ed, QStringLiteral("Cor&tar"), "mnuCortar", QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, &frmPaint::Cortar);
    connect(acao(ed, QStringLiteral("&Copiar"), "mnuCopiar", QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, &frmPaint::Copiar);
    connect(acao(ed, QStringLiteral("&Colar"), "mnuColar", QKeySequence(Qt::CTRL | Qt::Key_V)),
            &QAction::triggered, this, &frmPaint::Colar);
    connect(acao(ed, QStringLiteral("&Excluir"), "mnuExcluir", QKeySequence(Qt::Key_Delete)),
            &QAction::triggered, this, &frmPaint::Excluir);
    ed->addSeparator();
    connect(acao(ed, QStringLiteral("A&justar"), "mnuAjustar"), &QAction::triggered, this,
            &frmPaint::Ajustar);

    // F&ormatar
    QMenu* fmt = barra->addMenu(QStringLiteral("F&ormatar"));
    fmt->setObjectName(QStringLiteral("mnuFormatar"));
    QMenu* bordas = fmt->addMenu(QStringLiteral("&Bordas Estilos"));
    bordas->setObjectName(QStringLiteral("mnuBordas"));
    auto* grupoBordas = new QActionGroup(this);
    // Each border style becomes a checkable entry in an exclusive group. Triggering an entry
    // stores its pen style in ctx_.estiloBorda.
    const struct {
        const char16_t* texto;
        Qt::PenStyle estilo;
    } estilosBorda[] = {{u"&Solida", Qt::SolidLine},
                        {u"&Traço", Qt::DashLine},
                        {u"P&onto", Qt::DotLine},
                        {u"Ponto de Tr&aço", Qt::DashDotLine},
                        {u"Ponto &Traço e Traço", Qt::DashDotDotLine}};
    int n = 0;
    for (const auto& e : estilosBorda) {
        QAction* a = bordas->addAction(t(e.texto));
        a->setObjectName(QStringLiteral("mnuBorda") + QString::number(n++));
        a->setCheckable(true);
        // setChecked does not emit triggered, so this marks Solida without writing ctx_.
        // ctx_.estiloBorda must already default to a solid line for the menu to be right.
        a->setChecked(e.estilo == Qt::SolidLine);
        grupoBordas->addAction(a);
        const Qt::PenStyle estilo = e.estilo;
        connect(a, &QAction::triggered, this, [this, estilo] { ctx_.estiloBorda = estilo; });
    }
    QMenu* preench = fmt->addMenu(QStringLiteral("Primeiros Estilos"));
    preench->setObjectName(QStringLiteral("mnuPreenchimentos"));
    auto* grupoPreench = new QActionGroup(this);
    const struct {
        const char16_t* texto;
        Qt::BrushStyle estilo;
    } estilosPreench[] = {{u"&Solido", Qt::SolidPattern},
                          {u"&Horizontal Linha", Qt::HorPattern},
                          {u"&Vertical Linha", Qt::VerPattern},
                          {u"&Diagonal Descendente", Qt::FDiagPattern},
                          {u"&Diagonal Ascendente", Qt::BDiagPattern},
                          {u"&Cruz", Qt::CrossPattern},
                          {u"Diagona&l Cruz", Qt::DiagCrossPattern}};
    n = 0;
    for (const auto& e : estilosPreench) {
        QAction* a = preench->addAction(t(e.texto));
        a->setObjectName(QStringLiteral("mnuPreench") + QString::number(n++));
        a->setCheckable(true);
        // Same as the border styles: the solid pattern is only shown as checked, and
        // ctx_.estiloPreenchimento keeps its own default.
        a->setChecked(e.estilo == Qt::SolidPattern);
        grupoPreench->addAction(a);
        const Qt::BrushStyle estilo = e.estilo;
        connect(a, &QAction::triggered, this,
                [this, estilo] { ctx_.estiloPreenchimento = estilo; });
    }
    connect(acao(fmt, QStringLiteral("C&or Do Primeiro plano..."), "mnuCorFrente"),
            &QAction::triggered, this, [this] {
                const QColor c = QColorDialog::getColor(ctx_.frente, this);
                if (c.isValid())
                    definirFrente(c);
            });
    // Despite its caption, this entry edits the background colour, starting the dialog at
    // ctx_.fundo.
    connect(acao(fmt, QStringLiteral("Primeira Cor..."), "mnuCorFundo"), &QAction::triggered, this,
            [this] {
                const QColor c = QColorDialog::getColor(ctx_.fundo, this);
                if (c.isValid())
                    definirFundo(c);
            });
    connect(acao(fmt, QStringLiteral("&Fonte..."), "mnuFonte", QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] {
                bool ok = false;
                // ok stays false when the font dialog is cancelled, and the current font is then
                // kept.
                const QFont f = QFontDialog::getFont(&ok, ctx_.fonte, this);
                if (ok)
                    ctx_.fonte = f;
            });

    // Efei&to
    QMenu* ef = barra->addMenu(QStringLiteral("Efei&to"));
    ef->setObjectName(QStringLiteral("mnuEfeito"));
    QMenu* zoom = ef->addMenu(QStringLiteral("Zoom"));
    zoom->setObjectName(QStringLiteral("mnuZoom"));
    // Each percentage rescales the whole picture by pct/100. For example, 125 gives a factor of
    // 1.25.
    for (int pct : {25, 50, 75, 125, 150, 175, 200}) {
        QAction* a = zoom->addAction(QString::number(pct) + u'%');
        a->setObjectName(QStringLiteral("mnuZoom") + QString::number(pct));
        connect(a, &QAction::triggered, this, [this, pct] {
            // Finishes any tool action in progress so it lands in the picture before the picture
            // is rescaled.
            concluirFerramenta();
            const auto d =
                Dimensao(dimensaoZoom_->actions().indexOf(dimensaoZoom_->checkedAction()));
            const QImage nova = esticar(doc_->imagem(), pct / 100.0, d, kMaiorLado);
            // A null result from esticar, for example past the kMaiorLado limit, leaves the
            // picture as it is.
            if (!nova.isNull())
                substituirImagem(nova);
        });
    }
    zoom->addSeparator();
    dimensaoZoom_ = new QActionGroup(this);
    n = 0;
    for (const char16_t* d : {u"&Ambos", u"&Largura", u"&Altura"}) {
        QAction* a = zoom->addAction(t(d));
        a->setObjectName(QStringLiteral("mnuZoomDimensao") + QString::number(n++));
        a->setCheckable(true);
        dimensaoZoom_->addAction(a);
    }
    // Ambos starts checked, and the group is exclusive, so some entry is always checked and
    // indexOf never gives -1.
    dimensaoZoom_->actions().first()->setChecked(true);
    QMenu* aleta = ef->addMenu(QStringLiteral("&Aleta"));
    aleta->setObjectName(QStringLiteral("mnuAleta"));
    connect(acao(aleta, QStringLiteral("&Horizontal"), "mnuAletaHorizontal"), &QAction::triggered,
            this, [this] {
                concluirFerramenta();
                // The flag passed to espelhar is true for Horizontal and false for Vertical.
                substituirImagem(espelhar(doc_->imagem(), true));
            });
    connect(acao(aleta, QStringLiteral("&Vertical"), "mnuAletaVertical"), &QAction::triggered, this,
            [this] {
                concluirFerramenta();
                substituirImagem(espelhar(doc_->imagem(), false));
            });
    QMenu* rot = ef->addMenu(QStringLiteral("&Rotação"));
    rot->setObjectName(QStringLiteral("mnuRotacao"));
    // Seven entries, from 45 to 315 degrees in steps of 45.
    for (int g = 45; g < 360; g += 45) {
        QAction* a = rot->addAction(QStringLiteral("Para ") + QString::number(g) + u'\u00B0');
        a->setObjectName(QStringLiteral("mnuRotacao") + QString::number(g));
        connect(a, &QAction::triggered, this, [this, g] {
            concluirFerramenta();
            // The direction is read from horario_ at trigger time, and the current background
            // colour is passed to girar.
            substituirImagem(girar(doc_->imagem(), g, horario_->isChecked(), ctx_.fundo));
        });
    }
    rot->addSeparator();
    auto* sentido = new QActionGroup(this);
    horario_ = rot->addAction(QStringLiteral("&No sentido horário"));
    horario_->setObjectName(QStringLiteral("mnuHorario"));
    QAction* anti = rot->addAction(QStringLiteral("&No sentido Anti-horário"));
    anti->setObjectName(QStringLiteral("mnuAntiHorario"));
    // The two direction entries form an exclusive group, with clockwise checked first, so exactly
    // one is checked at a time.
    for (QAction* a : {horario_, anti}) {
        a->setCheckable(true);
        sentido->addAction(a);
    }
    horario_->setChecked(true);
    ef->addSeparator();
    connect(acao(ef, QStringLiteral("&Apagar Tudo"), "mnuApagarTudo"), &QAction::triggered, this,
            &frmPaint::ApagarTudo);

    // &Filtro
    QMenu* fil = barra->addMenu(QStringLiteral("&Filtro"));
    fil->setObjectName(QStringLiteral("mnuFiltro"));
    const struct {
        const char16_t* texto;
        const char* nome;
        Filtro filtro;
    } filtros[] = {
        {u"&Branco && Preto", "mnuFiltroBrancoPreto", Filtro::BrancoPreto},
        {u"B&orrão", "mnuFiltroBorrao", Filtro::Borrao},
        {u"Br&ilho", "mnuFiltroBrilho", Filtro::Brilho},
        {u"&Vinco", "mnuFiltroVinco", Filtro::Vinco},
        {u"&Escuridão", "mnuFiltroEscuridao", Filtro::Escuridao},
        {u"Dif&uso", "mnuFiltroDifuso", Filtro::Difuso},
        {u"&Grave", "mnuFiltroGrave", Filtro::Grave},
        {u"Branco Preto Cinzento", "mnuFiltroBrancoPretoCinzento", Filtro::BrancoPretoCinzento},
        {u"&Escala cinzenta", "mnuFiltroEscalaCinzenta", Filtro::EscalaCinzenta},
        {u"&Inverter Colors", "mnuFiltroInverter", Filtro::InverterCores},
        {u"&Mudar Colors", "mnuFiltroMudarCores", Filtro::MudarCores},
        {u"&Sharpen", "mnuFiltroSharpen", Filtro::Sharpen},
        {u"N&eve", "mnuFiltroNeve", Filtro::Neve},
        {u"&Onda", "mnuFiltroOnda", Filtro::Onda},
    };
    for (const auto& f : filtros) {
        const Filtro filtro = f.filtro;
        // In the captions, "&&" shows a literal ampersand. Each entry passes its own Filtro to
        // AplicarFiltro.
        connect(acao(fil, t(f.texto), f.nome), &QAction::triggered, this,
                [this, filtro] { AplicarFiltro(filtro); });
    }

    // &Ajuda: the canvas presets.
    QMenu* aj = barra->addMenu(QStringLiteral("&Ajuda"));
    aj->setObjectName(QStringLiteral("mnuAjudaPaint"));
    const struct {
        const char16_t* texto;
        const char* nome;
        int largura, altura;
    } presets[] = {
        {u"Imagem para Figuras Especiais", "mnuFigurasEspeciais", 10000, 5000},
        {u"Imagem para Figuras de produtos", "mnuFigurasProdutos", 2500, 2500},
        {u"Imagem para logotipo", "mnuLogotipo", 10500, 2500},
        {u"Imagem para Rodapé", "mnuRodape", 10500, 800},
    };
    for (const auto& p : presets) {
        const int w = p.largura, h = p.altura;
        // Only the 10000-wide preset, which matches the constructor's default size, gets Ctrl+A.
        // It is registered through acao, so the shortcut is live anywhere inside the editor.
        QAction* a = acao(aj, t(p.texto), p.nome,
                          w == 10000 ? QKeySequence(Qt::CTRL | Qt::Key_A) : QKeySequence());
        // NovaTela asks about saving a modified picture before making the blank canvas of w x h
        // twips.
        connect(a, &QAction::triggered, this, [this, w, h] { NovaTela(w, h); });
    }
    aj->addSeparator();
    // Shows the about message through the shared dialog service with an information icon.
    connect(acao(aj, QStringLiteral("&Sobre..."), "mnuSobre"), &QAction::triggered, this, [] {
        ui::dialogos().mensagem(QStringLiteral("KORVALD - Editor de Desenhos"),
                                ui::Icone::Informacao, QStringLiteral("Sobre"));
    });
}

} // namespace drawings
