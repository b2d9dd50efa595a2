/*
 * Table model over linhas_, where each row is a list of NumColunas strings. rowCount reports one
 * row more than there are items: that last row is the empty row, which has no storage. Every
 * accessor checks ehLinhaVazia first, so the empty row and any index outside the items read as
 * empty text and ignore writes or removal. Each change goes through the matching begin/end or
 * dataChanged call so attached views update.
 */
#include "quotes/modeloitens.h"

namespace quotes {

ModeloItens::ModeloItens(QObject* pai) : QAbstractTableModel(pai) {}

int ModeloItens::rowCount(const QModelIndex& pai) const
{
    // Three items give four rows; row 3 is the empty row.
    return pai.isValid() ? 0 : int(linhas_.size()) + 1;
}

int ModeloItens::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : NumColunas;
}

QVariant ModeloItens::data(const QModelIndex& indice, int papel) const
{
    // rowCount() with no argument uses an invalid parent, so the empty row counts as in range here
    // and texto() gives it empty text.
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= NumColunas)
        return {};
    if (papel == Qt::DisplayRole || papel == Qt::EditRole)
        return texto(indice.row(), indice.column());
    if (papel == Qt::TextAlignmentRole) {
        const int c = indice.column();
        // The measure and quantity columns are right-aligned; the text columns are left-aligned.
        const bool numero = c == Largura || c == Altura || c == Qtde || c == A || c == B;
        return QVariant::fromValue(
            Qt::Alignment((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return {};
}

QVariant ModeloItens::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Vertical headers and other roles keep the base behaviour; the bounds check keeps secao
    // inside the title table below.
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 ||
        secao >= NumColunas)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    static const char16_t* const titulos[NumColunas] = {
        u"",          u"Produto",     u"L - Larg (m)", u"H - Alt (m)", u"Qtde", u"Larg 2 (m)",
        u"Alt 2 (m)", u"Localização", u"Ferragem",     u"Vidro",       u"Item", u"Descrição"};
    return QString::fromUtf16(titulos[secao]);
}

void ModeloItens::limpar()
{
    // Nothing to do when there are no items, which also avoids resetting the views.
    if (linhas_.isEmpty())
        return;
    beginResetModel();
    linhas_.clear();
    endResetModel();
}

int ModeloItens::inserirNoTopo()
{
    // Every new row is filled with NumColunas empty strings, so definirLinha and texto can index
    // any column of it.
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
    // Values beyond NumColunas are ignored; missing ones become empty. Three values fill columns 0
    // to 2 and leave 3 to 11 empty.
    for (int c = 0; c < NumColunas; ++c)
        l[c] = c < valores.size() ? valores.at(c) : QString();
    // The whole row is reported changed, from column 0 to the last.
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
    // The empty row and invalid indexes are ignored, so the empty last row always remains.
    if (ehLinhaVazia(linha))
        return;
    beginRemoveRows({}, linha, linha);
    linhas_.removeAt(linha);
    endRemoveRows();
}

} // namespace quotes
