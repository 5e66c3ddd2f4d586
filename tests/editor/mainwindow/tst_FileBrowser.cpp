#include "FileBrowser.h"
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
#include <QTreeWidget>
#include <QtTest>

using platform::ScriptedPrompt;

// The sidebar's file page: rows, file types, history, double-clicks, sorting.
class tst_FileBrowser : public QObject, MainWindowFixture {
    Q_OBJECT
    QString tree; // a small folder tree in the temporary home

    FileBrowser* files() const { return mdi->sideBar->files; }

    QStringList rows() const {
        QStringList names;
        for (int i = 0; i < files()->ListView1->topLevelItemCount(); ++i)
            names << files()->ListView1->topLevelItem(i)->text(0);
        return names;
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
        QTreeWidget* list = files()->ListView1;
        const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        emit list->itemDoubleClicked(found.at(0), 0);
    }

    void startIn(const QString& folder) {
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
        file("tree/big.rtf", "{\\rtf1 big text, bigger than the notes}");
        file("tree/sub/inner.txt", "inner");
    }
    void init() { resetSettings(); }
    void cleanup() { deleteMainWindow(); }

    void rowsOfAFolderAndOfTheRoot() {
        startIn(tree);
        QCOMPARE(rows(), QStringList({"..", "other", "sub", "big.rtf", "notes.txt"}));
        files()->showFolder("/");
        QVERIFY(!rows().contains(".."));
    }

    void fileTypeFiltersFilesNotFolders() {
        startIn(tree);
        files()->selectFileType(0);
        QCOMPARE(rows(), QStringList({"..", "other", "sub", "notes.txt"}));
        QCOMPARE(files()->pattern(), QString("*.txt"));
    }

    void doubleClickWalksFolders() {
        startIn(tree);
        doubleClick("sub");
        QCOMPARE(files()->shownFolder(), tree + "/sub");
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
        QCOMPARE(files()->shownFolder(), tree + "/sub");
        doubleClick("deeper");
        QCOMPARE(files()->shownFolder(), tree + "/sub/deeper");
        doubleClick("..");
        doubleClick("..");
        QCOMPARE(files()->shownFolder(), tree);
    }

    void historyHoldsEachFolderOnce() {
        startIn(tree);
        const QString start = QDir::currentPath();
        doubleClick("sub");
        doubleClick("..");
        doubleClick("sub");
        files()->selectFileType(0);
        QCOMPARE(comboEntries(), QStringList({start, tree, tree + "/sub"}));
        QCOMPARE(historyEntries(), QStringList({"History", start, tree, tree + "/sub"}));
        // The title entry does nothing.
        files()->mnuPaths->actions().at(0)->trigger();
        QCOMPARE(files()->shownFolder(), tree + "/sub");
    }

    void historyComparesLetterCase() {
        QDir().mkpath(tree + "/Sub");
        startIn(tree + "/sub");
        files()->showFolder(tree + "/Sub");
        QVERIFY(comboEntries().contains(tree + "/sub"));
        QVERIFY(comboEntries().contains(tree + "/Sub"));
        QDir(tree + "/Sub").removeRecursively();
    }

    void pathBoxEntryAndEnter() {
        startIn(tree);
        files()->showFolder(tree + "/sub");
        files()->cboPath->setCurrentIndex(comboEntries().indexOf(tree));
        emit files()->cboPath->activated(comboEntries().indexOf(tree));
        QCOMPARE(files()->shownFolder(), tree);
        files()->cboPath->setEditText(tree + "/other");
        QTest::keyClick(files()->cboPath->lineEdit(), Qt::Key_Return);
        QCOMPARE(files()->shownFolder(), tree + "/other");
        QCOMPARE(rows(), QStringList{".."});
    }

    void typedFolderThatDoesNotExist() {
        ScriptedPrompt prompt;
        startIn(tree);
        files()->cboPath->setEditText(tree + "/nowhere");
        QTest::keyClick(files()->cboPath->lineEdit(), Qt::Key_Return);
        QCOMPARE(prompt.messages(), QStringList{"Path not found: " + tree + "/nowhere"});
        QCOMPARE(files()->shownFolder(), tree);
        QVERIFY(!comboEntries().contains(tree + "/nowhere"));
    }

    void doubleClickOpensADocumentOnce() {
        ScriptedPrompt prompt;
        startIn(tree);
        doubleClick("notes.txt");
        QCOMPARE(captions(), QStringList({"Untitled: 1", tree + "/notes.txt"}));
        QCOMPARE(document(2)->Text1->Text(), QString("notes"));
        QCOMPARE(mdi->recentFiles().captions(), QStringList{tree + "/notes.txt"});
        doubleClick("notes.txt");
        QCOMPARE(captions().size(), 2);
        QCOMPARE(prompt.messages(), QStringList{"Document already open and in the same state."});
    }

    void changedOpenDocumentIsReloadedOnYes() {
        ScriptedPrompt prompt;
        startIn(tree);
        doubleClick("notes.txt");
        document(2)->Text1->setSelText("typed ");
        prompt.queue(platform::MsgAnswer::Yes);
        doubleClick("notes.txt");
        QCOMPARE(prompt.last().title, QString("File alredy open!"));
        QCOMPARE(captions(), QStringList({"Untitled: 1", tree + "/notes.txt"}));
        QCOMPARE(mdi->activeDocument()->Text1->Text(), QString("notes"));
    }

    void columnClickSortsWithTheUpRowOnTop() {
        startIn(tree);
        QHeaderView* header = files()->ListView1->header();
        emit header->sectionClicked(1);
        QCOMPARE(rows(), QStringList({"..", "other", "sub", "notes.txt", "big.rtf"}));
        emit header->sectionClicked(1);
        QCOMPARE(rows(), QStringList({"..", "big.rtf", "notes.txt", "sub", "other"}));
        emit header->sectionClicked(0);
        QCOMPARE(rows(), QStringList({"..", "big.rtf", "notes.txt", "other", "sub"}));
        // A new folder keeps the chosen order.
        files()->showFolder(tree + "/sub");
        QCOMPARE(rows(), QStringList({"..", "deeper", "inner.txt"}));
    }

    void driveBoxFollowsTheShownFolder() {
        startIn(tree);
        QVERIFY(files()->Drive1->count() >= 1);
        QCOMPARE(files()->Drive1->itemData(0).toString(), QString("/"));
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
        QVERIFY(files()->mnuPaths->isVisible());
        QCOMPARE(files()->cmdPathMenu->toolTip(), QString("History"));
        files()->mnuPaths->hide();
    }

    void linkLoopCanBeWalkedWithoutEnd() {
        QDir().mkpath(tree + "/looped");
        QVERIFY(QFile::link(tree + "/looped", tree + "/looped/again"));
        startIn(tree + "/looped");
        for (int i = 0; i < 3; ++i)
            doubleClick("again");
        QCOMPARE(files()->shownFolder(), tree + "/looped/again/again/again");
        QCOMPARE(rows(), QStringList({"..", "again"}));
        doubleClick("..");
        QCOMPARE(files()->shownFolder(), tree + "/looped/again/again");
        QDir(tree + "/looped").removeRecursively();
    }
};

QTEST_MAIN(tst_FileBrowser)
#include "tst_FileBrowser.moc"
