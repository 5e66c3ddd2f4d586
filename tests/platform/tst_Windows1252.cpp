/*
 * Table-driven Qt tests for converting text to Windows-1252 bytes and to UTF-8. Qt Test runs each
 * test slot once per row from its `_data` partner, and columns are fetched by name. Input that
 * isn't valid UTF-8 is expected to be taken as Windows-1252.
 */
#include "Windows1252.h"

#include <QtTest>

class TestWindows1252 : public QObject {
    Q_OBJECT
private slots:
    void toWindows1252Bytes_data();
    void toWindows1252Bytes();
    void toUtf8_data();
    void toUtf8();
};

void TestWindows1252::toWindows1252Bytes_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ascii") << QByteArray("plain (text)") << QByteArray("plain (text)");
    QTest::newRow("utf8 latin") << QByteArray("caf\xC3\xA9") << QByteArray("caf\xE9");
    QTest::newRow("utf8 euro") << QByteArray("\xE2\x82\xAC") << QByteArray("\x80");
    QTest::newRow("no 1252 byte") << QByteArray("\xE2\x88\x9E x") << QByteArray("? x");
    // Four UTF-8 bytes, or two UTF-16 units, must still give one '?' per character.
    QTest::newRow("astral") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("?");
    QTest::newRow("bom dropped") << QByteArray("\xEF\xBB\xBFhi") << QByteArray("hi");
    // E9 opens a three-byte sequence but a space follows, so the input fails as UTF-8 and passes
    // through unchanged.
    QTest::newRow("invalid utf8 is 1252")
        << QByteArray("caf\xE9 \x80") << QByteArray("caf\xE9 \x80");
    QTest::newRow("truncated sequence") << QByteArray("a\xC3") << QByteArray("a\xC3");
    // A lenient decoder would turn C0 AF into '/' (U+002F).
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QByteArray("\xC0\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("\xED\xA0\x80");
}

void TestWindows1252::toWindows1252Bytes() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    std::string out = encoding::toWindows1252Bytes(input.toStdString());
    QCOMPARE(QByteArray::fromStdString(out), expected);
}

void TestWindows1252::toUtf8_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("utf8 kept") << QByteArray("\xE2\x88\x9E") << QString(QChar(0x221E));
    QTest::newRow("1252 euro") << QByteArray("\x80 \xE9") << QStringLiteral("\u20AC \u00E9");
    // Windows-1252 assigns 0x81 no character, so it maps to U+0081.
    QTest::newRow("unassigned byte") << QByteArray("\x81") << QString(QChar(0x81));
}

void TestWindows1252::toUtf8() {
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(encoding::toUtf8(input.toStdString())), expected);
}

QTEST_APPLESS_MAIN(TestWindows1252)
#include "tst_Windows1252.moc"
