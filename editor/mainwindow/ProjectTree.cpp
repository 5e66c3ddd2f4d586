/*
 * Shows project groups as a tree that the user edits through a pop-up menu. The tree items are the
 * working data: ProjectGroups trees exist just while a file is read or written. Loading runs from
 * ProjectGroups::load() through setTree() to the items, saving from the items through tree() to
 * ProjectGroups::save(). loadInternal() has to run before saveAtExit(), because it sets the flag
 * that permits the write at exit. Groups and documents are told apart by the ImageRole that
 * ProjectItem answers.
 */
#include "ProjectTree.h"

#include "AppPaths.h"
#include "EnterKey.h"
#include "Prompt.h"
#include "SettingsStore.h"
#include "SideBarImages.h"
#include "frmFavorites.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const int ImageRole = Qt::UserRole;
const QString Folder = QStringLiteral("Folder");
const QString ProjectFilter = QStringLiteral("Project Files (*.qlp)|*.qlp");

// A node's kind is its image: groups show "Folder".
bool isGroup(const QTreeWidgetItem* item) {
    return item && item->data(0, ImageRole).toString() == Folder;
}

// A node of the tree. Its image, picture and tool tip (the whole text, for a
// narrow sidebar) follow from its kind and text, so a node stores only its
// text: a group file of many thousand documents loads at once.
class ProjectItem : public QTreeWidgetItem {
public:
    ProjectItem(const QString& text, bool group) : QTreeWidgetItem(UserType), group(group) {
        setText(0, text);
    }

    // Answers three roles of column 0 from kind and text and leaves the rest to the base class.
    // text(0) asks for the display role, which the base answers, so the tool tip branch does not
    // call itself.
    QVariant data(int column, int role) const override {
        if (column == 0 && role == ImageRole)
            return group ? Folder : QStringLiteral("TextFile");
        if (column == 0 && role == Qt::DecorationRole)
            return SideBarImages::image(group ? Folder : QStringLiteral("TextFile"));
        if (column == 0 && role == Qt::ToolTipRole)
            return text(0);
        return QTreeWidgetItem::data(column, role);
    }

private:
    // Fixed at construction: a rename changes the text but never turns a group into a document.
    bool group;
};

// Builds the item with everything below it, depth first. Nothing is in a widget yet, so the caller
// owns the result until it adds it to the tree or to a parent item. A group with two documents
// gives one item with two children.
QTreeWidgetItem* itemOf(const ProjectGroups::Node& node) {
    auto* item = new ProjectItem(node.text, node.group);
    if (node.children.isEmpty())
        return item;
    QList<QTreeWidgetItem*> children;
    children.reserve(node.children.size());
    for (const ProjectGroups::Node& child : node.children)
        children.append(itemOf(child));
    item->addChildren(children);
    return item;
}

ProjectGroups::Node nodeOf(const QTreeWidgetItem* item) {
    ProjectGroups::Node node{item->text(0), isGroup(item), {}};
    for (int i = 0; i < item->childCount(); ++i)
        node.children.append(nodeOf(item->child(i)));
    return node;
}

} // namespace

ProjectTree::ProjectTree(frmMDI* mdi, QWidget* parent) : QWidget(parent), main(mdi) {
    setObjectName(QStringLiteral("ProjectTree"));
    TVProjects = new QTreeWidget;
    TVProjects->setObjectName(QStringLiteral("TVProjects"));
    TVProjects->setAccessibleName(QStringLiteral("Project groups"));
    TVProjects->setHeaderHidden(true);
    TVProjects->setExpandsOnDoubleClick(true);
    // Mouse events of an item view arrive at its viewport, so a filter on TVProjects itself would
    // miss the right click.
    TVProjects->viewport()->installEventFilter(this);
    connect(TVProjects, &QTreeWidget::itemDoubleClicked, this, &ProjectTree::TVProjects_DblClick);
    // Enter opens a document as a double-click does; on a group it leaves the
    // key to the tree, which opens or closes the group.
    platform::onEnter(TVProjects, [this] {
        QTreeWidgetItem* item = TVProjects->currentItem();
        if (!item || isGroup(item))
            return false;
        TVProjects_DblClick(item);
        return true;
    });
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(2, 2, 2, 2);
    page->addWidget(TVProjects);
    createMenu();
}

void ProjectTree::createMenu() {
    mnuProjects = new QMenu(this);
    mnuProjects->setObjectName(QStringLiteral("mnuProjects"));
    // Adds one entry, connects it to a member function and returns it, so that updateMenu() can
    // enable it later. The order of the calls is the order in the menu.
    auto add = [this](const char* text, void (ProjectTree::*handler)()) {
        QAction* item = mnuProjects->addAction(QString::fromLatin1(text));
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    mnuAddDocument = add("Add Document", &ProjectTree::mnuAddDocument_Click);
    mnuAddCurrentDocument = add("Add Current Document", &ProjectTree::mnuAddCurrentDocument_Click);
    mnuRemoveDocument = add("Remove Document", &ProjectTree::mnuRemoveDocument_Click);
    mnuProjects->addSeparator();
    mnuNewGroup = add("New Group", &ProjectTree::AddGroup);
    mnuDeleteGroup = add("Delete Group", &ProjectTree::mnuDeleteGroup_Click);
    mnuRenameGroup = add("Rename Group", &ProjectTree::mnuRenameGroup_Click);
    mnuProjects->addSeparator();
    mnuSaveInternal = add("Save Internal Project Group Now", &ProjectTree::mnuSaveInternal_Click);
    mnuSaveAs = add("Save Project Group as..", &ProjectTree::mnuSaveAs_Click);
    mnuLoadExternal = add("Load External Project Group", &ProjectTree::mnuLoadExternal_Click);
}

QString ProjectTree::internalFile() {
    return platform::AppPaths::userDataFolder(QStringLiteral("quillo")) +
           QStringLiteral("/projects.qlp");
}

// ---------------------------------------------------------------- files

void ProjectTree::loadInternal() {
    const QString path = internalFile();
    if (!QFileInfo::exists(path)) {
        setTree({});
        // A missing file counts as loaded, so saveAtExit() may create it.
        loaded = true;
        return;
    }
    // A damaged file is not written over at exit.
    loaded = LoadProjectGroups(path);
}

void ProjectTree::saveAtExit() {
    // Writes what the tree holds now, including groups brought in by Load External Project Group.
    if (loaded)
        SaveProjectGroups(internalFile());
}

bool ProjectTree::LoadProjectGroups(const QString& path) {
    ProjectGroups::Tree nodes;
    QString error;
    if (!ProjectGroups::load(path, nodes, error)) {
        warn(error);
        return false;
    }
    setTree(nodes);
    return true;
}

bool ProjectTree::SaveProjectGroups(const QString& path) {
    QString error;
    if (!ProjectGroups::save(path, tree(), error)) {
        warn(error);
        return false;
    }
    return true;
}

ProjectGroups::Tree ProjectTree::tree() const {
    ProjectGroups::Tree nodes;
    for (int i = 0; i < TVProjects->topLevelItemCount(); ++i)
        nodes.append(nodeOf(TVProjects->topLevelItem(i)));
    return nodes;
}

// The items are built off the tree and inserted in one step: one insertion
// per group would make the view (and a screen reader) follow every one.
void ProjectTree::setTree(const ProjectGroups::Tree& nodes) {
    QList<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    for (const ProjectGroups::Node& node : nodes)
        items.append(itemOf(node));
    TVProjects->setUpdatesEnabled(false);
    // Deletes the old items, so a QTreeWidgetItem pointer kept from before is dead after this.
    TVProjects->clear();
    TVProjects->addTopLevelItems(items);
    // Expansion belongs to the view, so it can be set only once the items are in it.
    TVProjects->expandAll();
    TVProjects->setUpdatesEnabled(true);
}

void ProjectTree::warn(const QString& text) {
    platform::messageBox(main, text, platform::MsgButtons::Ok, platform::MsgIcon::Warning,
                         SettingsStore::AppTitle);
}

void ProjectTree::inform(const QString& text, const QString& title) {
    platform::messageBox(main, text, platform::MsgButtons::Ok, platform::MsgIcon::Information,
                         title);
}

// ---------------------------------------------------------------- groups and documents

void ProjectTree::AddGroup() {
    QString name;
    // A cancelled prompt and an empty name both end here, so no group without a text is added.
    if (!platform::prompt().input(
            main, {SettingsStore::AppTitle, QStringLiteral("New Project"), {}}, name) ||
        name.isEmpty())
        return;
    auto* group = itemOf({name, true, {}});
    TVProjects->addTopLevelItem(group);
    TVProjects->scrollToItem(group);
}

// Climbs from the current item to the nearest group: a group gives itself, a document gives the
// group above it, passing any documents in between. Null when nothing is current.
QTreeWidgetItem* ProjectTree::selectedGroup() const {
    QTreeWidgetItem* selected = TVProjects->currentItem();
    while (selected && !isGroup(selected))
        selected = selected->parent();
    return selected;
}

void ProjectTree::AddDocumentToGroup(const QString& path) {
    if (path.isEmpty())
        return;
    // right(14) takes as many characters as the compared text has; a change to the text needs the
    // new length here, or the test never matches.
    if (path.right(14) == QStringLiteral("File not saved")) {
        inform(QStringLiteral("File must be saved first."), SettingsStore::AppTitle);
        return;
    }
    addToGroup(path);
}

// Without a selected node there is no group to add to: the user is told so.
void ProjectTree::addToGroup(const QString& path) {
    QTreeWidgetItem* group = selectedGroup();
    if (!group) {
        inform(QStringLiteral("Select a project group first."), SettingsStore::AppTitle);
        return;
    }
    // The document becomes the group's last child even when a document inside the group is
    // selected. Equal paths are not filtered out, so adding one twice gives two entries.
    auto* document = itemOf({path, false, {}});
    group->addChild(document);
    TVProjects->scrollToItem(document);
}

void ProjectTree::mnuAddDocument_Click() {
    // The QPointer turns null when the window is destroyed, and then a new one is made; otherwise
    // the existing window is brought to the front.
    if (!favorites)
        favorites = new frmFavorites(main, this);
    favorites->show();
    favorites->raise();
    favorites->activateWindow();
}

void ProjectTree::mnuAddCurrentDocument_Click() {
    frmNotePad* active = main->activeDocument();
    if (!active)
        return;
    // The caption serves as the document's path in the tree, so a caption that starts with
    // "Untitled" is turned away first.
    if (active->caption().startsWith(QStringLiteral("Untitled"))) {
        inform(QStringLiteral("File must be saved first."), SettingsStore::AppTitle);
        return;
    }
    addToGroup(active->caption());
}

void ProjectTree::mnuRemoveDocument_Click() {
    QTreeWidgetItem* selected = TVProjects->currentItem();
    if (!selected)
        return;
    if (isGroup(selected)) {
        inform(QStringLiteral("Selected object not a document!"), QStringLiteral("Error"));
        return;
    }
    // Deleting an item takes it out of the tree and deletes its children too, so documents nested
    // under this one go with it.
    delete selected;
}

void ProjectTree::mnuDeleteGroup_Click() {
    QTreeWidgetItem* group = TVProjects->currentItem();
    // Works on the current item alone and does not climb as Rename Group does, so a selected
    // document never leads to the deletion of its group.
    if (!isGroup(group))
        return;
    const QString question = QStringLiteral("Remove ") + group->text(0) +
                             QStringLiteral(" and all\rdocuments in project group?");
    if (platform::messageBox(main, question, platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question, QStringLiteral("Warning"),
                             1) == platform::MsgAnswer::Yes)
        delete group;
}

void ProjectTree::mnuRenameGroup_Click() {
    // With a document selected this renames the group it belongs to.
    QTreeWidgetItem* group = selectedGroup();
    if (!group)
        return;
    QString name;
    if (platform::prompt().input(
            main, {SettingsStore::AppTitle, QStringLiteral("New Project Name"), group->text(0)},
            name) &&
        !name.isEmpty())
        group->setText(0, name);
}

void ProjectTree::mnuSaveInternal_Click() {
    SaveProjectGroups(internalFile());
}

void ProjectTree::mnuSaveAs_Click() {
    platform::FileRequest request;
    request.title = QStringLiteral("Save Project");
    request.filter = ProjectFilter;
    request.defaultName = QStringLiteral("NewProject.qlp");
    request.defaultSuffix = QStringLiteral("qlp");
    request.initialDir = modFileIO::dialogStartFolder();
    const QString path = platform::prompt().saveFile(main, request);
    modFileIO::rememberDialogFolder(path);
    // An empty path means that no file was chosen, and nothing is written.
    if (!path.isEmpty())
        SaveProjectGroups(path);
}

void ProjectTree::mnuLoadExternal_Click() {
    platform::FileRequest request;
    request.title = QStringLiteral("Open Project");
    request.filter = ProjectFilter;
    request.defaultSuffix = QStringLiteral("qlp");
    request.initialDir = modFileIO::dialogStartFolder();
    const QString path = platform::prompt().openFile(main, request);
    modFileIO::rememberDialogFolder(path);
    const QString extension = path.right(3);
    if (extension != QStringLiteral("qlp") && extension != QStringLiteral("QLP")) {
        platform::messageBox(main, QStringLiteral("This is not a Quillo project file!"),
                             platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                             QStringLiteral("Warning"));
        return;
    }
    LoadProjectGroups(path);
}

// ---------------------------------------------------------------- mouse

void ProjectTree::updateMenu() {
    // With a document selected, Remove Document is on and Delete Group off; with an empty tree
    // both are off. New Group and the entries that save the internal file or load an external one
    // are not touched here, so an empty tree can still be filled.
    const bool any = TVProjects->topLevelItemCount() > 0;
    const bool group = isGroup(TVProjects->currentItem());
    mnuAddDocument->setEnabled(any);
    mnuAddCurrentDocument->setEnabled(any);
    mnuRemoveDocument->setEnabled(any && !group);
    mnuDeleteGroup->setEnabled(any && group);
    mnuRenameGroup->setEnabled(any);
    mnuSaveAs->setEnabled(any);
}

bool ProjectTree::eventFilter(QObject* watched, QEvent* event) {
    // By the time of the release, the press has made the node under the pointer current, and
    // updateMenu() reads the current item.
    if (watched == TVProjects->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            updateMenu();
            mnuProjects->popup(mouse->globalPosition().toPoint());
            // Swallows the release, so the tree does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A document opens once more even when it is open already.
void ProjectTree::TVProjects_DblClick(QTreeWidgetItem* item) {
    if (!item || isGroup(item))
        return;
    // The tree keeps paths as QString; encodeName() turns the path into the byte form Qt uses for
    // file names.
    modFileIO::openAgain(QFile::encodeName(item->text(0)));
}
