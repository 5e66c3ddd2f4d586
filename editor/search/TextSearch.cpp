/*
 * Finds a needle in a document snapshot by reading one window of text at a time and running a
 * TextMatcher over it. Hits are offsets within the window, so each function adds the window's
 * start to get a document position. The scans differ in direction, in whether hits may overlap and
 * in how they step between windows. An empty needle never matches and ends each search before a
 * matcher is built.
 */
#include "TextSearch.h"

#include "TextMatcher.h"
#include "TextSnapshot.h"

#include <algorithm>

namespace {

// Characters read per window; consecutive windows overlap by the needle's
// length less one, so no occurrence falls between two of them.
constexpr int WindowSize = 1 << 18;

// Neighbours are read from the snapshot, not the window, so a hit at a window's edge is judged by
// its real surroundings. The start and end of the text count as word boundaries.
bool isWholeWord(const TextSnapshot& text, int pos, int len) {
    const int after = pos + len;
    return (pos == 0 || !TextMatcher::isWordChar(text.at(pos - 1))) &&
           (after >= text.length() || !TextMatcher::isWordChar(text.at(after)));
}

int windowFor(const QString& needle) {
    // Keeps the window at least four needles wide, so the step of window - len + 1 stays positive.
    // A needle of 100000 characters gets a window of 400000 and a step of 300001.
    return std::max<int>(WindowSize, int(needle.size()) * 4);
}

} // namespace

namespace TextSearch {

bool isHit(const TextSnapshot& text, int pos, const QString& needle, Qt::CaseSensitivity cs,
           bool wholeWord) {
    const int len = int(needle.size());
    if (len == 0 || pos < 0 || pos + len > text.length())
        return false;
    return text.mid(pos, len).compare(needle, cs) == 0 &&
           (!wholeWord || isWholeWord(text, pos, len));
}

int next(const TextSnapshot& text, const QString& needle, int from, Qt::CaseSensitivity cs,
         bool wholeWord) {
    const int total = text.length();
    const int len = int(needle.size());
    if (len == 0 || from < 0)
        return -1;
    TextMatcher matcher(needle, cs);
    const int window = windowFor(needle);
    // With a needle of 3 the step is 262142: a hit at 262141 still fits in the first window, and
    // one at 262142 is the first the second window can find.
    for (int start = from; start + len <= total; start += window - len + 1) {
        const QString part = text.mid(start, window);
        matcher.setWindow(part);
        qsizetype hit = matcher.indexIn(0);
        while (hit >= 0 && wholeWord && !isWholeWord(text, start + int(hit), len))
            hit = matcher.indexIn(hit + 1);
        if (hit >= 0)
            return start + int(hit);
        if (start + int(part.size()) >= total)
            break;
    }
    return -1;
}

int previous(const TextSnapshot& text, const QString& needle, int last, Qt::CaseSensitivity cs,
             bool wholeWord) {
    const int len = int(needle.size());
    // Pulls a start beyond the text back to the last place the needle fits; it turns negative when
    // the text is shorter than the needle.
    last = std::min(last, text.length() - len);
    if (len == 0 || last < 0)
        return -1;
    TextMatcher matcher(needle, cs);
    const int window = windowFor(needle);
    // Windows end at last + len and move towards the start.
    for (int end = last + len; end >= len; end -= window - len + 1) {
        const int start = std::max(0, end - window);
        const QString part = text.mid(start, end - start);
        matcher.setWindow(part);
        qsizetype hit = matcher.lastIndexIn();
        while (hit >= 0 && wholeWord && !isWholeWord(text, start + int(hit), len))
            hit = hit > 0 ? matcher.lastIndexIn(hit - 1) : -1;
        if (hit >= 0)
            return start + int(hit);
        if (start == 0)
            break;
    }
    return -1;
}

QList<int> all(const TextSnapshot& text, const QString& needle, Qt::CaseSensitivity cs) {
    QList<int> hits;
    const int total = text.length();
    const int len = int(needle.size());
    if (len == 0)
        return hits;
    TextMatcher matcher(needle, cs);
    const int window = windowFor(needle);
    for (int start = 0; start + len <= total; start += window - len + 1) {
        const QString part = text.mid(start, window);
        matcher.setWindow(part);
        // Hits that start in the overlap belong to the next window.
        const int limit = start + window - len + 1;
        // Advancing by one keeps overlapping hits: "aa" in "aaaa" gives 0, 1 and 2.
        for (qsizetype hit = matcher.indexIn(0); hit >= 0 && start + hit < limit;
             hit = matcher.indexIn(hit + 1))
            hits.append(start + int(hit));
        if (start + int(part.size()) >= total)
            break;
    }
    return hits;
}

QList<int> allApart(const TextSnapshot& text, const QString& needle, int from, int end,
                    Qt::CaseSensitivity cs, bool wholeWord) {
    QList<int> hits;
    const int len = int(needle.size());
    // Only the range is cut to the text; whole-word tests still look at the characters just
    // outside it.
    end = std::min(end, text.length());
    if (len == 0 || from < 0)
        return hits;
    TextMatcher matcher(needle, cs);
    const int window = windowFor(needle);
    int start = from;
    while (start + len <= end) {
        const QString part = text.mid(start, std::min(window, end - start));
        matcher.setWindow(part);
        // A hit may not begin in the last len - 1 characters of a window that
        // does not reach the end: the next window reads them again.
        const int limit =
            start + int(part.size()) >= end ? end : start + int(part.size()) - len + 1;
        int next = limit;
        for (qsizetype hit = matcher.indexIn(0); hit >= 0 && start + hit < limit;
             hit = matcher.indexIn(hit + 1)) {
            const int pos = start + int(hit);
            if (wholeWord && !isWholeWord(text, pos, len))
                continue;
            hits.append(pos);
            next = pos + len;
            // Together with the loop's + 1 this resumes right after the hit, so "aa" in "aaaa"
            // gives 0 and 2.
            hit += len - 1;
        }
        if (start + int(part.size()) >= end)
            break;
        // A hit may run past limit. With a needle of 3 and a first window from 0, limit is 262142;
        // a hit at 262141 ends at 262144, and the next window must start there or it could report
        // an overlapping one.
        start = std::max(next, limit);
    }
    return hits;
}

} // namespace TextSearch
