#pragma once
// The report engine: reads a report file (docs/report-files.md), runs its
// data sources read-only over a database, lays its bands out on pages and
// paints them onto any paged device. The preview, the printer and PDF export
// all go through Relatorio::pintar.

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
#include <memory>

class QPagedPaintDevice;

namespace relatorio {

// One field of a template: `{nome}` or `{nome:formato}`.
struct Campo {
    enum class Tipo {
        Coluna,       // column of the main source (current row / first row in scope)
        ColunaFonte,  // column of the first row of another source
        Soma, Conta, Media, Minimo, Maximo,
        Pagina, Paginas, Numero, Copia, Copias, Data, Hora, Titulo,
    };
    Tipo tipo = Tipo::Coluna;
    QString fonte;    // ColunaFonte: source name (lower case)
    QString coluna;   // column name as written
    QString formato;  // empty: default presentation
    int linha = 0;    // line of the file, for messages
    int indice = -1;  // column position, resolved by Relatorio::executar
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
    enum class Tipo { Texto, Figura, Linha, Caixa };
    Tipo tipo = Tipo::Texto;
    QRectF caixa;        // mm, relative to the band; for Linha: (x1,y1) topLeft, (x2,y2) bottomRight
    Modelo modelo;       // Texto, Figura
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool negrito = false, italico = false, sublinhado = false;
    double tamanho = 0;  // points; 0 = report default
    QString familia;     // empty = report default
    bool quebra = false, cresce = false, borda = false;
    double espessura = 0.2;  // mm
    QColor cor = Qt::black;
    QColor fundo;            // invalid = none
    Modelo condicao;         // `se=`: empty = always
    int linha = 0;
};

struct Banda {
    bool presente = false;
    double altura = 5;
    bool novaPagina = false;
    Modelo condicao;    // `imprimir se`
    QString repetir;    // detail: column giving the number of copies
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
    int linhas = 0;        // 0 = as many as fit
    double largura = 0;    // 0 = printable width / colunas
    double altura = 0;
    double espacoH = 0, espacoV = 0;
};

// A parsed report file.
struct Definicao {
    QString arquivo;  // file name, for messages
    QString titulo;
    QPageSize papel = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QMarginsF margens = QMarginsF(10, 10, 10, 10);  // mm
    QString familia = QStringLiteral("Sans");
    double tamanho = 9;
    QString dados;    // main source (lower case); empty = none
    QVariantHash parametros;  // defaults, keys in lower case
    QList<Fonte> fontes;
    QList<Grupo> grupos;
    Etiquetas etiquetas;
    Banda cabecalhoRelatorio, cabecalhoPagina, detalhe, rodapeRelatorio, rodapePagina;
};

// Parses report text. On failure returns false and *erro reads
// "<arquivo>, linha N: <what is wrong>".
bool lerTexto(const QString& texto, const QString& arquivo, Definicao* def, QString* erro);
// Reads and parses a report file (UTF-8).
bool lerArquivo(const QString& caminho, Definicao* def, QString* erro);

// Empty when `sql` is one SELECT statement (an optional final `;`); otherwise
// a Portuguese message saying why it is refused.
QString verificarSelect(const QString& sql);

// A value as a field shows it with `formato` (docs/report-files.md): decimal
// comma, dd/mm/aaaa dates; empty for null and binary values.
QString formatarValor(const QVariant& valor, const QString& formato = {});

// Finds `nome` in `pasta`: the exact name first, then a name that differs only
// in case, inside that folder only. Empty when there is none.
QString localizarArquivo(const QString& pasta, const QString& nome);

// Rows of one data source, read whole.
struct Tabela {
    QStringList colunas;
    QHash<QString, int> indice;  // lower-case column name -> position
    QList<QVariantList> linhas;
    int coluna(const QString& nome) const { return indice.value(nome.toLower(), -1); }
};

struct Layout;  // pages laid out for one device

// A report ready to print: definition plus the data read from the database.
class Relatorio {
public:
    Relatorio();
    ~Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    bool carregar(const QString& caminho, QString* erro);
    void definir(const Definicao& def);
    const Definicao& definicao() const { return def_; }

    // Runs every data source over `banco` inside a read-only transaction that
    // is rolled back afterwards. `parametros` (names case-insensitive) win
    // over the file's defaults. On failure returns false with *erro naming the
    // file and line.
    bool executar(QSqlDatabase banco, const QVariantHash& parametros = {}, QString* erro = nullptr);

    // Page layout (paper, orientation, no device margins: the report's
    // margins are drawn by the engine).
    QPageLayout layoutPagina() const;

    // Lays the report out for `dispositivo` and paints every page onto it,
    // calling newPage() between pages. Sets the device's page layout first.
    // Returns the number of pages painted (0 on failure, with *erro).
    int pintar(QPagedPaintDevice* dispositivo, QString* erro = nullptr);

    // Renders to a PDF file. Returns false with *erro on failure.
    bool exportarPdf(const QString& arquivoPdf, QString* erro = nullptr);

    // Pages of the last pintar/exportarPdf.
    int paginas() const { return paginas_; }

    // Rows read by executar: all rows of the main source, the first row of
    // every other source. nullptr for an unknown source.
    const Tabela* tabela(const QString& fonte) const;

private:
    Definicao def_;
    QHash<QString, Tabela> dados_;
    bool executado_ = false;
    int paginas_ = 0;
};

}  // namespace relatorio
