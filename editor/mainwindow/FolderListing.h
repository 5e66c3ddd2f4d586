#pragma once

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
    QString name;
    qint64 size = 0;    // files only
    QDateTime modified; // invalid for ".."
};

// The file patterns of `cboFiletypes`, by index.
QStringList fileTypeNames();
QString filePattern(int index);

// The rows of `folder`; `pattern` is one wildcard pattern, "*.*" for every file
// (with or without a dot). An unreadable folder has only its ".." row.
QList<Row> rows(const QString& folder, const QString& pattern);

// The texts of the "Size" and "Date" columns.
QString sizeText(const Row& row);
QString dateText(const Row& row);

} // namespace FolderListing
