/*
 * Runs the plain-text side of a RichTextBox: it wraps a PlainTextView, keeps colour marks that can
 * be taken back, and turns the view's signals into the owner's Change and SelChange. An edit
 * arrives in onContentsChanged, noteChange merges it into the pending range, and finishChange
 * writes that range to m_lastChange, with colour spans where undo needs them. Editing methods such
 * as setSelText open an Operation first, so several or nested edits end in one Change. Positions
 * count a line break as two characters.
 */
#include "PlainTextBox.h"

#include "ContentSearch.h"
#include "FormattedSpan.h"
#include "PlainTextView.h"
#include "RichTextBox.h"
#include "TextBuffer.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The colour meaning "none of its own" in the lists of colours text had.
const QColor NoColor = QColor(Qt::transparent);

// The runs of a sorted list that touch [start, start + length), clipped to it
// and counted from `start`.
QList<ColorRun> runsWithin(const QList<ColorRun>& runs, qint64 start, qint64 length) {
    // The runs must be sorted and must not overlap, since the search is binary: it finds the first
    // run ending after `start`. A run over [4, 10) seen through start 6 and length 10 comes back
    // as start 0, length 4.
    QList<ColorRun> found;
    const qint64 end = start + length;
    auto it = std::upper_bound(runs.cbegin(), runs.cend(), start,
                               [](qint64 p, const ColorRun& run) { return p < run.end(); });
    for (; it != runs.cend() && it->start < end; ++it) {
        const qint64 from = std::max(start, it->start);
        const qint64 to = std::min(end, it->end());
        found.append(ColorRun{from - start, to - from, it->color});
    }
    return found;
}

// The colour of the character at `pos` (invalid when it has none).
QColor colorAt(const QList<ColorRun>& runs, qint64 pos) {
    const QList<ColorRun> here = runsWithin(runs, pos, 1);
    return here.isEmpty() ? QColor() : here.first().color;
}

// Stretches of one colour within [from, to), cut at line breaks, which
// stay out of them: {start, length, colour}.
QList<ColorRun> colorStretches(const TextContent& text, const QList<ColorRun>& runs, qint64 from,
                               qint64 to) {
    // First the gaps between the runs are filled with stretches of invalid colour, so that [from,
    // to) is covered completely; then the result is cut line by line.
    QList<ColorRun> stretches;
    qint64 pos = from;
    for (const ColorRun& run : runsWithin(runs, from, to - from)) {
        // runsWithin counts from `from`, hence the sum to get back to text positions.
        if (run.start + from > pos)
            stretches.append(ColorRun{pos, run.start + from - pos, QColor()});
        stretches.append(ColorRun{run.start + from, run.length, run.color});
        pos = run.start + from + run.length;
    }
    if (pos < to)
        stretches.append(ColorRun{pos, to - pos, QColor()});
    QList<ColorRun> lines;
    for (const ColorRun& stretch : stretches) {
        qint64 at = stretch.start;
        while (at < stretch.end()) {
            const qint64 line = text.lineOf(at);
            const qint64 lineEnd =
                std::min(stretch.end(), text.lineStart(line) + text.lineLength(line));
            if (lineEnd > at)
                lines.append(ColorRun{at, lineEnd - at, stretch.color});
            // A break takes two characters. With a stretch over [0, 10) and a first line of 3
            // characters, [0, 3) is kept and the next piece begins at 5. The at + 1 keeps the loop
            // moving when a stretch begins inside a break.
            at = std::max(lineEnd + 2, at + 1); // past the break
        }
    }
    return lines;
}

} // namespace

// Scope guard that holds back Change and SelChange while a method works. m_group counts the open
// guards; when the last one closes, a pending change is finished first, then Change is emitted,
// then the selection is compared. By that time m_lastChange already describes the whole operation
// to whoever handles Change.
class PlainTextBox::Operation {
public:
    explicit Operation(PlainTextBox* box) : m_box(box) { ++m_box->m_group; }
    ~Operation() {
        // An operation inside another makes its change part of the outer one.
        if (m_force)
            m_box->m_changePending = true;
        if (--m_box->m_group > 0)
            return;
        if (m_box->m_changePending) {
            // Cleared before the signal goes out: a handler that opens an Operation of its own
            // would otherwise report this change a second time.
            m_box->m_changePending = false;
            m_box->finishChange();
            emit m_box->q->Change();
        }
        m_box->checkSelChange();
    }
    // Makes Change come even if the view reports no edit, as for a new font or typing colour.
    void forceChange() { m_force = true; }

private:
    PlainTextBox* m_box;
    bool m_force = false;
};

PlainTextBox::PlainTextBox(RichTextBox* owner) : q(owner) {
    m_view = new PlainTextView;
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_view, &PlainTextView::contentsChanged, this,
            [this](qint64 pos, qint64 removed, qint64 added) {
                onContentsChanged(pos, removed, added);
            });
    connect(m_view, &PlainTextView::selectionChanged, this, [this] { checkSelChange(); });
    connect(m_view, &PlainTextView::cursorPositionChanged, this, [this] { checkSelChange(); });
    connect(m_view, &PlainTextView::scrolled, q, &RichTextBox::Scroll);
    // Line numbers shown in the status bar and the gutter count rows: they
    // are shown again once estimated rows are counted exactly.
    connect(m_view, &PlainTextView::rowsCounted, q, &RichTextBox::SelChange);
    connect(m_view, &PlainTextView::filesDropped, q,
            [this](const QStringList& files) { emit q->OLEDragDrop(files); });
}

PlainTextBox::~PlainTextBox() {
    // Cut before the delete, so that signals sent while the view is torn down no longer reach this
    // object or its owner.
    disconnect(m_view, nullptr, this, nullptr);
    disconnect(m_view, nullptr, q, nullptr);
    delete m_view.data();
}

const TextContent& PlainTextBox::content() const {
    return m_view->content();
}

// --- Change notifications ----------------------------------------------------

void PlainTextBox::onContentsChanged(qint64 pos, qint64 removed, qint64 added) {
    // The marks hold text positions and must follow each edit, or restoreColors would recolour the
    // wrong characters.
    m_marks.edited(pos, removed, added);
    // The colour chosen at an empty caret applies to a pure insertion at exactly that place. Any
    // edit uses it up, because the position is reset below.
    if (m_typingColorAt == pos && removed == 0 && added > 0) {
        m_view->setColorRun(pos, added, m_typingColor);
        m_colorsTouched = true;
    }
    m_typingColorAt = -1;
    // Comes after the view has changed its text: noteChange works out the old length from the new
    // one.
    noteChange(int(pos), int(removed), int(added));
    if (m_group > 0) {
        m_changePending = true;
        return;
    }
    finishChange();
    emit q->Change();
    checkSelChange();
}

// Widens the pending change to cover the edit of [pos, pos + removed), now
// [pos, pos + added).
void PlainTextBox::noteChange(int pos, int removed, int added) {
    // The pending change is kept as the untouched characters before it (head) and after it (tail),
    // which stay valid while the middle grows or shrinks. Take 10 characters: replacing 1 by 3 at
    // position 2 gives head 2 and tail 7. Inserting 1 at position 8 of the resulting 12 lowers the
    // tail to 4. finishChange then reports 10 - 2 - 4 = 4 characters removed and 13 - 2 - 4 = 7
    // inserted, starting at 2.
    const int newLength = int(content().length());
    const int oldLength = newLength - added + removed;
    const int tail = newLength - (pos + added);
    if (!m_changing) {
        m_changing = true;
        m_changeHead = pos;
        m_changeTail = oldLength - (pos + removed);
        m_changeOldLength = oldLength;
    }
    m_changeHead = std::min(m_changeHead, pos);
    // Head and tail together must not exceed the old text, or the removed length would become
    // negative.
    m_changeTail = std::max(0, std::min({m_changeTail, tail, m_changeOldLength - m_changeHead}));
}

void PlainTextBox::finishChange() {
    UndoElement& c = m_lastChange;
    c.Before.reset();
    c.After.reset();
    const QList<ColorRun>& colors = m_view->colorRuns();
    if (!m_changing) {
        // No range was noted, as after setFont: the change is an empty one at the selection.
        c.ChangeStart = selStart();
        c.ChangeRemoved = c.ChangeInserted = 0;
    } else {
        const int newLength = int(content().length());
        // The same limit for the new text, which may be shorter than the old one.
        m_changeTail = std::min(m_changeTail, newLength - m_changeHead);
        c.ChangeStart = m_changeHead;
        c.ChangeRemoved = m_changeOldLength - m_changeHead - m_changeTail;
        c.ChangeInserted = newLength - m_changeHead - m_changeTail;
    }
    // Colours need the spans for an exact undo; plain text alone does not.
    if (m_colorsTouched || !m_colorsBefore.isEmpty() || !colors.isEmpty() ||
        !m_marksBefore.isEmpty() || !m_marks.isEmpty()) {
        // The old colours are gone from the view by now, so they come from the copies taken when
        // the previous change was finished. The new ones are read live by span.
        auto before = std::make_shared<FormattedSpan>();
        before->plain = true;
        before->length = c.ChangeRemoved;
        before->colors = runsWithin(m_colorsBefore, c.ChangeStart, c.ChangeRemoved);
        before->marks = runsWithin(m_marksBefore, c.ChangeStart, c.ChangeRemoved);
        c.Before = before;
        c.After = span(c.ChangeStart, c.ChangeInserted);
    }
    if (m_replacedSpan) {
        // A span handed over through replacing takes the place of the one built above. Moving it
        // out empties the member, so it serves a single change.
        c.Before = std::move(m_replacedSpan);
        c.After = span(c.ChangeStart, c.ChangeInserted);
    }
    m_changing = false;
    m_colorsTouched = false;
    // These copies are the "before" side of the next change and must be taken after this one has
    // been worked out.
    m_textBefore = content();
    m_colorsBefore = colors;
    m_marksBefore = m_marks.runs();
}

void PlainTextBox::checkSelChange() {
    if (m_group > 0)
        return;
    // The typing colour is dropped as soon as the caret leaves its place or something is selected,
    // even when no SelChange follows.
    const int start = selStart(), length = selLength();
    if (length > 0 || start != m_typingColorAt)
        m_typingColorAt = -1;
    if (start == m_lastSelStart && length == m_lastSelLength)
        return;
    // Stored before the signal, so a handler that leads back here finds nothing new and the signal
    // does not repeat.
    m_lastSelStart = start;
    m_lastSelLength = length;
    emit q->SelChange();
}

std::shared_ptr<FormattedSpan> PlainTextBox::span(int start, int length) const {
    auto kept = std::make_shared<FormattedSpan>();
    kept->plain = true;
    kept->length = length;
    kept->colors = runsWithin(m_view->colorRuns(), start, length);
    kept->marks = runsWithin(m_marks.runs(), start, length);
    return kept;
}

// --- Text ----------------------------------------------------------------------

void PlainTextBox::setText(const QString& text) {
    TextBuffer buffer;
    // The new text takes over the format of the buffer it replaces.
    buffer.setFormat(m_view->buffer().format());
    buffer.setText(text);
    setBuffer(std::move(buffer));
}

void PlainTextBox::setBuffer(TextBuffer&& buffer) {
    Operation operation(this);
    const int oldLength = int(content().length());
    // Asked before the view gets the new buffer, while the old runs are still there to be seen.
    m_colorsTouched = !m_view->colorRuns().isEmpty();
    m_view->setBuffer(std::move(buffer));
    m_marks.clear();
    m_typingColorAt = -1;
    // The whole text changed, whatever the view reported.
    m_changing = true;
    // Head and tail of 0 make the old text count as removed and the new one as inserted in full. A
    // length given to replacing stands in for the old length once; -1 means none was given.
    m_changeHead = m_changeTail = 0;
    m_changeOldLength = m_replacedLength >= 0 ? m_replacedLength : oldLength;
    m_replacedLength = -1;
    operation.forceChange();
}

// Call it right before the text is replaced: setBuffer takes the length, but the next change to
// finish takes the span, whichever change that is.
void PlainTextBox::replacing(int length, std::shared_ptr<const FormattedSpan> before) {
    m_replacedLength = length;
    m_replacedSpan = std::move(before);
}

void PlainTextBox::clear() {
    // With the view's signals blocked, emptying the box raises neither Change nor SelChange and
    // leaves no change to finish. The bookkeeping the signals would have done is therefore set by
    // hand below.
    const QSignalBlocker blocker(m_view);
    m_view->setPlainText(QString());
    m_textBefore = TextContent();
    m_colorsBefore.clear();
    m_marks.clear();
    m_changing = m_changePending = false;
    m_lastSelStart = m_lastSelLength = 0;
}

void PlainTextBox::editAsOneChange(const std::function<void()>& edit) {
    Operation operation(this);
    m_view->beginEditGroup();
    edit();
    m_view->endEditGroup();
    // Widens the change to the whole text, and does so before `operation` closes and finishes it.
    // If `edit` changed nothing, no range is pending and there is nothing to widen.
    if (m_changing)
        m_changeHead = m_changeTail = 0;
}

// --- Selection -----------------------------------------------------------------

int PlainTextBox::selStart() const {
    return int(m_view->selectionStart());
}

int PlainTextBox::selLength() const {
    return int(m_view->selectionLength());
}

void PlainTextBox::setSelStart(int pos) {
    // Drops the selected length, so a caller setting both gives the start first and the length
    // second.
    m_view->setSelection(pos, 0);
}

void PlainTextBox::setSelLength(int len) {
    m_view->setSelection(selStart(), std::max(len, 0));
}

void PlainTextBox::select(int start, int length) {
    m_view->setSelection(start, length);
}

QString PlainTextBox::selText() const {
    return m_view->selectedText();
}

void PlainTextBox::setSelText(const QString& text) {
    Operation operation(this);
    // Without forceChange here, Change follows only if the view reports an edit.
    m_view->insertText(text);
}

// A selection answers with the colour of its first character. A bare caret answers with the colour
// waiting for the next typed text, else with that of the character before it; at position 0 the
// result is invalid.
QColor PlainTextBox::selColor() const {
    const qint64 start = m_view->selectionStart();
    if (m_view->selectionLength() > 0)
        return colorAt(m_view->colorRuns(), start);
    if (m_typingColorAt == start)
        return m_typingColor;
    return start > 0 ? colorAt(m_view->colorRuns(), start - 1) : QColor();
}

void PlainTextBox::setSelColor(const QColor& color) {
    Operation operation(this);
    operation.forceChange();
    if (m_view->selectionLength() == 0) {
        // The text typed next at the caret takes it.
        m_typingColorAt = m_view->selectionStart();
        m_typingColor = color;
        return;
    }
    m_view->setColorRun(m_view->selectionStart(), m_view->selectionLength(), color);
    m_colorsTouched = true;
    // Recolouring counts as replacing the selection by text of the same length, so that
    // finishChange keeps both colour states of it.
    noteChange(selStart(), selLength(), selLength());
}

// --- Colours -------------------------------------------------------------------

void PlainTextBox::setColors(const QList<ColorRun>& runs) {
    // NoColor runs serve to overwrite colours in a ColorRuns and are dropped here, which leaves
    // their text without a run. Change is left to the callers.
    QList<ColorRun> kept;
    kept.reserve(runs.size());
    for (const ColorRun& run : runs)
        if (run.color != NoColor)
            kept.append(run);
    m_view->setColorRuns(kept);
    m_colorsTouched = true;
}

// Opens no Operation and notes no range, so by itself it raises no Change.
void PlainTextBox::uncolor(qint64 start, qint64 length) {
    ColorRuns colors(m_view->colorRuns());
    colors.set(start, length, NoColor);
    setColors(colors.runs());
}

// `starts` must be in ascending order: the first and last entries give the range noted as changed.
void PlainTextBox::colorRanges(const QList<int>& starts, int length, const QColor& color) {
    if (starts.isEmpty() || length <= 0)
        return;
    Operation operation(this);
    operation.forceChange();
    ColorRuns colors(m_view->colorRuns());
    for (const int start : starts) {
        // The colour each part had before any marking, for restoreColors.
        ColorRuns before;
        // Three layers, later ones winning: no colour, the present colour, the colour remembered
        // by an earlier mark. If [0, 5) of uncoloured text is marked yellow and then [3, 8) blue,
        // positions 3 and 4 still remember "none" instead of yellow.
        before.set(start, length, NoColor);
        for (const ColorRun& run : colors.within(start, length))
            before.set(run.start, run.length, run.color);
        for (const ColorRun& mark : m_marks.within(start, length))
            before.set(mark.start, mark.length, mark.color);
        for (const ColorRun& run : before.runs())
            m_marks.set(run.start, run.length, run.color);
        colors.set(start, length, color);
    }
    setColors(colors.runs());
    // The last range may reach past the end of the text; the noted range must not.
    const int end = std::min(starts.constLast() + length, int(content().length()));
    noteChange(starts.constFirst(), end - starts.constFirst(), end - starts.constFirst());
}

void PlainTextBox::restoreColors() {
    if (m_marks.isEmpty())
        return;
    Operation operation(this);
    operation.forceChange();
    ColorRuns colors(m_view->colorRuns());
    // A mark on text that had no colour carries NoColor, which setColors then drops, so that text
    // loses its run again.
    for (const ColorRun& mark : m_marks.runs())
        colors.set(mark.start, mark.length, mark.color);
    // Read before the marks are cleared; the noted change reaches from the first mark to the end
    // of the last.
    const qint64 from = m_marks.runs().constFirst().start, to = m_marks.runs().constLast().end();
    m_marks.clear();
    setColors(colors.runs());
    noteChange(int(from), int(to - from), int(to - from));
}

// --- Edits ---------------------------------------------------------------------

void PlainTextBox::replaceRanges(const QList<int>& starts, int length, const QString& text) {
    if (starts.isEmpty())
        return;
    Operation operation(this);
    QList<qint64> at;
    at.reserve(starts.size());
    for (const int start : starts)
        at.append(start);
    m_view->replaceRanges(at, length, text);
}

// Converts the selection piece by piece, each piece being of one colour and within one line, so
// that a result of another length can still get its own colour back. Line breaks are not passed to
// `convert`.
void PlainTextBox::convertSelection(const std::function<QString(const QString&)>& convert) {
    const qint64 from = m_view->selectionStart();
    const qint64 to = from + m_view->selectionLength();
    if (from == to)
        return;
    Operation operation(this);
    const QList<ColorRun> stretches = colorStretches(content(), m_view->colorRuns(), from, to);
    QList<qint64> newLengths(stretches.size());
    m_view->beginEditGroup();
    // From the last to the first, so the positions still ahead stay valid.
    for (qsizetype i = stretches.size() - 1; i >= 0; --i) {
        const ColorRun& stretch = stretches.at(i);
        const QString before = content().text(stretch.start, stretch.length);
        const QString after = convert(before);
        if (after != before)
            m_view->replace(stretch.start, stretch.length, after);
        // Measured as TextContent counts, the unit the colour positions are in.
        newLengths[i] = TextContent(after).length();
    }
    m_view->endEditGroup();
    // Each stretch keeps its own colour, wherever the edits moved it.
    ColorRuns colors(m_view->colorRuns());
    qint64 growth = 0;
    for (qsizetype i = 0; i < stretches.size(); ++i) {
        const ColorRun& stretch = stretches.at(i);
        // Text without a colour is set to NoColor explicitly, which clears whatever run the
        // replacing left over it.
        const QColor color = stretch.color.isValid() ? stretch.color : NoColor;
        // growth is what the earlier stretches gained. With stretches at 0 (3 characters) and 3 (4
        // characters), if the first becomes 4 long, the second is coloured from 4 on and the caret
        // ends at 7 + 1 = 8.
        colors.set(stretch.start + growth, newLengths.at(i), color);
        growth += newLengths.at(i) - stretch.length;
    }
    setColors(colors.runs());
    m_view->setSelection(to + growth, 0);
}

void PlainTextBox::undoReplace(int start, int length, const QString& text,
                               const FormattedSpan& kept) {
    Operation operation(this);
    if (length > 0 || !text.isEmpty())
        m_view->replace(start, length, text);
    // Colours go on after the text, since their positions refer to the restored text.
    putColorsBack(start, int(text.size()), kept);
    operation.forceChange();
}

void PlainTextBox::undoRestore(const TextContent& text, int start, int removed, int inserted,
                               const FormattedSpan* kept) {
    Operation operation(this);
    m_view->restoreSpan(text, start, removed, inserted);
    // A change finished without colours has no span; the colours are then left as the view has
    // them.
    if (kept)
        putColorsBack(start, inserted, *kept);
    operation.forceChange();
}

void PlainTextBox::undoFormats(int start, int length, const FormattedSpan& kept) {
    Operation operation(this);
    putColorsBack(start, length, kept);
    operation.forceChange();
}

// Puts the colours and marks of `kept` over [start, start + newLength). Their positions count from
// the span's start, hence the added `start`. The stretch is emptied first, so nothing put there
// since shows through.
void PlainTextBox::putColorsBack(int start, int newLength, const FormattedSpan& kept) {
    ColorRuns colors(m_view->colorRuns());
    colors.set(start, newLength, NoColor);
    for (const ColorRun& run : kept.colors)
        colors.set(start + run.start, run.length, run.color);
    // Marks are removed with an invalid colour, because NoColor is a real value among them: it
    // means the text had no colour before marking.
    setColors(colors.runs());
    // The marks go back too, so that restoreColors still knows them.
    m_marks.set(start, newLength, QColor());
    QList<ColorRun> marks;
    for (const ColorRun& mark : m_marks.runs())
        if (mark.color.isValid())
            marks.append(mark);
    m_marks = ColorRuns(marks);
    for (const ColorRun& mark : kept.marks)
        m_marks.set(start + mark.start, mark.length, mark.color);
}

// --- Search and lines ----------------------------------------------------------

int PlainTextBox::lineCount() const {
    // An empty box still counts as one line.
    return int(std::max<qint64>(1, m_view->rowCount()));
}

int PlainTextBox::lineIndex(int line) const {
    // A negative line asks for the caret's own line; one past the last gives -1.
    if (line < 0)
        line = lineFromChar(selStart());
    if (line >= lineCount())
        return -1;
    return int(m_view->rowStart(line));
}

int PlainTextBox::lineFromChar(int pos) const {
    return int(m_view->rowOf(pos));
}

int PlainTextBox::firstVisibleLine() const {
    return int(m_view->firstVisibleRow());
}

// --- Look and clipboard --------------------------------------------------------

void PlainTextBox::setFont(const QFont& font) {
    Operation operation(this);
    // A font change edits no text, yet Change is still raised for it.
    operation.forceChange();
    m_view->setFont(font);
}

void PlainTextBox::setWrap(bool wrap) {
    m_view->setWrapMode(wrap ? PlainTextView::WrapMode::WidgetWidth
                             : PlainTextView::WrapMode::NoWrap);
}

void PlainTextBox::cut() {
    // Holds the signals until the view is done, so the removed text and the moved caret are
    // reported together.
    Operation operation(this);
    m_view->cut();
}

void PlainTextBox::paste() {
    Operation operation(this);
    m_view->paste();
}

std::unique_ptr<QTextDocument> PlainTextBox::formattedCopy(const QFont& font) const {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    QString text = content().toString();
    // QTextDocument counts a break as one position, so the text goes in with single line feeds.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cursor.insertText(text);
    for (const ColorRun& run : m_view->colorRuns()) {
        // A line break is one character there.
        const qint64 from = run.start - content().lineOf(run.start);
        const qint64 to = run.end() - content().lineOf(run.end());
        QTextCharFormat format;
        format.setForeground(run.color);
        cursor.setPosition(int(from));
        cursor.setPosition(int(to), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    return document;
}
