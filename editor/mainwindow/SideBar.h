#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QTabWidget;
class QToolButton;
class FileBrowser;
class ProjectTree;
class frmMDI;

// The sidebar `picSideBar` docked at the left of the main window: a dark header
// with the caption `lblTabInfo`, the narrow/wide toggle `lblShowHide` and the
// close label `lblClose`, above the tab control `sstDriveFilelist` with its four
// pages (libraries, projects, files, find results).
class SideBar : public QWidget {
    Q_OBJECT
public:
    enum Tab { InsertTab, ProjectsTab, FilesTab, FindResultsTab };

    SideBar(frmMDI* mdi, QDockWidget* dock);

    // Sets the sidebar up and shows its file page.
    void StartSideBar();
    // Fills the find results page; the file search provides it.
    std::function<void()> PrepFindResults = [] {};

    void showTab(int index);
    QWidget* findResultsPage() const { return findResults; }
    QString Tag() const { return tag; }
    // The height T of the tab control for the main window's outer height H and
    // the height a of the bars around the documents (twips); 0 when H is 2600
    // twips or less, which leaves the height as it is.
    static int tabControlHeight(int H, int a);
    // Gives the tab control its height for the main window's height; the
    // pages' lists fill what their other controls leave.
    void resizeTo(int outerHeightTwips, int barsTwips);

    void lblShowHide_Click();
    void lblClose_Click();

    QDockWidget* picSideBar;
    QWidget* picContainer = nullptr;
    QLabel* lblTabInfo = nullptr;
    QToolButton* lblShowHide = nullptr;
    QToolButton* lblClose = nullptr;
    QTabWidget* sstDriveFilelist = nullptr;
    QListWidget* lstLibraries = nullptr;
    QComboBox* cmbLibraries = nullptr;
    ProjectTree* projects = nullptr;
    FileBrowser* files = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* createHeader();
    QWidget* createLibraryPage();
    void createTabs();
    void placeContainer();
    void sstDriveFilelist_Click(int index);
    void setPanelWidth(int twips);
    int pixels(int twips) const;

    frmMDI* main;
    QWidget* findResults = nullptr;
    QString tag = QStringLiteral("big");
    int tabsHeight = 0;
};
