#pragma once

#include "MultiClipList.h"

#include <QWidget>

class QListWidget;
class QMenu;
class QAction;
class EditorFrame;

// The multi-clipboard: every text copied in the editor since the window was
// created, sorted, without near-duplicates; selected entries paste into the
// active document. Created hidden on the first copy; closing it discards the list.
class frmMultiClip : public QWidget {
    Q_OBJECT
public:
    explicit frmMultiClip(EditorFrame* main);
    ~frmMultiClip() override;

    // The window while it is loaded (shown or hidden), else nullptr.
    static frmMultiClip* loaded();
    static frmMultiClip* load(EditorFrame* main);
    // View > MultiClip.
    static frmMultiClip* showMultiClip(EditorFrame* main);
    // After a copy: the clipboard's current text joins the list, then KillDupes.
    static void collect(EditorFrame* main);

    void addText(const QString& text);
    void KillDupes();
    // Pastes the selected entries, top to bottom, into the active document.
    void pasteSelected();
    const MultiClipList& entries() const { return list; }

    QListWidget* lstClip = nullptr;
    QMenu* mnuMultiClip = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showToolTipAt(const QPoint& point);

    EditorFrame* main = nullptr;
    MultiClipList list;
};
