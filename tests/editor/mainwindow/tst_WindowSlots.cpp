/*
 * Checks stepping from one open document to the next or previous one in the slot table. Each row
 * builds a DocumentTable with gaps through tableWith() and asks WindowSlots for both directions
 * from the same slot. Slots count from 1, free ones are skipped, and the search wraps at both
 * ends.
 */
#include "DocumentTable.h"
#include "WindowSlots.h"

#include <QtTest>

// Next and Previous Window over the document table's slots.
class tst_WindowSlots : public QObject {
    Q_OBJECT

    // A table with slots 1..n in use except those in `free`.
    static DocumentTable tableWith(int n, const QList<int>& free) {
        DocumentTable table;
        // All slots are taken before any is freed, because taking one afterwards could fill a gap
        // again.
        while (table.count() < n)
            table.TakeSlot();
        for (int slot : free)
            table.freeSlot(slot);
        return table;
    }

private slots:
    void stepping_data() {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QList<int>>("free");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        const QList<int> three{3};
        QTest::newRow("2 passes over free 3") << 4 << three << 2 << 4 << 1;
        QTest::newRow("4 wraps to 1") << 4 << three << 4 << 1 << 2;
        QTest::newRow("1 wraps back to 4") << 4 << three << 1 << 2 << 4;
        // With a single document open, both directions come back to the slot they started from.
        QTest::newRow("single document") << 1 << QList<int>{} << 1 << 1 << 1;
        QTest::newRow("single among free") << 3 << QList<int>{1, 3} << 2 << 2 << 2;
        // From 2, next passes the free slot 3 and wraps to 1, the same slot that previous reaches
        // directly.
        QTest::newRow("free last slot") << 3 << QList<int>{3} << 2 << 1 << 1;
        // 0 means no open document; it cannot be mistaken for a slot, since those start at 1.
        QTest::newRow("nothing open") << 2 << QList<int>{1, 2} << 1 << 0 << 0;
    }
    void stepping() {
        QFETCH(int, slotCount);
        QFETCH(QList<int>, free);
        QFETCH(int, from);
        QFETCH(int, next);
        QFETCH(int, previous);
        const DocumentTable table = tableWith(slotCount, free);
        QCOMPARE(WindowSlots::next(table, from), next);
        QCOMPARE(WindowSlots::previous(table, from), previous);
    }
};

QTEST_APPLESS_MAIN(tst_WindowSlots)
#include "tst_WindowSlots.moc"
