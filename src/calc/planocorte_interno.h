#pragma once
// What the files of the cutting plan share among themselves (not for use
// outside them): the figures of one plan of one profile, the profiles of a
// job, the drawing of the written rule's diagram and the comparison's entry
// point. planocorte.cpp makes the plans and chooses; planocorte_comparacao.cpp
// searches the other plan of the comparison on a second thread;
// planocorte_gravacao.cpp stores and reads the diagram and the comparison.

#include "calc/barras.h"
#include "calc/planocorte.h"
#include "calc/trabalho.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

namespace calc {

Q_DECLARE_LOGGING_CATEGORY(lcCorte)

namespace plano {

using Relogio = std::chrono::steady_clock;

inline const QString kRegra = QStringLiteral("regra");
inline const QString kOtimizado = QStringLiteral("otimizado");

// What one plan does to one profile.
struct PlanoDoPerfil {
    QList<ProdutoVenda> linhas; // the profile's piece rows, with bars set
    QList<LinhaRelSobras> rel;
    QList<Sobra> estoque; // the profile's stock after the cutting
    QList<BarraDiagrama> diagrama;
    double barras = 0, quilos = 0, desperdicio = 0, sobrasUsadas = 0;
    double tmBarra = 0;
};

struct Grupo {
    QString chave;
    QList<int> linhas;  // piece rows (indices), cutting order
    QList<int> estoque; // prepared stock rows (indices), stock order
};

// The optimised plan of one profile; nullopt when it cannot be made (a count
// that is not whole, a piece that fits no stock); a failure when the input is
// beyond the plan's limits, saying which. Without `detalhe` only the
// rows' bars, the stock after the cutting and the figures are made (the plan
// serves only as the other plan of the comparison): no report rows, no
// diagram.
db::ResultadoDe<std::optional<PlanoDoPerfil>>
otimizado(const QList<ProdutoVenda>& linhas, const QList<Sobra>& estoque, const Catalogo& cat,
          const ConfiguracaoCorte& c, Relogio::time_point prazo, double* limite, bool detalhe,
          bool curto = false, const std::atomic<bool>* parar = nullptr, bool soConstrucao = false);

// The figures of a plan of one profile, for the summary (resumocorte).
ResumoCorte resumo(const QString& perfil, const QString& plano, const PlanoDoPerfil& usado,
                   const QString& outroPlano, const PlanoDoPerfil* outro, double limite);

// Figures of a profile's cutting from its rows after the cutting (r.estoque
// its stock after it). Made for lists of rows and of pointers to rows.
template <typename Linhas>
void figuras(PlanoDoPerfil& r, const Linhas& linhas, const QList<Sobra>& estoqueAntes,
             const Perfil* perfil);
// Leftover pieces the written rule's report rows consumed.
template <typename Rel> double sobrasUsadas(const Rel& rel);
// The diagram rows of the written rule's report rows `rel`: one per stock
// length they use.
template <typename Rel> qsizetype linhasDoDiagrama(const Rel& rel);
// The written rule's diagram rows of `rel`, appended to `r`, which the caller
// makes with room for them (linhasDoDiagrama).
template <typename Rel>
void diagramaDaRegra(const Rel& rel, double sucata, QList<BarraDiagrama>& r);
// Numbers the diagram rows [b, e) of a profile and draws them to one scale.
void desenharDiagrama(BarraDiagrama* b, BarraDiagrama* e, double sucata);
// Writes the profile's totals on its diagram rows [b, e).
void totaisNoDiagrama(BarraDiagrama* b, BarraDiagrama* e, double barras, double limite,
                      double desperdicio);

// The written rule's cutting of the job, while a second thread searches the
// optimised plans of the comparison from copies of `pecas` (let go here) and
// of `estoque`. False when the cutting stopped (a piece longer than its bar).
// With `adiar` the comparison and the diagram may still be in the making when
// it returns (see CalcularPlanoDeCorte).
bool cortarPelaRegraComparando(Trabalho& t, const ConfiguracaoCorte& c, bool adiar,
                               QList<ProdutoVenda>& pecas, const QList<Sobra>& estoque,
                               const std::vector<Grupo>& grupos, Relogio::time_point fim);

} // namespace plano
} // namespace calc
