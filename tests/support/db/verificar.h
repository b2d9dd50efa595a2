#pragma once
// Test helpers for the store's results: QVERIFY for a db::Resultado or
// ResultadoDe that prints the operation's message on failure, and a
// connection opened for a test.

#include "db/conexao.h"

#include <QTest>

#define VERIFICAR_OK(expressao)                                                                    \
    do {                                                                                           \
        const auto& resultado_ = (expressao);                                                      \
        QVERIFY2(resultado_.ok(), qPrintable(resultado_.mensagem()));                              \
    } while (false)

namespace db {

// The connection db::abrirArquivo opened, or an invalid one after printing
// why it could not (the test checks isValid()).
inline QSqlDatabase abrirParaTeste(const QString& endereco, const QString& nome)
{
    const ResultadoDe<QSqlDatabase> aberta = abrirArquivo(endereco, nome);
    if (!aberta) {
        qWarning("%s", qPrintable(aberta.mensagem()));
        return {};
    }
    return *aberta;
}

} // namespace db
