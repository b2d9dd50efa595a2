#include "db/integridade.h"

#include "db/conexao.h"
#include "db/log.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace db {

ResultadoDe<QStringList> verificarIntegridade(const QSqlDatabase& banco, Verificacao tipo)
{
    if (banco.driverName() != u"QSQLITE")
        return QStringList{};
    QStringList problemas;
    constexpr int kMaximo = 20;
    {
        QSqlQuery q(banco);
        q.setForwardOnly(true);
        const QString sql = tipo == Verificacao::Rapida
                                ? u"PRAGMA quick_check(%1)"_s.arg(kMaximo)
                                : u"PRAGMA integrity_check(%1)"_s.arg(kMaximo);
        if (!q.exec(sql)) {
            // Busy or locked is a temporary state of the connection, so it is reported as a
            // failure the caller can retry, not as damage.
            if (erroDeOcupado(banco, q.lastError()))
                return Resultado::falha(textoDoErro(banco, q.lastError()));
            qCWarning(lcDb) << "integrity check did not run:" << q.lastError().text();
            return QStringList{u"A verificação não pôde ser feita: " + q.lastError().text()};
        }
        while (q.next()) {
            const QString linha = q.value(0).toString();
            if (linha != u"ok")
                problemas << linha;
        }
        // An error after some rows means the scan stopped partway; it is kept as one more problem
        // instead of discarding the lines already read.
        if (q.lastError().isValid())
            problemas << u"A verificação parou: " + q.lastError().text();
    }
    // The foreign-key check runs only when the file itself looks sound, since references on a
    // damaged file say little.
    if (tipo == Verificacao::Completa && problemas.isEmpty()) {
        QSqlQuery q(banco);
        q.setForwardOnly(true);
        if (q.exec(u"PRAGMA foreign_key_check"_s)) {
            while (q.next() && problemas.size() < kMaximo)
                problemas << u"Referência sem registro: tabela %1, linha %2, aponta para %3"_s.arg(
                    q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        } else {
            qCWarning(lcDb) << "foreign key check did not run:" << q.lastError().text();
        }
    }
    if (!problemas.isEmpty())
        qCWarning(lcDb) << "integrity check found" << problemas.size()
                        << "problem(s):" << problemas.first();
    return problemas;
}

} // namespace db
