#pragma once

#include "TextContent.h"
#include "TextFileFormat.h"

#include <QString>

class QByteArray;
class QIODevice;

// The text of a plain-text document: what it was read from, how it is
// written back, and its edits.
//
// The file is read once and never decoded as a whole (TextSource); the text
// is a TextContent, whose positions are the editor's logical ones (CR LF
// breaks, UTF-16 code units). A snapshot is the current content, kept in
// O(1) by the undo history or a recovery writer; restoring one is O(1) too.
class TextBuffer {
public:
    // An empty new document (UTF-8, LF line ends).
    TextBuffer();

    // Reads the file with one read; false with `error` when it cannot be read
    // (the buffer is then unchanged).
    bool load(const QString& path, QString* error = nullptr);
    // Takes the bytes of a file, decoded as the document loader does.
    void loadBytes(const QByteArray& bytes);
    // Replaces the whole text by `text`; the format stays.
    void setText(const QString& text);

    const TextContent& content() const { return m_content; }
    // How the text was read and will be written.
    TextFileFormat format() const { return m_format; }
    void setFormat(const TextFileFormat& format) { m_format = format; }

    // Edits in logical positions, clamped to the text; a position inside a
    // CR LF means its start, and every line break inserted becomes CR LF.
    void insert(qint64 pos, const QString& text);
    void remove(qint64 pos, qint64 len);
    void replace(qint64 pos, qint64 len, const QString& text);
    // Puts `text` in place of the `len` characters at each of `starts`
    // (ascending, not overlapping), as one edit.
    void replaceRanges(const QList<qint64>& starts, qint64 len, const QString& text);
    // Replaces every occurrence of `needle` (ContentSearch::allApart) by
    // `replacement` as one edit; returns how many there were.
    qint64 replaceAll(const QString& needle, const QString& replacement, Qt::CaseSensitivity cs,
                      bool wholeWord);

    TextContent snapshot() const { return m_content; }
    void restore(const TextContent& snapshot) { m_content = snapshot; }

    // Writes the text in format(): see TextContent::write.
    bool write(QIODevice& out) const;
    // Writes the text to `path` through a temporary file that replaces it
    // only when complete; false with `error` on failure.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    TextContent m_content;
    TextFileFormat m_format = TextFileFormat::newDocument();
};
