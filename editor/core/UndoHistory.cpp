#include "UndoHistory.h"

#include <algorithm>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Start (0-based) and length of the changed span inside the longer text.
std::pair<int, int> spanRange(int lengthA, int lengthB, int p) {
    const int d = std::abs(lengthB - lengthA);
    return {std::max(p - d, 1) - 1, d};
}

int textLength(const QString& text) {
    return int(text.size());
}

int textLength(const TextSnapshot& text) {
    return text.length();
}

// Widens [start, start + length) of `text` so that it never ends between the
// two halves of a surrogate pair: an undo step takes or puts back whole
// characters, never half an emoji.
template <typename Text>
std::pair<int, int> wholeCharacters(const Text& text, int start, int length) {
    const int size = textLength(text);
    start = std::clamp(start, 0, size);
    int end = std::clamp(start + length, start, size);
    if (start > 0 && start < size && text.at(start).isLowSurrogate() &&
        text.at(start - 1).isHighSurrogate())
        --start;
    if (end > 0 && end < size && text.at(end).isLowSurrogate() &&
        text.at(end - 1).isHighSurrogate())
        ++end;
    return {start, end - start};
}

template <typename Text> QString changedSpan(const Text& a, const Text& b, int p) {
    const auto [start, d] = spanRange(textLength(a), textLength(b), p);
    const Text& longer = textLength(a) > textLength(b) ? a : b;
    const auto [from, length] = wholeCharacters(longer, start, d);
    return longer.mid(from, length);
}

} // namespace

void UndoHistory::record(const UndoElement& state) {
    RedoStack.clear();
    UndoStack.append(state);
}

void UndoHistory::clear() {
    UndoStack.clear();
    RedoStack.clear();
    TrackChanges = true;
}

QString UndoHistory::ChangedSpan(const QString& a, const QString& b, int p) {
    return changedSpan(a, b, p);
}

QString UndoHistory::ChangedSpan(const TextSnapshot& a, const TextSnapshot& b, int p) {
    return changedSpan(a, b, p);
}

// Inserts s at the caret, then selects it, or, for one character or a line
// break, leaves the caret after it. A caret inside a character moves after it.
void UndoHistory::insertAndPlace(UndoTextTarget& box, int caret, const QString& s) {
    const auto [start, length] = wholeCharacters(box.undoText(), caret, 0);
    caret = start + length;
    box.undoSetSelStart(caret);
    box.undoSetSelText(s);
    box.undoSetSelStart(caret);
    if (s.size() > 1 && s != LineBreak)
        box.undoSetSelLength(int(s.size()));
    else
        box.undoSetSelStart(caret + int(s.size()));
}

// Puts `text` in place of the whole text, caret at `caret`.
void UndoHistory::replaceWhole(UndoTextTarget& box, const TextSnapshot& text, int caret) {
    box.undoHideSelection(true);
    box.undoSetSelStart(0);
    box.undoSetSelLength(box.undoTextLength());
    box.undoSetSelText(text.toString());
    box.undoSetSelStart(caret);
    box.undoHideSelection(false);
}

bool UndoHistory::Undo(UndoTextTarget& box) {
    if (UndoStack.size() < 2 || !TrackChanges) {
        TrackChanges = true;
        return false;
    }
    TrackChanges = false;
    const UndoElement cur = UndoStack.last();
    const UndoElement& prev = UndoStack.at(UndoStack.size() - 2);
    if (cur.WholeText) {
        replaceWhole(box, prev.Text, prev.SelStart);
    } else if (prev.TextLen < cur.TextLen) {
        // The last change inserted text: take it out again before the caret.
        const auto [start, length] = wholeCharacters(
            box.undoText(), std::max(cur.SelStart - (cur.TextLen - prev.TextLen), 0),
            cur.TextLen - prev.TextLen);
        box.undoHideSelection(true);
        box.undoSetSelStart(start);
        box.undoSetSelLength(length);
        box.undoSetSelText(QString());
        box.undoHideSelection(false);
    } else {
        // It removed text (or kept the length): put the removed text back.
        const int d = prev.TextLen - cur.TextLen;
        const QString s = ChangedSpan(prev.Text, cur.Text, cur.SelStart + 1 + d);
        insertAndPlace(box, cur.SelStart, s);
    }
    RedoStack.append(cur);
    UndoStack.removeLast();
    TrackChanges = true;
    return true;
}

bool UndoHistory::Redo(UndoTextTarget& box) {
    if (RedoStack.isEmpty() || !TrackChanges) {
        TrackChanges = true;
        return false;
    }
    TrackChanges = false;
    const UndoElement item = RedoStack.last();
    const int currentLen = box.undoTextLength();
    if (item.WholeText) {
        replaceWhole(box, item.Text, item.SelStart);
    } else if (item.TextLen < currentLen) {
        // The change to repeat removed text.
        const auto [start, length] =
            wholeCharacters(box.undoText(), item.SelStart, currentLen - item.TextLen);
        box.undoSetSelStart(start);
        box.undoSetSelLength(length);
        box.undoSetSelText(QString());
    } else {
        // It inserted text: the characters of item.Text that end at its caret.
        const auto [start, d] = spanRange(currentLen, item.TextLen, item.SelStart + 1);
        const auto [from, length] = wholeCharacters(item.Text, start, d);
        const QString s = item.Text.mid(from, length);
        insertAndPlace(box, std::max(item.SelStart - int(s.size()), 0), s);
    }
    UndoStack.append(item);
    RedoStack.removeLast();
    TrackChanges = true;
    return true;
}
