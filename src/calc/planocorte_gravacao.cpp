// The storage of the cutting plan's figures: the diagram (relcorte) and the
// comparison of the plans (resumocorte) written inside the calculation's
// transaction, and the comparison read back and put into words for the cost
// detail and the command line.
#include "calc/otimizacorte.h"
#include "calc/planocorte.h"
#include "calc/planocorte_interno.h"
#include "calc/trabalho.h"
#include "db/conexao.h"
#include "db/insercaoemlote.h"
#include "platform/ui/numeros.h"

using namespace Qt::StringLiterals;

namespace calc {

namespace {
// The columns of resumocorte, in the order they are written and read back.
constexpr std::initializer_list<const char16_t*> kColunasResumoCorte = {u"Perfil",
                                                                        u"plano",
                                                                        u"tm barra",
                                                                        u"barras",
                                                                        u"quilos",
                                                                        u"desperdicio",
                                                                        u"sobras usadas",
                                                                        u"limite inferior",
                                                                        u"outro plano",
                                                                        u"barras outro",
                                                                        u"quilos outro",
                                                                        u"desperdicio outro",
                                                                        u"sobras usadas outro"};
} // namespace

using plano::kOtimizado;
using plano::kRegra;

// Replaces both cutting-plan tables from the job: relcorte from t.diagramaCorte first, then
// resumocorte from t.resumoCorte. It returns the first failure at once, so if relcorte fails,
// resumocorte is neither emptied nor written.
db::Resultado gravarPlanoCorte(QSqlDatabase banco, const Trabalho& t)
{
    // Turns the UTF-16 column literals into names, empties the table, then bulk-inserts one row
    // per element of lista, with linha writing that element's values. The delete comes first, so
    // an empty list leaves the table empty and none of the previous run's rows remain.
    const auto substituir = [&](QStringView tabela, std::initializer_list<const char16_t*> colunas,
                                const auto& lista, auto linha) -> db::Resultado {
        QStringList cs;
        for (const char16_t* c : colunas)
            cs << QString::fromUtf16(c);
        // If the DELETE fails, its result is returned and nothing is inserted.
        if (db::Resultado r = db::executar(banco, u"DELETE FROM "_s + db::id(tabela)); !r)
            return r;
        return db::inserirTodas(banco, tabela, cs, lista, linha);
    };
    if (db::Resultado r =
            substituir(u"relcorte",
                       {u"Perfil", u"barra", u"origem", u"Medida", u"pecas", u"qtde pecas",
                        u"cortes", u"sobra", u"destino", u"desenho", u"segmentos",
                        u"limite inferior", u"barras perfil", u"perda perfil"},
                       t.diagramaCorte,
                       [](db::InsercaoEmLote& l, const BarraDiagrama& b) {
                           // The writes follow the column list above one for one: 14 columns and
                           // 14 values. A column added or moved there has to be added or moved
                           // here at the same position.
                           l.texto(b.perfil);
                           l.inteiro(b.barra);
                           l.texto(b.origem);
                           l.real(b.medida);
                           l.texto(b.pecas);
                           l.inteiro(b.qtdePecas);
                           l.inteiro(b.cortes);
                           l.real(b.sobra);
                           l.texto(b.destino);
                           l.texto(b.desenho);
                           l.texto(b.segmentos);
                           l.real(b.limite);
                           l.real(b.barrasPerfil);
                           l.real(b.perdaPerfil);
                       });
        !r)
        return r;
    // resumocorte takes its columns from kColunasResumoCorte. Its 13 writes here and the 13 reads
    // by index 0 to 12 in lerComparacaoCorte must keep that list's order.
    return substituir(u"resumocorte", kColunasResumoCorte, t.resumoCorte,
                      [](db::InsercaoEmLote& l, const ResumoCorte& x) {
                          l.texto(x.perfil);
                          l.texto(x.plano);
                          l.real(x.tmBarra);
                          l.real(x.barras);
                          l.real(x.quilos);
                          l.real(x.desperdicio);
                          l.real(x.sobrasUsadas);
                          l.real(x.limite);
                          l.texto(x.outroPlano);
                          l.real(x.barrasOutro);
                          l.real(x.quilosOutro);
                          l.real(x.desperdicioOutro);
                          l.real(x.sobrasUsadasOutro);
                      });
}

// Builds one sentence from the summed comparison. It gives the chosen plan's new bars, kilograms
// and waste, its lower bound with the wording from corte::textoProva, and then the other plan's
// bars, kilograms and waste. Bar counts go through numeroBr with 0 decimals; kilograms and metres
// go through medidaBr.
QString textoComparacaoCorte(const ComparacaoCorte& c)
{
    // Any name other than kOtimizado prints as "pela regra", so an empty or unknown plan reads as
    // the rule.
    const auto nome = [](const QString& plano) {
        return plano == kOtimizado ? u"otimizado"_s : u"pela regra"_s;
    };
    return u"Plano de corte "_s + nome(c.plano) + u": "_s + ui::numeroBr(c.barras, 0) +
           u" barras novas, "_s + ui::medidaBr(c.quilos) + u" kg, desperdício "_s +
           ui::medidaBr(c.desperdicio) + u" m (limite inferior: "_s + ui::numeroBr(c.limite, 0) +
           u" barras; "_s + corte::textoProva(c.barras, c.limite) + u"). O plano "_s +
           nome(c.outroPlano) + u" compraria "_s + ui::numeroBr(c.barrasOutro, 0) + u" barras ("_s +
           ui::medidaBr(c.quilosOutro) + u" kg, desperdício "_s + ui::medidaBr(c.desperdicioOutro) +
           u" m)."_s;
}

// Folds the per-profile rows into one comparison and keeps the rows in perfis. Bars, kilograms,
// waste and lower bound are added across profiles for both plans: profiles with 4 and 6 bars give
// 10.
ComparacaoCorte somarComparacao(const QList<ResumoCorte>& perfis)
{
    ComparacaoCorte c;
    c.perfis = perfis;
    for (const ResumoCorte& r : perfis) {
        // The plan comes from the first row that has one, and any row with kOtimizado overrides
        // it. Rows planned regra, otimizado, regra give "otimizado".
        if (c.plano.isEmpty() || r.plano == kOtimizado)
            c.plano = r.plano;
        c.barras += r.barras;
        c.quilos += r.quilos;
        c.desperdicio += r.desperdicio;
        c.limite += r.limite;
        c.barrasOutro += r.barrasOutro;
        c.quilosOutro += r.quilosOutro;
        c.desperdicioOutro += r.desperdicioOutro;
    }
    // outroPlano is kRegra only when the plan is kOtimizado. Any other plan, including the empty
    // plan of an empty list, gives kOtimizado.
    c.outroPlano = c.plano == kOtimizado ? kRegra : kOtimizado;
    return c;
}

// Reads resumocorte back and sums it. An invalid handle falls back to db::ConexaoBanco::banco(). A
// failed query returns its state as the error. An empty table gives nullopt, meaning no stored
// comparison, rather than a comparison of zeros.
db::ResultadoDe<std::optional<ComparacaoCorte>> lerComparacaoCorte(QSqlDatabase banco)
{
    if (!banco.isValid())
        banco = db::ConexaoBanco::banco();
    // The names are quoted through db::id and kept in the order of kColunasResumoCorte, so the
    // positions read below match the SELECT.
    QStringList cs;
    for (const char16_t* n : kColunasResumoCorte)
        cs << db::id(QString::fromUtf16(n));
    db::ResultadoDe<QSqlQuery> lida = db::consultar(
        banco, u"SELECT "_s + cs.join(u", "_s) + u" FROM "_s + db::id(u"resumocorte"));
    if (!lida)
        return lida.estado();
    QSqlQuery& q = *lida;
    QList<ResumoCorte> perfis;
    // Values are read by position 0 to 12. Through QVariant conversion, a NULL cell becomes 0 or
    // an empty string.
    while (q.next()) {
        ResumoCorte r;
        r.perfil = q.value(0).toString();
        r.plano = q.value(1).toString();
        r.tmBarra = q.value(2).toDouble();
        r.barras = q.value(3).toDouble();
        r.quilos = q.value(4).toDouble();
        r.desperdicio = q.value(5).toDouble();
        r.sobrasUsadas = q.value(6).toDouble();
        r.limite = q.value(7).toDouble();
        r.outroPlano = q.value(8).toString();
        r.barrasOutro = q.value(9).toDouble();
        r.quilosOutro = q.value(10).toDouble();
        r.desperdicioOutro = q.value(11).toDouble();
        r.sobrasUsadasOutro = q.value(12).toDouble();
        perfis.append(r);
    }
    if (perfis.isEmpty())
        return std::optional<ComparacaoCorte>();
    return std::optional<ComparacaoCorte>(somarComparacao(perfis));
}

} // namespace calc
