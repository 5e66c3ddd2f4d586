/*
 * Keeps coloured stretches of text as a sorted list of half-open ranges that do not overlap, and
 * carries them through edits. Setting a colour and deleting text both clear their range with cut()
 * first, so what follows can insert or shift runs without checking for overlaps. Lookups rest on a
 * binary search that needs this order.
 */
#include "ColorRuns.h"

#include <algorithm>

ColorRuns::ColorRuns(const QList<ColorRun>& runs) {
    for (const ColorRun& run : runs)
        set(run.start, run.length, run.color);
}

qsizetype ColorRuns::firstEndingAfter(qint64 pos) const {
    // As the runs are sorted and apart, their ends ascend too. A run [2, 5) is found for position
    // 4 but not for 5.
    const auto it = std::upper_bound(m_runs.cbegin(), m_runs.cend(), pos,
                                     [](qint64 p, const ColorRun& run) { return p < run.end(); });
    return it - m_runs.cbegin();
}

void ColorRuns::cut(qint64 start, qint64 end) {
    qsizetype i = firstEndingAfter(start);
    while (i < m_runs.size() && m_runs[i].start < end) {
        ColorRun& run = m_runs[i];
        if (run.start < start && run.end() > end) {
            // The tail is built before the run is shortened, since end() depends on length.
            // Cutting [3, 5) from [0, 10) leaves [0, 3) and [5, 10).
            ColorRun tail{end, run.end() - end, run.color};
            run.length = start - run.start;
            m_runs.insert(i + 1, tail);
            return;
        }
        if (run.start < start) {
            run.length = start - run.start;
            ++i;
        } else if (run.end() > end) {
            // The length must be set before the start moves, or end() would give a different
            // value.
            run.length = run.end() - end;
            run.start = end;
            return;
        } else {
            m_runs.removeAt(i);
        }
    }
}

void ColorRuns::set(qint64 start, qint64 length, const QColor& color) {
    if (length <= 0 || start < 0)
        return;
    cut(start, start + length);
    const qsizetype i = firstEndingAfter(start);
    m_runs.insert(i, ColorRun{start, length, color});
}

// The order is cut, shift, grow, join. With one run [0, 10), replacing 2 characters at 3 by 1
// gives [0, 3) and [5, 10), then [4, 9) for the second, [0, 4) for the first, and finally [0, 9).
void ColorRuns::edited(qint64 pos, qint64 removed, qint64 added) {
    if (m_runs.isEmpty() || (removed == 0 && added == 0))
        return;
    if (removed > 0)
        cut(pos, pos + removed);
    const qsizetype next = firstEndingAfter(pos);
    for (qsizetype i = next; i < m_runs.size(); ++i)
        if (m_runs[i].start >= pos + removed)
            m_runs[i].start += added - removed;
    if (added > 0)
        growOver(pos, added);
    // Pieces of one run that the edit brought together become one again.
    const qsizetype at = firstEndingAfter(pos);
    for (qsizetype i = std::max<qsizetype>(1, at - 1); i < std::min(at + 2, m_runs.size()); ++i) {
        if (m_runs[i - 1].end() == m_runs[i].start && m_runs[i - 1].color == m_runs[i].color) {
            m_runs[i - 1].length += m_runs[i].length;
            m_runs.removeAt(i);
            // Stepping back lets the joined run be compared with its new neighbour.
            --i;
        }
    }
}

void ColorRuns::growOver(qint64 pos, qint64 added) {
    // Inserted text takes the colour of the character before it.
    if (pos > 0) {
        const qsizetype before = firstEndingAfter(pos - 1);
        if (before < m_runs.size() && m_runs[before].start < pos)
            m_runs[before].length += added;
    } else if (!m_runs.isEmpty() && m_runs.first().start == added) {
        m_runs.first().start = 0;
        m_runs.first().length += added;
    }
}

QList<ColorRun> ColorRuns::within(qint64 start, qint64 length) const {
    QList<ColorRun> found;
    const qint64 end = start + length;
    for (qsizetype i = firstEndingAfter(start); i < m_runs.size() && m_runs[i].start < end; ++i) {
        const qint64 from = std::max(start, m_runs[i].start);
        const qint64 to = std::min(end, m_runs[i].end());
        found.append(ColorRun{from, to - from, m_runs[i].color});
    }
    return found;
}
