// The window "Importar Tabela de Preços" as a user drives it: the file is
// chosen, the table picked (the columns follow the header), the preview
// lists the changes and the lines that change nothing, and "Aplicar" writes
// only after the confirmation.
#include "catalogue/frmimportarprecos.h"
#include "db/bancoteste.h"
#include "db/conexao.h"
#include "platform/ui/dialogos.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

double custo(const QString& codigo)
{
    const auto v = db::escalar(db::ConexaoBanco::banco(),
                               u"SELECT precocusto FROM acessorios WHERE alcan = ?"_s, {codigo});
    return v ? v->toDouble() : -1;
}

} // namespace

class TestFrmImportarPrecos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void previaEAplicar()
    {
        db::BancoTemporario banco(true);
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        const QString arquivo = banco.pasta() + u"/fornecedor.csv"_s;
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Descri\xC3\xA7\xC3\xA3o;Refer\xC3\xAAncia;Pre\xC3\xA7o\n"
                    "Dobradi\xC3\xA7\x61;KA-100;1.040,00\n"
                    "Piv\xC3\xB4;KA-102;sob consulta\n"
                    "Nova;ZZ-1;3,00\n");
        }
        const double ka102 = custo(u"KA-102"_s);
        ui::DialogosRoteiro dialogos;
        ui::DialogosNoEscopo escopo(&dialogos);
        catalogue::frmImportarPrecos janela;
        janela.show();
        dialogos.responderArquivo(arquivo);
        janela.findChild<QPushButton*>(u"cmdProcurar"_s)->click();
        janela.findChild<QComboBox*>(u"cboTabela"_s)->setCurrentIndex(1);
        QCOMPARE(janela.findChild<QSpinBox*>(u"spnColunaCodigo"_s)->value(), 2);
        QCOMPARE(janela.findChild<QSpinBox*>(u"spnColunaPreco"_s)->value(), 3);
        auto* aplicar = janela.findChild<QPushButton*>(u"cmdAplicar"_s);
        QVERIFY(!aplicar->isEnabled());

        janela.findChild<QPushButton*>(u"cmdVisualizar"_s)->click();
        auto* grade = janela.findChild<QTableWidget*>(u"grdPrevia"_s);
        QCOMPARE(grade->rowCount(), 3);
        QCOMPARE(grade->item(0, 1)->text(), u"KA-100"_s);
        QCOMPARE(grade->item(0, 5)->text(), u"R$ 1.040,00"_s);
        QCOMPARE(grade->item(1, 2)->text(), u"Código não encontrado"_s);
        QCOMPARE(grade->item(2, 2)->text(), u"Preço ilegível"_s);
        QCOMPARE(grade->item(2, 5)->text(), u"sob consulta"_s);
        QVERIFY(aplicar->isEnabled());

        // "Não" writes nothing; "Sim" writes the one change.
        dialogos.responder({ui::Resposta::Nao});
        aplicar->click();
        QCOMPARE(custo(u"KA-100"_s), 38.5);
        dialogos.responder({ui::Resposta::Sim});
        aplicar->click();
        QCOMPARE(custo(u"KA-100"_s), 1040.0);
        QCOMPARE(custo(u"KA-102"_s), ka102);
        QVERIFY2(dialogos.textos().contains(u"Importação 1 gravada: 1 preço(s) alterado(s)."_s),
                 qPrintable(dialogos.textos().join(u'\n')));
        // The list read again over the new prices changes nothing more.
        QVERIFY(!aplicar->isEnabled());
    }
};

QTEST_MAIN(TestFrmImportarPrecos)
#include "tst_frmimportarprecos.moc"
