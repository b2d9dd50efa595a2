/*
 * Imports a price list from a CSV or XLSX file into the profile, accessory or glass table.
 * lerListaPrecos turns the file into rows of cells, adivinharColunas guesses the code, price and
 * cost columns from the first line, and preverImportacao matches each line's code against the
 * table to build a PreviaPrecos of changes, unknown codes and unreadable values. aplicarImportacao
 * then writes every change, plus one log row per change under a single new import number, inside
 * one transaction. The CSV path detects the encoding and the separator itself, while the XLSX path
 * reads the archive with libzip and its XML with QXmlStreamReader.
 */
#include "db/importacaoprecos.h"

#include "db/conexao.h"
#include "platform/ui/numeros.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// ---- numbers -------------------------------------------------------------

std::optional<double> positivo(double x)
{
    // NaN, infinities and negatives are refused; zero is accepted as a price.
    if (!std::isfinite(x) || x < 0)
        return std::nullopt;
    return x;
}

// ---- CSV -----------------------------------------------------------------

QString decodificar(QByteArray bytes)
{
    // The UTF-8 byte order mark is dropped so that it does not end up glued to the first cell.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The whole buffer is decoded in one go. Any invalid UTF-8 sequence makes the file be read as
    // Latin-1 instead, so a single-byte file still loads with its accents.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return QString::fromLatin1(bytes);
}

// The separator of the first lines: the one found most often outside quotes.
QChar separadorDe(const QString& texto)
{
    // Only the first 20 lines are counted. With no candidate found at all, ';' is returned.
    const QChar candidatos[] = {u';', u'\t', u','};
    int contagem[3] = {0, 0, 0};
    bool aspas = false;
    int linhas = 0;
    // Quotes toggle a flag, so a comma in "1,50" or a line break inside quotes is neither counted
    // nor ends a line.
    for (const QChar c : texto) {
        if (c == u'"')
            aspas = !aspas;
        else if (!aspas && c == u'\n' && ++linhas >= 20)
            break;
        else if (!aspas)
            for (int i = 0; i < 3; ++i)
                if (c == candidatos[i])
                    ++contagem[i];
    }
    // Only a strictly greater count replaces the best, so ties go to the earlier candidate. For
    // example, 3 semicolons and 3 commas give ';'.
    int melhor = 0;
    for (int i = 1; i < 3; ++i)
        if (contagem[i] > contagem[melhor])
            melhor = i;
    return candidatos[melhor];
}

// A field is quoted only when its quote comes before any non-blank character, and a doubled quote
// inside it is one literal quote. Quoted fields keep their spaces and unquoted ones are trimmed.
// For example, "a""b";c gives a"b and c, while x"y stays x"y.
QList<QVariantList> lerCsv(const QString& texto)
{
    const QChar sep = separadorDe(texto);
    QList<QVariantList> linhas;
    QVariantList linha;
    QString campo;
    bool aspas = false, citado = false;
    auto fecharCampo = [&] {
        linha << (citado ? campo : campo.trimmed());
        campo.clear();
        citado = false;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            if (c == u'"') {
                if (i + 1 < texto.size() && texto.at(i + 1) == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                campo += c;
            }
        } else if (c == u'"' && campo.trimmed().isEmpty()) {
            campo.clear();
            aspas = citado = true;
        } else if (c == sep) {
            fecharCampo();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            fecharCampo();
            linhas << linha;
            linha.clear();
        } else {
            campo += c;
        }
    }
    // The last line is kept even without a final line break. A file that ends in a line break gets
    // no extra empty row.
    if (!campo.isEmpty() || !linha.isEmpty()) {
        fecharCampo();
        linhas << linha;
    }
    return linhas;
}

// ---- XLSX ----------------------------------------------------------------

struct Zip {
    // Owns the archive handle. zip_discard closes it without writing anything back.
    zip_t* z = nullptr;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
    // The entry's bytes; nullopt when it is not in the archive.
    std::optional<QByteArray> ler(const char* nome) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose size libzip cannot report is treated as absent.
        if (zip_stat(z, nome, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        // A list of prices is small; a huge entry is not one.
        if (st.size > 256u * 1024u * 1024u)
            return std::nullopt;
        zip_file_t* f = zip_fopen(z, nome, 0);
        if (!f)
            return std::nullopt;
        // The buffer is sized for the whole entry and read once. A short read fails instead of
        // giving a truncated entry.
        QByteArray b(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t n = zip_fread(f, b.data(), st.size);
        zip_fclose(f);
        if (n < 0 || zip_uint64_t(n) != st.size)
            return std::nullopt;
        return b;
    }
};

// Each <si> becomes one string made of all its <t> runs, since rich text splits it into several
// runs. Text inside <rPh> phonetic runs is skipped by tracking their depth. A list index is the
// number that a cell of type s refers to.
QStringList textosCompartilhados(const QByteArray& xml)
{
    QStringList r;
    QXmlStreamReader x(xml);
    QString atual;
    int profundidadeRph = 0;
    bool dentro = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"si") {
                dentro = true;
                atual.clear();
            } else if (x.name() == u"rPh") {
                ++profundidadeRph;
            } else if (x.name() == u"t" && dentro && profundidadeRph == 0) {
                atual += x.readElementText();
            }
        } else if (x.isEndElement()) {
            if (x.name() == u"si") {
                r << atual;
                dentro = false;
            } else if (x.name() == u"rPh") {
                --profundidadeRph;
            }
        }
    }
    return r;
}

// The first sheet's entry: workbook.xml's first <sheet>, through its relation.
QByteArray primeiraAba(const Zip& zip)
{
    // rid is the id attribute of the first <sheet>, matched by local name so the r: prefix does
    // not matter.
    const auto livro = zip.ler("xl/workbook.xml");
    const auto relacoes = zip.ler("xl/_rels/workbook.xml.rels");
    if (livro && relacoes) {
        QString rid;
        QXmlStreamReader x(*livro);
        while (!x.atEnd() && rid.isEmpty())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet")
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == u"id")
                        rid = a.value().toString();
        // The Relationship with that Id gives the target, which is relative to xl/ unless it
        // starts with '/'. For example, worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
        QXmlStreamReader r(*relacoes);
        while (!rid.isEmpty() && !r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship" &&
                r.attributes().value(QStringLiteral("Id")) == rid) {
                QString alvo = r.attributes().value(QStringLiteral("Target")).toString();
                if (alvo.startsWith(u'/'))
                    alvo = alvo.mid(1);
                else
                    alvo = u"xl/"_s + alvo;
                return alvo.toUtf8();
            }
        }
    }
    // Any missing part or unmatched id falls back to this path.
    return QByteArrayLiteral("xl/worksheets/sheet1.xml");
}

// Converts the leading letters of a reference to a 0-based column. "C7" gives 3, so 2, and "AA1"
// gives 1·26+1 = 27, so 26. A reference with no leading letter gives -1.
int colunaDaReferencia(QStringView ref)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i)
        col = col * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
    return i == 0 ? -1 : col - 1;
}

ResultadoDe<QList<QVariantList>> lerXlsx(const QString& arquivo)
{
    const auto ilegivel = [&](const QString& porque) {
        return Resultado::falha(u"Não foi possível ler a planilha %1: %2"_s.arg(arquivo, porque));
    };
    int erro = 0;
    Zip zip;
    // QFile::encodeName gives the file name in the local 8-bit form that zip_open expects.
    zip.z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!zip.z)
        return ilegivel(u"não é um arquivo .xlsx."_s);
    // The shared-strings part is optional. Without it, every cell of type s reads as an empty
    // string.
    QStringList compartilhados;
    if (const auto s = zip.ler("xl/sharedStrings.xml"))
        compartilhados = textosCompartilhados(*s);
    const QByteArray nomeAba = primeiraAba(zip);
    const auto aba = zip.ler(nomeAba.constData());
    if (!aba)
        return ilegivel(u"a primeira aba não foi encontrada."_s);
    QList<QVariantList> linhas;
    QXmlStreamReader x(*aba);
    int linhaAtual = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        // The r attribute of a row is 1-based, and a row without it follows the previous one.
        // Skipped rows become empty lists, so a list index equals the sheet row minus one, up to
        // 1048576 rows.
        if (x.name() == u"row") {
            bool ok = false;
            const int r = x.attributes().value(QStringLiteral("r")).toInt(&ok);
            linhaAtual = ok ? r - 1 : linhaAtual + 1;
            // Rows left out of the file are empty lines of the sheet.
            while (linhas.size() <= linhaAtual && linhas.size() < 1048576)
                linhas << QVariantList();
        } else if (x.name() == u"c" && linhaAtual >= 0) {
            // Cells that come before any <row> are ignored.
            const QString tipo = x.attributes().value(QStringLiteral("t")).toString();
            // A cell without a usable reference goes after the last cell of its row. Columns past
            // 16383 are dropped.
            int col = colunaDaReferencia(x.attributes().value(QStringLiteral("r")));
            QVariantList& linha = linhas[linhaAtual];
            if (col < 0)
                col = int(linha.size());
            if (col > 16383)
                continue;
            QString v;
            QString inline_;
            // Reads the cell's children up to its closing </c>. <v> holds the value or the
            // shared-string index, and <t> holds the runs of an inline string.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == u"c")
                    break;
                if (x.isStartElement() && x.name() == u"v")
                    v = x.readElementText();
                else if (x.isStartElement() && x.name() == u"t")
                    inline_ += x.readElementText();
            }
            QVariant valor;
            // Type s looks up the shared strings, and an index out of range gives an empty string.
            // str, e and b keep the raw text. Any other type, including none, becomes a double
            // when it parses and stays raw text otherwise.
            if (tipo == u"s") {
                bool ok = false;
                const int i = v.toInt(&ok);
                valor =
                    ok && i >= 0 && i < compartilhados.size() ? compartilhados.at(i) : QString();
            } else if (tipo == u"inlineStr") {
                valor = inline_;
            } else if (tipo == u"str" || tipo == u"e" || tipo == u"b") {
                valor = v;
            } else {
                bool ok = false;
                const double d = v.toDouble(&ok);
                valor = ok ? QVariant(d) : QVariant(v);
            }
            // Gaps before the column are filled with empty strings, so a missing cell reads as
            // empty text.
            while (linha.size() <= col)
                linha << QVariant(QString());
            linha[col] = valor;
        }
    }
    // A malformed sheet fails as a whole instead of returning the rows read so far.
    if (x.hasError())
        return ilegivel(x.errorString());
    return linhas;
}

// ---- matching ------------------------------------------------------------

QString semAcento(QString s)
{
    // Splits accented letters into the base letter plus combining marks and drops the marks, then
    // lower-cases and collapses blanks. For example, "  Acessórios " becomes "acessorios".
    s = s.normalized(QString::NormalizationForm_D);
    QString r;
    for (const QChar c : s)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toLower().simplified();
}

QString textoCelula(const QVariantList& linha, int coluna)
{
    if (coluna < 0 || coluna >= linha.size())
        return {};
    const QVariant& v = linha.at(coluna);
    // Other fractional values keep up to 15 significant digits, so 12.5 gives "12.5". Every other
    // cell gives its trimmed text.
    if (v.typeId() == QMetaType::Double) {
        // A code typed as a number in the spreadsheet: 1234, not 1234.0.
        const double d = v.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString().trimmed();
}

// One code of the target table: its current price and cost, and the key of every row carrying that
// code, all of which receive the new value.
struct Alvo {
    QString codigo;
    QString descricao;
    double preco = 0;
    double custo = 0;
    QVariantList chaves;
};

// Every row of the table by its code (lower case).
ResultadoDe<QHash<QString, Alvo>> lerAlvos(const QSqlDatabase& banco, const OpcoesImportacao& o)
{
    // Each query returns code, description, price, cost and key in that order. Profiles and
    // accessories select a constant 0 as cost, and glass uses its name as code, description and
    // key. For accessories, the code column is the one chosen by codigoAcessorio.
    QString sql;
    switch (o.tabela) {
    case TabelaPrecos::Perfis:
        sql = u"SELECT "_s + id(u"perfil") + u", "_s + id(u"perfil") + u", "_s + id(u"peso") +
              u", 0, "_s + id(u"codigo perfil") + u" FROM "_s + id(u"perfil") + u" ORDER BY "_s +
              id(u"medida") + u", "_s + id(u"codigo perfil");
        break;
    case TabelaPrecos::Acessorios: {
        const char16_t* coluna = o.codigoAcessorio == CodigoAcessorio::Alcoa     ? u"alcoa"
                                 : o.codigoAcessorio == CodigoAcessorio::Udineze ? u"udineze"
                                 : o.codigoAcessorio == CodigoAcessorio::Fermax  ? u"fermax"
                                                                                 : u"alcan";
        sql = u"SELECT "_s + id(coluna) + u", "_s + id(u"descrição") + u", "_s + id(u"precocusto") +
              u", 0, "_s + id(u"código acessorio") + u" FROM "_s + id(u"acessorios") +
              u" ORDER BY "_s + id(u"código acessorio");
        break;
    }
    case TabelaPrecos::Vidros:
        sql = u"SELECT "_s + id(u"vidro") + u", "_s + id(u"vidro") + u", "_s + id(u"Preco") +
              u", "_s + id(u"Preco de custo") + u", "_s + id(u"vidro") + u" FROM "_s +
              id(u"precos vidros");
        break;
    }
    ResultadoDe<QSqlQuery> q = consultar(banco, sql);
    if (!q)
        return q.estado();
    QHash<QString, Alvo> alvos;
    while (q->next()) {
        // Codes are trimmed, and rows without a code are skipped. The first row of a code supplies
        // description, price and cost, and later rows with the same code only add their key.
        const QString codigo = q->value(0).toString().trimmed();
        if (codigo.isEmpty())
            continue;
        auto it = alvos.find(codigo.toLower());
        if (it == alvos.end()) {
            Alvo a;
            a.codigo = codigo;
            a.descricao = q->value(1).toString();
            a.preco = q->value(2).toDouble();
            a.custo = q->value(3).toDouble();
            it = alvos.insert(codigo.toLower(), a);
        }
        it->chaves << q->value(4);
    }
    return alvos;
}

QString campoPreco(TabelaPrecos t)
{
    // The column that receives the main price; for profiles this is peso.
    return t == TabelaPrecos::Perfis       ? u"peso"_s
           : t == TabelaPrecos::Acessorios ? u"precocusto"_s
                                           : u"Preco"_s;
}

bool mesmoPreco(double a, double b)
{
    // Differences below 0.00005 count as unchanged; for example, 12.34561 against 12.3456 is the
    // same price.
    return std::fabs(a - b) < 0.00005;
}

} // namespace

std::optional<TabelaPrecos> tabelaPrecosDeNome(const QString& nome)
{
    // Accents, case and outer blanks are ignored, so "Acessórios" matches.
    const QString n = semAcento(nome);
    if (n == u"perfis")
        return TabelaPrecos::Perfis;
    if (n == u"acessorios")
        return TabelaPrecos::Acessorios;
    if (n == u"vidros")
        return TabelaPrecos::Vidros;
    return std::nullopt;
}

QString nomeTabelaPrecos(TabelaPrecos t)
{
    return t == TabelaPrecos::Perfis       ? u"perfis"_s
           : t == TabelaPrecos::Acessorios ? u"acessorios"_s
                                           : u"vidros"_s;
}

std::optional<double> lerNumeroBr(const QVariant& celula)
{
    // Numeric cells from XLSX skip text parsing and only go through positivo.
    if (celula.typeId() == QMetaType::Double || celula.typeId() == QMetaType::Int ||
        celula.typeId() == QMetaType::LongLong)
        return positivo(celula.toDouble());
    // The program's one reader of typed numbers: "1.234,56", "R$ 12,50",
    // "12.50"; a price below zero is no price.
    const std::optional<double> x = ui::lerNumeroDigitado(celula.toString());
    if (!x)
        return std::nullopt;
    return positivo(*x);
}

ResultadoDe<QList<QVariantList>> lerListaPrecos(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return Resultado::falha(
            u"Não foi possível abrir a tabela de preços %1: %2"_s.arg(arquivo, f.errorString()));
    // The zip local-header signature in the first four bytes means XLSX; anything else is read as
    // text.
    const QByteArray inicio = f.peek(4);
    if (inicio.startsWith("PK\x03\x04")) {
        f.close();
        return lerXlsx(arquivo);
    }
    // A text list is small; a huge file is not one.
    if (f.size() > 64 * 1024 * 1024)
        return Resultado::falha(u"A tabela de preços %1 é grande demais."_s.arg(arquivo));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Resultado::falha(
            u"Não foi possível ler a tabela de preços %1: %2"_s.arg(arquivo, f.errorString()));
    // A NUL byte marks a binary file, or UTF-16 text, which is refused instead of being parsed as
    // CSV.
    if (bytes.contains('\0'))
        return Resultado::falha(
            u"O arquivo %1 não é uma tabela de preços em CSV nem em XLSX."_s.arg(arquivo));
    return lerCsv(decodificar(bytes));
}

ColunasPrecos adivinharColunas(const QList<QVariantList>& linhas, TabelaPrecos tabela)
{
    ColunasPrecos c;
    // The header is the first line with something in column A or with more than one cell. Blank
    // lines before it are skipped.
    qsizetype primeira = 0;
    while (primeira < linhas.size() && textoCelula(linhas.at(primeira), 0).isEmpty() &&
           linhas.at(primeira).size() <= 1)
        ++primeira;
    if (primeira >= linhas.size())
        return c;
    const QVariantList& cab = linhas.at(primeira);
    for (int i = 0; i < cab.size(); ++i) {
        // Only text cells can name a column; numbers in this line are ignored.
        if (cab.at(i).typeId() != QMetaType::QString)
            continue;
        const QString n = semAcento(cab.at(i).toString());
        if (n.isEmpty())
            continue;
        // Each cell takes at most one role, checked in the order code, then cost (glass only),
        // then price, and the first cell matching a role keeps it. For tables other than glass, a
        // cost heading counts as a price. For example, "Código;Descrição;Preço" gives codigo 0 and
        // preco 2.
        const bool codigo = n.startsWith(u"cod"_s) || n.startsWith(u"ref"_s) || n == u"perfil" ||
                            n == u"item" || n == u"vidro" || n.contains(u"codigo"_s);
        const bool custo = n.contains(u"custo"_s);
        const bool preco = n.contains(u"preco"_s) || n.contains(u"valor"_s) ||
                           n.contains(u"r$"_s) || n.contains(u"price"_s) || custo;
        if (codigo && c.codigo < 0)
            c.codigo = i;
        else if (tabela == TabelaPrecos::Vidros && custo && c.custo < 0)
            c.custo = i;
        else if (preco && c.preco < 0)
            c.preco = i;
    }
    // A glass list with only a cost column prices the cost.
    if (tabela == TabelaPrecos::Vidros && c.preco < 0 && c.custo >= 0)
        std::swap(c.preco, c.custo);
    // Records that the first line named a column, so that preverImportacao skips it.
    c.cabecalho = c.codigo >= 0 || c.preco >= 0;
    return c;
}

std::optional<double> MudancaPreco::variacao() const
{
    // There is no percentage when the previous value is 0. For example, going from 10 to 12.5
    // gives 25.
    if (anterior == 0)
        return std::nullopt;
    return (novo - anterior) / anterior * 100.0;
}

ResultadoDe<PreviaPrecos> preverImportacao(const QSqlDatabase& banco,
                                           const QList<QVariantList>& linhas,
                                           const OpcoesImportacao& o)
{
    const ColunasPrecos& c = o.colunas;
    if (c.codigo < 0 || c.preco < 0)
        return Resultado::falha(u"Escolha as colunas do código e do preço."_s);
    // Lines may have different widths, so the columns are checked against the widest one. A custo
    // of -1 always passes.
    int largura = 0;
    for (const QVariantList& l : linhas)
        largura = qMax(largura, int(l.size()));
    if (c.codigo >= largura || c.preco >= largura || c.custo >= largura)
        return Resultado::falha(
            u"A tabela de preços tem %1 coluna(s): escolha colunas entre 1 e %1."_s.arg(largura));
    const ResultadoDe<QHash<QString, Alvo>> alvos = lerAlvos(banco, o);
    if (!alvos)
        return alvos.estado();
    PreviaPrecos p;
    p.tabela = o.tabela;
    // A later line of the same code wins over an earlier one.
    QHash<QString, qsizetype> jaVisto;
    bool cabecalhoPulado = false;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QVariantList& l = linhas.at(i);
        const QString codigo = textoCelula(l, c.codigo);
        const QString precoTexto = textoCelula(l, c.preco);
        // A line with neither code nor price is blank and does not count as the header line.
        if (codigo.isEmpty() && precoTexto.isEmpty())
            continue;
        // The first line that names its columns is no price line.
        if (!cabecalhoPulado) {
            cabecalhoPulado = true;
            // Without a detected header, the first non-blank line is still skipped when its price
            // cell is text that neither parses nor starts with a digit, such as "Valor". A first
            // line with "12,50" is kept as data.
            if (c.cabecalho || (!lerNumeroBr(c.preco < l.size() ? l.at(c.preco) : QVariant()) &&
                                l.value(c.preco).typeId() == QMetaType::QString &&
                                !precoTexto.isEmpty() && !precoTexto.at(0).isDigit()))
                continue;
        }
        if (codigo.isEmpty())
            continue;
        // 1-based position in the row list, blank rows included, so an XLSX line matches its sheet
        // row.
        const int numeroLinha = int(i) + 1;
        auto alvo = alvos->constFind(codigo.toLower());
        if (alvo == alvos->cend()) {
            p.desconhecidas << LinhaRecusada{numeroLinha, codigo, precoTexto};
            continue;
        }
        const std::optional<double> preco = lerNumeroBr(l.value(c.preco));
        std::optional<double> custo;
        // A blank cost is just not imported. An unreadable cost refuses the whole line, price
        // included, and is reported with the cost text before the price is looked at.
        if (c.custo >= 0) {
            custo = lerNumeroBr(l.value(c.custo));
            if (!custo && !textoCelula(l, c.custo).isEmpty()) {
                p.ilegiveis << LinhaRecusada{numeroLinha, codigo, textoCelula(l, c.custo)};
                continue;
            }
        }
        if (!preco) {
            p.ilegiveis << LinhaRecusada{numeroLinha, codigo, precoTexto};
            continue;
        }
        auto mudar = [&](const QString& campo, double anterior, double novo) {
            const QString chave = alvo->codigo.toLower() + u'\x1f' + campo;
            if (const auto v = jaVisto.constFind(chave); v != jaVisto.cend()) {
                p.mudancas.removeAt(*v);
                for (auto& x : jaVisto)
                    if (x > *v)
                        --x;
                jaVisto.remove(chave);
            }
            if (mesmoPreco(anterior, novo)) {
                ++p.iguais;
                return;
            }
            MudancaPreco m;
            m.linhaArquivo = numeroLinha;
            m.codigo = alvo->codigo;
            m.descricao = alvo->descricao;
            m.campo = campo;
            m.anterior = anterior;
            m.novo = novo;
            m.chaves = alvo->chaves;
            jaVisto.insert(chave, p.mudancas.size());
            p.mudancas << m;
        };
        mudar(campoPreco(o.tabela), alvo->preco, *preco);
        if (custo)
            mudar(u"Preco de custo"_s, alvo->custo, *custo);
    }
    return p;
}

ResultadoDe<qint64> aplicarImportacao(const QSqlDatabase& banco, const PreviaPrecos& previa,
                                      const QString& arquivo)
{
    // An empty preview fails before any transaction opens, so no log row is written.
    if (previa.mudancas.isEmpty())
        return Resultado::falha(u"Nenhum preço muda com esta tabela."_s);
    Transacao tr(banco);
    if (!tr.ativa())
        return Resultado::falha(u"Não foi possível iniciar a transação: "_s + tr.erro());
    QString tabela, chave;
    switch (previa.tabela) {
    case TabelaPrecos::Perfis:
        tabela = u"perfil"_s;
        chave = u"codigo perfil"_s;
        break;
    case TabelaPrecos::Acessorios:
        tabela = u"acessorios"_s;
        chave = u"código acessorio"_s;
        break;
    case TabelaPrecos::Vidros:
        tabela = u"precos vidros"_s;
        chave = u"vidro"_s;
        break;
    }
    // The import number is the largest logged number plus one. An empty log gives a NULL maximum,
    // which converts to 0, so the first import is 1.
    const ResultadoDe<QVariant> maior =
        escalar(banco, u"SELECT MAX("_s + id(u"numero") + u") FROM "_s + id(kTabelaImportacoes));
    if (!maior)
        return maior.estado();
    const qint64 numero = maior->toLongLong() + 1;
    const QDateTime agora = QDateTime::currentDateTime();
    // Only the file name is logged, without its folder and cut to 255 characters.
    const QString nomeArquivo = QFileInfo(arquivo).fileName().left(255);
    const QString sqlRegistro =
        u"INSERT INTO "_s + id(kTabelaImportacoes) + u" ("_s + id(u"numero") + u", "_s +
        id(u"data") + u", "_s + id(u"arquivo") + u", "_s + id(u"tabela") + u", "_s + id(u"codigo") +
        u", "_s + id(u"descricao") + u", "_s + id(u"campo") + u", "_s + id(u"preco anterior") +
        u", "_s + id(u"preco novo") + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    // Each change updates every key row that shares the code and then writes its log row. Any
    // failure returns with the transaction unconfirmed.
    for (const MudancaPreco& m : previa.mudancas) {
        const QString sql = u"UPDATE "_s + id(tabela) + u" SET "_s + id(m.campo) +
                            u" = ? WHERE "_s + id(chave) + u" = ?"_s;
        for (const QVariant& k : m.chaves)
            if (Resultado r = executar(banco, sql, {m.novo, k}); !r)
                return r;
        // Code and description are cut to 100 characters for the log. Every row of this import
        // shares numero and agora.
        if (Resultado r =
                executar(banco, sqlRegistro,
                         {numero, agora, nomeArquivo, nomeTabelaPrecos(previa.tabela),
                          m.codigo.left(100), m.descricao.left(100), m.campo, m.anterior, m.novo});
            !r)
            return r;
    }
    // The import number is returned only after the commit succeeded.
    if (Resultado r = tr.confirmar(); !r)
        return r;
    return numero;
}

} // namespace db
