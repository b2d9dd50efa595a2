// The enlarged-drawings form offscreen: rows stored with bound cells, and the
// standard drawing made by Renomear without ever losing the old file.

#include "db/bancoteste.h"
#include "db/conexao.h"
#include "drawings/frmdes.h"
#include "drawings/frmdesamp.h"
#include "platform/files/localbanco.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using drawings::FrmDesAmp;

namespace {

QLineEdit* caixa(QWidget& f, const QString& nome)
{
    // Looks the box up by object name and stops the whole run with qFatal when it is absent, so a
    // missing control never becomes a null dereference in the tests.
    auto* e = f.findChild<QLineEdit*>(nome);
    if (!e)
        qFatal("control %s missing", qPrintable(nome));
    return e;
}

// Reads the stored row for `numero` as product, second product and the three cells. It returns an
// empty list when no row matches.
QVariantList linha(qint64 numero)
{
    QSqlQuery q =
        db::consultar(db::ConexaoBanco::banco(),
                      u"SELECT produto, produto2, a2, b2, c2 FROM figura WHERE numero = ?"_s,
                      {numero})
            .valor();
    if (!q.next())
        return {};
    return {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
}

bool gravarImagem(const QString& caminho, Qt::GlobalColor cor)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(cor);
    return img.save(caminho, "PNG");
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    // An unreadable or missing file yields an empty array, so comparisons against a file that was
    // never written still work.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFrmDesAmp : public QObject {
    Q_OBJECT

private:
    // Each test gets a fresh temporary database and a fresh dialog script, created in init and
    // released in cleanup.
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

private Q_SLOTS:
    void init()
    {
        // Cleared so no folder set in the environment carries into the test.
        qunsetenv("KORVALD_PASTA_FIGURAS");
        banco_ = std::make_unique<db::BancoTemporario>();
        QVERIFY2(banco_->ok(), qPrintable(banco_->erro()));
        // Points file lookups at the temporary database folder. cleanup resets it before that
        // folder is destroyed.
        files::definirPastaBanco(banco_->pasta());
        dialogos_ = std::make_unique<ui::DialogosRoteiro>();
        escopo_ = std::make_unique<ui::DialogosNoEscopo>(dialogos_.get());
    }
    void cleanup()
    {
        // escopo_ was given a pointer to dialogos_, so it is released first and never outlives the
        // object it points to.
        escopo_.reset();
        dialogos_.reset();
        files::definirPastaBanco({});
        banco_.reset();
    }

    // A new row stores 0 for the cells whatever the boxes hold; a change binds
    // its cells (an empty one is 0, "2,5" is 2.5); a cell that is no number
    // is refused.
    void linhasComCelulasLigadas()
    {
        FrmDesAmp f;
        f.show();
        QCOMPARE(f.windowTitle(), u"Formulário de desenhos para relatórios ampliados"_s);
        f.Incluir();
        QCOMPARE(caixa(f, u"celA"_s)->text(), u"0"_s);
        caixa(f, u"produto"_s)->setText(u"sm-12"_s);
        caixa(f, u"celB"_s)->setText(u"7"_s);
        QVERIFY(f.Gravar());
        const qint64 numero = caixa(f, u"num"_s)->text().toLongLong();
        // The product typed in lower case is stored upper-cased in both columns, and the new row
        // gets 0 in all cells even though celB held 7.
        QCOMPARE(linha(numero), (QVariantList{u"SM-12"_s, u"SM-12"_s, 0.0, 0.0, 0.0}));

        // A comma decimal is read as 2.5, and the empty celB below is stored as 0.
        caixa(f, u"celA"_s)->setText(u"2,5"_s);
        caixa(f, u"celB"_s)->setText(u""_s);
        caixa(f, u"celC"_s)->setText(u"1"_s);
        QVERIFY(f.Gravar());
        QCOMPARE(linha(numero), (QVariantList{u"SM-12"_s, u"SM-12"_s, 2.5, 0.0, 1.0}));

        caixa(f, u"celC"_s)->setText(u"1x"_s);
        // The refused save leaves the last stored value of celC, 1.0, in place.
        QVERIFY(!f.Gravar());
        QCOMPARE(dialogos_->textos(),
                 QStringList{u"Preencha corretamente a Célula C com um valor numérico."_s});
        QCOMPARE(linha(numero).at(4).toDouble(), 1.0);

        // During an insert, Anterior and Proximo say nothing; Primeiro refuses.
        caixa(f, u"celC"_s)->setText(u"1"_s);
        // Clears the recorded messages so the empty check only sees what the moves produce.
        dialogos_->limpar();
        f.Incluir();
        f.Proximo();
        f.Anterior();
        QVERIFY(dialogos_->mensagens.isEmpty());
        f.Primeiro();
        QCOMPARE(dialogos_->textos(),
                 QStringList{u"Para mover o registro, grave ou cancele a inclusão pendente."_s});
        f.Cancelar();
    }

    void renomearGuardaAFiguraAntiga()
    {
        QTemporaryDir escolha;
        const QString escolhida = escolha.filePath(u"nova.png"_s);
        QVERIFY(gravarImagem(escolhida, Qt::red));
        QVERIFY(QDir(banco_->pasta()).mkpath(u"JPG"_s));
        const QString padrao = QDir(banco_->pasta()).filePath(u"JPG/12201.jpg"_s);
        QVERIFY(gravarImagem(padrao, Qt::blue));
        const QByteArray antiga = ler(padrao);

        FrmDesAmp f;
        f.show();
        f.Incluir();
        caixa(f, u"produto"_s)->setText(u"SM-12"_s);
        QVERIFY(f.Gravar());
        caixa(f, u"celA"_s)->setText(u"2"_s);
        caixa(f, u"celC"_s)->setText(u"1"_s);

        // The chosen file is gone: reported, and the standard picture stays.
        dialogos_->responder({ui::Resposta::Sim});
        f.Renomear(escolha.filePath(u"sumiu.png"_s));
        QCOMPARE(dialogos_->mensagens.size(), 2);
        QVERIFY(dialogos_->mensagens[0].texto.startsWith(u"Já existe uma figura com esse nome"));
        QCOMPARE(dialogos_->mensagens[1].icone, ui::Icone::Erro);
        QCOMPARE(ler(padrao), antiga);

        // No keeps it too; Yes replaces it, and the row takes the picture.
        dialogos_->limpar();
        dialogos_->responder({ui::Resposta::Nao});
        f.Renomear(escolhida);
        // Answering No leaves the standard picture byte for byte as it was.
        QCOMPARE(ler(padrao), antiga);
        dialogos_->responder({ui::Resposta::Sim});
        f.Renomear(escolhida);
        QCOMPARE(ler(padrao), ler(escolhida));
        QVERIFY(f.Gravar());
        // After saving, the figura column holds the bytes of the chosen picture.
        QCOMPARE(db::escalar(banco_->banco(), u"SELECT figura FROM figura"_s).valor().toByteArray(),
                 ler(escolhida));

        // A name not yet used asks the other question and creates the file.
        dialogos_->limpar();
        // With celC changed from 1 to 5 the standard name moves from 12201 to 12205, which does
        // not exist yet.
        caixa(f, u"celC"_s)->setText(u"5"_s);
        dialogos_->responder({ui::Resposta::Sim});
        f.Renomear(escolhida);
        QVERIFY(dialogos_->mensagens[0].texto.startsWith(u"Deseja aproveitar essa Imagem"));
        QCOMPARE(ler(QDir(banco_->pasta()).filePath(u"JPG/12205.jpg"_s)), ler(escolhida));
    }

    void seletorAbreNaBiblioteca()
    {
        drawings::frmDes d;
        QCOMPARE(d.windowTitle(), u"Animação - Telas de fundo"_s);
        // Canonical paths are compared so that different spellings of the same folder still match.
        QCOMPARE(QDir(d.pastaAtual()).canonicalPath(),
                 QDir(drawings::frmDes::pastaBiblioteca()).canonicalPath());
        QString escolhido;
        connect(&d, &drawings::frmDes::trocarDesenho, this,
                [&escolhido](const QString& a) { escolhido = a; });
        d.escolherArquivo(u"/tmp/x.jpg"_s);
        // Clicking Command1 through its click slot must emit trocarDesenho with the file chosen
        // just before.
        QMetaObject::invokeMethod(d.findChild<QObject*>(u"Command1"_s), "click");
        QCOMPARE(escolhido, u"/tmp/x.jpg"_s);
    }
};

QTEST_MAIN(TestFrmDesAmp)
#include "tst_frmdesamp.moc"
