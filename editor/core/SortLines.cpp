#include "SortLines.h"

#include <QCollator>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace {

// Rank of every one of `keys`: keys that compare equal share a rank.
template <typename Key> std::vector<int> ranksOf(const std::vector<Key>& keys) {
    const auto compare = [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); };
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::vector<int> ranks(keys.size());
    int rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && compare(order[k - 1], order[k]) < 0)
            ++rank;
        ranks[size_t(order[k])] = rank;
    }
    return ranks;
}

// Rank of every line of lines[low, low + count) in the locale's order.
std::vector<int> ranksOf(const QStringList& lines, int low, int count, const QLocale& locale) {
    // The C locale compares code points with case folded, without a
    // collator; its sort keys would not ignore case.
    if (locale.language() == QLocale::C) {
        std::vector<QString> folded;
        folded.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            folded.push_back(lines.at(low + i).toCaseFolded());
        return ranksOf(folded);
    }
    const QCollator collator = SortLines::collator(locale);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        keys.push_back(collator.sortKey(lines.at(low + i)));
    return ranksOf(keys);
}

// Minimum rank over positions, ties going to the lowest position.
class MinTree {
public:
    explicit MinTree(const std::vector<int>& ranks) : size(1) {
        while (size < int(ranks.size()))
            size *= 2;
        rank.assign(size_t(2 * size), INT_MAX);
        pos.assign(size_t(2 * size), INT_MAX);
        for (size_t i = 0; i < ranks.size(); ++i) {
            rank[size_t(size) + i] = ranks[i];
            pos[size_t(size) + i] = int(i);
        }
        for (int node = size - 1; node > 0; --node)
            pull(node);
    }

    void set(int position, int value) {
        int node = size + position;
        rank[size_t(node)] = value;
        for (node /= 2; node > 0; node /= 2)
            pull(node);
    }

    // Positions before `from` are all set to INT_MAX by the caller, so the
    // root holds the first smallest entry at or after it.
    int firstSmallest() const { return pos[1]; }

private:
    void pull(int node) {
        const size_t l = size_t(2 * node), r = l + 1, n = size_t(node);
        const bool left = rank[l] < rank[r] || (rank[l] == rank[r] && pos[l] < pos[r]);
        rank[n] = left ? rank[l] : rank[r];
        pos[n] = left ? pos[l] : pos[r];
    }

    int size;
    std::vector<int> rank;
    std::vector<int> pos;
};

} // namespace

QCollator SortLines::collator(const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void SortLines::sort(QStringList& lines, int low, int high, const QLocale& locale) {
    const int count = high - low + 1;
    if (count < 2)
        return;
    std::vector<int> ranks = ranksOf(lines, low, count, locale);
    MinTree tree(ranks);
    for (int i = 0; i < count - 1; ++i) {
        const int smallest = tree.firstSmallest();
        if (smallest != i) {
            lines.swapItemsAt(low + i, low + smallest);
            std::swap(ranks[size_t(i)], ranks[size_t(smallest)]);
            tree.set(smallest, ranks[size_t(smallest)]);
        }
        tree.set(i, INT_MAX);
    }
}
