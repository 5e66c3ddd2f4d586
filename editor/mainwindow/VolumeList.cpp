/*
 * Picks the mounted file systems worth offering to a user and finds the one a folder belongs to.
 * mounted asks Qt for the volumes and filters them through isUserVolume; indexOf then matches a
 * folder against such a list by path text alone, without asking the file system.
 */
#include "VolumeList.h"

#include <QDir>
#include <QStorageInfo>

namespace VolumeList {

namespace {

bool isPseudo(const QString& type) {
    static const QStringList pseudo{
        "proc",       "sysfs",   "devtmpfs",    "devpts",      "tmpfs",
        "cgroup",     "cgroup2", "securityfs",  "pstore",      "debugfs",
        "tracefs",    "mqueue",  "hugetlbfs",   "configfs",    "fusectl",
        "bpf",        "autofs",  "binfmt_misc", "efivarfs",    "nsfs",
        "rpc_pipefs", "overlay", "squashfs",    "fuse.portal", "fuse.gvfsd-fuse",
        "ramfs"};
    return pseudo.contains(type);
}

bool liesUnder(const QString& folder, const QString& root) {
    // The test below would look for "//" here, which an ordinary absolute path does not start
    // with.
    if (root == QStringLiteral("/"))
        return folder.startsWith(QLatin1Char('/'));
    // The added slash keeps /mnt/usb2 from counting as part of /mnt/usb.
    return folder == root || folder.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString Volume::text() const {
    return name.isEmpty() ? rootPath : name + QStringLiteral(" (") + rootPath + QLatin1Char(')');
}

bool isUserVolume(const QString& rootPath, const QString& fileSystemType, const QString& homeRoot) {
    // Tested before the type, so a root on overlay is still accepted.
    if (rootPath == QStringLiteral("/") || rootPath == homeRoot)
        return true;
    if (isPseudo(fileSystemType))
        return false;
    // Removable media are mounted by the desktop below these folders.
    for (const char* place : {"/media/", "/run/media/", "/mnt/"})
        if (rootPath.startsWith(QLatin1String(place)))
            return true;
    return false;
}

QList<Volume> mounted() {
    const QString homeRoot = QStorageInfo(QDir::homePath()).rootPath();
    QList<Volume> volumes{Volume{QStorageInfo::root().name(), QStringLiteral("/")}};
    // The root is already in the list, so its own entry among the mounted volumes is skipped, as
    // is a later mount on a path already taken.
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QString root = storage.rootPath();
        if (!storage.isValid() || !storage.isReady() || roots.contains(root))
            continue;
        if (isUserVolume(root, QString::fromLatin1(storage.fileSystemType()), homeRoot)) {
            volumes.append(Volume{storage.name(), root});
            roots.append(root);
        }
    }
    return volumes;
}

int indexOf(const QList<Volume>& volumes, const QString& folder) {
    int best = -1;
    // For /mnt/usb/a both / and /mnt/usb match, and the longer one wins; on equal length the first
    // stays.
    for (int i = 0; i < volumes.size(); ++i)
        if (liesUnder(folder, volumes.at(i).rootPath) &&
            (best < 0 || volumes.at(i).rootPath.size() > volumes.at(best).rootPath.size()))
            best = i;
    return best;
}

} // namespace VolumeList
