#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <sys/types.h>

#include <exception>

class QLabel;

// The errors FileSearch raises: 10001 (no such start folder), 10002 and 10003
// (ListIndex out of range), with the descriptions the dialog shows.
struct FileSearchError : std::exception {
    FileSearchError(int number, const QString& description)
        : Number(number), Description(description) {}
    const char* what() const noexcept override { return "file search error"; }
    int Number;
    QString Description;
};

// A search on disk for files, and optionally folders, whose names match
// wildcard patterns, in one folder and, if asked, every folder below it.
//
// Patterns (";" between them, compared in lower case, each matching the whole
// name): "*" any run of characters, "?" one character, "#" one digit,
// "[abc]" / "[a-z]" one character of the list, "[!...]" one character not in
// it; any other character stands for itself.
//
// The walk lists a folder's entries in the order the file system gives them
// before it enters its sub-folders. Links to folders are listed like folders
// but not entered, so a link loop cannot make the walk endless; folders that
// cannot be read are passed over (a start folder that cannot be read is an
// error, 70 "Permission denied"). The stop flag of SearchState is tested after
// every entry; the progress label ("Searching: " and the folder) and pending
// window events are brought up to date every 10 ms of the walk, so the window
// stays responsive and Cancel takes effect at once.
class FileSearch {
public:
    // Attribute bits as they are recorded and decoded.
    enum Attribute { ReadOnly = 1, Hidden = 2, System = 4, Directory = 16, Archive = 32 };

    bool SearchInSubDirs = true;
    QString StartSearchHere;
    QString Filters = QStringLiteral("*");
    bool ListDirs = false;

    FileSearch() = default;

    // Settings back to their first values; no results, no progress label.
    void Reset();
    // Runs the search. Raises 10001 "The Path Doesn't exist." for a start
    // folder that does not exist.
    void Start();

    int ListIndex() const { return current; }
    // Makes result i current; raises 10002 / 10003 outside 0..FileCount - 1.
    void setListIndex(int i);
    qint64 FileLenght() const { return length; }
    bool IsDirectory() const { return directory; }
    int FileCount() const { return int(names.size()); }
    // The label that shows the progress texts (not owned; may go away).
    void setProgressLabel(QLabel* label);
    QString filename() const { return name; }
    QString FileAttrib() const { return attrib; }
    QString location() const { return folder; }
    // The current result's path as the file system spells it.
    QByteArray path() const { return rawPath; }

    // The patterns of a Filters text: lower case, split at every ";", blanks
    // around each trimmed, empty ones dropped.
    static QStringList splitFilters(const QString& filters);
    // Whether the whole (lower-case) name matches the (lower-case) pattern.
    static bool MatchPattern(const QString& name, const QString& pattern);
    // The size column of the result list: KB, halves to the even neighbour.
    static qint64 sizeInKB(qint64 bytes);

private:
    void searchFolder(const QString& path, const QByteArray& raw);
    // `raw` is the entry's name as the file system gives it, `rawFolder` its
    // folder's path so.
    void matchName(int dirFd, const char* raw, const QString& path, const QByteArray& rawFolder,
                   const QString& entry);
    void record(int dirFd, const char* raw, const QString& path, const QByteArray& rawFolder,
                const QString& entry);
    bool readOnlyFileSystem(int dirFd, dev_t device);
    void showProgress(const QString& text);
    void pollEvents();
    bool stopped() const;

    QStringList patterns;
    QStringList names;
    QStringList folders;
    QList<QByteArray> paths;
    QList<qint64> lengths;
    QHash<quint64, bool> readOnlyDevices; // file systems seen, by device: read-only?
    QList<int> attributes;
    QPointer<QObject> progress; // the label, watched so a closed dialog is not used
    QElapsedTimer clock;
    qint64 lastPoll = 0;
    QString currentFolder;

    int current = 0;
    qint64 length = 0;
    bool directory = false;
    QString name;
    QString attrib;
    QString folder;
    QByteArray rawPath;
};
