#pragma once

#include "PathHistory.h"
#include "VolumeList.h"

#include <QWidget>

class QComboBox;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmMDI;

// The sidebar's file page: the drive box `Drive1`, the path box `cboPath` with
// its history menu `mnuPaths`, the file list `ListView1` and the file type box
// `cboFiletypes`. A double-click opens a folder in the list or a file as a
// document.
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
    // Shows `folder`: the list is emptied and filled again.
    void showFolder(const QString& folder);

    QString shownFolder() const { return folder; }
    QString pattern() const { return filePattern; }
    const PathHistory& history() const { return paths; }

    QComboBox* Drive1 = nullptr;
    QComboBox* cboPath = nullptr;
    QToolButton* cmdPathMenu = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QComboBox* cboFiletypes = nullptr;
    QMenu* mnuPaths = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    void ListView1_DblClick(QTreeWidgetItem* item);
    void showDriveOf(const QString& path);
    void refill();
    void sortRows();

    frmMDI* main;
    QString folder;
    QString filePattern = QStringLiteral("*.*");
    PathHistory paths;
    QList<VolumeList::Volume> volumes;
    int sortColumn = -1;
    bool ascending = true;
    bool started = false;
    bool sizeColumnPlaced = false;
};
