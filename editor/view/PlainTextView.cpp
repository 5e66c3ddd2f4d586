/*
 * Shows and edits a text in rows of equal height. The top of the view is a line and a row within
 * it (m_topLine, m_topRow), and places on screen are found by counting rows from there with
 * stepRows() and rowsBetween(). Edits are recorded for undo first and then pass through
 * applyContent(), which swaps the content, updates the layout cache and the top, repaints and
 * notifies; caret moves end in selectionMoved(). Code that changes the text, font, tabs or width
 * clears m_lastTopValid before calling updateScrollBars(), which relies on that cached place.
 */
#include "PlainTextView.h"

#include "LineLayoutCache.h"
#include "PlainTextAccessible.h"
#include "ViewUndoStack.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Space between the viewport's left edge and the text.
constexpr int kMargin = 4;

// Where `column` of a line sits in its layout: on the caret's line (at
// `caretColumn`) the layout also holds the text being composed there.
int layoutColumn(qint64 column, qint64 caretColumn, const QString& preedit) {
    // With the caret at column 5 and 3 characters being composed, column 4 stays 4, while 5
    // becomes 8 and 7 becomes 10.
    return int(column >= caretColumn && !preedit.isEmpty() ? column + preedit.size() : column);
}

// Whether row `rowA` of line `lineA` comes before row `rowB` of line `lineB`.
bool isAbove(qint64 lineA, int rowA, qint64 lineB, int rowB) {
    return lineA < lineB || (lineA == lineB && rowA < rowB);
}

} // namespace

PlainTextView::PlainTextView(QWidget* parent)
    : QAbstractScrollArea(parent), m_layouts(std::make_unique<LineLayoutCache>()),
      m_undo(std::make_unique<ViewUndoStack>()) {
    PlainTextAccessible::install();
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // Qt does not clear the viewport before painting, so paintEvent() has to fill the whole clip
    // itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The row height comes from the font and the scroll bars' page from the row height, so the
    // font goes first.
    m_layouts->setFont(font());
    updateScrollBars();
}

// Defined here because destroying the unique_ptr members needs the complete LineLayoutCache and
// ViewUndoStack types.
PlainTextView::~PlainTextView() = default;

// --- The text -------------------------------------------------------------

void PlainTextView::setBuffer(TextBuffer&& buffer) {
    // Kept because the move below replaces the content, while the signal and the accessibility
    // event still need the old length and text.
    const TextContent before = content();
    m_buffer = std::move(buffer);
    m_colors.clear();
    // Recorded steps describe the previous buffer, so none may survive it.
    m_undo->clear();
    m_layouts->clear();
    m_anchor = m_position = 0;
    m_topLine = 0;
    m_topRow = 0;
    m_preferredX = -1;
    m_lastTopValid = false;
    updateScrollBars();
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit contentsChanged(0, before.length(), content().length());
    emit cursorPositionChanged();
    emit selectionChanged();
    PlainTextAccessible::textChanged(this, before, 0, before.length(), content().length());
    PlainTextAccessible::caretMoved(this, true);
}

bool PlainTextView::load(const QString& path, QString* error) {
    // Loading into a local buffer leaves the view, its undo steps and its caret as they were when
    // the load fails.
    TextBuffer buffer;
    if (!buffer.load(path, error))
        return false;
    setBuffer(std::move(buffer));
    return true;
}

void PlainTextView::setPlainText(const QString& text) {
    TextBuffer buffer;
    // The new text takes over the format of the current buffer.
    buffer.setFormat(m_buffer.format());
    buffer.setText(text);
    setBuffer(std::move(buffer));
}

void PlainTextView::replace(qint64 pos, qint64 len, const QString& text) {
    applyEdit(pos, len, text, EditKind::Other);
}

void PlainTextView::insertText(const QString& text) {
    applyEdit(selectionStart(), selectionLength(), text, EditKind::Other);
}

// Replaces `len` characters at each start, as one undo step spanning the first range to the last.
// The starts must be ascending and must not overlap, since the first and last bound the change.
// Ranges of 3 at 10 and 50, replaced by 5 characters each, give pos 10, removed 43 and added 47.
void PlainTextView::replaceRanges(const QList<qint64>& starts, qint64 len, const QString& text) {
    if (starts.isEmpty())
        return;
    const TextContent before = content();
    TextContent after = before.replacedRanges(starts, len, text);
    const qint64 pos = before.snapped(starts.first());
    const qint64 removed = std::min(before.length(), starts.last() + len) - pos;
    const qint64 added = removed + after.length() - before.length();
    m_undo->record(ViewState{before, m_colors, m_anchor, m_position},
                   ChangeSpan{pos, removed, added}, ViewUndoStack::Kind::Other, m_position);
    // Each replaced range moves the colours after it.
    qint64 shift = 0;
    // Measured through TextContent, not the QString, so that it is counted the way the content
    // counts its own length.
    const qint64 inserted = TextContent(text).length();
    // The starts are positions in the old text, so each is moved by what earlier replacements
    // added. With 3 characters replaced by 5 at 10 and 50, the second edit of the colours is at
    // 52.
    for (qint64 start : starts) {
        m_colors.edited(start + shift, len, inserted);
        shift += inserted - len;
    }
    applyContent(after, ChangeSpan{pos, removed, added}, pos + added, pos + added);
}

// Takes the whole text as changed: the colours are dropped, and the caret and anchor keep their
// positions as far as the new text allows.
void PlainTextView::restore(const TextContent& newContent) {
    const TextContent before = content();
    m_undo->record(ViewState{before, m_colors, m_anchor, m_position},
                   ChangeSpan{0, before.length(), newContent.length()}, ViewUndoStack::Kind::Other,
                   m_position);
    m_colors.clear();
    applyContent(newContent, ChangeSpan{0, before.length(), newContent.length()}, m_anchor,
                 m_position);
}

// The caller vouches for the span. The colours, the cached lines and the repainted area are worked
// out from it, so `newContent` must not differ from the current text outside it.
void PlainTextView::restoreSpan(const TextContent& newContent, qint64 pos, qint64 removed,
                                qint64 added) {
    commitEdit(newContent, ChangeSpan{pos, removed, added}, EditKind::Other);
}

void PlainTextView::applyEdit(qint64 pos, qint64 removed, const QString& text, EditKind kind) {
    const TextContent before = content();
    pos = before.snapped(pos);
    qint64 end = std::clamp(pos + std::max<qint64>(0, removed), pos, before.length());
    // An end inside a CR LF takes the whole break.
    if (end > 0 && end < before.length() && before.at(end - 1) == QLatin1Char('\r'))
        ++end;
    removed = end - pos;
    // An edit that changes nothing leaves no undo step and sends no signals.
    if (removed == 0 && text.isEmpty())
        return;
    const TextContent after = before.replaced(pos, removed, text);
    // The added length follows from the two contents: if 4 characters go and the text grows from
    // 100 to 106, 10 were added.
    commitEdit(after, ChangeSpan{pos, removed, removed + after.length() - before.length()}, kind);
}

// Records the step, moves the colours and shows `after`, the caret after
// the span.
void PlainTextView::commitEdit(const TextContent& after, const ChangeSpan& change, EditKind kind) {
    const qint64 end = change.pos + change.added;
    // Must come before the two calls below, as the step stores the content, colours and caret from
    // before the edit.
    m_undo->record(ViewState{content(), m_colors, m_anchor, m_position}, change, kind, end);
    m_colors.edited(change.pos, change.removed, change.added);
    applyContent(after, change, end, end);
}

// The common end of edits, undo and redo. It neither records a step nor touches the colours;
// callers have done both by now.
void PlainTextView::applyContent(const TextContent& newContent, const ChangeSpan& change,
                                 qint64 anchor, qint64 position) {
    const TextContent before = content();
    // Line numbers for the cache refer to the text before the edit, so they are looked up before
    // m_buffer.restore().
    const qint64 firstLine = before.lineOf(change.pos);
    const qint64 lastLine = before.lineOf(change.pos + change.removed);
    const qint64 oldAnchor = m_anchor;
    const qint64 oldPosition = m_position;
    m_buffer.restore(newContent);
    m_layouts->linesChanged(firstLine, lastLine, newContent.lineCount() - before.lineCount());
    m_lastTopValid = false;
    m_anchor = content().snapped(anchor);
    m_position = content().snapped(position);
    m_preferredX = -1;
    // The edit may have removed the line at the top of the view.
    if (m_topLine >= content().lineCount()) {
        m_topLine = content().lineCount() - 1;
        m_topRow = 0;
    }
    // The top line may wrap into fewer rows than before, and m_topRow has to name an existing one.
    m_topRow = std::min(m_topRow, m_layouts->rows(content(), m_topLine) - 1);
    updateScrollBars();
    // Lines below the edit move when it adds or removes rows.
    const bool rowsMoved =
        newContent.lineCount() != before.lineCount() || m_layouts->wrapWidth() > 0;
    updateLines(firstLine, content().lineOf(change.pos + change.added), rowsMoved);
    emit contentsChanged(change.pos, change.removed, change.added);
    PlainTextAccessible::textChanged(this, before, change.pos, change.removed, change.added);
    // Comes last, with the positions from before the edit, so that it can tell whether the caret
    // or selection really moved.
    selectionMoved(oldAnchor, oldPosition);
}

// --- Undo -----------------------------------------------------------------

bool PlainTextView::canUndo() const {
    return m_undo->canUndo();
}
bool PlainTextView::canRedo() const {
    return m_undo->canRedo();
}
void PlainTextView::undo() {
    undoOrRedo(false);
}
void PlainTextView::redo() {
    undoOrRedo(true);
}
void PlainTextView::beginEditGroup() {
    m_undo->beginGroup();
}
void PlainTextView::endEditGroup() {
    m_undo->endGroup();
}
void PlainTextView::clearUndo() {
    m_undo->clear();
}

void PlainTextView::undoOrRedo(bool redo) {
    if (redo ? !m_undo->canRedo() : !m_undo->canUndo())
        return;
    // Goes in as the view stands now, for the opposite step to return to, and is read back as the
    // state to show. The colours are set before applyContent() because that leaves them alone.
    ViewState state{content(), m_colors, m_anchor, m_position};
    const ChangeSpan change = redo ? m_undo->redo(state) : m_undo->undo(state);
    m_colors = state.colors;
    applyContent(state.content, change, state.anchor, state.position);
}

// --- Caret and selection --------------------------------------------------

QString PlainTextView::selectedText() const {
    return content().text(selectionStart(), selectionLength());
}

void PlainTextView::setSelection(qint64 start, qint64 length) {
    setAnchorAndPosition(start, start + std::max<qint64>(0, length));
}

// Anchor and position may lie anywhere, even outside the text: both are snapped to valid places.
// The caret is `position`, which may be before the anchor.
void PlainTextView::setAnchorAndPosition(qint64 anchor, qint64 position) {
    const qint64 oldAnchor = m_anchor;
    const qint64 oldPosition = m_position;
    m_anchor = content().snapped(anchor);
    // With a CR at 4 and its LF at 5, a position of 5 snapped back to 4 becomes 6 below if the
    // anchor is before it. Without that, extending by one character could not get past the break.
    m_position = content().snapped(position);
    // A selection reaching forward into a CR LF takes the whole break.
    if (m_position > m_anchor && position == m_position + 1 &&
        content().at(m_position) == QLatin1Char('\r'))
        m_position += 2;
    m_preferredX = -1;
    selectionMoved(oldAnchor, oldPosition);
}

// setAnchorAndPosition() forgets the preferred x. Vertical moves ask to have it put back, so that
// passing a short line does not lose the column they started from.
void PlainTextView::moveCaret(qint64 pos, bool extend, bool keepPreferredX) {
    const qreal preferredX = m_preferredX;
    setAnchorAndPosition(extend ? m_anchor : pos, pos);
    if (keepPreferredX)
        m_preferredX = preferredX;
}

void PlainTextView::selectionMoved(qint64 oldAnchor, qint64 oldPosition) {
    // Scrolling comes before updateLines(), which works out the area to repaint from the current
    // top.
    ensureCaretVisible();
    restartBlink();
    const TextContent& text = content();
    // The old positions may belong to a longer text from before an edit, so both ends are limited
    // to the present length. The span covers the old and new selection, which repaints what was
    // deselected too.
    const qint64 low = std::min({oldAnchor, oldPosition, m_anchor, m_position, text.length()});
    const qint64 high =
        std::min(std::max({oldAnchor, oldPosition, m_anchor, m_position}), text.length());
    updateLines(text.lineOf(low), text.lineOf(high), false);
    if (oldAnchor == m_anchor && oldPosition == m_position)
        return;
    if (oldPosition != m_position)
        emit cursorPositionChanged();
    emit selectionChanged();
    // True if there was a selection before or there is one now, so that clearing one is reported
    // as well.
    PlainTextAccessible::caretMoved(this, oldAnchor != oldPosition || m_anchor != m_position);
    if (QGuiApplication::inputMethod() && hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void PlainTextView::selectAll() {
    setAnchorAndPosition(0, content().length());
}

void PlainTextView::setHideSelection(bool hide) {
    if (hide == m_hideSelection)
        return;
    m_hideSelection = hide;
    viewport()->update();
}

void PlainTextView::setOverwriteMode(bool overwrite) {
    if (m_overwrite == overwrite)
        return;
    m_overwrite = overwrite;
    viewport()->update();
    emit overwriteModeChanged(overwrite);
}

void PlainTextView::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // Without this attribute Qt sends no input method events, so nothing can be composed in a
    // read-only view.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

// --- Look -----------------------------------------------------------------

void PlainTextView::setTabDistance(qreal pixels) {
    m_layouts->setTabDistance(pixels);
    m_lastTopValid = false;
    updateScrollBars();
    viewport()->update();
}

qreal PlainTextView::tabDistance() const {
    return m_layouts->tabDistance();
}

QColor PlainTextView::backgroundColor() const {
    // An invalid colour means "follow the palette", so setting QColor() undoes an earlier choice.
    // textColor() works the same way.
    return m_background.isValid() ? m_background : palette().color(QPalette::Base);
}

void PlainTextView::setBackgroundColor(const QColor& color) {
    m_background = color;
    viewport()->update();
}

QColor PlainTextView::textColor() const {
    return m_foreground.isValid() ? m_foreground : palette().color(QPalette::Text);
}

void PlainTextView::setTextColor(const QColor& color) {
    m_foreground = color;
    viewport()->update();
}

void PlainTextView::setWrapMode(WrapMode mode, int fixedWidth) {
    m_wrapMode = mode;
    m_fixedWrapWidth = fixedWidth;
    updateWrapWidth();
    ensureCaretVisible();
}

void PlainTextView::updateWrapWidth() {
    qreal width = 0;
    // The width is at least 1 pixel, because 0 would mean no wrapping to the layout cache.
    if (m_wrapMode == WrapMode::WidgetWidth)
        width = std::max(1, viewport()->width() - 2 * kMargin);
    else if (m_wrapMode == WrapMode::FixedWidth)
        width = std::max(1, m_fixedWrapWidth);
    // Spares the cached layouts and row counts when, for instance, just the height of the view
    // changed.
    if (width == m_layouts->wrapWidth())
        return;
    m_layouts->setWrapWidth(width);
    // The old row number belongs to the old wrapping and may not exist in the new one.
    m_topRow = 0;
    m_lastTopValid = false;
    updateScrollBars();
    viewport()->update();
}

void PlainTextView::setColorRuns(const QList<ColorRun>& runs) {
    m_colors = ColorRuns(runs);
    viewport()->update();
}

void PlainTextView::setColorRun(qint64 start, qint64 length, const QColor& color) {
    m_colors.set(start, length, color);
    viewport()->update();
}

const QList<ColorRun>& PlainTextView::colorRuns() const {
    return m_colors.runs();
}

void PlainTextView::clearColorRuns() {
    m_colors.clear();
    viewport()->update();
}

void PlainTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_layouts->setFont(font());
        m_lastTopValid = false;
        m_topRow = 0;
        updateScrollBars();
    }
    viewport()->update();
}

// --- Layout and geometry --------------------------------------------------

QTextLayout* PlainTextView::layoutOf(qint64 line) {
    return m_layouts->layout(content(), line);
}

qint64 PlainTextView::layoutsMade() const {
    return m_layouts->layoutsMade();
}

int PlainTextView::rowHeight() const {
    return m_layouts->rowHeight();
}

int PlainTextView::xOffset() const {
    return horizontalScrollBar()->value();
}

int PlainTextView::pageRows() const {
    return std::max(1, viewport()->height() / rowHeight());
}

// Finds the wrapped row holding `pos`, laying out its line if needed. If the layout has no row for
// that column, its last row stands in.
QTextLine PlainTextView::textLineAt(qint64 pos, int* row) {
    const qint64 line = content().lineOf(pos);
    QTextLayout* layout = layoutOf(line);
    QTextLine textLine = layout->lineForTextPosition(int(pos - content().lineStart(line)));
    if (!textLine.isValid())
        textLine = layout->lineAt(layout->lineCount() - 1);
    if (row)
        *row = textLine.lineNumber();
    return textLine;
}

// Without wrapping each line has one row, so the place is known without a layout.
PlainTextView::RowPlace PlainTextView::placeOf(qint64 pos) {
    int row = 0;
    if (m_layouts->wrapWidth() > 0)
        textLineAt(pos, &row);
    return RowPlace{content().lineOf(pos), row};
}

// Moves `rows` rows down, or up when negative, and stops at the first or last row of the text
// instead of failing. Callers that must know whether it stopped early compare with rowsBetween().
PlainTextView::RowPlace PlainTextView::stepRows(RowPlace place, qint64 rows) {
    const qint64 lastLine = content().lineCount() - 1;
    if (m_layouts->wrapWidth() <= 0) {
        place.line = std::clamp(place.line + rows, qint64(0), lastLine);
        place.row = 0;
        return place;
    }
    // A long way forward passes whole lines as counted, without laying
    // them out.
    if (rows > 64 && place.row == 0)
        place.line = m_layouts->skipRows(content(), place.line, rows);
    // Leaving a line uses up the rows from the current one to its end. From row 1 of a 3-row line,
    // 4 rows on, 2 are used up and the walk goes on from row 0 of the next line with 2 left.
    while (rows > 0) {
        const int inLine = m_layouts->rows(content(), place.line);
        if (place.row + rows < inLine) {
            place.row += int(rows);
            break;
        }
        if (place.line == lastLine) {
            place.row = inLine - 1;
            break;
        }
        rows -= inLine - place.row;
        ++place.line;
        place.row = 0;
    }
    while (rows < 0) {
        if (place.row + rows >= 0) {
            place.row += int(rows);
            break;
        }
        if (place.line == 0) {
            place.row = 0;
            break;
        }
        // Going to the previous line's last row takes one row more than reaching row 0 of this
        // one: from row 0, a single step up is used up entirely.
        rows += place.row + 1;
        --place.line;
        place.row = m_layouts->rows(content(), place.line) - 1;
    }
    return place;
}

// Signed distance in rows, negative when `to` is above `from`. Over more than 64 lines it may
// include estimates, so it can change slightly once those lines are counted exactly.
qint64 PlainTextView::rowsBetween(RowPlace from, RowPlace to) {
    if (m_layouts->wrapWidth() <= 0)
        return to.line - from.line;
    if (to.line < from.line)
        return -rowsBetween(to, from);
    qint64 rows = to.row - from.row;
    // Many lines are counted in one pass over their text.
    if (to.line - from.line > 64) {
        rows += m_layouts->rowsIn(content(), from.line, to.line);
        countRowsLater();
        return rows;
    }
    for (qint64 line = from.line; line < to.line; ++line)
        rows += m_layouts->rows(content(), line);
    return rows;
}

// The zero-interval timer refines estimates when the event loop is idle; one already running is
// left alone.
void PlainTextView::countRowsLater() {
    if (m_layouts->hasEstimates() && !m_countTimer.isActive())
        m_countTimer.start(0, this);
}

PlainTextView::RowPlace PlainTextView::lastTop() {
    if (!m_lastTopValid) {
        const qint64 lastLine = content().lineCount() - 1;
        const RowPlace end{
            lastLine, m_layouts->wrapWidth() > 0 ? m_layouts->rows(content(), lastLine) - 1 : 0};
        m_lastTop = stepRows(end, -(pageRows() - 1));
        m_lastTopValid = true;
    }
    return m_lastTop;
}

void PlainTextView::setTop(RowPlace top) {
    const RowPlace last = lastTop();
    if (isAbove(last.line, last.row, top.line, top.row))
        top = last;
    top.line = std::max<qint64>(0, top.line);
    top.row = std::max(0, top.row);
    if (top.line == m_topLine && top.row == m_topRow)
        return;
    m_topLine = top.line;
    m_topRow = top.row;
    // The bar counts lines, not rows. Were its signal let through, scrollContentsBy() would run
    // for a change already made here.
    const QSignalBlocker blocker(verticalScrollBar());
    verticalScrollBar()->setValue(int(std::min<qint64>(m_topLine, INT_MAX)));
    viewport()->update();
    emit scrolled();
}

// A quick test without layouts: each line takes at least one row, so a line more than pageRows()
// below the top cannot show. The extra line allows for a partly visible row at the bottom. True
// does not promise that the line is visible.
bool PlainTextView::mayBeInView(qint64 line) const {
    return line >= m_topLine && line <= m_topLine + pageRows();
}

int PlainTextView::rowTop(qint64 line) {
    // A line past the end counts as starting at the bottom edge, so updateLines() repaints the
    // empty area below the text too.
    if (line >= content().lineCount())
        return viewport()->height();
    return int(rowsBetween(RowPlace{m_topLine, m_topRow}, RowPlace{line, 0}) * rowHeight());
}

void PlainTextView::updateLines(qint64 first, qint64 last, bool toBottom) {
    if (first > m_topLine + pageRows() || (last < m_topLine && !toBottom))
        return;
    const int height = viewport()->height();
    // rowTop() is called just for lines near the view; for others the viewport's edge serves,
    // which saves counting rows across a long text.
    const int top = first <= m_topLine ? 0 : rowTop(first);
    const int bottom = toBottom || !mayBeInView(last + 1) ? height : rowTop(last + 1);
    if (bottom > top)
        viewport()->update(0, top, viewport()->width(), std::min(bottom, height) - top);
}

void PlainTextView::scrollToLine(qint64 line) {
    setTop(RowPlace{std::clamp<qint64>(line, 0, content().lineCount() - 1), 0});
}

void PlainTextView::scrollContentsBy(int dx, int dy) {
    Q_UNUSED(dx);
    // A bar position names a line, so dragging it shows that line from its first row. When the
    // value already equals m_topLine, the row within the line is kept.
    if (dy != 0 && verticalScrollBar()->value() != m_topLine) {
        m_topLine = verticalScrollBar()->value();
        m_topRow = 0;
        emit scrolled();
    }
    viewport()->update();
    // The caret's offset is the same, but its place on the screen has moved, which is what clients
    // following it need to hear.
    PlainTextAccessible::caretMoved(this, false);
}

void PlainTextView::updateScrollBars() {
    const RowPlace last = lastTop();
    {
        // Changing the range can change the value, and neither must come back as a scroll by the
        // user.
        const QSignalBlocker blocker(verticalScrollBar());
        verticalScrollBar()->setRange(0, int(std::min<qint64>(last.line, INT_MAX)));
        verticalScrollBar()->setPageStep(pageRows());
        verticalScrollBar()->setSingleStep(1);
        verticalScrollBar()->setValue(int(std::min<qint64>(m_topLine, INT_MAX)));
    }
    QScrollBar* bar = horizontalScrollBar();
    // Wrapped text needs no horizontal range. Otherwise it grows with the widest line laid out so
    // far: 1000 pixels of text in an 800 pixel viewport give 1000 + 8 + 2 - 800 = 210.
    const int width = m_layouts->wrapWidth() > 0 ? 0 : int(std::ceil(m_layouts->widestLine()));
    bar->setRange(0, std::max(0, width + 2 * kMargin + 2 - viewport()->width()));
    bar->setPageStep(viewport()->width());
    bar->setSingleStep(20);
}

void PlainTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_lastTopValid = false;
    updateWrapWidth();
    updateScrollBars();
    // A taller view moves the last possible top upwards, so the present top is passed through
    // setTop() to be limited again.
    setTop(RowPlace{m_topLine, m_topRow});
}

// Returns x within the line's layout, before the margin and horizontal scrolling that
// posFromChar() adds.
qreal PlainTextView::caretX(qint64 pos) {
    const qint64 line = content().lineOf(pos);
    const qint64 column = pos - content().lineStart(line);
    int at = int(column);
    // On the caret's line the layout holds the text being composed too.
    if (!m_preedit.isEmpty() && line == content().lineOf(m_position)) {
        // At the caret itself the input method's own cursor within the composed text decides;
        // positions behind it are pushed right by the whole composed text.
        const qint64 caretColumn = m_position - content().lineStart(line);
        if (pos == m_position)
            at += m_preeditCursor;
        else if (column > caretColumn)
            at += int(m_preedit.size());
    }
    QTextLayout* layout = layoutOf(line);
    QTextLine textLine = layout->lineForTextPosition(at);
    if (!textLine.isValid())
        textLine = layout->lineAt(layout->lineCount() - 1);
    return textLine.cursorToX(at);
}

// The result is in viewport coordinates and may lie outside the viewport, with a negative y for
// rows above the top.
QPoint PlainTextView::posFromChar(qint64 pos) {
    pos = content().snapped(pos);
    const RowPlace place = placeOf(pos);
    const qint64 rows = rowsBetween(RowPlace{m_topLine, m_topRow}, place);
    return QPoint(int(std::floor(caretX(pos))) + kMargin - xOffset(), int(rows * rowHeight()));
}

qint64 PlainTextView::charFromPos(QPoint point) {
    // Rounding down matters above the viewport: with 16 pixel rows, y = -1 is row -1, where
    // integer division would give 0.
    const int row = int(std::floor(double(point.y()) / rowHeight()));
    const RowPlace place = stepRows(RowPlace{m_topLine, m_topRow}, row);
    QTextLayout* layout = layoutOf(place.line);
    const QTextLine textLine = layout->lineAt(place.row);
    int column = textLine.xToCursor(point.x() - kMargin + xOffset());
    // Takes the composed text out of the column again. With the caret at column 5 and 3 characters
    // composed, layout column 7 gives max(5, 4) = 5, so a point inside the composition means the
    // caret, and column 10 gives 7.
    const qint64 caretColumn = m_position - content().lineStart(content().lineOf(m_position));
    if (!m_preedit.isEmpty() && place.line == content().lineOf(m_position) && column > caretColumn)
        column = int(std::max<qint64>(caretColumn, column - m_preedit.size()));
    return content().lineStart(place.line) + column;
}

qint64 PlainTextView::lineAt(int y) {
    const int row = int(std::floor(double(y) / rowHeight()));
    const RowPlace place = stepRows(RowPlace{m_topLine, m_topRow}, row);
    // stepRows() stops at the last row, so having got less far than asked means that y is below
    // the text.
    if (row > 0 && rowsBetween(RowPlace{m_topLine, m_topRow}, place) < row)
        return -1;
    return place.line;
}

int PlainTextView::lineTop(qint64 line) {
    line = std::clamp<qint64>(line, 0, content().lineCount() - 1);
    return int(rowsBetween(RowPlace{m_topLine, m_topRow}, RowPlace{line, 0}) * rowHeight());
}

QRect PlainTextView::caretRect() {
    // An empty rectangle for a caret far from the view avoids counting all the rows up to it.
    if (!mayBeInView(content().lineOf(m_position)))
        return QRect();
    const QPoint top = posFromChar(m_position);
    int width = 1;
    if (m_overwrite && m_position < content().length()) {
        const qint64 next = visualStep(m_position, true);
        // The block covers the character that typing would replace. At a line's end there is none
        // to measure, so it gets the width of a space.
        if (content().lineOf(next) == content().lineOf(m_position))
            width = std::max(1, posFromChar(next).x() - top.x());
        else
            width = QFontMetrics(font()).horizontalAdvance(QLatin1Char(' '));
    }
    return QRect(top, QSize(width, rowHeight()));
}

// Scrolls as little as needed vertically: a caret above the view goes to the top row, one below it
// to the last full row. With 20 rows to a page the new top is 19 rows above the caret.
void PlainTextView::ensureCaretVisible() {
    const RowPlace caret = placeOf(m_position);
    const RowPlace top{m_topLine, m_topRow};
    const int page = pageRows();
    // In the second test the line distance is compared first: that many lines are at least as many
    // rows, so a distant caret is recognised without counting them.
    if (isAbove(caret.line, caret.row, top.line, top.row)) {
        setTop(caret);
    } else if (caret.line - top.line >= page || rowsBetween(top, caret) >= page) {
        setTop(stepRows(caret, -(page - 1)));
    }
    // Horizontally: keep the caret inside the viewport, with a little room.
    if (m_layouts->wrapWidth() > 0)
        return;
    // caretX() lays out the caret's line, which may turn out wider than the scroll range allows.
    // The range is therefore renewed below before the bar is set, or the value would be cut off.
    // The caret then lands near the middle.
    const int x = int(caretX(m_position));
    const int visible = viewport()->width() - 2 * kMargin - 2;
    QScrollBar* bar = horizontalScrollBar();
    if (x > bar->value() + visible || x < bar->value()) {
        updateScrollBars();
        bar->setValue(std::max(0, x - visible / 2));
    }
}

qint64 PlainTextView::rowCount() {
    const qint64 rows = m_layouts->totalRows(content());
    // The total may rest on estimates. They are refined in the background, and rowsCounted() tells
    // callers when to ask again.
    countRowsLater();
    return rows;
}

bool PlainTextView::rowsExact() const {
    return !m_layouts->hasEstimates();
}

qint64 PlainTextView::firstVisibleRow() {
    return rowsBetween(RowPlace{0, 0}, RowPlace{m_topLine, m_topRow});
}

qint64 PlainTextView::rowOf(qint64 pos) {
    return rowsBetween(RowPlace{0, 0}, placeOf(content().snapped(pos)));
}

qint64 PlainTextView::rowStart(qint64 row) {
    // Negative rows count as 0, and rows past the end give the start of the last row.
    const RowPlace place = stepRows(RowPlace{0, 0}, std::max<qint64>(0, row));
    const qint64 start = content().lineStart(place.line);
    if (place.row == 0)
        return start;
    return start + layoutOf(place.line)->lineAt(place.row).textStart();
}

// --- Painting -------------------------------------------------------------

void PlainTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect clip = event->rect();
    painter.fillRect(clip, backgroundColor());
    // Remembered because painting lays out lines and can raise it.
    const qreal widest = m_layouts->widestLine();
    // Rows of the top line that are scrolled away start above the viewport: with m_topRow 2 and 16
    // pixel rows, y starts at -32 and the third row lands at 0.
    int y = -m_topRow * rowHeight();
    for (qint64 line = m_topLine; line < content().lineCount() && y < viewport()->height();
         ++line) {
        const int height = m_layouts->rows(content(), line) * rowHeight();
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1. Lines outside the
        // clip still advance y.
        if (y + height > clip.top() && y < clip.bottom() + 1)
            paintLine(painter, line, QPointF(kMargin - xOffset(), y), clip);
        y += height;
    }
    // Lines seen for the first time may widen the horizontal range.
    if (m_layouts->widestLine() > widest)
        QMetaObject::invokeMethod(
            this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
}

void PlainTextView::paintLine(QPainter& painter, qint64 line, QPointF origin, const QRect& clip) {
    QTextLayout* layout = layoutOf(line);
    const qint64 start = content().lineStart(line);
    const qint64 length = content().lineLength(line);
    const bool caretLine = content().lineOf(m_position) == line;
    const qint64 caretColumn = m_position - start;
    const QString preedit = caretLine ? m_preedit : QString();
    // Turns a span of the text into start and length within this line's layout. For a line of 10
    // characters starting at 100, the span 95 to 105 becomes 0 and 5; with 2 characters composed
    // at column 3 the length is 7, so the composed text is covered too.
    auto range = [&](qint64 from, qint64 to) {
        const int a = layoutColumn(std::max<qint64>(0, from - start), caretColumn, preedit);
        const int b = layoutColumn(std::min(length, to - start), caretColumn, preedit);
        return std::make_pair(a, b - a);
    };

    QList<QTextLayout::FormatRange> formats;
    for (const ColorRun& run : m_colors.within(start, length)) {
        QTextLayout::FormatRange format;
        std::tie(format.start, format.length) = range(run.start, run.end());
        format.format.setForeground(run.color);
        formats.append(format);
    }
    const bool showSelection = selectionLength() > 0 && !m_hideSelection;
    const qint64 selStart = selectionStart();
    const qint64 selEnd = selStart + selectionLength();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    // A selection may start right at the line's end. It then has no characters to highlight here
    // but still reaches the break marked below, so `<=` is needed. The selection's format is added
    // after the colour runs so that it prevails over them.
    if (showSelection && selStart <= start + length && selEnd > start) {
        QTextLayout::FormatRange format;
        std::tie(format.start, format.length) = range(selStart, selEnd);
        format.format.setBackground(palette().brush(group, QPalette::Highlight));
        format.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        formats.append(format);
        // A selected line break shows as a space-wide mark after the line.
        if (selEnd > start + length && line + 1 < content().lineCount()) {
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            // It starts a little inside the text's own highlight, which
            // ends on a rounded pixel, so that no gap shows between them.
            const qreal x = std::floor(origin.x() + last.naturalTextWidth()) - 2;
            const qreal space = QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
            painter.fillRect(QRectF(x, origin.y() + last.y(), space + 2, rowHeight()),
                             palette().brush(group, QPalette::Highlight));
        }
    }
    painter.setPen(textColor());
    layout->draw(&painter, origin, formats, clip);

    // While a drop caret shows where dragged text would land, the ordinary caret is hidden.
    if (caretLine && hasFocus() && m_caretOn && !m_readOnly && m_dropCaret < 0) {
        const int at = int(caretColumn) + (preedit.isEmpty() ? 0 : m_preeditCursor);
        const QRect caret = caretRect();
        if (m_overwrite && preedit.isEmpty()) {
            painter.save();
            QColor block = textColor();
            block.setAlpha(110);
            painter.fillRect(caret, block);
            painter.restore();
        } else {
            layout->drawCursor(&painter, origin, at, std::max(1, devicePixelRatio() >= 2 ? 2 : 1));
        }
    }
    if (m_dropCaret >= 0 && content().lineOf(m_dropCaret) == line)
        layout->drawCursor(&painter, origin, int(m_dropCaret - start), 1);
}

void PlainTextView::restartBlink() {
    // The caret is shown at once after each move, or it could vanish for half a cycle just as it
    // arrives.
    m_caretOn = true;
    // The flash time is a whole cycle of on and off, so the timer takes half: 1000 ms toggles
    // every 500. With 0 or less the timer stops and the caret stays on.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blinkTimer.start(flash / 2, this);
    else
        m_blinkTimer.stop();
}

void PlainTextView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretOn = !m_caretOn;
        // The repainted area is a pixel wider on both sides, since the drawn cursor can be thicker
        // than the rectangle.
        if (mayBeInView(content().lineOf(m_position)))
            viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == m_scrollTimer.timerId()) {
        autoScroll();
    } else if (event->timerId() == m_countTimer.timerId()) {
        // Slices short enough for typing to go on between them.
        if (!m_layouts->refineRows(content(), 8)) {
            // No estimates are left, so the idle timer ends here; countRowsLater() starts it again
            // when new ones appear.
            m_countTimer.stop();
            emit rowsCounted();
        }
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}
