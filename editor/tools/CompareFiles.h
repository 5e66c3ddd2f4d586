#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The file comparisons of the Compare dialog, without a window.
//
// Missing lines: a line of the first file is missing when it occurs nowhere in
// the second file's text, as an exact substring (so a line found inside a
// longer line counts as present; an empty line is always present). All lines
// are looked for in one pass over the second text (Aho-Corasick over the UTF-8
// bytes), so the cost is linear in the size of both files, not their product.
namespace CompareFiles {

// The lines of `text` (breaks CR LF, CR or LF; a final break opens no new line).
QList<QByteArray> splitLines(const QByteArray& text);

// For each of `lines`, whether it occurs in `text`.
QList<bool> occursIn(const QByteArray& text, const QList<QByteArray>& lines);

// The lines of `first` that do not occur in `second`, in order, repeats kept.
QList<QByteArray> missingLines(const QByteArray& second, const QByteArray& first);

// Writes the lines of file `first` missing from file `second` to `output`,
// each followed by CR LF, appending (the file is made when missing). Both
// inputs are decoded as documents are; the output is UTF-8. False with
// `error` set when a file cannot be read or written.
bool WriteMissingLines(const QString& second, const QString& first, const QString& output,
                       QString* error = nullptr);

enum class Identity { Identical, NotIdentical, FirstNotFound, SecondNotFound, ReadError };

// Byte-for-byte comparison in blocks of `blockSize` bytes; files of different
// lengths are not read. `error` describes a ReadError.
Identity compareIdentity(const QString& first, const QString& second, QString* error = nullptr,
                         qint64 blockSize = 10000);

} // namespace CompareFiles
