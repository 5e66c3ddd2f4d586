#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Replaces a file's contents while keeping the file itself: its owner, group
// and permissions, its other hard links, and a symbolic link pointing at it.
//
// Where it can, it writes a temporary file in the same folder and renames it
// over the old one, so a failure leaves the old file whole. That needs a
// writable folder, a file with one name only, and an owner and group the
// temporary file can take. Otherwise it writes in place: the space for the new
// contents is reserved first, so a full disk is found before the old contents
// are touched.
class FileSaver {
public:
    enum class Method { None, Replaced, InPlace };

    struct Result {
        bool ok = false;
        Method method = Method::None;
        // The system's reason for a failure ("No space left on device").
        QString error;
    };

    static Result save(const QString& path, const QByteArray& bytes);
    // The same with the contents written by `write` straight into the file,
    // so that a large file is never held in memory whole; `size` is about
    // how many bytes it writes (the space reserved for writing in place).
    using Writer = std::function<bool(QIODevice& out)>;
    static Result save(const QString& path, const Writer& write, qint64 size);
};
