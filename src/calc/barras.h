#pragma once
// Bar cutting with leftovers: for every piece row of the job's cut list,
// decide where its pieces are cut from — first from leftover stock of the
// same profile (first fit, in stock order), then from new bars of the row's
// bar length — count and price the new bars, store every remainder longer
// than 0.15 m as new leftover stock and record each consumption of stock in
// the cutting report.
//
// The core (cortarBarras) is a pure function over plain values;
// CalcularBarras prepares the stock of the in-memory job and runs it.
// Lengths are metres, weights kilograms; arithmetic is double precision with
// derived lengths cleaned to the nanometre (see aparar), so that a remainder
// meant to be exactly 0.15 is 0.15 and a piece that fits exactly fits.

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace calc {

inline constexpr double kFolgaSerra = 0.005;             // saw allowance added to every piece
inline constexpr double kLimiteSobra = 0.15;             // remainders strictly longer are kept
inline constexpr char16_t kPerfilMarcador[] = u"20-045"; // placeholder leftover's profile
inline constexpr double kMedidaMarcador = 0.001;

// x rounded to 1e-9 (a nanometre for lengths): removes the binary noise of
// sums and differences of decimal lengths before comparing or truncating.
double aparar(double x);

// Price per kilogram of aluminium by kind of profile (first row of
// "precos aluminio").
struct PrecosAluminio {
    double solido = 0;  // "SOL"
    double tubolar = 0; // "TUB"
    double cm2 = 0;     // "SOL/CM"
    double usinado = 0; // "UZIN"
    double solMat = 0;  // "SOLNAT"

    // The price column of a kind, compared without regard to case; nullopt
    // for any other kind (blank, "NAT", "ACESS" ...).
    std::optional<double> porEspecie(const QString& especie) const;
};

// One row of leftover stock ("sobras"): `qtde` identical pieces of
// `medida`. chave is the stored key, 0 for a row the cutting creates.
struct Sobra {
    qint64 chave = 0;
    QString perfil;
    double medida = 0;
    double qtde = 0;
    double quilos = 0;
    bool usado = false; // -1 in the table
};

// One row of the cutting report "relsobras"; an unset slot is stored as null.
struct LinhaRelSobras {
    QString perfil;
    QString produto;
    double medida = 0;    // stock length used: leftover length or bar length
    double qtde = 0;      // leftover pieces consumed, or new bars
    double corte = 0;     // piece length
    double qtdecorte = 0; // pieces to cut at this step
    std::optional<double> sobra1, qtde1, sobra2, qtde2, sobra3, qtde3;
    std::optional<double> falta; // pieces still lacking after a leftover row that was not enough
    bool barraNova = false;      // the stock is new bars (not stored; for the cutting diagram)
};

struct Catalogo;
struct ProdutoVenda;
struct Trabalho;

// The cutting of the job's piece rows.
struct PlanoBarras {
    QList<LinhaRelSobras> relsobras;
    // Set when a piece is longer than its bar: the index (in the piece list)
    // of the row where the cutting stopped; that row and every row after it
    // in cutting order were not cut.
    std::optional<int> interrompidaEm;
};

// Called once for every piece row taken up, cut or passed over (progress).
using AvancoCorte = std::function<void()>;

// Cuts the piece rows `pecas` (ProdutoVenda: perfil, produto, codigoPerfil,
// especie, medida = P, qtde = N, tmbarra = T) from the leftover stock
// `estoque` and from new bars. Rows are cut in the order codigoPerfil
// descending, medida descending, ties in list order. For a row cut from new
// bars it sets barras (m), tmBarras (T) and, when the profile is in the
// catalogue, totalQuiloBarras and (for a priced kind) preco. `estoque` is
// edited in place: consumed rows are removed, new rows (chave 0, usado
// false) appended in the order they are created. New rows are kept only for
// a profile of the catalogue (weight = grama x count x length), except the
// unneeded pieces of a consumed row, which always go back (for a profile
// missing from the catalogue with their share of the row's weight); a stock row is a candidate
// for a piece when its profile equals the row's (ignoring case), it is at
// least P + allowance long and holds pieces (qtde > 0); the first candidate in
// list order is taken. A leftover row that is not enough reports its
// remainder in slot 2 only when the remainder is kept. Rows with no pieces (N <= 0) or no length (P
// <= 0) are passed over. On a piece longer than its bar the cutting stops (interrompidaEm); the
// caller shows the message. Touches nothing but its arguments.
PlanoBarras cortarBarras(QList<ProdutoVenda>& pecas, QList<Sobra>& estoque,
                         const Catalogo& catalogo, const AvancoCorte& avanco = {});

// The order in which the rows are cut: profile code descending, then length
// descending (a length that is not a number last), rows of equal keys in
// list order.
std::vector<int> ordemDeCorte(const QList<ProdutoVenda>& pecas);

// The step of the finishing phase, over the in-memory job: the preparation
// (leftovers not confirmed by the user dropped, the confirmed ones made
// ordinary stock, the placeholder leftover and the sale's available
// additional bars added), the cutting of t.produtosVendas into t.sobras and
// t.relSobras, the progress (0.1 per piece row). On a piece longer than its
// bar it shows the message (OK only, no icon, the program's title), stops
// the cutting and returns false; the calculation goes on with its next step.
bool CalcularBarras(Trabalho& t);

// The quantities of one stock length S for N pieces of length P.
struct Encaixe {
    double slot = 0;    // P, or P + allowance when one more allowance fits
    double n = 0;       // pieces per stock length (>= 1 when S >= P)
    double m = 0;       // stock lengths needed
    double r1 = 0;      // remainder of a fully used length
    double r2 = 0;      // remainder of the last length
    bool cheio = false; // the last length has no spare slot
};
// Precondition: P > 0 and S >= P (then n >= 1).
Encaixe calcularEncaixe(double S, double P, double N);

// The message for a piece longer than its bar, numbers as the user writes them.
QString mensagemPecaMaiorQueBarra(const QString& perfil, double medida, double tmbarra);

} // namespace calc

// Strings and numbers only: a growing list moves its rows as memory.
Q_DECLARE_TYPEINFO(calc::LinhaRelSobras, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(calc::Sobra, Q_RELOCATABLE_TYPE);
