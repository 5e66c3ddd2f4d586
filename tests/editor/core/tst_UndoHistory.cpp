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
    TextSnapshot undoText() const override { return TextSnapshot(text); }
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

    // A user's edit: replace [pos, pos + len) by s, caret after it.
    void edit(int pos, int len, const QString& s) {
        undoSetSelStart(pos);
        undoSetSelLength(len);
        undoSetSelText(s);
    }
    UndoElement state() const { return {selStart, int(text.size()), TextSnapshot(text)}; }
};

// The same history kept as full copies of the text, computed literally.
struct Snapshot {
    int selStart;
    QString text;
};

class FullCopyHistory {
public:
    QList<Snapshot> undo, redo;
    void record(const StringBox& box) {
        redo.clear();
        undo.append({box.selStart, box.text});
    }
    void Undo(StringBox& box) {
        if (undo.size() < 2)
            return;
        const Snapshot cur = undo.takeLast();
        const Snapshot& prev = undo.last();
        if (prev.text.size() < cur.text.size()) {
            const int d = int(cur.text.size() - prev.text.size());
            box.undoSetSelStart(std::max(cur.selStart - d, 0));
            box.undoSetSelLength(d);
            box.undoSetSelText(QString());
        } else {
            const int d = int(prev.text.size() - cur.text.size());
            place(box, cur.selStart,
                  UndoHistory::ChangedSpan(prev.text, cur.text, cur.selStart + 1 + d));
        }
        redo.append(cur);
    }
    void Redo(StringBox& box) {
        if (redo.isEmpty())
            return;
        const Snapshot item = redo.takeLast();
        if (item.text.size() < box.text.size()) {
            box.undoSetSelStart(item.selStart);
            box.undoSetSelLength(int(box.text.size() - item.text.size()));
            box.undoSetSelText(QString());
        } else {
            const QString s = UndoHistory::ChangedSpan(box.text, item.text, item.selStart + 1);
            place(box, item.selStart - int(s.size()), s);
        }
        undo.append(item);
    }

private:
    static void place(StringBox& box, int caret, const QString& s) {
        box.undoSetSelStart(caret);
        box.undoSetSelText(s);
        box.undoSetSelStart(caret);
        if (s.size() > 1 && s != QLatin1String("\r\n"))
            box.undoSetSelLength(int(s.size()));
        else
            box.undoSetSelStart(caret + int(s.size()));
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
    void changedSpan_data();
    void changedSpan();
    void undoRedo_data();
    void undoRedo();
    void typingAfterUndoEmptiesRedo();
    void nothingToUndo();
    void ignoredWhileNotTracking();
    void undoAfterImperfectUndoUsesRecordedText();
    void matchesFullCopies();
    void changeAtSeveralPlacesUndoesWhole();
    void neverSplitsACharacter_data();
    void neverSplitsACharacter();
};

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
    QCOMPARE(UndoHistory::ChangedSpan(TextSnapshot(a), TextSnapshot(b), p), expected);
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
    QTest::newRow("same-length replacement undoes as nothing") << "abcd" << sameLength << "U"
                                                               << "aXYd" << 3 << 0;
    QTest::newRow("and redoes as nothing") << "abcd" << sameLength << "UR"
                                           << "aXYd" << 3 << 0;

    const QList<Edit> shorter{{0, 4, "Z"}};
    QTest::newRow("shorter replacement puts back the span at the caret")
        << "abcdef" << shorter << "U"
        << "Zbcdef" << 1 << 3;
}

void tst_UndoHistory::undoRedo() {
    QFETCH(QString, initial);
    QFETCH(QList<Edit>, edits);
    QFETCH(QString, actions);

    StringBox box;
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
    QTEST(box.selStart, "selStart");
    QTEST(box.selLength, "selLength");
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

// After a same-length replacement is undone as nothing, the text differs from
// the snapshot under it; a later undo must still read the recorded text.
void tst_UndoHistory::undoAfterImperfectUndoUsesRecordedText() {
    StringBox box;
    box.text = "abcdef";
    UndoHistory history;
    history.record(box.state());
    box.edit(2, 2, ""); // "abef"
    history.record(box.state());
    box.edit(0, 2, "XY"); // "XYef", same length
    history.record(box.state());
    history.Undo(box); // nothing changes
    QCOMPARE(box.text, QStringLiteral("XYef"));
    history.Undo(box); // puts back "cd" from the recorded "abcdef"
    QCOMPARE(box.text, QStringLiteral("XYcdef"));
    QCOMPARE(box.selStart, 2);
    QCOMPARE(box.selLength, 2);
}

// Random edits, undos and redos: the shared-storage history gives exactly the
// results of the literal algorithm over full copies.
void tst_UndoHistory::matchesFullCopies() {
    QRandomGenerator random(20261215);
    const QString alphabet = QStringLiteral("ab \r\nxyz");
    for (int round = 0; round < 40; ++round) {
        StringBox box, reference;
        box.text = reference.text = QStringLiteral("start\r\ntext");
        UndoHistory history;
        FullCopyHistory literal;
        history.record(box.state());
        literal.record(reference);
        for (int step = 0; step < 150; ++step) {
            const int action = random.bounded(10);
            if (action < 2) {
                history.Undo(box);
                literal.Undo(reference);
            } else if (action < 4) {
                history.Redo(box);
                literal.Redo(reference);
            } else {
                const int pos = random.bounded(int(box.text.size()) + 1);
                const int len = random.bounded(std::min<int>(4, int(box.text.size()) - pos) + 1);
                QString insert;
                for (int i = random.bounded(4); i > 0; --i)
                    insert += alphabet.at(random.bounded(int(alphabet.size())));
                box.edit(pos, len, insert);
                reference.edit(pos, len, insert);
                history.record(box.state());
                literal.record(reference);
            }
            QCOMPARE(box.text, reference.text);
            QCOMPARE(box.selStart, reference.selStart);
            QCOMPARE(box.selLength, reference.selLength);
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
// recorded texts exactly (the span arithmetic would cut the wrong text).
void tst_UndoHistory::changeAtSeveralPlacesUndoesWhole() {
    StringBox box;
    box.text = "a cat, a cat and a dog";
    UndoHistory history;
    history.record(box.state());
    box.text = "a tiger, a tiger and a dog";
    box.selStart = 16;
    UndoElement all = box.state();
    all.WholeText = true;
    history.record(all);
    box.edit(0, 0, "!");
    history.record(box.state());
    history.Undo(box);
    QCOMPARE(box.text, QString("a tiger, a tiger and a dog"));
    history.Undo(box);
    QCOMPARE(box.text, QString("a cat, a cat and a dog"));
    QCOMPARE(box.selStart, 0);
    history.Redo(box);
    QCOMPARE(box.text, QString("a tiger, a tiger and a dog"));
    QCOMPARE(box.selStart, 16);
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
