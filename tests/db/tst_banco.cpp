// The database layer: the schema as created, the opening checks, the
// next-key rule and the engine rules the windows rely on.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/criacao.h"
#include "db/custos.h"
#include "db/esquema.h"
#include "db/figuras.h"
#include "db/pedidos.h"
#include "db/proposta.h"
#include "db/sobras.h"
#include "db/verificar.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using db::ConexaoBanco;

// Qt test class run by QTest. Each private slot is a test, and a slot ending in _data supplies the
// rows for the slot of the same name without the suffix.
class TstBanco : public QObject {
    Q_OBJECT

private slots:
    // Rows pair a table with the columns it must have. Columns not listed are not checked, so the
    // schema may add columns without breaking this test.
    void esquemaTemAsTabelasEColunas_data();
    void esquemaTemAsTabelasEColunas();
    void indicesComOsNomesDoSistema();
    void bancoNovoPassaNaVerificacao();
    void abrirRecusaArquivosInvalidos_data();
    void abrirRecusaArquivosInvalidos();
    void proximaChave();
    void chaveTomadaNaoSobrescreve();
    void textoIgnoraCaixaEValoresComApostrofo();
    void somaSobreNenhumaLinhaEhNula();
    void simNaoGuardaMenosUmEZero();
    void transacaoDesfeitaNaoDeixaNada();
    void atualizaBancoDeVersaoAnterior();
    void leituraQueFalhaNaoEhVazia_data();
    void leituraQueFalhaNaoEhVazia();
};

void TstBanco::esquemaTemAsTabelasEColunas_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QStringList>("colunas");
    // QTest columns need QStringList values. This helper turns a braced list of UTF-16 literals
    // into one, keeping accented and symbol-laden column names exactly as written.
    auto l = [](std::initializer_list<const char16_t*> c) {
        QStringList r;
        for (auto* s : c)
            r << QString::fromUtf16(s);
        return r;
    };
    // Each row's columns are checked only for presence, in any order.
    QTest::newRow("perfil") << u"perfil"_qs
                            << l({u"codigo perfil", u"perfil", u"grama", u"peso", u"perfilantigo",
                                  u"especie", u"medida", u"qtatual", u"usarantigo", u"figura"});
    QTest::newRow("acessorios") << u"acessorios"_qs
                                << l({u"código acessorio", u"alcan", u"alcoa", u"udineze",
                                      u"fermax", u"descrição", u"un/pç/pr/Mt", u"pç/rolo/embg/pr",
                                      u"quantidade final emb/rolo", u"precocusto", u"ipi",
                                      u"desenho", u"marca"});
    QTest::newRow("produtos/perfil")
        << u"produtos/perfil"_qs
        << l({u"sequencia", u"produto perfil", u"perfil produto", u"medida1 perfil",
              u"medida2 perfil", u"divisao perfil", u"qtde perfil", u"total quilo perfil",
              u"grau perfil", u"tmbarra", u"tipo"});
    QTest::newRow("precos aluminio")
        << u"precos aluminio"_qs
        << l({u"tubolar", u"solido", u"sol/mat", u"usinado", u"Cm2", u"tubolar_2", u"Cm2_5"});
    QTest::newRow("precos anodizacao")
        << u"precos anodizacao"_qs << l({u"seq", u"Anodização/Pintura", u"cor", u"ral", u"Preço"});
    QTest::newRow("configurações")
        << u"configurações"_qs
        << l({u"nome da empresa", u"endereço empresa", u"logotipo", u"relnumvenda", u"RelObra"});
    QTest::newRow("itens vendas calculo")
        << u"itens vendas calculo"_qs
        << l({u"sequencia item venda", u"codigo venda", u"produto", u"largura produto",
              u"altura produto", u"qtde produto", u"bandeira 1", u"bandeira 2", u"bandeira 3",
              u"localizacao", u"cm", u"arr", u"vidro", u"produto2"});
    QTest::newRow("produtos/vendas")
        << u"produtos/vendas"_qs
        << l({u"sequencia vendas", u"Codigo perfil vendas", u"preçoperfil", u"barras vendas",
              u"tm barras", u"total quilo barras vendas", u"preço"});
    QTest::newRow("reltotal") << u"reltotal"_qs
                              << l({u"numvenda", u"% percas totais", u"TotGeralObra", u"SeqVend",
                                    u"totvidroUni"});
    QTest::newRow("RelPropostaArmazena")
        << u"RelPropostaArmazena"_qs
        << l({u"Venda", u"cidade", u"apresentacao", u"Text1", u"Text12"});
    QTest::newRow("relsobras") << u"relsobras"_qs
                               << l({u"Perfil", u"produto", u"Medida", u"Qtde", u"corte",
                                     u"qtdecorte", u"sobra1", u"qtde1", u"sobra2", u"qtde2",
                                     u"sobra3", u"qtde3", u"falta"});
}

// Each row builds its own temporary database, so rows share no state. The failure message names
// the exact missing table or table.column.
void TstBanco::esquemaTemAsTabelasEColunas()
{
    QFETCH(QString, tabela);
    QFETCH(QStringList, colunas);
    db::BancoTemporario b;
    QVERIFY2(b.ok(), qPrintable(b.erro()));
    // A record for a table that does not exist comes back empty. That makes the next check tell a
    // missing table apart from a missing column.
    const QSqlRecord rec = b.banco().record(tabela);
    QVERIFY2(!rec.isEmpty(), qPrintable(tabela));
    for (const QString& c : colunas)
        QVERIFY2(rec.indexOf(c) >= 0, qPrintable(tabela + u'.' + c));
}

// The index names are read from the schema description returned by db::tabela, not from an opened
// database file. Each expected pair must match one index's name exactly.
void TstBanco::indicesComOsNomesDoSistema()
{
    const QList<QPair<QString, QString>> esperados = {{u"perfil"_qs, u"Perfil"_qs},
                                                      {u"sobras"_qs, u"Perfil"_qs},
                                                      {u"produtos/perfil"_qs, u"Produto perfil"_qs},
                                                      {u"produtos/vidros"_qs, u"Produto vidro"_qs},
                                                      {u"acessorios"_qs, u"Alcan"_qs},
                                                      {u"itens vendas calculo"_qs, u"Venda"_qs},
                                                      {u"sobras2"_qs, u"Codigo venda"_qs}};
    for (const auto& [tabela, indice] : esperados) {
        const db::Tabela* t = db::tabela(tabela);
        QVERIFY(t);
        bool achou = false;
        // The flag only turns true, so a table with several indices passes as soon as any one of
        // them has the expected name.
        for (const db::Indice& i : t->indices)
            achou = achou || i.nome == indice;
        QVERIFY2(achou, qPrintable(tabela + u'.' + indice));
    }
    // "sobras" is read in profile order, then in the order rows were stored.
    const db::Tabela* sobras = db::tabela(u"sobras");
    // Compares the first declared index of sobras with the exact column list. The comparison is
    // order-sensitive, so swapping the two columns fails.
    QCOMPARE(sobras->indices.first().colunas,
             QStringList({u"perfil sobras"_qs, u"sequencia sobras"_qs}));
}

// A freshly created database must report no problems at all. A file is expected only when the
// tests do not run against Postgres.
void TstBanco::bancoNovoPassaNaVerificacao()
{
    db::BancoTemporario b;
    QVERIFY2(b.ok(), qPrintable(b.erro()));
    QCOMPARE(db::verificarBanco(b.banco()), QStringList());
    if (!db::testeEmPostgres())
        QVERIFY(QFile::exists(b.arquivo()));
}

// Rows choose how the bad file is made. Non-empty conteudo is written as raw bytes. An empty
// conteudo with CREATE SQL gives a database holding only one unrelated table. Otherwise the full
// schema is created and then damaged by the SQL. trecho is the text the refusal must contain.
void TstBanco::abrirRecusaArquivosInvalidos_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("texto") << QByteArray("isto nao e um banco") << QString()
                           << u"não é um banco de dados do KORVALD"_qs;
    QTest::newRow("sqlite vazio") << QByteArray() << u"CREATE TABLE x (a)"_qs
                                  << u"não é um banco de dados do KORVALD"_qs;
    QTest::newRow("sem tabela") << QByteArray() << u"DROP TABLE reltotal"_qs
                                << u"Tabela ausente: reltotal"_qs;
    QTest::newRow("sem coluna") << QByteArray() << u"ALTER TABLE vendas DROP COLUMN obra"_qs
                                << u"Coluna ausente: vendas.obra"_qs;
}

void TstBanco::abrirRecusaArquivosInvalidos()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, sql);
    QFETCH(QString, trecho);
    QTemporaryDir dir;
    const QString arq = dir.filePath(u"x.mdb"_qs);
    if (!conteudo.isEmpty()) {
        QFile f(arq);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    } else if (sql.startsWith(u"CREATE")) {
        // Opening a path that does not exist yields an invalid handle. The empty file is then
        // created by hand so the second open succeeds.
        QSqlDatabase d = db::abrirParaTeste(arq + u'x', u"t"_qs); // missing file
        QVERIFY(!d.isValid());
        QFile(arq).open(QIODevice::WriteOnly);
        d = db::abrirParaTeste(arq, u"t"_qs);
        QVERIFY(db::executar(d, sql));
        // This copy of the connection is released before fecharArquivo closes the connection named
        // "t". The same order is used in the branch below.
        d = QSqlDatabase();
        db::fecharArquivo(u"t"_qs);
    } else {
        QVERIFY(db::criarArquivoBanco(arq, nullptr));
        QSqlDatabase d = db::abrirParaTeste(arq, u"t"_qs);
        QVERIFY(db::executar(d, sql));
        d = QSqlDatabase();
        db::fecharArquivo(u"t"_qs);
    }
    // ConexaoBanco::abrir is static and returns a result instead of throwing. A refused file must
    // also leave no connection open, which is checked two lines below.
    const db::Resultado aberto = ConexaoBanco::abrir(arq);
    QVERIFY(!aberto);
    QVERIFY2(aberto.mensagem().contains(trecho), qPrintable(aberto.mensagem()));
    QVERIFY(!ConexaoBanco::aberta());
}

// Traced: the empty sobras table yields 1, and a clients table whose only key is 41 yields 42.
void TstBanco::proximaChave()
{
    db::BancoTemporario b;
    QCOMPARE(db::ProximaChave(b.banco(), u"sobras"_qs, u"sequencia sobras"_qs), 1);
    QVERIFY(db::inserir(b.banco(), u"clientes"_qs, {{u"sequencia cliente"_qs, 41}}));
    QCOMPARE(db::ProximaChave(b.banco(), u"clientes"_qs, u"sequencia cliente"_qs), 42);
}

// Simulates two workstations. The key is proposed, then another row takes it before
// inserirComChave stores. The stored key must be larger, and the other row must keep its name.
void TstBanco::chaveTomadaNaoSobrescreve()
{
    db::BancoTemporario b;
    const qint64 proposta = db::ProximaChave(b.banco(), u"clientes"_qs, u"sequencia cliente"_qs);
    // Another workstation stores its customer under the same key first.
    QVERIFY(db::inserir(b.banco(), u"clientes"_qs,
                        {{u"sequencia cliente"_qs, proposta}, {u"nome cliente"_qs, u"Outro"_qs}}));
    const db::ResultadoDe<qint64> guardada =
        db::inserirComChave(b.banco(), u"clientes"_qs, u"sequencia cliente"_qs, proposta,
                            {{u"nome cliente"_qs, u"Meu"_qs}});
    VERIFICAR_OK(guardada);
    const qint64 chave = *guardada;
    // Only "greater than" is required. The exact key chosen after a collision is not fixed by this
    // test.
    QVERIFY(chave > proposta);
    QCOMPARE(
        db::escalar(b.banco(),
                    u"SELECT \"nome cliente\" FROM clientes WHERE \"sequencia cliente\" = ?"_qs,
                    {proposta})
            .valor()
            .toString(),
        u"Outro"_qs);
    QCOMPARE(
        db::escalar(b.banco(),
                    u"SELECT \"nome cliente\" FROM clientes WHERE \"sequencia cliente\" = ?"_qs,
                    {chave})
            .valor()
            .toString(),
        u"Meu"_qs);
}

// The profile stored as "SU-001" is found by "su-001", so equality on that column ignores case.
// The name with an apostrophe is bound as a parameter and found by a lowercase LIKE prefix.
void TstBanco::textoIgnoraCaixaEValoresComApostrofo()
{
    db::BancoTemporario b;
    QVERIFY(db::inserir(b.banco(), u"perfil"_qs,
                        {{u"codigo perfil"_qs, 1}, {u"perfil"_qs, u"SU-001"_qs}}));
    QVERIFY(db::inserir(b.banco(), u"clientes"_qs,
                        {{u"sequencia cliente"_qs, 1}, {u"nome cliente"_qs, u"Maria D'Ávila"_qs}}));
    QCOMPARE(db::escalar(b.banco(), u"SELECT \"codigo perfil\" FROM perfil WHERE perfil = ?"_qs,
                         {u"su-001"_qs})
                 .valor()
                 .toInt(),
             1);
    QCOMPARE(db::escalar(b.banco(),
                         u"SELECT \"nome cliente\" FROM clientes WHERE \"nome cliente\" LIKE ?"_qs,
                         {u"ma%"_qs})
                 .valor()
                 .toString(),
             u"Maria D'Ávila"_qs);
}

// MAX and SUM over tables with no rows give NULL, not 0. Callers reading these must treat null as
// "no rows".
void TstBanco::somaSobreNenhumaLinhaEhNula()
{
    db::BancoTemporario b;
    QVERIFY(db::escalar(b.banco(), u"SELECT MAX(\"sequencia vendas\") AS Maior FROM vendas"_qs)
                .valor()
                .isNull());
    QVERIFY(
        db::escalar(b.banco(), u"SELECT SUM(\"Quilos sobras\") FROM sobras"_qs).valor().isNull());
}

// A row stored with usado -1 and a row without usado together sum to -1. Exactly one row has usado
// = 0, so an omitted usado is stored as 0.
void TstBanco::simNaoGuardaMenosUmEZero()
{
    db::BancoTemporario b;
    QVERIFY(
        db::inserir(b.banco(), u"sobras"_qs, {{u"perfil sobras"_qs, u"A"_qs}, {u"usado"_qs, -1}}));
    QVERIFY(db::inserir(b.banco(), u"sobras"_qs, {{u"perfil sobras"_qs, u"B"_qs}}));
    QCOMPARE(db::escalar(b.banco(), u"SELECT SUM(usado) FROM sobras"_qs).valor().toInt(), -1);
    QCOMPARE(
        db::escalar(b.banco(), u"SELECT COUNT(*) FROM sobras WHERE usado = 0"_qs).valor().toInt(),
        1);
}

// A Transacao that goes out of scope without confirmar leaves nothing behind, so the count is 0.
// After confirmar the row stays, so the count is 1.
void TstBanco::transacaoDesfeitaNaoDeixaNada()
{
    db::BancoTemporario b;
    {
        db::Transacao tr(b.banco());
        QVERIFY(tr.ativa());
        QVERIFY(db::inserir(b.banco(), u"venda"_qs, {{u"numerovenda"_qs, u"7"_qs}}));
    }
    QCOMPARE(db::escalar(b.banco(), u"SELECT COUNT(*) FROM venda"_qs).valor().toInt(), 0);
    {
        db::Transacao tr(b.banco());
        QVERIFY(db::inserir(b.banco(), u"venda"_qs, {{u"numerovenda"_qs, u"8"_qs}}));
        QVERIFY(tr.confirmar());
    }
    QCOMPARE(db::escalar(b.banco(), u"SELECT COUNT(*) FROM venda"_qs).valor().toInt(), 1);
}

// Builds an outdated file by dropping table rel and setting the stored version to 0. The normal
// open must refuse it. After atualizarEsquema on a direct connection, the file verifies clean and
// opens.
void TstBanco::atualizaBancoDeVersaoAnterior()
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(u"velho.db"_qs);
    QVERIFY(db::criarArquivoBanco(arq, nullptr));
    {
        QSqlDatabase d = db::abrirParaTeste(arq, u"v"_qs);
        QVERIFY(db::executar(d, u"DROP TABLE rel"_qs));
        QVERIFY(db::executar(d, u"UPDATE korvald_versao SET versao = 0"_qs));
    }
    // The direct connection is closed before ConexaoBanco::abrir opens the same file.
    db::fecharArquivo(u"v"_qs);
    // Version 0 means "before versions were stored": such a file is checked,
    // not migrated, and reported as incomplete.
    const db::Resultado aberto = ConexaoBanco::abrir(arq);
    QVERIFY(!aberto);
    QVERIFY(aberto.mensagem().contains(u"Tabela ausente: rel"_qs));
    {
        QSqlDatabase d = db::abrirParaTeste(arq, u"v"_qs);
        VERIFICAR_OK(db::atualizarEsquema(d));
        QCOMPARE(db::verificarBanco(d), QStringList());
    }
    db::fecharArquivo(u"v"_qs);
    VERIFICAR_OK(ConexaoBanco::abrir(arq));
    // Closes the static connection so later tests start with none open.
    ConexaoBanco::fechar();
}

// A read of a table that cannot be read (here: dropped) answers the failure
// with the driver's text; it used to answer an empty list or "not found".
using Leitura = std::function<QString(QSqlDatabase)>; // the failure's text, "" when ok
// Declaring the metatype lets the std::function be used as a QTest data column.
Q_DECLARE_METATYPE(Leitura)

void TstBanco::leituraQueFalhaNaoEhVazia_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<Leitura>("ler");
    // Works for any result type that converts to bool and has mensagem(). An empty string means
    // the read succeeded.
    const auto falha = [](const auto& r) { return r ? QString() : r.mensagem(); };
    // Fixed finish text passed unchanged to calcularTotaisPedido.
    const QString acabamento = u"1 - Branco - 9010 - Pintura"_s;
    // Each read is captured by value because the lambdas run after this function has returned.
    // Each row names the table that will be dropped for that read.
    QTest::newRow("consultar") << u"pedido"_s << Leitura([=](QSqlDatabase b) {
        return falha(db::consultar(b, u"SELECT * FROM "_s + db::id(u"pedido")));
    });
    QTest::newRow("escalar") << u"pedido"_s << Leitura([=](QSqlDatabase b) {
        return falha(db::escalar(b, u"SELECT COUNT(*) FROM "_s + db::id(u"pedido")));
    });
    QTest::newRow("numerosPedidos")
        << u"pedido"_s << Leitura([=](QSqlDatabase b) { return falha(db::numerosPedidos(b)); });
    QTest::newRow("lerPedido") << u"pedido"_s << Leitura([=](QSqlDatabase b) {
        return falha(db::lerPedido(b, 1));
    });
    QTest::newRow("linhasPedido") << u"itens pedido"_s << Leitura([=](QSqlDatabase b) {
        return falha(db::linhasPedido(b, 1));
    });
    QTest::newRow("acharPerfilPedido")
        << u"perfil"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::acharPerfilPedido(b, u"P1"_s)); });
    QTest::newRow("nomesClientesPedido")
        << u"clientes"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::nomesClientesPedido(b)); });
    QTest::newRow("acabamentosPedido")
        << u"precos anodizacao"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::acabamentosPedido(b)); });
    // The totals read depends on the aluminium price table, so that is the table dropped.
    QTest::newRow("calcularTotaisPedido") << u"precos aluminio"_s << Leitura([=](QSqlDatabase b) {
        return falha(db::calcularTotaisPedido(b, 1, acabamento));
    });
    // The order's existence is read before a line is added: an unreadable
    // order table is a failure, not "the order is not stored".
    QTest::newRow("incluirLinhaPedido") << u"pedido"_s << Leitura([=](QSqlDatabase b) {
        // On the intact schema order 1 is not stored, so this read already returns a message. For
        // that reason the test slot skips the pre-check for this row.
        return falha(db::incluirLinhaPedido(b, 1, db::LinhaPedido{0, u"P1"_s, 1, 1, 1, 1}, {}));
    });
    // The last calculated job and what the cost, proposal, drawing and
    // leftover windows read of it: "no job" and "no rows" are answers, an
    // unreadable table is not.
    QTest::newRow("ultimaVendaCalculada")
        << u"reltotal"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::ultimaVendaCalculada(b)); });
    QTest::newRow("assinaturaUltimoCalculo")
        << u"reltotal"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::assinaturaUltimoCalculo(b)); });
    QTest::newRow("carregarCustoObra")
        << u"reltotal"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::carregarCustoObra(b)); });
    QTest::newRow("notasDaVenda") << u"Obshora"_s << Leitura([=](QSqlDatabase b) {
        return falha(db::notasDaVenda(b, db::ListaNotas::Hora, u"1"_s));
    });
    QTest::newRow("notaExiste") << u"ObsEmpreita"_s << Leitura([=](QSqlDatabase b) {
        return falha(db::notaExiste(b, db::ListaNotas::Empreita, u"1"_s, u"x"_s));
    });
    QTest::newRow("obraDaProposta")
        << u"reltotal"_s << Leitura([=](QSqlDatabase b) { return falha(db::obraDaProposta(b)); });
    QTest::newRow("carregarProposta")
        << u"relproposta"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::carregarProposta(b, {})); });
    QTest::newRow("carregarPropostaDaVenda")
        << u"RelPropostaArmazena"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::carregarProposta(b, u"1"_s)); });
    QTest::newRow("cabecalhoFiguras")
        << u"reltotal"_s << Leitura([=](QSqlDatabase b) { return falha(db::cabecalhoFiguras(b)); });
    QTest::newRow("imagemFigura") << u"figura"_s << Leitura([=](QSqlDatabase b) {
        return falha(db::imagemFigura(b, 1));
    });
    // calcularTotaisSobras is checked twice, once with sobras dropped and once with perfil
    // dropped. A failure on either table must surface.
    QTest::newRow("calcularTotaisSobras")
        << u"sobras"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::calcularTotaisSobras(b)); });
    QTest::newRow("calcularTotaisSobrasPerfis")
        << u"perfil"_s
        << Leitura([=](QSqlDatabase b) { return falha(db::calcularTotaisSobras(b)); });
}

void TstBanco::leituraQueFalhaNaoEhVazia()
{
    QFETCH(QString, tabela);
    QFETCH(Leitura, ler);
    db::BancoTemporario banco;
    QVERIFY2(banco.ok(), qPrintable(banco.erro()));
    QSqlDatabase b = banco.banco();
    // Proves each read works on the full schema first, so the later failure comes from the dropped
    // table alone.
    if (QByteArray(QTest::currentDataTag()) != "incluirLinhaPedido")
        QVERIFY(ler(b).isEmpty()); // the read works on the whole schema
    // db::id is used because table names such as "itens pedido" or "produtos/perfil" contain
    // spaces and slashes.
    QVERIFY(db::executar(b, u"DROP TABLE "_s + db::id(tabela)));
    const QString erro = ler(b);
    QVERIFY(!erro.isEmpty());
    // The failure must carry the driver's text. It must not be the "não está gravado" message
    // meant for a missing record.
    QVERIFY2(!erro.contains(u"não está gravado"_s), qPrintable(erro));
}

QTEST_GUILESS_MAIN(TstBanco)
#include "tst_banco.moc"
