#pragma once

#include "DocumentTable.h"
#include "PrintSettings.h"

#include <QList>
#include <QMainWindow>

class DocumentWindow;
class FindResultsList;
class QStatusBar;
class RecentFiles;

// What the rooms below the main window (file input and output, search, print,
// crypto, the tool windows) may ask of it. The main window `frmMDI` is the one
// implementation; the lower rooms see it and its documents only through this
// class and `DocumentWindow`, never through their own headers.
class EditorFrame : public QMainWindow {
    Q_OBJECT
public:
    // The running main window (nullptr before it is created and once it goes).
    static EditorFrame* instance();

    DocumentTable& documents() { return table; }
    virtual RecentFiles& recentFiles() = 0;

    // Loads the window of slot n (creating it on the slot's first use).
    virtual DocumentWindow* loadDocumentWindow(int n) = 0;
    // Shows a document window in the frame and makes it active.
    virtual void showDocument(DocumentWindow* document) = 0;
    // The active document window; nullptr when none is open.
    virtual DocumentWindow* activeDocument() const = 0;
    // The open document windows in slot order.
    virtual QList<DocumentWindow*> documentWindows() const = 0;
    // The first open document whose caption equals `path` exactly.
    virtual DocumentWindow* findOpenDocument(const QString& path) const = 0;

    // The file panels of the status bar follow the active document.
    virtual void UpdateFileStatus() = 0;
    // Puts `text` into status panel `panel` (0-based).
    virtual void showStatusText(int panel, const QString& text) = 0;
    // Brings the file search's result list `lvFindResults` to the front.
    virtual void showFindResults() = 0;

    // The editor-wide print settings.
    PrintSettings printSettings;
    QStatusBar* SBarMain = nullptr;
    // The file search's result list.
    FindResultsList* lvFindResults = nullptr;

protected:
    EditorFrame();
    ~EditorFrame() override;

    DocumentTable table;
};
