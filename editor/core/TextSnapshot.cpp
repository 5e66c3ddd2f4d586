#include "TextSnapshot.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A treap of pieces ordered by position. A piece is a stretch of a shared
// string (the loaded text or an inserted one), so making a snapshot of a big
// text copies nothing, and cutting a piece only makes two smaller views.
// Nodes are never changed after they are made; an edit copies only the path
// from the root to what it touches.
struct TextSnapshot::Node {
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
    QString base;   // shared storage of the piece
    int offset = 0; // where the piece starts in `base`
    int length = 0; // characters of the piece
    int size = 0;   // characters in this subtree
    std::uint32_t priority = 0;

    QStringView piece() const { return QStringView(base).mid(offset, length); }
};

namespace {

using NodePtr = std::shared_ptr<const TextSnapshot::Node>;

constexpr int ChunkMax = 512; // pieces up to this length are edited by copying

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

struct Piece {
    QString base;
    int offset = 0;
    int length = 0;
};

Piece pieceOf(const NodePtr& node) {
    return {node->base, node->offset, node->length};
}

NodePtr makeNode(NodePtr left, Piece piece, NodePtr right, std::uint32_t priority) {
    auto node = std::make_shared<TextSnapshot::Node>();
    node->size = sizeOf(left) + piece.length + sizeOf(right);
    node->left = std::move(left);
    node->right = std::move(right);
    node->base = std::move(piece.base);
    node->offset = piece.offset;
    node->length = piece.length;
    node->priority = priority;
    return node;
}

NodePtr build(const QString& text) {
    if (text.isEmpty())
        return nullptr;
    return makeNode(nullptr, {text, 0, int(text.size())}, nullptr, nextPriority());
}

NodePtr merge(const NodePtr& a, const NodePtr& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    if (a->priority > b->priority)
        return makeNode(a->left, pieceOf(a), merge(a->right, b), a->priority);
    return makeNode(merge(a, b->left), pieceOf(b), b->right, b->priority);
}

// Splits into the first k characters and the rest.
std::pair<NodePtr, NodePtr> split(const NodePtr& node, int k) {
    if (!node)
        return {};
    const int leftSize = sizeOf(node->left);
    const int chunkLen = node->length;
    if (k <= leftSize) {
        auto [a, b] = split(node->left, k);
        return {a, makeNode(b, pieceOf(node), node->right, node->priority)};
    }
    if (k >= leftSize + chunkLen) {
        auto [a, b] = split(node->right, k - leftSize - chunkLen);
        return {makeNode(node->left, pieceOf(node), a, node->priority), b};
    }
    const int cut = k - leftSize;
    return {makeNode(node->left, {node->base, node->offset, cut}, nullptr, node->priority),
            makeNode(nullptr, {node->base, node->offset + cut, chunkLen - cut}, node->right,
                     node->priority)};
}

// Edits inside one chunk copy only the path to it. Returns null when the
// edit does not fit in one chunk (the caller then splits and merges).
NodePtr replaceInChunk(const NodePtr& node, int pos, int removeLen, const QString& insert) {
    if (!node)
        return nullptr;
    const int leftSize = sizeOf(node->left);
    const int chunkLen = node->length;
    if (pos < leftSize) {
        if (pos + removeLen > leftSize)
            return nullptr;
        NodePtr left = replaceInChunk(node->left, pos, removeLen, insert);
        return left ? makeNode(left, pieceOf(node), node->right, node->priority) : nullptr;
    }
    if (pos > leftSize + chunkLen) {
        NodePtr right = replaceInChunk(node->right, pos - leftSize - chunkLen, removeLen, insert);
        return right ? makeNode(node->left, pieceOf(node), right, node->priority) : nullptr;
    }
    const int at = pos - leftSize;
    if (at + removeLen > chunkLen || chunkLen > ChunkMax)
        return nullptr;
    const int newLen = chunkLen - removeLen + int(insert.size());
    if (newLen <= 0 || newLen > ChunkMax)
        return nullptr;
    QString chunk;
    chunk.reserve(newLen);
    chunk.append(node->piece().left(at));
    chunk.append(insert);
    chunk.append(node->piece().mid(at + removeLen));
    return makeNode(node->left, {chunk, 0, newLen}, node->right, node->priority);
}

void collect(const NodePtr& node, int pos, int len, QString& out) {
    if (!node || len <= 0)
        return;
    const int leftSize = sizeOf(node->left);
    const int chunkLen = node->length;
    if (pos < leftSize)
        collect(node->left, pos, std::min(len, leftSize - pos), out);
    const int from = std::max(pos - leftSize, 0);
    const int to = std::min(pos + len - leftSize, chunkLen);
    if (from < to)
        out.append(node->piece().mid(from, to - from));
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
        if (pos < node->length)
            return node->piece().at(pos);
        pos -= node->length;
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
