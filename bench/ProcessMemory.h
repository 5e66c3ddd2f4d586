#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cstring>

// What the benchmarks read of their own process: resident sizes and time.
namespace bench {

// Kilobytes from /proc/self/status ("VmRSS", "VmHWM").
inline long statusKb(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Starts the peak resident size afresh at the current size.
inline void resetPeak() {
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

inline double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace bench
