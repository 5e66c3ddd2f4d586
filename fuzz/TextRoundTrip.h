#pragma once

// The property the text file fuzz target checks and the editor's tests
// replay on its findings: a plain text file opened in the editor and saved
// unchanged gives back its bytes whenever the editor can hold them exactly
// (a clean decode, one line-end style), and a saved file saves to the same
// bytes again.

#include "RichTextBox.h"
#include "TextFileFormat.h"

#include <QFile>

namespace textRoundTrip {

inline bool isBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

// Whether every break of `text` is one break of the style `lineEnd`.
inline bool breaksAllIn(const QString& text, TextFileFormat::LineEnd lineEnd) {
    using LineEnd = TextFileFormat::LineEnd;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isBreak(c))
            continue;
        const bool crlf = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
        if (lineEnd == LineEnd::CrLf && crlf)
            ++i;
        else if (crlf || !((lineEnd == LineEnd::Lf && c == u'\n') ||
                           (lineEnd == LineEnd::Cr && c == u'\r')))
            return false;
    }
    return true;
}

// Whether the bytes are exact text of the encoding they are read in: UTF-16
// (after its mark) of whole code units with every surrogate paired; UTF-8 and
// Windows-1252, the fallback for anything else, always are.
inline bool exactEncoding(const QByteArray& bytes) {
    const bool le = bytes.startsWith("\xFF\xFE"), be = bytes.startsWith("\xFE\xFF");
    if (!le && !be)
        return true;
    if (bytes.size() % 2 != 0)
        return false;
    bool wantLow = false;
    for (qsizetype i = 2; i < bytes.size(); i += 2) {
        const auto first = uchar(bytes[i]), second = uchar(bytes[i + 1]);
        const QChar unit(char16_t(le ? first | second << 8 : first << 8 | second));
        if (wantLow != unit.isLowSurrogate())
            return false;
        wantLow = unit.isHighSurrogate();
    }
    return !wantLow;
}

// Whether the editor can hold the file exactly: an exact encoding, and all
// line breaks in the style the file is saved in.
inline bool lossless(const QByteArray& bytes) {
    TextFileFormat format;
    const QString text = TextFileFormat::decode(bytes, &format);
    return exactEncoding(bytes) && breaksAllIn(text, format.lineEnd);
}

// What Save writes after `bytes` were opened from `path` as plain text.
inline QByteArray openAndSave(RichTextBox& box, const QString& path, const QByteArray& bytes,
                              QString& problem) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        problem = QStringLiteral("cannot write ") + path;
    file.close();
    QString error;
    if (!box.LoadFile(path, RichTextBox::rtfText, &error))
        problem = QStringLiteral("cannot load: ") + error;
    const QString text = box.Text();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isBreak(text.at(i)) && text.mid(i++, 2) != QLatin1String("\r\n"))
            problem = QStringLiteral("a line break of the text is not CR LF");
    TextFileFormat format = box.fileFormat();
    if (!format.canEncode(text))
        format.encoding = TextFileFormat::Encoding::Utf8; // as Save does when the user agrees
    return format.encode(text);
}

// Empty when the property holds for `bytes`, else what went wrong.
inline QString problem(RichTextBox& box, const QString& path, const QByteArray& bytes) {
    QString problem;
    const QByteArray saved = openAndSave(box, path, bytes, problem);
    if (problem.isEmpty() && lossless(bytes) && saved != bytes)
        problem = QStringLiteral("open and save changed the bytes");
    const QByteArray again = openAndSave(box, path, saved, problem);
    if (problem.isEmpty() && again != saved)
        problem = QStringLiteral("a saved file saves to other bytes");
    if (problem.isEmpty())
        return problem;
    return problem + QStringLiteral("\nin:     %1\nsaved:  %2\nresave: %3")
                         .arg(QString::fromLatin1(bytes.toHex(' ')),
                              QString::fromLatin1(saved.toHex(' ')),
                              QString::fromLatin1(again.toHex(' ')));
}

} // namespace textRoundTrip
