/*
 * Works out folders from the executable, the start folder, the user's data location and the
 * system's temporary folder. The start folder sits in one static string, which has to be filled
 * before anything changes the current folder, because command-line paths are resolved against it
 * later. Each run locks a file in its scratch folder, and the orphan sweep uses those locks to
 * tell abandoned folders from ones in use.
 */
#include "AppPaths.h"

#include "ProgramLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace platform::AppPaths {

namespace {
QString& startFolderStore() {
    static QString folder;
    return folder;
}

// The installed data folder (<prefix>/share) seen from the installed programs' folder.
QString installedDataFolder(const QString& programFolder) {
    // The macro is a string literal joined at compile time; the result ends in a slash, so callers
    // append a name directly.
    return programFolder + QStringLiteral("/" VANTU_DATA_FROM_BIN "/");
}
} // namespace

void rememberStartFolder() {
    startFolderStore() = QDir::currentPath();
}

QString startFolder() {
    // An empty store means nothing was recorded yet, so the first call takes whatever folder is
    // current then.
    if (startFolderStore().isEmpty())
        rememberStartFolder();
    return startFolderStore();
}

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString shippedFolder() {
    return shippedFolder(programFolder());
}

QString shippedFolder(const QString& programFolder) {
    const QDir installed(installedDataFolder(programFolder) + QStringLiteral("vantu"));
    return installed.exists() ? installed.canonicalPath() : programFolder;
}

QString installedDesktopEntry(const QString& programPath, const QString& fileName) {
    const QString relative = QStringLiteral("applications/") + fileName;
    const QFileInfo beside(installedDataFolder(QFileInfo(programPath).absolutePath()) + relative);
    if (!beside.exists())
        return QString();
    // Both sides are compared in canonical form, so links and ".." parts cannot hide a match.
    const QString wanted = beside.canonicalFilePath();
    for (const QString& found :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, relative))
        if (QFileInfo(found).canonicalFilePath() == wanted)
            return wanted;
    return QString();
}

QString userDataFolder(const QString& program) {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString folder = base + QLatin1Char('/') + program;
    QDir().mkpath(folder);
    return folder;
}

namespace {

constexpr auto TempLockName = "owner.lock";

// "<program>-XXXXXX", the pattern of every run's scratch folder.
QString tempFolderPrefix() {
    return QCoreApplication::applicationName() + QLatin1Char('-');
}

} // namespace

QString tempFolder() {
    // Statics are destroyed in reverse order, so the lock is released before the folder is
    // removed.
    static QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') + tempFolderPrefix() +
                                QStringLiteral("XXXXXX"));
    // Held while the program runs: later runs tell a folder left by a crash by it.
    static QLockFile owner(folder.filePath(QLatin1String(TempLockName)));
    static const bool locked = [] {
        // Zero turns off staleness by age; tryLock(0) tries without waiting.
        owner.setStaleLockTime(0);
        return owner.tryLock(0);
    }();
    Q_UNUSED(locked);
    return folder.path();
}

int removeOrphanTempFolders() {
    // Creates this run's own folder and lock first, so the loop can recognise and skip it.
    const QString own = tempFolder();
    const QFileInfoList folders =
        QDir(QDir::tempPath())
            .entryInfoList({tempFolderPrefix() + QStringLiteral("??????")},
                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    int removed = 0;
    for (const QFileInfo& folder : folders) {
        const QString lock = folder.filePath() + QLatin1Char('/') + QLatin1String(TempLockName);
        // Only folders of this user that carry the lock file are known to be ours.
        if (folder.filePath() == own || folder.ownerId() != ::getuid() || !QFile::exists(lock) ||
            lockHeldByRunningProgram(lock))
            continue;
        if (QDir(folder.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

QString commandLinePath(const QStringList& arguments) {
    QString joined = arguments.join(QLatin1Char(' '));
    if (joined.size() >= 2 && joined.startsWith(QLatin1Char('"')) &&
        joined.endsWith(QLatin1Char('"')))
        joined = joined.mid(1, joined.size() - 2);
    // Returned early because absoluteFilePath() would turn an empty name into the start folder
    // itself.
    if (joined.isEmpty())
        return joined;
    // The arguments My and file.txt, started in /home/u, give "/home/u/My file.txt"; an absolute
    // path ignores the start folder.
    return QDir(startFolder()).absoluteFilePath(joined);
}

} // namespace platform::AppPaths
