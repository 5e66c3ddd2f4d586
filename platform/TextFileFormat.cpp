/*
 * Turns a file's bytes into text and back while keeping its encoding, line-end style and final
 * break. decode detects the encoding, decodes, and then reads the line-end style from the text;
 * encode adjusts the breaks first and converts to bytes last. The two are not direct inverses:
 * decode leaves line breaks as found, while encode expects CR LF, so the caller must normalise
 * them in between.
 */
#include "TextFileFormat.h"

#include "Windows1252.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

using Encoding = TextFileFormat::Encoding;
using LineEnd = TextFileFormat::LineEnd;

Encoding detectEncoding(const QByteArray& bytes) {
    // The bytes FF and FE never occur in valid UTF-8, so without these two tests a UTF-16 file
    // with a mark would end up as Windows-1252.
    if (bytes.startsWith(Utf16LEMark))
        return Encoding::Utf16LE;
    if (bytes.startsWith(Utf16BEMark))
        return Encoding::Utf16BE;
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    // Plain ASCII is valid UTF-8 and so counts as Utf8, while a lone E9 byte fails and gives
    // Windows1252. The whole content is checked before the UTF-8 mark, so a marked file with an
    // invalid sequence is Windows-1252 too.
    if (!encoding::isValidUtf8(view))
        return Encoding::Windows1252;
    return bytes.startsWith(Utf8Mark) ? Encoding::Utf8Bom : Encoding::Utf8;
}

QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    // char may be signed; without the cast, bytes from 0x80 up could reach the lookup as negative
    // values.
    for (char b : bytes)
        text.append(QChar(char16_t(encoding::fromWindows1252(static_cast<unsigned char>(b)))));
    return text;
}

QString decodeAs(Encoding encoding, const QByteArray& bytes) {
    switch (encoding) {
    // The mark is cut off here; a second one after it is text (U+FEFF),
    // which the decoders would cut off too unless told.
    case Encoding::Utf16LE:
        // For the bytes FF FE 41 00 the decoder gets 41 00, which is "A".
        return QStringDecoder(QStringDecoder::Utf16LE,
                              QStringDecoder::Flag::ConvertInitialBom)(bytes.mid(2));
    case Encoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE,
                              QStringDecoder::Flag::ConvertInitialBom)(bytes.mid(2));
    case Encoding::Utf8Bom:
        return QStringDecoder(QStringDecoder::Utf8,
                              QStringDecoder::Flag::ConvertInitialBom)(bytes.mid(Utf8Mark.size()));
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Windows1252:
        break;
    }
    return fromWindows1252(bytes);
}

// The style of the first line break, or none.
bool firstLineEnd(const QString& text, LineEnd& style) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n')) {
            style = LineEnd::Lf;
            return true;
        }
        if (text.at(i) == QLatin1Char('\r')) {
            // Looks one character ahead, within bounds: "a\r\nb" is CrLf, while "a\rb\n" is Cr
            // because the first break decides.
            const bool pair = i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
            style = pair ? LineEnd::CrLf : LineEnd::Cr;
            return true;
        }
    }
    return false;
}

bool endsWithBreak(const QString& text) {
    return text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
}

QByteArray toWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    // Goes by code points, so a character stored as a surrogate pair becomes one '?' and not two.
    for (const char32_t c : text.toUcs4()) {
        const int b = encoding::toWindows1252(c);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

} // namespace

QString TextFileFormat::decode(const QByteArray& bytes, TextFileFormat* format) {
    TextFileFormat found;
    found.encoding = detectEncoding(bytes);
    // Breaks are searched in the decoded text, since in UTF-16 each break character takes two
    // bytes.
    const QString text = decodeAs(found.encoding, bytes);
    LineEnd style = LineEnd::Lf;
    if (firstLineEnd(text, style))
        found.lineEnd = style;
    // An empty file records no final break, so text later written in its format gets none added.
    found.finalBreak = text.isEmpty() ? false : endsWithBreak(text);
    if (format)
        *format = found;
    return text;
}

bool TextFileFormat::canEncode(const QString& text) const {
    if (encoding != Encoding::Windows1252)
        return true;
    for (const char32_t c : text.toUcs4())
        if (encoding::toWindows1252(c) < 0)
            return false;
    return true;
}

QString TextFileFormat::lineBreak() const {
    switch (lineEnd) {
    case LineEnd::CrLf:
        return QStringLiteral("\r\n");
    case LineEnd::Cr:
        return QStringLiteral("\r");
    case LineEnd::Lf:
        break;
    }
    return QStringLiteral("\n");
}

// `text` with each CR LF written as the one character `lineBreak`, in one pass
// (QString::replace moves the rest of the text at every break).
static QString withBreaks(const QString& text, QChar lineBreak) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    // For "a\r\nb\r\n" and LF, the breaks are found at 1 and 4, "a" and "b" are copied, and `from`
    // ends at 6, giving "a\nb\n". A lone CR or LF is copied as it is.
    for (qsizetype at = text.indexOf(u"\r\n"); at >= 0; at = text.indexOf(u"\r\n", from)) {
        out.append(QStringView(text).mid(from, at - from));
        out.append(lineBreak);
        from = at + 2;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QByteArray TextFileFormat::encode(const QString& logicalText) const {
    QString text = logicalText;
    // CR LF text already has the right breaks; the other two styles are one character long, so
    // at(0) is the whole break.
    if (lineEnd != LineEnd::CrLf)
        text = withBreaks(logicalText, lineBreak().at(0));
    // An empty text stays empty even when finalBreak is set, so no file consisting of a single
    // break is produced.
    if (finalBreak && !text.isEmpty() && !endsWithBreak(text))
        text += lineBreak();
    switch (encoding) {
    case Encoding::Utf16LE:
        // QStringEncoder writes no mark by default, so it is put in front here.
        return Utf16LEMark + QStringEncoder(QStringEncoder::Utf16LE)(text);
    case Encoding::Utf16BE:
        return Utf16BEMark + QStringEncoder(QStringEncoder::Utf16BE)(text);
    case Encoding::Utf8Bom:
        return Utf8Mark + text.toUtf8();
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Windows1252:
        break;
    }
    return toWindows1252(text);
}
