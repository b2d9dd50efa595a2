#pragma once
// A stand-in child window for the main window's tests: answers every
// operation the routing table can call and records the calls.

#include "app/janelas.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QStringList>
#include <QWidget>

class JanelaFalsa : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool inclusaoPendente MEMBER pendente)

public:
    explicit JanelaFalsa(const QString& nome, QWidget* pai = nullptr) : QWidget(pai)
    {
        setObjectName(nome);
        setWindowTitle(nome);
        resize(300, 200);
    }

    QStringList chamadas;
    bool resultadoGravar = true;
    bool pendente = false;

public Q_SLOTS:
    bool Gravar()
    {
        chamadas << QStringLiteral("Gravar");
        return resultadoGravar;
    }
    bool GravarVenda()
    {
        chamadas << QStringLiteral("GravarVenda");
        return resultadoGravar;
    }
    void Cancelar() { chamadas << QStringLiteral("Cancelar"); }
    void Incluir() { chamadas << QStringLiteral("Incluir"); }
    void Excluir() { chamadas << QStringLiteral("Excluir"); }
    void Pesquisar() { chamadas << QStringLiteral("Pesquisar"); }
    void Alternar() { chamadas << QStringLiteral("Alternar"); }
    void Primeiro() { chamadas << QStringLiteral("Primeiro"); }
    void Anterior() { chamadas << QStringLiteral("Anterior"); }
    void Proximo() { chamadas << QStringLiteral("Proximo"); }
    void ultimo() { chamadas << QStringLiteral("ultimo"); }
    void back() { chamadas << QStringLiteral("back"); }
    void forward() { chamadas << QStringLiteral("forward"); }
    void update() { chamadas << QStringLiteral("update"); }
    void stopm() { chamadas << QStringLiteral("stopm"); }
    void find() { chamadas << QStringLiteral("find"); }
    void home() { chamadas << QStringLiteral("home"); }
    bool Salvar()
    {
        chamadas << QStringLiteral("Salvar");
        return true;
    }
    void Voltar() { chamadas << QStringLiteral("Voltar"); }
    void Novo() { chamadas << QStringLiteral("Novo"); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (pendente)
            e->ignore();
        else
            e->accept();
    }
};

// A save that returns nothing, as windows did before saves reported.
class JanelaGravarSemRetorno : public QWidget {
    Q_OBJECT
public:
    explicit JanelaGravarSemRetorno(const QString& nome) { setObjectName(nome); }
    int gravacoes = 0;
public Q_SLOTS:
    void Gravar() { ++gravacoes; }
};

// The enlarged-drawing window: its number box "num" is empty for a new record.
class JanelaFigura : public JanelaFalsa {
    Q_OBJECT
public:
    JanelaFigura() : JanelaFalsa(QStringLiteral("FrmDesAmp"))
    {
        num = new QLineEdit(this);
        num->setObjectName(QStringLiteral("num"));
    }
    QLineEdit* num;
};

// The operations of the window named `nome` in the table of windows, calling
// the method of the same name on a stand-in (which is not of the window's
// class, so the table's own calls would not reach it).
inline std::vector<app::Operacao> operacoesFalsas(const QString& nome)
{
    std::vector<app::Operacao> ops = app::definicao(*app::janelaPeloNome(nome)).operacoes;
    for (app::Operacao& op : ops) {
        const QByteArray metodo(op.metodo);
        op.chamar = [metodo](QWidget* w, std::optional<bool>* retorno) {
            const QMetaObject* meta = w->metaObject();
            for (int i = meta->methodCount() - 1; i >= 0; --i) {
                const QMetaMethod m = meta->method(i);
                if (m.parameterCount() != 0 || m.name() != metodo)
                    continue;
                if (m.returnMetaType() == QMetaType::fromType<bool>()) {
                    bool r = false;
                    m.invoke(w, Qt::DirectConnection, Q_RETURN_ARG(bool, r));
                    *retorno = r;
                    return true;
                }
                return m.invoke(w, Qt::DirectConnection);
            }
            return false;
        };
    }
    return ops;
}

// Registers the stand-in factory `criar` for the window named `nome`, with
// the operations of the table.
inline void registrarJanelaFalsa(const QString& nome, app::FabricaJanela criar)
{
    app::registrarJanela(nome, std::move(criar), operacoesFalsas(nome));
}
