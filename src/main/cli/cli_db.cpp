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
        QString erro;
        bool criado = db::criarArquivoBanco(arquivo, demo, &erro);
        for (int i = 0; !criado && i < 3 && pedirSenhaCli(arquivo, erro); ++i)
            criado = db::criarArquivoBanco(arquivo, demo, &erro);
        if (!criado) {
            err << erro << "\n";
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
                QSqlDatabase banco = db::abrirArquivo(args.at(1), nome, &erro);
                aberto = banco.isValid();
                if (aberto)
                    faltas = db::verificarBanco(banco);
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
        QString erro;
        qint64 linhas = db::copiarBanco(args.at(1), args.at(2), &erro);
        for (int i = 0; linhas < 0 && i < 3 &&
                        (pedirSenhaCli(args.at(1), erro) || pedirSenhaCli(args.at(2), erro));
             ++i)
            linhas = db::copiarBanco(args.at(1), args.at(2), &erro);
        if (linhas < 0) {
            err << erro << "\n";
            return 1;
        }
        out << "Banco de dados copiado: " << linhas << " linha(s) de "
            << db::enderecoParaMensagem(args.at(1)) << " para "
            << db::enderecoParaMensagem(args.at(2)) << "\n";
        return 0;
    }
    err << kUso;
    return 2;
}
