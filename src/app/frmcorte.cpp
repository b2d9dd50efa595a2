/*
 * Edits the cutting settings kept in the CORTE section of the settings file. Mostrar fills the
 * combo box and the three number fields from calc::lerConfiguracaoCorte, writing the numbers with
 * ui::numeroBrLivre. Gravar parses each field with ui::lerNumeroBr and checks it against its
 * calc::corte limit. Only when every field passes does it write the plan key and the three values,
 * then it calls Mostrar again. The constructor ends with Mostrar, so the window opens on the
 * stored values.
 */
#include "app/frmcorte.h"

#include "calc/otimizacorte.h"
#include "calc/planocorte.h"
#include "platform/files/ini.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QString kSecao = u"CORTE"_s;

} // namespace

frmCorte::frmCorte(QWidget* pai) : QWidget(pai)
{
    setObjectName(u"frmCorte"_s);
    setWindowTitle(u"Corte"_s);

    cboPlano_ = new QComboBox(this);
    cboPlano_->setObjectName(u"cboPlano"_s);
    // The item data ("regra" or "otimizado") is what Gravar stores under Plano; the item text is
    // only shown.
    cboPlano_->addItem(u"Pela regra"_s, u"regra"_s);
    cboPlano_->addItem(u"Otimizado"_s, u"otimizado"_s);
    const auto campo = [this](const QString& nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(nome);
        t->setMaximumWidth(90);
        t->setAlignment(Qt::AlignRight);
        return t;
    };
    txtSerra_ = campo(u"txtSerra"_s);
    txtSucata_ = campo(u"txtSucata"_s);
    txtTempo_ = campo(u"txtTempo"_s);

    auto* form = new QFormLayout;
    form->addRow(u"Plano de corte:"_s, cboPlano_);
    form->addRow(u"Folga de serra (m):"_s, txtSerra_);
    form->addRow(u"Resto até esta medida é sucata (m):"_s, txtSucata_);
    form->addRow(u"Tempo máximo da busca (s):"_s, txtTempo_);

    auto* nota = new QLabel(
        u"O plano otimizado compra o menor número de barras que consegue e mostra o limite "
        "inferior: quando o alcança, o plano é ótimo comprovado. A folga de serra vai de 0 a 1 m, "
        "a sucata de 0 a 10 m e o tempo de 0 a 600 s."_s,
        this);
    nota->setObjectName(u"lblNota"_s);
    nota->setWordWrap(true);

    cmdGravar_ = new QPushButton(u"Gravar"_s, this);
    cmdGravar_->setObjectName(u"cmdGravar"_s);
    cmdFechar_ = new QPushButton(u"Fechar"_s, this);
    cmdFechar_->setObjectName(u"cmdFechar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdGravar_);
    botoes->addWidget(cmdFechar_);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(form);
    raiz->addWidget(nota);
    raiz->addStretch();
    raiz->addLayout(botoes);

    // The confirmation appears only on success; on failure Gravar has already shown its own
    // message.
    connect(cmdGravar_, &QPushButton::clicked, this, [this] {
        if (Gravar())
            ui::dialogos().mensagem(u"Configurações de corte gravadas."_s, ui::Icone::Informacao,
                                    windowTitle(), ui::Botoes::Ok);
    });
    connect(cmdFechar_, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame is the MDI subwindow.
        QWidget* quadro = parentWidget() ? parentWidget() : this;
        quadro->close();
    });
    setFixedSize(470, 260);
    Mostrar();
}

void frmCorte::Mostrar()
{
    const calc::ConfiguracaoCorte c = calc::lerConfiguracaoCorte();
    // Index 1 is the optimised item, following the order in which the items were added.
    cboPlano_->setCurrentIndex(c.otimizado ? 1 : 0);
    txtSerra_->setText(ui::numeroBrLivre(c.serra));
    txtSucata_->setText(ui::numeroBrLivre(c.sucata));
    txtTempo_->setText(ui::numeroBrLivre(c.tempo));
}

bool frmCorte::Gravar()
{
    struct Valor {
        QLineEdit* campo;
        QString chave;
        QString nome;
        double maximo;
        QString unidade;
    };
    // Each row pairs a field with its settings key, the name used in the error text, its upper
    // limit and its unit. Every field has 0 as its lower limit.
    const Valor valores[] = {
        {txtSerra_, u"Serra"_s, u"A folga de serra"_s, calc::corte::kMaiorSerra, u"m"_s},
        {txtSucata_, u"Sucata"_s, u"A sucata"_s, calc::corte::kMaiorSucata, u"m"_s},
        {txtTempo_, u"Tempo"_s, u"O tempo máximo da busca"_s, calc::corte::kMaiorTempo, u"s"_s},
    };
    QStringList textos;
    // Every field is checked before anything is written. The first bad field gets the message and
    // the focus, and the check stops there.
    for (const Valor& v : valores) {
        const auto n = ui::lerNumeroBr(v.campo->text());
        // Example: with a maximum of 1, a saw allowance read as 1.5 is refused, nothing is written
        // and the field's text is selected. An empty or unparsable text fails the same way.
        if (!n || *n < 0 || *n > v.maximo) {
            ui::dialogos().mensagem(v.nome + u" deve ser um número de 0 a "_s +
                                        ui::numeroBrLivre(v.maximo) + u' ' + v.unidade + u'.',
                                    ui::Icone::Aviso, windowTitle(), ui::Botoes::Ok);
            v.campo->setFocus();
            v.campo->selectAll();
            return false;
        }
        // The parsed value is formatted again, so the stored text is the normalised form, not what
        // was typed.
        textos << ui::numeroBrLivre(*n);
    }
    const QString ini = files::arquivoConfiguracao();
    bool ok = files::gravarPerfil(ini, kSecao, u"Plano"_s, cboPlano_->currentData().toString());
    // ok is chained with &&, so after the first failed write the remaining keys are not attempted.
    for (size_t i = 0; i < std::size(valores); ++i)
        ok = ok && files::gravarPerfil(ini, kSecao, valores[i].chave, textos[qsizetype(i)]);
    if (!ok) {
        ui::dialogos().mensagem(u"Não foi possível gravar as configurações de corte em "_s + ini +
                                    u'.',
                                ui::Icone::Erro, windowTitle(), ui::Botoes::Ok);
        return false;
    }
    // Reloading shows the values as they are stored, in their normalised form.
    Mostrar();
    return true;
}

} // namespace app
