// The length limits of the agenda windows' text boxes.
#include "TypingLimit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
// Lies above U+FFFF, so a QString stores it as two code units: its size() is 2 although the limit
// counts it as one character.
const QString smile = QString::fromUtf8("\U0001F600");
} // namespace

// Checks that TypingLimit counts what a reader sees as one character, not QString code units, and
// that it cuts what is added, never what the program itself put in.
class tst_TypingLimit : public QObject {
    Q_OBJECT

private slots:
    // Both kinds of box, limit 10: the text the program put in, then what is typed at its end.
    void cutsWhatIsTypedPastTheLimit_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        const QString full(10, QLatin1Char('a'));
        QTest::newRow("shorter stays") << QString() << "abc"
                                       << "abc";
        QTest::newRow("exactly the limit stays") << QString() << full << full;
        QTest::newRow("pasted past the limit") << QString() << full + "bcd" << full;
        QTest::newRow("typed onto a full box") << full << "x" << full;
        // Nine letters and the emoji make ten characters but eleven code units; a limit on size()
        // would refuse or halve it.
        QTest::newRow("an emoji is one character")
            << QString(9, 'a') << smile << QString(9, 'a') + smile;
        // The "b" takes the tenth place, so the emoji is dropped whole and no lone surrogate stays
        // behind.
        QTest::newRow("no half emoji") << QString(9, 'a') << "b" + smile << QString(9, 'a') + "b";
        QTest::newRow("emoji pasted past the limit")
            << QString(8, 'a') << smile + smile + smile << QString(8, 'a') + smile + smile;
        // The box already holds ten characters, yet the accent is accepted: it joins the "e" and
        // the count stays at ten.
        QTest::newRow("a combining accent joins the last letter")
            << full.left(9) + "e" << QString(QChar(0x0301)) << full.left(9) + "e" + QChar(0x0301);
        QTest::newRow("accented letters pasted past the limit")
            << QString(8, 'a') << QString("e\u0301e\u0301e\u0301")
            << QString(8, 'a') + QString("e\u0301e\u0301");
        // Two regional indicators, four code units, form the tenth character; the "x" would be the
        // eleventh.
        QTest::newRow("a flag is one character")
            << QString(9, 'a') << QString::fromUtf8("\U0001F1F3\U0001F1F4x")
            << QString(9, 'a') + QString::fromUtf8("\U0001F1F3\U0001F1F4");
        QTest::newRow("a longer text set stays") << full + "bc" << QString() << full + "bc";
        // Twelve characters set by the program raise the allowance to twelve, not beyond it.
        QTest::newRow("a longer text set does not grow") << full + "bc"
                                                         << "x" << full + "bc";
    }

    void cutsWhatIsTypedPastTheLimit() {
        QFETCH(QString, start);
        QFETCH(QString, added);
        QFETCH(QString, expected);

        QPlainTextEdit memo;
        TypingLimit::apply(&memo, 10);
        memo.setPlainText(start);
        memo.moveCursor(QTextCursor::End);
        memo.insertPlainText(added);
        QCOMPARE(memo.toPlainText(), expected);
        // Positions count code units, so the expected place is size(), not the character count.
        QCOMPARE(memo.textCursor().position(), int(expected.size()));

        QLineEdit line;
        TypingLimit::apply(&line, 10);
        // Program text goes in through TypingLimit::setText(), because a plain setText() on the
        // line edit is held to the limit and would cut the twelve-character rows.
        TypingLimit::setText(&line, start);
        line.end(false);
        line.insert(added);
        QCOMPARE(line.text(), expected);
        QCOMPARE(line.cursorPosition(), int(expected.size()));
    }

    void typedInTheMiddle() {
        QLineEdit line;
        TypingLimit::apply(&line, 5);
        TypingLimit::setText(&line, "abde");
        line.setCursorPosition(2);
        // Four of five places are taken, so only "c" fits. The excess is cut from the inserted
        // text, not from the "de" behind it, and the cursor stops after the "c" at 3.
        line.insert("cXY");
        QCOMPARE(line.text(), QString("abcde"));
        QCOMPARE(line.cursorPosition(), 3);
    }

    // Text an assistive tool inserts or pastes reaches the box as a plain
    // setText(): it is held to the limit like typing. A long stored text
    // shrinks the allowance as the user shortens it.
    void assistiveToolsHoldTheLimit() {
        QLineEdit line;
        TypingLimit::apply(&line, 10);
        QAccessibleEditableTextInterface* editable =
            QAccessible::queryAccessibleInterface(&line)->editableTextInterface();
        QVERIFY(editable);
        editable->insertText(0, QString(45, 'x'));
        QCOMPARE(line.text(), QString(10, 'x'));

        // Twelve stored characters, one deleted, leave eleven. Neither "z" gets in, although
        // twelve were allowed a moment before: the allowance has followed the text down to eleven.
        TypingLimit::setText(&line, QString(12, 'y'));
        line.end(false);
        line.backspace();
        line.insert("zz");
        QCOMPARE(line.text(), QString(11, 'y'));
    }

    void linesCountTheirBreaks() {
        QPlainTextEdit memo;
        TypingLimit::apply(&memo, 10);
        // The line break takes a place: five letters, one break and four letters make ten, so "j"
        // and the last line are cut.
        memo.insertPlainText("abcde\nfghij\nk");
        QCOMPARE(memo.toPlainText(), QString("abcde\nfghi"));
    }

    void countsCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("letters") << "abc" << 3;
        QTest::newRow("emoji") << "a" + smile + "b" << 3;
        // Half a surrogate pair is no valid character, but it still counts as one.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << 1;
    }

    void countsCharacters() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(TypingLimit::characterCount(text), count);
    }
};

QTEST_MAIN(tst_TypingLimit)
#include "tst_TypingLimit.moc"
