#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QLockFile;

// The recovery files of unsaved documents: for each, the bytes Save would
// write ("<id>.data") and a small header ("<id>.header") naming the document,
// the time, the kind and a checksum of the bytes. They live in one private
// folder (0700, files 0600); ids start with the session of the program that
// wrote them, and each running program holds a lock file for its session, so
// a later start can tell the files of a program that ended without cleaning
// up (a crash, a power cut) from those of one that is still running.
//
// write() and remove() touch only their own entry's files and may run on a
// worker thread; the rest belongs to the thread that owns the store.
class RecoveryStore {
public:
    struct Entry {
        QString id;
        QString path;    // the document's file; empty for an untitled document
        QString caption; // the document's caption when written
        QDateTime time;  // UTC
        bool rich = false;
        QByteArray bytes;
    };
    struct Found {
        Entry entry;
        QString dataFile;
        QString problem; // empty when the entry is whole and readable
    };

    // `folder` empty: "$XDG_STATE_HOME/quillo/recovery".
    explicit RecoveryStore(const QString& folder = QString());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    static QString defaultFolder();
    QString folder() const { return root; }

    // Makes the folder and takes this program's session lock.
    bool start(QString* error = nullptr);
    bool started() const;
    // The id of this session's entry for document slot `slot`.
    QString idFor(int slot) const;

    bool write(const Entry& entry, QString* error = nullptr) const;
    // The same with the data written by `data` straight into the file (the
    // entry's bytes are not used), so that a large document is never held
    // in memory whole.
    using DataWriter = std::function<bool(QIODevice& out)>;
    bool write(const Entry& entry, const DataWriter& data, QString* error = nullptr) const;
    void remove(const QString& id) const;

    // The entries whose program no longer runs, oldest first; damaged ones
    // carry their problem.
    QList<Found> orphans() const;
    // Drops the lock files of sessions whose entries are all gone.
    void removeStaleLocks() const;

    // Ends this session: its entries and its lock file go.
    void finish();

private:
    QString filePath(const QString& id, const char* suffix) const;
    bool sessionRunning(const QString& session) const;
    Found read(const QString& id) const;

    QString root;
    QString session;
    std::unique_ptr<QLockFile> lock;
};
