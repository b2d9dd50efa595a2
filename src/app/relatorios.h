#pragma once
// The report window `frmRelatorios` and the launcher `AbrirRelatorio`.
// A report file is looked up in the database folder only; the window shows
// it in a preview that fills it, with zoom, page navigation, print and PDF
// export. One window is loaded on first use and reused by every report.

#include "report/relatorio.h"

#include <QPrinter>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPushButton;

namespace app {

class frmRelatorios : public QWidget {
    Q_OBJECT
public:
    explicit frmRelatorios(QWidget* pai = nullptr);
    ~frmRelatorios() override;

    // Shows the report file `arquivo` of the database folder. A file that is
    // not there gives "Relatório não encontrado. Entre em contato com
    // suporte." (error icon, title "Erro") and leaves the window empty; an
    // error of the report file or its data sources is shown with its own
    // text (error icon, title "Erro"). True when the report is shown.
    // `parametros` go to the report's data sources, except "nomepdf": the
    // file name offered for the PDF instead of the title's. The sources run in a
    // thread of their own; while they run the window shows "Cancelar"
    // (`cmdCancelarRelatorio`), which stops them.
    // A call while another report of this window is running is refused.
    bool ShowRelatorio(const QString& arquivo, const QVariantHash& parametros = {});

    // File name of the report shown; empty when none.
    QString arquivoAtual() const { return arquivo_; }
    int paginas() const;
    int paginaAtual() const;
    QPrintPreviewWidget* visualizacao() const { return preview_; }
    // True while the data sources of a report are running.
    bool executando() const { return cancelamento_ != nullptr; }
    // The file name offered by "Exportar para PDF" and "Imprimir" (to a
    // file): the "nomepdf" the report was opened with, or the report's
    // title, without the characters a file name cannot hold, and ".pdf".
    QString nomeSugerido() const;

public slots:
    void ampliar();
    void reduzir();
    void ajustarLargura();
    void paginaInteira();
    void primeiraPagina();
    void paginaAnterior();
    void proximaPagina();
    void ultimaPagina();
    void imprimir();
    // Asks for a file name through the dialog service and writes the PDF.
    void exportarPdf();
    // Asks for a file name through the dialog service and writes the
    // report's table as an Excel spreadsheet (.xlsx) or as CSV.
    void exportarExcel();
    void exportarCsv();
    // Stops the data sources of the report running.
    void cancelarExecucao();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    db::Resultado executar(report::Relatorio& r, const QVariantHash& parametros);
    void pintar(QPrinter* impressora);
    void limpar();
    void atualizarEstado();
    void exportarPlanilha(bool xlsx);

    std::unique_ptr<report::Relatorio> relatorio_;
    QString arquivo_;
    QString nomePdf_;
    QVariantHash parametros_; // given to the data sources of the report shown
    QPrinter impressora_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* lblPagina_ = nullptr;
    QWidget* pnlExecutando_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    report::Cancelamento* cancelamento_ = nullptr;
    bool fecharDepois_ = false;
    QList<QAction*> acoesRelatorio_;
};

// The folder where report files are looked up: `PastaBanco`, or the folder
// of the open database when that is not set.
QString pastaRelatorios();

// The report window when it is loaded; nullptr otherwise.
frmRelatorios* janelaRelatorios();

// Shown instead of a report of the last calculated job when no job is
// calculated yet.
inline constexpr char16_t kNenhumaObraCalculada[] = u"Nenhuma obra foi calculada.";

// A report of the last calculated job (relatorioDaObra) while no job is
// calculated: the message kNenhumaObraCalculada (information, title
// "Impressão") and nothing else. Otherwise: hourglass; ShowRelatorio on the report window (loaded
// as a child of the main window when there is one, otherwise as a window of its own); the window
// gets the focus; default pointer.
void AbrirRelatorio(const QString& arquivo, const QVariantHash& parametros = {});

// The report password of the settings file (KORVALD.ini, [RELATORIO],
// "Senha"); empty when not set. Report files of this program are not
// protected by it; it is kept for the report files that will be.
QString senhaRelatorios();

} // namespace app
