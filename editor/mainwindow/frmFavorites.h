#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ProjectTree;
class frmMDI;

// "Add Files(s) to project": lists the open documents when it loads and adds
// the chosen one, or a file picked with Browse, to the selected project group.
// It stays open, so several documents can be added in a row.
class frmFavorites : public QDialog {
    Q_OBJECT
public:
    frmFavorites(frmMDI* mdi, ProjectTree* projects);

    QTreeWidget* lwFiles = nullptr;
    QPushButton* cmdAddFile = nullptr;
    QPushButton* cmdAddOpenFiles = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void fillFiles(frmMDI* mdi);
    void addSelected();
    void cmdBrowse_Click();

    ProjectTree* tree;
};
