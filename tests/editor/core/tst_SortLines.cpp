/*
 * Runs SortLines::sort beside a plain selection sort on the same random lines and requires
 * identical lists. Lines that differ in case alone compare equal, so their order shows which
 * algorithm was followed, and a merely correct sort isn't enough. Smaller tests check the
 * comparison itself and sorting part of a list.
 */
#include "SortLines.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QtTest>

// The order of the Sort commands must be exactly that of a selection sort
// (first smallest entry swapped to the front), case-equal lines included.
class tst_SortLines : public QObject {
    Q_OBJECT

    static void literalSelectionSort(QStringList& lines, const QLocale& locale) {
        // Both sorts use the same collator, so a difference can come only from how they move the
        // lines.
        const QCollator collator = SortLines::collator(locale);
        for (int i = 0; i < lines.size() - 1; ++i) {
            int smallest = i;
            for (int j = i + 1; j < lines.size(); ++j)
                if (collator.compare(lines.at(j), lines.at(smallest)) < 0)
                    smallest = j;
            // The swap can reorder equal lines: "b", "B", "a" becomes "a", "B", "b", where a
            // stable sort would give "a", "b", "B".
            lines.swapItemsAt(i, smallest);
        }
    }

    // Lines from a small alphabet in mixed case, so many compare equal.
    static QStringList randomLines(quint32 seed, int count, int alphabet) {
        QRandomGenerator random(seed);
        // Letters are taken from the front, so an alphabet of 2 gives "a" and "A", 4 adds both
        // cases of "b", and 11 takes in the accents and the blank.
        const QString letters = QStringLiteral("aAbBcCdDéÉ ");
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            QString line;
            // Lengths run from 0 to 3, so empty lines and repeats turn up too.
            const int length = random.bounded(4);
            for (int k = 0; k < length; ++k)
                line += letters.at(random.bounded(qMin(alphabet, int(letters.size()))));
            lines << line;
        }
        return lines;
    }

private slots:
    void sameOrderAsSelectionSort_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("alphabet");
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"C", "en_US", "de_DE", "sv_SE"}) {
            QTest::addRow("%s, two letters, both cases", locale) << 1u << 300 << 4 << locale;
            QTest::addRow("%s, accents and blanks", locale) << 7u << 500 << 11 << locale;
            QTest::addRow("%s, one letter", locale) << 3u << 200 << 2 << locale;
            QTest::addRow("%s, tiny", locale) << 5u << 3 << 4 << locale;
        }
        // Ten more lists, from 170 to 323 lines long.
        for (quint32 seed = 10; seed < 20; ++seed)
            QTest::addRow("en_US, seed %u", seed) << seed << int(seed * 17) << 6 << "en_US";
    }
    void sameOrderAsSelectionSort() {
        QFETCH(quint32, seed);
        QFETCH(int, count);
        QFETCH(int, alphabet);
        QFETCH(QString, locale);
        QStringList expected = randomLines(seed, count, alphabet);
        QStringList actual = expected;
        literalSelectionSort(expected, QLocale(locale));
        SortLines::sort(actual, QLocale(locale));
        QCOMPARE(actual, expected);
    }

    void caseIsIgnored() {
        for (const char* name : {"C", "en_US"}) {
            const QCollator collator = SortLines::collator(QLocale(name));
            QVERIFY(collator.compare(QStringLiteral("abc"), QStringLiteral("ABC")) == 0);
            QVERIFY(collator.compare(QStringLiteral("A"), QStringLiteral("b")) < 0);
        }
    }

    void sortsOnlyTheRange() {
        QStringList lines = {"z", "c", "b", "a", "0"};
        // Indexes 1 to 3 are sorted; "z" and "0" would move if the range were ignored.
        SortLines::sort(lines, 1, 3);
        QCOMPARE(lines, QStringList({"z", "a", "b", "c", "0"}));
        QStringList empty;
        SortLines::sort(empty);
        QVERIFY(empty.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SortLines)
#include "tst_SortLines.moc"
