#pragma once

#include "TextSnapshot.h"

#include <QtGlobal>

// One recorded state of a document: the caret right after a change, and the
// whole text after it. `Text` shares its storage with the neighbouring
// snapshots (see TextSnapshot), so keeping one per keystroke stays small.
struct UndoElement {
    qint32 SelStart = 0; // caret position right after the change (0-based, CR LF = 2)
    qint32 TextLen = 0;  // length of the whole text after the change
    TextSnapshot Text;   // the whole text after the change
    // A change made at several places at once (Replace All): undo and redo
    // bring back the whole recorded text, since no single span describes it.
    bool WholeText = false;
};
