// Product definition: entry checks, lines only under a stored product and by
// their own key, delete and duplicate in one transaction, enlarged-drawing rows.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/falhateste.h"
#include "db/figuras.h"
#include "db/produtos.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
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

qint64 contar(const QString& tabela, const QString& coluna, const QString& produto)
{
    return db::escalar(banco(),
                       u"SELECT COUNT(*) FROM "_s + db::id(tabela) + u" WHERE "_s + db::id(coluna) +
                           u" = ?"_s,
                       {produto})
        .valor()
        .toLongLong();
}

// Every stored line and variable of a product, without keys and product
// code, in stored order: what a copy must reproduce.
QStringList composicao(const QString& produto)
{
    struct T {
        const char16_t* tabela;
        const char16_t* chave;
        const char16_t* produto;
    };
    const T tabelas[] = {{u"produtos/perfil", u"sequencia", u"produto perfil"},
                         {u"produtos/acessorio", u"codigo acessorio", u"produto acessorio"},
                         {u"produtos/vidros", u"codigo vidro", u"produto vidro"},
                         {u"variaveis", u"codigo", u"produto"}};
    QStringList r;
    for (const T& t : tabelas) {
        QSqlQuery q = db::consultar(banco(),
                                    u"SELECT * FROM "_s + db::id(t.tabela) + u" WHERE "_s +
                                        db::id(t.produto) + u" = ? ORDER BY "_s + db::id(t.chave),
                                    {produto})
                          .valor();
        while (q.next()) {
            QStringList campos{QString::fromUtf16(t.tabela)};
            for (int i = 0; i < q.record().count(); ++i) {
                const QString nome = q.record().fieldName(i);
                if (nome == QString::fromUtf16(t.chave) || nome == QString::fromUtf16(t.produto))
                    continue;
                campos << nome + u'=' + q.value(i).toString() + u'/' +
                              QString::fromLatin1(q.value(i).typeName());
            }
            r << campos.join(u'|');
        }
    }
    return r;
}

void produto(const QString& codigo, const QString& descricao = u"JANELA"_s)
{
    inserir(u"produtos"_s, {{u"sequencia produto"_s,
                             db::ProximaChave(banco(), u"produtos"_s, u"sequencia produto"_s)},
                            {u"produto"_s, codigo},
                            {u"descricao produto"_s, descricao},
                            {u"Figura"_s, QByteArray("imagem")}});
}

// Product SRC with two profile lines (one with a fractional divisor), an
// accessory line, a glass pane counted by a formula and two variables (one
// caption with an apostrophe); product OUTRO with one line of each.
void fixture()
{
    inserir(u"perfil"_s, {{u"codigo perfil"_s, 1}, {u"perfil"_s, u"P-10"_s}, {u"grama"_s, 0.5}});
    inserir(u"acessorios"_s, {{u"código acessorio"_s, 1},
                              {u"alcan"_s, u"RD01"_s},
                              {u"fermax"_s, u"FX9"_s},
                              {u"descrição"_s, u"ROLDANA"_s}});
    inserir(u"FormAce"_s, {{u"Formula"_s, u"KITBOX"_s}});
    produto(u"SRC"_s);
    produto(u"OUTRO"_s);
    for (const QString& p : {u"SRC"_s, u"OUTRO"_s}) {
        db::LinhaPerfilProduto l;
        l.perfil = u"P-10"_s;
        l.medida1 = u"L/2"_s;
        l.medida2 = 0.05;
        l.divisao = p == u"SRC" ? 1.5 : 1;
        l.qtde = u"2"_s;
        l.grau = u"Vertical"_s;
        QVERIFY(db::incluirLinhaPerfil(banco(), p, l).ok());
        QVERIFY(db::incluirLinhaAcessorio(banco(), p, {0, u"RD01"_s, u"Q*4"_s, u"Fixo"_s}).ok());
        QVERIFY(
            db::incluirLinhaVidro(banco(), p, {0, u"L-0,1"_s, u"H"_s, u"Q*2"_s, u"Não padrão"_s})
                .ok());
        QVERIFY(
            db::incluirVariavel(banco(), p, {0, u"A"_s, u" "_s, u"Altura d'água"_s, 0, 2, u"A"_s})
                .ok());
    }
    db::LinhaPerfilProduto l2;
    l2.perfil = u"P-10"_s;
    l2.medida1 = u"H"_s;
    l2.divisao = 22222;
    l2.qtde = u"INT(Q*1.5)+1"_s;
    l2.grau = u"Horizontal"_s;
    l2.tmbarra = 6.5;
    QVERIFY(db::incluirLinhaPerfil(banco(), u"SRC"_s, l2).ok());
    QVERIFY(
        db::incluirVariavel(banco(), u"SRC"_s, {0, u"F"_s, u"L-0.1"_s, u"Folha"_s, 0, 0, u"F"_s})
            .ok());
}

int R(db::Recusa r)
{
    return static_cast<int>(r);
}

} // namespace

// The failure's text of a read, "" when it worked.
using Leitura = std::function<QString(QSqlDatabase)>;
Q_DECLARE_METATYPE(Leitura)

class TestProdutos : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void conferirPerfil_data();
    void conferirPerfil();
    void conferirAcessorio_data();
    void conferirAcessorio();
    void conferirVariavel_data();
    void conferirVariavel();
    void conferirVidro();

    void linhaSoSobProdutoGravado();
    void linhaAlteradaPelaChaveEProduto();
    void excluirProdutoInteiroOuNada();
    void duplicarCopiaTudo();
    void duplicarCodigoExistente();
    void duplicarFalhaNoMeioNaoDeixaNada();
    void leituraQueFalhaNaoEhVazia_data();
    void leituraQueFalhaNaoEhVazia();

    void celulasDaFigura_data();
    void celulasDaFigura();
    void figuraGravadaComValoresLigados();

private:
    std::unique_ptr<db::BancoTemporario> banco_;
};

void TestProdutos::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    fixture();
}

void TestProdutos::cleanup()
{
    banco_.reset();
}

void TestProdutos::conferirPerfil_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<QString>("descontos");
    QTest::addColumn<QString>("dividido");
    QTest::addColumn<QString>("tamBarra");
    QTest::addColumn<int>("recusa"); // Recusa::Nenhuma: accepted
    QTest::addColumn<double>("medida2");
    QTest::addColumn<double>("divisao");
    QTest::addColumn<double>("tmbarra");

    QTest::newRow("brancos viram 0, 1, 6")
        << u"P-10"_s << u""_s << u" "_s << u""_s << 0 << 0.0 << 1.0 << 6.0;
    QTest::newRow("código em minúsculas")
        << u"p-10"_s << u"0,05"_s << u"2"_s << u"6.000"_s << 0 << 0.05 << 2.0 << 6.0;
    QTest::newRow("dividido b") << u"P-10"_s << u"0"_s << u"b"_s << u"6"_s << 0 << 0.0 << 22222.0
                                << 6.0;
    QTest::newRow("dividido fracionário")
        << u"P-10"_s << u"0"_s << u"1,5"_s << u"6"_s << 0 << 0.0 << 1.5 << 6.0;
    QTest::newRow("barra de 9") << u"P-10"_s << u"0"_s << u"1"_s << u"9"_s << 0 << 0.0 << 1.0
                                << 9.0;
    QTest::newRow("perfil em branco")
        << u" "_s << u""_s << u""_s << u""_s << R(db::Recusa::Perfil) << 0.0 << 0.0 << 0.0;
    QTest::newRow("perfil desconhecido") << u"XX"_s << u""_s << u""_s << u""_s
                                         << R(db::Recusa::PerfilDesconhecido) << 0.0 << 0.0 << 0.0;
    QTest::newRow("descontos texto")
        << u"P-10"_s << u"abc"_s << u""_s << u""_s << R(db::Recusa::Descontos) << 0.0 << 0.0 << 0.0;
    QTest::newRow("dividido zero")
        << u"P-10"_s << u""_s << u"0"_s << u""_s << R(db::Recusa::Dividido) << 0.0 << 0.0 << 0.0;
    QTest::newRow("barra de 9,5") << u"P-10"_s << u""_s << u""_s << u"9,5"_s
                                  << R(db::Recusa::TamBarra) << 0.0 << 0.0 << 0.0;
    QTest::newRow("barra zero") << u"P-10"_s << u""_s << u""_s << u"0"_s << R(db::Recusa::TamBarra)
                                << 0.0 << 0.0 << 0.0;
}

void TestProdutos::conferirPerfil()
{
    QFETCH(QString, perfil);
    QFETCH(QString, descontos);
    QFETCH(QString, dividido);
    QFETCH(QString, tamBarra);
    QFETCH(int, recusa);
    db::EntradaPerfil e{perfil, u"L"_s, descontos, dividido, u"2"_s, u"Vertical"_s, tamBarra};
    const db::ResultadoDe<db::LinhaPerfilProduto> c = db::conferirLinhaPerfil(banco(), e);
    QCOMPARE(c.ok(), recusa == 0);
    QCOMPARE(c.motivo(), recusa);
    if (!c) {
        if (db::recusa(c) == db::Recusa::TamBarra)
            QCOMPARE(c.mensagem(),
                     u"Preencha corretamente o campo Qtde com um valor numérico maior "
                     u"que Zero e menor que 9."_s);
        return;
    }
    QFETCH(double, medida2);
    QFETCH(double, divisao);
    QFETCH(double, tmbarra);
    const db::LinhaPerfilProduto& l = *c;
    QCOMPARE(l.perfil, perfil.toUpper());
    QCOMPARE(l.medida2, medida2);
    QCOMPARE(l.divisao, divisao);
    QCOMPARE(l.tmbarra, tmbarra);
    QCOMPARE(l.tipo, u" "_s);
}

void TestProdutos::conferirAcessorio_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("desconhecido");
    QTest::newRow("código") << u"RD01"_s << true << false;
    QTest::newRow("código minúsculo") << u"rd01"_s << true << false;
    QTest::newRow("fórmula nomeada") << u"kitbox"_s << true << false;
    QTest::newRow("código de outro fornecedor não serve") << u"FX9"_s << false << true;
    QTest::newRow("em branco") << u"  "_s << false << false;
}

void TestProdutos::conferirAcessorio()
{
    QFETCH(QString, texto);
    QFETCH(bool, ok);
    QFETCH(bool, desconhecido);
    const db::ResultadoDe<db::LinhaAcessorioProduto> c =
        db::conferirLinhaAcessorio(banco(), texto, u"2"_s, db::TipoAcessorio::Vertical);
    QCOMPARE(c.ok(), ok);
    QCOMPARE(db::recusa(c) == db::Recusa::AcessorioDesconhecido, desconhecido);
    if (ok) {
        QCOMPARE(c->acessorio, texto.toUpper());
        QCOMPARE(c->tipo, u"Vertical"_s);
    } else {
        QCOMPARE(db::recusa(c),
                 desconhecido ? db::Recusa::AcessorioDesconhecido : db::Recusa::Acessorio);
    }
    // The description look-up knows every supplier column.
    QCOMPARE(db::descricaoAcessorio(banco(), u"fx9"_s).valor().value_or(QString()), u"ROLDANA"_s);
}

void TestProdutos::conferirVariavel_data()
{
    QTest::addColumn<QString>("variavel");
    QTest::addColumn<QString>("ligacao");
    QTest::addColumn<QString>("observacao");
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("recusa");
    QTest::addColumn<QString>("formulaGuardada");

    QTest::newRow("fórmula vazia é a letra, limites 0")
        << u"E"_s << u""_s << u"Altura"_s << u""_s << u""_s << 0 << u"E"_s;
    QTest::newRow("grupo com a própria letra")
        << u"F"_s << u"L-0.1"_s << u"Folha"_s << u"0,5"_s << u"F"_s << 0 << u"F"_s;
    QTest::newRow("grupo com outro valor") << u"F"_s << u"L-0.1"_s << u"Folha"_s << u""_s
                                           << u"0.5"_s << R(db::Recusa::Formula) << QString();
    QTest::newRow("limite que não é número") << u"G"_s << u" "_s << u"Vão"_s << u"1; DROP"_s
                                             << u"G"_s << R(db::Recusa::Minimo) << QString();
    QTest::newRow("sem observação")
        << u"G"_s << u" "_s << u" "_s << u""_s << u"G"_s << R(db::Recusa::Observacao) << QString();
    QTest::newRow("sem variável") << u" "_s << u" "_s << u"Vão"_s << u""_s << u"G"_s
                                  << R(db::Recusa::Variavel) << QString();
}

void TestProdutos::conferirVariavel()
{
    QFETCH(QString, variavel);
    QFETCH(QString, ligacao);
    QFETCH(QString, observacao);
    QFETCH(QString, minimo);
    QFETCH(QString, formula);
    QFETCH(int, recusa);
    QFETCH(QString, formulaGuardada);
    const db::ResultadoDe<db::VariavelProduto> c =
        db::conferirVariavel({variavel, ligacao, observacao, minimo, u""_s, formula});
    QCOMPARE(c.motivo(), recusa);
    QCOMPARE(c.ok(), recusa == 0);
    if (!c)
        return;
    const db::VariavelProduto& v = *c;
    QCOMPARE(v.formula, formulaGuardada);
    QCOMPARE(v.ligacao, ligacao.isEmpty() ? u" "_s : ligacao);
    QCOMPARE(v.lmaximo, 0.0);
}

void TestProdutos::conferirVidro()
{
    const db::ResultadoDe<db::LinhaVidroProduto> l =
        db::conferirLinhaVidro(u"L-0,1"_s, u"H"_s, u"Q*2"_s, u" "_s);
    QVERIFY(l.ok());
    QCOMPARE(l->tela, u"Não padrão"_s);
    QCOMPARE(db::recusa(db::conferirLinhaVidro(u" "_s, u"H"_s, {}, {})), db::Recusa::L);
    QCOMPARE(db::recusa(db::conferirLinhaVidro(u"L"_s, {}, {}, {})), db::Recusa::A);
}

// A line or variable can only be stored under a stored product.
void TestProdutos::linhaSoSobProdutoGravado()
{
    const db::ResultadoDe<db::LinhaGravada> r =
        db::incluirLinhaVidro(banco(), u"NOVO"_s, {0, u"L"_s, u"H"_s, u"1"_s, u"x"_s});
    QVERIFY(!r.ok());
    QCOMPARE(db::falhaProduto(r), db::FalhaProduto::SemProduto);
    const db::ResultadoDe<db::LinhaGravada> v =
        db::incluirVariavel(banco(), u""_s, {0, u"A"_s, u" "_s, u"A"_s, 0, 0, u"A"_s});
    QCOMPARE(db::falhaProduto(v), db::FalhaProduto::SemProduto);
    QCOMPARE(contar(u"produtos/vidros"_s, u"produto vidro"_s, u"NOVO"_s), 0);
    QCOMPARE(contar(u"variaveis"_s, u"produto"_s, u""_s), 0);
    // Stored under the product's own spelling, whatever the case given.
    const db::ResultadoDe<db::LinhaGravada> ok =
        db::incluirLinhaVidro(banco(), u"src"_s, {0, u"L"_s, u"H"_s, u"1"_s, u"x"_s});
    QVERIFY(ok.ok());
    QCOMPARE(db::escalar(banco(),
                         u"SELECT \"produto vidro\" FROM \"produtos/vidros\" WHERE "
                         u"\"codigo vidro\" = ?"_s,
                         {ok->chave})
                 .valor()
                 .toString(),
             u"SRC"_s);
}

// Change and delete act on the row of that key and that product only.
void TestProdutos::linhaAlteradaPelaChaveEProduto()
{
    const QList<db::LinhaPerfilProduto> outro =
        db::linhasPerfilDoProduto(banco(), u"OUTRO"_s).valor();
    QCOMPARE(outro.size(), 1);
    db::LinhaPerfilProduto l = outro.at(0);
    l.medida1 = u"MUDOU"_s;
    const db::ResultadoDe<db::LinhaGravada> alt = db::alterarLinhaPerfil(banco(), u"SRC"_s, l);
    QVERIFY(!alt.ok());
    QCOMPARE(db::falhaProduto(alt), db::FalhaProduto::SemLinha);
    QVERIFY(!db::excluirLinhaPerfil(banco(), u"SRC"_s, l.sequencia).ok());
    QCOMPARE(db::linhasPerfilDoProduto(banco(), u"OUTRO"_s).valor().at(0).medida1, u"L/2"_s);

    QVERIFY(db::alterarLinhaPerfil(banco(), u"OUTRO"_s, l).ok());
    QCOMPARE(db::linhasPerfilDoProduto(banco(), u"OUTRO"_s).valor().at(0).medida1, u"MUDOU"_s);
    QVERIFY(db::excluirLinhaPerfil(banco(), u"OUTRO"_s, l.sequencia).ok());
    QVERIFY(db::linhasPerfilDoProduto(banco(), u"OUTRO"_s).valor().isEmpty());
    // A second delete of the same row reports that it is gone.
    QCOMPARE(db::falhaProduto(db::excluirLinhaPerfil(banco(), u"OUTRO"_s, l.sequencia)),
             db::FalhaProduto::SemLinha);
}

void TestProdutos::excluirProdutoInteiroOuNada()
{
    const QStringList outroAntes = composicao(u"OUTRO"_s);
    // A failure on the last table leaves every row in place.
    QVERIFY(db::criarFalha(banco(), u"produtos/vidros"_s, u"DELETE"_s, u"falha"_s));
    const QStringList srcAntes = composicao(u"SRC"_s);
    QVERIFY(!db::excluirProduto(banco(), u"SRC"_s).ok());
    QCOMPARE(composicao(u"SRC"_s), srcAntes);
    QVERIFY(db::produtoExiste(banco(), u"SRC"_s).valor());

    QVERIFY(db::removerFalha(banco(), u"produtos/vidros"_s));
    QVERIFY(db::excluirProduto(banco(), u"src"_s).ok());
    QVERIFY(!db::produtoExiste(banco(), u"SRC"_s).valor());
    QVERIFY(composicao(u"SRC"_s).isEmpty());
    QCOMPARE(composicao(u"OUTRO"_s), outroAntes);
    QVERIFY(db::produtoExiste(banco(), u"OUTRO"_s).valor());
}

void TestProdutos::duplicarCopiaTudo()
{
    const db::Resultado r =
        db::duplicarProduto(banco(), u"SRC"_s, u"COPIA"_s, u"JANELA D'ÁGUA"_s, u"Obs"_s);
    QVERIFY2(r.ok(), qPrintable(r.mensagem()));
    const QStringList origem = composicao(u"SRC"_s);
    QCOMPARE(origem.size(), 6);
    QCOMPARE(composicao(u"COPIA"_s), origem);
    QSqlQuery q = db::consultar(banco(), u"SELECT \"sequencia produto\", \"descricao produto\", "
                                         u"\"descricao2 produto\", \"Figura\" FROM produtos WHERE "
                                         u"produto = 'COPIA'"_s)
                      .valor();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(),
             db::escalar(banco(), u"SELECT MAX(\"sequencia produto\") FROM produtos"_s)
                 .valor()
                 .toLongLong());
    QCOMPARE(q.value(1).toString(), u"JANELA D'ÁGUA"_s);
    QCOMPARE(q.value(2).toString(), u"Obs"_s);
    QVERIFY(q.value(3).isNull()); // the picture is not copied

    // A product without composition yields only its row.
    produto(u"VAZIO"_s);
    QVERIFY(db::duplicarProduto(banco(), u"VAZIO"_s, u"VAZIO2"_s, u"X"_s, u" "_s).ok());
    QVERIFY(db::produtoExiste(banco(), u"VAZIO2"_s).valor());
    QVERIFY(composicao(u"VAZIO2"_s).isEmpty());
}

void TestProdutos::duplicarCodigoExistente()
{
    const qint64 antes =
        db::escalar(banco(), u"SELECT COUNT(*) FROM variaveis"_s).valor().toLongLong();
    const db::Resultado r = db::duplicarProduto(banco(), u"SRC"_s, u"outro"_s, u"X"_s, u"Y"_s);
    QVERIFY(!r.ok());
    QCOMPARE(db::falhaProduto(r), db::FalhaProduto::CodigoExiste);
    QCOMPARE(db::escalar(banco(), u"SELECT COUNT(*) FROM variaveis"_s).valor().toLongLong(), antes);
}

void TestProdutos::duplicarFalhaNoMeioNaoDeixaNada()
{
    // The last table copied refuses the second variable.
    QVERIFY(
        db::criarFalha(banco(), u"variaveis"_s, u"INSERT"_s, u"falha"_s, u"NEW.variavel = 'F'"_s));
    const db::Resultado r = db::duplicarProduto(banco(), u"SRC"_s, u"COPIA"_s, u"X"_s, u"Y"_s);
    QVERIFY(!r.ok());
    QCOMPARE(db::falhaProduto(r), db::FalhaProduto::Nenhuma);
    QVERIFY(!r.mensagem().isEmpty());
    QVERIFY(!db::produtoExiste(banco(), u"COPIA"_s).valor());
    QVERIFY(composicao(u"COPIA"_s).isEmpty());
}

// A read whose table is gone answers a failure: never an empty list, "not in
// the catalogue" or "the product is not stored".
void TestProdutos::leituraQueFalhaNaoEhVazia_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<Leitura>("ler");
    const auto falha = [](const auto& r) { return r ? QString() : r.mensagem(); };
    const auto linha = [](const char* tag, const char16_t* tabela, Leitura ler) {
        QTest::newRow(tag) << QString::fromUtf16(tabela) << std::move(ler);
    };
    linha("linhasPerfilDoProduto", u"produtos/perfil",
          [=](QSqlDatabase b) { return falha(db::linhasPerfilDoProduto(b, u"SRC"_s)); });
    linha("linhasAcessorioDoProduto", u"produtos/acessorio",
          [=](QSqlDatabase b) { return falha(db::linhasAcessorioDoProduto(b, u"SRC"_s)); });
    linha("linhasVidroDoProduto", u"produtos/vidros",
          [=](QSqlDatabase b) { return falha(db::linhasVidroDoProduto(b, u"SRC"_s)); });
    linha("variaveisDoProduto", u"variaveis",
          [=](QSqlDatabase b) { return falha(db::variaveisDoProduto(b, u"SRC"_s, true)); });
    linha("produtoExiste", u"produtos",
          [=](QSqlDatabase b) { return falha(db::produtoExiste(b, u"SRC"_s)); });
    linha("perfilExiste", u"perfil",
          [=](QSqlDatabase b) { return falha(db::perfilExiste(b, u"P-10"_s)); });
    linha("acessorioOuFormulaExiste", u"FormAce",
          [=](QSqlDatabase b) { return falha(db::acessorioOuFormulaExiste(b, u"KITBOX"_s)); });
    linha("descricaoAcessorio", u"acessorios",
          [=](QSqlDatabase b) { return falha(db::descricaoAcessorio(b, u"RD01"_s)); });
    linha("resumoPerfil", u"perfil",
          [=](QSqlDatabase b) { return falha(db::resumoPerfil(b, u"P-10"_s)); });
    linha("codigosPerfis", u"perfil", [=](QSqlDatabase b) { return falha(db::codigosPerfis(b)); });
    linha("codigosAcessorios", u"acessorios",
          [=](QSqlDatabase b) { return falha(db::codigosAcessorios(b)); });
    linha("nomesVariaveis", u"listvariavel",
          [=](QSqlDatabase b) { return falha(db::nomesVariaveis(b)); });
    // The entry checks look the code up: a failed look-up is not "unknown".
    linha("conferirLinhaPerfil", u"perfil", [=](QSqlDatabase b) {
        return falha(db::conferirLinhaPerfil(
            b, {u"P-10"_s, u"L"_s, u""_s, u""_s, u"1"_s, u"Vertical"_s, u""_s}));
    });
    linha("conferirLinhaAcessorio", u"FormAce", [=](QSqlDatabase b) {
        return falha(db::conferirLinhaAcessorio(b, u"KITBOX"_s, u"1"_s, db::TipoAcessorio::Fixo));
    });
    // A write reads the product first: an unreadable product table is a
    // failure, not "the product is not stored".
    linha("incluirLinhaVidro", u"produtos", [=](QSqlDatabase b) {
        return falha(db::incluirLinhaVidro(b, u"SRC"_s, {0, u"L"_s, u"H"_s, u"1"_s, u"x"_s}));
    });
    linha("duplicarProduto", u"produtos", [=](QSqlDatabase b) {
        return falha(db::duplicarProduto(b, u"SRC"_s, u"COPIA"_s, u"X"_s, u"Y"_s));
    });
}

void TestProdutos::leituraQueFalhaNaoEhVazia()
{
    QFETCH(QString, tabela);
    QFETCH(Leitura, ler);
    const QByteArray tag(QTest::currentDataTag());
    if (tag != "incluirLinhaVidro" && tag != "duplicarProduto")
        QVERIFY(ler(banco()).isEmpty()); // the read works on the whole schema
    QVERIFY(db::executar(banco(), u"DROP TABLE "_s + db::id(tabela)).ok());
    const QString erro = ler(banco());
    QVERIFY(!erro.isEmpty());
    QVERIFY2(!erro.contains(u"não está gravado"_s) && !erro.contains(u"já está cadastrado"_s),
             qPrintable(erro));
}

void TestProdutos::celulasDaFigura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("valor");
    QTest::newRow("vazia") << u""_s << true << 0.0;
    QTest::newRow("branca") << u"  "_s << true << 0.0;
    QTest::newRow("vírgula") << u"2,5"_s << true << 2.5;
    QTest::newRow("ponto") << u"1.25"_s << true << 1.25;
    QTest::newRow("texto") << u"2a"_s << false << 0.0;
}

void TestProdutos::celulasDaFigura()
{
    QFETCH(QString, texto);
    QFETCH(bool, ok);
    QFETCH(double, valor);
    const std::optional<double> v = db::valorCelula(texto);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, valor);
}

void TestProdutos::figuraGravadaComValoresLigados()
{
    const db::ResultadoDe<db::FiguraGravada> novo = db::incluirFigura(banco(), u"SM-12"_s);
    QVERIFY2(novo, qPrintable(novo.mensagem()));
    db::LinhaFigura l{novo->numero, u"SM-12"_s, 2.5, 0, 1};
    const db::ResultadoDe<db::FiguraGravada> alterada =
        db::alterarFigura(banco(), l, QByteArray("png"));
    QVERIFY(alterada);
    QCOMPARE(alterada->numero, novo->numero);
    QSqlQuery q =
        db::consultar(banco(), u"SELECT a2, b2, c2, produto2, figura FROM figura"_s).valor();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 2.5);
    QCOMPARE(q.value(1).toDouble(), 0.0);
    QCOMPARE(q.value(2).toDouble(), 1.0);
    QCOMPARE(q.value(3).toString(), u"SM-12"_s);
    QCOMPARE(q.value(4).toByteArray(), QByteArray("png"));
    QVERIFY(db::excluirFigura(banco(), novo->numero));
    l.produto = u"X"_s;
    const db::ResultadoDe<db::FiguraGravada> sumida = db::alterarFigura(banco(), l);
    QVERIFY(!sumida); // the row is gone
    QCOMPARE(sumida.mensagem(),
             u"A figura número "_s + QString::number(l.numero) + u" não existe mais."_s);
}

QTEST_GUILESS_MAIN(TestProdutos)
#include "tst_produtos.moc"
