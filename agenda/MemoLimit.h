#pragma once

class QPlainTextEdit;

// Multi-line boxes have no length limit of their own; the memo boxes of the
// agenda windows get theirs here.
namespace MemoLimit {

// From now on, whenever the box's text grows past `length` characters (typed or
// pasted), it is cut to its first `length` characters and the caret goes to the end.
void apply(QPlainTextEdit* box, int length);

} // namespace MemoLimit
