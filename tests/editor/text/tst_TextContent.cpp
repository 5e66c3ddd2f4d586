/*
 * Checks TextContent with QString as the reference. Reads are compared with QString::mid, and a
 * long run of random edits is applied to both sides and compared after every step. Because
 * replaced() returns a new content and leaves its source alone, the edit tests have to keep the
 * returned value.
 */
#include "TextContent.h"

#include <QRandomGenerator>
#include <QtTest>

// A content as the undo history keeps it: clamped reads, edits that match a
// QString, and old versions untouched by later edits.
class tst_TextContent : public QObject {
    Q_OBJECT
private slots:
    void empty();
    void midClamps_data();
    void midClamps();
    void randomEditsMatchQString();
    void oldVersionsStayIntact();
};

void tst_TextContent::empty() {
    const TextContent text;
    QCOMPARE(text.length(), qint64(0));
    QCOMPARE(text.toString(), QString());
    // Position and length both lie outside an empty content; the call is expected to clamp them
    // and change nothing.
    QCOMPARE(text.replaced(5, 3, QString()).length(), qint64(0));
    QCOMPARE(text.replaced(0, 0, "abc").toString(), QStringLiteral("abc"));
}

void tst_TextContent::midClamps_data() {
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("len");
    QTest::newRow("inside") << 3 << 10;
    QTest::newRow("negative start") << -4 << 6;
    QTest::newRow("past the end") << 995 << 50;
    QTest::newRow("beyond") << 2000 << 5;
    QTest::newRow("negative length means the rest") << 990 << -1;
}

void tst_TextContent::midClamps() {
    QFETCH(int, pos);
    QFETCH(int, len);
    QString plain;
    for (int i = 0; i < 1000; ++i)
        plain += QChar(u'a' + i % 26);
    const TextContent text(plain);
    // A negative start moves to 0 but the length stays: -4 and 6 give "abcdef", while
    // plain.mid(-4, 6) would give just "ab".
    QCOMPARE(text.text(pos, len), plain.mid(std::max(pos, 0), len < 0 ? -1 : len));
}

void tst_TextContent::randomEditsMatchQString() {
    QRandomGenerator random(7);
    QString plain = QString(3000, QLatin1Char('x'));
    TextContent text(plain);
    for (int step = 0; step < 3000; ++step) {
        const int pos = random.bounded(int(plain.size()) + 1);
        // Edits remove 0 to 2 characters, but up to 899 at every 50th step; inserts grow likewise
        // at every 70th. Small and large changes thus mix.
        const int len = random.bounded(step % 50 == 0 ? 900 : 3);
        QString insert;
        const int insertLen = random.bounded(step % 70 == 0 ? 1200 : 3);
        for (int i = 0; i < insertLen; ++i)
            insert += QChar(u'a' + random.bounded(26));
        // Only the QString side gets a clamped length. The content receives the raw one and must
        // cut it at the end itself.
        plain.replace(pos, std::min<int>(len, int(plain.size()) - pos), insert);
        text = text.replaced(pos, len, insert);
        QCOMPARE(text.length(), plain.size());
        const int probe = random.bounded(int(plain.size()) + 1);
        QCOMPARE(text.text(probe, 40), plain.mid(probe, 40));
        // The probe may equal the size, where text() gives an empty string but at() has no
        // character to return.
        if (probe < plain.size())
            QCOMPARE(text.at(probe), plain.at(probe));
    }
    QCOMPARE(text.toString(), plain);
}

void tst_TextContent::oldVersionsStayIntact() {
    const TextContent first(QStringLiteral("hello world"));
    const TextContent second = first.replaced(5, 0, QStringLiteral(","));
    const TextContent third = second.replaced(0, 5, QStringLiteral("goodbye"));
    QCOMPARE(first.toString(), QStringLiteral("hello world"));
    QCOMPARE(second.toString(), QStringLiteral("hello, world"));
    QCOMPARE(third.toString(), QStringLiteral("goodbye, world"));
}

QTEST_APPLESS_MAIN(tst_TextContent)
#include "tst_TextContent.moc"
