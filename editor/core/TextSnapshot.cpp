#include "TextSnapshot.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A treap of chunks ordered by position. Nodes are never changed after they
// are made; an edit copies only the path from the root to what it touches.
struct TextSnapshot::Node {
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
    QString chunk;
    int size = 0; // characters in this subtree
    std::uint32_t priority = 0;
};

namespace {

using NodePtr = std::shared_ptr<const TextSnapshot::Node>;

constexpr int ChunkTarget = 256; // chunk length when text is cut up
constexpr int ChunkMax = 512;    // an edited chunk longer than this is cut again

int sizeOf(const NodePtr& node) {
    return node ? node->size : 0;
}

std::uint32_t nextPriority() {
    static std::uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

NodePtr makeNode(NodePtr left, QString chunk, NodePtr right, std::uint32_t priority) {
    auto node = std::make_shared<TextSnapshot::Node>();
    node->size = sizeOf(left) + int(chunk.size()) + sizeOf(right);
    node->left = std::move(left);
    node->right = std::move(right);
    node->chunk = std::move(chunk);
    node->priority = priority;
    return node;
}

NodePtr merge(const NodePtr& a, const NodePtr& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    if (a->priority > b->priority)
        return makeNode(a->left, a->chunk, merge(a->right, b), a->priority);
    return makeNode(merge(a, b->left), b->chunk, b->right, b->priority);
}

// Splits into the first k characters and the rest.
std::pair<NodePtr, NodePtr> split(const NodePtr& node, int k) {
    if (!node)
        return {};
    const int leftSize = sizeOf(node->left);
    const int chunkLen = int(node->chunk.size());
    if (k <= leftSize) {
        auto [a, b] = split(node->left, k);
        return {a, makeNode(b, node->chunk, node->right, node->priority)};
    }
    if (k >= leftSize + chunkLen) {
        auto [a, b] = split(node->right, k - leftSize - chunkLen);
        return {makeNode(node->left, node->chunk, a, node->priority), b};
    }
    const int cut = k - leftSize;
    return {makeNode(node->left, node->chunk.left(cut), nullptr, node->priority),
            makeNode(nullptr, node->chunk.mid(cut), node->right, node->priority)};
}

// A treap of `text` cut into chunks (Cartesian tree built with a stack).
NodePtr build(const QString& text) {
    if (text.isEmpty())
        return nullptr;
    struct Item {
        QString chunk;
        std::uint32_t priority;
        NodePtr left, right;
    };
    std::vector<Item> items;
    for (qsizetype pos = 0; pos < text.size(); pos += ChunkTarget)
        items.push_back({text.mid(pos, ChunkTarget), nextPriority(), nullptr, nullptr});
    // Indices of the right spine; children linked by index, then made bottom-up.
    const int n = int(items.size());
    std::vector<int> leftChild(n, -1), rightChild(n, -1), stack;
    for (int i = 0; i < n; ++i) {
        int last = -1;
        while (!stack.empty() && items[stack.back()].priority < items[i].priority) {
            last = stack.back();
            stack.pop_back();
        }
        leftChild[i] = last;
        if (!stack.empty())
            rightChild[stack.back()] = i;
        stack.push_back(i);
    }
    // Post-order construction without recursion.
    std::vector<NodePtr> made(n);
    std::vector<std::pair<int, bool>> work{{stack.front(), false}};
    while (!work.empty()) {
        auto [i, childrenDone] = work.back();
        work.pop_back();
        if (childrenDone) {
            made[i] =
                makeNode(leftChild[i] >= 0 ? made[leftChild[i]] : nullptr, items[i].chunk,
                         rightChild[i] >= 0 ? made[rightChild[i]] : nullptr, items[i].priority);
            continue;
        }
        work.push_back({i, true});
        if (leftChild[i] >= 0)
            work.push_back({leftChild[i], false});
        if (rightChild[i] >= 0)
            work.push_back({rightChild[i], false});
    }
    return made[stack.front()];
}

// Edits inside one chunk copy only the path to it. Returns null when the
// edit does not fit in one chunk (the caller then splits and merges).
NodePtr replaceInChunk(const NodePtr& node, int pos, int removeLen, const QString& insert) {
    if (!node)
        return nullptr;
    const int leftSize = sizeOf(node->left);
    const int chunkLen = int(node->chunk.size());
    if (pos < leftSize) {
        if (pos + removeLen > leftSize)
            return nullptr;
        NodePtr left = replaceInChunk(node->left, pos, removeLen, insert);
        return left ? makeNode(left, node->chunk, node->right, node->priority) : nullptr;
    }
    if (pos > leftSize + chunkLen) {
        NodePtr right = replaceInChunk(node->right, pos - leftSize - chunkLen, removeLen, insert);
        return right ? makeNode(node->left, node->chunk, right, node->priority) : nullptr;
    }
    const int at = pos - leftSize;
    if (at + removeLen > chunkLen)
        return nullptr;
    const int newLen = chunkLen - removeLen + int(insert.size());
    if (newLen <= 0 || newLen > ChunkMax)
        return nullptr;
    QString chunk;
    chunk.reserve(newLen);
    chunk.append(QStringView(node->chunk).left(at));
    chunk.append(insert);
    chunk.append(QStringView(node->chunk).mid(at + removeLen));
    return makeNode(node->left, std::move(chunk), node->right, node->priority);
}

void collect(const NodePtr& node, int pos, int len, QString& out) {
    if (!node || len <= 0)
        return;
    const int leftSize = sizeOf(node->left);
    const int chunkLen = int(node->chunk.size());
    if (pos < leftSize)
        collect(node->left, pos, std::min(len, leftSize - pos), out);
    const int from = std::max(pos - leftSize, 0);
    const int to = std::min(pos + len - leftSize, chunkLen);
    if (from < to)
        out.append(QStringView(node->chunk).mid(from, to - from));
    const int rightStart = leftSize + chunkLen;
    if (pos + len > rightStart) {
        const int rpos = std::max(pos - rightStart, 0);
        collect(node->right, rpos, pos + len - std::max(pos, rightStart), out);
    }
}

} // namespace

TextSnapshot::TextSnapshot() = default;

TextSnapshot::TextSnapshot(const QString& text) : m_root(build(text)) {}

TextSnapshot::TextSnapshot(std::shared_ptr<const Node> root) : m_root(std::move(root)) {}

int TextSnapshot::length() const {
    return sizeOf(m_root);
}

QString TextSnapshot::mid(int pos, int len) const {
    const int total = length();
    pos = std::clamp(pos, 0, total);
    len = len < 0 ? total - pos : std::min(len, total - pos);
    QString out;
    out.reserve(len);
    collect(m_root, pos, len, out);
    return out;
}

QString TextSnapshot::toString() const {
    return mid(0, length());
}

QChar TextSnapshot::at(int pos) const {
    const Node* node = m_root.get();
    while (node) {
        const int leftSize = sizeOf(node->left);
        if (pos < leftSize) {
            node = node->left.get();
            continue;
        }
        pos -= leftSize;
        if (pos < node->chunk.size())
            return node->chunk.at(pos);
        pos -= int(node->chunk.size());
        node = node->right.get();
    }
    return {};
}

TextSnapshot TextSnapshot::replaced(int pos, int removeLen, const QString& insert) const {
    const int total = length();
    pos = std::clamp(pos, 0, total);
    removeLen = std::clamp(removeLen, 0, total - pos);
    if (removeLen == 0 && insert.isEmpty())
        return *this;
    if (NodePtr quick = replaceInChunk(m_root, pos, removeLen, insert))
        return TextSnapshot(quick);
    auto [head, rest] = split(m_root, pos);
    NodePtr tail = split(rest, removeLen).second;
    return TextSnapshot(merge(merge(head, build(insert)), tail));
}
