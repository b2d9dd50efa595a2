#pragma once
// Small fixtures for the record-form tests: rows put straight into the
// temporary database, and row counts.

#include "db/conexao.h"
#include "db/dialeto.h"
#include "db/esquema.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QVariantHash>

namespace apoio {

// The line edit named nome in the window f; a missing control ends the test.
inline QLineEdit* caixa(QWidget& f, const QString& nome)
{
    auto* e = f.findChild<QLineEdit*>(nome);
    if (!e)
        qFatal("control %s missing", qPrintable(nome));
    return e;
}

// A row as another workstation stores it: a row number left out is the
// largest + 1, and an automatic key written explicitly moves the engine's
// counter past it (a server's sequence does not see such keys by itself).
inline void inserir(const QString& tabela, QVariantHash valores)
{
    QSqlDatabase banco = db::ConexaoBanco::banco();
    const db::Tabela* t = db::tabela(tabela);
    if (!t)
        qFatal("fixture: tabela ausente %s", qPrintable(tabela));
    for (const db::Coluna& c : t->colunas)
        if (c.chave == db::Chave::MaximoMaisUm && !valores.contains(c.nome))
            valores.insert(c.nome, db::ProximaChave(banco, tabela, c.nome));
    if (const db::Resultado r = db::inserir(banco, tabela, valores); !r)
        qFatal("fixture: %s", qPrintable(r.mensagem()));
    for (const db::Coluna& c : t->colunas) {
        if (c.chave != db::Chave::Automatica || !valores.contains(c.nome))
            continue;
        const QString acerto = db::dialetoDe(banco).acertarChaveAutomatica(*t, c);
        if (acerto.isEmpty())
            continue;
        if (const db::Resultado r = db::executar(banco, acerto); !r)
            qFatal("fixture: %s", qPrintable(r.mensagem()));
    }
}

inline void cliente(qint64 codigo, const QString& nome,
                    const QString& empresa = QStringLiteral("Empresa"),
                    const QString& telefone = QStringLiteral("1111-2222"))
{
    QVariantHash v;
    v.insert(QStringLiteral("sequencia cliente"), codigo);
    v.insert(QStringLiteral("nome cliente"), nome);
    v.insert(QStringLiteral("empresa cliente"), empresa);
    v.insert(QStringLiteral("telefone cliente"), telefone);
    inserir(QStringLiteral("clientes"), v);
}

// One row of `tabela` with the single column `coluna`.
inline void linha(const QString& tabela, const QString& coluna, const QVariant& valor)
{
    QVariantHash v;
    v.insert(coluna, valor);
    inserir(tabela, v);
}

// A quote of `cliente` with one row in each table that hangs on it.
inline void vendaCompleta(qint64 numero, qint64 cliente)
{
    const QString n = QString::number(numero);
    QVariantHash venda;
    venda.insert(QStringLiteral("sequencia vendas"), numero);
    venda.insert(QStringLiteral("cliente vendas"), cliente);
    venda.insert(QStringLiteral("obra"), QString(QStringLiteral("Obra ") + n));
    inserir(QStringLiteral("vendas"), venda);
    QVariantHash item;
    item.insert(QStringLiteral("sequencia item venda"), numero * 10);
    item.insert(QStringLiteral("codigo venda"), numero);
    inserir(QStringLiteral("itens vendas calculo"), item);
    QVariantHash var;
    var.insert(QStringLiteral("codigo venda"), numero);
    var.insert(QStringLiteral("codigo item venda"), numero * 10);
    inserir(QStringLiteral("itens variavel"), var);
    linha(QStringLiteral("sobras2"), QStringLiteral("codigo venda"), numero);
    linha(QStringLiteral("RelPropostaArmazena"), QStringLiteral("Venda"), numero);
    linha(QStringLiteral("gastos"), QStringLiteral("numerovenda"), n);
    for (const char* t : {"ObsDosgastos", "ObsEmpreita", "Obshora"})
        linha(QString::fromLatin1(t), QStringLiteral("venda"), n);
}

inline qint64 contar(const QString& tabela, const QString& condicao = {},
                     const QVariantList& params = {})
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + db::id(tabela);
    if (!condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    return db::escalar(db::ConexaoBanco::banco(), sql, params).valor().toLongLong();
}

inline QVariant valor(const QString& tabela, const QString& coluna, const QString& chave,
                      const QVariant& k)
{
    return db::escalar(db::ConexaoBanco::banco(),
                       QStringLiteral("SELECT ") + db::id(coluna) + QStringLiteral(" FROM ") +
                           db::id(tabela) + QStringLiteral(" WHERE ") + db::id(chave) +
                           QStringLiteral(" = ?"),
                       {k})
        .valor();
}

} // namespace apoio
