#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;

// The connection to one agenda file (an SQLite database).
//
// A Connection is made unopened for a path; the first query opens it (or call
// open()). It opens the file for reading and writing and never creates it: a
// missing file, a file that is not a database, or a locked file makes open()
// throw DbError. Writes through the connection are made all-or-nothing with a
// Transaction. Queries can sort names with the collation NAMES (NameCollation). The agenda's one
// connection is modAgenda::OpenConnection().
class Connection {
public:
    explicit Connection(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return filePath; }
    bool isOpen() const { return db != nullptr; }
    // Opens the file if not open yet. Throws DbError.
    void open();
    void close();

    // The open SQLite handle (opens first). Throws DbError.
    sqlite3* handle();

    // Runs one statement with bound parameters, ignoring any rows. Throws DbError.
    void execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row of a query, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // How long a query waits for another program's lock before it fails with
    // "database is locked" (a few seconds; tests shorten it). Applies to
    // connections opened afterwards.
    static int busyTimeoutMs();
    static void setBusyTimeoutMs(int ms);

    // Makes the writes between its creation and commit() all-or-nothing: if it
    // is destroyed without commit() (an exception left the block), every write
    // since its creation is undone. Transactions do not nest.
    class Transaction {
    public:
        explicit Transaction(Connection& connection);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Connection& connection;
        bool done = false;
    };

private:
    QString filePath;
    sqlite3* db = nullptr;
};
