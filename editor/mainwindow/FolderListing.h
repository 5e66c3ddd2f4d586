#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The rows the sidebar's file list shows for one folder: ".." unless the folder
// is the root, the sub-folders, then the files matching one pattern; each part
// in alphabetical order. Hidden files are listed; links to folders count as
// folders and are never followed further.
namespace FolderListing {

enum class Kind { UpDir, Folder, File };

struct Row {
    Kind kind = Kind::File;
    QString name;       // as shown: bytes that are not UTF-8 show as U+FFFD
    qint64 size = 0;    // files only
    QDateTime modified; // invalid for ".."
    QByteArray path;    // the entry's path as the file system spells it
};

// Why a folder could not be listed.
enum class Problem { None, PermissionDenied, Missing, Unreadable };

struct Listing {
    QList<Row> rows;
    Problem problem = Problem::None;
};

// The file patterns of `cboFiletypes`, by index.
QStringList fileTypeNames();
QString filePattern(int index);

// The rows of `folder` (its path as the file system spells it); `pattern` is
// one wildcard pattern, "*.*" for every file (with or without a dot). A folder
// that cannot be read has only its ".." row and says why.
Listing read(const QByteArray& folder, const QString& pattern);
QList<Row> rows(const QString& folder, const QString& pattern);

// The problem an errno value of a folder call stands for.
Problem problemOf(int error);
// The message for a folder that cannot be listed, naming it.
QString problemText(Problem problem, const QString& folder);

// The texts of the "Size" and "Date" columns.
QString sizeText(const Row& row);
QString dateText(const Row& row);

} // namespace FolderListing
