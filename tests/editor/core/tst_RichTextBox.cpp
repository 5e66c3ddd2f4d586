/*
 * Drives a RichTextBox through code calls, key presses, the clipboard, mouse and drop events and
 * files, then checks what it reports against expected values. The central rule is that a line
 * break counts as two characters, CR LF, in each position and length, although the formatted
 * document underneath stores it as one separator; rawText rebuilds the text from that document so
 * that tests can compare the two. Test functions build their own boxes and share just the
 * temporary folder, which initTestCase must confirm first. A function with a _data partner runs
 * once per row and reads the row with QFETCH. The undo tests attach an UndoHistory with
 * recordChanges before editing, so that the edits fill the history they later walk through.
 */
#include "BoxEditing.h"
#include "RichTextBox.h"
#include "RichTextFonts.h"
#include "TextRoundTrip.h"
#include "UserInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

namespace {

// The text the box holds, read from its formatted content rather than from
// the logical copy it keeps in step.
QString rawText(const RichTextBox& box) {
    // toRawText puts U+2029 between paragraphs, and swapping it for CR LF gives the form Text()
    // uses. A U+2028 inside a paragraph is left as it is, so a comparison with Text() also fails
    // when a soft line break has slipped into the document.
    return box.formattedCopy()->toRawText().replace(QChar::ParagraphSeparator,
                                                    QStringLiteral("\r\n"));
}

// A short write counts as failure as well as a failed open. Opening with WriteOnly empties an
// existing file, so rows that reuse a name do not see bytes of the row before. The file is closed
// when the function returns, before the box reads it.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_RichTextBox : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds the tests through these private slots and runs them in the order declared. It
    // calls initTestCase once at the start and treats a slot ending in _data as the row source of
    // its namesake, so a new test must be declared here to run.
    void initTestCase();
    void openAndSaveKeepsBytes_data();
    void openAndSaveKeepsBytes();
    void logicalPositions_data();
    void logicalPositions();
    void selTextLeavesCaretAfter();
    void typingKeepsTextInStep();
    void directDocumentEditsKeepTextInStep();
    void changeRaisedOncePerOperation();
    void keyDownCanSwallow();
    void find_data();
    void find();
    void loadFile_data();
    void loadFile();
    void loadFileFailureKeepsContent();
    void saveFilePlainText();
    void undoWithRealBox();
    void undoOfAWholeTextLoad();
    void wrappedLinesCountRows();
    void selRtfKeepsColour();
    void plainTextAfterRichTextIsPlain_data();
    void plainTextAfterRichTextIsPlain();
    void rightAlignedParagraph();
    void dropReportsFiles();
    void mouseButtons();
    void lineSeparatorsBecomeParagraphs_data();
    void lineSeparatorsBecomeParagraphs();
    void shiftEnterTypesAParagraphBreak();
    void rangesInOneEdit();
    void takeTextFromHandsTheContentOver();
    void undoGivesBackFormats_data();
    void undoGivesBackFormats();
    void colorsComeBack();

private:
    // Removed with its contents when the test object goes. Tests write under different names here,
    // such as load.txt and saved.txt, so they do not depend on each other's files.
    QTemporaryDir m_dir;
};

void tst_RichTextBox::initTestCase() {
    // A failure here stops QtTest from running the other tests, which could not write their files
    // without the folder.
    QVERIFY(m_dir.isValid());
}

void tst_RichTextBox::logicalPositions_data() {
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("line");
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("end of first line") << 2 << 0;
    QTest::newRow("second line") << 4 << 1;
    QTest::newRow("empty third line") << 8 << 2;
    QTest::newRow("last line") << 11 << 3;
    QTest::newRow("end of text") << 12 << 3;
}

void tst_RichTextBox::logicalPositions() {
    QFETCH(int, pos);
    QFETCH(int, line);
    RichTextBox box;
    box.setText("ab\r\ncd\r\n\r\nef");
    QCOMPARE(box.TextLen(), 12);
    QCOMPARE(box.Text(), QStringLiteral("ab\r\ncd\r\n\r\nef"));
    QCOMPARE(box.GetLineCount(), 4);
    QCOMPARE(box.GetLineFromChar(pos), line);
    // The third line is empty and takes up just its CR LF at 8 and 9, which is why the last line
    // starts at 10.
    const int starts[] = {0, 4, 8, 10};
    QCOMPARE(box.LineIndex(line), starts[line]);
    box.setSelStart(pos);
    QCOMPARE(box.SelStart(), pos);
    QCOMPARE(box.SelLength(), 0);
    // An index of -1 asks for the start of the line that holds the caret, so this must run while
    // the caret is still at pos.
    QCOMPARE(box.LineIndex(-1), starts[line]);
    // For pos 2 and 8 the two characters are exactly one CR LF. Near the end the selection is cut
    // short: from 11 it holds "f" and from 12 nothing, just as mid gives.
    box.setSelLength(2);
    QCOMPARE(box.SelText(), box.Text().mid(pos, 2));
    box.setSelStart(pos);
    QCOMPARE(box.SelStart(), pos);
}

// After an insert the caret stands behind the new text with nothing selected: 3 plus the two
// characters of CR LF gives 5, and replacing the three characters of "one" by "1" gives 0 plus 1.
void tst_RichTextBox::selTextLeavesCaretAfter() {
    RichTextBox box;
    box.setText("onetwo");
    box.setSelStart(3);
    box.setSelText("\r\n");
    QCOMPARE(box.Text(), QStringLiteral("one\r\ntwo"));
    QCOMPARE(box.SelStart(), 5);
    box.setSelStart(0);
    box.setSelLength(3);
    box.setSelText("1");
    QCOMPARE(box.Text(), QStringLiteral("1\r\ntwo"));
    QCOMPARE(box.SelStart(), 1);
    QCOMPARE(box.SelLength(), 0);
}

void tst_RichTextBox::typingKeepsTextInStep() {
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText("first\r\nlast");
    box.setSelStart(5);
    QSignalSpy changes(&box, &RichTextBox::Change);
    QWidget* keys = keyTarget(&box);
    QTest::keyClicks(keys, "ab");
    QTest::keyClick(keys, Qt::Key_Return);
    QTest::keyClick(keys, Qt::Key_Backspace);
    QTest::keyClick(keys, Qt::Key_Backspace);
    QTest::keyClick(keys, Qt::Key_Delete);
    // Six keys, six changes. "ab" makes "firstab", Return splits the line, the first Backspace
    // joins it again and the second removes "b". Delete then takes the whole CR LF in front of
    // "last" in one press, so the caret stays at 6.
    QCOMPARE(changes.count(), 6);
    QCOMPARE(box.Text(), QStringLiteral("firsta\r\nlast").remove(6, 2)); // "firstalast"
    QCOMPARE(box.Text(), rawText(box));
    QCOMPARE(box.SelStart(), 6);
}

// Edits the text widget makes of its own accord (typing over a selection,
// pastes, its own undo of text and formats) are followed as well.
void tst_RichTextBox::directDocumentEditsKeepTextInStep() {
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText("alpha\r\nbeta\r\ngamma");
    QWidget* keys = keyTarget(&box);
    // The fixed seed repeats the same sequence of edits on each run, so a failing step can be
    // reproduced.
    QRandomGenerator random(99);
    const QStringList pieces{"x", "\n", "yz\nw", "", "\r\n", "long piece of text"};
    for (int i = 0; i < 300; ++i) {
        // The bound is exclusive, so adding 1 lets the caret land at the very end too. Lengths run
        // from 0 to 5, which mixes plain inserts with edits over a selection, some of them
        // reaching across line breaks.
        box.setSelStart(random.bounded(box.TextLen() + 1));
        box.setSelLength(random.bounded(6));
        const QString piece = pieces.at(random.bounded(int(pieces.size())));
        // Of each ten steps one colours, one undoes and the other eight paste or delete. The
        // colours alternate, red at 0, 20, 40 and blue at 10, 30, 50, so the widget's undo meets
        // format steps as well as text steps.
        if (i % 10 == 0) {
            box.setSelColor(i % 20 == 0 ? Qt::red : Qt::blue);
        } else if (i % 10 == 5) {
            QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier); // the widget's own undo
        } else if (piece.isEmpty()) {
            QTest::keyClick(keys, Qt::Key_Delete);
        } else {
            QGuiApplication::clipboard()->setText(piece);
            QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        }
        // Comparing lengths after each step stops the test at the first edit that loses count, for
        // instance by taking a CR LF as one character. The full text is compared once, after the
        // loop.
        QCOMPARE(box.TextLen(), int(rawText(box).size()));
    }
    QCOMPARE(box.Text(), rawText(box));
}

void tst_RichTextBox::changeRaisedOncePerOperation() {
    RichTextBox box;
    QSignalSpy changes(&box, &RichTextBox::Change);
    box.setText("abc\r\ndef");
    QCOMPARE(changes.count(), 1);
    box.setSelStart(1);
    box.setSelLength(4);
    // The four characters replaced are "bc" and a CR LF, so removal, insertion and a paragraph
    // change together must still raise a single Change. The format changes that follow, a colour
    // and then the box's font, raise one each although the text stays the same.
    box.setSelText("XY\r\nZ");
    QCOMPARE(changes.count(), 2);
    box.setSelColor(Qt::red);
    QCOMPARE(changes.count(), 3);
    box.setFont(QFont("DejaVu Sans", 14));
    QCOMPARE(changes.count(), 4);
    // The caret stands behind the inserted text at this point, so the first move to 0 is a real
    // one and raises the signal. The second finds it already there and must stay silent.
    QSignalSpy selChanges(&box, &RichTextBox::SelChange);
    box.setSelStart(0);
    QCOMPARE(selChanges.count(), 1);
    box.setSelStart(0);
    QCOMPARE(selChanges.count(), 1);
}

void tst_RichTextBox::keyDownCanSwallow() {
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QList<QPair<int, int>> seen;
    // The handler takes the key by reference, and setting it to 0 keeps the box from acting on it.
    // The key is noted before that, so swallowed presses appear in the list too. Without the
    // Ctrl+Z case the widget's own undo could take back the typed letters.
    connect(&box, &RichTextBox::KeyDown, &box, [&](int& key, int shift) {
        seen.append({key, shift});
        if (key == Qt::Key_Q || (key == Qt::Key_Z && shift == RichTextBox::vbCtrlMask))
            key = 0;
    });
    QWidget* keys = keyTarget(&box);
    QTest::keyClicks(keys, "aqb");
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.Text(), QStringLiteral("ab"));
    QCOMPARE(seen.at(0).first, int(Qt::Key_A));
    QCOMPARE(seen.last(), qMakePair(int(Qt::Key_Z), int(RichTextBox::vbCtrlMask)));
}

// An end of -1 searches to the end of the text, and options of 0 ignore case. The end is
// exclusive: the hit at 20 covers 20 to 22 and would need an end of 23, so a limit of 22 gives -1.
// The whole word row starts at 14, passes the "cat" inside "concat" and, as case is ignored, stops
// at "Cat".
void tst_RichTextBox::find_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expected");
    const int matchCase = RichTextBox::rtfMatchCase, wholeWord = RichTextBox::rtfWholeWord;
    QTest::newRow("after line breaks") << "cat" << 0 << -1 << 0 << 13;
    QTest::newRow("ignoring case") << "CAT" << 0 << -1 << 0 << 13;
    QTest::newRow("match case") << "Cat" << 0 << -1 << matchCase << 24;
    QTest::newRow("whole word skips concat") << "cat" << 14 << -1 << wholeWord << 24;
    QTest::newRow("from start") << "cat" << 14 << -1 << 0 << 20;
    QTest::newRow("end limits the hit") << "cat" << 14 << 22 << 0 << -1;
    QTest::newRow("across a line break") << "g\r\nc" << 0 << -1 << 0 << 10;
    QTest::newRow("missing") << "dog" << 0 << -1 << 0 << -1;
}

void tst_RichTextBox::find() {
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, options);
    QFETCH(int, expected);
    RichTextBox box;
    box.setText("one\r\ntwo\r\ng\r\ncat concat Cat.");
    // "g" at 10, "cat" at 13, "concat" holds one at 20, "Cat" at 24
    const int hit = box.Find(what, start, end, options);
    QCOMPARE(hit, expected);
    // A hit is also selected in the box. For "g\r\nc" that is four characters from 10, the line
    // break counting as two.
    if (hit >= 0) {
        QCOMPARE(box.SelStart(), hit);
        QCOMPARE(box.SelLength(), int(what.size()));
    }
}

// Type 0 looks at the content: RTF is read as rich text, other bytes as plain text. Type 1 keeps
// RTF source as literal text. Line ends arrive as CR LF whatever the file used.
void tst_RichTextBox::loadFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9\r\nb") << 0
                           << QStringLiteral("caf\u00e9\r\nb");
    // The byte E9 followed by a space is not valid UTF-8, so the file is read as Windows-1252
    // instead, where 80 is the euro sign.
    QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80") << 0
                                  << QStringLiteral("caf\u00e9 \u20ac");
    QTest::newRow("unix line ends") << QByteArray("a\nb\n") << 0 << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("rtf as rich text") << QByteArray("{\\rtf1 x\\par y}") << 0 << "x\r\ny";
    QTest::newRow("rtf as plain text") << QByteArray("{\\rtf1 x}") << 1 << "{\\rtf1 x}";
    QTest::newRow("empty file") << QByteArray() << 0 << "";
    // The length is given because QByteArray would otherwise stop at the zero byte. All seven
    // bytes must come through: NUL and 01 stay characters, and FF, never valid in UTF-8, becomes
    // U+00FF.
    QTest::newRow("binary bytes") << QByteArray("a\0b\x01\xff\r\n", 7) << 0
                                  << QStringLiteral("a") + QChar(0) +
                                         QStringLiteral("b\u0001\u00ff\r\n");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfhi") << 0 << "hi";
}

void tst_RichTextBox::loadFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    const QString path = m_dir.filePath("load.txt");
    QVERIFY(writeFile(path, bytes));
    RichTextBox box;
    // With old text in the box, a load that cleared first and inserted afterwards could raise
    // Change twice; the count below allows one.
    box.setText("old");
    QSignalSpy changes(&box, &RichTextBox::Change);
    QString error;
    QVERIFY(box.LoadFile(path, type, &error));
    QTEST(box.Text(), "expected");
    QCOMPARE(box.Text(), rawText(box));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(box.SelStart(), 0);
}

// A load that fails must leave the box as it was. A path that does not exist and a path that is a
// folder both return false, and "keep" is checked after the two of them.
void tst_RichTextBox::loadFileFailureKeepsContent() {
    RichTextBox box;
    box.setText("keep");
    QString error;
    QVERIFY(!box.LoadFile(m_dir.filePath("missing.txt"), 0, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!box.LoadFile(m_dir.path(), 0, &error)); // a folder
    QCOMPARE(box.Text(), QStringLiteral("keep"));
}

void tst_RichTextBox::saveFilePlainText() {
    RichTextBox box;
    box.setText(QStringLiteral("caf\u00e9\r\nline"));
    const QString path = m_dir.filePath("saved.txt");
    QVERIFY(box.SaveFile(path, RichTextBox::rtfText));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are UTF-8 without a byte order mark, with the CR LF written as it stands in the
    // text.
    QCOMPARE(file.readAll(), QByteArray("caf\xc3\xa9\r\nline"));
    QString error;
    QVERIFY(!box.SaveFile(m_dir.filePath("no/such/folder/x.txt"), 1, &error));
    QVERIFY(!error.isEmpty());
}

// The history over the real control: records on Change like a document
// window, with CR LF counted as two.
void tst_RichTextBox::undoWithRealBox() {
    RichTextBox box;
    UndoHistory history;
    // Attached before the first setText, so that text is recorded as a state undo can return to.
    recordChanges(box, history);
    box.setText("one two");
    box.setSelStart(3);
    box.setSelText("\r\n"); // "one\r\n two"
    box.setSelStart(6);
    box.setSelLength(3);
    box.setSelText(QString()); // "one\r\n "
    QCOMPARE(box.Text(), QStringLiteral("one\r\n "));
    QVERIFY(history.Undo(box));
    QCOMPARE(box.Text(), QStringLiteral("one\r\n two"));
    // Undo brings back the selection that stood before the deletion, "two" at 6 to 8, and not
    // merely a caret. Redo further down puts the caret at 5, behind the CR LF, where the insert
    // had left it.
    QCOMPARE(box.SelStart(), 6);
    QCOMPARE(box.SelLength(), 3);
    QVERIFY(history.Undo(box));
    QCOMPARE(box.Text(), QStringLiteral("one two"));
    QCOMPARE(box.SelStart(), 3);
    QVERIFY(history.Redo(box));
    QCOMPARE(box.Text(), QStringLiteral("one\r\n two"));
    QCOMPARE(box.SelStart(), 5);
    // The current state lies on top of UndoStack. Two undos and one redo therefore leave "one two"
    // and "one\r\n two" there, and the state with "two" deleted waits in RedoStack.
    QCOMPARE(history.UndoStack.size(), 2);
    QCOMPARE(history.RedoStack.size(), 1);
}

// A load (Revert, a drop, a sort's read-back) replaces the whole text: undo
// brings back the text before it exactly, and typing after it undoes as usual.
void tst_RichTextBox::undoOfAWholeTextLoad() {
    RichTextBox box;
    UndoHistory history;
    recordChanges(box, history);
    box.setText("b\r\nA\r\n  c  ");
    box.setSelStart(3);
    box.setSelText("x");
    const QString path = m_dir.filePath("sorted.txt");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("A\nbx\nc\n");
    // Closing writes out the buffered bytes; until then LoadFile could find an incomplete file.
    out.close();
    QVERIFY(box.LoadFile(path));
    box.setSelStart(0);
    box.setSelText("!");
    QVERIFY(history.Undo(box));
    QCOMPARE(box.Text(), QStringLiteral("A\r\nbx\r\nc\r\n"));
    QVERIFY(history.Undo(box));
    // The text typed before the load comes back with its spaces around "c" and the "x" at position
    // 3, so the load was undone as a single step.
    QCOMPARE(box.Text(), QStringLiteral("b\r\nxA\r\n  c  "));
    QVERIFY(history.Redo(box));
    QCOMPARE(box.Text(), QStringLiteral("A\r\nbx\r\nc\r\n"));
}

// While wrapping is on, lines are the rows on screen, not paragraphs. The long paragraph has 270
// characters, ten words of 6 and thirty of 7 with their spaces, so the last line starts at 272,
// after the CR LF.
void tst_RichTextBox::wrappedLinesCountRows() {
    RichTextBox box;
    box.resize(200, 300);
    box.setRightMargin(200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QString longLine;
    for (int i = 0; i < 40; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    box.setText(longLine + "\r\nshort");
    // Lets pending events run so that the rows are laid out before they are counted.
    QTest::qWait(50);
    const int lines = box.GetLineCount();
    QVERIFY(lines > 2);
    QCOMPARE(box.GetLineFromChar(box.TextLen()), lines - 1);
    QCOMPARE(box.LineIndex(lines - 1), int(longLine.size()) + 2);
    // A row that begins through wrapping has no CR LF before it, so the position just in front of
    // its start already belongs to row 0.
    const int second = box.LineIndex(1);
    QVERIFY(second > 0 && second < longLine.size());
    QCOMPARE(box.GetLineFromChar(second), 1);
    QCOMPARE(box.GetLineFromChar(second - 1), 0);
    box.setRightMargin(RichTextBox::NoWrapMargin);
    QTest::qWait(50);
    QCOMPARE(box.GetLineCount(), 2);
    QCOMPARE(box.GetFirstVisibleLine(), 0);
}

// The inserted text runs from 1 to 9 in "[plain red]", with "red" at 7. A caret without a
// selection reports the format of the character before it: at 8 that is the red "r", at 3 the
// uncoloured "l".
void tst_RichTextBox::selRtfKeepsColour() {
    RichTextBox source, target;
    source.setText("plain red");
    source.setSelStart(6);
    source.setSelLength(3);
    source.setSelColor(QColor(200, 0, 0));
    source.SelectAll();
    const QString rtf = source.SelRTF();
    target.setText("[]");
    target.setSelStart(1);
    target.setSelRTF(rtf);
    QCOMPARE(target.Text(), QStringLiteral("[plain red]"));
    target.setSelStart(8);
    QCOMPARE(target.SelColor(), QColor(200, 0, 0));
    target.setSelStart(3);
    QVERIFY(target.SelColor() != QColor(200, 0, 0));
}

// Plain text that replaces rich text, and text typed into it afterwards, takes
// the box's default font and colour, not the formats of the rich text before.
void tst_RichTextBox::plainTextAfterRichTextIsPlain_data() {
    QTest::addColumn<bool>("load");
    QTest::newRow("LoadFile of a plain file") << true;
    QTest::newRow("Text emptied, then typed") << false;
}

void tst_RichTextBox::plainTextAfterRichTextIsPlain() {
    QFETCH(bool, load);
    const QString rich = m_dir.filePath("bold.rtf");
    QVERIFY(writeFile(rich, "{\\rtf1{\\fonttbl{\\f0 Courier New;}}{\\colortbl;\\red255\\green0"
                            "\\blue0;}\\f0\\b\\cf1 Bold red\\par}"));
    const QString plain = m_dir.filePath("plain.txt");
    QVERIFY(writeFile(plain, "plain"));
    RichTextBox box;
    QVERIFY(box.LoadFile(rich));
    // Leaves the caret with bold red as its typing format, the state that could leak into the
    // plain text that comes next.
    box.setSelStart(3); // the caret inside the bold red text
    if (load) {
        QVERIFY(box.LoadFile(plain));
    } else {
        box.setText(QString());
        box.setSelText("typed");
    }
    // Kept in a variable because the cursor works on this document and must not outlive it.
    const std::unique_ptr<QTextDocument> content = box.formattedCopy();
    QTextCursor cursor(content.get());
    cursor.setPosition(2);
    const QTextCharFormat format = cursor.charFormat();
    QCOMPARE(format.fontWeight(), int(QFont::Normal));
    // An absent property, rather than a matching value, shows that the text takes the box's own
    // colour and font.
    QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(!format.hasProperty(QTextFormat::FontFamilies));
    // The text typed next at the caret.
    const int caret = box.SelStart();
    QTest::keyClick(keyTarget(&box), Qt::Key_X);
    const std::unique_ptr<QTextDocument> after = box.formattedCopy();
    QTextCursor typed(after.get());
    // The logical caret can serve as a document position here because the text is a single line;
    // after a line break the two would differ by one. One past the caret, charFormat describes the
    // typed "x".
    typed.setPosition(caret + 1);
    QCOMPARE(typed.charFormat().fontWeight(), int(QFont::Normal));
}

// Alignment belongs to the paragraph with the caret: 8 lies in "right", which starts at 6, and 1
// lies in "left". The value 1 means right and 0 left, and setting one paragraph must not touch the
// other.
void tst_RichTextBox::rightAlignedParagraph() {
    RichTextBox box;
    box.resize(300, 100);
    box.setText("left\r\nright");
    box.setSelStart(8);
    box.setSelAlignment(1);
    QCOMPARE(box.SelAlignment(), 1);
    box.setSelStart(1);
    QCOMPARE(box.SelAlignment(), 0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::qWait(20);
    // "right" (from 6) is one row, drawn at the right; "left" starts where
    // the text of any box starts.
    QVERIFY(box.GetLineFromChar(11) == box.GetLineFromChar(6));
    // The box is 300 wide, so an x beyond 150 puts the start of "right" in the right half.
    QVERIFY(box.PosFromChar(6).x() > 150);
    RichTextBox empty;
    empty.resize(300, 100);
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    QCOMPARE(box.PosFromChar(0).x(), empty.PosFromChar(0).x());
}

void tst_RichTextBox::dropReportsFiles() {
    RichTextBox box;
    box.resize(200, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText("text");
    // Events are sent straight to a widget, so widgetAt supplies both the receiver and the point
    // that goes with it.
    const PointTarget at = widgetAt(&box, QPoint(5, 5));
    QSignalSpy drops(&box, &RichTextBox::OLEDragDrop);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b.txt")});
    QDragEnterEvent enter(at.point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(at.widget, &enter);
    // A drop is offered only where the drag was accepted, so the enter event comes first. The
    // files are then handed on as local paths through OLEDragDrop, and the text must not gain
    // their names.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at.point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(at.widget, &drop);
    QCOMPARE(drops.count(), 1);
    QCOMPARE(drops.at(0).at(0).toStringList(), (QStringList{"/tmp/a.txt", "/tmp/b.txt"}));
    QCOMPARE(box.Text(), QStringLiteral("text"));
}

void tst_RichTextBox::mouseButtons() {
    RichTextBox box;
    box.resize(200, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy downs(&box, &RichTextBox::MouseDown);
    QSignalSpy ups(&box, &RichTextBox::MouseUp);
    const PointTarget at = widgetAt(&box, QPoint(10, 10));
    QTest::mousePress(at.widget, Qt::RightButton, Qt::NoModifier, at.point);
    QTest::mouseRelease(at.widget, Qt::RightButton, Qt::NoModifier, at.point);
    QCOMPARE(downs.count(), 1);
    QCOMPARE(downs.at(0).at(0).toInt(), int(RichTextBox::vbRightButton));
    QCOMPARE(ups.count(), 1);
}

// U+2028 and U+2029 that reach the text, from code, a paste or a text drop,
// are paragraph breaks: CR LF in every logical position.
void tst_RichTextBox::lineSeparatorsBecomeParagraphs_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("setText") << "setText";
    QTest::newRow("setSelText") << "setSelText";
    QTest::newRow("paste") << "paste";
    QTest::newRow("text drop") << "drop";
}

void tst_RichTextBox::lineSeparatorsBecomeParagraphs() {
    QFETCH(QString, how);
    const QString text = QString::fromUtf16(u"ab\u2028cd\u2029ef");
    RichTextBox box;
    box.resize(200, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (how == "setText") {
        box.setText(text);
    } else if (how == "setSelText") {
        box.setSelText(text);
    } else if (how == "paste") {
        QGuiApplication::clipboard()->setText(text);
        box.Paste();
    } else {
        QMimeData mime;
        mime.setText(text);
        const PointTarget at = widgetAt(&box, QPoint(5, 5));
        QDragEnterEvent enter(at.point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(at.widget, &enter);
        QDragMoveEvent move(at.point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(at.widget, &move);
        QDropEvent drop(at.point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(at.widget, &drop);
    }
    // Both separators turn into CR LF, so the 8 characters put in become 10. The comparison with
    // rawText shows that the document holds real paragraphs too, since a U+2028 kept there would
    // not match.
    QCOMPARE(box.Text(), QStringLiteral("ab\r\ncd\r\nef"));
    QCOMPARE(box.Text(), rawText(box));
    QCOMPARE(box.TextLen(), 10);
}

void tst_RichTextBox::shiftEnterTypesAParagraphBreak() {
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QWidget* keys = keyTarget(&box);
    QTest::keyClicks(keys, "ab");
    QTest::keyClick(keys, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(keys, "cd");
    QCOMPARE(box.Text(), QStringLiteral("ab\r\ncd"));
    QCOMPARE(box.Text(), rawText(box));
    QCOMPARE(box.SelStart(), 6);
    QCOMPARE(box.GetLineFromChar(4), 1);
}

// Many ranges coloured or replaced at once: one Change, the logical text in step.
void tst_RichTextBox::rangesInOneEdit() {
    RichTextBox box;
    box.setText("ab\r\nab\r\nab");
    QSignalSpy changes(&box, &RichTextBox::Change);
    box.ColorRanges({0, 4, 8}, 1, Qt::red);
    QCOMPARE(changes.size(), 1);
    box.setSelStart(4);
    box.setSelLength(1);
    QCOMPARE(box.SelColor(), QColor(Qt::red));
    // The starts refer to the text before the edit. Each replacement adds four characters, so the
    // third, given as 9, lands at 17 and ends at 22, the new length, where the caret is left.
    box.ReplaceRanges({1, 5, 9}, 1, "xy\r\nz");
    QCOMPARE(changes.size(), 2);
    QCOMPARE(box.Text(), QString("axy\r\nz\r\naxy\r\nz\r\naxy\r\nz"));
    QCOMPARE(rawText(box), box.Text());
    QCOMPARE(box.SelStart(), box.TextLen());
}

// The content moves with its colours; both boxes go on working afterwards.
void tst_RichTextBox::takeTextFromHandsTheContentOver() {
    // Both boxes are created on the heap so that the source can be deleted first, while the box
    // that took its content goes on being edited.
    auto* box = new RichTextBox;
    auto* source = new RichTextBox;
    box->setText("old text");
    source->setText("new\r\ntext");
    source->ColorRanges({0}, 3, Qt::red);
    QSignalSpy changes(box, &RichTextBox::Change);
    box->takeTextFrom(*source);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(box->Text(), QString("new\r\ntext"));
    QCOMPARE(source->Text(), QString());
    box->setSelStart(0);
    box->setSelLength(1);
    QCOMPARE(box->SelColor(), QColor(Qt::red));
    // Edits of either box reach its own text and its own Change.
    box->setSelStart(box->TextLen());
    box->setSelText("!");
    QCOMPARE(changes.size(), 2);
    QCOMPARE(box->Text(), QString("new\r\ntext!"));
    QCOMPARE(rawText(*box), box->Text());
    QSignalSpy sourceChanges(source, &RichTextBox::Change);
    source->setText("scratch");
    QCOMPARE(sourceChanges.size(), 1);
    // The count stays at 2: the source now has a document of its own, and its edits no longer
    // reach the box that took the old one.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(source->Text(), QString("scratch"));
    delete source;
    box->setSelText("?");
    QCOMPARE(box->Text(), QString("new\r\ntext!?"));
    delete box;
}

namespace {

// Returns the starts in rising order, as logical positions that ColorRanges and ReplaceRanges
// accept directly. The search resumes one character after each hit, so overlapping hits count:
// "aa" in "aaa" gives 0 and 1. Without a hit the list is empty.
QList<int> hitsOf(const RichTextBox& box, const QString& word) {
    QList<int> hits;
    for (qsizetype at = box.Text().indexOf(word); at >= 0; at = box.Text().indexOf(word, at + 1))
        hits << int(at);
    return hits;
}

using BoxChange = std::function<void(RichTextBox&)>;

} // namespace

// Lets the function type travel through a QtTest column and QFETCH. The macro has to stand at
// global scope, hence the namespace closed above it.
Q_DECLARE_METATYPE(BoxChange)

// Each change of a rich text document, made the way its command or the user
// makes it, is undone to exactly the text and formats before it and redone to
// exactly those after it.
void tst_RichTextBox::undoGivesBackFormats_data() {
    QTest::addColumn<BoxChange>("change");
    using Change = BoxChange;
    // The lambda is wrapped in Change because a row value must have exactly the type its column
    // was declared with.
    QTest::newRow("replace a bold selection") << Change([](RichTextBox& box) {
        selectText(box, "word");
        box.setSelText("TERM");
    });
    QTest::newRow("replace text of two colours") << Change([](RichTextBox& box) {
        selectText(box, "blue word");
        box.setSelText("x");
    });
    QTest::newRow("replace all") << Change(
        [](RichTextBox& box) { box.ReplaceRanges(hitsOf(box, "word"), 4, "TERM"); });
    QTest::newRow("replace all, as one change") << Change([](RichTextBox& box) {
        // Groups both edits into one recorded step, so that the single Undo in the test takes back
        // the two of them.
        box.editAsOneChange([&] {
            selectText(box, "A");
            box.setSelText("The");
            // The hits are looked up after "A" has become "The", which moves what follows two
            // characters on; starts taken earlier would be off.
            box.ReplaceRanges(hitsOf(box, "word"), 4, "TERM");
        });
    });
    QTest::newRow("colour the hits")
        << Change([](RichTextBox& box) { box.ColorRanges(hitsOf(box, "word"), 4, Qt::red); });
    QTest::newRow("colour the hits, as one change") << Change([](RichTextBox& box) {
        box.editAsOneChange([&] { box.ColorRanges(hitsOf(box, "word"), 4, Qt::red); });
    });
    // Makes two recorded steps, so the first Undo leads back to the coloured text and not to the
    // loaded one.
    QTest::newRow("restore the colours") << Change([](RichTextBox& box) {
        box.ColorRanges(hitsOf(box, "word"), 4, Qt::red);
        box.RestoreColors();
    });
    QTest::newRow("type over a selection") << Change([](RichTextBox& box) {
        selectText(box, "italic word");
        // The key press names no box and depends on the box having been shown with focus.
        pressKey(Qt::Key_Z);
    });
    QTest::newRow("paste over a selection") << Change([](RichTextBox& box) {
        QGuiApplication::clipboard()->setText("pasted");
        selectText(box, "green word");
        pressKey(Qt::Key_V, Qt::ControlModifier);
    });
    QTest::newRow("backspace after a bold letter") << Change([](RichTextBox& box) {
        box.setSelStart(6);
        pressKey(Qt::Key_Backspace);
    });
    QTest::newRow("delete the whole text") << Change([](RichTextBox& box) {
        box.SelectAll();
        pressKey(Qt::Key_Delete);
    });
    QTest::newRow("plain text over the whole text")
        << Change([](RichTextBox& box) { box.setText("plain now"); });
}

void tst_RichTextBox::undoGivesBackFormats() {
    QFETCH(BoxChange, change);
    RichTextBox box;
    QVERIFY(showFocused(box));
    QVERIFY(box.LoadFile(VANTU_TEST_DATA "/rtf/words.rtf"));
    UndoHistory history;
    recordChanges(box, history);
    // The file was loaded before recording began, so its state is put in by hand as the first
    // entry. Without it there would be nothing to undo to.
    history.record(box.undoElement());
    change(box);
    // The last step alone is taken back: what was there before it.
    UndoHistory earlier = history;
    // Works on a copy, so the history under test keeps its entries. With the newest state removed,
    // the last one left is the text that Undo should produce.
    earlier.UndoStack.removeLast();
    const QString textBefore = earlier.UndoStack.last().Text.toString();
    QVERIFY(history.Undo(box));
    // These formats are taken after the first Undo, so comparing with them proves only that undo
    // and redo repeat themselves. That they are the right formats is shown at the end, against a
    // fresh load of the same file.
    const QStringList formatsBefore = formatRunsOf(&box);
    QCOMPARE(box.Text(), textBefore);
    QVERIFY(history.Redo(box));
    const QString textAfter = box.Text();
    const QStringList formatsAfter = formatRunsOf(&box);
    QVERIFY(history.Undo(box));
    QCOMPARE(box.Text(), textBefore);
    QCOMPARE(formatRunsOf(&box), formatsBefore);
    QVERIFY(history.Redo(box));
    QCOMPARE(box.Text(), textAfter);
    QCOMPARE(formatRunsOf(&box), formatsAfter);
    while (history.canUndo())
        QVERIFY(history.Undo(box));
    RichTextBox fresh;
    QVERIFY(fresh.LoadFile(VANTU_TEST_DATA "/rtf/words.rtf"));
    QCOMPARE(box.Text(), fresh.Text());
    QCOMPARE(formatRunsOf(&box), formatRunsOf(&fresh));
}

// Colouring keeps every other format; restoring gives each coloured run the
// colour it had, also text typed inside a coloured run.
void tst_RichTextBox::colorsComeBack() {
    RichTextBox box, fresh;
    QVERIFY(box.LoadFile(VANTU_TEST_DATA "/rtf/words.rtf"));
    QVERIFY(fresh.LoadFile(VANTU_TEST_DATA "/rtf/words.rtf"));
    const QList<int> hits = hitsOf(box, "word");
    box.ColorRanges(hits, 4, Qt::red);
    // If this second pass stored the colour it found, that would be red, and RestoreColors would
    // leave the first hit red.
    box.ColorRanges(hits.mid(0, 1), 4, Qt::red); // twice: the first colour is kept
    for (const int hit : hits) {
        box.setSelStart(hit);
        box.setSelLength(4);
        QCOMPARE(box.SelColor(), QColor(Qt::red));
    }
    // Fonts are compared while the colours are still on, and the complete format runs only once
    // they have been restored.
    QCOMPARE(characterFontsOf(&box), characterFontsOf(&fresh));
    box.RestoreColors();
    QCOMPARE(formatRunsOf(&box), formatRunsOf(&fresh));
}

// The text file fuzz target's seeds and the inputs it once failed on: each
// file the editor can hold exactly is saved back to its own bytes.
void tst_RichTextBox::openAndSaveKeepsBytes_data() {
    // Each file in the two folders becomes a row named after it, so a new sample is tested as soon
    // as it is placed there.
    QTest::addColumn<QString>("path");
    for (const char* folder : {VANTU_FUZZ_SEEDS "/text_file", VANTU_TEST_DATA "/text"})
        for (const QFileInfo& file : QDir(QString::fromUtf8(folder)).entryInfoList(QDir::Files))
            QTest::newRow(qPrintable(file.fileName())) << file.filePath();
}

void tst_RichTextBox::openAndSaveKeepsBytes() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTemporaryDir dir;
    RichTextBox box;
    // An empty result means the copy matched; otherwise the returned text becomes the failure
    // message.
    const QString problem =
        textRoundTrip::problem(box, dir.filePath(QStringLiteral("copy.txt")), file.readAll());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Creates the application object that widgets and the clipboard need, then runs the slots. The moc
// output is included below because the class with Q_OBJECT is declared in a source file, not in a
// header.
QTEST_MAIN(tst_RichTextBox)
#include "tst_RichTextBox.moc"
