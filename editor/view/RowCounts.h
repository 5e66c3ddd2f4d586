#pragma once

#include <QtGlobal>

#include <cstdlib>
#include <vector>

// How many rows each line of a wrapped text takes, as far as known: exactly
// (from a layout), estimated, or not at all. Their sum is kept as counts
// come and go, so the whole text's count costs O(1) once every line has a
// count, however often it is asked for; sums per block of lines make the
// rows above a line, and the line a row is on, cost a few thousand steps
// rather than one per line of the text (the status bar asks after each key).
class RowCounts {
public:
    // `lines` lines, none counted.
    void reset(qint64 lines);
    // No lines at all: the next use sizes the counts again.
    void clear() { reset(0); }
    qint64 lines() const { return qint64(m_counts.size()); }

    // Rows of `line`, exact or estimated; 0 when not counted.
    int at(qint64 line) const { return std::abs(m_counts[std::size_t(line)]); }
    bool isExact(qint64 line) const { return m_counts[std::size_t(line)] > 0; }
    void set(qint64 line, int rows) { store(line, rows); }
    void estimate(qint64 line, int rows) { store(line, -rows); }
    void forget(qint64 line) { store(line, 0); }
    // Lines [first, last] became `last - first + 1 + delta` lines, none counted.
    void replaceLines(qint64 first, qint64 last, qint64 delta);

    // Lines not counted, and lines with an estimate only.
    qint64 unknown() const { return m_unknown; }
    qint64 estimated() const { return m_estimated; }
    // The sum of the counts, estimates included.
    qint64 countedRows() const { return m_countedRows; }
    // The sum of the counts of lines [first, last).
    qint64 rowsIn(qint64 first, qint64 last) const;
    // From `line` on, passes the lines before `end` whose counts `rows`
    // holds, taking them off `rows`; returns the line reached.
    qint64 skip(qint64 line, qint64& rows, qint64 end) const;
    // The first line at or after `from` not counted, or with an estimate
    // only (lines() when none).
    qint64 nextUnknown(qint64 from) const;
    qint64 nextEstimated(qint64 from) const;

private:
    static constexpr qint64 Block = 4096;

    void store(qint64 line, int count);
    void account(int count, int sign);
    // The rows of lines [0, line).
    qint64 rowsBefore(qint64 line) const;
    // Brings the sums of the first `blocks` whole blocks up to date.
    void sumBlocks(qint64 blocks) const;

    // Rows per line: positive exact, negative estimated, 0 not counted.
    std::vector<int> m_counts;
    qint64 m_countedRows = 0;
    qint64 m_unknown = 0;
    qint64 m_estimated = 0;
    // Rows of each whole block of lines, kept for the first m_summedBlocks;
    // an edit that moves lines leaves those after it to be summed again.
    mutable std::vector<qint64> m_blockRows;
    mutable qint64 m_summedBlocks = 0;
};
