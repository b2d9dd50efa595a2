/*
 * Turns a report's main data source into one spreadsheet table and writes it as .xlsx through
 * libxlsxwriter or as semicolon CSV. montarPlanilha merges the parameters and reads column hints
 * from the report's bands with lerPistas. It puts group key columns first, drops picture columns,
 * types each column with classificar, then copies the row values in that order. csvDaPlanilha and
 * gravarXlsx walk the result the same way: a typed value goes through numeroDe or dataDe, and
 * anything that fails falls back to text. exportarPlanilha first asks recusaSaidaPlanilha, then
 * writes beside the target and replaces it, or writes straight to a device.
 */
#include "report/planilha.h"

#include "report/relatorio.h"
#include "report/valores.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// What the report's bands say about one column: its format and caption.
struct Pista {
    // Format of the first field of this column that carries one, in the band order lerPistas
    // scans.
    QString formato;
    // Either a "Label:" written before the field or, overriding it, a fieldless text printed above
    // the detail column.
    QString titulo;
    bool moeda = false; // printed after "R$"
};

// The one field of a template ("{preco}", "R$ {preco:#,##0.00}"); false
// when it holds none or several.
bool umCampo(const Modelo& m, int* campo)
{
    // Index of the field found so far; -1 until one is seen.
    int achado = -1;
    for (const Modelo::Parte& p : m.partes) {
        if (p.campo >= 0) {
            // A second field makes the template ambiguous, so the search stops.
            if (achado >= 0)
                return false;
            achado = p.campo;
        }
    }
    *campo = achado;
    // With no field at all, *campo is set to -1 and false is returned.
    return achado >= 0;
}

// Literal text of a template that has no fields, with whitespace collapsed; empty as soon as any
// part is a field.
QString literal(const Modelo& m)
{
    QString t;
    for (const Modelo::Parte& p : m.partes) {
        if (p.campo >= 0)
            return {};
        t += p.texto;
    }
    return t.simplified();
}

// True for a plain column, or for a ColunaFonte whose source is the main one; both names are
// stored in lower case.
bool colunaPrincipal(const Campo& c, const QString& principal)
{
    return c.tipo == Campo::Tipo::Coluna ||
           (c.tipo == Campo::Tipo::ColunaFonte && c.fonte == principal);
}

// Horizontal overlap of two boxes, as a share of the narrower one.
double sobreposicao(const QRectF& a, const QRectF& b)
{
    const double ini = qMax(a.left(), b.left());
    const double fim = qMin(a.right(), b.right());
    const double menor = qMin(a.width(), b.width());
    // Example: a spans 10–30 and b spans 20–25, so ini=20, fim=25, menor=5, giving 1.0. Disjoint
    // boxes give 0, and a zero-width box gives 0 instead of dividing by zero.
    return menor <= 0 ? 0 : qMax(0.0, fim - ini) / menor;
}

// Builds a lower-case-column-name to Pista map in two passes: formats, currency and "Label:"
// captions from every band, then captions found above the detail columns.
QHash<QString, Pista> lerPistas(const Definicao& def)
{
    QHash<QString, Pista> pistas;
    // Formats: the detail band first, then every other band.
    QList<const Banda*> bandas{&def.detalhe};
    for (const Grupo& g : def.grupos)
        bandas << &g.cabecalho << &g.rodape;
    bandas << &def.cabecalhoPagina << &def.cabecalhoRelatorio << &def.rodapeRelatorio
           << &def.rodapePagina;
    // A format is only taken while the hint has none, so the detail band's formats win over the
    // other bands' formats.
    for (const Banda* b : std::as_const(bandas)) {
        for (const Elemento& e : b->elementos) {
            if (e.tipo != Elemento::Tipo::Texto)
                continue;
            QString antes;
            for (const Modelo::Parte& p : e.modelo.partes) {
                if (p.campo < 0) {
                    // Literal text is collected since the previous field, so each field sees only
                    // the text directly before it.
                    antes += p.texto;
                    continue;
                }
                const Campo& c = e.modelo.campos.at(p.campo);
                if (!colunaPrincipal(c, def.dados))
                    continue;
                Pista& pista = pistas[c.coluna.toLower()];
                if (pista.formato.isEmpty())
                    pista.formato = c.formato;
                // A field is marked as money when the literal text right before it ends in "R$",
                // e.g. "R$ {preco}".
                if (antes.trimmed().endsWith(u"R$"_s))
                    pista.moeda = true;
                // "Espécie: {especie}" names the column.
                const QString rotulo = antes.trimmed();
                // The label is taken only when the template opens with literal text. Example:
                // "Espécie: {especie}" gives rotulo "Espécie:", and the title becomes "Espécie". A
                // lone ":" is rejected by the size check.
                if (pista.titulo.isEmpty() && rotulo.endsWith(u':') && rotulo.size() > 1 &&
                    e.modelo.partes.first().campo < 0)
                    pista.titulo = rotulo.chopped(1).trimmed();
                antes.clear();
            }
        }
    }
    // Captions: a text without fields printed above a detail column, in the
    // innermost group header first, then the page and report headers.
    QList<const Banda*> cabecalhos;
    // Groups are listed outermost first, so walking backwards puts the innermost group header
    // first.
    for (qsizetype i = def.grupos.size() - 1; i >= 0; --i)
        cabecalhos << &def.grupos.at(i).cabecalho;
    cabecalhos << &def.cabecalhoPagina << &def.cabecalhoRelatorio;
    // Only detail texts holding exactly one main-source field get a caption from a header.
    for (const Elemento& e : def.detalhe.elementos) {
        int campo = -1;
        if (e.tipo != Elemento::Tipo::Texto || !umCampo(e.modelo, &campo))
            continue;
        const Campo& c = e.modelo.campos.at(campo);
        if (!colunaPrincipal(c, def.dados))
            continue;
        QString melhor;
        // Within one band, the candidate whose box starts lowest wins. A band with any candidate
        // stops the search, so inner headers override outer ones.
        for (const Banda* b : std::as_const(cabecalhos)) {
            double yMelhor = -1;
            for (const Elemento& h : b->elementos) {
                // A header text counts only when it covers at least half of the narrower of the
                // two boxes horizontally.
                if (h.tipo != Elemento::Tipo::Texto || sobreposicao(h.caixa, e.caixa) < 0.5)
                    continue;
                const QString t = literal(h.modelo);
                if (!t.isEmpty() && h.caixa.top() > yMelhor) {
                    yMelhor = h.caixa.top();
                    melhor = t;
                }
            }
            if (!melhor.isEmpty())
                break;
        }
        if (!melhor.isEmpty())
            pistas[c.coluna.toLower()].titulo = melhor;
    }
    return pistas;
}

// Counts every character after the first dot. Examples: "#,##0.00" gives 2, "0" gives 0, "0.000"
// gives 3.
int casasDoFormato(const QString& f)
{
    const qsizetype ponto = f.indexOf(u'.');
    return ponto < 0 ? 0 : int(f.size() - ponto - 1);
}

std::optional<double> numeroDe(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (ehNumero(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double x = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(x))
            return x;
    }
    return std::nullopt;
}

std::optional<QDateTime> dataDe(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Accepts only strings that begin with an ISO date, checked cheaply by the dashes at
        // positions 4 and 7 before parsing.
        if (s.size() < 10 || s.at(4) != u'-' || s.at(7) != u'-')
            return std::nullopt;
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        QTime t(0, 0);
        // A time is looked for in characters 11–18 when the string has at least 16 characters. If
        // it is absent or invalid, the time stays midnight.
        if (s.size() >= 16) {
            const QTime h = QTime::fromString(s.mid(11, 8).trimmed(), Qt::ISODate);
            if (h.isValid())
                t = h;
        }
        return QDateTime(d, t);
    }
    return std::nullopt;
}

// Picks the column's type and decimals. An explicit text or date format decides first. A numeric
// format needs every non-empty value to be a number. With no format, the values decide.
ColunaPlanilha classificar(const QString& nome, const Pista& pista, const Tabela& t, int indice)
{
    ColunaPlanilha c;
    c.nome = nome;
    c.titulo = pista.titulo.isEmpty() ? tituloLegivel(nome) : pista.titulo;
    const QString f = pista.formato.toLower();
    // Text formats keep the column as Texto and are later applied per value by formatarValor.
    if (f == u"maiusculas" || f == u"maiúsculas" || f == u"simnao" || f == u"simnão") {
        c.formatoTexto = f.startsWith(u'm') ? u"maiusculas"_s : u"simnao"_s;
        return c;
    }
    // A date or time format makes the column Data without looking at the values; values dataDe
    // cannot read are written as text.
    if (f.startsWith(u"dd/") || f == u"hh:mm") {
        c.tipo = ColunaPlanilha::Tipo::Data;
        return c;
    }
    // Without a format the values decide: all numbers, or all dates.
    bool numeros = true, datas = true, algum = false;
    for (const QVariantList& l : t.linhas) {
        const QVariant& v = l.at(indice);
        // Nulls and blank strings neither confirm nor refute a type.
        if (v.isNull() || !v.isValid() ||
            (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            continue;
        algum = true;
        // Without a format, only genuinely numeric variants count. With some format, numeric
        // strings count too.
        if (f.isEmpty() ? !ehNumero(v) : !numeroDe(v))
            numeros = false;
        // Numbers never count as dates, even though they are not rejected by dataDe's string
        // check.
        if (!dataDe(v) || ehNumero(v))
            datas = false;
        if (!numeros && !datas)
            break;
    }
    // Numeric format example: "#,##0.00" gives Moeda with 2 decimals, and "0.000" gives Numero
    // with 3 unless "R$" precedes the field. A single non-number leaves the column as Texto.
    if (f.startsWith(u'0') || f.startsWith(u'#')) {
        if (numeros) {
            const int casas = casasDoFormato(f);
            c.tipo = (pista.moeda || casas == 2) ? ColunaPlanilha::Tipo::Moeda
                                                 : ColunaPlanilha::Tipo::Numero;
            c.casas = casas;
        }
        return c;
    }
    // A column whose values are all empty stays Texto.
    if (algum && numeros)
        c.tipo = pista.moeda ? ColunaPlanilha::Tipo::Moeda : ColunaPlanilha::Tipo::Numero;
    else if (algum && datas)
        c.tipo = ColunaPlanilha::Tipo::Data;
    // Money found from the values alone gets 2 decimals; Numero keeps -1, which means as many
    // decimals as the value needs.
    if (c.tipo == ColunaPlanilha::Tipo::Moeda)
        c.casas = 2;
    return c;
}

// Text for a cell that is not written as a number or date. Null and binary values give an empty
// cell.
QString textoDe(const ColunaPlanilha& c, const QVariant& v)
{
    if (!c.formatoTexto.isEmpty())
        return formatarValor(v, c.formatoTexto);
    if (v.isNull() || !v.isValid() || v.typeId() == QMetaType::QByteArray)
        return {};
    return v.toString();
}

// Text a spreadsheet would take for a formula is kept as text.
QString semFormula(const QString& s)
{
    // Used only for CSV. Example: "=SOMA(A1)" becomes "'=SOMA(A1)", and a text value "-5" also
    // gains the apostrophe.
    if (!s.isEmpty() && QStringView(u"=+-@\t\r").contains(s.front()))
        return u'\'' + s;
    return s;
}

QString campoCsv(QString s)
{
    // Quotes a field holding the separator, a quote, a line break, or leading or trailing blanks;
    // inner quotes are doubled, e.g. a"b becomes "a""b".
    if (s.contains(u';') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r') ||
        s != s.trimmed())
        return u'"' + s.replace(u'"', u"\"\""_s) + u'"';
    return s;
}

// A number as Brazilian spreadsheets read it: decimal comma, no thousands mark.
QString numeroCsv(double x, int casas)
{
    // With casas ≥ 0 the number is written in fixed notation. Otherwise up to 15 significant
    // digits are kept and trailing zeros stripped, e.g. 1234.5 becomes "1234,5" and 2.5 with casas
    // 2 becomes "2,50".
    QString s = casas >= 0 ? QString::number(x, 'f', casas) : QString::number(x, 'g', 15);
    // Exponent notation is redone in fixed form, e.g. 1e20 becomes "100000000000000000000.000000",
    // then the zeros are stripped when casas < 0.
    if (s.contains(u'e') || s.contains(u'E'))
        s = QString::number(x, 'f', 6);
    if (casas < 0 && s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // Stripping can leave "-0", e.g. -1e-7 becomes "-0.000000" and then "-0". Only that exact text
    // is normalised.
    if (s == u"-0"_s)
        s = u"0"_s;
    return s.replace(u'.', u',');
}

bool ehDispositivo(const QString& destino)
{
    const QFileInfo fi(destino);
    // An existing path that is neither a regular file nor a folder, such as a character device or
    // a pipe.
    return fi.exists() && !fi.isFile() && !fi.isDir();
}

db::Resultado gravarXlsx(const Planilha& p, const QString& arquivo)
{
    // libxlsxwriter opens the file by name, so the path is converted to the local 8-bit file name
    // encoding.
    const QByteArray nome = QFile::encodeName(arquivo);
    lxw_workbook* wb = workbook_new(nome.constData());
    if (!wb)
        return db::Resultado::falha(u"Não foi possível gravar a planilha %1."_s.arg(arquivo));
    QByteArray tituloUtf8 = p.titulo.toUtf8();
    QByteArray autor("KORVALD");
    // Zero-initialised, so every document property other than title and author stays unset.
    lxw_doc_properties props{};
    props.title = tituloUtf8.data();
    props.author = autor.data();
    workbook_set_properties(wb, &props);
    // A sheet name: at most 31 characters, none of []:*?/\ .
    QString nomeAba;
    // Characters a sheet name may not hold, plus the apostrophe, become spaces. The name is then
    // collapsed, cut to 31 characters and trimmed, and falls back to "Relatório" when nothing is
    // left.
    for (const QChar ch : p.titulo)
        nomeAba += QStringView(u"[]:*?/\\'").contains(ch) ? u' ' : ch;
    nomeAba = nomeAba.simplified().left(31).trimmed();
    if (nomeAba.isEmpty())
        nomeAba = u"Relatório"_s;
    const QByteArray aba = nomeAba.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, aba.constData());

    lxw_format* fTitulo = workbook_add_format(wb);
    format_set_bold(fTitulo);
    format_set_font_size(fTitulo, 14);
    lxw_format* fCab = workbook_add_format(wb);
    format_set_bold(fCab);
    format_set_bg_color(fCab, 0xE4E4E4);
    format_set_bottom(fCab, LXW_BORDER_THIN);
    format_set_text_wrap(fCab);
    format_set_align(fCab, LXW_ALIGN_VERTICAL_TOP);
    lxw_format* fData = workbook_add_format(wb);
    format_set_num_format(fData, "dd/mm/yyyy");
    lxw_format* fDataHora = workbook_add_format(wb);
    format_set_num_format(fDataHora, "dd/mm/yyyy hh:mm");
    QHash<QString, lxw_format*> formatosNumero;
    // Maps a column to its number format. casas < 0 gives no format, so the value shows with the
    // application's general format. One lxw_format is cached per distinct code because each
    // workbook_add_format adds another format to the workbook.
    auto formatoNumero = [&](const ColunaPlanilha& c) -> lxw_format* {
        QString codigo;
        if (c.casas < 0)
            return nullptr;
        codigo = c.casas == 0 ? u"0"_s : u"0."_s + QString(c.casas, u'0');
        if (c.tipo == ColunaPlanilha::Tipo::Moeda)
            codigo = u"\"R$ \"#,##0."_s + QString(qMax(c.casas, 2), u'0');
        lxw_format*& f = formatosNumero[codigo];
        if (!f) {
            f = workbook_add_format(wb);
            format_set_num_format(f, codigo.toUtf8().constData());
        }
        return f;
    };

    lxw_row_t linha = 0;
    // Layout: the title in row 0, one row per parameter line, a blank row, the header row, then
    // the data. With two parameter lines the header is row 4 and the data starts at row 5.
    worksheet_write_string(ws, linha++, 0, tituloUtf8.constData(), fTitulo);
    for (const QString& c : p.cabecalho)
        worksheet_write_string(ws, linha++, 0, c.toUtf8().constData(), nullptr);
    ++linha;
    const lxw_row_t cabecalho = linha;
    const int ncol = int(p.colunas.size());
    // Widths are in character units, starting at 8 and growing with the widest content of each
    // column.
    QList<double> larguras(ncol, 8);
    for (int c = 0; c < ncol; ++c) {
        const QString& t = p.colunas.at(c).titulo;
        worksheet_write_string(ws, cabecalho, lxw_col_t(c), t.toUtf8().constData(), fCab);
        // Header captions add at most 32 units; text wraps in the header format.
        larguras[c] = qMax(larguras[c], double(qMin<qsizetype>(t.size(), 30)) + 2);
    }
    ++linha;
    for (const QVariantList& l : p.linhas) {
        for (int c = 0; c < ncol; ++c) {
            const ColunaPlanilha& col = p.colunas.at(c);
            const QVariant& v = l.at(c);
            const lxw_col_t x = lxw_col_t(c);
            qsizetype largura = 0;
            if (col.tipo == ColunaPlanilha::Tipo::Numero ||
                col.tipo == ColunaPlanilha::Tipo::Moeda) {
                // A value that does not read as a number drops through to the text path below, as
                // does an undatable value in a Data column.
                if (const auto n = numeroDe(v)) {
                    worksheet_write_number(ws, linha, x, *n, formatoNumero(col));
                    // Width estimate: the fixed-notation digits plus 5 for "R$ " in money columns.
                    // Example: 1234.5 in Moeda with 2 decimals gives "1234.50", 7 + 5 = 12.
                    largura = QString::number(*n, 'f', qMax(col.casas, 0)).size() +
                              (col.tipo == ColunaPlanilha::Tipo::Moeda ? 5 : 1);
                    larguras[c] = qMax(larguras[c], double(largura));
                    continue;
                }
            } else if (col.tipo == ColunaPlanilha::Tipo::Data) {
                if (const auto d = dataDe(v)) {
                    lxw_datetime dt{d->date().year(),   d->date().month(),
                                    d->date().day(),    d->time().hour(),
                                    d->time().minute(), double(d->time().second())};
                    // A midnight time is shown as a date only; otherwise hours and minutes are
                    // shown. Seconds are stored but not displayed.
                    const bool hora = d->time() != QTime(0, 0);
                    worksheet_write_datetime(ws, linha, x, &dt, hora ? fDataHora : fData);
                    larguras[c] = qMax(larguras[c], hora ? 17.0 : 11.0);
                    continue;
                }
            }
            const QString t = textoDe(col, v);
            if (!t.isEmpty()) {
                worksheet_write_string(ws, linha, x, t.toUtf8().constData(), nullptr);
                larguras[c] = qMax(larguras[c], double(qMin<qsizetype>(t.size(), 60)) + 1);
            }
        }
        ++linha;
    }
    for (int c = 0; c < ncol; ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qMin(larguras.at(c), 60.0), nullptr);
    if (ncol > 0) {
        // Freezes everything above the first data row and filters from the header row to the last
        // data row. The qMax keeps the range valid when there are no rows.
        worksheet_freeze_panes(ws, cabecalho + 1, 0);
        worksheet_autofilter(ws, cabecalho, 0, qMax(cabecalho, linha - 1), lxw_col_t(ncol - 1));
    }
    // The file is only written here, and errors from the earlier calls surface here as well.
    const lxw_error erro = workbook_close(wb);
    if (erro != LXW_NO_ERROR)
        return db::Resultado::falha(u"Não foi possível gravar a planilha %1: %2"_s.arg(
            arquivo, QString::fromUtf8(lxw_strerror(erro))));
    return {};
}

} // namespace

QString tituloLegivel(const QString& nome)
{
    // Underscores become spaces, runs of blanks collapse, and only the first character is
    // uppercased, e.g. "  valor__total " becomes "Valor total".
    QString t = nome;
    t.replace(u'_', u' ');
    t = t.simplified();
    if (!t.isEmpty())
        t[0] = t.at(0).toUpper();
    return t;
}

db::ResultadoDe<Planilha> montarPlanilha(const Relatorio& relatorio, const QVariantHash& parametros)
{
    const Definicao& def = relatorio.definicao();
    // A report without a main source, or whose source was not read, has no table to export.
    const Tabela* t = def.dados.isEmpty() ? nullptr : relatorio.tabela(def.dados);
    if (!t)
        return db::Resultado::falha(
            u"O relatório %1 não tem uma fonte principal de dados: não há tabela para exportar."_s
                .arg(def.arquivo));
    Planilha p;
    p.titulo = def.titulo;
    // Parameters: the caller's values over the file's defaults.
    QMap<QString, QVariant> valores;
    // Keys are lower-cased so a caller's value replaces the default of the same name regardless of
    // case. The QMap also sorts the parameter lines by name.
    for (auto it = def.parametros.cbegin(); it != def.parametros.cend(); ++it)
        valores.insert(it.key().toLower(), it.value());
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        valores.insert(it.key().toLower(), it.value());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        p.cabecalho << u"%1: %2"_s.arg(tituloLegivel(it.key()), it.value().toString());

    const QHash<QString, Pista> pistas = lerPistas(def);
    // Columns that hold pictures print nothing in a cell.
    auto binaria = [&](int i) {
        for (const QVariantList& l : t->linhas)
            if (l.at(i).typeId() == QMetaType::QByteArray && !l.at(i).isNull())
                return true;
        return false;
    };
    QList<int> ordem;
    for (const Grupo& g : def.grupos) {
        const int i = t->coluna(g.chave);
        // Group keys come in group order; unknown keys (-1) and keys repeated by nested groups are
        // skipped.
        if (i >= 0 && !ordem.contains(i))
            ordem << i;
    }
    for (int i = 0; i < t->colunas.size(); ++i)
        if (!ordem.contains(i))
            ordem << i;
    QList<int> usadas;
    for (int i : std::as_const(ordem)) {
        if (binaria(i))
            continue;
        const QString& nome = t->colunas.at(i);
        // A column with no hint gets a default Pista, so its caption comes from tituloLegivel and
        // its type from the values.
        p.colunas << classificar(nome, pistas.value(nome.toLower()), *t, i);
        usadas << i;
    }
    p.linhas.reserve(t->linhas.size());
    // usadas maps each spreadsheet column to its source position, so linhas[r][c] always belongs
    // to colunas[c].
    for (const QVariantList& l : t->linhas) {
        QVariantList v;
        v.reserve(usadas.size());
        for (int i : std::as_const(usadas))
            v << l.at(i);
        p.linhas << v;
    }
    return p;
}

QByteArray csvDaPlanilha(const Planilha& p)
{
    QString s;
    // Same layout as the .xlsx: title, parameter lines, a blank line, the header, then the rows,
    // each ended by CRLF.
    s += campoCsv(semFormula(p.titulo)) + u"\r\n"_s;
    for (const QString& c : p.cabecalho)
        s += campoCsv(semFormula(c)) + u"\r\n"_s;
    s += u"\r\n"_s;
    QStringList cab;
    for (const ColunaPlanilha& c : p.colunas)
        cab << campoCsv(semFormula(c.titulo));
    s += cab.join(u';') + u"\r\n"_s;
    for (const QVariantList& l : p.linhas) {
        QStringList campos;
        for (int c = 0; c < p.colunas.size(); ++c) {
            const ColunaPlanilha& col = p.colunas.at(c);
            const QVariant& v = l.at(c);
            if (col.tipo == ColunaPlanilha::Tipo::Numero ||
                col.tipo == ColunaPlanilha::Tipo::Moeda) {
                if (const auto n = numeroDe(v)) {
                    campos << numeroCsv(*n, col.casas);
                    continue;
                }
            } else if (col.tipo == ColunaPlanilha::Tipo::Data) {
                if (const auto d = dataDe(v)) {
                    // Dates are written in Brazilian order and shown with the time only when it is
                    // not midnight.
                    campos << (d->time() == QTime(0, 0) ? d->toString(u"dd/MM/yyyy"_s)
                                                        : d->toString(u"dd/MM/yyyy HH:mm"_s));
                    continue;
                }
            }
            campos << campoCsv(semFormula(textoDe(col, v)));
        }
        s += campos.join(u';') + u"\r\n"_s;
    }
    // The UTF-8 byte order mark lets spreadsheet programs read the accents correctly.
    return QByteArrayLiteral("\xEF\xBB\xBF") + s.toUtf8();
}

QString recusaSaidaPlanilha(const QString& destino, FormatoPlanilha formato,
                            const QStringList& protegidos)
{
    const bool xlsx = formato == FormatoPlanilha::Xlsx;
    // Checks run in order: empty name, folder, protected files, report suffix, then the contents
    // of an existing file. The first failure gives the message.
    if (destino.trimmed().isEmpty())
        return u"Informe o arquivo de saída."_s;
    const QFileInfo fi(destino);
    if (fi.isDir())
        return u"%1 é uma pasta; informe o nome do arquivo."_s.arg(destino);
    // An existing path is resolved through symlinks, and a new one is made absolute, so two names
    // for the same file compare equal.
    const QString real = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    for (const QString& p : protegidos) {
        const QFileInfo pi(p);
        const QString outro = pi.exists() ? pi.canonicalFilePath() : pi.absoluteFilePath();
        if (!p.isEmpty() && real == outro) {
            // A protected file with the .rpt suffix is named as the report file; any other
            // protected file is named as the open database.
            if (pi.suffix().compare(u"rpt"_s, Qt::CaseInsensitive) == 0)
                return u"%1 não pode ser gravado sobre o arquivo do relatório (%2)."_s.arg(
                    xlsx ? u"A planilha"_s : u"O CSV"_s, destino);
            return u"%1 não pode ser gravado sobre o banco de dados aberto (%2)."_s.arg(
                xlsx ? u"A planilha"_s : u"O CSV"_s, destino);
        }
    }
    if (fi.suffix().compare(u"rpt"_s, Qt::CaseInsensitive) == 0)
        return u"%1 não pode ser gravado sobre um arquivo de relatório (%2)."_s.arg(
            xlsx ? u"A planilha"_s : u"O CSV"_s, destino);
    // Only existing non-empty regular files are inspected, so new files, empty files and devices
    // are accepted.
    if (fi.exists() && fi.isFile() && fi.size() > 0) {
        QFile f(destino);
        if (!f.open(QIODevice::ReadOnly))
            return u"Não foi possível ler %1: %2"_s.arg(destino, f.errorString());
        const QByteArray inicio = f.read(4096);
        // An .xlsx target must start with the ZIP signature and have the .xlsx suffix. A CSV
        // target must show no NUL byte in its first 4096 bytes and have the .csv or .txt suffix.
        const bool aceito = xlsx ? (inicio.startsWith("PK\x03\x04") &&
                                    fi.suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) == 0)
                                 : (!inicio.contains('\0') &&
                                    (fi.suffix().compare(u"csv"_s, Qt::CaseInsensitive) == 0 ||
                                     fi.suffix().compare(u"txt"_s, Qt::CaseInsensitive) == 0));
        if (!aceito)
            return u"O arquivo %1 já existe e não é %2; escolha outro nome."_s.arg(
                destino, xlsx ? u"uma planilha do Excel"_s : u"um arquivo CSV"_s);
    }
    return {};
}

db::Resultado exportarPlanilha(const Planilha& planilha, const QString& destino,
                               FormatoPlanilha formato, const QStringList& protegidos)
{
    const QString recusa = recusaSaidaPlanilha(destino, formato, protegidos);
    if (!recusa.isEmpty())
        return db::Resultado::falha(recusa);
    auto falhaGravar = [&](const QString& porque) {
        return db::Resultado::falha(
            u"Não foi possível gravar %1: %2"_s.arg(QDir::toNativeSeparators(destino), porque));
    };
    QByteArray bytes;
    // CSV is built wholly in memory and written at the end, like the .xlsx bytes read back for a
    // device.
    if (formato == FormatoPlanilha::Csv) {
        bytes = csvDaPlanilha(planilha);
    } else {
        // The writer wants a file name: a temporary file beside the target
        // (or in the temporary folder for a device) receives it.
        const QString pasta =
            ehDispositivo(destino) ? QDir::tempPath() : QFileInfo(destino).absolutePath();
        // A hidden temporary file in the target's folder keeps the final rename on the same file
        // system. A device target uses the temporary folder instead.
        QTemporaryFile temp(QDir(pasta).filePath(u".korvald-XXXXXX.xlsx"_s));
        if (!temp.open())
            return falhaGravar(temp.errorString());
        // Closed so libxlsxwriter can open it by name; the QTemporaryFile object still removes it
        // when it goes out of scope.
        temp.close();
        if (db::Resultado r = gravarXlsx(planilha, temp.fileName()); !r)
            return r;
        if (!ehDispositivo(destino)) {
            // Renamed over the target only once complete.
            const QByteArray de = QFile::encodeName(temp.fileName());
            const QByteArray para = QFile::encodeName(QFileInfo(destino).absoluteFilePath());
            // The complete file replaces the target in a single rename. On failure the target is
            // untouched and errno's text is reported.
            if (std::rename(de.constData(), para.constData()) != 0)
                return falhaGravar(QString::fromLocal8Bit(std::strerror(errno)));
            // The file now exists under the target's name, so auto-removal is turned off.
            temp.setAutoRemove(false);
            return {};
        }
        // For a device, the finished workbook is read back into memory and the temporary file is
        // removed on return.
        if (!temp.open())
            return falhaGravar(temp.errorString());
        bytes = temp.readAll();
    }
    // A device cannot be replaced by a rename, so its bytes go straight to it through QFile.
    if (ehDispositivo(destino)) {
        QFile f(destino);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
            return falhaGravar(f.errorString());
        return {};
    }
    // QSaveFile writes to a file beside the target and only replaces it on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return falhaGravar(f.errorString());
    return {};
}

} // namespace report
