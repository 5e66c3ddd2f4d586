#include "TextSearch.h"

#include "TextSnapshot.h"

#include <QStringMatcher>

#include <algorithm>

namespace {

// Characters read per window; consecutive windows overlap by the needle's
// length less one, so no occurrence falls between two of them.
constexpr int WindowSize = 1 << 18;

int windowFor(const QString& needle) {
    return std::max<int>(WindowSize, int(needle.size()) * 4);
}

} // namespace

namespace TextSearch {

int next(const TextSnapshot& text, const QString& needle, int from, Qt::CaseSensitivity cs) {
    const int total = text.length();
    const int len = int(needle.size());
    if (len == 0 || from < 0)
        return -1;
    const QStringMatcher matcher(needle, cs);
    const int window = windowFor(needle);
    for (int start = from; start + len <= total; start += window - len + 1) {
        const QString part = text.mid(start, window);
        const qsizetype hit = matcher.indexIn(part);
        if (hit >= 0)
            return start + int(hit);
        if (start + int(part.size()) >= total)
            break;
    }
    return -1;
}

int previous(const TextSnapshot& text, const QString& needle, int last, Qt::CaseSensitivity cs) {
    const int len = int(needle.size());
    last = std::min(last, text.length() - len);
    if (len == 0 || last < 0)
        return -1;
    const int window = windowFor(needle);
    // Windows end at last + len and move towards the start.
    for (int end = last + len; end >= len; end -= window - len + 1) {
        const int start = std::max(0, end - window);
        const QString part = text.mid(start, end - start);
        const qsizetype hit = part.lastIndexOf(needle, -1, cs);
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
    const QStringMatcher matcher(needle, cs);
    const int window = windowFor(needle);
    for (int start = 0; start + len <= total; start += window - len + 1) {
        const QString part = text.mid(start, window);
        // Hits that start in the overlap belong to the next window.
        const int limit = start + window - len + 1;
        for (qsizetype hit = matcher.indexIn(part); hit >= 0 && start + hit < limit;
             hit = matcher.indexIn(part, hit + 1))
            hits.append(start + int(hit));
        if (start + int(part.size()) >= total)
            break;
    }
    return hits;
}

} // namespace TextSearch
