/*
 * Keeps a file's bytes as read and decodes stretches of them to logical text when asked. The
 * constructor picks the encoding, which selects a reader, and index() then walks the bytes once to
 * fill the segment table, the break counters and the format. Lookups search that table, and
 * decoding runs between byte offsets such as its boundaries. index() and decode() must agree on
 * what a break is and how many code units a character gives, because the lengths summed by one are
 * the room the other writes into.
 */
#include "TextSource.h"

#include "Windows1252.h"

#include <algorithm>
#include <cstring>

namespace {

using Encoding = TextFileFormat::Encoding;
using LineEnd = TextFileFormat::LineEnd;

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

bool isUnicodeBreak(char32_t c) {
    return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// Eight bytes at `p` are plain ASCII without CR or LF.
bool plainAscii8(const uchar* p) {
    quint64 x;
    std::memcpy(&x, p, 8);
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // A byte equal to CR or LF becomes 0 after the XOR, and subtracting 1 from 0 sets its high
    // bit, which the masks then pick out. A borrow can wrongly flag a higher byte, but only when a
    // lower one really was 0, so the comparison with 0 as a whole stays exact.
    const quint64 cr = x ^ (ones * '\r'), lf = x ^ (ones * '\n');
    const quint64 zeroCr = (cr - ones) & ~cr & highs;
    const quint64 zeroLf = (lf - ones) & ~lf & highs;
    return ((x & highs) | zeroCr | zeroLf) == 0;
}

// Strict UTF-8 as the loader accepts it: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut sequence.
bool isValidUtf8(const uchar* p, const uchar* end) {
    while (p < end) {
        if (end - p >= 8) {
            quint64 x;
            std::memcpy(&x, p, 8);
            if ((x & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const uchar b0 = *p;
        if (b0 < 0x80) {
            ++p;
            continue;
        }
        int length;
        char32_t c, minimum;
        if ((b0 & 0xE0) == 0xC0)
            length = 2, c = b0 & 0x1F, minimum = 0x80;
        else if ((b0 & 0xF0) == 0xE0)
            length = 3, c = b0 & 0x0F, minimum = 0x800;
        else if ((b0 & 0xF8) == 0xF0)
            length = 4, c = b0 & 0x07, minimum = 0x10000;
        else
            return false;
        if (end - p < length)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[k] & 0x3F);
        }
        // The minimum rejects overlong forms: C0 AF decodes to 0x2F, which is below 0x80 and so
        // should have been one byte.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

// Readers take one character from valid input and step past it.
struct Utf8Reader {
    // AsciiBytes lets callers step over eight bytes as eight characters. UTF-16 must leave it off,
    // as eight bytes are four code units there.
    static constexpr bool AsciiBytes = true;
    static constexpr int Unit = 1;
    static char32_t read(const uchar*& p) {
        const uchar b0 = *p;
        if (b0 < 0x80)
            return *p++;
        if (b0 < 0xE0) {
            const char32_t c = ((b0 & 0x1F) << 6) | (p[1] & 0x3F);
            p += 2;
            return c;
        }
        if (b0 < 0xF0) {
            const char32_t c = ((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            p += 3;
            return c;
        }
        const char32_t c =
            ((b0 & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        p += 4;
        return c;
    }
};

struct Windows1252Reader {
    static constexpr bool AsciiBytes = true;
    static constexpr int Unit = 1;
    static char32_t read(const uchar*& p) { return encoding::fromWindows1252(*p++); }
};

// UTF-16 code units one by one: a surrogate pair is two characters here,
// which is what logical positions count anyway.
template <bool BigEndian> struct Utf16Reader {
    static constexpr bool AsciiBytes = false;
    static constexpr int Unit = 2;
    static char32_t read(const uchar*& p) {
        const char32_t c = BigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0];
        p += 2;
        return c;
    }
};

// True when the character at `p` (before `end`) is LF.
template <typename Reader> bool lfAt(const uchar* p, const uchar* end) {
    if (end - p < Reader::Unit)
        return false;
    // `p` is this function's own copy, so the reader's step forward doesn't move the caller, who
    // skips the LF itself.
    return Reader::read(p) == '\n';
}

// Decodes [p, end) as logical text into `out`, which has room for it.
template <typename Reader> char16_t* decode(const uchar* p, const uchar* end, char16_t* out) {
    while (p < end) {
        if (Reader::AsciiBytes && end - p >= 8 && plainAscii8(p)) {
            for (int k = 0; k < 8; ++k)
                *out++ = p[k];
            p += 8;
            continue;
        }
        // One character may give two code units. U+1F600 less 0x10000 is 0xF600, whose top bits
        // give 0xD83D and low ten bits 0xDE00. A break also gives two, even when it was a single
        // byte in the file.
        const char32_t c = Reader::read(p);
        if (c == '\r' || c == '\n' || isUnicodeBreak(c)) {
            if (c == '\r' && lfAt<Reader>(p, end))
                p += Reader::Unit;
            *out++ = u'\r';
            *out++ = u'\n';
        } else if (c >= 0x10000) {
            *out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *out++ = char16_t(c);
        }
    }
    return out;
}

// What the loader skips before the text: the byte order mark alone; a second
// mark right after it is text (U+FEFF).
qint64 textBegin(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return 2;
    case Encoding::Utf8Bom:
        return Utf8Mark.size();
    case Encoding::Utf8:
    case Encoding::Windows1252:
        break;
    }
    return 0;
}

Encoding detectEncoding(const QByteArray& bytes) {
    // The UTF-16 marks come first because FF and FE are not valid UTF-8 and would otherwise end up
    // as Windows-1252. A UTF-8 mark counts only if all the bytes are valid; if not, the file is
    // Windows-1252 and the mark's bytes are read as text. An empty file is UTF-8.
    if (bytes.startsWith(Utf16LEMark))
        return Encoding::Utf16LE;
    if (bytes.startsWith(Utf16BEMark))
        return Encoding::Utf16BE;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    if (!isValidUtf8(p, p + bytes.size()))
        return Encoding::Windows1252;
    return bytes.startsWith(Utf8Mark) ? Encoding::Utf8Bom : Encoding::Utf8;
}

} // namespace

TextSource::TextSource() {
    m_format.finalBreak = false;
    // One boundary at 0 with nothing after it stands for the empty text, so the table has an entry
    // even without a file.
    m_segments.push_back({0, 0, 0});
}

TextSource::TextSource(QByteArray bytes) : m_bytes(std::move(bytes)) {
    m_format.encoding = detectEncoding(m_bytes);
    const qint64 begin = std::min<qint64>(textBegin(m_format.encoding), m_bytes.size());
    qint64 end = m_bytes.size();
    switch (m_format.encoding) {
    case Encoding::Utf16LE:
        end -= (end - begin) % 2; // a last odd byte is no character
        index<Utf16Reader<false>>(begin, end);
        break;
    case Encoding::Utf16BE:
        end -= (end - begin) % 2;
        index<Utf16Reader<true>>(begin, end);
        break;
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        index<Utf8Reader>(begin, end);
        break;
    case Encoding::Windows1252:
        index<Windows1252Reader>(begin, end);
        break;
    }
}

// One pass over the bytes: segments, line breaks by kind, the style of the
// first CR or LF and whether the text ends with one.
template <typename Reader> void TextSource::index(qint64 begin, qint64 end) {
    const auto* base = reinterpret_cast<const uchar*>(m_bytes.constData());
    const uchar* p = base + begin;
    const uchar* const stop = base + end;
    // About one segment per LF: reserving that keeps the index from being
    // copied while it grows.
    m_segments.reserve(size_t(std::count(p, stop, uchar('\n')) / Reader::Unit + 2));
    // An entry is a boundary holding the byte offset, logical position and break count reached
    // there; a segment runs from one entry to the next. For "a", LF, "b" in UTF-8 the entries are
    // {0, 0, 0}, {2, 3, 1} and {3, 4, 1}: the LF is one byte but two logical characters.
    m_segments.push_back({begin, 0, 0});
    qint64 logical = 0, breaks = 0;
    const uchar* segmentStart = p;
    bool styleKnown = false;
    char32_t last = 0;
    while (p < stop) {
        if (Reader::AsciiBytes && stop - p >= 8 && plainAscii8(p)) {
            p += 8;
            logical += 8;
            last = p[-1];
        } else {
            const char32_t c = Reader::read(p);
            last = c;
            const bool cr = c == '\r';
            if (cr || c == '\n' || isUnicodeBreak(c)) {
                if (cr && lfAt<Reader>(p, stop)) {
                    p += Reader::Unit;
                    // Recording the LF as the last character lets the style test below tell CR LF
                    // from a lone CR, and makes the final break test see the pair as one break.
                    last = '\n';
                    ++m_crLf;
                } else {
                    ++(cr ? m_cr : c == '\n' ? m_lf : m_unicodeBreaks);
                }
                if (!styleKnown && (cr || c == '\n')) {
                    styleKnown = true;
                    m_format.lineEnd = last == '\n' && cr ? LineEnd::CrLf
                                       : cr               ? LineEnd::Cr
                                                          : LineEnd::Lf;
                }
                logical += 2;
                m_segments.push_back({p - base, logical, ++breaks});
                segmentStart = p;
                continue;
            }
            logical += c >= 0x10000 ? 2 : 1;
        }
        // Long lines are cut too, which limits how much must be decoded to reach a position inside
        // them. The check comes after a whole character or a run of eight ASCII ones, so a
        // boundary can't split a character, though a segment may run a few bytes over the limit.
        if (p - segmentStart >= MaxSegmentBytes) {
            m_segments.push_back({p - base, logical, breaks});
            segmentStart = p;
        }
    }
    // A text that ends in a break already has its closing boundary. An empty text has only the
    // opening one and gets a second at the same place, so there is still a segment between two
    // entries.
    if (m_segments.back().byte != end || m_segments.size() == 1)
        m_segments.push_back({end, logical, breaks});
    // A Unicode break at the end doesn't count as a final break, since only CR and LF are tested.
    m_format.finalBreak = logical > 0 && (last == '\r' || last == '\n');
}

qint64 TextSource::segmentAt(qint64 logical, qint64 first, qint64 last) const {
    const auto from = m_segments.begin() + first, to = m_segments.begin() + last;
    // Finds the last boundary at or before the position. With boundaries at 0, 3 and 4 and a
    // search over the first two, position 2 gives segment 0 and position 3 gives segment 1. The
    // max keeps a position before the range in its first segment.
    const auto it = std::upper_bound(from, to, logical,
                                     [](qint64 pos, const Segment& s) { return pos < s.logical; });
    return std::max(first, qint64(it - m_segments.begin()) - 1);
}

qint64 TextSource::segmentAfterBreaks(qint64 breaks, qint64 first, qint64 last) const {
    const auto from = m_segments.begin() + first, to = m_segments.begin() + last + 1;
    // Break counts never fall along the table, so it can be searched by them. A long line has
    // several boundaries with the same count, and lower_bound takes the first, which is where the
    // line starts. `last` itself is searched too, and is the answer when no boundary has enough
    // breaks.
    const auto it =
        std::lower_bound(from, to, breaks, [](const Segment& s, qint64 n) { return s.breaks < n; });
    return std::min(last, qint64(it - m_segments.begin()));
}

void TextSource::appendText(QString& out, qint64 first, qint64 last) const {
    if (last <= first)
        return;
    const Segment &a = m_segments[size_t(first)], &b = m_segments[size_t(last)];
    decodeRange(out, a.byte, b.byte, b.logical - a.logical);
}

// `length` must be the logical length of the bytes from `from` to `to`, because decode() writes
// without checking for room. Both offsets must lie between characters and outside a CR LF pair:
// cut in two, the pair would decode as two breaks, four characters instead of two.
void TextSource::decodeRange(QString& out, qint64 from, qint64 to, qint64 length) const {
    const auto* base = reinterpret_cast<const uchar*>(m_bytes.constData());
    const qsizetype old = out.size();
    out.resize(old + length);
    // Taken after the resize, which may move the string's buffer.
    auto* start = reinterpret_cast<char16_t*>(out.data()) + old;
    char16_t* end = start;
    switch (m_format.encoding) {
    case Encoding::Utf16LE:
        end = decode<Utf16Reader<false>>(base + from, base + to, start);
        break;
    case Encoding::Utf16BE:
        end = decode<Utf16Reader<true>>(base + from, base + to, start);
        break;
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        end = decode<Utf8Reader>(base + from, base + to, start);
        break;
    case Encoding::Windows1252:
        end = decode<Windows1252Reader>(base + from, base + to, start);
        break;
    }
    Q_ASSERT(end - start == length);
    out.resize(old + (end - start));
}

bool TextSource::copiesVerbatim(const TextFileFormat& format) const {
    // The two UTF-8 forms differ only in the mark at the start, so their text bytes are the same.
    const auto byteForm = [](Encoding e) { return e == Encoding::Utf8Bom ? Encoding::Utf8 : e; };
    if (byteForm(format.encoding) != byteForm(m_format.encoding) || m_unicodeBreaks > 0)
        return false;
    // One break of another style anywhere in the file rules out copying, as it would have to be
    // rewritten. A file with mixed styles fails for every format, and one without breaks passes
    // for all three styles.
    switch (format.lineEnd) {
    case LineEnd::CrLf:
        return m_lf == 0 && m_cr == 0;
    case LineEnd::Lf:
        return m_crLf == 0 && m_cr == 0;
    case LineEnd::Cr:
        return m_crLf == 0 && m_lf == 0;
    }
    return false;
}
