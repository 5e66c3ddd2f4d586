/*
 * Gathers a file's size, times and attribute bits in one lookup, and formats or counts what is
 * shown beside them. The text helpers are static and use only their arguments, so they also serve
 * a document that has no file. The date texts print the fields of the time they are given and
 * convert no time zone.
 */
#include "FileInfo.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

FileInfo FileInfo::lookup(const QString& path) {
    FileInfo facts;
    const QFileInfo entry(path);
    if (path.isEmpty() || !entry.exists())
        return facts;
    facts.size = entry.isFile() ? entry.size() : 0;
    facts.created = entry.birthTime().isValid() ? entry.birthTime() : entry.metadataChangeTime();
    facts.modified = entry.lastModified();
    facts.accessed = entry.lastRead();
    // An absent time is skipped and stays invalid.
    for (QDateTime* time : {&facts.created, &facts.modified, &facts.accessed})
        if (time->isValid())
            *time = time->toUTC();
    if (entry.isDir())
        facts.attributes |= Directory;
    if (entry.fileName().startsWith(QLatin1Char('.')))
        facts.attributes |= Hidden;
    // A file without any write permission is read-only even for a user (root)
    // whom the system would let write it.
    const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!entry.isWritable() || !(entry.permissions() & writeBits))
        facts.attributes |= ReadOnly;
    // Normal stands alone: it is set only when no other bit is, so a directory never has it.
    if (facts.attributes == 0)
        facts.attributes = Normal;
    return facts;
}

QString FileInfo::dateTimeText(const QDateTime& utc) {
    const QTime time = utc.time();
    return dateText(utc) +
           QStringLiteral(" %1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second());
}

QString FileInfo::dateText(const QDateTime& utc) {
    const QDate date = utc.date();
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString FileInfo::nowText(const QDateTime& local) {
    return local.toString(QStringLiteral("d/M/yyyy H:mm:ss")) + QLatin1Char(' ');
}

int FileInfo::characterCount(const QString& logicalText, const QString& lineBreak) {
    const int breaks = int(logicalText.count(QStringLiteral("\r\n")));
    // A character outside the 16-bit range takes two code units, so one is taken off per low
    // surrogate. "a", CR LF and one such character are 5 units; with LF as the break, 5 - 1 - 1 *
    // (2 - 1) = 3.
    const int pairs = int(std::count_if(logicalText.cbegin(), logicalText.cend(),
                                        [](QChar c) { return c.isLowSurrogate(); }));
    return int(logicalText.size()) - pairs - breaks * (2 - int(lineBreak.size()));
}

int FileInfo::wordCount(const QString& text) {
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        // An apostrophe or hyphen ends a word: "don't" counts as two, "foo_1" as one.
        const bool wordChar = c.isLetterOrNumber() || c == QLatin1Char('_');
        if (wordChar && !inWord)
            ++words;
        inWord = wordChar;
    }
    return words;
}
