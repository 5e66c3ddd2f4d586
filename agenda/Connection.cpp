/*
 * Opens an SQLite file on first use and runs statements on it. execute() and scalar() take their
 * handle from handle(), which opens the file if needed, so a closed connection reopens at its next
 * query. Each open sets the busy timeout and installs the name collation and FOLD again, as SQLite
 * keeps these per connection.
 */
#include "Connection.h"

#include "CaseFold.h"
#include "DbError.h"
#include "NameCollation.h"
#include "Statement.h"

#include <QFile>

#include <sqlite3.h>

namespace {
int busyTimeout = 5000;
} // namespace

int Connection::busyTimeoutMs() {
    return busyTimeout;
}

void Connection::setBusyTimeoutMs(int ms) {
    busyTimeout = ms;
}

Connection::Connection(const QString& path) : filePath(path) {}

Connection::~Connection() {
    close();
}

void Connection::open() {
    if (db)
        return;
    // No SQLITE_OPEN_CREATE: a path that names no file must stay that way.
    QByteArray name = QFile::encodeName(filePath);
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails; the code and message are read
        // from it before it is closed.
        DbError error(handle ? sqlite3_extended_errcode(handle) : rc,
                      handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                             : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(handle);
        throw error;
    }
    sqlite3_busy_timeout(handle, busyTimeout);
    sqlite3_extended_result_codes(handle, 1);
    NameCollation::install(handle);
    CaseFold::install(handle);
    db = handle;
}

void Connection::close() {
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

sqlite3* Connection::handle() {
    open();
    return db;
}

void Connection::execute(const QString& sql, const QVariantList& params) {
    Statement statement(handle(), sql);
    statement.run(params);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    Statement statement(handle(), sql);
    statement.bind(params);
    return statement.step() ? statement.column(0) : QVariant();
}

Connection::Transaction::Transaction(Connection& connection) : connection(connection) {
    // IMMEDIATE takes the write lock now, so a locked file fails before any row is written.
    connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Connection::Transaction::~Transaction() {
    // Without the isOpen() test, handle() would reopen a closed file here and could throw out of a
    // destructor.
    if (!done && connection.isOpen())
        sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::Transaction::commit() {
    // If COMMIT throws, done stays false and the destructor rolls back.
    connection.execute(QStringLiteral("COMMIT"));
    done = true;
}
