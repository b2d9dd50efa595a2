#pragma once
// The report engine: reads a report file (docs/report-files.md), runs its
// data sources read-only over a database, lays its bands out on pages and
// paints them onto any paged device. The preview, the printer and PDF export
// all go through Relatorio::pintar.

#include "db/resultado.h"
#include "report/elementos.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QImage;
class QPagedPaintDevice;

namespace report {

// One field of a template: `{nome}` or `{nome:formato}`.
struct Campo {
    enum class Tipo {
        Coluna,      // column of the main source (current row / first row in scope)
        ColunaFonte, // column of the first row of another source
        Soma,
        Conta,
        Media,
        Minimo,
        Maximo,
        Pagina,
        Paginas,
        Numero,
        Copia,
        Copias,
        Data,
        Hora,
        Titulo,
    };
    Tipo tipo = Tipo::Coluna;
    QString fonte;   // ColunaFonte: source name (lower case)
    QString coluna;  // column name as written
    QString formato; // empty: default presentation
    int linha = 0;   // line of the file, for messages
    int indice = -1; // column position, resolved by Relatorio::executar
};

// A template: literal text and fields, in order. A part with campo == -1 is literal.
struct Modelo {
    struct Parte {
        QString texto;
        int campo = -1;
    };
    QList<Parte> partes;
    QList<Campo> campos;
    bool vazio() const { return partes.isEmpty(); }
};

struct Elemento {
    enum class Tipo { Texto, Figura, Linha, Caixa, Codigo, Barra };
    Tipo tipo = Tipo::Texto;
    QRectF caixa;  // mm, relative to the band; for Linha: (x1,y1) topLeft, (x2,y2) bottomRight
    Modelo modelo; // Texto, Figura, Codigo, Barra
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool negrito = false, italico = false, sublinhado = false;
    double tamanho = 0; // points; 0 = report default
    QString familia;    // empty = report default
    bool quebra = false, cresce = false, borda = false;
    bool reduz = false;     // quebra: shrink the font (down to 60 %) until the text fits the box
    double espessura = 0.2; // mm
    QColor cor = Qt::black;
    QColor fundo;                                // invalid = none
    Modelo condicao;                             // `se=`: empty = always
    Simbologia simbologia = Simbologia::Code128; // Codigo
    bool legivel = false;                        // Codigo: the text under a linear code
    double escala = 0;  // Barra: mm across the width; 0 = the bar's own length
    Modelo escalaCampo; // Barra: `escala={field}`; empty = `escala`
    int linha = 0;
};

struct Banda {
    bool presente = false;
    double altura = 5;
    bool novaPagina = false;
    Modelo condicao; // `imprimir se`
    QString repetir; // detail: column giving the number of copies
    QList<Elemento> elementos;
    int linha = 0;
};

struct Grupo {
    QString nome;
    QString chave;
    Banda cabecalho;
    Banda rodape;
    int linha = 0;
};

struct Fonte {
    QString nome;           // lower case
    QString sql;            // with `?` for each parameter
    QStringList parametros; // parameter names in order of their `?`
    int linha = 0;
};

struct Etiquetas {
    bool ativo = false;
    int colunas = 1;
    int linhas = 0;     // 0 = as many as fit
    double largura = 0; // 0 = printable width / colunas
    double altura = 0;
    double espacoH = 0, espacoV = 0;
};

// A parsed report file.
struct Definicao {
    QString arquivo; // file name, for messages
    QString titulo;
    QPageSize papel = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QMarginsF margens = QMarginsF(10, 10, 10, 10); // mm
    QString familia = QStringLiteral("Sans");
    double tamanho = 9;
    QString dados;           // main source (lower case); empty = none
    QVariantHash parametros; // defaults, keys in lower case
    QList<Fonte> fontes;
    QList<Grupo> grupos;
    Etiquetas etiquetas;
    Banda cabecalhoRelatorio, cabecalhoPagina, detalhe, rodapeRelatorio, rodapePagina;
};

// Parses report text. A failure reads "<arquivo>, linha N: <what is wrong>".
[[nodiscard]] db::ResultadoDe<Definicao> lerTexto(const QString& texto, const QString& arquivo);
// Reads and parses a report file (UTF-8).
[[nodiscard]] db::ResultadoDe<Definicao> lerArquivo(const QString& caminho);

// Empty when `sql` is one SELECT statement (an optional final `;`); otherwise
// a Portuguese message saying why it is refused.
QString verificarSelect(const QString& sql);

// A value as a field shows it with `formato` (docs/report-files.md): decimal
// comma, dd/mm/aaaa dates; empty for null and binary values.
QString formatarValor(const QVariant& valor, const QString& formato = {});

// Finds `nome` in `pasta`: the exact name first, then a name that differs only
// in case, inside that folder only. Empty when there is none.
QString localizarArquivo(const QString& pasta, const QString& nome);

// Limits that keep a mistaken report file from hanging the program: rows
// read from one source, copies printed by `repetir` over the whole report,
// pages laid out. Passing one stops the report with a message.
inline constexpr int kLimiteLinhas = 100000;
inline constexpr int kLimiteCopias = 50000;
inline constexpr int kLimitePaginas = 5000;

// Why `destino` may not receive a PDF; empty when it may. Refused: a folder,
// a report file (".rpt"), any of `protegidos` (the open database and its
// companion files, the report file), and an existing non-empty file that is
// not a PDF. Devices and pipes (/dev/stdout) are accepted.
QString recusaSaidaPdf(const QString& destino, const QStringList& protegidos = {});

// The file name (no folder, no extension) offered when a report is saved or
// printed to a file: its title without the characters a file name cannot
// hold.
QString nomeArquivoSugerido(const QString& titulo);

// Lets another thread stop a running Relatorio::executar: the statement
// running is interrupted and executar fails with "O relatório foi cancelado.".
// A cancel that falls between two statements interrupts nothing; the caller
// calls cancelar() again until executar has returned.
class Cancelamento {
public:
    void cancelar();
    bool cancelado() const { return cancelado_; }

private:
    friend class Relatorio;
    void definirInterruptor(std::function<void()> f);

    std::mutex mutex_;
    std::function<void()> interruptor_;
    std::atomic<bool> cancelado_{false};
};

// Rows of one data source, read whole.
struct Tabela {
    QStringList colunas;
    QHash<QString, int> indice; // lower-case column name -> position
    QList<QVariantList> linhas;
    int coluna(const QString& nome) const { return indice.value(nome.toLower(), -1); }
};

struct Layout; // pages laid out for one device

// A report ready to print: definition plus the data read from the database.
class Relatorio {
public:
    Relatorio();
    ~Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    [[nodiscard]] db::Resultado carregar(const QString& caminho);
    void definir(const Definicao& def);
    const Definicao& definicao() const { return def_; }

    // Runs every data source on a connection of its own to the database of
    // `banco`, opened read-only inside a read-only transaction (one snapshot
    // for all sources); `banco` itself is never written nor left in a
    // transaction. When that connection cannot be made read-only the report
    // does not run. May run in a thread other than `banco`'s; `cancelamento`
    // (optional) stops it from another thread. `parametros` (names
    // case-insensitive) win over the file's defaults. A failure names the
    // file and line.
    [[nodiscard]] db::Resultado executar(const QSqlDatabase& banco,
                                         const QVariantHash& parametros = {},
                                         Cancelamento* cancelamento = nullptr);

    // Page layout (paper, orientation, no device margins: the report's
    // margins are drawn by the engine).
    QPageLayout layoutPagina() const;

    // Lays the report out for `dispositivo` and paints every page onto it,
    // calling newPage() between pages. Sets the device's page layout first.
    // Answers the number of pages painted.
    [[nodiscard]] db::ResultadoDe<int> pintar(QPagedPaintDevice* dispositivo);

    // Lays the report out and paints every page on an image of `dpi` dots
    // per inch (white paper), as pintar paints a device.
    [[nodiscard]] db::ResultadoDe<QList<QImage>> imagens(int dpi);

    // Renders to a PDF file, refused as recusaSaidaPdf says (the database
    // the report ran on and its report file are protected). A file is
    // written beside the target and renamed over it when complete, so a
    // failed export leaves an existing PDF as it was. Every write is checked.
    [[nodiscard]] db::Resultado exportarPdf(const QString& arquivoPdf);

    // Files a PDF export must never overwrite: the report file and the
    // database file the report ran on, with its journal files.
    QStringList arquivosProtegidos() const;

    // Pages of the last pintar/exportarPdf.
    int paginas() const { return paginas_; }

    // Rows read by executar: all rows of the main source, the first row of
    // every other source. nullptr for an unknown source.
    const Tabela* tabela(const QString& fonte) const;

private:
    // `parar` stops the statement running on `leitura` (empty when leaving
    // one half-read is enough).
    db::Resultado executarEm(const QSqlDatabase& leitura, const QVariantHash& parametros,
                             Cancelamento* cancelamento, const std::function<void()>& parar);

    Definicao def_;
    QString caminho_;      // report file, when loaded from one
    QString arquivoBanco_; // database file of the last executar (SQLite)
    QHash<QString, Tabela> dados_;
    bool executado_ = false;
    int paginas_ = 0;
};

} // namespace report
