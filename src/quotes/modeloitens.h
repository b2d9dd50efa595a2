#pragma once
// The model of the item grid grdPro: one row per item, always one empty last
// row, twelve text columns (0 empty, 1 code, 2 L, 3 H, 4 Q, 5 A, 6 B,
// 7 location, 8 hardware finish, 9 glass, 10 item number, 11 description).
// Rows exist here before they are stored, so the grid is not bound to SQL.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace quotes {

class ModeloItens : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna {
        Vazia = 0,
        Produto = 1,
        Largura = 2,
        Altura = 3,
        Qtde = 4,
        A = 5,
        B = 6,
        Localizacao = 7,
        Ferragem = 8,
        Vidro = 9,
        Item = 10,
        Descricao = 11,
        NumColunas = 12
    };

    explicit ModeloItens(QObject* pai = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;

    // Back to the single empty row.
    void limpar();
    // Inserts an empty row at position 0 and returns 0.
    int inserirNoTopo();
    // Replaces the texts of a row (not the empty last row); missing columns are empty.
    void definirLinha(int linha, const QStringList& valores);
    QString texto(int linha, int coluna) const;
    void removerLinha(int linha);
    // Item rows (the empty last row not counted).
    int quantidadeItens() const { return int(linhas_.size()); }
    bool ehLinhaVazia(int linha) const { return linha < 0 || linha >= quantidadeItens(); }

private:
    QList<QStringList> linhas_;
};

} // namespace quotes
