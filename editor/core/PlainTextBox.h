#pragma once

#include "ColorRuns.h"
#include "TextContent.h"
#include "UndoElement.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class PlainTextView;
class QFont;
class QTextDocument;
class RichTextBox;
class TextBuffer;
class TextContent;
struct FormattedSpan;

// The plain-text side of a RichTextBox: the document shown in a PlainTextView
// over a TextBuffer. Positions are logical (CR LF = 2) on both sides, so
// nothing is converted here. It raises the box's signals itself: Change once
// per operation, with the span the operation changed and, while the text has
// colours, the colours before and after it for an exact undo.
class PlainTextBox : public QObject {
public:
    explicit PlainTextBox(RichTextBox* owner);
    ~PlainTextBox() override;

    PlainTextView* view() const { return m_view; }
    const TextContent& content() const;

    // The whole text, replaced; the caret goes to 0 and one Change is raised.
    void setText(const QString& text);
    void setBuffer(TextBuffer&& buffer);
    // Empties the document without a Change (the box went to its rich side).
    void clear();
    // The next whole-text replacement replaces `length` characters of a rich
    // document, `before` being their formatted text.
    void replacing(int length, std::shared_ptr<const FormattedSpan> before);

    // What the last Change reported, for the undo history.
    const UndoElement& lastChange() const { return m_lastChange; }
    void editAsOneChange(const std::function<void()>& edit);

    int selStart() const;
    int selLength() const;
    void setSelStart(int pos);
    void setSelLength(int len);
    void select(int start, int length);
    QString selText() const;
    void setSelText(const QString& text);
    // The colour of the selection, or of the character before the caret
    // (invalid when it has none of its own).
    QColor selColor() const;
    void setSelColor(const QColor& color);
    void colorRanges(const QList<int>& starts, int length, const QColor& color);
    void restoreColors();
    void replaceRanges(const QList<int>& starts, int length, const QString& text);
    void convertSelection(const std::function<QString(const QString&)>& convert);
    void undoReplace(int start, int length, const QString& text, const FormattedSpan& span);
    // Makes `text` the document's text, it being this text with the
    // `removed` characters at `start` replaced by `inserted` others, and
    // puts back the colours of `span` there when given.
    void undoRestore(const TextContent& text, int start, int removed, int inserted,
                     const FormattedSpan* span);
    // Puts back the colours of `span` over the `length` characters at
    // `start`, whose text is that of the span already.
    void undoFormats(int start, int length, const FormattedSpan& span);
    // The runs coloured by colorRanges, each with the colour the text had
    // before (transparent: none of its own).
    const QList<ColorRun>& markedRuns() const { return m_marks.runs(); }
    // The span as this side keeps it: plain text with its colour runs.
    std::shared_ptr<FormattedSpan> span(int start, int length) const;

    int lineCount() const;
    int lineIndex(int line) const;
    int lineFromChar(int pos) const;
    int firstVisibleLine() const;

    void setFont(const QFont& font);
    void setWrap(bool wrap);
    void cut();
    void paste();

    // The text with its colours as a rich document, line breaks as paragraphs.
    std::unique_ptr<QTextDocument> formattedCopy(const QFont& font) const;

private:
    // Groups the edits of one operation into one Change.
    class Operation;
    void onContentsChanged(qint64 pos, qint64 removed, qint64 added);
    void noteChange(int pos, int removed, int added);
    void finishChange();
    void checkSelChange();
    void setColors(const QList<ColorRun>& runs);
    void putColorsBack(int start, int newLength, const FormattedSpan& kept);
    void uncolor(qint64 start, qint64 length);

    RichTextBox* q;
    QPointer<PlainTextView> m_view;
    TextContent m_textBefore; // the text when the last Change was raised
    QList<ColorRun> m_colorsBefore;
    QList<ColorRun> m_marksBefore;
    UndoElement m_lastChange;
    int m_group = 0;
    bool m_changePending = false;
    bool m_colorsTouched = false;
    bool m_changing = false;
    int m_changeHead = 0, m_changeTail = 0, m_changeOldLength = 0;
    int m_lastSelStart = 0, m_lastSelLength = 0;
    int m_replacedLength = -1;
    std::shared_ptr<const FormattedSpan> m_replacedSpan;
    // Where the caret was given a colour for the text typed next.
    qint64 m_typingColorAt = -1;
    QColor m_typingColor;
    // Runs coloured by colorRanges, each with the colour the text had
    // before (transparent: none of its own), for restoreColors.
    ColorRuns m_marks;
};
