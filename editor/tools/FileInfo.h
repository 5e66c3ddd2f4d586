#pragma once

#include <QDateTime>
#include <QString>

// The facts the File Info window shows about a document's file, and their
// texts. Times are the file system's, in UTC; an absent time is invalid.
class FileInfo {
public:
    // Attribute bits of the classic attribute word.
    enum Attribute {
        ReadOnly = 1,
        Hidden = 2,
        System = 4,
        Directory = 16,
        Archive = 32,
        Normal = 128,
        Temporary = 256,
        Compressed = 2048,
    };

    qint64 size = 0;
    QDateTime created;  // birth time, else the last change of the file's entry
    QDateTime modified; // last write
    QDateTime accessed; // last access
    int attributes = 0;

    // The file at `path`; all zero (no times, no attributes) when there is none.
    // Hidden: the name begins with "."; Read Only: the user cannot write it
    // or it has no write permission at all;
    // Normal: a file that is neither; Archive, System, Temporary and
    // Compressed are never set.
    static FileInfo lookup(const QString& path);

    // "d/M/yyyy H:m:s", no leading zeros.
    static QString dateTimeText(const QDateTime& utc);
    // "d/M/yyyy", no leading zeros.
    static QString dateText(const QDateTime& utc);
    // A local time for a file without one: "d/M/yyyy H:mm:ss " (note the space).
    static QString nowText(const QDateTime& local);
    // The characters of `logicalText` (CR LF breaks) as the file holds them:
    // each line break counts as `lineBreak` does (CR LF two, LF or CR one),
    // each character as one, also one outside the 16-bit range.
    static int characterCount(const QString& logicalText, const QString& lineBreak);
    // Runs of letters, digits and underscores.
    static int wordCount(const QString& text);
};
