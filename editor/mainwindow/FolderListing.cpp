#include "FolderListing.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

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

Row rowOf(const QFileInfo& info, Kind kind) {
    return Row{kind, info.fileName(), kind == Kind::File ? info.size() : 0, info.lastModified()};
}

// The system's general date format: the short date with the time to the second.
QString generalTimeFormat() {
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
    if (index < 0 || index >= int(std::size(fileTypes)))
        return QStringLiteral("*.*");
    return QString::fromLatin1(fileTypes[index].pattern);
}

QList<Row> rows(const QString& folder, const QString& pattern) {
    QList<Row> result;
    QDir dir(folder);
    if (!dir.isRoot())
        result.append(Row{Kind::UpDir, QStringLiteral(".."), 0, {}});
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    const QDir::Filters hidden = QDir::Hidden | QDir::System;
    // With System the folder list also brings broken links; they are files.
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | hidden, order))
        if (info.isDir())
            result.append(rowOf(info, Kind::Folder));
    // "*.*" takes every file, also those without a dot.
    const QStringList filter{pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern};
    for (const QFileInfo& info : dir.entryInfoList(filter, QDir::Files | hidden, order))
        result.append(rowOf(info, Kind::File));
    return result;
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
