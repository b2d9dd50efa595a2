// The leftover-stock form: its fields, checks, search, delete, the profile
// picture and the kilogram totals by profile kind.

#include "catalogue/frmsobras.h"
#include "db/bancoteste.h"
#include "forms/apoio.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using apoio::caixa;
using catalogue::frmSobras;

namespace {

// The figure column is set only when bytes are given, so profiles without one leave it empty.
void perfil(qint64 codigo, const QString& nome, const QString& especie,
            const QByteArray& figura = {})
{
    QVariantHash v;
    v.insert(u"codigo perfil"_s, codigo);
    v.insert(u"perfil"_s, nome);
    v.insert(u"especie"_s, especie);
    if (!figura.isEmpty())
        v.insert(u"figura"_s, figura);
    apoio::inserir(u"perfil"_s, v);
}

// usado is stored as -1 for true and 0 for false. Weight is a QVariant so that a row can have a
// null weight.
void sobra(qint64 codigo, const QString& perfil, double medida, double qtde, const QVariant& quilos,
           bool usado = false)
{
    QVariantHash v;
    v.insert(u"sequencia sobras"_s, codigo);
    v.insert(u"perfil sobras"_s, perfil);
    v.insert(u"medida sobra"_s, medida);
    v.insert(u"Qtde sobras"_s, qtde);
    v.insert(u"Quilos sobras"_s, quilos);
    v.insert(u"usado"_s, usado ? -1 : 0);
    apoio::inserir(u"sobras"_s, v);
}

// Encodes an 8×8 blue image as PNG into memory through a QBuffer, to serve as a profile figure.
QByteArray png()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

} // namespace

class TestFrmSobras : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

private Q_SLOTS:
    // Unlike the product test, nothing is seeded here; each test inserts its own profiles and
    // leftovers.
    void init()
    {
        banco_ = std::make_unique<db::BancoTemporario>();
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

    // Kilograms by the kind of each leftover's profile; rows of other kinds
    // or of unknown profiles count only in the overall total.
    void totaisPorEspecie()
    {
        perfil(1, u"T-10"_s, u"TUB"_s);
        perfil(2, u"S-20"_s, u"SOL"_s);
        perfil(3, u"U-30"_s, u"UZIN"_s);
        perfil(4, u"N-40"_s, u"SOLNAT"_s);
        perfil(5, u"C-50"_s, u"SOL/CM"_s);
        perfil(6, u"A-60"_s, u"ACESS"_s);
        // T-10 totals 1.25 + 0.5 = 1.75. S-20 totals 2.0, since the null weight of row 9 adds
        // nothing. The overall total is 1.25+0.5+2+3+4+5+6+7 = 28.75.
        sobra(1, u"T-10"_s, 1, 1, 1.25);
        sobra(2, u"t-10"_s, 1, 1, 0.5); // the profile is found whatever the case
        sobra(3, u"S-20"_s, 1, 1, 2.0);
        sobra(4, u"U-30"_s, 1, 1, 3.0);
        sobra(5, u"N-40"_s, 1, 1, 4.0);
        sobra(6, u"C-50"_s, 1, 1, 5.0);
        sobra(7, u"A-60"_s, 1, 1, 6.0);        // other kind
        sobra(8, u"SUMIU"_s, 1, 1, 7.0);       // profile not in the catalogue
        sobra(9, u"S-20"_s, 1, 1, QVariant()); // weight unknown

        // The form is never shown: the totals are already filled in once construction finishes.
        frmSobras f;
        const QList<std::pair<const char16_t*, QString>> esperados = {
            {u"txtTubular", u"1,750"_s}, {u"txtSolido", u"2,000"_s},
            {u"txtUzinado", u"3,000"_s}, {u"txtSolidoNatural", u"4,000"_s},
            {u"txtCmCant", u"5,000"_s},  {u"txtTotalSobras", u"28,750"_s}};
        for (const auto& [nome, texto] : esperados) {
            QLineEdit* e = caixa(f, QString::fromUtf16(nome));
            QCOMPARE(e->text(), texto);
            QVERIFY(e->isReadOnly());
        }
        // Starting an insert clears the record fields, not the totals.
        f.Incluir();
        QCOMPARE(caixa(f, u"txtTotalSobras"_s)->text(), u"28,750"_s);
        QVERIFY(caixa(f, u"txtPerfil"_s)->text().isEmpty());
    }

    void totaisSemSobras()
    {
        frmSobras f;
        // With no leftovers, every total reads 0,000, not empty.
        QCOMPARE(caixa(f, u"txtTotalSobras"_s)->text(), u"0,000"_s);
        QCOMPARE(caixa(f, u"txtTubular"_s)->text(), u"0,000"_s);
    }

    void incluirGravaComoDigitado()
    {
        perfil(1, u"S-20"_s, u"SOL"_s);
        sobra(1, u"S-20"_s, 2.5, 1, 1.0);
        frmSobras f;
        f.show();
        QCOMPARE(f.objectName(), u"frmSobras"_s);
        QCOMPARE(f.windowTitle(), u"Sobras"_s);
        f.Incluir();
        // With code 1 stored, the new record is offered code 2, and focus goes to the profile
        // field.
        QCOMPARE(caixa(f, u"txtCodigo"_s)->text(), u"2"_s);
        QCOMPARE(f.focusWidget(), caixa(f, u"txtPerfil"_s));

        // keyClicks types real keys, so the upper-casing and the dot-to-comma change are done by
        // the field while typing, not when storing.
        QTest::keyClicks(caixa(f, u"txtPerfil"_s), u"s-20"_s);
        QCOMPARE(caixa(f, u"txtPerfil"_s)->text(), u"S-20"_s);
        QTest::keyClicks(caixa(f, u"txtMedida"_s), u"1.35"_s);
        QCOMPARE(caixa(f, u"txtMedida"_s)->text(), u"1,35"_s);
        caixa(f, u"txtQtde"_s)->setText(u"3"_s);
        f.findChild<QCheckBox*>(u"chkUsar"_s)->setChecked(true);
        QVERIFY(f.Gravar());
        QVERIFY(!f.inclusaoPendente());

        const auto v = [](const char16_t* c) {
            return apoio::valor(u"sobras"_s, QString::fromUtf16(c), u"sequencia sobras"_s, 2);
        };
        QCOMPARE(v(u"perfil sobras").toString(), u"S-20"_s);
        // The displayed 1,35 is stored as the number 1.35.
        QCOMPARE(v(u"medida sobra").toDouble(), 1.35);
        QCOMPARE(v(u"Qtde sobras").toDouble(), 3.0);
        QCOMPARE(v(u"usado").toInt(), -1);
        // The stored record is the current one: editing it changes that row only.
        QCOMPARE(caixa(f, u"txtCodigo"_s)->text(), u"2"_s);
        f.findChild<QCheckBox*>(u"chkUsar"_s)->setChecked(false);
        QVERIFY(f.Gravar());
        QCOMPARE(v(u"usado").toInt(), 0);
        // Row 1 keeps its length of 2.5, so the second Gravar updated only row 2.
        QCOMPARE(apoio::valor(u"sobras"_s, u"medida sobra"_s, u"sequencia sobras"_s, 1).toDouble(),
                 2.5);

        // Primeiro returns to code 1: length shown as 2,5 and the check cleared, since that row
        // was seeded with usado 0.
        f.Primeiro();
        QCOMPARE(caixa(f, u"txtMedida"_s)->text(), u"2,5"_s);
        QVERIFY(!f.findChild<QCheckBox*>(u"chkUsar"_s)->isChecked());
    }

    // Each of the four failures appears twice, once while inserting and once while editing the
    // seeded record.
    void camposObrigatorios_data()
    {
        QTest::addColumn<bool>("inclusao");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        for (bool inclusao : {true, false}) {
            const char* m = inclusao ? "inclusão" : "edição";
            QTest::addRow("%s sem perfil", m)
                << inclusao << u"txtPerfil"_s << u" "_s << u"Preencha corretamente o Perfil."_s;
            QTest::addRow("%s sem medida", m)
                << inclusao << u"txtMedida"_s << u""_s << u"Preencha corretamente a Medida."_s;
            QTest::addRow("%s medida não numérica", m)
                << inclusao << u"txtMedida"_s << u"abc"_s
                << ui::mensagemNumeroInvalido(u"Medida"_s, u"abc"_s);
            QTest::addRow("%s sem qtde", m)
                << inclusao << u"txtQtde"_s << u""_s << u"Preencha corretamente a Qtde."_s;
        }
    }
    // In edit mode the bad value goes into the seeded S-20 record. Either way, focus must land on
    // the faulty field and the table must be left exactly as seeded.
    void camposObrigatorios()
    {
        QFETCH(bool, inclusao);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        sobra(1, u"S-20"_s, 2.5, 1, 1.0);
        frmSobras f;
        f.show();
        if (inclusao) {
            f.Incluir();
            caixa(f, u"txtPerfil"_s)->setText(u"X"_s);
            caixa(f, u"txtMedida"_s)->setText(u"1"_s);
            caixa(f, u"txtQtde"_s)->setText(u"1"_s);
        }
        caixa(f, campo)->setText(texto);
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->mensagens.first().texto, mensagem);
        QCOMPARE(dialogos_->mensagens.first().icone, ui::Icone::Aviso);
        QCOMPARE(dialogos_->mensagens.first().titulo, u"Gravação"_s);
        QCOMPARE(f.focusWidget(), caixa(f, campo));
        QCOMPARE(f.inclusaoPendente(), inclusao);
        QCOMPARE(apoio::contar(u"sobras"_s), 1);
        QCOMPARE(apoio::valor(u"sobras"_s, u"perfil sobras"_s, u"sequencia sobras"_s, 1).toString(),
                 u"S-20"_s);
    }

    // A leftover's profile must be in the catalogue and its quantity and
    // length positive; nothing is stored otherwise.
    void perfilEQuantidadeVerificados_data()
    {
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QString>("medida");
        QTest::addColumn<QString>("qtde");
        // An empty message means the row must be stored.
        QTest::addColumn<QString>("mensagem"); // empty: stored
        QTest::newRow("válida") << u"S-20"_s << u"1,5"_s << u"2"_s << QString();
        QTest::newRow("perfil em minúsculas") << u"s-20"_s << u"1"_s << u"1"_s << QString();
        QTest::newRow("perfil inexistente")
            << u"X-99"_s << u"1"_s << u"1"_s << u"O perfil X-99 não está cadastrado em Perfis."_s;
        QTest::newRow("qtde zero")
            << u"S-20"_s << u"1"_s << u"0"_s << u"Preencha corretamente a Qtde."_s;
        QTest::newRow("qtde negativa")
            << u"S-20"_s << u"1"_s << u"-3"_s << u"Preencha corretamente a Qtde."_s;
        QTest::newRow("medida negativa")
            << u"S-20"_s << u"-1"_s << u"1"_s << u"Preencha corretamente a Medida."_s;
        // nan and inf are refused as invalid numbers, not as values that fail the positive check.
        QTest::newRow("qtde nan") << u"S-20"_s << u"1"_s << u"nan"_s
                                  << ui::mensagemNumeroInvalido(u"Qtde"_s, u"nan"_s);
        QTest::newRow("medida inf")
            << u"S-20"_s << u"inf"_s << u"1"_s << ui::mensagemNumeroInvalido(u"Medida"_s, u"inf"_s);
    }
    // Written with :: because the fetched QString perfil hides the helper function.
    void perfilEQuantidadeVerificados()
    {
        QFETCH(QString, perfil);
        QFETCH(QString, medida);
        QFETCH(QString, qtde);
        QFETCH(QString, mensagem);
        ::perfil(1, u"S-20"_s, u"SOL"_s);
        frmSobras f;
        f.show();
        f.Incluir();
        caixa(f, u"txtPerfil"_s)->setText(perfil);
        caixa(f, u"txtMedida"_s)->setText(medida);
        caixa(f, u"txtQtde"_s)->setText(qtde);
        const bool gravou = f.Gravar();
        if (mensagem.isEmpty()) {
            QVERIFY(gravou);
            QCOMPARE(apoio::contar(u"sobras"_s), 1);
            return;
        }
        QVERIFY(!gravou);
        QCOMPARE(dialogos_->textos(), QStringList{mensagem});
        QVERIFY(f.inclusaoPendente());
        QCOMPARE(apoio::contar(u"sobras"_s), 0);
    }

    // The grid lists the captions with units, yes/no as check marks, decimal commas.
    void gradeLegivel()
    {
        perfil(1, u"S-20"_s, u"SOL"_s);
        sobra(1, u"S-20"_s, 2.5, 3, 1.0, true);
        frmSobras f;
        // After Alternar, modelo() is read for the grid's headers and cells.
        f.Alternar();
        const QAbstractItemModel* m = f.modelo();
        QStringList cabecalhos;
        for (int c = 0; c < m->columnCount(); ++c)
            cabecalhos << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(cabecalhos,
                 (QStringList{u"Código"_s, u"Perfil"_s, u"Medida (m)"_s, u"Qtde"_s, u"Usar"_s}));
        QCOMPARE(m->data(m->index(0, 2)).toString(), u"2,5"_s);
        // A used row shows a check state and no display text.
        QCOMPARE(m->data(m->index(0, 4), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QVERIFY(m->data(m->index(0, 4)).toString().isEmpty());
    }

    // Codes 1 and 2 are both S-20, so an exact match lands on the first. "U-3" only prefixes U-30
    // and fails, leaving the form on code 2. The apostrophe row checks that a quote in the answer
    // still matches.
    void pesquisarPorPerfil_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("achou");
        QTest::newRow("perfil exato") << u"U-30"_s << u"3"_s << true;
        QTest::newRow("ignora caixa") << u"u-30"_s << u"3"_s << true;
        QTest::newRow("o primeiro de vários") << u"S-20"_s << u"1"_s << true;
        QTest::newRow("prefixo não basta") << u"U-3"_s << u"2"_s << false;
        QTest::newRow("apóstrofo") << u"X'1"_s << u"4"_s << true;
    }
    void pesquisarPorPerfil()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, codigo);
        QFETCH(bool, achou);
        sobra(1, u"S-20"_s, 1, 1, 1.0);
        sobra(2, u"S-20"_s, 2, 1, 1.0);
        sobra(3, u"U-30"_s, 1, 1, 1.0);
        sobra(4, u"X'1"_s, 1, 1, 1.0);
        frmSobras f;
        // Moves from code 1 to code 2 before searching, so a failed search can be seen to keep the
        // form on 2.
        f.Proximo();
        dialogos_->responderEntrada(resposta);
        f.Pesquisar();
        QCOMPARE(dialogos_->perguntas, QStringList{u"Digite o Perfil:"_s});
        QCOMPARE(caixa(f, u"txtCodigo"_s)->text(), codigo);
        if (achou) {
            QVERIFY(dialogos_->mensagens.isEmpty());
        } else {
            QCOMPARE(dialogos_->textos(), QStringList{u"Perfil não encontrado"_s});
            QCOMPARE(dialogos_->mensagens.first().icone, ui::Icone::Informacao);
            QCOMPARE(dialogos_->mensagens.first().titulo, u"Pesquisa"_s);
        }
    }

    void excluirSoAQueLinha()
    {
        perfil(1, u"S-20"_s, u"SOL"_s);
        sobra(1, u"S-20"_s, 1, 1, 2.0);
        sobra(2, u"S-20"_s, 2, 1, 3.0);
        frmSobras f;
        // ultimo moves to the last record, code 2, whose profile is named in the question.
        f.ultimo();
        dialogos_->responder({ui::Resposta::Sim});
        f.Excluir();
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->mensagens.first().texto,
                 u"Deseja realmente excluir a sobra do perfil S-20?"_s);
        QCOMPARE(dialogos_->mensagens.first().icone, ui::Icone::Pergunta);
        QCOMPARE(dialogos_->mensagens.first().botoes, ui::Botoes::SimNao);
        QCOMPARE(dialogos_->mensagens.first().titulo, u"Exclusão"_s);
        // Only code 2 is removed and the profile is kept. The form falls back to code 1, and the
        // total is recomputed to row 1's 2.0.
        QCOMPARE(apoio::contar(u"sobras"_s), 1);
        QCOMPARE(apoio::contar(u"sobras"_s, u"\"sequencia sobras\" = 1"_s), 1);
        QCOMPARE(apoio::contar(u"perfil"_s), 1);
        QCOMPARE(caixa(f, u"txtCodigo"_s)->text(), u"1"_s);
        QCOMPARE(caixa(f, u"txtTotalSobras"_s)->text(), u"2,000"_s);
    }

    // The picture box shows the figure of the current leftover's profile.
    void figuraDoPerfil()
    {
        perfil(1, u"COM-FIG"_s, u"SOL"_s, png());
        perfil(2, u"SEM-FIG"_s, u"SOL"_s);
        // The lower-case reference still finds COM-FIG's figure, so the first record opens with a
        // picture.
        sobra(1, u"com-fig"_s, 1, 1, 1.0);
        sobra(2, u"SEM-FIG"_s, 1, 1, 1.0);
        sobra(3, u"COM-FIG"_s, 1, 1, 1.0);
        frmSobras f;
        auto* pic = f.findChild<QLabel*>(u"picPerfil"_s);
        QVERIFY(pic);
        QVERIFY(!pic->pixmap().isNull());
        // Record 2's profile has no figure, so the picture clears, and record 3 shows it again.
        // Starting an insert clears it.
        f.Proximo();
        QVERIFY(pic->pixmap().isNull());
        f.Proximo();
        QVERIFY(!pic->pixmap().isNull());
        f.Incluir();
        QVERIFY(pic->pixmap().isNull());
    }
};

QTEST_MAIN(TestFrmSobras)
#include "tst_frmsobras.moc"
