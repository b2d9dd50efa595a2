// The elements drawn from data: the bar value's grammar and its errors, a
// bar painted to scale (block edges where the lengths put them), and
// barcodes read back by a decoder from the rendered page at 300 and 150 dpi.
#include "db/bancoteste.h"
#include "db/verificar.h"
#include "report/elementos.h"
#include "report/relatorio.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Renders report text over the test database on images of `dpi`.
db::ResultadoDe<QList<QImage>> renderizar(const QSqlDatabase& banco, const QString& texto, int dpi)
{
    // A parse error comes back unchanged, so its message keeps the file name and line; only a
    // parsed definition is given to a report and run.
    const db::ResultadoDe<report::Definicao> d = report::lerTexto(texto, u"REL99.rpt"_s);
    if (!d)
        return d.estado();
    // definir and then executar must come before imagens, which paints the rows the run fetched;
    // an execution error is returned instead of images.
    report::Relatorio r;
    r.definir(*d);
    if (const db::Resultado e = r.executar(banco); !e)
        return e;
    return r.imagens(dpi);
}

// A main source `f` of literal rows, in order: `SELECT ... UNION ALL ...`.
QString fonte(const QStringList& colunas, const QList<QStringList>& linhas)
{
    // Each row becomes its own SELECT with an `ordem` column set to its index, so the outer ORDER
    // BY keeps the given order. For example, columns {v} and rows {{NULL},{x}} give "SELECT 0 AS
    // ordem, NULL AS v UNION ALL SELECT 1 AS ordem, 'x' AS v".
    QStringList selects;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QStringList cols{u"%1 AS ordem"_s.arg(i)};
        for (qsizetype c = 0; c < colunas.size(); ++c) {
            // Every row must have at least as many entries as `colunas`, because at() is indexed
            // by column.
            const QString v = linhas.at(i).at(c);
            // The exact text NULL stays unquoted and becomes SQL NULL, so a text value "NULL"
            // cannot be passed. Any other value is single-quoted with its quotes doubled: a'b
            // becomes 'a''b'.
            cols << (v == u"NULL" ? v : u"'%1'"_s.arg(QString(v).replace(u'\'', u"''"_s))) +
                        u" AS "_s + colunas.at(c);
        }
        selects << u"SELECT "_s + cols.join(u", "_s);
    }
    return u"[fonte f]\nSELECT * FROM (%1) t ORDER BY ordem\n"_s.arg(
        selects.join(u" UNION ALL "_s));
}

// A pixel whose gray level is below 128 counts as ink; callers pass coordinates inside the image.
bool escuro(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

// Decodes every symbol of `png` with zbarimg (Code 128, QR) or dmtxread
// (Data Matrix), one value a line. Empty with `programa` unset when the
// decoder is not installed.
QStringList decodificar(const QString& png, report::Simbologia tipo, QString* programa)
{
    // Only Data Matrix goes to dmtxread; Code 128 and QR both go to zbarimg.
    const bool dm = tipo == report::Simbologia::DataMatrix;
    *programa = QStandardPaths::findExecutable(dm ? u"dmtxread"_s : u"zbarimg"_s);
    if (programa->isEmpty())
        return {};
    QProcess p;
    // zbarimg's --raw and -q print only the decoded data, and dmtxread's -n puts each value on its
    // own line, so each output line is one value.
    p.start(*programa, dm ? QStringList{u"-n"_s, png} : QStringList{u"--raw"_s, u"-q"_s, png});
    // On a timeout `programa` is already set, so the caller does not skip the test; the single
    // marker line cannot equal the expected values, and the comparison fails.
    if (!p.waitForFinished(120000))
        return {u"<o decodificador não terminou>"_s};
    // Empty lines are dropped and the values are sorted, so the order in which symbols sit on the
    // page does not matter; the caller sorts its expected list the same way.
    QStringList r = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.sort();
    return r;
}

} // namespace

class TstElementos : public QObject {
    Q_OBJECT

private slots:
    void errosDeArquivo_data();
    void errosDeArquivo();
    void valorDaBarra_data();
    void valorDaBarra();
    void valoresRecusadosNomeiamALinha_data();
    void valoresRecusadosNomeiamALinha();
    void barraEmEscala();
    void codigosLidosDeVolta_data();
    void codigosLidosDeVolta();
};

// Each row is one element line placed in [detalhe], paired with a fragment that the parse error
// must contain; the file is refused while it is read, before any data is fetched.
void TstElementos::errosDeArquivo_data()
{
    QTest::addColumn<QString>("elemento");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("código sem conteúdo") << u"codigo 0 0 40 10"_s << u"| conteúdo"_s;
    QTest::newRow("código vazio") << u"codigo 0 0 40 10 |"_s << u"pede um conteúdo"_s;
    QTest::newRow("tipo desconhecido")
        << u"codigo 0 0 40 10 tipo=ean13 | {a}"_s << u"tipo de código desconhecido"_s;
    // The "legivel" option is accepted only with Code 128, and "escala" only on "barra"; "tipo" on
    // a bar is an unknown option.
    QTest::newRow("legível em QR")
        << u"codigo 0 0 40 10 tipo=qr legivel | {a}"_s << u"legivel só vale para code128"_s;
    QTest::newRow("escala em código")
        << u"codigo 0 0 40 10 escala=6000 | {a}"_s << u"opção desconhecida"_s;
    QTest::newRow("tipo em barra") << u"barra 0 0 40 10 tipo=qr | {a}"_s << u"opção desconhecida"_s;
    QTest::newRow("escala zero") << u"barra 0 0 40 10 escala=0 | {a}"_s << u"escala inválida"_s;
    QTest::newRow("escala texto") << u"barra 0 0 40 10 escala=seis | {a}"_s << u"escala inválida"_s;
    // A scale built from two fields is refused even though each field alone could hold a number.
    QTest::newRow("escala dois campos")
        << u"barra 0 0 40 10 escala={a}{a} | {a}"_s << u"escala inválida"_s;
}

void TstElementos::errosDeArquivo()
{
    QFETCH(QString, elemento);
    QFETCH(QString, trecho);
    const QString texto =
        u"[relatorio]\ndados = f\n[fonte f]\nSELECT 1 AS a\n[detalhe]\n%1\n"_s.arg(elemento);
    const db::ResultadoDe<report::Definicao> d = report::lerTexto(texto, u"REL99.rpt"_s);
    QVERIFY(!d);
    QVERIFY2(d.mensagem().startsWith(u"REL99.rpt, linha 6: "_s), qPrintable(d.mensagem()));
    QVERIFY2(d.mensagem().contains(trecho), qPrintable(d.mensagem()));
}

// A bar value is a length followed by ";"-separated KIND:measure[:label] segments. `lido` rewrites
// the parse as length|P1000[label]|C4|..., where only pieces show a label in brackets; a leading
// "!" marks an error fragment instead.
void TstElementos::valorDaBarra_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("lido"); // kinds, lengths and labels; or the error
    QTest::newRow("completa") << u"6000;P:1000:1 Porta;C:4;P:2500.5:;C:4;S:1491.5;D:1000"_s
                              << u"6000|P1000[1 Porta]|C4|P2500.5[]|C4|S1491.5|D1000"_s;
    // In the value, "\;" is a literal semicolon and "\\" a single backslash; colons after the
    // measure stay in the label, so "a\;b\\c:d" reads as a;b\c:d. The lowercase "p" is also read
    // as a piece.
    QTest::newRow("escapes e dois-pontos no rótulo")
        << u"6000;P:10:a\\;b\\\\c:d;p:5"_s << u"6000|P10[a;b\\c:d]|P5[]"_s;
    QTest::newRow("sem segmentos") << u"6000"_s << u"6000"_s;
    // A trailing ";" adds no empty segment.
    QTest::newRow("ponto e vírgula final") << u"950.5;S:950.5;"_s << u"950.5|S950.5"_s;
    // The segments may exceed the length by half a millimetre: 100.5 against 100 is accepted.
    QTest::newRow("meio milímetro de folga") << u"100;P:100.5"_s << u"100|P100.5[]"_s;
    QTest::newRow("tipo desconhecido") << u"6000;X:10"_s << u"!tipo desconhecido \"X\""_s;
    QTest::newRow("medida ilegível") << u"6000;P:1,5:a"_s << u"!medida ilegível \"1,5\""_s;
    QTest::newRow("medida negativa") << u"6000;C:-3"_s << u"!medida negativa \"-3\""_s;
    QTest::newRow("sem medida") << u"6000;P"_s << u"!sem medida"_s;
    // Only pieces take a label, so "3:x" after C is read as one unreadable measure.
    QTest::newRow("corte com rótulo") << u"6000;C:3:x"_s << u"!medida ilegível \"3:x\""_s;
    QTest::newRow("comprimento ilegível")
        << u"seis;P:10"_s << u"!comprimento com medida ilegível"_s;
    QTest::newRow("comprimento negativo") << u"-6000"_s << u"!comprimento com medida negativa"_s;
    QTest::newRow("comprimento zero") << u"0;P:0"_s << u"!maior que zero"_s;
    // 600 + 4 + 397 = 1001 mm, which is past the 1000 mm length and beyond the half-millimetre
    // allowance.
    QTest::newRow("segmentos demais")
        << u"1000;P:600;C:4;P:397"_s
        << u"!somam 1001 mm e passam do comprimento da barra (1000 mm)"_s;
}

void TstElementos::valorDaBarra()
{
    QFETCH(QString, valor);
    QFETCH(QString, lido);
    const db::ResultadoDe<report::BarraLida> b = report::lerBarra(valor);
    if (lido.startsWith(u'!')) {
        QVERIFY(!b);
        QVERIFY2(b.mensagem().contains(lido.mid(1)), qPrintable(b.mensagem()));
        return;
    }
    QVERIFY2(b, qPrintable(b.mensagem()));
    // QString::number prints 6000.0 as "6000" and 2500.5 as "2500.5", which matches how the rows
    // write their lengths.
    QStringList partes{QString::number(b->comprimento)};
    for (const report::BarraLida::Segmento& s : b->segmentos) {
        using T = report::BarraLida::Segmento::Tipo;
        // Any kind other than piece, cut or scrap is written as D.
        const QString tipo = s.tipo == T::Peca    ? u"P"_s
                             : s.tipo == T::Corte ? u"C"_s
                             : s.tipo == T::Sobra ? u"S"_s
                                                  : u"D"_s;
        // Pieces always get brackets, so an empty label shows as "[]".
        partes << tipo + QString::number(s.medida) +
                      (s.tipo == T::Peca ? u"[%1]"_s.arg(s.rotulo) : QString());
    }
    QCOMPARE(partes.join(u'|'), lido);
}

// These values parse fine as a file and are refused only when a row's value is drawn; each row
// gives the element, the value fed to {v}, and a fragment of the error.
void TstElementos::valoresRecusadosNomeiamALinha_data()
{
    QTest::addColumn<QString>("elemento");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("barra malformada")
        << u"barra 0 0 100 8 | {v}"_s << u"6000;P:1000;Z:3"_s
        << u"barra com valor inválido \"6000;P:1000;Z:3\": segmento \"Z:3\" de tipo desconhecido"_s;
    QTest::newRow("escala ilegível") << u"barra 0 0 100 8 escala={v} | 6000;P:10"_s << u"muito"_s
                                     << u"escala ilegível \"muito\""_s;
    // The snowman character cannot be encoded in Code 128, so the encoder refuses the value.
    QTest::newRow("caractere fora do Code 128") << u"codigo 0 0 100 12 | {v}"_s << u"peça ☃ 12"_s
                                                << u"código com valor \"peça ☃ 12\" recusado: "_s;
    QTest::newRow("QR longo demais")
        << u"codigo 0 0 40 40 tipo=qr | {v}"_s << QString(3000, u'a') << u"recusado: "_s;
    // Twenty-three characters in a 30 mm wide Code 128 would need modules narrower than the
    // minimum allowed.
    QTest::newRow("Code 128 que não cabe")
        << u"codigo 0 0 30 12 | {v}"_s << u"V0042-I0003-L0002-P0001"_s << u"módulo teria"_s;
    QTest::newRow("QR que não cabe")
        << u"codigo 0 0 6 6 tipo=qr | {v}"_s << u"Vidro 8 mm incolor temperado 638 x 1140 mm"_s
        << u"mínimo de 0,19 mm"_s;
}

void TstElementos::valoresRecusadosNomeiamALinha()
{
    QFETCH(QString, elemento);
    QFETCH(QString, valor);
    QFETCH(QString, trecho);
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    // The refused value is on the second row; an empty first row draws nothing.
    const QString texto = u"[relatorio]\npapel = 120 40\ndados = f\n"_s +
                          fonte({u"v"_s}, {{u"NULL"_s}, {valor}}) +
                          u"[detalhe]\naltura = 15\n%1\n"_s.arg(elemento);
    const db::ResultadoDe<QList<QImage>> r = renderizar(banco.banco(), texto, 72);
    QVERIFY(!r);
    QVERIFY2(r.mensagem().startsWith(u"REL99.rpt, linha 8: "_s), qPrintable(r.mensagem()));
    QVERIFY2(r.mensagem().contains(trecho), qPrintable(r.mensagem()));

    // The PDF is refused the same way, and not written.
    const db::ResultadoDe<report::Definicao> d = report::lerTexto(texto, u"REL99.rpt"_s);
    QVERIFY(d);
    report::Relatorio rel;
    rel.definir(*d);
    VERIFICAR_OK(rel.executar(banco.banco()));
    const QString pdf = banco.pasta() + u"/recusado.pdf"_s;
    const db::Resultado feito = rel.exportarPdf(pdf);
    QVERIFY(!feito);
    QCOMPARE(feito.mensagem(), r.mensagem());
    QVERIFY(!QFile::exists(pdf));
}

void TstElementos::barraEmEscala()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    // One scale (the longest stock) for all bars; bands 15 mm apart, the bar
    // 10 mm from the left, 150 mm wide, 2 mm from the band's top.
    const QList<QStringList> barras = {
        {u"6000;P:1000:1 Porta;C:4;P:2500:2;C:4;S:1492;C:4;D:996"_s, u"6000"_s},
        {u"3000;P:1500:3;C:4;P:700:4;C:4;D:792"_s, u"6000"_s},
        {u"NULL"_s, u"6000"_s},
    };
    // Paper is 170 x 50 mm with no margins, and detail bands are 15 mm high at y = 0, 15 and 30
    // mm. The bar spans x 10 to 160 mm, and escala=6000 maps 6000 mm to those 150 mm, so a 1000 mm
    // piece is drawn 25 mm wide.
    const QString texto = u"[relatorio]\npapel = 170 50\nmargens = 0\ndados = f\n"_s +
                          fonte({u"barra"_s, u"maior"_s}, barras) +
                          u"[detalhe]\naltura = 15\nbarra 10 2 150 10 escala={maior} | {barra}\n"_s;
    const int dpi = 200;
    const db::ResultadoDe<QList<QImage>> r = renderizar(banco.banco(), texto, dpi);
    QVERIFY2(r, qPrintable(r.mensagem()));
    QCOMPARE(r->size(), 1);
    const QImage& img = r->first();
    // At 200 dpi there are 200 / 25.4 ≈ 7.874 pixels per millimetre.
    const double pxMm = dpi / 25.4;
    auto px = [&](double mm) { return mm * pxMm; };

    for (int b = 0; b < 2; ++b) {
        const report::BarraLida barra = *report::lerBarra(barras[b][0]);
        // For bar 1, px(17) ≈ 133.9 becomes 133 + 3 = 136; the scanline sits 3 px below the bar's
        // top edge.
        const int y = int(px(15 * b + 2)) + 3; // just inside the top of the bar
        double pos = 0;
        for (const report::BarraLida::Segmento& s : barra.segmentos) {
            // For the first piece of bar 0, a = px(10) ≈ 78.7 and z = px(35) ≈ 275.6.
            const double a = px(10 + pos * 150 / 6000), z = px(10 + (pos + s.medida) * 150 / 6000);
            // The position advances before the type test, so cuts, scrap and remainder still shift
            // the pieces that come after them.
            pos += s.medida;
            if (s.tipo != report::BarraLida::Segmento::Tipo::Peca)
                continue;
            // A piece: dark at both edges (within a pixel), white inside.
            auto escuroPerto = [&](double x) {
                return escuro(img, int(std::floor(x)), y) || escuro(img, int(std::ceil(x)), y) ||
                       escuro(img, int(std::floor(x)) - 1, y) ||
                       escuro(img, int(std::ceil(x)) + 1, y);
            };
            QVERIFY2(escuroPerto(a), qPrintable(u"barra %1, peça em %2 px"_s.arg(b).arg(a)));
            QVERIFY2(escuroPerto(z), qPrintable(u"barra %1, fim em %2 px"_s.arg(b).arg(z)));
            // Starting 2 px inside each edge, no pixel may be dark, so a piece is outlined and not
            // filled.
            for (int x = int(std::ceil(a)) + 2; x <= int(std::floor(z)) - 2; ++x)
                QVERIFY2(!escuro(img, x, y),
                         qPrintable(u"barra %1: x = %2 escuro"_s.arg(b).arg(x)));
        }
        // Past the stock's end the width is left empty.
        const double fim = px(10 + barra.comprimento * 150 / 6000);
        for (int x = int(std::ceil(fim)) + 2; x < int(px(160)); ++x)
            QVERIFY2(!escuro(img, x, y), qPrintable(u"barra %1: x = %2 escuro"_s.arg(b).arg(x)));
    }
    // The row without a value draws nothing.
    const QImage vazia = img.copy(QRect(0, int(px(30)), img.width(), int(px(15))));
    for (int y = 0; y < vazia.height(); ++y)
        for (int x = 0; x < vazia.width(); ++x)
            if (escuro(vazia, x, y))
                QFAIL(qPrintable(u"ponto escuro na linha sem barra: %1, %2"_s.arg(x).arg(y)));
}

void TstElementos::codigosLidosDeVolta_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("elemento");
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<int>("dpi");
    // Code 128 and Data Matrix share the same values, while the QR list adds non-ASCII text, a
    // semicolon and a URL.
    const QStringList lineares{u"V42-I3-L2-P1"_s, u"venda 1007 item 12"_s, u"000123456789"_s};
    const QStringList qr{u"Vidro 8 mm temperado; 638 x 1140 mm; Obra Ação"_s, u"V42-I3"_s,
                         u"https://exemplo.com.br/p?v=42&i=3"_s};
    // Each symbology is rendered at both 300 and 150 dpi; the type is stored as int for the data
    // table.
    for (const int dpi : {300, 150}) {
        QTest::addRow("code128 %d dpi", dpi)
            << int(report::Simbologia::Code128) << u"codigo 0 0 64 14 legivel | {v}"_s << lineares
            << dpi;
        QTest::addRow("qr %d dpi", dpi)
            << int(report::Simbologia::Qr) << u"codigo 20 0 24 24 tipo=qr | {v}"_s << qr << dpi;
        QTest::addRow("datamatrix %d dpi", dpi)
            << int(report::Simbologia::DataMatrix) << u"codigo 20 0 20 20 tipo=datamatrix | {v}"_s
            << lineares << dpi;
    }
}

void TstElementos::codigosLidosDeVolta()
{
    QFETCH(int, tipo);
    QFETCH(QString, elemento);
    QFETCH(QStringList, valores);
    QFETCH(int, dpi);
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    QList<QStringList> linhas;
    for (const QString& v : valores)
        linhas.append({v});
    // The values are compared alone, so this NULL row must produce no symbol.
    linhas.append({u"NULL"_s}); // a row without identity draws nothing
    // A sheet of labels 64 x 26 mm, one code each.
    const QString texto = u"[relatorio]\npapel = 80 120\nmargens = 8\ndados = f\n"_s +
                          fonte({u"v"_s}, linhas) +
                          u"[etiquetas]\naltura = 26\n[detalhe]\n%1\n"_s.arg(elemento);
    const db::ResultadoDe<QList<QImage>> r = renderizar(banco.banco(), texto, dpi);
    QVERIFY2(r, qPrintable(r.mensagem()));
    QCOMPARE(r->size(), 1);
    const QString png = banco.pasta() + u"/codigos.png"_s;
    QVERIFY(r->first().save(png));
    QString programa;
    const QStringList lidos = decodificar(png, report::Simbologia(tipo), &programa);
    // The decoder is looked up only after rendering, so rendering errors still fail the test on
    // machines without it.
    if (programa.isEmpty())
        QSKIP("decodificador ausente (zbarimg de zbar-tools; dmtxread de dmtx-utils): rode "
              "scripts/install-deps.sh");
    QStringList esperados = valores;
    esperados.sort();
    QCOMPARE(lidos, esperados);
}

QTEST_MAIN(TstElementos)
#include "tst_elementos.moc"
