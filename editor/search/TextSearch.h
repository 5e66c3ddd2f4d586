#pragma once

#include <QList>
#include <QString>

class TextSnapshot;

// Plain scans of a document's logical text (CR LF line breaks, 0-based
// positions as RichTextBox gives them). The text is read in windows of the
// snapshot, so a search never copies the whole document; each call costs one
// pass over the part of the text it examines.
namespace TextSearch {

// A whole word: an occurrence with no word character (letter, digit, "_")
// right before or after it.

// True when `needle` occurs at `pos` (as a whole word with `wholeWord`).
bool isHit(const TextSnapshot& text, int pos, const QString& needle, Qt::CaseSensitivity cs,
           bool wholeWord);
// The first occurrence of `needle` starting at `from` or later; -1 when none.
int next(const TextSnapshot& text, const QString& needle, int from, Qt::CaseSensitivity cs,
         bool wholeWord = false);
// The last occurrence of `needle` starting at `last` or earlier; -1 when none
// (also when `last` is negative).
int previous(const TextSnapshot& text, const QString& needle, int last, Qt::CaseSensitivity cs,
             bool wholeWord = false);
// The starts of every occurrence, overlapping ones included, in order.
QList<int> all(const TextSnapshot& text, const QString& needle, Qt::CaseSensitivity cs);
// The occurrences lying wholly in [from, end), each looked for after the end
// of the one before (so none overlap), in order; with `wholeWord` only whole
// words.
QList<int> allApart(const TextSnapshot& text, const QString& needle, int from, int end,
                    Qt::CaseSensitivity cs, bool wholeWord);

} // namespace TextSearch
