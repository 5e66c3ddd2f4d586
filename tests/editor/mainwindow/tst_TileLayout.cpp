/*
 * Checks the rectangles TileLayout computes for tiled windows, minimised icons and cascaded
 * windows. The layout functions take a count and an area and return a list of places, so no window
 * has to exist. Tiles and cascades are checked both against known rectangles or offsets and
 * against general rules, such as staying inside the area.
 */
#include "TileLayout.h"

#include <QtTest>

// Places of tiled windows and of icons of minimised ones.
class tst_TileLayout : public QObject {
    Q_OBJECT
private slots:
    void tiles_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stacking");
        QTest::addColumn<QList<QRect>>("places");
        const int v = Qt::Vertical, h = Qt::Horizontal;
        QTest::newRow("one") << 1 << v << QList<QRect>{QRect(0, 0, 300, 200)};
        QTest::newRow("two above each other")
            << 2 << v << QList<QRect>{QRect(0, 0, 300, 100), QRect(0, 100, 300, 100)};
        QTest::newRow("two side by side")
            << 2 << h << QList<QRect>{QRect(0, 0, 150, 200), QRect(150, 0, 150, 200)};
        // 200 / 3 gives 66 whole pixels a row; the last row starts at 132 and takes the remaining
        // 68, so no strip stays uncovered.
        QTest::newRow("three rows, last takes the rest")
            << 3 << v
            << QList<QRect>{QRect(0, 0, 300, 66), QRect(0, 66, 300, 66), QRect(0, 132, 300, 68)};
        // Five windows make three columns of 100 pixels. The first column holds one window and the
        // later two hold two each, ordered column by column.
        QTest::newRow("five in a grid")
            << 5 << v
            << QList<QRect>{QRect(0, 0, 100, 200), QRect(100, 0, 100, 100),
                            QRect(100, 100, 100, 100), QRect(200, 0, 100, 100),
                            QRect(200, 100, 100, 100)};
        QTest::newRow("none") << 0 << v << QList<QRect>{};
    }
    void tiles() {
        QFETCH(int, count);
        QFETCH(int, stacking);
        QFETCH(QList<QRect>, places);
        const QList<QRect> got =
            TileLayout::tiles(count, QRect(0, 0, 300, 200), Qt::Orientation(stacking));
        QCOMPARE(got.size(), count);
        // Every window gets a place inside the area, and no two overlap.
        const QRect area(0, 0, 300, 200);
        for (int i = 0; i < got.size(); ++i) {
            // Neighbours that share an edge pass both checks: QRect(0, 0, 100, 200) ends at pixel
            // column 99, so it does not intersect one starting at 100.
            QVERIFY(area.contains(got.at(i)));
            for (int j = i + 1; j < got.size(); ++j)
                QVERIFY(!got.at(i).intersects(got.at(j)));
            if (i < places.size() && !places.at(i).isNull())
                QCOMPARE(got.at(i), places.at(i));
        }
    }

    void iconsFillRowsFromTheBottom() {
        // Two icons of width 100 fit into 250. The third starts a new row above, at 200 - 2 * 30 =
        // 140.
        const QList<QRect> icons = TileLayout::icons(3, QRect(0, 0, 250, 200), QSize(100, 30));
        QCOMPARE(icons, QList<QRect>({QRect(0, 170, 100, 30), QRect(100, 170, 100, 30),
                                      QRect(0, 140, 100, 30)}));
    }

    // Cascaded windows stay usable, however many there are, and stay inside.
    void cascade_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("area");
        QTest::newRow("one fills the area") << 1 << QSize(800, 600);
        QTest::newRow("three") << 3 << QSize(800, 600);
        // Thirty steps of 24 cannot all fit: windows at least 600 wide leave 200 pixels to shift
        // in, so the offset cannot keep growing.
        QTest::newRow("thirty") << 30 << QSize(800, 600);
        QTest::newRow("a narrow area") << 4 << QSize(300, 200);
    }
    void cascade() {
        QFETCH(int, count);
        QFETCH(QSize, area);
        const QRect room(QPoint(0, 0), area);
        const QList<QRect> places = TileLayout::cascade(count, room, 24);
        QCOMPARE(places.size(), count);
        for (int i = 0; i < count; ++i) {
            QVERIFY(room.contains(places.at(i)));
            // Three quarters of the area is the smallest size allowed. In the 300 by 200 area that
            // is 225 by 150, which leaves 50 pixels of height, room for two steps of 24.
            QVERIFY(places.at(i).width() >= area.width() * 3 / 4);
            QVERIFY(places.at(i).height() >= area.height() * 3 / 4);
        }
        if (count == 1)
            QCOMPARE(places.at(0), room);
        if (count > 1)
            QCOMPARE(places.at(1).topLeft() - places.at(0).topLeft(), QPoint(24, 24));
        QVERIFY(TileLayout::cascade(0, room, 24).isEmpty());
    }
};

QTEST_APPLESS_MAIN(tst_TileLayout)
#include "tst_TileLayout.moc"
