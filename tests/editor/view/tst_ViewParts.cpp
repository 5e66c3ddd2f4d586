// The view's parts that need no window: colour runs, the undo stack's
// spans and coalescing, the caret rules, and the row counts of wrapped lines.
#include "CaretRules.h"
#include "ColorRuns.h"
#include "LineLayoutCache.h"
#include "RowCounts.h"
#include "TextContent.h"
#include "ViewUndoStack.h"

#include <QRandomGenerator>
#include <QTest>

// Runs written as "start+length" items, colours left out (all red).
static QString describe(const QList<ColorRun>& runs) {
    QStringList parts;
    for (const ColorRun& run : runs)
        parts << QStringLiteral("%1+%2").arg(run.start).arg(run.length);
    return parts.join(QLatin1Char(' '));
}

// Qt Test finds the private slots by name. A slot ending in _data runs first and fills a table,
// then the slot of the same name without the ending runs once for each row, so a pair must be
// renamed together.
class tst_ViewParts : public QObject {
    Q_OBJECT
private slots:
    void colorRunsFollowEdits_data();
    void colorRunsFollowEdits();
    void colorRunsOverlapCuts();
    void changeSpansJoin_data();
    void changeSpansJoin();
    void undoStackCoalescesTyping();
    void undoStackGroups();
    void caretRules_data();
    void caretRules();
    void rowCountsKeepTheirSum();
    void rowCountsSumAndSkipAsLineByLine();
    void wrappedRowsCountedAsLaidOut_data();
    void wrappedRowsCountedAsLaidOut();
    void shortLinesCountedWithoutLayout();
};

// Each row is one edit, made on fresh runs: at pos, so many characters go and so many come.
// Expected starts are positions in the text after the edit, so a run behind the edit moves by
// added minus removed.
void tst_ViewParts::colorRunsFollowEdits_data() {
    QTest::addColumn<qint64>("pos");
    QTest::addColumn<qint64>("removed");
    QTest::addColumn<qint64>("added");
    QTest::addColumn<QString>("expected");
    // Runs at 10+5 and 20+5.
    QTest::newRow("insert before") << qint64(2) << qint64(0) << qint64(3) << "13+5 23+5";
    QTest::newRow("insert inside grows") << qint64(12) << qint64(0) << qint64(3) << "10+8 23+5";
    // Position 15 is just past the run 10+5, yet the run takes the new text and becomes 5 + 2 = 7
    // long. The end of a run counts as inside it, the start does not.
    QTest::newRow("insert at end takes its colour")
        << qint64(15) << qint64(0) << qint64(2) << "10+7 22+5";
    QTest::newRow("insert at start does not")
        << qint64(10) << qint64(0) << qint64(2) << "12+5 22+5";
    QTest::newRow("insert after") << qint64(30) << qint64(0) << qint64(2) << "10+5 20+5";
    QTest::newRow("remove before") << qint64(0) << qint64(4) << qint64(0) << "6+5 16+5";
    QTest::newRow("remove inside") << qint64(11) << qint64(2) << qint64(0) << "10+3 18+5";
    // Characters 8 to 11 go. Two of them, 10 and 11, belonged to the run, so 3 of its 5 remain and
    // now start at 8, where the cut was made.
    QTest::newRow("remove over start") << qint64(8) << qint64(4) << qint64(0) << "8+3 16+5";
    // A run with nothing left is dropped, not kept with length 0. The second run moves from 20 to
    // 20 - 7 = 13.
    QTest::newRow("remove whole run") << qint64(9) << qint64(7) << qint64(0) << "13+5";
    // Pieces of one colour that meet become one run.
    QTest::newRow("remove across runs") << qint64(12) << qint64(10) << qint64(0) << "10+5";
    // The new text takes the colour around it: 5 - 2 + 4 = 7.
    QTest::newRow("replace inside") << qint64(11) << qint64(2) << qint64(4) << "10+7 22+5";
    QTest::newRow("insert at 0 before run at 0")
        << qint64(0) << qint64(0) << qint64(0) << "10+5 20+5";
}

void tst_ViewParts::colorRunsFollowEdits() {
    QFETCH(qint64, pos);
    QFETCH(qint64, removed);
    QFETCH(qint64, added);
    QFETCH(QString, expected);
    ColorRuns runs({{10, 5, Qt::red}, {20, 5, Qt::red}});
    runs.edited(pos, removed, added);
    QCOMPARE(describe(runs.runs()), expected);
}

void tst_ViewParts::colorRunsOverlapCuts() {
    ColorRuns runs({{0, 10, Qt::red}});
    // Setting a colour replaces what lay beneath it. Blue on 3 to 4 cuts the red run into 0+3 and
    // 5+5, so no two runs overlap.
    runs.set(3, 2, Qt::blue);
    QCOMPARE(describe(runs.runs()), QStringLiteral("0+3 3+2 5+5"));
    QCOMPARE(runs.runs().at(1).color, QColor(Qt::blue));
    // The range 4 to 6 clips the runs at both ends but keeps document positions: the blue piece
    // starts at 4, not at 0.
    QCOMPARE(describe(runs.within(4, 3)), QStringLiteral("4+1 5+2"));
    // A document-wide colour from 0 grows with text typed at the very start.
    ColorRuns whole({{0, 4, Qt::red}});
    // This differs from the run at 10 in the table above, which moves when text comes in at its
    // start. At position 0 the run grows instead, 4 + 2 = 6.
    whole.edited(0, 0, 2);
    QCOMPARE(describe(whole.runs()), QStringLiteral("0+6"));
}

// pos2 counts in the text left by the first change, not in the starting text, so a join has to map
// it back whenever the first change lies before it.
void tst_ViewParts::changeSpansJoin_data() {
    QTest::addColumn<qint64>("pos1");
    QTest::addColumn<qint64>("removed1");
    QTest::addColumn<qint64>("added1");
    QTest::addColumn<qint64>("pos2");
    QTest::addColumn<qint64>("removed2");
    QTest::addColumn<qint64>("added2");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typing on") << qint64(3) << qint64(0) << qint64(1) << qint64(4) << qint64(0)
                               << qint64(1) << "abcdefgh"
                               << "abcXYdefgh";
    // The second removal ends where the first began: "e" goes at 4, then "d" at 3. The smallest
    // join is two characters removed at 3.
    QTest::newRow("backspacing") << qint64(4) << qint64(1) << qint64(0) << qint64(3) << qint64(1)
                                 << qint64(0) << "abcdefgh"
                                 << "abcfgh";
    // After the first change the text is "aXYcdefgh", so position 6 is the "f" that stood at 5. A
    // join is a single span and must take in the untouched "cde" between the two changes.
    QTest::newRow("apart, second later")
        << qint64(1) << qint64(1) << qint64(2) << qint64(6) << qint64(1) << qint64(0) << "abcdefgh"
        << "aXYcdegh";
    // The smallest join starts at the second change: at 1, "bcde" is replaced by "deX", which is 4
    // removed and 3 added.
    QTest::newRow("apart, second earlier")
        << qint64(5) << qint64(0) << qint64(1) << qint64(1) << qint64(2) << qint64(0) << "abcdefgh"
        << "adeXfgh";
}

// Applying two changes one after the other gives the same text as applying
// their join to the first text.
void tst_ViewParts::changeSpansJoin() {
    QFETCH(qint64, pos1);
    QFETCH(qint64, removed1);
    QFETCH(qint64, added1);
    QFETCH(qint64, pos2);
    QFETCH(qint64, removed2);
    QFETCH(qint64, added2);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString step = text;
    // Only lengths are in the table. The inserted text is cut from fixed letters, so that X marks
    // the first change and Y a later one.
    step.replace(pos1, removed1, QStringLiteral("XY").left(added1));
    step.replace(pos2, removed2, QStringLiteral("Y").left(added2));
    // Checks the table's own expected text first, since the join below copies its new characters
    // from it.
    QCOMPARE(step, expected);
    const ChangeSpan joined = ChangeSpan{pos1, removed1, added1}.then({pos2, removed2, added2});
    QString once = text;
    // A span holds no text, only lengths, so the added characters are read from the final text at
    // the joined position. A join that left out a changed character would give another text here.
    once.replace(joined.pos, joined.removed, expected.mid(joined.pos, joined.added));
    QCOMPARE(once, expected);
}

void tst_ViewParts::undoStackCoalescesTyping() {
    ViewUndoStack stack;
    ViewState state{TextContent(QStringLiteral("ab")), {}, 2, 2};
    // The state handed over is the one before the edit, which undo will bring back. The last
    // number is where the caret stands after it: typing at 2 leaves it at 3.
    stack.record(state, {2, 0, 1}, ViewUndoStack::Kind::Typing, 3);
    state = {TextContent(QStringLiteral("abc")), {}, 3, 3};
    // This edit begins at 3, where the one before left the caret, and is of the same kind, so both
    // become one step.
    stack.record(state, {3, 0, 1}, ViewUndoStack::Kind::Typing, 4);
    // A Backspace starts a step of its own.
    state = {TextContent(QStringLiteral("abcd")), {}, 4, 4};
    stack.record(state, {3, 1, 0}, ViewUndoStack::Kind::Backspace, 3);
    ViewState current{TextContent(QStringLiteral("abc")), {}, 3, 3};
    // undo overwrites current with the recorded state and returns the change that led there, seen
    // from the text just left: going from "abc" to "abcd" adds one character at 3.
    ChangeSpan back = stack.undo(current);
    QCOMPARE(current.content.toString(), QStringLiteral("abcd"));
    QCOMPARE(back.pos, qint64(3));
    QCOMPARE(back.added, qint64(1));
    back = stack.undo(current);
    QCOMPARE(current.content.toString(), QStringLiteral("ab"));
    // Both typed characters go at once, from "abcd" to "ab", and nothing is left to undo. That
    // shows the two records were kept as one step.
    QCOMPARE(back.removed, qint64(2));
    QVERIFY(!stack.canUndo());
    // redo brings back the whole typing step, with the caret at 4 as it was in "abcd".
    stack.redo(current);
    QCOMPARE(current.content.toString(), QStringLiteral("abcd"));
    QCOMPARE(current.position, qint64(4));
}

void tst_ViewParts::undoStackGroups() {
    ViewUndoStack stack;
    stack.beginGroup();
    stack.record({TextContent(QStringLiteral("a")), {}, 0, 0}, {0, 0, 1},
                 ViewUndoStack::Kind::Other, 1);
    // Groups nest. The inner end must not close the step, and the state to return to stays the one
    // recorded first, "a", not "xa".
    stack.beginGroup();
    stack.record({TextContent(QStringLiteral("xa")), {}, 1, 1}, {2, 0, 1},
                 ViewUndoStack::Kind::Other, 3);
    stack.endGroup();
    stack.endGroup();
    ViewState current{TextContent(QStringLiteral("xay")), {}, 3, 3};
    stack.undo(current);
    QCOMPARE(current.content.toString(), QStringLiteral("a"));
    QVERIFY(!stack.canUndo());
}

void tst_ViewParts::caretRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("pos");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<qint64>("expected");
    // One code point held as two QChars. In "a" + pair + "b" it fills positions 1 and 2, and a
    // caret at 2 would split it.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("next over CR LF") << "ab\ncd" << qint64(2) << "nextCodePoint" << qint64(4);
    QTest::newRow("previous over CR LF")
        << "ab\ncd" << qint64(4) << "previousCodePoint" << qint64(2);
    QTest::newRow("next over surrogate pair")
        << "a" + pair + "b" << qint64(1) << "nextCodePoint" << qint64(3);
    QTest::newRow("previous over surrogate pair")
        << "a" + pair + "b" << qint64(3) << "previousCodePoint" << qint64(1);
    // At either end of the text the rules return the position they were given instead of leaving
    // the text.
    QTest::newRow("previous at 0") << "ab" << qint64(0) << "previousCodePoint" << qint64(0);
    QTest::newRow("next at end") << "ab" << qint64(2) << "nextCodePoint" << qint64(2);
    QTest::newRow("word right") << "one two" << qint64(1) << "nextWordStart" << qint64(4);
    // A run of punctuation counts as a word of its own: from 1 the caret passes ".," and stops at
    // "b".
    QTest::newRow("word right over punctuation")
        << "a.,b" << qint64(1) << "nextWordStart" << qint64(3);
    QTest::newRow("word right at line end")
        << "ab\ncd" << qint64(2) << "nextWordStart" << qint64(4);
    // With no further word the caret goes to the end of the text, 7.
    QTest::newRow("word right last word") << "one two" << qint64(4) << "nextWordStart" << qint64(7);
    QTest::newRow("word left") << "one two" << qint64(6) << "previousWordStart" << qint64(4);
    // Blanks before the caret are passed first, then the word before them: from 6 over three
    // blanks to 3, then over "one" to 0.
    QTest::newRow("word left over blanks")
        << "one   two" << qint64(6) << "previousWordStart" << qint64(0);
    QTest::newRow("word left at line start")
        << "ab\ncd" << qint64(4) << "previousWordStart" << qint64(2);
    QTest::newRow("word left keeps marks")
        << QString::fromUtf8("ca\xcc\x81t x") << qint64(5) << "previousWordStart" << qint64(0);
}

void tst_ViewParts::caretRules() {
    QFETCH(QString, text);
    QFETCH(qint64, pos);
    QFETCH(QString, rule);
    QFETCH(qint64, expected);
    const TextContent content(text);
    // The function pointers and the names below are matched by index, so both lists must keep the
    // same order.
    qint64 (*rules[])(const TextContent&,
                      qint64) = {CaretRules::nextCodePoint, CaretRules::previousCodePoint,
                                 CaretRules::nextWordStart, CaretRules::previousWordStart};
    const QStringList names{"nextCodePoint", "previousCodePoint", "nextWordStart",
                            "previousWordStart"};
    // An unknown name would make indexOf return -1 and read before the array. QVERIFY leaves the
    // test first.
    QVERIFY(names.contains(rule));
    QCOMPARE(rules[names.indexOf(rule)](content, pos), expected);
}

void tst_ViewParts::rowCountsKeepTheirSum() {
    RowCounts counts;
    counts.reset(6);
    QCOMPARE(counts.unknown(), qint64(6));
    counts.set(0, 2);
    counts.estimate(3, 1);
    counts.set(5, 4);
    counts.estimate(3, 3); // estimated again
    QCOMPARE(counts.countedRows(), qint64(9));
    QCOMPARE(counts.unknown(), qint64(3));
    QCOMPARE(counts.estimated(), qint64(1));
    QCOMPARE(counts.nextUnknown(0), qint64(1));
    QCOMPARE(counts.nextUnknown(3), qint64(4));
    QCOMPARE(counts.nextEstimated(0), qint64(3));
    QCOMPARE(counts.rowsIn(1, 4), qint64(3));
    // Lines 2..3 became one line: it is not counted, the others stay.
    counts.replaceLines(2, 3, -1);
    QCOMPARE(counts.lines(), qint64(5));
    QCOMPARE(counts.countedRows(), qint64(6));
    QCOMPARE(counts.unknown(), qint64(3));
    QCOMPARE(counts.estimated(), qint64(0));
    QCOMPARE(counts.at(4), 4);
    counts.forget(0);
    QCOMPARE(counts.countedRows(), qint64(4));
    QCOMPARE(counts.nextUnknown(0), qint64(0));
    // With no estimate left the search returns the number of lines, 5, as its "not found".
    QCOMPARE(counts.nextEstimated(0), qint64(5));
}

// Sums over ranges and skips over rows agree with adding line by line,
// through counts, estimates and edits that move lines across the blocks.
void tst_ViewParts::rowCountsSumAndSkipAsLineByLine() {
    // The fixed seed makes every run take the same steps, so a failure can be repeated.
    QRandomGenerator random(11);
    RowCounts counts;
    // The plain model that RowCounts is checked against: one entry for each line, 0 while its rows
    // are unknown.
    std::vector<int> model(20000, 0);
    counts.reset(qint64(model.size()));
    const auto lineByLine = [&model](qint64 first, qint64 last) {
        qint64 rows = 0;
        for (qint64 line = first; line < last; ++line)
            rows += model[size_t(line)];
        return rows;
    };
    for (int step = 0; step < 3000; ++step) {
        const qint64 lines = qint64(model.size());
        const qint64 line = random.bounded(lines);
        const int action = random.bounded(10);
        // Of ten equally likely actions, three set a count, two estimate one, one replaces lines
        // and four compare. The model does not tell estimates from exact counts, as both enter the
        // sums.
        if (action < 5) {
            const int rows = 1 + random.bounded(4);
            model[size_t(line)] = rows;
            action < 3 ? counts.set(line, rows) : counts.estimate(line, rows);
        } else if (action < 6) {
            const qint64 last = std::min(lines - 1, line + random.bounded(3));
            const qint64 delta = random.bounded(-1, 300);
            model.erase(model.begin() + line, model.begin() + last + 1);
            model.insert(model.begin() + line, size_t(last - line + 1 + delta), 0);
            counts.replaceLines(line, last, delta);
        } else {
            // The + 1 lets a range end behind the last line, and two equal picks give an empty
            // range.
            const qint64 a = random.bounded(lines + 1), b = random.bounded(lines + 1);
            QCOMPARE(counts.rowsIn(std::min(a, b), std::max(a, b)),
                     lineByLine(std::min(a, b), std::max(a, b)));
            const qint64 end = std::max(a, b);
            // Goes up to one row more than the whole text has, so that some skips reach the end
            // with rows left over.
            qint64 rows = random.bounded(lineByLine(0, lines) + 2);
            qint64 expectedRows = rows, expectedLine = std::min(a, b);
            // A line is passed only if the rows left cover it whole, and lines of 0 rows are
            // passed even when none are left. With counts 2, 0, 3 and 2 rows to skip, it stops at
            // the third line with 0 left.
            while (expectedLine < end && expectedRows >= model[size_t(expectedLine)])
                expectedRows -= model[size_t(expectedLine++)];
            // skip also lowers rows to what remains, so the comparison of rows must come after
            // this call.
            QCOMPARE(counts.skip(std::min(a, b), rows, end), expectedLine);
            QCOMPARE(rows, expectedRows);
        }
        QCOMPARE(counts.lines(), qint64(model.size()));
    }
    QCOMPARE(counts.countedRows(), lineByLine(0, qint64(model.size())));
}

// Counting many lines at once, with or without layouts, gives the rows that
// laying out every line gives.
void tst_ViewParts::wrappedRowsCountedAsLaidOut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QString mixed;
    for (int i = 0; i < 300; ++i) {
        mixed += QStringLiteral("line %1 ").arg(i) + QString(i % 23, QLatin1Char('w'));
        if (i % 7 == 0)
            mixed += QStringLiteral("\t\tcol\tcol");
        if (i % 11 == 0)
            mixed += QString::fromUtf8("\u6f22\u5b57\u304b\u306a \U0001F600 e\u0301");
        if (i % 13 == 0)
            mixed += QStringLiteral("\u00e9\u00c6\u00df WWWWWWWWMMMMMMMM@@@@");
        mixed += QStringLiteral("\r\n");
    }
    const QString longLine = QString(5000, QLatin1Char('x')) + QStringLiteral(" end\r\nshort");
    for (const qreal width : {40.0, 150.0, 400.0, 2000.0}) {
        const QByteArray at = QByteArray::number(width);
        QTest::newRow("mixed lines at " + at) << mixed << width;
        QTest::newRow("a long line at " + at) << longLine << width;
        QTest::newRow("empty lines at " + at) << QStringLiteral("\r\n\r\n\r\n") << width;
    }
}

void tst_ViewParts::wrappedRowsCountedAsLaidOut() {
    QFETCH(QString, text);
    QFETCH(qreal, width);
    // The reference result: a fresh cache lays out every line and adds up the rows, so nothing
    // counted earlier can leak in.
    const auto laidOut = [width](const TextContent& content) {
        LineLayoutCache cache;
        cache.setWrapWidth(width);
        qint64 rows = 0;
        for (qint64 line = 0; line < content.lineCount(); ++line)
            rows += cache.layout(content, line)->lineCount();
        return rows;
    };
    // Counts with estimates, then the estimates counted exactly.
    const auto counted = [](LineLayoutCache& cache, const TextContent& content) {
        // This call comes first so that there are counts to refine; the loop then runs until
        // refineRows has no more to do.
        cache.totalRows(content);
        while (cache.refineRows(content, 50)) {
        }
        QVERIFY(!cache.hasEstimates());
    };
    const TextContent content(text);
    LineLayoutCache cache;
    cache.setWrapWidth(width);
    counted(cache, content);
    QCOMPARE(cache.totalRows(content), laidOut(content));
    QCOMPARE(cache.rowsIn(content, 1, content.lineCount()),
             laidOut(content) - cache.rows(content, 0));
    // After an edit that joins two lines, only they are counted again.
    const qint64 joinAt = content.lineStart(1) - 2;
    const TextContent edited = content.replaced(joinAt, 2, QStringLiteral(" joined "));
    cache.linesChanged(0, 1, -1);
    counted(cache, edited);
    QCOMPARE(cache.totalRows(edited), laidOut(edited));
}

// A whole file's rows are counted without a layout: lines of ordinary text
// that fit the width exactly from their characters' widths, the others as
// estimates.
void tst_ViewParts::shortLinesCountedWithoutLayout() {
    QString text;
    // Every tenth pass adds a second line of 0 to 290 "w" and two Chinese characters, which is not
    // ordinary text and so leaves estimates behind.
    for (int i = 0; i < 20000; ++i) {
        text += QStringLiteral("2026-12-%1 request %2\tok\r\n").arg(i % 28 + 1).arg(i);
        if (i % 10 == 0)
            text += QString(i % 300, QLatin1Char('w')) + QStringLiteral(" \u6f22\u5b57\r\n");
    }
    const TextContent content(text);
    LineLayoutCache cache;
    cache.setWrapWidth(1000);
    // Only a lower bound is checked, since part of the total is estimated; a line takes at least
    // one row.
    QVERIFY(cache.totalRows(content) >= content.lineCount());
    QCOMPARE(cache.layoutsMade(), qint64(0));
    QVERIFY(cache.hasEstimates());
    QCOMPARE(cache.rows(content, 0), 1);
    QCOMPARE(cache.layoutsMade(), qint64(0)); // surely one row: never laid out
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below,
// after the class, or its meta-object code would be missing at link time.
QTEST_MAIN(tst_ViewParts)
#include "tst_ViewParts.moc"
