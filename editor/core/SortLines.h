#pragma once

#include <QLocale>
#include <QStringList>

class QCollator;

// The order of the Sort commands: a selection sort with case-insensitive
// comparison in the user's collation. The selection sort is not stable, and
// users compare sorted files, so this class gives exactly its order, case-equal
// lines included, but in O(n log n): the lines are ranked once by their
// collation keys, then the selection sort's swaps are replayed with a segment
// tree that finds the first smallest rank at or after a position.
class SortLines {
public:
    // Sorts lines[low..high] (0-based, inclusive) in place.
    static void sort(QStringList& lines, int low, int high, const QLocale& locale = QLocale());
    static void sort(QStringList& lines, const QLocale& locale = QLocale()) {
        sort(lines, 0, int(lines.size()) - 1, locale);
    }
    // The comparison: the locale's collation, case ignored.
    static QCollator collator(const QLocale& locale);
};
