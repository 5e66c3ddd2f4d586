#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// The length limits of the agenda windows' text boxes. A limit holds for what
// the user types, pastes or drops: the characters past it are taken off again
// where they went in. Text the program puts into a box (a stored value shown)
// is never shortened; a box showing more than its limit only cannot grow.
// Characters are counted as the user sees them (grapheme clusters): an emoji
// (a surrogate pair) or a letter with its combining accents is one character
// and is never cut apart.
namespace TypingLimit {

void apply(QLineEdit* box, int length);
void apply(QPlainTextEdit* box, int length);

// Puts a text into a limited box as the program's own (a stored value shown):
// it is never shortened. Any other way text gets into a box counts as typed.
void setText(QLineEdit* box, const QString& text);

// The number of characters of `text` as the user sees them.
int characterCount(const QString& text);

// Takes characters off `text` just before `cursor` until it holds at most
// `allowed` characters (from its end when there are not enough before the
// cursor); returns where the cursor goes.
int trimTyped(QString& text, int cursor, int allowed);

} // namespace TypingLimit
