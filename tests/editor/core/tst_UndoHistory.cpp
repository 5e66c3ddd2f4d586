#include "UndoHistory.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// A text box made of a string: the selection rules of the real control
// (setting the start empties the selection, lengths are clamped).
class StringBox : public UndoTextTarget {
public:
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool hidden = false;

    int undoTextLength() const override { return int(text.size()); }
    TextContent undoText() const override { return TextContent(text); }
    void undoSetSelStart(int pos) override {
        selStart = std::clamp(pos, 0, int(text.size()));
        selLength = 0;
    }
    void undoSetSelLength(int len) override {
        selLength = std::clamp(len, 0, int(text.size()) - selStart);
    }
    void undoSetSelText(const QString& s) override {
        text.replace(selStart, selLength, s);
        selStart += int(s.size());
        selLength = 0;
    }
    void undoHideSelection(bool hide) override { hidden = hide; }

    // Whether state() tells the history where the last edit was, as the
    // real text box does; without it the history works it out.
    bool reportsChanges = true;
    int changeStart = -1, changeRemoved = 0, changeInserted = 0;

    // A user's edit: replace [pos, pos + len) by s, caret after it. As in
    // the real box, a position inside a CR LF means its start and every
    // line break put in is CR LF.
    void edit(int pos, int len, QString s) {
        const int end = snapped(std::min(pos + len, int(text.size())));
        pos = snapped(pos);
        s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        undoSetSelStart(pos);
        undoSetSelLength(end - pos);
        changeStart = selStart;
        changeRemoved = selLength;
        changeInserted = int(s.size());
        undoSetSelText(s);
    }
    int snapped(int pos) const {
        return pos > 0 && pos < text.size() && text.at(pos - 1) == u'\r' && text.at(pos) == u'\n'
                   ? pos - 1
                   : pos;
    }
    UndoElement state() const {
        UndoElement element{selStart, int(text.size()), TextContent(text)};
        if (reportsChanges) {
            element.ChangeStart = changeStart;
            element.ChangeRemoved = changeRemoved;
            element.ChangeInserted = changeInserted;
        }
        return element;
    }
};

// The same history kept as full copies of the text with the span of each
// edit: undo gives back exactly the text before, redo the text after, and
// the text put back is selected (one character or a line break: the caret
// goes after it; nothing put back: the caret stays at the span; the same text
// as before: the caret goes where the step left it).
struct Snapshot {
    QString text;
    int start;
    int removed;
    int inserted;
    int caret;
};

class FullCopyHistory {
public:
    QList<Snapshot> undo, redo;
    void record(const StringBox& box) {
        redo.clear();
        undo.append(
            {box.text, box.changeStart, box.changeRemoved, box.changeInserted, box.selStart});
    }
    void Undo(StringBox& box) {
        if (undo.size() < 2)
            return;
        const Snapshot cur = undo.takeLast();
        box.text = undo.last().text;
        place(box, cur, box.text.mid(cur.start, cur.removed), box.text == cur.text);
        redo.append(cur);
    }
    void Redo(StringBox& box) {
        if (redo.isEmpty())
            return;
        const Snapshot item = redo.takeLast();
        const bool same = box.text == item.text;
        box.text = item.text;
        place(box, item, box.text.mid(item.start, item.inserted), same);
        undo.append(item);
    }

private:
    static void place(StringBox& box, const Snapshot& step, const QString& s, bool same) {
        const int start = step.start;
        box.undoSetSelStart(same ? step.caret : start);
        if (same)
            return;
        if (s.size() > 1 && s != QLatin1String("\r\n"))
            box.undoSetSelLength(int(s.size()));
        else
            box.undoSetSelStart(start + int(s.size()));
    }
};

struct Edit {
    int pos;
    int len;
    QString text;
};

} // namespace

Q_DECLARE_METATYPE(QList<Edit>)

class tst_UndoHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void changedSpan_data();
    void changedSpan();
    void undoRedo_data();
    void undoRedo();
    void typingAfterUndoEmptiesRedo();
    void nothingToUndo();
    void ignoredWhileNotTracking();
    void undoAfterReplacementGoesOnWithTheStepBefore();
    void matchesFullCopies();
    void changeAtSeveralPlacesUndoesWhole();
    void neverSplitsACharacter_data();
    void neverSplitsACharacter();
};

// Every test runs with a text box that tells where each edit was (as the real
// one does) and with one that does not.
void tst_UndoHistory::initTestCase_data() {
    QTest::addColumn<bool>("reportsChanges");
    QTest::newRow("edits reported") << true;
    QTest::newRow("edits worked out") << false;
}

void tst_UndoHistory::changedSpan_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("p");
    QTest::addColumn<QString>("expected");
    QTest::newRow("b longer") << "abc"
                              << "abXYc" << 5 << "XY";
    QTest::newRow("a longer") << "abXYc"
                              << "abc" << 5 << "XY";
    QTest::newRow("equal lengths give nothing") << "abc"
                                                << "abd" << 3 << "";
    QTest::newRow("start before the first character") << "a"
                                                      << "abcd" << 2 << "abc";
    QTest::newRow("start past the end") << "ab"
                                        << "abcd" << 9 << "";
    QTest::newRow("line break") << "ab"
                                << "a\r\nb" << 4 << "\r\n";
}

void tst_UndoHistory::changedSpan() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, p);
    QFETCH(QString, expected);
    QCOMPARE(UndoHistory::ChangedSpan(a, b, p), expected);
    QCOMPARE(UndoHistory::ChangedSpan(TextContent(a), TextContent(b), p), expected);
}

// Each row: a start text (recorded as the first snapshot), the user's edits
// (each recorded), then a sequence of U (undo) and R (redo), and the text and
// selection that follow.
void tst_UndoHistory::undoRedo_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QList<Edit>>("edits");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");

    const QList<Edit> typeAB{{0, 0, "a"}, {1, 0, "b"}};
    QTest::newRow("undo removes the second letter") << "" << typeAB << "U"
                                                    << "a" << 1 << 0;
    QTest::newRow("redo puts it back, caret after") << "" << typeAB << "UR"
                                                    << "ab" << 2 << 0;
    QTest::newRow("undo both letters") << "" << typeAB << "UU"
                                       << "" << 0 << 0;
    QTest::newRow("extra undo does nothing") << "" << typeAB << "UUU"
                                             << "" << 0 << 0;
    QTest::newRow("redo both") << "" << typeAB << "UURR"
                               << "ab" << 2 << 0;

    const QList<Edit> deleteWord{{4, 6, ""}};
    QTest::newRow("deleted word comes back selected") << "the quick fox" << deleteWord << "U"
                                                      << "the quick fox" << 4 << 6;
    QTest::newRow("redo deletes it again") << "the quick fox" << deleteWord << "UR"
                                           << "the fox" << 4 << 0;

    const QList<Edit> backspace{{2, 1, ""}};
    QTest::newRow("one deleted character: caret after it") << "abcd" << backspace << "U"
                                                           << "abcd" << 3 << 0;

    const QList<Edit> joinLines{{3, 2, ""}};
    QTest::newRow("deleted line break: caret after it") << "one\r\ntwo" << joinLines << "U"
                                                        << "one\r\ntwo" << 5 << 0;
    const QList<Edit> enter{{3, 0, "\r\n"}};
    QTest::newRow("typed line break is taken out") << "onetwo" << enter << "U"
                                                   << "onetwo" << 3 << 0;
    QTest::newRow("redone line break: caret after it") << "onetwo" << enter << "UR"
                                                       << "one\r\ntwo" << 5 << 0;

    const QList<Edit> paste{{1, 0, "XYZ"}};
    QTest::newRow("pasted text is taken out") << "ab" << paste << "U"
                                              << "ab" << 1 << 0;
    QTest::newRow("redone paste is selected") << "ab" << paste << "UR"
                                              << "aXYZb" << 1 << 3;

    const QList<Edit> sameLength{{1, 2, "XY"}};
    QTest::newRow("same-length replacement: the old text comes back selected")
        << "abcd" << sameLength << "U"
        << "abcd" << 1 << 2;
    QTest::newRow("and redo puts the new text back selected") << "abcd" << sameLength << "UR"
                                                              << "aXYd" << 1 << 2;

    const QList<Edit> shorter{{0, 4, "Z"}};
    QTest::newRow("shorter replacement: the replaced text comes back") << "abcdef" << shorter << "U"
                                                                       << "abcdef" << 0 << 4;
    QTest::newRow("redo of a shorter replacement: caret after the one character")
        << "abcdef" << shorter << "UR"
        << "Zef" << 1 << 0;

    const QString cats = "cat dog cat dog";
    QTest::newRow("longer word over a selection")
        << cats << QList<Edit>{{4, 3, "mouse"}} << "U" << cats << 4 << 3;
    QTest::newRow("shorter word over a selection")
        << cats << QList<Edit>{{4, 3, "ox"}} << "U" << cats << 4 << 3;
    QTest::newRow("same-length word over a selection")
        << cats << QList<Edit>{{4, 3, "eel"}} << "U" << cats << 4 << 3;
    QTest::newRow("word sharing letters with the old")
        << cats << QList<Edit>{{4, 3, "dig"}} << "U" << cats << 4 << 3;
    QTest::newRow("redo of a longer word") << cats << QList<Edit>{{4, 3, "mouse"}} << "UR"
                                           << "cat mouse cat dog" << 4 << 5;
    QTest::newRow("typed letter over a selection, then a letter")
        << cats << QList<Edit>{{4, 3, "x"}, {5, 0, "y"}} << "UU" << cats << 4 << 3;
    QTest::newRow("line break typed over a selection")
        << cats << QList<Edit>{{3, 1, "\r\n"}} << "U" << cats << 4 << 0;
}

void tst_UndoHistory::undoRedo() {
    QFETCH(QString, initial);
    QFETCH(QList<Edit>, edits);
    QFETCH(QString, actions);
    QFETCH_GLOBAL(bool, reportsChanges);

    StringBox box;
    box.reportsChanges = reportsChanges;
    box.text = initial;
    UndoHistory history;
    history.record(box.state());
    for (const Edit& e : edits) {
        box.edit(e.pos, e.len, e.text);
        history.record(box.state());
    }
    for (QChar action : actions) {
        if (action == QLatin1Char('U'))
            history.Undo(box);
        else
            history.Redo(box);
        QVERIFY(history.TrackChanges);
        QVERIFY(!box.hidden);
    }
    QTEST(box.text, "text");
    // Worked out from the texts alone, a replacement may be found as a
    // smaller span (letters both words share): the text is the same.
    const bool replaced = std::any_of(edits.cbegin(), edits.cend(),
                                      [](const Edit& e) { return e.len > 0 && !e.text.isEmpty(); });
    if (reportsChanges || !replaced) {
        QTEST(box.selStart, "selStart");
        QTEST(box.selLength, "selLength");
    }
}

void tst_UndoHistory::typingAfterUndoEmptiesRedo() {
    StringBox box;
    UndoHistory history;
    history.record(box.state());
    box.edit(0, 0, "a");
    history.record(box.state());
    QVERIFY(history.Undo(box));
    QVERIFY(history.canRedo());
    box.edit(0, 0, "b");
    history.record(box.state());
    QVERIFY(!history.canRedo());
    QVERIFY(!history.Redo(box));
    QCOMPARE(box.text, QStringLiteral("b"));
}

void tst_UndoHistory::nothingToUndo() {
    StringBox box;
    box.text = "abc";
    UndoHistory history;
    QVERIFY(!history.canUndo());
    history.record(box.state());
    QVERIFY(!history.canUndo()); // the first snapshot is the starting state
    QVERIFY(!history.Undo(box));
    QCOMPARE(box.text, QStringLiteral("abc"));
    QCOMPARE(history.UndoStack.size(), 1);
}

void tst_UndoHistory::ignoredWhileNotTracking() {
    StringBox box;
    UndoHistory history;
    history.record(box.state());
    box.edit(0, 0, "a");
    history.record(box.state());
    history.TrackChanges = false;
    QVERIFY(!history.Undo(box));
    QCOMPARE(box.text, QStringLiteral("a"));
    QVERIFY(history.TrackChanges); // both end by turning tracking on
}

// After a replacement is undone, the step before it is undone from the text
// it left.
void tst_UndoHistory::undoAfterReplacementGoesOnWithTheStepBefore() {
    QFETCH_GLOBAL(bool, reportsChanges);
    StringBox box;
    box.reportsChanges = reportsChanges;
    box.text = "abcdef";
    UndoHistory history;
    history.record(box.state());
    box.edit(2, 2, ""); // "abef"
    history.record(box.state());
    box.edit(0, 2, "XY"); // "XYef", same length
    history.record(box.state());
    history.Undo(box);
    QCOMPARE(box.text, QStringLiteral("abef"));
    QCOMPARE(box.selStart, 0);
    QCOMPARE(box.selLength, 2);
    history.Undo(box);
    QCOMPARE(box.text, QStringLiteral("abcdef"));
    QCOMPARE(box.selStart, 2);
    QCOMPARE(box.selLength, 2);
}

// Random typing, deleting, typing and pasting over selections, Replace of a
// word, undos and redos: every undo gives back exactly the text before the
// step, every redo the text after it, with the selection the rules give.
void tst_UndoHistory::matchesFullCopies() {
    QFETCH_GLOBAL(bool, reportsChanges);
    QRandomGenerator random(20261215);
    const QString alphabet = QStringLiteral("ab \r\nxyz");
    const auto randomText = [&](int maxLength) {
        QString text;
        for (int i = random.bounded(maxLength) + 1; i > 0; --i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        return text;
    };
    for (int round = 0; round < 40; ++round) {
        StringBox box;
        box.reportsChanges = reportsChanges;
        box.text = QStringLiteral("start\r\ntext");
        UndoHistory history;
        FullCopyHistory literal;
        history.record(box.state());
        literal.record(box);
        for (int step = 0; step < 150; ++step) {
            const int action = random.bounded(14);
            const int size = int(box.text.size());
            const int pos = random.bounded(size + 1);
            const int len = random.bounded(std::min(4, size - pos) + 1);
            StringBox expected = box;
            if (action < 2) {
                history.Undo(box);
                literal.Undo(expected);
            } else if (action < 4) {
                history.Redo(box);
                literal.Redo(expected);
            } else {
                if (action < 6) // type one character
                    box.edit(pos, 0, randomText(1).left(1));
                else if (action < 8) // delete a selection
                    box.edit(pos, len, QString());
                else if (action < 10) // type over a selection
                    box.edit(pos, std::max(len, 1), randomText(1).left(1));
                else if (action < 12) // paste over a selection
                    box.edit(pos, len, randomText(6));
                else { // Replace: a word in place of the selected one
                    const int hit = int(box.text.indexOf(QLatin1String("ab"), pos));
                    box.edit(hit >= 0 ? hit : pos, hit >= 0 ? 2 : len, randomText(5));
                }
                if (box.text.size() > 200)
                    box.edit(0, int(box.text.size()) - 100, QString());
                history.record(box.state());
                literal.record(box);
                continue;
            }
            QCOMPARE(box.text, expected.text);
            if (reportsChanges) {
                QCOMPARE(box.selStart, expected.selStart);
                QCOMPARE(box.selLength, expected.selLength);
            }
            QCOMPARE(history.UndoStack.size(), literal.undo.size());
            QCOMPARE(history.RedoStack.size(), literal.redo.size());
        }
    }
}

namespace {

bool hasHalfCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && !(i + 1 < text.size() && text.at(i + 1).isLowSurrogate()))
            return true;
        if (c.isLowSurrogate() && !(i > 0 && text.at(i - 1).isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace

// Replace All changes many places in one step: undo and redo bring back the
// recorded texts exactly, the span from the first change to the last selected.
void tst_UndoHistory::changeAtSeveralPlacesUndoesWhole() {
    StringBox box;
    box.text = "a cat, a cat and a dog";
    UndoHistory history;
    history.record(box.state());
    box.text = "a tiger, a tiger and a dog";
    box.selStart = 16;
    box.changeStart = 2;
    box.changeRemoved = 10;
    box.changeInserted = 14;
    history.record(box.state());
    box.edit(0, 0, "!");
    history.record(box.state());
    history.Undo(box);
    QCOMPARE(box.text, QString("a tiger, a tiger and a dog"));
    history.Undo(box);
    QCOMPARE(box.text, QString("a cat, a cat and a dog"));
    QCOMPARE(box.selStart, 2);
    QCOMPARE(box.selLength, 10);
    history.Redo(box);
    QCOMPARE(box.text, QString("a tiger, a tiger and a dog"));
    QCOMPARE(box.selStart, 2);
    QCOMPARE(box.selLength, 14);
    history.Redo(box);
    QCOMPARE(box.text, QString("!a tiger, a tiger and a dog"));
}

// Emoji are two UTF-16 units: whatever the edit, no undo or redo step leaves
// half of one behind (it would be saved as "?").
void tst_UndoHistory::neverSplitsACharacter_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QList<Edit>>("edits");
    const QString e = QString::fromUtf8("\U0001F600");
    QTest::newRow("typed emoji") << "ab" << QList<Edit>{{1, 0, e}};
    QTest::newRow("emoji deleted") << "a" + e + "b" << QList<Edit>{{1, 2, ""}};
    QTest::newRow("letter replaced by an emoji") << "aXb" << QList<Edit>{{1, 1, e}};
    QTest::newRow("emoji replaced by a letter") << "a" + e + "b" << QList<Edit>{{1, 2, "x"}};
    QTest::newRow("paste ending in an emoji") << "abc" << QList<Edit>{{1, 1, "xy" + e}};
    QTest::newRow("paste starting with an emoji") << "abc" << QList<Edit>{{1, 2, e + "xyz"}};
    QTest::newRow("emoji between emoji")
        << e + e << QList<Edit>{{2, 0, e}, {2, 2, "q"}, {0, 2, e + e + e}};
    QTest::newRow("line break after an emoji") << e << QList<Edit>{{2, 0, "\r\n"}, {0, 4, ""}};
}

void tst_UndoHistory::neverSplitsACharacter() {
    QFETCH(QString, initial);
    QFETCH(QList<Edit>, edits);
    StringBox box;
    box.text = initial;
    UndoHistory history;
    history.record(box.state());
    for (const Edit& e : edits) {
        box.edit(e.pos, e.len, e.text);
        history.record(box.state());
    }
    for (const QString actions : {"UUUU", "UURR", "URUR", "UUURRR"}) {
        for (QChar action : actions) {
            if (action == QLatin1Char('U'))
                history.Undo(box);
            else
                history.Redo(box);
            QVERIFY2(!hasHalfCharacter(box.text), qPrintable(actions + ": " + box.text));
        }
    }
}

QTEST_APPLESS_MAIN(tst_UndoHistory)
#include "tst_UndoHistory.moc"
