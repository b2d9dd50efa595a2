// The record-form base with the key rules and field kinds that the customer
// and leftover forms do not use: a key given by the database, a key typed by
// the user, a key taken at store time, and number fields that are optional.

#include "db/bancoteste.h"
#include "forms/apoio.h"
#include "forms/formularioregistro.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using forms::FormularioRegistro;
using forms::RegraChave;

namespace {

// A form over `figura`: automatic key `numero`, text `produto`, number `a2`.
class FormFiguras : public FormularioRegistro {
public:
    explicit FormFiguras(RegraChave regra, const QString& ordem = {})
        : FormularioRegistro(definicao(regra, ordem), nullptr)
    {
        auto* l = new QGridLayout(fraCampos());
        txtCodigo = new QLineEdit(fraCampos());
        txtCodigo->setReadOnly(true);
        txtProduto = new QLineEdit(fraCampos());
        txtA2 = new QLineEdit(fraCampos());
        l->addWidget(txtCodigo, 0, 0);
        l->addWidget(txtProduto, 1, 0);
        l->addWidget(txtA2, 2, 0);
        definirControleChave(txtCodigo);
        mapear(txtProduto, u"produto"_s);
        mapear(txtA2, u"a2"_s);
        exigir(txtProduto, u"Produto?"_s);
        definirPrimeiroCampo(txtProduto);
        iniciar();
    }
    QLineEdit* txtCodigo;
    QLineEdit* txtProduto;
    QLineEdit* txtA2;

protected:
    QString perguntaExclusao() const override { return u"Excluir?"_s; }

private:
    static Definicao definicao(RegraChave regra, const QString& ordem)
    {
        Definicao d;
        d.tabela = u"figura"_s;
        d.colunaChave = u"numero"_s;
        d.regraChave = regra;
        d.colunaOrdem = ordem;
        return d;
    }
};

// A form over `precos vidros`, whose key is the glass name typed by the user.
class FormVidros : public FormularioRegistro {
public:
    FormVidros() : FormularioRegistro(definicao(), nullptr)
    {
        auto* l = new QGridLayout(fraCampos());
        txtVidro = new QLineEdit(fraCampos());
        txtPreco = new QLineEdit(fraCampos());
        l->addWidget(txtVidro, 0, 0);
        l->addWidget(txtPreco, 1, 0);
        mapear(txtVidro, u"vidro"_s);
        mapear(txtPreco, u"Preco"_s);
        exigir(txtVidro, u"Vidro?"_s);
        iniciar();
    }
    QLineEdit* txtVidro;
    QLineEdit* txtPreco;

protected:
    QString perguntaExclusao() const override { return u"Excluir?"_s; }

private:
    static Definicao definicao()
    {
        Definicao d;
        d.tabela = u"precos vidros"_s;
        d.colunaChave = u"vidro"_s;
        d.regraChave = RegraChave::Digitada;
        d.perguntaPesquisa = u"Vidro:"_s;
        d.naoEncontrado = u"Não achei"_s;
        d.colunaPesquisaTexto = u"vidro"_s;
        return d;
    }
};

// A form with a misspelt column.
class FormErrado : public FormularioRegistro {
public:
    FormErrado() : FormularioRegistro(definicao(), nullptr)
    {
        auto* l = new QGridLayout(fraCampos());
        auto* e = new QLineEdit(fraCampos());
        l->addWidget(e, 0, 0);
        mapear(e, u"produtto"_s);
        iniciar();
    }

protected:
    QString perguntaExclusao() const override { return u"Excluir?"_s; }

private:
    static Definicao definicao()
    {
        Definicao d;
        d.tabela = u"figura"_s;
        d.colunaChave = u"numero"_s;
        d.titulo = u"Figuras"_s;
        return d;
    }
};

} // namespace

class TestFormularioRegistro : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<db::BancoTemporario> banco_;
    std::unique_ptr<ui::DialogosRoteiro> dialogos_;
    std::unique_ptr<ui::DialogosNoEscopo> escopo_;

private Q_SLOTS:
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

    void regrasDeChave_data()
    {
        QTest::addColumn<RegraChave>("regra");
        QTest::addColumn<QString>("propostaAoIncluir");
        QTest::newRow("automática") << RegraChave::Automatica << QString();
        QTest::newRow("máximo + 1 ao gravar") << RegraChave::ProximaChaveAoGravar << QString();
        QTest::newRow("máximo + 1 ao incluir") << RegraChave::ProximaChave << u"8"_s;
    }
    void regrasDeChave()
    {
        QFETCH(RegraChave, regra);
        QFETCH(QString, propostaAoIncluir);
        apoio::linha(u"figura"_s, u"numero"_s, 7);
        FormFiguras f(regra);
        f.Incluir();
        QCOMPARE(f.txtCodigo->text(), propostaAoIncluir);
        // Another workstation stores a row meanwhile.
        apoio::linha(u"figura"_s, u"numero"_s, 8);
        f.txtProduto->setText(u"JAN-01"_s);
        f.txtA2->setText(u"0,75"_s);
        QVERIFY(f.Gravar());
        QCOMPARE(apoio::contar(u"figura"_s), 3);
        QCOMPARE(apoio::valor(u"figura"_s, u"produto"_s, u"numero"_s, 9).toString(), u"JAN-01"_s);
        QCOMPARE(apoio::valor(u"figura"_s, u"a2"_s, u"numero"_s, 9).toDouble(), 0.75);
        QCOMPARE(f.txtCodigo->text(), u"9"_s);
        QCOMPARE(f.txtA2->text(), u"0,75"_s);
    }

    // The records follow the order column, those without a value first, on
    // every engine.
    void ordemComValoresEmBranco()
    {
        apoio::inserir(u"figura"_s, {{u"numero"_s, 1}, {u"produto"_s, u"B"_s}});
        apoio::inserir(u"figura"_s, {{u"numero"_s, 2}, {u"a2"_s, 1}});
        apoio::inserir(u"figura"_s, {{u"numero"_s, 3}, {u"produto"_s, u"A"_s}});
        apoio::inserir(u"figura"_s, {{u"numero"_s, 4}, {u"a2"_s, 2}});
        FormFiguras f(RegraChave::Automatica, u"produto"_s);
        QStringList ordem;
        f.Primeiro();
        for (int i = 0; i < f.quantidade(); ++i, f.Proximo())
            ordem << f.txtCodigo->text();
        QCOMPARE(ordem, (QStringList{u"2"_s, u"4"_s, u"3"_s, u"1"_s}));
    }

    // A number box reads numbers as a person writes them ("1.500" is 1500);
    // an optional one may stay blank (stored empty) but not hold text, which
    // is refused by name with nothing stored.
    void numeroOpcional_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QVariant>("gravado"); // invalid: refused
        QTest::newRow("texto") << u"abc"_s << QVariant();
        QTest::newRow("milhar mal agrupado") << u"1.50,0"_s << QVariant();
        QTest::newRow("milhar") << u"1.500"_s << QVariant(1500.0);
        QTest::newRow("milhar e centavos") << u"1.234,56"_s << QVariant(1234.56);
        QTest::newRow("ponto decimal") << u"0.725"_s << QVariant(0.725);
        QTest::newRow("em branco") << u" "_s << QVariant(QMetaType(QMetaType::Double));
    }
    void numeroOpcional()
    {
        QFETCH(QString, digitado);
        QFETCH(QVariant, gravado);
        FormFiguras f(RegraChave::Automatica);
        f.Incluir();
        f.txtProduto->setText(u"P"_s);
        f.txtA2->setText(digitado);
        if (!gravado.isValid()) {
            QVERIFY(!f.Gravar());
            QCOMPARE(dialogos_->textos(),
                     QStringList{ui::mensagemNumeroInvalido(u"a2"_s, digitado)});
            QVERIFY(f.inclusaoPendente());
            QCOMPARE(f.txtA2->text(), digitado);
            QCOMPARE(apoio::valor(u"figura"_s, u"a2"_s, u"produto"_s, u"P"_s), QVariant());
            return;
        }
        QVERIFY(f.Gravar());
        const QVariant v = apoio::valor(u"figura"_s, u"a2"_s, u"produto"_s, u"P"_s);
        if (gravado.isNull())
            QVERIFY(v.isNull());
        else
            QCOMPARE(v.toDouble(), gravado.toDouble());
    }

    // A typed key is stored with the new record; editing never changes it.
    void chaveDigitada()
    {
        FormVidros f;
        f.Incluir();
        f.txtVidro->setText(u"Temperado 8mm"_s);
        f.txtPreco->setText(u"123,45"_s);
        QVERIFY(f.Gravar());
        QCOMPARE(
            apoio::valor(u"precos vidros"_s, u"Preco"_s, u"vidro"_s, u"Temperado 8mm"_s).toDouble(),
            123.45);
        f.txtVidro->setText(u"Outro nome"_s);
        f.txtPreco->setText(u"99"_s);
        QVERIFY(f.Gravar());
        QCOMPARE(apoio::contar(u"precos vidros"_s), 1);
        QCOMPARE(
            apoio::valor(u"precos vidros"_s, u"Preco"_s, u"vidro"_s, u"Temperado 8mm"_s).toDouble(),
            99.0);
        QCOMPARE(f.txtVidro->text(), u"Temperado 8mm"_s);

        dialogos_->responderEntrada(u"temperado 8MM"_s);
        f.Pesquisar();
        QVERIFY(dialogos_->mensagens.isEmpty());
        QCOMPARE(f.txtVidro->text(), u"Temperado 8mm"_s);
    }

    // A column that is not in the schema stops the form at once, with a
    // message, instead of failing silently at the first save.
    void colunaErradaRecusadaAoMontar()
    {
        apoio::linha(u"figura"_s, u"numero"_s, 1);
        FormErrado f;
        QCOMPARE(f.erroDefinicao(), u"A coluna produtto não existe na tabela figura."_s);
        QCOMPARE(dialogos_->mensagens.size(), 1);
        QCOMPARE(dialogos_->mensagens.first().icone, ui::Icone::Erro);
        QVERIFY(dialogos_->mensagens.first().texto.contains(u"produtto"_s));
        f.Incluir();
        QVERIFY(!f.inclusaoPendente());
        QVERIFY(!f.Gravar());
        QCOMPARE(apoio::contar(u"figura"_s), 1);
    }

    // The background picture of the program folder, whatever the capitalisation
    // of its name (updates bring "Fundo.jpg"); without one the form opens plain.
    void fundoDaPastaDoPrograma_data()
    {
        QTest::addColumn<QString>("nome"); // empty: no picture
        QTest::newRow("fundo.jpg") << u"fundo.jpg"_s;
        QTest::newRow("Fundo.jpg") << u"Fundo.jpg"_s;
        QTest::newRow("none") << QString();
    }
    void fundoDaPastaDoPrograma()
    {
        QFETCH(QString, nome);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        if (!nome.isEmpty()) {
            QImage imagem(8, 8, QImage::Format_RGB32);
            imagem.fill(Qt::darkCyan);
            QVERIFY(imagem.save(pasta.filePath(nome), "PNG"));
        }
        files::definirPastaPrograma(pasta.path());
        FormFiguras f(RegraChave::Automatica);
        files::definirPastaPrograma({});
        QCOMPARE(f.autoFillBackground(), !nome.isEmpty());
        QCOMPARE(f.palette().brush(QPalette::Window).texture().isNull(), nome.isEmpty());
    }
};

QTEST_MAIN(TestFormularioRegistro)
#include "tst_formularioregistro.moc"
