#include "TextSearch.h"

#include "TextSnapshot.h"

#include <QStringMatcher>

#include <algorithm>

namespace {

// Characters read per window; consecutive windows overlap by the needle's
// length less one, so no occurrence falls between two of them.
constexpr int WindowSize = 1 << 18;

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isWholeWord(const TextSnapshot& text, int pos, int len) {
    const int after = pos + len;
    return (pos == 0 || !isWordChar(text.at(pos - 1))) &&
           (after >= text.length() || !isWordChar(text.at(after)));
}

char16_t upper(char16_t c) {
    if (c < 128)
        return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
    return char16_t(QChar::toUpper(c));
}

// Looks for the needle in one window of the text. Without case both sides are
// compared in upper case, character by character (each character keeps its
// place, so positions never move), with a Horspool skip table: a scan of a
// large document costs about as much as a case-sensitive one.
class WindowMatcher {
public:
    WindowMatcher(const QString& needle, Qt::CaseSensitivity cs)
        : m_sensitive(cs == Qt::CaseSensitive), m_exact(needle, Qt::CaseSensitive) {
        for (const QChar c : needle)
            m_upper.append(upper(c.unicode()));
        const int m = int(m_upper.size());
        std::fill(std::begin(m_skip), std::end(m_skip), m);
        for (int j = 0; j + 1 < m; ++j)
            m_skip[m_upper.at(j) & 0xFF] = m - 1 - j;
        // The same for the first 256 characters as they stand in the text, so
        // the scan of Latin-1 text needs no case mapping.
        for (int c = 0; c < 256; ++c) {
            const char16_t u = upper(char16_t(c));
            m_latinSkip[c] = m_skip[u & 0xFF];
            m_latinLast[c] = m > 0 && u == m_upper.at(m - 1);
        }
    }

    void setWindow(const QString& part) { m_part = &part; }

    qsizetype indexIn(qsizetype from) const {
        if (m_sensitive)
            return m_exact.indexIn(*m_part, from);
        const char16_t* text = reinterpret_cast<const char16_t*>(m_part->constData());
        const qsizetype n = m_part->size(), m = m_upper.size();
        for (qsizetype i = from; i + m <= n;) {
            const char16_t c = text[i + m - 1];
            if (c < 256) {
                if (m_latinLast[c] && matchesAt(text + i))
                    return i;
                i += m_latinSkip[c];
                continue;
            }
            const char16_t last = upper(c);
            if (last == m_upper.at(m - 1) && matchesAt(text + i))
                return i;
            i += m_skip[last & 0xFF];
        }
        return -1;
    }

    // The last hit starting at `from` or before (-1: anywhere).
    qsizetype lastIndexIn(qsizetype from = -1) const {
        const qsizetype m = m_upper.size();
        if (from < 0 || from > m_part->size() - m)
            from = m_part->size() - m;
        if (from < 0)
            return -1;
        if (m_sensitive)
            return m_part->lastIndexOf(m_exact.pattern(), from);
        const char16_t* text = reinterpret_cast<const char16_t*>(m_part->constData());
        for (qsizetype i = from; i >= 0; --i)
            if (matchesAt(text + i))
                return i;
        return -1;
    }

private:
    bool matchesAt(const char16_t* at) const {
        for (qsizetype j = 0; j < m_upper.size(); ++j)
            if (upper(at[j]) != m_upper.at(j))
                return false;
        return true;
    }

    bool m_sensitive;
    QStringMatcher m_exact;
    QList<char16_t> m_upper;
    int m_skip[256];
    int m_latinSkip[256];
    bool m_latinLast[256];
    const QString* m_part = nullptr;
};

int windowFor(const QString& needle) {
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
    WindowMatcher matcher(needle, cs);
    const int window = windowFor(needle);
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
    last = std::min(last, text.length() - len);
    if (len == 0 || last < 0)
        return -1;
    WindowMatcher matcher(needle, cs);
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
    WindowMatcher matcher(needle, cs);
    const int window = windowFor(needle);
    for (int start = 0; start + len <= total; start += window - len + 1) {
        const QString part = text.mid(start, window);
        matcher.setWindow(part);
        // Hits that start in the overlap belong to the next window.
        const int limit = start + window - len + 1;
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
    end = std::min(end, text.length());
    if (len == 0 || from < 0)
        return hits;
    WindowMatcher matcher(needle, cs);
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
            hit += len - 1;
        }
        if (start + int(part.size()) >= end)
            break;
        start = std::max(next, limit);
    }
    return hits;
}

} // namespace TextSearch
