// Running the data sources, laying the bands out on pages and painting them.
#include "platform/report/relatorio.h"

#include "db/conexao.h"
#include "platform/ui/numeros.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlRecord>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace relatorio {

namespace {

// Keeps a connection read-only for a scope: one transaction, rolled back at
// the end, and on SQLite `PRAGMA query_only` as well.
class SomenteLeitura {
public:
    // The transaction is opened first because SET TRANSACTION READ ONLY on PostgreSQL only applies
    // inside an open one, hence the check of transacao_. Drivers other than SQLite and PostgreSQL
    // get only the transaction.
    explicit SomenteLeitura(QSqlDatabase banco) : banco_(std::move(banco))
    {
        sqlite_ = banco_.driverName().startsWith(u"QSQLITE"_s);
        transacao_ = banco_.transaction();
        if (sqlite_)
            db::executar(banco_, u"PRAGMA query_only = ON"_s);
        else if (transacao_ && banco_.driverName().startsWith(u"QPSQL"_s))
            db::executar(banco_, u"SET TRANSACTION READ ONLY"_s);
    }
    ~SomenteLeitura()
    {
        if (transacao_)
            banco_.rollback();
        if (sqlite_)
            db::executar(banco_, u"PRAGMA query_only = OFF"_s);
    }
    SomenteLeitura(const SomenteLeitura&) = delete;
    SomenteLeitura& operator=(const SomenteLeitura&) = delete;

private:
    QSqlDatabase banco_;
    bool sqlite_ = false;
    bool transacao_ = false;
};

// Only integer and floating types count; Bool values and numeric strings are left to comoNumero.
bool ehNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

// Bool maps to -1 for true and 0 for false. Strings are parsed in Brazilian notation by
// ui::lerNumeroBr and its result is returned as is. Null and every other type give nullopt, so
// aggregates skip them.
std::optional<double> comoNumero(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    if (ehNumero(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (v.typeId() == QMetaType::QString)
        return ui::lerNumeroBr(v.toString());
    return std::nullopt;
}

// Date values become midnight of that day. Strings must be ISO yyyy-MM-dd, optionally followed by
// T or a space and HH:mm with optional seconds and fraction. Seconds and fractions pass the
// pattern but are dropped.
std::optional<QDateTime> comoData(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString) {
        static const QRegularExpression iso(u"^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"_s);
        const QString s = v.toString().trimmed();
        if (!iso.match(s).hasMatch())
            return std::nullopt;
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        QTime t(0, 0);
        // A string of 16 or more characters has its HH:mm at positions 11 to 15; a time that fails
        // to parse falls back to midnight.
        if (s.size() >= 16)
            t = QTime::fromString(s.mid(11, 5), u"HH:mm"_s);
        return QDateTime(d, t.isValid() ? t : QTime(0, 0));
    }
    return std::nullopt;
}

// Only numbers with a decimal comma are trimmed, so "100" stays whole. "12,5000" gives "12,5",
// "3,0000" gives "3" and "-0,0000" gives "0".
QString semZerosFinais(QString s)
{
    if (!s.contains(u','))
        return s;
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u','))
        s.chop(1);
    if (s == u"-0")
        s = u"0"_s;
    return s;
}

// Inserts a dot every three digits, counting from the right of the integer part, and keeps the
// sign and the decimal part. "-1234567,89" gives "-1.234.567,89", while "123" is unchanged because
// the loop starts at 0.
QString comMilhar(const QString& numero)
{
    const bool negativo = numero.startsWith(u'-');
    QString inteira = numero.mid(negativo ? 1 : 0).section(u',', 0, 0);
    const QString resto = numero.contains(u',') ? u"," + numero.section(u',', 1) : QString();
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, u'.');
    return (negativo ? u"-"_s : QString()) + inteira + resto;
}

}  // namespace

// Null, invalid and byte-array values print as empty. With no format, dates become dd/MM/yyyy,
// integer types print whole, floating values get up to four decimals without trailing zeros, and
// anything else prints as its string. Format names are compared in lower case.
QString formatarValor(const QVariant& v, const QString& formato)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return {};
    if (formato.isEmpty()) {
        if (const auto d = comoData(v))
            return d->toString(u"dd/MM/yyyy"_s);
        if (ehNumero(v)) {
            const double x = v.toDouble();
            // Integer types print through toLongLong with no decimal part.
            if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
                return QString::number(v.toLongLong());
            return semZerosFinais(ui::numeroBr(x, 4));
        }
        return v.toString();
    }
    const QString f = formato.toLower();
    // The number of decimal places is the number of characters after the first dot of the mask:
    // "0.00" gives 2 and "#" gives 0. A leading "#" also passes the result through comMilhar.
    if (f.startsWith(u'0') || f.startsWith(u'#')) {
        const auto x = comoNumero(v);
        // A value that is not numeric prints unformatted rather than failing.
        if (!x)
            return v.toString();
        const qsizetype ponto = f.indexOf(u'.');
        const int casas = ponto < 0 ? 0 : int(f.size() - ponto - 1);
        const QString s = ui::numeroBr(*x, casas);
        return f.startsWith(u'#') ? comMilhar(s) : s;
    }
    // Date masks use the Portuguese year token ("aaaa" or "aa"); a value that is not a date prints
    // unformatted.
    if (f == u"dd/mm/aaaa" || f == u"dd/mm/aa" || f == u"hh:mm") {
        const auto d = comoData(v);
        if (!d)
            return v.toString();
        return d->toString(f == u"dd/mm/aaaa" ? u"dd/MM/yyyy"_s : f == u"dd/mm/aa" ? u"dd/MM/yy"_s : u"HH:mm"_s);
    }
    if (f == u"maiusculas" || f == u"maiúsculas")
        return v.toString().toUpper();
    // Numeric values mean yes when non-zero; otherwise only the string "true", in any case, means
    // yes.
    if (f == u"simnao" || f == u"simnão") {
        const auto x = comoNumero(v);
        const bool sim = x ? *x != 0 : (v.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0);
        return sim ? u"Sim"_s : u"Não"_s;
    }
    return v.toString();
}

// ---------------------------------------------------------------------------
// Layout

namespace {

// The scope a band is evaluated in. linha feeds column fields and [ini, fim) bounds aggregates.
// numero is the row's position within its innermost group, counting from 1. copia and copias
// describe the repeated detail copies.
struct Contexto {
    int linha = -1;      // current row of the main source, -1 = none
    int ini = 0, fim = 0;  // rows in scope for aggregates
    int numero = 0;
    int copia = 0, copias = 0;
};

// One band placed on a page, with its scope frozen at layout time; painting evaluates the band's
// fields again from this context.
struct Colocada {
    const Banda* banda = nullptr;
    QPointF pos;          // mm from the paper's top-left corner
    double altura = 0;    // mm
    Contexto ctx;
    bool daPagina = false;  // page header/footer: scope = rows of the page
};

// One laid-out page; ini and fim stay -1 on a page without detail rows.
struct PaginaLayout {
    QList<Colocada> bandas;
    int ini = -1, fim = -1;  // detail rows on the page
};

// Built for each paint call. paginar must run before pintarPagina, whose page number and total
// feed the Pagina and Paginas fields. It keeps references to def and dados, so both must outlive
// it.
class Motor {
public:
    Motor(const Definicao& def, const QHash<QString, Tabela>& dados, QPaintDevice* dispositivo)
        : def_(def), dados_(dados), dispositivo_(dispositivo)
    {
        // Logical DPI divided by 25.4 converts mm to device pixels; at 600 dpi, 1 mm is about 23.6
        // px.
        pxMm_ = dispositivo->logicalDpiX() / 25.4;
        pyMm_ = dispositivo->logicalDpiY() / 25.4;
        // The paper size is taken with zero margins, matching the full-page layout set in pintar,
        // so mm coordinates are measured from the paper edge.
        const QPageLayout pl(def.papel, def.orientacao, QMarginsF());
        pagina_ = pl.fullRect(QPageLayout::Millimeter).size();
        const auto it = dados_.constFind(def.dados);
        principal_ = it == dados_.constEnd() ? nullptr : &*it;
        linhas_ = principal_ ? int(principal_->linhas.size()) : 0;
        // One key column per group level, or -1 when the main source is missing.
        for (const Grupo& g : def.grupos)
            chaves_.append(principal_ ? principal_->coluna(g.chave) : -1);
        repetir_ = principal_ && !def.detalhe.repetir.isEmpty() ? principal_->coluna(def.detalhe.repetir) : -1;
        // Fixed once, so every page shows the same Data and Hora.
        agora_ = QDateTime::currentDateTime();
    }

    QList<PaginaLayout> paginar()
    {
        paginas_.clear();
        // A first page always exists, so a report with no rows still yields one page.
        novaPagina();
        if (def_.etiquetas.ativo)
            paginarEtiquetas();
        else
            paginarBandas();
        // Page footers at the bottom margin; page bands take the page's rows.
        for (PaginaLayout& p : paginas_) {
            // The footer height is computed with an empty context, so growing text in it depends
            // only on fields that do not read rows.
            if (def_.rodapePagina.presente) {
                Contexto c;
                const double h = altura(def_.rodapePagina, c);
                Colocada col{&def_.rodapePagina,
                             QPointF(def_.margens.left(), pagina_.height() - def_.margens.bottom() - h), h, c, true};
                p.bandas.append(col);
            }
            // Page bands are scoped to the detail rows their page ended up holding, which are
            // known only once every page is laid out. A page with no such rows gets an empty scope
            // and no current row.
            for (Colocada& c : p.bandas)
                if (c.daPagina) {
                    c.ctx.ini = p.ini < 0 ? 0 : p.ini;
                    c.ctx.fim = p.ini < 0 ? 0 : p.fim;
                    c.ctx.linha = p.ini;
                }
        }
        return paginas_;
    }

    void pintarPagina(QPainter& p, const PaginaLayout& pg, int numero, int total)
    {
        pagina_n_ = numero;
        total_ = total;
        for (const Colocada& c : pg.bandas)
            pintarBanda(p, c);
    }

private:
    // -- values ------------------------------------------------------------

    QVariant celula(int linha, int coluna) const
    {
        if (!principal_ || linha < 0 || linha >= linhas_ || coluna < 0)
            return {};
        const QVariantList& l = principal_->linhas.at(linha);
        return coluna < l.size() ? l.at(coluna) : QVariant();
    }

    QVariant valor(const Campo& c, const Contexto& ctx) const
    {
        switch (c.tipo) {
        case Campo::Tipo::Coluna:
            return celula(ctx.linha, c.indice);
        // Other sources keep only their first row (see executar), so these fields read that row.
        case Campo::Tipo::ColunaFonte: {
            const auto it = dados_.constFind(c.fonte);
            if (it == dados_.constEnd() || it->linhas.isEmpty() || c.indice < 0)
                return {};
            return it->linhas.first().value(c.indice);
        }
        // Conta counts the rows in scope and never goes below 0.
        case Campo::Tipo::Conta:
            return qMax(0, ctx.fim - ctx.ini);
        case Campo::Tipo::Soma:
        case Campo::Tipo::Media:
        case Campo::Tipo::Minimo:
        case Campo::Tipo::Maximo: {
            // Null and non-numeric cells are skipped. A Soma over nothing is 0, while Media,
            // Minimo and Maximo over nothing are null and print empty. For example, cells 2, null,
            // 4 give Soma 6 and Media 3.
            double soma = 0, menor = std::numeric_limits<double>::max(), maior = -menor;
            int n = 0;
            for (int i = ctx.ini; i < ctx.fim; ++i) {
                const auto x = comoNumero(celula(i, c.indice));
                if (!x)
                    continue;
                soma += *x;
                menor = qMin(menor, *x);
                maior = qMax(maior, *x);
                ++n;
            }
            if (c.tipo == Campo::Tipo::Soma)
                return soma;
            if (n == 0)
                return {};
            return c.tipo == Campo::Tipo::Media ? soma / n : c.tipo == Campo::Tipo::Minimo ? menor : maior;
        }
        case Campo::Tipo::Pagina:
            return pagina_n_;
        case Campo::Tipo::Paginas:
            return total_;
        case Campo::Tipo::Numero:
            return ctx.numero;
        case Campo::Tipo::Copia:
            return ctx.copia;
        case Campo::Tipo::Copias:
            return ctx.copias;
        case Campo::Tipo::Data:
            return agora_.date();
        case Campo::Tipo::Hora:
            return agora_.time().toString(u"HH:mm"_s);
        case Campo::Tipo::Titulo:
            return def_.titulo;
        }
        return {};
    }

    // Joins the literal parts with the formatted fields; a part whose campo is below 0 is literal
    // text.
    QString texto(const Modelo& m, const Contexto& ctx) const
    {
        QString r;
        for (const Modelo::Parte& p : m.partes)
            r += p.campo < 0 ? p.texto : formatarValor(valor(m.campos.at(p.campo), ctx), m.campos.at(p.campo).formato);
        return r;
    }

    // An empty condition always passes. Otherwise only the first field decides: null fails,
    // numbers pass when non-zero, byte arrays pass when non-empty, and anything else passes when
    // its trimmed text is non-empty.
    bool condicao(const Modelo& m, const Contexto& ctx) const
    {
        if (m.vazio())
            return true;
        const QVariant v = valor(m.campos.first(), ctx);
        if (v.isNull() || !v.isValid())
            return false;
        if (const auto x = comoNumero(v))
            return *x != 0;
        if (v.typeId() == QMetaType::QByteArray)
            return !v.toByteArray().isEmpty();
        return !v.toString().trimmed().isEmpty();
    }

    // -- layout ------------------------------------------------------------

    QFont fonte(const Elemento& e) const
    {
        // The element's family and size override the definition's only when they are set
        // (non-empty, above 0).
        QFont f(e.familia.isEmpty() ? def_.familia : e.familia);
        f.setPointSizeF(e.tamanho > 0 ? e.tamanho : def_.tamanho);
        f.setBold(e.negrito);
        f.setItalic(e.italico);
        f.setUnderline(e.sublinhado);
        return f;
    }

    int flags(const Elemento& e) const
    {
        return int(e.alinhamento) | (e.quebra ? int(Qt::TextWordWrap) : 0);
    }

    // Measures the wrapped text in a box as wide as the element and practically unbounded in
    // height. It returns the height converted back to mm, plus 0.5 mm.
    double alturaTexto(const Elemento& e, const QString& t) const
    {
        const QFontMetricsF fm(fonte(e), dispositivo_);
        const QRectF r = fm.boundingRect(QRectF(0, 0, e.caixa.width() * pxMm_, 1e7), flags(e), t);
        return r.height() / pyMm_ + 0.5;
    }

    // A band is as tall as its design height, or taller when a visible growing text element needs
    // more room. An element at 10 mm whose text measures 12 mm makes the band at least 22 mm tall.
    double altura(const Banda& b, const Contexto& ctx) const
    {
        double h = b.altura;
        for (const Elemento& e : b.elementos)
            if (e.tipo == Elemento::Tipo::Texto && e.cresce && condicao(e.condicao, ctx))
                h = qMax(h, e.caixa.top() + qMax(e.caixa.height(), alturaTexto(e, texto(e.modelo, ctx))));
        return h;
    }

    // The lowest y available for content: paper height minus the bottom margin and the page
    // footer's design height.
    double limite() const
    {
        const double rodape = def_.rodapePagina.presente ? def_.rodapePagina.altura : 0;
        return pagina_.height() - def_.margens.bottom() - rodape;
    }

    // The report header goes only on the first page, scoped to all rows. The page header gets an
    // empty scope, which paginar later replaces with the page's rows. Resetting conteudo_ means
    // the first band on a page is never pushed to another page.
    void novaPagina()
    {
        paginas_.append(PaginaLayout());
        y_ = def_.margens.top();
        conteudo_ = false;
        if (paginas_.size() == 1 && def_.cabecalhoRelatorio.presente) {
            Contexto c = tudo();
            if (condicao(def_.cabecalhoRelatorio.condicao, c)) {
                const double h = altura(def_.cabecalhoRelatorio, c);
                paginas_.last().bandas.append({&def_.cabecalhoRelatorio, QPointF(def_.margens.left(), y_), h, c, false});
                y_ += h;
            }
        }
        if (def_.cabecalhoPagina.presente) {
            Contexto c;
            const double h = altura(def_.cabecalhoPagina, c);
            paginas_.last().bandas.append({&def_.cabecalhoPagina, QPointF(def_.margens.left(), y_), h, c, true});
            y_ += h;
        }
    }

    Contexto tudo() const
    {
        Contexto c;
        c.ini = 0;
        c.fim = linhas_;
        c.linha = linhas_ > 0 ? 0 : -1;
        return c;
    }

    // Rows arrive in increasing order, so the first mark sets ini and each later mark moves fim
    // past the row.
    void marcarLinha(int linha)
    {
        PaginaLayout& p = paginas_.last();
        if (p.ini < 0)
            p.ini = linha;
        p.fim = linha + 1;
    }

    // Skips absent bands and bands whose condition fails. A band that does not fit, or that asks
    // for a new page, moves to a fresh page only when the current page already holds content, so
    // an oversized band is placed rather than moved again and again.
    void colocar(const Banda& b, const Contexto& ctx, int linhaDetalhe = -1)
    {
        if (!b.presente || !condicao(b.condicao, ctx))
            return;
        const double h = altura(b, ctx);
        // The 1e-6 tolerance keeps a band that fills the remaining space exactly from being pushed
        // off by rounding.
        if (conteudo_ && (b.novaPagina || y_ + h > limite() + 1e-6))
            novaPagina();
        paginas_.last().bandas.append({&b, QPointF(def_.margens.left(), y_), h, ctx, false});
        y_ += h;
        conteudo_ = true;
        if (linhaDetalhe >= 0)
            marcarLinha(linhaDetalhe);
    }

    // End (exclusive) of the group of level `nivel` that starts at row `ini`.
    int fimGrupo(int nivel, int ini) const
    {
        // A row stays in the group while every key from level 0 to nivel matches the starting row,
        // so an inner group also ends wherever an outer key changes. Keys (A,1), (A,1), (B,1) give
        // a level-1 group of rows 0 and 1.
        int j = ini + 1;
        for (; j < linhas_; ++j) {
            bool mesmo = true;
            for (int l = 0; l <= nivel && mesmo; ++l)
                mesmo = celula(j, chaves_[l]) == celula(ini, chaves_[l]);
            if (!mesmo)
                break;
        }
        return j;
    }

    // Without a repeat column, each row prints once. Null, non-numeric or below-1 values give 0
    // copies; fractions are truncated and the count is capped at 10000, so 2.7 gives 2.
    int copias(int linha) const
    {
        if (repetir_ < 0)
            return 1;
        const auto x = comoNumero(celula(linha, repetir_));
        if (!x || *x < 1)
            return 0;
        return int(qMin(*x, 10000.0));
    }

    Contexto escopoGrupo(int ini, int fim) const
    {
        Contexto c;
        c.linha = ini;
        c.ini = ini;
        c.fim = fim;
        return c;
    }

    // Calls f(row, ctx) for every row with the group scope, and the group
    // bands before/after when `bandas` is set.
    template <typename F>
    void percorrer(bool bandas, F&& f)
    {
        const int niveis = int(def_.grupos.size());
        QList<int> ini(niveis, 0), fim(niveis, 0);
        for (int i = 0; i < linhas_; ++i) {
            // abre is the outermost level whose group has ended by row i (level 0 at row 0); that
            // level and every inner one restart here. With fim = {5, 3} at row 3, level 1 reopens
            // while level 0 continues.
            int abre = niveis;
            for (int l = 0; l < niveis; ++l)
                if (i == 0 || i >= fim[l]) {
                    abre = l;
                    break;
                }
            for (int l = abre; l < niveis; ++l) {
                ini[l] = i;
                fim[l] = fimGrupo(l, i);
            }
            if (bandas && abre < niveis) {
                // Group headers go to the next page rather than stay at the
                // bottom of this one without their first row.
                double juntos = 0;
                // juntos adds up the headers about to open plus one detail band, so the whole
                // block is measured together.
                for (int l = abre; l < niveis; ++l) {
                    const Banda& b = def_.grupos[l].cabecalho;
                    const Contexto c = escopoGrupo(i, fim[l]);
                    if (b.presente && !b.novaPagina && condicao(b.condicao, c))
                        juntos += altura(b, c);
                }
                // The detail is measured in the innermost group's scope and is left out when the
                // row has no copies to print.
                if (def_.detalhe.presente && copias(i) > 0)
                    juntos += altura(def_.detalhe, escopoGrupo(i, fim[niveis - 1]));
                // The block moves only when the page already has content, the block would
                // overflow, and the block would fit between the top margin and the limit;
                // otherwise it starts on this page.
                if (conteudo_ && juntos > 0 && y_ + juntos > limite() + 1e-6
                    && juntos <= limite() - def_.margens.top())
                    novaPagina();
                for (int l = abre; l < niveis; ++l)
                    colocar(def_.grupos[l].cabecalho, escopoGrupo(i, fim[l]));
            }
            Contexto c;
            c.linha = i;
            // Detail rows are scoped to their innermost group, or to all rows when there are no
            // groups.
            c.ini = niveis > 0 ? ini[niveis - 1] : 0;
            c.fim = niveis > 0 ? fim[niveis - 1] : linhas_;
            c.numero = i - c.ini + 1;
            f(i, c);
            // Footers close innermost first: when row i ends several groups, level 1's footer
            // precedes level 0's.
            if (bandas)
                for (int l = niveis - 1; l >= 0; --l)
                    if (fim[l] == i + 1) {
                        Contexto r;
                        r.linha = ini[l];
                        r.ini = ini[l];
                        r.fim = fim[l];
                        colocar(def_.grupos[l].rodape, r);
                    }
        }
    }

    void paginarBandas()
    {
        // With neither a detail band nor any groups, only the report footer is placed.
        if (def_.detalhe.presente || !def_.grupos.isEmpty())
            percorrer(true, [this](int i, Contexto c) {
                // Each copy is placed as its own detail band, with copia counting from 1.
                const int n = copias(i);
                c.copias = n;
                for (int k = 1; k <= n; ++k) {
                    c.copia = k;
                    colocar(def_.detalhe, c, i);
                }
            });
        // The report footer sees all rows and follows the last detail band, moving to a new page
        // when it does not fit.
        colocar(def_.rodapeRelatorio, tudo());
    }

    // Places the detail band as a grid of labels. Without a set width, each label takes an equal
    // share of the printable width after the gaps: 190 mm, 3 columns and 5 mm gaps give 60 mm
    // labels.
    void paginarEtiquetas()
    {
        const Etiquetas& e = def_.etiquetas;
        const double largura = pagina_.width() - def_.margens.left() - def_.margens.right();
        const double lw = e.largura > 0 ? e.largura : qMax(1.0, (largura - (e.colunas - 1) * e.espacoH) / e.colunas);
        const double lh = e.altura;
        int k = 0, porPagina = 0, linhasPagina = 0;
        double topo = 0;
        auto prepararPagina = [&] {
            topo = y_;
            // The rows that fit count one gap fewer than labels: with 250 mm free, 30 mm labels
            // and 5 mm gaps, (250 + 5) / 35 gives 7 rows.
            const int cabem = int(std::floor((limite() - topo + e.espacoV + 1e-6) / (lh + e.espacoV)));
            // A row count set in the definition wins; otherwise each page gets at least one row.
            linhasPagina = e.linhas > 0 ? e.linhas : qMax(1, cabem);
            porPagina = linhasPagina * e.colunas;
            k = 0;
        };
        prepararPagina();
        percorrer(false, [&](int i, Contexto c) {
            // Labels check the detail condition here because they are appended directly instead of
            // going through colocar.
            if (!condicao(def_.detalhe.condicao, c))
                return;
            const int n = copias(i);
            c.copias = n;
            for (int j = 1; j <= n; ++j) {
                c.copia = j;
                // A label page breaks only when its grid is full, and group bands are never placed
                // for labels.
                if (k == porPagina) {
                    novaPagina();
                    prepararPagina();
                }
                // Labels fill across and then down: with 3 columns, the fifth label (k = 4) goes
                // to column 1 of row 1.
                const int col = k % e.colunas, lin = k / e.colunas;
                const QPointF pos(def_.margens.left() + col * (lw + e.espacoH), topo + lin * (lh + e.espacoV));
                paginas_.last().bandas.append({&def_.detalhe, pos, lh, c, false});
                marcarLinha(i);
                ++k;
            }
        });
    }

    // -- painting ----------------------------------------------------------

    QRectF px(const QRectF& mm) const
    {
        // Scales each axis by its own factor, since the logical DPI can differ between x and y.
        return QRectF(mm.x() * pxMm_, mm.y() * pyMm_, mm.width() * pxMm_, mm.height() * pyMm_);
    }

    // Decoded pictures are cached per field and row. Fields other than Coluna use row 0, so their
    // picture is decoded once per report. Values that are not byte arrays, and empty ones, give a
    // null image, which is cached too.
    QImage imagem(const Campo& c, const Contexto& ctx)
    {
        const int linha = c.tipo == Campo::Tipo::Coluna ? ctx.linha : 0;
        const QString chave = QString::number(quintptr(&c)) + u'/' + QString::number(linha);
        const auto it = imagens_.constFind(chave);
        if (it != imagens_.constEnd())
            return *it;
        QImage img;
        const QVariant v = valor(c, ctx);
        if (v.typeId() == QMetaType::QByteArray && !v.toByteArray().isEmpty())
            img.loadFromData(v.toByteArray());
        imagens_.insert(chave, img);
        return img;
    }

    void pintarBanda(QPainter& p, const Colocada& c)
    {
        for (const Elemento& e : c.banda->elementos) {
            // Conditions are checked for each placed band, since they see that band's row.
            if (!condicao(e.condicao, c.ctx))
                continue;
            QRectF mm = e.caixa.translated(c.pos);
            // The pen width is the thickness in mm converted to pixels, never thinner than half a
            // pixel.
            QPen caneta(e.cor, qMax(0.5, e.espessura * pxMm_));
            switch (e.tipo) {
            case Elemento::Tipo::Linha:
                p.setPen(caneta);
                // A line runs from the box's top-left corner to its bottom-right one, so a
                // zero-height box draws a horizontal line.
                p.drawLine(QPointF(mm.left() * pxMm_, mm.top() * pyMm_), QPointF(mm.right() * pxMm_, mm.bottom() * pyMm_));
                break;
            case Elemento::Tipo::Caixa: {
                const QRectF r = px(mm);
                if (e.fundo.isValid())
                    p.fillRect(r, e.fundo);
                if (e.espessura > 0) {
                    p.setPen(caneta);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
                break;
            }
            case Elemento::Tipo::Texto: {
                // A growing text box stretches down to the band height decided during layout.
                if (e.cresce)
                    mm.setHeight(qMax(mm.height(), c.altura - e.caixa.top()));
                const QRectF r = px(mm);
                if (e.fundo.isValid())
                    p.fillRect(r, e.fundo);
                const QString t = texto(e.modelo, c.ctx);
                p.setFont(fonte(e));
                p.setPen(e.cor);
                p.save();
                // Clips one pixel beyond the box; save and restore limit the clip to this element.
                p.setClipRect(r.adjusted(-1, -1, 1, 1));
                p.drawText(r, flags(e), t);
                p.restore();
                if (e.borda) {
                    p.setPen(caneta);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
                break;
            }
            case Elemento::Tipo::Figura: {
                const QRectF r = px(mm);
                // Only the first field of the model feeds the picture, which is scaled to fit the
                // box with its proportions kept and then centred.
                const QImage img = imagem(e.modelo.campos.first(), c.ctx);
                if (!img.isNull()) {
                    QSizeF s = img.size();
                    s.scale(r.size(), Qt::KeepAspectRatio);
                    const QRectF alvo(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height());
                    p.drawImage(alvo, img);
                }
                if (e.borda) {
                    p.setPen(caneta);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
                break;
            }
            }
        }
    }

    const Definicao& def_;
    const QHash<QString, Tabela>& dados_;
    QPaintDevice* dispositivo_;
    double pxMm_ = 1, pyMm_ = 1;
    QSizeF pagina_;
    const Tabela* principal_ = nullptr;
    int linhas_ = 0;
    QList<int> chaves_;
    int repetir_ = -1;
    QDateTime agora_;
    QList<PaginaLayout> paginas_;
    double y_ = 0;
    bool conteudo_ = false;
    int pagina_n_ = 0, total_ = 0;
    QHash<QString, QImage> imagens_;
};

QString local(const Definicao& d, int linha, const QString& texto)
{
    return u"%1, linha %2: %3."_s.arg(d.arquivo).arg(linha).arg(texto);
}

}  // namespace

// ---------------------------------------------------------------------------

Relatorio::Relatorio() = default;
Relatorio::~Relatorio() = default;

// The current definition is kept unless the file is read successfully.
bool Relatorio::carregar(const QString& caminho, QString* erro)
{
    Definicao d;
    if (!lerArquivo(caminho, &d, erro))
        return false;
    definir(d);
    return true;
}

// Replacing the definition discards the fetched data, so executar must run again before pintar.
void Relatorio::definir(const Definicao& def)
{
    def_ = def;
    dados_.clear();
    executado_ = false;
    paginas_ = 0;
}

const Tabela* Relatorio::tabela(const QString& fonte) const
{
    const auto it = dados_.constFind(fonte.toLower());
    return it == dados_.constEnd() ? nullptr : &*it;
}

// Runs every source in definition order inside one read-only scope, then checks every field's
// column against the fetched tables. Any failure clears the data and leaves executado_ false, so
// pintar refuses to paint.
bool Relatorio::executar(QSqlDatabase banco, const QVariantHash& parametros, QString* erro)
{
    dados_.clear();
    executado_ = false;
    auto falhar = [&](const QString& t) {
        if (erro)
            *erro = t;
        dados_.clear();
        return false;
    };
    if (!banco.isValid() || !banco.isOpen())
        return falhar(u"Nenhum banco de dados aberto para o relatório %1."_s.arg(def_.arquivo));

    QVariantHash dados;
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        dados.insert(it.key().toLower(), it.value());

    {
        // The guard rolls back when this block ends, including on the early returns inside it.
        SomenteLeitura guarda(banco);
        for (const Fonte& f : std::as_const(def_.fontes)) {
            QVariantList valores;
            // Each parameter is resolved in this order: a caller value, then "fonte.coluna" from
            // the first row of a source fetched earlier, then a default from the definition.
            // Having none of these is an error, and a source can only refer to sources listed
            // before it.
            for (const QString& nome : f.parametros) {
                if (dados.contains(nome)) {
                    valores.append(dados.value(nome));
                    continue;
                }
                const qsizetype ponto = nome.indexOf(u'.');
                if (ponto > 0 && dados_.contains(nome.left(ponto))) {
                    const Tabela& t = dados_[nome.left(ponto)];
                    const int c = t.coluna(nome.mid(ponto + 1));
                    if (c < 0)
                        return falhar(local(def_, f.linha, u"coluna desconhecida \"%1\" na fonte \"%2\""_s.arg(nome.mid(ponto + 1), nome.left(ponto))));
                    // An earlier source with no rows supplies null.
                    valores.append(t.linhas.isEmpty() ? QVariant() : t.linhas.first().value(c));
                    continue;
                }
                if (def_.parametros.contains(nome)) {
                    valores.append(def_.parametros.value(nome));
                    continue;
                }
                return falhar(local(def_, f.linha, u"parâmetro \":%1\" sem valor"_s.arg(nome)));
            }
            QString e;
            QSqlQuery q = db::consultar(banco, f.sql, valores, &e);
            if (!q.isActive())
                return falhar(local(def_, f.linha, u"a fonte \"%1\" falhou: %2"_s.arg(f.nome, e)));
            Tabela t;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                t.colunas.append(r.fieldName(i));
                // For duplicate column names, the first one wins in the index.
                if (!t.indice.contains(r.fieldName(i).toLower()))
                    t.indice.insert(r.fieldName(i).toLower(), i);
            }
            // Other sources show only their first row.
            const bool principal = f.nome == def_.dados;
            // For sources other than the main one, next() is not called again once a row is
            // stored, so the rest of their results is never fetched.
            while ((principal || t.linhas.isEmpty()) && q.next()) {
                QVariantList l;
                l.reserve(r.count());
                for (int i = 0; i < r.count(); ++i)
                    l.append(q.value(i));
                t.linhas.append(l);
            }
            dados_.insert(f.nome, t);
        }
    }

    // Every field must name a column that its source really has.
    const Tabela* principal = def_.dados.isEmpty() ? nullptr : &dados_[def_.dados];
    QString falha;
    auto resolver = [&](Modelo& m) {
        for (Campo& c : m.campos) {
            // Only the first failure is reported; the fields after it are left unresolved.
            if (!falha.isEmpty())
                return;
            const Tabela* t = nullptr;
            QString nomeFonte;
            switch (c.tipo) {
            case Campo::Tipo::Coluna: case Campo::Tipo::Soma: case Campo::Tipo::Media:
            case Campo::Tipo::Minimo: case Campo::Tipo::Maximo:
                t = principal;
                nomeFonte = def_.dados;
                break;
            case Campo::Tipo::ColunaFonte:
                // operator[] creates an empty table for an unknown source, which then fails the
                // column lookup.
                t = &dados_[c.fonte];
                nomeFonte = c.fonte;
                break;
            default:
                continue;
            }
            // The resolved index is stored in the definition so that layout and painting read
            // cells by position.
            c.indice = t ? t->coluna(c.coluna) : -1;
            if (c.indice < 0)
                falha = local(def_, c.linha, u"coluna desconhecida \"%1\" na fonte \"%2\""_s.arg(c.coluna, nomeFonte));
        }
    };
    auto banda = [&](Banda& b) {
        resolver(b.condicao);
        for (Elemento& e : b.elementos) {
            resolver(e.modelo);
            resolver(e.condicao);
        }
        if (falha.isEmpty() && !b.repetir.isEmpty() && (!principal || principal->coluna(b.repetir) < 0))
            falha = local(def_, b.linha, u"coluna desconhecida \"%1\" em repetir"_s.arg(b.repetir));
    };
    banda(def_.cabecalhoRelatorio);
    banda(def_.cabecalhoPagina);
    banda(def_.detalhe);
    banda(def_.rodapeRelatorio);
    banda(def_.rodapePagina);
    for (Grupo& g : def_.grupos) {
        banda(g.cabecalho);
        banda(g.rodape);
        // Group keys must be columns of the main source.
        if (falha.isEmpty() && (!principal || principal->coluna(g.chave) < 0))
            falha = local(def_, g.linha, u"coluna desconhecida \"%1\" na chave do grupo"_s.arg(g.chave));
    }
    if (!falha.isEmpty())
        return falhar(falha);
    executado_ = true;
    return true;
}

QPageLayout Relatorio::layoutPagina() const
{
    return QPageLayout(def_.papel, def_.orientacao, QMarginsF(), QPageLayout::Millimeter);
}

int Relatorio::pintar(QPagedPaintDevice* dispositivo, QString* erro)
{
    paginas_ = 0;
    if (!executado_) {
        if (erro)
            *erro = u"O relatório %1 não foi executado."_s.arg(def_.arquivo);
        return 0;
    }
    // Full-page mode makes the zero-margin layout measure from the paper edge, matching the
    // Motor's mm coordinates.
    if (auto* impressora = dynamic_cast<QPrinter*>(dispositivo))
        impressora->setFullPage(true);
    dispositivo->setPageLayout(layoutPagina());
    QPainter p;
    if (!p.begin(dispositivo)) {
        if (erro)
            *erro = u"Não foi possível imprimir o relatório %1."_s.arg(def_.arquivo);
        return 0;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The Motor is built after begin, on the device whose DPI it uses. All pages are laid out
    // before any is painted, so the page total is known.
    Motor motor(def_, dados_, dispositivo);
    const QList<PaginaLayout> paginas = motor.paginar();
    for (int i = 0; i < paginas.size(); ++i) {
        // The device starts on its first page; each further page is requested just before it is
        // painted.
        if (i > 0)
            dispositivo->newPage();
        motor.pintarPagina(p, paginas.at(i), i + 1, int(paginas.size()));
    }
    p.end();
    // exportarPdf reads 0 pages as failure; a report that ran yields at least one page, since
    // paginar always creates one.
    paginas_ = int(paginas.size());
    return paginas_;
}

bool Relatorio::exportarPdf(const QString& arquivoPdf, QString* erro)
{
    QFile arquivo(arquivoPdf);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = u"Não foi possível gravar o PDF %1: %2"_s.arg(arquivoPdf, arquivo.errorString());
        return false;
    }
    // At 600 dpi, one mm is about 23.6 device pixels for the Motor's conversion.
    QPdfWriter pdf(&arquivo);
    pdf.setTitle(def_.titulo);
    pdf.setCreator(u"KORVALD"_s);
    pdf.setResolution(600);
    QString e;
    // pintar's own message is passed on when it set one.
    if (pintar(&pdf, &e) == 0) {
        if (erro)
            *erro = e.isEmpty() ? u"Não foi possível gravar o PDF %1."_s.arg(arquivoPdf) : e;
        return false;
    }
    return true;
}

}  // namespace relatorio
