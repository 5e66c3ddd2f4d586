/*
 * Every lookup goes through a path and two names: filePath picks the INI file, groupOf the section
 * and spelledAs the key, each preferring a spelling already on disk. The static read and write
 * functions add the program title and a built-in default, and the switch and number readers parse
 * the text that comes back. No settings object is kept between calls; Qt shares unsaved changes
 * between objects on the same file, so a read right after a write sees the new value.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

const QString SettingsStore::AppTitle = QStringLiteral("Vantu Quillo");
const QString SettingsStore::RecentApp = QStringLiteral("Quillo");

namespace {

const QString crlf = QStringLiteral("\r\n");

// The editor's defaults, by "section/key" in lower case.
const QHash<QString, QString>& defaults() {
    // Keys must be entered in lower case, because defaultFor lowers what it looks up and a capital
    // here would never match. System colours are stored as signed numbers: 0x8000000A becomes
    // "-2147483638".
    static const QHash<QString, QString> table = {
        {"settings/mainleft", "1000"},
        {"settings/maintop", "1000"},
        {"settings/mainwidth", "8500"},
        {"settings/mainheight", "6500"},
        {"apperance/showtoolbar", "0"},
        {"apperance/showstatusbar", "0"},
        {"apperance/showdocumenttabs", "0"},
        {"apperance/showsidebar", "0"},
        {"apperance/showlinenumbers", "0"},
        {"print/header", "Document Name: ^N" + crlf + "Printed on ^D ^T"},
        {"print/footer", "***** END DOCUMENT *****" + crlf + "^P"},
        {"print/gleftmargin", "25"},
        {"print/grightmargin", "25"},
        {"print/gtopmargin", "25"},
        {"print/gbottommargin", "25"},
        {"doc defaults/linewrap", "0"},
        {"doc defaults/fontname", "Arial"},
        {"doc defaults/fontsize", "8"},
        {"doc defaults/fontbold", "0"},
        {"doc defaults/fontitalic", "0"},
        {"doc defaults/tabsize", "4"},
        {"colors/textcolor", "0"},
        {"colors/textback", "16777215"},
        // System colours: active border, button text (readable on it), highlight,
        // highlight text.
        {"colors/linenumback", QString::number(qint32(0x8000000A))},
        {"colors/linenumtext", QString::number(qint32(0x80000012))},
        {"colors/activelineback", QString::number(qint32(0x8000000D))},
        {"colors/activelinetext", QString::number(qint32(0x8000000E))},
        {"colors/activelinecoloring", "1"},
        {"associations/associatetxt", "0"},
        {"associations/associateini", "0"},
        {"associations/associateinf", "0"},
        {"associations/associatebat", "0"},
        {"startup/showtip", "1"},
    };
    return table;
}

QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vantu");
}

// The stored spelling of `name` among `names`, or `name` itself when absent.
QString spelledAs(const QStringList& names, const QString& name) {
    // The first match wins. With no match the caller's own spelling comes back, so a write creates
    // the entry under that name and a read simply finds nothing.
    for (const QString& candidate : names)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    return name;
}

// Call this before beginGroup: childGroups lists the groups below the current one, so inside a
// section it would no longer see the top-level names.
QString groupOf(QSettings& settings, const QString& section) {
    return spelledAs(settings.childGroups(), section);
}

} // namespace

QString SettingsStore::filePath(const QString& application) {
    QDir folder(configFolder());
    // A folder that does not exist yet gives an empty list, and the path then uses the application
    // name as passed.
    const QStringList files = folder.entryList({QStringLiteral("*.ini")}, QDir::Files);
    return folder.filePath(spelledAs(files, application + QStringLiteral(".ini")));
}

QString SettingsStore::ReadSetting(const QString& application, const QString& section,
                                   const QString& key, const QString& defaultValue) {
    QSettings settings(filePath(application), QSettings::IniFormat);
    settings.beginGroup(groupOf(settings, section));
    const QString stored = spelledAs(settings.childKeys(), key);
    // Testing for presence keeps a stored empty text apart from a missing key: the first returns
    // "", the second the default.
    if (!settings.contains(stored))
        return defaultValue;
    return settings.value(stored).toString();
}

void SettingsStore::WriteSetting(const QString& application, const QString& section,
                                 const QString& key, const QString& value) {
    QDir().mkpath(configFolder());
    QSettings settings(filePath(application), QSettings::IniFormat);
    settings.beginGroup(groupOf(settings, section));
    settings.setValue(spelledAs(settings.childKeys(), key), value);
}

QList<QPair<QString, QString>> SettingsStore::ReadSection(const QString& application,
                                                          const QString& section) {
    QSettings settings(filePath(application), QSettings::IniFormat);
    settings.beginGroup(groupOf(settings, section));
    QStringList keys = settings.childKeys();
    // The order is that of text, not of numbers, so "File10" comes before "File2".
    keys.sort(Qt::CaseInsensitive);
    QList<QPair<QString, QString>> pairs;
    for (const QString& key : keys)
        pairs.append({key, settings.value(key).toString()});
    return pairs;
}

QString SettingsStore::defaultFor(const QString& section, const QString& key) {
    // A key outside the table gives a null string, which read then passes on as its default.
    return defaults().value((section + QLatin1Char('/') + key).toLower());
}

QString SettingsStore::read(const QString& section, const QString& key) {
    return ReadSetting(AppTitle, section, key, defaultFor(section, key));
}

void SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    WriteSetting(AppTitle, section, key, value);
}

// Blanks around the value are ignored. "-1" and "0.5" are on; "0", "0.0", "yes" and an empty text
// are off.
bool SettingsStore::isOn(const QString& value) {
    const QString text = value.trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double n = text.toDouble(&number);
    return number && n != 0;
}

bool SettingsStore::readSwitch(const QString& section, const QString& key) {
    return isOn(read(section, key));
}

// Parsing as a double accepts fractions and drops them toward zero, so "12.7" gives 12. The
// fallback covers only text that is not a number: a missing key with a built-in default yields
// that default, as "MainWidth" in "Settings" gives 8500 whatever the fallback.
int SettingsStore::readInt(const QString& section, const QString& key, int fallback) {
    bool ok = false;
    const double n = read(section, key).trimmed().toDouble(&ok);
    return ok ? int(n) : fallback;
}
