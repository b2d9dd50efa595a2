#pragma once
// The profile catalogue (`perfil`): the reads and writes of the profile form
// beyond the plain record store. Several rows may share one profile code,
// one per bar length; each row is addressed by its key `codigo perfil`.

#include "db/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantHash>

namespace db {

struct BarraPerfil {
    qint64 chave = 0;   // `codigo perfil`
    double medida = 0;  // bar length in metres (0 when empty)
    double qtatual = 0; // bars in stock (0 when empty)
};

// Every row of the profile code `perfil` (case ignored), by key.
ResultadoDe<QList<BarraPerfil>> barrasDoPerfil(QSqlDatabase banco, const QString& perfil);

// Stores `valores` into the row `chave` and adds `qtde` bars to its stock
// (`qtatual = qtatual + qtde`, an empty stock counting as 0) and gives the
// other rows of its code the same description (igualarDescricaoPerfil), in
// one transaction. Fails when the row is gone.
Resultado somarEstoque(QSqlDatabase banco, qint64 chave, double qtde, const QVariantHash& valores);

// Copies what describes the profile of the row `chave` (`grama`, `peso`,
// `perfilantigo`, `especie`, `usarantigo`) into every other row of its code
// (case ignored). Runs inside the caller's transaction.
Resultado igualarDescricaoPerfil(const QSqlDatabase& banco, qint64 chave);

// Deletes every row of the profile code `perfil` (case ignored). Runs inside
// the caller's transaction.
Resultado excluirCodigoPerfil(QSqlDatabase banco, const QString& perfil);

} // namespace db
