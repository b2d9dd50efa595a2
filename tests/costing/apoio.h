#pragma once
// Fixtures of the cost, proposal and order tests: the example workshop
// calculated by the engine, and small readers of the database.

#include "../calc/obra_exemplo.h"
#include "calc/calculo.h"
#include "db/conexao.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace apoio {

// Calculates quote 1 of the example workshop (customer "00012 - Maria", job
// "Casa", finish 1, 10 % labour).
inline bool calcularExemplo()
{
    calc::PedidoCalculo p;
    p.numeroVenda = 1;
    p.chaveVenda = 1;
    p.cliente = QStringLiteral("00012 - Maria");
    p.obra = QStringLiteral("Casa");
    p.cor = QStringLiteral("1 - Natural - - - Anodizado");
    p.porcent = QStringLiteral("10,00");
    p.reais = QStringLiteral("0,00");
    return calc::calcularObra(p).sucesso;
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
    QString erro;
    if (!db::executar(db::ConexaoBanco::banco(), sql, params, &erro))
        qFatal("fixture: %s", qPrintable(erro));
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
