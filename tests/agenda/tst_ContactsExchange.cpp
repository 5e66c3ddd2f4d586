/*
 * Imports vCard files into an agenda's phonebook table, exports them again and checks the rows,
 * the picture folder and the import summary. A test starts from its own AgendaFixture and a
 * Connection on that file, so none depends on what another one stored. Cards go in through
 * importFile or importData, and posts() turns the table into text rows that can be compared in one
 * step. The export is checked twice: by importing it into a second agenda, and by reading it with
 * the Python library vobject.
 */
#include "AgendaTestSupport.h"
#include "ContactsExchange.h"
#include "ExchangeTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class tst_ContactsExchange : public QObject {
    Q_OBJECT

private:
    // VANTU_TEST_DATA has to be a string literal macro, since it is joined to the folder name at
    // compile time.
    static QString fixturePath(const char* name) {
        return QStringLiteral(VANTU_TEST_DATA "/agenda/") + QLatin1String(name);
    }
    // "Last|First|Email|Memo|photo bytes" per post, by last name.
    static QStringList posts(Connection& cn) {
        // Company and City follow the photo size, so a row has seven fields; "Smith|Anna|||0||" is
        // a post with two names and nothing else.
        Statement q(cn.handle(), QStringLiteral("SELECT LastName, FirstName, Email, Memo, Photo, "
                                                "Company, City FROM tblPhonebook ORDER BY "
                                                "LastName, FirstName"));
        QStringList rows;
        // The photo is given as the byte count of the file its column points to, not as the path,
        // because the path differs from one agenda folder to the next. A NULL photo gives 0 and no
        // file is read.
        while (q.step())
            rows << QStringList{q.column(0).toString(),
                                q.column(1).toString(),
                                q.column(2).toString(),
                                q.column(3).toString(),
                                QString::number(q.column(4).isValid()
                                                    ? bytesOf(q.column(4).toString()).size()
                                                    : 0),
                                q.column(5).toString(),
                                q.column(6).toString()}
                        .join(QLatin1Char('|'));
        return rows;
    }
    static int postCount(Connection& cn) {
        return cn.scalar(QStringLiteral("SELECT count(*) FROM tblPhonebook")).toInt();
    }

private slots:
    void importAddsTheCardsAndSkipsDuplicates() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        const QString photos = agenda.dir.filePath(QStringLiteral("photos"));
        // The photos folder lies in the fixture's own directory and is not created here.
        ImportSummary first = ContactsExchange::importFile(cn, fixturePath("phone21.vcf"), photos);
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        QCOMPARE(first.imported(), 2);
        // Two cards come from this file and two from the one before, which makes the four posts
        // below.
        first = ContactsExchange::importFile(cn, fixturePath("apple30_40.vcf"), photos);
        QCOMPARE(first.imported(), 2);
        QCOMPARE(
            posts(cn),
            QStringList({
                "Jørgensen|Søren|soren@example.dk|Meets on Tuesdays.\nBring the contract; call "
                "first.|74|Fjord Shipping A/S|København",
                "O'Brien|Siobhán|siobhan@example.ie|First line\nSecond line with a comma, and a "
                "semicolon; end.|0|Acme, Inc.|Dublin",
                "Smith|Anna|||0||",
                "山田|太郎|taro@example.jp||74||",
            }));
        // The same picture is stored once.
        QCOMPARE(QDir(photos).entryList(QDir::Files).size(), 1);

        // The second import of a file finds both its cards in the book and adds nothing.
        const ImportSummary again =
            ContactsExchange::importFile(cn, fixturePath("phone21.vcf"), photos);
        QCOMPARE(again.imported(), 0);
        QCOMPARE(again.skipped(QStringLiteral("already in the book")), 2);
        // The caller passes the singular and the plural noun; a count of 0 takes the plural.
        QCOMPARE(again.text(QStringLiteral("contact"), QStringLiteral("contacts")),
                 QStringLiteral("0 contacts imported, 2 skipped: 2 already in the book."));
        QCOMPARE(postCount(cn), 4);
    }

    void damagedOrCancelledImportLeavesTheBook() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        const QString photos = agenda.dir.filePath(QStringLiteral("photos"));
        QByteArray cut = bytesOf(fixturePath("phone21.vcf"));
        // Without its last 12 bytes the data stops before the final card is complete, and the
        // import has to report that.
        cut.chop(12);
        ImportSummary summary = ContactsExchange::importData(cn, cut, photos);
        QVERIFY(summary.error.contains(QStringLiteral("cut off")));
        // The progress callback returns false at its first call, which cancels the import. The
        // data is whole this time, so nothing but the callback can stop it.
        summary = ContactsExchange::importData(cn, bytesOf(fixturePath("phone21.vcf")), photos,
                                               [](qint64, qint64) { return false; });
        QVERIFY(summary.cancelled);
        QCOMPARE(postCount(cn), 0);
        // Neither attempt may leave a picture behind: the folder is missing or empty.
        QVERIFY(!QFileInfo::exists(photos) || QDir(photos).isEmpty());
    }

    void longTextsAreCutToTheBoxes() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        // A last name of 60 letters and a note of 260 are both 10 over their limits of 50 and 250,
        // so 10 + 10 = 20 characters are reported as cut.
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + QByteArray(60, 'L') +
                                ";Ann\r\nNOTE:" + QByteArray(260, 'n') + "\r\nEND:VCARD\r\n";
        // The card has no picture, so no photo folder is given.
        const ImportSummary summary = ContactsExchange::importData(cn, card, QString());
        QCOMPARE(posts(cn), QStringList{QString(50, QLatin1Char('L')) + "|Ann||" +
                                        QString(250, QLatin1Char('n')) + "|0||"});
        QCOMPARE(summary.cutCharacters(), 20);
    }

    void exportThenImportGivesTheSameContacts() {
        AgendaFixture source;
        Connection from(source.path);
        const QString photos = source.dir.filePath(QStringLiteral("photos"));
        ContactsExchange::importFile(from, fixturePath("phone21.vcf"), photos);
        ContactsExchange::importFile(from, fixturePath("apple30_40.vcf"), photos);
        const QString file = source.dir.filePath(QStringLiteral("book.vcf"));
        int written = 0;
        // The id 0 exports the whole book; an empty string returned means no error.
        QCOMPARE(ContactsExchange::exportFile(from, 0, file, &written), QString());
        QCOMPARE(written, 4);

        AgendaFixture target;
        Connection to(target.path);
        const ImportSummary summary =
            ContactsExchange::importFile(to, file, target.dir.filePath(QStringLiteral("photos")));
        QVERIFY2(summary.error.isEmpty(), qPrintable(summary.error));
        // The rows can be equal although the pictures lie in two folders, because posts() compares
        // photo sizes.
        QCOMPARE(posts(to), posts(from));
        QCOMPARE(ContactsExchange::readContacts(to).size(), 4);

        // One post alone.
        const qint64 id =
            from.scalar(QStringLiteral("SELECT id FROM tblPhonebook WHERE LastName = 'Smith'"))
                .toLongLong();
        // An id other than 0 exports that post alone. The same file name is used again, so a count
        // of one BEGIN:VCARD also shows that the four earlier cards were replaced, not added to.
        QCOMPARE(ContactsExchange::exportFile(from, id, file, &written), QString());
        QCOMPARE(written, 1);
        QCOMPARE(bytesOf(file).count("BEGIN:VCARD"), 1);
    }

    // An independent vCard reader guards against an error that import and export share and that a
    // round trip would hide.
    void exportedFileIsReadByVobject() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        ContactsExchange::importFile(cn, fixturePath("phone21.vcf"),
                                     agenda.dir.filePath(QStringLiteral("photos")));
        ContactsExchange::importFile(cn, fixturePath("apple30_40.vcf"),
                                     agenda.dir.filePath(QStringLiteral("photos")));
        const QString file = agenda.dir.filePath(QStringLiteral("book.vcf"));
        QCOMPARE(ContactsExchange::exportFile(cn, 0, file), QString());
        // The note is printed with repr, so a line break inside it shows as \n and a card stays on
        // one output line. Cards without a photo or note print 0 and an empty text.
        const QString script = QStringLiteral(
            "import sys, vobject\n"
            "for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
            "    photo = len(card.photo.value) if 'photo' in card.contents else 0\n"
            "    note = repr(card.note.value) if 'note' in card.contents else ''\n"
            "    print(card.n.value.family, card.n.value.given, card.fn.value, photo, note)\n");
        // After the family and given names comes the formatted name, given name first. A card
        // without a note ends in a space, since print still puts a separator before the empty
        // text.
        QCOMPARE(vobjectOutput(script, file),
                 QStringLiteral("Jørgensen Søren Søren Jørgensen 74 'Meets on Tuesdays.\\nBring "
                                "the contract; call first.'\n"
                                "O'Brien Siobhán Siobhán O'Brien 0 'First line\\nSecond line "
                                "with a comma, and a semicolon; end.'\n"
                                "Smith Anna Anna Smith 0 \n"
                                "山田 太郎 太郎 山田 74 \n"));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(tst_ContactsExchange)
#include "tst_ContactsExchange.moc"
