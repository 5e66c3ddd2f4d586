/*
 * Checks the file page of the sidebar against a small folder tree that is built once and shared by
 * all tests, so a test that adds a folder to it removes it again. startIn() loads the window with
 * the sidebar on and shows a folder; the tests then act through double-clicks, the path box, the
 * history menu, the column headers or the drive box. After each step they compare the listed rows,
 * the shown folder, the open documents and the messages. Most double-clicks are emitted as
 * signals, while the keyboard tests use a shown and active window.
 */
#include "FileBrowser.h"
#include "FolderModel.h"
#include "MainWindowFixture.h"
#include "RecentFiles.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SideBar.h"
#include "VolumeList.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::ScriptedPrompt;

// The sidebar's file page: rows, file types, history, double-clicks, sorting.
class tst_FileBrowser : public QObject, MainWindowFixture {
    Q_OBJECT
    QString tree; // a small folder tree in the temporary home

    FileBrowser* files() const { return mdi->sideBar->files; }

    QStringList rows() const {
        QStringList names;
        for (int i = 0; i < files()->rows->totalRows(); ++i)
            names << files()->rows->row(i).name;
        return names;
    }

    // A name that isn't listed gives an invalid index, which doubleClick() reports. The index is
    // good only until another folder is listed.
    QModelIndex indexOf(const QString& name) const {
        const int row = rows().indexOf(name);
        return row < 0 ? QModelIndex() : files()->rows->index(row, 0);
    }

    // The main window shown and active, as a user has it.
    void showActive() {
        mdi->show();
        mdi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mdi));
    }

    // A click where the user clicks, then Enter where the key then goes.
    void clickThenEnter(QWidget* target, const QPoint& at) {
        // Enter goes to whatever has the focus after the click, not to the clicked widget, so a
        // click that fails to move the focus shows up.
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    void typeFolderAndEnter(const QString& path) {
        showActive();
        QComboBox* box = files()->cboPath;
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        // The line edit of an editable combo box passes its focus on to the box, so the box is the
        // focus widget even though the edit was clicked.
        QCOMPARE(QApplication::focusWidget(), box);
        // The typed path has to replace the one shown, not to be added to it.
        box->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Writes through the system calls, because these paths are raw bytes that a QString can't
    // carry unchanged.
    static void writeRaw(const QByteArray& path, const QByteArray& bytes) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }

    QStringList comboEntries() const {
        QStringList entries;
        for (int i = 0; i < files()->cboPath->count(); ++i)
            entries << files()->cboPath->itemText(i);
        return entries;
    }

    QStringList historyEntries() const {
        QStringList entries;
        for (QAction* item : files()->mnuPaths->actions())
            entries << item->text();
        return entries;
    }

    void doubleClick(const QString& name) {
        const QModelIndex index = indexOf(name);
        QVERIFY2(index.isValid(), qPrintable(name));
        // The signal is emitted directly, so the window need not be shown and no row has to be in
        // view.
        emit files()->ListView1->doubleClicked(index);
    }

    void startIn(const QString& folder) {
        // Written before the window is loaded, which is when the sidebar's setting has to be
        // there.
        SettingsStore::write("Apperance", "ShowSideBar", "1");
        loadMainWindow();
        files()->showFolder(folder);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
        tree = home.filePath("tree");
        QDir().mkpath(tree + "/sub/deeper");
        QDir().mkpath(tree + "/other");
        file("tree/notes.txt", "notes");
        // Has to be longer than the five bytes of notes.txt, because the sort by size relies on
        // it.
        file("tree/big.rtf", "{\\rtf1 big text, bigger than the notes}");
        file("tree/sub/inner.txt", "inner");
    }
    void init() { resetSettings(); }
    void cleanup() { deleteMainWindow(); }

    void rowsOfAFolderAndOfTheRoot() {
        startIn(tree);
        // The row for the parent comes first, then folders, then files, each group by name. The
        // root has no parent and so no such row.
        QCOMPARE(rows(), QStringList({"..", "other", "sub", "big.rtf", "notes.txt"}));
        files()->showFolder("/");
        QVERIFY(!rows().contains(".."));
    }

    void fileTypeFiltersFilesNotFolders() {
        startIn(tree);
        // The first file type is *.txt: it takes big.rtf off the list but leaves the folders,
        // which are still needed to walk the tree.
        files()->selectFileType(0);
        QCOMPARE(rows(), QStringList({"..", "other", "sub", "notes.txt"}));
        QCOMPARE(files()->pattern(), QString("*.txt"));
    }

    void doubleClickWalksFolders() {
        startIn(tree);
        doubleClick("sub");
        QCOMPARE(files()->shownFolder(), tree + "/sub");
        // Entering a folder by double-click also makes it the current folder of the process.
        QCOMPARE(QDir::currentPath(), tree + "/sub");
        QCOMPARE(files()->cboPath->currentText(), tree + "/sub");
        QCOMPARE(rows(), QStringList({"..", "deeper", "inner.txt"}));
        doubleClick("..");
        QCOMPARE(files()->shownFolder(), tree);
        QCOMPARE(files()->cboPath->currentText(), tree);
    }

    void doubleClickAfterTheHistoryMenu() {
        startIn(tree + "/sub");
        files()->showFolder(tree + "/other");
        // Back to sub through the History menu, then down and up by double-clicks.
        files()->mnuPaths->actions().at(historyEntries().indexOf(tree + "/sub"))->trigger();
        // The jump through the menu must also move the point from which double-clicks go on:
        // "deeper" is looked for in sub, and two steps up from there end at the tree.
        QCOMPARE(files()->shownFolder(), tree + "/sub");
        doubleClick("deeper");
        QCOMPARE(files()->shownFolder(), tree + "/sub/deeper");
        doubleClick("..");
        doubleClick("..");
        QCOMPARE(files()->shownFolder(), tree);
    }

    void historyHoldsEachFolderOnce() {
        startIn(tree);
        // Taken before the double-clicks, since they change the current folder of the process.
        const QString start = QDir::currentPath();
        doubleClick("sub");
        doubleClick("..");
        doubleClick("sub");
        // Lists the same folder again with another filter, which must not add it to the history a
        // second time.
        files()->selectFileType(0);
        QCOMPARE(comboEntries(), QStringList({start, tree, tree + "/sub"}));
        // The menu has its title at index 0, so each folder stands one place further down than in
        // the path box.
        QCOMPARE(historyEntries(), QStringList({"History", start, tree, tree + "/sub"}));
        // The title entry does nothing.
        files()->mnuPaths->actions().at(0)->trigger();
        QCOMPARE(files()->shownFolder(), tree + "/sub");
    }

    void historyComparesLetterCase() {
        // Needs a file system that keeps "sub" and "Sub" apart.
        QDir().mkpath(tree + "/Sub");
        startIn(tree + "/sub");
        files()->showFolder(tree + "/Sub");
        QVERIFY(comboEntries().contains(tree + "/sub"));
        QVERIFY(comboEntries().contains(tree + "/Sub"));
        // Other tests compare the exact rows of the tree, so the extra folder has to go.
        QDir(tree + "/Sub").removeRecursively();
    }

    void pathBoxEntryAndEnter() {
        startIn(tree);
        files()->showFolder(tree + "/sub");
        files()->cboPath->setCurrentIndex(comboEntries().indexOf(tree));
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so
        // the signal is sent by hand.
        emit files()->cboPath->activated(comboEntries().indexOf(tree));
        QCOMPARE(files()->shownFolder(), tree);
        typeFolderAndEnter(tree + "/other");
        QCOMPARE(files()->shownFolder(), tree + "/other");
        // The folder is empty, which leaves only the way up.
        QCOMPARE(rows(), QStringList{".."});
        QCOMPARE(comboEntries().constLast(), tree + "/other");
        QCOMPARE(QApplication::focusWidget(), files()->cboPath);
    }

    void typedFolderThatDoesNotExist() {
        ScriptedPrompt prompt;
        startIn(tree);
        typeFolderAndEnter(tree + "/nowhere");
        QCOMPARE(prompt.messages(), QStringList{"Path not found: " + tree + "/nowhere"});
        // A path that can't be shown leaves the list where it was and stays out of the history.
        QCOMPARE(files()->shownFolder(), tree);
        QVERIFY(!comboEntries().contains(tree + "/nowhere"));
    }

    void doubleClickOpensADocumentOnce() {
        ScriptedPrompt prompt;
        startIn(tree);
        doubleClick("notes.txt");
        // "Untitled: 1" is the document the window starts with, so the opened file is document 2.
        QCOMPARE(captions(), QStringList({"Untitled: 1", tree + "/notes.txt"}));
        QCOMPARE(document(2)->Text1->Text(), QString("notes"));
        QCOMPARE(mdi->recentFiles().captions(), QStringList{tree + "/notes.txt"});
        doubleClick("notes.txt");
        QCOMPARE(captions().size(), 2);
        // The second double-click finds the file open and unchanged: it gives a message and opens
        // nothing.
        QCOMPARE(prompt.messages(), QStringList{"Document already open and in the same state."});
    }

    void changedOpenDocumentIsReloadedOnYes() {
        ScriptedPrompt prompt;
        startIn(tree);
        doubleClick("notes.txt");
        // The unsaved text makes the open document differ from its file, so this time a question
        // comes instead of the message.
        document(2)->Text1->setSelText("typed ");
        prompt.queue(platform::MsgAnswer::Yes);
        doubleClick("notes.txt");
        QCOMPARE(prompt.last().title, QString("File alredy open!"));
        QCOMPARE(captions(), QStringList({"Untitled: 1", tree + "/notes.txt"}));
        // After Yes the text is read from the file again and "typed " is gone, in the same window.
        QCOMPARE(mdi->activeDocument()->Text1->Text(), QString("notes"));
    }

    void columnClickSortsWithTheUpRowOnTop() {
        startIn(tree);
        QHeaderView* header = files()->ListView1->header();
        emit header->sectionClicked(1);
        // By size, the folders come before the files and the 5 bytes of notes.txt before the
        // longer big.rtf.
        QCOMPARE(rows(), QStringList({"..", "other", "sub", "notes.txt", "big.rtf"}));
        emit header->sectionClicked(1);
        // A second click on the same column turns the whole order round, folders included; only
        // the row for the parent stays on top.
        QCOMPARE(rows(), QStringList({"..", "big.rtf", "notes.txt", "sub", "other"}));
        emit header->sectionClicked(0);
        // A click on another column starts ascending again. Folders and files are now mixed in
        // plain alphabetical order, unlike the first listing, which puts the folders first.
        QCOMPARE(rows(), QStringList({"..", "big.rtf", "notes.txt", "other", "sub"}));
        // A new folder keeps the chosen order.
        files()->showFolder(tree + "/sub");
        QCOMPARE(rows(), QStringList({"..", "deeper", "inner.txt"}));
    }

    void driveBoxFollowsTheShownFolder() {
        startIn(tree);
        QVERIFY(files()->Drive1->count() >= 1);
        QCOMPARE(files()->Drive1->itemData(0).toString(), QString("/"));
        // The volumes are rebuilt in the order of the drive box, so an index that VolumeList finds
        // is also a row of the box. Only the paths are filled in, as the names play no part here.
        QList<VolumeList::Volume> volumes;
        for (int i = 0; i < files()->Drive1->count(); ++i)
            volumes.append({QString(), files()->Drive1->itemData(i).toString()});
        // The drive of a folder chosen from the path list is shown, not chosen.
        files()->showFolder("/");
        emit files()->cboPath->activated(comboEntries().indexOf(tree));
        QCOMPARE(files()->Drive1->currentIndex(), VolumeList::indexOf(volumes, tree));
        QCOMPARE(files()->shownFolder(), tree);
        // Choosing the root drive shows its current folder: the process's own
        // when it lies on that drive, else the root.
        const QString current = QDir::currentPath();
        emit files()->Drive1->activated(0);
        const QString expected = VolumeList::indexOf(volumes, current) == 0 ? current : "/";
        QCOMPARE(files()->shownFolder(), expected);
        QCOMPARE(files()->cboPath->currentText(), expected);
    }

    void historyButtonShowsTheMenu() {
        startIn(tree);
        files()->cmdPathMenu->click();
        // click() has to come back while the menu is still open, or this line would not be
        // reached.
        QVERIFY(files()->mnuPaths->isVisible());
        QCOMPARE(files()->cmdPathMenu->toolTip(), QString("History"));
        files()->mnuPaths->hide();
    }

    void linkLoopCanBeWalkedWithoutEnd() {
        QDir().mkpath(tree + "/looped");
        // The link points to the folder that holds it, so the folder can be entered through it
        // again and again.
        QVERIFY(QFile::link(tree + "/looped", tree + "/looped/again"));
        startIn(tree + "/looped");
        for (int i = 0; i < 3; ++i)
            doubleClick("again");
        // The path grows by one step each time and is not resolved to the real folder; that is why
        // ".." goes back just one step.
        QCOMPARE(files()->shownFolder(), tree + "/looped/again/again/again");
        QCOMPARE(rows(), QStringList({"..", "again"}));
        doubleClick("..");
        QCOMPARE(files()->shownFolder(), tree + "/looped/again/again");
        QDir(tree + "/looped").removeRecursively();
    }

    // Enter on the list's current row does what a double-click does.
    void enterOnARowOpensIt() {
        ScriptedPrompt prompt;
        startIn(tree);
        showActive();
        QTreeView* list = files()->ListView1;
        // visualRect() is in the coordinates of the viewport, so the click is sent there and not
        // to the list itself.
        clickThenEnter(list->viewport(), list->visualRect(indexOf("sub")).center());
        QCOMPARE(files()->shownFolder(), tree + "/sub");
        // The row is looked up again, since the first Enter has replaced the whole list.
        clickThenEnter(list->viewport(), list->visualRect(indexOf("inner.txt")).center());
        QCOMPARE(captions(), QStringList({"Untitled: 1", tree + "/sub/inner.txt"}));
        QVERIFY(prompt.records.isEmpty());
    }

    // Names that are not UTF-8 show with U+FFFD; their bytes are kept, so
    // such a folder is entered and such a file opened.
    void namesThatAreNotUtf8() {
        ScriptedPrompt prompt;
        const QByteArray raw = QFile::encodeName(home.filePath("raw"));
        QDir().mkpath(home.filePath("raw"));
        // Made with mkdir() because the lone bytes e9 and e0 are not valid UTF-8, and QDir would
        // encode the name differently.
        QVERIFY(mkdir(raw + "/d\xe9j\xe0", 0700) == 0);
        writeRaw(raw + "/caf\xe9.txt", "coffee");
        writeRaw(raw + "/d\xe9j\xe0/inner.txt", "inner");
        startIn(home.filePath("raw"));
        // The bytes ef bf bd are U+FFFD in UTF-8, the sign shown in place of each byte that can't
        // be decoded.
        const QString cafe = QString::fromUtf8("caf\xef\xbf\xbd.txt");
        const QString deja = QString::fromUtf8("d\xef\xbf\xbdj\xef\xbf\xbd");
        QCOMPARE(rows(), QStringList({"..", deja, cafe}));
        // The shown name no longer holds the real bytes, so the file opens only if the row has
        // kept them.
        doubleClick(cafe);
        QCOMPARE(prompt.messages(), QStringList());
        QCOMPARE(captions(), QStringList({"Untitled: 1", home.filePath("raw/") + cafe}));
        QCOMPARE(document(2)->Text1->Text(), QString("coffee"));
        doubleClick(deja);
        QCOMPARE(rows(), QStringList({"..", "inner.txt"}));
        doubleClick("inner.txt");
        QCOMPARE(document(3)->Text1->Text(), QString("inner"));
        doubleClick("..");
        QCOMPARE(rows(), QStringList({"..", deja, cafe}));
        // Qt cannot name these files: they go by their bytes.
        ::unlink(raw + "/d\xe9j\xe0/inner.txt");
        ::rmdir(raw + "/d\xe9j\xe0");
        ::unlink(raw + "/caf\xe9.txt");
        // Succeeds only when the folder has been emptied, so it also confirms the removals above.
        QVERIFY(QDir(home.filePath("raw")).removeRecursively());
    }

    // A folder that has gone since it was listed is named; the nearest folder
    // above it is shown.
    void folderDeletedWhileShown() {
        ScriptedPrompt prompt;
        QDir().mkpath(tree + "/gone");
        startIn(tree + "/gone");
        QVERIFY(QDir(tree + "/gone").removeRecursively());
        // The way up starts from a folder that is gone: the message names that folder, and the
        // list shows the tree, the nearest one left.
        doubleClick("..");
        QCOMPARE(prompt.messages(), QStringList{"The folder no longer exists: " + tree + "/gone"});
        QCOMPARE(files()->shownFolder(), tree);
    }

    void unreadableFolderSaysWhy() {
        // Root may read a folder whatever its permissions, so no error would come.
        if (geteuid() == 0)
            QSKIP("root reads every folder");
        ScriptedPrompt prompt;
        QDir().mkpath(tree + "/closed");
        QFile::setPermissions(tree + "/closed", QFileDevice::Permissions());
        startIn(tree);
        doubleClick("closed");
        // The permissions are given back and the folder removed before the checks, because a
        // failing check would otherwise leave it in the shared tree.
        QFile::setPermissions(tree + "/closed", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        QDir(tree + "/closed").removeRecursively();
        QCOMPARE(prompt.messages(), QStringList{"Permission denied: " + tree + "/closed"});
        QCOMPARE(files()->shownFolder(), tree);
    }

    // In a narrow list every cell shows its whole text as its tool tip.
    void cellsCarryTheirTextAsToolTip() {
        startIn(tree);
        for (int column = 0; column < 3; ++column) {
            const QModelIndex cell = files()->rows->index(indexOf("notes.txt").row(), column);
            // An empty cell would match an empty tool tip, so each of the three columns must have
            // text first.
            QVERIFY(!cell.data(Qt::DisplayRole).toString().isEmpty());
            QCOMPARE(cell.data(Qt::ToolTipRole), cell.data(Qt::DisplayRole));
        }
    }
};

QTEST_MAIN(tst_FileBrowser)
#include "tst_FileBrowser.moc"
