/*
 * Drives the project tree inside a real main window and compares both the tree and the files it
 * leaves behind. A test usually writes the internal project file, calls start() to load the
 * window, selects a node and triggers a menu action. ScriptedPrompt stands in for the dialogs:
 * answers are queued before the action that asks for them, and what was asked is read from it
 * afterwards. Tests about saving at exit go through exitEditor() before they look at the file.
 * Every test begins without an internal file and with settings reset.
 */
#include "MainWindowFixture.h"
#include "ProjectTree.h"
#include "RecentFiles.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SideBar.h"
#include "frmFavorites.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using platform::MsgAnswer;
using platform::MsgIcon;
using platform::ScriptedPrompt;
using ProjectGroups::Node;
using ProjectGroups::Tree;

// The project tree of the sidebar, its pop-up menu, its files and the
// "Add Files(s) to project" dialog.
class tst_ProjectTree : public QObject, MainWindowFixture {
    Q_OBJECT
    const QByteArray example = "Web\r\n\t/w/index.txt\r\n\t/w/notes.txt\r\nMail\r\n";

    // Goes through mdi, so this and tree() may be used only between start() and the deletion of
    // the window.
    ProjectTree* projects() const { return mdi->sideBar->projects; }
    QTreeWidget* tree() const { return projects()->TVProjects; }
    QString internal() const { return ProjectTree::internalFile(); }

    // Has to run before start(), which is when the file is read. The local QFile closes on return,
    // so the content is complete by then. A failed QVERIFY in here records the failure but returns
    // only from this helper.
    void writeInternal(const QByteArray& bytes) {
        QFile out(internal());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // The setting is written first because loading the window decides from it whether the sidebar
    // starts, and with it whether the internal file is read.
    void start(bool sideBarShown = true) {
        SettingsStore::write("Apperance", "ShowSideBar", sideBarShown ? "1" : "0");
        loadMainWindow();
    }

    // Both numbers are positions counted from 0. With the default child of -1 the group itself is
    // selected, so select(0, 1) is the second document of the first group.
    void select(int group, int child = -1) {
        QTreeWidgetItem* item = tree()->topLevelItem(group);
        tree()->setCurrentItem(child < 0 ? item : item->child(child));
    }

    static Node group(const QString& name, const QStringList& documents = {}) {
        Node node{name, true, {}};
        for (const QString& path : documents)
            node.children.append(Node{path, false, {}});
        return node;
    }

    // Ends the run as the user does; the closing steps write the internal file.
    void exitEditor() {
        // No node or action of the window may be used after this. cleanup() calls
        // deleteMainWindow() once more, so that call has to cope with a window already gone.
        mdi->close();
        deleteMainWindow();
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    // The first-run tests depend on the file being absent. Removing a file that is not there
    // merely returns false.
    void init() {
        resetSettings();
        QFile::remove(internal());
    }
    // QtTest calls this after a failed test too, so a window left by an early return does not
    // reach the next test.
    void cleanup() { deleteMainWindow(); }

    void loadsTheInternalFileAtStart() {
        writeInternal(example);
        start();
        QVERIFY(projects()->internalLoaded());
        QCOMPARE(projects()->tree(),
                 Tree({group("Web", {"/w/index.txt", "/w/notes.txt"}), group("Mail")}));
        // The node kind is kept as a string in the item's user data, apart from the text the user
        // sees.
        QCOMPARE(tree()->topLevelItem(0)->data(0, Qt::UserRole).toString(), QString("Folder"));
        QCOMPARE(tree()->topLevelItem(0)->child(0)->data(0, Qt::UserRole).toString(),
                 QString("TextFile"));
    }

    void writtenAtExitWhenLoaded() {
        writeInternal(example);
        start();
        select(1);
        ScriptedPrompt prompt;
        // Queued before the trigger, because the action asks for the name while trigger() is still
        // running.
        prompt.queue("Chat");
        projects()->mnuNewGroup->trigger();
        exitEditor();
        // The new group comes after Mail, the last one, so the file is the old text plus one line.
        QCOMPARE(contents(internal()), example + "Chat\r\n");
    }

    void firstRunWritesANewFile() {
        start();
        // A missing file counts as loaded, with an empty tree. That is what lets the exit write a
        // first file, whereas a damaged one leaves the flag false and is not overwritten.
        QVERIFY(projects()->internalLoaded());
        QCOMPARE(tree()->topLevelItemCount(), 0);
        ScriptedPrompt prompt;
        prompt.queue("First");
        projects()->AddGroup();
        exitEditor();
        QCOMPARE(contents(internal()), QByteArray("First\r\n"));
    }

    void notWrittenWhenTheSidebarNeverStarted() {
        writeInternal(example);
        QFile stamped(internal());
        QVERIFY(stamped.open(QIODevice::ReadWrite));
        // The content alone could not reveal a save that writes the same text again, so the file
        // gets an old time stamp that any write would change. QFile can set the time only while
        // the file is open.
        QVERIFY(stamped.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)),
                                    QFileDevice::FileModificationTime));
        stamped.close();
        start(false);
        exitEditor();
        QCOMPARE(QFileInfo(internal()).lastModified(), QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
        QCOMPARE(contents(internal()), example);
    }

    void damagedInternalFileIsReportedAndKept() {
        const QByteArray damaged = "\t/orphan.txt\r\nGroup\r\n";
        writeInternal(damaged);
        // Created before start() because the warning already appears while the window loads.
        ScriptedPrompt prompt;
        start();
        QCOMPARE(prompt.messages().size(), 1);
        QVERIFY(prompt.messages().at(0).contains("is not a project group file"));
        QCOMPARE(prompt.last().icon, MsgIcon::Warning);
        QVERIFY(!projects()->internalLoaded());
        exitEditor();
        // The tree is empty after the failed load. Writing it at exit would wipe out groups the
        // user might still rescue from the file, so the bytes must be unchanged.
        QCOMPARE(contents(internal()), damaged);
    }

    void menuEnabling_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("child"); // -2 nothing selected, -1 the group, else a document
        QTest::addColumn<QString>("enabled");
        // These three entries need no selection and no content, so they are enabled in every row.
        const QString always = "New Group,Save Internal Project Group Now,"
                               "Load External Project Group";
        QTest::newRow("empty tree") << QByteArray() << -2 << always;
        QTest::newRow("group selected")
            << example << -1
            << "Add Document,Add Current Document,New Group,Delete Group,Rename Group,"
               "Save Internal Project Group Now,Save Project Group as..,"
               "Load External Project Group";
        // Differs from the group row in one entry: Remove Document takes the place of Delete
        // Group. Rename Group stays enabled, as it acts on the group that holds the document.
        QTest::newRow("document selected")
            << example << 0
            << "Add Document,Add Current Document,Remove Document,New Group,Rename Group,"
               "Save Internal Project Group Now,Save Project Group as..,"
               "Load External Project Group";
    }
    void menuEnabling() {
        QFETCH(QByteArray, file);
        QFETCH(int, child);
        QFETCH(QString, enabled);
        writeInternal(file);
        start();
        // The empty tree has no item 0 to select, so the -2 row skips this.
        if (child > -2)
            select(0, child);
        // The menu is never opened here, so its state is brought up to date by hand.
        projects()->updateMenu();
        QStringList on;
        for (QAction* item : projects()->mnuProjects->actions())
            if (!item->isSeparator() && item->isEnabled())
                on << item->text();
        // The names are joined in menu order, so the test also fails when entries change places.
        QCOMPARE(on.join(','), enabled);
    }

    void rightButtonShowsTheMenu() {
        writeInternal(example);
        start();
        tree()->show();
        // The rectangle is in viewport coordinates, which is why the click is sent to the viewport
        // and not to the tree.
        const QRect row = tree()->visualItemRect(tree()->topLevelItem(1));
        QTest::mouseClick(tree()->viewport(), Qt::RightButton, {}, row.center());
        QVERIFY(projects()->mnuProjects->isVisible());
        // Delete Group is enabled only for a selected group, and the test never calls select().
        // The right-clicked row must therefore count as selected when the menu is prepared.
        QVERIFY(projects()->mnuDeleteGroup->isEnabled());
        // Closes the pop-up so that it is not still open when cleanup() deletes the window.
        projects()->mnuProjects->hide();
    }

    void newGroupNeedsAName_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("groups");
        QTest::newRow("a name") << "Docs" << 3;
        // The example has two groups. An empty answer, which is also what a cancelled question
        // gives, must leave it at two.
        QTest::newRow("empty answer") << "" << 2;
    }
    void newGroupNeedsAName() {
        QFETCH(QString, answer);
        QFETCH(int, groups);
        writeInternal(example);
        start();
        ScriptedPrompt prompt;
        prompt.queue(answer);
        projects()->mnuNewGroup->trigger();
        QCOMPARE(prompt.last().text, QString("New Project"));
        QCOMPARE(prompt.last().title, SettingsStore::AppTitle);
        QCOMPARE(tree()->topLevelItemCount(), groups);
        // Without a new group there is no third item, and reading its text would go through a null
        // pointer.
        if (groups == 3)
            QCOMPARE(tree()->topLevelItem(2)->text(0), answer);
    }

    void addCurrentDocument() {
        const QString path = file("saved.txt", "text");
        writeInternal(example);
        start();
        ScriptedPrompt prompt;
        select(1);
        projects()->mnuAddCurrentDocument->trigger(); // Untitled: 1 is active
        QCOMPARE(prompt.messages(), QStringList{"File must be saved first."});
        QCOMPARE(prompt.last().icon, MsgIcon::Information);
        QVERIFY(modFileIO::OpenDocumentFile(path));
        select(0, 1); // a document: it goes to that document's group
        projects()->mnuAddCurrentDocument->trigger();
        // Added a second time on purpose: duplicates are accepted, so the path is expected twice
        // at the end of the group.
        projects()->mnuAddCurrentDocument->trigger();
        QCOMPARE(projects()->tree().at(0),
                 group("Web", {"/w/index.txt", "/w/notes.txt", path, path}));
    }

    void removeDocument() {
        writeInternal(example);
        start();
        ScriptedPrompt prompt;
        select(0);
        // Called directly, since the menu offers Remove Document only while a document is
        // selected. The slot has to refuse a group by itself and leave both groups in place.
        projects()->mnuRemoveDocument_Click();
        QCOMPARE(prompt.messages(), QStringList{"Selected object not a document!"});
        QCOMPARE(prompt.last().title, QString("Error"));
        QCOMPARE(tree()->topLevelItemCount(), 2);
        select(0, 0);
        projects()->mnuRemoveDocument->trigger();
        QCOMPARE(projects()->tree().at(0), group("Web", {"/w/notes.txt"}));
    }

    void deleteGroupAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("groups");
        QTest::newRow("No keeps the group") << int(MsgAnswer::No) << 2;
        QTest::newRow("Yes removes it with its documents") << int(MsgAnswer::Yes) << 1;
    }
    void deleteGroupAsks() {
        QFETCH(int, answer);
        QFETCH(int, groups);
        writeInternal(example);
        start();
        ScriptedPrompt prompt;
        prompt.queue(MsgAnswer(answer));
        select(0);
        projects()->mnuDeleteGroup->trigger();
        // The text is compared exactly, with the name of the selected group filled in and a lone
        // CR as the line break.
        QCOMPARE(prompt.messages(), QStringList{"Remove Web and all\rdocuments in project group?"});
        QCOMPARE(prompt.last().title, QString("Warning"));
        QCOMPARE(prompt.last().icon, MsgIcon::Question);
        QCOMPARE(prompt.last().buttons, platform::MsgButtons::YesNo);
        QCOMPARE(prompt.last().defaultButton, 1);
        QCOMPARE(tree()->topLevelItemCount(), groups);
        // Mail is the last group either way: at position 1 when Web is kept and at 0 when Web is
        // gone. This shows that the right group was removed.
        QCOMPARE(tree()->topLevelItem(groups - 1)->text(0), QString("Mail"));
    }

    void renameGroup_data() {
        QTest::addColumn<int>("child");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("group selected") << -1 << "Site"
                                        << "Site";
        // Child 1 is notes.txt. Its own text is not the target: the new name goes to Web, the
        // group above it.
        QTest::newRow("document selected renames its group") << 1 << "Site"
                                                             << "Site";
        // An empty answer keeps the old name, so renaming can never leave a group nameless.
        QTest::newRow("emptied answer") << -1 << ""
                                        << "Web";
    }
    void renameGroup() {
        QFETCH(int, child);
        QFETCH(QString, answer);
        QFETCH(QString, name);
        writeInternal(example);
        start();
        ScriptedPrompt prompt;
        prompt.queue(answer);
        select(0, child);
        projects()->mnuRenameGroup->trigger();
        QCOMPARE(prompt.last().text, QString("New Project Name"));
        QCOMPARE(tree()->topLevelItem(0)->text(0), name);
    }

    void saveAsAndCancel() {
        writeInternal(example);
        start();
        ScriptedPrompt prompt;
        const QString target = home.filePath("mine.qlp");
        prompt.queue(target);
        projects()->mnuSaveAs->trigger();
        QCOMPARE(prompt.last().title, QString("Save Project"));
        QCOMPARE(prompt.last().defaultName, QString("NewProject.qlp"));
        QCOMPARE(prompt.last().text, QString("Project Files (*.qlp)|*.qlp"));
        QCOMPARE(contents(target), example);
        // Removed so that the second half can prove something: after the cancelled dialog the file
        // must still be absent.
        QFile::remove(target);
        prompt.queue("");
        projects()->mnuSaveAs->trigger();
        QVERIFY(!QFile::exists(target));
    }

    void saveInternalNow() {
        start();
        ScriptedPrompt prompt;
        prompt.queue("Now");
        projects()->AddGroup();
        projects()->mnuSaveInternal->trigger();
        // The file is compared while the window is still open, so the content comes from the menu
        // action and not from the exit.
        QCOMPARE(contents(internal()), QByteArray("Now\r\n"));
    }

    void loadExternalTestsTheExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loads");
        QTest::newRow("qlp") << "ext.qlp" << true;
        QTest::newRow("QLP") << "EXT.QLP" << true;
        // The extension is accepted in all small or all capital letters only; a mix of both is
        // refused even though the content would load.
        QTest::newRow("Qlp is refused") << "ext.Qlp" << false;
        QTest::newRow("another extension") << "ext.txt" << false;
        // No file is made for this row and the queued path stays empty. A cancelled dialog ends in
        // the same warning as a wrong extension.
        QTest::newRow("cancelled dialog") << "" << false;
    }
    void loadExternalTestsTheExtension() {
        QFETCH(QString, name);
        QFETCH(bool, loads);
        start();
        QString path;
        if (!name.isEmpty())
            path = file(name, "Other\r\n\t/o.txt\r\n");
        ScriptedPrompt prompt;
        prompt.queue(path);
        projects()->mnuLoadExternal->trigger();
        // Record 0 is the file dialog. After a refusal last() would already be the warning, so the
        // dialog is looked up by position.
        QCOMPARE(prompt.records.at(0).title, QString("Open Project"));
        if (loads) {
            // A single record means that only the file dialog appeared and no warning followed.
            QCOMPARE(prompt.records.size(), 1);
            QCOMPARE(projects()->tree(), Tree{group("Other", {"/o.txt"})});
        } else {
            QCOMPARE(prompt.messages(), QStringList{"This is not a Quillo project file!"});
            QCOMPARE(prompt.last().title, QString("Warning"));
            QCOMPARE(tree()->topLevelItemCount(), 0);
        }
    }

    void externalGroupsAreWhatTheNextInternalSaveWrites() {
        writeInternal(example);
        start();
        ScriptedPrompt prompt;
        prompt.queue(file("ext.qlp", "Other\r\n"));
        projects()->mnuLoadExternal->trigger();
        exitEditor();
        // Loading replaces the tree instead of adding to it, so Web and Mail are gone from the
        // internal file as well after the exit.
        QCOMPARE(contents(internal()), QByteArray("Other\r\n"));
    }

    void malformedExternalFileChangesNothing() {
        writeInternal(example);
        start();
        const Tree before = projects()->tree();
        ScriptedPrompt prompt;
        // The second line has two TABs but no document above it. The first line is valid, so a
        // loader that filled the tree line by line would leave "Fine" behind.
        prompt.queue(file("bad.qlp", "Fine\r\n\t\t/too/deep.txt\r\n"));
        projects()->mnuLoadExternal->trigger();
        QCOMPARE(prompt.messages().size(), 1);
        QVERIFY(prompt.messages().at(0).contains("bad.qlp is not a project group file"));
        QCOMPARE(projects()->tree(), before);
    }

    void doubleClickOpensADocumentEachTime() {
        const QString path = file("proj.txt", "in a project");
        writeInternal("G\r\n\t" + path.toUtf8() + "\r\n");
        start();
        QTreeWidgetItem* item = tree()->topLevelItem(0)->child(0);
        emit tree()->itemDoubleClicked(item, 0);
        emit tree()->itemDoubleClicked(item, 0);
        // The same file opens in a second window on the second double-click, while the list of
        // recent files names it once.
        QCOMPARE(captions(), QStringList({"Untitled: 1", path, path}));
        QCOMPARE(mdi->recentFiles().captions(), QStringList{path});
        // A double-click on a group opens nothing, so the count stays at the untitled document
        // plus the two windows.
        emit tree()->itemDoubleClicked(tree()->topLevelItem(0), 0);
        QCOMPARE(captions().size(), 3);
    }

    // Enter on a document opens it as a double-click does; on a group it
    // leaves the group to the tree (open or close it).
    void enterOpensTheCurrentDocument() {
        const QString path = file("proj.txt", "in a project");
        writeInternal("G\r\n\t" + path.toUtf8() + "\r\n");
        start();
        mdi->show();
        mdi->showSideBarTab(SideBar::ProjectsTab);
        mdi->activateWindow();
        // Activation is granted by the window system some time after the request. Without the wait
        // the focus check and the key press below could come too early.
        QVERIFY(QTest::qWaitForWindowActive(mdi));
        QTreeWidgetItem* document = tree()->topLevelItem(0)->child(0);
        const QRect place = tree()->visualItemRect(document);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          QPoint(place.left() + 20, place.center().y()));
        QCOMPARE(QApplication::focusWidget(), tree());
        // The key goes to whichever widget has the focus, as it would for a user, and the check
        // before it makes sure that this is the tree.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(captions(), QStringList({"Untitled: 1", path}));
        // Each node's tool tip is its whole text, for a narrow sidebar.
        QCOMPARE(document->toolTip(0), path);
    }

    void favouritesListsTheOpenDocuments() {
        const QString path = file("fav.txt", "fav");
        writeInternal(example);
        start();
        QVERIFY(modFileIO::OpenDocumentFile(path));
        // Makes Mail the group that receives everything added through the dialog below.
        select(1);
        projects()->mnuAddDocument->trigger();
        frmFavorites* dialog = projects()->favorites;
        // The dialog does not block: trigger() has returned while it is still visible, so the test
        // can operate its controls directly.
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), mdi);
        QCOMPARE(dialog->lwFiles->topLevelItemCount(), 2);
        QCOMPARE(dialog->lwFiles->topLevelItem(0)->text(0), QString("Untitled: 1"));
        // The untitled document has no path, so the second column shows this note instead. Trying
        // to add it must end in the message checked below.
        QCOMPARE(dialog->lwFiles->topLevelItem(0)->text(1), QString("File not saved"));
        QCOMPARE(dialog->lwFiles->topLevelItem(1)->text(0), QString("fav.txt"));
        QCOMPARE(dialog->lwFiles->topLevelItem(1)->text(1), path);

        ScriptedPrompt prompt;
        dialog->lwFiles->setCurrentItem(dialog->lwFiles->topLevelItem(0));
        dialog->cmdAddFile->click();
        QCOMPARE(prompt.messages(), QStringList{"File must be saved first."});
        dialog->lwFiles->setCurrentItem(dialog->lwFiles->topLevelItem(1));
        dialog->cmdAddFile->click();
        emit dialog->lwFiles->itemDoubleClicked(dialog->lwFiles->topLevelItem(1), 0);
        dialog->cmdAddOpenFiles->click();
        const QString browsed = file("browsed.txt", "b");
        prompt.queue(browsed);
        dialog->cmdBrowse->click();
        QCOMPARE(prompt.last().title, QString("Add file"));
        QCOMPARE(prompt.last().text, QString("Text Files (*.txt)|*.txt"));
        // An empty answer is a cancelled file dialog. It adds nothing and leaves the favourites
        // dialog open.
        prompt.queue("");
        dialog->cmdBrowse->click();
        QVERIFY(dialog->isVisible());
        // Checks all the steps at once: the saved path is there twice, the browsed file once, and
        // neither the refused document nor the cancelled dialog left an entry.
        QCOMPARE(projects()->tree().at(1), group("Mail", {path, path, browsed}));
        dialog->cmdClose->click();
        // The pointer may be cleared only after further events have run, so this keeps checking
        // for a while instead of once.
        QTRY_VERIFY(!projects()->favorites);
    }
};

QTEST_MAIN(tst_ProjectTree)
#include "tst_ProjectTree.moc"
