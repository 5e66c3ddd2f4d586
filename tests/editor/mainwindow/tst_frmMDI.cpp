/*
 * Drives a real main window through start-up, editing, saving and closing, and checks its
 * documents, menus and stored settings. Each test calls start(), which loads the window through
 * the fixture, and then works on documents by slot number. ScriptedPrompt answers questions and
 * file dialogs from a queue and records them, so answers must be queued before the action that
 * asks. The ended counter shows whether the program's end was reported, and init() and cleanup()
 * give each test fresh settings and a new window.
 */
#include "DocumentTable.h"
#include "MainWindowFixture.h"
#include "RecentFileMenu.h"
#include "RecentFiles.h"
#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SettingsStore.h"
#include "UserInput.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using platform::MsgAnswer;
using platform::ScriptedPrompt;

// The main window's start-up, its document commands and the way it ends.
class tst_frmMDI : public QObject, MainWindowFixture {
    Q_OBJECT
    int ended = 0;

    // Settings and prompts that matter during start-up must be set up before this call. Without an
    // argument the window opens just the untitled document.
    void start(const QString& commandLine = QString()) {
        loadMainWindow(commandLine, [this] { ++ended; });
    }

    static void type(frmNotePad* document, const QString& text) {
        // Goes in through the selection, as an edit would, which marks the document as changed;
        // several tests rely on that to provoke the save question.
        document->Text1->setSelText(text);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }

    void init() {
        resetSettings();
        ended = 0;
    }

    // Qt Test runs this even after a failed check has left the test early, so no window survives
    // into the next test.
    void cleanup() { deleteMainWindow(); }

    void startsWithUntitledOneAndDefaults() {
        start();
        QCOMPARE(captions(), QStringList{"Untitled: 1"});
        QCOMPARE(mdi->windowTitle(), QString("Vantu Quillo"));
        // Stored places are in units of 1/1440 inch, and this is the number of units per pixel. At
        // 96 dpi it is 15, so 1000 becomes 67 pixels and a width of 8500 becomes 567.
        const double tpp = 1440.0 / mdi->logicalDpiX();
        QCOMPARE(mdi->pos(), QPoint(qRound(1000 / tpp), qRound(1000 / tpp)));
        QCOMPARE(mdi->size(), QSize(qRound(8500 / tpp), qRound(6500 / tpp)));
        QVERIFY(mdi->tbToolBar->isHidden());
        QVERIFY(mdi->SBarMain->isHidden());
        QVERIFY(mdi->tbaDocuments->isHidden());
        QVERIFY(mdi->picSideBar->isHidden());
        QCOMPARE(mdi->printSettings.Footer, QString("***** END DOCUMENT *****\r\n^P"));
        QCOMPARE(mdi->tabDocuments->count(), 1);
        // The document's menus stand in for the frame's own File menu.
        QCOMPARE(mdi->menuBar()->actions().size(), 8);
    }

    void commandLineFileTakesSlotTwo() {
        const QString path = file("hello.txt", "hello\r\nworld");
        start(path);
        // The untitled document keeps slot 1 and the file is added behind it. Loading must neither
        // mark the file as changed nor skip the recent list.
        QCOMPARE(captions(), QStringList({"Untitled: 1", path}));
        QCOMPARE(document(2)->Text1->Text(), QString("hello\r\nworld"));
        QVERIFY(!document(2)->isChanged());
        QCOMPARE(mdi->recentFiles().captions(), QStringList{path});
    }

    void unreadableCommandLineIsReported() {
        // Has to exist before start(), because the message appears while the window is loading.
        ScriptedPrompt prompt;
        // The quotes are part of the argument and must show up unchanged in the message.
        const QString path = home.filePath("\"missing.txt\"");
        start(path);
        QCOMPARE(prompt.messages(), QStringList{"Can't open file: " + path});
        QCOMPARE(captions(), QStringList{"Untitled: 1"});
        QVERIFY(mdi->recentFiles().captions().isEmpty());
    }

    void lowestFreeSlotIsReused() {
        start();
        mdi->NewDocument();
        QCOMPARE(captions(), QStringList({"Untitled: 1", "Untitled: 2"}));
        frmNotePad* first = document(1);
        QVERIFY(first->closeDocument());
        QCOMPARE(mdi->tabDocuments->count(), 1);
        mdi->NewDocument();
        QCOMPARE(captions(), QStringList({"Untitled: 1", "Untitled: 2"}));
        // Comparing pointers shows that closing leaves the window object in its slot. Text and
        // undo history must therefore be cleared on reuse, or the old document would show through.
        QCOMPARE(document(1), first); // the slot's window is loaded again
        QCOMPARE(mdi->documents().count(), 2);
        QVERIFY(first->Text1->Text().isEmpty());
        QCOMPARE(first->history.UndoStack.size(), 1); // the empty text of its activation
        QVERIFY(!first->mnuUndo->isEnabled());
    }

    void closeQuestion_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QList<int>>("answers"); // MsgAnswer values, one per question
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");
        QTest::newRow("untouched closes silently") << false << QList<int>{} << 0 << true;
        QTest::newRow("No closes unsaved") << true << QList<int>{int(MsgAnswer::No)} << 1 << true;
        QTest::newRow("Cancel keeps it")
            << true << QList<int>{int(MsgAnswer::Cancel)} << 1 << false;
        QTest::newRow("Yes with the dialog cancelled keeps it")
            << true << QList<int>{int(MsgAnswer::Yes)} << 1 << false;
    }

    void closeQuestion() {
        QFETCH(bool, typed);
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, closed);
        ScriptedPrompt prompt;
        for (int answer : answers)
            prompt.queue(MsgAnswer(answer));
        start();
        if (typed)
            type(document(1), "x");
        QCOMPARE(document(1)->closeDocument(), closed);
        // Only message boxes count here; file dialogs are found in records but not in messages().
        QCOMPARE(prompt.messages().size(), questions);
        if (questions > 0) {
            QCOMPARE(prompt.records.first().text,
                     QString("The text in [Untitled: 1] has changed.\r\nDo you want to save "
                             "the changes?"));
            QCOMPARE(prompt.records.first().icon, platform::MsgIcon::Warning);
            QCOMPARE(prompt.records.first().buttons, platform::MsgButtons::YesNoCancel);
        }
        QCOMPARE(mdi->documents().AnyDocumentOpen(), !closed);
        QCOMPARE(mdi->tabDocuments->count(), closed ? 0 : 1);
    }

    void typedAndDeletedStillAsks() {
        ScriptedPrompt prompt;
        start();
        type(document(1), "x");
        // The text is empty again, as at the start, yet the document still counts as changed: the
        // change mark is not worked out by comparing texts.
        document(1)->Text1->setText(QString());
        prompt.queue(MsgAnswer::Cancel);
        QVERIFY(!document(1)->closeDocument());
        prompt.queue(MsgAnswer::No);
        QVERIFY(document(1)->closeDocument()); // asks again
        QCOMPARE(prompt.messages().size(), 2);
    }

    void yesSavesUntitledThroughTheDialog() {
        ScriptedPrompt prompt;
        start();
        type(document(1), "saved text");
        const QString path = home.filePath("yes.txt");
        // Answers are used up in order: Yes for the question, then the path for the dialog it
        // opens.
        prompt.queue(MsgAnswer::Yes);
        prompt.queue(path);
        QVERIFY(document(1)->closeDocument());
        // The dialog came after the question, so its record is the last one.
        QCOMPARE(prompt.records.last().defaultName, QString("untitled.txt"));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The typed text has no line break; saving adds the final one.
        QCOMPARE(saved.readAll(), QByteArray("saved text\n")); // a new document: LF line ends
    }

    void cancelDuringExitKeepsEveryWindow() {
        ScriptedPrompt prompt;
        start();
        mdi->NewDocument();
        mdi->NewDocument();
        type(document(1), "one");
        type(document(2), "two");
        const QString path = home.filePath("exit-one.txt");
        prompt.queue(MsgAnswer::Yes);
        prompt.queue(path);
        // The second document's question gets the Cancel. This must stop the whole exit, so even
        // the first document, already saved, keeps its window under its new caption.
        prompt.queue(MsgAnswer::Cancel);
        QVERIFY(!mdi->close());
        QCOMPARE(captions(), QStringList({path, "Untitled: 2", "Untitled: 3"}));
        QVERIFY(QFile::exists(path)); // answered Yes before the Cancel
        QCOMPARE(ended, 0);
        // The window's place is written only by a completed exit, so nothing may be stored yet.
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "Settings", "MainLeft"), QString());

        // Exit again: the saved one no longer asks, the other asks again.
        prompt.queue(MsgAnswer::No);
        QVERIFY(mdi->close());
        // Two questions from the first attempt plus one now. The saved first document and the
        // untouched third one do not ask.
        QCOMPARE(prompt.messages().size(), 3);
        QVERIFY(!mdi->documents().AnyDocumentOpen());
        QCOMPARE(ended, 1);
        QVERIFY(!SettingsStore::ReadSetting("Vantu Quillo", "Settings", "MainLeft").isEmpty());
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "Print", "gLeftMargin"), QString("25"));
    }

    void frameExitStoresNothing() {
        start();
        QVERIFY(document(1)->closeDocument());
        // With the last document gone its eight menus give way to the frame's single one.
        QCOMPARE(mdi->menuBar()->actions().size(), 1); // the frame's own File menu
        // Ends the program without storing the window's place, unlike close(), which the exit test
        // above uses.
        mdi->exitAtOnce();
        QCOMPARE(ended, 1);
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "Settings", "MainLeft"), QString());
    }

    void recentFilesShowInBothMenus() {
        const QString a = file("a.txt", "a");
        start();
        mdi->recentFiles().AddRecentFile(a);
        QVERIFY(mdi->mnuRecentFile->item(0)->isVisible());
        // Item 1 carries the path in its data; items without a file stay hidden.
        QCOMPARE(mdi->mnuRecentFile->item(1)->data().toString(), a);
        QVERIFY(!mdi->mnuRecentFile->item(2)->isVisible());
        QVERIFY(!mdi->mnuRecentFile->item(5)->isVisible());
        QCOMPARE(document(1)->mnuRecentFile->item(1)->data().toString(), a);
        // The frame's item opens without the already-open check.
        document(1)->closeDocument();
        mdi->mnuRecentFile->item(1)->trigger();
        QCOMPARE(captions(), QStringList{a});
    }

    void ctrlZUndoesEvenWhenTheMenuIsOff() {
        start();
        QWidget* editor = keyTarget(document(1)->Text1);
        QTest::keyClicks(editor, "ab");
        QCOMPARE(document(1)->Text1->Text(), QString("ab"));
        document(1)->mnuUndo->setEnabled(false);
        // With Shift held the key must do nothing; without this check an undo bound too loosely
        // would go unnoticed.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(document(1)->Text1->Text(), QString("ab"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        // Each typed character is its own undo step, so one undo takes back the "b" alone.
        QCOMPARE(document(1)->Text1->Text(), QString("a"));
        QVERIFY(document(1)->mnuRedo->isEnabled());
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(document(1)->Text1->Text(), QString("ab"));
        QCOMPARE(document(1)->Text1->SelStart(), 2);
        QVERIFY(document(1)->isChanged());
    }

    void deleteTakesALineBreakWhole() {
        start();
        RichTextBox* box = document(1)->Text1;
        box->setText("ab\r\ncd");
        box->setFocus();
        // Position 2 is right before the line break. Deleting must take CR and LF together, as
        // removing one would leave half a break behind.
        box->setSelStart(2);
        document(1)->mnuEditDelete_Click();
        QCOMPARE(box->Text(), QString("abcd"));
        box->setSelStart(4);
        // At the end of the text there is nothing to delete, and the text stays as it is.
        document(1)->mnuEditDelete_Click();
        QCOMPARE(box->Text(), QString("abcd"));
        document(1)->mnuSelectAll_Click();
        QCOMPARE(box->SelLength(), 4);
    }

    void editItemsFollowTheSelection() {
        start();
        frmNotePad* doc = document(1);
        doc->Text1->setSelText("word");
        // Inserting text leaves nothing selected, so Cut stays off until everything is selected.
        QVERIFY(!doc->mnuEditCut->isEnabled());
        QVERIFY(doc->mnuUndo->isEnabled());
        doc->mnuSelectAll_Click();
        QVERIFY(doc->mnuEditCut->isEnabled());
        QVERIFY(doc->mnuEditCopy->isEnabled());
        QVERIFY(doc->mnuUndo->isEnabled());
        QVERIFY(doc->mnuEditPaste->text().endsWith("\tCtrl+V"));
    }

    void wordWrapFollowsTheSetting() {
        SettingsStore::write("Doc Defaults", "LineWrap", "1");
        start();
        frmNotePad* doc = document(1);
        QVERIFY(doc->WordWrapOn);
        QVERIFY(doc->mnuWordWrap->isChecked());
        // Wrapping is expressed through the right margin: NoWrapMargin means off, and a smaller
        // value wraps.
        QVERIFY(doc->Text1->RightMargin() < RichTextBox::NoWrapMargin);
        doc->mnuWordWrap_Click();
        QCOMPARE(doc->Text1->RightMargin(), RichTextBox::NoWrapMargin);
        QCOMPARE(SettingsStore::read("Doc Defaults", "LineWrap"), QString("1")); // not stored
    }

    void viewSwitchesShowTheBars() {
        start();
        frmNotePad* doc = document(1);
        doc->mnuStatusBar->trigger();
        QVERIFY(!mdi->SBarMain->isHidden());
        QVERIFY(doc->mnuStatusBar->isChecked());
        doc->mnuViewDocTabs->trigger();
        QVERIFY(!mdi->tbaDocuments->isHidden());
        doc->mnuViewDocTabs->trigger();
        QVERIFY(mdi->tbaDocuments->isHidden());
        // The bar is showing, yet the setting still reads "0": the menu switches the view without
        // storing the choice.
        QCOMPARE(SettingsStore::read("Apperance", "ShowStatusBar"), QString("0"));
    }

    void setFontsKeepsTheChangeTag() {
        SettingsStore::write("Doc Defaults", "FontName", "DejaVu Serif");
        SettingsStore::write("Doc Defaults", "FontSize", "14");
        SettingsStore::write("Doc Defaults", "FontBold", "1");
        // The colour number holds red in its lowest byte, so 255 is pure red.
        SettingsStore::write("Colors", "TextBack", "255");
        start();
        frmNotePad* doc = document(1);
        // Applying font and colour touches the text box but must not count as an edit, or closing
        // would ask to save an untouched document.
        doc->SetFonts();
        QVERIFY(!doc->isChanged());
        QCOMPARE(doc->Text1->Font().family(), QString("DejaVu Serif"));
        QCOMPARE(doc->Text1->Font().pointSize(), 14);
        QVERIFY(doc->Text1->Font().bold());
        QCOMPARE(doc->Text1->BackColor(), QColor(Qt::red));
    }

    void savedDocumentClosesWithoutAQuestion() {
        ScriptedPrompt prompt;
        start();
        type(document(1), "keep");
        // A path alone is queued: SaveFile() asks through the dialog, and closing afterwards must
        // ask nothing.
        prompt.queue(home.filePath("kept.txt"));
        document(1)->SaveFile();
        QVERIFY(document(1)->closeDocument());
        QCOMPARE(prompt.messages().size(), 0);
    }

    // A slot's window that was minimised or overwriting when it closed brings
    // the new document back neither as an icon nor overwriting.
    void reusedWindowStartsAfresh() {
        start();
        mdi->NewDocument();
        // Both states belong to the window object, which survives closing, so they would carry
        // over to the next document in slot 2 unless reset.
        document(2)->frame()->showMinimized();
        document(2)->Text1->setOverwrite(true);
        QVERIFY(document(2)->closeDocument());
        mdi->NewDocument();
        QVERIFY(!document(2)->frame()->isMinimized());
        QVERIFY(!document(2)->Text1->Overwrite());
        QVERIFY(document(2)->frame()->isVisible());
        QCOMPARE(mdi->activeDocument(), document(2));
    }

    void tinyWindowGetsAHundredPixelTextBox() {
        start();
        frmNotePad* doc = document(1);
        doc->frame()->resize(40, 40);
        // The text box never shrinks below 100 by 100, even when the frame is only 40 pixels wide;
        // above that it follows the document's height again.
        QCOMPARE(doc->Text1->size(), QSize(100, 100));
        doc->frame()->resize(400, 300);
        QCOMPARE(doc->Text1->height(), doc->height());
        QCOMPARE(doc->Text1->x(), 2);
    }

    void minimisedWindowKeepsTheStoredPlacement() {
        start();
        mdi->showMinimized();
        QVERIFY(mdi->close());
        QCOMPARE(ended, 1);
        // A minimised window has no useful place to store, so that part is skipped, while the
        // print settings are still written.
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "Settings", "MainLeft"), QString());
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "Print", "gTopMargin"), QString("25"));
    }

    void errorBoxText() {
        ScriptedPrompt prompt;
        start();
        mdi->ShowErrorBox(53, "File not found", "quillo");
        QCOMPARE(
            prompt.last().text,
            QString("Error # <53> \rError Description: File not found\rError Source:[quillo]"));
        QCOMPARE(prompt.last().icon, platform::MsgIcon::Critical);
        QCOMPARE(prompt.last().title, QString("Vantu Quillo"));
    }
};

// Creates a full QApplication, which these tests need because they build widgets.
QTEST_MAIN(tst_frmMDI)
#include "tst_frmMDI.moc"
