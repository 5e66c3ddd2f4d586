/*
 * Checks the start values of the search record, that current() hands out one and the same object,
 * and how CheckDup compares a text with the entries of a combo box. The table of cases runs
 * through checkDup(), which builds a new box for each.
 */
#include "SearchState.h"

#include <QComboBox>
#include <QtTest>

// The shared search record and the duplicate test of the history lists.
class tst_SearchState : public QObject {
    Q_OBJECT
private slots:
    void startsEmpty() {
        const SearchState fresh;
        QCOMPARE(fresh.FindText, QString());
        QCOMPARE(fresh.MatchCase, 0);
        QCOMPARE(fresh.LastFindStart, 0);
        QVERIFY(!fresh.FindTextChanged);
        QVERIFY(!fresh.StopFileSearch);
        QCOMPARE(&SearchState::current(), &SearchState::current());
    }

    void checkDup_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("listed");
        QTest::newRow("empty list") << QStringList{} << "abc" << false;
        QTest::newRow("empty text, empty list") << QStringList{} << "" << false;
        QTest::newRow("first entry") << QStringList{"abc", "def"} << "abc" << true;
        QTest::newRow("last entry") << QStringList{"abc", "def"} << "def" << true;
        // A match has to be the whole entry, with the same case and spaces.
        QTest::newRow("case differs") << QStringList{"abc"} << "ABC" << false;
        QTest::newRow("prefix only") << QStringList{"abcd"} << "abc" << false;
        QTest::newRow("trailing space") << QStringList{"abc "} << "abc" << false;
    }

    void checkDup() {
        QFETCH(QStringList, items);
        QFETCH(QString, value);
        QFETCH(bool, listed);
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems(items);
        // The value also stands in the edit field, as when a user has typed it. Only list entries
        // may count, or "ABC" would be found through itself.
        combo.setEditText(value);
        QCOMPARE(CheckDup(value, &combo), listed);
    }
};

QTEST_MAIN(tst_SearchState)
#include "tst_SearchState.moc"
