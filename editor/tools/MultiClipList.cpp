/*
 * Keeps clipboard texts sorted, with a parallel list of comparison keys. Entries and keys change
 * together at the same index, so duplicates can be found without trimming the texts again.
 */
#include "MultiClipList.h"

#include <algorithm>

QString MultiClipList::trimtext(const QString& text, const Yield& yield) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (yield)
            yield();
        if (c != QLatin1Char(' '))
            kept.append(c);
    }
    return kept;
}

int MultiClipList::add(const QString& text) {
    // The search needs the list already sorted by this same comparison.
    const auto place = std::upper_bound(entries.cbegin(), entries.cend(), text,
                                        [](const QString& a, const QString& b) {
                                            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                                        });
    const int index = int(place - entries.cbegin());
    entries.insert(index, text);
    keys.insert(index, trimtext(text).toLower());
    return index;
}

QString MultiClipList::keyOf(int index) const {
    return index < keys.size() ? keys.at(index) : QString();
}

QList<int> MultiClipList::KillDupes(const Yield& yield) {
    QList<int> removed;
    const int n = entries.size();
    for (int i = 0; i < n; ++i) {
        if (yield)
            yield();
        // At or past the end both sides read as empty text; removing there
        // fails, which ends the walk.
        if (i >= entries.size())
            break;
        // Keys "ab", "ab", "c" lose position 0, then "ab" differs from "c" and the walk moves on.
        // A last entry made only of spaces has an empty key, equals the end and is removed too.
        while (i < entries.size() && keyOf(i) == keyOf(i + 1)) {
            removeAt(i);
            removed << i;
        }
    }
    return removed;
}

void MultiClipList::removeAt(int index) {
    entries.removeAt(index);
    keys.removeAt(index);
}

void MultiClipList::clear() {
    entries.clear();
    keys.clear();
}
