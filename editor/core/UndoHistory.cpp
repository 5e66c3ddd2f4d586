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

int textLength(const TextContent& text) {
    return int(text.length());
}

QString textMid(const QString& text, int pos, int len) {
    return text.mid(pos, len);
}

QString textMid(const TextContent& text, int pos, int len) {
    return text.text(pos, len);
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
    return textMid(longer, from, length);
}

// Characters that a and b share at their start, at most `limit`.
template <typename Text> int commonPrefix(const Text& a, const Text& b, int limit) {
    constexpr int Window = 4096;
    for (int pos = 0; pos < limit; pos += Window) {
        const int len = std::min(Window, limit - pos);
        const QString x = textMid(a, pos, len), y = textMid(b, pos, len);
        for (int i = 0; i < len; ++i)
            if (x.at(i) != y.at(i))
                return pos + i;
    }
    return limit;
}

// Characters that a and b share at their end, at most `limit`.
template <typename Text> int commonSuffix(const Text& a, const Text& b, int limit) {
    constexpr int Window = 4096;
    for (int done = 0; done < limit; done += Window) {
        const int len = std::min(Window, limit - done);
        const QString x = textMid(a, textLength(a) - done - len, len);
        const QString y = textMid(b, textLength(b) - done - len, len);
        for (int i = len - 1; i >= 0; --i)
            if (x.at(i) != y.at(i))
                return done + (len - 1 - i);
    }
    return limit;
}

// True when `pos` lies between the two halves of a surrogate pair.
template <typename Text> bool insideCharacter(const Text& text, int pos) {
    return pos > 0 && pos < textLength(text) && text.at(pos).isLowSurrogate() &&
           text.at(pos - 1).isHighSurrogate();
}

// True when the `length` characters at `start` of `a` are the `newLength`
// ones at `start` of `b`, compared a window at a time.
bool sameCharacters(const TextContent& a, const TextContent& b, int start, int length,
                    int newLength) {
    if (length != newLength)
        return false;
    constexpr int Window = 1 << 16;
    QString x, y;
    for (int done = 0; done < length; done += Window) {
        a.read(start + done, std::min(Window, length - done), x);
        b.read(start + done, std::min(Window, length - done), y);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

void UndoTextTarget::undoReplace(int start, int length, const QString& text,
                                 const FormattedSpan* /*formatted*/) {
    undoSetSelStart(start);
    undoSetSelLength(length);
    undoSetSelText(text);
}

void UndoTextTarget::undoFormats(int start, int length, const FormattedSpan* formatted) {
    undoReplace(start, length, undoText().text(start, length), formatted);
}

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

QString UndoHistory::ChangedSpan(const TextContent& a, const TextContent& b, int p) {
    return changedSpan(a, b, p);
}

UndoHistory::Change UndoHistory::changeBetween(const UndoElement& before,
                                               const UndoElement& after) {
    const int oldLen = textLength(before.Text), newLen = textLength(after.Text);
    if (after.ChangeStart >= 0 && after.ChangeRemoved >= 0 && after.ChangeInserted >= 0 &&
        after.ChangeStart + after.ChangeRemoved <= oldLen &&
        oldLen - after.ChangeRemoved == newLen - after.ChangeInserted)
        return {after.ChangeStart, after.ChangeRemoved, after.ChangeInserted, true};
    // Any split inside the common start and end describes the change; the
    // one ending at the caret is where the user typed, pasted or deleted.
    const int shorter = std::min(oldLen, newLen);
    const int prefix = commonPrefix(before.Text, after.Text, shorter);
    const int suffix = commonSuffix(before.Text, after.Text, shorter);
    int tail = std::clamp(newLen - after.SelStart, 0, suffix);
    int start = std::min(prefix, shorter - tail);
    if (insideCharacter(before.Text, start) || insideCharacter(after.Text, start))
        --start;
    if (insideCharacter(before.Text, oldLen - tail) || insideCharacter(after.Text, newLen - tail))
        --tail;
    return {start, oldLen - start - tail, newLen - start - tail, false};
}

// Puts `s` in place of `old` at `start`, only the characters that differ,
// so that the others keep their formats.
static void replaceDiffering(UndoTextTarget& box, int start, const QString& old, const QString& s) {
    const int oldLength = int(old.size()), newLength = int(s.size());
    const int shorter = std::min(oldLength, newLength);
    int head = commonPrefix(old, s, shorter);
    int tail = commonSuffix(old, s, shorter - head);
    if (insideCharacter(old, head) || insideCharacter(s, head))
        --head;
    if (insideCharacter(old, oldLength - tail) || insideCharacter(s, newLength - tail))
        --tail;
    box.undoReplace(start + head, oldLength - head - tail, s.mid(head, newLength - head - tail),
                    nullptr);
}

// Where the caret goes once the span at `start` holds `s`: the text put back
// is selected, or, for one character or a line break, the caret goes after
// it. A span whose text did not change leaves the caret at `caret`.
static void placeCaret(UndoTextTarget& box, int start, int length, bool textChanged, bool lineBreak,
                       int caret) {
    if (!textChanged)
        box.undoSetSelStart(caret);
    else if (length > 1 && !lineBreak) {
        box.undoSetSelStart(start);
        box.undoSetSelLength(length);
    } else {
        box.undoSetSelStart(start + length);
    }
}

// Puts `s` in place of the `length` characters at `start`, then places the
// caret. A change of formats only leaves the caret at `caret`.
void UndoHistory::replaceAndPlace(UndoTextTarget& box, int start, int length, const QString& s,
                                  const FormattedSpan* formatted, int caret) {
    const QString old = box.undoText().text(start, length);
    const bool textChanged = old != s;
    box.undoHideSelection(true);
    if (formatted)
        box.undoReplace(start, length, s, formatted);
    else if (textChanged)
        replaceDiffering(box, start, old, s);
    placeCaret(box, start, int(s.size()), textChanged, s == LineBreak, caret);
    box.undoHideSelection(false);
}

// A change of formats only: the text stays as it is, never copied, and the
// caret goes where the step left it.
void UndoHistory::putFormatsBack(UndoTextTarget& box, int start, int length,
                                 const FormattedSpan& formatted, int caret) {
    box.undoHideSelection(true);
    box.undoFormats(start, length, &formatted);
    box.undoSetSelStart(caret);
    box.undoHideSelection(false);
}

// Goes from the text `now` to the snapshot `target`, in which the `length`
// characters at `start` are `newLength` others: in one step when the box
// takes the snapshot whole, so that a change of any size costs its lines,
// else by putting back the span's text.
void UndoHistory::putBack(UndoTextTarget& box, const TextContent& now, const TextContent& target,
                          int start, int length, int newLength, const FormattedSpan* formatted,
                          int caret) {
    if (formatted && now.sameAs(target))
        return putFormatsBack(box, start, length, *formatted, caret);
    if (box.undoText().sameAs(now)) {
        box.undoHideSelection(true);
        if (box.undoRestore(target, start, length, newLength, formatted)) {
            const bool textChanged = !sameCharacters(now, target, start, length, newLength);
            const bool lineBreak = newLength == 2 && target.text(start, 2) == LineBreak;
            placeCaret(box, start, newLength, textChanged, lineBreak, caret);
            box.undoHideSelection(false);
            return;
        }
        box.undoHideSelection(false);
    }
    replaceAndPlace(box, start, length, target.text(start, newLength), formatted, caret);
}

bool UndoHistory::Undo(UndoTextTarget& box) {
    if (UndoStack.size() < 2 || !TrackChanges) {
        TrackChanges = true;
        return false;
    }
    TrackChanges = false;
    const UndoElement cur = UndoStack.last();
    const UndoElement& prev = UndoStack.at(UndoStack.size() - 2);
    const Change change = changeBetween(prev, cur);
    putBack(box, cur.Text, prev.Text, change.start, change.inserted, change.removed,
            change.recorded ? cur.Before.get() : nullptr, cur.SelStart);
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
    const Change change = changeBetween(UndoStack.last(), item);
    putBack(box, UndoStack.last().Text, item.Text, change.start, change.removed, change.inserted,
            change.recorded ? item.After.get() : nullptr, item.SelStart);
    UndoStack.append(item);
    RedoStack.removeLast();
    TrackChanges = true;
    return true;
}
