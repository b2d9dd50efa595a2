#pragma once
// The list of quotes the quote window walks with Primeiro, Anterior, Proximo
// and ultimo: the active quotes, the filed-away ones, or the one a search
// found, in the store's order, and which of them is on screen.

#include "db/resultado.h"

#include <QList>
#include <QtGlobal>

class QSqlDatabase;
class QStandardItemModel;

namespace quotes {

class ListaVendas {
public:
    enum class Consulta { Ativas, Armazenadas, Uma };

    // Reads the list of `c` (for Uma, the quote escolhida() when it exists);
    // its first quote becomes the current one. A failed read leaves the list
    // empty and answers why.
    [[nodiscard]] db::Resultado consultar(const QSqlDatabase& banco, Consulta c);
    // The quote a search found, read by the next consultar(Uma).
    void escolher(qint64 venda) { umaVenda_ = venda; }

    Consulta consulta() const { return consulta_; }
    const QList<qint64>& vendas() const { return vendas_; }
    bool vazia() const { return vendas_.isEmpty(); }
    int tamanho() const { return int(vendas_.size()); }
    // The position of `venda` in the list; -1 when it is not there.
    int posicao(qint64 venda) const { return int(vendas_.indexOf(venda)); }

    // The position of the quote on screen (-1: none) and its number (0: none).
    int atual() const { return atual_; }
    void definirAtual(int posicao) { atual_ = posicao; }
    qint64 vendaAtual() const
    {
        return atual_ >= 0 && atual_ < vendas_.size() ? vendas_.at(atual_) : 0;
    }

    // The list as the grid view shows it: number, date, customer, job, sale
    // number and glass of each quote. A failed read leaves the grid empty
    // and answers why.
    [[nodiscard]] db::Resultado preencherGrade(const QSqlDatabase& banco,
                                               QStandardItemModel* modelo) const;

private:
    Consulta consulta_ = Consulta::Ativas;
    qint64 umaVenda_ = 0;
    QList<qint64> vendas_;
    int atual_ = -1;
};

} // namespace quotes
