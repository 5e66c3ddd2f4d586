/*
 * Runs RecordSet against SQLite agendas and checks what it reads, where its cursor stands and what
 * reaches the file. The usual path is a new fixture, a Connection on its path, some rows put in
 * directly and then a set opened on a query. Results are read through the set, or with scalar() on
 * a connection, which goes round the set to the stored data. Edits collect in setValue() until
 * update() or a move writes them or cancelUpdate() drops them. Fields are addressed by position,
 * so the numbers rest on the column order checked near the end.
 */
#include "AgendaTestSupport.h"
#include "Connection.h"
#include "DbError.h"
#include "RecordSet.h"

#include <QDate>
#include <QTest>
#include <QTime>

#include <functional>

// Asserts that `action` throws DbError with `number`.
#define QVERIFY_DB_ERROR(action, expected)                                                         \
    do {                                                                                           \
        int caught = 0;                                                                            \
        try {                                                                                      \
            action;                                                                                \
        } catch (const DbError& e) {                                                               \
            caught = e.number;                                                                     \
            QVERIFY(!e.description.isEmpty());                                                     \
        }                                                                                          \
        QCOMPARE(caught, expected);                                                                \
    } while (false)

// The tests share nothing but the query text; each builds its own data and can run alone or in any
// order.
class tst_RecordSet : public QObject {
    Q_OBJECT

private:
    // Sorted by LastName, so positions in the set follow the alphabet and not the order in which a
    // test inserts its rows.
    QString bookQuery = QStringLiteral("SELECT * FROM tblPhonebook ORDER BY LastName");

    // Writes through the connection and not through a set, so a set that is already open does not
    // learn of the new row. The engine assigns the id, and a company left out is stored as null.
    void addPost(Connection& cn, const QVariant& last, const QVariant& first,
                 const QVariant& company = QVariant()) {
        cn.execute(QStringLiteral("INSERT INTO tblPhonebook (LastName, FirstName, Company) "
                                  "VALUES (?1, ?2, ?3)"),
                   {last, first, company});
    }

private slots:
    void emptySetHasNoCurrentRecord() {
        AgendaFixture agenda;
        QVERIFY(agenda.ok());
        Connection cn(agenda.path);
        RecordSet rs;
        rs.open(cn, bookQuery);
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 0);
        // With no records, both ends are true at once.
        QVERIFY(rs.bof());
        QVERIFY(rs.eof());
        QCOMPARE(rs.fieldCount(), 14);
        // The macro starts from 0, so an action that throws nothing fails as 0 against the
        // expected number. An exception of another type is not caught by it and fails the test.
        QVERIFY_DB_ERROR(rs.moveFirst(), DbError::NoCurrentRecord);
        QVERIFY_DB_ERROR(rs.moveLast(), DbError::NoCurrentRecord);
        // Even position 0 is refused, as the set has no first record.
        QVERIFY_DB_ERROR(rs.move(0), DbError::NoCurrentRecord);
        QVERIFY_DB_ERROR(rs.moveNext(), DbError::NoCurrentRecord);
        QVERIFY_DB_ERROR(rs.value(1), DbError::NoCurrentRecord);
        QVERIFY_DB_ERROR(rs.bookmark(), DbError::NoCurrentRecord);
    }

    void readsInQueryOrderByPosition() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        addPost(cn, "Smith", "Ann", "Acme");
        addPost(cn, "Adams", "Bob");
        addPost(cn, "Moore", QVariant(), "  ");
        RecordSet rs;
        rs.open(cn, bookQuery);
        // Sorted, the rows are Adams, Moore and Smith at positions 0, 1 and 2.
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.fieldName(1), QStringLiteral("LastName"));
        QCOMPARE(rs.fieldName(13), QStringLiteral("Memo"));
        QCOMPARE(rs.position(), 0);
        QCOMPARE(rs.text(1), QStringLiteral("Adams"));
        QVERIFY(rs.isNull(3));
        // text() cannot tell a null from an empty string; isNull() has to be asked for that.
        QCOMPARE(rs.text(3), QString()); // null reads as empty text
        QVERIFY(rs.text(3) + QStringLiteral("x") == QStringLiteral("x"));
        rs.moveNext();
        QCOMPARE(rs.text(1), QStringLiteral("Moore"));
        QCOMPARE(rs.text(2), QString());
        // Blanks come back as they were stored, without trimming.
        QCOMPARE(rs.text(3), QStringLiteral("  "));
        rs.moveLast();
        QCOMPARE(rs.text(1), QStringLiteral("Smith"));
        QCOMPARE(rs.text(3), QStringLiteral("Acme"));
        // The 14 fields are numbered 0 to 13, so 14 is the first position past the end.
        QVERIFY_DB_ERROR(rs.value(14), DbError::ItemNotFound);
        QVERIFY_DB_ERROR(rs.value(-1), DbError::ItemNotFound);
    }

    void movesAndEnds() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        for (const char* name : {"A", "B", "C", "D"})
            addPost(cn, name, "x");
        RecordSet rs;
        rs.open(cn, bookQuery);
        rs.move(2);
        QCOMPARE(rs.text(1), QStringLiteral("C"));
        // move() counts from the first record, not from the current one: after move(2) stood on C,
        // move(0) goes to A. A relative move by 0 would have stayed on C.
        rs.move(0);
        QCOMPARE(rs.text(1), QStringLiteral("A"));
        // Stepping back from the first record is allowed and leaves the cursor before it, at -1.
        // Only a further step back is an error, and moveNext() returns to A.
        rs.movePrevious();
        QVERIFY(rs.bof());
        QVERIFY(!rs.eof());
        QCOMPARE(rs.position(), -1);
        QVERIFY_DB_ERROR(rs.movePrevious(), DbError::NoCurrentRecord);
        QVERIFY_DB_ERROR(rs.text(1), DbError::NoCurrentRecord);
        rs.moveNext();
        QCOMPARE(rs.text(1), QStringLiteral("A"));
        rs.moveLast();
        rs.moveNext();
        QVERIFY(rs.eof());
        QVERIFY_DB_ERROR(rs.moveNext(), DbError::NoCurrentRecord);
        rs.movePrevious();
        QCOMPARE(rs.text(1), QStringLiteral("D"));
        // A target beyond the four records ends at eof without an error, unlike moveNext() when
        // the set is already at eof.
        rs.move(10);
        QVERIFY(rs.eof());
    }

    void keySetIsFixedUntilRequery() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        addPost(cn, "A", "x");
        RecordSet rs;
        rs.open(cn, bookQuery);
        // Added after the set was opened, so the set still counts one record and moveLast() stays
        // on A. requery() picks up B and goes back to position 0.
        addPost(cn, "B", "y");
        QCOMPARE(rs.recordCount(), 1);
        rs.moveLast();
        QCOMPARE(rs.text(1), QStringLiteral("A"));
        rs.requery();
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.position(), 0);
    }

    void addNewUpdateDelete() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        addPost(cn, "B", "x");
        RecordSet rs;
        // The lock type makes the set writable; without it addNew() and setValue() are refused, as
        // readOnlyAndClosedSetsRefuse shows.
        rs.open(cn, bookQuery, {}, LockType::Optimistic);
        rs.addNew();
        QVERIFY(!rs.eof());
        rs.setValue(1, QStringLiteral("A"));
        rs.setValue(2, QStringLiteral("new"));
        rs.update();
        // The new record joins the end of the set and stays current.
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.position(), 1);
        QCOMPARE(rs.text(1), QStringLiteral("A"));
        // The id was never set here: the engine assigned it, and the set has it after update().
        QVERIFY(rs.value(0).toLongLong() > 0);

        // Goes to B, since the new A stands last until the next requery in spite of the query's
        // order.
        rs.moveFirst();
        rs.setValue(3, QStringLiteral("Firm"));
        rs.setValue(2, QVariant()); // back to null
        rs.update();
        QCOMPARE(rs.text(3), QStringLiteral("Firm"));
        QVERIFY(rs.isNull(2));
        // Asks the database itself, where IS NULL would not match an empty string.
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblPhonebook WHERE "
                                          "FirstName IS NULL AND Company = 'Firm'"))
                     .toInt(),
                 1);

        // Sorts the set afresh: A moves to position 0 and B to 1, so the first delete takes A and
        // leaves B current.
        rs.requery();
        QCOMPARE(rs.text(1), QStringLiteral("A"));
        rs.deleteCurrent();
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(1), QStringLiteral("B")); // the next record became current
        rs.deleteCurrent();
        // With no next record to take its place, deleting the last one leaves the set at its end.
        QVERIFY(rs.eof());
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblPhonebook")).toInt(), 0);
        QVERIFY_DB_ERROR(rs.deleteCurrent(), DbError::NoCurrentRecord);
    }

    // Two programs on one agenda: a write to a record that the other changed or
    // deleted since it was read is refused, and nothing is written.
    void writesRefusedAfterAnotherChange_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("otherDeletes");
        // The four rows are every pairing of the own write, an update or a delete, with the other
        // program's change or delete.
        QTest::newRow("update after a change") << false << false;
        QTest::newRow("delete after a change") << true << false;
        QTest::newRow("update after a delete") << false << true;
        QTest::newRow("delete after a delete") << true << true;
    }

    void writesRefusedAfterAnotherChange() {
        QFETCH(bool, deleting);
        QFETCH(bool, otherDeletes);
        AgendaFixture agenda;
        Connection mine(agenda.path);
        Connection other(agenda.path);
        addPost(mine, "Adams", "Bo", "Old firm");
        RecordSet rs;
        rs.open(mine, bookQuery, {}, LockType::Optimistic);
        // Changes Company while the set is about to write FirstName: a change to a different field
        // of the record is a conflict too.
        other.execute(otherDeletes ? QStringLiteral("DELETE FROM tblPhonebook")
                                   : QStringLiteral("UPDATE tblPhonebook SET Company = 'New'"));
        if (deleting) {
            QVERIFY_DB_ERROR(rs.deleteCurrent(), 3197);
        } else {
            rs.setValue(2, QStringLiteral("Bob"));
            QVERIFY_DB_ERROR(rs.update(), 3197);
            // The refused edit is still pending, and pending edits are written on a move, so it is
            // dropped before the set is used again.
            rs.cancelUpdate();
        }
        // Counts through the other connection: its own delete or update stands, and the refused
        // write has neither removed nor brought back a record.
        QCOMPARE(other.scalar(QStringLiteral("SELECT count(*) FROM tblPhonebook")).toInt(),
                 otherDeletes ? 0 : 1);
        if (otherDeletes)
            return;
        // "Bo" is the first name as it was and "New" the other program's company, so the refused
        // update wrote no part of the record.
        QCOMPARE(other.scalar(QStringLiteral("SELECT FirstName || Company FROM tblPhonebook"))
                     .toString(),
                 QStringLiteral("BoNew"));
        // Read again, the record can be written.
        rs.requery();
        rs.setValue(2, QStringLiteral("Bob"));
        rs.update();
        QCOMPARE(other.scalar(QStringLiteral("SELECT FirstName || Company FROM tblPhonebook"))
                     .toString(),
                 QStringLiteral("BobNew"));
    }

    // The set's own writes are what it has read: writing twice is no conflict,
    // whatever form the engine stored the values in.
    void ownWritesAreNoConflict() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        RecordSet rs;
        rs.open(cn, QStringLiteral("SELECT * FROM tblCal"), {}, LockType::Optimistic);
        rs.addNew();
        // The values go in as a date, a time, a truth value and a number, while
        // datesAndTimesAreStoredAsText shows that the first two come back as text. If the set
        // compared the record with the values as given and not as stored, the next update() would
        // look like a conflict.
        rs.setValue(1, QDate(2026, 12, 17));
        rs.setValue(2, QTime(9, 30));
        rs.setValue(5, true);
        rs.setValue(4, 12.5);
        rs.update();
        rs.setValue(3, QStringLiteral("First"));
        rs.update();
        rs.setValue(3, QStringLiteral("Second"));
        rs.update();
        // Three updates and this delete follow each other without a requery; a DbError from any of
        // them would fail the test.
        rs.deleteCurrent();
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblCal")).toInt(), 0);
    }

    void deleteTouchesOnlyTheCurrentRecord() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        addPost(cn, "Same", "a");
        addPost(cn, "Same", "b");
        RecordSet rs;
        rs.open(cn, bookQuery, {}, LockType::Optimistic);
        // Both rows have the same LastName, so a delete that matched on the name would take two
        // and leave a count of 0.
        rs.deleteCurrent();
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblPhonebook")).toInt(), 1);
    }

    void movingAwayWritesPendingChanges() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        addPost(cn, "A", "x");
        addPost(cn, "B", "y");
        RecordSet rs;
        rs.open(cn, bookQuery, {}, LockType::Optimistic);
        rs.setValue(2, QStringLiteral("changed"));
        // No update() is called: the move itself writes the pending change to A before B becomes
        // current.
        rs.moveNext();
        QCOMPARE(cn.scalar(QStringLiteral("SELECT FirstName FROM tblPhonebook WHERE LastName='A'"))
                     .toString(),
                 QStringLiteral("changed"));
        rs.setValue(2, QStringLiteral("dropped"));
        // Here the edit to B is dropped, and the field reads "y" again.
        rs.cancelUpdate();
        QCOMPARE(rs.text(2), QStringLiteral("y"));
    }

    void bookmarksBringBackTheRecord() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        for (const char* name : {"A", "B", "C"})
            addPost(cn, name, "x");
        RecordSet rs;
        rs.open(cn, bookQuery, {}, LockType::Optimistic);
        rs.move(1);
        // Taken on B at position 1. It stands for the record and not for the position, so it
        // survives both the rename to Z and the new sort: the order becomes A, C, Z and the record
        // is found at 2.
        RecordSet::Bookmark mark = rs.bookmark();
        rs.setValue(1, QStringLiteral("Z"));
        rs.update();
        rs.moveFirst();
        rs.setBookmark(mark);
        QCOMPARE(rs.text(1), QStringLiteral("Z"));
        rs.requery(); // now sorted last, found by its bookmark
        rs.setBookmark(mark);
        QCOMPARE(rs.position(), 2);
        // A value that belongs to no record in the set is refused.
        QVERIFY_DB_ERROR(rs.setBookmark(-99), DbError::NoCurrentRecord);
    }

    void readOnlyAndClosedSetsRefuse() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        addPost(cn, "A", "x");
        RecordSet rs;
        // Opened without a lock type, which makes the set read-only.
        rs.open(cn, bookQuery);
        QVERIFY_DB_ERROR(rs.setValue(1, QStringLiteral("B")), DbError::NotUpdatable);
        QVERIFY_DB_ERROR(rs.addNew(), DbError::NotUpdatable);
        QVERIFY_DB_ERROR(rs.deleteCurrent(), DbError::NotUpdatable);
        rs.close();
        QVERIFY(!rs.isOpen());
        // Once closed, the set refuses even the count with ObjectClosed.
        QVERIFY_DB_ERROR(rs.recordCount(), DbError::ObjectClosed);
        QVERIFY_DB_ERROR(rs.moveFirst(), DbError::ObjectClosed);
        rs.close(); // twice is harmless
    }

    void queryOfSeveralTablesIsNotUpdatable() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        addPost(cn, "A", "x");
        RecordSet rs;
        // The query is an aggregate, so its single row stands for no stored record that could be
        // written. Opening it with a lock type and reading it still work; the refusal comes at
        // addNew().
        rs.open(cn, QStringLiteral("SELECT count(*) FROM tblPhonebook"), {}, LockType::Optimistic);
        QCOMPARE(rs.value(0).toInt(), 1);
        QVERIFY_DB_ERROR(rs.addNew(), DbError::NotUpdatable);
    }

    void parametersAreBoundNotSpliced_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("found");
        // Without a wildcard, LIKE has to match the whole name, so O'Briens is not found.
        QTest::newRow("apostrophe") << "O'Brien" << 1;
        QTest::newRow("S%") << "S%" << 2;
        QTest::newRow("nothing") << "Q%" << 0;
        // Spliced into the statement, this would read LIKE 'x' OR '1'='1' and return all four
        // rows. Bound, it is one odd name that matches none.
        QTest::newRow("injection") << "x' OR '1'='1" << 0;
    }
    void parametersAreBoundNotSpliced() {
        QFETCH(QString, pattern);
        QFETCH(int, found);
        AgendaFixture agenda;
        Connection cn(agenda.path);
        addPost(cn, "O'Brien", "Pat");
        addPost(cn, "Smith", "Ann");
        addPost(cn, "Stone", "Al");
        addPost(cn, "O'Briens", "Kim");
        RecordSet rs;
        rs.open(cn,
                QStringLiteral("SELECT * FROM tblPhonebook WHERE LastName LIKE ?1 ORDER BY "
                               "LastName"),
                {pattern});
        QCOMPARE(rs.recordCount(), found);
    }

    void datesAndTimesAreStoredAsText() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        RecordSet rs;
        // The set starts empty but keeps its date parameter. After the insert, requery() finds the
        // row only if the bound date and the stored one have the same text form.
        rs.open(cn, QStringLiteral("SELECT * FROM tblCal WHERE datum = ?1"), {QDate(2024, 2, 29)},
                LockType::Optimistic);
        rs.addNew();
        rs.setValue(1, QDate(2024, 2, 29));
        rs.setValue(2, QTime(14, 30, 5));
        rs.setValue(5, true);
        rs.update();
        QCOMPARE(rs.text(1), QStringLiteral("2024-02-29"));
        QCOMPARE(rs.text(2), QStringLiteral("14:30:05"));
        // A truth value is stored as the number 1.
        QCOMPARE(rs.value(5).toInt(), 1);
        rs.requery();
        QCOMPARE(rs.recordCount(), 1);
    }

    void transactionWritesAllOrNothing() {
        AgendaFixture agenda;
        Connection cn(agenda.path);
        try {
            Connection::Transaction transaction(cn);
            addPost(cn, "A", "x");
            addPost(cn, "B", "y");
            // Leaves the block without a commit, so the transaction's destructor undoes both
            // inserts. The empty catch is there because the exception is only the means to get
            // out.
            throw DbError(1, QStringLiteral("stopped half way"));
        } catch (const DbError&) {
        }
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblPhonebook")).toInt(), 0);
        {
            Connection::Transaction transaction(cn);
            addPost(cn, "A", "x");
            // After the commit, the end of the block no longer undoes the insert.
            transaction.commit();
        }
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM tblPhonebook")).toInt(), 1);
    }

    void templateHasTheColumnsInTheirPlaces_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // The order is part of the check, as the tests above address fields by number: description
        // is 3 and alert is 5.
        QTest::newRow("tblCal") << "tblCal" << QStringList{"id",   "datum", "tid",  "description",
                                                           "memo", "alert", "sound"};
        QTest::newRow("tblPhonebook")
            << "tblPhonebook"
            << QStringList{"id",         "LastName", "FirstName", "Company",   "Address",
                           "PostalCode", "City",     "Country",   "Telephone", "Cellular",
                           "Email",      "WebPage",  "Photo",     "Memo"};
    }
    void templateHasTheColumnsInTheirPlaces() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        AgendaFixture agenda;
        Connection cn(agenda.path);
        RecordSet rs;
        // A table name cannot be bound as a parameter, so it is joined to the text; it comes from
        // the two fixed rows above.
        rs.open(cn, QStringLiteral("SELECT * FROM ") + table);
        QStringList names;
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.fieldName(i);
        // Comparing the whole lists also catches a column that is added, missing or moved.
        QCOMPARE(names, columns);
    }

    void connectionNeverCreatesAFile() {
        // The folder exists and only the file is missing, so the failure can only come from the
        // file.
        QTemporaryDir dir;
        QString missing = dir.path() + QStringLiteral("/none.adr");
        // Constructing the connection does not touch the error check: the failure is expected from
        // open().
        Connection cn(missing);
        QVERIFY_DB_ERROR(cn.open(), 14); // SQLITE_CANTOPEN
        QVERIFY(!QFile::exists(missing));
    }
};

// These tests create no windows, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(tst_RecordSet)
#include "tst_RecordSet.moc"
