#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class RecentFiles;

// The six items `mnuRecentFile` 0 to 5 at the end of a File menu: a separator and
// five path items, all hidden at first. Items 1 to 4 show the recent files; once
// shown they stay shown for the run.
class RecentFileMenu : public QObject {
    Q_OBJECT
public:
    RecentFileMenu(QMenu* fileMenu, RecentFiles& list, std::function<void(QString)> onClick);

    QAction* item(int index) const { return mnuRecentFile.at(index); }
    // Shows the separator and items 1..n with the given captions.
    void show(const QStringList& paths);

private:
    QList<QAction*> mnuRecentFile;
};
