#pragma once
// The enlarged-drawing rows (`figura`): which picture the reports of the last
// calculated job print beside a product, for the item cells A, B and C. The
// calculation fills the table; the enlarged-drawings window adds, changes and
// deletes rows and may replace a row's picture.

#include "db/resultado.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace db {

struct LinhaFigura {
    qint64 numero = 0;
    QString produto;
    double a = 0;
    double b = 0;
    double c = 0;
};

// The value of a cell box: an empty or blank box is 0; a number typed with a
// decimal comma or point is read as such; anything else is nullopt.
std::optional<double> valorCelula(const QString& texto);

// "Cliente: " + the customer name of the last calculated job from its 8th
// character on + " - Obra:  " + the job's name, from the first `reltotal`
// row; empty when no job was calculated.
ResultadoDe<QString> cabecalhoFiguras(const QSqlDatabase& banco);

// The picture bytes of row `numero` (empty when none).
ResultadoDe<QByteArray> imagemFigura(const QSqlDatabase& banco, qint64 numero);

// A row of `figura` written.
struct FiguraGravada {
    qint64 numero = 0; // the row stored
};

// Adds a row for `produto` (copied to produto2) with the cells 0, 0, 0 and,
// when `imagem` is not empty, that picture. The key is given by the database.
ResultadoDe<FiguraGravada> incluirFigura(const QSqlDatabase& banco, const QString& produto,
                                         const QByteArray& imagem = {});
// Stores product, cells and, when `imagem` is not empty, the picture of row
// `numero`. Fails (nothing written) when the row no longer exists.
ResultadoDe<FiguraGravada> alterarFigura(const QSqlDatabase& banco, const LinhaFigura& linha,
                                         const QByteArray& imagem = {});
ResultadoDe<FiguraGravada> excluirFigura(const QSqlDatabase& banco, qint64 numero);

} // namespace db
