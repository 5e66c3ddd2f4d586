/*
 * Holds the whole result of a query in memory as records with a current position, and writes edits
 * back to the table behind it. open prepares the query, finds out whether its columns belong to
 * one table, builds the write statements and loads the rows. setValue or addNew starts an edit in
 * a buffer, which update writes and cancelUpdate drops; moving to another record writes it first.
 * Changing or deleting a row succeeds only while the stored row still equals the cached one. The
 * records and their keys must stay equally long and in the same order.
 */
#include "RecordSet.h"

#include "Connection.h"
#include "DbError.h"
#include "RecordStore.h"
#include "Statement.h"

#include <sqlite3.h>

#include <vector>

namespace {

using Cell = RecordStore::Cell;

QString quoted(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

// The state behind a set; close swaps in a fresh one, so nothing of an earlier query carries over.
// For writing, field 0 is taken as the row's key.
struct RecordSet::Data {
    enum class Edit { None, Changing, Adding };

    std::unique_ptr<Statement> query;
    QVariantList params;
    LockType lock = LockType::ReadOnly;

    int fields = 0;
    QStringList names;
    // Write-back target; empty when the query is not one table's columns.
    QString table;
    // The table's own column names, which differ from names when the query uses aliases.
    // Expressions add no entry, so index it by field only when keyed.
    QStringList columns;
    // Stays null for a query of one column, which has nothing to set besides the key.
    std::unique_ptr<Statement> updateStatement;
    bool writable = false; // the set can add, change and delete rows
    std::unique_ptr<Statement> deleteStatement;
    std::unique_ptr<Statement> rereadStatement;

    RecordStore records;
    std::vector<qint64> keys; // one per record: the bookmark
    // Supplies bookmarks for rows without a usable integer key; it keeps rising over a requery, so
    // a serial taken before matches no new row's serial.
    qint64 nextSerial = 0;
    // Runs from -1 (before the first record) to count (past the last); neither end holds a record.
    int pos = -1;

    Edit edit = Edit::None;
    QVariantList buffer;
    std::vector<bool> assigned; // while adding: the fields given a value

    int count() const { return records.rowCount(); }
    const Cell& cell(int record, int field) const { return records.row(record)[field]; }
    bool keyed() const { return !table.isEmpty(); }

    QVariant cellValue(int record, int field) const {
        const Cell& c = cell(record, field);
        switch (c.type) {
        case SQLITE_INTEGER:
            return c.number;
        case SQLITE_FLOAT:
            return c.real;
        case SQLITE_TEXT:
            return QString::fromUtf8(c.bytes, c.length);
        case SQLITE_BLOB:
            return QByteArray(c.bytes, c.length);
        default:
            return QVariant();
        }
    }

    void readRow(sqlite3_stmt* s) { fillRow(records.appendRow(), s); }

    void fillRow(Cell* row, sqlite3_stmt* s) {
        for (int f = 0; f < fields; ++f) {
            Cell& c = row[f];
            c.type = sqlite3_column_type(s, f);
            switch (c.type) {
            case SQLITE_INTEGER:
                c.number = sqlite3_column_int64(s, f);
                break;
            case SQLITE_FLOAT:
                c.real = sqlite3_column_double(s, f);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const char* bytes = c.type == SQLITE_TEXT
                                        ? reinterpret_cast<const char*>(sqlite3_column_text(s, f))
                                        : static_cast<const char*>(sqlite3_column_blob(s, f));
                // Asked after the text or blob itself, so the length belongs to the form just
                // fetched. The bytes are copied because SQLite may free them at the next step or
                // reset.
                c.length = sqlite3_column_bytes(s, f);
                c.bytes = records.copyBytes(bytes, c.length);
                break;
            }
            default:
                break;
            }
        }
    }

    void describe(sqlite3_stmt* s) {
        fields = sqlite3_column_count(s);
        names.clear();
        columns.clear();
        table.clear();
        bool oneTable = fields > 0;
        for (int f = 0; f < fields; ++f) {
            names << QString::fromUtf8(sqlite3_column_name(s, f));
            const char* origin = sqlite3_column_origin_name(s, f);
            const char* owner = sqlite3_column_table_name(s, f);
            // SQLite names no origin for an expression such as COUNT(*), so a single one makes the
            // whole set read-only.
            if (!origin || !owner) {
                oneTable = false;
                continue;
            }
            QString ownerName = QString::fromUtf8(owner);
            if (f == 0)
                table = ownerName;
            else if (ownerName != table)
                oneTable = false;
            columns << QString::fromUtf8(origin);
        }
        if (!oneTable)
            table.clear();
    }

    // Writes go by the record's key and only while the stored row still holds
    // the values read: "col IS ?" for every column (IS also matches NULL).
    void prepareWrites(sqlite3* db) {
        updateStatement.reset();
        writable = false;
        deleteStatement.reset();
        rereadStatement.reset();
        if (lock != LockType::Optimistic || !keyed())
            return;
        QStringList sets, names, unchanged;
        // Field 0 is left out of the SET list, so an update does not write the key. With three
        // fields, ?1 and ?2 take the new values of fields 1 and 2, ?3 goes unused and ?4 to ?6
        // take the values as read.
        for (int f = 1; f < fields; ++f)
            sets << quoted(columns[f]) + QStringLiteral(" = ?") + QString::number(f);
        for (int f = 0; f < fields; ++f) {
            names << quoted(columns[f]);
            // ?fields+1 .. ?2*fields: the values as read
            unchanged << quoted(columns[f]) + QStringLiteral(" IS ?") +
                             QString::number(fields + f + 1);
        }
        const QString readValues =
            QStringLiteral(" WHERE ") + unchanged.join(QStringLiteral(" AND "));
        if (fields > 1)
            updateStatement = std::make_unique<Statement>(
                db, QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") +
                        sets.join(QStringLiteral(", ")) + readValues);
        writable = true;
        deleteStatement = std::make_unique<Statement>(db, QStringLiteral("DELETE FROM ") +
                                                              quoted(table) + readValues);
        // Looks the row up by its key alone, since after a write the other columns may no longer
        // hold what was read.
        rereadStatement = std::make_unique<Statement>(
            db, QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM ") + quoted(table) + QStringLiteral(" WHERE ") +
                    quoted(columns[0]) + QStringLiteral(" = ?1"));
    }

    // Binds the record's values as read, byte for byte, to ?first .. ?first+fields-1.
    void bindAsRead(Statement& s, int record, int first) {
        sqlite3_stmt* h = s.handle();
        for (int f = 0; f < fields; ++f) {
            const Cell& c = cell(record, f);
            const int at = first + f;
            int rc = SQLITE_OK;
            switch (c.type) {
            case SQLITE_INTEGER:
                rc = sqlite3_bind_int64(h, at, c.number);
                break;
            case SQLITE_FLOAT:
                rc = sqlite3_bind_double(h, at, c.real);
                break;
            case SQLITE_TEXT:
                rc = sqlite3_bind_text(h, at, c.bytes, c.length, SQLITE_TRANSIENT);
                break;
            case SQLITE_BLOB:
                rc = sqlite3_bind_blob(h, at, c.bytes, c.length, SQLITE_TRANSIENT);
                break;
            default:
                rc = sqlite3_bind_null(h, at);
                break;
            }
            if (rc != SQLITE_OK)
                throw DbError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        }
    }

    // Runs a write guarded by the values as read; a row that no longer holds them: 3197.
    void runGuarded(Statement& s) {
        while (s.step()) {
        }
        s.reset();
        // No changed row means that the WHERE clause matched nothing: the row was deleted or
        // changed since it was read. The throw comes before the cache is touched, and update then
        // keeps its buffer.
        if (sqlite3_changes(query->database()) == 0)
            throw DbError::writeConflict();
    }

    // Replaces the cached fields of `record` with the row as the engine stored it,
    // so the next write compares against exactly what is in the file.
    void reread(int record, const QVariant& key) {
        Statement& s = *rereadStatement;
        s.bind({key});
        if (s.step())
            fillRow(records.row(record), s.handle());
        s.reset();
    }
};

RecordSet::RecordSet() : d(std::make_unique<Data>()) {}

RecordSet::~RecordSet() = default;

void RecordSet::open(Connection& connection, const QString& sql, const QVariantList& params,
                     LockType lock) {
    // Closing first drops an edit that was not written, and a query that fails to prepare leaves
    // the set closed.
    close();
    sqlite3* db = connection.handle();
    auto query = std::make_unique<Statement>(db, sql);
    d->params = params;
    d->lock = lock;
    d->describe(query->handle());
    d->query = std::move(query);
    try {
        d->prepareWrites(db);
        load();
    } catch (...) {
        close();
        throw;
    }
}

// The rows are read into a new store first: a query that fails part way (the
// file locked by another program) leaves the records as they were.
void RecordSet::load() {
    RecordStore previous = std::move(d->records);
    d->records = RecordStore();
    d->records.reset(d->fields);
    try {
        d->query->bind(d->params);
        sqlite3_stmt* s = d->query->handle();
        while (d->query->step())
            d->readRow(s);
        d->query->reset();
    } catch (...) {
        d->records = std::move(previous);
        throw;
    }
    // Reached only when the whole result was read, so after a failure keys and pos still fit the
    // old records.
    d->keys.clear();
    int records = d->count();
    d->keys.reserve(size_t(records));
    for (int r = 0; r < records; ++r) {
        const Cell& key = d->cell(r, 0);
        // A keyed row uses its own key as bookmark, so the mark finds the same row after a
        // requery; other rows get the next serial.
        d->keys.push_back(d->keyed() && key.type == SQLITE_INTEGER ? key.number : d->nextSerial++);
    }
    d->pos = records ? 0 : -1;
    d->edit = Data::Edit::None;
}

bool RecordSet::isOpen() const {
    return d->query != nullptr;
}

void RecordSet::close() {
    d = std::make_unique<Data>();
}

void RecordSet::requireOpen() const {
    if (!isOpen())
        throw DbError::objectClosed();
}

void RecordSet::requireCurrent() const {
    requireOpen();
    // While adding, the buffer stands in for a record, so fields can be read and set even in an
    // empty set.
    if (d->edit == Data::Edit::Adding)
        return;
    if (d->pos < 0 || d->pos >= d->count())
        throw DbError::noCurrentRecord();
}

void RecordSet::requireField(int ordinal) const {
    if (ordinal < 0 || ordinal >= d->fields)
        throw DbError::itemNotFound(ordinal);
}

void RecordSet::requireWritable() const {
    requireOpen();
    if (d->lock != LockType::Optimistic || !d->writable)
        throw DbError::notUpdatable();
}

int RecordSet::recordCount() const {
    requireOpen();
    return d->count();
}

int RecordSet::fieldCount() const {
    requireOpen();
    return d->fields;
}

QString RecordSet::fieldName(int ordinal) const {
    requireOpen();
    requireField(ordinal);
    return d->names.at(ordinal);
}

bool RecordSet::bof() const {
    requireOpen();
    if (d->edit == Data::Edit::Adding)
        return false;
    return d->count() == 0 || d->pos < 0;
}

bool RecordSet::eof() const {
    requireOpen();
    if (d->edit == Data::Edit::Adding)
        return false;
    return d->count() == 0 || d->pos >= d->count();
}

int RecordSet::position() const {
    requireOpen();
    return d->pos >= 0 && d->pos < d->count() ? d->pos : -1;
}

// Leaving a record with unwritten changes writes them, as the callers expect.
void RecordSet::leaveRecord() {
    // A write conflict stops the move before pos changes, and the edit stays open for the caller
    // to correct or cancel.
    if (d->edit != Data::Edit::None)
        update();
}

void RecordSet::moveFirst() {
    requireOpen();
    // Comes before the count check because writing a new record can fill an empty set.
    leaveRecord();
    if (d->count() == 0)
        throw DbError::noCurrentRecord();
    d->pos = 0;
}

void RecordSet::moveLast() {
    requireOpen();
    leaveRecord();
    if (d->count() == 0)
        throw DbError::noCurrentRecord();
    d->pos = d->count() - 1;
}

void RecordSet::moveNext() {
    requireOpen();
    leaveRecord();
    if (eof())
        throw DbError::noCurrentRecord();
    ++d->pos;
}

void RecordSet::movePrevious() {
    requireOpen();
    leaveRecord();
    if (bof())
        throw DbError::noCurrentRecord();
    --d->pos;
}

void RecordSet::move(int recordsFromFirst) {
    requireOpen();
    leaveRecord();
    if (d->count() == 0)
        throw DbError::noCurrentRecord();
    // Positions outside the records go to the nearer end instead of throwing: with 5 records,
    // move(9) sets pos to 5 (eof) and move(-2) sets it to -1 (bof).
    if (recordsFromFirst < 0)
        d->pos = -1;
    else
        d->pos = qMin(recordsFromFirst, d->count());
}

QVariant RecordSet::value(int ordinal) const {
    requireCurrent();
    requireField(ordinal);
    if (d->edit != Data::Edit::None)
        return d->buffer.at(ordinal);
    return d->cellValue(d->pos, ordinal);
}

QString RecordSet::text(int ordinal) const {
    QVariant v = value(ordinal);
    return v.isValid() ? v.toString() : QString();
}

bool RecordSet::isNull(int ordinal) const {
    // NULL comes as an invalid QVariant; an empty text is valid and so not null.
    return !value(ordinal).isValid();
}

void RecordSet::setValue(int ordinal, const QVariant& value) {
    requireWritable();
    requireCurrent();
    requireField(ordinal);
    // The first change copies the whole record, as writeChanges binds every field after the key,
    // changed or not.
    if (d->edit == Data::Edit::None) {
        d->buffer.clear();
        for (int f = 0; f < d->fields; ++f)
            d->buffer << d->cellValue(d->pos, f);
        d->edit = Data::Edit::Changing;
    }
    QVariant stored = Statement::storable(value);
    d->buffer[ordinal] = stored;
    if (d->edit == Data::Edit::Adding)
        d->assigned[size_t(ordinal)] = true;
}

void RecordSet::addNew() {
    requireWritable();
    leaveRecord();
    d->buffer.clear();
    for (int f = 0; f < d->fields; ++f)
        d->buffer << QVariant();
    // Tells a field set to NULL, which is written, from one left alone, which gets the column's
    // default.
    d->assigned.assign(size_t(d->fields), false);
    // pos is left alone, so cancelUpdate brings back the record that was current before.
    d->edit = Data::Edit::Adding;
}

bool RecordSet::isEditing() const {
    return isOpen() && d->edit != Data::Edit::None;
}

void RecordSet::cancelUpdate() {
    requireOpen();
    d->edit = Data::Edit::None;
    d->buffer.clear();
}

void RecordSet::update() {
    requireOpen();
    if (d->edit == Data::Edit::None)
        return;
    requireWritable();
    if (d->edit == Data::Edit::Adding)
        insertRecord();
    else
        writeChanges();
    d->edit = Data::Edit::None;
    d->buffer.clear();
}

void RecordSet::writeChanges() {
    if (d->updateStatement) {
        Statement& s = *d->updateStatement;
        s.bind({});
        for (int f = 1; f < d->fields; ++f)
            s.bindValue(f, d->buffer.at(f));
        d->bindAsRead(s, d->pos, d->fields + 1);
        d->runGuarded(s);
    }
    // Column affinity or a trigger can store something other than the buffer held: the text "12"
    // in an INTEGER column becomes a number.
    d->reread(d->pos, d->cellValue(d->pos, 0));
}

// Only the fields given a value are written: the table's other columns (a
// newer version's, say) take their defaults.
void RecordSet::insertRecord() {
    QStringList names, marks;
    QVariantList values;
    for (int f = 0; f < d->fields; ++f) {
        if (!d->assigned.at(size_t(f)))
            continue;
        names << quoted(d->columns[f]);
        values << d->buffer.at(f);
        // The size after the append gives numbers from 1 in order of use: with only fields 1 and 3
        // assigned, they get ?1 and ?2.
        marks << QStringLiteral("?") + QString::number(values.size());
    }
    QString sql = QStringLiteral("INSERT INTO ") + quoted(d->table);
    sql += names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                           : QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                                 QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                                 QLatin1Char(')');
    Statement s(d->query->database(), sql);
    s.run(values);
    QVariant key = d->buffer.at(0);
    // In a table with an INTEGER PRIMARY KEY the last rowid is the key SQLite chose for the row
    // just inserted.
    if (!key.isValid())
        key = qint64(sqlite3_last_insert_rowid(d->query->database()));
    // Record and key are appended together, at the end whatever the query's order; a requery puts
    // the row in its place.
    Cell* row = d->records.appendRow();
    row[0].type = SQLITE_INTEGER;
    row[0].number = key.toLongLong();
    d->keys.push_back(key.toLongLong());
    d->pos = d->count() - 1;
    d->reread(d->pos, key);
}

void RecordSet::deleteCurrent() {
    requireWritable();
    // A record being added is not in the table yet, so dropping the buffer is the whole deletion.
    if (d->edit == Data::Edit::Adding) {
        cancelUpdate();
        return;
    }
    requireCurrent();
    // Unwritten changes are dropped first; the guard compares with the cells as read, not with the
    // buffer.
    cancelUpdate();
    Statement& s = *d->deleteStatement;
    s.bind({});
    d->bindAsRead(s, d->pos, d->fields + 1);
    d->runGuarded(s);
    // pos stays, so it now points at the following record, or at eof if the last one went: a loop
    // that deletes and also calls moveNext skips a record.
    d->records.eraseRow(d->pos);
    d->keys.erase(d->keys.begin() + d->pos);
}

void RecordSet::requery() {
    requireOpen();
    // An unwritten edit is dropped here, and load then goes to the first record; a caller who
    // wants to keep the place takes a bookmark before.
    cancelUpdate();
    load();
}

RecordSet::Bookmark RecordSet::bookmark() const {
    requireCurrent();
    if (d->edit == Data::Edit::Adding)
        throw DbError::noCurrentRecord();
    return d->keys[size_t(d->pos)];
}

void RecordSet::setBookmark(Bookmark mark) {
    requireOpen();
    leaveRecord();
    for (size_t r = 0; r < d->keys.size(); ++r) {
        if (d->keys[r] == mark) {
            d->pos = int(r);
            return;
        }
    }
    throw DbError::noCurrentRecord();
}
