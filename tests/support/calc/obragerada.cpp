/*
 * Generates a deterministic catalogue, one quote of any size and a fixed leftover stock. Every
 * value is computed from loop indices with modulo arithmetic, so every run writes the same rows.
 * Each table is filled through an Insere, which prepares one INSERT and then executes it once per
 * row; after a row fails, that Insere skips the rest and its ok() stays false. gerar runs the
 * catalogue, quote and leftover steps in one db::Transacao and confirms only when all succeed.
 * restaurarSobras repeats only the leftover steps, deleting the table first so it holds exactly
 * the generated rows.
 */
#include "calc/obragerada.h"

#include "db/conexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace obragerada {

namespace {

constexpr int kProdutos = 20;
constexpr int kPerfis = 30;
constexpr int kAcessorios = 40;
constexpr int kSobras = 150;

// Prepared single-row INSERT over explicit columns; the first failure is kept.
class Insere {
public:
    // Builds INSERT INTO t (c1, c2) VALUES (?, ?) with one placeholder per column, each name
    // quoted by db::id. A failed prepare leaves ok_ false and copies the driver's text into *erro
    // when erro is given.
    Insere(const QSqlDatabase& b, QStringView tabela, const QStringList& colunas, QString* erro)
        : q_(b), erro_(erro)
    {
        QStringList cs, marcas;
        for (const QString& c : colunas) {
            cs << db::id(c);
            marcas << u"?"_s;
        }
        ok_ = q_.prepare(u"INSERT INTO "_s + db::id(tabela) + u" ("_s + cs.join(u", "_s) +
                         u") VALUES ("_s + marcas.join(u", "_s) + u")"_s);
        if (!ok_ && erro_)
            *erro_ = q_.lastError().text();
    }
    bool ok() const { return ok_; }
    // Binds the values positionally in list order, so they must follow the column order given to
    // the constructor; the count is not checked here. After the first failure every later call
    // returns at once, so *erro keeps that failure's text unless another Insere sharing the same
    // erro fails later.
    void operator()(const QVariantList& valores)
    {
        if (!ok_)
            return;
        for (const QVariant& v : valores)
            q_.addBindValue(v);
        ok_ = q_.exec();
        if (!ok_ && erro_)
            *erro_ = q_.lastError().text();
    }

private:
    QSqlQuery q_;
    QString* erro_;
    bool ok_ = false;
};

QString perfilCodigo(int i)
{
    // Zero-padded to three digits, so perfilCodigo(7) gives PF-007. acessorioCodigo uses the same
    // width, and produtoCodigo uses two, so produtoCodigo(3) gives PR03.
    return u"PF-%1"_s.arg(i, 3, 10, QChar(u'0'));
}
QString acessorioCodigo(int i)
{
    return u"AC-%1"_s.arg(i, 3, 10, QChar(u'0'));
}
QString produtoCodigo(int i)
{
    return u"PR%1"_s.arg(i, 2, 10, QChar(u'0'));
}

bool gerarCatalogo(const QSqlDatabase& b, QString* erro)
{
    static const char16_t* const especies[] = {u"SOL",  u"TUB",    u"SOL/CM",
                                               u"UZIN", u"SOLNAT", u"NAT"};
    Insere perfil(b, u"perfil",
                  {u"codigo perfil"_s, u"perfil"_s, u"grama"_s, u"peso"_s, u"especie"_s,
                   u"perfilantigo"_s, u"usarantigo"_s},
                  erro);
    // Profile i gets grama 0.3 + 0.05i, peso 1.5 + 0.1i and species especies[i % 6]. For example,
    // i = 1 gives PF-001, 0.35, 1.6, TUB, and i = 6 wraps to SOL.
    for (int i = 1; i <= kPerfis; ++i)
        perfil({i, perfilCodigo(i), 0.3 + i * 0.05, 1.5 + i * 0.1,
                QString::fromUtf16(especies[i % 6]), perfilCodigo(i), 0});
    Insere acessorio(b, u"acessorios",
                     {u"código acessorio"_s, u"alcan"_s, u"alcoa"_s, u"descrição"_s,
                      u"un/pç/pr/Mt"_s, u"pç/rolo/embg/pr"_s, u"quantidade final emb/rolo"_s,
                      u"precocusto"_s, u"ipi"_s, u"marca"_s},
                     erro);
    // i % 3 * 5 is (i % 3) * 5, so IPI cycles 5, 10, 0. Accessory 1 is AC-001, alcoa SAC-001,
    // package 2, cost 3.5, IPI 5.
    for (int i = 1; i <= kAcessorios; ++i)
        acessorio({i, acessorioCodigo(i), QString(u"S"_s + acessorioCodigo(i)),
                   u"ACESSÓRIO %1"_s.arg(i), u"UN"_s, u"PÇ"_s, 1 + i % 10, 2.5 + i, i % 3 * 5,
                   u"Alcoa"_s});
    Insere aluminio(b, u"precos aluminio",
                    {u"solido"_s, u"tubolar"_s, u"sol/mat"_s, u"usinado"_s, u"Cm2"_s}, erro);
    aluminio({38.5, 41.2, 36.9, 55.0, 39.9});
    Insere acabamento(b, u"precos anodizacao",
                      {u"seq"_s, u"Anodização/Pintura"_s, u"cor"_s, u"ral"_s, u"Preço"_s}, erro);
    acabamento({1, u"Pintura"_s, u"Branco"_s, u"9010"_s, 12.75});
    Insere vidro(b, u"precos vidros", {u"vidro"_s, u"Preco"_s, u"Preco de custo"_s}, erro);
    // These two glasses are the only names the generated items choose between.
    vidro({u"INCOLOR 8"_s, 180.0, 120.0});
    vidro({u"FUMÊ 8"_s, 210.0, 150.0});

    Insere produto(b, u"produtos", {u"sequencia produto"_s, u"produto"_s, u"descricao produto"_s},
                   erro);
    Insere linhaPerfil(b, u"produtos/perfil",
                       {u"produto perfil"_s, u"perfil produto"_s, u"medida1 perfil"_s,
                        u"medida2 perfil"_s, u"divisao perfil"_s, u"qtde perfil"_s,
                        u"grau perfil"_s, u"tmbarra"_s, u"tipo"_s},
                       erro);
    Insere linhaVidro(b, u"produtos/vidros",
                      {u"produto vidro"_s, u"medida1 vidro"_s, u"largura vidro"_s,
                       u"divisaolargura vidro"_s, u"medida2 vidro"_s, u"altura vidro"_s,
                       u"divisaoaltura vidro"_s, u"qtde vidro"_s, u"tela"_s},
                      erro);
    Insere linhaAcessorio(
        b, u"produtos/acessorio",
        {u"produto acessorio"_s, u"descricao acessorio"_s, u"qtde acessorio"_s, u"tipo"_s}, erro);
    Insere variavel(b, u"variaveis",
                    {u"produto"_s, u"variavel"_s, u"ligacao"_s, u"observacao"_s, u"lminimo"_s,
                     u"lmaximo"_s, u"formulav"_s},
                    erro);
    static const char16_t* const medidas[] = {u"L", u"H",     u"L-0,05",  u"H-0,08",
                                              u"C", u"E+0,1", u"(L-A)/2", u"H/2+B"};
    static const char16_t* const graus[] = {u"Horizontal", u"Vertical", u"Fixo", u"Kit Fixo"};
    static const char16_t* const tipos[] = {u"Horizontal", u"Vertical", u"Fixo"};
    for (int p = 1; p <= kProdutos; ++p) {
        const QString cod = produtoCodigo(p);
        produto({p, cod, u"PRODUTO %1"_s.arg(p)});
        // Line l takes medidas[l] and graus[l % 4]. Odd lines have divisão 2 and quantity 2, and
        // medida2 cycles 0, 0.01, 0.02.
        for (int l = 0; l < 8; ++l)
            linhaPerfil({cod, perfilCodigo(1 + (p * 7 + l * 3) % kPerfis),
                         QString::fromUtf16(medidas[l]), l % 3 * 0.01, 1 + l % 2,
                         l % 2 ? u"2"_s : u"1"_s, QString::fromUtf16(graus[l % 4]), 6.0, u" "_s});
        linhaVidro({cod, u"L-0,1"_s, 0, 1, u"H-0,1"_s, 0, 1, u"1"_s, u"Não padrão"_s});
        linhaVidro({cod, u"C/2"_s, 0, 1, u"E"_s, 0, 1, u"2"_s, u"Bandeira"_s});
        for (int a = 0; a < 6; ++a)
            linhaAcessorio({cod, acessorioCodigo(1 + (p * 5 + a * 7) % kAcessorios),
                            a % 2 ? u"2*Q"_s : u"L*2+H*2"_s, QString::fromUtf16(tipos[a % 3])});
        // The four variable rows per product carry the letters A, B, C and E that appear in the
        // measure formulas above; the formulas of C and E refer to A and B.
        variavel({cod, u"A"_s, u" "_s, u"Folga"_s, 0, 0, u"A"_s});
        variavel({cod, u"B"_s, u" "_s, u"Bandeira"_s, 0, 0, u"B"_s});
        variavel({cod, u"C"_s, u" "_s, u"Vão útil"_s, 0, 0, u"L-A"_s});
        variavel({cod, u"E"_s, u" "_s, u"Meia altura"_s, 0, 0, u"H/2-B"_s});
    }
    // All ten inserters are checked only here at the end, so a failing table does not stop the
    // others from running.
    return perfil.ok() && acessorio.ok() && aluminio.ok() && acabamento.ok() && vidro.ok() &&
           produto.ok() && linhaPerfil.ok() && linhaVidro.ok() && linhaAcessorio.ok() &&
           variavel.ok();
}

bool gerarObra(const QSqlDatabase& b, int itens, QString* erro)
{
    Insere venda(b, u"vendas",
                 {u"sequencia vendas"_s, u"cliente vendas"_s, u"nome cliente"_s, u"obra"_s,
                  u"txtnvenda"_s, u"tipo pintura"_s, u"mao obra porcent"_s, u"mao obra reais"_s},
                 erro);
    venda({1, 7, u"CLIENTE"_s, u"OBRA"_s, 0, 1, 25.0, 0.0});
    Insere item(b, u"itens vendas calculo",
                {u"sequencia item venda"_s, u"codigo venda"_s, u"produto"_s, u"largura produto"_s,
                 u"altura produto"_s, u"qtde produto"_s, u"bandeira 1"_s, u"bandeira 2"_s,
                 u"bandeira 3"_s, u"localizacao"_s, u"cm"_s, u"arr"_s, u"vidro"_s, u"produto2"_s},
                erro);
    Insere var(b, u"itens variavel",
               {u"codigo venda"_s, u"codigo item venda"_s, u"produto"_s, u"variavel"_s,
                u"ligacao"_s, u"observacao"_s, u"lminimo"_s, u"lmaximo"_s, u"formula"_s},
               erro);
    // Item i uses product 1 + i % 20, so item 1 is PR02 and item 20 wraps to PR01. Item 1 measures
    // 0.9 x 1.1 with quantity 2 and INCOLOR 8; item 2 measures 1.0 x 1.2 with quantity 3 and FUMÊ
    // 8. With itens 0 or less, only the quote row is written.
    for (int i = 1; i <= itens; ++i) {
        const QString cod = produtoCodigo(1 + i % kProdutos);
        item({i, 1, cod, 0.8 + (i % 17) * 0.1, 1.0 + (i % 13) * 0.1, 1 + i % 3, 0.3, 0.2, 0,
              u"LOCAL %1"_s.arg(i), u"BRANCO"_s, u"PRODUTO"_s, i % 2 ? u"INCOLOR 8"_s : u"FUMÊ 8"_s,
              cod});
        // Each item gets its own copy of the four variables, with A and B fixed at 0.05 and 0.3
        // rather than the product rows' single-letter formulas.
        var({1, i, cod, u"A"_s, u" "_s, u"Folga"_s, 0, 0, u"0.05"_s});
        var({1, i, cod, u"B"_s, u" "_s, u"Bandeira"_s, 0, 0, u"0.3"_s});
        var({1, i, cod, u"C"_s, u" "_s, u"Vão útil"_s, 0, 0, u"L-A"_s});
        var({1, i, cod, u"E"_s, u" "_s, u"Meia altura"_s, 0, 0, u"H/2-B"_s});
    }
    return venda.ok() && item.ok() && var.ok();
}

bool inserirSobras(const QSqlDatabase& b, QString* erro)
{
    Insere s(
        b, u"sobras",
        {u"perfil sobras"_s, u"medida sobra"_s, u"Qtde sobras"_s, u"Quilos sobras"_s, u"usado"_s},
        erro);
    // Row i takes profile 1 + i % 30, so each of the 30 profiles gets 5 rows. Lengths run 0.4 +
    // 0.35 (i % 11), from 0.4 up to 3.9, and quantity alternates 1 and 2.
    for (int i = 0; i < kSobras; ++i)
        s({perfilCodigo(1 + i % kPerfis), 0.4 + (i % 11) * 0.35, 1 + i % 2, 1.0, -1});
    return s.ok();
}

// The outcome of a step of the store, as the bool + message of this file.
bool relatar(const db::Resultado& r, QString* erro)
{
    if (!r && erro)
        *erro = r.mensagem();
    return r.ok();
}

bool apagarSobras(const QSqlDatabase& b, QString* erro)
{
    // Removes every row, whatever was there, so the inserts that follow leave exactly the
    // generated stock.
    return relatar(db::executar(b, u"DELETE FROM "_s + db::id(u"sobras")), erro);
}

bool confirmar(db::Transacao& tr, QString* erro)
{
    return relatar(tr.confirmar(), erro);
}

} // namespace

bool gerar(const QSqlDatabase& banco, int itens, QString* erro)
{
    // The four steps share this transaction. The || stops at the first failure and returns before
    // confirmar, so in that case the transaction is never confirmed.
    db::Transacao tr(banco);
    if (!gerarCatalogo(banco, erro) || !gerarObra(banco, itens, erro) ||
        !apagarSobras(banco, erro) || !inserirSobras(banco, erro))
        return false;
    return confirmar(tr, erro);
}

bool restaurarSobras(const QSqlDatabase& banco, QString* erro)
{
    db::Transacao tr(banco);
    // The same delete-then-insert as gerar, in a transaction of its own, so it can run alone
    // between calculations.
    if (!apagarSobras(banco, erro) || !inserirSobras(banco, erro))
        return false;
    return confirmar(tr, erro);
}

} // namespace obragerada
