#pragma once
// Fixtures of the cost, proposal and order tests: the example workshop
// calculated by the engine, and small readers of the database.

#include "calc/calculo.h"
#include "calc/obra_exemplo.h"
#include "db/conexao.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace apoio {

// Calculates quote 1 of the example workshop (customer 12 "Maria", job
// "Casa", finish 1, 10 % labour); its messages are shown as the quote window
// shows them.
inline bool calcularExemplo()
{
    return obrateste::calcularMostrando(obrateste::pedidoExemplo()).sucesso;
}

inline QVariant valor(const QString& sql, const QVariantList& params = {})
{
    return db::escalar(db::ConexaoBanco::banco(), sql, params).valor();
}

inline qint64 contar(const QString& tabela, const QString& onde = {},
                     const QVariantList& params = {})
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM ") + db::id(tabela) +
                     (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde),
                 params)
        .toLongLong();
}

inline void executar(const QString& sql, const QVariantList& params = {})
{
    if (const db::Resultado r = db::executar(db::ConexaoBanco::banco(), sql, params); !r)
        qFatal("fixture: %s", qPrintable(r.mensagem()));
}

inline QLineEdit* campo(QWidget* janela, const QString& nome)
{
    auto* c = janela->findChild<QLineEdit*>(nome);
    if (!c)
        qFatal("campo ausente: %s", qPrintable(nome));
    return c;
}

inline void digitar(QWidget* janela, const QString& nome, const QString& texto)
{
    QLineEdit* c = campo(janela, nome);
    c->clear();
    c->setText(texto);
}

} // namespace apoio
