/*
 * Checks the encrypted text format from end to end: its layout, that text comes back unchanged,
 * and that wrong passwords and damage each get their own status. initTestCase encrypts one sample
 * through the full password path and keeps the document with its derived keys. Many later cases
 * call seal, split and open directly with those keys, which skips the slow stretch, while others
 * go through encrypt and decrypt to cover the whole path. The shared members are written only in
 * initTestCase, so the cases do not depend on each other's order.
 */
#include "EncryptedDocument.h"

#include <QtTest>

using EncryptedDocument::Status;

namespace {

// Every password stretch takes a noticeable moment (64 MiB of Argon2id):
// the cases share one document and its keys where they can.
const QByteArray FixedNonce =
    QByteArray::fromHex("00112233445566778899aabbccddeeff0011223344556677");

// QCOMPARE leaves the enclosing function without a value when it fails, so it cannot stand
// directly in a function that returns a QString. The lambda gives it a void function to leave. A
// failure is recorded, but this helper still runs on and returns result.bytes.
QString encrypted(const QByteArray& plain, const QString& password,
                  const QByteArray& nonce = EncryptedDocument::randomNonce()) {
    const EncryptedDocument::Result result = EncryptedDocument::encrypt(plain, password, nonce);
    [&] { QCOMPARE(result.status, Status::Ok); }();
    return QString::fromLatin1(result.bytes);
}

// The document with the character at `at` moved to its neighbour in the
// alphabet ";".."z".
QString withNeighbour(QString document, int at) {
    // The new character stays inside the alphabet, so a check of the characters alone cannot find
    // the change: ';' becomes '<', and 'z', the last one, becomes 'y'. The string is passed by
    // value, so the caller's document is untouched.
    const char c = char(document[at].unicode());
    document[at] = QLatin1Char(c == 'z' ? 'y' : char(c + 1));
    return document;
}

} // namespace

class tst_EncryptedDocument : public QObject {
    Q_OBJECT

    const QByteArray plain = QStringLiteral("Zoë — 東京 ✓\r\nsecond line\r\n").toUtf8();
    QString document; // `plain` under "secret"
    // Set once in initTestCase; openedWithKeys and the cases dereference it without a check.
    std::optional<EncryptedDocument::Keys> keys;

    // The status of `text` read with the keys of `document`.
    Status openedWithKeys(const QString& text) const {
        // A text that split refuses has no parts to open and counts as Damaged.
        const std::optional<EncryptedDocument::Parts> parts = EncryptedDocument::split(text);
        return parts ? EncryptedDocument::open(*parts, *keys).status : Status::Damaged;
    }

private slots:
    // The nonce is random, so the keys must be derived from the one that split reads back out of
    // the document. If a check fails here, Qt Test runs none of the cases, which is why they can
    // rely on keys being set.
    void initTestCase() {
        document = encrypted(plain, QStringLiteral("secret"));
        const std::optional<EncryptedDocument::Parts> parts = EncryptedDocument::split(document);
        QVERIFY(parts);
        keys = EncryptedDocument::deriveKeys(QStringLiteral("secret"), parts->nonce);
        QVERIFY(keys);
        QCOMPARE(EncryptedDocument::open(*parts, *keys).bytes, plain);
    }

    // Documents written before must stay readable: the format, the hash
    // limits and the check values are fixed.
    void knownDocumentStaysReadable() {
        // Password and nonce are fixed, so encryption gives the same bytes on each run. The text
        // is 29 bytes in UTF-8; with 24 nonce and 16 tag bytes that makes 69, or 92 characters,
        // broken into lines of 70 and 22.
        const QByteArray known =
            "[Secret]HLMe^cS_nsm;^jTQ\r\n"
            ";L];n?P@arCQTeveGXizz;Lk]n?<ParP[QlGm>PTDGkpFMNYownkoLqszugqMYLJxO`yzq"
            "\r\n"
            "yOmU^lxxax<GcQ[EClbeM\\\r\n";
        const QByteArray text = QStringLiteral("Zoë — 東京 ✓\r\nline two").toUtf8();
        QCOMPARE(EncryptedDocument::encrypt(text, "pass word", FixedNonce).bytes, known);
        const EncryptedDocument::Result read =
            EncryptedDocument::decrypt(QString::fromLatin1(known), "pass word");
        QCOMPARE(read.status, Status::Ok);
        QCOMPARE(read.bytes, text);
    }

    void randomNonceIsFreshEveryTime() {
        QCOMPARE(EncryptedDocument::randomNonce().size(), EncryptedDocument::NonceBytes);
        QVERIFY(EncryptedDocument::randomNonce() != EncryptedDocument::randomNonce());
    }

    void layoutOfTheDocument() {
        const QByteArray text(200, 'x');
        const QStringList lines =
            QString::fromLatin1(EncryptedDocument::seal(text, *keys, FixedNonce))
                .split(QStringLiteral("\r\n"));
        QCOMPARE(lines.last(), QString()); // every line ends in CR LF
        // The 8 characters of the marker, then 8 for S and 8 for C.
        QCOMPARE(lines[0].size(), 24);
        QVERIFY(lines[0].startsWith(QStringLiteral("[Secret]")));
        // 24 nonce + 200 text + 16 tag bytes stretch to 320 characters.
        QCOMPARE(lines.size(), 1 + 5 + 1);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(lines[i].size(), 70);
        // Four full lines take 280 of the 320 characters, which leaves 40.
        QCOMPARE(lines[5].size(), 40);
        for (const QString& line : lines)
            for (QChar c : line.mid(line.startsWith(QLatin1Char('[')) ? 8 : 0))
                QVERIFY(c >= QLatin1Char(';') && c <= QLatin1Char('z'));
    }

    void roundTrip_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("one character") << QByteArray("x");
        QTest::newRow("many lines, no final break")
            << QByteArray("0123456789\r\n").repeated(300) + "end";
    }
    void roundTrip() {
        QFETCH(QByteArray, text);
        // seal takes the keys as they are: those derived for the nonce of `document` also work
        // with FixedNonce, and split reads the nonce in use back from the text.
        const QString sealed = EncryptedDocument::seal(text, *keys, FixedNonce);
        QVERIFY(!sealed.contains(QStringLiteral("0123")));
        QCOMPARE(openedWithKeys(sealed), Status::Ok);
        const std::optional<EncryptedDocument::Parts> parts = EncryptedDocument::split(sealed);
        QCOMPARE(EncryptedDocument::open(*parts, *keys).bytes, text);
    }

    // Every one of the 192 random bits changes the cipher bytes, so two
    // encryptions never share a key stream.
    void everyNonceBitReachesTheCipher() {
        const QString reference = EncryptedDocument::seal(plain, *keys, FixedNonce);
        const QByteArray cipherPart = EncryptedDocument::split(reference)->sealed;
        // The keys stay the same, so a difference can come only from the nonce. Bit 13, for
        // example, is bit 5 of byte 1.
        for (int bit = 0; bit < EncryptedDocument::NonceBytes * 8; ++bit) {
            QByteArray nonce = FixedNonce;
            nonce[bit / 8] = char(nonce[bit / 8] ^ (1 << (bit % 8)));
            const QString other = EncryptedDocument::seal(plain, *keys, nonce);
            QVERIFY2(EncryptedDocument::split(other)->sealed != cipherPart,
                     qPrintable(QString::number(bit)));
        }
    }

    void twoEncryptionsDifferAndBothDecrypt() {
        const QString other = encrypted(plain, QStringLiteral("secret"));
        QVERIFY(other.left(24) != document.left(24));
        // The cipher text starts at 26, after the 24 characters of the first line and its CR LF.
        QVERIFY(other.mid(26, 40) != document.mid(26, 40));
        QCOMPARE(EncryptedDocument::decrypt(other, QStringLiteral("secret")).bytes, plain);
    }

    void wrongPasswords_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("case changed") << QStringLiteral("Secret");
        QTest::newRow("trailing space") << QStringLiteral("secret ");
        // Decryption has no special answer for an empty password: it is a wrong one like the
        // others.
        QTest::newRow("empty") << QString();
    }
    void wrongPasswords() {
        QFETCH(QString, password);
        const EncryptedDocument::Result result = EncryptedDocument::decrypt(document, password);
        QCOMPARE(result.status, Status::WrongPassword);
        QVERIFY(result.bytes.isEmpty());
    }

    void cipherLinesMayBeRewrapped_data() {
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<int>("width");
        // Width 0 means one single line; the empty break also leaves the document without a final
        // line end.
        QTest::newRow("joined") << QString() << 0;
        QTest::newRow("lines of 13") << QStringLiteral("\r\n") << 13;
        QTest::newRow("LF lines of 50, empty lines between") << QStringLiteral("\n\n") << 50;
    }
    void cipherLinesMayBeRewrapped() {
        QFETCH(QString, lineBreak);
        QFETCH(int, width);
        const QString cipher = QString::fromLatin1(EncryptedDocument::cipherText(document));
        QString rewrapped = EncryptedDocument::firstLine(document) + QStringLiteral("\r\n");
        // With width 0 the step is the full length, since a step of 0 would never end the loop,
        // and mid with -1 takes everything up to the end.
        for (int from = 0; from < cipher.size(); from += width ? width : int(cipher.size()))
            rewrapped += cipher.mid(from, width ? width : -1) + lineBreak;
        QCOMPARE(openedWithKeys(rewrapped), Status::Ok);
    }

    // One changed character anywhere in the cipher lines is found: the text
    // is never shown, altered or cut short.
    void everyChangedCipherCharacterIsDamage() {
        const QString longer = EncryptedDocument::seal(QByteArray(100, 'a'), *keys, FixedNonce);
        for (int at = 26; at < longer.size(); ++at) {
            // Line breaks are skipped because they have no neighbour in the alphabet: '\r' plus
            // one is a control character.
            if (longer[at] == QLatin1Char('\r') || longer[at] == QLatin1Char('\n'))
                continue;
            QVERIFY2(openedWithKeys(withNeighbour(longer, at)) == Status::Damaged,
                     qPrintable(QString::number(at)));
        }
    }

    // The first line is checked too: S against the nonce, C against the
    // password, both through the tag.
    // A changed C with the right password is damage, not a wrong password.
    void changedFirstLineIsNeverRead() {
        // Positions 8 to 15 hold S and 16 to 23 hold C. The keys are the right ones here, so the
        // expected status is Damaged in both halves.
        for (int at = 8; at < 24; ++at)
            QCOMPARE(openedWithKeys(withNeighbour(document, at)), Status::Damaged);
    }

    // The fuzz target's finding: S and C were compared as Latin-1, so any
    // character beyond it typed over a "?" of S passed, and the text opened.
    void characterBeyondLatin1InTheFirstLineIsDamage() {
        const QByteArray nonce("seed nonce with a mark 1"); // S holds a "?"
        const auto markKeys = EncryptedDocument::deriveKeys(QStringLiteral("secret"), nonce);
        QVERIFY(markKeys);
        const QString sealed = EncryptedDocument::seal(plain, *markKeys, nonce);
        // The first "?" has to lie in S, at 8 to 15; one found later would sit in C or the cipher
        // text and test something else.
        const int mark = int(sealed.indexOf(QLatin1Char('?')));
        QVERIFY(mark >= 8 && mark < 16);
        // U+0100 has no Latin-1 form and Qt usually converts such a character to "?", so a
        // comparison in Latin-1 would see no change. The rest of the text is intact and the
        // password is right, so nothing else can cause the damage.
        const QString damaged = QString(sealed).replace(mark, 1, QChar(0x0100));
        QVERIFY(!EncryptedDocument::split(damaged));
        QCOMPARE(EncryptedDocument::decrypt(damaged, QStringLiteral("secret")).status,
                 Status::Damaged);
    }

    void damagedCipherText_data() {
        // 24 + 300 + 16 bytes need more than 420 characters, which gives seven cipher lines to
        // delete and swap. `lines` has nine entries, the last being the empty string after the
        // final CR LF.
        const QString longer = EncryptedDocument::seal(QByteArray(300, 'a'), *keys, FixedNonce);
        const QStringList lines = longer.split(QStringLiteral("\r\n"));
        const QString first = lines[0] + QStringLiteral("\r\n");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << longer; // the reference: not damaged
        // Leaving out two entries drops that empty string and the last cipher line.
        QTest::newRow("last line deleted")
            << QStringList(lines.mid(0, lines.size() - 2)).join("\r\n") + "\r\n";
        // Takes off CR LF and one cipher character, then puts the line end back.
        QTest::newRow("last character deleted") << longer.left(longer.size() - 3) + "\r\n";
        QTest::newRow("second line deleted")
            << first + QStringList(lines.mid(2)).join(QStringLiteral("\r\n"));
        QTest::newRow("cipher lines deleted") << first;
        QTest::newRow("line appended") << longer + lines[1] + "\r\n";
        // Length and characters stay valid here; only the order is wrong.
        QTest::newRow("lines swapped")
            << first + lines[2] + "\r\n" + lines[1] + "\r\n" +
                   QStringList(lines.mid(3)).join(QStringLiteral("\r\n"));
        QTest::newRow("text typed after the cipher lines") << longer + QStringLiteral("Dear diary");
        QTest::newRow("character outside the alphabet")
            << QString(longer).replace(30, 1, QStringLiteral("|"));
        QTest::newRow("characters added") << QString(longer).insert(30, QStringLiteral("abc"));
        QTest::newRow("non-ASCII character typed in")
            << QString(longer).replace(30, 1, QChar(0x00E9));
        QTest::newRow("first line only, no line end") << lines[0];
    }
    void damagedCipherText() {
        QFETCH(QString, text);
        // The untouched text must open, which shows that the other rows fail because of their edit
        // alone.
        const bool whole = QByteArray(QTest::currentDataTag()) == "whole";
        QCOMPARE(openedWithKeys(text), whole ? Status::Ok : Status::Damaged);
    }

    // The whole road with the password, for damage found before and after
    // the password is stretched.
    void decryptReportsDamage_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("cipher character changed") << withNeighbour(document, 40);
        // The twelve characters are CR LF and the last ten of the cipher text.
        QTest::newRow("last line cut") << document.left(document.size() - 12) + "\r\n";
    }
    void decryptReportsDamage() {
        QFETCH(QString, text);
        const EncryptedDocument::Result result =
            EncryptedDocument::decrypt(text, QStringLiteral("secret"));
        QCOMPARE(result.status, Status::Damaged);
        QVERIFY(result.bytes.isEmpty());
    }
};

// No widgets are used, so this main creates a QCoreApplication and needs no display. The moc file
// is included because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_EncryptedDocument)
#include "tst_EncryptedDocument.moc"
