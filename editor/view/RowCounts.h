#pragma once

#include <QtGlobal>

#include <vector>

// How many rows each line of a wrapped text takes, as far as known, with
// their sum kept as counts come and go: the whole text's count costs O(1)
// once every line is known, however often it is asked for.
class RowCounts {
public:
    // `lines` lines, none known.
    void reset(qint64 lines);
    // No lines at all: the next use sizes the counts again.
    void clear() { reset(0); }
    qint64 lines() const { return qint64(m_counts.size()); }

    // Rows of `line`; 0 when not known.
    int at(qint64 line) const { return m_counts[std::size_t(line)]; }
    void set(qint64 line, int rows);
    void forget(qint64 line) { set(line, 0); }
    // Lines [first, last] became `last - first + 1 + delta` lines, none known.
    void replaceLines(qint64 first, qint64 last, qint64 delta);

    // Lines whose count is not known.
    qint64 unknown() const { return m_unknown; }
    // The sum of the known counts.
    qint64 knownRows() const { return m_knownRows; }
    // The first line at or after `from` whose count is not known (lines()
    // when none).
    qint64 nextUnknown(qint64 from) const;

private:
    std::vector<int> m_counts;
    qint64 m_knownRows = 0;
    qint64 m_unknown = 0;
};
