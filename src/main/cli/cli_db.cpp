// korvald-cli db create ADDRESS [--demo] | db check ADDRESS | db copy FROM TO |
// db upgrade FILE | db backup FILE [TO] | db restore BACKUP FILE [--substituir]
#include "db/backup.h"
#include "db/conexao.h"
#include "db/copia.h"
#include "db/criacao.h"
#include "db/esquema.h"
#include "db/integridade.h"
#include "demo/demo.h"
#include "main/cli/cli.h"

#include <QTextStream>

#include <algorithm>

// Each sub-command is chosen by its first argument and its exact argument count; anything that
// matches none falls through to the usage and status 2.
int cliDb(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    static const char kUso[] =
        "uso: korvald-cli db create ARQUIVO [--demo]   cria um banco vazio (ou de demonstração)\n"
        "     korvald-cli db check ARQUIVO             lista o que falta no banco\n"
        "     korvald-cli db copy ORIGEM DESTINO       copia todo o banco para um arquivo novo ou\n"
        "                                              um banco vazio do servidor\n"
        "     korvald-cli db upgrade ARQUIVO           atualiza um banco de versão anterior\n"
        "     korvald-cli db backup ARQUIVO [DESTINO]  cópia de segurança (na pasta backup ao\n"
        "                                              lado do banco, ou no arquivo DESTINO)\n"
        "     korvald-cli db restore COPIA ARQUIVO [--substituir]\n"
        "                                              restaura a cópia; um ARQUIVO existente só\n"
        "                                              é substituído com --substituir (e é\n"
        "                                              guardado antes na pasta backup)\n"
        "ARQUIVO, ORIGEM e DESTINO são arquivos ou endereços postgresql://usuario@servidor/banco\n"
        "(a senha vem de PGPASSWORD, de ~/.pgpass ou é perguntada no terminal).\n";
    if (pedeAjuda(args)) {
        out << kUso;
        return 0;
    }
    // Arguments after the address are only searched for "--demo"; any others are ignored.
    if (args.size() >= 2 && args.at(0) == u"create") {
        const QString& arquivo = args.at(1);
        const db::Preenchimento demo =
            args.mid(2).contains(QStringLiteral("--demo")) ? &demo::preencherDemo : nullptr;
        db::Resultado criado = db::criarArquivoBanco(arquivo, demo);
        // After the first attempt fails, at most three more are made, each only after
        // pedirSenhaCli reports that a password was typed.
        for (int i = 0; !criado && i < 3 && pedirSenhaCli(arquivo, criado.mensagem()); ++i)
            criado = db::criarArquivoBanco(arquivo, demo);
        if (!criado) {
            err << textoParaTerminal(criado.mensagem()) << "\n";
            return 1;
        }
        out << "Banco de dados criado: " << textoParaTerminal(db::enderecoParaMensagem(arquivo))
            << (demo ? " (demonstração)" : "") << "\n";
        return 0;
    }
    if (args.size() == 2 && args.at(0) == u"check") {
        // The check uses its own named connection, apart from the shared one, and closes it after
        // every attempt.
        const QString nome = QStringLiteral("korvald-cli-check");
        QString erro;
        QStringList faltas;
        QStringList danos;
        int versao = 0;
        bool aberto = false;
        // Up to four attempts: the first asks for nothing, and each later one needs a typed
        // password.
        for (int i = 0; i < 4 && !aberto; ++i) {
            if (i > 0 && !pedirSenhaCli(args.at(1), erro))
                break;
            {
                const db::ResultadoDe<QSqlDatabase> banco = db::abrirArquivo(args.at(1), nome);
                aberto = banco.ok();
                if (aberto) {
                    // The data first: a damaged file may not even list its
                    // tables right.
                    const db::ResultadoDe<QStringList> integridade =
                        db::verificarIntegridade(*banco, db::Verificacao::Completa);
                    if (!integridade) {
                        // A failed integrity check counts as a failure to open, so for a server
                        // address the loop may ask for a password and try again.
                        aberto = false;
                        erro = integridade.mensagem();
                    } else {
                        danos = *integridade;
                        versao = db::versaoDoBanco(*banco);
                        // The list of missing items is built only for undamaged data of a version
                        // no newer than this program's.
                        if (danos.isEmpty() && versao <= db::versaoEsquema())
                            faltas = db::verificarBanco(*banco);
                    }
                } else {
                    erro = banco.mensagem();
                }
            }
            db::fecharArquivo(nome);
            // Only a server address can call for a password, so a file is never retried.
            if (!aberto && !db::ehEnderecoServidor(args.at(1)))
                break;
        }
        if (!aberto) {
            err << textoParaTerminal(erro) << "\n";
            return 1;
        }
        const QString endereco = textoParaTerminal(db::enderecoParaMensagem(args.at(1)));
        // Results are reported in order: damage first, then a newer version, then a file that is
        // not a database of this program, then missing items.
        if (!danos.isEmpty()) {
            out << "O banco de dados " << endereco
                << " está danificado. Restaure a cópia de segurança mais recente "
                   "(korvald-cli db restore COPIA "
                << endereco << " --substituir).\nO que a verificação encontrou (para o suporte):\n";
            for (const QString& d : danos)
                out << "  " << textoParaTerminal(d) << "\n";
            return 1;
        }
        if (versao > db::versaoEsquema()) {
            out << "O banco de dados " << endereco
                << " foi criado por uma versão mais nova do KORVALD. Instale a versão mais "
                   "recente do programa para usá-lo.\n";
            return 1;
        }
        const auto tabelasAusentes =
            std::count_if(faltas.cbegin(), faltas.cend(),
                          [](const QString& f) { return f.startsWith(u"Tabela ausente"); });
        // Version 0 with every known table missing means the file is not a database of this
        // program: if tabelas() named 20 tables, all 20 "Tabela ausente" lines must be present.
        if (versao == 0 && tabelasAusentes == db::tabelas().size()) {
            out << "O arquivo " << endereco << " não é um banco de dados do KORVALD.\n";
            return 1;
        }
        for (const QString& f : faltas)
            out << textoParaTerminal(f) << "\n";
        if (!faltas.isEmpty()) {
            out << faltas.size() << " item(ns) ausente(s).\n";
            // The hint to upgrade is given only for a version older than the current schema that
            // is not 0.
            if (versao > 0 && versao < db::versaoEsquema())
                out << "O banco é de uma versão anterior: korvald-cli db upgrade " << endereco
                    << " o atualiza.\n";
            return 1;
        }
        // A server keeps its own pages: only a file's data is checked here.
        out << (db::ehEnderecoServidor(args.at(1)) ? "Banco de dados completo.\n"
                                                   : "Banco de dados completo. Integridade dos "
                                                     "dados verificada: nenhum problema.\n");
        return 0;
    }
    if (args.size() == 2 && args.at(0) == u"upgrade") {
        // Opening through abrirBancoCli with the default Atualizar::Sim does the upgrade, so the
        // command only opens and closes.
        if (const db::Resultado aberto = abrirBancoCli(args.at(1)); !aberto) {
            err << textoParaTerminal(aberto.mensagem()) << "\n";
            return 1;
        }
        db::ConexaoBanco::fechar();
        out << "Banco de dados atualizado: "
            << textoParaTerminal(db::enderecoParaMensagem(args.at(1))) << "\n";
        return 0;
    }
    if ((args.size() == 2 || args.size() == 3) && args.at(0) == u"backup") {
        const QString& arquivo = args.at(1);
        // A backup of a server database needs an explicit destination; without one the command is
        // a usage error with status 2.
        if (args.size() == 2 && db::ehEnderecoServidor(arquivo)) {
            err << "Indique o arquivo de destino da cópia de um banco em servidor "
                   "(korvald-cli db backup ENDERECO DESTINO.db). Para as cópias do próprio "
                   "servidor, use pg_dump.\n";
            return 2;
        }
        // The loop replaces this starting value before it is read.
        db::ResultadoDe<QString> feito = args.size() == 3 ? db::ResultadoDe<QString>(args.at(2))
                                                          : db::ResultadoDe<QString>(QString());
        // At most four attempts, each after the first only when a password was typed.
        for (int i = 0; i < 4; ++i) {
            if (args.size() == 3) {
                const db::Resultado r = db::copiarParaBackup(arquivo, args.at(2));
                // The plain result becomes one that carries the destination path on success, like
                // the result of fazerBackup.
                feito = r ? db::ResultadoDe<QString>(args.at(2)) : db::ResultadoDe<QString>(r);
            } else {
                feito = db::fazerBackup(arquivo);
            }
            if (feito || !pedirSenhaCli(arquivo, feito.mensagem()))
                break;
        }
        if (!feito) {
            err << textoParaTerminal(feito.mensagem()) << "\n";
            return 1;
        }
        out << "Cópia de segurança gravada: " << textoParaTerminal(*feito) << "\n";
        return 0;
    }
    // A fourth argument is accepted only when it is exactly "--substituir"; anything else falls
    // through to the usage.
    if ((args.size() == 3 || args.size() == 4) && args.at(0) == u"restore" &&
        (args.size() == 3 || args.at(3) == u"--substituir")) {
        const db::Resultado r = db::restaurarBackup(args.at(1), args.at(2), args.size() == 4);
        if (!r) {
            err << textoParaTerminal(r.mensagem());
            // The hint goes on the same line as the message, before the line break.
            if (r.motivo() == db::kMotivoDestinoExiste)
                err << " Para substituí-lo, repita o comando com --substituir (o arquivo atual "
                       "é guardado antes na pasta backup).";
            err << "\n";
            return 1;
        }
        out << "Cópia de segurança restaurada em " << textoParaTerminal(args.at(2)) << "\n";
        return 0;
    }
    if (args.size() == 3 && args.at(0) == u"copy") {
        db::ResultadoDe<qint64> linhas = db::copiarBanco(args.at(1), args.at(2));
        // The || tries the source address first; the destination is asked about only when no
        // password was typed for the source.
        for (int i = 0; !linhas && i < 3 &&
                        (pedirSenhaCli(args.at(1), linhas.mensagem()) ||
                         pedirSenhaCli(args.at(2), linhas.mensagem()));
             ++i)
            linhas = db::copiarBanco(args.at(1), args.at(2));
        if (!linhas) {
            err << textoParaTerminal(linhas.mensagem()) << "\n";
            return 1;
        }
        out << "Banco de dados copiado: " << *linhas << " linha(s) de "
            << textoParaTerminal(db::enderecoParaMensagem(args.at(1))) << " para "
            << textoParaTerminal(db::enderecoParaMensagem(args.at(2))) << "\n";
        return 0;
    }
    err << kUso;
    return 2;
}
