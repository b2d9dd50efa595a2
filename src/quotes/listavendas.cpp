/*
 * Holds the sale numbers of one query (active, stored, or the single sale set by escolher) and
 * which of them is current. consultar replaces the list and resets the position; preencherGrade
 * turns the same numbers into header rows for a grid model. escolher must come before
 * consultar(Uma), which reads umaVenda_.
 */
#include "quotes/listavendas.h"

#include "db/orcamentos.h"

#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace quotes {

db::Resultado ListaVendas::consultar(const QSqlDatabase& banco, Consulta c)
{
    // The query kind is recorded and the list emptied before the read, so a failed read leaves an
    // empty list under the new kind.
    consulta_ = c;
    vendas_.clear();
    db::Resultado lida;
    switch (c) {
    case Consulta::Ativas:
    case Consulta::Armazenadas: {
        const db::ResultadoDe<QList<qint64>> l = db::listarVendas(
            banco, c == Consulta::Ativas ? db::ListaVendas::Ativas : db::ListaVendas::Armazenadas);
        // The numbers are taken only on success; the read state is returned either way.
        if (l)
            vendas_ = *l;
        lida = l.estado();
        break;
    }
    case Consulta::Uma: {
        const db::ResultadoDe<bool> existe = db::vendaExiste(banco, umaVenda_);
        // The list holds the chosen sale only when the store confirms it exists; a missing sale or
        // a failed check leaves it empty.
        if (existe && *existe)
            vendas_ << umaVenda_;
        lida = existe.estado();
        break;
    }
    }
    // The first sale becomes current; an empty list gives -1, so vendaAtual() answers 0.
    atual_ = vendas_.isEmpty() ? -1 : 0;
    return lida;
}

db::Resultado ListaVendas::preencherGrade(const QSqlDatabase& banco,
                                          QStandardItemModel* modelo) const
{
    // Cleared and given its headers before the read, so a failed read still leaves an empty grid
    // with titles.
    modelo->clear();
    modelo->setHorizontalHeaderLabels(
        {u"Pedido"_s, u"Data"_s, u"Cliente"_s, u"Obra"_s, u"N. Venda"_s, u"Vidro"_s});
    const db::ResultadoDe<QList<db::CabecalhoVenda>> cabecalhos =
        db::cabecalhosVendas(banco, vendas_);
    if (!cabecalhos)
        return cabecalhos.estado();
    for (const db::CabecalhoVenda& v : *cabecalhos) {
        QList<QStandardItem*> l;
        // Six cells in the same order as the header labels: number, date, customer, job, sale
        // number, glass.
        for (const QString& t : {QString::number(v.numero), v.data.toString(u"dd/MM/yyyy"_s),
                                 v.nomeCliente, v.obra, QString::number(v.nvenda), v.vidro})
            l << new QStandardItem(t);
        modelo->appendRow(l);
    }
    return {};
}

} // namespace quotes
