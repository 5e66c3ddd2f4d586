// The plain-text view driven as a user drives it: keys to the focus widget,
// mouse buttons and drops on the viewport, input method events.
#include "PlainTextView.h"
#include "UserInput.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextLayout>
#include <QtTest/qtestaccessible.h>

namespace {

// A text with its caret written in: "|" is the caret, "^" the anchor when
// there is a selection; "\n" stands for a CR LF.
struct Marked {
    // Line breaks are CR LF here, and the two offsets below count UTF-16 units in this text, so a
    // break counts as two and a character outside the basic plane as two as well.
    QString text;
    qint64 anchor = 0;
    qint64 position = 0;
};

// An offset is the length of the text collected so far, since the markers themselves are not
// added. "ab\n|cd" gives the text "ab\r\ncd" with the caret at 4: two letters and the two units of
// the break.
Marked parse(const QString& marked) {
    Marked result;
    bool anchorSet = false;
    for (QChar c : marked) {
        if (c == QLatin1Char('|')) {
            result.position = result.text.size();
        } else if (c == QLatin1Char('^')) {
            result.anchor = result.text.size();
            anchorSet = true;
        } else {
            result.text += c == QLatin1Char('\n') ? QStringLiteral("\r\n") : QString(c);
        }
    }
    // Without a "^" the anchor equals the caret, which is how the view expresses an empty
    // selection. It is set after the loop because the caret's place is not known earlier.
    if (!anchorSet)
        result.anchor = result.position;
    return result;
}

// The reverse of parse(). The marker with the higher offset goes in first, because an insertion
// shifts everything after it: for anchor 1 and caret 3 in "abcd" the "|" goes in at 3 and then the
// "^" at 1, giving "a^bc|d". The breaks are shortened to "\n" last, as the offsets count CR LF.
QString marked(PlainTextView& view) {
    QString text = view.content().toString();
    const qint64 anchor = view.anchor();
    const qint64 position = view.position();
    if (anchor != position && anchor > position)
        text.insert(anchor, QLatin1Char('^'));
    text.insert(position, QLatin1Char('|'));
    if (anchor != position && anchor < position)
        text.insert(anchor, QLatin1Char('^'));
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The text goes in before the offsets, which refer to it. Loading a text this way leaves no undo
// step, and keys() relies on that when it expects canUndo() to be false after a key that changes
// nothing.
void setMarked(PlainTextView& view, const QString& text) {
    const Marked m = parse(text);
    view.setPlainText(m.text);
    view.setAnchorAndPosition(m.anchor, m.position);
}

// Types `text` one character (code point) per key, as a keyboard does.
void typeInto(QWidget* target, const QString& text) {
    // toUcs4() joins a surrogate pair into one value, so an emoji arrives as a single key event
    // with two UTF-16 units of text. The key code is Key_unknown, so the view has just the event's
    // text to go by.
    for (char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
}

// Empties the events QTestAccessibility kept (its clearEvents() leaks them).
void forgetAccessibleEvents() {
    // The events are deleted while the list still holds their pointers; emptying the list first
    // would lose them.
    qDeleteAll(QTestAccessibility::events());
    QTestAccessibility::clearEvents();
}

void press(QWidget* target, const QKeySequence& keys) {
    QTest::keySequence(target, keys);
}

} // namespace

// Each test works on a new view made in init() and deleted in cleanup(). Slots ending in _data
// fill the table for the slot of the same name, which then runs once for each row, with a new view
// each time.
class tst_PlainTextView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void typingCoalescesIntoOneUndo();
    void clipboardEditsUndo();
    void overwriteAndReadOnly();
    void editGroupIsOneStep();
    void selectionTakesWholeBreaks_data();
    void selectionTakesWholeBreaks();
    void mouseClickAndDrag();
    void mouseMultipleClicks();
    void wheelScrolls();
    void contextMenu();
    void tabStops();
    void dragPastTheEdgeScrolls();
    void middleClickPastesPrimarySelection();
    void paintsColorsAndSelection();
    void partialRepaintsMatchFullPaint_data();
    void partialRepaintsMatchFullPaint();
    void dropsText();
    void dropsFiles();
    void dragsSelection_data();
    void dragsSelection();
    void inputMethodPreeditAndCommit();
    void inputMethodQueries();
    void colorRunsMoveWithTyping();
    void wrapRowsAndGeometry_data();
    void wrapRowsAndGeometry();
    void bigBufferScrollsWithoutLayingOutAll();
    void caretStaysInView();
    void accessibleText();
    void accessibleEditsAndEvents();

private:
    // Has no parent, so cleanup() owns its deletion. Null between tests.
    PlainTextView* m_view = nullptr;
    QWidget* target();
    void useFixedFont(int wrapChars);
};

// The fixed size keeps the number of visible rows small, which the scrolling tests count on.
// Waiting for the exposed window matters for tests that grab pixels or need the focus; if it does
// not come up in time, the test fails here and its body is not run.
void tst_PlainTextView::init() {
    m_view = new PlainTextView;
    m_view->resize(420, 240);
    m_view->show();
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

// The view goes first, so accessibility events raised while it is being destroyed are emptied as
// well and do not reach the next test.
void tst_PlainTextView::cleanup() {
    delete m_view;
    m_view = nullptr;
    forgetAccessibleEvents();
}

QWidget* tst_PlainTextView::target() {
    return keyTarget(m_view);
}

// A fixed-pitch font, and wrapping after `wrapChars` cells (0: no wrapping).
void tst_PlainTextView::useFixedFont(int wrapChars) {
    // The font is set before a cell is measured, because the wrap width is counted in cells of
    // that font. One extra pixel lets exactly wrapChars cells fit: with cells of 8 pixels, 6
    // characters give 49 pixels, enough for six cells (48) and too little for a seventh (56).
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const int cell = QFontMetrics(m_view->font()).horizontalAdvance(QLatin1Char('a'));
    if (wrapChars > 0)
        m_view->setWrapMode(PlainTextView::WrapMode::FixedWidth, wrapChars * cell + 1);
    else
        m_view->setWrapMode(PlainTextView::WrapMode::NoWrap);
}

// A row fills either the keys or the typed column and leaves the other empty; keys() chooses by
// whether typed is empty. Start and expected use the caret notation of parse(), so one string
// describes both text and selection.
void tst_PlainTextView::keys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("wrapChars");
    QTest::addColumn<QString>("expected");
    // One character that takes two UTF-16 units. The rows with it check that the caret never stops
    // between the two and that a deletion takes both.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // Two code points, the letter and its accent, that show as one character. The caret steps over
    // them together, but Backspace treats them separately.
    const QString eAcute = QStringLiteral("e\u0301");
    // Builds a row for a key press; the last argument is the wrap width in cells, and 0 leaves
    // wrapping off.
    auto key = [](const char* name, const char* start, const char* keys, const char* expected,
                  int wrap = 0) {
        QTest::newRow(name) << QString::fromUtf8(start) << QKeySequence(QString::fromUtf8(keys))
                            << QString() << wrap << QString::fromUtf8(expected);
    };
    auto type = [](const char* name, const QString& start, const QString& typed,
                   const QString& expected) {
        QTest::newRow(name) << start << QKeySequence() << typed << 0 << expected;
    };
    type("type into empty", "|", "ab", "ab|");
    type("type replaces selection", "a^bc|d", "x", "ax|d");
    type("type surrogate pair", "a|b", smile, "a" + smile + "|b");
    type("type combining mark", "e|", QStringLiteral("\u0301"), eAcute + "|");
    key("enter inserts CR LF", "ab|cd", "Return", "ab\n|cd");
    key("enter replaces selection", "a^bc|d", "Enter", "a\n|d");
    key("tab types a tab", "a|b", "Tab", "a\t|b");
    key("backspace", "ab|c", "Backspace", "a|c");
    key("backspace over CR LF", "ab\n|cd", "Backspace", "ab|cd");
    // Nothing changes here, so keys() goes on to check that no empty undo step was left behind.
    key("backspace at start", "|ab", "Backspace", "|ab");
    QTest::newRow("backspace over surrogate pair")
        << "a" + smile + "|b" << QKeySequence("Backspace") << QString() << 0 << "a|b";
    // Backspace takes back just the code point before the caret, so the accent goes and the "e"
    // stays. Delete, in the row for a letter with its mark below, removes both together.
    QTest::newRow("backspace leaves base of mark")
        << eAcute + "|" << QKeySequence("Backspace") << QString() << 0 << "e|";
    key("delete", "a|bc", "Delete", "a|c");
    key("delete CR LF", "ab|\ncd", "Delete", "ab|cd");
    key("delete at end", "ab|", "Delete", "ab|");
    key("delete selection", "a^bc|d", "Delete", "a|d");
    QTest::newRow("delete surrogate pair")
        << "a|" + smile + "b" << QKeySequence("Delete") << QString() << 0 << "a|b";
    QTest::newRow("delete letter with its mark")
        << "|" + eAcute + "x" << QKeySequence("Delete") << QString() << 0 << "|x";
    key("ctrl+backspace word", "one two|", "Ctrl+Backspace", "one |");
    // At the start of a line the word before the caret is on another line, so only the break goes
    // and "ab" stays.
    key("ctrl+backspace at line start", "ab\n|cd", "Ctrl+Backspace", "ab|cd");
    // Forwards, the space after the word goes with it, so the caret ends up right before "two".
    // Ctrl+Backspace above leaves the space in front of the word.
    key("ctrl+delete word", "|one two", "Ctrl+Delete", "|two");
    key("right", "a|bc", "Right", "ab|c");
    key("right over CR LF", "ab|\ncd", "Right", "ab\n|cd");
    key("right at end", "ab|", "Right", "ab|");
    // With a selection, Right and Left go to its end or start and do not step one character
    // further.
    key("right collapses selection", "a^bc|d", "Right", "abc|d");
    key("left collapses selection", "a^bc|d", "Left", "a|bcd");
    key("left over CR LF", "ab\n|cd", "Left", "ab|\ncd");
    QTest::newRow("right over surrogate pair")
        << "a|" + smile + "b" << QKeySequence("Right") << QString() << 0 << "a" + smile + "|b";
    QTest::newRow("right over letter and mark")
        << "|" + eAcute + "x" << QKeySequence("Right") << QString() << 0 << eAcute + "|x";
    key("shift+right selects", "a|bc", "Shift+Right", "a^b|c");
    // One step left passes both units of the break: the anchor stays at 4 and the caret goes from
    // 4 to 2.
    key("shift+left selects over CR LF", "ab\n|cd", "Shift+Left", "ab|\n^cd");
    key("ctrl+right", "|one two", "Ctrl+Right", "one |two");
    key("ctrl+left", "one two|", "Ctrl+Left", "one |two");
    key("ctrl+shift+right", "|one two", "Ctrl+Shift+Right", "^one |two");
    key("home", "ab\ncd|e", "Home", "ab\n|cde");
    key("end", "ab\nc|de\nf", "End", "ab\ncde|\nf");
    key("shift+end", "ab\nc|de", "Shift+End", "ab\nc^de|");
    key("end of last line without break", "ab\nc|d", "End", "ab\ncd|");
    key("ctrl+home", "ab\ncd|", "Ctrl+Home", "|ab\ncd");
    key("ctrl+end", "a|b\ncd", "Ctrl+End", "ab\ncd|");
    key("ctrl+shift+end", "a|b\ncd", "Ctrl+Shift+End", "a^b\ncd|");
    key("down keeps column", "ab|c\ndef", "Down", "abc\nde|f");
    // The line below has one character, so the caret, coming from column 3, stops at its end.
    key("down to shorter line", "abc|\nd\nefg", "Down", "abc\nd|\nefg");
    key("up on first line stays", "a|bc", "Up", "a|bc");
    key("down on last line stays", "ab\nc|d", "Down", "ab\nc|d");
    key("shift+down selects", "a|b\ncd", "Shift+Down", "a^b\nc|d");
    key("down into empty line", "ab|\n\ncd", "Down", "ab\n|\ncd");
    // Page Down first goes to the last line and keeps the column. Only a press that starts on the
    // last line goes on to the end of the text, as the next row shows; Page Up does the same at
    // the start.
    key("page down to last line", "a|b\ncd", "PgDown", "ab\nc|d");
    key("page down on last line to end", "ab\nc|d", "PgDown", "ab\ncd|");
    key("page up on first line to start", "a|b\ncd", "PgUp", "|ab\ncd");
    key("ctrl+a", "a|b\ncd", "Ctrl+A", "^ab\ncd|");
    key("ctrl+a on empty text", "|", "Ctrl+A", "|");
    // At 6 cells the text breaks into the rows "aaaa ", "bbbb " and "cccc". The caret at column 2
    // of the first row goes to column 2 of the second, which is offset 5 + 2 = 7.
    key("down in wrapped line", "aa|aa bbbb cccc", "Down", "aaaa bb|bb cccc", 6);
    key("up in wrapped line", "aaaa bbbb cc|cc", "Up", "aaaa bb|bb cccc", 6);
    key("home in wrapped row", "aaaa bb|bb cccc", "Home", "aaaa |bbbb cccc", 6);
    // End stops before the space that closes the row. The place after the space, offset 10,
    // already shows at the start of the next row.
    key("end in wrapped row", "aaaa b|bbb cccc", "End", "aaaa bbbb| cccc", 6);
    key("end of last wrapped row", "aaaa bbbb c|ccc", "End", "aaaa bbbb cccc|", 6);
    // From the last row of a wrapped line Down enters the next line of the text and keeps the
    // column within the row, 1, and not the offset within the whole line.
    key("down from wrapped line to next", "aaaa bbbb c|c\nxyz", "Down", "aaaa bbbb cc\nx|yz", 6);
}

void tst_PlainTextView::keys() {
    QFETCH(QString, start);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QFETCH(int, wrapChars);
    QFETCH(QString, expected);
    useFixedFont(wrapChars);
    setMarked(*m_view, start);
    // Checks the round trip before any key is sent, so a failure further down comes from the key
    // and not from setMarked() or marked().
    QCOMPARE(marked(*m_view), start);
    QWidget* to = target();
    if (typed.isEmpty())
        press(to, keys);
    else
        typeInto(to, typed);
    QCOMPARE(marked(*m_view), expected);

    // One Ctrl+Z gives back exactly the text and selection before; Ctrl+Y the edit.
    const Marked before = parse(start);
    // Only rows that changed the text must have an undo step. Caret and selection moves take the
    // other branch, where nothing may be left to undo.
    if (m_view->content().toString() != before.text) {
        // Sent to the widget that has the focus now, not to the one from before the edit, so a key
        // that moved the focus away would show up.
        press(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(marked(*m_view), start);
        press(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+Y")));
        // Redo is compared by text alone; where it leaves the caret is not laid down here.
        QCOMPARE(m_view->content().toString(), parse(expected).text);
        // Undone once more so that the second redo shortcut, Ctrl+Shift+Z, has something to bring
        // back.
        press(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+Z")));
        press(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        QCOMPARE(m_view->content().toString(), parse(expected).text);
    } else {
        QVERIFY(!m_view->canUndo());
    }
}

void tst_PlainTextView::typingCoalescesIntoOneUndo() {
    QWidget* to = target();
    // Five keys in a row make one undo step, so a single Ctrl+Z later removes the whole word.
    typeInto(to, QStringLiteral("hello"));
    press(to, QKeySequence(Qt::Key_Backspace));
    press(to, QKeySequence(Qt::Key_Backspace));
    // Backspaces are one step, the typing before them another.
    press(to, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("hello|"));
    press(to, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("|"));
    QVERIFY(!m_view->canUndo());
    // A caret move ends the step.
    typeInto(to, QStringLiteral("ab"));
    // Left puts the caret between "a" and "b". The "x" typed there starts a new step, so undo
    // removes the "x" alone and leaves "ab" in place.
    press(to, QKeySequence(Qt::Key_Left));
    typeInto(to, QStringLiteral("x"));
    press(to, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("a|b"));
}

void tst_PlainTextView::clipboardEditsUndo() {
    setMarked(*m_view, QStringLiteral("one ^two|\nthree"));
    QWidget* to = target();
    press(to, QKeySequence(QStringLiteral("Ctrl+X")));
    QCOMPARE(marked(*m_view), QStringLiteral("one |\nthree"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
    press(to, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("one ^two|\nthree"));

    // The clipboard holds LF; pasted breaks become CR LF.
    setMarked(*m_view, QStringLiteral("^a\nb|c"));
    // The older shortcuts are tried next to the usual ones: Ctrl+Insert copies, Shift+Insert
    // pastes and Shift+Delete cuts.
    press(to, QKeySequence(QStringLiteral("Ctrl+Insert")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\nb"));
    setMarked(*m_view, QStringLiteral("x^y|z"));
    press(to, QKeySequence(QStringLiteral("Shift+Insert")));
    QCOMPARE(marked(*m_view), QStringLiteral("xa\nb|z"));
    press(to, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("x^y|z"));
    // The undo just before brought the selection of "y" back, so there is something to cut without
    // selecting again.
    press(to, QKeySequence(QStringLiteral("Shift+Delete")));
    QCOMPARE(marked(*m_view), QStringLiteral("x|z"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("y"));
    press(to, QKeySequence(QStringLiteral("Ctrl+V")));
    QCOMPARE(marked(*m_view), QStringLiteral("xy|z"));
}

void tst_PlainTextView::overwriteAndReadOnly() {
    setMarked(*m_view, QStringLiteral("a|bc\nd"));
    QWidget* to = target();
    press(to, QKeySequence(Qt::Key_Insert));
    QVERIFY(m_view->overwriteMode());
    // X and Y replace "b" and "c". Z meets the break and is inserted in front of it, so the line
    // grows and is not joined with "d".
    typeInto(to, QStringLiteral("XYZ"));
    // Overwrite stops at the line break.
    QCOMPARE(marked(*m_view), QStringLiteral("aXYZ|\nd"));
    // One undo takes back the inserted Z alone; X and Y stay.
    press(to, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("aXY|\nd"));
    press(to, QKeySequence(Qt::Key_Insert));
    QVERIFY(!m_view->overwriteMode());

    // Read-only stops the user's edits, not calls from code: setMarked() still loads a text, and
    // the Right key still moves the caret. Typing, Backspace and paste leave "ab" as it was.
    m_view->setReadOnly(true);
    setMarked(*m_view, QStringLiteral("a|b"));
    typeInto(to, QStringLiteral("x"));
    press(to, QKeySequence(Qt::Key_Backspace));
    press(to, QKeySequence(QStringLiteral("Ctrl+V")));
    press(to, QKeySequence(Qt::Key_Right));
    QCOMPARE(marked(*m_view), QStringLiteral("ab|"));
}

void tst_PlainTextView::editGroupIsOneStep() {
    setMarked(*m_view, QStringLiteral("a cat, a cat|"));
    QSignalSpy changes(m_view, &PlainTextView::contentsChanged);
    // Replaces 3 characters at offsets 2 and 9, the two places of "cat". Both replacements
    // together send one contentsChanged signal and make one undo step.
    m_view->replaceRanges({2, 9}, 3, QStringLiteral("dog"));
    QCOMPARE(m_view->content().toString(), QStringLiteral("a dog, a dog"));
    QCOMPARE(changes.count(), 1);
    // The edits between begin and end are undone together: offsets 0 and 7 are the two letters
    // "a", and one undo turns both back. Each beginEditGroup() needs its endEditGroup().
    m_view->beginEditGroup();
    m_view->replace(0, 1, QStringLiteral("A"));
    m_view->replace(7, 1, QStringLiteral("A"));
    m_view->endEditGroup();
    QCOMPARE(m_view->content().toString(), QStringLiteral("A dog, A dog"));
    m_view->undo();
    QCOMPARE(m_view->content().toString(), QStringLiteral("a dog, a dog"));
    m_view->undo();
    QCOMPARE(marked(*m_view), QStringLiteral("a cat, a cat|"));
    // restore() is an edit too; a caret past the new text's end moves to it,
    // which the view tells after the change, with the new place.
    QSignalSpy caretMoves(m_view, &PlainTextView::cursorPositionChanged);
    // Records the caret as a listener of contentsChanged sees it, so the check covers the state
    // during the signal and not just afterwards. -1 is no valid place and would show that the
    // signal did not come.
    qint64 caretSeen = -1;
    connect(m_view, &PlainTextView::contentsChanged, this, [&] { caretSeen = m_view->position(); });
    m_view->restore(TextContent(QStringLiteral("new\ntext")));
    QCOMPARE(m_view->content().toString(), QStringLiteral("new\r\ntext"));
    // The caret stood at 12, the end of the old text. The new one has 3 + 2 + 4 = 9 units, since
    // its "\n" became CR LF, so the caret must already be at 9 when the change is told.
    QCOMPARE(caretSeen, qint64(9));
    QCOMPARE(caretMoves.count(), 1);
    m_view->undo();
    QCOMPARE(m_view->content().toString(), QStringLiteral("a cat, a cat"));
}

void tst_PlainTextView::selectionTakesWholeBreaks_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("expected");
    // In the text a=0, b=1, CR=2, LF=3, c=4, d=5. Start 1 and length 2 end at 3, between CR and
    // LF, so the end moves on to 4 and the selection holds the whole break.
    QTest::newRow("end inside a break takes it") << qint64(1) << qint64(2) << "a^b\n|cd";
    // Start 3 lies between CR and LF and moves back to 2, while the end stays at 3 + 2 = 5. The
    // selection grows by one unit instead of cutting the break in two.
    QTest::newRow("start inside a break snaps back") << qint64(3) << qint64(2) << "ab^\nc|d";
    // An empty selection has no side to grow to: the caret at 3 goes back to 2, in front of the
    // break.
    QTest::newRow("caret inside a break") << qint64(3) << qint64(0) << "ab|\ncd";
    // 1 + 99 is past the end, so the selection stops at the length of the text, 6.
    QTest::newRow("past the end") << qint64(1) << qint64(99) << "a^b\ncd|";
}

void tst_PlainTextView::selectionTakesWholeBreaks() {
    QFETCH(qint64, start);
    QFETCH(qint64, length);
    QFETCH(QString, expected);
    m_view->setPlainText(QStringLiteral("ab\ncd"));
    m_view->setSelection(start, length);
    QCOMPARE(marked(*m_view), expected);
}

void tst_PlainTextView::mouseClickAndDrag() {
    useFixedFont(0);
    // Offsets used below, with two units for each break: "two" starts at 4, "three" at 9, "four"
    // at 15 and "five" at 21.
    setMarked(*m_view, QStringLiteral("|one two\nthree four\nfive"));
    QWidget* viewport = m_view->viewport();
    // One pixel right of the character's left edge and three down, so the point is inside the row
    // and in the left half of the cell, where the nearest caret place is the one before the
    // character.
    const QPoint atTwo = m_view->posFromChar(4) + QPoint(1, 3);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, atTwo);
    QCOMPARE(m_view->position(), qint64(4));
    QCOMPARE(QApplication::focusWidget(), m_view);
    // Shift+click extends from the caret.
    const QPoint atFour = m_view->posFromChar(15) + QPoint(1, 3);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, atFour);
    QCOMPARE(marked(*m_view), QStringLiteral("one ^two\nthree |four\nfive"));
    // Drag selects from the press to the release.
    QTest::mousePress(viewport, Qt::LeftButton, {}, m_view->posFromChar(1) + QPoint(1, 3));
    // Offset 23 is the "v" of "five", so the selection ends after "fi".
    QTest::mouseMove(viewport, m_view->posFromChar(23) + QPoint(1, 3));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, m_view->posFromChar(23) + QPoint(1, 3));
    QCOMPARE(marked(*m_view), QStringLiteral("o^ne two\nthree four\nfi|ve"));
    // Not each platform has a primary selection. Where there is one, the drag fills it, with
    // breaks as LF like on the clipboard.
    if (QGuiApplication::clipboard()->supportsSelection())
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection),
                 QStringLiteral("ne two\nthree four\nfi"));
}

void tst_PlainTextView::mouseMultipleClicks() {
    useFixedFont(0);
    setMarked(*m_view, QStringLiteral("|one two\nthree four\nfive"));
    QWidget* viewport = m_view->viewport();
    // Offset 16 is the "o" of "four", inside the word, so selecting the whole word means growing
    // to both sides.
    const QPoint inFour = m_view->posFromChar(16) + QPoint(1, 3);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, inFour);
    QCOMPARE(marked(*m_view), QStringLiteral("one two\nthree ^four|\nfive"));
    // A click at the same place soon after a double-click counts as the third one. It selects the
    // line together with its break, so the caret lands at the start of "five".
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inFour);
    QCOMPARE(marked(*m_view), QStringLiteral("one two\n^three four\n|five"));
    // Dragging on after a double-click selects whole words.
    setMarked(*m_view, QStringLiteral("|one two\nthree four\nfive"));
    const QPoint inTwo = m_view->posFromChar(5) + QPoint(1, 3);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, inTwo);
    // Built by hand so that the left button is down both here and in the move below, which makes
    // that move a drag that continues the double-click.
    QMouseEvent again(QEvent::MouseButtonDblClick, inTwo, viewport->mapToGlobal(inTwo),
                      Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &again);
    // Offset 11 is in the middle of "three", yet the selection must run to the end of the word at
    // 14.
    const QPoint inThree = m_view->posFromChar(11) + QPoint(1, 3);
    // A move is not caused by a button, so that argument is NoButton; the button being held is
    // given in the one after it, and that makes it a drag.
    QMouseEvent drag(QEvent::MouseMove, inThree, viewport->mapToGlobal(inThree), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, inThree);
    QCOMPARE(marked(*m_view), QStringLiteral("one ^two\nthree| four\nfive"));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, inFour);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inFour);
    QCOMPARE(marked(*m_view), QStringLiteral("one two\n^three four\n|five"));
    // Triple-click and Delete remove the whole line in one undo step.
    press(target(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(marked(*m_view), QStringLiteral("one two\n|five"));
    press(target(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("one two\n^three four\n|five"));
}

void tst_PlainTextView::wheelScrolls() {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    m_view->setPlainText(lines.join(QLatin1Char('\n')));
    QSignalSpy scrolled(m_view, &PlainTextView::scrolled);
    QWidget* viewport = m_view->viewport();
    const QPoint middle = viewport->rect().center();
    // Wheel angles count in eighths of a degree, so -120 is 15 degrees, one notch of a common
    // mouse, downwards. One notch scrolls by the number of lines set for the application.
    QWheelEvent down(middle, viewport->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    QCOMPARE(m_view->firstVisibleLine(), qint64(QApplication::wheelScrollLines()));
    // The scroll bar, the first visible line and the line found at the viewport's top edge have to
    // agree, since the text has no wrapped lines here.
    QCOMPARE(verticalScrollBarOf(m_view)->value(), QApplication::wheelScrollLines());
    QCOMPARE(scrolled.count(), 1);
    QCOMPARE(m_view->lineAt(0), m_view->firstVisibleLine());
}

void tst_PlainTextView::contextMenu() {
    setMarked(*m_view, QStringLiteral("one ^two|"));
    target();
    // An empty clipboard is what makes Paste appear switched off in the list below. Undo and Redo
    // are off because loading the text left no step.
    QGuiApplication::clipboard()->clear();
    QWidget* viewport = m_view->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &event);
    QMenu* menu = nullptr;
    // The menu may open a little later, so the test keeps asking until a popup is there. The inner
    // brackets keep the assignment one macro argument and show that it is meant.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList entries;
    // Reduces the menu to its texts without the "&" of the mnemonics and marks disabled entries
    // with "(off)", so one comparison covers order, wording and state.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text().remove(QLatin1Char('&')) +
                           (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    QCOMPARE(entries, QStringList({"Undo (off)", "Redo (off)", "Cut", "Copy", "Paste (off)",
                                   "Delete", "Select All"}));
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("Delete"))
            action->trigger();
    menu->close();
    QCOMPARE(marked(*m_view), QStringLiteral("one |"));
    press(target(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("one ^two|"));
}

// Tabs stop every 8 spaces of the font until a distance is set, also after
// the font changes.
void tst_PlainTextView::tabStops() {
    useFixedFont(0);
    m_view->setPlainText(QStringLiteral("\tx"));
    const int left = m_view->posFromChar(0).x();
    // With the text "\tx" the distance between places 0 and 1 is the width of the tab, apart from
    // the margin at the left.
    const auto tabWidth = [&] { return m_view->posFromChar(1).x() - left; };
    const auto spaces = [](const QFont& font) {
        return 8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
    };
    // A space can have a fractional width while places are whole pixels, so one pixel of
    // difference is allowed.
    QVERIFY(std::abs(tabWidth() - spaces(m_view->font())) <= 1);
    QFont bigger = m_view->font();
    bigger.setPointSize(bigger.pointSize() * 2);
    m_view->setFont(bigger);
    QVERIFY(std::abs(tabWidth() - spaces(bigger)) <= 1);
    // A set distance counts in pixels and takes the place of the 8 spaces, hence exactly 30.
    m_view->setTabDistance(30);
    QCOMPARE(tabWidth(), 30);
}

void tst_PlainTextView::dragPastTheEdgeScrolls() {
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString::number(i);
    m_view->setPlainText(lines.join(QLatin1Char('\n')));
    QWidget* viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, 3));
    // The pointer stops 20 pixels below the viewport and sends no more moves, so the view has to
    // go on scrolling by itself for the next check to pass.
    QTest::mouseMove(viewport, QPoint(10, viewport->height() + 20));
    QTRY_VERIFY(m_view->firstVisibleLine() >= 3);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() + 20));
    const qint64 line = m_view->firstVisibleLine();
    // Waits long enough for a scroll that still runs to show; after the release the first line
    // must stay where it is.
    QTest::qWait(120);
    QCOMPARE(m_view->firstVisibleLine(), line);
    QCOMPARE(m_view->selectionStart(), qint64(0));
    // The caret must be on a line below the rows that fit in the viewport, so the selection
    // reached text that was not visible when the drag began.
    QVERIFY(m_view->content().lineOf(m_view->position()) >
            m_view->viewport()->height() / m_view->rowHeight());
}

void tst_PlainTextView::middleClickPastesPrimarySelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("no primary selection on this platform: tst_PlainTextView_x11 runs this");
    useFixedFont(0);
    setMarked(*m_view, QStringLiteral("|alpha beta"));
    QWidget* viewport = m_view->viewport();
    // Selecting sets the primary selection; a middle click pastes it there.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, m_view->posFromChar(1) + QPoint(1, 3));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, m_view->posFromChar(1) + QPoint(1, 3));
    // Asked repeatedly, since the primary selection may take a moment to arrive under X11.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("alpha"));
    // Offset 10 is the end of "alpha beta". The paste goes to the place clicked and does not
    // replace the selected "alpha".
    QTest::mouseClick(viewport, Qt::MiddleButton, {}, m_view->posFromChar(10) + QPoint(1, 3));
    QCOMPARE(marked(*m_view), QStringLiteral("alpha betaalpha|"));
    press(target(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(m_view->content().toString(), QStringLiteral("alpha beta"));
}

// How many pixels of `image` have `color`.
static int pixelsOf(const QImage& image, const QColor& color) {
    // Counts exact matches only. Smoothed edges of letters have mixed colours, so callers ask for
    // more than zero, or for none, and not for a certain number.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

void tst_PlainTextView::paintsColorsAndSelection() {
    m_view->setPlainText(QStringLiteral("plain MARKED plain\nnext line"));
    m_view->setBackgroundColor(QColor(250, 250, 200));
    m_view->setTextColor(QColor(0, 0, 128));
    const QColor mark(220, 0, 0);
    // Start 6 and length 6 cover "MARKED". The selection below covers just the first "plain", so
    // the other words still show the text colour and the mark.
    m_view->setColorRun(6, 6, mark);
    // Looked up in the Active group, so the window has to be active when the image is taken, or
    // the selection may be painted in another colour.
    const QColor highlight = m_view->palette().color(QPalette::Active, QPalette::Highlight);
    m_view->setSelection(0, 5);
    target();
    QImage image = m_view->viewport()->grab().toImage();
    QVERIFY(pixelsOf(image, QColor(250, 250, 200)) > 0);
    QVERIFY(pixelsOf(image, QColor(0, 0, 128)) > 0);
    QVERIFY(pixelsOf(image, mark) > 0);
    QVERIFY(pixelsOf(image, highlight) > 0);
    // Hidden, the selection keeps its place but shows no highlight.
    m_view->setHideSelection(true);
    image = m_view->viewport()->grab().toImage();
    QCOMPARE(pixelsOf(image, highlight), 0);
    QCOMPARE(m_view->selectionLength(), qint64(5));
    m_view->setHideSelection(false);
    // Removing the runs must repaint the word in the text colour, leaving no pixel of the mark.
    m_view->clearColorRuns();
    image = m_view->viewport()->grab().toImage();
    QCOMPARE(pixelsOf(image, mark), 0);
}

void tst_PlainTextView::partialRepaintsMatchFullPaint_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    // The keys are split at commas: an entry of one character is typed, a longer one is a key name
    // to press.
    QTest::addColumn<bool>("wrap");
    QTest::newRow("typing") << "one\ntwo|\nthree"
                            << "x,y,z" << false;
    QTest::newRow("enter in the middle") << "one\ntw|o\nthree"
                                         << "Return" << false;
    QTest::newRow("backspace joins lines") << "one\n|two\nthree"
                                           << "Backspace" << false;
    QTest::newRow("selection grows and shrinks") << "o|ne\ntwo\nthree"
                                                 << "Shift+Down,Shift+Down,Shift+Up" << false;
    QTest::newRow("caret moves") << "o|ne\ntwo\nthree"
                                 << "Down,Down,Up,End" << false;
    QTest::newRow("selection deleted") << "o^ne\ntw|o\nthree"
                                       << "Delete" << false;
    QTest::newRow("undo and redo") << "one|\ntwo"
                                   << "Return,x,Ctrl+Z,Ctrl+Z,Ctrl+Y" << false;
    // 30 letters do not fit in 12 cells, so the line is wrapped from the start and each key moves
    // its rows. The entry with a single space adds a place where the row may break.
    QTest::newRow("typing that wraps") << "|" + QString(30, QLatin1Char('w')) + "\nnext"
                                       << "a,b,c, ,d,e" << true;
}

// What the screen shows after the partial repaints of edits and caret moves
// is what a whole new paint shows.
void tst_PlainTextView::partialRepaintsMatchFullPaint() {
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(bool, wrap);
    // Stops the caret from blinking; otherwise it could be visible in one image and not in the
    // other.
    QApplication::setCursorFlashTime(0);
    useFixedFont(wrap ? 12 : 0);
    setMarked(*m_view, start);
    QWidget* to = target();
    QCoreApplication::processEvents();
    for (const QString& key : keys.split(QLatin1Char(','))) {
        if (key.size() == 1)
            typeInto(to, key);
        else
            press(to, QKeySequence(key));
        // Lets the view paint after each key. Without it Qt would join the waiting updates into
        // one larger repaint, and a small area that was missed might be covered by chance.
        QCoreApplication::processEvents();
    }
    QWidget* viewport = m_view->viewport();
    const QPoint origin = viewport->mapTo(m_view->window(), QPoint(0, 0));
    // Takes the pixels now on the screen, the result of the partial repaints, cut to the
    // viewport's place in the window. The grab() below makes the viewport paint itself completely
    // anew instead.
    const QImage shown = m_view->screen()
                             ->grabWindow(m_view->window()->winId(), origin.x(), origin.y(),
                                          viewport->width(), viewport->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // Both images get the same format, so the comparison is about pixels and not about how they
    // are stored.
    const QImage painted = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), painted.size());
    QVERIFY(shown == painted);
}

void tst_PlainTextView::dropsText() {
    useFixedFont(0);
    setMarked(*m_view, QStringLiteral("ab|cd"));
    QWidget* viewport = m_view->viewport();
    QMimeData mime;
    mime.setText(QStringLiteral("X\nY"));
    const QPoint at = m_view->posFromChar(1) + QPoint(1, 3);
    // A drag that is not accepted on entering gets no drop, so acceptance is checked for both
    // events.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    // The text goes in at the drop point, offset 1, and not at the old caret. It ends up selected,
    // with its LF turned into a CR LF.
    QCOMPARE(marked(*m_view), QStringLiteral("a^X\nY|bcd"));
    press(target(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("ab|cd"));
}

void tst_PlainTextView::dropsFiles() {
    setMarked(*m_view, QStringLiteral("ab|cd"));
    QSignalSpy files(m_view, &PlainTextView::filesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/two.txt"))});
    // The data offers text next to the URLs, as file managers do. The files must win: the signal
    // carries both paths in order and the text is left alone.
    mime.setText(QStringLiteral("/tmp/one.txt"));
    QWidget* viewport = m_view->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.first().first().toStringList(),
             QStringList({QStringLiteral("/tmp/one.txt"), QStringLiteral("/tmp/two.txt")}));
    QCOMPARE(marked(*m_view), QStringLiteral("ab|cd"));
    QVERIFY(!m_view->canUndo());
}

void tst_PlainTextView::dragsSelection_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("expected");
    // "one" is taken from the front and put at the end, so the space comes first in the result.
    // With Ctrl held the original stays, and the dropped text is selected in both cases.
    QTest::newRow("move") << false << " d^one|";
    QTest::newRow("ctrl copies") << true << "one d^one|";
}

// A real drag: press in the selection, move past the drag distance, and
// release at the end of the text (the drag runs its own event loop).
void tst_PlainTextView::dragsSelection() {
    QFETCH(bool, copy);
    QFETCH(QString, expected);
    useFixedFont(0);
    setMarked(*m_view, QStringLiteral("^one| d"));
    QWidget* viewport = m_view->viewport();
    const Qt::KeyboardModifiers mods = copy ? Qt::ControlModifier : Qt::NoModifier;
    const QPoint from = m_view->posFromChar(1) + QPoint(1, 3);
    const QPoint to = m_view->posFromChar(5) + QPoint(3, 3);
    bool dropped = false;
    // Set up before the press, because the drag blocks in its own event loop until the release.
    // The timer fires inside that loop and supplies the moves and the release.
    QTimer::singleShot(50, this, [&] {
        QTest::mouseMove(viewport, to);
        QTest::mouseMove(viewport, to + QPoint(1, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, mods, to + QPoint(1, 0));
        dropped = true;
    });
    QTest::mousePress(viewport, Qt::LeftButton, mods, from);
    // Two pixels more than the distance at which a press turns into a drag; a shorter move would
    // still count as a click.
    QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() + 2, 0));
    QTRY_VERIFY(dropped);
    // If the text is still the same after the release, the platform started no drag, and the row
    // is skipped rather than failed.
    if (m_view->content().toString() == QStringLiteral("one d"))
        QSKIP("this platform runs no drag: tst_PlainTextView_x11 runs this");
    QCOMPARE(marked(*m_view), expected);
    // A move takes text out at one place and puts it in at another, yet one undo must bring back
    // both, with the old selection.
    press(target(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("^one| d"));
}

void tst_PlainTextView::inputMethodPreeditAndCommit() {
    setMarked(*m_view, QStringLiteral("ab|cd"));
    QWidget* to = target();
    // Counts line layouts made so far; a higher number after the event shows that the line was
    // laid out again with the composed text in it.
    const qint64 before = m_view->layoutsMade();
    const int caretX = m_view->posFromChar(2).x();
    QTextCharFormat composing;
    composing.setBackground(QColor(0, 200, 0));
    // The first attribute gives both characters the green background that is looked for later; the
    // second puts the input method's caret after them, at 2.
    QInputMethodEvent preedit(QStringLiteral("ni"),
                              {{QInputMethodEvent::TextFormat, 0, 2, composing},
                               {QInputMethodEvent::Cursor, 2, 1, QVariant()}});
    QApplication::sendEvent(to, &preedit);
    // The composed text is shown in the line at the caret, not in the text.
    QCOMPARE(marked(*m_view), QStringLiteral("ab|cd"));
    QVERIFY(m_view->layoutsMade() > before);
    QVERIFY(m_view->caretRect().x() > caretX);
    const QImage image = m_view->viewport()->grab().toImage();
    // Starts at the image width, which means "not found": without green pixels the check below
    // fails. The scan covers the first row only and keeps the leftmost match, which must be where
    // the caret stood, give or take one pixel.
    int firstMarked = image.width();
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < m_view->rowHeight(); ++y)
            if (image.pixelColor(x, y) == QColor(0, 200, 0))
                firstMarked = std::min(firstMarked, x);
    QVERIFY2(std::abs(firstMarked - caretX) <= 1, qPrintable(QString::number(firstMarked)));
    // The event has an empty preedit text, so it ends the composition at the same time as it
    // commits the character.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(to, &commit);
    QCOMPARE(marked(*m_view), QStringLiteral("ab你|cd"));
    press(to, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(marked(*m_view), QStringLiteral("ab|cd"));
    // A commit that replaces the character before the caret.
    setMarked(*m_view, QStringLiteral("abc|"));
    QInputMethodEvent replace(QString(), {});
    // The start counts from the caret: -1 with length 1 is the "c" before it, so "abc" becomes
    // "abX".
    replace.setCommitString(QStringLiteral("X"), -1, 1);
    QApplication::sendEvent(to, &replace);
    QCOMPARE(marked(*m_view), QStringLiteral("abX|"));
}

void tst_PlainTextView::inputMethodQueries() {
    setMarked(*m_view, QStringLiteral("first\nse^co|nd\nthird"));
    QWidget* to = target();
    QVERIFY(to->testAttribute(Qt::WA_InputMethodEnabled));
    // Asks the way an input method does, by sending a query event, so the widget's event handling
    // is tested and not just a function.
    auto query = [&](Qt::InputMethodQuery q) {
        QInputMethodQueryEvent event(q);
        QApplication::sendEvent(to, &event);
        return event.value(q);
    };
    // The surrounding text is the caret's line without its break. Caret 4 and anchor 2 count from
    // the start of that line, while the absolute position counts from the start of the text: 5 + 2
    // + 4 = 11.
    QCOMPARE(query(Qt::ImSurroundingText).toString(), QStringLiteral("second"));
    QCOMPARE(query(Qt::ImCursorPosition).toInt(), 4);
    QCOMPARE(query(Qt::ImAnchorPosition).toInt(), 2);
    QCOMPARE(query(Qt::ImCurrentSelection).toString(), QStringLiteral("co"));
    QCOMPARE(query(Qt::ImTextBeforeCursor).toString(), QStringLiteral("seco"));
    QCOMPARE(query(Qt::ImAbsolutePosition).toLongLong(), qint64(11));
    const QRect caret = query(Qt::ImCursorRectangle).toRect();
    // The rectangle is relative to the widget, but posFromChar() counts from the viewport, so the
    // viewport's own place is added.
    QCOMPARE(caret.topLeft(), m_view->posFromChar(11) + m_view->viewport()->pos());
    QVERIFY(caret.height() > 0);
}

void tst_PlainTextView::colorRunsMoveWithTyping() {
    setMarked(*m_view, QStringLiteral("|abc mark def"));
    // Covers "mark", offsets 4 to 7.
    m_view->setColorRun(4, 4, Qt::red);
    QWidget* to = target();
    typeInto(to, QStringLiteral("xy"));
    // Two characters typed in front of the run push it from 4 to 6 without changing its length.
    QCOMPARE(m_view->colorRuns().first().start, qint64(6));
    // Offset 8 is inside the run, which now covers 6 to 9, so the typed letter takes its colour
    // and the length grows from 4 to 5.
    m_view->setSelection(8, 0);
    typeInto(to, QStringLiteral("Q"));
    QCOMPARE(m_view->colorRuns().first().length, qint64(5));
    // Undo brings back the colours as they were.
    press(to, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(m_view->colorRuns(), QList<ColorRun>({{6, 4, Qt::red}}));
    // Removes "xyabc m": the six characters before the run and its first letter. What is left of
    // the run is "ark", three characters from 0.
    m_view->setSelection(0, 7);
    press(to, QKeySequence(Qt::Key_Delete));
    QCOMPARE(m_view->colorRuns(), QList<ColorRun>({{0, 3, Qt::red}}));
    m_view->clearColorRuns();
    QVERIFY(m_view->colorRuns().isEmpty());
}

void tst_PlainTextView::wrapRowsAndGeometry_data() {
    QTest::addColumn<int>("wrapChars");
    QTest::addColumn<int>("firstLineRows");
    QTest::newRow("no wrap") << 0 << 1;
    // "aaaa bbbb cccc" needs three rows of at most 6 cells, one for each word.
    QTest::newRow("wrap at 6 cells") << 6 << 3;
}

void tst_PlainTextView::wrapRowsAndGeometry() {
    QFETCH(int, wrapChars);
    QFETCH(int, firstLineRows);
    useFixedFont(wrapChars);
    const QString rightToLeft = QStringLiteral("\u0645\u0631\u062d\u0628\u0627");
    m_view->setPlainText(QStringLiteral("aaaa bbbb cccc\nshort\n\tx\u4f60\u597d\n") + rightToLeft);
    // lineTop() counts in pixels, so the distance between two lines tells how many rows the first
    // one fills.
    QCOMPARE(m_view->lineTop(1) - m_view->lineTop(0), firstLineRows * m_view->rowHeight());
    if (wrapChars == 0)
        QCOMPARE(m_view->rowCount(), qint64(4));
    else
        QVERIFY(m_view->rowCount() >= 6);
    QCOMPARE(m_view->firstVisibleRow(), qint64(0));
    // Every place of the left-to-right lines maps to its point and back (a
    // wrap point shows at the start of the next row).
    const TextContent& text = m_view->content();
    // Ends before the fourth line, which runs from right to left. At a CR the step is 2, because
    // no caret place exists between CR and LF.
    for (qint64 pos = 0; pos < text.lineStart(3);
         pos += text.at(pos) == QLatin1Char('\r') ? 2 : 1) {
        const QPoint point = m_view->posFromChar(pos) + QPoint(0, 2);
        const qint64 back = m_view->charFromPos(point);
        QVERIFY2(back == pos, qPrintable(QStringLiteral("%1 -> %2").arg(pos).arg(back)));
    }
    // Wrapping at the widget width follows its size.
    m_view->setWrapMode(PlainTextView::WrapMode::WidgetWidth);
    m_view->setPlainText(QString(200, QLatin1Char('w')));
    const qint64 wide = m_view->rowCount();
    QVERIFY(wide > 1);
    // At half the width the 200 letters need more rows than before; the check keeps asking, as the
    // new size may take effect a little later.
    m_view->resize(m_view->width() / 2, m_view->height());
    QTRY_VERIFY(m_view->rowCount() > wide);
}

void tst_PlainTextView::bigBufferScrollsWithoutLayingOutAll() {
    QString text;
    const int lines = 200000;
    text.reserve(lines * 8);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    // Filled once and copied for each pass, since setBuffer() gets the buffer moved in.
    TextBuffer buffer;
    buffer.setText(text);
    for (bool wrap : {false, true}) {
        m_view->setWrapMode(wrap ? PlainTextView::WrapMode::WidgetWidth
                                 : PlainTextView::WrapMode::NoWrap);
        TextBuffer copy = buffer;
        m_view->setBuffer(std::move(copy));
        // The limits below count layouts and not time, so they do not depend on how fast the
        // machine is.
        const qint64 before = m_view->layoutsMade();
        QWidget* to = target();
        press(to, QKeySequence(QStringLiteral("Ctrl+End")));
        m_view->viewport()->repaint();
        QCOMPARE(m_view->position(), m_view->content().length());
        // The last lines must be on screen; the allowance of 50 is more than the rows that fit in
        // the small window.
        QVERIFY(m_view->firstVisibleLine() > lines - 50);
        press(to, QKeySequence(QStringLiteral("Ctrl+Home")));
        press(to, QKeySequence(Qt::Key_PageDown));
        m_view->viewport()->repaint();
        // Page Down from the top moves on by the number of whole rows in the viewport. The lines
        // are short enough to take one row each in both wrap modes.
        QCOMPARE(m_view->firstVisibleLine(),
                 qint64(m_view->viewport()->height() / m_view->rowHeight()));
        // Two jumps, a page and the paints may lay out fewer than 400 lines. Laying out the whole
        // text would take 200000.
        QVERIFY2(m_view->layoutsMade() - before < 400,
                 qPrintable(QString::number(m_view->layoutsMade() - before)));
        // Typing on the last line lays out that line again, nothing more.
        press(to, QKeySequence(QStringLiteral("Ctrl+End")));
        // Painted before the count is taken, so the layouts needed for the jump to the end are not
        // charged to the typed letter.
        m_view->viewport()->repaint();
        const qint64 typed = m_view->layoutsMade();
        typeInto(to, QStringLiteral("z"));
        m_view->viewport()->repaint();
        QVERIFY(m_view->layoutsMade() - typed <= 2);
    }
}

void tst_PlainTextView::caretStaysInView() {
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("row %1 ").arg(i).repeated(10);
    m_view->setPlainText(lines.join(QLatin1Char('\n')));
    QWidget* to = target();
    for (bool wrap : {false, true}) {
        m_view->setWrapMode(wrap ? PlainTextView::WrapMode::WidgetWidth
                                 : PlainTextView::WrapMode::NoWrap);
        m_view->setSelection(m_view->content().lineStart(60) + 5, 0);
        const QRect caret = m_view->caretRect();
        QVERIFY(m_view->viewport()->rect().contains(caret));
        // "row 60 " repeated ten times makes 70 characters, so without wrapping the end of the
        // line can be off to the right and need a sideways scroll.
        press(to, QKeySequence(QStringLiteral("End")));
        QVERIFY(m_view->viewport()->rect().contains(m_view->caretRect()));
        press(to, QKeySequence(QStringLiteral("Ctrl+Home")));
        QCOMPARE(m_view->firstVisibleLine(), qint64(0));
        QCOMPARE(m_view->lineTop(0), 0);
    }
}

void tst_PlainTextView::accessibleText() {
    setMarked(*m_view, QStringLiteral("one two\nth^re|e"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_view);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().multiLine);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    // Offsets for screen readers are the view's own: 7 + 2 + 5 = 14, with two units for the break.
    QCOMPARE(text->characterCount(), 14);
    QCOMPARE(text->text(0, 14), QStringLiteral("one two\r\nthree"));
    QCOMPARE(text->cursorPosition(), 13);
    QCOMPARE(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(start, 11);
    QCOMPARE(end, 13);
    // Offset 5 is inside "two"; the answer is the whole word and where it starts.
    QCOMPARE(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end), QStringLiteral("two"));
    QCOMPARE(start, 4);
    // A line is given together with its break, while the last line has none.
    QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("one two\r\n"));
    QCOMPARE(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("three"));
    QCOMPARE(text->textBeforeOffset(10, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("one two\r\n"));
    // Offset 7 is the CR, but the break counts as one character, so both units come back.
    QCOMPARE(text->textAtOffset(7, QAccessible::CharBoundary, &start, &end),
             QStringLiteral("\r\n"));
    // A character's rectangle and the offset at its middle agree.
    const QRect rect = text->characterRect(4);
    QVERIFY(rect.width() > 0);
    // Moved a quarter of the width to the left of the middle, so the point is clearly in the left
    // half and the nearest place is 4 and not 5.
    QCOMPARE(text->offsetAtPoint(rect.center() - QPoint(rect.width() / 4, 0)), 4);
    text->setSelection(0, 4, 7);
    QCOMPARE(marked(*m_view), QStringLiteral("one ^two|\nthree"));
    // Setting the caret drops the selection instead of extending it.
    text->setCursorPosition(1);
    QCOMPARE(marked(*m_view), QStringLiteral("o|ne two\nthree"));
}

void tst_PlainTextView::accessibleEditsAndEvents() {
    // Qt passes events on only while a screen reader listens: under X11 with
    // QT_LINUX_ACCESSIBILITY_ALWAYS_ON once the desktop's accessibility bus
    // answers; the offscreen platform has none.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        !QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000))
        QSKIP("no accessibility bus: tst_PlainTextView_x11 runs this");
    // From here on the events are collected in a list for the test. Those raised by setMarked()
    // are emptied next, so that the matches below come from the edits.
    QTestAccessibility::initialize();
    setMarked(*m_view, QStringLiteral("ab|c"));
    forgetAccessibleEvents();
    typeInto(target(), QStringLiteral("X"));
    // Expected events are built by hand and looked up in the list: the insertion is reported at 2,
    // where the caret was, and the caret at 3, after the new letter.
    QAccessibleTextInsertEvent insert(m_view, 2, QStringLiteral("X"));
    QVERIFY(QTestAccessibility::containsEvent(&insert));
    QAccessibleTextCursorEvent caret(m_view, 3);
    QVERIFY(QTestAccessibility::containsEvent(&caret));

    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(m_view)->editableTextInterface();
    QVERIFY(editable);
    forgetAccessibleEvents();
    // The end offset is not included: 0 to 2 takes "ab" out of "abXc".
    editable->deleteText(0, 2);
    QCOMPARE(m_view->content().toString(), QStringLiteral("Xc"));
    QAccessibleTextRemoveEvent remove(m_view, 0, QStringLiteral("ab"));
    QVERIFY(QTestAccessibility::containsEvent(&remove));
    editable->replaceText(0, 1, QStringLiteral("YZ"));
    // A replacement is reported as one update with the old and the new text, not as a removal and
    // an insertion.
    QAccessibleTextUpdateEvent update(m_view, 0, QStringLiteral("X"), QStringLiteral("YZ"));
    QVERIFY(QTestAccessibility::containsEvent(&update));
    editable->insertText(3, QStringLiteral("!"));
    QCOMPARE(m_view->content().toString(), QStringLiteral("YZc!"));

    forgetAccessibleEvents();
    press(target(), QKeySequence(QStringLiteral("Shift+Left")));
    QAccessibleTextSelectionEvent selection(m_view, 3, 4);
    // The event's constructor puts the caret at the end of the selection, 4. Shift+Left leaves it
    // at the start, so it is set to 3 before comparing.
    selection.setCursorPosition(3);
    QVERIFY(QTestAccessibility::containsEvent(&selection));

    // Replacing a large text reports only the start of what went and came.
    m_view->setPlainText(QString(100000, QLatin1Char('a')));
    forgetAccessibleEvents();
    m_view->restore(TextContent(QString(90000, QLatin1Char('b'))));
    // Without this flag the test would pass if no update event came, because the checks in the
    // loop would not run.
    bool reported = false;
    for (QAccessibleEvent* event : QTestAccessibility::events()) {
        if (event->type() != QAccessible::TextUpdated)
            continue;
        auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        // Both texts are longer than the limit, 100000 and 90000 characters, so each must arrive
        // cut to its first 65536.
        QCOMPARE(update->textRemoved(), QString(65536, QLatin1Char('a')));
        QCOMPARE(update->textInserted(), QString(65536, QLatin1Char('b')));
        reported = true;
    }
    QVERIFY(reported);
    forgetAccessibleEvents();
}

QTEST_MAIN(tst_PlainTextView)
#include "tst_PlainTextView.moc"
