/*
 * Keeps the recent-file list in the settings store, with a copy in memory for the menus. Adding a
 * path checks the copy, writes the store if the path is new, then reads the store back and emits
 * changed; a push alone does not reach the menus.
 */
#include "RecentFiles.h"

#include "SettingsStore.h"

namespace {
const QString recentSection = QStringLiteral("Recent Files");

QString keyOf(int i) {
    return QStringLiteral("RecentFile") + QString::number(i);
}

QString entry(int i) {
    return SettingsStore::ReadSetting(SettingsStore::RecentApp, recentSection, keyOf(i));
}
} // namespace

RecentFiles::RecentFiles(QObject* parent) : QObject(parent) {}

bool RecentFiles::IsRecentFile(const QString& path) const {
    return shown.mid(0, MaxEntries).contains(path, Qt::CaseSensitive);
}

void RecentFiles::PushRecentFile(const QString& path) {
    // Goes from the highest slot down so that each value is read before it is overwritten: 3 to 4,
    // 2 to 3, 1 to 2. Counting up would spread entry 1 over them all.
    for (int i = MaxEntries - 1; i >= 1; --i) {
        const QString value = entry(i);
        if (!value.isEmpty())
            SettingsStore::WriteSetting(SettingsStore::RecentApp, recentSection, keyOf(i + 1),
                                        value);
    }
    SettingsStore::WriteSetting(SettingsStore::RecentApp, recentSection, keyOf(1), path);
}

void RecentFiles::AddRecentFile(const QString& path) {
    if (!IsRecentFile(path))
        PushRecentFile(path);
    RefreshRecentMenus();
}

void RecentFiles::RefreshRecentMenus() {
    if (entry(1).isEmpty())
        return;
    QStringList paths;
    for (const auto& pair : SettingsStore::ReadSection(SettingsStore::RecentApp, recentSection))
        paths << pair.second;
    // The menus have five items; a longer stored list shows its first five.
    shown = paths.mid(0, MaxEntries + 1);
    emit changed(shown);
}
