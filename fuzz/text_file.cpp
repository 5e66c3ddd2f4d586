// A plain text file opened in the editor and saved unchanged: decoding never
// crashes, and every file whose bytes the editor can hold exactly (a clean
// decode, one line-end style) is saved back to the same bytes. Any file,
// once saved, saves to the same bytes again.

#include "FuzzSupport.h"
#include "RichTextBox.h"
#include "TextFileFormat.h"

#include <QApplication>

namespace {

bool isBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

// Whether every break of `text` is one break of the style `lineEnd`.
bool breaksAllIn(const QString& text, TextFileFormat::LineEnd lineEnd) {
    using LineEnd = TextFileFormat::LineEnd;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isBreak(c))
            continue;
        const bool crlf = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
        if (lineEnd == LineEnd::CrLf && crlf)
            ++i;
        else if (!(lineEnd == LineEnd::Lf && c == u'\n') && !(lineEnd == LineEnd::Cr && c == u'\r'))
            return false;
        else if (crlf)
            return false;
    }
    return true;
}

// Whether the editor can hold the file exactly: the decoded text encodes to
// the same bytes, and all its line breaks have the style the file is saved in.
bool lossless(const QByteArray& bytes) {
    TextFileFormat format;
    const QString text = TextFileFormat::decode(bytes, &format);
    TextFileFormat asRead = format;
    asRead.lineEnd = TextFileFormat::LineEnd::CrLf; // leaves the breaks as they are
    return asRead.encode(text) == bytes && breaksAllIn(text, format.lineEnd);
}

// Opens `bytes` as the editor opens a plain text file and returns what Save writes.
QByteArray openAndSave(RichTextBox& box, const QByteArray& bytes) {
    const QString path = fuzz::scratch() + QStringLiteral("/document.txt");
    fuzz::writeFile(path, bytes);
    QString error;
    fuzz::check(box.LoadFile(path, RichTextBox::rtfText, &error), "cannot load", error);
    const QString text = box.Text();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isBreak(text.at(i)))
            fuzz::check(text.mid(i, 2) == QLatin1String("\r\n") && ++i,
                        "a line break of the text is not CR LF");
    TextFileFormat format = box.fileFormat();
    if (!format.canEncode(text))
        format.encoding = TextFileFormat::Encoding::Utf8; // as Save does after asking
    return format.encode(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::scratch();
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RichTextBox* box = new RichTextBox;
    const QByteArray input = fuzz::bytes(data, size);
    const QByteArray saved = openAndSave(*box, input);
    if (lossless(input))
        fuzz::check(
            saved == input, "open and save changed the bytes",
            QStringLiteral("in:  %1\nout: %2")
                .arg(QString::fromLatin1(input.toHex(' ')), QString::fromLatin1(saved.toHex(' '))));
    const QByteArray again = openAndSave(*box, saved);
    fuzz::check(
        again == saved, "a saved file saves to other bytes",
        QStringLiteral("first:  %1\nsecond: %2")
            .arg(QString::fromLatin1(saved.toHex(' ')), QString::fromLatin1(again.toHex(' '))));
    return 0;
}
