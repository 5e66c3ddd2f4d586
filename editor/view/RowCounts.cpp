#include "RowCounts.h"

#include <algorithm>

void RowCounts::reset(qint64 lines) {
    m_counts.assign(std::size_t(lines), 0);
    m_knownRows = 0;
    m_unknown = lines;
}

void RowCounts::set(qint64 line, int rows) {
    int& count = m_counts[std::size_t(line)];
    m_knownRows += rows - count;
    m_unknown += (rows == 0) - (count == 0);
    count = rows;
}

void RowCounts::replaceLines(qint64 first, qint64 last, qint64 delta) {
    const auto from = m_counts.begin() + first, to = m_counts.begin() + last + 1;
    for (auto it = from; it != to; ++it) {
        m_knownRows -= *it;
        m_unknown -= *it == 0;
    }
    m_counts.erase(from, to);
    const qint64 added = last - first + 1 + delta;
    m_counts.insert(m_counts.begin() + first, std::size_t(added), 0);
    m_unknown += added;
}

qint64 RowCounts::nextUnknown(qint64 from) const {
    const auto found = std::find(m_counts.begin() + std::min(from, lines()), m_counts.end(), 0);
    return qint64(found - m_counts.begin());
}
