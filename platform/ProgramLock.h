#pragma once

#include <QString>

namespace platform {

// Whether the program that took the lock file at `path` (a QLockFile) still
// runs. A lock of a program that ended without letting go (a crash, a power
// cut) is taken over and dropped on the way, so the answer is false; a
// missing file is false too.
bool lockHeldByRunningProgram(const QString& path);

} // namespace platform
