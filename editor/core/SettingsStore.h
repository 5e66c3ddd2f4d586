#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The editor's per-user settings: strings addressed by application, section and
// key, kept in one INI file per application under the XDG config folder
// ($XDG_CONFIG_HOME/vantu/<application>.ini). Names are matched without regard to
// letter case and stored as first spelled.
class SettingsStore {
public:
    // The program title names every section except the recent files.
    static const QString AppTitle;  // "Vantu Quillo"
    static const QString RecentApp; // "Quillo"

    static QString ReadSetting(const QString& application, const QString& section,
                               const QString& key, const QString& defaultValue = QString());
    static void WriteSetting(const QString& application, const QString& section, const QString& key,
                             const QString& value);
    // The (key, value) pairs of a section in key order.
    static QList<QPair<QString, QString>> ReadSection(const QString& application,
                                                      const QString& section);

    // A setting of the program title with the editor's own default for that key.
    static QString read(const QString& section, const QString& key);
    static void write(const QString& section, const QString& key, const QString& value);
    // The editor's default for a key of the program title (empty when it has none).
    static QString defaultFor(const QString& section, const QString& key);

    // Switches are stored as "0"/"1" or "False"/"True": "True" and any non-zero
    // number are on.
    static bool isOn(const QString& value);
    static bool readSwitch(const QString& section, const QString& key);
    // A number, or `fallback` when the text holds none.
    static int readInt(const QString& section, const QString& key, int fallback);

    // Where the file of an application lives.
    static QString filePath(const QString& application);
};
