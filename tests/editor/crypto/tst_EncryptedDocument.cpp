#include "Cipher.h"
#include "EncryptedDocument.h"

#include <QDateTime>
#include <QLocale>
#include <QtTest>

using EncryptedDocument::Status;

namespace {

const QByteArray Nonce16 = QByteArray::fromHex("00112233445566778899aabbccddeeff");

QString encrypted(const QByteArray& plain, const QString& password,
                  const QByteArray& random = Nonce16) {
    const QString nonce = EncryptedDocument::nonceText(
        QDateTime(QDate(2026, 12, 15), QTime(12, 34, 56, 500)), random);
    const EncryptedDocument::Result result = EncryptedDocument::encrypt(plain, password, nonce);
    [&] { QCOMPARE(result.status, Status::Ok); }();
    return QString::fromLatin1(result.bytes);
}

} // namespace

class tst_EncryptedDocument : public QObject {
    Q_OBJECT

    const QByteArray plain = QStringLiteral("Zoë — 東京 ✓\r\nsecond line\r\n").toUtf8();

private slots:
    void hashIsEightAlphabetCharacters() {
        const QByteArray value = EncryptedDocument::Hash("12/15/26 45296.5").value();
        QCOMPARE(value.size(), 8);
        for (char c : value)
            QVERIFY(c >= ';' && c <= 'z');
        QCOMPARE(EncryptedDocument::Hash("12/15/26 45296.5").value(), value);
        QVERIFY(EncryptedDocument::Hash("12/15/26 45296.6").value() != value);
    }

    // Documents written before must stay readable: the generator, the salts
    // and the format are fixed.
    void knownDocumentStaysReadable() {
        const QByteArray document = "[Secret]MzTvrO@oVr]JnQzi\r\n"
                                    "VbRubWMmeVc^Cr?C`JZIAlifiuBhjFBDTHz]EAK\r\n";
        const QByteArray text = QStringLiteral("Zoë — 東京 ✓\r\nline two").toUtf8();
        QCOMPARE(EncryptedDocument::Hash("604821").value(), QByteArray("CeibpbbR"));
        const EncryptedDocument::Result written = EncryptedDocument::encrypt(
            text, "pass word", "15/12/2026 45296.5 00112233445566778899aabbccddeeff");
        QCOMPARE(written.bytes, document);
        const EncryptedDocument::Result read =
            EncryptedDocument::decrypt(QString::fromLatin1(document), "pass word");
        QCOMPARE(read.status, Status::Ok);
        QCOMPARE(read.bytes, text);
    }

    void nonceTextHoldsDateSecondsAndRandomHex() {
        const QDateTime now(QDate(2026, 12, 15), QTime(12, 34, 56, 500));
        QCOMPARE(EncryptedDocument::nonceText(now, Nonce16),
                 QLocale().toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" 45296.5") +
                     QStringLiteral("00112233445566778899aabbccddeeff"));
        QCOMPARE(EncryptedDocument::randomBytes().size(), 16);
        QVERIFY(EncryptedDocument::randomBytes() != EncryptedDocument::randomBytes());
    }

    void layoutOfTheDocument() {
        const QByteArray text(200, 'x');
        const QStringList lines = encrypted(text, "pw").split(QStringLiteral("\r\n"));
        QCOMPARE(lines.last(), QString()); // every line ends in CR LF
        QCOMPARE(lines[0].size(), 24);
        QVERIFY(lines[0].startsWith(QStringLiteral("[Secret]")));
        // 200 bytes stretch to 267 characters: 3 lines of 70 and one of 57.
        QCOMPARE(lines.size(), 1 + 4 + 1);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(lines[i].size(), 70);
        QCOMPARE(lines[4].size(), 57);
        QCOMPARE(lines[0].mid(16),
                 QString::fromLatin1(
                     EncryptedDocument::Hash(lines[0].mid(8, 8).toLatin1() + "pw").value()));
    }

    void roundTrip_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("outside Windows-1252, CR LF") << plain;
        QTest::newRow("one character") << QByteArray("x");
        QTest::newRow("two lines, no final break") << QByteArray("a\r\nb");
        QTest::newRow("many lines") << QByteArray("0123456789\r\n").repeated(300);
    }
    void roundTrip() {
        QFETCH(QByteArray, text);
        const QString document = encrypted(text, "pass word");
        QVERIFY(!document.contains(QStringLiteral("second")));
        const EncryptedDocument::Result back = EncryptedDocument::decrypt(document, "pass word");
        QCOMPARE(back.status, Status::Ok);
        QCOMPARE(back.bytes, text);
    }

    void twoEncryptionsDifferAndBothDecrypt() {
        const QString one = encrypted(plain, "pw", EncryptedDocument::randomBytes());
        const QString two = encrypted(plain, "pw", EncryptedDocument::randomBytes());
        QVERIFY(one.left(16) != two.left(16));
        QVERIFY(one.mid(26, 40) != two.mid(26, 40));
        QCOMPARE(EncryptedDocument::decrypt(one, "pw").bytes, plain);
        QCOMPARE(EncryptedDocument::decrypt(two, "pw").bytes, plain);
    }

    // The document carries its first line: without the password it must not open.
    void firstLineAloneIsNoKey() {
        const QString document = encrypted(plain, "pw");
        Cipher cipher;
        cipher.setKeyString(EncryptedDocument::firstLine(document).toLatin1());
        cipher.setText(EncryptedDocument::cipherText(document));
        QVERIFY(cipher.Shrink());
        cipher.DoXor();
        QCOMPARE(cipher.Text().size(), plain.size());
        QVERIFY(cipher.Text() != plain);
    }

    void wrongPasswords_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("other") << QStringLiteral("secrets");
        QTest::newRow("empty") << QString();
        QTest::newRow("case changed") << QStringLiteral("Secret");
        QTest::newRow("trailing space") << QStringLiteral("secret ");
    }
    void wrongPasswords() {
        QFETCH(QString, password);
        const EncryptedDocument::Result result =
            EncryptedDocument::decrypt(encrypted(plain, "secret"), password);
        QCOMPARE(result.status, Status::WrongPassword);
        QVERIFY(result.bytes.isEmpty());
    }

    void cipherLinesMayBeRewrapped_data() {
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<int>("width");
        QTest::newRow("joined") << QString() << 0;
        QTest::newRow("lines of 13") << QStringLiteral("\r\n") << 13;
        QTest::newRow("LF lines of 50, empty lines between") << QStringLiteral("\n\n") << 50;
    }
    void cipherLinesMayBeRewrapped() {
        QFETCH(QString, lineBreak);
        QFETCH(int, width);
        const QByteArray text = QByteArray("0123456789\r\n").repeated(30);
        const QString document = encrypted(text, "pw");
        const QString cipher = QString::fromLatin1(EncryptedDocument::cipherText(document));
        QString rewrapped = EncryptedDocument::firstLine(document) + QStringLiteral("\r\n");
        for (int from = 0; from < cipher.size(); from += width ? width : int(cipher.size()))
            rewrapped += cipher.mid(from, width ? width : -1) + lineBreak;
        const EncryptedDocument::Result back = EncryptedDocument::decrypt(rewrapped, "pw");
        QCOMPARE(back.status, Status::Ok);
        QCOMPARE(back.bytes, text);
    }

    void damagedCipherText_data() {
        QTest::addColumn<int>("damage");
        QTest::newRow("text typed after the cipher lines") << 0;
        QTest::newRow("cipher lines deleted") << 1;
        QTest::newRow("character outside the alphabet") << 2;
        QTest::newRow("characters added") << 3;
        QTest::newRow("non-ASCII character typed in") << 4;
    }
    void damagedCipherText() {
        QFETCH(int, damage);
        QString document = encrypted(QByteArray("short text"), "pw");
        const QString first = EncryptedDocument::firstLine(document);
        switch (damage) {
        case 0:
            document += QStringLiteral("Dear diary");
            break;
        case 1:
            document = first + QStringLiteral("\r\n");
            break;
        case 2:
            document[30] = QLatin1Char('|');
            break;
        case 3:
            document.insert(30, QStringLiteral("abc"));
            break;
        case 4:
            document[30] = QChar(0x00E9);
            break;
        }
        const EncryptedDocument::Result result = EncryptedDocument::decrypt(document, "pw");
        QCOMPARE(result.status, Status::Damaged);
        QVERIFY(result.bytes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_EncryptedDocument)
#include "tst_EncryptedDocument.moc"
