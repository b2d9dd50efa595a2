/*
 * Builds the picture chooser dialog and ties its parts together. The drive list and the folder
 * tree both end in abrirPasta, which moves the tree's current item and re-roots the file list. A
 * click in the file list goes through escolherArquivo, which keeps the path in escolhido_ and
 * previews it. Two file-system models stay apart: one lists only folders for the tree, the other
 * only picture files for the list, so the list's root path is the folder shown (pastaAtual). Both
 * buttons close the dialog and then, only when a file was chosen, emit their signal with that
 * path.
 */
#include "drawings/frmdes.h"

#include "platform/files/atualizacao.h"
#include "platform/files/figuras.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/widgets/rotinas.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace drawings {

namespace {

// Looks for a direct child folder of `base` whose name matches `nome` ignoring letter case, so
// "JPG2" or "Jpg2" also match. It returns that folder's full path. An empty base or no match gives
// an empty string. When several folders differ only in case, the first one listed wins.
QString subpasta(const QString& base, const QString& nome)
{
    if (base.isEmpty())
        return {};
    const QDir dir(base);
    const QStringList pastas = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& p : pastas)
        if (p.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(p);
    return {};
}

} // namespace

QString frmDes::pastaBiblioteca()
{
    // The program folder is tried before the data folder, and the first one holding the library
    // decides.
    for (const QString& base : {files::pastaPrograma(), files::pastaDados()}) {
        const QString p = subpasta(base, u"jpg2"_s);
        if (!p.isEmpty())
            return p;
    }
    // Without a drawing library, the product pictures are the drawings at hand.
    const QStringList figuras = files::pastasFiguras();
    return figuras.isEmpty() ? files::pastaPrograma() : figuras.constFirst();
}

frmDes::frmDes(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmDes"_s);
    setWindowTitle(u"Animação - Telas de fundo"_s);
    auto* g = new QGridLayout(this);

    Drive1_ = new QComboBox(this);
    Drive1_->setObjectName(u"Drive1"_s);
    // The home folder is always the first entry. Each item keeps its path as item data, which
    // trocarUnidade reads back.
    Drive1_->addItem(QDir::homePath(), QDir::homePath());
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes)
        if (v.isValid() && v.isReady() && Drive1_->findData(v.rootPath()) < 0)
            Drive1_->addItem(v.rootPath(), v.rootPath());
    g->addWidget(Drive1_, 0, 0);

    pastas_ = new QFileSystemModel(this);
    pastas_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root path makes the model cover the whole file system, so any folder passed to
    // abrirPasta can be found in the tree.
    pastas_->setRootPath(QString());
    Dir1_ = new QTreeView(this);
    Dir1_->setObjectName(u"Dir1"_s);
    Dir1_->setModel(pastas_);
    // Only column 0, the name, stays visible; size, type and date columns are hidden.
    for (int c = 1; c < pastas_->columnCount(); ++c)
        Dir1_->hideColumn(c);
    Dir1_->setHeaderHidden(true);
    Dir1_->setMinimumSize(220, 260);
    g->addWidget(Dir1_, 1, 0);

    arquivos_ = new QFileSystemModel(this);
    arquivos_->setFilter(QDir::Files);
    arquivos_->setNameFilters({u"*.jpg"_s, u"*.jpeg"_s, u"*.png"_s, u"*.bmp"_s, u"*.gif"_s,
                               u"*.JPG"_s, u"*.JPEG"_s, u"*.PNG"_s, u"*.BMP"_s, u"*.GIF"_s});
    // Files that fail the name filters are hidden instead of being shown greyed out.
    arquivos_->setNameFilterDisables(false);
    File1_ = new QListView(this);
    File1_->setObjectName(u"File1"_s);
    File1_->setModel(arquivos_);
    File1_->setMinimumSize(180, 260);
    g->addWidget(File1_, 0, 1, 2, 1);

    Image1_ = new QLabel(this);
    Image1_->setObjectName(u"Image1"_s);
    Image1_->setFixedSize(320, 260);
    Image1_->setFrameShape(QFrame::Box);
    Image1_->setAlignment(Qt::AlignCenter);
    g->addWidget(Image1_, 0, 2, 2, 1);

    auto* botoes = new QHBoxLayout;
    auto* c1 = new QPushButton(u"Trocar desenho para aparência no relatório"_s, this);
    c1->setObjectName(u"Command1"_s);
    auto* c2 = new QPushButton(u"Fazer deste desenho padrão para este código no ORNA "_s, this);
    c2->setObjectName(u"Command2"_s);
    for (QPushButton* b : {c1, c2}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    g->addLayout(botoes, 2, 0, 1, 3);

    connect(Drive1_, &QComboBox::activated, this, &frmDes::trocarUnidade);
    // The tree is read in the background: show the open folder once it is there.
    connect(pastas_, &QFileSystemModel::directoryLoaded, this, [this] {
        // The index is looked up from the file list's root, so the tree catches up with whatever
        // folder abrirPasta last opened, even one the tree had not loaded yet at that time.
        const QModelIndex i = pastas_->index(arquivos_->rootPath());
        if (i.isValid() && Dir1_->currentIndex() != i) {
            Dir1_->setCurrentIndex(i);
            Dir1_->scrollTo(i, QAbstractItemView::PositionAtCenter);
        }
    });
    connect(Dir1_, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { abrirPasta(pastas_->filePath(i)); });
    connect(File1_, &QListView::clicked, this,
            [this](const QModelIndex& i) { escolherArquivo(arquivos_->filePath(i)); });
    connect(c1, &QPushButton::clicked, this, [this] {
        // The choice is read before close(), so the signal carries the path chosen at that moment.
        // With no chosen file the dialog just closes.
        const QString a = escolhido_;
        close();
        if (!a.isEmpty())
            Q_EMIT trocarDesenho(a);
    });
    connect(c2, &QPushButton::clicked, this, [this] {
        const QString a = escolhido_;
        close();
        if (!a.isEmpty())
            Q_EMIT fazerPadrao(a);
    });

    const QString inicio = pastaBiblioteca();
    abrirPasta(inicio);
    // B460.jpg is preselected when acharArquivo finds it in the starting folder; an empty result
    // means it is not there.
    const QString amostra = files::acharArquivo(inicio, u"B460.jpg"_s);
    if (!amostra.isEmpty())
        escolherArquivo(amostra);
    resize(sizeHint());
    ui::CentralizarTela(this);
}

QString frmDes::pastaAtual() const
{
    return arquivos_->rootPath();
}

void frmDes::abrirPasta(const QString& pasta)
{
    // A folder not yet in the tree model leaves the tree as it is; the directoryLoaded handler
    // selects it once loaded.
    const QModelIndex i = pastas_->index(pasta);
    if (i.isValid()) {
        Dir1_->setCurrentIndex(i);
        Dir1_->scrollTo(i);
    }
    // setRootPath returns the folder's index in the file model, and that index becomes the list's
    // root, so only that folder's files show.
    File1_->setRootIndex(arquivos_->setRootPath(pasta));
}

void frmDes::escolherArquivo(const QString& arquivo)
{
    escolhido_ = arquivo;
    // A file that does not load as a picture still becomes the choice, but the preview is cleared.
    const QPixmap p(arquivo);
    if (p.isNull())
        Image1_->clear();
    else
        Image1_->setPixmap(
            p.scaled(Image1_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmDes::trocarUnidade(int indice)
{
    const QString raiz = Drive1_->itemData(indice).toString();
    // The root is checked when it is picked, since a listed drive or network share may no longer
    // be reachable. On failure a warning is shown and the current folder stays.
    if (!QFileInfo(raiz).isDir() || !QFileInfo(raiz).isReadable()) {
        ui::dialogos().mensagem(u"Verifique se a unidade de disco está correta ou a conexão de "
                                u"rede está presente!"_s,
                                ui::Icone::Aviso, {}, ui::Botoes::Ok);
        return;
    }
    abrirPasta(raiz);
}

} // namespace drawings
