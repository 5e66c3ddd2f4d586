#include "RowCounts.h"

#include <algorithm>

void RowCounts::reset(qint64 lines) {
    m_counts.assign(std::size_t(lines), 0);
    m_countedRows = 0;
    m_unknown = lines;
    m_estimated = 0;
}

void RowCounts::account(int count, int sign) {
    m_countedRows += sign * std::abs(count);
    m_unknown += sign * (count == 0);
    m_estimated += sign * (count < 0);
}

void RowCounts::store(qint64 line, int count) {
    int& kept = m_counts[std::size_t(line)];
    account(kept, -1);
    account(count, +1);
    kept = count;
}

void RowCounts::replaceLines(qint64 first, qint64 last, qint64 delta) {
    const auto from = m_counts.begin() + first, to = m_counts.begin() + last + 1;
    for (auto it = from; it != to; ++it)
        account(*it, -1);
    m_counts.erase(from, to);
    const qint64 added = last - first + 1 + delta;
    m_counts.insert(m_counts.begin() + first, std::size_t(added), 0);
    m_unknown += added;
}

qint64 RowCounts::rowsIn(qint64 first, qint64 last) const {
    qint64 rows = 0;
    for (qint64 line = std::max<qint64>(first, 0); line < std::min(last, lines()); ++line)
        rows += at(line);
    return rows;
}

qint64 RowCounts::nextUnknown(qint64 from) const {
    const auto found = std::find(m_counts.begin() + std::min(from, lines()), m_counts.end(), 0);
    return qint64(found - m_counts.begin());
}

qint64 RowCounts::nextEstimated(qint64 from) const {
    const auto found = std::find_if(m_counts.begin() + std::min(from, lines()), m_counts.end(),
                                    [](int count) { return count < 0; });
    return qint64(found - m_counts.begin());
}
