/*
 * Checks how a table of document slots hands out, frees and reuses its numbers, with a fresh table
 * for each case. The data rows drive one test that takes slots, frees some in the listed order and
 * compares the next slot and the table size. The other tests fix the starting state, the point at
 * which no document counts as open, and that a window pointer outlasts the freeing of its slot.
 */
#include "DocumentTable.h"

#include <QtTest>

// Slots are numbered from 1 and the lowest free one is always taken again.
class tst_DocumentTable : public QObject {
    Q_OBJECT
private slots:
    void startsWithSlotOneInUse() {
        DocumentTable table;
        QCOMPARE(table.count(), 1);
        QVERIFY(table.inUse(1));
        QVERIFY(table.AnyDocumentOpen());
        QCOMPARE(table.LastSlot, qint16(1));
    }

    void takeSlot_data() {
        QTest::addColumn<int>("opened");        // slots taken after slot 1
        QTest::addColumn<QList<int>>("closed"); // then freed, in order
        QTest::addColumn<int>("expected");      // the next slot taken
        QTest::addColumn<int>("size");          // N afterwards
        QTest::newRow("all in use grows") << 1 << QList<int>{} << 3 << 3;
        QTest::newRow("first freed is reused") << 1 << QList<int>{1} << 1 << 2;
        // Slots 1 to 4 exist and 3 is freed before 2, yet 2 comes back: the lowest number decides,
        // not the order of freeing.
        QTest::newRow("lowest of two free") << 3 << QList<int>{3, 2} << 2 << 4;
        QTest::newRow("middle gap") << 3 << QList<int>{2} << 2 << 4;
        QTest::newRow("all free") << 2 << QList<int>{1, 2, 3} << 1 << 3;
    }

    void takeSlot() {
        QFETCH(int, opened);
        QFETCH(QList<int>, closed);
        QFETCH(int, expected);
        QFETCH(int, size);
        DocumentTable table;
        for (int i = 0; i < opened; ++i)
            table.TakeSlot();
        for (int slot : closed)
            table.freeSlot(slot);
        QCOMPARE(int(table.TakeSlot()), expected);
        QCOMPARE(table.count(), size);
        QVERIFY(table.inUse(expected));
    }

    void noDocumentOpenOnceAllAreFree() {
        DocumentTable table;
        table.TakeSlot();
        table.freeSlot(1);
        QVERIFY(table.AnyDocumentOpen());
        table.freeSlot(2);
        QVERIFY(!table.AnyDocumentOpen());
        QCOMPARE(table.count(), 2); // slots stay
    }

    void windowsStayInTheirSlots() {
        DocumentTable table;
        // The pointer is only stored and compared, never dereferenced, so a made-up address will
        // do.
        auto* fake = reinterpret_cast<frmNotePad*>(0x1);
        table.setWindow(1, fake);
        table.freeSlot(1);
        QCOMPARE(table.window(1), fake);
        QCOMPARE(table.window(2), nullptr);
        QCOMPARE(int(table.TakeSlot()), 1);
        QCOMPARE(table.window(1), fake);
    }
};

QTEST_APPLESS_MAIN(tst_DocumentTable)
#include "tst_DocumentTable.moc"
