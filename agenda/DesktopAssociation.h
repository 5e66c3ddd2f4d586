#pragma once

#include <QString>

// Makes the desktop open a file type with a program, the freedesktop way: a
// desktop entry in $XDG_DATA_HOME/applications, a MIME type in
// $XDG_DATA_HOME/mime/packages and the default application in
// $XDG_CONFIG_HOME/mimeapps.list. Every file is rewritten whole, so running it
// again leaves the same values and nothing piles up.
class DesktopAssociation {
public:
    struct FileType {
        QString typeName;       // "Agenda"
        QString extension;      // ".adr"
        QString description;    // "Agenda File"
        QString iconPath;       // empty: no icon
        QString extraArguments; // empty: the file's path is the only argument
    };

    // `programPath` is the executable the type opens with; `programTitle` its menu name.
    DesktopAssociation(const QString& programPath, const QString& programTitle);

    // The MIME database tool run after the type changed; empty runs nothing.
    // By default the one found in PATH.
    void setMimeDatabaseTool(const QString& path) { mimeTool = path; }

    // The desktop entry an installation ships for the program ("org.vantu.Ormi.desktop").
    // When the program runs installed and the desktop sees that entry, the
    // installed entry and MIME type are used: only the user's default
    // application is written, pointing at the installed entry.
    void setInstalledEntry(const QString& fileName) { installedEntry = fileName; }

    // Writes the files; false when one of them could not be written.
    bool registerType(const FileType& type) const;

    // "Agenda" -> "application/x-agenda"
    static QString mimeTypeName(const QString& typeName);
    // The theme icon name of a MIME type: "application/x-agenda" -> "application-x-agenda".
    static QString mimeIconName(const QString& mimeType);
    QString desktopFileName() const;
    QString desktopFilePath() const;
    static QString mimePackagePath(const QString& typeName);
    static QString mimeAppsPath();
    static QString mimeIconPath(const QString& typeName);

    QString desktopEntryText(const FileType& type) const;
    static QString mimePackageText(const FileType& type);
    // `mimeApps` with the default for `mimeType` set to `desktopFile`; every other line kept.
    static QString withDefaultApplication(const QString& mimeApps, const QString& mimeType,
                                          const QString& desktopFile);
    // One Exec argument quoted as desktop entries require, ready for the key file.
    static QString execArgument(const QString& argument);

private:
    bool writeMimePackage(const FileType& type) const;
    bool writeMimeIcon(const FileType& type) const;
    bool writeDefaultApplication(const FileType& type, const QString& desktopFile) const;
    void updateMimeDatabase() const;

    QString program;
    QString title;
    QString mimeTool;
    QString installedEntry;
};
