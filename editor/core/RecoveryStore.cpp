/*
 * Saves unsaved documents as pairs of data and header files in one folder, and finds the pairs
 * left by programs that have ended. start() comes first: it makes the folder, picks the session
 * name that begins each id and takes the lock by which other programs see that the session is
 * alive. Writing streams the data through a hash, so that the header written after it can carry
 * the size and checksum that reading compares. orphans() reads only pairs whose session is not
 * running, and finish() deletes this session's files before it gives up the lock.
 */
#include "RecoveryStore.h"

#include "ProgramLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace {

constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QByteArray checksum(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// QSaveFile writes to a temporary file and puts it in place of `path` on commit(), so a failure at
// any step leaves an earlier file as it was. The permissions are narrowed before the data goes in.
bool writePrivate(const QString& path, const RecoveryStore::DataWriter& data, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(PrivateFile) && data(file) &&
        file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

// The returned function refers to `bytes` without copying it, so the array must outlive every call
// of the function.
RecoveryStore::DataWriter bytesOf(const QByteArray& bytes) {
    return [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); };
}

// Writes through to another device, counting and hashing what passes.
class HashingWriter : public QIODevice {
public:
    explicit HashingWriter(QIODevice& out) : m_out(out), m_hash(QCryptographicHash::Sha256) {
        // QIODevice refuses writes while closed, so the wrapper opens itself; `out` must be open
        // already.
        open(QIODevice::WriteOnly);
    }
    qint64 written() const { return m_written; }
    QByteArray checksum() const { return m_hash.result().toHex(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 n = m_out.write(data, length);
        // Counts only what the target took: if 60 of 100 bytes are accepted, 60 are hashed and 60
        // is returned, so size and checksum describe what was really written.
        if (n > 0) {
            m_hash.addData(QByteArrayView(data, qsizetype(n)));
            m_written += n;
        }
        return n;
    }

private:
    QIODevice& m_out;
    QCryptographicHash m_hash;
    qint64 m_written = 0;
};

QString sessionOf(const QString& id) {
    return id.section(QLatin1Char('-'), 0, 0);
}

QString lockPath(const QString& root, const QString& session) {
    return root + QLatin1Char('/') + session + QStringLiteral(".lock");
}

} // namespace

RecoveryStore::RecoveryStore(const QString& folder)
    : root(folder.isEmpty() ? defaultFolder() : folder) {}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::defaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quillo/recovery");
}

bool RecoveryStore::start(QString* error) {
    if (started())
        return true;
    // mkpath also succeeds for an existing folder, so the permissions are set again on each start.
    if (!QDir().mkpath(root) ||
        !QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made.").arg(root);
        return false;
    }
    // Letters and digits only: '-' separates the session from the slot.
    session = QUuid::createUuid().toString(QUuid::Id128).left(12);
    lock = std::make_unique<QLockFile>(lockPath(root, session));
    // Zero turns off expiry by age, so the lock of a program that has been running for hours is
    // not taken as abandoned.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // started() tests this pointer, so it must be null again after a failure; a later start()
        // then tries with a new session name.
        lock.reset();
        if (error)
            *error = QStringLiteral("The folder %1 cannot be locked.").arg(root);
        return false;
    }
    return true;
}

bool RecoveryStore::started() const {
    return lock != nullptr;
}

QString RecoveryStore::idFor(int slot) const {
    return session + QLatin1Char('-') + QString::number(slot);
}

QString RecoveryStore::filePath(const QString& id, const char* suffix) const {
    return root + QLatin1Char('/') + id + QLatin1String(suffix);
}

// The data first, then the header with its checksum: a header always
// describes whole data, or the entry reads as damaged.
bool RecoveryStore::write(const Entry& entry, QString* error) const {
    return write(entry, bytesOf(entry.bytes), error);
}

bool RecoveryStore::write(const Entry& entry, const DataWriter& data, QString* error) const {
    qint64 size = 0;
    QByteArray sum;
    // Fills `size` and `sum` while writePrivate runs, so both are valid only after that call has
    // succeeded.
    const DataWriter hashed = [&](QIODevice& out) {
        HashingWriter writer(out);
        const bool ok = data(writer);
        size = writer.written();
        sum = writer.checksum();
        return ok;
    };
    if (!writePrivate(filePath(entry.id, ".data"), hashed, error))
        return false;
    QByteArray header;
    header += "path=" + entry.path.toUtf8() + '\n';
    header += "caption=" + entry.caption.toUtf8() + '\n';
    header += "time=" + entry.time.toUTC().toString(Qt::ISODate).toUtf8() + '\n';
    header += QByteArray("kind=") + (entry.rich ? "rtf" : "plain") + '\n';
    header += "size=" + QByteArray::number(size) + '\n';
    header += "sha256=" + sum + '\n';
    return writePrivate(filePath(entry.id, ".header"), bytesOf(header), error);
}

void RecoveryStore::remove(const QString& id) const {
    QFile::remove(filePath(id, ".header"));
    QFile::remove(filePath(id, ".data"));
}

RecoveryStore::Found RecoveryStore::read(const QString& id) const {
    Found found;
    found.entry.id = id;
    found.dataFile = filePath(id, ".data");
    QFile headerFile(filePath(id, ".header"));
    QFile dataFile(found.dataFile);
    if (!headerFile.open(QIODevice::ReadOnly)) {
        found.problem = QStringLiteral("its header cannot be read");
        return found;
    }
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray& line : headerFile.readAll().split('\n')) {
        // Cuts at the first '=' only, so "path=/a=b.txt" gives the path "/a=b.txt". The empty
        // piece after the last line break is skipped.
        const int equals = line.indexOf('=');
        if (equals > 0)
            fields.insert(line.left(equals), line.mid(equals + 1));
    }
    Entry& entry = found.entry;
    entry.path = QString::fromUtf8(fields.value("path"));
    entry.caption = QString::fromUtf8(fields.value("caption"));
    entry.time = QDateTime::fromString(QString::fromLatin1(fields.value("time")), Qt::ISODate);
    entry.rich = fields.value("kind") == "rtf";
    // An empty path is allowed, since an untitled document has none, but an empty caption marks
    // the header as incomplete.
    if (entry.caption.isEmpty() || !fields.contains("sha256")) {
        found.problem = QStringLiteral("its header is incomplete");
        return found;
    }
    if (!dataFile.open(QIODevice::ReadOnly)) {
        found.problem = QStringLiteral("its text cannot be read");
        return found;
    }
    entry.bytes = dataFile.readAll();
    // The size is compared as decimal text, and first, so data of the wrong length is rejected
    // without hashing it. The bytes are then dropped, but `dataFile` still names the file.
    if (QByteArray::number(entry.bytes.size()) != fields.value("size") ||
        checksum(entry.bytes) != fields.value("sha256")) {
        found.problem = QStringLiteral("its text is damaged");
        entry.bytes.clear();
    }
    return found;
}

bool RecoveryStore::sessionRunning(const QString& session) const {
    // This store's own session is answered without trying its lock file.
    if (session == this->session)
        return true;
    return platform::lockHeldByRunningProgram(lockPath(root, session));
}

QList<RecoveryStore::Found> RecoveryStore::orphans() const {
    QStringList ids;
    const QStringList files =
        QDir(root).entryList({QStringLiteral("*.header"), QStringLiteral("*.data")}, QDir::Files);
    for (const QString& file : files) {
        const QString id = file.section(QLatin1Char('.'), 0, 0);
        // A whole pair is listed twice, once per suffix, and must give one id. Half a pair still
        // gives an entry, with its problem set by read().
        if (!ids.contains(id) && !sessionRunning(sessionOf(id)))
            ids << id;
    }
    QList<Found> found;
    for (const QString& id : ids)
        found << read(id);
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.entry.time < b.entry.time; });
    return found;
}

void RecoveryStore::removeStaleLocks() const {
    const QStringList locks = QDir(root).entryList({QStringLiteral("*.lock")}, QDir::Files);
    for (const QString& file : locks) {
        const QString session = file.section(QLatin1Char('.'), 0, 0);
        const bool hasEntries =
            !QDir(root).entryList({session + QStringLiteral("-*")}, QDir::Files).isEmpty();
        // Sessions that still have entries are passed over, and so is this store's own lock.
        if (!hasEntries && session != this->session)
            sessionRunning(session); // a lock of a gone program is removed by trying it
    }
}

void RecoveryStore::finish() {
    if (!started())
        return;
    // The entries go while the lock is still held; otherwise another program could list them as
    // orphans in between.
    const QStringList own = QDir(root).entryList({session + QStringLiteral("-*")}, QDir::Files);
    for (const QString& file : own)
        QFile::remove(root + QLatin1Char('/') + file);
    lock.reset(); // unlocks and removes the lock file
}
