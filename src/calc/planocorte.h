#pragma once
// The choice of the cutting plan of a job and what the cutting shows.
//
// Two plans fill the same tables (bar counts and prices of the cut list, the
// cutting report, the leftover stock, hence the purchase lists and totals):
// - "regra" (default): the written rule of CalcularBarras, unchanged;
// - "otimizado": per profile, the optimised plan of calc::corte::otimizar,
//   used only where it buys no more new bars than the written rule would
//   (else the written rule's cutting of that profile is kept).
// The plan is chosen in KORVALD.ini:
//
//   [CORTE]
//   Plano=regra|otimizado   (default regra)
//   Serra=0,005             saw allowance of the optimised plan, metres
//   Sucata=0,15             remainders at or under this are scrap, metres
//   Tempo=2                 search budget of the optimised plan per job, seconds
//
// Whatever the plan, the step also records, per profile, the bars, weight and
// waste of the plan used and of the other plan (resumocorte), and one row per
// stock length cut for the cutting diagram (relcorte).

#include "db/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace calc {

struct Trabalho;

struct ConfiguracaoCorte {
    bool otimizado = false;
    double serra = 0.005;
    double sucata = 0.15;
    double tempo = 2.0; // seconds
};

// [CORTE] of the settings file; a missing or unreadable value keeps its default.
ConfiguracaoCorte lerConfiguracaoCorte();

// One part of a stock length as it is cut: a piece, a saw cut (its width),
// or the remainder kept as a leftover or scrapped.
struct SegmentoBarra {
    enum Tipo : char16_t { Peca = u'P', Corte = u'C', Sobra = u'S', Sucata = u'D' };
    Tipo tipo = Peca;
    double medida = 0; // metres
    QString rotulo;    // pieces: the piece's number within the bar and its product
    bool operator==(const SegmentoBarra&) const = default;
};

// One physical stock length of the plan used, as the saw operator cuts it
// (relcorte): a new bar whose remainder is cut again in the same job is one
// row holding every piece, cut and the final remainder.
struct BarraDiagrama {
    QString perfil;
    int barra = 0;     // 1.. within the profile
    QString origem;    // "Barra nova" or "Sobra"
    double medida = 0; // stock length
    QString pecas;     // "1,200 (P01) + 0,800 (P01)"
    int qtdePecas = 0;
    int cortes = 0;              // saw cuts
    double sobra = 0;            // remainder after the last cut
    QString destino;             // "Sobra" (back to stock), "Sucata" or "" (no remainder)
    QString desenho;             // the stock length to scale, in characters
    QString segmentos;           // textoSegmentos: the stock length and its parts, in mm
    QList<double> medidas;       // the pieces' lengths (not stored)
    QList<SegmentoBarra> partes; // pieces and cuts, without the remainder (not stored)
    double limite = 0;           // lower bound of the profile's new bars (optimised plan)
    double barrasPerfil = 0;     // new bars of the profile
    double perdaPerfil = 0;      // waste of the profile, % of the stock cut
};

// The parts of a stock length as the cutting diagram element reads them:
// "COMPRIMENTO;SEG;SEG;..." in millimetres, SEG being "P:MEDIDA:ROTULO" (a
// piece; ";" and "\\" in the label escaped with "\\"), "C:MEDIDA" (a saw cut),
// "S:MEDIDA" (remainder kept as a leftover) or "D:MEDIDA" (scrap).
QString textoSegmentos(double medida, const QList<SegmentoBarra>& partes, double sobra,
                       const QString& destino);

// Bars, weight and waste of one profile under the plan used and the other plan
// (resumocorte).
struct ResumoCorte {
    QString perfil;
    QString plano; // "regra" or "otimizado": the plan used
    double tmBarra = 0;
    double barras = 0;       // new bars
    double quilos = 0;       // weight of the new bars
    double desperdicio = 0;  // metres: stock cut - pieces - leftovers kept
    double sobrasUsadas = 0; // leftover pieces consumed
    double limite = 0;       // lower bound of the new bars
    QString outroPlano;
    double barrasOutro = 0;
    double quilosOutro = 0;
    double desperdicioOutro = 0;
    double sobrasUsadasOutro = 0;
};

// The bar-cutting step of the calculation with the plan of `c`: the same
// preparation, message and stop as CalcularBarras, which it runs unchanged for
// "regra" (and for "otimizado" when a piece is longer than its bar, or fits no
// stock). Fills t.diagramaCorte and t.resumoCorte. False when the cutting
// stopped on a piece longer than its bar.
bool CalcularPlanoDeCorte(Trabalho& t, const ConfiguracaoCorte& c);
// The same with lerConfiguracaoCorte(), except that under the written rule
// t.diagramaCorte and t.resumoCorte may still be in the making on a second
// thread when it returns (they serve only the report tables): call
// concluirPlanoDeCorte before reading them.
bool CalcularPlanoDeCorte(Trabalho& t);
// Hands t.relSobras (which must not change from then on) to the second thread
// of the last CalcularPlanoDeCorte, which draws the rule's diagram from it
// once its search is done; the writer calls it when the longer lists are let
// go, so that the diagram does not sit in memory beside them. Nothing when
// there is no such thread or the rows were handed over already.
void adiantarDiagramaDoCorte(Trabalho& t);
// Waits for the comparison of the last CalcularPlanoDeCorte and the rule's
// diagram (drawn here from t.relSobras, which must not have changed since,
// when no thread drew it) and puts both into t; nothing when they are already
// there.
void concluirPlanoDeCorte(Trabalho& t);

// Replaces relcorte and resumocorte with t.diagramaCorte and t.resumoCorte;
// runs inside the calculation's transaction (gravarTrabalho).
[[nodiscard]] db::Resultado gravarPlanoCorte(QSqlDatabase banco, const Trabalho& t);

// Totals of the last calculated job for the quote window / cost detail: new
// bars, weight and waste of the plan used and of the other plan, summed over
// the profiles of resumocorte. nullopt when the table is empty or cannot be read.
struct ComparacaoCorte {
    QString plano;
    double barras = 0, quilos = 0, desperdicio = 0, limite = 0;
    QString outroPlano;
    double barrasOutro = 0, quilosOutro = 0, desperdicioOutro = 0;
    QList<ResumoCorte> perfis;
};
db::ResultadoDe<std::optional<ComparacaoCorte>>
lerComparacaoCorte(QSqlDatabase banco = QSqlDatabase());

// The same totals from an in-memory list.
ComparacaoCorte somarComparacao(const QList<ResumoCorte>& perfis);

// The line that compares the plans of a job (the cost detail, `korvald-cli
// calc`): bars, weight and waste of the plan used, its lower bound and what
// it proves ("ótimo comprovado", or the bars above the bound), then the
// other plan's figures.
QString textoComparacaoCorte(const ComparacaoCorte& c);

} // namespace calc

// Strings, lists and numbers only: a growing list moves its rows as memory.
Q_DECLARE_TYPEINFO(calc::BarraDiagrama, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(calc::SegmentoBarra, Q_RELOCATABLE_TYPE);
