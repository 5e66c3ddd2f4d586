/*
 * Checks the exact integer and string helpers behind the PDF output: division rounded half to
 * even, decimal text for values held in ten-thousandths, and text replacement with the escaping
 * built on it. Each _data slot fills a table, and Qt Test calls the slot of the same name once per
 * row.
 */
#include "PdfNumbers.h"
#include "PdfStrings.h"

#include <QtTest>

class TestPdfNumbers : public QObject {
    Q_OBJECT
private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void fixed4_data();
    void fixed4();
    void replaceText_data();
    void replaceText();
};

void TestPdfNumbers::roundHalfEven_data() {
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<qint64>("expected");
    // 37.5 lies halfway between 37 and 38 and goes to the even 38, while 76.5 goes down to 76.
    // Rounding halves up would pass the first row but give 77 in the second.
    QTest::newRow("37.5 to even") << qint64(375) << qint64(10) << qint64(38);
    QTest::newRow("76.5 to even") << qint64(765) << qint64(10) << qint64(76);
    QTest::newRow("0.5") << qint64(1) << qint64(2) << qint64(0);
    QTest::newRow("1.5") << qint64(3) << qint64(2) << qint64(2);
    // 134.6 is no tie, so the nearest number wins even though 135 is odd.
    QTest::newRow("below half") << qint64(1346) << qint64(10) << qint64(135);
    // -2.5 goes to the even -2; rounding halves away from zero would give -3.
    QTest::newRow("negative half") << qint64(-5) << qint64(2) << qint64(-2);
    QTest::newRow("exact") << qint64(720) << qint64(12) << qint64(60);
}

void TestPdfNumbers::roundHalfEven() {
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(qint64, expected);
    QCOMPARE(pdf::roundHalfEven(num, den), expected);
}

void TestPdfNumbers::fixed4_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    // 100000 ten-thousandths are 10. Trailing zeros go, and so does the period when no decimals
    // are left.
    QTest::newRow("whole") << qint64(100000) << "10";
    QTest::newRow("one decimal") << qint64(96000) << "9.6";
    QTest::newRow("14.4") << qint64(144000) << "14.4";
    QTest::newRow("half") << qint64(3065000) << "306.5";
    QTest::newRow("four decimals") << qint64(12345) << "1.2345";
    QTest::newRow("zero") << qint64(0) << "0";
}

void TestPdfNumbers::fixed4() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(pdf::fixed4(value)), text);
}

void TestPdfNumbers::replaceText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    // The replacement contains the searched text, so a search that went back over inserted text
    // would double the backslashes without end.
    QTest::newRow("inserted text not searched") << "a\\b"
                                                << "\\"
                                                << "\\\\"
                                                << "a\\\\b";
    QTest::newRow("case-sensitive") << "Aa"
                                    << "a"
                                    << "b"
                                    << "Ab";
    // The scan goes from left to right and takes the first two letters as one match; the third is
    // left over, which gives "ba".
    QTest::newRow("overlapping") << "aaa"
                                 << "aa"
                                 << "b"
                                 << "ba";
    QTest::newRow("none") << "xyz"
                          << "q"
                          << "r"
                          << "xyz";
}

void TestPdfNumbers::replaceText() {
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(
                 pdf::ReplaceText(text.toStdString(), from.toStdString(), to.toStdString())),
             expected);
    // One-pass escaping equals the three replacements in their order.
    std::string s = text.toStdString();
    // Backslashes must be doubled first. Done last, the step would also double those added before
    // parentheses, turning "(" into two backslashes and a parenthesis.
    std::string chained = pdf::ReplaceText(
        pdf::ReplaceText(pdf::ReplaceText(s, "\\", "\\\\"), "(", "\\("), ")", "\\)");
    QCOMPARE(pdf::escaped(s), chained);
}

QTEST_APPLESS_MAIN(TestPdfNumbers)
#include "tst_PdfNumbers.moc"
