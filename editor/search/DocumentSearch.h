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

// Replace: puts `replacement` in place of the selection and selects the next
// occurrence of `findText` (RichTextBox::Find options). The search starts one
// past `replacePos` (right after the replacement when it took the place of
// that hit) and never looks inside the text just put in. Returns the new
// ReplacePos: the hit, or -1.
int replace(RichTextBox& box, const QString& findText, const QString& replacement, int options,
            int replacePos);
// Replace All from `replacePos` to the end of the text, with the search
// starts of Replace; returns the new ReplacePos (-1). The occurrences are
// replaced in one edit of the text box, repainted once.
int replaceAll(RichTextBox& box, const QString& findText, const QString& replacement, int options,
               int replacePos);

// Mark: every occurrence of `text` (case-sensitive, overlapping ones too)
// turns red in a copy of the plain text in `scratch` (the window's `rtfTmp`),
// which then becomes the document's content in one edit. The selection is
// kept. Returns the number of occurrences.
int mark(RichTextBox& box, RichTextBox& scratch, const QString& text);
// Unmark All: background and text colour from the settings "Colors",
// "TextBack" / "TextColor" for the whole text; the selection is kept.
void unmarkAll(RichTextBox& box, RichTextBox& scratch);

} // namespace DocumentSearch

// The find step of the dialog's Find button and of Find Next / Find Previous,
// on the active document window's text box. Does nothing when no document is open.
void FindInActiveDocument();
