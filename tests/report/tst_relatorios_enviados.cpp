// The report files shipped in reports/: every entry of the report catalogue
// has its file, every file parses and prints over an empty database (headers,
// empty body, one page), and the key reports print the right texts over a
// small calculated job.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/esquema.h"
#include "db/pastateste.h"
#include "db/verificar.h"
#include "report/relatorio.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// File name and title of every report of the catalogue, the proposal window's
// two included.
struct Entrada {
    // Exact file name, case included. catalogoCompleto compares it with the folder listing, and
    // vazio and obra open it by this name.
    QString arquivo;
    // Must equal the title parsed from the file, and must appear in the text of the empty-database
    // PDF.
    QString titulo;
    bool obra; // prints the job header
};

// Built once, on first call, and shared by catalogoCompleto and vazio_data. The order of the
// entries does not matter for the folder check, because both lists are sorted before comparing.
const QList<Entrada>& catalogo()
{
    static const QList<Entrada> c = {
        {u"REL1-1.rpt"_s, u"Relatório para Tempera"_s, true},
        {u"REL4-1.rpt"_s, u"Valor dividido em Kit"_s, true},
        {u"REL2-1.rpt"_s, u"Etiqueta para Vidro"_s, true},
        {u"REL9-1.rpt"_s, u"Etiqueta para vidro - Controle Interno"_s, true},
        {u"REL7-1.rpt"_s, u"Etiqueta para perfil"_s, true},
        {u"REL6-1.rpt"_s, u"Etiqueta para Ferragem"_s, true},
        {u"REL8-1.rpt"_s, u"Todas em um só relatório"_s, true},
        {u"REL3.rpt"_s, u"Somente Apresentação"_s, true},
        {u"REL33.rpt"_s, u"Somente Totalizador"_s, true},
        {u"REL55.rpt"_s, u"Proposta Simples"_s, true},
        {u"REL32.rpt"_s, u"Desenho sem preços embutidos"_s, true},
        {u"REL31.rpt"_s, u"Desenhos com preços embutidos"_s, true},
        {u"REL11.rpt"_s, u"Desenhos com proposta e totalizadores sem preço"_s, true},
        {u"REL29.rpt"_s, u"Desenhos com proposta e totalizadores com preço"_s, true},
        {u"REL14.rpt"_s, u"Pedido avulso de barras"_s, false},
        {u"REL45.rpt"_s, u"Preços líquidos detalhados de cada peça."_s, true},
        {u"REL24.rpt"_s, u"Controle de Gastos e M.O."_s, true},
        {u"REL5.rpt"_s, u"Controle de Acessórios"_s, true},
        {u"REL6.rpt"_s, u"Controle de Barras"_s, true},
        {u"REL27.rpt"_s, u"Controle de Sobras em barras"_s, false},
        {u"REL16.rpt"_s, u"Cadastro do Último Cálculo"_s, true},
        {u"REL4.rpt"_s, u"Clientes Cadastrados"_s, false},
        {u"REL13.rpt"_s, u"Orçamentos cadastrados"_s, false},
        {u"REL18.rpt"_s, u"Produtos Cadastrados"_s, false},
        {u"REL15.rpt"_s, u"Perfis Cadastrados"_s, false},
        {u"REL1.rpt"_s, u"Acessórios Cadastrados"_s, false},
        {u"REL42.rpt"_s, u"Desenhos da Obra"_s, true},
        {u"REL10.rpt"_s, u"Desenhos da Obra 2"_s, true},
        {u"REL22.rpt"_s, u"Preços para o Cliente"_s, true},
        {u"REL2.rpt"_s, u"Preços para o Cliente 2"_s, true},
        {u"REL43.rpt"_s, u"Preços para desenho 3"_s, true},
        {u"REL23.rpt"_s, u"Preços detalhados para Controle"_s, true},
        {u"REL9.rpt"_s, u"Preços detalhados para Controle 2"_s, true},
        {u"REL60.rpt"_s, u"Corte Simples"_s, true},
        {u"REL20.RPT"_s, u"Corte para Montagem"_s, true},
        {u"REL7.rpt"_s, u"Como Aproveitar o corte"_s, true},
        {u"REL61.rpt"_s, u"Plano de Corte - Diagrama"_s, true},
        {u"REL25.rpt"_s, u"Acessório para Montagem"_s, true},
        {u"REL44.rpt"_s, u"Preço por MT Lineares"_s, true},
        {u"REL19.rpt"_s, u"Listagem de Barras"_s, true},
        {u"REL17.rpt"_s, u"Acessórios"_s, true},
        {u"REL28.rpt"_s, u"Vidros ou telas"_s, true},
        {u"rel37.rpt"_s, u"Proposta"_s, true},
        {u"rel38.rpt"_s, u"Apresentação da Empresa"_s, true},
        {u"REL62.rpt"_s, u"Importações de Preços"_s, false},
    };
    return c;
}

QString pastaEnviados()
{
    // The shipped reports are read from the source tree, not from a copy, so a change to a file in
    // reports/ is tested directly.
    return QStringLiteral(KORVALD_SOURCE_DIR) + u"/reports"_s;
}

// Runs an external tool and returns its stdout. It gives up after one minute.
QString executarFerramenta(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // On timeout, crash or a non-zero exit, a marker naming the tool is returned instead of text.
    // The callers' contains checks then fail and print that marker.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return u"<%1 falhou>"_s.arg(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text of a PDF (page `pagina` only when > 0), through pdftotext.
QString textoPdf(const QString& pdf, int pagina = 0)
{
    // Keeps the page layout, so that text on one line stays together for the substring checks.
    QStringList args{u"-layout"_s};
    // With a page number, both the first and the last page are set to it, so only that page is
    // extracted.
    if (pagina > 0)
        args << u"-f"_s << QString::number(pagina) << u"-l"_s << QString::number(pagina);
    // "-" as the output file sends the text to stdout.
    QString texto = executarFerramenta(u"pdftotext"_s, args << pdf << u"-"_s);
    // The PDF may carry the typographic ligatures of the font.
    return texto.replace(QChar(0xFB01), u"fi"_s).replace(QChar(0xFB02), u"fl"_s);
}

int paginasPdf(const QString& pdf)
{
    // Reads the "Pages:" line of pdfinfo's output. If the tool failed, the marker has no such line
    // and -1 is returned.
    const auto m =
        QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(executarFerramenta(u"pdfinfo"_s, {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Pages that carry at least one picture, through pdfimages.
QList<int> paginasComFigura(const QString& pdf)
{
    // Each page number appears once, in the order the page first shows up in the listing.
    QList<int> paginas;
    const QStringList linhas = executarFerramenta(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n');
    for (qsizetype i = 2; i < linhas.size(); ++i) { // two heading lines
        // The page number is the first field once runs of spaces are collapsed. Blank or
        // non-numeric lines give 0 and are ignored by the check below.
        const int p = linhas.at(i).simplified().section(u' ', 0, 0).toInt();
        // A page with several pictures lists several lines, so duplicates are dropped.
        if (p > 0 && !paginas.contains(p))
            paginas << p;
    }
    return paginas;
}

// Every table and column name of the schema, spelled exactly.
const QSet<QString>& nomesDoEsquema()
{
    // Built once, on first use, from the schema definition. Table and column names go into one
    // set, so a quoted name passes if it matches either kind.
    static const QSet<QString> nomes = [] {
        QSet<QString> n;
        for (const db::Tabela& t : db::tabelas()) {
            n.insert(t.nome);
            for (const db::Coluna& c : t.colunas)
                n.insert(c.nome);
        }
        return n;
    }();
    return nomes;
}

// PNG bytes of a 60 by 30 image in the given colour with a white square inside. These bytes are
// stored in the logo and figure columns.
QByteArray png(QColor cor)
{
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(cor);
    QPainter(&img).fillRect(10, 5, 20, 20, Qt::white);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    // Saved through a QBuffer, so the encoded file ends up in the returned byte array without
    // touching the disk.
    img.save(&buf, "PNG");
    return b;
}

// Renders `arquivo` of the database folder to `pdf`; returns the engine's
// message, empty on success.
QString renderizar(const QString& pasta, const QString& arquivo, const QString& pdf)
{
    // Loads, runs over the open database with no parameters, and exports. Each step runs only if
    // the previous one succeeded, so the message returned is that of the first step that failed.
    report::Relatorio r;
    db::Resultado feito = r.carregar(QDir(pasta).filePath(arquivo));
    if (feito)
        feito = r.executar(db::ConexaoBanco::banco(), {});
    if (feito)
        feito = r.exportarPdf(pdf);
    return feito.mensagem();
}

using Linha = QList<std::pair<QString, QVariant>>;

// Turns the ordered column/value pairs into the hash that db::inserir takes. If a column were
// listed twice, the later value would win.
db::Resultado inserir(const QString& tabela, const Linha& valores)
{
    QVariantHash h;
    for (const auto& [coluna, valor] : valores)
        h.insert(coluna, valor);
    return db::inserir(db::ConexaoBanco::banco(), tabela, h);
}

// A small job as a calculation leaves it: quote 7 of "Construtora Alfa",
// a sliding window (item 101, two units) and a shower box (item 102), plus
// an item 103 of 17 small glass pieces so that the glass labels take two
// sheets; catalogue rows, a loose bar order and a second one that must not
// print, cost detail and proposal texts.
bool preencherObra(QString* erro)
{
    // A default QVariant, used below to store a null "medida" for the second profile.
    const QVariant nulo;
    // Rows are inserted in this order. Sale 7 is the job the reports print, and sale 8 only adds a
    // second quote and a note that must not appear. The expected totals in obra_data come from
    // these numbers. For example, P-100's cut pieces are 4 + 2 = 6 and 2,618 + 3,2216 = 5,8396 kg,
    // which prints as 5,840 kg.
    const QList<std::pair<QString, Linha>> linhas = {
        {u"configurações"_s,
         {{u"nome da empresa"_s, u"Vidraçaria Horizonte"_s},
          {u"endereço empresa"_s, u"Rua das Acácias, 120"_s},
          {u"cidade empresa"_s, u"Campinas"_s},
          {u"uf empresa"_s, u"SP"_s},
          {u"telefone empresa"_s, u"(19) 3232-4545"_s},
          {u"logotipo"_s, png(Qt::darkBlue)},
          {u"relnumvenda"_s, 7},
          {u"relcliente"_s, u"Construtora Alfa"_s},
          {u"RelObra"_s, u"Edifício Solar"_s},
          {u"Relped"_s, u"315"_s}}},
        {u"precos anodizacao"_s,
         {{u"seq"_s, 2},
          {u"Anodização/Pintura"_s, u"Anodizado"_s},
          {u"cor"_s, u"Bronze"_s},
          {u"Preço"_s, 9.5}}},
        {u"vendas"_s,
         {{u"sequencia vendas"_s, 7},
          {u"data venda"_s, QDate(2026, 11, 20)},
          {u"nome cliente"_s, u"Construtora Alfa"_s},
          {u"obra"_s, u"Edifício Solar"_s},
          {u"tipo pintura"_s, 2},
          {u"txtnvenda"_s, 315},
          {u"ajuda produto"_s, u"0"_s}}},
        {u"vendas"_s,
         {{u"sequencia vendas"_s, 8},
          {u"data venda"_s, QDate(2026, 11, 25)},
          {u"nome cliente"_s, u"Maria Souza"_s},
          {u"obra"_s, u"Casa de praia"_s},
          {u"tipo pintura"_s, 2},
          {u"ajuda produto"_s, u"1"_s}}},
        {u"clientes"_s,
         {{u"sequencia cliente"_s, 1},
          {u"nome cliente"_s, u"Construtora Alfa"_s},
          {u"endereco cliente"_s, u"Av. Brasil, 900"_s},
          {u"bairro cliente"_s, u"Centro"_s},
          {u"cidade cliente"_s, u"Campinas"_s},
          {u"uf cliente"_s, u"SP"_s}}},
        {u"perfil"_s,
         {{u"codigo perfil"_s, 1},
          {u"perfil"_s, u"P-100"_s},
          {u"especie"_s, u"SOL"_s},
          {u"grama"_s, 0.85},
          {u"peso"_s, 12.5},
          {u"medida"_s, 6.0}}},
        {u"perfil"_s,
         {{u"codigo perfil"_s, 2},
          {u"perfil"_s, u"P-200"_s},
          {u"especie"_s, u"TUB"_s},
          {u"grama"_s, 0.7},
          {u"peso"_s, 10.0},
          {u"medida"_s, nulo}}},
        {u"produtos"_s,
         {{u"sequencia produto"_s, 1},
          {u"produto"_s, u"JA2"_s},
          {u"descricao produto"_s, u"JANELA DE CORRER 2 FOLHAS"_s},
          {u"A"_s, 0.0},
          {u"B"_s, 120.4},
          {u"C"_s, 98.1}}},
        {u"produtos"_s,
         {{u"sequencia produto"_s, 2},
          {u"produto"_s, u"BOX1"_s},
          {u"descricao produto"_s, u"BOX DE BANHEIRO"_s}}},
        {u"produtos/perfil"_s,
         {{u"produto perfil"_s, u"JA2"_s},
          {u"perfil produto"_s, u"P-100"_s},
          {u"medida1 perfil"_s, u"L/2+0.02"_s},
          {u"qtde perfil"_s, u"2"_s},
          {u"grau perfil"_s, u"Horizontal"_s},
          {u"tmbarra"_s, 6.0}}},
        {u"produtos/vidros"_s,
         {{u"produto vidro"_s, u"JA2"_s},
          {u"medida1 vidro"_s, u"L/2-0.05"_s},
          {u"medida2 vidro"_s, u"H-0.1"_s},
          {u"qtde vidro"_s, u"2"_s},
          {u"tela"_s, u"Temperado"_s}}},
        {u"figura"_s,
         {{u"produto"_s, u"JA2"_s}, {u"produto2"_s, u"JA2"_s}, {u"figura"_s, png(Qt::darkGreen)}}},
        {u"itens vendas"_s,
         {{u"Sequencia item venda"_s, 101},
          {u"codigo venda"_s, 7},
          {u"produto"_s, u"JA2"_s},
          {u"largura produto"_s, 1.5},
          {u"altura produto"_s, 1.2},
          {u"qtde produto"_s, 2},
          {u"localizacao"_s, u"Sala"_s},
          {u"vidro"_s, u"Incolor 6mm"_s},
          {u"cm"_s, u"Preto"_s}}},
        {u"itens vendas"_s,
         {{u"Sequencia item venda"_s, 102},
          {u"codigo venda"_s, 7},
          {u"produto"_s, u"BOX1"_s},
          {u"largura produto"_s, 0.9},
          {u"altura produto"_s, 1.9},
          {u"qtde produto"_s, 1},
          {u"localizacao"_s, u"Banheiro social"_s},
          {u"vidro"_s, u"Verde 8mm"_s}}},
        {u"variavel venda"_s,
         {{u"codigo venda"_s, 7},
          {u"codigo item venda"_s, 101},
          {u"produto"_s, u"JA2"_s},
          {u"variavel"_s, u"F"_s},
          {u"observacao"_s, u"Número de folhas"_s},
          {u"valorFormula"_s, 2.0}}},
        // cut list: item 101 and 102, and an extra whole bar to buy (no product)
        {u"produtos/vendas"_s,
         {{u"sequencia vendas"_s, 101},
          {u"produto vendas"_s, u"JA2"_s},
          {u"perfil vendas"_s, u"P-100"_s},
          {u"Codigo perfil vendas"_s, 1},
          {u"Especie perfil vendas"_s, u"SOL"_s},
          {u"grau perfil vendas"_s, u"Horizontal"_s},
          {u"medida vendas"_s, 0.77},
          {u"qtde vendas"_s, 4.0},
          {u"total quilo vendas"_s, 2.618},
          {u"preçoperfil"_s, 38.5}, // by length; the finish (2,618 kg x 9,5) is not in it
          {u"tmbarra"_s, 6.0},
          {u"Largura"_s, 1.5},
          {u"Altura"_s, 1.2},
          {u"Qtde"_s, 2.0},
          {u"Localizacao"_s, u"Sala"_s},
          {u"barras vendas"_s, 1.0},
          {u"tm barras"_s, 6.0},
          {u"identidade"_s, u"V7-I101-PE1"_s},
          {u"medida mm"_s, u"770 mm"_s}}},
        {u"produtos/vendas"_s,
         {{u"sequencia vendas"_s, 102},
          {u"produto vendas"_s, u"BOX1"_s},
          {u"perfil vendas"_s, u"P-100"_s},
          {u"Codigo perfil vendas"_s, 1},
          {u"Especie perfil vendas"_s, u"SOL"_s},
          {u"grau perfil vendas"_s, u"Vertical"_s},
          {u"medida vendas"_s, 1.895},
          {u"qtde vendas"_s, 2.0},
          {u"total quilo vendas"_s, 3.2216},
          {u"preçoperfil"_s, 47.375},
          {u"tmbarra"_s, 6.0},
          {u"Largura"_s, 0.9},
          {u"Altura"_s, 1.9},
          {u"Qtde"_s, 1.0},
          {u"Localizacao"_s, u"Banheiro social"_s},
          {u"identidade"_s, u"V7-I102-PE1"_s},
          {u"medida mm"_s, u"1895 mm"_s}}},
        {u"produtos/vendas"_s,
         {{u"sequencia vendas"_s, 7},
          {u"perfil vendas"_s, u"P-200"_s},
          {u"Codigo perfil vendas"_s, 2},
          {u"Especie perfil vendas"_s, u"TUB"_s},
          {u"medida vendas"_s, 5.555},
          {u"qtde vendas"_s, 2.0},
          {u"barras vendas"_s, 2.0},
          {u"tm barras"_s, 5.555},
          {u"identidade"_s, u"V7-BC1"_s},
          {u"medida mm"_s, u"5555 mm"_s}}},
        {u"vidros/vendas"_s,
         {{u"sequencia vidros vendas"_s, 101},
          {u"Produto vidro vendas"_s, u"JA2"_s},
          {u"localizacao"_s, u"Sala"_s},
          {u"Vidro"_s, u"Incolor 6mm"_s},
          {u"Vidro vendas"_s, u"Temperado"_s},
          {u"Largura vidro vendas"_s, 0.7},
          {u"altura vidro vendas"_s, 1.1},
          {u"qtde vidro vendas"_s, 4.0},
          {u"M2"_s, 3.08},
          {u"Total vidro vendas"_s, 308.0},
          {u"prccusto"_s, 200.2}}},
        {u"vidros/vendas"_s,
         {{u"sequencia vidros vendas"_s, 102},
          {u"Produto vidro vendas"_s, u"BOX1"_s},
          {u"localizacao"_s, u"Banheiro social"_s},
          {u"Vidro"_s, u"Verde 8mm"_s},
          {u"Vidro vendas"_s, u"Não padrão"_s},
          {u"Largura vidro vendas"_s, 0.85},
          {u"altura vidro vendas"_s, 1.85},
          {u"qtde vidro vendas"_s, 1.0},
          {u"M2"_s, 1.5726},
          {u"Total vidro vendas"_s, 220.15},
          {u"prccusto"_s, 141.5}}},
        {u"vidros/vendas"_s,
         {{u"sequencia vidros vendas"_s, 103},
          {u"Produto vidro vendas"_s, u"JA2"_s},
          {u"localizacao"_s, u"Varanda"_s},
          {u"Vidro"_s, u"Incolor 6mm"_s},
          {u"Vidro vendas"_s, u"Temperado"_s},
          {u"Largura vidro vendas"_s, 0.5},
          {u"altura vidro vendas"_s, 0.5},
          {u"qtde vidro vendas"_s, 17.0},
          {u"M2"_s, 4.25},
          {u"Total vidro vendas"_s, 425.0},
          {u"prccusto"_s, 280.0}}},
        {u"acessorio/vendas"_s,
         {{u"Sequencia acessorio vend"_s, 101},
          {u"codigo acessorio vend"_s, u"ROL-01"_s},
          {u"descricao acessorio"_s, u"Roldana dupla"_s},
          {u"unidade acessorio vend"_s, u"UN"_s},
          {u"produto acessorio vendas"_s, u"JA2"_s},
          {u"tipo"_s, u"Horizontal"_s},
          {u"qtde embalagem vend"_s, 10.0},
          {u"qtde acessorio vend"_s, 8.0},
          {u"qtde embalagem"_s, 1.0},
          {u"preco embalagem"_s, 25.5},
          {u"Total preco embalagem"_s, 25.5},
          {u"identidade"_s, u"V7-I101-AC1"_s}}},
        {u"relsobras"_s,
         {{u"Perfil"_s, u"P-100"_s},
          {u"produto"_s, u"BOX1"_s},
          {u"Medida"_s, 6.0},
          {u"Qtde"_s, 1.0},
          {u"corte"_s, 1.895},
          {u"qtdecorte"_s, 2.0},
          {u"sobra2"_s, 2.2},
          {u"qtde2"_s, 1.0}}},
        {u"relsobras"_s,
         {{u"Perfil"_s, u"P-100"_s},
          {u"produto"_s, u"JA2"_s},
          {u"Medida"_s, 2.2},
          {u"Qtde"_s, 1.0},
          {u"corte"_s, 0.77},
          {u"qtdecorte"_s, 4.0},
          {u"falta"_s, 2.0}}},
        {u"pedidoprodutosvendas"_s,
         {{u"numvenda"_s, 7},
          {u"perfil"_s, u"P-100"_s},
          {u"barras"_s, 1.0},
          {u"tm barras"_s, 6.0},
          {u"peso"_s, 5.1},
          {u"especie"_s, u"SOL"_s}}},
        {u"pedidoprodutosvendas"_s,
         {{u"numvenda"_s, 7},
          {u"perfil"_s, u"P-200"_s},
          {u"barras"_s, 2.0},
          {u"tm barras"_s, 5.555},
          {u"peso"_s, 7.778},
          {u"especie"_s, u"TUB"_s}}},
        {u"pedidoacessoriosvendas"_s,
         {{u"Codigo acessorio vend"_s, u"ROL-01"_s},
          {u"descricao acessorio"_s, u"Roldana dupla"_s},
          {u"qtde acessorio vend"_s, 8.0},
          {u"unidade acessorio vend"_s, u"UN"_s},
          {u"descricao un vend"_s, u"PÇ"_s},
          {u"qtde embalagem vend"_s, 10.0},
          {u"qtde embalagem"_s, 1.0},
          {u"preco embalagem"_s, 25.5},
          {u"Total preco embalagem"_s, 25.5}}},
        {u"reltotal"_s,
         {{u"numvenda"_s, 7},
          {u"produto"_s, u"JA2"_s},
          {u"Largura produto"_s, 1.5},
          {u"Altura produto"_s, 1.2},
          {u"qtde produto"_s, 2.0},
          {u"Localizacao"_s, u"Sala"_s},
          {u"valor unitario"_s, 850.25},
          {u"valor total"_s, 1700.5},
          {u"TotGeralObra"_s, 3020.5},
          {u"TotBrtObr"_s, 2410.0},
          {u"totalmaoobra"_s, 610.5},
          {u"SeqVend"_s, 101}}},
        {u"reltotal"_s,
         {{u"numvenda"_s, 7},
          {u"produto"_s, u"BOX1"_s},
          {u"Largura produto"_s, 0.9},
          {u"Altura produto"_s, 1.9},
          {u"qtde produto"_s, 1.0},
          {u"Localizacao"_s, u"Banheiro social"_s},
          {u"valor unitario"_s, 1320.0},
          {u"valor total"_s, 1320.0},
          {u"TotGeralObra"_s, 3020.5},
          {u"TotBrtObr"_s, 2410.0},
          {u"totalmaoobra"_s, 610.5},
          {u"SeqVend"_s, 102}}},
        {u"venda"_s, {{u"numerovenda"_s, u"7"_s}}},
        {u"gastos"_s,
         {{u"numerovenda"_s, u"7"_s},
          {u"reaisdia"_s, 150.0},
          {u"dia"_s, 2.5},
          {u"txtdiverso"_s, u"Frete"_s},
          {u"gastodiversos"_s, 80.0}}},
        {u"detalhesobra"_s, {{u"PrcTotObr"_s, 3020.5}, {u"RSMaoObra"_s, -15.5}}},
        {u"ObsEmpreita"_s,
         {{u"venda"_s, u"7"_s}, {u"obs"_s, u"João - instalação dos caixilhos"_s}}},
        {u"ObsEmpreita"_s, {{u"venda"_s, u"8"_s}, {u"obs"_s, u"Nota de outra venda"_s}}},
        {u"relproposta"_s,
         {{u"cidade"_s, u"Campinas, 20 de novembro de 2026"_s},
          {u"cliente"_s, u"Construtora Alfa"_s},
          {u"obra"_s, u"Edifício Solar"_s},
          {u"Telefone"_s, u"(0xx  )"_s},
          {u"qtpecas"_s, u"3"_s},
          {u"proposta"_s, u"Fornecimento de Esquadrias de Alumínio"_s},
          {u"obs1"_s, u"Temos o prazer de apresentar nossa proposta."_s},
          {u"Preco"_s, u"R$ 3.020,50"_s},
          {u"prazo"_s, u"20 dias úteis"_s},
          {u"validade"_s, u"15 dias"_s},
          {u"condicoes"_s, u"50% no pedido e 50% na entrega"_s},
          {u"descricao"_s, u"Esquadrias em alumínio anodizado bronze."_s},
          {u"obs2"_s, u"Atenciosamente, Vidraçaria Horizonte"_s},
          {u"apresentacao"_s, u"Atuamos há vinte anos com vidros temperados."_s},
          {u"Text1"_s,
           u"Preencha este campo corretamente no 'Menu Relatórios / Apresentação da Empresa'"_s},
          {u"Text4"_s, u"Bronze"_s},
          {u"Text7"_s, u" "_s},
          {u"Text8"_s, u"Um ano contra defeitos de fabricação"_s}}},
        {u"Ped"_s, {{u"numero pedido"_s, 3}}},
        {u"pedido"_s,
         {{u"numero pedido"_s, 3},
          {u"nome cliente"_s, u"Serralheria Beta"_s},
          {u"total solido"_s, u"25,500"_s},
          {u"total geral"_s, u"25,500"_s},
          {u"valor total anodizacao"_s, u"890,250"_s}}},
        {u"pedido"_s, {{u"numero pedido"_s, 4}, {u"nome cliente"_s, u"Pedido que não imprime"_s}}},
        {u"itens pedido"_s,
         {{u"numero pedido"_s, 3},
          {u"Perfil"_s, u"P-100"_s},
          {u"quantidade"_s, 5.0},
          {u"tamanho"_s, 6.0},
          {u"kg/b"_s, 5.1},
          {u"kg total"_s, 25.5}}},
        {u"itens pedido"_s,
         {{u"numero pedido"_s, 4},
          {u"Perfil"_s, u"P-999"_s},
          {u"quantidade"_s, 1.0},
          {u"tamanho"_s, 6.0}}},
        {u"sobras"_s,
         {{u"perfil sobras"_s, u"P-100"_s},
          {u"medida sobra"_s, 2.2},
          {u"Qtde sobras"_s, 1.0},
          {u"Quilos sobras"_s, 1.87},
          {u"usado"_s, 0}}},
    };
    // Copies the failure message into erro, when one was given, and reports whether the insert
    // worked. The loop can then stop at the first failing row.
    const auto inserido = [erro](const db::Resultado& r) {
        if (!r && erro)
            *erro = r.mensagem();
        return r.ok();
    };
    // Stops at the first row that cannot be inserted, leaving the database partly filled.
    // abrirObra then fails with that message.
    for (const auto& [tabela, valores] : linhas)
        if (!inserido(inserir(tabela, valores)))
            return false;
    // One label row per glass piece, as the calculation writes them.
    const QList<std::tuple<int, QString, double, double, int, QString, QString>> pecas = {
        {101, u"Incolor 6mm"_s, 0.7, 1.1, 4, u"Sala"_s, u"700 x 1100 mm"_s},
        {102, u"Verde 8mm"_s, 0.85, 1.85, 1, u"Banheiro social"_s, u"850 x 1850 mm"_s},
        {103, u"Incolor 6mm"_s, 0.5, 0.5, 17, u"Varanda"_s, u"500 x 500 mm"_s},
    };
    // Writes q label rows per piece, numbered 1 to q in the identity. That gives 4 + 1 + 17 = 22
    // rows, which the label reports print as "peça k de q". At 18 labels to a sheet, this takes
    // two pages.
    for (const auto& [item, vidro, largura, altura, q, local, mm] : pecas)
        for (int k = 0; k < q; ++k)
            if (!inserido(inserir(u"etiqueta"_s,
                                  {{u"Sequencia vidros vendas"_s, item},
                                   {u"Vidro vendas"_s, u"Temperado"_s},
                                   {u"Largura vidro vendas"_s, largura},
                                   {u"Altura vidro vendas"_s, altura},
                                   {u"Qtde vidro vendas"_s, q},
                                   {u"localizacao"_s, local},
                                   {u"vidro"_s, vidro},
                                   {u"identidade"_s, u"V7-I%1-VI1-P%2"_s.arg(item).arg(k + 1)},
                                   {u"medidas mm"_s, mm}})))
                return false;
    // Every catalogue row and all 22 label rows were inserted.
    return true;
}

} // namespace

// Qt Test runs the slots in the order declared. The empty database is therefore built once and
// shared by catalogoCompleto and every vazio row, and the job database is shared by obra and the
// tests after it.
class TstRelatoriosEnviados : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void catalogoCompleto();
    void vazio_data();
    void vazio();
    void obra_data();
    void obra();
    void cabecalhoEmTodasAsPaginas();
    void adicionaisDoOrcamento_data();
    void adicionaisDoOrcamento();

private:
    // Switches to an empty database only when there is none, or when the current one holds the
    // job.
    void abrirVazio();
    // Switches to the job database only when the current one is missing or empty. Otherwise the
    // filled database is reused across rows.
    void abrirObra();
    // Output path for a report, named after the report file and the kind of database in use.
    QString pdf(const QString& arquivo) const;

    std::unique_ptr<db::BancoTemporario> banco_;
    // Tells abrirVazio and abrirObra which data the current database holds, so they know whether
    // it can be reused.
    bool comObra_ = false;
    // Default home of the rendered PDFs. It is removed with the test object.
    QTemporaryDir saida_;
};

void TstRelatoriosEnviados::initTestCase()
{
    QVERIFY(saida_.isValid());
    // The text, page and image checks all depend on these three tools. A missing one stops the
    // whole run here, rather than failing each row with a marker string.
    for (const QString& ferramenta : {u"pdftotext"_s, u"pdfinfo"_s, u"pdfimages"_s})
        QVERIFY2(!QStandardPaths::findExecutable(ferramenta).isEmpty(),
                 qPrintable(ferramenta + u" (poppler-utils) não encontrado"_s));
}

void TstRelatoriosEnviados::abrirVazio()
{
    // Keeps the current database when it is already the empty one, so the vazio rows do not
    // rebuild it row after row.
    if (banco_ && !comObra_)
        return;
    // The old temporary database is destroyed before the new one is created, so two never exist at
    // once.
    banco_.reset();
    banco_ = std::make_unique<db::BancoTemporario>();
    comObra_ = false;
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(db::relatoriosNaPastaDoTeste(*banco_));
}

void TstRelatoriosEnviados::abrirObra()
{
    // Reuses the filled job database across the obra rows and cabecalhoEmTodasAsPaginas, so
    // preencherObra runs once per rebuild.
    if (banco_ && comObra_)
        return;
    banco_.reset();
    banco_ = std::make_unique<db::BancoTemporario>();
    comObra_ = true;
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(db::relatoriosNaPastaDoTeste(*banco_));
    // Filled after the report files are put in place, so every table the reports read holds the
    // small job.
    QString erro;
    QVERIFY2(preencherObra(&erro), qPrintable(erro));
}

// KORVALD_PDF_DIR, when set, keeps the rendered PDFs there for a look.
QString TstRelatoriosEnviados::pdf(const QString& arquivo) const
{
    // The name keeps all but the last suffix. For example, "REL20.RPT" becomes "REL20-obra.pdf"
    // over the job database, and "REL1-1.rpt" becomes "REL1-1-vazio.pdf" over the empty one.
    const QString pasta = qEnvironmentVariable("KORVALD_PDF_DIR");
    return QDir(pasta.isEmpty() ? saida_.path() : pasta)
        .filePath(QFileInfo(arquivo).completeBaseName() +
                  (comObra_ ? u"-obra.pdf"_s : u"-vazio.pdf"_s));
}

// The folder holds one report file per catalogue entry under its exact name
// (case included) and no other; a new database gets them all.
void TstRelatoriosEnviados::catalogoCompleto()
{
    QStringList esperados;
    for (const Entrada& e : catalogo())
        esperados << e.arquivo;
    // "*.rpt" is matched regardless of case, because QDir::CaseSensitive is not passed, so
    // REL20.RPT is listed too. The sorted comparison then checks each exact spelling, and fails on
    // any extra or missing file.
    QStringList enviados = QDir(pastaEnviados()).entryList({u"*.rpt"_s}, QDir::Files);
    enviados.sort();
    esperados.sort();
    QCOMPARE(enviados, esperados);

    // A new database file gets a copy of them all beside it; a server's
    // report folder is filled by its administrator.
    if (db::testeEmPostgres())
        return;
    // Only a file database gets the copies checked below. For PostgreSQL the function returns
    // before this point.
    abrirVazio();
    QStringList copiados = QDir(banco_->pasta()).entryList({u"*.rpt"_s}, QDir::Files);
    copiados.sort();
    QCOMPARE(copiados, esperados);
}

void TstRelatoriosEnviados::vazio_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("obra");
    // One data row per catalogue entry, named after its file, so a failure names the report.
    for (const Entrada& e : catalogo())
        QTest::newRow(qPrintable(e.arquivo)) << e.arquivo << e.titulo << e.obra;
}

// Over an empty database every report parses, runs and prints one A4 page
// with its title and its headers, and an empty body.
void TstRelatoriosEnviados::vazio()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, titulo);
    QFETCH(bool, obra);
    abrirVazio();

    // Parses the definition without running it. The title, paper, header and source checks
    // therefore run even for a report whose SQL would fail.
    const db::ResultadoDe<report::Definicao> lida =
        report::lerArquivo(QDir(banco_->pasta()).filePath(arquivo));
    VERIFICAR_OK(lida);
    const report::Definicao& def = *lida;
    QCOMPARE(def.titulo, titulo);
    // Every shipped report is expected on A4 paper.
    QCOMPARE(def.papel.id(), QPageSize::A4);
    QVERIFY2(def.cabecalhoPagina.presente, "sem cabeçalho de página");
    // A quoted name must be spelled as the schema spells it: SQLite would
    // read a misspelt one as a text literal, PostgreSQL compares it by case.
    static const QRegularExpression citado(u"\"([^\"]+)\""_s);
    // Every double-quoted run in each source's SQL is checked against the schema names, so a
    // quoted string meant as anything else would fail too.
    for (const report::Fonte& f : def.fontes)
        for (const auto& m : citado.globalMatch(f.sql))
            QVERIFY2(nomesDoEsquema().contains(m.captured(1)),
                     qPrintable(u"fonte " + f.nome + u": nome fora do esquema \"" + m.captured(1) +
                                u'"'));

    const QString saida = pdf(arquivo);
    const QString erro = renderizar(banco_->pasta(), arquivo, saida);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // With no data, the body is empty and the whole report fits on one page, so the footer reads
    // "Página 1 de 1".
    QCOMPARE(paginasPdf(saida), 1);
    const QString texto = textoPdf(saida);
    QVERIFY2(texto.contains(titulo), qPrintable(texto));
    QVERIFY2(texto.contains(u"Página 1 de 1"_s), qPrintable(texto));
    // "Acabamento:" belongs to the job header. It must appear exactly when the entry's obra flag
    // is set, and never in the catalogue listings.
    QCOMPARE(texto.contains(u"Acabamento:"_s), obra);
    // Every caption fits its column (shrunk if need be), none is shortened.
    QVERIFY2(!texto.contains(u"…"_s), qPrintable(texto));
}

// Each row gives a report, its expected page count (0 means not checked), the texts that must
// appear, and the texts that must not.
void TstRelatoriosEnviados::obra_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<int>("paginas");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");

    // Company and job header of every job report.
    const QStringList cab = {
        u"Vidraçaria Horizonte"_s, u"Rua das Acácias, 120"_s, u"Campinas - SP"_s,
        u"Fone: (19) 3232-4545"_s, u"Pedido nº 7"_s,          u"Cliente: Construtora Alfa"_s,
        u"Obra: Edifício Solar"_s, u"Data: 20/11/2026"_s,     u"Acabamento: Bronze - Anodizado"_s,
        u"N. Venda: 315"_s};
    // The loose P-200 bar row has no product, so it is left out of the cut list. Its 5,555 length
    // must not appear.
    QTest::newRow("corte simples: por perfil, sem a barra avulsa")
        << u"REL60.rpt"_s << 1
        << cab + QStringList{u"Perfil: P-100"_s,
                             u"0,770"_s,
                             u"1,895"_s,
                             u"Horizontal"_s,
                             u"Perfil P-100: 6 peça(s) - 5,840 kg"_s,
                             u"Total geral: 6 peça(s) - 5,840 kg"_s}
        << QStringList{u"P-200"_s, u"5,555"_s};
    // Item 2 is the shower box: a single cut row of 2 pieces, with 3,2216 kg printed as 3,222 kg.
    QTest::newRow("corte para montagem: por item")
        << u"REL20.RPT"_s << 1
        << cab + QStringList{u"Item 1"_s, u"JA2 - JANELA DE CORRER 2 FOLHAS"_s,
                             u"L x A: 1,500 x 1,200 m"_s, u"Localização: Banheiro social"_s,
                             u"Item 2: 2 peça(s) - 3,222 kg"_s}
        << QStringList{u"P-200"_s};
    // Expects the 2,200 m leftover from the relsobras rows, the 6,000 m bar and the 0,770 m cut.
    QTest::newRow("aproveitamento do corte: sobras e falta")
        << u"REL7.rpt"_s << 1
        << cab + QStringList{u"Perfil: P-100"_s, u"2,200 m x 1"_s, u"6,000"_s, u"0,770"_s}
        << QStringList{};
    // Incolor 6mm comes from items 101 and 103: 4 + 17 = 21 pieces and 3,08 + 4,25 = 7,330 m².
    // Adding Verde's 1 piece and 1,5726 m² gives 22 pieces and 8,9026, printed as 8,903 m².
    QTest::newRow("tempera: m² por tipo de vidro e total")
        << u"REL1-1.rpt"_s << 1
        << cab + QStringList{u"Vidro: Incolor 6mm"_s,
                             u"Vidro: Verde 8mm"_s,
                             u"Incolor 6mm: 21 peça(s) - 7,330 m²"_s,
                             u"Verde 8mm: 1 peça(s) - 1,573 m²"_s,
                             u"Total geral: 22 peça(s) - 8,903 m²"_s,
                             u"Banheiro social"_s}
        << QStringList{};
    // The 22 label rows of preencherObra fill two sheets. "peça 5 de 4" guards against the
    // numbering running past an item's own count.
    QTest::newRow("etiquetas de vidro: uma por peça, 18 por folha")
        << u"REL2-1.rpt"_s << 2
        << QStringList{u"peça 1 de 4"_s,     u"peça 4 de 4"_s,   u"peça 1 de 1"_s,
                       u"peça 17 de 17"_s,   u"850 x 1850 mm"_s, u"Local: Banheiro social"_s,
                       u"Construtora Alfa"_s}
        << QStringList{u"peça 5 de 4"_s};
    // The P-200 bar bought on its own has no product, so it gets no label and its 5555 mm must not
    // print.
    QTest::newRow("todas as etiquetas: vidro, perfil e acessório")
        << u"REL8-1.rpt"_s << 2
        << QStringList{u"VIDRO"_s,       u"PERFIL"_s, u"ACESSÓRIO"_s,    u"1895 mm"_s,
                       u"peça 2 de 2"_s, u"8 UN"_s,   u"Roldana dupla"_s}
        << QStringList{u"5555 mm"_s};
    // 1.700,50 is 2 × 850,25. The count is 2 items and 2 + 1 = 3 pieces, and the total is the
    // TotGeralObra stored on both lines.
    QTest::newRow("preços para o cliente: total da obra")
        << u"REL22.rpt"_s << 1
        << cab + QStringList{u"850,25"_s,
                             u"1.700,50"_s,
                             u"1.320,00"_s,
                             u"1,500 x 1,200"_s,
                             u"Total geral: R$ 3.020,50"_s,
                             u"2 item(ns) - 3 peça(s)"_s}
        << QStringList{};
    // Expects 0 pages, so obra() skips the page count for this report. Text1 holds a placeholder
    // and Text7 a single space. The placeholder, "Transporte:" and "Observações:" must all be
    // absent, while the filled Text8 prints under "Garantias:".
    QTest::newRow("desenhos com proposta e preço: textos preenchidos só")
        << u"REL29.rpt"_s << 0
        << cab + QStringList{u"Att/Sr(a).: Construtora Alfa"_s,
                             u"Item 1 - JA2"_s,
                             u"Garantias:"_s,
                             u"Um ano contra defeitos de fabricação"_s,
                             u"Total geral: R$ 3.020,50"_s,
                             u"Atenciosamente, Vidraçaria Horizonte"_s}
        << QStringList{u"Preencha este campo"_s, u"Transporte:"_s, u"Observações:"_s};
    // The telephone stored in relproposta, "(0xx  )", must not print, and neither must the Text1
    // placeholder.
    QTest::newRow("proposta da janela de proposta")
        << u"rel37.rpt"_s << 1
        << QStringList{u"Vidraçaria Horizonte"_s,
                       u"Fone: (19) 3232-4545"_s,
                       u"Proposta nº 7"_s,
                       u"Obra: Edifício Solar"_s,
                       u"Acabamento: Bronze - Anodizado"_s,
                       u"Campinas, 20 de novembro de 2026"_s,
                       u"Construtora Alfa"_s,
                       u"Fornecimento de Esquadrias de Alumínio"_s,
                       u"Temos o prazer de apresentar nossa proposta."_s,
                       u"BOX DE BANHEIRO"_s,
                       u"Valor total da proposta: R$"_s,
                       u"3.020,50"_s,
                       u"Pagamento:"_s,
                       u"50% no pedido e 50% na entrega"_s}
        << QStringList{u"Preencha este campo"_s, u"0xx"_s};
    // Ped holds 3, so only order 3 and its P-100 line print. Order 4 and its P-999 item must not.
    QTest::newRow("pedido avulso: só o pedido escolhido")
        << u"REL14.rpt"_s << 1
        << QStringList{u"Vidraçaria Horizonte"_s,
                       u"Pedido nº 3"_s,
                       u"Cliente: Serralheria Beta"_s,
                       u"P-100"_s,
                       u"25,500"_s,
                       u"890,250"_s}
        << QStringList{u"P-999"_s, u"Pedido que não imprime"_s};
    // Only the note of sale 7 prints. The negative RSMaoObra of -15,5 goes with the expected
    // warning about no profit.
    QTest::newRow("gastos e mão de obra: notas da venda e aviso de prejuízo")
        << u"REL24.rpt"_s << 1
        << cab + QStringList{u"João - instalação dos caixilhos"_s, u"Frete"_s, u"80,00"_s,
                             u"3020,50"_s, u"Não há lucro nesta obra!"_s}
        << QStringList{u"Nota de outra venda"_s};
    // Item 101's variable note and its "cm" value Preto are expected under item 1. The two
    // calculated items are 101 and 102.
    QTest::newRow("cadastro do último cálculo: variáveis por item")
        << u"REL16.rpt"_s << 1
        << cab + QStringList{u"Item 1"_s, u"Número de folhas"_s, u"Ferragem: Preto"_s,
                             u"Itens calculados: 2"_s}
        << QStringList{};
    // 3,889 is P-200's 7,778 over its 2 bars, and 12,878 is 5,1 + 7,778 for the two ordered
    // profiles.
    QTest::newRow("listagem de barras: totais")
        << u"REL19.rpt"_s << 1 << cab + QStringList{u"P-200"_s, u"5,555"_s, u"3,889"_s, u"12,878"_s}
        << QStringList{};
    // Item 1 comes to 63,37 + 308,00 + 20,40 = 391,77. 63,37 is 38,5 plus 2,618 kg × 9,5 = 24,871,
    // and 20,40 is 8 of a pack of 10 at 25,5. Item 2 is 47,375 + 3,2216 × 9,5 + 220,15 = 298,13,
    // and together they make 689,90.
    QTest::newRow("preço líquido das peças: perfil, vidro e acessório por item")
        << u"REL45.rpt"_s << 1
        << cab + QStringList{u"Item 1"_s,
                             u"63,37"_s,
                             u"308,00"_s,
                             u"0,700 x 1,100"_s,
                             u"20,40"_s,
                             u"Total líquido do item 1: R$ 391,77"_s,
                             u"Total líquido do item 2: R$ 298,13"_s,
                             u"Total líquido das peças: R$ 689,90"_s}
        << QStringList{u"P-200"_s};
    // The only leftover row has usado 0, and the row expects "Não" together with its 2,200 m
    // length and 1,870 kg.
    QTest::newRow("sobras em estoque: sim/não e peso")
        << u"REL27.rpt"_s << 1 << QStringList{u"Vidraçaria Horizonte"_s,
                                              u"Perfil: P-100"_s,
                                              u"Espécie: SOL"_s,
                                              u"2,200"_s,
                                              u"1,870"_s,
                                              u"Não"_s}
        << QStringList{u"Pedido nº"_s};
    // Sales 7 and 8 make the two quotes, and they differ in "ajuda produto". A catalogue listing
    // prints no job header.
    QTest::newRow("orçamentos: situação de cada um")
        << u"REL13.rpt"_s << 1
        << QStringList{u"Vidraçaria Horizonte"_s, u"Casa de praia"_s, u"Armazenado"_s, u"Ativo"_s,
                       u"20/11/2026"_s,           u"2 orçamento(s)"_s}
        << QStringList{u"Acabamento:"_s};
}

// Over a small calculated job the key reports print the values the tables
// hold, with the company and job headers.
void TstRelatoriosEnviados::obra()
{
    QFETCH(QString, arquivo);
    QFETCH(int, paginas);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);
    // Reuses the job database built for an earlier row, unless there is none yet or the current
    // one is the empty one.
    abrirObra();

    const QString saida = pdf(arquivo);
    const QString erro = renderizar(banco_->pasta(), arquivo, saida);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // A count of 0 skips this check, for reports whose length does not matter to the row.
    if (paginas > 0)
        QCOMPARE(paginasPdf(saida), paginas);
    const QString texto = textoPdf(saida);
    for (const QString& s : presentes)
        QVERIFY2(texto.contains(s), qPrintable(u"falta \"" + s + u"\" em:\n" + texto));
    for (const QString& s : ausentes)
        QVERIFY2(!texto.contains(s), qPrintable(u"sobra \"" + s + u"\" em:\n" + texto));
    // As in vazio, no caption or value may be shortened with an ellipsis.
    QVERIFY2(!texto.contains(u"…"_s), qPrintable(u"texto encurtado em:\n" + texto));
}

// A report of several pages repeats the company header, with its logo, and
// the job header on every page.
void TstRelatoriosEnviados::cabecalhoEmTodasAsPaginas()
{
    // REL2-1 is used because the 22 glass labels take two pages.
    abrirObra();
    const QString saida = pdf(u"REL2-1.rpt"_s);
    QVERIFY(renderizar(banco_->pasta(), u"REL2-1.rpt"_s, saida).isEmpty());
    QCOMPARE(paginasPdf(saida), 2);
    // textoPdf is called with each page number, so the header texts are checked page by page, not
    // over the whole document.
    for (int p = 1; p <= 2; ++p) {
        const QString texto = textoPdf(saida, p);
        QVERIFY2(texto.contains(u"Vidraçaria Horizonte"_s), qPrintable(texto));
        QVERIFY2(texto.contains(u"Pedido nº 7"_s), qPrintable(texto));
        QVERIFY2(texto.contains(u"Página %1 de 2"_s.arg(p)), qPrintable(texto));
    }
    // Both pages must carry a picture, in line with the logo repeated in the company header.
    QCOMPARE(paginasComFigura(saida), (QList<int>{1, 2}));
}

// The expected texts in each row are found one after another in the PDF text, in the order listed.
void TstRelatoriosEnviados::adicionaisDoOrcamento_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("emOrdem"); // present, in this order
    QTest::addColumn<QStringList>("ausentes");

    // The handle bought on top never prints in item 1's group, although its
    // sequence is item 1's key; the reports per item leave it out.
    QTest::newRow("montagem: grupo próprio depois dos itens")
        << u"REL25.rpt"_s
        << QStringList{u"Item 1"_s, u"ROL-01"_s, u"Acessórios adicionais do orçamento"_s,
                       u"PUX-09"_s, u"Puxador concha"_s}
        << QStringList{u"Item 2"_s};
    // The extra handle has an empty product and type. It is expected to print its own caption
    // rather than an item's "JA2 - Horizontal".
    QTest::newRow("etiquetas de ferragem: sem local de item")
        << u"REL6-1.rpt"_s
        << QStringList{u"ROL-01"_s, u"PUX-09"_s, u"JA2 - Horizontal"_s,
                       u"Acessório adicional do orçamento"_s} // side by side
        << QStringList{};
    QTest::newRow("todas as etiquetas: a última")
        << u"REL8-1.rpt"_s << QStringList{u"Roldana dupla"_s, u"Puxador concha"_s} << QStringList{};
    // The handle has no item, so the per-item totals keep the same values as in obra_data and the
    // handle must not appear.
    QTest::newRow("preço líquido por item: fora")
        << u"REL45.rpt"_s
        << QStringList{u"Total líquido do item 1: R$ 391,77"_s,
                       u"Total líquido das peças: R$ 689,90"_s}
        << QStringList{u"PUX-09"_s, u"Puxador"_s};
    // The price lists and the proposal: the purchases as lines of their own
    // after the items, without an item number, and a total that is the sum
    // of the lines: 1.700,50 + 1.320,00 + 60,50 + 297,00 = 3.378,00.
    QTest::newRow("preços para o cliente")
        << u"REL22.rpt"_s << QStringList{u"1.700,50"_s,
                                         u"1.320,00"_s,
                                         u"Acessórios adicionais"_s,
                                         u"60,50"_s,
                                         u"Barras adicionais"_s,
                                         u"297,00"_s,
                                         u"2 item(ns) - 3 peça(s)"_s,
                                         u"Total geral: R$ 3.378,00"_s}
        << QStringList{u"0,000 x 0,000"_s};
    // "Demais materiais" must not appear. The extra purchases print under their own captions.
    QTest::newRow("proposta") << u"rel37.rpt"_s
                              << QStringList{u"BOX DE BANHEIRO"_s, u"Acessórios adicionais"_s,
                                             u"60,50"_s,           u"Barras adicionais"_s,
                                             u"297,00"_s,          u"Valor total da proposta: R$"_s,
                                             u"3.378,00"_s}
                              << QStringList{u"Demais materiais"_s};
    // The two extra reltotal lines must not become an "Item 3", and a report without prices leaves
    // them out entirely.
    QTest::newRow("desenhos sem preço: só os itens")
        << u"REL32.rpt"_s << QStringList{u"Item 1 - JA2"_s, u"2 item(ns) - 3 peça(s)"_s}
        << QStringList{u"adicionais"_s, u"Item 3"_s};
}

// A job with an accessory and bars bought on top of the items, written as
// the calculation writes them: the accessory row without a product under
// the sale number (here equal to item 1's key), one reltotal line each with
// SeqVend 0.
void TstRelatoriosEnviados::adicionaisDoOrcamento()
{
    QFETCH(QString, arquivo);
    QFETCH(QStringList, emOrdem);
    QFETCH(QStringList, ausentes);
    // Dropping the database forces abrirObra to build a new job. The rows added below then never
    // pile up across data rows.
    banco_.reset();
    abrirObra();
    // abrirObra will rebuild on its next call, instead of reusing this database with its extra
    // rows.
    comObra_ = false; // the next test starts from the plain job again
    QString erro;
    // Sequence 101 is the sale number here, and it equals item 101's key. The empty product and
    // type are what mark the row as bought on top of the items.
    VERIFICAR_OK(inserir(u"acessorio/vendas"_s, {{u"Sequencia acessorio vend"_s, 101},
                                                 {u"codigo acessorio vend"_s, u"PUX-09"_s},
                                                 {u"descricao acessorio"_s, u"Puxador concha"_s},
                                                 {u"unidade acessorio vend"_s, u"UN"_s},
                                                 {u"produto acessorio vendas"_s, u""_s},
                                                 {u"tipo"_s, u""_s},
                                                 {u"qtde embalagem vend"_s, 1.0},
                                                 {u"qtde acessorio vend"_s, 4.0},
                                                 {u"qtde embalagem"_s, 4.0},
                                                 {u"preco embalagem"_s, 13.75},
                                                 {u"Total preco embalagem"_s, 55.0},
                                                 {u"identidade"_s, u"V7-AD1"_s}}));
    // One line each for the extra accessories and bars, with no product, zero size and SeqVend 0.
    // "0,000 x 0,000" in REL22's ausentes checks that their zero sizes are not printed.
    for (const auto& [texto, valor] :
         {std::pair{u"Acessórios adicionais"_s, 60.5}, std::pair{u"Barras adicionais"_s, 297.0}})
        VERIFICAR_OK(inserir(u"reltotal"_s, {{u"numvenda"_s, 7},
                                             {u"produto"_s, u""_s},
                                             {u"Largura produto"_s, 0.0},
                                             {u"Altura produto"_s, 0.0},
                                             {u"qtde produto"_s, 1.0},
                                             {u"valor unitario"_s, valor},
                                             {u"valor total"_s, valor},
                                             {u"TotGeralObra"_s, 3378.0},
                                             {u"SeqVend"_s, 0},
                                             {u"obs"_s, texto}}));
    // Updates every reltotal row, including the two item lines from preencherObra that held
    // 3020,5. All lines then carry the new total of 3378.
    VERIFICAR_OK(
        db::executar(db::ConexaoBanco::banco(), u"UPDATE reltotal SET \"TotGeralObra\" = 3378"_s));

    const QString saida = pdf(arquivo);
    erro = renderizar(banco_->pasta(), arquivo, saida);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    const QString texto = textoPdf(saida);
    // Each search starts right after the end of the previous match. The texts must therefore
    // appear in the listed order, and they must not overlap.
    qsizetype de = 0;
    for (const QString& s : emOrdem) {
        const qsizetype i = texto.indexOf(s, de);
        QVERIFY2(i >= 0, qPrintable(u"falta \"" + s + u"\" (em ordem) em:\n" + texto));
        de = i + s.size();
    }
    // Unlike obra(), this checks neither the page count nor the ellipsis. It only checks the texts
    // that must be absent.
    for (const QString& s : ausentes)
        QVERIFY2(!texto.contains(s), qPrintable(u"sobra \"" + s + u"\" em:\n" + texto));
}

QTEST_MAIN(TstRelatoriosEnviados)
#include "tst_relatorios_enviados.moc"
