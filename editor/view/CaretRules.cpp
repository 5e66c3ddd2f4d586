/*
 * Works out caret targets by stepping over code points and over runs of characters of one class.
 * Each function first snaps the position, then looks at its neighbours or at the text of its line.
 * Word moves stay within that line and hand over to the code point functions only at its edge,
 * which is how they cross a line break.
 */
#include "CaretRules.h"

#include "TextContent.h"

#include <QString>

namespace {

enum class CharClass { Blank, Word, Punctuation };

CharClass classOf(QChar c) {
    if (c.isSpace())
        return CharClass::Blank;
    // Single UTF-16 units are classed here, so both halves of a surrogate pair must fall in one
    // class or a run could end between them. Marks count as word characters to keep a combining
    // accent with its letter.
    if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_') || c.isSurrogate())
        return CharClass::Word;
    return CharClass::Punctuation;
}

// The line holding `pos`, its start and its text.
struct LineAt {
    qint64 start;
    QString text;
    qint64 column(qint64 pos) const { return pos - start; }
    qint64 end() const { return start + text.size(); }
};

LineAt lineAt(const TextContent& text, qint64 pos) {
    const qint64 line = text.lineOf(pos);
    return LineAt{text.lineStart(line), text.lineText(line)};
}

} // namespace

namespace CaretRules {

qint64 nextCodePoint(const TextContent& text, qint64 pos) {
    pos = text.snapped(pos);
    if (pos >= text.length())
        return text.length();
    const QChar c = text.at(pos);
    // A CR is taken to start a CR LF: in "a", CR, LF, "b" the step from 1 goes to 3.
    if (c == QLatin1Char('\r') || (c.isHighSurrogate() && text.at(pos + 1).isLowSurrogate()))
        return pos + 2;
    return pos + 1;
}

qint64 previousCodePoint(const TextContent& text, qint64 pos) {
    pos = text.snapped(pos);
    if (pos <= 0)
        return 0;
    const QChar c = text.at(pos - 1);
    if (pos >= 2 && ((c == QLatin1Char('\n') && text.at(pos - 2) == QLatin1Char('\r')) ||
                     (c.isLowSurrogate() && text.at(pos - 2).isHighSurrogate())))
        return pos - 2;
    return pos - 1;
}

// In "foo, bar" the stops from 0 are 3, 5 and 8. Blanks at the end of a line lead to the line's
// end, not to the next line.
qint64 nextWordStart(const TextContent& text, qint64 pos) {
    pos = text.snapped(pos);
    const LineAt line = lineAt(text, pos);
    qsizetype i = line.column(pos);
    if (i >= line.text.size())
        return nextCodePoint(text, pos);
    const CharClass first = classOf(line.text.at(i));
    if (first != CharClass::Blank)
        while (i < line.text.size() && classOf(line.text.at(i)) == first)
            ++i;
    while (i < line.text.size() && classOf(line.text.at(i)) == CharClass::Blank)
        ++i;
    return line.start + i;
}

qint64 previousWordStart(const TextContent& text, qint64 pos) {
    pos = text.snapped(pos);
    const LineAt line = lineAt(text, pos);
    qsizetype i = line.column(pos);
    if (i == 0)
        return previousCodePoint(text, pos);
    while (i > 0 && classOf(line.text.at(i - 1)) == CharClass::Blank)
        --i;
    // A line with nothing but blanks before the caret has already brought i to 0, and there is no
    // character before it to class.
    if (i > 0) {
        const CharClass kind = classOf(line.text.at(i - 1));
        while (i > 0 && classOf(line.text.at(i - 1)) == kind)
            --i;
    }
    return line.start + i;
}

void wordAround(const TextContent& text, qint64 pos, qint64& start, qint64& end) {
    pos = text.snapped(pos);
    const LineAt line = lineAt(text, pos);
    qsizetype from = line.column(pos);
    qsizetype to = from;
    if (line.text.isEmpty()) {
        start = end = pos;
        return;
    }
    // At the end of a line, or after a word, the word before the point.
    const qsizetype probe = from < line.text.size() ? from : from - 1;
    const CharClass kind = classOf(line.text.at(probe));
    from = probe;
    to = probe;
    while (from > 0 && classOf(line.text.at(from - 1)) == kind)
        --from;
    while (to < line.text.size() && classOf(line.text.at(to)) == kind)
        ++to;
    start = line.start + from;
    end = line.start + to;
}

} // namespace CaretRules
