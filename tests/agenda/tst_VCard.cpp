/*
 * Checks the vCard reader, the line folding and the writer against each other and against sample
 * files. VCard::read() turns bytes into a ReadResult holding either contacts or an error text, so
 * tests of good files look at the error first and print it if there is one. The writer is tested
 * through the reader: a contact is written, read back and compared field by field. Nothing is
 * shared between the tests but the sample files, which are only read.
 */
#include "AgendaTestSupport.h"
#include "VCard.h"

#include <QTest>

using VCard::Contact;

class tst_VCard : public QObject {
    Q_OBJECT

private:
    // VANTU_TEST_DATA must be a string literal given at build time, as it is joined here to the
    // folder name by the compiler.
    static QByteArray fixture(const char* name) {
        return bytesOf(QStringLiteral(VANTU_TEST_DATA "/agenda/") + QLatin1String(name));
    }
    // The picture as plain bytes. The photo tests compare with it, so they prove that the reader
    // hands out the decoded image and not the text form in the card.
    static QByteArray redPng() { return fixture("red.png"); }

private slots:
    void phoneFileOfVersion21() {
        const VCard::ReadResult file = VCard::read(fixture("phone21.vcf"));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.contacts.size(), 2);
        const Contact& soren = file.contacts.at(0);
        QCOMPARE(soren.lastName, QStringLiteral("Jørgensen")); // quoted-printable Latin-1
        QCOMPARE(soren.firstName, QStringLiteral("Søren"));
        QCOMPARE(soren.company, QStringLiteral("Fjord Shipping A/S"));
        QCOMPARE(soren.cellular, QStringLiteral("+45 20 12 34 56"));
        QCOMPARE(soren.telephone, QStringLiteral("+45 33 12 34 56")); // the fax is left out
        QCOMPARE(soren.address, QStringLiteral("Nørregade 12"));      // quoted-printable UTF-8
        QCOMPARE(soren.city, QStringLiteral("København"));
        QCOMPARE(soren.postalCode, QStringLiteral("1165"));
        QCOMPARE(soren.country, QStringLiteral("Danmark"));
        QCOMPARE(soren.email, QStringLiteral("soren@example.dk"));
        // A soft line break joins the lines; the encoded CR LF is a line break.
        QCOMPARE(soren.memo, QStringLiteral("Meets on Tuesdays.\nBring the contract; call first."));
        QCOMPARE(soren.photo, redPng());
        // The type is kept in lower case, the same form writtenCardsReadBack() gives to the
        // writer.
        QCOMPARE(soren.photoType, QStringLiteral("png"));
        QCOMPARE(file.contacts.at(1).telephone, QStringLiteral("555-0100"));
    }

    void appleAndVersion4Cards() {
        const VCard::ReadResult file = VCard::read(fixture("apple30_40.vcf"));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.contacts.size(), 2);
        const Contact& s = file.contacts.at(0);
        QCOMPARE(s.lastName, QStringLiteral("O'Brien"));
        QCOMPARE(s.firstName, QStringLiteral("Siobhán"));
        QCOMPARE(s.company, QStringLiteral("Acme, Inc."));
        QCOMPARE(s.email, QStringLiteral("siobhan@example.ie")); // behind a group name
        QCOMPARE(s.cellular, QStringLiteral("+353 87 123 4567"));
        QCOMPARE(s.address, QStringLiteral("1 Main Street, Apt 2"));
        QCOMPARE(s.city, QStringLiteral("Dublin"));
        QCOMPARE(s.postalCode, QStringLiteral("D02 XY45"));
        QCOMPARE(s.country, QStringLiteral("Ireland"));
        QCOMPARE(s.webPage, QStringLiteral("https://example.ie/~siobhan"));
        QCOMPARE(s.memo,
                 QStringLiteral("First line\nSecond line with a comma, and a semicolon; end."));
        const Contact& t = file.contacts.at(1);
        QCOMPARE(t.lastName, QStringLiteral("山田"));
        QCOMPARE(t.firstName, QStringLiteral("太郎"));
        QCOMPARE(t.telephone, QStringLiteral("+81-3-1234-5678"));
        QCOMPARE(t.photo, redPng()); // a data: URI folded over several lines
    }

    void namesOfOneCard_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("firstName");
        // The parts of N are last name, first name, further names, title and suffix. The title
        // "Dr." is in neither expected name, and FN, although it comes first, is not used.
        QTest::newRow("N wins over FN, whatever the order")
            << QByteArray("FN:Dr. Ada King\r\nN:King;Ada;;Dr.;") << "King"
            << "Ada";
        // Without N the text is split at its last space: "Mary Ann" and "Evans".
        QTest::newRow("FN only: the last word is the last name")
            << QByteArray("FN:Mary Ann Evans") << "Evans"
            << "Mary Ann";
        // The byte FC is "ü" in Windows-1252 and is not valid UTF-8, so the name comes out right
        // only if CHARSET is obeyed.
        QTest::newRow("Windows-1252 quoted-printable")
            << QByteArray("N;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen")
            << "Müller"
            << "Jürgen";
        // The C++ literal puts a single backslash before the semicolon. That semicolon belongs to
        // the last name, and only the next one separates the first name.
        QTest::newRow("escaped semicolon stays in the name")
            << QByteArray("N:Smith\\;Jones;Pat") << "Smith;Jones"
            << "Pat";
    }
    void namesOfOneCard() {
        QFETCH(QByteArray, lines);
        QFETCH(QString, lastName);
        QFETCH(QString, firstName);
        // Each row is wrapped in a 3.0 card, also the one with quoted-printable text, an encoding
        // that belongs to version 2.1; the reader must accept it there too.
        const VCard::ReadResult file =
            VCard::read("BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "\r\nEND:VCARD\r\n");
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.contacts.at(0).lastName, lastName);
        QCOMPARE(file.contacts.at(0).firstName, firstName);
    }

    void damagedFilesAreRefusedWhole_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = fixture("phone21.vcf");
        // Keeps only the bytes before the last "TEL;HOME", so the card that held it never reaches
        // its END:VCARD.
        QTest::newRow("cut off") << whole.left(whole.lastIndexOf("TEL;HOME"))
                                 << "the file ends inside the card begun on line";
        QByteArray noEnd = whole;
        // Takes out the END between the two cards, so the second BEGIN comes while the first card
        // is still open.
        noEnd.replace("END:VCARD\r\nBEGIN", "BEGIN");
        QTest::newRow("missing END") << noEnd << "has no END:VCARD";
        QByteArray crOnly = whole;
        // replace() changes the array in place and returns it, hence the copy that is not const.
        QTest::newRow("CR line ends") << crOnly.replace("\r\n", "\r") << "carriage return alone";
        QTest::newRow("not a vCard")
            << QByteArray("Name,Phone\r\nAnna,555\r\n") << "it is not a vCard file";
    }
    void damagedFilesAreRefusedWhole() {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        const VCard::ReadResult file = VCard::read(data);
        // Only part of the message is compared, as it may go on, for instance with a line number.
        QVERIFY2(file.error.contains(reason), qPrintable(file.error));
        // Refused whole: in the "missing END" row the second card is complete, and still it is not
        // returned.
        QVERIFY(file.contacts.isEmpty());
    }

    void foldingKeepsCharactersWhole_data() {
        QTest::addColumn<QString>("value");
        // With the five bytes of "NOTE:" the long rows come to 205, 205, 275 and 165 bytes, so
        // each must be folded; "Anna" makes 9 and stays on one line.
        QTest::newRow("ASCII") << QString(200, QLatin1Char('x'));
        QTest::newRow("two-byte") << QString(100, QChar(0x00E9));
        // After "NOTE:" 70 of the 75 bytes are left, which neither three nor four divides evenly.
        // In this row and the next a fold at exactly 75 bytes would cut a character.
        QTest::newRow("three-byte") << QString(90, QChar(0x5C71));
        QTest::newRow("four-byte") << QStringLiteral("😀").repeated(40);
        QTest::newRow("short") << QStringLiteral("Anna");
    }
    void foldingKeepsCharactersWhole() {
        QFETCH(QString, value);
        const QByteArray line = "NOTE:" + value.toUtf8();
        const QByteArray folded = VCard::fold(line);
        QVERIFY(folded.endsWith("\r\n"));
        QByteArray joined;
        // The final CR LF is taken off first, so that split() yields no empty last piece. The
        // other pieces still end in CR, which the next line removes.
        for (const QByteArray& piece : folded.chopped(2).split('\n')) {
            QByteArray text = piece.endsWith('\r') ? piece.chopped(1) : piece;
            // The 75 bytes leave out the line end but include the space that begins a continuation
            // line.
            QVERIFY2(text.size() <= 75, text.constData());
            // Half a character decodes to the replacement character, which encodes to other bytes,
            // so the round trip would differ.
            QVERIFY(QString::fromUtf8(text).toUtf8() == text); // no character cut in two
            // The first piece is taken as it is; later ones lose the one leading byte that marks a
            // continuation.
            joined += joined.isEmpty() ? text : text.mid(1);
        }
        QCOMPARE(joined, line);
    }

    void writtenCardsReadBack_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("3.0") << int(VCard::Version::V3);
        QTest::newRow("4.0") << int(VCard::Version::V4);
    }
    void writtenCardsReadBack() {
        QFETCH(int, version);
        Contact c;
        // Semicolon, backslash and comma have a meaning in a card, so the names come back
        // unchanged only if the writer escapes them and the reader undoes it. The web address
        // holds a comma and a semicolon too.
        c.lastName = QStringLiteral("Łukasiewicz; \\ Jr.");
        c.firstName = QStringLiteral("Ján, Ďuro");
        c.company = QStringLiteral("Фирма");
        c.address = QStringLiteral("Main St. 1");
        c.city = QStringLiteral("Kraków");
        c.postalCode = QStringLiteral("30-001");
        c.country = QStringLiteral("Polska");
        c.telephone = QStringLiteral("+48 12 000");
        c.cellular = QStringLiteral("+48 600 000");
        c.email = QStringLiteral("jan@example.pl");
        c.webPage = QStringLiteral("https://example.pl/a,b;c");
        c.memo =
            QStringLiteral("Line one\nLine two, with; signs \\ and ") + QString(80, QChar(0x4E2D));
        c.photo = redPng();
        c.photoType = QStringLiteral("png");
        // The cast turns the data column's int back into the version; the reader is not told which
        // one was written.
        const QByteArray data = VCard::write({c}, VCard::Version(version));
        const VCard::ReadResult back = VCard::read(data);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(back.contacts.size(), 1);
        const Contact& r = back.contacts.at(0);
        QCOMPARE(r.lastName, c.lastName);
        QCOMPARE(r.firstName, c.firstName);
        QCOMPARE(r.company, c.company);
        QCOMPARE(r.address, c.address);
        QCOMPARE(r.city, c.city);
        QCOMPARE(r.postalCode, c.postalCode);
        QCOMPARE(r.country, c.country);
        QCOMPARE(r.telephone, c.telephone);
        QCOMPARE(r.cellular, c.cellular);
        QCOMPARE(r.email, c.email);
        QCOMPARE(r.webPage, c.webPage);
        QCOMPARE(r.memo, c.memo);
        QCOMPARE(r.photo, c.photo);
        QCOMPARE(r.photoType, c.photoType);
    }

    void photosOverTheCapAreLeftOut() {
        // The cap is passed by 3000 bytes counted on the decoded picture; its base64 text in the
        // card is about a third longer.
        const QByteArray big(VCard::MaxPhotoBytes + 3000, 'x');
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Big;Photo\r\nPHOTO;ENCODING=b;"
                                "TYPE=JPEG:" +
                                big.toBase64() + "\r\nEND:VCARD\r\n";
        const VCard::ReadResult file = VCard::read(card);
        // Only the photo is dropped: the contact itself is kept, and the flag tells this case from
        // a card that has no photo.
        QCOMPARE(file.contacts.size(), 1);
        QVERIFY(file.contacts.at(0).photo.isEmpty());
        QVERIFY(file.contacts.at(0).photoTooLarge);
    }
};

QTEST_MAIN(tst_VCard)
#include "tst_VCard.moc"
