// A report's table as a spreadsheet: captions from the header over each
// detail column (or from "Label: {column}"), group columns first, money,
// lengths, dates and yes/no as the report prints them, and the CSV bytes
// Brazilian spreadsheets read (BOM, ";", decimal comma, quoted fields, text
// that would be taken for a formula kept as text).
#include "db/bancoteste.h"
#include "db/verificar.h"
#include "report/planilha.h"
#include "report/relatorio.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const char16_t kRelatorio[] = uR"([relatorio]
titulo = Lista de teste
dados = itens
parametro venda = 7

[fonte itens]
SELECT 'KV-1' AS codigo, 1234.5 AS preco, '2026-12-25' AS dia, 1.25 AS medida,
       '=2+3' AS obs, 1 AS ok, 'Grupo A' AS grupo
UNION ALL
SELECT 'KV;2', 0.5, NULL, 2, 'a "b"', 0, 'Grupo A'

[grupo g]
chave = grupo

[cabecalho grupo g]
altura = 10
texto 0 0 100 5 | Grupo: {grupo}
texto 0 5 30 5 negrito | Código
texto 30 5 30 5 negrito direita | Preço
texto 90 5 30 5 negrito direita | Medida (m)

[detalhe]
texto 0 0 30 5 | {codigo}
texto 30 0 30 5 direita | R$ {preco:#,##0.00}
texto 60 0 30 5 | {dia:dd/mm/aaaa}
texto 90 0 30 5 direita | {medida:0.000}
texto 120 0 30 5 | {ok:simnao}
texto 150 0 30 5 | {obs}
)";

} // namespace

class TestPlanilha : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabelaDoRelatorio()
    {
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        const auto def = report::lerTexto(QString::fromUtf16(kRelatorio), u"teste.rpt"_s);
        VERIFICAR_OK(def);
        report::Relatorio r;
        r.definir(*def);
        VERIFICAR_OK(r.executar(banco.banco()));
        const auto p = report::montarPlanilha(r, {{u"obra"_s, u"Casa"_s}});
        VERIFICAR_OK(p);

        QStringList titulos;
        for (const report::ColunaPlanilha& c : p->colunas)
            titulos << c.titulo;
        QCOMPARE(titulos, (QStringList{u"Grupo"_s, u"Código"_s, u"Preço"_s, u"Dia"_s,
                                       u"Medida (m)"_s, u"Obs"_s, u"Ok"_s}));
        using T = report::ColunaPlanilha::Tipo;
        QCOMPARE(p->colunas.at(2).tipo, T::Moeda);
        QCOMPARE(p->colunas.at(3).tipo, T::Data);
        QCOMPARE(p->colunas.at(4).tipo, T::Numero);
        QCOMPARE(p->colunas.at(4).casas, 3);
        QCOMPARE(p->colunas.at(5).tipo, T::Texto);

        const QByteArray esperado = "\xEF\xBB\xBF"
                                    "Lista de teste\r\n"
                                    "Obra: Casa\r\n"
                                    "Venda: 7\r\n"
                                    "\r\n"
                                    "Grupo;C\xC3\xB3"
                                    "digo;Pre\xC3\xA7o;Dia;Medida (m);Obs;Ok\r\n"
                                    "Grupo A;KV-1;1234,50;25/12/2026;1,250;'=2+3;Sim\r\n"
                                    "Grupo A;\"KV;2\";0,50;;2,000;\"a \"\"b\"\"\";N\xC3\xA3o\r\n";
        QCOMPARE(report::csvDaPlanilha(*p), esperado);
    }

    // A report without a main source has no table to export.
    void semFontePrincipal()
    {
        report::Relatorio r;
        const auto def = report::lerTexto(u"[relatorio]\ntitulo = X\n"_s, u"x.rpt"_s);
        VERIFICAR_OK(def);
        r.definir(*def);
        QVERIFY(!report::montarPlanilha(r));
    }
};

QTEST_GUILESS_MAIN(TestPlanilha)
#include "tst_planilha.moc"
