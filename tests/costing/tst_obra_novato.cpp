// A newcomer's first job on a fresh database: three sliding windows, finish
// at R$ 9,00/kg, 30 % over costs, labour typed as R$ 150,00 per m² of frames.
// Every figure of the cost detail and of the printed proposal is worked out
// by hand from the catalogue below, and the proposal's total is the sum of
// its lines.
//
// Catalogue:
//   KV-101  TUB     0,5 kg/m  R$ 10,00/m  (takes the finish)
//   KV-201  SOL/CM  0,4 kg/m  R$  8,00/m  (counter-frame: no finish)
//   finish 1 "Branco" R$ 9,00/kg; glass "INCOLOR 4" R$ 100,00/m² (cost 60,00)
//   accessory ROL: packages of 10 at R$ 20,00 (R$ 2,00 a unit)
//   JC2F "Janela de correr 2 folhas": KV-101 L x 2 (Horizontal), KV-101 H x 2
//   (Vertical), KV-201 L x 1, glass L/2 x H x 2, ROL x 4.
// Items: three JC2F 1,20 x 1,00, quantity 1 (Sala, Quarto, Cozinha).
//
// One item by hand:
//   KV-101 2 x 1,20 + 2 x 1,00 = 4,40 m -> 2,20 kg, R$ 44,00
//   KV-201 1 x 1,20 = 1,20 m           -> 0,48 kg, R$  9,60
//   profiles by length PP = 53,60; finish on KV-101 only: 2,20 kg x 9 = 19,80
//   glass 2 x 0,60 x 1,00 = 1,20 m²: sale 120,00, cost 72,00
//   accessories 4 units x 2,00 = 8,00
//   unit cost U = 53,60 + 19,80 + 8,00 + 72,00 = 153,40 (the margin's base)
//   unit price 153,40 x 1,30 = 199,42; line 1 x 199,42
// The job: profiles 3 x 53,60 = 160,80; finish 9 x 6,60 kg = 59,40;
// accessories 12 units = 2 packages = 40,00; glass at cost 216,00;
// materials 160,80 + 59,40 + 40,00 + 216,00 = 476,20; price 3 x 199,42 =
// 598,26. Labour 3 x 1,20 m² = 3,60 m² x 150 = 540,00; profit 598,26 -
// 476,20 - 540,00 = -417,94: no profit at 30 %.
#include "calc/calculo.h"
#include "calc/obra_exemplo.h"
#include "costing/frmcustodetalhe.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "db/verificar.h"
#include "platform/ui/dialogos.h"
#include "report/relatorio.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool inserir(const QString& tabela, const QVariantHash& valores)
{
    const db::Resultado r = db::inserir(db::ConexaoBanco::banco(), tabela, valores);
    if (!r)
        qWarning("%s: %s", qPrintable(tabela), qPrintable(r.mensagem()));
    return r.ok();
}

bool perfilDoProduto(const QString& perfil, const QString& medida, const QString& qtde,
                     const QString& grau)
{
    return inserir(u"produtos/perfil"_s, {{u"produto perfil"_s, u"JC2F"_s},
                                          {u"perfil produto"_s, perfil},
                                          {u"medida1 perfil"_s, medida},
                                          {u"medida2 perfil"_s, 0},
                                          {u"divisao perfil"_s, 1},
                                          {u"qtde perfil"_s, qtde},
                                          {u"grau perfil"_s, grau},
                                          {u"tmbarra"_s, 6},
                                          {u"tipo"_s, u" "_s}});
}

bool item(int seq, const QString& local)
{
    return inserir(u"itens vendas calculo"_s, {{u"sequencia item venda"_s, seq},
                                               {u"codigo venda"_s, 1},
                                               {u"produto"_s, u"JC2F"_s},
                                               {u"largura produto"_s, 1.2},
                                               {u"altura produto"_s, 1.0},
                                               {u"qtde produto"_s, 1},
                                               {u"bandeira 1"_s, 0},
                                               {u"bandeira 2"_s, 0},
                                               {u"bandeira 3"_s, 0},
                                               {u"localizacao"_s, local},
                                               {u"cm"_s, u""_s},
                                               {u"arr"_s, u""_s},
                                               {u"vidro"_s, u"INCOLOR 4"_s},
                                               {u"produto2"_s, u""_s}});
}

bool catalogoEOrcamento()
{
    return inserir(u"configurações"_s, {{u"nome da empresa"_s, u"Vidraçaria Nova"_s},
                                        {u"cidade empresa"_s, u"Campinas"_s},
                                        {u"uf empresa"_s, u"SP"_s}}) &&
           inserir(u"perfil"_s, {{u"codigo perfil"_s, 1},
                                 {u"perfil"_s, u"KV-101"_s},
                                 {u"grama"_s, 0.5},
                                 {u"peso"_s, 10},
                                 {u"especie"_s, u"TUB"_s},
                                 {u"usarantigo"_s, 0}}) &&
           inserir(u"perfil"_s, {{u"codigo perfil"_s, 2},
                                 {u"perfil"_s, u"KV-201"_s},
                                 {u"grama"_s, 0.4},
                                 {u"peso"_s, 8},
                                 {u"especie"_s, u"SOL/CM"_s},
                                 {u"usarantigo"_s, 0}}) &&
           inserir(u"precos aluminio"_s, {{u"solido"_s, 30},
                                          {u"tubolar"_s, 32},
                                          {u"sol/mat"_s, 28},
                                          {u"usinado"_s, 35},
                                          {u"Cm2"_s, 29}}) &&
           inserir(u"precos anodizacao"_s, {{u"seq"_s, 1},
                                            {u"Anodização/Pintura"_s, u"Pintura"_s},
                                            {u"cor"_s, u"Branco"_s},
                                            {u"ral"_s, u"9010"_s},
                                            {u"Preço"_s, 9}}) &&
           inserir(u"precos vidros"_s,
                   {{u"vidro"_s, u"INCOLOR 4"_s}, {u"Preco"_s, 100}, {u"Preco de custo"_s, 60}}) &&
           inserir(u"acessorios"_s, {{u"código acessorio"_s, 1},
                                     {u"alcan"_s, u"ROL"_s},
                                     {u"descrição"_s, u"ROLDANA"_s},
                                     {u"un/pç/pr/Mt"_s, u"UN"_s},
                                     {u"pç/rolo/embg/pr"_s, u"PÇ"_s},
                                     {u"quantidade final emb/rolo"_s, 10},
                                     {u"precocusto"_s, 20},
                                     {u"ipi"_s, 0},
                                     {u"marca"_s, u"Alcan"_s}}) &&
           inserir(u"produtos"_s, {{u"sequencia produto"_s, 1},
                                   {u"produto"_s, u"JC2F"_s},
                                   {u"descricao produto"_s, u"Janela de correr 2 folhas"_s},
                                   {u"A"_s, 0}}) &&
           perfilDoProduto(u"KV-101"_s, u"L"_s, u"2"_s, u"Horizontal"_s) &&
           perfilDoProduto(u"KV-101"_s, u"H"_s, u"2"_s, u"Vertical"_s) &&
           perfilDoProduto(u"KV-201"_s, u"L"_s, u"1"_s, u"Horizontal"_s) &&
           inserir(u"produtos/vidros"_s, {{u"produto vidro"_s, u"JC2F"_s},
                                          {u"medida1 vidro"_s, u"L/2"_s},
                                          {u"largura vidro"_s, 0},
                                          {u"divisaolargura vidro"_s, 1},
                                          {u"medida2 vidro"_s, u"H"_s},
                                          {u"altura vidro"_s, 0},
                                          {u"divisaoaltura vidro"_s, 1},
                                          {u"qtde vidro"_s, u"2"_s},
                                          {u"tela"_s, u"Não padrão"_s}}) &&
           inserir(u"produtos/acessorio"_s, {{u"produto acessorio"_s, u"JC2F"_s},
                                             {u"descricao acessorio"_s, u"ROL"_s},
                                             {u"qtde acessorio"_s, u"4"_s},
                                             {u"tipo"_s, u"Horizontal"_s}}) &&
           inserir(u"clientes"_s, {{u"sequencia cliente"_s, 1},
                                   {u"nome cliente"_s, u"João da Silva"_s},
                                   {u"empresa cliente"_s, u"Silva Reformas"_s},
                                   {u"cgc empresa"_s, u"12.345.678/0001-90"_s},
                                   {u"endereco cliente"_s, u"Rua das Flores, 10"_s},
                                   {u"bairro cliente"_s, u"Centro"_s},
                                   {u"cidade cliente"_s, u"Campinas"_s},
                                   {u"uf cliente"_s, u"SP"_s},
                                   {u"telefone cliente"_s, u"(19) 99876-5432"_s},
                                   {u"e-mail cliente"_s, u"joao@example.com"_s}}) &&
           inserir(u"vendas"_s, {{u"sequencia vendas"_s, 1},
                                 {u"data venda"_s, QDate(2026, 12, 13)},
                                 {u"cliente vendas"_s, 1},
                                 {u"nome cliente"_s, u"João da Silva"_s},
                                 {u"obra"_s, u"Casa do João"_s},
                                 {u"txtnvenda"_s, 0},
                                 {u"tipo pintura"_s, 1},
                                 {u"mao obra porcent"_s, 30},
                                 {u"mao obra reais"_s, 0},
                                 {u"ajuda produto"_s, u"0"_s}}) &&
           item(1, u"Sala"_s) && item(2, u"Quarto"_s) && item(3, u"Cozinha"_s) &&
           inserir(u"impressao"_s, {{u"ace_enviado"_s, u"S"_s},
                                    {u"alu_enviado"_s, u"S"_s},
                                    {u"ano_enviado"_s, u"S"_s}});
}

QString textoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000))
        return u"<pdftotext falhou>"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString texto(QWidget* j, const QString& nome)
{
    auto* c = j->findChild<QLineEdit*>(nome);
    return c ? c->text() : u"<sem "_s + nome + u'>';
}

} // namespace

class TestObraNovato : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void custosEPropostaConferemAMao();

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    ui::DialogosRoteiro dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;
};

void TestObraNovato::init()
{
    banco_ = std::make_unique<db::BancoTemporario>();
    QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
    QVERIFY(catalogoEOrcamento());
    dialogos_ = ui::DialogosRoteiro();
    escopo_ = std::make_unique<ui::DialogosNoEscopo>(&dialogos_);
    const auto pedido = calc::pedidoDaVenda(banco_->banco(), 1);
    QVERIFY2(pedido, qPrintable(pedido.mensagem()));
    QVERIFY2(obrateste::calcularMostrando(*pedido).sucesso,
             qPrintable(dialogos_.textos().join(u'\n')));
    dialogos_.limpar();
}

void TestObraNovato::cleanup()
{
    escopo_.reset();
    banco_.reset();
}

void TestObraNovato::custosEPropostaConferemAMao()
{
    costing::frmcustodetalhe j;
    QCOMPARE(j.venda(), u"1"_s);
    auto* m2 = j.findChild<QLineEdit*>(u"m2obra"_s);
    QVERIFY(m2);
    m2->setText(u"150,00"_s);
    j.findChild<QPushButton*>(u"Command1"_s)->click();
    QVERIFY2(dialogos_.mensagens.isEmpty(), qPrintable(dialogos_.textos().join(u'\n')));

    // Material, each line and their sum.
    QCOMPARE(texto(&j, u"Rliquido"_s), u"160,80"_s);
    QCOMPARE(texto(&j, u"txtTotalAnodiz"_s), u"59,40"_s);
    QCOMPARE(texto(&j, u"txtRSTotalAcessorios"_s), u"40,00"_s);
    QCOMPARE(texto(&j, u"Text3"_s), u"216,00"_s);
    QCOMPARE(texto(&j, u"txtRSBrutosObra"_s), u"476,20"_s);
    QCOMPARE(texto(&j, u"M2VidroCal"_s), u"3,60"_s);
    // Labour and expenses: costs, not price.
    QCOMPARE(texto(&j, u"M2caiilharia"_s), u"3,60"_s);
    QCOMPARE(texto(&j, u"txtConfeccao"_s), u"540,00"_s);
    QCOMPARE(texto(&j, u"Text2"_s), u"540,00"_s);
    // Price from the quote's margin, and the profit.
    QCOMPARE(texto(&j, u"txtPrcTotObr"_s), u"598,26"_s);
    QCOMPARE(texto(&j, u"GastosIcm"_s), u"0,00"_s);
    QCOMPARE(texto(&j, u"txtRSMaoObra"_s), u"-417,94"_s);
    QVERIFY(j.findChild<QLabel*>(u"lblLucro"_s)->isVisibleTo(&j));
    // The margin's base (3 x 153,40) and the margin for R$ 100,00 of profit:
    // the price must reach 476,20 + 540,00 + 100,00 = 1116,20, a unit price of
    // 372,07 (3 x 372,06 = 1116,18 is short): 153,40 x 2,4255 = 372,07 (142,55 %),
    // while 153,40 x 2,4254 = 372,06.
    QVERIFY2(j.findChild<QLabel*>(u"lblBaseMargem"_s)->text().contains(u"R$ 460,20"_s),
             qPrintable(j.findChild<QLabel*>(u"lblBaseMargem"_s)->text()));
    j.findChild<QLineEdit*>(u"txtLucroDesejado"_s)->setText(u"100"_s);
    QCOMPARE(j.findChild<QLabel*>(u"lblMargemNecessaria"_s)->text(),
             u"Margem necessária: 142,55 % (preço R$ 1116,21)"_s);

    // That margin goes back to the quote in one click and the job is
    // calculated again: 3 x 372,07 = 1116,21; profit 1116,21 - 476,20 -
    // 540,00 = 100,01, with the labour typed before kept.
    j.findChild<QPushButton*>(u"cmdUsarMargem"_s)->click();
    QCOMPARE(texto(&j, u"txtPorcent"_s), u"142,55"_s);
    j.findChild<QPushButton*>(u"cmdAplicarMargem"_s)->click();
    QVERIFY2(dialogos_.mensagens.isEmpty(), qPrintable(dialogos_.textos().join(u'\n')));
    QCOMPARE(
        db::escalar(banco_->banco(),
                    u"SELECT \"mao obra porcent\" FROM vendas WHERE \"sequencia vendas\" = 1"_s)
            .valor()
            .toDouble(),
        142.55);
    QCOMPARE(texto(&j, u"m2obra"_s), u"150,00"_s);
    QCOMPARE(texto(&j, u"txtPrcTotObr"_s), u"1116,21"_s);
    QCOMPARE(texto(&j, u"txtRSMaoObra"_s), u"100,01"_s);
    QVERIFY(!j.findChild<QLabel*>(u"lblLucro"_s)->isVisibleTo(&j));
    QCOMPARE(db::escalar(banco_->banco(), u"SELECT SUM(\"valor total\") FROM reltotal"_s)
                 .valor()
                 .toDouble(),
             1116.21);
    // Back to 30 % for the proposal below.
    j.findChild<QLineEdit*>(u"txtPorcent"_s)->setText(u"30"_s);
    j.findChild<QPushButton*>(u"cmdAplicarMargem"_s)->click();
    QCOMPARE(texto(&j, u"txtPrcTotObr"_s), u"598,26"_s);

    // The proposal: one line per item with its unit and total price, the
    // customer's own record, and a total equal to the sum of the lines.
    QVERIFY(db::executar(banco_->banco(),
                         u"INSERT INTO relproposta (cidade, cliente, obra, prazo, validade, "
                         u"condicoes) VALUES ('Campinas, 13 de dezembro de 2026', 'João da Silva', "
                         u"'Casa do João', '20 dias', '10 dias', '50% de entrada')"_s));
    QTemporaryDir saida;
    const QString pdf = saida.filePath(u"proposta.pdf"_s);
    report::Relatorio r;
    VERIFICAR_OK(r.carregar(QStringLiteral(KORVALD_SOURCE_DIR "/reports/rel37.rpt")));
    VERIFICAR_OK(r.executar(banco_->banco(), {}));
    VERIFICAR_OK(r.exportarPdf(pdf));
    const QString t = textoDoPdf(pdf);
    static const QRegularExpression linhaItem(
        u"^\\s*\\d\\s+1\\s+Janela de correr 2 folhas\\s+1200 x 1000\\s+(Sala|Quarto|Cozinha)\\s+"
        u"INCOLOR 4\\s+199,42\\s+199,42\\s*$"_s,
        QRegularExpression::MultilineOption);
    int linhas = 0;
    for (auto it = linhaItem.globalMatch(t); it.hasNext(); it.next())
        ++linhas;
    QVERIFY2(linhas == 3, qPrintable(t));
    QVERIFY2(t.contains(u"Valor total da proposta: R$"_s) && t.contains(u"598,26"_s),
             qPrintable(t));
    for (const QString& s : {u"João da Silva"_s, u"Silva Reformas"_s, u"CNPJ: 12.345.678/0001-90"_s,
                             u"Rua das Flores, 10 - Centro"_s, u"(19) 99876-5432"_s,
                             u"joao@example.com"_s, u"Campinas, 13 de dezembro de 2026"_s})
        QVERIFY2(t.contains(s), qPrintable(s + u"\n"_s + t));
    QVERIFY2(!t.contains(u"0xx"_s) && !t.contains(u"00001"_s), qPrintable(t));
}

QTEST_MAIN(TestObraNovato)
#include "tst_obra_novato.moc"
