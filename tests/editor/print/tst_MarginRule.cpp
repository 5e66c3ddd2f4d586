/*
 * Checks the arithmetic of page margins with tables of values: twips become whole millimetres at
 * 57 to one, a limit follows from the page side, and the text of a box is accepted, adjusted or
 * stored as zero. Halves are rounded to the even neighbour, both on the way to the limit and when
 * a margin is stored. That second rounding means a stored margin can be half a millimetre above
 * the limit.
 */
#include "MarginRule.h"

#include <QtTest>

// Page sizes, percentages and the 35 % rule of the page setup.
class tst_MarginRule : public QObject {
    Q_OBJECT

private slots:
    void pageMillimetres_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("mm");
        // 11906 / 57 is 208.9 and 16838 / 57 is 295.4, each taken to the nearest millimetre.
        QTest::newRow("A4 width") << 11906 << 209;
        QTest::newRow("A4 height") << 16838 << 295;
        // 228 + 28 = 256 twips, and 256 / 57 is 4.49.
        QTest::newRow("4.49 rounds down") << 57 * 4 + 28 << 4;
        QTest::newRow("exact") << 57 * 10 << 10;
        QTest::newRow("no page") << 0 << 0;
    }
    void pageMillimetres() {
        QFETCH(int, twips);
        QFETCH(int, mm);
        QCOMPARE(MarginRule::pageMm(twips), mm);
    }

    void halfEven_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("result");
        // Only exact halves look for the even neighbour, 2.5 going down and 3.5 going up; 2.4 and
        // 2.6 go to the nearest number.
        QTest::newRow("2.5") << 5 << 2 << 2;
        QTest::newRow("3.5") << 7 << 2 << 4;
        QTest::newRow("2.4") << 12 << 5 << 2;
        QTest::newRow("2.6") << 13 << 5 << 3;
    }
    void halfEven() {
        QFETCH(int, n);
        QFETCH(int, d);
        QFETCH(int, result);
        QCOMPARE(MarginRule::divideHalfEven(n, d), result);
    }

    void limits_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("limit");
        // N is 70 % of the side, rounded half to even, and the limit is half of N. 209 gives
        // 146.3, so N = 146 and the limit is 73; 295 gives 206.5, so N = 206 and the limit is 103.
        // Halving after the rounding is what lets a limit end in .5.
        QTest::newRow("209 mm: N = 146") << 209 << 73.0;
        QTest::newRow("210 mm: N = 147, odd") << 210 << 73.5;
        QTest::newRow("295 mm: N = 206") << 295 << 103.0;
        QTest::newRow("215 mm: 150.5 to even 150") << 215 << 75.0;
        QTest::newRow("225 mm: 157.5 to even 158") << 225 << 79.0;
        QTest::newRow("no page") << 0 << 0.0;
    }
    void limits() {
        QFETCH(int, page);
        QFETCH(double, limit);
        QCOMPARE(MarginRule::limit(page), limit);
    }

    void percentages() {
        QCOMPARE(MarginRule::percent(25, 209), 12); // 11.96
        QCOMPARE(MarginRule::percent(73, 209), 35); // 34.93
        QCOMPARE(MarginRule::percent(1, 200), 0);   // 0.5 to even
        QCOMPARE(MarginRule::percent(3, 200), 2);   // 1.5 to even
        QCOMPARE(MarginRule::percent(25, 0), 0);    // no page: no division
    }

    void thumbnailArea() {
        const QRectF area = MarginRule::textArea(QSizeF(1335, 1935), 12, 12, 8, 8);
        // The percentages are the two side margins, then top and bottom: 12 % of 1335 is 160.2 and
        // 8 % of 1935 is 154.8.
        QCOMPARE(area, QRectF(160.2, 154.8, 1335 - 160.2 - 160.2, 1935 - 154.8 - 154.8));
        // Overlapping margins give a negative width, not a failure.
        QVERIFY(MarginRule::textArea(QSizeF(1335, 1935), 80, 40, 0, 0).width() < 0);
    }

    void rule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("adjusted");
        QTest::addColumn<int>("stored");
        using C = MarginRule::Check;
        // Page 209 x 295 mm: side limit 73, top and bottom 103.
        QTest::newRow("within") << "Left"
                                << "73" << int(C::Store) << "" << 73;
        QTest::newRow("74 adjusted to 73") << "Left"
                                           << "74" << int(C::Adjust) << "73" << 73;
        QTest::newRow("right too") << "Right"
                                   << "200" << int(C::Adjust) << "73" << 73;
        QTest::newRow("height limit") << "Top"
                                      << "103" << int(C::Store) << "" << 103;
        QTest::newRow("bottom over") << "Bottom"
                                     << "104" << int(C::Adjust) << "103" << 103;
        QTest::newRow("empty stores 0") << "Top"
                                        << "" << int(C::StoreZero) << "" << 0;
        // 73.5 passes a limit of 73, although 74 is adjusted, and is then stored as the even
        // neighbour 74.
        QTest::newRow("adjusted text passes") << "Left"
                                              << "73.5" << int(C::Store) << "" << 74;
        QTest::newRow("72.5 to even") << "Left"
                                      << "72.5" << int(C::Store) << "" << 72;
    }
    void rule() {
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(QString, adjusted);
        QFETCH(int, stored);
        const MarginRule::Check check = MarginRule::check(name, box, 209, 295);
        QCOMPARE(int(check.kind), kind);
        QCOMPARE(check.adjustedText, adjusted);
        // After an adjustment the box holds the new text, so that is what gets stored; otherwise
        // it is the text as typed.
        const QString text = check.kind == MarginRule::Check::Adjust ? adjusted : box;
        // For an empty box the kind alone says what to store, so storedMargin() is not asked.
        if (check.kind != MarginRule::Check::StoreZero)
            QCOMPARE(int(MarginRule::storedMargin(text)), stored);
    }

    void oddLimitEndsInHalf() {
        // A 210 mm side: N = 147, so the box gets 73.5 and the margin 74.
        const MarginRule::Check check = MarginRule::check("Right", "90", 210, 297);
        QCOMPARE(check.adjustedText, QString("73.5"));
        QCOMPARE(int(MarginRule::storedMargin(check.adjustedText)), 74);
    }

    void noPageLetsMarginsPass() {
        QCOMPARE(int(MarginRule::check("Left", "300", 0, 0).kind), int(MarginRule::Check::Store));
        QCOMPARE(int(MarginRule::storedMargin("300")), 300);
        // 574 * 57 = 32718 twips still fits below 32767; 575 * 57 = 32775 would not.
        QCOMPARE(int(MarginRule::storedMargin("99999")), 574); // twips stay 16-bit
    }

    // Side margins are measured against the page width, top and bottom margins against its height.
    void messages() {
        QCOMPARE(MarginRule::adjustMessage("Left"),
                 QString("Left margin bigger than 35% of page width or overlapping! Adjusting."));
        QCOMPARE(MarginRule::adjustMessage("Bottom"),
                 QString("Bottom margin bigger than 35% of page height or overlapping! "
                         "Adjusting."));
    }

    // Reading stops at the first character that is not a digit, so 73.5 gives 73 without rounding,
    // where storedMargin() gives 74. Text with no digit in front gives 0.
    void boxNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("digits") << "25" << 25;
        QTest::newRow("half truncated") << "73.5" << 73;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("pasted letters") << "abc" << 0;
        QTest::newRow("leading digits") << "12mm" << 12;
    }
    void boxNumbers() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(MarginRule::boxNumber(text), number);
    }

    // Margins read from the settings go through the dialog's rules.
    void fitReadMargins_data() {
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("pageMm");
        QTest::addColumn<int>("fitted");
        QTest::newRow("within") << 25 << 209 << 25;
        QTest::newRow("at the limit") << 73 << 209 << 73;
        QTest::newRow("over the limit") << 74 << 209 << 73;
        QTest::newRow("negative") << -50 << 209 << 0;
        QTest::newRow("huge") << 99999 << 209 << 73;
        // 70 % of 213 is 149.1, so N = 149 and the limit is 74.5, which is stored as 74 and not
        // 75.
        QTest::newRow("limit ending in .5 stored even") << 80 << 213 << 74;
        // Without a page there is no percentage to hold to, but the 16-bit twips still cap the
        // margin and a negative one still becomes 0.
        QTest::newRow("no page: the largest margin") << 99999 << 0 << 574;
        QTest::newRow("no page: negative") << -1 << 0 << 0;
    }
    void fitReadMargins() {
        QFETCH(int, margin);
        QFETCH(int, pageMm);
        QFETCH(int, fitted);
        QCOMPARE(int(MarginRule::fit(margin, pageMm)), fitted);
    }
};

QTEST_MAIN(tst_MarginRule)
#include "tst_MarginRule.moc"
