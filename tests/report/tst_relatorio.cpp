// The report engine: file parsing and its errors, read-only data sources,
// field formats, and rendering fixture reports to PDF (checked with poppler).
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/verificar.h"
#include "report/relatorio.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString& nome)
{
    // KORVALD_FIXTURES_DIR is a build-time macro, and report fixtures live in its relatorios
    // subfolder.
    return QStringLiteral(KORVALD_FIXTURES_DIR) + u"/relatorios/" + nome;
}

// Text of a PDF (all pages, or page `pagina` only), through pdftotext.
QString textoPdf(const QString& pdf, int pagina = 0)
{
    // -layout keeps text that shares a printed line on one text line; the regexes with \s+ between
    // a caption and its sums depend on this.
    QStringList args{u"-layout"_s};
    // `pagina` 0 means all pages; otherwise the first and last page are both set to that page.
    if (pagina > 0)
        args << u"-f"_s << QString::number(pagina) << u"-l"_s << QString::number(pagina);
    args << pdf << u"-"_s;
    QProcess p;
    p.start(u"pdftotext"_s, args);
    // A failure or a nonzero exit returns a marker that no test looks for, so any contains check
    // fails.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return u"<pdftotext falhou>"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

int paginasPdf(const QString& pdf)
{
    QProcess p;
    p.start(u"pdfinfo"_s, {pdf});
    if (!p.waitForFinished(60000))
        return -1;
    const QString s = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(s);
    // Returns −1 on a timeout or when the output has no "Pages:" count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QByteArray pngVermelho()
{
    // A 40 x 20 image whose size figuraDoBanco looks for in the PDF's image list.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

void inserir(const QString& tabela, const QVariantHash& valores)
{
    QString erro;
    // Inserts through db::ConexaoBanco::banco() rather than through a connection passed in.
    VERIFICAR_OK(db::inserir(db::ConexaoBanco::banco(), tabela, valores));
}

void empresa(const QVariant& logo = {})
{
    // A single company row: the name and phone that headers print, an optional logo blob, and
    // relnumvenda 42, which shows up as "Venda 42".
    inserir(u"configurações"_s, {{u"nome da empresa"_s, u"Vidraçaria Modelo"_s},
                                 {u"telefone empresa"_s, u"(11) 5555-0101"_s},
                                 {u"logotipo"_s, logo},
                                 {u"relnumvenda"_s, 42}});
}

void vidro(int seq, const QString& tipo, double l, double a, int q, const QString& local)
{
    // M2 is stored as l × a × q; for example, 1.2 × 2.1 × 2 = 5.04.
    inserir(u"vidros/vendas"_s, {{u"sequencia vidros vendas"_s, seq},
                                 {u"Vidro vendas"_s, tipo},
                                 {u"Largura vidro vendas"_s, l},
                                 {u"altura vidro vendas"_s, a},
                                 {u"qtde vidro vendas"_s, q},
                                 {u"M2"_s, l * a * q},
                                 {u"localizacao"_s, local}});
}

// Parses `texto`, runs it on the open database and renders it to `pdf`.
bool renderizar(const QString& texto, const QString& pdf, QString* erro,
                const QVariantHash& params = {})
{
    // The three steps are chained: the first failure's message goes to `erro` when it is not null,
    // and the later steps are skipped.
    const db::ResultadoDe<report::Definicao> d = report::lerTexto(texto, u"teste.rpt"_s);
    db::Resultado feito = d.estado();
    report::Relatorio r;
    if (feito) {
        r.definir(*d);
        feito = r.executar(db::ConexaoBanco::banco(), params);
    }
    if (feito)
        feito = r.exportarPdf(pdf);
    if (!feito && erro)
        *erro = feito.mensagem();
    return feito.ok();
}

} // namespace

class TstRelatorio : public QObject {
    Q_OBJECT

private slots:
    void errosDeArquivo_data();
    void errosDeArquivo();
    void selectAceitoOuRecusado_data();
    void selectAceitoOuRecusado();
    void formatos_data();
    void formatos();
    void localizarArquivo();

    void gruposComSomasEPaginas();
    void quebraDePaginaNaoPerdeLinhas();
    void cabecalhoDeGrupoNaoFicaSozinho();
    void tabelasVaziasImprimemCabecalhos();
    void colunaDesconhecidaNomeiaALinha();
    void parametros();
    void conexaoContinuaGravavel();
    void etiquetasPorPagina();
    void figuraDoBanco();
    void bandaDeVariasLinhas();
    void textoQueNaoCabe();
    void limites_data();
    void limites();
    void fonteLongaCancelada();
    void semLeituraSeguraNaoExecuta();
    void saidaPdf_data();
    void saidaPdf();
};

void TstRelatorio::errosDeArquivo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("trecho");

    const QString cab = u"[relatorio]\ndados = f\n[fonte f]\nSELECT 1 AS a\n"_s; // 4 lines
    QTest::newRow("sem [relatorio]") << u"[detalhe]\naltura = 5\n"_s << 1 << u"[relatorio]"_s;
    QTest::newRow("texto fora de seção")
        << u"titulo = x\n[relatorio]\n"_s << 1 << u"fora de seção"_s;
    QTest::newRow("seção desconhecida")
        << cab + u"[cabecalho coluna]\n"_s << 5 << u"seção desconhecida"_s;
    QTest::newRow("seção repetida") << cab + u"[detalhe]\n[detalhe]\n"_s << 6 << u"repetida"_s;
    QTest::newRow("chave desconhecida")
        << u"[relatorio]\n\n# nota\ncor = azul\n"_s << 4 << u"chave desconhecida"_s;
    QTest::newRow("papel") << u"[relatorio]\npapel = B7\n"_s << 2 << u"papel inválido"_s;
    QTest::newRow("orientação") << u"[relatorio]\norientacao = deitado\n"_s << 2 << u"orientação"_s;
    QTest::newRow("margens") << u"[relatorio]\nmargens = 1 2\n"_s << 2 << u"margens"_s;
    QTest::newRow("elemento desconhecido")
        << cab + u"[detalhe]\ntxto 0 0 10 5 | x\n"_s << 6 << u"elemento desconhecido"_s;
    QTest::newRow("medida inválida")
        << cab + u"[detalhe]\ntexto 0 x 10 5 | {a}\n"_s << 6 << u"medida inválida"_s;
    QTest::newRow("medidas a menos")
        << cab + u"[detalhe]\nlinha 0 0 10\n"_s << 6 << u"quatro medidas"_s;
    QTest::newRow("texto sem conteúdo")
        << cab + u"[detalhe]\ntexto 0 0 10 5\n"_s << 6 << u"| conteúdo"_s;
    QTest::newRow("opção desconhecida")
        << cab + u"[detalhe]\naltura = 6\ntexto 0 0 10 5 gordo | {a}\n"_s << 7
        << u"opção desconhecida"_s;
    QTest::newRow("cor") << cab + u"[detalhe]\ntexto 0 0 10 5 cor=#zz | {a}\n"_s << 6
                         << u"cor inválida"_s;
    QTest::newRow("campo sem fechar")
        << cab + u"[detalhe]\ntexto 0 0 10 5 | {a\n"_s << 6 << u"campo sem"_s;
    QTest::newRow("chave solta") << cab + u"[detalhe]\ntexto 0 0 10 5 | a}\n"_s << 6
                                 << u"sem \"{\""_s;
    QTest::newRow("formato") << cab + u"[detalhe]\ntexto 0 0 10 5 | {a:0,00}\n"_s << 6
                             << u"formato desconhecido"_s;
    QTest::newRow("figura com texto")
        << cab + u"[detalhe]\nfigura 0 0 10 5 | logo {a}\n"_s << 6 << u"único campo"_s;
    // A non-SELECT statement is reported on its own line (3), while a source with no statement is
    // reported on its header line (2).
    QTest::newRow("fonte não SELECT")
        << u"[relatorio]\n[fonte f]\nDELETE FROM vendas\n"_s << 3 << u"SELECT"_s;
    QTest::newRow("dois comandos")
        << u"[relatorio]\n[fonte f]\nSELECT 1;\nDROP TABLE vendas\n"_s << 3 << u"um só comando"_s;
    QTest::newRow("fonte vazia") << u"[relatorio]\n[fonte f]\n# nada\n"_s << 2
                                 << u"não tem comando"_s;
    QTest::newRow("dados sem fonte") << u"[relatorio]\ndados = x\n"_s << 2 << u"não declarada"_s;
    QTest::newRow("detalhe sem dados")
        << u"[relatorio]\n[detalhe]\naltura = 5\n"_s << 2 << u"dados = fonte"_s;
    QTest::newRow("grupo não declarado")
        << cab + u"[cabecalho grupo g]\n"_s << 5 << u"não declarado"_s;
    QTest::newRow("grupo sem chave") << cab + u"[grupo g]\n"_s << 5 << u"chave = coluna"_s;
    QTest::newRow("etiquetas sem altura")
        << cab + u"[etiquetas]\ncolunas = 2\n"_s << 5 << u"altura"_s;
    // :b.y names source b, which is declared later; the error is on source a's header line.
    QTest::newRow("parâmetro de fonte posterior")
        << u"[relatorio]\n[fonte a]\nSELECT * FROM vendas WHERE x = :b.y\n[fonte b]\nSELECT 1 AS y\n"_s
        << 2 << u"deve vir antes"_s;
}

void TstRelatorio::errosDeArquivo()
{
    QFETCH(QString, texto);
    QFETCH(int, linha);
    QFETCH(QString, trecho);
    const db::ResultadoDe<report::Definicao> d = report::lerTexto(texto, u"REL99.rpt"_s);
    QVERIFY(!d);
    const QString erro = d.mensagem();
    QVERIFY2(erro.startsWith(u"REL99.rpt, linha %1: "_s.arg(linha)), qPrintable(erro));
    QVERIFY2(erro.contains(trecho), qPrintable(erro));
}

void TstRelatorio::selectAceitoOuRecusado_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("select") << u"SELECT * FROM \"vidros/vendas\""_s << true;
    QTest::newRow("minúsculas, ; final") << u"  select a from t ;  \n"_s << true;
    // A semicolon inside quotes or a comment does not end the statement, and "delete" in double
    // quotes is an identifier.
    QTest::newRow("; dentro de texto") << u"SELECT 'a;b' AS x, \"delete\" FROM t"_s << true;
    QTest::newRow("comentários") << u"-- lista\nSELECT /* x; */ 1"_s << true;
    QTest::newRow("replace é função") << u"SELECT replace(a, ',', '.') FROM t"_s << true;
    QTest::newRow("delete") << u"DELETE FROM t"_s << false;
    QTest::newRow("update") << u"update t set a = 1"_s << false;
    QTest::newRow("pragma") << u"PRAGMA query_only = OFF"_s << false;
    QTest::newRow("with ... delete") << u"WITH x AS (SELECT 1) DELETE FROM t"_s << false;
    QTest::newRow("dois selects") << u"SELECT 1; SELECT 2"_s << false;
    QTest::newRow("select; drop") << u"SELECT 1;DROP TABLE t"_s << false;
    // The line comment ends at the newline, so the following ";" starts a second statement.
    QTest::newRow("comentário esconde ;") << u"SELECT 1 -- x\n; DELETE FROM t"_s << false;
    QTest::newRow("select into") << u"SELECT * INTO copia FROM t"_s << false;
    QTest::newRow("aspas abertas") << u"SELECT 'a FROM t"_s << false;
    QTest::newRow("vazio") << u"   "_s << false;
}

void TstRelatorio::selectAceitoOuRecusado()
{
    QFETCH(QString, sql);
    QFETCH(bool, aceito);
    // An empty string means the statement is accepted; any other text is the reason it was
    // refused.
    const QString r = report::verificarSelect(sql);
    QCOMPARE(r.isEmpty(), aceito);
}

void TstRelatorio::formatos_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("esperado");
    // The output uses a decimal comma and "." as the thousands separator.
    QTest::newRow("dinheiro") << QVariant(1234.5) << u"0.00"_s << u"1234,50"_s;
    QTest::newRow("medida") << QVariant(1.2) << u"0.000"_s << u"1,200"_s;
    // 2.345 has no exact binary form, and the expected 2,35 is half rounded up from the decimal
    // value written.
    QTest::newRow("arredonda metade para cima") << QVariant(2.345) << u"0.00"_s << u"2,35"_s;
    QTest::newRow("inteiro") << QVariant(2.5) << u"0"_s << u"3"_s;
    QTest::newRow("milhar") << QVariant(1234567.891) << u"#,##0.00"_s << u"1.234.567,89"_s;
    QTest::newRow("milhar negativo") << QVariant(-1234.5) << u"#,##0.00"_s << u"-1.234,50"_s;
    QTest::newRow("texto numérico") << QVariant(u"3.5"_s) << u"0.00"_s << u"3,50"_s;
    // With no format, a real number keeps only the digits it needs and an integer prints plain.
    QTest::newRow("sem formato real") << QVariant(0.125) << QString() << u"0,125"_s;
    QTest::newRow("sem formato inteiro") << QVariant(qlonglong(12)) << QString() << u"12"_s;
    QTest::newRow("nulo") << QVariant() << u"0.00"_s << QString();
    // An ISO date string becomes dd/mm/yyyy, while text that only starts with digits, such as
    // "2026 vidros", stays as it is.
    QTest::newRow("data do banco")
        << QVariant(u"2026-03-05T00:00:00"_s) << QString() << u"05/03/2026"_s;
    QTest::newRow("data formato") << QVariant(QDate(2026, 12, 25)) << u"dd/mm/aa"_s
                                  << u"25/12/26"_s;
    QTest::newRow("hora") << QVariant(u"2026-03-05 14:05:00"_s) << u"hh:mm"_s << u"14:05"_s;
    QTest::newRow("texto comum") << QVariant(u"2026 vidros"_s) << QString() << u"2026 vidros"_s;
    // simnao prints Sim for any nonzero value, including −1, and Não for 0.
    QTest::newRow("sim") << QVariant(-1) << u"simnao"_s << u"Sim"_s;
    QTest::newRow("não") << QVariant(0) << u"simnao"_s << u"Não"_s;
    QTest::newRow("maiúsculas") << QVariant(u"temperado"_s) << u"maiusculas"_s << u"TEMPERADO"_s;
    // A binary value prints as nothing.
    QTest::newRow("binário") << QVariant(QByteArray("\x89PNG")) << QString() << QString();
}

void TstRelatorio::formatos()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, formato);
    QFETCH(QString, esperado);
    QCOMPARE(report::formatarValor(valor, formato), esperado);
}

void TstRelatorio::localizarArquivo()
{
    QTemporaryDir banco, outra;
    auto criar = [](const QString& caminho) {
        QFile f(caminho);
        // On failure, QVERIFY returns from the lambda only; the failure is recorded and the test
        // goes on.
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    criar(banco.filePath(u"REL20.RPT"_s));
    criar(banco.filePath(u"REL60.rpt"_s));
    criar(outra.filePath(u"REL1.rpt"_s));

    QCOMPARE(report::localizarArquivo(banco.path(), u"REL20.RPT"_s),
             banco.filePath(u"REL20.RPT"_s));
    // The name matches regardless of case, and the result is the path with the file's own case:
    // rel60.RPT finds REL60.rpt.
    QCOMPARE(report::localizarArquivo(banco.path(), u"rel60.RPT"_s),
             banco.filePath(u"REL60.rpt"_s));
    // A file of that name elsewhere does not count.
    QCOMPARE(report::localizarArquivo(banco.path(), u"REL1.rpt"_s), QString());
    // Names that leave the folder are never looked up.
    QCOMPARE(report::localizarArquivo(banco.path(),
                                      u"../"_s + QDir(outra.path()).dirName() + u"/REL1.rpt"_s),
             QString());
    // A name that leads out of the folder, including ".." itself, returns an empty string.
    QCOMPARE(report::localizarArquivo(banco.path(), u".."_s), QString());
}

void TstRelatorio::gruposComSomasEPaginas()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    empresa();
    vidro(1, u"Incolor 8mm"_s, 1.2, 2.1, 2, u"Sala"_s);
    vidro(2, u"Fumê 10mm"_s, 0.5, 0.75, 1, u"Banheiro"_s);
    vidro(3, u"Incolor 8mm"_s, 0.9, 1.0, 3, u"Cozinha"_s);

    report::Relatorio r;
    QString erro;
    VERIFICAR_OK(r.carregar(fixture(u"vidros_grupos.rpt"_s)));
    // "MINIMO" matches the parameter that other tests pass as "minimo", so parameter names are
    // matched regardless of case.
    VERIFICAR_OK(r.executar(banco.banco(), {{u"MINIMO"_s, 0}}));
    const QString pdf = banco.pasta() + u"/vidros.pdf"_s;
    VERIFICAR_OK(r.exportarPdf(pdf));
    QCOMPARE(r.paginas(), 1);
    QCOMPARE(paginasPdf(pdf), 1);

    const QString t = textoPdf(pdf);
    QVERIFY2(t.contains(u"Vidraçaria Modelo"_s), qPrintable(t));
    QVERIFY(t.contains(u"Fone: (11) 5555-0101"_s));
    QVERIFY(t.contains(u"Lista de Vidros - Venda 42"_s));
    // Groups in key order, each with its own sums (Incolor: 2+3 pieces, 5,04 + 2,70 m2).
    const qsizetype fume = t.indexOf(u"Vidro: Fumê 10mm"_s),
                    incolor = t.indexOf(u"Vidro: Incolor 8mm"_s);
    QVERIFY(fume >= 0 && incolor > fume);
    QVERIFY(t.contains(u"1,200"_s) && t.contains(u"2,100"_s));
    QVERIFY(
        QRegularExpression(u"Subtotal Fumê 10mm: 1 linhas\\s+1\\s+0,375"_s).match(t).hasMatch());
    QVERIFY(
        QRegularExpression(u"Subtotal Incolor 8mm: 2 linhas\\s+5\\s+7,740"_s).match(t).hasMatch());
    QVERIFY(QRegularExpression(u"Total geral \\(3 linhas\\)\\s+8,115"_s).match(t).hasMatch());
    QVERIFY(t.contains(u"Página 1 de 1"_s));
}

void TstRelatorio::quebraDePaginaNaoPerdeLinhas()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    empresa();
    // 130 one-square-metre rows alternate between two groups and fill at least three pages.
    const int n = 130;
    {
        db::Transacao tr(banco.banco());
        for (int i = 1; i <= n; ++i)
            vidro(i, i % 2 ? u"Incolor"_s : u"Verde"_s, 1, 1, 1,
                  u"Peça%1X"_s.arg(i, 3, 10, QChar(u'0')));
        QVERIFY(tr.confirmar());
    }
    report::Relatorio r;
    QString erro;
    VERIFICAR_OK(r.carregar(fixture(u"vidros_grupos.rpt"_s)));
    VERIFICAR_OK(r.executar(banco.banco(), {{u"minimo"_s, 0}}));
    const QString pdf = banco.pasta() + u"/longo.pdf"_s;
    VERIFICAR_OK(r.exportarPdf(pdf));
    const int paginas = paginasPdf(pdf);
    QVERIFY(paginas >= 3);
    QCOMPARE(r.paginas(), paginas);

    const QString t = textoPdf(pdf);
    // Each row must appear exactly once, so a page break neither drops a row nor repeats it.
    for (int i = 1; i <= n; ++i)
        QVERIFY2(t.count(u"Peça%1X"_s.arg(i, 3, 10, QChar(u'0'))) == 1,
                 qPrintable(QString::number(i)));
    // Company header and page numbers on every page.
    QCOMPARE(t.count(u"Vidraçaria Modelo"_s), paginas);
    QVERIFY(textoPdf(pdf, paginas).contains(u"Página %1 de %1"_s.arg(paginas)));
    // 130 rows of 1 m² each give 130,000.
    QVERIFY(QRegularExpression(u"Total geral \\(130 linhas\\)\\s+130,000"_s).match(t).hasMatch());
}

void TstRelatorio::cabecalhoDeGrupoNaoFicaSozinho()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    // Page 1 holds 5 + 26 x 10 mm of group A, which leaves room for B's 5 mm
    // header but not for its first row: the header goes with the row.
    for (int i = 1; i <= 26; ++i)
        vidro(i, u"A"_s, 1, 1, 1, u"a%1"_s.arg(i));
    vidro(27, u"B"_s, 1, 1, 1, u"b1"_s);
    vidro(28, u"B"_s, 1, 1, 1, u"b2"_s);
    const QString texto =
        u"[relatorio]\nmargens = 10\ndados = v\n"
        u"[fonte v]\nSELECT * FROM \"vidros/vendas\" ORDER BY \"sequencia vidros vendas\"\n"
        u"[grupo g]\nchave = Vidro vendas\n"
        u"[cabecalho grupo g]\naltura = 5\ntexto 0 0 100 5 | Grupo {Vidro vendas}\n"
        u"[detalhe]\naltura = 10\ntexto 0 0 100 5 | linha {localizacao}\n"_s;
    const QString pdf = banco.pasta() + u"/orfao.pdf"_s;
    QString erro;
    QVERIFY2(renderizar(texto, pdf, &erro), qPrintable(erro));
    QCOMPARE(paginasPdf(pdf), 2);
    const QString p1 = textoPdf(pdf, 1), p2 = textoPdf(pdf, 2);
    QVERIFY(p1.contains(u"linha a26"_s));
    QVERIFY(!p1.contains(u"Grupo B"_s));
    QVERIFY(p2.contains(u"Grupo B"_s) && p2.contains(u"linha b1"_s));
}

// With no rows, the fixture still prints its title, a zero total and the page number on one page,
// and prints no group subtotal.
void TstRelatorio::tabelasVaziasImprimemCabecalhos()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    report::Relatorio r;
    QString erro;
    VERIFICAR_OK(r.carregar(fixture(u"vidros_grupos.rpt"_s)));
    VERIFICAR_OK(r.executar(banco.banco(), {{u"minimo"_s, 0}}));
    const QString pdf = banco.pasta() + u"/vazio.pdf"_s;
    VERIFICAR_OK(r.exportarPdf(pdf));
    QCOMPARE(paginasPdf(pdf), 1);
    const QString t = textoPdf(pdf);
    QVERIFY2(t.contains(u"Lista de Vidros - Venda"_s), qPrintable(t));
    QVERIFY(QRegularExpression(u"Total geral \\(0 linhas\\)\\s+0,000"_s).match(t).hasMatch());
    QVERIFY(!t.contains(u"Subtotal"_s));
    QVERIFY(t.contains(u"Página 1 de 1"_s));

    // Label sheets over no rows: one page with its header.
    report::Relatorio e;
    VERIFICAR_OK(e.carregar(fixture(u"etiquetas_vidro.rpt"_s)));
    VERIFICAR_OK(e.executar(banco.banco(), {}));
    VERIFICAR_OK(e.exportarPdf(pdf));
    QCOMPARE(paginasPdf(pdf), 1);
}

void TstRelatorio::colunaDesconhecidaNomeiaALinha()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    // Each failure is named by file and line: the detail field on its line, a field of another
    // source with that source's name, a group key on its chave line, and a failing source or an
    // unbound parameter on the source's header line.
    struct Caso {
        QString texto;
        QString trecho;
    };
    const QList<Caso> casos = {
        {u"[relatorio]\ndados = v\n[fonte v]\nSELECT \"M2\" FROM \"vidros/vendas\"\n[detalhe]\ntexto 0 0 10 5 | {m3}\n"_s,
         u"teste.rpt, linha 6: coluna desconhecida \"m3\""_s},
        {u"[relatorio]\n[fonte e]\nSELECT \"nome da empresa\" FROM \"configurações\"\n[rodape pagina]\ntexto 0 0 10 5 | {e.fone}\n"_s,
         u"teste.rpt, linha 5: coluna desconhecida \"fone\" na fonte \"e\""_s},
        {u"[relatorio]\ndados = v\n[fonte v]\nSELECT \"M2\" FROM \"vidros/vendas\"\n[grupo g]\nchave = Vidro\n"_s,
         u"teste.rpt, linha 5: coluna desconhecida \"Vidro\""_s},
        {u"[relatorio]\n[fonte v]\nSELECT x FROM \"tabela que não há\"\n"_s,
         u"teste.rpt, linha 2: a fonte \"v\" falhou"_s},
        {u"[relatorio]\n[fonte v]\nSELECT * FROM \"vendas\" WHERE \"obra\" = :obra\n"_s,
         u"teste.rpt, linha 2: parâmetro \":obra\" sem valor"_s},
    };
    for (const Caso& c : casos) {
        QString erro;
        QVERIFY(!renderizar(c.texto, banco.pasta() + u"/x.pdf"_s, &erro));
        QVERIFY2(erro.startsWith(c.trecho), qPrintable(erro));
    }
}

void TstRelatorio::parametros()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    empresa();
    vidro(7, u"Incolor"_s, 1, 1, 1, u"Sete"_s);
    vidro(42, u"Incolor"_s, 1, 1, 1, u"QuarentaDois"_s);
    vidro(50, u"Incolor"_s, 1, 1, 1, u"Cinquenta"_s);
    // :empresa.venda comes from an earlier source; :ate from the caller or the default.
    const QString texto =
        u"[relatorio]\ndados = v\nparametro ate = 45\n"
        u"[fonte empresa]\nSELECT \"relnumvenda\" AS venda FROM \"configurações\"\n"
        u"[fonte v]\nSELECT \"localizacao\" FROM \"vidros/vendas\"\n"
        u" WHERE \"sequencia vidros vendas\" BETWEEN :empresa.venda AND :ate\n"
        u"[detalhe]\ntexto 0 0 100 5 | <{localizacao}>\n"_s;
    const QString pdf = banco.pasta() + u"/p.pdf"_s;
    QString erro;
    QVERIFY2(renderizar(texto, pdf, &erro), qPrintable(erro));
    QString t = textoPdf(pdf);
    QVERIFY(t.contains(u"<QuarentaDois>"_s) && !t.contains(u"<Sete>"_s) &&
            !t.contains(u"<Cinquenta>"_s));
    QVERIFY2(renderizar(texto, pdf, &erro, {{u"ATE"_s, 60}}), qPrintable(erro));
    t = textoPdf(pdf);
    QVERIFY(t.contains(u"<QuarentaDois>"_s) && t.contains(u"<Cinquenta>"_s));
    // A value with quotes stays a value: it cannot change the statement.
    const QString porLocal =
        u"[relatorio]\ndados = v\n[fonte v]\nSELECT \"localizacao\" FROM \"vidros/vendas\"\n"
        u" WHERE \"localizacao\" = :local\n[detalhe]\ntexto 0 0 100 5 | <{localizacao}>\n"_s;
    QVERIFY2(renderizar(porLocal, pdf, &erro, {{u"local"_s, u"Sete"_s}}), qPrintable(erro));
    // Each printed row adds one "<", so the count equals the number of rows matched. The quoted
    // value is bound whole and matches no localization, so no row is printed.
    QCOMPARE(textoPdf(pdf).count(u"<"_s), 1);
    QVERIFY2(renderizar(porLocal, pdf, &erro, {{u"local"_s, u"x' OR '1'='1"_s}}), qPrintable(erro));
    QCOMPARE(textoPdf(pdf).count(u"<"_s), 0);
}

void TstRelatorio::conexaoContinuaGravavel()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    report::Relatorio r;
    QString erro;
    VERIFICAR_OK(r.carregar(fixture(u"vidros_grupos.rpt"_s)));
    VERIFICAR_OK(r.executar(banco.banco(), {{u"minimo"_s, 0}}));
    // The read-only guard ends with the report: the program can still write.
    QVERIFY(!banco.banco().driver()->hasFeature(QSqlDriver::Transactions) ||
            banco.banco().transaction());
    banco.banco().rollback();
    VERIFICAR_OK(db::executar(banco.banco(),
                              u"INSERT INTO \"venda\" (\"numerovenda\") VALUES (?)"_s, {u"9"_s}));
    QCOMPARE(db::escalar(banco.banco(), u"SELECT COUNT(*) FROM \"venda\""_s).valor().toInt(), 1);
    // A failing report leaves it writable too.
    QVERIFY(!renderizar(u"[relatorio]\n[fonte v]\nSELECT x FROM nada\n"_s,
                        banco.pasta() + u"/x.pdf"_s, &erro));
    VERIFICAR_OK(db::executar(banco.banco(), u"DELETE FROM \"venda\""_s, {}));
}

void TstRelatorio::etiquetasPorPagina()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    // 5 + 2 pieces = 7 labels; 2 x 3 per sheet -> 2 sheets, the second with one label.
    auto peca = [](int seq, const QString& local, int qtde) {
        inserir(u"etiqueta"_s, {{u"Sequencia vidros vendas"_s, seq},
                                {u"Vidro vendas"_s, u"Incolor 8mm"_s},
                                {u"Largura vidro vendas"_s, 0.8},
                                {u"Altura vidro vendas"_s, 1.95},
                                {u"Qtde vidro vendas"_s, qtde},
                                {u"localizacao"_s, local}});
    };
    // Quantities 5 and 2 give 7 labels, and quantity 0 gives none. Six fit per sheet, so page 1
    // has 5 + 1 labels and page 2 has one.
    peca(1, u"Janela sala"_s, 5);
    peca(2, u"Porta cozinha"_s, 2);
    peca(3, u"Nenhuma"_s, 0);

    report::Relatorio r;
    QString erro;
    VERIFICAR_OK(r.carregar(fixture(u"etiquetas_vidro.rpt"_s)));
    VERIFICAR_OK(r.executar(banco.banco(), {}));
    const QString pdf = banco.pasta() + u"/etiquetas.pdf"_s;
    VERIFICAR_OK(r.exportarPdf(pdf));
    QCOMPARE(paginasPdf(pdf), 2);

    const QString p1 = textoPdf(pdf, 1), p2 = textoPdf(pdf, 2);
    QCOMPARE(p1.count(u"Janela sala"_s), 5);
    QCOMPARE(p1.count(u"Porta cozinha"_s), 1);
    QCOMPARE(p1.count(u"0,800 x 1,950"_s), 6);
    QVERIFY(p1.contains(u"peça 5 de 5"_s) && p1.contains(u"Etiquetas - folha 1/2"_s));
    QCOMPARE(p2.count(u"Porta cozinha"_s), 1);
    QVERIFY(p2.contains(u"peça 2 de 2"_s) && p2.contains(u"Etiquetas - folha 2/2"_s));
    QVERIFY(!p1.contains(u"Nenhuma"_s) && !p2.contains(u"Nenhuma"_s));
}

void TstRelatorio::figuraDoBanco()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    empresa(pngVermelho());
    report::Relatorio r;
    QString erro;
    VERIFICAR_OK(r.carregar(fixture(u"vidros_grupos.rpt"_s)));
    VERIFICAR_OK(r.executar(banco.banco(), {{u"minimo"_s, 0}}));
    const QString pdf = banco.pasta() + u"/logo.pdf"_s;
    VERIFICAR_OK(r.exportarPdf(pdf));
    QProcess p;
    p.start(u"pdfimages"_s, {u"-list"_s, pdf});
    QVERIFY(p.waitForFinished(60000));
    const QStringList linhas =
        QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Header lines, then one line per image: the 40 x 20 logo.
    QCOMPARE(linhas.size(), 3);
    QVERIFY2(QRegularExpression(u"\\s40\\s+20\\s"_s).match(linhas.last()).hasMatch(),
             qPrintable(linhas.last()));
}

void TstRelatorio::bandaDeVariasLinhas()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    vidro(1, u"um"_s, 1, 1, 1, u"alfa beta gama delta epsilon zeta eta teta iota kapa lambda mi"_s);
    vidro(2, u"dois"_s, 1, 1, 1, u"curto"_s);
    // Line 2 of the band must stay below every line the wrapped text takes,
    // and so must the next row.
    const QString texto =
        u"[relatorio]\ndados = v\n"
        u"[fonte v]\nSELECT * FROM \"vidros/vendas\" ORDER BY \"sequencia vidros vendas\"\n"
        u"[detalhe]\naltura = 9\n"
        u"texto 0 0 30 4.5 cresce | {localizacao}\n"
        u"texto 0 4.5 100 4.5 | SEGUNDA {Vidro vendas}\n"_s;
    const QString pdf = banco.pasta() + u"/linhas.pdf"_s;
    QString erro;
    QVERIFY2(renderizar(texto, pdf, &erro), qPrintable(erro));
    const QStringList linhas = textoPdf(pdf).split(u'\n', Qt::SkipEmptyParts);
    // Returns the index of the first line containing `trecho`, or −1 when no line contains it.
    auto linha = [&](const QString& trecho) {
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (linhas[i].contains(trecho))
                return i;
        return qsizetype(-1);
    };
    // " mi" keeps its leading space so that it matches only the last word of the wrapped text.
    const qsizetype alfa = linha(u"alfa"_s), mi = linha(u" mi"_s), segunda = linha(u"SEGUNDA um"_s);
    QVERIFY2(alfa >= 0 && mi > alfa, qPrintable(linhas.join(u'\n')));
    QVERIFY2(segunda > mi, qPrintable(linhas.join(u'\n')));
    QVERIFY(linha(u"curto"_s) > segunda);
    QVERIFY(linha(u"SEGUNDA dois"_s) > linha(u"curto"_s));
}

void TstRelatorio::textoQueNaoCabe()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    // A word a little too wide shrinks and prints whole; a text far too wide
    // ends in "…", never in half a letter.
    const QString texto = u"[relatorio]\nfonte = DejaVu Sans 8\n[cabecalho pagina]\naltura = 20\n"
                          u"texto 0 0 9 5 negrito | Código\n"
                          u"texto 0 10 15 5 | Descrição muito longa de um perfil\n"_s;
    const QString pdf = banco.pasta() + u"/cabe.pdf"_s;
    QString erro;
    QVERIFY2(renderizar(texto, pdf, &erro), qPrintable(erro));
    const QString t = textoPdf(pdf);
    QVERIFY2(t.contains(u"Código"_s), qPrintable(t));
    QVERIFY2(t.contains(u"…"_s) && !t.contains(u"perfil"_s), qPrintable(t));
}

void TstRelatorio::limites_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("trecho");
    // An endless recursive count, where %1 can insert a LIMIT inside the subquery.
    const QString recursiva =
        u"SELECT x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
        u"SELECT x FROM c%1) AS r\n"_s;
    QTest::newRow("fonte recursiva sem fim")
        << u"[relatorio]\ndados = f\n[fonte f]\n"_s + recursiva.arg(QString()) +
               u"[detalhe]\ntexto 0 0 10 5 | {x}\n"_s
        << u"teste.rpt, linha 3: a fonte \"f\" passou de 100.000 linhas; o relatório foi interrompido."_s;
    QTest::newRow("repetir 10^12 vezes 625 linhas")
        << u"[relatorio]\ndados = f\n[fonte f]\nSELECT x, 1000000000000 AS n FROM ("_s +
               recursiva.arg(u" LIMIT 625"_s).trimmed() +
               u") AS s\n[detalhe]\nrepetir = n\ntexto 0 0 10 5 | {copia}\n"_s
        << u"teste.rpt, linha 5: repetir = n pede 625.000.000.000.000 cópias; o limite é 50.000 por relatório."_s;
    QTest::newRow("páginas demais")
        << u"[relatorio]\ndados = f\n[fonte f]\n"_s + recursiva.arg(u" LIMIT 5001"_s) +
               u"[detalhe]\naltura = 250\ntexto 0 0 10 5 | {x}\n"_s
        << u"O relatório teste.rpt passou de 5.000 páginas e foi interrompido."_s;
}

void TstRelatorio::limites()
{
    QFETCH(QString, texto);
    QFETCH(QString, trecho);
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    const QString pdf = banco.pasta() + u"/limite.pdf"_s;
    QString erro;
    QVERIFY(!renderizar(texto, pdf, &erro));
    // The whole message must match, and no PDF is left behind.
    QCOMPARE(erro, trecho);
    QVERIFY(!QFile::exists(pdf));
}

void TstRelatorio::fonteLongaCancelada()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    // One row only, after an endless count: only a cancel ends it.
    const db::ResultadoDe<report::Definicao> d = report::lerTexto(
        u"[relatorio]\n[fonte f]\nSELECT count(*) AS n FROM (WITH RECURSIVE c(x) AS "
        u"(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c) AS r\n"_s,
        u"teste.rpt"_s);
    VERIFICAR_OK(d);
    report::Relatorio r;
    r.definir(*d);
    report::Cancelamento cancelamento;
    db::Resultado feito;
    const QSqlDatabase conexao = banco.banco();
    std::unique_ptr<QThread> tarefa(
        QThread::create([&] { feito = r.executar(conexao, {}, &cancelamento); }));
    tarefa->start();
    // Each time a 100 ms wait ends with the thread still running, cancelar is called again. A
    // cancel that lands before the query starts is therefore repeated.
    while (!tarefa->wait(100))
        cancelamento.cancelar();
    // `feito` is read only after wait has returned true, once the thread has finished.
    QVERIFY(!feito);
    QCOMPARE(feito.mensagem(), u"O relatório foi cancelado."_s);
    // The shared connection is untouched and usable.
    QVERIFY(db::executar(banco.banco(), u"DELETE FROM \"venda\""_s));
}

void TstRelatorio::semLeituraSeguraNaoExecuta()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    // The sources need a read-only connection of their own; when the
    // database cannot be opened again (the file moved away, the server
    // refusing new connections), nothing runs on the shared connection.
    const QString movido = banco.arquivo() + u".longe"_s;
    // The URL path of banco.arquivo() without its leading slash is used as the server's database
    // name.
    const QString base = QUrl(banco.arquivo()).path().mid(1);
    // Set from the server's maintenance database: a session may not close
    // its own database to new connections.
    auto conexoes = [&](bool permitidas) {
        // The result stays a failure when no maintenance connection opens. `m` goes out of scope
        // before fecharArquivo closes the "manutencao" connection.
        db::Resultado feito = db::Resultado::falha(u"sem conexão de manutenção"_s);
        {
            QSqlDatabase m = db::abrirParaTeste(qEnvironmentVariable("KORVALD_TESTE_POSTGRESQL"),
                                                u"manutencao"_s);
            if (m.isValid())
                feito =
                    db::executar(m, u"ALTER DATABASE "_s + db::id(base) + u" ALLOW_CONNECTIONS "_s +
                                        (permitidas ? u"true"_s : u"false"_s));
        }
        db::fecharArquivo(u"manutencao"_s);
        if (!feito)
            qWarning("%s", qPrintable(feito.mensagem()));
        return feito.ok();
    };
    if (db::testeEmPostgres())
        QVERIFY(conexoes(false));
    else
        QVERIFY(QFile::rename(banco.arquivo(), movido));
    report::Relatorio r;
    VERIFICAR_OK(r.carregar(fixture(u"vidros_grupos.rpt"_s)));
    const db::Resultado feito = r.executar(banco.banco(), {{u"minimo"_s, 0}});
    // The result is saved before the database is restored, so it is restored even when the later
    // checks fail and return early.
    const bool ok = feito.ok();
    const QString erro = feito.mensagem();
    if (db::testeEmPostgres())
        QVERIFY(conexoes(true));
    else
        QVERIFY(QFile::rename(movido, banco.arquivo()));
    QVERIFY(!ok);
    QVERIFY2(erro.startsWith(
                 u"Não foi possível abrir o banco de dados somente para leitura; o relatório "
                 u"vidros_grupos.rpt não foi executado."_s),
             qPrintable(erro));
}

void TstRelatorio::saidaPdf_data()
{
    QTest::addColumn<QString>("destino");  // relative to the database folder; "" = none
    QTest::addColumn<QByteArray>("antes"); // content of an existing file; null = no file
    QTest::addColumn<QString>("recusa");   // part of the error; empty = written

    const QByteArray texto("notas da obra\n");
    QTest::newRow("arquivo novo") << u"novo.pdf"_s << QByteArray() << QString();
    QTest::newRow("PDF existente é substituído")
        << u"antigo.pdf"_s << QByteArray("%PDF-1.4 antigo") << QString();
    // QByteArray("") is empty but not null, so an existing zero-byte file is created and then
    // replaced.
    QTest::newRow("arquivo vazio") << u"vazio.pdf"_s << QByteArray("") << QString();
    QTest::newRow("o banco de dados")
        << u"@banco"_s << QByteArray()
        << u"O PDF não pode ser gravado sobre o banco de dados aberto"_s;
    QTest::newRow("o arquivo do relatório")
        << u"@relatorio"_s << QByteArray()
        << u"O PDF não pode ser gravado sobre o arquivo do relatório"_s;
    QTest::newRow("outro relatório")
        << u"REL60.rpt"_s << QByteArray()
        << u"O PDF não pode ser gravado sobre um arquivo de relatório"_s;
    QTest::newRow("texto existente") << u"notas.txt"_s << texto << u"já existe e não é um PDF"_s;
    QTest::newRow("PDF que é texto") << u"falso.pdf"_s << texto << u"já existe e não é um PDF"_s;
    QTest::newRow("pasta") << u"."_s << QByteArray() << u"é uma pasta"_s;
    // Writing to /dev/full fails for lack of space, which exercises the write error.
    QTest::newRow("disco cheio") << u"/dev/full"_s << QByteArray()
                                 << u"Não foi possível gravar o PDF /dev/full"_s;
    QTest::newRow("pasta que não existe")
        << u"nada/x.pdf"_s << QByteArray() << u"Não foi possível gravar o PDF"_s;
}

void TstRelatorio::saidaPdf()
{
    QFETCH(QString, destino);
    QFETCH(QByteArray, antes);
    QFETCH(QString, recusa);
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    empresa();
    const QString rpt = banco.pasta() + u"/saida.rpt"_s;
    QVERIFY(QFile::copy(fixture(u"vidros_grupos.rpt"_s), rpt));
    QString alvo = destino;
    // @banco stands for a database file, so a server database skips that row.
    if (destino == u"@banco" && db::testeEmPostgres())
        QSKIP("o banco em servidor não é um arquivo: só para arquivo");
    if (destino == u"@banco")
        alvo = banco.arquivo();
    else if (destino == u"@relatorio")
        alvo = rpt;
    else if (!destino.startsWith(u'/'))
        alvo = banco.pasta() + u'/' + destino;
    if (!antes.isNull()) {
        QFile f(alvo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    // Gives the SHA-256 of the file's bytes, or empty when it cannot be opened. A refused target
    // must keep the same hash.
    auto resumo = [](const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    };
    // Reads of /dev/full never end, so special files are not hashed.
    const bool especial = alvo.startsWith(u"/dev/"_s);
    const QByteArray original = especial ? QByteArray() : resumo(alvo);

    report::Relatorio r;
    VERIFICAR_OK(r.carregar(rpt));
    VERIFICAR_OK(r.executar(banco.banco(), {{u"minimo"_s, 0}}));
    const db::Resultado exportado = r.exportarPdf(alvo);
    const bool ok = exportado.ok();
    const QString erro = exportado.mensagem();
    if (recusa.isEmpty()) {
        QVERIFY2(ok, qPrintable(erro));
        QVERIFY2(textoPdf(alvo).contains(u"Vidraçaria Modelo"_s), qPrintable(alvo));
        // No temporary file is left beside it.
        const QStringList ao = QDir(QFileInfo(alvo).path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : ao)
            QVERIFY2(!f.startsWith(QFileInfo(alvo).fileName() + u'.'), qPrintable(f));
        return;
    }
    QVERIFY(!ok);
    QVERIFY2(erro.contains(recusa), qPrintable(erro));
    if (!especial)
        QCOMPARE(resumo(alvo), original);
    // The database is whole and still opens.
    QCOMPARE(
        db::escalar(banco.banco(), u"SELECT COUNT(*) FROM \"configurações\""_s).valor().toInt(), 1);
}

QTEST_MAIN(TstRelatorio)
#include "tst_relatorio.moc"
