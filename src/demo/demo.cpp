// The demonstration workshop: a small tempered-glass and aluminium catalogue,
// three customers, the company data and two quotes ready to be calculated.
//
// Contract of preencherDemo: the database holds every table of the schema and
// no catalogue or quote rows; everything is written in one transaction, so a
// failure leaves the database as it was. Every value is a bound parameter.

#include "demo/demo.h"

#include "db/conexao.h"
#include "demo/demo_dados.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace demo {
namespace {

using namespace db;

// Turns the null-terminated UTF-16 literals of the demo data into QString.
QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// -- pictures ---------------------------------------------------------------
// Drawn pixel by pixel so that no font or paint device of a GUI session is
// needed (the command-line tool creates demo databases too).

class Desenho {
public:
    // The image is filled with the background colour, and every later drawing call writes pixels
    // directly.
    Desenho(int largura, int altura, QRgb fundo) : img_(largura, altura, QImage::Format_RGB32)
    {
        img_.fill(fundo);
    }
    void retangulo(int x, int y, int l, int a, QRgb cor)
    {
        // Both loops are clamped to the image, so a rectangle that sticks out is drawn only where
        // it overlaps. For example, x = -5 with l = 10 paints columns 0 to 4.
        for (int j = qMax(0, y); j < qMin(img_.height(), y + a); ++j)
            for (int i = qMax(0, x); i < qMin(img_.width(), x + l); ++i)
                img_.setPixel(i, j, cor);
    }
    void moldura(int x, int y, int l, int a, int espessura, QRgb cor)
    {
        // Four strips of the given thickness run along the inside of the outer rectangle; the
        // corners are painted twice.
        retangulo(x, y, l, espessura, cor);
        retangulo(x, y + a - espessura, l, espessura, cor);
        retangulo(x, y, espessura, a, cor);
        retangulo(x + l - espessura, y, espessura, a, cor);
    }
    // A glass pane: a tinted field with a light diagonal reflection.
    void vidro(int x, int y, int l, int a)
    {
        retangulo(x, y, l, a, qRgb(196, 226, 232));
        // Each step draws a 3x1 dash one pixel further right and one pixel higher, which forms the
        // diagonal. A 57x60 pane gets 28 dashes, starting at x + 11 and y + 30.
        for (int k = 0; k < qMin(l, a) / 2; ++k)
            retangulo(x + l / 5 + k, y + a / 2 - k, 3, 1, qRgb(236, 248, 250));
    }
    // A ring centred on (cx, cy) between the radii `interno` and `externo`.
    void anel(int cx, int cy, int externo, int interno, QRgb cor)
    {
        for (int j = cy - externo; j <= cy + externo; ++j)
            for (int i = cx - externo; i <= cx + externo; ++i) {
                const int d2 = (i - cx) * (i - cx) + (j - cy) * (j - cy);
                // valid() is needed because the ring's bounding square can extend past the image
                // edges.
                if (d2 <= externo * externo && d2 >= interno * interno && img_.valid(i, j))
                    img_.setPixel(i, j, cor);
            }
    }
    QByteArray png() const
    {
        QByteArray bytes;
        // The PNG is encoded into memory, so no file is written.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img_.save(&buffer, "PNG");
        return bytes;
    }

private:
    QImage img_;
};

const QRgb kAluminio = qRgb(128, 134, 140);

// The logo: 604 x 97 pixels, the size the company form asks for.
QByteArray logotipo()
{
    Desenho d(604, 97, qRgb(250, 250, 250));
    d.retangulo(0, 0, 604, 6, qRgb(20, 70, 110));
    d.retangulo(0, 91, 604, 6, qRgb(20, 70, 110));
    // A two-leaf sliding window as the emblem.
    d.moldura(14, 14, 120, 70, 5, kAluminio);
    d.vidro(19, 19, 57, 60);
    d.vidro(72, 19, 57, 60);
    // This strip is the aluminium meeting rail where the two leaves overlap.
    d.retangulo(72, 19, 4, 60, kAluminio);
    // Bars in the house colours stand for the name.
    for (int i = 0; i < 7; ++i)
        d.retangulo(156 + i * 62, 30, 50, 14, qRgb(20, 70, 110));
    for (int i = 0; i < 11; ++i)
        d.retangulo(156 + i * 39, 56, 30, 8, qRgb(120, 160, 190));
    return d.png();
}

// The cross-section of a profile, 120 x 120 pixels.
QByteArray desenhoPerfil(Secao secao)
{
    Desenho d(120, 120, qRgb(255, 255, 255));
    switch (secao) {
    case Secao::U:
        d.retangulo(25, 85, 70, 10, kAluminio);
        d.retangulo(25, 25, 10, 70, kAluminio);
        d.retangulo(85, 25, 10, 70, kAluminio);
        break;
    case Secao::Cantoneira:
        d.retangulo(25, 25, 10, 70, kAluminio);
        d.retangulo(25, 85, 70, 10, kAluminio);
        break;
    case Secao::Trilho:
        d.retangulo(15, 85, 90, 8, kAluminio);
        // Four vertical ribs stand on the rail's base.
        for (int x : {15, 45, 70, 99})
            d.retangulo(x, 45, 6, 40, kAluminio);
        break;
    case Secao::Chata:
        d.retangulo(15, 52, 90, 16, kAluminio);
        break;
    case Secao::TuboRedondo:
        d.anel(60, 60, 40, 32, kAluminio);
        break;
    case Secao::TuboRetangular:
        d.moldura(20, 35, 80, 50, 7, kAluminio);
        break;
    case Secao::Especial:
        d.retangulo(20, 70, 80, 8, kAluminio);
        d.retangulo(20, 40, 8, 30, kAluminio);
        d.retangulo(60, 30, 8, 40, kAluminio);
        d.retangulo(60, 30, 30, 8, kAluminio);
        break;
    }
    return d.png();
}

// A schematic front view of a product: its panes side by side, an optional
// transom on top.
QByteArray desenhoProduto(const ProdutoDemo& p)
{
    const int l = 200;
    const int a = 200;
    Desenho d(l, a, qRgb(255, 255, 255));
    const int x0 = 20;
    const int y0 = 20;
    // The frame is inset 20 pixels on every side, which gives 160x160 inside a 200x200 image.
    const int lq = l - 40;
    const int aq = a - 40;
    d.moldura(x0, y0, lq, aq, 6, kAluminio);
    int topo = y0 + 6;
    // The transom takes a quarter of the frame's height (40 pixels) plus a 5-pixel bar, and the
    // panes start below it.
    if (p.desenhoBandeira) {
        d.vidro(x0 + 6, topo, lq - 12, aq / 4);
        d.retangulo(x0 + 6, topo + aq / 4, lq - 12, 5, kAluminio);
        topo += aq / 4 + 5;
    }
    // At least one pane is drawn, so a zero or negative count still gives a picture and never
    // divides by zero.
    const int n = qMax(1, p.desenhoPaineis);
    const int largura = (lq - 12) / n;
    for (int i = 0; i < n; ++i) {
        const int x = x0 + 6 + i * largura;
        // The last pane stretches to the inner right edge so that no rounding remainder is left
        // blank. With 3 panes each is 49 wide, starting at 26, 75 and 124, and the last ends at
        // 174, so it is 50 wide.
        const int ate = i == n - 1 ? x0 + lq - 6 : x + largura;
        d.vidro(x, topo, ate - x, y0 + aq - 6 - topo);
        // Every pane after the first gets a 4-pixel mullion centred on its left border.
        if (i > 0)
            d.retangulo(x - 2, topo, 4, y0 + aq - 6 - topo, kAluminio);
    }
    return d.png();
}

// -- writing ----------------------------------------------------------------

class Gravador {
public:
    explicit Gravador(QSqlDatabase banco) : banco_(banco) {}

    bool operator()(const QString& tabela, const QVariantHash& valores)
    {
        // The first error sticks: later calls write nothing and return false. The fill functions
        // can therefore call on without checking each result, and preencherDemo reports the first
        // failure.
        if (!erro_.isEmpty())
            return false;
        if (const Resultado r = inserir(banco_, tabela, valores); !r) {
            erro_ = u"Dados de demonstração: falha ao gravar em " + tabela + u": " + r.mensagem();
            return false;
        }
        return true;
    }
    // For the one-row tables a new database may already carry.
    bool seVazia(const QString& tabela, const QVariantHash& valores)
    {
        if (!erro_.isEmpty())
            return false;
        const ResultadoDe<QVariant> linhas = escalar(banco_, u"SELECT COUNT(*) FROM " + id(tabela));
        if (!linhas) {
            erro_ = u"Dados de demonstração: falha ao ler " + tabela + u": " + linhas.mensagem();
            return false;
        }
        // A table that already has rows is left alone and counts as success.
        return linhas->toLongLong() > 0 || (*this)(tabela, valores);
    }
    bool ok() const { return erro_.isEmpty(); }
    QString erro() const { return erro_; }

private:
    QSqlDatabase banco_;
    QString erro_;
};

void gravarCatalogo(Gravador& g)
{
    // Keys are numbered from 1 in the order of the data list.
    int chave = 0;
    for (const PerfilDemo& p : perfis())
        g(u"perfil"_s, {{u"codigo perfil"_s, ++chave},
                        {u"perfil"_s, s(p.codigo)},
                        {u"grama"_s, p.grama},
                        {u"peso"_s, p.precoMetro},
                        {u"perfilantigo"_s, s(p.descricao)},
                        {u"especie"_s, s(p.especie)},
                        {u"medida"_s, p.barra},
                        {u"qtatual"_s, p.estoque},
                        {u"usarantigo"_s, 0},
                        {u"figura"_s, desenhoPerfil(p.secao)}});

    chave = 0;
    for (const AcessorioDemo& a : acessorios())
        g(u"acessorios"_s, {{u"código acessorio"_s, ++chave},
                            {u"alcan"_s, s(a.codigo)},
                            {u"alcoa"_s, s(a.santaMarina)},
                            {u"udineze"_s, s(a.blindex)},
                            {u"fermax"_s, s(a.outro)},
                            {u"descrição"_s, s(a.descricao)},
                            {u"un/pç/pr/Mt"_s, s(a.unidade)},
                            {u"pç/rolo/embg/pr"_s, s(a.embalagem)},
                            {u"quantidade final emb/rolo"_s, a.porEmbalagem},
                            {u"precocusto"_s, a.custo},
                            {u"ipi"_s, a.ipi},
                            {u"marca"_s, u"Alcan"_s}});

    // Each glass goes both into the price table and into the plain list of glasses.
    for (const VidroDemo& v : vidros()) {
        g(u"precos vidros"_s,
          {{u"vidro"_s, s(v.nome)}, {u"Preco"_s, v.venda}, {u"Preco de custo"_s, v.custo}});
        g(u"vidros"_s, {{u"vidro"_s, s(v.nome)}});
    }

    for (const AcabamentoDemo& a : acabamentos())
        g(u"precos anodizacao"_s, {{u"seq"_s, a.seq},
                                   {u"Anodização/Pintura"_s, s(a.tipo)},
                                   {u"cor"_s, s(a.cor)},
                                   {u"ral"_s, s(a.ral)},
                                   {u"Preço"_s, a.preco}});

    // Price per kilogram by kind; the later payment terms cost a little more.
    const PrecoAluminioDemo pa = precoAluminio();
    const struct {
        const char16_t* coluna;
        double avista;
    } especies[] = {{u"tubolar", pa.tubolar},
                    {u"solido", pa.solido},
                    {u"sol/mat", pa.solNat},
                    {u"usinado", pa.usinado},
                    {u"Cm2", pa.contraMarco}};
    // Indexed by payment term minus one; index 0 is not used, because the cash price is written
    // directly. For example, 20.00 at term 4 gives 20 × 1.045 = 20.90, rounded to cents, in the
    // column named by the kind plus "_4".
    const double acrescimo[] = {1.0, 1.02, 1.03, 1.045, 1.06};
    QVariantHash linha;
    for (const auto& e : especies) {
        linha.insert(s(e.coluna), e.avista);
        for (int prazo = 2; prazo <= 5; ++prazo)
            linha.insert(s(e.coluna) + u'_' + QString::number(prazo),
                         qRound(e.avista * acrescimo[prazo - 1] * 100.0) / 100.0);
    }
    g(u"precos aluminio"_s, linha);

    for (const SobraDemo& so : sobras()) {
        // A leftover's weight is grama × length × count, rounded to three decimals: 0.5, 2 and 3
        // give 3.0. A profile not found leaves grama at 0, and if a code appears more than once,
        // the last match wins.
        double grama = 0;
        for (const PerfilDemo& p : perfis())
            if (s(p.codigo) == s(so.perfil))
                grama = p.grama;
        g(u"sobras"_s, {{u"perfil sobras"_s, s(so.perfil)},
                        {u"medida sobra"_s, so.medida},
                        {u"Qtde sobras"_s, so.qtde},
                        {u"Quilos sobras"_s, qRound(grama * so.medida * so.qtde * 1000.0) / 1000.0},
                        {u"usado"_s, so.disponivel ? -1 : 0}});
    }
}

void gravarProdutos(Gravador& g)
{
    int chave = 0;
    for (const ProdutoDemo& p : produtos()) {
        // Every line table links back to the product by this code, not by its sequence key.
        const QString codigo = s(p.codigo);
        g(u"produtos"_s, {{u"sequencia produto"_s, ++chave},
                          {u"produto"_s, codigo},
                          {u"descricao produto"_s, s(p.descricao)},
                          {u"descricao2 produto"_s, s(p.ajuda)},
                          {u"Figura"_s, desenhoProduto(p)}});
        for (const LinhaPerfilDemo& l : p.perfis)
            g(u"produtos/perfil"_s, {{u"produto perfil"_s, codigo},
                                     {u"perfil produto"_s, s(l.perfil)},
                                     {u"medida1 perfil"_s, s(l.medida)},
                                     {u"medida2 perfil"_s, l.desconto},
                                     {u"divisao perfil"_s, l.divisao},
                                     {u"qtde perfil"_s, s(l.qtde)},
                                     {u"total quilo perfil"_s, 0},
                                     {u"grau perfil"_s, s(l.grau)},
                                     {u"tmbarra"_s, l.barra},
                                     {u"tipo"_s, u" "_s}});
        for (const LinhaVidroDemo& l : p.vidros)
            g(u"produtos/vidros"_s, {{u"produto vidro"_s, codigo},
                                     {u"medida1 vidro"_s, s(l.largura)},
                                     {u"largura vidro"_s, 0},
                                     {u"divisaolargura vidro"_s, 1},
                                     {u"medida2 vidro"_s, s(l.altura)},
                                     {u"altura vidro"_s, 0},
                                     {u"divisaoaltura vidro"_s, 1},
                                     {u"qtde vidro"_s, s(l.qtde)},
                                     {u"tela"_s, s(l.tela)}});
        for (const LinhaAcessorioDemo& l : p.acessorios)
            g(u"produtos/acessorio"_s, {{u"produto acessorio"_s, codigo},
                                        {u"descricao acessorio"_s, s(l.codigo)},
                                        {u"qtde acessorio"_s, s(l.qtde)},
                                        {u"tipo"_s, s(l.tipo)}});
        for (const VariavelDemo& v : p.variaveis)
            g(u"variaveis"_s, {{u"produto"_s, codigo},
                               {u"variavel"_s, s(v.nome)},
                               {u"ligacao"_s, s(v.ligacao)},
                               {u"observacao"_s, s(v.observacao)},
                               {u"lminimo"_s, v.minimo},
                               {u"lmaximo"_s, v.maximo},
                               {u"formulav"_s, s(v.formula)}});
    }
}

void gravarEmpresa(Gravador& g)
{
    int chave = 0;
    for (const ClienteDemo& c : clientes())
        g(u"clientes"_s, {{u"sequencia cliente"_s, ++chave},
                          {u"empresa cliente"_s, s(c.empresa)},
                          {u"cgc empresa"_s, s(c.cnpj)},
                          {u"ie empresa"_s, s(c.ie)},
                          {u"nome cliente"_s, s(c.nome)},
                          {u"endereco cliente"_s, s(c.endereco)},
                          {u"bairro cliente"_s, s(c.bairro)},
                          {u"cidade cliente"_s, s(c.cidade)},
                          {u"uf cliente"_s, s(c.uf)},
                          {u"cep cliente"_s, s(c.cep)},
                          {u"telefone cliente"_s, s(c.telefone)},
                          {u"fax cliente"_s, s(c.fax)},
                          {u"rg cliente"_s, s(c.rg)},
                          {u"cpf cliente"_s, s(c.cpf)},
                          {u"e-mail cliente"_s, s(c.email)}});

    const EmpresaDemo e = empresa();
    g(u"configurações"_s, {{u"nome da empresa"_s, s(e.nome)},
                           {u"endereço empresa"_s, s(e.endereco)},
                           {u"cidade empresa"_s, s(e.cidade)},
                           {u"uf empresa"_s, s(e.uf)},
                           {u"telefone empresa"_s, s(e.telefone)},
                           {u"fax empresa"_s, s(e.fax)},
                           {u"logotipo"_s, logotipo()},
                           {u"relnumvenda"_s, 0},
                           {u"relcliente"_s, u" "_s},
                           {u"RelObra"_s, u" "_s},
                           {u"Relped"_s, u" "_s}});

    // The proposal printed last serves as the template of the next one.
    QVariantHash proposta;
    for (const CampoTextoDemo& c : propostaModelo())
        proposta.insert(s(c.coluna), s(c.texto));
    // Written only when relproposta is still empty, so an existing template is kept.
    g.seVazia(u"relproposta"_s, proposta);
}

void gravarOrcamentos(Gravador& g)
{
    const QList<ProdutoDemo> catalogo = produtos();
    // Returns a pointer into the local copy `catalogo`, which stays valid for the whole function,
    // or nullptr for an unknown code.
    auto produto = [&](const QString& codigo) -> const ProdutoDemo* {
        for (const ProdutoDemo& p : catalogo)
            if (s(p.codigo) == codigo)
                return &p;
        return nullptr;
    };

    int item = 0;
    for (const OrcamentoDemo& o : orcamentos()) {
        // o.cliente counts from 1, matching the keys gravarEmpresa gives the customers, so it is
        // shifted to a zero-based index.
        const ClienteDemo c = clientes().at(o.cliente - 1);
        g(u"vendas"_s, {{u"sequencia vendas"_s, o.numero},
                        {u"data venda"_s, QDate(o.ano, o.mes, o.dia)},
                        {u"cliente vendas"_s, o.cliente},
                        {u"nome cliente"_s, s(c.nome)},
                        {u"obra"_s, s(o.obra)},
                        {u"txtnvenda"_s, o.pedidoCliente},
                        {u"Vidro"_s, s(o.vidro)},
                        {u"tipo pintura"_s, o.acabamento},
                        {u"mao obra porcent"_s, o.maoObraPorcento},
                        {u"mao obra reais"_s, 0},
                        {u"ajuda produto"_s, u"0"_s}});
        for (const ItemDemo& it : o.itens) {
            const QString codigo = s(it.produto);
            const ProdutoDemo* p = produto(codigo);
            // Item numbers keep counting across all quotes, so each item row gets its own key.
            ++item;
            g(u"itens vendas calculo"_s, {{u"sequencia item venda"_s, item},
                                          {u"codigo venda"_s, o.numero},
                                          {u"produto"_s, codigo},
                                          {u"largura produto"_s, it.largura},
                                          {u"altura produto"_s, it.altura},
                                          {u"qtde produto"_s, it.qtde},
                                          {u"bandeira 1"_s, it.larg2},
                                          {u"bandeira 2"_s, it.alt2},
                                          {u"bandeira 3"_s, 0},
                                          {u"localizacao"_s, s(it.localizacao)},
                                          {u"cm"_s, s(it.ferragem)},
                                          {u"arr"_s, p ? s(p->descricao).left(49) : QString()},
                                          {u"vidro"_s, s(it.vidro)},
                                          {u"produto2"_s, u" "_s}});
            // An item whose product is not in the catalogue is still written, but without variable
            // rows.
            if (!p)
                continue;
            // One copy of each product variable: a typed measure for a plain
            // input, "0" for a link-group member that takes its share, the
            // product's own expression otherwise.
            for (const VariavelDemo& v : p->variaveis) {
                const QString nome = s(v.nome);
                QString formula = s(v.formula);
                // If a variable "L" has the formula "L" and the item gives L = 1200, the copy
                // stores "1200"; with no measure for "L" it stores "0".
                if (formula == nome) {
                    formula = u"0"_s;
                    for (const MedidaDemo& m : it.medidas)
                        if (s(m.variavel) == nome)
                            formula = s(m.valor);
                }
                g(u"itens variavel"_s, {{u"codigo venda"_s, o.numero},
                                        {u"codigo item venda"_s, item},
                                        {u"produto"_s, codigo},
                                        {u"variavel"_s, nome},
                                        {u"ligacao"_s, s(v.ligacao)},
                                        {u"observacao"_s, s(v.observacao)},
                                        {u"lminimo"_s, v.minimo},
                                        {u"lmaximo"_s, v.maximo},
                                        {u"formula"_s, formula}});
            }
        }
    }

    // The order flags start as "not sent".
    g.seVazia(u"impressao"_s,
              {{u"ace_enviado"_s, u"N"_s}, {u"alu_enviado"_s, u"N"_s}, {u"ano_enviado"_s, u"N"_s}});
}

// The tables that must be empty before the demonstration is written.
Resultado bancoVazio(QSqlDatabase banco)
{
    // relproposta and impressao are left out because the fill writes them only when they are
    // empty.
    for (const char16_t* t : {u"perfil", u"acessorios", u"produtos", u"clientes", u"vendas",
                              u"itens vendas calculo", u"configurações", u"precos aluminio",
                              u"precos anodizacao", u"precos vidros", u"sobras"}) {
        const ResultadoDe<QVariant> linhas = escalar(banco, u"SELECT COUNT(*) FROM " + id(t));
        if (!linhas)
            return Resultado::falha(u"Dados de demonstração: " + linhas.mensagem());
        if (linhas->toLongLong() > 0)
            return Resultado::falha(
                u"Os dados de demonstração só podem ser gravados em um banco vazio; a tabela " +
                s(t) + u" já tem registros.");
    }
    return {};
}

} // namespace

Resultado preencherDemo(QSqlDatabase banco)
{
    // The open check comes first; the emptiness check then runs outside the transaction.
    if (!banco.isOpen())
        return Resultado::falha(u"Dados de demonstração: o banco de dados não está aberto."_s);
    if (Resultado r = bancoVazio(banco); !r)
        return r;

    Transacao tr(banco);
    if (!tr.ativa())
        return Resultado::falha(u"Dados de demonstração: não foi possível iniciar a transação."_s);
    // The four writers share the one Gravador, so after the first failure the rest write nothing.
    Gravador g(banco);
    gravarCatalogo(g);
    gravarProdutos(g);
    gravarEmpresa(g);
    gravarOrcamentos(g);
    // Returning before confirmar means nothing of the demonstration is confirmed.
    if (!g.ok())
        return Resultado::falha(g.erro());
    return tr.confirmar();
}

} // namespace demo
