#pragma once

#include <QByteArray>
#include <QString>

// How a text file's bytes were written: its encoding, its line-end style and
// whether it ends with a line break. Reading a file remembers these, so that
// writing the same text back gives the same bytes.
//
// Encodings are told apart by a byte order mark first (UTF-16 LE/BE, UTF-8),
// then by validity (UTF-8), and anything else is Windows-1252, whose five
// unassigned bytes map to the C1 controls of the same value and back.
struct TextFileFormat {
    enum class Encoding { Utf8, Utf8Bom, Windows1252, Utf16LE, Utf16BE };
    enum class LineEnd { CrLf, Lf, Cr };

    Encoding encoding = Encoding::Utf8;
    // The first line break of the file decides; a file without one uses LF.
    LineEnd lineEnd = LineEnd::Lf;
    // Whether the text ends with a line break when written. A file that ended
    // without one keeps ending without one.
    bool finalBreak = true;

    // A new document: UTF-8 without a mark, LF line ends, a final line break.
    static TextFileFormat newDocument() { return {}; }

    // Decodes `bytes` and returns their text with its line breaks as they are
    // in the file (CR LF, LF or CR); `format` receives how the file was written.
    static QString decode(const QByteArray& bytes, TextFileFormat* format = nullptr);

    // True when every character of `text` has a representation in this encoding.
    bool canEncode(const QString& text) const;

    // The bytes of `logicalText`, whose line breaks are CR LF: breaks in this
    // format's style, a final break added when it ends without one and
    // `finalBreak` asks for it, the byte order mark where the encoding has one.
    // A character the encoding cannot hold becomes '?': ask canEncode first.
    QByteArray encode(const QString& logicalText) const;

    // The line break of this format's style.
    QString lineBreak() const;

    bool operator==(const TextFileFormat& other) const {
        return encoding == other.encoding && lineEnd == other.lineEnd &&
               finalBreak == other.finalBreak;
    }
    bool operator!=(const TextFileFormat& other) const { return !(*this == other); }
};
