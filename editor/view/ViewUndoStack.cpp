/*
 * Moves steps between an undo and a redo list, each step holding the state on the other side of
 * its change. record() appends a step or widens the last one, and undo() and redo() swap states
 * with the caller. Undoing, redoing and the outer ends of a group call cut(), so later typing
 * starts afresh.
 */
#include "ViewUndoStack.h"

#include <algorithm>

ChangeSpan ChangeSpan::then(const ChangeSpan& next) const {
    // Both spans in the text between the two changes, joined with the gap
    // between them; then measured back in the older text.
    const qint64 start = std::min(pos, next.pos);
    const qint64 end = std::max(pos + added, next.pos + next.removed);
    // Typing 3 characters at 5, then 1 at 8, gives start 5 and end 8, hence 0 removed and 4 added.
    return ChangeSpan{start, end - start - added + removed,
                      end - start - next.removed + next.added};
}

void ViewUndoStack::clear() {
    m_undo.clear();
    m_redo.clear();
    cut();
}

void ViewUndoStack::record(const ViewState& before, const ChangeSpan& change, Kind kind,
                           qint64 caretAfter) {
    m_redo.clear();
    const bool continues = kind != Kind::Other && kind == m_lastKind &&
                           before.anchor == before.position && before.position == m_lastCaret;
    const bool joinGroup = m_groupDepth > 0 && m_groupHasStep;
    if (!m_undo.isEmpty() && (continues || joinGroup)) {
        // Only the span grows; the state from before the first joined edit stays, so one undo
        // reverts them all.
        m_undo.last().change = m_undo.last().change.then(change);
    } else {
        m_undo.append(Step{before, change});
        m_groupHasStep = m_groupDepth > 0;
    }
    m_lastKind = m_groupDepth > 0 ? Kind::Other : kind;
    m_lastCaret = caretAfter;
}

void ViewUndoStack::beginGroup() {
    if (m_groupDepth++ == 0) {
        m_groupHasStep = false;
        cut();
    }
}

void ViewUndoStack::endGroup() {
    if (m_groupDepth > 0 && --m_groupDepth == 0)
        cut();
}

ChangeSpan ViewUndoStack::undo(ViewState& current) {
    if (m_undo.isEmpty())
        return {};
    Step step = m_undo.takeLast();
    // The step now holds the newer state, which redo() swaps back.
    std::swap(step.state, current);
    m_redo.append(step);
    cut();
    const ChangeSpan& change = step.change;
    return ChangeSpan{change.pos, change.added, change.removed};
}

ChangeSpan ViewUndoStack::redo(ViewState& current) {
    if (m_redo.isEmpty())
        return {};
    Step step = m_redo.takeLast();
    std::swap(step.state, current);
    m_undo.append(step);
    cut();
    return step.change;
}
