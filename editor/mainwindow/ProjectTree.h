#pragma once

#include "ProjectGroups.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class frmFavorites;
class frmMDI;

// The sidebar's project page: the tree `TVProjects` of project groups and their
// documents with its pop-up menu `mnuProjects`. The internal groups live in
// "projects.qlp" in the user data folder; they are written back at exit only
// when they were loaded during the run.
class ProjectTree : public QWidget {
    Q_OBJECT
public:
    explicit ProjectTree(frmMDI* mdi, QWidget* parent = nullptr);

    // The internal project group file.
    static QString internalFile();

    // Loads the internal file; a missing file gives an empty tree.
    void loadInternal();
    // At the end of the run: writes the internal file when it was loaded.
    void saveAtExit();
    bool internalLoaded() const { return loaded; }

    // Replaces the tree with the file's groups; on failure a message, and the
    // tree stays as it was.
    bool LoadProjectGroups(const QString& path);
    // Writes the tree; on failure a message.
    bool SaveProjectGroups(const QString& path);

    ProjectGroups::Tree tree() const;
    void setTree(const ProjectGroups::Tree& nodes);

    void AddGroup();
    // Adds `path` to the selected group (or the selected document's group).
    void AddDocumentToGroup(const QString& path);

    // The pop-up menu's commands.
    void mnuAddDocument_Click();
    void mnuAddCurrentDocument_Click();
    void mnuRemoveDocument_Click();
    void mnuDeleteGroup_Click();
    void mnuRenameGroup_Click();
    void mnuSaveInternal_Click();
    void mnuSaveAs_Click();
    void mnuLoadExternal_Click();
    // Enables the pop-up menu's entries for the tree and its selection.
    void updateMenu();

    QTreeWidget* TVProjects = nullptr;
    QMenu* mnuProjects = nullptr;
    QAction* mnuAddDocument = nullptr;
    QAction* mnuAddCurrentDocument = nullptr;
    QAction* mnuRemoveDocument = nullptr;
    QAction* mnuNewGroup = nullptr;
    QAction* mnuDeleteGroup = nullptr;
    QAction* mnuRenameGroup = nullptr;
    QAction* mnuSaveInternal = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuLoadExternal = nullptr;
    QPointer<frmFavorites> favorites;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void TVProjects_DblClick(QTreeWidgetItem* item);
    QTreeWidgetItem* selectedGroup() const;
    void addToGroup(const QString& path);
    void warn(const QString& text);
    void inform(const QString& text, const QString& title);

    frmMDI* main;
    bool loaded = false;
};
