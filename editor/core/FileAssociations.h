#pragma once

#include <QList>
#include <QString>

// Ties the editor's four file types to it the freedesktop way: a desktop
// entry for the editor in $XDG_DATA_HOME/applications and, per ticked type,
// the editor first in that type's line of [Default Applications] in
// $XDG_CONFIG_HOME/mimeapps.list. Unticking takes only the editor's own entry
// out of the line; other programs' entries stay. The desktop entry declares
// the ticked types alone and goes when none is left, so the desktop's answer
// for an unticked type is what it was before; the desktop database is
// refreshed after the entry changed. A file is written only when its text
// changes. An installed editor whose desktop entry the desktop sees writes no
// entry of its own: the defaults name the installed one.
class FileAssociations {
public:
    struct FileType {
        QString caption;   // "Text files (*.txt)"
        QString switchKey; // "AssociateTXT"
        QString mimeType;  // the shared-mime-info name
    };
    static const QList<FileType>& types();

    // `programPath`: the executable the types open with.
    explicit FileAssociations(const QString& programPath);

    // `ticked` per entry of types(). Stores each type's switch as "True" or
    // "False". False when a file could not be written.
    bool associate(const QList<bool>& ticked) const;

    static QString desktopFileName();          // "vantu-quillo.desktop"
    static QString installedDesktopFileName(); // "org.vantu.Quillo.desktop"
    static QString desktopFilePath();
    static QString mimeAppsPath();
    // The entry declaring these MIME types.
    QString desktopEntryText(const QStringList& mimeTypes) const;
    // The tool run on the applications folder after the entry changed
    // (update-desktop-database by default, when installed); empty runs nothing.
    void setDesktopDatabaseTool(const QString& path) { databaseTool = path; }
    // `mimeApps` with the editor's `entry` put first in (or taken out of) the
    // default line of `mimeType`; every other line kept as it was.
    static QString withDefault(const QString& mimeApps, const QString& mimeType, bool ours,
                               const QString& entry = desktopFileName());

private:
    bool writeDesktopEntry(const QStringList& mimeTypes) const;
    void refreshDesktopDatabase() const;

    QString program;
    QString databaseTool;
};
