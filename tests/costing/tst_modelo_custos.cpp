// Model-based run of the bar orders and the cost detail: random sequences of
// user actions through the real widgets, and after every action the database
// compared row by row with what the user would expect stored, and the record
// on screen with the one the window says is current. Fixed seeds; the number
// of actions comes from KORVALD_MODELO_ACOES (shared by the seeds).
#include "apoio.h"
#include "costing/frmcustodetalhe.h"
#include "costing/frmpedido.h"
#include "db/bancoteste.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every query in this file goes through the connection that db::ConexaoBanco hands out, so the
// checks read the same database the windows write to.
QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// Renders a number with six decimals so stored and expected values compare as text; for example,
// 5.4 becomes "5.400000".
QString fmt(double v)
{
    return QString::number(v, 'f', 6);
}

// A profile as the model needs it: its species, trimmed and in capitals, and its grams, which are
// multiplied by the bar length to give kg per bar.
struct PerfilM {
    QString especie;
    double grama = 0;
};

// One order line. kgBarra is tamanho times the profile's grama, and kgTotal is kgBarra times qtde.
struct LinhaM {
    QString perfil;
    double qtde = 0, tamanho = 0, kgBarra = 0, kgTotal = 0;
};

// An order as it is expected in the pedido table. The totals and valor are kept as the text
// ui::medidaBr produces, because they are compared with the stored columns as strings.
struct PedidoM {
    QString cliente, cor, valor, solido, tubular, usinado, cmNatural, geral;
    QList<LinhaM> linhas; // in stored order
};

// The amounts typed in the cost detail, in the order of their columns.
const QStringList kCamposCusto{u"reaisdia"_s,     u"dia"_s,          u"reaishora"_s, u"hora"_s,
                               u"gastosoutros"_s, u"kgbruto"_s,      u"kgliquido"_s, u"m2obra"_s,
                               u"icm"_s,          u"gastodiversos"_s};

// What a user expects stored.
struct Modelo {
    // The same PerfilM is stored under both keys, so a line typed with the old code (ANT3) is
    // weighed like P3.
    std::map<QString, PerfilM> perfis;    // by code and by old code, in capitals
    std::map<qint64, double> acabamentos; // seq -> price per kg
    // Prices per kg by species group, read from the first row of "precos aluminio"; pCm comes from
    // the "sol/mat" column.
    double pSolido = 0, pTubular = 0, pUsinado = 0, pCm = 0;
    std::map<qint64, PedidoM> pedidos;
    // Starts as one zero for each cost field, which is what the model expects before anything has
    // been saved.
    QList<double> gastos = QList<double>(kCamposCusto.size(), 0.0);

    // Looks up the typed code after trimming and capitalising it, so "ant3" and " P3 " both match.
    // Returns null for unknown or empty codes.
    const PerfilM* perfil(const QString& codigo) const
    {
        const auto it = perfis.find(codigo.trimmed().toUpper());
        return it == perfis.end() ? nullptr : &it->second;
    }

    // The totals of the order from its lines, with the finish of the list
    // text `cor` (stored only when it is priced).
    void recalcular(PedidoM& p, const QString& cor) const
    {
        // The running kg of the solid, tubular, machined and natural/CM groups, and g for the
        // overall total. A line whose profile is unknown or has another species adds only to g.
        double s = 0, t = 0, u = 0, c = 0, g = 0;
        for (const LinhaM& l : std::as_const(p.linhas)) {
            const PerfilM* pf = perfil(l.perfil);
            const QString e = pf ? pf->especie : QString();
            if (e == u"SOL"_s)
                s += l.kgTotal;
            else if (e == u"TUB"_s)
                t += l.kgTotal;
            else if (e == u"UZIN"_s)
                u += l.kgTotal;
            else if (e == u"SOLNAT"_s || e == u"SOL/CM"_s)
                c += l.kgTotal;
            // Every line counts toward the overall total, whatever its species.
            g += l.kgTotal;
        }
        p.solido = ui::medidaBr(s);
        p.tubular = ui::medidaBr(t);
        p.usinado = ui::medidaBr(u);
        p.cmNatural = ui::medidaBr(c);
        p.geral = ui::medidaBr(g);
        // The finish sequence number is the first space-separated word of the list text: "1 -
        // Natural - - - Anodizado" gives 1. An empty text fails to convert, so it is treated as
        // not priced.
        bool ok = false;
        const qint64 seq = cor.section(u' ', 0, 0).toLongLong(&ok);
        const auto a = ok ? acabamentos.find(seq) : acabamentos.end();
        // When the finish is unknown, the totals above are already updated but cor and valor keep
        // their previous values.
        if (a == acabamentos.end())
            return;
        // The finish price is charged only on s+t+u, while the metal price also covers the
        // natural/CM kg. For example, with finish 2 (price 35) and u = 4.8, rsAnod = 168.
        const double rsTotal = pSolido * s + pTubular * t + pUsinado * u + pCm * c;
        const double rsAnod = a->second * (s + t + u);
        p.cor = cor;
        p.valor = ui::medidaBr(rsAnod + rsTotal);
    }

    // Builds the expected dump in the same layout as pedidosNoBanco(). Since std::map iterates in
    // ascending order, orders come out in the same order as ORDER BY "numero pedido", each
    // followed by its lines indented by two spaces.
    QStringList linhasPedidos() const
    {
        QStringList r;
        for (const auto& [n, p] : pedidos) {
            r << QStringList{QString::number(n), p.cliente, p.cor,       p.valor, p.solido,
                             p.tubular,          p.usinado, p.cmNatural, p.geral}
                     .join(u'|');
            for (const LinhaM& l : p.linhas)
                r << u"  "_s + QStringList{QString::number(n), l.perfil,       fmt(l.qtde),
                                           fmt(l.tamanho),     fmt(l.kgBarra), fmt(l.kgTotal)}
                                   .join(u'|');
        }
        return r;
    }
    // A single line joining the ten cost values. It therefore expects exactly one gastos row for
    // sale '1'.
    QStringList linhasGastos() const
    {
        QStringList v;
        for (double d : gastos)
            v << fmt(d);
        return {v.join(u'|')};
    }
};

// Dumps the orders in the layout of Modelo::linhasPedidos(): each header, then that order's lines
// in stored sequence, then any line whose order no longer exists.
QStringList pedidosNoBanco()
{
    QStringList r;
    QSqlQuery q =
        db::consultar(banco(),
                      u"SELECT \"numero pedido\", \"nome cliente\", \"cor anodizacao\", "
                      u"\"valor total anodizacao\", \"total solido\", \"total tubolar\", "
                      u"\"total usinado\", \"total cmnatural\", \"total geral\" FROM pedido "
                      u"ORDER BY \"numero pedido\""_s)
            .valor();
    // All headers are read first, and only then are the lines queried order by order. The output
    // still pairs each header with its lines.
    QList<qint64> numeros;
    QStringList cabecalhos;
    while (q.next()) {
        QStringList c;
        // The nine header columns are compared as the database returns them as text, matching the
        // medidaBr strings the model keeps.
        for (int i = 0; i < 9; ++i)
            c << q.value(i).toString();
        numeros << q.value(0).toLongLong();
        cabecalhos << c.join(u'|');
    }
    for (int i = 0; i < numeros.size(); ++i) {
        r << cabecalhos.at(i);
        QSqlQuery l = db::consultar(banco(),
                                    u"SELECT \"numero pedido\", \"Perfil\", quantidade, tamanho, "
                                    u"\"kg/b\", \"kg total\" FROM \"itens pedido\" WHERE "
                                    u"\"numero pedido\" = ? ORDER BY \"sequencia itens pedido\""_s,
                                    {numeros.at(i)})
                          .valor();
        while (l.next())
            r << u"  "_s + QStringList{l.value(0).toString(),      l.value(1).toString(),
                                       fmt(l.value(2).toDouble()), fmt(l.value(3).toDouble()),
                                       fmt(l.value(4).toDouble()), fmt(l.value(5).toDouble())}
                               .join(u'|');
    }
    // Lines of no order.
    QSqlQuery orfas =
        db::consultar(banco(),
                      u"SELECT \"numero pedido\", \"Perfil\" FROM \"itens pedido\" WHERE \"numero "
                      u"pedido\" NOT IN (SELECT \"numero pedido\" FROM pedido)"_s)
            .valor();
    // The model never produces "órfã" entries, so any line left behind by a deleted order shows up
    // as a difference.
    while (orfas.next())
        r << u"órfã "_s + orfas.value(0).toString() + u'|' + orfas.value(1).toString();
    return r;
}

// Reads the ten cost fields of sale '1', quoting each column name through db::id. Zero rows or
// more than one row differ from the model's single line.
QStringList gastosNoBanco()
{
    QStringList r;
    QSqlQuery q = db::consultar(
                      banco(), u"SELECT "_s +
                                   [] {
                                       QStringList c;
                                       for (const QString& n : kCamposCusto)
                                           c << db::id(n);
                                       return c.join(u", "_s);
                                   }() +
                                   u" FROM gastos WHERE numerovenda = '1'"_s)
                      .valor();
    // Each cost value is formatted with fmt() so it compares with the model's doubles even when
    // the column comes back as text.
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < kCamposCusto.size(); ++i)
            v << fmt(q.value(i).toDouble());
        r << v.join(u'|');
    }
    return r;
}

// The lines of `a` not in `b` and of `b` not in `a`, for the report.
QString diferenca(const QStringList& banco, const QStringList& modelo)
{
    // Each side is checked for membership in the other, so duplicates and order are ignored here.
    QString r;
    for (const QString& l : banco)
        if (!modelo.contains(l))
            r += u"  no banco, não no modelo: "_s + l + u'\n';
    for (const QString& l : modelo)
        if (!banco.contains(l))
            r += u"  no modelo, não no banco: "_s + l + u'\n';
    // Both sides hold the same set of lines, yet the lists still differed, which can only come
    // from order or repetition.
    if (r.isEmpty())
        r = u"  mesma linhas em outra ordem ou repetidas\n"_s;
    return r;
}

} // namespace

// Each seed runs one random sequence of actions against a fresh temporary database. init() builds
// the database and the model to match, and rodar() drives the widgets and updates the model. After
// each action, conferir() compares the database, the current order, and the fields on screen with
// the model.
class TestModeloCustos : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void acoesAleatorias_data();
    void acoesAleatorias();

private:
    // One run; false (with *falha) at the first difference.
    bool rodar(quint32 semente, int acoes, QString* falha);
    void abrirPedido();
    void abrirCusto();
    bool conferir(const QString& acao, QString* falha);

    // Finds a named child control, and aborts the whole run with qFatal when it is missing instead
    // of failing one row.
    template <typename T> T* filho(QWidget* w, const QString& nome)
    {
        auto* c = w->findChild<T*>(nome);
        if (!c)
            qFatal("controle ausente: %s", qPrintable(nome));
        return c;
    }

    // Destroyed last in cleanup(), after the windows that were created against it.
    std::unique_ptr<db::BancoTemporario> banco_;
    // Dialogs are scripted through this object: the answers are queued before an action and the
    // messages are recorded, which lets esperaMensagem_ check that a refusal was shown.
    ui::DialogosRoteiro dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;
    std::unique_ptr<costing::frmPedido> pedido_;
    std::unique_ptr<costing::frmcustodetalhe> custo_;
    Modelo m_;
    QStringList historico_;
    // Expectations of the last action on the windows.
    std::optional<qint64> atualEsperado_;
    bool conferirTela_ = false;  // the order's fields were just loaded
    bool conferirCusto_ = false; // the cost inputs were just loaded or saved
    // Set when the model expects the action to be refused, so a message must have been shown.
    bool esperaMensagem_ = false;
};

// The order of setup is: temporary database, example data, dialog scope, example costs, extra
// profiles and a finish, then the model read back from those tables, and finally two orders
// written from the model, so that database and model start equal.
void TestModeloCustos::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QSqlDatabase b = banco_->banco();
    QVERIFY(obrateste::preencher(b));
    // A fresh script for every test row, so answers left over from a previous seed are not reused.
    dialogos_ = ui::DialogosRoteiro();
    escopo_ = std::make_unique<ui::DialogosNoEscopo>(&dialogos_);
    QVERIFY(apoio::calcularExemplo());

    // More profiles (P1 SOL and P2 NAT come with the example workshop) and a
    // second finish.
    const struct {
        int chave;
        const char16_t* perfil;
        const char16_t* antigo;
        double grama;
        const char16_t* especie;
    } perfis[] = {{3, u"P3", u"ANT3", 1.2, u"TUB"},
                  {4, u"P4", u"", 0.8, u"UZIN"},
                  {5, u"P5", u"", 0.9, u"SOLNAT"}};
    for (const auto& p : perfis)
        QVERIFY(obrateste::inserir(b, u"perfil"_s,
                                   {{u"codigo perfil"_s, p.chave},
                                    {u"perfil"_s, QString::fromUtf16(p.perfil)},
                                    {u"perfilantigo"_s, QString::fromUtf16(p.antigo)},
                                    {u"grama"_s, p.grama},
                                    {u"especie"_s, QString::fromUtf16(p.especie)}}));
    // Finish seq 2 (Preto, 35 per kg) gives the finish combo a second priced entry to move
    // between.
    QVERIFY(obrateste::inserir(b, u"precos anodizacao"_s,
                               {{u"seq"_s, 2},
                                {u"Anodização/Pintura"_s, u"Pintura"_s},
                                {u"cor"_s, u"Preto"_s},
                                {u"ral"_s, u"9005"_s},
                                {u"Preço"_s, 35}}));

    // The model's profiles, finishes and metal prices are read back from the database rather than
    // restated, so they follow whatever the example data holds.
    m_ = Modelo();
    QSqlQuery q =
        db::consultar(b, u"SELECT perfil, perfilantigo, grama, especie FROM perfil"_s).valor();
    while (q.next()) {
        // The species is trimmed and capitalised, because recalcular compares it with exact
        // capitalised strings such as "SOL" and "UZIN".
        const PerfilM p{q.value(3).toString().trimmed().toUpper(), q.value(2).toDouble()};
        m_.perfis[q.value(0).toString().toUpper()] = p;
        if (!q.value(1).toString().trimmed().isEmpty())
            m_.perfis[q.value(1).toString().trimmed().toUpper()] = p;
    }
    QSqlQuery a = db::consultar(b, u"SELECT seq, \"Preço\" FROM \"precos anodizacao\""_s).valor();
    while (a.next())
        m_.acabamentos[a.value(0).toLongLong()] = a.value(1).toDouble();
    QSqlQuery p =
        db::consultar(b, u"SELECT solido, tubolar, usinado, \"sol/mat\" FROM \"precos aluminio\""_s)
            .valor();
    QVERIFY(p.next());
    m_.pSolido = p.value(0).toDouble();
    m_.pTubular = p.value(1).toDouble();
    m_.pUsinado = p.value(2).toDouble();
    m_.pCm = p.value(3).toDouble();

    // Two stored orders: one as the window stores it, one whose finish has
    // left the list since (its stored value stays as it is).
    auto linha = [this](const QString& perfil, double q, double t) {
        LinhaM l{perfil, q, t, 0, 0};
        l.kgBarra = t * m_.perfil(perfil)->grama;
        l.kgTotal = l.kgBarra * q;
        return l;
    };
    PedidoM um;
    um.cliente = u"Ana"_s;
    // ANT3 is stored under its old code, so the second line weighs 4.5 × 1.2 = 5.4 kg per bar and
    // 5.4 kg in total.
    um.linhas = {linha(u"P1"_s, 2, 6), linha(u"ANT3"_s, 1, 4.5)};
    m_.recalcular(um, u"1 - Natural - - - Anodizado"_s);
    PedidoM dois;
    dois.cliente = u"Bruno"_s;
    // Order 2 weighs P4 3 × (2 × 0.8) = 4.8 kg machined and P5 1 × (3 × 0.9) = 2.7 kg natural,
    // which makes 7.5 kg overall.
    dois.linhas = {linha(u"P4"_s, 3, 2), linha(u"P5"_s, 1, 3)};
    // The empty finish leaves cor and valor unset, so only the totals are filled. The next two
    // lines then set a finish that is not in the list, with a value that no recalculation
    // produces.
    m_.recalcular(dois, {});
    dois.cor = u"9 - Bronze - - - Anodizado"_s;
    dois.valor = u"999,000"_s;
    m_.pedidos[1] = um;
    m_.pedidos[2] = dois;
    // The rows are inserted from the model itself, so the first conferir starts with the database
    // equal to the model.
    for (const auto& [n, pd] : m_.pedidos) {
        QVERIFY(obrateste::inserir(b, u"pedido"_s,
                                   {{u"numero pedido"_s, n},
                                    {u"nome cliente"_s, pd.cliente},
                                    {u"cor anodizacao"_s, pd.cor},
                                    {u"valor total anodizacao"_s, pd.valor},
                                    {u"total solido"_s, pd.solido},
                                    {u"total tubolar"_s, pd.tubular},
                                    {u"total usinado"_s, pd.usinado},
                                    {u"total cmnatural"_s, pd.cmNatural},
                                    {u"total geral"_s, pd.geral}}));
        for (const LinhaM& l : pd.linhas)
            QVERIFY(obrateste::inserir(b, u"itens pedido"_s,
                                       {{u"numero pedido"_s, n},
                                        {u"Perfil"_s, l.perfil},
                                        {u"quantidade"_s, l.qtde},
                                        {u"tamanho"_s, l.tamanho},
                                        {u"kg/b"_s, l.kgBarra},
                                        {u"kg total"_s, l.kgTotal}}));
    }
    // Messages shown during setup are cleared, so they cannot satisfy a later esperaMensagem_
    // check.
    dialogos_.limpar();
    historico_.clear();
    atualEsperado_.reset();
    conferirTela_ = conferirCusto_ = esperaMensagem_ = false;
}

void TestModeloCustos::cleanup()
{
    // The windows go first, while the dialog scope and temporary database they were created under
    // still exist.
    pedido_.reset();
    custo_.reset();
    escopo_.reset();
    banco_.reset();
}

void TestModeloCustos::abrirPedido()
{
    pedido_ = std::make_unique<costing::frmPedido>();
    pedido_->show();
}

void TestModeloCustos::abrirCusto()
{
    custo_ = std::make_unique<costing::frmcustodetalhe>();
    custo_->show();
}

// Four fixed seeds make every failure reproducible from the seed and the action list in the
// report.
void TestModeloCustos::acoesAleatorias_data()
{
    QTest::addColumn<quint32>("semente");
    for (quint32 s : {1u, 2u, 3u, 4u})
        QTest::addRow("semente %u", s) << s;
}

void TestModeloCustos::acoesAleatorias()
{
    QFETCH(quint32, semente);
    bool ok = false;
    // Any unset, non-numeric or non-positive value falls back to 400.
    int total = qEnvironmentVariableIntValue("KORVALD_MODELO_ACOES", &ok);
    if (!ok || total <= 0)
        total = 400;
    // The total is split among the four seeds, rounding up: 400 gives 100 actions each, and 5
    // gives 2.
    const int acoes = (total + 3) / 4;
    QString falha;
    if (!rodar(semente, acoes, &falha))
        QFAIL(qPrintable(falha));
}

// Records the action, then checks in turn: the stored orders, the stored costs, the expected
// message, the current number, the lines grid, and finally the order and cost fields when the last
// action loaded them. The first mismatch returns false with a report that includes every action so
// far.
bool TestModeloCustos::conferir(const QString& acao, QString* falha)
{
    historico_ << acao;
    // The report numbers the action by its position in historico_, which is the count of checked
    // actions, not the loop step.
    auto relatar = [&](const QString& oque) {
        *falha = u"\nDiferença após a ação %1 (%2):\n"_s.arg(historico_.size()).arg(acao) + oque +
                 u"Ações até aqui:\n  "_s + historico_.join(u"\n  "_s);
        return false;
    };
    const QStringList bp = pedidosNoBanco();
    const QStringList mp = m_.linhasPedidos();
    if (bp != mp)
        return relatar(u"Pedidos gravados:\n"_s + diferenca(bp, mp));
    const QStringList bg = gastosNoBanco();
    const QStringList mg = m_.linhasGastos();
    if (bg != mg)
        return relatar(u"Gastos da obra:\n"_s + diferenca(bg, mg));
    // This only checks that some message was recorded. dialogos_ is cleared before each action, so
    // it must come from this one.
    if (esperaMensagem_ && dialogos_.mensagens.isEmpty())
        return relatar(u"A ação foi recusada sem uma mensagem.\n"_s);

    costing::frmPedido* j = pedido_.get();
    if (atualEsperado_ && j->numeroAtual() != *atualEsperado_)
        return relatar(
            u"O pedido atual é %1; o esperado, %2.\n"_s.arg(j->numeroAtual()).arg(*atualEsperado_));
    // The grid and fields are compared only for a stored current order. While an inclusion is
    // pending, or when the number is 0, there is nothing stored to match.
    if (!j->inclusaoPendente() && j->numeroAtual() > 0) {
        const auto it = m_.pedidos.find(j->numeroAtual());
        if (it == m_.pedidos.end())
            return relatar(u"O pedido atual %1 não existe.\n"_s.arg(j->numeroAtual()));
        const PedidoM& p = it->second;
        // The lines grid: newest first.
        auto* grade = filho<QTableWidget>(j, u"grditenspedido"_s);
        QStringList tela, esperado;
        for (int r = 0; r < grade->rowCount(); ++r)
            tela << grade->item(r, 0)->text() + u' ' + grade->item(r, 1)->text() + u' ' +
                        grade->item(r, 2)->text();
        // The model keeps lines in stored order and the grid shows them newest first, so the
        // expectation is built backwards: grid row r is model line n-1-r.
        for (qsizetype i = p.linhas.size() - 1; i >= 0; --i)
            esperado << p.linhas.at(i).perfil + u' ' + ui::numeroBrLivre(p.linhas.at(i).qtde) +
                            u' ' + ui::medidaBr(p.linhas.at(i).tamanho);
        if (tela != esperado)
            return relatar(
                u"Linhas na tela: %1\nlinhas do pedido %2: %3\n"_s.arg(tela.join(u", "_s))
                    .arg(j->numeroAtual())
                    .arg(esperado.join(u", "_s)));
        // The number and customer fields are compared only after actions that load an order.
        // Otherwise the user's unsaved typing may legitimately differ.
        if (conferirTela_) {
            const QString num = apoio::campo(j, u"txtnumpedido"_s)->text();
            const QString cli = filho<QComboBox>(j, u"cboclientes"_s)->currentText();
            if (num != QString::number(j->numeroAtual()) || cli != p.cliente)
                return relatar(u"A tela mostra o pedido %1 de \"%2\"; o atual é %3 de \"%4\".\n"_s
                                   .arg(num, cli)
                                   .arg(j->numeroAtual())
                                   .arg(p.cliente));
        }
    }
    if (custo_) {
        // conferirCusto_ is part of the loop condition, so the whole field check is skipped unless
        // the cost window was just loaded or saved. Empty or unreadable fields count as 0.
        for (int i = 0; i < kCamposCusto.size() && conferirCusto_; ++i) {
            const double tela =
                ui::lerNumeroBr(apoio::campo(custo_.get(), kCamposCusto.at(i))->text())
                    .value_or(0.0);
            if (fmt(tela) != fmt(m_.gastos.at(i)))
                return relatar(u"O custo mostra %1 = %2; gravado %3.\n"_s.arg(kCamposCusto.at(i))
                                   .arg(fmt(tela), fmt(m_.gastos.at(i))));
        }
    }
    return true;
}

// Opens both windows, checks the initial state against the lowest stored order, then performs
// `acoes` random actions. Each action first captures the window's state, then acts through the
// real widgets, mirrors the expected effect in m_, and calls conferir().
bool TestModeloCustos::rodar(quint32 semente, int acoes, QString* falha)
{
    QRandomGenerator rnd(semente);
    // Picks one entry of a list uniformly with the run's generator. The list must not be empty.
    auto um = [&rnd](const QStringList& l) { return l.at(int(rnd.bounded(quint32(l.size())))); };
    abrirPedido();
    abrirCusto();
    conferirTela_ = true;
    conferirCusto_ = true;
    // On opening, the window is expected to show the lowest order number, or 0 when there are
    // none.
    atualEsperado_ = m_.pedidos.empty() ? 0 : m_.pedidos.begin()->first;
    if (!conferir(u"abrir as janelas"_s, falha)) {
        falha->prepend(u"semente %1"_s.arg(semente));
        return false;
    }

    // The input pools mix valid entries with empty, blank, lower-case, unknown, zero, negative and
    // non-numeric ones. This exercises both the accepted and the refused paths.
    const QStringList clientes{u"Ana"_s, u"Carla"_s, u"José d'Arc"_s, u""_s, u"  "_s};
    const QStringList perfis{u"P1"_s, u"p2"_s, u"P3"_s, u"ant3"_s,
                             u"P4"_s, u"P5"_s, u"XX"_s, u""_s};
    const QStringList qtdes{u"1"_s, u"2"_s, u"3"_s, u"1,5"_s, u"0"_s, u"-1"_s, u"abc"_s, u""_s};
    const QStringList tamanhos{u"6"_s, u"4,5"_s, u"2"_s, u"8,999"_s, u"9"_s,
                               u"0"_s, u"-2"_s,  u"x"_s, u""_s};
    const QStringList quantias{u"0"_s, u"12"_s, u"3,5"_s, u"150"_s, u"80,25"_s, u""_s};
    // The order number current when an inclusion began. Cancelar is expected to return to it.
    qint64 lembrado = 0;

    for (int passo = 0; passo < acoes; ++passo) {
        costing::frmPedido* j = pedido_.get();
        // The script and the check flags are reset for each step, so expectations never leak from
        // the previous action.
        dialogos_.limpar();
        dialogos_.respostas.clear();
        dialogos_.entradas.clear();
        conferirTela_ = false;
        conferirCusto_ = false;
        esperaMensagem_ = false;
        // The state before the action, which the expectations below are based on.
        const bool pend = j->inclusaoPendente();
        const qint64 atual = j->numeroAtual();
        const bool grade = filho<QWidget>(j, u"fraGrid"_s)->isVisibleTo(j);
        auto* cor = filho<QComboBox>(j, u"CBOCor"_s);
        const QString clienteTela = filho<QComboBox>(j, u"cboclientes"_s)->currentText().trimmed();
        // By default the current order is expected to stay the same. Actions that move it
        // overwrite this.
        std::optional<qint64> esperado = atual;
        QList<qint64> chaves;
        for (const auto& kv : m_.pedidos)
            chaves << kv.first;
        // This is null while an inclusion is pending or when the current number has no stored
        // order. Line edits then have no model order to change.
        PedidoM* pedidoAtual = m_.pedidos.count(atual) && !pend ? &m_.pedidos.at(atual) : nullptr;

        // A new order saved from the fields: the model's part of Gravar.
        auto gravarNovo = [&]() -> qint64 {
            // The new number is one past the highest key, or 1 when no orders exist. chaves is
            // ascending because it is copied from the map.
            const qint64 n = chaves.isEmpty() ? 1 : chaves.last() + 1;
            PedidoM p;
            p.cliente = clienteTela;
            m_.recalcular(p, cor->currentText());
            m_.pedidos[n] = p;
            return n;
        };
        // The line typed, as the user expects it judged.
        auto linhaValida = [&](const QString& perfil, const QString& q,
                               const QString& t) -> std::optional<LinhaM> {
            // A line is accepted only with a positive quantity, a length above 0 and below 9, and
            // a known non-blank profile. For example, "8,999" passes while "9", "0" and "x" are
            // refused.
            const auto nq = ui::lerNumeroBr(q);
            const auto nt = ui::lerNumeroBr(t);
            const PerfilM* pf = m_.perfil(perfil);
            if (!nq || !nt || *nq <= 0 || *nt <= 0 || *nt >= 9 || perfil.trimmed().isEmpty() || !pf)
                return std::nullopt;
            // The line keeps the typed code in capitals, for example "ANT3", rather than the
            // profile's current code.
            LinhaM l{perfil.trimmed().toUpper(), *nq, *nt, 0, 0};
            l.kgBarra = *nt * pf->grama;
            l.kgTotal = l.kgBarra * *nq;
            return l;
        };
        auto digitarLinha = [&](const QString& p, const QString& q, const QString& t) {
            apoio::digitar(j, u"txtperfil"_s, p);
            apoio::digitar(j, u"txtqtde"_s, q);
            apoio::digitar(j, u"txttamanho"_s, t);
        };
        // Clicks the first cell of grid row r to select the line that the following Alt or Exc
        // acts on.
        auto clicarLinha = [&](int r) {
            auto* g = filho<QTableWidget>(j, u"grditenspedido"_s);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                              g->visualItemRect(g->item(r, 0)).center());
        };

        QString acao;
        const quint32 sorte = rnd.bounded(100u);
        if (sorte < 12) {
            const int k = int(rnd.bounded(4u));
            const char16_t* nomes[] = {u"Primeiro", u"Anterior", u"Próximo", u"Último"};
            acao = QString::fromUtf16(nomes[k]);
            if (k == 0)
                j->Primeiro();
            else if (k == 1)
                j->Anterior();
            else if (k == 2)
                j->Proximo();
            else
                j->ultimo();
            // While an inclusion is pending, navigation is expected to be refused with a message,
            // leaving the current number unchanged.
            if (pend) {
                esperaMensagem_ = true;
            } else if (!chaves.isEmpty()) {
                if (k == 0)
                    esperado = chaves.first();
                else if (k == 3)
                    esperado = chaves.last();
                else if (k == 1) {
                    // Anterior expects the largest key below the current one. If there is none,
                    // the current number is kept.
                    for (qint64 c : chaves)
                        if (c < atual)
                            esperado = c;
                } else {
                    // Próximo walks down from the highest key, so the last match is the smallest
                    // key above the current one.
                    for (qsizetype i = chaves.size() - 1; i >= 0; --i)
                        if (chaves.at(i) > atual)
                            esperado = chaves.at(i);
                }
                conferirTela_ = true;
            }
        } else if (sorte < 20) {
            acao = u"Incluir"_s;
            j->Incluir();
            // Incluir with the lines panel shown and nothing pending starts an inclusion, and the
            // current order is remembered for Cancelar. A second Incluir while one is pending is
            // expected to be refused.
            if (!grade && pend)
                esperaMensagem_ = true;
            if (!grade && !pend)
                lembrado = atual;
        } else if (sorte < 28) {
            const QString c = um(clientes);
            acao = u"digitar cliente \"%1\""_s.arg(c);
            filho<QComboBox>(j, u"cboclientes"_s)->setEditText(c);
        } else if (sorte < 36) {
            acao = u"Gravar"_s;
            j->Gravar();
            // A pending order saves only with a non-blank customer, and gets the next number. A
            // stored order keeps its number and takes the typed customer and the selected finish.
            if (pend) {
                if (clienteTela.isEmpty()) {
                    esperaMensagem_ = true;
                } else {
                    esperado = gravarNovo();
                    conferirTela_ = true;
                }
            } else if (pedidoAtual) {
                if (clienteTela.isEmpty()) {
                    esperaMensagem_ = true;
                } else {
                    pedidoAtual->cliente = clienteTela;
                    m_.recalcular(*pedidoAtual, cor->currentText());
                    conferirTela_ = true;
                }
            }
        } else if (sorte < 40) {
            acao = u"Cancelar"_s;
            j->Cancelar();
            // Cancelling an inclusion is expected to return to the order remembered at Incluir.
            // Otherwise nothing is expected to change.
            if (pend) {
                esperado = lembrado;
                conferirTela_ = true;
            }
        } else if (sorte < 44) {
            const bool sim = rnd.bounded(2u) == 0;
            acao = u"Excluir pedido, %1"_s.arg(sim ? u"Sim"_s : u"Não"_s);
            // The answer is queued before Excluir so that the confirmation dialog receives it.
            dialogos_.responder({sim ? ui::Resposta::Sim : ui::Resposta::Nao});
            j->Excluir();
            if (pend) {
                esperaMensagem_ = true;
            } else if (pedidoAtual && sim) {
                // After a confirmed delete, the lowest remaining order is expected, or 0 when none
                // remain. The order's lines must go too, or they would show as orphans.
                m_.pedidos.erase(atual);
                esperado = m_.pedidos.empty() ? 0 : m_.pedidos.begin()->first;
                conferirTela_ = true;
            }
        } else if (sorte < 48) {
            const quint32 e = rnd.bounded(4u);
            std::optional<QString> resposta;
            // There are four cases: an existing number, 77, an empty answer, or a cancelled dialog
            // when e is 3 or no orders exist. Empty and cancelled answers set no expectation.
            if (e == 0 && !chaves.isEmpty())
                resposta = QString::number(chaves.at(int(rnd.bounded(quint32(chaves.size())))));
            else if (e == 1)
                resposta = u"77"_s;
            else if (e == 2)
                resposta = u""_s;
            acao = u"Pesquisar %1"_s.arg(resposta ? u'"' + *resposta + u'"' : u"(cancelar)"_s);
            dialogos_.responderEntrada(resposta);
            j->Pesquisar();
            if (pend) {
                esperaMensagem_ = true;
            } else if (resposta && !resposta->isEmpty()) {
                if (m_.pedidos.count(resposta->toLongLong()))
                    esperado = resposta->toLongLong();
                else
                    esperaMensagem_ = true;
                conferirTela_ = true;
            }
        } else if (sorte < 52) {
            acao = u"Alternar"_s;
            j->Alternar();
            if (pend)
                esperaMensagem_ = true;
            else
                conferirTela_ = true;
        } else if (sorte < 56) {
            auto* g = filho<QTableWidget>(j, u"grdPedidos"_s);
            // The step is used up without acting or checking when the orders grid is hidden or
            // empty.
            if (!grade || g->rowCount() == 0)
                continue;
            const int r = int(rnd.bounded(quint32(g->rowCount())));
            acao = u"clicar o pedido da linha %1 da grade"_s.arg(r + 1);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                              g->visualItemRect(g->item(r, 0)).center());
            // Row r of the orders grid is taken as the r-th number in ascending order.
            // QList::value gives 0 when r is out of range.
            esperado = chaves.value(r);
            conferirTela_ = true;
        } else if (sorte < 72) {
            if (grade)
                continue;
            const QString p = um(perfis), q = um(qtdes), t = um(tamanhos);
            acao = u"incluir linha \"%1\" \"%2\" \"%3\""_s.arg(p, q, t);
            digitarLinha(p, q, t);
            filho<QPushButton>(j, u"cmdInc"_s)->click();
            // The add is refused for an invalid line, for a pending order with a blank customer,
            // or for a shown number that has no stored order.
            const std::optional<LinhaM> l = linhaValida(p, q, t);
            // Refused: a bad line, a new order without its customer, no order.
            if (!l || (pend && clienteTela.isEmpty()) || (!pend && !pedidoAtual)) {
                esperaMensagem_ = true;
            } else if (pend) {
                const qint64 n = gravarNovo();
                m_.pedidos[n].linhas << *l;
                m_.recalcular(m_.pedidos[n], cor->currentText());
                esperado = n;
            } else {
                pedidoAtual->linhas << *l;
                m_.recalcular(*pedidoAtual, cor->currentText());
            }
        } else if (sorte < 84) {
            if (grade)
                continue;
            const bool alterar = sorte < 78;
            const bool sim = rnd.bounded(2u) == 0;
            // With no current stored order, n is 0 and r is -1, so the model is never dereferenced
            // and a message is expected.
            const qsizetype n = pedidoAtual ? pedidoAtual->linhas.size() : 0;
            const int r = n > 0 ? int(rnd.bounded(quint32(n))) : -1;
            if (r >= 0)
                clicarLinha(r);
            if (alterar) {
                const QString p = um(perfis), q = um(qtdes), t = um(tamanhos);
                acao = u"alterar a linha %1 para \"%2\" \"%3\" \"%4\""_s.arg(r + 1).arg(p, q, t);
                digitarLinha(p, q, t);
                filho<QPushButton>(j, u"cmdAlt"_s)->click();
                const std::optional<LinhaM> l = linhaValida(p, q, t);
                if (r < 0 || !l) {
                    esperaMensagem_ = true;
                } else {
                    pedidoAtual->linhas[n - 1 - r] = *l;
                    m_.recalcular(*pedidoAtual, cor->currentText());
                }
            } else {
                acao = u"excluir a linha %1, %2"_s.arg(r + 1).arg(sim ? u"Sim"_s : u"Não"_s);
                dialogos_.responder({sim ? ui::Resposta::Sim : ui::Resposta::Nao});
                filho<QPushButton>(j, u"cmdExc"_s)->click();
                if (r < 0) {
                    esperaMensagem_ = true;
                } else if (sim) {
                    pedidoAtual->linhas.removeAt(n - 1 - r);
                    m_.recalcular(*pedidoAtual, cor->currentText());
                }
            }
        } else if (sorte < 88) {
            if (grade)
                continue;
            const bool desce = rnd.bounded(2u) == 0;
            acao = u"escolher acabamento (%1)"_s.arg(desce ? u"↓"_s : u"↑"_s);
            const int antes = cor->currentIndex();
            cor->setFocus();
            QTest::keyClick(cor, desce ? Qt::Key_Down : Qt::Key_Up);
            // Up on the first entry or Down on the last leaves the index unchanged, and then
            // nothing is recalculated. Only a stored current order takes the new finish.
            if (cor->currentIndex() != antes && pedidoAtual)
                m_.recalcular(*pedidoAtual, cor->currentText());
        } else if (sorte < 90) {
            acao = u"fechar e abrir os pedidos"_s;
            // With an inclusion pending, closing is expected to be refused with a message, and the
            // window object is kept. Otherwise a new window is expected to open on the lowest
            // order.
            if (pend) {
                j->close();
                esperaMensagem_ = true;
            } else {
                j->close();
                pedido_.reset();
                abrirPedido();
                esperado = m_.pedidos.empty() ? 0 : m_.pedidos.begin()->first;
                conferirTela_ = true;
            }
        } else if (sorte < 96) {
            const int i = int(rnd.bounded(quint32(kCamposCusto.size())));
            const QString v = um(quantias);
            acao = u"custo: digitar %1 = \"%2\""_s.arg(kCamposCusto.at(i), v);
            apoio::digitar(custo_.get(), kCamposCusto.at(i), v);
        } else if (sorte < 99) {
            acao = u"custo: Avançar para Tela de Preços Finais"_s;
            QList<double> v;
            // The expected stored costs are read from the fields before clicking, with unreadable
            // entries counting as 0.
            for (const QString& c : kCamposCusto)
                v << ui::lerNumeroBr(apoio::campo(custo_.get(), c)->text()).value_or(0.0);
            const auto bruto = kCamposCusto.indexOf(u"kgbruto"_s);
            const auto liquido = kCamposCusto.indexOf(u"kgliquido"_s);
            // When both kg bruto and kg líquido are filled, the model expects kg líquido to be
            // stored as 0.
            if (v.at(bruto) > 0 && v.at(liquido) > 0)
                v[liquido] = 0;
            filho<QPushButton>(custo_.get(), u"Command1"_s)->click();
            m_.gastos = v;
            conferirCusto_ = true;
        } else {
            acao = u"custo: fechar e abrir"_s;
            // Reopening the cost window must load the last saved values, which conferirCusto_ then
            // compares with m_.gastos.
            custo_->close();
            custo_.reset();
            abrirCusto();
            conferirCusto_ = true;
        }
        // Only steps that reach this point are checked. Steps skipped with `continue` are neither
        // recorded nor compared.
        atualEsperado_ = esperado;
        if (!conferir(acao, falha)) {
            falha->prepend(u"semente %1"_s.arg(semente));
            return false;
        }
    }
    return true;
}

QTEST_MAIN(TestModeloCustos)
#include "tst_modelo_custos.moc"
