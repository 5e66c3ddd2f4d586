#pragma once

#include "TextFileFormat.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The bytes of a plain-text file as read, and the index of their lines.
//
// The bytes are decoded exactly as the document loader decodes them
// (TextFileFormat: UTF-16 by its mark, UTF-8 when valid, else Windows-1252),
// but only on demand: opening costs one pass over the bytes that finds the
// encoding and cuts the text into segments. A segment ends after a line
// break, or, inside a very long line, every MaxSegmentBytes bytes at a
// character boundary, so decoding any part of the text costs at most a few
// segments more than the part itself.
//
// Positions are LOGICAL, as the editor counts them: every line break (CR LF,
// a lone CR or LF, U+2028, U+2029, U+FDD0, U+FDD1 in the file) counts as the
// two characters CR LF; everything else in UTF-16 code units. Decoded text
// has its breaks written as CR LF.
//
// A source never changes once built; the text pieces share it.
class TextSource {
public:
    static constexpr qint64 MaxSegmentBytes = 1 << 16;

    // Where a segment starts: its byte offset, its logical position and the
    // number of line breaks before it.
    struct Segment {
        qint64 byte;
        qint64 logical;
        qint64 breaks;
    };

    // An empty text.
    TextSource();
    // Decodes `bytes` as the document loader does.
    explicit TextSource(QByteArray bytes);

    // How the file was written, as TextFileFormat::decode reports it.
    TextFileFormat format() const { return m_format; }
    const QByteArray& bytes() const { return m_bytes; }

    // Segments are numbered 0 .. segmentCount() - 1; segment(segmentCount())
    // is the end of the text.
    qint64 segmentCount() const { return qint64(m_segments.size()) - 1; }
    const Segment& segment(qint64 index) const { return m_segments[size_t(index)]; }
    qint64 length() const { return m_segments.back().logical; }

    // The last segment in [first, last) starting at or before `logical`.
    qint64 segmentAt(qint64 logical, qint64 first, qint64 last) const;
    // The first segment in [first, last] with `breaks` line breaks before it.
    qint64 segmentAfterBreaks(qint64 breaks, qint64 first, qint64 last) const;

    // Appends the logical text of the segments [first, last) to `out`.
    void appendText(QString& out, qint64 first, qint64 last) const;

    // True when the bytes of whole segments are exactly what writing their
    // text in `format` gives (same encoding, every break in its style), so a
    // save may copy them.
    bool copiesVerbatim(const TextFileFormat& format) const;

private:
    template <typename Reader> void index(qint64 begin, qint64 end);
    void decodeRange(QString& out, qint64 from, qint64 to, qint64 length) const;

    QByteArray m_bytes;
    TextFileFormat m_format = TextFileFormat::newDocument();
    std::vector<Segment> m_segments;
    // Line breaks by kind: CR LF, LF, CR and the Unicode separators.
    qint64 m_crLf = 0, m_lf = 0, m_cr = 0, m_unicodeBreaks = 0;
};
