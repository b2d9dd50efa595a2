// korvald-cli on a database file and on a PostgreSQL server alike: creating,
// checking and calculating a database at an address, and copying a whole
// database to the other engine and back without changing a byte.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/criacao.h"
#include "db/esquema.h"
#include "db/verificar.h"
#include "demo/demo.h"
#include "rodarcli.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Every row of every table of a database file, each value with its stored
// type, so that a copy that changed a type or a byte shows.
QStringList conteudo(const QString& arquivo)
{
    QStringList r;
    const QString nome = u"conteudo"_s;
    {
        QSqlDatabase b = db::abrirParaTeste(arquivo, nome);
        for (const db::Tabela& t : db::tabelas()) {
            QStringList colunas;
            for (const db::Coluna& c : t.colunas)
                colunas << u"typeof("_s + db::id(c.nome) + u"), quote("_s + db::id(c.nome) + u')';
            QSqlQuery q = db::consultar(b, u"SELECT "_s + colunas.join(u", "_s) + u" FROM "_s +
                                               db::id(t.nome))
                              .valor();
            QStringList linhas;
            while (q.next()) {
                QStringList v;
                for (int i = 0; i < 2 * t.colunas.size(); ++i)
                    v << q.value(i).toString();
                linhas << t.nome + u": "_s + v.join(u" | "_s);
            }
            linhas.sort();
            r << linhas;
        }
    }
    db::fecharArquivo(nome);
    return r;
}

} // namespace

class TstCliServidor : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;

private Q_SLOTS:
    void criarVerificarECalcularNoEndereco()
    {
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        const QString endereco = banco.enderecoVazio();
        QVERIFY(!endereco.isEmpty());

        Saida s = rodar({u"db"_s, u"create"_s, endereco, u"--demo"_s});
        QVERIFY2(s.status == 0, qPrintable(s.err));
        QVERIFY2(s.out.startsWith(u"Banco de dados criado: "_s), qPrintable(s.out));
        s = rodar({u"db"_s, u"check"_s, endereco});
        QCOMPARE(s.out, db::ehEnderecoServidor(endereco)
                            ? u"Banco de dados completo.\n"_s
                            : u"Banco de dados completo. Integridade dos dados verificada: nenhum "
                              u"problema.\n"_s);
        s = rodar({u"calc"_s, u"--db"_s, endereco, u"--orcamento"_s, u"2"_s});
        QVERIFY2(s.out.contains(u"Total geral do orçamento: R$ 5.955,78\n"_s), qPrintable(s.err));

        // A database already made is never made again on top of itself.
        s = rodar({u"db"_s, u"create"_s, endereco});
        QCOMPARE(s.status, 1);
    }

    void copiaIdaEVoltaSemMudarUmByte()
    {
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        const QString origem = pasta.filePath(u"origem.db"_s);
        const QString volta = pasta.filePath(u"volta.db"_s);
        QString erro;
        VERIFICAR_OK(db::criarArquivoBanco(origem, &demo::preencherDemo));
        // A calculated quote: every working table has rows, pictures included.
        Saida s = rodar({u"calc"_s, u"--db"_s, origem, u"--venda"_s, u"1"_s});
        QVERIFY2(s.status == 0, qPrintable(s.err));

        const QString meio = banco.enderecoVazio();
        s = rodar({u"db"_s, u"copy"_s, origem, meio});
        QVERIFY2(s.status == 0, qPrintable(s.err));
        QVERIFY2(s.out.startsWith(u"Banco de dados copiado: "_s), qPrintable(s.out));
        s = rodar({u"db"_s, u"copy"_s, meio, volta});
        QVERIFY2(s.status == 0, qPrintable(s.err));
        const QStringList antes = conteudo(origem);
        const QStringList depois = conteudo(volta);
        QVERIFY(antes.size() > 400);
        QVERIFY(antes.filter(u"blob"_s).size() > 10);
        QCOMPARE(depois.size(), antes.size());
        for (qsizetype i = 0; i < antes.size(); ++i)
            QCOMPARE(depois.at(i), antes.at(i));

        // The copy is never written over a database with tables.
        s = rodar({u"db"_s, u"copy"_s, origem, meio});
        QCOMPARE(s.status, 1);
        QVERIFY2(s.err.contains(u"não está vazio"_s) || s.err.contains(u"já existe"_s),
                 qPrintable(s.err));
        // On the server, the copied automatic keys go on from the largest.
        s = rodar({u"calc"_s, u"--db"_s, meio, u"--venda"_s, u"2"_s});
        QVERIFY2(s.status == 0, qPrintable(s.err));
    }

    void senhaForaDaSaida()
    {
        if (!db::testeEmPostgres())
            QSKIP("a file has no password");
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        QUrl url(banco.arquivo());
        url.setPassword(u"SenhaQueNaoPodeAparecer"_s);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(u"PGPASSWORD"_s);
        for (const QStringList& args :
             {QStringList{u"db"_s, u"check"_s, url.toString()},
              QStringList{u"calc"_s, u"--db"_s, url.toString(), u"--venda"_s, u"1"_s},
              QStringList{u"db"_s, u"create"_s, url.toString()}}) {
            const Saida s = rodar(args, ambiente);
            QCOMPARE(s.status, 1);
            QVERIFY2(s.err.contains(u"password"_s) || s.err.contains(u"senha"_s),
                     qPrintable(s.err));
            QVERIFY2(!QString(s.out + s.err).contains(u"SenhaQueNaoPodeAparecer"_s),
                     qPrintable(s.err));
        }
    }
};

QTEST_GUILESS_MAIN(TstCliServidor)
#include "tst_cli_servidor.moc"
