// Speed of the whole calculation of a quote (reading, computing, writing every
// working and report table in one transaction) against two floors: inserting
// the same output rows alone in one transaction.
//
//   BM_calc/<items>          calcularObra on a generated workshop and quote
//   BM_floor/<items>         delete + insert of the rows BM_calc leaves, one
//                            prepared single-row INSERT per table through
//                            QSqlQuery (a QVariant per value), one transaction
//   BM_floor_sqlite/<items>  the same rows through SQLite's C interface on the
//                            same connection: prepare, bind, step, reset, one
//                            transaction; the values bound as stored
//
// The counter rss_MB is the peak resident size of the bench process so far
// (run one benchmark alone with --benchmark_filter to read it for one size).
//
//   calc_bench --gerar-banco=ARQUIVO --itens=N
//
// writes the generated workshop and quote (sale 1) of N items to a new
// database file, for measuring the command-line tool as a whole process:
//   /usr/bin/time -v korvald-cli calc --db ARQUIVO --venda 1
//
// Generated workshop: see tests/support/calc/obragerada.h.
#include "calc/calculo.h"
#include "calc/obragerada.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/criacao.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void falhar(const char* onde, const QString& erro)
{
    std::fprintf(stderr, "%s: %s\n", onde, qPrintable(erro));
    std::abort();
}

// Peak resident size of the whole process so far: on Linux ru_maxrss is in kilobytes, so dividing
// by 1024 gives megabytes (204800 gives 200.0). The value never goes down, so it also carries the
// peaks of every benchmark that ran earlier in the same process.
double rssPicoMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Prepared single-row INSERT over explicit columns.
class Insere {
public:
    // Builds "INSERT INTO t (a, b) VALUES (?, ?)" with one positional marker per column, every
    // name quoted through db::id, and prepares it once so each row only binds and executes; a
    // failed prepare aborts the run.
    Insere(const QSqlDatabase& b, QStringView tabela, const QStringList& colunas) : q_(b)
    {
        QStringList cs, marcas;
        for (const QString& c : colunas) {
            cs << db::id(c);
            marcas << u"?"_s;
        }
        if (!q_.prepare(u"INSERT INTO "_s + db::id(tabela) + u" ("_s + cs.join(u", "_s) +
                        u") VALUES ("_s + marcas.join(u", "_s) + u")"_s))
            falhar("prepare", q_.lastError().text());
    }
    // Values are bound positionally in list order, so the list must follow the column order given
    // to the constructor.
    void operator()(const QVariantList& valores)
    {
        for (const QVariant& v : valores)
            q_.addBindValue(v);
        if (!q_.exec())
            falhar("insert", q_.lastError().text());
    }

private:
    QSqlQuery q_;
};

// Puts the leftovers back to their generated state so that repeated calculations on the same
// database start from the same data.
void restaurarSobras(const QSqlDatabase& b)
{
    QString erro;
    if (!obragerada::restaurarSobras(b, &erro))
        falhar("sobras", erro);
}

// One generated database together with the calculation request read from its sale 1.
struct Ambiente {
    std::unique_ptr<db::BancoTemporario> banco;
    calc::PedidoCalculo pedido;
};

// Built on first use; main clears it after the benchmarks so the temporary databases close while
// QCoreApplication still exists.
std::map<int, std::unique_ptr<Ambiente>>& ambientes()
{
    static std::map<int, std::unique_ptr<Ambiente>> a;
    return a;
}

// One database per size; only one is the shared connection at a time.
Ambiente& ambiente(int itens)
{
    auto& a = ambientes();
    // The benchmark function is entered several times for the same size, so the cached environment
    // avoids regenerating the workshop on each entry.
    auto it = a.find(itens);
    if (it != a.end())
        return *it->second;
    a.clear(); // closes the previous shared connection
    // Because the map is cleared first, moving to another size always regenerates: the order
    // BM_calc/10000 then BM_floor/10 builds size 10 again.
    auto amb = std::make_unique<Ambiente>();
    amb->banco = std::make_unique<db::BancoTemporario>();
    if (!amb->banco->ok())
        falhar("banco", amb->banco->erro());
    QSqlDatabase b = amb->banco->banco();
    QString erro;
    // Fills the temporary database with a workshop and quote of the given number of items; sale 1
    // is the quote read next.
    if (!obragerada::gerar(b, itens, &erro))
        falhar("gerar", erro);
    // Read once here so that the timed loop runs only the calculation itself.
    const auto p = calc::pedidoDaVenda(b, 1);
    if (!p)
        falhar("pedido", p.mensagem());
    amb->pedido = *p;
    // emplace returns the new entry; the unique_ptr keeps the Ambiente at a fixed address, so
    // references handed out stay valid until the map is cleared.
    return *a.emplace(itens, std::move(amb)).first->second;
}

void calcular(Ambiente& a)
{
    const calc::ResultadoCalculo r = calc::calcularObra(a.pedido, {}, a.banco->banco());
    // Any message counts as a failure, even when sucesso is set, so a timing is only reported for
    // a run that finished without messages.
    if (!r.sucesso || !r.mensagens.isEmpty()) {
        QStringList textos;
        for (const calc::Mensagem& m : r.mensagens)
            textos << m.texto;
        falhar("calcularObra", textos.join(u'\n'));
    }
}

// Times calcularObra for the size in range(0), with the restoring of leftovers paused out of the
// timing. Items processed are iterations times items, so 20 iterations of size 1000 report 20000
// items.
void BM_calc(benchmark::State& state)
{
    Ambiente& a = ambiente(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        restaurarSobras(a.banco->banco());
        state.ResumeTiming();
        calcular(a);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["rss_MB"] = rssPicoMB();
}

// The tables the calculation writes, as rows of every column.
struct Saida {
    // Table name as written in the database, passed through db::id wherever it enters SQL.
    QString tabela;
    // Column names in the order SELECT * returned them; every row in linhas follows this order.
    QStringList colunas;
    QList<QVariantList> linhas;
};

// SELECT * gives the columns in the table's own order and each value as the driver returns it;
// record() yields the column names even when a table has no rows.
QList<Saida> lerSaida(const QSqlDatabase& b)
{
    // Both floor benchmarks delete and insert the tables in this order.
    static const char16_t* const tabelas[] = {u"variavel venda",
                                              u"relcorte",
                                              u"resumocorte",
                                              u"figura",
                                              u"produtos/vendas",
                                              u"vidros/vendas",
                                              u"acessorio/vendas",
                                              u"etiqueta",
                                              u"itens vendas",
                                              u"relsobras",
                                              u"pedidoacessoriosvendas",
                                              u"pedidoprodutosvendas",
                                              u"reltotal",
                                              u"sobras",
                                              u"venda"};
    QList<Saida> r;
    for (const char16_t* t : tabelas) {
        Saida s;
        s.tabela = QString::fromUtf16(t);
        QSqlQuery q = db::consultar(b, u"SELECT * FROM "_s + db::id(s.tabela)).valor();
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            s.colunas << rec.fieldName(i);
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < rec.count(); ++i)
                l << q.value(i);
            s.linhas << l;
        }
        r << s;
    }
    return r;
}

// The rows of the last calculation of the size (one run of it first).
const QList<Saida>& saidaDe(Ambiente& a)
{
    // Keyed by the environment's address, so each environment is calculated and read only once;
    // std::map never moves its elements, so the returned reference stays valid.
    static std::map<const Ambiente*, QList<Saida>> lidas;
    auto it = lidas.find(&a);
    if (it != lidas.end())
        return it->second;
    // One calculation from restored leftovers, so the rows read are the ones a timed BM_calc
    // iteration leaves behind.
    restaurarSobras(a.banco->banco());
    calcular(a);
    return lidas.emplace(&a, lerSaida(a.banco->banco())).first->second;
}

void BM_floor(benchmark::State& state)
{
    Ambiente& a = ambiente(static_cast<int>(state.range(0)));
    // Read before the loop, outside the timing.
    const QList<Saida>& saida = saidaDe(a);
    qint64 linhas = 0;
    // Total rows over all tables: tables of 10, 5 and 0 rows give 15.
    for (const Saida& s : saida)
        linhas += s.linhas.size();
    QSqlDatabase b = a.banco->banco();
    for (auto _ : state) {
        // Everything inside one transaction, as in the calculation.
        db::Transacao tr(b);
        for (const Saida& s : saida) {
            db::executar(b, u"DELETE FROM "_s + db::id(s.tabela));
            // Prepared once per table per iteration, so the prepare cost is part of the measured
            // time.
            Insere ins(b, s.tabela, s.colunas);
            for (const QVariantList& l : s.linhas)
                ins(l);
        }
        // Commits the transaction; a failed commit aborts the run.
        if (!tr.confirmar())
            falhar("floor", b.lastError().text());
    }
    state.counters["rows"] = static_cast<double>(linhas);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One value as SQLite stores it, ready to bind.
struct ValorBruto {
    // One of the SQLITE_ type constants; it selects which member below gets bound.
    int tipo = SQLITE_NULL;
    sqlite3_int64 inteiro = 0;
    double real = 0;
    QByteArray bytes; // UTF-8 text or blob
};

struct TabelaBruta {
    // One ? per column, so a row always takes exactly colunas values.
    QByteArray insert; // UTF-8 INSERT with one ? per column
    QByteArray apagar;
    int colunas = 0;
    // Flattened row after row, so the row count is valores.size() divided by colunas.
    std::vector<ValorBruto> valores; // row after row
};

// Converts every QVariant once, outside the timing. Null becomes NULL, Int and LongLong become
// integers, Double becomes a float, QByteArray a blob, and any other type its toString text in
// UTF-8, so a bool is bound as the text "true" or "false".
std::vector<TabelaBruta> brutas(const QList<Saida>& saida)
{
    std::vector<TabelaBruta> r;
    for (const Saida& s : saida) {
        TabelaBruta t;
        QStringList cs, marcas;
        for (const QString& c : s.colunas) {
            cs << db::id(c);
            marcas << u"?"_s;
        }
        t.insert = (u"INSERT INTO "_s + db::id(s.tabela) + u" ("_s + cs.join(u", "_s) +
                    u") VALUES ("_s + marcas.join(u", "_s) + u")"_s)
                       .toUtf8();
        t.apagar = (u"DELETE FROM "_s + db::id(s.tabela)).toUtf8();
        t.colunas = static_cast<int>(s.colunas.size());
        for (const QVariantList& l : s.linhas)
            for (const QVariant& v : l) {
                ValorBruto b;
                if (v.isNull()) {
                    b.tipo = SQLITE_NULL;
                } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                    b.tipo = SQLITE_INTEGER;
                    b.inteiro = v.toLongLong();
                } else if (v.typeId() == QMetaType::Double) {
                    b.tipo = SQLITE_FLOAT;
                    b.real = v.toDouble();
                } else if (v.typeId() == QMetaType::QByteArray) {
                    b.tipo = SQLITE_BLOB;
                    b.bytes = v.toByteArray();
                } else {
                    b.tipo = SQLITE_TEXT;
                    b.bytes = v.toString().toUtf8();
                }
                t.valores.push_back(std::move(b));
            }
        r.push_back(std::move(t));
    }
    return r;
}

sqlite3* handle(const QSqlDatabase& b)
{
    // The driver's handle is a QVariant that holds the sqlite3 pointer. The type name check stops
    // the cast for any other driver, and constData points at the stored pointer itself.
    const QVariant v = b.driver()->handle();
    if (!v.isValid() || std::strcmp(v.typeName(), "sqlite3*") != 0)
        falhar("handle", u"não é SQLite"_s);
    return *static_cast<sqlite3* const*>(v.constData());
}

// SQLITE_DONE is accepted because a finished INSERT step returns it, while exec and prepare return
// SQLITE_OK; any other code, SQLITE_ROW included, aborts.
void checar(sqlite3* h, int rc, const char* onde)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        falhar(onde, QString::fromUtf8(sqlite3_errmsg(h)));
}

void BM_floor_sqlite(benchmark::State& state)
{
    Ambiente& a = ambiente(static_cast<int>(state.range(0)));
    // Conversion and row count happen before the loop, outside the timing.
    const std::vector<TabelaBruta> tabelas = brutas(saidaDe(a));
    sqlite3* h = handle(a.banco->banco());
    qint64 linhas = 0;
    for (const TabelaBruta& t : tabelas)
        linhas += t.colunas ? static_cast<qint64>(t.valores.size()) / t.colunas : 0;
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start, as the whole iteration only writes.
        checar(h, sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
        for (const TabelaBruta& t : tabelas) {
            checar(h, sqlite3_exec(h, t.apagar.constData(), nullptr, nullptr, nullptr), "delete");
            sqlite3_stmt* st = nullptr;
            // A length of -1 reads up to the terminating NUL, which QByteArray::constData always
            // provides.
            checar(h, sqlite3_prepare_v2(h, t.insert.constData(), -1, &st, nullptr), "prepare");
            int coluna = 0;
            for (const ValorBruto& v : t.valores) {
                // Parameter indices start at 1, hence the pre-increment. With 4 columns the values
                // bind to 1, 2, 3, 4; at 4 the row is stepped and the counter returns to 0.
                const int i = ++coluna;
                switch (v.tipo) {
                case SQLITE_INTEGER:
                    sqlite3_bind_int64(st, i, v.inteiro);
                    break;
                case SQLITE_FLOAT:
                    sqlite3_bind_double(st, i, v.real);
                    break;
                case SQLITE_TEXT:
                    // SQLITE_STATIC makes SQLite use the bytes without copying them. They live in
                    // tabelas, which outlasts the statement.
                    sqlite3_bind_text(st, i, v.bytes.constData(), int(v.bytes.size()),
                                      SQLITE_STATIC);
                    break;
                case SQLITE_BLOB:
                    sqlite3_bind_blob(st, i, v.bytes.constData(), int(v.bytes.size()),
                                      SQLITE_STATIC);
                    break;
                default:
                    sqlite3_bind_null(st, i);
                }
                if (coluna == t.colunas) {
                    checar(h, sqlite3_step(st), "step");
                    // Reset lets the prepared statement run again for the next row; every column
                    // is bound anew before the next step.
                    sqlite3_reset(st);
                    coluna = 0;
                }
            }
            sqlite3_finalize(st);
        }
        checar(h, sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), "commit");
    }
    state.counters["rows"] = static_cast<double>(linhas);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --gerar-banco=ARQUIVO --itens=N: the generated job in a new database file.
int gerarBanco(const QString& arquivo, int itens)
{
    // Opens the new file as the process-wide connection only if creating it succeeded; erro starts
    // as the message of whichever step ran last, and gerar may replace it.
    db::Resultado feito = db::criarArquivoBanco(arquivo, nullptr);
    if (feito)
        feito = db::ConexaoBanco::abrir(arquivo);
    QString erro = feito.mensagem();
    if (!feito || !obragerada::gerar(db::ConexaoBanco::banco(), itens, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    // Closes the connection on success so the file is complete when the process exits; a nonzero
    // return means failure.
    db::ConexaoBanco::fechar();
    return 0;
}

} // namespace

// All three use the same sizes, so their times and rows compare size for size.
BENCHMARK(BM_calc)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_floor)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_floor_sqlite)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    {
        QString arquivo;
        // The default size when --itens is not given.
        int itens = 10000;
        for (const QString& a : QCoreApplication::arguments()) {
            // mid(14) drops the 14 characters of "--gerar-banco=" and mid(8) the 8 of "--itens=";
            // a non-numeric count becomes 0.
            if (a.startsWith(u"--gerar-banco="))
                arquivo = a.mid(14);
            else if (a.startsWith(u"--itens="))
                itens = a.mid(8).toInt();
        }
        // Generation mode returns before benchmark::Initialize, so its arguments never reach the
        // benchmark library.
        if (!arquivo.isEmpty())
            return gerarBanco(arquivo, itens);
    }
    benchmark::Initialize(&argc, argv);
    // An argument the benchmark library does not know ends the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ambientes().clear();
    return 0;
}
