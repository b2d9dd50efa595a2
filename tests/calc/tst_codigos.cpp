// Supplier code switching over the job's lists.

#include "calc/codigos.h"
#include "calc/trabalho.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace calc;

namespace {

// Keys the accessory by its alcan code through chaveCodigo; the job lists "b1", and the expected
// results still find B1 for it, so lookups through that key ignore case.
void incluirAcessorio(Catalogo& c, const QString& alcan, const QString& alcoa,
                      const QString& udineze, const QString& fermax)
{
    Acessorio a;
    a.alcan = alcan;
    a.alcoa = alcoa;
    a.udineze = udineze;
    a.fermax = fermax;
    c.acessorios.insert(chaveCodigo(alcan), a);
}

// A job with the accessories A1 (codes of every supplier, but a blank alcoa)
// and B1, listed and in the purchase list, and an accessory unknown to the
// catalogue. B1's alcoa code is A1's alcan code: no chained rewrite.
Trabalho trabalhoComAcessorios(const QString& marca)
{
    Trabalho t;
    t.catalogo.marca = marca;
    // A1's alcoa code is a single space, so under Alcoa the listed A1 must stay as it is rather
    // than become blank.
    incluirAcessorio(t.catalogo, u"A1"_s, u" "_s, u"UA1"_s, u"FA1"_s);
    // B1 has no fermax code, so under Fermax the row b1 keeps its own code.
    incluirAcessorio(t.catalogo, u"B1"_s, u"A1"_s, u"UB1"_s, QString());
    // Each code goes into the sales list and, as column 0, into the purchase list, so both lists
    // must be rewritten alike; X9 is in no catalogue entry and never changes.
    for (const QString& c : {u"A1"_s, u"b1"_s, u"X9"_s}) {
        AcessorioVenda a;
        a.codigo = c;
        t.acessoriosVendas.append(a);
        t.pedidoAcessorios.append(QVariantList{c, u"desc"_s});
    }
    return t;
}

// Renders both lists as "sales codes | purchase codes", for example "A1 b1 X9 | A1 b1 X9" before
// any switch.
QString codigos(const Trabalho& t)
{
    QStringList r;
    for (const AcessorioVenda& a : t.acessoriosVendas)
        r << a.codigo;
    r << u"|"_s;
    for (const QVariantList& l : t.pedidoAcessorios)
        r << l[0].toString();
    return r.join(u' ');
}

} // namespace

class TstCodigos : public QObject {
    Q_OBJECT

private slots:
    void trocaAcessorio_data();
    void trocaAcessorio();
    void trocaPerfil();
};

void TstCodigos::trocaAcessorio_data()
{
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("Alcan keeps") << u"Alcan"_s << u"A1 b1 X9 | A1 b1 X9"_s;
    // b1 becomes A1 and stays A1: each row is looked up once, so the new A1 is not switched again.
    QTest::newRow("Alcoa: blank code keeps, no chain") << u"Alcoa"_s << u"A1 A1 X9 | A1 A1 X9"_s;
    QTest::newRow("Udineze") << u"Udineze"_s << u"UA1 UB1 X9 | UA1 UB1 X9"_s;
    QTest::newRow("Fermax, case ignored") << u"FERMAX"_s << u"FA1 b1 X9 | FA1 b1 X9"_s;
    QTest::newRow("unknown supplier") << u"Outro"_s << u"A1 b1 X9 | A1 b1 X9"_s;
    QTest::newRow("no setting") << QString() << u"A1 b1 X9 | A1 b1 X9"_s;
}

void TstCodigos::trocaAcessorio()
{
    QFETCH(QString, marca);
    QFETCH(QString, esperado);
    Trabalho t = trabalhoComAcessorios(marca);
    TrocaAcessorio(t);
    QCOMPARE(codigos(t), esperado);
    QCOMPARE(t.catalogo.acessorio(u"A1"_s)->alcan, u"A1"_s); // the catalogue is untouched
}

void TstCodigos::trocaPerfil()
{
    Trabalho t;
    const auto perfil = [&](const QString& cod, const QString& antigo) {
        Perfil p;
        p.perfil = cod;
        p.perfilAntigo = antigo;
        t.catalogo.perfis.insert(chaveCodigo(cod), p);
    };
    perfil(u"P1"_s, u"ANT-1"_s);
    // An old name of only spaces counts as blank, so p2 keeps its name even with usarAntigo set.
    perfil(u"P2"_s, u"  "_s);
    perfil(u"P3"_s, u"P1"_s); // its alternative name is another profile's code
    for (const QString& c : {u"P1"_s, u"p2"_s, u"P3"_s, u"ZZ"_s}) {
        ProdutoVenda p;
        p.perfil = c;
        t.produtosVendas.append(p);
        // Here the profile sits in column 1 of the purchase row, which is where nomes reads it.
        t.pedidoProdutos.append(QVariantList{7, c});
    }
    const auto nomes = [&] {
        QStringList r;
        for (const ProdutoVenda& p : std::as_const(t.produtosVendas))
            r << p.perfil;
        r << u"|"_s;
        for (const QVariantList& l : std::as_const(t.pedidoProdutos))
            r << l[1].toString();
        return r.join(u' ');
    };

    // With usarAntigo still false, the switch leaves every name as it is.
    TrocaPerfil(t);
    QCOMPARE(nomes(), u"P1 p2 P3 ZZ | P1 p2 P3 ZZ"_s);

    t.catalogo.usarAntigo = true;
    // Starts from the names the first call left unchanged; P3 becomes P1 and is not carried on to
    // ANT-1.
    TrocaPerfil(t);
    QCOMPARE(nomes(), u"ANT-1 p2 P1 ZZ | ANT-1 p2 P1 ZZ"_s);
}

QTEST_GUILESS_MAIN(TstCodigos)
#include "tst_codigos.moc"
