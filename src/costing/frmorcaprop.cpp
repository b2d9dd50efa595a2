/*
 * Edits the printed proposal of the last calculated job. A table of column, field and label
 * entries drives everything: montar builds one editor per entry, CarregarProposta fills them from
 * the stored texts of the sale, and gravar writes them back under the same column names.
 * preencherDaObra then overwrites the job-derived fields (customer, job, pieces, price, colour)
 * from the job itself. venda_ holds the sale shown and assinatura_ the signature of the last
 * calculation, which window activation compares to decide on a reload. trocandoAba_ silences the
 * tab handler while the code itself changes tabs.
 */
#include "costing/frmorcaprop.h"

#include "costing/servicos.h"
#include "db/conexao.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace costing {
namespace {

// A read of the job that failed: the user hears the store's message. True
// when `r` is ok.
bool lido(const db::Resultado& r)
{
    // Every failed read is announced under the title "Proposta", whatever the caller was doing.
    if (!r)
        ui::dialogos().mensagem(r.mensagem(), ui::Icone::Erro, u"Proposta"_s);
    return r.ok();
}

QSqlDatabase banco()
{
    return db::ConexaoBanco::banco();
}

// coluna is the key in db::TextosProposta, and campo is both the editor's object name and its key
// in campos_. A null rotulo means the editor gets no label and no place in the grid, and longo
// picks a multi-line editor.
struct CampoProposta {
    const char16_t* coluna;
    const char16_t* campo;
    const char16_t* rotulo;
    bool longo;
};

// Column of the proposal tables -> field of the window.
constexpr CampoProposta kCampos[] = {
    {u"cidade", u"txtCidadeData", u"Cidade/Data:", false},
    {u"cliente", u"txtCliente", u"Cliente:", false},
    {u"obra", u"txtObra", u"Obra:", false},
    {u"Telefone", u"txtTelefone", u"Telefone:", false},
    {u"qtpecas", u"txtQtPecas", u"Qt. de Peças:", false},
    {u"proposta", u"cboProposta", u"Proposta de:", false},
    {u"obs1", u"txtObs1", u"Obs. 1:", true},
    {u"Preco", u"txtPrecoVista", u"Preço à Vista:", false},
    {u"prazo", u"txtPrazoEntrega", u"Prazo Entr.", false},
    {u"validade", u"txtValidadeProposta", u"Valid. Proposta:", false},
    {u"condicoes", u"txtCondicoes", u"Pagamentos e Condições:", true},
    {u"descricao", u"txtDescricao", u"Descrição:", true},
    {u"obs2", u"txtObs2", u"Obs. 2:", true},
    {u"apresentacao", u"txtApresentacao", nullptr, true},
    {u"Text1", u"Text1",
     u"Obs.1                       (Não coloque preço, pois o preço sairá automático lá do campo "
     u"'Preço à Vista', acima)",
     true},
    {u"Text2", u"Text2", u"Cond. Pagamento", true},
    {u"Text3", u"Text3", u"Valid. proposta", true},
    {u"Text4", u"Text4", u"Acabamento", true},
    {u"Text5", u"Text5", u"Acessórios", true},
    {u"Text6", u"Text6", u"Vidros", true},
    {u"Text7", u"Text7", u"Transporte", true},
    {u"Text8", u"Text8", u"Garantias", true},
    {u"Text9", u"Text9", u"Impostos", true},
    {u"Text10", u"Text10", u"Obs. 3", true},
    {u"Text11", u"Text11", u"Obs. 2", true},
    {u"Text12", u"Text12", u"Importante", true},
};

// The fields a printed proposal cannot do without, in screen order, with
// the names the message lists. Everything else is optional: a workshop may
// have no delivery term, validity or presentation letter to give.
constexpr struct {
    // campo must match a campo of kCampos, since it is looked up in campos_.
    const char16_t* campo;
    const char16_t* nome;
} kObrigatorios[] = {
    {u"txtCidadeData", u"Cidade/Data"},
    {u"txtCliente", u"Cliente"},
    {u"txtObra", u"Obra"},
};

// The setting that prints each item's unit and total price.
const QString kSecaoProposta = u"PROPOSTA"_s;
const QString kChavePrecoItem = u"PrecoPorItem"_s;

// Any text other than "Nao" turns item prices on, compared trimmed and ignoring case. The checkbox
// only ever writes "Sim" or "Nao".
bool precoPorItem()
{
    return files::lerPerfil(files::arquivoConfiguracao(), kSecaoProposta, kChavePrecoItem)
               .trimmed()
               .compare(u"Nao"_s, Qt::CaseInsensitive) != 0;
}

// "Campinas, 13 de dezembro de 2026".
QString cidadeEData(const QString& cidade)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString data = br.toString(QDate::currentDate(), u"d 'de' MMMM 'de' yyyy"_s);
    // An empty city gives the bare date with no leading comma.
    return cidade.isEmpty() ? data : cidade + u", "_s + data;
}

// The customer's name without the internal code the quote puts before it
// ("00012 - Maria" -> "Maria").
QString semCodigo(const QString& cliente)
{
    // Only a prefix of digits, a hyphen and spaces is removed, so "Maria" stays "Maria" and "A -
    // B" is kept whole. The pattern is static, so it is compiled once.
    static const QRegularExpression codigo(u"^\\s*\\d+\\s+-\\s+"_s);
    return QString(cliente).remove(codigo).trimmed();
}

// Put into each free-text field that the stored proposal has no column for.
const QString kPreencha =
    u"Preencha este campo corretamente no 'Menu Relatórios / Apresentação da Empresa'"_s;

bool ehTextoLivre(const QString& campo)
{
    // Only "Text" followed by a number from 1 counts. "Text" alone or "Textx" parses to 0 and is
    // rejected, and "txtObs1" fails the case-sensitive prefix test.
    return campo.startsWith(u"Text"_s) && campo.mid(4).toInt() >= 1;
}

} // namespace

// Loading in the constructor means the window opens already showing the last calculated job.
frmOrcaProp::frmOrcaProp(QWidget* pai) : QWidget(pai)
{
    setObjectName(u"frmOrcaProp"_s);
    setWindowTitle(u"Proposta"_s);
    montar();
    resize(820, 660);
    CarregarProposta();
}

void frmOrcaProp::montar()
{
    auto* raiz = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    abas_->setObjectName(u"tabProposta"_s);
    raiz->addWidget(abas_);

    auto* rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    auto* aba0 = new QWidget(rolagem);
    auto* g = new QGridLayout(aba0);
    auto* secao = new QGroupBox(
        u"Relatório Pré-Pronto (relatórios, desenhos e propostas) - Menu 'Relatório / Relatórios "
        u"Especiais'"_s,
        aba0);
    auto* gs = new QGridLayout(secao);
    int linha = 0;
    int linhaSecao = 0;
    // Every entry gets an editor registered in campos_, even one with no label. Free texts go into
    // the group box and all others into the main grid, both in table order.
    for (const CampoProposta& c : kCampos) {
        const QString nome = QString::fromUtf16(c.campo);
        QWidget* editor = nullptr;
        // The only combo box. It is editable, so any title can be typed, and its default text
        // matches neither item.
        if (nome == u"cboProposta"_s) {
            auto* cbo = new QComboBox(this);
            cbo->setEditable(true);
            cbo->addItems({u"Proposta de fornecimento de Esquadrias"_s,
                           u"Proposta de fornecimento de Vidros"_s});
            cbo->setEditText(u"Fornecimento de Esquadrias de Alumínio"_s);
            editor = cbo;
        } else if (c.longo) {
            auto* t = new QPlainTextEdit(this);
            t->setTabChangesFocus(true);
            t->setFixedHeight(ehTextoLivre(nome) ? 40 : 56);
            editor = t;
        } else {
            editor = new QLineEdit(this);
        }
        editor->setObjectName(nome);
        campos_.insert(nome, editor);
        if (!c.rotulo)
            continue; // the presentation letter lives on the second tab
        auto* rotulo = new QLabel(QString::fromUtf16(c.rotulo), this);
        rotulo->setWordWrap(true);
        if (ehTextoLivre(nome)) {
            gs->addWidget(rotulo, linhaSecao, 0);
            gs->addWidget(editor, linhaSecao, 1);
            ++linhaSecao;
        } else {
            g->addWidget(rotulo, linha, 0);
            g->addWidget(editor, linha, 1);
            ++linha;
        }
    }
    gs->setColumnStretch(1, 1);
    // The group box follows the last main row and spans both columns.
    g->addWidget(secao, linha++, 0, 1, 2);
    chkPrecoItem_ =
        new QCheckBox(u"Mostrar na proposta o preço unitário e o total de cada item"_s, aba0);
    chkPrecoItem_->setObjectName(u"chkPrecoItem"_s);
    chkPrecoItem_->setChecked(precoPorItem());
    // The setting is written on every toggle, so the next window starts with this choice through
    // precoPorItem.
    connect(chkPrecoItem_, &QCheckBox::toggled, this, [](bool marcado) {
        (void)files::gravarPerfil(files::arquivoConfiguracao(), kSecaoProposta, kChavePrecoItem,
                                  marcado ? u"Sim"_s : u"Nao"_s);
    });
    g->addWidget(chkPrecoItem_, linha++, 0, 1, 2);
    auto* salvar = new QPushButton(u"Salvar essa proposta"_s, aba0);
    salvar->setObjectName(u"cmdSalvar"_s);
    // Gravar shows its own messages on refusal or failure; only success is announced here.
    connect(salvar, &QPushButton::clicked, this, [this] {
        if (Gravar())
            ui::dialogos().mensagem(u"Salvo com sucesso!"_s, ui::Icone::Informacao, u"Gravação"_s);
    });
    auto* imprimir = new QPushButton(u"Abrir Relatório simples para Impressão"_s, aba0);
    imprimir->setObjectName(u"cmdImpressao"_s);
    connect(imprimir, &QPushButton::clicked, this, &frmOrcaProp::Imprimir);
    // The buttons sit in the outer layout below the tabs, so they stay visible on both tabs.
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(salvar);
    botoes->addWidget(imprimir);
    botoes->addStretch(1);
    raiz->addLayout(botoes);
    g->setColumnStretch(1, 1);
    rolagem->setWidget(aba0);
    abas_->addTab(rolagem, u"Proposta do Orçamento"_s);

    auto* aba1 = new QWidget(this);
    auto* v = new QVBoxLayout(aba1);
    lblCabecalho_ = new QLabel(aba1);
    lblCabecalho_->setObjectName(u"lblCabecalho"_s);
    v->addWidget(lblCabecalho_);
    // The letter was created in the loop with a fixed height of 56. Resetting the maximum height
    // lets it grow on the second tab.
    QWidget* carta = campos_.value(u"txtApresentacao"_s);
    carta->setMinimumHeight(300);
    carta->setMaximumHeight(QWIDGETSIZE_MAX);
    v->addWidget(carta, 1);
    abas_->addTab(aba1, u"Apresentação da Empresa"_s);
    // Entering the second tab refreshes the header; switching to any other tab saves.
    connect(abas_, &QTabWidget::currentChanged, this, &frmOrcaProp::aoTrocarAba);
}

// An unknown name, or an editor of any other type, gives an empty string.
QString frmOrcaProp::texto(const QString& nome) const
{
    QWidget* w = campos_.value(nome);
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

// Unknown names are ignored. The combo box gets its edit text set rather than an item selected.
void frmOrcaProp::definirTexto(const QString& nome, const QString& valor)
{
    QWidget* w = campos_.value(nome);
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setText(valor);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(valor);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(valor);
}

void frmOrcaProp::CarregarProposta()
{
    const auto lida = db::obraDaProposta(banco());
    const auto assinatura = db::assinaturaUltimoCalculo(banco());
    // On a failed read nothing changes, not even venda_ or assinatura_.
    if (!lido(lida.estado()) || !lido(assinatura.estado()))
        return;
    const std::optional<db::ObraDaProposta>& obra = *lida;
    assinatura_ = *assinatura;
    venda_ = obra ? obra->venda : QString();
    // With no job, venda_ is empty and every field is cleared, so gravar refuses to store.
    if (!obra) {
        for (const CampoProposta& c : kCampos)
            definirTexto(QString::fromUtf16(c.campo), {});
        definirTexto(u"cboProposta"_s, u"Fornecimento de Esquadrias de Alumínio"_s);
        atualizarCabecalho();
        return;
    }
    const db::ResultadoDe<db::PropostaCarregada> proposta = db::carregarProposta(banco(), venda_);
    if (!lido(proposta.estado()))
        return;
    const db::TextosProposta& t = proposta->textos;
    // With no stored proposal, the fields keep whatever they show. With one, a missing column
    // gives " " for Text10 and Text11, kPreencha for the other free texts, and empty for the rest.
    if (proposta->origem != db::OrigemProposta::Nenhuma) {
        for (const CampoProposta& c : kCampos) {
            const QString coluna = QString::fromUtf16(c.coluna);
            const QString campo = QString::fromUtf16(c.campo);
            if (t.contains(coluna))
                definirTexto(campo, t.value(coluna));
            else if (campo == u"Text10"_s || campo == u"Text11"_s)
                definirTexto(campo, u" "_s);
            else if (ehTextoLivre(campo))
                definirTexto(campo, kPreencha);
            else
                definirTexto(campo, {});
        }
    }
    // The job is read again here, and its values replace any stored text for customer, job,
    // pieces, price and Text4.
    preencherDaObra();
    // The customer's own phone unless one was typed for this proposal; the
    // city with today's date when the text has no date yet ("Campinas,").
    const QString telefone = texto(u"txtTelefone"_s).trimmed();
    // "(0xx  )" and "(0xx)" are treated as an empty phone.
    if (telefone.isEmpty() || telefone == u"(0xx  )"_s || telefone == u"(0xx)"_s)
        definirTexto(u"txtTelefone"_s, obra->telefoneCliente);
    QString cidade = texto(u"txtCidadeData"_s).trimmed();
    // "Campinas," becomes "Campinas, 13 de dezembro de 2026". Both "" and "," fall back to the
    // company's city. Text that does not end in a comma is kept as typed.
    if (cidade.isEmpty() || cidade.endsWith(u',')) {
        if (cidade.endsWith(u','))
            cidade.chop(1);
        definirTexto(u"txtCidadeData"_s,
                     cidadeEData(cidade.trimmed().isEmpty() ? obra->cidadeEmpresa : cidade));
    }
    atualizarCabecalho();
}

QString frmOrcaProp::nomeArquivoPdf() const
{
    QString cliente = texto(u"txtCliente"_s).trimmed();
    static const QRegularExpression proibidos(u"[\\\\/:*?\"<>|]"_s);
    cliente.remove(proibidos);
    return u"Proposta "_s + venda_ + (cliente.isEmpty() ? QString() : u" - "_s + cliente);
}

void frmOrcaProp::preencherDaObra()
{
    const auto lida = db::obraDaProposta(banco());
    // Having no job is not an error here: the fields simply stay as they are.
    if (!lido(lida.estado()) || !*lida)
        return;
    const db::ObraDaProposta& obra = **lida;
    definirTexto(u"Text4"_s, obra.cor);
    definirTexto(u"txtObra"_s, obra.obra);
    definirTexto(u"txtQtPecas"_s, ui::numeroBrLivre(obra.pecas));
    definirTexto(u"txtCliente"_s,
                 obra.nomeCliente.isEmpty() ? semCodigo(obra.cliente) : obra.nomeCliente);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // 1234.5 becomes "R$ 1.234,50".
    definirTexto(u"txtPrecoVista"_s, u"R$ "_s + br.toString(obra.precoTotal, 'f', 2));
}

void frmOrcaProp::atualizarCabecalho()
{
    lblCabecalho_->setText(texto(u"txtCidadeData"_s) + u"\n\nAtt/Sr(a).: "_s +
                           texto(u"txtCliente"_s));
}

// A field counts as filled only if it is not blank after trimming. The title picks the verb of the
// message: "Impressão" gives "imprimir", and any other title gives "salvar".
bool frmOrcaProp::validar(bool avisar, const QString& titulo)
{
    QStringList faltam;
    QWidget* primeiro = nullptr;
    for (const auto& o : kObrigatorios) {
        const QString campo = QString::fromUtf16(o.campo);
        if (!texto(campo).trimmed().isEmpty())
            continue;
        faltam << u"- "_s + QString::fromUtf16(o.nome);
        if (!primeiro)
            primeiro = campos_.value(campo);
    }
    if (faltam.isEmpty())
        return true;
    if (avisar) {
        // Without the guard, this change of tab would call Gravar from inside a save.
        trocandoAba_ = true;
        abas_->setCurrentIndex(0);
        trocandoAba_ = false;
        const QString acao = titulo == u"Impressão"_s ? u"imprimir"_s : u"salvar"_s;
        ui::dialogos().mensagem(u"Preencha antes de "_s + acao + u" a proposta:\n"_s +
                                    faltam.join(u'\n'),
                                ui::Icone::Aviso, titulo);
        // primeiro is set whenever faltam is not empty, so the first missing field in screen order
        // gets the focus.
        primeiro->setFocus();
    }
    return false;
}

bool frmOrcaProp::Gravar()
{
    return gravar(true, u"Gravação"_s);
}

// The steps run in order: there must be a sale, the required fields must pass, then every entry is
// written under its column. A refused write shows the replaced-job message and reloads, which
// discards what was typed.
bool frmOrcaProp::gravar(bool avisar, const QString& titulo)
{
    if (venda_.isEmpty()) {
        if (avisar)
            ui::dialogos().mensagem(u"Nenhuma obra foi calculada ainda."_s, ui::Icone::Informacao,
                                    u"Gravação"_s);
        return false;
    }
    if (!validar(avisar, titulo))
        return false;
    db::TextosProposta t;
    for (const CampoProposta& c : kCampos) {
        const QString campo = QString::fromUtf16(c.campo);
        QString valor = texto(campo);
        // A blank free text is stored as a single space.
        if (ehTextoLivre(campo) && valor.trimmed().isEmpty())
            valor = u" "_s;
        t.insert(QString::fromUtf16(c.coluna), valor);
    }
    const db::Resultado r = db::gravarProposta(banco(), venda_, t);
    if (r)
        return true;
    // Every kind of refusal is handled the same way, as a replaced job.
    if (db::recusaDaEscrita(r) != db::RecusaEscrita::Nenhuma) {
        ui::dialogos().mensagem(QString::fromUtf16(db::kTrabalhoSubstituido), ui::Icone::Informacao,
                                u"Gravação"_s);
        CarregarProposta();
        return false;
    }
    ui::dialogos().mensagem(u"Não foi possível gravar a proposta: "_s + r.mensagem(),
                            ui::Icone::Erro, u"Gravação"_s);
    return false;
}

void frmOrcaProp::Imprimir()
{
    // The tab is changed under the guard, so leaving the second tab does not save separately
    // before the save below.
    trocandoAba_ = true;
    abas_->setCurrentIndex(0);
    trocandoAba_ = false;
    // The printout reads the stored copy: everything on screen is stored first.
    if (!gravar(true, u"Impressão"_s))
        return;
    // The question is asked only when the letter has text; an empty letter is never printed.
    const bool apresentacao =
        !texto(u"txtApresentacao"_s).trimmed().isEmpty() &&
        ui::dialogos().mensagem(u"Imprimir também a apresentação da empresa?"_s,
                                ui::Icone::Pergunta, u"Impressão"_s,
                                ui::Botoes::SimNao) == ui::Resposta::Sim;
    // The checkbox and the answer become 1 or 0 parameters, next to the name for the PDF.
    abrirRelatorio(u"rel37.rpt"_s, {{u"precos"_s, chkPrecoItem_->isChecked() ? 1 : 0},
                                    {u"apresentacao"_s, apresentacao ? 1 : 0},
                                    {u"nomepdf"_s, nomeArquivoPdf()}});
}

void frmOrcaProp::aoTrocarAba(int indice)
{
    // Changes of tab made by the code itself are ignored.
    if (trocandoAba_)
        return;
    if (indice == 1)
        atualizarCabecalho();
    else
        (void)Gravar();
}

void frmOrcaProp::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (ativacaoConectada_)
        return;
    // The connection is made only when the window sits in a QMdiSubWindow inside a QMdiArea.
    // Otherwise the flag stays false and a later show tries again.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    ativacaoConectada_ = true;
    // The area reports every subwindow, so only this window's own activation gets through.
    connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
        if (w == sub)
            aoAtivar();
    });
}

void frmOrcaProp::aoAtivar()
{
    // Reloaded only when a new calculation landed; what is being typed stays.
    const auto assinatura = db::assinaturaUltimoCalculo(banco());
    if (!lido(assinatura.estado()))
        return;
    // If the same sale was calculated again, only the job fields are refreshed and the typed texts
    // stay. A different sale, or none, gets a full reload, which also takes the new signature.
    if (*assinatura != assinatura_) {
        const auto venda = db::ultimaVendaCalculada(banco());
        if (!lido(venda.estado()))
            return;
        if (*venda == venda_ && !venda_.isEmpty()) {
            preencherDaObra();
            assinatura_ = *assinatura;
        } else {
            CarregarProposta();
        }
    }
    // A complete proposal is always stored for its sale.
    (void)gravar(false, u"Gravação"_s);
}

} // namespace costing
