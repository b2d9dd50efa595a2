// The same demo quotes calculated on a database file and on a PostgreSQL
// server leave the same tables behind. Runs in the PostgreSQL half of the
// suite, where both engines are at hand.
#include "calc/calculo.h"
#include "calc/obra_exemplo.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/criacao.h"
#include "db/esquema.h"
#include "db/verificar.h"
#include "demo/demo.h"
#include "platform/ui/dialogos.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One value as text that means the same on both engines: numbers by value
// (currency to its 4 stored decimals), dates by day and time, pictures by
// their digest.
QString normal(const db::Coluna& c, const QVariant& v)
{
    if (v.isNull())
        return u"<null>"_s;
    switch (c.tipo) {
    case db::Tipo::Byte:
    case db::Tipo::Inteiro:
    case db::Tipo::Longo:
    case db::Tipo::SimNao:
        return QString::number(v.toLongLong());
    case db::Tipo::Simples:
    case db::Tipo::Duplo:
    case db::Tipo::Moeda:
        return QString::number(v.toDouble(), 'g', 17);
    case db::Tipo::Data: {
        QDateTime d = v.toDateTime();
        if (!d.isValid())
            d = QDateTime(QDate::fromString(v.toString().left(10), Qt::ISODate), QTime(0, 0));
        return d.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }
    case db::Tipo::Binario:
        return QString::fromLatin1(
            QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Sha1).toHex());
    case db::Tipo::Texto:
    case db::Tipo::Memo:
        break;
    }
    return v.toString();
}

// What the cutting search found in its time budget (the lower bound and the
// other plan of the comparison): its figures depend on how far the search
// got, which a loaded machine changes, not on the engine that stores them.
bool daBusca(const QString& tabela, const QString& coluna)
{
    if (tabela == u"relcorte"_s)
        return coluna == u"limite inferior"_s;
    if (tabela == u"resumocorte"_s)
        return coluna == u"limite inferior"_s || coluna.endsWith(u" outro"_s) ||
               coluna == u"outro plano"_s;
    return false;
}

// Every table of the schema, each row as text, rows sorted.
QStringList tabelas(const QSqlDatabase& banco)
{
    QStringList r;
    for (const db::Tabela& t : db::tabelas()) {
        QStringList colunas;
        for (const db::Coluna& c : t.colunas)
            colunas << db::id(c.nome);
        QSqlQuery q = db::consultar(banco, u"SELECT "_s + colunas.join(u", "_s) + u" FROM "_s +
                                               db::id(t.nome))
                          .valor();
        QStringList linhas;
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < t.colunas.size(); ++i)
                valores << (daBusca(t.nome, t.colunas.at(i).nome)
                                ? u"<busca>"_s
                                : normal(t.colunas.at(i), q.value(i)));
            linhas << t.nome + u": "_s + valores.join(u" | "_s);
        }
        linhas.sort();
        r << linhas;
    }
    return r;
}

bool calcular(const QSqlDatabase& banco, qint64 venda, QString* erro)
{
    const auto pedido = calc::pedidoDaVenda(banco, venda);
    if (!pedido) {
        *erro = pedido.mensagem();
        return false;
    }
    return obrateste::calcularMostrando(*pedido, {}, banco).sucesso;
}

} // namespace

class TstMotores : public QObject {
    Q_OBJECT
private slots:
    void demoCalculadaIgualNosDoisMotores();
};

void TstMotores::demoCalculadaIgualNosDoisMotores()
{
    if (!db::testeEmPostgres())
        QSKIP("compares the file with the server: runs in the PostgreSQL half");
    ui::DialogosRoteiro dialogos;
    ui::DialogosNoEscopo escopo(&dialogos);

    db::BancoTemporario servidor(true);
    QVERIFY2(servidor.ok(), qPrintable(servidor.erro()));
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(u"demo.db"_s);
    QString erro;
    VERIFICAR_OK(db::criarArquivoBanco(arquivo, &demo::preencherDemo));
    QSqlDatabase local = db::abrirParaTeste(arquivo, u"local"_s);
    QVERIFY2(local.isValid(), qPrintable(erro));

    QCOMPARE(tabelas(servidor.banco()), tabelas(local));
    for (qint64 venda : {1, 2, 1}) {
        QVERIFY2(calcular(servidor.banco(), venda, &erro), qPrintable(erro));
        QVERIFY2(calcular(local, venda, &erro), qPrintable(erro));
        const QStringList a = tabelas(servidor.banco());
        const QStringList b = tabelas(local);
        QCOMPARE(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i)
            QCOMPARE(a.at(i), b.at(i));
    }
    QVERIFY(dialogos.mensagens.isEmpty());
    local = QSqlDatabase();
    db::fecharArquivo(u"local"_s);
}

QTEST_GUILESS_MAIN(TstMotores)
#include "tst_motores.moc"
