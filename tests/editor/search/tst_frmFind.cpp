/*
 * Drives the search dialog over a real main window and checks the text, the selection, the shared
 * search record and the messages that come out. A test loads the window with start() or
 * openWords(), usually opens the dialog through frmFind or a document's command, and then works
 * its controls by clicks and keys. The record in SearchState::current() is one object for the
 * whole process, so init() resets it before each test, and cleanup() removes dialog, window and
 * prompt. The scripted prompt takes the place of message boxes and choosers; an empty record list
 * proves that nothing was reported.
 */
#include "FileSearch.h"
#include "FindResultsList.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "RichTextBox.h"
#include "RichTextFonts.h"
#include "ScriptedPrompt.h"
#include "SearchState.h"
#include "UserInput.h"
#include "frmFind.h"
#include "modFileIO.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using platform::ScriptedPrompt;

// The search dialog on a real main window: openings, tabs, the box events,
// the commands and Find Next / Find Previous from the document window.
class tst_frmFind : public QObject, MainWindowFixture {
    Q_OBJECT
    ScriptedPrompt* prompt = nullptr;

    // Returns the first document of a newly loaded main window, holding the given text with the
    // caret at 0. The tag is set after the text, so whatever the text change did to it is
    // overwritten and the test begins with an unchanged document.
    frmNotePad* start(const QString& text) {
        loadMainWindow();
        frmNotePad* doc = document(1);
        doc->Text1->setText(text);
        doc->Text1->setTag("docUnChanged");
        doc->Text1->setSelStart(0);
        return doc;
    }

    // Looks the action up by object name below the first document's window, so that document must
    // still be open. An unknown name gives null, which the callers use without a test.
    QAction* menuItem(const char* name) { return document(1)->findChild<QAction*>(name); }

    // Asked anew on each use, as the dialog comes and goes within a test. It gives null once the
    // dialog is cancelled or closed, even while the object itself still waits for its deletion.
    frmFind* dialog() { return frmFind::loaded(); }

    // The caption a screen reader finds through the box's label relation.
    static QString labelOf(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (!face)
            return QString();
        // The first label relation decides. Its caption loses a closing colon, so "In Folder:" and
        // "In Folder" compare equal.
        for (const auto& relation : face->relations(QAccessible::Label)) {
            QString caption = relation.first->text(QAccessible::Name);
            if (caption.endsWith(':'))
                caption.chop(1);
            return caption;
        }
        return QString();
    }

    static QString accessibleName(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }

    // The dialog shown and active, as a user has it.
    void showActive() {
        // Without an active window QApplication::focusWidget() is not the box that was clicked. A
        // failed check here ends only this helper, not the test that called it.
        dialog()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog()));
    }

    // A click into the box, as a user does, then Enter where the key goes.
    void pressEnterIn(QComboBox* box) {
        showActive();
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        // The line edit of an editable combo box hands its focus on to the box, so the box is the
        // widget that gets the Enter key, although the click went to the line edit.
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Replaces the box's text letter by letter. The keys go straight to the line edit, so the
    // dialog need not be active and the focus stays where it is.
    void typeInFindBox(const QString& text) {
        dialog()->cboFind->lineEdit()->clear();
        QTest::keyClicks(dialog()->cboFind->lineEdit(), text);
    }

    // The main window on screen with the rich text fixture open.
    frmNotePad* openWords() {
        loadMainWindow();
        mdi->resize(800, 600);
        mdi->show();
        // QVERIFY returns without a value and cannot be used in a function that returns a pointer.
        // A window that does not show or a file that does not open is passed on as null, which the
        // callers check.
        if (!QTest::qWaitForWindowExposed(mdi) ||
            !modFileIO::OpenDocumentFile(QStringLiteral(VANTU_TEST_DATA "/rtf/words.rtf")))
            return nullptr;
        return mdi->activeDocument();
    }

    // Clicks into the document's text as a user does before a key; the
    // widget with the focus then gets the keys.
    QWidget* clickIntoText(frmNotePad* doc) {
        // The click moves the caret and drops any selection. A test that needs a selection
        // therefore makes it after this call, not before.
        mdi->activateWindow();
        clickAt(doc->Text1, QPoint(5, 5));
        QWidget* focus = QApplication::focusWidget();
        // Null when the focus is outside the text, so that keys meant for the document cannot end
        // up in the dialog unnoticed.
        return focus && doc->Text1->isAncestorOf(focus) ? focus : nullptr;
    }

    // Ctrl+Z (or another key) where the user's key goes, after a click into the text.
    bool pressInText(frmNotePad* doc, int key, Qt::KeyboardModifiers modifiers) {
        // True says only that the key was sent; what it did is for the caller to check.
        QWidget* focus = clickIntoText(doc);
        if (!focus)
            return false;
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        return true;
    }

    // Selects the first occurrence at or after the given position, which may lie inside a longer
    // word: "cat" in "concat cat" is selected at 3, not at 7. The text has to occur there, as the
    // result of indexOf is used as it is. The start is set first because the length counts from
    // it.
    void select(frmNotePad* doc, const QString& text, int from = 0) {
        doc->Text1->setSelStart(int(doc->Text1->Text().indexOf(text, from)));
        doc->Text1->setSelLength(int(text.size()));
    }

    // Names of the controls that the current tab shows. The prefixes leave out children such as
    // the parts that Qt builds into a combo box. isVisibleTo() asks whether a control would show
    // with the dialog, so the answer does not depend on the dialog being on screen.
    QStringList visibleControls() {
        QStringList names;
        const QList<QWidget*> controls = dialog()->findChildren<QWidget*>();
        for (QWidget* control : controls)
            if (control->objectName().startsWith(QLatin1String("lbl")) ||
                control->objectName().startsWith(QLatin1String("cbo")) ||
                control->objectName().startsWith(QLatin1String("chk")) ||
                control->objectName().startsWith(QLatin1String("cmd")) ||
                control->objectName().startsWith(QLatin1String("fra")))
                if (control->isVisibleTo(dialog()))
                    names << control->objectName();
        // findChildren() follows the order of creation, not of names; tabLayout() sorts its
        // expected list in the same way.
        names.sort();
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }

    // Runs before each data row too. Text, case or direction left in the shared record would
    // otherwise reach the next test, and a new prompt starts with no records.
    void init() {
        resetSettings();
        SearchState::current() = SearchState();
        prompt = new ScriptedPrompt;
    }

    // Runs after a failed test as well. The dialog may be gone already, and deleting null does
    // nothing. It goes before the main window it was opened for, and the prompt goes last, so that
    // it is still there while the windows are taken down.
    void cleanup() {
        delete dialog();
        deleteMainWindow();
        delete prompt;
    }

    void startUpSearchesDownwards() {
        start("x");
        // 1 searches down and 0 searches up. Loading the window has to set it, as no dialog has
        // been opened yet.
        QCOMPARE(SearchState::current().FindDirection, 1);
        for (const char* name : {"mnuSearchFind", "mnuSearchFindNext", "mnuSearchFindPrev",
                                 "mnuSearchFindandMark", "mnuReplace", "mnuSearchFindFiles"})
            QVERIFY2(menuItem(name)->isEnabled(), name);
        for (const char* key : {"Find", "FindN", "FindP", "Replace"})
            QVERIFY2(mdi->toolbar->button(key)->isEnabled(), key);
    }

    void tabLayout_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("visible");
        // Shared by the first two tabs: Replace shows all of Find plus four controls of its own.
        // Mark has neither Whole Word nor the directions, and Find Files has only Cancel in common
        // with the others.
        const QStringList find = {"cboFind",   "chkCase",       "chkWholeWord", "cmdFind",
                                  "cmdcancel", "fraDirections", "lblFind"};
        QTest::newRow("Find") << 0 << find;
        QTest::newRow("Replace") << 1
                                 << find + QStringList{"cboReplace", "cmdReplace", "cmdReplaceAll",
                                                       "lblReplace"};
        QTest::newRow("Mark") << 2
                              << QStringList{"cboFind",   "chkCase", "cmdMark",       "cmdUnMark",
                                             "cmdcancel", "lblFind", "lblFoundNumber"};
        QTest::newRow("FindFiles")
            << 3
            << QStringList{"cboFindInFiles", "cboInFolder",  "chkListDirs", "chkSearchInSubDirs",
                           "cmdBrowse",      "cmdFindFiles", "cmdcancel",   "lblFileTypes",
                           "lblInFolder",    "lblProgress"};
    }

    void tabLayout() {
        QFETCH(int, tab);
        QFETCH(QStringList, visible);
        start("x");
        frmFind::SearchFind(mdi);
        // Taken before the tab changes, to show that the dialog keeps one size although the tabs
        // show different controls.
        const QSize size = dialog()->size();
        dialog()->tbsFind->setCurrentIndex(tab);
        visible.sort();
        QCOMPARE(visibleControls(), visible);
        QCOMPARE(dialog()->size(), size);
        QCOMPARE(dialog()->tbsFind->tabData(tab).toString(),
                 (QStringList{"Find", "Replace", "Mark", "FindFiles"}.at(tab)));
    }

    void openingsChooseTheTab() {
        start("x");
        // The order matters: Replace has to be chosen before SearchFind() is called, or the check
        // that Find leaves the tab alone would hold for a dialog that simply opened on its first
        // tab.
        document(1)->SearchReplace();
        QCOMPARE(dialog()->tbsFind->currentIndex(), int(frmFind::TabReplace));
        document(1)->SearchFind(); // leaves the tab
        QCOMPARE(dialog()->tbsFind->currentIndex(), int(frmFind::TabReplace));
        document(1)->SearchFindAndMark();
        QCOMPARE(dialog()->tbsFind->currentIndex(), int(frmFind::TabMark));
        document(1)->SearchFindFiles();
        QCOMPARE(dialog()->tbsFind->currentIndex(), int(frmFind::TabFindFiles));
        QCOMPARE(dialog()->cboFindInFiles->currentText(), QString("Find what"));
        QCOMPARE(dialog()->lblProgress->text(), QString("Found: Nothing"));
        // Nothing is marked yet; markAndUnmark() shows that a Mark turns this button on.
        QVERIFY(!dialog()->cmdUnMark->isEnabled());
        QVERIFY(dialog()->isVisible());
    }

    // With a word selected, Find selects that word again, the next Find moves on.
    void findStartsWithTheSelectedWord() {
        // The two words start at 4 and 14. The selection covers the first one.
        frmNotePad* doc = start("one word, two word");
        doc->Text1->setSelStart(4);
        doc->Text1->setSelLength(4);
        document(1)->SearchFind();
        QCOMPARE(dialog()->cboFind->currentText(), QString("word"));
        // Opening the dialog counts as a new search text. The first Find may therefore hit the
        // selected word itself at 4, and only the second goes on to 14.
        QVERIFY(SearchState::current().FindTextChanged);
        QVERIFY(dialog()->cmdFind->isEnabled());
        QVERIFY(dialog()->optDirection[1]->isChecked());
        dialog()->cmdFind->click();
        QCOMPARE(doc->Text1->SelStart(), 4);
        dialog()->cmdFind->click();
        QCOMPARE(doc->Text1->SelStart(), 14);
        // Find has copied the text from the box into the shared record, where Find Next reads it.
        QCOMPARE(SearchState::current().FindText, QString("word"));
    }

    void openingWithoutSelection() {
        start("abc");
        frmFind::SearchFind(mdi);
        // No selection and an empty record leave the box empty, and with it Find is off until a
        // letter is typed.
        QCOMPARE(dialog()->cboFind->currentText(), QString());
        QVERIFY(!dialog()->cmdFind->isEnabled());
        typeInFindBox("b");
        QVERIFY(dialog()->cmdFind->isEnabled());
        // Cancel stores "b" in the record before the dialog goes; that is the text the next
        // opening shows.
        dialog()->cmdcancel->click();
        // Reopened, the box gets the remembered text; Match Case is ticked.
        SearchState::current().MatchCase = 1;
        frmFind::SearchFind(mdi);
        QCOMPARE(dialog()->cboFind->currentText(), QString("b"));
        QVERIFY(dialog()->chkCase->isChecked());
    }

    void controlsSetTheState() {
        start("abc");
        frmFind::SearchFind(mdi);
        dialog()->chkCase->click();
        QCOMPARE(SearchState::current().MatchCase, 1);
        // The index of the option button is the value stored: 0 for up, 1 for down.
        dialog()->optDirection[0]->click();
        QCOMPARE(SearchState::current().FindDirection, 0);
        // Cleared by hand, as opening the dialog and earlier steps may have set it. The next check
        // then shows what the choice from the list does by itself.
        SearchState::current().FindTextChanged = false;
        dialog()->cboFind->addItem("listed");
        dialog()->cboFind->setCurrentIndex(0); // choosing from the list is no change
        QVERIFY(!SearchState::current().FindTextChanged);
        typeInFindBox("x");
        QVERIFY(SearchState::current().FindTextChanged);
    }

    void enterInTheFindBox() {
        frmNotePad* doc = start("abc abc");
        frmFind::SearchFind(mdi);
        typeInFindBox("abc");
        pressEnterIn(dialog()->cboFind);
        // The first Enter puts the text in the list and searches; the focus must stay in the box
        // so that the user can go on typing.
        QCOMPARE(dialog()->cboFind->count(), 1);
        QCOMPARE(doc->Text1->SelStart(), 0);
        QCOMPARE(doc->Text1->SelLength(), 3);
        QCOMPARE(QApplication::focusWidget(), dialog()->cboFind);
        // A text already listed: neither added nor searched.
        pressEnterIn(dialog()->cboFind);
        QCOMPARE(dialog()->cboFind->count(), 1);
        // A second search would have moved the selection on to the other "abc" at 4.
        QCOMPARE(doc->Text1->SelStart(), 0);
        QVERIFY(prompt->records.isEmpty());
        QVERIFY(dialog()->isVisible());
    }

    void enterInTheReplaceBox() {
        frmNotePad* doc = start("abc abc");
        // The selected "abc" becomes the search text when the dialog opens, and it is also the hit
        // that the first Enter replaces.
        doc->Text1->setSelLength(3);
        frmFind::SearchReplace(mdi);
        dialog()->cboReplace->lineEdit()->setText("x");
        pressEnterIn(dialog()->cboReplace);
        QCOMPARE(dialog()->cboReplace->count(), 1);
        QCOMPARE(doc->Text1->Text(), QString("x abc"));
        // The next hit, counted in the changed text: in "x abc" the remaining "abc" starts at 2.
        QCOMPARE(dialog()->ReplacePos, 2);
        // "x" is in the list by now, so this Enter does nothing; otherwise the second "abc" would
        // be replaced as well.
        pressEnterIn(dialog()->cboReplace);
        QCOMPARE(doc->Text1->Text(), QString("x abc"));
    }

    void enterInTheFolderBoxOnlyCollects() {
        start("x");
        frmFind::SearchFindFiles(mdi);
        dialog()->cboInFolder->lineEdit()->setText("/tmp");
        pressEnterIn(dialog()->cboInFolder);
        pressEnterIn(dialog()->cboInFolder);
        // Pressing Enter twice leaves two entries here, whereas the Find box stays at one when the
        // same text is entered again. No search is started either, so the progress label keeps its
        // first text.
        QCOMPARE(dialog()->cboInFolder->count(), 2);
        QCOMPARE(dialog()->cboInFolder->itemText(1), QString("/tmp"));
        QCOMPARE(QApplication::focusWidget(), dialog()->cboInFolder);
        QCOMPARE(dialog()->lblProgress->text(), QString("Found: Nothing"));
    }

    // Cancel keeps the text and case for F3; the close box does not.
    void cancelThenFindNext() {
        // Only the last pair, at 6, has the case of "AB". Without Match Case the search would stop
        // at an earlier one.
        frmNotePad* doc = start("aB ab AB");
        frmFind::SearchFind(mdi);
        typeInFindBox("AB");
        dialog()->chkCase->setChecked(true);
        dialog()->cmdcancel->click();
        QVERIFY(!dialog());
        QCOMPARE(SearchState::current().FindText, QString("AB"));
        QCOMPARE(SearchState::current().MatchCase, 1);
        // Cancel also raises the flag that stops a running file search, even when none is running.
        QVERIFY(SearchState::current().StopFileSearch);
        menuItem("mnuSearchFindNext")->trigger();
        QCOMPARE(doc->Text1->SelStart(), 6);
        QCOMPARE(doc->Text1->SelLength(), 2);
    }

    void closeBoxDoesNotCopy() {
        start("abc");
        frmFind::SearchFind(mdi);
        typeInFindBox("zzz");
        dialog()->close();
        QVERIFY(!dialog());
        // Typing alone does not write to the record; the text gets there by a command or by
        // Cancel.
        QCOMPARE(SearchState::current().FindText, QString());
    }

    void escapeIsCancel() {
        start("abc");
        frmFind::SearchFind(mdi);
        typeInFindBox("b");
        // Escape has to take the way of the Cancel button, not that of the close box, or "b" would
        // be lost.
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(!dialog());
        QCOMPARE(SearchState::current().FindText, QString("b"));
    }

    void findNextWithoutTextOpensTheDialog() {
        start("abc");
        // The record has no text to look for, so Find Next opens the dialog instead of reporting
        // that nothing was found.
        menuItem("mnuSearchFindNext")->trigger();
        QVERIFY(dialog());
        QVERIFY(dialog()->isVisible());
        QVERIFY(prompt->records.isEmpty());
    }

    void menuAndToolbarSetTheDirection_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("selStart");
        // The text "ab ab ab" has hits at 0, 3 and 6, and the caret stands at 3. Downwards the hit
        // at the caret itself counts, which gives 3; upwards the one before it is found, which
        // gives 0.
        QTest::newRow("F3") << "mnuSearchFindNext" << 1 << 3;
        QTest::newRow("Ctrl+F3") << "mnuSearchFindPrev" << 0 << 0;
        QTest::newRow("toolbar FindN") << "FindN" << 1 << 3;
        QTest::newRow("toolbar FindP") << "FindP" << 0 << 0;
    }

    void menuAndToolbarSetTheDirection() {
        QFETCH(QString, command);
        QFETCH(int, direction);
        QFETCH(int, selStart);
        frmNotePad* doc = start("ab ab ab");
        doc->Text1->setSelStart(3);
        SearchState::current().FindText = "ab";
        // Set to the opposite first, so the command must change the direction itself and cannot
        // pass with a value left over.
        SearchState::current().FindDirection = 1 - direction;
        SearchState::current().FindTextChanged = true;
        // Names that start with "mnu" are menu actions, the others are keys of toolbar buttons.
        if (command.startsWith("mnu"))
            menuItem(command.toLatin1().constData())->trigger();
        else
            mdi->toolbar->button(command)->trigger();
        QCOMPARE(SearchState::current().FindDirection, direction);
        QCOMPARE(doc->Text1->SelStart(), selStart);
        QCOMPARE(doc->Text1->SelLength(), 2);
    }

    void replaceMessages() {
        frmNotePad* doc = start("cat");
        doc->Text1->setSelLength(3);
        frmFind::SearchReplace(mdi);
        dialog()->cboReplace->setEditText("dog");
        dialog()->cmdReplace->click();
        QCOMPARE(doc->Text1->Text(), QString("dog"));
        // Replace changes the selected hit and then looks for the next one. There is none left, so
        // the position becomes -1 and the message appears although the replacement itself has
        // worked.
        QCOMPARE(dialog()->ReplacePos, -1);
        QCOMPARE(prompt->messages(), QStringList{"String not found"});
        QCOMPARE(prompt->last().title, QString("Search Help"));
        QCOMPARE(prompt->last().icon, platform::MsgIcon::None);
    }

    // Replace All is one step of the undo history and marks the document changed.
    void replaceAllIsOneUndoStep() {
        frmNotePad* doc = start("a a a a");
        doc->Text1->setSelLength(1);
        frmFind::SearchReplace(mdi);
        // The replacement contains the search text. The search has to go on behind each inserted
        // "ba"; starting inside it would find the new "a" again and never come to an end.
        dialog()->cboReplace->setEditText("ba");
        const qsizetype steps = doc->history.UndoStack.size();
        dialog()->cmdReplaceAll->click();
        QCOMPARE(doc->Text1->Text(), QString("ba ba ba ba"));
        // Four places were changed, yet the history grows by a single step.
        QCOMPARE(doc->history.UndoStack.size(), steps + 1);
        QVERIFY(doc->isChanged());
        QCOMPARE(prompt->messages(), QStringList{"Done replacing"});
        QCOMPARE(prompt->last().title, QString("Search Help"));
        // Undo brings back the text as it was, redo the replaced one.
        doc->Undo();
        QCOMPARE(doc->Text1->Text(), QString("a a a a"));
        doc->Redo();
        QCOMPARE(doc->Text1->Text(), QString("ba ba ba ba"));
    }

    // Each command on a rich text document: one Ctrl+Z gives back exactly the
    // text and the formats before it.
    void undoAfterACommandGivesBackFormats_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"Replace", "Replace All", "Mark", "Unmark All",
                                    "typing over a selection", "paste over a selection"})
            QTest::newRow(command) << command;
    }

    void undoAfterACommandGivesBackFormats() {
        QFETCH(QString, command);
        // openWords() shows the main window, which the real clicks and keys further down need.
        frmNotePad* doc = openWords();
        QVERIFY(doc);
        RichTextBox* text = doc->Text1;
        select(doc, "word"); // the bold one
        // Opening the dialog takes the selected "word" into the Find box, so the commands below
        // need no typing.
        frmFind::SearchReplace(mdi);
        dialog()->cboReplace->setEditText("TERM");
        // Unmark All needs marks to remove. They are set before the state is recorded, so the undo
        // has to lead back to the marked text and not to the plain one.
        if (command == "Unmark All")
            dialog()->cmdMark->click();
        const QString textBefore = text->Text();
        const QStringList formatsBefore = formatRunsOf(text);
        if (command == "Replace") {
            dialog()->cmdReplace->click();
            QCOMPARE(text->Text().count("TERM"), 1);
        } else if (command == "Replace All") {
            dialog()->cmdReplaceAll->click();
            QCOMPARE(text->Text().count("TERM"), 5); // one of them in two colours
            QCOMPARE(text->Text().count("word"), 0);
        } else if (command == "Mark") {
            dialog()->cmdMark->click();
            QCOMPARE(dialog()->lblFoundNumber->text(), QString("Found: 5"));
        } else if (command == "Unmark All") {
            dialog()->cmdUnMark->click();
        } else if (command == "typing over a selection") {
            // The click comes first and the selection after it, as the click would drop the
            // selection. The key without a modifier then types a letter over it.
            QVERIFY(clickIntoText(doc));
            select(doc, "italic word");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        } else {
            QGuiApplication::clipboard()->setText("pasted");
            QVERIFY(clickIntoText(doc));
            select(doc, "green word");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            // Makes sure that the paste went over the selected words and not to some other place.
            QVERIFY(text->Text().contains("a pasted in"));
        }
        // If the command had left the formats as they were, the comparison after the undo would
        // prove nothing.
        QVERIFY(formatRunsOf(text) != formatsBefore);
        // The button clicks may have left the focus in the dialog, so the text is clicked before
        // Ctrl+Z. The click also moves the caret, and the undo must not depend on where the caret
        // stands.
        QVERIFY(pressInText(doc, Qt::Key_Z, Qt::ControlModifier));
        QCOMPARE(text->Text(), textBefore);
        QCOMPARE(formatRunsOf(text), formatsBefore);
    }

    // Mark colours the hits and leaves every other format; Unmark All gives
    // the hits back the colours they had.
    void markKeepsRichTextFormats() {
        frmNotePad* doc = openWords();
        QVERIFY(doc);
        const QStringList original = formatRunsOf(doc->Text1);
        // Fonts are compared apart from the format runs, because a mark changes the colour and so
        // the runs, but must leave each character's font alone.
        const QStringList fontsBefore = characterFontsOf(doc->Text1);
        frmFind::SearchFindAndMark(mdi);
        typeInFindBox("word");
        dialog()->cmdMark->click();
        QCOMPARE(characterFontsOf(doc->Text1), fontsBefore);
        // Goes through all occurrences: indexOf() gives the next hit, ++hit steps one character
        // past its start, and -1 ends the loop.
        for (int hit = 0; (hit = int(doc->Text1->Text().indexOf("word", hit))) >= 0; ++hit) {
            doc->Text1->setSelStart(hit);
            doc->Text1->setSelLength(4);
            QCOMPARE(doc->Text1->SelColor(), QColor(255, 0, 0));
        }
        dialog()->cmdUnMark->click();
        QCOMPARE(formatRunsOf(doc->Text1), original);
    }

    // A replaced selection comes back on undo, the replacement on redo, by
    // the dialog's Replace and by typing over the selection.
    void undoOfAReplacedSelection_data() {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("typed");
        // Against the three letters of "dog", one word is longer, one shorter and one equally
        // long, so an undo that removes the wrong number of characters shows up.
        for (const char* word : {"mouse", "ox", "eel"}) {
            QTest::addRow("Replace with %s", word) << word << false;
            QTest::addRow("typing %s", word) << word << true;
        }
    }

    void undoOfAReplacedSelection() {
        QFETCH(QString, replacement);
        QFETCH(bool, typed);
        frmNotePad* doc = start("cat dog cat dog");
        mdi->show();
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        select(doc, "dog");
        const qsizetype steps = doc->history.UndoStack.size();
        if (typed) {
            QVERIFY(clickIntoText(doc));
            // Selected once more because the click has dropped the selection made above. On the
            // dialog's way the first selection is still there and becomes the search text.
            select(doc, "dog");
            QTest::keyClicks(QApplication::focusWidget(), replacement);
        } else {
            frmFind::SearchReplace(mdi);
            dialog()->cboReplace->setEditText(replacement);
            dialog()->cmdReplace->click();
        }
        // For "mouse" this is "cat mouse cat dog"; the second "dog" must stay.
        const QString replaced = "cat " + replacement + " cat dog";
        QCOMPARE(doc->Text1->Text(), replaced);
        // Typing takes one step per letter, Replace one.
        const int stepsTaken = typed ? int(replacement.size()) : 1;
        QCOMPARE(doc->history.UndoStack.size(), steps + stepsTaken);
        // For "mouse" typed by hand this means five undos, for Replace just one. Each of them
        // follows a click that moves the caret.
        for (int i = 0; i < stepsTaken; ++i)
            QVERIFY(pressInText(doc, Qt::Key_Z, Qt::ControlModifier));
        QCOMPARE(doc->Text1->Text(), QString("cat dog cat dog"));
        // The last undo has to restore the selection as well as the text: "dog" at 4, as it was
        // before the change.
        QCOMPARE(doc->Text1->SelStart(), 4);
        QCOMPARE(doc->Text1->SelText(), QString("dog"));
        // Sent without another click, since the undo above has left the focus in the text.
        for (int i = 0; i < stepsTaken; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(doc->Text1->Text(), replaced);
    }

    // With nothing that matches, Replace and Replace All put nothing in.
    void replaceWithoutAHitChangesNothing() {
        frmNotePad* doc = start("zzz");
        frmFind::SearchReplace(mdi);
        typeInFindBox("q");
        dialog()->cboReplace->setEditText("r");
        const qsizetype steps = doc->history.UndoStack.size();
        // Replace All reports that it is done even with no hit, while each Replace reports that
        // nothing was found. Three clicks therefore give three messages, and none of them adds an
        // undo step.
        dialog()->cmdReplaceAll->click();
        dialog()->cmdReplace->click();
        dialog()->cmdReplace->click();
        QCOMPARE(doc->Text1->Text(), QString("zzz"));
        QCOMPARE(doc->history.UndoStack.size(), steps);
        QCOMPARE(prompt->messages(),
                 (QStringList{"Done replacing", "String not found", "String not found"}));
    }

    // A selection that is no whole-word hit is not replaced: Replace selects
    // the next hit first, the next Replace replaces it.
    void replaceSelectsAHitFirst() {
        frmNotePad* doc = start("concat cat");
        // Selects the "cat" at 3. It equals the search text but is no whole word, so it must not
        // be taken for a hit.
        select(doc, "cat"); // inside "concat"
        frmFind::SearchReplace(mdi);
        dialog()->chkWholeWord->click();
        dialog()->cboReplace->setEditText("dog");
        dialog()->cmdReplace->click();
        QCOMPARE(doc->Text1->Text(), QString("concat cat"));
        // The first whole word "cat" starts at 7, behind "concat" and the space. The first Replace
        // only moves the selection there.
        QCOMPARE(doc->Text1->SelStart(), 7);
        QCOMPARE(doc->Text1->SelLength(), 3);
        dialog()->cmdReplace->click();
        QCOMPARE(doc->Text1->Text(), QString("concat dog"));
    }

    // Find with Whole Word ticked skips "cat" inside "concat", also with F3
    // after the dialog is closed.
    void findHonoursWholeWord() {
        // "cat" occurs at 3, 7 and 11, the one at 3 inside "concat".
        frmNotePad* doc = start("concat cat cat");
        frmFind::SearchFind(mdi);
        typeInFindBox("cat");
        dialog()->chkWholeWord->click();
        dialog()->cmdFind->click();
        QCOMPARE(doc->Text1->SelStart(), 7);
        dialog()->cmdcancel->click();
        // The dialog is gone, so Whole Word has to come from what was kept when it closed. The
        // search goes on from 7 to 11.
        doc->SearchFindNext();
        QCOMPARE(doc->Text1->SelStart(), 11);
        QVERIFY(prompt->records.isEmpty());
    }

    // A selection across a line break, made with the keys, goes into the Find
    // box with Ctrl+F and is found again.
    void selectionAcrossALineBreakIsFound() {
        // The line break takes two positions, so "bc" starts at 1 and again at 13.
        frmNotePad* doc = start("abc\r\ndef ghi bc\r\nde");
        mdi->show();
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        QVERIFY(pressInText(doc, Qt::Key_Home, Qt::ControlModifier));
        QWidget* text = QApplication::focusWidget();
        // Puts the caret at 1. Five presses with Shift then select six characters: b, c, the line
        // break as one step over two characters, d and e.
        QTest::keyClick(text, Qt::Key_Right);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(doc->Text1->SelText(), QString("bc\r\nde"));
        QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(dialog());
        // The box must keep both characters of the break; a box that cut or changed them would
        // look for a text the document does not have.
        QCOMPARE(dialog()->cboFind->currentText(), QString("bc\r\nde"));
        dialog()->cmdFind->click();
        QVERIFY(prompt->records.isEmpty());
        QCOMPARE(doc->Text1->SelStart(), 1);
        QCOMPARE(doc->Text1->SelText(), QString("bc\r\nde"));
        dialog()->cmdFind->click();
        QVERIFY(prompt->records.isEmpty());
        // The second Find passes the selection and reaches the other occurrence.
        QCOMPARE(doc->Text1->SelStart(), 13);
    }

    void markAndUnmark() {
        frmNotePad* doc = start("aaaa");
        frmFind::SearchFindAndMark(mdi);
        typeInFindBox("aa");
        const qsizetype steps = doc->history.UndoStack.size();
        dialog()->cmdMark->click();
        // Hits may overlap: "aa" is found in "aaaa" at 0, 1 and 2.
        QCOMPARE(dialog()->lblFoundNumber->text(), QString("Found: 3"));
        QVERIFY(dialog()->cmdUnMark->isEnabled());
        QVERIFY(doc->isChanged());
        // The marks of all three hits make one undo step together.
        QCOMPARE(doc->history.UndoStack.size(), steps + 1);
        doc->Text1->setSelStart(0);
        doc->Text1->setSelLength(1);
        QCOMPARE(doc->Text1->SelColor(), QColor(255, 0, 0));
        dialog()->cmdUnMark->click();
        // The first character is still selected, so this reads the same place after the marks are
        // gone.
        QCOMPARE(doc->Text1->SelColor(), QColor(0, 0, 0));
        QVERIFY(dialog()->cmdUnMark->isEnabled());
    }

    // The dialog can outlive the last document: its commands then do nothing.
    void commandsWithoutADocument() {
        start("abc");
        frmFind::SearchReplace(mdi);
        // Gives the Find box a text, as an empty one would leave Find disabled and its click
        // without effect.
        typeInFindBox("a");
        // start() left the document unchanged, so it can close without a question that the prompt
        // would record.
        QVERIFY(document(1)->closeDocument());
        QVERIFY(!mdi->activeDocument());
        for (QPushButton* command :
             {dialog()->cmdFind, dialog()->cmdReplace, dialog()->cmdReplaceAll, dialog()->cmdMark})
            command->click();
        // Nothing has been marked, so the button is off, and a click on a disabled button does
        // nothing at all. It is turned on to reach its command.
        dialog()->cmdUnMark->setEnabled(true);
        dialog()->cmdUnMark->click();
        QVERIFY(prompt->records.isEmpty());
        // F3 through the toolbar has no document to go to either.
        mdi->toolbar->click("FindN");
        QVERIFY(prompt->records.isEmpty());
    }

    void browseAsksForAFolder() {
        start("x");
        frmFind::SearchFindFiles(mdi);
        // The answer has to be queued before the click, because the chooser is asked within it.
        prompt->queue("/chosen/folder");
        dialog()->cmdBrowse->click();
        QCOMPARE(prompt->last().kind, ScriptedPrompt::Kind::Folder);
        QCOMPARE(prompt->last().title, QString("Select search folder..."));
        QCOMPARE(prompt->last().parent, dialog());
        QCOMPARE(dialog()->cboInFolder->itemText(0), QString("/chosen/folder"));
        QCOMPARE(dialog()->cboInFolder->currentText(), QString("/chosen/folder"));
        // Cancel in the chooser leaves the box as it was.
        prompt->queue(QString());
        dialog()->cmdBrowse->click();
        QCOMPARE(dialog()->cboInFolder->currentText(), QString("/chosen/folder"));
        // A cancelled chooser must add no empty entry to the list either.
        QCOMPARE(dialog()->cboInFolder->count(), 1);
    }

    // Find Files needs patterns, not a search text.
    void findFilesFollowsTheFileTypesBox() {
        start("x");
        frmFind::SearchFindFiles(mdi);
        QVERIFY(dialog()->cboFind->currentText().isEmpty());
        // The file types box opens with a text in it, and that is enough; the Find box is empty
        // here.
        QVERIFY(dialog()->cmdFindFiles->isEnabled());
        showActive();
        QTest::mouseClick(dialog()->cboFindInFiles->lineEdit(), Qt::LeftButton);
        // Emptied with the keys, as a user would do it, so that the button follows the box's own
        // edit events.
        dialog()->cboFindInFiles->lineEdit()->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QVERIFY(!dialog()->cmdFindFiles->isEnabled());
        QTest::keyClicks(QApplication::focusWidget(), "*.txt");
        QVERIFY(dialog()->cmdFindFiles->isEnabled());
        // Counter-check on the other box: emptying the search text turns Find off but must not
        // touch Find Files.
        dialog()->tbsFind->setCurrentIndex(frmFind::TabFind);
        typeInFindBox("x");
        dialog()->cboFind->lineEdit()->clear();
        QVERIFY(dialog()->cmdFindFiles->isEnabled());
    }

    // An empty folder box is no folder; a folder that cannot be read says so.
    void findFilesInAFolderThatCannotBeSearched_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << ""
                               << "The Path Doesn't exist."
                               << "Runtime Error: 10001";
        QTest::newRow("blank") << "  "
                               << "The Path Doesn't exist."
                               << "Runtime Error: 10001";
        // The folder is made by the test itself. The %1 in the message is filled with the path of
        // the temporary folder, known only at run time.
        QTest::newRow("unreadable") << "closed"
                                    << "Permission denied: %1/closed/"
                                    << "Runtime Error: 70";
    }
    void findFilesInAFolderThatCannotBeSearched() {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QTemporaryDir tree;
        if (folder == "closed") {
            // Root may read a folder whatever its permission bits say, so the expected refusal
            // would not come.
            if (geteuid() == 0)
                QSKIP("root reads every folder");
            QDir().mkpath(tree.filePath(folder));
            // No permission at all, not even for the owner.
            QFile::setPermissions(tree.filePath(folder), QFileDevice::Permissions());
            folder = tree.filePath(folder);
            message = message.arg(tree.path());
        }
        start("x");
        frmFind::SearchFindFiles(mdi);
        dialog()->cboInFolder->setEditText(folder);
        dialog()->cboFindInFiles->setEditText("*");
        dialog()->cmdFindFiles->click();
        // Given back before the comparisons, since a failing one returns at once and would leave
        // the folder closed when the temporary folder is to be removed. In the other rows there is
        // no such folder and the call just fails.
        QFile::setPermissions(tree.filePath("closed"), QFileDevice::ReadOwner |
                                                           QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
        QCOMPARE(prompt->messages(), QStringList{message});
        QCOMPARE(prompt->last().title, title);
        QCOMPARE(mdi->lvFindResults->topLevelItemCount(), 0);
    }

    // The boxes are labelled by their captions, as a screen reader reads
    // them: the box's line edit by name, the box itself (whose name is its
    // text on this platform) through its label relation.
    void boxesAreNamedByTheirCaptions_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::newRow("find") << "cboFind"
                              << "Find What";
        QTest::newRow("replace") << "cboReplace"
                                 << "Replace With";
        QTest::newRow("folder") << "cboInFolder"
                                << "In Folder";
        QTest::newRow("file types") << "cboFindInFiles"
                                    << "File Types";
    }
    void boxesAreNamedByTheirCaptions() {
        QFETCH(QString, box);
        QFETCH(QString, name);
        start("x");
        frmFind::SearchFindFiles(mdi);
        // Found by object name, so the boxes that the Find Files tab hides are checked as well.
        auto* combo = dialog()->findChild<QComboBox*>(box);
        QVERIFY(combo);
        // A text that differs from the caption shows that the name does not come from what is
        // typed in the box.
        combo->setEditText("typed text");
        QCOMPARE(accessibleName(combo->lineEdit()), name);
        QCOMPARE(labelOf(combo), name);
    }

    void findFilesListsResults() {
        start("x");
        QTemporaryDir tree;
        // Two of the three match "*.txt": the pattern ignores case, so "b.TXT" counts, and it is
        // found only because subfolders are searched.
        for (const char* name : {"a.txt", "sub/b.TXT", "sub/c.rtf"}) {
            QDir().mkpath(QFileInfo(tree.filePath(name)).path());
            QFile file(tree.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        frmFind::SearchFindFiles(mdi);
        dialog()->cboInFolder->setEditText(tree.path());
        dialog()->cboFindInFiles->setEditText("*.txt");
        dialog()->chkSearchInSubDirs->setChecked(true);
        dialog()->cmdFindFiles->click();
        QCOMPARE(dialog()->lblProgress->text(), QString("Found: 2 Files"));
        QCOMPARE(mdi->lvFindResults->topLevelItemCount(), 2);
        QVERIFY(mdi->lvFindResults->isVisible());
        QVERIFY(prompt->records.isEmpty());
        // A folder that does not exist leaves the list as it is.
        dialog()->cboInFolder->setEditText(tree.filePath("missing"));
        dialog()->cmdFindFiles->click();
        QCOMPARE(prompt->messages(), QStringList{"The Path Doesn't exist."});
        QCOMPARE(prompt->last().title, QString("Runtime Error: 10001"));
        QCOMPARE(prompt->last().icon, platform::MsgIcon::Warning);
        QCOMPARE(mdi->lvFindResults->topLevelItemCount(), 2);
    }

    // Results of files with names that are not UTF-8 open; a file open
    // already opens once more in a new window.
    void findResultsOpenEveryTime() {
        QTemporaryDir tree;
        const QByteArray raw = QFile::encodeName(tree.path()) + "/caf\xe9.txt";
        // Made with the system calls and the raw bytes, because a name that is not valid UTF-8
        // does not survive the way through a QString.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "coffee", 6), ssize_t(6));
        ::close(fd);
        QFile plain(tree.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("plain");
        plain.close();
        start("x");
        frmFind::SearchFindFiles(mdi);
        dialog()->cboInFolder->setEditText(tree.path());
        dialog()->cboFindInFiles->setEditText("*.txt");
        dialog()->cmdFindFiles->click();
        QCOMPARE(mdi->lvFindResults->topLevelItemCount(), 2);
        // Each row is opened twice, so the two files give four documents beside the one from
        // start().
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem* row = mdi->lvFindResults->topLevelItem(i);
            emit mdi->lvFindResults->itemDoubleClicked(row, 0);
            emit mdi->lvFindResults->itemDoubleClicked(row, 0);
        }
        QVERIFY(prompt->records.isEmpty());
        QStringList texts;
        for (frmNotePad* open : mdi->openDocuments())
            texts << open->Text1->Text();
        // Sorted, as neither the order of the rows nor that of the documents matters here.
        texts.sort();
        QCOMPARE(texts, QStringList({"coffee", "coffee", "plain", "plain", "x"}));
        // The caption shows the replacement character for the byte that cannot be decoded, while
        // the file itself was still found by its real name.
        QVERIFY(captions().contains(tree.path() + QString::fromUtf8("/caf\xef\xbf\xbd.txt")));
        ::unlink(raw.constData()); // Qt cannot name it to remove it
    }

    // Enter on a result opens it, as a double-click does.
    void enterOnAResultOpensIt() {
        QTemporaryDir tree;
        QFile file(tree.filePath("found.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("found");
        file.close();
        start("x");
        frmFind::SearchFindFiles(mdi);
        dialog()->cboInFolder->setEditText(tree.path());
        dialog()->cboFindInFiles->setEditText("*.txt");
        dialog()->cmdFindFiles->click();
        dialog()->cmdcancel->click();
        // The cancelled dialog is deleted later from the event loop. Running that deletion now
        // keeps the leftover window from competing with the main window for activation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdi->show();
        mdi->activateWindow();
        QTRY_VERIFY(mdi->isActiveWindow());
        FindResultsList* list = mdi->lvFindResults;
        // Asked for only once the main window is shown and active, so the row has its real place
        // in the list.
        const QRect place = list->visualItemRect(list->topLevelItem(0));
        // Clicks just inside the left edge of the row, which makes it the current row and gives
        // the list the focus for Enter.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(place.left() + 10, place.center().y()));
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(captions(), QStringList({"Untitled: 1", tree.filePath("found.txt")}));
    }

    // Cancel in the middle of a file search stops it; the dialog goes after it.
    void cancelDuringFindFiles() {
        start("x");
        QTemporaryDir tree;
        // Two folders per round, "d" and the "e" inside it, make 400. With folders listed too, a
        // search that ran to its end would give 400 rows.
        for (int i = 0; i < 200; ++i)
            QDir().mkpath(tree.filePath(QString("d%1/e").arg(i)));
        frmFind::SearchFindFiles(mdi);
        dialog()->cboInFolder->setEditText(tree.path());
        dialog()->cboFindInFiles->setEditText("*");
        dialog()->chkSearchInSubDirs->setChecked(true);
        dialog()->chkListDirs->setChecked(true);
        // Turns null by itself when the dialog is deleted, so it can be asked about afterwards,
        // which a plain pointer could not.
        QPointer<frmFind> window(dialog());
        bool disabledWhileRunning = false;
        // The timer fires when events are handled, which the running search has to do itself. So
        // this runs inside the click on Find Files below, and the locals it refers to still exist.
        // With no events handled during the search the flag would stay false.
        QTimer::singleShot(0, window, [&] {
            disabledWhileRunning = !window->cmdFindFiles->isEnabled();
            window->cmdcancel->click();
        });
        window->cmdFindFiles->click();
        QVERIFY(disabledWhileRunning);
        // The dialog no longer counts as loaded once the click returns, though its object may live
        // a little longer.
        QVERIFY(!frmFind::loaded());
        QVERIFY(mdi->lvFindResults->topLevelItemCount() < 400);
        // Waits for the deletion, which happens from the event loop and not within the click.
        QTRY_VERIFY(!window);
    }
};

QTEST_MAIN(tst_frmFind)
#include "tst_frmFind.moc"
