// korvald-cli db create ADDRESS [--demo] | db check ADDRESS | db copy FROM TO
#include "db/conexao.h"
#include "db/copia.h"
#include "db/criacao.h"
#include "demo/demo.h"
#include "main/cli/cli.h"

#include <QTextStream>

int cliDb(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    static const char kUso[] =
        "uso: korvald-cli db create ARQUIVO [--demo]   cria um banco vazio (ou de demonstração)\n"
        "     korvald-cli db check ARQUIVO             lista o que falta no banco\n"
        "     korvald-cli db copy ORIGEM DESTINO       copia todo o banco para um arquivo novo ou\n"
        "                                              um banco vazio do servidor\n"
        "ARQUIVO, ORIGEM e DESTINO são arquivos ou endereços postgresql://usuario@servidor/banco\n"
        "(a senha vem de PGPASSWORD, de ~/.pgpass ou é perguntada no terminal).\n";
    if (pedeAjuda(args)) {
        out << kUso;
        return 0;
    }
    if (args.size() >= 2 && args.at(0) == u"create") {
        const QString& arquivo = args.at(1);
        const db::Preenchimento demo =
            args.mid(2).contains(QStringLiteral("--demo")) ? &demo::preencherDemo : nullptr;
        db::Resultado criado = db::criarArquivoBanco(arquivo, demo);
        for (int i = 0; !criado && i < 3 && pedirSenhaCli(arquivo, criado.mensagem()); ++i)
            criado = db::criarArquivoBanco(arquivo, demo);
        if (!criado) {
            err << criado.mensagem() << "\n";
            return 1;
        }
        out << "Banco de dados criado: " << db::enderecoParaMensagem(arquivo)
            << (demo ? " (demonstração)" : "") << "\n";
        return 0;
    }
    if (args.size() == 2 && args.at(0) == u"check") {
        const QString nome = QStringLiteral("korvald-cli-check");
        QString erro;
        QStringList faltas;
        bool aberto = false;
        for (int i = 0; i < 4 && !aberto; ++i) {
            if (i > 0 && !pedirSenhaCli(args.at(1), erro))
                break;
            {
                const db::ResultadoDe<QSqlDatabase> banco = db::abrirArquivo(args.at(1), nome);
                aberto = banco.ok();
                if (aberto)
                    faltas = db::verificarBanco(*banco);
                else
                    erro = banco.mensagem();
            }
            db::fecharArquivo(nome);
        }
        if (!aberto) {
            err << erro << "\n";
            return 1;
        }
        for (const QString& f : faltas)
            out << f << "\n";
        if (!faltas.isEmpty()) {
            out << faltas.size() << " item(ns) ausente(s).\n";
            return 1;
        }
        out << "Banco de dados completo.\n";
        return 0;
    }
    if (args.size() == 3 && args.at(0) == u"copy") {
        db::ResultadoDe<qint64> linhas = db::copiarBanco(args.at(1), args.at(2));
        for (int i = 0; !linhas && i < 3 &&
                        (pedirSenhaCli(args.at(1), linhas.mensagem()) ||
                         pedirSenhaCli(args.at(2), linhas.mensagem()));
             ++i)
            linhas = db::copiarBanco(args.at(1), args.at(2));
        if (!linhas) {
            err << linhas.mensagem() << "\n";
            return 1;
        }
        out << "Banco de dados copiado: " << *linhas << " linha(s) de "
            << db::enderecoParaMensagem(args.at(1)) << " para "
            << db::enderecoParaMensagem(args.at(2)) << "\n";
        return 0;
    }
    err << kUso;
    return 2;
}
