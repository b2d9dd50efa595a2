// The choice of the cutting plan: the written rule is untouched by the
// choice; the optimised plan fills the same tables consistently, never buys
// more bars than the rule, uses leftovers only for their own profile, falls
// back to the rule on a piece longer than its bar; the settings file selects
// it, and the comparison of the two plans is stored with the job.

#include "calc/calculo.h"
#include "calc/compras.h"
#include "calc/obra_exemplo.h"
#include "calc/planocorte.h"
#include "calc/trabalho.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"

#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using namespace calc;

namespace {

Catalogo catalogo()
{
    Catalogo c;
    const auto perfil = [&](const QString& cod, qint64 codigo, double grama,
                            const QString& especie) {
        Perfil p;
        p.perfil = cod;
        p.codigo = codigo;
        p.grama = grama;
        p.especie = especie;
        c.perfis.insert(chaveCodigo(cod), p);
    };
    perfil(u"P1"_s, 1, 1.0, u"SOL"_s);
    perfil(u"P2"_s, 2, 0.5, u"TUB"_s);
    c.aluminio.solido = 10;
    c.aluminio.tubolar = 20;
    return c;
}

ProdutoVenda peca(const QString& perfil, double medida, double qtde, qint64 codigo,
                  const QString& produto = u"JAN"_s)
{
    ProdutoVenda p;
    p.perfil = perfil;
    p.produto = produto;
    p.codigoPerfil = codigo;
    p.especie = codigo == 1 ? u"SOL"_s : u"TUB"_s;
    p.noCatalogo = true;
    p.medida = medida;
    p.qtde = qtde;
    p.tmbarra = 6.0;
    return p;
}

// A job of two profiles: several piece rows each, confirmed and unconfirmed
// leftovers of P1 only, one available additional bar of P1.
Trabalho trabalho()
{
    Trabalho t;
    t.catalogo = catalogo();
    const double p1[][2] = {{2.45, 3}, {1.2, 5}, {0.95, 4}, {0.62, 7}, {1.75, 2}, {0.4, 3}};
    for (const auto& l : p1)
        t.produtosVendas.append(peca(u"P1"_s, l[0], l[1], 1, l[0] > 1 ? u"JAN"_s : u"POR"_s));
    const double p2[][2] = {{1.0, 3}, {2.1, 4}, {0.33, 9}, {1.45, 5}};
    for (const auto& l : p2)
        t.produtosVendas.append(peca(u"P2"_s, l[0], l[1], 2));
    t.sobras = {Sobra{1, u"P1"_s, 5.0, 1, 5.0, true}, Sobra{2, u"P1"_s, 1.3, 2, 2.6, true},
                Sobra{3, u"P1"_s, 3.0, 1, 3.0, false}};
    t.maiorChaveSobras = 3;
    t.barrasAdicionais = {BarraAdicional{u"P1"_s, 6.0, 1, false}};
    return t;
}

ConfiguracaoCorte config(bool otimizado)
{
    ConfiguracaoCorte c;
    c.otimizado = otimizado;
    return c;
}

QString opc(const std::optional<double>& v)
{
    return v ? QString::number(*v, 'g', 12) : u"-"_s;
}

// Every value the cutting writes, as text.
QStringList tabelas(const Trabalho& t)
{
    QStringList r;
    for (const ProdutoVenda& p : t.produtosVendas)
        r << u"pv "_s + p.perfil + u' ' + QString::number(p.medida) + u' ' + opc(p.barras) + u' ' +
                 opc(p.tmBarras) + u' ' + opc(p.totalQuiloBarras) + u' ' + opc(p.preco);
    for (const LinhaRelSobras& x : t.relSobras)
        r << u"rel "_s + x.perfil + u' ' + x.produto + u' ' + QString::number(x.medida, 'g', 12) +
                 u' ' + QString::number(x.qtde) + u' ' + QString::number(x.corte) + u' ' +
                 QString::number(x.qtdecorte) + u' ' + opc(x.sobra1) + u' ' + opc(x.qtde1) + u' ' +
                 opc(x.sobra2) + u' ' + opc(x.qtde2) + u' ' + opc(x.sobra3) + u' ' + opc(x.qtde3) +
                 u' ' + opc(x.falta);
    for (const Sobra& s : t.sobras)
        r << u"sobra "_s + QString::number(s.chave) + u' ' + s.perfil + u' ' +
                 QString::number(s.medida, 'g', 12) + u' ' + QString::number(s.qtde) + u' ' +
                 QString::number(s.quilos, 'g', 12) + u' ' + QString::number(s.usado);
    return r;
}

QStringList textos(const Mensagens& mensagens)
{
    QStringList r;
    for (const Mensagem& m : mensagens)
        r << m.texto;
    return r;
}

double barrasDoPerfil(const Trabalho& t, const QString& perfil)
{
    double n = 0;
    for (const ProdutoVenda& p : t.produtosVendas)
        if (p.perfil == perfil)
            n += p.barras.value_or(0);
    return n;
}

} // namespace

class TstPlanoCorte : public QObject {
    Q_OBJECT

private slots:
    void init();
    void regraIgualAoCorteEscrito();
    void otimizadoPreencheAsMesmasTabelas();
    void regraIgualNosDoisPlanos();
    void copiaDoTrabalhoAntesDeConcluir();
    void pecaMaiorQueABarraFicaComARegra();
    void configuracaoEscolheOPlanoEGravaAComparacao();
    void medidaAbaixoDaResolucao();
    void diagramaUmaLinhaPorBarraFisica_data();
    void diagramaUmaLinhaPorBarraFisica();

private:
    ui::DialogosRoteiro dialogos_;
};

void TstPlanoCorte::init()
{
    dialogos_ = ui::DialogosRoteiro();
}

void TstPlanoCorte::regraIgualAoCorteEscrito()
{
    ui::DialogosNoEscopo escopo(&dialogos_);
    Trabalho a = trabalho();
    Trabalho b = trabalho();
    QVERIFY(CalcularBarras(a));
    QVERIFY(CalcularPlanoDeCorte(b, config(false)));
    QCOMPARE(tabelas(b), tabelas(a));
    QCOMPARE(b.relSobras.size(), a.relSobras.size());

    // The comparison: both profiles, the rule used, the optimised plan never
    // buying more.
    QCOMPARE(b.resumoCorte.size(), 2);
    for (const ResumoCorte& r : std::as_const(b.resumoCorte)) {
        QCOMPARE(r.plano, u"regra"_s);
        QCOMPARE(r.barras, barrasDoPerfil(a, r.perfil));
        QVERIFY(r.barrasOutro <= r.barras);
        QVERIFY(r.limite <= r.barrasOutro);
    }
}

// The rule's figures and diagram under the written rule (read off the job's
// own cutting) are those the optimised plan compares with (the rule cut profile
// by profile): with a profile spelled in two cases, one missing from the
// catalogue, a row without pieces and leftovers of a second profile.
void TstPlanoCorte::regraIgualNosDoisPlanos()
{
    ui::DialogosNoEscopo escopo(&dialogos_);
    const auto montar = [] {
        Trabalho t = trabalho();
        t.produtosVendas.append(peca(u"p1"_s, 2.2, 2, 1, u"POR"_s));
        t.produtosVendas.append(peca(u"P2"_s, 1.1, 0, 2));
        ProdutoVenda x = peca(u"X9"_s, 1.4, 6, 0);
        x.noCatalogo = false;
        x.especie.clear();
        t.produtosVendas.append(x);
        t.sobras.append(Sobra{4, u"p2"_s, 2.5, 2, 2.5, true});
        t.sobras.append(Sobra{5, u"p2"_s, 0.2, 1, 0.1, true}); // too short for any piece
        t.maiorChaveSobras = 5;
        return t;
    };
    Trabalho regra = montar();
    Trabalho otimo = montar();
    QVERIFY(CalcularPlanoDeCorte(regra, config(false)));
    QVERIFY(CalcularPlanoDeCorte(otimo, config(true)));
    QCOMPARE(regra.resumoCorte.size(), 3);
    QCOMPARE(otimo.resumoCorte.size(), 3);

    const auto diagrama = [](const Trabalho& t, const QString& perfil) {
        QStringList r;
        for (const BarraDiagrama& b : t.diagramaCorte)
            if (chaveCodigo(b.perfil) == chaveCodigo(perfil))
                r << b.origem + u' ' + QString::number(b.medida, 'g', 17) + u' ' + b.pecas + u' ' +
                         QString::number(b.sobra, 'g', 17) + u' ' + b.destino;
        return r;
    };
    for (qsizetype i = 0; i < 3; ++i) {
        const ResumoCorte& r = regra.resumoCorte[i];
        const ResumoCorte& o = otimo.resumoCorte[i];
        QCOMPARE(o.perfil, r.perfil);
        QCOMPARE(r.plano, u"regra"_s);
        const bool outro = o.plano == u"otimizado"_s;
        const double figuras[] = {r.barras, r.quilos, r.desperdicio, r.sobrasUsadas};
        const double noOtimo[] = {outro ? o.barrasOutro : o.barras,
                                  outro ? o.quilosOutro : o.quilos,
                                  outro ? o.desperdicioOutro : o.desperdicio,
                                  outro ? o.sobrasUsadasOutro : o.sobrasUsadas};
        for (int k = 0; k < 4; ++k)
            QVERIFY2(figuras[k] == noOtimo[k],
                     qPrintable(r.perfil + u' ' + QString::number(k) + u": "_s +
                                QString::number(figuras[k], 'g', 17) + u" / "_s +
                                QString::number(noOtimo[k], 'g', 17)));
        if (!outro)
            QCOMPARE(diagrama(regra, r.perfil), diagrama(otimo, r.perfil));
        QVERIFY(!diagrama(regra, r.perfil).isEmpty());
    }
}

// The calculation's own call may leave the diagram and the comparison in the
// making; a copy of the job taken meanwhile concludes to the same tables.
void TstPlanoCorte::copiaDoTrabalhoAntesDeConcluir()
{
    ui::DialogosNoEscopo escopo(&dialogos_);
    Trabalho a = trabalho();
    QVERIFY(CalcularPlanoDeCorte(a));
    const Trabalho b = a;
    Trabalho c = b;
    concluirPlanoDeCorte(a);
    concluirPlanoDeCorte(c);
    concluirPlanoDeCorte(c); // nothing the second time
    QCOMPARE(a.resumoCorte.size(), 2);
    QVERIFY(!a.diagramaCorte.isEmpty());
    QCOMPARE(c.resumoCorte.size(), a.resumoCorte.size());
    QCOMPARE(c.diagramaCorte.size(), a.diagramaCorte.size());
    for (qsizetype i = 0; i < a.resumoCorte.size(); ++i) {
        QCOMPARE(c.resumoCorte[i].perfil, a.resumoCorte[i].perfil);
        QCOMPARE(c.resumoCorte[i].barras, a.resumoCorte[i].barras);
        QCOMPARE(c.resumoCorte[i].barrasOutro, a.resumoCorte[i].barrasOutro);
    }
}

void TstPlanoCorte::otimizadoPreencheAsMesmasTabelas()
{
    ui::DialogosNoEscopo escopo(&dialogos_);
    Trabalho regra = trabalho();
    QVERIFY(CalcularBarras(regra));
    Trabalho t = trabalho();
    QVERIFY(CalcularPlanoDeCorte(t, config(true)));
    QVERIFY(t.mensagens.isEmpty());

    for (const QString& perfil : {u"P1"_s, u"P2"_s}) {
        QVERIFY(barrasDoPerfil(t, perfil) <= barrasDoPerfil(regra, perfil));
        // Every piece exactly once, new bars as counted on the rows.
        double pecas = 0, cortadas = 0, novas = 0, relNovas = 0, relCortadas = 0;
        for (const ProdutoVenda& p : std::as_const(t.produtosVendas))
            if (p.perfil == perfil)
                pecas += p.qtde;
        for (const BarraDiagrama& b : std::as_const(t.diagramaCorte)) {
            if (b.perfil != perfil)
                continue;
            cortadas += b.qtdePecas;
            novas += b.origem == u"Barra nova" ? 1 : 0;
            double soma = 0;
            for (double m : b.medidas)
                soma += m;
            QVERIFY2(soma + 0.005 * (b.medidas.size() - 1) <= b.medida + 1e-9, qPrintable(b.pecas));
        }
        for (const LinhaRelSobras& x : std::as_const(t.relSobras)) {
            if (x.perfil != perfil)
                continue;
            relCortadas += x.qtdecorte;
            relNovas += x.barraNova ? x.qtde : 0;
        }
        QCOMPARE(cortadas, pecas);
        QCOMPARE(relCortadas, pecas);
        QCOMPARE(novas, barrasDoPerfil(t, perfil));
        QCOMPARE(relNovas, novas);
    }
    // Leftovers of P1 serve P1 only: P2 is cut from new bars alone, and the
    // unconfirmed leftover is gone as under the rule.
    for (const BarraDiagrama& b : std::as_const(t.diagramaCorte))
        if (b.perfil == u"P2")
            QCOMPARE(b.origem, u"Barra nova"_s);
    for (const Sobra& s : std::as_const(t.sobras))
        QVERIFY(s.chave != 3);

    // The purchase list counts the same bars.
    CalculaAlgumaCoisa(t);
    double compradas = 0;
    for (const QVariantList& l : std::as_const(t.pedidoProdutos))
        compradas += l.value(2).toDouble();
    QCOMPARE(compradas, barrasDoPerfil(t, u"P1"_s) + barrasDoPerfil(t, u"P2"_s));
}

void TstPlanoCorte::pecaMaiorQueABarraFicaComARegra()
{
    Trabalho a = trabalho();
    a.produtosVendas.append(peca(u"P2"_s, 6.5, 1, 2));
    Trabalho b = a;
    {
        ui::DialogosNoEscopo escopo(&dialogos_);
        QVERIFY(!CalcularBarras(a));
    }
    const QStringList mensagensRegra = textos(a.mensagens);
    dialogos_ = ui::DialogosRoteiro();
    {
        ui::DialogosNoEscopo escopo(&dialogos_);
        QVERIFY(!CalcularPlanoDeCorte(b, config(true)));
    }
    QCOMPARE(textos(b.mensagens), mensagensRegra);
    QCOMPARE(mensagensRegra.size(), 1);
    QCOMPARE(tabelas(b), tabelas(a));
}

void TstPlanoCorte::configuracaoEscolheOPlanoEGravaAComparacao()
{
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    QVERIFY(obrateste::preencher(banco.banco()));
    QTemporaryDir pasta;
    files::definirPastaPrograma(pasta.path());
    const auto calcular = [&] {
        ui::DialogosNoEscopo escopo(&dialogos_);
        return obrateste::calcularMostrando(obrateste::pedidoExemplo(), {}, banco.banco()).sucesso;
    };

    QCOMPARE(lerConfiguracaoCorte().otimizado, false);
    // The second calculation of a quote refreshes its cost row instead of
    // inserting it: the reference is taken from there on.
    QVERIFY(calcular());
    QVERIFY(calcular());
    const QStringList regra = obrateste::instantaneo(banco.banco());
    auto c = lerComparacaoCorte(banco.banco());
    QVERIFY(c && *c);
    QCOMPARE((*c)->plano, u"regra"_s);

    const QString ini = files::arquivoConfiguracao();
    QVERIFY(files::gravarPerfil(ini, u"CORTE"_s, u"Plano"_s, u"otimizado"_s));
    QVERIFY(files::gravarPerfil(ini, u"CORTE"_s, u"Sucata"_s, u"0,2"_s));
    const ConfiguracaoCorte lida = lerConfiguracaoCorte();
    QVERIFY(lida.otimizado);
    QCOMPARE(lida.sucata, 0.2);
    QCOMPARE(lida.serra, 0.005);
    QVERIFY(calcular());
    c = lerComparacaoCorte(banco.banco());
    QVERIFY(c && *c);
    QCOMPARE((*c)->plano, u"otimizado"_s);
    QVERIFY((*c)->barras <= (*c)->barrasOutro);
    const double compradas =
        db::escalar(banco.banco(), u"SELECT SUM("_s + db::id(u"barras") + u") FROM "_s +
                                       db::id(u"pedidoprodutosvendas"))
            .valor()
            .toDouble();
    QCOMPARE(compradas, (*c)->barras);
    QVERIFY(db::escalar(banco.banco(), u"SELECT COUNT(*) FROM "_s + db::id(u"relcorte"))
                .valor()
                .toInt() > 0);

    // Back to the rule: the same tables as before.
    QVERIFY(files::gravarPerfil(ini, u"CORTE"_s, u"Plano"_s, u"regra"_s));
    QVERIFY(calcular());
    files::definirPastaPrograma({});
    QCOMPARE(obrateste::instantaneo(banco.banco()), regra);
}

void TstPlanoCorte::medidaAbaixoDaResolucao()
{
    // A formula that leaves 5,55e-17 m with no saw allowance: a piece the
    // micrometre arithmetic cannot hold. The optimised plan stops the
    // calculation with a message; under the written rule the rule cuts as it
    // always did and only that profile's comparison is left out.
    Trabalho base = trabalho();
    base.produtosVendas.append(peca(u"P2"_s, 5.55e-17, 1, 2));
    ConfiguracaoCorte semSerra = config(true);
    semSerra.serra = 0;
    Trabalho a = base;
    {
        ui::DialogosNoEscopo escopo(&dialogos_);
        QVERIFY(!CalcularPlanoDeCorte(a, semSerra));
    }
    QCOMPARE(a.mensagens.size(), 1);
    QVERIFY2(a.mensagens.first().texto.startsWith(
                 u"O perfil P2 não pode ser cortado pelo plano otimizado: Peça de medida "
                 "inválida"_s),
             qPrintable(a.mensagens.first().texto));

    dialogos_ = ui::DialogosRoteiro();
    semSerra.otimizado = false;
    Trabalho regra = base;
    Trabalho b = base;
    {
        ui::DialogosNoEscopo escopo(&dialogos_);
        QVERIFY(CalcularBarras(regra));
        QVERIFY(CalcularPlanoDeCorte(b, semSerra));
    }
    QVERIFY(regra.mensagens.isEmpty());
    QVERIFY(b.mensagens.isEmpty());
    QCOMPARE(tabelas(b), tabelas(regra));
    QCOMPARE(b.resumoCorte.size(), 2);
    for (const ResumoCorte& r : std::as_const(b.resumoCorte))
        QCOMPARE(r.barrasOutro > 0, r.perfil == u"P1"_s);
}

// The parts of a diagram row: (kind, mm, label) after the stock length.
struct Parte {
    QChar tipo;
    double mm = 0;
    QString rotulo;
};
std::pair<double, QList<Parte>> lerSegmentos(const QString& texto)
{
    // Split on ";" not escaped; labels keep their escapes removed.
    QStringList campos{QString()};
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'\\' && i + 1 < texto.size())
            campos.last() += texto[++i];
        else if (texto[i] == u';')
            campos << QString();
        else
            campos.last() += texto[i];
    }
    QList<Parte> partes;
    for (qsizetype i = 1; i < campos.size(); ++i) {
        const QString& c = campos[i];
        const qsizetype d1 = c.indexOf(u':'), d2 = c.indexOf(u':', d1 + 1);
        partes.append({c[0], c.mid(d1 + 1, d2 < 0 ? -1 : d2 - d1 - 1).toDouble(),
                       d2 < 0 ? QString() : c.mid(d2 + 1)});
    }
    return {campos.first().toDouble(), partes};
}

void TstPlanoCorte::diagramaUmaLinhaPorBarraFisica_data()
{
    QTest::addColumn<bool>("otimizado");
    QTest::addColumn<QList<double>>("pecas"); // length, count, ...
    QTest::addColumn<QString>("produto");
    QTest::addColumn<int>("linhas");
    // 4,0 from a new bar leaves 1,995, cut again for one 1,0 (remainder 0,99
    // kept); the second 1,0 takes a new bar: two physical bars, not three.
    QTest::newRow("resto de barra nova cortado de novo")
        << false << QList<double>{4.0, 1, 1.0, 2} << u"JAN"_s << 2;
    // 2,4 twice from one bar (remainder 1,19), then 1,1 from that remainder:
    // one bar, pieces numbered 1..3, a label that needs escaping.
    QTest::newRow("três peças na mesma barra, rótulo com ;")
        << false << QList<double>{2.4, 2, 1.1, 1} << u"A;B\\C"_s << 1;
    QTest::newRow("plano otimizado") << true << QList<double>{4.0, 1, 1.0, 2} << u"JAN"_s << 2;
}

void TstPlanoCorte::diagramaUmaLinhaPorBarraFisica()
{
    QFETCH(bool, otimizado);
    QFETCH(QList<double>, pecas);
    QFETCH(QString, produto);
    QFETCH(int, linhas);
    ui::DialogosNoEscopo escopo(&dialogos_);
    Trabalho t;
    t.catalogo = catalogo();
    for (qsizetype i = 0; i + 1 < pecas.size(); i += 2)
        t.produtosVendas.append(peca(u"P1"_s, pecas[i], pecas[i + 1], 1, produto));
    Trabalho regra = t;
    QVERIFY(CalcularPlanoDeCorte(t, config(otimizado)));
    concluirPlanoDeCorte(t);
    QVERIFY(CalcularBarras(regra));

    QCOMPARE(t.diagramaCorte.size(), linhas);
    double barrasNovas = 0, pecasCortadas = 0;
    for (const ProdutoVenda& p : std::as_const(t.produtosVendas))
        barrasNovas += p.barras.value_or(0);
    int n = 0;
    for (const BarraDiagrama& b : std::as_const(t.diagramaCorte)) {
        QCOMPARE(b.barra, ++n);
        const auto [total, partes] = lerSegmentos(b.segmentos);
        QCOMPARE(total, b.medida * 1000);
        double soma = 0;
        int k = 0;
        for (const Parte& x : partes) {
            soma += x.mm;
            if (x.tipo == u'P') {
                QCOMPARE(x.rotulo, QString::number(++k) + u' ' + produto);
                ++pecasCortadas;
            }
        }
        QCOMPARE(k, b.qtdePecas);
        QVERIFY2(qAbs(soma - total) < 1e-6, qPrintable(b.segmentos));
        const QChar fim = partes.last().tipo;
        QCOMPARE(fim == u'S', b.destino == u"Sobra"_s);
        QCOMPARE(b.origem, u"Barra nova"_s);
    }
    // Every new bar is one row; every piece is on one.
    QCOMPARE(double(t.diagramaCorte.size()), barrasNovas);
    double pedidas = 0;
    for (qsizetype i = 1; i < pecas.size(); i += 2)
        pedidas += pecas[i];
    QCOMPARE(pecasCortadas, pedidas);
    // The rule's figures are the written rule's.
    if (!otimizado)
        QCOMPARE(tabelas(t), tabelas(regra));
}

QTEST_GUILESS_MAIN(TstPlanoCorte)
#include "tst_planocorte.moc"
