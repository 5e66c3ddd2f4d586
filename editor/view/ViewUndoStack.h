#pragma once

#include "ColorRuns.h"
#include "TextContent.h"

#include <QList>

// The view's own undo and redo: each step keeps the text, selection and
// colours from before it (a TextContent snapshot and a shared run list, O(1)
// each) and the span it changed, so going back repaints only that span.
//
// Typing coalesces: a step of one kind (typing, Backspace, Delete) that
// continues where the previous one of the same kind left the caret joins it,
// as a plain text box does.
struct ViewState {
    TextContent content;
    ColorRuns colors;
    qint64 anchor = 0;
    qint64 position = 0;
};

// A change from one text to another: `removed` characters at `pos` of the
// older became `added` characters of the newer.
struct ChangeSpan {
    qint64 pos = 0;
    qint64 removed = 0;
    qint64 added = 0;

    // This change followed by `next` (whose positions are in the text after
    // this one), as one change of the older text.
    ChangeSpan then(const ChangeSpan& next) const;
};

class ViewUndoStack {
public:
    enum class Kind { Other, Typing, Backspace, Delete };

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void clear();

    // Records an edit about to turn `before` into a text `change` away from it,
    // leaving the caret at `caretAfter`. Joins the previous step when `kind`
    // continues it or when a group is open and has a step already.
    void record(const ViewState& before, const ChangeSpan& change, Kind kind, qint64 caretAfter);
    // Ends coalescing: the next edit starts a step of its own.
    void cut() { m_lastKind = Kind::Other; }

    // Several edits as one step, until the matching endGroup().
    void beginGroup();
    void endGroup();

    // Swaps `current` for the state before the last step (after the last
    // undone step) and returns the change that makes, in the current text.
    ChangeSpan undo(ViewState& current);
    ChangeSpan redo(ViewState& current);

private:
    struct Step {
        ViewState state;   // the other side of the step
        ChangeSpan change; // from the older to the newer text
    };

    QList<Step> m_undo;
    QList<Step> m_redo;
    Kind m_lastKind = Kind::Other;
    qint64 m_lastCaret = -1;
    int m_groupDepth = 0;
    bool m_groupHasStep = false;
};
