/*
 * Reads one folder with the POSIX directory calls, turns its entries into display rows and
 * supplies the texts shown for them. read() does the main work: it puts ".." first, has rowOf()
 * examine each entry, separates folders from files, applies the pattern to the files and sorts
 * both groups by name. Paths stay raw bytes while names are decoded for display, so an entry whose
 * name is not UTF-8 still has a usable path. No state is kept between calls.
 */
#include "FolderListing.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace FolderListing {

namespace {

struct FileType {
    const char* name;
    const char* pattern;
};

const FileType fileTypes[] = {
    {"Ascii Text (*.txt)", "*.txt"}, {"Rich Text (*.rtf)", "*.rtf"}, {"Bat Files (*.bat)", "*.bat"},
    {"Ini Files (*.ini)", "*.ini"},  {"Sys Files (*.sys)", "*.sys"}, {"All Files (*.*)", "*.*"},
};

QDateTime modifiedTime(const struct stat& st) {
    // Widened to 64 bits before multiplying; 5 s and 250000000 ns give 5250 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                          st.st_mtim.tv_nsec / 1000000);
}

// Folders and links to folders are folders; everything else, broken links
// included, is a file.
Row rowOf(int dirFd, const char* raw, const QByteArray& base) {
    Row row;
    row.name = QString::fromUtf8(raw);
    row.path = base + raw;
    struct stat st;
    // The first call follows links, so a link to a folder reports its target. The second looks at
    // the link itself when the target is gone. If both fail, for example because the entry was
    // just deleted, the row keeps its defaults: a file of size 0 without a date.
    if (fstatat(dirFd, raw, &st, 0) != 0 && fstatat(dirFd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return row;
    row.kind = S_ISDIR(st.st_mode) ? Kind::Folder : Kind::File;
    row.size = row.kind == Kind::File ? qint64(st.st_size) : 0;
    row.modified = modifiedTime(st);
    return row;
}

bool byName(const Row& a, const Row& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
}

// The system's general date format: the short date with the time to the second.
QString generalTimeFormat() {
    // Removes the time zone letter, so "HH:mm:ss t" becomes "HH:mm:ss" after trimming.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

} // namespace

QStringList fileTypeNames() {
    QStringList names;
    for (const FileType& type : fileTypes)
        names << QString::fromLatin1(type.name);
    return names;
}

QString filePattern(int index) {
    // An index outside the table, such as the -1 of a combo box without a selection, means every
    // file.
    if (index < 0 || index >= int(std::size(fileTypes)))
        return QStringLiteral("*.*");
    return QString::fromLatin1(fileTypes[index].pattern);
}

Listing read(const QByteArray& folder, const QString& pattern) {
    Listing listing;
    const QByteArray base = folder.endsWith('/') ? folder : folder + '/';
    // The path is cleaned first so that "/usr/.." also counts as the root. The row is added before
    // the folder is opened, which leaves a way up when opening fails.
    if (QDir::cleanPath(QFile::decodeName(folder)) != QStringLiteral("/"))
        listing.rows.append(Row{Kind::UpDir, QStringLiteral(".."), 0, {}, base + ".."});
    DIR* dir = opendir(folder.constData());
    if (!dir) {
        // errno is read at once, before another call can change it.
        listing.problem = problemOf(errno);
        return listing;
    }
    // "*.*" takes every file, also those without a dot.
    const QRegularExpression filter(
        QRegularExpression::wildcardToRegularExpression(
            pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern),
        QRegularExpression::CaseInsensitiveOption);
    QList<Row> folders, files;
    while (const dirent* entry = readdir(dir)) {
        const char* raw = entry->d_name;
        // Skips exactly "." and ".."; names such as ".profile" or "..x" go through.
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        Row row = rowOf(dirfd(dir), raw, base);
        // Folders bypass the pattern. It must match a file's whole name: "*.txt" takes "A.TXT" but
        // not "a.txt.bak".
        if (row.kind == Kind::Folder)
            folders.append(row);
        else if (filter.match(row.name).hasMatch())
            files.append(row);
    }
    closedir(dir);
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    listing.rows += folders;
    listing.rows += files;
    return listing;
}

QList<Row> rows(const QString& folder, const QString& pattern) {
    // The reason for a failure is dropped here; callers that report it need read().
    return read(QFile::encodeName(folder), pattern).rows;
}

Problem problemOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return Problem::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return Problem::Missing;
    default:
        return Problem::Unreadable;
    }
}

QString problemText(Problem problem, const QString& folder) {
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::PermissionDenied:
        return QStringLiteral("Permission denied: ") + folder;
    case Problem::Missing:
        return QStringLiteral("The folder no longer exists: ") + folder;
    case Problem::Unreadable:
        break;
    }
    return QStringLiteral("The folder cannot be read: ") + folder;
}

QString sizeText(const Row& row) {
    return row.kind == Kind::File ? QString::number(row.size) : QString();
}

QString dateText(const Row& row) {
    if (!row.modified.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    return locale.toString(row.modified.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(row.modified.time(), generalTimeFormat());
}

} // namespace FolderListing
