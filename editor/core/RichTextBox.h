#pragma once

#include "TextFileFormat.h"
#include "UndoElement.h"
#include "UndoHistory.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QTextDocument;

// The document windows' rich text control (`Text1`, `rtfTmp`).
//
// Every position and length this class takes or gives is LOGICAL: the text is
// seen with CR LF line breaks (2 characters each), 0-based, exactly as the
// rest of the editor counts. The class alone converts to and from the
// positions of the Qt document underneath (logical = Qt position + number of
// paragraph breaks before it). No caller should convert positions itself.
//
// Work per keystroke is proportional to the edit and the visible area: the
// class keeps a shared-storage copy of the logical text (TextContent) up to
// date from each edit, so `TextLen()`, `snapshot()` and `undoElement()` cost
// O(log n); `Text()` copies the whole text and is meant for whole-document
// commands only.
class RichTextBox : public QWidget, public UndoTextTarget {
    Q_OBJECT
public:
    // `Find` options, combinable; the values of the classic control.
    enum FindOption { rtfWholeWord = 2, rtfMatchCase = 4, rtfNoHighlight = 8 };
    // `LoadFile` / `SaveFile` types.
    enum FileType { rtfRTF = 0, rtfText = 1 };
    // Shift state bits passed with KeyDown, MouseDown and MouseUp.
    enum ShiftMask { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
    // Mouse buttons passed with MouseDown and MouseUp.
    enum MouseButton { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
    // Message numbers understood by SendMessage.
    enum Message {
        WM_CUT = 768,
        WM_COPY = 769,
        WM_PASTE = 770,
        EM_GETLINECOUNT = 186,
        EM_LINEINDEX = 187,
        EM_CANUNDO = 198,
        EM_GETFIRSTVISIBLELINE = 206,
        EM_CANPASTE = 1074,
        EM_HIDESELECTION = 1087,
        EM_CANREDO = 1109,
    };
    // RightMargin at or above this value switches wrapping off.
    static constexpr int NoWrapMargin = 200000;

    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // --- Text and selection --------------------------------------------------
    // The whole text with CR LF line breaks. Setting it replaces the content
    // (plain text, in the default font), puts the caret at 0 and raises Change.
    QString Text() const;
    void setText(const QString& text);
    // Length of the whole text (logical), O(1).
    int TextLen() const;
    // The whole text as a shared snapshot, O(1); what the undo history keeps.
    TextContent snapshot() const;
    // The state the undo history records: {SelStart, TextLen, snapshot} and
    // the span that the last Change replaced, with its formatted text before
    // and after where the text has formats of its own (or the edit changed
    // formats), so that undo and redo put back exactly what was there.
    UndoElement undoElement() const;
    // Runs `edit` (calls of this box) as one change: one Change
    // notification, one undo step for the whole text.
    void editAsOneChange(const std::function<void()>& edit);

    // Caret position; setting it empties the selection (clamped to the text).
    int SelStart() const;
    void setSelStart(int pos);
    // Selection length from SelStart (clamped to the text).
    int SelLength() const;
    void setSelLength(int len);
    // Selected text (CR LF line breaks). Setting replaces the selection (or
    // inserts at the caret) and leaves the caret after the new text.
    QString SelText() const;
    void setSelText(const QString& text);
    // Colour of the selection (of the character before the caret when the
    // selection is empty), or of the text typed next. Setting raises Change.
    QColor SelColor() const;
    void setSelColor(const QColor& color);
    // The selection as RTF text; setting reads RTF and puts it in place of
    // the selection (keeping its fonts and colours).
    QString SelRTF() const;
    void setSelRTF(const QString& rtf);
    // Gives the `length` characters at each of `starts` (ascending) the
    // colour, as one edit: one Change and one repaint however many there are.
    // Their other formats stay; the colour each had is kept with the text.
    void ColorRanges(const QList<int>& starts, int length, const QColor& color);
    // Gives all text coloured by ColorRanges the colour it had before, as one
    // edit (nothing when there is none).
    void RestoreColors();
    // Puts `text` in place of the `length` characters at each of `starts`
    // (ascending, not overlapping) as one edit; the caret goes after the last.
    void ReplaceRanges(const QList<int>& starts, int length, const QString& text);
    // Puts convert(run) in place of each run of like-formatted characters of
    // the selection, in that run's own format, as one edit: the text changes,
    // every character keeps its font and colour. Line breaks stay as they
    // are. The caret goes after the new text. Nothing happens without a
    // selection.
    void ConvertSelection(const std::function<QString(const QString&)>& convert);
    // Takes the whole content of `source`, with its fonts and colours, and
    // leaves `source` empty: what selecting all of both, putting the source's
    // rich text in place and emptying the source does, without copying.
    void takeTextFrom(RichTextBox& source);
    // Alignment of the paragraph(s) of the selection: 0 left, 1 right, 2 centre.
    int SelAlignment() const;
    void setSelAlignment(int alignment);

    // --- Appearance ----------------------------------------------------------
    // Default font (name, size, bold, italic, weight): the font of text
    // without a font of its own (plain text, and rich text the file gave no
    // font). Fonts read from a rich text file stay. Setting raises Change.
    QFont Font() const;
    void setFont(const QFont& font);
    // Default text colour (foreground of text without its own colour).
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    // Background colour.
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    // Wrap width: any value below NoWrapMargin wraps at the control's edge,
    // NoWrapMargin (200000) or more switches wrapping off.
    int RightMargin() const;
    void setRightMargin(int margin);
    // Free string; the document windows keep their change tag here.
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    // Read-only (gray background is the caller's choice).
    bool Locked() const;
    void setLocked(bool locked);

    // --- Files ---------------------------------------------------------------
    // Replaces the content by the file. rtfRTF (0): RTF when the file starts
    // like RTF ("{\rtf"), else plain text; rtfText (1): plain text. Plain text
    // is decoded as TextFileFormat says (UTF-16 by its mark, UTF-8 when valid,
    // else Windows-1252). Raises Change. On failure the content is unchanged,
    // `error` gets a description and false is returned.
    bool LoadFile(const QString& path, int type = rtfRTF, QString* error = nullptr);
    // How the content was last read from a file: rtfRTF or rtfText, and for
    // plain text its encoding and line ends, so that a save can write it back
    // the same way. A box that never loaded a file holds plain text in the
    // format of a new document; the document windows reset it for a new use.
    int fileType() const;
    TextFileFormat fileFormat() const;
    void setFileFormat(int type, const TextFileFormat& format);
    // The whole content as the RTF that SelRTF writes for a selection.
    QByteArray rtfBytes() const;
    // The whole text as a plain-text file in `format` holds it: the bytes
    // TextFileFormat::encode gives for Text(). A plain document copies the
    // stretches still as read from its file, without a whole-text copy.
    QByteArray encodedText(const TextFileFormat& format) const;
    // The same bytes written to `out`, a plain document's a stretch at a
    // time; false on a write error.
    bool writeText(QIODevice& out, const TextFileFormat& format) const;
    // About how many bytes writeText writes.
    qint64 textSizeHint() const;
    // Writes the text: rtfText (1) as UTF-8 plain text with CR LF breaks,
    // rtfRTF (0) as RTF. Written through a temporary file that replaces the
    // target only when complete. False with `error` on failure.
    bool SaveFile(const QString& path, int type, QString* error = nullptr) const;

    // --- Search --------------------------------------------------------------
    // Looks for `text` from `start` to `end` (-1: the end of the text) with
    // rtfMatchCase / rtfWholeWord. Selects the hit (unless rtfNoHighlight)
    // and returns its position, or -1.
    int Find(const QString& text, int start = 0, int end = -1, int options = 0);

    // --- Lines (those of the control's layout: a wrapped paragraph has as
    // many lines as rows; paragraphs not laid out yet count as one row) -------
    int GetLineCount() const;           // EM_GETLINECOUNT
    int LineIndex(int line) const;      // EM_LINEINDEX; -1 = the caret's line; -1 if none
    int GetLineFromChar(int pos) const; // 0-based line holding pos
    int GetFirstVisibleLine() const;    // EM_GETFIRSTVISIBLELINE
    // EM_POSFROMCHAR: the top left corner of the character at `pos` (of the
    // caret placed before it) in this widget's pixels. The line gutter puts
    // its numbers level with the rows by it.
    QPoint PosFromChar(int pos) const;
    // EM_CHARFROMPOS: the position nearest `point` (this widget's pixels);
    // a point outside the text area counts as at its nearest edge.
    int CharFromPos(QPoint point) const;

    // --- Clipboard and state -------------------------------------------------
    void Cut();                    // WM_CUT
    void Copy();                   // WM_COPY
    void Paste();                  // WM_PASTE (plain text)
    bool CanPaste() const;         // EM_CANPASTE: the clipboard holds text
    bool CanUndo() const;          // EM_CANUNDO: the control's own undo
    bool CanRedo() const;          // EM_CANREDO: the control's own redo
    void HideSelection(bool hide); // EM_HIDESELECTION
    void SelectAll();
    // Overwrite mode (switched with the Insert key): typed characters replace
    // those after the caret. The status bar's INS panel shows it.
    bool Overwrite() const;
    void setOverwrite(bool overwrite);
    // The messages above by number (WM_*/EM_*), wParam as the classic control
    // takes it. Unknown messages return 0.
    long SendMessage(int message, long wParam = 0, long lParam = 0);

    // --- For printing and for checking formats (read only) -------------------
    // Distance between tab stops in points: the printed page keeps the
    // screen's tabs.
    qreal TabStopPoints() const;
    // A copy of the whole content with every font, colour and paragraph
    // format, for code that needs the formats themselves (tests compare
    // them before and after an edit). Its positions count a line break as
    // one character. Costs a copy of the whole text: whole-document use only.
    std::unique_ptr<QTextDocument> formattedCopy() const;

    // UndoTextTarget
    int undoTextLength() const override { return TextLen(); }
    TextContent undoText() const override { return snapshot(); }
    void undoSetSelStart(int pos) override { setSelStart(pos); }
    void undoSetSelLength(int len) override { setSelLength(len); }
    void undoSetSelText(const QString& text) override { setSelText(text); }
    void undoHideSelection(bool hide) override { HideSelection(hide); }
    void undoReplace(int start, int length, const QString& text,
                     const FormattedSpan* formatted) override;
    void undoFormats(int start, int length, const FormattedSpan* formatted) override;
    bool undoRestore(const TextContent& text, int start, int removed, int inserted,
                     const FormattedSpan* formatted) override;

signals:
    // After every change of content or formatting, including LoadFile and
    // writes of Text, SelText, Font and SelColor.
    void Change();
    // After the caret or the selection moved.
    void SelChange();
    // Before a key reaches the text. Setting KeyCode to 0 swallows the key.
    // KeyCode is a Qt::Key value (letters and digits are their capitals'
    // codes); Shift is a combination of ShiftMask bits.
    void KeyDown(int& KeyCode, int Shift);
    // Button is a MouseButton value; the point is in this widget's pixels.
    void MouseDown(int Button, int Shift, QPoint point);
    void MouseUp(int Button, int Shift, QPoint point);
    void GotFocus();
    // The view scrolled (scroll bars, wheel, keys or caret): whatever is drawn
    // level with the rows follows.
    void Scroll();
    // Local files dropped on the text (the drop itself is not inserted).
    void OLEDragDrop(QStringList files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
    QPlainTextEdit* m_edit = nullptr;
    QString m_tag = QStringLiteral("docUnChanged");
    friend class Private;
};
