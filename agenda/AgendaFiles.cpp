#include "AgendaFiles.h"

#include "Connection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace AgendaFiles {

namespace {

QString copyFailed(const QString& source, const QString& target, const QString& reason) {
    return QStringLiteral("The agenda \"%1\" could not be copied to \"%2\":\n%3")
        .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), reason);
}

bool sameFile(const QString& a, const QString& b) {
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Opens a database file; on failure `error` holds SQLite's reason.
Database openDatabase(const QString& path, int flags, QString& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    Database handle(db, sqlite3_close);
    if (rc != SQLITE_OK) {
        error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        return Database(nullptr, sqlite3_close);
    }
    sqlite3_busy_timeout(db, Connection::busyTimeoutMs());
    return handle;
}

// Copies the database `source` into the database file `target` with SQLite's
// online backup: a consistent snapshot of the source (its committed state,
// whatever its journal holds), written into the target in one transaction
// under the target's locks, so programs that have the target open read the
// new content at their next query. Another program's lock is waited for as
// long as a connection waits. Returns SQLite's reason on failure.
QString copyDatabase(const QString& source, const QString& target) {
    QString error;
    Database from = openDatabase(source, SQLITE_OPEN_READONLY, error);
    if (!from)
        return error;
    Database to = openDatabase(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!to)
        return error;
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(to.get()));
    constexpr int PauseMs = 50;
    int rc;
    for (int waited = 0;; waited += PauseMs) {
        rc = sqlite3_backup_step(backup, -1);
        const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        if (!busy || waited >= Connection::busyTimeoutMs())
            break;
        sqlite3_sleep(PauseMs);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(rc));
    return QString();
}

// copyDatabase into a new file beside `target` that replaces it only when
// complete: a failed copy leaves no half-written file.
QString snapshotInto(const QString& source, const QString& target) {
    QTemporaryFile temporary(target + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return temporary.errorString();
    temporary.close(); // SQLite writes it through a connection of its own
    QString error = copyDatabase(source, temporary.fileName());
    if (!error.isEmpty())
        return error;
    // rename() replaces the target in one step, as QFile::rename() does not.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    temporary.setAutoRemove(false);
    return QString();
}

bool isDatabase(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

QString fileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString copyAgenda(const QString& source, const QString& target) {
    if (sameFile(source, target))
        return QString(); // already there
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return copyFailed(source, target, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return copyFailed(source, target, out.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return copyFailed(source, target, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return copyFailed(source, target, in.errorString());
    if (!out.commit())
        return copyFailed(source, target, out.errorString());
    return QString();
}

QString backupName(const QString& agenda, const QDate& date) {
    return QFileInfo(agenda).completeBaseName() + QLatin1Char('-') +
           date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".adr");
}

QString backupAgenda(const QString& agenda, const QString& target) {
    if (sameFile(agenda, target))
        return copyFailed(agenda, target,
                          QStringLiteral("The backup would be the agenda itself. Please choose "
                                         "another name or folder for the backup."));
    const QString error = snapshotInto(agenda, target);
    return error.isEmpty() ? QString() : copyFailed(agenda, target, error);
}

QString restoreAgenda(const QString& backup, const QString& target) {
    if (sameFile(backup, target))
        return QString(); // already there
    // An agenda already there is written through SQLite, so that a program
    // that has it open goes on with the restored rows.
    const QString error =
        isDatabase(target) ? copyDatabase(backup, target) : snapshotInto(backup, target);
    return error.isEmpty() ? QString() : copyFailed(backup, target, error);
}

QString createFromTemplate(const QString& templatePath, const QString& target) {
    if (!QFileInfo(templatePath).isFile())
        return QStringLiteral("The empty agenda \"%1\" that new agendas are made from is "
                              "missing, so \"%2\" was not created.\nPlease reinstall the program.")
            .arg(QDir::toNativeSeparators(templatePath), QDir::toNativeSeparators(target));
    return copyAgenda(templatePath, target);
}

QString withAgendaSuffix(const QString& path) {
    const QString suffix = QStringLiteral(".adr");
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

QString restoreTarget(const QString& chosen, const QString& folder) {
    return folder + QLatin1Char('/') + fileNamePart(chosen);
}

} // namespace AgendaFiles
