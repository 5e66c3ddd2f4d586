// The user's input to PlainTextView: keys, mouse, clipboard, drag and drop,
// the input method and the context menu.
#include "PlainTextView.h"

#include "CaretRules.h"
#include "LineLayoutCache.h"
#include "ViewUndoStack.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// True when `event` is `key`, or one of the extra combinations every desktop
// knows (Ctrl+Y, Shift+Delete...) whatever the platform's key scheme says.
bool isKey(QKeyEvent* event, QKeySequence::StandardKey key,
           std::initializer_list<QKeyCombination> extra = {}) {
    if (event->matches(key))
        return true;
    // Keys on the number pad carry an extra modifier flag. It is dropped here so that Insert or
    // Delete on the pad equals the entries in `extra`, which are written without it.
    const QKeyCombination pressed = event->keyCombination();
    const QKeyCombination bare(pressed.keyboardModifiers() & ~Qt::KeypadModifier, pressed.key());
    return std::find(extra.begin(), extra.end(), bare) != extra.end();
}

// The clipboard holds line breaks as LF.
QString clipboardText(QString text) {
    // `text` is a by-value parameter, so the selection it came from is untouched. "a\r\nb" with
    // its 4 characters becomes "a\nb" with 3; a lone CR or LF stays as it is.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// --- Keys -----------------------------------------------------------------

bool PlainTextView::event(QEvent* event) {
    // Tab types a tab here rather than moving the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget's own event() would use Tab for the focus before keyPressEvent() saw it, hence
        // the check here. Shift+Tab, and Tab in a read-only view, still take that usual path.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier) && !m_readOnly) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys belong to the text, not to menu shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting a ShortcutOverride makes Qt send the key on as an ordinary key press instead
        // of firing a matching shortcut. The work itself is then done in keyPressEvent().
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
            key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Caret keys are tried first, then editing keys, then printable text. What is left goes to the
// base class, so a parent can still get keys the view has no use for.
void PlainTextView::keyPressEvent(QKeyEvent* event) {
    if (handleMoveKey(event) || handleEditKey(event)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // AltGr arrives as Ctrl+Alt on some desktops: it types.
    const bool command = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    // The test looks at a whole code point: a character outside the basic plane arrives as two
    // surrogates, and neither is printable by itself. Control characters such as Escape fail the
    // test and are not typed.
    const char32_t first = text.isEmpty() ? 0 : text.toUcs4().value(0);
    if (!text.isEmpty() && !command && (QChar::isPrint(first) || first == U'\t')) {
        // A read-only view still accepts the printable key, so it does not travel on to a parent
        // widget.
        if (!m_readOnly)
            typeText(text);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Returns true when the key was used. Copy and Select All stand before the read-only test because
// they leave the text alone; the branches after it change the text or the overwrite mode, so a new
// editing key belongs below that test.
bool PlainTextView::handleEditKey(QKeyEvent* event) {
    const Qt::Key key = Qt::Key(event->key());
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (isKey(event, QKeySequence::Copy, {Qt::CTRL | Qt::Key_Insert})) {
        copy();
    } else if (isKey(event, QKeySequence::SelectAll)) {
        selectAll();
    } else if (m_readOnly) {
        return false;
    } else if (isKey(event, QKeySequence::Undo)) {
        undo();
    } else if (isKey(event, QKeySequence::Redo,
                     {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z})) {
        redo();
    } else if (isKey(event, QKeySequence::Cut, {Qt::SHIFT | Qt::Key_Delete})) {
        cut();
    } else if (isKey(event, QKeySequence::Paste, {Qt::SHIFT | Qt::Key_Insert})) {
        paste();
    } else if (isKey(event, QKeySequence::DeleteStartOfWord, {Qt::CTRL | Qt::Key_Backspace})) {
        deleteBackward(true);
    } else if (isKey(event, QKeySequence::DeleteEndOfWord, {Qt::CTRL | Qt::Key_Delete})) {
        deleteForward(true);
    } else if (key == Qt::Key_Backspace && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        // Shift+Backspace counts as a plain Backspace, while plain Delete must come without
        // modifiers, as Shift+Delete has already been taken as Cut above.
        deleteBackward(false);
    } else if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        deleteForward(false);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
               (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        m_undo->cut();
        // The break goes in as CR LF, the two characters the buffer counts for it, and takes the
        // place of a selection if there is one.
        applyEdit(selectionStart(), selectionLength(), QStringLiteral("\r\n"), EditKind::Other);
    } else if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        setOverwriteMode(!m_overwrite);
    } else {
        return false;
    }
    return true;
}

bool PlainTextView::handleMoveKey(QKeyEvent* event) {
    using K = QKeySequence;
    // Pairs the key sequence that moves the caret with the one that makes the same move while
    // extending the selection. The switch below then needs just one case for both.
    struct Move {
        K::StandardKey move;
        K::StandardKey select;
    };
    static const Move moves[] = {
        {K::MoveToNextChar, K::SelectNextChar},
        {K::MoveToPreviousChar, K::SelectPreviousChar},
        {K::MoveToNextWord, K::SelectNextWord},
        {K::MoveToPreviousWord, K::SelectPreviousWord},
        {K::MoveToStartOfLine, K::SelectStartOfLine},
        {K::MoveToEndOfLine, K::SelectEndOfLine},
        {K::MoveToStartOfDocument, K::SelectStartOfDocument},
        {K::MoveToEndOfDocument, K::SelectEndOfDocument},
        {K::MoveToNextLine, K::SelectNextLine},
        {K::MoveToPreviousLine, K::SelectPreviousLine},
        {K::MoveToNextPage, K::SelectNextPage},
        {K::MoveToPreviousPage, K::SelectPreviousPage},
    };
    const Move* found = nullptr;
    bool extend = false;
    for (const Move& move : moves) {
        if (event->matches(move.move) || event->matches(move.select)) {
            found = &move;
            extend = event->matches(move.select);
            break;
        }
    }
    if (!found)
        return false;
    m_undo->cut();
    const qint64 pos = m_position;
    // With a selection, a plain step left or right goes to its edge instead of moving by a
    // character. With the anchor at 3 and the caret at 8, Right gives 8 and Left gives 3. The
    // other moves start from the caret.
    const bool collapse = !extend && m_anchor != m_position;
    switch (found->move) {
    case K::MoveToNextChar:
        moveCaret(collapse ? std::max(m_anchor, m_position) : visualStep(pos, true), extend);
        break;
    case K::MoveToPreviousChar:
        moveCaret(collapse ? std::min(m_anchor, m_position) : visualStep(pos, false), extend);
        break;
    case K::MoveToNextWord:
        moveCaret(CaretRules::nextWordStart(content(), pos), extend);
        break;
    case K::MoveToPreviousWord:
        moveCaret(CaretRules::previousWordStart(content(), pos), extend);
        break;
    case K::MoveToStartOfLine:
        moveCaret(rowEdge(pos, false), extend);
        break;
    case K::MoveToEndOfLine:
        moveCaret(rowEdge(pos, true), extend);
        break;
    case K::MoveToStartOfDocument:
        moveCaret(0, extend);
        break;
    case K::MoveToEndOfDocument:
        moveCaret(content().length(), extend);
        break;
    case K::MoveToNextLine:
    case K::MoveToPreviousLine: {
        const int rows = found->move == K::MoveToNextLine ? 1 : -1;
        // The last argument keeps m_preferredX, so a caret that passes through a short row returns
        // to its old column on the next long one.
        moveCaret(verticalStep(pos, rows), extend, true);
        break;
    }
    // Of the moves in the table, just the two page moves have no case of their own and arrive
    // here.
    default: {
        const int rows = (found->move == K::MoveToNextPage ? 1 : -1) * pageRows();
        const RowPlace top{m_topLine, m_topRow};
        // The target is worked out from the caret's old place, before the view scrolls. Scroll and
        // caret then both go by the same number of rows, for instance -30 for Page Up with 30 rows
        // to a page.
        const qint64 target = verticalStep(pos, rows);
        // The page scrolls with the caret, which keeps its place on screen.
        setTop(stepRows(top, rows));
        moveCaret(target, extend, true);
        break;
    }
    }
    if (extend)
        setPrimarySelection();
    return true;
}

// Gives the position one step away. The layout counts columns from the start of its line, so the
// position is turned into a column and the result back again. For a line starting at 100 with a
// letter and a combining accent, a step forward from 100 gives 102.
qint64 PlainTextView::visualStep(qint64 pos, bool forward) {
    const qint64 line = content().lineOf(pos);
    const qint64 start = content().lineStart(line);
    const qint64 column = pos - start;
    QTextLayout* layout = layoutOf(line);
    // At either end of the line the layout has nowhere further to go, so the step across the line
    // break is left to CaretRules.
    if (forward && column >= content().lineLength(line))
        return CaretRules::nextCodePoint(content(), pos);
    if (!forward && column == 0)
        return CaretRules::previousCodePoint(content(), pos);
    // Within the line, by whole characters as drawn (a letter with its marks).
    const int next = forward ? layout->nextCursorPosition(int(column))
                             : layout->previousCursorPosition(int(column));
    return start + next;
}

// Moves by visual rows towards a remembered x. A negative m_preferredX means none is set; it is
// then taken from the caret and kept for the following vertical steps, so they do not drift with
// the length of each row.
qint64 PlainTextView::verticalStep(qint64 pos, int rows) {
    if (m_preferredX < 0)
        m_preferredX = caretX(pos);
    const RowPlace from = placeOf(pos);
    const RowPlace to = stepRows(from, rows);
    // An unchanged place means stepRows() had no further row to give. An arrow key then leaves the
    // caret where it is.
    if (to.line == from.line && to.row == from.row) {
        // A page key at the first or last row goes to the text's start or end.
        if (std::abs(rows) > 1)
            return rows < 0 ? 0 : content().length();
        return pos;
    }
    // xToCursor() picks the position in the row nearest to the x, which is the row's end when the
    // row is shorter. It counts from the start of the line, so the line's start is added.
    const QTextLine textLine = layoutOf(to.line)->lineAt(to.row);
    return content().lineStart(to.line) + textLine.xToCursor(m_preferredX);
}

// Finds the start or end of the visual row holding `pos`, which is the whole line unless it is
// wrapped.
qint64 PlainTextView::rowEdge(qint64 pos, bool end) {
    const qint64 line = content().lineOf(pos);
    const qint64 start = content().lineStart(line);
    int row = 0;
    const QTextLine textLine = textLineAt(pos, &row);
    if (!end)
        return start + textLine.textStart();
    // Take a line starting at 200, wrapped into rows of 10 and 5 characters. The first row gives
    // 210, which is also where the second row starts, so one step back makes it 209. The second
    // row is the last, and its 215 stands.
    qint64 edge = start + textLine.textStart() + textLine.textLength();
    // The end of a wrapped row is before the break the wrap made, as the
    // next row starts at the same position.
    if (row + 1 < layoutOf(line)->lineCount())
        edge = visualStep(edge, false);
    return edge;
}

// Typed text replaces the selection, or in overwrite mode the next character as drawn: "x" typed
// at 1 in "abc" gives "axc". At the end of a line or of the text the length stays 0 and the text
// is inserted.
void PlainTextView::typeText(const QString& text) {
    qint64 start = selectionStart();
    qint64 length = selectionLength();
    // Overwrite replaces the character after the caret, never a line break.
    if (m_overwrite && length == 0 && start < content().length() &&
        content().at(start) != QLatin1Char('\r'))
        length = visualStep(start, true) - start;
    // Plain insertion skips the cut, so letters typed one after another reach the undo stack as an
    // unbroken series of Typing edits.
    if (length > 0)
        m_undo->cut();
    applyEdit(start, length, text, m_overwrite ? EditKind::Other : EditKind::Typing);
}

// A selection is what gets deleted, whether a character or a word was asked for.
void PlainTextView::deleteBackward(bool word) {
    if (selectionLength() > 0) {
        m_undo->cut();
        applyEdit(selectionStart(), selectionLength(), QString(), EditKind::Other);
        return;
    }
    // Backspace goes by code points, not by characters as drawn: after a letter with a combining
    // accent it takes the accent and leaves the letter. deleteForward() uses visualStep() and
    // takes both.
    const qint64 from = word ? CaretRules::previousWordStart(content(), m_position)
                             : CaretRules::previousCodePoint(content(), m_position);
    if (word)
        m_undo->cut();
    applyEdit(from, m_position - from, QString(), word ? EditKind::Other : EditKind::Backspace);
}

void PlainTextView::deleteForward(bool word) {
    if (selectionLength() > 0) {
        m_undo->cut();
        applyEdit(selectionStart(), selectionLength(), QString(), EditKind::Other);
        return;
    }
    const qint64 to =
        word ? CaretRules::nextWordStart(content(), m_position) : visualStep(m_position, true);
    if (word)
        m_undo->cut();
    // Single deletes pass their own kind, Delete here and Backspace in deleteBackward(), with no
    // cut before them. Word deletes count as Other and are cut off first.
    applyEdit(m_position, to - m_position, QString(), word ? EditKind::Other : EditKind::Delete);
}

// --- Clipboard ------------------------------------------------------------

void PlainTextView::copy() {
    // With nothing selected the clipboard keeps what it had.
    if (selectionLength() > 0)
        QGuiApplication::clipboard()->setText(clipboardText(selectedText()));
}

void PlainTextView::cut() {
    if (selectionLength() == 0 || m_readOnly)
        return;
    // The copy must come first, as it reads the selection that the edit then removes.
    copy();
    m_undo->cut();
    applyEdit(selectionStart(), selectionLength(), QString(), EditKind::Other);
}

void PlainTextView::paste() {
    if (m_readOnly)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    // Without this return, a clipboard holding no text, such as one with just an image, would
    // delete the selection, because insertText() puts even an empty string in its place.
    if (text.isEmpty())
        return;
    m_undo->cut();
    insertText(text);
}

bool PlainTextView::canPaste() const {
    return !m_readOnly && !QGuiApplication::clipboard()->text().isEmpty();
}

// Fills the separate selection clipboard that a middle click pastes from, on platforms that have
// one. An empty selection leaves its contents alone, so placing the caret does not wipe them.
void PlainTextView::setPrimarySelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && selectionLength() > 0)
        clipboard->setText(clipboardText(selectedText()), QClipboard::Selection);
}

// --- Mouse ----------------------------------------------------------------

bool PlainTextView::inSelection(qint64 pos) const {
    // The end is not part of the selection: for 5 to 8, positions 5, 6 and 7 are inside and 8 is
    // not.
    return selectionLength() > 0 && pos >= selectionStart() &&
           pos < selectionStart() + selectionLength();
}

void PlainTextView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const qint64 pos = charFromPos(point);
    m_undo->cut();
    // Asks the input method to hand over the text still being composed before the click moves the
    // caret away from it.
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!m_readOnly && clipboard->supportsSelection()) {
            const QString text = clipboard->text(QClipboard::Selection);
            // The selection is collapsed to the clicked place first, since insertText() would
            // otherwise replace the selected text instead of inserting at the click.
            setAnchorAndPosition(pos, pos);
            if (!text.isEmpty())
                insertText(text);
        }
        return;
    }
    // A right press ends here and leaves the selection alone, so the context menu can act on it.
    if (event->button() != Qt::LeftButton)
        return;
    // A press soon after a double-click, close to it, is the third click.
    const bool triple =
        m_clickCount == 2 &&
        event->timestamp() - m_lastClickTime <
            ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
        (point - m_lastClickPoint).manhattanLength() < QApplication::startDragDistance();
    // After a triple click the count is 3, not 2, so a fourth quick press starts again as a single
    // click.
    m_clickCount = triple ? 3 : 1;
    m_lastClickTime = event->timestamp();
    m_lastClickPoint = point;
    m_pressPoint = point;
    // -1 means there is no unit to select by, and selectTo() then works by single positions.
    m_wordAnchorStart = m_wordAnchorEnd = -1;
    m_selectLines = false;
    if (triple) {
        const qint64 line = content().lineOf(pos);
        m_selectLines = true;
        m_wordAnchorStart = content().lineStart(line);
        // The end is the start of the next line, so the break is selected too: a line of 8
        // characters from 40 gives 40 to 50.
        m_wordAnchorEnd = content().lineStart(line + 1);
        setAnchorAndPosition(m_wordAnchorStart, m_wordAnchorEnd);
        m_selecting = true;
    } else if (event->modifiers() & Qt::ShiftModifier) {
        moveCaret(pos, true);
        m_selecting = true;
    } else if (inSelection(pos)) {
        // A press inside the selection may begin a drag or be a plain click, so the selection has
        // to survive for now. mouseMoveEvent() starts the drag once the pointer has gone far
        // enough; otherwise mouseReleaseEvent() puts the caret at m_pressPos.
        m_mightDrag = true;
        m_pressPos = pos;
    } else {
        moveCaret(pos, false);
        m_selecting = true;
    }
}

// Qt sends this event in place of the second press. Other buttons are therefore passed on as
// ordinary presses, or quick middle clicks would lose every second paste.
void PlainTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    qint64 start = 0;
    qint64 end = 0;
    CaretRules::wordAround(content(), charFromPos(point), start, end);
    m_wordAnchorStart = start;
    m_wordAnchorEnd = end;
    m_selectLines = false;
    m_mightDrag = false;
    m_selecting = true;
    // The next press looks for this count, along with the time and point below, to recognise a
    // triple click.
    m_clickCount = 2;
    m_lastClickTime = event->timestamp();
    m_lastClickPoint = point;
    setAnchorAndPosition(start, end);
}

void PlainTextView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_mightDrag && (event->buttons() & Qt::LeftButton)) {
        if ((point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag runs, because startDrag() returns only when the drag is
            // over. A flag left set would let a later release collapse the selection.
            m_mightDrag = false;
            startDrag();
        }
        return;
    }
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept for autoScroll(), which has no mouse event to take a position from.
    m_dragPoint = point;
    // Outside the viewport a timer goes on scrolling every 50 ms even when the mouse rests. One
    // that is already running is not restarted, as steady movement would keep putting off its next
    // tick.
    if (viewport()->rect().contains(point))
        m_scrollTimer.stop();
    else if (!m_scrollTimer.isActive())
        m_scrollTimer.start(50, this);
    selectTo(charFromPos(point));
}

void PlainTextView::selectTo(qint64 pos) {
    if (m_wordAnchorStart < 0) {
        moveCaret(pos, true);
        return;
    }
    // After a double or triple click the selection grows by words or lines.
    qint64 start = pos;
    qint64 end = pos;
    if (m_selectLines) {
        start = content().lineStart(content().lineOf(pos));
        end = content().lineStart(content().lineOf(pos) + 1);
    } else {
        CaretRules::wordAround(content(), pos, start, end);
    }
    // The unit first clicked stays selected whichever way the drag goes, so the anchor changes
    // sides. With the word 10 to 15 clicked, dragging back to a word at 4 to 8 gives anchor 15 and
    // caret 4; dragging on to 20 to 26 gives anchor 10 and caret 26.
    if (start < m_wordAnchorStart)
        setAnchorAndPosition(m_wordAnchorEnd, start);
    else
        setAnchorAndPosition(m_wordAnchorStart, std::max(end, m_wordAnchorEnd));
}

void PlainTextView::autoScroll() {
    const QPoint point = m_dragPoint;
    if (!m_selecting || viewport()->rect().contains(point)) {
        m_scrollTimer.stop();
        return;
    }
    // Scrolls one row per call, before the selection is extended, so that the selection reaches
    // the row just brought into view.
    if (point.y() < 0)
        setTop(stepRows(RowPlace{m_topLine, m_topRow}, -1));
    else if (point.y() >= viewport()->height())
        setTop(stepRows(RowPlace{m_topLine, m_topRow}, 1));
    // The height is brought back inside the viewport so that a row on screen is hit: with a height
    // of 400, a y of 430 becomes 399. The x is left as it is.
    const QPoint inside(point.x(), std::clamp(point.y(), 0, viewport()->height() - 1));
    selectTo(charFromPos(inside));
}

void PlainTextView::mouseReleaseEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    m_scrollTimer.stop();
    if (m_mightDrag) {
        // A click inside the selection that did not drag places the caret.
        m_mightDrag = false;
        moveCaret(m_pressPos, false);
    }
    // The selection clipboard is filled once at the end of a mouse selection, not on each move,
    // which would copy the selected text again and again.
    if (m_selecting)
        setPrimarySelection();
    m_selecting = false;
}

void PlainTextView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const bool horizontal = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    if (horizontal) {
        QScrollBar* bar = horizontalScrollBar();
        // A sideways wheel gives its own x; with Shift held, an ordinary wheel's y is used
        // instead.
        const int amount = delta.x() != 0 ? delta.x() : delta.y();
        // A usual wheel notch is 120 units, so one notch moves the bar by three single steps.
        bar->setValue(bar->value() - amount * bar->singleStep() / 40);
    } else {
        // One notch away from the user is +120; at 3 lines per notch that makes -3 rows, towards
        // the start of the text.
        const int rows = -delta.y() * QApplication::wheelScrollLines() / 120;
        setTop(stepRows(RowPlace{m_topLine, m_topRow}, rows));
    }
    event->accept();
}

QMenu* PlainTextView::makeContextMenu() {
    auto* menu = new QMenu(this);
    // popup() returns while the menu is still open, so the menu cannot be deleted by the caller
    // and deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = selectionLength() > 0;
    auto add = [&](const QString& text, bool enabled, void (PlainTextView::*slot)()) {
        QAction* action = menu->addAction(text, this, slot);
        action->setEnabled(enabled);
    };
    add(tr("&Undo"), !m_readOnly && canUndo(), &PlainTextView::undo);
    add(tr("&Redo"), !m_readOnly && canRedo(), &PlainTextView::redo);
    menu->addSeparator();
    add(tr("Cu&t"), !m_readOnly && selected, &PlainTextView::cut);
    add(tr("&Copy"), selected, &PlainTextView::copy);
    add(tr("&Paste"), canPaste(), &PlainTextView::paste);
    // Inserting an empty string over the selection deletes it. A lambda is needed because `add`
    // takes slots without arguments.
    QAction* remove = menu->addAction(tr("Delete"), this, [this] { insertText(QString()); });
    remove->setEnabled(!m_readOnly && selected);
    menu->addSeparator();
    add(tr("Select All"), !content().isEmpty(), &PlainTextView::selectAll);
    return menu;
}

void PlainTextView::contextMenuEvent(QContextMenuEvent* event) {
    makeContextMenu()->popup(event->globalPos());
}

// --- Drag and drop --------------------------------------------------------

QMimeData* PlainTextView::mimeForSelection() const {
    // The caller owns the result; startDrag() hands it to the QDrag, which takes it over.
    auto* mime = new QMimeData;
    mime->setText(clipboardText(selectedText()));
    return mime;
}

void PlainTextView::startDrag() {
    // The view itself is the drag's source. dragMoveEvent() and dropEvent() compare against it to
    // tell a drag of the view's own text from a foreign one.
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeForSelection());
    // The range is noted before exec(), which handles events until the drop is done, and is the
    // range removed afterwards.
    const qint64 start = selectionStart();
    const qint64 length = selectionLength();
    m_dropCaret = -1;
    // A read-only text lends a copy of its selection.
    const Qt::DropActions actions = m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    const Qt::DropAction action = drag->exec(actions, m_readOnly ? Qt::CopyAction : Qt::MoveAction);
    // A move to another widget takes the text away here; a move inside this
    // view was done by the drop.
    if (action == Qt::MoveAction && drag->target() != viewport() && !m_readOnly) {
        m_undo->cut();
        applyEdit(start, length, QString(), EditKind::Other);
    }
}

void PlainTextView::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    // Files are welcome even in a read-only view, since dropping them emits filesDropped() and
    // does not edit the text.
    if (mime->hasUrls() || (!m_readOnly && mime->hasText()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlainTextView::dragMoveEvent(QDragMoveEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    if (m_readOnly || !mime->hasText()) {
        event->ignore();
        return;
    }
    m_dropCaret = charFromPos(event->position().toPoint());
    viewport()->update();
    const bool copy = event->modifiers() & Qt::ControlModifier;
    // The view's own text moves unless Ctrl is held. Text from elsewhere is copied, so its source
    // keeps it.
    event->setDropAction(event->source() == this && !copy ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void PlainTextView::dragLeaveEvent(QDragLeaveEvent* event) {
    Q_UNUSED(event);
    m_dropCaret = -1;
    viewport()->update();
}

void PlainTextView::dropEvent(QDropEvent* event) {
    m_dropCaret = -1;
    viewport()->update();
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        // File paths win over any text in the same drag. If no URL is a local file, as with a web
        // link, the drop goes on below as text.
        if (!paths.isEmpty()) {
            event->acceptProposedAction();
            emit filesDropped(paths);
            return;
        }
    }
    if (m_readOnly || !mime->hasText()) {
        event->ignore();
        return;
    }
    qint64 pos = charFromPos(event->position().toPoint());
    const bool move = event->source() == this && !(event->modifiers() & Qt::ControlModifier);
    // Both ends count, as text dropped at its own start or end would land where it already is. The
    // drop is still accepted as a move, and startDrag() removes nothing because the target was
    // this viewport.
    if (move && pos >= selectionStart() && pos <= selectionStart() + selectionLength()) {
        // Dropped onto itself: nothing moves.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    m_undo->cut();
    // The group makes the removal and the insertion of a move one undo step.
    beginEditGroup();
    if (move) {
        const qint64 start = selectionStart();
        const qint64 length = selectionLength();
        const QString text = selectedText();
        // Removing the text shifts what follows it, so a later target moves back: 5 characters
        // taken from 10 and dropped at 30 go in at 25, while a target of 4 stays 4. The text was
        // read above, before this removal.
        applyEdit(start, length, QString(), EditKind::Other);
        if (pos > start)
            pos -= length;
        applyEdit(pos, 0, text, EditKind::Other);
        setSelection(pos, text.size());
    } else {
        // The inserted length is measured by how much the content grew. The size of the dropped
        // string may differ: "a\nb" has 3 characters, but a line break counts as two in the
        // buffer.
        const qint64 before = content().length();
        applyEdit(pos, 0, mime->text(), EditKind::Other);
        setSelection(pos, content().length() - before);
    }
    endEditGroup();
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    activateWindow();
    setFocus(Qt::MouseFocusReason);
}

// --- Focus ----------------------------------------------------------------

void PlainTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void PlainTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Without the focus the blink timer has nothing to do; focusInEvent() gets the blinking going
    // again through restartBlink().
    m_blinkTimer.stop();
    viewport()->update();
}

// --- Input method ---------------------------------------------------------

void PlainTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // Finished text is put in before the new composition is set up, so the composition is placed
    // at the caret the edit leaves behind.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qint64 start = selectionStart();
        qint64 length = selectionLength();
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            // The replacement start is relative to the caret: with the caret at 10, a start of -2
            // and a length of 2 replace positions 8 and 9. It takes precedence over the selection
            // and cannot go before the text's start.
            start = std::max<qint64>(0, m_position + event->replacementStart());
            length = event->replacementLength();
        }
        m_undo->cut();
        m_preedit.clear();
        // The old composition is taken out of the layouts before the edit, as its line and column
        // may no longer fit afterwards.
        m_layouts->setPreedit(-1, 0, QString(), {});
        applyEdit(start, length, event->commitString(), EditKind::Other);
    }
    // Text being composed lives in the layout, not in the buffer, so it makes no undo step and
    // emits no contentsChanged().
    m_preedit = event->preeditString();
    // The cursor sits at the end of the composition unless a Cursor attribute below says
    // otherwise.
    m_preeditCursor = int(m_preedit.size());
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty()) {
            setAnchorAndPosition(attribute.start, attribute.start + attribute.length);
        }
    }
    // A composition that comes without usable formats is underlined, so it can be told from text
    // already entered.
    if (!m_preedit.isEmpty() && formats.isEmpty()) {
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        formats.append({0, int(m_preedit.size()), underline});
    }
    const qint64 line = content().lineOf(m_position);
    // The composition is placed by column: a caret at 105 in a line starting at 100 gives 5. An
    // empty string is passed too, which replaces whatever was being composed before.
    m_layouts->setPreedit(line, int(m_position - content().lineStart(line)), m_preedit, formats);
    ensureCaretVisible();
    viewport()->update();
    event->accept();
}

QVariant PlainTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // caretRect() is not const, while this Qt override has to be.
    auto* self = const_cast<PlainTextView*>(this);
    const TextContent& text = content();
    const qint64 line = text.lineOf(m_position);
    const qint64 lineStart = text.lineStart(line);
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        // caretRect() answers in viewport pixels; the shift turns them into the widget's own
        // coordinates.
        return QRectF(self->caretRect().translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        // The input method is shown the caret's line as its surrounding text, so positions count
        // from the start of that line.
        return int(m_position - lineStart);
    case Qt::ImAnchorPosition:
        // An anchor on another line is drawn to the nearest end of this one: for a line from 100
        // to 120, an anchor at 60 reports 0 and one at 150 reports 20.
        return int(std::clamp(m_anchor, lineStart, lineStart + text.lineLength(line)) - lineStart);
    case Qt::ImSurroundingText:
        return text.lineText(line);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImTextBeforeCursor:
        return text.text(lineStart, m_position - lineStart);
    case Qt::ImTextAfterCursor:
        return text.text(m_position, lineStart + text.lineLength(line) - m_position);
    case Qt::ImAbsolutePosition:
        // Unlike the cursor position above, this one counts from the start of the whole text.
        return m_position;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
