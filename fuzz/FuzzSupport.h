#pragma once

// Shared by the fuzz targets: a headless application, a private scratch
// folder, and a check that stops the run with a message (libFuzzer then saves
// the input as a crash).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Reports a broken property and aborts, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "PROPERTY BROKEN: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool holds, const char* what, const QString& detail = QString()) {
    if (!holds)
        fail(what, detail);
}

// A scratch folder that lives as long as the fuzz run; HOME and the XDG
// folders point into it, so no target touches the user's own files.
inline const QString& scratch() {
    static QTemporaryDir* dir = [] {
        auto* made = new QTemporaryDir;
        const QByteArray root = made->path().toLocal8Bit();
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(name, root + "/" + QByteArray(name).toLower());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return made;
    }();
    static const QString path = dir->path();
    return path;
}

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(content) == content.size(),
          "cannot write the scratch file", path);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fuzz
