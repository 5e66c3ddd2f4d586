#pragma once

#include "TextContent.h"

#include <QtGlobal>

#include <memory>

// The formatted text of a span (fonts, colours, paragraphs), kept by the text
// box that made a change so that undo and redo can put it back exactly. Only
// the text box knows what it holds.
struct FormattedSpan;

// One recorded state of a document: the caret right after a change, and the
// whole text after it. `Text` shares its storage with the neighbouring
// snapshots (see TextContent), so keeping one per keystroke stays small.
struct UndoElement {
    qint32 SelStart = 0; // caret position right after the change (0-based, CR LF = 2)
    qint32 TextLen = 0;  // length of the whole text after the change
    TextContent Text;    // the whole text after the change

    // The change that led to this state, when the text box knows it:
    // `ChangeRemoved` characters of the state before, from `ChangeStart` on,
    // became `ChangeInserted` characters. -1: unknown, worked out from the
    // two texts.
    qint32 ChangeStart = -1;
    qint32 ChangeRemoved = 0;
    qint32 ChangeInserted = 0;
    // The span's formatted text before and after the change, when kept.
    std::shared_ptr<const FormattedSpan> Before;
    std::shared_ptr<const FormattedSpan> After;
};
