#pragma once

#include <QString>

class QFont;
class QTextDocument;

// Writes part of a QTextDocument as RTF: one font and one colour table, then
// the text with its fonts, sizes, colours, bold, italic, underline and
// strike-through; paragraphs start with \pard and their alignment and end in
// \par. Control characters are written as \'hh and characters outside ASCII
// as \uN with a '?' fallback, so the result is plain ASCII.
class RtfWriter {
public:
    // The characters from Qt position `from` to `to` of `document`; text
    // without its own font is written in `defaultFont`. A whole file
    // (`wholeDocument`) ends its last paragraph with \par too, as RtfReader
    // expects of a file, so empty lines at its end are kept.
    static QString write(const QTextDocument& document, int from, int to, const QFont& defaultFont,
                         bool wholeDocument = false);
};
