#pragma once

#include <QString>

class QFont;
class QTextDocument;

// Writes part of a QTextDocument as RTF: one font and one colour table, then
// the text with its fonts, sizes, colours, bold, italic, underline and
// strike-through; paragraphs start with \pard and their alignment and end in
// \par. Characters outside ASCII are
// written as \uN with a '?' fallback, so the result is plain ASCII.
class RtfWriter {
public:
    // The characters from Qt position `from` to `to` of `document`; text
    // without its own font is written in `defaultFont`.
    static QString write(const QTextDocument& document, int from, int to, const QFont& defaultFont);
};
