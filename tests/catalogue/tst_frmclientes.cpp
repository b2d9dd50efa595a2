// The record-form protocol end to end on the customer form, offscreen, with
// scripted dialogs and a fresh database per test.

#include "catalogue/frmclientes.h"
#include "db/bancoteste.h"
#include "forms/apoio.h"
#include "platform/ui/dialogos.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using apoio::caixa;
using catalogue::frmClientes;

class TestFrmClientes : public QObject {
    Q_OBJECT

private:
    // Recreated in init() for every test. Resetting in cleanup() runs in reverse: scope, then
    // script, then database, since the scope points into the script.
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

    // The read-only key box, taken throughout as the key of the record on show.
    static QString codigo(QWidget& f) { return caixa(f, u"txtCodigo"_s)->text(); }
    // Maps the three boxes used by camposObrigatorios to their table columns. Any other name falls
    // through to the telephone column.
    static QString coluna(const QString& campo)
    {
        return campo == u"txtEmpresa"_s ? u"empresa cliente"_s
               : campo == u"txtNome"_s  ? u"nome cliente"_s
                                        : u"telefone cliente"_s;
    }

    // Three customers 1..3.
    static void tresClientes()
    {
        // Key 2's name starts with lowercase "marcos". The prefix "MA" then matches both key 2 and
        // key 3, and pesquisar expects key 2 for it.
        apoio::cliente(1, u"Ana Souza"_s, u"Vidraçaria Norte"_s);
        apoio::cliente(2, u"marcos Lima"_s, u"Box & Cia"_s);
        apoio::cliente(3, u"Maria Silva"_s, u"Esquadrias Sul"_s);
    }

    // Demands exactly one recorded message and compares its text, icon, title and buttons, with Ok
    // buttons by default.
    void verificarMensagem(const QString& texto, ui::Icone icone, const QString& titulo,
                           ui::Botoes botoes = ui::Botoes::Ok)
    {
        QCOMPARE(dialogos_->mensagens.size(), 1);
        const auto& m = dialogos_->mensagens.first();
        QCOMPARE(m.texto, texto);
        QCOMPARE(m.icone, icone);
        QCOMPARE(m.titulo, titulo);
        QCOMPARE(m.botoes, botoes);
    }

private Q_SLOTS:
    void init()
    {
        banco_ = std::make_unique<db::BancoTemporario>();
        // QVERIFY2 stops the test with the database's own error text if the temporary database did
        // not open.
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
        dialogos_ = std::make_unique<ui::DialogosRoteiro>();
        escopo_ = std::make_unique<ui::DialogosNoEscopo>(dialogos_.get());
    }
    void cleanup()
    {
        escopo_.reset();
        dialogos_.reset();
        banco_.reset();
    }

    void abreComControlesEPrimeiroRegistro()
    {
        tresClientes();
        frmClientes f;
        QCOMPARE(f.objectName(), u"frmClientes"_s);
        QCOMPARE(f.windowTitle(), u"Clientes"_s);
        QVERIFY(f.findChild<QLineEdit*>(u"txtCodigo"_s));
        // Every field box with the longest entry it takes.
        const std::pair<const char*, int> limites[] = {
            {"txtEmpresa", 40},  {"txtCGC", 18},    {"txtIE", 19},     {"txtNome", 40},
            {"txtEndereco", 40}, {"txtBairro", 30}, {"txtCidade", 30}, {"txtCEP", 9},
            {"txtTelefone", 30}, {"txtFAX", 30},    {"txtRG", 14},     {"txtCPF", 14},
            {"txtEmail", 40}};
        // QVERIFY2 reports the box's name, whether it is missing or has a different maxLength.
        for (const auto& [n, limite] : limites) {
            auto* e = f.findChild<QLineEdit*>(QString::fromLatin1(n));
            QVERIFY2(e, n);
            QVERIFY2(e->maxLength() == limite, n);
        }
        auto* uf = f.findChild<QComboBox*>(u"cboEstado"_s);
        QVERIFY(uf);
        // 28 entries, the blank " " among them, which the form uses for a record with no state.
        QCOMPARE(uf->count(), 28);
        QVERIFY(uf->findText(u"TO"_s) >= 0 && uf->findText(u" "_s) >= 0);
        QVERIFY(caixa(f, u"txtCodigo"_s)->isReadOnly());
        QVERIFY(f.findChild<QFrame*>(u"fraCampos"_s));
        QVERIFY(f.findChild<QFrame*>(u"fraGrid"_s));
        QVERIFY(!f.fraCampos()->isHidden());
        QVERIFY(f.fraGrid()->isHidden());
        QCOMPARE(f.inclusaoPendente(), false);
        // The pending flag must read the same through the Qt property as through the method, since
        // callers working by name use the property.
        QCOMPARE(f.property("inclusaoPendente").toBool(), false);
        QCOMPARE(codigo(f), u"1"_s);
        QCOMPARE(caixa(f, u"txtNome"_s)->text(), u"Ana Souza"_s);
        QVERIFY(dialogos_->mensagens.isEmpty());
    }

    // The main window calls the commands by name; Gravar reports whether it stored.
    void incluirEGravarPeloNome()
    {
        frmClientes f;
        f.show();
        // On a fresh empty table the state box starts at SP. The second Incluir further down shows
        // the blank entry instead.
        QCOMPARE(f.findChild<QComboBox*>(u"cboEstado"_s)->currentText(), u"SP"_s);
        QVERIFY(QMetaObject::invokeMethod(&f, "Incluir"));
        QVERIFY(f.inclusaoPendente());
        QCOMPARE(codigo(f), u"1"_s); // empty table: key 1
        QCOMPARE(f.focusWidget(), caixa(f, u"txtEmpresa"_s));

        caixa(f, u"txtEmpresa"_s)->setText(u"Vidros D'Ávila"_s);
        caixa(f, u"txtNome"_s)->setText(u"João D'Ávila"_s);
        caixa(f, u"txtTelefone"_s)->setText(u"(11) 5555-0000"_s);
        caixa(f, u"txtEmail"_s)->setText(u"joao@exemplo.com.br"_s);
        // The combo's edit text is "RJ - Rio", yet only "RJ" is stored in the uf column below.
        f.findChild<QComboBox*>(u"cboEstado"_s)->setEditText(u"RJ - Rio"_s);

        bool gravou = false;
        // Invoking by name, as the main window does; Q_RETURN_ARG collects Gravar's bool result.
        QVERIFY(QMetaObject::invokeMethod(&f, "Gravar", Q_RETURN_ARG(bool, gravou)));
        QVERIFY(gravou);
        QVERIFY(!f.inclusaoPendente());
        QVERIFY(dialogos_->mensagens.isEmpty());
        QCOMPARE(apoio::contar(u"clientes"_s), 1);
        const auto v = [](const char16_t* c) {
            return apoio::valor(u"clientes"_s, QString::fromUtf16(c), u"sequencia cliente"_s, 1);
        };
        QCOMPARE(v(u"nome cliente").toString(), u"João D'Ávila"_s);
        QCOMPARE(v(u"empresa cliente").toString(), u"Vidros D'Ávila"_s);
        QCOMPARE(v(u"uf cliente").toString(), u"RJ"_s);
        QCOMPARE(v(u"e-mail cliente").toString(), u"joao@exemplo.com.br"_s);
        QCOMPARE(codigo(f), u"1"_s);
        QCOMPARE(caixa(f, u"txtNome"_s)->text(), u"João D'Ávila"_s);

        // Editing stores into the current record, not a new one.
        caixa(f, u"txtCidade"_s)->setText(u"Niterói"_s);
        QVERIFY(f.Gravar());
        QCOMPARE(apoio::contar(u"clientes"_s), 1);
        QCOMPARE(v(u"cidade cliente").toString(), u"Niterói"_s);

        // The second insert proposes the next key.
        f.Incluir();
        QCOMPARE(codigo(f), u"2"_s);
        // chaveAnterior holds the key shown before this Incluir. Cancelar returns to it, as
        // cancelarVoltaAoRegistroAnterior checks.
        QCOMPARE(f.chaveAnterior(), u"1"_s);
        QVERIFY(caixa(f, u"txtNome"_s)->text().isEmpty());
        QCOMPARE(f.findChild<QComboBox*>(u"cboEstado"_s)->currentText(), u" "_s);
    }

    // An insert needs a name and a telephone. An edit needs only the telephone. The company is
    // never required. A telephone of one blank is refused like an empty one.
    void camposObrigatorios_data()
    {
        QTest::addColumn<bool>("inclusao");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");

        // A private customer has no company.
        QTest::newRow("inclusão sem empresa é aceita")
            << true << u"txtEmpresa"_s << u""_s << QString();
        QTest::newRow("inclusão empresa em branco é aceita")
            << true << u"txtEmpresa"_s << u"   "_s << QString();
        QTest::newRow("inclusão sem nome")
            << true << u"txtNome"_s << u""_s << u"Preencha corretamente o Nome."_s;
        QTest::newRow("inclusão sem telefone")
            << true << u"txtTelefone"_s << u""_s << u"Preencha corretamente o Telefone."_s;
        QTest::newRow("edição sem empresa é aceita")
            << false << u"txtEmpresa"_s << u""_s << QString();
        QTest::newRow("edição sem telefone")
            << false << u"txtTelefone"_s << u" "_s << u"Preencha corretamente o Telefone."_s;
        QTest::newRow("edição sem nome é aceita") << false << u"txtNome"_s << u""_s << QString();
    }
    void camposObrigatorios()
    {
        QFETCH(bool, inclusao);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);

        apoio::cliente(1, u"Ana"_s);
        frmClientes f;
        f.show();
        if (inclusao) {
            f.Incluir();
            caixa(f, u"txtEmpresa"_s)->setText(u"Empresa"_s);
            caixa(f, u"txtNome"_s)->setText(u"Nome"_s);
            caixa(f, u"txtTelefone"_s)->setText(u"123"_s);
        }
        caixa(f, campo)->setText(texto);
        const bool gravou = f.Gravar();

        if (mensagem.isEmpty()) {
            QVERIFY(gravou);
            QVERIFY(dialogos_->mensagens.isEmpty());
            // The insert lands on key 2 because key 1 is already taken; the edit rows write over
            // key 1. Both sides are trimmed, so only the text between blanks must match.
            const qint64 k = inclusao ? 2 : 1;
            QCOMPARE(apoio::valor(u"clientes"_s, coluna(campo), u"sequencia cliente"_s, k)
                         .toString()
                         .trimmed(),
                     texto.trimmed());
            return;
        }
        QVERIFY(!gravou);
        verificarMensagem(mensagem, ui::Icone::Aviso, u"Gravação"_s);
        // On a refusal the focus goes to the offending box, and the pending state stays as it was.
        // The seed row is neither duplicated nor renamed.
        QCOMPARE(f.focusWidget(), caixa(f, campo));
        QCOMPARE(f.inclusaoPendente(), inclusao);
        QCOMPARE(apoio::contar(u"clientes"_s), 1);
        QCOMPARE(
            apoio::valor(u"clientes"_s, u"nome cliente"_s, u"sequencia cliente"_s, 1).toString(),
            u"Ana"_s);
    }

    void cancelarVoltaAoRegistroAnterior()
    {
        tresClientes();
        frmClientes f;
        f.Proximo();
        QCOMPARE(codigo(f), u"2"_s);

        f.Cancelar(); // nothing pending: nothing happens
        QCOMPARE(codigo(f), u"2"_s);
        QCOMPARE(caixa(f, u"txtNome"_s)->text(), u"marcos Lima"_s);

        f.Incluir();
        // Three rows exist, so the insert proposes key 4. Cancelar returns to key 2, the record
        // shown before, not to the first one.
        QCOMPARE(codigo(f), u"4"_s);
        caixa(f, u"txtEmpresa"_s)->setText(u"Descartar"_s);
        f.Cancelar();
        QVERIFY(!f.inclusaoPendente());
        QCOMPARE(codigo(f), u"2"_s);
        QCOMPARE(caixa(f, u"txtEmpresa"_s)->text(), u"Box & Cia"_s);
        QCOMPARE(apoio::contar(u"clientes"_s), 3);
        QVERIFY(dialogos_->mensagens.isEmpty());
    }

    void navegacaoFicaNosLimites()
    {
        tresClientes();
        frmClientes f;
        // Moving past either end leaves the form on the first or last record and shows no message.
        // ultimo keeps its lowercase name as the form declares it.
        f.Anterior();
        QCOMPARE(codigo(f), u"1"_s);
        f.Proximo();
        f.Proximo();
        f.Proximo();
        QCOMPARE(codigo(f), u"3"_s);
        f.Primeiro();
        QCOMPARE(codigo(f), u"1"_s);
        f.ultimo();
        QCOMPARE(codigo(f), u"3"_s);
        QCOMPARE(caixa(f, u"txtNome"_s)->text(), u"Maria Silva"_s);
        QVERIFY(dialogos_->mensagens.isEmpty());
    }

    // Mostrar leaves nothing of the previous record in a field whose column is empty.
    void mostrarLimpaCamposVazios()
    {
        QVariantHash com;
        com.insert(u"sequencia cliente"_s, 1);
        com.insert(u"nome cliente"_s, u"Com fax"_s);
        com.insert(u"fax cliente"_s, u"9999"_s);
        com.insert(u"uf cliente"_s, u"MG"_s);
        apoio::inserir(u"clientes"_s, com);
        QVariantHash sem;
        sem.insert(u"sequencia cliente"_s, 2);
        sem.insert(u"nome cliente"_s, u"Sem"_s);
        apoio::inserir(u"clientes"_s, sem);
        frmClientes f;
        // Record 1 has a FAX and MG. Record 2 has neither, so after the move both boxes must be
        // cleared, the state showing the blank entry.
        QCOMPARE(caixa(f, u"txtFAX"_s)->text(), u"9999"_s);
        QCOMPARE(f.findChild<QComboBox*>(u"cboEstado"_s)->currentText(), u"MG"_s);
        f.Proximo();
        QCOMPARE(caixa(f, u"txtFAX"_s)->text(), QString());
        QCOMPARE(f.findChild<QComboBox*>(u"cboEstado"_s)->currentText(), u" "_s);
    }

    // Over an empty table the fields take no typing and a line says to press
    // Incluir; a save says why nothing was stored; the commands that need a
    // record do nothing.
    void tabelaVaziaPedeIncluir()
    {
        frmClientes f;
        // Sized and shown so that isVisible() on the notice label reflects a real on-screen state.
        f.resize(1000, 800);
        f.show();
        // Each command is invoked by name and must return quietly, with no message and no
        // question.
        for (const char* c : {"Primeiro", "Anterior", "Proximo", "ultimo", "Excluir", "Pesquisar"})
            QVERIFY(QMetaObject::invokeMethod(&f, c));
        QVERIFY(dialogos_->mensagens.isEmpty());
        QVERIFY(dialogos_->perguntas.isEmpty());
        auto* aviso = f.findChild<QLabel*>(u"lblSemRegistro"_s);
        QVERIFY(aviso);
        QVERIFY(aviso->isVisible());
        QVERIFY(aviso->text().contains(u"Incluir"_s));
        QVERIFY(!caixa(f, u"txtNome"_s)->isEnabled());
        QVERIFY(!f.findChild<QComboBox*>(u"cboEstado"_s)->isEnabled());

        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QVERIFY(dialogos_->textos().first().contains(u"Incluir"_s));
        QCOMPARE(dialogos_->mensagens.first().titulo, u"Gravação"_s);
        QCOMPARE(apoio::contar(u"clientes"_s), 0);

        // The insert opens the fields; cancelling it closes them again, and
        // so does deleting the last record.
        f.Incluir();
        QVERIFY(caixa(f, u"txtNome"_s)->isEnabled());
        QVERIFY(!aviso->isVisible());
        QCOMPARE(f.focusWidget(), caixa(f, u"txtEmpresa"_s));
        f.Cancelar();
        QVERIFY(!caixa(f, u"txtNome"_s)->isEnabled());
        f.Incluir();
        caixa(f, u"txtNome"_s)->setText(u"Ana"_s);
        caixa(f, u"txtTelefone"_s)->setText(u"(19) 99876-5432"_s);
        QVERIFY(f.Gravar());
        QVERIFY(caixa(f, u"txtNome"_s)->isEnabled());
        QVERIFY(!aviso->isVisible());
        // Clears the dialogs recorded so far, so the checks after the delete see only its own
        // dialog and the queued Sim.
        dialogos_->limpar();
        dialogos_->responder({ui::Resposta::Sim});
        f.Excluir();
        QCOMPARE(apoio::contar(u"clientes"_s), 0);
        QVERIFY(!caixa(f, u"txtNome"_s)->isEnabled());
        QVERIFY(aviso->isVisible());
    }

    // With an insert pending, each command is refused with its own text and title. Alternar is
    // refused too, so the grid cannot hide unsaved typing.
    void recusasComInclusaoPendente_data()
    {
        QTest::addColumn<QByteArray>("comando");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("titulo");
        const QString mover = u"Para mover o registro, grave a inclusão pendente."_s;
        for (const char* c : {"Primeiro", "Anterior", "Proximo", "ultimo"})
            QTest::newRow(c) << QByteArray(c) << mover << u"Movimentação"_s;
        QTest::newRow("Incluir") << QByteArray("Incluir")
                                 << u"Para incluir outro registro, grave a inclusão pendente."_s
                                 << u"Inclusão"_s;
        QTest::newRow("Excluir") << QByteArray("Excluir")
                                 << u"Para excluir um registro, grave a inclusão pendente."_s
                                 << u"Exclusão"_s;
        QTest::newRow("Pesquisar")
            << QByteArray("Pesquisar")
            << u"Para pesquisar um registro, grave a inclusão pendente."_s << u"Pesquisa"_s;
        QTest::newRow("Alternar")
            << QByteArray("Alternar")
            << u"Para alternar o modo de exibição, grave a inclusão pendente."_s << u"Alternar"_s;
    }
    void recusasComInclusaoPendente()
    {
        QFETCH(QByteArray, comando);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        tresClientes();
        frmClientes f;
        f.Incluir();
        caixa(f, u"txtNome"_s)->setText(u"digitado"_s);
        QVERIFY(QMetaObject::invokeMethod(&f, comando.constData()));
        verificarMensagem(mensagem, ui::Icone::Aviso, titulo);
        QVERIFY(f.inclusaoPendente());
        // After the refusal the typed text and the proposed key 4 are kept, the grid stays hidden,
        // the table still has three rows, and no question was asked.
        QCOMPARE(caixa(f, u"txtNome"_s)->text(), u"digitado"_s);
        QCOMPARE(codigo(f), u"4"_s);
        QVERIFY(f.fraGrid()->isHidden());
        QCOMPARE(apoio::contar(u"clientes"_s), 3);
        QVERIFY(dialogos_->perguntas.isEmpty());
    }

    void pesquisar_data()
    {
        QTest::addColumn<std::optional<QString>>("resposta");
        QTest::addColumn<QString>("esperado"); // code shown afterwards
        QTest::addColumn<QString>("mensagem"); // empty: none

        // Blanks around a code are ignored, and a name matches by prefix in any case. % and _
        // count as plain characters, so "%a" finds nothing. A blank entry or a cancelled prompt
        // keeps key 2 without a message.
        const QString nao = u"Cliente não encontrado"_s;
        QTest::newRow("código") << std::optional<QString>(u"3"_s) << u"3"_s << QString();
        QTest::newRow("código com brancos")
            << std::optional<QString>(u" 1 "_s) << u"1"_s << QString();
        QTest::newRow("prefixo ignora caixa")
            << std::optional<QString>(u"MA"_s) << u"2"_s << QString();
        QTest::newRow("prefixo mais longo")
            << std::optional<QString>(u"mari"_s) << u"3"_s << QString();
        QTest::newRow("apóstrofo") << std::optional<QString>(u"O'Bri"_s) << u"4"_s << QString();
        QTest::newRow("% é literal") << std::optional<QString>(u"%a"_s) << u"2"_s << nao;
        QTest::newRow("_ é literal") << std::optional<QString>(u"_na"_s) << u"2"_s << nao;
        QTest::newRow("código inexistente") << std::optional<QString>(u"12"_s) << u"2"_s << nao;
        QTest::newRow("meio do nome não é prefixo")
            << std::optional<QString>(u"Silva"_s) << u"2"_s << nao;
        QTest::newRow("em branco") << std::optional<QString>(u"  "_s) << u"2"_s << QString();
        QTest::newRow("cancelar") << std::optional<QString>() << u"2"_s << QString();
    }
    void pesquisar()
    {
        QFETCH(std::optional<QString>, resposta);
        QFETCH(QString, esperado);
        QFETCH(QString, mensagem);
        tresClientes();
        // Key 4 carries an apostrophe, for the "O'Bri" prefix case.
        apoio::cliente(4, u"O'Brien"_s);
        frmClientes f;
        // The search starts on key 2, so a failed or empty search can be checked to stay there.
        f.Proximo();
        dialogos_->responderEntrada(resposta);
        f.Pesquisar();
        QCOMPARE(dialogos_->perguntas, QStringList{u"Digite o nome ou o código do cliente:"_s});
        QCOMPARE(codigo(f), esperado);
        if (mensagem.isEmpty()) {
            QVERIFY(dialogos_->mensagens.isEmpty());
        } else {
            verificarMensagem(mensagem, ui::Icone::Informacao, u"Pesquisa"_s);
            // After a failed search the previous key still reads 2, the record kept on show.
            QCOMPARE(f.chaveAnterior(), u"2"_s);
        }
        // The form stays on a consistent record: the next move starts from it.
        f.Proximo();
        // The next move continues from the record found, capped at the last key 4. A search
        // landing on 3 moves to 4; one landing on 4 stays at min(4, 5) = 4.
        QCOMPARE(codigo(f), QString::number(std::min(4, esperado.toInt() + 1)));
    }

    void excluirClienteLevaOsOrcamentos()
    {
        tresClientes();
        // Sales 10 and 11 belong to customer 1 and sale 12 to customer 2. Deleting customer 1 must
        // leave only sale 12's rows in every dependent table.
        apoio::vendaCompleta(10, 1);
        apoio::vendaCompleta(11, 1);
        apoio::vendaCompleta(12, 2);
        frmClientes f;
        f.show();

        dialogos_->responder({ui::Resposta::Nao});
        f.Excluir();
        verificarMensagem(
            u"ATENÇÃO: Ao excluir este cliente, todos os orçamentos relacionados ao mesmo serão "
            u"excluídos automaticamente. Deseja realmente excluir o cliente código 1?"_s,
            ui::Icone::Pergunta, u"Exclusão"_s, ui::Botoes::SimNao);
        QCOMPARE(apoio::contar(u"clientes"_s), 3);
        QCOMPARE(apoio::contar(u"vendas"_s), 3);

        dialogos_->limpar();
        dialogos_->responder({ui::Resposta::Sim});
        f.Excluir();
        // Answering Sim adds no message beyond the question itself.
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->esperas, 0); // the pointer is back to normal
        QCOMPARE(apoio::contar(u"clientes"_s), 2);
        QCOMPARE(apoio::contar(u"vendas"_s), 1);
        QCOMPARE(apoio::contar(u"itens vendas calculo"_s), 1);
        QCOMPARE(apoio::contar(u"itens variavel"_s), 1);
        QCOMPARE(apoio::contar(u"sobras2"_s), 1);
        QCOMPARE(apoio::contar(u"gastos"_s, u"numerovenda = '12'"_s), 1);
        QCOMPARE(apoio::contar(u"gastos"_s), 1);
        QCOMPARE(apoio::contar(u"Obshora"_s), 1);
        QCOMPARE(apoio::contar(u"RelPropostaArmazena"_s), 1);
        // The first remaining record is shown.
        QCOMPARE(codigo(f), u"2"_s);
        QCOMPARE(f.modelo()->rowCount(), 2);

        // Deleting the last records leaves the fields empty.
        f.Excluir();
        f.Excluir();
        QCOMPARE(apoio::contar(u"clientes"_s), 0);
        QCOMPARE(apoio::contar(u"vendas"_s), 0);
        QCOMPARE(codigo(f), QString());
        QCOMPARE(caixa(f, u"txtNome"_s)->text(), QString());
    }

    void fecharRecusadoComInclusaoPendente()
    {
        frmClientes f;
        f.show();
        f.Incluir();
        // Closing with a pending insert is refused with one warning. After Cancelar the close
        // succeeds with no further message.
        QVERIFY(!f.close());
        verificarMensagem(
            u"Existe uma inclusão pendente. Grave o registro ou cancele a operação antes de fechar."_s,
            ui::Icone::Aviso, u"Fechar"_s);
        QVERIFY(f.isVisible());
        f.Cancelar();
        QVERIFY(f.close());
        QCOMPARE(dialogos_->mensagens.size(), 1);
    }

    void alternarMostraAGradeDosMesmosRegistros()
    {
        tresClientes();
        frmClientes f;
        f.resize(1000, 800);
        f.show();
        // The fields panel sits centred; the grid takes the window.
        const QSize tam = f.fraCampos()->size();
        // At 1000 x 800 the centre is (500, 400), so the panel's top-left is the centre minus half
        // its size. The grid fills the window less an 8-pixel margin on each side.
        QCOMPARE(f.fraCampos()->pos(), QPoint(500 - tam.width() / 2, 400 - tam.height() / 2));
        QCOMPARE(f.fraGrid()->geometry(), f.rect().adjusted(8, 8, -8, -8));
        f.Alternar();
        QVERIFY(f.fraCampos()->isHidden());
        // Captions of the fields as headers, the key first.
        const QAbstractItemModel* m = f.modelo();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), u"Código"_s);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), u"Empresa"_s);
        QCOMPARE(m->headerData(m->columnCount() - 1, Qt::Horizontal).toString(), u"E-mail"_s);
        // Row 1, column 1 is the company of key 2, so the grid lists the same records in key
        // order.
        QCOMPARE(m->data(m->index(1, 1)).toString(), u"Box & Cia"_s);
        QVERIFY(!f.fraGrid()->isHidden());
        auto* grade = f.findChild<QTableView*>(u"DBGrid1"_s);
        QVERIFY(grade);
        QCOMPARE(grade->model()->rowCount(), 3);

        // While the grid is shown, Incluir starts nothing and says nothing.
        f.Incluir(); // grid shown: nothing, no message
        QVERIFY(!f.inclusaoPendente());
        QVERIFY(dialogos_->mensagens.isEmpty());

        // Picking a row in the grid makes it the current record.
        grade->setCurrentIndex(grade->model()->index(2, 0));
        f.Alternar();
        QVERIFY(!f.fraCampos()->isHidden());
        QVERIFY(f.fraGrid()->isHidden());
        // Grid row 2 is key 3, so switching back shows the record picked in the grid.
        QCOMPARE(codigo(f), u"3"_s);
    }

    // A row picked in the grid, by mouse or keyboard, is the current record at
    // once: the hidden fields show it, Gravar stores it unchanged, and
    // Excluir names and deletes that row.
    void linhaDaGradeEhORegistroAtual_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("mouse") << true;
        QTest::newRow("teclado") << false;
    }
    void linhaDaGradeEhORegistroAtual()
    {
        QFETCH(bool, mouse);
        tresClientes();
        frmClientes f;
        f.resize(1000, 800);
        f.show();
        f.Alternar();
        auto* grade = f.findChild<QTableView*>(u"DBGrid1"_s);
        if (mouse) {
            const QModelIndex i = grade->model()->index(1, 1);
            // Clicks the centre of the cell at row 1. The keyboard branch presses Down from the
            // first row. Both land on key 2.
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
        } else {
            grade->setFocus();
            QTest::keyClick(grade, Qt::Key_Down);
        }
        QCOMPARE(f.chaveAtual().toLongLong(), 2);
        QCOMPARE(codigo(f), u"2"_s);
        QCOMPARE(caixa(f, u"txtNome"_s)->text(), u"marcos Lima"_s);

        // Saving with nothing changed rewrites key 2 with its own values and leaves key 1
        // untouched.
        QVERIFY(f.Gravar());
        const auto v = [](const char16_t* c, qint64 k) {
            return apoio::valor(u"clientes"_s, QString::fromUtf16(c), u"sequencia cliente"_s, k)
                .toString();
        };
        QCOMPARE(v(u"nome cliente", 2), u"marcos Lima"_s);
        QCOMPARE(v(u"empresa cliente", 2), u"Box & Cia"_s);
        QCOMPARE(v(u"nome cliente", 1), u"Ana Souza"_s);

        dialogos_->limpar();
        dialogos_->responder({ui::Resposta::Sim});
        f.Excluir();
        // The delete question names the row picked in the grid, and only that row disappears.
        QVERIFY(dialogos_->textos().first().endsWith(u"excluir o cliente código 2?"_s));
        QCOMPARE(apoio::contar(u"clientes"_s), 2);
        QCOMPARE(apoio::contar(u"clientes"_s, u"\"sequencia cliente\" = 2"_s), 0);
    }

    // Inside the main window's MDI area: becoming the active child maximises
    // the form and shows the table afresh, unless an insert is pending; closing
    // the child window is refused while an insert is pending.
    void comoJanelaFilha()
    {
        apoio::cliente(1, u"Ana"_s);
        QMdiArea area;
        // The MDI area takes ownership of the form through addSubWindow, so the raw new needs no
        // delete.
        auto* f = new frmClientes;
        QMdiSubWindow* sub = area.addSubWindow(f);
        QMdiSubWindow* outra = area.addSubWindow(new QWidget);
        area.resize(800, 600);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Activating the other child and then this one makes the form become active again, which
        // triggers the maximise and the reload.
        area.setActiveSubWindow(outra);
        area.setActiveSubWindow(sub);
        QVERIFY(sub->isMaximized());
        // Cascaded, the form keeps room for its whole fields panel.
        area.cascadeSubWindows();
        QVERIFY(!sub->isMaximized());
        // Once cascaded, the form must still be at least as large as its fields panel's size hint.
        QVERIFY(f->width() >= f->fraCampos()->sizeHint().width());
        QVERIFY(f->height() >= f->fraCampos()->sizeHint().height());
        sub->showMaximized();

        // Another workstation changes the shown record.
        QVERIFY(db::executar(
            db::ConexaoBanco::banco(),
            u"UPDATE clientes SET \"nome cliente\" = ? WHERE \"sequencia cliente\" = 1"_s,
            {u"Ana Maria"_s}));
        area.setActiveSubWindow(outra);
        area.setActiveSubWindow(sub);
        // Reactivation reloads the table, so the update made outside the form shows up.
        QCOMPARE(caixa(*f, u"txtNome"_s)->text(), u"Ana Maria"_s);

        f->Incluir();
        caixa(*f, u"txtNome"_s)->setText(u"digitando"_s);
        area.setActiveSubWindow(outra);
        area.setActiveSubWindow(sub);
        // With an insert pending, reactivation keeps the typing. Closing the child is refused with
        // the one warning, and both children remain.
        QCOMPARE(caixa(*f, u"txtNome"_s)->text(), u"digitando"_s);
        QVERIFY(!sub->close());
        QCOMPARE(
            dialogos_->textos(),
            QStringList{
                u"Existe uma inclusão pendente. Grave o registro ou cancele a operação antes de fechar."_s});
        QCOMPARE(area.subWindowList().size(), 2);
        f->Cancelar();
        QVERIFY(sub->close());
    }

    // Editing a record that another workstation deleted meanwhile is reported,
    // not announced as stored, and creates nothing.
    void edicaoDeRegistroExcluidoPorOutraEstacao()
    {
        apoio::cliente(1, u"Ana"_s);
        frmClientes f;
        // The row vanishes after the form has loaded it. Gravar must fail with an error message,
        // and the table must stay empty rather than have the record inserted afresh.
        QVERIFY(db::executar(db::ConexaoBanco::banco(), u"DELETE FROM clientes"_s));
        caixa(f, u"txtNome"_s)->setText(u"Ana Maria"_s);
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->mensagens.first().icone, ui::Icone::Erro);
        QCOMPARE(dialogos_->mensagens.first().titulo, u"Gravação"_s);
        QVERIFY(
            dialogos_->mensagens.first().texto.startsWith(u"Não foi possível gravar o registro"_s));
        QCOMPARE(apoio::contar(u"clientes"_s), 0);
    }

    // A key proposed at Incluir and taken meanwhile by another workstation is
    // never overwritten: the record goes to the next free key.
    void chavePropostaTomadaNaoSobrescreve()
    {
        apoio::cliente(1, u"Ana"_s);
        frmClientes f;
        f.Incluir();
        // The proposed key 2 is taken by another insert before the save. The save goes to 3, the
        // other station's row keeps its name, and the form shows key 3.
        QCOMPARE(codigo(f), u"2"_s);
        apoio::cliente(2, u"Outra estação"_s);
        caixa(f, u"txtEmpresa"_s)->setText(u"E"_s);
        caixa(f, u"txtNome"_s)->setText(u"Minha"_s);
        caixa(f, u"txtTelefone"_s)->setText(u"1"_s);
        QVERIFY(f.Gravar());
        QCOMPARE(apoio::contar(u"clientes"_s), 3);
        QCOMPARE(
            apoio::valor(u"clientes"_s, u"nome cliente"_s, u"sequencia cliente"_s, 2).toString(),
            u"Outra estação"_s);
        QCOMPARE(
            apoio::valor(u"clientes"_s, u"nome cliente"_s, u"sequencia cliente"_s, 3).toString(),
            u"Minha"_s);
        QCOMPARE(codigo(f), u"3"_s);
        QCOMPARE(caixa(f, u"txtNome"_s)->text(), u"Minha"_s);
    }

    // Changed fields are never dropped without a word: moving, searching,
    // switching the view or closing asks, and each answer does what it says.
    void alteracoesNaoGravadas_data()
    {
        QTest::addColumn<QByteArray>("comando");
        QTest::addColumn<ui::Resposta>("resposta");
        QTest::addColumn<QString>("gravado");  // name stored afterwards
        QTest::addColumn<QString>("mostrado"); // code shown afterwards
        for (const char* c : {"Proximo", "Pesquisar", "Alternar", "Incluir"}) {
            // The code shown after answering Sim or Não: Proximo gives 2, and Pesquisar finds the
            // scripted entry 3. Incluir shows the proposed key 4. Alternar keeps 1. Cancelar
            // always stays on 1.
            const QString seguinte = QByteArray(c) == "Proximo"     ? u"2"_s
                                     : QByteArray(c) == "Pesquisar" ? u"3"_s
                                     : QByteArray(c) == "Incluir"   ? u"4"_s
                                                                    : u"1"_s;
            QTest::addRow("%s, Sim", c)
                << QByteArray(c) << ui::Resposta::Sim << u"Ana Maria"_s << seguinte;
            QTest::addRow("%s, Não", c)
                << QByteArray(c) << ui::Resposta::Nao << u"Ana Souza"_s << seguinte;
            QTest::addRow("%s, Cancelar", c)
                << QByteArray(c) << ui::Resposta::Cancelar << u"Ana Souza"_s << u"1"_s;
        }
    }
    void alteracoesNaoGravadas()
    {
        QFETCH(QByteArray, comando);
        QFETCH(ui::Resposta, resposta);
        QFETCH(QString, gravado);
        QFETCH(QString, mostrado);
        tresClientes();
        frmClientes f;
        f.show();
        QVERIFY(!f.alterado());
        caixa(f, u"txtNome"_s)->setText(u"Ana Maria"_s);
        QVERIFY(f.alterado());
        dialogos_->responder({resposta});
        // The entry "3" is used only by Pesquisar; the other commands leave it untouched.
        dialogos_->responderEntrada(u"3"_s);
        QVERIFY(QMetaObject::invokeMethod(&f, comando.constData()));
        QCOMPARE(dialogos_->mensagens.size(), 1);
        const auto& m = dialogos_->mensagens.first();
        QCOMPARE(m.texto, u"Deseja gravar as alterações?"_s);
        QCOMPARE(m.icone, ui::Icone::Pergunta);
        QCOMPARE(m.botoes, ui::Botoes::SimNaoCancelar);
        QCOMPARE(
            apoio::valor(u"clientes"_s, u"nome cliente"_s, u"sequencia cliente"_s, 1).toString(),
            gravado);
        QCOMPARE(codigo(f), mostrado);
        // Cancelar keeps the typed name in the box as well as leaving the stored one unchanged.
        if (resposta == ui::Resposta::Cancelar)
            QCOMPARE(caixa(f, u"txtNome"_s)->text(), u"Ana Maria"_s);
    }

    void fecharComAlteracoes()
    {
        tresClientes();
        frmClientes f;
        f.show();
        caixa(f, u"txtNome"_s)->setText(u"Ana Maria"_s);
        dialogos_->responder({ui::Resposta::Cancelar});
        // Cancelar keeps the window open. Não then closes it without storing, so the stored name
        // is still the original after two questions.
        QVERIFY(!f.close());
        dialogos_->responder({ui::Resposta::Nao});
        QVERIFY(f.close());
        QCOMPARE(dialogos_->mensagens.size(), 2);
        QCOMPARE(
            apoio::valor(u"clientes"_s, u"nome cliente"_s, u"sequencia cliente"_s, 1).toString(),
            u"Ana Souza"_s);
    }

    // The delete question defaults to "Não": the customer's quotes go with it.
    void excluirPerguntaComNaoPorPadrao()
    {
        tresClientes();
        frmClientes f;
        dialogos_->responder({ui::Resposta::Nao});
        f.Excluir();
        QCOMPARE(dialogos_->mensagens.size(), 1);
        // padrao is the preselected answer of the question, and here it must be Não.
        QCOMPARE(dialogos_->mensagens.first().padrao, std::optional(ui::Resposta::Nao));
        QCOMPARE(apoio::contar(u"clientes"_s), 3);
    }

    // Telephone, FAX and CEP refuse letters (typing is filtered; a value set
    // otherwise is refused at save and nothing is stored).
    void telefoneECepSemLetras_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem"); // empty: stored
        QTest::newRow("telefone com letras")
            << u"txtTelefone"_s << u"11 5555-ABCD"_s << u"Preencha corretamente o Telefone."_s;
        QTest::newRow("telefone com sinais")
            << u"txtTelefone"_s << u"(11) 5555-0000"_s << QString();
        QTest::newRow("celular com nove dígitos")
            << u"txtTelefone"_s << u"(19) 99876-5432"_s << QString();
        QTest::newRow("telefone com ramal")
            << u"txtTelefone"_s << u"(19) 3232-1234 ramal 21"_s << QString();
        QTest::newRow("fax com ramal") << u"txtFAX"_s << u"+55 (19) 3232-1234 r. 2"_s << QString();
        QTest::newRow("fax com letras")
            << u"txtFAX"_s << u"ramal x"_s << u"Preencha corretamente o FAX."_s;
        QTest::newRow("cep com letras")
            << u"txtCEP"_s << u"0100O-000"_s << u"Preencha corretamente o CEP."_s;
        QTest::newRow("cep") << u"txtCEP"_s << u"01000-000"_s << QString();
    }
    void telefoneECepSemLetras()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        apoio::cliente(1, u"Ana"_s);
        frmClientes f;
        f.show();
        caixa(f, campo)->clear();
        // Typing "a1" leaves only "1": the letter is filtered at the keyboard.
        QTest::keyClicks(caixa(f, campo), u"a1"_s);
        QCOMPARE(caixa(f, campo)->text(), u"1"_s);
        // Typed whole, never cut.
        caixa(f, campo)->clear();
        QTest::keyClicks(caixa(f, campo), texto);
        if (mensagem.isEmpty())
            QCOMPARE(caixa(f, campo)->text(), texto);
        // setText bypasses the typing filter, so the letters reach Gravar and its own check.
        caixa(f, campo)->setText(texto);
        const QString coluna = campo == u"txtCEP"_s   ? u"cep cliente"_s
                               : campo == u"txtFAX"_s ? u"fax cliente"_s
                                                      : u"telefone cliente"_s;
        if (mensagem.isEmpty()) {
            QVERIFY(f.Gravar());
            QCOMPARE(apoio::valor(u"clientes"_s, coluna, u"sequencia cliente"_s, 1).toString(),
                     texto);
            return;
        }
        // The refused save reports the field's message and moves the focus to it. The stored value
        // never becomes the text with letters.
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->textos(), QStringList{mensagem});
        QCOMPARE(f.focusWidget(), caixa(f, campo));
        QVERIFY(apoio::valor(u"clientes"_s, coluna, u"sequencia cliente"_s, 1).toString() != texto);
    }
};

QTEST_MAIN(TestFrmClientes)
#include "tst_frmclientes.moc"
