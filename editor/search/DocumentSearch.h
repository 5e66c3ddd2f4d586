#pragma once

#include <QString>

class QWidget;
class RichTextBox;
struct SearchState;

// Find, replace and mark on one document's text box, without any window of
// their own. Positions are the text box's logical positions (RichTextBox).
//
// Find works on the snapshot of the text (no copy of the document per search);
// Replace All and Mark change the text box as one edit each, repainted once.
namespace DocumentSearch {

// One step of Find Next / Find Previous on `box` with the state's text, case
// and direction: selects the hit, or shows the end message (owned by
// `parent`) and leaves the selection. Updates LastFindStart and clears
// FindTextChanged. True when a hit was selected.
bool findNext(RichTextBox& box, SearchState& state, QWidget* parent);

// Replace: when the selection is an occurrence of `findText` (under the
// RichTextBox::Find options), puts `replacement` in its place; then selects
// the next occurrence. The search starts one past `replacePos` (right after
// the replacement when it took the place of that hit) and never looks inside
// the text just put in. A selection that is no occurrence stays: the user
// sees the hit first. Returns the new ReplacePos: the hit, or -1.
int replace(RichTextBox& box, const QString& findText, const QString& replacement, int options,
            int replacePos);
// Replace All from `replacePos` to the end of the text, with the search
// starts of Replace (the selection too when it is an occurrence); returns
// the new ReplacePos (-1). The occurrences are replaced in one edit of the
// text box, repainted once.
int replaceAll(RichTextBox& box, const QString& findText, const QString& replacement, int options,
               int replacePos);

// Mark: every occurrence of `text` (case-sensitive, overlapping ones too)
// turns red in one edit; every other format stays, and so does the
// selection. Returns the number of occurrences.
int mark(RichTextBox& box, const QString& text);
// Unmark All: the background from the settings "Colors", "TextBack"; marked
// text gets back the colour it had (plain text: all of it gets "TextColor").
// One edit; the selection is kept.
void unmarkAll(RichTextBox& box);

} // namespace DocumentSearch

// The find step of the dialog's Find button and of Find Next / Find Previous,
// on the active document window's text box. Does nothing when no document is open.
void FindInActiveDocument();
