#pragma once

#include <QList>
#include <QString>

class TextContent;

// Searches of a TextContent by the rules of the editor's Find (TextMatcher):
// logical positions, case-sensitive or not, optionally whole words only.
// The text is decoded in windows, so a search never decodes the whole
// document at once; each call costs one pass over the part it examines.
namespace ContentSearch {

// True when `needle` occurs at `pos` (as a whole word with `wholeWord`).
bool isHit(const TextContent& text, qint64 pos, const QString& needle, Qt::CaseSensitivity cs,
           bool wholeWord);
// The first occurrence starting at `from` or later; -1 when none.
qint64 next(const TextContent& text, const QString& needle, qint64 from, Qt::CaseSensitivity cs,
            bool wholeWord = false);
// The last occurrence starting at `last` or earlier; -1 when none (also when
// `last` is negative).
qint64 previous(const TextContent& text, const QString& needle, qint64 last, Qt::CaseSensitivity cs,
                bool wholeWord = false);
// The starts of every occurrence, overlapping ones included, in order (what
// Mark colours).
QList<qint64> all(const TextContent& text, const QString& needle, Qt::CaseSensitivity cs);
// The occurrences lying wholly in [from, end), each looked for after the end
// of the one before (so none overlap), in order; with `wholeWord` only whole
// words. What Replace All replaces.
QList<qint64> allApart(const TextContent& text, const QString& needle, qint64 from, qint64 end,
                       Qt::CaseSensitivity cs, bool wholeWord);

} // namespace ContentSearch
