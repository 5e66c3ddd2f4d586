#pragma once

#include <QList>
#include <QString>

// Ties the editor's four file types to it the freedesktop way: a desktop
// entry for the editor in $XDG_DATA_HOME/applications and, per ticked type,
// the editor first in that type's line of [Default Applications] in
// $XDG_CONFIG_HOME/mimeapps.list. Unticking takes only the editor's own entry
// out of the line; other programs' entries stay. A file is written only when
// its text changes. An installed editor whose desktop entry the desktop sees
// writes no entry of its own: the defaults name the installed one.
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
    QString desktopEntryText() const;
    // `mimeApps` with the editor's `entry` put first in (or taken out of) the
    // default line of `mimeType`; every other line kept as it was.
    static QString withDefault(const QString& mimeApps, const QString& mimeType, bool ours,
                               const QString& entry = desktopFileName());

private:
    QString program;
};
