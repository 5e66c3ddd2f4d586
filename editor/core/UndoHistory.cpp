#include "UndoHistory.h"

#include <algorithm>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Start (0-based) and length of the changed span inside the longer text.
std::pair<int, int> spanRange(int lengthA, int lengthB, int p) {
    const int d = std::abs(lengthB - lengthA);
    return {std::max(p - d, 1) - 1, d};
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
    const auto [start, d] = spanRange(int(a.size()), int(b.size()), p);
    const QString& longer = a.size() > b.size() ? a : b;
    return longer.mid(start, d);
}

QString UndoHistory::ChangedSpan(const TextSnapshot& a, const TextSnapshot& b, int p) {
    const auto [start, d] = spanRange(a.length(), b.length(), p);
    const TextSnapshot& longer = a.length() > b.length() ? a : b;
    return longer.mid(start, d);
}

// Inserts s at the caret, then selects it, or, for one character or a line
// break, leaves the caret after it.
void UndoHistory::insertAndPlace(UndoTextTarget& box, int caret, const QString& s) {
    box.undoSetSelStart(caret);
    box.undoSetSelText(s);
    box.undoSetSelStart(caret);
    if (s.size() > 1 && s != LineBreak)
        box.undoSetSelLength(int(s.size()));
    else
        box.undoSetSelStart(caret + int(s.size()));
}

bool UndoHistory::Undo(UndoTextTarget& box) {
    if (UndoStack.size() < 2 || !TrackChanges) {
        TrackChanges = true;
        return false;
    }
    TrackChanges = false;
    const UndoElement cur = UndoStack.last();
    const UndoElement& prev = UndoStack.at(UndoStack.size() - 2);
    if (prev.TextLen < cur.TextLen) {
        // The last change inserted text: take it out again before the caret.
        const int d = cur.TextLen - prev.TextLen;
        box.undoHideSelection(true);
        box.undoSetSelStart(std::max(cur.SelStart - d, 0));
        box.undoSetSelLength(d);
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
    if (item.TextLen < currentLen) {
        // The change to repeat removed text.
        box.undoSetSelStart(item.SelStart);
        box.undoSetSelLength(currentLen - item.TextLen);
        box.undoSetSelText(QString());
    } else {
        // It inserted text: the characters of item.Text that end at its caret.
        const auto [start, d] = spanRange(currentLen, item.TextLen, item.SelStart + 1);
        const QString s = item.Text.mid(start, d);
        insertAndPlace(box, std::max(item.SelStart - int(s.size()), 0), s);
    }
    UndoStack.append(item);
    RedoStack.removeLast();
    TrackChanges = true;
    return true;
}
