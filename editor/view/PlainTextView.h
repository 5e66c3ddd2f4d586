#pragma once

#include "ColorRuns.h"
#include "TextBuffer.h"
#include "ViewUndoStack.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QPoint>

#include <memory>

class LineLayoutCache;
class QMenu;
class QMimeData;
class QTextLayout;
class QTextLine;

// A plain-text editing widget over a TextBuffer that lays out and paints only
// the lines in view, so a file of millions of lines opens, scrolls and edits
// at the cost of what is shown.
//
// Positions are the buffer's LOGICAL ones: every line break is CR LF (two
// characters), everything else counts in UTF-16 code units, and a position
// inside a CR LF means its start. Every edit goes through the view
// (replace(), replaceRanges(), restore(), the keys, the mouse, the clipboard,
// the input method) so its caches, colour runs and undo history follow it;
// each one emits contentsChanged() with the span it changed.
//
// The editing keys (Ctrl+Z, Ctrl+Y, Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A) are the
// view's own while it has the focus: it claims them before menu shortcuts,
// as Qt's text widgets do.
//
// Vertical scrolling counts lines: the scroll bar's value is the first line
// in view, and a wrapped line may be shown from one of its later rows. Exact
// visual row counts lay out every line and are made only on request
// (rowCount(), firstVisibleRow()).
class PlainTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class WrapMode { NoWrap, WidgetWidth, FixedWidth };

    explicit PlainTextView(QWidget* parent = nullptr);
    ~PlainTextView() override;

    // The text. setBuffer(), load() and setPlainText() start afresh: caret
    // at 0, no undo history, no colour runs.
    const TextBuffer& buffer() const { return m_buffer; }
    const TextContent& content() const { return m_buffer.content(); }
    void setBuffer(TextBuffer&& buffer);
    bool load(const QString& path, QString* error = nullptr);
    void setPlainText(const QString& text);

    // Edits, each one undo step (or part of an open group). The caret goes
    // after the inserted text.
    void replace(qint64 pos, qint64 len, const QString& text);
    void replaceRanges(const QList<qint64>& starts, qint64 len, const QString& text);
    // Puts `text` in place of the selection.
    void insertText(const QString& text);
    // Makes `content` the text, as one undoable step without colour runs;
    // the caret stays where it was as far as the new text allows.
    void restore(const TextContent& content);
    // Makes `content` the text when it is this text with the `removed`
    // characters at `pos` replaced by `added` others (an earlier snapshot of
    // it, say): one undoable step that costs the span's lines, not the text.
    // The caret goes after the span; colour runs move as for an edit.
    void restoreSpan(const TextContent& content, qint64 pos, qint64 removed, qint64 added);

    // Undo and redo of the view's own history. Edits between beginEditGroup()
    // and endEditGroup() (which nest) make one step.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    void beginEditGroup();
    void endEditGroup();
    void clearUndo();

    // Caret and selection: the anchor stays, the position moves.
    qint64 anchor() const { return m_anchor; }
    qint64 position() const { return m_position; }
    qint64 selectionStart() const { return std::min(m_anchor, m_position); }
    qint64 selectionLength() const { return std::abs(m_position - m_anchor); }
    QString selectedText() const;
    void setSelection(qint64 start, qint64 length);
    // Places the anchor and the caret, each snapped to the text.
    void setAnchorAndPosition(qint64 anchor, qint64 position);
    void selectAll();
    // Hides the selection's highlight (the selection stays).
    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);
    bool overwriteMode() const { return m_overwrite; }
    void setOverwriteMode(bool overwrite);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // Clipboard.
    void cut();
    void copy();
    void paste();
    bool canPaste() const;

    // Look: the font is the widget's font. Tab stops every `pixels` (until
    // set, every 8 spaces of the font).
    void setTabDistance(qreal pixels);
    qreal tabDistance() const;
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    QColor textColor() const;
    void setTextColor(const QColor& color);
    WrapMode wrapMode() const { return m_wrapMode; }
    // `fixedWidth` in pixels, for WrapMode::FixedWidth.
    void setWrapMode(WrapMode mode, int fixedWidth = 0);

    // Foreground colours over stretches of the text; they move with edits.
    void setColorRuns(const QList<ColorRun>& runs);
    void setColorRun(qint64 start, qint64 length, const QColor& color);
    const QList<ColorRun>& colorRuns() const;
    void clearColorRuns();

    // Geometry, in viewport pixels. posFromChar gives the top left of the
    // caret at `pos`; charFromPos the position nearest to `point`.
    QPoint posFromChar(qint64 pos);
    qint64 charFromPos(QPoint point);
    // The line shown at height `y`, and the top of line `line` (both may lie
    // outside the viewport); -1 past the last line. When wrapping, these and
    // posFromChar() lay out the lines between the first in view and theirs.
    qint64 lineAt(int y);
    int lineTop(qint64 line);
    int rowHeight() const;
    qint64 firstVisibleLine() const { return m_topLine; }
    // The row of the first visible line shown at the top (0 unless wrapped).
    int firstLineRowOffset() const { return m_topRow; }
    // Scrolls so that line `line` is the first in view.
    void scrollToLine(qint64 line);
    void ensureCaretVisible();
    // Visual rows of the whole text, and of the text above the viewport.
    // When wrapping, lines that surely fit take one row; the rows of the
    // others are estimated at first and counted exactly a slice at a time
    // while the view is idle (rowsCounted() when done).
    qint64 rowCount();
    bool rowsExact() const;
    qint64 firstVisibleRow();
    // The visual row holding `pos`, and where row `row` starts (clamped to
    // the rows there are); both lay out every line before theirs when wrapping.
    qint64 rowOf(qint64 pos);
    qint64 rowStart(qint64 row);
    // The caret rectangle in viewport pixels; empty when the caret's line is
    // out of view.
    QRect caretRect();

    // Layouts made since the view was created (tests, benchmarks).
    qint64 layoutsMade() const;

signals:
    void contentsChanged(qint64 pos, qint64 removed, qint64 added);
    void selectionChanged();
    void cursorPositionChanged();
    void scrolled();
    void filesDropped(const QStringList& paths);
    void overwriteModeChanged(bool overwrite);
    // Every line's rows are counted exactly again after some were estimated.
    void rowsCounted();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    using EditKind = ViewUndoStack::Kind;
    // A place on screen: a line and one of its rows.
    struct RowPlace {
        qint64 line = 0;
        int row = 0;
    };

    // Editing core.
    void applyEdit(qint64 pos, qint64 removed, const QString& text, EditKind kind);
    void commitEdit(const TextContent& after, const ChangeSpan& change, EditKind kind);
    // Makes `content` the text, `change` away from the current one, with the
    // caret and anchor placed after it; repaints and tells of both.
    void applyContent(const TextContent& content, const ChangeSpan& change, qint64 anchor,
                      qint64 position);
    void typeText(const QString& text);
    void deleteBackward(bool word);
    void deleteForward(bool word);
    void moveCaret(qint64 pos, bool extend, bool keepPreferredX = false);
    void selectionMoved(qint64 oldAnchor, qint64 oldPosition);
    void undoOrRedo(bool redo);

    // Keys.
    bool handleEditKey(QKeyEvent* event);
    bool handleMoveKey(QKeyEvent* event);
    qint64 visualStep(qint64 pos, bool forward);
    qint64 verticalStep(qint64 pos, int rows);
    qint64 rowEdge(qint64 pos, bool end);
    int pageRows() const;

    // Layout and geometry.
    QTextLayout* layoutOf(qint64 line);
    QTextLine textLineAt(qint64 pos, int* row = nullptr);
    RowPlace placeOf(qint64 pos);
    RowPlace stepRows(RowPlace place, qint64 rows);
    qint64 rowsBetween(RowPlace from, RowPlace to);
    void countRowsLater();
    RowPlace lastTop();
    void setTop(RowPlace top);
    // Whether line `line` may show: it lies within a page after the first.
    bool mayBeInView(qint64 line) const;
    // The top of line `line` in viewport pixels, for a line that may show.
    int rowTop(qint64 line);
    // Repaints lines [first, last] where they show, and with `toBottom` all below.
    void updateLines(qint64 first, qint64 last, bool toBottom);
    void updateScrollBars();
    void updateWrapWidth();
    int xOffset() const;
    qreal caretX(qint64 pos);

    // Painting.
    void paintLine(QPainter& painter, qint64 line, QPointF origin, const QRect& clip);
    void restartBlink();

    // Mouse, clipboard, drag and drop.
    QMimeData* mimeForSelection() const;
    void setPrimarySelection();
    bool inSelection(qint64 pos) const;
    void startDrag();
    void autoScroll();
    // Extends a mouse selection to `pos`, by words or lines after a double
    // or triple click.
    void selectTo(qint64 pos);
    QMenu* makeContextMenu();

    TextBuffer m_buffer;
    std::unique_ptr<LineLayoutCache> m_layouts;
    std::unique_ptr<ViewUndoStack> m_undo;
    ColorRuns m_colors;
    qint64 m_anchor = 0;
    qint64 m_position = 0;
    qreal m_preferredX = -1;
    qint64 m_topLine = 0;
    int m_topRow = 0;
    bool m_lastTopValid = false;
    RowPlace m_lastTop;
    WrapMode m_wrapMode = WrapMode::NoWrap;
    int m_fixedWrapWidth = 0;
    bool m_overwrite = false;
    bool m_readOnly = false;
    bool m_hideSelection = false;
    QColor m_background;
    QColor m_foreground;
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_caretOn = true;
    QBasicTimer m_blinkTimer;
    QBasicTimer m_scrollTimer;
    QBasicTimer m_dragTimer;
    QBasicTimer m_countTimer; // counts estimated rows exactly while idle
    QPoint m_pressPoint;
    QPoint m_dragPoint; // where a selecting drag last was, for auto-scrolling
    qint64 m_pressPos = -1;
    bool m_mightDrag = false;
    bool m_selecting = false;
    int m_clickCount = 0;
    QPoint m_lastClickPoint;
    qint64 m_lastClickTime = 0;
    qint64 m_dropCaret = -1;
    // The unit a double or triple click selects by while dragging.
    qint64 m_wordAnchorStart = -1;
    qint64 m_wordAnchorEnd = -1;
    bool m_selectLines = false;
};
