/*
 * Text is decoded window by window into one reused string, a TextMatcher looks for the needle in
 * it, and a hit becomes a position in the text by adding the window's start. Neighbouring windows
 * share the needle's length less one, and the backward search mirrors this from the end.
 * Whole-word tests look at the text itself, not at the window, so a hit at a window's edge is
 * judged by its true neighbours.
 */
#include "ContentSearch.h"

#include "TextContent.h"
#include "TextMatcher.h"

#include <algorithm>

namespace {

// Characters decoded per window; consecutive windows overlap by the needle's
// length less one, so no occurrence falls between two of them.
constexpr qint64 WindowSize = 1 << 18;

qint64 windowFor(const QString& needle) {
    // Four needle lengths keep the step of window - len + 1 positive and mostly new text: a needle
    // of 100000 gives a window of 400000 and a step of 300001.
    return std::max<qint64>(WindowSize, qint64(needle.size()) * 4);
}

bool isWholeWord(const TextContent& text, qint64 pos, qint64 len) {
    const qint64 after = pos + len;
    return (pos == 0 || !TextMatcher::isWordChar(text.at(pos - 1))) &&
           (after >= text.length() || !TextMatcher::isWordChar(text.at(after)));
}

} // namespace

namespace ContentSearch {

bool isHit(const TextContent& text, qint64 pos, const QString& needle, Qt::CaseSensitivity cs,
           bool wholeWord) {
    const qint64 len = needle.size();
    if (len == 0 || pos < 0 || pos + len > text.length())
        return false;
    return text.text(pos, len).compare(needle, cs) == 0 &&
           (!wholeWord || isWholeWord(text, pos, len));
}

qint64 next(const TextContent& text, const QString& needle, qint64 from, Qt::CaseSensitivity cs,
            bool wholeWord) {
    const qint64 total = text.length();
    const qint64 len = needle.size();
    if (len == 0 || from < 0)
        return -1;
    TextMatcher matcher(needle, cs);
    const qint64 window = windowFor(needle);
    QString part;
    // With a needle of 3 the step is 262142, so the next window begins with the last two
    // characters of this one.
    for (qint64 start = from; start + len <= total; start += window - len + 1) {
        text.read(start, window, part);
        matcher.setWindow(part);
        qsizetype hit = matcher.indexIn(0);
        // A rejected hit is passed over by one character, not by the needle's length, so a whole
        // word that overlaps it is still found.
        while (hit >= 0 && wholeWord && !isWholeWord(text, start + hit, len))
            hit = matcher.indexIn(hit + 1);
        if (hit >= 0)
            return start + hit;
        if (start + part.size() >= total)
            break;
    }
    return -1;
}

qint64 previous(const TextContent& text, const QString& needle, qint64 last, Qt::CaseSensitivity cs,
                bool wholeWord) {
    const qint64 len = needle.size();
    // A hit has to fit before the end of the text; a needle longer than the text makes `last`
    // negative and yields -1.
    last = std::min(last, text.length() - len);
    if (len == 0 || last < 0)
        return -1;
    TextMatcher matcher(needle, cs);
    const qint64 window = windowFor(needle);
    // Windows end at last + len and move towards the start.
    QString part;
    for (qint64 end = last + len; end >= len; end -= window - len + 1) {
        const qint64 start = std::max<qint64>(0, end - window);
        text.read(start, end - start, part);
        matcher.setWindow(part);
        qsizetype hit = matcher.lastIndexIn();
        // At index 0 the window holds nothing earlier, so the walk ends there instead of passing
        // on -1.
        while (hit >= 0 && wholeWord && !isWholeWord(text, start + hit, len))
            hit = hit > 0 ? matcher.lastIndexIn(hit - 1) : -1;
        if (hit >= 0)
            return start + hit;
        if (start == 0)
            break;
    }
    return -1;
}

QList<qint64> all(const TextContent& text, const QString& needle, Qt::CaseSensitivity cs) {
    QList<qint64> hits;
    const qint64 total = text.length();
    const qint64 len = needle.size();
    if (len == 0)
        return hits;
    TextMatcher matcher(needle, cs);
    const qint64 window = windowFor(needle);
    QString part;
    for (qint64 start = 0; start + len <= total; start += window - len + 1) {
        text.read(start, window, part);
        matcher.setWindow(part);
        // Hits that start in the overlap belong to the next window.
        const qint64 limit = start + window - len + 1;
        for (qsizetype hit = matcher.indexIn(0); hit >= 0 && start + hit < limit;
             hit = matcher.indexIn(hit + 1))
            hits.append(start + hit);
        if (start + part.size() >= total)
            break;
    }
    return hits;
}

QList<qint64> allApart(const TextContent& text, const QString& needle, qint64 from, qint64 end,
                       Qt::CaseSensitivity cs, bool wholeWord) {
    QList<qint64> hits;
    const qint64 len = needle.size();
    end = std::min(end, text.length());
    if (len == 0 || from < 0)
        return hits;
    TextMatcher matcher(needle, cs);
    const qint64 window = windowFor(needle);
    qint64 start = from;
    QString part;
    while (start + len <= end) {
        text.read(start, std::min(window, end - start), part);
        matcher.setWindow(part);
        // A hit may not begin in the last len - 1 characters of a window that
        // does not reach the end: the next window reads them again.
        const qint64 limit = start + part.size() >= end ? end : start + part.size() - len + 1;
        qint64 next = limit;
        for (qsizetype hit = matcher.indexIn(0); hit >= 0 && start + hit < limit;
             hit = matcher.indexIn(hit + 1)) {
            const qint64 pos = start + hit;
            if (wholeWord && !isWholeWord(text, pos, len))
                continue;
            // Looking for "aa" in "aaaa" gives 0 and 2: after the hit at 0 the search resumes at
            // 2, while a rejected hit moves it on by one.
            hits.append(pos);
            next = pos + len;
            hit += len - 1;
        }
        if (start + part.size() >= end)
            break;
        // A hit may run past `limit`: with a needle of 3, one at limit - 1 ends at limit + 2, and
        // starting there keeps the next hit from overlapping it.
        start = std::max(next, limit);
    }
    return hits;
}

} // namespace ContentSearch
