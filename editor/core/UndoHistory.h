#pragma once

#include "UndoElement.h"

#include <QList>
#include <QString>

// What Undo and Redo need from a text box. RichTextBox implements it; tests
// use a plain string. Positions are logical (a line break is CR LF, 2).
class UndoTextTarget {
public:
    virtual ~UndoTextTarget() = default;
    virtual int undoTextLength() const = 0;
    virtual TextContent undoText() const = 0;             // the whole text, as it is now
    virtual void undoSetSelStart(int pos) = 0;            // puts the caret, empties the selection
    virtual void undoSetSelLength(int len) = 0;           // selects from the caret
    virtual void undoSetSelText(const QString& text) = 0; // replaces the selection
    virtual void undoHideSelection(bool hide) = 0;
    // Puts `text` in place of the `length` characters at `start`; with
    // `formatted` (kept by this box for that span), in those formats.
    virtual void undoReplace(int start, int length, const QString& text,
                             const FormattedSpan* formatted);
    // Puts back the formats of `formatted` over the `length` characters at
    // `start`, whose text is already the span's (a change of formats only).
    virtual void undoFormats(int start, int length, const FormattedSpan* formatted);
    // Makes `text` the whole text, it being the text now with the `removed`
    // characters at `start` replaced by `inserted` others, and puts back the
    // formats of `formatted` there when given; false when the box cannot
    // take a snapshot whole (the history then puts back the span's text).
    virtual bool undoRestore(const TextContent& /*text*/, int /*start*/, int /*removed*/,
                             int /*inserted*/, const FormattedSpan* /*formatted*/) {
        return false;
    }
};

// A document window's own undo and redo history of whole-text snapshots.
//
// Usage by a document window:
//   - on every Change of its text box, when `TrackChanges` is true:
//       history.record(box.undoElement()); then UpdateEditState;
//   - Undo / Redo (menu, Ctrl+Z / Ctrl+Y, toolbar): history.Undo(box) or
//       history.Redo(box), then UpdateEditState and give the box the focus.
//     Both turn `TrackChanges` off while they rewrite the text, so the Change
//     notifications they cause are not recorded, and on again at the end.
//   - canUndo() / canRedo() give the states of the "&Undo" and "&Redo" items.
//   - clear() when the window is loaded for a new document.
class UndoHistory {
public:
    // Every recorded state, oldest first; the last one is the current state.
    QList<UndoElement> UndoStack;
    // States taken back by Undo, the most recent last.
    QList<UndoElement> RedoStack;
    // True while changes are recorded; false only while Undo or Redo rewrite the text.
    bool TrackChanges = true;

    // Records one change: empties RedoStack and appends `state`.
    void record(const UndoElement& state);
    // Undo needs the state before the current one: at least two snapshots.
    bool canUndo() const { return UndoStack.size() > 1; }
    bool canRedo() const { return !RedoStack.isEmpty(); }
    // Empties both stacks and turns tracking on.
    void clear();

    // Takes the last change back on `box`: the span it changed gets the text
    // (and formats) it had before, so the text is exactly the state before.
    // Text put back is selected, or, for one character or a line break, the
    // caret goes after it; a taken-out insertion leaves the caret where it
    // was. Does nothing when there is nothing to undo or while tracking is
    // off. Returns true when it changed the stacks.
    bool Undo(UndoTextTarget& box);
    // Makes the last undone change again on `box`, its new text placed as
    // Undo places the old; same rules as Undo.
    bool Redo(UndoTextTarget& box);

    // Where `after` differs from `before`: the span that `after.ChangeStart`
    // and its lengths give when they fit the two texts, else the span worked
    // out from the texts (common start and end, the end placed at the caret
    // where the texts allow it). Never splits a character.
    struct Change {
        int start = 0;
        int removed = 0;
        int inserted = 0;
        bool recorded = false; // the span the box gave, so its kept formats fit
    };
    static Change changeBetween(const UndoElement& before, const UndoElement& after);

    // The text that differs between a and b: with s the shorter and l the
    // longer (s = a, l = b when equally long) and d their length difference,
    // the d characters of l that begin at 1-based position p - d (a start
    // before the first character is taken as the first character).
    static QString ChangedSpan(const QString& a, const QString& b, int p);
    static QString ChangedSpan(const TextContent& a, const TextContent& b, int p);

private:
    static void replaceAndPlace(UndoTextTarget& box, int start, int length, const QString& s,
                                const FormattedSpan* formatted, int caret);
    static void putBack(UndoTextTarget& box, const TextContent& now, const TextContent& target,
                        int start, int length, int newLength, const FormattedSpan* formatted,
                        int caret);
    static void putFormatsBack(UndoTextTarget& box, int start, int length,
                               const FormattedSpan& formatted, int caret);
};
