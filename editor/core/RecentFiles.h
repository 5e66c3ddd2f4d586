#pragma once

#include <QObject>
#include <QStringList>

// The list of recently used files ("Quillo", "Recent Files", "RecentFile1" the
// newest, at most four) and the captions its menus show. Every recent-file menu
// follows `changed`.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxEntries = 4;

    explicit RecentFiles(QObject* parent = nullptr);

    // The paths the menus show, in order (empty until the first refresh finds
    // "RecentFile1").
    QStringList captions() const { return shown; }

    // True when `path` equals a shown caption exactly, letter case included.
    bool IsRecentFile(const QString& path) const;
    // Moves every entry one place down (the fourth falls off) and stores `path` first.
    void PushRecentFile(const QString& path);
    // Pushes `path` unless it is listed already (a listed path keeps its place),
    // then refreshes the menus.
    void AddRecentFile(const QString& path);
    // Reads the stored list into the captions; with no "RecentFile1" nothing changes.
    void RefreshRecentMenus();

signals:
    void changed(const QStringList& paths);

private:
    QStringList shown;
};
