#include "FileSaver.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Result = FileSaver::Result;
using Method = FileSaver::Method;

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Result failed(int error) {
    Result result;
    result.error = reason(error);
    return result;
}

// Runs `write` on the open file `fd`, which stays open; false with errno on
// failure. `written` is how many bytes it wrote.
bool writeAll(int fd, const FileSaver::Writer& write, qint64& written) {
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return false;
    errno = 0;
    const bool ok = write(file) && file.flush();
    written = file.pos();
    if (!ok && errno == 0)
        errno = EIO;
    return ok;
}

// Opens a new file beside `target` that no one else has, mode 0666 less the
// umask; -1 with errno on failure.
int createTemporary(const QByteArray& target, QByteArray& name) {
    const int slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray base = target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + '.' + base + '.' +
               QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes a temporary file with the old file's owner, group and mode, then
// renames it over the target. `fallBack` is set when the way is closed (the
// folder cannot be written, the owner cannot be kept) rather than broken.
Result replaceByRename(const QByteArray& target, const struct stat* old,
                       const FileSaver::Writer& write, bool& fallBack) {
    fallBack = false;
    QByteArray tempName;
    const int fd = createTemporary(target, tempName);
    if (fd < 0) {
        fallBack = old && (errno == EACCES || errno == EPERM || errno == EROFS);
        return failed(errno);
    }
    int error = 0;
    if (old && (::fchown(fd, old->st_uid, old->st_gid) != 0)) {
        error = errno;
        fallBack = true;
    } else if (old && ::fchmod(fd, old->st_mode & 07777) != 0) {
        error = errno;
        fallBack = true;
    } else if (qint64 written = 0; !writeAll(fd, write, written) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(tempName.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempName.constData());
        return failed(error);
    }
    Result result;
    result.ok = true;
    result.method = Method::Replaced;
    return result;
}

// Rewrites the file in place, reserving the space first where the file system
// can, so that a full disk leaves the old contents as they were.
Result rewriteInPlace(const QByteArray& target, const FileSaver::Writer& write, qint64 size) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    int error = 0;
    qint64 written = 0;
    const int reserved = size <= 0 ? 0 : ::posix_fallocate(fd, 0, off_t(size));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
        error = reserved;
    else if (!writeAll(fd, write, written) || ::ftruncate(fd, off_t(written)) != 0 ||
             ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return failed(error);
    Result result;
    result.ok = true;
    result.method = Method::InPlace;
    return result;
}

} // namespace

FileSaver::Result FileSaver::save(const QString& path, const QByteArray& bytes) {
    const Writer write = [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); };
    return save(path, write, bytes.size());
}

FileSaver::Result FileSaver::save(const QString& path, const Writer& write, qint64 size) {
    // A symbolic link stays a link: its target gets the new contents.
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const QByteArray target = QFile::encodeName(resolved);

    struct stat old;
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            return failed(errno);
        bool fallBack = false;
        return replaceByRename(target, nullptr, write, fallBack);
    }
    if (!S_ISREG(old.st_mode))
        return failed(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    // A file the user may not write is not replaced behind its back.
    if (::access(target.constData(), W_OK) != 0)
        return failed(errno);
    if (old.st_nlink == 1) {
        bool fallBack = false;
        const Result result = replaceByRename(target, &old, write, fallBack);
        if (result.ok || !fallBack)
            return result;
    }
    return rewriteInPlace(target, write, size);
}
