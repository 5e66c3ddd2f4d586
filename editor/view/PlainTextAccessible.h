#pragma once

#include <QtGlobal>

class PlainTextView;
class TextContent;

// What screen readers see of a PlainTextView: its text, caret and selection
// through Qt's accessibility interfaces, and the events that tell them of
// edits and caret moves. Positions are the view's logical ones.
namespace PlainTextAccessible {

// Makes Qt ask this module for the interface of every PlainTextView (once).
void install();

// Events about edits and caret moves.
void textChanged(PlainTextView* view, const TextContent& before, qint64 pos, qint64 removed,
                 qint64 added);
void caretMoved(PlainTextView* view, bool selectionChanged);

} // namespace PlainTextAccessible
