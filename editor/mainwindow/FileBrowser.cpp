#include "FileBrowser.h"

#include "FolderListing.h"
#include "Prompt.h"
#include "SettingsStore.h"
#include "SideBarImages.h"
#include "Twips.h"
#include "frmMDI.h"
#include "modFileIO.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using FolderListing::Kind;

const int KindRole = Qt::UserRole;
const int SortRole = Qt::UserRole + 1;

// A row of the file list: ".." stays on top, sizes and dates sort by value.
class FileRow : public QTreeWidgetItem {
public:
    explicit FileRow(const FolderListing::Row& row) {
        setText(0, row.name);
        setText(1, FolderListing::sizeText(row));
        setText(2, FolderListing::dateText(row));
        setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        setData(0, KindRole, int(row.kind));
        setData(1, SortRole, row.kind == Kind::File ? row.size : -1);
        setData(2, SortRole, row.modified);
        const char* picture = row.kind == Kind::UpDir    ? "UpDir"
                              : row.kind == Kind::Folder ? "FolderClosed"
                                                         : "TextFile";
        setIcon(0, SideBarImages::image(QString::fromLatin1(picture)));
    }

    bool isUpDir() const { return data(0, KindRole).toInt() == int(Kind::UpDir); }

    bool operator<(const QTreeWidgetItem& other) const override {
        const auto& row = static_cast<const FileRow&>(other);
        if (isUpDir() != row.isUpDir()) {
            const bool descending =
                treeWidget() && treeWidget()->header()->sortIndicatorOrder() == Qt::DescendingOrder;
            return isUpDir() != descending;
        }
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // Equal sizes and dates fall back on the names.
        if (column == 1 && data(1, SortRole) != row.data(1, SortRole))
            return data(1, SortRole).toLongLong() < row.data(1, SortRole).toLongLong();
        if (column == 2 && data(2, SortRole) != row.data(2, SortRole))
            return data(2, SortRole).toDateTime() < row.data(2, SortRole).toDateTime();
        return text(0).compare(row.text(0), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

FileBrowser::FileBrowser(frmMDI* mdi, QWidget* parent) : QWidget(parent), main(mdi) {
    setObjectName(QStringLiteral("FileBrowser"));
    createControls();
}

void FileBrowser::createControls() {
    Drive1 = new QComboBox;
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    cboPath = new QComboBox;
    cboPath->setObjectName(QStringLiteral("cboPath"));
    cboPath->setAccessibleName(QStringLiteral("Folder"));
    cboPath->setEditable(true);
    cboPath->setInsertPolicy(QComboBox::NoInsert);
    cboPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cboPath->lineEdit()->installEventFilter(this);
    cmdPathMenu = new QToolButton;
    cmdPathMenu->setObjectName(QStringLiteral("cmdPathMenu"));
    cmdPathMenu->setText(QStringLiteral(">"));
    cmdPathMenu->setToolTip(QStringLiteral("History"));
    cmdPathMenu->setAccessibleName(QStringLiteral("History"));
    ListView1 = new QTreeWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Files"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setColumnCount(0);
    cboFiletypes = new QComboBox;
    cboFiletypes->setObjectName(QStringLiteral("cboFiletypes"));
    cboFiletypes->setAccessibleName(QStringLiteral("File type"));
    mnuPaths = new QMenu(this);
    mnuPaths->setObjectName(QStringLiteral("mnuPaths"));
    QFont title = mnuPaths->font();
    title.setBold(true);
    mnuPaths->addAction(QStringLiteral("History"))->setFont(title);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(2);
    pathRow->addWidget(cboPath, 1);
    pathRow->addWidget(cmdPathMenu);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(2, 2, 2, 2);
    page->setSpacing(3);
    page->addWidget(Drive1);
    page->addLayout(pathRow);
    page->addWidget(ListView1, 1);
    page->addWidget(cboFiletypes);

    connect(Drive1, qOverload<int>(&QComboBox::activated), this, &FileBrowser::Drive1_Change);
    connect(cboPath, qOverload<int>(&QComboBox::activated), this, &FileBrowser::cboPath_Click);
    connect(cmdPathMenu, &QToolButton::clicked, this, &FileBrowser::cmdPathMenu_Click);
    connect(mnuPaths, &QMenu::triggered, this, &FileBrowser::mnuPaths_Click);
    connect(cboFiletypes, qOverload<int>(&QComboBox::activated), this,
            &FileBrowser::selectFileType);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            &FileBrowser::ListView1_ColumnClick);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &FileBrowser::ListView1_DblClick);
}

void FileBrowser::DrivListStart() {
    if (!started) {
        started = true;
        ListView1->setHeaderLabels(
            {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date")});
        ListView1->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        ListView1->setColumnWidth(0, Twips::toPixels(this, 2000));
        ListView1->setColumnWidth(2, Twips::toPixels(this, 1500));
        ListView1->header()->setSectionsClickable(true);
        ListView1->header()->setSortIndicatorShown(true);
        ListView1->header()->setSortIndicator(-1, Qt::AscendingOrder);
        cboFiletypes->addItems(FolderListing::fileTypeNames());
    }
    fillDrives();
    folder = QDir::currentPath();
    showDriveOf(folder);
}

// The size column takes a third of the list once the list has its width.
void FileBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started && !sizeColumnPlaced) {
        sizeColumnPlaced = true;
        ListView1->setColumnWidth(1, ListView1->viewport()->width() / 3);
    }
}

void FileBrowser::fillDrives() {
    volumes = VolumeList::mounted();
    Drive1->clear();
    for (const VolumeList::Volume& volume : volumes)
        Drive1->addItem(volume.text(), volume.rootPath);
}

// The drive box shows the volume holding `path`, without choosing it.
void FileBrowser::showDriveOf(const QString& path) {
    const int index = VolumeList::indexOf(volumes, path);
    if (index >= 0)
        Drive1->setCurrentIndex(index);
}

void FileBrowser::selectFileType(int index) {
    cboFiletypes->setCurrentIndex(index);
    filePattern = FolderListing::filePattern(index);
    refill();
}

void FileBrowser::refill() {
    ListView1->clear();
    PopulateListView();
}

void FileBrowser::showFolder(const QString& path) {
    folder = path;
    refill();
}

void FileBrowser::PopulateListView() {
    QList<QTreeWidgetItem*> items;
    for (const FolderListing::Row& row : FolderListing::rows(folder, filePattern))
        items.append(new FileRow(row));
    ListView1->addTopLevelItems(items);
    sortRows();
    if (paths.add(folder)) {
        cboPath->addItem(folder);
        cboPath->setCurrentIndex(cboPath->count() - 1);
        cboPath->setToolTip(folder);
    }
    updateMnuPaths(folder);
}

void FileBrowser::updateMnuPaths(const QString& path) {
    const QList<QAction*> items = mnuPaths->actions();
    for (int i = 1; i < items.size(); ++i)
        if (items.at(i)->text() == path)
            return;
    mnuPaths->addAction(path);
}

void FileBrowser::Drive1_Change(int index) {
    // The drive's current folder: the process's own when it lies on that drive.
    QString current = QDir::currentPath();
    if (VolumeList::indexOf(volumes, current) != index)
        current = volumes.value(index).rootPath;
    if (!QDir::setCurrent(current))
        return;
    cboPath->setEditText(QDir::currentPath());
    showFolder(QDir::currentPath());
}

bool FileBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboPath->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cboPath_Enter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A typed folder that does not exist leaves the list as it is.
void FileBrowser::cboPath_Enter() {
    const QString typed = cboPath->currentText().trimmed();
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(typed));
    if (typed.isEmpty() || !QFileInfo(path).isDir()) {
        platform::messageBox(main, QStringLiteral("Path not found: ") + typed,
                             platform::MsgButtons::Ok, platform::MsgIcon::Information,
                             SettingsStore::AppTitle);
        return;
    }
    showFolder(path);
}

void FileBrowser::cboPath_Click(int index) {
    const QString path = cboPath->itemText(index);
    showDriveOf(path);
    showFolder(path);
}

void FileBrowser::cmdPathMenu_Click() {
    const QPoint below(cmdPathMenu->width(), Twips::toPixels(this, 270));
    mnuPaths->popup(cmdPathMenu->mapToGlobal(below));
    parentWidget()->setFocus();
}

void FileBrowser::mnuPaths_Click(QAction* item) {
    if (item == mnuPaths->actions().constFirst())
        return;
    const QString path = item->text();
    cboPath->setEditText(path);
    showDriveOf(path);
    showFolder(path);
}

void FileBrowser::ListView1_ColumnClick(int column) {
    ascending = column == sortColumn ? !ascending : true;
    sortColumn = column;
    sortRows();
}

void FileBrowser::sortRows() {
    if (sortColumn >= 0)
        ListView1->sortItems(sortColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void FileBrowser::ListView1_DblClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString path = base + item->text(0);
    if (QFileInfo(path).isDir()) {
        const QString target = QDir::cleanPath(path);
        QDir::setCurrent(target);
        cboPath->setEditText(target);
        showFolder(target);
        return;
    }
    modFileIO::openWithRules(path, modFileIO::OpenCaller::Sidebar);
}
