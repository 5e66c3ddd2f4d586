/*
 * Drives a real main window through its menus, buttons, tabs and dialogs and checks the state that
 * results. Before each test, init resets the settings and switches the three bars on; the test
 * then loads the window itself, so that it can first store other settings or fix the clock, and
 * cleanup deletes the window. Documents are addressed by slot number. A closed document leaves its
 * slot free, and several tests keep such a gap to check that commands pass over it.
 */
#include "Clock.h"
#include "DocumentTabBar.h"
#include "MainStatusBar.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "ToolbarLayout.h"
#include "UserInput.h"
#include "WindowCommands.h"
#include "frmCustomizeToolbar.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// The main window's commands around the documents: toolbar, document tabs,
// window commands and status panels, driven through a real main window.
class tst_MainWindowCommands : public QObject, MainWindowFixture {
    Q_OBJECT

    void start() { loadMainWindow(); }

    // Documents in slots 1 to n, then the slots in `free` closed.
    void openSlots(int n, const QList<int>& free = {}) {
        // The loaded window already holds a document in slot 1, so the loop adds only what is
        // lacking. Slots are closed after the last one is opened, because NewDocument would fill a
        // free slot again: openSlots(3, {2}) leaves 1 and 3 open.
        start();
        while (mdi->documents().count() < n)
            mdi->NewDocument();
        for (int slot : free)
            QVERIFY(document(slot)->closeDocument());
    }

    // Tag() holds the slot number; 0 means that no document is active.
    int activeSlot() const { return mdi->activeDocument() ? mdi->activeDocument()->Tag() : 0; }
    QString panel(int n) const { return mdi->statusPanels->panel(n)->text(); }
    QAction* button(const char* key) const { return mdi->toolbar->button(key); }

    QStringList barOrder() const {
        QStringList ids;
        // Separators get the layout's own id, so the result can be compared directly with a
        // ToolbarLayout list.
        for (QAction* action : mdi->tbToolBar->actions())
            ids << (action->isSeparator() ? ToolbarLayout::SeparatorId : action->objectName());
        return ids;
    }

    static void activateMainWindow(frmMDI* window) {
        // The event is sent straight to the window, which therefore need not be shown or have the
        // focus.
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activation);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }

    void init() {
        // The reset must come first, or it would wipe the switches written below.
        resetSettings();
        for (const char* bar : {"ShowToolBar", "ShowStatusBar", "ShowDocumentTabs"})
            SettingsStore::write("Apperance", bar, "1");
    }

    // QtTest also calls this after a failed test, so the next one starts without a window.
    void cleanup() { deleteMainWindow(); }

    // ------------------------------------------------------------ window commands

    void nextAndPreviousPassOverFreeSlots_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        // Slots 1, 2 and 4 are open. Next from 2 skips the free slot 3 and gives 4, next from 4
        // wraps round to 1, and previous from 1 wraps round to 4.
        QTest::newRow("from 2") << 2 << 4 << 1;
        QTest::newRow("from 4") << 4 << 1 << 2;
        QTest::newRow("from 1") << 1 << 2 << 4;
    }
    void nextAndPreviousPassOverFreeSlots() {
        QFETCH(int, from);
        QFETCH(int, next);
        QFETCH(int, previous);
        openSlots(4, {3});
        mdi->windowCommands->activate(document(from));
        QCOMPARE(activeSlot(), from);
        mdi->SelNextWin();
        QCOMPARE(activeSlot(), next);
        mdi->windowCommands->activate(document(from));
        // The same commands are reached by three routes: the window's method, the document's own
        // menu and the toolbar button.
        document(from)->mnuPrevWindow->trigger();
        QCOMPARE(activeSlot(), previous);
        // One step forward undoes the step back, so the starting document is active again.
        button("NextWindow")->trigger();
        QCOMPARE(activeSlot(), from);
    }

    void singleDocumentStaysActiveAndWindowButtonsAreOff() {
        start();
        // With one document, going round in either direction ends at the same one.
        mdi->SelNextWin();
        QCOMPARE(activeSlot(), 1);
        mdi->SelPrevWin();
        QCOMPARE(activeSlot(), 1);
        QVERIFY(!button("NextWindow")->isEnabled());
        QVERIFY(!button("SelWindow")->isEnabled());
        mdi->NewDocument();
        QVERIFY(button("NextWindow")->isEnabled());
        QVERIFY(button("Cascade")->isEnabled());
        // Closing back down to one document must switch the buttons off again.
        QVERIFY(document(2)->closeDocument());
        QVERIFY(!button("TileH")->isEnabled());
    }

    void minimiseAllLeavesClosedDocumentClosed() {
        openSlots(3, {2});
        document(1)->findChild<QAction*>("mnuMinimize")->trigger();
        QVERIFY(document(1)->frame()->isMinimized());
        QVERIFY(document(3)->frame()->isMinimized());
        // The closed document's frame still exists but is hidden. Minimising or restoring must not
        // bring it back into view, nor put its slot in use.
        QVERIFY(!document(2)->frame()->isVisible());
        QVERIFY(!mdi->documents().inUse(2));
        document(1)->findChild<QAction*>("mnuRestoreWindows")->trigger();
        QVERIFY(!document(1)->frame()->isMinimized());
        QVERIFY(!document(2)->frame()->isVisible());
        QCOMPARE(mdi->tabDocuments->count(), 2);
    }

    void tilesPlaceOpenDocumentsApart() {
        openSlots(3, {2});
        // Vertical stacks the documents one above the other, each as wide as the area; Horizontal
        // sets them side by side.
        mdi->windowCommands->tile(Qt::Vertical);
        const QRect top = document(1)->frame()->geometry();
        const QRect bottom = document(3)->frame()->geometry();
        QCOMPARE(top.width(), mdi->mdiArea->viewport()->width());
        // QRect::bottom() is the last row inside the rectangle: a frame at 0 with height 100 has
        // bottom 99, and its neighbour starts at 100.
        QVERIFY(bottom.top() >= top.bottom());
        mdi->windowCommands->tile(Qt::Horizontal);
        QVERIFY(document(3)->frame()->geometry().left() >=
                document(1)->frame()->geometry().right());
    }

    void selectWindowListFollowsLoadOrder() {
        openSlots(3, {2});
        mdi->NewDocument(); // slot 2 again, loaded last
        // The menu is filled on request, so this has to precede reading its entries.
        mdi->FillSelWindowMenu();
        QStringList entries;
        for (QAction* entry : mdi->toolbar->selWindowMenu()->actions())
            entries << entry->text();
        // Slot 2 was loaded again after slot 3, so it stands last in spite of its number.
        QCOMPARE(entries, QStringList({"Untitled: 1", "Untitled: 3", "Untitled: 2"}));
        mdi->toolbar->selWindowMenu()->actions().at(0)->trigger();
        QCOMPARE(activeSlot(), 1);
    }

    // ------------------------------------------------------------ status panels

    void unsavedDocumentShowsZeroBytesAndNow() {
        // Set before the window loads, so that whatever asks for the time gets this moment.
        platform::FixedClock clock(QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
        start();
        mdi->UpdateFileStatus();
        QCOMPARE(panel(5), QString("File Size: 0 Bytes"));
        // Day, month and hour have no leading zero, while minutes and seconds have two digits. The
        // text ends with a space.
        QCOMPARE(panel(4), QString("Mod: 3/2/2026 4:05:06 "));
    }

    void positionCountsLinesAsTheBoxDoes_data() {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("text");
        // Position and column count from 1, so index 4 shows as 5, with the selection's length
        // after the colon.
        QTest::newRow("three from index 4") << 4 << 3 << "Pos: 5:3  Ln 1/3  Col 5 ";
        QTest::newRow("start of second line after CR LF") << 10 << 0 << "Pos: 11  Ln 2/3  Col 1 ";
        // The third line starts at index 18, so index 21, just after its last letter, is column 21
        // - 18 + 1 = 4.
        QTest::newRow("end of the text") << 21 << 0 << "Pos: 22  Ln 3/3  Col 4 ";
    }
    void positionCountsLinesAsTheBoxDoes() {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, text);
        start();
        RichTextBox* box = document(1)->Text1;
        box->setText("abcdefgh\r\nsecond\r\nend");
        box->setSelStart(selStart);
        box->setSelLength(selLength);
        QCOMPARE(panel(2), text);
    }

    void showingTheStatusBarFillsItsPanels() {
        // Overrides the value from init, and so must be written before the window loads.
        SettingsStore::write("Apperance", "ShowStatusBar", "0");
        start();
        mdi->show();
        document(1)->Text1->setSelText("abc");
        // While the bar is hidden the panel keeps its initial text, although the document has
        // changed.
        QCOMPARE(panel(2), QString("Line+Col"));
        document(1)->mnuStatusBar->trigger();
        QVERIFY(!mdi->SBarMain->isHidden());
        // The caret stands after "abc", at index 3, which gives position and column 4.
        QCOMPARE(panel(2), QString("Pos: 4  Ln 1/1  Col 4 "));
        QCOMPARE(panel(5), QString("File Size: 0 Bytes"));
    }

    void overwriteModeShowsInInsPanel() {
        start();
        // A dimmed panel stands for insert mode; the Insert key switches to overwriting and lights
        // it.
        QVERIFY(!mdi->statusPanels->panel(6)->isEnabled());
        QTest::keyClick(keyTarget(document(1)->Text1), Qt::Key_Insert);
        QVERIFY(document(1)->Text1->Overwrite());
        QVERIFY(mdi->statusPanels->panel(6)->isEnabled());
        // Where the platform cannot tell the Caps Lock state, CAPS stays dimmed.
        if (MainStatusBar::capsLockState() < 0)
            QVERIFY(!mdi->statusPanels->panel(7)->isEnabled());
    }

    // ------------------------------------------------------------ document tabs

    void hidingTabsFromTabMenuUnchecksEveryDocument() {
        openSlots(3, {2});
        // Each document has its own menu with its own check mark, so hiding the tabs must clear
        // the mark in both, not only in the active one.
        for (int slot : {1, 3}) {
            mdi->windowCommands->activate(document(slot));
            QVERIFY(document(slot)->mnuViewDocTabs->isChecked());
        }
        mdi->documentTabs->mnuHideDocTabs->trigger();
        QVERIFY(mdi->tbaDocuments->isHidden());
        for (int slot : {1, 3})
            QVERIFY(!document(slot)->mnuViewDocTabs->isChecked());
        // Updating the menus must not reopen the closed document in slot 2.
        QCOMPARE(mdi->openDocuments().size(), 2);
        QVERIFY(!mdi->documents().inUse(2));
    }

    void pressingATabActivatesItsDocument() {
        openSlots(3);
        mdi->show();
        // The tabs need their final places before tabRect() can tell where to click.
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        QCOMPARE(activeSlot(), 3);
        // Tabs are found by key, "key1" being the one for slot 1.
        const int index = mdi->tabIndex("key1");
        QTest::mouseClick(mdi->tabDocuments, Qt::LeftButton, {},
                          mdi->tabDocuments->tabRect(index).center());
        QCOMPARE(activeSlot(), 1);
        // Close from the tab menu closes the selected tab's document.
        mdi->documentTabs->mnuCloseDocument->trigger();
        QVERIFY(!mdi->documents().inUse(1));
        QCOMPARE(mdi->tabDocuments->count(), 2);
    }

    void tabStylesAndDisabledEntries() {
        start();
        // Printing is off in the tab menu, though the toolbar's Print button is enabled.
        QVERIFY(!mdi->documentTabs->mnuPrintDocument->isEnabled());
        mdi->documentTabs->mnuStyleFlatButtons->trigger();
        QVERIFY(mdi->documentTabs->style() == DocumentTabBar::Style::FlatButtons);
        // The flat look comes from a style sheet, and going back to plain tabs has to clear it.
        QVERIFY(!mdi->tabDocuments->styleSheet().isEmpty());
        mdi->documentTabs->mnuStyleTabs->trigger();
        QVERIFY(mdi->tabDocuments->styleSheet().isEmpty());
    }

    // ------------------------------------------------------------ toolbar

    void toolbarButtonsCallTheActiveDocument() {
        start();
        frmNotePad* first = document(1);
        RichTextBox* box = first->Text1;
        // Inserted in one call, so a single undo takes the whole text away.
        box->setSelText("hello world");
        QVERIFY(button("Undo")->isEnabled());
        button("Undo")->trigger();
        QCOMPARE(box->Text(), QString());
        QVERIFY(button("Redo")->isEnabled());
        button("Redo")->trigger();
        QCOMPARE(box->Text(), QString("hello world"));
        // Cut needs a selection: the first five characters are "hello", which leaves " world" with
        // its space.
        box->setSelStart(0);
        box->setSelLength(5);
        QVERIFY(button("Cut")->isEnabled());
        button("Cut")->trigger();
        QCOMPARE(box->Text(), QString(" world"));
        button("New")->trigger();
        QCOMPARE(activeSlot(), 2);
        QCOMPARE(panel(5), QString("File Size: 0 Bytes"));
        // The edit buttons follow the active document.
        QVERIFY(!button("Undo")->isEnabled());
        // The first document still has its cut to undo, while the new one has no edits.
        mdi->windowCommands->activate(first);
        QVERIFY(button("Undo")->isEnabled());
    }

    void toolbarCommandsAreAvailable() {
        start();
        for (const char* key : {"Print", "PrintPreview", "Properties", "New"})
            QVERIFY2(button(key)->isEnabled(), key);
        // A null document or an unknown name gives false, so a caller can tell that nothing was
        // run.
        QVERIFY(!MainToolbar::callByName(nullptr, "SaveFile"));
        QVERIFY(!MainToolbar::callByName(document(1), "NoSuchProcedure"));
    }

    void customisedLayoutSurvivesRestart() {
        start();
        QCOMPARE(barOrder(), ToolbarLayout::defaultLayout());
        std::unique_ptr<frmCustomizeToolbar> dialog(mdi->toolbar->createCustomizeDialog());
        // The layout starts with New, Open, Save, saveAll. Without New, saveAll is row 2, and
        // moving it up gives Open, saveAll, Save.
        dialog->lstCurrent->setCurrentRow(0); // "New"
        dialog->cmdRemove->click();
        dialog->lstCurrent->setCurrentRow(2); // "saveAll" after Open, Save
        dialog->cmdMoveUp->click();
        dialog.reset();
        // The expected order repeats both dialog steps on the default list: drop the first entry,
        // then swap entries 1 and 2.
        QStringList expected = ToolbarLayout::defaultLayout();
        expected.removeFirst();
        expected.swapItemsAt(1, 2);
        QCOMPARE(barOrder(), expected);

        // init does not run again here, so the second window loads with the settings the first one
        // left behind. cleanup then deletes the second window.
        delete mdi;
        start();
        activateMainWindow(mdi);
        QCOMPARE(barOrder(), expected);
        QCOMPARE(mdi->toolBarArea(mdi->tbToolBar), Qt::TopToolBarArea);
    }

    void toolbarSwitchBringsTheToolbarBackToTheTop() {
        start();
        mdi->show();
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        // Moved away from the top first, so that finding it there afterwards proves the switch put
        // it back.
        mdi->addToolBar(Qt::LeftToolBarArea, mdi->tbToolBar);
        frmNotePad* first = document(1);
        first->mnuToolbar->trigger(); // hides it
        first->mnuToolbar->trigger(); // shows it again, at the top
        QVERIFY(first->mnuToolbar->isChecked());
        QCOMPARE(mdi->toolBarArea(mdi->tbToolBar), Qt::TopToolBarArea);
        // Qt lays the bars out later, from the event loop, so the check is repeated until the
        // positions have settled.
        QTRY_VERIFY(mdi->tbToolBar->geometry().bottom() < mdi->tbaDocuments->geometry().top());
    }

    void unreadableStoredLayoutIsIgnored() {
        // One unknown name discards the whole stored layout: the full default appears, not a bar
        // with New alone.
        SettingsStore::WriteSetting("Vantu Quillo", "Toolbar", "Toolbar1", "1:New,Bogus");
        start();
        activateMainWindow(mdi);
        QCOMPARE(barOrder(), ToolbarLayout::defaultLayout());
    }

    void resetBringsBackTheDefault() {
        start();
        std::unique_ptr<frmCustomizeToolbar> dialog(mdi->toolbar->createCustomizeDialog());
        // Row 3 is saveAll, after New, Open and Save.
        dialog->lstCurrent->setCurrentRow(3);
        dialog->cmdRemove->click();
        dialog->lstAvailable->setCurrentRow(1); // the removed button
        QCOMPARE(dialog->lstAvailable->currentItem()->data(Qt::UserRole).toString(),
                 QString("saveAll"));
        dialog->cmdAdd->click();
        dialog->cmdReset->click();
        QCOMPARE(barOrder(), ToolbarLayout::defaultLayout());
        // Reset stores the default layout in its encoded form; it does not leave the setting
        // empty.
        QCOMPARE(SettingsStore::ReadSetting("Vantu Quillo", "Toolbar", "Toolbar1"),
                 ToolbarLayout::encode(ToolbarLayout::defaultLayout()));
    }
};

QTEST_MAIN(tst_MainWindowCommands)
#include "tst_MainWindowCommands.moc"
