#pragma once

// Edits of a text box made as a user or a document window makes them, for
// the tests of the box and its undo.

#include "RichTextBox.h"
#include "UndoHistory.h"

#include <QApplication>
#include <QTest>

// Selects the first occurrence of `text`.
inline void selectText(RichTextBox& box, const QString& text) {
    box.setSelStart(int(box.Text().indexOf(text)));
    box.setSelLength(int(text.size()));
}

// A key typed into the widget that has the focus.
inline void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// Shows the box with the focus in it, as a user finds it; true once shown.
inline bool showFocused(RichTextBox& box) {
    box.show();
    box.activateWindow();
    box.setFocus();
    return QTest::qWaitForWindowExposed(&box);
}

// Records the box's changes in `history` as a document window does.
inline void recordChanges(RichTextBox& box, UndoHistory& history) {
    QObject::connect(&box, &RichTextBox::Change, &box, [&box, &history] {
        if (history.TrackChanges)
            history.record(box.undoElement());
    });
}
