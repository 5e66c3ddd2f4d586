#pragma once

#include "PathHistory.h"
#include "VolumeList.h"

#include <QWidget>

class QComboBox;
class QMenu;
class QModelIndex;
class QToolButton;
class QTreeView;
class FolderModel;
class frmMDI;

// The sidebar's file page: the drive box `Drive1`, the path box `cboPath` with
// its history menu `mnuPaths`, the file list `ListView1` and the file type box
// `cboFiletypes`. A double-click or Enter opens a folder in the list or a file
// as a document. The shown folder is kept as the file system spells it, so
// names that are not UTF-8 can be entered and opened too.
class FileBrowser : public QWidget {
    Q_OBJECT
public:
    explicit FileBrowser(frmMDI* mdi, QWidget* parent = nullptr);

    // Columns and file types the first time; then the current folder of the
    // process becomes the shown folder.
    void DrivListStart();
    // Appends the rows of the shown folder and records it in the history.
    void PopulateListView();
    void updateMnuPaths(const QString& folder);
    // Selects a file type, which fills the list.
    void selectFileType(int index);
    // Shows `folder`: the list is emptied and filled again. A folder that
    // cannot be read is reported (naming it) and shows only its ".." row.
    void showFolder(const QString& folder);
    void showFolderPath(const QByteArray& path);
    // Opens the list's row as a double-click does.
    void openRow(int row);

    QString shownFolder() const { return folder; }
    QString pattern() const { return filePattern; }
    const PathHistory& history() const { return paths; }

    QComboBox* Drive1 = nullptr;
    QComboBox* cboPath = nullptr;
    QToolButton* cmdPathMenu = nullptr;
    QTreeView* ListView1 = nullptr;
    FolderModel* rows = nullptr;
    QComboBox* cboFiletypes = nullptr;
    QMenu* mnuPaths = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void fillDrives();
    void Drive1_Change(int index);
    void cboPath_Enter();
    void cboPath_Click(int index);
    void cmdPathMenu_Click();
    void mnuPaths_Click(QAction* item);
    void ListView1_ColumnClick(int column);
    void ListView1_DblClick(const QModelIndex& index);
    void showDriveOf(const QString& path);
    void enterFolder(const QByteArray& path);
    void showNearestFolder();
    static QByteArray parentOf(const QByteArray& path);
    void warn(const QString& text);
    void refill();
    void sortRows();

    frmMDI* main;
    QString folder;        // as shown
    QByteArray folderPath; // as the file system spells it
    QString filePattern = QStringLiteral("*.*");
    PathHistory paths;
    QList<VolumeList::Volume> volumes;
    int sortColumn = -1;
    bool ascending = true;
    bool started = false;
    bool sizeColumnPlaced = false;
};
