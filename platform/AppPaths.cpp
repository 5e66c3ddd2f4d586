#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace platform::AppPaths {

namespace {
QString& startFolderStore() {
    static QString folder;
    return folder;
}

// The installed data folder (<prefix>/share) seen from the installed programs' folder.
QString installedDataFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/" VANTU_DATA_FROM_BIN "/");
}
} // namespace

void rememberStartFolder() {
    startFolderStore() = QDir::currentPath();
}

QString startFolder() {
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

QString tempFolder() {
    static QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') +
                                QCoreApplication::applicationName() + QStringLiteral("-XXXXXX"));
    return folder.path();
}

QString commandLinePath(const QStringList& arguments) {
    QString joined = arguments.join(QLatin1Char(' '));
    if (joined.size() >= 2 && joined.startsWith(QLatin1Char('"')) &&
        joined.endsWith(QLatin1Char('"')))
        joined = joined.mid(1, joined.size() - 2);
    if (joined.isEmpty())
        return joined;
    return QDir(startFolder()).absoluteFilePath(joined);
}

} // namespace platform::AppPaths
