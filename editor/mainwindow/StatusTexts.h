#pragma once

#include <QString>

class QDateTime;

// The texts of the main window's status panels, built from plain numbers so
// they can be checked without a window.
class StatusTexts {
public:
    // Panel 2: "Pos: p[:s]  Ln l/lines  Col c " for a selection starting at the
    // 0-based logical `selStart`, on the 0-based `line` whose first character
    // is at `lineStart`.
    static QString selection(int selStart, int selLength, int line, int lineCount, int lineStart);
    // Panel 5: "File Size: n Bytes".
    static QString fileSize(qint64 bytes);
    // Panel 4 for a file: "Mod: d.M.yyyy H:m:s" without leading zeros.
    static QString modified(const QDateTime& lastWrite);
    // Panel 4 for a document without a file: the time now, "Mod: d/M/yyyy H:mm:ss ".
    static QString modifiedNow(const QDateTime& now);

    struct FileStatus {
        QString size;     // panel 5
        QString modified; // panel 4
    };
    // Both texts for the document with this caption (a path, or "Untitled: n"
    // which names no file); `now` is used when there is no file.
    static FileStatus forCaption(const QString& caption, const QDateTime& now);
};
