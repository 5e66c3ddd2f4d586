#include "PlainTextAccessible.h"

#include "PlainTextView.h"

namespace PlainTextAccessible {

void install() {}
void textReset(PlainTextView*) {}
void textChanged(PlainTextView*, const TextContent&, qint64, qint64, qint64) {}
void caretMoved(PlainTextView*, bool) {}

} // namespace PlainTextAccessible
