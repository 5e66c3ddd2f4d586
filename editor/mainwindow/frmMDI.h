#pragma once

#include "EditorFrame.h"
#include "frmNotePad.h"

#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QToolBar;
class QWidget;
class DocumentTabBar;
class MainStatusBar;
class MainToolbar;
class RecentFileMenu;
class RecentFiles;
class WindowCommands;
class RichTextBox;
class SideBar;
class frmSplash;
class RecoveryStore;

// The editor's main window: a multi-document frame holding the document windows
// `frmNotePad` through the `DocumentTable`, with toolbar, document tabs, sidebar
// and status bar around it.
class frmMDI : public EditorFrame {
    Q_OBJECT
public:
    frmMDI();
    ~frmMDI() override;

    // The running main window (nullptr before it is created).
    static frmMDI* instance();

    // The load steps, in order; an error shows ShowErrorBox and skips the rest.
    // `splash` may be null; `commandLine` is the path given to the program.
    void Form_Load(frmSplash* splash, const QString& commandLine);

    // The recovery files of this run's unsaved documents.
    RecoveryStore* recoveryStore() { return recovery.get(); }
    RecentFiles& recentFiles() override { return *recent; }

    // Loads the window of slot n (creating it on the slot's first use), as
    // setting its `Tag` does.
    frmNotePad* loadDocumentWindow(int n) override;
    frmNotePad* activeDocument() const override;
    // The open document windows in slot order.
    QList<frmNotePad*> openDocuments() const;
    QList<DocumentWindow*> documentWindows() const override;
    // The first open document whose caption equals `path` exactly.
    frmNotePad* findOpenDocument(const QString& path) const override;

    void NewDocument();
    // New from the frame's menu and the toolbar: the status panels follow, and
    // an error shows the error box.
    void mnuFileNew_Click();
    // Save All: every open document saves in turn (untitled ones ask for a name).
    void SaveAll();
    // Close All: every open document closes, each with its own question.
    void CloseAll();
    void dupeWindow();
    void ShowErrorBox(long number, const QString& description, const QString& source);
    // Main window's own Exit: ends the program at once, storing nothing.
    void exitAtOnce();
    // Files dropped on the frame, in order: folders are passed over, the first
    // path already open ends the drop.
    void openDroppedFiles(const QStringList& paths);
    // Shows a document window in the frame and makes it active.
    void showDocument(DocumentWindow* document) override;

    // Procedures the document windows call.
    void ChildStatusChanged();
    void DocumentSelChange(RichTextBox* box);
    void UpdateFileStatus() override;
    void showStatusText(int panel, const QString& text) override;
    void resizeME();
    void StartSideBar();
    // The sidebar's find results page (an empty page with a vertical layout for
    // the results list) and bringing one of its tabs to the front.
    QWidget* findResultsPage() const;
    void showSideBarTab(int index);
    // Window commands: next and previous document window over the slots in use,
    // and the Select Window list of the toolbar.
    void SelNextWin();
    void SelPrevWin();
    void FillSelWindowMenu();
    // The toolbar's edit buttons, as the active document sets them.
    void setEditButtons(bool cut, bool copy, bool paste, bool undo, bool redo);

    // Document tabs, keyed "key" + slot.
    int tabIndex(const QString& key) const;
    void addDocumentTab(int position, const QString& key, const QString& caption);
    void removeDocumentTab(const QString& key);
    void setDocumentTab(const QString& key, const QString& caption, const QString& toolTip);
    void selectDocumentTab(const QString& key);

    // Brings the file search's result list to the front.
    void showFindResults() override;

    // The menus of the active document replace the frame's own File menu.
    void showMenusOf(frmNotePad* document);

    // Runs when the closing steps end the program (quits the application unless
    // a test replaces it).
    std::function<void()> endProgram;

    QMdiArea* mdiArea = nullptr;
    QToolBar* tbToolBar = nullptr;
    QToolBar* tbaDocuments = nullptr;
    QTabBar* tabDocuments = nullptr;
    QWidget* picSideBar = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileExit = nullptr;
    RecentFileMenu* mnuRecentFile = nullptr;
    // The toolbar, tab bar, status panels and window commands around the documents.
    MainToolbar* toolbar = nullptr;
    DocumentTabBar* documentTabs = nullptr;
    MainStatusBar* statusPanels = nullptr;
    WindowCommands* windowCommands = nullptr;
    SideBar* sideBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createBars();
    void createFileMenu();
    void placeFromSettings();
    void showBarsFromSettings();
    void storePlacement();
    bool askEveryDocument();
    void openCommandLine(const QString& path);
    void mnuRecentFile_Click(const QString& path);
    void onSubWindowActivated(QMdiSubWindow* window);
    // Activates the open document used most recently; nullptr when none is open.
    frmNotePad* activateNextDocument();

    RecentFiles* recent = nullptr;
    bool endingAtOnce = false;
    std::unique_ptr<RecoveryStore> recovery;
};
