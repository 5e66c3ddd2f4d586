#pragma once

#include <QtGlobal>

class TextContent;

// Where the caret goes by character and by word in a logical text (CR LF
// breaks, UTF-16 code units), as a plain text box moves it. Each step reads
// only the line the caret is on.
namespace CaretRules {

// One code point on: a CR LF and a surrogate pair count as one.
qint64 nextCodePoint(const TextContent& text, qint64 pos);
qint64 previousCodePoint(const TextContent& text, qint64 pos);

// Ctrl+Right: past the rest of the word or run of punctuation and the blanks
// after it; at a line's end, to the start of the next line.
qint64 nextWordStart(const TextContent& text, qint64 pos);
// Ctrl+Left: back over blanks, then to the start of the word or punctuation
// run before them; at a line's start, to the end of the previous line.
qint64 previousWordStart(const TextContent& text, qint64 pos);
// The word (or punctuation run, or run of blanks) around `pos`, for a
// double-click: [start, end).
void wordAround(const TextContent& text, qint64 pos, qint64& start, qint64& end);

} // namespace CaretRules
