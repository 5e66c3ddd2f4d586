/*
 * Keeps a text as a balanced tree of pieces, each pointing at a run of source segments or at
 * characters in an append-only store. An edit splits the tree at its two ends, drops the middle
 * and merges new pieces in, copying just the nodes on the way, so older contents go on sharing the
 * rest unchanged. Reads and line queries descend by the sums kept in each node. Edits bring line
 * breaks to CR LF before storing them, and Encoder turns them into the file's form when the pieces
 * are written in order.
 */
#include "TextContent.h"

#include "TextFileFormat.h"
#include "TextSource.h"
#include "Windows1252.h"

#include <QIODevice>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Chunk = TextContent::Chunk;
using Piece = TextContent::Piece;

// Pieces of edited text are kept at most this long, so that a line query
// inside one scans little.
constexpr qint64 MaxPiece = 1 << 16;
// Edited text goes into chunks of at least this many characters.
constexpr qint64 MinChunk = 1 << 16;
// Caps the doubling of chunk sizes, not the chunk itself: a single longer text still gets a chunk
// of its own size.
constexpr qint64 MaxChunk = 1 << 20;

} // namespace

// A chunk of the store: written once at the end, never moved, so pieces may
// point into it while later edits append behind them.
struct TextContent::Chunk {
    // The characters are left uninitialised, so nothing at or beyond `used` may be read.
    explicit Chunk(qint64 size) : data(new char16_t[size_t(size)]), capacity(size) {}
    std::unique_ptr<char16_t[]> data;
    qint64 capacity;
    qint64 used = 0;
};

// A stretch of the source's segments [start, end) when `chunk` is null, else
// of the chunk's characters [start, end).
struct TextContent::Piece {
    // Holding the chunk here keeps it alive for as long as some piece points into it, even after
    // the store has moved on to a newer one.
    std::shared_ptr<const Chunk> chunk;
    qint64 start = 0;
    qint64 end = 0;
    // For stored text this equals end - start; for a source piece start and end count segments, so
    // the characters need their own number.
    qint64 length = 0;
    qint64 breaks = 0;

    // Valid for stored pieces only, since a source piece has no chunk to point into.
    QStringView view() const {
        return QStringView(chunk->data.get() + start, qsizetype(end - start));
    }
};

// Shared by a content and those edited from it. Text already stored is not overwritten, which is
// what lets their pieces overlap the same chunk.
struct TextContent::Store {
    std::shared_ptr<Chunk> current;

    // Copies `text` behind everything stored; the chunk and where it starts.
    std::pair<std::shared_ptr<const Chunk>, qint64> append(QStringView text) {
        const qint64 n = text.size();
        // A text is kept in one chunk, so a remainder too small for it is given up. Chunks grow
        // 65536, 131072 and so on up to 1048576 characters; a text of 3000000 gets exactly
        // 3000000, and the chunk after it falls back to the cap.
        if (!current || current->capacity - current->used < n) {
            const qint64 grown = current ? std::min(current->capacity * 2, MaxChunk) : MinChunk;
            current = std::make_shared<Chunk>(std::max(n, grown));
        }
        const qint64 at = current->used;
        std::memcpy(current->data.get() + at, text.data(), size_t(n) * sizeof(char16_t));
        current->used += n;
        return {current, at};
    }
};

// A treap node: in-order traversal gives the text, and a parent's priority is not below its
// children's, which keeps the expected depth logarithmic. Once in a content's tree a node is no
// longer changed, because several contents may share it.
struct TextContent::Node {
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
    Piece piece;
    qint64 length = 0; // characters in this subtree
    qint64 breaks = 0; // line breaks in this subtree
    qint64 pieces = 0; // pieces in this subtree
    quint32 priority = 0;
};

namespace {

using Node = TextContent::Node;
using NodePtr = std::shared_ptr<const Node>;

qint64 lengthOf(const NodePtr& n) {
    return n ? n->length : 0;
}
qint64 breaksOf(const NodePtr& n) {
    return n ? n->breaks : 0;
}
qint64 piecesOf(const NodePtr& n) {
    return n ? n->pieces : 0;
}

// A xorshift generator. Its state must not be zero, as zero would stay zero and the tree would
// degenerate into a list; one state per thread avoids locking.
quint32 nextPriority() {
    static thread_local quint32 state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void updateSums(Node& node) {
    node.length = lengthOf(node.left) + node.piece.length + lengthOf(node.right);
    node.breaks = breaksOf(node.left) + node.piece.breaks + breaksOf(node.right);
    node.pieces = piecesOf(node.left) + 1 + piecesOf(node.right);
}

// Edits build a changed copy of a node through this function and pass on the old priority, so the
// copy can take the old node's place without breaking the heap order.
NodePtr makeNode(NodePtr left, Piece piece, NodePtr right, quint32 priority) {
    auto node = std::make_shared<Node>();
    node->left = std::move(left);
    node->right = std::move(right);
    node->piece = std::move(piece);
    node->priority = priority;
    updateSums(*node);
    return node;
}

// Joins two trees where everything in `a` comes before everything in `b`. The higher priority
// becomes the root, and only nodes along the seam are copied; the arguments stay valid for the
// contents that hold them.
NodePtr merge(const NodePtr& a, const NodePtr& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    if (a->priority > b->priority)
        return makeNode(a->left, a->piece, merge(a->right, b), a->priority);
    return makeNode(merge(a, b->left), b->piece, b->right, b->priority);
}

// A treap of `pieces` in order, in O(n): the right spine of the tree built so
// far is kept on a stack.
NodePtr buildTree(const std::vector<Piece>& pieces) {
    std::vector<std::shared_ptr<Node>> spine;
    std::vector<std::shared_ptr<Node>> all;
    all.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        auto node = std::make_shared<Node>();
        node->piece = piece;
        node->priority = nextPriority();
        std::shared_ptr<Node> last;
        // Nodes of lower priority leave the spine and the last one popped, the highest of them,
        // becomes the new node's left child. With priorities 5, 3, 8, the 8 pops 3 and then 5 and
        // takes 5, which still has 3 on its right.
        while (!spine.empty() && spine.back()->priority < node->priority) {
            last = spine.back();
            spine.pop_back();
        }
        node->left = last;
        // This replaces the link to the node just popped, which now hangs below the new node.
        if (!spine.empty())
            spine.back()->right = node;
        spine.push_back(node);
        all.push_back(node);
    }
    if (spine.empty())
        return nullptr;
    // Children before parents: sums bottom-up. The nodes are still ours only.
    struct Fix {
        static void sums(const NodePtr& n) {
            if (!n)
                return;
            sums(n->left);
            sums(n->right);
            // The cast is allowed because these nodes were created non-const and no content holds
            // them yet.
            updateSums(const_cast<Node&>(*n));
        }
    };
    // The bottom of the stack was not popped by any later node, so it has the highest priority and
    // is the root.
    Fix::sums(spine.front());
    return spine.front();
}

void collectPieces(const NodePtr& node, std::vector<Piece>& out) {
    if (!node)
        return;
    collectPieces(node->left, out);
    out.push_back(node->piece);
    collectPieces(node->right, out);
}

// U+2028 and U+2029 are the Unicode line and paragraph separators; the last two values are
// noncharacters that are treated as breaks as well.
bool isBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

// `text` with every kind of line break written as CR LF (unchanged and
// shared when it has no other kind).
QString withCrLf(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Skips ahead to the first break that is not CR LF, so text already in the right form costs no
    // copy.
    for (; i < n; ++i) {
        if (!isBreak(text.at(i)))
            continue;
        if (text.at(i) == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        else
            break;
    }
    if (i >= n)
        return text;
    QString out = text.left(i);
    out.reserve(n + n / 16);
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (!isBreak(c)) {
            out.append(c);
            continue;
        }
        // A CR LF pair is taken as one break while a lone CR also becomes one: "a\r\r\nb" turns
        // into "a\r\n\r\nb".
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        out.append(u"\r\n");
    }
    return out;
}

// Counting LF is enough since stored text has its breaks as CR LF. A break thus belongs to the
// piece that holds its LF.
qint64 countBreaks(QStringView text) {
    return std::count(text.begin(), text.end(), u'\n');
}

// The empty source shared by contents made from typed text.
std::shared_ptr<const TextSource> emptySource() {
    // Built once, on first use; sharing it spares each typed document a source of its own.
    static const auto empty = std::make_shared<const TextSource>();
    return empty;
}

} // namespace

// Cuts pieces and makes new ones for one edit. A cut inside a segment of the
// source copies that segment's text into the store once (per edit), so that
// any position inside it can be cut.
class PieceEditor {
public:
    // Keeps references to both arguments, so it must not outlive the content whose edit it serves.
    PieceEditor(const TextSource& source, TextContent::Store& store)
        : m_source(source), m_store(store) {}

    // `last` is exclusive but is still looked up, so the source must answer for the index one past
    // its final segment. Subtracting two running totals gives length and breaks without decoding
    // anything.
    Piece sourcePiece(qint64 first, qint64 last) const {
        const auto &a = m_source.segment(first), &b = m_source.segment(last);
        return {nullptr, first, last, b.logical - a.logical, b.breaks - a.breaks};
    }

    static Piece storedPiece(const std::shared_ptr<const Chunk>& chunk, qint64 from, qint64 to) {
        Piece piece{chunk, from, to, to - from, 0};
        piece.breaks = countBreaks(piece.view());
        return piece;
    }

    // Appends the pieces holding [from, to) of `piece` to `out`.
    void slice(const Piece& piece, qint64 from, qint64 to, std::vector<Piece>& out) {
        if (from >= to)
            return;
        // A whole piece is passed on as it is, which avoids both a recount of its breaks and a
        // copy of source text.
        if (from == 0 && to == piece.length) {
            out.push_back(piece);
            return;
        }
        if (piece.chunk) {
            out.push_back(storedPiece(piece.chunk, piece.start + from, piece.start + to));
            return;
        }
        const qint64 base = m_source.segment(piece.start).logical;
        // Both lookups are by character, the second by the last one wanted, so a range ending on a
        // segment boundary doesn't draw in the next segment. If segments held 100 characters,
        // [150, 300) of the first three would give first 1, last 2 and headCut 50: a stored piece
        // for the back half of segment 1, then source segment 2 untouched.
        const qint64 first = m_source.segmentAt(base + from, piece.start, piece.end);
        const qint64 last = m_source.segmentAt(base + to - 1, piece.start, piece.end);
        qint64 wholeFrom = first, wholeTo = last + 1;
        const qint64 headCut = base + from - m_source.segment(first).logical;
        const qint64 tailCut = base + to - m_source.segment(last).logical;
        const bool tailPartial = base + to != m_source.segment(last + 1).logical;
        // When both ends fall in one segment it must yield a single piece; the separate head and
        // tail steps below would take it twice.
        if (first == last && (headCut > 0 || tailPartial)) {
            out.push_back(storedSegment(first, headCut, tailCut));
            return;
        }
        if (headCut > 0) {
            const auto& next = m_source.segment(first + 1);
            out.push_back(
                storedSegment(first, headCut, next.logical - m_source.segment(first).logical));
            ++wholeFrom;
        }
        if (tailPartial)
            --wholeTo;
        // Nothing whole may be left between two cut segments: [150, 250) in the same example gives
        // two stored halves and no source piece.
        if (wholeFrom < wholeTo)
            out.push_back(sourcePiece(wholeFrom, wholeTo));
        if (tailPartial)
            out.push_back(storedSegment(last, 0, tailCut));
    }

    // Stores `text` (breaks already CR LF) and returns its pieces, none longer
    // than MaxPiece and none cutting a CR LF.
    std::vector<Piece> storedText(const QString& text) {
        std::vector<Piece> pieces;
        if (text.isEmpty())
            return pieces;
        const auto [chunk, at] = m_store.append(text);
        for (qint64 from = 0; from < text.size();) {
            qint64 to = std::min<qint64>(from + MaxPiece, text.size());
            // A cut just before an LF could part a CR LF, so the piece takes the LF too and may
            // then hold 65537 characters.
            if (to < text.size() && text.at(to) == u'\n')
                ++to;
            pieces.push_back(storedPiece(chunk, at + from, at + to));
            from = to;
        }
        return pieces;
    }

private:
    // The characters [from, to) of source segment `index`, as a stored piece.
    Piece storedSegment(qint64 index, qint64 from, qint64 to) {
        // Splitting inside a segment asks for its front and its back one after the other;
        // remembering the last copy lets both pieces share it. One entry is enough because such
        // requests come in a row.
        if (index != m_cachedSegment) {
            QString text;
            m_source.appendText(text, index, index + 1);
            std::tie(m_cachedChunk, m_cachedAt) = m_store.append(text);
            m_cachedSegment = index;
        }
        return storedPiece(m_cachedChunk, m_cachedAt + from, m_cachedAt + to);
    }

    const TextSource& m_source;
    TextContent::Store& m_store;
    qint64 m_cachedSegment = -1;
    std::shared_ptr<const Chunk> m_cachedChunk;
    qint64 m_cachedAt = 0;
};

namespace {

NodePtr treeOf(const std::vector<Piece>& pieces) {
    return buildTree(pieces);
}

// Splits into the first k characters and the rest.
std::pair<NodePtr, NodePtr> split(const NodePtr& node, qint64 k, PieceEditor& editor) {
    if (!node)
        return {};
    const qint64 leftLength = lengthOf(node->left);
    const qint64 pieceLength = node->piece.length;
    if (k <= leftLength) {
        // Cutting at the very start or end hands back the existing tree, with no new nodes and no
        // call to slice.
        if (k == 0)
            return {nullptr, node};
        auto [a, b] = split(node->left, k, editor);
        // What the left subtree has beyond the cut stays attached to this node, which keeps its
        // priority.
        return {a, makeNode(b, node->piece, node->right, node->priority)};
    }
    if (k >= leftLength + pieceLength) {
        if (k >= node->length)
            return {node, nullptr};
        auto [a, b] = split(node->right, k - leftLength - pieceLength, editor);
        return {makeNode(node->left, node->piece, a, node->priority), b};
    }
    // The cut falls strictly inside this node's piece: with 10 characters to the left, a piece of
    // 20 and k = 15, it is cut at 5. The parts get fresh priorities, so they have to go in through
    // merge and can't simply take this node's place.
    const qint64 cut = k - leftLength;
    std::vector<Piece> head, tail;
    editor.slice(node->piece, 0, cut, head);
    editor.slice(node->piece, cut, pieceLength, tail);
    return {merge(node->left, treeOf(head)), merge(treeOf(tail), node->right)};
}

// The pointer reaches into the tree, so it is good only while that tree is held; the caller copies
// the piece before replacing its tree.
const Piece* lastPiece(const NodePtr& node) {
    const Node* n = node.get();
    while (n && n->right)
        n = n->right.get();
    return n ? &n->piece : nullptr;
}

// The tree with its last piece replaced by `piece`.
NodePtr withLastPiece(const NodePtr& node, const Piece& piece) {
    // Copies the nodes down the right edge and shares their left subtrees. The tree must not be
    // empty.
    if (!node->right)
        return makeNode(node->left, piece, nullptr, node->priority);
    return makeNode(node->left, node->piece, withLastPiece(node->right, piece), node->priority);
}

// Appends the characters [from, to) of source segment `index` to `out`,
// through a scratch string that keeps its memory between calls.
void appendSegmentPart(const TextSource& source, qint64 index, qint64 from, qint64 to,
                       QString& out) {
    static thread_local QString scratch;
    scratch.resize(0);
    source.appendText(scratch, index, index + 1);
    out.append(QStringView(scratch).mid(qsizetype(from), qsizetype(to - from)));
    // One very long segment would otherwise leave its memory with the thread for good.
    if (scratch.capacity() > (1 << 20))
        scratch = QString();
}

// Appends the characters [from, to) of `piece` to `out`. Whole segments are
// decoded straight into `out`; only cut ones at the ends go through scratch.
void appendPieceText(const TextSource& source, const Piece& piece, qint64 from, qint64 to,
                     QString& out) {
    if (piece.chunk) {
        out.append(piece.view().mid(qsizetype(from), qsizetype(to - from)));
        return;
    }
    const qint64 base = source.segment(piece.start).logical;
    const qint64 begin = base + from, end = base + to;
    // Needs from < to, because the last character is looked up at end - 1; collectText makes sure
    // of it.
    qint64 first = source.segmentAt(begin, piece.start, piece.end);
    const qint64 last = source.segmentAt(end - 1, piece.start, piece.end);
    const qint64 firstStart = source.segment(first).logical;
    // With both cuts in one segment the text is taken once; the steps below would append a head
    // and a tail.
    if (first == last && (begin > firstStart || end < source.segment(first + 1).logical)) {
        appendSegmentPart(source, first, begin - firstStart, end - firstStart, out);
        return;
    }
    if (begin > firstStart) {
        appendSegmentPart(source, first, begin - firstStart,
                          source.segment(first + 1).logical - firstStart, out);
        ++first;
    }
    const qint64 lastStart = source.segment(last).logical;
    const bool tailCut = end < source.segment(last + 1).logical;
    // After a cut head, `first` may equal `last`; with a cut tail the range is then empty and just
    // the two parts are appended.
    source.appendText(out, first, tailCut ? last : last + 1);
    if (tailCut)
        appendSegmentPart(source, last, 0, end - lastStart, out);
}

// `pos` counts from the start of this subtree, and subtrees outside the range are not entered.
// With 10 characters on the left, a piece of 5 and a read of 10 from position 8, the left gives 2,
// the piece 5 and the right 3.
void collectText(const TextSource& source, const NodePtr& node, qint64 pos, qint64 len,
                 QString& out) {
    if (!node || len <= 0)
        return;
    const qint64 leftLength = lengthOf(node->left);
    const qint64 pieceLength = node->piece.length;
    if (pos < leftLength)
        collectText(source, node->left, pos, std::min(len, leftLength - pos), out);
    const qint64 from = std::max<qint64>(pos - leftLength, 0);
    const qint64 to = std::min(pos + len - leftLength, pieceLength);
    if (from < to)
        appendPieceText(source, node->piece, from, to, out);
    const qint64 rightStart = leftLength + pieceLength;
    if (pos + len > rightStart) {
        const qint64 rpos = std::max<qint64>(pos - rightStart, 0);
        collectText(source, node->right, rpos, pos + len - std::max(pos, rightStart), out);
    }
}

// Where the k-th break of `piece` ends (1 <= k <= piece.breaks).
qint64 lineStartInPiece(const TextSource& source, const Piece& piece, qint64 k) {
    if (piece.chunk) {
        const QStringView text = piece.view();
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'\n' && --k == 0)
                return i + 1;
        return piece.length;
    }
    const auto& first = source.segment(piece.start);
    // Takes the start of the segment that follows the k-th break as the line start, which relies
    // on a break ending its segment. The running count is relative to the file, hence first.breaks
    // is added.
    const qint64 index = source.segmentAfterBreaks(first.breaks + k, piece.start, piece.end);
    return source.segment(index).logical - first.logical;
}

// Breaks of `piece` before its character `offset`.
qint64 breaksBeforeInPiece(const TextSource& source, const Piece& piece, qint64 offset) {
    if (piece.chunk)
        return countBreaks(piece.view().left(qsizetype(offset)));
    const auto& first = source.segment(piece.start);
    const qint64 index = source.segmentAt(first.logical + offset, piece.start, piece.end);
    // The count at the segment's start serves for any offset within it, again because a break
    // comes last in its segment.
    return source.segment(index).breaks - first.breaks;
}

// Appends `text` as UTF-8 to `out`, CR LF written as `lineBreak`. False
// (with `out` as it was) when the text holds a lone surrogate, which the
// toolkit's encoder writes its own way.
bool appendUtf8(QStringView text, QByteArrayView lineBreak, QByteArray& out) {
    const qsizetype old = out.size();
    // Three bytes per code unit is the most needed: a surrogate pair takes 4 bytes for two units
    // and a CR LF at most 2. Room made once lets the loop write without checks; the excess is cut
    // off at the end.
    out.resize(old + text.size() * 3);
    auto* dst = reinterpret_cast<uchar*>(out.data()) + old;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                for (const char b : lineBreak)
                    *dst++ = uchar(b);
                ++i;
            } else {
                *dst++ = uchar(c);
            }
        } else if (c < 0x800) {
            *dst++ = uchar(0xC0 | (c >> 6));
            *dst++ = uchar(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || i + 1 >= n ||
                !QChar::isLowSurrogate(text[i + 1].unicode())) {
                // Bytes already written for this text are dropped, so the caller can encode it
                // again from the start without doubling them.
                out.resize(old);
                return false;
            }
            // The pair D83D DE00 becomes U+1F600 and is written as F0 9F 98 80; the increment
            // steps over the low half.
            const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
            *dst++ = uchar(0xF0 | (u >> 18));
            *dst++ = uchar(0x80 | ((u >> 12) & 0x3F));
            *dst++ = uchar(0x80 | ((u >> 6) & 0x3F));
            *dst++ = uchar(0x80 | (u & 0x3F));
        } else {
            *dst++ = uchar(0xE0 | (c >> 12));
            *dst++ = uchar(0x80 | ((c >> 6) & 0x3F));
            *dst++ = uchar(0x80 | (c & 0x3F));
        }
    }
    out.resize(dst - reinterpret_cast<uchar*>(out.data()));
    return true;
}

// Encodes logical text for a file in batches, so a save never holds the whole
// text twice, and hands the bytes to the device a megabyte at a time. A batch
// never ends inside a CR LF or a surrogate pair.
class Encoder {
public:
    Encoder(QIODevice& out, const TextFileFormat& format) : m_out(out), m_format(format) {}

    void add(QStringView text) {
        m_pending.append(text);
        // Small pieces are gathered to 65536 characters before encoding, so a text of many short
        // edits doesn't cost a call for each.
        if (m_pending.size() >= (1 << 16))
            flush(false);
    }

    // Bytes to write as they are, after the text added so far.
    void addBytes(const char* data, qint64 size) {
        // Pending text is encoded first, or these bytes would overtake it in the file.
        flush(true);
        if (m_bytes.size() + size > Batch) {
            // A span that doesn't fit the batch goes straight from the caller's memory to the
            // device, after the bytes that precede it.
            drain();
            write(data, size);
        } else {
            m_bytes.append(data, qsizetype(size));
        }
    }

    // Encodes the pending text; with `all` false a last CR or high surrogate
    // waits for what follows it.
    void flush(bool all) {
        qsizetype keep = 0;
        // With "ab\r" pending, the CR stays behind; encoded now, it would be written as a lone CR
        // and the LF in the next piece as a second break.
        if (!all && !m_pending.isEmpty() &&
            (m_pending.back() == u'\r' || m_pending.back().isHighSurrogate()))
            keep = 1;
        const QStringView batch = QStringView(m_pending).left(m_pending.size() - keep);
        if (!batch.isEmpty())
            encode(batch);
        m_pending.remove(0, m_pending.size() - keep);
        if (m_bytes.size() >= Batch)
            drain();
    }

    bool finish() {
        flush(true);
        drain();
        return m_ok;
    }

private:
    static constexpr qsizetype Batch = 1 << 20;

    void drain() {
        write(m_bytes.constData(), m_bytes.size());
        m_bytes.resize(0);
    }

    void write(const char* data, qint64 size) {
        // The first short or failed write turns m_ok off and later ones are skipped, so finish()
        // reports the failure whenever it happened.
        if (m_ok && size > 0)
            m_ok = m_out.write(data, size) == size;
    }

    QByteArrayView lineBreak() const {
        switch (m_format.lineEnd) {
        case TextFileFormat::LineEnd::CrLf:
            return "\r\n";
        case TextFileFormat::LineEnd::Cr:
            return "\r";
        case TextFileFormat::LineEnd::Lf:
            break;
        }
        return "\n";
    }

    void encode(QStringView batch) {
        using Encoding = TextFileFormat::Encoding;
        const bool utf8 =
            m_format.encoding == Encoding::Utf8 || m_format.encoding == Encoding::Utf8Bom;
        // The direct path handles well-formed text. A lone surrogate makes it return false, and
        // the batch goes through toUtf8() below instead.
        if (utf8 && appendUtf8(batch, lineBreak(), m_bytes))
            return;
        QString text = batch.toString();
        if (m_format.lineEnd != TextFileFormat::LineEnd::CrLf)
            text.replace(QStringLiteral("\r\n"), QString::fromLatin1(lineBreak()));
        switch (m_format.encoding) {
        case Encoding::Utf16LE:
            // A new encoder for each batch loses no state, since a batch doesn't end inside a pair
            // when more text may follow. It writes no byte order mark by default; write() puts
            // that in once at the start.
            m_bytes += QStringEncoder(QStringEncoder::Utf16LE)(text);
            return;
        case Encoding::Utf16BE:
            m_bytes += QStringEncoder(QStringEncoder::Utf16BE)(text);
            return;
        case Encoding::Utf8:
        case Encoding::Utf8Bom:
            m_bytes += text.toUtf8();
            return;
        case Encoding::Windows1252:
            break;
        }
        // Going by code point makes a character outside the code page one '?', even when it takes
        // two UTF-16 units.
        for (const char32_t c : text.toUcs4()) {
            const int b = encoding::toWindows1252(c);
            m_bytes.append(b < 0 ? '?' : char(b));
        }
    }

    QIODevice& m_out;
    const TextFileFormat& m_format;
    QString m_pending;
    QByteArray m_bytes;
    bool m_ok = true;
};

QByteArray byteOrderMark(TextFileFormat::Encoding encoding) {
    switch (encoding) {
    case TextFileFormat::Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF");
    case TextFileFormat::Encoding::Utf16LE:
        return QByteArray("\xFF\xFE");
    case TextFileFormat::Encoding::Utf16BE:
        return QByteArray("\xFE\xFF");
    default:
        return {};
    }
}

} // namespace

TextContent::TextContent() : TextContent(QString()) {}

TextContent::TextContent(const QString& text)
    : m_source(emptySource()), m_store(std::make_shared<Store>()) {
    // Empty text yields no pieces and a null root, which the queries treat as length 0 and one
    // line.
    PieceEditor editor(*m_source, *m_store);
    m_root = treeOf(editor.storedText(withCrLf(text)));
}

TextContent::TextContent(std::shared_ptr<const TextSource> source)
    : m_source(std::move(source)), m_store(std::make_shared<Store>()) {
    if (m_source->length() > 0) {
        PieceEditor editor(*m_source, *m_store);
        // However large the file, it starts as a single piece; edits cut it up where they fall. An
        // empty source gets no piece at all.
        m_root = makeNode(nullptr, editor.sourcePiece(0, m_source->segmentCount()), nullptr,
                          nextPriority());
    }
}

TextContent::TextContent(std::shared_ptr<const TextSource> source, std::shared_ptr<Store> store,
                         std::shared_ptr<const Node> root)
    : m_source(std::move(source)), m_store(std::move(store)), m_root(std::move(root)) {}

qint64 TextContent::length() const {
    return lengthOf(m_root);
}

qint64 TextContent::lineCount() const {
    return breaksOf(m_root) + 1;
}

qint64 TextContent::lineStart(qint64 line) const {
    if (line <= 0)
        return 0;
    if (line > breaksOf(m_root))
        return length();
    // Line k starts where the k-th break ends. Going right subtracts the breaks passed and adds
    // their characters to `pos`.
    qint64 k = line, pos = 0;
    const Node* node = m_root.get();
    while (node) {
        const qint64 leftBreaks = breaksOf(node->left);
        if (k <= leftBreaks) {
            node = node->left.get();
            continue;
        }
        k -= leftBreaks;
        pos += lengthOf(node->left);
        if (k <= node->piece.breaks)
            return pos + lineStartInPiece(*m_source, node->piece, k);
        k -= node->piece.breaks;
        pos += node->piece.length;
        node = node->right.get();
    }
    return length();
}

qint64 TextContent::lineLength(qint64 line) const {
    if (line < 0 || line >= lineCount())
        return 0;
    const qint64 start = lineStart(line);
    const qint64 end = line + 1 < lineCount() ? lineStart(line + 1) - 2 : length();
    return end - start;
}

qint64 TextContent::lineOf(qint64 pos) const {
    pos = std::clamp<qint64>(pos, 0, length());
    qint64 line = 0;
    const Node* node = m_root.get();
    while (node) {
        const qint64 leftLength = lengthOf(node->left);
        if (pos < leftLength) {
            node = node->left.get();
            continue;
        }
        pos -= leftLength;
        line += breaksOf(node->left);
        // A position at the very end is inside no piece, so the loop runs out and returns the
        // total of breaks, the last line.
        if (pos < node->piece.length)
            return line + breaksBeforeInPiece(*m_source, node->piece, pos);
        pos -= node->piece.length;
        line += node->piece.breaks;
        node = node->right.get();
    }
    return line;
}

QString TextContent::text(qint64 pos, qint64 len) const {
    QString out;
    read(pos, len, out);
    return out;
}

void TextContent::read(qint64 pos, qint64 len, QString& out) const {
    const qint64 total = length();
    pos = std::clamp<qint64>(pos, 0, total);
    // A negative length means up to the end. Comparing with total - pos avoids adding a huge
    // length to a position.
    len = len < 0 ? total - pos : std::min(len, total - pos);
    out.resize(0);
    out.reserve(qsizetype(len));
    collectText(*m_source, m_root, pos, len, out);
}

QString TextContent::lineText(qint64 line) const {
    return text(lineStart(line), lineLength(line));
}

QString TextContent::toString() const {
    return text(0, length());
}

// Walks the tree and, in a source piece, may decode a segment for one character; loops over longer
// stretches are better served by read().
QChar TextContent::at(qint64 pos) const {
    if (pos < 0 || pos >= length())
        return {};
    return text(pos, 1).at(0);
}

qint64 TextContent::snapped(qint64 pos) const {
    pos = std::clamp<qint64>(pos, 0, length());
    // A CR is followed by its LF in this text, so a position right after a CR lies inside a break
    // and moves to its start.
    return pos > 0 && at(pos - 1) == u'\r' ? pos - 1 : pos;
}

TextContent TextContent::replaced(qint64 pos, qint64 removeLen, const QString& insert) const {
    // Each end is snapped on its own, as the rich text box maps a span.
    pos = std::clamp<qint64>(pos, 0, length());
    // In "a\r\nb", removing one character at 2 gives the end 3 and then moves the start to 1, so
    // the whole break goes and no half is left.
    const qint64 end = snapped(pos + std::clamp<qint64>(removeLen, 0, length()));
    pos = snapped(pos);
    const QString text = withCrLf(insert);
    if (end == pos && text.isEmpty())
        return *this;
    PieceEditor editor(*m_source, *m_store);
    auto [left, rest] = split(m_root, pos, editor);
    // Of the second split just the part behind the removed span is kept.
    NodePtr right = split(rest, end - pos, editor).second;
    const Piece* last = lastPiece(left);
    const auto& chunk = m_store->current;
    // Growing the last piece is possible only if it ends where the store ends; another edit may
    // have appended since, or the cut above may have copied a segment. The capacity test keeps
    // append() in the same chunk. Comparing the chunks first also rules out a null chunk before it
    // is used.
    if (!text.isEmpty() && last && last->chunk && last->chunk == chunk &&
        last->end == chunk->used && chunk->capacity - chunk->used >= text.size() &&
        last->length + text.size() <= MaxPiece) {
        // Typing on: the new text follows the last piece in the store.
        m_store->append(text);
        // The old piece keeps its own end, so earlier contents don't see the added characters.
        Piece longer = *last;
        longer.end += text.size();
        longer.length += text.size();
        longer.breaks += countBreaks(text);
        left = withLastPiece(left, longer);
    } else {
        left = merge(left, treeOf(editor.storedText(text)));
    }
    return TextContent(m_source, m_store, merge(left, right));
}

TextContent TextContent::replacedRanges(const QList<qint64>& starts, qint64 len,
                                        const QString& insert) const {
    if (starts.isEmpty())
        return *this;
    std::vector<Piece> pieces, out;
    pieces.reserve(size_t(pieceCount()));
    collectPieces(m_root, pieces);
    out.reserve(pieces.size() + size_t(starts.size()) * 3);
    PieceEditor editor(*m_source, *m_store);
    // Stored once, and its pieces are repeated at each place replaced, so many hits add no more
    // text to the store.
    const std::vector<Piece> replacement = editor.storedText(withCrLf(insert));
    size_t index = 0;
    qint64 pieceStart = 0;
    // Appends the pieces of [from, to), walking forwards from `index`.
    const auto copy = [&](qint64 from, qint64 to) {
        while (index < pieces.size() && from < to) {
            const Piece& piece = pieces[index];
            const qint64 pieceEnd = pieceStart + piece.length;
            if (pieceEnd > from)
                editor.slice(piece, std::max(from, pieceStart) - pieceStart,
                             std::min(to, pieceEnd) - pieceStart, out);
            // A piece reaching beyond `to` stays current, since the next call or the skip below
            // still needs its rest; `index` and `pieceStart` must move together.
            if (pieceEnd > to)
                break;
            pieceStart = pieceEnd;
            ++index;
        }
    };
    qint64 done = 0;
    for (const qint64 hit : starts) {
        const qint64 start = snapped(hit);
        // Ranges that overlap what was just replaced or run past the end are left out, as `copy`
        // can't go back.
        if (start < done || hit + len > length())
            continue;
        // For "aXbXc" with starts 1 and 3, length 1 and "--", this copies "a" and then "b"; `done`
        // goes to 2 and 4, and the last copy adds "c", giving "a--b--c".
        copy(done, start);
        out.insert(out.end(), replacement.begin(), replacement.end());
        done = std::max(start, snapped(hit + len));
        // Skip what the range removed.
        while (index < pieces.size() && pieceStart + pieces[index].length <= done)
            pieceStart += pieces[index++].length;
    }
    copy(done, length());
    // The pieces are already in order, so one linear build replaces a split and merge per range.
    return TextContent(m_source, m_store, treeOf(out));
}

bool TextContent::write(QIODevice& out, const TextFileFormat& format) const {
    Encoder encoder(out, format);
    const QByteArray mark = byteOrderMark(format.encoding);
    // Must come before any text; an encoding without a mark passes zero bytes.
    encoder.addBytes(mark.constData(), mark.size());
    const bool verbatim = m_source->copiesVerbatim(format);
    std::vector<Piece> pieces;
    collectPieces(m_root, pieces);
    for (const Piece& piece : pieces) {
        if (piece.chunk) {
            encoder.add(piece.view());
        } else if (verbatim) {
            // Byte offsets of the segments bound the span in the original file, so unedited
            // stretches are written without decoding.
            const qint64 from = m_source->segment(piece.start).byte;
            encoder.addBytes(m_source->bytes().constData() + from,
                             m_source->segment(piece.end).byte - from);
        } else {
            // About a megabyte of the file at a time.
            for (qint64 first = piece.start; first < piece.end;) {
                // Starting at first + 1 takes at least one segment, so the loop moves on even if
                // that segment alone exceeds the limit.
                qint64 last = first + 1;
                const qint64 limit = m_source->segment(first).byte + (1 << 20);
                while (last < piece.end && m_source->segment(last).byte < limit)
                    ++last;
                QString text;
                m_source->appendText(text, first, last);
                encoder.add(text);
                first = last;
            }
        }
    }
    // Added as CR LF like the rest, so the encoder gives it the chosen line end. An empty text
    // stays empty, and a text that already ends in a break gets no second one.
    if (format.finalBreak && !isEmpty() && at(length() - 1) != u'\n')
        encoder.add(u"\r\n");
    return encoder.finish();
}

qint64 TextContent::writtenSizeHint() const {
    // An estimate made without encoding, not an upper bound: a file of 8000000 bytes with as many
    // characters gives 9000000.
    return m_source->bytes().size() + length() / 8;
}

const TextSource* TextContent::source() const {
    return m_source.get();
}

qint64 TextContent::pieceCount() const {
    return piecesOf(m_root);
}
