// Loose bar orders: lines weighed and priced, the order number allocated at
// save with two connections, line change and delete on the chosen line only,
// and the writes that must not leave half an order.
#include "apoio.h"
#include "costing/frmpedido.h"
#include "db/bancoteste.h"
#include "db/pedidos.h"
#include "db/verificar.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using apoio::campo;
using apoio::contar;
using apoio::digitar;
using apoio::valor;

// Each test starts from a new temporary database with three profiles, aluminium prices and one
// finish. All dialogs go to a scripted recorder.
class TestPedido : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void duasLinhasPesadasEPrecificadas();
    void numeroAlocadoAoGravarComDuasConexoes();
    void linhaSoEmPedidoGravado();
    void verificacoesDaLinha_data();
    void numerosComoSeEscrevem();
    void numerosComoSeEscrevem_data();
    void verificacoesDaLinha();
    void alterarEExcluirSoALinhaEscolhida();
    void excluirPedidoComAsLinhas();
    void verPedidoNaoGrava();
    void gravarSemClienteAvisa();
    void impressaoMarcaOPedido();

private:
    // Types profile, quantity and length, then presses include. There is no return value, so tests
    // judge the result by dialogs, grid rows and the stored lines.
    void incluirLinha(costing::frmPedido& j, const QString& perfil, const QString& qtde,
                      const QString& tamanho)
    {
        digitar(&j, u"txtperfil"_s, perfil);
        digitar(&j, u"txtqtde"_s, qtde);
        digitar(&j, u"txttamanho"_s, tamanho);
        j.findChild<QPushButton*>(u"cmdInc"_s)->click();
    }
    // Incluir only starts a pending order, and the customer is typed as combo edit text. The order
    // row is written by Gravar, or by the first line included, which saves the order first.
    void novoPedido(costing::frmPedido& j, const QString& cliente)
    {
        j.Incluir();
        j.findChild<QComboBox*>(u"cboclientes"_s)->setEditText(cliente);
    }

    std::unique_ptr<db::BancoTemporario> banco_;
    ui::DialogosRoteiro dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;
};

void TestPedido::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    dialogos_ = ui::DialogosRoteiro();
    escopo_ = std::make_unique<ui::DialogosNoEscopo>(&dialogos_);
    QSqlDatabase b = banco_->banco();
    // P1, P2 and P3 weigh 0,5, 1,2 and 1,0 kg/m, and their species pick the solid, tubular and
    // sol/mat price columns. P2 also has the old code ANT2.
    QVERIFY(obrateste::inserir(b, u"perfil"_s,
                               {{u"codigo perfil"_s, 1},
                                {u"perfil"_s, u"P1"_s},
                                {u"grama"_s, 0.5},
                                {u"especie"_s, u"SOL"_s}}));
    QVERIFY(obrateste::inserir(b, u"perfil"_s,
                               {{u"codigo perfil"_s, 2},
                                {u"perfil"_s, u"P2"_s},
                                {u"perfilantigo"_s, u"ANT2"_s},
                                {u"grama"_s, 1.2},
                                {u"especie"_s, u"TUB"_s}}));
    QVERIFY(obrateste::inserir(b, u"perfil"_s,
                               {{u"codigo perfil"_s, 3},
                                {u"perfil"_s, u"P3"_s},
                                {u"grama"_s, 1.0},
                                {u"especie"_s, u"SOLNAT"_s}}));
    QVERIFY(obrateste::inserir(b, u"precos aluminio"_s,
                               {{u"solido"_s, 10},
                                {u"tubolar"_s, 12},
                                {u"sol/mat"_s, 8},
                                {u"usinado"_s, 15},
                                {u"Cm2"_s, 9}}));
    // The only finish, at 20 per kg, so the finish combo starts on it.
    QVERIFY(obrateste::inserir(b, u"precos anodizacao"_s,
                               {{u"seq"_s, 1},
                                {u"Anodização/Pintura"_s, u"Anodizado"_s},
                                {u"cor"_s, u"Natural"_s},
                                {u"ral"_s, u"-"_s},
                                {u"Preço"_s, 20}}));
}

void TestPedido::cleanup()
{
    escopo_.reset();
    banco_.reset();
}

void TestPedido::duasLinhasPesadasEPrecificadas()
{
    costing::frmPedido j;
    QCOMPARE(j.findChild<QComboBox*>(u"CBOCor"_s)->currentText(), u"1 - Natural - - - Anodizado"_s);
    novoPedido(j, u"José d'Arc"_s);
    // P1: 6 m x 0,5 kg = 3 kg a bar, 2 bars. ANT2 (old code of P2): 4,5 x 1,2.
    incluirLinha(j, u"P1"_s, u"2"_s, u"6"_s);
    // The old code is typed in lower case and still found: 4,5 m x 1,2 kg/m = 5,4 kg.
    incluirLinha(j, u"ant2"_s, u"1"_s, u"4,5"_s);
    incluirLinha(j, u"P3"_s, u"1"_s, u"2"_s);
    QVERIFY2(dialogos_.mensagens.isEmpty(), qPrintable(dialogos_.textos().join(u'\n')));
    QVERIFY(!j.inclusaoPendente());

    auto* grade = j.findChild<QTableWidget*>(u"grditenspedido"_s);
    QCOMPARE(grade->rowCount(), 3);
    // Newest line first; the old code stored as typed, in capitals.
    QCOMPARE(grade->item(1, 0)->text(), u"ANT2"_s);
    QCOMPARE(grade->item(1, 3)->text(), u"5,400"_s);
    QCOMPARE(grade->item(2, 4)->text(), u"6,000"_s);

    // Solid 6 kg x 10 = 60; tubular 5,4 x 12 = 64,80; natural 2 x 8 = 16;
    // finish 20 x (6 + 5,4) = 228 (the natural kilograms get none).
    const QStringList nomes{u"txtsolido"_s,         u"txttubolar"_s,     u"CMNarutal"_s,
                            u"txttotal"_s,          u"txtValorSolido"_s, u"txtValorTubular"_s,
                            u"TxtCMNatural"_s,      u"txtValorTotal"_s,  u"RAlAno"_s,
                            u"TxtPrecoAnodizacao"_s};
    // Kilograms: 6 + 5,4 + 2 = 13,400. Metal: 60 + 64,80 + 16 = 140,80. Finish: 228. Total value:
    // 140,80 + 228 = 368,80.
    const QStringList esperado{u"6,000"_s, u"5,400"_s, u"2,000"_s,  u"13,400"_s, u"60,00"_s,
                               u"64,80"_s, u"16,00"_s, u"140,80"_s, u"228,00"_s, u"368,80"_s};
    for (int i = 0; i < nomes.size(); ++i)
        QCOMPARE(campo(&j, nomes.at(i))->text(), esperado.at(i));

    QCOMPARE(contar(u"pedido"_s), 1);
    QCOMPARE(valor(u"SELECT \"nome cliente\" FROM pedido"_s).toString(), u"José d'Arc"_s);
    // The header stores totals as text with three decimals, such as 13,400 and 368,800.
    QCOMPARE(valor(u"SELECT \"total geral\" FROM pedido"_s).toString(), u"13,400"_s);
    QCOMPARE(valor(u"SELECT \"valor total anodizacao\" FROM pedido"_s).toString(), u"368,800"_s);
    QCOMPARE(valor(u"SELECT \"cor anodizacao\" FROM pedido"_s).toString(),
             u"1 - Natural - - - Anodizado"_s);
    QCOMPARE(valor(u"SELECT SUM(\"kg total\") FROM \"itens pedido\""_s).toDouble(), 13.4);
}

void TestPedido::numeroAlocadoAoGravarComDuasConexoes()
{
    costing::frmPedido j;
    novoPedido(j, u"Primeiro"_s);
    // Number 1 is only proposed when Incluir is pressed; nothing is reserved.
    QCOMPARE(campo(&j, u"txtnumpedido"_s)->text(), u"1"_s);

    // Another workstation stores its order first, with the same proposal.
    QString erro;
    // A second named connection to the same database file acts as the other workstation.
    QSqlDatabase outra = db::abrirParaTeste(banco_->arquivo(), u"outra"_s);
    QVERIFY2(outra.isOpen(), qPrintable(erro));
    {
        const db::ResultadoDe<qint64> r =
            db::criarPedido(outra, u"Segundo"_s, db::numeroPedidoProposto(outra));
        QVERIFY2(r, qPrintable(r.mensagem()));
        QCOMPARE(*r, 1);
    }
    // The handle is dropped before the named connection is closed, so no copy of it is still in
    // use.
    outra = QSqlDatabase();
    db::fecharArquivo(u"outra"_s);

    // Saving allocates the next free number, 2, so both orders are kept and the form shows the
    // number actually used.
    QVERIFY(j.Gravar());
    QCOMPARE(j.numeroAtual(), 2);
    QCOMPARE(campo(&j, u"txtnumpedido"_s)->text(), u"2"_s);
    QCOMPARE(valor(u"SELECT \"nome cliente\" FROM pedido WHERE \"numero pedido\" = 1"_s).toString(),
             u"Segundo"_s);
    QCOMPARE(valor(u"SELECT \"nome cliente\" FROM pedido WHERE \"numero pedido\" = 2"_s).toString(),
             u"Primeiro"_s);
}

void TestPedido::linhaSoEmPedidoGravado()
{
    costing::frmPedido j;
    // No order at all.
    incluirLinha(j, u"P1"_s, u"1"_s, u"6"_s);
    QCOMPARE(contar(u"itens pedido"_s), 0);
    // An order being included without its customer: the save refuses and
    // the line is not added.
    dialogos_.limpar();
    novoPedido(j, u""_s);
    // The include first tries to save the order. With an empty customer that save fails, so the
    // line is dropped too.
    incluirLinha(j, u"P1"_s, u"1"_s, u"6"_s);
    QCOMPARE(dialogos_.textos(), QStringList{u"Preencha corretamente o cliente."_s});
    QCOMPARE(contar(u"itens pedido"_s), 0);
    QCOMPARE(contar(u"pedido"_s), 0);
    // The refused save leaves the inclusion pending until Cancelar.
    QVERIFY(j.inclusaoPendente());
    j.Cancelar();
    QVERIFY(!j.inclusaoPendente());
}

void TestPedido::verificacoesDaLinha_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<QString>("tamanho");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("tamanho não numérico")
        << u"P1"_s << u"1"_s << u"seis"_s << ui::mensagemNumeroInvalido(u"Tamanho"_s, u"seis"_s);
    QTest::newRow("tamanho vazio") << u"P1"_s << u"1"_s << u""_s
                                   << u"Preencha corretamente o campo Tamanho com um valor "
                                      u"numérico."_s;
    QTest::newRow("quantidade mal agrupada")
        << u"P1"_s << u"1.50,0"_s << u"6"_s << ui::mensagemNumeroInvalido(u"Qtde"_s, u"1.50,0"_s);
    // Dots group thousands: "6.000" is six thousand metres, not six.
    QTest::newRow("tamanho com milhar")
        << u"P1"_s << u"1"_s << u"6.000"_s << u"O tamanho deve ser menor que 9."_s;
    QTest::newRow("quantidade vazia")
        << u"P1"_s << u""_s << u"6"_s
        << u"Preencha corretamente o campo Qtde com um valor numérico."_s;
    QTest::newRow("perfil vazio") << u""_s << u"1"_s << u"6"_s << u"Preencha um Perfil."_s;
    // A length of 9 itself is refused, so the limit excludes 9.
    QTest::newRow("tamanho 9") << u"P1"_s << u"1"_s << u"9"_s
                               << u"O tamanho deve ser menor que 9."_s;
    QTest::newRow("quantidade zero")
        << u"P1"_s << u"0"_s << u"6"_s << u"A quantidade deve ser maior que zero."_s;
    QTest::newRow("quantidade negativa")
        << u"P1"_s << u"-2"_s << u"6"_s << u"A quantidade deve ser maior que zero."_s;
    QTest::newRow("tamanho zero") << u"P1"_s << u"1"_s << u"0"_s
                                  << u"O tamanho deve ser maior que zero."_s;
    QTest::newRow("tamanho negativo")
        << u"P1"_s << u"1"_s << u"-0,5"_s << u"O tamanho deve ser maior que zero."_s;
    // An unknown code that contains a quote must give the normal message.
    QTest::newRow("perfil desconhecido")
        << u"X'9"_s << u"1"_s << u"6"_s << u"Digite um perfil válido."_s;
}

void TestPedido::verificacoesDaLinha()
{
    QFETCH(QString, perfil);
    QFETCH(QString, qtde);
    QFETCH(QString, tamanho);
    QFETCH(QString, mensagem);
    costing::frmPedido j;
    novoPedido(j, u"Cliente"_s);
    // The order is saved first, so any refusal comes from the line checks alone.
    QVERIFY(j.Gravar());
    dialogos_.limpar();
    incluirLinha(j, perfil, qtde, tamanho);
    QCOMPARE(dialogos_.textos(), QStringList{mensagem});
    QCOMPARE(contar(u"itens pedido"_s), 0);
}

void TestPedido::numerosComoSeEscrevem_data()
{
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<QString>("tamanho");
    QTest::addColumn<double>("qtdeGravada");
    QTest::addColumn<double>("tamanhoGravado");
    // A dot followed by three digits groups thousands ("1.500" is 1500). A comma is the decimal
    // sign. A dot that cannot be grouping, as in "0.75", is taken as a decimal point.
    QTest::newRow("milhar") << u"1.500"_s << u"6"_s << 1500.0 << 6.0;
    QTest::newRow("milhar e vírgula") << u"1.234,5"_s << u"4,5"_s << 1234.5 << 4.5;
    QTest::newRow("ponto decimal") << u"2"_s << u"0.75"_s << 2.0 << 0.75;
}

void TestPedido::numerosComoSeEscrevem()
{
    QFETCH(QString, qtde);
    QFETCH(QString, tamanho);
    QFETCH(double, qtdeGravada);
    QFETCH(double, tamanhoGravado);
    costing::frmPedido j;
    novoPedido(j, u"Cliente"_s);
    QVERIFY(j.Gravar());
    dialogos_.limpar();
    incluirLinha(j, u"P1"_s, qtde, tamanho);
    QVERIFY2(dialogos_.textos().isEmpty(), qPrintable(dialogos_.textos().join(u" / "_s)));
    QCOMPARE(valor(u"SELECT quantidade FROM \"itens pedido\""_s).toDouble(), qtdeGravada);
    QCOMPARE(valor(u"SELECT tamanho FROM \"itens pedido\""_s).toDouble(), tamanhoGravado);
}

void TestPedido::alterarEExcluirSoALinhaEscolhida()
{
    costing::frmPedido j;
    novoPedido(j, u"Cliente"_s);
    incluirLinha(j, u"P1"_s, u"1"_s, u"6"_s);
    incluirLinha(j, u"P2"_s, u"1"_s, u"6"_s);
    auto* grade = j.findChild<QTableWidget*>(u"grditenspedido"_s);
    QCOMPARE(grade->rowCount(), 2);

    // Nothing chosen since the include: nothing deleted.
    digitar(&j, u"txtperfil"_s, u"P1"_s);
    j.findChild<QPushButton*>(u"cmdExc"_s)->click();
    QCOMPARE(dialogos_.textos().last(), u"Escolha o perfil a ser excluído !!!"_s);
    QCOMPARE(contar(u"itens pedido"_s), 2);

    // Choose the P1 line (second row) and change its quantity.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualItemRect(grade->item(1, 0)).center());
    QCOMPARE(campo(&j, u"txtperfil"_s)->text(), u"P1"_s);
    digitar(&j, u"txtqtde"_s, u"3"_s);
    j.findChild<QPushButton*>(u"cmdAlt"_s)->click();
    // 3 bars x 6 m x 0,5 kg/m = 9 kg. The P2 line keeps quantity 1.
    QCOMPARE(valor(u"SELECT quantidade FROM \"itens pedido\" WHERE \"Perfil\" = 'P1'"_s).toDouble(),
             3.0);
    QCOMPARE(
        valor(u"SELECT \"kg total\" FROM \"itens pedido\" WHERE \"Perfil\" = 'P1'"_s).toDouble(),
        9.0);
    QCOMPARE(valor(u"SELECT quantidade FROM \"itens pedido\" WHERE \"Perfil\" = 'P2'"_s).toDouble(),
             1.0);
    // The header's solid total is recomputed from the changed line.
    QCOMPARE(valor(u"SELECT \"total solido\" FROM pedido"_s).toString(), u"9,000"_s);

    // Choose the P2 line and delete it: the question names that line.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualItemRect(grade->item(0, 0)).center());
    dialogos_.responder({ui::Resposta::Sim});
    j.findChild<QPushButton*>(u"cmdExc"_s)->click();
    QCOMPARE(dialogos_.mensagens.last().texto, u"Deseja realmente excluir o perfil P2 ? "_s);
    QCOMPARE(contar(u"itens pedido"_s), 1);
    QCOMPARE(contar(u"itens pedido"_s, u"\"Perfil\" = 'P1'"_s), 1);
    QCOMPARE(valor(u"SELECT \"total tubolar\" FROM pedido"_s).toString(), u"0,000"_s);
}

void TestPedido::excluirPedidoComAsLinhas()
{
    costing::frmPedido j;
    novoPedido(j, u"A"_s);
    incluirLinha(j, u"P1"_s, u"1"_s, u"6"_s);
    novoPedido(j, u"B"_s);
    incluirLinha(j, u"P2"_s, u"1"_s, u"6"_s);
    // The form is on the second order, which has its own line.
    QCOMPARE(j.numeroAtual(), 2);
    dialogos_.responder({ui::Resposta::Sim});
    // Deletes the current order and its line, then moves the form to order 1.
    j.Excluir();
    QCOMPARE(dialogos_.mensagens.last().texto, u"Deseja realmente excluir o pedido 2 ? "_s);
    QCOMPARE(contar(u"pedido"_s), 1);
    QCOMPARE(contar(u"itens pedido"_s), 1);
    QCOMPARE(j.numeroAtual(), 1);
    QCOMPARE(campo(&j, u"txtnumpedido"_s)->text(), u"1"_s);
}

// An order whose finish has left the list since it was saved: viewing it
// writes nothing; the list shows no finish and a line names the stored one;
// choosing a finish is an edit, and stores it.
void TestPedido::verPedidoNaoGrava()
{
    // The stored finish is not in the price list, which holds only entry 1, and its value is 999.
    // Only order 1 has totals; order 2 gives the navigation somewhere to go.
    const QVariantHash cabecalho{{u"numero pedido"_s, 1},
                                 {u"nome cliente"_s, u"Ana"_s},
                                 {u"total solido"_s, u"3,000"_s},
                                 {u"total tubolar"_s, u"0,000"_s},
                                 {u"total usinado"_s, u"0,000"_s},
                                 {u"total cmnatural"_s, u"0,000"_s},
                                 {u"total geral"_s, u"3,000"_s},
                                 {u"cor anodizacao"_s, u"9 - Bronze - - - Anodizado"_s},
                                 {u"valor total anodizacao"_s, u"999,000"_s}};
    QSqlDatabase b = banco_->banco();
    QVERIFY(obrateste::inserir(b, u"pedido"_s, cabecalho));
    QVERIFY(obrateste::inserir(b, u"pedido"_s,
                               {{u"numero pedido"_s, 2}, {u"nome cliente"_s, u"Bruno"_s}}));
    QVERIFY(obrateste::inserir(b, u"itens pedido"_s,
                               {{u"numero pedido"_s, 1},
                                {u"Perfil"_s, u"P1"_s},
                                {u"quantidade"_s, 1},
                                {u"tamanho"_s, 6},
                                {u"kg/b"_s, 3},
                                {u"kg total"_s, 3}}));
    // Reads finish and value as one string, so one comparison shows whether either changed.
    auto gravado = [] {
        return valor(u"SELECT \"cor anodizacao\" || '|' || \"valor total anodizacao\" FROM "
                     u"pedido WHERE \"numero pedido\" = 1"_s)
            .toString();
    };
    const QString antes = gravado();
    {
        costing::frmPedido j;
        // Shown so that the isVisible checks below mean something.
        j.show();
        // Moving to order 2 and back, then toggling twice, must write nothing.
        j.Proximo();
        j.Primeiro();
        j.Alternar();
        j.Alternar();
        QCOMPARE(gravado(), antes);
        // Order 2 still has no total, so visiting it did not save it either.
        QCOMPARE(valor(u"SELECT COUNT(*) FROM pedido WHERE \"total geral\" IS NULL"_s).toInt(), 1);
        auto* cor = j.findChild<QComboBox*>(u"CBOCor"_s);
        auto* aviso = j.findChild<QLabel*>(u"lblAcabamento"_s);
        if (!cor || !aviso)
            qFatal("CBOCor ou lblAcabamento ausente");
        // Index -1 means no finish is chosen, since the stored one has no entry. The warning label
        // names it, and the stored value is shown with two decimals.
        QCOMPARE(cor->currentIndex(), -1);
        QVERIFY(aviso->isVisible());
        QVERIFY(aviso->text().contains(u"9 - Bronze - - - Anodizado"_s));
        QCOMPARE(campo(&j, u"TxtPrecoAnodizacao"_s)->text(), u"999,00"_s);
        // A line added keeps the stored finish and value: none was chosen.
        incluirLinha(j, u"P1"_s, u"1"_s, u"2"_s);
        QCOMPARE(gravado(), antes);
        QCOMPARE(
            valor(u"SELECT \"total solido\" FROM pedido WHERE \"numero pedido\" = 1"_s).toString(),
            u"4,000"_s);
        // Choosing a finish stores it.
        cor->setFocus();
        // Key Down picks entry 0. That is an edit, so the value is stored: 4 kg x 10 + 4 kg x 20 =
        // 120.
        QTest::keyClick(cor, Qt::Key_Down);
        QCOMPARE(cor->currentIndex(), 0);
        QVERIFY(!aviso->isVisible());
        QCOMPARE(gravado(), u"1 - Natural - - - Anodizado|120,000"_s);
    }
    QVERIFY(dialogos_.mensagens.isEmpty());
}

// A save that stores nothing says why.
void TestPedido::gravarSemClienteAvisa()
{
    costing::frmPedido j;
    // With nothing pending and no current order, the save refuses and says how to start one.
    QVERIFY(!j.Gravar());
    QCOMPARE(
        dialogos_.textos(),
        QStringList{u"Não há pedido para gravar. Clique em Incluir para começar um pedido."_s});
    novoPedido(j, u"Ana"_s);
    QVERIFY(j.Gravar());
    dialogos_.limpar();
    // A customer made only of blanks is refused, and the stored name stays as before.
    j.findChild<QComboBox*>(u"cboclientes"_s)->setEditText(u"  "_s);
    QVERIFY(!j.Gravar());
    QCOMPARE(dialogos_.textos(), QStringList{u"Preencha corretamente o cliente."_s});
    QCOMPARE(valor(u"SELECT \"nome cliente\" FROM pedido"_s).toString(), u"Ana"_s);
}

void TestPedido::impressaoMarcaOPedido()
{
    // Ped already holds another order's number. After printing it holds only the current order's
    // number.
    apoio::executar(u"INSERT INTO \"Ped\" (\"numero pedido\") VALUES (99)"_s);
    costing::frmPedido j;
    novoPedido(j, u"A"_s);
    QVERIFY(j.Gravar());
    dialogos_.limpar();
    j.findChild<QPushButton*>(u"cmdRel"_s)->click();
    QCOMPARE(contar(u"Ped"_s), 1);
    QCOMPARE(valor(u"SELECT \"numero pedido\" FROM \"Ped\""_s).toLongLong(), 1);
    // Printing only marks the order and tells where to open the report.
    QCOMPARE(dialogos_.textos(),
             QStringList{u"Abra esse relatório no menu 'Relatórios'/'Pedidos avulsos'/'Pedido "
                         u"avulso de Barras'"_s});
}

QTEST_MAIN(TestPedido)
#include "tst_pedido.moc"
