#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class Connection;

// A set of records read from one query of an agenda, with one current record.
//
// What it gives:
// - open() runs the query once with its parameters bound (every value from the
//   user goes in `params`, never into the query text) and reads all its rows:
//   recordCount() is exact at once and the set of records is fixed until
//   requery() or close(). Records keep the query's order; fields are reached by
//   their position in the query's columns (0 = first; "SELECT *" gives the
//   table's column order).
// - Moving: moveFirst(), moveNext(), movePrevious(), moveLast(), and move(n),
//   which goes n records forward from the first (n = a list line counted from 0).
//   Moving past the last record leaves eof() true, before the first bof() true.
//   An empty set has bof() and eof() both true.
// - Reading: value(i) (an invalid QVariant for null), text(i) (null reads as
//   empty text), isNull(i). Dates come back as "yyyy-MM-dd" text, times as
//   "HH:mm:ss", yes/no values as 1/0.
// - Writing (only when opened with LockType::Optimistic on a "SELECT ... FROM
//   one table" whose first column is that table's INTEGER PRIMARY KEY):
//   setValue(i, v) changes a field of the current record (an invalid QVariant
//   stores null; QDate, QTime and bool are stored as above); addNew() starts a
//   new empty record that becomes current; update() writes the current record
//   (a new one is added at the end of the set and stays current); cancelUpdate()
//   drops unwritten changes. Moving away from a changed record writes it first.
//   deleteCurrent() deletes the current record at once; the record after it
//   becomes current (eof() when it was the last).
// - Locking is optimistic: update() and deleteCurrent() write only while the
//   stored row still holds every value this set read (at open(), requery() or
//   its own last write). A row that another connection changed or deleted
//   meanwhile is refused with 3197 (DbError::WriteConflict) and nothing is
//   written; the record keeps its unwritten changes until cancelUpdate().
// - requery() runs the query again with the same parameters and goes to the
//   first record. The set stays open and positioned after update, delete and
//   requery.
// - bookmark() names the current record; setBookmark() makes it current again
//   (valid until close(); for updatable sets also across requery()).
//
// Errors: every failure throws DbError (number + description). Touching the
// current record when there is none - moveFirst()/moveLast()/move() on an empty
// set, moveNext() at eof(), movePrevious() at bof(), value() at bof()/eof() -
// throws number 3021 (DbError::NoCurrentRecord). Writing to a read-only set
// throws 3251, a field position out of range 3265, any use of a closed set 3704.
enum class LockType { ReadOnly, Optimistic };

class RecordSet {
public:
    using Bookmark = qint64;

    RecordSet();
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    void open(Connection& connection, const QString& sql, const QVariantList& params = {},
              LockType lock = LockType::ReadOnly);
    bool isOpen() const;
    // Drops unwritten changes and the records; safe to call when closed.
    void close();

    int recordCount() const;
    int fieldCount() const;
    QString fieldName(int ordinal) const;

    bool bof() const;
    bool eof() const;
    // The current record's place from 0, or -1 when there is none.
    int position() const;

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    void move(int recordsFromFirst);

    QVariant value(int ordinal) const;
    QString text(int ordinal) const;
    bool isNull(int ordinal) const;

    void setValue(int ordinal, const QVariant& value);
    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    void requery();
    // True between addNew()/setValue() and update()/cancelUpdate().
    bool isEditing() const;

    Bookmark bookmark() const;
    void setBookmark(Bookmark mark);

private:
    struct Data;
    std::unique_ptr<Data> d;

    void requireOpen() const;
    void requireCurrent() const;
    void requireField(int ordinal) const;
    void requireWritable() const;
    void load();
    void leaveRecord();
    void writeChanges();
    void insertRecord();
};
