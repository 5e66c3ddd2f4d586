#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement with its parameters bound by position.
// Values are bound as the agenda stores them: QDate as "yyyy-MM-dd", QTime as
// "HH:mm:ss", QDateTime as "yyyy-MM-dd HH:mm:ss", bool as 1/0, a null or
// invalid QVariant as NULL. Failures throw DbError.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the statement and binds `params` to ?1, ?2, ...
    void bind(const QVariantList& params);
    void bindValue(int position, const QVariant& value); // position from 1
    // Steps once; true when a row is ready, false when done.
    bool step();
    void reset();
    // Runs to the end (for statements that return no rows).
    void run(const QVariantList& params = {});

    sqlite3_stmt* handle() const { return stmt; }
    sqlite3* database() const { return db; }

    // The value of a column of the current row (NULL as an invalid QVariant).
    QVariant column(int index) const;

    // Turns a value into what the agenda stores for it (see above).
    static QVariant storable(const QVariant& value);

private:
    [[noreturn]] void fail(int rc) const;

    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};
