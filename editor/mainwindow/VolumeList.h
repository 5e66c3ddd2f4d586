#pragma once

#include <QList>
#include <QString>

// The volumes of the sidebar's drive box: the mounted file systems a user would
// pick (the root, the home folder's volume and removable media), never pseudo
// file systems.
namespace VolumeList {

struct Volume {
    QString name;         // the file system's label, may be empty
    QString rootPath;     // where it is mounted
    QString text() const; // the entry shown: name and root path
};

// The mounted volumes, the root first; each mount point once.
QList<Volume> mounted();

// Whether a mounted file system is one a user would pick, given the root path
// of the home folder's volume.
bool isUserVolume(const QString& rootPath, const QString& fileSystemType, const QString& homeRoot);

// The index in `volumes` of the volume holding `folder` (the longest root path
// it lies under), or -1.
int indexOf(const QList<Volume>& volumes, const QString& folder);

} // namespace VolumeList
