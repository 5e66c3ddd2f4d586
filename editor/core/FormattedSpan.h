#pragma once

#include "ColorRuns.h"

#include <QList>
#include <QString>
#include <QTextDocumentFragment>

// A span of formatted text kept by a text box for its undo history, with
// `lead` characters before the changed span and `trail` after it (a deletion
// is kept with some text around it, since the box cannot tell beforehand how
// much a key takes out).
//
// A rich document keeps the span as a document fragment; a plain document
// keeps the colour runs over it (positions from the span's start), the only
// format plain text has, and its length: its text is in the undo history's
// snapshots already.
struct FormattedSpan {
    QTextDocumentFragment fragment;
    int lead = 0;
    int trail = 0;
    bool plain = false;
    int length = 0;
    QList<ColorRun> colors;
    // The marked runs, with the colour each had before it was marked.
    QList<ColorRun> marks;
};
