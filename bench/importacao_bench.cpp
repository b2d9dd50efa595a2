// Speed of bringing in a supplier's price list of 2,000 lines (1,500 known
// accessories, 300 unknown codes, 200 unreadable prices) on a fresh database:
// reading the file, guessing its columns, matching every line and applying
// the changes with their record in one transaction.
//
//   BM_importacao/csv    the list as CSV (";", Brazilian numbers)
//   BM_importacao/xlsx   the same list as .xlsx (written by python3-openpyxl;
//                        skipped without it)
//
// The prices and the record are put back between iterations, outside the
// timing.
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/importacaoprecos.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Accessories put in the table and list lines with known codes; the last 200 of these lines get an
// unreadable price.
constexpr int kConhecidos = 1500;

// Points at main's stack-local database for the whole run.
db::BancoTemporario* g_banco = nullptr;
QString g_csv, g_xlsx;

bool preparar()
{
    const QSqlDatabase b = g_banco->banco();
    db::Transacao tr(b);
    // In one transaction: i = 0 gives code 1, alcan "A0000" and cost 10.0.
    for (int i = 0; i < kConhecidos; ++i)
        if (!db::executar(
                b,
                u"INSERT INTO acessorios (\"código acessorio\", alcan, \"descrição\", "
                u"precocusto) VALUES (?, ?, ?, ?)"_s,
                {i + 1, u"A%1"_s.arg(i, 4, 10, QChar(u'0')), u"Acessório %1"_s.arg(i), 10.0 + i}))
            return false;
    if (!tr.confirmar())
        return false;
    QString s = u"Código;Descrição;Preço\r\n"_s;
    for (int i = 0; i < kConhecidos; ++i) {
        // The price is cost plus 7% with a decimal comma: i = 0 gives "10,70". Lines from i = 1300
        // on get the text "consultar".
        const QString preco = i >= kConhecidos - 200
                                  ? u"consultar"_s
                                  : QString::number((10.0 + i) * 1.07, 'f', 2).replace(u'.', u',');
        s += u"A%1;Item %1;%2\r\n"_s.arg(i, 4, 10, QChar(u'0')).arg(preco);
    }
    // 300 codes X0 to X299 that match no accessory.
    for (int i = 0; i < 300; ++i)
        s += u"X%1;Novo;5,00\r\n"_s.arg(i);
    g_csv = g_banco->pasta() + u"/lista.csv"_s;
    QFile f(g_csv);
    if (!f.open(QIODevice::WriteOnly) || f.write(s.toUtf8()) < 0)
        return false;
    f.close();
    g_xlsx = g_banco->pasta() + u"/lista.xlsx"_s;
    QProcess p;
    // Cells starting with a digit become numbers in the sheet, so the xlsx holds real numeric
    // prices.
    p.start(u"/usr/bin/python3"_s,
            {u"-c"_s,
             u"import csv, sys, openpyxl\n"
             u"wb = openpyxl.Workbook(); ws = wb.active\n"
             u"for l in csv.reader(open(sys.argv[1], encoding='utf-8'), delimiter=';'):\n"
             u"    ws.append([float(c.replace(',', '.')) if c[:1].isdigit() else c for c in l])\n"
             u"wb.save(sys.argv[2])\n"_s,
             g_csv, g_xlsx});
    // Waits up to 60 s; on any failure the path is cleared and the xlsx benchmark is skipped.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        g_xlsx.clear();
    return true;
}

void BM_importacao(benchmark::State& state, bool xlsx)
{
    const QString arquivo = xlsx ? g_xlsx : g_csv;
    if (arquivo.isEmpty()) {
        state.SkipWithError("python3-openpyxl is not installed");
        return;
    }
    const QSqlDatabase b = g_banco->banco();
    qsizetype mudancas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Outside the timing: code + 9 restores the cost inserted by preparar (code i + 1 had 10 +
        // i), and the import record is emptied.
        const bool volta =
            db::executar(b, u"UPDATE acessorios SET precocusto = \"código acessorio\" + 9"_s) &&
            db::executar(b, u"DELETE FROM \"importacoes precos\""_s);
        state.ResumeTiming();
        if (!volta) {
            state.SkipWithError("could not put the prices back");
            return;
        }
        const auto linhas = db::lerListaPrecos(arquivo);
        db::OpcoesImportacao o;
        o.tabela = db::TabelaPrecos::Acessorios;
        if (linhas)
            o.colunas = db::adivinharColunas(*linhas, o.tabela);
        // Each step runs only when the one before succeeded, otherwise its state is passed on, so
        // a single check covers the whole chain.
        const auto previa = linhas ? db::preverImportacao(b, *linhas, o)
                                   : db::ResultadoDe<db::PreviaPrecos>(linhas.estado());
        const auto aplicada = previa ? db::aplicarImportacao(b, *previa, arquivo)
                                     : db::ResultadoDe<qint64>(previa.estado());
        if (!aplicada) {
            state.SkipWithError(qPrintable(aplicada.mensagem()));
            return;
        }
        // Kept from the last iteration; every iteration starts from the same data.
        mudancas = previa->mudancas.size();
    }
    state.counters["mudancas"] = double(mudancas);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Lives on main's stack until the benchmarks are over and is removed when main returns.
    db::BancoTemporario banco;
    if (!banco.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(banco.erro()));
        return 1;
    }
    g_banco = &banco;
    if (!preparar()) {
        std::fprintf(stderr, "could not make the workshop and the list\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_importacao/csv", BM_importacao, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_importacao/xlsx", BM_importacao, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
