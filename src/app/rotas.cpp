#include "app/rotas.h"

#include "platform/ui/dialogos.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

#include <array>

namespace app {
namespace {

using enum AposOperacao;

// The record forms that answer every record command.
#define KORVALD_ROTAS_REGISTRO(cmd, op)                                                            \
    Rota{cmd, u"frmProdutos", op}, Rota{cmd, u"frmClientes", op}, Rota{cmd, u"frmPerfis", op},     \
        Rota{cmd, u"frmAcessorios", op}, Rota{cmd, u"frmSobras", op},                              \
        Rota{cmd, u"Orcamentos", op}, Rota                                                         \
    {                                                                                              \
        cmd, u"frmPedido", op                                                                      \
    }

constexpr auto kRotas = std::to_array<Rota>({
    // salvar
    Rota{u"salvar", u"frmProdutos", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"frmClientes", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"frmPerfis", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"frmAcessorios", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"frmSobras", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"frmConfig", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"frmPrcAluminios", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"frmPedido", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"frmOrcaProp", "Gravar", SalvoComSucesso},
    Rota{u"salvar", u"Orcamentos", "GravarVenda", SalvoComSucesso},
    Rota{u"salvar", u"FrmDesAmp", "Gravar", SalvoFigura},
    // cancelar
    KORVALD_ROTAS_REGISTRO(u"cancelar", "Cancelar"),
    Rota{u"cancelar", u"FrmDesAmp", "Cancelar"},
    // incluir
    KORVALD_ROTAS_REGISTRO(u"incluir", "Incluir"),
    Rota{u"incluir", u"FrmDesAmp", "Incluir"},
    Rota{u"incluir", u"frmBrowser", "update"},
    // apagar
    KORVALD_ROTAS_REGISTRO(u"apagar", "Excluir"),
    Rota{u"apagar", u"FrmDesAmp", "Excluir"},
    Rota{u"apagar", u"frmBrowser", "stopm"},
    // alternar (not the enlarged-drawing window)
    KORVALD_ROTAS_REGISTRO(u"alternar", "Alternar"),
    // pesquisar
    KORVALD_ROTAS_REGISTRO(u"pesquisar", "Pesquisar"),
    Rota{u"pesquisar", u"FrmDesAmp", "Pesquisar"},
    Rota{u"pesquisar", u"frmBrowser", "find"},
    // primeiro, anterior, proximo, ultimo
    KORVALD_ROTAS_REGISTRO(u"primeiro", "Primeiro"),
    Rota{u"primeiro", u"FrmDesAmp", "Primeiro"},
    Rota{u"primeiro", u"frmBrowser", "back"},
    KORVALD_ROTAS_REGISTRO(u"anterior", "Anterior"),
    Rota{u"anterior", u"FrmDesAmp", "Anterior"},
    Rota{u"anterior", u"frmBrowser", "back"},
    KORVALD_ROTAS_REGISTRO(u"proximo", "Proximo"),
    Rota{u"proximo", u"FrmDesAmp", "Proximo"},
    Rota{u"proximo", u"frmBrowser", "forward"},
    KORVALD_ROTAS_REGISTRO(u"ultimo", "ultimo"),
    Rota{u"ultimo", u"FrmDesAmp", "ultimo"},
    Rota{u"ultimo", u"frmBrowser", "forward"},
    // the drawing editor: the main menu's Ctrl+S, Ctrl+Z, Ctrl+N and Ctrl+D
    // save, undo, start a new drawing and delete the selection
    Rota{u"salvar", u"frmPaint", "Salvar"},
    Rota{u"cancelar", u"frmPaint", "Voltar"},
    Rota{u"incluir", u"frmPaint", "Novo"},
    Rota{u"apagar", u"frmPaint", "Excluir"},
    // the calculator belongs to the main window
    Rota{u"Calculadora", nullptr, "AbrirCalculadora"},
});

#undef KORVALD_ROTAS_REGISTRO

// Calls a no-argument method by name. *retorno receives its bool result, or
// stays nullopt when the method returns nothing. False when there is no such
// method.
bool invocar(QObject* alvo, const char* nome, std::optional<bool>* retorno)
{
    const QMetaObject* meta = alvo->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.parameterCount() != 0 || m.name() != nome)
            continue;
        if (m.methodType() != QMetaMethod::Slot && m.methodType() != QMetaMethod::Method)
            continue;
        if (m.returnMetaType() == QMetaType::fromType<bool>()) {
            bool r = false;
            if (!m.invoke(alvo, Qt::DirectConnection, Q_RETURN_ARG(bool, r)))
                return false;
            *retorno = r;
            return true;
        }
        return m.invoke(alvo, Qt::DirectConnection);
    }
    return false;
}

void informarGravacao(const QString& texto)
{
    ui::dialogos().mensagem(texto, ui::Icone::Informacao, QStringLiteral("Gravação"));
}

} // namespace

std::span<const Rota> tabelaRotas()
{
    return kRotas;
}

const Rota* acharRota(const QString& comando, const QString& janela)
{
    for (const Rota& r : kRotas) {
        if (comando != QStringView(r.comando))
            continue;
        if (r.janela == nullptr ? janela.isEmpty() : janela == QStringView(r.janela))
            return &r;
    }
    return nullptr;
}

bool Despachar(const QString& comando, QWidget* janela, QObject* principal)
{
    const Rota* rota = acharRota(comando, {});
    QObject* alvo = principal;
    if (!rota && janela) {
        rota = acharRota(comando, janela->objectName());
        alvo = janela;
    }
    if (!rota || !alvo)
        return false;

    // The enlarged-drawing window tells a new record by its empty number box.
    bool novaFigura = false;
    if (rota->apos == SalvoFigura) {
        if (auto* num = alvo->findChild<QLineEdit*>(QStringLiteral("num")))
            novaFigura = num->text().trimmed().isEmpty();
    }

    QPointer<QObject> vivo(alvo);
    std::optional<bool> resultado;
    if (!invocar(alvo, rota->operacao, &resultado))
        return false;

    switch (rota->apos) {
    case Nada:
        break;
    case SalvoComSucesso:
        if (resultado.value_or(true))
            informarGravacao(QString::fromUtf16(kSalvoComSucesso));
        break;
    case SalvoFigura:
        if (!resultado.value_or(true))
            break;
        if (novaFigura) {
            informarGravacao(QString::fromUtf16(kSalvoFiguraNova));
            if (auto* w = qobject_cast<QWidget*>(vivo.data())) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                    sub->close();
                else
                    w->close();
            }
        } else {
            informarGravacao(QString::fromUtf16(kSalvoComSucesso));
        }
        break;
    }
    return true;
}

} // namespace app
