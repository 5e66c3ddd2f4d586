#pragma once

#include <QList>
#include <QString>

#include <memory>

class QIODevice;
class TextSource;
struct TextFileFormat;

// An immutable plain text over a piece table, cheap to copy.
//
// The pieces are stretches of a TextSource (the file's bytes as read, never
// decoded as a whole) or of an append-only store of edited text, held in a
// persistent balanced tree that sums their lengths and line breaks. Copying
// a content is O(1); an edit gives a new content that shares every untouched
// piece with this one, at O(log pieces) plus the edited line, so an undo
// history of contents costs the edits made, never a copy of the text.
//
// Positions are LOGICAL, as RichTextBox counts them: 0-based, every line break
// is CR LF (two characters), everything else counts in UTF-16 code units. The
// text never holds a lone CR or LF: edits write every break of their text as
// CR LF, and a position between the CR and the LF of a break means the start
// of that break.
//
// Costs: length() and lineCount() O(1); lineStart(), lineOf() O(log n);
// text(pos, len) decodes about len characters (plus the lines at its ends);
// toString() decodes everything and is meant for whole-document commands.
// Contents may be read from several threads; edits are made on one.
class TextContent {
public:
    // The empty text.
    TextContent();
    // `text` with its line breaks (CR LF, CR, LF, U+2028, U+2029) as CR LF.
    explicit TextContent(const QString& text);
    // The whole decoded text of `source`.
    explicit TextContent(std::shared_ptr<const TextSource> source);

    qint64 length() const;
    bool isEmpty() const { return length() == 0; }
    // Lines are the text between breaks: one more than the breaks.
    qint64 lineCount() const;
    // Where line `line` starts (0 for line 0; length() past the last line).
    qint64 lineStart(qint64 line) const;
    // The characters of line `line` without its break.
    qint64 lineLength(qint64 line) const;
    // The line holding position `pos` (a break belongs to the line it ends).
    qint64 lineOf(qint64 pos) const;

    // `len` characters from `pos`, clamped to the text like QString::mid.
    QString text(qint64 pos, qint64 len) const;
    // The same into `out`, replacing what it held but keeping its capacity,
    // so a scan reading window after window allocates once.
    void read(qint64 pos, qint64 len, QString& out) const;
    // Line `line` without its break.
    QString lineText(qint64 line) const;
    QString toString() const;
    // The character at `pos` (a null character outside the text).
    QChar at(qint64 pos) const;

    // True when this is `other` or a copy of it (O(1)); false says nothing
    // about the texts' characters.
    bool sameAs(const TextContent& other) const {
        return m_root == other.m_root && m_source == other.m_source;
    }

    // `pos` moved off the middle of a CR LF onto its start, clamped to the text.
    qint64 snapped(qint64 pos) const;
    // This text with `removeLen` characters at `pos` replaced by `insert`;
    // the span is clamped and snapped to the text.
    TextContent replaced(qint64 pos, qint64 removeLen, const QString& insert) const;
    // This text with the `len` characters at each of `starts` (ascending, not
    // overlapping) replaced by `insert`: one new content, whatever the number
    // of ranges.
    TextContent replacedRanges(const QList<qint64>& starts, qint64 len,
                               const QString& insert) const;

    // Writes the text as TextFileFormat::encode would for `format`: breaks in
    // its style, its byte order mark, a final break when the format asks for
    // one and the text has none. Stretches still as the file had them are
    // copied from its bytes where the format allows. False on a write error.
    bool write(QIODevice& out, const TextFileFormat& format) const;
    // About how many bytes write() gives: the file as read and what was
    // typed since, to reserve room for them at once.
    qint64 writtenSizeHint() const;

    // The file this content was read from, or null for typed text only.
    const TextSource* source() const;
    // Number of pieces (for tests and benchmarks).
    qint64 pieceCount() const;

    // The tree and the store of edited text; public only so the
    // implementation file can name them.
    struct Chunk;
    struct Piece;
    struct Node;
    struct Store;

private:
    friend class PieceEditor;
    TextContent(std::shared_ptr<const TextSource> source, std::shared_ptr<Store> store,
                std::shared_ptr<const Node> root);

    std::shared_ptr<const TextSource> m_source;
    std::shared_ptr<Store> m_store;
    std::shared_ptr<const Node> m_root;
};
