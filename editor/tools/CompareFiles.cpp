/*
 * Finds the lines of one text that another lacks, and tells whether two files hold the same bytes.
 * For missing lines, both files are read whole and turned into UTF-8, the first is cut into lines,
 * and those lines build a LineAutomaton that scans the second text once. The automaton needs all
 * lines inserted before its failure links are set, and the scan depends on those links. A line is
 * known by the node where it ends, so its answer is one lookup in the marks the scan returns. The
 * identity check is separate and reads both files in step, block by block.
 */
#include "CompareFiles.h"

#include "modFileIO.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdint>
#include <vector>

namespace CompareFiles {

namespace {

// Aho-Corasick automaton over bytes. The root has a full table of 256 edges;
// deeper nodes, which mostly have one child, keep their children in a list.
class LineAutomaton {
public:
    explicit LineAutomaton(const QList<QByteArray>& lines) {
        rootEdges.fill(0);
        nodes.push_back({});
        ends.reserve(lines.size());
        for (const QByteArray& line : lines)
            ends.push_back(insert(line));
        linkFailures();
    }

    // Marks every node whose string occurs in `text`.
    std::vector<bool> scan(const QByteArray& text) const {
        std::vector<bool> found(nodes.size(), false);
        // The root stands for the empty string, so an empty line counts as present. Its mark also
        // stops the suffix walk below.
        found[0] = true;
        std::int32_t state = 0;
        for (const char ch : text) {
            const auto byte = static_cast<unsigned char>(ch);
            std::int32_t next = child(state, byte);
            // Falls back to ever shorter suffixes; this ends because child() never gives -1 for
            // the root.
            while (next < 0) {
                state = nodes[state].fail;
                next = child(state, byte);
            }
            state = next;
            // Every suffix of the matched text is present too; a node already
            // marked had its suffixes marked then, so each node is walked once.
            for (std::int32_t v = state; !found[v]; v = nodes[v].fail)
                found[v] = true;
        }
        return found;
    }

    std::int32_t endOf(int line) const { return ends[line]; }

private:
    // Links are indices into `nodes`, not pointers, because the vector may move its elements as it
    // grows. Children are listed newest first.
    struct Node {
        std::int32_t firstChild = -1;
        std::int32_t nextSibling = -1;
        std::int32_t fail = 0;
        unsigned char byte = 0;
    };

    // The child of `state` by `byte`: -1 when there is none, except that the
    // root always has an edge (to itself when no line starts with the byte).
    std::int32_t child(std::int32_t state, unsigned char byte) const {
        if (state == 0)
            return rootEdges[byte];
        for (std::int32_t c = nodes[state].firstChild; c >= 0; c = nodes[c].nextSibling)
            if (nodes[c].byte == byte)
                return c;
        return -1;
    }

    // Adds the line's path and returns its last node. Equal lines share that node, and an empty
    // line gets the root.
    std::int32_t insert(const QByteArray& line) {
        std::int32_t state = 0;
        for (const char ch : line) {
            const auto byte = static_cast<unsigned char>(ch);
            // A zero root edge must become -1 here, or a new first byte would look like a step
            // back to the root and no node would be made.
            std::int32_t next =
                state == 0 ? (rootEdges[byte] ? rootEdges[byte] : -1) : child(state, byte);
            if (next < 0) {
                next = std::int32_t(nodes.size());
                Node node;
                node.byte = byte;
                node.nextSibling = nodes[state].firstChild;
                nodes.push_back(node);
                nodes[state].firstChild = next;
                if (state == 0)
                    rootEdges[byte] = next;
            }
            state = next;
        }
        return state;
    }

    // Breadth first: each node's failure link is the longest proper suffix of
    // its string that is also a node.
    void linkFailures() {
        std::vector<std::int32_t> queue;
        queue.reserve(nodes.size());
        // Nodes one byte deep link straight to the root. The search below would find the node
        // itself from there, and a link to itself would make the scan's fallback endless.
        for (std::int32_t c = nodes[0].firstChild; c >= 0; c = nodes[c].nextSibling) {
            nodes[c].fail = 0;
            queue.push_back(c);
        }
        for (size_t head = 0; head < queue.size(); ++head) {
            const std::int32_t u = queue[head];
            for (std::int32_t c = nodes[u].firstChild; c >= 0; c = nodes[c].nextSibling) {
                // The parent's link leads to a shallower node, whose own link is already set
                // thanks to the queue order. With lines "ab" and "b", the node of "ab" links to
                // "b", so scanning "xab" marks both.
                std::int32_t f = nodes[u].fail;
                std::int32_t next = child(f, nodes[c].byte);
                while (next < 0) {
                    f = nodes[f].fail;
                    next = child(f, nodes[c].byte);
                }
                nodes[c].fail = next;
                queue.push_back(c);
            }
        }
    }

    std::vector<Node> nodes;
    std::array<std::int32_t, 256> rootEdges;
    std::vector<std::int32_t> ends;
};

bool readAll(const QString& path, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!modFileIO::isReadableFile(path) || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Can't open file: ") + path;
        return false;
    }
    bytes = file.readAll();
    // readAll() returns whatever it got, so a failure partway shows only in the file's error
    // state.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QList<QByteArray> splitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF is one break: "a\r\n\nb" gives "a", an empty line and "b".
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QList<bool> occursIn(const QByteArray& text, const QList<QByteArray>& lines) {
    const LineAutomaton automaton(lines);
    const std::vector<bool> found = automaton.scan(text);
    QList<bool> result;
    result.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        result << found[automaton.endOf(i)];
    return result;
}

QList<QByteArray> missingLines(const QByteArray& second, const QByteArray& first) {
    const QList<QByteArray> lines = splitLines(first);
    const QList<bool> found = occursIn(second, lines);
    QList<QByteArray> missing;
    for (int i = 0; i < lines.size(); ++i)
        if (!found[i])
            missing << lines[i];
    return missing;
}

bool WriteMissingLines(const QString& second, const QString& first, const QString& output,
                       QString* error) {
    QByteArray secondBytes, firstBytes;
    // Both inputs are in memory before the output is opened, so appending to one of them cannot
    // change what is compared.
    if (!readAll(second, secondBytes, error) || !readAll(first, firstBytes, error))
        return false;
    // Both sides as UTF-8 text, whatever encoding each file has.
    const QList<QByteArray> missing = missingLines(modFileIO::decodeText(secondBytes).toUtf8(),
                                                   modFileIO::decodeText(firstBytes).toUtf8());
    QByteArray result;
    for (const QByteArray& line : missing)
        result += line + "\r\n";
    QFile out(output);
    // The flush brings out a buffered write error while it can still be reported. When nothing is
    // missing, writing zero bytes succeeds and the file is still made.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append) || out.write(result) != result.size() ||
        !out.flush()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

Identity compareIdentity(const QString& first, const QString& second, QString* error,
                         qint64 blockSize) {
    // The first file is judged before the second, so when both are absent the answer is
    // FirstNotFound. A file that exists but cannot be opened gets the same answer as an absent
    // one, with `error` left untouched.
    if (!QFileInfo(first).isFile())
        return Identity::FirstNotFound;
    QFile one(first);
    if (!one.open(QIODevice::ReadOnly))
        return Identity::FirstNotFound;
    if (!QFileInfo(second).isFile())
        return Identity::SecondNotFound;
    QFile two(second);
    if (!two.open(QIODevice::ReadOnly))
        return Identity::SecondNotFound;
    const qint64 length = one.size();
    if (two.size() != length)
        return Identity::NotIdentical;
    // `blockSize` must be positive, or the offset would not advance. 25000 bytes in blocks of
    // 10000 are read as 10000, 10000 and 5000; two empty files skip the loop and are identical.
    for (qint64 offset = 0; offset < length; offset += blockSize) {
        const qint64 count = qMin(blockSize, length - offset);
        const QByteArray a = one.read(count);
        const QByteArray b = two.read(count);
        if (a.size() != count || b.size() != count) {
            if (error)
                *error = (a.size() != count ? one : two).errorString();
            return Identity::ReadError;
        }
        if (a != b)
            return Identity::NotIdentical;
    }
    return Identity::Identical;
}

} // namespace CompareFiles
