/*
 * Checks the five zoom levels, numbered from the largest picture to the smallest, so zooming in
 * lowers the number and zooming out raises it. The text of a level must lead back to the same
 * level. Picture sizes are in twips and have to fit in 16 bits.
 */
#include "PreviewZoom.h"

#include <QtTest>

// The zoom levels' texts, picture sizes and the buttons they leave enabled.
class tst_PreviewZoom : public QObject {
    Q_OBJECT

private slots:
    void levels_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("zoomIn");
        QTest::addColumn<bool>("zoomOut");
        // A4's printable area less 10 pt edges: 11506 x 16438 twips.
        QTest::newRow("1") << 1 << "150" << QSize(14092, 20132) << false << true;
        QTest::newRow("2") << 2 << "100" << QSize(11506, 16438) << true << true;
        // Halves go to the even neighbour: 11506 * 0.75 = 8629.5 gives 8630, but 16438 * 0.75 =
        // 12328.5 gives 12328.
        QTest::newRow("3") << 3 << "75" << QSize(8630, 12328) << true << true;
        QTest::newRow("4") << 4 << "50" << QSize(5753, 8219) << true << true;
        QTest::newRow("5") << 5 << "25" << QSize(2876, 4110) << true << false;
    }
    void levels() {
        QFETCH(int, level);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(bool, zoomIn);
        QFETCH(bool, zoomOut);
        QCOMPARE(PreviewZoom::text(level), text);
        QCOMPARE(PreviewZoom::levelOf(text), level);
        // At "150" the sides grow by the square root of 1.5, 11506 * 1.2247 = 14092; the other
        // levels scale them by the percentage itself.
        QCOMPARE(PreviewZoom::pictureTwips(level, QSize(11506, 16438)), size);
        QCOMPARE(PreviewZoom::buttons(level).zoomIn, zoomIn);
        QCOMPARE(PreviewZoom::buttons(level).zoomOut, zoomOut);
    }

    // At either end the level stays where it is, and a text that belongs to no level gives 0.
    void steps() {
        QCOMPARE(PreviewZoom::zoomIn(1), 1);
        QCOMPARE(PreviewZoom::zoomIn(3), 2);
        QCOMPARE(PreviewZoom::zoomOut(5), 5);
        QCOMPARE(PreviewZoom::zoomOut(4), 5);
        QCOMPARE(PreviewZoom::levelOf("33"), 0);
    }

    void tooLargeForSixteenBits() {
        // 27000 twips (about 47.6 cm) times the square root of 1.5 passes 32767.
        QVERIFY(!PreviewZoom::pictureTwips(1, QSize(11000, 27000)).isValid());
        QVERIFY(PreviewZoom::pictureTwips(2, QSize(11000, 27000)).isValid());
    }
};

QTEST_MAIN(tst_PreviewZoom)
#include "tst_PreviewZoom.moc"
