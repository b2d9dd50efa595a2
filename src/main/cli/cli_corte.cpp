// korvald-cli corte --barra METROS [--serra METROS] [--sucata METROS] [--tempo SEGUNDOS]
//                   ARQUIVO.csv [--json]
//
// Plans the pieces of a CSV file with the optimised cutting plan. The file
// holds lines "medida;qtde" (metres, decimal comma or point); a line "sobras"
// starts the section of leftovers in stock, in the same form. Blank lines
// and a header line "medida;qtde" are ignored. Input beyond the plan's limits
// (calc/otimizacorte.h) is refused with a message and exit status 1, as is a
// piece that fits no stock (reported after the plan).
#include "calc/otimizacorte.h"
#include "main/cli/cli.h"
#include "platform/ui/numeros.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Pieces and leftovers are kept in file order; each total is the sum of that section's quantities,
// checked against its limit while reading.
struct Arquivo {
    QList<calc::corte::Pedido> pecas;
    QList<calc::corte::Estoque> sobras;
    qint64 totalPecas = 0;
    qint64 totalSobras = 0;
};

// Reads the CSV file; a failure names the line at fault.
db::ResultadoDe<Arquivo> lerArquivo(const QString& nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return db::Resultado::falha(u"não foi possível abrir "_s + nome + u": "_s +
                                    f.errorString());
    Arquivo a;
    QTextStream in(&f);
    bool emSobras = false;
    int numero = 0;
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        // The counter also counts blank and skipped lines, so a message names the file's own
        // 1-based line number.
        ++numero;
        if (linha.isEmpty())
            continue;
        const QStringList campos = linha.split(u';');
        const QString primeiro = campos.value(0).trimmed();
        if (primeiro.compare(u"sobras", Qt::CaseInsensitive) == 0 ||
            primeiro.compare(u"[sobras]", Qt::CaseInsensitive) == 0) {
            // Every later line belongs to the leftovers, and nothing switches back to pieces; a
            // second marker changes nothing.
            emSobras = true;
            continue;
        }
        // A header line is skipped wherever it appears, not only on the first line.
        if (primeiro.compare(u"medida", Qt::CaseInsensitive) == 0)
            continue;
        const auto medida = ui::lerNumeroBr(primeiro);
        const auto qtde = ui::lerNumeroBr(campos.value(1).trimmed());
        // The negated comparisons also refuse NaN; a quantity of 0 passes, 2,5 is refused by the
        // floor test, and "1,2;3;x" is refused for having three fields.
        if (campos.size() != 2 || !medida || !qtde || !(*medida > 0) || !(*qtde >= 0) ||
            *qtde != std::floor(*qtde)) {
            return db::Resultado::falha(
                nome + u", linha "_s + QString::number(numero) +
                u": esperado \"medida;qtde\" (medida em metros maior que 0, qtde inteira)."_s);
        }
        // Counts are summed as they come, so that a huge file or count is
        // refused before it is held.
        qint64& total = emSobras ? a.totalSobras : a.totalPecas;
        // Each section has its own limit and its own running total.
        const qint64 limite = emSobras ? calc::corte::kMaisSobras : calc::corte::kMaisPecas;
        // The quantity is compared as a double against the room left before any integer
        // conversion, so a huge count cannot overflow; with a limit of 100 and 95 counted, a
        // quantity of 10 is refused. The second test caps the number of entries, so many
        // zero-quantity lines are refused too.
        if (*qtde > static_cast<double>(limite - total) ||
            (emSobras ? a.sobras.size() : a.pecas.size()) >= limite) {
            return db::Resultado::falha(
                nome + u", linha "_s + QString::number(numero) +
                (emSobras ? u": sobras demais (o limite é "_s : u": peças demais (o limite é "_s) +
                QString::number(limite) + (emSobras ? u" sobras)."_s : u" peças)."_s));
        }
        // Past the check the total is at most the limit; the third field stored is the entry's
        // 0-based index within its own section.
        total += static_cast<qint64>(*qtde);
        if (emSobras)
            a.sobras.append({*medida, static_cast<int>(*qtde), static_cast<int>(a.sobras.size())});
        else
            a.pecas.append({*medida, static_cast<int>(*qtde), static_cast<int>(a.pecas.size())});
    }
    return a;
}

// Rounds to six decimals (a micrometre in metres) so that JSON numbers carry no binary noise:
// 1,2345674 becomes 1,234567.
double arredondar(double v)
{
    return std::round(v * 1e6) / 1e6;
}

// "de_estoque" is true when the bar's estoque index is 0 or more, that is, when the bar came from
// the leftovers in stock rather than from a new bar.
QJsonObject json(const calc::corte::Plano& p)
{
    QJsonObject o;
    o[u"barras"_s] = p.barrasNovas;
    o[u"desperdicio"_s] = arredondar(p.desperdicio);
    o[u"limite_inferior"_s] = p.limiteInferior;
    o[u"otimo"_s] = p.otimo();
    o[u"sobras_usadas"_s] = p.sobrasUsadas;
    QJsonArray planos;
    for (const calc::corte::BarraNoPlano& b : p.barras) {
        QJsonObject x;
        x[u"barra"_s] = arredondar(b.medida);
        x[u"de_estoque"_s] = b.estoque >= 0;
        QJsonArray pecas;
        for (const calc::corte::PecaNoPlano& peca : b.pecas)
            pecas.append(arredondar(peca.medida));
        x[u"pecas"_s] = pecas;
        x[u"sobra"_s] = arredondar(b.resto);
        x[u"sobra_reaproveitavel"_s] = b.restoSobra;
        planos.append(x);
    }
    o[u"planos"_s] = planos;
    QJsonArray semLugar;
    for (const calc::corte::PecaNoPlano& peca : p.semLugar)
        semLugar.append(arredondar(peca.medida));
    o[u"sem_lugar"_s] = semLugar;
    return o;
}

} // namespace

int cliCorte(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString texto =
        u"uso: korvald-cli corte --barra METROS [--serra METROS] [--sucata METROS]"
        " [--tempo SEGUNDOS] ARQUIVO.csv [--json]\n"
        "  ARQUIVO.csv: linhas \"medida;qtde\" (metros; qtde inteira); uma linha \"sobras\""
        " inicia as sobras em estoque\n"
        "  --serra  folga de serra por corte (padrão 0,005; de 0 a 1 m)\n"
        "  --sucata resto até esta medida é sucata (padrão 0,15; de 0 a 10 m)\n"
        "  --tempo  teto do tempo de busca (padrão 1,5; de 0 a 600 s)\n"
        "  limites: medidas de 0,000001 a 1000 m; até 100000 peças e 100000 sobras\n"_s;
    if (pedeAjuda(args)) {
        out << texto;
        return 0;
    }
    // Every usage error prints the full text to standard error and returns 2.
    const auto uso = [&] {
        err << texto;
        return 2;
    };
    // The defaults match the usage text; the bar length has no default and must be given, which
    // temBarra records.
    double barra = 0, serra = 0.005, sucata = 0.15, tempo = 1.5;
    bool temBarra = false, emJson = false;
    QString arquivo;
    // Options and the file name may come in any order; an unknown option or a second file name is
    // a usage error.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--json") {
            emJson = true;
            continue;
        }
        if (a == u"--barra" || a == u"--serra" || a == u"--sucata" || a == u"--tempo") {
            // value() gives an empty string past the end instead of reading out of range, so a
            // trailing option with no value is handled here.
            const auto v = ui::lerNumeroBr(args.value(i + 1));
            if (!v) {
                err << "valor inválido para " << a << "\n";
                return uso();
            }
            ++i;
            (a == u"--barra"    ? barra
             : a == u"--serra"  ? serra
             : a == u"--sucata" ? sucata
                                : tempo) = *v;
            temBarra |= a == u"--barra";
            continue;
        }
        if (a.startsWith(u"--") || !arquivo.isEmpty())
            return uso();
        arquivo = a;
    }
    if (!temBarra || arquivo.isEmpty())
        return uso();
    // The negated range test also refuses NaN; only the time is checked here, and the other values
    // are left to validar.
    if (!(tempo >= 0 && tempo <= calc::corte::kMaiorTempo)) {
        err << "Tempo inválido: " << ui::numeroBrLivre(tempo) << " s (de 0 a "
            << ui::numeroBrLivre(calc::corte::kMaiorTempo) << " s).\n";
        return 1;
    }
    // The ceiling bounds the whole run, the file's reading included.
    const auto prazo = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(static_cast<qint64>(tempo * 1e6));

    const db::ResultadoDe<Arquivo> lido = lerArquivo(arquivo);
    if (!lido) {
        err << lido.mensagem() << "\n";
        return 1;
    }
    const Arquivo& dados = *lido;
    // An empty string means the input passed every check.
    const QString erro = calc::corte::validar(dados.pecas, dados.sobras, barra, serra, sucata);
    if (!erro.isEmpty()) {
        err << erro << "\n";
        return 1;
    }
    calc::corte::Parametros par;
    par.serra = serra;
    par.sucata = sucata;
    par.prazo = prazo;
    const calc::corte::Plano p = calc::corte::otimizar(dados.pecas, dados.sobras, barra, par);

    // The JSON goes out as one compact line; pieces that fit nowhere are still reported on
    // standard error with status 1 in both output modes.
    if (emJson) {
        out << QJsonDocument(json(p)).toJson(QJsonDocument::Compact) << "\n";
    } else {
        out << "Barras novas: " << p.barrasNovas << "\n";
        out << "Desperdício: " << ui::medidaBr(p.desperdicio) << " m\n";
        out << "Limite inferior: " << p.limiteInferior
            << (p.limiteInferior == 1 ? " barra" : " barras");
        if (p.semLugar.isEmpty())
            out << " (" << calc::corte::textoProva(p.barrasNovas, p.limiteInferior) << ")";
        out << "\n";
        out << "Sobras usadas: " << p.sobrasUsadas << "\n";
    }
    if (!p.semLugar.isEmpty()) {
        QStringList medidas;
        for (const calc::corte::PecaNoPlano& peca : p.semLugar)
            medidas << ui::numeroBrLivre(peca.medida);
        // Only the list of sizes loses its duplicates; the count in the message is still the
        // number of pieces left out.
        medidas.removeDuplicates();
        err << "Peças maiores que a barra e que as sobras (" << p.semLugar.size()
            << "): " << medidas.join(u", "_s) << " m\n";
        return 1;
    }
    return 0;
}
