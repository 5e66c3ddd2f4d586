/*
 * Drives the documents of a real main window through opening, saving, dropping, reverting,
 * duplicating and closing, and compares captions, tabs, the recent list, prompts and the bytes on
 * disk. Each case starts with a fresh window holding one blank document, "Untitled: 1", in slot 1,
 * so the first file opened takes slot 2 and the tab key "key2". A ScriptedPrompt in scope answers
 * the dialogs: answers are queued before the action that asks, are used in that order, and what
 * was asked is read from its records afterwards. With nothing queued, a dialog counts as
 * cancelled.
 */
#include "MainWindowFixture.h"
#include "RecentFileMenu.h"
#include "RecentFiles.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SettingsStore.h"
#include "frmMDI.h"
#include "frmNotePad.h"
#include "modFileIO.h"

#include <QAction>
#include <QMenu>

#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using platform::MsgAnswer;
using platform::ScriptedPrompt;
using Caller = modFileIO::OpenCaller;

// Opening, saving and dropping document files, with the already-open rules.
class tst_DocumentFiles : public QObject, MainWindowFixture {
    Q_OBJECT

private slots:
    // A failed check returns before the environment is changed, and Qt Test then runs none of the
    // cases, so no window is loaded on the real settings folders.
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }

    // The reset comes before the load because the window starts from the stored settings; the
    // other way round it could start with those of the case before.
    void init() {
        resetSettings();
        loadMainWindow();
    }

    // Qt Test calls this after a failed case too, so a check that returned early leaves no window
    // behind for the next one.
    void cleanup() { deleteMainWindow(); }

    void openCommandUsesTheDialogAndAddsToRecent() {
        ScriptedPrompt prompt;
        const QString path = file("open.txt", "text");
        // Queued before the command runs, as the command asks for the path at once.
        prompt.queue(path);
        modFileIO::OpenFileCommand();
        QCOMPARE(prompt.records.first().title, QString("Open File"));
        // For a file dialog the record's text holds the filters, as label and pattern in turn,
        // separated by bars.
        QCOMPARE(prompt.records.first().text, QString("Files (*.txt)|*.txt|All Files (*.*)|*.*"));
        QCOMPARE(captions(), QStringList({"Untitled: 1", path}));
        QCOMPARE(mdi->recentFiles().captions(), QStringList{path});
        // The tooltip has the full path and the tab only the name, so two files of the same name
        // can still be told apart.
        QCOMPARE(mdi->tabDocuments->tabToolTip(mdi->tabIndex("key2")), path);
        QCOMPARE(mdi->tabDocuments->tabText(mdi->tabIndex("key2")), QString("open.txt"));
    }

    void cancelledOpenDoesNothing() {
        ScriptedPrompt prompt;
        modFileIO::OpenFileCommand();
        QCOMPARE(captions(), QStringList{"Untitled: 1"});
    }

    // The first call opens the file without the already-open rules and the second goes through
    // them. Its false result means that no window was opened, and the caption count confirms it.
    void alreadyOpenUnchangedShowsNotice() {
        ScriptedPrompt prompt;
        const QString path = file("same.txt", "same");
        QVERIFY(modFileIO::OpenDocumentFile(path));
        QVERIFY(!modFileIO::openWithRules(path, Caller::OpenCommand));
        QCOMPARE(prompt.messages(), QStringList{"Document already open and in the same state."});
        QCOMPARE(prompt.last().icon, platform::MsgIcon::Information);
        QCOMPARE(captions().count(path), 1);
    }

    void alreadyOpenChanged_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Yes reloads") << int(MsgAnswer::Yes) << "on disk";
        QTest::newRow("No keeps the changes") << int(MsgAnswer::No) << "edited";
    }

    void alreadyOpenChanged() {
        QFETCH(int, answer);
        QFETCH(QString, expected);
        ScriptedPrompt prompt;
        const QString path = file("changed.txt", "on disk");
        QVERIFY(modFileIO::OpenDocumentFile(path));
        // Slot 2 is the file just opened. The new text makes it a changed document, which turns
        // the plain notice of the case above into a question.
        document(2)->Text1->setText("edited");
        prompt.queue(MsgAnswer(answer));
        // The result is false for Yes as well as for No, since neither opens a new window; only
        // the text compared below tells a reload from a refusal.
        QVERIFY(!modFileIO::openWithRules(path, Caller::OpenCommand));
        QCOMPARE(prompt.messages().size(), 1); // no save question for the reloaded one
        QCOMPARE(prompt.last().title, QString("File alredy open!"));
        QCOMPARE(prompt.last().text,
                 "The text in [" + path + "] has changed.\r\nReload file and loose changes?");
        QCOMPARE(prompt.last().defaultButton, 1);
        frmNotePad* open = mdi->findOpenDocument(path);
        QVERIFY(open);
        QCOMPARE(open->Text1->Text(), expected);
        QCOMPARE(captions().count(path), 1);
    }

    // Needs a file system that tells upper from lower case. There the two names are two files, so
    // a search for open documents that ignored case would wrongly refuse the second.
    void pathInOtherCaseGetsItsOwnWindow() {
        const QString lower = file("case.txt", "lower");
        const QString upper = file("CASE.txt", "upper");
        QVERIFY(modFileIO::openWithRules(lower, Caller::OpenCommand));
        QVERIFY(modFileIO::openWithRules(upper, Caller::OpenCommand));
        QCOMPARE(captions(), QStringList({"Untitled: 1", lower, upper}));
    }

    // The list is worked through in order: the folder is skipped, a opens, b is already open and
    // gives the notice, and c is not reached. The captions show b before a because b was opened
    // first.
    void dropStopsAtTheFirstOpenFile() {
        ScriptedPrompt prompt;
        const QString a = file("a.txt", "a"), b = file("b.txt", "b"), c = file("c.txt", "c");
        QVERIFY(modFileIO::OpenDocumentFile(b));
        mdi->openDroppedFiles({home.path(), a, b, c}); // the folder is passed over
        QCOMPARE(captions(), QStringList({"Untitled: 1", b, a}));
        QCOMPARE(prompt.messages(), QStringList{"Document already open and in the same state."});
    }

    void badInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty file") << QByteArray() << "";
        // The byte E9 followed by a space is not valid UTF-8, so the text has to be read as
        // Windows-1252, where E9 is é and 80 is the euro sign.
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80") << QString::fromUtf8("café €");
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("café");
        // The literal is split after \x7f because the E that follows is itself a hex digit and
        // would join the escape. The length is given because the zero bytes would otherwise end
        // the array early.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x00\x00\xff\xfe",
                                              10)
                                << QString();
    }

    void badInput() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        ScriptedPrompt prompt;
        const QString path = file("input.bin", bytes);
        QVERIFY(modFileIO::OpenDocumentFile(path));
        frmNotePad* opened = mdi->findOpenDocument(path);
        QVERIFY(opened);
        QVERIFY(!opened->isChanged());
        // A null expected text means that the row makes no claim about what is shown, as for the
        // binary row. That row still has to open, count as unchanged and leave its file alone.
        if (!expected.isNull() || bytes.isEmpty())
            QCOMPARE(opened->Text1->Text(), expected);
        QVERIFY(opened->closeDocument()); // closing asks nothing and writes nothing
        QVERIFY(prompt.messages().isEmpty());
        QCOMPARE(contents(path), bytes);
    }

    void unreadablePathsAreReported_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "missing.txt";
        QTest::newRow("folder") << ".";
        // This device never reaches an end of file, so it has to be refused before any attempt to
        // read it whole.
        QTest::newRow("device") << "/dev/zero";
    }

    void unreadablePathsAreReported() {
        QFETCH(QString, path);
        ScriptedPrompt prompt;
        // The relative rows are placed in the temporary home. The "." row becomes the home path
        // followed by "/.", and the message has to repeat that path as it was given.
        const QString full = QDir::isAbsolutePath(path) ? path : QDir(home.path()).filePath(path);
        QVERIFY(!modFileIO::OpenDocumentFile(full));
        QCOMPARE(prompt.messages(), QStringList{"Can't open file: " + full});
        QCOMPARE(prompt.last().icon, platform::MsgIcon::None);
        QCOMPARE(captions(), QStringList{"Untitled: 1"});
        // Counts the documents themselves besides the captions, so a window made for the failed
        // file and then forgotten would show.
        QCOMPARE(mdi->documents().count(), 1);
    }

    // A new document is written with LF line ends and one final line break;
    // opening and saving it again changes nothing.
    void saveAddsAFinalLineBreakOnlyWhenMissing() {
        ScriptedPrompt prompt;
        const QString path = home.filePath("lines.txt");
        frmNotePad* doc = document(1);
        // The editor holds CR LF between lines, so this text checks both the change to LF and the
        // added final break: "one\r\ntwo" is written as "one\ntwo\n".
        doc->Text1->setText("one\r\ntwo");
        prompt.queue(path);
        doc->SaveFile();
        QCOMPARE(prompt.last().title, QString("Save File"));
        QCOMPARE(contents(path), QByteArray("one\ntwo\n"));
        QCOMPARE(doc->caption(), path);
        QCOMPARE(doc->Text1->Tag(), QString("docUnchanged"));
        QVERIFY(mdi->recentFiles().captions().isEmpty()); // Save leaves the list alone
        // Closed first, so that the search by path below finds the window loaded from disk and not
        // the one that has just been saved.
        doc->closeDocument();
        QVERIFY(modFileIO::OpenDocumentFile(path));
        mdi->findOpenDocument(path)->SaveFile();
        QCOMPARE(contents(path), QByteArray("one\ntwo\n"));
    }

    void failedSaveKeepsTheDocument() {
        ScriptedPrompt prompt;
        frmNotePad* doc = document(1);
        doc->Text1->setText("precious");
        // The parent folder does not exist, so the write fails whatever rights the user has.
        const QString path = home.filePath("no-such-folder/out.txt");
        prompt.queue(path);
        doc->SaveFile();
        QCOMPARE(prompt.last().icon, platform::MsgIcon::Warning);
        QCOMPARE(prompt.last().text, "Can't save file: " + path + "\r\nNo such file or directory");
        QCOMPARE(doc->caption(), QString("Untitled: 1"));
        QVERIFY(doc->isChanged());
        QVERIFY(!QFile::exists(path));
        // Yes in the close question with a failing write keeps the window.
        prompt.queue(MsgAnswer::Yes);
        // The document kept its untitled name, so saving on close asks for a path again; this
        // second answer fails like the first.
        prompt.queue(path);
        QVERIFY(!doc->closeDocument());
        QCOMPARE(doc->Text1->Text(), QString("precious"));
    }

    void saveOverAFolderKeepsTheFolder() {
        ScriptedPrompt prompt;
        QDir(home.path()).mkdir("folder");
        const QString path = home.filePath("folder");
        document(1)->Text1->setText("x");
        prompt.queue(path);
        document(1)->SaveFile();
        // A save that removed or replaced whatever stood at the path would lose the folder. The
        // document must also stay changed, as nothing was written.
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(document(1)->isChanged());
    }

    // Saving renames a document's tab; the selected tab stays the active document's.
    void saveAllKeepsTheActiveTabSelected() {
        const QString first = file("first.txt", "1"), second = file("second.txt", "2");
        QVERIFY(modFileIO::OpenDocumentFile(first));
        QVERIFY(modFileIO::OpenDocumentFile(second));
        // All three documents are edited, the untitled one included. It is the only one without a
        // path, so a single queued answer is enough for the whole Save All.
        for (frmNotePad* doc : mdi->openDocuments())
            doc->Text1->setText("edited");
        frmNotePad* active = mdi->findOpenDocument(first);
        // Brings the first file to the front although the second was opened last, so the active
        // tab is neither the newest nor the one that gets renamed.
        mdi->showDocument(active);
        QCOMPARE(mdi->activeDocument(), active);
        ScriptedPrompt prompt;
        prompt.queue(home.filePath("untitled.txt"));
        active->mnuFile->findChild<QAction*>("mnuFileSaveAll")->trigger();
        QCOMPARE(contents(second), QByteArray("edited")); // "2" had no final line break
        QCOMPARE(mdi->tabDocuments->tabText(mdi->tabIndex("key1")), QString("untitled.txt"));
        // The tab of key1 has just changed its text; an update that also selected the tab it
        // renamed would fail here.
        QCOMPARE(mdi->tabDocuments->currentIndex(), mdi->tabIndex(active->tabKey()));
    }

    // Save As differs from Save in adding the path to the recent list, but only after a name was
    // chosen: the cancelled first call leaves the list empty.
    void saveAsAddsToRecentUnlessCancelled() {
        ScriptedPrompt prompt;
        frmNotePad* doc = document(1);
        doc->Text1->setText("x");
        doc->mnuSaveAs_Click(); // cancelled
        QCOMPARE(prompt.last().defaultName, QString("Untitled.txt"));
        QVERIFY(mdi->recentFiles().captions().isEmpty());
        const QString path = home.filePath("saveas.txt");
        prompt.queue(path);
        doc->mnuSaveAs_Click();
        QCOMPARE(mdi->recentFiles().captions(), QStringList{path});
        QCOMPARE(doc->caption(), path);
    }

    void rtfIsSavedAsRtf() {
        const QString path = file("styled.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello "
                                                "{\\b bold}\\par World}");
        QVERIFY(modFileIO::OpenDocumentFile(path));
        mdi->findOpenDocument(path)->SaveFile();
        QVERIFY(contents(path).startsWith("{\\rtf1"));
        // A separate box reads the file, so the check rests on what was written and not on what
        // the window still holds. The \par mark comes back as CR LF in the plain text.
        RichTextBox reread;
        QVERIFY(reread.LoadFile(path));
        QCOMPARE(reread.Text(), QString("Hello bold\r\nWorld"));
    }

    void revertReloadsAndCountsAsChanged() {
        ScriptedPrompt prompt;
        const QString path = file("revert.txt", "original");
        QVERIFY(modFileIO::OpenDocumentFile(path));
        frmNotePad* doc = mdi->findOpenDocument(path);
        doc->Text1->setText("changed");
        // Setting the text is what enabled the command; it is disabled again after the reload.
        QVERIFY(doc->mnuRevertToSaved->isEnabled());
        prompt.queue(MsgAnswer::Yes);
        doc->mnuRevertToSaved_Click();
        QCOMPARE(doc->Text1->Text(), QString("original"));
        QVERIFY(!doc->mnuRevertToSaved->isEnabled());
        // The document counts as changed even though its text now equals the file, so closing it
        // would ask.
        QVERIFY(doc->isChanged());
        QCOMPARE(prompt.last().text, "The text in [" + path +
                                         "] has changed.\r\nDo you want to reload file and "
                                         "loose changes?");
    }

    // The copy takes the next untitled number and counts as changed, because its text is in no
    // file. The last check makes sure that no work file stays in the temporary folder.
    void duplicateMakesAChangedUntitledCopy() {
        document(1)->Text1->setText("copy me\r\nplease");
        mdi->dupeWindow();
        QCOMPARE(captions(), QStringList({"Untitled: 1", "Untitled: 2"}));
        QCOMPARE(document(2)->Text1->Text(), QString("copy me\r\nplease"));
        QVERIFY(document(2)->isChanged());
        QVERIFY(!QFile::exists(modFileIO::TempFolder() + "/zedwork.tmp"));
    }

    void insertFile() {
        ScriptedPrompt prompt;
        const QString path = file("insert.txt", "in\nserted");
        document(1)->Text1->setText("[]");
        // Puts the caret between the brackets, so the result shows that the text went in at the
        // caret and replaced nothing. The file's LF becomes the editor's CR LF.
        document(1)->Text1->setSelStart(1);
        prompt.queue(path);
        modFileIO::InsertFileCommand();
        QCOMPARE(document(1)->Text1->Text(), QString("[in\r\nserted]"));
        prompt.queue(home.filePath("missing.txt"));
        modFileIO::InsertFileCommand();
        QCOMPARE(prompt.last().title, QString("Error!"));
        QCOMPARE(prompt.last().text, "Error opening " + home.filePath("missing.txt"));
    }

    // A drop on the text loads the file into the same window, which takes over its name, unlike a
    // drop on the main window, which opens new ones. The document counts as changed all the same.
    void dropOnTheText() {
        ScriptedPrompt prompt;
        const QString path = file("dropped.txt", "dropped");
        frmNotePad* doc = document(1);
        doc->dropFileOnText(home.path()); // a folder is ignored
        QCOMPARE(doc->caption(), QString("Untitled: 1"));
        doc->dropFileOnText(path);
        QCOMPARE(doc->Text1->Text(), QString("dropped"));
        QCOMPARE(doc->caption(), path);
        QCOMPARE(mdi->tabDocuments->tabText(mdi->tabIndex("key1")), QString("dropped.txt"));
        QCOMPARE(mdi->tabDocuments->tabToolTip(mdi->tabIndex("key1")), path);
        QVERIFY(doc->isChanged());
        QCOMPARE(mdi->recentFiles().captions(), QStringList{path});
        // A file that cannot be opened is reported before the text is touched, so the earlier
        // content stays.
        doc->dropFileOnText(home.filePath("gone.txt"));
        QCOMPARE(prompt.messages(), QStringList{"Can't open file: " + home.filePath("gone.txt")});
        QCOMPARE(doc->Text1->Text(), QString("dropped"));
    }

    void documentRecentItemOpensWithTheRules() {
        ScriptedPrompt prompt;
        const QString held = file("held.txt", "held"), other = file("other.txt", "other");
        QVERIFY(modFileIO::OpenDocumentFile(held));
        frmNotePad* menuWindow = mdi->findOpenDocument(held);
        // Enabled by hand, since this document has no changes; otherwise the check below could not
        // tell that choosing a recent file disables it.
        menuWindow->mnuRevertToSaved->setEnabled(true);
        mdi->recentFiles().AddRecentFile(other);
        menuWindow->mnuRecentFile->item(1)->trigger();
        QCOMPARE(captions(), QStringList({"Untitled: 1", held, other}));
        QVERIFY(!menuWindow->mnuRevertToSaved->isEnabled());
        menuWindow->mnuRecentFile->item(1)->trigger(); // open now: the notice
        QCOMPARE(prompt.messages(), QStringList{"Document already open and in the same state."});
    }

    // The windows are asked in order. The first is changed and closes unsaved on No, the second is
    // unchanged and closes without a question, and the third is kept by Cancel: two questions and
    // one window left.
    void closeAllAsksEachWindow() {
        ScriptedPrompt prompt;
        mdi->NewDocument();
        mdi->NewDocument();
        document(1)->Text1->setText("one");
        document(3)->Text1->setText("three");
        prompt.queue(MsgAnswer::No);
        prompt.queue(MsgAnswer::Cancel);
        document(2)->mnuFile->findChild<QAction*>("mnuCloseAll")->trigger();
        QCOMPARE(captions(), QStringList{"Untitled: 3"});
        QCOMPARE(prompt.messages().size(), 2);
    }

    // The name is what follows the last slash: all of the text when there is none, as in an
    // untitled caption, and nothing when the path ends in one.
    void fileNamePart_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "/home/a/b.txt"
                              << "b.txt";
        QTest::newRow("bare") << "Untitled: 3"
                              << "Untitled: 3";
        QTest::newRow("trailing") << "/home/"
                                  << "";
    }

    void fileNamePart() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(modFileIO::FileNamePart(path), name);
    }
};

// Makes a main function with the QApplication that widgets need. The include below is required
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(tst_DocumentFiles)
#include "tst_DocumentFiles.moc"
