#pragma once
// The product definition behind the product window: the three composition
// lists (profiles, accessories, glass), the product's variables, the
// catalogue look-ups the entry checks need, deleting a product and
// duplicating it.
//
// Every line and variable belongs to a stored product: each write checks,
// inside its own transaction, that the product code exists, and changes or
// deletes a row only by its key together with the product code, so a row of
// another product is never touched. Codes compare without regard to case.
// Every value is bound.

#include "db/resultado.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {

// A profile line (`produtos/perfil`).
struct LinhaPerfilProduto {
    qint64 sequencia = 0; // key; 0 for a line not yet stored
    QString perfil;       // perfil produto
    QString medida1;      // medida1 perfil: formula of the cut length
    double medida2 = 0;   // Descontos, metres
    double divisao = 1;   // divisor; 11111 / 22222 / 33333 name the item cells A / B / C
    QString qtde;         // qtde perfil: formula of the number of pieces
    QString grau;         // "Vertical", "Horizontal", "Kit Fixo"
    double tmbarra = 6;   // bar length, metres
    QString tipo = QStringLiteral(" ");
};

// An accessory line (`produtos/acessorio`).
struct LinhaAcessorioProduto {
    qint64 codigo = 0;
    QString acessorio; // descricao acessorio: an accessory code or a FormAce name
    QString qtde;      // formula of the quantity
    QString tipo;      // "Horizontal", "Vertical" or "Fixo"
};

// A glass pane (`produtos/vidros`). The discount and divisor columns are
// written 0 and 1 by the window.
struct LinhaVidroProduto {
    qint64 codigo = 0;
    QString largura; // medida1 vidro: formula of the width
    QString altura;  // medida2 vidro: formula of the height
    QString qtde;    // qtde vidro: formula of the count
    QString tela;    // note
};

// A product variable (`variaveis`).
struct VariavelProduto {
    qint64 codigo = 0;
    QString variavel;
    QString ligacao = QStringLiteral(" "); // " " outside any link group
    QString observacao;
    double lminimo = 0;
    double lmaximo = 0;
    QString formula; // formulav
};

// ------------------------------------------------------------ reading
// A failed read answers its failure, never an empty list.

// Ordered by profile code.
[[nodiscard]] ResultadoDe<QList<LinhaPerfilProduto>> linhasPerfilDoProduto(QSqlDatabase banco,
                                                                           const QString& produto);
// Ordered by the accessory text.
[[nodiscard]] ResultadoDe<QList<LinhaAcessorioProduto>>
linhasAcessorioDoProduto(QSqlDatabase banco, const QString& produto);
// Ordered by key.
[[nodiscard]] ResultadoDe<QList<LinhaVidroProduto>> linhasVidroDoProduto(QSqlDatabase banco,
                                                                         const QString& produto);
// Ordered by key, or by the variable's name when porNome.
[[nodiscard]] ResultadoDe<QList<VariavelProduto>>
variaveisDoProduto(QSqlDatabase banco, const QString& produto, bool porNome = false);

// True when a product of that code is stored.
[[nodiscard]] ResultadoDe<bool> produtoExiste(QSqlDatabase banco, const QString& produto);
// True when `perfil` is a profile code of the catalogue.
[[nodiscard]] ResultadoDe<bool> perfilExiste(QSqlDatabase banco, const QString& perfil);
// True when `texto` is an accessory's own code (alcan) or a named accessory
// formula (FormAce).
[[nodiscard]] ResultadoDe<bool> acessorioOuFormulaExiste(QSqlDatabase banco, const QString& texto);
// The description of the accessory whose code, in any of the four supplier
// columns, is `codigo`; nullopt when none.
[[nodiscard]] ResultadoDe<std::optional<QString>> descricaoAcessorio(QSqlDatabase banco,
                                                                     const QString& codigo);

// The profile panel of the product window: the first profile row of a code.
struct ResumoPerfil {
    QByteArray figura;
    double grama = 0;
    double peso = 0;
    QString perfilAntigo;
};
// nullopt when the code is not in the catalogue.
[[nodiscard]] ResultadoDe<std::optional<ResumoPerfil>> resumoPerfil(QSqlDatabase banco,
                                                                    const QString& perfil);

// The choice lists: every profile code, every accessory code (sorted, each
// once), and the variable names: "A" to "V", "X", "Z", then the rows of
// listvariavel in order. None holds the blank entry the window adds.
[[nodiscard]] ResultadoDe<QStringList> codigosPerfis(QSqlDatabase banco);
[[nodiscard]] ResultadoDe<QStringList> codigosAcessorios(QSqlDatabase banco);
[[nodiscard]] ResultadoDe<QStringList> nomesVariaveis(QSqlDatabase banco);

// ------------------------------------------------------------ entry checks
// The checks of the product window's entries, in the order the window
// shows them. Each answers the line to store, or the first refusal: its
// message with the Recusa as motivo. A failure with motivo 0 (Recusa::Nenhuma)
// is a catalogue look-up that failed, not a refusal of the entry.

// What was refused: the entry the window focuses.
enum class Recusa : int {
    Nenhuma = 0,
    Perfil,
    PerfilDesconhecido, // not in the catalogue: the window offers to register it
    LA,
    Descontos,
    Dividido,
    Grau,
    TamBarra,
    Acessorio,
    AcessorioDesconhecido, // neither an accessory code nor a formula: as above
    L,
    A,
    Variavel,
    Observacao, // shown in the plain box with the program's name
    Minimo,
    Maximo,
    Formula, // shown in the plain box with the program's name
};
template <class R> Recusa recusa(const R& r)
{
    return static_cast<Recusa>(r.motivo());
}

// The profile entry as typed.
struct EntradaPerfil {
    QString perfil, medida1, descontos, dividido, qtde, grau, tamBarra;
};
// Blank Descontos, Dividido and Tam Barra become 0, 1 and 6; Dividido "A",
// "B", "C" (either case) the codes 11111, 22222, 33333; the profile code is
// turned to capitals and must exist in the catalogue (any case).
[[nodiscard]] ResultadoDe<LinhaPerfilProduto> conferirLinhaPerfil(QSqlDatabase banco,
                                                                  const EntradaPerfil& e);

enum class TipoAcessorio { Fixo, Horizontal, Vertical };
// The accessory text must be an accessory code or a named formula (any case).
[[nodiscard]] ResultadoDe<LinhaAcessorioProduto> conferirLinhaAcessorio(QSqlDatabase banco,
                                                                        const QString& acessorio,
                                                                        const QString& qtde,
                                                                        TipoAcessorio tipo);

// L and A are required; a blank note becomes "Não padrão".
[[nodiscard]] ResultadoDe<LinhaVidroProduto> conferirLinhaVidro(const QString& largura,
                                                                const QString& altura,
                                                                const QString& qtde,
                                                                const QString& tela);

// The variable entry as typed.
struct EntradaVariavel {
    QString variavel, ligacao, observacao, minimo, maximo, formula;
};
// A blank group becomes " ", a blank formula the variable's own letter, blank
// limits 0. The variable and the caption are required, the limits must be
// numbers, and a member of a link group must have its own letter as formula.
[[nodiscard]] ResultadoDe<VariavelProduto> conferirVariavel(const EntradaVariavel& e);

// ------------------------------------------------------------ writing
// A failed write answers a Portuguese message; its motivo tells the cases the
// window treats apart.

enum class FalhaProduto : int {
    Nenhuma = 0,  // a failed statement (rolled back)
    SemProduto,   // the product is not stored: nothing was written
    SemLinha,     // the row to change or delete is no longer under this product
    CodigoExiste, // the code of a copy is already a product: nothing was written
};
template <class R> FalhaProduto falhaProduto(const R& r)
{
    return static_cast<FalhaProduto>(r.motivo());
}

// The row a write stored.
struct LinhaGravada {
    qint64 chave = 0; // key of the row added or changed
};

[[nodiscard]] ResultadoDe<LinhaGravada>
incluirLinhaPerfil(QSqlDatabase banco, const QString& produto, const LinhaPerfilProduto& linha);
[[nodiscard]] ResultadoDe<LinhaGravada>
alterarLinhaPerfil(QSqlDatabase banco, const QString& produto, const LinhaPerfilProduto& linha);
[[nodiscard]] Resultado excluirLinhaPerfil(QSqlDatabase banco, const QString& produto,
                                           qint64 sequencia);

[[nodiscard]] ResultadoDe<LinhaGravada> incluirLinhaAcessorio(QSqlDatabase banco,
                                                              const QString& produto,
                                                              const LinhaAcessorioProduto& linha);
[[nodiscard]] ResultadoDe<LinhaGravada> alterarLinhaAcessorio(QSqlDatabase banco,
                                                              const QString& produto,
                                                              const LinhaAcessorioProduto& linha);
[[nodiscard]] Resultado excluirLinhaAcessorio(QSqlDatabase banco, const QString& produto,
                                              qint64 codigo);

[[nodiscard]] ResultadoDe<LinhaGravada>
incluirLinhaVidro(QSqlDatabase banco, const QString& produto, const LinhaVidroProduto& linha);
[[nodiscard]] ResultadoDe<LinhaGravada>
alterarLinhaVidro(QSqlDatabase banco, const QString& produto, const LinhaVidroProduto& linha);
[[nodiscard]] Resultado excluirLinhaVidro(QSqlDatabase banco, const QString& produto,
                                          qint64 codigo);

[[nodiscard]] ResultadoDe<LinhaGravada> incluirVariavel(QSqlDatabase banco, const QString& produto,
                                                        const VariavelProduto& v);
[[nodiscard]] ResultadoDe<LinhaGravada> alterarVariavel(QSqlDatabase banco, const QString& produto,
                                                        const VariavelProduto& v);
[[nodiscard]] Resultado excluirVariavel(QSqlDatabase banco, const QString& produto, qint64 codigo);

// Deletes the product `produto`: its profile, accessory and glass lines, its
// variables and its row (with its picture), in one transaction. Quote items,
// enlarged drawings and picture files are not touched. A product that does
// not exist is not an error.
[[nodiscard]] Resultado excluirProduto(QSqlDatabase banco, const QString& produto);
// The lines and variables of `produto` only, inside the caller's transaction
// (the record form deletes the product row in the same one).
[[nodiscard]] Resultado excluirComposicaoProduto(QSqlDatabase banco, const QString& produto);

// Copies the product `origem` as `novo` (already in capitals and trimmed):
// a new `produtos` row with the next row number, `descricao` and `descricao2`
// (as the window shows them; the picture is not copied), and every profile,
// accessory and glass line and variable of `origem` with their values as
// stored and new keys. One transaction: all of it or nothing.
// FalhaProduto::CodigoExiste (and nothing written) when `novo` is already a
// product.
[[nodiscard]] Resultado duplicarProduto(QSqlDatabase banco, const QString& origem,
                                        const QString& novo, const QString& descricao,
                                        const QString& descricao2);

} // namespace db
