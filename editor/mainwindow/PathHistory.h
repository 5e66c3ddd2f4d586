#pragma once

#include <QStringList>

// The folders shown in the sidebar's file list during this run, each once
// (compared exactly, letter case included), in the order first shown.
class PathHistory {
public:
    // Adds `folder` unless it is there; true when it was added.
    bool add(const QString& folder);
    bool contains(const QString& folder) const { return folders.contains(folder); }
    const QStringList& entries() const { return folders; }

private:
    QStringList folders;
};
