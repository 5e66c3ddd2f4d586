#pragma once

#include <QByteArray>

class QTextCursor;

// Reads RTF as word processors write it and inserts the text at a cursor.
//
// Handles the font and colour tables, font and size, colours, bold, italic,
// underline and strike-through, paragraphs (\par; \line also starts a new
// paragraph), \tab, \'hh in the declared code page (\ansicpg, \fcharset),
// \uN with \ucN, and skips pictures, unknown \* destinations and the other
// destinations that hold no body text. Malformed input never crashes or
// hangs: group nesting, numbers and the output are bounded.
class RtfReader {
public:
    // True when `data` starts like an RTF file ("{\rtf", blanks allowed first).
    static bool looksLikeRtf(const QByteArray& data);

    // Inserts the text of `rtf` at `cursor` (in one edit block). Returns
    // false when the data is not RTF at all; text read before an error in
    // the middle is kept and true is returned. For a whole file
    // (`wholeDocument`) the last \par ends the text and adds no empty line;
    // for a piece put into a text, every \par is a line break.
    static bool read(const QByteArray& rtf, QTextCursor& cursor, bool wholeDocument = true);
};
