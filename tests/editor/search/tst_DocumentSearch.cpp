/*
 * Runs the search functions of DocumentSearch against a real RichTextBox and checks the selection,
 * the text, the colours and the messages that result. Find keeps its progress in a SearchState
 * that is handed from call to call, whereas Replace takes a position and returns the next one,
 * with -1 for no hit. ScriptedPrompt records the messages raised, so a test can tell a hit from a
 * search that reached the end. Positions are those of the box, in which a line break counts as two
 * characters.
 */
#include "DocumentSearch.h"

#include "RichTextBox.h"
#include "ScriptedPrompt.h"
#include "SearchState.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using platform::ScriptedPrompt;

namespace {

// Compared character by character with the recorded message, so it must stay identical to the text
// the search shows. %1 takes the search text.
const QString endMessage = QStringLiteral(
    "Quillo has finiched searching the document. No more occurrences of \"%1\" found.");

// Start and length in the positions of the box; a length of 0 means there is only a caret.
struct Selection {
    int start;
    int length;
};

Selection selectionOf(const RichTextBox& box) {
    return {box.SelStart(), box.SelLength()};
}

// The characters of the box's text that are drawn in `colour`.
QString charactersIn(const RichTextBox& box, const QColor& colour) {
    QString out;
    // The blocks and fragments below are only handles into this copy, so it has to outlive the
    // loop.
    const std::unique_ptr<QTextDocument> content = box.formattedCopy();
    for (QTextBlock block = content->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of equally formatted characters, so comparing one colour covers
            // the whole run. Text without a colour of its own reports black, the colour of a
            // default brush. Breaks between blocks belong to no fragment and are missing from the
            // result.
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().foreground().color() == colour)
                out += fragment.text();
        }
    return out;
}

} // namespace

// Find, Find Previous, Replace, Replace All, Mark and Unmark All on a text box.
class tst_DocumentSearch : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    // Carries the last hit and the changed flag from one find() to the next within a test; init()
    // resets it so that no test starts from another's position.
    SearchState state;

    // One find step in the given direction; returns the selection after it.
    Selection find(RichTextBox& box, const QString& text, int direction) {
        // FindTextChanged is left alone here: a test sets it when the search should start from the
        // caret, and later calls continue from the previous hit.
        state.FindText = text;
        // 1 searches down, 0 searches up.
        state.FindDirection = direction;
        DocumentSearch::findNext(box, state, nullptr);
        return selectionOf(box);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        // Set before the first test runs, so that a configuration folder looked up through this
        // variable lies in the temporary folder and not in the user's own.
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    }

    void init() { state = SearchState(); }

    // abcabc: Find Next selects 0-2, then 3-5, then reports the end and keeps 3-5.
    void findNextWalksThroughAndStops() {
        ScriptedPrompt prompt;
        RichTextBox box;
        box.setText("abcabc");
        box.setSelStart(0);
        state.FindTextChanged = true; // as the dialog leaves it
        QCOMPARE(find(box, "abc", 1).start, 0);
        QCOMPARE(find(box, "abc", 1).start, 3);
        QCOMPARE(prompt.records.size(), 0);
        // The third search finds nothing behind 3. The selection and LastFindStart must both stay
        // on the last hit instead of being cleared.
        const Selection last = find(box, "abc", 1);
        QCOMPARE(last.start, 3);
        QCOMPARE(last.length, 3);
        QCOMPARE(prompt.messages(), QStringList{endMessage.arg("abc")});
        QCOMPARE(prompt.last().icon, platform::MsgIcon::Warning);
        QCOMPARE(prompt.last().title, QString());
        QCOMPARE(state.LastFindStart, 3);
        // The search itself clears the flag; if it stayed set, the next call would start at the
        // caret again instead of moving on.
        QVERIFY(!state.FindTextChanged);
    }

    // A repeated search starts one character after the start of the last hit, not behind its end.
    // In "aaaa" that gives 0, 1 and 2; going on behind the hit would give only 0 and 2.
    void repeatedFindReportsOverlappingHits() {
        ScriptedPrompt prompt;
        RichTextBox box;
        box.setText("aaaa");
        state.FindTextChanged = true;
        QList<int> starts;
        for (int i = 0; i < 3; ++i)
            starts << find(box, "aa", 1).start;
        // The parentheses keep the commas inside the braces from being read as separators between
        // macro arguments.
        QCOMPARE(starts, (QList<int>{0, 1, 2}));
        find(box, "aa", 1);
        QCOMPARE(prompt.records.size(), 1);
    }

    // A search after the text changed starts at the caret, so a selected word
    // is found again; the next one moves on.
    void findAfterChangeStartsAtTheCaret() {
        ScriptedPrompt prompt;
        RichTextBox box;
        box.setText("one word, two word");
        box.setSelStart(4);
        box.setSelLength(4);
        state.FindTextChanged = true;
        // The caret position of the selected word is 4, so the unchanged selection is itself the
        // first hit. The repeated search then goes past it to the word at 14.
        QCOMPARE(find(box, "word", 1).start, 4);
        QCOMPARE(find(box, "word", 1).start, 14);
    }

    // Searching "ABC" in "abc ABC" hits index 0 when case is ignored and index 4 when it counts.
    void matchCaseSwitch_data() {
        QTest::addColumn<int>("matchCase");
        QTest::addColumn<int>("hit");
        QTest::newRow("ignore case") << 0 << 0;
        QTest::newRow("case-sensitive") << 1 << 4;
    }

    void matchCaseSwitch() {
        QFETCH(int, matchCase);
        QFETCH(int, hit);
        ScriptedPrompt prompt;
        RichTextBox box;
        box.setText("abc ABC");
        box.setSelStart(0);
        state.MatchCase = matchCase;
        state.FindTextChanged = true;
        QCOMPARE(find(box, "ABC", 1).start, hit);
    }

    // Whole Word finds only occurrences with no letter, digit or "_" next
    // to them, up and down, as Replace does.
    void wholeWordSwitch_data() {
        QTest::addColumn<int>("wholeWord");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QList<int>>("hits");
        // "cat" starts at 0, at 7 inside "concat", and at 11. The whole-word rows drop 7 because
        // the letter n stands before it.
        QTest::newRow("down, any text") << 0 << 1 << 0 << QList<int>{0, 7, 11};
        QTest::newRow("down, whole words") << 1 << 1 << 0 << QList<int>{0, 11};
        // The caret at 16 is the end of the text. An upward search then looks first at index 14,
        // so the hit at 11 is still within reach.
        QTest::newRow("up, any text") << 0 << 0 << 16 << QList<int>{11, 7, 0};
        QTest::newRow("up, whole words") << 1 << 0 << 16 << QList<int>{11, 0};
    }

    void wholeWordSwitch() {
        QFETCH(int, wholeWord);
        QFETCH(int, direction);
        QFETCH(int, caret);
        QFETCH(QList<int>, hits);
        ScriptedPrompt prompt;
        RichTextBox box;
        box.setText("cat concat cat x");
        box.setSelStart(caret);
        state.WholeWord = wholeWord;
        state.FindTextChanged = true;
        QList<int> found;
        // The end message stops the loop, and the limit of five hits stops it if that message
        // never comes. The prompt is checked again after find() because a failed search keeps the
        // old selection, which would otherwise be added a second time.
        while (prompt.records.isEmpty() && found.size() < 5)
            if (find(box, "cat", direction).length > 0 && prompt.records.isEmpty())
                found << box.SelStart();
        QCOMPARE(found, hits);
    }

    // Up after a change looks first at the second character before the
    // caret; a repeated search looks first just before the previous hit.
    void upSearchStart() {
        ScriptedPrompt prompt;
        RichTextBox box;
        box.setText("xx.x");
        box.setSelStart(4); // just behind the last x
        state.FindTextChanged = true;
        // With the caret at 4 the first index tried is 2, the dot. The x at 3 is therefore passed
        // over and the one at 1 is the hit.
        QCOMPARE(find(box, "x", 0).start, 1);
        QCOMPARE(prompt.records.size(), 0);
        // Repeated: starts at the character just before the hit at 1.
        QCOMPARE(find(box, "x", 0).start, 0);
        // The previous hit was at 0, so no character is left in front of it and the search ends
        // with the message.
        find(box, "x", 0);
        QCOMPARE(prompt.messages(), QStringList{endMessage.arg("x")});
    }

    void upSearchAtTheStartEnds() {
        ScriptedPrompt prompt;
        RichTextBox box;
        box.setText("abc");
        box.setSelStart(0);
        state.FindTextChanged = true;
        // There is an "a" at index 0, but nothing lies before the caret, so the search ends at
        // once. It must not wrap round or treat the negative start as 0.
        find(box, "a", 0);
        QCOMPARE(prompt.records.size(), 1);
        QCOMPARE(box.SelStart(), 0);
        QCOMPARE(box.SelLength(), 0);
    }

    void positionsCountLineBreaksAsTwo() {
        ScriptedPrompt prompt;
        RichTextBox box;
        // The indexes are a 0, line break 1-2, b 3, line break 4-5, b 6. Counting each break as
        // one character would give 2 and 4.
        box.setText("a\r\nb\r\nb");
        box.setSelStart(0);
        state.FindTextChanged = true;
        QCOMPARE(find(box, "b", 1).start, 3);
        QCOMPARE(find(box, "b", 1).start, 6);
        QCOMPARE(box.SelText(), QString("b"));
    }

    // Where Replace looks after putting in the replacement.
    void replaceSearchStart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("replacePos");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("hit");
        QTest::newRow("first use finds index 0") << "a.a" << 3 << 0 << -1 << "" << 0;
        // The text becomes "a.b.a". The search goes on behind the replacement at 2 and finds 4,
        // not the earlier "a" at 0.
        QTest::newRow("after the replaced hit") << "a.a.a" << 2 << 1 << 2 << "b" << 4;
        // Deleting the first character leaves "a.a". The next "a" has moved to 0, so the search
        // must start right there; starting one further on would miss it.
        QTest::newRow("hit deleted, text moved up") << "aa.a" << 0 << 1 << 0 << "" << 0;
        // The selected hit at 4 is replaced, giving "a.a.b", but the search still follows the
        // remembered 0. It starts at 1 and finds 2.
        QTest::newRow("selection elsewhere: one past ReplacePos")
            << "a.a.a" << 4 << 1 << 0 << "b" << 2;
        // The text becomes "aa.a". Although the search begins at the front, the two characters
        // just put in are no hits, so the result is 3.
        QTest::newRow("after a replacement at 0") << "a.a" << 0 << 1 << -1 << "aa" << 3;
        // The only "a" left is the replacement itself. Accepting it would make repeated Replace
        // calls go on for ever.
        QTest::newRow("passes over the replacement") << "x.a" << 2 << 1 << -1 << "a" << -1;
        // Only the replacement is passed over; text in front of it still counts when the search
        // begins at 0.
        QTest::newRow("before the replacement") << "a.a" << 2 << 1 << -1 << "a" << 0;
        QTest::newRow("selection no hit: the next hit, nothing replaced")
            << "x.a" << 0 << 1 << -1 << "b" << 2;
        QTest::newRow("nothing left") << "a" << 0 << 1 << 0 << "a" << -1;
    }

    void replaceSearchStart() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, replacePos);
        QFETCH(QString, replacement);
        QFETCH(int, hit);
        RichTextBox box;
        box.setText(text);
        box.setSelStart(selStart);
        box.setSelLength(selLength);
        QCOMPARE(DocumentSearch::replace(box, "a", replacement, 0, replacePos), hit);
        // A returned hit must also be the selection, since the next call replaces what is
        // selected.
        if (hit >= 0)
            QCOMPARE(box.SelStart(), hit);
    }

    // Replace and Replace All put the replacement only in place of a
    // selection that is a hit under the options; else they start with the
    // next hit, and nothing is put in when there is none.
    void replaceOnlyAHit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("afterReplace");
        QTest::addColumn<int>("hit");
        QTest::addColumn<QString>("afterReplaceAll");
        const int wholeWord = RichTextBox::rtfWholeWord, matchCase = RichTextBox::rtfMatchCase;
        QTest::newRow("no occurrence, caret only")
            << "zzz" << 0 << 0 << "q" << 0 << "zzz" << -1 << "zzz";
        QTest::newRow("caret before a hit")
            << "zzz q" << 1 << 0 << "q" << 0 << "zzz q" << 4 << "zzz r";
        QTest::newRow("selection is other text")
            << "zq q" << 0 << 1 << "q" << 0 << "zq q" << 1 << "zr r";
        // The selected "cat" at 7 belongs to "concat" and is left alone. The position passed in is
        // 0, so the search starts at 1 and reaches 11; the word at 0 stays in Replace All as well.
        QTest::newRow("selection inside a word, whole word")
            << "cat concat cat" << 7 << 3 << "cat" << wholeWord << "cat concat cat" << 11
            << "cat concat r";
        // "Cat" is no hit when case counts, so it stays and the search moves to 4.
        QTest::newRow("selection in another case, match case")
            << "Cat cat" << 0 << 3 << "cat" << matchCase << "Cat cat" << 4 << "Cat r";
        QTest::newRow("selection is a hit") << "q q" << 0 << 1 << "q" << 0 << "r q" << 2 << "r r";
        QTest::newRow("selection is a hit without case")
            << "Q q" << 0 << 1 << "q" << 0 << "r q" << 2 << "r r";
    }

    void replaceOnlyAHit() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        // Inside this function the name hides the helper find().
        QFETCH(QString, find);
        QFETCH(int, options);
        QFETCH(int, hit);
        // Each pass gets a fresh box, because the first call changes text and selection. QTEST
        // reads its expected column by name, so those two columns need no QFETCH.
        for (const bool all : {false, true}) {
            RichTextBox box;
            box.setText(text);
            box.setSelStart(selStart);
            box.setSelLength(selLength);
            if (all) {
                DocumentSearch::replaceAll(box, find, "r", options, 0);
                QTEST(box.Text(), "afterReplaceAll");
            } else {
                QCOMPARE(DocumentSearch::replace(box, find, "r", options, 0), hit);
                QTEST(box.Text(), "afterReplace");
            }
        }
    }

    void replaceStepsThroughTheText() {
        RichTextBox box;
        box.setText("cat dog cat dog");
        box.setSelStart(0);
        box.setSelLength(3); // the dialog was opened on the first "cat"
        // The first call replaces the selected word at once and selects the next one. Its return
        // value goes into the following call as the remembered position.
        int pos = DocumentSearch::replace(box, "cat", "cow", 0, -1);
        QCOMPARE(box.Text(), QString("cow dog cat dog"));
        QCOMPARE(pos, 8);
        QCOMPARE(box.SelText(), QString("cat"));
        pos = DocumentSearch::replace(box, "cat", "cow", 0, pos);
        QCOMPARE(box.Text(), QString("cow dog cow dog"));
        QCOMPARE(pos, -1);
        // After a miss the next search starts at index 0.
        box.setSelStart(0);
        // The caret at 0 selects no "dog", so the empty replacement deletes nothing and the call
        // only moves to the hit at 4.
        pos = DocumentSearch::replace(box, "dog", "", 0, pos);
        QCOMPARE(pos, 4);
    }

    void replaceFindsAHitAtIndexZero() {
        RichTextBox box;
        box.setText("cat");
        box.setSelStart(3);
        // Index 0 is a proper hit and must not be mistaken for the -1 of a miss. As only a caret
        // was set, the word is selected but not yet deleted.
        QCOMPARE(DocumentSearch::replace(box, "cat", "", 0, -1), 0);
        QCOMPARE(box.SelText(), QString("cat"));
    }

    void replaceOptions_data() {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("hit");
        QTest::newRow("plain") << 0 << 1;
        QTest::newRow("match case") << int(RichTextBox::rtfMatchCase) << 5;
        QTest::newRow("whole word") << int(RichTextBox::rtfWholeWord) << 10;
        QTest::newRow("both") << int(RichTextBox::rtfMatchCase | RichTextBox::rtfWholeWord) << 14;
    }

    void replaceOptions() {
        QFETCH(int, options);
        QFETCH(int, hit);
        RichTextBox box;
        // Candidates start at 1, 5, 10 and 14. Matching case rules out 1 and 10, whole words rule
        // out 1 (x before it) and 5 (underscore behind it), and both together leave 14.
        box.setText("xAny any_ Any any");
        box.setSelStart(0);
        QCOMPARE(DocumentSearch::replace(box, "any", "", options, 0), hit);
    }

    void replaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("simple") << "a-a-a"
                                << "a"
                                << "b"
                                << "b-b-b";
        QTest::newRow("index 0 and end") << "aXa"
                                         << "a"
                                         << "bb"
                                         << "bbXbb";
        // Here and in the next row the replacement contains the search text. Each original hit
        // must be replaced once, and the scan has to go on behind the new text, or it would never
        // end.
        QTest::newRow("replacement holds the text") << "a a"
                                                    << "a"
                                                    << "xa"
                                                    << "xa xa";
        QTest::newRow("replacement starts with the text") << "aa"
                                                          << "a"
                                                          << "aa"
                                                          << "aaaa";
        QTest::newRow("deleting") << "abab"
                                  << "ab"
                                  << ""
                                  << "";
        // The result holds the line break of each replacement plus the original one between them.
        QTest::newRow("across lines") << "a\r\na"
                                      << "a"
                                      << "b\r\n"
                                      << "b\r\n\r\nb\r\n";
    }

    void replaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        RichTextBox box;
        box.setText(text);
        box.Find(find); // the first occurrence is selected, as after a Find
        // The return value is -1 because no hit is left at the end, which also makes a following
        // Replace start from the front.
        QCOMPARE(DocumentSearch::replaceAll(box, find, replacement, 0, -1), -1);
        QCOMPARE(box.Text(), result);
        // Repainting has to be on after the call, or the box would no longer show changes.
        QVERIFY(box.updatesEnabled());
    }

    // Replace All goes on from the remembered position, not from the start.
    void replaceAllFromTheRememberedPosition() {
        RichTextBox box;
        box.setText("a a a");
        box.setSelStart(2);
        box.setSelLength(1);
        // The remembered position 2 lies on the selected second "a"; that one and the third are
        // replaced, and the one at 0 stays.
        DocumentSearch::replaceAll(box, "a", "b", 0, 2);
        QCOMPARE(box.Text(), QString("a b b"));
    }

    void markCounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("red");
        // Overlapping hits count separately, at 0, 1 and 2, yet together they colour just the four
        // characters.
        QTest::newRow("aa in aaaa") << "aaaa"
                                    << "aa" << 3 << "aaaa";
        QTest::newRow("a in aa") << "aa"
                                 << "a" << 2 << "aa";
        QTest::newRow("case-sensitive") << "Abc abc"
                                        << "abc" << 1 << "abc";
        QTest::newRow("none") << "xyz"
                              << "a" << 0 << "";
        // The red text reads "abab" because charactersIn() joins the lines without their break.
        QTest::newRow("second line") << "ab\r\ncab"
                                     << "ab" << 2 << "abab";
    }

    void markCounts() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(int, count);
        QFETCH(QString, red);
        RichTextBox box;
        box.setText(text);
        box.setSelStart(1);
        box.setSelLength(1);
        // Created after the text and the selection are set, so it counts only the changes that
        // mark() makes.
        QSignalSpy changes(&box, &RichTextBox::Change);
        QCOMPARE(DocumentSearch::mark(box, find), count);
        QCOMPARE(box.Text(), text);
        QCOMPARE(charactersIn(box, QColor(255, 0, 0)), red);
        // Colouring must not move the selection the user had.
        QCOMPARE(box.SelStart(), 1);
        QCOMPARE(box.SelLength(), 1);
        // One edit, and none when there is nothing to colour.
        QCOMPARE(changes.size(), count > 0 ? 1 : 0);
    }

    void unmarkAllRestoresTheColours() {
        RichTextBox box;
        box.setText("red and red");
        DocumentSearch::mark(box, "red");
        box.setSelStart(4);
        QSignalSpy changes(&box, &RichTextBox::Change);
        DocumentSearch::unmarkAll(box);
        QCOMPARE(charactersIn(box, QColor(255, 0, 0)), QString());
        // The whole text has to be black again, including the words that were red.
        QCOMPARE(charactersIn(box, QColor(0, 0, 0)), QString("red and red"));
        QCOMPARE(box.BackColor(), QColor(255, 255, 255));
        QCOMPARE(box.SelStart(), 4);
        QCOMPARE(box.SelLength(), 0);
        QVERIFY(changes.size() >= 1);
    }
};

QTEST_MAIN(tst_DocumentSearch)
#include "tst_DocumentSearch.moc"
