// The record store without any window: insert, update, delete, search and
// the ordered list, keys made by the insert itself (also across two
// connections), the dependent-rows step in the same transaction, and columns
// checked against the schema.

#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/registros.h"
#include "db/verificar.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using db::ArmazemRegistros;
using db::GeracaoChave;
using db::ModoBusca;
using db::OrigemRegistros;

namespace {

// Returns the connection the tests read back through to see what the stores wrote; the temporary
// database made in init is reached through it.
QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// Counts rows with plain SQL, so each test checks what reached the table rather than what the
// store reports. The table name goes through db::id before it is joined into the query.
qint64 contar(const QString& tabela)
{
    return db::escalar(banco(), u"SELECT COUNT(*) FROM "_s + db::id(tabela)).valor().toLongLong();
}

// Builds a store over table perfil, keyed by "codigo perfil" with ProximaChave keys. The listing
// test expects ordering by the fourth field, "perfil": AB-01 comes before SU-12. Passing a second
// connection lets two stores share one file.
ArmazemRegistros perfis(const QSqlDatabase& b = {})
{
    return ArmazemRegistros(
        OrigemRegistros{u"perfil"_s, u"codigo perfil"_s, GeracaoChave::ProximaChave, u"perfil"_s},
        b);
}

// Builds the smallest column hash for one profile row: its code text and its measure.
QVariantHash perfil(const QString& codigo, double medida)
{
    return {{u"perfil"_s, codigo}, {u"medida"_s, medida}};
}

} // namespace

// Each test gets a fresh temporary database from init, and cleanup destroys it, so keys start at 1
// in every test.
class TestRegistros : public QObject {
    Q_OBJECT

private:
    // Owns the temporary database; it is replaced before each test, so no rows or keys carry over.
    std::unique_ptr<db::BancoTemporario> banco_;

private Q_SLOTS:
    void init()
    {
        banco_ = std::make_unique<db::BancoTemporario>();
        // Stops the test at once, with the database's own error text, if the temporary file could
        // not be set up.
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    }
    void cleanup() { banco_.reset(); }

    void incluirAlterarLocalizarExcluir()
    {
        const ArmazemRegistros a = perfis();
        // On an empty table the proposed key is 1. The three inserts then take 1, 2 and 3 in
        // order, even though two share the code SU-12, because the code column is not the key.
        QCOMPARE(*a.proximaChave(), 1);
        const auto k1 = a.inserir(perfil(u"SU-12"_s, 6));
        const auto k2 = a.inserir(perfil(u"AB-01"_s, 3));
        const auto k3 = a.inserir(perfil(u"SU-12"_s, 5));
        QVERIFY(k1 && k2 && k3);
        QCOMPARE(k1->toLongLong(), 1);
        QCOMPARE(k3->toLongLong(), 3);

        // Ordered by the order column, then the key; only the columns asked.
        const auto lista = a.listar({u"perfil"_s});
        QVERIFY(lista);
        QCOMPARE(lista->size(), 3);
        // Key 2 comes first because AB-01 sorts before SU-12. Keys 1 and 3 share SU-12, so the key
        // breaks the tie and 3 is last. Each entry is the key followed by the requested columns.
        QCOMPARE(lista->at(0), (QVariantList{2, u"AB-01"_s}));
        QCOMPARE(lista->at(2).at(0).toLongLong(), 3);

        // The apostrophe in the new code must come back unchanged when read.
        QVERIFY(a.atualizar(3, {{u"medida"_s, 5.5}, {u"perfil"_s, u"SU-12'A"_s}}));
        const auto r = a.ler(3, {u"perfil"_s, u"medida"_s});
        QVERIFY(r && r->has_value());
        QCOMPARE((**r).value(u"perfil"_s).toString(), u"SU-12'A"_s);
        QCOMPARE((**r).value(u"medida"_s).toDouble(), 5.5);
        // Key 1 still holds 6, because the update touched only row 3.
        QCOMPARE((**a.ler(1, {u"medida"_s})).value(u"medida"_s).toDouble(), 6.0);

        // Search: case ignored, first in order, prefix with literal wildcards.
        QCOMPARE(**a.localizar(u"perfil"_s, u"su-12"_s), QVariant(1));
        // In prefix mode "su-" matches both SU-12 rows, and the first in order, key 1, wins. The
        // default mode needs the whole value, so "su-" alone finds nothing.
        QCOMPARE(**a.localizar(u"perfil"_s, u"su-"_s, ModoBusca::Prefixo), QVariant(1));
        QVERIFY(!a.localizar(u"perfil"_s, u"su-"_s)->has_value());
        // "%" is taken literally in prefix mode: no code starts with a percent sign, so there is
        // no match.
        QVERIFY(!a.localizar(u"perfil"_s, u"%"_s, ModoBusca::Prefixo)->has_value());
        // Searching the key column with the double 2.0 still finds the integer key 2.
        QCOMPARE(**a.localizar(u"codigo perfil"_s, 2.0), QVariant(2));

        QVERIFY(a.excluir(2));
        // After a delete, reading gives an ok result that holds no row, not an error.
        QVERIFY(!a.ler(2, {u"perfil"_s})->has_value());
        QCOMPARE(contar(u"perfil"_s), 2);
        QVERIFY(a.excluir(2)); // already gone: no error

        // A row another workstation deleted is reported, not recreated.
        const db::Resultado r2 = a.atualizar(2, {{u"medida"_s, 1.0}});
        // Updating a vanished row fails with a message, and the unchanged count shows that nothing
        // was inserted.
        QVERIFY(!r2);
        QCOMPARE(r2.mensagem(), u"o registro não existe mais."_s);
        QCOMPARE(contar(u"perfil"_s), 2);
    }

    // The key comes from the insert, not from what was proposed earlier.
    void chavesComDuasConexoes()
    {
        QString erro;
        // Opens a second named connection to the same file, which plays the other workstation.
        QSqlDatabase outra = db::abrirParaTeste(banco_->arquivo(), u"outra"_s);
        QVERIFY2(outra.isValid(), qPrintable(erro));
        {
            const ArmazemRegistros aqui = perfis();
            const ArmazemRegistros la = perfis(outra);
            QCOMPARE(*aqui.proximaChave(), 1); // shown while typing
            // The other connection inserts first and gets 1, even though 1 was shown here. This
            // store's insert then gets 2.
            QCOMPARE(la.inserir(perfil(u"LA"_s, 6))->toLongLong(), 1);
            QCOMPARE(aqui.inserir(perfil(u"AQUI"_s, 6))->toLongLong(), 2);
            QCOMPARE((**la.ler(1, {u"perfil"_s})).value(u"perfil"_s).toString(), u"LA"_s);

            // While one connection stores a row with its children, the other
            // cannot slip a row in under the same key.
            QVERIFY(db::executar(outra, db::testeEmPostgres() ? u"SET lock_timeout = 50"_s
                                                              : u"PRAGMA busy_timeout = 50"_s));
            // Starts true, so the test also fails if the step never runs. The short lock wait set
            // just above makes the intruder's insert fail quickly instead of blocking.
            bool intrusoEntrou = true;
            // The step runs while this store's insert of key 3 is still in progress. From the
            // other connection it tries to write a row under that same key, which must fail.
            const auto k = aqui.inserir(perfil(u"X"_s, 1), [&](const QSqlDatabase&,
                                                               const QVariant&) {
                intrusoEntrou = static_cast<bool>(db::executar(
                    outra, u"INSERT INTO perfil (\"codigo perfil\", perfil) VALUES (3, 'I')"_s));
                return db::Resultado();
            });
            // The expected key is 3, after 1 and 2. The other connection reads X under 3, so the
            // intruder's row never landed.
            QCOMPARE(k->toLongLong(), 3);
            QVERIFY(!intrusoEntrou);
            QCOMPARE((**la.ler(3, {u"perfil"_s})).value(u"perfil"_s).toString(), u"X"_s);
        }
        // The handle is dropped before fecharArquivo, so the named connection is no longer held
        // when it is closed.
        outra = QSqlDatabase();
        db::fecharArquivo(u"outra"_s);
    }

    void chaveAutomaticaEDigitada()
    {
        const ArmazemRegistros figuras(
            OrigemRegistros{u"figura"_s, u"numero"_s, GeracaoChave::Automatica, {}});
        // A key typed by hand, 7, is in the table before the automatic inserts.
        QVERIFY(db::executar(banco(), u"INSERT INTO figura (numero, produto) VALUES (7, 'A')"_s));
        const auto k = figuras.inserir({{u"produto"_s, u"B"_s}});
        QVERIFY2(k, qPrintable(k.mensagem()));
        const auto k2 = figuras.inserir({{u"produto"_s, u"C"_s}});
        QVERIFY2(k2, qPrintable(k2.mensagem()));
        // SQLite continues after the largest key, giving 8 and 9. The server's counter ignores 7,
        // so only order and avoidance of 7 are checked there.
        if (db::testeEmPostgres()) {
            // A server's automatic key comes from its own counter, which a key
            // typed by hand does not move: any free key, in order.
            QVERIFY(k->toLongLong() != 7 && k2->toLongLong() != 7);
            QVERIFY(k2->toLongLong() > k->toLongLong());
        } else {
            QCOMPARE(k->toLongLong(), 8);
            QCOMPARE(k2->toLongLong(), 9);
        }

        const ArmazemRegistros vidros(
            OrigemRegistros{u"precos vidros"_s, u"vidro"_s, GeracaoChave::Digitada, {}});
        // With Digitada the key is the vidro text itself, and insert returns it as given.
        QCOMPARE(vidros.inserir({{u"vidro"_s, u"Temperado 8"_s}, {u"Preco"_s, 10.0}})->toString(),
                 u"Temperado 8"_s);
        // A blank typed key is refused.
        QVERIFY(!vidros.inserir({{u"vidro"_s, u"  "_s}}));
        // The lowercase key still reaches the row "Temperado 8", as the price read below shows.
        QVERIFY(vidros.atualizar(u"temperado 8"_s, {{u"Preco"_s, 12.0}}));
        QCOMPARE(
            db::escalar(banco(), u"SELECT \"Preco\" FROM \"precos vidros\""_s).valor().toDouble(),
            12.0);
    }

    // A failing dependent step undoes the whole operation.
    void passoDependenteNaMesmaTransacao_data()
    {
        QTest::addColumn<QString>("operacao");
        // One row per operation, so the same failing step is checked after insert, update and
        // delete.
        QTest::newRow("inserir") << u"inserir"_s;
        QTest::newRow("atualizar") << u"atualizar"_s;
        QTest::newRow("excluir") << u"excluir"_s;
    }
    void passoDependenteNaMesmaTransacao()
    {
        QFETCH(QString, operacao);
        const ArmazemRegistros a = perfis();
        QVERIFY(a.inserir(perfil(u"P"_s, 6)));
        QVariant chaveDoPasso;
        // Records the key it received, writes a child row into sobras, then fails. The checks
        // below require both the child row and the main change to be undone.
        const db::PassoTransacao passo = [&](const QSqlDatabase& b, const QVariant& chave) {
            chaveDoPasso = chave;
            // A child row, then a failure.
            if (!db::executar(b, u"INSERT INTO sobras (\"sequencia sobras\") VALUES (1)"_s))
                return db::Resultado::falha(u"filho não gravado"_s);
            return db::Resultado::falha(u"filho recusado"_s);
        };
        db::Resultado r;
        if (operacao == u"inserir")
            r = a.inserir(perfil(u"Q"_s, 6), passo).estado();
        else if (operacao == u"atualizar")
            r = a.atualizar(1, {{u"medida"_s, 3.0}}, passo);
        else
            r = a.excluir(1, passo);
        QVERIFY(!r);
        QCOMPARE(r.mensagem(), u"filho recusado"_s);
        // Insert passes the new key, 2, because row 1 already exists. Update and delete pass the
        // key they act on, 1.
        QCOMPARE(chaveDoPasso.toLongLong(), operacao == u"inserir" ? 2 : 1);
        // Still one profile, no child rows and measure 6: the insert, the update or the deletion
        // was rolled back along with the child row.
        QCOMPARE(contar(u"perfil"_s), 1);
        QCOMPARE(contar(u"sobras"_s), 0);
        QCOMPARE(db::escalar(banco(), u"SELECT medida FROM perfil"_s).valor().toDouble(), 6.0);
    }

    void colunasVerificadasContraOEsquema_data()
    {
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<QString>("erro"); // empty: accepted
        QTest::newRow("certas") << QStringList{u"perfil"_s, u"qtatual"_s} << QString();
        QTest::newRow("erro de grafia") << QStringList{u"perfil"_s, u"qtdatual"_s}
                                        << u"A coluna qtdatual não existe na tabela perfil."_s;
        // A name that differs only in case is rejected, so names are matched exactly against the
        // schema.
        QTest::newRow("outra caixa")
            << QStringList{u"Perfil"_s} << u"A coluna Perfil não existe na tabela perfil."_s;
    }
    void colunasVerificadasContraOEsquema()
    {
        QFETCH(QStringList, colunas);
        QFETCH(QString, erro);
        const ArmazemRegistros a = perfis();
        // The message is empty on success and holds the error text otherwise.
        const db::Resultado r = a.verificarColunas(colunas);
        QCOMPARE(r.mensagem(), erro);
        // Listing fails exactly when the column check fails.
        QCOMPARE(a.listar(colunas).ok(), erro.isEmpty());
        if (!erro.isEmpty())
            QVERIFY(!a.inserir({{colunas.last(), 1}}));
        QCOMPARE(contar(u"perfil"_s), 0);
    }

    // A next-key query that fails is an error, never key 1.
    void proximaChaveComFalha()
    {
        // Dropping sobras makes the next-key query for that table fail.
        QVERIFY(db::executar(banco(), u"DROP TABLE sobras"_s));
        const ArmazemRegistros a(
            OrigemRegistros{u"sobras"_s, u"sequencia sobras"_s, GeracaoChave::ProximaChave, {}});
        const auto k = a.proximaChave();
        QVERIFY(!k);
        QVERIFY(k.mensagem().startsWith(u"Não foi possível calcular a próxima chave de sobras"_s));
        // The insert fails as well, so a key that cannot be computed is never replaced by 1.
        QVERIFY(!a.inserir({{u"perfil sobras"_s, u"X"_s}}));
    }
};

QTEST_MAIN(TestRegistros)
#include "tst_registros.moc"
