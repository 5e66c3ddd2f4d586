#pragma once

#include <QString>

#include <memory>

// An immutable text that is cheap to copy and cheap to derive from another.
//
// The text lives in a persistent balanced tree of pieces of shared strings:
// making a snapshot of a QString copies nothing, and `replaced()` gives a new
// snapshot that shares every untouched piece with this one, so a history of
// snapshots costs the edits made plus O(log n) per step, not one copy of the
// whole text per step. Positions and lengths count UTF-16 units exactly like
// QString.
class TextSnapshot {
public:
    TextSnapshot();
    explicit TextSnapshot(const QString& text);

    // Number of characters.
    int length() const;
    bool isEmpty() const { return length() == 0; }

    // `len` characters starting at `pos`, clamped to the text like QString::mid.
    QString mid(int pos, int len) const;
    // The whole text (costs a full copy: not for per-keystroke paths).
    QString toString() const;
    // The character at `pos` (pos must be inside the text).
    QChar at(int pos) const;

    // This text with `removeLen` characters at `pos` replaced by `insert`.
    // The arguments are clamped to the text.
    TextSnapshot replaced(int pos, int removeLen, const QString& insert) const;

    // Tree nodes; public only so the implementation file can name them.
    struct Node;

private:
    explicit TextSnapshot(std::shared_ptr<const Node> root);
    std::shared_ptr<const Node> m_root;
};
