// The demonstration database: complete against the schema, consistent in
// every reference, and its quotes give sensible measures when their formulas
// are worked out item by item.

#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/criacao.h"
#include "db/verificar.h"
#include "demo/demo.h"

#include <QDir>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A small evaluator of the formula arithmetic used by product definitions:
// numbers with a decimal point, + - * / \ ^, unary minus, parentheses,
// comparisons (true is -1), INT( and SQR( calls, and the variables bound in
// `valores` (single capital letters, L2 and H2). Anything else, an unbound
// variable included, is an error.
class Formula {
public:
    // Keeps a reference to valores, not a copy, so the hash must outlive the Formula. The callers
    // build a Formula inside the scope of the hash they pass.
    Formula(const QString& texto, const QHash<QString, double>& valores)
        : t_(texto), valores_(valores)
    {
    }

    // Parses from the lowest precedence level down and requires the whole text to be used. For
    // example, "L H" reads L and then reports H as leftover text. It returns empty on any error
    // and on an infinite or NaN result. With L = 1.5, "2+3*L" gives 6.5.
    std::optional<double> valor()
    {
        const double v = comparacao();
        espacos();
        if (erro_.isEmpty() && p_ < t_.size())
            erro_ = u"texto sobrando em " + t_.mid(p_);
        if (!erro_.isEmpty() || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    // If valor returned empty but no parse error was recorded, the only remaining cause is a
    // non-finite result.
    QString erro() const { return erro_.isEmpty() ? u"resultado não finito"_s : erro_; }

private:
    void espacos()
    {
        while (p_ < t_.size() && t_.at(p_).isSpace())
            ++p_;
    }
    // Skips spaces, then consumes op only if the text at p_ starts with it. Because it matches a
    // prefix, callers must try "<=" before "<".
    bool aceitar(QStringView op)
    {
        espacos();
        if (QStringView(t_).mid(p_).startsWith(op)) {
            p_ += int(op.size());
            return true;
        }
        return false;
    }
    // Keeps only the first error, so follow-on errors from the same bad spot don't hide the cause.
    // Returning 0 lets parsing unwind through the callers without exceptions.
    double falha(const QString& e)
    {
        if (erro_.isEmpty())
            erro_ = e;
        return 0;
    }

    // Lowest precedence, left to right. True gives -1 and false 0, so with L = 1.5, "L>1" gives -1
    // and can be used in arithmetic. Two-character operators are tried before their one-character
    // prefixes.
    double comparacao()
    {
        double a = soma();
        for (;;) {
            if (aceitar(u"<="))
                a = a <= soma() ? -1 : 0;
            else if (aceitar(u">="))
                a = a >= soma() ? -1 : 0;
            else if (aceitar(u"<>"))
                a = a != soma() ? -1 : 0;
            else if (aceitar(u"<"))
                a = a < soma() ? -1 : 0;
            else if (aceitar(u">"))
                a = a > soma() ? -1 : 0;
            else if (aceitar(u"="))
                a = a == soma() ? -1 : 0;
            else
                return a;
        }
    }
    // Left to right, so "5-2-1" gives 2.
    double soma()
    {
        double a = divisaoInteira();
        for (;;) {
            if (aceitar(u"+"))
                a += divisaoInteira();
            else if (aceitar(u"-"))
                a -= divisaoInteira();
            else
                return a;
        }
    }
    // Binds tighter than + and - but looser than * and /. Both sides are rounded to the nearest
    // integer and the quotient is truncated toward zero. So "7.6\2" is 8/2 = 4, "7\2" is 3.5 → 3,
    // and "-7\2" is -3. A divisor that rounds to 0, such as 0.4, is an error.
    double divisaoInteira()
    {
        double a = produto();
        while (aceitar(u"\\")) {
            const double b = std::nearbyint(produto());
            if (b == 0)
                return falha(u"divisão por zero"_s);
            a = std::trunc(std::nearbyint(a) / b);
        }
        return a;
    }
    // Division by exactly 0 is reported as an error instead of producing infinity.
    double produto()
    {
        double a = potencia();
        for (;;) {
            if (aceitar(u"*")) {
                a *= potencia();
            } else if (aceitar(u"/")) {
                const double b = potencia();
                if (b == 0)
                    return falha(u"divisão por zero"_s);
                a /= b;
            } else {
                return a;
            }
        }
    }
    // Applied left to right, so "2^3^2" is (2^3)^2 = 64. Each operand is unario, so "2^-1" is 0.5,
    // and "-2^2" negates before raising, giving 4.
    double potencia()
    {
        double a = unario();
        while (aceitar(u"^"))
            a = std::pow(a, unario());
        return a;
    }
    // Recursive, so "--3" is 3 and "-+3" is -3.
    double unario()
    {
        if (aceitar(u"-"))
            return -unario();
        if (aceitar(u"+"))
            return unario();
        return primario();
    }
    double primario()
    {
        espacos();
        if (p_ >= t_.size())
            return falha(u"fim inesperado"_s);
        // A parenthesised part restarts at comparacao, so comparisons may appear inside
        // parentheses.
        if (aceitar(u"(")) {
            const double v = comparacao();
            if (!aceitar(u")"))
                return falha(u"falta ')'"_s);
            return v;
        }
        const QChar c = t_.at(p_);
        // Digits and points are gathered together and then converted, so "1.2.3" fails as an
        // invalid number. A leading point, as in ".5", is accepted.
        if (c.isDigit() || c == u'.') {
            const int ini = p_;
            while (p_ < t_.size() && (t_.at(p_).isDigit() || t_.at(p_) == u'.'))
                ++p_;
            bool ok = false;
            const double v = t_.mid(ini, p_ - ini).toDouble(&ok);
            return ok ? v : falha(u"número inválido: "_s + t_.mid(ini, p_ - ini));
        }
        // A name is a letter followed by letters or digits, so "L2" is one name. By contrast, "2L"
        // reads the number 2 and leaves L as leftover text.
        if (c.isLetter()) {
            const int ini = p_;
            while (p_ < t_.size() && t_.at(p_).isLetterOrNumber())
                ++p_;
            const QString nome = t_.mid(ini, p_ - ini);
            // Function names are case-sensitive. "int(" is looked up as a variable named int and
            // fails as unbound.
            if (nome == u"INT" || nome == u"SQR") {
                if (!aceitar(u"("))
                    return falha(nome + u" sem '('");
                const double v = comparacao();
                if (!aceitar(u")"))
                    return falha(u"falta ')'"_s);
                // INT floors, so INT(-1.5) is -2. SQR of a negative value is an error rather than
                // NaN.
                if (nome == u"INT")
                    return std::floor(v);
                return v < 0 ? falha(u"SQR de negativo"_s) : std::sqrt(v);
            }
            // A name that is neither a function nor bound in valores is an error, not zero.
            if (!valores_.contains(nome))
                return falha(u"variável sem valor: "_s + nome);
            return valores_.value(nome);
        }
        return falha(u"caractere inesperado: "_s + c);
    }

    // The formula text being parsed.
    QString t_;
    // A reference to the caller's bindings.
    const QHash<QString, double>& valores_;
    // Current read position; it only moves forward.
    int p_ = 0;
    // The first error found; it stays empty while parsing succeeds.
    QString erro_;
};

// Allows float rounding up to 1e-9, so 2.9999999999 counts as whole: 3 minus it is 1e-10.
bool inteiro(double v)
{
    return std::abs(v - std::round(v)) < 1e-9;
}

// Any query error ends the whole run through qFatal, because the checks that call this cannot go
// on without rows. Otherwise each row becomes a list of its column values in query order.
QList<QVariantList> linhas(const QString& sql, const QVariantList& params = {})
{
    db::ResultadoDe<QSqlQuery> lida = db::consultar(db::ConexaoBanco::banco(), sql, params);
    if (!lida)
        qFatal("%s: %s", qPrintable(sql), qPrintable(lida.mensagem()));
    QSqlQuery& q = *lida;
    QList<QVariantList> r;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < q.record().count(); ++i)
            l << q.value(i);
        r << l;
    }
    return r;
}

// Returns the first column of the first row as an integer.
qint64 contar(const QString& sql)
{
    return db::escalar(db::ConexaoBanco::banco(), sql).valor().toLongLong();
}

} // namespace

// One database is shared by every test, made in initTestCase rather than init. The tests therefore
// only read it: the refill attempt must be refused, and the half-way failure uses its own file.
class TestDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The database must hold the demonstration data, since every count and consistency check
        // below depends on it.
        banco_ = std::make_unique<db::BancoTemporario>(true);
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    }
    void cleanupTestCase() { banco_.reset(); }

    void passaNaVerificacao()
    {
        // An empty list means the schema check found nothing missing.
        const QStringList faltas = db::verificarBanco(db::ConexaoBanco::banco());
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(u'\n')));
    }

    void tamanhoDoCatalogo_data()
    {
        // Each row gives a count query and inclusive bounds. Where the two bounds are equal, the
        // count must be exact, as with one aluminium price row and one settings row.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("maximo");
        QTest::newRow("perfis") << u"SELECT COUNT(*) FROM perfil"_s << 25 << 1000;
        // All six listed species must appear, since the distinct count must be exactly 6.
        QTest::newRow("espécies de perfil")
            << u"SELECT COUNT(DISTINCT especie) FROM perfil WHERE especie IN "
               "('SOL','SOL/CM','SOLNAT','TUB','UZIN','ACESS')"_s
            << 6 << 6;
        QTest::newRow("acessórios") << u"SELECT COUNT(*) FROM acessorios"_s << 30 << 1000;
        QTest::newRow("vidros") << u"SELECT COUNT(*) FROM \"precos vidros\""_s << 6 << 100;
        QTest::newRow("acabamentos") << u"SELECT COUNT(*) FROM \"precos anodizacao\""_s << 5 << 100;
        QTest::newRow("preço do alumínio")
            << u"SELECT COUNT(*) FROM \"precos aluminio\""_s << 1 << 1;
        QTest::newRow("produtos") << u"SELECT COUNT(*) FROM produtos"_s << 8 << 100;
        QTest::newRow("clientes") << u"SELECT COUNT(*) FROM clientes"_s << 3 << 100;
        QTest::newRow("empresa") << u"SELECT COUNT(*) FROM \"configurações\""_s << 1 << 1;
        QTest::newRow("orçamentos") << u"SELECT COUNT(*) FROM vendas"_s << 2 << 100;
        QTest::newRow("orçamentos com itens")
            << u"SELECT COUNT(DISTINCT \"codigo venda\") FROM \"itens vendas calculo\""_s << 2
            << 100;
        // An input variable keeps its own name as its formula and has no link group. A single
        // space in ligacao means no group.
        QTest::newRow("variável de entrada")
            << u"SELECT COUNT(*) FROM variaveis WHERE formulav = variavel AND ligacao = ' '"_s << 1
            << 100;
        QTest::newRow("variável de expressão")
            << u"SELECT COUNT(*) FROM variaveis WHERE formulav <> variavel"_s << 1 << 100;
        QTest::newRow("grupo de ligação")
            << u"SELECT COUNT(*) FROM variaveis WHERE ligacao <> ' '"_s << 2 << 100;
        QTest::newRow("linha de impressão") << u"SELECT COUNT(*) FROM impressao"_s << 1 << 1;
    }
    void tamanhoDoCatalogo()
    {
        QFETCH(QString, sql);
        QFETCH(int, minimo);
        QFETCH(int, maximo);
        const qint64 n = contar(sql);
        // On failure the message shows the count actually found.
        QVERIFY2(n >= minimo && n <= maximo, qPrintable(QString::number(n)));
    }

    // Each query lists the rows that break one rule; all must come back empty.
    void consistencia_data()
    {
        // Each row holds one rule, written as a query that returns the offending values.
        QTest::addColumn<QString>("sql");
        QTest::newRow("linha de perfil sem perfil")
            << u"SELECT \"perfil produto\" FROM \"produtos/perfil\" WHERE \"perfil produto\" NOT "
               u"IN "
               "(SELECT perfil FROM perfil)"_s;
        QTest::newRow("linha de acessório sem acessório")
            << u"SELECT \"descricao acessorio\" FROM \"produtos/acessorio\" WHERE "
               "\"descricao acessorio\" NOT IN (SELECT alcan FROM acessorios)"_s;
        QTest::newRow("linhas de produto inexistente")
            << u"SELECT \"produto perfil\" FROM \"produtos/perfil\" WHERE \"produto perfil\" NOT "
               u"IN "
               "(SELECT produto FROM produtos) UNION ALL "
               "SELECT \"produto vidro\" FROM \"produtos/vidros\" WHERE \"produto vidro\" NOT IN "
               "(SELECT produto FROM produtos) UNION ALL "
               "SELECT \"produto acessorio\" FROM \"produtos/acessorio\" WHERE \"produto "
               "acessorio\" "
               "NOT IN (SELECT produto FROM produtos) UNION ALL "
               "SELECT produto FROM variaveis WHERE produto NOT IN (SELECT produto FROM produtos)"_s;
        // The OR means a product missing any one of the three kinds is flagged, so each product
        // needs profiles, panes and accessories.
        QTest::newRow("produto sem perfis, vidros ou acessórios")
            << u"SELECT produto FROM produtos WHERE produto NOT IN (SELECT \"produto perfil\" FROM "
               "\"produtos/perfil\") OR produto NOT IN (SELECT \"produto vidro\" FROM "
               "\"produtos/vidros\") OR produto NOT IN (SELECT \"produto acessorio\" FROM "
               "\"produtos/acessorio\")"_s;
        QTest::newRow("códigos repetidos")
            << u"SELECT perfil FROM perfil GROUP BY perfil HAVING COUNT(*) > 1 UNION ALL "
               "SELECT alcan FROM acessorios GROUP BY alcan HAVING COUNT(*) > 1 UNION ALL "
               "SELECT produto FROM produtos GROUP BY produto HAVING COUNT(*) > 1 UNION ALL "
               "SELECT vidro FROM \"precos vidros\" GROUP BY vidro HAVING COUNT(*) > 1"_s;
        // A bar length must lie in (0, 9], and usarantigo holds 0 or -1, the same false and true
        // the formulas use.
        QTest::newRow("perfil sem peso ou barra")
            << u"SELECT perfil FROM perfil WHERE NOT (grama > 0) OR NOT (medida > 0) OR "
               "NOT (medida <= 9) OR peso IS NULL OR usarantigo NOT IN (0, -1)"_s;
        // The divisor must be positive and not one of three excluded values, and the orientation
        // must be one of three names.
        QTest::newRow("linha de perfil com divisão, barra ou grau inválidos")
            << u"SELECT sequencia FROM \"produtos/perfil\" WHERE NOT (\"divisao perfil\" > 0) OR "
               "\"divisao perfil\" IN (11111, 22222, 33333) OR NOT (tmbarra > 0) OR "
               "NOT (tmbarra <= 9) OR \"medida2 perfil\" IS NULL OR \"grau perfil\" NOT IN "
               "('Vertical', 'Horizontal', 'Kit Fixo')"_s;
        QTest::newRow("linha de acessório com tipo inválido")
            << u"SELECT \"codigo acessorio\" FROM \"produtos/acessorio\" WHERE tipo NOT IN "
               "('Horizontal', 'Vertical', 'Fixo')"_s;
        QTest::newRow("acessório sem embalagem, preço ou códigos")
            << u"SELECT alcan FROM acessorios WHERE NOT (\"quantidade final emb/rolo\" > 0) OR "
               "NOT (precocusto > 0) OR ipi IS NULL OR TRIM(alcoa) = '' OR TRIM(udineze) = '' OR "
               "TRIM(fermax) = '' OR \"un/pç/pr/Mt\" NOT IN ('UN','PÇ','PR','MT') OR "
               "\"pç/rolo/embg/pr\" NOT IN ('PÇ','ROLO','EMBG','PR') OR marca <> 'Alcan'"_s;
        QTest::newRow("vidro com preço abaixo do custo")
            << u"SELECT vidro FROM \"precos vidros\" WHERE NOT (\"Preco de custo\" > 0) OR "
               "NOT (\"Preco\" > \"Preco de custo\")"_s;
        QTest::newRow("vidro fora da lista de vidros")
            << u"SELECT vidro FROM \"precos vidros\" WHERE vidro NOT IN (SELECT vidro FROM vidros)"_s;
        QTest::newRow("preço de alumínio vazio")
            << u"SELECT 1 FROM \"precos aluminio\" WHERE NOT (tubolar > 0) OR NOT (solido > 0) OR "
               "NOT (\"sol/mat\" > 0) OR NOT (usinado > 0) OR NOT (\"Cm2\" > 0) OR NOT (\"Cm2_5\" > 0)"_s;
        // L, H and Q, which the formulas take from the item's measures, are absent from the
        // allowed names. A linked variable must keep its own name as its formula.
        QTest::newRow("variável com nome ou grupo inválido")
            << u"SELECT variavel FROM variaveis WHERE variavel NOT IN ('A','B','C','D','E','F','G',"
               "'I','J','K','M','N','O','P','R','S','T','U','V','X','Z') OR TRIM(observacao) = '' "
               "OR "
               "(ligacao <> ' ' AND formulav <> variavel)"_s;
        QTest::newRow("variável repetida no produto")
            << u"SELECT produto FROM variaveis GROUP BY produto, variavel HAVING COUNT(*) > 1"_s;
        // Each quote must point to an existing client and finish, use a client name that exists,
        // and have a date and a site. The first character of "ajuda produto" must be '0'.
        QTest::newRow("orçamento sem cliente ou acabamento")
            << u"SELECT \"sequencia vendas\" FROM vendas WHERE \"cliente vendas\" NOT IN "
               "(SELECT \"sequencia cliente\" FROM clientes) OR \"tipo pintura\" NOT IN "
               "(SELECT seq FROM \"precos anodizacao\") OR \"nome cliente\" NOT IN "
               "(SELECT \"nome cliente\" FROM clientes) OR SUBSTR(\"ajuda produto\", 1, 1) <> '0' "
               "OR \"data venda\" IS NULL OR TRIM(obra) = ''"_s;
        QTest::newRow("item sem orçamento, produto ou vidro")
            << u"SELECT \"sequencia item venda\" FROM \"itens vendas calculo\" WHERE "
               "\"codigo venda\" NOT IN (SELECT \"sequencia vendas\" FROM vendas) OR produto NOT "
               "IN "
               "(SELECT produto FROM produtos) OR vidro NOT IN (SELECT vidro FROM \"precos "
               "vidros\") "
               "OR NOT (\"qtde produto\" > 0) OR NOT (\"largura produto\" > 0) OR "
               "NOT (\"altura produto\" > 0)"_s;
        // LEFT JOINs turn a missing item or product variable into NULL, which is flagged. Each
        // item variable must agree with its item's product and quote and with the product's link
        // group.
        QTest::newRow("variável de item que não é do produto")
            << u"SELECT iv.sequencia FROM \"itens variavel\" iv LEFT JOIN \"itens vendas calculo\" "
               u"i "
               "ON i.\"sequencia item venda\" = iv.\"codigo item venda\" LEFT JOIN variaveis v ON "
               "v.produto = iv.produto AND v.variavel = iv.variavel WHERE i.produto IS NULL OR "
               "i.produto <> iv.produto OR i.\"codigo venda\" <> iv.\"codigo venda\" OR "
               "v.codigo IS NULL OR v.ligacao <> iv.ligacao"_s;
        // Each item must carry a row for every variable its product defines.
        QTest::newRow("item sem suas variáveis")
            << u"SELECT v.codigo FROM \"itens vendas calculo\" i JOIN variaveis v ON "
               "v.produto = i.produto WHERE NOT EXISTS (SELECT 1 FROM \"itens variavel\" iv WHERE "
               "iv.\"codigo item venda\" = i.\"sequencia item venda\" AND iv.variavel = v.variavel)"_s;
        QTest::newRow("sobra de perfil inexistente")
            << u"SELECT \"perfil sobras\" FROM sobras WHERE \"perfil sobras\" NOT IN "
               "(SELECT perfil FROM perfil) OR usado NOT IN (0, -1) OR NOT (\"Quilos sobras\" > 0)"_s;
    }
    void consistencia()
    {
        // The failure message lists the first column of every row that broke the rule.
        QFETCH(QString, sql);
        db::ResultadoDe<QSqlQuery> lida = db::consultar(db::ConexaoBanco::banco(), sql);
        VERIFICAR_OK(lida);
        QSqlQuery& q = *lida;
        QStringList achados;
        while (q.next())
            achados << q.value(0).toString();
        QVERIFY2(achados.isEmpty(), qPrintable(achados.join(u", ")));
    }

    // Every formula of the products is well formed over the letters that the
    // product binds: the item's measures and the product's own variables.
    void formulasBemFormadas()
    {
        // Collects every bad formula before failing, so one run reports them all.
        QStringList falhas;
        const auto produtos = linhas(u"SELECT produto FROM produtos"_s);
        for (const QVariantList& p : produtos) {
            const QString produto = p.at(0).toString();
            QHash<QString, double> valores{
                {u"L"_s, 1.5}, {u"H"_s, 2.1}, {u"Q"_s, 1}, {u"L2"_s, 0.5}, {u"H2"_s, 0.4}};
            for (const QVariantList& v :
                 linhas(u"SELECT variavel FROM variaveis WHERE produto = ?"_s, {produto}))
                valores.insert(v.at(0).toString(), 1.0);

            const QString sql =
                u"SELECT \"medida1 perfil\" FROM \"produtos/perfil\" WHERE \"produto perfil\" = ? "
                "UNION ALL SELECT \"qtde perfil\" FROM \"produtos/perfil\" WHERE \"produto "
                "perfil\" = ? "
                "UNION ALL SELECT \"medida1 vidro\" FROM \"produtos/vidros\" WHERE \"produto "
                "vidro\" = ? "
                "UNION ALL SELECT \"medida2 vidro\" FROM \"produtos/vidros\" WHERE \"produto "
                "vidro\" = ? "
                "UNION ALL SELECT \"qtde vidro\" FROM \"produtos/vidros\" WHERE \"produto vidro\" "
                "= ? "
                "UNION ALL SELECT \"qtde acessorio\" FROM \"produtos/acessorio\" WHERE "
                "\"produto acessorio\" = ? "
                "UNION ALL SELECT formulav FROM variaveis WHERE produto = ? "
                "UNION ALL SELECT ligacao FROM variaveis WHERE produto = ? AND ligacao <> ' '"_s;
            // The same product fills all eight placeholders of the union.
            const QVariantList params(8, produto);
            const auto formulas = linhas(sql, params);
            // A product with fewer than three formulas across all its tables is flagged.
            if (formulas.size() < 3)
                falhas << produto + u": poucas fórmulas";
            for (const QVariantList& f : formulas) {
                const QString texto = f.at(0).toString();
                Formula formula(texto, valores);
                if (!formula.valor())
                    falhas << produto + u": " + texto + u" (" + formula.erro() + u')';
                // A formula must use a decimal point and upper case. This is flagged on its own,
                // even when the text evaluated.
                if (texto.contains(u',') || texto != texto.toUpper())
                    falhas << produto + u": " + texto + u" (vírgula ou minúscula)";
            }
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }

    // The quotes, worked out item by item as the calculation reads them,
    // give positive cuts and panes no larger than the opening and whole
    // counts of pieces.
    void orcamentosDaoMedidasSensatas()
    {
        QStringList falhas;
        const auto itens = linhas(
            u"SELECT \"sequencia item venda\", \"codigo venda\", produto, \"largura produto\", "
            "\"altura produto\", \"qtde produto\", \"bandeira 1\", \"bandeira 2\" FROM "
            "\"itens vendas calculo\" ORDER BY \"sequencia item venda\""_s);
        // At least four items must exist, so the loop really checks something.
        QVERIFY(itens.size() >= 4);
        for (const QVariantList& it : itens) {
            const qint64 item = it.at(0).toLongLong();
            const QString produto = it.at(2).toString();
            const double L = it.at(3).toDouble();
            const double H = it.at(4).toDouble();
            const QString nome = produto + u" item " + QString::number(item) + u": ";
            // The letters come from the item row: L and H from width and height, Q from quantity,
            // and L2 and H2 from the two bandeira columns.
            QHash<QString, double> v{{u"L"_s, L},
                                     {u"H"_s, H},
                                     {u"Q"_s, it.at(5).toDouble()},
                                     {u"L2"_s, it.at(6).toDouble()},
                                     {u"H2"_s, it.at(7).toDouble()}};

            // Captures v by reference, so each call sees the variables bound so far. Every failure
            // is recorded with the item and the formula text.
            auto avaliar = [&](const QString& texto) -> std::optional<double> {
                Formula f(texto, v);
                const auto r = f.valor();
                if (!r)
                    falhas << nome + texto + u" (" + f.erro() + u')';
                return r;
            };

            // Variables: typed numbers first, then the link groups share
            // their expression among the members left at "0", then the
            // expressions in stored order.
            const auto vars = linhas(u"SELECT variavel, ligacao, formula FROM \"itens variavel\" "
                                     "WHERE \"codigo item venda\" = ? ORDER BY sequencia"_s,
                                     {item});
            // Typed non-zero numbers are bound first. A value of "0" is left for its link group to
            // fill.
            for (const QVariantList& r : vars) {
                bool numero = false;
                const double x = r.at(2).toString().toDouble(&numero);
                if (numero && r.at(2).toString() != u"0")
                    v.insert(r.at(0).toString(), x);
            }
            // A group is the link text of a member whose value is "0"; a single space means no
            // group.
            QSet<QString> grupos;
            for (const QVariantList& r : vars)
                if (r.at(1).toString() != u" " && r.at(2).toString() == u"0")
                    grupos.insert(r.at(1).toString());
            // Members are set to 0 first, so an expression that names them counts them as 0. The
            // group text is then split evenly: with L = 1.5, group "L-0.1" shared by two members
            // gives (1.5-0.1)/2 = 0.7 each. A share that is not positive is flagged, and a failed
            // evaluation binds 0.
            for (const QString& g : std::as_const(grupos)) {
                QStringList membros;
                for (const QVariantList& r : vars)
                    if (r.at(1).toString() == g && r.at(2).toString() == u"0")
                        membros << r.at(0).toString();
                for (const QString& m : std::as_const(membros))
                    v.insert(m, 0);
                const auto parte = avaliar(u'(' + g + u")/" + QString::number(membros.size()));
                if (parte && !(*parte > 0))
                    falhas << nome + u"grupo " + g + u" resulta em " + QString::number(*parte);
                for (const QString& m : std::as_const(membros))
                    v.insert(m, parte.value_or(0));
            }
            // Unlinked variables whose text is not a number are evaluated in stored order, so each
            // one can use those evaluated before it.
            for (const QVariantList& r : vars) {
                bool numero = false;
                r.at(2).toString().toDouble(&numero);
                if (r.at(1).toString() == u" " && !numero)
                    if (const auto x = avaliar(r.at(2).toString()))
                        v.insert(r.at(0).toString(), *x);
            }
            // Every variable must end up bound to a positive value, typed ones included.
            for (const QVariantList& r : vars)
                if (!v.contains(r.at(0).toString()) || !(v.value(r.at(0).toString()) > 0))
                    falhas << nome + u"variável " + r.at(0).toString() + u" sem valor positivo";

            for (const QVariantList& l :
                 linhas(u"SELECT \"perfil produto\", \"medida1 perfil\", \"medida2 perfil\", "
                        "\"divisao perfil\", \"qtde perfil\" FROM \"produtos/perfil\" WHERE "
                        "\"produto perfil\" = ?"_s,
                        {produto})) {
                // A failed evaluation was already recorded by avaliar, so the line is skipped
                // instead of being reported twice.
                const auto medida = avaliar(l.at(1).toString());
                const auto qtde = avaliar(l.at(4).toString());
                if (!medida || !qtde)
                    continue;
                // Cut = (medida1 - medida2) / divisao. For example, medida1 2.1, medida2 0.05 and
                // divisao 2 give 1.025. The cut must lie in (0.05, 9], and the count must be a
                // whole number of at least 1.
                const double corte = (*medida - l.at(2).toDouble()) / l.at(3).toDouble();
                if (!(corte > 0.05 && corte <= 9) || !(*qtde >= 1) || !inteiro(*qtde))
                    falhas << nome + l.at(0).toString() + u" corte " + QString::number(corte) +
                                  u" x " + QString::number(*qtde);
            }
            int vidros = 0;
            for (const QVariantList& l :
                 linhas(u"SELECT \"medida1 vidro\", \"medida2 vidro\", \"qtde vidro\" FROM "
                        "\"produtos/vidros\" WHERE \"produto vidro\" = ?"_s,
                        {produto})) {
                // A pane must be wider than 0.1 but no wider than L, taller than 0.1 but no taller
                // than H, and its count must be whole.
                const auto w = avaliar(l.at(0).toString());
                const auto h = avaliar(l.at(1).toString());
                const auto q = avaliar(l.at(2).toString());
                if (!w || !h || !q)
                    continue;
                ++vidros;
                if (!(*w > 0.1 && *w <= L) || !(*h > 0.1 && *h <= H) || !(*q >= 1) || !inteiro(*q))
                    falhas << nome + u"vidro " + QString::number(*w) + u" x " +
                                  QString::number(*h) + u" x " + QString::number(*q);
            }
            // Only panes whose three formulas evaluated are counted, so an item left with none is
            // flagged.
            if (vidros == 0)
                falhas << nome + u"sem vidro";
            // Accessory quantities must be positive, but unlike piece counts they may be
            // fractional.
            for (const QVariantList& l :
                 linhas(u"SELECT \"descricao acessorio\", \"qtde acessorio\" FROM "
                        "\"produtos/acessorio\" WHERE \"produto acessorio\" = ?"_s,
                        {produto}))
                if (const auto u = avaliar(l.at(1).toString()); u && !(*u > 0))
                    falhas << nome + l.at(0).toString() + u" quantidade " + QString::number(*u);
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }

    void figurasSaoImagens()
    {
        QImage logo;
        // The stored logo must decode as an image and have exactly this size.
        QVERIFY(logo.loadFromData(
            db::escalar(db::ConexaoBanco::banco(), u"SELECT logotipo FROM \"configurações\""_s)
                .valor()
                .toByteArray()));
        QCOMPARE(logo.size(), QSize(604, 97));
        const auto figuras = linhas(u"SELECT produto, \"Figura\" FROM produtos UNION ALL "
                                    "SELECT perfil, figura FROM perfil"_s);
        // Every product and profile figure stored in the database must decode, and the failure
        // names the one that did not.
        for (const QVariantList& p : figuras) {
            QImage img;
            QVERIFY2(img.loadFromData(p.at(1).toByteArray()), qPrintable(p.at(0).toString()));
        }
        // The calculation takes each product's report figure from the shipped
        // picture folder, with "naodisponivel" for a product without one.
        const QDir jpg(QStringLiteral(KORVALD_SOURCE_DIR "/data/jpg"));
        // "naodisponivel" is checked along with one file per product name.
        QStringList nomes{u"naodisponivel"_s};
        for (const QVariantList& p : linhas(u"SELECT produto FROM produtos"_s))
            nomes << p.at(0).toString();
        for (const QString& n : nomes) {
            QImage img;
            // Each picture is looked up as the name plus ".jpg" in that folder.
            QVERIFY2(img.load(jpg.filePath(n + u".jpg"_s)), qPrintable(n));
        }
    }

    // A database that already holds data is left untouched.
    void recusaBancoComDados()
    {
        const qint64 antes = contar(u"SELECT COUNT(*) FROM perfil"_s);
        // A fill is tried on the shared database, which already holds data. It must be refused
        // with a message containing "vazio", and the profile count must be unchanged.
        const db::Resultado preenchido = demo::preencherDemo(db::ConexaoBanco::banco());
        QVERIFY(!preenchido);
        QVERIFY(preenchido.mensagem().contains(u"vazio"));
        QCOMPARE(contar(u"SELECT COUNT(*) FROM perfil"_s), antes);
    }

    // A failure half-way leaves nothing behind.
    void falhaNaoDeixaMetade()
    {
        // Uses its own file and connection name, so the shared database is not touched.
        const QString nome = u"demo-falha"_s;
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(u"falha.db"_s);
        // Creates a file holding only the schema, with empty tables.
        QVERIFY(db::criarArquivoBanco(arquivo, nullptr));
        {
            QSqlDatabase b = db::abrirParaTeste(arquivo, nome);
            QVERIFY(b.isOpen());
            // The quotes are written last: without their table the fill fails.
            QVERIFY(db::executar(b, u"DROP TABLE \"itens variavel\""_s));
            const db::Resultado preenchido = demo::preencherDemo(b);
            QVERIFY(!preenchido);
            QVERIFY2(preenchido.mensagem().contains(u"itens variavel"),
                     qPrintable(preenchido.mensagem()));
            // Tables written before the failure are empty again, so the fill is undone as a whole.
            QCOMPARE(db::escalar(b, u"SELECT COUNT(*) FROM perfil"_s).valor().toLongLong(), 0);
            QCOMPARE(db::escalar(b, u"SELECT COUNT(*) FROM produtos"_s).valor().toLongLong(), 0);
        }
        // Closed only after b has gone out of scope, so the named connection is no longer held.
        db::fecharArquivo(nome);
    }

private:
    // The one database shared by all tests in this class.
    std::unique_ptr<db::BancoTemporario> banco_;
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
