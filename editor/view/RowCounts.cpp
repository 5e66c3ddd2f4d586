/*
 * Keeps a signed row count per line, with totals and per-block sums derived from it. A change to
 * one line goes through store(), which adjusts them by the difference, while replaceLines() edits
 * the vector itself and drops the block sums from the edit onwards. sumBlocks() refills them on
 * demand, so rowsBefore() and skip() write to the object although they are const.
 */
#include "RowCounts.h"

#include <algorithm>

void RowCounts::reset(qint64 lines) {
    m_counts.assign(std::size_t(lines), 0);
    m_countedRows = 0;
    m_unknown = lines;
    m_estimated = 0;
    m_blockRows.clear();
    m_summedBlocks = 0;
}

void RowCounts::account(int count, int sign) {
    m_countedRows += sign * std::abs(count);
    m_unknown += sign * (count == 0);
    m_estimated += sign * (count < 0);
}

void RowCounts::store(qint64 line, int count) {
    int& kept = m_counts[std::size_t(line)];
    // Both totals and block sum need the old count, so `kept` is overwritten last. Replacing an
    // estimate of 3 (-3) by an exact 2 lowers m_countedRows and m_estimated by 1 each.
    account(kept, -1);
    account(count, +1);
    if (line / Block < m_summedBlocks)
        m_blockRows[std::size_t(line / Block)] += std::abs(count) - std::abs(kept);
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
    // The block holding `first` has changed too, so its sum goes with the later ones.
    m_summedBlocks = std::min(m_summedBlocks, first / Block);
}

void RowCounts::sumBlocks(qint64 blocks) const {
    m_blockRows.resize(std::size_t(lines() / Block));
    for (; m_summedBlocks < blocks; ++m_summedBlocks) {
        qint64 rows = 0;
        for (qint64 line = m_summedBlocks * Block; line < (m_summedBlocks + 1) * Block; ++line)
            rows += at(line);
        m_blockRows[std::size_t(m_summedBlocks)] = rows;
    }
}

qint64 RowCounts::rowsBefore(qint64 line) const {
    line = std::clamp<qint64>(line, 0, lines());
    const qint64 blocks = line / Block;
    sumBlocks(blocks);
    qint64 rows = 0;
    for (qint64 block = 0; block < blocks; ++block)
        rows += m_blockRows[std::size_t(block)];
    for (qint64 next = blocks * Block; next < line; ++next)
        rows += at(next);
    return rows;
}

qint64 RowCounts::rowsIn(qint64 first, qint64 last) const {
    return first < last ? rowsBefore(last) - rowsBefore(first) : 0;
}

qint64 RowCounts::skip(qint64 line, qint64& rows, qint64 end) const {
    end = std::min(end, lines());
    const auto passLine = [&] {
        // A line passes only if all its rows fit: counts 2 and 3 with `rows` 4 stop at the second
        // line, 2 left. Uncounted lines take 0 rows and pass even when `rows` is 0.
        if (line >= end || rows < at(line))
            return false;
        rows -= at(line++);
        return true;
    };
    // Block sums can only be used from a block boundary.
    while (line % Block != 0)
        if (!passLine())
            return line;
    sumBlocks(end / Block);
    for (qint64 block = line / Block; (block + 1) * Block <= end; ++block) {
        if (rows < m_blockRows[std::size_t(block)])
            break;
        rows -= m_blockRows[std::size_t(block)];
        line += Block;
    }
    while (passLine()) {
    }
    return line;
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
