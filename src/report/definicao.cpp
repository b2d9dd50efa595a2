// Parser of report files (format in docs/report-files.md).
#include "report/relatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Lower case, no accents, single blanks: the form keys and names compare in.
QString normal(const QString& s)
{
    // Decomposing to form D splits an accented letter into its base letter plus combining marks,
    // so dropping the marks turns "Cabeçalho  Página" into "cabecalho pagina" once lower-cased and
    // simplified.
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        r.append(c.toLower());
    }
    // simplified() trims the ends and turns every inner run of whitespace into one space, so
    // "grupo   Loja" and "grupo Loja" give the same section name.
    return r.simplified();
}

// One line of a section body, kept with its 1-based file line number so errors can point at it.
// The text is untrimmed except for a trailing carriage return.
struct Linha {
    int numero = 0;
    QString texto;
};

// A bracketed section and the body lines that follow it. `linha` is the line of the header itself,
// and error messages about the section as a whole use it.
struct Secao {
    QString nome; // normal form
    int linha = 0;
    QList<Linha> linhas;
};

// Thrown anywhere inside Leitor to stop parsing at the first error. lerTexto catches it and turns
// it into a failed result of the form "file, line N: text.".
class Falha {
public:
    Falha(int linha, QString texto) : linha(linha), texto(std::move(texto)) {}
    int linha;
    QString texto;
};

// Parses a decimal number written with a dot or a comma, so "1,5" and "1.5" both give 1.5. Blank
// or non-numeric text gives nullopt rather than zero.
std::optional<double> numero(QString s)
{
    s = s.trimmed();
    // Every comma is replaced, so a grouped figure like "1.234,5" becomes "1.234.5" and is
    // rejected.
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// A length that must parse and be non-negative. Zero is accepted here, and callers that need a
// positive size check that themselves.
double medida(const QString& s, int linha)
{
    const auto v = numero(s);
    if (!v || *v < 0)
        throw Falha(linha, u"medida inválida \"%1\""_s.arg(s.trimmed()));
    return *v;
}

// Accepts sim/s and não/nao/n in any case and with or without the accent, because of normal().
// Anything else stops the parse.
bool simNao(const QString& s, int linha)
{
    const QString n = normal(s);
    if (n == u"sim" || n == u"s")
        return true;
    if (n == u"nao" || n == u"n")
        return false;
    throw Falha(linha, u"valor inválido \"%1\" (use sim ou não)"_s.arg(s.trimmed()));
}

// A field format is valid if it is a numeric mask, or one of the named date, time, upper-case or
// yes/no forms. For example "0", "#,##0" and "#,##0.00" pass the mask, and "DD/MM/AAAA" passes
// through its normal form.
bool formatoValido(const QString& f)
{
    // The mask is tested against the text as written, not its normal form. So only "0" or "#,##0"
    // is accepted, optionally followed by a dot and one or more zeros.
    static const QRegularExpression num(u"^(0|#,##0)(\\.0+)?$"_s);
    const QString n = normal(f);
    return num.match(f).hasMatch() || n == u"dd/mm/aaaa" || n == u"dd/mm/aa" || n == u"hh:mm" ||
           n == u"maiusculas" || n == u"simnao";
}

// Source names must use ASCII letters, digits and underscore only. These names are later matched
// against `fonte.coluna` prefixes in fields and SQL parameters.
bool nomeSimples(const QString& s)
{
    static const QRegularExpression re(u"^[A-Za-z0-9_]+$"_s);
    return re.match(s).hasMatch();
}

// Fills a Definicao from the report text in one call to ler(). Any problem throws Falha, so a
// partly filled Definicao is never returned by lerTexto. The three line members remember where a
// later cross-section check should point its error.
class Leitor {
public:
    Leitor(Definicao* def) : def_(def) {}

    // Parsing runs in three steps: split the text into sections, then run two passes over the
    // sections, then check rules that span sections.
    void ler(const QString& texto)
    {
        QList<Secao> secoes;
        // Splitting on '\n' with a chop of '\r' accepts both LF and CRLF files.
        const QStringList linhas = texto.split(u'\n');
        for (int i = 0; i < linhas.size(); ++i) {
            QString l = linhas.at(i);
            if (l.endsWith(u'\r'))
                l.chop(1);
            // A UTF-8 byte order mark survives fromUtf8 as U+FEFF at the very start. Without
            // removing it, a first line "[relatorio]" would not be seen as a section header.
            if (i == 0 && l.startsWith(QChar(0xFEFF)))
                l.remove(0, 1);
            const QString t = l.trimmed();
            // A header is recognised on the trimmed line, and its name is kept in normal form. So
            // "[ Rodapé  Página ]" is the same section as "[rodape pagina]".
            if (t.startsWith(u'[') && t.endsWith(u']')) {
                Secao s;
                s.nome = normal(t.mid(1, t.size() - 2));
                s.linha = i + 1;
                // Duplicates are found by normal form, so "[Detalhe]" after "[detalhe]" is
                // rejected.
                for (const Secao& o : std::as_const(secoes))
                    if (o.nome == s.nome)
                        throw Falha(i + 1, u"seção repetida [%1]"_s.arg(t.mid(1, t.size() - 2)));
                secoes.append(s);
                continue;
            }
            // Blank lines and lines starting with '#' are dropped in every section, including
            // source sections. A SQL line beginning with '#' therefore never reaches the query.
            if (t.isEmpty() || t.startsWith(u'#'))
                continue;
            if (secoes.isEmpty())
                throw Falha(i + 1, u"texto fora de seção; o arquivo começa com [relatorio]"_s);
            // The untrimmed text is stored, so SQL in source sections keeps its indentation.
            secoes.last().linhas.append({i + 1, l});
        }
        // Only blank or '#' lines may come before [relatorio]. Because that section is parsed
        // first in the second pass, `dados` is already set when band fields are read.
        if (secoes.isEmpty() || secoes.first().nome != u"relatorio")
            throw Falha(secoes.isEmpty() ? 1 : secoes.first().linha,
                        u"o arquivo deve começar pela seção [relatorio]"_s);

        // Sources and groups first: fields of every band may refer to them.
        for (const Secao& s : std::as_const(secoes)) {
            // Sources are read in file order during this pass. lerFonte can therefore only see
            // sources declared above it when checking `:fonte.coluna` parameters.
            if (s.nome.startsWith(u"fonte "))
                lerFonte(s);
            else if (s.nome.startsWith(u"grupo ")) {
                Grupo g;
                g.nome = s.nome.mid(6);
                g.linha = s.linha;
                def_->grupos.append(g);
            }
        }
        // The second pass reads everything else. Group bands look up groups created in the first
        // pass, so "[cabecalho grupo X]" may appear before "[grupo X]" in the file.
        for (const Secao& s : std::as_const(secoes)) {
            const QString& n = s.nome;
            if (n == u"relatorio")
                lerRelatorio(s);
            else if (n == u"etiquetas")
                lerEtiquetas(s);
            else if (n.startsWith(u"fonte "))
                continue;
            else if (n.startsWith(u"grupo "))
                lerGrupo(s);
            else if (n == u"cabecalho relatorio")
                lerBanda(s, def_->cabecalhoRelatorio);
            else if (n == u"cabecalho pagina")
                lerBanda(s, def_->cabecalhoPagina);
            else if (n == u"detalhe")
                lerBanda(s, def_->detalhe);
            else if (n == u"rodape relatorio")
                lerBanda(s, def_->rodapeRelatorio);
            else if (n == u"rodape pagina")
                lerBanda(s, def_->rodapePagina);
            else if (n.startsWith(u"cabecalho grupo "))
                lerBanda(s, grupo(n.mid(16), s.linha).cabecalho);
            else if (n.startsWith(u"rodape grupo "))
                lerBanda(s, grupo(n.mid(13), s.linha).rodape);
            else
                throw Falha(s.linha, u"seção desconhecida [%1]"_s.arg(n));
        }

        // `dados` is in normal form. It must name a declared source, and the error points at the
        // "dados =" line.
        if (!def_->dados.isEmpty() && !fonte(def_->dados))
            throw Falha(linhaDados_, u"fonte \"%1\" não declarada"_s.arg(def_->dados));
        // Without a main source there are no rows. Detail bands, groups, "repetir" and any column
        // or aggregate field are all refused, each pointing at its first line.
        if (def_->dados.isEmpty()) {
            if (def_->detalhe.presente)
                throw Falha(def_->detalhe.linha,
                            u"a banda [detalhe] pede \"dados = fonte\" em [relatorio]"_s);
            if (!def_->grupos.isEmpty())
                throw Falha(def_->grupos.first().linha,
                            u"grupos pedem \"dados = fonte\" em [relatorio]"_s);
            if (usaPrincipal_ > 0)
                throw Falha(
                    usaPrincipal_,
                    u"campo de coluna sem fonte principal (\"dados = fonte\" em [relatorio])"_s);
        }
        // Declaring [etiquetas] turns labels on, and then a positive altura is required.
        if (def_->etiquetas.ativo && def_->etiquetas.altura <= 0)
            throw Falha(linhaEtiquetas_, u"[etiquetas] pede \"altura\""_s);
        for (const Grupo& g : std::as_const(def_->grupos))
            if (g.chave.isEmpty())
                throw Falha(g.linha, u"o grupo \"%1\" pede \"chave = coluna\""_s.arg(g.nome));
        // The default title is the file name without its last suffix, so "vendas.rel" gives
        // "vendas".
        if (def_->titulo.isEmpty())
            def_->titulo = QFileInfo(def_->arquivo).completeBaseName();
    }

private:
    // The returned pointer refers into def_->fontes. It is only used at once, before the next
    // append to that list.
    const Fonte* fonte(const QString& nome) const
    {
        for (const Fonte& f : def_->fontes)
            if (f.nome == nome)
                return &f;
        return nullptr;
    }

    // Returns a reference into def_->grupos so callers can fill it in place. An unknown name stops
    // the parse with a hint to add the [grupo] section.
    Grupo& grupo(const QString& nome, int linha)
    {
        for (Grupo& g : def_->grupos)
            if (g.nome == nome)
                return g;
        throw Falha(linha, u"grupo \"%1\" não declarado (falta a seção [grupo %1])"_s.arg(nome));
    }

    // Splits at the first '=', so a value may contain more '=' signs. The key is put in normal
    // form while the value is only trimmed. For example, "Parâmetro  Loja = a=b" gives the key
    // "parametro loja" and the value "a=b".
    static std::pair<QString, QString> chaveValor(const Linha& l)
    {
        const qsizetype igual = l.texto.indexOf(u'=');
        if (igual < 0)
            throw Falha(l.numero, u"linha não reconhecida \"%1\""_s.arg(l.texto.trimmed()));
        return {normal(l.texto.left(igual)), l.texto.mid(igual + 1).trimmed()};
    }

    void lerRelatorio(const Secao& s)
    {
        for (const Linha& l : s.linhas) {
            const auto [chave, valor] = chaveValor(l);
            if (chave == u"titulo") {
                def_->titulo = valor;
            } else if (chave == u"papel") {
                // Named sizes are matched in normal form, so "Ofício" and "oficio" are the same.
                // Any other value must be "width height" in millimetres.
                def_->papel = papel(valor, l.numero);
            } else if (chave == u"orientacao") {
                const QString v = normal(valor);
                if (v == u"retrato")
                    def_->orientacao = QPageLayout::Portrait;
                else if (v == u"paisagem")
                    def_->orientacao = QPageLayout::Landscape;
                else
                    throw Falha(l.numero,
                                u"orientação inválida \"%1\" (retrato ou paisagem)"_s.arg(valor));
            } else if (chave == u"margens") {
                // One value sets all four margins. Four values follow QMarginsF's order: left,
                // top, right, bottom.
                const QStringList p = valor.split(u' ', Qt::SkipEmptyParts);
                if (p.size() == 1) {
                    const double m = medida(p[0], l.numero);
                    def_->margens = QMarginsF(m, m, m, m);
                } else if (p.size() == 4) {
                    def_->margens = QMarginsF(medida(p[0], l.numero), medida(p[1], l.numero),
                                              medida(p[2], l.numero), medida(p[3], l.numero));
                } else {
                    throw Falha(l.numero,
                                u"margens: uma medida ou quatro (esquerda topo direita base)"_s);
                }
            } else if (chave == u"fonte") {
                // The last word is the size and the words before it form the family. "DejaVu Sans
                // 9" gives the family "DejaVu Sans" at size 9, while a lone "9" or a size of zero
                // is refused.
                const QStringList p = valor.split(u' ', Qt::SkipEmptyParts);
                const auto t = p.size() >= 2 ? numero(p.last()) : std::nullopt;
                if (!t || *t <= 0)
                    throw Falha(l.numero,
                                u"fonte: família e tamanho, por exemplo \"DejaVu Sans 9\""_s);
                def_->familia = p.mid(0, p.size() - 1).join(u' ');
                def_->tamanho = *t;
            } else if (chave == u"dados") {
                // Stored in normal form so it compares directly with source names, which come from
                // normalized section headers.
                def_->dados = normal(valor);
                linhaDados_ = l.numero;
            } else if (chave.startsWith(u"parametro ")) {
                // The key is already lower case, so "parametro Loja = 3" stores "loja" → "3". A
                // later line with the same key replaces the earlier value.
                def_->parametros.insert(chave.mid(10).toLower(), valor);
            } else {
                throw Falha(l.numero, u"chave desconhecida \"%1\""_s.arg(chave));
            }
        }
    }

    static QPageSize papel(const QString& valor, int linha)
    {
        const QString v = normal(valor);
        if (v == u"a4")
            return QPageSize(QPageSize::A4);
        if (v == u"a3")
            return QPageSize(QPageSize::A3);
        if (v == u"a5")
            return QPageSize(QPageSize::A5);
        if (v == u"carta")
            return QPageSize(QPageSize::Letter);
        if (v == u"oficio")
            return QPageSize(QPageSize::Legal);
        // A custom size needs two strictly positive millimetre values. For example, "100 150"
        // gives an exact 100×150 mm page, and a zero in either value falls through to the error.
        const QStringList p = v.split(u' ', Qt::SkipEmptyParts);
        if (p.size() == 2) {
            const double w = medida(p[0], linha), h = medida(p[1], linha);
            if (w > 0 && h > 0)
                return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch);
        }
        throw Falha(linha, u"papel inválido \"%1\""_s.arg(valor));
    }

    // Only the presence of the section turns labels on, even if the section is empty. The altura
    // check in ler() then uses linhaEtiquetas_ as its error line.
    void lerEtiquetas(const Secao& s)
    {
        Etiquetas& e = def_->etiquetas;
        e.ativo = true;
        linhaEtiquetas_ = s.linha;
        for (const Linha& l : s.linhas) {
            const auto [chave, valor] = chaveValor(l);
            // colunas and linhas share one parser and must each be an integer from 1 to 100.
            if (chave == u"colunas" || chave == u"linhas") {
                bool ok = false;
                const int n = valor.toInt(&ok);
                if (!ok || n < 1 || n > 100)
                    throw Falha(l.numero, u"número inválido \"%1\""_s.arg(valor));
                (chave == u"colunas" ? e.colunas : e.linhas) = n;
            } else if (chave == u"largura") {
                e.largura = medida(valor, l.numero);
            } else if (chave == u"altura") {
                e.altura = medida(valor, l.numero);
            } else if (chave == u"espaco horizontal") {
                e.espacoH = medida(valor, l.numero);
            } else if (chave == u"espaco vertical") {
                e.espacoV = medida(valor, l.numero);
            } else {
                throw Falha(l.numero, u"chave desconhecida \"%1\""_s.arg(chave));
            }
        }
    }

    // Builds one data source from a [fonte nome] section. Its body is the SQL, which must be a
    // single SELECT, and named parameters in it are turned into positional ones.
    void lerFonte(const Secao& s)
    {
        Fonte f;
        f.nome = s.nome.mid(6);
        f.linha = s.linha;
        // The name comes from the normalized header, so it is already lower case. Spaces or
        // accented letters in the header make it fail this check.
        if (!nomeSimples(f.nome))
            throw Falha(s.linha,
                        u"nome de fonte inválido \"%1\" (letras, algarismos e _)"_s.arg(f.nome));
        QStringList sql;
        for (const Linha& l : s.linhas)
            sql.append(l.texto);
        const QString texto = sql.join(u'\n');
        // A source whose body is all blank or '#' lines has no SELECT and is refused.
        if (texto.trimmed().isEmpty())
            throw Falha(s.linha, u"a fonte \"%1\" não tem comando SELECT"_s.arg(f.nome));
        // The check runs on the SQL before parameters are replaced, and its error points at the
        // first body line.
        const QString recusa = verificarSelect(texto);
        if (!recusa.isEmpty())
            throw Falha(s.linhas.first().numero, recusa);
        // f.sql holds the query with '?' placeholders, and f.parametros holds their names in the
        // same order, one entry per occurrence.
        f.sql = trocarParametros(texto, &f.parametros);
        // A dotted parameter such as ":clientes.id" must name a source declared above this one,
        // unless the full name is in def_->parametros.
        for (const QString& p : std::as_const(f.parametros)) {
            const qsizetype ponto = p.indexOf(u'.');
            if (ponto > 0 && !fonte(p.left(ponto)) && !def_->parametros.contains(p))
                throw Falha(s.linha, u"parâmetro \":%1\": a fonte \"%2\" deve vir antes"_s.arg(
                                         p, p.left(ponto)));
        }
        def_->fontes.append(f);
    }

    // `:nome` outside quotes and comments becomes `?`; names are collected in order.
    static QString trocarParametros(const QString& sql, QStringList* nomes)
    {
        QString r;
        const qsizetype n = sql.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = sql[i];
            // Quoted text and [bracketed] identifiers are copied whole, so ':' inside them is left
            // alone. An unclosed quote copies the rest of the text.
            if (c == u'\'' || c == u'"' || c == u'[') {
                const QChar fim = c == u'[' ? u']' : c;
                qsizetype j = sql.indexOf(fim, i + 1);
                if (j < 0)
                    j = n - 1;
                r.append(sql.mid(i, j - i + 1));
                i = j;
            } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
                qsizetype j = sql.indexOf(u'\n', i);
                if (j < 0)
                    j = n;
                r.append(sql.mid(i, j - i));
                i = j - 1;
            } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
                r.append(u"::"_s);
                ++i;
            } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
                qsizetype j = i + 1;
                while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'.'))
                    ++j;
                QString nome = sql.mid(i + 1, j - i - 1);
                // A trailing dot is not part of the name. For example, ":loja." yields the name
                // "loja", and j steps back so the dot is copied after the '?'.
                while (nome.endsWith(u'.')) {
                    nome.chop(1);
                    --j;
                }
                nomes->append(nome.toLower());
                r.append(u'?');
                i = j - 1;
            } else {
                r.append(c);
            }
        }
        return r;
    }

    // The group itself was created in the first pass, so grupo() always finds it here. This only
    // fills in its key column.
    void lerGrupo(const Secao& s)
    {
        Grupo& g = grupo(s.nome.mid(6), s.linha);
        for (const Linha& l : s.linhas) {
            const auto [chave, valor] = chaveValor(l);
            if (chave == u"chave")
                g.chave = valor;
            else
                throw Falha(l.numero, u"chave desconhecida \"%1\""_s.arg(chave));
        }
    }

    // Marks the band present and reads its lines. A line either starts with an element keyword or
    // is a "key = value" setting.
    void lerBanda(const Secao& s, Banda& b)
    {
        b.presente = true;
        b.linha = s.linha;
        for (const Linha& l : s.linhas) {
            const QString t = l.texto.trimmed();
            // The first word is compared in normal form, so "Código" and "codigo" both start a
            // barcode element.
            const QString primeira = normal(t.section(u' ', 0, 0));
            if (primeira == u"texto" || primeira == u"figura" || primeira == u"linha" ||
                primeira == u"caixa" || primeira == u"codigo" || primeira == u"barra") {
                b.elementos.append(lerElemento(t, primeira, l.numero));
                continue;
            }
            // A line that is not an element needs an '='. If a '|' comes before the first '=', the
            // line is reported as an unknown element rather than a bad setting.
            const qsizetype igual = t.indexOf(u'='), barra = t.indexOf(u'|');
            if (igual < 0 || (barra >= 0 && barra < igual))
                throw Falha(l.numero, u"elemento desconhecido \"%1\""_s.arg(t.section(u' ', 0, 0)));
            const auto [chave, valor] = chaveValor(l);
            if (chave == u"altura")
                b.altura = medida(valor, l.numero);
            else if (chave == u"nova pagina")
                b.novaPagina = simNao(valor, l.numero);
            else if (chave == u"imprimir se")
                b.condicao = lerCondicao(valor, l.numero);
            else if (chave == u"repetir" && &b == &def_->detalhe) {
                // Only the detail band accepts "repetir". Its value is kept as written, and it
                // counts as a use of the main source.
                b.repetir = valor;
                marcarPrincipal(l.numero);
            } else
                throw Falha(l.numero, u"chave desconhecida \"%1\""_s.arg(chave));
        }
    }

    // A condition must be exactly one field with no literal text around it. "{obs}" passes, but "x
    // {obs}" or "{a}{b}" fail.
    Modelo lerCondicao(const QString& valor, int linha)
    {
        Modelo m = lerModelo(valor, linha);
        if (m.campos.size() != 1 || m.partes.size() != 1)
            throw Falha(linha, u"condição deve ser um único campo, por exemplo {obs}"_s);
        return m;
    }

    // Splits an element head into words on whitespace. Spaces inside double quotes or braces do
    // not split, and the quote marks themselves are dropped. For example, `familia="DejaVu Sans"`
    // gives the single token `familia=DejaVu Sans`, and `""` gives an empty token.
    static QStringList fichas(const QString& s, int linha)
    {
        QStringList r;
        QString atual;
        bool aspas = false, tem = false;
        int chaves = 0;
        for (QChar c : s) {
            // Braces are counted before the quote test, so a '"' between braces is kept as an
            // ordinary character.
            if (c == u'{')
                ++chaves;
            else if (c == u'}' && chaves > 0)
                --chaves;
            if (c == u'"' && chaves == 0) {
                aspas = !aspas;
                tem = true;
            } else if (c.isSpace() && !aspas && chaves == 0) {
                if (tem)
                    r.append(atual);
                atual.clear();
                tem = false;
            } else {
                atual.append(c);
                tem = true;
            }
        }
        if (aspas)
            throw Falha(linha, u"aspas sem fechamento"_s);
        if (tem)
            r.append(atual);
        return r;
    }

    // Builds one drawable element from a band line of the form "kind x y w h options | content".
    // Everything before the first '|' is the head, and everything after it is the content.
    Elemento lerElemento(const QString& t, const QString& tipo, int linha)
    {
        Elemento e;
        e.linha = linha;
        e.tipo = tipo == u"texto"    ? Elemento::Tipo::Texto
                 : tipo == u"figura" ? Elemento::Tipo::Figura
                 : tipo == u"linha"  ? Elemento::Tipo::Linha
                 : tipo == u"codigo" ? Elemento::Tipo::Codigo
                 : tipo == u"barra"  ? Elemento::Tipo::Barra
                                     : Elemento::Tipo::Caixa;
        // codigo is a barcode and barraDados is a data bar. Text, figure, barcode and bar take
        // content after '|', while line and box must not have any.
        const bool codigo = e.tipo == Elemento::Tipo::Codigo,
                   barraDados = e.tipo == Elemento::Tipo::Barra;
        const bool comModelo = e.tipo == Elemento::Tipo::Texto ||
                               e.tipo == Elemento::Tipo::Figura || codigo || barraDados;
        const qsizetype barra = t.indexOf(u'|');
        if (comModelo && barra < 0)
            throw Falha(linha, u"falta \"| conteúdo\" em %1"_s.arg(tipo));
        if (!comModelo && barra >= 0)
            throw Falha(linha, u"%1 não tem conteúdo (\"|\")"_s.arg(tipo));
        // The whole line is t, so only the first '|' splits head from content. Later '|'
        // characters stay in the content.
        const QString cabeca = barra >= 0 ? t.left(barra) : t;
        QStringList f = fichas(cabeca, linha);
        // The first token is the element keyword already matched by lerBanda.
        f.removeFirst();
        // The first four remaining tokens are the geometry, and every later token is an option.
        if (f.size() < 4)
            throw Falha(linha, u"%1 pede quatro medidas (x y largura altura)"_s.arg(tipo));
        double v[4];
        for (int i = 0; i < 4; ++i) {
            const auto n = numero(f[i]);
            if (!n)
                throw Falha(linha, u"medida inválida \"%1\""_s.arg(f[i]));
            if (*n < 0 || *n > 2000)
                throw Falha(linha, u"medida fora da página \"%1\""_s.arg(f[i]));
            v[i] = *n;
        }
        // For a line the four numbers are two end points (x1 y1 x2 y2). For every other kind they
        // are x, y, width and height.
        if (e.tipo == Elemento::Tipo::Linha)
            e.caixa = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
        else
            e.caixa = QRectF(v[0], v[1], v[2], v[3]);
        if (comModelo)
            e.modelo = lerModelo(t.mid(barra + 1).trimmed(), linha);
        // A figure's content must be exactly one field, because the image is taken from that one
        // value.
        if (e.tipo == Elemento::Tipo::Figura &&
            (e.modelo.campos.size() != 1 || e.modelo.partes.size() != 1))
            throw Falha(linha, u"figura pede um único campo, por exemplo {figura}"_s);
        if ((codigo || barraDados) && e.modelo.vazio())
            throw Falha(linha, u"%1 pede um conteúdo depois de \"|\""_s.arg(tipo));

        // Alignment starts as left and vertically centred. The last horizontal word and the last
        // vertical word given win, and they are combined into one value at the end.
        Qt::Alignment h = Qt::AlignLeft, vert = Qt::AlignVCenter;
        // Options without '=' are flags, and options with '=' are settings. Keys are compared in
        // normal form, so "Itálico" works.
        for (qsizetype i = 4; i < f.size(); ++i) {
            const QString& o = f[i];
            const qsizetype igual = o.indexOf(u'=');
            const QString chave = normal(igual >= 0 ? o.left(igual) : o);
            const QString valor = igual >= 0 ? o.mid(igual + 1) : QString();
            if (igual < 0) {
                if (chave == u"negrito")
                    e.negrito = true;
                else if (chave == u"italico")
                    e.italico = true;
                else if (chave == u"sublinhado")
                    e.sublinhado = true;
                else if (chave == u"esquerda")
                    h = Qt::AlignLeft;
                else if (chave == u"centro")
                    h = Qt::AlignHCenter;
                else if (chave == u"direita")
                    h = Qt::AlignRight;
                else if (chave == u"topo")
                    vert = Qt::AlignTop;
                else if (chave == u"meio")
                    vert = Qt::AlignVCenter;
                else if (chave == u"base")
                    vert = Qt::AlignBottom;
                else if (chave == u"quebra")
                    e.quebra = true;
                else if (chave == u"cresce")
                    e.cresce = e.quebra = true;
                else if (chave == u"borda")
                    e.borda = true;
                else if (chave == u"reduz")
                    e.reduz = true;
                else if (chave == u"legivel" && codigo)
                    e.legivel = true;
                else
                    throw Falha(linha, u"opção desconhecida \"%1\""_s.arg(o));
            } else if (chave == u"tamanho") {
                // The font size must be greater than 0 and at most 200.
                const auto n = numero(valor);
                if (!n || *n <= 0 || *n > 200)
                    throw Falha(linha, u"tamanho inválido \"%1\""_s.arg(valor));
                e.tamanho = *n;
            } else if (chave == u"familia") {
                e.familia = valor;
            } else if (chave == u"espessura") {
                e.espessura = medida(valor, linha);
            } else if (chave == u"cor" || chave == u"fundo") {
                // Colours use whatever QColor::fromString accepts, such as "#ff0000" or "red".
                const QColor c = QColor::fromString(valor);
                if (!c.isValid())
                    throw Falha(linha, u"cor inválida \"%1\""_s.arg(valor));
                (chave == u"cor" ? e.cor : e.fundo) = c;
            } else if (chave == u"se") {
                e.condicao = lerCondicao(valor, linha);
            } else if (chave == u"tipo" && codigo) {
                const QString v = normal(valor);
                if (v == u"code128")
                    e.simbologia = Simbologia::Code128;
                else if (v == u"qr")
                    e.simbologia = Simbologia::Qr;
                else if (v == u"datamatrix")
                    e.simbologia = Simbologia::DataMatrix;
                else
                    throw Falha(
                        linha,
                        u"tipo de código desconhecido \"%1\" (code128, qr ou datamatrix)"_s.arg(
                            valor));
            } else if (chave == u"escala" && barraDados) {
                // Scale is either one field, read per row, or a fixed positive number of
                // millimetres.
                if (valor.trimmed().startsWith(u'{')) {
                    e.escalaCampo = lerModelo(valor, linha);
                    if (e.escalaCampo.campos.size() != 1 || e.escalaCampo.partes.size() != 1)
                        throw Falha(
                            linha, u"escala inválida \"%1\" (milímetros ou um campo)"_s.arg(valor));
                } else {
                    const auto n = numero(valor);
                    if (!n || *n <= 0)
                        throw Falha(
                            linha, u"escala inválida \"%1\" (milímetros ou um campo)"_s.arg(valor));
                    e.escala = *n;
                }
            } else {
                throw Falha(linha, u"opção desconhecida \"%1\""_s.arg(o));
            }
        }
        // This runs after all options, so "legivel" and "tipo=" may come in either order.
        if (e.legivel && e.simbologia != Simbologia::Code128)
            throw Falha(linha, u"legivel só vale para code128"_s);
        // "cresce" also sets quebra in its own branch, and here it forces top alignment,
        // overriding any vertical word.
        if (e.cresce)
            vert = Qt::AlignTop;
        e.alinhamento = h | vert;
        return e;
    }

    // Splits a template into parts. Each part is either literal text (index -1) or a reference to
    // a field by its index in m.campos. For example, "Total: {soma(valor):#,##0.00}" gives the
    // parts ("Total: ", -1) and ("", 0), plus one field.
    Modelo lerModelo(const QString& s, int linha)
    {
        Modelo m;
        QString literal;
        auto fecharLiteral = [&] {
            if (!literal.isEmpty())
                m.partes.append({literal, -1});
            literal.clear();
        };
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            // "{{" and "}}" are escapes for literal braces.
            if (c == u'{' && i + 1 < s.size() && s[i + 1] == u'{') {
                literal.append(u'{');
                ++i;
            } else if (c == u'}' && i + 1 < s.size() && s[i + 1] == u'}') {
                literal.append(u'}');
                ++i;
            } else if (c == u'{') {
                const qsizetype fim = s.indexOf(u'}', i + 1);
                if (fim < 0)
                    throw Falha(linha, u"campo sem \"}\""_s);
                fecharLiteral();
                m.campos.append(lerCampo(s.mid(i + 1, fim - i - 1), linha));
                // Pending literal text is closed first, so the parts stay in the same order as the
                // text.
                m.partes.append({QString(), int(m.campos.size() - 1)});
                i = fim;
            } else if (c == u'}') {
                throw Falha(linha, u"\"}\" sem \"{\" (escreva }} para uma chave)"_s);
            } else {
                literal.append(c);
            }
        }
        fecharLiteral();
        return m;
    }

    // Decides what a field is. It tries an aggregate function, then a special name, then
    // "source.column", and otherwise treats it as a column of the main source.
    Campo lerCampo(const QString& texto, int linha)
    {
        Campo c;
        c.linha = linha;
        QString nome = texto;
        // The first ':' separates the format, so "{data:dd/mm/aa}" has the name "data" and the
        // format "dd/mm/aa".
        const qsizetype dois = texto.indexOf(u':');
        if (dois >= 0) {
            nome = texto.left(dois);
            c.formato = texto.mid(dois + 1).trimmed();
            if (!formatoValido(c.formato))
                throw Falha(linha, u"formato desconhecido \"%1\""_s.arg(c.formato));
        }
        nome = nome.trimmed();
        if (nome.isEmpty())
            throw Falha(linha, u"campo vazio {}"_s);
        const QString n = normal(nome);

        // Function names are matched on the normal form, so "Soma (Valor)" matches. The column
        // argument is then cut from the original spelling.
        static const QRegularExpression funcao(
            u"^(soma|conta|media|minimo|maximo)\\s*\\((.*)\\)$"_s);
        const auto mf = funcao.match(n);
        if (mf.hasMatch()) {
            const QString f = mf.captured(1);
            // The argument lies between the first '(' and the last ')'. For example,
            // "soma(itens.total)" gives "itens.total" before colunaPrincipal strips a main-source
            // prefix.
            const qsizetype abre = nome.indexOf(u'(');
            const QString arg = nome.mid(abre + 1, nome.lastIndexOf(u')') - abre - 1).trimmed();
            c.tipo = f == u"soma"     ? Campo::Tipo::Soma
                     : f == u"conta"  ? Campo::Tipo::Conta
                     : f == u"media"  ? Campo::Tipo::Media
                     : f == u"minimo" ? Campo::Tipo::Minimo
                                      : Campo::Tipo::Maximo;
            if (c.tipo == Campo::Tipo::Conta) {
                if (!arg.isEmpty())
                    throw Falha(linha, u"conta() não leva coluna"_s);
            } else if (arg.isEmpty()) {
                throw Falha(linha, u"%1() pede uma coluna"_s.arg(f));
            }
            // Aggregates always work on the main source, even conta() with no argument, so they
            // all count as a use of it.
            c.coluna = colunaPrincipal(arg);
            marcarPrincipal(linha);
            return c;
        }
        // Special names are matched in normal form, so "{Página}" is the page number. A column
        // named like one of these cannot be reached without a source prefix.
        static const QHash<QString, Campo::Tipo> especiais = {
            {u"pagina"_s, Campo::Tipo::Pagina}, {u"paginas"_s, Campo::Tipo::Paginas},
            {u"numero"_s, Campo::Tipo::Numero}, {u"copia"_s, Campo::Tipo::Copia},
            {u"copias"_s, Campo::Tipo::Copias}, {u"data"_s, Campo::Tipo::Data},
            {u"hora"_s, Campo::Tipo::Hora},     {u"titulo"_s, Campo::Tipo::Titulo},
        };
        if (especiais.contains(n)) {
            c.tipo = especiais.value(n);
            return c;
        }
        // A prefix counts as a source only if it is declared. "{x.y}" with an unknown x falls
        // through to a plain column named "x.y".
        const qsizetype ponto = nome.indexOf(u'.');
        if (ponto > 0) {
            const QString f = normal(nome.left(ponto));
            if (fonte(f)) {
                c.coluna = nome.mid(ponto + 1).trimmed();
                // Naming the main source explicitly gives the same kind of field as a bare column
                // name. Any other source becomes ColunaFonte, with the source name kept in normal
                // form.
                if (f == def_->dados) {
                    c.tipo = Campo::Tipo::Coluna;
                    marcarPrincipal(linha);
                } else {
                    c.tipo = Campo::Tipo::ColunaFonte;
                    c.fonte = f;
                }
                return c;
            }
        }
        // A bare name is a main-source column, kept as written rather than in normal form.
        c.tipo = Campo::Tipo::Coluna;
        c.coluna = nome;
        marcarPrincipal(linha);
        return c;
    }

    // Removes "dados." from an aggregate argument when it names the main source. Any other text is
    // returned unchanged.
    QString colunaPrincipal(const QString& arg) const
    {
        const qsizetype ponto = arg.indexOf(u'.');
        if (ponto > 0 && normal(arg.left(ponto)) == def_->dados && !def_->dados.isEmpty())
            return arg.mid(ponto + 1).trimmed();
        return arg;
    }

    // Only the first use is kept, so the error in ler() points at the earliest field that needs
    // the main source.
    void marcarPrincipal(int linha)
    {
        if (usaPrincipal_ == 0)
            usaPrincipal_ = linha;
    }

    // Not owned; lerTexto keeps the Definicao alive for the whole parse.
    Definicao* def_;
    // Line of "dados =", used when that source is not declared.
    int linhaDados_ = 0;
    int linhaEtiquetas_ = 0;
    int usaPrincipal_ = 0; // first line with a field of the main source
};

} // namespace

// `arquivo` is stored in the definition, used in every error message, and also supplies the
// default title.
db::ResultadoDe<Definicao> lerTexto(const QString& texto, const QString& arquivo)
{
    Definicao def;
    def.arquivo = arquivo;
    try {
        // On success the filled definition is returned. On the first Falha it is discarded, and
        // only the message comes back.
        Leitor(&def).ler(texto);
        return def;
    } catch (const Falha& f) {
        return db::Resultado::falha(u"%1, linha %2: %3."_s.arg(arquivo).arg(f.linha).arg(f.texto));
    }
}

// Errors name only the file, not its folder. The content is read whole and decoded as UTF-8.
db::ResultadoDe<Definicao> lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    const QString nome = QFileInfo(caminho).fileName();
    if (!f.open(QIODevice::ReadOnly))
        return db::Resultado::falha(
            u"Não foi possível abrir o relatório %1: %2"_s.arg(nome, f.errorString()));
    const QByteArray bytes = f.readAll();
    return lerTexto(QString::fromUtf8(bytes), nome);
}

// Returns an empty string when `sql` is one SELECT without any listed write or schema word outside
// quotes and comments. Otherwise it returns the reason in Portuguese, ready to show.
QString verificarSelect(const QString& sql)
{
    // Reduce to the text outside comments and quotes, then look at its words.
    QString fora;
    const qsizetype n = sql.size();
    int comandos = 0;
    bool aposPontoVirgula = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype j = sql.indexOf(u'\n', i);
            i = j < 0 ? n : j;
            fora.append(u' ');
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype j = sql.indexOf(u"*/"_s, i + 2);
            if (j < 0)
                return u"comentário /* sem fechamento"_s;
            i = j + 1;
            fora.append(u' ');
            continue;
        }
        // Quoted text is replaced by " x ", so words inside strings such as 'delete' are not
        // checked. A quote after a ';' is a second statement.
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar fim = c == u'[' ? u']' : c;
            const qsizetype j = sql.indexOf(fim, i + 1);
            if (j < 0)
                return u"aspas sem fechamento no comando SQL"_s;
            i = j;
            fora.append(u" x "_s);
            if (aposPontoVirgula)
                return u"um só comando SELECT por fonte"_s;
            continue;
        }
        // A trailing ';' is allowed. Any non-space character after it means a second statement and
        // is refused.
        if (c == u';') {
            ++comandos;
            aposPontoVirgula = true;
            fora.append(u' ');
            continue;
        }
        if (!c.isSpace() && aposPontoVirgula)
            return u"um só comando SELECT por fonte"_s;
        fora.append(c);
    }
    Q_UNUSED(comandos);
    // The first word must be "select" in any case, so a statement starting with WITH or a
    // parenthesis is refused.
    static const QRegularExpression primeira(u"^\\s*([A-Za-z]+)"_s);
    const auto m = primeira.match(fora);
    if (!m.hasMatch() || m.captured(1).compare(u"select"_s, Qt::CaseInsensitive) != 0)
        return u"só comandos SELECT são aceitos nas fontes de dados"_s;
    // Whole words only, so a column such as "created_at" or "updated" passes, but "SELECT * INTO
    // t" is refused.
    static const QRegularExpression proibidas(
        u"\\b(insert|update|delete|drop|create|alter|attach|detach|pragma|vacuum|reindex|grant|revoke|truncate|into)\\b"_s,
        QRegularExpression::CaseInsensitiveOption);
    const auto p = proibidas.match(fora);
    if (p.hasMatch())
        return u"o comando SELECT não pode conter \"%1\""_s.arg(p.captured(1));
    return {};
}

// Looks up `nome` directly inside `pasta`. An empty result means not found, and names with a path
// separator, "." or ".." are refused so the lookup never leaves the folder.
QString localizarArquivo(const QString& pasta, const QString& nome)
{
    if (pasta.isEmpty() || nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') ||
        nome == u"." || nome == u"..")
        return {};
    const QDir d(pasta);
    const QString exato = d.filePath(nome);
    // The exact spelling is tried first. Case-insensitive matching is only the fallback for file
    // systems where case matters.
    if (QFileInfo(exato).isFile())
        return exato;
    // Hidden files are included. If several names differ only in case, the first one in entryList
    // order is returned.
    const QStringList todos = d.entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : todos)
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    return {};
}

} // namespace report
