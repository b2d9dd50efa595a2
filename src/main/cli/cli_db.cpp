// korvald-cli db create FILE [--demo] | db check FILE
#include "db/conexao.h"
#include "db/criacao.h"
#include "main/cli/cli.h"

#include <QTextStream>

int cliDb(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    static const char kUso[] =
        "uso: korvald-cli db create ARQUIVO [--demo]   cria um banco vazio (ou de demonstração)\n"
        "     korvald-cli db check ARQUIVO             lista o que falta no banco\n";
    if (pedeAjuda(args)) {
        out << kUso;
        return 0;
    }
    if (args.size() >= 2 && args.at(0) == u"create") {
        const QString arquivo = args.at(1);
        const bool demo = args.mid(2).contains(QStringLiteral("--demo"));
        QString erro;
        if (!db::criarArquivoBanco(arquivo, demo, &erro)) {
            err << erro << "\n";
            return 1;
        }
        out << "Banco de dados criado: " << arquivo << (demo ? " (demonstração)" : "") << "\n";
        return 0;
    }
    if (args.size() == 2 && args.at(0) == u"check") {
        const QString nome = QStringLiteral("korvald-cli-check");
        QString erro;
        QStringList faltas;
        bool aberto = false;
        {
            QSqlDatabase banco = db::abrirArquivo(args.at(1), nome, &erro);
            aberto = banco.isValid();
            if (aberto)
                faltas = db::verificarBanco(banco);
        }
        db::fecharArquivo(nome);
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
    err << kUso;
    return 2;
}
