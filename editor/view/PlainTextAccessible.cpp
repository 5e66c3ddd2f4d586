/*
 * Presents a PlainTextView to Qt's accessibility framework. The factory, registered once by
 * install(), wraps a view in an object that holds no state of its own: queries read the view's
 * content, caret and selection at that moment, and edits go back through the view's replace(). In
 * the other direction textChanged() and caretMoved() turn what happened in the view into
 * accessibility events. Both read the new state from the view, so they must be called after it has
 * changed. The view's 64-bit positions are cut to int on their way out.
 */
#include "PlainTextAccessible.h"

#include "CaretRules.h"
#include "PlainTextView.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

// Edits report at most this much of the text they removed and inserted, so
// replacing a whole large file costs no copy of it.
constexpr qint64 kReportedTextLimit = 1 << 16;

// Offsets are ints for the accessibility interfaces.
int offset(qint64 pos) {
    // Positions beyond INT_MAX all report as INT_MAX; a bare cast could turn them into negative
    // offsets.
    return int(std::min<qint64>(pos, INT_MAX));
}

class PlainTextViewAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit PlainTextViewAccessible(PlainTextView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    PlainTextView* view() const { return static_cast<PlainTextView*>(widget()); }
    const TextContent& content() const { return view()->content(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // A read-only view does not offer the editing interface; the request then falls through to
        // the base class.
        if (type == QAccessible::EditableTextInterface && !view()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !view()->isReadOnly();
        state.readOnly = view()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        // The whole text is copied out as the value up to 65536 characters; for a longer one the
        // base class answers, and clients can still read pieces with text(start, end).
        if (type == QAccessible::Value && content().length() <= kReportedTextLimit)
            return content().toString();
        return QAccessibleWidget::text(type);
    }

    // --- Text -------------------------------------------------------------
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // The view has a single selection, so index 0 is the one that can exist; other indexes,
        // and an empty selection, leave both ends at 0.
        if (index == 0 && view()->selectionLength() > 0) {
            *start = offset(view()->selectionStart());
            *end = offset(view()->selectionStart() + view()->selectionLength());
        }
    }
    int selectionCount() const override { return view()->selectionLength() > 0 ? 1 : 0; }
    // With one selection in the view, adding one replaces whatever was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            view()->setSelection(view()->position(), 0);
    }
    // `start` becomes the anchor and `end` the caret, so a start greater than the end selects
    // backwards.
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            view()->setAnchorAndPosition(start, end);
    }
    int cursorPosition() const override { return offset(view()->position()); }
    void setCursorPosition(int position) override { view()->setSelection(position, 0); }
    // A reversed range is read as an empty one at `start`.
    QString text(int start, int end) const override {
        return content().text(start, std::max(0, end - start));
    }
    int characterCount() const override { return offset(content().length()); }

    QRect characterRect(int at) const override {
        PlainTextView* v = view();
        const QPoint top = v->posFromChar(at);
        const QPoint next = v->posFromChar(CaretRules::nextCodePoint(content(), at));
        // The width runs to the next character's left edge. When that character is on another row,
        // as after the last one of a row, the distance means nothing and 1 pixel is used; the same
        // minimum covers characters without width.
        const int width = next.y() == top.y() ? std::max(1, next.x() - top.x()) : 1;
        return QRect(v->viewport()->mapToGlobal(top), QSize(width, v->rowHeight()));
    }
    // Takes screen coordinates. A point outside the viewport gives -1 rather than the nearest
    // character, which charFromPos() would otherwise find.
    int offsetAtPoint(const QPoint& point) const override {
        PlainTextView* v = view();
        const QPoint local = v->viewport()->mapFromGlobal(point);
        if (!v->viewport()->rect().contains(local))
            return -1;
        return offset(v->charFromPos(local));
    }
    // Scrolls by selecting the substring, so the caret ends up at its end and the previous
    // selection is lost.
    void scrollToSubstring(int start, int end) override {
        view()->setSelection(start, end - start);
        view()->ensureCaretVisible();
    }
    // Reports the whole text as one run without attributes, whatever position is asked about.
    QString attributes(int at, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        Q_UNUSED(at);
        return QString();
    }

    QString textAtOffset(int at, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        qint64 from = 0;
        qint64 to = 0;
        unitAround(at, boundary, from, to);
        return found(from, to, start, end);
    }
    QString textBeforeOffset(int at, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        qint64 from = 0;
        qint64 to = 0;
        unitAround(at, boundary, from, to);
        // Nothing precedes the first unit, so the answer is an empty range at 0.
        if (from == 0)
            return found(0, 0, start, end);
        // The code point just before this unit belongs to the previous one. In "ab\ncd" with line
        // boundaries, offset 4 gives [3, 5), then position 2 gives [0, 3), which is "ab\n".
        unitAround(CaretRules::previousCodePoint(content(), from), boundary, from, to);
        return found(from, to, start, end);
    }
    QString textAfterOffset(int at, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        qint64 from = 0;
        qint64 to = 0;
        unitAround(at, boundary, from, to);
        if (to >= content().length())
            return found(to, to, start, end);
        // `to` is exclusive, so it is already the first position of the next unit.
        unitAround(to, boundary, from, to);
        return found(from, to, start, end);
    }

    // --- Editable text ----------------------------------------------------
    void deleteText(int start, int end) override { view()->replace(start, end - start, QString()); }
    void insertText(int at, const QString& text) override { view()->replace(at, 0, text); }
    void replaceText(int start, int end, const QString& text) override {
        view()->replace(start, end - start, text);
    }

private:
    // Sets the reported ends and returns the text between them; `from` must not exceed `to`.
    QString found(qint64 from, qint64 to, int* start, int* end) const {
        *start = offset(from);
        *end = offset(to);
        return content().text(from, to - from);
    }

    // The character, word or line around `at`: [from, to). A line takes its break.
    void unitAround(qint64 at, QAccessible::TextBoundaryType boundary, qint64& from,
                    qint64& to) const {
        const TextContent& text = content();
        // Clients may ask with offsets from before an edit, so the position is first brought into
        // the text and then onto a valid caret place.
        at = text.snapped(std::clamp<qint64>(at, 0, text.length()));
        switch (boundary) {
        case QAccessible::CharBoundary:
            from = at;
            to = CaretRules::nextCodePoint(text, at);
            break;
        case QAccessible::WordBoundary:
            CaretRules::wordAround(text, at, from, to);
            break;
        case QAccessible::NoBoundary:
            from = 0;
            to = text.length();
            break;
        // Line boundaries and those without a case of their own, such as sentences and paragraphs,
        // are answered with the logical line, not the wrapped row.
        default: {
            const qint64 line = text.lineOf(at);
            from = text.lineStart(line);
            to = text.lineStart(line + 1);
            break;
        }
        }
    }
};

// Returning null for other objects leaves them to Qt's remaining factories.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("PlainTextView") && object && object->isWidgetType())
        if (auto* view = qobject_cast<PlainTextView*>(object))
            return new PlainTextViewAccessible(view);
    return nullptr;
}

QString reported(const TextContent& text, qint64 pos, qint64 length) {
    return text.text(pos, std::min(length, kReportedTextLimit));
}

} // namespace

namespace PlainTextAccessible {

void install() {
    // The initialiser of a function-local static runs once, so each view's constructor can call
    // install() without registering the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

// `before` is the content the edit replaced, while the inserted text is read from the view. An
// edit that both removes and adds is sent as a single update event, so clients never hear of a
// state in between.
void textChanged(PlainTextView* view, const TextContent& before, qint64 pos, qint64 removed,
                 qint64 added) {
    const QString oldText = reported(before, pos, removed);
    const QString newText = reported(view->content(), pos, added);
    if (removed == 0) {
        QAccessibleTextInsertEvent event(view, offset(pos), newText);
        QAccessible::updateAccessibility(&event);
    } else if (added == 0) {
        QAccessibleTextRemoveEvent event(view, offset(pos), oldText);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(view, offset(pos), oldText, newText);
        QAccessible::updateAccessibility(&event);
    }
}

// `selectionChanged` must also be true when a selection has just vanished: the event then carries
// an empty range, which tells clients to forget the old one. The cursor event follows in either
// case.
void caretMoved(PlainTextView* view, bool selectionChanged) {
    if (selectionChanged) {
        const qint64 start = view->selectionStart();
        QAccessibleTextSelectionEvent event(view, offset(start),
                                            offset(start + view->selectionLength()));
        event.setCursorPosition(offset(view->position()));
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextCursorEvent event(view, offset(view->position()));
    QAccessible::updateAccessibility(&event);
}

} // namespace PlainTextAccessible
