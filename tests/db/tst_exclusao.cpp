// Deleting a quote or a customer removes exactly the rows that belong to it,
// in one transaction.

#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/exclusao.h"
#include "db/verificar.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

void inserir(const QString& tabela, const QVariantHash& v)
{
    if (const db::Resultado r = db::inserir(banco(), tabela, v); !r)
        qFatal("fixture: %s", qPrintable(r.mensagem()));
}

void linha(const QString& tabela, const QString& coluna, const QVariant& valor)
{
    QVariantHash v;
    v.insert(coluna, valor);
    inserir(tabela, v);
}

// A quote with one row in every table that hangs on its number, plus a row
// of the report copy of the items, which belongs to the last calculation.
void venda(qint64 numero, qint64 cliente)
{
    const QString n = QString::number(numero);
    QVariantHash v;
    v.insert(u"sequencia vendas"_s, numero);
    v.insert(u"cliente vendas"_s, cliente);
    inserir(u"vendas"_s, v);
    QVariantHash item;
    item.insert(u"sequencia item venda"_s, numero * 10);
    item.insert(u"codigo venda"_s, numero);
    inserir(u"itens vendas calculo"_s, item);
    // The report copy spells its key with a capital (a server tells the two apart).
    item.remove(u"sequencia item venda"_s);
    item.insert(u"Sequencia item venda"_s, numero * 10);
    inserir(u"itens vendas"_s, item);
    linha(u"itens variavel"_s, u"codigo venda"_s, numero);
    linha(u"sobras2"_s, u"codigo venda"_s, numero);
    linha(u"RelPropostaArmazena"_s, u"Venda"_s, numero);
    linha(u"gastos"_s, u"numerovenda"_s, n);
    for (const QString& t : {u"ObsDosgastos"_s, u"ObsEmpreita"_s, u"Obshora"_s})
        linha(t, u"venda"_s, n);
}

void cliente(qint64 codigo)
{
    linha(u"clientes"_s, u"sequencia cliente"_s, codigo);
}

// Rows of `tabela` whose `coluna` holds `numero` (compared as text, so the
// count works for the tables that keep the sale number as text).
qint64 contar(const QString& tabela, const QString& coluna, qint64 numero)
{
    return db::escalar(banco(),
                       u"SELECT COUNT(*) FROM "_s + db::id(tabela) + u" WHERE CAST("_s +
                           db::id(coluna) + u" AS TEXT) = ?"_s,
                       {QString::number(numero)})
        .valor()
        .toLongLong();
}

struct Dependente {
    QString tabela;
    QString coluna;
};
const QList<Dependente>& dependentes()
{
    static const QList<Dependente> d = {
        {u"vendas"_s, u"sequencia vendas"_s},
        {u"itens vendas calculo"_s, u"codigo venda"_s},
        {u"itens variavel"_s, u"codigo venda"_s},
        {u"sobras2"_s, u"codigo venda"_s},
        {u"RelPropostaArmazena"_s, u"Venda"_s},
        {u"gastos"_s, u"numerovenda"_s},
        {u"ObsDosgastos"_s, u"venda"_s},
        {u"ObsEmpreita"_s, u"venda"_s},
        {u"Obshora"_s, u"venda"_s},
    };
    return d;
}

} // namespace

class TestExclusao : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<db::BancoTemporario> banco_;

    void verificarVenda(qint64 numero, qint64 esperado)
    {
        for (const Dependente& d : dependentes()) {
            const qint64 n = contar(d.tabela, d.coluna, numero);
            if (n != esperado)
                QFAIL(qPrintable(u"%1 da venda %2: %3 linhas, esperadas %4"_s.arg(d.tabela)
                                     .arg(numero)
                                     .arg(n)
                                     .arg(esperado)));
        }
    }

private Q_SLOTS:
    void init()
    {
        banco_ = std::make_unique<db::BancoTemporario>();
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    }
    void cleanup() { banco_.reset(); }

    void excluirVendaLevaTudoQueEhDela()
    {
        venda(5, 1);
        venda(6, 1);
        venda(50, 2); // "50" must not go with "5"
        QString erro;
        VERIFICAR_OK(db::excluirVenda(banco(), 5));
        verificarVenda(5, 0);
        verificarVenda(6, 1);
        verificarVenda(50, 1);
        // The report copy of the items belongs to the last calculation.
        QCOMPARE(contar(u"itens vendas"_s, u"codigo venda"_s, 5), 1);
        // A quote that does not exist: nothing to do, no error.
        VERIFICAR_OK(db::excluirVenda(banco(), 999));
    }

    void excluirClienteLevaCadaOrcamento()
    {
        cliente(1);
        cliente(2);
        venda(5, 1);
        venda(6, 1);
        venda(7, 2);
        QString erro;
        VERIFICAR_OK(db::excluirCliente(banco(), 1));
        verificarVenda(5, 0);
        verificarVenda(6, 0);
        verificarVenda(7, 1);
        QCOMPARE(contar(u"clientes"_s, u"sequencia cliente"_s, 1), 0);
        QCOMPARE(contar(u"clientes"_s, u"sequencia cliente"_s, 2), 1);
    }

    // A statement that fails half-way leaves every row in place.
    void falhaNoMeioNaoApagaNada()
    {
        cliente(1);
        venda(5, 1);
        QVERIFY(db::executar(banco(), u"DROP TABLE "_s + db::id(u"Obshora")));
        const db::Resultado cliente = db::excluirCliente(banco(), 1);
        QVERIFY(!cliente);
        QVERIFY(!cliente.mensagem().isEmpty());
        QCOMPARE(contar(u"clientes"_s, u"sequencia cliente"_s, 1), 1);
        QCOMPARE(contar(u"vendas"_s, u"sequencia vendas"_s, 5), 1);
        QCOMPARE(contar(u"itens vendas calculo"_s, u"codigo venda"_s, 5), 1);
        QCOMPARE(contar(u"gastos"_s, u"numerovenda"_s, 5), 1);

        QVERIFY(!db::excluirVenda(banco(), 5));
        QCOMPARE(contar(u"vendas"_s, u"sequencia vendas"_s, 5), 1);
        QCOMPARE(contar(u"itens variavel"_s, u"codigo venda"_s, 5), 1);
    }
};

QTEST_GUILESS_MAIN(TestExclusao)
#include "tst_exclusao.moc"
