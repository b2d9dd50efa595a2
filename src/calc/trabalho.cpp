/*
 * Fills a Trabalho from the database (catalogue, the sale's items, variables, additional bars and
 * accessories, leftover stock) and writes the calculation's results back. Reading goes through
 * Leitor, which keeps only the first failure, and loads the catalogue before the sale's rows,
 * which are filtered by the header's chaveVenda. Writing goes through Escritor: each step empties
 * a working table and refills it from one of the Trabalho's lists, and the first failing step ends
 * gravar with its failure. Lists are released as soon as they are written, and the cut plan is
 * written last. Identidades gives the written rows their label identities.
 */
#include "calc/trabalho.h"

#include "calc/memoria.h"
#include "db/conexao.h"
#include "db/dialeto.h"
#include "db/esquema.h"
#include "db/insercaoemlote.h"
#include "db/leituraemlote.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

// The identity of a label's piece, unique in the database and the same at
// every calculation of the job: the sale's key, the item's key, the kind and
// line of the item's row (VI glass, PE profile, AC accessory; the quote's
// own bars and accessories to buy, with no item, BC and AD), and the piece
// within the row. Letters, digits and "-" only, so that any barcode carries it.
class Identidades {
public:
    // The prefix of every identity: for example sale 42 gives "V42".
    explicit Identidades(qint64 venda) : venda_(u'V' + QString::number(venda)) {}
    // The next row of `item` of the kind `tipo` (0 when the row is of no item).
    QString linha(qint64 item, QStringView tipo)
    {
        // One counter per (item, kind) pair, starting at 1 because operator[] creates the entry as
        // 0. In sale 42, the first two PE rows of item 7 get "V42-I7-PE1" and "V42-I7-PE2", and
        // the first row of no item of kind BC gets "V42-BC1". Counters last as long as the object,
        // so rows are numbered in the order they are written.
        const int n = ++linhas_[std::pair{item, tipo.toString()}];
        QString r = venda_;
        if (item != 0)
            r += u"-I"_s + QString::number(item);
        return r + u'-' + tipo + QString::number(n);
    }

    // Piece `peca` of the glass row `linha` of `item`.
    QString peca(qint64 item, int linha, int peca) const
    {
        return venda_ + u"-I"_s + QString::number(item) + u"-VI"_s + QString::number(linha) +
               u"-P"_s + QString::number(peca);
    }

private:
    QString venda_;
    // Keyed by item key and kind text; a kind's count is separate for each item.
    std::map<std::pair<qint64, QString>, int> linhas_;
};

// A length in metres as millimetres for the shop floor ("638", "638,5").
QString milimetros(double m)
{
    // Rounds to tenths of a millimetre: 0.6385 m becomes 6385 and then 638.5. Adding 0.0 turns a
    // negative zero into 0.0, so "-0" is never printed.
    const double mm = std::round(m * 10000) / 10 + 0.0;
    // A whole value gets no decimals: 0.638 m gives "638", while 638.5 keeps one place.
    QString r = QString::number(mm, 'f', mm == std::floor(mm) ? 0 : 1);
    // Decimal comma for the shop floor: "638.5" becomes "638,5".
    r.replace(u'.', u',');
    return r;
}

} // namespace

// ------------------------------------------------------------ small parts

const Perfil* Catalogo::perfil(const QString& codigo) const
{
    // The code is normalised by chaveCodigo, as the profiles were when loaded under their perfil
    // text. Answers null when the code is absent; otherwise a pointer into the hash.
    auto it = perfis.constFind(chaveCodigo(codigo));
    return it == perfis.cend() ? nullptr : &*it;
}

const Acessorio* Catalogo::acessorio(const QString& codigo) const
{
    // Accessories are keyed by their alcan code at load, so that is the code matched here.
    auto it = acessorios.constFind(chaveCodigo(codigo));
    return it == acessorios.cend() ? nullptr : &*it;
}

const Produto* Catalogo::produto(const QString& codigo) const
{
    auto it = indiceProduto.constFind(chaveCodigo(codigo));
    // indiceProduto holds the index of the first product of that key in produtos.
    return it == indiceProduto.cend() ? nullptr : &produtos[*it];
}

const PrecoVidro* Catalogo::precoVidro(const QString& vidro) const
{
    // The glass name is trimmed before the key is made, as at load, so surrounding blanks never
    // prevent a match.
    auto it = precosVidro.constFind(chaveCodigo(vidro.trimmed()));
    return it == precosVidro.cend() ? nullptr : &*it;
}

void Trabalho::definirProgresso(double valor)
{
    // Progress above 100 wraps back by 80 until it fits: 105 becomes 25, and 190 becomes 110 and
    // then 30.
    while (valor > 100)
        valor -= 80;
    progresso = valor;
    // The callback is optional. It gets the stored value and the current caption.
    if (aoProgredir)
        aoProgredir(progresso, legendaAtual);
}

void Trabalho::avancar(double passo)
{
    // A step relative to the current value, so it wraps like any other value.
    definirProgresso(progresso + passo);
}

void Trabalho::legenda(const QString& texto)
{
    legendaAtual = texto;
    // A new caption is reported with the progress unchanged.
    if (aoProgredir)
        aoProgredir(progresso, legendaAtual);
}

// ------------------------------------------------------------------ reading

namespace {

double num(const QVariant& v)
{
    // A NULL cell reads as 0.
    return v.isNull() ? 0.0 : v.toDouble();
}
QString txt(const QVariant& v)
{
    // A NULL cell reads as an empty string.
    return v.isNull() ? QString() : v.toString();
}
bool simNao(const QVariant& v)
{
    // NULL is false. Any nonzero integer is true, including the -1 that gravar writes for a used
    // piece.
    return !v.isNull() && v.toInt() != 0;
}

// SELECT of the named columns of one table; the where and order clauses are
// built only from constants and db::id().
QString selecao(QStringView tabela, std::initializer_list<QStringView> colunas,
                const QString& resto = {})
{
    // Every name goes through db::id, so names with spaces or slashes, such as "codigo perfil",
    // work on any engine.
    QStringList cs;
    for (QStringView c : colunas)
        cs << db::id(c);
    QString sql = u"SELECT "_s + cs.join(u", "_s) + u" FROM "_s + db::id(tabela);
    if (!resto.isEmpty())
        sql += u' ' + resto;
    return sql;
}

// Reads the tables of the calculation; the first failure is kept and every
// later read yields nothing.
struct Leitor {
    QSqlDatabase banco;
    db::Resultado estado;

    // On failure it answers an empty query on the same connection, so the caller's next() loop
    // simply does not run.
    QSqlQuery abrir(const QString& sql, const QVariantList& params = {})
    {
        db::ResultadoDe<QSqlQuery> q = db::consultar(banco, sql, params);
        if (!q) {
            falhou(q.mensagem());
            return QSqlQuery(banco);
        }
        return *q;
    }

    // The long reads, cell by cell; every row of `sql` goes to `linha`.
    template <typename Linha> void ler(const QString& sql, const QVariantList& params, Linha linha)
    {
        // Streams the rows one at a time. Any failure, on opening or on a later row, stops the
        // read and is recorded.
        const db::ResultadoDe<std::unique_ptr<db::LeituraEmLote>> aberta =
            db::LeituraEmLote::abrir(banco, sql, params);
        if (!aberta) {
            falhou(aberta.mensagem());
            return;
        }
        db::LeituraEmLote& l = **aberta;
        for (;;) {
            const db::ResultadoDe<bool> linhaLida = l.proxima();
            if (!linhaLida) {
                falhou(linhaLida.mensagem());
                return;
            }
            // False means no rows remain: a normal end, not a failure.
            if (!*linhaLida)
                return;
            linha(l);
        }
    }

    void falhou(const QString& e)
    {
        // The message is stored only while estado still holds success, so the first failure is the
        // one reported.
        if (estado)
            estado = db::Resultado::falha(u"Não foi possível ler os dados do cálculo: "_s + e);
    }
};

QString ordem(QStringView coluna)
{
    return u"ORDER BY "_s + db::id(coluna);
}

} // namespace

namespace {

// Appends to t's lists rather than clearing them, so each list should start empty. Catalogue
// tables come first; the sale's own rows are then selected by cab.chaveVenda bound as a parameter.
db::Resultado carregar(const QSqlDatabase& banco, const Cabecalho& cab, Trabalho& t)
{
    t.cabecalho = cab;
    Catalogo& c = t.catalogo;
    Leitor l{banco, {}};

    {
        QSqlQuery q = l.abrir(selecao(u"perfil",
                                      {u"codigo perfil", u"perfil", u"grama", u"peso",
                                       u"perfilantigo", u"especie", u"usarantigo"},
                                      ordem(u"codigo perfil")));
        // Only the first profile row in code order decides the catalogue's usarAntigo flag.
        bool primeiro = true;
        while (q.next()) {
            Perfil p{q.value(0).toLongLong(), txt(q.value(1)), num(q.value(2)),
                     num(q.value(3)),         txt(q.value(4)), txt(q.value(5))};
            if (primeiro)
                c.usarAntigo = simNao(q.value(6));
            primeiro = false;
            // A repeated profile name keeps its first row in code order; later rows of the same
            // key are ignored.
            if (!c.perfis.contains(chaveCodigo(p.perfil)))
                c.perfis.insert(chaveCodigo(p.perfil), p);
        }
    }
    {
        QSqlQuery q = l.abrir(selecao(
            u"acessorios",
            {u"alcan", u"alcoa", u"udineze", u"fermax", u"descrição", u"un/pç/pr/Mt",
             u"pç/rolo/embg/pr", u"quantidade final emb/rolo", u"precocusto", u"ipi", u"marca"},
            ordem(u"código acessorio")));
        bool primeiro = true;
        while (q.next()) {
            Acessorio a{txt(q.value(0)), txt(q.value(1)), txt(q.value(2)), txt(q.value(3)),
                        txt(q.value(4)), txt(q.value(5)), txt(q.value(6)), num(q.value(7)),
                        num(q.value(8)), num(q.value(9))};
            // The brand is taken from the first accessory row only.
            if (primeiro)
                c.marca = txt(q.value(10));
            primeiro = false;
            // First row wins for a repeated alcan code.
            if (!c.acessorios.contains(chaveCodigo(a.alcan)))
                c.acessorios.insert(chaveCodigo(a.alcan), a);
        }
    }
    {
        QSqlQuery q = l.abrir(selecao(u"produtos", {u"produto"}, ordem(u"sequencia produto")));
        while (q.next()) {
            Produto p;
            p.produto = txt(q.value(0));
            const QString k = chaveCodigo(p.produto);
            // Every product row is appended, but the index points only to the first row of each
            // key, so a duplicate sits in the list and no lookup reaches it.
            if (!c.indiceProduto.contains(k))
                c.indiceProduto.insert(k, int(c.produtos.size()));
            c.produtos.append(p);
        }
    }
    // Composition lines of products missing from produtos are kept under a
    // product entry of their own, so an item of such a code still finds them.
    auto produtoDe = [&c](const QString& codigo) -> Produto& {
        const QString k = chaveCodigo(codigo);
        auto it = c.indiceProduto.constFind(k);
        if (it == c.indiceProduto.cend()) {
            Produto p;
            p.produto = codigo;
            c.indiceProduto.insert(k, int(c.produtos.size()));
            c.produtos.append(p);
            return c.produtos.last();
        }
        return c.produtos[*it];
    };
    // Products added here are not catalogue products: remember the count.
    const qsizetype produtosDoCatalogo = c.produtos.size();
    {
        QSqlQuery q = l.abrir(
            selecao(u"produtos/perfil",
                    {u"produto perfil", u"perfil produto", u"medida1 perfil", u"medida2 perfil",
                     u"divisao perfil", u"qtde perfil", u"grau perfil", u"tmbarra", u"tipo"},
                    u"ORDER BY "_s + db::id(u"produto perfil") + u", "_s + db::id(u"sequencia")));
        while (q.next()) {
            LinhaPerfil p;
            p.produto = txt(q.value(0));
            p.perfil = txt(q.value(1));
            p.medida1 = txt(q.value(2));
            p.medida2 = num(q.value(3));
            // Left at its default when NULL, whereas num() would have turned NULL into 0.
            if (!q.value(4).isNull())
                p.divisao = q.value(4).toDouble();
            p.qtde = txt(q.value(5));
            p.grau = txt(q.value(6));
            p.tmbarra = num(q.value(7));
            p.tipo = txt(q.value(8));
            produtoDe(p.produto).perfis.append(p);
        }
    }
    {
        QSqlQuery q = l.abrir(
            selecao(u"produtos/vidros",
                    {u"produto vidro", u"medida1 vidro", u"medida2 vidro", u"qtde vidro", u"tela"},
                    u"ORDER BY "_s + db::id(u"produto vidro") + u", "_s + db::id(u"codigo vidro")));
        while (q.next()) {
            LinhaVidro v{txt(q.value(0)), txt(q.value(1)), txt(q.value(2)), txt(q.value(3)),
                         txt(q.value(4))};
            produtoDe(v.produto).vidros.append(v);
        }
    }
    {
        QSqlQuery q = l.abrir(
            selecao(u"produtos/acessorio",
                    {u"produto acessorio", u"descricao acessorio", u"qtde acessorio", u"tipo"},
                    ordem(u"codigo acessorio")));
        while (q.next()) {
            LinhaAcessorio a{txt(q.value(0)), txt(q.value(1)), txt(q.value(2)), txt(q.value(3))};
            produtoDe(a.produto).acessorios.append(a);
        }
    }
    c.produtosDoCatalogo = produtosDoCatalogo;
    {
        QSqlQuery q = l.abrir(selecao(u"precos vidros", {u"vidro", u"Preco", u"Preco de custo"}));
        while (q.next()) {
            // Trimmed like the lookup in precoVidro. The first price row of each glass wins.
            const QString k = chaveCodigo(txt(q.value(0)).trimmed());
            if (!c.precosVidro.contains(k))
                c.precosVidro.insert(k, PrecoVidro{num(q.value(1)), num(q.value(2))});
        }
    }
    {
        QSqlQuery q = l.abrir(selecao(u"precos anodizacao",
                                      {u"seq", u"Anodização/Pintura", u"cor", u"ral", u"Preço"},
                                      ordem(u"seq")));
        while (q.next()) {
            Acabamento a{q.value(0).toLongLong(), txt(q.value(1)), txt(q.value(2)), txt(q.value(3)),
                         num(q.value(4))};
            // Finishes are keyed by seq; a repeated seq keeps its first row.
            if (!c.acabamentos.contains(a.seq))
                c.acabamentos.insert(a.seq, a);
        }
    }
    {
        QSqlQuery q = l.abrir(
            selecao(u"precos aluminio", {u"tubolar", u"solido", u"sol/mat", u"usinado", u"Cm2"}));
        // Only the first row of the aluminium prices is read. With no row, c.aluminio keeps the
        // values it held.
        if (q.next()) {
            c.aluminio.tubolar = num(q.value(0));
            c.aluminio.solido = num(q.value(1));
            c.aluminio.solMat = num(q.value(2));
            c.aluminio.usinado = num(q.value(3));
            c.aluminio.cm2 = num(q.value(4));
        }
    }
    {
        // The sale's items, in item sequence, read cell by cell through Leitor::ler.
        l.ler(selecao(u"itens vendas calculo",
                      {u"sequencia item venda", u"codigo venda", u"produto", u"largura produto",
                       u"altura produto", u"qtde produto", u"bandeira 1", u"bandeira 2",
                       u"bandeira 3", u"localizacao", u"cm", u"arr", u"vidro", u"produto2"},
                      u"WHERE "_s + db::id(u"codigo venda") + u" = ? "_s +
                          ordem(u"sequencia item venda")),
              {cab.chaveVenda}, [&t](const db::LeituraEmLote& q) {
                  Item i;
                  i.sequencia = q.inteiro(0);
                  i.codigoVenda = q.inteiro(1);
                  i.produto = q.texto(2);
                  i.largura = q.real(3);
                  i.altura = q.real(4);
                  i.qtde = q.real(5);
                  i.bandeira1 = q.real(6);
                  i.bandeira2 = q.real(7);
                  i.bandeira3 = q.real(8);
                  i.localizacao = q.texto(9);
                  i.cm = q.texto(10);
                  i.arr = q.texto(11);
                  i.vidro = q.texto(12);
                  i.produto2 = q.texto(13);
                  t.itens.append(std::move(i));
              });
    }
    {
        // The items' variables of this sale, in their own sequence.
        l.ler(selecao(u"itens variavel",
                      {u"sequencia", u"codigo venda", u"codigo item venda", u"produto", u"variavel",
                       u"ligacao", u"observacao", u"lminimo", u"lmaximo", u"formula"},
                      u"WHERE "_s + db::id(u"codigo venda") + u" = ? "_s + ordem(u"sequencia")),
              {cab.chaveVenda}, [&t](const db::LeituraEmLote& q) {
                  ItemVariavel v;
                  v.sequencia = q.inteiro(0);
                  v.codigoVenda = q.inteiro(1);
                  v.codigoItem = q.inteiro(2);
                  v.produto = q.texto(3);
                  v.variavel = q.texto(4);
                  v.ligacao = q.texto(5);
                  v.observacao = q.texto(6);
                  v.lminimo = q.real(7);
                  v.lmaximo = q.real(8);
                  v.formula = q.texto(9);
                  t.itensVariavel.append(std::move(v));
              });
    }
    {
        // The quote's bars to buy, kept in barrasAdicionais.
        QSqlQuery q = l.abrir(
            selecao(u"sobras2", {u"perfil sobras2", u"medida sobras2", u"qtde sobras2", u"usado"},
                    u"WHERE "_s + db::id(u"codigo venda") + u" = ? "_s +
                        ordem(u"Sequencia sobras2")),
            {cab.chaveVenda});
        while (q.next())
            t.barrasAdicionais.append(BarraAdicional{txt(q.value(0)), num(q.value(1)),
                                                     num(q.value(2)), simNao(q.value(3))});
    }
    {
        // The quote's accessories to buy, kept in acessoriosAdicionais.
        QSqlQuery q = l.abrir(
            selecao(u"Ace2", {u"perfil Ace2", u"qtde Ace2", u"Usado"},
                    u"WHERE "_s + db::id(u"codigo venda") + u" = ? "_s + ordem(u"Sequencia Ace2")),
            {cab.chaveVenda});
        while (q.next())
            t.acessoriosAdicionais.append(
                AcessorioAdicional{txt(q.value(0)), num(q.value(1)), simNao(q.value(2))});
    }
    {
        // Reads the whole leftover stock, not only this sale's.
        QSqlQuery q = l.abrir(selecao(u"sobras",
                                      {u"sequencia sobras", u"perfil sobras", u"medida sobra",
                                       u"Qtde sobras", u"Quilos sobras", u"usado"},
                                      ordem(u"sequencia sobras")));
        while (q.next()) {
            Sobra s{q.value(0).toLongLong(), txt(q.value(1)), num(q.value(2)),
                    num(q.value(3)),         num(q.value(4)), simNao(q.value(5))};
            // Keeps the largest key, so gravar can number new pieces after it.
            t.maiorChaveSobras = std::max(t.maiorChaveSobras, s.chave);
            t.sobras.append(s);
        }
    }
    // Success, or the first failure. Rows read before the failure stay in t.
    return l.estado;
}

} // namespace

db::Resultado carregarTrabalho(const QSqlDatabase& banco, const Cabecalho& cab, Trabalho& t)
{
    return carregar(banco, cab, t);
}

// ------------------------------------------------------------------ writing

namespace {

// Turns UTF-16 literals into a list of column names.
QStringList nomes(std::initializer_list<const char16_t*> lista)
{
    QStringList r;
    r.reserve(qsizetype(lista.size()));
    for (const char16_t* n : lista)
        r << QString::fromUtf16(n);
    return r;
}

// Columns of a table written by position: the schema's order.
QStringList colunasDe(QStringView tabela)
{
    QStringList r;
    // An empty list when the schema does not know the table.
    if (const db::Tabela* t = db::tabela(tabela))
        for (const db::Coluna& c : t->colunas)
            r << c.nome;
    return r;
}

// Lets a written list go once the cutting's second thread may be drawing the
// rule's diagram: that thread allocates from a heap of its own, so what the
// list held is given back to the system instead of waiting for reuse here.
template <typename Lista> void soltar(Lista& lista)
{
    // Assigning an empty list releases what it held. devolverMemoriaAoSistema then runs.
    lista = {};
    devolverMemoriaAoSistema();
}

// Writes the tables of the calculation; a step that fails answers false and
// leaves its failure in `estado`.
struct Escritor {
    QSqlDatabase banco;
    db::Resultado estado;

    // False with `r` kept when it is a failure.
    bool anotar(db::Resultado r)
    {
        // A success changes nothing. A failure replaces estado, so estado holds the latest
        // failure.
        if (r)
            return true;
        estado = std::move(r);
        return false;
    }
    bool exec(const QString& sql, const QVariantList& p = {})
    {
        return anotar(db::executar(banco, sql, p));
    }
    // Empties a working table. Its automatic key starts again from 1, as a
    // file database does by itself, so that every calculation numbers its
    // rows alike on every engine.
    bool esvaziar(QStringView tabela)
    {
        // Deletes every row. A table the schema does not know is only emptied.
        if (!exec(u"DELETE FROM "_s + db::id(tabela)))
            return false;
        const db::Tabela* t = db::tabela(tabela);
        if (!t)
            return true;
        for (const db::Coluna& c : t->colunas) {
            if (c.chave != db::Chave::Automatica)
                continue;
            // Asks the engine's dialect for a statement that restarts this key. An empty statement
            // means the engine needs none.
            const QString acerto = db::dialetoDe(banco).acertarChaveAutomatica(*t, c);
            if (!acerto.isEmpty() && !exec(acerto))
                return false;
        }
        return true;
    }

    // Empties `tabela` and writes one row per element of `lista`, its values
    // given by `linha(insercao, elemento)` in the order of `colunas`.
    template <typename Lista, typename Linha>
    bool substituir(QStringView tabela, const QStringList& colunas, const Lista& lista, Linha linha)
    {
        // Rows are inserted only when emptying succeeded; otherwise the table is left as the
        // failed step left it.
        return esvaziar(tabela) && anotar(db::inserirTodas(banco, tabela, colunas, lista, linha));
    }
    // Rows of values in the order of `colunas`.
    bool substituir(QStringView tabela, const QStringList& colunas, const LinhasPorPosicao& linhas)
    {
        // Each row already holds its values in column order, and they are written by position.
        return substituir(tabela, colunas, linhas,
                          [](db::InsercaoEmLote& w, const QVariantList& l) {
                              for (const QVariant& v : l)
                                  w.valor(v);
                          });
    }
};

db::Resultado gravar(const QSqlDatabase& banco, Trabalho& t)
{
    // Steps run in order, and the first failure ends gravar with w.estado.
    Escritor w{banco, {}};
    const Cabecalho& cab = t.cabecalho;

    // produto2 of the sale's items is refreshed from produto.
    if (!w.exec(u"UPDATE "_s + db::id(u"itens vendas calculo") + u" SET "_s + db::id(u"produto2") +
                    u" = "_s + db::id(u"produto") + u" WHERE "_s + db::id(u"codigo venda") +
                    u" = ?"_s,
                {cab.chaveVenda}))
        return w.estado;

    // Both label tables are emptied, and nothing refills them here. The second is not emptied when
    // the first fails.
    if (!w.esvaziar(u"etiquetacorte") || !w.esvaziar(u"etiquetaacess"))
        return w.estado;

    // Each variable's computed value goes to the column valorFormula.
    if (!w.substituir(u"variavel venda",
                      nomes({u"codigo venda", u"codigo item venda", u"produto", u"variavel",
                             u"ligacao", u"observacao", u"lminimo", u"lmaximo", u"valorFormula"}),
                      t.variaveisVenda, [](db::InsercaoEmLote& l, const VariavelVenda& v) {
                          l.inteiro(v.codigoVenda);
                          l.inteiro(v.codigoItem);
                          l.texto(v.produto);
                          l.texto(v.variavel);
                          l.texto(v.ligacao);
                          l.texto(v.observacao);
                          l.real(v.lminimo);
                          l.real(v.lmaximo);
                          l.real(v.valor);
                      }))
        return w.estado;
    // Released once written.
    t.variaveisVenda = {};
    // The figure's product goes to both produto and produto2.
    if (!w.substituir(u"figura", {u"produto"_s, u"produto2"_s, u"figura"_s}, t.figuras,
                      [](db::InsercaoEmLote& l, const Figura& f) {
                          l.texto(f.produto);
                          l.texto(f.produto);
                          l.bytes(f.bytes);
                      }))
        return w.estado;
    // The columns marked (c) in ProdutoVenda are NULL for a profile missing
    // from the catalogue.
    Identidades ids(cab.chaveVenda);
    // One Identidades for the whole write. Profile, bar, accessory and glass identities share its
    // counters, each under its own kind text.
    if (!w.substituir(
            u"produtos/vendas",
            nomes({u"sequencia vendas",
                   u"produto vendas",
                   u"perfil vendas",
                   u"Codigo perfil vendas",
                   u"Especie perfil vendas",
                   u"grau perfil vendas",
                   u"medida vendas",
                   u"qtde vendas",
                   u"total quilo vendas",
                   u"preçoperfil",
                   u"tmbarra",
                   u"cm",
                   u"Largura",
                   u"Altura",
                   u"Qtde",
                   u"Localizacao",
                   u"barras vendas",
                   u"tm barras",
                   u"total quilo barras vendas",
                   u"preço",
                   u"identidade",
                   u"medida mm"}),
            t.produtosVendas, [&ids](db::InsercaoEmLote& l, const ProdutoVenda& p) {
                const bool c = p.noCatalogo;
                // Sequence 0 is written as NULL. It marks a row of no item.
                if (p.sequencia == 0)
                    l.nulo();
                else
                    l.inteiro(p.sequencia);
                l.texto(p.produto);
                l.texto(p.perfil);
                if (c)
                    l.inteiro(p.codigoPerfil);
                else
                    l.nulo();
                l.texto(c ? p.especie : QString());
                l.texto(p.grau);
                l.real(p.medida);
                l.real(p.qtde);
                // An empty optional for a profile missing from the catalogue, so that value is not
                // written for it.
                const auto seC = [c](double v) { return c ? std::optional(v) : std::nullopt; };
                l.real(seC(p.totalQuilo));
                l.real(seC(p.precoPerfil));
                l.real(seC(p.tmbarra));
                l.texto(c ? p.cm : QString());
                l.real(seC(p.largura));
                l.real(seC(p.altura));
                l.real(seC(p.qtdeItem));
                // An empty location is written as an empty text, like a location of a profile
                // missing from the catalogue.
                l.texto(c && !p.localizacao.isEmpty() ? p.localizacao : QString());
                l.real(p.barras);
                l.real(p.tmBarras);
                l.real(p.totalQuiloBarras);
                l.real(p.preco);
                // All bars to buy share one counter under item 0 ("V42-BC1", "V42-BC2"); every
                // other row counts within its item ("V42-I3-PE1").
                l.texto(p.barraAComprar ? ids.linha(0, u"BC") : ids.linha(p.sequencia, u"PE"));
                // The cut length in metres, shown in millimetres: 0.6385 gives "638,5 mm".
                l.texto(milimetros(p.medida) + u" mm"_s);
            }))
        return w.estado;
    // Released, with its memory given back to the system.
    soltar(t.produtosVendas);
    if (!w.substituir(
            u"vidros/vendas",
            nomes({u"sequencia vidros vendas", u"Produto vidro vendas", u"localizacao", u"Vidro",
                   u"Vidro vendas", u"Largura vidro vendas", u"altura vidro vendas",
                   u"qtde vidro vendas", u"M2", u"Total vidro vendas", u"prccusto"}),
            t.vidrosVendas, [](db::InsercaoEmLote& l, const VidroVenda& v) {
                // Glass rows are written in list order.
                l.inteiro(v.sequencia);
                l.texto(v.produto);
                l.texto(v.localizacao);
                l.texto(v.vidro);
                l.texto(v.vidroVendas);
                l.real(v.largura);
                l.real(v.altura);
                l.real(v.qtde);
                l.real(v.m2);
                l.real(v.total);
                l.real(v.custo);
            }))
        return w.estado;
    // Cleared without returning memory to the system, unlike the profile and accessory lists.
    t.vidrosVendas = {};
    if (!w.substituir(
            u"acessorio/vendas",
            nomes({u"Sequencia acessorio vend", u"codigo acessorio vend", u"descricao acessorio",
                   u"unidade acessorio vend", u"descricao un vend", u"produto acessorio vendas",
                   u"tipo", u"qtde embalagem vend", u"qtde acessorio vend", u"qtde embalagem",
                   u"preco embalagem", u"Total preco embalagem", u"identidade"}),
            t.acessoriosVendas, [&ids](db::InsercaoEmLote& l, const AcessorioVenda& a) {
                l.inteiro(a.sequencia);
                l.texto(a.codigo);
                l.texto(a.descricao);
                l.texto(a.unidade);
                l.texto(a.descricaoUn);
                l.texto(a.produto);
                l.texto(a.tipo);
                l.real(a.qtdeEmbalagemVend);
                l.real(a.qtdeAcessorio);
                l.real(a.qtdeEmbalagem);
                l.real(a.precoEmbalagem);
                l.real(a.totalPrecoEmbalagem);
                // Accessories to buy share one AD counter with no item part; the others count AC
                // rows within their item.
                l.texto(a.acessorioAComprar ? ids.linha(0, u"AD") : ids.linha(a.sequencia, u"AC"));
            }))
        return w.estado;
    soltar(t.acessoriosVendas);
    if (!w.substituir(u"etiqueta",
                      nomes({u"Sequencia vidros vendas", u"Vidro vendas", u"Altura vidro vendas",
                             u"Largura vidro vendas", u"Qtde vidro vendas", u"M2",
                             u"Total vidro vendas", u"Produto vidro vendas", u"localizacao",
                             u"vidro", u"identidade", u"medidas mm"}),
                      t.etiquetas, [&ids](db::InsercaoEmLote& l, const VidroVenda& v) {
                          // The label columns are written in the order of the name list above:
                          // height before width here.
                          l.inteiro(v.sequencia);
                          l.texto(v.vidroVendas);
                          l.real(v.altura);
                          l.real(v.largura);
                          l.real(v.qtde);
                          l.real(v.m2);
                          l.real(v.total);
                          l.texto(v.produto);
                          l.texto(v.localizacao);
                          l.texto(v.vidro);
                          // The identity names the piece within its glass row, so each label of a
                          // row gets its own.
                          l.texto(ids.peca(v.sequencia, v.linha, v.peca));
                          // Width then height: 0.638 by 1.2 metres prints as "638 x 1200 mm".
                          l.texto(milimetros(v.largura) + u" x "_s + milimetros(v.altura) +
                                  u" mm"_s);
                      }))
        return w.estado;
    soltar(t.etiquetas);
    // The longer lists are let go: the rule's diagram is drawn on the
    // cutting's second thread while the other tables are written.
    adiantarDiagramaDoCorte(t);
    // Written from t.itens, with produto2 as it was loaded.
    if (!w.substituir(
            u"itens vendas",
            nomes({u"Sequencia item venda", u"codigo venda", u"produto", u"largura produto",
                   u"altura produto", u"qtde produto", u"bandeira 1", u"bandeira 2", u"bandeira 3",
                   u"localizacao", u"cm", u"arr", u"vidro", u"produto2"}),
            t.itens, [](db::InsercaoEmLote& l, const Item& i) {
                l.inteiro(i.sequencia);
                l.inteiro(i.codigoVenda);
                l.texto(i.produto);
                l.real(i.largura);
                l.real(i.altura);
                l.real(i.qtde);
                l.real(i.bandeira1);
                l.real(i.bandeira2);
                l.real(i.bandeira3);
                l.texto(i.localizacao);
                l.texto(i.cm);
                l.texto(i.arr);
                l.texto(i.vidro);
                l.texto(i.produto2);
            }))
        return w.estado;
    // Leftover report rows, written in list order.
    if (!w.substituir(
            u"relsobras",
            nomes({u"Perfil", u"produto", u"Medida", u"Qtde", u"corte", u"qtdecorte", u"sobra1",
                   u"qtde1", u"sobra2", u"qtde2", u"sobra3", u"qtde3", u"falta"}),
            t.relSobras, [](db::InsercaoEmLote& l, const LinhaRelSobras& r) {
                l.texto(r.perfil);
                l.texto(r.produto);
                l.real(r.medida);
                l.real(r.qtde);
                l.real(r.corte);
                l.real(r.qtdecorte);
                l.real(r.sobra1);
                l.real(r.qtde1);
                l.real(r.sobra2);
                l.real(r.qtde2);
                l.real(r.sobra3);
                l.real(r.qtde3);
                l.real(r.falta);
            }))
        return w.estado;
    // These three are written by position in the schema's column order, so their rows must be
    // built in that order. The first failure skips the rest.
    if (!w.substituir(u"pedidoacessoriosvendas", colunasDe(u"pedidoacessoriosvendas"),
                      t.pedidoAcessorios) ||
        !w.substituir(u"pedidoprodutosvendas", colunasDe(u"pedidoprodutosvendas"),
                      t.pedidoProdutos) ||
        !w.substituir(u"reltotal", colunasDe(u"reltotal"), t.relTotal))
        return w.estado;
    {
        // New pieces, those with a key of 0 or less, get numbers after the largest key read at
        // load: with 120 as the largest, they become 121, 122 and so on.
        qint64 proxima = t.maiorChaveSobras;
        if (!w.substituir(u"sobras",
                          nomes({u"sequencia sobras", u"perfil sobras", u"medida sobra",
                                 u"Qtde sobras", u"Quilos sobras", u"usado"}),
                          t.sobras, [&proxima](db::InsercaoEmLote& l, const Sobra& s) {
                              l.inteiro(s.chave > 0 ? s.chave : ++proxima);
                              l.texto(s.perfil);
                              l.real(s.medida);
                              l.real(s.qtde);
                              l.real(s.quilos);
                              // Stored as -1 for used and 0 for unused, matching simNao at load.
                              l.inteiro(s.usado ? -1 : 0);
                          }))
            return w.estado;
        // Stock released once written.
        t.sobras = {};
    }
    // One row holding the sale number as text.
    if (!w.substituir(u"venda", {u"numerovenda"_s},
                      LinhasPorPosicao{{QString::number(cab.numeroVenda)}}))
        return w.estado;

    // Report fields of the job, in the settings' single row. A new database
    // has none until the company's data is typed: without it the reports of
    // the job (the proposal among them) would print no number, customer or job.
    const QString clienteSemCodigo = cab.cliente.mid(8);
    // Inserts a row only when the table has none, so the UPDATE below always has a row to fill.
    if (!w.exec(u"INSERT INTO "_s + db::id(u"configurações") + u" ("_s + db::id(u"relnumvenda") +
                    u") SELECT ? WHERE NOT EXISTS (SELECT 1 FROM "_s + db::id(u"configurações") +
                    u")"_s,
                {cab.numeroVenda}))
        return w.estado;
    // No WHERE clause: every row of the settings table is updated.
    if (!w.exec(u"UPDATE "_s + db::id(u"configurações") + u" SET "_s + db::id(u"relnumvenda") +
                    u" = ?, "_s + db::id(u"relcliente") + u" = ?, "_s + db::id(u"RelObra") +
                    u" = ?, "_s + db::id(u"Relped") + u" = ?"_s,
                {cab.numeroVenda, clienteSemCodigo, cab.obra, cab.nvenda}))
        return w.estado;

    // Per-product totals: every product 0, then the products of the job.
    if (!w.exec(u"UPDATE "_s + db::id(u"produtos") + u" SET "_s + db::id(u"A") + u" = 0, "_s +
                db::id(u"B") + u" = 0, "_s + db::id(u"C") + u" = 0"_s))
        return w.estado;
    {
        // Prepared once, and only when some product has a nonzero total. A failure here is
        // returned directly, without passing through w.estado.
        QSqlQuery q(banco);
        bool preparada = false;
        for (const TotaisProduto& p : t.totaisProduto) {
            if (p.a == 0 && p.b == 0 && p.c == 0)
                continue;
            if (!preparada) {
                if (!q.prepare(u"UPDATE "_s + db::id(u"produtos") + u" SET "_s + db::id(u"A") +
                               u" = ?, "_s + db::id(u"B") + u" = ?, "_s + db::id(u"C") +
                               u" = ? WHERE "_s + db::id(u"produto") + u" = ?"_s)) {
                    return db::Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
                }
                preparada = true;
            }
            q.addBindValue(p.a);
            q.addBindValue(p.b);
            q.addBindValue(p.c);
            // Matched on the exact text of produto, with no chaveCodigo normalisation.
            q.addBindValue(p.produto);
            if (!q.exec()) {
                return db::Resultado::falha(db::explicarErroDoBanco(q.lastError().text()));
            }
        }
    }

    // Resets the sent flags to 'N' in every row of impressao.
    if (!w.exec(u"UPDATE "_s + db::id(u"impressao") + u" SET "_s + db::id(u"ace_enviado") +
                u" = 'N', "_s + db::id(u"alu_enviado") + u" = 'N', "_s + db::id(u"ano_enviado") +
                u" = 'N'"_s))
        return w.estado;

    // Only when RegistrarGastos set gastos. The row is looked up by the sale number as text.
    if (t.gastos) {
        const RegistroGastos& g = *t.gastos;
        const QString numero = QString::number(cab.numeroVenda);
        const db::ResultadoDe<QVariant> existe =
            db::escalar(banco,
                        u"SELECT COUNT(*) FROM "_s + db::id(u"gastos") + u" WHERE "_s +
                            db::id(u"numerovenda") + u" = ?"_s,
                        {numero});
        if (!existe)
            return existe.estado();
        // A refresh changes only the customer, the job and the piece count, so the inputs typed in
        // the cost detail stay as they are.
        if (existe->toLongLong() > 0) {
            if (!w.exec(u"UPDATE "_s + db::id(u"gastos") + u" SET "_s + db::id(u"cliente") +
                            u" = ?, "_s + db::id(u"obra") + u" = ?, "_s +
                            db::id(u"qtdepecacalculada") + u" = ? WHERE "_s +
                            db::id(u"numerovenda") + u" = ?"_s,
                        {g.clienteAtualizado, g.obra, g.qtdePecaCalculada, numero}))
                return w.estado;
        } else {
            // A new row starts with every typed input at 0, obs as a single space, and the
            // customer text for a new row.
            QStringList cs;
            for (const char16_t* c :
                 {u"numerovenda", u"reaisdia", u"dia", u"reaishora", u"hora", u"gastosoutros",
                  u"kgbruto", u"kgliquido", u"m2obra", u"icm", u"gastodiversos", u"obs", u"cliente",
                  u"obra", u"qtdepecacalculada"})
                cs << QString::fromUtf16(c);
            // One placeholder per column, set before the names are quoted.
            QStringList marcas(cs.size(), u"?"_s);
            for (QString& c : cs)
                c = db::id(c);
            if (!w.exec(u"INSERT INTO "_s + db::id(u"gastos") + u" ("_s + cs.join(u", "_s) +
                            u") VALUES ("_s + marcas.join(u", "_s) + u')',
                        {numero, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u" "_s, g.clienteNovo, g.obra,
                         g.qtdePecaCalculada}))
                return w.estado;
        }
    }
    // The cut plan comes last. relSobras is released between concluding the plan and writing it,
    // and the plan's write gives the function's result.
    concluirPlanoDeCorte(t);
    t.relSobras = {};
    return gravarPlanoCorte(banco, t);
}

} // namespace

db::Resultado gravarTrabalho(const QSqlDatabase& banco, Trabalho& t)
{
    // The public entry point to gravar.
    return gravar(banco, t);
}

} // namespace calc
