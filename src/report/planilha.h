#pragma once
// A report's main source as a spreadsheet: one table with the captions the
// report prints over its columns, numbers kept as numbers in the report's
// formats (money, lengths, dates), the title and the parameters in the first
// rows. Written as .xlsx (frozen header, auto-filter, column widths) or as
// the .csv Brazilian spreadsheets read (";", decimal comma, UTF-8 with BOM).

#include "db/resultado.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

namespace report {

class Relatorio;

struct ColunaPlanilha {
    enum class Tipo { Texto, Numero, Moeda, Data };
    QString nome;   // column of the main source
    QString titulo; // caption shown over it
    Tipo tipo = Tipo::Texto;
    int casas = -1;       // Numero/Moeda: decimals; -1 = as many as the value needs
    QString formatoTexto; // Texto: "maiusculas" or "simnao" as the report prints it
};

struct Planilha {
    QString titulo;
    QStringList cabecalho; // lines above the table ("Parâmetro venda: 3")
    QList<ColunaPlanilha> colunas;
    QList<QVariantList> linhas; // one value per column, as read
};

// The table of a report that has run (Relatorio::executar). `parametros` are
// the values the caller gave; the file's defaults fill the rest. Group key
// columns come first, then the other columns in the source's order; picture
// columns are left out. Fails for a report without a main source.
[[nodiscard]] db::ResultadoDe<Planilha> montarPlanilha(const Relatorio& relatorio,
                                                       const QVariantHash& parametros = {});

enum class FormatoPlanilha { Xlsx, Csv };

// Why `destino` may not receive a spreadsheet of `formato`; empty when it
// may. Refused: a folder, a report file, any of `protegidos`, and an existing
// non-empty file that is not a spreadsheet of that kind. Devices and pipes
// are accepted.
QString recusaSaidaPlanilha(const QString& destino, FormatoPlanilha formato,
                            const QStringList& protegidos = {});

// Writes the table, refused as recusaSaidaPlanilha says. A file is written
// beside the target and renamed over it when complete: a failed export
// leaves an existing file as it was.
[[nodiscard]] db::Resultado exportarPlanilha(const Planilha& planilha, const QString& destino,
                                             FormatoPlanilha formato,
                                             const QStringList& protegidos = {});

// The CSV bytes of the table.
QByteArray csvDaPlanilha(const Planilha& planilha);

// A column name made readable for a caption: "qtde_pecas" -> "Qtde pecas".
QString tituloLegivel(const QString& nome);

} // namespace report
