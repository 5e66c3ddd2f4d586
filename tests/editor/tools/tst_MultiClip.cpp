/*
 * Tests the list of collected clipboard texts, both as the plain MultiClipList and through its
 * window. Copy commands in the editor put the clipboard text into the list, KillDupes() sorts it
 * and drops repeats, and selected entries are pasted back into the active document. The window
 * holds the list: it can be loaded without being visible, and closing it discards the entries. The
 * system clipboard is shared by all tests, so init() clears it along with loading a new main
 * window.
 */
#include "MainWindowFixture.h"
#include "MultiClipList.h"
#include "RichTextBox.h"
#include "UserInput.h"
#include "frmMultiClip.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMouseEvent>
#include <QtTest>

class tst_MultiClip : public QObject, MainWindowFixture {
    Q_OBJECT

    frmNotePad* doc() const { return mdi->activeDocument(); }
    // Where the keys go once the user clicked into the text.
    QWidget* editor() const { return keyTarget(doc()->Text1); }

    // Gives an empty list when no window is loaded, so a match with a list that has entries also
    // proves that the copy loaded the window.
    static QStringList listed() {
        QStringList texts;
        if (frmMultiClip* window = frmMultiClip::loaded())
            for (int row = 0; row < window->lstClip->count(); ++row)
                texts << window->lstClip->item(row)->text();
        return texts;
    }

    // Replaces the whole text without any key presses. The focus is set so that keys sent
    // afterwards arrive in the editor.
    void typeDocument(const QString& text) {
        doc()->Text1->setText(text);
        doc()->Text1->setFocus();
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        useHomeFolders();
    }
    void init() {
        resetSettings();
        loadMainWindow();
        mdi->show();
        // Text left by an earlier test would otherwise be collected by the next copy without a
        // selection.
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        if (frmMultiClip* window = frmMultiClip::loaded())
            delete window;
        deleteMainWindow();
    }

    // Spaces inside the text go as well as those at the ends, while tabs and line breaks stay.
    void trimtextRemovesSpacesOnly() {
        QCOMPARE(MultiClipList::trimtext(QStringLiteral(" a b\tc\r\nd  ")),
                 QStringLiteral("ab\tc\r\nd"));
    }

    void killDupes_data() {
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("left");
        // Both texts are equal once case and spaces are ignored. The space sorts before the w, so
        // "Hello World" comes first and is the one dropped.
        QTest::newRow("case and spaces: the later in order stays")
            << QStringList{"Hello World", "helloworld"} << QStringList{"helloworld"};
        QTest::newRow("same text three times")
            << QStringList{"abc", "abc", "abc"} << QStringList{"abc"};
        // The empty text sorts first, and with "abc" after it, it is not the last entry, which is
        // why it survives here.
        QTest::newRow("empty text stays at the top")
            << QStringList{"abc", ""} << QStringList{"", "abc"};
        // The list is cleaned after each addition. The spaces are dropped while they are the only
        // entry, as in the row below, and the empty text then meets the same end.
        QTest::newRow("empty before only spaces: both go")
            << QStringList{"   ", ""} << QStringList{};
        QTest::newRow("only spaces as the last entry goes") << QStringList{"   "} << QStringList{};
        // Only neighbours in the sorted order are compared. "a b" and "ab" are equal without
        // spaces, but "a c" sorts between them, so both remain.
        QTest::newRow("equal texts apart in order stay")
            << QStringList{"ab", "a c", "a b"} << QStringList{"a b", "a c", "ab"};
        QTest::newRow("sorted with case ignored")
            << QStringList{"pear", "Apple", "banana"} << QStringList{"Apple", "banana", "pear"};
    }
    void killDupes() {
        QFETCH(QStringList, copies);
        QFETCH(QStringList, left);
        MultiClipList list;
        // Cleaning after every addition, not once at the end, matters for the result, because an
        // entry can be dropped before the next one arrives.
        for (const QString& text : copies) {
            list.add(text);
            list.KillDupes();
        }
        QCOMPARE(list.texts(), left);
    }

    void windowFollowsTheList() {
        frmMultiClip* window = frmMultiClip::load(mdi);
        for (const QString& text : {"b", "A", "a", "c c", "cc"}) {
            window->addText(text);
            window->KillDupes();
        }
        QCOMPARE(listed(), window->entries().texts());
        // "A" gives way to "a" and "c c" to "cc", since of two equal neighbours the later one
        // stays.
        QCOMPARE(listed(), (QStringList{"a", "b", "cc"}));
        // load() creates the window without showing it, so collecting text does not put a window
        // in front of the user.
        QVERIFY(window->isHidden());
    }

    // The keys a user presses run the editor's own commands.
    void keyboardCopyReachesTheList() {
        typeDocument(QStringLiteral("one two"));
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(doc()->Text1->SelLength(), 7);
        QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one two"));
        QCOMPARE(listed(), QStringList{"one two"});
        // Characters 4 to 6 are "two". Ctrl+Insert has to collect just as Ctrl+C does, and the
        // first entry stays.
        doc()->Text1->setSelStart(4);
        doc()->Text1->setSelLength(3);
        QTest::keyClick(editor(), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(listed(), (QStringList{"one two", "two"}));
    }

    void keyboardCutAndDeleteLeaveTheList() {
        typeDocument(QStringLiteral("one two"));
        // The selection starts at 0 after setText, so the cut takes "one " with its space.
        doc()->Text1->setSelLength(4);
        QTest::keyClick(editor(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(doc()->Text1->Text(), QStringLiteral("two"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one "));
        // Cutting fills the clipboard but does not collect, so no window has been loaded.
        QVERIFY(!frmMultiClip::loaded());
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(doc()->Text1->Text(), QStringLiteral("wo"));
        // The break is two characters in the text, yet a single Delete at position 1 has to remove
        // both and leave "ab".
        doc()->Text1->setText(QStringLiteral("a\r\nb"));
        doc()->Text1->setSelStart(1);
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(doc()->Text1->Text(), QStringLiteral("ab"));
        QVERIFY(!frmMultiClip::loaded());
    }

    // Nothing selected: the clipboard keeps what another program put there,
    // and that text is collected.
    void copyWithoutSelectionCollectsTheClipboard() {
        QApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
        typeDocument(QStringLiteral("text"));
        QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("from elsewhere"));
        QCOMPARE(listed(), QStringList{"from elsewhere"});
    }

    void pastesSelectedEntriesInOrder() {
        frmMultiClip* window = frmMultiClip::load(mdi);
        for (const QString& text : {"x", "y", "z"})
            window->addText(text);
        typeDocument(QStringLiteral("[]"));
        doc()->Text1->setSelStart(1);
        // Nothing selected: nothing is pasted.
        QTest::mouseDClick(window->lstClip->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(doc()->Text1->Text(), QStringLiteral("[]"));
        // Row 2 is selected before row 0, but the paste follows the order of the list: x, then z.
        // Both land at position 1, between the brackets.
        window->lstClip->item(2)->setSelected(true);
        window->lstClip->item(0)->setSelected(true);
        window->pasteSelected();
        QCOMPARE(doc()->Text1->Text(), QStringLiteral("[xz]"));
        // The selection of the document is replaced.
        doc()->Text1->setSelStart(0);
        doc()->Text1->setSelLength(4);
        // Rows 0 and 2 are still selected in the list, so the menu pastes "xz" again, this time
        // over the four selected characters.
        window->mnuPaste->trigger();
        QCOMPARE(doc()->Text1->Text(), QStringLiteral("xz"));
    }

    void toolTipShowsTheEntryUnderThePointer() {
        frmMultiClip* window = frmMultiClip::showMultiClip(mdi);
        window->addText(QString(100, QLatin1Char('q')));
        QWidget* viewport = window->lstClip->viewport();
        const QPoint onEntry = window->lstClip->visualItemRect(window->lstClip->item(0)).center();
        // Sent straight to the viewport, which receives the mouse events of an item view. No
        // button is pressed, as in plain hovering.
        QMouseEvent over(QEvent::MouseMove, onEntry, viewport->mapToGlobal(onEntry), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &over);
        // Of the 100 characters the first 80 are shown, followed by four dots.
        QCOMPARE(window->lstClip->toolTip(), QString(80, QLatin1Char('q')) + "....");
        // Two pixels above the lower edge, far below the only entry, so the tip has to be cleared.
        const QPoint below(5, viewport->height() - 2);
        QMouseEvent away(QEvent::MouseMove, below, viewport->mapToGlobal(below), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &away);
        QVERIFY(window->lstClip->toolTip().isEmpty());
    }

    void closingDiscardsTheList() {
        // The clipboard is empty after init(), yet collecting still loads the window.
        frmMultiClip::collect(mdi);
        QVERIFY(frmMultiClip::loaded());
        frmMultiClip::loaded()->mnuClose->trigger();
        QTRY_VERIFY(!frmMultiClip::loaded());
        QApplication::clipboard()->setText(QStringLiteral("new"));
        frmMultiClip::collect(mdi);
        // A single entry shows that the window loaded now began with a list of its own.
        QCOMPARE(listed(), QStringList{"new"});
    }

    // Centred over the main window, not over its menu bar at the corner.
    void menuOpensTheWindowOverTheMainWindow() {
        mdi->setGeometry(300, 200, 900, 700);
        mdi->show();
        QVERIFY(QTest::qWaitForWindowExposed(mdi));
        mdi->activeDocument()->findChild<QAction*>("mnuMultiClip")->trigger();
        frmMultiClip* window = frmMultiClip::loaded();
        QVERIFY(window && window->isVisible());
        const QPoint centre = mdi->geometry().center();
        // Allows four pixels in all, horizontal and vertical distance added together. A failure
        // prints the position the window really had.
        QVERIFY2((window->geometry().center() - centre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(window->x()).arg(window->y())));
    }
};

QTEST_MAIN(tst_MultiClip)
#include "tst_MultiClip.moc"
