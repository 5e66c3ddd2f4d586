/*
 * Caps a multi-line box by cutting its text after a change, with signals blocked so the cut does
 * not call the handler again.
 */
#include "MemoLimit.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

void MemoLimit::apply(QPlainTextEdit* box, int length) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length] {
        const QString text = box->toPlainText();
        if (text.size() <= length)
            return;
        QSignalBlocker block(box);
        box->setPlainText(text.left(length));
        box->moveCursor(QTextCursor::End);
    });
}
