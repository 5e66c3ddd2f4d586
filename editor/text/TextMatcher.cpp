/*
 * Searches one window of text for a needle, leaving forward searches with case to QStringMatcher
 * and running a Horspool scan when case is ignored. The constructor builds the upper-cased needle
 * and its skip tables once, so many windows can share them. setWindow() must come before a search,
 * and the window must outlive it, since only its address is kept.
 */
#include "TextMatcher.h"

#include <algorithm>

namespace {

char16_t upper(char16_t c) {
    if (c < 128)
        return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
    return char16_t(QChar::toUpper(c));
}

} // namespace

TextMatcher::TextMatcher(const QString& needle, Qt::CaseSensitivity cs)
    : m_sensitive(cs == Qt::CaseSensitive), m_exact(needle, Qt::CaseSensitive) {
    for (const QChar c : needle)
        m_upper.append(upper(c.unicode()));
    const int m = int(m_upper.size());
    std::fill(std::begin(m_skip), std::end(m_skip), m);
    // The final character is left out, so no skip is 0. For "abcab", A gives 1, B gives 3 and C
    // gives 2. Characters with the same low byte share a slot, where the later, smaller value
    // wins: a collision shortens a jump but can't pass over a hit.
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

qsizetype TextMatcher::indexIn(qsizetype from) const {
    if (m_sensitive)
        return m_exact.indexIn(*m_window, from);
    const auto* text = reinterpret_cast<const char16_t*>(m_window->constData());
    const qsizetype n = m_window->size(), m = m_upper.size();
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

qsizetype TextMatcher::lastIndexIn(qsizetype from) const {
    const qsizetype m = m_upper.size();
    // A negative or too large start becomes the last place where the needle fits, which is itself
    // negative when the needle is longer than the window.
    if (from < 0 || from > m_window->size() - m)
        from = m_window->size() - m;
    if (from < 0)
        return -1;
    if (m_sensitive)
        return m_window->lastIndexOf(m_exact.pattern(), from);
    const auto* text = reinterpret_cast<const char16_t*>(m_window->constData());
    for (qsizetype i = from; i >= 0; --i)
        if (matchesAt(text + i))
            return i;
    return -1;
}

bool TextMatcher::matchesAt(const char16_t* at) const {
    for (qsizetype j = 0; j < m_upper.size(); ++j)
        if (upper(at[j]) != m_upper.at(j))
            return false;
    return true;
}
