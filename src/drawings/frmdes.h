#pragma once
// The picture chooser frmDes ("Animação - Telas de fundo"): a drive list, a
// folder tree and a file list with a preview. It opens on the drawing
// library "jpg2" of the program and hands the chosen file back either as the
// picture of an enlarged drawing (Command1) or as the standard picture of the
// product code (Command2).

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QTreeView;

namespace drawings {

class frmDes : public QDialog {
    Q_OBJECT

public:
    explicit frmDes(QWidget* parent = nullptr);

    // The drawing library the chooser opens on: "jpg2" of the program
    // folder or of the data folder (any letter case); without one, the first
    // picture folder; the program folder when there is none.
    static QString pastaBiblioteca();

    QString pastaAtual() const;
    // The file clicked last; empty before any.
    QString escolhido() const { return escolhido_; }

public Q_SLOTS:
    // Shows `pasta` in the folder tree and its files in the file list.
    void abrirPasta(const QString& pasta);
    // Remembers `arquivo` and previews it.
    void escolherArquivo(const QString& arquivo);

Q_SIGNALS:
    // Command1: use the chosen file as the drawing of the report.
    void trocarDesenho(const QString& arquivo);
    // Command2: make the chosen file the standard picture of the code.
    void fazerPadrao(const QString& arquivo);

private:
    void trocarUnidade(int indice);

    QComboBox* Drive1_ = nullptr;
    QTreeView* Dir1_ = nullptr;
    QListView* File1_ = nullptr;
    QLabel* Image1_ = nullptr;
    QFileSystemModel* pastas_ = nullptr;
    QFileSystemModel* arquivos_ = nullptr;
    QString escolhido_;
};

} // namespace drawings
