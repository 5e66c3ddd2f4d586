#include "TypingLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QVector>

#include <algorithm>

namespace {

// The length one box may reach: its limit, or more while it shows a longer
// text the program put there.
class Allowance : public QObject {
public:
    Allowance(QObject* box, int limit) : QObject(box), limit(limit), allowed(limit) {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("TypingLimitAllowance"); }
    // The allowance of a limited box; null for a box without limit.
    static Allowance* of(QObject* box) {
        return static_cast<Allowance*>(
            box->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    void textSetByProgram(const QString& text) {
        allowed = qMax(limit, TypingLimit::characterCount(text));
    }

    const int limit;
    int allowed;
    bool settingByProgram = false;
};

// The positions between the characters of `text` as the user sees them
// (grapheme clusters: a letter with its combining accents, an emoji with its
// modifiers): 0, ..., text.size().
QVector<int> characterBounds(const QString& text) {
    QVector<int> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        bounds.append(int(finder.position()));
    if (bounds.last() != text.size())
        bounds.append(int(text.size()));
    return bounds;
}

} // namespace

int TypingLimit::characterCount(const QString& text) {
    return int(characterBounds(text).size()) - 1;
}

int TypingLimit::trimTyped(QString& text, int cursor, int allowed) {
    const QVector<int> bounds = characterBounds(text);
    int excess = int(bounds.size()) - 1 - allowed;
    if (excess <= 0)
        return qBound(0, cursor, int(text.size()));
    // The characters just before the cursor go first, then those at the end.
    const int end =
        int(std::upper_bound(bounds.begin(), bounds.end(), cursor) - bounds.begin()) - 1;
    const int start = end - qMin(excess, end);
    excess -= end - start;
    text.truncate(bounds[bounds.size() - 1 - excess]);
    text.remove(bounds[start], bounds[end] - bounds[start]);
    return qMin(bounds[start], int(text.size()));
}

void TypingLimit::apply(QLineEdit* box, int length) {
    auto* allowance = new Allowance(box, length);
    allowance->textSetByProgram(box->text());
    // Every change but the program's own (setText() below) is held to the
    // limit: typing, pasting, dropping, and text a screen reader or other
    // assistive tool puts in, which arrives as a plain setText().
    QObject::connect(box, &QLineEdit::textChanged, allowance, [box, allowance] {
        if (allowance->settingByProgram)
            return;
        QString text = box->text();
        if (characterCount(text) <= allowance->allowed) {
            // A long text set by the program shrinks the allowance as it is shortened.
            allowance->textSetByProgram(text);
            return;
        }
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

void TypingLimit::setText(QLineEdit* box, const QString& text) {
    Allowance* allowance = Allowance::of(box);
    if (!allowance) {
        box->setText(text);
        return;
    }
    allowance->textSetByProgram(text);
    allowance->settingByProgram = true;
    box->setText(text);
    allowance->settingByProgram = false;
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
