/*
 * Builds the errors the database layer throws: each factory pairs a fixed number with its
 * description, and the constructor joins both into text once, so that what() can return a pointer
 * that stays valid while the error lives.
 */
#include "DbError.h"

#include <sqlite3.h>

// text() reads number and description, so whatText must stay declared after both: members are
// initialised in the order of their declaration.
DbError::DbError(int number, const QString& description)
    : number(number), description(description), whatText(text().toUtf8()) {}

bool DbError::isBusy() const {
    // The low byte of an extended SQLite code is its primary code: 261 & 0xff is 5, SQLITE_BUSY.
    // Numbers from 3000 up are left to the record set's own errors.
    const int primary = number & 0xff;
    return number < 3000 && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

QString DbError::text() const {
    return QString::number(number) + QLatin1Char(' ') + description;
}

DbError DbError::noCurrentRecord() {
    return DbError(NoCurrentRecord,
                   QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                  "deleted. Requested operation requires a current record."));
}

DbError DbError::notUpdatable() {
    return DbError(NotUpdatable,
                   QStringLiteral("Current Recordset does not support updating. This may be a "
                                  "limitation of the provider, or of the selected locktype."));
}

DbError DbError::itemNotFound(int ordinal) {
    return DbError(ItemNotFound,
                   QStringLiteral("Item cannot be found in the collection corresponding to the "
                                  "requested name or ordinal (%1).")
                       .arg(ordinal));
}

DbError DbError::objectClosed() {
    return DbError(ObjectClosed,
                   QStringLiteral("Operation is not allowed when the object is closed."));
}

DbError DbError::writeConflict() {
    return DbError(WriteConflict,
                   QStringLiteral("The record was changed or deleted by another user since it "
                                  "was read. Nothing was written."));
}
