#include "FileSearch.h"

#include "SearchState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Window events are let in at least this often during a walk.
constexpr qint64 PollIntervalMs = 10;

enum class EntryKind { File, Folder, LinkToFolder };

EntryKind kindOf(int dirFd, const dirent* entry) {
    unsigned char type = entry->d_type;
    struct stat st;
    if (type == DT_UNKNOWN && fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    if (type == DT_DIR)
        return EntryKind::Folder;
    if (type == DT_LNK && fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
        return EntryKind::LinkToFolder;
    return EntryKind::File;
}

// Whether the user cannot write an entry of the open folder. The owner's
// permission bits are what the system checks for the owner, and root may
// write anything on a writable file system, so only other users' entries
// need a call of their own (which also weighs access lists).
bool cannotWrite(int dirFd, const char* raw, const struct stat* st, bool readOnlyFileSystem) {
    if (readOnlyFileSystem)
        return true;
    const uid_t user = geteuid();
    if (st && user == 0)
        return false;
    if (st && st->st_uid == user)
        return (st->st_mode & S_IWUSR) == 0;
    return faccessat(dirFd, raw, W_OK, 0) != 0;
}

// One character of a pattern against one character of a name; `p` moves past
// the pattern element. A "[" without its "]" stands for itself.
bool matchOne(const QString& pattern, int& p, QChar c) {
    const QChar element = pattern.at(p);
    if (element == QLatin1Char('?')) {
        ++p;
        return true;
    }
    if (element == QLatin1Char('#')) {
        ++p;
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    const int close =
        element == QLatin1Char('[') ? int(pattern.indexOf(QLatin1Char(']'), p + 1)) : -1;
    if (close < 0) {
        ++p;
        return element == c;
    }
    int i = p + 1;
    const bool negated = i < close && pattern.at(i) == QLatin1Char('!');
    if (negated)
        ++i;
    bool inList = false;
    for (; i < close && !inList; ++i) {
        if (i + 2 < close && pattern.at(i + 1) == QLatin1Char('-')) {
            inList = c >= pattern.at(i) && c <= pattern.at(i + 2);
            i += 2;
        } else {
            inList = pattern.at(i) == c;
        }
    }
    p = close + 1;
    return inList != negated;
}

} // namespace

void FileSearch::Reset() {
    *this = FileSearch();
}

// "*.txt; *.rtf" and "*.txt;" mean what they say: blanks around a pattern
// and empty patterns are dropped.
QStringList FileSearch::splitFilters(const QString& filters) {
    QStringList list;
    for (const QString& part : filters.toLower().split(QLatin1Char(';'))) {
        if (SearchState::current().StopFileSearch)
            break;
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            list << pattern;
    }
    return list;
}

bool FileSearch::MatchPattern(const QString& name, const QString& pattern) {
    int n = 0, p = 0;
    int starP = -1, starN = 0; // the last "*" and the name position it is tried at
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starN = n;
            continue;
        }
        int next = p;
        if (p < pattern.size() && matchOne(pattern, next, name.at(n))) {
            p = next;
            ++n;
            continue;
        }
        if (starP < 0)
            return false;
        // Let the last "*" take one more character and try again.
        p = starP + 1;
        n = ++starN;
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

qint64 FileSearch::sizeInKB(qint64 bytes) {
    // nearbyint rounds halves to the even neighbour in the default mode.
    return qint64(std::nearbyint(double(bytes) / 1024.0 + 0.5));
}

void FileSearch::Start() {
    SearchState::current().StopFileSearch = false;
    QString start = StartSearchHere;
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');
    // An empty folder box is no folder (not the root).
    if (StartSearchHere.trimmed().isEmpty() || !QFileInfo(start).isDir())
        throw FileSearchError(10001, QStringLiteral("The Path Doesn't exist."));
    const QByteArray startPath = QFile::encodeName(start);
    if (access(startPath.constData(), R_OK | X_OK) != 0)
        throw FileSearchError(70, QStringLiteral("Permission denied: ") + start);
    patterns = splitFilters(Filters);
    clock.start();
    lastPoll = -PollIntervalMs; // the first folder lets events in at once
    searchFolder(start, startPath);
    showProgress(QStringLiteral("Listing Files..."));
}

// `path` is the folder as shown, `raw` as the file system spells it: names
// that are not UTF-8 show with U+FFFD but are still entered and opened.
void FileSearch::searchFolder(const QString& path, const QByteArray& raw) {
    currentFolder = path;
    pollEvents();
    DIR* dir = opendir(raw.constData());
    if (!dir)
        return; // a folder that cannot be read is passed over
    const int dirFd = dirfd(dir);
    QList<QPair<QString, QByteArray>> subFolders;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        pollEvents();
        // File names are UTF-8 here, as QFile::decodeName assumes; decoding
        // them directly skips its per-call codec lookup, the walk's main cost.
        const QString entryName = QString::fromUtf8(name);
        const EntryKind kind = kindOf(dirFd, entry);
        if (kind == EntryKind::File || ListDirs)
            matchName(dirFd, name, path, raw, entryName);
        if (kind == EntryKind::Folder)
            subFolders.append({path + entryName + QLatin1Char('/'), raw + name + '/'});
        if (stopped())
            break;
    }
    closedir(dir);
    if (!SearchInSubDirs)
        return;
    for (const auto& sub : subFolders) {
        if (stopped())
            return;
        searchFolder(sub.first, sub.second);
    }
}

void FileSearch::matchName(int dirFd, const char* raw, const QString& path,
                           const QByteArray& rawFolder, const QString& entry) {
    // Most names are lower case already: then no copy is made.
    const QString lower = entry.isLower() ? entry : entry.toLower();
    for (const QString& pattern : patterns) {
        if (MatchPattern(lower, pattern)) {
            record(dirFd, raw, path, rawFolder, entry);
            return;
        }
    }
}

// The length and attributes are read relative to the open folder: no path
// lookup per result.
void FileSearch::record(int dirFd, const char* raw, const QString& path,
                        const QByteArray& rawFolder, const QString& entry) {
    struct stat st;
    const bool known = fstatat(dirFd, raw, &st, 0) == 0;
    int attributes = 0;
    if (known && S_ISDIR(st.st_mode))
        attributes |= Directory;
    if (entry.startsWith(QLatin1Char('.')))
        attributes |= Hidden;
    if (cannotWrite(dirFd, raw, known ? &st : nullptr,
                    known && readOnlyFileSystem(dirFd, st.st_dev)))
        attributes |= ReadOnly;
    names << entry;
    folders << path;
    paths << rawFolder + raw;
    // A folder is listed with no length of its own.
    lengths << ((known && !S_ISDIR(st.st_mode)) ? qint64(st.st_size) : 0);
    this->attributes << attributes;
}

// Asked once per file system: a walk rarely crosses more than a few.
bool FileSearch::readOnlyFileSystem(int dirFd, dev_t device) {
    const auto known = readOnlyDevices.constFind(quint64(device));
    if (known != readOnlyDevices.constEnd())
        return known.value();
    struct statvfs fs;
    const bool readOnly = fstatvfs(dirFd, &fs) == 0 && (fs.f_flag & ST_RDONLY);
    readOnlyDevices.insert(quint64(device), readOnly);
    return readOnly;
}

void FileSearch::setListIndex(int i) {
    if (i > FileCount() - 1)
        throw FileSearchError(10002, QStringLiteral("Can't Assign to Index = ") +
                                         QString::number(i) +
                                         QStringLiteral("\r\nValue out of range"));
    if (i < 0)
        throw FileSearchError(
            10003, QStringLiteral("Index must be a positive value.\r\nValue out of range"));
    current = i;
    name = names.at(i);
    folder = folders.at(i);
    rawPath = paths.at(i);
    length = lengths.at(i);
    int v = attributes.at(i);
    attrib.clear();
    directory = false;
    if (v >= 32) {
        attrib += QLatin1Char('A');
        v -= 32;
    }
    if (v > 15) {
        directory = true;
        v -= 16;
    }
    if (v > 3) {
        attrib += QLatin1Char('S');
        v -= 4;
    }
    if (v > 1) {
        attrib += QLatin1Char('H');
        v -= 2;
    }
    if (v > 0)
        attrib += QLatin1Char('R');
}

void FileSearch::setProgressLabel(QLabel* label) {
    progress = label;
}

void FileSearch::showProgress(const QString& text) {
    if (auto* label = static_cast<QLabel*>(progress.data()))
        label->setText(text);
}

// The progress text and the window events, at most once per interval: a
// call per entry would cost more than the walk itself.
void FileSearch::pollEvents() {
    const qint64 time = clock.elapsed();
    if (time - lastPoll < PollIntervalMs)
        return;
    lastPoll = time;
    showProgress(QStringLiteral("Searching: ") + currentFolder);
    QCoreApplication::processEvents();
}

bool FileSearch::stopped() const {
    return SearchState::current().StopFileSearch;
}
