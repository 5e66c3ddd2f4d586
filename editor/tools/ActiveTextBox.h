#pragma once

class QString;
class RichTextBox;
class EditorFrame;

// The tool windows act on the main window's active document at the moment of
// the action, in its active control.
namespace ActiveTextBox {

// The active document's text box when that window's active control is its
// text box; nullptr when no document is open or the active control takes no text.
RichTextBox* of(EditorFrame* main);

// Replaces the selection by nothing, then inserts `text` at the caret.
void insert(RichTextBox* box, const QString& text);

} // namespace ActiveTextBox
