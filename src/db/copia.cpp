#include "db/copia.h"

#include "db/conexao.h"
#include "db/criacao.h"
#include "db/dialeto.h"
#include "db/esquema.h"
#include "db/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTime>
#include <QUuid>

namespace db {
namespace {

void definirErro(QString* erro, const QString& texto)
{
    if (erro)
        *erro = texto;
}

QString nomeConexao(const char* papel)
{
    return u"korvald-copia-" + QString::fromLatin1(papel) + u'-' +
           QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Copies the rows of `t`; the number copied, or -1 with *erro.
qint64 copiarTabela(const QSqlDatabase& origem, const QSqlDatabase& destino, const Tabela& t,
                    QString* erro)
{
    QStringList colunas, marcas;
    for (const Coluna& c : t.colunas) {
        colunas << id(c.nome);
        marcas << QStringLiteral("?");
    }
    const QString lista = colunas.join(u", ");
    QString falha;
    QSqlQuery leitura = consultar(origem, u"SELECT " + lista + u" FROM " + id(t.nome), {}, &falha);
    if (!leitura.isActive()) {
        definirErro(erro, u"Não foi possível ler a tabela " + t.nome + u": " + falha);
        return -1;
    }
    QSqlQuery escrita(destino);
    if (!escrita.prepare(u"INSERT INTO " + id(t.nome) + u" (" + lista + u") VALUES (" +
                         marcas.join(u", ") + u')')) {
        definirErro(erro, u"Não foi possível gravar na tabela " + t.nome + u": " +
                              textoDoErro(destino, escrita.lastError()));
        return -1;
    }
    qint64 linhas = 0;
    const int n = static_cast<int>(t.colunas.size());
    while (leitura.next()) {
        for (int i = 0; i < n; ++i) {
            QVariant v = leitura.value(i);
            // The program stores dates as dates; a server hands them back
            // as a timestamp at midnight, which a file would keep with a time.
            if (t.colunas.at(i).tipo == Tipo::Data && v.metaType().id() == QMetaType::QDateTime &&
                !v.isNull() && v.toDateTime().time() == QTime(0, 0))
                v = QVariant(v.toDateTime().date());
            escrita.bindValue(i, v);
        }
        if (!escrita.exec()) {
            definirErro(erro, u"Não foi possível gravar na tabela " + t.nome + u": " +
                                  textoDoErro(destino, escrita.lastError()));
            return -1;
        }
        ++linhas;
    }
    if (leitura.lastError().isValid()) {
        definirErro(erro, u"Não foi possível ler a tabela " + t.nome + u": " +
                              textoDoErro(origem, leitura.lastError()));
        return -1;
    }
    return linhas;
}

qint64 copiarAbertos(const QSqlDatabase& origem, const QSqlDatabase& destino, QString* erro)
{
    const QStringList faltas = verificarBanco(origem);
    if (!faltas.isEmpty()) {
        definirErro(erro, u"O banco de origem não está completo (" + faltas.first() +
                              u"). Abra-o antes no programa para atualizá-lo.");
        return -1;
    }
    Transacao tr(destino);
    if (!tr.ativa()) {
        definirErro(erro, u"Não foi possível iniciar a transação: " + tr.erro());
        return -1;
    }
    if (!criarTabelasNaTransacao(destino, erro))
        return -1;
    qint64 total = 0;
    for (const Tabela& t : tabelas()) {
        const qint64 n = copiarTabela(origem, destino, t, erro);
        if (n < 0)
            return -1;
        total += n;
    }
    if (!acertarChavesAutomaticas(destino, erro) || !tr.confirmar(erro))
        return -1;
    return total;
}

} // namespace

bool acertarChavesAutomaticas(const QSqlDatabase& banco, QString* erro)
{
    const Dialeto& d = dialetoDe(banco);
    for (const Tabela& t : tabelas())
        for (const Coluna& c : t.colunas) {
            if (c.chave != Chave::Automatica)
                continue;
            const QString sql = d.acertarChaveAutomatica(t, c);
            if (!sql.isEmpty() && !executar(banco, sql, {}, erro))
                return false;
        }
    return true;
}

qint64 copiarBanco(const QString& origem, const QString& destino, QString* erro)
{
    const bool destinoServidor = ehEnderecoServidor(destino);
    if (!destinoServidor && QFileInfo::exists(destino)) {
        definirErro(erro, u"O arquivo de destino já existe: " + destino);
        return -1;
    }
    const QString nomeOrigem = nomeConexao("origem");
    const QString nomeDestino = nomeConexao("destino");
    bool arquivoCriado = false;
    qint64 total = -1;
    {
        QSqlDatabase a = abrirArquivo(origem, nomeOrigem, erro);
        if (a.isValid()) {
            if (!destinoServidor) {
                const QFileInfo fi(destino);
                QFile f(destino);
                if (!QDir().mkpath(fi.absolutePath()) || !f.open(QIODevice::WriteOnly)) {
                    definirErro(erro, u"Não foi possível criar o arquivo " + destino);
                } else {
                    arquivoCriado = true;
                }
            }
            if (destinoServidor || arquivoCriado) {
                QSqlDatabase b = abrirArquivo(destino, nomeDestino, erro);
                if (b.isValid()) {
                    if (!bancoSemTabelas(b))
                        definirErro(erro, u"O banco de destino " + enderecoParaMensagem(destino) +
                                              u" não está vazio: a cópia só é feita para um "
                                              u"banco sem tabelas.");
                    else
                        total = copiarAbertos(a, b, erro);
                }
            }
        }
    }
    fecharArquivo(nomeDestino);
    fecharArquivo(nomeOrigem);
    if (total < 0 && arquivoCriado)
        QFile::remove(destino);
    if (total >= 0)
        qCInfo(lcDb) << "database copied:" << total << "rows to" << enderecoParaMensagem(destino);
    return total;
}

} // namespace db
