/*
 * Checks the two reversible steps of Cipher, the key-driven XOR and the Stretch/Shrink pair that
 * turns bytes into printable characters and back, along with the generator they are tested beside.
 * A Cipher works in place: the text is set, a step replaces it, and Text() gives the result.
 * RandomGenerator is one shared object whose state carries over between calls, so tests that
 * compare draws first put it into a known state. A listener passed to the constructor receives the
 * status, log and progress of each step.
 */
#include "Cipher.h"
#include "CipherListener.h"
#include "RandomGenerator.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Takes ints so that rows can hold sums such as 59 + 48 and byte values above 127, which a braced
// list of char could reject as narrowing.
QByteArray codes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

QByteArray stretched(const QByteArray& bytes) {
    Cipher cipher;
    cipher.setText(bytes);
    cipher.Stretch();
    return cipher.Text();
}

// Uses a new Cipher and sets the key each time, so every call starts the key stream from its
// beginning. That is what lets a second call with the same key undo the first.
QByteArray xored(const QByteArray& key, const QByteArray& bytes) {
    Cipher cipher;
    cipher.setKeyString(key);
    cipher.setText(bytes);
    cipher.DoXor();
    return cipher.Text();
}

struct RecordingListener : CipherListener {
    QStringList statuses, log;
    QList<int> ranges, progress;
    void cipherStatus(const QString& text) override { statuses << text; }
    void cipherLog(const QString& line) override { log << line; }
    void cipherProgressRange(int maximum) override { ranges << maximum; }
    void cipherProgress(int value) override { progress << value; }
};

} // namespace

class tst_Cipher : public QObject {
    Q_OBJECT

private slots:
    void stretchGivesFourCharactersPerThreeBytes_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // Each byte gives its low six bits plus 59, and a last character collects the top two bits
        // of all three. For a, 97 is 64 + 33, giving 33 + 59 = 92. The top bits of a, b and c are
        // 1 each, weighted 16, 4 and 1, so the last character is 59 + 21 = 80.
        QTest::newRow("abc") << QByteArray("abc") << codes({92, 93, 94, 80});
        QTest::newRow("ab") << QByteArray("ab") << codes({92, 93, 79});
        // A short group still ends with its top-bits character: 59 + 16 = 75 for the single byte.
        QTest::newRow("a") << QByteArray("a") << codes({92, 75});
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // The top bits here are 3, 1 and 2, all different, so swapped weights would show: 3 * 16 +
        // 1 * 4 + 2 * 1 = 54. The fourth byte starts a new group of its own.
        QTest::newRow("top bits by weight") << codes({0xC0, 0x40, 0x80, 0xFF})
                                            << codes({59, 59, 59, 59 + 48 + 4 + 2, 122, 59 + 48});
    }
    void stretchGivesFourCharactersPerThreeBytes() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(stretched(input), expected);
    }

    void stretchLengths_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("2") << 2 << 3;
        QTest::newRow("3") << 3 << 4;
        QTest::newRow("300") << 300 << 400;
        QTest::newRow("3000") << 3000 << 4000;
    }
    void stretchLengths() {
        QFETCH(int, length);
        QFETCH(int, expected);
        QCOMPARE(stretched(QByteArray(length, '\xff')).size(), expected);
    }

    // No CR, LF or space: the cipher text may be cut into lines and joined.
    void stretchUsesOnlyThePrintableAlphabet() {
        // All 256 byte values make 85 full groups and one single byte, so a short last group is
        // covered too.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        for (char c : stretched(all))
            QVERIFY2(c >= ';' && c <= 'z', QByteArray(1, c).constData());
    }

    void shrinkInvertsStretchForEveryLength() {
        QRandomGenerator random(11);
        // Starts at 1 because Shrink refuses an empty text. Consecutive lengths cover last groups
        // of one, two and three bytes, and the fixed seed makes a failure repeatable.
        for (int n = 1; n <= 1000; ++n) {
            QByteArray bytes(n, Qt::Uninitialized);
            for (char& b : bytes)
                b = char(random.bounded(256));
            Cipher cipher;
            cipher.setText(bytes);
            cipher.Stretch();
            QVERIFY(cipher.Shrink());
            QVERIFY2(cipher.Text() == bytes, QByteArray::number(n).constData());
        }
    }

    // A text Stretch cannot have made fails and is kept as it was.
    void shrinkRefusesDamagedText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        // The colon has code 58, just under the lowest valid character, 59; the brace in the
        // "above z" row has code 123, just over the highest, 122.
        QTest::newRow("below ;") << QByteArray("\\]:P");
        QTest::newRow("space") << QByteArray("\\] P");
        QTest::newRow("above z") << QByteArray("\\]{P");
        // Four characters make a full group, and a shorter last group needs at least two, one for
        // the byte and one for its top bits. A single leftover character therefore cannot occur.
        QTest::newRow("lone character after a group") << QByteArray("\\]^P\\");
        // "a" stretches to \\K and "ab" to \\]O: bits of missing bytes set.
        QTest::newRow("one byte, bits of a missing byte") << QByteArray("\\L");
        // P is 59 + 21, and 21 is 16 + 4 + 1; the 1 belongs to a third byte that is not there. In
        // the row before, L is 59 + 17, which sets the same bit.
        QTest::newRow("two bytes, bits of a missing byte") << QByteArray("\\]P");
    }
    void shrinkRefusesDamagedText() {
        QFETCH(QByteArray, text);
        Cipher cipher;
        cipher.setText(text);
        QVERIFY(!cipher.Shrink());
        QCOMPARE(cipher.Text(), text);
    }

    void doXorTwiceWithTheKeySetAgainGivesTheTextBack_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("password") << QByteArray("[Secret]abcdefghABCDEFGHpass");
        QTest::newRow("empty key") << QByteArray();
    }
    void doXorTwiceWithTheKeySetAgainGivesTheTextBack() {
        QFETCH(QByteArray, key);
        const QByteArray plain = QStringLiteral("Zoë — 東京 ✓\r\n").toUtf8();
        const QByteArray once = xored(key, plain);
        QCOMPARE(once.size(), plain.size());
        // Holds for the empty key as well: it still yields a key stream and does not leave the
        // text as it is.
        QVERIFY(once != plain);
        QCOMPARE(xored(key, once), plain);
    }

    // The key alone decides the stream: earlier draws and keys do not matter.
    void keyStreamDependsOnTheKeyAlone() {
        // XOR with zero bytes leaves the key stream itself, so the streams of different keys can
        // be compared directly.
        const QByteArray zeros(64, '\0');
        const QByteArray first = xored("key", zeros);
        RandomGenerator& generator = RandomGenerator::shared();
        generator.next();
        generator.reseed(0.25f);
        xored("other key", zeros);
        QCOMPARE(xored("key", zeros), first);
        QVERIFY(xored("kez", zeros) != first);
        QVERIFY(xored("Key", zeros) != first);
        QVERIFY(xored(QByteArray(), zeros) != first);
    }

    void generatorOperations() {
        RandomGenerator& generator = RandomGenerator::shared();
        const float drawn = generator.seededDraw(-5.0f);
        generator.next();
        // A negative argument restarts the sequence from that number, whatever was drawn before;
        // zero, on the next line, repeats the latest draw without moving on.
        QCOMPARE(generator.seededDraw(-5.0f), drawn);
        QCOMPARE(generator.seededDraw(0.0f), drawn);
        QVERIFY(generator.seededDraw(-6.0f) != drawn);
        generator.seededDraw(-5.0f);
        generator.reseed(drawn);
        const float afterReseed = generator.next();
        // Returns to the same state before reseeding, so that both runs take the same calls in the
        // same order and must draw the same number.
        generator.seededDraw(-5.0f);
        generator.reseed(drawn);
        QCOMPARE(generator.next(), afterReseed);
        generator.seededDraw(-5.0f);
        generator.reseed(0.5f);
        QVERIFY(generator.next() != afterReseed);
        for (int i = 0; i < 10000; ++i) {
            const float value = generator.next();
            QVERIFY(value >= 0.0f && value < 1.0f);
        }
    }

    void reportsToTheListener() {
        // Declared before the cipher, which holds a pointer to it, so it is destroyed after the
        // cipher.
        RecordingListener listener;
        Cipher cipher(&listener);
        cipher.setKeyString("k");
        cipher.setText(QByteArray(1000, 'x'));
        cipher.DoXor();
        cipher.Stretch();
        QCOMPARE(listener.statuses, QStringList({"Applying DoXor...", "Applying Stretch..."}));
        QCOMPARE(listener.log, QStringList({"Applying DoXor...", "Applying DoXor...OK",
                                            "Applying Stretch...", "Applying Stretch...OK"}));
        QCOMPARE(listener.ranges, QList<int>({1000, 1000}));
        listener.progress.clear();
        cipher.Shrink();
        QCOMPARE(listener.ranges.last(), 1000);
        QCOMPARE(listener.log.size(), 4); // Shrink reports progress only
        // The 1000 bytes were stretched to 333 * 4 + 2 = 1334 characters, yet progress ends at
        // 1000: Shrink counts the bytes it restores, not the characters it reads.
        QCOMPARE(listener.progress.last(), 1000);
        // Progress is reported in steps, at most 101 calls here, and not once for each byte.
        QVERIFY(listener.progress.size() <= 101);
    }
};

QTEST_GUILESS_MAIN(tst_Cipher)
#include "tst_Cipher.moc"
