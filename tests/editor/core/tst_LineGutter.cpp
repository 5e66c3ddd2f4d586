/*
 * Checks the arithmetic behind a column of line numbers: how many rows fit a height, how a number
 * is written, and how font, first line and height become a view with a width. The layout tests
 * derive their heights from the font's own row height, so they do not rely on fixed pixel sizes.
 */
#include "LineGutter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QtTest>

class tst_LineGutter : public QObject {
    Q_OBJECT
private slots:
    void countRoundsHalvesToEven_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("lineHeight");
        QTest::addColumn<int>("count");
        QTest::newRow("exact") << 100.0 << 10.0 << 10;
        QTest::newRow("below half") << 104.0 << 10.0 << 10;
        QTest::newRow("above half") << 106.0 << 10.0 << 11;
        // 105 / 10 is 10.5 and goes down to the even 10; in the next row 11.5 goes up to the even
        // 12.
        QTest::newRow("half to even, down") << 105.0 << 10.0 << 10;
        QTest::newRow("half to even, up") << 115.0 << 10.0 << 12;
        QTest::newRow("no font height") << 100.0 << 0.0 << 0;
    }
    void countRoundsHalvesToEven() {
        QFETCH(double, height);
        QFETCH(double, lineHeight);
        QFETCH(int, count);
        QCOMPARE(LineGutter::visibleCount(height, lineHeight), count);
    }

    void numbersHaveALeadingBlank() {
        QCOMPARE(LineGutter::numberText(1), QStringLiteral(" 1"));
        QCOMPARE(LineGutter::numberText(100), QStringLiteral(" 100"));
    }

    void layoutNumbersTheWholeHeight() {
        const QFont font(QStringLiteral("DejaVu Sans"), 10);
        const double lineHeight = LineGutter::rowHeight(QFontMetricsF(font));
        // Cutting to whole pixels loses less than one pixel, so the quotient is just under 20 and
        // still rounds to 20.
        const LineGutter::View view = LineGutter::layout(font, 5, int(lineHeight * 20));
        QCOMPARE(view.first, 5);
        QCOMPARE(view.count, 20);
        QCOMPARE(view.numberCount(), 22);
        QCOMPARE(view.lineHeight, lineHeight);
    }

    // The width follows the highest number in view: 99 -> 100 adds a digit.
    void widthGrowsWithADigit() {
        const QFont font(QStringLiteral("DejaVu Sans"), 10);
        const QFontMetricsF metrics(font);
        const double lineHeight = LineGutter::rowHeight(metrics);
        const int height = int(lineHeight * 10);
        const LineGutter::View upTo99 = LineGutter::layout(font, 89, height);
        const LineGutter::View upTo100 = LineGutter::layout(font, 90, height);
        QCOMPARE(upTo99.first + upTo99.count, 99);
        QCOMPARE(upTo100.first + upTo100.count, 100);
        const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
        QCOMPARE(upTo99.width, int(std::ceil(metrics.horizontalAdvance("99") + digit + 3)));
        // Both widths are rounded up separately, so their difference can miss the digit's width by
        // up to one pixel.
        QVERIFY(qAbs(upTo100.width - upTo99.width - digit) <= 1);
    }
};

QTEST_MAIN(tst_LineGutter)
#include "tst_LineGutter.moc"
