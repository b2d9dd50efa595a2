// Running the data sources, laying the bands out on pages and painting them.
// One file on purpose: the layout pass and the painting pass walk the same
// band tree with the same measurements, and the one painting routine that
// serves the preview, the printer and PDF must measure exactly as the layout
// did; kept together, the two cannot drift apart.
#include "db/conexao.h"
#include "db/dialeto.h"
#include "platform/ui/numeros.h"
#include "report/relatorio.h"
#include "report/valores.h"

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
#include <QSaveFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace report {

// ---------------------------------------------------------------------------
// Layout

namespace {

// Builds "file, line N: text." messages. The full stop is added here, so the text passed in should
// not end with one.
QString local(const Definicao& d, int linha, const QString& texto)
{
    return u"%1, linha %2: %3."_s.arg(d.arquivo).arg(linha).arg(texto);
}

// The row scope an element is evaluated in: the current row for column fields, the half-open range
// [ini, fim) for aggregates, and the row's number and copy for detail bands.
struct Contexto {
    int linha = -1;       // current row of the main source, -1 = none
    int ini = 0, fim = 0; // rows in scope for aggregates
    // 1-based position of the row within its innermost group, or within all rows when there are no
    // groups.
    int numero = 0;
    int copia = 0, copias = 0;
};

// A band placed on a page, together with the scope and element boxes it was measured with, so
// painting reuses the layout's measurements.
struct Colocada {
    const Banda* banda = nullptr;
    QPointF pos;       // mm from the paper's top-left corner
    double altura = 0; // mm
    Contexto ctx;
    bool daPagina = false; // page header/footer: scope = rows of the page
    QList<QRectF> caixas;  // mm, relative to the band: where each element goes
};

// Where a band's elements go for one row, and the band's height.
struct Disposicao {
    QList<QRectF> caixas;
    double altura = 0;
};

// Thrown by the layout when a report passes kLimitePaginas.
struct PaginasDemais {};

// ini and fim are the half-open range of detail rows placed on the page. Both stay -1 on a page
// with no detail row.
struct PaginaLayout {
    QList<Colocada> bandas;
    int ini = -1, fim = -1; // detail rows on the page
};

// Lays out and paints one report on one device. Millimetre-to-pixel factors come from that device,
// so each device gets its own Motor. paginar produces the pages that verificar and pintarPagina
// take. desenho and imagem cache their results across those calls.
class Motor {
public:
    Motor(const Definicao& def, const QHash<QString, Tabela>& dados, QPaintDevice* dispositivo)
        : def_(def), dados_(dados), dispositivo_(dispositivo)
    {
        // Logical DPI over 25.4 gives device pixels per millimetre; 600 dpi gives about 23.6.
        pxMm_ = dispositivo->logicalDpiX() / 25.4;
        pyMm_ = dispositivo->logicalDpiY() / 25.4;
        // The paper size is taken without margins. The report's own margins are applied by the
        // layout itself.
        const QPageLayout pl(def.papel, def.orientacao, QMarginsF());
        pagina_ = pl.fullRect(QPageLayout::Millimeter).size();
        const auto it = dados_.constFind(def.dados);
        // A missing main source leaves a null table and zero rows, so only bands that need no row
        // can appear.
        principal_ = it == dados_.constEnd() ? nullptr : &*it;
        linhas_ = principal_ ? int(principal_->linhas.size()) : 0;
        // One column index per group level, -1 when the key is unknown or there is no main source.
        for (const Grupo& g : def.grupos)
            chaves_.append(principal_ ? principal_->coluna(g.chave) : -1);
        repetir_ = principal_ && !def.detalhe.repetir.isEmpty()
                       ? principal_->coluna(def.detalhe.repetir)
                       : -1;
        // One timestamp per engine, so Data and Hora print the same on every page.
        agora_ = QDateTime::currentDateTime();
    }

    QList<PaginaLayout> paginar()
    {
        paginas_.clear();
        // The first page is opened before any band, so the report header and page header come
        // first.
        novaPagina();
        if (def_.etiquetas.ativo)
            paginarEtiquetas();
        else
            paginarBandas();
        // Page footers at the bottom margin; page bands take the page's rows.
        for (PaginaLayout& p : paginas_) {
            // Page footers are added after all pages exist. Each sits flush on the bottom margin
            // and is measured with an empty scope.
            if (def_.rodapePagina.presente) {
                Contexto c;
                const Disposicao d = dispor(def_.rodapePagina, c);
                Colocada col{&def_.rodapePagina,
                             QPointF(def_.margens.left(),
                                     pagina_.height() - def_.margens.bottom() - d.altura),
                             d.altura,
                             c,
                             true,
                             d.caixas};
                p.bandas.append(col);
            }
            // Page header and footer bands get the page's detail rows as their aggregate scope and
            // the first of those rows as their current row. A page without detail rows gets the
            // empty range 0..0 and no row.
            for (Colocada& c : p.bandas)
                if (c.daPagina) {
                    c.ctx.ini = p.ini < 0 ? 0 : p.ini;
                    c.ctx.fim = p.ini < 0 ? 0 : p.fim;
                    c.ctx.linha = p.ini;
                }
        }
        return paginas_;
    }

    // The first value a `codigo` or `barra` element of the laid-out pages
    // cannot draw, as "file, line N: message."; empty when all can.
    QString verificar(const QList<PaginaLayout>& paginas)
    {
        for (int i = 0; i < paginas.size(); ++i) {
            // Page number and count are set just as pintarPagina sets them, so a value using
            // Pagina or Paginas is checked with the text it will print.
            pagina_n_ = i + 1;
            total_ = int(paginas.size());
            for (const Colocada& c : paginas.at(i).bandas)
                for (const Elemento& e : c.banda->elementos)
                    if ((e.tipo == Elemento::Tipo::Codigo || e.tipo == Elemento::Tipo::Barra) &&
                        condicao(e.condicao, c.ctx))
                        if (const QString f = desenho(e, c.ctx).falha; !f.isEmpty())
                            return f;
        }
        return {};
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
        // A row or column outside the table, or no main source, yields a null value rather than an
        // error.
        if (!principal_ || linha < 0 || linha >= linhas_ || coluna < 0)
            return {};
        const QVariantList& l = principal_->linhas.at(linha);
        // A row shorter than the column index also gives a null value.
        return coluna < l.size() ? l.at(coluna) : QVariant();
    }

    QVariant valor(const Campo& c, const Contexto& ctx) const
    {
        switch (c.tipo) {
        case Campo::Tipo::Coluna:
            return celula(ctx.linha, c.indice);
        case Campo::Tipo::ColunaFonte: {
            const auto it = dados_.constFind(c.fonte);
            if (it == dados_.constEnd() || it->linhas.isEmpty() || c.indice < 0)
                return {};
            // A field of another source always reads that source's first row, the only one kept
            // for it.
            return it->linhas.first().value(c.indice);
        }
        case Campo::Tipo::Conta:
            // Counts the rows in scope, not the non-null values, and never goes below zero.
            return qMax(0, ctx.fim - ctx.ini);
        case Campo::Tipo::Soma:
        case Campo::Tipo::Media:
        case Campo::Tipo::Minimo:
        case Campo::Tipo::Maximo: {
            // Only cells that read as numbers count. Example: 3, "x" and 5 give Soma 8, Media 4,
            // Minimo 3 and Maximo 5. With no number at all, Soma is 0 and the others are null.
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
            return c.tipo == Campo::Tipo::Media    ? soma / n
                   : c.tipo == Campo::Tipo::Minimo ? menor
                                                   : maior;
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
            // The time is formatted here as hours and minutes, so any format the field gives does
            // not apply to it.
            return agora_.time().toString(u"HH:mm"_s);
        case Campo::Tipo::Titulo:
            return def_.titulo;
        }
        return {};
    }

    QString texto(const Modelo& m, const Contexto& ctx) const
    {
        QString r;
        for (const Modelo::Parte& p : m.partes)
            r += p.campo < 0 ? p.texto
                             : formatarValor(valor(m.campos.at(p.campo), ctx),
                                             m.campos.at(p.campo).formato);
        return r;
    }

    bool condicao(const Modelo& m, const Contexto& ctx) const
    {
        // An element or band without a condition is always shown.
        if (m.vazio())
            return true;
        // Only the condition's first field is tested. Null or invalid is false, a number is true
        // when non-zero, bytes when non-empty, and other values when their text is not blank.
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
        // An element's own family and size override the report's; the style flags always come from
        // the element.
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

    double alturaTexto(const Elemento& e, const QString& t) const
    {
        const QFontMetricsF fm(fonte(e), dispositivo_);
        // The text is measured at the box's width in pixels with unbounded height, then converted
        // back to millimetres with half a millimetre of room added.
        const QRectF r = fm.boundingRect(QRectF(0, 0, e.caixa.width() * pxMm_, 1e7), flags(e), t);
        return r.height() / pyMm_ + 0.5;
    }

    // The font and text that fit `r` (device pixels): a single line that is
    // too wide (and a wrapped text with `reduz` that is too tall) shrinks,
    // down to 60 % of its size, until it fits; a single line that still does
    // not fit ends in "…" rather than in a letter cut in half.
    std::pair<QFont, QString> ajustar(const Elemento& e, const QString& t, const QRectF& r) const
    {
        QFont f = fonte(e);
        // A single line has to fit the width, and wrapped text the height, each with half a pixel
        // of slack.
        auto cabe = [&](const QFont& fo) {
            const QFontMetricsF fm(fo, dispositivo_);
            if (!e.quebra)
                return fm.horizontalAdvance(t) <= r.width() + 0.5;
            return fm.boundingRect(QRectF(0, 0, r.width(), 1e7), flags(e), t).height() <=
                   r.height() + 0.5;
        };
        // Wrapped text is shrunk only when `reduz` is set. A single line that is too wide always
        // tries to shrink.
        if ((e.reduz || !e.quebra) && !t.isEmpty() && !cabe(f)) {
            const double original = f.pointSizeF();
            // 95 % down to 60 %, in steps of 5 %.
            for (int passo = 19; passo >= 12; --passo) {
                f.setPointSizeF(original * passo * 0.05);
                if (cabe(f))
                    break;
            }
        }
        // Wrapped or multi-line text is returned whole. Whatever still overflows is cut by the
        // clip in pintarBanda.
        if (e.quebra || t.contains(u'\n'))
            return {f, t};
        const QFontMetricsF fm(f, dispositivo_);
        if (fm.horizontalAdvance(t) <= r.width() + 0.5)
            return {f, t};
        return {f, fm.elidedText(t, Qt::ElideRight, r.width())};
    }

    // Top and bottom are taken as min and max, so a box with negative height, like a line drawn
    // upward, sorts and stacks correctly.
    static double topo(const Elemento& e) { return qMin(e.caixa.top(), e.caixa.bottom()); }
    static double base(const Elemento& e) { return qMax(e.caixa.top(), e.caixa.bottom()); }

    // A `cresce` text taller than its box grows, and every element that
    // starts at or below the bottom of a grown one moves down with it (a
    // second line of a detail band stays below the first); the band grows
    // by as much.
    Disposicao dispor(const Banda& b, const Contexto& ctx) const
    {
        const qsizetype n = b.elementos.size();
        // cresce is how much each element grows by itself. desce is how far it moves down because
        // elements above it grew.
        QList<double> cresce(n, 0), desce(n, 0);
        bool algum = false;
        for (qsizetype i = 0; i < n; ++i) {
            const Elemento& e = b.elementos.at(i);
            if (e.tipo == Elemento::Tipo::Texto && e.cresce && condicao(e.condicao, ctx)) {
                cresce[i] = qMax(0.0, alturaTexto(e, texto(e.modelo, ctx)) - e.caixa.height());
                algum = algum || cresce[i] > 0;
            }
        }
        Disposicao d;
        d.altura = b.altura;
        d.caixas.reserve(n);
        // With nothing growing, the band keeps its designed height and boxes, and no sorting is
        // done.
        if (!algum) {
            for (const Elemento& e : b.elementos)
                d.caixas.append(e.caixa);
            return d;
        }
        QList<qsizetype> ordem(n);
        for (qsizetype i = 0; i < n; ++i)
            ordem[i] = i;
        // A stable sort by top, then bottom, puts every element after all the elements that end
        // above it, so their shifts are already known.
        std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype x, qsizetype y) {
            const Elemento &a = b.elementos.at(x), &c = b.elementos.at(y);
            return topo(a) < topo(c) || (topo(a) == topo(c) && base(a) < base(c));
        });
        // A hundredth of a millimetre of tolerance lets an element that starts exactly at
        // another's bottom count as below it despite rounding.
        const double folga = 0.01;
        double fundo = 0; // how far the band's own bottom moves
        for (qsizetype k = 0; k < n; ++k) {
            const qsizetype i = ordem[k];
            double s = 0;
            // An element moves by the largest shift plus growth among the elements that end at or
            // above its top. Example: A at 0–5 grows 3, so B at 5–10 moves 3, and C at 10–12 also
            // moves 3, through B's shift.
            for (qsizetype m = 0; m < k; ++m) {
                const qsizetype j = ordem[m];
                if (base(b.elementos.at(j)) <= topo(b.elementos.at(i)) + folga)
                    s = qMax(s, desce[j] + cresce[j]);
            }
            desce[i] = s;
        }
        // The band's bottom moves by the largest shift plus growth among the elements that end
        // inside the band.
        for (qsizetype j = 0; j < n; ++j)
            if (base(b.elementos.at(j)) <= b.altura + folga)
                fundo = qMax(fundo, desce[j] + cresce[j]);
        d.altura = b.altura + fundo;
        for (qsizetype i = 0; i < n; ++i) {
            QRectF r = b.elementos.at(i).caixa.translated(0, desce[i]);
            if (cresce[i] > 0)
                r.setHeight(r.height() + cresce[i]);
            d.caixas.append(r);
            // The band is also made at least as tall as the lowest box, so a grown element never
            // hangs below it.
            d.altura = qMax(d.altura, qMax(r.top(), r.bottom()));
        }
        return d;
    }

    double altura(const Banda& b, const Contexto& ctx) const { return dispor(b, ctx).altura; }

    double limite() const
    {
        // The designed height of the page footer is reserved on every page where it is present.
        const double rodape = def_.rodapePagina.presente ? def_.rodapePagina.altura : 0;
        return pagina_.height() - def_.margens.bottom() - rodape;
    }

    void novaPagina()
    {
        // The count is checked before the page is added. The layout stops by throwing, caught in
        // paginarVerificado.
        if (paginas_.size() >= kLimitePaginas)
            throw PaginasDemais();
        paginas_.append(PaginaLayout());
        y_ = def_.margens.top();
        conteudo_ = false;
        // The report header appears only on the first page, measured over all rows, with the first
        // row as current.
        if (paginas_.size() == 1 && def_.cabecalhoRelatorio.presente) {
            Contexto c = tudo();
            if (condicao(def_.cabecalhoRelatorio.condicao, c)) {
                const Disposicao d = dispor(def_.cabecalhoRelatorio, c);
                paginas_.last().bandas.append({&def_.cabecalhoRelatorio,
                                               QPointF(def_.margens.left(), y_), d.altura, c, false,
                                               d.caixas});
                y_ += d.altura;
            }
        }
        // The page header's scope is left empty here. paginar fills in the page's rows once they
        // are known.
        if (def_.cabecalhoPagina.presente) {
            Contexto c;
            const Disposicao d = dispor(def_.cabecalhoPagina, c);
            paginas_.last().bandas.append({&def_.cabecalhoPagina, QPointF(def_.margens.left(), y_),
                                           d.altura, c, true, d.caixas});
            y_ += d.altura;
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

    void marcarLinha(int linha)
    {
        PaginaLayout& p = paginas_.last();
        // The first detail row placed on a page opens its range; each later one extends the
        // exclusive end.
        if (p.ini < 0)
            p.ini = linha;
        p.fim = linha + 1;
    }

    void colocar(const Banda& b, const Contexto& ctx, int linhaDetalhe = -1)
    {
        // An absent band, or one whose condition is false, takes no space.
        if (!b.presente || !condicao(b.condicao, ctx))
            return;
        const Disposicao d = dispor(b, ctx);
        // A page breaks only after something has been placed on it. So a band taller than the
        // page, or a forced break at the top of a page, never produces a run of empty pages. The
        // 1e-6 tolerance keeps an exact fit on the page.
        if (conteudo_ && (b.novaPagina || y_ + d.altura > limite() + 1e-6))
            novaPagina();
        paginas_.last().bandas.append(
            {&b, QPointF(def_.margens.left(), y_), d.altura, ctx, false, d.caixas});
        y_ += d.altura;
        conteudo_ = true;
        if (linhaDetalhe >= 0)
            marcarLinha(linhaDetalhe);
    }

    // End (exclusive) of the group of level `nivel` that starts at row `ini`.
    int fimGrupo(int nivel, int ini) const
    {
        int j = ini + 1;
        for (; j < linhas_; ++j) {
            bool mesmo = true;
            // A row stays in the group only while the keys of this level and every outer level
            // match. Example: rows (A,1), (B,1) split the level-1 group even though its own key
            // repeats.
            for (int l = 0; l <= nivel && mesmo; ++l)
                mesmo = celula(j, chaves_[l]) == celula(ini, chaves_[l]);
            if (!mesmo)
                break;
        }
        return j;
    }

    int copias(int linha) const
    {
        // With no repeat column every row prints once. A non-number or a value below 1 gives 0, so
        // the row is skipped.
        if (repetir_ < 0)
            return 1;
        const auto x = comoNumero(celula(linha, repetir_));
        if (!x || *x < 1)
            return 0;
        // Fractions are truncated, so 2.7 gives 2. The count is capped one past kLimiteCopias to
        // keep huge values within int.
        return int(qMin(*x, double(kLimiteCopias) + 1));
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
    template <typename F> void percorrer(bool bandas, F&& f)
    {
        const int niveis = int(def_.grupos.size());
        QList<int> ini(niveis, 0), fim(niveis, 0);
        for (int i = 0; i < linhas_; ++i) {
            // abre is the outermost level whose group ends before this row; that level and every
            // inner one reopen here. On row 0 all levels open.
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
                for (int l = abre; l < niveis; ++l) {
                    const Banda& b = def_.grupos[l].cabecalho;
                    const Contexto c = escopoGrupo(i, fim[l]);
                    if (b.presente && !b.novaPagina && condicao(b.condicao, c))
                        juntos += altura(b, c);
                }
                if (def_.detalhe.presente && copias(i) > 0)
                    juntos += altura(def_.detalhe, escopoGrupo(i, fim[niveis - 1]));
                // The block moves to a new page only when something is already on this page, the
                // block overflows here, and it would fit under the top margin of an empty page. A
                // block too tall for any page stays and breaks band by band.
                if (conteudo_ && juntos > 0 && y_ + juntos > limite() + 1e-6 &&
                    juntos <= limite() - def_.margens.top())
                    novaPagina();
                for (int l = abre; l < niveis; ++l)
                    colocar(def_.grupos[l].cabecalho, escopoGrupo(i, fim[l]));
            }
            Contexto c;
            c.linha = i;
            // Detail aggregates cover the innermost group, or every row when there are no groups.
            c.ini = niveis > 0 ? ini[niveis - 1] : 0;
            c.fim = niveis > 0 ? fim[niveis - 1] : linhas_;
            c.numero = i - c.ini + 1;
            f(i, c);
            // Group footers close from the innermost level outward. Each one's scope is its whole
            // group, with the group's first row as current.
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
        // Rows are walked even without a detail band when groups exist, so group headers and
        // footers still appear.
        if (def_.detalhe.presente || !def_.grupos.isEmpty())
            percorrer(true, [this](int i, Contexto c) {
                const int n = copias(i);
                c.copias = n;
                for (int k = 1; k <= n; ++k) {
                    c.copia = k;
                    colocar(def_.detalhe, c, i);
                }
            });
        // The report footer comes last and is measured over all rows.
        colocar(def_.rodapeRelatorio, tudo());
    }

    void paginarEtiquetas()
    {
        const Etiquetas& e = def_.etiquetas;
        const double largura = pagina_.width() - def_.margens.left() - def_.margens.right();
        // Without a fixed label width, the usable width is shared among the columns after the
        // gaps. Example: 190 mm, 3 columns and 5 mm gaps give (190 − 10) / 3 = 60 mm each.
        const double lw = e.largura > 0
                              ? e.largura
                              : qMax(1.0, (largura - (e.colunas - 1) * e.espacoH) / e.colunas);
        const double lh = e.altura;
        int k = 0, porPagina = 0, linhasPagina = 0;
        double topo = 0;
        auto prepararPagina = [&] {
            topo = y_;
            const int cabem =
                int(std::floor((limite() - topo + e.espacoV + 1e-6) / (lh + e.espacoV)));
            linhasPagina = e.linhas > 0 ? e.linhas : qMax(1, cabem);
            porPagina = linhasPagina * e.colunas;
            k = 0;
        };
        prepararPagina();
        percorrer(false, [&](int i, Contexto c) {
            // Labels do not pass through colocar, so the detail condition is tested here. Group
            // bands are never placed in label mode.
            if (!condicao(def_.detalhe.condicao, c))
                return;
            const int n = copias(i);
            c.copias = n;
            for (int j = 1; j <= n; ++j) {
                c.copia = j;
                // A full page opens a new one, and the grid is measured again below that page's
                // headers.
                if (k == porPagina) {
                    novaPagina();
                    prepararPagina();
                }
                const int col = k % e.colunas, lin = k / e.colunas;
                const QPointF pos(def_.margens.left() + col * (lw + e.espacoH),
                                  topo + lin * (lh + e.espacoV));
                paginas_.last().bandas.append(
                    {&def_.detalhe, pos, lh, c, false, dispor(def_.detalhe, c).caixas});
                marcarLinha(i);
                ++k;
            }
        });
    }

    // -- painting ----------------------------------------------------------

    QRectF px(const QRectF& mm) const
    {
        // Converts millimetres to device pixels, with separate horizontal and vertical factors.
        return QRectF(mm.x() * pxMm_, mm.y() * pyMm_, mm.width() * pxMm_, mm.height() * pyMm_);
    }

    QImage imagem(const Campo& c, const Contexto& ctx)
    {
        // The cache key is the field's address plus the row. Fields that do not depend on the row
        // use row 0, so one image serves every row.
        const int linha = c.tipo == Campo::Tipo::Coluna ? ctx.linha : 0;
        const QString chave = QString::number(quintptr(&c)) + u'/' + QString::number(linha);
        const auto it = imagens_.constFind(chave);
        if (it != imagens_.constEnd())
            return *it;
        QImage img;
        const QVariant v = valor(c, ctx);
        // Only non-empty byte values are decoded. A value that fails to load is cached as a null
        // image, so it is not decoded again.
        if (v.typeId() == QMetaType::QByteArray && !v.toByteArray().isEmpty())
            img.loadFromData(v.toByteArray());
        imagens_.insert(chave, img);
        return img;
    }

    // A `codigo` or `barra` element read for one row: what to draw, or why
    // it cannot be drawn. Read once per element and value.
    struct Desenho {
        QString falha;
        bool vazio = true;
        SimboloLido simbolo;
        BarraLida barra;
        double escala = 0;
    };

    const Desenho& desenho(const Elemento& e, const Contexto& ctx)
    {
        const QString v = texto(e.modelo, ctx).trimmed();
        double escala = e.escala;
        QString escalaTexto;
        if (!e.escalaCampo.vazio()) {
            const QVariant x = valor(e.escalaCampo.campos.first(), ctx);
            // A scale given as text is read here. Blank gives 0, which means the bar's own length;
            // unreadable text gives -1, reported as an error below.
            if (x.typeId() == QMetaType::QString) {
                escalaTexto = x.toString().trimmed();
                bool ok = false;
                escala = escalaTexto.toDouble(&ok);
                if (!ok)
                    escala = escalaTexto.isEmpty() ? 0 : -1;
            } else {
                // A non-text scale uses its numeric value, or 0 when it is not a number.
                escala = comoNumero(x).value_or(0);
                escalaTexto = formatarValor(x);
            }
        }
        // Results are cached per element, scale and value. Repeated values, and the second pass
        // while painting, reuse the first result.
        const QString chave =
            QString::number(quintptr(&e)) + u'/' + QString::number(escala) + u'/' + v;
        const auto it = desenhos_.constFind(chave);
        if (it != desenhos_.constEnd())
            return *it;
        Desenho d;
        d.vazio = v.isEmpty();
        d.escala = escala;
        // An empty value draws nothing and is not an error.
        if (d.vazio) {
        } else if (e.tipo == Elemento::Tipo::Codigo) {
            db::ResultadoDe<SimboloLido> s =
                gerarCodigo(e.simbologia, v, e.caixa.width(), e.caixa.height());
            if (s)
                d.simbolo = *s;
            else
                d.falha = local(def_, e.linha,
                                u"código com valor \"%1\" recusado: %2"_s.arg(v, s.mensagem()));
        } else if (escala < 0) {
            // A negative scale only arises from unreadable text, and is only checked for bars.
            d.falha = local(def_, e.linha, u"escala ilegível \"%1\""_s.arg(escalaTexto));
        } else {
            db::ResultadoDe<BarraLida> b = lerBarra(v);
            if (b)
                d.barra = *b;
            else
                d.falha = local(def_, e.linha,
                                u"barra com valor inválido \"%1\": %2"_s.arg(v, b.mensagem()));
        }
        // The result is stored first and the stored copy is returned, so the next call with the
        // same key finds it.
        return *desenhos_.insert(chave, d);
    }

    void pintarBanda(QPainter& p, const Colocada& c)
    {
        for (qsizetype i = 0; i < c.banda->elementos.size(); ++i) {
            const Elemento& e = c.banda->elementos.at(i);
            if (!condicao(e.condicao, c.ctx))
                continue;
            // The boxes worked out by dispor are used when present, otherwise the element's
            // designed box. They are offset by the band's position on the page, still in
            // millimetres.
            const QRectF mm = c.caixas.value(i, e.caixa).translated(c.pos);
            // The pen is never thinner than half a device pixel, even for a zero thickness.
            QPen caneta(e.cor, qMax(0.5, e.espessura * pxMm_));
            switch (e.tipo) {
            case Elemento::Tipo::Linha:
                p.setPen(caneta);
                // A line runs from the box's top-left to its bottom-right, so a negative width or
                // height changes its direction.
                p.drawLine(QPointF(mm.left() * pxMm_, mm.top() * pyMm_),
                           QPointF(mm.right() * pxMm_, mm.bottom() * pyMm_));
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
                const QRectF r = px(mm);
                if (e.fundo.isValid())
                    p.fillRect(r, e.fundo);
                const auto [f, t] = ajustar(e, texto(e.modelo, c.ctx), r);
                p.setFont(f);
                p.setPen(e.cor);
                p.save();
                // The clip is one pixel wider than the box, so antialiased edges of the glyphs are
                // not shaved.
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
                // A picture always takes its bytes from the first field of its template.
                const QImage img = imagem(e.modelo.campos.first(), c.ctx);
                if (!img.isNull()) {
                    QSizeF s = img.size();
                    // The image is scaled to fit the box, keeping its aspect ratio, and centred in
                    // it.
                    s.scale(r.size(), Qt::KeepAspectRatio);
                    const QRectF alvo(r.center().x() - s.width() / 2,
                                      r.center().y() - s.height() / 2, s.width(), s.height());
                    p.drawImage(alvo, img);
                }
                if (e.borda) {
                    p.setPen(caneta);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
                break;
            }
            case Elemento::Tipo::Codigo:
            case Elemento::Tipo::Barra: {
                const Desenho& d = desenho(e, c.ctx);
                // Empty values draw nothing. Failures were already reported by verificar before
                // any page was painted.
                if (d.vazio || !d.falha.isEmpty())
                    break;
                if (e.tipo == Elemento::Tipo::Codigo)
                    pintarCodigo(p, px(mm), d.simbolo, e.legivel, fonte(e));
                else
                    pintarBarra(p, px(mm), d.barra, d.escala, fonte(e), pxMm_);
                break;
            }
            }
        }
    }

    // The definition and the data are held by reference, so both must outlive the engine.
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
    // The vertical position of the next band on the current page, in millimetres.
    double y_ = 0;
    // True once a band has been placed on the current page; page breaks only happen after that.
    bool conteudo_ = false;
    int pagina_n_ = 0, total_ = 0;
    QHash<QString, QImage> imagens_;
    QHash<QString, Desenho> desenhos_;
};

} // namespace

// ---------------------------------------------------------------------------

Relatorio::Relatorio() = default;
Relatorio::~Relatorio() = default;

db::Resultado Relatorio::carregar(const QString& caminho)
{
    const db::ResultadoDe<Definicao> d = lerArquivo(caminho);
    if (!d)
        return d.estado();
    // definir clears the path, so the absolute path is stored after it.
    definir(*d);
    caminho_ = QFileInfo(caminho).absoluteFilePath();
    return {};
}

void Relatorio::definir(const Definicao& def)
{
    // A new definition drops earlier results, so executar must run again before painting.
    def_ = def;
    caminho_.clear();
    dados_.clear();
    executado_ = false;
    paginas_ = 0;
}

const Tabela* Relatorio::tabela(const QString& fonte) const
{
    // The source name is looked up in lower case.
    const auto it = dados_.constFind(fonte.toLower());
    return it == dados_.constEnd() ? nullptr : &*it;
}

void Cancelamento::cancelar()
{
    // The flag and the interrupter share one lock, so a cancel cannot slip between setting an
    // interrupter and checking the flag.
    std::lock_guard trava(mutex_);
    cancelado_ = true;
    if (interruptor_)
        interruptor_();
}

void Cancelamento::definirInterruptor(std::function<void()> f)
{
    std::lock_guard trava(mutex_);
    interruptor_ = std::move(f);
    // A cancel that came before the interrupter was set fires it at once.
    if (cancelado_ && interruptor_)
        interruptor_();
}

db::Resultado Relatorio::executar(const QSqlDatabase& banco, const QVariantHash& parametros,
                                  Cancelamento* cancelamento)
{
    // Earlier results are dropped first, so a failed run leaves nothing paintable.
    dados_.clear();
    executado_ = false;
    arquivoBanco_.clear();
    if (!banco.isValid() || !banco.isOpen())
        return db::Resultado::falha(
            u"Nenhum banco de dados aberto para o relatório %1."_s.arg(def_.arquivo));
    // A SQLite file is recorded so a PDF export can refuse to overwrite it.
    if (banco.driverName().startsWith(u"QSQLITE"_s))
        arquivoBanco_ = QFileInfo(banco.databaseName()).absoluteFilePath();

    const db::Dialeto& dialeto = db::dialetoDe(banco);
    // A unique connection name keeps runs in parallel from sharing a connection.
    const QString nome =
        u"korvald-relatorio-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    db::Resultado ok;
    {
        // The cloned connection lives in an inner block, so it is destroyed before removeDatabase
        // runs below.
        QSqlDatabase leitura = QSqlDatabase::cloneDatabase(banco.connectionName(), nome);
        if (const db::Resultado aberta = dialeto.abrirSomenteLeitura(leitura); !aberta) {
            ok = db::Resultado::falha(u"Não foi possível abrir o banco de dados somente para "
                                      u"leitura; o relatório %1 não "
                                      u"foi executado. %2"_s.arg(def_.arquivo, aberta.mensagem()));
        } else {
            // A server sends the rows of a statement as they come: one left
            // half-read (a source past the row limit) is stopped on the
            // server, or closing it would wait for every remaining row.
            const std::function<void()> parar =
                arquivoBanco_.isEmpty() ? dialeto.interruptor(leitura) : std::function<void()>();
            // Cancelling always gets an interrupter, even on SQLite, where `parar` is left empty.
            if (cancelamento)
                cancelamento->definirInterruptor(parar ? parar : dialeto.interruptor(leitura));
            ok = executarEm(leitura, parametros, cancelamento, parar);
            // The interrupter is cleared before the connection closes, so a late cancel does not
            // reach a closed connection.
            if (cancelamento)
                cancelamento->definirInterruptor({});
            // The read-only work is rolled back before closing.
            leitura.rollback();
            leitura.close();
        }
    }
    // The cloned connection is removed whatever the outcome.
    QSqlDatabase::removeDatabase(nome);
    if (!ok)
        dados_.clear();
    return ok;
}

db::Resultado Relatorio::executarEm(const QSqlDatabase& banco, const QVariantHash& parametros,
                                    Cancelamento* cancelamento, const std::function<void()>& parar)
{
    auto falhar = [&](const QString& t) {
        dados_.clear();
        return db::Resultado::falha(t);
    };
    auto cancelado = [&] { return cancelamento && cancelamento->cancelado(); };
    const QString msgCancelado = u"O relatório foi cancelado."_s;
    const QString limiteLinhas = comMilhar(QString::number(kLimiteLinhas));

    QVariantHash dados;
    // Parameter names are lowered, so matching them ignores case.
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        dados.insert(it.key().toLower(), it.value());

    for (const Fonte& f : std::as_const(def_.fontes)) {
        if (cancelado())
            return falhar(msgCancelado);
        QVariantList valores;
        // Each statement parameter is resolved in order: a value passed in, then "source.column"
        // from the first row of a source already run, then the report's default. Anything else
        // fails.
        for (const QString& nome : f.parametros) {
            if (dados.contains(nome)) {
                valores.append(dados.value(nome));
                continue;
            }
            const qsizetype ponto = nome.indexOf(u'.');
            // Only sources read earlier in the definition's order are in dados_, so a later source
            // can use an earlier one, but not the reverse.
            if (ponto > 0 && dados_.contains(nome.left(ponto))) {
                const Tabela& t = dados_[nome.left(ponto)];
                const int c = t.coluna(nome.mid(ponto + 1));
                if (c < 0)
                    return falhar(local(def_, f.linha,
                                        u"coluna desconhecida \"%1\" na fonte \"%2\""_s.arg(
                                            nome.mid(ponto + 1), nome.left(ponto))));
                // An empty source gives a null parameter rather than an error.
                valores.append(t.linhas.isEmpty() ? QVariant() : t.linhas.first().value(c));
                continue;
            }
            if (def_.parametros.contains(nome)) {
                valores.append(def_.parametros.value(nome));
                continue;
            }
            return falhar(local(def_, f.linha, u"parâmetro \":%1\" sem valor"_s.arg(nome)));
        }
        db::ResultadoDe<QSqlQuery> lida = db::consultar(banco, f.sql, valores);
        if (cancelado())
            return falhar(msgCancelado);
        if (!lida)
            return falhar(
                local(def_, f.linha, u"a fonte \"%1\" falhou: %2"_s.arg(f.nome, lida.mensagem())));
        QSqlQuery& q = *lida;
        Tabela t;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            t.colunas.append(r.fieldName(i));
            // With duplicate column names, the first one wins in the lookup by name.
            if (!t.indice.contains(r.fieldName(i).toLower()))
                t.indice.insert(r.fieldName(i).toLower(), i);
        }
        // Other sources show only their first row.
        const bool principal = f.nome == def_.dados;
        // Other sources stop after their first row.
        while ((principal || t.linhas.isEmpty()) && q.next()) {
            if (cancelado())
                return falhar(msgCancelado);
            // The limit is checked before a row is added, so exactly kLimiteLinhas rows are
            // allowed and one more fails.
            if (t.linhas.size() >= kLimiteLinhas) {
                if (parar)
                    parar();
                return falhar(
                    local(def_, f.linha,
                          u"a fonte \"%1\" passou de %2 linhas; o relatório foi interrompido"_s.arg(
                              f.nome, limiteLinhas)));
            }
            QVariantList l;
            l.reserve(r.count());
            for (int i = 0; i < r.count(); ++i)
                l.append(q.value(i));
            t.linhas.append(l);
        }
        if (cancelado())
            return falhar(msgCancelado);
        // A statement stopped half-way (interrupted, disk error) is a failure,
        // not the end of the rows.
        if (q.lastError().isValid())
            return falhar(local(def_, f.linha,
                                u"a fonte \"%1\" falhou: %2"_s.arg(
                                    f.nome, db::explicarErroDoBanco(q.lastError().text()))));
        // The table is stored under the source's name as written in the definition.
        dados_.insert(f.nome, t);
    }

    // Every field must name a column that its source really has.
    const Tabela* principal = def_.dados.isEmpty() ? nullptr : &dados_[def_.dados];
    QString falha;
    auto resolver = [&](Modelo& m) {
        for (Campo& c : m.campos) {
            if (!falha.isEmpty())
                return;
            const Tabela* t = nullptr;
            QString nomeFonte;
            switch (c.tipo) {
            case Campo::Tipo::Coluna:
            case Campo::Tipo::Soma:
            case Campo::Tipo::Media:
            case Campo::Tipo::Minimo:
            case Campo::Tipo::Maximo:
                t = principal;
                nomeFonte = def_.dados;
                break;
            case Campo::Tipo::ColunaFonte:
                t = &dados_[c.fonte];
                nomeFonte = c.fonte;
                break;
            default:
                continue;
            }
            // The column index is stored in the field itself; the engine reads cells by that
            // index.
            c.indice = t ? t->coluna(c.coluna) : -1;
            if (c.indice < 0)
                falha =
                    local(def_, c.linha,
                          u"coluna desconhecida \"%1\" na fonte \"%2\""_s.arg(c.coluna, nomeFonte));
        }
    };
    auto banda = [&](Banda& b) {
        resolver(b.condicao);
        for (Elemento& e : b.elementos) {
            resolver(e.modelo);
            resolver(e.condicao);
            resolver(e.escalaCampo);
        }
        if (falha.isEmpty() && !b.repetir.isEmpty() &&
            (!principal || principal->coluna(b.repetir) < 0))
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
        // A group key must also be a column of the main source.
        if (falha.isEmpty() && (!principal || principal->coluna(g.chave) < 0))
            falha = local(def_, g.linha,
                          u"coluna desconhecida \"%1\" na chave do grupo"_s.arg(g.chave));
    }
    if (!falha.isEmpty())
        return falhar(falha);
    // The total asked for is summed before any layout. Each row's count is floored and capped at
    // 1e15, so the sum stays finite. Example: 2.7, 0 and 3 ask for 5 copies.
    if (principal && !def_.detalhe.repetir.isEmpty()) {
        const int c = principal->coluna(def_.detalhe.repetir);
        double total = 0;
        for (const QVariantList& l : principal->linhas)
            if (const auto x = comoNumero(l.value(c)); x && *x >= 1)
                total += std::floor(std::min(*x, 1e15));
        if (total > kLimiteCopias)
            return falhar(local(def_, def_.detalhe.linha,
                                u"repetir = %1 pede %2 cópias; o limite é %3 por relatório"_s.arg(
                                    def_.detalhe.repetir, comMilhar(QString::number(qint64(total))),
                                    comMilhar(QString::number(kLimiteCopias)))));
    }
    // Only a run that passed every check allows painting.
    executado_ = true;
    return {};
}

QPageLayout Relatorio::layoutPagina() const
{
    // The device gets zero margins; the report's margins are applied by Motor.
    return QPageLayout(def_.papel, def_.orientacao, QMarginsF(), QPageLayout::Millimeter);
}

namespace {

// The pages of `motor`'s report, every `codigo` and `barra` value checked:
// a report that cannot draw one stops before any page is painted.
db::ResultadoDe<QList<PaginaLayout>> paginarVerificado(Motor& motor, const Definicao& def)
{
    QList<PaginaLayout> paginas;
    try {
        // The page limit is enforced by an exception thrown from inside the layout; it becomes a
        // failure here.
        paginas = motor.paginar();
    } catch (const PaginasDemais&) {
        return db::Resultado::falha(
            u"O relatório %1 passou de %2 páginas e foi interrompido."_s.arg(
                def.arquivo, comMilhar(QString::number(kLimitePaginas))));
    }
    if (const QString f = motor.verificar(paginas); !f.isEmpty())
        return db::Resultado::falha(f);
    return paginas;
}

} // namespace

db::ResultadoDe<int> Relatorio::pintar(QPagedPaintDevice* dispositivo)
{
    paginas_ = 0;
    if (!executado_)
        return db::Resultado::falha(u"O relatório %1 não foi executado."_s.arg(def_.arquivo));
    // Full-page mode puts the origin at the paper's corner instead of the printable area, as
    // Motor's millimetres assume.
    if (auto* impressora = dynamic_cast<QPrinter*>(dispositivo))
        impressora->setFullPage(true);
    dispositivo->setPageLayout(layoutPagina());
    QPainter p;
    // Begin runs before the layout because Motor measures text on the device being painted.
    if (!p.begin(dispositivo))
        return db::Resultado::falha(
            u"Não foi possível imprimir o relatório %1."_s.arg(def_.arquivo));
    p.setRenderHint(QPainter::Antialiasing);
    Motor motor(def_, dados_, dispositivo);
    const db::ResultadoDe<QList<PaginaLayout>> paginas = paginarVerificado(motor, def_);
    // The painter is ended before returning a failure, so no page has been painted.
    if (!paginas) {
        p.end();
        return paginas.estado();
    }
    for (int i = 0; i < paginas->size(); ++i) {
        // A new page is started only between pages, never before the first.
        if (i > 0)
            dispositivo->newPage();
        motor.pintarPagina(p, paginas->at(i), i + 1, int(paginas->size()));
    }
    p.end();
    paginas_ = int(paginas->size());
    return paginas_;
}

db::ResultadoDe<QList<QImage>> Relatorio::imagens(int dpi)
{
    paginas_ = 0;
    if (!executado_)
        return db::Resultado::falha(u"O relatório %1 não foi executado."_s.arg(def_.arquivo));
    // The resolution range keeps the page image to a bounded size.
    if (dpi < 10 || dpi > 1200)
        return db::Resultado::falha(u"Resolução inválida: %1 dpi."_s.arg(dpi));
    const QSizeF mm = layoutPagina().fullRect(QPageLayout::Millimeter).size();
    // Example: A4 (210 × 297 mm) at 150 dpi gives 1240 × 1754 pixels.
    QImage papel(qRound(mm.width() * dpi / 25.4), qRound(mm.height() * dpi / 25.4),
                 QImage::Format_RGB32);
    if (papel.isNull())
        return db::Resultado::falha(
            u"Não foi possível imprimir o relatório %1."_s.arg(def_.arquivo));
    // Dots per metre set the image's logical DPI, so Motor's millimetre conversion matches `dpi`.
    papel.setDotsPerMeterX(qRound(dpi / 0.0254));
    papel.setDotsPerMeterY(qRound(dpi / 0.0254));
    papel.fill(Qt::white);
    Motor motor(def_, dados_, &papel);
    const db::ResultadoDe<QList<PaginaLayout>> paginas = paginarVerificado(motor, def_);
    if (!paginas)
        return paginas.estado();
    QList<QImage> r;
    for (int i = 0; i < paginas->size(); ++i) {
        // Each page is painted on its own copy of the blank white page.
        QImage img = papel.copy();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        motor.pintarPagina(p, paginas->at(i), i + 1, int(paginas->size()));
        p.end();
        r.append(img);
    }
    paginas_ = int(r.size());
    return r;
}

QStringList Relatorio::arquivosProtegidos() const
{
    QStringList r;
    if (!caminho_.isEmpty())
        r << caminho_;
    if (!arquivoBanco_.isEmpty())
        r << arquivoBanco_ << arquivoBanco_ + u"-journal"_s << arquivoBanco_ + u"-wal"_s
          << arquivoBanco_ + u"-shm"_s;
    return r;
}

db::Resultado Relatorio::exportarPdf(const QString& arquivoPdf)
{
    auto falhar = [](const QString& t) { return db::Resultado::falha(t); };
    // Writing over the report's own file or its database is refused before anything is opened.
    const QString recusa = recusaSaidaPdf(arquivoPdf, arquivosProtegidos());
    if (!recusa.isEmpty())
        return falhar(recusa);
    // A device or a pipe is written directly; a file through a temporary
    // file renamed over it once everything was written.
    const QFileInfo info(arquivoPdf);
    // An existing path that is not a regular file, like a device or a pipe, is written directly.
    const bool direto = info.exists() && !info.isFile();
    std::unique_ptr<QFileDevice> arquivo;
    if (direto)
        arquivo = std::make_unique<QFile>(arquivoPdf);
    else
        arquivo = std::make_unique<QSaveFile>(arquivoPdf);
    if (!arquivo->open(QIODevice::WriteOnly))
        return falhar(
            u"Não foi possível gravar o PDF %1: %2"_s.arg(arquivoPdf, arquivo->errorString()));
    db::ResultadoDe<int> paginas = 0;
    {
        // The writer lives in an inner block, so it finishes the PDF before the file is flushed or
        // committed.
        QPdfWriter pdf(arquivo.get());
        pdf.setTitle(def_.titulo);
        pdf.setCreator(u"KORVALD"_s);
        // Painting runs at 600 dpi on the PDF.
        pdf.setResolution(600);
        paginas = pintar(&pdf);
    }
    if (!paginas)
        return paginas.estado();
    // Zero pages is treated as a failure to write.
    if (*paginas == 0)
        return falhar(u"Não foi possível gravar o PDF %1."_s.arg(arquivoPdf));
    bool gravado = false;
    if (direto) {
        gravado = arquivo->flush() && arquivo->error() == QFileDevice::NoError;
        arquivo->close();
        gravado = gravado && arquivo->error() == QFileDevice::NoError;
    } else {
        // commit() renames the temporary file over the target only after everything was written.
        gravado = static_cast<QSaveFile*>(arquivo.get())->commit();
    }
    if (!gravado) {
        // The page count is reset, so a failed write does not report pages.
        paginas_ = 0;
        return falhar(
            u"Não foi possível gravar o PDF %1: %2"_s.arg(arquivoPdf, arquivo->errorString()));
    }
    return {};
}

} // namespace report
