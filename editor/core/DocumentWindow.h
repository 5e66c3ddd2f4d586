#pragma once

#include "UndoHistory.h"

#include <QWidget>

#include <functional>

class DocumentRecovery;
class GutterPicture;
class QAction;
class QFont;
class RichTextBox;

// What the rooms below the document window may use of one open document: its
// text box `Text1`, caption, change tag, undo history, gutter and recovery
// file. The document window `frmNotePad` is the one implementation.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    // The slot number, the window's `Tag`.
    int Tag() const { return slot; }
    void setTag(int n) { slot = n; }
    QString caption() const;
    void setCaption(const QString& text);
    // The document now names this file: caption and tab follow.
    virtual void setFilePath(const QString& path) = 0;
    bool isUntitled() const; // caption begins with "Untitled:"
    bool isChanged() const;  // change tag is "docChanged"
    // Closes the window through its close request; true when it closed.
    virtual bool closeDocument() = 0;
    // Runs `edit` on the text box as one step of the undo history.
    void editAsOneStep(const std::function<void()>& edit);
    // Text box and gutter take this font (a view setting, not an edit).
    virtual void setDocumentFont(const QFont& font) = 0;
    // Draws the line numbers of the rows in view, when the gutter is shown.
    virtual void DrawLines() = 0;

    RichTextBox* Text1 = nullptr;
    // The recovery file of the unsaved text.
    DocumentRecovery* recovery = nullptr;
    GutterPicture* picLines = nullptr;
    UndoHistory history;
    QAction* mnuRevertToSaved = nullptr;

signals:
    // The document closed; the window waits in its slot for reuse.
    void unloaded();

protected:
    DocumentWindow() = default;

    int slot = 1;
};
