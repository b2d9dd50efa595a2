/*
 * Shows one report at a time in a preview window. ShowRelatorio finds the file, loads it, and runs
 * its data sources on a worker thread through executar. A nested event loop keeps the Cancel
 * button live meanwhile. The report is kept only on success. The preview then paints it through
 * pintar, and the toolbar actions print or export it. atualizarEstado keeps the actions and the
 * page label in step with whether a report is loaded. AbrirRelatorio is the entry point for the
 * whole program: it checks that the job has been calculated, then finds or makes the window.
 */
#include "app/relatorios.h"

#include "app/janelas.h"
#include "app/menurelatorios.h"
#include "app/modkorvald.h"
#include "db/conexao.h"
#include "db/custos.h"
#include "platform/files/ini.h"
#include "platform/files/localbanco.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "report/planilha.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Becomes null by itself when the window is deleted; it is deleted on close because of
// WA_DeleteOnClose.
QPointer<frmRelatorios> g_janela;

const QString kNaoEncontrado = u"Relatório não encontrado. Entre em contato com suporte."_s;

} // namespace

// The grey palette shows around the pages; the toolbar and the running panel get the application
// palette back.
frmRelatorios::frmRelatorios(QWidget* pai) : QWidget(pai), impressora_(QPrinter::HighResolution)
{
    setObjectName(u"frmRelatorios"_s);
    setWindowTitle(u"Relatório"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
    setAutoFillBackground(true);
    g_janela = this;

    auto* barra = new QToolBar(this);
    barra->setObjectName(u"tlbRelatorio"_s);
    barra->setAutoFillBackground(true);
    barra->setPalette(QApplication::palette());
    // Every action goes into acoesRelatorio_, so atualizarEstado and executar enable and disable
    // them all together.
    auto acao = [&](const QString& nome, const QString& texto, auto slot,
                    const QKeySequence& atalho = {}) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(nome);
        if (!atalho.isEmpty())
            a->setShortcut(atalho);
        connect(a, &QAction::triggered, this, slot);
        acoesRelatorio_.append(a);
        return a;
    };
    acao(u"cmdImprimir"_s, u"Imprimir"_s, &frmRelatorios::imprimir, QKeySequence::Print);
    acao(u"cmdExportarPdf"_s, u"Exportar para PDF"_s, &frmRelatorios::exportarPdf);
    acao(u"cmdExportarExcel"_s, u"Exportar para Excel"_s, &frmRelatorios::exportarExcel);
    acao(u"cmdExportarCsv"_s, u"Exportar CSV"_s, &frmRelatorios::exportarCsv);
    barra->addSeparator();
    acao(u"cmdPrimeiraPagina"_s, u"|<"_s, &frmRelatorios::primeiraPagina)
        ->setToolTip(u"Primeira página"_s);
    acao(u"cmdPaginaAnterior"_s, u"<"_s, &frmRelatorios::paginaAnterior,
         QKeySequence(Qt::Key_PageUp))
        ->setToolTip(u"Página anterior"_s);
    lblPagina_ = new QLabel(barra);
    lblPagina_->setObjectName(u"lblPagina"_s);
    lblPagina_->setMinimumWidth(90);
    lblPagina_->setAlignment(Qt::AlignCenter);
    barra->addWidget(lblPagina_);
    acao(u"cmdProximaPagina"_s, u">"_s, &frmRelatorios::proximaPagina,
         QKeySequence(Qt::Key_PageDown))
        ->setToolTip(u"Próxima página"_s);
    acao(u"cmdUltimaPagina"_s, u">|"_s, &frmRelatorios::ultimaPagina)
        ->setToolTip(u"Última página"_s);
    barra->addSeparator();
    acao(u"cmdAmpliar"_s, u"Ampliar"_s, &frmRelatorios::ampliar, QKeySequence::ZoomIn);
    acao(u"cmdReduzir"_s, u"Reduzir"_s, &frmRelatorios::reduzir, QKeySequence::ZoomOut);
    acao(u"cmdAjustarLargura"_s, u"Largura da página"_s, &frmRelatorios::ajustarLargura);
    acao(u"cmdPaginaInteira"_s, u"Página inteira"_s, &frmRelatorios::paginaInteira);

    // Shown only while executar runs the data sources.
    pnlExecutando_ = new QWidget(this);
    pnlExecutando_->setObjectName(u"pnlExecutando"_s);
    pnlExecutando_->setAutoFillBackground(true);
    pnlExecutando_->setPalette(QApplication::palette());
    auto* linha = new QHBoxLayout(pnlExecutando_);
    linha->addWidget(new QLabel(u"Executando o relatório..."_s, pnlExecutando_));
    cmdCancelar_ = new QPushButton(u"Cancelar"_s, pnlExecutando_);
    cmdCancelar_->setObjectName(u"cmdCancelarRelatorio"_s);
    connect(cmdCancelar_, &QPushButton::clicked, this, &frmRelatorios::cancelarExecucao);
    linha->addWidget(cmdCancelar_);
    linha->addStretch(1);
    pnlExecutando_->hide();

    preview_ = new QPrintPreviewWidget(&impressora_, this);
    preview_->setObjectName(u"crtRelatorio"_s);
    // The preview asks for its pages through pintar whenever it repaints.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &frmRelatorios::pintar);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &frmRelatorios::atualizarEstado);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(pnlExecutando_);
    layout->addWidget(preview_, 1);
    // No report is loaded yet, so every action starts disabled and the page label is empty.
    atualizarEstado();
}

frmRelatorios::~frmRelatorios()
{
    // The preview refers to impressora_, which is destroyed before the children.
    delete preview_;
}

void frmRelatorios::limpar()
{
    relatorio_.reset();
    arquivo_.clear();
    nomePdf_.clear();
    parametros_.clear();
    // With relatorio_ reset, pintar returns at once, so the preview goes blank.
    preview_->updatePreview();
    atualizarEstado();
}

bool frmRelatorios::ShowRelatorio(const QString& arquivo, const QVariantHash& parametros)
{
    show();
    // A nested event loop runs inside executar, so a menu entry can call this again before the
    // first run ends.
    if (executando()) {
        ui::dialogos().mensagem(u"Aguarde o relatório em execução terminar ou cancele-o."_s,
                                ui::Icone::Aviso, u"Relatório"_s);
        return false;
    }
    const QString caminho = report::localizarArquivo(pastaRelatorios(), arquivo);
    if (caminho.isEmpty()) {
        limpar();
        // A server database has no folder of its own: say which setting names it.
        const bool semPasta =
            pastaRelatorios().isEmpty() && db::ehEnderecoServidor(db::ConexaoBanco::arquivo());
        ui::dialogos().mensagem(
            semPasta ? kNaoEncontrado +
                           u"\nA pasta dos relatórios de um banco em servidor não foi definida: "
                           u"indique-a em KORVALD.ini, seção [BANCO], chave PastaRelatorios."_s
                     : kNaoEncontrado,
            ui::Icone::Erro, u"Erro"_s);
        return false;
    }
    // "nomepdf" names the PDF; it is no parameter of the data sources.
    QVariantHash fontes = parametros;
    // take removes the key, so `fontes` and the parameters kept later lack it.
    const QString nomePdf = fontes.take(u"nomepdf"_s).toString();
    auto r = std::make_unique<report::Relatorio>();
    // The sources run only when the file loaded.
    db::Resultado ok = r->carregar(caminho);
    if (ok)
        ok = executar(*r, fontes);
    // A close asked for during the run (closeEvent) wins over the result. The MDI frame is closed
    // when the window sits inside one.
    if (fecharDepois_) {
        fecharDepois_ = false;
        limpar();
        QWidget* quadro = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        quadro->close();
        return false;
    }
    // A failure also drops any report shown before, through limpar.
    if (!ok) {
        limpar();
        ui::dialogos().mensagem(ok.mensagem(), ui::Icone::Erro, u"Erro"_s);
        return false;
    }
    // The report, its file and its parameters are kept only here, after a successful run.
    relatorio_ = std::move(r);
    arquivo_ = arquivo;
    parametros_ = fontes;
    nomePdf_ = nomePdf.isEmpty() ? QString() : report::nomeArquivoSugerido(nomePdf);
    setWindowTitle(u"Relatório"_s);
    impressora_.setFullPage(true);
    impressora_.setPageLayout(relatorio_->layoutPagina());
    impressora_.setDocName(nomePdf_.isEmpty()
                               ? report::nomeArquivoSugerido(relatorio_->definicao().titulo)
                               : nomePdf_);
    preview_->updatePreview();
    preview_->setCurrentPage(1);
    atualizarEstado();
    return true;
}

// The cancel object lives on this stack frame, and cancelamento_ points to it only until the run
// returns. cancelarExecucao does nothing outside that time.
db::Resultado frmRelatorios::executar(report::Relatorio& r, const QVariantHash& parametros)
{
    report::Cancelamento cancelamento;
    cancelamento_ = &cancelamento;
    pnlExecutando_->show();
    cmdCancelar_->setEnabled(true);
    for (QAction* a : std::as_const(acoesRelatorio_))
        a->setEnabled(false);
    db::Resultado ok;
    const QSqlDatabase banco = db::ConexaoBanco::banco();
    // r, ok and cancelamento are captured by reference. The wait loop below runs before this
    // function returns and they go out of scope.
    std::unique_ptr<QThread> tarefa(QThread::create([&r, &ok, &cancelamento, banco, parametros] {
        ok = r.executar(banco, parametros, &cancelamento);
    }));
    QEventLoop laco;
    // finished is emitted from the worker thread; a queued connection quits the loop in this
    // thread.
    connect(tarefa.get(), &QThread::finished, &laco, &QEventLoop::quit, Qt::QueuedConnection);
    // A cancel that came between two statements finds none to interrupt:
    // it is repeated until the sources have stopped.
    QTimer repetir;
    connect(&repetir, &QTimer::timeout, &laco, [&cancelamento] {
        if (cancelamento.cancelado())
            cancelamento.cancelar();
    });
    // Every 200 ms a cancel already asked for is sent again, until the thread ends.
    repetir.start(200);
    tarefa->start();
    laco.exec();
    // The loop also ends when the program quits: stop the sources then.
    while (!tarefa->wait(200))
        cancelamento.cancelar();
    cancelamento_ = nullptr;
    pnlExecutando_->hide();
    atualizarEstado();
    return ok;
}

// The button is disabled after one click; the repeats come from the timer in executar.
void frmRelatorios::cancelarExecucao()
{
    if (!cancelamento_)
        return;
    cmdCancelar_->setEnabled(false);
    cancelamento_->cancelar();
}

void frmRelatorios::closeEvent(QCloseEvent* evento)
{
    // The window cannot go while its sources run: they are stopped and the
    // window closes when they have ended.
    if (executando()) {
        // ShowRelatorio sees this flag after the run ends and closes the window then.
        fecharDepois_ = true;
        cancelarExecucao();
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

// Empty when no report is loaded. Otherwise the name from the "nomepdf" parameter, else the name
// derived from the report's title, always ending in ".pdf".
QString frmRelatorios::nomeSugerido() const
{
    if (!relatorio_)
        return {};
    if (!nomePdf_.isEmpty())
        return nomePdf_ + u".pdf"_s;
    return report::nomeArquivoSugerido(relatorio_->definicao().titulo) + u".pdf"_s;
}

void frmRelatorios::pintar(QPrinter* impressora)
{
    if (!relatorio_)
        return;
    if (const db::ResultadoDe<int> r = relatorio_->pintar(impressora); !r)
        ui::dialogos().mensagem(r.mensagem(), ui::Icone::Erro, u"Erro"_s);
}

// Without a report both counts are 0, whatever the preview holds.
int frmRelatorios::paginas() const
{
    return relatorio_ ? preview_->pageCount() : 0;
}
int frmRelatorios::paginaAtual() const
{
    return relatorio_ ? preview_->currentPage() : 0;
}

void frmRelatorios::atualizarEstado()
{
    const bool tem = relatorio_ != nullptr;
    for (QAction* a : std::as_const(acoesRelatorio_))
        a->setEnabled(tem);
    // For example "3 de 10": page 3 of a 10-page preview.
    lblPagina_->setText(tem ? u"%1 de %2"_s.arg(paginaAtual()).arg(paginas()) : QString());
}

void frmRelatorios::ampliar()
{
    preview_->zoomIn();
}
void frmRelatorios::reduzir()
{
    preview_->zoomOut();
}
void frmRelatorios::ajustarLargura()
{
    preview_->fitToWidth();
}
void frmRelatorios::paginaInteira()
{
    preview_->fitInView();
}

void frmRelatorios::primeiraPagina()
{
    preview_->setCurrentPage(1);
    atualizarEstado();
}

void frmRelatorios::paginaAnterior()
{
    // On page 1 the result stays 1, and on page 10 of 10 proximaPagina stays at 10.
    preview_->setCurrentPage(qMax(1, preview_->currentPage() - 1));
    atualizarEstado();
}

void frmRelatorios::proximaPagina()
{
    preview_->setCurrentPage(qMin(preview_->pageCount(), preview_->currentPage() + 1));
    atualizarEstado();
}

void frmRelatorios::ultimaPagina()
{
    preview_->setCurrentPage(preview_->pageCount());
    atualizarEstado();
}

void frmRelatorios::imprimir()
{
    if (!relatorio_)
        return;
    // A printer of its own, so the choices made in the dialog do not change impressora_, which the
    // preview uses.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    impressora.setPageLayout(relatorio_->layoutPagina());
    // The print dialog offers the document name as the file name when
    // printing to a file: the same name as "Exportar para PDF".
    impressora.setDocName(report::nomeArquivoSugerido(relatorio_->definicao().titulo));
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    if (const db::ResultadoDe<int> r = relatorio_->pintar(&impressora); !r)
        ui::dialogos().mensagem(r.mensagem(), ui::Icone::Erro, u"Impressão"_s);
}

void frmRelatorios::exportarPdf()
{
    if (!relatorio_)
        return;
    const QString sugestao = QDir(QDir::homePath()).filePath(nomeSugerido());
    QString destino =
        ui::dialogos().salvarArquivo(u"Exportar para PDF"_s, sugestao, u"PDF (*.pdf)"_s);
    if (destino.isEmpty())
        return;
    // "obra" becomes "obra.pdf"; "obra.PDF" is kept as it is.
    if (!destino.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        destino += u".pdf"_s;
    // The database, the report files and other documents are never overwritten.
    const QString recusa = report::recusaSaidaPdf(destino, relatorio_->arquivosProtegidos());
    if (!recusa.isEmpty()) {
        ui::dialogos().mensagem(recusa, ui::Icone::Aviso, u"Exportar para PDF"_s);
        return;
    }
    ui::dialogos().cursorEspera();
    const db::Resultado r = relatorio_->exportarPdf(destino);
    ui::dialogos().cursorNormal();
    if (!r)
        ui::dialogos().mensagem(r.mensagem(), ui::Icone::Erro, u"Exportar para PDF"_s);
}

void frmRelatorios::exportarExcel()
{
    exportarPlanilha(true);
}

void frmRelatorios::exportarCsv()
{
    exportarPlanilha(false);
}

// The suggested name drops the ".pdf" of nomeSugerido: "Clientes.pdf" gives "Clientes.xlsx" or
// "Clientes.csv".
void frmRelatorios::exportarPlanilha(bool xlsx)
{
    if (!relatorio_)
        return;
    const QString titulo = xlsx ? u"Exportar para Excel"_s : u"Exportar CSV"_s;
    const QString extensao = xlsx ? u".xlsx"_s : u".csv"_s;
    QString base = nomeSugerido();
    base.chop(4); // ".pdf"
    const QString sugestao = QDir(QDir::homePath()).filePath(base + extensao);
    QString destino = ui::dialogos().salvarArquivo(
        titulo, sugestao, xlsx ? u"Planilha do Excel (*.xlsx)"_s : u"CSV (*.csv)"_s);
    if (destino.isEmpty())
        return;
    if (!destino.endsWith(extensao, Qt::CaseInsensitive))
        destino += extensao;
    const report::FormatoPlanilha formato =
        xlsx ? report::FormatoPlanilha::Xlsx : report::FormatoPlanilha::Csv;
    // The database, the report files and other documents are never overwritten.
    const QString recusa =
        report::recusaSaidaPlanilha(destino, formato, relatorio_->arquivosProtegidos());
    if (!recusa.isEmpty()) {
        ui::dialogos().mensagem(recusa, ui::Icone::Aviso, titulo);
        return;
    }
    ui::dialogos().cursorEspera();
    // Built from the loaded report and the parameters kept by ShowRelatorio, without the "nomepdf"
    // key.
    const db::ResultadoDe<report::Planilha> tabela =
        report::montarPlanilha(*relatorio_, parametros_);
    // When building the sheet fails, its state becomes the result, and no file is written.
    const db::Resultado r = tabela ? report::exportarPlanilha(*tabela, destino, formato,
                                                              relatorio_->arquivosProtegidos())
                                   : tabela.estado();
    ui::dialogos().cursorNormal();
    if (!r)
        ui::dialogos().mensagem(r.mensagem(), ui::Icone::Erro, titulo);
}

// First the database folder when there is one. Then, for a server address, the folder set for
// server reports. Then the folder of the database file. Empty when no database is open.
QString pastaRelatorios()
{
    const QString pasta = files::pastaBanco();
    if (!pasta.isEmpty())
        return pasta;
    const QString banco = db::ConexaoBanco::arquivo();
    if (db::ehEnderecoServidor(banco))
        return files::pastaRelatoriosServidor();
    return banco.isEmpty() ? QString() : QFileInfo(banco).absolutePath();
}

frmRelatorios* janelaRelatorios()
{
    return g_janela.data();
}

void AbrirRelatorio(const QString& arquivo, const QVariantHash& parametros)
{
    // A report of the last calculated job has nothing to print before the
    // first calculation: say so instead of printing an empty page.
    if (relatorioDaObra(arquivo)) {
        const db::ResultadoDe<QString> venda = db::ultimaVendaCalculada(db::ConexaoBanco::banco());
        if (!venda) {
            ui::dialogos().mensagem(venda.mensagem(), ui::Icone::Erro, u"Erro"_s);
            return;
        }
        // An empty sale means nothing has been calculated yet.
        if (venda->isEmpty()) {
            ui::dialogos().mensagem(QString::fromUtf16(kNenhumaObraCalculada),
                                    ui::Icone::Informacao, u"Impressão"_s, ui::Botoes::Ok);
            return;
        }
    }
    ui::dialogos().cursorEspera();
    // The window is registered on first use, so ui::abrirJanela can make it.
    if (!janelaDisponivel(ui::Janela::Relatorios))
        registrarJanela(ui::Janela::Relatorios, definicao(ui::Janela::Relatorios).criar);
    // A child of the main window, loaded once and reused.
    frmRelatorios* janela = qobject_cast<frmRelatorios*>(ui::abrirJanela(ui::Janela::Relatorios));
    // Without a main window, the last report window made is reused when it still exists.
    if (!janela)
        janela = g_janela.data();
    if (!janela) {
        // No main window (tools, tests): a window of its own.
        janela = new frmRelatorios();
        janela->resize(900, 700);
    }
    janela->ShowRelatorio(arquivo, parametros);
    // Inside the main window, the frame raised is the MDI subwindow, not the report widget itself.
    QWidget* quadro = janela->parentWidget() ? janela->parentWidget() : janela;
    quadro->show();
    quadro->raise();
    janela->activateWindow();
    janela->setFocus();
    ui::dialogos().cursorNormal();
}

// Read from the [RELATORIO] section, key Senha, of the configuration file.
QString senhaRelatorios()
{
    return files::lerPerfil(files::arquivoConfiguracao(), u"RELATORIO"_s, u"Senha"_s);
}

} // namespace app
