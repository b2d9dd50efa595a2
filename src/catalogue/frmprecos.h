#pragma once
// The price tables: aluminium by profile species and payment term (one row,
// 25 boxes, only the cash column typed), and the editable grids of finish
// (anodising/painting) and glass prices, which store each cell as it is
// typed and can add and delete rows.

#include "db/registros.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QTableView;

namespace catalogue {

class frmPrcAluminios : public QWidget {
    Q_OBJECT

public:
    explicit frmPrcAluminios(QWidget* parent = nullptr);

    // The column of each box, row by row (species) then term.
    static QStringList colunas();

public Q_SLOTS:
    void Mostrar();
    // Checks the five cash prices (a blank or mistyped one is refused with
    // its message), sets blank or mistyped term prices to 0 (ZeraTudo) and
    // stores the 25 prices, creating the row when the table is empty.
    bool Gravar();
    void ZeraTudo();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* painel_ = nullptr;
    QList<QLineEdit*> caixas_; // in the order of colunas()
};

class ModeloPrecos;

// A column of a price grid: the table's column and the caption shown.
struct ColunaPreco {
    QString coluna;
    QString rotulo;
};

// An editable grid over one price table. Money columns show two decimals.
// The key column (the finish number, the glass name) is never stored blank,
// 0 or equal to another row's; a changed key is carried, in the same
// transaction, to the quotes and orders that name it (db/precos.h).
class FormularioTabelaPrecos : public QWidget {
    Q_OBJECT

public:
    // Adds a row: a glass asks its name; a finish gets the next number.
    void Incluir();
    // Deletes the selected row after a question that defaults to "Não".
    void Excluir();
    QTableView* grade() const { return grade_; }

protected:
    // `nomeChave` names the key in messages ("vidro", "número do acabamento").
    FormularioTabelaPrecos(db::OrigemRegistros origem, const QList<ColunaPreco>& colunas,
                           const QString& nomeChave, QString titulo, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<db::ArmazemRegistros> armazem_;
    ModeloPrecos* modelo_ = nullptr;
    QTableView* grade_ = nullptr;
    QWidget* painel_ = nullptr;
    QString titulo_;
};

class frmPrcAnodiz : public FormularioTabelaPrecos {
    Q_OBJECT
public:
    explicit frmPrcAnodiz(QWidget* parent = nullptr);
};

class frmPrcVidros : public FormularioTabelaPrecos {
    Q_OBJECT
public:
    explicit frmPrcVidros(QWidget* parent = nullptr);
};

} // namespace catalogue
