#include "ProgramLock.h"

#include <QLockFile>

namespace platform {

bool lockHeldByRunningProgram(const QString& path) {
    QLockFile other(path);
    other.setStaleLockTime(0); // only a program that no longer runs lets go
    if (!other.tryLock(0))
        return other.error() == QLockFile::LockFailedError;
    other.unlock();
    return false;
}

} // namespace platform
