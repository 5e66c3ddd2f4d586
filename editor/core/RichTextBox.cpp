#include "RichTextBox.h"

#include "ContentSearch.h"
#include "FormattedSpan.h"
#include "PlainTextBox.h"
#include "PlainTextView.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "TextBuffer.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Format property of text that ColorRanges coloured: the foreground brush it
// had before (Qt::NoBrush when it had none of its own).
constexpr int ColoredFrom = QTextFormat::UserProperty + 1;

// Qt's text with paragraph separators written as CR LF.
QString toLogical(QString text) {
    text.replace(QChar::ParagraphSeparator, LineBreak);
    return text;
}

// Line breaks of every kind, the line separator U+2028 included: the editor
// knows only paragraphs, so that a break is CR LF in every position, save and
// undo step.
bool isBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

// Plain text as the document holds it once inserted, with CR LF breaks:
// Qt makes a paragraph of CR LF, a lone CR or LF, and the paragraph and
// frame separators. Text whose breaks are all CR LF is returned unchanged
// (shared, not copied).
QString withCrLf(const QString& text) {
    const qsizetype n = text.size();
    bool clean = true;
    for (qsizetype i = 0; i < n && clean; ++i) {
        const QChar c = text.at(i);
        if (!isBreak(c))
            continue;
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        else
            clean = false;
    }
    if (clean)
        return text;
    QString out;
    out.reserve(n + n / 16);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!isBreak(c)) {
            out.append(c);
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        out.append(LineBreak);
    }
    return out;
}

bool isShiftEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & Qt::ShiftModifier);
}

int shiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= RichTextBox::vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= RichTextBox::vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= RichTextBox::vbAltMask;
    return shift;
}

int buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return RichTextBox::vbLeftButton;
    case Qt::RightButton:
        return RichTextBox::vbRightButton;
    case Qt::MiddleButton:
        return RichTextBox::vbMiddleButton;
    default:
        return 0;
    }
}

QStringList localFiles(const QMimeData* mime) {
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// The text widget of the box. Pasted and dropped text comes in with its line
// separators turned into paragraph breaks.
class PlainEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (!source || !source->hasText() || !source->text().contains(QChar::LineSeparator)) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QMimeData plain;
        plain.setText(source->text().replace(QChar::LineSeparator, QLatin1Char('\n')));
        QPlainTextEdit::insertFromMimeData(&plain);
    }
};

// Keys that may change the text where the caret or the selection is.
bool isEditingKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        return (!key.text().isEmpty() && key.text().at(0).isPrint()) ||
               key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut);
    }
}

// The plain text layout with paragraph alignment: Qt's plain text layout
// places every line at the left edge, so right-aligned and centred
// paragraphs (from RTF, or SelAlignment) get their lines moved whenever a
// block's rectangle is asked for, which drawing and hit testing both do.
class AlignedTextLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    void setAlignWidth(qreal width) { m_alignWidth = width; }

    QRectF blockBoundingRect(const QTextBlock& block) const override {
        const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
            alignLines(block.layout(), alignment);
        return rect;
    }

private:
    void alignLines(QTextLayout* layout, Qt::Alignment alignment) const {
        // Lines start at the document margin; the width is inside both margins.
        const qreal margin = document()->documentMargin();
        const qreal width = m_alignWidth;
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            const qreal room = std::max<qreal>(width - line.naturalTextWidth(), 0);
            const qreal x = margin + (alignment & Qt::AlignRight ? room : room / 2);
            if (line.position().x() != x)
                line.setPosition(QPointF(x, line.position().y()));
        }
    }

    qreal m_alignWidth = 0;
};

} // namespace

class RichTextBox::Private {
public:
    explicit Private(RichTextBox* owner) : q(owner) {}

    class OwnEdit;

    RichTextBox* q;
    // The widget of the side not in use waits here, out of the box.
    std::unique_ptr<QWidget> shelf = std::make_unique<QWidget>();
    // Plain text shows in our own view; rich text in the toolkit's document.
    std::unique_ptr<PlainTextBox> plain;
    bool isPlain = true;
    QTextDocument* doc = nullptr;
    AlignedTextLayout* layout = nullptr;
    TextContent text; // the logical text, kept in step with every edit
    int ownEdit = 0;  // > 0 while this class changes the document itself
    bool changePending = false;
    bool bulkEdit = false; // the whole text is taken again when the edit ends
    QString bulkText;      // what a bulk edit put in, with CR LF (empty: read it back)
    bool rich = false;     // the text carries formats of its own (RTF, coloured parts)

    // The change since the last Change notification: its unchanged start
    // and end, and the length before it.
    bool changing = false;
    int changeHead = 0, changeTail = 0, changeOldLength = 0;
    // Formatted text kept before an edit, [keptFrom, keptTo) of the text then.
    QTextDocumentFragment kept;
    int keptFrom = -1, keptTo = -1;
    // What the last Change notification reported, for the undo history.
    UndoElement lastChange;
    int fileType = rtfText;
    TextFileFormat fileFormat;
    int rightMargin = NoWrapMargin;
    int lastSelStart = -1, lastSelLength = -1;
    bool selectionHidden = false;
    bool paletteHidesSelection = false;

    int logicalLength() const { return doc->characterCount() - 1 + doc->blockCount() - 1; }

    int fromQt(int qtPos) const {
        qtPos = std::clamp(qtPos, 0, doc->characterCount() - 1);
        return qtPos + doc->findBlock(qtPos).blockNumber();
    }

    int toQt(int logical) const {
        logical = std::clamp(logical, 0, logicalLength());
        // The last block whose logical start is at or before `logical`.
        int low = 0, high = doc->blockCount() - 1;
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            const QTextBlock block = doc->findBlockByNumber(mid);
            if (block.position() + mid <= logical)
                low = mid;
            else
                high = mid - 1;
        }
        const QTextBlock block = doc->findBlockByNumber(low);
        const int offset = logical - (block.position() + low);
        return block.position() + std::min(offset, block.length() - 1);
    }

    // Logical text between two Qt positions.
    QString logicalText(int qtFrom, int qtTo) const {
        if (qtTo <= qtFrom)
            return {};
        QTextCursor cursor(doc);
        cursor.setPosition(qtFrom);
        cursor.setPosition(qtTo, QTextCursor::KeepAnchor);
        return toLogical(cursor.selectedText());
    }

    // Plain text replaces the content in the default font and colour. Qt
    // would give it the format at the caret, which after rich text is that
    // text's own (and setFont leaves plain text's formats alone).
    void setPlainContent(const QString& plain) {
        QTextCursor caret = q->m_edit->textCursor();
        caret.clearSelection();
        caret.setCharFormat(QTextCharFormat());
        q->m_edit->setTextCursor(caret);
        bulkText = withCrLf(plain);
        q->m_edit->setPlainText(bulkText);
        rich = false;
    }

    void readWholeText() { text = TextContent(toLogical(doc->toRawText())); }

    // Brings the logical copy up to date after Qt reported an edit.
    void syncEdit(int qtPos, int qtAdded) {
        if (bulkEdit)
            return;
        const int end = doc->characterCount() - 1;
        const int from = std::min(qtPos, end);
        const int to = std::min(qtPos + qtAdded, end);
        const int start = fromQt(from);
        const int newEnd = fromQt(to);
        const int tail = logicalLength() - newEnd;
        const int oldEnd = int(text.length()) - tail;
        if (tail < 0 || oldEnd < start) {
            readWholeText();
            return;
        }
        const QString inserted = logicalText(from, to);
        if (oldEnd - start == inserted.size() && text.text(start, inserted.size()) == inserted)
            return; // formatting only
        text = text.replaced(start, oldEnd - start, inserted);
    }

    void onContentsChange(int pos, int /*removed*/, int added) {
        const int oldLength = int(text.length());
        markRowsUnknown(pos, pos + added);
        syncEdit(pos, added);
        noteChange(pos, added, oldLength);
        if (ownEdit > 0) {
            changePending = true;
        } else {
            finishChange();
            emit q->Change();
        }
        checkSelChange();
    }

    // Widens the pending change to cover the Qt span [pos, pos + added) of
    // the text now.
    void noteChange(int pos, int added, int oldLength) {
        const int end = doc->characterCount() - 1;
        const int head = bulkEdit ? 0 : fromQt(std::min(pos, end));
        const int tail = bulkEdit ? 0 : logicalLength() - fromQt(std::min(pos + added, end));
        if (!changing) {
            changing = true;
            changeHead = head;
            changeTail = tail;
            changeOldLength = oldLength;
        }
        changeHead = std::min(changeHead, head);
        changeTail = std::max(0, std::min({changeTail, tail, changeOldLength - changeHead}));
    }

    // Formatted text of the logical span [from, to).
    QTextDocumentFragment fragment(int from, int to) const {
        QTextCursor cursor(doc);
        cursor.setPosition(toQt(from));
        cursor.setPosition(toQt(to), QTextCursor::KeepAnchor);
        return QTextDocumentFragment(cursor);
    }

    // Keeps the formatted text of [from, to) before an edit there. Text
    // without formats of its own needs none unless `always`.
    void keepBefore(int from, int to, bool always = false) {
        if (changing || ownEdit > 0 || !(rich || always))
            return;
        from = std::clamp(from, 0, int(text.length()));
        to = std::clamp(to, from, int(text.length()));
        kept = fragment(from, to);
        keptFrom = from;
        keptTo = to;
    }

    // True when `span` holds `text` with the characters it keeps around the
    // `length` characters at `start` now.
    bool fits(const FormattedSpan& span, int start, int length, const QString& inserted) const {
        if (start - span.lead < 0 || start + length + span.trail > text.length())
            return false;
        return toLogical(span.fragment.toRawText()) == text.text(start - span.lead, span.lead) +
                                                           inserted +
                                                           text.text(start + length, span.trail);
    }

    // Keeps the selection's formatted text, with some text around it: a key
    // may take out a character or a word next to an empty selection.
    void keepSelection(bool always = false) {
        constexpr int Around = 64;
        const QTextCursor cursor = q->m_edit->textCursor();
        const bool selected = cursor.hasSelection();
        const int around = selected ? 0 : Around;
        keepBefore(fromQt(cursor.selectionStart()) - around, fromQt(cursor.selectionEnd()) + around,
                   always && selected);
    }

    // A stretch of one format in the Qt span [from, to).
    struct Run {
        int from;
        int to;
        QTextCharFormat format;
    };
    QList<Run> runs(int from, int to) const {
        QList<Run> found;
        for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment piece = it.fragment();
                const int start = std::max(piece.position(), from);
                const int end = std::min(piece.position() + piece.length(), to);
                if (start < end)
                    found.append({start, end, piece.charFormat()});
            }
        }
        return found;
    }
    // The runs that ColorRanges coloured, in order.
    QList<Run> coloredRuns() const {
        QList<Run> found = runs(0, doc->characterCount() - 1);
        found.erase(
            std::remove_if(found.begin(), found.end(),
                           [](const Run& run) { return !run.format.hasProperty(ColoredFrom); }),
            found.end());
        return found;
    }

    // Sets lastChange from the pending change, with the kept formats when
    // they cover it, and starts afresh.
    void finishChange() {
        UndoElement& c = lastChange;
        c.Before.reset();
        c.After.reset();
        if (!changing) {
            c.ChangeStart = q->SelStart();
            c.ChangeRemoved = c.ChangeInserted = 0;
        } else {
            const int newLength = int(text.length());
            changeTail = std::min(changeTail, newLength - changeHead);
            c.ChangeStart = changeHead;
            c.ChangeRemoved = changeOldLength - changeHead - changeTail;
            c.ChangeInserted = newLength - changeHead - changeTail;
            const int removedEnd = changeHead + c.ChangeRemoved;
            if (keptFrom >= 0 && keptFrom <= changeHead && keptTo >= removedEnd) {
                c.Before = std::make_shared<FormattedSpan>(
                    FormattedSpan{kept, changeHead - keptFrom, keptTo - removedEnd});
            }
            if (c.Before || rich) {
                c.After = std::make_shared<FormattedSpan>(
                    FormattedSpan{fragment(changeHead, changeHead + c.ChangeInserted), 0, 0});
            }
        }
        changing = false;
        dropKept();
    }

    void dropKept() {
        kept = QTextDocumentFragment();
        keptFrom = keptTo = -1;
    }

    void checkSelChange() {
        if (ownEdit > 0)
            return;
        const int start = q->SelStart(), length = q->SelLength();
        if (start == lastSelStart && length == lastSelLength)
            return;
        lastSelStart = start;
        lastSelLength = length;
        emit q->SelChange();
    }

    void applyWrap() {
        q->m_edit->setLineWrapMode(rightMargin >= NoWrapMargin ? QPlainTextEdit::NoWrap
                                                               : QPlainTextEdit::WidgetWidth);
        if (plain)
            plain->setWrap(rightMargin < NoWrapMargin);
        markAllRowsUnknown();
    }

    // Rows of wrapped paragraphs. Qt lays out only the paragraphs in view
    // and counts every other one as one row, so line numbers above the view
    // and the line count would be guesses. The paragraphs whose rows may be
    // unknown (those an edit touched, all of them after the width or the
    // font changed) are laid out before a line number is given: once after a
    // width or font change, then in proportion to the edits.
    int unknownFrom = 0, unknownTo = INT_MAX; // block numbers

    void markAllRowsUnknown() {
        unknownFrom = 0;
        unknownTo = INT_MAX;
    }
    void markRowsUnknown(int qtFrom, int qtTo) {
        unknownFrom = std::min(unknownFrom, doc->findBlock(qtFrom).blockNumber());
        const int last = doc->characterCount() - 1;
        unknownTo = std::max(unknownTo, doc->findBlock(std::min(qtTo, last)).blockNumber());
    }
    void layOutRows() {
        if (unknownFrom > unknownTo)
            return;
        if (rightMargin < NoWrapMargin) {
            for (QTextBlock block = doc->findBlockByNumber(unknownFrom);
                 block.isValid() && block.blockNumber() <= unknownTo; block = block.next())
                if (block.layout()->lineCount() == 0)
                    layout->blockBoundingRect(block); // lays the block out
        }
        unknownFrom = INT_MAX;
        unknownTo = -1;
    }

    void applySelectionPalette() {
        if (plain)
            plain->view()->setHideSelection(selectionHidden);
        if (paletteHidesSelection == selectionHidden)
            return;
        paletteHidesSelection = selectionHidden;
        QPalette palette = q->m_edit->palette();
        const QPalette standard = QApplication::palette(q->m_edit);
        palette.setColor(QPalette::Highlight, selectionHidden
                                                  ? palette.color(QPalette::Base)
                                                  : standard.color(QPalette::Highlight));
        palette.setColor(QPalette::HighlightedText,
                         selectionHidden ? palette.color(QPalette::Text)
                                         : standard.color(QPalette::HighlightedText));
        q->m_edit->setPalette(palette);
    }

    // Converts logical positions given in ascending order to Qt positions by
    // walking the blocks forward: one pass for a whole list of positions.
    class ForwardPositions {
    public:
        explicit ForwardPositions(const Private* d) : m_block(d->doc->begin()) {}
        int toQt(int logical) {
            for (QTextBlock next = m_block.next();
                 next.isValid() && next.position() + m_number + 1 <= logical;
                 next = m_block.next()) {
                m_block = next;
                ++m_number;
            }
            const int offset = std::max(0, logical - (m_block.position() + m_number));
            return m_block.position() + std::min(offset, m_block.length() - 1);
        }

    private:
        QTextBlock m_block;
        int m_number = 0;
    };

    // The document goes to another box (takeTextFrom): its signals and its
    // parent follow it.
    void detachDocument() { QObject::disconnect(doc, nullptr, q, nullptr); }
    void attachDocument() {
        doc->setParent(q);
        q->m_edit->setDocument(doc);
        QObject::connect(
            doc, &QTextDocument::contentsChange, q,
            [this](int pos, int removed, int added) { onContentsChange(pos, removed, added); });
        layout->setAlignWidth(q->m_edit->viewport()->width() - 2 * doc->documentMargin());
        applyWrap();
    }

    // Puts `active` in the box and the other side's widget on the shelf,
    // keeping the focus in the box.
    void showSide(QWidget* active, QWidget* inactive) {
        const QWidget* focus = QApplication::focusWidget();
        const bool focused = focus && (focus == inactive || inactive->isAncestorOf(focus));
        auto* box = static_cast<QVBoxLayout*>(q->layout());
        box->removeWidget(inactive);
        inactive->setParent(shelf.get());
        active->setParent(q);
        box->addWidget(active);
        active->show();
        q->setFocusProxy(active);
        if (focused)
            active->setFocus();
    }

    // The plain document goes over to the rich side with its text, colours
    // and selection, as no change of its own.
    void becomeRich() {
        if (!isPlain)
            return;
        const TextContent kept = plain->content();
        const QList<ColorRun> colors = plain->view()->colorRuns();
        const QList<ColorRun> marks = plain->markedRuns();
        const qint64 anchor = plain->view()->anchor(), position = plain->view()->position();
        ++ownEdit;
        bulkEdit = true;
        setPlainContent(kept.toString());
        bulkEdit = false;
        text = kept;
        QTextCursor cursor(doc);
        ForwardPositions startsAt(this), endsAt(this);
        for (const ColorRun& run : colors) {
            QTextCharFormat format;
            format.setForeground(run.color);
            cursor.setPosition(startsAt.toQt(int(run.start)));
            cursor.setPosition(endsAt.toQt(int(run.end())), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
        // Marked text keeps the colour it had before, for RestoreColors.
        ForwardPositions markStartsAt(this), markEndsAt(this);
        for (const ColorRun& mark : marks) {
            QTextCharFormat format;
            format.setProperty(ColoredFrom,
                               mark.color.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(mark.color));
            cursor.setPosition(markStartsAt.toQt(int(mark.start)));
            cursor.setPosition(markEndsAt.toQt(int(mark.end())), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
        doc->clearUndoRedoStacks();
        --ownEdit;
        changing = changePending = false;
        dropKept();
        rich = true;
        lastChange = plain->lastChange();
        isPlain = false;
        showSide(q->m_edit, plain->view());
        QTextCursor selection(doc);
        selection.setPosition(toQt(int(anchor)));
        selection.setPosition(toQt(int(position)), QTextCursor::KeepAnchor);
        q->m_edit->setTextCursor(selection);
        lastSelStart = q->SelStart();
        lastSelLength = q->SelLength();
        plain->clear();
    }

    // The rich document gives way to a plain one; the plain side reports its
    // next whole-text replacement as replacing this formatted text.
    void becomePlain() {
        if (isPlain)
            return;
        const int oldLength = int(text.length());
        auto before = std::make_shared<FormattedSpan>(FormattedSpan{fragment(0, oldLength)});
        ++ownEdit;
        bulkEdit = true;
        setPlainContent(QString());
        bulkEdit = false;
        text = TextContent();
        --ownEdit;
        changing = changePending = false;
        dropKept();
        isPlain = true;
        plain->replacing(oldLength, before);
        showSide(plain->view(), q->m_edit);
    }

    void replaceWithColors(int start, int length, const QString& text,
                           const QList<ColorRun>& colors);

    const TextContent& textNow() const { return isPlain ? plain->content() : text; }

    // Row of a Qt position within its block's layout (0 when not laid out).
    static int rowInBlock(const QTextBlock& block, int qtPos) {
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            return 0;
        const QTextLine line = layout->lineForTextPosition(qtPos - block.position());
        return line.isValid() ? line.lineNumber() : layout->lineCount() - 1;
    }
};

// Groups the document changes of one operation into one Change, raised after
// the caret is in its final place.
class RichTextBox::Private::OwnEdit {
public:
    explicit OwnEdit(RichTextBox::Private* d, bool bulk = false) : m_d(d), m_bulk(bulk) {
        if (m_bulk)
            m_d->keepBefore(0, m_oldLength = int(m_d->text.length()));
        ++m_d->ownEdit;
        if (m_bulk)
            m_d->bulkEdit = true;
    }
    ~OwnEdit() {
        if (m_bulk) {
            m_d->bulkEdit = false;
            // Plain text put in whole is taken as it is; the length check
            // guards against a break Qt counted differently.
            if (!m_d->bulkText.isNull() && m_d->bulkText.size() == m_d->logicalLength())
                m_d->text = TextContent(m_d->bulkText);
            else
                m_d->readWholeText();
            m_d->bulkText = QString();
            // The whole text changed, whatever the document reported.
            m_d->noteChange(0, 0, m_oldLength);
            m_d->changeHead = m_d->changeTail = 0;
        }
        // A forced Change inside a group is raised by the group.
        if (m_forceChange)
            m_d->changePending = true;
        if (--m_d->ownEdit > 0)
            return;
        if (m_d->changePending) {
            m_d->changePending = false;
            m_d->finishChange();
            emit m_d->q->Change();
        }
        m_d->checkSelChange();
    }
    void forceChange() { m_forceChange = true; }

private:
    RichTextBox::Private* m_d;
    bool m_bulk;
    int m_oldLength = 0;
    bool m_forceChange = false;
};

void RichTextBox::Private::replaceWithColors(int start, int length, const QString& text,
                                             const QList<ColorRun>& colors) {
    OwnEdit edit(this);
    QTextCursor cursor(doc);
    cursor.setPosition(toQt(start));
    cursor.setPosition(toQt(start + length), QTextCursor::KeepAnchor);
    cursor.insertText(withCrLf(text), QTextCharFormat());
    for (const ColorRun& run : colors) {
        QTextCharFormat format;
        format.setForeground(run.color);
        cursor.setPosition(toQt(start + int(run.start)));
        cursor.setPosition(toQt(start + int(run.end())), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    edit.forceChange();
}

RichTextBox::RichTextBox(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>(this)) {
    m_edit = new PlainEdit(this);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    // A document of our own, so that its layout can align paragraphs.
    d->doc = new QTextDocument(this);
    d->layout = new AlignedTextLayout(d->doc);
    d->doc->setDocumentLayout(d->layout);
    d->doc->setDefaultFont(m_edit->font());
    m_edit->setDocument(d->doc);
    connect(d->doc, &QTextDocument::contentsChange, this,
            [this](int pos, int removed, int added) { d->onContentsChange(pos, removed, added); });
    connect(m_edit, &QPlainTextEdit::cursorPositionChanged, this, [this] { d->checkSelChange(); });
    connect(m_edit, &QPlainTextEdit::selectionChanged, this, [this] { d->checkSelChange(); });
    // The widget reports each scroll once its view has moved.
    connect(m_edit, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        if (dy != 0)
            emit Scroll();
    });
    m_edit->installEventFilter(this);
    m_edit->viewport()->installEventFilter(this);
    m_edit->viewport()->setAcceptDrops(true);
    d->lastSelStart = 0;
    d->lastSelLength = 0;
    // A new box holds a plain document.
    d->plain = std::make_unique<PlainTextBox>(this);
    PlainTextView* view = d->plain->view();
    view->setFont(m_edit->font());
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    d->showSide(view, m_edit);
}

RichTextBox::~RichTextBox() {
    // Nothing from the widget or the document may reach this half-destroyed
    // object (its private part goes before the child widgets do).
    disconnect(d->doc, nullptr, this, nullptr);
    disconnect(m_edit, nullptr, this, nullptr);
    m_edit->removeEventFilter(this);
    m_edit->viewport()->removeEventFilter(this);
    delete m_edit;
    PlainTextView* view = d->plain->view();
    view->removeEventFilter(this);
    view->viewport()->removeEventFilter(this);
    d->plain.reset();
}

// --- Text and selection ------------------------------------------------------

QString RichTextBox::Text() const {
    return d->textNow().toString();
}

void RichTextBox::setText(const QString& text) {
    d->becomePlain();
    d->plain->setText(text);
}

int RichTextBox::TextLen() const {
    return int(d->textNow().length());
}

TextContent RichTextBox::snapshot() const {
    return d->textNow();
}

UndoElement RichTextBox::undoElement() const {
    const UndoElement& last = d->isPlain ? d->plain->lastChange() : d->lastChange;
    UndoElement element;
    element.SelStart = SelStart();
    element.TextLen = TextLen();
    element.Text = d->textNow();
    element.ChangeStart = last.ChangeStart;
    element.ChangeRemoved = last.ChangeRemoved;
    element.ChangeInserted = last.ChangeInserted;
    element.Before = last.Before;
    element.After = last.After;
    return element;
}

int RichTextBox::SelStart() const {
    if (d->isPlain)
        return d->plain->selStart();
    return d->fromQt(m_edit->textCursor().selectionStart());
}

void RichTextBox::setSelStart(int pos) {
    if (d->isPlain)
        return d->plain->setSelStart(pos);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(d->toQt(pos));
    m_edit->setTextCursor(cursor);
}

int RichTextBox::SelLength() const {
    if (d->isPlain)
        return d->plain->selLength();
    const QTextCursor cursor = m_edit->textCursor();
    return d->fromQt(cursor.selectionEnd()) - d->fromQt(cursor.selectionStart());
}

void RichTextBox::setSelLength(int len) {
    if (d->isPlain)
        return d->plain->setSelLength(len);
    const int start = SelStart();
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(d->toQt(start));
    cursor.setPosition(d->toQt(start + std::max(len, 0)), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

QString RichTextBox::SelText() const {
    if (d->isPlain)
        return d->plain->selText();
    return toLogical(m_edit->textCursor().selectedText());
}

void RichTextBox::setSelText(const QString& text) {
    if (d->isPlain)
        return d->plain->setSelText(text);
    d->keepSelection();
    Private::OwnEdit edit(d.get());
    QTextCursor cursor = m_edit->textCursor();
    cursor.insertText(withCrLf(text));
    m_edit->setTextCursor(cursor);
}

QColor RichTextBox::SelColor() const {
    if (d->isPlain) {
        const QColor color = d->plain->selColor();
        return color.isValid() ? color : ForeColor();
    }
    const QBrush brush = m_edit->textCursor().charFormat().foreground();
    return brush.style() == Qt::NoBrush ? ForeColor() : brush.color();
}

void RichTextBox::setSelColor(const QColor& color) {
    if (d->isPlain)
        return d->plain->setSelColor(color);
    d->keepSelection(true);
    Private::OwnEdit edit(d.get());
    QTextCharFormat format;
    format.setForeground(color);
    // Applies to the selection when there is one, else to the text typed next.
    m_edit->mergeCurrentCharFormat(format);
    edit.forceChange();
}

QString RichTextBox::SelRTF() const {
    if (d->isPlain) {
        const TextContent& content = d->plain->content();
        const int start = SelStart(), end = start + SelLength();
        // The copy counts a line break as one character.
        return RtfWriter::write(*d->plain->formattedCopy(m_edit->font()),
                                int(start - content.lineOf(start)), int(end - content.lineOf(end)),
                                m_edit->font());
    }
    const QTextCursor cursor = m_edit->textCursor();
    return RtfWriter::write(*d->doc, cursor.selectionStart(), cursor.selectionEnd(),
                            m_edit->font());
}

void RichTextBox::setSelRTF(const QString& rtf) {
    d->becomeRich();
    d->keepSelection();
    Private::OwnEdit edit(d.get());
    QTextDocument scratch;
    scratch.setDefaultFont(m_edit->font());
    QTextCursor scratchCursor(&scratch);
    if (!RtfReader::read(rtf.toLatin1(), scratchCursor, false))
        scratchCursor.insertText(rtf);
    QTextCursor cursor = m_edit->textCursor();
    cursor.insertFragment(QTextDocumentFragment(&scratch));
    m_edit->setTextCursor(cursor);
    d->rich = true;
}

void RichTextBox::ColorRanges(const QList<int>& starts, int length, const QColor& color) {
    if (d->isPlain)
        return d->plain->colorRanges(starts, length, color);
    if (starts.isEmpty() || length <= 0)
        return;
    d->keepBefore(starts.constFirst(), starts.constLast() + length, true);
    Private::OwnEdit edit(d.get());
    Private::ForwardPositions startsAt(d.get()), endsAt(d.get());
    QTextCursor cursor(d->doc);
    cursor.beginEditBlock();
    for (const int start : starts) {
        const int from = startsAt.toQt(start), to = endsAt.toQt(start + length);
        for (const Private::Run& run : d->runs(from, to)) {
            QTextCharFormat format;
            format.setForeground(color);
            // The colour the run had before any colouring, for RestoreColors.
            if (!run.format.hasProperty(ColoredFrom))
                format.setProperty(ColoredFrom, run.format.foreground());
            cursor.setPosition(run.from);
            cursor.setPosition(run.to, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
    }
    cursor.endEditBlock();
    d->rich = true;
    edit.forceChange();
}

void RichTextBox::RestoreColors() {
    if (d->isPlain)
        return d->plain->restoreColors();
    const QList<Private::Run> colored = d->coloredRuns();
    if (colored.isEmpty())
        return;
    d->keepBefore(d->fromQt(colored.constFirst().from), d->fromQt(colored.constLast().to), true);
    Private::OwnEdit edit(d.get());
    QTextCursor cursor(d->doc);
    cursor.beginEditBlock();
    for (const Private::Run& run : colored) {
        QTextCharFormat format = run.format;
        const QBrush before = format.property(ColoredFrom).value<QBrush>();
        format.clearProperty(ColoredFrom);
        if (before.style() == Qt::NoBrush)
            format.clearForeground();
        else
            format.setForeground(before);
        cursor.setPosition(run.from);
        cursor.setPosition(run.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
    edit.forceChange();
}

void RichTextBox::ReplaceRanges(const QList<int>& starts, int length, const QString& text) {
    if (d->isPlain)
        return d->plain->replaceRanges(starts, length, text);
    if (starts.isEmpty())
        return;
    d->keepBefore(starts.constFirst(), starts.constLast() + length, true);
    Private::OwnEdit edit(d.get());
    Private::ForwardPositions startsAt(d.get()), endsAt(d.get());
    QList<std::pair<int, int>> ranges;
    ranges.reserve(starts.size());
    for (const int start : starts)
        ranges.append({startsAt.toQt(start), endsAt.toQt(start + length)});
    QTextCursor cursor(d->doc);
    cursor.beginEditBlock();
    // From the last to the first, so the Qt positions still ahead stay valid.
    for (auto it = ranges.crbegin(); it != ranges.crend(); ++it) {
        cursor.setPosition(it->first);
        cursor.setPosition(it->second, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    cursor.endEditBlock();
    const int growth = int(withCrLf(text).size()) - length;
    setSelStart(starts.constLast() + length + growth * int(starts.size() - 1) + growth);
}

void RichTextBox::editAsOneChange(const std::function<void()>& edit) {
    if (d->isPlain)
        return d->plain->editAsOneChange(edit);
    d->keepBefore(0, TextLen(), true);
    {
        Private::OwnEdit group(d.get());
        edit();
        if (d->changing)
            d->changeHead = d->changeTail = 0;
        else
            d->dropKept(); // nothing changed: the copy is not needed
    }
}

bool RichTextBox::undoRestore(const TextContent& text, int start, int removed, int inserted,
                              const FormattedSpan* formatted) {
    if (!d->isPlain || (formatted && (!formatted->plain || formatted->length != inserted)))
        return false;
    d->plain->undoRestore(text, start, removed, inserted, formatted);
    return true;
}

void RichTextBox::undoFormats(int start, int length, const FormattedSpan* formatted) {
    if (d->isPlain && formatted && formatted->plain && formatted->length == length)
        return d->plain->undoFormats(start, length, *formatted);
    UndoTextTarget::undoFormats(start, length, formatted);
}

void RichTextBox::undoReplace(int start, int length, const QString& text,
                              const FormattedSpan* formatted) {
    // A span goes back to the side that kept it: a plain span over the whole
    // text makes the document plain again, a rich one makes it rich.
    if (formatted && !formatted->plain)
        d->becomeRich();
    else if (formatted && start == 0 && length == TextLen())
        d->becomePlain();
    if (d->isPlain) {
        if (formatted && formatted->plain && formatted->length == text.size())
            d->plain->undoReplace(start, length, text, *formatted);
        else
            UndoTextTarget::undoReplace(start, length, text, nullptr);
        return;
    }
    if (formatted && formatted->plain) {
        d->replaceWithColors(start, length, text, formatted->colors);
        return;
    }
    if (!formatted || !d->fits(*formatted, start, length, text)) {
        UndoTextTarget::undoReplace(start, length, text, nullptr);
        return;
    }
    Private::OwnEdit edit(d.get());
    QTextCursor cursor(d->doc);
    cursor.setPosition(d->toQt(start - formatted->lead));
    cursor.setPosition(d->toQt(start + length + formatted->trail), QTextCursor::KeepAnchor);
    // An empty fragment inserts nothing, and takes nothing out either.
    if (formatted->fragment.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertFragment(formatted->fragment);
    m_edit->setTextCursor(cursor);
}

void RichTextBox::ConvertSelection(const std::function<QString(const QString&)>& convert) {
    if (d->isPlain)
        return d->plain->convertSelection(convert);
    const QTextCursor selection = m_edit->textCursor();
    const int from = selection.selectionStart(), to = selection.selectionEnd();
    if (from == to)
        return;
    struct Run {
        int start, end;
        QTextCharFormat format;
    };
    QList<Run> runs;
    for (QTextBlock block = d->doc->findBlock(from); block.isValid() && block.position() < to;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            const int start = std::max(from, run.position());
            const int end = std::min(to, run.position() + run.length());
            if (start < end)
                runs.append({start, end, run.charFormat()});
        }
    d->keepBefore(d->fromQt(from), d->fromQt(to), true);
    Private::OwnEdit edit(d.get());
    QTextCursor cursor(d->doc);
    cursor.beginEditBlock();
    int growth = 0; // of the runs already converted
    for (const Run& run : runs) {
        cursor.setPosition(run.start + growth);
        cursor.setPosition(run.end + growth, QTextCursor::KeepAnchor);
        const QString before = cursor.selectedText();
        const QString after = convert(before);
        if (after == before)
            continue;
        cursor.insertText(after, run.format);
        growth += int(after.size() - before.size());
    }
    cursor.endEditBlock();
    QTextCursor caret = m_edit->textCursor();
    caret.setPosition(to + growth);
    m_edit->setTextCursor(caret);
}

void RichTextBox::takeTextFrom(RichTextBox& source) {
    if (&source == this)
        return;
    d->becomeRich();
    source.d->becomeRich();
    d->keepBefore(0, TextLen(), true);
    const int oldLength = TextLen();
    Private::OwnEdit edit(d.get());
    Private::OwnEdit sourceEdit(source.d.get());
    d->detachDocument();
    source.d->detachDocument();
    std::swap(d->doc, source.d->doc);
    std::swap(d->layout, source.d->layout);
    std::swap(d->text, source.d->text);
    std::swap(d->rich, source.d->rich);
    // The whole text changed, though the document raised nothing.
    d->noteChange(0, 0, oldLength);
    d->changeHead = d->changeTail = 0;
    d->attachDocument();
    source.d->attachDocument();
    source.setText(QString());
    edit.forceChange();
}

int RichTextBox::SelAlignment() const {
    if (d->isPlain)
        return 0;
    const Qt::Alignment alignment = m_edit->textCursor().blockFormat().alignment();
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    return 0;
}

void RichTextBox::setSelAlignment(int alignment) {
    if (d->isPlain && alignment != 1 && alignment != 2)
        return;
    d->becomeRich();
    Private::OwnEdit edit(d.get());
    QTextBlockFormat format;
    format.setAlignment(alignment == 1   ? Qt::AlignRight
                        : alignment == 2 ? Qt::AlignHCenter
                                         : Qt::AlignLeft);
    m_edit->textCursor().mergeBlockFormat(format);
}

// --- Appearance --------------------------------------------------------------

QFont RichTextBox::Font() const {
    return m_edit->font();
}

void RichTextBox::setFont(const QFont& font) {
    if (d->isPlain) {
        m_edit->setFont(font);
        d->doc->setDefaultFont(font);
        return d->plain->setFont(font);
    }
    d->plain->view()->setFont(font);
    Private::OwnEdit edit(d.get());
    m_edit->setFont(font);
    d->doc->setDefaultFont(font);
    d->markAllRowsUnknown();
    edit.forceChange();
}

QColor RichTextBox::ForeColor() const {
    return m_edit->palette().color(QPalette::Text);
}

void RichTextBox::setForeColor(const QColor& color) {
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, color);
    m_edit->setPalette(palette);
    d->plain->view()->setTextColor(color);
}

QColor RichTextBox::BackColor() const {
    return m_edit->palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor& color) {
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, color);
    m_edit->setPalette(palette);
    d->plain->view()->setBackgroundColor(color);
}

int RichTextBox::RightMargin() const {
    return d->rightMargin;
}

void RichTextBox::setRightMargin(int margin) {
    d->rightMargin = margin;
    d->applyWrap();
}

bool RichTextBox::Locked() const {
    return m_edit->isReadOnly();
}

void RichTextBox::setLocked(bool locked) {
    m_edit->setReadOnly(locked);
    d->plain->view()->setReadOnly(locked);
}

// --- Files -------------------------------------------------------------------

bool RichTextBox::LoadFile(const QString& path, int type, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (type != rtfRTF || !RtfReader::looksLikeRtf(bytes)) {
        d->becomePlain();
        TextBuffer buffer;
        buffer.loadBytes(bytes);
        setFileFormat(rtfText, buffer.format());
        d->plain->setBuffer(std::move(buffer));
        return true;
    }
    d->becomeRich();
    Private::OwnEdit edit(d.get(), true);
    if (type == rtfRTF && RtfReader::looksLikeRtf(bytes)) {
        d->doc->setUndoRedoEnabled(false);
        d->doc->clear();
        d->doc->setDefaultFont(m_edit->font());
        QTextCursor cursor(d->doc);
        RtfReader::read(bytes, cursor);
        d->doc->setUndoRedoEnabled(true);
        m_edit->moveCursor(QTextCursor::Start);
        d->rich = true;
        setFileFormat(rtfRTF, TextFileFormat::newDocument());
    } else {
        TextFileFormat format;
        d->setPlainContent(TextFileFormat::decode(bytes, &format));
        setFileFormat(rtfText, format);
    }
    edit.forceChange();
    return true;
}

int RichTextBox::fileType() const {
    return d->fileType;
}

TextFileFormat RichTextBox::fileFormat() const {
    return d->fileFormat;
}

void RichTextBox::setFileFormat(int type, const TextFileFormat& format) {
    d->fileType = type;
    d->fileFormat = format;
}

QByteArray RichTextBox::rtfBytes() const {
    if (d->isPlain) {
        const std::unique_ptr<QTextDocument> copy = d->plain->formattedCopy(m_edit->font());
        return RtfWriter::write(*copy, 0, copy->characterCount() - 1, m_edit->font(), true)
            .toLatin1();
    }
    return RtfWriter::write(*d->doc, 0, d->doc->characterCount() - 1, m_edit->font(), true)
        .toLatin1();
}

QByteArray RichTextBox::encodedText(const TextFileFormat& format) const {
    if (!d->isPlain)
        return format.encode(Text());
    // Room for the whole text at once, so that the bytes are not copied
    // again and again as they grow.
    QByteArray bytes;
    bytes.reserve(qsizetype(textSizeHint()));
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    writeText(out, format);
    return bytes;
}

bool RichTextBox::writeText(QIODevice& out, const TextFileFormat& format) const {
    if (d->isPlain)
        return d->plain->content().write(out, format);
    const QByteArray bytes = format.encode(Text());
    return out.write(bytes) == bytes.size();
}

qint64 RichTextBox::textSizeHint() const {
    return d->textNow().writtenSizeHint();
}

bool RichTextBox::SaveFile(const QString& path, int type, QString* error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Plain text goes out as it stands: UTF-8, CR LF breaks, nothing added.
    TextFileFormat asItStands;
    asItStands.encoding = TextFileFormat::Encoding::Utf8;
    asItStands.lineEnd = TextFileFormat::LineEnd::CrLf;
    asItStands.finalBreak = false;
    const QByteArray bytes = type == rtfText ? encodedText(asItStands) : rtfBytes();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// --- Search ------------------------------------------------------------------

int RichTextBox::Find(const QString& text, int start, int end, int options) {
    const int total = TextLen();
    if (text.isEmpty() || start < 0 || start > total)
        return -1;
    if (end < 0 || end > total)
        end = total;
    const Qt::CaseSensitivity cs =
        (options & rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qint64 hit = ContentSearch::next(d->textNow(), text, start, cs, options & rtfWholeWord);
    if (hit < 0 || hit + text.size() > end)
        return -1;
    if (!(options & rtfNoHighlight)) {
        if (d->isPlain) {
            d->plain->select(int(hit), int(text.size()));
        } else {
            setSelStart(int(hit));
            setSelLength(int(text.size()));
        }
    }
    return int(hit);
}

// --- Lines -------------------------------------------------------------------

int RichTextBox::GetLineCount() const {
    if (d->isPlain)
        return d->plain->lineCount();
    d->layOutRows();
    return std::max(d->doc->lineCount(), 1);
}

int RichTextBox::LineIndex(int line) const {
    if (d->isPlain)
        return d->plain->lineIndex(line);
    d->layOutRows();
    if (line < 0)
        line = GetLineFromChar(SelStart());
    const QTextBlock block = d->doc->findBlockByLineNumber(line);
    if (!block.isValid())
        return -1;
    const int row = line - block.firstLineNumber();
    int qtPos = block.position();
    const QTextLayout* layout = block.layout();
    if (row > 0 && layout && row < layout->lineCount())
        qtPos += layout->lineAt(row).textStart();
    return d->fromQt(qtPos);
}

int RichTextBox::GetLineFromChar(int pos) const {
    if (d->isPlain)
        return d->plain->lineFromChar(pos);
    d->layOutRows();
    const int qtPos = d->toQt(pos);
    const QTextBlock block = d->doc->findBlock(qtPos);
    return block.firstLineNumber() + Private::rowInBlock(block, qtPos);
}

int RichTextBox::GetFirstVisibleLine() const {
    if (d->isPlain)
        return d->plain->firstVisibleLine();
    d->layOutRows();
    const QTextCursor top = m_edit->cursorForPosition(QPoint(0, 0));
    const QTextBlock block = top.block();
    return block.firstLineNumber() + Private::rowInBlock(block, top.position());
}

// --- Clipboard and state -----------------------------------------------------

void RichTextBox::Cut() {
    if (d->isPlain)
        return d->plain->cut();
    d->keepSelection();
    Private::OwnEdit edit(d.get());
    m_edit->cut();
}

void RichTextBox::Copy() {
    if (d->isPlain)
        return d->plain->view()->copy();
    m_edit->copy();
}

void RichTextBox::Paste() {
    if (d->isPlain)
        return d->plain->paste();
    d->keepSelection();
    Private::OwnEdit edit(d.get());
    m_edit->paste();
}

bool RichTextBox::CanPaste() const {
    return m_edit->canPaste();
}

bool RichTextBox::CanUndo() const {
    if (d->isPlain)
        return d->plain->view()->canUndo();
    return d->doc->isUndoAvailable();
}

bool RichTextBox::CanRedo() const {
    if (d->isPlain)
        return d->plain->view()->canRedo();
    return d->doc->isRedoAvailable();
}

void RichTextBox::HideSelection(bool hide) {
    if (hide == d->selectionHidden)
        return;
    d->selectionHidden = hide;
    // A palette change (or the view's highlight) costs a full repaint: it is applied once the
    // caller is done, so hiding and showing again within one command costs nothing.
    QTimer::singleShot(0, this, [this] { d->applySelectionPalette(); });
}

void RichTextBox::SelectAll() {
    if (d->isPlain)
        return d->plain->view()->selectAll();
    m_edit->selectAll();
}

long RichTextBox::SendMessage(int message, long wParam, long /*lParam*/) {
    switch (message) {
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case EM_GETLINECOUNT:
        return GetLineCount();
    case EM_LINEINDEX:
        return LineIndex(int(wParam));
    case EM_CANUNDO:
        return CanUndo() ? 1 : 0;
    case EM_GETFIRSTVISIBLELINE:
        return GetFirstVisibleLine();
    case EM_CANPASTE:
        return CanPaste() ? 1 : 0;
    case EM_HIDESELECTION:
        HideSelection(wParam != 0);
        return 0;
    case EM_CANREDO:
        return CanRedo() ? 1 : 0;
    default:
        return 0;
    }
}

bool RichTextBox::Overwrite() const {
    if (d->isPlain)
        return d->plain->view()->overwriteMode();
    return m_edit->overwriteMode();
}

void RichTextBox::setOverwrite(bool overwrite) {
    d->plain->view()->setOverwriteMode(overwrite);
    m_edit->setOverwriteMode(overwrite);
}

QPoint RichTextBox::PosFromChar(int pos) const {
    if (d->isPlain) {
        PlainTextView* view = d->plain->view();
        return view->viewport()->mapTo(this, view->posFromChar(pos));
    }
    QTextCursor cursor(d->doc);
    cursor.setPosition(d->toQt(pos));
    return m_edit->viewport()->mapTo(this, m_edit->cursorRect(cursor).topLeft());
}

int RichTextBox::CharFromPos(QPoint point) const {
    const QWidget* view = d->isPlain ? d->plain->view()->viewport() : m_edit->viewport();
    QPoint inView = view->mapFrom(this, point);
    inView.setX(std::clamp(inView.x(), 0, std::max(0, view->width() - 1)));
    inView.setY(std::clamp(inView.y(), 0, std::max(0, view->height() - 1)));
    if (d->isPlain)
        return int(d->plain->view()->charFromPos(inView));
    return d->fromQt(m_edit->cursorForPosition(inView).position());
}

qreal RichTextBox::TabStopPoints() const {
    if (d->isPlain)
        return d->plain->view()->tabDistance() * 72.0 / m_edit->logicalDpiX();
    return m_edit->tabStopDistance() * 72.0 / m_edit->logicalDpiX();
}

std::unique_ptr<QTextDocument> RichTextBox::formattedCopy() const {
    if (d->isPlain)
        return d->plain->formattedCopy(m_edit->font());
    return std::unique_ptr<QTextDocument>(d->doc->clone());
}

// --- Events ------------------------------------------------------------------

bool RichTextBox::eventFilter(QObject* watched, QEvent* event) {
    const PlainTextView* view = d->plain ? d->plain->view() : nullptr;
    // The text widget of either side, and the viewport it draws the text in.
    const bool isText = watched == m_edit || (view && watched == view);
    const bool isViewport = watched == m_edit->viewport() || (view && watched == view->viewport());
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!isText)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key();
        emit KeyDown(code, shiftState(key->modifiers()));
        if (code == 0)
            return true;
        if (watched != m_edit)
            break;
        if (isEditingKey(*key))
            d->keepSelection();
        if (isShiftEnter(*key)) {
            // The widget would put a line separator inside the paragraph.
            if (!m_edit->isReadOnly()) {
                QTextCursor cursor = m_edit->textCursor();
                cursor.insertBlock();
                m_edit->setTextCursor(cursor);
                m_edit->ensureCursorVisible();
            }
            return true;
        }
        break;
    }
    case QEvent::InputMethod:
        if (watched == m_edit && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
            d->keepSelection();
        break;
    case QEvent::Resize:
        if (watched == m_edit->viewport()) {
            d->layout->setAlignWidth(m_edit->viewport()->width() - 2 * d->doc->documentMargin());
            d->markAllRowsUnknown();
        }
        break;
    case QEvent::FocusIn:
        if (isText)
            emit GotFocus();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        if (!isViewport)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point =
            static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint());
        const int button = buttonCode(mouse->button());
        const int shift = shiftState(mouse->modifiers());
        if (event->type() == QEvent::MouseButtonPress)
            emit MouseDown(button, shift, point);
        else
            emit MouseUp(button, shift, point);
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (isViewport && !localFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (isViewport && !files.isEmpty()) {
            drop->acceptProposedAction();
            emit OLEDragDrop(files);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
