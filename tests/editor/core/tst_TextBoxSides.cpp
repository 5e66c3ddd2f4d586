// A text box shows plain documents in the editor's own view and rich text in
// the toolkit's document; a plain box that must take formats goes rich with
// its text, selection and undo intact.
#include "BoxEditing.h"
#include "PlainTextView.h"
#include "RichTextBox.h"
#include "RichTextFonts.h"
#include "TextContent.h"
#include "UndoHistory.h"
#include "UserInput.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool showsPlainView(const RichTextBox& box) {
    const auto* view = box.findChild<PlainTextView*>();
    return view && !box.findChild<QPlainTextEdit*>();
}

bool showsRichDocument(const RichTextBox& box) {
    return box.findChild<QPlainTextEdit*>() && !box.findChild<PlainTextView*>();
}

// Shows `box` 200 pixels wide, wrapping at its width.
bool showNarrowWrapping(RichTextBox& box) {
    box.resize(200, 300);
    box.setRightMargin(0);
    box.show();
    return QTest::qWaitForWindowExposed(&box);
}

const QByteArray RedRtf = "{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}\\cf1 red\\cf0 }";

} // namespace

class tst_TextBoxSides : public QObject {
    Q_OBJECT
private slots:
    void documentKindChoosesSide_data();
    void documentKindChoosesSide();
    void takingFormatsGoesRich_data();
    void takingFormatsGoesRich();
    void marksSurviveGoingRich();
    void colourStepsLeaveTheTextAlone();
    void undoPutsBackTheSnapshot();
    void plainUndoGivesBackColours_data();
    void plainUndoGivesBackColours();
    void bigPlainFileLaysOutOnlyWhatShows();
    void wrappedRowsAreCountedOnce();
    void farRowsFoundBeforeCountedExactly();
    void saveKeepsBytes_data();
    void saveKeepsBytes();
    void encodedTextIsWhatTheFormatWrites_data();
    void encodedTextIsWhatTheFormatWrites();

private:
    QTemporaryDir m_dir;
};

void tst_TextBoxSides::documentKindChoosesSide_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("plain");
    QTest::newRow("text file") << QByteArray("one\ntwo\n") << int(RichTextBox::rtfRTF) << true;
    QTest::newRow("RTF file") << RedRtf << int(RichTextBox::rtfRTF) << false;
    QTest::newRow("RTF file read as text") << RedRtf << int(RichTextBox::rtfText) << true;
}

void tst_TextBoxSides::documentKindChoosesSide() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(bool, plain);
    RichTextBox box;
    QVERIFY(showsPlainView(box)); // a new document is plain
    const QString path = m_dir.filePath("file");
    QVERIFY(writeFile(path, bytes));
    QSignalSpy changes(&box, &RichTextBox::Change);
    QVERIFY(box.LoadFile(path, type));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(showsPlainView(box), plain);
    QCOMPARE(showsRichDocument(box), !plain);
    box.setText("plain again");
    QVERIFY(showsPlainView(box));
    QCOMPARE(box.Text(), QStringLiteral("plain again"));
}

using BoxChange = std::function<void(RichTextBox&)>;
Q_DECLARE_METATYPE(BoxChange)

// What a plain document cannot hold makes it rich: one Change, the same
// text and selection, and one undo gives back exactly the text before.
void tst_TextBoxSides::takingFormatsGoesRich_data() {
    QTest::addColumn<BoxChange>("change");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("selStart"); // after the change; -1: not checked
    QTest::addColumn<int>("selLength");
    QTest::newRow("formatted text pasted")
        << BoxChange([](RichTextBox& box) { box.setSelRTF(QString::fromLatin1(RedRtf)); })
        << QStringLiteral("abc\r\nred\r\nghi") << 8 << 0;
    QTest::newRow("a right-aligned paragraph")
        << BoxChange([](RichTextBox& box) { box.setSelAlignment(1); })
        << QStringLiteral("abc\r\ndef\r\nghi") << 5 << 3;
    QTest::newRow("the content of a rich box") << BoxChange([](RichTextBox& box) {
        RichTextBox source;
        source.setSelRTF(QString::fromLatin1(RedRtf));
        box.takeTextFrom(source);
    }) << QStringLiteral("red") << -1 << 0;
}

void tst_TextBoxSides::takingFormatsGoesRich() {
    QFETCH(BoxChange, change);
    QFETCH(QString, textAfter);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    RichTextBox box;
    UndoHistory history;
    recordChanges(box, history);
    box.setText("abc\r\ndef\r\nghi");
    box.setSelStart(5);
    box.setSelLength(3);
    box.setSelColor(Qt::blue);
    QSignalSpy changes(&box, &RichTextBox::Change);
    change(box);
    QCOMPARE(changes.size(), 1);
    QVERIFY(showsRichDocument(box));
    QCOMPARE(box.Text(), textAfter);
    if (selStart >= 0) {
        QCOMPARE(box.SelStart(), selStart);
        QCOMPARE(box.SelLength(), selLength);
    }
    QVERIFY(history.Undo(box));
    QCOMPARE(box.Text(), QStringLiteral("abc\r\ndef\r\nghi"));
    box.setSelStart(5);
    box.setSelLength(3);
    QCOMPARE(box.SelColor(), QColor(Qt::blue));
    QVERIFY(history.Redo(box));
    QCOMPARE(box.Text(), textAfter);
}

// Words marked while the document was plain are unmarked to the colour they
// had once the document has gone rich.
void tst_TextBoxSides::marksSurviveGoingRich() {
    RichTextBox box;
    box.setText("red blue red\r\nnext");
    const auto colorOf = [&box](const QString& word) {
        box.setSelStart(int(box.Text().indexOf(word)));
        box.setSelLength(int(word.size()));
        return box.SelColor();
    };
    box.setSelStart(4);
    box.setSelLength(4);
    box.setSelColor(Qt::blue);
    const QColor plainColor = colorOf("next");
    box.ColorRanges({0, 4, 9}, 3, Qt::red); // "red", "blu", "red"
    QCOMPARE(colorOf("blue"), QColor(Qt::red));
    box.setSelStart(int(box.Text().indexOf("next")));
    box.setSelAlignment(2);
    QVERIFY(showsRichDocument(box));
    box.RestoreColors();
    QCOMPARE(box.Text(), QStringLiteral("red blue red\r\nnext"));
    QCOMPARE(colorOf("blue"), QColor(Qt::blue));
    QCOMPARE(colorOf("red"), plainColor);
    box.setSelStart(9);
    box.setSelLength(3);
    QCOMPARE(box.SelColor(), plainColor);
}

// Undo and redo of Mark and Unmark All put back colours only: the text is
// neither copied into the history nor written again, however long it is.
void tst_TextBoxSides::colourStepsLeaveTheTextAlone() {
    RichTextBox box;
    UndoHistory history;
    recordChanges(box, history);
    box.setText(QStringLiteral("red blue red\r\n").repeated(1000));
    const TextContent text = box.snapshot();
    QList<int> hits;
    for (int i = 0; i < 1000; ++i)
        hits << i * 14 << i * 14 + 9;
    box.ColorRanges(hits, 3, Qt::red);
    box.RestoreColors();
    for (int step = 0; step < 2; ++step) {
        QVERIFY(history.Undo(box));
        QVERIFY(box.snapshot().sameAs(text));
    }
    const auto secondRed = [&box] {
        box.setSelStart(9);
        box.setSelLength(3);
        return box.SelColor();
    };
    QCOMPARE(secondRed(), box.ForeColor());
    QVERIFY(history.Redo(box));
    QVERIFY(box.snapshot().sameAs(text));
    QCOMPARE(secondRed(), QColor(Qt::red));
    QVERIFY(history.Redo(box));
    QVERIFY(box.snapshot().sameAs(text));
    QCOMPARE(secondRed(), box.ForeColor());
}

// Undo and redo of a plain document's edits go back to the very text the
// history kept, whatever the edit's size, with the selection the history's
// rules give and the colours put back.
void tst_TextBoxSides::undoPutsBackTheSnapshot() {
    RichTextBox box;
    UndoHistory history;
    recordChanges(box, history);
    box.setText(QStringLiteral("one error, two errors\r\n").repeated(500));
    box.setSelStart(4);
    box.setSelLength(5);
    box.setSelColor(Qt::blue);
    const TextContent before = box.snapshot();
    QList<int> hits;
    for (int at = int(box.Text().indexOf("error")); at >= 0;
         at = int(box.Text().indexOf("error", at + 1)))
        hits << at;
    box.ReplaceRanges(hits, 5, QStringLiteral("fault"));
    const TextContent after = box.snapshot();
    QVERIFY(history.Undo(box));
    QVERIFY(box.snapshot().sameAs(before));
    QCOMPARE(box.SelStart(), hits.first());
    QCOMPARE(box.SelLength(), hits.last() + 5 - hits.first());
    box.setSelStart(4);
    box.setSelLength(5);
    QCOMPARE(box.SelColor(), QColor(Qt::blue));
    QVERIFY(history.Redo(box));
    QVERIFY(box.snapshot().sameAs(after));
    QCOMPARE(box.Text().count(QStringLiteral("fault")), 1000);
}

// Each change of a plain document with marked and coloured words, made as
// its command or the user makes it, is undone to exactly the text and
// colours before it and redone to exactly those after it.
void tst_TextBoxSides::plainUndoGivesBackColours_data() {
    QTest::addColumn<BoxChange>("change");
    QTest::newRow("type over a marked word") << BoxChange([](RichTextBox& box) {
        selectText(box, "two");
        pressKey(Qt::Key_Z);
    });
    QTest::newRow("backspace after a blue letter") << BoxChange([](RichTextBox& box) {
        box.setSelStart(int(box.Text().indexOf("blue")) + 1);
        pressKey(Qt::Key_Backspace);
    });
    QTest::newRow("paste over marked and blue text") << BoxChange([](RichTextBox& box) {
        QGuiApplication::clipboard()->setText("pasted\nlines");
        selectText(box, "two blue");
        pressKey(Qt::Key_V, Qt::ControlModifier);
    });
    QTest::newRow("replace all") << BoxChange([](RichTextBox& box) {
        box.ReplaceRanges({0, int(box.Text().indexOf("two", 4))}, 3, "x");
    });
    QTest::newRow("mark more") << BoxChange(
        [](RichTextBox& box) { box.ColorRanges({int(box.Text().indexOf("blue"))}, 4, Qt::red); });
    QTest::newRow("restore the colours")
        << BoxChange([](RichTextBox& box) { box.RestoreColors(); });
    QTest::newRow("convert a selection of three colours") << BoxChange([](RichTextBox& box) {
        box.SelectAll();
        box.ConvertSelection([](const QString& run) { return run.toUpper() + "!"; });
    });
    QTest::newRow("new text over it all")
        << BoxChange([](RichTextBox& box) { box.setText("plain now"); });
}

void tst_TextBoxSides::plainUndoGivesBackColours() {
    QFETCH(BoxChange, change);
    RichTextBox box;
    QVERIFY(showFocused(box));
    UndoHistory history;
    recordChanges(box, history);
    box.setText("two and\r\ntwo blue words");
    selectText(box, "blue");
    box.setSelColor(Qt::blue);
    const QStringList formatsUnmarked = formatRunsOf(&box);
    box.ColorRanges({0, int(box.Text().indexOf("two", 4))}, 3, Qt::red);
    const QString textBefore = box.Text();
    const QStringList formatsBefore = formatRunsOf(&box);
    change(box);
    QVERIFY(showsPlainView(box));
    const QString textAfter = box.Text();
    const QStringList formatsAfter = formatRunsOf(&box);
    QVERIFY(history.Undo(box));
    QCOMPARE(box.Text(), textBefore);
    QCOMPARE(formatRunsOf(&box), formatsBefore);
    QVERIFY(history.Redo(box));
    QCOMPARE(box.Text(), textAfter);
    QCOMPARE(formatRunsOf(&box), formatsAfter);
    // After the undo the marks are known again: restoring leaves the blue word.
    QVERIFY(history.Undo(box));
    box.RestoreColors();
    QCOMPARE(formatRunsOf(&box), formatsUnmarked);
}

// A file of 200 000 lines opens in the view, which lays out only the lines
// it shows, also when the caret goes to the end.
void tst_TextBoxSides::bigPlainFileLaysOutOnlyWhatShows() {
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += "line " + QByteArray::number(i) + "\n";
    const QString path = m_dir.filePath("big.txt");
    QVERIFY(writeFile(path, bytes));
    RichTextBox box;
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.LoadFile(path));
    QVERIFY(showsPlainView(box));
    const auto* view = box.findChild<PlainTextView*>();
    QTest::keyClick(keyTarget(&box), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(box.SelStart(), box.TextLen());
    QCOMPARE(box.GetLineFromChar(box.SelStart()), 200000);
    QVERIFY2(view->layoutsMade() < 1000, qPrintable(QString::number(view->layoutsMade())));
}

// The status bar asks for the caret's row and the row count after every
// key: with wrapping on, only the lines an edit touched are laid out again.
void tst_TextBoxSides::wrappedRowsAreCountedOnce() {
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("line %1 with some words to wrap at the edge of the box\r\n").arg(i);
    RichTextBox box;
    QVERIFY(showNarrowWrapping(box));
    box.setText(text);
    const auto* view = box.findChild<PlainTextView*>();
    // Rows estimated at first are counted exactly while the box is idle,
    // and the line numbers shown are told to follow.
    QSignalSpy selChanges(&box, &RichTextBox::SelChange);
    QVERIFY(box.GetLineCount() > 5000);
    QVERIFY(!view->rowsExact());
    QTRY_VERIFY(view->rowsExact());
    QCOMPARE(selChanges.size(), 1);
    const int rows = box.GetLineCount();
    const qint64 layouts = view->layoutsMade();
    QTest::keyClick(keyTarget(&box), Qt::Key_X);
    QCOMPARE(box.GetLineCount(), rows);
    QCOMPARE(box.GetLineFromChar(box.SelStart()), 0);
    QTest::keyClick(keyTarget(&box), Qt::Key_Return);
    QCOMPARE(box.GetLineCount(), rows + 1);
    QVERIFY2(view->layoutsMade() - layouts < 100,
             qPrintable(QString::number(view->layoutsMade() - layouts)));
}

// A row far down is found from the rows as counted so far, estimates
// included, without laying out the lines above it; the line numbers the
// status bar shows lead back to the caret's row.
void tst_TextBoxSides::farRowsFoundBeforeCountedExactly() {
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("%1 a line long enough to wrap more than once at the edge of "
                               "a narrow box, %1 again\r\n")
                    .arg(i);
    RichTextBox box;
    QVERIFY(showNarrowWrapping(box));
    box.setText(text);
    const auto* view = box.findChild<PlainTextView*>();
    const qint64 layouts = view->layoutsMade();
    const int pos = int(text.indexOf(QStringLiteral("\r\n17000 "))) + 2;
    box.setSelStart(pos + 4);
    const int row = box.GetLineFromChar(box.SelStart());
    QVERIFY(row > 17000);
    QCOMPARE(box.LineIndex(row), pos);
    QVERIFY(!view->rowsExact());
    QVERIFY2(view->layoutsMade() - layouts < 200,
             qPrintable(QString::number(view->layoutsMade() - layouts)));
}

// Plain text is written back as the text with CR LF breaks in UTF-8,
// whatever the file held.
void tst_TextBoxSides::saveKeepsBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9") << QByteArray("caf\xc3\xa9");
}

void tst_TextBoxSides::saveKeepsBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    const QString path = m_dir.filePath("in.txt");
    const QString copy = m_dir.filePath("out.txt");
    QVERIFY(writeFile(path, bytes));
    RichTextBox box;
    QVERIFY(box.LoadFile(path));
    QVERIFY(box.SaveFile(copy, RichTextBox::rtfText));
    QCOMPARE(readFile(copy), saved);
}

// A document window saves plain text through encodedText: the same bytes as
// encoding the whole text, edited or not, in the file's own format or another.
void tst_TextBoxSides::encodedTextIsWhatTheFormatWrites_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("edit");
    const QList<QPair<const char*, QByteArray>> files = {
        {"UTF-8 with mark, LF", QByteArray("\xef\xbb\xbfna\xc3\xafve\nline two\n")},
        {"UTF-16 LE, CR LF", QByteArray("\xff\xfe"
                                        "a\0\r\0\n\0b\0",
                                        10)},
        {"Windows-1252", QByteArray("caf\xe9\r\nna\xefve")},
        {"CR only", QByteArray("one\rtwo\rthree")},
        {"mixed ends", QByteArray("a\r\nb\nc\rd")},
        {"rich", QByteArray("{\\rtf1\\ansi {\\b bold} plain\\par second}")},
    };
    for (const auto& [name, bytes] : files) {
        QTest::newRow(name) << bytes << false;
        QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", edited")))
            << bytes << true;
    }
}

void tst_TextBoxSides::encodedTextIsWhatTheFormatWrites() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, edit);
    const QString path = m_dir.filePath("encoded.txt");
    QVERIFY(writeFile(path, bytes));
    RichTextBox box;
    QVERIFY(box.LoadFile(path));
    if (edit) {
        box.setSelStart(2);
        box.setSelText(QStringLiteral("x\r\ny\u00e9"));
    }
    TextFileFormat utf16 = TextFileFormat::newDocument();
    utf16.encoding = TextFileFormat::Encoding::Utf16LE;
    for (const TextFileFormat& format : {box.fileFormat(), TextFileFormat::newDocument(), utf16})
        QCOMPARE(box.encodedText(format), format.encode(box.Text()));
}

QTEST_MAIN(tst_TextBoxSides)
#include "tst_TextBoxSides.moc"
