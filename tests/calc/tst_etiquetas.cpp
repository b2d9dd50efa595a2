// The rows the label reports print from: every glass piece, profile row and
// accessory line carries an identity that is unique in the database, made
// only of characters any barcode carries, and the same when the job is
// calculated again; glass and profile sizes are given in millimetres.
#include "calc/calculo.h"
#include "calc/obragerada.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "platform/ui/dialogos.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The identities of the three label tables, and each size text with the
// sizes in metres it stands for.
struct Lidas {
    QStringList identidades;
    QList<std::pair<QString, QList<double>>> medidas;
};

Lidas ler(const QSqlDatabase& banco)
{
    Lidas r;
    const auto consulta = [&](const QString& sql) {
        db::ResultadoDe<QSqlQuery> q = db::consultar(banco, sql);
        if (!q)
            qFatal("%s", qPrintable(q.mensagem()));
        return std::move(*q);
    };
    QSqlQuery q = consulta(u"SELECT "_s + db::id(u"identidade") + u", "_s + db::id(u"medidas mm") +
                           u", "_s + db::id(u"Largura vidro vendas") + u", "_s +
                           db::id(u"Altura vidro vendas") + u" FROM "_s + db::id(u"etiqueta"));
    while (q.next()) {
        r.identidades << q.value(0).toString();
        r.medidas.append({q.value(1).toString(), {q.value(2).toDouble(), q.value(3).toDouble()}});
    }
    q = consulta(u"SELECT "_s + db::id(u"identidade") + u", "_s + db::id(u"medida mm") + u", "_s +
                 db::id(u"medida vendas") + u" FROM "_s + db::id(u"produtos/vendas"));
    while (q.next()) {
        r.identidades << q.value(0).toString();
        r.medidas.append({q.value(1).toString(), {q.value(2).toDouble()}});
    }
    q = consulta(u"SELECT "_s + db::id(u"identidade") + u" FROM "_s + db::id(u"acessorio/vendas"));
    while (q.next())
        r.identidades << q.value(0).toString();
    return r;
}

} // namespace

class TestEtiquetas : public QObject {
    Q_OBJECT

private slots:
    void identidadesUnicasEEstaveis();
};

void TestEtiquetas::identidadesUnicasEEstaveis()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    QString erro;
    QVERIFY2(obragerada::gerar(banco.banco(), 12, &erro), qPrintable(erro));
    const auto pedido = calc::pedidoDaVenda(banco.banco(), 1);
    QVERIFY2(pedido, qPrintable(pedido.mensagem()));

    ui::DialogosRoteiro d;
    ui::DialogosNoEscopo escopo(&d);
    QVERIFY(calc::calcularObra(*pedido, {}, banco.banco()).sucesso);
    const Lidas a = ler(banco.banco());
    QVERIFY2(obragerada::restaurarSobras(banco.banco(), &erro), qPrintable(erro));
    QVERIFY(calc::calcularObra(*pedido, {}, banco.banco()).sucesso);
    const Lidas b = ler(banco.banco());

    QVERIFY(a.identidades.size() > 100);
    const QRegularExpression permitidos(
        u"^V\\d+(-I\\d+)?-(VI\\d+-P\\d+|PE\\d+|AC\\d+|BC\\d+|AD\\d+)$"_s);
    for (const QString& i : a.identidades)
        QVERIFY2(permitidos.match(i).hasMatch(), qPrintable(i));
    QCOMPARE(QSet<QString>(a.identidades.cbegin(), a.identidades.cend()).size(),
             a.identidades.size());
    // The same job gives the same identity to the same row.
    QCOMPARE(b.identidades, a.identidades);

    // "638 x 1140 mm" (glass) or "425 mm" (profile): millimetres, a decimal
    // comma only for a fraction of a millimetre.
    QVERIFY(!a.medidas.isEmpty());
    const QRegularExpression forma(u"^\\d+(,\\d)?( x \\d+(,\\d)?)? mm$"_s);
    for (const auto& [texto, metros] : a.medidas) {
        QVERIFY2(forma.match(texto).hasMatch(), qPrintable(texto));
        const QStringList n = texto.chopped(3).split(u" x "_s);
        QCOMPARE(n.size(), metros.size());
        for (qsizetype i = 0; i < n.size(); ++i)
            QVERIFY2(qAbs(QString(n[i]).replace(u',', u'.').toDouble() - metros[i] * 1000) <= 0.05,
                     qPrintable(texto));
    }
}

QTEST_GUILESS_MAIN(TestEtiquetas)
#include "tst_etiquetas.moc"
