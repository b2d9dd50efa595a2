// Two workstations calculating on one database: a calculation holds the
// database from its first read to its commit, so a second one waits, gives
// up with its message after the wait and changes nothing; the state after
// both equals a serial order. The summary comes from the job itself.
#include "calc/calculo.h"
#include "calc/obra_exemplo.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/copia.h"
#include "db/verificar.h"
#include "platform/ui/dialogos.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace calc;

namespace {

const QString kEstacao2 = u"estacao2"_s;
const QString kCopia = u"copia-serial"_s;
constexpr int kEsperaCurta = 100; // ms: the second station's wait in the tests

PedidoCalculo pedido(qint64 venda)
{
    return obrateste::pedidoExemplo(venda);
}

// Quote 2 (a wider window of the same product) and confirmed leftover stock
// that both jobs cut from.
bool preencherSegundaVenda(const QSqlDatabase& b)
{
    return obrateste::inserir(b, u"vendas"_s,
                              {{u"sequencia vendas"_s, 2},
                               {u"cliente vendas"_s, 13},
                               {u"nome cliente"_s, u"João"_s},
                               {u"obra"_s, u"Loja"_s},
                               {u"tipo pintura"_s, 1},
                               {u"mao obra porcent"_s, 10},
                               {u"mao obra reais"_s, 0}}) &&
           obrateste::inserir(b, u"itens vendas calculo"_s,
                              {{u"sequencia item venda"_s, 2},
                               {u"codigo venda"_s, 2},
                               {u"produto"_s, u"JAN"_s},
                               {u"largura produto"_s, 2.0},
                               {u"altura produto"_s, 1.8},
                               {u"qtde produto"_s, 1},
                               {u"vidro"_s, u"INCOLOR 6"_s}}) &&
           obrateste::inserir(b, u"sobras"_s,
                              {{u"perfil sobras"_s, u"P1"_s},
                               {u"medida sobra"_s, 5.0},
                               {u"Qtde sobras"_s, 2},
                               {u"Quilos sobras"_s, 5.0},
                               {u"usado"_s, -1}}) &&
           obrateste::inserir(b, u"sobras"_s,
                              {{u"perfil sobras"_s, u"P2"_s},
                               {u"medida sobra"_s, 4.0},
                               {u"Qtde sobras"_s, 1},
                               {u"Quilos sobras"_s, 4.0},
                               {u"usado"_s, -1}});
}

} // namespace

class TestConcorrencia : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void segundaEstacaoEsperaEDesiste();
    void calculosSimultaneosEquivalemAUmaOrdem();
    void resumoDoProprioTrabalho();

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    ui::DialogosRoteiro dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;
};

void TestConcorrencia::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(obrateste::preencher(banco_->banco()));
    QVERIFY(preencherSegundaVenda(banco_->banco()));
    dialogos_ = ui::DialogosRoteiro();
    escopo_ = std::make_unique<ui::DialogosNoEscopo>(&dialogos_);
}

void TestConcorrencia::cleanup()
{
    escopo_.reset();
    db::fecharArquivo(kEstacao2);
    db::fecharArquivo(kCopia);
    banco_.reset();
}

void TestConcorrencia::segundaEstacaoEsperaEDesiste()
{
    QVERIFY(obrateste::calcularMostrando(pedido(1)).sucesso);
    const QStringList antes = obrateste::instantaneo(banco_->banco());

    // Another station is in the middle of its calculation.
    QSqlDatabase outra = db::abrirParaTeste(banco_->arquivo(), kEstacao2);
    QVERIFY(outra.isValid());
    auto trava = std::make_unique<db::Transacao>(outra, db::Transacao::Exclusiva{kEsperaCurta});
    QVERIFY(trava->ativa());

    dialogos_.limpar();
    const ResultadoCalculo r = obrateste::calcularMostrando(pedido(2), {}, {}, kEsperaCurta);
    QVERIFY(!r.sucesso);
    QCOMPARE(dialogos_.textos(),
             QStringList{u"Outra estação está calculando. Tente novamente em instantes."_s});
    QCOMPARE(dialogos_.esperas, 0);
    trava.reset();
    QCOMPARE(obrateste::instantaneo(banco_->banco()), antes);

    // Once the other station is done, the calculation goes through.
    QVERIFY(obrateste::calcularMostrando(pedido(2), {}, {}, kEsperaCurta).sucesso);
    outra = QSqlDatabase();
}

void TestConcorrencia::calculosSimultaneosEquivalemAUmaOrdem()
{
    // The expected end state: quote 1 then quote 2, one after the other, on
    // a copy of the same database.
    QString erro;
    const QString copia = banco_->enderecoVazio(&erro);
    QVERIFY2(!copia.isEmpty(), qPrintable(erro));
    {
        const db::ResultadoDe<qint64> copiadas = db::copiarBanco(banco_->arquivo(), copia);
        VERIFICAR_OK(copiadas);
        QVERIFY(*copiadas > 0);
    }
    {
        QSqlDatabase b = db::abrirParaTeste(copia, kCopia);
        QVERIFY(b.isValid());
        QVERIFY(obrateste::calcularMostrando(pedido(1), {}, b).sucesso);
        QVERIFY(obrateste::calcularMostrando(pedido(2), {}, b).sucesso);
    }
    QStringList serial;
    {
        QSqlDatabase b = QSqlDatabase::database(kCopia, false);
        serial = obrateste::instantaneo(b);
    }
    db::fecharArquivo(kCopia);
    dialogos_.limpar();

    // Station 1 calculates quote 1. After it has read its inputs (first
    // progress report), station 2 tries quote 2 on its own connection.
    QSqlDatabase estacao2 = db::abrirParaTeste(banco_->arquivo(), kEstacao2);
    QVERIFY(estacao2.isValid());
    bool tentou = false;
    bool segundaNoMeio = true;
    const auto progresso = [&](double, const QString&) {
        if (tentou)
            return;
        tentou = true;
        segundaNoMeio = obrateste::calcularMostrando(pedido(2), {}, estacao2, kEsperaCurta).sucesso;
    };
    QVERIFY(obrateste::calcularMostrando(pedido(1), progresso, {}, kEsperaCurta).sucesso);
    QVERIFY(tentou);
    QVERIFY2(!segundaNoMeio, "a second calculation ran inside the first one");
    QCOMPARE(dialogos_.textos(),
             QStringList{u"Outra estação está calculando. Tente novamente em instantes."_s});

    // Station 2 tries again and lands after station 1.
    QVERIFY(obrateste::calcularMostrando(pedido(2), {}, estacao2, kEsperaCurta).sucesso);
    estacao2 = QSqlDatabase();
    QCOMPARE(obrateste::instantaneo(banco_->banco()), serial);
}

void TestConcorrencia::resumoDoProprioTrabalho()
{
    // Each job's summary agrees with the tables that job wrote.
    for (qint64 venda : {1, 2}) {
        const ResultadoCalculo r = obrateste::calcularMostrando(pedido(venda));
        QVERIFY(r.sucesso);
        const QSqlDatabase b = banco_->banco();
        const auto valor = [&](const QString& sql) {
            return db::escalar(b, sql).valor().toDouble();
        };
        QCOMPARE(r.resumo.itens, qsizetype(valor(u"SELECT COUNT(*) FROM \"itens vendas\""_s)));
        QCOMPARE(r.resumo.linhasCorte,
                 qsizetype(valor(u"SELECT COUNT(*) FROM \"produtos/vendas\""_s)));
        QCOMPARE(r.resumo.m2Vidros, valor(u"SELECT SUM(\"M2\") FROM \"vidros/vendas\""_s));
        QCOMPARE(r.resumo.embalagens,
                 valor(u"SELECT SUM(\"qtde embalagem\") FROM pedidoacessoriosvendas"_s));
        QCOMPARE(r.resumo.totalGeral, valor(u"SELECT \"TotGeralObra\" FROM reltotal LIMIT 1"_s));
        QStringList barras;
        QSqlQuery q = db::consultar(b, u"SELECT perfil, \"tm barras\", barras FROM "
                                       u"pedidoprodutosvendas ORDER BY perfil, \"tm barras\""_s)
                          .valor();
        while (q.next())
            barras << q.value(0).toString() + u' ' + QString::number(q.value(1).toDouble()) + u' ' +
                          QString::number(q.value(2).toDouble());
        QStringList doResumo;
        for (const auto& br : r.resumo.barrasAComprar)
            doResumo << br.perfil + u' ' + QString::number(br.tamanho) + u' ' +
                            QString::number(br.barras);
        QCOMPARE(doResumo, barras);
        QVERIFY(r.resumo.totalGeral > 0);
    }
}

QTEST_GUILESS_MAIN(TestConcorrencia)
#include "tst_concorrencia.moc"
