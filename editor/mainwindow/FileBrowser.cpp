/*
 * Shows one folder as a sortable list and moves between folders by drive box, typed path, history
 * or a row of the list. Each of these ways ends in showFolderPath, which stores the folder and
 * refills the list through PopulateListView, where the history also grows. The folder is held
 * twice: folderPath has the bytes the file system uses, folder the text for display, and the two
 * must change together. DrivListStart has to run before the list can show rows, because it
 * attaches the model.
 */
#include "FileBrowser.h"

#include "BoxNames.h"
#include "EnterKey.h"
#include "FolderListing.h"
#include "FolderModel.h"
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
#include <QTreeView>
#include <QVBoxLayout>

#include <cerrno>
#include <unistd.h>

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
    cboPath->setEditable(true);
    // Typed text is not added to the box by Qt; entries come from PopulateListView, which stores
    // the folder's bytes with each one.
    cboPath->setInsertPolicy(QComboBox::NoInsert);
    // The width hint is ignored, so a long path does not force the browser to grow wider.
    cboPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    platform::onEnter(cboPath, [this] {
        cboPath_Enter();
        return true;
    });
    cmdPathMenu = new QToolButton;
    cmdPathMenu->setObjectName(QStringLiteral("cmdPathMenu"));
    cmdPathMenu->setText(QStringLiteral(">"));
    cmdPathMenu->setToolTip(QStringLiteral("History"));
    cmdPathMenu->setAccessibleName(QStringLiteral("History"));
    rows = new FolderModel(this);
    ListView1 = new QTreeView;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Files"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setItemsExpandable(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->hide();
    platform::onEnter(ListView1, [this] {
        if (!ListView1->currentIndex().isValid())
            return false;
        openRow(ListView1->currentIndex().row());
        return true;
    });
    cboFiletypes = new QComboBox;
    cboFiletypes->setObjectName(QStringLiteral("cboFiletypes"));
    cboFiletypes->setAccessibleName(QStringLiteral("File type"));
    mnuPaths = new QMenu(this);
    mnuPaths->setObjectName(QStringLiteral("mnuPaths"));
    QFont title = mnuPaths->font();
    title.setBold(true);
    // This heading must stay the first action: updateMnuPaths starts its search after it and
    // mnuPaths_Click ignores it by position.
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
    platform::nameEditableBox(cboPath, QStringLiteral("Folder"));

    // The activated signal comes from a user's choice only. Code can therefore set the current
    // entry of these boxes, as showDriveOf does, without starting another change of folder.
    connect(Drive1, qOverload<int>(&QComboBox::activated), this, &FileBrowser::Drive1_Change);
    connect(cboPath, qOverload<int>(&QComboBox::activated), this, &FileBrowser::cboPath_Click);
    connect(cmdPathMenu, &QToolButton::clicked, this, &FileBrowser::cmdPathMenu_Click);
    connect(mnuPaths, &QMenu::triggered, this, &FileBrowser::mnuPaths_Click);
    connect(cboFiletypes, qOverload<int>(&QComboBox::activated), this,
            &FileBrowser::selectFileType);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            &FileBrowser::ListView1_ColumnClick);
    connect(ListView1, &QTreeView::doubleClicked, this, &FileBrowser::ListView1_DblClick);
}

// The setup inside the guard runs once; a second run would add the file types again. Drives and
// current folder are read anew on every call. The folder is only stored here, and its rows appear
// with the next refill.
void FileBrowser::DrivListStart() {
    if (!started) {
        started = true;
        ListView1->setModel(rows);
        ListView1->header()->show();
        // Widths are set after the model is attached, since the header has no sections before
        // that.
        ListView1->setColumnWidth(0, Twips::toPixels(this, 2000));
        ListView1->setColumnWidth(2, Twips::toPixels(this, 1500));
        ListView1->header()->setSectionsClickable(true);
        ListView1->header()->setSortIndicatorShown(true);
        // Section -1 means that no column carries the sort arrow until one is clicked.
        ListView1->header()->setSortIndicator(-1, Qt::AscendingOrder);
        cboFiletypes->addItems(FolderListing::fileTypeNames());
    }
    fillDrives();
    // With a null buffer getcwd allocates the result itself, hence the free below. It returns null
    // on failure, for instance when the current folder was deleted; Qt's path is used then, and
    // free accepts the null.
    char* current = getcwd(nullptr, 0);
    folderPath = current ? QByteArray(current) : QFile::encodeName(QDir::currentPath());
    free(current);
    folder = QString::fromUtf8(folderPath);
    showDriveOf(folder);
}

// The size column takes a third of the list once the list has its width.
void FileBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on one show only, so a width the user has dragged survives hiding and showing. A show
    // before DrivListStart leaves the flag unset and a later one does the work.
    if (started && !sizeColumnPlaced) {
        sizeColumnPlaced = true;
        ListView1->setColumnWidth(1, ListView1->viewport()->width() / 3);
    }
}

void FileBrowser::fillDrives() {
    volumes = VolumeList::mounted();
    Drive1->clear();
    // Entries are added in the order of volumes, so an index in the box is also an index into that
    // list; Drive1_Change relies on this.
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
    rows->clear();
    PopulateListView();
}

void FileBrowser::showFolder(const QString& path) {
    showFolderPath(QFile::encodeName(path));
}

// Takes bytes because a name that is not valid UTF-8 would not survive the trip through QString:
// the text would hold replacement characters and no longer lead to the folder.
void FileBrowser::showFolderPath(const QByteArray& path) {
    folderPath = path;
    folder = QString::fromUtf8(path);
    refill();
}

void FileBrowser::PopulateListView() {
    FolderListing::Listing listing = FolderListing::read(folderPath, filePattern);
    // The rows are in place before any warning opens, so the list behind the message already
    // belongs to the new folder.
    rows->setRows(std::move(listing.rows));
    if (listing.problem != FolderListing::Problem::None)
        warn(FolderListing::problemText(listing.problem, folder));
    // A folder that add turns down leaves the path box as it is, which is why enterFolder,
    // Drive1_Change and mnuPaths_Click write the box text themselves.
    if (paths.add(folder)) {
        cboPath->addItem(folder, folderPath);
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
    // The text comes from the argument but the bytes from folderPath, so path must be the text of
    // the folder now shown.
    mnuPaths->addAction(path)->setData(folderPath);
}

void FileBrowser::Drive1_Change(int index) {
    // The drive's current folder: the process's own when it lies on that drive.
    QString current = QDir::currentPath();
    // Example: with "/" as entry 0 and "/media/disk" as entry 1, choosing 1 while the process is
    // in "/usr" finds 0, not 1, so the root "/media/disk" is taken.
    if (VolumeList::indexOf(volumes, current) != index)
        current = volumes.value(index).rootPath;
    if (!QDir::setCurrent(current))
        return;
    cboPath->setEditText(QDir::currentPath());
    showFolder(QDir::currentPath());
}

// A typed folder that does not exist leaves the list as it is.
void FileBrowser::cboPath_Enter() {
    const QString typed = cboPath->currentText().trimmed();
    // A relative entry counts from the shown folder, not from the process's current one:
    // "../share" typed in "/usr/lib" gives "/usr/share". Empty text would resolve to the shown
    // folder itself, so it is tested separately below.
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
    showDriveOf(cboPath->itemText(index));
    showFolderPath(cboPath->itemData(index).toByteArray());
}

void FileBrowser::cmdPathMenu_Click() {
    const QPoint below(cmdPathMenu->width(), Twips::toPixels(this, 270));
    // popup returns at once, so the focus moves while the menu is open. The browser needs a parent
    // widget for that.
    mnuPaths->popup(cmdPathMenu->mapToGlobal(below));
    parentWidget()->setFocus();
}

void FileBrowser::mnuPaths_Click(QAction* item) {
    if (item == mnuPaths->actions().constFirst())
        return;
    const QString path = item->text();
    cboPath->setEditText(path);
    showDriveOf(path);
    showFolderPath(item->data().toByteArray());
}

void FileBrowser::ListView1_ColumnClick(int column) {
    // Must run before sortColumn is overwritten. Clicking column 1 twice sorts ascending, then
    // descending; clicking column 0 next starts ascending again.
    ascending = column == sortColumn ? !ascending : true;
    sortColumn = column;
    sortRows();
}

void FileBrowser::sortRows() {
    if (sortColumn < 0)
        return;
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    ListView1->header()->setSortIndicator(sortColumn, order);
    rows->sort(sortColumn, order);
}

void FileBrowser::ListView1_DblClick(const QModelIndex& index) {
    if (index.isValid())
        openRow(index.row());
}

// The shown folder may have gone since it was listed: that is said, and
// the nearest folder above it that is still there is shown.
void FileBrowser::openRow(int row) {
    if (row < 0 || row >= rows->totalRows())
        return;
    if (access(folderPath.constData(), F_OK) != 0) {
        warn(FolderListing::problemText(FolderListing::Problem::Missing, folder));
        showNearestFolder();
        return;
    }
    const FolderListing::Row& entry = rows->row(row);
    if (entry.kind != FolderListing::Kind::File) {
        // The conditional yields a copy of the path. That matters because enterFolder clears the
        // rows, and entry may refer to one of them.
        enterFolder(entry.kind == FolderListing::Kind::UpDir ? parentOf(folderPath) : entry.path);
        return;
    }
    modFileIO::openWithRules(entry.path, modFileIO::OpenCaller::Sidebar);
}

void FileBrowser::enterFolder(const QByteArray& path) {
    // The process's current folder follows, as the drive box's folder does.
    if (chdir(path.constData()) != 0) {
        // The shown folder stays; the user learns why.
        warn(FolderListing::problemText(FolderListing::problemOf(errno), QString::fromUtf8(path)));
        return;
    }
    cboPath->setEditText(QString::fromUtf8(path));
    showFolderPath(path);
}

// "/usr/lib/" loses its trailing slash and gives "/usr"; "/usr" and "/" both give "/". Repeated
// calls therefore always reach "/", which ends the loop in showNearestFolder.
QByteArray FileBrowser::parentOf(const QByteArray& path) {
    QByteArray parent = path;
    while (parent.size() > 1 && parent.endsWith('/'))
        parent.chop(1);
    const int slash = parent.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : parent.left(slash);
}

void FileBrowser::showNearestFolder() {
    QByteArray path = folderPath;
    // If "/srv/a" was deleted while "/srv/a/b" was shown, the loop stops at "/srv". F_OK tests
    // existence alone, so a folder that exists but cannot be entered also stops it, and
    // enterFolder then reports the reason.
    while (path != "/" && access(path.constData(), F_OK) != 0)
        path = parentOf(path);
    enterFolder(path);
}

void FileBrowser::warn(const QString& text) {
    platform::messageBox(main, text, platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                         SettingsStore::AppTitle);
}
