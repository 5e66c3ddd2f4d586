/*
 * Checks the forward, backward and collect-all searches of ContentSearch, each called on a
 * TextContent made from a plain QString. The short cases are tables: Qt Test calls a slot ending
 * in _data first, then runs the slot of the same name once per row, with QFETCH reading the
 * columns by name. The long case builds one text of three million characters and checks that the
 * three searches agree on where the hits are. Positions count UTF-16 units, and -1 stands for no
 * hit.
 */
#include "ContentSearch.h"

#include "TextContent.h"

#include <QtTest>

// The scans behind Find, Find Previous and Mark, on small texts and on texts
// long enough to be read in several windows.
class tst_ContentSearch : public QObject {
    Q_OBJECT
private slots:
    void next_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("hit");
        QTest::newRow("at the start") << "abcabc"
                                      << "abc" << 0 << true << 0;
        // The start position is inclusive and counts for the whole hit: from 1 the "abc" at 0 is
        // out of reach, so the one at 3 is next.
        QTest::newRow("from inside the first") << "abcabc"
                                               << "abc" << 1 << true << 3;
        QTest::newRow("none after the last") << "abcabc"
                                             << "abc" << 4 << true << -1;
        QTest::newRow("overlapping") << "aaaa"
                                     << "aa" << 1 << true << 1;
        QTest::newRow("overlapping, last") << "aaaa"
                                           << "aa" << 2 << true << 2;
        // From 3 a single "a" is left, too short for "aa", so a hit must fit completely before the
        // end of the text.
        QTest::newRow("overlapping, end") << "aaaa"
                                          << "aa" << 3 << true << -1;
        QTest::newRow("case ignored") << "xxABCxx"
                                      << "abc" << 0 << false << 2;
        QTest::newRow("case kept") << "xxABCxx"
                                   << "abc" << 0 << true << -1;
        QTest::newRow("across a line break") << "ab\r\ncd"
                                             << "b\r\nc" << 0 << true << 1;
        QTest::newRow("empty needle") << "abc"
                                      << "" << 0 << true << -1;
        QTest::newRow("Latin-1 letters") << "un caf\u00e9"
                                         << "CAF\u00c9" << 0 << false << 3;
        QTest::newRow("Greek letters") << "xx\u03b1\u03b2\u03b3"
                                       << "\u0391\u0392\u0393" << 0 << false << 2;
        // Upper-casing "ß" gives two letters: positions must not move.
        QTest::newRow("sharp s before the hit") << "\u00dfabc"
                                                << "ABC" << 0 << false << 1;
        // Ignoring case must not equate "ß" with "SS": the seven letters of "STRASSE" and the
        // space are passed over, and the hit is at 8.
        QTest::newRow("sharp s in the needle") << "STRASSE stra\u00dfe"
                                               << "stra\u00dfe" << 0 << false << 8;
        QTest::newRow("beyond the text") << "abc"
                                         << "c" << 9 << true << -1;
    }

    void next() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(bool, matchCase);
        QFETCH(int, hit);
        const auto cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        QCOMPARE(ContentSearch::next(TextContent(text), needle, from, cs), qint64(hit));
    }

    // Here the position is the last place where a hit may start, not where it must end. In
    // "abcabc" a limit of 3 gives the hit at 3, although that one runs on to the end of the text,
    // and a limit of 2 gives the one at 0.
    void previous_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("hit");
        QTest::newRow("hit at the last start") << "abcabc"
                                               << "abc" << 3 << 3;
        QTest::newRow("one before") << "abcabc"
                                    << "abc" << 2 << 0;
        QTest::newRow("at 0") << "abcabc"
                              << "abc" << 0 << 0;
        QTest::newRow("negative start") << "abcabc"
                                        << "abc" << -1 << -1;
        QTest::newRow("last beyond the end") << "abcabc"
                                             << "abc" << 99 << 3;
        QTest::newRow("overlapping") << "aaaa"
                                     << "aa" << 1 << 1;
        // A needle of three in a text of two has no possible start, not even 0.
        QTest::newRow("needle too long") << "ab"
                                         << "abc" << 0 << -1;
    }

    void previous() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, last);
        QFETCH(int, hit);
        QCOMPARE(ContentSearch::previous(TextContent(text), needle, last, Qt::CaseSensitive),
                 qint64(hit));
    }

    // Hits on and across the edges of the windows the scans read.
    void longTextWindows() {
        const int size = 3 * 1000 * 1000;
        QString text(size, QLatin1Char('x'));
        // The write at 262142 overwrites the last two letters of the one at 262141, leaving "aabc"
        // there. Of the seven writes six hits remain: 0, 262142, 262145, 524284, 1500000 and
        // 2999997, the last one ending with the text.
        const QList<int> starts = {0, 262141, 262142, 262145, 524284, 1500000, size - 3};
        for (int start : starts)
            text.replace(start, 3, QStringLiteral("abc"));
        QList<qint64> expected; // the writes may overlap: take what is there
        for (qsizetype i = text.indexOf("abc"); i >= 0; i = text.indexOf("abc", i + 1))
            expected << i;
        QVERIFY(expected.size() >= 6);
        const TextContent snapshot(text);
        QCOMPARE(ContentSearch::all(snapshot, "abc", Qt::CaseSensitive), expected);
        // Each hit must lead to its neighbour in both directions: from 1 the next hit is 262142,
        // and with 262141 as the limit the previous one is 0. The forward search ignores case, so
        // both ways of comparing cross the window edges.
        for (int i = 1; i < expected.size(); ++i) {
            QCOMPARE(
                ContentSearch::next(snapshot, "ABC", expected.at(i - 1) + 1, Qt::CaseInsensitive),
                expected.at(i));
            QCOMPARE(
                ContentSearch::previous(snapshot, "abc", expected.at(i) - 1, Qt::CaseSensitive),
                expected.at(i - 1));
        }
    }

    void allCountsOverlappingHits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QList<qint64>>("hits");
        // After a hit the scan moves on by one character, not by the length of the needle, so "aa"
        // is found at 0, 1 and 2.
        QTest::newRow("aa in aaaa") << "aaaa"
                                    << "aa" << QList<qint64>{0, 1, 2};
        QTest::newRow("a in aa") << "aa"
                                 << "a" << QList<qint64>{0, 1};
        QTest::newRow("case-sensitive") << "aAa"
                                        << "a" << QList<qint64>{0, 2};
        QTest::newRow("none") << "abc"
                              << "d" << QList<qint64>{};
    }

    void allCountsOverlappingHits() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QList<qint64>, hits);
        QCOMPARE(ContentSearch::all(TextContent(text), needle, Qt::CaseSensitive), hits);
    }
};

QTEST_MAIN(tst_ContentSearch)
#include "tst_ContentSearch.moc"
