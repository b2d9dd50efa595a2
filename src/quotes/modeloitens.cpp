#include "quotes/modeloitens.h"

namespace orcamento {

ModeloItens::ModeloItens(QObject* pai) : QAbstractTableModel(pai) {}

int ModeloItens::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(linhas_.size()) + 1;
}

int ModeloItens::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : NumColunas;
}

QVariant ModeloItens::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= NumColunas)
        return {};
    if (papel == Qt::DisplayRole || papel == Qt::EditRole)
        return texto(indice.row(), indice.column());
    if (papel == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void ModeloItens::limpar()
{
    if (linhas_.isEmpty())
        return;
    beginResetModel();
    linhas_.clear();
    endResetModel();
}

int ModeloItens::inserirNoTopo()
{
    beginInsertRows({}, 0, 0);
    QStringList vazia;
    for (int c = 0; c < NumColunas; ++c)
        vazia << QString();
    linhas_.prepend(vazia);
    endInsertRows();
    return 0;
}

void ModeloItens::definirLinha(int linha, const QStringList& valores)
{
    if (ehLinhaVazia(linha))
        return;
    QStringList& l = linhas_[linha];
    for (int c = 0; c < NumColunas; ++c)
        l[c] = c < valores.size() ? valores.at(c) : QString();
    Q_EMIT dataChanged(index(linha, 0), index(linha, NumColunas - 1));
}

QString ModeloItens::texto(int linha, int coluna) const
{
    if (ehLinhaVazia(linha) || coluna < 0 || coluna >= NumColunas)
        return {};
    return linhas_.at(linha).at(coluna);
}

void ModeloItens::removerLinha(int linha)
{
    if (ehLinhaVazia(linha))
        return;
    beginRemoveRows({}, linha, linha);
    linhas_.removeAt(linha);
    endRemoveRows();
}

} // namespace orcamento
