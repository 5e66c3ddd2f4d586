#pragma once

#include <QString>

#include <exception>

// An error of the agenda's database layer: a number and a description.
//
// Every operation of Connection and RecordSet that fails throws a DbError. The
// numbers of the record set's own errors are fixed (see the constants); an error
// of the SQLite engine carries the engine's extended result code (for example 5
// "database is locked", 26 "file is not a database") and its message.
//
//     try {
//         rs.moveFirst();
//     } catch (const DbError& e) {
//         if (e.number == DbError::NoCurrentRecord) ...  // empty result
//         showMessage(QString::number(e.number) + ' ' + e.description);
//     }
class DbError : public std::exception {
public:
    // BOF or EOF is true, or the set is empty: there is no current record.
    static constexpr int NoCurrentRecord = 3021;
    // The record set was opened read-only, or its query cannot be written back.
    static constexpr int NotUpdatable = 3251;
    // A field ordinal outside 0 .. fieldCount() - 1.
    static constexpr int ItemNotFound = 3265;
    // The record set or connection is closed.
    static constexpr int ObjectClosed = 3704;
    // The record was changed or deleted by someone else since it was read.
    static constexpr int WriteConflict = 3197;

    DbError(int number, const QString& description);

    static DbError noCurrentRecord();
    static DbError notUpdatable();
    static DbError itemNotFound(int ordinal);
    static DbError objectClosed();
    static DbError writeConflict();

    // Another program held the agenda locked for longer than the connection
    // waits (SQLITE_BUSY or SQLITE_LOCKED): nothing was read or written, and
    // trying again later can succeed.
    bool isBusy() const;

    const char* what() const noexcept override { return whatText.constData(); }
    // The number, a space and the description: how the windows report the error.
    QString text() const;

    int number;
    QString description;

private:
    QByteArray whatText;
};
