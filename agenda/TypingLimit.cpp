#include "TypingLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// The length one box may reach: its limit, or more while it shows a longer
// text the program put there.
class Allowance : public QObject {
public:
    Allowance(QObject* box, int limit) : QObject(box), limit(limit), allowed(limit) {}

    void textSetByProgram(const QString& text) {
        allowed = qMax(limit, TypingLimit::characterCount(text));
    }

    const int limit;
    int allowed;
};

bool pairEndsAt(const QString& text, int end) {
    return end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate();
}

} // namespace

int TypingLimit::characterCount(const QString& text) {
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

int TypingLimit::trimTyped(QString& text, int cursor, int allowed) {
    int excess = characterCount(text) - allowed;
    int start = qBound(0, cursor, int(text.size()));
    const int end = start;
    for (; excess > 0 && start > 0; --excess)
        start -= pairEndsAt(text, start) ? 2 : 1;
    text.remove(start, end - start);
    int last = int(text.size());
    for (; excess > 0; --excess)
        last -= pairEndsAt(text, last) ? 2 : 1;
    text.truncate(last);
    return qMin(start, last);
}

void TypingLimit::apply(QLineEdit* box, int length) {
    auto* allowance = new Allowance(box, length);
    allowance->textSetByProgram(box->text());
    // setText() clears the box's undo history; the user's edits fill it.
    QObject::connect(box, &QLineEdit::textChanged, allowance, [box, allowance] {
        if (!box->isUndoAvailable())
            allowance->textSetByProgram(box->text());
    });
    QObject::connect(box, &QLineEdit::textEdited, allowance, [box, allowance] {
        QString text = box->text();
        if (characterCount(text) <= allowance->allowed)
            return;
        const int cursor = box->cursorPosition();
        const int start = trimTyped(text, cursor, allowance->allowed);
        if (text.size() == box->text().size() - (cursor - start)) {
            // Only what went in before the caret goes: one more step of the undo history.
            box->setSelection(start, cursor - start);
            box->del();
        } else {
            box->setText(text);
            box->setCursorPosition(start);
        }
    });
}

void TypingLimit::apply(QPlainTextEdit* box, int length) {
    auto* allowance = new Allowance(box, length);
    allowance->textSetByProgram(box->toPlainText());
    QObject::connect(box, &QPlainTextEdit::textChanged, allowance, [box, allowance] {
        const QString text = box->toPlainText();
        // setPlainText() and clear() switch the undo history off while they work.
        if (!box->document()->isUndoRedoEnabled()) {
            allowance->textSetByProgram(text);
            return;
        }
        if (characterCount(text) <= allowance->allowed)
            return;
        QString trimmed = text;
        QTextCursor cursor = box->textCursor();
        const int end = cursor.position();
        const int start = trimTyped(trimmed, end, allowance->allowed);
        if (trimmed.size() == text.size() - (end - start)) {
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            cursor.select(QTextCursor::Document);
            cursor.insertText(trimmed);
            cursor.setPosition(start);
        }
        box->setTextCursor(cursor);
    });
}
