#include "quotes/listavendas.h"

#include "db/orcamentos.h"

#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace quotes {

void ListaVendas::consultar(const QSqlDatabase& banco, Consulta c)
{
    consulta_ = c;
    switch (c) {
    case Consulta::Ativas:
        vendas_ = db::listarVendas(banco, db::ListaVendas::Ativas);
        break;
    case Consulta::Armazenadas:
        vendas_ = db::listarVendas(banco, db::ListaVendas::Armazenadas);
        break;
    case Consulta::Uma:
        vendas_.clear();
        if (db::vendaExiste(banco, umaVenda_))
            vendas_ << umaVenda_;
        break;
    }
    atual_ = vendas_.isEmpty() ? -1 : 0;
}

void ListaVendas::preencherGrade(const QSqlDatabase& banco, QStandardItemModel* modelo) const
{
    modelo->clear();
    modelo->setHorizontalHeaderLabels(
        {u"Pedido"_s, u"Data"_s, u"Cliente"_s, u"Obra"_s, u"N. Venda"_s, u"Vidro"_s});
    for (const db::CabecalhoVenda& v : db::cabecalhosVendas(banco, vendas_)) {
        QList<QStandardItem*> l;
        for (const QString& t : {QString::number(v.numero), v.data.toString(u"dd/MM/yyyy"_s),
                                 v.nomeCliente, v.obra, QString::number(v.nvenda), v.vidro})
            l << new QStandardItem(t);
        modelo->appendRow(l);
    }
}

} // namespace quotes
